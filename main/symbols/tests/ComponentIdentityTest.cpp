/*
 * Checks when symbols count as one component and how components keep their members. The tests go
 * from the characteristics (name, designation, main group) through the component with its symbols
 * and accessories and the list that owns components, to the rules for symbols placed on pages, and
 * end with group numbering and sort order. Symbols are owned by the tests and only pointed to by
 * components, pages and lists. Some comparisons depend on which symbol is asked and which is the
 * argument, so both directions are tried there.
 */
#include "ComponentTestSupport.h"
#include "tests/testmain/TestSupport.h"

#include "platform/rtl/Exceptions.h"
#include "symbols/SymbolListComponents.h"

#include <gtest/gtest.h>

using namespace comptest;

namespace {

// The test framework builds a new object for each test, so no test sees fixture state left by
// another.
class ComponentIdentityTest : public ::testing::Test, public TComponentFixture {};

// Returns a counted pointer. Where a test passes Chars(...).get() on, the object lives at least
// until the end of that statement, so the raw pointer must not be stored for later use.
IElComponentCharacteristicsPtr Chars(const TGdrSymbol* S)
{
    return S->ComponentCharacteristics();
}

} // namespace

TEST_F(ComponentIdentityTest, CharacteristicsEqualityRules)
{
    struct TRow {
        const char* Case;
        QString NameA, NameB;
        Integer GroupA, GroupB;
        int DesA, DesB; // 0 none, 1 =G1, 2 an empty designation object
        bool Equal;
    };
    // Only a to z are folded, so the two spellings of the umlaut stay different names. A
    // designation object with nothing in it counts like no designation, while a filled one never
    // matches a missing one.
    const TRow Rows[] = {
        {"case of a-z folded", "k1", "K1", 0, 0, 0, 0, true},
        {"other letters not folded", "\u00C41", "\u00E41", 0, 0, 0, 0, false},
        {"groups differ", "K1", "K1", 1, 2, 0, 0, false},
        {"none equals an empty designation", "K1", "K1", 0, 0, 0, 2, true},
        {"a designation never equals none", "K1", "K1", 0, 0, 1, 0, false},
        {"same designation", "K1", "k1", 3, 3, 1, 1, true},
    };
    for (const TRow& R : Rows) {
        SCOPED_TRACE(R.Case);
        auto A = MakeSymbol(R.NameA, st_Normal, R.GroupA);
        auto B = MakeSymbol(R.NameB, st_Normal, R.GroupB);
        // 0 leaves the symbol without a designation object, which is a different state from 2, an
        // object that exists but is empty.
        auto Designate = [this](TGdrSymbol* S, int D) {
            if (D == 1)
                NameTextOf(S)->SetReferenceID(asFunction, G1);
            else if (D == 2)
                NameTextOf(S)->SetReferenceID(new TObjectRefID(NameTextOf(S), true));
        };
        Designate(A.get(), R.DesA);
        Designate(B.get(), R.DesB);
        // Asked both ways, as equality must not depend on which side is the argument.
        EXPECT_EQ(Chars(A.get())->Equals(Chars(B.get()).get()), R.Equal);
        EXPECT_EQ(Chars(B.get())->Equals(Chars(A.get()).get()), R.Equal);
    }
}

