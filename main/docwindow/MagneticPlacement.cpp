/*
 * Decides where a moving box is pulled when it comes close to other boxes. A caller first picks a
 * target by index, with the neighbour search for edges that face each other or the area search for
 * edges on the same side. The side is then determined for that one target, and the corrected
 * reference point is computed from the side. The functions keep no state, and Y grows upwards, so
 * a box's Top is at least its Bottom. Distances are taken in 64 bits.
 */
#include "docwindow/MagneticPlacement.h"

#include <cstdlib>

namespace {

// Page coordinates are never negative, so the plain distance stands for the comparison of
// absolute values.
Int64 Dist(Integer A, Integer B)
{
    // Both values are widened before subtracting, so the difference of two far apart coordinates
    // cannot overflow.
    return std::llabs(Int64(A) - Int64(B));
}

bool Near(Integer A, Integer B, Integer ADistance)
{
    return Dist(A, B) <= ADistance;
}

bool XOverlap(const TLongRect& M, const TLongRect& T)
{
    // Boxes that merely touch count as overlapping, since only a strict gap separates them.
    return !(M.Right < T.Left || T.Right < M.Left);
}

bool YOverlap(const TLongRect& M, const TLongRect& T)
{
    return !(M.Top < T.Bottom || T.Top < M.Bottom);
}

// For separate boxes this is the free space between them: M from 0 to 100 and T from 130 to 200
// give 30. For overlapping ones it is the smaller distance between opposite edges: with T from 90
// to 200 it is min(200, 10) = 10.
Int64 XGap(const TLongRect& M, const TLongRect& T)
{
    if (M.Right < T.Left)
        return Int64(T.Left) - M.Right;
    if (T.Right < M.Left)
        return Int64(M.Left) - T.Right;
    return std::min(Dist(M.Left, T.Right), Dist(M.Right, T.Left));
}

Int64 YGap(const TLongRect& M, const TLongRect& T)
{
    if (M.Top < T.Bottom)
        return Int64(T.Bottom) - M.Top;
    if (T.Top < M.Bottom)
        return Int64(M.Bottom) - T.Top;
    return std::min(Dist(M.Bottom, T.Top), Dist(M.Top, T.Bottom));
}

} // namespace

Integer MagneticDistanceOf(Integer ASetting)
{
    // Zero is kept as a setting of its own; edges then have to coincide to be near.
    return ASetting < 0 ? 25000 : ASetting;
}

int FindMagneticNeighbour(const TLongRect& M, const std::vector<TLongRect>& ATargets,
                          Integer ADistance)
{
    Int64 Best = 100000000;
    int Index = -1;
    for (int I = 0; I < int(ATargets.size()); ++I) {
        const TLongRect& T = ATargets[std::size_t(I)];
        // Stacked boxes are compared by their vertical gap, boxes side by side by their horizontal
        // one. A target may pass both tests, and its smaller gap then counts.
        if ((Near(M.Top, T.Bottom, ADistance) || Near(M.Bottom, T.Top, ADistance)) &&
            XOverlap(M, T)) {
            const Int64 D = YGap(M, T);
            if (D < Best) {
                Best = D;
                Index = I;
            }
        }
        if ((Near(M.Right, T.Left, ADistance) || Near(M.Left, T.Right, ADistance)) &&
            YOverlap(M, T)) {
            const Int64 D = XGap(M, T);
            if (D < Best) {
                Best = D;
                Index = I;
            }
        }
    }
    return Index;
}

int FindMagneticArea(const TLongRect& M, const std::vector<TLongRect>& AAreas, Integer ADistance)
{
    // Starting from 0 with a strict comparison leaves out an area whose measure is 0, even if its
    // edges line up.
    Int64 Best = 0;
    int Index = -1;
    for (int I = 0; I < int(AAreas.size()); ++I) {
        const TLongRect& T = AAreas[std::size_t(I)];
        if ((Near(M.Top, T.Top, ADistance) || Near(M.Bottom, T.Bottom, ADistance)) &&
            XOverlap(M, T)) {
            // The measure runs across the matching edge and favours the deeper overlap. With M
            // from 100 to 300 in an area from 0 to 1000 it is min(900, 300) = 300.
            const Int64 D = XGap(M, T);
            if (D > Best) {
                Best = D;
                Index = I;
            }
        }
        if ((Near(M.Left, T.Left, ADistance) || Near(M.Right, T.Right, ADistance)) &&
            YOverlap(M, T)) {
            const Int64 D = YGap(M, T);
            if (D > Best) {
                Best = D;
                Index = I;
            }
        }
    }
    return Index;
}

