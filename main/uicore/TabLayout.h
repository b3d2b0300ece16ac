#pragma once

// The tab set's geometry as pure functions: layout along the strip, hits, the first visible tab
// after a resize or a selection, and the mapping of strip coordinates (x along the strip, y
// across it, 0 at the base line) to the control. Positions are full integers, so long strips
// never wrap.

#include "platform/graphics/GraphicsTypes.h"

#include <functional>
#include <vector>

enum TTabPosition {
    tpTop,
    tpBottom,
    tpLeft,
    tpRight
};

// The slanted edge of a tab.
constexpr int TabEdgeWidth = 9;

struct TTabPos {
    int StartPos = 0;
    int Width = 0;
    bool operator==(const TTabPos&) const = default;
};

// The width of tab i along the strip (its caption with a blank either side, or as measured).
using TTabWidthFn = std::function<int(int AIndex)>;

// Lays out tabs from AFirst between AStart and AStop: each tab takes its width plus the edge; the
// tabs that end within AStop are visible. Returns their positions.
std::vector<TTabPos> LayoutTabs(int AStart, int AStop, int ACount, int AFirst,
                                const TTabWidthFn& AWidth);

// Strip to control coordinates for a control of AWidth x AHeight.
TPoint StripToClient(TTabPosition APosition, int AWidth, int AHeight, int AX, int AY);
TRect StripRectToClient(TTabPosition APosition, int AWidth, int AHeight, const TRect& ARect);
// The length of the strip: the control's width, or its height for left and right.
int StripLength(TTabPosition APosition, int AWidth, int AHeight);

// The tab under a control point (an absolute index), or -1: the point must lie within the tab
// height of the base-line side; the slanted edges widen each tab by 3 pixels (first half of
// the height) or 4.
int TabAtPoint(const std::vector<TTabPos>& ATabs, int AFirstIndex, TTabPosition APosition,
               int ATabHeight, int AWidth, int AHeight, int AX, int AY);

// The index among the visible tabs at a strip point (-1 none; with AExisting false a point after
// the last tab gives the number of visible tabs). AHitPos gets the offset inside the tab.
int ItemAtPos(const std::vector<TTabPos>& ATabs, int AClientHeight, TPoint APos, bool AExisting,
              int& AHitPos);
// The rectangle of a visible tab in strip coordinates; empty for any other index.
TRect ItemRect(const std::vector<TTabPos>& ATabs, int ATabHeight, int AItem);

// The first visible tab that brings the selected tab into view.
struct TBringIntoView {
    int Count = 0;
    int TabIndex = -1;
    int FirstIndex = 0;
    int VisibleTabs = 0;
    int StartMargin = 5;
    int StripLength = 0; // minus the end margin is where tabs must end
    int EndMargin = 5;
    bool AutoScroll = true;
    int ScrollerLength = 0;
};
int BringIntoView(const TBringIntoView& AState, const TTabWidthFn& AWidth);

// The first visible tab after a resize.
int FirstIndexAfterResize(int ACount, int ATabIndex, int AFirstIndex, int AVisibleTabs, int AStart,
                          int AStop, const TTabWidthFn& AWidth);

// The control laid against a rectangle: thickness kept, length along the rectangle's side.
TRect AdjustToControlBounds(TTabPosition APosition, int AThickness, const TRect& ABounds);

// The layout of a paint: visible tabs, whether the scroll bar shows and where.
struct TTabStripLayout {
    std::vector<TTabPos> Tabs;
    bool ScrollerVisible = false;
    int ScrollerMax = 0;
    int Stop = 0;
};
TTabStripLayout LayoutTabStrip(int ACount, int AFirstIndex, int AStartMargin, int AEndMargin,
                               int AStripLength, bool AAutoScroll, int AScrollerLength,
                               const TTabWidthFn& AWidth);
