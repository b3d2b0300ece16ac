// Mouse and keyboard input of the document window and its cursor layer: the cross-hair, the
// zoom or sweep box and the search highlight, drawn in exclusive or into the back buffer.

#include "commandcontrol/Cursors.h"
#include "document/DocPage.h"
#include "docwindow/ClickWatch.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "docwindow/InputTiming.h"
#include "docwindow/KeptPicture.h"
#include "docwindow/SelectionFacts.h"
#include "docwindow/XYico.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/LogMessages.h"
#include "foundation/ProgramState.h"
#include "foundation/gui/UiHelpers.h"
#include "libraries/commands/cmddecl/CmdDecl.h"
#include "model/CrossHair.h"
#include "model/DrawControl.h"
#include "model/Line.h"
#include "platform/graphics/Canvas.h"
#include "search/SearchGraphics.h"
#include "search/SearchThread.h"
#include "symbols/Symbol.h"
#include "uicore/Dialogs.h"

#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMimeData>
#include <QMouseEvent>

#include <cstdlib>

// Why a press or click did nothing: a journey that loses a click shows it in its log.
Q_LOGGING_CATEGORY(lcInput, "mrl.docwindow.input", QtWarningMsg)

namespace {

// Set while the middle button pans (the panning setting): its release restores the mode.
bool GMiddlePanning = false;
// A button is held in panning mode.
bool GPanningDrag = false;

// A button that is neither right nor middle, such as a side button, comes out as left. Code that
// must know the real left button asks the event for Qt::LeftButton itself.
TMouseButton ButtonOf(Qt::MouseButton AButton)
{
    switch (AButton) {
    case Qt::RightButton:
        return mbRight;
    case Qt::MiddleButton:
        return mbMiddle;
    default:
        return mbLeft;
    }
}

// Relies on the measuring modes standing together in TCommandMode, from M_MeasureStart to
// M_MeasureResize. A mode put between those two counts as measuring too.
bool Measuring(TCommandMode AMode)
{
    return AMode >= M_MeasureStart && AMode <= M_MeasureResize;
}

// The box of the one-pixel line from A to B, a pixel wider on every side.
QRect LineBox(const TPoint& A, const TPoint& B)
{
    // The ends may come in either order. From (30,20) to (10,20) the corners are (9,19) and
    // (31,21), and as QRect includes both corners the box is 23 by 3 pixels.
    return QRect(QPoint(std::min(A.X, B.X) - 1, std::min(A.Y, B.Y) - 1),
                 QPoint(std::max(A.X, B.X) + 1, std::max(A.Y, B.Y) + 1));
}

// The pixels the cross-hair at APoint may set: each line's box, and the arrowheads' square.
QRegion CrossHairPixels(const TCrossHair& ACross, const TPoint& APoint)
{
    // The cross-hair's end points are offsets from its centre, so they are moved to APoint before
    // a box is made of them.
    const auto Rel = [&](const TPoint& D) { return TPoint{APoint.X + D.X, APoint.Y + D.Y}; };
    // Two thin boxes are joined as a region instead of one rectangle round both lines. For lines
    // across the whole window that rectangle would be the whole window at every move.
    QRegion R = QRegion(LineBox(Rel(ACross.P1X), Rel(ACross.P2X))) +
                LineBox(Rel(ACross.P1Y), Rel(ACross.P2Y));
    // One arrow is enough to take in the full square about the centre. A few pixels too many cost
    // little, while one too few would leave a stale arrow on the screen.
    if (ACross.UpArrow() || ACross.RightArrow() || ACross.DownArrow() || ACross.LeftArrow())
        R += LineBox(Rel({-TCrossHair::ArrowTip, -TCrossHair::ArrowTip}),
                     Rel({TCrossHair::ArrowTip, TCrossHair::ArrowTip}));
    return R;
}

// The cursor layer's pen (one pixel in the cross-hair colour, exclusive or) while the layer
// draws, the canvas's pen put back afterwards. What the layer draws does not count against the
// window's kept picture, which the layer leaves as it was.
class TCursorLayerPen {
public:
    // The pen is copied in the initializer list, before the body changes it. The watch is lifted
    // only when the canvas is watching for the kept picture. Another watcher, such as that of a
    // click, stays in place and records what the layer draws.
    TCursorLayerPen(TCanvas& ACanvas, const std::unique_ptr<TDocWindow::TKeptPicture>& AKept)
        : Old(ACanvas.Pen()), FCanvas(ACanvas), FKept(AKept),
          FUnwatched(AKept && ACanvas.Touched() == &AKept->Touched)
    {
        if (FUnwatched)
            FCanvas.WatchTouched(nullptr);
        TDefsObject* D = Defs();
        FCanvas.Pen().SetWidth(1);
        FCanvas.Pen().SetColor(D ? D->CrossColor() : clWhite);
        FCanvas.Pen().SetStyle(psSolid);
        // With exclusive or, drawing the same shape again at the same place in the same colour
        // puts the pixels back. The layer is taken off by this second drawing, so no copy of what
        // lies under it is needed.
        FCanvas.Pen().SetMode(pmXor);
    }
    // Runs at whichever return ends the drawing, so the canvas does not keep the exclusive-or pen
    // for the page's own drawing.
    ~TCursorLayerPen()
    {
        FCanvas.Pen() = Old;
        // A paint meanwhile keeps a picture of its own and watches for it.
        if (FUnwatched && FKept && !FCanvas.Touched())
            FCanvas.WatchTouched(&FKept->Touched);
    }
    // A copy would put the pen and the watch back a second time, perhaps in the middle of other
    // drawing.
    TCursorLayerPen(const TCursorLayerPen&) = delete;
    TCursorLayerPen& operator=(const TCursorLayerPen&) = delete;

    // Open to the drawing code, because a figure that sets its own pen has to start from the
    // canvas's own one and not from the layer's.
    const TPen Old;

private:
    TCanvas& FCanvas;
    // Refers to the window's pointer and not to the picture behind it, so the destructor sees
    // whether the picture has gone or been replaced while the layer was drawing.
    const std::unique_ptr<TDocWindow::TKeptPicture>& FKept;
    const bool FUnwatched;
};

// The status line and the window tell of a symbol being placed.
String PlacementHint()
{
    // EndPlacementHint compares the shown hints with this text to know whether they are its own to
    // clear, so a placement hint worded elsewhere would not be recognised there.
    return Format(GetLanguageText(1652), {GetLanguageTextNoHotkey(137)});
}

} // namespace

// ---------------------------------------------------------------- the cursor layer

bool TDocWindow::CrossHairDrawn() const
{
    return FCrossHair && FCrossHair->CrossHairON();
}

