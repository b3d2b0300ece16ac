#include "commandcontrol/tests/ControlTestSupport.h"
#include "mainwindow/tests/ScreenshotSupport.h"

#include "commandcontrol/CmdCtrl.h"
#include "commandcontrol/MainActions.h"
#include "docwindow/DocWindow.h"
#include "docwindow/SelectionFacts.h"
#include "main/model/tests/ModelTestSupport.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/dialogs/PopupFavoritesDialog.h"
#include "mainwindow/dialogs/ShortCutDialogs.h"
#include "tests/testmain/TestSupport.h"
#include "uicore/Dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QWindow>

namespace {

// The real main window on the shipped sample under Xvfb: the Edit menu with a selected symbol,
// the drawing's pop-up menu, the two dialogs, and two windows tiled and cascaded. Run with
// MRL_SCREENSHOT_DIR set (scripts/actionstate_screenshots.sh).
TEST(ActionStateScreenshot, MenusDialogsAndArrangedWindows)
{
    const String Folder = qEnvironmentVariable("MRL_SCREENSHOT_DIR");
    if (Folder.isEmpty())
        GTEST_SKIP() << "MRL_SCREENSHOT_DIR not set";
    controltest::TProgramFolder Program;
    mrltest::TempDir Dir;
    SetDialogAnswerer([](TDialogRequest& ARequest) { ARequest.Result = 1; });
    ASSERT_TRUE(CreateCmdCtrl());
    modeltest::StrokeFont();
    QFile Sample(qEnvironmentVariable("MRL_SOURCE_DIR") +
                 QStringLiteral("/data/Samples/MotorStarter.PRO"));
    ASSERT_TRUE(Sample.open(QIODevice::ReadOnly));
    const QByteArray Bytes = Sample.readAll();
    for (const char* Name : {"MotorStarter.PRO", "Second.PRO"}) {
        QFile Copy(Dir.File(QString::fromLatin1(Name)));
        ASSERT_TRUE(Copy.open(QIODevice::WriteOnly));
        Copy.write(Bytes);
    }
    TSelectionFacts Facts;
    SetSelectionFactsProvider(
        [&Facts](const TDocWindow&, TSelectionFacts& AFacts) { AFacts = Facts; });
    {
        TMainForm Form;
        Form.FormCreate();
        Form.setWindowTitle(QStringLiteral("mrlcad"));
        Form.move(0, 0);
        Form.resize(1400, 900);
        Form.show();
        for (int I = 0; I < 200 && !Form.windowHandle()->isExposed(); ++I)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        TDocWindow* Doc = Form.OpenFile(Dir.File(QStringLiteral("MotorStarter.PRO")), ls_Project,
                                        false, true, true);
        ASSERT_NE(Doc, nullptr);
        screenshottest::Settle();

        // A symbol selected with the symbol tool.
        Doc->SetCurCommand(c_Symbol);
        Facts.SelectState = true;
        Facts.ObjectCmd = c_Symbol;
        Facts.AnyObjectSelected = true;
        Facts.HasSymbol = true;
        Form.UpdateActions();
        Form.EditMenuHook(*Doc, em_CutDelete | em_Copy | em_Move | em_Align | em_Data | em_GetData |
                                    em_SetData | em_RotateArea | em_HMirror);
        Form.MenusHook(*Doc);
        QMenu* Edit = FindMainMenu(&Form, QStringLiteral("EditMenu"));
        const QRect Heading = Form.menuBar()->actionGeometry(Edit->menuAction());
        Edit->popup(Form.menuBar()->mapToGlobal(Heading.bottomLeft()));
        EXPECT_TRUE(screenshottest::Shoot(Form, Folder, "mainwindow_edit_menu.png", 1400, 900));
        Edit->hide();

        // The pop-up menu on the page, nothing selected.
        Facts = {};
        Form.EditMenuHook(*Doc, 0);
        SetPopupMenuRunner([](QMenu* AMenu, const QPoint& APos) { AMenu->popup(APos); });
        Doc->StandardPopup(Doc->mapToGlobal(QPoint(300, 150)), Qt::NoModifier);
        EXPECT_TRUE(screenshottest::Shoot(Form, Folder, "mainwindow_popup_menu.png", 1400, 900));
        Form.StdPopupMenu()->hide();
        SetPopupMenuRunner({});

        {
            TShortCutDialog Dialog(nullptr, nullptr, &Form);
            Dialog.resize(760, 420);
            Dialog.move(300, 200);
            Dialog.show();
            Dialog.CatBox->setCurrentRow(1);
            Dialog.ComBox->setCurrentRow(3);
            EXPECT_TRUE(
                screenshottest::Shoot(Form, Folder, "mainwindow_shortcut_dialog.png", 1400, 900));
        }
        {
            const int Info =
                int(Form.StdPopupMenu()->actions().indexOf(Form.PopupItem("PopupPageInfo")));
            TPopupFavoritesDialog Dialog(Form.StdPopupMenu(), -1, Info, 9999, &Form);
            Dialog.move(500, 300);
            Dialog.show();
            EXPECT_TRUE(
                screenshottest::Shoot(Form, Folder, "mainwindow_favourites_dialog.png", 1400, 900));
        }

        ASSERT_NE(
            Form.OpenFile(Dir.File(QStringLiteral("Second.PRO")), ls_Project, false, false, true),
            nullptr);
        Form.TileWindows(Qt::Vertical);
        EXPECT_TRUE(screenshottest::Shoot(Form, Folder, "mainwindow_tiled.png", 1400, 900));
        Form.CascadeWindows();
        EXPECT_TRUE(screenshottest::Shoot(Form, Folder, "mainwindow_cascaded.png", 1400, 900));
        Form.CloseAllWindows();
    }
    SetSelectionFactsProvider({});
    SetDialogAnswerer({});
    FreeCmdCtrl();
}

} // namespace
