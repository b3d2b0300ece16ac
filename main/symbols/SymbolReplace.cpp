// Replacing a symbol by one of another library type, cable screens and further cable wires,
// exploding a symbol into plain objects, and the symbol's designation.

#include "foundation/Angles.h"
#include "model/FigurObject.h"
#include "symbols/ComponentIdentity.h"
#include "symbols/DataFieldNumbers.h"
#include "symbols/DataFieldServices.h"
#include "symbols/Reference.h"
#include "symbols/Symbol.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace {

// Carries the state of an old symbol over to its replacement, adds screens and further wires to
// cables, breaks a symbol up into plain objects and sets the reference ID of its name.
// SetReplaceSymbolParms runs the replacement in numbered steps: placement and types come first,
// because references, texts and pin pairing build on them. The flag bits choose which texts,
// positions and visibilities are copied. New wires and screens are built from a placed pin or a
// library pin and returned detached, and InsertNewWire puts a connection into the symbol's list.
constexpr Cardinal rp_NameValue = 1;
// The pin bits follow one another as 4096, 8192 and 16384, because BitsAt reads position and
// visibility by shifting the value bit. Moving one of them alone would break that reading.
constexpr Cardinal rp_PinValue = 4096;
constexpr Cardinal rp_PinPosition = 8192;
constexpr Cardinal rp_PinVisibility = 16384;
constexpr Cardinal rp_IOStatus = 32768;
constexpr Cardinal rp_DataFields = 65536;
constexpr Cardinal rp_RefPosition = 131072;
constexpr Cardinal rp_SymbolTypes = 262144;

// The three bits (value, position, visibility) of a text, from the lowest.
struct TTextBits {
    bool Value, Position, Visibility;
};

// Lowest must be the value bit of a group of three. With Lowest 8, flags of 40 (8 + 32) give value
// and visibility but no position.
TTextBits BitsAt(Cardinal Flags, Cardinal Lowest)
{
    return {(Flags & Lowest) != 0, (Flags & (Lowest << 1)) != 0, (Flags & (Lowest << 2)) != 0};
}

// Pin positions in the order of the sort of the pairing: X ascending, then Y descending.
std::vector<int> SortedByPosition(const TConnections* Pins)
{
    // Sorts indexes, not pins, so the list itself stays untouched. Pins at (0,0), (0,5000) and
    // (2500,0) give the order 1, 0, 2; the stable sort keeps list order for pins at the same
    // place.
    std::vector<int> Order(std::size_t(Pins->Count()));
    std::iota(Order.begin(), Order.end(), 0);
    std::stable_sort(Order.begin(), Order.end(), [Pins](int A, int B) {
        const TConnection* CA = Pins->GetItem(A);
        const TConnection* CB = Pins->GetItem(B);
        return CA->X != CB->X ? CA->X < CB->X : CA->Y > CB->Y;
    });
    return Order;
}

// Guards the text access in TakeReferencePlace: either reference may lack a single text object,
// and then only the position can be taken over.
bool SingleTexts(const TReference* A, const TReference* B)
{
    return A->RefTextObject() && B->RefTextObject();
}

// The reference position of O and, for two single texts, their direction and origin.
void TakeReferencePlace(TReference* T, const TReference* O)
{
    T->SetPosition(O->Position());
    if (SingleTexts(T, O)) {
        T->RefTextObject()->SetDirection(O->RefTextObject()->Direction());
        T->RefTextObject()->SetOrigin(O->RefTextObject()->Origin());
    }
}

} // namespace

// ---- replacement

// One text: value (with a name text's sub name and designation), tag, position, visibility,
// and always the link id.
void TGdrSymbol::CopyReplacedText(TGdrText* T, const TGdrText* O, bool Value, bool Position,
                                  bool Visibility, bool& OneNameForAllPins)
{
    if (!T || !O)
        return;
    if (Value) {
        // The first pin name copied goes to the whole pin list at once. The flag is passed by
        // reference and cleared here, so the pins that follow in the same replacement write their
        // names one by one.
        if (OneNameForAllPins && T->TextType() == tt_PinName && FConnections) {
            FConnections->SetPinTexts(tt_PinName, O->TheText());
            OneNameForAllPins = false;
        } else {
            T->SetTheText(O->TheText());
        }
        auto* TN = dynamic_cast<TNameText*>(T);
        const auto* ON = dynamic_cast<const TNameText*>(O);
        if (TN && ON) {
            TN->SetSubName(ON->SubName());
            // The designation is copied, so the old symbol keeps its own object. An old name
            // without one leaves the new name's designation unchanged.
            if (ON->ReferenceID()) {
                TN->SetReferenceID(ON->ReferenceID()->Copy());
                TN->SetDispAllRef(ON->DispAllRef());
            }
        }
        T->SetTag(O->Tag());
        T->SetTagText(O->TagText());
    }
    if (Position) {
        T->SetPosition(O->Position());
        T->SetDirection(O->Direction());
        T->SetOrigin(O->Origin());
    }
    if (Visibility) {
        T->SetInvisible(O->Invisible());
        T->SetForceVisible(O->ForceVisible());
    }
    T->SetLinkID(O->LinkID());
}