// The same call draws the box and removes it, given the same AEnd and an unchanged view. The fixed
// corner is kept in drawing coordinates and turned into pixels here, while AEnd is in window
// pixels already.
void TDocWindow::DrawAreaBox(const TPoint& AEnd)
{
    TCanvas* C = FDrawControl->Canvas();
    const TPoint LL = FDrawControl->ScrXY(FAreaBoxLL.X, FAreaBoxLL.Y, 0);
    // The first corner comes again as the fifth point to close the outline.
    const TPoint Pts[5] = {LL, {AEnd.X, LL.Y}, AEnd, {LL.X, AEnd.Y}, LL};
    C->Polyline(Pts, 5);
}

// Has to follow the same four sides as DrawAreaBox. With LL at (100,200) and AEnd at (300,50) they
// run by (300,200), (300,50) and (100,50) back to LL. The inside stays out of the region, so a
// large box is still cheap to show.
QRegion TDocWindow::AreaBoxPixels(const TPoint& AEnd) const
{
    const TPoint LL = FDrawControl->ScrXY(FAreaBoxLL.X, FAreaBoxLL.Y, 0);
    return QRegion(LineBox(LL, {AEnd.X, LL.Y})) + LineBox({AEnd.X, LL.Y}, AEnd) +
           LineBox(AEnd, {LL.X, AEnd.Y}) + LineBox({LL.X, AEnd.Y}, LL);
}

// Acts at the last known mouse position and drops the corrected point. It suits switching the
// layer on or off, where the position does not change.
void TDocWindow::HandleCrossHair(TCrshrFunction CHFunc)
{
    T3DLongPoint Ignored;
    HandleCrossHair(FLastMousePos, FLast3DMousePos, Ignored, CHFunc);
}

// Takes the layer off, puts it on, or does both for a move. The old lines are removed at
// FLastMousePos and the new ones drawn at APoint, so a caller must store the new position after
// this call. Stored before, the removal would draw a second cross-hair and leave the first one
// standing.
void TDocWindow::HandleCrossHair(const TPoint& APoint, const T3DLongPoint& A3DPoint,
                                 T3DLongPoint& AResult, TCrshrFunction CHFunc)
{
    // Set ahead of the early returns, so the caller gets a usable point even when nothing is
    // drawn.
    AResult = A3DPoint;
    if (!FDrawControl || FDestroying)
        return;
    // Asking for the state that already holds does nothing. A second ch_On would otherwise draw
    // over the lines that are there and so wipe them out.
    if (CHFunc == ch_Off || CHFunc == ch_On) {
        if (CHFunc == CrossHairSt)
            return;
        // Remembers that the layer was switched off on purpose. Mouse moves, which come with
        // ch_Normal, then do not bring it back until a ch_On, except while an area box is valid.
        FCHOff = CHFunc == ch_Off;
    } else if (FCHOff && !FAreaBoxValid) {
        return;
    }
    TCanvas* C = FDrawControl->Canvas();
    if (!C || !FCrossHair)
        return;
    const TCursorLayerPen LayerPen(*C, FKept);
    TDefsObject* D = Defs();
    const TPen& Old = LayerPen.Old;
    const TPoint Max{FWindowRect.Right, FWindowRect.Bottom};
    // Only what the layer changed is copied to the window: a move of the cross-hair is two of
    // its lines, not the whole buffer. Parts drawn by other libraries count as the whole window.
    QRegion Changed;
    bool Whole = false;
    // Removal comes first and goes by the flags that say what is in the buffer, not by the present
    // settings. A setting changed since the drawing therefore cannot leave a part behind.
    if (CHFunc != ch_On) {
        // For a move this holds only until the drawing half below sets ch_On again.
        CrossHairSt = ch_Off;
        if (FSearchShown && FSearchData) {
            // The highlight is removed by the same call that draws it, so FSearchShown has to
            // match the buffer: one call too many would bring it back.
            FSearchData->DrawItems(FDrawControl.get());
            FSearchShown = false;
            Whole = true;
        }
        if (CHFunc == ch_Off && FSearchThread)
            FSearchThread->SetClearResults(true);
        if (FCrossHair->CrossHairON()) {
            FCrossHair->Draw(*C, FLastMousePos, Max);
            FCrossHair->SetCrossHairON(false);
            Changed += CrossHairPixels(*FCrossHair, FLastMousePos);
        }
        if (FAreaBoxOn) {
            DrawAreaBox(FLastMousePos);
            FAreaBoxOn = false;
            Changed += AreaBoxPixels(FLastMousePos);
        }
        // Asked before the layer is hidden, since hiding takes away the very things this looks at.
        Whole |= FRubbFigurShown || (FRouter && HasPreviewServices());
        HideRubberBandLayer();
    }
    if (CHFunc != ch_Off) {
        CrossHairSt = ch_On;
        // The cross-hair gives way to an area box, to a search that shows its own cursor and to a
        // pointer outside the window. Without settings it counts as switched on.
        if ((!D || D->CrossHair()) && !FAreaBoxValid && !FPointerOutside &&
            !(FSearchData && FSearchData->CursorIsOn())) {
            // The arrows may change only here, between removal and drawing. Changed earlier, the
            // old cross-hair would be removed with arrows it was not drawn with, leaving marks in
            // the buffer.
            SetCrossHairArrows();
            FCrossHair->Draw(*C, APoint, Max);
            FCrossHair->SetCrossHairON(true);
            Changed += CrossHairPixels(*FCrossHair, APoint);
        }
        if (FAreaBoxWanted && FAreaBoxValid) {
            DrawAreaBox(APoint);
            FAreaBoxOn = true;
            Changed += AreaBoxPixels(APoint);
        }
        // The rubber band can correct the point, and the caller receives the corrected one in
        // AResult. The router is led from the uncorrected A3DPoint and drawn only when it finds a
        // route.
        if (FRubberBand && FRubbFigur && !FAreaBoxWanted && HasPreviewServices()) {
            C->Pen() = Old; // the figure sets its own pen
            AResult = MoveRubbFigur(A3DPoint, FUseSymbolObjectSnap);
            FRubberBandOn = true;
            if (FRouter && PreviewServices().Route(*FRouter, A3DPoint, FMouseSnap))
                PreviewServices().DrawRouter(*FRouter);
            Whole = true;
        }
        if (FSearchData && FSearchData->CurGraphics().FValid) {
            FSearchData->DrawItems(FDrawControl.get());
            FSearchShown = true;
            Whole = true;
        }
    }
    // With nothing removed and nothing drawn no paint is asked for, as when ch_On finds the
    // cross-hair disabled by the settings and no other part to show.
    if (Whole)
        update();
    else if (!Changed.isEmpty())
        update(Changed);
}

// Takes the layer's pixels out of the buffer without asking for a paint. On false nothing has been
// drawn, so the buffer still holds what it held. On true the flags still call the lines drawn, so
// the caller has to draw them again or call ForgetCursorLayer before the next removal.
bool TDocWindow::EraseCursorLayerExactly()
{
    // What other libraries drew into the layer is not known to come off exactly.
    if (FSearchShown || FRubbFigur || FRubberBandOn || FRouter)
        return false;
    TCanvas* C = FDrawControl->Canvas();
    // Without a canvas or cross-hair nothing can be drawn here. The layer then counts as gone
    // unless an area box is marked as shown.
    if (!C || !FCrossHair)
        return !FAreaBoxOn;
    const TCursorLayerPen LayerPen(*C, FKept);
    if (FCrossHair->CrossHairON())
        FCrossHair->Draw(*C, FLastMousePos, TPoint{FWindowRect.Right, FWindowRect.Bottom});
    if (FAreaBoxOn)
        DrawAreaBox(FLastMousePos);
    return true;
}

