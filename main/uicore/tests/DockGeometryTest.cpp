#include "uicore/DockGeometry.h"

#include <gtest/gtest.h>

TEST(DockGeometry, StripSideFollowsTheSiteAlignment)
{
    const std::pair<TDockSiteAlign, TGrabberSide> Cases[] = {
        {TDockSiteAlign::None, TGrabberSide::Top},    {TDockSiteAlign::Left, TGrabberSide::Top},
        {TDockSiteAlign::Right, TGrabberSide::Top},   {TDockSiteAlign::Client, TGrabberSide::Top},
        {TDockSiteAlign::Top, TGrabberSide::Left},    {TDockSiteAlign::Bottom, TGrabberSide::Left},
        {TDockSiteAlign::Custom, TGrabberSide::Left},
    };
    for (const auto& [Align, Side] : Cases)
        EXPECT_EQ(GrabberSideFor(Align), Side) << "alignment " << int(Align);
}

TEST(DockGeometry, FramesStartAtTheStrips)
{
    const QRect Control(10, 40, 100, 60);
    // The strip is painted from the frame's top left: above with the control's width, or left
    // with its height.
    const QRect Top = GrabberFrameRect(Control, TGrabberSide::Top, 14);
    EXPECT_EQ(Top.topLeft(), QPoint(10, 26));
    EXPECT_EQ(Top.width(), 100);
    const QRect Left = GrabberFrameRect(Control, TGrabberSide::Left, 14);
    EXPECT_EQ(Left.topLeft(), QPoint(-4, 40));
    EXPECT_EQ(Left.height(), 60);
    EXPECT_EQ(GrabberZoneRect(Control, TGrabberSide::Top, 14), QRect(10, 26, 100, 74));
    EXPECT_EQ(AdjustForGrabber(Control, TGrabberSide::Top, 23), QRect(10, 63, 100, 37));
}

TEST(DockGeometry, CloseButtonsOfWideAndNarrowZones)
{
    // (right - 14, top + 1) to (right, top + 15), exclusive right and bottom.
    EXPECT_EQ(GrabberCloseRect(QRect(0, 0, 100, 14), TGrabberSide::Top), QRect(86, 1, 14, 14));
    EXPECT_EQ(GrabberCloseRect(QRect(20, 0, 10, 14), TGrabberSide::Top), QRect(23, 1, 7, 14))
        << "narrower than 14: the left edge moves to the zone's left + 3";
    EXPECT_EQ(GrabberCloseRect(QRect(0, 0, 14, 100), TGrabberSide::Left), QRect(0, 1, 15, 14));
    EXPECT_EQ(GrabberCloseRect(QRect(0, 0, 14, 10), TGrabberSide::Left), QRect(0, 1, 15, 6))
        << "shorter than the button: its bottom moves to the zone's bottom - 3";
}

TEST(DockGeometry, CloseEdgesHitButZoneEdgesDoNot)
{
    // One control at (0, 14) 100 x 50: its zone is (0, 0)-(100, 64), the close button
    // (86, 1)-(100, 15).
    const std::vector<QRect> Controls = {QRect(0, 14, 100, 50)};
    const struct {
        QPoint At;
        int Code;
    } Cases[] = {
        {{100, 8}, DockHitClose}, // the close button's right edge
        {{86, 1}, DockHitClose},  {{50, 5}, DockHitCaption},  {{50, 0}, DockHitNone},
        {{0, 30}, DockHitNone},   {{99, 63}, DockHitCaption}, {{50, 64}, DockHitNone},
    };
    for (const auto& Case : Cases) {
        const TDockHit Hit = GrabberHitTest(Controls, TGrabberSide::Top, Case.At);
        EXPECT_EQ(Hit.Code, Case.Code) << "at " << Case.At.x() << "," << Case.At.y();
        EXPECT_EQ(Hit.Control, Case.Code == DockHitNone ? -1 : 0);
    }
}

TEST(DockGeometry, CaptionButtonsHitAndDrawn)
{
    const QRect Frame(0, 0, 200, 23);
    const QRect Caption = CaptionRectFromZone(Frame);
    EXPECT_EQ(Caption, QRect(1, 0, 197, 22));
    const QRect HitClose = CaptionCloseRect(Caption);
    EXPECT_EQ(HitClose.size(), QSize(14, 14));
    EXPECT_EQ(HitClose.top() - Caption.top(), 4);
    EXPECT_EQ(Caption.left() + Caption.width() - (HitClose.left() + HitClose.width()), 4);
    const TDockCaptionLayout L = LayoutDockCaption(Caption, false);
    EXPECT_EQ(L.Close.size(), QSize(13, 13));
    EXPECT_EQ(L.Close.top() - Caption.top(), 5);
    EXPECT_EQ(Caption.left() + Caption.width() - (L.Close.left() + L.Close.width()), 4);
    EXPECT_TRUE(L.CloseShown);
    EXPECT_EQ(L.Text.left(), Caption.left() + 6) << "no icon: the text starts 6 pixels in";

    EXPECT_EQ(DockCaptionHitTest(Caption, {HitClose.left(), Caption.top()}), 2);
    EXPECT_EQ(DockCaptionHitTest(Caption, {HitClose.right() + 1, Caption.bottom()}), 2)
        << "one pixel wider to the right, the whole height";
    EXPECT_EQ(DockCaptionHitTest(Caption, {HitClose.left() - 1, 10}), 1);
    EXPECT_EQ(DockCaptionHitTest(Caption, {Caption.right() + 1, 10}), 0);
    EXPECT_EQ(DockCaptionHitTest(Caption, {10, Caption.bottom() + 1}), 0);

    const TDockCaptionLayout Icon = LayoutDockCaption(Caption, true);
    EXPECT_EQ(Icon.Icon, QRect(Caption.left() + 6, Caption.top() + 3, 18, 18));
    EXPECT_EQ(Icon.Text.left(), Icon.Icon.left() + 18 + 6);
}

TEST(DockGeometry, ANarrowCaptionDropsTheCrossAndKeepsTheWidth)
{
    const QRect Caption = CaptionRectFromZone(QRect(0, 0, 40, 23));
    const TDockCaptionLayout L = LayoutDockCaption(Caption, true);
    EXPECT_FALSE(L.CloseShown);
    EXPECT_EQ(L.Text.left() + L.Text.width(), L.Close.left() + L.Close.width() - 2)
        << "the text runs to the close rectangle's right less 2";
    const TDockCaptionLayout Wide =
        LayoutDockCaption(CaptionRectFromZone(QRect(0, 0, 200, 23)), false);
    EXPECT_EQ(Wide.Text.left() + Wide.Text.width(),
              Wide.Close.left() + Wide.Close.width() - 2 - 13 - 4);
}
