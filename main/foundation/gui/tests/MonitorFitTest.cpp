#include "foundation/gui/MonitorFit.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>

inline std::ostream& operator<<(std::ostream& os, const TRect& r)
{
    return os << '(' << r.Left << ',' << r.Top << ',' << r.Right << ',' << r.Bottom << ')';
}

namespace {

// Two monitors side by side, the second one higher.
const TMonitorRects TwoMonitors{Rect(0, 0, 1920, 1080), Rect(1920, -200, 3200, 824)};

} // namespace

TEST(MonitorFit, FitRectToMonitor)
{
    struct Case {
        const char* what;
        TMonitorRects monitors;
        TRect rect;
        int margin;
        TRect fitted;
    };
    const Case cases[] = {
        {"inside stays", TwoMonitors, Rect(100, 100, 500, 400), 4, Rect(100, 100, 500, 400)},
        {"equal halves go to the first", TwoMonitors, Rect(1820, 0, 2020, 100), 0,
         Rect(1720, 0, 1920, 100)},
        {"largest overlap wins", TwoMonitors, Rect(1900, 0, 2300, 100), 0,
         Rect(1920, 0, 2320, 100)},
        {"30 beyond the right edge, margin 4", TwoMonitors, Rect(1630, 10, 1950, 100), 4,
         Rect(1596, 10, 1916, 100)},
        {"above the top", TwoMonitors, Rect(10, -50, 110, 50), 4, Rect(10, 4, 110, 104)},
        // A window left on a monitor that is gone: onto the monitor of largest overlap.
        {"from a detached monitor",
         {Rect(0, 0, 1920, 1080)},
         Rect(1700, 500, 2500, 1100),
         0,
         Rect(1120, 480, 1920, 1080)},
        {"no overlap: 10, 10 of the first",
         {Rect(0, 0, 1920, 1080)},
         Rect(5000, 5000, 5400, 5300),
         0,
         Rect(10, 10, 410, 310)},
        {"first monitor not at the origin",
         {Rect(-1280, 0, 0, 1024)},
         Rect(5000, 0, 5100, 50),
         0,
         Rect(-1270, 10, -1170, 60)},
        {"larger than the monitor",
         {Rect(0, 0, 800, 600)},
         Rect(-50, -50, 950, 750),
         2,
         Rect(-202, -202, 798, 598)},
        {"no monitors: unchanged",
         {},
         Rect(5000, 5000, 5400, 5300),
         0,
         Rect(5000, 5000, 5400, 5300)},
        {"coordinates at the limits",
         {Rect(0, 0, 800, 600)},
         Rect(INT_MAX - 100, INT_MAX - 100, INT_MAX, INT_MAX),
         0,
         Rect(10, 10, 110, 110)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitRectToMonitor(c.rect, c.margin, c.monitors), c.fitted) << c.what;
}

TEST(MonitorFit, IsRectOnAnyMonitor)
{
    EXPECT_TRUE(IsRectOnAnyMonitor(Rect(0, 0, 1920, 1080), 0, TwoMonitors));
    EXPECT_FALSE(IsRectOnAnyMonitor(Rect(0, 0, 1920, 1080), 1, TwoMonitors));
    EXPECT_TRUE(IsRectOnAnyMonitor(Rect(1920, -200, 2000, 0), 0, TwoMonitors));
    // Across two monitors is on neither.
    EXPECT_FALSE(IsRectOnAnyMonitor(Rect(1900, 0, 1940, 10), 0, TwoMonitors));
    EXPECT_FALSE(IsRectOnAnyMonitor(Rect(0, 0, 10, 10), 0, {}));
    EXPECT_FALSE(
        IsRectOnAnyMonitor(Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX), INT_MAX, TwoMonitors));
    EXPECT_TRUE(RectsOverlap(Rect(0, 0, 10, 10), Rect(9, 9, 20, 20)));
    EXPECT_FALSE(RectsOverlap(Rect(0, 0, 10, 10), Rect(10, 0, 20, 10)));
}

TEST(MonitorFit, RunningDesktop)
{
    const TMonitorRects monitors = MonitorRects();
    ASSERT_FALSE(monitors.empty());
    const TRect far = Rect(100000, 100000, 100200, 100100);
    const TRect fitted = MoveRectOntoMonitor(far, 0);
    EXPECT_TRUE(IsRectOnOneMonitor(fitted, 0));
    EXPECT_EQ(fitted.Width(), 200);
}
