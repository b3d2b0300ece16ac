// Placed symbol: which reference a symbol gets, where it is placed, and signals joined to lines.

#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/TextUtils.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "symbols/Symbol.h"

#include <QLoggingCategory>

// Chooses, creates and places the cross reference of a symbol, and ties a signal symbol to a point
// of a line. The symbol types pick a reference type, CreateReference replaces the present
// reference by one of that type, and PlaceNewReference positions it when the library offers no
// reference of the same type to copy. FReference holds the result. The join lives apart from it in
// FObjectRef, which takes one object at a time, and it can be turned into a pair of indexes and
// back.
Q_LOGGING_CATEGORY(lcJoinSignal, "mrl.symbols.joinsignal")

// ---- TJoinSignalRef

TJoinSignalRef::TJoinSignalRef(TGdrLine* ALine, TStatusPoint* APoint) : FLine(ALine), FPoint(APoint)
{
    SetJoined(true, true);
}

// The two flags go to different objects: SetSegment to the point, SetLine to the line. Either
// pointer may be null, and that half is then skipped.
void TJoinSignalRef::SetJoined(bool SetSegment, bool SetLine)
{
    // A failure of one does not keep the other from being set; it is logged, not raised.
    try {
        if (FLine)
            FLine->SetSignalsJoint(SetLine);
    } catch (const std::exception& E) {
        qCWarning(lcJoinSignal) << "Marking the joined line failed:" << E.what();
    }
    try {
        if (FPoint)
            FPoint->SetSignalsJoint(SetSegment);
    } catch (const std::exception& E) {
        qCWarning(lcJoinSignal) << "Marking the joined line point failed:" << E.what();
    }
}

// ---- creating references

void TGdrSymbol::CreateReference(TRefType AType)
{
    // P is read before DropReference, because the old reference is the only source of the place.
    // Only types from rt_SingleRef to rt_Multiref hand their position on; after any other type the
    // new reference is placed afresh.
    bool HasP = false;
    T3DLongPoint P;
    if (FReference) {
        const TRefType Old = FReference->RefType();
        if (Old >= rt_SingleRef && Old <= rt_Multiref) {
            HasP = true;
            P = FReference->Position();
        }
        DropReference();
    }
    // The old reference is gone by now, so rt_None serves as the call that removes a reference.
    if (AType == rt_None)
        return;
    const T3DLongPoint Pos = Position();
    const TReference* LibRef = FLibType ? FLibType->Reference() : nullptr;
    if (LibRef && LibRef->RefType() == AType) {
        TReference* R = LibRef->Copy();
        SetReference(R);
        // A position taken from the old reference is already a drawing position. It is set as it
        // stands, without the scaling, turning and mirroring that a library position needs.
        if (HasP) {
            R->SetPosition(P);
            return;
        }
        // The library keeps its position relative to the insertion point: with the symbol at X
        // 20000 and the library reference at X 1500, the copy lands at X 21500 before scaling.
        // Scaling and turning both use Pos as the fixed point, so they must follow this step.
        R->SetPosition(Offset3DPointCopy(Pos, true, LibRef->Position()));
        if (Scale() != 1)
            R->Scale(Scale(), Pos, true);
        if (AType == rt_SignalRef) {
            if (FDirection != 0)
                R->OffsetRotate(FOrientation, FDirection, Pos);
            if (auto* T = dynamic_cast<TGdrText*>(R->RefObject())) {
                if (VMirrored())
                    MirrorText(true, T);
                if (HMirrored())
                    MirrorText(false, T);
            }
        }
        return;
    }
    // The library has a reference of another type here. Its offset still gives the place, and
    // setting HasP makes PlaceNewReference use that place as final for the types that honour it.
    if (LibRef && !HasP) {
        HasP = true;
        P = Offset3DPointCopy(Pos, true, LibRef->Position());
    }
    auto* R = new TReference(this);
    R->SetRefType(AType);
    // The reference is attached before it is placed, and its type is set before that, since
    // PlaceNewReference looks up the reference's text object.
    SetReference(R);
    PlaceNewReference(R, AType, HasP, P);
}

