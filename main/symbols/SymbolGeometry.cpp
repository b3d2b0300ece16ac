// Placed symbol: moving, turning, planes, mirroring, scale and stretch, boxes and offsets.

#include "foundation/Angles.h"
#include "foundation/Snap.h"
#include "model/DrawControl.h"
#include "model/EntryClass.h"
#include "model/Joins.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "platform/rtl/Exceptions.h"
#include "symbols/Symbol.h"

#include <cmath>
#include <vector>

namespace {

Integer Checked(Int64 V)
{
    return CheckedCoordinate(V);
}

Integer RangeChecked(double V)
{
    const double R = std::nearbyint(V);
    if (!std::isfinite(R) || R > 2147483647.0 || R < -2147483648.0)
        throw ERangeError(QStringLiteral("A symbol box value leaves the coordinate range"));
    return Integer(R);
}

// The factor by which the figure is drawn longer along its X axis for a stretch s.
double DrawnStretch(double S)
{
    return S > 1 ? S : 1.0;
}

bool HorizontalDir(Integer D)
{
    return D == 0 || D == 1800;
}
bool VerticalDir(Integer D)
{
    return D == 900 || D == 2700;
}

// P, of a symbol at APos in the plane AFrom, where it lies once the symbol is in the plane ATo.
T3DLongPoint Replaned(const T3DLongPoint& P, const T3DLongPoint& APos, TXYDirection AFrom,
                      TXYDirection ATo)
{
    T3DLongPoint R = Offset3DPointCopy(P, false, APos);
    ConvertPlaneCoordinates(AFrom, ATo, R);
    return Offset3DPointCopy(R, true, APos);
}

} // namespace

// ---- positions

T3DLongPoint TGdrSymbol::SetMainPosition(const T3DLongPoint& APos)
{
    const T3DLongPoint Offset = Offset3DPointCopy(APos, false, Position());
    TStatusPoint::SetPosition(APos);
    if (FSymbolTexts)
        FSymbolTexts->OffsetTexts(Offset);
    if (FReference) {
        if (IsFixedRefType(FReference->RefType()))
            FReference->SetPosition(APos);
        else
            FReference->OffsetText(Offset);
    }
    return Offset;
}

void TGdrSymbol::SetPosition(const T3DLongPoint& APos)
{
    const TGeometryOwnerScope Own(this);
    const T3DLongPoint Offset = SetMainPosition(APos);
    if (FConnections)
        FConnections->OffsetConnections(Offset);
}

void TGdrSymbol::SetCablePosition(const T3DLongPoint& APos)
{
    const TGeometryOwnerScope Own(this);
    T3DLongPoint Offset = SetMainPosition(APos);
    if (!FConnections)
        return;
    if (HorizontalDir(FDirection))
        Offset.X = 0;
    else if (VerticalDir(FDirection))
        Offset.Y = 0;
    Offset.Z = 0;
    FConnections->OffsetConnections(Offset);
}

void TGdrSymbol::SetRailPosition(const T3DLongPoint& APos)
{
    const TGeometryOwnerScope Own(this);
    TConnection* Active = FSymbolType1 == st_BusBar ? FActiveConn : nullptr;
    T3DLongPoint NewPos = APos;
    if (Active && FConnections) {
        const bool IsFirst = Active == FConnections->First();
        const bool IsLast = Active == FConnections->Last();
        const bool Inner = !IsFirst && !IsLast;
        if (HorizontalDir(FDirection)) {
            if (Inner || (IsLast && FDirection == 0) || (IsFirst && FDirection == 1800))
                NewPos.X = X;
        } else if (VerticalDir(FDirection)) {
            if (Inner || (IsLast && FDirection == 900) || (IsFirst && FDirection == 2700))
                NewPos.Y = Y;
        }
    }
    const T3DLongPoint Offset = SetMainPosition(NewPos);
    if (!FConnections)
        return;
    T3DLongPoint V = Offset;
    if (Active) {
        V = Offset3DPointCopy(APos, false, Active->Position());
        if (HorizontalDir(FDirection))
            V.X = 0;
        else if (VerticalDir(FDirection))
            V.Y = 0;
        V.Z = 0;
    }
    for (int I = 0; I < FConnections->Count(); ++I) {
        TConnection* C = FConnections->GetItem(I);
        if (C == Active)
            C->SetPosition(APos);
        else
            C->SetPosition(Offset3DPointCopy(C->Position(), true, V));
    }
}

