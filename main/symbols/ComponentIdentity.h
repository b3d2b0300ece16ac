#pragma once

// The identity of an electrical component: the name object (name and reference designation), the
// characteristics (name, main group, terminal flag) stored and as live views of a symbol or line,
// and the component itself with its member symbols and accessories. The registry that groups
// components by name is in ComponentRegistry.h.

#include "model/ComponentCharacteristics.h"
#include "platform/rtl/Exceptions.h"
#include "symbols/Accessory.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class TGdrSymbol;
class TGdrLine;
class TElComponents;
class TElComponentNameEntity;

MRL_DECLARE_EXCEPTION(EComponentManagerException, Exception)

// Equal when of one length and equal after folding a-z onto A-Z (UTF-16 code units).
bool SameTextAZ(const String& A, const String& B);
// A hash consistent with SameTextAZ.
std::size_t HashTextAZ(const String& S);

// Finding by a caller's notion of full name.
using TGetFullName = std::function<String(const IElCompName*)>;

class TElCompName : public TInterfacedObject, public IElCompName {
public:
    TElCompName();
    ~TElCompName() override;
    TElCompName(const TElCompName&) = delete;
    TElCompName& operator=(const TElCompName&) = delete;

    String GetComponentName() const override { return FComponentName; }
    String GetStringID(TAspectKind Aspect) const override;
    // Nil while the name has no designation.
    TObjectRefID* GetObjectRefID() const override { return FObjectRefID; }
    // The designation object, made when the name has none yet.
    TObjectRefID* EnsureObjectRefID();
    void SetComponentName(const String& Value) override { FComponentName = Value; }
    String GetFullName(const TRefIDSyntax& ASyntax) const override;
    String GetFullName2(const TRefIDSyntax& ASyntax) const override;
    String GetFullName(const TRefIDSyntax& ASyntax, const String& AOrderString) const override;
    String GetDebugString() const override;
    // Name and designation (by value); nil clears.
    void Assign(const IElComponentName* AName) override;
    // Names a-z folded, designations equal by text.
    bool Equals(const IElComponentName* AObj) const override;
    void Clear() override;
    TIntfPtr<TElCompName> Copy() const;

private:
    String FComponentName;
    // Made on demand: most names have no designation, and a registry holds many names.
    TObjectRefID* FObjectRefID = nullptr;
};
using TElCompNamePtr = TIntfPtr<TElCompName>;

// A new name object assigned from AName.
TElCompNamePtr NewCompName(const IElComponentName* AName);

// The base of every characteristics object.
class TCommonElComponentCharacteristics : public TInterfacedObject,
                                          public IElComponentCharacteristics {
public:
    // Names a-z folded, designations the same registered objects aspect by aspect.
    bool Equals(const IElComponentName* AObj) const override;
    // The identity test: main group, name, designation texts; not the terminal flag.
    bool Equals(const IElComponentCharacteristics* AChar) const override;
    String GetStringID(TAspectKind Aspect) const override;
    String GetFullName(const TRefIDSyntax& ASyntax) const override;
    String GetFullName2(const TRefIDSyntax& ASyntax) const override;
    String GetDebugString() const override;
    bool IsTerminal() const override { return false; }
    IElCompNamePtr ElCompName() const override;
    // Not available on characteristics: EAbstractError.
    void Assign(const IElComponentName* AName) override;
    using IElComponentCharacteristics::Assign;
};

// The characteristics a component owns.
class TElComponentCharacteristics : public TCommonElComponentCharacteristics {
public:
    TElComponentCharacteristics();
    void Clear();
    String GetComponentName() const override { return FName->GetComponentName(); }
    TObjectRefID* GetObjectRefID() const override { return FName->GetObjectRefID(); }
    // Keeps the designation.
    void SetComponentName(const String& Value) override;
    Integer GetMainGroupIndex() const override { return FMainGroupIndex; }
    bool IsTerminal() const override { return FIsTerminal; }
    void ChangeName(const IElCompName* ANewName) override { FName->Assign(ANewName); }
    void ChangeMainGroupIndex(Integer AMainGroupIndex) override
    {
        FMainGroupIndex = AMainGroupIndex;
    }
    void Assign(const IElComponentCharacteristics* AObject) override;
    using TCommonElComponentCharacteristics::Assign;
    // The name object itself, not a copy.
    TElCompName* Name() const { return FName.get(); }

private:
    Integer FMainGroupIndex = -1;
    TElCompNamePtr FName;
    bool FIsTerminal = false;
};
using TElComponentCharacteristicsPtr = TIntfPtr<TElComponentCharacteristics>;

