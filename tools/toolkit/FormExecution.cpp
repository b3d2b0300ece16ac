/*
 * Shows the progress of a run and lets the user abort it, with the work done on another thread or
 * on the window's own. Calls from a worker are queued under FPendingLock and applied on the window
 * thread by DrainPending, while LogProc, ProgressProc and ProgressBarProc called on the window
 * thread first flush that queue, so earlier posts show first. Abort sets an atomic flag that a
 * worker reads through ProgressBarProc. TFormExecution also follows its thread's Done signal and
 * closes once the queue is empty and the window is visible.
 */
#include "FormExecution.h"

#include "plugins/base/ListWindowX.h"
#include "plugins/base/PlanGlobals.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"

#include "platform/rtl/Exceptions.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// The window's client size before the log area opens.
constexpr int ClientWidth = 296;
constexpr int ClientHeight = 71;
constexpr int StatusBarHeight = 19;
constexpr int ProgressBarHeight = 17;
// A drain of posted items gives the window back after this long.
constexpr qint64 DrainBudgetMs = 3;
// Items applied between two looks at the clock.
constexpr int DrainChunk = 32;

const QChar ColourMark(0x00A4);

QColor RemarkColour(QChar mark)
{
    if (mark == u'1')
        return Qt::red;
    if (mark == u'2')
        return QColor(0, 0, 128);
    return Qt::black;
}

// A line without a tab is its own key, so plain remarks sort by their whole text.
String KeyOf(const String& line)
{
    const qsizetype tab = line.indexOf(u'\t');
    return tab < 0 ? line : line.left(tab);
}

} // namespace

TCustomFormExecution::TCustomFormExecution(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormExecution"));
    // No close button is asked for; Escape and a close request from the system end up in reject.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setCursor(Qt::WaitCursor);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* top = new QWidget(this);
    LabelInfo = new QLabel(top);
    LabelInfo->setObjectName(QStringLiteral("LabelInfo"));
    // The layout is for a 13-pixel label: a taller font moves the button and the bottom down.
    const int taller = qMax(0, LabelInfo->fontMetrics().height() - 13);
    // With a font 16 pixels high, taller is 3: the label is 16 high, the button starts at 24
    // instead of 21, and the window becomes 74 high instead of 71.
    LabelInfo->setGeometry(8, 8, 280, 13 + taller);
    top->setMinimumHeight(ClientHeight - StatusBarHeight + taller);
    ButtonAbort = new QPushButton(top);
    ButtonAbort->setObjectName(QStringLiteral("ButtonAbort"));
    ButtonAbort->setGeometry(104, 21 + taller, 80, 25);
    // In a dialog an auto-default button is pressed by Enter; this one must not start an abort
    // that way.
    ButtonAbort->setAutoDefault(false);
    connect(ButtonAbort, &QPushButton::clicked, this, [this] { ButtonAbortClick(); });
    layout->addWidget(top, 1);

    MemoLog = new QTextEdit(this);
    MemoLog->setObjectName(QStringLiteral("MemoLog"));
    MemoLog->setReadOnly(true);
    MemoLog->setAcceptRichText(false);
    // Without this the document would keep undo steps for the remarks of a long run.
    MemoLog->setUndoRedoEnabled(false);
    MemoLog->setLineWrapMode(QTextEdit::NoWrap);
    MemoLog->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoLog->setFocusPolicy(Qt::NoFocus);
    QPalette palette = MemoLog->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    MemoLog->setPalette(palette);
    // Must equal what LogWindow adds to the window's height, or opening the log would squeeze or
    // stretch the other parts.
    MemoLog->setFixedHeight(LogHeight);
    MemoLog->hide();
    layout->addWidget(MemoLog);

    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setFixedHeight(ProgressBarHeight);
    ProgressBar->setTextVisible(false);
    ProgressBar->setRange(0, 100);
    // A QProgressBar starts below its minimum, at -1, and StepBar adds to the current value:
    // without this a first step of 10 would end at 9.
    ProgressBar->setValue(0);
    ProgressBar->hide();
    layout->addWidget(ProgressBar);

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    StatusBar->setFixedHeight(StatusBarHeight);
    FStatusLabel = new QLabel(StatusBar);
    StatusBar->addWidget(FStatusLabel, 1);
    layout->addWidget(StatusBar);

    setFixedSize(ClientWidth, ClientHeight + taller);
    // In a constructor a virtual call stays in this class, so these are the common texts even when
    // a descendant overrides LoadTexts.
    LoadTexts();
    ApplyTexts();
}

