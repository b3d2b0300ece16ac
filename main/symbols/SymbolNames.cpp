// Names of placed symbols for undo texts and prefixes, pin names of multi-level terminals, the
// pins of one PLC address, small queries about references and PLC data, the symbol's virtual
// symbols, and where the name of a turned symbol goes.

#include "foundation/Angles.h"
#include "foundation/FileNames.h"
#include "foundation/TextUtils.h"
#include "model/Texts.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/DataFields.h"
#include "symbols/IOStatus.h"
#include "symbols/Reference.h"
#include "symbols/Symbol.h"

#include <QHash>

#include <cstdlib>
#include <vector>

namespace {

// Filter 24: every code but ET and IT. Filter 25 adds the plain PLC flag: the same codes.
constexpr TIOStatusFilter PLCIoFilter = iof_PLCOutput | iof_PLCInput;
constexpr TIOStatusFilter PLCAddrFilter = iof_PLCOutput | iof_PLCInput | iof_PLC;

// A null connection, one without pin texts and one with an empty function all read as an empty
// string, so the callers' blank test covers the three cases at once.
String PinFunctionOf(const TConnection* C)
{
    return C && C->PinTexts() ? C->PinTexts()->PinFunction() : String();
}

// The library type's marker text of the name at ADir ("#NAME90", "#NAME180", "#NAME270").
const TGdrText* NameMarker(const TGdrLibType& ALibType, Integer ADir)
{
    const TTexts* Texts = ALibType.Texts();
    // ADir is in tenths of a degree: 900 / 10 gives "#NAME90", 2700 / 10 gives "#NAME270". The
    // whole text has to equal the key; the first match wins.
    const String Key = QStringLiteral("#NAME%1").arg(ADir / 10);
    for (int I = 0; Texts && I < Texts->Count(); ++I)
        if (const TGdrText* T = Texts->Items(I); T && T->TheText() == Key)
            return T;
    return nullptr;
}

// The operands are widened to 64 bits so that the addition itself can't wrap; CheckedCoordinate
// then judges the true sum.
Integer Sum(Int64 A, Int64 B)
{
    return CheckedCoordinate(A + B);
}

// A text's new place, applied only once every place is known.
struct TTextMove {
    TGdrText* Text;
    T3DLongPoint Pos;
};

} // namespace

// ---- names

void TGdrSymbol::CheckNamePreChar(QChar APreChar)
{
    const TObjectType T = SymbolObjectType();
    if (FSymbolTexts && (T == ot_Symbol || T == ot_Cable || T == ot_BusBar))
        FSymbolTexts->CheckNamePreChar(APreChar);
}

// A symbol without texts and one with a blank name are both shown under their library name, which
// is itself empty when there is no library type.
String TGdrSymbol::UndoName() const
{
    const String Name = HasSymbolTexts() ? FSymbolTexts->Name() : String();
    return IsBlank(Name) ? GetPASBaseLibname() : Name;
}

String TGdrSymbol::GetPASBaseLibname() const
{
    return FLibType ? FileNameWithoutQuery(FLibType->LibName()) : String();
}

// ---- terminal pins and PLC addresses

void TGdrSymbol::SetTermPinNames(const TObjectList* ASymbols)
{
    // The processed marks are scratch data of this one run. The guard clears them on every way
    // out, the early return and an exception included; the call below clears marks left from
    // elsewhere, which would make the loop skip those pins.
    struct TClearProcessed {
        TGdrSymbol& S;
        ~TClearProcessed() { S.ClearConnectionsProcessed(); }
    } Guard{*this};
    ClearConnectionsProcessed();
    const TConnections* LibPins = LibTypeConnections();
    if (!HasConnections() || !ASymbols || !LibPins)
        return;
    // Placed and library pins belong together by index; a surplus on either side is left alone.
    const int Pairs = std::min(LibPins->Count(), FConnections->Count());
    for (int K = 0; K < ASymbols->Count(); ++K) {
        const auto* T = dynamic_cast<const TGdrSymbol*>(ASymbols->Items(K));
        if (!T || !T->HasConnections() || T->SubGroupIndex() <= 0)
            continue;
        // The library pin name holds the number of the level whose name the pin takes. With
        // SubGroupIndex 2 and a first pin named "14", the pins whose library name is "2" become
        // "14".
        const String Key = IntToStr(T->SubGroupIndex());
        const String Value = T->Connections()->First()->PinName();
        for (int I = 0; I < Pairs; ++I) {
            TConnection* C = FConnections->GetItem(I);
            if (C->Processed() || LibPins->GetItem(I)->PinName() != Key)
                continue;
            if (C->PinTexts())
                C->PinTexts()->SetPinName(Value);
            // Marked even without pin texts: the first symbol in the list with a given
            // SubGroupIndex decides, and a later one with the same number changes nothing.
            C->SetProcessed(true);
        }
    }
}

