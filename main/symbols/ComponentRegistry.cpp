/*
 * Keeps placed symbols grouped into components and components grouped into name entities, in step
 * with what happens on the pages. Notifications enter through the observer, which filters out
 * symbols that take no part and hands the rest to the manager; the manager compares a symbol's
 * current characteristics with those of its component and then adds, moves, renames or joins. The
 * registry holds two structures that must agree: a map by registration number, which owns the
 * entities, and a hash index that leads from a name to that number. Designations can change their
 * text in place, so the hash index is checked against a global generation counter before it is
 * searched. An entry's key is a separate copy of the entity's name, so a registered entity has to
 * be taken out before it is renamed and put back afterwards.
 */
#include "symbols/ComponentRegistry.h"

#include "designations/RefIDSettings.h"
#include "designations/RefIDStrings.h"
#include "designations/ReferenceIDs.h"
#include "model/ObjectLists.h"

#include <limits>
#include <unordered_set>

// The set is built on the first call and handed out by reference from then on.
const TSymbolTypeSet& NonComponentSymbolTypes()
{
    static const TSymbolTypeSet S = [] {
        TSymbolTypeSet R;
        for (TSymbolType T : {st_Signal, st_WireNumber, st_TestPoint, st_MultiSignal, st_Insertion,
                              st_Measure, st_LineConnect, st_Branch})
            R.Include(T);
        return R;
    }();
    return S;
}

namespace {

IElComponentCharacteristicsPtr CharsOf(const TGdrSymbol* ASymbol)
{
    return ASymbol->ComponentCharacteristics();
}

// Two terminals with main group 0 and the same name end up in two components, while two with main
// group 1 and otherwise equal characteristics share one.
bool IsUniqueTerminal(const TGdrSymbol* ASymbol)
{
    return ASymbol->SymbolType1() == st_Terminal && ASymbol->MainGroupIndex() == 0;
}

// A unique terminal's component stays one of its own, even beside equal characteristics.
bool IsUniqueTerminal(const IElComponentCharacteristics* AChar)
{
    return AChar->IsTerminal() && AChar->GetMainGroupIndex() == 0;
}

} // namespace

// ---- TElComponentNameEntity

TElComponentNameEntity::TElComponentNameEntity(TElComponentNameEntities* AOwner,
                                               const IElComponentName* AComponentName)
    : FOwnerCollection(AOwner), FCompName(NewCompName(AComponentName)),
      FComponents(std::make_unique<TElComponents>(this))
{}

TElComponentNameEntity::~TElComponentNameEntity() = default;

// A copy, so a caller that edits the answer does not alter the entity's name.
IElCompNamePtr TElComponentNameEntity::GetComponentName() const
{
    return FCompName->Copy();
}

// Leaves the registry's key and hash as they are. On a registered entity a different name would
// make key and value disagree, which CheckIntegrity of the registry reports, so callers extract
// the entity first.
void TElComponentNameEntity::ChangeName(const IElCompName* ANewName)
{
    FCompName->Assign(ANewName);
    for (TElComponent* C : FComponents->List())
        C->ChangeName(ANewName);
}

void TElComponentNameEntity::CheckAndMergeReferenceID(TReferenceIDs* ReferenceIDs)
{
    // A name without designation has nothing to merge.
    if (!ReferenceIDs || !FCompName->GetObjectRefID())
        return;
    // The merge runs on a temporary object, so the name changes only through ChangeName at the
    // end, which carries the result to the components as well.
    TObjectRefID Temp(nullptr, false);
    Temp.Assign(FCompName->GetObjectRefID());
    ReferenceIDs->MergeReferenceID(&Temp);
    TElCompNamePtr Copy = FCompName->Copy();
    Copy->EnsureObjectRefID()->Assign(&Temp);
    ChangeName(Copy.get());
}

void TElComponentNameEntity::CheckIntegrity() const
{
    // Checks that each component repeats the entity's name, because lookups by characteristics
    // choose the entity by name first and would miss a component filed under another one.
    for (TElComponent* C : FComponents->List()) {
        IElCompNamePtr N = C->Characteristics()->ElCompName();
        if (!FCompName->Equals(N.get()))
            throw EComponentManagerException(
                QStringLiteral("Critical inconsistency: Component(%1) has different name than its "
                               "NameEntity(%2)")
                    .arg(N->GetDebugString(), FCompName->GetDebugString()));
        C->CheckIntegrity();
    }
}

