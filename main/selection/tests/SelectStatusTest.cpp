/*
 * Checks what the selection paints and how its state changes when it is highlighted, cleared,
 * given an area or moved to another page. The painting tests compare pictures of the back buffer
 * taken before and after a call, so equal pictures mean that nothing was painted or that it was
 * taken off exactly. HighLightOn and AreaBoxOn record what is on the picture at the moment, and
 * the highlight is painted only while SelectPage is also the page shown. The remaining tests read
 * members and box values only.
 */
#include "SelectionTestPages.h"

#include "foundation/PenColors.h"
#include "symbols/SymbolList.h"

#include <limits>

using namespace seltest;
using modeltest::InkCount;

namespace {

class SelectStatusTest : public SelectionTest {};

TEST_F(SelectStatusTest, HighlightIsAnExclusiveOrToggleThatPaintsOnce)
{
    TGdrSymbol* S = undotest::AddTwoPin(*P1, {100000, 100000, 0});
    // Nothing in this test draws the page itself into the view, so the ink counted below comes
    // from the highlight alone.
    const QImage Blank = Snapshot(View);
    Sel->CurSymbol = S;
    Sel->HiLiSymbol = true;
    Sel->HighLight(DC());
    const QImage Once = Snapshot(View);
    ASSERT_GT(InkCount(Once), 0);
    EXPECT_TRUE(Sel->HighLightOn);

    // Painting toggles pixels, so painting twice would erase the highlight; HighLightOn has to
    // stop the second call.
    Sel->HighLight(DC());
    EXPECT_EQ(Snapshot(View), Once) << "a second highlight paints nothing";

    Sel->UnHighLight(DC());
    EXPECT_EQ(Snapshot(View), Blank);
    EXPECT_FALSE(Sel->HighLightOn);
    Sel->UnHighLight(DC());
    EXPECT_EQ(Snapshot(View), Blank) << "nothing to take off";
}

TEST_F(SelectStatusTest, NothingIsDrawnWhileAnotherPageIsShown)
{
    Sel->CurSymbol = undotest::AddTwoPin(*P1, {100000, 100000, 0});
    Sel->HiLiSymbol = true;
    Sel->HighLight(DC());
    const QImage On = Snapshot(View);

    // Showing page 2 keeps the selection on page 1.
    Sel->SetPage(true, P2);
    EXPECT_EQ(Sel->SelectPage, P1);
    EXPECT_EQ(Sel->CurrentPage, P2);
    Sel->UnHighLight(DC());
    // The highlight could not be taken off while its page is not shown, so the flag has to stay
    // true to match the picture.
    EXPECT_TRUE(Sel->HighLightOn);
    EXPECT_EQ(Snapshot(View), On);

    // Forced off by hand, so that HighLight is not stopped by the flag; what holds it back now is
    // that page 2 is shown.
    Sel->HighLightOn = false;
    Sel->HighLight(DC());
    EXPECT_FALSE(Sel->HighLightOn);
    Sel->Draw(DC());
    EXPECT_EQ(Snapshot(View), On);
}

TEST_F(SelectStatusTest, TheReferencePointAloneDoesNotCountAsHighlighted)
{
    Sel->CurArea->SetOrigo({200000, 150000, 0});
    // The reference point has its own question, ReferenceHighLighted, and is left out of
    // HighLightOn and AnyThingHighLighted.
    Sel->ReferenceSelected = Sel->HiLiRef = true;
    EXPECT_TRUE(Sel->ReferenceHighLighted());
    Sel->HighLight(DC());
    EXPECT_FALSE(Sel->HighLightOn);
    EXPECT_FALSE(Sel->AnyThingHighLighted());
}

TEST_F(SelectStatusTest, PresentButEmptyListsCountAsAHighlightedAreaUntilCleared)
{
    // Draw looks at whether a list is there, not at its count, so an empty one is enough to set
    // HiLiArea.
    Sel->CurArea->SetSymbols(new TSymbols);
    Sel->Draw(DC());
    EXPECT_TRUE(Sel->HiLiArea);
    EXPECT_TRUE(Sel->AnyThingHighLighted());
    EXPECT_FALSE(Sel->AreaSelected()) << "no valid box";
    // Clear has to drop the empty list as well, or the next Draw would set HiLiArea again.
    Sel->Clear(false);
    Sel->Draw(DC());
    EXPECT_FALSE(Sel->HiLiArea);
}

TEST_F(SelectStatusTest, TheAreaBoxTogglesAndIsErasedOnlyWhenKnownOn)
{
    Drag({50000, 50000, 0}, {150000, 120000, 0});
    const QImage Blank = Snapshot(View);
    // The box is not on yet, so a request to take it off must do nothing; a plain toggle would
    // paint it here.
    Sel->DrawAreaBox(DC(), false);
    EXPECT_EQ(Snapshot(View), Blank);
    Sel->DrawAreaBox(DC(), true);
    EXPECT_TRUE(Sel->AreaBoxOn);
    EXPECT_GT(InkCount(Snapshot(View)), 0);
    Sel->DrawAreaBox(DC(), false);
    EXPECT_FALSE(Sel->AreaBoxOn);
    EXPECT_EQ(Snapshot(View), Blank);
}

TEST(SelectStatusBox, UnboundedBoxesBecomeEmpty)
{
    constexpr Integer Max = std::numeric_limits<Integer>::max();
    constexpr Integer Min = std::numeric_limits<Integer>::min();
    struct TCase {
        const char* Name;
        TLongBox Box;
        bool Cleared;
    };
    // One side at the limit clears all six values: {0, Max, 0, 10, 0, 10} becomes TLongBox{}. One
    // step inside the limit, Min + 1 or Max - 1, leaves the box as it was.
    const TCase Cases[] = {
        {"Xhi at the limit", {0, Max, 0, 10, 0, 10}, true},
        {"Ylo at the limit", {0, 10, Min, 10, 0, 10}, true},
        {"Zhi at the limit", {0, 10, 0, 10, 0, Max}, true},
        {"one below the limit", {Min + 1, Max - 1, 0, 10, 0, 10}, false},
        {"ordinary", {-5, 5, -5, 5, 0, 0}, false},
    };
    for (const TCase& C : Cases) {
        TLongBox B = C.Box;
        TSelectStatus::ClearUnboundedBox(B);
        const TLongBox Expected = C.Cleared ? TLongBox{} : C.Box;
        EXPECT_TRUE(B.Xlo == Expected.Xlo && B.Xhi == Expected.Xhi && B.Ylo == Expected.Ylo &&
                    B.Yhi == Expected.Yhi && B.Zlo == Expected.Zlo && B.Zhi == Expected.Zhi)
            << C.Name;
    }
}

TEST_F(SelectStatusTest, ClearAfterASymbolMoveFreesOnlyTheRubberBandCopy)
{
    TGdrSymbol* S = undotest::AddTwoPin(*P1, {100000, 100000, 0});
    TGdrSymbol* Cable = undotest::AddTwoPin(*P1, {150000, 100000, 0}, st_Cable);
    Sel->CurSymbol = S;
    // The copy belongs to the selection and goes with Clear. CurSymbol and the entries of the two
    // lists are the page's own symbols, so for these only the pointers and lists may go.
    Sel->RubbSymbol = S->Copy();
    Sel->ConnSymbols = new TSymbols;
    Sel->ConnSymbols->Add(S);
    Sel->RelSymbols = new TSymbols;
    Sel->RelSymbols->Add(Cable);
    Sel->SetPage(true, P2);
    Sel->Clear(false);
    EXPECT_EQ(Sel->RubbSymbol, nullptr);
    EXPECT_EQ(Sel->ConnSymbols, nullptr);
    EXPECT_EQ(Sel->RelSymbols, nullptr);
    EXPECT_EQ(Sel->CurSymbol, nullptr);
    EXPECT_EQ(Sel->SelectPage, P2) << "the select page follows the shown page";
    // The page's symbols live on (the sanitizer reports a freed one).
    EXPECT_EQ(P1->Symbols()->Count(), 2);
    // Reading both positions touches the memory of both symbols: 100000 + 150000 = 250000.
    EXPECT_EQ(S->Position().X + Cable->Position().X, 250000);
}

TEST_F(SelectStatusTest, SettingThePageMovesTheSelectPageOnlyWhileNothingIsHighlighted)
{
    Sel->SetPage(true, P2);
    EXPECT_EQ(Sel->SelectPage, P2);
    Sel->SetPage(true, P1);
    Sel->CurText = AddText(*P1, "A", {10000, 10000, 0});
    // The flag alone holds SelectPage on page 1; nothing has been painted in this test.
    Sel->HiLiText = true;
    Sel->SetPage(true, P2);
    EXPECT_EQ(Sel->SelectPage, P1);
    EXPECT_EQ(Sel->CurrentPage, P2);
    Sel->SetPage(false, P1);
    EXPECT_EQ(Sel->SelectPage, P1);
}

TEST_F(SelectStatusTest, SettingTheAreaRecordsTheDrawingCornerBeforeSortingTheBox)
{
    struct TCase {
        T3DLongPoint From, To;
        TAreaPointMode Mode;
    };
    // The mode names the corner where the drag began: from (10, 0) to (0, 10) starts at high X and
    // low Y, which is ap_RightLo. All four drags give the same sorted box, so the corner cannot be
    // worked out from the box later.
    const TCase Cases[] = {
        {{0, 0, 0}, {10, 10, 0}, ap_LeftLo},
        {{0, 10, 0}, {10, 0, 0}, ap_LeftHi},
        {{10, 0, 0}, {0, 10, 0}, ap_RightLo},
        {{10, 10, 0}, {0, 0, 0}, ap_RightHi},
    };
    for (const TCase& C : Cases) {
        Sel->AnkerPoint = {1, 2, 3};
        Drag(C.From, C.To, 3);
        const TLongBox& B = Sel->CurArea->Area();
        EXPECT_EQ(Sel->CurArea->AreaPointMode(), C.Mode);
        EXPECT_TRUE(B.Xlo == 0 && B.Xhi == 10 && B.Ylo == 0 && B.Yhi == 10);
        EXPECT_TRUE(Sel->CurArea->AreaValid());
        EXPECT_EQ(Sel->CurArea->Lay(), 3);
        // X is 0 in all four cases, also when the drag starts at X 10, so it does not simply
        // repeat the first corner.
        EXPECT_EQ(Sel->AnkerPoint.X, 0);
    }
}

} // namespace

