#pragma once

#include "foundation/Geometry.h"

#include <array>

// Small segment geometry of the editing commands and the exports. Points are 3-D; the flat
// routines work in X and Y and leave Z as stated.

// Side of an axis-parallel segment S-E on which P lies: 0 (right) or 1800 (left) for a
// vertical segment, 900 (above) or 2700 (below) for a horizontal one; -1 when P lies outside
// the segment's span (ends included), on the segment's own line, or the segment is oblique.
Integer DirectionFromSegmentToPoint(const T3DLongPoint& P, const T3DLongPoint& S,
                                    const T3DLongPoint& E);

// A, B, C on one straight line in this order: B - A and C - B point the same way on every axis.
bool IsStraightContinuation(const T3DLongPoint& A, const T3DLongPoint& B, const T3DLongPoint& C);

// Which of A and B IntersectLines replaces.
enum class TIntersectMode {
    Nearer,   // the one nearer to the intersection (A on a tie)
    ReplaceA, // always A
    ReplaceB  // always B
};

// Intersects the line through P1, P2 with the line through A, B in the XY plane. The rounded
// intersection must lie in Rect (borders included). Returns -1 when there is none (parallel
// lines, a line of zero length, outside Rect); otherwise 0 when A, 1 when B was moved onto it
// (keeping its Z). Which receives the same value.
Integer IntersectLines(const TLongRect& Rect, const T3DLongPoint& P1, const T3DLongPoint& P2,
                       Integer& Which, TIntersectMode Mode, T3DLongPoint& A, T3DLongPoint& B);

// End point of a dimension line from Start to End following the cursor: md_Horizontal the
// cursor's X at End's Y, md_Vertical the cursor's Y at End's X, md_Sloping the foot of the
// perpendicular from the cursor onto the line through End square to Start-End; Z is the
// cursor's. Any other direction gives the cursor.
T3DLongPoint MeasureProjectionPoint(const T3DLongPoint& Start, const T3DLongPoint& End,
                                    const T3DLongPoint& Cursor, TMeasureDir Direction);

// Rule 0 or a negative request always matches; a positive rule needs the same value, a negative
// rule a request of at least its absolute value.
bool MatchesLengthRule(Integer Request, Integer Rule);

// A vertical and a horizontal segment (in either order) crossing strictly inside both; the
// crossing takes A1's Z. C is set only when the result is true.
bool CrossingOfOrthogonalSegments(const T3DLongPoint& A1, const T3DLongPoint& A2,
                                  const T3DLongPoint& B1, const T3DLongPoint& B2, T3DLongPoint& C);

// The corners of a strip of width Width along Start-End: A = start - w, B = end - w,
// C = end + w, D = start + w, with w the rounded offset of half the width to the left of the
// segment. With Extension not 0, Start first moves back and End forward by half of it when
// asked. Works in X and Y, the corners keep the Z of their end; results saturate.
void ThickSegmentCorners(const T3DLongPoint& Start, const T3DLongPoint& End, Integer Width,
                         std::array<T3DLongPoint, 4>& Corners, bool ExtendStart, bool ExtendEnd,
                         Integer Extension);
