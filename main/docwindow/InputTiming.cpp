/*
 * Measures how long a mouse event takes from reaching its handler to the end of the paint that
 * shows it, and logs one line per event. A scope object opens the shared record when handling
 * starts, and paints fill in their end time. If a paint ended during handling, the scope's
 * destructor writes the line; otherwise the next paint of the waiting window does. Writing clears
 * the waiting window, so later paints cost one comparison and log nothing.
 */
#include "docwindow/InputTiming.h"

#include <QLoggingCategory>
#include <QMouseEvent>

#include <time.h>

// Off unless asked for (QT_LOGGING_RULES="mrl.docwindow.timing.info=true"): the journeys
// benchmark reads it.
Q_LOGGING_CATEGORY(lcInputTiming, "mrl.docwindow.timing", QtWarningMsg)

namespace {

// A negative PaintEnd means no paint has ended yet. Serial keeps counting across events and is not
// reset with the other fields.
struct TRecord {
    bool Handling = false;
    std::uint64_t Serial = 0;
    const char* Kind = "";
    int Button = 0;
    quint64 Server = 0;
    double Delivered = 0;
    double PaintEnd = -1;
    std::int64_t PaintedPixels = 0;
};

TRecord Record;

// The clock the X server stamps its events with, so both can be compared on one machine.
double MonotonicMs()
{
    // Seconds and nanoseconds are joined as milliseconds: 83021 s and 577912000 ns give
    // 83021577.912.
    timespec T{};
    clock_gettime(CLOCK_MONOTONIC, &T);
    return double(T.tv_sec) * 1e3 + double(T.tv_nsec) / 1e6;
}

const char* KindOf(QEvent::Type AType)
{
    switch (AType) {
    case QEvent::MouseButtonPress:
        return "press";
    case QEvent::MouseButtonRelease:
        return "release";
    // Whatever is neither a press nor a release is logged as a double click, so scopes belong only
    // in handlers of these three events.
    default:
        return "double";
    }
}

QString ButtonName(int AButton)
{
    switch (AButton) {
    case Qt::LeftButton:
        return QStringLiteral("left");
    case Qt::RightButton:
        return QStringLiteral("right");
    case Qt::MiddleButton:
        return QStringLiteral("middle");
    default:
        // Other buttons appear as their Qt value, for example 8 for Qt::BackButton.
        return QString::number(AButton);
    }
}

} // namespace

TInputTiming::TScope::TScope(const QWidget* AWindow, const QMouseEvent& AEvent)
{
    if (!lcInputTiming().isInfoEnabled())
        return;
    // Taken before the earlier event is written, so the time spent logging that one does not shift
    // this one's delivery.
    const double Delivered = MonotonicMs();
    // An event whose result no paint showed yet is written as it stands.
    if (FWaiting)
        Write();
    FWaiting = AWindow;
    Record.Handling = true;
    Record.Kind = KindOf(AEvent.type());
    Record.Button = int(AEvent.button());
    Record.Server = AEvent.timestamp();
    Record.Delivered = Delivered;
    Record.PaintEnd = -1;
    Record.PaintedPixels = 0;
    FPageDraws = 0;
    // The first serial is 1, so an FSerial of 0 marks a scope made while the log was off.
    FSerial = ++Record.Serial;
}

TInputTiming::TScope::~TScope()
{
    // Another event handled meanwhile (a nested event loop) has written this one.
    if (!FSerial || FSerial != Record.Serial || !FWaiting)
        return;
    // Without a paint so far the record stays open, and the cleared flag lets the next paint write
    // it.
    Record.Handling = false;
    if (Record.PaintEnd >= 0)
        Write();
}

void TInputTiming::PaintEnded(std::int64_t APixels)
{
    Record.PaintEnd = MonotonicMs();
    Record.PaintedPixels = APixels;
    // During handling a later paint simply overwrites an earlier one, and the destructor writes
    // the last.
    if (!Record.Handling)
        Write();
}

void TInputTiming::Write()
{
    FWaiting = nullptr;
    Record.Handling = false;
    const QString Painted =
        Record.PaintEnd >= 0 ? QString::number(Record.PaintEnd, 'f', 3) : QStringLiteral("none");
    // The first arg call fills %1 and %2 together and each later one the lowest number left, so
    // the calls must keep the order of the placeholders.
    qCInfo(lcInputTiming).noquote()
        << QStringLiteral("%1 button=%2 server=%3 delivered=%4 painted=%5 pixels=%6 pages=%7")
               .arg(QLatin1String(Record.Kind), ButtonName(Record.Button))
               .arg(Record.Server)
               .arg(Record.Delivered, 0, 'f', 3)
               .arg(Painted)
               .arg(Record.PaintedPixels)
               .arg(FPageDraws);
}
