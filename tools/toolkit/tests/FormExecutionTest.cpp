// The run windows with a real worker: remarks and progress posted from the worker, the log's
// colours and growth, Abort (also while the worker waits in a box), the log list, the progress
// dialog and the wait window. Every widget event is checked to arrive on the window thread, and
// the windows assert it in each routine that touches them. With MRL_SCREENSHOT_DIR set the
// windows are saved as toolkit_*.png.

#include "RunWindowTestSupport.h"

#include "tools/toolkit/FormExecution.h"

#include "plugins/base/ListWindowX.h"
#include "plugins/base/PlanGlobals.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"

#include "platform/rtl/Exceptions.h"

#include "tests/testmain/TestSupport.h"

#include <QAbstractButton>
#include <QCursor>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSemaphore>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

const String Heading = QStringLiteral("Remarks/warnings:");
const String Aborting = QStringLiteral("Aborts operation, please wait...");

QStringList LogLines(const QTextEdit* memo)
{
    QStringList lines;
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next())
        lines.append(block.text());
    return lines;
}

QTextCharFormat LineFormat(const QTextEdit* memo, int line)
{
    return memo->document()->findBlockByNumber(line).begin().fragment().charFormat();
}

QColor LineColour(const QTextEdit* memo, int line)
{
    return LineFormat(memo, line).foreground().color();
}

void SaveScreenshot(QWidget* window, const char* name)
{
    const QString shots = qEnvironmentVariable("MRL_SCREENSHOT_DIR");
    if (shots.isEmpty())
        return;
    const bool wasShown = window->isVisible();
    window->show();
    window->raise();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->grab().save(shots + QStringLiteral("/toolkit_%1.png").arg(name)));
    // A window shown for its picture would not be shown again by exec.
    if (!wasShown)
        window->hide();
}

void PressEscape(QWidget* window)
{
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(window, &escape);
}

class FormExecutionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ToolStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        ToolStrings().SetLanguage(QStringLiteral("uk"));
    }
    void TearDown() override { EXPECT_EQ(Affinity.Violations(), 0); }
    TAffinityWatch Affinity;
};

