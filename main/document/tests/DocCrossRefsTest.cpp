#include "DocumentTestHelpers.h"

#include "document/DocCrossRefs.h"
#include "document/PageReference.h"
#include "document/ProjectGenerator.h"
#include "model/MainObject.h"
#include "model/SymbolTexts.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/Reference.h"
#include "symbols/Symbol.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <random>

using namespace doctest;

namespace {

// Pages each with the named symbols.
void AddPagesOf(TDrawing& D, const std::vector<QStringList>& APages,
                TPageFunction AFunction = pf_Normal)
{
    for (const QStringList& Names : APages)
        AddNamedPage(D, Names, AFunction);
}

TGdrSymbol* SymAt(const TDrawing& D, int APage, int AIndex)
{
    return D.Pages()->Page(APage)->Symbols()->Symbol(AIndex);
}

TReference* GiveRef(TGdrSymbol* S, TSymbolType AType, TRefType ARef)
{
    // A type with references makes its own; the symbol owns it.
    S->SetSymbolType(AType, st_None);
    TReference* R = S->Reference();
    if (!R) {
        R = new TReference(S);
        S->SetReference(R);
    }
    R->SetRefType(ARef);
    return R;
}

String RefText(const TGdrSymbol* S)
{
    return S->Reference()->RefText();
}

// The reference string of symbol (APage, AIndex) as seen from page AFrom.
String Seen(const TDrawing& D, int APage, int AIndex, int AFrom, TMainTextType AType = tt_SingleRef)
{
    String R;
    TDocPage* P = D.Pages()->Page(APage);
    P->GetRefString(D.TextFormats[AType], AType, R, SymAt(D, APage, AIndex)->Position(),
                    D.Pages()->Page(AFrom), APage != AFrom);
    return R;
}

// Coil K1 on page 1; contacts K1 on pages 2, 5, 5; other names between.
class CrossRefs : public ::testing::Test {
protected:
    void SetUp() override
    {
        D = NewDrawing();
        AddPagesOf(*D, {{"K1"}, {"K1"}, {"K7"}, {"K8"}, {"K1", "K1"}});
        Coil = GiveRef(SymAt(*D, 0, 0), st_Relay, rt_MasterRef);
        GiveRef(SymAt(*D, 1, 0), st_Open, rt_SingleRef);
        GiveRef(SymAt(*D, 4, 0), st_Close, rt_SingleRef);
        GiveRef(SymAt(*D, 4, 1), st_Open, rt_SingleRef);
    }

    std::unique_ptr<TDrawing> D;
    TReference* Coil = nullptr;
};

} // namespace

TEST_F(CrossRefs, CoilListsItsContactsInColumns)
{
    ASSERT_TRUE(D->UpdateReference(nullptr, true, D.get(), 0, nullptr));
    const String Two = Seen(*D, 1, 0, 0), Five = Seen(*D, 4, 0, 0);
    ASSERT_FALSE(Two.isEmpty());
    EXPECT_EQ(Coil->RefText(), Two + "^" + Five + "^" + Five);
    EXPECT_EQ(Coil->RefTextObject()->RefList().size(), 6u);
    // Each contact shows the master only.
    EXPECT_EQ(RefText(SymAt(*D, 1, 0)), Seen(*D, 0, 0, 1));
    EXPECT_EQ(RefText(SymAt(*D, 4, 1)), Seen(*D, 0, 0, 4));
    EXPECT_FALSE(AnyProcessed(*D));

    Coil->SetColumnLines(2);
    D->UpdateReference(nullptr, true, D.get(), 0, nullptr);
    EXPECT_EQ(Coil->RefText(), Two + "^" + Five + "^" + QChar(0x00A4) + Five);
    EXPECT_TRUE(Coil->RefTextObject()->InColumns());
}