void TGdrSymbol::SetOrientation(TXYDirection AOrientation)
{
    const TGeometryOwnerScope Own(this);
    if (AOrientation == FOrientation)
        return;
    const T3DLongPoint Pos = Position();
    const auto Replane = [&](const T3DLongPoint& P) {
        return Replaned(P, Pos, FOrientation, AOrientation);
    };
    for (int I = 0; FSymbolTexts && I < FSymbolTexts->Count(); ++I)
        if (TGdrText* T = FSymbolTexts->Items(I))
            T->SetPosition(Replane(T->Position()));
    for (int I = 0; FConnections && I < FConnections->Count(); ++I) {
        TConnection* C = FConnections->GetItem(I);
        C->SetPosition(Replane(C->Position()));
    }
    FOrientation = AOrientation;
}

void TGdrSymbol::AddLibTypeTexts()
{
    const TSymbolTexts* Texts = FLibType ? FLibType->SymbolTexts() : nullptr;
    if (!Texts || Texts->Count() == 0)
        return;
    TSymbolTexts* Slots = TextsToFill();
    const bool Signal = FLibType->SymbolType1() == st_Signal;
    const T3DLongPoint Pos = Position();
    // What SetPosition adds to a copy made at the origin.
    const T3DLongPoint Offset = Offset3DPointCopy(Pos, false, T3DLongPoint{});
    const bool Moved = !(Offset == T3DLongPoint{});
    for (int I = 0; I < (Signal ? 1 : Texts->Count()); ++I) {
        const TGdrText* T = Texts->Items(I);
        if (!T || TextInSlot(*Slots, I))
            continue;
        std::unique_ptr<TGdrText> C(T->Copy());
        if (I == 0)
            if (INameTextForms* Forms = CrossCastEntry<INameTextForms>(C.get())) {
                Forms->SetOwnerType(FLibType->SymbolObjectType());
                if (FLibType->SymbolType1() == st_Measure)
                    C->SetForceVisible(true);
            }
        C->SetOwner(this);
        if (Moved || FOrientation != d_XY) {
            // The copy is moved as the symbol moves its texts.
            const TGeometryOwnerScope Own(this);
            T3DLongPoint P = Offset3DPointCopy(C->Position(), true, Offset);
            if (FOrientation != d_XY)
                P = Replaned(P, Pos, d_XY, FOrientation);
            C->SetPosition(P);
        }
        // A signal's list holds its name alone; the other lists have the type's slots already.
        if (Signal) {
            Slots->SetNameText(C.release());
            continue;
        }
        while (Slots->Count() <= I)
            Slots->TKvnObjectList::Add(nullptr);
        Slots->FillEmptyEntry(I, C.release());
    }
}

// ---- turning

void TGdrSymbol::SetDirection(Integer ADir, bool WithTexts)
{
    const TGeometryOwnerScope Own(this);
    const Integer NewDir = NormalizeAngle(ADir);
    Integer Turn = NewDir - FDirection;
    if (Turn < 0)
        Turn += 3600;
    if (Turn == 0)
        return;
    FDirection = NewDir;
    const T3DLongPoint Pos = Position();
    if (WithTexts) {
        if (FSymbolTexts)
            FSymbolTexts->OffsetRotate(FOrientation, Turn, Pos);
        if (FReference && !IsFixedRefType(FReference->RefType()))
            FReference->OffsetRotate(FOrientation, Turn, Pos);
    }
    if (FConnections) {
        FConnections->OffsetRotate(FOrientation, Turn, Pos);
        if (FSymbolType1 == st_Cable || FSymbolType1 == st_BusBar)
            FConnections->LBPosSort();
    }
    UpdateSymbolBox();
}

void TGdrSymbol::Rotate(Integer ADeltaDir)
{
    T3DLongPoint P = Position();
    Rotate3DPoint(FOrientation, P, ADeltaDir);
    SetPosition(P);
    SetDirection(FDirection + ADeltaDir, true);
}

void TGdrSymbol::FollowJoinedLines(TDrawControl* ADCt, TLines* Lines, bool DoDraw)
{
    if (!Lines || !FConnections)
        return;
    for (int I = 0; I < FConnections->Count(); ++I) {
        TConnection* C = FConnections->GetItem(I);
        TJoin* J = C->JointTo();
        for (int K = 0; J && K < J->Count(); ++K) {
            TJoinPoint* P = J->Items(K);
            if (!P || P->IsConnection())
                continue;
            int Index = 0;
            TGdrLine* L = Lines->PointFindLine(P, Index);
            if (!L)
                continue;
            if (DoDraw && ADCt)
                L->UnDraw(ADCt);
            P->TStatusPoint::SetPosition(C->Position());
            L->Changed();
            if (DoDraw && ADCt)
                L->Draw(ADCt);
        }
    }
}

