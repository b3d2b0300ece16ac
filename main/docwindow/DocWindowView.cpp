// The view of the document window: painting into the back buffer, the zoom window, scrolling,
// the scroll bars, the wheel and the pinch gesture, cursor steps and the progress gauge.

#include "designations/ReferenceIDs.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/PageReference.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "docwindow/InputTiming.h"
#include "docwindow/KeptPicture.h"
#include "docwindow/XYico.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/LogMessages.h"
#include "foundation/Snap.h"
#include "foundation/gui/UiHelpers.h"
#include "libraries/commands/cmddecl/CmdDecl.h"
#include "model/ApplicationData.h"
#include "model/Arcs.h"
#include "model/DefTexts.h"
#include "model/DrawControl.h"
#include "model/DrawSwitches.h"
#include "model/Line.h"
#include "model/Markers.h"
#include "model/TextFont.h"
#include "model/Texts.h"
#include "platform/graphics/BandPool.h"
#include "platform/graphics/Canvas.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Rounding.h"
#include "platform/rtl/SysUtils.h"
#include "search/SearchGraphics.h"
#include "search/SearchThread.h"
#include "symbols/Connections.h"
#include "symbols/ContactRef.h"
#include "symbols/DataFields.h"
#include "symbols/NameText.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "uicore/Dialogs.h"
#include "uikit/TabSet.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

// Off unless asked for (QT_LOGGING_RULES="mrl.docwindow.firstpage.info=true"): the start
// benchmark reads it.
Q_LOGGING_CATEGORY(lcFirstPage, "mrl.docwindow.firstpage", QtWarningMsg)

namespace {

// Title blocks always lie on layer 0, whose mode no file carries: an opened project has it
// visible but inactive, and its title blocks came out dimmed, unlike in the window the project
// was drawn in. While the page draws, a visible layer 0 is drawn as the active layer is; a hidden
// one stays hidden, and the layer control keeps its own mode and the used mark.
class TLayerZeroShown {
public:
    // Takes a reference into ALayers, so the layer control must outlive this object. The old mode
    // is read before the body alters it, and the destructor needs that value.
    explicit TLayerZeroShown(TLayControl& ALayers) : FMode(ALayers.LaysModes[0]), FOld(FMode)
    {
        // Bit 2 is exchanged for bit 1 and the other bits stay: a mode of 2 becomes 1, while a
        // mode of 0 is left at 0.
        if (FMode & 2)
            FMode = Byte((FMode & ~2) | 1);
    }
    // Only the low two bits go back, so a mark set in the higher bits during the drawing survives:
    // a mode 2 that was drawn as 1 and became 0x81 ends as 0x82.
    ~TLayerZeroShown() { FMode = Byte((FMode & ~3) | (FOld & 3)); }
    TLayerZeroShown(const TLayerZeroShown&) = delete;
    TLayerZeroShown& operator=(const TLayerZeroShown&) = delete;

private:
    // Must stay declared before FOld, because members are initialised in order of declaration and
    // FOld reads through this reference.
    Byte& FMode;
    const Byte FOld;
};

// The bars run from 0 to this; their increments must stay within 1 .. 32767.
constexpr int ScrollBarMax = 32000;

// The main window keeps the zoom across a resize; it is switched on at start-up for good.
constexpr bool MainKeepZoom = true;

// Gives a tenth of an extent as a whole number, 1000 giving 100. An extent below 5 gives 0, and
// the zoom steps built on it then leave the view unchanged.
Int64 RoundTenth(Int64 AExtent)
{
    return Int64(RoundHalfEven(double(AExtent) * 0.1));
}

// A view that is tiny against its page would round its step down to 0 and the bar could not be
// moved with it; the lower bound of 1 prevents that.
int BarIncrement(double AValue)
{
    return std::clamp(int(RoundHalfEven(AValue)), 1, 32767);
}

// Shows the hour-glass while the window paints, also when the paint raises.
class TBusyCursor {
public:
    // Qt stacks override cursors, so this call must be paired with exactly one restore; that is
    // also why the class cannot be copied.
    TBusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};

} // namespace

// ---------------------------------------------------------------- painting

void TDocWindow::CreateScrollBars()
{
    // The window is the parent and so deletes both bars. They start hidden and disabled, and the
    // first InitView decides whether they appear.
    FHScrollBar = new QScrollBar(Qt::Horizontal, this);
    FVScrollBar = new QScrollBar(Qt::Vertical, this);
    for (QScrollBar* Bar : {FHScrollBar, FVScrollBar}) {
        Bar->setRange(0, ScrollBarMax);
        Bar->setFocusPolicy(Qt::NoFocus);
        Bar->hide();
        Bar->setEnabled(false);
        // The bar's own step is replaced by the view's: the position shown afterwards is the
        // one the new view gives.
        connect(Bar, &QAbstractSlider::actionTriggered, this, [this, Bar](int AAction) {
            // Connected to actionTriggered, which Qt emits after the slider position has changed
            // but before the value follows it. The slot can therefore still replace the position
            // the bar is about to take.
            if (AAction == QAbstractSlider::SliderNoAction)
                return;
            // For a drag this is where the user holds the slider. For single and page steps it is
            // replaced below by the old value plus the bar's own increments.
            int Pos = Bar->sliderPosition();
            const int Old = Bar->value();
            const bool Forward = AAction == QAbstractSlider::SliderSingleStepAdd ||
                                 AAction == QAbstractSlider::SliderPageStepAdd;
            if (AAction == QAbstractSlider::SliderSingleStepAdd ||
                AAction == QAbstractSlider::SliderSingleStepSub)
                Pos = Old + (Forward ? 1 : -1) * Bar->singleStep();
            else if (AAction == QAbstractSlider::SliderPageStepAdd ||
                     AAction == QAbstractSlider::SliderPageStepSub)
                Pos = Old + (Forward ? 1 : -1) * Bar->property("LargeChange").toInt();
            // The scroll functions return the value that UpdateScrollBars gave the bar for the new
            // view. If the view could not move, the slider thus springs back to where it was.
            Bar->setSliderPosition(Bar == FHScrollBar ? HScrollBarScroll(Pos)
                                                      : VScrollBarScroll(Pos));
        });
    }
}

// The corners are inclusive: a window 800 wide without tabs gives Right = 799. The divider tabs
// are considered only while the page tabs show. The scroll bars are not subtracted here; InitView
// does that when they are shown permanently.
void TDocWindow::GetWindowRect(TRect& ARect) const
{
    int Bottom = height();
    int Right = width();
    if (FPageTabsPanel && !FPageTabsPanel->isHidden()) {
        Bottom -= FPageTabsPanel->height();
        if (FDividerTabs && !FDividerTabs->isHidden())
            Right -= FDividerTabs->width();
    }
    ARect = TRect{0, 0, std::max(0, Right - 1), std::max(0, Bottom - 1)};
}

// The view comes first, since the background is drawn with the scale and window rectangle that
// InitView sets.
void TDocWindow::InitDraw()
{
    InitView();
    DrawBackground();
}

// Turns FFullScreen, a request for one paint, into the parameters of the draw control. Callers set
// the flag or CurZoom beforehand; afterwards FLastRedrawFullScreen tells which kind of view is
// shown.
void TDocWindow::InitView()
{
    TDefsObject* D = Defs();
    const bool BarsOn = D && D->ScrollBarsOn();
    GetWindowRect(FWindowRect);
    // Room is taken only for bars that stay visible. Bars that hide themselves lie over the
    // drawing, and a whole-page view has none.
    if (!FFullScreen && BarsOn && !D->AutoHideScrollBars()) {
        FWindowRect.Right = std::max(0, FWindowRect.Right - FVScrollBar->sizeHint().width());
        FWindowRect.Bottom = std::max(0, FWindowRect.Bottom - FHScrollBar->sizeHint().height());
    }
    // Bit 0x80 is cleared in each layer mode before the page is drawn, so a mark found afterwards
    // was set since this point. The bits below it are kept.
    for (Byte& Mode : FDrawControl->LayControl.LaysModes)
        Mode &= Byte(~0x80);
    if (FCurPage) {
        // The page is given the control and the viewing direction before its display size is read.
        // Without FXYico the direction is d_XY.
        FCurPage->SetDrawControl(FDrawControl.get(), FXYico ? FXYico->Direction() : d_XY);
        FDrawControl->SetParms(FWindowRect, FCurPage->DisplaySize(), FFullScreen, MainKeepZoom);
    } else {
        // A fixed extent takes the place of the page size, so the control has a scale even with no
        // page. The last argument is false because there is no page zoom to keep.
        FDrawControl->SetParms(FWindowRect, TLongPoint{297000, 210000}, FFullScreen, false);
    }
    // The result is read back from the control and the request is then dropped. This must happen
    // before UpdateScrollBars, which disables the bars by FLastRedrawFullScreen.
    FLastRedrawFullScreen = FDrawControl->FullScreenDraw();
    FFullScreen = false;
    if (BarsOn) {
        UpdateScrollBars();
    } else {
        for (QScrollBar* Bar : {FHScrollBar, FVScrollBar}) {
            Bar->setEnabled(false);
            Bar->hide();
        }
    }
    // The markers keep their size in pixels: scaled to every new view.
    if (TMarkers* M = Markers(); M && FDrawControl->DivX() != 0)
        M->ScaleMarkers(*FDrawControl);
    if (TPageRefFrameHandler* Frames = FDrawControl->CurPageRefFrameHandler())
        Frames->Clear();
}

void TDocWindow::DrawBackground()
{
    if (FCurPage) {
        FCurPage->DrawSheet(FDrawControl.get());
        TDefsObject* D = Defs();
        // Without settings the grid status falls back to 1.
        FCurPage->DrawGrid(FDrawControl.get(), D ? int(D->GridStatus()) : 1);
        return;
    }
    // Without a page the buffer still shows the window background.
    TCanvas& C = *FDrawControl->Canvas();
    C.Brush().SetStyle(bsSolid);
    C.Brush().SetColor(FromQColor(palette().color(QPalette::Window)));
    C.FillRect(FDrawControl->WinRect());
}

// With SetOn false, or with no drawing loaded, the text settings return to their defaults.
void TDocWindow::SetTextOptions(bool SetOn)
{
    SetDrawingTextOptions(SetOn ? FDrawing.get() : nullptr);
}

// The settings are made through free functions and belong to no single window. Draw therefore sets
// them anew before each page it draws, so that what another window left behind does not show up
// here.
void SetDrawingTextOptions(const TDrawing* ADrawing)
{
    if (ADrawing) {
        SetTextTypeVisibility(ADrawing->VisibleTexts);
        const TDefTexts* Texts = ADrawing->DefTexts();
        // The rulers draw from copies of the styles that no list holds: making them moves no
        // search grid, and keeps what the page's drawing caches found.
        const TTextLayoutNotesMuted Muted;
        SetPageRefTextStyles(Texts ? Texts->GetText(tt_XPageRef) : nullptr,
                             Texts ? Texts->GetText(tt_YPageRef) : nullptr);
        const TReferenceIDs* Ids = ADrawing->ReferenceIDs();
        SetNameDiaFormat(Ids ? Ids->DisplayFormat1() : QStringLiteral("FLN"));
        SetNameListFormat(Ids ? Ids->DisplayFormat2() : QStringLiteral("FLN"));
        return;
    }
    // Undoes each of the four settings made above, with the same fallback format that a drawing
    // without reference IDs gets.
    ClearTextTypeVisibility();
    SetPageRefTextStyles(nullptr, nullptr);
    SetNameDiaFormat(QStringLiteral("FLN"));
    SetNameListFormat(QStringLiteral("FLN"));
}