TEST_F(FormExecutionTest, AWorkersRemarksAndProgressReachTheWindowInOrder)
{
    QStringList remarks = {QStringLiteral("First remark"),
                           QStringLiteral("First remark"),
                           QStringLiteral("Pin 1\rPin 2\rPin 3"),
                           QStringLiteral("\u00A41Wire W12 has no target"),
                           QStringLiteral("\u00A42Cable W3 split"),
                           QStringLiteral("\u00A4"),
                           QStringLiteral("Pin 2")};
    while (remarks.size() < 1000)
        remarks.append(QStringLiteral("Terminal X%1").arg(remarks.size()));
    std::unique_ptr<TFormExecution> form;
    TScriptThread worker([&](TScriptThread&) {
        for (int i = 0; i < remarks.size(); ++i) {
            form->ProgressProc(QStringLiteral("Page %1").arg(i));
            form->LogProc(remarks[i]);
        }
    });
    form = CreateExecutionForm(&worker, QStringLiteral("Terminal plan"), QStringLiteral("Start"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Terminal plan"));
    EXPECT_EQ(form->StatusbarText(), QStringLiteral("Start"));
    EXPECT_EQ(form->ButtonAbort->text(), QStringLiteral("&Abort"));
    EXPECT_FALSE(form->isVisible());
    const int height = form->height();
    worker.start();
    form->exec();
    ASSERT_TRUE(worker.Executed());

    QStringList expected = {Heading,
                            QStringLiteral("First remark"),
                            QStringLiteral("Pin 1"),
                            QStringLiteral("Pin 2"),
                            QStringLiteral("Pin 3"),
                            QStringLiteral("Wire W12 has no target"),
                            QStringLiteral("Cable W3 split"),
                            QStringLiteral("\u00A4"),
                            QStringLiteral("Pin 2")};
    expected.append(remarks.mid(7));
    EXPECT_EQ(LogLines(form->MemoLog), expected);
    EXPECT_EQ(LineFormat(form->MemoLog, 0).fontWeight(), QFont::Bold);
    EXPECT_EQ(LineFormat(form->MemoLog, 1).fontWeight(), QFont::Normal);
    const std::pair<int, QColor> colours[] = {{1, Qt::black}, {3, Qt::black},
                                              {5, Qt::red},   {6, QColor(0, 0, 128)},
                                              {7, Qt::black}, {999, Qt::black}};
    for (const auto& [line, colour] : colours)
        EXPECT_EQ(LineColour(form->MemoLog, line), colour) << "line " << line;
    // Once, not once per remark.
    EXPECT_EQ(form->height(), height + TCustomFormExecution::LogHeight);
    EXPECT_EQ(form->MemoLog->height(), TCustomFormExecution::LogHeight);
    // The log follows its newest line.
    const QScrollBar* scroll = form->MemoLog->verticalScrollBar();
    EXPECT_GT(scroll->maximum(), 0);
    EXPECT_EQ(scroll->value(), scroll->maximum());
    EXPECT_EQ(form->StatusbarText(), QStringLiteral("Page 999"));
    EXPECT_FALSE(form->Aborted());
}

TEST_F(FormExecutionTest, AbortAsksTerminatesWaitsAndThenOnlyCyclesTheDots)
{
    std::unique_ptr<TFormExecution> form;
    QStringList asked;
    TDialogWatch watch([&](QDialog* dialog) {
        if (dialog == form.get()) {
            form->ButtonAbort->click();
            return;
        }
        auto* box = qobject_cast<QMessageBox*>(dialog);
        ASSERT_NE(box, nullptr);
        asked.append(box->text());
        if (asked.size() == 1) {
            // No first: the run goes on, Abort is offered again.
            box->button(QMessageBox::No)->click();
            QTimer::singleShot(0, form->ButtonAbort, &QPushButton::click);
        } else {
            box->button(QMessageBox::Yes)->click();
        }
    });
    int onAbort = 0;
    TScriptThread worker([&](TScriptThread& self) { self.WaitUntilTerminated(); });
    form = CreateExecutionForm(&worker, QStringLiteral("Terminal plan"), String());
    form->SetOnAbort([&] { ++onAbort; });
    worker.start();
    form->exec();
    // Abort waited for the worker's end.
    EXPECT_TRUE(worker.Executed());
    EXPECT_EQ(asked, QStringList(2, QStringLiteral("Abort operation ?")));
    EXPECT_TRUE(form->Aborted());
    EXPECT_EQ(onAbort, 1);
    EXPECT_TRUE(form->ButtonAbort->isHidden());
    EXPECT_TRUE(ToolThreadsStopped());
    form->FlushPending();
    EXPECT_EQ(form->StatusbarText(), Aborting);
    for (const char* dots : {"....", ".", ".."}) {
        form->ProgressProc(QStringLiteral("Drawing page 2"));
        EXPECT_EQ(form->StatusbarText(), QStringLiteral("Aborts operation, please wait") + dots);
    }
}

TEST_F(FormExecutionTest, AbortWhileTheWorkerWaitsInMessageDlgEndsWithoutDeadlock)
{
    std::unique_ptr<TFormExecution> form;
    const String question = QStringLiteral("Overwrite page 3?");
    TDialogWatch watch([&](QDialog* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        if (box == nullptr)
            return;
        if (box->text() == question) {
            // Abort inside the worker's box: the question, then the worker's box is answered.
            form->ButtonAbort->click();
            box->button(QMessageBox::Yes)->click();
        } else {
            box->button(QMessageBox::Yes)->click();
        }
    });
    QMessageBox::StandardButton answer = QMessageBox::NoButton;
    TScriptThread worker([&](TScriptThread& self) {
        answer = self.MessageDlg(question, TToolDialogType::Confirmation,
                                 QMessageBox::Yes | QMessageBox::No);
    });
    form = CreateExecutionForm(&worker, QStringLiteral("Terminal plan"), String());
    worker.start();
    form->exec();
    EXPECT_EQ(answer, QMessageBox::Yes);
    EXPECT_TRUE(form->Aborted());
    EXPECT_TRUE(worker.Terminated());
    EXPECT_TRUE(worker.WaitFor());
}

TEST_F(FormExecutionTest, ShowLogOffersTheColouredRemarksWithAbortAndClearsTheLog)
{
    std::unique_ptr<TFormExecution> form;
    int lists = 0;
    int listsWhileEmpty = -1;
    QStringList listLines;
    QColor firstColour;
    TDialogWatch watch([&](QDialog* dialog) {
        if (auto* list = qobject_cast<TListWindowX*>(dialog)) {
            ++lists;
            EXPECT_EQ(list->windowTitle(), Heading);
            EXPECT_EQ(list->size(), QSize(600, 300));
            EXPECT_TRUE(list->Memo()->isReadOnly());
            EXPECT_EQ(list->SaveButton()->text(), QStringLiteral("&Save..."));
            EXPECT_EQ(list->PrintButton()->text(), QStringLiteral("&Print..."));
            EXPECT_EQ(list->SaveFileName(), QCoreApplication::applicationName() + ".TXT");
            listLines = LogLines(list->Memo());
            firstColour = LineColour(list->Memo(), 1);
            ASSERT_NE(list->AbortButton(), nullptr);
            EXPECT_EQ(list->AbortButton()->text(), QStringLiteral("&Abort"));
            SaveScreenshot(form.get(), "progress_log");
            SaveScreenshot(list, "log_list");
            list->AbortButton()->click();
        } else if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            box->button(QMessageBox::Yes)->click();
        }
    });
    TScriptThread worker([&](TScriptThread& self) {
        form->Command(TExecFormCommand::ecShowLog);
        listsWhileEmpty = lists;
        form->LogProc(QStringLiteral("\u00A41Broken pin -X1:3"));
        form->LogProc(QStringLiteral("Checked 12 terminals"));
        form->Command(TExecFormCommand::ecShowLog);
        self.WaitUntilTerminated();
    });
    form = CreateExecutionForm(&worker, QStringLiteral("Terminal plan"), String());
    const int height = form->height();
    worker.start();
    form->exec();
    EXPECT_EQ(listsWhileEmpty, 0);
    EXPECT_EQ(lists, 1);
    EXPECT_EQ(listLines, QStringList({Heading, QStringLiteral("Broken pin -X1:3"),
                                      QStringLiteral("Checked 12 terminals")}));
    EXPECT_EQ(firstColour, QColor(Qt::red));
    EXPECT_TRUE(form->Aborted());
    EXPECT_EQ(form->StatusbarText(), Aborting);
    EXPECT_FALSE(form->LogWindowVisible());
    EXPECT_TRUE(form->MemoLog->document()->isEmpty());
    EXPECT_EQ(form->height(), height);
}

// In batch mode nobody would close the log list: the remarks go to the batch log instead (the
// heading not), the run goes on and the log area is cleared and closed as after the list.
TEST_F(FormExecutionTest, ShowLogInBatchWritesTheRemarksToTheBatchLogAndShowsNoList)
{
    QTemporaryDir state;
    const QByteArray stateHome = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
    SetToolArguments({QStringLiteral("/BATCH")});
    ResetPlanGlobals();
    const auto restore = qScopeGuard([&] {
        SetToolArguments({});
        ResetPlanGlobals();
        qputenv("XDG_STATE_HOME", stateHome);
    });
    StartLog();
    std::unique_ptr<TFormExecution> form;
    int lists = 0;
    TDialogWatch watch([&](QDialog* dialog) {
        if (auto* list = qobject_cast<TListWindowX*>(dialog)) {
            ++lists;
            list->reject();
        }
    });
    TScriptThread worker([&](TScriptThread&) {
        form->LogProc(QStringLiteral("Calculating cable list"));
        form->LogProc(QStringLiteral("\u00A41Broken pin -X1:3"));
        form->Command(TExecFormCommand::ecShowLog);
    });
    form = CreateExecutionForm(&worker, QStringLiteral("Cable plan"), String());
    const int height = form->height();
    worker.start();
    form->exec();
    EXPECT_EQ(lists, 0);
    EXPECT_FALSE(form->LogWindowVisible());
    EXPECT_TRUE(form->MemoLog->document()->isEmpty());
    EXPECT_EQ(form->height(), height);
    QFile log(LogFileName());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << LogFileName().toStdString();
    const QString written = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(written.contains(QStringLiteral(" Calculating cable list")))
        << written.toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral(" Broken pin -X1:3"))) << written.toStdString();
    EXPECT_FALSE(written.contains(Heading)) << written.toStdString();
}

