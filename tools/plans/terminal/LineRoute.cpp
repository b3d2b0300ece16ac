/*
 * Builds the path of a line between two pins by coordinate arithmetic alone. SideFlag tells on
 * which side the other symbol lies, and CalcLineEndPoints uses that for one end, deriving each of
 * its five points from earlier ones. LineRoute joins the left points, two track points and the
 * right points in reverse, and ThinRoute reduces such a list to its corners. Y grows upwards.
 */
#include "tools/plans/terminal/LineRoute.h"

#include "tools/toolkit/PlanHelpers.h"

#include "tools/plans/terminal/RowArith.h"

namespace termplan {

using plan::TDirection;

namespace {

constexpr int32_t FanOutStep = 2500;

int32_t Add(int64_t A, int64_t B)
{
    return Narrow(A + B);
}

bool Known(TDirection ADir)
{
    return ADir == plan::dirLeft || ADir == plan::dirRight || ADir == plan::dirUp ||
           ADir == plan::dirDown;
}

} // namespace

TLineEndPoints CalcLineEndPoints(TPoint AQ, TPoint AP, const TRect& AB, bool AG, bool AV,
                                 TDirection ADir, int32_t AFanOutShift, int32_t ABandOffset)
{
    const int64_t a = AFanOutShift, b = ABandOffset;
    // The fan-out shift with its sign for each axis: l goes into y, h into x. Extensions of two
    // lines with shifts 1000 and -1000 thus end 2000 apart.
    const int64_t l = AV ? (AG ? a : -a) : a;
    const int64_t h = AV ? -a : (AG ? -a : a);
    TLineEndPoints E;
    E.Pin = {Add(AQ.X, AP.X), Add(AQ.Y, AP.Y)};
    E.FanOut = E.Edge = E.Extension = E.Turn = E.Pin;
    // Without a known direction all five points stay on the pin.
    if (!Known(ADir))
        return E;
    TPoint& F = E.FanOut;
    // One step out and the shift sideways: a left pin at (10000, 4000) with shift 1000 fans out to
    // (7500, 3000).
    if (a != 0) {
        switch (ADir) {
        case plan::dirLeft:
            F = {Add(F.X, -FanOutStep), Add(F.Y, -a)};
            break;
        case plan::dirRight:
            F = {Add(F.X, FanOutStep), Add(F.Y, a)};
            break;
        case plan::dirUp:
            F = {Add(F.X, a), Add(F.Y, FanOutStep)};
            break;
        default:
            F = {Add(F.X, -a), Add(F.Y, -FanOutStep)};
            break;
        }
    }
    // Out of the box, snapped away from the symbol.
    TPoint& Ed = E.Edge;
    Ed = F;
    // The further of fan-out point and box edge counts, as either may stick out more. With a snap
    // of 1000, 9300 becomes 9000 on the left and 10300 becomes 11000 on the right.
    switch (ADir) {
    case plan::dirLeft:
        Ed.X = FloorToSnap(std::min(F.X, Add(AQ.X, AB.Left)));
        break;
    case plan::dirRight:
        Ed.X = CeilToSnap(std::max(F.X, Add(AQ.X, AB.Right)));
        break;
    case plan::dirUp:
        Ed.Y = CeilToSnap(std::max(F.Y, Add(AQ.Y, AB.Top)));
        break;
    default:
        Ed.Y = FloorToSnap(std::min(F.Y, Add(AQ.Y, AB.Bottom)));
        break;
    }
    TPoint& X = E.Extension;
    X = Ed;
    const bool AlongTracks = AV ? (ADir == plan::dirUp || ADir == plan::dirDown)
                                : (ADir == plan::dirLeft || ADir == plan::dirRight);
    // Takes the fan-out step back before the band offset is added. For an upward pin under AV and
    // AG, with edge 20000, shift 1000 and band offset 3000: 20000 - 2500 + 3000 - 1000 = 19500.
    if (a != 0 && AlongTracks) {
        switch (ADir) {
        case plan::dirLeft:
            X.X = Add(Ed.X, FanOutStep);
            break;
        case plan::dirRight:
            X.X = Add(Ed.X, -FanOutStep);
            break;
        case plan::dirUp:
            X.Y = Add(Ed.Y, -FanOutStep);
            break;
        default:
            X.Y = Add(Ed.Y, FanOutStep);
            break;
        }
    }
    switch (ADir) {
    case plan::dirLeft:
        X.X = Add(X.X, -b - h);
        break;
    case plan::dirRight:
        X.X = Add(X.X, b - h);
        break;
    case plan::dirUp:
        X.Y = Add(X.Y, b - l);
        break;
    default:
        X.Y = Add(X.Y, -b - l);
        break;
    }
    // A pin pointing away from the other end passes its symbol on the far side of the row.
    TPoint& T = E.Turn;
    T = X;
    if (AV && ((AG && ADir == plan::dirLeft) || (!AG && ADir == plan::dirRight)))
        T.Y = FloorToSnap(Add(int64_t(AQ.Y) + AB.Bottom, -b + l));
    else if (!AV && ((AG && ADir == plan::dirUp) || (!AG && ADir == plan::dirDown)))
        T.X = CeilToSnap(Add(int64_t(AQ.X) + AB.Right, b + h));
    return E;
}

bool SideFlag(TPoint AQLeft, TPoint AQRight, bool AV)
{
    // Both tests are strict, so symbols at the same coordinate give false.
    return AV ? AQLeft.X < AQRight.X : AQLeft.Y > AQRight.Y;
}

std::vector<TPoint> LineRoute(const TLineEndPoints& ALeft, const TLineEndPoints& ARight,
                              int32_t ATrack, bool AV)
{
    // Each track point takes its other coordinate from the turn, so the pieces from turn to track
    // and along the track are parallel to the axes.
    const TPoint LeftTrack = AV ? TPoint{ATrack, ALeft.Turn.Y} : TPoint{ALeft.Turn.X, ATrack};
    const TPoint RightTrack = AV ? TPoint{ATrack, ARight.Turn.Y} : TPoint{ARight.Turn.X, ATrack};
    return {ALeft.Pin,  ALeft.FanOut, ALeft.Edge,       ALeft.Extension, ALeft.Turn,    LeftTrack,
            RightTrack, ARight.Turn,  ARight.Extension, ARight.Edge,     ARight.FanOut, ARight.Pin};
}

std::vector<TPoint> ThinRoute(const std::vector<TPoint>& APoints)
{
    std::vector<TPoint> Kept;
    for (std::size_t I = 0; I < APoints.size(); ++I) {
        const TPoint& P = APoints[I];
        if (I > 0 && I + 1 < APoints.size()) {
            const TPoint& Before = APoints[I - 1];
            const TPoint& After = APoints[I + 1];
            // The last kept point matters where points coincide. In (0, 0), (5, 0), (5, 0), (5, 4)
            // the first (5, 0) is dropped; the second lines up with both neighbours in x, but not
            // with (0, 0), and stays. Otherwise the corner would become a diagonal.
            const TPoint& Last = Kept.back();
            if ((Before.X == P.X && After.X == P.X && Last.X == P.X) ||
                (Before.Y == P.Y && After.Y == P.Y && Last.Y == P.Y))
                continue;
        }
        Kept.push_back(P);
    }
    return Kept;
}

} // namespace termplan
