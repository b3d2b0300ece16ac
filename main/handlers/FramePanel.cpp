/*
 * Draws a blinking frame with grips over an adopted widget or picture and lets the user move or
 * resize that frame with the mouse. A press goes through HitTest, which picks the grabbed part,
 * and each move then goes through ApplyDrag, which works from the bounds stored at the press.
 * Adopting an object activates the panel; leaving the active state calls OnDeactivate with the
 * final rectangle, and for a document window that callback scales the picture as one undo step.
 * The size must be taken before the object is released, so deactivation has to come before
 * disconnection.
 */
#include "handlers/FramePanel.h"

#include "docwindow/DocWindow.h"
#include "editing/MainUndoList.h"
#include "editing/UndoItem.h"
#include "foundation/Language.h"
#include "handlers/HandlerFrame.h"
#include "model/DrawControl.h"
#include "platform/rtl/Exceptions.h"
#include "selection/SelectStatus.h"
#include "symbols/DynBitPicture.h"
#include "symbols/ExtObj.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

#include <cmath>

namespace {

// Width in pixels of the band along each side that counts as a resize grip. The grips in
// paintEvent are drawn with a literal 5, so the two must be changed together.
constexpr int BorderWidth = 5;

bool Has(TResizeDirectionSet ASet, TResizeDirection D)
{
    return ASet & ResizeBit(D);
}

// The caption and a miss both give rdNone, so ApplyDrag has to test for ph_Caption itself.
TResizeDirection DirectionOf(TPanelHit AHit)
{
    switch (AHit) {
    case ph_Top:
        return rdTop;
    case ph_Bottom:
        return rdBottom;
    case ph_Left:
        return rdLeft;
    case ph_Right:
        return rdRight;
    case ph_TopLeft:
        return rdTopLeft;
    case ph_TopRight:
        return rdTopRight;
    case ph_BottomLeft:
        return rdBottomLeft;
    case ph_BottomRight:
        return rdBottomRight;
    default:
        return rdNone;
    }
}

bool IsCorner(TResizeDirection D)
{
    return D == rdTopLeft || D == rdTopRight || D == rdBottomLeft || D == rdBottomRight;
}

} // namespace

// Gives the new rectangle the proportions of the old one. The width decides when it changed,
// otherwise the height: 100x50 dragged to 150x60 gives a factor of 1.5 and 150x75, while 100x50
// dragged to 100x75 also gives 150x75.
QRect KeepAspectRatio(const QRect& AOld, const QRect& ANew)
{
    // An empty side would mean a division by zero or a collapsed result, so the new rectangle is
    // passed through unchanged.
    if (AOld.width() == 0 || AOld.height() == 0 || ANew.width() == 0 || ANew.height() == 0)
        return ANew;
    double Factor = 1;
    if (ANew.width() != AOld.width())
        Factor = double(ANew.width()) / AOld.width();
    else if (ANew.height() != AOld.height())
        Factor = double(ANew.height()) / AOld.height();
    const int W = int(std::lround(AOld.width() * Factor));
    const int H = int(std::lround(AOld.height() * Factor));
    // Right and bottom are taken as x plus width and y plus height, because QRect::right() and
    // bottom() lie one pixel further in.
    const int OldRight = AOld.x() + AOld.width(), OldBottom = AOld.y() + AOld.height();
    const int NewRight = ANew.x() + ANew.width(), NewBottom = ANew.y() + ANew.height();
    int Left = ANew.x(), Top = ANew.y();
    // The corner opposite the dragged one must stay put. When both the left and top edges moved,
    // the bottom right is the anchor and the corrected size is subtracted from it.
    if (ANew.x() != AOld.x() && ANew.y() != AOld.y() && NewRight == OldRight &&
        NewBottom == OldBottom) {
        Left = OldRight - W;
        Top = OldBottom - H;
    } else if (ANew.x() == AOld.x() && NewBottom == OldBottom && ANew.y() != AOld.y() &&
               NewRight != OldRight) {
        // The top and right edges moved, so the bottom left is the anchor: x stays and the top is
        // derived from the bottom.
        Top = OldBottom - H;
    }
    return QRect(Left, Top, W, H);
}

// The panel starts hidden and disabled and waits for SetActivated. Mouse tracking delivers moves
// without a pressed button, which the cursor change needs, and the focus policy is what lets
// Escape and the loss of focus reach the panel.
TSMPanel::TSMPanel(QWidget* AParent) : QWidget(AParent)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAutoFillBackground(false);
    FTimer = new QTimer(this);
    FTimer->setInterval(400);
    connect(FTimer, &QTimer::timeout, this, &TSMPanel::ChangeFrameState);
    setEnabled(false);
    hide();
}

