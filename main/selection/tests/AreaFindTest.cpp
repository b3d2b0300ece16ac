/*
 * These tests drag an area over a page, run one of the area searches of Sel and read the outcome
 * from Sel->CurArea. The two corners of a drag carry both the rectangle and the direction, so
 * their order decides between selecting what lies inside and selecting what is merely touched.
 * Later tests go on from a search to the steps that use its result: marking joined pins, listing
 * cut segments, dropping symbols that cannot move and removing the area with undo. Those steps
 * work on what the search left in CurArea, so the order drag, find, then act has to be kept.
 */
#include "SelectionTestPages.h"

#include "model/Joins.h"
#include "model/SymbolTexts.h"
#include "symbols/SymbolList.h"

#include <limits>

using namespace seltest;

namespace {

class AreaFindTest : public SelectionTest {};

// A null list counts as zero, so a test can expect nothing found without caring whether the search
// left an empty list or none at all.
int Count(const TObjectList* L)
{
    return L ? L->Count() : 0;
}

TEST_F(AreaFindTest, RightToLeftSelectsByTouchingLeftToRightByTheInsertionPoint)
{
    // The symbol's box reaches 2 mm to each side of (100, 100); the area ends at 99 mm.
    undotest::AddTwoPin(*P1, {100000, 100000, 0});
    struct TCase {
        const char* Name;
        T3DLongPoint From, To;
        int Found;
    };
    // The box spans 98000 to 102000 in X, so an area ending at 99000 overlaps it by 1000 but
    // misses the insertion point at 100000. The second row swaps the corners of the first and
    // nothing else; the third ends at 101000 and so takes in the point.
    const TCase Cases[] = {
        {"left to right, box only touched", {50000, 50000, 0}, {99000, 150000, 0}, 0},
        {"right to left, box touched", {99000, 150000, 0}, {50000, 50000, 0}, 1},
        {"left to right, insertion point inside", {50000, 50000, 0}, {101000, 150000, 0}, 1},
    };
    for (const TCase& C : Cases) {
        Drag(C.From, C.To);
        Sel->AreaFindSymbols(P1, true, ct_Auto);
        EXPECT_EQ(Count(Sel->CurArea->Symbols()), C.Found) << C.Name;
        EXPECT_TRUE(Sel->AreaBox) << C.Name;
    }
}

TEST_F(AreaFindTest, ALineWithOnePointInsideIsSelectedByThatPointOrWholeWhenCrossing)
{
    // Only the first of the three points, (10000, 10000), lies in the square up to 20000; the
    // other two are at X 60000.
    TGdrLine* L = undotest::AddWire(*P1, {{10000, 10000, 0}, {60000, 10000, 0}, {60000, 80000, 0}});
    Drag({0, 0, 0}, {20000, 20000, 0});
    Sel->AreaFindLines(P1, true);
    ASSERT_EQ(Count(Sel->CurArea->Lines()), 1);
    EXPECT_TRUE(L->Point(0)->Selected());
    EXPECT_FALSE(L->Point(1)->Selected());
    // A segment needs more than one selected end here: the first point is selected, but the
    // segment leaving it runs out of the area and stays unselected.
    for (int I = 0; I < L->Count(); ++I)
        EXPECT_FALSE(L->Point(I)->SegSel()) << I;

    // The same square dragged from the opposite corner, so the direction alone accounts for the
    // different result.
    Drag({20000, 20000, 0}, {0, 0, 0});
    Sel->AreaFindLines(P1, true);
    ASSERT_EQ(Count(Sel->CurArea->Lines()), 1);
    EXPECT_TRUE(L->AllPointsSelected());
    for (int I = 0; I < L->Count(); ++I)
        EXPECT_TRUE(L->Point(I)->SegSel()) << I;
    // The page's line still knows its page.
    EXPECT_EQ(L->LineOnPageNo(), P1);
}

TEST_F(AreaFindTest, MixedSymbolsNarrowToTheKindFoundMost)
{
    struct TCase {
        const char* Name;
        int Symbols, Signals;
        TSymbolType Kept;
        int KeptCount;
    };
    const TCase Cases[] = {
        {"a tie keeps the ordinary symbols", 3, 3, st_Normal, 3},
        {"more signals keep the signals", 2, 3, st_Signal, 3},
        {"signals alone stay", 0, 3, st_Signal, 3},
    };
    for (const TCase& C : Cases) {
        // Each case gets a page of its own; otherwise the symbols of earlier cases would be
        // counted too and shift the balance between the kinds.
        TDocPage* P = doctest::NewPage("x");
        Drawing->AddPage(P);
        for (int I = 0; I < C.Symbols; ++I)
            undotest::AddTwoPin(*P, {10000 + I * 10000, 10000, 0});
        for (int I = 0; I < C.Signals; ++I)
            undotest::AddTwoPin(*P, {10000 + I * 10000, 50000, 0}, st_Signal);
        Sel->SetPage(true, P);
        Drag({0, 0, 0}, {200000, 200000, 0});
        Sel->AreaFindSymbols(P, false, ct_Auto);
        TSymbols* Found = Sel->CurArea->Symbols();
        // KeptCount is 3 in each row, so a null list, which counts as 0, ends the test here before
        // the loop below uses Found.
        ASSERT_EQ(Count(Found), C.KeptCount) << C.Name;
        for (int I = 0; I < Found->Count(); ++I)
            EXPECT_EQ(Found->Symbol(I)->SymbolType1(), C.Kept) << C.Name;
        Sel->Clear(false);
    }
}

TEST_F(AreaFindTest, ReferenceFramesGiveWayToAsManyOrdinaryLines)
{
    // Two frames and two wires, all inside the area, make a tie of 2 against 2. The frames span X
    // 10000 to 40000 and 60000 to 90000, and each wire runs above its frame at Y 60000.
    for (int I = 0; I < 2; ++I) {
        TGdrLine* F = symtest::RectLine(10000 + I * 50000, 10000, 40000 + I * 50000, 40000);
        ToggleRefFrame(F);
        P1->InsertLine(F);
        undotest::AddWire(*P1, {{10000 + I * 50000, 60000, 0}, {40000 + I * 50000, 60000, 0}});
    }
    Drag({0, 0, 0}, {200000, 200000, 0});
    Sel->AreaFindLines(P1, false);
    TLines* Found = Sel->CurArea->Lines();
    ASSERT_EQ(Count(Found), 2);
    for (int I = 0; I < 2; ++I)
        EXPECT_NE(Found->Line(I)->LineObjectType(), ot_RefFrame);
}

TEST_F(AreaFindTest, SelectAllTakesTheLayerOrCrossesTheOldArea)
{
    undotest::AddTwoPin(*P1, {100000, 100000, 0});
    TGdrSymbol* OnTwo = undotest::AddTwoPin(*P1, {200000, 100000, 0});
    OnTwo->SetLay(2);
    // Selecting by layer needs no drag: only the symbol put on layer 2 is taken, and neither
    // AreaBox nor a valid area is left behind.
    Sel->SelectAll(P1, 2, 0, false, sa_Lay, so_Symbols, ct_Auto, tt_None, false, false);
    ASSERT_EQ(Count(Sel->CurArea->Symbols()), 1);
    EXPECT_EQ(Sel->CurArea->Symbols()->Symbol(0), OnTwo);
    EXPECT_FALSE(Sel->AreaBox);
    EXPECT_FALSE(Sel->CurArea->AreaValid());

    // An old area that only touches the first symbol's box.
    Drag({0, 0, 0}, {99000, 150000, 0});
    // The drag above ran left to right, which by itself would pass over the first symbol, since
    // its insertion point at 100000 is beyond 99000. The search crosses all the same, as the point
    // mode ap_RightHi shows. The symbol at 200000 is out of reach either way.
    Sel->SelectAll(P1, 0, 0, true, sa_Page, so_Symbols, ct_Auto, tt_None, false, false);
    EXPECT_EQ(Sel->CurArea->AreaPointMode(), ap_RightHi);
    EXPECT_EQ(Count(Sel->CurArea->Symbols()), 1);
    EXPECT_TRUE(Sel->AreaBox);
}

TEST_F(AreaFindTest, AnObjectGroupIsSelectedWithABoxToSpareAndTheIdReset)
{
    TGdrSymbol* S = undotest::AddTwoPin(*P1, {100000, 100000, 0});
    S->SetObjGrpID(7);
    TGdrText* T = AddText(*P1, "grouped", {130000, 90000, 0});
    T->SetObjGrpID(7);
    // This symbol lies between the two members of the group but has no group number, so it must
    // not be counted.
    undotest::AddTwoPin(*P1, {110000, 100000, 0});
    Sel->ObjGrpID = 7;
    Drag({0, 0, 0}, {1000, 1000, 0}); // the area does not matter
    Sel->AreaFind(P1, false);
    // The search uses the number up, which is why the second part has to set ObjGrpID again.
    EXPECT_EQ(Sel->ObjGrpID, 0);
    ASSERT_EQ(Count(Sel->CurArea->Symbols()), 1);
    EXPECT_EQ(Count(Sel->CurArea->Texts()), 1);
    const TLongBox& B = Sel->CurArea->Area();
    // The margin of 2500 is measured from the members' positions, not from their drawn boxes: the
    // symbol gives the low X, 100000 - 2500 = 97500, and the text gives the low Y, 90000 - 2500 =
    // 87500.
    EXPECT_EQ(B.Xlo, 100000 - 2500);
    EXPECT_GE(B.Xhi, 130000 + 2500) << "the text's position widened";
    EXPECT_EQ(B.Ylo, 90000 - 2500);

    // A group at the coordinate limit gives a clamped box.
    constexpr Integer Max = std::numeric_limits<Integer>::max();
    // Only 100 units remain up to the largest Integer, so adding the margin of 2500 would
    // overflow. The high sides must stop at Max, while the low side keeps its full margin.
    TGdrText* Far = AddText(*P1, "far", {Max - 100, Max - 100, 0});
    Far->SetObjGrpID(9);
    Sel->Clear(false);
    Sel->ObjGrpID = 9;
    Sel->AreaFind(P1, false);
    EXPECT_EQ(Sel->CurArea->Area().Xhi, Max);
    EXPECT_EQ(Sel->CurArea->Area().Yhi, Max);
    EXPECT_LE(Sel->CurArea->Area().Xlo, Max - 100 - 2500);
}

TEST_F(AreaFindTest, APinJoinedOutsideTheAreaIsSelectedAndMarksTheSelectionConnected)
{
    TGdrSymbol* S = undotest::AddTwoPin(*P1, {100000, 100000, 0});
    TGdrLine* W = undotest::AddWire(*P1, {{102000, 100000, 0}, {200000, 100000, 0}});
    // Pin 1 sits at 102000, where the wire begins. The first area ends at 101000, so it holds the
    // insertion point of the symbol but not this pin.
    undotest::JoinAll(*P1, {S->Connections()->GetItem(1), W->Point(0)});
    Drag({90000, 90000, 0}, {101000, 110000, 0});
    Sel->AreaFindSymbols(P1, true, ct_Auto);
    ASSERT_EQ(Count(Sel->CurArea->Symbols()), 1);
    // This works on the symbols the search has just found, so it has to follow AreaFindSymbols.
    Sel->SetSymbsConnsSelected();
    EXPECT_TRUE(Sel->ExtConnected);
    EXPECT_EQ(Sel->ExtConnectedConns, 1);
    EXPECT_FALSE(S->Connections()->GetItem(0)->Selected()) << "not joined";
    EXPECT_TRUE(S->Connections()->GetItem(1)->Selected()) << "joined outside the area";

    // The same pin inside the box is not.
    Sel->Clear(false);
    Drag({90000, 90000, 0}, {110000, 110000, 0});
    Sel->AreaFindSymbols(P1, true, ct_Auto);
    Sel->SetSymbsConnsSelected();
    EXPECT_FALSE(Sel->ExtConnected);
    EXPECT_FALSE(S->Connections()->GetItem(1)->Selected());
}

TEST_F(AreaFindTest, RemovingTheAreaTakesASymbolWithItsOwnNameTextAsOneUndoStep)
{
    TGdrSymbol* S = undotest::AddTwoPin(*P1, {100000, 100000, 0});
    S->SymbolTexts()->SetName("K1");
    AddText(*P1, "note", {105000, 105000, 0});
    const std::string Before = undotest::DrawingFingerprint(*Drawing);
    Drag({50000, 50000, 0}, {150000, 150000, 0});
    Sel->AreaFind(P1, false);
    Sel->AreaRemove(DC(), P1, false, &History);
    EXPECT_EQ(Count(P1->Symbols()), 0);
    EXPECT_EQ(Count(P1->Texts()), 0);
    EXPECT_EQ(History.Count(), 1);
    EXPECT_EQ(Count(Sel->CurArea->Symbols()), 0);
    const std::string After = undotest::DrawingFingerprint(*Drawing);
    undotest::ExpectUndoRedoCycles(History, P1, Drawing.get(), Before, After);
    // The cycles finish with a redo, so the symbol must be gone again at this point.
    ASSERT_EQ(Count(P1->Symbols()), 0);
}

TEST_F(AreaFindTest, AnEmptyAreaRemovesNothingAndStillRecordsAStep)
{
    undotest::AddTwoPin(*P1, {100000, 100000, 0});
    const std::string Before = undotest::DrawingFingerprint(*Drawing);
    Drag({0, 0, 0}, {1000, 1000, 0});
    Sel->AreaFind(P1, false);
    Sel->AreaRemove(DC(), P1, false, &History);
    // The step is recorded although nothing was found, so a caller cannot tell from the history
    // count whether the drawing changed.
    EXPECT_EQ(History.Count(), 1);
    EXPECT_EQ(undotest::DrawingFingerprint(*Drawing), Before);
}

} // namespace

