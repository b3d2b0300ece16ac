/*
 * Stores a line as a list of points with pen attributes, optional texts and data fields, and
 * edits, measures, transforms, unites and paints it. The point list tells its points which line
 * they belong to and reports geometry changes; taking a point out does not free it, which lets
 * points move between lines. Points may also belong to join groups, so code that frees a joined
 * point passes it to DetachPoint first. Moves, turns and scalings collect new positions and apply
 * them in CommitPositions. Draw, UnDraw, DrawWithGaps and the offset variants fill a TDrawParams
 * and meet in DrawLine.
 */
#include "model/Line.h"

#include "foundation/Angles.h"
#include "foundation/Segments.h"
#include "foundation/TextUtils.h"
#include "model/DrawControl.h"
#include "model/DrawSwitches.h"
#include "model/Joins.h"
#include "model/Lines.h"
#include "model/Markers.h"
#include "model/PointInPolyLine.h"
#include "model/RegisteredService.h"
#include "model/SymbolTexts.h"
#include "platform/graphics/Canvas.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <span>
#include <utility>

namespace {

// A function-local static is made at the first call, so a hook registered during static
// initialisation finds it ready whatever the order of the initialisers.
TRestoreTextDataHook& RestoreTextDataHook()
{
    static TRestoreTextDataHook H;
    return H;
}

TRefFrameFactory& RefFrameFactory()
{
    static TRefFrameFactory F;
    return F;
}

// Part line texts never show their invisible texts in the no-print colour.
void DrawLineTexts(TLineTexts& ATexts, TDrawControl* ADCt, TLineTextDraw AMode)
{
    switch (AMode) {
    case TLineTextDraw::Draw: {
        TSwitchSaver<bool> Hidden(DrawInvisibleTexts, false);
        ATexts.Draw(ADCt);
        break;
    }
    case TLineTextDraw::UnDraw:
        ATexts.UnDraw(ADCt);
        break;
    case TLineTextDraw::HighLight:
        ATexts.HighLight(ADCt);
        break;
    }
}

T3DLongPoint Midpoint(const T3DLongPoint& A, const T3DLongPoint& B)
{
    // Added as Int64, since two large coordinates of the same sign could overflow their own type.
    // Dividing by 2.0 keeps the half: 3 and 4 give 3.5, and SaturatedCoordinate decides the
    // rounding.
    return {SaturatedCoordinate((Int64(A.X) + B.X) / 2.0),
            SaturatedCoordinate((Int64(A.Y) + B.Y) / 2.0),
            SaturatedCoordinate((Int64(A.Z) + B.Z) / 2.0)};
}

// The position as a point of the plane: d_XZ takes X and Z, d_YZ Y and Z.
TLongPoint InPlane(const T3DLongPoint& P, TXYDirection APlane)
{
    switch (APlane) {
    case d_XZ:
        return {P.X, P.Z};
    case d_YZ:
        return {P.Y, P.Z};
    case d_XY:
        break;
    }
    return {P.X, P.Y};
}

// The nearest point of a polyline to P in X and Y; Z follows the segment.
TDocPoint NearestOnPath(const TDocPath& APath, const TDocPoint& P, double& ABest)
{
    // ABest goes in as well as out: a point is taken only when it is nearer than the value passed,
    // so callers start with a huge one. An empty path returns P itself and leaves ABest alone.
    TDocPoint Best = APath.empty() ? P : APath.front();
    for (std::size_t I = 0; I < APath.size(); ++I) {
        const TDocPoint& A = APath[I];
        // The last point is paired with itself. That segment has no length and T stays 0, which
        // also makes a path of a single point work.
        const TDocPoint& B = I + 1 < APath.size() ? APath[I + 1] : A;
        const double Dx = B.X - A.X, Dy = B.Y - A.Y;
        const double L2 = Dx * Dx + Dy * Dy;
        double T = L2 > 0 ? ((P.X - A.X) * Dx + (P.Y - A.Y) * Dy) / L2 : 0;
        // Keeps the foot of the perpendicular on the segment. For P (3, 4) and the segment (0, 0)
        // to (10, 0), T is 30 / 100 = 0.3, giving (3, 0) at distance 4; a P beyond an end gets
        // that end.
        T = std::clamp(T, 0.0, 1.0);
        const TDocPoint Q{A.X + Dx * T, A.Y + Dy * T, A.Z + (B.Z - A.Z) * T};
        const double D = std::hypot(Q.X - P.X, Q.Y - P.Y);
        if (D < ABest) {
            ABest = D;
            Best = Q;
        }
    }
    return Best;
}

} // namespace

void TransformLineTexts(TTexts& ATexts, const TLineTransform& ATransform)
{
    switch (ATransform.Kind) {
    case TLineTransform::lt_Offset:
        ATexts.OffsetTexts(ATransform.Offset);
        break;
    case TLineTransform::lt_Scale:
        ATexts.ScaleTexts(ATransform.Scale, ATransform.Ref, false);
        break;
    case TLineTransform::lt_Rotate:
    case TLineTransform::lt_Mirror:
        for (int I = 0; I < ATexts.Count(); ++I) {
            TGdrText* T = ATexts.Items(I);
            // A text whose position is zero is passed over when rotating and mirroring. Offsetting
            // and scaling hand over the whole list instead and leave that choice to it.
            if (!T || T->Position() == T3DLongPoint{})
                continue;
            if (ATransform.Kind == TLineTransform::lt_Rotate) {
                T->Rotate(ATransform.Angle);
                continue;
            }
            // Mirroring takes two steps, first the position and then the text itself, whereas a
            // rotation is left to the text's own Rotate.
            T3DLongPoint P = T->Position();
            Mirror3DPoint(ATransform.Vertical, d_XY, P);
            T->SetPosition(P);
            T->Mirror(ATransform.Vertical);
        }
        break;
    }
}

void SetRestoreTextDataHook(TRestoreTextDataHook AHook)
{
    RestoreTextDataHook() = std::move(AHook);
}

bool HasRestoreTextDataHook()
{
    return bool(RestoreTextDataHook());
}

// ---------------------------------------------------------------------------------------------
// TLinePoints

TLinePoints::TLinePoints(int ACapacity, const TObject* ALine) : FLine(ALine)
{
    UseInlineSlots(FSlots);
    if (ACapacity != 0)
        SetCapacity(ACapacity);
}

TLinePoints::~TLinePoints()
{
    // Called here and not left to the base class: once this destructor has ended, a notification
    // would no longer reach the ObjectNotify of this class.
    ReleaseEntries();
}

void TLinePoints::ObjectNotify(TObject* Item, TListNotification Action)
{
    auto* P = EntryAs<TJoinPoint>(Item);
    // FForeign counts the entries that are not join points. While it is 0, Point() can use a plain
    // static_cast, which matters because nearly all loops over a line go through it.
    if (!P)
        FForeign += Action == lnAdded ? 1 : -1;
    if (!FLine) {
        NoteGeometryChanged();
        return;
    }
    if (P) {
        // A point leaving the list is cleared only if it still names this line. One that has
        // meanwhile been put into another line keeps its new reference.
        if (Action == lnAdded)
            P->SetLineOfPoint(FLine);
        else if (P->LineOfPoint() == FLine)
            P->SetLineOfPoint(nullptr);
    }
    NoteLineGeometryChanged(FLine);
}

TJoinPoint* TLinePoints::Point(int AIndex) const
{
    TObject* O = GetItemAsPointer(AIndex);
    // With foreign entries present the dynamic_cast gives null for them, which is why several
    // loops test the point before using it.
    return FForeign == 0 ? static_cast<TJoinPoint*>(O) : dynamic_cast<TJoinPoint*>(O);
}

// ---------------------------------------------------------------------------------------------
// TGdrLine: life cycle

TGdrLine::TGdrLine(int NoOfPoints, TLineStyle AStyle, Integer AWidth, Integer ADist,
                   TColor APenIndex)
    : TStatusObject(0), FPoints(std::max(0, NoOfPoints), this), FPenWidth(AWidth),
      FPenIndex(APenIndex), FLineStyle(Byte(AStyle))
{
    // Called in the body because SetDistance looks at FLineStyle, which must hold its value by
    // then; for styles up to ls_Free5 the distance given is dropped.
    SetDistance(ADist);
}

TGdrLine::~TGdrLine()
{
    FreeAttachments();
}

void TGdrLine::FreeAttachments()
{
    // exchange leaves the members null, so a second call does nothing and CopyParms can fill them
    // again afterwards.
    delete std::exchange(FLineTexts, nullptr);
    delete std::exchange(FDataFields, nullptr);
}

TGdrLine* TGdrLine::NewEmptyLine(int ACapacity) const
{
    return new TGdrLine(ACapacity, ls_Solid, 0, 0, 0);
}

void TGdrLine::SetLay(Byte Value)
{
    WriteLayer(FLay, Value);
}

TGdrLine* TGdrLine::CreateCopy(int PointNo) const
{
    // PointNo only reserves room. The result has attributes, texts and data fields but no points;
    // Copy adds those.
    TGdrLine* L = NewEmptyLine(PointNo);
    try {
        L->CopyParms(this);
    } catch (...) {
        delete L;
        throw;
    }
    return L;
}

void TGdrLine::Changed()
{
    NoteLineGeometryChanged(this);
}

void TGdrLine::CopyParms(const TMainObject* ALine)
{
    const auto* Source = EntryAs<const TGdrLine>(ALine);
    if (!Source)
        RaiseInvalidCast();
    // The copies are made before anything in this line changes, so a failure while copying leaves
    // it whole. It also lets a line be given its own parameters, as the old attachments are freed
    // only after the copies exist.
    TLineTexts* Texts = nullptr;
    IDataFieldList* Fields = nullptr;
    if (Source->FLineTexts)
        Texts = Source->FLineTexts->Copy();
    if (Source->FDataFields) {
        try {
            Fields = Source->FDataFields->CopyFields();
        } catch (...) {
            // The texts are not yet owned by the line at this point and would be lost if copying
            // the fields failed.
            delete Texts;
            throw;
        }
    }
    TStatusObject::CopyParms(ALine);
    FLineStyle = Source->FLineStyle;
    FPattern = Source->FPattern;
    FPenIndex = Source->FPenIndex;
    FPenWidth = Source->FPenWidth;
    FDistance = Source->FDistance;
    WriteLayer(FLay, Source->FLay);
    FState = Source->FState;
    FObjGrpID = Source->FObjGrpID;
    FDrawOrder = Source->FDrawOrder;
    FCableWire = Source->FCableWire;
    FreeAttachments();
    FLineTexts = Texts;
    FDataFields = Fields;
    Changed();
}