void TGdrSymbol::CopyReplacedPin(TConnection* New, const TConnection* Old, Cardinal Flags,
                                 bool& OneNameForAllPins)
{
    if (Flags & rp_IOStatus)
        New->SetIOStatusIndex(Old->IOStatusIndex());
    if (New->PinTexts() && Old->PinTexts()) {
        const TTextBits B = BitsAt(Flags, rp_PinValue);
        for (Integer Type = tt_PinName; Type <= tt_PinDescription; ++Type)
            CopyReplacedText(New->PinTexts()->GetPinText(Type), Old->PinTexts()->GetPinText(Type),
                             B.Value, B.Position, B.Visibility, OneNameForAllPins);
    }
}

// Needs both symbols at the same place, since pins are paired by their drawn positions, and both
// pin lists present. Pairing tries position, then library pin name; what is left over is paired
// only if the counts agree and either nothing or all but one pin matched.
void TGdrSymbol::ReplacePins(const TGdrSymbol* S, Cardinal Flags)
{
    TConnections* OldPins = S->FConnections;
    TConnections* NewPins = FConnections;
    bool OneNameForAllPins = KeepPinNamesEqual();
    OldPins->ClearProcessed();
    NewPins->ClearProcessed();
    // The Processed marks are cleared again however the pairing ends.
    struct TClear {
        TConnections* A;
        TConnections* B;
        ~TClear()
        {
            A->ClearProcessed();
            B->ClearProcessed();
        }
    } Clear{OldPins, NewPins};

    const TConnections* OldLib = S->LibTypeConnections();
    const TConnections* NewLib = LibTypeConnections();
    int Matched = 0;
    const auto Pair = [&](TConnection* New, TConnection* Old) {
        CopyReplacedPin(New, Old, Flags, OneNameForAllPins);
        Old->SetProcessed(true);
        New->SetProcessed(true);
    };
    for (int I = 0; I < OldPins->Count(); ++I) {
        TConnection* Old = OldPins->GetItem(I);
        TConnection* New = nullptr;
        // One pin on each side belongs together wherever the two lie.
        if (OldPins->Count() == 1 && NewPins->Count() == 1)
            New = NewPins->GetItem(0);
        else
            New = NewPins->PointFindConnection(Old->Position());
        if (!New && OldLib && NewLib && I < OldLib->Count() && OldLib->GetItem(I)->PinTexts()) {
            const String Name = OldLib->GetItem(I)->PinName();
            for (int K = I; K < NewLib->Count(); ++K)
                if (NewLib->GetItem(K)->PinName() == Name) {
                    New = K < NewPins->Count() ? NewPins->GetItem(K) : nullptr;
                    break;
                }
        }
        if (!New)
            continue;
        Pair(New, Old);
        ++Matched;
    }
    const int Count = OldPins->Count();
    // With four pins each, three matches leave one clear pair and no match leaves the order to
    // decide. One or two matches of four say too little about the rest, so those pins keep their
    // new texts.
    if (Count != NewPins->Count() || (Matched != 0 && Matched != Count - 1))
        return;
    // The Processed marks set by Pair show which pin on each side was left out.
    if (Matched == Count - 1) {
        TConnection* Old = nullptr;
        TConnection* New = nullptr;
        for (int I = 0; I < Count && (!Old || !New); ++I) {
            if (!Old && !OldPins->GetItem(I)->Processed())
                Old = OldPins->GetItem(I);
            if (!New && !NewPins->GetItem(I)->Processed())
                New = NewPins->GetItem(I);
        }
        if (Old && New)
            Pair(New, Old);
        return;
    }
    // Nothing matched: pair by position through sorted index arrays, so both lists keep the
    // order the library types' pins rely on.
    const std::vector<int> OldOrder = SortedByPosition(OldPins);
    const std::vector<int> NewOrder = SortedByPosition(NewPins);
    for (int I = 0; I < Count; ++I)
        Pair(NewPins->GetItem(NewOrder[std::size_t(I)]),
             OldPins->GetItem(OldOrder[std::size_t(I)]));
}

