#include "commandcontrol/tests/ControlTestSupport.h"

#include "ScreenshotSupport.h"

#include "cadfile/RegisterCadFile.h"
#include "cadfile/SelectAreaFiles.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "files/IoUserInterface.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/ProgramState.h"
#include "main/model/tests/ModelTestSupport.h"
#include "mainwindow/views/DrawViewWindow.h"
#include "model/Lines.h"
#include "model/tests/ModelTestSettings.h"
#include "platform/ui/ShellTree.h"
#include "symbols/SelectArea.h"
#include "tests/testmain/TestSupport.h"
#include "uicore/Dialogs.h"
#include "uikit/tree/SubDrawBrowser.h"
#include "uikit/tree/TestProjectModel.h"
#include "uikit/tree/tests/TreeTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>

namespace {

// The shipped five-page sample and small files beside it; whatever the reader or a dialog would
// tell the user is collected.
struct DrawViewWindowTest : ::testing::Test {
    controltest::TProgramFolder Folder;
    modeltest::TTestSettings Settings;
    mrltest::TempDir Dir;
    QStringList Told;
    const TIoUserInterface Registered = IoUserInterface();

    void SetUp() override
    {
        // The reader on the program's own definition.
        SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR") + u'/');
        modeltest::StrokeFont();
        FreeProgramCadFile();
        QFile Shipped(qEnvironmentVariable("MRL_SOURCE_DIR") +
                      QStringLiteral("/data/Samples/MotorStarter.PRO"));
        ASSERT_TRUE(Shipped.open(QIODevice::ReadOnly));
        Dir.Write(QStringLiteral("MotorStarter.PRO"), Shipped.readAll());
        TIoUserInterface Ui;
        Ui.MessageBox = [this](const String& AText) { Told << AText; };
        Ui.ErrorBox = Ui.MessageBox;
        Ui.Notice = Ui.MessageBox;
        Ui.Question = [this](const String& AText) {
            Told << AText;
            return true;
        };
        SetIoUserInterface(Ui);
        SetDialogAnswerer([this](TDialogRequest& ARequest) { Told << ARequest.Text; });
    }
    void TearDown() override
    {
        RegisterTreePreviewFactory();
        SetDialogAnswerer({});
        SetIoUserInterface(Registered);
        FreeProgramCadFile();
    }
    String Path(const char* AName) const { return Dir.File(QString::fromUtf8(AName)); }
    static int Drawn(const QImage& APicture)
    {
        int Count = 0;
        for (int Y = 1; Y < APicture.height() - 1; ++Y)
            for (int X = 1; X < APicture.width() - 1; ++X)
                Count += APicture.pixel(X, Y) != qRgb(255, 255, 255);
        return Count;
    }
};

} // namespace

