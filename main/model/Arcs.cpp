/*
 * Stores arcs, circles and ellipses, tells where their curves lie, draws them and searches lists
 * of them. Outline turns an arc into a chain of points, on which the extents, the nearest point
 * and the hit test work, while Draw, UnDraw and OffsDraw meet in DrawArc, which hands the arc's
 * own parameters to the draw control. The list methods loop over their items, skip entries that
 * are no arc and pass the work on. PosFindArc keeps the index where the next search starts.
 */
#include "model/Arcs.h"

#include "foundation/Angles.h"
#include "foundation/Quantities.h"
#include "model/CanvasRoutines.h"
#include "model/DrawControl.h"
#include "model/DrawSwitches.h"
#include "platform/graphics/Canvas.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace {

// An angle written to an arc: 0..3599, except that 3600 stays (the end of a full circle).
Integer ArcAngle(Integer A)
{
    // Without the exception 3600 would become 0, and Circle() would no longer recognise a full
    // circle stored as 0..3600.
    return A == 3600 ? A : NormalizeAngle(A);
}

// Five degrees per step: the hit test and the extent follow the drawn curve closely enough.
constexpr int OutlineStep = 50;

} // namespace

TArc::TArc(const T3DLongPoint& ACenter, Integer ARadius, Integer AStartAng, Integer AEndAng,
           TColor APenIndex, Integer APenWidth)
    : TStatusPoint(ACenter, 0), FRadius(ARadius), FStartAng(ArcAngle(AStartAng)),
      FEndAng(ArcAngle(AEndAng)), FPenIndex(APenIndex), FPenWidth(APenWidth)
{}

TArc* TArc::Copy() const
{
    auto* A = new TArc(Position(), FRadius, FStartAng, FEndAng, FPenIndex, FPenWidth);
    A->CopyParms(this);
    return A;
}

void TArc::PropertiesAssign(const TMainObject* AObject)
{
    if (const auto* A = dynamic_cast<const TArc*>(AObject)) {
        SetRadius(A->Radius());
        SetStartAng(A->StartAng());
        SetEndAng(A->EndAng());
        SetPenIndex(A->PenIndex());
        SetPenWidth(A->PenWidth());
        SetLay(A->Lay());
        SetOrientation(A->Orientation());
        SetEllipsFactor(A->EllipsFactor());
        SetRotation(A->Rotation());
        SetState(A->State());
        SetObjGrpID(A->ObjGrpID());
        // Comes after SetPenWidth because filling forces width 100: a filled source of width 40
        // gives 100 here, while CopyParms keeps 40.
        SetFilled(A->Filled());
        SetUseAltPen(A->IsUseAltPen());
        SetUseAltPen2(A->IsUseAltPen2());
    }
    TStatusPoint::PropertiesAssign(AObject);
}

int TArc::SizeIs() const
{
    return sizeof(TArc);
}

bool TArc::ObjCompare(const TMainObject* AObject) const
{
    const auto* A = dynamic_cast<const TArc*>(AObject);
    return A && TStatusPoint::ObjCompare(A) && A->FRadius == FRadius && A->FStartAng == FStartAng &&
           A->FEndAng == FEndAng && A->FPenIndex == FPenIndex && A->FPenWidth == FPenWidth &&
           A->FEllipsFactor == FEllipsFactor && A->FRotation == FRotation &&
           A->FOrientation == FOrientation && A->FLay == FLay && A->FState == FState &&
           A->Status() == Status();
}

void TArc::CopyParms(const TMainObject* AObject)
{
    const auto* A = As<const TArc>(AObject);
    // Checked before the first assignment, so a wrong type leaves this arc unchanged.
    if (!A)
        RaiseInvalidCast();
    TStatusPoint::CopyParms(AObject);
    FRadius = A->FRadius;
    FStartAng = A->FStartAng;
    FEndAng = A->FEndAng;
    FPenIndex = A->FPenIndex;
    FPenWidth = A->FPenWidth;
    FEllipsFactor = A->FEllipsFactor;
    FRotation = A->FRotation;
    FState = A->FState;
    FObjGrpID = A->FObjGrpID;
    FOrientation = A->FOrientation;
    WriteLayer(FLay, A->FLay);
}

