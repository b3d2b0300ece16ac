/*
 * Answers position questions about segments and computes intersections, dimension points and strip
 * corners on integer coordinates. The routines keep no state and share the small helpers at the
 * top. Coordinate differences go through Delta, which widens before subtracting; calculated
 * positions are rounded or saturated only when they are turned back into coordinates.
 */
#include "foundation/Segments.h"

#include <algorithm>
#include <cmath>

namespace {

Int64 Delta(Integer A, Integer B)
{
    // The difference of two Integers can need 33 bits, so both are widened first.
    return Int64(B) - Int64(A);
}

int Sign(Int64 V)
{
    return (V > 0) - (V < 0);
}

bool WithinSpan(Integer V, Integer A, Integer B)
{
    return std::min(A, B) <= V && V <= std::max(A, B);
}

bool StrictlyWithin(Integer V, Integer A, Integer B)
{
    return std::min(A, B) < V && V < std::max(A, B);
}

} // namespace

Integer DirectionFromSegmentToPoint(const T3DLongPoint& P, const T3DLongPoint& S,
                                    const T3DLongPoint& E)
{
    // A segment of zero length also lands here: with S = E = (5, 5), the point (9, 5) gives 0 and
    // (5, 9) gives -1.
    if (S.X == E.X) {
        if (!WithinSpan(P.Y, S.Y, E.Y) || P.X == S.X)
            return -1;
        return P.X > S.X ? 0 : 1800;
    }
    if (S.Y == E.Y) {
        if (!WithinSpan(P.X, S.X, E.X) || P.Y == S.Y)
            return -1;
        return P.Y > S.Y ? 900 : 2700;
    }
    return -1;
}

bool IsStraightContinuation(const T3DLongPoint& A, const T3DLongPoint& B, const T3DLongPoint& C)
{
    const Int64 U[3] = {Delta(A.X, B.X), Delta(A.Y, B.Y), Delta(A.Z, B.Z)};
    const Int64 V[3] = {Delta(B.X, C.X), Delta(B.Y, C.Y), Delta(B.Z, C.Z)};
    // The cross product alone would accept a line that turns back: for (0,0), (10,0), (4,0) the
    // steps 10 and -6 are parallel but differ in sign. A repeated point passes only when all three
    // coincide.
    for (int I = 0; I < 3; ++I) {
        if (Sign(U[I]) != Sign(V[I]))
            return false;
    }
    // Equal slopes: the cross product vanishes. Products of 33-bit differences need 128 bits.
    for (int I = 0; I < 3; ++I) {
        const int J = (I + 1) % 3;
        if (__int128(U[I]) * V[J] != __int128(U[J]) * V[I])
            return false;
    }
    return true;
}

Integer IntersectLines(const TLongRect& Rect, const T3DLongPoint& P1, const T3DLongPoint& P2,
                       Integer& Which, TIntersectMode Mode, T3DLongPoint& A, T3DLongPoint& B)
{
    // Set first so that every early return leaves Which and the result equal.
    Which = -1;
    const Int64 D1X = Delta(P1.X, P2.X);
    const Int64 D1Y = Delta(P1.Y, P2.Y);
    const Int64 D2X = Delta(A.X, B.X);
    const Int64 D2Y = Delta(A.Y, B.Y);
    const __int128 Denominator = __int128(D1X) * D2Y - __int128(D1Y) * D2X;
    if (Denominator == 0)
        return -1; // parallel, or one of the lines has no length
    const Int64 AX = Delta(P1.X, A.X);
    const Int64 AY = Delta(P1.Y, A.Y);
    // S is the position along P1-P2 and is not limited to 0..1, since whole lines are intersected.
    // For P1 (0,0), P2 (10,0), A (4,-5), B (4,5) the denominator is 100 and S = 40 / 100 = 0.4,
    // which gives (4, 0).
    const long double S =
        static_cast<long double>(__int128(AX) * D2Y - __int128(AY) * D2X) / Denominator;
    const long double X = std::nearbyint(P1.X + S * D1X);
    const long double Y = std::nearbyint(P1.Y + S * D1Y);
    // Tested before the conversion to Integer, so that a far-off intersection of nearly parallel
    // lines is turned down and never cast. Top is the larger Y.
    if (X < Rect.Left || X > Rect.Right || Y < Rect.Bottom || Y > Rect.Top)
        return -1;
    const Integer IX = Integer(X);
    const Integer IY = Integer(Y);
    bool ReplaceA = Mode == TIntersectMode::ReplaceA;
    if (Mode == TIntersectMode::Nearer) {
        // Squares are taken in double because the square of a 33-bit difference can exceed Int64.
        const auto Distance2 = [IX, IY](const T3DLongPoint& P) {
            const double DX = double(Delta(P.X, IX));
            const double DY = double(Delta(P.Y, IY));
            return DX * DX + DY * DY;
        };
        ReplaceA = Distance2(A) <= Distance2(B);
    }
    T3DLongPoint& Target = ReplaceA ? A : B;
    Target.X = IX;
    Target.Y = IY;
    Which = ReplaceA ? 0 : 1;
    return Which;
}