// A read-only view; its setters raise EAbstractError.
class TReadOnlyCharacteristics : public TCommonElComponentCharacteristics {
public:
    void SetComponentName(const String& Value) override;
    void ChangeName(const IElCompName* ANewName) override;
    void ChangeMainGroupIndex(Integer AMainGroupIndex) override;
    void Assign(const IElComponentCharacteristics* AObject) override;
    using TCommonElComponentCharacteristics::Assign;

protected:
    [[noreturn]] void Abstract(const char* AMethod) const;
};

// The live characteristics of a placed symbol: its name text, that text's designation, its main
// group number, terminal when its first type is a terminal.
class TSymbolComponentCharacteristica : public TReadOnlyCharacteristics {
public:
    explicit TSymbolComponentCharacteristica(const TGdrSymbol* ASymbol) : FSymbol(ASymbol) {}
    String GetComponentName() const override;
    TObjectRefID* GetObjectRefID() const override;
    Integer GetMainGroupIndex() const override;
    bool IsTerminal() const override;

private:
    const TGdrSymbol* FSymbol;
};

// The live characteristics of a part line: the string of its name text (without sub name), that
// text's designation, main group 0, never a terminal.
class TLineComponentCharacteristica : public TReadOnlyCharacteristics {
public:
    explicit TLineComponentCharacteristica(const TGdrLine* ALine) : FLine(ALine) {}
    String GetComponentName() const override;
    TObjectRefID* GetObjectRefID() const override;
    Integer GetMainGroupIndex() const override { return 0; }

private:
    const TGdrLine* FLine;
};

// The set of placed symbols that stand for one device. Components are plain owned objects: the
// registry's lists (TElComponents) own the registered ones, a symbol its temporary one.
class TCommonElComponent : public TObject {
public:
    // AOwner may be nil; the component is not added to it here.
    TCommonElComponent(TElComponents* AOwner, const IElComponentCharacteristics* ACharacteristics,
                       std::int64_t AGlobalID);
    ~TCommonElComponent() override;
    TCommonElComponent(const TCommonElComponent&) = delete;
    TCommonElComponent& operator=(const TCommonElComponent&) = delete;

    // Appends the symbol (a member is not appended twice), makes this its component and takes
    // its characteristics (unless ATakeCharacteristics is false: a join of equal components);
    // the owner hears of the change.
    void AddSymbol(TGdrSymbol* ASymbol, bool ATakeCharacteristics = true);
    // Takes the symbol out (nothing for a non-member); its component becomes nil.
    void RemoveSymbol(TGdrSymbol* ASymbol);
    // "Symbol not found in component" for a non-member.
    void MoveSymbolTo(TGdrSymbol* ASymbol, TCommonElComponent* AComponent);
    // Every member's characteristics equal the first's; raises when a member points elsewhere.
    bool CheckIntegrity() const;
    void ChangeName(const IElCompName* ANewName) { FCharacteristics->ChangeName(ANewName); }
    TElComponentNameEntity* GetNameEntity() const;
    TElComponentNameEntity* NameEntity() const { return GetNameEntity(); }
    String GetFullName(const TRefIDSyntax& ASyntax, const String& AOrderString) const;
    // "K1/ID:7/Symbols=2"
    String GetDebugString() const;