String TArc::GetDebugString() const
{
    return QStringLiteral("TArc (%1,%2,%3) r %4 %5..%6")
        .arg(X)
        .arg(Y)
        .arg(Z)
        .arg(FRadius)
        .arg(FStartAng)
        .arg(FEndAng);
}

void TArc::SetStartAng(Integer Value)
{
    FStartAng = ArcAngle(Value);
}

void TArc::SetEndAng(Integer Value)
{
    FEndAng = ArcAngle(Value);
}

void TArc::SetPenWidth(Integer Value)
{
    if (Value > 0)
        FPenWidth = Value;
}

void TArc::SetFilled(bool Value)
{
    SetLongBits(LStatus, ga_Filled, Value);
    if (Value)
        FPenWidth = 100;
}

void TArc::Place(TDrawControl* ADCt, const T3DLongPoint& APoint, TXYDirection AOrientation,
                 Integer ALay, bool DrawIt)
{
    SetPosition(APoint);
    FOrientation = AOrientation;
    if (ALay >= 0)
        WriteLayer(FLay, Byte(ALay));
    if (DrawIt && ADCt)
        Draw(ADCt);
}

void TArc::Move(TDrawControl* ADCt, const T3DLongPoint& APoint, bool UndrawIt, Integer ALay)
{
    // Must come before SetPosition, since UnDraw works with the arc's current centre and layer.
    if (UndrawIt && ADCt)
        UnDraw(ADCt);
    SetPosition(APoint);
    if (ALay >= 0)
        WriteLayer(FLay, Byte(ALay));
    if (ADCt)
        Draw(ADCt);
}

void TArc::Orientate(TDrawControl* ADCt, TXYDirection AOrientation)
{
    if (ADCt)
        UnDraw(ADCt);
    FOrientation = AOrientation;
    if (ADCt)
        Draw(ADCt);
}

void TArc::Rotate(Integer ADeltaDir, bool WithPos)
{
    // The new centre is worked out in a local first: if RotateLongPoint throws, no field has
    // changed yet.
    T3DLongPoint P = Position();
    if (WithPos) {
        TLongPoint Q = GetXYPoint();
        RotateLongPoint(Q, ADeltaDir);
        P = {Q.X, Q.Y, Z};
    }
    SetPosition(P);
    // The ellipse is tested first because even a full one changes when turned; its start and end
    // angles count from its own axes and stay. A full circle is skipped, since turning 0..3600 by
    // 900 would store 900..900 and make Circle() false. For other arcs 3500 plus 200 gives 3700,
    // stored as 100; the Int64 sum cannot overflow.
    if (FEllipsFactor != 0) {
        FRotation = NormalizeAngle(Int64(FRotation) + ADeltaDir);
    } else if (!Circle()) {
        FStartAng = NormalizeAngle(Int64(FStartAng) + ADeltaDir);
        FEndAng = NormalizeAngle(Int64(FEndAng) + ADeltaDir);
    }
}

void TArc::Mirror(bool Vertical)
{
    T3DLongPoint P = Position();
    Mirror3DPoint(Vertical, d_XY, P);
    SetPosition(P);
    // Mirroring reverses the sense of turning while arcs stay counter-clockwise, so start and end
    // must change as a pair.
    MirrorArcAngles(Vertical, FStartAng, FEndAng);
    if (FEllipsFactor != 0) {
        MirrorAngle(Vertical, FRotation);
        FRotation = NormalizeAngle(FRotation);
    }
}

void TArc::ScaleArc(double AScale, const T3DLongPoint& ARef)
{
    const Integer R = SaturatedCoordinate(FRadius * AScale);
    ScalePosition(AScale, ARef);
    FRadius = R;
}