T3DLongPoint MeasureProjectionPoint(const T3DLongPoint& Start, const T3DLongPoint& End,
                                    const T3DLongPoint& Cursor, TMeasureDir Direction)
{
    switch (Direction) {
    case md_Horizontal:
        return {Cursor.X, End.Y, Cursor.Z};
    case md_Vertical:
        return {End.X, Cursor.Y, Cursor.Z};
    case md_Sloping: {
        // Projection of the cursor onto the normal (-dy, dx) of Start-End through End.
        const double NX = -double(Delta(Start.Y, End.Y));
        // For Start (0,0), End (10,0) and cursor (14,6) the normal is (0, 10), F = 60 / 100 = 0.6,
        // and the result is (10, 6).
        const double NY = double(Delta(Start.X, End.X));
        const double N2 = NX * NX + NY * NY;
        // Start and End coincide in the plane, so there is no normal and the division below would
        // be by zero.
        if (N2 == 0)
            return {End.X, End.Y, Cursor.Z};
        const double F =
            (double(Delta(End.X, Cursor.X)) * NX + double(Delta(End.Y, Cursor.Y)) * NY) / N2;
        return {SaturatedCoordinate(End.X + F * NX), SaturatedCoordinate(End.Y + F * NY), Cursor.Z};
    }
    default:
        return Cursor;
    }
}

bool MatchesLengthRule(Integer Request, Integer Rule)
{
    if (Rule == 0 || Request < 0)
        return true;
    if (Rule > 0)
        return Request == Rule;
    // Rule -50 accepts 50 and 60 but not 40. Widening comes before the negation, which would
    // overflow for the most negative Integer.
    return Int64(Request) >= -Int64(Rule);
}

namespace {

bool VerticalCrossesHorizontal(const T3DLongPoint& V1, const T3DLongPoint& V2,
                               const T3DLongPoint& H1, const T3DLongPoint& H2)
{
    // Both tests are strict, so segments that merely touch at an end, as in a T or an L, do not
    // cross, and neither does one of zero length.
    return V1.X == V2.X && H1.Y == H2.Y && StrictlyWithin(H1.Y, V1.Y, V2.Y) &&
           StrictlyWithin(V1.X, H1.X, H2.X);
}

} // namespace

bool CrossingOfOrthogonalSegments(const T3DLongPoint& A1, const T3DLongPoint& A2,
                                  const T3DLongPoint& B1, const T3DLongPoint& B2, T3DLongPoint& C)
{
    if (VerticalCrossesHorizontal(A1, A2, B1, B2)) {
        C = {A1.X, B1.Y, A1.Z};
        return true;
    }
    // The same test with the roles exchanged; the Z still comes from A1.
    if (VerticalCrossesHorizontal(B1, B2, A1, A2)) {
        C = {B1.X, A1.Y, A1.Z};
        return true;
    }
    return false;
}

void ThickSegmentCorners(const T3DLongPoint& Start, const T3DLongPoint& End, Integer Width,
                         std::array<T3DLongPoint, 4>& Corners, bool ExtendStart, bool ExtendEnd,
                         Integer Extension)
{
    const double DX = double(Delta(Start.X, End.X));
    const double DY = double(Delta(Start.Y, End.Y));
    const double Length = std::hypot(DX, DY);
    // A segment of zero length gets a zero direction, so extension and width have no effect and
    // all four corners fall on its ends.
    const double UX = Length == 0 ? 0 : DX / Length;
    const double UY = Length == 0 ? 0 : DY / Length;
    const auto Moved = [](const T3DLongPoint& P, double MX, double MY) {
        return T3DLongPoint{SaturatedCoordinate(P.X + MX), SaturatedCoordinate(P.Y + MY), P.Z};
    };
    T3DLongPoint S = Start;
    T3DLongPoint E = End;
    const double HalfExtension = Extension / 2.0;
    // The direction was taken from the original ends, so moving S and E here does not alter it.
    if (Extension != 0 && ExtendStart)
        S = Moved(S, std::nearbyint(-UX * HalfExtension), std::nearbyint(-UY * HalfExtension));
    if (Extension != 0 && ExtendEnd)
        E = Moved(E, std::nearbyint(UX * HalfExtension), std::nearbyint(UY * HalfExtension));
    const double HalfWidth = Width / 2.0;
    // The offset is rounded once and used at both ends and on both sides, which keeps the long
    // edges parallel and the strip symmetric. From (0,0) to (10,0) with width 4 it is (0, 2),
    // giving (0,-2), (10,-2), (10,2), (0,2). An odd width cannot be kept exactly: 3 has a half of
    // 1.5, which rounds to 2 and makes the strip 4 wide.
    const double WX = std::nearbyint(-UY * HalfWidth);
    const double WY = std::nearbyint(UX * HalfWidth);
    Corners = {Moved(S, -WX, -WY), Moved(E, -WX, -WY), Moved(E, WX, WY), Moved(S, WX, WY)};
}