// Expects Ref to have its type already. P counts only when HasP is true, and the two fixed types
// ignore both and go to the insertion point. Types without a case keep the position they were
// created with.
void TGdrSymbol::PlaceNewReference(TReference* Ref, TRefType AType, bool HasP,
                                   const T3DLongPoint& P)
{
    const T3DLongPoint Pos = Position();
    const TGdrText* Name = FSymbolTexts ? FSymbolTexts->NameText() : nullptr;
    const TReference* LibRef = FLibType ? FLibType->Reference() : nullptr;
    auto* Text = dynamic_cast<TGdrText*>(Ref->RefObject());
    const auto MirrorLikeTexts = [&] {
        if (!Text)
            return;
        if (VMirrored())
            MirrorText(true, Text);
        if (HMirrored())
            MirrorText(false, Text);
    };
    switch (AType) {
    case rt_SingleRef:
    case rt_MasterRef: {
        if (HasP) {
            Ref->SetPosition(P);
            return;
        }
        // Without name text the reference stands off the insertion point. A default text
        // without offset would put it over the name: it goes one name height below instead,
        // where the library contacts keep theirs.
        const T3DLongPoint Base = Name ? Name->Position() : Pos;
        T3DLongPoint Offset = Ref->Position();
        // A name height of 25 gives an offset of -2500. The product is formed in 64 bits, so it
        // cannot overflow before CheckedCoordinate receives it.
        if (Name && !LibRef && Offset.X == 0 && Offset.Y == 0 && Offset.Z == 0)
            Offset.Y = CheckedCoordinate(-Int64(Name->Height()) * 100);
        Ref->SetPosition(Offset3DPointCopy(Base, true, Offset));
        if (FDirection != 0)
            Ref->OffsetRotate(FOrientation, FDirection, Base);
        MirrorLikeTexts();
        if (Text) {
            const auto* LibText =
                LibRef ? dynamic_cast<const TGdrText*>(LibRef->RefObject()) : nullptr;
            if (LibText)
                Text->CopyTextShape(LibText, true);
            else if (Name)
                Text->SetOrigin(Name->Origin());
        }
        return;
    }
    case rt_SignalRef: {
        if (HasP) {
            Ref->SetPosition(P);
            return;
        }
        // The type text of the library symbol, where there is one, sets both the place and the
        // text shape of a signal reference. Otherwise the reference's own position serves as
        // offset from the name, or from the insertion point if there is no name.
        const TGdrText* TypeText =
            FLibType && FLibType->SymbolTexts() ? FLibType->SymbolTexts()->TypeText() : nullptr;
        if (TypeText) {
            Ref->SetPosition(Offset3DPointCopy(Pos, true, TypeText->Position()));
            if (Text)
                Text->CopyTextShape(TypeText, true);
        } else {
            const T3DLongPoint Base = Name ? Name->Position() : Pos;
            Ref->SetPosition(Offset3DPointCopy(Base, true, Ref->Position()));
        }
        if (FDirection != 0)
            Ref->OffsetRotate(FOrientation, FDirection, Pos);
        MirrorLikeTexts();
        return;
    }
    // The default place lies 5000 below the lower edge of the symbol box, whose Bottom is relative
    // to Y: Y 20000 and Bottom -3000 give 12000.
    case rt_Multiref:
        Ref->SetPosition(
            HasP ? P : T3DLongPoint{X, CheckedCoordinate(Int64(Y) + FSymbolBox.Bottom - 5000), 0});
        return;
    case rt_FixedMultiRef:
    case rt_FixedContactRef:
        Ref->SetPosition(Pos);
        return;
    default:
        return;
    }
}

void TGdrSymbol::CreateReferenceIfDiff(TRefType AType)
{
    if (FReference && FReference->RefType() == AType)
        return;
    CreateReference(AType);
}

namespace {

bool FixedMultiRefConfigured()
{
    return Defs() && !IsBlank(Defs()->FixedRefSymbols());
}

} // namespace

// With KeepIfOk false any existing reference stays. With true only one of the wanted type stays,
// and another is replaced. Symbol types outside the switch leave the reference alone.
void TGdrSymbol::AutoCreateReference(bool KeepIfOk)
{
    // A terminal may carry a second function, and then that one decides the reference.
    const TSymbolType T = FSymbolType1 == st_Terminal ? FSymbolType2 : FSymbolType1;
    TRefType Wanted;
    switch (T) {
    case st_Relay: {
        const TContactRefState S = CurrentContactRefState();
        if (S.InForce && S.ContactRefOn)
            Wanted = rt_FixedContactRef;
        else if (FixedMultiRefConfigured() ||
                 (FReference && FReference->RefType() == rt_FixedMultiRef))
            Wanted = rt_FixedMultiRef;
        else
            // Without its table figure a fixed multi-reference would be none at all, and the
            // coil would show and give no cross reference: it lists its contacts as a master.
            Wanted = rt_MasterRef;
        break;
    }
    case st_Open:
    case st_Close:
    case st_Switch:
    case st_WithRef:
        Wanted = rt_SingleRef;
        break;
    case st_MasterRef:
        Wanted = rt_MasterRef;
        break;
    default:
        return;
    }
    if (FReference && (!KeepIfOk || FReference->RefType() == Wanted))
        return;
    CreateReference(Wanted);
}

