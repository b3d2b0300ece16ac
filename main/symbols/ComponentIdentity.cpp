/*
 * Decides when symbols and lines stand for the same electrical component and keeps the component
 * objects that gather such symbols. Stored characteristics hold name, designation, main group and
 * terminal flag by value, while the symbol and line views read the same values from the drawing at
 * each call. AddSymbol copies a symbol's live view into the stored characteristics, so a component
 * holds a snapshot. Membership lives in two places, the component's slot list and the symbol's
 * component pointer, and AddSymbol and RemoveSymbol update both. They then report the change to
 * the owning list, which passes it on to the name entity.
 */
#include "symbols/ComponentIdentity.h"

#include "designations/RefIDStrings.h"
#include "designations/ReferenceIDs.h"
#include "model/Line.h"
#include "model/SymbolTexts.h"
#include "symbols/ComponentRegistry.h"
#include "symbols/NameText.h"
#include "symbols/Symbol.h"

#include <algorithm>

namespace {

// Folds only the 26 ASCII letters, independent of locale: 'k' (107) becomes 'K' (75), while digits
// and letters such as 'ä' stay as they are.
ushort FoldAZ(ushort C)
{
    return C >= 'a' && C <= 'z' ? ushort(C - ('a' - 'A')) : C;
}

} // namespace

bool SameTextAZ(const String& A, const String& B)
{
    // The fold maps one code unit to one code unit, so texts of different length can never be
    // equal.
    if (A.size() != B.size())
        return false;
    const QChar* PA = A.constData();
    const QChar* PB = B.constData();
    for (qsizetype I = 0; I < A.size(); ++I)
        if (FoldAZ(PA[I].unicode()) != FoldAZ(PB[I].unicode()))
            return false;
    return true;
}

std::size_t HashTextAZ(const String& S)
{
    // FNV-1a over the folded code units.
    std::size_t H = 1469598103934665603ull;
    for (QChar C : S) {
        // Must use the same fold as SameTextAZ: "k1" and "K1" are equal there and so have to give
        // the same hash, or a hash table would miss one of them.
        H ^= FoldAZ(C.unicode());
        H *= 1099511628211ull;
    }
    return H;
}

// ---- TElCompName

TElCompName::TElCompName() = default;

TElCompName::~TElCompName()
{
    delete FObjectRefID;
}

String TElCompName::GetStringID(TAspectKind Aspect) const
{
    return FObjectRefID ? FObjectRefID->GetStringID(Aspect) : String();
}

// The name object keeps ownership of the result; Assign and Clear may delete it, so callers must
// not hold the pointer across those calls.
TObjectRefID* TElCompName::EnsureObjectRefID()
{
    if (!FObjectRefID)
        FObjectRefID = new TObjectRefID(nullptr, false);
    return FObjectRefID;
}

String TElCompName::GetFullName(const TRefIDSyntax& ASyntax) const
{
    return GetFullName(ASyntax, NameDiaFormat());
}

String TElCompName::GetFullName2(const TRefIDSyntax& ASyntax) const
{
    return GetFullName(ASyntax, NameListFormat());
}

String TElCompName::GetFullName(const TRefIDSyntax& ASyntax, const String& AOrderString) const
{
    // The call is static because the designation may be nil; the name alone is then passed on.
    return TObjectRefID::StaticGetTotalRefName(FObjectRefID, FComponentName, AOrderString, ASyntax);
}

String TElCompName::GetDebugString() const
{
    return GetFullName(DefaultRefIDSyntax(), QStringLiteral("FLN"));
}

// Copies by value, so the source may be a live view that changes or goes away afterwards.
void TElCompName::Assign(const IElComponentName* AName)
{
    if (!AName) {
        Clear();
        return;
    }
    if (AName == this)
        return;
    FComponentName = AName->GetComponentName();
    const TObjectRefID* R = AName->GetObjectRefID();
    // An empty designation is stored as none, which keeps nil as the one form of "no designation"
    // after an assignment. An existing object is reused and only its content replaced.
    if (R && !R->Empty()) {
        EnsureObjectRefID()->Assign(R);
    } else {
        delete FObjectRefID;
        FObjectRefID = nullptr;
    }
}