void TDocWindow::HideRubberBandLayer()
{
    // The figure is hidden while it still exists. Were it reset first, nothing could take its
    // pixels out of the buffer any more.
    if (FRubbFigurShown)
        HideRubbFigur();
    FRubberBandOn = false;
    if (FRouter && HasPreviewServices())
        PreviewServices().UnDrawRouter(*FRouter);
    // A figure left over from a rubber band switched off goes.
    if (!FRubberBand && FRubbFigur)
        FRubbFigur.reset();
}

// Without a router, or when the service offers no arrows, the value is 0 and the four arrows go
// off.
void TDocWindow::SetCrossHairArrows()
{
    // The router shows which ways its lines can leave.
    const Byte Arrows = FRouter && HasPreviewServices() && PreviewServices().RouterArrows
                            ? PreviewServices().RouterArrows(*FRouter)
                            : Byte(0);
    // One bit for each direction: 1 up, 2 down, 4 left, 8 right. A value of 9 shows the up and
    // right arrows.
    FCrossHair->SetUpArrow(Arrows & 1);
    FCrossHair->SetDownArrow(Arrows & 2);
    FCrossHair->SetLeftArrow(Arrows & 4);
    FCrossHair->SetRightArrow(Arrows & 8);
}

// Clears the flags and draws nothing. Removing lines from a fresh buffer by exclusive or would put
// them in instead.
void TDocWindow::ForgetCursorLayer()
{
    // A fresh paint of the buffer took everything of the layer with it.
    if (FCrossHair)
        FCrossHair->SetCrossHairON(false);
    FAreaBoxOn = false;
    FRubberBandOn = false;
    FRubbFigurShown = false;
    if (FRouter && HasPreviewServices() && PreviewServices().SetRouterVisible)
        PreviewServices().SetRouterVisible(*FRouter, false);
    FSearchShown = false;
    // Lets the next ch_On through, which would return at once if the state still said on.
    CrossHairSt = ch_Off;
}

void TDocWindow::SetCrossHair(bool LeaveOff)
{
    // The lines have to go while the cross-hair still has its old end points. After SetPoints the
    // removal would draw different lines and leave the old ones behind.
    HandleCrossHair(ch_Off);
    TDefsObject* D = Defs();
    // While the first corner of a zoom box is awaited the cross-hair stands upright, with angle
    // and quadrant 0 in place of the drawing's isometric ones.
    const bool ZoomBox = FCommandMode == M_ZoomLL;
    TRect Area;
    GetWindowRect(Area);
    FCrossHair->SetPoints(FCurPage ? FCurPage->PageType() : pt_Schematic, Area.Right, Area.Bottom,
                          D && D->SmallCrossHairs(), ZoomBox ? 0.0 : FDrawControl->ISOangle(),
                          ZoomBox ? 0 : FDrawControl->ISOQuadrant(),
                          FXYico ? FXYico->Direction() : d_XY);
    if (!LeaveOff && !DocPanningMode())
        HandleCrossHair(ch_On);
}

void TDocWindow::SetCrossColor()
{
    // The pen is taken from the setting each time the layer is drawn.
    HandleCrossHair(ch_Off);
    HandleCrossHair(ch_On);
}

void TDocWindow::MoveCrossHair(const T3DLongPoint& APos)
{
    // A position outside the drawing area is dropped entirely: the stored positions, the
    // cross-hair and the focus stay as they are.
    const TPoint P = FDrawControl->ScrXY(APos);
    if (!InDrawingArea(P))
        return;
    // Removal uses FLastMousePos, so it comes before the new position is stored, and drawing comes
    // after.
    HandleCrossHair(ch_Off);
    FLastMousePos = P;
    FLast3DMousePos = APos;
    if (!DocPanningMode())
        HandleCrossHair(ch_On);
    FocusWindow();
}

void TDocWindow::SetNormalCursor()
{
    TDefsObject* D = Defs();
    IDocWindowHost* Host = DocWindowHost();
    // The zoom modes go first, then the setting or a busy host, then panning. The index -6 is also
    // what the mouse handlers look at: while it shows, panning leaves moves and presses to the
    // zoom.
    int Cursor = 99;
    if (FCommandMode == M_ZoomLL || FCommandMode == M_ZoomRH)
        Cursor = -6;
    else if ((D && D->MouseCursor()) || (Host && Host->InIdleHandler()))
        Cursor = 0;
    else if (DocPanningMode())
        Cursor = FDragginCursorOff;
    SetCursorIndex(Cursor);
}

void TDocWindow::SetPanningCursor(bool AOn)
{
    if (AOn) {
        // The cross-hair goes before the panning cursor appears. On the way back the normal cursor
        // is chosen first, then the layer returns.
        HandleCrossHair(ch_Off);
        SetCursorIndex(FDragginCursorOff);
        return;
    }
    SetNormalCursor();
    HandleCrossHair(ch_On);
}

TSearchHintControl TDocWindow::SearchHintControl()
{
    TSearchHintControl H;
    // The functions hold a bare pointer to this window, so whoever keeps the returned control must
    // not call them once the window is gone.
    H.SetHint = [this](const String& AHint) {
        FHint = AHint;
        setToolTip(FHint);
    };
    H.Cursor = [this] { return FCursorIndex; };
    H.SetCursor = [this](int ACursor) { SetCursorIndex(ACursor); };
    return H;
}

// ---------------------------------------------------------------- mouse

void TDocWindow::TakeObjectSnap()
{
    // The snap counts only while the last search result is being drawn. Otherwise ObjectPos keeps
    // its earlier value, so it is to be read only when OSnapSearch is set.
    FMouseSnap.OSnapSearch = FOSnapSearch && FLastSearchResult.DrawState == ds_Draw;
    if (FMouseSnap.OSnapSearch)
        FMouseSnap.ObjectPos = FLastSearchResult.ObjectPos;
}