TGdrLine* TGdrLine::Copy() const
{
    TGdrLine* L = CreateCopy(Count());
    for (int I = 0; I < Count(); ++I)
        if (const TJoinPoint* P = Point(I))
            L->FPoints.Add(P->Copy());
    return L;
}

void TGdrLine::PropertiesAssign(const TMainObject* AObject)
{
    if (const auto* L = dynamic_cast<const TGdrLine*>(AObject)) {
        // The order matters. The style comes before the distance and the Extended and Open flags,
        // whose setters look at it; Filled comes after style and width, because it overrides both;
        // Electrical comes before JumperLink, because switching it off also ends the jumper link.
        SetLineStyle(L->LineStyle());
        SetPattern(L->Pattern());
        SetPenIndex(L->PenIndex());
        SetPenWidth(L->PenWidth());
        SetDistance(L->Distance());
        SetState(L->State());
        SetObjGrpID(L->ObjGrpID());
        SetFilled(L->Filled());
        SetUseAltPen(L->UseAltPen());
        SetElectrical(L->Electrical());
        SetJumperLink(L->JumperLink());
        SetSignalsJoint(L->SignalsJoint());
        SetShowSignal(L->ShowSignal());
        SetExtended(L->Extended());
        SetOpen(L->Open());
        SetIsCableWire(L->GetIsCableWire());
        // Texts are not copied here, so the quantity takes effect only if this line already has
        // texts of its own.
        SetQuantity(L->Quantity());
        SetLay(L->Lay());
    }
    TStatusObject::PropertiesAssign(AObject);
}

int TGdrLine::SizeIs() const
{
    // The figure of a line with its point list apart, as the statistics have always counted it.
    int Size =
        int(sizeof(TGdrLine) - sizeof(TLinePoints) + sizeof(TLinePoints*)) + FPoints.SizeIs();
    if (FLineTexts)
        Size += FLineTexts->SizeIs();
    if (FDataFields)
        Size += FDataFields->FieldTexts().SizeIs();
    return Size;
}

bool TGdrLine::ObjCompare(const TMainObject* AObject) const
{
    const auto* L = dynamic_cast<const TGdrLine*>(AObject);
    // Texts, data fields, object group and drawing order are not compared, so two lines that
    // differ only there count as equal.
    if (!L || L->Count() != Count() || L->Status() != Status() || L->FLineStyle != FLineStyle ||
        L->FPattern != FPattern || L->FPenIndex != FPenIndex || L->FPenWidth != FPenWidth ||
        L->FDistance != FDistance || L->FLay != FLay || L->FState != FState)
        return false;
    for (int I = 0; I < Count(); ++I) {
        const TJoinPoint* A = Point(I);
        const TJoinPoint* B = L->Point(I);
        if (!A || !B || A->Position() != B->Position())
            return false;
    }
    return true;
}

void TGdrLine::SetVisible(bool Value)
{
    TStatusObject::SetVisible(Value);
    // The points carry their own visible flag, which JoinNeedsDot counts; without this loop a
    // hidden line would still contribute to junction dots.
    for (int I = 0; I < Count(); ++I)
        if (TJoinPoint* P = Point(I))
            P->SetVisible(Value);
}

String TGdrLine::GetDebugString() const
{
    String S = QStringLiteral("%1 (%2 points)").arg(ClassName()).arg(Count());
    if (Count() > 0)
        S += QStringLiteral(" %1 .. %2")
                 .arg(FirstPoint()->GetDebugString(), LastPoint()->GetDebugString());
    return S;
}

// ---------------------------------------------------------------------------------------------
// Points

TJoinPoint* TGdrLine::FirstPoint() const
{
    return Count() > 0 ? Point(0) : nullptr;
}

TJoinPoint* TGdrLine::LastPoint() const
{
    return Count() > 0 ? Point(Count() - 1) : nullptr;
}

TJoinPoint* TGdrLine::NextPoint(const TStatusPoint* APoint) const
{
    const int I = FPoints.IndexOf(APoint);
    return I < 0 || I + 1 >= Count() ? nullptr : Point(I + 1);
}

TJoinPoint* TGdrLine::PrevPoint(const TStatusPoint* APoint) const
{
    const int I = FPoints.IndexOf(APoint);
    // The first point and a point that is not in this line both return APoint itself, where
    // NextPoint returns null at its end. A non-null result is therefore no proof of a predecessor.
    if (I <= 0)
        return const_cast<TJoinPoint*>(dynamic_cast<const TJoinPoint*>(APoint));
    return Point(I - 1);
}

bool TGdrLine::IsEndingPoint(const TStatusPoint* APoint) const
{
    return APoint && Count() > 0 && (APoint == FirstPoint() || APoint == LastPoint());
}

bool TGdrLine::IsEndingSegment(const TStatusPoint* APoint, bool StartOfSeg) const
{
    const int I = FPoints.IndexOf(APoint);
    // A segment is known by the index of its first point. With four points the segments start at
    // 0, 1 and 2, and 0 and 2 are the ending ones; with StartOfSeg false, point 3 names segment 2.
    const int Start = StartOfSeg ? I : I - 1;
    if (I < 0 || Start < 0 || Start + 1 >= Count())
        return false;
    return Start == 0 || Start + 1 == Count() - 1;
}

void TGdrLine::GetJoinPoints(TJoinPoint*& P1, TJoinPoint*& P2) const
{
    P1 = FirstPoint();
    P2 = LastPoint();
    if (P1 && !P1->JointTo())
        P1 = nullptr;
    if (P2 && !P2->JointTo())
        P2 = nullptr;
}

TJoinPoint* TGdrLine::GetOpposEndPoint(const TStatusPoint* APoint) const
{
    // Anything other than the first point, an inner point included, gets the first point.
    return APoint == FirstPoint() ? LastPoint() : FirstPoint();
}

TJoinPoint* TGdrLine::GetEndPointNabor(const TStatusPoint* APoint) const
{
    if (Count() < 2)
        return nullptr;
    return APoint == FirstPoint() ? Point(1) : Point(Count() - 2);
}

TJoinPoint* TGdrLine::NearestJointPoint(const TStatusPoint* APoint) const
{
    TJoinPoint* A = FirstPoint();
    TJoinPoint* B = LastPoint();
    if (A && !A->JointTo())
        A = nullptr;
    if (B && !B->JointTo())
        B = nullptr;
    // With one joined end or none there is nothing to compare: the joined one is returned, or
    // null. At equal distance the first point wins, since the test below is a strict less-than.
    if (!A || !B || !APoint)
        return A ? A : B;
    return Distance3D(B->Position(), APoint->Position()) <
                   Distance3D(A->Position(), APoint->Position())
               ? B
               : A;
}

bool TGdrLine::Full(int AExtra) const
{
    // The limit itself is still allowed, and it depends on the kind of line, so set or clear the
    // curved flag before adding many points.
    return Count() + AExtra > (CurvedLine() ? MaxCurvedLinePoints : MaxLinePoints);
}

namespace {

Cardinal NewPointStatus(const TGdrLine& ALine, Cardinal AStatus)
{
    // The line's state overrides what AStatus brings, so a new point agrees with its neighbours on
    // jumper link and visibility from the start.
    SetLongBits(AStatus, sp_JumperLink, ALine.JumperLink());
    SetLongBits(AStatus, so_Hidden, !ALine.Visible());
    return AStatus;
}

} // namespace

TJoinPoint* TGdrLine::MakeLinePoint(const T3DLongPoint& APos, Cardinal AStatus) const
{
    return new TJoinPoint(APos, NewPointStatus(*this, AStatus));
}

TJoinPoint* TGdrLine::AddLinePoint(const T3DLongPoint& APos)
{
    // A full line takes no point and returns null, so the caller must check before using the
    // result.
    if (Full())
        return nullptr;
    auto* P = new TJoinPoint(APos, NewPointStatus(*this, 0));
    FPoints.Add(P);
    return P;
}

TJoinPoint* TGdrLine::InsertLinePoint(const TJoinPoint* APoint)
{
    if (!APoint || Full())
        return nullptr;
    // Appends at the end, in spite of the name. Position and status are copied into a new point
    // without bit 0x8 and the processed mark; APoint stays with its owner and its join group is
    // not taken over.
    auto* P = new TJoinPoint(
        APoint->Position(), NewPointStatus(*this, APoint->LStatus & ~Cardinal(0x8 | so_Processed)));
    FPoints.Add(P);
    return P;
}

TJoinPoint* TGdrLine::InsertLinePointAfter(const TJoinPoint* After, const T3DLongPoint& APos)
{
    // A null After gives index -1, so the new point lands at 0, in front of all others. An After
    // from another line is refused.
    const int I = After ? FPoints.IndexOf(After) : -1;
    if ((After && I < 0) || Full())
        return nullptr;
    auto* P = new TJoinPoint(APos, NewPointStatus(*this, 0));
    FPoints.Insert(I + 1, P);
    return P;
}

bool TGdrLine::InsertBendingPoint(const TJoinPoint* ALPoint, double BendFactor)
{
    if (!ALPoint)
        return false;
    if (BendFactor == 0 || Count() == 0)
        return InsertLinePoint(ALPoint) != nullptr;
    const T3DLongPoint A = LastPoint()->Position();
    const T3DLongPoint B = ALPoint->Position();
    // The factor is the tangent of half the angle the arc spans: factor 1 gives 90 degrees. For a
    // chord from (0, 0) to (100, 0) the radius is 70.7 and the centre lies 50 from the chord, at
    // (50, -50). The arc then runs clockwise from 135 to 45 degrees and passes above the chord, on
    // the left of the way.
    const double Theta = 2 * std::atan(std::abs(BendFactor));
    const double Chord = std::hypot(double(B.X) - A.X, double(B.Y) - A.Y);
    // Ten degrees per step keeps the arc smooth at any zoom.
    const int Steps = std::max(2, int(std::ceil(Theta / (std::numbers::pi / 18))));
    // Without a chord or a noticeable angle there is no arc, and the divisions by Chord and the
    // sine below would fail; the end point alone is added.
    if (Chord == 0 || Theta < 1e-9)
        return InsertLinePoint(ALPoint) != nullptr;
    // Steps - 1 points on the arc and the end point are about to be added. Testing them together
    // means an arc is added whole or not at all.
    if (Full(Steps))
        return false;
    const double R = Chord / (2 * std::sin(Theta / 2));
    const double H = R * std::cos(Theta / 2);
    const double Mx = (double(A.X) + B.X) / 2, My = (double(A.Y) + B.Y) / 2;
    const double Nx = -(double(B.Y) - A.Y) / Chord, Ny = (double(B.X) - A.X) / Chord;
    // A positive factor bends to the left of the way from A to B.
    const double Side = BendFactor > 0 ? -1 : 1;
    const double Cx = Mx + Side * H * Nx, Cy = My + Side * H * Ny;
    const double Start = std::atan2(A.Y - Cy, A.X - Cx);
    const double Sweep = BendFactor > 0 ? -Theta : Theta;
    std::vector<T3DLongPoint> Arc;
    for (int K = 1; K < Steps; ++K) {
        const double Ang = Start + Sweep * K / Steps;
        Arc.push_back({SaturatedCoordinate(Cx + R * std::cos(Ang)),
                       SaturatedCoordinate(Cy + R * std::sin(Ang)),
                       SaturatedCoordinate(A.Z + (double(B.Z) - A.Z) * K / Steps)});
    }
    for (const T3DLongPoint& P : Arc)
        AddLinePoint(P);
    InsertLinePoint(ALPoint);
    return true;
}