// Acts on rt_None, rt_SingleRef and rt_MasterRef only; other values and locked symbol types change
// nothing. A PLC symbol asked for a master reference gets a multi-reference instead.
void TGdrSymbol::SetReferenceType(TRefType ARefType, bool AInitToSameSubName)
{
    if (ARefType == rt_Unchanged || RefTypeLockedSymbolTypes().Contains(FSymbolType1) ||
        RefTypeLockedSymbolTypes().Contains(FSymbolType2))
        return;
    switch (ARefType) {
    case rt_None:
        CreateReference(rt_None);
        break;
    case rt_SingleRef:
        CreateReferenceIfDiff(rt_SingleRef);
        break;
    case rt_MasterRef:
        if (FSymbolType1 == st_Plc || FSymbolType2 == st_Plc)
            CreateReferenceIfDiff(rt_Multiref);
        else
            CreateReferenceIfDiff(rt_MasterRef);
        break;
    default:
        return;
    }
    // The test uses the requested type, so a PLC's multi-reference gets the mark too, as does a
    // reference that already had the right type and was not rebuilt.
    if (AInitToSameSubName && FReference && (ARefType == rt_SingleRef || ARefType == rt_MasterRef))
        FReference->SetSameSubName(true);
}

void TGdrSymbol::ReCreateReference()
{
    const auto InRange = [](TSymbolType T) { return T >= st_Relay && T <= st_WithRef; };
    if (!InRange(FSymbolType1) && !InRange(FSymbolType2))
        return;
    // Dropping first means CreateReference finds no old position to carry over, so the new
    // reference goes to its default place. It also means a relay's earlier fixed multi-reference
    // no longer counts when the type is chosen.
    DropReference();
    AutoCreateReference(true);
}

void TGdrSymbol::ReCreateRelayReference()
{
    if (FSymbolType1 == st_Relay || FSymbolType2 == st_Relay)
        ReCreateReference();
}

// ---- join signals

void TGdrSymbol::JoinSignal(TGdrLine* ALine, TStatusPoint* APoint)
{
    // An occupied FObjectRef is never overwritten, whatever kind of object it holds. Call
    // UnJoinSignal first to join to another line.
    if (FObjectRef)
        return;
    FObjectRef = new TJoinSignalRef(ALine, APoint);
}

void TGdrSymbol::SetJoinSignalLine(TGdrLine* ALine, TStatusPoint* APoint)
{
    auto* J = dynamic_cast<TJoinSignalRef*>(FObjectRef);
    if (!J)
        return;
    // A null argument leaves that half of the join as it was, so the line and the point can be
    // changed separately.
    if (ALine)
        J->SetLine(ALine);
    if (APoint)
        J->SetPoint(APoint);
}

void TGdrSymbol::UnJoinSignal()
{
    if (!HasJoinSignalRef())
        return;
    delete FObjectRef;
    FObjectRef = nullptr;
}

bool TGdrSymbol::HasJoinSignalRef() const
{
    return dynamic_cast<const TJoinSignalRef*>(FObjectRef) != nullptr;
}

// The indexes count from 1, so 0 can stand for not found: the third line and its first point give
// 3 and 1. The result is true only if both were found, and the outputs may be written even when it
// is false.
bool TGdrSymbol::JoinSignalRefToIndexes(const TLines* Lines, Integer& LineIndex,
                                        Integer& PointIndex) const
{
    const auto* J = dynamic_cast<const TJoinSignalRef*>(FObjectRef);
    if (!J || !Lines)
        return false;
    LineIndex = Lines->IndexOf(J->Line()) + 1;
    PointIndex = 0;
    if (J->Line())
        for (int I = 0; I < J->Line()->Count(); ++I)
            if (J->Line()->Point(I) == J->Point()) {
                PointIndex = I + 1;
                break;
            }
    return LineIndex >= 1 && PointIndex >= 1;
}

void TGdrSymbol::IndexesToJoinSignalRef(const TLines* Lines, Integer LineIndex, Integer PointIndex)
{
    // Reverse of JoinSignalRefToIndexes: indexes 3 and 1 mean Line(2) and Point(0). Indexes
    // outside the lists, or an object already in FObjectRef, leave the symbol unjoined.
    if (FObjectRef || LineIndex < 1 || PointIndex < 1 || !Lines || Lines->Count() < LineIndex)
        return;
    TGdrLine* L = Lines->Line(LineIndex - 1);
    if (!L || L->Count() < PointIndex)
        return;
    JoinSignal(L, L->Point(PointIndex - 1));
}
