#include "commandcontrol/tests/ControlTestSupport.h"

#include "commandcontrol/CmdCtrl.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ProjectGenerator.h"
#include "docwindow/DocWindow.h"
#include "editing/MainUndoList.h"
#include "editing/WindowUndo.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "main/model/tests/ModelTestSupport.h"
#include "mainwindow/CrashReport.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/views/ViewWindow.h"
#include "model/DrawControl.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QScreen>

namespace {

// A real main window with one document window of three A3 pages with objects, and the overview
// window the program makes.
struct ViewWindowTest : ::testing::Test {
    controltest::TProgramFolder Folder;
    std::unique_ptr<TMainForm> Form;
    TDocWindow* Doc = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(CreateCmdCtrl());
        modeltest::StrokeFont();
        Form = std::make_unique<TMainForm>();
        Form->FormCreate();
        Form->resize(1200, 800);
        Form->show();
        Doc = NewDoc();
        RegisterViewWindowFactory();
        Defs()->SetViewWindowOn(true);
        Defs()->SetViewWinSize(TPoint{320, 240});
    }
    void TearDown() override
    {
        Form.reset();
        SetViewWindowFactory({});
        FreeCmdCtrl();
    }
    TDocWindow* NewDoc()
    {
        TDocWindow* D = Form->NewDocWindow();
        for (int I = 2; I <= 3; ++I)
            D->ChangePage(I, false, false);
        TGeneratedProjectShape Shape;
        Shape.SymbolsPerPage = 20;
        Shape.WiresPerPage = 20;
        Shape.Columns = 5;
        Shape.Pitch = 40000;
        TDocPages* Pages = D->Drawing()->Pages();
        for (int I = 0; I < Pages->Count(); ++I) {
            Pages->Page(I)->SetSize(QStringLiteral("A3|420000,297000,-20000,-10000,-10000,-10000"));
            FillGeneratedPage(*D->Drawing(), *Pages->Page(I), Shape);
        }
        D->ChangePage(1, false, false);
        D->SetDrawingLoaded(true);
        D->parentWidget()->resize(700, 500);
        return D;
    }
    TViewWindow* Show()
    {
        Form->InsertViewWindow();
        auto* View = dynamic_cast<TViewWindow*>(Form->ViewWindow());
        if (View)
            View->widget()->resize(300, 212);
        return View;
    }
    static void Mouse(QWidget* AArea, QEvent::Type AType, QPoint AAt)
    {
        const Qt::MouseButton Button = AType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons Held =
            AType == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent E(AType, QPointF(AAt), AArea->mapToGlobal(QPointF(AAt)), Button, Held,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(AArea, &E);
    }
    // Presses at AFrom, moves in steps to ATo and releases there.
    static void Drag(QWidget* AArea, QPoint AFrom, QPoint ATo)
    {
        Mouse(AArea, QEvent::MouseMove, AFrom);
        Mouse(AArea, QEvent::MouseButtonPress, AFrom);
        Mouse(AArea, QEvent::MouseMove, AFrom + QPoint(1, 0));
        for (int I = 1; I <= 4; ++I)
            Mouse(AArea, QEvent::MouseMove, AFrom + (ATo - AFrom) * I / 4);
        Mouse(AArea, QEvent::MouseButtonRelease, ATo);
    }
    static QPoint Center(const TRect& R)
    {
        return QPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
    }
};

} // namespace