String TElComponentNameEntity::GetDebugString() const
{
    return FCompName->GetDebugString();
}

String TElComponentNameEntity::GetFullName(const String& OrderStr,
                                           const TRefIDSyntax& ASyntax) const
{
    return FCompName->GetFullName(ASyntax, OrderStr);
}

// Walks the live lists, so AStep must not add or remove symbols or components of this entity; copy
// the symbols first if it has to.
void TElComponentNameEntity::ForEachSymbol(const std::function<void(TGdrSymbol*)>& AStep) const
{
    for (TElComponent* C : FComponents->List())
        for (TGdrSymbol* S : C->Symbols())
            AStep(S);
}

// Passes the notification up to the registry; an entity without an owner notifies nobody.
void TElComponentNameEntity::Change()
{
    if (FOwnerCollection)
        FOwnerCollection->Change();
}

// Both positions start at -1, so the first call only steps to component 0 before it looks for a
// symbol. With components of 2, 0 and 1 symbols it answers true three times, passing over the
// empty one, and then false with no current symbol. Further calls stay false as long as no
// component is added.
bool TCompSymbolsEnumerator::MoveNext()
{
    const TElComponents* L = FEntity->Components();
    while (FComponent < L->Count()) {
        if (FComponent >= 0) {
            const std::vector<TGdrSymbol*>& Syms = L->Items(FComponent)->Symbols();
            if (++FSymbol < int(Syms.size())) {
                FCurrent = Syms[std::size_t(FSymbol)];
                return true;
            }
        }
        ++FComponent;
        FSymbol = -1;
    }
    FCurrent = nullptr;
    return false;
}

// ---- TElComponentNameEntities

struct TElComponentNameEntities::TFullNameIndex {
    std::uint64_t Changes = 0;
    unsigned Display = 0;
    int Settings = 0;
    TRefIDSyntax Syntax;
    String Order;
    // By the hash of the folded full name: the full name and the entity's place.
    std::unordered_multimap<std::size_t, std::pair<String, std::uint64_t>> Names;

    // The index is usable only if all five conditions it was built under still hold; one
    // difference makes FindByFullName build it anew.
    bool Holds(std::uint64_t AChanges, const TRefIDSyntax& ASyntax, const String& AOrder) const
    {
        return Changes == AChanges && Display == TReferenceID::DisplayGeneration() &&
               Settings == RefIDTextSettings() && Syntax == ASyntax && Order == AOrder;
    }
};

// Starting at the current text generation spares a rebuild of the still empty index on first use.
TElComponentNameEntities::TElComponentNameEntities(IComponentDocument* ADrawing)
    : FDrawing(ADrawing), FGeneration(TReferenceID::TextGeneration())
{
    FOnChangeMC = std::make_unique<TNotifyEventMulticast>(FOnChange);
}

TElComponentNameEntities::~TElComponentNameEntities()
{
    // The event is emptied before the entities go, so a Change call made while they are destroyed
    // reaches no listener.
    FOnChange = TNotifyEvent();
    FOnChangeMC.reset();
    FFullNames.reset();
    FHash.clear();
    FOrder.clear();
}

// The hash only narrows the search, Equals decides. The aspect's ordinal enters each term, so one
// designation text under two aspects gives different values: with text hash h and the constant c,
// ordinal 0 yields (h + c) * 3 and ordinal 1 yields (h + c + 31) * 4.
std::size_t TElComponentNameEntities::KeyHash(const IElComponentName* AName)
{
    // Consistent with the key equality: the name folded a-z and each aspect's designation text
    // (its ID: a mark changes only the shown string). An empty designation counts as none.
    std::size_t H = HashTextAZ(AName->GetComponentName());
    if (const TObjectRefID* R = AName->GetObjectRefID())
        for (TAspectKind A : TAspect::AllAspectKinds())
            if (const TReferenceID* ID = R->Items(A); ID && !ID->ID().isEmpty())
                H ^= (qHash(ID->ID()) + 0x9e3779b97f4a7c15ull + std::size_t(A) * 31) *
                     (std::size_t(A) + 3);
    return H;
}