TMagneticSide MagneticSideOf(const TLongRect& M, const TLongRect& T, Integer ADistance, bool AShift)
{
    TMagneticSide Side = ms_None;
    // With Shift the tests run in sequence and the last match wins, not the nearest: a box near
    // both the top and the right edge of T gets ms_Right.
    if (AShift) {
        if (Near(M.Bottom, T.Bottom, ADistance) && XOverlap(M, T))
            Side = ms_Below;
        if (Near(M.Top, T.Top, ADistance) && XOverlap(M, T))
            Side = ms_Above;
        if (Near(M.Left, T.Left, ADistance) && YOverlap(M, T))
            Side = ms_Left;
        if (Near(M.Right, T.Right, ADistance) && YOverlap(M, T))
            Side = ms_Right;
        return Side;
    }
    Int64 Limit = ADistance;
    auto Try = [&](Integer A, Integer B, bool Overlap, TMagneticSide ASide) {
        const Int64 D = Dist(A, B);
        // Limit shrinks with each match, so the closest pair of edges wins and a tie stays with
        // the side tried first.
        if (D <= ADistance && Overlap && D < Limit) {
            Limit = D;
            Side = ASide;
        }
    };
    Try(M.Top, T.Bottom, XOverlap(M, T), ms_Below);
    Try(M.Bottom, T.Top, XOverlap(M, T), ms_Above);
    Try(M.Right, T.Left, YOverlap(M, T), ms_Left);
    Try(M.Left, T.Right, YOverlap(M, T), ms_Right);
    return Side;
}

// On the matched axis the edges are made to meet; on the other axis the target's reference
// coordinate is taken over. For ms_None the proposed point comes back unchanged.
TLongPoint MagneticPoint(TMagneticSide ASide, const TLongPoint& AProposed, const TLongPoint& P,
                         const TLongRect& H, const TLongRect& B, bool AShift)
{
    TLongPoint R = AProposed;
    switch (ASide) {
    case ms_Below:
        R.X = P.X;
        // With P.Y 1000, H.Bottom -200 and B.Top 300 the result is 500, which puts the moving
        // box's top at 800, exactly the target's bottom. With Shift, B.Bottom is subtracted
        // instead, so the two bottoms line up.
        R.Y = SaturatedCoordinate(Int64(P.Y) + H.Bottom - (AShift ? B.Bottom : B.Top));
        break;
    case ms_Above:
        R.X = P.X;
        R.Y = SaturatedCoordinate(Int64(P.Y) + H.Top - (AShift ? B.Top : B.Bottom));
        break;
    case ms_Left:
        R.Y = P.Y;
        R.X = SaturatedCoordinate(Int64(P.X) + H.Left - (AShift ? B.Left : B.Right));
        break;
    case ms_Right:
        R.Y = P.Y;
        R.X = SaturatedCoordinate(Int64(P.X) + H.Right - (AShift ? B.Right : B.Left));
        break;
    case ms_None:
        break;
    }
    return R;
}

TLongRect MovedRect(const TLongRect& R, Integer DX, Integer DY)
{
    // The values follow the order Top, Left, Bottom, Right. Each sum is formed in 64 bits so that
    // it reaches the saturation unwrapped; an edge at the limit stops there while the opposite one
    // may still move, which changes the box's size.
    return TLongRect{
        SaturatedCoordinate(Int64(R.Top) + DY), SaturatedCoordinate(Int64(R.Left) + DX),
        SaturatedCoordinate(Int64(R.Bottom) + DY), SaturatedCoordinate(Int64(R.Right) + DX)};
}
