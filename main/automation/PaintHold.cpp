#include "automation/PaintHold.h"

#include <QApplication>
#include <QEvent>
#include <QScopedValueRollback>

#include <algorithm>
#include <utility>

namespace kvn {

namespace {

// Five paints a second while a run goes on.
constexpr int DefaultLimitMs = 200;

} // namespace

TPaintHold::TPaintHold(std::function<QList<QWidget*>()> AWindows) : FWindows(std::move(AWindows))
{
    FLimit.setSingleShot(true);
    FLimit.setInterval(DefaultLimitMs);
    connect(&FLimit, &QTimer::timeout, this, [this] { PaintWaiting(); });
}

TPaintHold::~TPaintHold()
{
    Release();
}

void TPaintHold::Hold()
{
    if (FHeld)
        return;
    FHeld = true;
    if (!FWindows)
        return;
    for (QWidget* Window : FWindows())
        if (Window &&
            std::find(FHeldWindows.begin(), FHeldWindows.end(), Window) == FHeldWindows.end()) {
            Window->installEventFilter(this);
            FHeldWindows.emplace_back(Window);
        }
}

void TPaintHold::Release()
{
    if (!FHeld)
        return;
    FHeld = false;
    FLimit.stop();
    for (const QPointer<QWidget>& Window : std::exchange(FHeldWindows, {}))
        if (Window)
            Window->removeEventFilter(this);
    // The request that was kept back, as the window would have posted it.
    for (const QPointer<QWidget>& Window : std::exchange(FWaiting, {}))
        if (Window)
            QCoreApplication::postEvent(Window, new QEvent(QEvent::UpdateRequest),
                                        Qt::LowEventPriority);
}

bool TPaintHold::eventFilter(QObject* AObject, QEvent* AEvent)
{
    // A top-level window paints all its widgets' changes on its update request.
    if (AEvent->type() != QEvent::UpdateRequest || !FHeld || FPassing || !AObject->isWidgetType())
        return false;
    // A call that waits on a dialog of its own: the window behind it paints as ever.
    if (QApplication::activeModalWidget())
        return false;
    auto* Window = static_cast<QWidget*>(AObject);
    if (std::find(FWaiting.begin(), FWaiting.end(), Window) == FWaiting.end())
        FWaiting.emplace_back(Window);
    if (!FLimit.isActive())
        FLimit.start();
    return true;
}

void TPaintHold::PaintWaiting()
{
    const QScopedValueRollback Passing(FPassing, true);
    for (const QPointer<QWidget>& Window : std::exchange(FWaiting, {}))
        if (Window) {
            QEvent Update(QEvent::UpdateRequest);
            QCoreApplication::sendEvent(Window, &Update);
        }
}

} // namespace kvn