TEST_F(ComponentIdentityTest, NameObjectsAndStoredCharacteristics)
{
    auto S = MakeSymbol("K1", st_Terminal, 4);
    NameTextOf(S.get())->SetReferenceID(asFunction, G1);
    TElComponentCharacteristicsPtr C(new TElComponentCharacteristics);
    // Fresh characteristics have group -1, which differs from 0, the group a symbol has when none
    // was assigned; Assign then brings the symbol's 4.
    EXPECT_EQ(C->GetMainGroupIndex(), -1);
    C->Assign(Chars(S.get()).get());
    EXPECT_EQ(C->GetMainGroupIndex(), 4);
    EXPECT_TRUE(C->IsTerminal());
    EXPECT_EQ(C->GetStringID(asFunction), "=G1");
    // The designation comes first and the name follows without a separator.
    EXPECT_EQ(C->GetDebugString(), "=G1K1");
    // A copy of the name is independent; renaming keeps the designation.
    IElCompNamePtr N = C->ElCompName();
    C->SetComponentName("K2");
    EXPECT_EQ(N->GetComponentName(), "K1");
    EXPECT_EQ(C->GetComponentName(), "K2");
    EXPECT_EQ(C->GetStringID(asFunction), "=G1");
    // The name interface's equality wants the very designation objects.
    TElCompNamePtr Copy(new TElCompName);
    Copy->SetComponentName("k2");
    Copy->EnsureObjectRefID()->SetItems(asFunction, G1);
    EXPECT_TRUE(C->Equals(static_cast<const IElComponentName*>(Copy.get())));
    // Views and characteristics refuse what they do not offer.
    EXPECT_THROW(C->Assign(static_cast<const IElComponentName*>(Copy.get())), EAbstractError);
    EXPECT_THROW(Chars(S.get())->SetComponentName("X"), EAbstractError);
    EXPECT_THROW(Chars(S.get())->ChangeMainGroupIndex(1), EAbstractError);
}

TEST_F(ComponentIdentityTest, LineViewReadsTheLine)
{
    TGdrLine Line(2, ls_Solid, 250, 0, 0);
    IElComponentCharacteristicsPtr C = Line.ComponentCharacteristics();
    EXPECT_NE(C, Line.ComponentCharacteristics()) << "a new view per request";
    EXPECT_EQ(C->GetComponentName(), "");
    EXPECT_EQ(C->GetObjectRefID(), nullptr);
    TDefTexts Defs;
    // The view was requested before the line had texts and still returns the name set now: it
    // reads the line at each call and keeps no copy.
    Line.SetLineTexts(new TLineTexts(&Defs));
    Line.LineTexts()->SetName("-W1");
    EXPECT_EQ(C->GetComponentName(), "-W1");
    // A line reports group 0 and not the -1 of unfilled characteristics.
    EXPECT_EQ(C->GetMainGroupIndex(), 0);
    EXPECT_FALSE(C->IsTerminal());
    EXPECT_THROW(C->SetComponentName("-W3"), EAbstractError);
}

TEST_F(ComponentIdentityTest, ComponentMembersAndIntegrity)
{
    auto A = MakeSymbol("k1", st_Normal, 1);
    auto B = MakeSymbol("K1", st_Normal, 1);
    auto Other = MakeSymbol("K1", st_Normal, 2);
    {
        // An inner block, so that the components are destroyed while their symbols still live; the
        // checks behind it look at the pointers they leave.
        TElComponent Comp(nullptr, Chars(A.get()).get(), 7);
        Comp.AddSymbol(A.get());
        Comp.AddSymbol(B.get());
        Comp.AddSymbol(B.get()); // a member is not listed twice
        EXPECT_EQ(Comp.SymbolCount(), 2);
        // The first symbol is spelled k1. Both spellings are the same name, and the component
        // takes over that of the symbol added last.
        EXPECT_EQ(Comp.Characteristics()->GetComponentName(), "K1") << "spelled as the last";
        EXPECT_EQ(Comp.GetDebugString(), "K1/ID:7/Symbols=2");
        EXPECT_TRUE(Comp.CheckIntegrity());
        EXPECT_FALSE(Comp.IsTemporary());
        // Adding does not check the group: the symbol of group 2 becomes a member of a component
        // of group 1, and only CheckIntegrity tells.
        Comp.AddSymbol(Other.get());
        EXPECT_FALSE(Comp.CheckIntegrity()) << "another group: false, nothing raised";
        Comp.RemoveSymbol(Other.get());
        EXPECT_EQ(Other->Component(), nullptr);

        TElComponent Second(nullptr, Chars(A.get()).get(), 8);
        // Moving takes the symbol out of one component and sets its pointer to the other in one
        // call.
        Comp.MoveSymbolTo(A.get(), &Second);
        EXPECT_EQ(A->Component(), &Second);
        try {
            // The symbol has already left, so a second move must throw instead of adding it again.
            Comp.MoveSymbolTo(A.get(), &Second);
            ADD_FAILURE() << "moved a non-member";
        } catch (const Exception& E) {
            EXPECT_EQ(E.Message(), "Symbol not found in component");
        }
        EXPECT_EQ(Comp.Symbols(), std::vector<TGdrSymbol*>{B.get()});
    }
    // The components cleared their members' pointers.
    EXPECT_EQ(A->Component(), nullptr);
    EXPECT_EQ(B->Component(), nullptr);
}