bool TElCompName::Equals(const IElComponentName* AObj) const
{
    return AObj && SameTextAZ(FComponentName, AObj->GetComponentName()) &&
           TObjectRefID::Equals(FObjectRefID, AObj->GetObjectRefID(), true);
}

void TElCompName::Clear()
{
    FComponentName.clear();
    delete FObjectRefID;
    FObjectRefID = nullptr;
}

TElCompNamePtr TElCompName::Copy() const
{
    return NewCompName(this);
}

TElCompNamePtr NewCompName(const IElComponentName* AName)
{
    TElCompNamePtr R(new TElCompName);
    R->Assign(AName);
    return R;
}

// ---- TCommonElComponentCharacteristics

bool TCommonElComponentCharacteristics::Equals(const IElComponentName* AObj) const
{
    // The last argument is false here and true in the overload below, so designations are compared
    // more strictly here. The static type of the argument picks the overload: passing
    // characteristics as a plain IElComponentName also drops the main group from the test.
    return AObj && SameTextAZ(GetComponentName(), AObj->GetComponentName()) &&
           TObjectRefID::Equals(GetObjectRefID(), AObj->GetObjectRefID(), false);
}

bool TCommonElComponentCharacteristics::Equals(const IElComponentCharacteristics* AChar) const
{
    return AChar && GetMainGroupIndex() == AChar->GetMainGroupIndex() &&
           SameTextAZ(GetComponentName(), AChar->GetComponentName()) &&
           TObjectRefID::Equals(GetObjectRefID(), AChar->GetObjectRefID(), true);
}

String TCommonElComponentCharacteristics::GetStringID(TAspectKind Aspect) const
{
    const TObjectRefID* R = GetObjectRefID();
    return R ? R->GetStringID(Aspect) : String();
}

String TCommonElComponentCharacteristics::GetFullName(const TRefIDSyntax& ASyntax) const
{
    return TObjectRefID::StaticGetTotalRefName(GetObjectRefID(), GetComponentName(),
                                               NameDiaFormat(), ASyntax);
}

String TCommonElComponentCharacteristics::GetFullName2(const TRefIDSyntax& ASyntax) const
{
    return TObjectRefID::StaticGetTotalRefName(GetObjectRefID(), GetComponentName(),
                                               NameListFormat(), ASyntax);
}

String TCommonElComponentCharacteristics::GetDebugString() const
{
    return GetFullName2(DefaultRefIDSyntax());
}

// A detached copy of name and designation; main group and terminal flag are not part of it.
IElCompNamePtr TCommonElComponentCharacteristics::ElCompName() const
{
    return NewCompName(this);
}

void TCommonElComponentCharacteristics::Assign(const IElComponentName*)
{
    RaiseAbstractError(*this, "Assign");
}

// ---- TElComponentCharacteristics

TElComponentCharacteristics::TElComponentCharacteristics() : FName(new TElCompName)
{
    Clear();
}

void TElComponentCharacteristics::Clear()
{
    FMainGroupIndex = -1;
    FName->Clear();
    FIsTerminal = false;
}

void TElComponentCharacteristics::SetComponentName(const String& Value)
{
    // Works on a copy so that the designation goes through ChangeName together with the new name;
    // handing over a fresh name object holding only Value would delete the designation.
    TElCompNamePtr N = FName->Copy();
    N->SetComponentName(Value);
    ChangeName(N.get());
}

void TElComponentCharacteristics::Assign(const IElComponentCharacteristics* AObject)
{
    // Nil leaves the present values alone, unlike TElCompName::Assign, where nil clears. A
    // component built with nil characteristics therefore has an empty name, main group -1 and no
    // terminal flag.
    if (!AObject || AObject == this)
        return;
    FMainGroupIndex = AObject->GetMainGroupIndex();
    FName->Assign(static_cast<const IElComponentName*>(AObject));
    FIsTerminal = AObject->IsTerminal();
}

