#pragma once

// Waiting for a widget's first paint in the window benchmarks.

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