void TGdrLine::SetPointAt(int AIndex, const T3DLongPoint& APos)
{
    FPoints.GetItemAsPointer(AIndex); // range check
    if (TJoinPoint* P = Point(AIndex))
        P->SetPosition(APos);
}

void TGdrLine::Shrink(int ACount)
{
    ACount = std::max(0, ACount);
    // Goes from the end so the remaining indices hold. A point leaves the list and is passed to
    // DetachPoint before it is freed; a negative count empties the line.
    while (Count() > ACount) {
        TJoinPoint* P = Point(Count() - 1);
        FPoints.Delete(Count() - 1);
        DetachPoint(P, nullptr);
        delete P;
    }
}

// ---------------------------------------------------------------------------------------------
// Geometry

TJoinPoint* TGdrLine::GetAngle(const TJoinPoint* APoint, TXYDirection& AOrient,
                               Integer& AAngle) const
{
    AAngle = 0;
    const int I = FPoints.IndexOf(APoint);
    if (I < 0 || Count() < 2)
        return nullptr;
    // The last point looks back at its predecessor. Folding the angle below 1800 removes the sense
    // of the direction, so 2700 and 900 both give 900 and either end of a segment reports the same
    // slope.
    TJoinPoint* N = I + 1 < Count() ? Point(I + 1) : Point(I - 1);
    const T3DLongPoint A = APoint->Position();
    const T3DLongPoint B = N->Position();
    // Chooses the plane in which the segment shows its true slope: equal Z gives XY, otherwise
    // equal Y gives XZ and equal X gives YZ. A segment slanting in all three axes is measured in
    // XY.
    if (A.Z == B.Z)
        AOrient = d_XY;
    else if (A.Y == B.Y)
        AOrient = d_XZ;
    else if (A.X == B.X)
        AOrient = d_YZ;
    else
        AOrient = d_XY;
    const TLongPoint PA = InPlane(A, AOrient);
    const TLongPoint PB = InPlane(B, AOrient);
    AAngle = DirectionOfVector(PA.X, PA.Y, PB.X, PB.Y) % 1800;
    return N;
}

bool TGdrLine::ALignPoint(const TJoinPoint* StartP, TJoinPoint* SetP, const T3DLongPoint& APoint)
{
    const TJoinPoint* Next = NextPoint(StartP);
    // The direction is taken in X and Y, so a segment that changes its height is refused.
    if (!Next || !SetP || StartP->Z != Next->Z)
        return false;
    const Integer Dir = DirectionBetweenPoints(StartP->Position(), Next->Position());
    T3DLongPoint P = SetP->Position();
    // Directions are in tenths of a degree. A horizontal segment passes on the Y of APoint and a
    // vertical one its X; false means a slanted segment or that SetP was already in place.
    if (Dir == 0 || Dir == 1800)
        P.Y = APoint.Y;
    else if (Dir == 900 || Dir == 2700)
        P.X = APoint.X;
    else
        return false;
    if (P == SetP->Position())
        return false;
    SetP->SetPosition(P);
    return true;
}

void TGdrLine::LineLongRect(TLongRect& ARect) const
{
    // The rectangle is extended and not reset, so several lines can be gathered into one; the
    // caller supplies the starting value.
    for (int I = 0; I < Count(); ++I)
        if (const TJoinPoint* P = Point(I))
            ExtendLongRect(P->GetXYPoint(), ARect);
}

void TGdrLine::LineLongBox(TLongBox& ABox) const
{
    for (int I = 0; I < Count(); ++I)
        if (const TJoinPoint* P = Point(I))
            ExtendLongBox(P->Position(), ABox);
}

Integer TGdrLine::LineLength() const
{
    double L = 0;
    for (int I = 1; I < Count(); ++I)
        L += Distance3D(Point(I - 1)->Position(), Point(I)->Position());
    // Summed as a double and limited once at the end, so rounding does not build up from segment
    // to segment.
    return SaturatedCoordinate(L);
}

bool TGdrLine::InRectArea(const TLongRectPoints& ARectArea, Integer ADir,
                          TXYDirection AOrient) const
{
    // At multiples of 90 degrees the area is its own bounding box and a simple comparison will do.
    // At other angles the points are tested against the polygon, where lying on the boundary
    // counts as inside. A line without points is reported as inside.
    if (ADir % 900 == 0) {
        TLongRect R{ARectArea[0].Y, ARectArea[0].X, ARectArea[0].Y, ARectArea[0].X};
        for (const TLongPoint& C : ARectArea)
            ExtendLongRect(C, R);
        for (int I = 0; I < Count(); ++I)
            if (!PointInLongRect(R, InPlane(Point(I)->Position(), AOrient)))
                return false;
        return true;
    }
    for (int I = 0; I < Count(); ++I) {
        const TLongPoint P = InPlane(Point(I)->Position(), AOrient);
        TPointInPolygonTest Test;
        Test.Initialize(P.X, P.Y);
        for (const TLongPoint& C : ARectArea)
            Test.AddVertex(C.X, C.Y);
        if (!Test.IsInside() && !Test.AtBoundary())
            return false;
    }
    return true;
}

int TGdrLine::PosInLineSegment(const T3DLongPoint& APos) const
{
    for (int I = 1; I < Count(); ++I) {
        const T3DLongPoint A = Point(I - 1)->Position();
        const T3DLongPoint B = Point(I)->Position();
        // The result is the index of the segment's end point. A position on a shared corner
        // belongs to the earlier segment: the corner at index 1 gives 1, not 2.
        if (APos == A || APos == B || IsStraightContinuation(A, APos, B))
            return I;
    }
    return -1;
}

void TGdrLine::GetLongestSegment(TJoinPoint*& P1, TJoinPoint*& P2, Integer& ALength) const
{
    P1 = P2 = nullptr;
    ALength = 0;
    // Starts below zero so that even a segment of length 0 is found. Among equally long segments
    // the first one wins.
    double Best = -1;
    for (int I = 1; I < Count(); ++I) {
        const double L = Distance3D(Point(I - 1)->Position(), Point(I)->Position());
        if (L > Best) {
            Best = L;
            P1 = Point(I - 1);
            P2 = Point(I);
        }
    }
    if (P1)
        ALength = SaturatedCoordinate(Best);
}

T3DLongPoint TGdrLine::GetCenterOfLineSegment(int AIndex) const
{
    FPoints.GetItemAsPointer(AIndex + 1); // range check
    return Midpoint(Point(AIndex)->Position(), Point(AIndex + 1)->Position());
}

bool TGdrLine::IsTextPosAtSegment(const T3DLongPoint& ATextPos, const T3DLongPoint& P1,
                                  const T3DLongPoint& P2, double AScale) const
{
    // The zero position stands for a text without a place of its own, the same reading as in
    // TransformLineTexts.
    if (ATextPos == T3DLongPoint{})
        return false;
    if (AScale <= 0)
        AScale = 1;
    const double Reach = 10000 / AScale;
    // Along a straight segment: short of the ends for a line, beyond them for a frame.
    const double EndShift = LineObjectType() == ot_RefFrame ? -2500 / AScale : 100 / AScale;
    double XLo = std::min(P1.X, P2.X), XHi = std::max(P1.X, P2.X);
    double YLo = std::min(P1.Y, P2.Y), YHi = std::max(P1.Y, P2.Y);
    // For a horizontal segment from X 0 to 5000 at Y 0 and scale 1, a line accepts X from 100 to
    // 4900 and Y up to 10000 on either side; a frame accepts X from -2500 to 7500. A slanted
    // segment uses its bounding box widened on all sides.
    if (P1.Y == P2.Y) {
        XLo += EndShift;
        XHi -= EndShift;
        YLo -= Reach;
        YHi += Reach;
    } else if (P1.X == P2.X) {
        YLo += EndShift;
        YHi -= EndShift;
        XLo -= Reach;
        XHi += Reach;
    } else {
        XLo -= Reach;
        XHi += Reach;
        YLo -= Reach;
        YHi += Reach;
    }
    return ATextPos.X >= XLo && ATextPos.X <= XHi && ATextPos.Y >= YLo && ATextPos.Y <= YHi;
}

bool TGdrLine::LineSegmentRect(TDrawControl* ADCt, int AIndex, TRect& ARect) const
{
    if (!ADCt || AIndex < 0 || AIndex + 1 >= Count())
        return false;
    const TPoint A = ADCt->ScrXY(Point(AIndex)->Position());
    const TPoint B = ADCt->ScrXY(Point(AIndex + 1)->Position());
    ARect = {std::min(A.X, B.X), std::min(A.Y, B.Y), std::max(A.X, B.X), std::max(A.Y, B.Y)};
    return true;
}

double TGdrLine::BandHalfWidth(double APageScale) const
{
    if (!IsBoxLineStyle(FLineStyle) || FDistance <= 0)
        return 0;
    // The width is divided by the page scale: a distance of 500 at scale 2 gives 125 on each side
    // of the centre line. A scale of zero or less is taken as 1.
    return FDistance / 2.0 / (APageScale > 0 ? APageScale : 1);
}

