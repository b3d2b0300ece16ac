/*
 * Converts between page coordinates and canvas pixels, and draws lines, dots, arcs, rectangles,
 * grids and text through that conversion. SetParms turns the window, the page size and CurZoom
 * into units per pixel (FDivX, FDivY) and view origins (FZoomLoX, FZoomLoY), each kept with and
 * without the drawing scale. ScrXY applies the arc and symbol parameters, which callers switch on
 * before a drawing and off after it, and then calls the projection that SetPageType selected
 * through FFScrXY. BandCopy makes copies of the control that draw on canvases of their own, and
 * TakeBandResults merges what they recorded back into one control.
 */
#include "model/DrawControl.h"

#include "foundation/Angles.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/Quantities.h"
#include "model/CanvasRoutines.h"
#include "model/DrawServices.h"
#include "model/DrawSwitches.h"
#include "model/Markable.h"
#include "model/TextFont.h"
#include "platform/graphics/Canvas.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Rounding.h"

#include <QCoreApplication>
#include <QThread>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <utility>
#include <vector>

namespace {

TPageRefFrameHandlerFactory GRefFrameHandlerFactory;

constexpr double MaxInt = 2147483647.0;
constexpr double MinInt = -2147483648.0;

// NaN fails both comparisons and so counts as not fitting, like the infinities; the rounding
// functions below rely on this to catch the result of a division by zero.
bool FitsInteger(double V)
{
    return V >= MinInt && V <= MaxInt;
}

// Out of line and marked cold, so that the inlined RoundChecked carries just a comparison and a
// call.
[[noreturn, gnu::cold, gnu::noinline]] void RaiseRangeCheck()
{
    throw ERangeError(QStringLiteral("Range check error"));
}

// Rounded to nearest, halves to even; ERangeError when the result leaves 32 bits.
inline Integer RoundChecked(double V)
{
    const double R = RoundHalfEven(V);
    if (!FitsInteger(R))
        RaiseRangeCheck();
    return Integer(R);
}

// Rounded; 2147483647 when the result leaves 32 bits.
Integer RoundOrMax(double V)
{
    const double R = RoundHalfEven(V);
    // The maximum stands for overflow on either side and for NaN: 3e9 and -3e9 both give
    // 2147483647.
    return FitsInteger(R) ? Integer(R) : 2147483647;
}

// Switches the arc transform off again when a drawing leaves, also by an exception, so that a
// failed arc never leaves the context turned.
class TArcParmsGuard {
public:
    // Starts unarmed: ArcParmsOff puts FOldOrientation back, which is meaningful only after
    // SetArcParms has stored it. Arm therefore follows SetArcParms, and Release disarms, so that
    // the destructor does not restore a second time.
    explicit TArcParmsGuard(TDrawControl& ADCt) : FDCt(ADCt) {}
    ~TArcParmsGuard()
    {
        if (FActive)
            FDCt.ArcParmsOff();
    }
    void Arm() { FActive = true; }
    void Release()
    {
        if (FActive)
            FDCt.ArcParmsOff();
        FActive = false;
    }

private:
    TDrawControl& FDCt;
    bool FActive = false;
};

// Keeps pen and brush of a canvas for the life of the saver.
class TToolSaver {
public:
    // Keeps style, width, colour and mode of the pen and style and colour of the brush; a change
    // to the canvas font outlives the saver. The canvas must live longer than the saver.
    explicit TToolSaver(TCanvas& ACanvas)
        : FCanvas(ACanvas), FPen(ACanvas.Pen()), FBrush(ACanvas.Brush())
    {}
    ~TToolSaver()
    {
        TPen& P = FCanvas.Pen();
        P.SetStyle(FPen.Style());
        P.SetWidth(FPen.Width());
        P.SetColor(FPen.Color());
        P.SetMode(FPen.Mode());
        SetBrushStyleColor(FCanvas.Brush(), FBrush.Style(), FBrush.Color());
    }

private:
    TCanvas& FCanvas;
    TPen FPen;
    TBrush FBrush;
};

// Cosine and sine of the step angles 2 pi / N * K for K from 0 to 2N + 1 (an arc may run on past
// one turn), computed by the same expression as before, so the points stay bit for bit.
struct TArcStepTable {
    int Steps = 0;
    std::vector<std::pair<double, double>> CosSin;
    explicit TArcStepTable(int N) : Steps(N)
    {
        // For N = 24 this makes 50 entries, K = 0 to 49, two full turns and a little more.
        // Make3DArc checks K against the size and computes any angle outside the table itself.
        for (int K = 0; K <= 2 * N + 1; ++K) {
            // Make3DArc's fallback evaluates this same expression in the same order, so a tabled
            // point and a computed one agree to the last bit. Change both together.
            const double Rad = 2 * std::numbers::pi / N * K;
            CosSin.emplace_back(std::cos(Rad), std::sin(Rad));
        }
    }
};

// The tables of the two arc resolutions; null for any other.
const TArcStepTable* ArcStepTable(Integer ASteps)
{
    // Built on the first call. The language guarantees that a local static is initialised once
    // even when threads race for it, and the tables are const afterwards, so controls on several
    // threads can share them.
    static const TArcStepTable Low(24), High(72);
    return ASteps == 24 ? &Low : ASteps == 72 ? &High : nullptr;
}

} // namespace

// Reaches only controls constructed or copied after the call, since the constructor and the
// handler slot's copy constructor ask the factory at that moment. A control without a handler
// reports no reference frames, answers null for a position and leaves page reference IDs alone.
void SetPageRefFrameHandlerFactory(TPageRefFrameHandlerFactory AFactory)
{
    GRefFrameHandlerFactory = std::move(AFactory);
}

bool HasPageRefFrameHandlerFactory()
{
    return bool(GRefFrameHandlerFactory);
}

bool TDrawControl::HasRefFrames() const
{
    return FCurPageRefFrameCompute.Handler && FCurPageRefFrameCompute.Handler->HasRefFrames();
}

TObjectRefID* TDrawControl::GetPosRefID(const T3DLongPoint& APos, const TObjectRefID* ARefID) const
{
    TPageRefFrameHandler* H = FCurPageRefFrameCompute.Handler.get();
    return H ? H->GetPosRefID(APos, ARefID) : nullptr;
}

void TDrawControl::GetReferenceIDs(TObjectRefID* APageRefID, const TLines* Frames)
{
    if (TPageRefFrameHandler* H = FCurPageRefFrameCompute.Handler.get())
        H->GetReferenceIDs(APageRefID, Frames);
}

// ---- life

TDrawControl::TDrawControl(TCanvas* AHandle, TCanvas* ACanvas)
    : FAltFontCheck(std::make_shared<TFontCheck>()), FAltPenIndex(PenColor(Co_Black)),
      FCanvas(ACanvas), FHandle(AHandle), FISOangle(std::numbers::pi / 6),
      FMarkColor(PenColor(Co_Black)), FPenArray(PenColors())
{
    if (GRefFrameHandlerFactory)
        FCurPageRefFrameCompute.Handler = GRefFrameHandlerFactory();
    SetAllLaysVisible(1);
    // Selects the projection functions that ScrXY and ScrXYSize call through, so conversions have
    // a valid target as soon as the constructor ends.
    SetPageType(pt_Schematic);
}

// A copied control does not share the handler of its source: it gets a fresh one from the factory,
// and only if the source had one. Nothing the source's handler has gathered comes along, which is
// why TakeBandResults swaps handlers explicitly.
TDrawControl::TFrameHandlerSlot::TFrameHandlerSlot(const TFrameHandlerSlot& AOther)
{
    if (AOther.Handler && GRefFrameHandlerFactory)
        Handler = GRefFrameHandlerFactory();
}

std::unique_ptr<TDrawControl> TDrawControl::BandCopy(TCanvas* ACanvas) const
{
    std::unique_ptr<TDrawControl> Band(new TDrawControl(*this));
    // The canvas is the one thing replaced; view, colours, layers and switches are those of the
    // source at this moment, and later changes to the source do not reach the band.
    Band->FCanvas = ACanvas;
    return Band;
}

TDrawControl& TDrawControl::AssignState(const TDrawControl& AOther)
{
    // Canvas and handle stay with the control they were given to, so they are set aside before the
    // whole-object assignment overwrites them and put back afterwards.
    TCanvas* const Canvas = FCanvas;
    TCanvas* const Handle = FHandle;
    *this = AOther;
    FCanvas = Canvas;
    FHandle = Handle;
    return *this;
}

void TDrawControl::TakeBandResults(const std::vector<std::unique_ptr<TDrawControl>>& ABands)
{
    if (ABands.empty())
        return;
    // The first band supplies the general state, such as switches and factors. The results that
    // can differ from band to band, the layer flags and the recorded model changes, are gathered
    // from all of them below.
    TDrawControl& First = *ABands.front();
    AssignState(First);
    // Bit 0x80 of a layer's mode is collected by OR, so a layer flagged in a single band ends up
    // flagged here: mode 0x02 in the first band and 0x82 in the second give 0x82. The other bits
    // come from the first band alone.
    for (const auto& Band : ABands)
        for (std::size_t I = 0; I < LayControl.LaysModes.size(); ++I)
            LayControl.LaysModes[I] |= Byte(Band->LayControl.LaysModes[I] & 0x80);
    // The handler the first band drew with moves here together with what it holds; this control's
    // former handler goes to the band and ends with it.
    std::swap(FCurPageRefFrameCompute.Handler, First.FCurPageRefFrameCompute.Handler);
    SetBand(nullptr, TBandCell{});
    // Drops any list taken over with the first band's state. The loop below runs that band's
    // changes from the band itself, and keeping a second copy would invite running them twice.
    FModelChanges.clear();
    for (const auto& Band : ABands) {
        // Changes run on the calling thread, in band order and within a band in the order
        // recorded, so the result does not depend on which band finished drawing first.
        for (const auto& Change : Band->FModelChanges)
            Change();
        Band->FModelChanges.clear();
    }
}

TDrawControl::~TDrawControl()
{
    RestoreColors();
}

// ---- set-up per view and page

