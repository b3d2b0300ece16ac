/*
 * Shows the active document's current page in miniature, with a box marking the part that the
 * document window displays. Follow takes page and zoom from that window, FitPage sets the scale,
 * Draw renders the page into FBuffer, and AreaPaint copies the buffer and puts the box on top. In
 * the other direction, the mouse handlers change FDragBox in pixels, and releasing the button
 * converts it to document coordinates and sends it to the document as its new zoom. FCurPage and
 * FLastPage are borrowed pointers, so CheckPage must drop stale ones before they are used.
 */
#include "mainwindow/views/ViewWindow.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ListPages.h"
#include "docwindow/DocWindow.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "mainwindow/CrashReport.h"
#include "mainwindow/MainForm.h"
#include "model/DrawControl.h"
#include "model/DrawServices.h"
#include "model/DrawSwitches.h"
#include "platform/rtl/Exceptions.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Edges within this many pixels of the pointer are dragged instead of the whole box.
constexpr int EdgeGrip = 3;

// Keeps no state of its own: it is the dock's content widget and hands its events to the
// TViewWindow, which does the work.
class TViewArea : public QWidget {
public:
    explicit TViewArea(TViewWindow* AOwner) : QWidget(AOwner), FOwner(AOwner)
    {
        // Without tracking, moves arrive only while a button is held, and Hover could not set the
        // cursor or choose the grip before a press.
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMinimumSize(40, 30);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter P(this);
        FOwner->AreaPaint(P);
    }
    void resizeEvent(QResizeEvent*) override { FOwner->AreaResized(); }
    void mousePressEvent(QMouseEvent* E) override { FOwner->AreaMouseDown(E); }
    void mouseMoveEvent(QMouseEvent* E) override { FOwner->AreaMouseMove(E); }
    void mouseReleaseEvent(QMouseEvent* E) override { FOwner->AreaMouseUp(E); }
    // The base handler would pass a double click on as another press, so it is replaced by a plain
    // repaint.
    void mouseDoubleClickEvent(QMouseEvent*) override { update(); }
    void wheelEvent(QWheelEvent* E) override { FOwner->AreaWheel(E); }

private:
    TViewWindow* FOwner;
};

// Moves [ALo, AHi] by as little as brings its low end to ZLo or its high end to ZHi, low first.
void ShiftInside(Integer& ALo, Integer& AHi, Integer ZLo, Integer ZHi)
{
    // For the limits 0 to 100, the range -5 to 15 becomes 0 to 20. A range wider than the limits
    // is not cut: -5 to 120 becomes 0 to 125 and still sticks out at the high end.
    if (ALo < ZLo) {
        AHi += ZLo - ALo;
        ALo = ZLo;
    } else if (AHi > ZHi) {
        ALo -= AHi - ZHi;
        AHi = ZHi;
    }
}

QRect ToQRect(const TRect& R)
{
    // Normalising allows for edges that arrive in reverse order, which a QRect would otherwise
    // treat as empty.
    return QRect(QPoint(R.Left, R.Top), QPoint(R.Right, R.Bottom)).normalized();
}

} // namespace

TViewWindow::TViewWindow(TMainForm* AOwner) : QDockWidget(AOwner), FOwner(AOwner), FBuffer(1, 1)
{
    setObjectName(QStringLiteral("ViewWindow"));
    setWindowTitle(GetLanguageText(646));
    setToolTip(GetLanguageText(1190));
    FArea = new TViewArea(this);
    setWidget(FArea);
    FDrawControl = std::make_unique<TDrawControl>(nullptr, &FBuffer.Canvas());
    // SetBackColor uses both FDrawControl and FArea, so it can come only after they are made.
    SetBackColor(AOwner ? AOwner->BackColor() : clWhite);
    // Floating first: becoming floating later would move it by the frame.
    setFloating(true);
    SetPositionAndSize(QPoint(), 0, 0);
}

TViewWindow::~TViewWindow() = default;

void TViewWindow::SetPositionAndSize(QPoint APos, int AWidth, int AHeight)
{
    // A width of 0 or less asks for the default place, and the given height and position are then
    // ignored. QRect::right() is left + width - 1, hence the + 1. On a free area of 1920 x 1040 at
    // the origin the window gets 480 x 260 at (1435, 775), 5 pixels from the right and bottom
    // edges.
    if (AWidth <= 0) {
        const QScreen* Screen = QGuiApplication::primaryScreen();
        const QRect S = Screen ? Screen->availableGeometry() : QRect(0, 0, 800, 600);
        AWidth = S.width() / 4;
        AHeight = S.height() / 4;
        APos = QPoint(S.right() + 1 - AWidth - 5, S.bottom() + 1 - AHeight - 5);
    }
    move(APos);
    resize(AWidth, AHeight);
}