// Paints the page into the back buffer. The order is: take the earlier picture, set up the view,
// draw background, page, rulers and selection, note the new picture for the next scroll, and put
// the cursor layer back. Showing the buffer on screen is left to paintEvent.
void TDocWindow::Draw(bool)
{
    if (FClosing)
        return;
    // paintEvent reads this count to tell whether a page has been drawn at all.
    ++FPaintCount;
    TInputTiming::PageDrawn(this);
    // The fresh paint takes the cursor layer with it; it is put back on top afterwards. A
    // scroll may move the picture instead, its cursor layer taken off first.
    const bool LayerOn = CrossHairSt == ch_On;
    // Taken before InitView, because the kept picture describes the old view. The local pointer
    // keeps it alive until the new view has been compared with it.
    const std::unique_ptr<TKeptPicture> Kept = TakeKeptPicture();
    // Must follow TakeKeptPicture, which may still need what is remembered of the cursor layer to
    // erase it from the picture.
    ForgetCursorLayer();
    IDocWindowHost* Host = DocWindowHost();
    if (Host)
        Host->ReleaseHintWindow();
    const TBusyCursor Busy;
    FDrawControl->LineGapSetting =
        FDrawing && FDrawing->ApplicationData()
            ? FDrawing->ApplicationData()->ReadInteger(QStringLiteral("[LineGap]"),
                                                       QStringLiteral("LineGapStatus"), 0)
            : 0;
    // A page that is no longer in the drawing is dropped here, before anything below reads from
    // it.
    if (FCurPage && PageIndexOf(FCurPage) < 0)
        FCurPage = nullptr;
    InitView();
    TDrawControl* DC = FDrawControl.get();
    // A highlight placed in another view's pixels goes; the object is searched again.
    const bool ViewChanged = !(DC->CurZoom == FHighlightZoom) ||
                             FWindowRect.Right != FHighlightWindow.X ||
                             FWindowRect.Bottom != FHighlightWindow.Y;
    // FWindowRect starts at 0, 0, so its right and bottom edges are enough to recognise another
    // window size. The old graphics are emptied along with the search results, since both hold
    // places in the former view.
    if (ViewChanged) {
        FHighlightZoom = DC->CurZoom;
        FHighlightWindow = TPoint{FWindowRect.Right, FWindowRect.Bottom};
        if (FSearchData) {
            FSearchData->CurGraphics() = TSearchGraphics{};
            FSearchData->NewGraphics() = TSearchGraphics{};
            FSearchData->SetNewData(false);
        }
        if (FSearchThread)
            FSearchThread->ForgetResults();
    }
    TCanvas& Whole = *DC->Canvas();
    // Whether this paint may watch what the canvas draws (a click's watch may be on).
    const bool Watchable = Whole.Touched() == nullptr;
    (void)Whole.TakePatternFilled();
    // Collects the pattern flags of the tile and area canvases, which the flag of the whole canvas
    // does not include. The statement before it discards what that canvas still held from earlier
    // drawing.
    FDrawnPatterns = false;
    QPoint Shift;
    // Compared only after InitView, when the draw control holds the new view.
    const bool Shifted = Kept && KeptShift(*Kept, Shift);
    // Drawn again: all of the picture, or what the move brought into view.
    QRegion Redrawn;
    // ADraw may run several times in a shifted paint, once for each rectangle of Redrawn, so what
    // is passed in must give the same result on each call.
    const auto InRedrawn = [&](const std::function<void()>& ADraw) {
        if (Shifted)
            DrawInAreas(Redrawn, ADraw);
        else
            ADraw();
    };
    // The pixels are moved before anything is drawn; drawing first would carry the new parts along
    // with the old picture.
    if (Shifted) {
        Redrawn = ShiftKeptPicture(*Kept, Shift);
        ++FShiftedPaints;
    }
    InRedrawn([this] { DrawBackground(); });
    TTouchedPixels Rulers;
    if (FCurPage) {
        if (SettingsProcessState().FrameIsOn || FCurPage->ShowFontFrame())
            InRedrawn([&] {
                FCurPage->DrawFrame(DC, FCurPage->GetMarginRect(), psDot, Co_HelpColor, false);
            });
        // While a symbol is being designed the default text settings apply, not those of the
        // drawing.
        SetTextOptions(!FInDesignSymbol);
        // A window in the background draws its coils' contact figures with its own project's data.
        const TCurrentContactRefSwitch ContactRef(FDrawing ? FDrawing->ContactRef() : nullptr);
        // Stays in force to the end of this block, so the tiles, which copy the draw control, also
        // see layer 0 as active.
        const TLayerZeroShown Headers(DC->LayControl);
        if (Shifted) {
            // The tiles: the edges of what is drawn again and the window's grid of tiles, so the
            // band pool shares the work as in a whole paint.
            std::vector<Integer> RowEdges, ColEdges;
            TileEdges(RowEdges, ColEdges);
            // QRect's bottom and right are inclusive while tile edges are half-open, hence the
            // added 1: rows 10 to 19 give the edges 10 and 20.
            for (const QRect& R : Redrawn) {
                RowEdges.insert(RowEdges.end(), {R.top(), R.bottom() + 1});
                ColEdges.insert(ColEdges.end(), {R.left(), R.right() + 1});
            }
            DrawPageInTiles(DC, std::move(RowEdges), std::move(ColEdges), &Redrawn);
        } else if (FPageTileRows * FPageTileCols > 1) {
            DrawPageInBands(DC);
        } else {
            // With a single tile the page draws straight on the window's canvas, without band
            // copies or the pool.
            FCurPage->Draw(DC);
        }
        // What the moved picture holds was drawn with the same page.
        FHasDataTags = PageHasDataTags || (Shifted && FHasDataTags);
        // The direction figure is drawn after the page and so lies on top of it; 3D views alone
        // have it.
        if (FXYico && DC->Mode3D())
            FXYico->Draw(DC);
        // The rulers keep to the window's edges: a moved picture has them drawn again, whole,
        // over what is now beneath them.
        TDefsObject* D = Defs();
        if (D && D->ShowReference() && FCurPage->PageReference()) {
            if (Watchable)
                Whole.WatchTouched(&Rulers);
            // Rulers is a local variable. The guard takes its address out of the canvas even when
            // the drawing raises.
            const auto Unwatch = qScopeGuard([&] {
                if (Watchable)
                    Whole.WatchTouched(nullptr);
            });
            FCurPage->PageReference()->RulerDraw(DC, 0);
        }
    }
    // What lies over the rulers is drawn whole: a picture that holds some of it is not moved.
    TTouchedPixels Over;
    {
        // Over records what the pending lines and the selection touch. If it stays empty, the
        // picture holds only the page and the rulers and may be moved later.
        if (Watchable)
            Whole.WatchTouched(&Over);
        const auto Unwatch = qScopeGuard([&] {
            if (Watchable)
                Whole.WatchTouched(nullptr);
        });
        // A line needs at least two points before there is a segment to show.
        for (TGdrLine* Line : {FLastLine, FMultiPlaceLine.get()})
            if (Line && Line->Count() > 1)
                Line->Draw(DC);
        const TSelectionServices& Sel = SelectionServices();
        if (FSelectStatus && Sel.Draw)
            Sel.Draw(*FSelectStatus, DC);
    }
    // A shifted picture keeps its old patterned pixels, so its flag is carried on even when the
    // new parts hold no pattern.
    const bool Patterns =
        Whole.TakePatternFilled() || FDrawnPatterns || (Shifted && Kept->Patterns);
    // Nothing is kept when this paint could not be watched, or when the rulers touched everything:
    // a moved picture would then have to be drawn again in full.
    if (Watchable && FCurPage && Over.Empty() && !Rulers.Everything()) {
        auto Keep = std::make_unique<TKeptPicture>();
        Keep->Rulers = std::move(Rulers);
        // The revisions, page, window, axes and layer modes are the conditions under which the
        // pixels hold; TakeKeptPicture and KeptShift compare them with the state at the next
        // paint.
        Keep->Revisions = TClickWatch::DrawingRevisions();
        Keep->Page = FCurPage;
        Keep->Window = FWindowRect;
        Keep->X = TKeptPicture::XOf(*DC);
        Keep->Y = TKeptPicture::YOf(*DC);
        Keep->Layers = DC->LayControl.LaysModes;
        Keep->Patterns = Patterns;
        FKept = std::move(Keep);
    }
    if (Host && LastActivatedDocWindow() == this)
        ShowPageAndLayerStatus(*Host, true);
    // Put back before the watch on the kept picture starts, so the layer's own pixels are not
    // taken for a change to the picture.
    if (LayerOn && !DocPanningMode())
        HandleCrossHair(ch_On);
    // The search results were dropped above with the old view, so the search is fed again for the
    // present pointer position.
    if (ViewChanged && FSearchThread && FSearchThread->IsOn() && FDrawingLoaded)
        FeedSearch(QGuiApplication::queryKeyboardModifiers());
    // From here on whatever else draws on the buffer tells that the picture is no longer the
    // paint's alone (the cursor layer apart).
    if (FKept)
        Whole.WatchTouched(&FKept->Touched);
}

// Gives the distance one axis has moved in whole pixels, or nothing if the move would not
// reproduce the picture exactly. With a divisor of 100, a start going from 5000 to 5400 gives 4.
std::optional<Int64> TDocWindow::TKeptPicture::WholePixels(const TAxis& AOld, const TAxis& ANew)
{
    // A different divisor means a different zoom, and a zoomed picture cannot be had by moving
    // pixels.
    if (AOld.Div != ANew.Div || AOld.DivNoScale != ANew.DivNoScale)
        return std::nullopt;
    const auto Count = [](double AFrom, double ATo, double ADiv) -> std::optional<Int64> {
        // Written so that a NaN fails the test too. Only whole divisors from 2 up to below 1e9 are
        // accepted.
        if (!(ADiv >= 2 && ADiv < 1e9 && ADiv == std::floor(ADiv)))
            return std::nullopt;
        const double K = (ATo - AFrom) / ADiv;
        // An even divisor lets coordinates lie midway between two pixels. Where such a point
        // rounds to the even pixel, an odd move would shift it by one too many or too few, so with
        // a divisor of 100 a move of 300 units is refused and one of 400 accepted.
        if (!(std::fabs(K) < 1e9) || K != std::floor(K) ||
            (std::fmod(ADiv, 2.0) == 0 && std::fmod(K, 2.0) != 0))
            return std::nullopt;
        return Int64(K);
    };
    const std::optional<Int64> Scaled = Count(AOld.Lo, ANew.Lo, ANew.Div);
    const std::optional<Int64> Plain = Count(AOld.LoNoScale, ANew.LoNoScale, ANew.DivNoScale);
    // Scaled and unscaled parts are drawn with separate starts and divisors; both must move by the
    // same number of pixels, or one would slide over the other.
    if (!Scaled || !Plain || *Scaled != *Plain)
        return std::nullopt;
    return Scaled;
}

