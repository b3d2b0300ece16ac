#pragma once
// The route of a connection line between two placed symbols: from each pin out of its symbol's
// box to the gap's line band and along the line's track, as twelve points in page units, and the
// route thinned to its corners.

#include "tools/plans/core/PlanSymbols.h"

#include <vector>

namespace termplan {

// One end's points from its pin towards the band.
struct TLineEndPoints {
    TPoint Pin, FanOut, Edge, Extension, Turn;
};

// AQ the symbol's insertion point, AP the pin relative to it, AB the symbol's true box relative
// to AQ; AG whether the other end lies on the far side (see SideFlag), AV whether the columns run
// along the page's x axis; AFanOutShift the shift among the lines of one pin, ABandOffset the
// pin's band offset.
TLineEndPoints CalcLineEndPoints(TPoint AQ, TPoint AP, const TRect& AB, bool AG, bool AV,
                                 plan::TDirection ADir, int32_t AFanOutShift, int32_t ABandOffset);

// The left end's side flag; the right end takes the opposite.
bool SideFlag(TPoint AQLeft, TPoint AQRight, bool AV);

// Left pin to right pin through both ends' points and the track at ATrack across the band.
std::vector<TPoint> LineRoute(const TLineEndPoints& ALeft, const TLineEndPoints& ARight,
                              int32_t ATrack, bool AV);

// The route without points that lie on a straight run through the last kept point.
std::vector<TPoint> ThinRoute(const std::vector<TPoint>& APoints);

} // namespace termplan