T3DLongPoint TGdrLine::FindNearestGraphicPoint(const T3DLongPoint& APos, double APageScale) const
{
    if (Count() == 0)
        return APos;
    const TDocPath Path = DrawnPath();
    const TDocPoint P{double(APos.X), double(APos.Y), double(APos.Z)};
    double Best = 1e300;
    TDocPoint Q;
    const double W = BandHalfWidth(APageScale);
    if (W <= 0) {
        Q = NearestOnPath(Path, P, Best);
    } else {
        // The band's border: both sides and the two ends.
        const TDocPoint Centre = NearestOnPath(Path, P, Best);
        // Moves from the centre line towards P by the half width, whether P lies inside or outside
        // the band. With centre (0, 0), P (3, 4) and W 50, the result is (30, 40). On the centre
        // line itself there is no direction, so the centre is returned.
        const double Dx = P.X - Centre.X, Dy = P.Y - Centre.Y;
        const double D = std::hypot(Dx, Dy);
        if (D > 0)
            Q = {Centre.X + Dx / D * W, Centre.Y + Dy / D * W, Centre.Z};
        else
            Q = Centre;
    }
    return {SaturatedCoordinate(Q.X), SaturatedCoordinate(Q.Y), SaturatedCoordinate(Q.Z)};
}

bool TGdrLine::ClosedEndPoint(const TStatusPoint* APoint, int& AIndex) const
{
    // AIndex is written even when the answer is false, and is -1 for a point of another line.
    AIndex = FPoints.IndexOf(APoint);
    return Count() >= 4 && (AIndex == 0 || AIndex == Count() - 1) &&
           FirstPoint()->Position() == LastPoint()->Position();
}

bool TGdrLine::ClosedLine() const
{
    // A closed line repeats its first point at the end, so four points are the least that enclose
    // an area: three corners and the repeat.
    return Count() >= 4 && FirstPoint()->Position() == LastPoint()->Position();
}

// ---------------------------------------------------------------------------------------------
// Moving, turning, mirroring, scaling: new positions are computed first and applied only when
// all of them could be, so an overflow leaves the line as it was.

void TGdrLine::TransformAttachments(const TLineTransform& ATransform)
{
    if (FLineTexts)
        TransformLineTexts(*FLineTexts, ATransform);
    if (FDataFields)
        FDataFields->TransformFields(ATransform);
}

void TGdrLine::CommitPositions(const std::vector<std::pair<TJoinPoint*, T3DLongPoint>>& ANew,
                               const TLineTransform* ATextTransform)
{
    // Reached only when all new positions could be computed. A null transform moves the points and
    // leaves texts and data fields where they are.
    for (const auto& [P, Pos] : ANew)
        P->SetPosition(Pos);
    if (ATextTransform)
        TransformAttachments(*ATextTransform);
    Changed();
}

void TGdrLine::OffsetMove(const T3DLongPoint& AOffset)
{
    std::vector<std::pair<TJoinPoint*, T3DLongPoint>> New;
    for (int I = 0; I < Count(); ++I) {
        TJoinPoint* P = Point(I);
        // Added as Int64, so a sum beyond the coordinate range reaches CheckedCoordinate intact
        // instead of wrapping round first.
        New.emplace_back(P, T3DLongPoint{CheckedCoordinate(Int64(P->X) + AOffset.X),
                                         CheckedCoordinate(Int64(P->Y) + AOffset.Y),
                                         CheckedCoordinate(Int64(P->Z) + AOffset.Z)});
    }
    TLineTransform T;
    T.Kind = TLineTransform::lt_Offset;
    T.Offset = AOffset;
    CommitPositions(New, &T);
}

void TGdrLine::Move(TDrawControl* ADCt, const T3DLongPoint& APoint, Integer ALay, bool UndrawIt)
{
    // Erased first, because UnDraw paints at the positions the points have now and would miss the
    // old picture after the move.
    if (UndrawIt && ADCt)
        UnDraw(ADCt);
    if (Count() > 0) {
        // APoint is the target of the first point, and the others keep their distance to it: from
        // (100, 0) to (150, 20) the whole line shifts by (50, 20). A negative ALay keeps the
        // layer.
        const T3DLongPoint F = FirstPoint()->Position();
        OffsetMove({CheckedCoordinate(Int64(APoint.X) - F.X),
                    CheckedCoordinate(Int64(APoint.Y) - F.Y),
                    CheckedCoordinate(Int64(APoint.Z) - F.Z)});
    }
    if (ALay >= 0)
        SetLay(Byte(ALay));
    if (ADCt)
        Draw(ADCt);
}

void TGdrLine::Place(TDrawControl* ADCt, const T3DLongPoint& APoint, Integer ALay, bool DrawIt)
{
    Move(nullptr, APoint, ALay, false);
    if (DrawIt && ADCt)
        Draw(ADCt);
}

void TGdrLine::Rotate(bool OnlySelected, Integer ADeltaDir)
{
    std::vector<std::pair<TJoinPoint*, T3DLongPoint>> New;
    for (int I = 0; I < Count(); ++I) {
        TJoinPoint* P = Point(I);
        if (OnlySelected && !P->Selected())
            continue;
        // No centre is given, so the turn is about the coordinate origin; for another centre the
        // line has to be shifted there and back by the caller. Z is unaffected.
        TLongPoint Q = P->GetXYPoint();
        RotateLongPoint(Q, ADeltaDir);
        New.emplace_back(P, T3DLongPoint{Q.X, Q.Y, P->Z});
    }
    TLineTransform T;
    T.Kind = TLineTransform::lt_Rotate;
    T.Angle = ADeltaDir;
    // With just the selected points turned, the line changes shape rather than place, so texts and
    // data fields are left out.
    CommitPositions(New, OnlySelected ? nullptr : &T);
}

void TGdrLine::Mirror(bool Vertical, bool OnlySelected)
{
    std::vector<std::pair<TJoinPoint*, T3DLongPoint>> New;
    for (int I = 0; I < Count(); ++I) {
        TJoinPoint* P = Point(I);
        if (OnlySelected && !P->Selected())
            continue;
        T3DLongPoint Q = P->Position();
        Mirror3DPoint(Vertical, d_XY, Q);
        New.emplace_back(P, Q);
    }
    TLineTransform T;
    T.Kind = TLineTransform::lt_Mirror;
    T.Vertical = Vertical;
    CommitPositions(New, OnlySelected ? nullptr : &T);
}

void TGdrLine::ScaleLine(double AScale, const T3DLongPoint& ARef, bool Allways)
{
    std::vector<std::pair<TJoinPoint*, T3DLongPoint>> New;
    for (int I = 0; I < Count(); ++I) {
        TJoinPoint* P = Point(I);
        // Shifted so that ARef is the origin, scaled, and shifted back: X 300 with reference 100
        // and scale 2 becomes 200, then 400, then 500.
        T3DLongPoint Q = Offset3DPointCopy(P->Position(), false, ARef);
        Scale3DPoint(Q, AScale);
        New.emplace_back(P, Offset3DPointCopy(Q, true, ARef));
    }
    // Of the attributes only the distance of a box style may follow the scale, and only with
    // Allways. The pen width stays, so scaling a line does not thicken it.
    const Integer NewDistance =
        Allways && IsBoxLineStyle(FLineStyle) ? SaturatedCoordinate(FDistance * AScale) : FDistance;
    TLineTransform T;
    T.Kind = TLineTransform::lt_Scale;
    T.Scale = AScale;
    T.Ref = ARef;
    CommitPositions(New, &T);
    FDistance = NewDistance;
}

// ---------------------------------------------------------------------------------------------
// Uniting, cleaning up, corners and clouds

bool TGdrLine::CanUnite(const TGdrLine* ALine) const
{
    if (!ALine || ALine == this)
        return false;
    // Both lines are tested, so the answer does not depend on which of the two is asked.
    for (const TGdrLine* L : {this, ALine})
        if (L->Filled() || L->CurvedLine() || L->ArcLine() || L->SignalsJoint())
            return false;
    if (ALine->Electrical() != Electrical() || ALine->JumperLink() != JumperLink() ||
        ALine->PartLine() != PartLine())
        return false;
    if (ALine->FLineStyle != FLineStyle || ALine->FPattern != FPattern ||
        ALine->FPenIndex != FPenIndex || ALine->FPenWidth != FPenWidth ||
        ALine->FDistance != FDistance || ALine->FLay != FLay || ALine->FState != FState ||
        ALine->FObjGrpID != FObjGrpID || ALine->UseAltPen() != UseAltPen() ||
        ALine->Visible() != Visible() || ALine->Extended() != Extended() ||
        ALine->Open() != Open() || ALine->LineObjectType() != LineObjectType())
        return false;
    // PartLine was found equal above, so at this point both lines have texts or neither has.
    if (PartLine() && !FLineTexts->SameTexts(ALine->FLineTexts))
        return false;
    if (bool(FDataFields) != bool(ALine->FDataFields))
        return false;
    if (FDataFields && !FDataFields->SameFields(*ALine->FDataFields))
        return false;
    return true;
}

bool TGdrLine::UniteLine(bool FromFirstPoint, bool InsertLine, TGdrLine* ALine, TJoins* AJoins)
{
    if (!ALine || ALine == this)
        return false;
    // Taken is ordered from the meeting end outwards. Line A, B with B, C appended takes B, C,
    // drops the double B and gives A, B, C. With InsertLine and X, A it takes A, X and drops A;
    // inserting at 0 one after another keeps the nearest point next to the line: X, A, B.
    std::vector<TJoinPoint*> Taken;
    for (int I = 0; I < ALine->Count(); ++I)
        Taken.push_back(ALine->Point(I));
    if (!FromFirstPoint)
        std::reverse(Taken.begin(), Taken.end());
    const TJoinPoint* End = InsertLine ? FirstPoint() : LastPoint();
    const bool Skip = End && !Taken.empty() && Taken.front()->Position() == End->Position();
    // Tested before either line changes, so a refusal leaves both as they were.
    if (Count() + int(Taken.size()) - (Skip ? 1 : 0) >
        (CurvedLine() ? MaxCurvedLinePoints : MaxLinePoints))
        return false;
    // The points change hands here without being freed. ALine ends up empty and is the caller's to
    // dispose of.
    ALine->FPoints.Clear();
    if (Skip) {
        // The double point may still be in a join group, so it is passed to DetachPoint before it
        // is freed.
        DetachPoint(Taken.front(), AJoins);
        delete Taken.front();
        Taken.erase(Taken.begin());
    }
    for (TJoinPoint* P : Taken) {
        if (InsertLine)
            FPoints.Insert(0, P);
        else
            FPoints.Add(P);
    }
    Changed();
    return true;
}

void TGdrLine::UniteJointEqualLines(TLines* ALines, TJoins* AJoins)
{
    // The empty callback makes the general version dispose of the absorbed lines through ALines.
    UniteJointEqualLines(ALines, AJoins,
                         [ALines](const TStatusPoint* P) {
                             int Index = -1;
                             return ALines ? ALines->PointFindLine(P, Index) : nullptr;
                         },
                         {});
}

