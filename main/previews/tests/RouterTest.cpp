/*
 * Checks where TRouter ends the lines it runs from a symbol's pins, a bare point or the pins of
 * nets. The usual course is to build the page, make a router on it, hand over the pins with
 * SetConnections or SetNets, call Route with a cursor point and read RoutedLines. SetConnections
 * sorts the pins by side and may refuse the symbol, so it has to come before Route. Later tests
 * turn routes into real lines with GetRoutedLine, which also reports what was hit, and compare
 * pictures of the preview.
 */
#include "PreviewTestPages.h"
#include "previews/tests/PreviewPoints.h"

#include "model/Line.h"
#include "model/SymbolTexts.h"
#include "previews/Router.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"

using namespace previewtest;

namespace {

// Lets routes leave on all four sides; the tests add further status flags to it with or.
constexpr Byte AllDirs = rt_RouteUp | rt_RouteDown | rt_RouteLeft | rt_RouteRight;

class RouterTest : public PreviewTest {
protected:
    // Makes a router that already has the page, so the wires and symbols meant as targets are
    // placed before the call. Tests that change the targets afterwards make a new router. The
    // check is an EXPECT because an ASSERT cannot stand in a function that returns a value.
    std::unique_ptr<TRouter> Router(Byte AStatus)
    {
        auto R = std::make_unique<TRouter>(DC(), AStatus, psDot, 0);
        EXPECT_TRUE(R->SetPage(Page));
        return R;
    }
    // Routes the pins of S from where S stands; the end points of the routed lines in order.
    std::vector<T3DLongPoint> RouteInPlace(TRouter& R, TGdrSymbol* S, bool AMoved = true)
    {
        // Stays empty both when SetConnections refuses the symbol and when Route finds nothing.
        // Tests that need to tell the two apart call SetConnections themselves or ask RoutingDone.
        std::vector<T3DLongPoint> Ends;
        if (!R.SetConnections(S, nullptr, T3DLongPoint{}, AMoved))
            return Ends;
        // The cursor point is the symbol's own position, so the pins do not shift and the expected
        // ends can be read straight from the layout.
        R.Route(S->Position(), TSnap{});
        for (int I = 0; I < R.RoutedLines()->Count(); ++I)
            Ends.push_back(R.RoutedLines()->Item(I)->PEnd());
        return Ends;
    }
    // Pins count from 0 in the order in which their offsets were given to Symbol.
    TConnection* Pin(TGdrSymbol* S, int I) { return S->Connections()->GetItem(I); }
};

TEST_F(RouterTest, PinsOfOneSidePassMarkedLinesInTheirOrder)
{
    Wire({P(50000, 110000), P(150000, 110000)});
    Wire({P(50000, 120000), P(150000, 120000)});
    // The pins stand at X 99000 and 101000, and both wires pass over both. The first pin takes the
    // nearer wire at 110000 and marks it, so the second goes past it to 120000.
    TGdrSymbol* S = Symbol(P(100000, 100000), {P(-1000, 2000), P(1000, 2000)});
    auto R = Router(AllDirs | rt_OnlyNotConnected);
    EXPECT_EQ(RouteInPlace(*R, S),
              (std::vector<T3DLongPoint>{P(99000, 110000), P(101000, 120000)}));
    // Routes again by itself, with the pins in reverse order: the pin at 101000 now gets the near
    // wire and becomes item 0.
    R->SwitchOrder();
    ASSERT_EQ(R->RoutedLines()->Count(), 2);
    EXPECT_EQ(R->RoutedLines()->Item(0)->PEnd(), P(101000, 110000));
    EXPECT_EQ(R->RoutedLines()->Item(1)->PEnd(), P(99000, 120000));
    // The marks live only during one routing.
    for (const auto& L : R->HLines())
        EXPECT_FALSE(L->RoutedTo);
}

TEST_F(RouterTest, CornerPinGoesToTheFirstSideTestedUnlessTheOtherSharesMore)
{
    Wire({P(0, 0), P(1, 0)}); // any target
    // Square box, few pins: top is tested before left.
    TGdrSymbol* A = Symbol(P(100000, 100000), {P(-2000, 2000)});
    auto R = Router(AllDirs);
    ASSERT_TRUE(R->SetConnections(A, nullptr, T3DLongPoint{}, false));
    EXPECT_TRUE(R->SideConns(rs_FromBottom));
    EXPECT_FALSE(R->SideConns(rs_FromRight));
    // Two more left pins share the corner pin's X: it moves to the left side.
    TGdrSymbol* B = Symbol(P(200000, 100000), {P(-2000, 2000), P(-2000, 0), P(-2000, -1000)});
    ASSERT_TRUE(R->SetConnections(B, nullptr, T3DLongPoint{}, false));
    EXPECT_FALSE(R->SideConns(rs_FromBottom));
    ASSERT_TRUE(R->SideConns(rs_FromRight));
    EXPECT_EQ(R->SideConns(rs_FromRight)->size(), 3u);
}

TEST_F(RouterTest, OnlyNotConnectedSkipsASymbolWithJoinedLines)
{
    Wire({P(50000, 110000), P(150000, 110000)});
    TGdrSymbol* S = Symbol(P(100000, 100000), {P(-1000, 2000), P(1000, 2000)});
    TGdrLine* L = Wire({P(101000, 102000), P(101000, 105000)});
    undotest::JoinAll(*Page, {Pin(S, 1), L->FirstPoint()});
    auto R = Router(AllDirs | rt_OnlyNotConnected);
    // One joined pin is enough to have the whole symbol refused, its free pin included.
    EXPECT_FALSE(R->SetConnections(S, nullptr, T3DLongPoint{}, true));
    R->SetStatus(AllDirs);
    // Without the flag the symbol is accepted, but the joined pin still gets no route; only the
    // free one at X 99000 runs to the wire.
    EXPECT_EQ(RouteInPlace(*R, S), (std::vector<T3DLongPoint>{P(99000, 110000)}));
}

TEST_F(RouterTest, OnlyIfAllDropsASideWithOneMissingTarget)
{
    // The lines above span two of the three top pins; a line on the left takes the left pin.
    Wire({P(95000, 110000), P(100500, 110000)});
    Wire({P(95000, 120000), P(100500, 120000)});
    Wire({P(80000, 90000), P(80000, 110000)});
    // The top pins stand at X 99000, 100000 and 101000, and the wires above end at 100500, so the
    // third has no target. With rt_OnlyIfAll that drops the two other top routes as well, while
    // the left side is judged on its own.
    TGdrSymbol* S =
        Symbol(P(100000, 100000), {P(-1000, 2000), P(0, 2000), P(1000, 2000), P(-2000, 0)});
    auto R = Router(AllDirs | rt_OnlyIfAll);
    EXPECT_EQ(RouteInPlace(*R, S), (std::vector<T3DLongPoint>{P(80000, 100000)}));
    R->SetStatus(AllDirs);
    // Two top pins and the left pin; the third top pin still finds nothing.
    EXPECT_EQ(RouteInPlace(*R, S).size(), 3u);
}

TEST_F(RouterTest, ClosestDirectionOnlyKeepsTheShorterSideAndTopAndLeftOnTies)
{
    struct TCase {
        Integer Above, Below; // distances of the lines from the pins
        // The pins lie at Y 102000 and 98000. The tie goes up to 102000 + 10000 = 112000, the
        // second case down to 98000 - 5000 = 93000, the third up to 102000 + 5000 = 107000.
        Integer ExpectY;
    } Cases[] = {{10000, 10000, 112000}, {10000, 5000, 93000}, {5000, 10000, 107000}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Below);
        // The cases share one page, and wires left from the case before would be targets too.
        ClearPage();
        Wire({P(50000, 102000 + C.Above), P(150000, 102000 + C.Above)});
        Wire({P(50000, 98000 - C.Below), P(150000, 98000 - C.Below)});
        TGdrSymbol* S = Symbol(P(100000, 100000), {P(0, 2000), P(0, -2000)});
        auto R = Router(AllDirs | rt_ClosLineDirOnly);
        const auto Ends = RouteInPlace(*R, S);
        ASSERT_EQ(Ends.size(), 1u);
        EXPECT_EQ(Ends[0].Y, C.ExpectY);
    }
    ClearPage();
    Wire({P(90000, 50000), P(90000, 150000)});
    Wire({P(110000, 50000), P(110000, 150000)});
    // Both pins are 8000 from their wire, 98000 to 90000 and 102000 to 110000, so the left side
    // wins the tie.
    TGdrSymbol* S = Symbol(P(100000, 100000), {P(-2000, 0), P(2000, 0)});
    auto R = Router(AllDirs | rt_ClosLineDirOnly);
    EXPECT_EQ(RouteInPlace(*R, S), (std::vector<T3DLongPoint>{P(90000, 100000)}));
}

