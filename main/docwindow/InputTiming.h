#pragma once
// The timing log of the document windows' mouse input, off unless QT_LOGGING_RULES switches the
// category "mrl.docwindow.timing" on (info). Each press, release and double click a window takes
// becomes one line once the paint that shows its result has ended:
//   press button=left server=83021577 delivered=83021577.912 painted=83021583.405 pixels=1200
//   pages=0
// server is the event's own time stamp (on X the server's time in ms, 0 for an event the program
// made itself); delivered (the event reaching the window's handler) and painted (the end of the
// window's paint: back buffer drawn, window painted) are CLOCK_MONOTONIC in ms. The last paint
// while the event is handled counts, else the window's first paint after it; painted=none when
// the next event came first or the window went. pixels is what that paint covered, pages how
// often the window drew its page anew for the event. One record serves every window: the
// pointer goes to one window at a time.

#include <cstdint>

class QMouseEvent;
class QWidget;

class TInputTiming {
public:
    // Held by an input handler for its run; one branch while the log is off.
    class TScope {
    public:
        TScope(const QWidget* AWindow, const QMouseEvent& AEvent);
        ~TScope();
        TScope(const TScope&) = delete;
        TScope& operator=(const TScope&) = delete;

    private:
        std::uint64_t FSerial = 0;
    };

    // At the end of a window's paint of APixels pixels: one comparison unless the window's
    // event waits for it.
    static void Painted(const QWidget* AWindow, std::int64_t APixels)
    {
        if (AWindow == FWaiting)
            PaintEnded(APixels);
    }
    // The window drew its page anew for the event it handles.
    static void PageDrawn(const QWidget* AWindow)
    {
        if (AWindow == FWaiting)
            ++FPageDraws;
    }
    // A window that goes writes its event without a paint.
    static void WindowGone(const QWidget* AWindow)
    {
        if (AWindow == FWaiting)
            Write();
    }

private:
    static void PaintEnded(std::int64_t APixels);
    static void Write();

    // The window whose event waits for its paint; null while none does (always while off).
    static inline const QWidget* FWaiting = nullptr;
    // The pages the waiting event had drawn.
    static inline int FPageDraws = 0;
};
