/*
 * Works out, in plain integers, where the strips, captions and close buttons of docked controls
 * lie and which part a point hits. Each function turns its QRect into edges, shifts them and turns
 * them back, keeping no state between calls. The grabber hit test builds on the zone and
 * close-button functions. The caption hit test and the caption layout share one close-rectangle
 * function, so painting and clicking stay aligned.
 */
#include "uicore/DockGeometry.h"

#include <QLine>

TGrabberSide GrabberSideFor(TDockSiteAlign AAlign)
{
    switch (AAlign) {
    case TDockSiteAlign::Top:
    case TDockSiteAlign::Bottom:
    case TDockSiteAlign::Custom:
        return TGrabberSide::Left;
    default:
        return TGrabberSide::Top;
    }
}

// Rectangles here are (left, top, right, bottom) with an exclusive right and bottom, as the
// strips were designed; QRect's right() and bottom() are one less.
namespace {

struct TEdges {
    int L, T, R, B;
    QRect Rect() const { return QRect(QPoint(L, T), QPoint(R - 1, B - 1)); }
};

TEdges EdgesOf(const QRect& A)
{
    return {A.left(), A.top(), A.left() + A.width(), A.top() + A.height()};
}

bool InsideInclusive(const TEdges& E, QPoint P)
{
    return P.x() >= E.L && P.x() <= E.R && P.y() >= E.T && P.y() <= E.B;
}

bool InsideStrict(const TEdges& E, QPoint P)
{
    return P.x() > E.L && P.x() < E.R && P.y() > E.T && P.y() < E.B;
}

} // namespace

// Moves only the near edge and clamps nothing. With side Top and size 14, a control spanning 0 to
// 200 vertically becomes 14 to 200, and GrabberZoneRect with the same arguments undoes that.
QRect AdjustForGrabber(const QRect& AControl, TGrabberSide ASide, int ASize)
{
    TEdges E = EdgesOf(AControl);
    (ASide == TGrabberSide::Top ? E.T : E.L) += ASize;
    return E.Rect();
}

QRect GrabberZoneRect(const QRect& AControl, TGrabberSide ASide, int ASize)
{
    TEdges E = EdgesOf(AControl);
    (ASide == TGrabberSide::Top ? E.T : E.L) -= ASize;
    return E.Rect();
}

QRect GrabberFrameRect(const QRect& AControl, TGrabberSide ASide, int ASize)
{
    // Each step uses the values already changed, as the frame was always computed.
    const TEdges C = EdgesOf(AControl);
    TEdges R = EdgesOf(AdjustForGrabber(AControl, ASide, ASize));
    R.L -= 2 * (R.L - C.L);
    R.T -= 2 * (R.T - C.T);
    R.R -= 2 * (AControl.width() - (R.R - R.L));
    R.B -= 2 * (AControl.height() - (R.B - R.T));
    return R.Rect();
}

QRect GrabberCloseRect(const QRect& AZone, TGrabberSide ASide)
{
    const TEdges Z = EdgesOf(AZone);
    TEdges K;
    if (ASide == TGrabberSide::Top) {
        K = {Z.R - 14, Z.T + 1, Z.R, Z.T + 15};
        // A zone narrower than the button would push it out on the left. A zone 10 wide gives a
        // left edge of -4, which becomes 3, so the button spans 3 to 10.
        if (K.L < Z.L)
            K.L = Z.L + 3;
    } else {
        K = {Z.L, Z.T + 1, Z.L + 15, Z.T + 15};
        if (Z.B < K.B)
            K.B = Z.B - 3;
    }
    return K.Rect();
}

TDockHit GrabberHitTest(const std::vector<QRect>& AControls, TGrabberSide ASide, QPoint APoint)
{
    for (int i = 0; i < int(AControls.size()); ++i) {
        const QRect Zone = GrabberZoneRect(AControls[i], ASide, CmsGrabberHeight);
        // The close button overlaps its zone, so it must be tested first or the caption code would
        // hide it.
        if (InsideInclusive(EdgesOf(GrabberCloseRect(Zone, ASide)), APoint))
            return {DockHitClose, i};
        if (InsideStrict(EdgesOf(Zone), APoint))
            return {DockHitCaption, i};
    }
    return {};
}

QRect CaptionRectFromZone(const QRect& AFrame)
{
    const TEdges F = EdgesOf(AFrame);
    return TEdges{F.L + 1, F.T, F.R - 2, F.T + 22}.Rect();
}

QRect CaptionCloseRect(const QRect& ACaption)
{
    const TEdges C = EdgesOf(ACaption);
    // The square is 8 less than the caption height: a caption 22 high gets a 14-pixel square, 4
    // from the right edge and 4 from the top.
    const int S = (C.B - C.T) - 8;
    return QRect(C.R - S - 4, C.T + ((C.B - C.T) - S) / 2, S, S);
}

int DockCaptionHitTest(const QRect& ACaption, QPoint APoint)
{
    const TEdges C = EdgesOf(ACaption);
    if (APoint.x() < C.L || APoint.x() >= C.R || APoint.y() < C.T || APoint.y() >= C.B)
        return 0;
    TEdges K = EdgesOf(CaptionCloseRect(ACaption));
    // The clickable area is larger than the square: the full caption height and one pixel more to
    // the right.
    K.T = C.T;
    K.B = C.B;
    K.R += 1;
    return APoint.x() >= K.L && APoint.x() < K.R && APoint.y() >= K.T && APoint.y() < K.B ? 2 : 1;
}

TDockCaptionLayout LayoutDockCaption(const QRect& ACaption, bool AIcon)
{
    TDockCaptionLayout L;
    TEdges C = EdgesOf(ACaption);
    // The drawn bar starts one pixel lower, so the close square here comes out one pixel smaller
    // than in DockCaptionHitTest and lies inside the area tested there.
    C.T += 1;
    L.Fill = TEdges{C.L + 1, C.T + 1, C.R, C.B}.Rect();
    L.Outline = {QPoint(C.L + 2, C.T), QPoint(C.R - 2, C.T), QPoint(C.R, C.T + 2),
                 QPoint(C.R, C.B - 2), QPoint(C.R - 2, C.B), QPoint(C.L + 2, C.B),
                 QPoint(C.L, C.B - 2), QPoint(C.L, C.T + 2), QPoint(C.L + 3, C.T)};
    L.Close = CaptionCloseRect(C.Rect());
    const TEdges K = EdgesOf(L.Close);
    C.R = K.R - 2;
    C.L += 6;
    if (AIcon) {
        const int N = C.B - C.T - 3;
        L.HasIcon = true;
        L.Icon = QRect(C.L, C.T + 2, N, N);
        C.L += N + 6;
    }
    // C.L is now where the text starts. If the close square would begin left of it, the square is
    // dropped and the text keeps that room.
    L.CloseShown = K.L >= C.L;
    if (L.CloseShown)
        C.R -= (K.R - K.L) + 4;
    L.Text = C.Rect();
    const TEdges E{K.L - 3, K.T - 4, K.R + 4, K.B + 5};
    const int Cx = E.L + (E.R - E.L) / 2;
    const int Cy = E.T + (E.B - E.T) / 2;
    L.Cross = {QLine(Cx - 3, Cy - 4, Cx + 3, Cy + 2), QLine(Cx + 3, Cy - 4, Cx - 3, Cy + 2)};
    return L;
}