// Moves the picture out of FKept, so it can be used for one paint at most, and returns it only if
// the buffer still holds exactly what that paint drew.
std::unique_ptr<TDocWindow::TKeptPicture> TDocWindow::TakeKeptPicture()
{
    std::unique_ptr<TKeptPicture> Kept = std::move(FKept);
    if (!Kept)
        return nullptr;
    TCanvas& C = FBackBuffer->Canvas();
    // A canvas made anew (a resize) or watched by another (a click) was not watched for it.
    const bool Watched = C.Touched() == &Kept->Touched;
    // The canvas points into Kept, which is destroyed if this function returns nothing, so the
    // watch must end first. Ending it here also keeps the erasing of the cursor layer below out of
    // the record.
    if (Watched)
        C.WatchTouched(nullptr);
    const TDrawControl& DC = *FDrawControl;
    // EraseCursorLayerExactly stands last on purpose: it changes the buffer, and the short-circuit
    // lets it run only once all other conditions hold.
    if (!FScrollPaint || !Watched || !Kept->Touched.Empty() || FBufferStale ||
        Kept->Page != FCurPage || !FCurPage || Kept->Revisions != TClickWatch::DrawingRevisions() ||
        Kept->Layers != DC.LayControl.LaysModes || DC.Mode3D() || !EraseCursorLayerExactly())
        return nullptr;
    return Kept;
}

// Decides whether the new view is the kept one moved by whole pixels, and gives that move in
// screen direction. Must run after InitView has set the new window and axes.
bool TDocWindow::KeptShift(const TKeptPicture& AKept, QPoint& AShift) const
{
    const TDrawControl& DC = *FDrawControl;
    if (!(AKept.Window == FWindowRect) || DC.Mode3D())
        return false;
    const std::optional<Int64> X = TKeptPicture::WholePixels(AKept.X, TKeptPicture::XOf(DC));
    const std::optional<Int64> Y = TKeptPicture::WholePixels(AKept.Y, TKeptPicture::YOf(DC));
    if (!X || !Y)
        return false;
    // A larger start moves the points to smaller columns and, rows counting up the page, to
    // larger rows.
    const Int64 DX = -*X, DY = *Y;
    // An unmoved view is painted in full, and a move by a whole window or more leaves nothing to
    // reuse: in a window 800 pixels wide a shift of 799 still passes, one of 800 does not.
    if ((DX == 0 && DY == 0) || std::abs(DX) >= DC.WinPixels.X || std::abs(DY) >= DC.WinPixels.Y)
        return false;
    // The pattern of a brush of lines repeats every 8 pixels.
    if (AKept.Patterns && (DX % 8 != 0 || DY % 8 != 0))
        return false;
    AShift = QPoint(int(DX), int(DY));
    return true;
}

// Moves the pixels inside the buffer and returns the region the caller must draw again.
QRegion TDocWindow::ShiftKeptPicture(const TKeptPicture& AKept, const QPoint& AShift)
{
    QImage& Image = FBackBuffer->ImageForAreas();
    const QRect Area = QRect(QPoint(FWindowRect.Left, FWindowRect.Top),
                             QPoint(FWindowRect.Right, FWindowRect.Bottom)) &
                       Image.rect();
    // The part of the window that receives moved pixels. With columns 0 to 99 and a shift of -10,
    // columns 0 to 89 are filled from 10 to 99, and 90 to 99 are left to be drawn.
    const QRect To = Area.translated(AShift) & Area;
    if (!To.isEmpty()) {
        const auto Bytes = std::size_t(To.width()) * sizeof(QRgb);
        // Copies one target row from the row AShift.y() above it. In a purely sideways move source
        // and target share the row and overlap, which memmove permits and memcpy does not.
        const auto Row = [&](int Y) {
            std::memmove(reinterpret_cast<QRgb*>(Image.scanLine(Y)) + To.left(),
                         reinterpret_cast<const QRgb*>(Image.constScanLine(Y - AShift.y())) +
                             (To.left() - AShift.x()),
                         Bytes);
        };
        // Band by band away from where the rows go: the rows of a band take theirs from the
        // next band, which has not moved yet, so within a band they go on the pool.
        const int Rows = To.height(), Band = AShift.y() == 0 ? Rows : std::abs(AShift.y());
        // Without a vertical move each row reads only itself, so all rows form a single band.
        for (int Done = 0; Done < Rows; Done += Band) {
            const int Count = std::min(Band, Rows - Done);
            // For a shift of 10 down into rows 10 to 99, the first band is rows 90 to 99 read from
            // 80 to 89, then 80 to 89 read from 70 to 79. Going from the top instead would
            // overwrite rows that are still to be read.
            const int From = AShift.y() > 0 ? To.bottom() + 1 - Done - Count : To.top() + Done;
            ForRowsOfPixels(From, From + Count, Int64(To.width()) * Count, [&](int AFrom, int ATo) {
                for (int Y = AFrom; Y < ATo; ++Y)
                    Row(Y);
            });
        }
    }
    // Starts with the strips that no moved pixel reached.
    QRegion Redraw = QRegion(Area) - QRegion(To);
    // The rulers moved with the picture: where they landed the picture is drawn again. So is
    // the window's top row, where it was and where it is: the grid leaves out the dots of a row
    // that falls on it.
    const QRect Top(Area.left(), Area.top(), Area.width(), 1);
    Redraw += (AKept.Rulers.Region(Area) + Top).translated(AShift) & Area;
    Redraw += Top;
    return Redraw;
}

// Runs ADraw once for each rectangle of the region, on a canvas limited to that rectangle. ADraw
// has to draw through the window's draw control, since the canvas is exchanged there.
void TDocWindow::DrawInAreas(const QRegion& ARegion, const std::function<void()>& ADraw)
{
    TDrawControl& DC = *FDrawControl;
    TCanvas* const Whole = DC.Canvas();
    QImage& Image = FBackBuffer->ImageForAreas();
    for (const QRect& R : ARegion) {
        // Turns the inclusive QRect corners into the half-open ones of TRect.
        TCanvas Area(Image, TRect{R.left(), R.top(), R.right() + 1, R.bottom() + 1});
        Area.TakeToolsOf(*Whole);
        DC.SetCanvas(&Area);
        // The tools go on from where the last area left them, as on one canvas.
        const auto Back = qScopeGuard([&] {
            // Area is declared before the guard and so still exists when this runs. The window's
            // canvas is put back even if ADraw raises; otherwise the control would point to a
            // destroyed canvas.
            Whole->TakeToolsOf(Area);
            DC.SetCanvas(Whole);
        });
        ADraw();
        // The flag would be lost with the short-lived canvas, so it is gathered in the window.
        if (Area.TakePatternFilled())
            FDrawnPatterns = true;
    }
}

// Appends to the two lists and neither clears nor sorts them; a caller may add edges of its own,
// and DrawPageInTiles puts them in order.
void TDocWindow::TileEdges(std::vector<Integer>& ARowEdges, std::vector<Integer>& AColEdges) const
{
    const QImage& Image = FBackBuffer->Image();
    const TRect Area{0, 0, Image.width(), Image.height()};
    const int Rows = FPageTileRows, Cols = FPageTileCols;
    // Tiles are numbered row by row, so I * Cols is the first tile of row I: with 2 rows of 3
    // tiles, tile 3 opens the second row.
    for (int I = 0; I < Rows; ++I)
        ARowEdges.push_back(TileOfArea(Area, I * Cols, Rows, Cols).Top);
    ARowEdges.push_back(Area.Bottom);
    for (int I = 0; I < Cols; ++I)
        AColEdges.push_back(TileOfArea(Area, I, Rows, Cols).Left);
    AColEdges.push_back(Area.Right);
}

void TDocWindow::DrawPageInBands(TDrawControl* ADCt)
{
    std::vector<Integer> RowEdges, ColEdges;
    TileEdges(RowEdges, ColEdges);
    // No region is given, so every tile of the window is drawn.
    DrawPageInTiles(ADCt, std::move(RowEdges), std::move(ColEdges), nullptr);
}