TEST_F(RouterTest, AFreeLineEndIsATargetAndAJoinedOneIsNot)
{
    // The wire runs upward in line with the pin, so the route can meet it only at its lower end.
    TGdrLine* L = Wire({P(100000, 120000), P(100000, 130000)});
    TGdrSymbol* S = Symbol(P(100000, 100000), {P(0, 2000)});
    auto R = Router(AllDirs);
    auto Ends = RouteInPlace(*R, S);
    ASSERT_EQ(Ends, (std::vector<T3DLongPoint>{P(100000, 120000)}));
    EXPECT_TRUE(R->RoutedLines()->Item(0)->PointHit());
    TGdrLine* Other = Wire({P(100000, 120000), P(90000, 120000)});
    // The join takes the lower end of L out of the targets. The route still ends at the same
    // place, but now on the horizontal wire that begins there.
    undotest::JoinAll(*Page, {L->FirstPoint(), Other->FirstPoint()});
    // The joining wire itself runs horizontally through X 90000 .. 100000.
    R = Router(AllDirs);
    Ends = RouteInPlace(*R, S);
    ASSERT_EQ(Ends.size(), 1u);
    EXPECT_EQ(R->RoutedLines()->Item(0)->TargetLine()->Line(), Other);
}

TEST_F(RouterTest, ABusBarIsARailTargetWhicheverEndComesFirst)
{
    for (const bool Reversed : {false, true}) {
        SCOPED_TRACE(Reversed);
        ClearPage();
        // The sign decides which pin comes first. With -50000 the first pin is the right end at X
        // 150000 and the second the left end at 50000, which Swapped reports.
        const Integer E = Reversed ? -50000 : 50000;
        TGdrSymbol* Bar = Symbol(P(100000, 120000), {P(-E, 0), P(E, 0)}, st_BusBar);
        TGdrSymbol* S = Symbol(P(100000, 100000), {P(0, 2000)});
        auto R = Router(AllDirs);
        ASSERT_EQ(RouteInPlace(*R, S), (std::vector<T3DLongPoint>{P(100000, 120000)}));
        EXPECT_EQ(R->RoutedLines()->Item(0)->TargetLine()->Swapped(), Reversed);
        THitLines H;
        // GetRoutedLine gives a new line that the caller must free, and fills H with what lies at
        // its two ends.
        std::unique_ptr<TGdrLine> L(R->RoutedLines()->GetRoutedLine(0, H));
        EXPECT_EQ(H.EndRailSymbol, Bar);
        EXPECT_EQ(H.StartPoint, Pin(S, 0));
        EXPECT_EQ(L->Count(), 2);
    }
}

