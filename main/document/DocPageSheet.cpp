// The sheet of a page: its drawing on the window (background, sheet, frame, grid) and the size
// questions of the rest of the system.

#include "document/DocPage.h"
#include "document/PageMetrics.h"
#include "document/PageReference.h"
#include "foundation/DefsObject.h"
#include "foundation/Geometry.h"
#include "foundation/GlobalSettings.h"
#include "foundation/PenColors.h"
#include "model/DrawControl.h"
#include "platform/graphics/Canvas.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"

#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// Switches scaling and projection off for its life.
class TUnscaled {
public:
    // The destructor switches scaling and projection back on whatever their state was before, so
    // this belongs only where both are on at entry. ADCt is borrowed and must outlive the object.
    explicit TUnscaled(TDrawControl* ADCt) : FDCt(ADCt) { FDCt->ScaleAndISOoff(); }
    ~TUnscaled() { FDCt->ScaleAndISOon(); }
    // A copy would switch scaling on a second time, at the end of its own life and perhaps while
    // the first object still needs it off.
    TUnscaled(const TUnscaled&) = delete;
    TUnscaled& operator=(const TUnscaled&) = delete;

private:
    TDrawControl* FDCt;
};

TColor ButtonFaceColor()
{
    const QColor C = QGuiApplication::palette().color(QPalette::Button);
    // Red goes into the lowest byte and blue into the third: red 240, green 128 and blue 16 give
    // 0x1080F0.
    return TColor(C.red() | (C.green() << 8) | (C.blue() << 16));
}

bool IsListPage(TPageFunction AFunction)
{
    // DrawGrid asks this to keep the grid off generated lists. A page function without a case here
    // counts as a drawing page and gets its grid.
    switch (AFunction) {
    case pf_Index:
    case pf_Part:
    case pf_Comp:
    case pf_Term:
    case pf_Cable:
    case pf_PLC:
    case pf_Divider:
        return true;
    default:
        return false;
    }
}

// The sheet's screen rectangle, clipped as DrawSheet clips it (right and top not beyond the
// window). Scaling is off.
TRect SheetScreenRect(const TDrawControl& ADCt, Integer AWidth, Integer AHeight)
{
    const TRect& W = ADCt.WinRect();
    TRect R;
    // Screen rows grow downwards while sheet coordinates grow upwards, so sheet height 0 is the
    // bottom edge and AHeight the top. Left and bottom stay unclipped and may lie outside the
    // window.
    R.Left = ADCt.ScrX(0);
    R.Bottom = ADCt.ScrY(0);
    R.Right = std::min(ADCt.ScrX(AWidth), W.Right);
    R.Top = std::max(ADCt.ScrY(AHeight), 0);
    return R;
}

// The fills of AWhole but the part that AInner covers, in AColor.
void AddFillsAround(std::vector<std::pair<TRect, TColor>>& AFills, const TRect& AWhole,
                    const TRect& AInner, TColor AColor)
{
    // The inner rectangle is first cut to the whole one. With a whole of 0,0 to 100,80 and an
    // inner of 10,20 to 150,80 the cut part is 10,20 to 100,80, which leaves a top strip 20 high
    // and a left strip 10 wide.
    const Integer L = std::max(AWhole.Left, AInner.Left), R = std::min(AWhole.Right, AInner.Right);
    const Integer T = std::max(AWhole.Top, AInner.Top), B = std::min(AWhole.Bottom, AInner.Bottom);
    // Without a common area there is nothing to spare, and one fill covers the whole.
    if (L >= R || T >= B) {
        AFills.emplace_back(AWhole, AColor);
        return;
    }
    const auto Fill = [&](Integer X1, Integer Y1, Integer X2, Integer Y2) {
        // A side on which the inner rectangle reaches the edge gives an empty strip, which is left
        // out.
        if (X1 < X2 && Y1 < Y2)
            AFills.emplace_back(TRect{X1, Y1, X2, Y2}, AColor);
    };
    // The top and bottom strips run the full width, the left and right ones only from T to B, so
    // no pixel is filled twice.
    Fill(AWhole.Left, AWhole.Top, AWhole.Right, T);
    Fill(AWhole.Left, B, AWhole.Right, AWhole.Bottom);
    Fill(AWhole.Left, T, L, B);
    Fill(R, T, AWhole.Right, B);
}

} // namespace

