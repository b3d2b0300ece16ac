/*
 * Gathers the properties of symbols and pins into one link object and writes them back to a
 * selection. The hand-written setters assign while CompareData() is false; while it is true they
 * only clear a valid flag when a value differs, and the Apply methods skip what is not valid.
 * GetSymbols and GetConnections therefore switch comparing off before they start. The L fields
 * keep the last usable value for display in LastValidMode(). The accessory list follows its own
 * path: it is written only when valid and changed, and is dropped after the write.
 */
#include "links/SymbolLink.h"

#include "document/Drawing.h"
#include "foundation/FileNames.h"
#include "foundation/TextUtils.h"
#include "foundation/Units.h"
#include "links/LinkSettings.h"
#include "symbols/Accessory.h"
#include "symbols/ComponentIdentity.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/Reference.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <algorithm>
#include <set>

bool IsLinkExcludedSymbol(const TGdrSymbol* ASymbol)
{
    const TSymbolType T = ASymbol->SymbolType1();
    return T == st_Insertion || T == st_Measure || T == st_Branch;
}

namespace {

// Types in this set are left out of the general reference handling in GetSymbol and
// ApplyReference; signals and bus bars with connections are dealt with before this test.
bool ReferenceLess(TSymbolType AType)
{
    return RefTypeLockedSymbolTypes().Contains(AType);
}

} // namespace

// Starts with an empty list, but AccessoryList() can be nil later: gathering a symbol without
// accessories or writing the link resets it.
TSymbolLink::TSymbolLink(TDrawing* ADrawing)
    : Drawing(ADrawing), fAccessoryList(std::make_unique<TAccessoryList>())
{}

// Defined here because the header only forward-declares TAccessoryList, and the unique_ptr needs
// the complete type to delete it.
TSymbolLink::~TSymbolLink() = default;

void TSymbolLink::SetAllValidFlags(bool ASetIt)
{
    // Bits 0 to 15 are the valid flags; the values and changed flags start at bit 16 and must stay
    // out of this range.
    SetBits(0, 15, ASetIt);
    // Column lines and common states have no valid bit, so they are emptied for either value of
    // ASetIt.
    FRefColumnLines = 0;
    FStates.clear();
}

void TSymbolLink::SetLibName(const String& Value)
{
    if (CompareData()) {
        // FLibName keeps the first name on a difference; only the flag says that it is no longer
        // common.
        if (FLibName != Value)
            SetLibNameValid(false);
        return;
    }
    FLibName = Value;
    const bool Valid = !IsBlank(Value);
    SetLibNameValid(Valid);
    // A blank name does not replace the last usable one.
    if (Valid)
        LLibName = Value;
}

String TSymbolLink::BaseLibName() const
{
    return LibNameValid() ? FileNameWithoutQuery(FLibName) : String();
}

TGdrLibType* TSymbolLink::LibType() const
{
    if (!LibNameValid() || !Drawing || !Drawing->LibTypes())
        return nullptr;
    return Drawing->LibTypes()->FindType(FLibName, 0, false, true);
}

void TSymbolLink::SetScale(double Value)
{
    if (CompareData()) {
        if (FScale != Value)
            SetScaleValid(false);
        return;
    }
    FScale = Value;
    // Zero and negative scales are stored but marked invalid, so ApplyProperties does not write
    // them and LScale keeps the previous good value.
    SetScaleValid(Value > 0);
    if (Value > 0)
        LScale = Value;
}

bool TSymbolLink::PageAtRefScale() const
{
    return PScale <= links::PageScaleRefLimit();
}

// Tells whether the symbol's own scale differs from the link's by SymbolRefScale(). GetSymbol
// multiplies by it and ApplyProperties divides, so both must use this same test.
bool TSymbolLink::RefScaled(const TGdrSymbol* ASymbol) const
{
    const TGdrLibType* L = ASymbol->LibType();
    return L && (L->IsKeepScale() || L->SymbolType1() == st_Head) && PageAtRefScale();
}

