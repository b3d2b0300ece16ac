#pragma once
// The run windows of the tool programs: a small progress window with a status line, an Abort
// button and a log area that opens with the first remark, bound to a worker thread; the
// progress dialog with its own English texts, and the wait window without Abort.

#include "ToolsThread.h"

#include <QDialog>
#include <QMutex>

#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTextEdit;

enum class TExecFormCommand {
    ecDisallowAbort,
    ecShowLog
};
using TProgressProc = std::function<void(const String& text)>;
using TExecFormCommandProc = std::function<void(TExecFormCommand command)>;

class TCustomFormExecution : public QDialog {
    Q_OBJECT
public:
    // The log area's height and what the window grows by when it opens.
    static constexpr int LogHeight = 80;

    explicit TCustomFormExecution(QWidget* owner = nullptr);
    ~TCustomFormExecution() override;

    // Any thread. From a worker they are posted to the window thread in the order given; the
    // status line takes the last text of an event-loop turn.
    // A remark: "¤1" before the text logs it red, "¤2" navy, another character black; each
    // line of it (at carriage returns) is one log line. A text equal to the first remark is
    // dropped.
    virtual void LogProc(const String& text);
    // The status line's text; once aborted the status text only cycles its trailing dots.
    virtual void ProgressProc(const String& text);
    // Steps the progress bar (to 0 first when reset); aborted tells whether Abort was chosen.
    virtual void ProgressBarProc(int step, bool& aborted, bool reset);
    // ecDisallowAbort: Abort and Escape do nothing from then on. ecShowLog: the log list.
    virtual void Command(TExecFormCommand command);
    virtual void SetStatusbarText(const String& text);

    // Window thread only.
    // Opens (grows the window by LogHeight, the heading in bold) or closes the log area.
    void LogWindow(bool visible);
    // The log as a list window; raises "Not implementet" here (only the bound window has one).
    virtual void ShowErrorLogListWindow(bool abortButton);
    // Applies at once what a worker has posted so far.
    void FlushPending();

    bool Sorted() const { return FSorted; }
    // Sorted logs insert each line before the first whose key (the part before its first tab)
    // is greater; the heading stays first.
    void SetSorted(bool value) { FSorted = value; }
    String StatusbarText() const { return FStatusBarText; }
    bool ProgressBarEnabled() const;
    // True shows the progress bar in place of the status bar.
    void SetProgressBarEnabled(bool value);
    String LabelText() const;
    // Sets the label and lets pending events run.
    void SetLabelText(const String& text);
    bool Aborted() const { return FAborted.load(); }
    bool LogWindowVisible() const { return FLogWindowVisible; }
    void SetOnAbort(std::function<void()> handler) { FOnAbort = std::move(handler); }

    QLabel* LabelInfo;
    QPushButton* ButtonAbort;
    QTextEdit* MemoLog;
    QProgressBar* ProgressBar;
    QStatusBar* StatusBar;

    String SAbortsPleaseWait;
    String SWait;
    String SDoYouWantToAbort;
    String SBtnSave;
    String SBtnPrint;
    String SLogWinRemarks;
    String SBtnAbort;

protected:
    virtual void ButtonAbortClick() {}
    // The seven texts; a descendant with its own texts calls its LoadTexts and ApplyTexts in
    // its constructor.
    virtual void LoadTexts();
    void ApplyTexts();
    // Escape (and closing by the window manager) presses Abort while it is shown and enabled.
    void reject() override;
    // SDoYouWantToAbort answered Yes (never in batch mode).
    bool AskAbort() const;
    // Hides Abort, shows "aborting" in the status line, calls OnAbort, sets the aborted flag.
    void MarkAborted();
    // Ends the window (and its modal loop) by code.
    void CloseForm();
    // A worker's posts wait to be shown.
    bool HasPending();
    // Asserts that the caller runs on the window's thread: widgets are touched there only.
    void CheckWindowThread(const char* where) const;

private:
    struct TPending {
        enum class TKind {
            Log,
            Status,
            Bar,
            DisallowAbort
        } Kind;
        String Text;
        int Step = 0;
        bool Reset = false;
    };
    bool OnWindowThread() const;
    // Under FPendingLock: one drain at a time is queued.
    void ScheduleDrain();
    void Post(TPending item);
    void PostProgress(const String& text);
    // Applies posted items; without all it stops after a few milliseconds and posts itself
    // again, so a flood of remarks never stalls the window.
    void DrainPending(bool all);
    void Apply(const TPending& item);
    void AddRemark(const String& text);
    // The log follows its newest line, as a run is read while it grows.
    void ShowLastRemark();
    void ShowProgress(const String& text);
    void AnimateDots();
    void StepBar(int step, bool reset);
    void SetStatusLine(const String& text);

    QLabel* FStatusLabel;
    bool FLogWindowVisible = false;
    String FStatusBarText;
    bool FSorted = false;
    std::atomic<bool> FAborted{false};
    std::function<void()> FOnAbort;

    QMutex FPendingLock;
    QList<TPending> FPending;
    // The last progress text of the turn and how many progress calls it stands for.
    String FPendingProgress;
    int FPendingProgressCalls = 0;
    bool FDrainPosted = false;
};

// The progress window bound to a worker thread: it closes when the thread ends; Abort asks,
// terminates the thread and waits for it while serving its synchronised calls.
class TFormExecution : public TCustomFormExecution {
    Q_OBJECT
public:
    explicit TFormExecution(TToolsThread* thread);

    TToolsThread* ThreadObject() const { return FThread; }
    // Binds the window to the next thread of a run (not owned); the window closes when it ends
    // and outlives it, as the thread posts to the window.
    virtual void SetThreadObject(TToolsThread* thread);
    // The log as a list window on the window thread, only when the log holds lines; with
    // abortButton it offers Abort while the window's Abort is enabled.
    void ShowErrorLogListWindow(bool abortButton) override;

protected:
    void ButtonAbortClick() override;
    void showEvent(QShowEvent* event) override;

private slots:
    void ThreadEnded();

private:
    void CloseWhenShown();

    TToolsThread* FThread = nullptr;
    bool FThreadEnded = false;
};

// Lets pending events run, then a hidden progress window for the thread with the caption and
// status line. The caller starts the thread and shows the window modally.
std::unique_ptr<TFormExecution> CreateExecutionForm(TToolsThread* thread, const String& caption,
                                                    const String& statusText);

// The progress dialog with built-in English texts and the progress bar shown; Abort asks, then
// closes the dialog.
class TProgressDlg : public TCustomFormExecution {
    Q_OBJECT
public:
    // localized is ignored: the texts are always the built-in ones.
    explicit TProgressDlg(QWidget* owner = nullptr, bool localized = false);

protected:
    void LoadTexts() override;
    void ButtonAbortClick() override;
};

// The wait window: no Abort, the hourglass over the whole application while it exists.
class TFormExecUnabortable : public TCustomFormExecution {
    Q_OBJECT
public:
    explicit TFormExecUnabortable(QWidget* owner, const String& caption,
                                  const String& statusText = String());
    ~TFormExecUnabortable() override;
};

// A shown (not modal) wait window; pending events have run. The caller frees it.
std::unique_ptr<TFormExecUnabortable> ShowWaitWindow(QWidget* owner, const String& caption,
                                                     const String& statusText);
