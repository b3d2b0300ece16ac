/*
 * Exercises TGdrLine on small hand-made lines: its look and status bits, its chain of points,
 * uniting, moving and reshaping, and the texts that turn it into a part line. Most tests build
 * lines with MakeLine, call one operation and compare the point positions, often also the identity
 * of the point objects, since some operations move points and others copy them. Lines are held by
 * unique_ptr unless a TLines list takes them over. Joined points refer to their TJoin group, so
 * tests with a local group unlink it before it goes out of scope. The frame factory and the marker
 * switch are shared state and must be put back after use.
 */
#include "LineTestSupport.h"
#include "ModelTestSupport.h"

#include "model/DefTexts.h"
#include "model/DrawSwitches.h"
#include "model/Joins.h"
#include "model/SymbolTexts.h"

#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

using namespace linetest;

TEST(LineTest, CreateStoresTheDistanceOnlyForStylesThatUseIt)
{
    // The arguments after the capacity are style, pen width, distance and colour. The 2000 is
    // dropped because ls_DashDot has no use for a distance.
    TGdrLine Solid(2, ls_DashDot, 350, 2000, 0x0000FF);
    EXPECT_EQ(Solid.Distance(), 0);
    EXPECT_EQ(Solid.PenWidth(), 350);
    EXPECT_EQ(Solid.PenIndex(), TColor(0x0000FF));
    EXPECT_EQ(Solid.LineStyle(), ls_DashDot);
    EXPECT_EQ(Solid.Lay(), 0);
    EXPECT_EQ(Solid.State(), 0);
    EXPECT_FALSE(Solid.PartLine());
    EXPECT_EQ(Solid.DataFields(), nullptr);
    EXPECT_EQ(Solid.LineObjectType(), ot_Line);

    TGdrLine Box(2, ls_EmptyBox, 250, 3000, 0);
    EXPECT_EQ(Box.Distance(), 3000);
    // Going to a style without a distance clears the stored 3000 as well, so the value does not
    // linger behind the new style.
    Box.SetLineStyle(ls_Dot);
    EXPECT_EQ(Box.Distance(), 0);
}

TEST(LineTest, PointLimitsOfPlainAndCurvedLines)
{
    TGdrLine L(0, ls_Solid, 250, 0, 0);
    for (int I = 0; I < MaxLinePoints; ++I)
        ASSERT_NE(L.AddLinePoint({I, 0, 0}), nullptr) << I;
    // At the limit the adding methods answer null and leave the line unchanged instead of raising,
    // so callers have to check the result.
    EXPECT_EQ(L.AddLinePoint({0, 1, 0}), nullptr);
    EXPECT_EQ(L.InsertLinePoint(L.FirstPoint()), nullptr);
    EXPECT_EQ(L.InsertLinePointAfter(L.FirstPoint(), {5, 5, 0}), nullptr);
    EXPECT_EQ(L.Count(), MaxLinePoints);
    // Curves have a lower point limit than plain lines. A full plain line cannot become one, and
    // the refusal leaves the curve flag off.
    EXPECT_THROW(L.SetCurvedLine(), EInvalidOperation);
    EXPECT_FALSE(L.CurvedLine());

    TGdrLine C(0, ls_Solid, 250, 0, 0);
    // The flag goes on while the line is still empty, so the lower limit applies to each point
    // added afterwards.
    C.SetCurvedLine();
    for (int I = 0; I < MaxCurvedLinePoints; ++I)
        ASSERT_NE(C.AddLinePoint({I, I, 0}), nullptr) << "point " << I;
    EXPECT_EQ(C.AddLinePoint({0, 1, 0}), nullptr);
    EXPECT_EQ(C.Count(), MaxCurvedLinePoints);
}

TEST(LineTest, NewPointsTakeTheLinesJumperLinkAndVisibility)
{
    TGdrLine L(2, ls_Solid, 250, 0, 0);
    L.SetJumperLink(true);
    L.SetVisible(false);
    // The source carries two bits that must not reach the new point, 0x8 and so_Processed, and one
    // that must, sp_WithArrow. Jumper link and visibility come from the line and not from the
    // source.
    TJoinPoint Source({7, 8, 9}, 0x8 | so_Processed | sp_WithArrow);
    TJoinPoint* P = L.InsertLinePoint(&Source);
    ASSERT_NE(P, nullptr);
    EXPECT_EQ(P->Position(), (T3DLongPoint{7, 8, 9}));
    EXPECT_FALSE(LongHasBits(P->LStatus, Cardinal(0x8)));
    EXPECT_FALSE(P->Processed());
    EXPECT_TRUE(P->WithArrow());
    EXPECT_TRUE(P->JumperLink());
    EXPECT_FALSE(P->Visible());
    // The line makes its own point, so a source on the stack is fine and stays with the caller.
    EXPECT_NE(P, &Source);
    TJoinPoint* Q = L.AddLinePoint({1, 1, 1});
    EXPECT_TRUE(Q->JumperLink());
    EXPECT_FALSE(Q->Visible());
}

