#include "commandcontrol/tests/ControlTestSupport.h"

#include "commandcontrol/CmdCtrl.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ProjectGenerator.h"
#include "docwindow/DocWindow.h"
#include "main/model/tests/ModelTestSupport.h"
#include "mainwindow/MainForm.h"
#include "uikit/TabSet.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWindow>

namespace {

// Pages 1..9 with generated objects; pages 4 and 7 start chapters, the second one collapsed
// when ACollapse.
void FillProject(TDocWindow& ADoc, bool ACollapse)
{
    for (int I = 2; I <= 9; ++I)
        ADoc.ChangePage(I, false, false);
    TDocPages* Pages = ADoc.Drawing()->Pages();
    TGeneratedProjectShape Shape;
    Shape.SymbolsPerPage = 57;
    Shape.WiresPerPage = 76;
    Shape.TextsPerPage = 19;
    Shape.ArcsPerPage = 6;
    Shape.Columns = 19;
    Shape.Pitch = 20000;
    for (int I = 0; I < Pages->Count(); ++I) {
        TDocPage* P = Pages->Page(I);
        P->SetSize(QStringLiteral("A3|420000,297000,-20000,-10000,-10000,-10000"));
        P->SetPageNumber(QString::number(I + 1));
        if (I == 3 || I == 6) {
            P->SetPageFunction(pf_Divider);
            P->SetTitle(I == 3 ? QStringLiteral("Power") : QStringLiteral("Control"));
            P->SetDividerCollapsed(I == 6 && ACollapse);
            continue;
        }
        FillGeneratedPage(*ADoc.Drawing(), *P, Shape);
    }
    ADoc.ChangePage(ACollapse ? 8 : 2, false, false);
    ADoc.SetDrawingLoaded(true);
}

// Two document windows in the real main window's MDI area, each with its page tabs and chapter
// tabs (one with a collapsed chapter holding the current page), on a real display: run under
// Xvfb with MRL_SCREENSHOT_DIR set; scripts/docwindow_screenshot.sh does it.
TEST(DocWindowScreenshot, TwoWindowsWithPageTabsAndChapters)
{
    const String Folder = qEnvironmentVariable("MRL_SCREENSHOT_DIR");
    if (Folder.isEmpty())
        GTEST_SKIP() << "MRL_SCREENSHOT_DIR not set";
    controltest::TProgramFolder Program;
    ASSERT_TRUE(CreateCmdCtrl());
    modeltest::StrokeFont();
    {
        TMainForm Form;
        Form.FormCreate();
        Form.setWindowTitle(QStringLiteral("mrlcad"));
        Form.move(0, 0);
        Form.resize(1400, 900);
        Form.show();
        TDocWindow* First = Form.NewDocWindow();
        TDocWindow* Second = Form.NewDocWindow();
        FillProject(*First, false);
        FillProject(*Second, true);
        const QList<QMdiSubWindow*> Subs = Form.MdiArea()->subWindowList();
        Subs.at(0)->setGeometry(0, 0, 820, 560);
        Subs.at(1)->setGeometry(420, 220, 820, 560);
        Form.MdiArea()->setActiveSubWindow(Subs.at(1));
        for (int I = 0; I < 200 && !Form.windowHandle()->isExposed(); ++I)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        for (int I = 0; I < 40; ++I)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        First->FullScreenRedraw();
        Second->FullScreenRedraw();
        for (int I = 0; I < 20; ++I)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_FALSE(First->PageTabsPanel()->isHidden());
        EXPECT_FALSE(Second->DividerTabs()->isHidden());
        const QPixmap Shot = Form.screen()->grabWindow(0, 0, 0, 1400, 900);
        EXPECT_TRUE(Shot.save(Folder + QStringLiteral("/docwindow_two_windows.png")));
    }
    FreeCmdCtrl();
}

} // namespace