String TSymbolLink::StringScale() const
{
    if (!ScaleValid() && !LastValidMode())
        return {};
    double V = ScaleValid() ? FScale : LScale;
    // Undoes the factor that SetStringScale applies. Were SymbolRefScale() 2, a typed "3" would be
    // held as 6 and shown as 3; ApplyProperties would then write 3 to a symbol that passes
    // RefScaled and 6 to another.
    if (PageAtRefScale())
        V /= links::SymbolRefScale();
    return FormatFloatShort(V);
}

void TSymbolLink::SetStringScale(const String& Value)
{
    double V = 0;
    // Blank, unreadable, zero and negative texts all end up as not Ok; the sign is tested before
    // the page factor is applied.
    const bool Ok = !IsBlank(Value) && TryTextToFloatDot(Value.trimmed(), V) && V > 0;
    if (Ok && PageAtRefScale())
        V *= links::SymbolRefScale();
    Parsed(1, FScale, LScale, Ok, V);
}

void TSymbolLink::SetPLCendComponent(bool Value)
{
    if (CompareData()) {
        FPLCendComponentValid = false;
        return;
    }
    // The value sits in bit 29, but its valid flag is a separate field outside the range that
    // SetAllValidFlags covers.
    SetBit(29, Value);
    FPLCendComponentValid = true;
}

namespace {

bool ParseInt(const String& S, Integer& V)
{
    return !IsBlank(S) && TryTextToInt(S.trimmed(), V);
}

} // namespace

String TSymbolLink::StringWireCount() const
{
    // Empty text stands for "no common value"; a valid count of 0 is shown as "0".
    if (!WireCountValid() && !LastValidMode())
        return {};
    return String::number(WireCountValid() ? FWireCount : LWireCount);
}

void TSymbolLink::SetStringWireCount(const String& Value)
{
    Integer V = 0;
    const bool Ok = ParseInt(Value, V);
    Parsed(8, FWireCount, LWireCount, Ok, V);
}

String TSymbolLink::StringRefColumnLines() const
{
    // Zero is the "not set" value here, so it shows as empty text, and blank or unreadable input
    // is stored as 0.
    return FRefColumnLines > 0 ? String::number(FRefColumnLines) : String();
}

void TSymbolLink::SetStringRefColumnLines(const String& Value)
{
    Integer V = 0;
    FRefColumnLines = ParseInt(Value, V) ? V : 0;
}

String TSymbolLink::StringState() const
{
    if (!StateValid() && !LastValidMode())
        return {};
    return String::number(StateValid() ? FState : LState);
}

void TSymbolLink::SetStringState(const String& Value)
{
    Integer V = 0;
    const bool Ok = ParseInt(Value, V);
    Parsed(9, FState, LState, Ok, V);
}

void TSymbolLink::GetStringStates(TStrings* AList) const
{
    for (Integer S : FStates)
        AList->Add(String::number(S));
}

void TSymbolLink::SetAccessoryList(TAccessoryList* Value)
{
    // Takes ownership and frees the previous list, so Value must not be the list already held. The
    // two accessory flags are left to the caller; without both of them the list is not written.
    fAccessoryList.reset(Value);
}