// Pins of one address share the pin function of their library pins. Returns the first pin of c's
// address whose own status is in PLCAddrFilter, which can be c itself. Null when c is no pin of
// this symbol, has no library counterpart, or that counterpart has a blank function.
TConnection* TGdrSymbol::GetLibAddrIOPin(const TConnection* c) const
{
    const TConnections* LibPins = LibTypeConnections();
    const int Index = HasConnections() && c ? FConnections->IndexOf(c) : -1;
    if (Index < 0 || !LibPins || Index >= LibPins->Count())
        return nullptr;
    const String Key = PinFunctionOf(LibPins->GetItem(Index));
    if (IsBlank(Key))
        return nullptr;
    for (int I = 0; I < LibPins->Count() && I < FConnections->Count(); ++I) {
        TConnection* C = FConnections->GetItem(I);
        if (PinFunctionOf(LibPins->GetItem(I)) == Key &&
            IOStatusInFilter(PLCAddrFilter, C->IOStatusIndex()))
            return C;
    }
    return nullptr;
}

// Null means that c is no pin of this symbol; an empty list means that its library pin is missing
// or has a blank function. Callers have to tell the two apart before using the list.
TBorrowedList<TConnections> TGdrSymbol::GetLibAddrConns(const TConnection* c, bool IOsOnly) const
{
    const int Index = HasConnections() && c ? FConnections->IndexOf(c) : -1;
    if (Index < 0)
        return nullptr;
    TBorrowedList<TConnections> Result(new TConnections);
    const TConnections* LibPins = LibTypeConnections();
    if (!LibPins || Index >= LibPins->Count())
        return Result;
    const String Key = PinFunctionOf(LibPins->GetItem(Index));
    if (IsBlank(Key))
        return Result;
    const int Pairs = std::min(LibPins->Count(), FConnections->Count());
    // Two passes put the I/O pins first and keep pin order within both groups: with matching pins
    // 0 plain, 1 input, 2 plain the result is 1, 0, 2. Unlike GetLibAddrIOPin, this reads the
    // status from the library pin and leaves out invisible pins.
    for (const bool IOPass : {true, false}) {
        if (!IOPass && IOsOnly)
            break;
        for (int I = 0; I < Pairs; ++I) {
            const TConnection* L = LibPins->GetItem(I);
            TConnection* C = FConnections->GetItem(I);
            if (PinFunctionOf(L) == Key && !C->Invisible() &&
                IOStatusInFilter(PLCAddrFilter, L->IOStatusIndex()) == IOPass)
                Result->Add(C);
        }
    }
    return Result;
}

// ---- references and PLC data

Integer TGdrSymbol::ConnReferenceCount() const
{
    return FConnections ? FConnections->ReferenceCount() : 0;
}

TConnection* TGdrSymbol::GetFirstActiveReference() const
{
    for (int I = 0; FConnections && I < FConnections->Count(); ++I) {
        TConnection* C = FConnections->GetItem(I);
        // A pin with a JointTo is passed over even when its reference is active.
        if (!C->JointTo() && C->HasActiveReference())
            return C;
    }
    return nullptr;
}