void TGdrLine::UniteJointEqualLines(TLines* ALines, TJoins* AJoins, const TLineOfPoint& AFind,
                                    const std::function<void(TGdrLine*)>& AOnUnite)
{
    if (ArcLine() || SignalsJoint())
        return;
    // Such lines are not united with others; they only lose points that lie on top of each other.
    if (Filled() || CurvedLine()) {
        RemoveZeroVectors(AJoins);
        return;
    }
    if (!ALines || !AJoins)
        return;
    // At each end, line after line as long as the way goes on without a branch.
    for (bool AtFirst : {true, false})
        for (;;) {
            // Read again in each round, because uniting gives the line a new end point, from which
            // the search goes on.
            TJoinPoint* P = AtFirst ? FirstPoint() : LastPoint();
            TJoin* Group = P ? P->JointTo() : nullptr;
            // The way continues only through a group of exactly two line points. A third member is
            // a branch, a pin is a terminal, and a group missing from AJoins is not this caller's
            // to dissolve.
            if (!Group || Group->Count() != 2 || Group->AnyConnection(nullptr) ||
                AJoins->IndexOf(Group) < 0)
                break;
            TJoinPoint* Q = Group->Items(0) == P ? Group->Items(1) : Group->Items(0);
            TGdrLine* Other = AFind(Q);
            // Other equals this line when its two ends meet, which would unite it with itself. The
            // count is one less than the sum because the shared point appears once in the result.
            if (!Other || Other == this || !Other->IsEndingPoint(Q) || !CanUnite(Other) ||
                Count() + Other->Count() - 1 > MaxLinePoints)
                break;
            // The group goes before the lines unite: UniteLine frees one of the two points, and
            // Dispose frees the group without resetting JointTo, so both references have to be cut
            // while everything still exists.
            Group->LinkPoints(false);
            AJoins->Dispose(Group);
            UniteLine(Q == Other->FirstPoint(), AtFirst, Other, AJoins);
            // A callback takes over the absorbed line, which has no points left; without one it is
            // disposed of at once.
            if (AOnUnite)
                AOnUnite(Other);
            else
                ALines->Dispose(Other);
        }
    if (Count() > 2)
        RemoveExtendedSegments();
}

bool TGdrLine::RemoveZeroVectors(TJoins* AJoins)
{
    bool Any = false;
    // The index moves on only past a pair that differs. After a removal the same place is compared
    // again, so three points at one spot shrink to one.
    for (int I = 1; I < Count();) {
        TJoinPoint* A = Point(I - 1);
        TJoinPoint* B = Point(I);
        if (A->Position() != B->Position()) {
            ++I;
            continue;
        }
        // Keep the joined one of the two; two groups at one spot become one.
        int Gone = I;
        // If B is unjoined, B goes; if only A is unjoined, A goes. When both are joined, their
        // groups are merged if they differ and B goes, so the connection lives on in A.
        if (!B->JointTo()) {
            Gone = I;
        } else if (!A->JointTo()) {
            Gone = I - 1;
        } else if (A->JointTo() != B->JointTo()) {
            MergeJoinGroups(AJoins, A->JointTo(), B->JointTo());
        }
        TJoinPoint* P = Point(Gone);
        FPoints.Delete(Gone);
        DetachPoint(P, AJoins);
        delete P;
        Any = true;
    }
    if (Any)
        Changed();
    return Any;
}

bool TGdrLine::AnyExtendedSegments() const
{
    if (Count() < 3 || CurvedLine() || ArcLine())
        return false;
    // Joined points are tested here too, so this can answer true for a point that
    // RemoveExtendedSegments keeps.
    for (int I = 1; I + 1 < Count(); ++I)
        if (IsStraightContinuation(Point(I - 1)->Position(), Point(I)->Position(),
                                   Point(I + 1)->Position()))
            return true;
    return false;
}

void TGdrLine::RemoveExtendedSegments()
{
    if (Count() < 3 || CurvedLine() || ArcLine())
        return;
    for (int I = 1; I + 1 < Count();) {
        TJoinPoint* P = Point(I);
        // A joined point carries a connection even where the line runs straight on.
        if (!P->JointTo() && IsStraightContinuation(Point(I - 1)->Position(), P->Position(),
                                                    Point(I + 1)->Position())) {
            // The index stays, so the same predecessor is tested with the next point: four points
            // in a row, a to d, end as a, d. As the point is unjoined there is no group to take it
            // out of.
            FPoints.Delete(I);
            delete P;
        } else {
            ++I;
        }
    }
    Changed();
}

namespace {

bool AxisParallel(const T3DLongPoint& A, const T3DLongPoint& B)
{
    // Equal points are excluded, since a segment without length has no direction and would
    // otherwise pass as horizontal and vertical at once.
    return A.Z == B.Z && A != B && (A.X == B.X || A.Y == B.Y);
}

bool Perpendicular(const T3DLongPoint& A, const T3DLongPoint& B, const T3DLongPoint& C,
                   const T3DLongPoint& D)
{
    // Both segments are parallel to an axis, so they stand at right angles exactly when one of
    // them is vertical and the other is not.
    return AxisParallel(A, B) && AxisParallel(C, D) && ((A.X == B.X) != (C.X == D.X));
}

bool Diagonal(const T3DLongPoint& A, const T3DLongPoint& B)
{
    // The differences are taken as Int64, because the distance between two far coordinates may not
    // fit their own type.
    return A.Z == B.Z && A.X != B.X && std::abs(Int64(A.X) - B.X) == std::abs(Int64(A.Y) - B.Y);
}

// Where the horizontal or vertical line through A-B meets the one through C-D.
T3DLongPoint CornerOf(const T3DLongPoint& A, const T3DLongPoint& B, const T3DLongPoint& C)
{
    // With A (0, 0), B (8, 0) and C (10, 10), the horizontal line keeps A's Y and meets C's X at
    // (10, 0).
    return A.Y == B.Y ? T3DLongPoint{C.X, A.Y, A.Z} : T3DLongPoint{A.X, C.Y, A.Z};
}

} // namespace

bool TGdrLine::Toggle45_90dgCorner(TJoinPoint* APoint, Integer ABend, int& SkipIndex,
                                   TJoinPoint*& SkipPoint, TJoinPoint*& NewPoint)
{
    // The outputs tell the caller what changed: NewPoint was added, or SkipPoint was taken from
    // SkipIndex. SkipPoint has left the list but is not freed here, so it can be put back or
    // deleted by whoever receives it.
    SkipIndex = -1;
    SkipPoint = NewPoint = nullptr;
    const int I = FPoints.IndexOf(APoint);
    if (I <= 0 || I + 1 >= Count() || ABend <= 0 || CurvedLine() || ArcLine())
        return false;
    auto Pos = [&](int K) { return Point(K)->Position(); };
    // A right-angled corner becomes a chamfer.
    if (Perpendicular(Pos(I - 1), Pos(I), Pos(I), Pos(I + 1))) {
        const T3DLongPoint A = Pos(I - 1), C = Pos(I), B = Pos(I + 1);
        const double In = Distance3D(A, C), Out = Distance3D(C, B);
        // A leg no longer than ABend is refused, as the cut would use it up and leave a segment
        // without length.
        if (In <= ABend || Out <= ABend || Full())
            return false;
        auto Toward = [&](const T3DLongPoint& From, const T3DLongPoint& To, double D) {
            return T3DLongPoint{SaturatedCoordinate(From.X + (double(To.X) - From.X) * ABend / D),
                                SaturatedCoordinate(From.Y + (double(To.Y) - From.Y) * ABend / D),
                                From.Z};
        };
        // For (0, 0), (10, 0), (10, 10) and ABend 2, the new point is (10, 2) and APoint moves
        // back to (8, 0). APoint keeps its identity and with it its join group.
        NewPoint = InsertLinePointAfter(APoint, Toward(C, B, Out));
        APoint->SetPosition(Toward(C, A, In));
        Changed();
        return true;
    }
    // A chamfer returns to the corner: its other end goes.
    for (int Partner : {I + 1, I - 1}) {
        // APoint may be either end of the chamfer, so both neighbours are tried. The pair must
        // have a segment on both sides, and a partner with a join is passed over because removing
        // it would break a connection.
        const int Lo = std::min(I, Partner), Hi = std::max(I, Partner);
        if (Lo < 1 || Hi + 1 >= Count() || !Diagonal(Pos(Lo), Pos(Hi)) ||
            !Perpendicular(Pos(Lo - 1), Pos(Lo), Pos(Hi), Pos(Hi + 1)) || Point(Partner)->JointTo())
            continue;
        // Computed before the deletion below shifts the indices. For (0, 0), (8, 0), (10, 2), (10,
        // 10) it gives back the corner (10, 0).
        const T3DLongPoint Corner = CornerOf(Pos(Lo - 1), Pos(Lo), Pos(Hi + 1));
        SkipPoint = Point(Partner);
        SkipIndex = Partner;
        FPoints.Delete(Partner);
        APoint->SetPosition(Corner);
        Changed();
        return true;
    }
    return false;
}