// ---- read-only views

void TReadOnlyCharacteristics::Abstract(const char* AMethod) const
{
    RaiseAbstractError(*this, AMethod);
}

void TReadOnlyCharacteristics::SetComponentName(const String&)
{
    Abstract("SetComponentName");
}

void TReadOnlyCharacteristics::ChangeName(const IElCompName*)
{
    Abstract("ChangeName");
}

void TReadOnlyCharacteristics::ChangeMainGroupIndex(Integer)
{
    Abstract("ChangeMainGroupIndex");
}

void TReadOnlyCharacteristics::Assign(const IElComponentCharacteristics*)
{
    Abstract("Assign");
}

// Read from the symbol at each call, so an edited name text shows at once. The view does not own
// the symbol and must not outlive it.
String TSymbolComponentCharacteristica::GetComponentName() const
{
    const TSymbolTexts* T = FSymbol->SymbolTexts();
    const TGdrText* Name = T ? T->NameText() : nullptr;
    return Name ? Name->TheText() : String();
}

TObjectRefID* TSymbolComponentCharacteristica::GetObjectRefID() const
{
    const TSymbolTexts* T = FSymbol->SymbolTexts();
    return T ? T->NameRefID() : nullptr;
}

Integer TSymbolComponentCharacteristica::GetMainGroupIndex() const
{
    return FSymbol->MainGroupIndex();
}

bool TSymbolComponentCharacteristica::IsTerminal() const
{
    return FSymbol->SymbolType1() == st_Terminal;
}

String TLineComponentCharacteristica::GetComponentName() const
{
    return FLine && FLine->LineTexts() ? FLine->LineTexts()->Name() : String();
}

TObjectRefID* TLineComponentCharacteristica::GetObjectRefID() const
{
    return FLine ? FLine->ComponentRefID() : nullptr;
}

// ---- TCommonElComponent

TCommonElComponent::TCommonElComponent(TElComponents* AOwner,
                                       const IElComponentCharacteristics* ACharacteristics,
                                       std::int64_t AGlobalID)
    : FOwner(AOwner), FGlobalComponentID(AGlobalID),
      FCharacteristics(new TElComponentCharacteristics)
{
    FCharacteristics->Assign(ACharacteristics);
}

TCommonElComponent::~TCommonElComponent() = default;

// Closes the holes while keeping the order of joining. It is const because the members and their
// order stay the same for callers; only the slots move.
void TCommonElComponent::Pack() const
{
    if (FHoles == 0)
        return;
    FSymbols.erase(std::remove(FSymbols.begin(), FSymbols.end(), nullptr), FSymbols.end());
    FHoles = 0;
    // Members behind a hole have moved forward, so their slots are written anew: [A, nil, B]
    // becomes [A, B] and B goes from 2 to 1. Symbols that left were already erased from the index
    // by RemoveSymbol, so no stale key remains.
    if (FIndexed)
        for (std::size_t I = 0; I < FSymbols.size(); ++I)
            FIndex[FSymbols[I]] = I;
}

std::ptrdiff_t TCommonElComponent::PlaceOf(const TGdrSymbol* ASymbol) const
{
    // Without this test a search for nil would find a hole and report it as a member.
    if (!ASymbol)
        return -1;
    if (FIndexed) {
        auto It = FIndex.find(ASymbol);
        return It == FIndex.end() ? -1 : std::ptrdiff_t(It->second);
    }
    auto It = std::find(FSymbols.begin(), FSymbols.end(), ASymbol);
    return It == FSymbols.end() ? -1 : It - FSymbols.begin();
}

// Packing first means callers meet no nil entries. The reference is to the live list: adding or
// removing symbols while walking it can invalidate iterators or leave nil slots, so copy it first
// if the loop changes membership.
const std::vector<TGdrSymbol*>& TCommonElComponent::Symbols() const
{
    Pack();
    return FSymbols;
}