TEST_F(RouterTest, SkipStepsToTheNextLinesAndWrapsAround)
{
    for (Integer Y : {110000, 120000, 130000})
        Wire({P(50000, Y), P(150000, Y)});
    TGdrSymbol* S = Symbol(P(100000, 100000), {P(0, 2000)});
    auto R = Router(AllDirs);
    ASSERT_EQ(RouteInPlace(*R, S).at(0).Y, 110000);
    // Each step routes again and passes over one more wire: 110000, 120000, 130000. After the
    // farthest the count begins again at the nearest.
    for (Integer Y : {120000, 130000, 110000}) {
        R->IncSkipCount();
        ASSERT_EQ(R->RoutedLines()->Count(), 1);
        EXPECT_EQ(R->RoutedLines()->Item(0)->PEnd().Y, Y);
    }
    R->UnDraw();
}

TEST_F(RouterTest, ABoxBetweenPinAndLineStopsTheSearch)
{
    Wire({P(50000, 120000), P(150000, 120000)});
    // The frame covers Y 108000 to 112000 above the pin, which stands at 102000, and hides the
    // wire at 120000. Having no pins, this symbol is no target itself, and the router does not
    // look for a way around it.
    Symbol(P(100000, 110000), {});
    TGdrSymbol* S = Symbol(P(100000, 100000), {P(0, 2000)});
    auto R = Router(AllDirs);
    EXPECT_TRUE(RouteInPlace(*R, S).empty());
    EXPECT_FALSE(R->RoutingDone());
}