// Hands the present mouse position to the search, so FLast3DMousePos must be up to date before the
// call.
void TDocWindow::FeedSearch(Qt::KeyboardModifiers AShift)
{
    IDocWindowHost* Host = DocWindowHost();
    if (Host && Host->InErrorState())
        return;
    const bool Measure = Measuring(FCommandMode);
    // Measuring looks for symbols, lines and arcs whatever the current command is. Otherwise the
    // window's own set decides.
    const TSearchSet Kinds = Measure ? TSearchSet{c_Symbol, c_Line, c_Arc} : WindowSearchSet();
    const bool Alt = Measure && AShift.testFlag(Qt::AltModifier);
    const Byte Lay = FDrawControl->LayControl.ActiveLay;
    if (!FSearchThread) {
        // Only measuring starts a thread from here. Other commands feed one that exists already
        // and do without a search when there is none.
        if (!Measure)
            return;
        FSearchThread = ::StartSearchThread(
            FCurCommand, FSymbolMode, tt_None, [this] { SearchThreadHighLight(); }, Kinds, true,
            true, Alt, FInDesignSymbol, FCurPage, FLast3DMousePos, Lay, FMouseSnap.Snap,
            FDrawControl.get(), false);
        FSearchThread->SetMeasureOn(true);
        return;
    }
    SetSearchThreadParams(FSearchThread.get(), FCurCommand, FSymbolMode, tt_None, Kinds,
                          FOSnapSearch || Measure, Alt, FInDesignSymbol, FCurPage, FLast3DMousePos,
                          Lay, FMouseSnap.Snap);
    FSearchThread->SetMeasureOn(Measure);
    FSearchThread->SetOSnapOn(FOSnapSearch || Measure);
    TDefsObject* D = Defs();
    // Switches the search on when a setting or mode wants it. A search that is not wanted is left
    // in the state it is in, not switched off here.
    if ((D && D->ShowObjects()) || Measure || FOSnapSearch)
        FSearchThread->SetIsOn(true);
}

// A move goes one of two ways: in panning mode it shifts the view, otherwise it may start a drag,
// corrects the point, moves the cursor layer and feeds the search. A repaint that is still owed
// comes first, so the new layer is drawn onto a fresh buffer.
void TDocWindow::FormMouseMove(Qt::KeyboardModifiers AShift, Qt::MouseButtons AButtons, int X,
                               int Y)
{
    IDocWindowHost* Host = DocWindowHost();
    if (!FDrawingLoaded || ProcessMessagesBusy() || (Host && Host->InIdleHandler()))
        return;
    // A drag keeps the pointer's points inside the drawing area (X11 cannot clip the pointer).
    if (FDragActive) {
        X = std::clamp(X, FWindowRect.Left, FWindowRect.Right);
        Y = std::clamp(Y, FWindowRect.Top, FWindowRect.Bottom);
    }
    bool Repaint = FDrawingNeedToBeRePainted;
    if (FDrawingNeedToBeRePainted) {
        RepaintFormAndCursor();
        FDrawingNeedToBeRePainted = false;
        Repaint = false;
    }
    Repaint |= FollowAutoHiddenScrollBars(QPoint(X, Y));
    const TPoint P{X, Y};
    if (DocPanningMode() && FCursorIndex != -6) {
        if (Repaint)
            RepaintFormAndCursor();
        Repaint = false;
        SetHint(String());
        HandleCrossHair(ch_Off);
        if (GPanningDrag && P != FLastMousePos) {
            // The first position is widened to 64 bits before the subtraction, so a large drawing
            // cannot overflow it. Both are measured in the zoom as it was before this move.
            const Int64 DX = Int64(FDrawControl->PosX(X)) - FDrawControl->PosX(FLastMousePos.X);
            const Int64 DY = Int64(FDrawControl->PosY(Y)) - FDrawControl->PosY(FLastMousePos.Y);
            const TLongRect& Z = FDrawControl->CurZoom;
            // The view moves against the pointer, so the drawing follows it. At 10 units a pixel,
            // 5 pixels to the right give DX = 50, and Left and Right both drop by 50. The size of
            // the view stays the same.
            SetCurZoomChecked(Z.Top - DY, Z.Left - DX, Z.Bottom - DY, Z.Right - DX);
        }
        // Worked out after the view has moved, so the point belongs to the new zoom. A position
        // reached with the arrow keys takes precedence over the pointer's.
        const T3DLongPoint Pt =
            FArrowKeys ? FLastArrowPos : FDrawControl->Get3DPoint(X, Y, T3DLongPoint{}, false);
        if (Host)
            Host->ShowMousePosition(*this, Pt, FDrawControl->ISOmetric());
        FLastMousePos = P;
        FLast3DMousePos = Pt;
        if (!FArrowKeys)
            FLastArrowPos = Pt;
        FFullScreen = false;
        FLastRedrawFullScreen = false;
        if (GPanningDrag) {
            RepaintNow();
            if (FCursorIndex != FDragginCursorOn)
                SetCursorIndex(FDragginCursorOn);
        } else {
            SetCursorIndex(FDragginCursorOff);
        }
        return;
    }
    // A move event at the same pixel changes nothing here. In particular it does not start a drag
    // or end a position set with the arrow keys.
    if (P != FLastMousePos) {
        const T3DLongPoint Pt0 =
            FArrowKeys ? FLastArrowPos : FDrawControl->Get3DPoint(X, Y, T3DLongPoint{}, false);
        T3DLongPoint Pt = Pt0;
        const TSelectionFacts Facts = SelectionFactsOf(*this);
        // The first move after a query decides the way a line sets out. From (100,100) to
        // (108,103) it is 8 across against 3 down, so the handler is called to invert the angle.
        // The flag is then cleared whatever the outcome, so later moves do not ask again.
        if (FQueryDirection && Facts.ObjectCmd == c_None && FCurCommand == c_Line &&
            std::abs(X - FLastMousePos.X) >= std::abs(Y - FLastMousePos.Y))
            CallCommandHandler(hk_Line, *this, Pt, cf_InvLineAngle, mbLeft);
        FQueryDirection = false;
        // A drag starts with the first move under a held button and not with the press, so a plain
        // click does not become one. The middle button is included because a press of it can count
        // as left while zooming.
        if (AButtons.testAnyFlags(Qt::LeftButton | Qt::MiddleButton) && FLButtonDown &&
            !FDragActive && !FSweepActive)
            HandleDragAndSweep(true, Pt, P);
        // -1 in both X and Y means that no point is remembered. FormMouseUp ends a drag at the
        // remembered point if there is one, and else under the pointer.
        FRemPoint = T3DLongPoint{-1, -1, 0};
        if (!Facts.MultiSelect && DoMagneticSnap()) {
            SetSnap(true);
            // Asks for the keys as they are now and not as the event recorded them.
            const bool Shift =
                QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
            String Name;
            bool Found = false;
            ReturnXYCordinatesToMagneticPlacement(Pt, Shift, Name, Found);
            if (Host) {
                String Text = PlacementHint() + GetLanguageText(Shift ? 2774 : 2775);
                if (Found)
                    Text += u' ' + GetLanguageText(137) + u'=' +
                            (Name.trimmed().isEmpty() ? QStringLiteral("''") : Name);
                Host->SetStatusPanel(3, Text);
                FPlacementHintShown = true;
            }
        } else {
            if (FCurrentSnap == 1)
                SetSnap(false);
            // Outside the magnetic area a press goes by its own pixel again. While the flag is
            // set, FormMouseDown takes FCorrectingPosition instead.
            FInMagneticArea = false;
            FUseSymbolObjectSnap = false;
            if (Host && FCurCommand == c_Symbol && PlacingSymbol()) {
                Host->SetStatusPanel(3, PlacementHint());
                FPlacementHintShown = true;
            }
            EndPlacementHint();
        }
        FSymbolSnapOveridePoint = Pt;
        // FCorrectingPosition receives the point after rubber-band snapping. The status display
        // below and a press in the magnetic area both use it.
        HandleCrossHair(P, Pt, FCorrectingPosition, ch_Normal);
        if (Host)
            Host->ShowMousePosition(*this, FCorrectingPosition, FDrawControl->ISOmetric());
        // Stored after the layer has moved, because its removal still needed the old position, and
        // before FeedSearch, which reads the new one.
        FLastMousePos = P;
        FLast3DMousePos = Pt;
        FLastArrowPos = Pt;
        FArrowKeys = false;
        FeedSearch(AShift);
    }
    if (Repaint)
        RepaintFormAndCursor();
    FDrawingNeedToBeRePainted = false;
}

