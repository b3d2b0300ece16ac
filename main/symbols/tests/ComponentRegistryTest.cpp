/*
 * Drives the component registry the way a project does: test pages tell its observer about added,
 * removed, renamed and regrouped symbols, and the tests read back which component each symbol
 * ended up in. Put builds a symbol, leaves it with the fixture and lists it on a page, so a symbol
 * taken off a page stays usable and can be added again. Expected states are mostly compared as
 * debug strings that show each name entity with its components and their groups. ExpectConsistent
 * checks the whole registry against the symbols on the pages after a series of edits.
 */
#include "ComponentTestSupport.h"
#include "tests/testmain/TestSupport.h"

#include "designations/RefIDStrings.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <limits>
#include <optional>

using namespace comptest;

namespace {

// GoogleTest builds a new object for each TEST_F, so the pages, designations and symbols of
// TComponentFixture are not carried from one test to the next.
class ComponentRegistryTest : public ::testing::Test, public TComponentFixture {
protected:
    // A symbol on APage, kept by the fixture.
    TGdrSymbol* Put(TTestPage* APage, const QString& AName, TSymbolType AType = st_Normal,
                    Integer AGroup = 0)
    {
        // Keep takes the symbol over before the page lists it, because the page only borrows it. A
        // page without an observer lists the symbol but reports nothing.
        TGdrSymbol* S = Keep(MakeSymbol(AName, AType, AGroup));
        APage->Add(S);
        return S;
    }
    // Every symbol sits in the registered component that matches its characteristics.
    // AWithFinder: also the registry finds that component by the symbol's characteristics.
    void ExpectConsistent(const std::vector<TTestPage*>& APages, bool AWithFinder = true)
    {
        // A failing ASSERT leaves only this helper, not the test that called it; a caller that
        // must stop has to ask HasFatalFailure().
        ASSERT_NO_THROW(Manager.CheckIntegrity());
        for (TTestPage* P : APages)
            for (int I = 0; I < P->List->Count(); ++I) {
                auto* S = static_cast<TGdrSymbol*>(P->List->Items(I));
                // Symbols of these types may have no component at all, so the checks below, which
                // dereference Component(), must not reach them.
                if (NonComponentSymbolTypes().Contains(S->SymbolType1()))
                    continue;
                ASSERT_TRUE(Registry()->SymbolExists(S)) << S->GetDebugString().toStdString();
                // The symbol builds its characteristics anew for each call, so they are compared
                // by content with those the component holds, not by pointer.
                EXPECT_TRUE(
                    S->Component()->Characteristics()->Equals(S->ComponentCharacteristics().get()))
                    << S->GetDebugString().toStdString();
                // Two terminals X1 of group 0 have equal characteristics but separate components.
                // A search by characteristics could return either, so only the member count is
                // checked for them.
                if (S->SymbolType1() == st_Terminal && S->MainGroupIndex() == 0) {
                    EXPECT_EQ(S->Component()->SymbolCount(), 1) << "a unique terminal is alone";
                } else if (AWithFinder) {
                    EXPECT_EQ(Registry()->FindComponentByCharacteristics(
                                  S->ComponentCharacteristics().get()),
                              S->Component());
                }
            }
    }
};

} // namespace