TEST_F(CrossRefs, DeletingTheMasterLinksTheContactsToTheirNeighbours)
{
    D->UpdateReference(nullptr, true, D.get(), 0, nullptr);
    ASSERT_TRUE(D->UpdateReference(nullptr, false, SymAt(*D, 0, 0), 0, nullptr));
    EXPECT_EQ(RefText(SymAt(*D, 1, 0)), Seen(*D, 4, 0, 1));
    EXPECT_EQ(RefText(SymAt(*D, 4, 0)), Seen(*D, 1, 0, 4) + "," + Seen(*D, 4, 1, 4));
    EXPECT_EQ(RefText(SymAt(*D, 4, 1)), Seen(*D, 4, 0, 4));
    EXPECT_FALSE(AnyProcessed(*D));
}

TEST_F(CrossRefs, TwoMastersMakeASingleUpdateFail)
{
    GiveRef(SymAt(*D, 3, 0), st_Relay, rt_MasterRef);
    SymAt(*D, 3, 0)->SymbolTexts()->SetName("K1");
    EXPECT_TRUE(D->UpdateReference(nullptr, true, D.get(), 0, nullptr));
    // The first in page order is the master.
    EXPECT_EQ(RefText(SymAt(*D, 1, 0)), Seen(*D, 0, 0, 1));
    std::vector<TRefGroupEntry> Group;
    D->OnUpdateContactRef = [&](const TRefGroupList& G) { Group = G; };
    EXPECT_FALSE(D->UpdateReference(nullptr, true, SymAt(*D, 1, 0), 0, nullptr));
    // Pages 1, 2, 4, 5 open their members.
    ASSERT_EQ(Group.size(), 9u);
    EXPECT_EQ(Group[0].Symbol, nullptr);
    EXPECT_EQ(Group[1].Symbol, SymAt(*D, 0, 0));
    EXPECT_EQ(Group[5].Symbol, SymAt(*D, 3, 0));
}

TEST_F(CrossRefs, ListPagesKeepTheirTexts)
{
    AddPagesOf(*D, {{"K1"}}, pf_Part);
    GiveRef(SymAt(*D, 5, 0), st_Open, rt_SingleRef)->SetRefText("kept");
    D->UpdateReference(nullptr, true, D.get(), 0, nullptr);
    EXPECT_EQ(RefText(SymAt(*D, 5, 0)), "kept");
    EXPECT_EQ(Coil->RefTextObject()->RefList().size(), 6u);
}

namespace {

// The first symbol of the page gets the type and reference kind, and its name the sub-name.
void PlaceWithSubName(TDrawing& D, int APage, TSymbolType AType, TRefType ARef, const char* ASub)
{
    GiveRef(SymAt(D, APage, 0), AType, ARef);
    dynamic_cast<TNameText*>(SymAt(D, APage, 0)->SymbolTexts()->NameText())
        ->SetSubName(QString::fromLatin1(ASub));
}

} // namespace

// Coils K1 with sub-names 1 and 2, each with a contact of its sub-name; the first contact
// comes before every coil.
TEST(CrossRefSubNames, AContactIsGroupedWithTheCoilOfItsSubName)
{
    auto D = NewDrawing();
    AddPagesOf(*D, {{"K1"}, {"K1"}, {"K1"}, {"K1"}});
    PlaceWithSubName(*D, 0, st_Open, rt_SingleRef, "1");
    PlaceWithSubName(*D, 1, st_Relay, rt_MasterRef, "1");
    PlaceWithSubName(*D, 2, st_Relay, rt_MasterRef, "2");
    PlaceWithSubName(*D, 3, st_Close, rt_SingleRef, "2");
    const auto Expect = [&](const char* AWhen) {
        SCOPED_TRACE(AWhen);
        EXPECT_EQ(RefText(SymAt(*D, 0, 0)), Seen(*D, 1, 0, 0));
        EXPECT_EQ(RefText(SymAt(*D, 1, 0)), Seen(*D, 0, 0, 1));
        EXPECT_EQ(RefText(SymAt(*D, 2, 0)), Seen(*D, 3, 0, 2));
        EXPECT_EQ(RefText(SymAt(*D, 3, 0)), Seen(*D, 2, 0, 3));
    };
    EXPECT_TRUE(D->UpdateReference(nullptr, true, D.get(), 0, nullptr));
    Expect("the project");
    EXPECT_FALSE(AnyProcessed(*D));
    for (int P = 0; P < 4; ++P)
        SymAt(*D, P, 0)->Reference()->SetRefText(String());
    // Shown on its page, the second contact is written at once, from the coil of its sub-name
    // and not from the first coil of the name.
    EXPECT_TRUE(D->UpdateReference(nullptr, true, SymAt(*D, 3, 0), 0, D->Pages()->Page(3)));
    EXPECT_EQ(RefText(SymAt(*D, 3, 0)), Seen(*D, 2, 0, 3));
    EXPECT_EQ(RefText(SymAt(*D, 1, 0)), String());
    for (int P : {0, 2, 1})
        EXPECT_TRUE(D->UpdateReference(nullptr, true, SymAt(*D, P, 0), 0, nullptr));
    Expect("one symbol at a time");
}