// Settles which button the press counts as, then gives it to panning, to the left-button path or
// to the right-button menu. The order matters: the modifier flags are set before the sweep test
// reads them, and a middle press may turn into a left one before FLastButton is stored.
void TDocWindow::FormMouseDown(TMouseButton AButton, Qt::KeyboardModifiers AShift, int X, int Y)
{
    if (FDblClkActive || InputHeld() || FCurCommand == c_ApplIdle) {
        qCDebug(lcInput, "press at %d,%d dropped: double click %d, input held %d, idle %d", X, Y,
                FDblClkActive, InputHeld(), FCurCommand == c_ApplIdle);
        return;
    }
    qCDebug(lcInput, "press at %d,%d, button %d, command %d, mode %d", X, Y, int(AButton),
            int(FCurCommand), int(FCommandMode));
    // Starts before the handlers run, so what they draw into the buffer is recorded from the first
    // mark on.
    if (AButton == mbLeft)
        StartClickWatch();
    IDocWindowHost* Host = DocWindowHost();
    if (Host)
        Host->ReleaseHintWindow();
    FocusWindow();
    TDefsObject* D = Defs();
    TMouseButton Button = AButton;
    // Depending on the setting the middle button pans while held or draws a zoom box.
    if (AButton == mbMiddle) {
        if (D && D->MouseMiddleButtonFunction() == 1) {
            GMiddlePanning = true;
            SetDocPanningMode(true);
        } else {
            if (FCommandMode == M_Normal)
                ViewDoZoom();
            // Tested after ViewDoZoom, which may just have entered the zoom mode. The press then
            // serves as the left press of the box. In other modes it stays a middle press and
            // takes neither the left nor the right path.
            if (FCommandMode == M_ZoomLL || FCommandMode == M_ZoomRH)
                Button = mbLeft;
        }
    }
    FLastButton = Button;
    SetMouseKeys(Button, AShift);
    FmbMiddleMouseButton = AButton == mbMiddle;
    GPanningDrag = false;
    if (DocPanningMode() && FCursorIndex != -6) {
        GPanningDrag = true;
        // A right press while panning ends here, so no menu opens.
        if (Button == mbRight)
            return;
        if (Button == mbLeft)
            FLButtonDown = true;
        if (AButton == mbMiddle)
            HandleCrossHair(ch_Off);
        SetCursorIndex(FDragginCursorOn);
        return;
    }
    if (Button == mbLeft) {
        FLButtonDown = true;
        // A click takes the search result of its own position: a search still waiting runs now.
        if (FSearchThread && FSearchThread->Pending())
            FSearchThread->RunScheduled();
        // Follows the search just run, so the snap belongs to this click and not to an earlier
        // position.
        TakeObjectSnap();
        FFirstDragMove = true;
        // Neither a drag nor a sweep may start while something is being drawn. A sweep also needs
        // a press without Alt, Ctrl or Shift.
        FDragEnabled = !FDrawActive;
        FSweepEnabled = !FDrawActive && !(FmbLAltPressed || FmbLCtrlPressed || FmbLShiftPressed ||
                                          FmbRAltPressed || FmbRCtrlPressed || FmbRShiftPressed);
        // In the magnetic area the corrected position from the last move is used instead of the
        // pixel pressed. A symbol whose last function was cf_Move goes on being moved, and other
        // cases are handled as a point.
        if (!FInMagneticArea)
            HandlePointInput(X, Y, mbLeft, false, false, 0);
        else if (!(FLastCommFunc == cf_Move && FCurCommand == c_Symbol))
            HandleCommand(FCorrectingPosition, cf_Point, mbLeft);
        else
            CallCommandHandler(hk_Symbol, *this, FCorrectingPosition, cf_Move, mbLeft);
        return;
    }
    if (Button == mbRight) {
        HandlePointInput(X, Y, mbRight, false, false, 0);
        // The click runs at the press and before the menu, so the menu meets the selection that
        // the click has made.
        FormClick();
        if (SelectionFactsOf(*this).HasPicture)
            return;
        FPopupMenuPos = mapToGlobal(QPoint(X, Y));
        // A host that shows a menu of its own returns true and the standard one stays away.
        if (Host && Host->ExtPopupHook(*this))
            return;
        StandardPopup(FPopupMenuPos, AShift);
    }
}

void TDocWindow::FormMouseUp(TMouseButton AButton, Qt::KeyboardModifiers, int X, int Y)
{
    // The click, when there was one, has shown what it drew.
    if (AButton == mbLeft)
        EndClickWatch();
    // Taken again, as the search may have found something else between press and release.
    if (AButton == mbLeft)
        TakeObjectSnap();
    if (AButton == mbMiddle && GMiddlePanning) {
        // The middle button panned while held: the mode returns to the action's state.
        GMiddlePanning = false;
        IDocWindowHost* Host = DocWindowHost();
        // The mode goes back to what the action says and not simply to off, so panning chosen by
        // the user survives a middle-button pan.
        SetDocPanningMode(Host && Host->ActionChecked(ci_ViewPanning));
        GPanningDrag = false;
        SetNormalCursor();
        HandleCrossHair(ch_On);
        RepaintFormAndCursor();
        return;
    }
    if (DocPanningMode() && GPanningDrag && FCursorIndex != -6) {
        GPanningDrag = false;
        SetCursorIndex(0);
        RepaintFormAndCursor();
        return;
    }
    GPanningDrag = false;
    // The second release of a double click opens the object. A selected object decides the
    // handler, and without one the current command does. Symbols also need the permission to edit
    // data.
    if (FDblClkActive) {
        FDblClkActive = false;
        TKvnCommand Kind = FCurCommand;
        const TSelectionFacts Facts = SelectionFactsOf(*this);
        if (Facts.ObjectCmd != c_None)
            Kind = Facts.ObjectCmd;
        TDocHandlerKind Handler = hk_Symbol;
        bool Call = true;
        switch (Kind) {
        case c_Symbol:
            Call = Allowed(ci_EditData, this);
            break;
        case c_Line:
            Handler = hk_Line;
            break;
        case c_Text:
            Handler = hk_Text;
            break;
        case c_Arc:
            Handler = hk_Arc;
            break;
        case c_Area:
            Handler = hk_Area;
            break;
        default:
            Call = false;
            break;
        }
        if (Call)
            CallCommandHandler(Handler, *this, std::nullopt, cf_DblClk, mbLeft);
        FLButtonDown = false;
        return;
    }
    // Clears the held state even though the release is dropped, or a later move could start a drag
    // with it.
    if (InputHeld()) {
        FLButtonDown = false;
        return;
    }
    if (FLButtonDown && (FDragActive || FSweepActive)) {
        T3DLongPoint P = FDrawControl->Get3DPoint(X, Y, T3DLongPoint{}, false);
        // The remembered point replaces X and Y only; the rest of the point still comes from the
        // pointer's place.
        if (FRemPoint.X != -1 || FRemPoint.Y != -1) {
            P.X = FRemPoint.X;
            P.Y = FRemPoint.Y;
        }
        HandleDragAndSweep(false, P, TPoint{X, Y});
        RepaintFormAndCursor();
    }
    FLButtonDown = false;
    FmbLAltPressed = FmbLCtrlPressed = FmbLShiftPressed = false;
    FmbRAltPressed = FmbRCtrlPressed = FmbRShiftPressed = false;
}

