#pragma once

// The three aspects of a reference designation and the containers that hold one value per
// aspect. Everything keyed by aspect loops function, location, product; the dictionaries
// enumerate location, function, product, which the designation export and the order of the
// stored last-used sections depend on.

#include "foundation/DefsObject.h" // EAspects
#include "foundation/SharedTypes.h"
#include "platform/rtl/Sets.h"

#include <array>
#include <functional>
#include <initializer_list>
#include <optional>
#include <type_traits>
#include <vector>

constexpr int AspectCount = 3;

using TAspectKindSet = TSet<TAspectKind, AspectCount>;
using TAspectKindArray = std::vector<TAspectKind>;

// One element per aspect, indexed by TAspectKind.
template <class T> using TAspectArray = std::array<T, AspectCount>;

template <class T> using TAspectEnumProc = std::function<void(TAspectKind Aspect, T Item)>;
template <class T> using TAspectItemEnumProc = std::function<void(T Item)>;
template <class T> using TAspectItemPredicate = std::function<bool(T Item)>;
using TAspectPredicate = std::function<bool(TAspectKind Aspect)>;

// Class operations only.
class TAspect {
public:
    TAspect() = delete;

    // Function, location, product; shared, callers do not change it.
    static const TAspectKindArray& AllAspectKinds();
    static TAspectKindSet AllAspectKindsSet();
    // The given aspects in the given order, duplicates kept.
    static TAspectKindArray ArrayOf(std::initializer_list<TAspectKind> AItems);
};

// True when APredicate holds for every aspect of ASet (true for an empty set); stops at the
// first failure.
bool AspectSetAll(const TAspectKindSet& ASet, const TAspectPredicate& APredicate);
inline TAspectKind AspectIdentity(TAspectKind AAspect)
{
    return AAspect;
}
// Raises EAspects "Aspect not supported" unless AAspect is one of the three.
void CheckAspect(TAspectKind AAspect);

enum TDictionaryOwnership {
    doNotOwn,
    doOwnsValues
};

enum TCollectionNotification {
    cnAdded,
    cnRemoved,
    cnExtracted
};