TEST_F(ViewWindowTest, ShowsTheActivePageAndFollowsPageAndViewChanges)
{
    Doc->SetZoom(TLongRect{200000, 100000, 100000, 240000});
    TViewWindow* View = Show();
    ASSERT_TRUE(View);
    EXPECT_EQ(View->windowTitle(), QStringLiteral("Overview"));
    EXPECT_EQ(View->CurPage(), Doc->CurPage());
    EXPECT_EQ(View->CurrentZoom(), Doc->DrawControl()->CurZoom);
    // The page is drawn and the mark sits inside the sheet, as wide as the view is.
    QApplication::processEvents();
    const QImage Picture = View->Picture();
    int Drawn = 0;
    for (int Y = 0; Y < Picture.height(); ++Y)
        for (int X = 0; X < Picture.width(); ++X)
            Drawn += Picture.pixel(X, Y) != Picture.pixel(0, 0);
    EXPECT_GT(Drawn, 500) << "sheet frame and objects";
    const TRect Box = View->DragBox();
    EXPECT_GT(Box.Right, Box.Left);
    EXPECT_GT(Box.Bottom, Box.Top);
    EXPECT_NEAR(double(Box.Right - Box.Left) / View->widget()->width(), 140000.0 / 420000, 0.05);

    // No change of page or page time: no new picture.
    Drawn = View->DrawCount();
    View->Redraw();
    Doc->Redraw();
    EXPECT_EQ(View->DrawCount(), Drawn);
    // A zoom alone moves the mark without drawing the page again.
    Doc->SetZoom(TLongRect{150000, 50000, 50000, 190000});
    EXPECT_EQ(View->CurrentZoom(), Doc->DrawControl()->CurZoom);
    EXPECT_EQ(View->DrawCount(), Drawn);
    // A changed page is drawn again.
    Doc->CurPage()->SetPageTime(Doc->CurPage()->PageTime() + 1);
    Doc->Redraw();
    EXPECT_EQ(View->DrawCount(), Drawn + 1);
    Doc->ChangePage(3, false, false);
    EXPECT_EQ(View->CurPage(), Doc->CurPage());
    EXPECT_EQ(View->CurPage(), Doc->Drawing()->Pages()->Page(2));
    EXPECT_EQ(View->DrawCount(), Drawn + 2);
}

// The page clock counts in steps of two seconds: an edit and its undo within one step leave the
// page's time as it was, and the overview still shows each of them.
TEST_F(ViewWindowTest, AnEditAndItsUndoAreDrawnAlsoWhenThePageTimeStaysTheSame)
{
    TDocPage* Page = Doc->CurPage();
    const TDateTime Now = FileDateToDateTime(DateTimeToFileDate(EncodeDate(2026, 12, 31)));
    Page->SetPageTime(DateTimeToFileDate(Now));
    SetDocWindowClock([Now] { return Now; });
    TViewWindow* View = Show();
    ASSERT_TRUE(View);
    const QImage Before = View->Picture();
    auto* Wire = new TGdrLine(2, ls_Solid, 250, 0, 0);
    Wire->AddLinePoint({20000, 20000, 0});
    Wire->AddLinePoint({380000, 260000, 0});
    Page->InsertLine(Wire);
    Doc->MainUndoList()->SetNextTitle(2317, 1654, T3DLongPoint{}, String());
    Doc->MainUndoList()->AddUndoItem(uf_Remove, Page, Wire, nullptr);
    Doc->FileHasChanged();
    EXPECT_FALSE(View->Picture() == Before) << "the edit is shown";
    WindowUndo(*Doc, 1);
    EXPECT_EQ(Page->Lines()->IndexOf(Wire), -1);
    EXPECT_TRUE(View->Picture() == Before) << "the undo is shown";
    SetDocWindowClock({});
}

// An import or a list fill puts objects on the page without touching its time: the next repaint
// of the document window shows them in the overview too.
TEST_F(ViewWindowTest, ObjectsAddedWithoutAChangeOfThePageTimeAreDrawn)
{
    TViewWindow* View = Show();
    ASSERT_TRUE(View);
    QApplication::processEvents();
    const QImage Before = View->Picture();
    const int Drawn = View->DrawCount();
    auto* Wire = new TGdrLine(2, ls_Solid, 250, 0, 0);
    Wire->AddLinePoint({20000, 20000, 0});
    Wire->AddLinePoint({380000, 260000, 0});
    Doc->CurPage()->InsertLine(Wire);
    Doc->Redraw();
    EXPECT_EQ(View->DrawCount(), Drawn + 1);
    EXPECT_FALSE(View->Picture() == Before) << "the added wire is shown";
}