// Count() counts name entities, not components: K1 with groups 1 and 2 is one entity holding two
// components, numbered 0 and 1 in the order they were made.
TEST_F(ComponentRegistryTest, GroupsAndUniqueTerminals)
{
    TTestPage* P = NewPage();
    TGdrSymbol* A = Put(P, "K1", st_Normal, 1);
    TGdrSymbol* B = Put(P, "K1", st_Normal, 2);
    EXPECT_EQ(Registry()->Count(), 1);
    EXPECT_EQ(Registry()->GetDebugString(), "<K1> = K1[Grp1,Grp2]");
    EXPECT_EQ(A->Component()->GlobalComponentID(), 0);
    EXPECT_EQ(B->Component()->GlobalComponentID(), 1);

    TGdrSymbol* X = Put(P, "X1", st_Terminal);
    TGdrSymbol* Y = Put(P, "X1", st_Terminal);
    EXPECT_NE(X->Component(), Y->Component()) << "unique terminals are components of their own";
    // Renamed onto another unique terminal's name: still a component of its own.
    TGdrSymbol* Z = Put(P, "X2", st_Terminal);
    // SetName reaches the registry through the page, which passes it on as SymbolRenamed because
    // the symbol is on that page.
    Z->SymbolTexts()->SetName("X1");
    EXPECT_NE(Z->Component(), X->Component());
    EXPECT_NE(Z->Component(), Y->Component());
    EXPECT_EQ(Z->Component()->SymbolCount(), 1);
    // The pointer is remembered so that a new component with equal characteristics would fail the
    // check too.
    TElComponent* Was = X->Component();
    Observer()->SymbolAdded(X);
    EXPECT_EQ(X->Component(), Was);
    EXPECT_EQ(Was->SymbolCount(), 1);
    // A symbol reported twice stays a single member.
    Observer()->SymbolAdded(A);
    EXPECT_EQ(A->Component()->SymbolCount(), 1);

    // Signals never join; one that has a component is handled like any other.
    TGdrSymbol* Sig = Put(P, "L1", st_Signal);
    EXPECT_EQ(Sig->Component(), nullptr);
    ExpectConsistent({P});
}

// A symbol off its page keeps a temporary component, which holds its accessories until the symbol
// is added again.
TEST_F(ComponentRegistryTest, RemoveAndAddAgainCarriesAccessoriesBack)
{
    TTestPage* P = NewPage();
    TGdrSymbol* S = Put(P, "K1");
    S->Component()->Accessories()->AddAccessory(2, "ACC", "", "");
    P->Remove(S);
    EXPECT_EQ(Registry()->Count(), 0) << "the last component took its entity along";
    ASSERT_NE(S->Component(), nullptr);
    EXPECT_TRUE(S->Component()->IsTemporary());
    // Other brings K1 back first and without accessories, so S has to join an existing component.
    // The single accessory found there can only have come from the temporary one of S.
    TGdrSymbol* Other = Put(P, "K1");
    P->Add(S);
    ASSERT_EQ(S->Component(), Other->Component());
    EXPECT_EQ(S->Component()->Accessories()->Count(), 1);
    // A second round does not add the same accessory again.
    P->Remove(S);
    // The shared component still has ACC through Other, so whatever S brings back must not raise
    // the count to 2.
    P->Add(S);
    EXPECT_EQ(S->Component()->Accessories()->Count(), 1);
    ExpectConsistent({P});
}

