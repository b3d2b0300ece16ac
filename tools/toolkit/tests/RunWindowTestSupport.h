#pragma once
// What the worker and run-window tests share: a worker running a script, a watch that answers
// the dialogs a run opens from inside their own loops, and a check that no widget gets an event
// off the window thread.

#include "tools/toolkit/ToolsThread.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <functional>

// A tool thread whose Execute runs the script.
class TScriptThread : public TToolsThread {
public:
    explicit TScriptThread(std::function<void(TScriptThread&)> script) : FScript(std::move(script))
    {}
    ~TScriptThread() override { WaitFor(); }

    // Yields until Abort has terminated the thread.
    void WaitUntilTerminated()
    {
        while (!Terminated())
            QThread::msleep(1);
    }

protected:
    void Execute() override { FScript(*this); }

private:
    std::function<void(TScriptThread&)> FScript;
};

// Hands every dialog that is shown to the handler once its own loop runs.
class TDialogWatch : public QObject {
public:
    explicit TDialogWatch(std::function<void(QDialog*)> handler) : FHandler(std::move(handler))
    {
        qApp->installEventFilter(this);
    }
    ~TDialogWatch() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && dialog->isWindow()) {
                QPointer<QDialog> shown(dialog);
                QTimer::singleShot(0, dialog, [this, shown] {
                    if (shown && shown->isVisible())
                        FHandler(shown);
                });
            }
        return false;
    }

private:
    std::function<void(QDialog*)> FHandler;
};

// Counts events delivered to widgets on any thread but the window thread.
class TAffinityWatch : public QObject {
public:
    TAffinityWatch() { qApp->installEventFilter(this); }
    ~TAffinityWatch() override { qApp->removeEventFilter(this); }
    int Violations() const { return FViolations.load(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        Q_UNUSED(event);
        if (watched->isWidgetType() && QThread::currentThread() != qApp->thread())
            ++FViolations;
        return false;
    }

private:
    std::atomic<int> FViolations{0};
};