TEST_F(ComponentIdentityTest, MergingAccessories)
{
    auto S = MakeSymbol("K1");
    TElComponent Mine(nullptr, Chars(S.get()).get(), 1);
    std::unique_ptr<TElComponent> Temp(TElComponent::CreateTemporary(Chars(S.get()).get()));
    EXPECT_TRUE(Temp->IsTemporary());
    // A temporary component starts without an accessory list, so its pointer has to be checked
    // before use.
    EXPECT_EQ(Temp->Accessories(), nullptr);
    Mine.Accessories()->AddAccessory(1, "A", "", "");
    // Theirs without a list receives a copy of mine.
    Mine.Merge(Temp.get(), mdAdoptMine);
    ASSERT_NE(Temp->Accessories(), nullptr);
    EXPECT_EQ(Temp->Accessories()->Count(), 1);
    // Both ways: each gets what the other lacks, nothing twice.
    Temp->Accessories()->AddAccessory(2, "B", "", "");
    // Mine holds A and the other A and B, so the first merge brings B over and the second finds
    // nothing to add. This differs from merging two plain accessory lists, which appends
    // duplicates.
    Mine.Merge(Temp.get(), mdBothWays);
    Mine.Merge(Temp.get(), mdBothWays);
    EXPECT_EQ(Mine.Accessories()->Count(), 2);
    EXPECT_EQ(Temp->Accessories()->Count(), 2);
    EXPECT_TRUE(Mine.Equals(Temp.get()));
    std::unique_ptr<TElComponent> Copy(Mine.CopyTemporary());
    EXPECT_TRUE(Copy->IsTemporary());
    // The copy is temporary and the source is not, yet they are equal: that state does not count
    // in the comparison.
    EXPECT_TRUE(Copy->Equals(&Mine));
    try {
        // A symbol is not a component, so the assignment throws.
        Mine.Assign(S.get());
        ADD_FAILURE();
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), "Not a TElComponent");
    }
}

TEST_F(ComponentIdentityTest, ComponentListFindsTheFirstAndFreesOnRemove)
{
    auto S = MakeSymbol("K1", st_Normal, 1);
    TElComponentNameEntity Entity(Registry(), Chars(S.get()).get());
    TElComponents* L = Entity.Components();
    // Both have the same characteristics, so only their order in the list decides which one is
    // found.
    auto* First = new TElComponent(nullptr, Chars(S.get()).get(), 0);
    auto* Second = new TElComponent(nullptr, Chars(S.get()).get(), 1);
    L->Add(First);
    L->Add(Second);
    // Created without an owner; adding sets the list as owner, and through it the name entity can
    // be reached.
    EXPECT_EQ(Second->Owner(), L);
    EXPECT_EQ(Second->NameEntity(), &Entity);
    EXPECT_EQ(L->FindByCharacteristics(Chars(S.get()).get()), First);
    // The list owns what it holds, so First must not be used after this.
    L->Remove(First); // freed (the sanitizer reports it otherwise)
    EXPECT_EQ(L->FindByCharacteristics(Chars(S.get()).get()), Second);
}

// ---- the same-component rules of placed symbols