// A contact without a sub-name joins the sub-name group of the first coil of its name, also
// when a later coil has no sub-name either.
TEST(CrossRefSubNames, AContactWithoutSubNameJoinsTheFirstCoil)
{
    auto D = NewDrawing();
    AddPagesOf(*D, {{"K1"}, {"K1"}, {"K1"}});
    PlaceWithSubName(*D, 0, st_Relay, rt_MasterRef, "1");
    PlaceWithSubName(*D, 1, st_Relay, rt_MasterRef, "");
    PlaceWithSubName(*D, 2, st_Open, rt_SingleRef, "");
    QStringList SubNames;
    D->OnUpdateContactRef = [&](const TRefGroupList& G) {
        for (const TRefGroupEntry& E : G)
            if (E.Symbol)
                SubNames << E.Symbol->SymbolTexts()->StringSubName();
    };
    D->UpdateReference(nullptr, true, SymAt(*D, 2, 0), 0, nullptr);
    EXPECT_EQ(SubNames, QStringList{QStringLiteral("1")});
}

// A coil and its contacts with the references their types give them (no table figure for a
// coil configured), placed as "K" and renamed K1: each contact shows the coil, the coil lists
// its contacts.
TEST(CrossRefRelays, ACoilWithoutTableFigureListsItsRenamedContacts)
{
    auto D = NewDrawing();
    AddPagesOf(*D, {{"K", "K"}, {"K"}});
    const TSymbolType Types[] = {st_Open, st_Relay, st_Close};
    TGdrSymbol* Symbols[] = {SymAt(*D, 0, 0), SymAt(*D, 0, 1), SymAt(*D, 1, 0)};
    for (int I = 0; I < 3; ++I) {
        Symbols[I]->SetSymbolType(Types[I], st_None);
        Symbols[I]->SymbolTexts()->SetName("K1");
    }
    ASSERT_NE(Symbols[1]->Reference(), nullptr);
    EXPECT_EQ(Symbols[1]->Reference()->RefType(), rt_MasterRef);
    // Not over the coil's name: below it.
    EXPECT_LT(Symbols[1]->Reference()->Position().Y,
              Symbols[1]->SymbolTexts()->NameText()->Position().Y);
    ASSERT_TRUE(D->UpdateReference(nullptr, true, D.get(), 0, nullptr));
    EXPECT_EQ(RefText(Symbols[0]), Seen(*D, 0, 1, 0));
    EXPECT_EQ(RefText(Symbols[2]), Seen(*D, 0, 1, 1));
    EXPECT_EQ(RefText(Symbols[1]), Seen(*D, 0, 0, 0) + "^" + Seen(*D, 1, 0, 0));
}