// Must run before FHash is searched. Registration numbers stay as they are, so the order of the
// entities survives a rebuild; the hash stored in each entry is renewed too, because Extract finds
// the index row by it.
void TElComponentNameEntities::CheckIndex()
{
    // A renamed designation changes the keys that hold it in place.
    const unsigned G = TReferenceID::TextGeneration();
    if (G == FGeneration)
        return;
    FGeneration = G;
    FHash.clear();
    for (auto& [Seq, E] : FOrder) {
        E.Hash = KeyHash(E.Key.get());
        FHash.emplace(E.Hash, Seq);
    }
}

// The pointer leads into a map node: it survives other insertions and removals but not the removal
// of its own entry.
TElComponentNameEntities::TEntry* TElComponentNameEntities::Lookup(const IElComponentName* AName)
{
    CheckIndex();
    auto [B, E] = FHash.equal_range(KeyHash(AName));
    for (auto It = B; It != E; ++It) {
        TEntry& Entry = FOrder.at(It->second);
        if (Entry.Key->Equals(AName))
            return &Entry;
    }
    return nullptr;
}

void TElComponentNameEntities::Add(TElComponentNameEntity* Value)
{
    if (!Value)
        throw EComponentManagerException(QStringLiteral("TElComponentNameEntities.Add(nil)"));
    // Merged before the duplicate check, because merging may change the designations that are part
    // of the name. A rejected Value therefore keeps its merged name.
    if (FDrawing)
        Value->CheckAndMergeReferenceID(FDrawing->ComponentReferenceIDs());
    if (Lookup(Value->Name()))
        throw EListError(QStringLiteral("Duplicates not allowed"));
    TEntry E;
    E.Key = Value->Name()->Copy();
    E.Hash = KeyHash(E.Key.get());
    // Numbers start at 1 and are not handed out twice, so 0 can mean unregistered and the map's
    // order is the order of registration. An entity extracted and added again moves to the end.
    const std::uint64_t Seq = FNextSeq++;
    Value->FSeq = Seq;
    Value->FOwnerCollection = this;
    E.Value.reset(Value);
    FHash.emplace(E.Hash, Seq);
    FOrder.emplace(Seq, std::move(E));
    ++FChanges;
}

TElComponentNameEntity* TElComponentNameEntities::Extract(TElComponentNameEntity* Value)
{
    if (!Value || Value->FSeq == 0)
        return nullptr;
    auto It = FOrder.find(Value->FSeq);
    // The number may come from another registry where it stands for a different entity, so the
    // pointer has to match as well.
    if (It == FOrder.end() || It->second.Value.get() != Value)
        return nullptr;
    CheckIndex();
    // Searches by the stored hash, not by one computed from the entity's present name, since the
    // row was filed under the key.
    auto [B, E] = FHash.equal_range(It->second.Hash);
    for (auto H = B; H != E; ++H)
        if (H->second == Value->FSeq) {
            FHash.erase(H);
            break;
        }
    // Gives up ownership before the erase, which would otherwise free the entity that is about to
    // be returned.
    It->second.Value.release();
    FOrder.erase(It);
    ++FChanges;
    Value->FSeq = 0;
    return Value;
}

// Fires no change event, unlike RemoveComponent.
void TElComponentNameEntities::Remove(const IElComponentName* Key)
{
    if (TEntry* E = Lookup(Key))
        delete Extract(E->Value.get());
}

void TElComponentNameEntities::Change()
{
    if (FOnChange)
        FOnChange(this);
}

TElComponentNameEntity* TElComponentNameEntities::Find(const IElComponentName* AComponentName)
{
    if (!AComponentName)
        return nullptr;
    TReferenceIDs* Store = FDrawing ? FDrawing->ComponentReferenceIDs() : nullptr;
    const TObjectRefID* R = AComponentName->GetObjectRefID();
    // The swap is made on a copy, so the caller's name keeps its own designations. An aspect whose
    // text the store does not know keeps the designation it came with.
    if (Store && R && !R->Empty()) {
        // Searched with the store's registered designations of the same texts.
        TElCompNamePtr N = NewCompName(AComponentName);
        for (TAspectKind A : TAspect::AllAspectKinds()) {
            TReferenceIDList* L = Store->List(A);
            const TReferenceID* Mine = N->EnsureObjectRefID()->Items(A);
            if (L && Mine)
                if (TReferenceID* Found = L->TextFindReferenceID(Mine->ID()))
                    N->EnsureObjectRefID()->SetItems(A, Found);
        }
        TEntry* E = Lookup(N.get());
        return E ? E->Value.get() : nullptr;
    }
    TEntry* E = Lookup(AComponentName);
    return E ? E->Value.get() : nullptr;
}