TCustomFormExecution::~TCustomFormExecution() = default;

bool TCustomFormExecution::OnWindowThread() const
{
    return QThread::currentThread() == thread();
}

void TCustomFormExecution::CheckWindowThread(const char* where) const
{
    Q_ASSERT_X(OnWindowThread(), where, "a window of the run touched off the window thread");
    Q_UNUSED(where);
}

void TCustomFormExecution::LoadTexts()
{
    SAbortsPleaseWait = GetToolString(9035);
    SWait = GetToolString(15073);
    SDoYouWantToAbort = GetToolString(9036);
    SBtnSave = GetToolString(4);
    SBtnPrint = GetToolString(5);
    SLogWinRemarks = GetToolString(15322);
    SBtnAbort = GetToolString(3);
}

void TCustomFormExecution::ApplyTexts()
{
    ButtonAbort->setText(SBtnAbort);
}

// The base class's reject is not called, so Escape alone never closes the window. Once Abort is
// hidden or disabled this does nothing, which also prevents a second question after an abort.
void TCustomFormExecution::reject()
{
    if (!ButtonAbort->isHidden() && ButtonAbort->isEnabled())
        ButtonAbort->click();
}

void TCustomFormExecution::CloseForm()
{
    CheckWindowThread("CloseForm");
    // Goes through done because reject only presses Abort. The result is Accepted after an abort
    // too, so callers have to ask Aborted() to tell the two apart.
    done(QDialog::Accepted);
}