// What a rename does depends on three things: whether the symbol is alone in its component,
// whether that component is alone in its entity, and whether the new name is already registered.
// The steps below build on each other and go through these cases.
TEST_F(ComponentRegistryTest, RenamesMoveOrRenameAsTheRegistryStands)
{
    TTestPage* P = NewPage();
    TGdrSymbol* K1a = Put(P, "K1", st_Normal, 1);
    TGdrSymbol* K1b = Put(P, "K1", st_Normal, 2);
    // Renaming the only symbol of K1 (group 1) to an unregistered K5: only that component
    // becomes K5; K1 (group 2) keeps its name.
    K1a->SymbolTexts()->SetName("K5");
    EXPECT_EQ(Registry()->GetDebugString(), "<K1> = K1[Grp2], <K5> = K5[Grp1]");
    ExpectConsistent({P});

    // Into a registered name: only this component moves; the empty entity goes.
    TGdrSymbol* K6 = Put(P, "K6", st_Normal, 3);
    K6->SymbolTexts()->SetName("K5");
    EXPECT_EQ(Registry()->GetDebugString(), "<K1> = K1[Grp2], <K5> = K5[Grp1,Grp3]");
    ExpectConsistent({P});

    // The sole component of its entity is renamed with it.
    K1b->SymbolTexts()->SetName("K7");
    EXPECT_EQ(Registry()->GetDebugString(), "<K5> = K5[Grp1,Grp3], <K7> = K7[Grp2]");

    // One of two symbols renamed: a new component; the old keeps its accessories.
    TGdrSymbol* Twin = Put(P, "K7", st_Normal, 2);
    // Same name and same group, so Twin shares the component of K1b instead of getting its own.
    ASSERT_EQ(Twin->Component(), K1b->Component());
    // Added through Twin, but it belongs to the shared component. When Twin leaves, K1b therefore
    // still counts 1 and Twin's new component 0.
    Twin->Component()->Accessories()->AddAccessory(1, "A", "", "");
    Twin->SymbolTexts()->SetName("K8");
    EXPECT_NE(Twin->Component(), K1b->Component());
    EXPECT_EQ(K1b->Component()->Accessories()->Count(), 1);
    EXPECT_EQ(Twin->Component()->Accessories()->Count(), 0);
    // Renamed back: joined again, the accessory merged once.
    Twin->SymbolTexts()->SetName("K7");
    EXPECT_EQ(Twin->Component(), K1b->Component());
    EXPECT_EQ(K1b->Component()->Accessories()->Count(), 1);
    ExpectConsistent({P});
}

TEST_F(ComponentRegistryTest, ChangingOntoExistingCharacteristicsJoins)
{
    TTestPage* P = NewPage();
    TGdrSymbol* A = Put(P, "K1", st_Normal, 1);
    TGdrSymbol* B = Put(P, "K1", st_Normal, 2);
    // X is on both components and Y only on that of B, so the join must give the union X, Y: two
    // accessories, not three.
    A->Component()->Accessories()->AddAccessory(1, "X", "", "");
    B->Component()->Accessories()->AddAccessory(1, "X", "", "");
    B->Component()->Accessories()->AddAccessory(1, "Y", "", "");
    // Group 2 takes on the characteristics of group 1, which is registered already. The symbols of
    // B move over and its former component leaves the registry, so the checks go through the
    // symbols and not through a kept component pointer.
    Manager.ChangeComponentCharacteristics(B->Component(), A->Component()->Characteristics());
    EXPECT_EQ(A->Component(), B->Component());
    EXPECT_EQ(A->Component()->SymbolCount(), 2);
    EXPECT_EQ(A->Component()->Accessories()->Count(), 2);
    EXPECT_EQ(Registry()->GetDebugString(), "<K1> = K1[Grp1]");

    // A temporary component is not registered, so the manager must refuse it. The test owns it and
    // deletes it after the try block, which is reached whether or not the expected exception came.
    TElComponent* Temp = TElComponent::CreateTemporary(A->ComponentCharacteristics().get());
    try {
        Manager.ChangeComponentCharacteristics(Temp, B->ComponentCharacteristics().get());
        ADD_FAILURE();
    } catch (const EComponentManagerException& E) {
        EXPECT_EQ(E.Message(), "Cannot change characteristics on a temporary component");
    }
    delete Temp;
}

TEST_F(ComponentRegistryTest, GroupNumberChangesFollow)
{
    TTestPage* P = NewPage();
    TGdrSymbol* A = Put(P, "K1", st_Normal, 1);
    TGdrSymbol* B = Put(P, "K1", st_Normal, 1);
    // The two symbols share group 1. Moving B splits off a component for group 2; moving A then
    // joins that one and leaves group 1 empty, so Grp1 disappears from the string.
    B->SetMainGroupIndex(2);
    EXPECT_NE(A->Component(), B->Component());
    A->SetMainGroupIndex(2);
    EXPECT_EQ(A->Component(), B->Component());
    EXPECT_EQ(Registry()->GetDebugString(), "<K1> = K1[Grp2]");
    ExpectConsistent({P});
}

