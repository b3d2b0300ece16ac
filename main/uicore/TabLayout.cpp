/*
 * Computes where the tabs of a strip lie, which one a point hits and which tab should come first.
 * LayoutTabs does the measuring walk that LayoutTabStrip and FirstIndexAfterResize build on, and
 * its result feeds the hit tests and ItemRect. Positions in that result are relative to the first
 * visible tab, so callers must add the first index to get an absolute one. Nothing is stored
 * between calls.
 */
#include "uicore/TabLayout.h"

#include <algorithm>

std::vector<TTabPos> LayoutTabs(int AStart, int AStop, int ACount, int AFirst,
                                const TTabWidthFn& AWidth)
{
    std::vector<TTabPos> Tabs;
    // The first tab that does not fit moves AStart past AStop and ends the loop, so a narrower
    // later tab is never shown in its place. With start 14, stop 100 and widths of 30 the tabs lie
    // at 14 and 53; the third would end at 131.
    for (int i = std::max(0, AFirst); AStart < AStop && i < ACount; ++i) {
        const int Width = AWidth(i);
        const int Next = AStart + Width + TabEdgeWidth;
        if (Next <= AStop)
            Tabs.push_back({AStart, Width});
        AStart = Next;
    }
    return Tabs;
}

TPoint StripToClient(TTabPosition APosition, int AWidth, int AHeight, int AX, int AY)
{
    switch (APosition) {
    case tpTop:
        return {AX, AHeight - AY - 1};
    case tpLeft:
        return {AY, AX};
    case tpRight:
        return {AWidth - AY - 1, AX};
    case tpBottom:
        break;
    }
    return {AX, AY};
}

TRect StripRectToClient(TTabPosition APosition, int AWidth, int AHeight, const TRect& ARect)
{
    const TPoint A = StripToClient(APosition, AWidth, AHeight, ARect.Left, ARect.Top);
    const TPoint B = StripToClient(APosition, AWidth, AHeight, ARect.Right, ARect.Bottom);
    // Mirroring swaps the corners, so they are sorted again: for tpTop and a height of 25, the
    // strip's y 2 and 23 become 22 and 1, giving top 1 and bottom 22.
    return {std::min(A.X, B.X), std::min(A.Y, B.Y), std::max(A.X, B.X), std::max(A.Y, B.Y)};
}

int StripLength(TTabPosition APosition, int AWidth, int AHeight)
{
    return APosition == tpLeft || APosition == tpRight ? AHeight : AWidth;
}

int TabAtPoint(const std::vector<TTabPos>& ATabs, int AFirstIndex, TTabPosition APosition,
               int ATabHeight, int AWidth, int AHeight, int AX, int AY)
{
    int Across = 0; // the distance from the base line
    switch (APosition) {
    case tpTop:
        Across = AHeight - AY - 1;
        break;
    case tpBottom:
        Across = AY;
        break;
    case tpLeft:
        Across = AX;
        break;
    case tpRight:
        Across = AWidth - AX - 1;
        break;
    }
    const bool Near = APosition == tpTop      ? AY >= AHeight - ATabHeight
                      : APosition == tpBottom ? AY <= ATabHeight
                      : APosition == tpLeft   ? AX <= ATabHeight
                                              : AX >= AWidth - ATabHeight;
    if (!Near)
        return -1;
    const int Along = APosition == tpLeft || APosition == tpRight ? AY : AX;
    // Neighbours lie 9 pixels apart, so even widened by 4 on both sides they never overlap and a
    // point hits at most one tab. With 3, two pixels between them belong to neither.
    const int Widen = Across < ATabHeight / 2 ? 3 : 4;
    for (size_t i = 0; i < ATabs.size(); ++i) {
        const TTabPos& Tab = ATabs[i];
        if (Along >= Tab.StartPos - Widen && Along <= Tab.StartPos + Tab.Width + Widen)
            return AFirstIndex + int(i);
    }
    return -1;
}

int ItemAtPos(const std::vector<TTabPos>& ATabs, int AClientHeight, TPoint APos, bool AExisting,
              int& AHitPos)
{
    if (APos.Y < 0 || APos.Y > AClientHeight || ATabs.empty())
        return -1;
    for (size_t i = 0; i < ATabs.size(); ++i) {
        // Slanted edges do not count here, unlike in TabAtPoint: a point between two tabs gives
        // -1. AHitPos is written only on a hit.
        if (ATabs[i].StartPos <= APos.X && APos.X <= ATabs[i].StartPos + ATabs[i].Width) {
            AHitPos = APos.X - ATabs[i].StartPos;
            return int(i);
        }
    }
    if (!AExisting && APos.X > ATabs.back().StartPos + ATabs.back().Width)
        return int(ATabs.size());
    return -1;
}

