/*
 * Takes pictures of the main window with its bars, the balloon and the gauge, and does so only
 * when a target folder is given in the environment. It opens a copy of a sample project, turns to
 * one of its pages and walks through the object kinds there. For each kind the first object or the
 * whole text list goes into the window's link, the command is set, the bars are updated and the
 * bar is filled before the shot. The only checks are that the file opens and that the pictures are
 * saved; how they look is left to the viewer.
 */
#include "commandcontrol/tests/ControlTestSupport.h"
#include "mainwindow/tests/ScreenshotSupport.h"

#include "commandcontrol/CmdCtrl.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "foundation/gui/Gui.h"
#include "links/LineLink.h"
#include "links/SymbolLink.h"
#include "links/TextLink.h"
#include "main/model/tests/ModelTestSupport.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/RegisterMainWindow.h"
#include "mainwindow/bars/Hints.h"
#include "mainwindow/bars/SpeedBars.h"
#include "mainwindow/bars/StatusLine.h"
#include "model/Arcs.h"
#include "model/Lines.h"
#include "model/Texts.h"
#include "symbols/SymbolList.h"
#include "tests/testmain/TestSupport.h"
#include "uicore/Dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QWindow>

namespace {

// The real main window on the shipped sample under Xvfb: the bars and the status line, each
// object bar showing the values of an object of the page, a balloon and the status-bar gauge.
// Run with MRL_SCREENSHOT_DIR set (scripts/speedbars_screenshots.sh).
TEST(SpeedBarsScreenshot, BarsBalloonAndGauge)
{
    const String Folder = qEnvironmentVariable("MRL_SCREENSHOT_DIR");
    if (Folder.isEmpty())
        GTEST_SKIP() << "MRL_SCREENSHOT_DIR not set";
    controltest::TProgramFolder Program;
    mrltest::TempDir Dir;
    SetDialogAnswerer([](TDialogRequest& ARequest) { ARequest.Result = 1; });
    ASSERT_TRUE(CreateCmdCtrl());
    RegisterMainWindow();
    modeltest::StrokeFont();
    // The image source is global and may exist already, so it is made only when there is none.
    if (!Gui())
        SetGui(new TGui);
    QFile Sample(qEnvironmentVariable("MRL_SOURCE_DIR") +
                 QStringLiteral("/data/Samples/MotorStarter.PRO"));
    ASSERT_TRUE(Sample.open(QIODevice::ReadOnly));
    {
        // The copy is opened instead of the sample, so the run cannot change the shipped file. The
        // block closes it, and so writes it out, before the window reads it.
        QFile Copy(Dir.File(QStringLiteral("MotorStarter.PRO")));
        ASSERT_TRUE(Copy.open(QIODevice::WriteOnly));
        Copy.write(Sample.readAll());
    }
    {
        // The block makes sure that the form is destroyed before FreeCmdCtrl below.
        TMainForm Form;
        Form.FormCreate();
        Form.setWindowTitle(QStringLiteral("mrlcad"));
        Form.move(0, 0);
        Form.resize(1600, 1000);
        Form.show();
        // Nothing can be grabbed from the screen before the window is exposed. The count of 200
        // rounds keeps the test from waiting for ever.
        for (int I = 0; I < 200 && !Form.windowHandle()->isExposed(); ++I)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        TDocWindow* Doc = Form.OpenFile(Dir.File(QStringLiteral("MotorStarter.PRO")), ls_Project,
                                        false, true, true);
        ASSERT_NE(Doc, nullptr);
        Doc->ChangePage(2, false, false);
        screenshottest::Settle();
        TSpeedBars* Bars = Form.Bars();
        TDocPage* Page = Doc->CurPage();
        EXPECT_TRUE(screenshottest::Shoot(Form, Folder, "speedbars_main.png", 1600, 1000));

        // Each bar with the values of one object of the page.
        if (Page->Symbols() && Page->Symbols()->Count() > 0) {
            // UpdateAll comes before the values, since it brings up the bar that belongs to the
            // current command. A page without symbols gives no picture and no failure, and the
            // same goes for lines and texts.
            Doc->SymbolLink()->GetSymbol(Page->Symbols()->Symbol(0));
            Doc->SetCurCommand(c_Symbol);
            Bars->UpdateAll(*Doc);
            Bars->SetSymbolSpeedBarData(*Doc->SymbolLink(), true, 1.0, false);
            EXPECT_TRUE(screenshottest::Shoot(Form, Folder, "speedbars_symbol.png", 1600, 1000));
        }
        if (Page->Lines() && Page->Lines()->Count() > 0) {
            Doc->LineLink()->GetLine(Page->Lines()->Line(0));
            Doc->SetCurCommand(c_Line);
            Bars->UpdateAll(*Doc);
            Bars->SetLineSpeedBarData(*Doc->LineLink(), false);
            EXPECT_TRUE(screenshottest::Shoot(Form, Folder, "speedbars_line.png", 1600, 1000));
        }
        if (Page->Texts() && Page->Texts()->Count() > 0) {
            Doc->TextLink()->GetTexts(Page->Texts());
            Doc->SetCurCommand(c_Text);
            Bars->UpdateAll(*Doc);
            Bars->SetTextSpeedBarData(*Doc->TextLink(), false, 1.0);
            EXPECT_TRUE(screenshottest::Shoot(Form, Folder, "speedbars_text.png", 1600, 1000));
        }
        // Unlike the bars above, the arc bar is shown and photographed even when the page has no
        // arc; only its values are then left out.
        Doc->SetCurCommand(c_Arc);
        Bars->UpdateAll(*Doc);
        if (Page->Arcs() && Page->Arcs()->Count() > 0) {
            Doc->ArcLink()->GetArc(Page->Arcs()->Arc(0));
            Bars->SetArcSpeedBarData(*Doc->ArcLink(), false);
        }
        EXPECT_TRUE(screenshottest::Shoot(Form, Folder, "speedbars_arc.png", 1600, 1000));

        // The answer is fixed to yes, so the balloon does not depend on which window the system
        // holds to be in front.
        Form.Hints()->SetForegroundQuery([] { return true; });
        Form.Hints()->ShowMsgHintWnd(
            false, Form.mapToGlobal(QPoint(700, 400)), [] {},
            QStringLiteral("The page was changed after the last "
                           "revision"));
        // The timer's steps are called by hand, so the balloon gets through them without waiting
        // for real time.
        for (int I = 0; I < 40; ++I)
            Form.Hints()->MsgHintWnd()->TimerTimer();
        EXPECT_TRUE(screenshottest::Shoot(Form, Folder, "speedbars_balloon.png", 1600, 1000));
        Form.Hints()->ReleaseMsgHintWnd(true);

        Form.StatusLine()->StartGauge(100);
        Form.StatusLine()->UpdateGauge(60);
        bool Abort = false;
        // Progress runs to 100000, so 60000 is 60 percent, in step with the gauge at 60 of 100.
        Form.StatusLine()->ProgressHandler(60000, Abort,
                                           QStringLiteral("Reading MotorStarter.PRO"));
        EXPECT_TRUE(screenshottest::Shoot(Form, Folder, "speedbars_gauge.png", 1600, 1000));
        Form.StatusLine()->EndGauge();
        // Closes the document windows while the form and command control still exist.
        Form.CloseAllWindows();
    }
    SetDialogAnswerer({});
    FreeCmdCtrl();
}

} // namespace
