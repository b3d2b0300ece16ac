#pragma once

// The geometry of the dock sites' strips, without widgets: the 14-pixel grabber strip with its
// close button, and the 23-pixel caption bar with its icon, text and close cross.

#include <QLine>
#include <QPoint>
#include <QRect>

#include <array>
#include <vector>

// How a dock site is aligned in its window.
enum class TDockSiteAlign {
    None,
    Top,
    Bottom,
    Left,
    Right,
    Client,
    Custom
};

// Where the grabber strip lies beside a docked control.
enum class TGrabberSide {
    Top, // above the control (sites aligned none, left, right, client)
    Left // left of it (sites aligned top, bottom, custom)
};
TGrabberSide GrabberSideFor(TDockSiteAlign AAlign);

constexpr int CmsGrabberHeight = 14;
constexpr int CaptionGrabberSize = 23;

// The control's rectangle less the room of the strip.
QRect AdjustForGrabber(const QRect& AControl, TGrabberSide ASide, int ASize);
// The control's zone: its bounds with the strip added back.
QRect GrabberZoneRect(const QRect& AControl, TGrabberSide ASide, int ASize);
// The rectangle that is painted for a control: the strip alone.
QRect GrabberFrameRect(const QRect& AControl, TGrabberSide ASide, int ASize);
// The close button of a zone or strip rectangle.
QRect GrabberCloseRect(const QRect& AZone, TGrabberSide ASide);

// Hit codes: 2 the caption (a drag starts), 20 the close button.
constexpr int DockHitNone = 0;
constexpr int DockHitCaption = 2;
constexpr int DockHitClose = 20;

// The grabber site's hit test over its visible controls' bounds, in child order: a point on a
// close button (edges included) gives 20, a point strictly inside a zone 2. AControl is the
// index of the control hit, -1 for none.
struct TDockHit {
    int Code = DockHitNone;
    int Control = -1;
};
TDockHit GrabberHitTest(const std::vector<QRect>& AControls, TGrabberSide ASide, QPoint APoint);

// The caption bar of a frame rectangle: 22 pixels high, inset 1 left and 2 right.
QRect CaptionRectFromZone(const QRect& AFrame);
// The drawer's close rectangle of a caption rectangle.
QRect CaptionCloseRect(const QRect& ACaption);
// 0 outside, 1 the caption, 2 the close button.
int DockCaptionHitTest(const QRect& ACaption, QPoint APoint);

// Where the drawer puts each part of a caption (ACaption as handed to it).
struct TDockCaptionLayout {
    QRect Fill;
    std::array<QPoint, 9> Outline;
    QRect Close;
    bool HasIcon = false;
    QRect Icon;
    bool CloseShown = false;
    QRect Text;
    // The two strokes of the close cross.
    std::array<QLine, 2> Cross;
};
TDockCaptionLayout LayoutDockCaption(const QRect& ACaption, bool AIcon);