void TGdrLine::CreateCloud(Integer AGrid, Integer AArc, T3DLongPoint& ACenter)
{
    ACenter = Count() > 0 ? FirstPoint()->Position() : T3DLongPoint{};
    if (Count() < 2)
        return;
    std::vector<T3DLongPoint> Corners;
    for (int I = 0; I < Count(); ++I)
        Corners.push_back(Point(I)->Position());
    const bool Closed = Corners.front() == Corners.back();
    // Counter-clockwise (Y up), so that the arcs on the right of the way bulge outwards.
    double Area = 0;
    // Sums twice the signed area; for the unit square (0, 0), (1, 0), (1, 1), (0, 1) it is 2. A
    // negative sum means clockwise, and the corners are then reversed. An open line keeps its
    // order, since it has no outside.
    for (std::size_t I = 1; I < Corners.size(); ++I)
        Area += double(Corners[I - 1].X) * Corners[I].Y - double(Corners[I].X) * Corners[I - 1].Y;
    if (Closed && Area < 0)
        std::reverse(Corners.begin(), Corners.end());
    double Total = 0;
    for (std::size_t I = 1; I < Corners.size(); ++I)
        Total += Distance3D(Corners[I - 1], Corners[I]);
    double Arc = std::max<double>(AArc, 1);
    // Rounds the arc length to whole grid steps but not below one: 1240 on a grid of 250 is 4.96
    // steps, so 5, giving 1250.
    if (AGrid > 0)
        Arc = std::max<double>(AGrid, std::round(Arc / AGrid) * AGrid);
    // No more arcs than a line has room for.
    Arc = std::max(Arc, Total / (MaxLinePoints - int(Corners.size())));
    std::vector<T3DLongPoint> Cloud{Corners.front()};
    for (std::size_t I = 1; I < Corners.size(); ++I) {
        const T3DLongPoint A = Corners[I - 1], B = Corners[I];
        // Rounded up so that no arc is longer than wanted: a side of 1000 with arcs of 300 gets
        // four arcs of 250. The tiny deduction keeps an exact 900 / 300 at three when the division
        // comes out a hair above.
        const int N = std::max(1, int(std::ceil(Distance3D(A, B) / Arc - 1e-9)));
        for (int K = 1; K < N; ++K)
            Cloud.push_back({SaturatedCoordinate(A.X + (double(B.X) - A.X) * K / N),
                             SaturatedCoordinate(A.Y + (double(B.Y) - A.Y) * K / N),
                             SaturatedCoordinate(A.Z + (double(B.Z) - A.Z) * K / N)});
        Cloud.push_back(B);
    }
    TLongBox Box{Cloud.front().X, Cloud.front().X, Cloud.front().Y,
                 Cloud.front().Y, Cloud.front().Z, Cloud.front().Z};
    for (const T3DLongPoint& P : Cloud)
        ExtendLongBox(P, Box);
    // The old points are freed here, which is why their positions were copied into Corners at the
    // start; the new points have no joins.
    Shrink(0);
    // Cleared before the points are added, because AddLinePoint would otherwise apply the limit
    // for curved lines.
    SetLongBits(LStatus, gl_Curved, false);
    for (const T3DLongPoint& P : Cloud)
        AddLinePoint(P);
    SetArcLine();
    // The centre of the box around the arcs' end points; the bulges themselves are not included.
    ACenter = Midpoint({Box.Xlo, Box.Ylo, Box.Zlo}, {Box.Xhi, Box.Yhi, Box.Zhi});
}

void TGdrLine::SetNormalLine()
{
    SetLongBits(LStatus, gl_Curved | gl_ArcLine, false);
    Changed();
}

void TGdrLine::SetCurvedLine()
{
    // Checked before any bit changes, so the line keeps its kind when the exception is raised.
    if (Count() > MaxCurvedLinePoints)
        throw EInvalidOperation(
            QStringLiteral("A curved line takes at most %1 points").arg(MaxCurvedLinePoints));
    // Curved and arc line exclude each other, so setting one kind clears the other; DrawnPath asks
    // for curved first.
    SetLongBits(LStatus, gl_ArcLine, false);
    SetLongBits(LStatus, gl_Curved, true);
    Changed();
}

void TGdrLine::SetArcLine()
{
    SetLongBits(LStatus, gl_Curved, false);
    SetLongBits(LStatus, gl_ArcLine, true);
    Changed();
}

// ---------------------------------------------------------------------------------------------
// Selection marks

bool TGdrLine::InArea(const TLongBox& AArea)
{
    // Selecting is the main effect here, and the result only tells whether any point was hit.
    // SegSel on a point marks the segment that starts there and is set when both its ends are
    // inside, so it can only be decided one point later.
    bool Any = false;
    bool PrevInside = false;
    for (int I = 0; I < Count(); ++I) {
        TJoinPoint* P = Point(I);
        const bool Inside = P->InArea(AArea);
        P->SetSelected(Inside);
        P->SetSegSel(false);
        if (I > 0)
            Point(I - 1)->SetSegSel(PrevInside && Inside);
        PrevInside = Inside;
        Any = Any || Inside;
    }
    return Any;
}

void TGdrLine::SelectAllPoints()
{
    for (int I = 0; I < Count(); ++I) {
        Point(I)->SetSelected(true);
        Point(I)->SetSegSel(true);
    }
}

void TGdrLine::UnSelectAllPoints()
{
    for (int I = 0; I < Count(); ++I) {
        Point(I)->SetSelected(false);
        Point(I)->SetSegSel(false);
    }
}

bool TGdrLine::AllPointsSelected() const
{
    for (int I = 0; I < Count(); ++I)
        if (!Point(I)->Selected())
            return false;
    // A line without points does not count as selected.
    return Count() > 0;
}

void TGdrLine::SelectSegment(TJoinPoint* APoint, bool StartOfSeg, bool ThisSegmentOnly)
{
    if (ThisSegmentOnly)
        UnSelectAllPoints();
    const int I = FPoints.IndexOf(APoint);
    const int Start = StartOfSeg ? I : I - 1;
    if (I < 0 || Start < 0 || Start + 1 >= Count())
        return;
    // The segment mark sits on the starting point alone, while both ends are selected. If APoint
    // is not in the line nothing is marked, but with ThisSegmentOnly the old marks are already
    // gone.
    Point(Start)->SetSegSel(true);
    Point(Start)->SetSelected(true);
    Point(Start + 1)->SetSelected(true);
}

// ---------------------------------------------------------------------------------------------
// Part lines

void TGdrLine::SetLineTexts(TLineTexts* ATexts)
{
    // Passing the present texts again must do nothing, since the delete below would free the very
    // object that is kept. From here on the line owns ATexts.
    if (ATexts == FLineTexts)
        return;
    delete FLineTexts;
    FLineTexts = ATexts;
    // The search grids file the texts of the lines.
    NoteNonLineGeometryChanged();
}

void TGdrLine::SetDataFields(IDataFieldList* AFields)
{
    // The line takes ownership here as well; handing back the present fields is a no-op for the
    // same reason as with the texts.
    if (AFields == FDataFields)
        return;
    delete FDataFields;
    FDataFields = AFields;
}

void TGdrLine::PartLineSwitch(TDefTexts* ADefTexts, double AScale)
{
    if (PartLine())
        SetLineTexts(nullptr);
    else
        SetLineTexts(new TLineTexts(ADefTexts, AScale));
}

bool TGdrLine::CanSetLineTexts(TDefTexts* ADefTexts, const String& AName, const String& AFunction,
                               const String& AArticle, const String& AType, double AScale)
{
    if (LineObjectType() == ot_RefFrame)
        return false;
    const bool AllBlank =
        IsBlank(AName) && IsBlank(AFunction) && IsBlank(AArticle) && IsBlank(AType);
    // With nothing to show, a part line turns back into a plain one. The result tells whether the
    // line carries the texts afterwards, so false covers both this case and a frame, which is left
    // untouched.
    if (AllBlank) {
        if (PartLine())
            SetLineTexts(nullptr);
        return false;
    }
    if (!PartLine())
        SetLineTexts(new TLineTexts(ADefTexts, AScale));
    FLineTexts->SetLineString(tt_SymbolName, AName);
    FLineTexts->SetLineString(tt_SymbolType, AType);
    FLineTexts->SetLineString(tt_SymbolArticle, AArticle);
    FLineTexts->SetLineString(tt_SymbolFunction, AFunction);
    return true;
}

double TGdrLine::Quantity() const
{
    return FLineTexts ? FLineTexts->Quantity() : 0;
}

void TGdrLine::SetQuantity(double Value)
{
    if (FLineTexts)
        FLineTexts->SetQuantity(Value);
}

void TGdrLine::MoveLinePointAndTexts(TJoinPoint* APoint, const T3DLongPoint& APos)
{
    // A point of another line is left where it is.
    const int I = FPoints.IndexOf(APoint);
    if (I < 0)
        return;
    const T3DLongPoint Old = APoint->Position();
    APoint->SetPosition(APos);
    // A text beside the point belongs to both segments: the marks let it move once.
    if (FLineTexts)
        FLineTexts->ClearProcessed();
    if (I > 0) {
        const T3DLongPoint Prev = Point(I - 1)->Position();
        // The new ends come first and the old ones after. Prev appears in both pairs because the
        // neighbour stays, so the texts can work out how the segment turned or stretched.
        MoveLineSegmentTexts(tt_None, Prev, APos, Prev, Old);
    }
    if (I + 1 < Count()) {
        const T3DLongPoint Next = Point(I + 1)->Position();
        MoveLineSegmentTexts(tt_None, APos, Next, Old, Next);
    }
    if (FLineTexts)
        FLineTexts->ClearProcessed();
    Changed();
}

void TGdrLine::MoveLineSegmentTexts(TMainTextType ATextType, const T3DLongPoint& NewP1,
                                    const T3DLongPoint& NewP2, const T3DLongPoint& OldP1,
                                    const T3DLongPoint& OldP2)
{
    if (FLineTexts)
        FLineTexts->MoveSegmentTexts(ATextType, NewP1, NewP2, OldP1, OldP2);
}

void TGdrLine::RestoreLineTextData(TDrawControl* ADCt, double AScale)
{
    if (FLineTexts)
        RegisteredService(RestoreTextDataHook(), "Line text layouts",
                          "RestoreTextData")(*this, ADCt, AScale);
}

bool TGdrLine::SetDataTagNos()
{
    return FLineTexts && FLineTexts->SetDataTagNos();
}

namespace {

String LineTextString(const TGdrLine* L, TMainTextType AType)
{
    if (!L || !L->LineTexts())
        return {};
    return L->LineTexts()->LineString(AType);
}

} // namespace

bool TGdrLine::LineDataMismatch(const TGdrLine* ALine, TMainTextType ATextType, bool AMismatch,
                                String& AValue) const
{
    // AMismatch is the result so far: once lines are known to differ it stays true, and AValue is
    // left as the caller had it.
    if (AMismatch)
        return true;
    AValue = LineTextString(this, ATextType);
    if (!ALine)
        return false;
    const String Other = LineTextString(ALine, ATextType);
    // A blank text on either side is no mismatch, and upper and lower case count as equal.
    return !IsBlank(AValue) && !IsBlank(Other) && AValue.compare(Other, Qt::CaseInsensitive) != 0;
}

String TGdrLine::ComponentName() const
{
    return LineTextString(this, tt_SymbolName);
}

TObjectRefID* TGdrLine::ComponentRefID() const
{
    return FLineTexts ? FLineTexts->NameRefID() : nullptr;
}

IElComponentCharacteristicsPtr TGdrLine::ComponentCharacteristics() const
{
    return MakeLineCharacteristics(this);
}

bool TGdrLine::MarkArticleBlank() const
{
    return !PartLine() || IsBlank(LineTextString(this, tt_SymbolArticle));
}

// ---------------------------------------------------------------------------------------------
// Attributes