void TGdrSymbol::RotateSymbol(TDrawControl* ADCt, Integer AAngle, TLines* Lines, bool DoDraw)
{
    if (DoDraw && ADCt)
        UnDraw(ADCt);
    SetDirection(AAngle, true);
    FollowJoinedLines(ADCt, Lines, DoDraw);
    if (DoDraw && ADCt)
        Draw(ADCt);
}

void TGdrSymbol::MoveSymbol(TDrawControl* ADCt, const T3DLongPoint& APoint, TLines* Lines,
                            bool DoDraw)
{
    if (DoDraw && ADCt)
        UnDraw(ADCt);
    SetPosition(APoint);
    FollowJoinedLines(ADCt, Lines, DoDraw);
    if (DoDraw && ADCt)
        Draw(ADCt);
}

void TGdrSymbol::Orientate(TDrawControl* ADCt, TXYDirection AOrientation, TLines* Lines)
{
    if (ADCt)
        UnDraw(ADCt);
    SetOrientation(AOrientation);
    FollowJoinedLines(ADCt, Lines, true);
    if (ADCt)
        Draw(ADCt);
}

void TGdrSymbol::Align(const T3DLongPoint& APos)
{
    T3DLongPoint P = Position();
    ConstrainToOrthoDirection(false, FOrientation, APos, P);
    SetPosition(P);
}

void TGdrSymbol::Place(TDrawControl* ADCt, const T3DLongPoint& APoint, TXYDirection AOrientation,
                       Integer ALay, bool DrawIt)
{
    if (ALay >= 0)
        FLay = Byte(ALay);
    SetPosition(APoint);
    SetOrientation(AOrientation);
    if (DrawIt && ADCt)
        Draw(ADCt);
}

// ---- mirroring

void TGdrSymbol::Mirror(TDrawControl* ADCt, bool Vertical, TLines* Lines, bool WithTexts)
{
    const TGeometryOwnerScope Own(this);
    if (ADCt)
        UnDraw(ADCt);
    if (Vertical)
        SetVMirrored(!VMirrored());
    else
        SetHMirrored(!HMirrored());
    if (Vertical || FSymbolType1 != st_Cable) {
        for (int I = 0; FConnections && I < FConnections->Count(); ++I)
            MirrorConnection(Vertical, FConnections->GetItem(I));
        if (Lines)
            FollowJoinedLines(ADCt, Lines, ADCt != nullptr);
        if (FSymbolType1 == st_Cable && FConnections)
            FConnections->LBPosSort();
        if (WithTexts) {
            for (int I = 0; FSymbolTexts && I < FSymbolTexts->Count(); ++I)
                if (TGdrText* T = FSymbolTexts->Items(I))
                    MirrorText(Vertical, T);
            if (FReference)
                if (auto* T = dynamic_cast<TGdrText*>(FReference->RefObject()))
                    MirrorText(Vertical, T);
        }
    }
    UpdateSymbolBox();
    if (ADCt)
        Draw(ADCt);
}

T3DLongPoint TGdrSymbol::MirrorPoint(bool Vertical, const T3DLongPoint& APoint) const
{
    const T3DLongPoint Pos = Position();
    T3DLongPoint R = Offset3DPointCopy(APoint, false, Pos);
    if (FDirection != 0)
        Rotate3DPoint(FOrientation, R, 3600 - FDirection);
    Mirror3DPoint(Vertical, FOrientation, R);
    if (FDirection != 0)
        Rotate3DPoint(FOrientation, R, FDirection);
    return Offset3DPointCopy(R, true, Pos);
}

void TGdrSymbol::MirrorText(bool Vertical, TGdrText* T)
{
    if (!T)
        return;
    T->SetPosition(MirrorPoint(Vertical, T->Position()));
    Integer D = T->Direction();
    AddAngle(D, -FDirection);
    T->SetDirection(D);
    T->Mirror(Vertical);
    D = T->Direction();
    AddAngle(D, FDirection);
    T->SetDirection(D);
}