// Renaming a designation changes the text a component is found under although no symbol was
// renamed, so a search key kept from before would miss it.
TEST_F(ComponentRegistryTest, RenamedDesignationIsFoundUnderItsNewText)
{
    TTestPage* P = NewPage();
    TGdrSymbol* S = Put(P, "K1");
    NameTextOf(S)->SetReferenceID(asFunction, G1);
    ASSERT_EQ(S->Component()->Characteristics()->GetStringID(asFunction), "=G1");
    G1->SetID("=G9");
    // The probe is on no page and has a designation object of its own with the text =G9, so a hit
    // proves that the search compares texts and not designation pointers.
    auto Probe = MakeSymbol("K1");
    TReferenceID* G9 = new TReferenceID("=G9", "");
    NameTextOf(Probe.get())->SetReferenceID(asFunction, G9);
    EXPECT_EQ(Registry()->FindComponentByCharacteristics(Probe->ComponentCharacteristics().get()),
              S->Component());
    // The probe must let go of the designation before it is deleted, or it would keep a dangling
    // pointer.
    NameTextOf(Probe.get())->SetReferenceID(asFunction, nullptr);
    delete G9;
    ExpectConsistent({P});
}

// The full names are kept between look-ups: a renamed symbol, a renamed designation and a
// removed symbol are seen at the next one.
TEST_F(ComponentRegistryTest, FullNamesFollowRenamedComponentsAndDesignations)
{
    TElComponentNameEntities* R = Registry();
    const TRefIDSyntax Syntax = DefaultRefIDSyntax();
    const String Order = QStringLiteral("FLN");
    // A miss gives "none" and not an empty string, because the entity of a blank name has an empty
    // debug string itself.
    const auto Found = [&](const char* AName) {
        TElComponentNameEntity* E = R->FindByFullName(QString::fromUtf8(AName), Syntax, Order);
        return E ? E->GetDebugString() : QStringLiteral("none");
    };
    TTestPage* P = NewPage();
    TGdrSymbol* S = Put(P, "K1");
    NameTextOf(S)->SetReferenceID(asFunction, G1);
    Put(P, "K2");
    // Letter case does not matter, but the designation does: S is found as =G1K1 and not as plain
    // K1. These look-ups also fill the kept names, so that the changes below have something to
    // make stale.
    EXPECT_EQ(Found("=g1k1"), "=G1K1");
    EXPECT_EQ(Found("K2"), "K2");
    EXPECT_EQ(Found("K1"), "none");

    S->SymbolTexts()->SetName("K5");
    EXPECT_EQ(Found("=G1K5"), "=G1K5");
    EXPECT_EQ(Found("=G1K1"), "none");

    G1->SetID("=G7");
    EXPECT_EQ(Found("=G7K5"), "=G7K5");
    EXPECT_EQ(Found("=G1K5"), "none");

    // Off the page S is no longer found, while K2 must survive the refresh. S keeps its name and
    // designation meanwhile and is found under the same text once it is back.
    P->Remove(S);
    EXPECT_EQ(Found("=G7K5"), "none");
    EXPECT_EQ(Found("K2"), "K2");
    P->Add(S);
    EXPECT_EQ(Found("=G7K5"), "=G7K5");
}