TEST_F(RouterTest, TargetsAtNegativeCoordinatesAreFoundLeftAndDown)
{
    // Its pin lies at (-20000, -50000), level with the pin of S at (-2000, -50000), so the route
    // runs left to another symbol's pin and not to a wire.
    TGdrSymbol* Left = Symbol(P(-22000, -50000), {P(2000, 0)});
    TGdrSymbol* Below = Symbol(P(50000, -72000), {P(0, 2000)});
    TGdrSymbol* S = Symbol(P(0, -50000), {P(-2000, 0)});
    auto R = Router(AllDirs);
    EXPECT_EQ(RouteInPlace(*R, S), (std::vector<T3DLongPoint>{P(-20000, -50000)}));
    EXPECT_EQ(R->RoutedLines()->Item(0)->TargetConn(), Pin(Left, 0));
    TGdrSymbol* T = Symbol(P(50000, -40000), {P(0, -2000)});
    EXPECT_EQ(RouteInPlace(*R, T), (std::vector<T3DLongPoint>{P(50000, -70000)}));
    EXPECT_EQ(R->RoutedLines()->Item(0)->TargetConn(), Pin(Below, 0));
}

TEST_F(RouterTest, RoutePointNeedsTwoLinesAndGivesOneWire)
{
    TGdrLine* Above = Wire({P(50000, 110000), P(150000, 110000)});
    Wire({P(50000, 90000), P(150000, 90000)});
    TGdrLine* Left = Wire({P(80000, 50000), P(80000, 150000)});
    auto R = Router(AllDirs);
    // Routes start from the cursor point itself, so no SetConnections comes first.
    R->SetRoutePoint();
    R->SetStraightDir(sd_Vertical);
    ASSERT_TRUE(R->Route(P(100000, 100000), TSnap{}));
    THitLines H;
    std::unique_ptr<TGdrLine> L(R->RoutedLines()->GetRoutedLinePair(0, H));
    // The two routes up and down are joined into one wire of two points. The cursor point between
    // them is left out because it lies on the straight.
    ASSERT_TRUE(L);
    ASSERT_EQ(L->Count(), 2);
    EXPECT_EQ(L->Point(0)->Position(), P(100000, 110000));
    EXPECT_EQ(L->Point(1)->Position(), P(100000, 90000));
    EXPECT_EQ(H.StartLine, Above);
    EXPECT_FALSE(R->RoutedLines()->GetRoutedLinePair(1, H));

    // One leg goes up and one left, so here the cursor point stays in the wire as its corner.
    R->SetAngleDir(ad_UpLeft);
    ASSERT_TRUE(R->Route(P(100000, 100000), TSnap{}));
    L.reset(R->RoutedLines()->GetRoutedLinePair(0, H));
    ASSERT_EQ(L->Count(), 3);
    EXPECT_EQ(L->Point(1)->Position(), P(100000, 100000));
    EXPECT_EQ(H.EndLine, Left);

    ClearPage();
    Wire({P(50000, 110000), P(150000, 110000)});
    R = Router(AllDirs);
    R->SetRoutePoint();
    R->SetStraightDir(sd_Vertical);
    // Only the upper wire is left. A vertical wire needs a target at both ends, so the half that
    // was found is not kept either.
    EXPECT_FALSE(R->Route(P(100000, 100000), TSnap{}));
    EXPECT_EQ(R->RoutedLines()->Count(), 0);
}

