/*
 * Runs a descendant's Execute on a thread of its own and lends it the window thread for single
 * calls. A worker's message or log call goes through Synchronize, which queues it to the
 * application object and blocks; WaitFor on the window thread therefore keeps an event loop
 * running, or the two threads would wait for each other. Tool threads also share a stop flag and a
 * count of living threads, so stopping one tells the others that poll ToolThreadsStopped.
 */
#include "ToolsThread.h"

#include "plugins/base/ListWindowX.h"

#include <QApplication>
#include <QEventLoop>
#include <QTextCharFormat>
#include <QWidget>

namespace {

std::atomic<bool> StopFlag{false};
std::atomic<int> LiveToolThreads{0};

bool OnWindowThread()
{
    return QCoreApplication::instance() != nullptr &&
           QThread::currentThread() == QCoreApplication::instance()->thread();
}

} // namespace

TThreadE::TThreadE(QObject* parent) : QThread(parent) {}

TThreadE::~TThreadE()
{
    if (isRunning()) {
        Terminate();
        WaitFor();
    }
}

void TThreadE::run()
{
    try {
        Execute();
    } catch (...) {
        // An exception leaving a thread's run would end the process, so it is kept for
        // FatalException.
        FFatalException = std::current_exception();
    }
    // The flag before the signal: WaitFor connects first and then reads the flag, so it either
    // sees the flag or gets the signal.
    FExecuted.store(true);
    emit Done();
}

void TThreadE::Synchronize(const std::function<void()>& method)
{
    if (OnWindowThread()) {
        method();
        return;
    }
    std::exception_ptr failure;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&] {
            // Set on the window thread around the call, so that a WaitFor made from inside it
            // returns false instead of waiting for a worker that is itself blocked here.
            FInSynchronize.store(true);
            try {
                method();
            } catch (...) {
                failure = std::current_exception();
            }
            FInSynchronize.store(false);
        },
        Qt::BlockingQueuedConnection);
    if (failure)
        std::rethrow_exception(failure);
}

void TThreadE::Terminate()
{
    FTerminated.store(true);
}

bool TThreadE::WaitFor()
{
    if (QThread::currentThread() == this)
        return false;
    if (OnWindowThread() && !FExecuted.load()) {
        if (FInSynchronize.load())
            return false;
        if (isRunning()) {
            QEventLoop loop;
            // Queued, so a Done emitted between the check below and exec still ends the loop: the
            // quit waits as an event until the loop runs.
            connect(this, &TThreadE::Done, &loop, &QEventLoop::quit, Qt::QueuedConnection);
            if (!FExecuted.load())
                loop.exec();
        }
    }
    // Execute has returned: what is left of the thread's end takes no synchronised call.
    wait();
    return true;
}

TToolsThread::TToolsThread(QObject* parent) : TThreadE(parent)
{
    // The step from 0 to 1 alone clears the flag: a thread created while another lives leaves a
    // raised stop in force.
    if (LiveToolThreads.fetch_add(1) == 0)
        StopFlag.store(false);
}

TToolsThread::~TToolsThread()
{
    // Repeated from the base destructor, where Terminate would no longer reach this class's
    // override and so would not raise the stop flag.
    if (isRunning()) {
        Terminate();
        WaitFor();
    }
    if (LiveToolThreads.fetch_sub(1) == 1)
        StopFlag.store(true);
}

void TToolsThread::Terminate()
{
    TThreadE::Terminate();
    StopFlag.store(true);
}

QMessageBox::StandardButton TToolsThread::MessageDlg(const String& message, TToolDialogType type,
                                                     QMessageBox::StandardButtons buttons)
{
    QMessageBox::StandardButton result = QMessageBox::Cancel;
    Synchronize([&] {
        TTopMostsBehind behind;
        if (QWidget* window = QApplication::activeWindow()) {
            window->raise();
            window->activateWindow();
        }
        result = ToolMessageBox(message, String(), type, 0, buttons);
    });
    return result;
}

void TToolsThread::ShowMessage(const String& message)
{
    Synchronize([&] {
        TTopMostsBehind behind;
        ToolErrorBox(message);
    });
}

void TToolsThread::AddLogMsg(const String& message, QTextEdit* memo)
{
    Synchronize([&] { AppendMemoLine(memo, message, QTextCharFormat()); });
}

bool ToolThreadsStopped()
{
    return StopFlag.load();
}

TTopMostsBehind::TTopMostsBehind()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowModality() == Qt::NonModal &&
            window->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
            // Changing a window flag hides the widget, hence the show after it.
            window->setWindowFlag(Qt::WindowStaysOnTopHint, false);
            window->show();
            FWindows.append(window);
        }
}

TTopMostsBehind::~TTopMostsBehind()
{
    for (const QPointer<QWidget>& window : FWindows)
        if (window) {
            window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
            window->show();
        }
}