// Sends Escape to the window once the worker's command has disabled Abort.
class TDisabledWatch : public QObject {
public:
    TDisabledWatch(TFormExecution* form, QSemaphore* go) : FForm(form), FGo(go)
    {
        form->ButtonAbort->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::EnabledChange && !FForm->ButtonAbort->isEnabled())
            QTimer::singleShot(0, FForm, [this] {
                PressEscape(FForm);
                FForm->ButtonAbort->click();
                FGo->release();
            });
        return QObject::eventFilter(watched, event);
    }

private:
    TFormExecution* FForm;
    QSemaphore* FGo;
};

TEST_F(FormExecutionTest, AfterDisallowAbortEscapeAndAbortDoNothing)
{
    std::unique_ptr<TFormExecution> form;
    int boxes = 0;
    bool listOffersAbort = true;
    TDialogWatch watch([&](QDialog* dialog) {
        if (auto* list = qobject_cast<TListWindowX*>(dialog)) {
            listOffersAbort = list->AbortButton() != nullptr;
            list->reject();
        } else if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            ++boxes;
            box->button(QMessageBox::Yes)->click();
        }
    });
    QSemaphore go;
    TScriptThread worker([&](TScriptThread&) {
        form->Command(TExecFormCommand::ecDisallowAbort);
        go.acquire();
        form->LogProc(QStringLiteral("Saving the plan"));
        form->Command(TExecFormCommand::ecShowLog);
    });
    form = CreateExecutionForm(&worker, QStringLiteral("Terminal plan"), String());
    TDisabledWatch disabled(form.get(), &go);
    worker.start();
    form->exec();
    EXPECT_TRUE(worker.Executed());
    EXPECT_EQ(boxes, 0);
    EXPECT_FALSE(form->Aborted());
    EXPECT_FALSE(worker.Terminated());
    EXPECT_FALSE(listOffersAbort);
}