// Draws the page as a grid of tiles that may run on several threads. Preparation, the part under
// the objects and the merging of results run once on the calling thread; finding what reaches each
// tile and drawing the objects are shared out.
void TDocWindow::DrawPageInTiles(TDrawControl* ADCt, std::vector<Integer> ARowEdges,
                                 std::vector<Integer> AColEdges, const QRegion* AOnly)
{
    // Neighbouring edges become the two sides of a tile, so they must be ascending, and doubles
    // must go or they would give tiles of no height or width.
    for (std::vector<Integer>* Edges : {&ARowEdges, &AColEdges}) {
        std::sort(Edges->begin(), Edges->end());
        Edges->erase(std::unique(Edges->begin(), Edges->end()), Edges->end());
    }
    // The tiles drawn and their pixels.
    std::vector<TBandCell> Cells;
    std::vector<TRect> CellAreas;
    for (std::size_t R = 0; R + 1 < ARowEdges.size(); ++R)
        for (std::size_t C = 0; C + 1 < AColEdges.size(); ++C) {
            const TRect Cell{AColEdges[C], ARowEdges[R], AColEdges[C + 1], ARowEdges[R + 1]};
            // Testing one corner is enough because the edges of each rectangle in AOnly are among
            // the tile edges: a tile lies wholly inside the region or wholly outside. A caller
            // that passes a region must add those edges.
            if (AOnly && !AOnly->contains(QPoint(Cell.Left, Cell.Top)))
                continue;
            // Row and column are places in the edge lists, which are handed to the spans below;
            // the two numberings must agree.
            Cells.push_back(TBandCell{int(R), int(C)});
            CellAreas.push_back(Cell);
        }
    // Made once before the tiles start, then passed to each of them.
    const TDocPage::TDrawPrep Prep = FCurPage->PrepareDraw(ADCt);
    // What the symbols keep of their extents and layers is found before the bands read it.
    if (TSymbols* Symbols = FCurPage->Symbols())
        for (int I = 0; I < Symbols->Count(); ++I)
            if (const TGdrSymbol* S = Symbols->Symbol(I))
                S->PrepareForBands();
    // The window's grid goes to the band pool; the few tiles a scroll brought into view only
    // where the window draws its page there.
    TBandPool& Pool = TBandPool::Shared();
    const bool OnPool = !AOnly || FPageTileRows * FPageTileCols > 1;
    // Runs the job for 0 to ACount - 1, on the pool or in a plain loop. The job must not depend on
    // the order of the indices.
    const auto Run = [&](int ACount, const std::function<void(int)>& AJob) {
        if (OnPool) {
            Pool.Run(ACount, AJob);
            return;
        }
        for (int I = 0; I < ACount; ++I)
            AJob(I);
    };
    QImage& Image = FBackBuffer->ImageForAreas();
    // Each tile draws what reaches it: which tiles each object reaches is found first, each
    // thread of the pool a share of every list, with the window's drawing switches.
    const TDrawSwitchValues Switches = TDrawSwitchValues::Current();
    // The edge lists are moved away here and must not be used afterwards; the tiles have their own
    // rectangles in CellAreas. Without the pool a single share does all the work.
    TBandSpans Spans(std::move(ARowEdges), std::move(AColEdges), OnPool ? Pool.Threads() : 1);
    // Registers the lists before any share is filled, since FillBandSpans works on what was added
    // here.
    FCurPage->AddBandSpans(Spans, *ADCt);
    Run(Spans.Shares(), [&](int AShare) {
        Switches.Apply();
        FCurPage->FillBandSpans(*ADCt, Spans, AShare);
    });
    // What lies under the objects is drawn once, whole or in the areas drawn; the tiles start
    // from the state it left.
    if (AOnly)
        DrawInAreas(*AOnly, [&] { FCurPage->DrawUnderObjects(ADCt); });
    else
        FCurPage->DrawUnderObjects(ADCt);
    const int Tiles = int(Cells.size());
    std::vector<std::unique_ptr<TDrawControl>> Bands;
    // Each tile gets its own copy of the draw control, because the copies have their canvas
    // exchanged at the same time. The canvas is left null until the tile's job sets it.
    for (const TBandCell& Cell : Cells) {
        Bands.push_back(ADCt->BandCopy(nullptr));
        Bands.back()->SetBand(&Spans, Cell);
    }
    // Atomic because tiles on different threads may set them at the same moment. They only ever go
    // from false to true, so the order does not matter.
    std::atomic<bool> DataTags{false}, Patterns{false};
    TTextFont* Shared = TextFont();
    // The font copies are kept in the window from one paint to the next. Existing ones only take
    // over the current settings, and a full copy is made just for entries that are new.
    FBandFonts.resize(Shared ? std::size_t(Tiles) : 0);
    for (auto& Font : FBandFonts) {
        if (Font)
            Font->TakeSettingsOf(*Shared);
        else
            Font = Shared->BandCopy();
    }
    // Drawing a marker keeps its points in the markers: each tile draws with a copy.
    TMarkers* const SharedMarkers = Markers();
    std::vector<TMarkers> TileMarkers(SharedMarkers ? std::size_t(Tiles) : 0,
                                      SharedMarkers ? *SharedMarkers : TMarkers());
    TCanvas& Whole = *ADCt->Canvas();
    // Each job touches only its own rectangle of the image and the control, font and markers of
    // the same index. That separation is what lets the jobs run side by side.
    Run(Tiles, [&](int AIndex) {
        const TRect& Cell = CellAreas[std::size_t(AIndex)];
        if (Cell.Width() <= 0 || Cell.Height() <= 0)
            return;
        TCanvas Canvas(Image, Cell);
        TDrawControl& Band = *Bands[std::size_t(AIndex)];
        const TBandTextFont Font(Shared ? FBandFonts[std::size_t(AIndex)].get() : nullptr);
        const TBandMarkers Marks(SharedMarkers ? &TileMarkers[std::size_t(AIndex)] : nullptr);
        // Copied after DrawUnderObjects has run, so each tile begins with the same pen, brush and
        // font state.
        Canvas.TakeToolsOf(Whole);
        Band.SetCanvas(&Canvas);
        Switches.Apply();
        FCurPage->DrawObjects(&Band, Prep);
        if (PageHasDataTags)
            DataTags = true;
        if (Canvas.TakePatternFilled())
            Patterns = true;
        // The canvas ends with this job while the band's control lives on, so the pointer to it is
        // removed.
        Band.SetCanvas(nullptr);
    });
    // The calling thread drew tiles too: its switches are the window's again.
    Switches.Apply();
    // Brings what the tiles found back to the calling thread, where Draw reads both flags.
    PageHasDataTags = PageHasDataTags || DataTags;
    FDrawnPatterns = FDrawnPatterns || Patterns;
    // Belongs after the run, when no tile can still be reading a replaced record.
    ReleaseRecordsReplacedInBands();
    ADCt->TakeBandResults(Bands);
    Spans.AddLayerMarks(ADCt->LayControl.LaysModes);
    // The shared font goes on with the settings the first tile ended with, in place of those it
    // had before the objects were drawn.
    if (Shared && !FBandFonts.empty())
        Shared->TakeSettingsOf(*FBandFonts.front());
}

// Only the change from not loaded to loaded asks for a paint; setting true again, or setting
// false, just stores the value.
void TDocWindow::SetDrawingLoaded(bool AValue)
{
    const bool Loaded = AValue && !FDrawingLoaded;
    FDrawingLoaded = AValue;
    if (Loaded) {
        FBufferStale = true;
        update();
    }
}

// Compares with at least 1 by 1, the same lower bound FitBackBuffer uses. A window of no height
// would otherwise never count as fitting.
bool TDocWindow::BackBufferFits() const
{
    return FBackBuffer->Width() == std::max(1, width()) &&
           FBackBuffer->Height() == std::max(1, height());
}

void TDocWindow::FitBackBuffer()
{
    // A draw or the gauge in hand keeps the canvas it draws on.
    if (FFormPaintInProcess || FGaugePainting || BackBufferFits())
        return;
    FBackBuffer->SetSize(std::max(1, width()), std::max(1, height()));
    // A new size brings a new canvas, so the draw control must be given its address again.
    FDrawControl->SetCanvas(&FBackBuffer->Canvas());
}

// Brings the back buffer up to date if the window may paint now. On an early return FBufferStale
// keeps its value, so a later paint event tries again.
void TDocWindow::FormPaint()
{
    FitBackBuffer();
    if (FFormPaintInProcess || !FDrawingLoaded || !FPaintEnabled)
        return;
    FFormPaintInProcess = true;
    try {
        // InitView clears the request after each paint. It is made again here so that a whole-page
        // view stays one through ordinary repaints.
        if (FLastRedrawFullScreen)
            FFullScreen = true;
        // The first paint after a resize draws nothing and only posts a message. The buffer stays
        // marked stale, so the page is still drawn later.
        if (FResized) {
            // The new size must be complete first.
            FResized = false;
            PostMessage(wm_RepaintAfterResize);
        } else {
            Draw(true);
            // Reached only when Draw has returned; after an exception the buffer remains stale.
            FBufferStale = false;
        }
    } catch (...) {
        // Without this reset, one failed paint would block all later ones at the check above.
        FFormPaintInProcess = false;
        throw;
    }
    FFormPaintInProcess = false;
}

void TDocWindow::paintEvent(QPaintEvent* AEvent)
{
    if (!FDrawingLoaded && !BackBufferFits()) {
        // Nothing to draw yet: white, as a new buffer shows, without a buffer that the window's
        // next size (a start's tool bars) throws away.
        QPainter Painter(this);
        for (const QRect& R : AEvent->region())
            Painter.fillRect(R, Qt::white);
    } else {
        FitBackBuffer();
        // While the gauge shows its outline the buffer is put on screen as it is. A fresh paint
        // would wipe the outline, and the next XOR would then draw it instead of erasing it.
        if (FBufferStale && !FGaugePainting)
            FormPaint();
        QPainter Painter(this);
        DrawImageInRegion(Painter, FBackBuffer->Image(), AEvent->region());
    }
    // The start figure ends here: the first paint that shows a drawn page of a loaded project.
    if (!FFirstPageShown && FDrawingLoaded && FCurPage && !FBufferStale && FPaintCount > 0) {
        // Set once and not cleared here, so the log line appears for the first page only.
        FFirstPageShown = true;
        qCInfo(lcFirstPage).noquote() << "first page painted:" << FCurPage->PageNumber();
    }
    // Adds up the area of the exposed rectangles; a thin outline thus counts with its few pixels
    // and not with its bounding box.
    qint64 Pixels = 0;
    for (const QRect& R : AEvent->region())
        Pixels += qint64(R.width()) * R.height();
    TInputTiming::Painted(this, Pixels);
}

void TDocWindow::FormResize()
{
    // A view that starts at the page's origin on both axes turns into a whole-page view at the
    // next paint.
    if (MainKeepZoom && FDrawControl->ZoomLoX() == 0 && FDrawControl->ZoomLoY() == 0)
        FFullScreen = true;
    // Makes the next FormPaint post its repaint rather than draw at once.
    FResized = true;
    CheckPicturePanel();
    FBufferStale = true;
    update();
}

void TDocWindow::resizeEvent(QResizeEvent* AEvent)
{
    QWidget::resizeEvent(AEvent);
    // The back buffer follows at the next paint: a window resized twice before it is painted
    // (shown maximised, then laid out again with its tool bars) fills one buffer, not two.
    LayoutChildren();
    // The arms of the cross-hair reach across the new drawing area.
    SetCrossHair(FCHOff);
    FormResize();
}

// Draws into the buffer even while the window is hidden; only the transfer to the screen depends
// on visibility.
void TDocWindow::RepaintNow()
{
    FormPaint();
    if (isVisible())
        repaint();
}

void TDocWindow::RepaintFormAndCursor(bool)
{
    // The cross-hair comes with the mouse input; until then there is none to take off.
    if (FClosing || FRepaintInProcess)
        return;
    // Refuses a second repaint started from within this one, for instance by an event handled
    // while painting.
    FRepaintInProcess = true;
    try {
        RepaintNow();
    } catch (...) {
        FRepaintInProcess = false;
        throw;
    }
    // Cleared before the host is told, so that the hook may itself ask for a repaint.
    FRepaintInProcess = false;
    if (IDocWindowHost* Host = DocWindowHost())
        Host->ViewWindowHook(*this);
}

void TDocWindow::Redraw()
{
    // A whole-page view remains one. Code that changes CurZoom must therefore clear
    // FLastRedrawFullScreen first, or its new zoom gives way to the whole page.
    if (FLastRedrawFullScreen)
        FFullScreen = true;
    // The page remembers its view. The fields run Top, Left, Bottom, Right, so the constant has
    // Left = -1, which stands for the whole page.
    if (FCurPage)
        FCurPage->LastZoom = FFullScreen ? TLongRect{0, -1, 0, 0} : FDrawControl->CurZoom;
    RepaintFormAndCursor();
}

// Only marks the buffer and queues a paint event, so several calls in a row cost one paint; Redraw
// paints at once.
void TDocWindow::DrawAnewAtNextPaint()
{
    FBufferStale = true;
    update();
}

void TDocWindow::RedrawAllPages()
{
    if (!FDrawing)
        return;
    // Remembered before the loop, which changes the page at each step. Page numbers start at 1,
    // and a value below that means there is no page to return to.
    const int Current = FDrawing->PageIndex();
    for (int I = 1; I <= FDrawing->Pages()->Count(); ++I)
        ChangePage(I, true, false);
    if (Current >= 1)
        ChangePage(Current, true, false);
}