// Assigns the six flags anew at each press, so nothing of the last one is left. Ctrl with the left
// button sets FmbLCtrlPressed and clears the other five; a middle press clears them all.
void TDocWindow::SetMouseKeys(TMouseButton AButton, Qt::KeyboardModifiers AShift)
{
    const bool Alt = AShift.testFlag(Qt::AltModifier), Ctrl = AShift.testFlag(Qt::ControlModifier),
               Shift = AShift.testFlag(Qt::ShiftModifier);
    FmbLAltPressed = AButton == mbLeft && Alt;
    FmbLCtrlPressed = AButton == mbLeft && Ctrl;
    FmbLShiftPressed = AButton == mbLeft && Shift;
    FmbRAltPressed = AButton == mbRight && Alt;
    FmbRCtrlPressed = AButton == mbRight && Ctrl;
    FmbRShiftPressed = AButton == mbRight && Shift;
}

void TDocWindow::FormClick()
{
    if (InputHeld()) {
        qCDebug(lcInput, "click dropped: input held");
        return;
    }
    CheckPicturePanel();
    qCDebug(lcInput, "click, mode %d, panning %d", int(FCommandMode), DocPanningMode());
    // Other modes get no cf_Click. The button is the one stored by the last press, after a middle
    // press has possibly been turned into left.
    if (FCommandMode == M_Normal && !DocPanningMode())
        HandleCommand(cf_Click, FLastButton);
    // Called in the other modes too, as the press itself may have drawn something.
    ShowClick();
}

void TDocWindow::StartClickWatch()
{
    // Ends a watch still open first. Replacing it would free the record while the canvas still
    // points to it.
    EndClickWatch();
    FClickWatch = std::make_unique<TClickWatch>();
    FClickWatch->Page = FCurPage;
    FClickWatch->Zoom = FDrawControl->CurZoom;
    FClickWatch->Draws = FPaintCount;
    // The canvas holds a bare pointer into FClickWatch from here on, so EndClickWatch must detach
    // it before the object goes. This also takes the place of any other watcher on the canvas.
    FBackBuffer->Canvas().WatchTouched(&FClickWatch->Touched);
}

void TDocWindow::EndClickWatch()
{
    // Moved out first, so FClickWatch is empty at once and a second call does nothing. The record
    // lives until the end of this method, past the detaching.
    const std::unique_ptr<TClickWatch> Watch = std::move(FClickWatch);
    // A canvas made anew meanwhile (a resize) was never watched. What was drawn shows.
    if (Watch && FBackBuffer->Canvas().Touched() == &Watch->Touched) {
        FBackBuffer->Canvas().WatchTouched(nullptr);
        if (!Watch->Touched.Empty())
            update(Watch->Touched.Region(rect()));
    }
}

void TDocWindow::ShowClick()
{
    // A click that changed the drawing, the page or the view has the page drawn again, as do a
    // click without its press and one whose press's drawing could not be watched.
    const bool Watched = FClickWatch && FBackBuffer->Canvas().Touched() == &FClickWatch->Touched;
    if (!Watched || FClickWatch->Revisions != TClickWatch::DrawingRevisions() ||
        FClickWatch->Page != FCurPage || !(FClickWatch->Zoom == FDrawControl->CurZoom) ||
        FBufferStale) {
        // The watch ends before the repaint, so the redrawn page is not counted among the click's
        // marks.
        EndClickWatch();
        RepaintFormAndCursor();
        return;
    }
    // Drawn again already by the handlers (the whole buffer shows), or only marked: the marks are
    // in the buffer and show where they were drawn.
    if (FPaintCount != FClickWatch->Draws)
        update();
    EndClickWatch();
}

// Qt sends this event in place of the second press, so the second click is run from here. The flag
// makes the release that follows open the object and has presses dropped until then.
void TDocWindow::FormDblClick(Qt::KeyboardModifiers AShift)
{
    if (InputHeld() || AShift.testFlag(Qt::ControlModifier))
        return;
    FormClick();
    FDblClkActive = true;
}

void TDocWindow::FormMouseEnter()
{
    FPointerOutside = false;
    if (!FDrawControl || FDestroying)
        return;
    if (QGuiApplication::applicationState() != Qt::ApplicationActive &&
        !qEnvironmentVariableIsSet("MRL_ASSUME_ACTIVE")) {
        // While another program is active only the need to repaint is noted, and the next mouse
        // move carries it out.
        FDrawingNeedToBeRePainted = true;
        return;
    }
    if (DocPanningMode()) {
        HandleCrossHair(ch_Off);
        SetCursorIndex(FDragginCursorOff);
        return;
    }
    IDocWindowHost* Host = DocWindowHost();
    if (!(Host && Host->ActionChecked(ci_ViewZoom)))
        SetNormalCursor();
    // Off and then on draws the layer anew. A ch_On alone would return at once if the state were
    // on already.
    HandleCrossHair(ch_Off);
    HandleCrossHair(ch_On);
}

void TDocWindow::FormMouseLeave()
{
    if (!FDrawControl || FDestroying)
        return;
    if (QGuiApplication::applicationState() != Qt::ApplicationActive)
        FDrawingNeedToBeRePainted = true;
    // The cross-hair is not left behind where the pointer went out, nor drawn there again (an
    // undo by the keys or a menu) until the pointer is back.
    HandleCrossHair(ch_Off);
    // Undone straight after switching off, so moves draw again once the pointer is back. Until
    // then FPointerOutside keeps the cross-hair away.
    FCHOff = false;
    FPointerOutside = true;
}

