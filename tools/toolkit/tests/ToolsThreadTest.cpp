// The worker thread: synchronised calls run on the window thread (an exception comes back to the
// worker), the process-wide stop flag, and message boxes that log in batch mode.

#include "RunWindowTestSupport.h"

#include "plugins/base/PlanGlobals.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"

#include "tests/testmain/TestSupport.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTextEdit>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Each test here runs under a watch for widget events on the wrong thread. TearDown runs after the
// test's own threads and widgets are destroyed, so the count covers their end as well. It also
// clears the arguments, so that /BATCH from one test does not reach the next.
class ToolsThreadTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        SetToolArguments({});
        EXPECT_EQ(Affinity.Violations(), 0);
    }
    TAffinityWatch Affinity;
};

TEST_F(ToolsThreadTest, SynchronizeRunsOnTheWindowThreadAndRaisesInTheWorker)
{
    QThread* ranOn = nullptr;
    String raised;
    QTextEdit memo;
    // The script writes to the variables above by reference, so they are declared before the
    // worker: its destructor waits for the script while they still exist.
    TScriptThread worker([&](TScriptThread& self) {
        self.Synchronize([&] { ranOn = QThread::currentThread(); });
        try {
            self.Synchronize([] { throw EInOutError(QStringLiteral("Disk full")); });
        } catch (const Exception& e) {
            raised = e.Message();
        }
        self.AddLogMsg(QStringLiteral("first <b>line</b>"), &memo);
        self.AddLogMsg(QStringLiteral("second"), &memo);
    });
    worker.start();
    // The window thread is held here while the worker waits for its synchronised calls, so WaitFor
    // has to serve them; a wait that only blocked would leave both threads waiting for each other.
    // What the worker wrote is read only after this.
    ASSERT_TRUE(worker.WaitFor());
    EXPECT_EQ(ranOn, qApp->thread());
    EXPECT_EQ(raised, QStringLiteral("Disk full"));
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("first <b>line</b>\nsecond"));
    EXPECT_FALSE(worker.FatalException());

    // On the window thread the call runs at once.
    bool direct = false;
    worker.Synchronize([&] { direct = true; });
    EXPECT_TRUE(direct);
}

TEST_F(ToolsThreadTest, WhatExecuteRaisesIsKept)
{
    TScriptThread worker([](TScriptThread&) { throw EInOutError(QStringLiteral("No project")); });
    worker.start();
    worker.WaitFor();
    // Rethrowing an empty exception pointer is undefined, so the test stops here if nothing was
    // kept.
    ASSERT_TRUE(worker.FatalException());
    EXPECT_THROW(std::rethrow_exception(worker.FatalException()), EInOutError);
}

// No thread is started here; the flag follows the making and destroying of thread objects.
// Terminate sets it, destroying threads leaves it set, and a thread made while no other exists
// clears it: third is made beside first and does not, fresh is made alone and does.
TEST_F(ToolsThreadTest, TheStopFlagFollowsAbortAndTheLastThread)
{
    {
        TScriptThread first([](TScriptThread&) {});
        EXPECT_FALSE(ToolThreadsStopped());
        {
            TScriptThread second([](TScriptThread&) {});
            second.Terminate();
            EXPECT_TRUE(second.Terminated());
            EXPECT_TRUE(ToolThreadsStopped());
        }
        // Another thread still lives: a new one does not clear the flag.
        TScriptThread third([](TScriptThread&) {});
        EXPECT_TRUE(ToolThreadsStopped());
    }
    EXPECT_TRUE(ToolThreadsStopped());
    TScriptThread fresh([](TScriptThread&) {});
    EXPECT_FALSE(ToolThreadsStopped());
}

TEST_F(ToolsThreadTest, InBatchModeTheWorkersBoxesAreLoggedAndAnsweredCancel)
{
    mrltest::TempDir state;
    // Puts the log into the temporary folder, so that exactly the two lines of this test are
    // expected in it.
    mrltest::ScopedEnv env("XDG_STATE_HOME", state.Path());
    SetToolArguments({QStringLiteral("/BATCH")});
    ASSERT_TRUE(PlanGlobals().BatchMode());
    int shown = 0;
    TDialogWatch watch([&](QDialog* dialog) {
        ++shown;
        dialog->reject();
    });
    QMessageBox::StandardButton answer = QMessageBox::NoButton;
    TScriptThread worker([&](TScriptThread& self) {
        answer = self.MessageDlg(QStringLiteral("Replace the plan?"), TToolDialogType::Confirmation,
                                 QMessageBox::Yes | QMessageBox::No);
        self.ShowMessage(QStringLiteral("Plan generated"));
    });
    worker.start();
    worker.WaitFor();
    EXPECT_EQ(shown, 0);
    // Cancel comes back although only Yes and No were offered, so code that asks in batch mode
    // must be ready for it.
    EXPECT_EQ(answer, QMessageBox::Cancel);
    TStringList log;
    log.LoadFromFile(LogFileName());
    ASSERT_EQ(log.Count(), 2);
    EXPECT_TRUE(log[0].endsWith(QStringLiteral(" :  Replace the plan?"))) << log[0].toStdString();
    EXPECT_TRUE(log[1].endsWith(QStringLiteral(" Plan generated"))) << log[1].toStdString();
}

TEST_F(ToolsThreadTest, AnInteractiveWorkerGetsTheAnswerOfTheBoxShownAboveStayOnTopWindows)
{
    QWidget palette(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
    palette.show();
    String asked;
    // Starts as true so that the test fails if no box ever appears.
    bool paletteOnTopMeanwhile = true;
    TDialogWatch watch([&](QDialog* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        ASSERT_NE(box, nullptr);
        asked = box->text();
        paletteOnTopMeanwhile = palette.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        box->button(QMessageBox::No)->click();
    });
    QMessageBox::StandardButton answer = QMessageBox::NoButton;
    TScriptThread worker([&](TScriptThread& self) {
        answer = self.MessageDlg(QStringLiteral("Replace the plan?"), TToolDialogType::Confirmation,
                                 QMessageBox::Yes | QMessageBox::No);
    });
    worker.start();
    worker.WaitFor();
    EXPECT_EQ(asked, QStringLiteral("Replace the plan?"));
    EXPECT_EQ(answer, QMessageBox::No);
    EXPECT_FALSE(paletteOnTopMeanwhile);
    EXPECT_TRUE(palette.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Qt hides a window whose flags are changed, so putting the hint back is not enough: the
    // palette must be shown again too.
    EXPECT_TRUE(palette.isVisible());
}

} // namespace