TDocPath TArc::Outline(const T3DLongPoint& AOffset) const
{
    const double Rx = FRadius;
    const double Ry = FEllipsFactor != 0 ? FRadius * SignedPercentToScale(FEllipsFactor) : Rx;
    Integer End = FEndAng;
    // The walk below needs an end beyond the start: 3000..600 becomes 3000..4200, and equal angles
    // such as 900..900 become 900..4500, a full turn.
    if (FStartAng >= End)
        End += 3600;
    std::vector<Integer> Angles{FStartAng};
    // Inner points lie on multiples of 50 above the start: from 120 they are 150, 200 and so on.
    // Start and end are added as they are, so the path has at least two points; 0..3600 gives 73.
    // The multiples include 900, 1800 and 2700, so the outermost points of a full circle are among
    // them.
    for (Integer A = (FStartAng / OutlineStep + 1) * OutlineStep; A < End; A += OutlineStep)
        Angles.push_back(A);
    Angles.push_back(End);
    TDocPath R;
    for (Integer A : Angles) {
        const double Rad = A * std::numbers::pi / 1800;
        // Built around the origin in X and Y, moved into the arc's plane, then turned; the centre
        // is added last, or the turn would swing the arc about the origin.
        T3DLongPoint P{SaturatedCoordinate(std::cos(Rad) * Rx),
                       SaturatedCoordinate(std::sin(Rad) * Ry), 0};
        SwapAxesForPlane(FOrientation, P.X, P.Y, P.Z);
        if (FRotation != 0)
            Rotate3DPoint(FOrientation, P, FRotation);
        R.push_back({double(P.X) + X + AOffset.X, double(P.Y) + Y + AOffset.Y,
                     double(P.Z) + Z + AOffset.Z});
    }
    return R;
}

// Widens ARect without resetting it, so the caller must start it with a point or an earlier
// extent; the pen width is not counted.
void TArc::ArcLongRect(TLongRect& ARect) const
{
    for (const TDocPoint& P : Outline())
        ExtendLongRect({SaturatedCoordinate(P.X), SaturatedCoordinate(P.Y)}, ARect);
}

void TArc::ArcLongBox(TLongBox& ABox) const
{
    for (const TDocPoint& P : Outline())
        ExtendLongBox(
            {SaturatedCoordinate(P.X), SaturatedCoordinate(P.Y), SaturatedCoordinate(P.Z)}, ABox);
}

namespace {

// Nearest point of a path to P (X and Y) and its distance.
TDocPoint Nearest(const TDocPath& APath, const TDocPoint& P, double& ADist)
{
    // A path of fewer than two points returns P itself with this distance.
    ADist = 1e300;
    TDocPoint Best = P;
    for (std::size_t I = 1; I < APath.size(); ++I) {
        const TDocPoint& A = APath[I - 1];
        const TDocPoint& B = APath[I];
        const double Dx = B.X - A.X, Dy = B.Y - A.Y;
        const double L2 = Dx * Dx + Dy * Dy;
        // Projects P on the segment and clamps to its ends. From (0,0) to (100,0), P at (30,40)
        // gives T 0.3 and distance 40; P at (130,40) gives T 1 and distance 50. A segment without
        // length in X and Y takes T 0, which avoids a division by zero. Z is interpolated but does
        // not count in the distance.
        const double T =
            L2 > 0 ? std::clamp(((P.X - A.X) * Dx + (P.Y - A.Y) * Dy) / L2, 0.0, 1.0) : 0.0;
        const TDocPoint F{A.X + Dx * T, A.Y + Dy * T, A.Z + (B.Z - A.Z) * T};
        const double D = std::hypot(F.X - P.X, F.Y - P.Y);
        if (D < ADist) {
            ADist = D;
            Best = F;
        }
    }
    return Best;
}

} // namespace

T3DLongPoint TArc::FindNearestGraphicPoint(const T3DLongPoint& APos) const
{
    double D;
    const TDocPoint F = Nearest(Outline(), {double(APos.X), double(APos.Y), double(APos.Z)}, D);
    return {SaturatedCoordinate(F.X), SaturatedCoordinate(F.Y), SaturatedCoordinate(F.Z)};
}