namespace {

TEST_F(SelectStatusTest, TheAreasLinesAreHighlightedInTheHighlightColour)
{
    undotest::AddWire(*P1, {{100000, 100000, 0}, {200000, 100000, 0}});
    Drag({200000, 150000, 0}, {50000, 50000, 0});
    Sel->AreaFindLines(P1, true);
    Sel->AreaBox = false;
    Sel->HighLight(DC());
    const QImage Img = Snapshot(View);
    // The pen is combined with the white buffer by exclusive or, so the pixel shows the complement
    // of the pen colour: 0x0000FF on white would give 0xFFFF00.
    const QRgb Expected = 0xFFFFFF ^ QRgb(PenColor(co_HighLight) & 0xFFFFFF);
    // TColor is BGR, the picture RGB: compare the three channels either way round.
    const QRgb Swapped = qRgb(qBlue(Expected), qGreen(Expected), qRed(Expected));
    int Hits = 0;
    for (int X = 0; X < Img.width(); ++X) {
        // One pixel is 1000 units and rows count from the top, so the wire at Y 100000 lies 100
        // rows above the bottom.
        const QRgb P = Img.pixel(X, Img.height() - 100) & 0xFFFFFF;
        Hits += P == (Expected & 0xFFFFFF) || P == (Swapped & 0xFFFFFF) ? 1 : 0;
    }
    // The wire is about 100 pixels long; half of that is enough, so pixels of another colour along
    // it do no harm.
    EXPECT_GT(Hits, 50);
}

} // namespace
