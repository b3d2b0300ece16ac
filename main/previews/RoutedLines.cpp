/*
 * Turns the router's targets into preview lines and, on placing, into real lines. A target segment
 * first gets its ends in ascending order; a routed line then computes the point where it meets
 * that segment and marks the segment as taken. The list draws and erases its items with the same
 * exclusive-or pass, so its visible flag has to follow what is on the canvas. On placing, the
 * target is translated into a hit record and a new line receives its points. Routed lines point at
 * their targets without owning them, so the targets must live as long as the lines are used.
 */
#include "previews/RoutedLines.h"

#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/PenColors.h"
#include "foundation/Segments.h"
#include "foundation/TextUtils.h"
#include "model/CanvasRoutines.h"
#include "model/DrawControl.h"
#include "model/Line.h"
#include "model/SymbolTexts.h"
#include "platform/graphics/Canvas.h"
#include "symbols/Connection.h"
#include "symbols/Symbol.h"

#include <cmath>
#include <cstdlib>
#include <limits>

TRouterLineData DefaultRouterLineData()
{
    TRouterLineData D;
    D.PenIndex = Integer(PenColor(Co_Black));
    return D;
}

// The ranges compare enum positions and include both bounds, so a style inserted between two
// bounds becomes solid too.
TLineStyle RouterLineStyle(TLineStyle AStyle)
{
    const auto In = [AStyle](TLineStyle A, TLineStyle B) { return AStyle >= A && AStyle <= B; };
    if (In(ls_SolidBox, ls_RoundBox) || AStyle == ls_SolidFDiag50 || AStyle == ls_SolidCross50 ||
        In(ls_DashDotChannel, ls_DashDotChannel50) || In(ls_ZFigur, ls_DashedBox))
        return ls_Solid;
    return AStyle;
}

// ---------------------------------------------------------------- TRouterLine

TRouterLine::TRouterLine(TMainObject* AObject, TStatusPoint* P1, TStatusPoint* P2, bool AIsRail)
    : FObject(AObject), FPStart(P1), FPEnd(P2), FIsRail(AIsRail)
{
    // One coordinate is equal on an axis-parallel segment, so the other one decides. From (0, 500)
    // to (0, 100) the ends are exchanged, and FSwapped records that PStart is the second point in
    // the line's own order.
    if (P2->X < P1->X || P2->Y < P1->Y) {
        FPStart = P2;
        FPEnd = P1;
        FSwapped = true;
    }
}

// FIsRail alone decides which cast Line and Rail make, so it has to match the real type of
// FObject.
TGdrLine* TRouterLine::Line() const
{
    return FIsRail ? nullptr : static_cast<TGdrLine*>(FObject);
}

TGdrSymbol* TRouterLine::Rail() const
{
    return FIsRail ? static_cast<TGdrSymbol*>(FObject) : nullptr;
}

// Also true for a point target, whose two ends are the same point.
bool TRouterLine::Vertical() const
{
    return FPStart->X == FPEnd->X;
}

void TRouterLine::Draw(TDrawControl* ADCt) const
{
    if (!ADCt || !ADCt->Canvas())
        return;
    Integer W = 0;
    if (const TGdrSymbol* S = Rail()) {
        // A rail takes its alternative width, else that of the first line in its library symbol.
        // With neither there is no highlight, and the erasing call leaves out the same one.
        if (S->AltPenWidth() > 0)
            W = S->AltPenWidth();
        else if (S->LibType() && S->LibType()->HasLines())
            W = S->LibType()->Lines()->Line(0)->PenWidth();
        else
            return;
        W += ADCt->PosXSizeNoScale(5);
    } else {
        const TGdrLine* L = Line();
        W = L->PenWidth() + ADCt->PosXSizeNoScale(5) +
            Integer(std::nearbyint(L->Distance() * ADCt->Scale()));
    }
    TCanvas& C = *ADCt->Canvas();
    const TPen OldPen = C.Pen();
    C.Pen().SetStyle(psSolid);
    C.Pen().SetColor(Defs() ? Defs()->HiLightColor() : TColor(0x0000FF));
    C.Pen().SetWidth(ADCt->GetLinePenWidth(W));
    C.Pen().SetMode(pmXor);
    DrawClippedLine(C, ADCt->WinRect(), ADCt->ScrXY(FPStart->Position()),
                    ADCt->ScrXY(FPEnd->Position()));
    C.Pen() = OldPen;
}

// ---------------------------------------------------------------- TRoutedLine