bool TArc::HitAt(const T3DLongPoint& APos, Integer AHalf, bool UseZ) const
{
    const TDocPath Path = Outline();
    double D;
    const TDocPoint P{double(APos.X), double(APos.Y), double(APos.Z)};
    const TDocPoint F = Nearest(Path, P, D);
    if (D <= AHalf && (!UseZ || std::abs(F.Z - P.Z) <= AHalf))
        return true;
    // The inside test works in X and Y and so is limited to d_XY.
    if (!Filled() || FOrientation != d_XY)
        return false;
    // Inside a filled arc: the crossing count of the closed outline.
    bool Inside = false;
    // J starts at the last point, so the first edge tested closes the outline from end to start: a
    // filled part of a circle counts as the area between curve and chord. The Y comparisons differ
    // only when the edge crosses P's height, which also rules out a zero divisor.
    for (std::size_t I = 0, J = Path.size() - 1; I < Path.size(); J = I++)
        if ((Path[I].Y > P.Y) != (Path[J].Y > P.Y) &&
            P.X < (Path[J].X - Path[I].X) * (P.Y - Path[I].Y) / (Path[J].Y - Path[I].Y) + Path[I].X)
            Inside = !Inside;
    return Inside && (!UseZ || std::abs(double(Z) - P.Z) <= AHalf);
}

void TArc::DrawArc(TDrawControl* ADCt, const T3DLongPoint& AOffset, bool AUndraw, bool AAltPen,
                   Integer AltPenWidth, TColor AltPenIndex)
{
    if (!ADCt || !ADCt->Canvas() || !Visible() || !ArcsDrawFlag)
        return;
    TColor Color = FPenIndex;
    Integer Width = FPenWidth;
    // Both the caller's wish and the arc's own bit are needed. The width applies to erasing too,
    // so that it covers what was drawn with it; the colour matters only when drawing.
    if (AAltPen && IsUseAltPen()) {
        if (AltPenWidth > 0)
            Width = AltPenWidth;
        if (!AUndraw)
            Color = AltPenIndex;
    }
    // Optional, because the scope is wanted only for undrawing yet must last until the arc is
    // drawn at the end; any return closes it.
    std::optional<TEraseColorsScope> Erase;
    if (AUndraw) {
        Erase.emplace(*ADCt);
    } else {
        // A hidden symbol's parts take the no-print colour, as its texts do.
        if (!ADCt->Visible())
            Color = PenColor(Co_NoPrint);
        // Undrawing does not pass here, so an arc can be erased whatever the layer check says. A
        // refused layer returns before pen and brush are touched.
        if (!ADCt->CheckLayControl(FLay, Color))
            return;
        if (ADCt->ObjectMark() != om_None)
            ADCt->GetMarkColor(this, Color);
    }
    const TColor C = ADCt->GetColor(Color);
    TCanvas& Canvas = *ADCt->Canvas();
    SetPenIfChanged(Canvas.Pen(), psSolid, ADCt->GetLinePenWidth(Width), C);
    SetBrushStyleColor(Canvas.Brush(), bsSolid, C);
    const T3DLongPoint Centre{SaturatedCoordinate(Int64(X) + AOffset.X),
                              SaturatedCoordinate(Int64(Y) + AOffset.Y),
                              SaturatedCoordinate(Int64(Z) + AOffset.Z)};
    // A tile leaves out an arc in the page's plane whose circle misses it, after the pen, brush
    // and layer are as drawing it would leave them.
    if (ADCt->InBand() && FOrientation == d_XY) {
        // Its circle: a stretched ellipse reaches (|factor| + 100) % of the radius.
        const Int64 R = std::abs(Int64(FRadius)) * (std::abs(Int64(FEllipsFactor)) + 100) / 100 + 1;
        // Radius 1000 with factor -150 gives R = 1000 * 250 / 100 + 1 = 2501; the 1 makes up for
        // the fraction the division drops. Angles and rotation are not needed, since the reach
        // holds in every direction.
        const TLongRect Box{SaturatedCoordinate(Centre.Y + R), SaturatedCoordinate(Centre.X - R),
                            SaturatedCoordinate(Centre.Y - R), SaturatedCoordinate(Centre.X + R)};
        if (!ADCt->MayReachTile(Box, ADCt->GetLinePenWidth(Width) + 4))
            return;
    }
    ADCt->Draw3DArc(FStartAng, FEndAng, FRadius, Centre, FOrientation, FEllipsFactor, FRotation,
                    TPoint{0, 0}, false, Filled());
}

