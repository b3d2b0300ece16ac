#pragma once

// Counting the document windows' paints while a plan runs over the peer.

#include "docwindow/DocWindow.h"

#include <QEvent>
#include <QObject>

#include <atomic>

// Counts the paints of the document windows while it is installed on the application; the
// client's thread may read the count.
struct TPaintCounter : QObject {
    std::atomic<int> Paints{0};
    bool eventFilter(QObject* AObject, QEvent* AEvent) override
    {
        if (AEvent->type() == QEvent::Paint && qobject_cast<TDocWindow*>(AObject))
            ++Paints;
        return false;
    }
};