// Returns how far the first reference position lies from a grid line: position 25 on a grid of 10
// gives 5. An inactive axis keeps 0, and a grid of 0 returns early because the remainder would
// divide by zero.
TLongPoint TDocPage::GetFirstRefOffset(Integer AGrid) const
{
    TLongPoint R{0, 0};
    if (!FPageReference || AGrid == 0)
        return R;
    if (FPageReference->XRef()->Active())
        R.X = FPageReference->XRef()->Position().X % AGrid;
    if (FPageReference->YRef()->Active())
        R.Y = FPageReference->YRef()->Position().Y % AGrid;
    return R;
}

void TDocPage::SetDrawControl(TDrawControl* ADCt, TXYDirection AOrientation) const
{
    if (!ADCt)
        return;
    ADCt->SetScale(FScale);
    ADCt->SetISOorigo(ISOorigo());
    ADCt->SetPageType(FPageType);
    ADCt->SetTextCorner(FTextCorner);
    // Outside isometric mode the angle and orientation are set to neutral values, so that nothing
    // remains from a page drawn earlier with the same control.
    if (ADCt->ISOmetric()) {
        ADCt->SetISOangle(FISOangle);
        ADCt->SetCurOrientation(AOrientation);
    } else {
        ADCt->SetISOangle(0);
        ADCt->SetCurOrientation(d_XY);
    }
}

bool TDocPage::SheetOutsideView(const TDrawControl* ADCt) const
{
    // The sheet's extent is divided by the page scale before it is compared: a sheet 420 wide at
    // scale 0.5 spans 840 units, so a view that starts at 840 or beyond misses it. A scale of 0 or
    // less is compared undivided. Only the view's low edges are tested, so false does not prove
    // that the sheet is visible.
    const double W = DisplayWidth(), H = DisplayHeight();
    if (FScale != 1 && FScale > 0)
        return ADCt->ZoomLoX() >= W / FScale || ADCt->ZoomLoY() >= H / FScale;
    return ADCt->ZoomLoX() >= W || ADCt->ZoomLoY() >= H;
}

void TDocPage::DrawSheet(TDrawControl* ADCt) const
{
    if (!ADCt || !ADCt->Canvas())
        return;
    TCanvas& C = *ADCt->Canvas();
    const TRect& W = ADCt->WinRect();
    // Copies, not references: the brush and pen are changed in place below and get these values
    // back at the end, on both branches.
    const TBrush OldBrush = C.Brush();
    const TPen OldPen = C.Pen();
    C.Brush().SetStyle(bsSolid);
    C.Brush().SetColor(ButtonFaceColor());
    const TRect Whole{W.Left, W.Top, W.Left + (W.Right - W.Left), W.Top + (W.Bottom - W.Top)};
    if (SheetOutsideView(ADCt)) {
        C.FillRect(Whole);
    } else {
        // Lives to the end of this branch, so the rectangle, the fills and the edge lines are all
        // in plain screen coordinates.
        const TUnscaled Off(ADCt);
        const TRect S = SheetScreenRect(*ADCt, DisplayWidth(), DisplayHeight());
        // On the screen the sheet covers most of the window: only what lies around it gets the
        // background, the same pixels as filling the window first at half the memory writes.
        if (ADCt->Printing()) {
            C.FillRect(Whole);
            C.Brush().SetColor(ADCt->BackColor());
            C.FillRect(S);
        } else {
            // The background and the sheet in one pass over the rows.
            std::vector<std::pair<TRect, TColor>> Fills;
            AddFillsAround(Fills, Whole, S, ButtonFaceColor());
            Fills.emplace_back(S, ADCt->BackColor());
            C.FillRects(Fills);
        }
        C.Pen().SetStyle(psSolid);
        C.Pen().SetWidth(1);
        C.Pen().SetColor(ADCt->PenArray()[0]);
        const auto Line = [&](Integer X1, Integer Y1, Integer X2, Integer Y2) {
            C.MoveTo(X1, Y1);
            C.LineTo(X2, Y2);
        };
        // An edge is drawn only where the sheet ends inside the window. If its right edge falls at
        // 1500 and the window ends at 1200, S.Right was cut to 1200 and a line there would show an
        // edge that is not the sheet's.
        if (S.Right < W.Right)
            Line(S.Right, S.Top, S.Right, S.Bottom);
        if (S.Top > W.Top)
            Line(S.Left, S.Top, S.Right, S.Top);
        if (S.Left > W.Left)
            Line(S.Left, S.Top, S.Left, S.Bottom);
        if (S.Bottom < W.Bottom)
            Line(S.Left, S.Bottom, S.Right, S.Bottom);
    }
    C.Brush().SetStyle(OldBrush.Style());
    C.Brush().SetColor(OldBrush.Color());
    C.Pen().SetStyle(OldPen.Style());
    C.Pen().SetWidth(OldPen.Width());
    C.Pen().SetColor(OldPen.Color());
}