void TSymbolLink::GetSymbol(const TGdrSymbol* ASymbol)
{
    if (IsLinkExcludedSymbol(ASymbol))
        return;
    SetLibName(ASymbol->LibType() ? ASymbol->LibType()->LibName() : String());
    SetDirection(ASymbol->Direction());
    SetSymbolType1(ASymbol->SymbolType1());
    SetSymbolType2(ASymbol->SymbolType2());
    // The link holds the enlarged scale for reference-scaled symbols, so that ApplyProperties can
    // divide it again.
    SetScale(RefScaled(ASymbol) ? ASymbol->Scale() * links::SymbolRefScale() : ASymbol->Scale());

    const TSymbolType T = ASymbol->SymbolType1();
    if (T == st_Signal || (T == st_BusBar && ASymbol->HasConnections())) {
        // A bus bar is represented by the reference of its first connection, although
        // ApplyBusBarReference writes to the first and the last.
        const TReference* R = T == st_Signal
                                  ? ASymbol->Reference()
                                  : ASymbol->Connections()->FirstConnection()->Reference();
        SetWithRef(R != nullptr);
        SetShowAllRef(R && R->ShowAllRef());
        // Relies on ShowAllRef having been set just before: a column counts only when all
        // references are shown.
        SetInColumn(R && R->InColumn() && ShowAllRef());
        if (InColumn() && R)
            FRefColumnLines = R->ColumnLines();
        if (R && (T == st_Signal || WithRef()))
            SetRefText(R->PreText());
    } else if (!ReferenceLess(T)) {
        const TReference* R = ASymbol->Reference();
        SetWithRef(R != nullptr);
        // For ordinary symbols "show all" is not a stored setting but follows from the reference
        // type; ApplyReference makes the reverse choice.
        SetShowAllRef(R && (R->RefType() == rt_MasterRef || R->RefType() == rt_Multiref));
        if (R && ShowAllRef())
            FRefColumnLines = R->ColumnLines();
        SetSameSubNameRef(R && R->SameSubName());
    }

    SetVisible(ASymbol->Visible());
    // The symbol stores the negative forms; they are turned round here and back again in
    // ApplyProperties.
    SetElectric(!ASymbol->NotElectric());
    SetMechanic(!ASymbol->NotMechanic());
    SetProtect(ASymbol->Protect());
    SetMechLoad(!ASymbol->ExclMechLoad());
    SetPLCendComponent(ASymbol->PLCendComponent());
    // A cable keeps its wire count in SubGroupIndex. Other symbols are passed over, so they do not
    // disturb the count common to the cables.
    if (T == st_Cable)
        SetWireCount(ASymbol->SubGroupIndex());
    SetState(ASymbol->State());

    std::vector<Integer> States;
    ASymbol->GetStates(States);
    if (States.empty())
        FStates.clear();
    else if (CompareData())
        std::erase_if(FStates, [&](Integer S) {
            return std::find(States.begin(), States.end(), S) == States.end();
        });
    else
        FStates = States;

    const TElComponent* C = ASymbol->Component();
    if (C && C->Accessories()) {
        // A copy, so that edits in the link do not reach the component before the write. The list
        // is not compared: the symbol gathered last decides it.
        fAccessoryList.reset(C->Accessories()->Copy());
        fAccessoryListValid = true;
    } else {
        fAccessoryList.reset();
        fAccessoryListValid = false;
    }
    Gathered();
}

void TSymbolLink::GetSymbols(const TSymbols* ASymbols)
{
    // Comes before the nil test, so the link leaves compare mode even without a list.
    SetCompareData(false);
    if (!ASymbols)
        return;
    for (int I = 0; I < ASymbols->Count(); ++I)
        if (const auto* S = dynamic_cast<const TGdrSymbol*>(ASymbols->Items(I)))
            GetSymbol(S);
}

void TSymbolLink::ApplyBusBarReference(TGdrSymbol* ASymbol) const
{
    // Requires at least one connection, which ApplyReference checks before calling.
    TConnections* Conns = ASymbol->Connections();
    TConnection* Ends[2] = {Conns->FirstConnection(), Conns->LastConnection()};
    // With a single connection both ends are the same object, which is then handled once.
    const int N = Ends[0] == Ends[1] ? 1 : 2;
    for (int I = 0; I < N; ++I) {
        TConnection* C = Ends[I];
        if (!WithRef()) {
            C->SetReference(nullptr);
            continue;
        }
        if (!C->Reference()) {
            auto* R = new TReference(C);
            C->SetReference(R);
            R->SetRefType(rt_SignalRef);
            const TGdrText* F = C->PinTexts() ? C->PinTexts()->PinFunctionText() : nullptr;
            // Only a newly created reference takes its placement from the pin function text; an
            // existing one keeps its position.
            if (F) {
                if (TRefText* T = R->RefTextObject()) {
                    T->SetDirection(F->Direction());
                    T->SetOrigin(F->Origin());
                }
                R->SetPosition(F->Position());
            }
        }
        TReference* R = C->Reference();
        if (RefTextValid())
            R->SetPreText(FRefText);
        if (ShowAllValid()) {
            R->SetShowAllRef(ShowAllRef());
            R->SetInColumn(InColumn());
            // Column lines make sense only in a column showing all references. With 3 lines held
            // and InColumn off, 0 is written.
            R->SetColumnLines(ShowAllRef() && InColumn() ? FRefColumnLines : 0);
        }
    }
    bool Any = false;
    // Scans every connection, not just the two ends, because those in between may carry references
    // that the loop above does not touch.
    for (int I = 0; I < Conns->Count(); ++I)
        Any = Any || Conns->GetItem(I)->Reference();
    ASymbol->SetConnsWithRef(Any);
}