    TElComponentCharacteristics* Characteristics() const { return FCharacteristics.get(); }
    int SymbolCount() const { return int(FSymbols.size()) - FHoles; }
    // The members in order of joining.
    const std::vector<TGdrSymbol*>& Symbols() const;
    bool HasSymbol(const TGdrSymbol* ASymbol) const { return PlaceOf(ASymbol) >= 0; }
    int LineCount() const { return 0; }
    TGdrLine* GetLines(int) const { return nullptr; }
    void RemoveLine(TGdrLine*) {}
    TElComponents* Owner() const { return FOwner; }
    void SetOwner(TElComponents* Value) { FOwner = Value; }
    std::int64_t GlobalComponentID() const { return FGlobalComponentID; }
    void SetGlobalComponentID(std::int64_t Value) { FGlobalComponentID = Value; }
    virtual void Merge(TCommonElComponent* AComponent, TMergeDirection MergeDir);

protected:
    TElComponents* FOwner;
    std::int64_t FGlobalComponentID;

private:
    void Pack() const;
    // The member's slot in FSymbols; -1 for a non-member.
    std::ptrdiff_t PlaceOf(const TGdrSymbol* ASymbol) const;
    // Small components are searched; large ones keep an index of their members.
    static constexpr std::size_t IndexFrom = 32;

    TElComponentCharacteristicsPtr FCharacteristics;
    // Members with holes where symbols left; packed before they are handed out.
    mutable std::vector<TGdrSymbol*> FSymbols;
    // Member to slot, kept once the component reached IndexFrom slots.
    mutable std::unordered_map<const TGdrSymbol*, std::size_t> FIndex;
    mutable bool FIndexed = false;
    mutable int FHoles = 0;
};

class TElComponent : public TCommonElComponent {
public:
    TElComponent(TElComponents* AOwner, const IElComponentCharacteristics* ACharacteristics,
                 std::int64_t AGlobalID);
    // No owner, ID -1, no accessory list.
    static TElComponent* CreateTemporary(const IElComponentCharacteristics* ACharacteristics);
    // Clears the component of every member, frees the accessories.
    ~TElComponent() override;

    bool IsTemporary() const { return FGlobalComponentID == -1; }
    TAccessoryList* Accessories() const { return FAccessories.get(); }
    void SetAccessories(TAccessoryList* Value) { FAccessories.reset(Value); }
    // The accessories only; "Not a TElComponent" for another class.
    void Assign(const TObject* AComponent);
    // Same owner reference, ID and characteristics, a copy of the accessories; not listed.
    TElComponent* Copy() const;
    // No owner, ID -1, a copy of the accessories.
    TElComponent* CopyTemporary() const;
    // Accessory lists equal (true when neither has one); false for another class.
    bool Equals(const TObject* C) const;
    void Merge(TCommonElComponent* AComponent, TMergeDirection MergeDir) override;

private:
    std::unique_ptr<TAccessoryList> FAccessories;
};

// Appends to each side what ADir gives it, skipping entries equal to one already there (a merge
// never adds an accessory a list holds).
void MergeAccessoriesOnce(TAccessoryList* AMine, TAccessoryList* ATheirs, TMergeDirection ADir);

// ASymbol's component takes AList (nil: no list); a symbol without component gets a temporary
// one to carry it.
void SetSymbolAccessories(TGdrSymbol* ASymbol, std::unique_ptr<TAccessoryList> AList);

// The components of one name entity, owned.
class TElComponents : public TObject {
public:
    explicit TElComponents(TElComponentNameEntity* AOwner) : FOwner(AOwner) {}
    ~TElComponents() override;
    TElComponents(const TElComponents&) = delete;
    TElComponents& operator=(const TElComponents&) = delete;

    // Appends and sets the component's owner.
    void Add(TElComponent* Value);
    // Takes out and frees; nothing when not listed.
    void Remove(TElComponent* Value);
    // Takes out without freeing (the owner becomes nil); nil when not listed.
    TElComponent* Extract(TElComponent* Value);
    int Count() const { return int(FItems.size()); }
    TElComponent* Items(int AIndex) const { return FItems.at(std::size_t(AIndex)); }
    const std::vector<TElComponent*>& List() const { return FItems; }
    int IndexOf(const TElComponent* Value) const;
    void Change();
    // The first equal component in list order that is no unique terminal's; nil.
    TElComponent* FindByCharacteristics(const IElComponentCharacteristics* AChar) const;
    TElComponentNameEntity* Owner() const { return FOwner; }

private:
    TElComponentNameEntity* FOwner;
    std::vector<TElComponent*> FItems;
};

// The symbol identity services of the registry (RegisterSymbols).
void RegisterComponentIdentity();
