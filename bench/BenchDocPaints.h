#pragma once

// The paints of the program's document windows during a plan run (at most one a run of calls
// is the aim).

#include "docwindow/DocWindow.h"

#include <QApplication>
#include <QEvent>
#include <QObject>

// Counts the paints of the document windows while it is installed.
struct TPaintCounter : QObject {
    int Paints = 0;
    bool eventFilter(QObject* AObject, QEvent* AEvent) override
    {
        if (AEvent->type() == QEvent::Paint && qobject_cast<TDocWindow*>(AObject))
            ++Paints;
        return false;
    }
};