// The tree's preview of a project shows its first page beside the tree without taking the
// focus; a click into it does nothing.
TEST_F(DrawViewWindowTest, AProjectShowsItsFirstPageWithoutTakingTheFocus)
{
    TTestTreeHost Host;
    Host.Preview = [&Host] { return Host.IProjectTreeHost::CreatePreview(); };
    QLineEdit Edit(&Host.Main);
    Host.Main.setCentralWidget(&Edit);
    Host.Main.show();
    Host.Main.activateWindow();
    Edit.setFocus();
    QApplication::processEvents();
    QWidget* const Focused = QApplication::focusWidget();
    QWidget* const Active = QApplication::activeWindow();
    std::unique_ptr<ISubDrawPreview> Made = Host.CreatePreview();
    auto* Preview = dynamic_cast<TDrawViewWindow*>(Made.get());
    ASSERT_TRUE(Preview) << "the tree's hosts make the program's preview";
    EXPECT_TRUE(Preview->ShowProjects());
    EXPECT_EQ(Preview->MaxSize(), 2500000);

    Preview->ShowSubDrawing(Path("MotorStarter.PRO"), true, QPoint(40, 50));
    ASSERT_TRUE(Preview->IsShowing());
    EXPECT_TRUE(Preview->IsProject());
    ASSERT_EQ(Preview->Document()->Pages()->Count(), 5);
    EXPECT_EQ(Preview->pos(), QPoint(40, 50));
    EXPECT_TRUE(Preview->isVisible());
    const QImage Shot = Preview->grab().toImage();
    EXPECT_GT(Drawn(Shot), 200) << "sheet and objects of page 1";
    EXPECT_EQ(Shot.pixel(0, 0), qRgb(0, 0, 0)) << "the black frame";

    QMouseEvent Click(QEvent::MouseButtonPress, QPointF(20, 20),
                      Preview->mapToGlobal(QPointF(20, 20)), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(Preview, &Click);
    QApplication::processEvents();
    EXPECT_TRUE(Preview->IsShowing());
    EXPECT_EQ(QApplication::focusWidget(), Focused);
    EXPECT_EQ(QApplication::activeWindow(), Active);
    EXPECT_FALSE(Preview->isActiveWindow());
    EXPECT_TRUE(Told.isEmpty()) << Told.join(u'|').toStdString();

    Preview->HidePreview();
    EXPECT_FALSE(Preview->IsShowing());
    EXPECT_FALSE(Preview->isVisible());
    Host.Main.takeCentralWidget();
}

// Whatever cannot be shown leaves the window hidden, and nobody is told why.
TEST_F(DrawViewWindowTest, FilesThatCannotBeShownLeaveItHiddenAndSilent)
{
    Dir.Write(QStringLiteral("empty.PRO"), QByteArray());
    Dir.Write(QStringLiteral("broken.PRO"), QByteArray(".KvnCADProject x\r\n.Page 1 1\r\n"));
    Dir.Write(QStringLiteral("notes.txt"), QByteArray("plain words\r\n"));
    const struct {
        const char* File;
        bool ShowProjects;
        qint64 MaxSize;
    } Cases[] = {
        {"MotorStarter.PRO", true, 1000},     // too large
        {"MotorStarter.PRO", false, 2500000}, // several pages, not as a whole project
        {"empty.PRO", true, 2500000},         {"broken.PRO", true, 2500000},
        {"notes.txt", true, 2500000},         {"missing.PRO", true, 2500000},
    };
    TDrawViewWindow Preview;
    for (const auto& C : Cases) {
        // Shown before: each new file hides it first.
        Preview.SetShowProjects(true);
        Preview.SetMaxSize(2500000);
        Preview.ShowSubDrawing(Path("MotorStarter.PRO"), true, QPoint());
        ASSERT_TRUE(Preview.IsShowing());
        Preview.SetShowProjects(C.ShowProjects);
        Preview.SetMaxSize(C.MaxSize);
        Preview.ShowSubDrawing(Path(C.File), true, QPoint());
        EXPECT_FALSE(Preview.IsShowing()) << C.File;
        EXPECT_FALSE(Preview.isVisible()) << C.File;
        EXPECT_FALSE(Preview.Document() || Preview.Area()) << C.File;
    }
    EXPECT_TRUE(Told.isEmpty()) << Told.join(u'|').toStdString();
}

// The program's maker: a one-page file (the sample's first page saved alone) is previewed as the
// area of its objects, drawn; a file of several pages stays a whole project.
TEST_F(DrawViewWindowTest, TheProgramPreviewsAOnePageFileAsItsObjects)
{
    ASSERT_TRUE(HasPreviewAreaMaker()) << "registered with the main window";
    {
        TLoadAreaOptions Options;
        Options.WholeDrawing = true;
        TLoadedArea Sample = LoadFileAsSelectArea(Path("MotorStarter.PRO"), Options);
        ASSERT_TRUE(Sample.Whole());
        std::unique_ptr<TSelectArea> First = PageAsSelectArea(*Sample.Drawing, nullptr);
        ASSERT_TRUE(First->Lines() && First->Lines()->Count() > 0) << "page 1 has its wiring";
        ASSERT_TRUE(
            SaveSelectAreaAsFile(*First, *Sample.Drawing->Pages()->Page(0), Path("one.PRO")));
    }
    TDrawViewWindow Preview;
    Preview.SetShowProjects(true);
    Preview.resize(300, 212);
    Preview.ShowSubDrawing(Path("one.PRO"), true, QPoint(10, 10));
    ASSERT_TRUE(Preview.IsShowing());
    EXPECT_FALSE(Preview.IsProject());
    ASSERT_TRUE(Preview.Area());
    ASSERT_TRUE(Preview.Area()->Lines());
    EXPECT_GT(Preview.Area()->Lines()->Count(), 0);
    EXPECT_GT(Drawn(Preview.grab().toImage()), 100) << "the page's objects";
    // Another file frees the area and the document it came from.
    Preview.ShowSubDrawing(Path("MotorStarter.PRO"), true, QPoint(10, 10));
    EXPECT_TRUE(Preview.IsProject());
    EXPECT_FALSE(Preview.Area());
    EXPECT_TRUE(Told.isEmpty()) << Told.join(u'|').toStdString();
}

// A single page is an area of the selection library's; without its maker it is not shown.
TEST_F(DrawViewWindowTest, ASinglePageGoesToTheAreaMaker)
{
    SetPreviewAreaMaker({});
    const QString Header = QStringLiteral(".KvnCADProject x V17.0 1 1 0 '04-03-2026 10:00:00' %1 0 "
                                          "0 0 0 0 STANDARD 1 \"\" \"\" 1 5")
                               .arg(ProgramType());
    Dir.Write(
        QStringLiteral("one.PRO"),
        (Header + QStringLiteral("\r\n.Page 1 1 \"\" 0 2500 1 1\r\n.EndPage\r\n.EndProject\r\n"))
            .toUtf8());
    TDrawViewWindow Preview;
    Preview.SetShowProjects(true);
    Preview.ShowSubDrawing(Path("one.PRO"), true, QPoint());
    EXPECT_FALSE(Preview.IsShowing());
    int Pages = 0;
    SetPreviewAreaMaker([&Pages](TDrawing& ALoaded) {
        Pages = ALoaded.Pages()->Count();
        return std::make_unique<TSelectArea>();
    });
    Preview.ShowSubDrawing(Path("one.PRO"), false, QPoint());
    EXPECT_EQ(Pages, 1);
    EXPECT_TRUE(Preview.Area());
    EXPECT_FALSE(Preview.IsProject());
    EXPECT_FALSE(Preview.IsShowing()) << "loaded, not asked to show";
    EXPECT_TRUE(Told.isEmpty()) << Told.join(u'|').toStdString();
}

// Run with MRL_SCREENSHOT_DIR set (scripts/preview_screenshot.sh): the tree's file browser on
// a folder with the sample, its preview beside it.
TEST_F(DrawViewWindowTest, Screenshot)
{
    const String Shots = qEnvironmentVariable("MRL_SCREENSHOT_DIR");
    if (Shots.isEmpty())
        GTEST_SKIP() << "MRL_SCREENSHOT_DIR is not set";
    TTestTreeHost Host;
    Host.Preview = [&Host] { return Host.IProjectTreeHost::CreatePreview(); };
    TTestProjectModel Model;
    auto* Browser = new TSubDrawBrowser(Model, Host, &Host.Main);
    Host.Main.setCentralWidget(Browser);
    Host.Main.setGeometry(40, 40, 320, 500);
    Host.Main.show();
    const QString Root = QDir(Dir.Path()).absolutePath();
    Defs()->SetSubRootFolder(Root);
    Defs()->SetSubDrawingPath(Root);
    Browser->Prepare();
    ASSERT_TRUE(Browser->ShellTree->SetSelectedFolder(Root + QStringLiteral("/MotorStarter.PRO")));
    Browser->ShowViewWindow(true);
    screenshottest::Settle();
    EXPECT_TRUE(Told.isEmpty()) << Told.join(u'|').toStdString();
    EXPECT_TRUE(screenshottest::Shoot(Host.Main, Shots, "tree_preview.png", 760, 600));
}