TEST_F(FormExecutionTest, ASortedLogInsertsByTheKeyBeforeTheFirstTab)
{
    TCustomFormExecution form;
    form.LogProc(String());
    EXPECT_FALSE(form.LogWindowVisible());
    form.SetSorted(true);
    for (const char* remark :
         {"B\tsecond", "A\tfirst", "D", "A\tthird", "\u00A41C\tred", "B\tsecond", "A\tfirst"})
        form.LogProc(QString::fromUtf8(remark));
    EXPECT_EQ(LogLines(form.MemoLog), QStringList({Heading, "A\tfirst", "A\tthird", "B\tsecond",
                                                   "B\tsecond", "C\tred", "D"}));
    EXPECT_EQ(LineColour(form.MemoLog, 5), QColor(Qt::red));
    EXPECT_EQ(LineColour(form.MemoLog, 6), QColor(Qt::black));
    // The log list is the bound window's.
    EXPECT_THROW(form.Command(TExecFormCommand::ecShowLog), Exception);
}

TEST_F(FormExecutionTest, TheProgressDialogSpeaksItsOwnEnglishAndClosesOnAbort)
{
    ToolStrings().SetLanguage(QStringLiteral("pl"));
    TProgressDlg dialog(nullptr, true);
    ToolStrings().SetLanguage(QStringLiteral("uk"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Wait..."));
    EXPECT_EQ(dialog.ButtonAbort->text(), QStringLiteral("&Abort"));
    EXPECT_EQ(dialog.SLogWinRemarks, QStringLiteral("Remarks"));
    EXPECT_TRUE(dialog.ProgressBarEnabled());
    EXPECT_TRUE(dialog.StatusBar->isHidden());
    dialog.ProgressBar->setMaximum(10);
    bool aborted = true;
    dialog.ProgressBarProc(3, aborted, false);
    dialog.ProgressBarProc(1, aborted, false);
    EXPECT_EQ(dialog.ProgressBar->value(), 4);
    EXPECT_FALSE(aborted);
    dialog.ProgressBarProc(2, aborted, true);
    EXPECT_EQ(dialog.ProgressBar->value(), 2);
    dialog.SetLabelText(QStringLiteral("Importing 120 texts"));
    EXPECT_EQ(dialog.LabelText(), QStringLiteral("Importing 120 texts"));
    SaveScreenshot(&dialog, "progress_dialog");

    String asked;
    int onAbort = 0;
    dialog.SetOnAbort([&] { ++onAbort; });
    TDialogWatch watch([&](QDialog* shown) {
        if (shown == &dialog) {
            PressEscape(&dialog);
        } else if (auto* box = qobject_cast<QMessageBox*>(shown)) {
            asked = box->text();
            box->button(QMessageBox::Yes)->click();
        }
    });
    dialog.exec();
    EXPECT_EQ(asked, QStringLiteral("Are you sure you want to abort?"));
    EXPECT_EQ(onAbort, 1);
    EXPECT_TRUE(dialog.Aborted());
    EXPECT_TRUE(dialog.ButtonAbort->isHidden());
    EXPECT_EQ(dialog.StatusbarText(), QStringLiteral("Aborts operation. Please wait..."));
    dialog.ProgressBarProc(1, aborted, false);
    EXPECT_TRUE(aborted);
}

TEST_F(FormExecutionTest, TheWaitWindowHasNoAbortAndHoldsTheHourglassWhileItLives)
{
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    {
        std::unique_ptr<TFormExecUnabortable> wait =
            ShowWaitWindow(nullptr, QStringLiteral("Dictionary"), QStringLiteral("Please wait"));
        EXPECT_TRUE(wait->isVisible());
        EXPECT_EQ(wait->windowTitle(), QStringLiteral("Dictionary"));
        EXPECT_EQ(wait->StatusbarText(), QStringLiteral("Please wait"));
        EXPECT_TRUE(wait->ButtonAbort->isHidden());
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        EXPECT_FALSE(wait->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        SaveScreenshot(wait.get(), "wait_window");
        wait->SetProgressBarEnabled(true);
        EXPECT_TRUE(wait->StatusBar->isHidden());
        wait->ProgressBar->setRange(0, 5);
        wait->ProgressBar->setValue(5);
        PressEscape(wait.get());
        EXPECT_TRUE(wait->isVisible());
        EXPECT_FALSE(wait->Aborted());
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