TEST(LineTest, PropertiesAssignCopiesTheLookButNotThePoints)
{
    std::unique_ptr<TGdrLine> Source(MakeLine({{0, 0}, {10, 0}}, ls_EmptyBox, 4000));
    Source->SetPenIndex(0x0000FF);
    Source->SetLay(7);
    Source->SetOpen(true);
    Source->SetState(3);
    // One point against the source's two shows that assigning the look leaves the point list
    // alone.
    std::unique_ptr<TGdrLine> Target(MakeLine({{5, 5}}));
    Target->PropertiesAssign(Source.get());
    EXPECT_EQ(Target->LineStyle(), ls_EmptyBox);
    EXPECT_EQ(Target->Distance(), 4000);
    EXPECT_EQ(Target->PenIndex(), TColor(0x0000FF));
    EXPECT_EQ(Target->Lay(), 7);
    EXPECT_EQ(Target->State(), 3);
    EXPECT_TRUE(Target->Open());
    EXPECT_EQ(Target->Count(), 1);
    TJoinPoint NotALine({0, 0, 0}, 0);
    Target->PropertiesAssign(&NotALine); // nothing of a line to take
    EXPECT_EQ(Target->Lay(), 7);
}

TEST(LineTest, PointChainEnds)
{
    std::unique_ptr<TGdrLine> L(MakeLine({{0, 0}, {10, 0}, {10, 10}}));
    TJoinPoint Foreign({0, 0, 0}, 0);
    // The two directions end differently: PrevPoint hands back the point it was given, both at the
    // start and for a point of no line, while NextPoint gives null. A backward walk must therefore
    // stop when the point no longer changes; waiting for null would loop forever.
    EXPECT_EQ(L->PrevPoint(L->FirstPoint()), L->FirstPoint());
    EXPECT_EQ(L->PrevPoint(&Foreign), &Foreign);
    EXPECT_EQ(L->PrevPoint(L->Point(2)), L->Point(1));
    EXPECT_EQ(L->NextPoint(L->LastPoint()), nullptr);
    EXPECT_EQ(L->NextPoint(&Foreign), nullptr);
    EXPECT_EQ(L->NextPoint(L->Point(0)), L->Point(1));
    EXPECT_TRUE(L->IsEndingPoint(L->LastPoint()));
    EXPECT_FALSE(L->IsEndingPoint(L->Point(1)));
    EXPECT_EQ(L->GetOpposEndPoint(L->FirstPoint()), L->LastPoint());
    EXPECT_EQ(L->GetEndPointNabor(L->LastPoint()), L->Point(1));
    EXPECT_TRUE(L->IsEndingSegment(L->Point(1), true));
    // The answer is the index of the segment's end point: {10, 4} lies between points 1 and 2,
    // which gives 2. A position on no segment gives -1.
    EXPECT_EQ(L->PosInLineSegment({10, 4, 0}), 2);
    EXPECT_EQ(L->PosInLineSegment({4, 4, 0}), -1);
}

TEST(LineTest, StatusBitsDependOnTheStyle)
{
    TGdrLine L(2, ls_Solid, 250, 0, 0);
    // Making a line a jumper link makes it electrical too. The reverse does not hold: switching
    // electrical back on does not bring the link back.
    L.SetJumperLink(true);
    EXPECT_TRUE(L.JumperLink());
    EXPECT_TRUE(L.Electrical());
    EXPECT_FALSE(L.Open()); // bit 32 is not Open on a plain style
    L.SetElectrical(false);
    EXPECT_FALSE(L.JumperLink());
    L.SetElectrical(true);
    EXPECT_FALSE(L.JumperLink()); // clearing electrical ended the link for good

    TGdrLine Box(2, ls_SolidBox, 250, 3000, 0);
    Box.SetElectrical(true);
    Box.SetJumperLink(true);
    // The link and Open share a bit, so a band style has to refuse the link, or the box would turn
    // into an open one.
    EXPECT_FALSE(Box.JumperLink());
    Box.SetOpen(true);
    Box.SetExtended(true);
    EXPECT_TRUE(Box.Open());
    EXPECT_TRUE(Box.Extended());
    EXPECT_FALSE(Box.JumperLink()); // bit 32 means Open here
    L.SetOpen(true);
    // The same guard the other way round: on a plain style a stored Open bit would read as a
    // jumper link.
    EXPECT_FALSE(LongHasBits(L.LStatus, gl_Open));

    // Filling replaces the band altogether: the style becomes solid, the pen goes from 250 to 100
    // and the distance to 0.
    Box.SetFilled(true);
    EXPECT_TRUE(Box.Filled());
    EXPECT_EQ(Box.PenWidth(), 100);
    EXPECT_EQ(Box.LineStyle(), ls_Solid);
    EXPECT_EQ(Box.Distance(), 0);
}

TEST(LineTest, SignalsJointAndPointFlagsForTheWholeLine)
{
    std::unique_ptr<TGdrLine> L(MakeLine({{0, 0}, {10, 0}, {20, 0}}));
    // Point 1 has its flag set on its own first. Switching the whole line off must clear that one
    // too, not just what the line's own setter switched on.
    L->Point(1)->SetSignalsJoint(true);
    L->SetSignalsJoint(true);
    L->SetSignalsJoint(false);
    EXPECT_FALSE(L->Point(1)->SignalsJoint());

    EXPECT_FALSE(L->WithArrows());
    L->Point(2)->SetWithArrow(true);
    // One point with an arrow is enough for the line to report arrows, whereas the insulation
    // setter below writes to the points of the whole line.
    EXPECT_TRUE(L->WithArrows());
    L->SetWithInsulations(true);
    EXPECT_TRUE(L->Point(0)->WithInsulation() && L->Point(2)->WithInsulation());
    L->SetWithOutWireNo(true);
    EXPECT_TRUE(L->WithOutWireNo());

    std::unique_ptr<TGdrLine> Box(MakeLine({{0, 0}, {10, 0}}, ls_DashDotChannel, 5000));
    Box->SetWithOutWireNo(true);
    // A band style does not take the flag; the call is ignored without an error.
    EXPECT_FALSE(Box->WithOutWireNo());
}