TRect ItemRect(const std::vector<TTabPos>& ATabs, int ATabHeight, int AItem)
{
    if (AItem < 0 || AItem >= int(ATabs.size()))
        return {0, 0, 0, 0};
    const TTabPos& Tab = ATabs[size_t(AItem)];
    return {Tab.StartPos - 1, 2, Tab.StartPos + Tab.Width + 1, ATabHeight - 2};
}

int BringIntoView(const TBringIntoView& S, const TTabWidthFn& AWidth)
{
    if (S.Count <= 0 || S.TabIndex < 0)
        return S.FirstIndex;
    const int LastVisible = S.FirstIndex + S.VisibleTabs - 1;
    if (S.TabIndex > LastVisible) {
        // Walks back from the selected tab while its predecessors still fit, making it the last
        // visible one. With a length of 200, margins of 5, no scroller and widths of 41, End goes
        // 195, 145, 95, 45, -5; for tab 5 the result is 3.
        int End = S.StripLength - S.EndMargin;
        if (S.AutoScroll && S.VisibleTabs < S.Count - 1)
            End -= S.ScrollerLength + 4;
        // A selected tab too wide for the strip still becomes the first one.
        int First = S.TabIndex;
        for (int i = S.TabIndex; i >= 0; --i) {
            End -= AWidth(i) + TabEdgeWidth;
            if (End < S.StartMargin + TabEdgeWidth)
                break;
            First = i;
        }
        return First;
    }
    if (S.TabIndex < S.FirstIndex)
        return S.TabIndex;
    return S.FirstIndex;
}

int FirstIndexAfterResize(int ACount, int ATabIndex, int AFirstIndex, int AVisibleTabs, int AStart,
                          int AStop, const TTabWidthFn& AWidth)
{
    if (ACount < 2)
        return AFirstIndex;
    const int Fit = int(LayoutTabs(AStart, AStop, ACount, 0, AWidth).size());
    // When more tabs fit than before, the strip shows its end: with 10 tabs and 4 fitting instead
    // of 3, the first becomes 6. When everything fits the result is 0.
    if (ATabIndex == ACount || Fit > AVisibleTabs || Fit == ACount)
        return ACount - Fit;
    return AFirstIndex;
}

TRect AdjustToControlBounds(TTabPosition APosition, int AThickness, const TRect& B)
{
    // The strip is put where its base line touches the rectangle, so tpLeft lies at the right side
    // of B and tpRight at the left.
    switch (APosition) {
    case tpTop:
        return {B.Left, B.Top - AThickness, B.Right, B.Top};
    case tpBottom:
        return {B.Left, B.Bottom, B.Right, B.Bottom + AThickness};
    case tpLeft:
        return {B.Right, B.Top, B.Right + AThickness, B.Bottom};
    case tpRight:
        return {B.Left - AThickness, B.Top, B.Left, B.Bottom};
    }
    return B;
}

TTabStripLayout LayoutTabStrip(int ACount, int AFirstIndex, int AStartMargin, int AEndMargin,
                               int AStripLength, bool AAutoScroll, int AScrollerLength,
                               const TTabWidthFn& AWidth)
{
    TTabStripLayout L;
    const int Start = AStartMargin + TabEdgeWidth;
    L.Stop = AStripLength - AEndMargin;
    L.Tabs = LayoutTabs(Start, L.Stop, ACount, AFirstIndex, AWidth);
    // The scroller takes room from the tabs, so they are laid out a second time with the shorter
    // stop. Tabs scrolled off the front count as missing too, which keeps the scroller there for
    // the way back. With 10 tabs and 4 visible, ScrollerMax is 6, the first index that shows the
    // last four.
    if (AAutoScroll && int(L.Tabs.size()) < ACount) {
        L.Stop -= AScrollerLength - 4;
        L.Tabs = LayoutTabs(Start, L.Stop, ACount, AFirstIndex, AWidth);
        L.ScrollerVisible = true;
        L.ScrollerMax = ACount - int(L.Tabs.size());
    }
    return L;
}