void TCommonElComponent::AddSymbol(TGdrSymbol* ASymbol, bool ATakeCharacteristics)
{
    // Symbols point to a TElComponent, so another subclass of the base cannot take members.
    auto* Self = dynamic_cast<TElComponent*>(this);
    if (!Self)
        RaiseInvalidCast();
    if (!HasSymbol(ASymbol)) {
        FSymbols.push_back(ASymbol);
        if (FIndexed) {
            FIndex.emplace(ASymbol, FSymbols.size() - 1);
        } else if (FSymbols.size() >= IndexFrom) {
            // Built once, when the new symbol brings the list to 32 slots, holes counted. From
            // then on the index stays in use even if the component shrinks, and each later change
            // has to maintain it.
            FIndexed = true;
            for (std::size_t I = 0; I < FSymbols.size(); ++I)
                if (FSymbols[I])
                    FIndex.emplace(FSymbols[I], I);
        }
    }
    // Done for an existing member too, which renews its pointer. A former component is not told;
    // MoveSymbolTo takes the symbol out there first.
    ASymbol->SetComponent(Self);
    // The component takes the spelling, designation and terminal flag of the symbol added last.
    if (ATakeCharacteristics) {
        IElComponentCharacteristicsPtr C = ASymbol->ComponentCharacteristics();
        FCharacteristics->Assign(C.get());
    }
    if (FOwner)
        FOwner->Change();
}

void TCommonElComponent::RemoveSymbol(TGdrSymbol* ASymbol)
{
    const std::ptrdiff_t Place = PlaceOf(ASymbol);
    if (Place < 0)
        return;
    const std::size_t I = std::size_t(Place);
    if (FIndexed)
        FIndex.erase(ASymbol);
    if (I + 1 == FSymbols.size()) {
        FSymbols.pop_back();
        // Keeps the last slot from being a hole. With [A, nil, B], removing B also drops the nil,
        // leaving [A] and FHoles back at 0.
        while (!FSymbols.empty() && !FSymbols.back()) {
            FSymbols.pop_back();
            --FHoles;
        }
    } else {
        // A hole leaves the slots of the other members, and so the index, valid without shifting
        // anything.
        FSymbols[I] = nullptr;
        ++FHoles;
        // Packing waits for more than 64 holes that fill over half the slots, so its cost is
        // spread over many removals: 65 holes in 129 slots pack, 65 in 130 do not.
        if (FHoles > 64 && std::size_t(FHoles) * 2 > FSymbols.size())
            Pack();
    }
    // A symbol that already points to another component keeps that pointer.
    if (ASymbol->Component() == this)
        ASymbol->SetComponent(nullptr);
    if (FOwner)
        FOwner->Change();
}

void TCommonElComponent::MoveSymbolTo(TGdrSymbol* ASymbol, TCommonElComponent* AComponent)
{
    if (!HasSymbol(ASymbol))
        throw Exception(QStringLiteral("Symbol not found in component"));
    // Removal and adding each notify the owner of their component. Moving a symbol to the
    // component it is in puts it last in the order.
    RemoveSymbol(ASymbol);
    AComponent->AddSymbol(ASymbol);
}

bool TCommonElComponent::CheckIntegrity() const
{
    const std::vector<TGdrSymbol*>& L = Symbols();
    if (L.size() < 2)
        return true;
    IElComponentCharacteristicsPtr First = L.front()->ComponentCharacteristics();
    for (std::size_t I = 1; I < L.size(); ++I) {
        IElComponentCharacteristicsPtr C = L[I]->ComponentCharacteristics();
        if (!C->Equals(First.get()))
            return false;
        if (L[I]->Component() != this)
            throw Exception(QStringLiteral("Error in the symbols of the component"));
    }
    return true;
}

TElComponentNameEntity* TCommonElComponent::GetNameEntity() const
{
    return FOwner ? FOwner->Owner() : nullptr;
}

String TCommonElComponent::GetFullName(const TRefIDSyntax& ASyntax,
                                       const String& AOrderString) const
{
    return FCharacteristics->Name()->GetFullName(ASyntax, AOrderString);
}