void TArc::Draw(TDrawControl* ADCt)
{
    DrawArc(ADCt, {}, false, false, 0, 0);
}

void TArc::UnDraw(TDrawControl* ADCt)
{
    DrawArc(ADCt, {}, true, false, 0, 0);
}

void TArc::OffsDraw(TDrawControl* ADCt, Integer AltPenWidth, TColor AltPenIndex,
                    const T3DLongPoint& MoveOffset, bool AUndraw)
{
    // Only an arc marked for the stretch of its figure moves.
    DrawArc(ADCt, Offsetable() ? MoveOffset : T3DLongPoint{}, AUndraw, true, AltPenWidth,
            AltPenIndex);
}

void TArc::HighLight(TDrawControl* ADCt)
{
    if (!ADCt || !ADCt->Canvas())
        return;
    TPen& Pen = ADCt->Canvas()->Pen();
    const TPenMode Old = Pen.Mode();
    // Exclusive-or must not outlast this call, or later drawing with this pen would combine with
    // the picture; the old mode is therefore put back on both ways out.
    Pen.SetMode(pmXor);
    SetPenIfChanged(Pen, psSolid, ADCt->GetLinePenWidth(FPenWidth),
                    ADCt->GetColor(PenColor(co_HighLight)));
    try {
        ADCt->Draw3DArc(FStartAng, FEndAng, FRadius, Position(), FOrientation, FEllipsFactor,
                        FRotation, TPoint{0, 0}, false, false);
    } catch (...) {
        Pen.SetMode(Old);
        throw;
    }
    Pen.SetMode(Old);
}

// ---------------------------------------------------------------------------------------------
// TArcs

TArc* TArcs::Arc(int AIndex) const
{
    // Null for an entry of another type, which is why the callers test the result.
    return dynamic_cast<TArc*>(GetItemAsPointer(AIndex));
}

void TArcs::RemoveArc(TDrawControl* ADCt, TArc* AArc, bool ADispose)
{
    if (!AArc)
        return;
    if (ADCt)
        AArc->UnDraw(ADCt);
    if (ADispose)
        Dispose(AArc);
    else
        Remove(AArc);
}

TArc* TArcs::PosFindArc(const T3DLongPoint& APoint, bool UseZ, Byte ALay, const TSnap& ASnap,
                        Integer& FindLay, const TAbortFunction& OnCheckAbort)
{
    const int N = Count();
    if (N == 0)
        return nullptr;
    if (FFoundIndex < 0 || FFoundIndex >= N)
        FFoundIndex = 0;
    // Snap is the full width: 10 allows 5 on either side, and a negative value allows 0.
    const Integer Half = std::max(0, ASnap.Snap / 2);
    for (int K = 0; K < N; ++K) {
        // With 3 arcs and a start at 2 the order is 2, 0, 1.
        const int I = (FFoundIndex + K) % N;
        TArc* A = Arc(I);
        if (A && A->Visible() && A->HitAt(APoint, Half, UseZ)) {
            // The first hit reports its layer even when that is not ALay, but only while FindLay
            // is -1, so a caller that wants it must pass -1 in.
            if (FindLay == -1)
                FindLay = A->Lay();
            if (A->Lay() == ALay) {
                // The next search starts behind this hit, so repeated calls at one point step
                // through arcs lying on each other.
                FFoundIndex = I + 1 < N ? I + 1 : 0;
                return A;
            }
        }
        // An abort leaves the found index as it was; a full search without a hit resets it to 0.
        if (OnCheckAbort && OnCheckAbort())
            return nullptr;
    }
    FFoundIndex = 0;
    return nullptr;
}