void TDocPage::DrawFrame(TDrawControl* ADCt, const TLongRect& AFrame, TPenStyle AStyle,
                         TColor AColor, bool Scaled) const
{
    // All refusals come before scaling is switched off, so no return leaves the control unscaled.
    if (!ADCt || !ADCt->Canvas() || SheetOutsideView(ADCt) || AFrame.Top < 0)
        return;
    // With Scaled the frame goes through the control's current scaling and projection; without it
    // the coordinates are taken with both off.
    if (!Scaled)
        ADCt->ScaleAndISOoff();
    TPen& Pen = ADCt->Canvas()->Pen();
    // Pen refers to the canvas's own pen, so its old settings have to be copied before they are
    // overwritten.
    const TPen Old = Pen;
    Pen.SetStyle(AStyle);
    Pen.SetWidth(1);
    Pen.SetColor(AColor);
    ADCt->RBox(AFrame);
    Pen.SetStyle(Old.Style());
    Pen.SetWidth(Old.Width());
    Pen.SetColor(Old.Color());
    if (!Scaled)
        ADCt->ScaleAndISOon();
}

void TDocPage::DrawFrame(TDrawControl* ADCt, const TLongRect& AFrame, TPenStyle AStyle,
                         TPenColorHardcodedColors AColor, bool Scaled) const
{
    DrawFrame(ADCt, AFrame, AStyle, PenColor(AColor), Scaled);
}

