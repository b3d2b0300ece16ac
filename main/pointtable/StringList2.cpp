/*
 * Orders names by upper-case form and collects slots per signal, with a hash giving each key's
 * position in the entry vector.
 */
#include "pointtable/StringList2.h"

#include <algorithm>

namespace VirIdov {

TStringList2::TStringList2()
{
    SetSorted(true);
    SetDuplicates(dupAccept);
}

int TStringList2::CompareStrings(const String& s1, const String& s2) const
{
    return s1.toUpper().compare(s2.toUpper(), Qt::CaseSensitive);
}

// Adding "Net1" with 5, then "NET1" with 9, leaves one entry named "Net1" holding {5, 9}.
void TSignals::AddSignal(const String& ASignalName, Integer AHashTableIndex)
{
    String key = ASignalName.toUpper();
    auto at = FIndex.constFind(key);
    if (at == FIndex.constEnd()) {
        at = FIndex.insert(key, int(FEntries.size()));
        FEntries.push_back({std::move(key), ASignalName, {}});
    }
    FEntries[size_t(at.value())].Indices.push_back(AHashTableIndex);
}

void TSignals::Sort()
{
    std::stable_sort(FEntries.begin(), FEntries.end(), [](const TEntry& A, const TEntry& B) {
        return A.Key.compare(B.Key, Qt::CaseSensitive) < 0;
    });
    // Sorting moves entries, so the stored positions must be rebuilt or later adds would reach
    // wrong entries.
    FIndex.clear();
    for (int i = 0; i < Count(); ++i)
        FIndex.insert(FEntries[size_t(i)].Key, i);
}

void TSignals::GetSignalIndices(int ASignalIndex, THashTableIndices& AHashTableIndices) const
{
    AHashTableIndices = FEntries[size_t(ASignalIndex)].Indices;
}

} // namespace VirIdov
