/*
 * Checks how the hot spots of a selected measurement symbol are placed, caught, drawn and given a
 * cursor. Measure puts such a symbol on P1, and InsertMeasure turns its three text positions and
 * its own position into hot spots numbered from 1. CheckHotSpot picks the one near a point and
 * changes the cursor of Form, while Draw and SetHighLightSpot paint what Snapshot then reads from
 * View. The last test lets Sel build and drop the figure itself.
 */
#include "SelectionTestPages.h"

#include "model/SymbolTexts.h"
#include "selection/SelectFigur.h"
#include "symbols/LibType.h"

#include <QWidget>

using namespace seltest;
using modeltest::InkCount;

namespace {

TEST(HotSpotCursors, TheDirectionIsRoundedTo45DegreesOnAHalfTurn)
{
    struct TCase {
        Integer Dir;
        Qt::CursorShape Width, Height;
    };
    // Directions are in tenths of a degree. 1575 lies halfway between 1350 and 1800 and goes up to
    // 1800, which gives the cursors of 0; 1574 goes down to 1350 and gets a diagonal pair.
    const TCase Cases[] = {
        {0, Qt::SizeHorCursor, Qt::SizeVerCursor},
        {900, Qt::SizeVerCursor, Qt::SizeHorCursor},
        {1575, Qt::SizeHorCursor, Qt::SizeVerCursor},
        {1574, Qt::SizeFDiagCursor, Qt::SizeBDiagCursor},
        {450, Qt::SizeBDiagCursor, Qt::SizeFDiagCursor},
    };
    for (const TCase& C : Cases) {
        EXPECT_EQ(HotSpotCursor(0, C.Dir), C.Width) << C.Dir;
        EXPECT_EQ(HotSpotCursor(2, C.Dir), C.Height) << C.Dir;
    }
}

// A measurement whose article, type and function texts sit at (-20, 0), (0, 10) and AFunction
// in its library type's coordinates, placed at (100, 100) mm.
class SelectFigurTest : public SelectionTest {
protected:
    // Positions are in thousandths of a millimetre, ADirection in tenths of a degree. The article
    // and type texts are fixed, so a test varies just the function text, which becomes hot spot 3.
    TGdrSymbol* Measure(const T3DLongPoint& AFunction, Integer ADirection = 0)
    {
        TGdrLibType* L = symtest::MakeLibType("M", st_Measure, {}, false);
        L->SymbolTexts()->ArticleText()->SetPosition({-20000, 0, 0});
        L->SymbolTexts()->TypeText()->SetPosition({0, 10000, 0});
        L->SymbolTexts()->FunctionText()->SetPosition(AFunction);
        auto* S = new TGdrSymbol(L, false, false);
        S->SetIOSymbolType(st_Measure);
        S->SetPosition({100000, 100000, 0});
        S->Set_Direction(ADirection);
        P1->InsertSymbol(S);
        return S;
    }
    // Belongs to the fixture so that it outlives the figures, which put its cursor back when they
    // are destroyed.
    QWidget Form;
};

TEST_F(SelectFigurTest, AMeasurementGetsFourHotSpotsWithCursorsAlongItsDirection)
{
    TSelectFigur F(DC(), &Form);
    F.InsertMeasure(Measure({30000, 10000, 0}));
    ASSERT_EQ(F.Index(), 4);
    EXPECT_EQ(F.ObjectType(), sf_Measure);
    // Hot spot 1 is the article text at 100000 - 20000, hot spot 2 the type text at 100000 +
    // 10000, and hot spot 4 the symbol's own position.
    EXPECT_EQ(F.HotSpot(1).Pos.X, 80000);
    EXPECT_EQ(F.HotSpot(2).Pos.Y, 110000);
    EXPECT_EQ(F.HotSpot(4).Pos.X, 100000);
    EXPECT_EQ(F.HotSpot(1).Action, hf_WidthLeft);
    EXPECT_EQ(F.HotSpot(3).Action, hf_Height);
    EXPECT_EQ(F.HotSpot(4).Action, hf_WidthRight);
    EXPECT_EQ(F.HotSpot(1).Cursor, Qt::SizeHorCursor);
    EXPECT_EQ(F.HotSpot(2).Cursor, Qt::SizeVerCursor);

    // Turned by 90 degrees the hot spots turn with it and the cursors swap.
    TSelectFigur G(DC(), &Form);
    // The quarter turn takes the article offset (-20000, 0) to (0, -20000), so it now shows in Y:
    // 100000 - 20000 = 80000.
    G.InsertMeasure(Measure({30000, 10000, 0}, 900));
    EXPECT_EQ(G.HotSpot(1).Pos.Y, 80000);
    EXPECT_EQ(G.HotSpot(1).Cursor, Qt::SizeVerCursor);
    EXPECT_EQ(G.HotSpot(2).Cursor, Qt::SizeHorCursor);
}

TEST_F(SelectFigurTest, TheCatchDistanceIsFourPixelsAndTheLowerHotSpotWins)
{
    Form.setCursor(Qt::CrossCursor);
    // The function text 2 px from the type text: both within reach of one point.
    TSelectFigur F(DC(), &Form);
    F.InsertMeasure(Measure({2000, 10000, 0}));
    // One pixel in drawing units. At zero the 4 px and 5 px points below would coincide.
    const Integer Px = DC()->PosXSize(1);
    ASSERT_GT(Px, 0);
    struct TCase {
        const char* Name;
        T3DLongPoint At;
        int Hit;
    };
    const TCase Cases[] = {
        {"4 px right of hot spot 4", {100000 + 4 * Px, 100000, 0}, 4},
        {"5 px right of hot spot 4", {100000 + 5 * Px, 100000, 0}, 0},
        {"between 2 and 3", {101000, 110000 + 4 * Px, 0}, 2},
    };
    // One figure runs through the cases in order, so the miss in the second case also has to take
    // back the cursor set by the hit in the first. A hit of 0 means no hot spot.
    for (const TCase& C : Cases) {
        F.CheckHotSpot(C.At);
        EXPECT_EQ(F.ActHotSpot(), C.Hit) << C.Name;
        EXPECT_EQ(Form.cursor().shape(), C.Hit ? F.HotSpot(C.Hit).Cursor : Qt::CrossCursor)
            << C.Name;
    }
}

TEST_F(SelectFigurTest, FreeingOverAHotSpotPutsTheFormsCursorBack)
{
    Form.setCursor(Qt::CrossCursor);
    {
        TSelectFigur F(DC(), &Form);
        F.InsertMeasure(Measure({30000, 10000, 0}));
        F.CheckHotSpot({100000, 100000, 0});
        // Without a changed cursor here, the check after the block would pass even if the
        // destructor restored nothing.
        ASSERT_EQ(Form.cursor().shape(), Qt::SizeHorCursor);
    }
    EXPECT_EQ(Form.cursor().shape(), Qt::CrossCursor);
}

TEST_F(SelectFigurTest, TheSelectedHotSpotIsFilledAndDrawingTwiceErases)
{
    TSelectFigur F(DC(), &Form);
    F.InsertMeasure(Measure({30000, 10000, 0}));
    EXPECT_EQ(F.GetAction(), hf_None);
    EXPECT_EQ(F.GetSelSpotPos().X, 0);
    const QImage Blank = Snapshot(View);
    F.Draw();
    const int Outlines = InkCount(Snapshot(View));
    EXPECT_GT(Outlines, 0);
    F.CheckHotSpot({80000, 100000, 0});
    // Repaints by itself: the ink grows with no Draw call in between.
    F.SetHighLightSpot(true);
    EXPECT_TRUE(F.GetHighLightSpot());
    EXPECT_EQ(F.GetAction(), hf_WidthLeft);
    EXPECT_EQ(F.GetSelSpotPos().X, 80000);
    EXPECT_GT(InkCount(Snapshot(View)), Outlines) << "the selected square is filled";
    // Erasing works by painting the same picture again, so this call has to come while the
    // highlight is still as it was last painted.
    F.Draw();
    EXPECT_EQ(Snapshot(View), Blank);
}

TEST_F(SelectFigurTest, AMeasurementTextGetsItsFigureWithTheHighlight)
{
    TGdrSymbol* M = Measure({30000, 10000, 0});
    // HighLight reads these fields, so they are set first. The figure belongs to the measurement
    // in RefObject, not to the text in CurText.
    Sel->CurText = M->SymbolTexts()->TypeText();
    Sel->HiLiText = true;
    Sel->IsSymbolText = true;
    Sel->RefObject = M;
    Sel->HighLight(DC());
    ASSERT_NE(Sel->SelectFigur, nullptr);
    EXPECT_EQ(Sel->SelectFigur->Selected(), M);
    Sel->UnHighLight(DC());
    EXPECT_EQ(Sel->SelectFigur, nullptr);
}

} // namespace