// S is not const because a signal's join object is moved out of it. Placement must come before the
// texts, whose drawn positions are copied from S, and before ReplacePins, which compares
// positions. The symbol types must be set before the cable and reference steps, which depend on
// them.
void TGdrSymbol::SetReplaceSymbolParms(TGdrSymbol* S, Cardinal ReplaceSymbolFlags)
{
    if (!S || S == this)
        return;
    const Cardinal Flags = ReplaceSymbolFlags;
    // 1. placement
    SetPosition(S->Position());
    if (FDirection != S->Direction())
        SetDirection(S->Direction(), true);
    if (VMirrored() != S->VMirrored())
        Mirror(nullptr, true, nullptr, true);
    if (HMirrored() != S->HMirrored())
        Mirror(nullptr, false, nullptr, true);
    if (FOrientation != S->Orientation())
        SetOrientation(S->Orientation());
    if (Scale() != S->Scale())
        SetScale(S->Scale());
    // 2. always taken over
    FQuantity = S->FQuantity;
    FGroupIndex = S->FGroupIndex;
    SetNotElectric(S->NotElectric());
    SetNotMechanic(S->NotMechanic());
    SetExclMechLoad(S->ExclMechLoad());
    SetVisible(S->Visible());
    SetProtect(S->Protect());
    // 3. accessories
    if (S->FComponent && S->FComponent->Accessories() &&
        S->FComponent->Accessories()->Count() > 0) {
        SetSymbolAccessories(this,
                             std::unique_ptr<TAccessoryList>(S->FComponent->Accessories()->Copy()));
    }
    // 4. symbol types
    if ((Flags & rp_SymbolTypes) &&
        (FSymbolType1 != S->FSymbolType1 || FSymbolType2 != S->FSymbolType2)) {
        FSymbolType1 = S->FSymbolType1;
        FSymbolType2 = S->FSymbolType2;
    }
    // 5. cables and bus bars keep their wires
    if (HasConnections() && S->FConnections &&
        ((FSymbolType1 == st_Cable && S->FSymbolType1 == st_Cable) ||
         (FSymbolType1 == st_BusBar && S->FSymbolType1 == st_BusBar))) {
        TConnections* Former = FConnections;
        // The first pin of the former list lends its text shapes to the wires copied from S, so
        // the wires come from the old symbol and the look of their texts from the new one. Former
        // must therefore live until the loop is done.
        const TConnection* Shape = Former->Count() > 0 ? Former->GetItem(0) : nullptr;
        auto* Pins = new TConnections(S->FConnections->Count());
        for (int I = 0; I < S->FConnections->Count(); ++I) {
            TConnection* C = S->FConnections->GetItem(I)->Copy();
            C->SetSymbol(this);
            if (Shape && Shape->PinTexts() && C->PinTexts())
                for (Integer Type = tt_PinName; Type <= tt_PinDescription; ++Type) {
                    TGdrText* T = C->PinTexts()->GetPinText(Type);
                    const TGdrText* From = Shape->PinTexts()->GetPinText(Type);
                    if (T && From)
                        T->CopyTextShape(From, true);
                }
            Pins->Add(C);
        }
        // The active connection may point into the list about to be deleted, and would dangle if
        // it were not cleared first.
        if (FActiveConn && Former->IndexOf(FActiveConn) >= 0)
            FActiveConn = nullptr;
        FConnections = Pins;
        UpdateSymbolBox();
        delete Former;
    }
    // 6. and 7. references
    if (FSymbolType1 == st_Signal && S->FSymbolType1 == st_Signal) {
        // The join is moved, not copied: S is left with null, so the object has one owner when S
        // is deleted.
        if (S->HasJoinSignalRef()) {
            delete FObjectRef;
            FObjectRef = std::exchange(S->FObjectRef, nullptr);
        }
        DropReference();
        if (const TReference* O = S->FReference) {
            // The signal reference is built anew with the old texts, not copied whole. Its place
            // comes across only with rp_RefPosition, and if S had no reference this symbol ends up
            // without one.
            auto* R = new TReference(this);
            R->SetRefType(rt_SignalRef);
            R->SetShowAllRef(O->ShowAllRef());
            R->SetPreText(O->PreText());
            R->SetRefText(O->RefText());
            SetReference(R);
            if (Flags & rp_RefPosition)
                TakeReferencePlace(R, O);
        }
    } else {
        // This symbol's own types decide first. The old reference type is used only where that
        // leaves no reference, so a relay's master is not turned into a single reference by its
        // predecessor.
        AutoCreateReference(true);
        const TReference* O = S->FReference;
        const TRefType Kind = O ? O->RefType() : rt_None;
        if (Kind == rt_SingleRef || Kind == rt_MasterRef || Kind == rt_Multiref) {
            if (!FReference) {
                if (Flags & rp_RefPosition) {
                    SetReference(O->Copy());
                } else {
                    auto* R = new TReference(this);
                    R->SetRefType(Kind);
                    SetReference(R);
                }
            } else if (Flags & rp_RefPosition) {
                TakeReferencePlace(FReference, O);
                FReference->SetSameSubName(O->SameSubName());
            }
        }
    }
    // 8. the symbol texts
    if (FSymbolTexts && S->FSymbolTexts) {
        // Symbol texts have no name shared by all pins, so the flag that CopyReplacedText expects
        // is passed as false.
        bool NoPending = false;
        for (Integer Type = tt_SymbolName; Type <= tt_SymbolFunction; ++Type) {
            // Each text owns three bits, one group after the other from the lowest: the second
            // text has its value at 8, position at 16 and visibility at 32.
            const TTextBits B = BitsAt(Flags, rp_NameValue << (3 * (Type - tt_SymbolName)));
            CopyReplacedText(FSymbolTexts->GetSymbText(Type), S->FSymbolTexts->GetSymbText(Type),
                             B.Value, B.Position, B.Visibility, NoPending);
        }
    }
    // 9. pin texts
    if (PinTextsInUse() && (Flags & (rp_PinValue | rp_PinPosition | rp_PinVisibility)) &&
        HasConnections() && S->HasConnections())
        ReplacePins(S, Flags);
    // 10. values of the symbol data fields
    if ((Flags & rp_DataFields) && FDataFields && S->FDataFields) {
        const TFigureDataFieldServices& Services = DataFieldServices();
        TTexts& Mine = FDataFields->FieldTexts();
        const TTexts& Old = S->FDataFields->FieldTexts();
        for (int I = 0; I < Old.Count(); ++I) {
            const TGdrText* F = Old.Items(I);
            if (!F || !IsSymbolDataFieldNo(Services.FieldNumber(F)))
                continue;
            for (int K = 0; K < Mine.Count(); ++K) {
                TGdrText* G = Mine.Items(K);
                // Fields are matched by their text, and both must carry a symbol data field
                // number. The first match takes the value; an old field without a counterpart here
                // is passed over.
                if (G && G->TheText() == F->TheText() &&
                    IsSymbolDataFieldNo(Services.FieldNumber(G))) {
                    Services.TakeValueOver(G, F);
                    break;
                }
            }
        }
    }
    // 11. state
    if (S->FState != 0 && FLibType && FLibType->ValidState(S->FState))
        SetState(S->FState);
}