// The adopted object is not owned: the pointer is dropped and nothing is deleted.
TSMPanel::~TSMPanel()
{
    FAdoptedPicture = nullptr;
}

void TSMPanel::AdoptObject(QObject* AObject, const QRect& ARect)
{
    // The cast also yields null for a null object, so that throws too, before any state has
    // changed.
    auto* Widget = qobject_cast<QWidget*>(AObject);
    if (!Widget)
        throw Exception(QStringLiteral("Cannot adopt object with this type"));
    SetAdopted(Widget, nullptr, ARect);
    Adopted();
}

void TSMPanel::AdoptObject(TObject* AObject, const QRect& ARect)
{
    if (!dynamic_cast<TExtObj*>(AObject) && !dynamic_cast<TPicture*>(AObject))
        throw Exception(QStringLiteral("Cannot adopt object with this type"));
    SetAdopted(nullptr, AObject, ARect);
    Adopted();
}

// Callers pass at most one non-null object. With both null the pointers are cleared but geometry
// and FOriginalRect stay as they were. FOriginalRect is the reference by which ScalePictureToPanel
// later tells whether the user changed anything.
void TSMPanel::SetAdopted(QWidget* AWidget, TObject* APicture, const QRect& ARect)
{
    FAdoptedWidget = AWidget;
    FAdoptedPicture = APicture;
    if (!AWidget && !APicture)
        return;
    SetBoundsRect(ARect);
    if (AWidget)
        AWidget->setGeometry(ARect);
    FOriginalRect = ARect;
}

void TSMPanel::Adopted()
{
    SetActivated(true);
    update();
}

// The object is cleared before the panel is deactivated, so an OnDeactivate triggered here finds
// no picture and scales nothing. To keep the user's size, call SetActivated(false) first, as
// focusOutEvent does.
void TSMPanel::DisconnectAdoptedObject()
{
    SetAdopted(nullptr, nullptr, QRect());
    if (FActivated)
        SetActivated(false);
    update();
}

void TSMPanel::SetBoundsRect(const QRect& ARect)
{
    const bool Keep = KeepRatio;
    KeepRatio = false;
    setGeometry(ARect);
    KeepRatio = Keep;
}

void TSMPanel::SetActivated(bool AValue)
{
    FOldBounds = QRect();
    FTimer->stop();
    if (AValue)
        FTimer->start();
    setEnabled(AValue);
    setVisible(AValue);
    // Read after the panel is disabled and hidden, because either can take the focus and run
    // focusOutEvent, which may already have deactivated the panel. Reading it earlier could call
    // OnDeactivate twice for one activation.
    const bool Was = FActivated;
    FActivated = AValue;
    if (AValue) {
        raise();
        setFocus();
    } else if (Was && OnDeactivate) {
        OnDeactivate(*this, geometry());
    }
}

void TSMPanel::ChangeFrameState()
{
    FFrameState = FFrameState ? 0 : 1;
    update();
}