void TDocWindow::FitPathForCaption(const String& APath, const String& ATemplate,
                                   String& AText) const
{
    constexpr int CaptionLimit = 160;
    AText = APath;
    // The 1-based place of the bracket in the template, or 0 without one, in which case the path
    // stays as it is. With the bracket at 20, a path of 139 characters just fits the limit of 160
    // and one of 140 is shortened.
    const int K = int(ATemplate.indexOf(u'[')) + 1;
    if (K <= 0 || K + APath.size() + 1 <= CaptionLimit)
        return;
    const QFontMetrics Metrics(font());
    // The path is fitted by pixel width, measured in wide letters. Narrow letters can still leave
    // too many characters, which is why the loop below goes on shrinking the width.
    int W = Metrics.horizontalAdvance(String(CaptionLimit - K, u'W'));
    AText = CompactPathToWidth(APath, Metrics, W);
    // Takes 100 pixels off until fewer than 160 - K characters remain. Below a width of 100 it
    // gives up and uses the full path, so the loop ends in any case.
    while (AText.size() >= CaptionLimit - K) {
        W -= 100;
        if (W < 100) {
            AText = APath;
            return;
        }
        AText = CompactPathToWidth(APath, Metrics, W);
    }
}

void TDocWindow::FullScreenRedraw()
{
    FFullScreen = true;
    Redraw();
}

void TDocWindow::ZoomRedraw()
{
    Redraw();
}

// ---------------------------------------------------------------- zoom

void TDocWindow::SetCurZoomChecked(Int64 ATop, Int64 ALeft, Int64 ABottom, Int64 ARight)
{
    // All four are checked before any is written, so an overflow leaves the view as it was.
    const TLongRect Z{CheckedCoordinate(ATop), CheckedCoordinate(ALeft), CheckedCoordinate(ABottom),
                      CheckedCoordinate(ARight)};
    FDrawControl->CurZoom = Z;
}

// APos is filled in even when the result is false, and may then lie outside the window.
bool TDocWindow::GetCursorInWindow(TPoint& APos) const
{
    const QPoint P = mapFromGlobal(QCursor::pos());
    APos = TPoint{P.x(), P.y()};
    return InDrawingArea(APos);
}

// Both edges count as inside, matching the inclusive corners of FWindowRect.
bool TDocWindow::InDrawingArea(const TPoint& APos) const
{
    return APos.X >= FWindowRect.Left && APos.X <= FWindowRect.Right && APos.Y >= FWindowRect.Top &&
           APos.Y <= FWindowRect.Bottom;
}

void TDocWindow::MoveCursor(const T3DLongPoint& APoint)
{
    const TPoint P = FDrawControl->ScrXY(APoint);
    QCursor::setPos(mapToGlobal(QPoint(P.X, P.Y)));
}

// The coordinate along the axis that the current plane does not show, as in Y for the XZ plane. A
// screen position lacks it and needs it to become a point in space.
Integer TDocWindow::PlaneNormalCoordinate() const
{
    if (!FXYico)
        return 0;
    const T3DLongPoint& P = FXYico->Position();
    switch (FXYico->Direction()) {
    case d_XZ:
        return P.Y;
    case d_YZ:
        return P.X;
    default:
        return P.Z;
    }
}

// Cuts a tenth off each side, leaving 0.8 of the extent: 0 to 1000 becomes 100 to 900. With the
// pointer in the drawing area, the smaller view is then centred on the point under it.
void TDocWindow::ZoomIn()
{
    CheckPicturePanel();
    const TLongRect& Z = FDrawControl->CurZoom;
    Int64 Top = Z.Top, Left = Z.Left, Bottom = Z.Bottom, Right = Z.Right;
    const Int64 DX = RoundTenth(Right - Left), DY = RoundTenth(Top - Bottom);
    // Each side moves only if the view stays in order, and the left and bottom tests already use
    // the new right and top. A very small view thus cannot turn inside out.
    if (Right - DX > 0)
        Right -= DX;
    if (Top - DY > 0)
        Top -= DY;
    if (Left + DX < Right)
        Left += DX;
    if (Bottom + DY < Top)
        Bottom += DY;
    TPoint Cursor;
    const bool Inside = GetCursorInWindow(Cursor);
    if (Inside) {
        const Int64 W = Right - Left, H = Top - Bottom;
        // The view is first held to the page's far edge and then to 0, so 0 wins if the view is
        // wider than the page.
        Left = std::max<Int64>(std::min<Int64>(FLast3DMousePos.X - W / 2, FDrawControl->MaxX() - W),
                               0);
        Right = Left + W;
        Bottom = std::max<Int64>(
            std::min<Int64>(FLast3DMousePos.Y - H / 2, FDrawControl->MaxY() - H), 0);
        Top = Bottom + H;
    }
    SetCurZoomChecked(Top, Left, Bottom, Right);
    FDrawControl->CheckMinZoom();
    // Must come before Redraw, which would otherwise restore the whole-page view and lose the new
    // zoom.
    FLastRedrawFullScreen = false;
    Redraw();
    // After the repaint the same drawing point has another place on screen, and the pointer
    // follows it there.
    if (Inside)
        MoveCursor(FLast3DMousePos);
}

// Adds a tenth of the present extent on each side: 100 to 900 becomes 20 to 980. A step in
// followed by a step out thus gives 0.96 of the first extent, not the same view. A whole-page view
// cannot grow.
void TDocWindow::ZoomOut()
{
    if (FLastRedrawFullScreen)
        return;
    CheckPicturePanel();
    const TLongRect& Z = FDrawControl->CurZoom;
    const Int64 DX = RoundTenth(Int64(Z.Right) - Z.Left), DY = RoundTenth(Int64(Z.Top) - Z.Bottom);
    SetCurZoomChecked(Int64(Z.Top) + DY, Int64(Z.Left) - DX, Int64(Z.Bottom) - DY,
                      Int64(Z.Right) + DX);
    CheckAndDoZoom();
    TPoint Cursor;
    if (GetCursorInWindow(Cursor))
        MoveCursor(FLast3DMousePos);
}

// Brings a view back onto the page and repaints. With a page 1000 wide, 300 to 1200 is shifted to
// 100 to 1000, while -50 to 500 is cut to 0 to 500.
void TDocWindow::CheckAndDoZoom()
{
    const TLongRect& Z = FDrawControl->CurZoom;
    Int64 Top = Z.Top, Left = Z.Left, Bottom = Z.Bottom, Right = Z.Right;
    const Int64 MaxX = FDrawControl->MaxX(), MaxY = FDrawControl->MaxY();
    int Corrections = 0;
    // The far sides come first: the shift may push the near side below 0, and the later tests then
    // cut that off. A view of -100 to 1100 ends as 0 to 1000 with two corrections.
    if (Right > MaxX) {
        Left -= Right - MaxX;
        Right = MaxX;
        ++Corrections;
    }
    if (Top > MaxY) {
        Bottom -= Top - MaxY;
        Top = MaxY;
        ++Corrections;
    }
    if (Left < 0) {
        Left = 0;
        ++Corrections;
    }
    if (Bottom < 0) {
        Bottom = 0;
        ++Corrections;
    }
    SetCurZoomChecked(Top, Left, Bottom, Right);
    FDrawControl->CheckMinZoom();
    FLastRedrawFullScreen = false;
    // Larger than the page in every direction: the whole page is what is asked.
    if (Corrections == 4)
        FFullScreen = true;
    RepaintFormAndCursor();
}

void TDocWindow::SetZoom(const TLongRect& AZoom)
{
    CheckPicturePanel();
    FDrawControl->CurZoom = AZoom;
    if (FCurPage) {
        // Prev1Zoom is the view now shown and Prev2Zoom the one before it, to which ShowPrevZoom
        // returns.
        FCurPage->Prev2Zoom = FCurPage->Prev1Zoom;
        FCurPage->Prev1Zoom = AZoom;
    }
    FFullScreen = false;
    FLastRedrawFullScreen = false;
    Redraw();
}

// Moves the view as little as needed to show ARect. It does nothing if the rectangle is already
// visible, else keeps the extent and centres on it, and changes the zoom only when the rectangle
// is larger than the view.
void TDocWindow::AdjustZoomToRect(const TLongRect& ARect)
{
    TLongRect View = FDrawControl->CurrentView(FWindowRect);
    auto Contains = [&ARect](const TLongRect& V) {
        return V.Left <= ARect.Left && V.Right >= ARect.Right && V.Bottom <= ARect.Bottom &&
               V.Top >= ARect.Top;
    };
    if (Contains(View))
        return;
    const Int64 W = Int64(View.Right) - View.Left, H = Int64(View.Top) - View.Bottom;
    const Int64 CX = Int64(ARect.Left) + (Int64(ARect.Right) - ARect.Left) / 2;
    const Int64 CY = Int64(ARect.Bottom) + (Int64(ARect.Top) - ARect.Bottom) / 2;
    Int64 Left = CX - W / 2, Bottom = CY - H / 2;
    Int64 Right = Left + W, Top = Bottom + H;
    const TLongRect Moved{CheckedCoordinate(Top), CheckedCoordinate(Left),
                          CheckedCoordinate(Bottom), CheckedCoordinate(Right)};
    if (!Contains(Moved)) {
        // A margin of a quarter on each side: a rectangle from 100 to 500 is shown as 0 to 600.
        const Int64 QW = (Int64(ARect.Right) - ARect.Left) / 4;
        const Int64 QH = (Int64(ARect.Top) - ARect.Bottom) / 4;
        Left = Int64(ARect.Left) - QW;
        Right = Int64(ARect.Right) + QW;
        Bottom = Int64(ARect.Bottom) - QH;
        Top = Int64(ARect.Top) + QH;
    }
    SetCurZoomChecked(Top, Left, Bottom, Right);
    CheckAndDoZoom();
}

void TDocWindow::ViewDoZoom()
{
    CheckPicturePanel();
    IDocWindowHost* Host = DocWindowHost();
    // A second call while the zoom command waits ends it and shows the whole page, so the command
    // works as a toggle.
    if (FCommandMode == M_ZoomLL) {
        CancelZoom();
        FullScreenRedraw();
        SetHint(String());
        return;
    }
    // A zoom mode is never stored as the one to return to. The test relies on M_ZoomLL and
    // M_ZoomRH standing directly after M_Normal in the enumeration.
    if (FCommandMode == M_Normal || FCommandMode > M_ZoomRH)
        FOldCommandMode = FCommandMode;
    FCommandMode = M_ZoomLL;
    if (Host)
        Host->SetActionChecked(ci_ViewZoom, true);
    SetCursorIndex(-6);
    FAreaBox = {};
    // The cross-hair is taken off before the area-box flags change and put on again afterwards, so
    // it is erased in the form in which it was drawn.
    HandleCrossHair(ch_Off);
    FAreaBoxValid = false;
    FAreaBoxWanted = true;
    HandleCrossHair(ch_On);
    SetHint(GetLanguageText(12));
}

void TDocWindow::CancelZoom()
{
    // Outside M_ZoomLL nothing happens, so callers need not check the mode first.
    if (FCommandMode != M_ZoomLL)
        return;
    FCommandMode = FOldCommandMode;
    if (IDocWindowHost* Host = DocWindowHost())
        Host->SetActionChecked(ci_ViewZoom, false);
    HandleCrossHair(ch_Off);
    FAreaBoxWanted = false;
    FAreaBoxValid = false;
    SetNormalCursor();
    HandleCrossHair(ch_On);
}