TEST_F(RouterTest, NetsModeRunsStraightToTheNearestMemberEarlierWinningTies)
{
    TGdrSymbol* M = Symbol(P(0, 0), {P(0, 0)});
    TGdrSymbol* A = Symbol(P(40000, 3000), {P(0, 0)});
    TGdrSymbol* B = Symbol(P(40000, -3000), {P(0, 0)});
    TGdrSymbol* C = Symbol(P(90000, 0), {P(0, 0)});
    auto R = Router(AllDirs);
    // C comes first in the net but is the farthest. From the moved pin at (10000, 0), A and B are
    // equally far, 30000 across and 3000 up or down, and A wins because it is listed before B.
    ASSERT_TRUE(
        R->SetNets({{Pin(M, 0), Pin(C, 0), Pin(A, 0), Pin(B, 0)}}, T3DLongPoint{}, {Pin(M, 0)}));
    ASSERT_TRUE(R->Route(P(10000, 0), TSnap{}));
    ASSERT_EQ(R->RoutedLines()->Count(), 1);
    EXPECT_EQ(R->RoutedLines()->Item(0)->PStart(), P(10000, 0));
    EXPECT_EQ(R->RoutedLines()->Item(0)->TargetConn(), Pin(A, 0));
    // A net left with one pin routes nothing.
    EXPECT_FALSE(R->SetNets({{Pin(M, 0), Pin(M, 0)}}, T3DLongPoint{}, {Pin(M, 0)}));
}

TEST_F(RouterTest, RoutedLinesToASegmentNameItsPointAndTakeTheLinesLook)
{
    // The pin always hits the wire at X 100000. In the first two cases that is an end point, which
    // H names with EndPointStartOfSeg true whichever end it is. In the last two it is the middle
    // of the segment, and H names the point at X 50000: index 0 when the wire starts there, index
    // 1 when it ends there.
    struct TCase {
        T3DLongPoint From, To;
        bool PointHit, StartOfSeg;
        int PointIndex;
    } Cases[] = {
        {P(100000, 110000), P(150000, 110000), true, true, 0},
        {P(50000, 110000), P(100000, 110000), true, true, 1},
        {P(50000, 110000), P(150000, 110000), false, true, 0},
        {P(150000, 110000), P(50000, 110000), false, false, 1},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.PointIndex);
        ClearPage();
        TGdrLine* L = Wire({C.From, C.To});
        // The new line must take over this look although the default line data is passed along.
        L->SetPenWidth(500);
        L->SetLineStyle(ls_Dash);
        L->SetPenIndex(3);
        L->SetLay(0);
        TGdrSymbol* S = Symbol(P(100000, 100000), {P(0, 2000)});
        auto R = Router(AllDirs);
        ASSERT_EQ(RouteInPlace(*R, S).size(), 1u);
        THitLines H;
        std::unique_ptr<TGdrLine> New(
            R->GetRoutedLines(DefaultRouterLineData(), nullptr, Page)->GetRoutedLine(0, H));
        EXPECT_TRUE(H.EndFound);
        EXPECT_EQ(H.EndPointHit, C.PointHit);
        EXPECT_EQ(H.EndPointStartOfSeg, C.StartOfSeg);
        EXPECT_EQ(H.EndLine, L);
        EXPECT_EQ(H.EndPoint, L->Point(C.PointIndex));
        EXPECT_EQ(New->PenWidth(), 500);
        EXPECT_EQ(New->LineStyle(), ls_Dash);
        EXPECT_EQ(New->PenIndex(), TColor(3));
        EXPECT_EQ(New->Point(1)->Position(), P(100000, 110000));
    }
}