// Texts stay out of the overview, but a list page is its texts: its rows are drawn.
TEST_F(ViewWindowTest, AListPageShowsItsRows)
{
    TViewWindow* View = Show();
    ASSERT_TRUE(View);
    TDocPage* Page = Doc->CurPage();
    for (const TPageFunction Kind : {pf_Normal, pf_Part}) {
        SCOPED_TRACE(int(Kind));
        Page->SetPageFunction(Kind);
        Doc->FileHasChanged();
        const QImage Before = View->Picture();
        auto* Row = new TGdrText(QStringLiteral("-K1 1 CTR-K3-9A-24DC Power contactor"), 0, 100, 0,
                                 to_LB, 0, T3DLongPoint{30000, 250000, 0});
        Row->SetTextType(tt_FreeText);
        Page->InsertText(Row);
        Doc->FileHasChanged();
        EXPECT_EQ(View->Picture() != Before, Kind == pf_Part);
        Page->RemoveText(nullptr, Row, true);
    }
}

TEST_F(ViewWindowTest, DraggingTheMarkMovesAndSizesTheDocumentViewWithinTheSheet)
{
    Doc->SetZoom(TLongRect{200000, 100000, 100000, 240000});
    TViewWindow* View = Show();
    ASSERT_TRUE(View);
    QWidget* Area = View->widget();
    const TRect Box = View->DragBox();
    const int Width = Box.Right - Box.Left;

    // Moving by 20 pixels to the right moves the document's view right by as many units.
    Drag(Area, Center(Box), Center(Box) + QPoint(20, 0));
    TLongRect Z = Doc->DrawControl()->CurZoom;
    EXPECT_GT(Z.Left, 100000);
    EXPECT_NEAR(double(Z.Right - Z.Left), 140000, 3000) << "the size stays";
    EXPECT_EQ(View->CurrentZoom(), Z);

    // Far beyond the sheet: the view stops at the sheet's left and top edge.
    Drag(Area, Center(View->DragBox()), QPoint(-400, -400));
    Z = Doc->DrawControl()->CurZoom;
    const TLongRect Before = View->CurrentZoom();
    EXPECT_EQ(Z, Before);
    EXPECT_NEAR(double(Z.Right - Z.Left), 140000, 3000);
    View->ChangeZoom(Z);
    EXPECT_LE(View->DragBox().Left, 1);
    EXPECT_LE(View->DragBox().Top, 1);

    // The left edge dragged left widens the mark on both sides and keeps the aspect ratio.
    Doc->SetZoom(TLongRect{200000, 140000, 100000, 280000});
    const TRect B = View->DragBox();
    const QPoint LeftEdge(B.Left + 1, (B.Top + B.Bottom) / 2);
    Mouse(Area, QEvent::MouseMove, LeftEdge);
    EXPECT_EQ(View->ZoomFunc(), zf_Left);
    Drag(Area, LeftEdge, LeftEdge - QPoint(10, 0));
    const TRect Wide = View->DragBox();
    EXPECT_NEAR(Wide.Right - B.Right, B.Left - Wide.Left, 2);
    EXPECT_GT(Wide.Right - Wide.Left, Width + 15);
    EXPECT_GT(Wide.Bottom - Wide.Top, B.Bottom - B.Top);

    // Dragged past the right edge, the left-edge drag becomes a right-edge drag.
    const TRect C = View->DragBox();
    const QPoint Grip(C.Left + 1, (C.Top + C.Bottom) / 2);
    Mouse(Area, QEvent::MouseMove, Grip);
    ASSERT_EQ(View->ZoomFunc(), zf_Left);
    Mouse(Area, QEvent::MouseButtonPress, Grip);
    Mouse(Area, QEvent::MouseMove, Grip + QPoint(1, 0));
    Mouse(Area, QEvent::MouseMove, Grip + QPoint(C.Right - C.Left + 20, 0));
    Mouse(Area, QEvent::MouseMove, Grip + QPoint(C.Right - C.Left + 24, 0));
    EXPECT_EQ(View->ZoomFunc(), zf_Right);
    EXPECT_LT(View->DragBox().Left, View->DragBox().Right);
    Mouse(Area, QEvent::MouseButtonRelease, Grip + QPoint(C.Right - C.Left + 24, 0));
}