void TDocWindow::DoViewZoom(const TLongPoint& P1, const TLongPoint& P2)
{
    // A reference, so the values stored in the page below are those CheckMinZoom has corrected.
    TLongRect& Z = FDrawControl->CurZoom;
    // The two corners may come in any order: (50, 10) and (20, 80) give Top 80, Left 20, Bottom
    // 10, Right 50.
    Z = TLongRect{std::max(P1.Y, P2.Y), std::min(P1.X, P2.X), std::min(P1.Y, P2.Y),
                  std::max(P1.X, P2.X)};
    FDrawControl->CheckMinZoom();
    if (FCurPage) {
        FCurPage->Prev2Zoom = FCurPage->Prev1Zoom;
        FCurPage->Prev1Zoom = Z;
        // Set by ViewUserViewClick: the box drawn next also becomes the stored view for this page
        // size. On a page of scale 2 an edge at 400 is stored as 200.
        if (FCreateUserView) {
            TLongRect View = Z;
            if (FCurPage->Scale() != 1 && FCurPage->Scale() > 0)
                ScaleLongRect(View, 1.0 / FCurPage->Scale());
            if (TDefsObject* D = Defs())
                D->SetUserViewSizes(FCurPage->SizeName(), View);
            // Cleared after one use, so later zooms do not overwrite the stored view.
            FCreateUserView = false;
        }
    }
    FLastRedrawFullScreen = false;
    Redraw();
}

void TDocWindow::ShowPrevZoom()
{
    // A negative Left means no earlier view is known; the present one is then merely drawn again.
    if (FCurPage && FCurPage->Prev2Zoom.Left >= 0) {
        FDrawControl->CurZoom = FCurPage->Prev2Zoom;
        // The two entries change places, so calling this twice leads back to the first view.
        FCurPage->Prev2Zoom = FCurPage->Prev1Zoom;
        FCurPage->Prev1Zoom = FDrawControl->CurZoom;
        FFullScreen = false;
        FLastRedrawFullScreen = false;
    }
    Redraw();
}

bool TDocWindow::UserViewOfPage(TLongRect& AView) const
{
    TDefsObject* D = Defs();
    if (!D || !FCurPage)
        return false;
    D->GetUserViewSizes(FCurPage->SizeName(), AView);
    // Left = -1 marks a page size without a stored view. AView has been written to by then, so
    // callers must go by the result.
    if (AView.Left < 0)
        return false;
    // Stored divided by the scale of the page it was defined on; taken back with the scale, so
    // the view shown is the box defined (dividing again showed another box on scaled pages).
    if (FCurPage->Scale() != 1 && FCurPage->Scale() > 0)
        ScaleLongRect(AView, FCurPage->Scale());
    return true;
}

// ---------------------------------------------------------------- scrolling

namespace {

// One axis of a scroll: Lo .. Hi moved by AStep within 0 .. AMax, its extent kept; false when
// nothing moves.
bool ScrollAxis(Int64& ALo, Int64& AHi, Int64 AMax, Int64 AStep)
{
    // The extent is taken before either end moves and is what keeps the zoom unchanged while
    // scrolling.
    const Int64 Extent = AHi - ALo;
    if (AStep > 0) {
        // The far end stops at the page edge and the near end follows: 200 to 600 moved by 500 on
        // a page of 1000 becomes 600 to 1000.
        const Int64 NewHi = std::min(AHi + AStep, AMax);
        if (NewHi == AHi)
            return false;
        AHi = NewHi;
        ALo = AHi - Extent;
        // Happens when the view is longer than the page; it is then aligned to the page's start.
        if (ALo < 0) {
            ALo = 0;
            AHi = Extent;
        }
        return true;
    }
    if (ALo == 0)
        return false;
    // Moving back stops at 0: 200 to 600 moved by -500 becomes 0 to 400.
    const Int64 NewLo = std::max<Int64>(ALo + AStep, 0);
    if (NewLo == ALo)
        return false;
    ALo = NewLo;
    AHi = ALo + Extent;
    return true;
}

} // namespace

// StepFactor is a share of the visible extent: 0.25 on a view 800 wide moves it by 200. Positive
// values go right or up the page.
void TDocWindow::ScrollView(bool AHorizontal, double StepFactor)
{
    const TLongRect& Z = FDrawControl->CurZoom;
    Int64 Top = Z.Top, Left = Z.Left, Bottom = Z.Bottom, Right = Z.Right;
    // References choose the axis, so the checks below are written once and all four edges are
    // stored together.
    Int64& Lo = AHorizontal ? Left : Bottom;
    Int64& Hi = AHorizontal ? Right : Top;
    const double Step = RoundHalfEven(StepFactor * double(Hi - Lo));
    // Checked before the cast, because converting a double outside the range of Int64 is
    // undefined. The negated comparison catches NaN as well.
    if (!(std::fabs(Step) < 9.2e18))
        throw EIntOverflow(QStringLiteral("Arithmetic overflow: scroll step %1").arg(Step));
    // A view already at the edge returns here without a repaint.
    if (Step == 0 ||
        !ScrollAxis(Lo, Hi, AHorizontal ? FDrawControl->MaxX() : FDrawControl->MaxY(), Int64(Step)))
        return;
    SetCurZoomChecked(Top, Left, Bottom, Right);
    CheckPicturePanel();
    {
        // A move by whole pixels moves the picture and draws only what came into view.
        const TSwitchSaver<bool> Scrolling(FScrollPaint, true);
        RepaintFormAndCursor();
    }
    TPoint Cursor;
    // The pointer stayed still while the drawing moved beneath it, so the start point for the
    // arrow keys is worked out anew.
    if (GetCursorInWindow(Cursor))
        FLastArrowPos = FDrawControl->PosXYZ(Cursor, PlaneNormalCoordinate());
}

void TDocWindow::HScroll(double StepFactor)
{
    ScrollView(true, StepFactor);
}

void TDocWindow::VScroll(double StepFactor)
{
    ScrollView(false, StepFactor);
}

void TDocWindow::UpdateScrollBars()
{
    TDefsObject* D = Defs();
    // A whole-page view has nothing to scroll, so the bars are disabled in it.
    const bool Enabled = D && D->ScrollBarsOn() && !FLastRedrawFullScreen;
    const bool AutoHide = D && D->AutoHideScrollBars();
    for (QScrollBar* Bar : {FHScrollBar, FVScrollBar}) {
        Bar->setEnabled(Enabled);
        // Bars that hide themselves get only their enabled state here; showing them is left to
        // FollowAutoHiddenScrollBars.
        if (!AutoHide)
            Bar->setVisible(Enabled);
    }
    LayoutChildren();
    const TLongRect& Z = FDrawControl->CurZoom;
    auto Set = [](QScrollBar* Bar, double AExtent, double AMax, double AStart, bool ATopDown) {
        const QSignalBlocker Quiet(Bar);
        // Avoids the division by a page of no size; the bar then has nowhere to go.
        if (AMax <= 0) {
            Bar->setRange(0, 0);
            return;
        }
        // For 500 of 1000 visible, A is 16000: the large step is 14400, the small step 1600 and
        // the range 0 to 16000. A view starting at 100 puts a horizontal bar at 3200.
        const double A = std::min(AExtent / AMax * ScrollBarMax, double(ScrollBarMax));
        const int Page = std::clamp(int(RoundHalfEven(A)), 0, ScrollBarMax);
        Bar->setProperty("LargeChange", BarIncrement(0.9 * A));
        Bar->setSingleStep(BarIncrement(0.1 * A));
        // Qt's range ends where the page starts.
        Bar->setRange(0, ScrollBarMax - Page);
        Bar->setPageStep(std::max(1, Page));
        const int Start = int(RoundHalfEven(AStart / AMax * ScrollBarMax));
        // The page counts upwards but the bar downwards, so the vertical position is mirrored: in
        // the same example 32000 - 16000 - 3200 = 12800.
        const int Pos = ATopDown ? ScrollBarMax - Page - Start : Start;
        Bar->setValue(Pos);
        Bar->setSliderPosition(Pos);
    };
    if (!FVScrollBar->isHidden() || AutoHide)
        Set(FVScrollBar, double(Z.Top) - Z.Bottom, FDrawControl->MaxY(), Z.Bottom, true);
    if (!FHScrollBar->isHidden() || AutoHide)
        Set(FHScrollBar, double(Z.Right) - Z.Left, FDrawControl->MaxX(), Z.Left, false);
}

// Returns true only when a visible bar was hidden by this call, not when it was hidden already.
bool TDocWindow::ShowVScrollBar(bool Value)
{
    const bool WasVisible = !FVScrollBar->isHidden();
    // A bar that is just appearing is placed beside the divider tabs, which would otherwise share
    // the same edge.
    if (Value && !WasVisible && FDividerTabs && !FDividerTabs->isHidden())
        FVScrollBar->move(FDividerTabs->x() - FVScrollBar->width() - 4, FVScrollBar->y());
    FVScrollBar->setVisible(Value);
    return WasVisible && !Value;
}

bool TDocWindow::ShowHScrollBar(bool Value)
{
    const bool WasVisible = !FHScrollBar->isHidden();
    // The same for the bottom edge: the bar goes above the page tabs.
    if (Value && !WasVisible && FPageTabsPanel && !FPageTabsPanel->isHidden())
        FHScrollBar->move(FHScrollBar->x(), FPageTabsPanel->y() - FHScrollBar->height() - 4);
    FHScrollBar->setVisible(Value);
    return WasVisible && !Value;
}

int TDocWindow::HScrollBarScroll(int APos)
{
    const int Old = FHScrollBar->value();
    try {
        // Steps are computed from the old value without regard to the range, so the target is
        // limited here.
        const int Pos = std::clamp(APos, FHScrollBar->minimum(), FHScrollBar->maximum());
        // The page step stands for one visible extent: with a page step of 16000, moving the bar
        // by 1600 scrolls a tenth of the view.
        HScroll(double(Pos - Old) / std::max(1, FHScrollBar->pageStep()));
    } catch (const std::exception& E) {
        // The call comes from a Qt slot, through which an exception must not pass; it is logged
        // and the bar goes to 0.
        LogMessage(QStringLiteral("Document window \"%1\": horizontal scrolling failed: %2")
                       .arg(windowTitle(), QString::fromUtf8(E.what())));
        return 0;
    }
    // Read after the scroll, when UpdateScrollBars has set the bar to the view actually reached.
    return FHScrollBar->value();
}

int TDocWindow::VScrollBarScroll(int APos)
{
    const int Old = FVScrollBar->value();
    try {
        const int Pos = std::clamp(APos, FVScrollBar->minimum(), FVScrollBar->maximum());
        // The difference is reversed against the horizontal bar, because a growing value moves the
        // bar down and the view down the page.
        VScroll(double(Old - Pos) / std::max(1, FVScrollBar->pageStep()));
    } catch (const std::exception& E) {
        LogMessage(QStringLiteral("Document window \"%1\": vertical scrolling failed: %2")
                       .arg(windowTitle(), QString::fromUtf8(E.what())));
        return 0;
    }
    return FVScrollBar->value();
}