void TSymbolLink::ApplyReference(TGdrSymbol* ASymbol) const
{
    const TSymbolType T = ASymbol->SymbolType1();
    if (T == st_Signal) {
        // Creates or removes only on a real change, so an existing signal reference keeps its
        // other settings.
        if (WithRef() && !ASymbol->Reference())
            ASymbol->CreateReference(rt_SignalRef);
        else if (!WithRef() && ASymbol->Reference())
            ASymbol->CreateReference(rt_None);
        // Read after the step above, which may have replaced or removed the reference.
        TReference* R = ASymbol->Reference();
        if (WithRef() && R && ShowAllValid()) {
            R->SetShowAllRef(ShowAllRef());
            R->SetInColumn(InColumn());
            R->SetColumnLines(ShowAllRef() && InColumn() ? FRefColumnLines : 0);
        }
        if (WithRef() && R && RefTextValid())
            R->SetPreText(FRefText);
        return;
    }
    if (T == st_BusBar) {
        if (ASymbol->HasConnections())
            ApplyBusBarReference(ASymbol);
        return;
    }
    // Both types of the symbol are tested, since either one can rule a reference out.
    if (ReferenceLess(T) || ReferenceLess(ASymbol->SymbolType2()))
        return;
    // If the symbols disagree on showing all references, the wanted type is unknown and an
    // existing reference keeps its type.
    if (WithRef() && ShowAllValid()) {
        TRefType Wanted = rt_SingleRef;
        if (ShowAllRef())
            Wanted =
                (FSymbolType1 == st_Plc || FSymbolType2 == st_Plc) ? rt_Multiref : rt_MasterRef;
        ASymbol->CreateReferenceIfDiff(Wanted);
    } else if (!WithRef() && ASymbol->Reference()) {
        ASymbol->CreateReference(rt_None);
    }
    if (TReference* R = ASymbol->Reference()) {
        if (ShowAllValid()) {
            // Goes by the type the reference has now, so a single reference gets 0 lines.
            const bool All = R->RefType() == rt_MasterRef || R->RefType() == rt_Multiref;
            R->SetColumnLines(All && ShowAllRef() ? FRefColumnLines : 0);
        }
        if (SameSubNameRefValid())
            R->SetSameSubName(SameSubNameRef());
    }
}

void TSymbolLink::ApplyAccessories(TGdrSymbol* ASymbol) const
{
    if (!WritesAccessories())
        return;
    // Hands over a fresh copy, so the link's list stays available for further targets. No list in
    // the link is written as an empty one, which clears the symbol's accessories.
    SetSymbolAccessories(ASymbol,
                         std::unique_ptr<TAccessoryList>(fAccessoryList ? fAccessoryList->Copy()
                                                                        : new TAccessoryList()));
}

// Ends the pending write, so that a later SetSymbol or SetSymbols does not repeat it with an
// outdated list.
void TSymbolLink::DropAccessories()
{
    fAccessoryList.reset();
    fAccessoryListValid = false;
    fAccessoryListChanged = false;
}

