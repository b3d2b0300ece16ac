/*
 * Builds rubber-band figures through the creator functions and checks the lines they return
 * without drawing anything. A typical test puts wires or symbols on the fixture's page, calls one
 * creator with the draw control, and compares start points, status bits or line counts. Line order
 * is part of what is tested, because figures are read by index or reduced to their start points in
 * list order.
 */
#include "PreviewTestPages.h"
#include "previews/tests/PreviewPoints.h"

#include "connectivity/NetBuilder.h"
#include "connectivity/NetPoint.h"
#include "docwindow/XYico.h"
#include "model/GdrText.h"
#include "model/Joins.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "previews/RubbCreators.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/ExtObj.h"
#include "symbols/SelectArea.h"

using namespace previewtest;

namespace {

std::vector<T3DLongPoint> Starts(const TRubbFigur& F)
{
    std::vector<T3DLongPoint> R;
    for (const TRubbBndLine& L : F.Lines())
        R.push_back(L.StartPnt);
    return R;
}

class RubbCreatorsTest : public PreviewTest {};

TEST_F(RubbCreatorsTest, ASimpleLineFigureIsADottedRectangle)
{
    // The start (100, 200) is no multiple of 500, yet it is expected back unchanged: the creator
    // stores the grid in the figure and does not round the start to it.
    TSnap Grid;
    Grid.Snap = 500;
    auto F = CreateSimpleLineRubbFigur(DC(), P(100, 200), true, Grid);
    // An ASSERT, because the next lines index the list and an empty one would be read out of
    // range.
    ASSERT_EQ(F->Lines().size(), 1u);
    EXPECT_EQ(F->Lines()[0].LnStatus, lb_Rubber | lb_Travel | lb_Dotted);
    EXPECT_EQ(F->Lines()[0].StartPnt, P(100, 200));
    EXPECT_EQ(F->RbStatus & rbs_Snapped, rbs_Snapped);
    EXPECT_EQ(F->Snap().Snap, 500);
}

TEST_F(RubbCreatorsTest, ALinePointStretchesFromItsNeighbours)
{
    TGdrLine* L = Wire({P(0, 0), P(1000, 0), P(2000, 0)});
    // A line starts at the fixed neighbour, not at the dragged point. The middle point (1000, 0)
    // has two neighbours and gives two lines in wire order; an end point has one and gives one.
    EXPECT_EQ(Starts(*CreateLinePointRubbFigur(DC(), *L, L->Point(1), nullptr, 0, false, {})),
              (std::vector<T3DLongPoint>{P(0, 0), P(2000, 0)}));
    EXPECT_EQ(Starts(*CreateLinePointRubbFigur(DC(), *L, L->Point(0), nullptr, 0, false, {})),
              (std::vector<T3DLongPoint>{P(1000, 0)}));
    // First and last points coincide at (0, 0), so dragging point 0 also takes the neighbour of
    // the last point. Without that, only (1000, 0) would be listed.
    TGdrLine* Closed = Wire({P(0, 0), P(1000, 0), P(1000, 1000), P(0, 0)});
    EXPECT_EQ(
        Starts(*CreateLinePointRubbFigur(DC(), *Closed, Closed->Point(0), nullptr, 0, false, {})),
        (std::vector<T3DLongPoint>{P(1000, 0), P(1000, 1000)}));
    // A corner with one neighbour has nothing to fold.
    auto Fold = CreateLinePointRubbFigur(DC(), *L, L->Point(0), nullptr, 2, false, {});
    EXPECT_EQ(Fold->Lines().size(), 1u);
    EXPECT_EQ(Fold->CornerPosition, T3DLongPoint{});
    TGdrLine* Corner = Wire({P(0, 0), P(1000, 0), P(1000, 1000)});
    Fold = CreateLinePointRubbFigur(DC(), *Corner, Corner->Point(1), nullptr, 2, false, {});
    // The corner position is the dragged point itself, and the second corner line is kept by its
    // far end, the neighbour after it.
    EXPECT_EQ(Fold->CornerPosition, P(1000, 0));
    EXPECT_EQ(Fold->CornerLine2, P(1000, 1000));
    // Inside the box of the two fixed starts the starts slide with the cursor; outside they
    // return.
    Fold->AdjustCorner(P(400, 700));
    // The starts (0, 0) and (1000, 1000) span 0..1000 both ways, so (400, 700) is inside. The
    // start of the horizontal leg takes the cursor's X and the start of the vertical leg takes its
    // Y.
    EXPECT_EQ(Starts(*Fold), (std::vector<T3DLongPoint>{P(400, 0), P(1000, 700)}));
    // X alone is outside here, 1400 against 1000, and that is enough to send both starts back. The
    // figure has already been adjusted once, so the original starts must survive a slide.
    Fold->AdjustCorner(P(1400, 700));
    EXPECT_EQ(Starts(*Fold), (std::vector<T3DLongPoint>{P(0, 0), P(1000, 1000)}));
}

TEST_F(RubbCreatorsTest, AJoinedPointDragsEveryJoinedLineButNoPin)
{
    TGdrSymbol* S = Symbol(P(5000, 5000), {P(0, 0)});
    TGdrLine* A = Wire({P(0, 0), P(5000, 5000)});
    TGdrLine* B = Wire({P(5000, 5000), P(9000, 5000), P(9000, 9000)});
    // Three things meet at (5000, 5000): the pin, the end of A and the start of B.
    undotest::JoinAll(*Page, {S->Connections()->GetItem(0), A->LastPoint(), B->FirstPoint()});
    auto F = CreateLinePointRubbFigur(DC(), *A, A->LastPoint(), Page->Lines(), 0, false, {});
    // B gives only its nearest neighbour (9000, 5000), not the further (9000, 9000), and comes
    // before A's own neighbour. The pin adds no line.
    EXPECT_EQ(Starts(*F), (std::vector<T3DLongPoint>{P(9000, 5000), P(0, 0)}));
}

TEST_F(RubbCreatorsTest, DimensionsTakeTheirDirectionFromTheMeasuredPoints)
{
    auto F = CreateMeasureRubbFigur(DC(), md_Auto, P(0, 0), P(0, 500), false, {});
    // With md_Auto, points that differ only in Y give md_Horizontal. Differences in both axes, 300
    // and 400 below, give md_Sloping.
    EXPECT_EQ(F->MeasureDir(), md_Horizontal);
    EXPECT_FALSE(F->SlopingMeasure());
    F = CreateMeasureRubbFigur(DC(), md_Auto, P(0, 0), P(300, 400), false, {});
    EXPECT_EQ(F->MeasureDir(), md_Sloping);
    F = CreateMeasureRubbFigur(DC(), md_Vertical, P(0, 0), P(300, 400), false, {});
    // A direction given by the caller still counts as sloping when the points differ in both axes.
    EXPECT_TRUE(F->SlopingMeasure());
    ASSERT_EQ(F->Lines().size(), 3u);
    // The dimension line travels from cursor + D to the cursor: 300 long, horizontal.
    EXPECT_EQ(F->Lines()[2].StartPnt, P(-300, 0));
    EXPECT_EQ(F->Lines()[2].EndPnt, P(0, 0));
}

TEST_F(RubbCreatorsTest, AnAreaShowsItsOriginOnlyWithBothCoordinatesSet)
{
    TSelectArea Area;
    Area.SetArea(TLongBox{0, 1000, 0, 500, 0, 0});
    // An X of 0 makes the origin count as not set, so only the four sides of the box appear. With
    // (200, 300) four more lines are added.
    Area.SetOrigo(P(0, 300));
    auto F = CreateAreaRubbFigur(DC(), Area, nullptr, Page, rb_MoveArea, false, {}, P(0, 0));
    EXPECT_EQ(F->Lines().size(), 4u);
    EXPECT_EQ(F->Lines()[0].LnStatus, lb_Travel | lb_Dotted);
    Area.SetOrigo(P(200, 300));
    F = CreateAreaRubbFigur(DC(), Area, nullptr, Page, rb_MoveArea, false, {}, P(0, 0));
    EXPECT_EQ(F->Lines().size(), 8u);
}

TEST_F(RubbCreatorsTest, AClippedLineShowsEachInsidePieceUpToTheBorder)
{
    // Starts inside the box 0..10000, leaves at the right, comes back and ends inside.
    TGdrLine* L = Wire({P(5000, 5000), P(15000, 5000), P(15000, 8000), P(5000, 8000)});
    TSelectArea Area;
    Area.SetArea(TLongBox{0, 10000, 0, 10000, 0, 0});
    Area.SetClipArea(true);
    Area.SetLines(new TLines);
    Area.Lines()->InsertLine(L);
    // Only the two ends lie inside the box; the points at X 15000 stay unselected.
    L->Point(0)->SetSelected(true);
    L->Point(3)->SetSelected(true);
    auto* Cuts = new TObjectList(6);
    Cuts->Add(L);
    // The list holds pointers, so a null first makes slot 1 exist and the plain number 2 is then
    // written over it as a pointer value. Slot 0 is the line and the cut points start at slot 2.
    // Slot 1 must never be dereferenced.
    static_cast<TKvnObjectList*>(Cuts)->Add(nullptr);
    Cuts->List()[1] = reinterpret_cast<void*>(std::intptr_t(2));
    for (int K : {0, 1, 2, 3})
        Cuts->Add(L->Point(K));
    Area.SetSplitableLines(Cuts);
    auto F = CreateAreaRubbFigur(DC(), Area, nullptr, Page, rb_MoveArea, false, {}, P(0, 0));
    // The last four lines are the sides of the area, so whatever precedes them belongs to the
    // clipped wire.
    std::vector<TRubbBndLine> Pieces(F->Lines().begin(), F->Lines().end() - 4);
    ASSERT_EQ(Pieces.size(), 2u);
    EXPECT_EQ(Pieces[0].LnStatus, lb_Travel);
    EXPECT_EQ(Pieces[0].StartPnt, P(5000, 5000));
    // The segment to X 15000 is cut at the border, X 10000. The vertical segment at X 15000 is
    // wholly outside and yields no piece.
    EXPECT_EQ(Pieces[0].EndPnt, P(10000, 5000));
    EXPECT_EQ(Pieces[1].StartPnt, P(10000, 8000));
    EXPECT_EQ(Pieces[1].EndPnt, P(5000, 8000));
    // Takes the wire off the area's list while Area still exists.
    Area.Lines()->Clear();
}

TEST_F(RubbCreatorsTest, NetsFigureTakesOnlyNetsWithinTheLimits)
{
    std::vector<std::unique_ptr<TNet>> Nets;
    for (int Size : {2, 3}) {
        auto N = std::make_unique<TNet>();
        for (int K = 0; K < Size; ++K) {
            TGdrSymbol* S = Symbol(P(K * 10000, Size * 10000), {P(0, 0)});
            N->Add(std::make_unique<TPageNetPoint>(Page, S->Connections()->GetItem(0), S));
        }
        Nets.push_back(std::move(N));
    }
    // Plain pointers into Nets, which keeps ownership and has to outlive the list.
    std::vector<TNet*> List{Nets[0].get(), Nets[1].get()};
    // Both limits are inclusive: 2 to 2 admits the net of two points and rejects the one of three.
    auto F = CreateNetsRubbFigur(Page, &List, 2, 2, 0x00FF00);
    EXPECT_EQ(F->Lines().size(), 1u);
    EXPECT_EQ(F->RubbPenColor(), TColor(0x00FF00));
    EXPECT_TRUE(F->RbStatus & rbs_Net);
    // A null list still returns a figure, only an empty one, so the result can be dereferenced.
    EXPECT_TRUE(CreateNetsRubbFigur(Page, nullptr, 0, 9, 0)->Lines().empty());
}

TEST_F(RubbCreatorsTest, ATextFigureWithoutAPointIsItsRectangle)
{
    TGdrText T("ABC", 0, 2500, 0, to_LB, 0, P(1000, 1000));
    // A zero point means that no point is given. A non-zero one adds a fifth line that starts
    // there, after the four sides.
    auto F = CreateTextRubbFigur(DC(), T, T3DLongPoint{}, false, {});
    ASSERT_EQ(F->Lines().size(), 4u);
    EXPECT_EQ(F->Lines()[0].LnStatus, lb_IsoOff | lb_Travel | lb_Dotted);
    EXPECT_EQ(F->Lines()[1].LnStatus, lb_IsoOff | lb_Travel);
    F = CreateTextRubbFigur(DC(), T, P(50, 50), false, {});
    ASSERT_EQ(F->Lines().size(), 5u);
    EXPECT_EQ(F->Lines()[4].StartPnt, P(50, 50));
}

TEST_F(RubbCreatorsTest, APictureIsItsFrameAboutTheCursorLaidOutWithoutTheProjection)
{
    TPlainExtObj Picture(P(50000, 40000));
    Picture.SetWidth(20000);
    Picture.SetHeight(10000);
    // The page is made isometric first, so that the check after the call can tell whether the
    // projection was restored.
    DC()->SetPageType(pt_ISOmetric);
    TSnap Grid;
    Grid.Snap = 500;
    auto F = CreatePictureRubbFigur(DC(), Picture, true, Grid);
    EXPECT_TRUE(DC()->ISOmetric()) << "the projection comes back";
    EXPECT_EQ(F->Orientation(), d_XY);
    // The picture's position (50000, 40000) does not show up: the frame is held as offsets from
    // the cursor, with its first corner at zero.
    EXPECT_EQ(Starts(*F),
              (std::vector<T3DLongPoint>{P(0, 0), P(20000, 0), P(20000, 10000), P(0, 10000)}));
    ASSERT_EQ(F->Lines().size(), 4u);
    EXPECT_EQ(F->Lines()[0].LnStatus, lb_IsoOff | lb_Travel | lb_Dotted);
    EXPECT_EQ(F->Lines()[3].LnStatus, lb_IsoOff | lb_Travel);
    EXPECT_EQ(F->Lines()[3].EndPnt, P(0, 0));
    EXPECT_EQ(F->RbStatus & rbs_Snapped, rbs_Snapped);
    EXPECT_EQ(F->Snap().Snap, 500);
}

TEST_F(RubbCreatorsTest, TheCoordinateIconIsScaledByTheRoundedInverseAndNeverSnaps)
{
    TXYico Icon;
    const struct {
        // The factor is 1 / Scale rounded to a whole number: 1 / 0.3 is 3.33 and gives 3. At scale
        // 0.5 the first segment therefore runs from (-10000, -10000) to (60000, -10000).
        double Scale;
        Integer Factor;
    } Cases[] = {{1.0, 1}, {0.5, 2}, {0.3, 3}};
    for (const auto& C : Cases) {
        auto F = CreateXYicoRubbFigur(DC(), Icon, C.Scale);
        // The frame's eight segments and the two strokes of its cross.
        ASSERT_EQ(F->Lines().size(), 10u) << C.Scale;
        EXPECT_EQ(F->Lines()[0].StartPnt, P(-5000 * C.Factor, -5000 * C.Factor)) << C.Scale;
        EXPECT_EQ(F->Lines()[0].EndPnt, P(30000 * C.Factor, -5000 * C.Factor)) << C.Scale;
        EXPECT_EQ(F->Lines()[9].EndPnt, P(0, 2500 * C.Factor)) << C.Scale;
        EXPECT_EQ(F->Lines()[0].LnStatus, lb_Travel) << C.Scale;
        EXPECT_EQ(F->RbStatus & rbs_Snapped, 0) << C.Scale;
    }
}

} // namespace