TEST(LineTest, AngleOfASegmentIsUndirected)
{
    std::unique_ptr<TGdrLine> L(MakeLine({{0, 0}, {0, -100}, {100, -100}, {0, 0}}));
    // Starts as another plane to show that GetAngle writes this argument and does not read it as a
    // request.
    TXYDirection Plane = d_YZ;
    Integer Angle = -1;
    EXPECT_EQ(L->GetAngle(L->Point(0), Plane, Angle), L->Point(1));
    // Angles are in tenths of a degree, from 0 to below 1800. This segment runs straight down,
    // which is 2700 as a direction and 900 once the direction is dropped.
    EXPECT_EQ(Angle, 900);
    EXPECT_EQ(Plane, d_XY);
    L->GetAngle(L->Point(1), Plane, Angle);
    EXPECT_EQ(Angle, 0);
    // The last point takes the segment before it.
    EXPECT_EQ(L->GetAngle(L->Point(3), Plane, Angle), L->Point(2));
    EXPECT_EQ(Angle, 1350);

    std::unique_ptr<TGdrLine> Far(MakeLine({{-2000000000, 0}, {2000000000, 0}}));
    // The X difference of 4000000000 exceeds a 32-bit Integer. It must raise, since a wrapped
    // difference would yield a plausible but wrong angle.
    EXPECT_THROW(Far->GetAngle(Far->Point(0), Plane, Angle), EIntOverflow);
}

TEST(LineTest, AlignPointFollowsHorizontalAndVerticalSegments)
{
    std::unique_ptr<TGdrLine> L(MakeLine({{0, 0}, {100, 0}, {100, 50}, {200, 90}}));
    // The segment is horizontal, so the next point takes only Y from the given position and keeps
    // its X of 100. For the vertical segment below it is X that is taken over.
    EXPECT_TRUE(L->ALignPoint(L->Point(0), L->Point(1), {70, 30, 0}));
    EXPECT_EQ(L->Point(1)->Position(), (T3DLongPoint{100, 30, 0}));
    EXPECT_TRUE(L->ALignPoint(L->Point(1), L->Point(2), {120, 5, 0}));
    EXPECT_EQ(L->Point(2)->Position(), (T3DLongPoint{120, 50, 0}));
    EXPECT_FALSE(L->ALignPoint(L->Point(2), L->Point(3), {0, 0, 0})); // oblique
    EXPECT_FALSE(L->ALignPoint(L->Point(3), L->Point(3), {0, 0, 0})); // no next point
}

TEST(LineTest, ClosedLinesNeedFourPoints)
{
    std::unique_ptr<TGdrLine> Square(MakeLine({{0, 0}, {10, 0}, {10, 10}, {0, 0}}));
    // Out and back over the same stretch: first and last point coincide, but three points enclose
    // no area, so the line does not count as closed.
    std::unique_ptr<TGdrLine> Back(MakeLine({{0, 0}, {10, 0}, {0, 0}}));
    int Index = -1;
    EXPECT_TRUE(Square->ClosedLine());
    EXPECT_TRUE(Square->ClosedEndPoint(Square->LastPoint(), Index));
    EXPECT_EQ(Index, 3);
    EXPECT_FALSE(Square->ClosedEndPoint(Square->Point(1), Index));
    EXPECT_FALSE(Back->ClosedLine());
    EXPECT_FALSE(Back->ClosedEndPoint(Back->FirstPoint(), Index));
}

TEST(LineTest, UniteLineTakesThePointsInTheOrderTheFlagsChoose)
{
    struct TCase {
        bool FromFirst, Insert;
        std::vector<T3DLongPoint> Result;
    } Cases[] = {
        {true, true, XY({{25, 0}, {20, 0}, {0, 0}, {10, 0}})},
        {true, false, XY({{0, 0}, {10, 0}, {20, 0}, {25, 0}})},
        {false, true, XY({{20, 0}, {25, 0}, {0, 0}, {10, 0}})},
        {false, false, XY({{0, 0}, {10, 0}, {25, 0}, {20, 0}})},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(testing::Message() << "FromFirst " << C.FromFirst << ", Insert " << C.Insert);
        std::unique_ptr<TGdrLine> L(MakeLine({{0, 0}, {10, 0}}));
        std::unique_ptr<TGdrLine> Other(MakeLine({{20, 0}, {25, 0}}));
        // Kept as a pointer to tell moving from copying: this very object has to turn up in the
        // target, while the other line is left empty but still belongs to the caller.
        TJoinPoint* Taken = Other->FirstPoint();
        ASSERT_TRUE(L->UniteLine(C.FromFirst, C.Insert, Other.get(), nullptr));
        EXPECT_EQ(Positions(L.get()), C.Result) << C.FromFirst << C.Insert;
        EXPECT_EQ(Other->Count(), 0);
        EXPECT_GE(L->Points()->IndexOf(Taken), 0); // the point objects move
    }
    // The end met at the same spot is not doubled.
    std::unique_ptr<TGdrLine> L(MakeLine({{0, 0}, {10, 0}}));
    std::unique_ptr<TGdrLine> Other(MakeLine({{10, 0}, {10, 10}}));
    ASSERT_TRUE(L->UniteLine(true, false, Other.get(), nullptr));
    EXPECT_EQ(Positions(L.get()), XY({{0, 0}, {10, 0}, {10, 10}}));
    // Uniting a line with itself is refused; it would be adding to the list it is emptying.
    EXPECT_FALSE(L->UniteLine(true, false, L.get(), nullptr));
}

