#pragma once

// The component registry of a project document: every placed symbol that takes part in
// components is a member of exactly one registered component, and the components are grouped by
// name (name entities). The manager keeps the registry in step with the page notifications
// (symbols added, removed, renamed, given another group; pages added and removed).

#include "foundation/Multicast.h"
#include "symbols/ComponentIdentity.h"
#include "symbols/ComponentPage.h"
#include "symbols/Symbol.h"

#include <map>
#include <memory>
#include <optional>
#include <unordered_map>

class TReferenceIDs;
class TElComponentNameEntities;
struct TRefIDSyntax;

// First symbol types that never join a component.
const TSymbolTypeSet& NonComponentSymbolTypes();

// One component name with all components that carry it.
class TElComponentNameEntity : public TObject {
public:
    TElComponentNameEntity(TElComponentNameEntities* AOwner,
                           const IElComponentName* AComponentName);
    ~TElComponentNameEntity() override;
    TElComponentNameEntity(const TElComponentNameEntity&) = delete;
    TElComponentNameEntity& operator=(const TElComponentNameEntity&) = delete;

    // A copy of the entity's name.
    IElCompNamePtr GetComponentName() const;
    IElCompNamePtr ComponentName() const { return GetComponentName(); }
    // The entity's own name object.
    TElCompName* Name() const { return FCompName.get(); }
    // The entity and every one of its components take the name.
    void ChangeName(const IElCompName* ANewName);
    // Points the name's designations at the store's registered ones.
    void CheckAndMergeReferenceID(TReferenceIDs* ReferenceIDs);
    // EComponentManagerException when a component's name differs from the entity's.
    void CheckIntegrity() const;
    String GetDebugString() const;
    String GetFullName(const String& OrderStr, const TRefIDSyntax& ASyntax) const;
    TElComponents* Components() const { return FComponents.get(); }
    // Calls AStep for every symbol of every component, components in list order.
    void ForEachSymbol(const std::function<void(TGdrSymbol*)>& AStep) const;
    void Change();
    TElComponentNameEntities* OwnerCollection() const { return FOwnerCollection; }

private:
    friend class TElComponentNameEntities;
    TElComponentNameEntities* FOwnerCollection;
    TElCompNamePtr FCompName;
    std::unique_ptr<TElComponents> FComponents;
    // The entity's place in the registry's order; 0 while it is not registered.
    std::uint64_t FSeq = 0;
};

// Walks the symbols of all components of an entity.
class TCompSymbolsEnumerator {
public:
    explicit TCompSymbolsEnumerator(const TElComponentNameEntity* AEntity) : FEntity(AEntity) {}
    bool MoveNext();
    TGdrSymbol* GetCurrent() const { return FCurrent; }

private:
    const TElComponentNameEntity* FEntity;
    int FComponent = -1;
    int FSymbol = -1;
    TGdrSymbol* FCurrent = nullptr;
};

// The registry: name entities by name (letters a-z folded, designations by text), in order of
// registration. It owns its entities.
class TElComponentNameEntities : public TObject {
public:
    explicit TElComponentNameEntities(IComponentDocument* ADrawing);
    ~TElComponentNameEntities() override;
    TElComponentNameEntities(const TElComponentNameEntities&) = delete;
    TElComponentNameEntities& operator=(const TElComponentNameEntities&) = delete;

    // Takes over Value (keyed by a copy of its name, after merging its designations into the
    // project's store). A nil entity, or a name already registered, raises and Value stays the
    // caller's.
    void Add(TElComponentNameEntity* Value);
    // Removes and frees the entity of that key; nothing when there is none.
    void Remove(const IElComponentName* Key);
    // Takes the entity out without freeing it; nil when it is not registered.
    TElComponentNameEntity* Extract(TElComponentNameEntity* Value);
    void Change();
    TElComponentNameEntity* Find(const IElComponentName* AComponentName);
    // The first entity in registration order whose full name (designations of the aspects in
    // AOrder, in ASyntax) equals AFullName (a-z folded). The full names are built once and kept
    // until an entity comes or goes, a designation shows another text, or another syntax, order
    // or designation setting is asked for.
    TElComponentNameEntity* FindByFullName(const String& AFullName, const TRefIDSyntax& ASyntax,
                                           const String& AOrder);
    TElComponent* AddNewComponent(const IElComponentCharacteristics* ACharacteristics,
                                  bool UniqueTerminal);
    TElComponent* FindComponentByCharacteristics(const IElComponentCharacteristics* AChar);
    // Frees the component, and its entity when that is left empty; fires the change event.
    void RemoveComponent(TElComponent* Value);
    bool Exists(const TElComponent* AComponent) const;
    bool SymbolExists(const TGdrSymbol* ASymbol) const;
    // EComponentManagerException at the end of the range.
    std::int64_t GetNextGlobalID();
    void SetNextGlobalID(std::int64_t AID);
    std::int64_t LastUsedGlobalID() const { return FLastUsedGlobalComponentID; }
    // After a project file was read: every component takes the number AStoredID gives it (none:
    // nullopt). A number below 0, one an earlier component took, or the last of the range gets a
    // fresh number, and AWarning hears of it; components without a stored number get fresh ones
    // after all stored numbers, so no two components share one.
    void
    RestoreGlobalIDs(const std::function<std::optional<std::int64_t>(TElComponent*)>& AStoredID,
                     const std::function<void(const String&)>& AWarning);
    // Re-keys every entity after designations were merged into a store; entities whose names
    // meet are joined.
    void CheckAndInsertReferenceIDs(TReferenceIDs* ReferenceIDs);
    void CheckIntegrity();
    // "<K1> = K1[Grp1,Grp2], ..."
    String GetDebugString();
    int Count() const { return int(FOrder.size()); }
    // The entities in registration order.
    std::vector<TElComponentNameEntity*> Entities() const;
    TNotifyEventMulticast& OnChangeMC() { return *FOnChangeMC; }
    IComponentDocument* Drawing() const { return FDrawing; }
    // Registers Value, joining it into an entity of an equal name when there is one (Value is
    // then freed). Answers the entity that holds the components.
    TElComponentNameEntity* AddOrJoin(std::unique_ptr<TElComponentNameEntity> Value);
    // Joins AComponent into AInto (symbols moved, accessories merged once), freeing AComponent.
    static void JoinComponent(TElComponent* AComponent, TElComponent* AInto);

private:
    struct TEntry {
        TElCompNamePtr Key;
        std::unique_ptr<TElComponentNameEntity> Value;
        std::size_t Hash = 0;
    };
    static std::size_t KeyHash(const IElComponentName* AName);
    void CheckIndex();
    TEntry* Lookup(const IElComponentName* AName);

