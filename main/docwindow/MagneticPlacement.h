#pragma once
// The rules of magnetic placement on plain rectangles: which neighbour or marked area a moving
// box is pulled to, from which side, and where its reference point goes. The window feeds them
// the page's symbols (or area rectangles) and applies the result.

#include "foundation/Geometry.h"

#include <vector>

// Sides of a match: none, below, above, left of, right of the target.
enum TMagneticSide {
    ms_None,
    ms_Below,
    ms_Above,
    ms_Left,
    ms_Right
};

// The magnetic distance of a setting: a negative one is the 25 mm default.
Integer MagneticDistanceOf(Integer ASetting);

// The neighbour M comes nearest to, facing edges within ADistance and overlapping across;
// the first of equal gaps wins. -1 when none.
int FindMagneticNeighbour(const TLongRect& M, const std::vector<TLongRect>& ATargets,
                          Integer ADistance);
// With Shift: the area whose same-side edge M is near, the largest positive gap winning; -1
// when none.
int FindMagneticArea(const TLongRect& M, const std::vector<TLongRect>& AAreas, Integer ADistance);
// The side M takes against T. A gap exactly ADistance never chooses a side without Shift.
TMagneticSide MagneticSideOf(const TLongRect& M, const TLongRect& T, Integer ADistance,
                             bool AShift);
// The corrected reference point: P and H the target's reference point and box (relative), B
// the moving box (relative to its reference point).
TLongPoint MagneticPoint(TMagneticSide ASide, const TLongPoint& AProposed, const TLongPoint& P,
                         const TLongRect& H, const TLongRect& B, bool AShift);
// R moved by (DX, DY), saturating.
TLongRect MovedRect(const TLongRect& R, Integer DX, Integer DY);