TEST_F(ViewWindowTest, AClosedProjectsPageIsNeverDrawn)
{
    TViewWindow* View = Show();
    ASSERT_TRUE(View);
    TDocWindow* Second = NewDoc();
    Second->ChangePage(2, false, false);
    ASSERT_EQ(View->CurPage(), Second->CurPage());
    // The window whose page is shown closes: the overview lets go of that page.
    QMdiSubWindow* Sub = Form->MdiArea()->subWindowList().last();
    TDocPage* Gone = Second->CurPage();
    Sub->close();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_NE(View->CurPage(), Gone);
    // The remaining window is the active one again: its page is shown.
    EXPECT_EQ(View->CurPage(), Doc->CurPage());
    View->Redraw();
    View->Draw();
}

// While a tool program runs the overview draws nothing; when the tool ends it shows what the
// tool left (here a project of its own made active), not the page it drew before.
TEST_F(ViewWindowTest, WhatAToolLeftShowsWhenItEnds)
{
    TViewWindow* View = Show();
    ASSERT_TRUE(View);
    QApplication::processEvents();
    const QImage Before = View->Picture();
    Form->ApplicationIdle();
    TDocWindow* Made = NewDoc();
    auto* Wire = new TGdrLine(2, ls_Solid, 1000, 0, 0);
    Wire->AddLinePoint({20000, 20000, 0});
    Wire->AddLinePoint({380000, 260000, 0});
    Made->CurPage()->InsertLine(Wire);
    Made->Redraw();
    EXPECT_EQ(View->CurPage(), Made->CurPage());
    EXPECT_TRUE(View->Picture() == Before) << "nothing is drawn while the tool runs";
    Form->ApplicationIdleOff();
    const QImage After = View->Picture();
    EXPECT_FALSE(After == Before) << "the tool's project is shown";
    View->Draw();
    EXPECT_TRUE(View->Picture() == After) << "as the page draws now";
    // The tool's project closed: no picture of it stays.
    Form->MdiArea()->subWindowList().last()->close();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(View->CurPage(), Doc->CurPage());
    EXPECT_TRUE(View->Picture() == Before);
}