TEST_F(ComponentRegistryTest, NumbersAndFullNames)
{
    TElComponentNameEntities* R = Registry();
    for (int I = 0; I < 4; ++I)
        R->GetNextGlobalID();
    // The number given counts as used, so after 10 comes 11.
    R->SetNextGlobalID(10);
    EXPECT_EQ(R->GetNextGlobalID(), 11);
    // A lower number must not turn the counter back, or numbers would be handed out twice: 12
    // follows, not 3.
    R->SetNextGlobalID(2);
    EXPECT_EQ(R->GetNextGlobalID(), 12);
    TTestPage* P = NewPage();
    Put(P, "K1");
    Put(P, "");
    const TRefIDSyntax Syntax = DefaultRefIDSyntax();
    const String Full = QStringLiteral("FLN");
    ASSERT_NE(R->FindByFullName("k1", Syntax, Full), nullptr);
    EXPECT_EQ(R->FindByFullName("k1", Syntax, Full)->GetDebugString(), "K1");
    EXPECT_EQ(R->FindByFullName("K2", Syntax, Full), nullptr);
    ASSERT_NE(R->FindByFullName("", Syntax, Full), nullptr) << "the blank name's entity";
    EXPECT_EQ(R->FindByFullName("", Syntax, Full)->GetDebugString(), "");

    // Only the context the look-up writes into the trace matters here, not its result. The trace
    // is shared state behind a function, so it is reset afterwards.
    StartRefIDTrace();
    R->FindByFullName("K7", Syntax, Full);
    EXPECT_EQ(RefIDTrace().Context, "Function FindByFullName() AFullName=K7");
    RefIDTrace() = TRefIDTrace();

    // Nothing follows the largest 64-bit value, so the registry throws instead of overflowing.
    // This stands last because the counter cannot be lowered again.
    R->SetNextGlobalID(std::numeric_limits<std::int64_t>::max());
    EXPECT_THROW(R->GetNextGlobalID(), EComponentManagerException);
}

TEST_F(ComponentRegistryTest, DesignationsMergedIntoAnotherStoreJoinEqualNames)
{
    TTestPage* P = NewPage();
    TGdrSymbol* A = Put(P, "K1");
    NameTextOf(A)->SetReferenceID(asFunction, G1);
    TGdrSymbol* B = Put(P, "K1");
    NameTextOf(B)->SetReferenceID(asFunction, G2);
    // One name under two designations makes two entities.
    ASSERT_EQ(Registry()->Count(), 2);
    // Both designations renamed to one text: the entities meet and are joined.
    G2->SetID("=G1");
    // Two designation objects now carry the same text =G1. Inserting them into the store brings
    // both entities to one name, and their components, equal in group 0, are joined.
    EXPECT_NO_THROW(Registry()->CheckAndInsertReferenceIDs(&Store));
    EXPECT_EQ(Registry()->Count(), 1);
    EXPECT_EQ(A->Component(), B->Component());
    EXPECT_NO_THROW(Manager.CheckIntegrity());
}

TEST_F(ComponentRegistryTest, PagesAddedAndRemoved)
{
    TTestPage* P = NewPage();
    // Without an observer the page stays silent, so Put changes nothing in the registry and
    // PageAdded alone has to register what is listed.
    P->Observer = nullptr;
    for (const char* N : {"K1", "K2", "K1"})
        Put(P, N);
    EXPECT_EQ(Registry()->Count(), 0);
    Observer()->PageAdded(P);
    EXPECT_EQ(Registry()->GetDebugString(), "<K1> = K1[Grp0], <K2> = K2[Grp0]");
    // Removing the page from the registry leaves its own symbol list as it was, so the symbols can
    // still be read from it below.
    Observer()->PageRemoved(P);
    EXPECT_EQ(Registry()->Count(), 0);
    // A copied symbol takes a temporary copy of its component, which it frees itself.
    TGdrSymbol* S = static_cast<TGdrSymbol*>(P->List->Items(0));
    ASSERT_TRUE(S->Component() && S->Component()->IsTemporary());
    std::unique_ptr<TGdrSymbol> Copy(S->Copy());
    EXPECT_TRUE(Copy->Component() && Copy->Component()->IsTemporary());
    EXPECT_NE(Copy->Component(), S->Component());
}

