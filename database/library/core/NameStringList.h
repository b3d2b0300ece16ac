#pragma once

#include "platform/rtl/Classes.h"

// Natural order with trailing blanks ignored: true when A sorts after B.
bool IsNameGreater(const String& A, const String& B);

// The database library's own name list (the drawing model has a class of the same name with
// other members; both can live in one program).
namespace dblib {

// A string list that sorts and searches in natural order (provider names and the like).
class TNameStringList : public TStringList {
public:
    using TStringList::TStringList;

    // Sorts an unsorted list of two or more strings, objects moving with them.
    void Sort() override;
    void NameQuickSort(int L, int R);
    // Binary search of a list in natural order; found only for the exact string. index is the
    // place of S or where it belongs.
    bool Find(const String& S, int& index) const override;
};

} // namespace dblib
