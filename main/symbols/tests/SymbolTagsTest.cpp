/*
 * Hides and shows objects on a page by tag data, fills tagged texts from a data list and reads a
 * symbol's states from its library type. The fixture puts symbols and wires on one page and ties
 * their ends together with joins; SetVisibleByTagData spreads from a symbol along these joins. A
 * derived fixture adds a cable in the middle of the wire run. The page must outlive the joins, and
 * the joins are unlinked before either is destroyed.
 */
#include "SymbolTestHelpers.h"

#include "model/Joins.h"
#include "model/Lines.h"
#include "symbols/DrawingObjects.h"
#include "symbols/RegisterSymbols.h"
#include "symbols/SymbolList.h"

#include <gtest/gtest.h>

#include <memory>

using namespace symtest;
using namespace modeltest;

namespace {

// A page: a two-pin symbol at the origin whose right pin starts wire A (2000..10000), A goes on
// into B (..20000), where the wire branches into C (on to the right) and D (up). Optionally a
// cable sits at 10000 between A and B, with its screen pin joined to a screen wire E.
class SymbolTagsTest : public ::testing::Test {
protected:
    explicit SymbolTagsTest(bool WithCable = false)
    {
        StrokeFont();
        S = NewSymbol(MakeLibType("S", st_Normal, {{{-2000, 0, 0}, "1"}, {{2000, 0, 0}, "2"}}));
        A = Wire({{2000, 0, 0}, {10000, 0, 0}});
        B = Wire({{10000, 0, 0}, {20000, 0, 0}});
        C = Wire({{20000, 0, 0}, {30000, 0, 0}});
        D = Wire({{20000, 0, 0}, {20000, 10000, 0}});
        Group({S->Connections()->GetItem(1), A->FirstPoint()});
        // Kept so that the cable's pin can enter the same group. The group then has three points
        // like the one at 20000, but only two of them are wire ends, so it is no branching.
        TJoin* Middle = Group({A->LastPoint(), B->FirstPoint()});
        Group({B->LastPoint(), C->FirstPoint(), D->FirstPoint()});
        if (WithCable) {
            Cable = NewSymbol(MakeLibType("W", st_Cable, {{{0, 0, 0}, "1"}, {{0, 3000, 0}, "S"}}));
            Cable->SetIOSymbolType(st_Cable);
            Cable->SetPosition({10000, 0, 0});
            Cable->Connections()->GetItem(1)->SetCableScreen(true);
            Middle->ConnectPoint(Cable->Connections()->GetItem(0));
            // Starts where the screen pin lies on the page: the cable's position 10000, 0 plus the
            // pin's 0, 3000.
            E = Wire({{10000, 3000, 0}, {10000, 8000, 0}});
            Group({Cable->Connections()->GetItem(1), E->FirstPoint()});
        }
    }
    // This body runs before any member is destroyed, so the points on the page still exist while
    // the joins let go of them.
    ~SymbolTagsTest() override
    {
        for (int I = 0; I < Joins.Count(); ++I)
            Joins.Items(I)->LinkPoints(false);
    }

    TGdrSymbol* NewSymbol(TGdrLibType* L)
    {
        auto* Sym = new TGdrSymbol(L, true, true);
        Page.InsertSymbol(Sym);
        // The walk along the wires needs the symbol's page; without one only the symbol itself
        // changes.
        Sym->SetPage(&Page);
        return Sym;
    }
    TGdrLine* Wire(std::initializer_list<T3DLongPoint> APoints)
    {
        TGdrLine* L = ElectricalWire(APoints);
        Page.InsertLine(L);
        return L;
    }
    // The first point creates the join, which is then read back through JointTo(); the others are
    // connected to it. An empty list gives null.
    TJoin* Group(std::initializer_list<TJoinPoint*> APoints)
    {
        TJoin* G = nullptr;
        for (TJoinPoint* P : APoints) {
            if (!G) {
                Joins.CreateAndConnectPoint(P);
                G = P->JointTo();
            } else
                G->ConnectPoint(P);
        }
        return G;
    }