void TDrawControl::SetParms(const TRect& WindowRect, const TLongPoint& PageSize, bool AFullScreen,
                            bool FixShrinkProblem)
{
    // The view as asked for. The right and top edges of CurZoom are recomputed further down, and
    // the last block may put this one back.
    const TLongRect Remembered = CurZoom;
    // Right and Bottom count as inside the window: 0 to 799 makes 800 pixels. A size of zero
    // becomes 1, because the sizes are divisors below.
    WinPixels.X = WindowRect.Right - WindowRect.Left + 1;
    WinPixels.Y = WindowRect.Bottom - WindowRect.Top + 1;
    if (WinPixels.X == 0)
        WinPixels.X = 1;
    if (WinPixels.Y == 0)
        WinPixels.Y = 1;
    FWinTop = WindowRect.Top;
    FWinLeft = WindowRect.Left;
    FWinRect = TRect{0, 0, WinPixels.X, WinPixels.Y};
    // A page of no size (a sheet of 0 x 0 from a file or a client) shows one unit a pixel:
    // divided by its size every length on the screen would be infinite.
    FDivX = std::max<double>(PageSize.X, WinPixels.X) / WinPixels.X / FScale / FDocScale;
    // Units per pixel: a page 8000 long on 800 pixels gives 10 at scale 1. A page smaller than the
    // window is taken to be as large as the window, so the factor before scaling is at least 1.
    FDivY = std::max<double>(PageSize.Y, WinPixels.Y) / WinPixels.Y / FScale / FDocScale;
    StoreDivXY();
    const TLongPoint Offset = DocOffset();
    // The page position of the last pixel column and row at whole-page factors. It must be
    // computed here, before the zoomed branch below replaces FDivX and FDivY.
    FMaxX = RoundOrMax((WinPixels.X - 1) * FDivX - Offset.X);
    FMaxY = RoundOrMax((WinPixels.Y - 1) * FDivY - Offset.Y);
    // A view without width or height offers nothing to zoom to, so it shows the whole page
    // whatever AFullScreen says.
    FFullScreenDraw =
        CurZoom.Right == CurZoom.Left || CurZoom.Top == CurZoom.Bottom ? true : AFullScreen;
    if (FFullScreenDraw) {
        FZoomLoX = FZoomLoXNoScale = -Offset.X;
        FZoomLoY = FZoomLoYNoScale = -Offset.Y;
        CurZoom.Left = CurZoom.Bottom = 0;
        // The zoomed branch leaves this alone, so it keeps the value of the last whole-page
        // set-up; GetLinePenWidth uses it for widths that do not follow the zoom.
        FDivXNoScaleFullScreen = FDivX * FScale;
    } else {
        // The view's extent over the pixels: a view 4000 wide on 800 pixels gives 5 units per
        // pixel. The difference is taken in double because two 32-bit edges can lie further apart
        // than 32 bits hold.
        const double DX = (double(CurZoom.Right) - CurZoom.Left) / WinPixels.X;
        const double DY = (double(CurZoom.Top) - CurZoom.Bottom) / WinPixels.Y;
        if (std::isfinite(DX) && std::isfinite(DY)) {
            FDivX = DX == 0 ? 1 : DX;
            FDivY = DY == 0 ? 1 : DY;
        } else {
            CurZoom.Left = CurZoom.Bottom = 0;
            FDivX = FDivY = 1;
            String Text = GetLanguageText(1320);
            const int Cut = Text.indexOf(QStringLiteral("&&"));
            if (Cut > 0)
                Text.truncate(Cut);
            ShowDrawMessage(Text);
        }
        StoreDivXY();
        FZoomLoXNoScale = RoundOrMax(CurZoom.Left * FScale) - Offset.X;
        FZoomLoYNoScale = RoundOrMax(CurZoom.Bottom * FScale) - Offset.Y;
        FZoomLoX = CurZoom.Left - Offset.X;
        FZoomLoY = CurZoom.Bottom - Offset.Y;
    }
    // An unscaled length is the scaled one times FScale, and its factor grows alike. With FScale 2
    // and FDivX 5, a scaled length of 50 and an unscaled one of 100 both take 10 pixels.
    FDivXNoScale = FDivX * FScale;
    FDivYNoScale = FDivY * FScale;
    // The far edges of the last column and the top row: the view read back keeps the width and
    // height it was asked for, as the left edge of the last column lost a pixel a paint.
    CurZoom.Right = PosX(WindowRect.Right + 1);
    CurZoom.Top = PosY(WindowRect.Top);
    // The factors have changed, so the font must work out its character widths again before it is
    // next used.
    if (TTextFont* Font = TextFont())
        Font->SetWidthsCalculated(false);
    // StoreDivXY gives both axes one factor, so the recomputed right or top edge can differ from
    // the one requested. Putting the remembered view back keeps repeated set-ups from shifting it
    // step by step.
    if (FixShrinkProblem && !FFullScreenDraw) {
        // The link's functions may be unset, and calling an empty one would throw, so it is tested
        // before the call.
        const bool Awake = MainFormLink().AwakeBool && MainFormLink().AwakeBool();
        if (CurZoom.Top == Remembered.Top || CurZoom.Right == Remembered.Right || Awake)
            CurZoom = Remembered;
    }
}

// Leaves both axes with one factor, so a circle stays round. With FDoStoreDivXY the larger one
// wins and the view fits in both directions: 5 and 8 become 8 and 8. Otherwise the height follows
// the width, giving 5 and 5.
void TDrawControl::StoreDivXY()
{
    if (FDoStoreDivXY)
        FDivX = FDivY = std::max(FDivX, FDivY);
    else
        FDivY = FDivX;
}

void TDrawControl::SetPageType(TDocPageType V)
{
    // A ground plane page swaps axes like the isometric ones (FMode3D) but is projected flat, so
    // it is missing from FISOmetric and SetScreenDrivers gives it the plain functions.
    FISOmetric = V == pt_ISOmetric || V == pt_SemiISO;
    FMode3D = V == pt_GroundPlane || V == pt_ISOmetric || V == pt_SemiISO;
    FPageType = V;
    SetScreenDrivers();
}

// ScrXY and ScrXYSize call through these two pointers, which must change as a pair.
// ScrXYMovesOnly, PageBox and DrawDotGrid also compare FFScrXY with the plain function to learn
// whether the projection is flat.
void TDrawControl::SetScreenDrivers()
{
    if (FPageType == pt_ISOmetric) {
        FFScrXY = &TDrawControl::IsoScrXY;
        FFScrXYSize = &TDrawControl::IsoScrXYSize;
    } else if (FPageType == pt_SemiISO) {
        FFScrXY = &TDrawControl::SemiIsoScrXY;
        FFScrXYSize = &TDrawControl::SemiIsoScrXYSize;
    } else {
        SelectPlainDrivers();
    }
}

void TDrawControl::SelectPlainDrivers()
{
    FFScrXY = &TDrawControl::PlainScrXY;
    FFScrXYSize = &TDrawControl::PlainScrXYSize;
}

void TDrawControl::SetISOangle(double V)
{
    // V is in tenths of a degree and is split into whole quarter turns and a rest: 1200 gives
    // quadrant 1 and a rest of 300, which is 30 degrees or pi / 6. SwitchQuadrant does the quarter
    // turns, so the projections see the rest alone.
    FISOQuadrant = Integer(std::trunc(V / 900));
    FISOangle = (V - 900.0 * FISOQuadrant) / 1800 * std::numbers::pi;
    COSa1 = std::cos(FISOangle);
    SINa1 = std::sin(FISOangle);
    // The second axis is the first one mirrored about the vertical: at 30 degrees the cosines are
    // 0.866 and -0.866 and both sines are 0.5, so X climbs to the right and Y to the left.
    COSa2 = std::cos(std::numbers::pi - FISOangle);
    SINa2 = std::sin(std::numbers::pi - FISOangle);
}

void TDrawControl::SetISOorigo(const TLongPoint& AOrigo)
{
    // Kept in both forms; the projections read the scaled one, which depends on FScale at the time
    // of this call.
    ISOorigoNoScale = AOrigo;
    ISOorigo =
        TLongPoint{SaturatedCoordinate(AOrigo.X / FScale), SaturatedCoordinate(AOrigo.Y / FScale)};
}

void TDrawControl::ISOoff()
{
    // There is one store, not a stack: each call needs its ISORestore before the next, or the
    // second call would store the flat state over the real one. FPageType stays as it is, so
    // SetScreenDrivers can find the projection again.
    ISOmetricStore = FISOmetric;
    Mode3DStore = FMode3D;
    FISOmetric = false;
    FMode3D = false;
    SelectPlainDrivers();
}

void TDrawControl::ISORestore()
{
    FISOmetric = ISOmetricStore;
    FMode3D = Mode3DStore;
    SetScreenDrivers();
}

void TDrawControl::ScaleAndISOoff()
{
    // ScaleAndISOon undoes these two steps, so the pair follows ISOoff's rule of not being nested.
    ISOoff();
    ScaleOff();
}

void TDrawControl::ScaleAndISOon()
{
    ISORestore();
    ScaleOn();
}

void TDrawControl::SetDocScale(double V)
{
    if (V == 0)
        V = 1;
    // The factors already contain the old scale, so just the ratio is applied: going from 2 to 4
    // turns 10 units per pixel into 5. A scale of 0 was replaced by 1 above, which keeps the
    // divisions defined.
    const double F = V / FDocScale;
    FDivX /= F;
    FDivY /= F;
    FDivXNoScale /= F;
    FDivYNoScale /= F;
    FDocScale = V;
}

TLongPoint TDrawControl::DocOffset() const
{
    // Multiplies back what SetDocOffset divided out, so it returns the value written there, give
    // or take the rounding.
    return TLongPoint{RoundOrMax(FDocOffset.X * FScale * FDocScale),
                      RoundOrMax(FDocOffset.Y * FScale * FDocScale)};
}

void TDrawControl::SetDocOffset(const TLongPoint& Value)
{
    // The unscaled origins move by the unscaled offset and the scaled ones by the scaled offset,
    // each taking back exactly what the previous offset added, so repeated writes never drift.
    const Integer VX = RoundOrMax(Value.X / FDocScale), VY = RoundOrMax(Value.Y / FDocScale);
    // With a document scale of 2 and FScale 5, a Value of 1000 is kept as 500 unscaled (VX) and
    // 100 scaled (WX); DocOffset then answers 100 * 5 * 2 = 1000.
    const Integer WX = RoundOrMax(VX / FScale), WY = RoundOrMax(VY / FScale);
    FZoomLoX += FDocOffset.X - WX;
    FZoomLoY += FDocOffset.Y - WY;
    FZoomLoXNoScale += FDocOffsetNoScale.X - VX;
    FZoomLoYNoScale += FDocOffsetNoScale.Y - VY;
    FDocOffset = TLongPoint{WX, WY};
    FDocOffsetNoScale = TLongPoint{VX, VY};
}