TEST_F(ComponentIdentityTest, SameComponentRules)
{
    TTestPage Schema1(nullptr), Schema2(nullptr);
    TTestPage Layout1(nullptr, pt_GroundPlane), Layout2(nullptr, pt_GroundPlane);
    auto Coil = MakeSymbol("K1", st_Relay, 0, "ART");
    auto Contact = MakeSymbol("K1", st_Relay, 2, "ART");
    Schema1.Add(Coil.get());
    Schema2.Add(Contact.get());
    // A symbol is the same component as itself.
    EXPECT_TRUE(Coil->IsSameComponent(Coil.get(), 0));
    // Step 8 looks at the argument's group only.
    EXPECT_FALSE(Coil->IsSameComponent(Contact.get(), 0));
    // The same pair the other way round: the argument is now the coil with group 0, which rules
    // nothing out, whereas the contact's group 2 did above.
    EXPECT_TRUE(Contact->IsSameComponent(Coil.get(), 0));
    // With two different groups, 1 and 2, neither direction matches any more.
    Coil->SetMainGroupIndex(1);
    EXPECT_FALSE(Contact->IsSameComponent(Coil.get(), 0));
    EXPECT_FALSE(Coil->IsSameComponent(Contact.get(), 0));

    // Two on one layout page are separate objects; on two layout pages they are one.
    auto M1 = MakeSymbol("K2", st_Normal, 0, "ART");
    // The name differs in case only, so the page alone decides the next two checks.
    auto M2 = MakeSymbol("k2", st_Normal, 0, "ART");
    Layout1.Add(M1.get());
    Layout1.Add(M2.get());
    EXPECT_FALSE(M1->IsSameComponent(M2.get(), 0));
    // Moved to the other layout page with nothing else changed, which turns the answer round.
    Layout1.Remove(M2.get());
    Layout2.Add(M2.get());
    EXPECT_TRUE(M1->IsSameComponent(M2.get(), 0));
    // Articles count unless ignored; names unless assumed.
    M2->SymbolTexts()->SetArticle("OTHER");
    EXPECT_FALSE(M1->IsSameComponent(M2.get(), 0));
    EXPECT_TRUE(M1->IsSameComponent(M2.get(), scIgnoreArticle));
    M2->SymbolTexts()->SetName("K9");
    // The flags are combined because both article and name differ by now; each one lifts only its
    // own rule.
    EXPECT_TRUE(M1->IsSameComponent(M2.get(), scIgnoreArticle | scAssumeSameSymbolName));

    // Terminals: a blank pin name never matches a layout terminal by pins.
    auto T = MakeSymbol("X1", st_Terminal, 1, "", {""});
    // Name and group agree, so the pins are what keeps the two apart.
    auto LT = MakeSymbol("X1", st_Terminal, 1, "", {"1"});
    Schema1.Add(T.get());
    Layout1.Add(LT.get());
    EXPECT_FALSE(T->IsSameComponent(LT.get(), 0));
}

TEST_F(ComponentIdentityTest, SameTerminalNeedsEveryPinBothWays)
{
    struct TRow {
        QStringList A, B;
        bool Same;
    };
    // The order of the pins does not matter, but a pin present on one side only does: 2 has no
    // partner in the second row. Two terminals without pins are not the same either, although
    // nothing differs.
    const TRow Rows[] = {
        {{"1", "2"}, {"2", "1"}, true},
        {{"1", "2"}, {"1"}, false},
        {{}, {}, false},
    };
    for (const TRow& R : Rows) {
        SCOPED_TRACE((R.A.join(',') + " / " + R.B.join(',')).toStdString());
        auto A = MakeSymbol("X1", st_Terminal, 1, "", R.A);
        auto B = MakeSymbol("X1", st_Terminal, 1, "", R.B);
        EXPECT_EQ(A->IsSameTerm(B.get()), R.Same);
    }
}

