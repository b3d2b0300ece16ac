#pragma once

// What a changed reference designation renames along, as the reference rename dialog answers it
// and the document window keeps it between changes.

#include "designations/RefIDKinds.h"

#include <algorithm>

struct TRefRenameStatus {
    // Wherever the whole old designation occurs.
    bool SameFullRefID = false;
    // Wherever that aspect (function, location, product) of the old designation occurs.
    TAspectArray<bool> SameRefAspects{};
    // The pages of the chapter too.
    bool Pages = false;
    bool Related = false;
    bool ShowList = false;

    void Clear() { *this = TRefRenameStatus(); }
    static TRefRenameStatus Empty() { return {}; }
    static TRefRenameStatus Default()
    {
        TRefRenameStatus S;
        S.Related = true;
        S.ShowList = true;
        return S;
    }
    bool NoRename() const { return !SameFullRefID && !SameRefIDAnyAspect(); }
    bool SameRefIDAnyAspect() const { return SameRefIDAspectsCount() > 0; }
    int SameRefIDAspectsCount() const
    {
        return int(std::count(SameRefAspects.begin(), SameRefAspects.end(), true));
    }
    bool IsEmpty() const { return Equals(Empty()); }
    bool Equals(const TRefRenameStatus& A) const { return *this == A; }
    bool operator==(const TRefRenameStatus&) const = default;
};