void TGdrSymbol::MirrorConnection(bool Vertical, TConnection* C)
{
    if (!C)
        return;
    C->TStatusPoint::SetPosition(MirrorPoint(Vertical, C->Position()));
    if (TPinTexts* Texts = C->PinTexts())
        for (int I = 0; I < Texts->Count(); ++I)
            MirrorText(Vertical, Texts->Items(I));
    if (TReference* Ref = C->Reference())
        if (auto* T = dynamic_cast<TGdrText*>(Ref->RefObject()))
            MirrorText(Vertical, T);
}

// ---- scale and stretch

void TGdrSymbol::StoreCell(std::unique_ptr<double>& ACell, double Value)
{
    if (Value == 1.0)
        ACell.reset();
    else if (ACell)
        *ACell = Value;
    else
        ACell = std::make_unique<double>(Value);
}

void TGdrSymbol::SetIOScale(double Value)
{
    if (Value == Scale())
        return;
    StoreCell(FScale, Value);
}

void TGdrSymbol::SetScale(double Value)
{
    const TGeometryOwnerScope Own(this);
    if (!std::isfinite(Value) || Value <= 0)
        throw ERangeError(QStringLiteral("%1 is no symbol scale").arg(Value));
    const double Old = Scale();
    if (Value == Old)
        return;
    const double F = Value / Old;
    const T3DLongPoint Pos = Position();
    // Every new pin position and box value first: an overflow changes nothing.
    std::vector<T3DLongPoint> PinPos;
    for (int I = 0; FConnections && I < FConnections->Count(); ++I) {
        const TConnection* C = FConnections->GetItem(I);
        const auto Axis = [&](Integer V, Integer R) {
            const double D = std::nearbyint((double(V) - R) * F) + R;
            if (!std::isfinite(D) || D > 2147483647.0 || D < -2147483648.0)
                throw EIntOverflow(QStringLiteral("A scaled pin leaves the coordinate range"));
            return Integer(D);
        };
        PinPos.push_back({Axis(C->X, Pos.X), Axis(C->Y, Pos.Y), Axis(C->Z, Pos.Z)});
    }
    const TLongRect Box{RangeChecked(FSymbolBox.Top * F), RangeChecked(FSymbolBox.Left * F),
                        RangeChecked(FSymbolBox.Bottom * F), RangeChecked(FSymbolBox.Right * F)};
    StoreCell(FScale, Value);
    if (FSymbolTexts)
        FSymbolTexts->ScaleTexts(F, Pos, true);
    for (int I = 0; FConnections && I < FConnections->Count(); ++I) {
        TConnection* C = FConnections->GetItem(I);
        C->TStatusPoint::SetPosition(PinPos[I]);
        if (C->PinTexts())
            C->PinTexts()->ScaleTexts(F, PinPos[I], true);
        if (C->Reference())
            C->Reference()->Scale(F, PinPos[I], true);
    }
    if (FReference)
        FReference->Scale(F, Pos, true);
    FSymbolBox = Box;
    NoteNonLineGeometryChanged();
}

void TGdrSymbol::SetStrechX(double Value)
{
    const TGeometryOwnerScope Own(this);
    if (!std::isfinite(Value) || Value <= 0)
        throw ERangeError(QStringLiteral("%1 is no symbol stretch").arg(Value));
    const double Old = StrechX();
    if (Value == Old)
        return;
    // Pins and box follow the figure, which is drawn longer along the symbol's own X axis.
    const double F = DrawnStretch(Value) / DrawnStretch(Old);
    const T3DLongPoint Pos = Position();
    std::vector<T3DLongPoint> PinPos;
    const auto Stretch = [&](const T3DLongPoint& P) {
        T3DLongPoint R = Offset3DPointCopy(P, false, Pos);
        if (FDirection != 0)
            Rotate3DPoint(FOrientation, R, 3600 - FDirection);
        T3DLongPoint Plane = R;
        ConvertPlaneCoordinates(FOrientation, d_XY, Plane);
        const double NX = std::nearbyint(Plane.X * F);
        if (!std::isfinite(NX) || NX > 2147483647.0 || NX < -2147483648.0)
            throw EIntOverflow(QStringLiteral("A stretched pin leaves the coordinate range"));
        Plane.X = Integer(NX);
        ConvertPlaneCoordinates(d_XY, FOrientation, Plane);
        if (FDirection != 0)
            Rotate3DPoint(FOrientation, Plane, FDirection);
        return Offset3DPointCopy(Plane, true, Pos);
    };
    for (int I = 0; FConnections && I < FConnections->Count(); ++I)
        PinPos.push_back(Stretch(FConnections->GetItem(I)->Position()));
    TLongRect Box = FSymbolBox;
    if (HorizontalDir(FDirection)) {
        Box.Left = RangeChecked(Box.Left * F);
        Box.Right = RangeChecked(Box.Right * F);
    } else if (VerticalDir(FDirection)) {
        Box.Top = RangeChecked(Box.Top * F);
        Box.Bottom = RangeChecked(Box.Bottom * F);
    }
    StoreCell(FStrechX, Value);
    for (int I = 0; FConnections && I < FConnections->Count(); ++I)
        FConnections->GetItem(I)->SetPosition(PinPos[I]);
    FSymbolBox = Box;
    NoteNonLineGeometryChanged();
}