    std::int64_t FLastUsedGlobalComponentID = -1;
    TNotifyEvent FOnChange;
    std::unique_ptr<TNotifyEventMulticast> FOnChangeMC;
    IComponentDocument* FDrawing;
    std::map<std::uint64_t, TEntry> FOrder;
    std::unordered_multimap<std::size_t, std::uint64_t> FHash;
    std::uint64_t FNextSeq = 1;
    unsigned FGeneration = 0;
    // Counts the entities coming and going: the full-name index is rebuilt after any of them.
    std::uint64_t FChanges = 0;
    struct TFullNameIndex;
    std::unique_ptr<TFullNameIndex> FFullNames;
};

class TElProjectComponents : public TObject {
public:
    explicit TElProjectComponents(IComponentDocument* ADrawing)
        : FComponentNameList(std::make_unique<TElComponentNameEntities>(ADrawing))
    {}
    TElComponentNameEntities* ComponentNameList() const { return FComponentNameList.get(); }
    IComponentDocument* Drawing() const { return FComponentNameList->Drawing(); }
    TElComponent* AddNewComponent(const IElComponentCharacteristics* AChar, bool UniqueTerminal)
    {
        return FComponentNameList->AddNewComponent(AChar, UniqueTerminal);
    }
    void CheckAndInsertReferenceIDs(TReferenceIDs* ReferenceIDs)
    {
        FComponentNameList->CheckAndInsertReferenceIDs(ReferenceIDs);
    }
    void CheckIntegrity() { FComponentNameList->CheckIntegrity(); }
    bool Exists(const TElComponent* AComponent) const
    {
        return FComponentNameList->Exists(AComponent);
    }
    TElComponent* FindComponentByCharacteristics(const IElComponentCharacteristics* AChar)
    {
        return FComponentNameList->FindComponentByCharacteristics(AChar);
    }
    String GetDebugString() { return FComponentNameList->GetDebugString(); }

private:
    std::unique_ptr<TElComponentNameEntities> FComponentNameList;
};

class TElComponentManager;

// Hears the pages and the document and tells the manager.
class TElComponentObserver : public TObject {
public:
    explicit TElComponentObserver(TElComponentManager* AManager) : FManager(AManager) {}
    // The symbol has a component already, or its first type joins components.
    static bool IsComponent(const TGdrSymbol* ASymbol);
    void SymbolAdded(TGdrSymbol* ASymbol);
    void SymbolRemoved(TGdrSymbol* ASymbol);
    void SymbolRenamed(TGdrSymbol* ASymbol);
    void SymbolGroupNoChanged(TGdrSymbol* ASymbol);
    void PageAdded(IComponentPage* APage);
    void PageRemoved(IComponentPage* APage);

private:
    TElComponentManager* FManager;
};

class TElComponentManager : public TObject {
public:
    explicit TElComponentManager(TElProjectComponents* AComponents);
    TElComponentManager(const TElComponentManager&) = delete;
    TElComponentManager& operator=(const TElComponentManager&) = delete;

    TElComponentObserver* Observer() const { return FObserver.get(); }
    IComponentDocument* Drawing() const { return FProjectComponents->Drawing(); }
    TElProjectComponents* ProjectComponents() const { return FProjectComponents; }
    void AddSymbolToComponent(TGdrSymbol* ASymbol);
    void RemoveSymbolFromComponent(TElComponent* AComponent, TGdrSymbol* ASymbol,
                                   bool AKeepTemporary);
    void UpdateComponentOnSymbolCharacteristicsChanged(TGdrSymbol* ASymbol);
    void ChangeComponentCharacteristics(TElComponent* AComponent,
                                        const IElComponentCharacteristics* ACharacteristics);
    void CheckIntegrity() { FProjectComponents->CheckIntegrity(); }

private:
    TElComponentNameEntities* Registry() const { return FProjectComponents->ComponentNameList(); }

    std::unique_ptr<TElComponentObserver> FObserver;
    TElProjectComponents* FProjectComponents;
};