void TDrawControl::DocScaleAndOffsetOff()
{
    // Takes document scale and offset out of the factors and origins but leaves FDocScale and the
    // offsets stored. DocScaleAndOffsetOn puts them back from those stored values, so they must
    // not change between the two calls, and the calls must come in pairs.
    FDivX *= FDocScale;
    FDivY *= FDocScale;
    FDivXNoScale *= FDocScale;
    FDivYNoScale *= FDocScale;
    FZoomLoX += FDocOffset.X;
    FZoomLoY += FDocOffset.Y;
    FZoomLoXNoScale += FDocOffsetNoScale.X;
    FZoomLoYNoScale += FDocOffsetNoScale.Y;
}

void TDrawControl::DocScaleAndOffsetOn()
{
    FDivX /= FDocScale;
    FDivY /= FDocScale;
    FDivXNoScale /= FDocScale;
    FDivYNoScale /= FDocScale;
    FZoomLoX -= FDocOffset.X;
    FZoomLoY -= FDocOffset.Y;
    FZoomLoXNoScale -= FDocOffsetNoScale.X;
    FZoomLoYNoScale -= FDocOffsetNoScale.Y;
}

void TDrawControl::CheckMinZoom()
{
    // The view spans at least 10000 unscaled units each way. At FScale 1 a view 4000 wide is 6000
    // short, so both edges move out by 3000 and the centre stays. The widths are 64-bit since the
    // edges may lie at opposite ends of the range.
    const Int64 M = RoundOrMax(10000 / FScale);
    const Int64 W = Int64(CurZoom.Right) - CurZoom.Left;
    if (W < M) {
        const Int64 D = (M - W) / 2;
        CurZoom.Right = SaturatedCoordinate(CurZoom.Right + D);
        CurZoom.Left = SaturatedCoordinate(CurZoom.Left - D);
    }
    const Int64 H = Int64(CurZoom.Top) - CurZoom.Bottom;
    if (H < M) {
        const Int64 D = (M - H) / 2;
        CurZoom.Top = SaturatedCoordinate(CurZoom.Top + D);
        CurZoom.Bottom = SaturatedCoordinate(CurZoom.Bottom - D);
    }
}

void TDrawControl::GetKeepZoomFactors(TRealRect& ARect, const TLongPoint& PageSize) const
{
    // Keeps each edge as page size over edge position, so that SetKeepZoomFactors can rebuild the
    // view on a page of another size: edge 2000 on a page of 8000 gives 4, and on a page of 4000
    // that yields edge 1000. An edge at 0 is stored as 0.
    auto Factor = [&](Integer Size, Integer Edge) {
        return Edge == 0 ? 0.0 : Size / FScale / Edge;
    };
    ARect.Left = Factor(PageSize.X, CurZoom.Left);
    ARect.Right = Factor(PageSize.X, CurZoom.Right);
    ARect.Top = Factor(PageSize.Y, CurZoom.Top);
    ARect.Bottom = Factor(PageSize.Y, CurZoom.Bottom);
}

void TDrawControl::SetKeepZoomFactors(const TRealRect& ARect, const TLongPoint& PageSize)
{
    // The factor 0 stands for an edge at 0, not for a ratio, and is answered before the division.
    auto Edge = [&](Integer Size, double Factor) {
        return Factor == 0 ? 0 : RoundOrMax(Size / FScale / Factor);
    };
    CurZoom.Left = Edge(PageSize.X, ARect.Left);
    CurZoom.Right = Edge(PageSize.X, ARect.Right);
    CurZoom.Top = Edge(PageSize.Y, ARect.Top);
    CurZoom.Bottom = Edge(PageSize.Y, ARect.Bottom);
}

void TDrawControl::SetSymbolParms(const T3DLongPoint& AOffs, Integer ADir, bool AVMirror,
                                  bool AHMirror, TXYDirection AOrientation, double AScale,
                                  double AStrechX)
{
    SymbolOffs = AOffs;
    FSymbolDir = ADir;
    FVSymbolMirror = AVMirror;
    FHSymbolMirror = AHMirror;
    // The previous orientation is not saved: SymbolParmsOff returns to d_XY whatever was set
    // before. Symbol parameters therefore do not nest.
    FObjOrientation = AOrientation;
    FSymbolScale = AScale;
    FSymbolStrechX = AStrechX;
    FUseSymbParms = true;
}

void TDrawControl::SymbolParmsOff()
{
    FUseSymbParms = false;
    FObjOrientation = d_XY;
}

void TDrawControl::SetArcParms(const T3DLongPoint& AOffs, TXYDirection AOrientation, Integer ADir)
{
    ArcOffs = AOffs;
    ArcDir = ADir > 3600 ? NormalizeAngle(ADir) : ADir;
    // Stored before it changes, so that ArcParmsOff can return to a surrounding symbol's
    // orientation. The store holds one value, so a second call without ArcParmsOff in between
    // would lose it.
    FOldOrientation = FObjOrientation;
    // d_XY means no plane of the arc's own: the orientation already in force stays.
    if (AOrientation != d_XY)
        FObjOrientation = AOrientation;
    FUseArcParms = true;
}

void TDrawControl::ArcParmsOff()
{
    FUseArcParms = false;
    FObjOrientation = FOldOrientation;
}

// ---- conversions

Integer TDrawControl::ScrX(Integer Val) const
{
    // Distance from the view's left edge over units per pixel: with origin 1000, factor 10 and the
    // window at 0, position 1500 falls on pixel 50. The subtraction is done in double, so distant
    // coordinates cannot wrap; a pixel beyond 32 bits raises ERangeError.
    if (FNoScale)
        return RoundChecked(FWinLeft +
                            RoundHalfEven((double(Val) - FZoomLoXNoScale) / FDivXNoScale));
    return RoundChecked(FWinLeft + RoundHalfEven((double(Val) - FZoomLoX) / FDivX));
}

Integer TDrawControl::ScrY(Integer Val) const
{
    // Page Y grows upwards and pixel rows grow downwards, so the rows are counted back from the
    // bottom of the window: with 600 rows, origin 0 and factor 10, position 100 falls on row 590.
    if (FNoScale)
        return RoundChecked(double(FWinTop) + WinPixels.Y -
                            RoundHalfEven((double(Val) - FZoomLoYNoScale) / FDivYNoScale));
    return RoundChecked(double(FWinTop) + WinPixels.Y -
                        RoundHalfEven((double(Val) - FZoomLoY) / FDivY));
}

[[noreturn]] static void RaiseZeroDivisor(const char* Which, double Scale)
{
    throw Exception(QStringLiteral("%1=0. Scale=%2. Defs.MarkerSize=%3.")
                        .arg(QLatin1String(Which))
                        .arg(Scale)
                        .arg(DrawSettings().MarkerSize));
}

Integer TDrawControl::ScrXSize(Integer Val) const
{
    // A zero factor needs no test of its own here: the quotient becomes infinite or NaN, and
    // RoundChecked raises ERangeError for both.
    if (FNoScale)
        return RoundChecked(Val / FDivXNoScale);
    if (FDivX == 0)
        RaiseZeroDivisor("DivX", FScale);
    return RoundChecked(Val / FDivX);
}

Integer TDrawControl::ScrYSize(Integer Val) const
{
    // Negative for a positive length, because going up the page means going to smaller pixel rows.
    // A caller wanting a plain extent takes the absolute value, as DArc does.
    if (FNoScale)
        return -RoundChecked(Val / FDivYNoScale);
    if (FDivY == 0)
        RaiseZeroDivisor("DivY", FScale);
    return -RoundChecked(Val / FDivY);
}

Integer TDrawControl::ScrXSizeNoScale(Integer Val) const
{
    return RoundChecked(Val / FDivXNoScale);
}

Integer TDrawControl::PosX(Integer Val) const
{
    // The inverse of ScrX to within a pixel: at origin 1000 and factor 10, positions 1500 and 1504
    // both fall on pixel 50, which reads back as 1500. Out of range it answers the maximum, where
    // ScrX raises an error.
    if (FNoScale)
        return RoundOrMax(FZoomLoXNoScale + RoundHalfEven((double(Val) - FWinLeft) * FDivXNoScale));
    return RoundOrMax(FZoomLoX + RoundHalfEven((double(Val) - FWinLeft) * FDivX));
}

Integer TDrawControl::PosY(Integer Val) const
{
    if (FNoScale)
        return RoundOrMax(FZoomLoYNoScale +
                          RoundHalfEven((WinPixels.Y - (double(Val) - FWinTop)) * FDivYNoScale));
    return RoundOrMax(FZoomLoY + RoundHalfEven((WinPixels.Y - (double(Val) - FWinTop)) * FDivY));
}

Integer TDrawControl::PosXSize(Integer Val) const
{
    return RoundOrMax(Val * (FNoScale ? FDivXNoScale : FDivX));
}

Integer TDrawControl::PosYSize(Integer Val) const
{
    return RoundOrMax(Val * (FNoScale ? FDivYNoScale : FDivY));
}

Integer TDrawControl::PosXSizeNoScale(Integer Val) const
{
    return RoundOrMax(Val * FDivXNoScale);
}

TPoint TDrawControl::ScrXY(Integer AX, Integer AY, Integer AZ) const
{
    T3DLongPoint P{AX, AY, AZ};
    // A point is laid into its plane once. Without symbol parameters that happens here, before the
    // arc's turn; with them it waits for the symbol block, after the arc has been applied.
    if (!FUseSymbParms && FMode3D)
        SwapAxesForPlane(FObjOrientation, P.X, P.Y, P.Z);
    if (FUseArcParms) {
        if (ArcDir != 0)
            Rotate3DPoint(FObjOrientation, P, ArcDir);
        Offset3DPoint(P, true, ArcOffs);
    }
    // The order matters: stretch, mirrors, scale and turn act about the symbol's own origin, and
    // the move to SymbolOffs comes last, so the position itself is neither mirrored, scaled nor
    // turned.
    if (FUseSymbParms) {
        if (FMode3D)
            SwapAxesForPlane(FObjOrientation, P.X, P.Y, P.Z);
        // Only a stretch above 1 has an effect; ScrXYMovesOnly tests for the same limit.
        if (FSymbolStrechX > 1)
            P.X = SaturatedCoordinate(FSymbolStrechX * P.X);
        if (FVSymbolMirror)
            Mirror3DPoint(true, FObjOrientation, P);
        if (FHSymbolMirror)
            Mirror3DPoint(false, FObjOrientation, P);
        if (FSymbolScale != 1)
            Scale3DPoint(P, FSymbolScale);
        if (FSymbolDir != 0)
            Rotate3DPoint(FObjOrientation, P, FSymbolDir);
        Offset3DPoint(P, true, SymbolOffs);
    }
    return (this->*FFScrXY)(P.X, P.Y, P.Z);
}