TEST_F(ComponentRegistryTest, RandomEditsKeepTheRegistryConsistent)
{
    // The fixed seed makes each run the same, and SCOPED_TRACE names the step at which one fails.
    QRandomGenerator Rng(1234);
    std::vector<TTestPage*> Edited{NewPage(), NewPage(), NewPage(pt_GroundPlane)};
    std::vector<TGdrSymbol*> Loose;
    // Few names, one blank and one differing only in case, make shared, split and rejoined
    // components frequent.
    const QStringList Names{"K1", "K2", "k1", "X1", "", "Q3"};
    auto RandomName = [&] { return Names[int(Rng.bounded(Names.size()))]; };
    // About 1,000 symbols come and go.
    for (int I = 0; I < 2000; ++I) {
        SCOPED_TRACE(I);
        const int Op = int(Rng.bounded(10));
        TTestPage* P = Edited[Rng.bounded(std::uint32_t(Edited.size()))];
        // Half of the draws add a symbol. An empty page always gets one, so the pick below never
        // draws from a count of 0.
        if (Op <= 4 || P->List->Count() == 0) {
            const TSymbolType T = Rng.bounded(4) == 0 ? st_Terminal : st_Normal;
            Put(P, RandomName(), T, Integer(Rng.bounded(3)));
            continue;
        }
        auto* S = static_cast<TGdrSymbol*>(P->List->Items(int(Rng.bounded(P->List->Count()))));
        switch (Op) {
        case 5:
            // The fixture still owns the symbol, so case 8 can put it back later, perhaps on
            // another page.
            P->Remove(S);
            Loose.push_back(S);
            break;
        case 6:
            S->SymbolTexts()->SetName(RandomName());
            break;
        case 7:
            S->SetMainGroupIndex(Integer(Rng.bounded(3)));
            break;
        case 8:
            if (!Loose.empty()) {
                TGdrSymbol* Back = Loose.back();
                Loose.pop_back();
                P->Add(Back);
            }
            break;
        default:
            Observer()->PageRemoved(P);
            Observer()->PageAdded(P);
            break;
        }
        // The search by characteristics for each symbol is made only when the step number divides
        // by 20; the other checks run after each edit that gets here.
        ExpectConsistent(Edited, I % 20 == 0);
        if (HasFatalFailure())
            return;
    }
    ExpectConsistent(Edited);
    // Five of ten draws add, about 1000 in 2000 steps, so 900 leaves room for the spread.
    EXPECT_GE(int(Symbols.size()), 900) << "symbols made";
}

TEST_F(ComponentRegistryTest, StoredNumbersAreRestoredOrReplaced)
{
    TTestPage* P = NewPage();
    std::vector<TGdrSymbol*> S;
    for (const char* N : {"K1", "K2", "K3", "K4", "K5", "K6"})
        S.push_back(Put(P, N));
    // K1 7, K2 -1 (temporary), K3 7 again, K4 none, K5 the end of the range, K6 3.
    const std::vector<std::optional<std::int64_t>> Stored{
        7, -1, 7, std::nullopt, std::numeric_limits<std::int64_t>::max(), 3};
    QStringList Warnings;
    // The first function gives the stored number of a component, the second takes the warnings.
    // New numbers follow the highest one kept, which is 7: K2, K3, K4 and K5 get 8 to 11, while K6
    // keeps 3. The end of the range cannot be kept, as no number could follow it.
    Registry()->RestoreGlobalIDs(
        [&](TElComponent* C) {
            for (std::size_t I = 0; I < S.size(); ++I)
                if (S[I]->Component() == C)
                    return Stored[I];
            return std::optional<std::int64_t>();
        },
        [&Warnings](const String& W) { Warnings << W; });
    std::vector<std::int64_t> IDs;
    for (TGdrSymbol* X : S)
        IDs.push_back(X->Component()->GlobalComponentID());
    EXPECT_EQ(IDs, (std::vector<std::int64_t>{7, 8, 9, 10, 11, 3}));
    EXPECT_EQ(Warnings.size(), 3) << Warnings.join('\n').toStdString();
    EXPECT_EQ(Registry()->GetNextGlobalID(), 12);
}