void TDocWindow::mouseMoveEvent(QMouseEvent* AEvent)
{
    const QPoint P = AEvent->position().toPoint();
    // During a drag Qt goes on sending moves from outside the window, so a move alone does not
    // show that the pointer is back.
    if (rect().contains(P))
        FPointerOutside = false;
    FormMouseMove(AEvent->modifiers(), AEvent->buttons(), P.x(), P.y());
    QWidget::mouseMoveEvent(AEvent);
}

void TDocWindow::mousePressEvent(QMouseEvent* AEvent)
{
    const TInputTiming::TScope Timed(this, *AEvent);
    const QPoint P = AEvent->position().toPoint();
    // Remembered for the release, which turns it into one click and clears it. A double click
    // brings no press event, so its release finds the flag clear.
    FClickPending = AEvent->button() == Qt::LeftButton;
    FormMouseDown(ButtonOf(AEvent->button()), AEvent->modifiers(), P.x(), P.y());
    AEvent->accept();
}

void TDocWindow::mouseReleaseEvent(QMouseEvent* AEvent)
{
    const TInputTiming::TScope Timed(this, *AEvent);
    const QPoint P = AEvent->position().toPoint();
    // The click of a left press comes before its release, as the window's handlers expect.
    if (AEvent->button() == Qt::LeftButton && std::exchange(FClickPending, false) && !FDblClkActive)
        FormClick();
    else if (AEvent->button() == Qt::LeftButton)
        qCDebug(lcInput, "release without a click: double click %d", FDblClkActive);
    FormMouseUp(ButtonOf(AEvent->button()), AEvent->modifiers(), P.x(), P.y());
    AEvent->accept();
}

void TDocWindow::mouseDoubleClickEvent(QMouseEvent* AEvent)
{
    const TInputTiming::TScope Timed(this, *AEvent);
    if (AEvent->button() == Qt::LeftButton)
        FormDblClick(AEvent->modifiers());
    AEvent->accept();
}

void TDocWindow::enterEvent(QEnterEvent* AEvent)
{
    FormMouseEnter();
    QWidget::enterEvent(AEvent);
}

void TDocWindow::leaveEvent(QEvent* AEvent)
{
    FormMouseLeave();
    QWidget::leaveEvent(AEvent);
}

// ---------------------------------------------------------------- keys

void TDocWindow::FormKeyDown(int AKey, Qt::KeyboardModifiers)
{
    IDocWindowHost* Host = DocWindowHost();
    // Shift lifts the normal snap while something is being drawn. FTempSnapChange notes that the
    // key did it, so the release does not restore a snap the user had switched off.
    if (AKey == Qt::Key_Shift && FDrawActive && Host &&
        Host->ActionChecked(ci_FunctionsNormalSnap)) {
        Host->SetActionChecked(ci_FunctionsNormalSnap, false);
        SetSnap(false);
        FTempSnapChange = true;
    }
    // Pressing another key clears the flag as well, and FormKeyUp clears it on any release.
    FUseSymbolObjectSnap = AKey == Qt::Key_Control && FInMagneticArea;
}

void TDocWindow::FormKeyUp(int AKey, Qt::KeyboardModifiers)
{
    if (AKey == Qt::Key_Shift && FTempSnapChange)
        RestoreSnap();
    FUseSymbolObjectSnap = false;
}

void TDocWindow::FormKeyPress(int AChar, Qt::KeyboardModifiers AShift)
{
    // AChar is 13 for Enter and 10 for Ctrl+Enter, as keyPressEvent passes them.
    if ((AChar == 13 || AChar == 10) && FCommandMode == M_MultiPlacePoint) {
        // Enter ends a multi-place line where it is, as a double click does.
        FCommandMode = M_MultiplaceEnd;
        HandleCommand(FLast3DMousePos, cf_Point, mbLeft);
        return;
    }
    if (AChar == 13 || AChar == 10) {
        TPoint Cursor;
        if (!GetCursorInWindow(Cursor))
            return;
        // What is selected before the click; the same still selected afterwards opens its data.
        const TSelectionFacts Before = SelectionFactsOf(*this);
        // Reduces the selection to a number for the current command. With three symbols
        // highlighted it is 3 before and after the click, so the data opens. If the click changes
        // it to 1, or nothing was selected before, Enter remains a plain click.
        auto Noted = [this](const TSelectionFacts& F) {
            if (FCurCommand == c_Symbol && FSymbolMode == sm_Connection)
                return F.HasConnection ? 1 : 0;
            if (FCurCommand == c_Symbol)
                return F.AreaHighlighted ? F.SymbolCount : (F.HasSymbol ? 1 : 0);
            if (FCurCommand == c_Text)
                return F.HasText ? 1 : 0;
            return 0;
        };
        const int Count = Noted(Before);
        const Qt::KeyboardModifiers Mods = AChar == 10 ? Qt::ControlModifier : Qt::NoModifier;
        // Press, click and release in the order in which the mouse handlers produce them, so Enter
        // takes the same path as a real click.
        FormMouseDown(mbLeft, Mods, Cursor.X, Cursor.Y);
        FormClick();
        FormMouseUp(mbLeft, Mods, Cursor.X, Cursor.Y);
        const TSelectionFacts After = SelectionFactsOf(*this);
        if (Count == 0 || Noted(After) != Count)
            return;
        if (FCurCommand == c_Symbol) {
            HandleCommand(cf_Data, mbLeft);
        } else if (FCurCommand == c_Text && Allowed(ci_EditData, this)) {
            HandleCommand(After.TextType == 2 ? cf_Data : cf_KeyBoard, mbLeft);
        }
        return;
    }
    if (AChar != 32)
        return;
    if (Allowed(ci_EditRotate, this)) {
        const bool CtrlOrShift = AShift.testAnyFlags(Qt::ControlModifier | Qt::ShiftModifier);
        if (FCommandMode == M_MeasurePos) {
            HandleMeasureCommand(FLast3DMousePos, cf_Rotate, mbLeft);
        } else if (FCurCommand == c_Line) {
            const bool LineSelected = SelectionFactsOf(*this).HasLine;
            // The line style is turned only for a selected line with Ctrl or Shift held and no
            // points being drawn. Otherwise the space bar inverts the angle.
            HandleCommand(!LineSelected || LineWithPointsBeingDrawn() || !CtrlOrShift
                              ? cf_InvLineAngle
                              : cf_RotateLineStyle,
                          mbLeft);
        } else if (FCurCommand == c_Symbol && FCurrentSymbol &&
                   FCurrentSymbol->SymbolType1() == st_Branch) {
            HandleCommand(cf_InvLineAngle, mbLeft);
        } else {
            IDocWindowHost* Host = DocWindowHost();
            if (!Host || Host->ActionEnabled(ci_EditRotate))
                RotateCurrentObject(true);
        }
        RepaintFormAndCursor();
    }
    // Stands outside the permission test, so Ctrl+Space searches even where rotating is not
    // allowed.
    if (AShift.testFlag(Qt::ControlModifier))
        DoIdleSearch(true);
}