String TCommonElComponent::GetDebugString() const
{
    return FCharacteristics->GetDebugString() + QStringLiteral("/ID:") +
           String::number(FGlobalComponentID) + QStringLiteral("/Symbols=") +
           String::number(SymbolCount());
}

void TCommonElComponent::Merge(TCommonElComponent*, TMergeDirection) {}

// ---- TElComponent

TElComponent::TElComponent(TElComponents* AOwner,
                           const IElComponentCharacteristics* ACharacteristics,
                           std::int64_t AGlobalID)
    : TCommonElComponent(AOwner, ACharacteristics, AGlobalID),
      FAccessories(std::make_unique<TAccessoryList>())
{}

TElComponent* TElComponent::CreateTemporary(const IElComponentCharacteristics* ACharacteristics)
{
    auto* R = new TElComponent(nullptr, ACharacteristics, -1);
    // The constructor makes an empty list for every component; a temporary one starts with none
    // until SetAccessories or Assign gives it one. The caller owns the result.
    R->FAccessories.reset();
    return R;
}

TElComponent::~TElComponent()
{
    // Runs before the base class frees the member list, so no symbol is left pointing to a deleted
    // component.
    for (TGdrSymbol* S : Symbols())
        if (S->Component() == this)
            S->SetComponent(nullptr);
}

void TElComponent::Assign(const TObject* AComponent)
{
    const auto* C = dynamic_cast<const TElComponent*>(AComponent);
    if (!C)
        throw Exception(QStringLiteral("Not a TElComponent"));
    if (C == this)
        return;
    if (!FAccessories)
        FAccessories = std::make_unique<TAccessoryList>();
    FAccessories->Assign(C->FAccessories.get());
}

TElComponent* TElComponent::Copy() const
{
    // The characteristics are copied by value, but no symbols come along, so deleting the copy
    // touches no symbol.
    auto* R = new TElComponent(FOwner, Characteristics(), FGlobalComponentID);
    R->Assign(this);
    return R;
}

TElComponent* TElComponent::CopyTemporary() const
{
    auto* R = new TElComponent(nullptr, Characteristics(), -1);
    R->Assign(this);
    return R;
}

// Looks at accessories only: components with different names can be equal here. Identity is tested
// through the characteristics.
bool TElComponent::Equals(const TObject* C) const
{
    const auto* O = dynamic_cast<const TElComponent*>(C);
    if (!O)
        return false;
    if (!FAccessories && !O->FAccessories)
        return true;
    if (!FAccessories || !O->FAccessories)
        return false;
    return FAccessories->Equals(O->FAccessories.get());
}

void TElComponent::Merge(TCommonElComponent* AComponent, TMergeDirection MergeDir)
{
    auto* Theirs = dynamic_cast<TElComponent*>(AComponent);
    if (!Theirs || Theirs == this || Equals(Theirs))
        return;
    if (!FAccessories && !Theirs->FAccessories)
        return;
    const bool ToMine = MergeDir == mdAdoptTheir || MergeDir == mdBothWays;
    const bool ToTheirs = MergeDir == mdAdoptMine || MergeDir == mdBothWays;
    // A side without a list gets a copy of the whole other list if the direction allows it. If
    // only Theirs is missing and the direction is mdAdoptTheir, the last branch runs with nil and
    // appends nothing.
    if (!FAccessories && ToMine)
        FAccessories.reset(Theirs->FAccessories->Copy());
    else if (!Theirs->FAccessories && ToTheirs)
        Theirs->FAccessories.reset(FAccessories->Copy());
    else if (FAccessories)
        MergeAccessoriesOnce(FAccessories.get(), Theirs->FAccessories.get(), MergeDir);
}