TEST(CrossRefSignals, NeighbourPagesAndAllReferences)
{
    auto D = NewDrawing();
    AddPagesOf(*D, {{"A"}, {"A", "A", "A"}, {"A", "A"}});
    for (int P = 0; P < 3; ++P)
        for (int I = 0; I < D->Pages()->Page(P)->SymbolCount(); ++I)
            GiveRef(SymAt(*D, P, I), st_Signal, rt_SignalRef);
    D->UpdateReference(nullptr, true, D.get(), 0, nullptr);
    // Page 2: the first looks back, the last forward, the middle shows nothing.
    EXPECT_EQ(RefText(SymAt(*D, 1, 0)), Seen(*D, 0, 0, 1, tt_SignalRef));
    EXPECT_EQ(RefText(SymAt(*D, 1, 1)), "");
    EXPECT_EQ(RefText(SymAt(*D, 1, 2)), Seen(*D, 2, 0, 1, tt_SignalRef));

    // With every reference shown, equal entries (pages without rulers) appear once.
    SymAt(*D, 0, 0)->Reference()->SetShowAllRef(true);
    D->UpdateReference(nullptr, true, D.get(), 0, nullptr);
    EXPECT_EQ(RefText(SymAt(*D, 0, 0)),
              Seen(*D, 1, 0, 0, tt_SignalRef) + "," + Seen(*D, 2, 0, 0, tt_SignalRef));
}

TEST(CrossRefChains, ADamagedSlaveChainEnds)
{
    auto D = NewDrawing();
    AddPagesOf(*D, {{"K1"}, {"K1"}});
    GiveRef(SymAt(*D, 0, 0), st_Relay, rt_MasterRef);
    GiveRef(SymAt(*D, 1, 0), st_Open, rt_SingleRef);
    for (int P = 0; P < 2; ++P)
        (void)D->Pages()->Page(P)->SetPageReference(std::make_unique<TPageReference>());
    D->Pages()->Page(0)->PageReference()->SetNextSlave(D->Pages()->Page(1));
    D->Pages()->Page(1)->PageReference()->SetNextSlave(D->Pages()->Page(0));
    EXPECT_TRUE(D->UpdateReference(nullptr, true, D->Pages()->Page(0), 0, nullptr));
    EXPECT_FALSE(RefText(SymAt(*D, 0, 0)).isEmpty());
    EXPECT_FALSE(AnyProcessed(*D));
}

namespace {

// A random project: names from a small pool (some with sub-names), coils, contacts, signals,
// bus bars and PLC symbols with pin references, on schematic and list pages.
std::unique_ptr<TDrawing> RandomProject(unsigned ASeed)
{
    std::mt19937 Rng(ASeed);
    auto Pick = [&](int N) { return int(Rng() % unsigned(N)); };
    auto D = NewDrawing();
    for (int P = 0; P < 20; ++P) {
        QStringList Names;
        const int Count = 4 + Pick(10);
        for (int I = 0; I < Count; ++I)
            Names << QStringLiteral("K%1").arg(1 + Pick(6));
        AddPagesOf(*D, {Names}, Pick(6) == 0 ? pf_Part : (Pick(4) == 0 ? pf_Power : pf_Normal));
        TDocPage* Page = D->Pages()->Page(P);
        for (int I = 0; I < Count; ++I) {
            TGdrSymbol* S = Page->Symbols()->Symbol(I);
            S->SetPosition({1000 + Pick(50) * 1000, 1000 + Pick(30) * 1000, 0});
            switch (Pick(8)) {
            case 0:
                GiveRef(S, st_Relay, rt_MasterRef)->SetColumnLines(Pick(3));
                break;
            case 1:
                GiveRef(S, st_Switch, rt_SingleRef);
                break;
            case 2:
                GiveRef(S, st_Signal, rt_SignalRef)->SetShowAllRef(Pick(2) == 0);
                break;
            case 3:
                GiveRef(S, st_Open, rt_SingleRef);
                break;
            case 4: {
                S->SetSymbolType(Pick(2) ? st_BusBar : st_Plc, st_None);
                for (int C = 0; C < S->Connections()->Count(); ++C) {
                    auto* R = new TReference(nullptr);
                    S->Connections()->GetItem(C)->SetReference(R);
                    R->SetRefType(Pick(2) ? rt_SingleRef : rt_SignalRef);
                    R->SetShowAllRef(Pick(2) == 0);
                }
                S->SetConnsWithRef(true);
                break;
            }
            case 5:
                S->SetInvisible(Pick(2) == 0);
                GiveRef(S, st_Close, rt_SingleRef);
                break;
            default:
                break;
            }
            // Some symbols of a name carry a sub-name, so groups with and without it differ.
            if (Pick(4) == 0)
                if (auto* Name = dynamic_cast<TNameText*>(S->SymbolTexts()->NameText()))
                    Name->SetSubName(Pick(2) ? QStringLiteral("1") : QStringLiteral("2"));
        }
        // Rulers on most pages, some of them masters, so pages form chains.
        if (Pick(5) != 0) {
            TPageReference* R = Page->PageReference();
            R->SetMainRef(Pick(4) == 0 ? mr_Vertical : mr_Horizontal);
            R->SetMasterRef(P == 0 || Pick(4) == 0);
            for (TBasePageRef* Ruler : {R->XRef(), R->YRef()}) {
                Ruler->SetActive(true);
                Ruler->SetUpCount(true);
                Ruler->SetSpacing(10000);
                Ruler->SetNumber(10);
            }
        }
    }
    for (int P = 0; P < D->Pages()->Count(); ++P)
        if (D->Pages()->Page(P)->HasReference() &&
            D->Pages()->Page(P)->PageReference()->MasterRef()) {
            D->FindRefMasterSlave(false, true, true, D->Pages()->Page(P));
            D->Pages()->Page(P)->UpdateFirstRefChain();
        }
    return D;
}

// Every reference text of the project, pins included, with its number of destinations.
QStringList AllTexts(const TDrawing& D)
{
    QStringList R;
    for (int P = 0; P < D.Pages()->Count(); ++P)
        for (int I = 0; I < D.Pages()->Page(P)->SymbolCount(); ++I) {
            const TGdrSymbol* S = SymAt(D, P, I);
            if (const TReference* Ref = S->Reference())
                R << QStringLiteral("%1/%2 %3").arg(P).arg(I).arg(Ref->RefText());
            for (int C = 0; S->Connections() && C < S->Connections()->Count(); ++C)
                if (const TReference* CR = S->Connections()->GetItem(C)->Reference())
                    R << QStringLiteral("%1/%2.%3 %4").arg(P).arg(I).arg(C).arg(CR->RefText());
        }
    return R;
}

} // namespace