TPoint TDrawControl::ScrXYSize(Integer AX, Integer AY, Integer AZ) const
{
    T3DLongPoint P{AX, AY, AZ};
    // Unlike ScrXY, this ignores the symbol parameters, so a caller drawing inside a symbol has to
    // allow for its scale itself. The size functions subtract no view origin.
    if (FMode3D)
        SwapAxesForPlane(FObjOrientation, P.X, P.Y, P.Z);
    if (FUseArcParms) {
        if (ArcDir != 0)
            Rotate3DPoint(FObjOrientation, P, ArcDir);
        Offset3DPoint(P, true, ArcOffs);
    }
    return (this->*FFScrXYSize)(P.X, P.Y, P.Z);
}

namespace {

// The plain conversion with every check: values far outside the window end at the largest
// coordinate on their side.
[[gnu::noinline]] TPoint PlainPixelChecked(Integer X, Integer Y, double LoX, double LoY, double DX,
                                           double DY, double Left, double Bottom)
{
    // Both quotients in one vector division: each lane is the scalar quotient, bit for bit.
    using TPair = double __attribute__((vector_size(16)));
    const TPair Q = TPair{X - LoX, Y - LoY} / TPair{DX, DY};
    const double SX = Left + RoundHalfEven(Q[0]);
    const double SY = Bottom - RoundHalfEven(Q[1]);
    TPoint R;
    // Out of range, the sign of the coordinate picks the side. Y is reversed, as a position far up
    // the page is a far negative row. The limits are symmetric, so negating one does not overflow.
    R.X = FitsInteger(SX) ? Integer(SX) : (X > 0 ? 2147483647 : -2147483647);
    R.Y = FitsInteger(SY) ? Integer(SY) : (Y > 0 ? -2147483647 : 2147483647);
    return R;
}

} // namespace

// A snapshot of the factors, origins and offsets, so that a run of points is converted without
// reading the control again. It goes stale as soon as the view, the arc or the symbol parameters
// change, so it is built right before use.
struct TDrawControl::TPlainConversion {
    double LoX = 0, LoY = 0, DX = 1, DY = 1, Left = 0, Bottom = 0;
    bool Arc = false, Symbol = false;
    TLongPoint ArcMove, SymbolMove;

    TPoint Pixel(Integer X, Integer Y) const
    {
#if defined(__SSE2__)
        // A repaint converts every point of the page here. Both axes go through one vector: the
        // quotient, the rounding (halves to even by the processor's own rule, exact while the
        // quotient is far below 2^51) and the range check, which also holds the pixel well
        // inside 32 bits; anything else takes the checked way, with the same answers.
        using TPair = double __attribute__((vector_size(16)));
        const TPair Q = TPair{X - LoX, Y - LoY} / TPair{DX, DY};
        const TPair Base{Left, Bottom};
        // Clearing the sign bits gives absolute values, and the sum of both bounds the pixel in
        // either direction, whichever sign the quotient has.
        const __m128d Reach = _mm_add_pd(_mm_andnot_pd(_mm_set1_pd(-0.0), __m128d(Q)),
                                         _mm_andnot_pd(_mm_set1_pd(-0.0), __m128d(Base)));
        // Both lanes must pass, hence mask 3. Rounding adds at most one half, so a sum below
        // 2147483646 keeps the result within 32 bits. NaN compares false and takes the checked
        // way.
        if (_mm_movemask_pd(_mm_cmplt_pd(Reach, _mm_set1_pd(2147483646.0))) == 3) {
            constexpr double Shift = 6755399441055744.0; // 1.5 x 2^52
            // Adding a number this large leaves no bits for a fraction, so the addition itself
            // rounds, and the subtraction brings the whole number back: 2.5 gives 2, 3.5 gives 4.
            // The factor 1.5 makes it work for negative quotients too. Compiling with options that
            // reorder floating-point sums would cancel both steps and lose the rounding.
            const TPair Whole = (Q + Shift) - Shift;
            const TPair S = Base + Whole * TPair{1.0, -1.0};
            // The two 32-bit results lie side by side in the low 64 bits, X in the lower half and
            // Y in the upper. The values are whole already, so the truncating conversion loses
            // nothing.
            const long long Both = _mm_cvtsi128_si64(_mm_cvttpd_epi32(__m128d(S)));
            return TPoint{Integer(std::int32_t(Both)), Integer(std::int32_t(Both >> 32))};
        }
#endif
        return PlainPixelChecked(X, Y, LoX, LoY, DX, DY, Left, Bottom);
    }

    // ScrXY where ScrXYMovesOnly holds: the arc's offset, then the symbol's, each saturated.
    TPoint operator()(Integer X, Integer Y) const
    {
        // The two moves are not added up first: each sum is cut off at the coordinate limit on its
        // own, so a point near the limit lands where ScrXY would put it.
        if (Arc) {
            X = SaturatedCoordinate(Int64(X) + ArcMove.X);
            Y = SaturatedCoordinate(Int64(Y) + ArcMove.Y);
        }
        if (Symbol) {
            X = SaturatedCoordinate(Int64(X) + SymbolMove.X);
            Y = SaturatedCoordinate(Int64(Y) + SymbolMove.Y);
        }
        return Pixel(X, Y);
    }
};

TDrawControl::TPlainConversion TDrawControl::PlainConversion(bool AMoves) const
{
    TPlainConversion C;
    C.LoX = FNoScale ? FZoomLoXNoScale : FZoomLoX;
    C.LoY = FNoScale ? FZoomLoYNoScale : FZoomLoY;
    C.DX = FNoScale ? FDivXNoScale : FDivX;
    C.DY = FNoScale ? FDivYNoScale : FDivY;
    C.Left = FWinLeft;
    C.Bottom = double(FWinTop) + WinPixels.Y;
    // Callers with raw points ask for the moves. PlainScrXY does not, because ScrXY has applied
    // the offsets by then and they would count twice.
    if (AMoves) {
        C.Arc = FUseArcParms;
        C.Symbol = FUseSymbParms;
        C.ArcMove = TLongPoint{ArcOffs.X, ArcOffs.Y};
        C.SymbolMove = TLongPoint{SymbolOffs.X, SymbolOffs.Y};
    }
    return C;
}

bool TDrawControl::ScrXYMovesOnly() const
{
    // The plain conversion reads no Z, so the Z offsets do not matter.
    return FFScrXY == &TDrawControl::PlainScrXY && !FMode3D && (!FUseArcParms || ArcDir == 0) &&
           (!FUseSymbParms || (FSymbolStrechX <= 1 && !FVSymbolMirror && !FHSymbolMirror &&
                               FSymbolScale == 1 && FSymbolDir == 0));
}

void TDrawControl::ScrXYPoints(const T3DLongPoint* APoints, std::size_t ACount,
                               TPoint* AScreen) const
{
    // Tested once for the whole run, not for each point. AScreen must have room for ACount
    // entries.
    if (!ScrXYMovesOnly()) {
        for (std::size_t I = 0; I < ACount; ++I)
            AScreen[I] = ScrXY(APoints[I]);
        return;
    }
    // Any transform added to ScrXY also needs its condition in ScrXYMovesOnly, or this shortcut
    // would leave it out.
    const TPlainConversion Convert = PlainConversion(true);
    for (std::size_t I = 0; I < ACount; ++I)
        AScreen[I] = Convert(APoints[I].X, APoints[I].Y);
}

TPoint TDrawControl::PlainScrXY(Integer X, Integer Y, Integer Z) const
{
    Q_UNUSED(Z);
    // Z has no influence on a flat page; ScrXYMovesOnly and the column and row shortcut of
    // DrawDotGrid build on that.
    return PlainConversion(false).Pixel(X, Y);
}

TPoint TDrawControl::PixelFromProjected(double U, double V) const
{
    // U and V are projected lengths from the view's lower left corner, still in page units, which
    // is why the callers subtract the origins first.
    return TPoint{RoundChecked(FWinLeft + RoundHalfEven(U / FDivX)),
                  RoundChecked(double(FWinTop) + WinPixels.Y - RoundHalfEven(V / FDivY))};
}

TPoint TDrawControl::IsoScrXY(Integer X, Integer Y, Integer Z) const
{
    SwitchQuadrant(true, X, Y, Z);
    // At 30 degrees a point 100 along X lies 86.6 right and 50 up, a point 100 along Y lies 86.6
    // left and 50 up, and Z goes straight up at full length.
    const double U = X * COSa1 + Y * COSa2 - FZoomLoX + ISOorigo.X;
    const double V = X * SINa1 + Y * SINa2 + Z - FZoomLoY + ISOorigo.Y;
    return PixelFromProjected(U, V);
}

TPoint TDrawControl::SemiIsoScrXY(Integer X, Integer Y, Integer Z) const
{
    SwitchQuadrant(true, X, Y, Z);
    // Here X runs level at full length and Y alone recedes at the angle: at 30 degrees, 100 along
    // Y moves 86.6 right and 50 up.
    const double U = X + Y * COSa1 + ISOorigo.X - FZoomLoX;
    const double V = Y * SINa1 + Z + ISOorigo.Y - FZoomLoY;
    return PixelFromProjected(U, V);
}

TPoint TDrawControl::PlainScrXYSize(Integer X, Integer Y, Integer Z) const
{
    Q_UNUSED(Z);
    const double DX = FNoScale ? FDivXNoScale : FDivX;
    const double DY = FNoScale ? FDivYNoScale : FDivY;
    return TPoint{RoundChecked(X / DX), -RoundChecked(Y / DY)};
}

TPoint TDrawControl::IsoScrXYSize(Integer X, Integer Y, Integer Z) const
{
    SwitchQuadrant(true, X, Y, Z);
    const double DX = FNoScale ? FDivXNoScale : FDivX;
    const double DY = FNoScale ? FDivYNoScale : FDivY;
    // The projection of IsoScrXY without view origin and ISOorigo, so the result is a pixel
    // distance and not a place.
    return TPoint{RoundChecked((X * COSa1 + Y * COSa2) / DX),
                  -RoundChecked((X * SINa1 + Y * SINa2 + Z) / DY)};
}

TPoint TDrawControl::SemiIsoScrXYSize(Integer X, Integer Y, Integer Z) const
{
    SwitchQuadrant(true, X, Y, Z);
    const double DX = FNoScale ? FDivXNoScale : FDivX;
    const double DY = FNoScale ? FDivYNoScale : FDivY;
    return TPoint{RoundChecked((Y * COSa1 + X) / DX), -RoundChecked((Y * SINa1 + Z) / DY)};
}