namespace {

TEST_F(AreaFindTest, ALineCutByTheBorderListsEachCutSegmentOnce)
{
    TGdrLine* L = undotest::AddWire(
        *P1, {{0, 50000, 0}, {50000, 50000, 0}, {100000, 50000, 0}, {150000, 50000, 0}});
    Drag({40000, 0, 0}, {110000, 100000, 0});
    Sel->AreaFindLines(P1, true);
    Sel->SetMoveableLinesPoints();
    EXPECT_TRUE(Sel->ExtConnected) << "points outside the area";
    EXPECT_TRUE(L->Point(1)->MoveLegal());
    EXPECT_FALSE(L->Point(0)->MoveLegal());
    TObjectList* Cuts = Sel->CurArea->SplitableLines();
    ASSERT_NE(Cuts, nullptr);
    // The list is flat: the line, the number of cuts, then the two end points of each cut segment.
    // The borders at 40000 and 110000 cut the first and the last segment, which gives 1 + 1 + 2 *
    // 2 = 6 entries.
    ASSERT_EQ(Cuts->Count(), 6);
    EXPECT_EQ(Cuts->GetItemAsPointer(0), L);
    // The number of cuts is stored in the pointer slot itself and must be cast back to an integer,
    // never dereferenced.
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(Cuts->GetItemAsPointer(1)), 2);
    EXPECT_EQ(Cuts->GetItemAsPointer(2), L->Point(0));
    EXPECT_EQ(Cuts->GetItemAsPointer(3), L->Point(1));
    EXPECT_EQ(Cuts->GetItemAsPointer(4), L->Point(2));
    EXPECT_EQ(Cuts->GetItemAsPointer(5), L->Point(3));
}

