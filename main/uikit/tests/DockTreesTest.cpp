/*
 * Tests the two title bar styles that SetCmsDockTree and SetCaptionedDockTree give the dock
 * widgets of a main window. The tests build a small window through TSite, install one of the
 * managers and then read the title bar widgets back from the docks. Mouse presses are sent
 * straight to a bar, so that hitting the strip and hitting the close button can be told apart. The
 * last test paints the strips and captions into images without using a dock and passes them to
 * ExpectGolden.
 */
#include "uikit/DockTrees.h"
#include "model/tests/ModelTestSupport.h"
#include "uikit/tests/UikitGolden.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDockWidget>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>

namespace {

// A main window with one dock on the left and one on top, because the expected grabber side
// depends on the dock area. The docks get line edits as content, which gives the focus test
// something that can take the focus.
struct TSite {
    TSite()
    {
        Left = AddDock(QStringLiteral("Project"), Qt::LeftDockWidgetArea);
        Top = AddDock(QStringLiteral("Overview"), Qt::TopDockWidgetArea);
        Window.setCentralWidget(new QWidget);
        Window.resize(400, 300);
    }
    QDockWidget* AddDock(const QString& ATitle, Qt::DockWidgetArea AArea)
    {
        // The window is the parent and deletes the dock, so the raw pointers in TSite stay valid
        // as long as the window does, unless a dock is deleted earlier.
        auto* Dock = new QDockWidget(ATitle, &Window);
        Dock->setWidget(new QLineEdit);
        Window.addDockWidget(AArea, Dock);
        return Dock;
    }
    QMainWindow Window;
    QDockWidget* Left;
    QDockWidget* Top;
};

// Sends the press directly to the widget, without a release and without going through the window
// system. The position is in the widget's own coordinates.
void PressAt(QWidget* AWidget, QPoint AAt)
{
    QMouseEvent Press(QEvent::MouseButtonPress, AAt, AWidget->mapToGlobal(AAt), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(AWidget, &Press);
}

// Paints one caption of the given width on white. The font is fixed here, because the
// application's default font would change the picture.
QImage Caption(int AWidth, const TParentFormState& AState)
{
    QImage Image(AWidth, CaptionGrabberSize, QImage::Format_RGB32);
    Image.fill(Qt::white);
    QPainter Painter(&Image);
    Painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    TDockCaptionDrawer Drawer;
    Drawer.DrawDockCaption(Painter, CaptionRectFromZone(Image.rect()), AState);
    return Image;
}

QImage Stacked(const std::vector<QImage>& AImages)
{
    int Width = 0;
    int Height = 0;
    for (const QImage& I : AImages) {
        Width = std::max(Width, I.width());
        // Leaves 2 white pixels below an image. Two images of height 20 therefore need 44 rows,
        // and the second starts at 22; the drawing loop below must use the same step.
        Height += I.height() + 2;
    }
    QImage All(Width, Height, QImage::Format_RGB32);
    All.fill(Qt::white);
    QPainter Painter(&All);
    int Y = 0;
    for (const QImage& I : AImages) {
        Painter.drawImage(0, Y, I);
        Y += I.height() + 2;
    }
    return All;
}

} // namespace

TEST(DockTrees, GrabbersAboveInSideAreasAndLeftInTopAreas)
{
    TSite Site;
    TcmsDockTree* Tree = SetCmsDockTree(&Site.Window);
    EXPECT_EQ(SetCmsDockTree(&Site.Window), Tree) << "a site keeps its manager";
    auto* LeftBar = qobject_cast<TcmsGrabberBar*>(Site.Left->titleBarWidget());
    auto* TopBar = qobject_cast<TcmsGrabberBar*>(Site.Top->titleBarWidget());
    ASSERT_TRUE(LeftBar && TopBar);
    EXPECT_EQ(LeftBar->Side(), TGrabberSide::Top);
    EXPECT_EQ(TopBar->Side(), TGrabberSide::Left);
    EXPECT_FALSE(Site.Left->features() & QDockWidget::DockWidgetVerticalTitleBar);
    EXPECT_TRUE(Site.Top->features() & QDockWidget::DockWidgetVerticalTitleBar);
    Site.Window.show();
    // The sizes are checked after show(), since the layout gives the bars their geometry at that
    // point.
    EXPECT_EQ(LeftBar->height(), CmsGrabberHeight);
    EXPECT_EQ(TopBar->width(), CmsGrabberHeight);

    QDockWidget* Later = Site.AddDock(QStringLiteral("Pick"), Qt::RightDockWidgetArea);
    // The manager is already installed when this dock arrives. Its bar is looked for after the
    // pending events have run, so it may be set with a delay.
    QCoreApplication::processEvents();
    EXPECT_NE(qobject_cast<TcmsGrabberBar*>(Later->titleBarWidget()), nullptr);

    // A press on the strip is left to the dock widget's drag; one on the close button closes.
    PressAt(LeftBar, QPoint(10, 7));
    EXPECT_TRUE(Site.Left->isVisible());
    const QRect K = LeftBar->CloseRect();
    // QRect::right() is left + width - 1, so K.right() + 1 is the first column outside the
    // rectangle. A press there still has to close the dock.
    PressAt(LeftBar, QPoint(K.right() + 1, K.center().y()));
    EXPECT_FALSE(Site.Left->isVisible()) << "the close button's right edge counts";

    // The second style replaces the first on the same window. It also has to take back the
    // vertical title bar that the top dock had.
    SetCaptionedDockTree(&Site.Window);
    EXPECT_NE(qobject_cast<TKvnCaptionBar*>(Site.Top->titleBarWidget()), nullptr);
    EXPECT_FALSE(Site.Top->features() & QDockWidget::DockWidgetVerticalTitleBar);
}

TEST(DockTrees, CaptionsFollowTheFocusAndClose)
{
    TSite Site;
    SetCaptionedDockTree(&Site.Window);
    Site.Window.show();
    // setFocus() gives a widget the real focus only in the active window, so the window is
    // activated first.
    QApplication::setActiveWindow(&Site.Window);
    Site.Top->widget()->setFocus();
    EXPECT_TRUE(GetParentFormState(Site.Top).Focused);
    EXPECT_FALSE(GetParentFormState(Site.Left).Focused);
    EXPECT_EQ(GetParentFormState(Site.Left).Caption, QStringLiteral("Project"));
    EXPECT_TRUE(GetParentFormState(Site.Left).Icon.isNull());
    auto* Bar = qobject_cast<TKvnCaptionBar*>(Site.Left->titleBarWidget());
    ASSERT_NE(Bar, nullptr);
    EXPECT_EQ(Bar->height(), CaptionGrabberSize);
    const QRect Close = CaptionCloseRect(Bar->CaptionRect());
    PressAt(Bar, QPoint(20, 10));
    EXPECT_TRUE(Site.Left->isVisible());
    PressAt(Bar, Close.center());
    EXPECT_FALSE(Site.Left->isVisible());
}

TEST(DockTrees, GoldenGrabbersAndCaptions)
{
    QImage Top(120, CmsGrabberHeight, QImage::Format_RGB32);
    Top.fill(QColor(240, 240, 240));
    QImage Left(CmsGrabberHeight, 60, QImage::Format_RGB32);
    Left.fill(QColor(240, 240, 240));
    {
        // Both painters are destroyed at the end of this block, so painting is finished before the
        // images are copied for stacking.
        QPainter P(&Top);
        PaintGrabberStrip(P, Top.rect(), TGrabberSide::Top, QColor(240, 240, 240), true, false);
        QPainter Q(&Left);
        PaintGrabberStrip(Q, Left.rect(), TGrabberSide::Left, QColor(240, 240, 240), true, true);
    }
    modeltest::ExpectGolden(Stacked({Top, Left}), "dock_grabbers", Golden);

    TSite Site;
    // A null form gives a usable state without focus, which serves as the base for the other
    // states.
    TParentFormState Unfocused = GetParentFormState(nullptr);
    Unfocused.Caption = QStringLiteral("Available symbols");
    TParentFormState Focused = Unfocused;
    Focused.Focused = true;
    // The focused colours are read from a real focused window. The state is returned by value, so
    // it outlives the window, which is destroyed when the lambda ends.
    const TParentFormState FocusedColours = [] {
        QMainWindow W;
        auto* Edit = new QLineEdit(&W);
        W.setCentralWidget(Edit);
        W.show();
        QApplication::setActiveWindow(&W);
        Edit->setFocus();
        return GetParentFormState(&W);
    }();
    ASSERT_TRUE(FocusedColours.Focused);
    Focused.StartColor = FocusedColours.StartColor;
    Focused.FontColor = FocusedColours.FontColor;
    TParentFormState WithIcon = Unfocused;
    QPixmap Square(16, 16);
    Square.fill(Qt::darkGreen);
    WithIcon.Icon = QIcon(Square);
    modeltest::ExpectGolden(Stacked({Caption(200, Focused), Caption(200, Unfocused),
                                     Caption(200, WithIcon), Caption(40, WithIcon)}),
                            "dock_captions", Golden);
}