// ---- cable screens and wires

TConnection* TGdrSymbol::FindCableScreen() const
{
    for (int I = 0; FConnections && I < FConnections->Count(); ++I)
        if (TConnection* C = FConnections->GetItem(I); C && C->CableScreen())
            return C;
    return nullptr;
}

// A screen is possible only for a cable whose library type has exactly two pins, the second of
// them the screen, and which already has a connection placed. sc_Avail means such a cable still
// lacks its screen.
TScreenStatus TGdrSymbol::CableScreenStatus() const
{
    const TConnections* Lib = LibTypeConnections();
    if (FSymbolType1 != st_Cable || !Lib || Lib->Count() != 2 || !Lib->GetItem(1)->CableScreen() ||
        !HasConnections())
        return sc_None;
    return FindCableScreen() ? sc_Placed : sc_Avail;
}

// Takes the library's distance from core to screen, turns it with the cable and applies it to an
// outermost wire. AOffs returns that distance with its final sign. If the library has fewer than
// two pins or no wire is placed, both results are zero.
T3DLongPoint TGdrSymbol::GetCableScreenPos(T3DLongPoint& AOffs) const
{
    const TConnections* Lib = LibTypeConnections();
    AOffs = {};
    if (!Lib || Lib->Count() < 2 || !HasConnections())
        return AOffs;
    AOffs = Offset3DPointCopy(Lib->GetItem(1)->Position(), false, Lib->GetItem(0)->Position());
    Rotate3DPoint(FOrientation, AOffs, FDirection);
    const int N = FConnections->Count();
    const auto Pin = [this](int I) { return FConnections->GetItem(I); };
    // The outermost wire at the start or the end of the list, passing over the screen.
    const auto First = [&] { return N > 1 && Pin(0)->CableScreen() ? Pin(1) : Pin(0); };
    const auto Last = [&] { return N > 1 && Pin(N - 1)->CableScreen() ? Pin(N - 2) : Pin(N - 1); };
    const TConnection* Base = nullptr;
    // Angles are in tenths of a degree. The wire chosen is the one on the side where the screen
    // belongs: with a library distance of X 5000 at direction 0 and the last wire at X 30000, the
    // screen goes to 35000. Mirrored, with the first wire at 10000, it goes to 5000.
    if (FDirection == 1800 || FDirection == 2700) {
        if (VMirrored()) {
            Base = Last();
            (FDirection == 1800 ? AOffs.X : AOffs.Y) = -(FDirection == 1800 ? AOffs.X : AOffs.Y);
        } else {
            Base = First();
        }
    } else {
        // Direction 0 and 900, and any other: the offset is already turned by the direction.
        if (VMirrored()) {
            Base = First();
            Integer& V = FDirection == 900 ? AOffs.Y : AOffs.X;
            V = -V;
        } else {
            Base = Last();
        }
    }
    return Offset3DPointCopy(Base->Position(), true, AOffs);
}