void TDrawControl::SwitchQuadrant(bool Scr, Integer& X, Integer& Y, Integer& Z) const
{
    Q_UNUSED(Z);
    // The smallest 32-bit value has no positive counterpart, so the negation runs in 64 bits and
    // is cut off.
    auto Neg = [](Integer V) { return SaturatedCoordinate(-Int64(V)); };
    // Both inputs are kept, because X is overwritten before Y is worked out.
    const Integer OX = X, OY = Y;
    switch (FISOQuadrant) {
    // Scr turns towards the screen, and without it the turn is undone: in quadrant 1 the point (3,
    // 5) becomes (-5, 3), and that leads back to (3, 5). Quadrant 2 is its own inverse; numbers
    // outside 1 to 3 leave the point alone.
    case 1:
        if (Scr)
            X = Neg(OY), Y = OX;
        else
            X = OY, Y = Neg(OX);
        break;
    case 2:
        X = Neg(OX), Y = Neg(OY);
        break;
    case 3:
        if (Scr)
            X = OY, Y = Neg(OX);
        else
            X = Neg(OY), Y = OX;
        break;
    default:
        break;
    }
}

T3DLongPoint TDrawControl::PosXYZ(const TPoint& APoint, Integer XYZ) const
{
    // A pixel fixes just two of three coordinates, so XYZ supplies the third: Z on a page that is
    // not isometric, otherwise the coordinate at right angles to the working plane.
    if (!FISOmetric)
        return T3DLongPoint{PosX(APoint.X), PosY(APoint.Y), XYZ};
    const double DX = double(APoint.X) - FWinLeft;
    const double DY = WinPixels.Y - (double(APoint.Y) - FWinTop);
    const double U = DX * FDivX + FZoomLoX - ISOorigo.X;
    const double W = DY * FDivY + FZoomLoY - ISOorigo.Y;
    // The equations below use axes already turned by the quadrant. An odd number of quarter turns
    // exchanges X and Y, so the working plane has to be adapted before a case is chosen.
    const TXYDirection Plane = SwapAxisIfOdd(FCurOrientation, FISOQuadrant);
    double X = 0, Y = 0, Z = 0;
    if (FPageType == pt_SemiISO) {
        switch (Plane) {
        case d_XY:
            Z = XYZ;
            // Solves SemiIsoScrXY's equations backwards. With Z known, the height yields Y; Y is
            // rounded first, and X then follows from the rounded value.
            Y = RoundHalfEven((W - Z) / SINa1);
            X = U - Y * COSa1;
            break;
        case d_XZ:
            Y = XYZ;
            X = U - Y * COSa1;
            Z = W - Y * SINa1;
            break;
        case d_YZ:
            X = XYZ;
            Y = RoundHalfEven((U - X) / COSa1);
            Z = W - Y * SINa1;
            break;
        }
    } else {
        switch (Plane) {
        case d_XY: {
            Z = XYZ;
            const double V = W - Z;
            // X and Y both appear in U and in V, so the two equations are solved by Cramer's rule.
            // D is the determinant, the sine of the angle between the drawn axes: sin 120 degrees
            // = 0.866 at an angle of 30.
            const double D = COSa1 * SINa2 - COSa2 * SINa1;
            X = (U * SINa2 - V * COSa2) / D;
            Y = (V * COSa1 - U * SINa1) / D;
            break;
        }
        case d_XZ:
            Y = XYZ;
            // With Y known, U contains X alone; what X and Y do not explain of the height W is
            // then Z. The d_YZ case does the same with X known.
            X = (U - Y * COSa2) / COSa1;
            Z = W - Y * SINa2 - (U - Y * COSa2) * SINa1 / COSa1;
            break;
        case d_YZ:
            X = XYZ;
            Y = (U - X * COSa1) / COSa2;
            Z = W - X * SINa1 - (U - X * COSa1) * SINa2 / COSa2;
            break;
        }
    }
    Integer RX = SaturatedCoordinate(X), RY = SaturatedCoordinate(Y), RZ = SaturatedCoordinate(Z);
    // Turns the solution back from the quadrant's axes to those of the page, undoing the
    // SwitchQuadrant(true) of the projection.
    SwitchQuadrant(false, RX, RY, RZ);
    return T3DLongPoint{RX, RY, RZ};
}

TLongPoint TDrawControl::Get2DPoint(Integer X, Integer Y, bool Inum) const
{
    // With Inum, X and Y are page units already and are passed on; otherwise they are pixels.
    if (Inum)
        return TLongPoint{X, Y};
    return TLongPoint{PosX(X), PosY(Y)};
}

T3DLongPoint TDrawControl::Get3DPoint(Integer X, Integer Y, const T3DLongPoint& XYicoPos,
                                      bool Inum) const
{
    if (FPageType == pt_GroundPlane) {
        const TLongPoint P = Get2DPoint(X, Y, Inum);
        const TMainFormLink& Link = MainFormLink();
        // On a ground plane page the height comes from the main form, and is 0 when its tool bar
        // is off or either link function is unset.
        const bool HeightOn = Link.HeightToolBarOn && Link.HeightToolBarOn();
        return T3DLongPoint{P.X, P.Y, HeightOn && Link.HeightCoor ? Link.HeightCoor() : 0};
    }
    if (FPageType == pt_ISOmetric || FPageType == pt_SemiISO) {
        if (!Inum) {
            // The coordinate at right angles to the working plane cannot be read from the pixel,
            // so it is taken from XYicoPos.
            const Integer XYZ = FCurOrientation == d_XY   ? XYicoPos.Z
                                : FCurOrientation == d_XZ ? XYicoPos.Y
                                                          : XYicoPos.X;
            return PosXYZ(TPoint{X, Y}, XYZ);
        }
        if (FPageType == pt_ISOmetric) {
            // The two given numbers belong to the axes of the working plane: in d_XZ the second
            // one is Z and Y is kept from XYicoPos, in d_YZ they are Y and Z.
            switch (FCurOrientation) {
            case d_XY:
                return T3DLongPoint{X, Y, XYicoPos.Z};
            case d_XZ:
                return T3DLongPoint{X, XYicoPos.Y, Y};
            case d_YZ:
                return T3DLongPoint{XYicoPos.X, X, Y};
            }
        }
    }
    const TLongPoint P = Get2DPoint(X, Y, Inum);
    return T3DLongPoint{P.X, P.Y, 0};
}

TLongPoint TDrawControl::Point3DTo2D(const T3DLongPoint& A3DPoint) const
{
    // The detour through pixels gives the flat position at which the point appears. It is exact
    // only to a pixel, so at 10 units per pixel the result moves in steps of 10.
    const TPoint S = ScrXY(A3DPoint);
    return TLongPoint{PosX(S.X), PosY(S.Y)};
}

TLongRect TDrawControl::CurrentView(const TRect& AView) const
{
    const T3DLongPoint LB = PosXYZ(TPoint{AView.Left, AView.Bottom}, 0);
    const T3DLongPoint RT = PosXYZ(TPoint{AView.Right, AView.Top}, 0);
    TLongRect R;
    R.Left = LB.X;
    R.Bottom = LB.Y;
    R.Right = RT.X;
    R.Top = RT.Y;
    return R;
}

void TDrawControl::RectToScrRect(const TLongRectPoints& LongRectPoints,
                                 TRectPoints& RectPoints) const
{
    // Filled aside and assigned at the end, so a range error from a conversion leaves the caller's
    // points as they were.
    TRectPoints R;
    for (size_t i = 0; i < 4; ++i)
        R[i] = TPoint{ScrX(LongRectPoints[i].X), ScrY(LongRectPoints[i].Y)};
    // The first corner again, so that a polyline through all five points is closed; the polygon
    // calls pass a count of 4 and ignore it.
    R[4] = R[0];
    RectPoints = R;
}

void TDrawControl::Rect3DToScrRect(const T3DLongRectPoints& Points, TRectPoints& RectPoints) const
{
    TRectPoints R;
    for (size_t i = 0; i < 4; ++i)
        R[i] = ScrXY(Points[i]);
    R[4] = R[0];
    RectPoints = R;
}

// ---- window tests

bool TDrawControl::PtInWinRect(const TPoint& APoint) const
{
    // With the whole page on show nothing is filtered. FWinRect starts at 0, 0 whatever the
    // window's own position.
    return FFullScreenDraw || PtInRect(FWinRect, APoint);
}

bool TDrawControl::RectInWinRect(const TRect& ARect) const
{
    return PtInWinRect(TPoint{ARect.Left, ARect.Top}) ||
           PtInWinRect(TPoint{ARect.Right, ARect.Bottom}) ||
           PtInWinRect(TPoint{ARect.Right, ARect.Top}) ||
           PtInWinRect(TPoint{ARect.Left, ARect.Bottom});
}

bool TDrawControl::PageBox(const TLongRect& ABox, Integer AReach, TRect& APixels) const
{
    // Two opposite corners describe the pixel box only on a flat page without arc or symbol
    // parameters. False means that the box is unknown, not that it lies outside.
    if (FMode3D || FISOmetric || FUseSymbParms || FUseArcParms ||
        FFScrXY != &TDrawControl::PlainScrXY)
        return false;
    try {
        const TPoint A = ScrXY(ABox.Left, ABox.Bottom, 0), B = ScrXY(ABox.Right, ABox.Top, 0);
        const auto Widen = [&](Integer V, Integer D) {
            return Integer(std::clamp<Int64>(Int64(V) + D, INT32_MIN, INT32_MAX));
        };
        // The page's upper edge has the smaller row, so the corners are sorted before AReach
        // pixels are added on every side; Widen stops at the 32-bit limits.
        APixels = TRect{Widen(std::min(A.X, B.X), -AReach), Widen(std::min(A.Y, B.Y), -AReach),
                        Widen(std::max(A.X, B.X), AReach), Widen(std::max(A.Y, B.Y), AReach)};
    } catch (const Exception&) {
        // Out of the pixel range: every tile draws it, as drawing it whole would.
        return false;
    }
    return true;
}

bool TDrawControl::MayReachTile(const TLongRect& ABox, Integer AReach) const
{
    TRect Pixels;
    // False needs proof: tiles must be set, the box must be known, and its span must miss this
    // tile. In any doubt the object is drawn, which costs time but loses nothing.
    return !FBandSpans || !PageBox(ABox, AReach, Pixels) ||
           FBandSpans->SpanOfBox(Pixels).Holds(FBandCell);
}