TElComponentNameEntity* TElComponentNameEntities::FindByFullName(const String& AFullName,
                                                                 const TRefIDSyntax& ASyntax,
                                                                 const String& AOrder)
{
    if (RefIDTrace().Active)
        RefIDTrace().Context = QStringLiteral("Function FindByFullName() AFullName=") + AFullName;
    if (!FFullNames || !FFullNames->Holds(FChanges, ASyntax, AOrder)) {
        // A designation renamed in place changes the keys' full names without an entity coming
        // or going; the display generation tells.
        auto Index = std::make_unique<TFullNameIndex>();
        Index->Changes = FChanges;
        Index->Display = TReferenceID::DisplayGeneration();
        Index->Settings = RefIDTextSettings();
        Index->Syntax = ASyntax;
        Index->Order = AOrder;
        // The index keeps registration numbers instead of pointers. An entity that comes or goes
        // raises FChanges, so a number from a valid index is still present in FOrder.
        Index->Names.reserve(FOrder.size());
        for (const auto& [Seq, E] : FOrder) {
            String Name = E.Key->GetFullName(ASyntax, AOrder);
            const std::size_t H = HashTextAZ(Name);
            Index->Names.emplace(H, std::make_pair(std::move(Name), Seq));
        }
        FFullNames = std::move(Index);
    }
    // Rows of equal hash come in no particular order, so the lowest matching number is sought:
    // with matches at 7 and 3 the entity numbered 3 is answered. 0 stands for no match, as numbers
    // start at 1.
    std::uint64_t First = 0;
    auto [B, E] = FFullNames->Names.equal_range(HashTextAZ(AFullName));
    for (auto It = B; It != E; ++It)
        if ((First == 0 || It->second.second < First) && SameTextAZ(It->second.first, AFullName))
            First = It->second.second;
    return First ? FOrder.at(First).Value.get() : nullptr;
}

// Answers an existing component of equal characteristics unless UniqueTerminal is set; then a new
// one is made even beside an equal one. A global number is used up only when a component is really
// created.
TElComponent*
TElComponentNameEntities::AddNewComponent(const IElComponentCharacteristics* ACharacteristics,
                                          bool UniqueTerminal)
{
    TElComponentNameEntity* Entity = Find(ACharacteristics);
    if (!Entity) {
        // New keeps the entity until Add has accepted it, so a rejected name does not leak it;
        // afterwards the registry owns it and the pointer is let go.
        auto New = std::make_unique<TElComponentNameEntity>(this, ACharacteristics);
        Add(New.get());
        Entity = New.release();
    }
    if (!UniqueTerminal)
        if (TElComponent* C = Entity->Components()->FindByCharacteristics(ACharacteristics))
            return C;
    auto* C = new TElComponent(Entity->Components(), ACharacteristics, GetNextGlobalID());
    Entity->Components()->Add(C);
    return C;
}

// Searches only the entity of the matching name, which is why components must carry the same name
// as their entity.
TElComponent*
TElComponentNameEntities::FindComponentByCharacteristics(const IElComponentCharacteristics* AChar)
{
    TElComponentNameEntity* Entity = Find(AChar);
    return Entity ? Entity->Components()->FindByCharacteristics(AChar) : nullptr;
}

// Value must not be used afterwards if it was registered here. The change event fires even when it
// was not and nothing was removed.
void TElComponentNameEntities::RemoveComponent(TElComponent* Value)
{
    // The component's own entity: a designation renamed since it was keyed does not lose it.
    TElComponentNameEntity* Entity = Exists(Value) ? Value->NameEntity() : nullptr;
    if (Entity) {
        Entity->Components()->Remove(Value);
        if (Entity->Components()->Count() == 0)
            delete Extract(Entity);
    }
    Change();
}

// Follows the owner pointers up to the entity and then confirms that this registry holds that very
// entity under its number. AComponent itself is read, so it must still be alive.
bool TElComponentNameEntities::Exists(const TElComponent* AComponent) const
{
    if (!AComponent || !AComponent->Owner())
        return false;
    const TElComponentNameEntity* Entity = AComponent->Owner()->Owner();
    if (!Entity || Entity->FSeq == 0)
        return false;
    auto It = FOrder.find(Entity->FSeq);
    return It != FOrder.end() && It->second.Value.get() == Entity;
}

