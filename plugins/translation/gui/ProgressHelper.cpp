/*
 * Shows the progress of long work in a dialog of its own or in a bar supplied by the caller.
 * Reports may come from a worker thread: the handler stores fraction and caption in the helper and
 * passes the drawing to the helper's thread. An abort travels the other way, from the dialog into
 * a shared flag that the next report hands back to the worker. The progress manager wraps this for
 * one task, opening the dialog when it is created and closing it when destroyed.
 */
#include "plugins/translation/gui/ProgressHelper.h"

#include "tools/toolkit/FormExecution.h"

#include <QCoreApplication>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QThread>

namespace translation {

TProgressHelper::TProgressHelper(QObject* AOwner, TOnSetCaption AOnSetCaption, bool ALocalized)
    : QObject(AOwner), FLocalized(ALocalized), FDlg(new TProgressDlg(nullptr, ALocalized)),
      FOnSetCaption(std::move(AOnSetCaption))
{
    FDlg->setWindowTitle(QStringLiteral("Wait..."));
    FDlg->ButtonAbort->hide();
    FDlg->hide();
}

TProgressHelper::~TProgressHelper()
{
    CloseDlg();
    // The dialog was created without a parent, so no Qt owner deletes it.
    delete FDlg;
}

// On the helper's own thread the work runs at once; from another thread it is queued and the call
// returns without waiting. Work must therefore capture its values by copy, not refer to the
// caller's locals.
void TProgressHelper::InMainThread(std::function<void()> AWork)
{
    if (QThread::currentThread() == thread())
        AWork();
    else
        QMetaObject::invokeMethod(this, std::move(AWork), Qt::QueuedConnection);
}

std::shared_ptr<IProgressManager> TProgressHelper::GetProgressManager(const String& ACaption,
                                                                      const String& ALabelText)
{
    auto Manager = std::make_shared<THlpProgressManager>(this, ACaption, ALabelText);
    SetAbortable(false);
    FCaption = ACaption;
    return Manager;
}

void TProgressHelper::ProgressHandler(double AFraction, bool& AAborted, const String& ACaption)
{
    FFractionFinished = AFraction;
    // An abort sticks: once set by the caller or the dialog, later reports return it too. For a
    // worker thread the update is only queued here, so a press on Abort may show up one report
    // later.
    if (AAborted)
        FAborted = true;
    if (ACaption != KeepCaption() && ACaption != FCaption)
        FCaption = ACaption;
    InMainThread([this] { ProgressUpdate(); });
    AAborted = FAborted;
}

void TProgressHelper::ProgressHandler(double AFraction, bool& AAborted)
{
    ProgressHandler(AFraction, AAborted, KeepCaption());
}

void TProgressHelper::ProgressHandler(double AFraction)
{
    bool Aborted = false;
    ProgressHandler(AFraction, Aborted, KeepCaption());
}

void TProgressHelper::ProgressHandler(double AFraction, const String& ACaption)
{
    bool Aborted = false;
    ProgressHandler(AFraction, Aborted, ACaption);
}

void TProgressHelper::ProgressUpdate()
{
    if (FOnSetCaption)
        FOnSetCaption(FCaption);
    const double F = FFractionFinished;
    if (FProgressBar) {
        // The caller's bar moves at most one step per update.
        if (F < 0.1)
            FProgressBar->setValue(1);
        // With the bar at 20, a fraction of 0.5 moves it to 21, not 50. Below 0.1 it stays at 1,
        // and a finished task jumps to 100.
        if (F * 100 > FProgressBar->value() && F > 0.1)
            FProgressBar->setValue(FProgressBar->value() + 1);
        if (F >= 1)
            FProgressBar->setValue(100);
        return;
    }
    bool DialogAborted = false;
    const int Position = FDlg->ProgressBar->value();
    // The dialog is given the distance still to go: at position 30, a fraction of 0.5 passes 20. A
    // fraction behind the bar moves nothing.
    if (F * 100 > Position)
        FDlg->ProgressBarProc(int(F * 100 - Position), DialogAborted, false);
    if (F >= 1)
        FDlg->ProgressBarProc(100, DialogAborted, false);
    if (DialogAborted)
        FAborted = true;
}

void TProgressHelper::ShowProgressDlg()
{
    FDlg->ButtonAbort->hide();
    FDlg->show();
    FDlg->setWindowTitle(FCaption);
    FDlg->raise();
    // Lets the dialog paint before the caller goes on with work that may block this thread.
    // Nothing here is queued, so the method belongs on the GUI thread.
    QCoreApplication::processEvents();
}

void TProgressHelper::ShowModalProgressDlg(QThread* AWaitForThread)
{
    InMainThread([this, thread = QPointer<QThread>(AWaitForThread)] {
        // A thread that ended before the dialog could wait for it closes nothing.
        if (thread && thread->isFinished())
            return;
        QMetaObject::Connection ended;
        if (thread)
            ended = connect(thread, &QThread::finished, FDlg, &QDialog::accept);
        FDlg->ButtonAbort->hide();
        // The dialog may already be open without being modal; it is hidden so that exec can show
        // it as modal.
        if (FDlg->isVisible())
            FDlg->hide();
        // Holds the helper's thread until the watched thread finishes or CloseDlg ends the wait. A
        // caller on another thread has long returned.
        FDlg->exec();
        if (ended)
            disconnect(ended);
        QCoreApplication::processEvents();
    });
}

void TProgressHelper::SetSimpleProgress()
{
    InMainThread([this] {
        FDlg->setWindowFlag(Qt::FramelessWindowHint, true);
        FDlg->setFixedHeight(FDlg->StatusBar->sizeHint().height());
    });
}

void TProgressHelper::CloseDlg()
{
    InMainThread([this] {
        // A modal wait ends with the close.
        if (FDlg->isModal() && FDlg->isVisible())
            FDlg->done(QDialog::Accepted);
        FDlg->hide();
        FDlg->repaint();
        // The bar has to go back to 0, as updates move it only forward: left at 100, it would
        // stand still through the next task.
        FDlg->ProgressBar->setValue(0);
    });
}

void TProgressHelper::SetCaption(const String& AValue)
{
    FCaption = AValue;
    InMainThread([this, AValue] { FDlg->setWindowTitle(AValue); });
}

void TProgressHelper::SetLabelText(const String& AValue)
{
    FLabelText = AValue;
    InMainThread([this, AValue] { FDlg->SetLabelText(AValue); });
}

void TProgressHelper::SetAbortable(bool AValue)
{
    InMainThread([this, AValue] {
        FDlg->ButtonAbort->setVisible(AValue);
        FDlg->ButtonAbort->setEnabled(AValue);
        FAbortable = AValue;
    });
}

THlpProgressManager::THlpProgressManager(TProgressHelper* AHelper, const String& ACaption,
                                         const String& ALabelText)
    : TCustomProgressManager(ACaption), FHelper(AHelper)
{
    FHelper->Reset();
    // With a caller's bar the dialog stays closed, and progress shows in that bar alone.
    if (!FHelper->ProgressBar()) {
        FHelper->SetCaption(ACaption);
        FHelper->SetLabelText(ALabelText);
        FHelper->ShowProgressDlg();
    }
}

THlpProgressManager::~THlpProgressManager()
{
    // The helper is still used here, so it has to outlive the managers it hands out.
    FHelper->CloseDlg();
}

void THlpProgressManager::Progress(double AFraction)
{
    bool Aborted = FAborted;
    FHelper->ProgressHandler(Total(AFraction), Aborted, FCaption);
    FAborted = Aborted;
}

void THlpProgressManager::ChangeCaption(const String& ACaption)
{
    TCustomProgressManager::ChangeCaption(ACaption);
    FHelper->SetCaption(ACaption);
}

} // namespace translation