// Finds the part under a point in panel coordinates. It is more than a query: it can leave size
// mode, sets KeepRatio and FOldBounds, and runs OnCanResize and OnCanMove. Those callbacks
// therefore also run while the mouse merely hovers.
TPanelHit TSMPanel::HitTest(const QPoint& P)
{
    const int W = width(), H = height(), B = BorderWidth;
    QRect R(0, 0, W, H);
    TPanelHit Answer = ph_None;
    if (AllowResize) {
        const bool Top = P.y() < B, Left = P.x() < B, Right = P.x() >= W - B,
                   Bottom = P.y() >= H - B;
        const auto Any = [&](TResizeDirection A, TResizeDirection C, TResizeDirection D) {
            return Has(ResizeDirection, A) || Has(ResizeDirection, C) || Has(ResizeDirection, D);
        };
        // The move area shrinks on a side if that edge or one of its corners may be resized. In a
        // panel 100 wide with left and right allowed, x from 5 to 94 remains.
        int L = 0, T = 0, Rr = W, Bt = H;
        if (Any(rdTop, rdTopLeft, rdTopRight))
            T += B;
        if (Any(rdBottom, rdBottomLeft, rdBottomRight))
            Bt -= B;
        if (Any(rdLeft, rdTopLeft, rdBottomLeft))
            L += B;
        if (Any(rdRight, rdTopRight, rdBottomRight))
            Rr -= B;
        R = QRect(QPoint(L, T), QPoint(Rr - 1, Bt - 1));
        // rdNone in the set switches off resizing whatever other directions it holds.
        if (!Has(ResizeDirection, rdNone)) {
            TResizeDirection D = rdNone;
            const auto Pick = [&](bool AIn, TResizeDirection ADir) {
                if (AIn && Has(ResizeDirection, ADir))
                    D = ADir;
            };
            // The last match wins, so corners are tested after edges. At (2, 3) with all
            // directions allowed, D becomes rdTop, then rdLeft, and ends as rdTopLeft.
            Pick(Top, rdTop);
            Pick(Left, rdLeft);
            Pick(Bottom, rdBottom);
            Pick(Right, rdRight);
            Pick(Top && Left, rdTopLeft);
            Pick(Top && Right, rdTopRight);
            Pick(Bottom && Left, rdBottomLeft);
            Pick(Bottom && Right, rdBottomRight);
            if (D != rdNone) {
                bool CanResize = true;
                ExitSizeMode();
                // Corners keep the proportions, while edges stretch one axis freely.
                KeepRatio = IsCorner(D);
                if (OnCanResize)
                    OnCanResize(*this, D, CanResize);
                if (CanResize) {
                    FOldBounds = geometry();
                    // Indexed by the direction's value, so the entries must stay in the order of
                    // TResizeDirection.
                    static const TPanelHit Hits[] = {ph_None,     ph_Top,        ph_Bottom,
                                                     ph_Left,     ph_Right,      ph_TopLeft,
                                                     ph_TopRight, ph_BottomLeft, ph_BottomRight};
                    Answer = Hits[D];
                }
            }
        }
    }
    // With a caption height set, just a strip of that height below the top grip band moves the
    // panel; with 0 the whole inner area does.
    if (CaptionHeight != 0)
        R.setHeight(CaptionHeight);
    bool CanMove = AllowMove && R.contains(P);
    // Asked even when the point is outside the move area, and its answer is what counts: a yes
    // replaces a resize hit found above.
    if (OnCanMove)
        OnCanMove(*this, P.x(), P.y(), CanMove);
    FOldBounds = geometry();
    if (CanMove)
        Answer = ph_Caption;
    return Answer;
}

void TSMPanel::paintEvent(QPaintEvent*)
{
    const int W = width(), H = height();
    // Everything is composed in a pixmap and copied in one go, so no half-drawn state shows.
    QPixmap Buffer(W, H);
    const QColor Back = parentWidget() ? parentWidget()->palette().color(QPalette::Window)
                                       : palette().color(QPalette::Window);
    Buffer.fill(Back);
    {
        QPainter Canvas(&Buffer);
        if (FSizeMode) {
            // During a drag the content is painted once, at the size of the first paint in size
            // mode, and that copy is reused unscaled. ExitSizeMode drops it, so the next paint
            // renders at the final size.
            if (!FTempBitmap) {
                FTempBitmap = std::make_unique<QPixmap>(W, H);
                FTempBitmap->fill(Back);
                QPainter Temp(FTempBitmap.get());
                if (OnPaint)
                    OnPaint(*this, Temp, W, H);
            }
            Canvas.drawPixmap(0, 0, *FTempBitmap);
        } else if (OnPaint) {
            OnPaint(*this, Canvas, W, H);
        }
        Canvas.setBrush(Qt::NoBrush);
        const QPolygon Frame(
            {QPoint(0, 0), QPoint(W - 1, 0), QPoint(W - 1, H - 1), QPoint(0, H - 1), QPoint(0, 0)});
        // A solid line with a dotted one over it gives a two-coloured frame; the timer flips
        // FFrameState and swaps the colours, which makes it blink.
        const QColor First = FFrameState == 1 ? Back : QColor(Qt::black);
        const QColor Second = FFrameState == 1 ? QColor(Qt::black) : Back;
        Canvas.setPen(QPen(First, 1, Qt::SolidLine));
        Canvas.drawPolyline(Frame);
        Canvas.setPen(QPen(Second, 1, Qt::DotLine));
        Canvas.drawPolyline(Frame);
        const QColor Grip(Qt::black);
        Canvas.fillRect(0, 0, 5, 5, Grip);
        Canvas.fillRect(W - 5, 0, 5, 5, Grip);
        Canvas.fillRect(0, H - 5, 5, 5, Grip);
        Canvas.fillRect(W - 5, H - 5, 5, 5, Grip);
        Canvas.fillRect(W / 2 - 3, 0, 6, 5, Grip);
        Canvas.fillRect(W / 2 - 3, H - 5, 6, 5, Grip);
        Canvas.fillRect(0, H / 2 - 3, 5, 6, Grip);
        Canvas.fillRect(W - 5, H / 2 - 3, 5, 6, Grip);
    }
    QPainter(this).drawPixmap(0, 0, Buffer);
}