TRoutedLine::TRoutedLine(TMainObject* AStartObj, TRouterLine* ATarget, const T3DLongPoint& AStart)
    : FStartObj(AStartObj), FTargetLine(ATarget), FPStart(AStart)
{
    const T3DLongPoint S = ATarget->PStart()->Position();
    const T3DLongPoint E = ATarget->PEnd()->Position();
    // The routed line meets a segment at right angles and keeps the start's other coordinate: from
    // (0, 300) to a vertical line at X 800 it ends at (800, 300). A free line end counts as
    // vertical but can also be reached by vertical travel, so its own Y is taken; AStart.Y would
    // then give a line of no length.
    if (ATarget->Vertical()) {
        FPEnd.X = S.X;
        FPEnd.Y = ATarget->IsPointTarget() ? S.Y : AStart.Y;
    } else {
        FPEnd.X = AStart.X;
        FPEnd.Y = S.Y;
    }
    FPEnd.Z = AStart.Z;
    FPointHit = Equal3DPoints(FPEnd, S) || Equal3DPoints(FPEnd, E);
    // TRouter::FindLine passes over marked segments, so no second line of the same routing takes
    // this one until ClearRoutedTo.
    ATarget->RoutedTo = true;
}

// FPointHit stays false for a pin; TargetEnd reports the point hit by itself.
TRoutedLine::TRoutedLine(TMainObject* AStartObj, TConnection* ATarget, const T3DLongPoint& AStart)
    : FStartObj(AStartObj), FTargetConn(ATarget), FPStart(AStart), FPEnd(ATarget->Position())
{}

TGdrLine* TRoutedLine::CreateRouterLine(const TRouterLineData& AData, TDefTexts* ADefTexts) const
{
    auto* L = new TGdrLine(2, RouterLineStyle(AData.LineStyle), AData.LineWidth, 0,
                           TColor(AData.PenIndex));
    // One filled text is enough to make a part line; the other two are then written even when
    // blank.
    if (!IsBlank(AData.StringType) || !IsBlank(AData.StringArticle) ||
        !IsBlank(AData.StringFunction)) {
        if (!L->PartLine())
            L->PartLineSwitch(ADefTexts, AData.PageScale);
        if (TLineTexts* T = L->LineTexts()) {
            T->SetLineString(tt_SymbolType, AData.StringType);
            T->SetLineString(tt_SymbolArticle, AData.StringArticle);
            T->SetLineString(tt_SymbolFunction, AData.StringFunction);
        }
    }
    L->SetWithOutWireNo(AData.WithoutWireNumber);
    L->SetElectrical(true);
    return L;
}

namespace {

// One end of the hit record for a target; false for a target of no known kind.
struct THitEnd {
    bool Found = false;
    bool PointHit = false;
    bool StartOfSeg = false;
    TGdrLine* Line = nullptr;
    TJoinPoint* Point = nullptr;
    TMainObject* Rail = nullptr;
};

// A rail gives only its symbol, a pin gives itself as a point hit, and a line segment gives the
// line together with one of its end points.
THitEnd TargetEnd(const TRoutedLine& R)
{
    THitEnd H;
    if (TRouterLine* B = R.TargetLine()) {
        H.Found = true;
        if (B->IsRail()) {
            H.Rail = B->Rail();
            return H;
        }
        H.PointHit = R.PointHit();
        H.StartOfSeg = !B->Swapped();
        H.Line = B->Line();
        TStatusPoint* P = B->PStart();
        // PStart stands for the segment unless the hit lies on the upper or right end.
        if (R.PointHit() && !Equal3DPoints(R.PEnd(), B->PStart()->Position()))
            P = B->PEnd();
        H.Point = static_cast<TJoinPoint*>(P);
    } else if (TConnection* C = R.TargetConn()) {
        H.Found = H.PointHit = H.StartOfSeg = true;
        H.Point = C;
    }
    return H;
}

// One end of the record: the start fields or the end fields.
void PutEnd(const THitEnd& H, bool& AFound, bool& APointHit, bool& AStartOfSeg, TGdrLine*& ALine,
            TJoinPoint*& APoint, TMainObject*& ARail)
{
    AFound = H.Found;
    APointHit = H.PointHit;
    AStartOfSeg = H.StartOfSeg;
    ALine = H.Line;
    APoint = H.Point;
    ARail = H.Rail;
}

void PutEnd(const THitEnd& H, THitLines& AHit)
{
    PutEnd(H, AHit.EndFound, AHit.EndPointHit, AHit.EndPointStartOfSeg, AHit.EndLine, AHit.EndPoint,
           AHit.EndRailSymbol);
}

} // namespace

TGdrLine* TRoutedLine::GetRoutedLine(THitLines& AHitLines, const TRouterLineData& AData,
                                     TDefTexts* ADefTexts) const
{
    AHitLines = THitLines{};
    AHitLines.StartFound = AHitLines.StartPointHit = AHitLines.StartPointStartOfSeg = true;
    // The start is recorded as a point hit without a test, so FStartObj must be a join point here.
    AHitLines.StartPoint = static_cast<TJoinPoint*>(FStartObj);
    const THitEnd H = TargetEnd(*this);
    PutEnd(H, AHitLines);
    // A hit line is copied and AData is then not used; rails and pins have no line to copy.
    TGdrLine* L = H.Line ? H.Line->CreateCopy(2) : CreateRouterLine(AData, ADefTexts);
    L->AddLinePoint(FPStart);
    L->AddLinePoint(FPEnd);
    // The switch lives on the points, so the new line takes it once they are there.
    if (!H.Line)
        L->SetWithOutWireNo(AData.WithoutWireNumber);
    return L;
}