TEST(LineTest, UniteLineTakesTheFreedMeetingPointOutOfThePageGroups)
{
    // The ends met in a group of two: the group goes off the list; in a group of three the
    // others stay joined.
    for (const bool ThreeWay : {false, true}) {
        SCOPED_TRACE(ThreeWay ? "three members" : "two members");
        std::unique_ptr<TGdrLine> L(MakeLine({{0, 0}, {10, 0}}));
        std::unique_ptr<TGdrLine> Other(MakeLine({{10, 0}, {10, 10}}));
        std::unique_ptr<TGdrLine> Third(MakeLine({{10, 0}, {20, 0}}));
        // Declared after the lines, so the list of groups is destroyed before the points its
        // groups refer to.
        TJoins Joins;
        auto* G = new TJoin;
        G->ConnectPoint(L->LastPoint());
        G->ConnectPoint(Other->FirstPoint());
        if (ThreeWay)
            G->ConnectPoint(Third->FirstPoint());
        Joins.InsertJoin(G);
        ASSERT_TRUE(L->UniteLine(true, false, Other.get(), &Joins));
        EXPECT_EQ(Positions(L.get()), XY({{0, 0}, {10, 0}, {10, 10}}));
        if (ThreeWay) {
            ASSERT_EQ(Joins.Count(), 1);
            // The freed point leaves the group, three members become two, and both remaining
            // points still refer to it.
            EXPECT_EQ(G->Count(), 2);
            EXPECT_EQ(L->Point(1)->JointTo(), G);
            EXPECT_EQ(Third->FirstPoint()->JointTo(), G);
        } else {
            EXPECT_EQ(Joins.Count(), 0) << "a group of one stays listed";
            // With one member left the group is dropped, and the remaining point must not keep a
            // pointer to it.
            EXPECT_EQ(L->Point(1)->JointTo(), nullptr);
        }
    }
}

TEST(LineTest, CanUniteComparesKindAndLook)
{
    // Two equal lines meeting end to end, so that a refusal can only come from the one property
    // changed afterwards.
    auto Pair = [] {
        return std::make_pair(std::unique_ptr<TGdrLine>(MakeLine({{0, 0}, {10, 0}})),
                              std::unique_ptr<TGdrLine>(MakeLine({{10, 0}, {20, 0}})));
    };
    auto [A, B] = Pair();
    EXPECT_TRUE(A->CanUnite(B.get()));
    EXPECT_FALSE(A->CanUnite(nullptr));
    EXPECT_FALSE(A->CanUnite(A.get()));
    const std::vector<std::function<void(TGdrLine&)>> Differences = {
        [](TGdrLine& L) { L.SetPenIndex(0x0000FF); }, [](TGdrLine& L) { L.SetPenWidth(700); },
        [](TGdrLine& L) { L.SetLineStyle(ls_Dash); }, [](TGdrLine& L) { L.SetLay(3); },
        [](TGdrLine& L) { L.SetState(2); },           [](TGdrLine& L) { L.SetObjGrpID(9); },
        [](TGdrLine& L) { L.SetElectrical(true); },   [](TGdrLine& L) { L.SetUseAltPen(true); },
        [](TGdrLine& L) { L.SetCurvedLine(); },       [](TGdrLine& L) { L.SetArcLine(); },
        [](TGdrLine& L) { L.SetFilled(true); },       [](TGdrLine& L) { L.SetSignalsJoint(true); },
    };
    for (std::size_t I = 0; I < Differences.size(); ++I) {
        auto [L1, L2] = Pair();
        Differences[I](*L2);
        // Asked from both sides, because a property compared in only one direction would pass half
        // of this.
        EXPECT_FALSE(L1->CanUnite(L2.get())) << I;
        EXPECT_FALSE(L2->CanUnite(L1.get())) << I;
    }
    auto [E1, E2] = Pair();
    // This also makes the first line electrical, so the link is the only difference between the
    // two.
    E1->SetJumperLink(true);
    E2->SetElectrical(true);
    EXPECT_FALSE(E1->CanUnite(E2.get())); // a jumper link is no plain wire
}

TEST(LineTest, ExtendedSegmentsGoUnlessAPointIsJoined)
{
    // The points at 10 and 20 lie inside a straight run from 0 to 30 and are the candidates for
    // removal; the corner at 30 is not.
    std::unique_ptr<TGdrLine> L(MakeLine({{0, 0}, {10, 0}, {20, 0}, {30, 0}, {30, 10}}));
    EXPECT_TRUE(L->AnyExtendedSegments());
    TJoin Group;
    TJoinPoint Pin({20, 0, 0}, 0);
    // The point at 20 now has a group. Removing it would tear the connection to Pin, so only the
    // point at 10 may go.
    Group.ConnectPoint(L->Point(2));
    Group.ConnectPoint(&Pin);
    L->RemoveExtendedSegments();
    EXPECT_EQ(Positions(L.get()), XY({{0, 0}, {20, 0}, {30, 0}, {30, 10}}));
    // Once unlinked, the point at 20 is an ordinary point in a straight run and goes too.
    Group.LinkPoints(false);
    L->RemoveExtendedSegments();
    EXPECT_EQ(Positions(L.get()), XY({{0, 0}, {30, 0}, {30, 10}}));
    EXPECT_FALSE(L->AnyExtendedSegments());
    L->SetCurvedLine();
    L->InsertLinePointAfter(L->FirstPoint(), {10, 0, 0});
    EXPECT_FALSE(L->AnyExtendedSegments()); // curves are left alone
}

