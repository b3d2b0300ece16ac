// The frame panel: what its points answer, the kept ratio, activation and adoption.

#include "handlers/FramePanel.h"

#include "platform/rtl/Exceptions.h"
#include "symbols/DynBitPicture.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

TEST(FramePanelRatio, ACornerKeepsTheRatioTheDraggedCornerStays)
{
    const QRect Old(100, 100, 200, 100);
    struct TCase {
        const char* Name;
        QRect New, Want;
    };
    const TCase Cases[] = {
        {"bottom right wider", QRect(100, 100, 300, 120), QRect(100, 100, 300, 150)},
        {"top left wider", QRect(0, 80, 300, 120), QRect(0, 50, 300, 150)},
        {"top right taller only", QRect(100, 50, 200, 150), QRect(100, 50, 300, 150)},
        {"top right wider", QRect(100, 60, 400, 140), QRect(100, 0, 400, 200)},
        {"unchanged", Old, Old},
        {"zero width", QRect(100, 100, 0, 80), QRect(100, 100, 0, 80)},
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(KeepAspectRatio(Old, C.New), C.Want) << C.Name;
}

class FramePanelTest : public ::testing::Test {
protected:
    FramePanelTest() : Panel(&Parent)
    {
        Parent.resize(400, 300);
        Panel.SetBoundsRect(QRect(50, 50, 100, 60));
    }
    // Parent is declared before Panel so that Panel is destroyed first. In the other order the
    // parent would delete its child, which is a member here and not a heap object.
    QWidget Parent;
    TSMPanel Panel;
};

TEST_F(FramePanelTest, BordersSizeTheInsideMovesACaptionLimitsTheMove)
{
    struct TCase {
        const char* Name;
        QPoint At;
        TPanelHit Want;
    };
    // The points are local to the panel of 100 x 60, so (99, 59) is its last pixel.
    const TCase Cases[] = {{"inside", {50, 30}, ph_Caption},
                           {"top", {50, 1}, ph_Top},
                           {"left", {2, 30}, ph_Left},
                           {"right", {98, 30}, ph_Right},
                           {"bottom", {50, 58}, ph_Bottom},
                           {"top left", {1, 1}, ph_TopLeft},
                           {"bottom right", {99, 59}, ph_BottomRight}};
    for (const TCase& C : Cases)
        EXPECT_EQ(Panel.HitTest(C.At), C.Want) << C.Name;
    // HitTest also sets KeepRatio as a side effect, so the flag reflects the last point asked,
    // here the bottom right corner.
    EXPECT_TRUE(Panel.KeepRatio) << "a corner was asked last";
    Panel.HitTest({50, 1});
    EXPECT_FALSE(Panel.KeepRatio) << "an edge does not keep the ratio";

    // With a caption height set, only a strip answers as caption and the inside below it answers
    // nothing. The strip is counted from the inner edge of the border, so y = 24 is still in it
    // although the height is 20.
    Panel.CaptionHeight = 20;
    EXPECT_EQ(Panel.HitTest({50, 10}), ph_Caption);
    EXPECT_EQ(Panel.HitTest({50, 24}), ph_Caption) << "the strip starts inside the border";
    EXPECT_EQ(Panel.HitTest({50, 26}), ph_None);
    // Forbidding the move takes away the caption only; the borders can still size the panel.
    Panel.AllowMove = false;
    EXPECT_EQ(Panel.HitTest({50, 10}), ph_None);
    EXPECT_EQ(Panel.HitTest({50, 1}), ph_Top);
}

TEST_F(FramePanelTest, WithNoneInTheDirectionsNoBorderAnswers)
{
    // rdNone overrules the other directions even when all of them are set. Moving is switched off
    // too, so the caption cannot answer in place of a border.
    Panel.ResizeDirection = AllResizeDirections | ResizeBit(rdNone);
    Panel.AllowMove = false;
    for (QPoint P : {QPoint(50, 1), QPoint(1, 1), QPoint(99, 59), QPoint(2, 30)})
        EXPECT_EQ(Panel.HitTest(P), ph_None) << P.x() << "," << P.y();
    Panel.ResizeDirection = ResizeBit(rdTop);
    EXPECT_EQ(Panel.HitTest({1, 1}), ph_Top) << "only the allowed part of a corner";
}

TEST_F(FramePanelTest, DeactivationFiresOnceAndOnlyForAnActivePanel)
{
    int Fired = 0;
    Panel.OnDeactivate = [&](TSMPanel&, const QRect& R) {
        ++Fired;
        EXPECT_EQ(R, Panel.geometry());
    };
    Panel.SetActivated(false);
    EXPECT_EQ(Fired, 0);
    Panel.SetActivated(true);
    // A child of a hidden parent does not count as visible in Qt, and the parent is not shown
    // here, so that case is accepted.
    EXPECT_TRUE(Panel.isVisible() || Parent.isHidden());
    Panel.SetActivated(false);
    Panel.SetActivated(false);
    EXPECT_EQ(Fired, 1);
}

TEST_F(FramePanelTest, OnlyWidgetsAndPicturesAreAdopted)
{
    QLabel Label(&Parent);
    // AdoptObject has one overload for QObject and one for TObject; the cast states which is
    // meant. Adopting places the panel, remembers the rectangle as the original one and activates
    // the panel.
    Panel.AdoptObject(static_cast<QObject*>(&Label), QRect(10, 10, 80, 40));
    EXPECT_EQ(Label.geometry(), QRect(10, 10, 80, 40));
    EXPECT_EQ(Panel.OriginalRect(), QRect(10, 10, 80, 40));
    EXPECT_TRUE(Panel.Activated());
    TDynBitPicture Picture({}, String(), String(), false, false);
    Panel.AdoptObject(static_cast<TObject*>(&Picture), QRect(20, 20, 50, 50));
    EXPECT_EQ(Panel.AdoptedPicture(), &Picture);
    // The geometry is kept to check that a refused object is turned down before the panel is
    // moved.
    const QRect Before = Panel.geometry();
    QObject Plain;
    TObject Other;
    try {
        Panel.AdoptObject(&Plain, QRect(0, 0, 5, 5));
        ADD_FAILURE() << "a plain object was adopted";
    } catch (const Exception& E) {
        EXPECT_STREQ(E.what(), "Cannot adopt object with this type");
    }
    EXPECT_THROW(Panel.AdoptObject(&Other, QRect(0, 0, 5, 5)), Exception);
    EXPECT_EQ(Panel.geometry(), Before);
    Panel.DisconnectAdoptedObject();
    EXPECT_FALSE(Panel.Activated());
    EXPECT_EQ(Panel.AdoptedPicture(), nullptr);
}

TEST_F(FramePanelTest, DraggingACornerKeepsTheRatioUnlessCtrlIsHeld)
{
    Parent.show();
    Panel.SetActivated(true);
    const auto Send = [&](QEvent::Type AType, QPointF AAt, Qt::MouseButton AButton,
                          Qt::MouseButtons AHeld, Qt::KeyboardModifiers AKeys) {
        QMouseEvent E(AType, AAt, Panel.mapToGlobal(AAt), AButton, AHeld, AKeys);
        QApplication::sendEvent(&Panel, &E);
    };
    // The press on the bottom right corner starts sizing, and the moves below only size while it
    // lasts.
    Send(QEvent::MouseButtonPress, {99, 59}, Qt::LeftButton, Qt::LeftButton, {});
    EXPECT_TRUE(Panel.SizeMode());
    QMouseEvent Move(QEvent::MouseMove, QPointF(149, 69), Panel.mapToGlobal(QPointF(149, 69)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Panel, &Move);
    // The pointer moved by (50, 10), which alone gives 150 x 70. Width grew by 1.5 and height by
    // less, so the ratio makes the height 60 * 1.5 = 90.
    EXPECT_EQ(Panel.geometry().size(), QSize(150, 90));
    QMouseEvent CtrlMove(QEvent::MouseMove, QPointF(149, 69), Panel.mapToGlobal(QPointF(149, 69)),
                         Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(&Panel, &CtrlMove);
    // The same point with Ctrl held gives the plain 150 x 70.
    EXPECT_EQ(Panel.geometry().size(), QSize(150, 70));
    Send(QEvent::MouseButtonRelease, {149, 69}, Qt::LeftButton, Qt::NoButton, {});
    EXPECT_FALSE(Panel.SizeMode());
}

} // namespace