// Both directions have to agree: the symbol points to a registered component, and that component
// lists the symbol.
bool TElComponentNameEntities::SymbolExists(const TGdrSymbol* ASymbol) const
{
    const TElComponent* C = ASymbol ? ASymbol->Component() : nullptr;
    return C && !C->IsTemporary() && Exists(C) && C->HasSymbol(ASymbol);
}

// The mark starts at -1, so the first component of a new registry gets number 0.
std::int64_t TElComponentNameEntities::GetNextGlobalID()
{
    if (FLastUsedGlobalComponentID == std::numeric_limits<std::int64_t>::max())
        throw EComponentManagerException(QStringLiteral("No component number left"));
    return ++FLastUsedGlobalComponentID;
}

// Can only raise the mark: with 10 as the last used number, 4 changes nothing and 20 makes the
// next number 21. Lowering it could hand out a number already in use.
void TElComponentNameEntities::SetNextGlobalID(std::int64_t AID)
{
    if (AID > FLastUsedGlobalComponentID)
        FLastUsedGlobalComponentID = AID;
}

void TElComponentNameEntities::RestoreGlobalIDs(
    const std::function<std::optional<std::int64_t>(TElComponent*)>& AStoredID,
    const std::function<void(const String&)>& AWarning)
{
    // The last value is refused as a stored number, because as the highest one taken it would
    // leave GetNextGlobalID nothing to give.
    constexpr std::int64_t Last = std::numeric_limits<std::int64_t>::max();
    std::vector<TElComponent*> All;
    for (TElComponentNameEntity* E : Entities())
        All.insert(All.end(), E->Components()->List().begin(), E->Components()->List().end());
    std::unordered_set<std::int64_t> Taken;
    std::vector<std::pair<TElComponent*, std::optional<std::int64_t>>> Fresh;
    std::int64_t Highest = -1;
    // First pass: usable stored numbers are settled before any fresh one is drawn. For stored
    // values 5, 5, none and 2, the first component gets 5 and the fourth 2; the second and third
    // wait and then get 6 and 7, with a warning for the second only.
    for (TElComponent* C : All) {
        const std::optional<std::int64_t> ID = AStoredID(C);
        // The insert stands last, so a number out of range is not recorded as taken; it fails for
        // a number an earlier component holds.
        if (ID && *ID >= 0 && *ID < Last && Taken.insert(*ID).second) {
            C->SetGlobalComponentID(*ID);
            Highest = std::max(Highest, *ID);
        } else {
            Fresh.emplace_back(C, ID);
        }
    }
    FLastUsedGlobalComponentID = std::max<std::int64_t>(Highest, -1);
    for (auto& [C, Stored] : Fresh) {
        C->SetGlobalComponentID(GetNextGlobalID());
        if (Stored && AWarning)
            AWarning(QStringLiteral("Component %1: the stored number %2 cannot be used; it gets %3")
                         .arg(C->GetDebugString())
                         .arg(*Stored)
                         .arg(C->GlobalComponentID()));
    }
}

void TElComponentNameEntities::JoinComponent(TElComponent* AComponent, TElComponent* AInto)
{
    if (AComponent == AInto)
        return;
    // Merged while AComponent is still whole, before its symbols leave and it is freed.
    AInto->Merge(AComponent, mdAdoptTheir);
    // Copied first: moving empties the list being walked.
    const std::vector<TGdrSymbol*> Syms = AComponent->Symbols();
    for (TGdrSymbol* S : Syms) {
        AComponent->RemoveSymbol(S);
        AInto->AddSymbol(S, false);
    }
    // Removal from the owning list frees the component. The entity is not unregistered here even
    // if it is left empty; that remains with the caller.
    if (TElComponents* L = AComponent->Owner())
        L->Remove(AComponent);
    else
        delete AComponent;
}