void TDocPage::DrawGrid(TDrawControl* ADCt, int AGridStatus) const
{
    if (!ADCt || !ADCt->Canvas() || AGridStatus == 0)
        return;
    TDefsObject* D = Defs();
    // Without a settings object list pages get no grid, the same as when the setting is off.
    if (!(D && D->GridOnLists()) && IsListPage(FPageFunction))
        return;
    if (SheetOutsideView(ADCt))
        return;
    // Only the dot grid (status 1) follows the projection; any other status takes the flat path,
    // even on an isometric control. This is decided before projection is switched off below.
    const bool IsoGrid = AGridStatus == 1 && ADCt->ISOmetric();
    ADCt->ScaleAndISOoff();
    double Step = FGrid;
    // The step is rounded to whole units: a grid of 5 at scale 0.5 gives 2.5 and so 3.
    if (FollowPaperScale())
        Step = std::round(FGrid * ADCt->Scale());
    const TRect& W = ADCt->WinRect();
    TRect Visible = SheetScreenRect(*ADCt, DisplayWidth(), DisplayHeight());
    // SheetScreenRect limits only the right and top edges; here all four are held within the
    // window.
    Visible.Right = std::min(Visible.Right, W.Right);
    Visible.Bottom = std::min(Visible.Bottom, W.Bottom);
    Visible.Left = std::max(Visible.Left, W.Left);
    Visible.Top = std::max(Visible.Top, W.Top);

    TLongBox Box{};
    bool First = true;
    const auto Add = [&](const T3DLongPoint& P) {
        // The first point sets the box outright. Extending the zeroed box instead would always
        // pull the origin into it.
        if (First) {
            Box = {P.X, P.X, P.Y, P.Y, P.Z, P.Z};
            First = false;
            return;
        }
        ExtendLongBox(P, Box);
    };
    if (IsoGrid) {
        // Get3DPoint needs the projection back on. A projected rectangle is no longer parallel to
        // the axes, so all four corners are taken, where the flat path manages with two opposite
        // ones.
        ADCt->ScaleAndISOon();
        const T3DLongPoint Origin{};
        Add(ADCt->Get3DPoint(Visible.Left, Visible.Top, Origin, false));
        Add(ADCt->Get3DPoint(Visible.Left, Visible.Bottom, Origin, false));
        Add(ADCt->Get3DPoint(Visible.Right, Visible.Bottom, Origin, false));
        Add(ADCt->Get3DPoint(Visible.Right, Visible.Top, Origin, false));
        // Scaling is on in this branch, so the step is converted by the page scale: 10 at scale
        // 0.5 becomes 20.
        if (FScale > 0)
            Step = std::round(Step / FScale);
    } else {
        Add(ADCt->PosXYZ(TPoint{Visible.Left, Visible.Top}, 0));
        Add(ADCt->PosXYZ(TPoint{Visible.Right, Visible.Bottom}, 0));
    }
    // A step of nothing, or one finer than a pixel, has no grid to show.
    const bool Drawable = std::isfinite(Step) && Step >= 1 && Step <= MaxCoordinate &&
                          ADCt->ScrXSize(Integer(Step)) >= 1;
    if (Drawable) {
        // The finite and range tests in Drawable come before this conversion, as turning a double
        // outside Integer's range into one is undefined.
        const Integer GridStep = Integer(Step);
        // The offset is taken from the rounded step that is actually drawn, not from FGrid, so the
        // references fall on the visible grid.
        const TLongPoint Offs =
            D && D->AlignGrid() ? GetFirstRefOffset(GridStep) : TLongPoint{0, 0};
        if (AGridStatus == 1) {
            // Only the dots inside the canvas's area are walked: a canvas over a strip of the
            // window draws the strip's dots.
            const TRect Area = ADCt->Canvas()->ClipRect();
            const TRect Dots{std::max(Visible.Left, Area.Left), std::max(Visible.Top, Area.Top),
                             std::min(Visible.Right, Area.Right),
                             std::min(Visible.Bottom, Area.Bottom)};
            // Box still describes the whole visible sheet; only Dots is narrowed to the strip, so
            // the strips of one window share the same grid.
            ADCt->DrawDotGrid(GridStep, Box, Offs, Dots);
        } else
            ADCt->DrawLineGrid(GridStep, Box, Offs, Visible);
    }
    // The isometric path has already switched scaling on again.
    if (!IsoGrid)
        ADCt->ScaleAndISOon();
}