void TViewWindow::SetBackColor(TColor AColor)
{
    FDrawControl->SetBackColor(AColor);
    QPalette Pal = FArea->palette();
    Pal.setColor(QPalette::Window, ToQColor(AColor));
    FArea->setPalette(Pal);
    // The page itself is unchanged, so Redraw would skip it; forgetting the last drawn page forces
    // a drawing in the new colour.
    FLastPage = nullptr;
    Redraw();
}

TDocWindow* TViewWindow::ActiveDoc() const
{
    // The result is also null when the active window is not a TDocWindow, so callers have to test
    // it.
    return FOwner ? dynamic_cast<TDocWindow*>(FOwner->ActiveDocWindow()) : nullptr;
}

void TViewWindow::CheckPage()
{
    // Without an active document nothing vouches for a page: it may be freed already.
    TDocWindow* Doc = ActiveDoc();
    // The pointer is only looked up in the active drawing's page list and not followed here, since
    // the page behind it may be gone.
    const auto Held = [Doc](const TDocPage* APage) {
        return Doc && Doc->Drawing() && Doc->Drawing()->Pages()->IndexOf(APage) >= 0;
    };
    if (FCurPage && !Held(FCurPage))
        FCurPage = nullptr;
    if (FLastPage && !Held(FLastPage))
        FLastPage = nullptr;
}

void TViewWindow::FitPage()
{
    const QSize S = FArea->size();
    if (FBuffer.Width() != S.width() || FBuffer.Height() != S.height()) {
        // A new size makes a new canvas.
        FBuffer.SetSize(std::max(1, S.width()), std::max(1, S.height()));
        FDrawControl->SetCanvas(&FBuffer.Canvas());
    }
    // Cleared before the early returns, so FFitted is true only when the draw control really has a
    // scale for FCurPage.
    FFitted = false;
    if (!FCurPage)
        return;
    const TLongPoint Size = FCurPage->DisplaySize();
    // A page not sized yet (a window being made) has no scale to show it at.
    if (Size.X <= 0 || Size.Y <= 0)
        return;
    FFitted = true;
    FCurPage->SetDrawControl(FDrawControl.get(), d_XY);
    // The target rectangle names the last pixel, not the one after it: an area 300 wide runs from
    // 0 to 299.
    FDrawControl->SetParms(TRect{0, 0, S.width() - 1, S.height() - 1}, FCurPage->DisplaySize(),
                           true, false);
}

void TViewWindow::SetPage(TDocPage* APage)
{
    if (APage == FCurPage)
        return;
    FCurPage = APage;
    FitPage();
}

void TViewWindow::SetZoom(const TLongRect& AZoom)
{
    // The zoom in document units is the lasting value and the pixel box is derived from it. It is
    // kept even without a scale, so a later call with FCurrentZoom can rebuild the box.
    FCurrentZoom = AZoom;
    if (!FFitted) {
        FDragBox = TRect{};
        return;
    }
    const TDrawControl& DC = *FDrawControl;
    FDragBox =
        TRect{DC.ScrX(AZoom.Left), DC.ScrY(AZoom.Top), DC.ScrX(AZoom.Right), DC.ScrY(AZoom.Bottom)};
}

void TViewWindow::ChangeZoom(const TLongRect& AZoom)
{
    SetZoom(AZoom);
    FArea->update();
}

// An import or a list fill adds objects without touching the page time: their number tells.
static Integer ObjectCount(const TDocPage& APage)
{
    Integer Count = 0;
    if (APage.Lines())
        Count += APage.Lines()->Count();
    if (APage.Symbols())
        Count += APage.Symbols()->Count();
    if (APage.Arcs())
        Count += APage.Arcs()->Count();
    return Count;
}