void TGdrSymbol::SetScaleDraw(TDrawControl* ADCt, double AScale, double AStrechX, TLines* Lines)
{
    if (AScale == Scale() && AStrechX == StrechX())
        return;
    if (ADCt)
        UnDraw(ADCt);
    SetStrechX(AStrechX);
    SetScale(AScale);
    FollowJoinedLines(ADCt, Lines, ADCt != nullptr);
    if (ADCt)
        Draw(ADCt);
}

void TGdrSymbol::ScaleSymbol(double AScale, const T3DLongPoint& ARef)
{
    const TGeometryOwnerScope Own(this);
    const double NewScale = Scale() * AScale;
    if (!std::isfinite(NewScale) || NewScale <= 0)
        throw ERangeError(QStringLiteral("%1 is no symbol scale").arg(AScale));
    T3DLongPoint P = Offset3DPointCopy(Position(), false, ARef);
    Scale3DPoint(P, AScale);
    Offset3DPoint(P, true, ARef);
    SetPosition(P);
    SetScale(NewScale);
}

// ---- boxes

TLongRect TGdrSymbol::MirroredVisibleRect(bool WithStretchOffset) const
{
    TLongRect R = FLibType ? FLibType->CalculateVisibleSymbolRect(FConnections, FState)
                           : TLongRect{FSymbolBox};
    if (WithStretchOffset)
        R.Right = Checked(Int64(R.Right) + GetStrechOffset().X);
    if (VMirrored()) {
        const Integer L = R.Left;
        R.Left = Checked(-Int64(R.Right));
        R.Right = Checked(-Int64(L));
    }
    if (HMirrored()) {
        const Integer T = R.Top;
        R.Top = Checked(-Int64(R.Bottom));
        R.Bottom = Checked(-Int64(T));
    }
    return R;
}

void TGdrSymbol::ExtendByTurnedCorners(const TLongRect& R, TLongRect& ARect) const
{
    const double S = Scale();
    for (TLongPoint P : {TLongPoint{R.Right, R.Top}, TLongPoint{R.Left, R.Top},
                         TLongPoint{R.Left, R.Bottom}, TLongPoint{R.Right, R.Bottom}}) {
        if (S != 1)
            ScaleLongPoint(P, S);
        if (FDirection != 0)
            RotateLongPoint(P, FDirection);
        ExtendLongRect(P, ARect);
    }
}

void TGdrSymbol::UpdateSymbolBox()
{
    const TGeometryOwnerScope Own(this);
    if (!FLibType)
        return;
    TLongRect Box{0, 0, 0, 0};
    ExtendByTurnedCorners(
        MirroredVisibleRect(FSymbolType1 == st_Cable || FSymbolType1 == st_BusBar), Box);
    FSymbolBox = Box;
    NoteNonLineGeometryChanged();
}

Integer TGdrSymbol::Width() const
{
    return FSymbolBox.Right - FSymbolBox.Left;
}

TLongBox TGdrSymbol::GetArea() const
{
    TLongBox B;
    B.Xlo = Checked(Int64(FSymbolBox.Left) + X);
    B.Xhi = Checked(Int64(FSymbolBox.Right) + X);
    B.Ylo = Checked(Int64(FSymbolBox.Bottom) + Y);
    B.Yhi = Checked(Int64(FSymbolBox.Top) + Y);
    B.Zlo = Z;
    B.Zhi = Z;
    return B;
}

void TGdrSymbol::SymbolLongRect(TLongRect& ARect) const
{
    ExtendLongRect({Checked(Int64(FSymbolBox.Left) + X), Checked(Int64(FSymbolBox.Bottom) + Y)},
                   ARect);
    ExtendLongRect({Checked(Int64(FSymbolBox.Right) + X), Checked(Int64(FSymbolBox.Top) + Y)},
                   ARect);
}