TEST(CrossRefEquivalence, IndexGivesWhatThePageSearchGives)
{
    for (unsigned Seed = 1; Seed <= 12; ++Seed) {
        SCOPED_TRACE(Seed);
        auto A = RandomProject(Seed);
        auto B = RandomProject(Seed);
        ASSERT_EQ(AllTexts(*A), AllTexts(*B));
        const TRefGroupSearch Literal = PageByPageRefSearch(*B);
        // The groups listed, as page and symbol places.
        QStringList ListedA, ListedB;
        const auto Lister = [](const TDrawing& D, QStringList& AOut) {
            return [&D, &AOut](const TRefGroupList& G) {
                QString Line;
                for (const TRefGroupEntry& E : G)
                    Line += QStringLiteral("%1/%2 ")
                                .arg(D.Pages()->IndexOf(E.Page))
                                .arg(E.Symbol ? E.Page->Symbols()->IndexOf(E.Symbol) : -1);
                AOut << Line;
            };
        };
        A->OnUpdateContactRef = Lister(*A, ListedA);
        B->OnUpdateContactRef = Lister(*B, ListedB);
        EXPECT_EQ(A->UpdateReference(nullptr, true, A.get(), 0, nullptr),
                  UpdateReferenceWith(*B, nullptr, true, B.get(), 0, nullptr, &Literal));
        EXPECT_EQ(AllTexts(*A), AllTexts(*B));
        const QStringList Written = AllTexts(*A).filter(QRegularExpression(" .+$"));
        EXPECT_GT(Written.size(), 10);
        // Single symbols, also removed ones.
        for (int P = 0; P < A->Pages()->Count(); P += 3) {
            TGdrSymbol* SA = SymAt(*A, P, 0);
            TGdrSymbol* SB = SymAt(*B, P, 0);
            const bool Include = P % 2 == 0;
            EXPECT_EQ(A->UpdateReference(nullptr, Include, SA, 0, nullptr),
                      UpdateReferenceWith(*B, nullptr, Include, SB, 0, nullptr, &Literal));
        }
        EXPECT_EQ(AllTexts(*A), AllTexts(*B));
        // Pages with their slave chains.
        for (int P = 1; P < A->Pages()->Count(); P += 4)
            EXPECT_EQ(
                A->UpdateReference(nullptr, true, A->Pages()->Page(P), 0, nullptr),
                UpdateReferenceWith(*B, nullptr, true, B->Pages()->Page(P), 0, nullptr, &Literal));
        EXPECT_EQ(AllTexts(*A), AllTexts(*B));
        EXPECT_EQ(ListedA, ListedB);
        EXPECT_GT(ListedA.size(), 10);
        EXPECT_FALSE(AnyProcessed(*A));
    }
}