// ---------------------------------------------------------------- TRoutedLineList

TRoutedLineList::TRoutedLineList(TPenStyle AStyle, TColor AColor)
    : FPenStyle(AStyle), FPenColor(AColor), FLineData(DefaultRouterLineData())
{}

TRoutedLineList::~TRoutedLineList() = default;

TGdrLine* TRoutedLineList::GetRoutedLine(int AIndex, THitLines& AHitLines) const
{
    return Item(AIndex)->GetRoutedLine(AHitLines, FLineData, FDefTexts);
}

TGdrLine* TRoutedLineList::CreateRouterLine(int AIndex, const TRouterLineData& AData) const
{
    return Item(AIndex)->CreateRouterLine(AData, FDefTexts);
}

// The line runs from the first target through the shared start to the second target. AHitLines is
// changed only after the checks have passed, so a null result leaves it as it was.
TGdrLine* TRoutedLineList::GetRoutedLinePair(int AIndex, THitLines& AHitLines) const
{
    if (AIndex < 0 || AIndex + 1 >= Count())
        return nullptr;
    const TRoutedLine& A = *Item(AIndex);
    const TRoutedLine& B = *Item(AIndex + 1);
    if (A.StartObj() != B.StartObj())
        return nullptr;
    const THitEnd HA = TargetEnd(A);
    const THitEnd HB = TargetEnd(B);
    if (!HA.Found || !HB.Found)
        return nullptr;
    AHitLines = THitLines{};
    PutEnd(HA, AHitLines.StartFound, AHitLines.StartPointHit, AHitLines.StartPointStartOfSeg,
           AHitLines.StartLine, AHitLines.StartPoint, AHitLines.StartRailSymbol);
    PutEnd(HB, AHitLines);
    TGdrLine* L = A.CreateRouterLine(FLineData, FDefTexts);
    L->AddLinePoint(A.PEnd());
    // The shared start is needed only as a corner. Around (0, 0), ends at (0, 500) and (400, 0)
    // give three points, while (0, 500) and (0, -300) give two.
    if (!IsStraightContinuation(A.PEnd(), A.PStart(), B.PEnd()))
        L->AddLinePoint(A.PStart());
    L->AddLinePoint(B.PEnd());
    L->SetWithOutWireNo(FLineData.WithoutWireNumber);
    return L;
}

void TRoutedLineList::TakeAll(TRoutedLineList& AFrom)
{
    for (auto& L : AFrom.FItems)
        FItems.push_back(std::move(L));
    // Moving leaves null pointers behind, which the loops over FItems would dereference.
    AFrom.FItems.clear();
}

void TRoutedLineList::Clear()
{
    FItems.clear();
}

TRoutedLine* TRoutedLineList::FindStartObject(const TMainObject* O) const
{
    for (const auto& L : FItems)
        if (L->StartObj() == O)
            return L.get();
    return nullptr;
}

// The marks sit on the segments and outlast the list, so they have to be cleared while its items
// still lead to them.
void TRoutedLineList::ClearRoutedTo()
{
    for (const auto& L : FItems)
        if (L->TargetLine())
            L->TargetLine()->RoutedTo = false;
}

void TRoutedLineList::ToggleDraw(TDrawControl* ADCt)
{
    if (!ADCt || !ADCt->Canvas())
        return;
    TCanvas& C = *ADCt->Canvas();
    for (const auto& L : FItems) {
        const TPen OldPen = C.Pen();
        const TBrush OldBrush = C.Brush();
        C.Pen().SetStyle(FPenStyle);
        C.Pen().SetWidth(1);
        C.Pen().SetMode(pmNotXor);
        C.Pen().SetColor(FPenColor);
        C.Brush().SetStyle(bsClear);
        DrawClippedLine(C, ADCt->WinRect(), ADCt->ScrXY(L->PStart()), ADCt->ScrXY(L->PEnd()));
        // Restored before the target is highlighted, so that the highlight does not start from the
        // preview pen.
        C.Pen() = OldPen;
        C.Brush() = OldBrush;
        if (TRouterLine* B = L->TargetLine())
            B->Draw(ADCt);
        else if (TConnection* T = L->TargetConn())
            T->HighLight(ADCt);
    }
    // An empty list draws nothing and keeps its flag, as does the return without a canvas above.
    // Flipping it then would make the next pass draw where it should erase.
    if (!FItems.empty())
        FVisible = !FVisible;
}

Integer TRoutedLineList::MinLength(bool AVertical) const
{
    // Starting at the largest Integer caps the result and makes an empty list lose when two sides
    // are compared. The subtraction is done in Int64 because two far-apart coordinates can differ
    // by more than an Integer holds.
    Int64 M = std::numeric_limits<Integer>::max();
    for (const auto& L : FItems) {
        const Int64 D =
            AVertical ? Int64(L->PEnd().Y) - L->PStart().Y : Int64(L->PEnd().X) - L->PStart().X;
        M = std::min<Int64>(M, D < 0 ? -D : D);
    }
    return Integer(std::min<Int64>(M, std::numeric_limits<Integer>::max()));
}
