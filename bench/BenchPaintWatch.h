#pragma once

// Waiting for a widget's first paint in the window benchmarks; counting paints.

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

#include <atomic>

// Sets the flag when the watched widget has painted (the paint event passed through).
class TPaintWatch : public QObject {
public:
    bool Painted = false;
    bool eventFilter(QObject*, QEvent* AEvent) override
    {
        if (AEvent->type() == QEvent::Paint)
            QTimer::singleShot(0, this, [this] { Painted = true; });
        return false;
    }
};

inline void WaitPainted(TPaintWatch& AWatch)
{
    while (!AWatch.Painted)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Counts the paints of the widgets of one class (by its name) into ACount while it lives; made
// and ended on the application's thread, read from any.
class TPaintCounter : public QObject {
public:
    TPaintCounter(const char* AClassName, std::atomic<int>& ACount)
        : FClassName(AClassName), FCount(ACount)
    {
        qApp->installEventFilter(this);
    }
    ~TPaintCounter() override { qApp->removeEventFilter(this); }
    TPaintCounter(const TPaintCounter&) = delete;
    TPaintCounter& operator=(const TPaintCounter&) = delete;
    bool eventFilter(QObject* AObject, QEvent* AEvent) override
    {
        if (AEvent->type() == QEvent::Paint && AObject->inherits(FClassName))
            ++FCount;
        return false;
    }

private:
    const char* FClassName;
    std::atomic<int>& FCount;
};
