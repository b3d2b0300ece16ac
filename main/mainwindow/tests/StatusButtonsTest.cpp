// The watch buttons of the status bar and the web-update check behind them.

#include "commandcontrol/tests/ControlTestSupport.h"

#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/WebUpdate.h"
#include "mainwindow/bars/StatusButtons.h"
#include "platform/rtl/SysUtils.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMenu>
#include <QStatusBar>
#include <QTimer>

using namespace controltest;

namespace {

// Checks where the watch buttons stand on a status bar of known width and what they do with the
// result of a web-update check. The update program is replaced by a shell command that prints
// key=value lines, and RunUntil processes events until its result has arrived. Clock and notice
// come in through the THost callbacks, so a test can move time and catch the notice. What was seen
// or acknowledged is kept in the global settings, which THomeSettings creates and frees.
bool RunUntil(const std::function<bool()>& ADone)
{
    QTimer Limit;
    Limit.setSingleShot(true);
    Limit.start(mrltest::WaitLimitMs);
    // WaitForMoreEvents blocks until something happens; the running timer makes sure something
    // does, so the loop ends after WaitLimitMs at the latest.
    while (!ADone() && Limit.isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Asked again because the last pass may have met the condition just as the limit ran out.
    return ADone();
}

// The settings of the test's home folder, freed before the folder goes.
struct THomeSettings {
    THomeSettings()
    {
        bool Failed = false;
        if (!Defs())
            CreateGlobalSettings(Failed);
        // Settings that were there already count as made, since Failed then stays false.
        Made = Defs() && !Failed;
    }
    ~THomeSettings() { SaveAndFreeGlobalSettings(); }
    // A copy would save and free the same global settings a second time in its destructor.
    THomeSettings(const THomeSettings&) = delete;
    THomeSettings& operator=(const THomeSettings&) = delete;
    bool Made = false;
};

struct StatusButtonsTest : ::testing::Test {
    QStatusBar Bar;
    TmrlWebUpdate Update{nullptr};
    StatusButtonsTest()
    {
        // The expected places are reckoned from this width: the rightmost button at 600 - 30 =
        // 570, the next one 18 further left at 552.
        Bar.resize(600, 22);
        Bar.show();
    }
};

// Later buttons take the rightmost place; a removed one lets the buttons left of it move right.
TEST_F(StatusButtonsTest, PlacingAndRemoving)
{
    TStatusButtons Buttons(&Bar, Update, {});
    Buttons.InsertSaveStatusBtn();
    Buttons.InsertLocalSwitchBtn();
    Buttons.InsertTechInfoBtn();
    QToolButton* Save = Buttons.SaveStatusBtn();
    QToolButton* Local = Buttons.LocalSwitchBtn();
    QToolButton* Tech = Buttons.TechInfoBtn();
    EXPECT_LT(Save->x(), Local->x());
    EXPECT_LT(Local->x(), Tech->x());
    EXPECT_EQ(Tech->x(), 600 - 30);
    EXPECT_EQ(Local->x(), 600 - 30 - 18);
    const int SaveX = Save->x();
    QPointer<QToolButton> Middle = Local;
    Buttons.RemoveWatchButton(Middle);
    // The pointer has to be null right after the call, with no event pass in between.
    EXPECT_EQ(Middle, nullptr);
    EXPECT_EQ(Save->x(), SaveX + 18);
    EXPECT_EQ(Tech->x(), 600 - 30);
    EXPECT_EQ(Buttons.WatchButtons().size(), 2u);
    Bar.resize(800, 22); // they stay at the right end
    EXPECT_EQ(Tech->x(), 800 - 30);
    // 18 pixels come from the removed button and 200 from widening the bar from 600 to 800.
    EXPECT_EQ(Save->x(), SaveX + 18 + 200);
}

// A patch and two messages found: the web-update button comes, the menu offers the patch, the
// notice names a patch first seen long ago, and its acknowledgement keeps it from coming again.
TEST_F(StatusButtonsTest, WebUpdateFindsAPatch)
{
    TProgramFolder Folder;
    // Locals are destroyed in reverse order, so it has to stand after Folder to save while the
    // home folder still exists.
    THomeSettings Settings;
    ASSERT_TRUE(Settings.Made);
    Defs()->SetBool(kk_WebUpdateOn, true);
    Defs()->SetBool(kk_PatchUpdate, true);
    Defs()->SetStr(kk_PatchChecked, String());
    Defs()->SetStr(kk_FirstPatchTime, String());
    // With sh -c the word after the script becomes $0, so arguments appended to the command would
    // arrive from $1 on, where this script ignores them.
    TmrlWebUpdate Web(std::make_unique<TWebUpdateCommand>(
        QStringLiteral("/bin/sh"),
        QStringList{QStringLiteral("-c"),
                    QStringLiteral("printf 'CheckResult=1\\nNewPatchReady=1\\nPatchVersion=10.2\\n"
                                   "InfoCount=2\\n'"),
                    QStringLiteral("updater")}));
    QDateTime Now = QDateTime::currentDateTime();
    std::function<void()> Acknowledge;
    QStringList Notices;
    TStatusButtons::THost Host;
    // Holds Now by reference, so moving Now later in the test moves the clock the buttons see.
    Host.Now = [&Now] { return Now; };
    Host.ShowNotice = [&](const QPoint&, const String& AText, bool, std::function<void()> A) {
        Notices << AText;
        Acknowledge = std::move(A);
    };
    TStatusButtons Buttons(&Bar, Web, Host);
    Buttons.CheckWebUpdate();
    EXPECT_EQ(Web.Tag(), 1);
    // The tag is 1 while the check runs and -1 once its result has been taken in; the buttons are
    // looked at only after that.
    ASSERT_TRUE(RunUntil([&] { return Web.Tag() == -1; }));
    ASSERT_NE(Buttons.WebUpdateBtn(), nullptr);
    EXPECT_EQ(Buttons.NewTechInfoCount(), 2);
    // Two messages were found, yet the setting holds 1, so it can't be read as their number.
    EXPECT_EQ(Defs()->GetInt(kk_NotSeenInfo), 1);
    Buttons.PopupFor(Buttons.WebUpdateBtn());
    EXPECT_TRUE(Buttons.PopupItem("WatchPopupPatch")->isVisible());
    EXPECT_FALSE(Buttons.PopupItem("WatchPopupShow")->isVisible());
    EXPECT_EQ(Buttons.PopupItem("WatchPopupPatch")->text(),
              Format(GetLanguageText(2427), {QStringLiteral("10.2")}));
    Buttons.PopupMenu()->hide();

    // The check stored its first sight of the patch at the old time; two months on, the notice is
    // due.
    Now = Now.addMonths(2);
    Buttons.ShowPatchStatus(true);
    ASSERT_EQ(Notices.size(), 1);
    EXPECT_TRUE(Notices[0].startsWith(GetLanguageText(2424) + u'\n')) << Notices[0].toStdString();
    EXPECT_TRUE(Notices[0].contains(QStringLiteral("10.2")));
    Buttons.ShowPatchStatus(true);
    EXPECT_EQ(Notices.size(), 1) << "once per run";
    ASSERT_TRUE(Acknowledge);
    Acknowledge();
    EXPECT_EQ(Defs()->GetStr(kk_PatchChecked), QStringLiteral("10.2"));
}

// Checking Auto on the technical-information button with unseen messages opens the viewer.
TEST_F(StatusButtonsTest, AutoItemOfTheTechInfoButton)
{
    TProgramFolder Folder;
    THomeSettings Settings;
    ASSERT_TRUE(Settings.Made);
    Defs()->SetBool(kk_ShowTechInfo, false);
    Defs()->SetInt(kk_NotSeenInfo, 1);
    TStatusButtons Buttons(&Bar, Update, {});
    Buttons.InsertTechInfoBtn();
    Buttons.PopupFor(Buttons.TechInfoBtn());
    EXPECT_EQ(Buttons.PopupItem("WatchPopupShow")->text(), GetLanguageText(2426));
    QAction* Auto = Buttons.PopupItem("WatchPopupAuto");
    EXPECT_FALSE(Auto->isChecked());
    Buttons.PopupMenu()->hide();
    // Triggering a checkable action toggles it, so the unchecked state tested above is what makes
    // this a switch to on.
    Auto->trigger(); // checks it
    EXPECT_TRUE(Defs()->GetBool(kk_ShowTechInfo));
    EXPECT_EQ(Defs()->GetInt(kk_NotSeenInfo), 0) << "the viewer was opened";
}

} // namespace