bool TGdrSymbol::HasPLCIoDataTexts() const
{
    if (FSymbolType1 != st_Plc && FSymbolType1 != st_PlcRef)
        return false;
    for (int I = 0; FConnections && I < FConnections->Count(); ++I) {
        const TConnection* C = FConnections->GetItem(I);
        const TPinTexts* T = C->PinTexts();
        // Either text is enough, but it must sit on an input or output pin: texts on pins with
        // other codes don't count, nor does the pin function.
        if (T && IOStatusInFilter(PLCIoFilter, C->IOStatusIndex()) &&
            (!IsBlank(T->PinLabel()) || !IsBlank(T->PinDescription())))
            return true;
    }
    return false;
}

bool TGdrSymbol::HasPLCIoStatus(Byte AStatus) const
{
    if (FSymbolType1 != st_Plc && FSymbolType1 != st_PlcRef)
        return false;
    for (int I = 0; FConnections && I < FConnections->Count(); ++I)
        if (IOStatusCompatible(FConnections->GetItem(I)->IOStatusIndex(), AStatus))
            return true;
    return false;
}

bool TGdrSymbol::HasConnsWithQuestionMarks() const
{
    if (!PinTextsInUse())
        return false;
    // Only the exact text "/?" counts, the same text that ComparePinNames accepts as fitting
    // without a list entry.
    for (int I = 0; FConnections && I < FConnections->Count(); ++I)
        if (FConnections->GetItem(I)->PinName() == QStringLiteral("/?"))
            return true;
    return false;
}

void TGdrSymbol::GetVirtualsAsSymbols(TObjectList* ASymbols)
{
    if (!ASymbols)
        return;
    // Marks where the entries added here begin, so that the loop at the end leaves alone what the
    // caller already had in the list.
    const int First = ASymbols->Count();
    if (const TDataFields* Fields = DataFields())
        Fields->GetVirtualsAsSymbols(ASymbols);
    if (FReference)
        if (TMainObject* V = FReference->VirtualAsSymbol())
            ASymbols->Add(V);
    TStatusPoint::GetVirtualsAsSymbols(ASymbols);
    // A Lay of 0 counts as not set and takes this symbol's value; any other value is kept.
    for (int I = First; I < ASymbols->Count(); ++I)
        if (auto* S = dynamic_cast<TGdrSymbol*>(ASymbols->Items(I)); S && S->Lay() == 0)
            S->SetLay(FLay);
}

// ---- the name of a turned symbol