bool TDrawControl::ClipLineToScreen(TPoint& P1, TPoint& P2) const
{
    return FFullScreenDraw || ClipLineToRect(FWinRect, P1, P2);
}

bool TDrawControl::LineClipToScreen(const TPoint& P1, const TPoint& P2)
{
    // Clipping moves the end points, so it works on copies. The answer tells whether a part of the
    // line is visible, and is also true without a canvas.
    TPoint A = P1, B = P2;
    if (!ClipLineToScreen(A, B))
        return false;
    if (FCanvas)
        DrawCanvasLine(*FCanvas, A, B);
    return true;
}

// ---- colours and layers

TColor TDrawControl::GetColor(TColor AColor) const
{
    // The order is the priority: black output wins over undrawing, and undrawing wins over the
    // swap for a dark background. In black output white stays white and every other colour turns
    // black.
    if (BlackColors())
        return AColor == clWhite ? clWhite : clBlack;
    if (FUndrawColors)
        return FBackColor;
    // The table below applies to a black background alone: there black and white change places and
    // two light greys become darker ones, while other colours stay.
    if (FUseOriginalColors || FBackColor != clBlack)
        return AColor;
    switch (AColor) {
    case clBlack:
        return clWhite;
    case clWhite:
        return clBlack;
    case 0xBFBFBF:
        return 0x6F6F6F;
    case 0xDFDFDF:
        return 0x5F5F5F;
    default:
        return AColor;
    }
}

void TDrawControl::SetBlackColors(bool V)
{
    // Bit 0 of FPenStatus alone is changed; the other bits keep their values.
    if (V)
        FPenStatus |= 1;
    else
        FPenStatus &= Byte(~1);
}

void TDrawControl::SetColorsBlack()
{
    SetBlackColors(true);
    FUndrawColors = false;
}

void TDrawControl::RestoreColors()
{
    SetBlackColors(false);
    FUndrawColors = false;
}

void TDrawControl::GetMarkColor(const TObject* AObject, TColor& AColor)
{
    if (FUseMarkColors) {
        AColor = FMarkColor;
        return;
    }
    // An object that cannot be marked leaves AColor as the caller set it.
    const auto* M = dynamic_cast<const TMarkable*>(AObject);
    if (!M)
        return;
    constexpr TColor Red = 0x0000FF, Green = 0x00FF00;
    // Symbols carry no jumper-link or signal flags of their own and keep their colour.
    const bool Symbol = M->MarkableKind() == TMarkable::mk_Symbol;
    switch (FObjectMark) {
    case om_Article:
        AColor = M->MarkArticleBlank() ? Red : Green;
        break;
    case om_Electrical:
        AColor = M->MarkElectrical() ? Green : Red;
        break;
    case om_JumperLink:
        AColor = !Symbol && M->MarkJumperLink() ? Green : Red;
        break;
    case om_Signal:
        AColor = !Symbol && M->MarkShowSignal() ? Green : Red;
        break;
    case om_None:
        break;
    }
    // A symbol's colour is held, so the calls that follow get the same one through the first test
    // above until FUseMarkColors is cleared. With om_None the colour held is the one passed in.
    if (Symbol) {
        FMarkColor = AColor;
        FUseMarkColors = true;
    }
}

void TDrawControl::SetAllLaysVisible(Byte AActiveLay)
{
    // The active layer must come after the fill, which would overwrite its mode. The fill also
    // clears the 0x80 flags that TakeBandResults collects.
    LayControl.LaysModes.fill(2);
    LayControl.ActiveLay = AActiveLay;
    LayControl.LaysModes[AActiveLay] = 1;
}

void TDrawControl::DimPenIndex(TColor& APenIndex) const
{
    // A pen that shows in the background colour is left alone, as dimming would make it visible.
    // On paper, dimming applies only when FPrintdimmed asks for it.
    if (GetColor(APenIndex) != FBackColor && (!FPrinting || FPrintdimmed))
        APenIndex = PenColor(Co_Dim);
}

// ---- pens and fonts

Integer TDrawControl::GetLinePenWidth(Integer Val) const
{
    Integer W = RoundOrMax(Val / FDivXNoScale);
    if (FPrinting)
        W = std::max(W, FMinLinePenWidth);
    // Uses the factor of the last whole-page set-up, so the line does not grow thicker as the view
    // zooms in.
    if (FMaxLinePenWidth > 0)
        W = RoundOrMax(Val / FDivXNoScaleFullScreen);
    MakeOddPenWidth(W);
    return W;
}

Integer TDrawControl::GetTextPenWidth(Integer Val) const
{
    Integer W = ScrXSize(Val);
    if (FPrinting)
        W = std::max(W, FMinTextPenWidth);
    MakeOddPenWidth(W);
    return W;
}

void TDrawControl::SetMinPenWidths(Integer LineMin, Integer TextMin)
{
    if (!FHandle)
        return;
    const Integer D = FHandle->PixelsPerInchX();
    if (D <= 0)
        return;
    // An inch has 25400 thousandths of a millimetre, so the minima are in that unit: at 600 dots
    // per inch a dot is 42.3 of them, and 250 comes to 6 pixels. Without a handle or a resolution
    // the old minima stay.
    FMinLinePenWidth = RoundOrMax(LineMin / (25400.0 / D));
    FMinTextPenWidth = RoundOrMax(TextMin / (25400.0 / D));
}

void TDrawControl::SetWinFont(Integer FontNo, Integer Height, bool Bold, bool Italic,
                              bool Underline)
{
    if (!FCanvas)
        return;
    TFont& Font = FCanvas->Font();
    TFontStyles Style;
    if (String Name; TextFontName(FontNo, Name)) {
        Font.SetName(Name);
    } else {
        // A missing font shows itself struck out.
        Font.SetName(QStringLiteral("Arial"));
        Style.Include(fsStrikeOut);
    }
    if (Bold)
        Style.Include(fsBold);
    if (Italic)
        Style.Include(fsItalic);
    if (Underline)
        Style.Include(fsUnderline);
    Font.SetStyle(Style);
    double Size = double(Height) * 110;
    if (FPrinting) {
        // A printer's resolution differs from the one the renderer works with, so the size is
        // divided by their ratio: 600 against 96 divides it by 6.25.
        const TTextFont* Renderer = TextFont();
        const double RendererPPI = Renderer ? Renderer->PixelsPerInch() : 96;
        Size /= Font.PixelsPerInch() / RendererPPI;
    }
    const double F = ScreenScaleFactor() > 0 ? ScreenScaleFactor() : 1;
    Integer Points = ScrXSize(RoundOrMax(Size / F));
    // Text too small for the view still gets size 1, so the size is never set to 0.
    Font.SetSize(Points == 0 ? 1 : Points);
}

Integer TDrawControl::GetValidTextFontNo(const String& AText, Integer AFontNo)
{
    String FontName;
    if (AFontNo < 1 || !TextFontName(AFontNo, FontName))
        return 0;
    std::unique_ptr<TFontCheck> Check;
    // Works on whole code points, so a character outside the 16-bit range is seen as one and not
    // as two halves.
    for (const uint Code : AText.toUcs4()) {
        if (Code == 0x25A1 || Code == 0x25B5)
            return 0;
        // Only these symbol ranges are looked up in the font; other characters are taken as
        // present. The check object is made at the first such character, so ordinary text does
        // without it. Each code here fits a Word.
        if ((Code >= 0x2000 && Code <= 0x23FF) || Code == 0x339F) {
            if (!Check) {
                Check = std::make_unique<TFontCheck>();
                Check->SetFontName(FontName);
            }
            if (!Check->CharInFont(Word(Code)))
                return 0;
        }
    }
    return AFontNo;
}

Integer TDrawControl::CanvasTextWidth(const String& AText)
{
    if (!FCanvas)
        return 0;
    QCoreApplication* App = QCoreApplication::instance();
    if (!App || QThread::currentThread() == App->thread())
        return FCanvas->TextWidth(AText);
    // Fonts are measured on the main thread only; a worker hands the measurement over and waits.
    Integer Result = 0;
    // The worker stands still until the main thread has run the call, so capturing locals by
    // reference is sound. The main thread must go on handling events meanwhile: if it waited for
    // this worker without doing so, both would hang.
    QMetaObject::invokeMethod(
        App, [&] { Result = FCanvas->TextWidth(AText); }, Qt::BlockingQueuedConnection);
    return Result;
}

void TDrawControl::DrawText(const String& AStr, TLongPoint APos)
{
    TTextFont& Renderer = LoadedTextFont();
    // Only the symbol's offset is added here; its mirror, scale and turn are not applied to the
    // position. APos is a copy, so the caller's point stays.
    if (FUseSymbParms) {
        APos.X = SaturatedCoordinate(Int64(APos.X) + SymbolOffs.X);
        APos.Y = SaturatedCoordinate(Int64(APos.Y) + SymbolOffs.Y);
    }
    Renderer.DrawText(*this, AStr, APos);
}

void TDrawControl::InitDrawingTools()
{
    if (!FCanvas)
        return;
    SetBrushStyleColor(FCanvas->Brush(), bsSolid, clBlack);
    TPen& Pen = FCanvas->Pen();
    Pen.SetStyle(psSolid);
    Pen.SetMode(pmCopy);
    Pen.SetColor(clBlack);
    Pen.SetWidth(1);
    TFont& Font = FCanvas->Font();
    Font.SetName(QStringLiteral("Arial"));
    Font.SetStyle(TFontStyles{});
    Font.SetSize(8);
}

void TDrawControl::SetAltKvnFontNo(Integer V)
{
    FAltKvnFontNo = V;
    String Name;
    if (V != 0)
        TextFontName(V, Name);
    // A new object replaces the old one instead of being renamed, since copies of the control
    // share the old one through the pointer and must keep their font.
    auto Check = std::make_shared<TFontCheck>();
    Check->SetFontName(Name);
    FAltFontCheck = std::move(Check);
}

// ---- primitives

void TDrawControl::SetPenForDraw(TColor AColor, Integer AWidth)
{
    // Does not test FCanvas, so callers check it first. The pen mode is not touched either;
    // DrawPolygonRect and InvertRect set it themselves.
    SetPenIfChanged(FCanvas->Pen(), psSolid, AWidth, AColor);
}

