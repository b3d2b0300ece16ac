// The edition's own web-update notice: what it shows for a check's result and its patch button.

#include "commandcontrol/tests/ControlTestSupport.h"

#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/WebUpdate.h"
#include "mainwindow/dialogs/WebUpdateNotice.h"
#include "mainwindow/tests/ScreenshotSupport.h"
#include "platform/rtl/SysUtils.h"
#include "tests/testmain/TestSupport.h"
#include "uicore/Dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QTimer>

namespace {

// The web update with the result an updater program printed.
std::unique_ptr<TmrlWebUpdate> Checked(const char* AOutput)
{
    // The shell's printf takes the place of an updater program. AOutput becomes the printf format
    // inside single quotes, so the two characters \n come out as a line break, and a quote or
    // percent sign in it would change the command. The last argument, "updater", becomes $0 of the
    // script; arguments after it would only fill $1 and up, which the script does not read.
    auto Web = std::make_unique<TmrlWebUpdate>(std::make_unique<TWebUpdateCommand>(
        QStringLiteral("/bin/sh"),
        QStringList{QStringLiteral("-c"),
                    QStringLiteral("printf '%1'").arg(QString::fromLatin1(AOutput)),
                    QStringLiteral("updater")}));
    // The checks here are EXPECT, since the ASSERT macros need a function that returns void.
    EXPECT_TRUE(Web->WebCheck(TWupChecks{wup_update}, true));
    const auto Done = [&Web] { return !Web->Running(); };
    // The timer also wakes the loop: WaitForMoreEvents blocks until something arrives, so without
    // the timeout event a check that never ends would hang the test here.
    QTimer Limit;
    Limit.setSingleShot(true);
    Limit.start(mrltest::WaitLimitMs);
    while (!Done() && Limit.isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_TRUE(Done());
    return Web;
}

TEST(WebUpdateNotice, RowsForTheCheckResult)
{
    controltest::TProgramFolder Folder;
    const String UpToDate = GetLanguageText(2438);
    const String Ready = GetLanguageText(2436);
    // In the last row, for example, only a patch is reported: the version text stays UpToDate, the
    // patch text is Ready filled with 17.3, and only the patch button is offered. The first two
    // rows give the same text for both and no button.
    const struct {
        const char* Output;
        String Version, Patch;
        bool VersionButton, PatchButton;
    } Rows[] = {
        {"CheckResult=-1\\n", UpToDate, UpToDate, false, false},
        {"CheckResult=0\\n", GetLanguageText(2523), GetLanguageText(2523), false, false},
        {"CheckResult=1\\nNewReleaseReady=1\\nReleaseVersion=18.0\\n",
         Format(Ready, {QStringLiteral("18.0")}), UpToDate, true, false},
        {"CheckResult=1\\nNewPatchReady=1\\nPatchVersion=17.3\\n", UpToDate,
         Format(Ready, {QStringLiteral("17.3")}), false, true},
    };
    for (const auto& Row : Rows) {
        const auto Web = Checked(Row.Output);
        const TWebUpdateNoticeRows R = WebUpdateNoticeRows(*Web);
        EXPECT_EQ(R.VersionFound, Row.Version) << Row.Output;
        EXPECT_EQ(R.PatchFound, Row.Patch) << Row.Output;
        EXPECT_EQ(R.VersionButton, Row.VersionButton) << Row.Output;
        EXPECT_EQ(R.PatchButton, Row.PatchButton) << Row.Output;
        // A hint is compared only in rows that offer its button; for the others its content is
        // left open.
        if (Row.PatchButton) {
            EXPECT_EQ(R.PatchHint, Format(GetLanguageText(2427), {QStringLiteral("17.3")}));
        }
        if (Row.VersionButton) {
            EXPECT_EQ(R.VersionHint, Format(GetLanguageText(2428), {QStringLiteral("18.0")}));
        }
    }
}

// This edition's patch waits for an open project, asks, and on OK ends the program; another
// edition opens the page without a word.
TEST(WebUpdateNotice, PatchButtonOfTheEdition)
{
    controltest::TProgramFolder Folder;
    // Not a web address: nothing is opened in a browser here.
    const auto Web = Checked("CheckResult=1\\nNewPatchReady=1\\nPatchVersion=17.3\\n"
                             "PatchURL=file:///nowhere\\n");
    QStringList Asked;
    int Answer = 1;
    // Takes the place of the user at each dialog: it notes the text and replies with the present
    // value of Answer. Answer is captured by reference, so assigning it steers the next call.
    SetDialogAnswerer([&](TDialogRequest& R) {
        Asked << R.Text;
        R.Result = Answer;
    });
    int Ended = 0;
    bool InWork = true;
    TWebUpdateNoticeHost Host;
    Host.OemType = oem_OwnUpdateNotice;
    Host.ProjectInWork = [&] { return InWork; };
    Host.Terminate = [&] { ++Ended; };
    // With a project in work the answer 1 does not help: one message appears, the call returns
    // false and Terminate is not called.
    EXPECT_FALSE(WebUpdateNoticePatch(*Web, Host));
    EXPECT_EQ(Asked, QStringList{GetLanguageText(4117)});
    EXPECT_EQ(Ended, 0);
    InWork = false;
    Asked.clear();
    Answer = 2; // Cancel
    EXPECT_FALSE(WebUpdateNoticePatch(*Web, Host));
    // This must stop the test on failure, because the next lines index Asked[0].
    ASSERT_EQ(Asked.size(), 1);
    EXPECT_TRUE(Asked[0].contains(ProgramTitle()));
    EXPECT_TRUE(Asked[0].endsWith(GetLanguageText(4116)));
    EXPECT_EQ(Ended, 0);
    Answer = 1;
    EXPECT_TRUE(WebUpdateNoticePatch(*Web, Host));
    EXPECT_EQ(Ended, 1);
    // Asked is emptied first, as the accepted question before it was noted too; Ended keeps the 1
    // from that step.
    Host.OemType = 0;
    Asked.clear();
    EXPECT_FALSE(WebUpdateNoticePatch(*Web, Host));
    EXPECT_TRUE(Asked.isEmpty());
    EXPECT_EQ(Ended, 1);
    // The answerer refers to locals of this test, so it is taken out before they end.
    SetDialogAnswerer({});
}

// Run with MRL_SCREENSHOT_DIR set and QT_QPA_PLATFORM=xcb under Xvfb: the notice with a release
// and a patch found, into docs/screenshots/mainwindow_web_update_notice.png.
TEST(WebUpdateNotice, Screenshot)
{
    const String Folder = qEnvironmentVariable("MRL_SCREENSHOT_DIR");
    if (Folder.isEmpty())
        GTEST_SKIP() << "MRL_SCREENSHOT_DIR not set";
    controltest::TProgramFolder Programs;
    const auto Web = Checked("CheckResult=1\\nNewReleaseReady=1\\nReleaseVersion=18.0\\n"
                             "NewPatchReady=1\\nPatchVersion=17.3\\n");
    // Stays false if the timer's function never runs or leaves early at its ASSERT, which returns
    // from the lambda only; the last check then fails.
    bool Shot = false;
    // Queued before the notice opens and run by the notice's own event loop, since the call below
    // returns only when the modal dialog is closed. The reject at the end is what lets it return.
    QTimer::singleShot(0, [&] {
        QWidget* Notice = QApplication::activeModalWidget();
        ASSERT_NE(Notice, nullptr);
        Notice->move(0, 0);
        Shot = screenshottest::Shoot(*Notice, Folder, "mainwindow_web_update_notice.png",
                                     Notice->frameGeometry().width(),
                                     Notice->frameGeometry().height());
        static_cast<QDialog*>(Notice)->reject();
    });
    // The callbacks can be empty because the dialog is rejected without a button being pressed.
    ShowWebUpdateNotice(nullptr, *Web, {oem_OwnUpdateNotice, {}, {}, {}});
    EXPECT_TRUE(Shot);
}

} // namespace