// Uses up the waiting list: in a loop of SetSymbol calls only the first symbol that is not
// excluded would get it. Use SetSymbols for several symbols.
void TSymbolLink::SetSymbol(TGdrSymbol* ASymbol)
{
    if (IsLinkExcludedSymbol(ASymbol))
        return;
    ApplyProperties(ASymbol);
    ApplyAccessories(ASymbol);
    DropAccessories();
}

void TSymbolLink::ApplyProperties(TGdrSymbol* ASymbol) const
{
    if (DirectionValid())
        ASymbol->SetDirection(FDirection, true);
    // Comes before the reference and wire count steps, which read the symbol's type and must see
    // the new one. The second type is written only along with a valid first type; st_Ignore is
    // passed when it is not common.
    if (SymbolType1Valid())
        ASymbol->SetSymbolType(FSymbolType1, SymbolType2Valid() ? FSymbolType2 : st_Ignore);
    if (ScaleValid())
        ASymbol->SetScale(RefScaled(ASymbol) ? FScale / links::SymbolRefScale() : FScale);
    if (WithRefValid())
        ApplyReference(ASymbol);
    if (VisibleValid())
        ASymbol->SetVisible(Visible());
    if (ElectricValid())
        ASymbol->SetNotElectric(!Electric());
    if (MechanicValid())
        ASymbol->SetNotMechanic(!Mechanic());
    if (ProtectValid())
        ASymbol->SetProtect(Protect());
    if (MechLoadValid())
        ASymbol->SetExclMechLoad(!MechLoad());
    if (FPLCendComponentValid)
        ASymbol->SetPLCendComponent(PLCendComponent());
    // A count typed for a mixed selection reaches the cables only, because in other symbols
    // SubGroupIndex is not a wire count for this link.
    if (WireCountValid() && ASymbol->SymbolType1() == st_Cable)
        ASymbol->SetSubGroupIndex(FWireCount);
    if (StateValid())
        ASymbol->SetState(FState);
}

std::vector<TGdrSymbol*> TSymbolLink::AccessoryTargets(const TSymbols* ASymbols) const
{
    std::vector<TGdrSymbol*> R;
    if (!ASymbols || !WritesAccessories())
        return R;
    // Symbols of one component share its list: it is written once per component.
    std::set<const TElComponent*> Done;
    for (int I = 0; I < ASymbols->Count(); ++I) {
        auto* S = dynamic_cast<TGdrSymbol*>(ASymbols->Items(I));
        if (!S || IsLinkExcludedSymbol(S))
            continue;
        // The insert succeeds only for the first symbol of a component. With A and B on one
        // component and C on none, the result is A and C.
        if (!S->Component() || Done.insert(S->Component()).second)
            R.push_back(S);
    }
    return R;
}

void TSymbolLink::SetSymbols(TSymbols* ASymbols)
{
    if (!ASymbols)
        return;
    // Chosen before the properties are written, because a new symbol type could change which
    // symbols count as excluded.
    const std::vector<TGdrSymbol*> Targets = AccessoryTargets(ASymbols);
    for (int I = 0; I < ASymbols->Count(); ++I)
        if (auto* S = dynamic_cast<TGdrSymbol*>(ASymbols->Items(I)); S && !IsLinkExcludedSymbol(S))
            ApplyProperties(S);
    for (TGdrSymbol* S : Targets)
        ApplyAccessories(S);
    // Only now, after the last target: dropping the list earlier would leave the remaining
    // components without it.
    DropAccessories();
}

// ---- TConnectionLink

void TConnectionLink::SetAllValidFlags(bool ASetIt)
{
    // Covers valid bits 0 to 8. Bit 9 onwards holds values, so the flag for the dots setting is a
    // separate field and is set by hand.
    SetBits(0, 8, ASetIt);
    FAlwaysShowDotsValid = ASetIt;
}

void TConnectionLink::SetIOAddressProtected(bool Value)
{
    if (CompareData()) {
        if (FIOAddressProtected != Value)
            SetIOAddressProtectedValid(false);
        return;
    }
    FIOAddressProtected = Value;
    // Both true and false are real settings, so an assignment is valid for either value.
    SetIOAddressProtectedValid(true);
}