void TViewWindow::Draw()
{
    // Not drawn now (a tool program runs, the crash report is up): the last drawn stays as it
    // was, so the next Redraw draws.
    if (FInProcedure || (FOwner && FOwner->InIdle()) || CrashReportShowing())
        return;
    // Blocks a second Draw from starting inside this one. Restore clears it again, on the normal
    // way out and before the exception is thrown on.
    FInProcedure = true;
    const bool OldTexts = ShowTexts;
    const bool OldMarkers = ShowMarkers;
    // Texts are left out for speed; a list page is its texts, and without them it shows black.
    CheckPage();
    // ShowTexts and ShowMarkers are global switches that other drawing code reads too, so their
    // old values must come back however this ends.
    ShowTexts = FCurPage && IsGeneratedListFunction(FCurPage->ListPageType());
    ShowMarkers = false;
    // It needs a name: an unnamed temporary would be destroyed at the end of this statement,
    // before anything is drawn.
    const TMinDotPixelsOverride NoMinDot(0);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto Restore = [&] {
        ShowTexts = OldTexts;
        ShowMarkers = OldMarkers;
        QGuiApplication::restoreOverrideCursor();
        FInProcedure = false;
    };
    try {
        CheckPage();
        FitPage();
        TCanvas& C = FBuffer.Canvas();
        C.Brush().SetStyle(bsSolid);
        C.Brush().SetColor(FDrawControl->BackColor());
        C.FillRect(TRect{0, 0, FBuffer.Width(), FBuffer.Height()});
        if (FCurPage && FFitted) {
            FCurPage->DrawSheet(FDrawControl.get());
            FCurPage->DrawFrame(FDrawControl.get(), FCurPage->GetMarginRect(), psDot, Co_HelpColor,
                                false);
            // Checked again between the drawing steps, so that FCurPage is not used if it has left
            // the document by now.
            CheckPage();
            if (FCurPage) {
                FCurPage->Draw(FDrawControl.get());
                // FitPage may have changed the scale, so the box is worked out anew from the zoom
                // in document units.
                SetZoom(FCurrentZoom);
            }
        }
        // Page, time and object count together are what Redraw compares. A page that could not be
        // fitted is not recorded, so the next Redraw tries it again.
        FLastPage = FFitted ? FCurPage : nullptr;
        FLastTime = FLastPage ? FLastPage->PageTime() : 0;
        FLastObjects = FLastPage ? ObjectCount(*FLastPage) : 0;
        // Kept apart from FLastPage, which CheckPage may clear while the old picture is still in
        // the buffer.
        FShowsPage = FLastPage != nullptr;
        ++FDrawCount;
    } catch (const std::exception& E) {
        Restore();
        throw Exception(QStringLiteral("Error drawing View-window: ") + String::fromUtf8(E.what()));
    }
    Restore();
    FArea->update();
}

void TViewWindow::Redraw()
{
    CheckPage();
    // A page gone from the active project (its window closed, another one active) leaves no
    // picture behind.
    if (!FCurPage) {
        // One Draw without a page blanks the buffer and resets FShowsPage, so further calls do
        // nothing until a page is shown again.
        if (FShowsPage)
            Draw();
        return;
    }
    // Clearing FLastPage is therefore the way to force a drawing, as SetBackColor, AreaResized and
    // Follow do.
    if (FCurPage == FLastPage && FCurPage->PageTime() == FLastTime &&
        ObjectCount(*FCurPage) == FLastObjects)
        return;
    Draw();
}

void TViewWindow::Follow(TDocWindow& AWindow, bool AWhole)
{
    if (AWindow.Closing() || ActiveDoc() != &AWindow)
        return;
    const TLongRect Zoom = AWindow.DrawControl()->CurZoom;
    if (AWindow.CurPage() != FCurPage || !FFitted) {
        // SetPage ignores the page it already has. Clearing it first makes it fit again a page
        // that had no size the last time. SetZoom has to follow, since it needs the new scale.
        FCurPage = nullptr;
        SetPage(AWindow.CurPage());
        SetZoom(Zoom);
    } else if (!(Zoom == FCurrentZoom)) {
        ChangeZoom(Zoom);
    }
    if (AWhole)
        FLastPage = nullptr;
    // While the window is hidden, page and zoom are still taken over and only the costly drawing
    // is left out.
    if (isVisible())
        Redraw();
}

TLongRect TViewWindow::DocRectOfDragBox() const
{
    const TDrawControl& DC = *FDrawControl;
    // The members of TLongRect are in the order top, left, bottom, right, unlike the left, top,
    // right, bottom of TRect in SetZoom.
    TLongRect R{DC.PosY(FDragBox.Top), DC.PosX(FDragBox.Left), DC.PosY(FDragBox.Bottom),
                DC.PosX(FDragBox.Right)};
    // Kept inside the sheet as shown, its size unchanged.
    const TLongRect& Z = DC.CurZoom;
    ShiftInside(R.Left, R.Right, Z.Left, Z.Right);
    // Document heights grow upwards, so Bottom is the low end of the range and Top the high one.
    ShiftInside(R.Bottom, R.Top, Z.Bottom, Z.Top);
    return R;
}