void TGdrSymbol::SymbolLongRectByScale(TLongRect& ARect, double aScale) const
{
    const auto D = [&](Int64 V) { return RangeChecked(double(V) / aScale); };
    ExtendLongRect({D(Int64(FSymbolBox.Left) + X), D(Int64(FSymbolBox.Bottom) + Y)}, ARect);
    ExtendLongRect({D(Int64(FSymbolBox.Right) + X), D(Int64(FSymbolBox.Top) + Y)}, ARect);
}

void TGdrSymbol::SymbolParmsOn(TDrawControl* ADCt) const
{
    ADCt->SetSymbolParms(Position(), FDirection, VMirrored(), HMirrored(), FOrientation, Scale(),
                         StrechX());
}

void TGdrSymbol::SymbolRect(TDrawControl* ADCt, TRect& ARect) const
{
    ExtendRectYUp(
        ADCt->ScrXY(Checked(Int64(FSymbolBox.Left) + X), Checked(Int64(FSymbolBox.Bottom) + Y), Z),
        ARect);
    ExtendRectYUp(
        ADCt->ScrXY(Checked(Int64(FSymbolBox.Right) + X), Checked(Int64(FSymbolBox.Top) + Y), Z),
        ARect);
    if (!FLibType)
        return;
    SymbolParmsOn(ADCt);
    struct TOff {
        TDrawControl* DC;
        ~TOff() { DC->SymbolParmsOff(); }
    } Off{ADCt};
    FLibType->LibTypeRect(ADCt, ARect);
}

void TGdrSymbol::SymbolMaxRect(TDrawControl* ADCt, bool BlankTexts, TLongRect& ARect)
{
    SymbolLongRect(ARect);
    if (FSymbolTexts)
        FSymbolTexts->TextsLongRect(ADCt, false, BlankTexts, true, ARect);
    if (FConnections)
        FConnections->ConnectionsMaxRect(ADCt, BlankTexts, ARect);
    ARect.Left = Checked(Int64(ARect.Left) - X);
    ARect.Right = Checked(Int64(ARect.Right) - X);
    ARect.Top = Checked(Int64(ARect.Top) - Y);
    ARect.Bottom = Checked(Int64(ARect.Bottom) - Y);
    if (TTexts* Fields = FieldTexts())
        Fields->TextsLongRect(ADCt, false, BlankTexts, true, ARect);
    if (FLibType && FLibType->HasTexts()) {
        TLongRect T = EmptyLongRect();
        if (FLibType->Texts()->TextsLongRect(ADCt, false, BlankTexts, true, T) &&
            T.Left <= T.Right && T.Bottom <= T.Top) {
            ExtendByTurnedCorners(T, ARect);
        }
    }
}

void TGdrSymbol::GetLongRectArera(TLongRectPoints& ARect, bool AbsCoors, Integer AMargin) const
{
    TLongRect R = MirroredVisibleRect(true);
    if (FStrechX) {
        R.Left = CheckedCoordinate(R.Left * *FStrechX);
        R.Right = CheckedCoordinate(R.Right * *FStrechX);
    }
    if (AMargin > 0) {
        R.Left = Checked(Int64(R.Left) - AMargin);
        R.Bottom = Checked(Int64(R.Bottom) - AMargin);
        R.Right = Checked(Int64(R.Right) + AMargin);
        R.Top = Checked(Int64(R.Top) + AMargin);
    }
    const double S = Scale();
    TLongPoint Start{CheckedCoordinate(S * R.Left), CheckedCoordinate(S * R.Bottom)};
    if (FDirection != 0)
        RotateLongPoint(Start, FDirection);
    if (AbsCoors) {
        Start.X = Checked(Int64(Start.X) + X);
        Start.Y = Checked(Int64(Start.Y) + Y);
    }
    const double W = std::nearbyint(S * (double(R.Right) - R.Left));
    const double H = std::nearbyint(S * (double(R.Top) - R.Bottom));
    const double A = FDirection * M_PI / 1800.0;
    const auto Sat = [](double V) { return SaturatedCoordinate(V); };
    const TLongPoint P1{Sat(Start.X + W * std::cos(A)), Sat(Start.Y + W * std::sin(A))};
    const TLongPoint P3{Sat(Start.X - H * std::sin(A)), Sat(Start.Y + H * std::cos(A))};
    const bool Fits = std::fabs(W) <= 2147483647.0 && std::fabs(H) <= 2147483647.0;
    const auto Corner = [&](const TLongPoint& P) {
        if (Fits &&
            (P.X == 2147483647 || P.X == -2147483647 || P.Y == 2147483647 || P.Y == -2147483647))
            throw EIntOverflow(QStringLiteral("The symbol area leaves the coordinate range"));
        return P;
    };
    ARect[0] = Start;
    ARect[1] = Corner(P1);
    ARect[3] = Corner(P3);
    ARect[2] = Corner({Sat(double(P1.X) + P3.X - Start.X), Sat(double(P1.Y) + P3.Y - Start.Y)});
    ARect[4] = Start;
}