    // Declared before Joins and therefore destroyed after it. The raw pointers below refer to
    // objects inserted here, and the fixture does not delete them.
    TDrawingObjects Page;
    TJoins Joins;
    TGdrSymbol* S = nullptr;
    TGdrSymbol* Cable = nullptr;
    TGdrLine *A = nullptr, *B = nullptr, *C = nullptr, *D = nullptr, *E = nullptr;
};

// TEST_F default-constructs its fixture, so the cable option needs a class of its own.
class SymbolTagsCableTest : public SymbolTagsTest {
protected:
    SymbolTagsCableTest() : SymbolTagsTest(true) {}
};

} // namespace

TEST_F(SymbolTagsTest, HidingFollowsTheWireUpToTheBranchAndOnlyOnce)
{
    TBorrowedList<TObjectList> Changed(new TObjectList);
    S->SetVisibleByTagData(false, QLatin1Char(' '), Changed.get());
    EXPECT_FALSE(S->Visible());
    EXPECT_FALSE(A->Visible());
    EXPECT_FALSE(B->Visible());
    EXPECT_TRUE(C->Visible()) << "the walk went past the branching";
    EXPECT_TRUE(D->Visible()) << "the walk went past the branching";
    // S, A and B. Only the symbol's place at the front is fixed; the wires are looked up, so their
    // order is free.
    ASSERT_EQ(Changed->Count(), 3);
    EXPECT_EQ(Changed->Items(0), S);
    EXPECT_GE(Changed->IndexOf(A), 0);
    EXPECT_GE(Changed->IndexOf(B), 0);

    // Already hidden: nothing is recorded again.
    TBorrowedList<TObjectList> Again(new TObjectList);
    S->SetVisibleByTagData(false, QLatin1Char(' '), Again.get());
    EXPECT_EQ(Again->Count(), 0);

    // Showing brings back the same objects.
    TBorrowedList<TObjectList> Shown(new TObjectList);
    S->SetVisibleByTagData(true, QLatin1Char(' '), Shown.get());
    EXPECT_EQ(Shown->Count(), 3);
    EXPECT_TRUE(A->Visible() && B->Visible() && S->Visible());
}

TEST_F(SymbolTagsTest, WithoutAPageOnlyTheSymbolChanges)
{
    // The joins are still in place, so it is the missing page alone that keeps the walk from
    // reaching A.
    S->SetPage(nullptr);
    TBorrowedList<TObjectList> Changed(new TObjectList);
    S->SetVisibleByTagData(false, QLatin1Char(' '), Changed.get());
    EXPECT_EQ(Changed->Count(), 1);
    EXPECT_TRUE(A->Visible());
}

TEST_F(SymbolTagsCableTest, CablesAndTheirScreensFollowUnlessTheCodeIsC)
{
    struct TRow {
        const char* Name;
        char Code;
        bool CableHidden;
    };
    for (const TRow& R : {TRow{"code C", 'C', false}, TRow{"blank code", ' ', true}}) {
        SCOPED_TRACE(R.Name);
        // Both rows use the same objects, so what the first one hid must be visible again before
        // the second. C and D are left out because the walk ends before them.
        for (TStatusObject* O : std::initializer_list<TStatusObject*>{S, Cable, A, B, E})
            O->SetVisible(true);
        // Passing no list is allowed; the changes are then simply not recorded. With code C the
        // walk hides A and ends at the cable, with a blank it goes on through the cable to B and
        // over the screen pin to E.
        S->SetVisibleByTagData(false, QLatin1Char(R.Code), nullptr);
        EXPECT_FALSE(A->Visible());
        EXPECT_EQ(Cable->Visible(), !R.CableHidden);
        EXPECT_EQ(B->Visible(), !R.CableHidden);
        EXPECT_EQ(E->Visible(), !R.CableHidden) << "the screen's wire";
        EXPECT_TRUE(C->Visible());
    }
}

