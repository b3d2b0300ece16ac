#pragma once
// The progress of a long run shown in the tool kit's progress dialog, or on a progress bar the
// caller supplies; a manager per run maps its sections onto it.

#include "plugins/base/CustomProgressManager.h"

#include <QObject>
#include <QPointer>
#include <QProgressBar>

#include <atomic>
#include <functional>
#include <memory>

class QThread;
class TProgressDlg;

namespace translation {

class TProgressHelper : public QObject {
    Q_OBJECT
public:
    using TOnSetCaption = std::function<void(const String& ACaption)>;

    TProgressHelper(QObject* AOwner, TOnSetCaption AOnSetCaption, bool ALocalized);
    ~TProgressHelper() override;

    // A manager on this helper: shows the dialog (unless the caller's bar is set), abort off.
    std::shared_ptr<IProgressManager> GetProgressManager(const String& ACaption,
                                                         const String& ALabelText);

    // Any thread: the total fraction; a true Aborted marks the helper aborted; the abort state
    // comes back. From another thread the window update is queued to the main thread.
    void ProgressHandler(double AFraction, bool& AAborted, const String& ACaption);
    void ProgressHandler(double AFraction, bool& AAborted);
    void ProgressHandler(double AFraction);
    void ProgressHandler(double AFraction, const String& ACaption);

    void ShowProgressDlg();
    // The dialog shown modally until the thread ends (closed by CloseDlg without one); the
    // thread's own finished handling is untouched.
    void ShowModalProgressDlg(QThread* AWaitForThread);
    // The dialog without border, no higher than its status bar.
    void SetSimpleProgress();
    void CloseDlg();
    void Abort() { FAborted = true; }
    void Reset() { FAborted = false; }
    bool Aborted() const { return FAborted; }

    const String& Caption() const { return FCaption; }
    void SetCaption(const String& AValue);
    const String& LabelText() const { return FLabelText; }
    void SetLabelText(const String& AValue);
    bool Abortable() const { return FAbortable; }
    void SetAbortable(bool AValue);
    QProgressBar* ProgressBar() const { return FProgressBar; }
    void SetProgressBar(QProgressBar* ABar) { FProgressBar = ABar; }
    TProgressDlg* Dialog() const { return FDlg; }

private:
    void ProgressUpdate();
    void InMainThread(std::function<void()> AWork);

    bool FLocalized;
    bool FAbortable = false;
    TProgressDlg* FDlg;
    std::atomic<double> FFractionFinished{0.0};
    std::atomic<bool> FAborted{false};
    String FCaption;
    String FLabelText;
    QPointer<QProgressBar> FProgressBar;
    TOnSetCaption FOnSetCaption;
};

class THlpProgressManager : public TCustomProgressManager {
public:
    THlpProgressManager(TProgressHelper* AHelper, const String& ACaption, const String& ALabelText);
    ~THlpProgressManager() override;
    using TCustomProgressManager::Progress;
    void Progress(double AFraction) override;
    void ChangeCaption(const String& ACaption) override;
    TProgressHelper* ProgressHelper() const { return FHelper; }

private:
    TProgressHelper* FHelper;
};

} // namespace translation