// Aspect to value, at most three entries. An aspect is absent or present (possibly with an empty
// value). Pointer values are freed on replacement, removal, Clear and destruction when the
// dictionary owns them; replacing a value by itself keeps it.
template <class T> class TAspectDictionary {
public:
    using TValue = T;
    static constexpr bool IsPointer = std::is_pointer_v<T>;

    explicit TAspectDictionary(TDictionaryOwnership AOwnership = doNotOwn)
        : FOwnsValues(IsPointer && AOwnership == doOwnsValues)
    {}
    TAspectDictionary(const TAspectDictionary&) = delete;
    TAspectDictionary& operator=(const TAspectDictionary&) = delete;
    virtual ~TAspectDictionary() { RemoveAll(); }

    bool OwnsValues() const { return FOwnsValues; }

    // Enumeration order of the entries: location, function, product.
    static constexpr std::array<TAspectKind, AspectCount> EnumerationOrder{asLocation, asFunction,
                                                                           asProduct};

    // ---- the ordinary dictionary operations ----
    void AddOrSetValue(TAspectKind AKey, const T& AValue)
    {
        CheckAspect(AKey);
        auto& slot = FSlots[AKey];
        if (!slot) {
            slot = AValue;
            ValueNotify(AValue, cnAdded);
            EntryChanged(AKey);
            return;
        }
        T old = *slot;
        slot = AValue;
        ValueNotify(old, cnRemoved);
        ValueNotify(AValue, cnAdded);
        EntryChanged(AKey);
        Release(old, AValue);
    }
    // Raises EListError when the aspect is present already.
    void Add(TAspectKind AKey, const T& AValue)
    {
        if (ContainsKey(AKey))
            throw EListError(QStringLiteral("Duplicates not allowed"));
        AddOrSetValue(AKey, AValue);
    }
    bool TryGetValue(TAspectKind AKey, T& AValue) const
    {
        if (!ContainsKey(AKey))
            return false;
        AValue = *FSlots[AKey];
        return true;
    }
    bool ContainsKey(TAspectKind AKey) const
    {
        return unsigned(AKey) < unsigned(AspectCount) && FSlots[AKey].has_value();
    }
    void Remove(TAspectKind AKey)
    {
        if (!ContainsKey(AKey))
            return;
        T old = *FSlots[AKey];
        FSlots[AKey].reset();
        ValueNotify(old, cnRemoved);
        EntryChanged(AKey);
        Release(old, T());
    }
    // Takes the entry out; its value is neither freed nor counted as removed.
    std::optional<T> ExtractPair(TAspectKind AKey)
    {
        if (!ContainsKey(AKey))
            return std::nullopt;
        T old = *FSlots[AKey];
        FSlots[AKey].reset();
        ValueNotify(old, cnExtracted);
        EntryChanged(AKey);
        return old;
    }
    // Removes every entry (classes below may keep the entries, see their Clear).
    virtual void Clear() { RemoveAll(); }
    int Count() const
    {
        int n = 0;
        for (const auto& slot : FSlots)
            n += slot.has_value();
        return n;
    }
    // The present aspects and their values, in enumeration order.
    TAspectKindArray Keys() const
    {
        TAspectKindArray result;
        for (TAspectKind a : EnumerationOrder)
            if (FSlots[a])
                result.push_back(a);
        return result;
    }
    std::vector<T> Values() const
    {
        std::vector<T> result;
        for (TAspectKind a : EnumerationOrder)
            if (FSlots[a])
                result.push_back(*FSlots[a]);
        return result;
    }

    // ---- the aspect operations ----
    // The empty value of T for an absent aspect.
    T Items(TAspectKind AAspect) const
    {
        CheckAspect(AAspect);
        return FSlots[AAspect] ? *FSlots[AAspect] : T();
    }
    T operator[](TAspectKind AAspect) const { return Items(AAspect); }
    void SetItems(TAspectKind AAspect, const T& AValue) { AddOrSetValue(AAspect, AValue); }
    T GetItem(TAspectKind AAspect) const { return Items(AAspect); }
    void SetItem(TAspectKind AAspect, const T& AValue) { AddOrSetValue(AAspect, AValue); }

    // Copies the present aspects into AArray; absent ones keep what the caller passed.
    void GetAsArray(TAspectArray<T>& AArray) const
    {
        for (TAspectKind a : EnumerationOrder)
            if (FSlots[a])
                AArray[a] = *FSlots[a];
    }
    // Clears, then sets all three aspects in aspect order.
    void SetAsArray(const TAspectArray<T>& AArray)
    {
        Clear();
        for (TAspectKind a : TAspect::AllAspectKinds())
            AddOrSetValue(a, AArray[a]);
    }

    bool All(const TAspectItemPredicate<T>& APredicate) const
    {
        for (TAspectKind a : EnumerationOrder)
            if (FSlots[a] && !APredicate(*FSlots[a]))
                return false;
        return true;
    }
    bool All(const TAspectPredicate& APredicate) const
    {
        for (TAspectKind a : EnumerationOrder)
            if (FSlots[a] && !APredicate(a))
                return false;
        return true;
    }
    bool Any(const TAspectItemPredicate<T>& APredicate) const
    {
        for (TAspectKind a : EnumerationOrder)
            if (FSlots[a] && APredicate(*FSlots[a]))
                return true;
        return false;
    }
    bool Any(const TAspectPredicate& APredicate) const
    {
        for (TAspectKind a : EnumerationOrder)
            if (FSlots[a] && APredicate(a))
                return true;
        return false;
    }

protected:
    // Every value that enters or leaves; freeing of owned values happens after it.
    virtual void ValueNotify(const T& AValue, TCollectionNotification AAction) {}
    // Once for every added, replaced, removed or extracted entry.
    virtual void EntryChanged(TAspectKind AAspect) {}

    void RemoveAll()
    {
        for (TAspectKind a : EnumerationOrder)
            Remove(a);
    }

private:
    void Release(const T& AOld, const T& ANew)
    {
        if constexpr (IsPointer) {
            if (FOwnsValues && AOld && AOld != ANew)
                delete AOld;
        }
    }

    std::array<std::optional<T>, AspectCount> FSlots;
    bool FOwnsValues;
};

// A dictionary of objects (T is the class, the values are T*).
template <class T> class TAspectObjectDictionary : public TAspectDictionary<T*> {
    using TBase = TAspectDictionary<T*>;

public:
    using TBase::TBase;

    // True when every value is nil, also when there are no entries.
    bool Empty() const
    {
        return this->All(TAspectItemPredicate<T*>([](T* AItem) { return AItem == nullptr; }));
    }
    // True when some entry holds exactly this object (nil included).
    bool Exists(const T* AObj) const
    {
        return this->Any(TAspectItemPredicate<T*>([AObj](T* AItem) { return AItem == AObj; }));
    }
    // Every entry, nil values included, in enumeration order.
    void ForEach(const TAspectEnumProc<T*>& AProc) const
    {
        for (TAspectKind a : TBase::EnumerationOrder) {
            T* value;
            if (this->TryGetValue(a, value))
                AProc(a, value);
        }
    }
    void ForEach(const TAspectItemEnumProc<T*>& AProc) const
    {
        ForEach(TAspectEnumProc<T*>([&AProc](TAspectKind, T* AItem) { AProc(AItem); }));
    }
};

class TAspectStringDictionary : public TAspectDictionary<String> {
public:
    TAspectStringDictionary() : TAspectDictionary<String>(doNotOwn) {}
    // True when every stored text is empty, also when there are none.
    bool Empty() const
    {
        return All(TAspectItemPredicate<String>([](String AItem) { return AItem.isEmpty(); }));
    }
};
