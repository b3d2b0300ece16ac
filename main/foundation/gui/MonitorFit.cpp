/*
 * Measures rectangles against the monitors and moves them onto one. FitRectToMonitor picks the
 * monitor with the largest overlap and shifts the rectangle through Offset, one edge at a time.
 * Differences are taken in 64 bits, so extreme coordinates do not wrap.
 */
#include "foundation/gui/MonitorFit.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace {

std::int64_t OverlapArea(const TRect& A, const TRect& B)
{
    const std::int64_t w = std::int64_t(std::min(A.Right, B.Right)) - std::max(A.Left, B.Left);
    const std::int64_t h = std::int64_t(std::min(A.Bottom, B.Bottom)) - std::max(A.Top, B.Top);
    // Both signs are tested because two negative extents would multiply to a positive area.
    return w > 0 && h > 0 ? w * h : 0;
}

// A distance limited so that both coordinates stay 32-bit: the size never changes.
std::int64_t Limited(std::int64_t by, std::int32_t a, std::int32_t b)
{
    // For coordinates 10 and 110 the largest step is INT32_MAX - 110, which puts the far edge
    // exactly at INT32_MAX.
    return std::clamp<std::int64_t>(by, std::int64_t(INT32_MIN) - std::min(a, b),
                                    std::int64_t(INT32_MAX) - std::max(a, b));
}

TRect Offset(const TRect& r, std::int64_t dx, std::int64_t dy)
{
    const std::int64_t x = Limited(dx, r.Left, r.Right);
    const std::int64_t y = Limited(dy, r.Top, r.Bottom);
    return TRect{std::int32_t(r.Left + x), std::int32_t(r.Top + y), std::int32_t(r.Right + x),
                 std::int32_t(r.Bottom + y)};
}

TMonitorRects ScreenRects(bool AAvailable)
{
    TMonitorRects monitors;
    // QGuiApplication's screens can be asked for only when the running application is a GUI one.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return monitors;
    QList<QScreen*> screens = QGuiApplication::screens();
    // The primary monitor first, as the platform's monitor order has it.
    if (QScreen* primary = QGuiApplication::primaryScreen()) {
        screens.removeAll(primary);
        screens.prepend(primary);
    }
    for (const QScreen* screen : screens) {
        const QRect g = AAvailable ? screen->availableGeometry() : screen->geometry();
        // Right and Bottom lie one past the last pixel: a screen 1920 wide at 0 gives 1920, where
        // QRect::right() would give 1919.
        monitors.push_back(TRect{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()});
    }
    return monitors;
}

} // namespace

TMonitorRects MonitorRects()
{
    return ScreenRects(false);
}

TMonitorRects AvailableMonitorRects()
{
    return ScreenRects(true);
}

bool RectsOverlap(const TRect& A, const TRect& B)
{
    // The strict comparison also means that a rectangle without width or height overlaps nothing.
    return std::max(A.Left, B.Left) < std::min(A.Right, B.Right) &&
           std::max(A.Top, B.Top) < std::min(A.Bottom, B.Bottom);
}

bool IsRectOnAnyMonitor(const TRect& rect, int margin, const TMonitorRects& monitors)
{
    const std::int64_t left = std::int64_t(rect.Left) - margin;
    const std::int64_t top = std::int64_t(rect.Top) - margin;
    const std::int64_t right = std::int64_t(rect.Right) + margin;
    const std::int64_t bottom = std::int64_t(rect.Bottom) + margin;
    // One monitor must hold the whole grown rectangle; one spread over two monitors fails. An
    // empty list gives false.
    return std::any_of(monitors.begin(), monitors.end(), [&](const TRect& m) {
        return left >= m.Left && top >= m.Top && right <= m.Right && bottom <= m.Bottom;
    });
}

bool IsRectOnAnyMonitor(const TRect& rect, int margin)
{
    return IsRectOnAnyMonitor(rect, margin, MonitorRects());
}

TRect FitRectToMonitor(const TRect& rect, int margin, const TMonitorRects& monitors)
{
    if (monitors.empty())
        return rect;
    const TRect* best = nullptr;
    std::int64_t bestArea = 0;
    for (const TRect& m : monitors) {
        const std::int64_t area = RectsOverlap(rect, m) ? OverlapArea(rect, m) : 0;
        // Strictly greater, so the earlier monitor keeps a tie and an area of 0 never counts.
        if (area > bestArea) {
            best = &m;
            bestArea = area;
        }
    }
    if (!best)
        return Offset(rect, std::int64_t(monitors.front().Left) + 10 - rect.Left,
                      std::int64_t(monitors.front().Top) + 10 - rect.Top);
    const TRect& m = *best;
    TRect r = rect;
    // On a monitor 0..1920 with margin 10, -20..100 moves by 30 to 10..130. An edge inside the
    // monitor stays put, even when closer than the margin.
    if (r.Left < m.Left)
        r = Offset(r, std::int64_t(m.Left) - r.Left + margin, 0);
    // Runs after the left edge and so has the last word: with the same monitor and margin,
    // -100..1950 first becomes 10..2060, then -140..1910.
    if (r.Right > m.Right)
        r = Offset(r, -(std::int64_t(r.Right) - m.Right + margin), 0);
    if (r.Top < m.Top)
        r = Offset(r, 0, std::int64_t(m.Top) - r.Top + margin);
    if (r.Bottom > m.Bottom)
        r = Offset(r, 0, -(std::int64_t(r.Bottom) - m.Bottom + margin));
    return r;
}

TRect FitRectToMonitor(const TRect& rect, int margin)
{
    return FitRectToMonitor(rect, margin, MonitorRects());
}