TEST_F(AreaFindTest, ASymbolJoinedToASymbolOutsideTheAreaStaysBehind)
{
    TGdrSymbol* In = undotest::AddTwoPin(*P1, {50000, 50000, 0});
    TGdrSymbol* Out = undotest::AddTwoPin(*P1, {54000, 50000, 0});
    TGdrSymbol* Alone = undotest::AddTwoPin(*P1, {50000, 80000, 0});
    undotest::JoinAll(*P1, {In->Connections()->GetItem(1), Out->Connections()->GetItem(0)});
    // The area ends at 53000: it holds the insertion point of In at 50000 but not that of Out at
    // 54000. Their shared pin at 52000 is inside, yet In is still dropped, because the symbol it
    // is joined to would stay behind.
    Drag({40000, 40000, 0}, {53000, 90000, 0});
    Sel->AreaFindSymbols(P1, true, ct_Auto);
    ASSERT_EQ(Count(Sel->CurArea->Symbols()), 2);
    Sel->UnSelectUnMovableSymbols(DC());
    ASSERT_EQ(Count(Sel->CurArea->Symbols()), 1);
    EXPECT_EQ(Sel->CurArea->Symbols()->Symbol(0), Alone);
}

TEST_F(AreaFindTest, TextsAreFoundByTheirOriginOrByTheirBoxWhenCrossing)
{
    TGdrText* T = AddText(*P1, "Motor", {100000, 100000, 0});
    TGdrSymbol* S = undotest::AddTwoPin(*P1, {200000, 100000, 0});
    S->SymbolTexts()->SetName("K1");
    // The area reaches into the text but not to its origin.
    Drag({101000, 99000, 0}, {150000, 110000, 0});
    Sel->AreaFindTexts(P1, true);
    EXPECT_EQ(Count(Sel->CurArea->Texts()), 0);
    // The same rectangle from the other corner: the text's origin at 100000 is still outside, but
    // now its box is enough.
    Drag({150000, 110000, 0}, {101000, 99000, 0});
    Sel->AreaFindTexts(P1, false);
    ASSERT_EQ(Count(Sel->CurArea->Texts()), 1);
    EXPECT_EQ(Sel->CurArea->Texts()->Items(0), T);
    EXPECT_EQ(T->Owner(), P1) << "the page's text keeps its page";

    // A symbol's own text goes with its symbol, not by itself.
    Drag({0, 0, 0}, {300000, 200000, 0});
    Sel->AreaFind(P1, false);
    ASSERT_EQ(Count(Sel->CurArea->Symbols()), 1);
    const TTexts* Found = Sel->CurArea->Texts();
    // The search may leave no text list at all, hence the test of Found in the loop condition.
    for (int I = 0; Found && I < Found->Count(); ++I)
        EXPECT_NE(Found->Items(I), S->SymbolTexts()->NameText());
}

} // namespace
