#pragma once

// Keeping a window rectangle on the monitors of the desktop. The routines work on a list of
// monitor rectangles, so they can be checked without a screen; the overloads without one take
// the monitors of the running desktop, in its order (the primary one first).

#include "platform/graphics/GraphicsTypes.h"

#include <vector>

using TMonitorRects = std::vector<TRect>;

// The monitors of the running desktop; empty without a screen.
TMonitorRects MonitorRects();
// The same without the desktop's panels and docks (what windows may cover).
TMonitorRects AvailableMonitorRects();

// True when the two rectangles share an area (touching edges do not count).
bool RectsOverlap(const TRect& A, const TRect& B);
// True when the rectangle grown by the margin on all sides lies wholly inside one monitor
// (touching edges count as inside).
bool IsRectOnAnyMonitor(const TRect& rect, int margin, const TMonitorRects& monitors);
bool IsRectOnAnyMonitor(const TRect& rect, int margin);
// The rectangle moved, size kept, onto the monitor it overlaps most (the first wins a tie): each
// edge that sticks out comes to lie the margin inside that monitor's edge. A rectangle that
// overlaps no monitor goes to 10, 10 of the first monitor (on Windows the primary monitor's
// origin is 0, 0; here monitors may start anywhere). Without monitors it stays as it is.
TRect FitRectToMonitor(const TRect& rect, int margin, const TMonitorRects& monitors);
TRect FitRectToMonitor(const TRect& rect, int margin);

// The other names the form-position code uses for the same routines.
inline bool IsRectOnOneMonitor(const TRect& rect, int margin)
{
    return IsRectOnAnyMonitor(rect, margin);
}
inline TRect MoveRectOntoMonitor(const TRect& rect, int margin)
{
    return FitRectToMonitor(rect, margin);
}