TEST(LineTest, AFailedMoveLeavesTheLineAsItWas)
{
    std::unique_ptr<TGdrLine> L(MakeLine({{0, 0}, {2000000000, 2000000000}}));
    const auto Before = Positions(L.get());
    // The first point could move, but the second would reach 2200000000, above the limit of
    // 2147483647. The new positions must be worked out for the whole line before one is stored, or
    // the line would end up half moved.
    EXPECT_THROW(L->OffsetMove({200000000, 0, 0}), EIntOverflow);
    EXPECT_EQ(Positions(L.get()), Before);
    EXPECT_THROW(L->Move(nullptr, {0, 200000000, 0}, 2, false), EIntOverflow);
    EXPECT_EQ(Positions(L.get()), Before);
    // The failed Move asked for layer 2; the layer too may change only once the positions are
    // known to fit.
    EXPECT_EQ(L->Lay(), 0);
    // The far end lies 2828427125 units from the origin, and a turn by 45 degrees puts all of that
    // on one axis.
    EXPECT_THROW(L->Rotate(false, 450), EIntOverflow);
    EXPECT_EQ(Positions(L.get()), Before);

    std::unique_ptr<TGdrLine> M(MakeLine({{10, 20}, {30, 20}}));
    // Without a reference point the line's first point goes to the target and the rest follow:
    // {10, 20} lands on {0, 0, 5}, and the second point stays 20 to its right.
    M->Move(nullptr, {0, 0, 5}, 4, false);
    EXPECT_EQ(Positions(M.get()), (std::vector<T3DLongPoint>{{0, 0, 5}, {20, 0, 5}}));
    EXPECT_EQ(M->Lay(), 4);
    M->Point(1)->SetSelected(true);
    M->Rotate(true, 900);
    EXPECT_EQ(Positions(M.get()), (std::vector<T3DLongPoint>{{0, 0, 5}, {0, 20, 5}}));
    M->Mirror(true, false);
    EXPECT_EQ(Positions(M.get()), (std::vector<T3DLongPoint>{{0, 0, 5}, {0, 20, 5}}));
    // Scaling works from the given centre: Y 0 becomes 10 - 10 x 2 = -10 and Y 20 becomes 10 + 10
    // x 2 = 30. Z is scaled as well, from 5 to 10 about 0.
    M->ScaleLine(2, {0, 10, 0}, true);
    EXPECT_EQ(Positions(M.get()), (std::vector<T3DLongPoint>{{0, -10, 10}, {0, 30, 10}}));
}

TEST(LineTest, ToggleCornerBetweenRightAngleAndChamfer)
{
    std::unique_ptr<TGdrLine> L(MakeLine({{0, 0}, {1000, 0}, {1000, 1000}}));
    // Starts at a value that is no valid answer here; the call has to reset it to -1 when no point
    // is taken out.
    int SkipIndex = 7;
    TJoinPoint* Skip = nullptr;
    TJoinPoint* New = nullptr;
    // The corner at {1000, 0} is cut back by 200 along both segments, giving {800, 0} and {1000,
    // 200}. The line gains one point, which is returned in New.
    ASSERT_TRUE(L->Toggle45_90dgCorner(L->Point(1), 200, SkipIndex, Skip, New));
    EXPECT_EQ(Positions(L.get()), XY({{0, 0}, {800, 0}, {1000, 200}, {1000, 1000}}));
    EXPECT_EQ(New, L->Point(2));
    EXPECT_EQ(Skip, nullptr);
    EXPECT_EQ(SkipIndex, -1);
    // Called on a chamfer point, the same method restores the right angle. The line loses one
    // point, returned in Skip together with its former index.
    ASSERT_TRUE(L->Toggle45_90dgCorner(L->Point(2), 200, SkipIndex, Skip, New));
    EXPECT_EQ(Positions(L.get()), XY({{0, 0}, {1000, 0}, {1000, 1000}}));
    ASSERT_NE(Skip, nullptr);
    EXPECT_EQ(SkipIndex, 1);
    EXPECT_EQ(New, nullptr);
    delete Skip; // the caller owns the point taken out
    EXPECT_FALSE(L->Toggle45_90dgCorner(L->Point(1), 2000, SkipIndex, Skip, New)); // too short
    EXPECT_FALSE(L->Toggle45_90dgCorner(L->Point(0), 200, SkipIndex, Skip, New));  // an end
}