TEST_F(RouterTest, NewRoutedLinesComeFromTheLineDataAndContinueAPartLine)
{
    // The target is a pin, so there is no wire whose look could be taken, and style and width come
    // from the line data.
    TGdrSymbol* T = Symbol(P(100000, 120000), {P(0, -2000)});
    TGdrSymbol* S = Symbol(P(100000, 100000), {P(0, 2000)});
    Page->SetScale(2);
    auto R = Router(AllDirs);
    ASSERT_EQ(RouteInPlace(*R, S).size(), 1u);
    TRouterLineData D = DefaultRouterLineData();
    // A box style does not carry over: the routed line becomes plain solid.
    D.LineStyle = ls_SolidBox;
    D.LineWidth = 350;
    D.WithoutWireNumber = true;
    THitLines H;
    std::unique_ptr<TGdrLine> New(R->GetRoutedLines(D, nullptr, Page)->GetRoutedLine(0, H));
    EXPECT_EQ(H.EndPoint, Pin(T, 0));
    EXPECT_TRUE(H.EndPointHit);
    EXPECT_EQ(New->LineStyle(), ls_Solid);
    EXPECT_EQ(New->PenWidth(), 350);
    EXPECT_TRUE(New->Electrical());
    EXPECT_FALSE(New->PartLine());

    TGdrLine Part(2, ls_Solid, 250, 0, 0);
    Part.PartLineSwitch(Drawing->DefTexts(), 1);
    Part.LineTexts()->SetLineString(tt_SymbolType, "T1");
    Part.LineTexts()->SetLineString(tt_SymbolArticle, "A1");
    Part.LineTexts()->SetLineString(tt_SymbolFunction, "F1");
    // The same route is turned into lines a second time, now with a part line to continue. The new
    // line becomes a part line as well and carries its texts.
    TRoutedLineList* List = R->GetRoutedLines(D, &Part, Page);
    EXPECT_EQ(List->LineData().PageScale, 2.0);
    New.reset(List->GetRoutedLine(0, H));
    ASSERT_TRUE(New->PartLine());
    EXPECT_EQ(New->LineTexts()->LineString(tt_SymbolType), "T1");
    EXPECT_EQ(New->LineTexts()->LineString(tt_SymbolFunction), "F1");
}

TEST_F(RouterTest, ThePreviewDrawnTwiceRestoresThePicture)
{
    Wire({P(50000, 110000), P(150000, 110000)});
    TGdrSymbol* S = Symbol(P(100000, 100000), {P(-1000, 2000), P(1000, 2000)});
    auto R = Router(AllDirs);
    View.Canvas().Brush().SetColor(0x336699);
    View.Canvas().FillRect(DC()->WinRect());
    const QImage Before = View.Bitmap.Image().copy();
    // The first pin takes the only wire, so the second finds none and a single route remains.
    ASSERT_EQ(RouteInPlace(*R, S).size(), 1u);
    R->Draw();
    EXPECT_TRUE(R->Visible());
    EXPECT_NE(View.Bitmap.Image(), Before);
    R->UnDraw();
    EXPECT_FALSE(R->Visible());
    EXPECT_EQ(View.Bitmap.Image(), Before);
}

} // namespace