TEST_F(ComponentIdentityTest, ComponentCountAndGroupNumbers)
{
    TTestPage List(nullptr, pt_Schematic, pf_Part), Schema(nullptr);
    auto A = MakeSymbol("K1");
    auto B = MakeSymbol("K1");
    List.Add(A.get());
    TBorrowedList<TKvnObjectList> L(new TKvnObjectList);
    L->Add(A.get());
    EXPECT_EQ(ComponentCount(L.get()), 0) << "one symbol on a list page counts nothing";
    List.Add(B.get());
    L->Add(B.get());
    // A second symbol on the list page changes nothing.
    EXPECT_EQ(ComponentCount(L.get()), 0);
    auto C = MakeSymbol("K1");
    Schema.Add(C.get());
    L->Add(C.get());
    // The symbol on the schematic page makes the component count, and it counts once for all three
    // symbols.
    EXPECT_EQ(ComponentCount(L.get()), 1);
    // Symbols are counted wherever they are placed, so the two on the list page are included here.
    EXPECT_EQ(CountComponentSymbols(L.get(), C.get()), 3);

    // Articles A, B, A, blank: 1, 2, 1, 1; a number in use is skipped.
    struct TRow {
        std::vector<QString> Articles;
        std::vector<Integer> Before, After;
    };
    // In the second row C keeps 2, A gets 1 and B skips to 3. In the third C already holds 1, so A
    // starts at 2 and B gets 3. Numbers that are set are not changed.
    const TRow Rows[] = {
        {{"A", "B", "A", ""}, {0, 0, 0, 0}, {1, 2, 1, 1}},
        {{"A", "B", "C"}, {0, 0, 2}, {1, 3, 2}},
        {{"A", "B", "C"}, {0, 0, 1}, {2, 3, 1}},
    };
    for (const TRow& R : Rows) {
        SCOPED_TRACE(QStringList(R.Articles.begin(), R.Articles.end()).join(',').toStdString());
        // Owns the symbols; G gets plain pointers and is declared later, so it goes first.
        std::vector<std::unique_ptr<TGdrSymbol>> Syms;
        TBorrowedList<TKvnObjectList> G(new TKvnObjectList);
        for (std::size_t I = 0; I < R.Articles.size(); ++I) {
            Syms.push_back(MakeSymbol("K1", st_Normal, R.Before[I], R.Articles[I]));
            G->Add(Syms.back().get());
        }
        AssignGroupIndex(G.get());
        for (std::size_t I = 0; I < Syms.size(); ++I)
            EXPECT_EQ(Syms[I]->MainGroupIndex(), R.After[I]) << "entry " << I;
    }

    auto D = MakeSymbol("K1", st_Normal, 0, "ART");
    // The same article is no reason for a new group: the result is false and the number stays 0.
    EXPECT_FALSE(D->CheckArticleSetGroupIndex("ART"));
    EXPECT_EQ(D->MainGroupIndex(), 0);
    // Another article moves the symbol to a group of its own, from 0 to 1.
    EXPECT_TRUE(D->CheckArticleSetGroupIndex("NEW"));
    EXPECT_EQ(D->MainGroupIndex(), 1);
}

TEST_F(ComponentIdentityTest, SortRoutines)
{
    auto K10 = MakeSymbol("K10", st_Normal, 1, "B");
    auto K2 = MakeSymbol("K2", st_Normal, 2, "A");
    // Digits are compared as a number, so 2 comes before 10; letter by letter, K10 would come
    // first.
    EXPECT_LT(NameSort(K2.get(), K10.get()), 0);
    EXPECT_GT(NameSort(K10.get(), K2.get()), 0);
    EXPECT_EQ(NameSort(K2.get(), K2.get()), 0);
    // Here the articles decide, A before B, and so the order of the names plays no part.
    EXPECT_LT(ArticleSort(K2.get(), K10.get()), 0);
    // Group 1 comes before group 2 although its article B is the later one.
    EXPECT_LT(ArticleAndGroupSort(K10.get(), K2.get()), 0) << "group first";
    EXPECT_LT(GroupANDArticleSort(K2.get(), K10.get()), 0) << "higher group first";
    // By name K2 would come first, so a positive result shows that the pen index is compared
    // before the name.
    K2->SetAltPenIndex(5);
    EXPECT_GT(LineColorNameSort(K2.get(), K10.get()), 0);
    TBorrowedList<TKvnObjectList> L(new TKvnObjectList);
    L->Add(K10.get());
    L->Add(K2.get());
    // K10 was added first, so K2 at the front shows that the list was really reordered.
    L->SortMainObjects(NameSort);
    EXPECT_EQ(L->Items(0), K2.get());
}