TEST(LineTest, CloudArcsOfShortChordsBulgeOutwards)
{
    // Given clockwise; the cloud runs the other way round, so that every arc lies outside.
    std::unique_ptr<TGdrLine> L(MakeLine({{0, 0}, {0, 5000}, {10000, 5000}, {10000, 0}, {0, 0}}));
    T3DLongPoint Centre;
    L->CreateCloud(0, 2500, Centre);
    EXPECT_TRUE(L->ArcLine());
    EXPECT_EQ(Centre, (T3DLongPoint{5000, 2500, 0}));
    // Each side is divided into chords of 2500: four on the long sides, two on the short ones, and
    // one more point to close the line.
    EXPECT_EQ(L->Count(), 4 + 2 + 4 + 2 + 1);
    double Area = 0;
    for (int I = 1; I < L->Count(); ++I) {
        const T3DLongPoint A = L->Point(I - 1)->Position(), B = L->Point(I)->Position();
        EXPECT_LE(Distance3D(A, B), 2500.0) << "point " << I;
        // Sums to twice the signed area, positive when the points run counterclockwise. The order
        // given above would make it negative.
        Area += double(A.X) * B.Y - double(B.X) * A.Y;
    }
    EXPECT_GT(Area, 0);
    EXPECT_TRUE(L->ClosedLine());
    const TDocPath Path = L->DrawnPath();
    // Each arc adds ArcLineSteps points to the drawn path, so starting half a step count in and
    // going on by whole ones lands on the arc middles. The check allows one unit for rounding.
    for (std::size_t I = ArcLineSteps / 2; I < Path.size(); I += ArcLineSteps) {
        const TDocPoint& P = Path[I]; // the middle of an arc
        EXPECT_TRUE(P.X < -1 || P.X > 10001 || P.Y < -1 || P.Y > 5001) << I;
    }
}

TEST(LineTest, BendingPointsFollowAnArc)
{
    std::unique_ptr<TGdrLine> L(MakeLine({{0, 0}}));
    TJoinPoint Target({10000, 0, 0}, 0);
    // Factor 1 bends by 90 degrees, to the left of the way (upwards), ten degrees a step.
    ASSERT_TRUE(L->InsertBendingPoint(&Target, 1));
    // 90 degrees in steps of ten make nine segments, hence ten points including the start.
    EXPECT_EQ(L->Count(), 10);
    EXPECT_EQ(L->LastPoint()->Position(), Target.Position());
    for (int I = 1; I + 1 < L->Count(); ++I) {
        const T3DLongPoint P = L->Point(I)->Position();
        // A 90 degree arc over a chord of 10000 has radius 10000 / (2 x sin 45) = 7071.07 and its
        // centre at {5000, -5000}. The tolerance of 2 covers points rounded to whole units.
        EXPECT_NEAR(std::hypot(P.X - 5000.0, P.Y + 5000.0), 7071.07, 2) << "point " << I;
        EXPECT_GT(P.Y, 0) << "point " << I;
    }
    std::unique_ptr<TGdrLine> R(MakeLine({{0, 0}}));
    // A negative factor bends to the other side, and 0 gives a plain straight segment with just
    // the target added.
    ASSERT_TRUE(R->InsertBendingPoint(&Target, -0.5));
    EXPECT_LT(R->Point(1)->Y, 0);
    std::unique_ptr<TGdrLine> S(MakeLine({{0, 0}}));
    ASSERT_TRUE(S->InsertBendingPoint(&Target, 0));
    EXPECT_EQ(S->Count(), 2);
}

TEST(LineTest, CopyHasItsOwnPointsThatRememberTheirGroups)
{
    std::unique_ptr<TGdrLine> L(MakeLine({{0, 0}, {10, 0}}, ls_EmptyBox, 3000));
    L->SetLay(5);
    L->SetInternalID(77);
    TJoin Group;
    TJoinPoint Pin({10, 0, 0}, 0);
    Group.ConnectPoint(L->LastPoint());
    Group.ConnectPoint(&Pin);
    std::unique_ptr<TGdrLine> C(L->Copy());
    EXPECT_TRUE(C->ObjCompare(L.get()));
    EXPECT_NE(C->LastPoint(), L->LastPoint());
    // The copy is not a member of the group, which would otherwise hold a point it was never
    // given. It only remembers the original's group in OldJointTo.
    EXPECT_EQ(C->LastPoint()->JointTo(), nullptr);
    EXPECT_EQ(C->LastPoint()->OldJointTo(), &Group);
    EXPECT_EQ(C->Distance(), 3000);
    EXPECT_EQ(C->Lay(), 5);
    EXPECT_EQ(C->InternalID(), 0); // ids belong to the original
    C->Point(0)->SetPosition({1, 1, 1});
    EXPECT_FALSE(C->ObjCompare(L.get()));
    // Unlink while the group and its points still exist; they are destroyed one after another when
    // the test ends.
    Group.LinkPoints(false);
}

namespace {

// A minimal frame for the factory below. It differs from a plain line only in the type it reports
// and in creating empty lines of its own class.
class TTestFrame : public TGdrLine {
public:
    using TGdrLine::TGdrLine;
    TObjectType LineObjectType() const override { return ot_RefFrame; }
    TGdrLine* NewEmptyLine(int ACapacity) const override
    {
        return new TTestFrame(ACapacity, ls_Solid, 0, 0, 0);
    }
};

} // namespace