TObjectList* TArcs::AreaFindArcs(const TLongBox& ABox, Integer ALay) const
{
    TObjectList* R = nullptr;
    for (int I = 0; I < Count(); ++I) {
        TArc* A = Arc(I);
        // Only the centre is tested: an arc whose curve crosses the box but whose centre lies
        // outside is left out. Hidden arcs are included.
        if (!A || (ALay >= 0 && A->Lay() != ALay) || !PointInLongBox(ABox, A->Position()))
            continue;
        if (!R)
            R = new TObjectList;
        R->Add(A);
    }
    return R;
}

TObjectList* TArcs::AreaFindIntersectingArcs(const TLongBox& ABox, Integer ALay) const
{
    TObjectList* R = nullptr;
    const TLongRect Area{ABox.Yhi, ABox.Xlo, ABox.Ylo, ABox.Xhi};
    for (int I = 0; I < Count(); ++I) {
        TArc* A = Arc(I);
        if (!A || (ALay >= 0 && A->Lay() != ALay))
            continue;
        // Starting at the centre makes it part of the extent, so for a short arc the space between
        // centre and curve counts too. The box's Z range plays no part.
        TLongRect E{A->Y, A->X, A->Y, A->X};
        A->ArcLongRect(E);
        if (!LongRectsIntersect(Area, E))
            continue;
        if (!R)
            R = new TObjectList;
        R->Add(A);
    }
    return R;
}

void TArcs::FindOverlappingArcs(bool IncludeCurrent, TOverlapMode AMode, TObjectList*& Found,
                                const TArc* AArc) const
{
    Found = nullptr;
    if (!AArc)
        return;
    const int Own = IndexOf(AArc);
    TLongRect Mine{AArc->Y, AArc->X, AArc->Y, AArc->X};
    AArc->ArcLongRect(Mine);
    for (int I = 0; I < Count(); ++I) {
        TArc* A = Arc(I);
        if (!A)
            continue;
        if (A == AArc) {
            if (!IncludeCurrent)
                continue;
        } else {
            // The place in the list decides: ol_Over skips entries before the arc, ol_Under those
            // after it, and another mode looks both ways.
            if ((AMode == ol_Over && I < Own) || (AMode == ol_Under && I > Own))
                continue;
            TLongRect E{A->Y, A->X, A->Y, A->X};
            A->ArcLongRect(E);
            if (!LongRectsIntersect(Mine, E))
                continue;
        }
        if (!Found)
            Found = new TObjectList;
        Found->Add(A);
    }
}

void TArcs::ScaleArcs(double AScale, const T3DLongPoint& ARef)
{
    for (int I = 0; I < Count(); ++I)
        if (TArc* A = Arc(I))
            A->ScaleArc(AScale, ARef);
}

void TArcs::ArcsLongBox(TLongBox& ABox) const
{
    for (int I = 0; I < Count(); ++I)
        if (const TArc* A = Arc(I))
            A->ArcLongBox(ABox);
}

void TArcs::ArcsLongRect(TLongRect& ARect) const
{
    for (int I = 0; I < Count(); ++I)
        if (const TArc* A = Arc(I))
            A->ArcLongRect(ARect);
}

void TArcs::ArcsVisibleLongRect(TLongRect& ARect, Integer AState) const
{
    // An arc of state 0 counts in every state, and AState 0 takes all: with AState 2, arcs of
    // state 0 and 2 count, those of 1 and -2 do not.
    for (int I = 0; I < Count(); ++I)
        if (const TArc* A = Arc(I);
            A && A->Visible() && (AState == 0 || A->State() == 0 || A->State() == AState))
            A->ArcLongRect(ARect);
}

void TArcs::ArcsRect(TDrawControl* ADCt, TRect& ARect) const
{
    if (!ADCt)
        return;
    for (int I = 0; I < Count(); ++I)
        if (const TArc* A = Arc(I))
            for (const TDocPoint& P : A->Outline())
                ExtendRectYUp(ADCt->ScrXY(SaturatedCoordinate(P.X), SaturatedCoordinate(P.Y),
                                          SaturatedCoordinate(P.Z)),
                              ARect);
}