// ---------------------------------------------------------------- wheel, gesture, cursor

void TDocWindow::FormMouseWheel(int AWheelDelta, Qt::KeyboardModifiers AShift, bool& AHandled)
{
    AHandled = false;
    // While messages are being processed or a zoom box is open the wheel is left unhandled, and
    // wheelEvent then ignores the event.
    if (ProcessMessagesBusy() || FCommandMode == M_ZoomLL || FCommandMode == M_ZoomRH)
        return;
    AHandled = true;
    TDefsObject* D = Defs();
    const bool Ctrl = AShift & Qt::ControlModifier;
    const bool WheelZooms = D && D->MouseWheelFunction() == 1;
    // Ctrl reverses the configured use of the wheel: it scrolls where the wheel zooms, and zooms
    // where the wheel scrolls.
    if (WheelZooms != Ctrl) {
        if (AWheelDelta > 0)
            ZoomIn();
        else if (!FLastRedrawFullScreen)
            ZoomOut();
        return;
    }
    // A whole page cannot be scrolled, yet the event still counts as handled.
    if (FLastRedrawFullScreen)
        return;
    // One wheel event moves a quarter of the visible extent, whatever the size of its delta.
    const double Factor = AWheelDelta > 0 ? 0.25 : -0.25;
    if (AShift & Qt::ShiftModifier)
        HScroll(Factor);
    else
        VScroll(Factor);
}

void TDocWindow::wheelEvent(QWheelEvent* AEvent)
{
    bool Handled = false;
    FormMouseWheel(AEvent->angleDelta().y(), AEvent->modifiers(), Handled);
    AEvent->setAccepted(Handled);
}

// Returns true if a bar was hidden by this call, which tells the caller that a strip of the
// drawing has been uncovered.
bool TDocWindow::FollowAutoHiddenScrollBars(const QPoint& APos)
{
    TDefsObject* D = Defs();
    if (!D || !D->AutoHideScrollBars() || !FDrawingLoaded)
        return false;
    // Each enabled bar shows while the pointer is in the strip along its edge of the drawing area.
    TRect Area;
    GetWindowRect(Area);
    bool Hidden = false;
    // For an area ending at 799 and a bar 16 wide, the strip is the columns 784 to 799.
    if (FVScrollBar->isEnabled())
        Hidden |= ShowVScrollBar(APos.x() > Area.Right - FVScrollBar->sizeHint().width() &&
                                 APos.x() <= Area.Right && APos.y() <= Area.Bottom);
    if (FHScrollBar->isEnabled())
        Hidden |= ShowHScrollBar(APos.y() > Area.Bottom - FHScrollBar->sizeHint().height() &&
                                 APos.y() <= Area.Bottom && APos.x() <= Area.Right);
    return Hidden;
}

void TDocWindow::ZoomGesture(bool ABegin, const QPoint& ALocation, int ADistance)
{
    if (ABegin) {
        gsPoint1 = ALocation;
        gspoint2 = QPoint(0, 0);
        gsDistance = ADistance;
        return;
    }
    gspoint2 = ALocation;
    // Integer division drops changes below 10: from 100 to 125 the step is 2, from 100 to 108 it
    // is 0. Only its sign counts, so one call makes at most one zoom step.
    const int Step = (ADistance - gsDistance) / 10;
    gsDistance = ADistance;
    if (Step > 0)
        ZoomIn();
    else if (Step < 0)
        ZoomOut();
}

// Directions are 0 left, 1 right, 2 down and, by the default branch, up. The way is added to
// FLastArrowPos and not to the pointer's pixel, so rounding to pixels does not add up over many
// steps.
void TDocWindow::MoveCursorBySnap(int Direction, int Count)
{
    TPoint Cursor;
    if (!GetCursorInWindow(Cursor))
        return;
    const TDrawControl& DC = *FDrawControl;
    const TXYDirection Plane = FXYico ? FXYico->Direction() : d_XY;
    const bool Horizontal = Direction == 0 || Direction == 1;
    const double PerPixel = Horizontal ? DC.DivX() : DC.DivY();
    double Step = double(Count) * FMouseSnap.Snap;
    // A step smaller than one pixel might not move the pointer visibly, so about a pixel is added:
    // a step of 3 at 10 units per pixel becomes 13.
    if (Step < PerPixel)
        Step = std::trunc(Step + PerPixel + 0.5);
    const Integer S = CheckedCoordinate(Step);
    T3DLongPoint Offset{};
    const bool Iso = DC.ISOmetric();
    // In an isometric view the arrows follow the axes of the drawing plane: sideways in the YZ
    // plane changes Y with the sign reversed, and up or down outside the XY plane changes Z.
    switch (Direction) {
    case 0:
        (Iso && Plane == d_YZ ? Offset.Y : Offset.X) = Iso && Plane == d_YZ ? S : -S;
        break;
    case 1:
        (Iso && Plane == d_YZ ? Offset.Y : Offset.X) = Iso && Plane == d_YZ ? -S : S;
        break;
    case 2:
        (Iso && Plane != d_XY ? Offset.Z : Offset.Y) = -S;
        break;
    default:
        (Iso && Plane != d_XY ? Offset.Z : Offset.Y) = S;
        break;
    }
    T3DLongPoint P{CheckedCoordinate(Int64(FLastArrowPos.X) + Offset.X),
                   CheckedCoordinate(Int64(FLastArrowPos.Y) + Offset.Y),
                   CheckedCoordinate(Int64(FLastArrowPos.Z) + Offset.Z)};
    // Snapped after adding, since the enlarged step for small snaps need not lie on the snap grid.
    SnapPoint(P, FMouseSnap);
    PlaceArrowCursor(P);
}

void TDocWindow::PlaceArrowCursor(const T3DLongPoint& APoint)
{
    const TPoint Screen = FDrawControl->ScrXY(APoint);
    // A target outside the drawing area leaves both the pointer and the remembered position
    // unchanged.
    if (!InDrawingArea(Screen))
        return;
    // Set before the pointer moves, so that the flag is in place when the resulting mouse move is
    // handled.
    FArrowKeys = true;
    FLastArrowPos = APoint;
    QCursor::setPos(mapToGlobal(QPoint(Screen.X, Screen.Y)));
}

namespace {

// APos goes in as the start of the search and comes back as the place of the object found. Callers
// comparing two lists therefore need a separate copy for each.
TMainObject* FindNextInList(const TObjectList* AList, int Direction, T3DLongPoint& APos)
{
    if (!AList)
        return nullptr;
    switch (Direction) {
    case 0:
        return AList->FindNextObjLeft(APos);
    case 1:
        return AList->FindNextObjRight(APos);
    case 2:
        return AList->FindNextObjDown(APos);
    default:
        return AList->FindNextObjUp(APos);
    }
}

// Of two finds from one start, the one nearer in the direction.
bool NearerInDirection(int Direction, const T3DLongPoint& A, const T3DLongPoint& B)
{
    // Going left, both finds lie left of the start, so the one with the larger X is nearer; going
    // right it is the smaller. Equal positions give false.
    switch (Direction) {
    case 0:
        return A.X > B.X;
    case 1:
        return A.X < B.X;
    case 2:
        return A.Y > B.Y;
    default:
        return A.Y < B.Y;
    }
}

} // namespace

// The current command decides which kind of object is looked for. The view is then brought to the
// object before the pointer is placed on it, as PlaceArrowCursor refuses points outside the
// drawing area.
void TDocWindow::JumpToNextObject(int Direction)
{
    TPoint Cursor;
    if (!FCurPage || !GetCursorInWindow(Cursor))
        return;
    T3DLongPoint Pos = FLastArrowPos;
    TMainObject* Found = nullptr;
    if (FCurCommand == c_Symbol) {
        if (!FInDesignSymbol)
            Found = FindNextInList(FCurPage->Symbols(), Direction, Pos);
        else if (FSymbolMode == sm_Connection)
            Found = FindNextInList(FCurPage->Connections(), Direction, Pos);
    } else if (FCurCommand == c_Text) {
        T3DLongPoint TextPos = FLastArrowPos, FieldPos = FLastArrowPos;
        TMainObject* Text = FindNextInList(FCurPage->Texts(), Direction, TextPos);
        TMainObject* Field = FindNextInList(FCurPage->DataFields(), Direction, FieldPos);
        // The field must be strictly nearer to win, so a text and a field at the same coordinate
        // give the text.
        if (Text && (!Field || !NearerInDirection(Direction, FieldPos, TextPos))) {
            Found = Text;
            Pos = TextPos;
        } else if (Field) {
            Found = Field;
            Pos = FieldPos;
        }
    } else if (FCurCommand == c_Arc) {
        Found = FindNextInList(FCurPage->Arcs(), Direction, Pos);
    }
    if (!Found)
        return;
    // Asks for a box of 500 units around the object, so the view moves only if that surrounding is
    // not yet visible.
    AdjustZoomToRect(
        TLongRect{CheckedCoordinate(Int64(Pos.Y) + 250), CheckedCoordinate(Int64(Pos.X) - 250),
                  CheckedCoordinate(Int64(Pos.Y) - 250), CheckedCoordinate(Int64(Pos.X) + 250)});
    // Pending events are handled before the screen position is computed, so that it belongs to the
    // final view.
    ProcessMessagesGuarded();
    PlaceArrowCursor(Pos);
}

// ---------------------------------------------------------------- progress gauge

namespace {

int GaugeIntervalMs = 50;

} // namespace

void TDocWindow::SetGaugeInterval(int AMs)
{
    // One value for the whole program, shared by the gauges of all document windows.
    GaugeIntervalMs = AMs;
}

