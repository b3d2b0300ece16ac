#pragma once

#include "foundation/Geometry.h"

// Angles are integers in tenths of a degree, counter-clockwise, normally 0..3599.
// A drawing plane is reached from XY by exchanging Y and Z (d_XZ) or X and Z (d_YZ).

Integer NormalizeAngle(Int64 A);
Integer AngleSum(Integer A, Integer B);
void AngleSum(Integer A, Integer B, Integer& R);
void AddAngle(Integer& A, Integer D);
Integer AngleDifference(Integer A, Integer B);

// Direction from A to B in the XY plane; exact on the axes, 0 for equal points.
Integer DirectionBetweenPoints(const T3DLongPoint& A, const T3DLongPoint& B);
// The same from four integers; raises EIntOverflow when a difference leaves the 32-bit range.
Integer DirectionOfVector(Integer X1, Integer Y1, Integer X2, Integer Y2);

// NegateX mirrors about the vertical axis, otherwise about the horizontal one. An arc keeps its
// counter-clockwise sense by exchanging start and end; the full circle 0..3600 stays.
void MirrorAngle(bool NegateX, Integer& A);
void MirrorArcAngles(bool NegateX, Integer& Start, Integer& End);

void RotateLongPoint(TLongPoint& P, Integer Angle);                     // checked
void Rotate3DPoint(TXYDirection Plane, T3DLongPoint& P, Integer Angle); // saturating
void Mirror3DPoint(bool Vertical, TXYDirection Plane, T3DLongPoint& P); // checked

void SwapAxesForPlane(TXYDirection Plane, Integer& X, Integer& Y, Integer& Z);
TXYDirection SwapAxisIfOdd(TXYDirection Plane, Integer N);
void ConvertPlaneCoordinates(TXYDirection FromPlane, TXYDirection ToPlane, T3DLongPoint& P);

// Moves B so that A-B runs horizontally or vertically (or at 45 degrees with Allow45) in the
// plane's coordinates; true when B changed. Checked: B is unchanged when EIntOverflow is raised.
bool ConstrainToOrthoDirection(bool Allow45, TXYDirection Plane, const T3DLongPoint& A,
                               T3DLongPoint& B);
