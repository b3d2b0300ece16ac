#include "DocumentTestHelpers.h"

#include "designations/ReferenceIDs.h"
#include "document/DocCrossRefs.h"
#include "document/DocNameIndex.h"
#include "symbols/NameText.h"
#include "symbols/Reference.h"

#include <gtest/gtest.h>

#include <QScopeGuard>

#include <new>
#include <random>

using namespace doctest;

namespace {

const QStringList Names{"K1", "K2", "k1", "K3", "X1", "S7", "K12"};

TNameText* NameOf(TGdrSymbol* S)
{
    return S && S->SymbolTexts() ? dynamic_cast<TNameText*>(S->SymbolTexts()->NameText()) : nullptr;
}

// Page and list place of every symbol the test accepts, in page order.
using TPlaces = QStringList;

QString Place(const TDrawing& D, const TDocPage* P, const TGdrSymbol* S)
{
    return QStringLiteral("%1/%2").arg(D.Pages()->IndexOf(P)).arg(P->Symbols()->IndexOf(S));
}

TPlaces Scan(const TDrawing& D, const std::function<bool(TDocPage&, TGdrSymbol&)>& AAccept)
{
    TPlaces R;
    for (int P = 0; P < D.Pages()->Count(); ++P) {
        TDocPage* Page = D.Pages()->Page(P);
        for (int I = 0; Page->Symbols() && I < Page->Symbols()->Count(); ++I)
            if (TGdrSymbol* S = Page->Symbols()->Symbol(I); S && AAccept(*Page, *S))
                R << Place(D, Page, S);
    }
    return R;
}

TPlaces FromIndex(const TDrawing& D, const String& AName,
                  const std::function<bool(TDocPage&, TGdrSymbol&)>& AAccept)
{
    TPlaces R;
    for (const TDocNameHit& H : D.NameIndex().Candidates(AName))
        if (AAccept(*H.Page, *H.Symbol))
            R << Place(D, H.Page, H.Symbol);
    return R;
}

// The questions asked of the index: every name form a symbol carries, and a few no one does.
QStringList Questions(const TDrawing& D)
{
    QStringList Q{"K9", "=F1-K1", "K1.1"};
    Scan(D, [&](TDocPage&, TGdrSymbol& S) {
        if (TNameText* N = NameOf(&S)) {
            String Signal;
            N->GetFullNameSubName(Signal, true);
            Q << N->GetStringFullName() << N->GetStringFullNameSubName() << Signal;
        }
        return false;
    });
    Q.removeDuplicates();
    return Q;
}

// The place of S in the project, empty for none.
QString PlaceOf(const TDrawing& D, const TGdrSymbol* S)
{
    const TPlaces R = Scan(D, [S](TDocPage&, TGdrSymbol& T) { return &T == S; });
    return R.isEmpty() ? QString() : R.front();
}

Integer ScanNextGroupIndex(const TDrawing& D, const String& AName)
{
    QSet<Integer> Used;
    Scan(D, [&](TDocPage&, TGdrSymbol& S) {
        if (S.CompareSymbolText(tt_SymbolName, false, false, AName))
            Used.insert(S.MainGroupIndex());
        return false;
    });
    Integer I = 1;
    while (Used.contains(I))
        ++I;
    return I;
}

TReferenceID* Designation(const TDrawing& D, TAspectKind AAspect, int AIndex)
{
    TReferenceIDList* L = D.ReferenceIDs()->List(AAspect);
    return dynamic_cast<TReferenceID*>(L->GetItemAsPointer(AIndex % L->Count()));
}

// One random change of names, sub-names, designations, group indexes, symbols or pages. Both
// projects of a pair get the same change from generators of the same seed.
void Edit(TDrawing& D, std::mt19937& Rng)
{
    auto Pick = [&](int N) { return int(Rng() % unsigned(std::max(N, 1))); };
    TDocPage* Page = D.Pages()->Page(Pick(D.Pages()->Count()));
    const int Count = Page->SymbolCount();
    TGdrSymbol* S = Count > 0 ? Page->Symbols()->Symbol(Pick(Count)) : nullptr;
    switch (Pick(13)) {
    case 0:
    case 1:
        if (S)
            S->SymbolTexts()->SetName(Names[Pick(Names.size())]);
        break;
    case 2:
        if (TNameText* N = NameOf(S))
            N->SetSubName(Pick(3) == 0 ? String() : QStringLiteral("%1 (c)").arg(Pick(2) + 1));
        break;
    case 3:
        // A function or location designation set or taken away; the other aspect may stay.
        if (TNameText* N = NameOf(S)) {
            const TAspectKind Aspect = Pick(2) == 0 ? asFunction : asLocation;
            const bool Clear = Pick(3) == 0;
            N->SetReferenceID(Aspect, Clear ? nullptr : Designation(D, Aspect, Pick(3)));
        }
        break;
    case 4:
        // A designation made the way the file reader makes it, which does not notify.
        if (TNameText* N = NameOf(S)) {
            N->InitReferenceID();
            N->ReferenceID()->SetItems(asFunction, Designation(D, asFunction, Pick(3)));
        }
        break;
    case 5: {
        TReferenceID* Id = Designation(D, asFunction, Pick(3));
        if (Pick(2) == 0)
            Id->SetID(QStringLiteral("=F%1").arg(Pick(4)));
        else
            Id->SetMarked(!Id->Marked());
        break;
    }
    case 6:
        if (S)
            S->SetMainGroupIndex(Pick(4));
        break;
    case 7:
        if (S) {
            TGdrSymbol* C = S->Copy();
            C->SymbolTexts()->SetName(Names[Pick(Names.size())]);
            D.Pages()->Page(Pick(D.Pages()->Count()))->InsertSymbol(C);
        }
        break;
    case 8:
        if (S)
            Page->Symbols()->RemoveSymbol(nullptr, S, nullptr, true);
        break;
    case 9: {
        QStringList New;
        for (int I = 0, N = 1 + Pick(4); I < N; ++I)
            New << Names[Pick(Names.size())];
        AddNamedPage(D, New, Pick(3) == 0 ? pf_Part : pf_Normal);
        D.MovePage(D.Pages()->Count() - 1, Pick(D.Pages()->Count()));
        break;
    }
    case 10:
        if (D.Pages()->Count() > 2)
            D.RemovePage(Page, true);
        break;
    case 11:
        if (S)
            S->SetSymbolType(S->SymbolType1() == st_Signal ? st_Normal : st_Signal, st_None);
        break;
    default:
        SetNameListFormat(NameListFormat() == u"FLN" ? QStringLiteral("LFN")
                                                     : QStringLiteral("FLN"));
        break;
    }
}

std::unique_ptr<TDrawing> Project(unsigned ASeed)
{
    std::mt19937 Rng(ASeed);
    auto D = NewDrawing();
    TReferenceIDList* Functions = D->ReferenceIDs()->List(asFunction);
    TReferenceIDList* Locations = D->ReferenceIDs()->List(asLocation);
    for (int I = 1; I <= 3; ++I) {
        Functions->AddReferenceID(QStringLiteral("=F%1").arg(I), String());
        Locations->AddReferenceID(QStringLiteral("+L%1").arg(I), String());
    }
    for (int P = 0; P < 6; ++P) {
        QStringList Page;
        for (int I = 0, N = 2 + int(Rng() % 6); I < N; ++I)
            Page << Names[int(Rng() % unsigned(Names.size()))];
        AddNamedPage(*D, Page, P == 4 ? pf_Part : pf_Normal);
    }
    // Coils and contacts, so the groups have references to write.
    for (int P = 0; P < D->Pages()->Count(); ++P)
        for (int I = 0; I < D->Pages()->Page(P)->SymbolCount(); ++I) {
            TGdrSymbol* S = D->Pages()->Page(P)->Symbols()->Symbol(I);
            S->SetSymbolType(I % 3 == 0 ? st_Relay : st_Open, st_None);
            if (!S->Reference())
                S->SetReference(new TReference(S));
            S->Reference()->SetRefType(I % 3 == 0 ? rt_MasterRef : rt_SingleRef);
        }
    return D;
}

// Every reference text with its symbol's place.
QStringList PlacedReferenceTexts(const TDrawing& D)
{
    QStringList T;
    Scan(D, [&](TDocPage& P, TGdrSymbol& S) {
        if (S.Reference())
            T << Place(D, &P, &S) + u' ' + S.Reference()->RefText();
        return false;
    });
    return T;
}

} // namespace