void TDrawControl::DrawDot(const T3DLongPoint& APoint, Integer ASize, TColor AColor)
{
    if (!FCanvas)
        return;
    const TPoint P = ScrXY(APoint);
    // ASize is unscaled while ScrXSize takes scaled units: 100 at FScale 2 is passed on as 50.
    if (FScale != 1)
        ASize = RoundOrMax(ASize / FScale);
    if (!FPrinting) {
        // ASize is a radius, so the pen is twice as wide, and a line of no length drawn with it
        // makes the dot. The minimum keeps dots visible when zoomed far out.
        Integer W = RoundOrMax(2.0 * ScrXSize(ASize));
        MakeOddPenWidth(W);
        W = std::max(W, DrawSettings().MinDotPixels);
        SetPenForDraw(GetColor(AColor), W);
        DrawCanvasLine(*FCanvas, P, P);
        return;
    }
    // On paper a dot with a radius below 3 pixels is left out, as is one in the no-print colour.
    Integer S = ScrXSize(ASize);
    if (S < 3 || AColor == PenColor(Co_NoPrint))
        return;
    const TColor C = GetColor(AColor);
    if (FPDFOutPut) {
        SetPenForDraw(C, 1);
        SetBrushStyleColor(FCanvas->Brush(), bsSolid, C);
        FCanvas->Ellipse(P.X - S, P.Y - S, P.X + S, P.Y + S);
        return;
    }
    SetPenForDraw(C, S);
    // The ring has half the radius and the pen is as wide as the whole, so the stroke fills the
    // dot: for S = 10 it runs on radius 5 and covers 0 to 10. Equal start and end points stand for
    // the full circle.
    S /= 2;
    FCanvas->Arc(P.X - S, P.Y - S, P.X + S, P.Y + S, P.X + S, P.Y + S, P.X + S, P.Y + S);
}

void TDrawControl::Make3DArc(Integer StartAng, Integer EndAng, Integer Radius,
                             const T3DLongPoint& Center, TXYDirection Orientation,
                             Integer EllipsFactor, Integer Rotation, const TPoint& Offset,
                             bool RubberBand, Integer& PtCount)
{
    const Integer RY =
        EllipsFactor != 0 ? RoundChecked(Radius * SignedPercentToScale(EllipsFactor)) : Radius;
    const Integer RX = Radius;
    // Tenths of a degree per step: 150 for 24 steps, 50 for 72.
    const Integer Step = 3600 / ArcSteps;
    PtCount = 0;
    TArcParmsGuard Guard(*this);
    T3DLongPoint Centre = Center;
    // A drawn arc is computed around zero and gets centre, plane and turn from the arc parameters.
    // A rubber band adds the centre itself and then a pixel offset; its ellipses need the turn, so
    // they do use the arc parameters, and Centre is zeroed to keep it from being added twice.
    if (!RubberBand) {
        SetArcParms(Center, Orientation, Rotation);
        Guard.Arm();
    } else if (EllipsFactor != 0) {
        SetArcParms(Center, d_XY, Rotation);
        Guard.Arm();
        Centre = T3DLongPoint{};
    }
    const bool Moves = !RubberBand && ScrXYMovesOnly();
    // Must follow SetArcParms, because it copies the offsets in force at this moment.
    const TPlainConversion Convert = PlainConversion(true);
    auto AddCosSin = [&](double Cos, double Sin) {
        const Integer X = RoundChecked(Cos * RX);
        const Integer Y = RoundChecked(Sin * RY);
        if (!RubberBand) {
            FArcPoints[size_t(PtCount++)] = Moves ? Convert(X, Y) : ScrXY(X, Y, 0);
            return;
        }
        const TPoint S = ScrXYSize(SaturatedCoordinate(Int64(X) + Centre.X),
                                   SaturatedCoordinate(Int64(Y) + Centre.Y), Centre.Z);
        FArcPoints[size_t(PtCount++)] = TPoint{S.X + Offset.X, S.Y + Offset.Y};
    };
    auto Add = [&](double Rad) { AddCosSin(std::cos(Rad), std::sin(Rad)); };
    const double TenthToRad = std::numbers::pi / 1800;
    Add(StartAng * TenthToRad);
    // An end at or before the start lies one turn further on: 2700 to 900 runs to 4500, and equal
    // angles make a full circle. At 72 steps that arc has the intermediate steps K = 55 to 89.
    const Integer EndAng2 = StartAng >= EndAng ? EndAng + 3600 : EndAng;
    const TArcStepTable* Table = ArcStepTable(ArcSteps);
    for (Integer K = StartAng / Step + 1; K < EndAng2 / Step && PtCount < 1024; ++K) {
        // A negative start angle gives negative steps, which the table does not hold, so they are
        // computed.
        if (Table && K >= 0 && size_t(K) < Table->CosSin.size())
            AddCosSin(Table->CosSin[size_t(K)].first, Table->CosSin[size_t(K)].second);
        else
            Add(2 * std::numbers::pi / ArcSteps * K);
    }
    // Start and end are placed at their exact angles and only the points between lie on whole
    // steps, so arcs that meet at an angle share the point.
    Add(EndAng * TenthToRad);
    Guard.Release();
}

void TDrawControl::DrawArcPoints(TCanvas& ACanvas, Integer PtCount, bool Filled)
{
    const std::span<const TPoint> Points(FArcPoints.data(), FArcPoints.size());
    if (Filled)
        DrawCanvasPolygon(ACanvas, Points, PtCount);
    else
        DrawCanvasPolyline(ACanvas, Points, PtCount, FPDFOutPut);
}

void TDrawControl::Draw3DArc(Integer StartAng, Integer EndAng, Integer Radius,
                             const T3DLongPoint& Center, TXYDirection Orientation,
                             Integer EllipsFactor, Integer Rotation, const TPoint& Offset,
                             bool RubberBand, bool Filled)
{
    // Tested in 64 bits before Make3DArc multiplies the radius by the factor.
    if (!FCanvas || Int64(EllipsFactor) * Radius > 2147483646)
        return;
    // An arc that cannot be placed on the canvas is left out; the rest of the drawing goes on.
    try {
        Integer PtCount = 0;
        Make3DArc(StartAng, EndAng, Radius, Center, Orientation, EllipsFactor, Rotation, Offset,
                  RubberBand, PtCount);
        DrawArcPoints(*FCanvas, PtCount, Filled);
    } catch (const EIntError&) {
    }
}

void TDrawControl::DCDraw3DArc(TCanvas& ADC, Integer StartAng, Integer EndAng, Integer Radius,
                               const T3DLongPoint& Center, TXYDirection Orientation,
                               Integer EllipsFactor, Integer Rotation, const TPoint& Offset,
                               bool RubberBand)
{
    try {
        Integer PtCount = 0;
        // FArcPoints is shared by all arcs of the control, so the points must be drawn before the
        // next arc is made. If this fails, the guard has switched the arc parameters off by the
        // time the exception is caught.
        Make3DArc(StartAng, EndAng, Radius, Center, Orientation, EllipsFactor, Rotation, Offset,
                  RubberBand, PtCount);
        DrawArcPoints(ADC, PtCount, false);
    } catch (const Exception&) {
    }
}

void TDrawControl::DArc(Integer StartAng, Integer EndAng, Integer Radius,
                        const T3DLongPoint& Center)
{
    if (!FCanvas)
        return;
    // A mirror reverses the sense of rotation, so start and end change places to keep the same
    // piece of the circle; with both mirrors the two swaps cancel, as the result is a half turn.
    if (FUseSymbParms) {
        if (FVSymbolMirror)
            std::swap(StartAng, EndAng);
        if (FHSymbolMirror)
            std::swap(StartAng, EndAng);
        if (FSymbolScale != 1)
            Radius = RoundOrMax(Radius * FSymbolScale);
    }
    auto EndPoint = [&](Integer Angle) {
        double C, S;
        CosSinOfAngle(Angle, C, S);
        return ScrXY(SaturatedCoordinate(Center.X + Radius * C),
                     SaturatedCoordinate(Center.Y + Radius * S), Center.Z);
    };
    const TPoint P1 = EndPoint(StartAng), P2 = EndPoint(EndAng);
    // End points on the same pixel would be read as a full ellipse, so an arc too short to see
    // would show as a whole circle.
    if (P1 == P2)
        return;
    const TPoint C = ScrXY(Center);
    const Integer RX = ScrXSize(Radius), RY = std::abs(ScrYSize(Radius));
    FCanvas->Arc(C.X - RX, C.Y - RY, C.X + RX, C.Y + RY, P1.X, P1.Y, P2.X, P2.Y);
}

void TDrawControl::DEllipse(Integer Radius, const T3DLongPoint& Center)
{
    if (!FCanvas)
        return;
    // ScrXY applies the symbol's scale to the centre, but ScrXSize knows nothing of it, so the
    // radius is scaled here.
    if (FUseSymbParms && FSymbolScale != 1)
        Radius = RoundOrMax(Radius * FSymbolScale);
    DrawCanvasCircle(*FCanvas, ScrXSize(Radius), ScrXY(Center));
}

void TDrawControl::RBox(const TLongRect& ARect)
{
    // Goes through ScrX and ScrY and not ScrXY, so arc, symbol and isometric transforms have no
    // effect on the box; the same holds for PBox.
    if (FCanvas)
        DrawCanvasRectangle(*FCanvas, ScrX(ARect.Left), ScrY(ARect.Top), ScrX(ARect.Right),
                            ScrY(ARect.Bottom));
}

void TDrawControl::PBox(const TLongPoint& P1, const TLongPoint& P2)
{
    if (FCanvas)
        DrawCanvasRectangle(*FCanvas, ScrX(P1.X), ScrY(P1.Y), ScrX(P2.X), ScrY(P2.Y));
}

void TDrawControl::PlaneRectToScrRect(TXYDirection AOrientation,
                                      const TLongRectPoints& LongRectPoints,
                                      const T3DLongPoint& AOffs, TRectPoints& Screen) const
{
    T3DLongRectPoints Points;
    for (size_t i = 0; i < 4; ++i) {
        T3DLongPoint P{LongRectPoints[i].X, LongRectPoints[i].Y, 0};
        // The flat rectangle is first laid into its plane and then moved, so AOffs is in page axes
        // and is not swapped along with the corners.
        SwapAxesForPlane(AOrientation, P.X, P.Y, P.Z);
        Offset3DPoint(P, true, AOffs);
        Points[i] = P;
    }
    Points[4] = Points[0];
    Rect3DToScrRect(Points, Screen);
}

void TDrawControl::DrawPolygonRect(TXYDirection AOrientation, const TLongRectPoints& LongRectPoints,
                                   const T3DLongPoint& AOffs, TColor AColor)
{
    if (!FCanvas)
        return;
    TRectPoints Screen;
    PlaneRectToScrRect(AOrientation, LongRectPoints, AOffs, Screen);
    const TColor C = GetColor(AColor);
    SetBrushStyleColor(FCanvas->Brush(), bsSolid, C);
    SetPenForDraw(C, 1);
    // SetPenForDraw leaves the mode alone, so it is set here in case an earlier drawing changed
    // it.
    FCanvas->Pen().SetMode(pmCopy);
    DrawCanvasPolygon(*FCanvas, Screen, 4);
}