TEST(CrossRefEquivalence, GeneratedRelayGroupsSignalsAndPlcModules)
{
    TGeneratedProjectShape Shape;
    Shape.Pages = 30;
    Shape.SymbolsPerPage = 6;
    Shape.WiresPerPage = Shape.TextsPerPage = 0;
    Shape.RelayGroups = 60;
    Shape.Signals = 40;
    Shape.PlcModules = 10;
    auto A = MakeGeneratedProject(Shape);
    auto B = MakeGeneratedProject(Shape);
    const TRefGroupSearch Literal = PageByPageRefSearch(*B);
    EXPECT_EQ(A->UpdateReference(nullptr, true, A.get(), 0, nullptr),
              UpdateReferenceWith(*B, nullptr, true, B.get(), 0, nullptr, &Literal));
    const QStringList Texts = AllTexts(*A);
    EXPECT_EQ(Texts, AllTexts(*B));
    // Every coil lists its three contacts.
    EXPECT_EQ(RefText(A->TextFindSymbolType(st_Relay, tt_SymbolName, false, "K7")).count(u'^'), 2);
    EXPECT_GT(Texts.filter(QRegularExpression(" .+$")).size(), 200);
}

// After pages moved, the pass from the first moved page reads each page's reference-carrying
// symbols from its list's store; the texts are those of passes that walk every symbol. Moves
// go forward and back, from the first page and to the last, with references changed between.
TEST(CrossRefEquivalence, MovedPagesGiveTheTextsOfAWalkOverEverySymbol)
{
    const std::pair<int, int> Moves[] = {{3, 9}, {12, 5}, {0, 19}, {17, 2}, {8, 8}, {19, 0}};
    const auto Run = [&](unsigned ASeed, bool AWalk) {
        auto D = RandomProject(ASeed);
        D->UpdateReference(nullptr, true, D.get(), 0, nullptr);
        QStringList Texts;
        int Step = 0;
        for (const auto& [From, To] : Moves) {
            TDocPage* P = D->Pages()->Page(From);
            D->RemovePage(P, false);
            D->InsertPageAt(P, To, true, true);
            // Now and then a symbol of the moved page loses or gains its reference.
            if (++Step % 2 == 0 && P->SymbolCount() > 0) {
                TGdrSymbol* S = P->Symbols()->Symbol(0);
                if (S->Reference())
                    S->Reference()->SetRefType(S->Reference()->RefType() == rt_None ? rt_SingleRef
                                                                                    : rt_None);
                else
                    GiveRef(S, st_Open, rt_SingleRef);
            }
            if (AWalk)
                NoteReferenceStateChanged();
            const std::uint64_t Before = ReferenceStateRevision();
            D->UpdateReference(nullptr, true, D.get(), std::min(From, To), nullptr);
            // The pass itself changes no reference: the next one reads the stores again.
            EXPECT_EQ(ReferenceStateRevision(), Before);
            Texts << AllTexts(*D);
        }
        return Texts;
    };
    for (unsigned Seed = 1; Seed <= 8; ++Seed) {
        SCOPED_TRACE(Seed);
        const QStringList Stored = Run(Seed, false);
        EXPECT_EQ(Stored, Run(Seed, true));
        EXPECT_GT(Stored.filter(QRegularExpression(" .+$")).size(), 50);
    }
}