TEST(NameIndex, AnswersAsAFullScanThroughEdits)
{
    const String Format = NameListFormat();
    const auto Restore = qScopeGuard([&] { SetNameListFormat(Format); });
    for (unsigned Seed = 1; Seed <= 8; ++Seed) {
        SCOPED_TRACE(Seed);
        auto A = Project(Seed);
        auto B = Project(Seed);
        const TRefGroupSearch Literal = PageByPageRefSearch(*B);
        std::mt19937 RngA(Seed * 7919), RngB(Seed * 7919), Choose(Seed);
        // The index exists from here on, so every change below must reach it.
        A->NameIndex().Candidates("K1");
        for (int Round = 0; Round < 40; ++Round) {
            for (int E = 0, N = 1 + Round % 3; E < N; ++E) {
                Edit(*A, RngA);
                Edit(*B, RngB);
            }
            SCOPED_TRACE(Round);
            for (const String& Q : Questions(*A)) {
                for (bool Sub : {false, true}) {
                    const auto Named = [&](TDocPage&, TGdrSymbol& S) {
                        return S.CompareSymbolText(tt_SymbolName, false, Sub, Q);
                    };
                    ASSERT_EQ(FromIndex(*A, Q, Named), Scan(*A, Named)) << Q.toStdString();
                    // Normal schematics only, as the cable and PLC searches ask.
                    const auto Normal = [](const TDocPage& P) { return P.NormalSchematic(); };
                    TPlaces Found;
                    for (const auto& [P, S] : A->NameIndex().Named(Q, Normal, [&](TGdrSymbol& S) {
                             return S.CompareSymbolText(tt_SymbolName, false, Sub, Q);
                         }))
                        Found << Place(*A, P, S);
                    ASSERT_EQ(Found, Scan(*A, [&](TDocPage& P, TGdrSymbol& S) {
                                  return Normal(P) && Named(P, S);
                              }));
                }
                ASSERT_EQ(A->GetNextGroupIndex(Q), ScanNextGroupIndex(*A, Q)) << Q.toStdString();
                // The project's name searches, first and last.
                const TPlaces Named = Scan(*A, [&](TDocPage&, TGdrSymbol& S) {
                    return S.CompareSymbolText(tt_SymbolName, false, false, Q);
                });
                EXPECT_EQ(PlaceOf(*A, A->TextFindSymbol(true, tt_SymbolName, Q)),
                          Named.isEmpty() ? QString() : Named.front());
                EXPECT_EQ(PlaceOf(*A, A->TextFindSymbol(false, tt_SymbolName, Q)),
                          Named.isEmpty() ? QString() : Named.back());
                const TPlaces Relays = Scan(*A, [&](TDocPage&, TGdrSymbol& S) {
                    return S.SymbolType1() == st_Relay &&
                           S.CompareSymbolText(tt_SymbolName, false, true, Q);
                });
                EXPECT_EQ(PlaceOf(*A, A->TextFindSymbolType(st_Relay, tt_SymbolName, true, Q)),
                          Relays.isEmpty() ? QString() : Relays.front());
            }
            // One symbol's references, the index against the page-by-page search.
            TDocPage* PA = A->Pages()->Page(int(Choose() % unsigned(A->Pages()->Count())));
            if (PA->SymbolCount() == 0)
                continue;
            const int P = A->Pages()->IndexOf(PA);
            const int I = int(Choose() % unsigned(PA->SymbolCount()));
            EXPECT_EQ(A->UpdateReference(nullptr, true, PA->Symbols()->Symbol(I), 0, nullptr),
                      UpdateReferenceWith(*B, nullptr, true,
                                          B->Pages()->Page(P)->Symbols()->Symbol(I), 0, nullptr,
                                          &Literal));
            ASSERT_EQ(PlacedReferenceTexts(*A), PlacedReferenceTexts(*B));
            EXPECT_TRUE(Scan(*A, [](TDocPage&, TGdrSymbol& S) { return S.Processed(); }).isEmpty());
        }
        // The whole project at the end, with every group written.
        EXPECT_EQ(A->UpdateReference(nullptr, true, A.get(), 0, nullptr),
                  UpdateReferenceWith(*B, nullptr, true, B.get(), 0, nullptr, &Literal));
        EXPECT_EQ(PlacedReferenceTexts(*A), PlacedReferenceTexts(*B));
    }
}