void TArcs::Draw(TDrawControl* ADCt)
{
    for (int I = 0; I < Count(); ++I)
        if (TArc* A = Arc(I))
            A->Draw(ADCt);
}

void TArcs::UnDraw(TDrawControl* ADCt)
{
    for (int I = 0; I < Count(); ++I)
        if (TArc* A = Arc(I))
            A->UnDraw(ADCt);
}

void TArcs::OffsDraw(TDrawControl* ADCt, Integer AState, Integer AltPenWidth, TColor AltPenIndex,
                     const T3DLongPoint& MoveOffset)
{
    // AState 0 picks just the arcs of state 0 here, not all of them as in ArcsVisibleLongRect.
    for (int I = 0; I < Count(); ++I)
        if (TArc* A = Arc(I); A && (A->State() == 0 || A->State() == AState))
            A->OffsDraw(ADCt, AltPenWidth, AltPenIndex, MoveOffset, false);
}

void TArcs::OffsUnDraw(TDrawControl* ADCt, Integer AState, Integer AltPenWidth,
                       const T3DLongPoint& MoveOffset)
{
    // The colour 0 has no effect, as DrawArc takes the alternative colour only when drawing. The
    // state filter must match OffsDraw's, so that the same arcs are erased.
    for (int I = 0; I < Count(); ++I)
        if (TArc* A = Arc(I); A && (A->State() == 0 || A->State() == AState))
            A->OffsDraw(ADCt, AltPenWidth, 0, MoveOffset, true);
}

void TArcs::HighLight(TDrawControl* ADCt)
{
    for (int I = 0; I < Count(); ++I)
        if (TArc* A = Arc(I))
            A->HighLight(ADCt);
}

TArcs* TArcs::Copy() const
{
    auto* R = new TArcs(Count());
    for (int I = 0; I < Count(); ++I)
        if (const TArc* A = Arc(I))
            R->Add(A->Copy());
    return R;
}

void TArcs::ClearObjGrps()
{
    for (int I = 0; I < Count(); ++I)
        if (TArc* A = Arc(I))
            A->SetObjGrpID(0);
}

void TArcs::VisibleStatus(bool& AnyVisible, bool& AnyInVisible) const
{
    AnyVisible = AnyInVisible = false;
    // Both flags can end true; for an empty list both stay false.
    for (int I = 0; I < Count(); ++I)
        if (const TArc* A = Arc(I))
            (A->Visible() ? AnyVisible : AnyInVisible) = true;
}

void TArcs::MoveLay(Integer ALay, Integer NewLay)
{
    for (int I = 0; I < Count(); ++I)
        if (TArc* A = Arc(I); A && A->Lay() == ALay)
            A->SetLay(Byte(NewLay));
}

void TArcs::RemoveLay(Integer ALay)
{
    // Downward, because each disposal moves the later entries one place forward.
    for (int I = Count() - 1; I >= 0; --I)
        if (TArc* A = Arc(I); A && A->Lay() == ALay)
            AtDispose(I);
}

void TArcs::GetStates(std::vector<Integer>& AList) const
{
    // AList is not cleared first, so the states of several lists can be gathered in one.
    for (int I = 0; I < Count(); ++I)
        if (const TArc* A = Arc(I))
            AddStateNumber(AList, A->State());
}

bool TArcs::ValidState(Integer AState) const
{
    // Signs do not matter: AState 3 is valid when an arc has 3 or -3. State 0 is never valid.
    for (int I = 0; I < Count(); ++I)
        if (const TArc* A = Arc(I); A && AState != 0 && std::abs(A->State()) == std::abs(AState))
            return true;
    return false;
}

bool TArcs::HasStates() const
{
    for (int I = 0; I < Count(); ++I)
        if (const TArc* A = Arc(I); A && A->State() != 0)
            return true;
    return false;
}