TElComponentNameEntity*
TElComponentNameEntities::AddOrJoin(std::unique_ptr<TElComponentNameEntity> Value)
{
    // The merge comes before the lookup, so the entity is compared under the name it will be
    // registered with.
    if (FDrawing)
        Value->CheckAndMergeReferenceID(FDrawing->ComponentReferenceIDs());
    TEntry* Existing = Lookup(Value->Name());
    if (!Existing) {
        Add(Value.get());
        return Value.release();
    }
    TElComponentNameEntity* Into = Existing->Value.get();
    // A copy of the list, because both branches below take components out of the original.
    const std::vector<TElComponent*> Comps = Value->Components()->List();
    for (TElComponent* C : Comps) {
        // A unique terminal is never matched, so it moves over as a component of its own.
        TElComponent* Equal = IsUniqueTerminal(C->Characteristics())
                                  ? nullptr
                                  : Into->Components()->FindByCharacteristics(C->Characteristics());
        if (Equal) {
            JoinComponent(C, Equal);
        } else {
            // Extract hands the component over without freeing it, so it outlives Value. It then
            // takes the name of its new entity, designations included, to keep the two equal.
            Value->Components()->Extract(C);
            Into->Components()->Add(C);
            C->ChangeName(Into->Name());
        }
    }
    return Into;
}

void TElComponentNameEntities::CheckAndInsertReferenceIDs(TReferenceIDs* ReferenceIDs)
{
    // Everything is taken out first, since renaming a registered entity would leave its key
    // behind. Entities go back in their former order under new numbers; of two whose names now
    // meet, the earlier one remains and takes in the other.
    std::vector<std::unique_ptr<TElComponentNameEntity>> Taken;
    Taken.reserve(FOrder.size());
    for (TElComponentNameEntity* E : Entities())
        Taken.emplace_back(Extract(E));
    // Every entity goes back, also when one of them raises.
    std::exception_ptr Failure;
    for (auto& E : Taken) {
        try {
            E->CheckAndMergeReferenceID(ReferenceIDs);
        } catch (...) {
            if (!Failure)
                Failure = std::current_exception();
        }
        AddOrJoin(std::move(E));
    }
    // Only the first failure is passed on, after the loop has put the entities back.
    if (Failure)
        std::rethrow_exception(Failure);
}

void TElComponentNameEntities::CheckIntegrity()
{
    CheckIndex();
    for (auto& [Seq, E] : FOrder) {
        if (!E.Value)
            throw EComponentManagerException(QStringLiteral("Value is nil"));
        // Compares the present name with the key copied at registration, which uncovers an entity
        // renamed while registered.
        IElCompNamePtr N = E.Value->GetComponentName();
        if (!N->Equals(E.Key.get()))
            throw EComponentManagerException(QStringLiteral("Inconsistancy between key and value"));
        E.Value->CheckIntegrity();
    }
}

String TElComponentNameEntities::GetDebugString()
{
    QStringList Parts;
    for (auto& [Seq, E] : FOrder) {
        QStringList Groups;
        for (TElComponent* C : E.Value->Components()->List())
            Groups << QStringLiteral("Grp") +
                          String::number(C->Characteristics()->GetMainGroupIndex());
        Parts << QStringLiteral("<") + E.Key->GetDebugString() + QStringLiteral("> = ") +
                     E.Value->GetDebugString() + QStringLiteral("[") + Groups.join(',') +
                     QStringLiteral("]");
    }
    return Parts.join(QStringLiteral(", "));
}

// A snapshot, so callers may extract entities while walking it, as CheckAndInsertReferenceIDs
// does.
std::vector<TElComponentNameEntity*> TElComponentNameEntities::Entities() const
{
    std::vector<TElComponentNameEntity*> R;
    R.reserve(FOrder.size());
    for (const auto& [Seq, E] : FOrder)
        R.push_back(E.Value.get());
    return R;
}

// ---- TElComponentObserver

bool TElComponentObserver::IsComponent(const TGdrSymbol* ASymbol)
{
    // A symbol that holds a component counts whatever its type, so its removal or renaming still
    // reaches the component.
    return ASymbol->Component() || !NonComponentSymbolTypes().Contains(ASymbol->SymbolType1());
}

void TElComponentObserver::SymbolAdded(TGdrSymbol* ASymbol)
{
    if (IsComponent(ASymbol))
        FManager->AddSymbolToComponent(ASymbol);
}

void TElComponentObserver::SymbolRemoved(TGdrSymbol* ASymbol)
{
    // A temporary component is not in the registry, so there is nothing to take the symbol out of.
    // Otherwise the symbol leaves with a temporary copy, which is merged back if it is added
    // again.
    if (IsComponent(ASymbol) && ASymbol->Component() && !ASymbol->Component()->IsTemporary())
        FManager->RemoveSymbolFromComponent(ASymbol->Component(), ASymbol, true);
}