// A list sorted in place keeps its revision: the index notices the moved places and still
// answers in list order.
TEST(NameIndex, ASortedPageAnswersInItsNewOrder)
{
    auto D = NewDrawing();
    TDocPage* P = AddNamedPage(*D, {"K1", "K2", "K1", "K1"});
    const auto Named = [](TDocPage&, TGdrSymbol& S) {
        return S.CompareSymbolText(tt_SymbolName, false, false, "K1");
    };
    const QStringList Before = FromIndex(*D, "K1", Named);
    EXPECT_EQ(Before, QStringList({"0/0", "0/2", "0/3"}));
    TGdrSymbol* First = P->Symbols()->Symbol(0);
    P->Symbols()->Exchange(0, 1);
    EXPECT_EQ(FromIndex(*D, "K1", Named), QStringList({"0/1", "0/2", "0/3"}));
    EXPECT_EQ(D->NameIndex().Candidates("K1").front().Symbol, First);
}

// An allocator may hand a new symbol the address of one that left the page: the index files it
// by its own name, not by the one it had filed at that address.
TEST(NameIndex, ANewSymbolAtAFreedOnesAddressIsFiledByItsOwnName)
{
    auto D = NewDrawing();
    TDocPage* P = AddNamedPage(*D, {"K1", "K2"});
    TGdrSymbol* Old = P->Symbols()->Symbol(0);
    ASSERT_EQ(D->NameIndex().Candidates("K1").size(), 1u);
    // The type of K2, which stays: Old's type may go with it.
    TGdrLibType* Type = P->Symbols()->Symbol(1)->LibType();
    P->Symbols()->Remove(Old);
    // The storage is used again at once, as it would be after the symbol was freed.
    Old->~TGdrSymbol();
    TGdrSymbol* New = new (Old) TGdrSymbol(Type, true, false);
    New->SymbolTexts()->SetName("K7");
    P->InsertSymbol(New);
    EXPECT_TRUE(D->NameIndex().Candidates("K1").empty());
    const std::vector<TDocNameHit> Hits = D->NameIndex().Candidates("K7");
    ASSERT_EQ(Hits.size(), 1u);
    EXPECT_EQ(Hits.front().Symbol, New);
    EXPECT_EQ(Hits.front().Page, P);
}