void TGdrSymbol::AdjustNamePosition(bool DoAutoRotate, signed char /*APageTextCorner*/)
{
    const TGeometryOwnerScope Own(this);
    if (FSymbolType1 != st_Normal || !FLibType)
        return;
    const Integer Dir = FDirection;
    // Directions are tenths of a degree. An unturned symbol and one at an odd angle keep their
    // texts where they are.
    if (Dir != 900 && Dir != 1800 && Dir != 2700)
        return;
    TGdrText* Name = FSymbolTexts ? FSymbolTexts->NameText() : nullptr;
    const T3DLongPoint Pos = Position();

    // Every new place is computed first: an overflow raises before anything moved.
    std::vector<TTextMove> Moves;
    TTextOrigin NameOrigin = Name ? Name->Origin() : to_LB;
    Integer NameDir = Name ? Name->Direction() : 0;
    T3DLongPoint RefOffset{0, 0, 0};
    bool Placed = false;
    // A marker wins over the computed place and works without DoAutoRotate. Its position is
    // relative to the unturned symbol, so it is rotated about the origin first and moved to the
    // symbol's position afterwards.
    if (const TGdrText* M = NameMarker(*FLibType, Dir); M && Name) {
        TLongPoint P{M->X, M->Y};
        RotateLongPoint(P, Dir);
        Moves.push_back({Name, {Sum(Pos.X, P.X), Sum(Pos.Y, P.Y), Sum(Pos.Z, M->Z)}});
        NameOrigin = M->Origin();
        NameDir = AngleSum(M->Direction(), Dir);
        Placed = true;
    }
    const TGdrText* L = FLibType->SymbolTexts() ? FLibType->SymbolTexts()->NameText() : nullptr;
    if (!Placed && DoAutoRotate && L && Name) {
        const TLongRect r = FLibType->CalculateVisibleSymbolRect(FConnections, FState);
        const TLongRect& B = FSymbolBox;
        Int64 NX = 0, NY = 0;
        if (Dir == 900 || Dir == 2700) {
            // The library distance from the name to the left edge becomes the distance above the
            // top of the turned box. At 900 with r.Left -2000, L->X -3000 and B.Top 1000, dx is
            // 1000 and NY 2000, which the minimum then lifts to 3000.
            const Int64 dx = Int64(r.Left) - L->X;
            NY = B.Top + dx;
            const Int64 Bound = Dir == 900 ? 3000 : 1000;
            if (std::llabs(Int64(L->X)) > Bound - 1 && NY < Bound)
                NY = Bound;
            // A name that starts right of the left edge gives a negative dx and would land inside
            // the box; it goes 1000 above the top instead.
            if (NY < B.Top)
                NY = Int64(B.Top) + 1000;
            NX = std::llabs(Int64(B.Left) + B.Right) / 2;
            NameOrigin = to_CB;
        } else {
            const Int64 dx = Int64(r.Left) - L->X;
            const Int64 dy = Int64(r.Bottom) - L->Y;
            NX = B.Left - dx;
            NY = B.Bottom - dy;
            // Set in this branch alone, so the reference text moves only for a symbol turned by
            // 1800 whose name was placed without a marker.
            RefOffset = {CheckedCoordinate(-dx), CheckedCoordinate(-dy), 0};
            // A name at least 3000 from the origin in the library stays that far away: L->X -3000
            // and NX -2500 give -3000.
            if (std::llabs(Int64(L->X)) > 2999 && std::llabs(NX) < 3000)
                NX = NX < 0 ? -3000 : 3000;
            // The name must not start right of the box's left edge: with B.Left -2000 and NX 2500
            // it goes to -3000.
            if (NX > B.Left)
                NX = Int64(B.Left) - 1000;
            NY = std::llabs(Int64(B.Bottom) + B.Top) / 2;
            NameOrigin = to_RB;
        }
        // Here the name takes the library direction without adding the turn, unlike a name placed
        // by a marker.
        NameDir = L->Direction();
        Moves.push_back(
            {Name,
             {Sum(Pos.X, CheckedCoordinate(NX)), Sum(Pos.Y, CheckedCoordinate(NY)), Name->Z}});
    }
    // Pin names below (900) or right of (1800) their pin go to the other side.
    const size_t FirstPin = Moves.size();
    if (Dir != 2700 && DoAutoRotate && HasConnections() && PinTextsInUse()) {
        for (int I = 0; I < FConnections->Count(); ++I) {
            const TConnection* C = FConnections->GetItem(I);
            TGdrText* T = C->Invisible() || !C->PinTexts() ? nullptr : C->PinTexts()->PinNameText();
            if (!T)
                continue;
            // Mirrors the text position at the pin: for a pin at Y 1000 and a text at Y 400 the
            // new Y is 2 * 1000 - 400 = 1600. Names already on the wanted side are skipped.
            T3DLongPoint P = T->Position();
            if (Dir == 900 && T->Y < C->Y)
                P.Y = CheckedCoordinate(2 * Int64(C->Y) - T->Y);
            else if (Dir == 1800 && T->X > C->X)
                P.X = CheckedCoordinate(2 * Int64(C->X) - T->X);
            else
                continue;
            Moves.push_back({T, P});
        }
    }

    // Entries from FirstPin on are pin names, whose origin is mirrored along with their place; the
    // symbol name before them gets its origin below.
    for (size_t I = 0; I < Moves.size(); ++I) {
        Moves[I].Text->SetPosition(Moves[I].Pos);
        if (I >= FirstPin)
            Moves[I].Text->MirrorOrigin(true);
    }
    // FirstPin above 0 means that a place for the name was recorded. Otherwise its origin and
    // direction stay untouched.
    if (Name && FirstPin > 0) {
        Name->SetOrigin(NameOrigin);
        Name->SetDirection(NameDir);
    }
    if (FReference && (RefOffset.X != 0 || RefOffset.Y != 0))
        FReference->OffsetText(RefOffset);
    NoteNonLineGeometryChanged();
}