void TSMPanel::mousePressEvent(QMouseEvent* AEvent)
{
    if (AEvent->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(AEvent);
        return;
    }
    FDragHit = HitTest(AEvent->position().toPoint());
    if (FDragHit == ph_None)
        return;
    // Kept in global coordinates, because the panel moves under the mouse during the drag and
    // local positions would shift with it.
    FDragStart = AEvent->globalPosition().toPoint();
    FOldBounds = geometry();
    FSizeMode = true;
    if (OnEnterSizeMode)
        OnEnterSizeMode(*this);
}

void TSMPanel::mouseMoveEvent(QMouseEvent* AEvent)
{
    if (!FSizeMode || !(AEvent->buttons() & Qt::LeftButton)) {
        // Indexed by TPanelHit, so the order must match: none, caption, top, bottom, left, right,
        // then the four corners.
        static const Qt::CursorShape Shapes[] = {
            Qt::ArrowCursor,     Qt::SizeAllCursor,  Qt::SizeVerCursor,   Qt::SizeVerCursor,
            Qt::SizeHorCursor,   Qt::SizeHorCursor,  Qt::SizeFDiagCursor, Qt::SizeBDiagCursor,
            Qt::SizeBDiagCursor, Qt::SizeFDiagCursor};
        setCursor(Shapes[HitTest(AEvent->position().toPoint())]);
        return;
    }
    ApplyDrag(AEvent->globalPosition().toPoint(),
              AEvent->modifiers().testFlag(Qt::ControlModifier));
}

// Recomputes the rectangle from the bounds and mouse position at the press instead of adding up
// steps, so limits and rounding do not accumulate over many moves. Holding Ctrl releases the fixed
// proportions.
void TSMPanel::ApplyDrag(const QPoint& AGlobal, bool ACtrl)
{
    const QPoint D = AGlobal - FDragStart;
    int L = FOldBounds.x(), T = FOldBounds.y();
    int R = L + FOldBounds.width(), B = T + FOldBounds.height();
    const TResizeDirection Dir = DirectionOf(FDragHit);
    if (FDragHit == ph_Caption) {
        L += D.x();
        R += D.x();
        T += D.y();
        B += D.y();
    } else {
        const bool Top = Dir == rdTop || Dir == rdTopLeft || Dir == rdTopRight;
        const bool Bottom = Dir == rdBottom || Dir == rdBottomLeft || Dir == rdBottomRight;
        const bool Left = Dir == rdLeft || Dir == rdTopLeft || Dir == rdBottomLeft;
        const bool Right = Dir == rdRight || Dir == rdTopRight || Dir == rdBottomRight;
        // A maximum of 0 or less means no upper limit.
        const auto Limit = [](int ASize, int AMin, int AMax) {
            ASize = std::max(ASize, AMin);
            return AMax > 0 ? std::min(ASize, AMax) : ASize;
        };
        // The opposite edge is the fixed point. With L 10, R 110 and MinWidth 20, dragging the
        // left edge by 95 asks for width 5, gets 20, and L stops at 90.
        if (Left)
            L = R - Limit(R - (L + D.x()), MinWidth, MaxWidth);
        if (Right)
            R = L + Limit(R + D.x() - L, MinWidth, MaxWidth);
        if (Top)
            T = B - Limit(B - (T + D.y()), MinHeight, MaxHeight);
        if (Bottom)
            B = T + Limit(B + D.y() - T, MinHeight, MaxHeight);
    }
    QRect New(L, T, R - L, B - T);
    if (KeepRatio && !ACtrl && FDragHit != ph_Caption)
        New = KeepAspectRatio(FOldBounds, New);
    setGeometry(New);
    // Records which edges differ from the bounds at the press. A move 4 pixels to the right
    // therefore sets both the left and the right bit, though the size is the same. It is set
    // before OnPosChanged, so the handler can read it.
    FLastSizeChanges = 0;
    if (New.left() != FOldBounds.left())
        FLastSizeChanges |= ResizeBit(rdLeft);
    if (New.top() != FOldBounds.top())
        FLastSizeChanges |= ResizeBit(rdTop);
    if (New.right() != FOldBounds.right())
        FLastSizeChanges |= ResizeBit(rdRight);
    if (New.bottom() != FOldBounds.bottom())
        FLastSizeChanges |= ResizeBit(rdBottom);
    if (OnPosChanged)
        OnPosChanged(*this);
    update();
}

void TSMPanel::ExitSizeMode()
{
    if (!FSizeMode)
        return;
    FSizeMode = false;
    if (OnExitSizeMode)
        OnExitSizeMode(*this);
    FTempBitmap.reset();
}