bool TCustomFormExecution::AskAbort() const
{
    return ToolMessageBox(SDoYouWantToAbort, String(), TToolDialogType::Confirmation, 0,
                          QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void TCustomFormExecution::MarkAborted()
{
    CheckWindowThread("MarkAborted");
    ButtonAbort->hide();
    // Set before later progress calls start cycling the dots, as AnimateDots works on the text it
    // finds in the status line.
    SetStatusbarText(SAbortsPleaseWait);
    // The handler runs before the flag is set, so Aborted() still answers false inside it.
    if (FOnAbort)
        FOnAbort();
    FAborted.store(true);
}

void TCustomFormExecution::ScheduleDrain()
{
    // The flag belongs to FPendingLock, which the caller holds. However many items arrive before
    // the drain runs, the event queue gets one call for them.
    if (!FDrainPosted) {
        FDrainPosted = true;
        QMetaObject::invokeMethod(
            this, [this] { DrainPending(false); }, Qt::QueuedConnection);
    }
}

void TCustomFormExecution::Post(TPending item)
{
    QMutexLocker lock(&FPendingLock);
    FPending.append(std::move(item));
    ScheduleDrain();
}

void TCustomFormExecution::PostProgress(const String& text)
{
    QMutexLocker lock(&FPendingLock);
    // Progress texts overwrite each other instead of queueing: 500 calls between two drains cost
    // one label update. The count is kept for the dots, which move once per call.
    FPendingProgress = text;
    ++FPendingProgressCalls;
    ScheduleDrain();
}

// Takes the queue in chunks, applies them in order, then shows the latest progress text. With all
// set it goes on until the queue is empty, including what workers add meanwhile; otherwise the
// clock is read after each chunk, so at least one chunk is applied per call. A full drain of 100
// items takes chunks of 32, 32, 32 and 4.
void TCustomFormExecution::DrainPending(bool all)
{
    CheckWindowThread("DrainPending");
    QElapsedTimer clock;
    clock.start();
    bool more = true;
    while (more) {
        QList<TPending> items;
        {
            // The lock covers only the removal; applying items touches widgets and may be slow,
            // and workers can go on posting during it.
            QMutexLocker lock(&FPendingLock);
            const qsizetype n = qMin<qsizetype>(DrainChunk, FPending.size());
            items = FPending.first(n);
            FPending.remove(0, n);
            more = !FPending.isEmpty();
        }
        if (!items.isEmpty()) {
            // One edit of the log per chunk: it is laid out once.
            QTextCursor edit(MemoLog->document());
            edit.beginEditBlock();
            for (const TPending& item : items)
                Apply(item);
            edit.endEditBlock();
            // Comes after the edit block has ended, when the document is laid out again and the
            // scroll bar's maximum includes the new lines.
            ShowLastRemark();
        }
        if (!all && clock.elapsed() >= DrainBudgetMs)
            break;
    }
    String progress;
    int calls = 0;
    {
        QMutexLocker lock(&FPendingLock);
        std::swap(progress, FPendingProgress);
        std::swap(calls, FPendingProgressCalls);
        // Cleared under the same lock as the look at the queue. A post made before this is seen by
        // the test below, and one made after it finds the flag down and schedules its own drain,
        // so no item is left lying without a call.
        FDrainPosted = false;
        if (!FPending.isEmpty())
            ScheduleDrain();
    }
    if (calls > 0) {
        // After an abort the posted text is ignored and each counted call moves the dots by one.
        if (FAborted.load())
            for (int i = 0; i < calls; ++i)
                AnimateDots();
        else
            SetStatusLine(progress);
    }
}

bool TCustomFormExecution::HasPending()
{
    QMutexLocker lock(&FPendingLock);
    // Progress calls count too, so the window does not close before the last progress text has
    // been shown.
    return !FPending.isEmpty() || FPendingProgressCalls > 0;
}

void TCustomFormExecution::FlushPending()
{
    DrainPending(true);
}

void TCustomFormExecution::Apply(const TPending& item)
{
    switch (item.Kind) {
    case TPending::TKind::Log:
        AddRemark(item.Text);
        break;
    case TPending::TKind::Status:
        SetStatusLine(item.Text);
        break;
    case TPending::TKind::Bar:
        StepBar(item.Step, item.Reset);
        break;
    case TPending::TKind::DisallowAbort:
        ButtonAbort->setEnabled(false);
        break;
    }
}

void TCustomFormExecution::LogProc(const String& text)
{
    if (text.isEmpty())
        return;
    if (!OnWindowThread()) {
        Post({TPending::TKind::Log, text});
        return;
    }
    // Remarks a worker posted earlier must stand before this one.
    FlushPending();
    AddRemark(text);
    ShowLastRemark();
}

void TCustomFormExecution::ShowLastRemark()
{
    if (FLogWindowVisible)
        MemoLog->verticalScrollBar()->setValue(MemoLog->verticalScrollBar()->maximum());
}

void TCustomFormExecution::AddRemark(const String& remark)
{
    CheckWindowThread("LogProc");
    String text = remark;
    QTextCharFormat format;
    format.setForeground(Qt::black);
    // The mark alone is a text like any other: the colour needs its second character.
    if (text.size() >= 2 && text.at(0) == ColourMark) {
        // "¤1Disk full" is logged as "Disk full" in red: the mark and the colour character are
        // both cut off.
        format.setForeground(RemarkColour(text.at(1)));
        text.remove(0, 2);
    }
    // Opening the log writes the heading into block 0, which the code below relies on when it
    // starts at block 1.
    LogWindow(true);
    QTextDocument* log = MemoLog->document();
    // In a sorted log block 1 is the line with the lowest key, not the oldest. A text of several
    // lines never matches, since a block holds a single line.
    if (log->blockCount() > 1 && log->findBlockByNumber(1).text() == text)
        return;
    // The pair comes first in the pattern, so "a\r\nb" gives two lines and not three with an empty
    // one between.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    for (const String& line : text.split(breaks)) {
        QTextBlock before;
        if (FSorted) {
            const String key = KeyOf(line);
            // Only a strictly greater key stops the search, so lines with equal keys keep their
            // order of arrival. Keys are compared as text: "10" goes before "9". Without a greater
            // key the line is appended at the end.
            for (QTextBlock block = log->findBlockByNumber(1); block.isValid();
                 block = block.next())
                if (KeyOf(block.text()) > key) {
                    before = block;
                    break;
                }
        }
        if (before.isValid()) {
            QTextCursor cursor(before);
            // The cursor stands at the start of the greater line; the text goes in there and the
            // new block then pushes that line down.
            cursor.insertText(line, format);
            cursor.insertBlock(QTextBlockFormat(), format);
        } else {
            AppendMemoLine(MemoLog, line, format);
        }
    }
}

void TCustomFormExecution::LogWindow(bool visible)
{
    CheckWindowThread("LogWindow");
    // Returning here when nothing changes keeps the window from growing again with each remark, as
    // AddRemark calls this every time.
    if (visible == FLogWindowVisible)
        return;
    FLogWindowVisible = visible;
    if (visible) {
        setFixedSize(width(), height() + LogHeight);
        MemoLog->show();
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        bold.setForeground(Qt::black);
        QTextCursor cursor(MemoLog->document());
        // Read before the heading is inserted. In an empty document the heading simply is the
        // first block; otherwise a block break is needed to part it from the text that follows.
        const bool empty = MemoLog->document()->isEmpty();
        cursor.insertText(SLogWinRemarks, bold);
        if (!empty)
            cursor.insertBlock();
        raise();
        activateWindow();
    } else {
        MemoLog->hide();
        setFixedSize(width(), height() - LogHeight);
    }
}

void TCustomFormExecution::ProgressProc(const String& text)
{
    if (!OnWindowThread()) {
        PostProgress(text);
        return;
    }
    FlushPending();
    ShowProgress(text);
}

void TCustomFormExecution::ShowProgress(const String& text)
{
    if (FAborted.load())
        AnimateDots();
    else
        SetStatusbarText(text);
}

// Looks at the three characters before the last one. "wait..." has "t.." there and gets a fourth
// dot; "wait...." has "..." and loses three, leaving "wait."; then come "wait.." and "wait..."
// again. Texts shorter than four characters stay as they are.
void TCustomFormExecution::AnimateDots()
{
    String text = FStatusBarText;
    if (text.size() < 4)
        return;
    if (QStringView(text).mid(text.size() - 4, 3) == u"...")
        text.chop(3);
    else
        text.append(u'.');
    SetStatusLine(text);
}

void TCustomFormExecution::SetStatusbarText(const String& text)
{
    if (!OnWindowThread()) {
        Post({TPending::TKind::Status, text});
        return;
    }
    SetStatusLine(text);
}

void TCustomFormExecution::SetStatusLine(const String& text)
{
    CheckWindowThread("SetStatusbarText");
    // The text is kept apart from the label because AnimateDots builds the next one from it and
    // StatusbarText returns it.
    FStatusBarText = text;
    FStatusLabel->setText(text);
}

void TCustomFormExecution::ProgressBarProc(int step, bool& aborted, bool reset)
{
    // An atomic read, answered before the step is queued: a worker learns of an abort at its next
    // step without waiting for the window.
    aborted = FAborted.load();
    if (!OnWindowThread()) {
        Post({TPending::TKind::Bar, String(), step, reset});
        return;
    }
    FlushPending();
    StepBar(step, reset);
}

void TCustomFormExecution::StepBar(int step, bool reset)
{
    CheckWindowThread("ProgressBarProc");
    if (reset)
        ProgressBar->setValue(0);
    // QProgressBar ignores a value beyond its maximum. From 95 a step of 10 must be cut to 100;
    // passed on as 105 it would leave the bar at 95.
    ProgressBar->setValue(qMin(ProgressBar->maximum(), ProgressBar->value() + step));
}

void TCustomFormExecution::Command(TExecFormCommand command)
{
    switch (command) {
    case TExecFormCommand::ecShowLog:
        ShowErrorLogListWindow(true);
        break;
    case TExecFormCommand::ecDisallowAbort:
        // Queued with the remarks, so Abort is disabled at the point the worker reached and not
        // ahead of its earlier posts.
        if (!OnWindowThread())
            Post({TPending::TKind::DisallowAbort, String()});
        else
            ButtonAbort->setEnabled(false);
        break;
    }
}

void TCustomFormExecution::ShowErrorLogListWindow(bool abortButton)
{
    Q_UNUSED(abortButton);
    throw Exception(QStringLiteral("Not implementet"));
}

bool TCustomFormExecution::ProgressBarEnabled() const
{
    // Asks for the hidden flag and not for visibility, which would be false as long as the window
    // itself is not shown.
    return !ProgressBar->isHidden();
}

void TCustomFormExecution::SetProgressBarEnabled(bool value)
{
    CheckWindowThread("SetProgressBarEnabled");
    StatusBar->setHidden(value);
    ProgressBar->setVisible(value);
}

String TCustomFormExecution::LabelText() const
{
    return LabelInfo->text();
}

void TCustomFormExecution::SetLabelText(const String& text)
{
    CheckWindowThread("SetLabelText");
    LabelInfo->setText(text);
    // Anything waiting can run inside this call, a click on Abort or a drain included, so callers
    // must expect the window's state to have changed afterwards.
    QCoreApplication::processEvents();
}

TFormExecution::TFormExecution(TToolsThread* thread) : TCustomFormExecution(nullptr)
{
    setWindowTitle(SWait);
    SetStatusbarText(String());
    SetThreadObject(thread);
}

void TFormExecution::SetThreadObject(TToolsThread* thread)
{
    CheckWindowThread("SetThreadObject");
    if (FThread)
        disconnect(FThread, &TThreadE::Done, this, &TFormExecution::ThreadEnded);
    FThread = thread;
    FThreadEnded = false;
    if (FThread) {
        // Queued, so the slot runs on the window thread. The connection is made before Executed is
        // read: an end between the two still arrives through Done.
        connect(FThread, &TThreadE::Done, this, &TFormExecution::ThreadEnded, Qt::QueuedConnection);
        FThreadEnded = FThread->Executed();
    }
}

void TFormExecution::ThreadEnded()
{
    // A queued end of a thread the window no longer serves.
    if (sender() != FThread)
        return;
    FThreadEnded = true;
    CloseWhenShown();
}

void TFormExecution::CloseWhenShown()
{
    // Bound to the next thread meanwhile.
    if (!FThreadEnded)
        return;
    // What the worker posted is shown first, a drain per turn, so its end does not stall us.
    if (HasPending()) {
        QMetaObject::invokeMethod(
            this, [this] { CloseWhenShown(); }, Qt::QueuedConnection);
        return;
    }
    if (isVisible()) {
        // Paints at once, so the last texts are seen before the window goes.
        repaint();
        CloseForm();
    }
}

void TFormExecution::showEvent(QShowEvent* event)
{
    TCustomFormExecution::showEvent(event);
    // The thread ended before the window was shown: close once its loop runs.
    if (FThreadEnded)
        QMetaObject::invokeMethod(
            this, [this] { CloseWhenShown(); }, Qt::QueuedConnection);
}

void TFormExecution::ButtonAbortClick()
{
    try {
        QCoreApplication::processEvents();
        if (!AskAbort())
            return;
        // Hides Abort before the wait below, which serves the thread's synchronised calls; no
        // second question can start from the button during it.
        MarkAborted();
        if (FThread) {
            FThread->Terminate();
            // Inside the thread's own synchronised call it cannot end yet: its end closes us.
            if (!FThread->WaitFor())
                return;
        }
        CloseForm();
    } catch (...) {
        // The window stays open.
    }
}

// The work sits in a function object because the caller may be the worker: Synchronize carries it
// over to the window thread. Without a thread it is run directly.
void TFormExecution::ShowErrorLogListWindow(bool abortButton)
{
    const auto show = [this, abortButton] {
        CheckWindowThread("ShowErrorLogListWindow");
        // Brings in what the worker posted just before asking for the list; the test for an empty
        // log would otherwise miss it.
        FlushPending();
        if (MemoLog->document()->isEmpty())
            return;
        if (PlanGlobals().BatchMode()) {
            // Nobody would close the list in an unattended run: its remarks go to the log.
            const QTextDocument* log = MemoLog->document();
            // Starts at the second block, as the first is the heading.
            for (QTextBlock line = log->firstBlock().next(); line.isValid(); line = line.next())
                WriteLog(line.text());
            MemoLog->clear();
            LogWindow(false);
            return;
        }
        // MarkAborted hides the button and ecDisallowAbort disables it; in both cases the list
        // must not offer Abort either.
        const bool withAbort = abortButton && ButtonAbort->isEnabled() && !ButtonAbort->isHidden();
        TListWindowX list(this, true, true, withAbort);
        list.setWindowTitle(SLogWinRemarks);
        list.resize(600, 300);
        list.SaveButton()->setText(SBtnSave + QStringLiteral("..."));
        list.PrintButton()->setText(SBtnPrint + QStringLiteral("..."));
        list.SetSaveFileName(QCoreApplication::applicationName() + QStringLiteral(".TXT"));
        if (withAbort)
            list.AbortButton()->setText(SBtnAbort);
        // Copies the log as a fragment, which carries the colours and the bold heading along.
        QTextCursor(list.Memo()->document())
            .insertFragment(QTextDocumentFragment(MemoLog->document()));
        if (list.exec() == TListWindowX::AbortResult && AskAbort()) {
            // There is no WaitFor here, unlike in ButtonAbortClick: this may run inside the
            // thread's own synchronised call, and the thread cannot end before it returns. Its
            // Done signal closes the window later.
            MarkAborted();
            if (FThread)
                FThread->Terminate();
        }
        // Emptied before closing, so the next remark opens a log that gets its heading once, in
        // block 0.
        MemoLog->clear();
        LogWindow(false);
    };
    if (FThread)
        FThread->Synchronize(show);
    else
        show();
}

std::unique_ptr<TFormExecution> CreateExecutionForm(TToolsThread* thread, const String& caption,
                                                    const String& statusText)
{
    QCoreApplication::processEvents();
    // The constructor already binds the thread, so an end that comes before the window is shown is
    // remembered and showEvent acts on it.
    auto form = std::make_unique<TFormExecution>(thread);
    form->hide();
    form->setWindowTitle(caption);
    form->SetStatusbarText(statusText);
    return form;
}

TProgressDlg::TProgressDlg(QWidget* owner, bool localized) : TCustomFormExecution(owner)
{
    Q_UNUSED(localized);
    // The base constructor has filled in the common texts and labelled the button; both calls are
    // needed to replace the strings and then the label.
    LoadTexts();
    ApplyTexts();
    setWindowTitle(SWait);
    SetProgressBarEnabled(true);
}

void TProgressDlg::LoadTexts()
{
    SWait = QStringLiteral("Wait...");
    SAbortsPleaseWait = QStringLiteral("Aborts operation. Please wait...");
    SDoYouWantToAbort = QStringLiteral("Are you sure you want to abort?");
    SBtnSave = QStringLiteral("&Save");
    SBtnPrint = QStringLiteral("&Print");
    SLogWinRemarks = QStringLiteral("Remarks");
    SBtnAbort = QStringLiteral("&Abort");
}

// No thread is stopped here. The code doing the work has to notice the abort itself, through
// Aborted() or the flag ProgressBarProc hands back.
void TProgressDlg::ButtonAbortClick()
{
    if (!AskAbort())
        return;
    MarkAborted();
    CloseForm();
}

TFormExecUnabortable::TFormExecUnabortable(QWidget* owner, const String& caption,
                                           const String& statusText)
    : TCustomFormExecution(owner)
{
    // With the button hidden reject does nothing either, so the user has no way to dismiss the
    // window.
    ButtonAbort->hide();
    setWindowTitle(caption);
    SetStatusbarText(statusText);
    // Override cursors form a stack: this pushes one and the destructor takes one off, so several
    // wait windows can exist at once.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

TFormExecUnabortable::~TFormExecUnabortable()
{
    QApplication::restoreOverrideCursor();
}

std::unique_ptr<TFormExecUnabortable> ShowWaitWindow(QWidget* owner, const String& caption,
                                                     const String& statusText)
{
    auto window = std::make_unique<TFormExecUnabortable>(owner, caption, statusText);
    window->show();
    // Lets the window be painted before the caller goes on with work that may not return to the
    // event loop for a while.
    QCoreApplication::processEvents();
    return window;
}
