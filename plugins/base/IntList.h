#pragma once
// Integer lists, integer arrays, rounding to multiples of a step and delimited texts: what the
// plan calculations index their symbols, pins, handles and rows with.

#include "platform/rtl/Types.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

class TStringList;

using TIntArray = std::vector<int32_t>;

// An ordered list of integers, duplicates allowed. An index outside the list raises EListError
// "List index out of bounds (<index>)".
class TIntList {
public:
    TIntList() = default;
    TIntList(std::initializer_list<int32_t> values) : FItems(values) {}

    int Add(int32_t value)
    {
        FItems.push_back(value);
        return int(FItems.size()) - 1;
    }
    void AddArray(const TIntArray& values)
    {
        FItems.insert(FItems.end(), values.begin(), values.end());
    }
    // Before the index; an index at Count appends.
    void Insert(int index, int32_t value);
    void Delete(int index);
    void Clear() { FItems.clear(); }
    int Count() const { return int(FItems.size()); }
    int32_t Items(int index) const
    {
        CheckIndex(index);
        return FItems[std::size_t(index)];
    }
    int32_t operator[](int index) const { return Items(index); }
    void SetItem(int index, int32_t value)
    {
        CheckIndex(index);
        FItems[std::size_t(index)] = value;
    }

    // First / last index of the value, -1 when absent.
    int IndexOf(int32_t value) const;
    int LastIndexOf(int32_t value) const;
    // Removes the first occurrence and returns the value; -1 when absent.
    int32_t Extract(int32_t value);
    // Every occurrence replaced.
    void Subst(int32_t oldValue, int32_t newValue);
    bool IsEqual(const TIntList& other) const { return FItems == other.FItems; }
    // True when at least one element of other is in this list.
    bool Contains(const TIntList& other) const;
    int CountInstances(int32_t value) const;
    // The greatest element, 0 for an empty list.
    int32_t Max() const;
    // The smallest element, 2147483647 for an empty list.
    int32_t Min() const;
    // The last element, -1 for an empty list.
    int32_t Last() const { return FItems.empty() ? -1 : FItems.back(); }
    TIntList Copy() const { return *this; }
    // Every element, in order.
    TIntArray AsArray() const { return FItems; }
    // The distinct values ascending, runs of three or more as "first..last", the others
    // separated by "," ("1..3,5,7,8").
    String AsString() const;
    // New element i is old element order[i]; the old elements order does not name come first,
    // in their old order. A count other than this list's raises EListError "The number of
    // elements in SortList and OrderList are not equal"; the list is then unchanged, as it is
    // after an index outside it.
    void SortByOrderList(const TIntList& order);

    const std::vector<int32_t>& Values() const { return FItems; }

private:
    void CheckIndex(int index) const;

    std::vector<int32_t> FItems;
};

// Integers each with an object the list does not own.
template <class T = void> class TIntListWithObj {
public:
    int Add(int32_t value, T* object)
    {
        FItems.push_back({value, object});
        return int(FItems.size()) - 1;
    }
    int Count() const { return int(FItems.size()); }
    int32_t Items(int index) const { return FItems.at(std::size_t(index)).first; }
    void SetItem(int index, int32_t value) { FItems.at(std::size_t(index)).first = value; }
    T* GetObject(int index) const { return FItems.at(std::size_t(index)).second; }
    void SetObject(int index, T* object) { FItems.at(std::size_t(index)).second = object; }
    void Delete(int index) { FItems.erase(FItems.begin() + index); }
    void Clear() { FItems.clear(); }
    void SortIntAscend()
    {
        SortBy([](int32_t a, int32_t b) { return a < b; });
    }
    void SortIntDescend()
    {
        SortBy([](int32_t a, int32_t b) { return a > b; });
    }

private:
    template <class F> void SortBy(F less)
    {
        std::stable_sort(FItems.begin(), FItems.end(),
                         [&](const auto& a, const auto& b) { return less(a.first, b.first); });
    }
    std::vector<std::pair<int32_t, T*>> FItems;
};

struct TIntPair {
    int32_t ID = 0;
    int32_t Value = 0;
    bool operator==(const TIntPair&) const = default;
};
using TIntPairArray = std::vector<TIntPair>;

// Pairs of an ID and a value, in order; IDs may repeat.
class TIntPairList {
public:
    int Add(int32_t id, int32_t value)
    {
        FItems.push_back({id, value});
        return int(FItems.size()) - 1;
    }
    int Count() const { return int(FItems.size()); }
    TIntPair Items(int index) const;
    void SetItem(int index, const TIntPair& pair) { SetItemValues(index, pair.ID, pair.Value); }
    void SetItemValues(int index, int32_t id, int32_t value);
    // The value of the first pair with the ID; EListError "ID <id> not found" when none has it.
    int32_t GetValue(int32_t id) const;
    bool IDExists(int32_t id) const { return IndexOf(id) >= 0; }
    int IndexOf(int32_t id) const;
    void Delete(int index);
    void Clear() { FItems.clear(); }
    // Stable: equal values keep their order.
    void SortByValues(bool ascend);
    TIntPairList Copy() const { return *this; }
    TIntPairArray AsArray() const { return FItems; }

private:
    TIntPairArray FItems;
};

using TIntListArray = std::vector<const TIntList*>;

inline void CopyIntArray(const TIntArray& a, TIntArray& b)
{
    b = a;
}
void FillIntArray(TIntArray& a, int32_t value);
// True when b[i] equals a[i] for every index of a; ERangeError when b is shorter (a longer b is no
// difference).
bool IntArraysEqual(const TIntArray& a, const TIntArray& b);
// a[start..end]; empty when end < start; ERangeError for an index outside a.
TIntArray CopyIntArrayRange(const TIntArray& a, int start, int end);
// "(1,2,3)"; "()" for none.
String IntArrayToStr(const TIntArray& a);
// "(1, 2)(3)" for each present, non-empty list; empty when there is none.
String IntListArrayToStr(const TIntListArray& lists);
int IntCompareAsc(int32_t a, int32_t b);
int IntCompareDesc(int32_t a, int32_t b);

// Rounding to multiples of step s; division truncates toward zero, so negative values move
// toward zero when floored (-5, 2 gives -4) and ceil gives s * (v div s) + s (-5, 2 gives -2).
// EIntOverflow when the result does not fit, EDivByZero for step 0.
int32_t FloorToMultiple(int32_t v, int32_t s);
int32_t CeilToMultiple(int32_t v, int32_t s);
// The real forms: x truncated toward zero (floor) or rounded to the nearest integer, halves to the
// even one (ceil), then as above; ERangeError when the result does not fit in 32 bits.
int32_t FloorToMultipleF(int32_t s, double x);
int32_t CeilToMultipleF(int32_t s, double x);

// The items joined by delim; an item holding a character of code 0 to 31, a double quote or
// delim is quoted (inner quotes doubled). One empty item gives two double quotes.
String JoinDelimited(const TStringList& list, QChar delim);
// The list cleared and filled with the items of text: control characters around items are
// skipped, a double quote starts a quoted item, another item ends at a control character or delim.
void SplitDelimited(const String& text, QChar delim, TStringList& list);
// When sep occurs in s: first := the text before it, and s loses that text and sep's first
// character; otherwise first := s and s := empty.
void SplitFirstToken(const String& sep, String& s, String& first);