bool TGdrSymbol::GetWarningIconRect(TLongBox& ARect) const
{
    TLongRectPoints P;
    GetLongRectArera(P, true, 0);
    Integer XMax = P[0].X, YMin = P[0].Y;
    for (const TLongPoint& Q : P) {
        XMax = std::max(XMax, Q.X);
        YMin = std::min(YMin, Q.Y);
    }
    ARect.Xlo = Checked(Int64(XMax) + 10);
    ARect.Xhi = Checked(Int64(XMax) + 4000);
    ARect.Ylo = Checked(Int64(YMin) - 4000);
    ARect.Yhi = Checked(Int64(YMin) + 10);
    ARect.Zlo = 0;
    ARect.Zhi = 0;
    return true;
}

bool TGdrSymbol::InArea(const TLongBox& AArea) const
{
    return PointInLongBox(AArea, Position());
}

bool TGdrSymbol::PointAtRef(const T3DLongPoint& APoint, const TSnap& ASnap) const
{
    TLongBox B;
    LongBoxAroundPoint(B, Position(), ASnap.Snap);
    return PointInLongBox(B, APoint);
}

void TGdrSymbol::AlignPointToSymbolBox(T3DLongPoint& APoint, const TSnap& MouseSnap) const
{
    T3DLongPoint D = Offset3DPointCopy(APoint, false, Position());
    const auto Limit = [&](T3DLongPoint& P) {
        P.X = std::clamp(P.X, FSymbolBox.Left, std::max(FSymbolBox.Left, FSymbolBox.Right));
        P.Y = std::clamp(P.Y, FSymbolBox.Bottom, std::max(FSymbolBox.Bottom, FSymbolBox.Top));
    };
    if (FSymbolType1 == st_Cable || FSymbolType1 == st_BusBar) {
        SnapPoint(D, MouseSnap);
        switch (FDirection) {
        case 0:
            D.Y = 0;
            D.X = std::max(D.X, 0);
            break;
        case 900:
            D.X = 0;
            D.Y = std::max(D.Y, 0);
            break;
        case 1800:
            D.Y = 0;
            D.X = std::min(D.X, 0);
            break;
        case 2700:
            D.X = 0;
            D.Y = std::min(D.Y, 0);
            break;
        default:
            Limit(D);
        }
    } else {
        if (FDirection != 0)
            Rotate3DPoint(d_XY, D, 3600 - FDirection);
        SnapPoint(D, MouseSnap);
        Limit(D);
        if (FDirection != 0)
            Rotate3DPoint(d_XY, D, FDirection);
    }
    APoint = Offset3DPointCopy(D, true, Position());
}

TConnection* TGdrSymbol::PlaceRailConnection(const T3DLongPoint& APoint, const TSnap& ASnap)
{
    T3DLongPoint P = APoint;
    AlignPointToSymbolBox(P, ASnap);
    auto* C = new TConnection(P, FLay);
    InsertConnection(C);
    FConnections->LBPosSort();
    return C;
}

bool TGdrSymbol::LegalPowerRailConnPos(const T3DLongPoint& P) const
{
    if (FSymbolType1 != st_BusBar || !HasConnections())
        return false;
    const TConnection* F = FConnections->First();
    const TConnection* L = FConnections->Last();
    if (HorizontalDir(FDirection))
        return P.Y == F->Y && Int64(F->X) + 100 <= P.X && Int64(P.X) <= Int64(L->X) - 100;
    if (VerticalDir(FDirection))
        return P.X == F->X && Int64(F->Y) + 100 <= P.Y && Int64(P.Y) <= Int64(L->Y) - 100;
    return false;
}

bool TGdrSymbol::GetCableFrom(Integer AAngle) const
{
    Integer A = FDirection;
    if (HMirrored())
        A = A > 1799 ? A - 1800 : A + 1800;
    if (A <= 900) {
        A += 3600;
        if (AAngle <= 900)
            AAngle += 3600;
    }
    return A - 1800 <= AAngle && AAngle <= A;
}