TEST(LineTest, ToggleRefFrameKeepsPointsLookAndListPlace)
{
    TLines Lines;
    TGdrLine* L = MakeLine({{0, 0}, {10, 0}, {10, 10}, {0, 0}}, ls_Dash);
    L->SetLay(3);
    L->SetState(2);
    L->SetElectrical(true);
    L->SetObjGrpID(4);
    Lines.InsertLine(MakeLine({{5, 5}, {6, 6}}));
    Lines.InsertLine(L);
    TJoinPoint* First = L->FirstPoint();

    // With no factory set there is nothing to build a frame with. The call must raise before it
    // touches the pointer or the list.
    SetRefFrameFactory({});
    TGdrLine* Same = L;
    EXPECT_THROW(ToggleRefFrame(Same, &Lines), EInvalidOpException);
    EXPECT_EQ(Same, L);
    EXPECT_EQ(Lines.Line(1), L);

    SetRefFrameFactory([](int N) { return new TTestFrame(N, ls_Solid, 0, 0, 0); });
    TGdrLine* Frame = L;
    // The pointer is passed by reference and now names the new object, which has taken the old
    // line's place in the list. From here on the test uses Frame, no longer L.
    ToggleRefFrame(Frame, &Lines);
    EXPECT_EQ(Frame->LineObjectType(), ot_RefFrame);
    EXPECT_EQ(Lines.Line(1), Frame);
    // The point objects are handed over, not copied, so pointers to them stay valid across the
    // change.
    EXPECT_EQ(Frame->FirstPoint(), First);
    EXPECT_EQ(Frame->LineStyle(), ls_Dash);
    EXPECT_EQ(Frame->Lay(), 3);
    EXPECT_EQ(Frame->State(), 2);
    EXPECT_EQ(Frame->ObjGrpID(), 4);
    EXPECT_TRUE(Frame->Electrical());
    // A frame's text sits beyond the end of a straight segment, a line's short of it.
    EXPECT_TRUE(Frame->IsTextPosAtSegment({11000, 0, 0}, {0, 0, 0}, {10000, 0, 0}));
    ToggleRefFrame(Frame, &Lines);
    EXPECT_EQ(Frame->LineObjectType(), ot_Line);
    EXPECT_FALSE(Frame->IsTextPosAtSegment({10000, 0, 0}, {0, 0, 0}, {10000, 0, 0}));
    EXPECT_TRUE(Frame->IsTextPosAtSegment({5000, 9000, 0}, {0, 0, 0}, {10000, 0, 0}));
    EXPECT_FALSE(Frame->IsTextPosAtSegment({0, 0, 0}, {0, 0, 0}, {10000, 0, 0}));
    EXPECT_EQ(Lines.Count(), 2);
    // The factory is shared by the whole program; left in place, it would carry over into tests
    // that run later.
    SetRefFrameFactory({});
}

TEST(LineTest, MovePointWithJoinsLeavesPinsWhereTheyAre)
{
    TJoinPoint A({0, 0, 0}, 0), B({0, 0, 0}, 0), Free({1, 1, 1}, 0);
    TJoin Group;
    Group.ConnectPoint(&A);
    Group.ConnectPoint(&B);
    // A and B are in one group, so moving A takes B along. Free has no group and moves alone.
    MovePointWithJoins(&A, {5, 6, 0});
    EXPECT_EQ(B.Position(), (T3DLongPoint{5, 6, 0}));
    MovePointWithJoins(&Free, {2, 2, 2});
    EXPECT_EQ(Free.Position(), (T3DLongPoint{2, 2, 2}));
    Group.LinkPoints(false);
}

TEST(LineTest, PartLineTexts)
{
    TDefTexts Defaults;
    std::unique_ptr<TGdrLine> L(MakeLine({{0, 0}, {10, 0}}));
    EXPECT_FALSE(L->PartLine());
    EXPECT_EQ(L->Quantity(), 0);
    EXPECT_TRUE(L->MarkArticleBlank());
    // The result tells whether the line has texts afterwards. A single space counts as blank, so
    // no texts are created.
    EXPECT_FALSE(L->CanSetLineTexts(&Defaults, " ", "", "", "", 1)); // all blank: stays plain
    EXPECT_FALSE(L->PartLine());
    EXPECT_TRUE(L->CanSetLineTexts(&Defaults, "-W1", "", "NYM 3x1.5", "", 1));
    ASSERT_TRUE(L->PartLine());
    EXPECT_TRUE(L->LineTexts()->NameText()->IsLineText());
    EXPECT_EQ(L->ComponentName(), "-W1");
    EXPECT_FALSE(L->MarkArticleBlank());
    L->SetQuantity(2.5);
    EXPECT_EQ(L->Quantity(), 2.5);

    std::unique_ptr<TGdrLine> C(L->Copy());
    EXPECT_EQ(C->ComponentName(), "-W1");
    // The copy has its own texts; sharing them would let a change to one line show up in the
    // other.
    EXPECT_NE(C->LineTexts(), L->LineTexts());
    std::unique_ptr<TGdrLine> N(MakeLine({{10, 0}, {20, 0}}));
    EXPECT_FALSE(L->CanUnite(N.get())); // one is a part line
    // Equal texts and an equal quantity make the two unite again. After that the quantity and the
    // name are each changed alone to show that either one prevents it.
    N->CanSetLineTexts(&Defaults, "-W1", "", "NYM 3x1.5", "", 1);
    N->SetQuantity(2.5);
    EXPECT_TRUE(L->CanUnite(N.get()));
    N->SetQuantity(1);
    EXPECT_FALSE(L->CanUnite(N.get()));
    N->CanSetLineTexts(&Defaults, "-W2", "", "NYM 3x1.5", "", 1);
    // Back to the matching quantity, so that the name is the only difference left.
    N->SetQuantity(2.5);
    EXPECT_FALSE(L->CanUnite(N.get()));

    String Value;
    EXPECT_TRUE(L->LineDataMismatch(N.get(), tt_SymbolName, false, Value));
    // Value receives this line's own text, not the one it was compared with.
    EXPECT_EQ(Value, "-W1");
    EXPECT_FALSE(L->LineDataMismatch(C.get(), tt_SymbolName, false, Value));
    EXPECT_TRUE(L->LineDataMismatch(nullptr, tt_SymbolName, true, Value));
    EXPECT_FALSE(L->LineDataMismatch(nullptr, tt_SymbolArticle, false, Value));

    // Without default texts the strings still find a text to live in.
    std::unique_ptr<TGdrLine> Bare(MakeLine({{0, 0}, {10, 0}}));
    EXPECT_TRUE(Bare->CanSetLineTexts(nullptr, "-W9", "", "", "", 1));
    EXPECT_EQ(Bare->ComponentName(), "-W9");

    // Blank strings also undo a part line: its texts are removed and it is a plain line again.
    EXPECT_FALSE(L->CanSetLineTexts(&Defaults, "", "", "", "", 1)); // blank: back to plain
    EXPECT_FALSE(L->PartLine());
    L->PartLineSwitch(&Defaults, 1);
    EXPECT_TRUE(L->PartLine());
    EXPECT_EQ(L->LineTexts()->Count(), 4);
}

