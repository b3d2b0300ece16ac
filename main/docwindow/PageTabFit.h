#pragma once
// Which page tab the strip shows first so that the selected tab stays in view. Every tab is
// followed by a gap of 9 pixels and 80 pixels stay free at the strip's right end.

#include <functional>

struct TPageTabStrip {
    int Width = 0;
    int StartMargin = 0;
    int EndMargin = 0;
    int Count = 0;
    // The measured width of a tab.
    std::function<int(int ATab)> TabWidth;
};

// How many tabs fit from AFirst on.
int PageTabsThatFit(const TPageTabStrip& AStrip, int AFirst);
// The first visible tab that keeps ASelected in view, starting from AFirst.
int PageTabFirstToShow(const TPageTabStrip& AStrip, int AFirst, int ASelected);
// After the strip grew: the earliest first tab, not after AFirst, from which ASelected is still in
// view, so the room is filled with the tabs before it.
int PageTabFirstAfterWidening(const TPageTabStrip& AStrip, int AFirst, int ASelected);