namespace {

bool HoldsEqual(const TAccessoryList* AList, const TAccessoryQuantity* AEntry)
{
    for (int I = 0; I < AList->Count(); ++I)
        if (AList->Items(I)->Equals(AEntry))
            return true;
    return false;
}

void AppendMissing(TAccessoryList* ATarget, const std::vector<TAccessoryQuantity*>& AEntries)
{
    for (TAccessoryQuantity* E : AEntries)
        if (!HoldsEqual(ATarget, E))
            ATarget->Add(E->Copy());
}

std::vector<TAccessoryQuantity*> Entries(const TAccessoryList* AList)
{
    std::vector<TAccessoryQuantity*> R;
    if (AList)
        for (int I = 0; I < AList->Count(); ++I)
            R.push_back(AList->Items(I));
    return R;
}

} // namespace

void MergeAccessoriesOnce(TAccessoryList* AMine, TAccessoryList* ATheirs, TMergeDirection ADir)
{
    if (!AMine || AMine == ATheirs)
        return;
    // Both sides are noted before either grows, so entries just copied are not offered back. Both
    // ways, {A, B} and {B, C} become {A, B, C} and {B, C, A}.
    const std::vector<TAccessoryQuantity*> Mine = Entries(AMine);
    const std::vector<TAccessoryQuantity*> Theirs = Entries(ATheirs);
    if (ADir == mdAdoptTheir || ADir == mdBothWays)
        AppendMissing(AMine, Theirs);
    if (ATheirs && (ADir == mdAdoptMine || ADir == mdBothWays))
        AppendMissing(ATheirs, Mine);
}

void SetSymbolAccessories(TGdrSymbol* ASymbol, std::unique_ptr<TAccessoryList> AList)
{
    if (!ASymbol->Component())
        ASymbol->SetComponent(
            TElComponent::CreateTemporary(ASymbol->ComponentCharacteristics().get()));
    // Ownership passes to the component, whose previous list is freed.
    ASymbol->Component()->SetAccessories(AList.release());
}

// ---- TElComponents

TElComponents::~TElComponents()
{
    std::vector<TElComponent*> L;
    // The list is emptied and each owner cleared before deleting, so nothing that runs during a
    // component's destruction can reach this dying list.
    L.swap(FItems);
    for (TElComponent* C : L) {
        C->SetOwner(nullptr);
        delete C;
    }
}

// Takes ownership without looking for duplicates: a component may be listed only once, as the
// destructor deletes each entry.
void TElComponents::Add(TElComponent* Value)
{
    FItems.push_back(Value);
    Value->SetOwner(this);
}

int TElComponents::IndexOf(const TElComponent* Value) const
{
    auto It = std::find(FItems.begin(), FItems.end(), Value);
    return It == FItems.end() ? -1 : int(It - FItems.begin());
}

void TElComponents::Remove(TElComponent* Value)
{
    if (TElComponent* C = Extract(Value))
        delete C;
}

TElComponent* TElComponents::Extract(TElComponent* Value)
{
    // Components leave mostly from the end (the last added goes first on undo).
    for (std::size_t I = FItems.size(); I-- > 0;)
        if (FItems[I] == Value) {
            FItems.erase(FItems.begin() + std::ptrdiff_t(I));
            Value->SetOwner(nullptr);
            return Value;
        }
    return nullptr;
}

void TElComponents::Change()
{
    if (FOwner)
        FOwner->Change();
}

// Nil characteristics match nothing. The terminal exception is tested on the listed component,
// after the identity test, which ignores the terminal flag.
TElComponent* TElComponents::FindByCharacteristics(const IElComponentCharacteristics* AChar) const
{
    // A unique terminal (terminal of main group 0) is a component of its own: it is never the
    // component of another symbol, although its characteristics may equal the other's.
    for (TElComponent* C : FItems)
        if (C->Characteristics()->Equals(AChar) &&
            !(C->Characteristics()->IsTerminal() && C->Characteristics()->GetMainGroupIndex() == 0))
            return C;
    return nullptr;
}

// ---- registration

void RegisterComponentIdentity()
{
    // Each call gives a new live view that holds only the line's pointer, so it must not be used
    // after the line is gone.
    SetLineCharacteristicsFactory([](const TGdrLine* ALine) {
        return IElComponentCharacteristicsPtr(new TLineComponentCharacteristica(ALine));
    });
}