// Returns the screen without adding it to the symbol, so the caller has to insert or delete it.
// Null means that the cable has no screen to offer or already has one.
TConnection* TGdrSymbol::CreateCableScreen(bool HorizontalCablesDown, bool VerticaltalCablesRight)
{
    if (CableScreenStatus() != sc_Avail)
        return nullptr;
    const TConnections* Lib = LibTypeConnections();
    TConnection* C = Lib->GetItem(Lib->Count() - 1)->Copy();
    C->SetSymbol(this);
    T3DLongPoint Offs;
    C->SetPosition(GetCableScreenPos(Offs));
    // The place is turned already; about it only the screen's texts turn.
    if (FDirection != 0)
        C->OffsetRotate(FOrientation, FDirection, C->Position());
    // The cable's flow decides on the mirroring: at 0 and 900 the flag itself counts, at 1800 and
    // 2700 its opposite. CreateNewWire uses the same rule and the two must stay in step.
    if ((FDirection == 0 && HorizontalCablesDown) ||
        (FDirection == 900 && VerticaltalCablesRight) ||
        (FDirection == 1800 && !HorizontalCablesDown) ||
        (FDirection == 2700 && !VerticaltalCablesRight))
        MirrorConnection(false, C);
    return C;
}

// Returns a detached core at APoint, or null if neither the symbol nor its library offers one. A
// negative ADir leaves the direction alone, and so does any wire after the first connection.
TConnection* TGdrSymbol::CreateNewWire(Integer ADir, bool KeepCableDirection,
                                       bool HorizontalCablesDown, bool VerticaltalCablesRight,
                                       const T3DLongPoint& APoint)
{
    const bool Placed = HasConnections();
    if (Placed) {
        const int N = FConnections->Count();
        const TConnection* Template = FConnections->GetItem(N - 1);
        // If the screen is last in the list, the first pin serves as the pattern. A copied placed
        // pin already has the cable's turn and mirroring, so it only needs its new place.
        if (Template->CableScreen() && N > 1)
            Template = FConnections->GetItem(0);
        // A screen is no core: a cable left with its screen alone takes the library's core.
        if (!Template->CableScreen()) {
            TConnection* C = Template->Copy();
            C->SetSymbol(this);
            C->SetPosition(APoint);
            return C;
        }
    }
    const TConnections* Lib = LibTypeConnections();
    if (!Lib || Lib->Count() == 0 || Lib->GetItem(0)->CableScreen())
        return nullptr;
    TConnection* C = Lib->GetItem(0)->Copy();
    C->SetSymbol(this);
    // An inactive reference on the library pin is not passed on to the placed wire.
    if (C->Reference() && C->InactiveRef())
        C->SetReference(nullptr);
    C->SetPosition(APoint);
    // The screen fixed the cable's direction already.
    if (ADir >= 0 && !Placed) {
        // KeepCableDirection spares only the mirroring; the direction is set below in either case.
        // At ADir 900, for example, the symbol ends up mirrored exactly when
        // VerticaltalCablesRight is true.
        if (!KeepCableDirection) {
            const Integer Dir = NormalizeAngle(ADir);
            const bool Wanted = Dir == 0      ? HorizontalCablesDown
                                : Dir == 900  ? VerticaltalCablesRight
                                : Dir == 1800 ? !HorizontalCablesDown
                                              : !VerticaltalCablesRight;
            if (HMirrored() != Wanted)
                Mirror(nullptr, false, nullptr, true);
        }
        SetDirection(ADir, true);
    }
    // About the pin's own place: only its texts turn, the pin stays where the wire is.
    if (FDirection != 0)
        C->OffsetRotate(FOrientation, FDirection, C->Position());
    if (HMirrored())
        MirrorConnection(false, C);
    return C;
}