void TDocPage::GetDrawingArea(TLongRect& ARect) const
{
    SheetRect(ARect);
    if (!FPageHeader1)
        return;
    // The centre of the sheet decides what kind of header this is: one that contains the centre is
    // a frame around the drawing, one beside it is a block that cuts off a side.
    const TLongPoint C{DisplayWidth() / 2, DisplayHeight() / 2};
    const TLongRect& Box = FPageHeader1->SymbolBox();
    const T3DLongPoint P = FPageHeader1->Position();
    // Adds in 64 bits before the coordinate check, so the sum itself cannot overflow.
    const auto Sum = [](Integer A, Integer B) { return CheckedCoordinate(Int64(A) + B); };
    const TLongRect H{Sum(Box.Top, P.Y), Sum(Box.Left, P.X), Sum(Box.Bottom, P.Y),
                      Sum(Box.Right, P.X)};
    if (C.X >= H.Left && C.X <= H.Right && C.Y >= H.Bottom && C.Y <= H.Top) {
        ARect = H;
        FPageHeader1->SymbolInsideRect(ARect, C);
        // An inner area under half the sheet in either direction is refused in favour of the
        // header's full box: on a sheet 420 wide, anything narrower than 210.
        if (Int64(ARect.Top) - ARect.Bottom < DisplayHeight() / 2 ||
            Int64(ARect.Right) - ARect.Left < DisplayWidth() / 2)
            ARect = H;
    }
    // A header that lies wholly to one side of the centre limits that side: with the centre at 210
    // and a header starting at 300, the right edge moves from 420 to 300. The four tests are
    // independent, so a block in a corner cuts two sides.
    if (H.Left > C.X && ARect.Right > H.Left)
        ARect.Right = H.Left;
    if (H.Top < C.Y && ARect.Bottom < H.Top)
        ARect.Bottom = H.Top;
    if (H.Right < C.X && ARect.Left < H.Right)
        ARect.Left = H.Right;
    if (H.Bottom > C.Y && ARect.Top > H.Bottom)
        ARect.Top = H.Bottom;
}

bool TDocPage::FitPageToSymbol(TGdrLibType* ASymbol, bool IsHeader)
{
    if (!ASymbol)
        return false;
    // Tried from the largest down, and the first factor that fits wins, so a symbol is never
    // reduced further than this list requires.
    static constexpr double Factors[] = {1, 0.5, 0.2, 0.1, 0.05, 0.02, 0.01};
    String Size;
    double Factor = 1;
    for (const double F : Factors) {
        if (IsHeader)
            ASymbol->CalculateSymbolRect();
        // Each round starts from the unreduced box, so the factors do not multiply up: a width of
        // 1000 is tested as 500, then as 200.
        TLongRect Box = ASymbol->SymbolBox;
        if (F != 1)
            Box = TLongRect{Integer(std::lround(Box.Top * F)), Integer(std::lround(Box.Left * F)),
                            Integer(std::lround(Box.Bottom * F)),
                            Integer(std::lround(Box.Right * F))};
        // A header asks with the tables' header rule: a title block smaller than half the
        // paper fits no size, so the page keeps its paper (without the rule it took the
        // smallest paper that holds the block: an A3 page turned A4).
        Size = PageDimensionsTables().FitToPage(FSizeName, Box, IsHeader);
        if (!Size.isEmpty() || IsHeader) {
            Factor = F;
            break;
        }
    }
    // No paper fits: scale and size both stay as they were.
    if (Size.isEmpty())
        return false;
    bool Changed = false;
    // The factor that made the symbol fit becomes the page scale. A header was tried at factor 1
    // only and leaves the scale alone.
    if (!IsHeader && Factor != FScale) {
        FScale = Factor;
        Changed = true;
    }
    if (Size.compare(FSizeName, Qt::CaseInsensitive) != 0) {
        SetSize(Size);
        Changed = true;
    }
    return Changed;
}

bool TDocPage::PageLongRect(TLongRect& ARect, bool WithHeader, bool WithTexts, bool InvisibleToo,
                            bool WithOrigo) const
{
    // An inside-out rectangle (top and right at the minimum, left and bottom at the maximum), so
    // the first object found sets every edge. The minimum is written as a subtraction because
    // 2147483648 does not fit an int.
    ARect = TLongRect{-2147483647 - 1, 2147483647, 2147483647, -2147483647 - 1};
    ObjectsLongRect(ARect, FPageType == pt_Schematic || FPageType == pt_GroundPlane, WithTexts,
                    InvisibleToo, WithOrigo);
    if (WithHeader)
        for (const TGdrSymbol* H : {FPageHeader1, FPageHeader2})
            if (H)
                H->SymbolLongRectByScale(ARect, FScale);
    // An untouched left edge means that nothing was found. ARect is then still inside out, so
    // callers must look at the result before using it.
    return ARect.Left != 2147483647;
}
