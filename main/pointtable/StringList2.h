#pragma once

// The point table's name lists: a sorted string list that compares the upper-case forms code by
// code (duplicates accepted: a lookup lands on the first of equal entries, so a new equal entry
// goes ahead of them), and the signal list of a table being built.

#include "platform/rtl/Classes.h"

#include <QHash>
#include <vector>

namespace VirIdov {

class TStringList2 : public TStringList {
public:
    TStringList2();
    int CompareStrings(const String& s1, const String& s2) const override;
};

using THashTableIndices = std::vector<Integer>;

// Signal names (without regard to case) with the slots of their signals, in the order of the
// sorted list.
class TSignals {
public:
    // Adds the name when missing and appends the slot to it.
    void AddSignal(const String& ASignalName, Integer AHashTableIndex);
    int Count() const { return int(FEntries.size()); }
    // The entries in list order (upper-case forms ascending, code by code).
    void Sort();
    const String& Name(int ASignalIndex) const { return FEntries[size_t(ASignalIndex)].Name; }
    void GetSignalIndices(int ASignalIndex, THashTableIndices& AHashTableIndices) const;

private:
    struct TEntry {
        String Key; // upper-case form
        String Name;
        THashTableIndices Indices;
    };
    std::vector<TEntry> FEntries;
    QHash<String, int> FIndex;
};

} // namespace VirIdov
