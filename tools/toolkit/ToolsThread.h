#pragma once
// The worker thread of the tool programs: long work runs off the window thread and reaches the
// window thread only through Synchronize, which blocks until the call has run there.

#include "plugins/base/ToolUtil.h"

#include <QPointer>
#include <QThread>

#include <atomic>
#include <exception>
#include <functional>

class QTextEdit;

class TThreadE : public QThread {
    Q_OBJECT
public:
    explicit TThreadE(QObject* parent = nullptr);
    // Waits for the thread (WaitFor) when it still runs: QThread may not be destroyed running.
    // A descendant whose Execute uses its own members waits in its own destructor.
    ~TThreadE() override;

    // Runs the method on the window thread and returns when it has run there (at once when
    // called there). An exception of the method is raised again in the caller.
    void Synchronize(const std::function<void()>& method);

    // Sets the terminated flag that Execute polls.
    virtual void Terminate();
    bool Terminated() const { return FTerminated.load(); }

    // Waits until Execute has returned. On the window thread it waits in a local event loop, so
    // the worker's Synchronize calls go on being served. Inside this thread's own synchronised
    // call the worker cannot end before that call returns: false then, without waiting.
    bool WaitFor();
    // Execute has returned (Done was emitted).
    bool Executed() const { return FExecuted.load(); }
    // What Execute raised, if anything.
    std::exception_ptr FatalException() const { return FFatalException; }

signals:
    // Emitted from the worker when Execute has returned.
    void Done();

protected:
    virtual void Execute() = 0;

private:
    void run() final;

    std::atomic<bool> FTerminated{false};
    std::atomic<bool> FExecuted{false};
    // The window thread runs one of this thread's synchronised calls.
    std::atomic<bool> FInSynchronize{false};
    std::exception_ptr FFatalException;
};

// The tool programs' worker: message boxes and log lines go to the window thread through
// Synchronize; the worker waits for the answer.
class TToolsThread : public TThreadE {
    Q_OBJECT
public:
    explicit TToolsThread(QObject* parent = nullptr);
    ~TToolsThread() override;

    // Also raises the process-wide stop flag.
    void Terminate() override;

    // The tool message dialog on the window thread (stay-on-top windows kept behind it); in
    // batch mode it is logged and answered Cancel.
    QMessageBox::StandardButton MessageDlg(const String& message, TToolDialogType type,
                                           QMessageBox::StandardButtons buttons);
    // A plain message box with OK on the window thread; in batch mode the text is logged.
    void ShowMessage(const String& message);
    // Appends the message as one line of the memo, on the window thread.
    void AddLogMsg(const String& message, QTextEdit* memo);
};

// The process-wide stop flag of the tool threads: raised by Terminate and when the last tool
// thread is destroyed, cleared when one is created while none lives.
bool ToolThreadsStopped();

// Keeps the shown stay-on-top windows behind a box for its lifetime. Modal windows are left as
// they are: changing their flags would hide them and end their loop.
class TTopMostsBehind {
public:
    TTopMostsBehind();
    ~TTopMostsBehind();
    TTopMostsBehind(const TTopMostsBehind&) = delete;
    TTopMostsBehind& operator=(const TTopMostsBehind&) = delete;

private:
    QList<QPointer<QWidget>> FWindows;
};