void TViewWindow::SetActiveDocZoom()
{
    if (TDocWindow* Doc = ActiveDoc())
        Doc->SetZoom(FCurrentZoom);
}

void TViewWindow::CalculateAndRedraw(bool DoFullRedraw)
{
    CheckPage();
    if (!FCurPage || !FFitted)
        return;
    // AreaMouseMove passes false during a drag: only the box is repainted, and the document keeps
    // its zoom until the button is released.
    if (DoFullRedraw) {
        ChangeZoom(DocRectOfDragBox());
        SetActiveDocZoom();
    }
    FArea->update();
}

void TViewWindow::AreaPaint(QPainter& APainter)
{
    APainter.drawImage(0, 0, FBuffer.Image());
    if (!FCurPage)
        return;
    // White in XOR inverts: the mark shows on any background and twice restores the picture.
    APainter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    APainter.setPen(QPen(Qt::white, 1));
    // An outline while dragging leaves the page below readable; at rest the whole box is inverted.
    if (FDragActive) {
        APainter.setBrush(Qt::NoBrush);
        APainter.drawRect(ToQRect(FDragBox));
    } else {
        APainter.setBrush(Qt::white);
        APainter.drawRect(ToQRect(FDragBox));
    }
}

void TViewWindow::AreaResized()
{
    // The order matters: FitPage sets the scale for the new size, SetZoom places the box with it,
    // and clearing FLastPage makes Redraw fill the new buffer although the page is the same.
    FitPage();
    SetZoom(FCurrentZoom);
    FLastPage = nullptr;
    Redraw();
}

void TViewWindow::Hover(QPoint APos)
{
    // Outside the box this stays zf_None, and AreaMouseMove then starts no drag.
    FZoomFunc = zf_None;
    const QRect B = ToQRect(FDragBox);
    const int X = APos.x(), Y = APos.y();
    if (!B.contains(APos)) {
        FArea->unsetCursor();
        return;
    }
    // For a box from 100 to 200, the positions 103 to 197 are inside, 102 grips the left edge and
    // 198 the right. Corners fail both tests and end in the last branch, so they act as left or
    // right edges. A box less than 6 pixels wide has no inside across and can only be gripped at
    // its sides.
    const bool InX = X - B.left() >= EdgeGrip && B.right() - X >= EdgeGrip;
    const bool InY = Y - B.top() >= EdgeGrip && B.bottom() - Y >= EdgeGrip;
    if (InX && InY) {
        FZoomFunc = zf_Move;
        FArea->setCursor(Qt::SizeAllCursor);
    } else if (InX) {
        FZoomFunc = Y - B.top() < EdgeGrip ? zf_Top : zf_Bottom;
        FArea->setCursor(Qt::SizeVerCursor);
    } else {
        FZoomFunc = X - B.left() < EdgeGrip ? zf_Left : zf_Right;
        FArea->setCursor(Qt::SizeHorCursor);
    }
}

void TViewWindow::AreaMouseDown(QMouseEvent* AEvent)
{
    // The press only records that a drag may begin; the first real move starts it, so a plain
    // click leaves the zoom alone.
    FLButtonDown = AEvent->button() == Qt::LeftButton &&
                   ToQRect(FDragBox).contains(AEvent->position().toPoint());
    FLastMousePos = AEvent->position().toPoint();
}