void TSMPanel::mouseReleaseEvent(QMouseEvent* AEvent)
{
    if (AEvent->button() == Qt::LeftButton) {
        FDragHit = ph_None;
        ExitSizeMode();
        update();
    }
}

void TSMPanel::keyPressEvent(QKeyEvent* AEvent)
{
    // Escape ends the activation without putting the old geometry back, so OnDeactivate receives
    // the rectangle as it stands.
    if (AEvent->key() == Qt::Key_Escape && DisconnectOnExit) {
        SetActivated(false);
        return;
    }
    QWidget::keyPressEvent(AEvent);
}

void TSMPanel::focusOutEvent(QFocusEvent* AEvent)
{
    QWidget::focusOutEvent(AEvent);
    // The size the user gave is taken before the object is let go.
    if (DisconnectOnExit && FActivated && !FSizeMode) {
        SetActivated(false);
        DisconnectAdoptedObject();
    }
}

// ---------------------------------------------------------------- the window's panel

namespace {

// The picture takes the panel's new rectangle as one undo step.
void ScalePictureToPanel(TDocWindow& W, TSMPanel& Panel, const QRect& ARect)
{
    // An unchanged rectangle leaves no undo step. The current page must still hold the picture,
    // since the page or its contents may have changed while the panel was up.
    auto* Picture = dynamic_cast<TExtObj*>(Panel.AdoptedPicture());
    if (!Picture || ARect == Panel.OriginalRect() || !W.DrawControl() || !W.CurPage() ||
        !W.CurPage()->Pictures() || !W.CurPage()->PictureFound(Picture))
        return;
    // QRect's right and bottom are the last pixels inside, so 1 is added to reach the outer edge:
    // y 10 with height 40 has bottom 49 and converts from 50.
    const T3DLongPoint LowLeft =
        W.DrawControl()->Get3DPoint(ARect.left(), ARect.bottom() + 1, Picture->Position(), false);
    const T3DLongPoint HighRight =
        W.DrawControl()->Get3DPoint(ARect.right() + 1, ARect.top(), Picture->Position(), false);
    const Integer NewWidth = std::abs(HighRight.X - LowLeft.X);
    const Integer NewHeight = std::abs(HighRight.Y - LowLeft.Y);
    if (NewWidth <= 0 || NewHeight <= 0)
        return;
    TitleNextStep(W, 356, 1653, String());
    // The undo item takes the old position, width and height, so it must be created before the
    // setters below run.
    W.MainUndoList()->AddUndoItem(
        uf_Scale, W.CurPage(), Picture,
        new TScaleData(Picture->Position(), Picture->Width(), W.CurPage(), Picture->Height()));
    Picture->SetPosition({LowLeft.X, LowLeft.Y, Picture->Position().Z});
    Picture->SetWidth(NewWidth);
    Picture->SetHeight(NewHeight);
    W.FileHasChanged();
    W.RepaintFormAndCursor();
}

// Draws the picture stretched to the panel. For any other kind of adopted object it draws nothing,
// and the background and frame remain.
void PaintPicture(TSMPanel& Panel, QPainter& ACanvas, int AWidth, int AHeight)
{
    auto* Picture = dynamic_cast<TDynBitPicture*>(Panel.AdoptedPicture());
    if (!Picture)
        return;
    const TGraphic& Graphic = Picture->Graphic();
    // A metafile waits for its conversion: the panel is painted once per move.
    if (Graphic.IsMetafile())
        Graphic.Draw(ACanvas, QRectF(0, 0, AWidth, AHeight), true);
    else
        ACanvas.drawImage(QRect(0, 0, AWidth, AHeight), Graphic.Image());
}

} // namespace

// Null when the window has no panel yet or its panel is of another type.
TSMPanel* FramePanelOf(TDocWindow& AWindow)
{
    return qobject_cast<TSMPanel*>(AWindow.PicturePanel());
}

// Returns the window's panel, creating and registering it on first use. The window becomes its Qt
// parent and so deletes it, which is why the callback can hold a plain pointer to the window.
TSMPanel& EnsureFramePanel(TDocWindow& AWindow)
{
    if (TSMPanel* Panel = FramePanelOf(AWindow))
        return *Panel;
    auto* Panel = new TSMPanel(&AWindow);
    TDocWindow* W = &AWindow;
    Panel->OnPaint = &PaintPicture;
    Panel->OnDeactivate = [W](TSMPanel& APanel, const QRect& ARect) {
        ScalePictureToPanel(*W, APanel, ARect);
    };
    AWindow.SetPicturePanel(Panel);
    return *Panel;
}