TEST_F(SymbolTagsTest, ContainerReachesTheSymbolTextsTagsThroughTheRegisteredServices)
{
    // Must come before the queries on the page, which reach tags inside symbol texts through the
    // registered services.
    RegisterSymbols();
    auto* T = new TGdrText(QStringLiteral("/@3"), 0, 25, 0, to_LB, 0, T3DLongPoint{});
    T->SetDataTagNo();
    T->SetDataTagGroup(2, false);
    if (!S->SymbolTexts())
        S->SetSymbolTexts(new TSymbolTexts(4));
    S->SymbolTexts()->SetFunctionText(T);

    EXPECT_TRUE(Page.HasDataTagNos());
    EXPECT_TRUE(Page.SubDrawingSectionFound(2));
    EXPECT_FALSE(Page.SubDrawingSectionFound(5));
    TDataTagGroups Groups;
    Page.Symbols()->GetUsedDataTagGrp(Groups);
    EXPECT_EQ(Groups.count(2), 1u);

    TStringList Data;
    // The list alternates tag number and value: "3" is followed by "K7", which takes the place of
    // "/@3" in the text.
    Data.Add(QStringLiteral("3"));
    Data.Add(QStringLiteral("K7"));
    String Model;
    // The text belongs to group 2, so a run for group 0 finds nothing to fill and the text is
    // still unfilled for the next call.
    EXPECT_FALSE(Page.SetDataList(0, &Data, nullptr, false, false, Model)) << "another group";
    EXPECT_TRUE(Page.SetDataList(2, &Data, nullptr, false, false, Model));
    EXPECT_EQ(T->TheText(), "K7");
}

TEST_F(SymbolTagsTest, SetDataListCollapsesLineConnectSymbols)
{
    TGdrSymbol* LC = NewSymbol(
        MakeLibType("LC", st_LineConnect, {{{0, 0, 0}, "X1"}, {{3000, 0, 0}, "X2"}}, false));
    LC->SetIOSymbolType(st_LineConnect);
    ASSERT_EQ(Page.Symbols()->Count(), 2);
    TStringList Data;
    Data.Add(QStringLiteral("1"));
    Data.Add(QStringLiteral("x"));
    // The line-connect symbol leaves the list during this call, so LC is not used afterwards.
    Page.Symbols()->SetDataList(0, &Data, nullptr, Page.Lines());
    ASSERT_EQ(Page.Symbols()->Count(), 1);
    EXPECT_EQ(Page.Symbols()->Symbol(0), S);
}

TEST(SymbolStates, StatesComeFromTheLibraryType)
{
    // This test has no fixture, so it makes the call itself before building symbols.
    StrokeFont();
    TGdrSymbol Plain(MakeLibType("P", st_Normal, {{{0, 0, 0}, "1"}}), true, true);
    EXPECT_FALSE(Plain.HasStates());
    // Without stated lines in the library type even state 0 counts as invalid.
    for (Integer State : {0, 1, 2})
        EXPECT_FALSE(Plain.ValidState(State)) << "state " << State;

    TGdrLibType* L = MakeLibType("Q", st_Normal, {{{0, 0, 0}, "1"}});
    TGdrLine* Two = RectLine(-500, -500, 500, 500);
    // One line with state 2 is enough to give the type states: the list holds just 2, and 3 stays
    // invalid.
    Two->SetState(2);
    L->InsertLine(Two);
    TGdrSymbol Stated(L, true, true);
    EXPECT_TRUE(Stated.HasStates());
    EXPECT_TRUE(Stated.ValidState(2));
    EXPECT_FALSE(Stated.ValidState(3));
    std::vector<Integer> States;
    Stated.GetStates(States);
    EXPECT_EQ(States, std::vector<Integer>{2});
    Stated.ChangeState(nullptr, 2);
    EXPECT_EQ(Stated.State(), 2);
}
