#pragma once

// Free names against a set of used names that grows while a call names symbols. A name walks up
// its counter while its full form is used, as FindFreeName walks; walks already made are
// remembered, so naming many symbols of one prefix does not walk the used range again each time.

#include "foundation/Counters.h"
#include "platform/rtl/Types.h"

#include <QHash>
#include <QSet>

class TStrings;

class TFreeNameSearch {
public:
    explicit TFreeNameSearch(TFullNameFunc AFullName) : FFullName(std::move(AFullName)) {}
    // The full forms in use (compared exactly, as a sorted name list compares).
    void Add(const String& AFullName) { FUsed.insert(AFullName); }
    void AddAll(const TStrings& AList);
    bool Used(const String& AFullName) const { return FUsed.contains(AFullName); }
    int Count() const { return int(FUsed.size()); }
    // What FindFreeName finds from AStart against the used names.
    TNameStrRec Find(const TNameStrRec& AStart, bool AFirstRun, TNoSys ANoSys, Integer AStartNo);

private:
    TFullNameFunc FFullName;
    QSet<String> FUsed;
    // A used full form met on a walk, and the name that walk ended at.
    QHash<String, TNameStrRec> FSkip;
};