void TViewWindow::AreaMouseMove(QMouseEvent* AEvent)
{
    const QPoint P = AEvent->position().toPoint();
    if (P == FLastMousePos)
        return;
    FDragBoxOn = false;
    if (FLButtonDown) {
        if (FDragActive) {
            const TLongRect& Z = FDrawControl->CurZoom;
            // Width divided by height of the sheet as shown, which keeps the box in proportion.
            // With 300 x 200 units R is 1.5, and pulling the right edge out by 6 pixels calls
            // Grow(6, 4): the box gets 12 wider and 8 higher around the same centre.
            const double R = (double(Z.Right) - Z.Left + 1) / (double(Z.Top) - Z.Bottom + 1);
            const int DX = P.x() - FLastMousePos.x();
            const int DY = P.y() - FLastMousePos.y();
            TRect& B = FDragBox;
            const auto Grow = [&B](int H, int V) {
                B.Left -= H;
                B.Right += H;
                B.Top -= V;
                B.Bottom += V;
            };
            switch (FZoomFunc) {
            case zf_Move:
                B.Left += DX;
                B.Right += DX;
                B.Top += DY;
                B.Bottom += DY;
                break;
            case zf_Left:
                Grow(-DX, int(std::lround(-DX / R)));
                break;
            case zf_Right:
                Grow(DX, int(std::lround(DX / R)));
                break;
            case zf_Top:
                Grow(int(std::lround(-DY * R)), -DY);
                break;
            case zf_Bottom:
                Grow(int(std::lround(DY * R)), DY);
                break;
            case zf_None:
                break;
            }
            // An edge dragged past its opposite becomes that edge.
            if (B.Left > B.Right) {
                // With Left 50 and Right 52, dragging the left edge by 3 gives 53 and 49. They are
                // swapped to 49 and 53 and the grip becomes zf_Right, so moving on in the same
                // direction now widens the box.
                std::swap(B.Left, B.Right);
                if (FZoomFunc == zf_Left || FZoomFunc == zf_Right)
                    FZoomFunc = FZoomFunc == zf_Left ? zf_Right : zf_Left;
            }
            if (B.Top > B.Bottom) {
                std::swap(B.Top, B.Bottom);
                if (FZoomFunc == zf_Top || FZoomFunc == zf_Bottom)
                    FZoomFunc = FZoomFunc == zf_Top ? zf_Bottom : zf_Top;
            }
        } else if (FZoomFunc != zf_None) {
            // This first move only starts the drag; its distance is not applied. The grab keeps
            // the moves coming outside the area and is paired with releaseMouse in AreaMouseUp.
            FDragActive = true;
            FArea->grabMouse();
        }
        FDragBoxOn = FDragActive;
    }
    FLastMousePos = P;
    // Hover stays out of a running drag, as it would choose a new grip from the position under the
    // pointer.
    if (!FDragActive)
        Hover(P);
    else
        CalculateAndRedraw(false);
}

void TViewWindow::AreaMouseUp(QMouseEvent* AEvent)
{
    if (AEvent->button() == Qt::LeftButton && FDragActive) {
        FDragBoxOn = false;
        // The box may have been dragged beyond the sheet. DocRectOfDragBox shifts it back, and
        // ChangeZoom rebuilds the pixel box from the result before the document gets the same
        // zoom.
        ChangeZoom(DocRectOfDragBox());
        FArea->releaseMouse();
        FDragActive = false;
        SetActiveDocZoom();
        FArea->update();
    }
    FLButtonDown = false;
    // Any button released here gives the keyboard focus back to the document.
    if (TDocWindow* Doc = ActiveDoc())
        Doc->setFocus();
}

void TViewWindow::AreaWheel(QWheelEvent* AEvent)
{
    TDocWindow* Doc = ActiveDoc();
    if (!Doc)
        return;
    // The local position is converted to the document window's coordinates, while the global one
    // stays. sendEvent delivers at once and does not take ownership, so the copy can live on the
    // stack.
    QWheelEvent Copy(Doc->mapFromGlobal(AEvent->globalPosition()), AEvent->globalPosition(),
                     AEvent->pixelDelta(), AEvent->angleDelta(), AEvent->buttons(),
                     AEvent->modifiers(), AEvent->phase(), AEvent->inverted());
    QCoreApplication::sendEvent(Doc, &Copy);
}

void TViewWindow::closeEvent(QCloseEvent* AEvent)
{
    // Only a floating window can be closed; when docked, the request is refused and the setting
    // stays as it is.
    if (!isFloating()) {
        AEvent->ignore();
        return;
    }
    AEvent->accept();
    if (TDefsObject* Settings = Defs())
        Settings->SetViewWindowOn(false);
    // Removed once the close has returned: the main window frees the window.
    if (FOwner)
        QMetaObject::invokeMethod(FOwner.data(), &TMainForm::RemoveViewWindow,
                                  Qt::QueuedConnection);
}

void RegisterViewWindowFactory()
{
    SetViewWindowFactory([](QMainWindow* AOwner) -> IViewWindow* {
        auto* Form = qobject_cast<TMainForm*>(AOwner);
        // An owner of another type gets no view window, so the caller must expect null.
        return Form ? new TViewWindow(Form) : nullptr;
    });
}