bool TDocWindow::PlacingSymbol() const
{
    // Moving counts as placing, even without a current symbol.
    return FCurrentSymbol || FCommandMode == M_Move;
}

void TDocWindow::EndPlacementHint()
{
    if (!FPlacementHintShown || PlacingSymbol())
        return;
    FPlacementHintShown = false;
    ShowToolState();
    // Hints are cleared only where they still show the placement text, so one set by another tool
    // in the meantime stays.
    const String Hint = PlacementHint();
    if (FLastHint == Hint)
        FLastHint.clear();
    if (FHint == Hint) {
        FHint.clear();
        setToolTip(FHint);
    }
}

void TDocWindow::keyPressEvent(QKeyEvent* AEvent)
{
    const int Key = AEvent->key();
    // Runs ahead of the key's own action, so the snap flags are already up to date when that
    // action reads them.
    FormKeyDown(Key, AEvent->modifiers());
    if (Key == Qt::Key_Escape) {
        EscapeKey();
    } else if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
        FormKeyPress(AEvent->modifiers().testFlag(Qt::ControlModifier) ? 10 : 13,
                     AEvent->modifiers());
    } else if (Key == Qt::Key_Space) {
        FormKeyPress(32, AEvent->modifiers());
    } else {
        // Qt's default leaves an unused key unaccepted, so it goes on to the parent widget. That
        // is why this branch returns before accept.
        QWidget::keyPressEvent(AEvent);
        return;
    }
    AEvent->accept();
}

void TDocWindow::keyReleaseEvent(QKeyEvent* AEvent)
{
    FormKeyUp(AEvent->key(), AEvent->modifiers());
    QWidget::keyReleaseEvent(AEvent);
}

bool TDocWindow::InputHeld() const
{
    return ProcessMessagesBusy() || InCommandHandler();
}

// A dialog of a running handler (the Signal dialog of a click) processes input once it is gone
// and before the handler has returned: an Esc then would end the operation under the handler.
void TDocWindow::EscapeKey()
{
    if (InCommandHandler()) {
        // A flag and not a count: several presses during one handler end in a single escape.
        FEscapePending = true;
        return;
    }
    ESCPressed();
}

void TDocWindow::LeaveCommandHandler()
{
    // Only the outermost handler releases a waiting Esc; at greater depth the flag is not touched.
    // The call is queued so that it runs from the event loop, after the code still on the stack
    // has returned. EscapeKey then tests again and waits on if another handler is running.
    if (--FHandlerDepth == 0 && std::exchange(FEscapePending, false))
        QMetaObject::invokeMethod(this, &TDocWindow::EscapeKey, Qt::QueuedConnection);
}

void TDocWindow::ESCPressed()
{
    IDocWindowHost* Host = DocWindowHost();
    if (DocPanningMode()) {
        SetDocPanningMode(false);
        if (Host)
            Host->SetActionChecked(ci_ViewPanning, false);
    }
    // Noted before the statuses are cleared, as clearing may change the line that is looked at
    // here.
    const bool LineInProgress = FCurCommand == c_Line && FLastLine && FLastLine->Count() >= 1;
    ClearSelectStatus(true);
    ClearCommandStatus(dm_NoAct);
    HandleCrossHair(ch_Off);
    HandleCrossHair(ch_On);
    // A line with at least one point goes to its handler, called without a position. Otherwise
    // drawing simply ends.
    if (LineInProgress)
        CallCommandHandler(hk_Line, *this, std::nullopt, cf_Draw, mbLeft);
    else
        SetDrawActive(false);
    if (FCurCommand == c_Line && !FDrawActive &&
        !(Host &&
          (Host->ActionChecked(ci_FunctionsJumperLink) || Host->ActionChecked(ci_EditWithWireNo))))
        SetLastLineData();
    // Relies on the order of the commands: those from c_Symbol to c_Arc lose the hint, while
    // c_Area gets one of its own.
    if (FCurCommand >= c_Symbol && FCurCommand <= c_Arc)
        SetHint(String());
    else if (FCurCommand == c_Area)
        SetHint(GetLanguageText(10));
    EndPlacementHint();
    SetNormalCursor();
    if (FSearchThread)
        FSearchThread->SetMeasureOn(false);
}

// ---------------------------------------------------------------- files dropped

namespace {

// Has to match the type the browser trees put on their drags. Its data is "1" for a project, and
// other content means a single drawing.
const QString BrowserProjectMime = QStringLiteral("application/x-mrlcad-is-project");

} // namespace

void TDocWindow::dragEnterEvent(QDragEnterEvent* AEvent)
{
    // Only the program's own browser trees: they mark whether the file is a project.
    if (AEvent->mimeData()->hasFormat(BrowserProjectMime) && AEvent->mimeData()->hasUrls())
        AEvent->acceptProposedAction();
}

void TDocWindow::dropEvent(QDropEvent* AEvent)
{
    const QMimeData* Mime = AEvent->mimeData();
    if (!Mime->hasFormat(BrowserProjectMime) || Mime->urls().isEmpty())
        return;
    // Only the first file is used. A URL that is not a local file gives an empty name, which
    // DropPlace ignores.
    DropPlace(Mime->urls().first().toLocalFile(), Mime->data(BrowserProjectMime) == "1");
    AEvent->acceptProposedAction();
}

void TDocWindow::DropPlace(const String& AFileName, bool AProject)
{
    if (AFileName.isEmpty() || QFileInfo(AFileName).isDir())
        return;
    TDefsObject* D = Defs();
    const Cardinal Old = FSymbRenameStatus;
    // Puts the rename status back on leaving the method, whichever return is taken and also after
    // an exception, so the drop's setting does not reach later commands.
    struct TRestore {
        Cardinal& Status;
        Cardinal Old;
        ~TRestore() { Status = Old; }
    } Restore{FSymbRenameStatus, Old};
    FSymbRenameStatus = Cardinal(D ? D->DadRenameStatus() : 403);
    const TPlacementServices& Place = PlacementServices();
    if (AProject) {
        // The two bits go along as separate flags. With the fallback 403, which is 256 + 128 + 16
        // + 2 + 1, the first is false and the second true.
        if (Place.InsertFile)
            Place.InsertFile(*this, AFileName, FSymbRenameStatus & 32, FSymbRenameStatus & 1);
        else
            LogMessage(QStringLiteral("%1 is not inserted: inserting projects is not available")
                           .arg(AFileName));
        return;
    }
    // Placing is a service that may not be installed, so the slot is tested before it is called
    // and the user is told which file was not placed.
    if (!Place.BeginPlaceSubDrawing) {
        MessageDlgOk(ProgramTitle(), Format(GetLanguageText(62201), {AFileName}), mtWarning);
        return;
    }
    Place.BeginPlaceSubDrawing(*this, AFileName);
    FocusWindow();
}
