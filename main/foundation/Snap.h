#pragma once

#include "foundation/Geometry.h"

// Snapping to the grid of a drawing plane. A grid below 1 means no snapping.

TSnap InitSnap(Integer Snap, TXYDirection XYDirection);

// The nearest multiple of Grid, an exact half going to the even quotient. A multiple beyond
// +-2147483647 is replaced by the next one inwards, so the value stays on the grid.
void SnapValueToGrid(Integer& V, Integer Grid);
void SnapValueToGridY(Integer& V, Integer Grid);

// The two coordinates of the snap's plane (X unless d_YZ, Y unless d_XZ, Z unless d_XY);
// nothing while an object-snap search runs.
void SnapPoint(T3DLongPoint& P, const TSnap& ASnap);
T3DLongPoint SnapPointCopy(const T3DLongPoint& P, const TSnap& ASnap);
void SnapLongPointToGrid(TLongPoint& P, Integer Grid);
void Snap3DPointToGrid(T3DLongPoint& P, Integer Grid);

// Catches P on the segment A-B: true when P lies near it, P then moved onto it. P is unchanged
// when the result is false.
bool SnapPointOntoSegment3D(const T3DLongPoint& A, const T3DLongPoint& B, const TSnap& ASnap,
                            T3DLongPoint& P);
