#pragma once

// Waiting for a widget's first paint in the window benchmarks; counting paints.

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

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

// Counts the paints of the widgets of one class (by its name) while it lives; made and ended on
// the application's thread.
class TPaintCounter : public QObject {
public:
    int Paints = 0;
    explicit TPaintCounter(const char* AClassName) : FClassName(AClassName)
    {
        qApp->installEventFilter(this);
    }
    ~TPaintCounter() override { qApp->removeEventFilter(this); }
    TPaintCounter(const TPaintCounter&) = delete;
    TPaintCounter& operator=(const TPaintCounter&) = delete;
    bool eventFilter(QObject* AObject, QEvent* AEvent) override
    {
        if (AEvent->type() == QEvent::Paint && AObject->inherits(FClassName))
            ++Paints;
        return false;
    }

private:
    const char* FClassName;
};