void TConnectionLink::SetAlwaysShowDots(bool Value)
{
    if (CompareData()) {
        if (AlwaysShowDots() != Value)
            FAlwaysShowDotsValid = false;
        return;
    }
    SetBit(13, Value);
    FAlwaysShowDotsValid = true;
}

void TConnectionLink::SetSymbol(TGdrSymbol* Value)
{
    if (CompareData()) {
        if (FSymbol != Value)
            SetSymbolValid(false);
        return;
    }
    // The link only points to the symbol and does not own it.
    FSymbol = Value;
    SetSymbolValid(Value != nullptr);
}

void TConnectionLink::GetConnection(const TConnection* AConnection, TGdrSymbol* S)
{
    SetIOStatusMain(Byte(AConnection->IOStatusMainIndex()));
    SetIOStatusExt(Byte(AConnection->IOStatusExtIndex()));
    SetIOStatusType(AConnection->IOStatusType());
    SetIOAddressProtected(AConnection->IOAddressProtected());
    SetNoDotCount(AConnection->NoDotCount());
    SetNoDoubleCheck(AConnection->NoDoubleCheck());
    const bool Ref = AConnection->Reference() != nullptr;
    SetWithRef(Ref);
    // An inactive mark without a reference is gathered as false.
    SetInActiveRef(Ref && AConnection->InactiveRef());
    SetAlwaysShowDots(AConnection->AlwaysShowDot());
    // A nil symbol is not passed on, so gathering through GetConnections leaves the symbol and its
    // flag alone.
    if (S)
        SetSymbol(S);
    Gathered();
}

void TConnectionLink::GetConnections(const TConnections* AConnections)
{
    SetCompareData(false);
    if (!AConnections)
        return;
    for (int I = 0; I < AConnections->Count(); ++I)
        if (const auto* C = dynamic_cast<const TConnection*>(AConnections->Items(I)))
            GetConnection(C, nullptr);
}

void TConnectionLink::SetConnection(TConnection* AConnection, TGdrSymbol*, bool DesignSymbol) const
{
    // Each setting is guarded by its own flag, so pins that differ in one keep their own values
    // there.
    if (IOStatusMainValid())
        AConnection->SetIOStatusMainIndex(FIOStatusMain);
    if (IOStatusExtValid())
        AConnection->SetIOStatusExtIndex(FIOStatusExt);
    if (IOStatusTypeValid())
        AConnection->SetIOStatusType(FIOStatusType);
    if (IOAddressProtectedValid())
        AConnection->SetIOAddressProtected(FIOAddressProtected);
    if (NoDotCountValid())
        AConnection->SetNoDotCount(NoDotCount());
    if (NoDoubleCheckValid())
        AConnection->SetNoDoubleCheck(NoDoubleCheck());
    if (WithRefValid()) {
        AConnection->ActivateReference(WithRef());
        // Turning the reference off also clears the inactive mark, even if that mark was not
        // common to the pins.
        if (DesignSymbol && !WithRef())
            AConnection->SetInactiveRef(false);
    }
    // The mark is changed only while a symbol is being designed, and it is written as true only
    // together with a reference: InActiveRef on with WithRef off gives false.
    if (InActiveRefValid() && DesignSymbol)
        AConnection->SetInactiveRef(InActiveRef() && WithRef());
    if (FAlwaysShowDotsValid)
        AConnection->SetAlwaysShowDot(AlwaysShowDots());
}

void TConnectionLink::SetConnections(TConnections* AConnections, TSymbols* ASymbols,
                                     bool InDesignSymbol) const
{
    if (!AConnections)
        return;
    const std::vector<TConnection*> Conns =
        CheckedElements<TConnection>(*AConnections, "TConnection");
    const bool Paired = ASymbols && ASymbols->Count() == AConnections->Count();
    for (std::size_t I = 0; I < Conns.size(); ++I)
        SetConnection(Conns[I], Paired ? ASymbols->Symbol(int(I)) : nullptr, InDesignSymbol);
}