void TElComponentObserver::SymbolRenamed(TGdrSymbol* ASymbol)
{
    if (IsComponent(ASymbol) && ASymbol->Component())
        FManager->UpdateComponentOnSymbolCharacteristicsChanged(ASymbol);
}

void TElComponentObserver::SymbolGroupNoChanged(TGdrSymbol* ASymbol)
{
    if (IsComponent(ASymbol))
        FManager->UpdateComponentOnSymbolCharacteristicsChanged(ASymbol);
}

namespace {

void ForEachPageSymbol(IComponentPage* APage, const std::function<void(TGdrSymbol*)>& AStep)
{
    if (!APage)
        return;
    const TKvnObjectList* L = APage->ComponentSymbolList();
    if (!L)
        return;
    // The cast gives nil for an entry of another class as well as for an empty one, so both are
    // skipped.
    for (int I = 0; I < L->Count(); ++I)
        if (auto* S = dynamic_cast<TGdrSymbol*>(L->Items(I)))
            AStep(S);
}

} // namespace

void TElComponentObserver::PageAdded(IComponentPage* APage)
{
    ForEachPageSymbol(APage, [this](TGdrSymbol* S) { SymbolAdded(S); });
}

void TElComponentObserver::PageRemoved(IComponentPage* APage)
{
    ForEachPageSymbol(APage, [this](TGdrSymbol* S) { SymbolRemoved(S); });
}

// ---- TElComponentManager

TElComponentManager::TElComponentManager(TElProjectComponents* AComponents)
    : FObserver(std::make_unique<TElComponentObserver>(this)), FProjectComponents(AComponents)
{}

// Puts the symbol into the component of its current characteristics, creating it when needed.
// Calling it again for a symbol already in the right place changes nothing.
void TElComponentManager::AddSymbolToComponent(TGdrSymbol* ASymbol)
{
    TElComponentNameEntities* R = Registry();
    const bool UniqueTerminal = IsUniqueTerminal(ASymbol);
    TElComponent* Component = nullptr;
    // No search for a unique terminal: Component stays nil and a new one is created below.
    if (UniqueTerminal) {
        if (R->SymbolExists(ASymbol))
            return;
    } else {
        IElComponentCharacteristicsPtr C = CharsOf(ASymbol);
        Component = R->FindComponentByCharacteristics(C.get());
        // A symbol reported twice stays where it is; one held by another component moves.
        if (R->SymbolExists(ASymbol)) {
            if (ASymbol->Component() == Component)
                return;
            // May free the old component and its entity. The component found above is a different
            // one, so it stays valid.
            RemoveSymbolFromComponent(ASymbol->Component(), ASymbol, false);
        }
    }
    if (!Component) {
        IElComponentCharacteristicsPtr C = CharsOf(ASymbol);
        Component = R->AddNewComponent(C.get(), UniqueTerminal);
    }
    // The temporary component belongs to the symbol alone. Its data is merged over, then the
    // symbol is detached before the delete so that it does not keep a pointer to freed memory.
    if (TElComponent* Temp = ASymbol->Component(); Temp && Temp->IsTemporary()) {
        Component->Merge(Temp, mdAdoptTheir);
        ASymbol->SetComponent(nullptr);
        delete Temp;
    }
    Component->AddSymbol(ASymbol);
}

// Frees AComponent when its last symbol leaves, so callers must not touch it afterwards. With
// AKeepTemporary the symbol keeps a temporary copy of the component's data.
void TElComponentManager::RemoveSymbolFromComponent(TElComponent* AComponent, TGdrSymbol* ASymbol,
                                                    bool AKeepTemporary)
{
    std::unique_ptr<TElComponent> Temp;
    // Copied before the removal, which ends the symbol's tie to the component.
    if (AKeepTemporary && ASymbol->Component())
        Temp.reset(ASymbol->Component()->CopyTemporary());
    AComponent->RemoveSymbol(ASymbol);
    if (Temp) {
        delete ASymbol->Component(); // only ever a temporary one here
        ASymbol->SetComponent(Temp.release());
    }
    if (AComponent->SymbolCount() == 0)
        Registry()->RemoveComponent(AComponent);
}

