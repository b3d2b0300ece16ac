#pragma once
// The small routines the plans share: rounding to the plan snap (PlanGlobals().Snap()), lists of
// pin names, and polylines drawn in the main program.

#include "foundation/Geometry.h"
#include "platform/graphics/GraphicsTypes.h"
#include "platform/rtl/Types.h"

#include <cstdint>
#include <vector>

class TKvnOle;
class TStrings;

// Rounding to the plan snap S (FloorToMultiple and its kin with S); EDivByZero "Snap is 0" while
// no snap is set to 0. Division truncates toward zero: CeilToSnap(-5) is 10 at snap 10,
// FloorToSnap(-15) is -10.
int32_t CeilToSnap(int32_t v);
int32_t FloorToSnap(int32_t v);
// x rounded to the nearest integer (halves to the even one), then CeilToSnap.
int32_t CeilToSnapF(double x);
// x truncated toward zero, then FloorToSnap.
int32_t FloorToSnapF(double x);
// Left and Bottom floored, Right and Top ceiled: a rectangle with Top above Bottom grows to the
// snap grid.
TLongRect SnapRectOutward(const TLongRect& rect);

// The items of text split at commas only (blanks do not separate), double quotes quoting.
void SetCommaList(TStrings& strings, const String& text);
// list (and second, when given) keeps the items reference holds, in reference's order.
void IntersectWithList(const TStrings& reference, TStrings& list, TStrings* second = nullptr);
// -1, 0 or 1. Phase pins (same length, equal leading digits, then one of N U V W and 1 or 2) sort
// by the number, then U < V < W < N: U1 V1 W1 N1 U2 ... Other names in natural order.
int ComparePinNames(const String& a, const String& b);
// keys and pinNames have one row each: the pin names of each run of equal keys are sorted in
// place by ComparePinNames.
void SortPinNamesWithinRuns(const TStrings& keys, TStrings& pinNames);
// Rows of one key that carry the same comma list ("1,2,3") get its items one per row (1, 2, 3);
// rows beyond the list keep the list text. Sorted within runs before and after.
void DistributeCommaPinNames(const TStrings& keys, TStrings& pinNames);

struct TPoint3D {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Z = 0;
    bool operator==(const TPoint3D&) const = default;
};
inline TPoint3D Point3D(int32_t x, int32_t y, int32_t z)
{
    return {x, y, z};
}
// One PlacePolyLine of the main program: x, y, z of every point and a closing 0 (3n + 1
// integers); the line's handle is not kept.
void DrawHostPolyline3D(TKvnOle& app, int32_t page, int32_t layer,
                        const std::vector<TPoint3D>& points);
// The same with one z for every point.
void DrawHostPolyline(TKvnOle& app, int32_t page, int32_t layer, const std::vector<TPoint>& points,
                      int32_t z);