// The outline for AProgress, XORed into the back buffer; only the pixels it covers are shown
// again, the drawing is never repainted for it.
void TDocWindow::GaugeDraw(int AProgress)
{
    // A maximum of 0 or less switches the gauge off and also guards the division below.
    if (FGaugeMaxValue <= 0)
        return;
    FitBackBuffer();
    const TPoint Win = FDrawControl->WinPixels;
    const double P = double(AProgress) / FGaugeMaxValue;
    // The inset from each side is half the progress: at 50 of 100 in a window 800 wide it is 200,
    // so the outline runs from 201 to 597 and closes in on the middle as work goes on.
    const Integer XI = Integer(RoundHalfEven(P * Win.X)) / 2;
    const Integer YI = Integer(RoundHalfEven(P * Win.Y)) / 2;
    TCanvas& C = *FDrawControl->Canvas();
    // A copy, since the canvas's own pen is altered next. Page drawing uses the same canvas and
    // must find its tools as they were.
    const TPen OldPen = C.Pen();
    const TBrushStyle OldBrush = C.Brush().Style();
    C.Pen().SetStyle(psSolid);
    C.Pen().SetWidth(3);
    C.Pen().SetColor(Defs() ? Defs()->CrossColor() : TColor(0xFFFFFF));
    // XOR makes the second drawing at the same progress remove the first. Calls must therefore
    // come in pairs with equal values, which FGaugeShown ensures.
    C.Pen().SetMode(pmXor);
    C.Brush().SetStyle(bsClear);
    const int Left = XI + 1, Top = YI + 2, Right = Win.X - XI - 3, Bottom = Win.Y - YI - 3;
    C.Rectangle(Left, Top, Right, Bottom);
    C.Brush().SetStyle(OldBrush);
    C.Pen().SetMode(OldPen.Mode());
    C.Pen().SetWidth(OldPen.Width());
    C.Pen().SetColor(OldPen.Color());
    C.Pen().SetStyle(OldPen.Style());
    if (!isVisible())
        return;
    // The pen's three pixels around each edge, with a pixel to spare.
    const QRect Outer = QRect(QPoint(Left - 3, Top - 3), QPoint(Right + 3, Bottom + 3));
    // The rectangle is grown by 3 pixels and the same rectangle shrunk by 6 is taken out, leaving
    // a ring 6 pixels wide along the outline.
    const QRegion Outline = QRegion(Outer).subtracted(QRegion(Outer.adjusted(6, 6, -6, -6)));
    // While set, paintEvent shows the buffer without painting the page anew, and FitBackBuffer
    // leaves the canvas alone.
    FGaugePainting = true;
    repaint(Outline.intersected(rect()));
    FGaugePainting = false;
}

// Draws the first outline at progress 0, which the first visible update then erases.
void TDocWindow::StartGauge(int AMaxValue)
{
    FGaugeProgress = 0;
    FGaugeShown = 0;
    FGaugeMaxValue = AMaxValue;
    GaugeDraw(FGaugeShown);
    FGaugeClock.start();
}

void TDocWindow::UpdateGauge(int AProgress)
{
    // AProgress is an increment. It is added even when the outline is not moved, so skipped
    // updates are not lost.
    FGaugeProgress += AProgress;
    // A save reports each page: the outline moves at most every interval.
    if (FGaugeClock.isValid() && FGaugeClock.elapsed() < GaugeIntervalMs)
        return;
    // Erases the outline at the progress last drawn, then draws the new one. FGaugeShown may
    // change only between these two calls.
    GaugeDraw(FGaugeShown);
    FGaugeShown = FGaugeProgress;
    GaugeDraw(FGaugeShown);
    FGaugeClock.start();
}

void TDocWindow::EndGauge()
{
    // Takes the last outline out of the buffer. FGaugeShown must still hold its progress here, so
    // it is reset only afterwards.
    GaugeDraw(FGaugeShown);
    FGaugeProgress = 0;
    FGaugeShown = 0;
    FGaugeClock.invalidate();
}

// ---------------------------------------------------------------- command handlers

void TDocWindow::ViewZoomClick(QObject* Sender)
{
    if (Allowed(ci_ViewZoom, Sender))
        ViewDoZoom();
}

void TDocWindow::ViewZoomInClick(QObject* Sender)
{
    if (Allowed(ci_ViewZoomIn, Sender))
        ZoomIn();
}

void TDocWindow::ViewZoomOutClick(QObject* Sender)
{
    if (Allowed(ci_ViewZoomOut, Sender))
        ZoomOut();
}

void TDocWindow::ViewZoomPrevClick(QObject* Sender)
{
    if (Allowed(ci_ViewZoomPrev, Sender))
        ShowPrevZoom();
}

// Zooms to the rectangle that holds both the page's contents and its two headers, whichever of
// them exist.
void TDocWindow::ViewZoomAllClick(QObject* Sender)
{
    if (!Allowed(ci_ViewZoomAll, Sender) || !FCurPage)
        return;
    TLongRect R;
    bool Any = FCurPage->PageLongRect(R, false, true, true, false);
    for (int I = 1; I <= 2; ++I) {
        TGdrSymbol* Header = FCurPage->GetPageHeaders(I);
        if (!Header)
            continue;
        TLongRect H;
        Header->SymbolLongRect(H);
        // The header's extent is divided by the page scale, so it can be joined with the rectangle
        // of the contents.
        if (FCurPage->Scale() != 1 && FCurPage->Scale() > 0)
            ScaleLongRect(H, 1.0 / FCurPage->Scale());
        // R holds nothing useful until the first extent is found, so that one is copied instead of
        // joined.
        if (!Any) {
            R = H;
            Any = true;
            continue;
        }
        // Two opposite corners are enough to make R include the whole header.
        ExtendLongRect(TLongPoint{H.Left, H.Bottom}, R);
        ExtendLongRect(TLongPoint{H.Right, H.Top}, R);
    }
    // With nothing on the page, or an extent of no width or height, the view stays as it is.
    if (!Any || R.Right <= R.Left || R.Top <= R.Bottom)
        return;
    FDrawControl->CurZoom = R;
    FFullScreen = false;
    FLastRedrawFullScreen = false;
    Redraw();
}

void TDocWindow::ViewUserViewClick(QObject* Sender)
{
    if (!Allowed(ci_ViewUserView, Sender) || !FCurPage)
        return;
    TLongRect View;
    // Without a stored view the user is not asked and goes straight on to defining one.
    int Choice = 1;
    if (UserViewOfPage(View)) {
        bool Checked = false;
        // Only the part of the size name before the first bar character is shown in the question.
        const String Size = FCurPage->SizeName().section(u'|', 0, 0);
        Choice = MessageDialogEx(GetLanguageText(1966), Format(GetLanguageText(1969), {Size}),
                                 mtConfirmation, 3, 1, GetLanguageText(1967), GetLanguageText(1968),
                                 GetLanguageText(56), String(), true, false, String(), Checked);
    }
    if (Choice == 1) {
        // The whole page is shown first so that the box can be drawn anywhere on it. The flag then
        // makes DoViewZoom store the box when the zoom is completed.
        FullScreenRedraw();
        FCreateUserView = true;
        ViewZoomClick(Sender);
    } else if (Choice == 2) {
        if (TDefsObject* D = Defs()) {
            TLongRect Stored;
            D->GetUserViewSizes(FCurPage->SizeName(), Stored);
            // The stored view is removed by marking it with Left = -1; its other edges are written
            // back as they were read.
            Stored.Left = -1;
            D->SetUserViewSizes(FCurPage->SizeName(), Stored);
        }
        FullScreenRedraw();
    }
}

// Shows the stored view for this page size, or the whole page if there is none.
void TDocWindow::ViewHomeClick(QObject* Sender)
{
    if (!Allowed(ci_ViewHome, Sender))
        return;
    if (!FLastRedrawFullScreen)
        CheckPicturePanel();
    TLongRect View;
    if (!UserViewOfPage(View)) {
        FullScreenRedraw();
        return;
    }
    FDrawControl->CurZoom = View;
    FFullScreen = false;
    FLastRedrawFullScreen = false;
    Redraw();
}

void TDocWindow::ViewRedrawClick(QObject* Sender)
{
    if (Allowed(ci_ViewRedraw, Sender))
        ZoomRedraw();
}

void TDocWindow::ViewPrevSelectedZoomClick(QObject* Sender)
{
    if (!Allowed(ci_ViewPrevSelectedZoom, Sender))
        return;
    ViewPrevSelectedPageClick(nullptr);
}

void TDocWindow::ViewShowTextsClick(QObject* Sender)
{
    if (!Allowed(ci_ViewShowTexts, Sender))
        return;
    ShowTextTypes = !ShowTextTypes;
    if (IDocWindowHost* Host = DocWindowHost())
        Host->SetActionChecked(ci_ViewShowTexts, ShowTextTypes);
    Redraw();
}

// A whole page cannot scroll, so the pointer is moved four snaps instead; otherwise the view moves
// by half its extent. The other three scroll commands follow the same pattern.
void TDocWindow::ViewScrollLeftClick(QObject* Sender)
{
    if (!Allowed(ci_ViewScrollLeft, Sender))
        return;
    if (FLastRedrawFullScreen)
        MoveCursorBySnap(0, 4);
    else
        HScroll(-0.5);
}

void TDocWindow::ViewScrollRightClick(QObject* Sender)
{
    if (!Allowed(ci_ViewScrollRight, Sender))
        return;
    if (FLastRedrawFullScreen)
        MoveCursorBySnap(1, 4);
    else
        HScroll(0.5);
}

// Up the page is the direction of growing Y, hence the positive factor and direction 3.
void TDocWindow::ViewScrollUpClick(QObject* Sender)
{
    if (!Allowed(ci_ViewScrollUp, Sender))
        return;
    if (FLastRedrawFullScreen)
        MoveCursorBySnap(3, 4);
    else
        VScroll(0.5);
}

void TDocWindow::ViewScrollDownClick(QObject* Sender)
{
    if (!Allowed(ci_ViewScrollDown, Sender))
        return;
    if (FLastRedrawFullScreen)
        MoveCursorBySnap(2, 4);
    else
        VScroll(-0.5);
}

// The plain arrow commands move the pointer by one snap, where the scroll commands use four.
void TDocWindow::ViewLeftClick(QObject*)
{
    MoveCursorBySnap(0, 1);
}

void TDocWindow::ViewRightClick(QObject*)
{
    MoveCursorBySnap(1, 1);
}

void TDocWindow::ViewUpClick(QObject*)
{
    MoveCursorBySnap(3, 1);
}

void TDocWindow::ViewDownClick(QObject*)
{
    MoveCursorBySnap(2, 1);
}

void TDocWindow::ViewObjLeftClick(QObject*)
{
    JumpToNextObject(0);
}

void TDocWindow::ViewObjRightClick(QObject*)
{
    JumpToNextObject(1);
}

void TDocWindow::ViewObjUpClick(QObject*)
{
    JumpToNextObject(3);
}

void TDocWindow::ViewObjDownClick(QObject*)
{
    JumpToNextObject(2);
}

void TDocWindow::MarkersOnOff(QObject*)
{
    ShowMarkers = !ShowMarkers;
    if (IDocWindowHost* Host = DocWindowHost())
        Host->SetActionChecked(ci_ViewShowMarkers, ShowMarkers);
    Redraw();
}

void TDocWindow::UpdateViewMenu(QObject*)
{
    if (IDocWindowHost* Host = DocWindowHost())
        Host->ViewMenuHook(*this);
}

void TDocWindow::StandardPopup(const QPoint& AGlobalPos, Qt::KeyboardModifiers AModifiers)
{
    // Position and modifiers are stored first, so they are already set when the host's hook is
    // called with this window.
    FPopupMenuPos = AGlobalPos;
    FPopupModifiers = AModifiers;
    if (IDocWindowHost* Host = DocWindowHost())
        Host->StandardPopupHook(*this);
}

void TDocWindow::contextMenuEvent(QContextMenuEvent* AEvent)
{
    // A right click opens the menu from the mouse handler; here only the keyboard's menu key.
    if (AEvent->reason() == QContextMenuEvent::Keyboard)
        StandardPopup(mapToGlobal(QPoint(FLastMousePos.X, FLastMousePos.Y)), AEvent->modifiers());
    // Accepted for either cause, so the event does not go on to the parent widget.
    AEvent->accept();
}