// Chooses among several outcomes. Equal characteristics change nothing, a temporary component is
// overwritten in place, and a component with this symbol alone is changed as a whole unless
// another already fits. Otherwise only this symbol moves: if one of two symbols of K1 becomes K2,
// the other stays in K1.
void TElComponentManager::UpdateComponentOnSymbolCharacteristicsChanged(TGdrSymbol* ASymbol)
{
    TElComponent* Component = ASymbol->Component();
    if (!Component)
        return;
    IElComponentCharacteristicsPtr C = CharsOf(ASymbol);
    // A temporary component has no place in the registry, so no key has to follow the change.
    if (Component->IsTemporary()) {
        Component->Characteristics()->Assign(C.get());
        return;
    }
    if (Component->Characteristics()->Equals(C.get()))
        return;
    TElComponent* Found =
        IsUniqueTerminal(ASymbol) ? nullptr : Registry()->FindComponentByCharacteristics(C.get());
    // Changing the component itself keeps its global number, where removing and adding the symbol
    // would draw a new one.
    if (!Found && Component->SymbolCount() == 1 && Component->Symbols().front() == ASymbol) {
        ChangeComponentCharacteristics(Component, C.get());
        return;
    }
    // Merged before the symbol leaves, because the removal below may free Component.
    if (Found)
        Component->Merge(Found, mdBothWays);
    RemoveSymbolFromComponent(Component, ASymbol, false);
    AddSymbolToComponent(ASymbol);
}

// Files the component under the entity of its new name, takes over the characteristics, and joins
// it with a component that already has them.
void TElComponentManager::ChangeComponentCharacteristics(
    TElComponent* AComponent, const IElComponentCharacteristics* ACharacteristics)
{
    if (AComponent->IsTemporary())
        throw EComponentManagerException(
            QStringLiteral("Cannot change characteristics on a temporary component"));
    if (AComponent->Characteristics()->Equals(ACharacteristics))
        return;
    TElComponentNameEntities* R = Registry();
    IElCompNamePtr Old = AComponent->Characteristics()->ElCompName();
    IElCompNamePtr New = ACharacteristics->ElCompName();
    TElComponentNameEntity* Current = AComponent->NameEntity();
    TElComponentNameEntity* Target = Current;
    // With an unchanged name, for instance when only the main group differs, the component stays
    // in its entity.
    if (!Old->Equals(New.get())) {
        Target = R->Find(New.get());
        if (Target && Target != Current) {
            // Moves under the registered name; an entity left empty goes.
            if (Current) {
                Current->Components()->Extract(AComponent);
                if (Current->Components()->Count() == 0)
                    delete R->Extract(Current);
            }
            Target->Components()->Add(AComponent);
        } else if (!Target) {
            if (!Current || !R->Exists(AComponent)) {
                String Name;
                try {
                    Name = Old->GetDebugString();
                } catch (...) {
                    Name = QStringLiteral("(error)");
                }
                throw EComponentManagerException(QStringLiteral("NameEntity not found ") + Name);
            }
            if (Current->Components()->Count() == 1) {
                // The only component: the entity itself is renamed.
                std::unique_ptr<TElComponentNameEntity> E(R->Extract(Current));
                E->ChangeName(New.get());
                // Merging designations can make the name equal to a registered one although Find
                // met none, so the entity may be joined; Target is whichever entity holds the
                // component in the end.
                Target = R->AddOrJoin(std::move(E));
            } else {
                // The others keep their name: this one gets an entity of its own.
                Current->Components()->Extract(AComponent);
                auto E = std::make_unique<TElComponentNameEntity>(R, New.get());
                E->Components()->Add(AComponent);
                Target = R->AddOrJoin(std::move(E));
            }
        }
    }
    AComponent->Characteristics()->Assign(ACharacteristics);
    // Characteristics another component has: the two become one.
    if (Target && R->Exists(AComponent) && !IsUniqueTerminal(ACharacteristics))
        if (TElComponent* Equal = Target->Components()->FindByCharacteristics(ACharacteristics);
            Equal && Equal != AComponent)
            TElComponentNameEntities::JoinComponent(AComponent, Equal);
    // Fired once, after moving and joining are finished, so listeners do not see a half-changed
    // registry. AComponent may have been freed by then.
    R->Change();
}