Integer TGdrSymbol::InsertNewWire(TConnection* c)
{
    if (!c)
        return -1;
    if (!FConnections)
        FConnections = new TConnections(4);
    FConnections->InsertConnection(this, c);
    FConnections->LBPosSort();
    UpdateSymbolBox();
    // The index is read after the sort, which may have moved the new wire and others. Indexes
    // noted before the call may no longer fit. A null wire gives -1.
    return FConnections->IndexOf(c);
}

// Compares X and Y only and ignores Z. Of several pins at the same distance the first in the list
// wins, and without pins the result is null.
TConnection* TGdrSymbol::FindCloseConnection(const T3DLongPoint& APoint) const
{
    // Squares of distances in 1/1000 mm leave 32 bits beyond 46 mm: computed in doubles.
    TConnection* Best = nullptr;
    double BestDistance = 2147483647.0;
    for (int I = 0; FConnections && I < FConnections->Count(); ++I) {
        TConnection* C = FConnections->GetItem(I);
        if (!C)
            continue;
        const double D =
            std::hypot(double(C->X) - double(APoint.X), double(C->Y) - double(APoint.Y));
        // The test for a missing Best admits a first pin exactly at the limit, which the strict
        // comparison alone would refuse.
        if (D <= 2147483647.0 && (!Best || D < BestDistance)) {
            Best = C;
            BestDistance = D;
        }
    }
    return Best;
}

// ---- plain objects and designation

void TGdrSymbol::Explode(TFigurObject* ADst)
{
    // Without a library type nothing is transferred, not even the pins, so the target is never
    // left with pins but no drawing.
    if (!ADst || !FLibType)
        return;
    if (HasConnections()) {
        if (!ADst->Connections())
            ADst->SetConnections(new TConnections(FConnections->Count()));
        // The target receives copies, and this symbol keeps its pins. They already lie at their
        // drawn places, while the library drawing needs position, direction, mirroring and scale
        // passed along.
        for (int I = 0; I < FConnections->Count(); ++I)
            ADst->Connections()->InsertConnection(ADst, FConnections->GetItem(I)->Copy());
    }
    FLibType->Explode(ADst, Position(), FLay, FDirection, VMirrored(), HMirrored(), FOrientation,
                      Scale(), StrechX(), GetStrechOffset(), FAltPenWidth, FAltPenIndex);
}

// Takes effect only if the symbol has a name text of type TNameText; otherwise the ID is dropped
// without notice.
void TGdrSymbol::SetReferenceID(const TRefIDRec& ID, bool ADispAllRef)
{
    if (auto* N = FSymbolTexts ? dynamic_cast<TNameText*>(FSymbolTexts->NameText()) : nullptr)
        N->SetReferenceID(ID, ADispAllRef);
}

void TGdrSymbol::CreateObjectRefID()
{
    if (auto* N = FSymbolTexts ? dynamic_cast<TNameText*>(FSymbolTexts->NameText()) : nullptr)
        if (!N->ReferenceID())
            N->SetReferenceID(new TObjectRefID(N, true));
}