TEST_F(ViewWindowTest, PlaceAtFirstStartAndClosing)
{
    // No stored size: inside the main window at its lower right corner, frame and all.
    const QRect S = QGuiApplication::primaryScreen()->availableGeometry();
    Form->showNormal();
    Form->setGeometry(S.x() + 20, S.y() + 20, S.width() * 3 / 4, S.height() * 3 / 4);
    Defs()->SetViewWinSize(TPoint{0, 0});
    Form->InsertViewWindow();
    auto* View = dynamic_cast<TViewWindow*>(Form->ViewWindow());
    ASSERT_TRUE(View);
    const QRect Place = DefaultToolPlace(Form->frameGeometry(), true);
    EXPECT_EQ(View->pos(), Place.topLeft());
    EXPECT_EQ(View->size(), Place.size());
    EXPECT_TRUE(Form->frameGeometry().contains(Place));

    // Docked, closing is refused.
    Form->addDockWidget(Qt::RightDockWidgetArea, View);
    View->setFloating(false);
    EXPECT_FALSE(View->close());
    EXPECT_TRUE(Form->ViewWindow());
    EXPECT_TRUE(Defs()->ViewWindowOn());
    // Floating, it closes, is freed and is not wanted any more.
    View->setFloating(true);
    EXPECT_TRUE(View->close());
    EXPECT_FALSE(Defs()->ViewWindowOn());
    while (Form->ViewWindow())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// A stored place opens wholly on a screen: kept, moved in, shrunk, or (on no screen at all, as
// an old home folder may have it) put at the first screen's lower right corner.
TEST(FitFloatingPlace, KeepsTheWindowWhollyOnAScreen)
{
    // Two screens side by side, the first with a 30-pixel panel at its top.
    const TMonitorRects Screens = {TRect{0, 30, 1600, 1000}, TRect{1600, 0, 2880, 1024}};
    const struct {
        QRect Stored;
        QRect Expected;
    } Cases[] = {
        {{100, 100, 300, 200}, {100, 100, 300, 200}},        // on the first
        {{2000, 500, 300, 200}, {2000, 500, 300, 200}},      // on the second
        {{0, 0, 300, 200}, {0, 30, 300, 200}},               // under the panel
        {{-50, 900, 300, 200}, {0, 800, 300, 200}},          // out at the left and bottom
        {{1400, 100, 300, 200}, {1300, 100, 300, 200}},      // mostly on the first
        {{1550, 100, 300, 200}, {1600, 100, 300, 200}},      // mostly on the second
        {{100, 100, 2000, 2000}, {0, 30, 1600, 970}},        // larger than the screen
        {{-32000, -32000, 300, 200}, {1295, 795, 300, 200}}, // on no screen
    };
    for (const auto& C : Cases)
        EXPECT_EQ(FitFloatingPlace(C.Stored, Screens), C.Expected)
            << C.Stored.x() << "," << C.Stored.y();
    EXPECT_EQ(FitFloatingPlace(QRect(-5, -5, 10, 10), {}), QRect(-5, -5, 10, 10));
}

// Without a stored place the tool windows open inside the main window at its right edge, not at
// fixed places of the screen (half outside a main window of 1200 x 800).
TEST(DefaultToolPlace, LiesInsideTheMainWindowAtItsRightEdge)
{
    for (const QRect& Main : {QRect(60, 40, 1200, 800), QRect(0, 0, 1600, 1000)}) {
        const QRect Tree = DefaultToolPlace(Main, false);
        const QRect Overview = DefaultToolPlace(Main, true);
        EXPECT_TRUE(Main.contains(Tree) && Main.contains(Overview)) << Main.width();
        EXPECT_EQ(Tree.right(), Main.right() - 5);
        EXPECT_EQ(Overview.bottom(), Main.bottom() - 5);
        EXPECT_EQ(Tree.size(), QSize(Main.width() / 4, Main.height() / 2));
        EXPECT_FALSE(Tree.intersects(Overview)) << "the overview below the tree";
    }
}

TEST_F(ViewWindowTest, AStoredPlaceOffTheScreensOpensOnOne)
{
    Defs()->SetViewWinPosition(TPoint{-32000, -32000});
    Defs()->SetViewWinSize(TPoint{320, 240});
    TViewWindow* View = Show();
    ASSERT_TRUE(View);
    const QRect S = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(S.contains(View->frameGeometry()))
        << View->x() << "," << View->y() << " " << View->width() << "x" << View->height();
}

// While the crash report is shown the overview does not draw: the page may be what failed.
TEST_F(ViewWindowTest, NoDrawWhileTheCrashReportIsShown)
{
    TViewWindow* View = Show();
    ASSERT_TRUE(View);
    int DrawsDuring = -1;
    int Before = -1;
    SetCrashDialogPresenter([&](const String&, const String&) {
        Before = View->DrawCount();
        View->Draw();
        DrawsDuring = View->DrawCount();
        return cc_Continue;
    });
    ResetCrashReportedForTests();
    EXPECT_TRUE(ReportUnhandledException(QStringLiteral("broken")));
    SetCrashDialogPresenter({});
    ResetCrashReportedForTests();
    SetProgramErrorState(false);
    EXPECT_EQ(DrawsDuring, Before);
    const int After = View->DrawCount();
    View->Draw();
    EXPECT_EQ(View->DrawCount(), After + 1);
}