void TGdrSymbol::GetAreaRects(Integer Layer, TColor APenIndex, TObjectList*& Areas) const
{
    if (!FLibType || !FLibType->HasLines())
        return;
    const int Before = Areas ? Areas->Count() : 0;
    FLibType->Lines()->GetAreaRects(Layer, APenIndex, FState, Areas);
    for (int I = Before; Areas && I < Areas->Count(); ++I)
        if (auto* R = dynamic_cast<TLongRectObj*>(Areas->GetItem(I))) {
            R->SetLeft(Checked(Int64(R->Left()) + X));
            R->SetRight(Checked(Int64(R->Right()) + X));
            R->SetTop(Checked(Int64(R->Top()) + Y));
            R->SetBottom(Checked(Int64(R->Bottom()) + Y));
        }
}

// ---- stretch offsets

T3DLongPoint TGdrSymbol::GetStrechOffset() const
{
    switch (FSymbolType1) {
    case st_Signal:
        return HasJoinSignalRef() ? GetJoinSignalOffset() : T3DLongPoint{};
    case st_Cable:
        return GetCableOffset();
    case st_BusBar:
        return GetPowerRailOffset();
    default:
        return {};
    }
}

T3DLongPoint TGdrSymbol::GetJoinSignalOffset() const
{
    const auto* J = dynamic_cast<const TJoinSignalRef*>(FObjectRef);
    if (!J || !J->Line() || !J->Point() || !FLibType)
        return {};
    const T3DLongPoint P = J->Point()->Position();
    const Int64 H = J->Line()->Distance() / 2;
    const Int64 R = FLibType->SymbolBox.Right;
    const bool VM = VMirrored();
    Int64 V = 0;
    switch (FDirection) {
    case 0:
        V = !VM ? (P.X - H) - (R + X) : (X - R) - (P.X + H);
        break;
    case 900:
        V = !VM ? (P.Y - H) - (R + Y) : (Y - R) - (P.Y + H);
        break;
    case 1800:
        V = !VM ? (X - R) - (P.X + H) : (P.X - H) - (R + X);
        break;
    case 2700:
        V = !VM ? (Y - R) - (P.Y + H) : (P.Y - H) - (R + Y);
        break;
    default:
        V = 0;
    }
    return {Checked(V), 0, 0};
}

T3DLongPoint TGdrSymbol::GetCableOffset() const
{
    const TConnections* Lib = LibTypeConnections();
    if (!Lib || Lib->Count() == 0 || !HasConnections())
        return {};
    const Int64 L0 = Lib->First()->X;
    const TConnection* E = nullptr;
    Int64 V = 0;
    const bool VM = VMirrored();
    const TConnection* First = FConnections->First();
    const TConnection* Last = FConnections->Last();
    switch (FDirection) {
    case 0:
        E = VM ? First : Last;
        V = VM ? Int64(X) - E->X : Int64(E->X) - X;
        break;
    case 900:
        E = VM ? First : Last;
        V = VM ? Int64(Y) - E->Y : Int64(E->Y) - Y;
        break;
    case 1800:
        E = VM ? Last : First;
        V = VM ? Int64(E->X) - X : Int64(X) - E->X;
        break;
    case 2700:
        E = VM ? Last : First;
        V = VM ? Int64(E->Y) - Y : Int64(Y) - E->Y;
        break;
    default:
        E = Lib->First();
        V = L0;
    }
    if (Scale() != 1)
        V = Int64(std::nearbyint(double(V) / Scale()));
    Int64 R = V - L0;
    if (E->CableScreen())
        R -= Int64(Lib->Last()->X) - Lib->First()->X;
    return {Checked(R), 0, 0};
}

T3DLongPoint TGdrSymbol::GetPowerRailOffset() const
{
    const TConnections* Lib = LibTypeConnections();
    if (!Lib || Lib->Count() == 0 || !HasConnections())
        return {};
    const Int64 Ll = Lib->Last()->X;
    const TConnection* First = FConnections->First();
    const TConnection* Last = FConnections->Last();
    Int64 D = 0;
    switch (FDirection) {
    case 0:
        D = Int64(Last->X) - X;
        break;
    case 900:
        D = Int64(Last->Y) - Y;
        break;
    case 1800:
        D = Int64(X) - First->X;
        break;
    case 2700:
        D = Int64(Y) - First->Y;
        break;
    default:
        return {};
    }
    return {Checked(D - Ll), 0, 0};
}