TEST(LineTest, PartLineTextsFollowTheirSegments)
{
    TDefTexts Defaults;
    std::unique_ptr<TGdrLine> L(MakeLine({{0, 0}, {10000, 0}, {10000, 10000}}));
    L->CanSetLineTexts(&Defaults, "-W1", "", "A", "", 1);
    TGdrText* Name = L->LineTexts()->NameText();       // beside the first segment
    TGdrText* Article = L->LineTexts()->ArticleText(); // beside the second
    TGdrText* Far = L->LineTexts()->TypeText();        // far from both: stays
    Name->SetPosition({5000, 1000, 0});
    Article->SetPosition({9500, 8000, 0});
    Far->SetPosition({5000, 20000, 0});

    // The corner moves right: the first segment stretches, the second turns; each text keeps its
    // place along and beside its segment.
    L->MoveLinePointAndTexts(L->Points()->Point(1), {20000, 0, 0});
    // The text sat halfway along the first segment, 1000 above it. The segment is now 20000 long,
    // so halfway is 10000; the distance beside it is not scaled.
    EXPECT_EQ(Name->Position(), (T3DLongPoint{10000, 1000, 0}));
    // The text was 80 percent along and 500 to the left. On the turned segment 80 percent is
    // {12000, 8000}, and 500 to its left takes off 354 in both X and Y.
    EXPECT_EQ(Article->Position(), (T3DLongPoint{11646, 7646, 0}));
    EXPECT_EQ(Far->Position(), (T3DLongPoint{5000, 20000, 0}));
    EXPECT_FALSE(Name->Processed());

    // Turning and mirroring take the placed texts along and leave unplaced ones at the origin.
    L->LineTexts()->FunctionText()->SetPosition({0, 0, 0});
    L->Rotate(false, 900);
    // A quarter turn about the origin takes {10000, 1000} to {-1000, 10000}, and the text's own
    // direction turns with it.
    EXPECT_EQ(Name->Position(), (T3DLongPoint{-1000, 10000, 0}));
    EXPECT_EQ(Name->Direction(), 900);
    EXPECT_EQ(L->LineTexts()->FunctionText()->Position(), (T3DLongPoint{0, 0, 0}));
    L->OffsetMove({5, 5, 0});
    EXPECT_EQ(Name->Position(), (T3DLongPoint{-995, 10005, 0}));
}

// The layout router's force arrows and air links (its own lines without the wire bit) show the
// placement on screen: printing and the pictures that leave the screen markers out leave them out
// too. Routed wires, cores and jumpers, edited or not, and other clients' ids draw everywhere.
TEST(LineTest, RouterArrowsAndAirLinksDrawOnScreenOnly)
{
    struct TCase {
        Cardinal Id;
        bool Aid;
    };
    const TCase Cases[] = {{0xF1000000, true},  {0xF2000000, true},  {0xF2000007, true},
                           {0xF4000003, false}, {0xF4800003, false}, {0xF4400003, false},
                           {0xFC000003, false}, {0x03000000, false}, {0, false}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(QString::number(C.Id, 16).toStdString());
        std::unique_ptr<TGdrLine> L(MakeLine({{10000, 50000}, {90000, 50000}}));
        // Ids with the top bit set turn negative in this cast, so they have to be told apart by
        // their bits, not by size.
        L->SetInternalOleID(int(C.Id));
        EXPECT_EQ(L->RouterScreenAid(), C.Aid);
        const auto Ink = [&](bool AMarkers, bool APrinting) {
            // A fresh canvas for each call, so that ink from one drawing is not counted in the
            // next.
            modeltest::TDrawFixture Fix(100, 100, TLongPoint{100000, 100000});
            const TSwitchSaver<bool> Markers(ShowMarkers, AMarkers);
            Fix.DC->SetPrinting(APrinting);
            L->Draw(Fix.DC.get());
            return modeltest::InkCount(Fix.Bitmap.Image());
        };
        // First shows that the line draws at all; without this, no ink in the next two checks
        // would prove nothing.
        EXPECT_GT(Ink(true, false), 0) << "on screen";
        EXPECT_EQ(Ink(false, false) > 0, !C.Aid) << "without the screen markers";
        EXPECT_EQ(Ink(true, true) > 0, !C.Aid) << "printed";
    }
}