void TDrawControl::DrawPolygonRect(TXYDirection AOrientation, const TLongRectPoints& LongRectPoints,
                                   const T3DLongPoint& AOffs, TPenColorHardcodedColors APenIndex)
{
    DrawPolygonRect(AOrientation, LongRectPoints, AOffs, PenColor(APenIndex));
}

void TDrawControl::InvertRect(TRectPoints& RectPoints, TPenColorHardcodedColors AColor)
{
    if (!FCanvas)
        return;
    SetBrushStyleColor(FCanvas->Brush(), bsSolid, PenColor(co_HighLight));
    SetPenForDraw(PenColor(AColor), 3);
    // In xor mode a second call with the same points and colour removes the first drawing. The
    // mode is put back afterwards, as other primitives rely on plain copying.
    FCanvas->Pen().SetMode(pmXor);
    DrawCanvasPolygon(*FCanvas, RectPoints, 4);
    FCanvas->Pen().SetMode(pmCopy);
}

void TDrawControl::InvertPointRect(const TLongRectPoints& LongRectPoints,
                                   TPenColorHardcodedColors AColor)
{
    TRectPoints Screen;
    RectToScrRect(LongRectPoints, Screen);
    InvertRect(Screen, AColor);
}

void TDrawControl::Invert3DPointRect(TXYDirection AOrientation,
                                     const TLongRectPoints& LongRectPoints,
                                     TPenColorHardcodedColors AColor, const T3DLongPoint& AOffs)
{
    TRectPoints Screen;
    PlaneRectToScrRect(AOrientation, LongRectPoints, AOffs, Screen);
    InvertRect(Screen, AColor);
}

void TDrawControl::DCDrawPointRect(const TLongRectPoints& LongRectPoints, TColor APenIndex,
                                   TPenStyle APenStyle)
{
    if (!FHandle)
        return;
    TRectPoints Screen;
    RectToScrRect(LongRectPoints, Screen);
    // Draws on the handle and not on the canvas; the saver puts the handle's pen and brush back
    // when the method ends, also after an exception.
    TToolSaver Saver(*FHandle);
    TPen& Pen = FHandle->Pen();
    Pen.SetStyle(APenStyle);
    Pen.SetWidth(1);
    Pen.SetColor(GetColor(APenIndex));
    FHandle->Polyline(Screen.data(), 5);
}

void TDrawControl::DrawWarningIcon(const T3DLongPoint& ARefPosition, const T3DLongPoint& APosition,
                                   Integer ASize, bool AUndraw)
{
    if (!FCanvas)
        return;
    // Undrawing repeats the same line and area in the background colour, so position and size must
    // be those of the drawing call.
    SetPenForDraw(AUndraw ? FBackColor : clSilver, 1);
    const Integer Half = ASize / 2;
    const TPoint Lead = ScrXY(SaturatedCoordinate(Int64(APosition.X) + Half),
                              SaturatedCoordinate(Int64(APosition.Y) + Half), APosition.Z);
    // The leader starts at the icon's centre and is drawn first, so the icon then covers its inner
    // end.
    DrawCanvasLine(*FCanvas, Lead, ScrXY(ARefPosition));
    const TPoint LB = ScrXY(APosition);
    const TPoint RT = ScrXY(SaturatedCoordinate(Int64(APosition.X) + ASize),
                            SaturatedCoordinate(Int64(APosition.Y) + ASize), APosition.Z);
    const TRect Icon{std::min(LB.X, RT.X), std::min(LB.Y, RT.Y), std::max(LB.X, RT.X),
                     std::max(LB.Y, RT.Y)};
    if (AUndraw) {
        const TBrush Old = FCanvas->Brush();
        SetBrushStyleColor(FCanvas->Brush(), bsSolid, FBackColor);
        FCanvas->FillRect(Icon);
        SetBrushStyleColor(FCanvas->Brush(), Old.Style(), Old.Color());
        return;
    }
    FCanvas->StretchDraw(Icon, WarningPicture());
}

void TDrawControl::DrawDotGrid(Integer AGrid, const TLongBox& AGridBox, const TLongPoint& AGridOffs,
                               const TRect& MaxRect)
{
    // A grid of 0 would divide by zero below, and a negative one would never reach the end of the
    // loops.
    if (!FCanvas || AGrid <= 0)
        return;
    const TDrawSettings Defs = DrawSettings();
    const bool Squares = ShowMarkers && Defs.MarkerAutoZoom &&
                         RoundOrMax(2 * FDivX) < Defs.MarkerZoomLevel && FMarkerX2 > 0;
    const TColor Color = Defs.DotColor;
    const TBrush Old = FCanvas->Brush();
    SetBrushStyleColor(FCanvas->Brush(), bsSolid, Color);
    auto Dot = [&](Int64 X, Int64 Y, Int64 Z) {
        const TPoint P =
            ScrXY(SaturatedCoordinate(X), SaturatedCoordinate(Y), SaturatedCoordinate(Z));
        if (!PtInRect(MaxRect, P))
            return;
        // The right and bottom edges of a filled rectangle are excluded, so this is 3 by 3 pixels
        // centred on the dot.
        if (Squares)
            FCanvas->FillRect(TRect{P.X - 1, P.Y - 1, P.X + 2, P.Y + 2});
        else
            FCanvas->SetPixel(P.X, P.Y, Color);
    };
    // Starts on a multiple of the grid, so dots keep their place while the view moves: a lower
    // edge of 130 with grid 50 starts at 100, plus the offset. The counters are 64-bit, so adding
    // the grid near the coordinate limit cannot wrap.
    const Int64 X0 = Int64(AGridBox.Xlo / AGrid) * AGrid + AGridOffs.X;
    const Int64 Y0 = Int64(AGridBox.Ylo / AGrid) * AGrid + AGridOffs.Y;
    const Int64 Z0 = Int64(AGridBox.Zlo / AGrid) * AGrid;
    switch (FCurOrientation) {
    case d_XY:
        if (FFScrXY == &TDrawControl::PlainScrXY && !FUseSymbParms && !FUseArcParms && !FMode3D) {
            // A pixel's column follows from X alone and its row from Y alone: each is converted
            // once, not once per dot.
            std::vector<Integer> Columns;
            for (Int64 X = X0; X < AGridBox.Xhi; X += AGrid) {
                const Integer PX = PlainScrXY(SaturatedCoordinate(X), 0, 0).X;
                // The same bounds as PtInRect in Dot, with right and bottom excluded, so both ways
                // draw the same dots.
                if (PX >= MaxRect.Left && PX < MaxRect.Right)
                    Columns.push_back(PX);
            }
            const Integer Z = SaturatedCoordinate(Z0);
            for (Int64 Y = Y0; Y < AGridBox.Yhi; Y += AGrid) {
                const Integer PY = PlainScrXY(0, SaturatedCoordinate(Y), Z).Y;
                if (PY < MaxRect.Top || PY >= MaxRect.Bottom)
                    continue;
                for (const Integer PX : Columns) {
                    if (Squares)
                        FCanvas->FillRect(TRect{PX - 1, PY - 1, PX + 2, PY + 2});
                    else
                        FCanvas->SetPixel(PX, PY, Color);
                }
            }
            break;
        }
        for (Int64 Y = Y0; Y < AGridBox.Yhi; Y += AGrid)
            for (Int64 X = X0; X < AGridBox.Xhi; X += AGrid)
                Dot(X, Y, Z0);
        break;
    case d_XZ:
        // The dots lie in the working plane, and the coordinate at right angles to it stays at its
        // first grid value: Y0 here, X0 in the next case.
        for (Int64 Z = Z0; Z < AGridBox.Zhi; Z += AGrid)
            for (Int64 X = X0; X < AGridBox.Xhi; X += AGrid)
                Dot(X, Y0, Z);
        break;
    case d_YZ:
        for (Int64 Z = Z0; Z < AGridBox.Zhi; Z += AGrid)
            for (Int64 Y = Y0; Y < AGridBox.Yhi; Y += AGrid)
                Dot(X0, Y, Z);
        break;
    }
    SetBrushStyleColor(FCanvas->Brush(), Old.Style(), Old.Color());
}

void TDrawControl::DrawLineGrid(Integer AGrid, const TLongBox& AGridBox,
                                const TLongPoint& AGridOffs, const TRect& MaxRect)
{
    if (!FCanvas || AGrid <= 0)
        return;
    const TDrawSettings Defs = DrawSettings();
    SetPenForDraw(Defs.GridColor, 0);
    auto Line = [&](Int64 Counter, const TPoint& A, const TPoint& B) {
        // Every tenth line has a colour of its own, and the pen returns to the normal one right
        // after it, as the next line does not set it.
        const bool Ten = Counter % 10 == 0;
        if (Ten)
            FCanvas->Pen().SetColor(Defs.Grid10Color);
        DrawCanvasLine(*FCanvas, A, B);
        if (Ten)
            FCanvas->Pen().SetColor(Defs.GridColor);
    };
    // The last grid line at or before the box: a lower edge of 130 with grid 50 gives 50 * 3 - 50
    // = 100.
    Int64 X = Int64(AGrid) * ((Int64(AGridBox.Xlo) + AGrid) / AGrid) + AGridOffs.X - AGrid;
    Int64 I = ((X - AGrid) / AGrid) % 10;
    for (; X <= MaxCoordinate; X += AGrid) {
        const Integer SX = ScrX(Integer(X));
        if (SX >= MaxRect.Right)
            break;
        ++I;
        Line(I, TPoint{SX, MaxRect.Top}, TPoint{SX, MaxRect.Bottom});
    }
    Int64 Y = Int64(AGrid) * ((Int64(AGridBox.Ylo) + AGrid) / AGrid) + AGridOffs.Y - AGrid;
    Int64 J = ((Y - AGrid) / AGrid) % 10;
    for (; Y <= MaxCoordinate; Y += AGrid) {
        const Integer SY = ScrY(Integer(Y));
        // Rising Y means falling rows, so the loop ends at the upper edge. Lines still below the
        // rectangle are counted but not drawn, which keeps the tenth lines in place.
        if (SY <= MaxRect.Top)
            break;
        ++J;
        if (SY < MaxRect.Bottom)
            Line(J, TPoint{MaxRect.Left, SY}, TPoint{MaxRect.Right, SY});
    }
}