void TGdrLine::SetLineStyle(TLineStyle Value)
{
    FLineStyle = Byte(Value);
    // Styles up to ls_Free5 have no distance. SetDistance applies the same rule, so a distance set
    // before its box style is lost.
    if (FLineStyle <= ls_Free5)
        FDistance = 0;
    Changed();
}

void TGdrLine::SetPattern(Byte Value)
{
    FPattern = Value;
}

void TGdrLine::SetDistance(Integer Value)
{
    FDistance = FLineStyle <= ls_Free5 ? 0 : Value;
    Changed();
}

void TGdrLine::SetFilled(bool Value)
{
    SetLongBits(LStatus, gl_Filled, Value);
    if (Value) {
        // Filling imposes its own width and style. Switching it off clears the bit only; the
        // former pen is not restored.
        FPenWidth = 100;
        SetLineStyle(ls_Solid);
    }
}

void TGdrLine::SetElectrical(bool Value)
{
    SetLongBits(LStatus, gl_Electrical, Value);
    // A jumper link implies an electrical line, so it ends together with that property. For box
    // styles SetJumperLink would do nothing.
    if (!Value && !IsBoxLineStyle(FLineStyle))
        SetJumperLink(false);
}

bool TGdrLine::JumperLink() const
{
    // A box style answers false even if the bits are still set from an earlier style.
    return LongHasBits(LStatus, gl_JumperLink | gl_Electrical) && !IsBoxLineStyle(FLineStyle);
}

void TGdrLine::SetJumperLink(bool Value)
{
    if (IsBoxLineStyle(FLineStyle))
        return;
    // Setting the link makes the line electrical as well, while clearing it leaves that bit alone.
    // The points get the flag too, because join groups read it from them when ordering members and
    // judging dots.
    if (Value)
        LStatus |= gl_JumperLink | gl_Electrical;
    else
        LStatus &= ~gl_JumperLink;
    for (int I = 0; I < Count(); ++I)
        Point(I)->SetJumperLink(Value);
}

void TGdrLine::SetSignalsJoint(bool Value)
{
    SetLongBits(LStatus, gl_SignalsJoint, Value);
    // Only clearing is passed on to the points. Switching it on does not say which of them are
    // joined, so they keep their own flags.
    if (!Value)
        for (int I = 0; I < Count(); ++I)
            Point(I)->SetSignalsJoint(false);
}

bool TGdrLine::Extended() const
{
    return IsBoxLineStyle(FLineStyle) && LongHasBits(LStatus, gl_Extended);
}

void TGdrLine::SetExtended(bool Value)
{
    // Ignored for other styles, so the style has to be set first. The getter checks the style as
    // well, which hides a bit left over from an earlier box style.
    if (IsBoxLineStyle(FLineStyle))
        SetLongBits(LStatus, gl_Extended, Value);
}

bool TGdrLine::Open() const
{
    return IsBoxLineStyle(FLineStyle) && LongHasBits(LStatus, gl_Open);
}

void TGdrLine::SetOpen(bool Value)
{
    if (IsBoxLineStyle(FLineStyle))
        SetLongBits(LStatus, gl_Open, Value);
}

bool TGdrLine::WithArrows() const
{
    for (int I = 0; I < Count(); ++I)
        if (Point(I)->WithArrow())
            return true;
    return false;
}

void TGdrLine::SetWithArrows(bool Value)
{
    for (int I = 0; I < Count(); ++I)
        Point(I)->SetWithArrow(Value);
}

bool TGdrLine::WithInsulations() const
{
    for (int I = 0; I < Count(); ++I)
        if (Point(I)->WithInsulation())
            return true;
    return false;
}

void TGdrLine::SetWithInsulations(bool Value)
{
    for (int I = 0; I < Count(); ++I)
        Point(I)->SetWithInsulation(Value);
}

bool TGdrLine::WithOutWireNo() const
{
    for (int I = 0; I < Count(); ++I)
        if (Point(I)->WithOutWireNo())
            return true;
    return false;
}

void TGdrLine::SetWithOutWireNo(bool Value)
{
    if (IsBoxLineStyle(FLineStyle))
        return;
    for (int I = 0; I < Count(); ++I)
        Point(I)->SetWithOutWireNo(Value);
}

bool TGdrLine::LineRoutedByRouter() const
{
    return (Cardinal(FInternalOleID) & RouterLineIdMask) == RouterLineIdMask;
}

bool TGdrLine::RouterScreenAid() const
{
    const Cardinal Id = Cardinal(FInternalOleID);
    // All the own-line bits must be present, but any one of the aid bits is enough.
    return (Id & RouterOwnLineBits) == RouterOwnLineBits && (Id & RouterWireBit) == 0 &&
           (Id & RouterAidBits) != 0;
}

void TGdrLine::SetRoutedLineEditedByUser()
{
    if (LineRoutedByRouter())
        FInternalOleID = Integer(Cardinal(FInternalOleID) | RouterLineEditedBit);
}

TObject* TGdrLine::LineOnPageNo() const
{
    return FOwnerLines ? FOwnerLines->Owner() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Drawing

namespace {

// Point I of ALine as drawn at AOffset: the stretch of a signal, cable or bus-bar figure moves
// only the points marked for it.
T3DLongPoint DrawnPoint(const TGdrLine& ALine, int I, const T3DLongPoint& AOffset)
{
    const TJoinPoint* J = ALine.Point(I);
    const T3DLongPoint P = J->Position();
    const T3DLongPoint D = J->Offsetable() ? AOffset : T3DLongPoint{};
    // Limited instead of checked: a preview dragged past the edge is drawn at the limit and raises
    // nothing, and the stored position is not touched.
    return T3DLongPoint{SaturatedCoordinate(Int64(P.X) + D.X),
                        SaturatedCoordinate(Int64(P.Y) + D.Y),
                        SaturatedCoordinate(Int64(P.Z) + D.Z)};
}

// The path ALine draws at AOffset, into APath (emptied first, its storage kept).
void FillDrawnPath(const TGdrLine& ALine, const T3DLongPoint& AOffset, TDocPath& APath)
{
    const auto At = [&](int I) { return DrawnPoint(ALine, I, AOffset); };
    const int N = ALine.Count();
    if (ALine.CurvedLine() || ALine.ArcLine()) {
        std::vector<T3DLongPoint> Points;
        Points.reserve(std::size_t(N));
        for (int I = 0; I < N; ++I)
            Points.push_back(At(I));
        APath = ALine.CurvedLine() ? CurvedPath(Points) : ArcLinePath(Points);
        return;
    }
    // Every line drawn passes here: the plain path is made in one go.
    APath.clear();
    APath.reserve(std::size_t(N));
    for (int I = 0; I < N; ++I) {
        const T3DLongPoint P = At(I);
        APath.push_back({double(P.X), double(P.Y), double(P.Z)});
    }
}

// The storage of the last path drawn, for the next line. A line drawn while another one draws
// finds it taken and makes its own.
TDocPath& SparePath()
{
    thread_local TDocPath Spare;
    return Spare;
}

} // namespace

TDocPath TGdrLine::DrawnPath(const T3DLongPoint& AOffset) const
{
    TDocPath Path;
    FillDrawnPath(*this, AOffset, Path);
    return Path;
}

namespace {

// The second colour of the two-colour style: yellow beside any colour, green beside yellow, as
// the protective conductor is marked.
TColor PartnerColor(TColor AColor)
{
    constexpr TColor Yellow = 0x00FFFF, Green = 0x00FF00;
    return AColor == Yellow ? Green : Yellow;
}

} // namespace

void TGdrLine::DrawLine(TDrawControl* ADCt, const TDrawParams& AParams)
{
    if (!ADCt || !ADCt->Canvas() || Count() == 0 || !Visible())
        return;
    // The router's arrows and air links show the placement on screen only: they go with the
    // screen markers, which paper and pictures never carry.
    if ((!ShowMarkers || ADCt->Printing()) && RouterScreenAid())
        return;
    TColor Color = FPenIndex;
    Integer Width = FPenWidth;
    if (AParams.AltPen && UseAltPen()) {
        // The alternative width applies when erasing too, since the erased stroke has to be as
        // wide as the drawn one. The colour is left out there, because the erase scope supplies
        // it.
        if (AParams.AltPenWidth > 0)
            Width = AParams.AltPenWidth;
        if (!AParams.Undraw)
            Color = AParams.AltPenIndex;
    }
    // Held in an optional so that the scope, once opened, lasts to the end of the method and also
    // covers arrows, insulation marks and texts.
    std::optional<TEraseColorsScope> Erase;
    if (AParams.Undraw) {
        Erase.emplace(*ADCt);
    } else {
        // A hidden symbol's parts take the no-print colour, as its texts do.
        if (!ADCt->Visible())
            Color = PenColor(Co_NoPrint);
        if (!ADCt->CheckLayControl(FLay, Color))
            return;
        // Asked last, so the colour of a marked line takes precedence over the layer and no-print
        // colours set above.
        if (ADCt->MarkLines() && ADCt->ObjectMark() != om_None)
            ADCt->GetMarkColor(this, Color);
    }
    TLineLook Look;
    Look.Style = FLineStyle;
    Look.Pattern = FPattern;
    Look.Color = ADCt->GetColor(Color);
    Look.PartnerColor = ADCt->GetColor(PartnerColor(Color));
    Look.PenWidth = ADCt->GetLinePenWidth(Width);
    Look.Distance = FDistance;
    Look.Closed = ClosedLine();
    if (IsBoxLineStyle(FLineStyle)) {
        Look.Open = Open();
        Look.Extended = Extended();
    }
    Look.Filled = Filled();
    // Gaps are places on straight segments, so curves and arcs ignore them. The setting is a plain
    // integer and is clamped before it becomes an enum value.
    if (AParams.Gaps && !CurvedLine() && !ArcLine())
        Look.GapMode =
            TLineGapMode(std::clamp<Integer>(ADCt->LineGapSetting, lg_Off, lg_GapWithArc));
    TLinePainter Painter(*ADCt, Look);
    static const std::vector<TLineGap> NoGaps;
    const std::vector<TLineGap>& Gaps = AParams.Gaps ? *AParams.Gaps : NoGaps;
    // A page's wires are short solid straight lines: their points go to pixels as they are.
    if (!CurvedLine() && !ArcLine() && Painter.TakesSolidPoints(Gaps)) {
        const int N = Count();
        TFewPoints<T3DLongPoint> Points{std::size_t(N)};
        if (AParams.Offset == T3DLongPoint{}) {
            // Unmoved, a point only saturates its lowest coordinate.
            for (int I = 0; I < N; ++I) {
                const T3DLongPoint P = Point(I)->Position();
                Points[std::size_t(I)] =
                    T3DLongPoint{std::max(P.X, -MaxCoordinate), std::max(P.Y, -MaxCoordinate),
                                 std::max(P.Z, -MaxCoordinate)};
            }
        } else {
            for (int I = 0; I < N; ++I)
                Points[std::size_t(I)] = DrawnPoint(*this, I, AParams.Offset);
        }
        Painter.DrawSolidPoints(std::span(Points.Data(), std::size_t(N)));
    } else {
        // Moved out while in use, so a nested drawing finds an empty spare instead of this path.
        // If painting throws, only the storage is lost and the next line makes new.
        TDocPath Path = std::move(SparePath());
        FillDrawnPath(*this, AParams.Offset, Path);
        Painter.DrawPath(Path, Gaps);
        SparePath() = std::move(Path);
    }

    const TLineStyleDef& Def = LineStyleDef(FLineStyle);
    if (Def.Arrows || Def.Insulation) {
        const TDocPath Straight = [&] {
            TDocPath P;
            for (int I = 0; I < Count(); ++I) {
                const T3DLongPoint Q = Point(I)->Position();
                const T3DLongPoint D = Point(I)->Offsetable() ? AParams.Offset : T3DLongPoint{};
                P.push_back({double(Q.X) + D.X, double(Q.Y) + D.Y, double(Q.Z) + D.Z});
            }
            return P;
        }();
        // The flags of a point belong to the segment that ends at it.
        for (int I = 1; I < Count(); ++I) {
            if (Def.Arrows && Point(I)->WithArrow())
                Painter.DrawFlowArrow(Straight[std::size_t(I) - 1], Straight[std::size_t(I)]);
            if (Def.Insulation && Point(I)->WithInsulation())
                Painter.DrawInsulation(Straight[std::size_t(I) - 1], Straight[std::size_t(I)]);
        }
    }
    if (ShowTexts) {
        const TLineTextDraw Mode = AParams.Undraw ? TLineTextDraw::UnDraw : TLineTextDraw::Draw;
        if (FLineTexts)
            DrawLineTexts(*FLineTexts, ADCt, Mode);
        if (FDataFields)
            FDataFields->DrawFields(ADCt, Mode);
    }
}

bool TGdrLine::PixelsReached(const TDrawControl& ADCt, TRect& APixels) const
{
    // False means that the extent cannot be told from the points alone, not that nothing is drawn.
    // Curves, texts, data fields, arrows and band styles can all reach past the box of the points.
    if (CurvedLine() || ArcLine() || FLineTexts || FDataFields || Count() == 0)
        return false;
    const TLineStyleDef& Def = LineStyleDef(FLineStyle);
    if (Def.Body != TStyleBody::Stroke || Def.Arrows || Def.Insulation ||
        IsBoxLineStyle(FLineStyle))
        return false;
    TLongRect Box = EmptyLongRect();
    for (int I = 0; I < Count(); ++I) {
        const T3DLongPoint P = Point(I)->Position();
        ExtendLongRect({P.X, P.Y}, Box);
    }
    // The pen reaches half its width past the points; a few pixels more for the ends' rounding.
    return ADCt.PageBox(Box, ADCt.GetLinePenWidth(FPenWidth) + 4, APixels);
}

void TGdrLine::Draw(TDrawControl* ADCt)
{
    DrawLine(ADCt, {});
}

void TGdrLine::UnDraw(TDrawControl* ADCt)
{
    TDrawParams P;
    P.Undraw = true;
    DrawLine(ADCt, P);
}

void TGdrLine::DrawWithGaps(TDrawControl* ADCt, const std::vector<TLineGap>& AGaps, bool AUndraw)
{
    TDrawParams P;
    P.Undraw = AUndraw;
    // Held as a pointer for the length of the call only, so AGaps need not outlive it.
    P.Gaps = &AGaps;
    DrawLine(ADCt, P);
}

void TGdrLine::OffsDraw(TDrawControl* ADCt, Integer AltPenWidth, TColor AltPenIndex,
                        const T3DLongPoint& MoveOffset)
{
    TDrawParams P;
    P.Offset = MoveOffset;
    P.AltPen = true;
    P.AltPenWidth = AltPenWidth;
    P.AltPenIndex = AltPenIndex;
    DrawLine(ADCt, P);
}

void TGdrLine::OffsUnDraw(TDrawControl* ADCt, Integer AltPenWidth, const T3DLongPoint& MoveOffset)
{
    // Offset and width must be those given to OffsDraw, otherwise the erased strokes miss the
    // drawn ones.
    TDrawParams P;
    P.Offset = MoveOffset;
    P.Undraw = true;
    P.AltPen = true;
    P.AltPenWidth = AltPenWidth;
    DrawLine(ADCt, P);
}

void TGdrLine::DrawCurvedLineEx(TDrawControl* ADCt)
{
    if (!ADCt || !ADCt->Canvas() || Count() < 2)
        return;
    // Draws the points as a curve whatever kind the line has, with the look's default style and
    // without asking for layer or visibility.
    TLineLook Look;
    Look.Color = ADCt->GetColor(FPenIndex);
    Look.PenWidth = ADCt->GetLinePenWidth(FPenWidth);
    std::vector<T3DLongPoint> Points;
    for (int I = 0; I < Count(); ++I)
        Points.push_back(Point(I)->Position());
    TLinePainter(*ADCt, Look).DrawPath(CurvedPath(Points));
}

void TGdrLine::HighLight(TDrawControl* ADCt, bool WithMarkers, TColor AColor)
{
    if (!ADCt || !ADCt->Canvas() || Count() == 0)
        return;
    TPen& Pen = ADCt->Canvas()->Pen();
    const TPenMode OldMode = Pen.Mode();
    // In exclusive-or mode a second identical call erases the highlight. The pen belongs to the
    // canvas, so its mode is restored on the exception path as well, or later drawing would also
    // be inverted.
    Pen.SetMode(pmXor);
    try {
        TLineLook Look;
        Look.Style = FLineStyle;
        Look.Pattern = FPattern;
        Look.Color = ADCt->GetColor(AColor);
        // Both colours are the same here, so a two-colour style is highlighted evenly.
        Look.PartnerColor = Look.Color;
        Look.PenWidth = ADCt->GetLinePenWidth(FPenWidth);
        Look.Distance = FDistance;
        Look.Closed = ClosedLine();
        Look.Open = Open();
        Look.Extended = Extended();
        TLinePainter(*ADCt, Look).DrawPath(DrawnPath());
        if (WithMarkers)
            if (TMarkers* M = Markers())
                for (int I = 0; I < Count(); ++I)
                    M->DrawBox(*ADCt, Point(I)->Position(), false, true, AColor, 1);
        if (FLineTexts && ShowTexts)
            DrawLineTexts(*FLineTexts, ADCt, TLineTextDraw::HighLight);
    } catch (...) {
        Pen.SetMode(OldMode);
        throw;
    }
    Pen.SetMode(OldMode);
}

// ---------------------------------------------------------------------------------------------
// Reference frames and moving with joins

IRefFrameLine* AsRefFrame(const TGdrLine* ALine)
{
    if (!ALine || ALine->LineObjectType() != ot_RefFrame)
        return nullptr;
    return dynamic_cast<IRefFrameLine*>(const_cast<TGdrLine*>(ALine));
}

void SetRefFrameFactory(TRefFrameFactory AFactory)
{
    RefFrameFactory() = std::move(AFactory);
}

bool HasRefFrameFactory()
{
    return bool(RefFrameFactory());
}

void ToggleRefFrame(TGdrLine*& ALine, TLines* ALines)
{
    if (!ALine)
        return;
    TGdrLine* Old = ALine;
    TGdrLine* New = nullptr;
    if (Old->LineObjectType() == ot_RefFrame) {
        New = new TGdrLine(Old->Count(), ls_Solid, 0, 0, 0);
    } else {
        if (!RefFrameFactory())
            throw EInvalidOpException(QStringLiteral("No reference frame class is registered"));
        New = RefFrameFactory()(Old->Count());
    }
    // Style goes first, since SetDistance drops the value for styles without a distance.
    New->SetLineStyle(Old->LineStyle());
    New->SetPattern(Old->Pattern());
    New->SetPenIndex(Old->PenIndex());
    New->SetPenWidth(Old->PenWidth());
    New->SetDistance(Old->Distance());
    New->SetLay(Old->Lay());
    New->SetState(Old->State());
    // Copied whole after the setters, so flags such as filled or electrical arrive without their
    // side effects on width and style.
    New->LStatus = Old->LStatus;
    New->SetObjGrpID(Old->ObjGrpID());
    New->SetDrawOrder(Old->DrawOrder());
    New->FInternalPIDID = Old->FInternalPIDID;
    New->SetInternalID(Old->InternalID());
    New->SetInternalOleID(Old->InternalOleID());
    // The texts and data fields of a plain line go with it; a frame's own texts go with the
    // frame.
    if (Old->LineObjectType() != ot_RefFrame) {
        // Extracting hands over ownership; otherwise deleting Old below would free the texts the
        // new line uses.
        New->SetLineTexts(Old->ExtractLineTexts());
        New->SetDataFields(Old->ExtractDataFields());
    }
    // The same point objects move over, so their join groups remain valid. They are collected
    // first because clearing Old's list takes them out, which has to happen before Old is deleted.
    std::vector<TJoinPoint*> Points;
    for (int I = 0; I < Old->Count(); ++I)
        Points.push_back(Old->Point(I));
    Old->Points()->Clear();
    for (TJoinPoint* P : Points)
        New->Points()->Add(P);
    if (ALines) {
        const int Index = ALines->IndexOf(Old);
        // Replaces the line in place, so its index in the list stays the same.
        if (Index >= 0)
            ALines->SetItem(Index, New);
    }
    delete Old;
    // The caller's pointer is redirected, but other references to the old line are invalid from
    // here on.
    ALine = New;
}

void MovePointWithJoins(TJoinPoint* APoint, const T3DLongPoint& APos)
{
    if (!APoint)
        return;
    TJoin* Group = APoint->JointTo();
    if (!Group) {
        APoint->SetPosition(APos);
        return;
    }
    // The line points of the group move together so that they still meet. Pins stay where they
    // are, and that includes APoint itself if it is a pin in a group.
    for (int I = 0; I < Group->Count(); ++I)
        if (TJoinPoint* P = Group->Items(I); !P->IsConnection())
            P->SetPosition(APos);
}
