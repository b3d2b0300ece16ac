/*
 * Holds the work behind the integer and pair lists and the free functions for arrays, rounding and
 * delimited text. The list methods here that take an index check it before they touch the vector
 * and raise EListError, while array ranges raise ERangeError. Rounding widens to 64 bits, rounds
 * there and narrows last; the real forms first turn the double into an integer. JoinDelimited and
 * SplitDelimited belong together: the quotes one adds are taken off by the other.
 */
#include "IntList.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"

#include <QStringList>

#include <cmath>
#include <limits>

namespace {

[[noreturn]] void RaiseListIndex(int index)
{
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

// Takes the condition that must hold, not the failure.
void CheckRange(bool inside)
{
    if (!inside)
        throw ERangeError(QStringLiteral("Range check error"));
}

// The flag picks just the exception class: ERangeError for the real forms, EIntOverflow for the
// integer ones. 2147483647 still passes, 2147483648 raises.
int32_t FitInt32(int64_t value, bool real)
{
    if (value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<int32_t>::max()) {
        if (real)
            throw ERangeError(QStringLiteral("Range check error"));
        throw EIntOverflow(QStringLiteral("Integer overflow"));
    }
    return int32_t(value);
}

// In 64 bits, so that only the result can overflow.
int64_t FloorMultiple64(int64_t v, int64_t s)
{
    if (s == 0)
        throw EDivByZero(QStringLiteral("Division by zero"));
    // The quotient truncates toward zero: 7 with step 5 gives 5 * 1 = 5, and -7 gives 5 * -1 = -5.
    // An exact multiple is returned as it is.
    return v % s == 0 ? v : s * (v / s);
}

int64_t CeilMultiple64(int64_t v, int64_t s)
{
    if (s == 0)
        throw EDivByZero(QStringLiteral("Division by zero"));
    // 7 with step 5 gives 5 * 1 + 5 = 10. The test for an exact multiple keeps 10 at 10; without
    // it the added step would make 15.
    return v % s == 0 ? v : s * (v / s) + s;
}

// The negated comparison also catches NaN, which compares false with everything, and the
// infinities; converting those to an integer would be undefined.
int64_t RealToInt64(double x)
{
    // Beyond this the result cannot fit in 32 bits anyway.
    if (!(std::fabs(x) < 9.0e15))
        throw ERangeError(QStringLiteral("Range check error"));
    return int64_t(x);
}

// A space has code 32 and so forces no quotes: with a comma as delim, the item a b stays bare.
bool NeedsQuotes(const String& item, QChar delim)
{
    for (const QChar c : item)
        if (c.unicode() < 32 || c == u'"' || c == delim)
            return true;
    return false;
}

} // namespace

void TIntList::CheckIndex(int index) const
{
    if (index < 0 || std::size_t(index) >= FItems.size())
        RaiseListIndex(index);
}

void TIntList::Insert(int index, int32_t value)
{
    // Not CheckIndex, because an index equal to Count is valid here.
    if (index < 0 || std::size_t(index) > FItems.size())
        RaiseListIndex(index);
    FItems.insert(FItems.begin() + index, value);
}

void TIntList::Delete(int index)
{
    CheckIndex(index);
    FItems.erase(FItems.begin() + index);
}

int TIntList::IndexOf(int32_t value) const
{
    const auto at = std::find(FItems.begin(), FItems.end(), value);
    return at == FItems.end() ? -1 : int(at - FItems.begin());
}

int TIntList::LastIndexOf(int32_t value) const
{
    const auto at = std::find(FItems.rbegin(), FItems.rend(), value);
    // rend() - at counts the elements from the front up to and including the match. In {4, 7, 4}
    // the search for 4 stops at once, the distance is 3 and the index 2.
    return at == FItems.rend() ? -1 : int(FItems.rend() - at) - 1;
}

int32_t TIntList::Extract(int32_t value)
{
    const int at = IndexOf(value);
    // A stored -1 is also returned as -1, so a caller whose lists may hold it has to ask IndexOf
    // first.
    if (at < 0)
        return -1;
    FItems.erase(FItems.begin() + at);
    return value;
}

void TIntList::Subst(int32_t oldValue, int32_t newValue)
{
    std::replace(FItems.begin(), FItems.end(), oldValue, newValue);
}

bool TIntList::Contains(const TIntList& other) const
{
    return std::any_of(other.FItems.begin(), other.FItems.end(),
                       [&](int32_t v) { return IndexOf(v) >= 0; });
}

int TIntList::CountInstances(int32_t value) const
{
    return int(std::count(FItems.begin(), FItems.end(), value));
}

int32_t TIntList::Max() const
{
    return FItems.empty() ? 0 : *std::max_element(FItems.begin(), FItems.end());
}

int32_t TIntList::Min() const
{
    return FItems.empty() ? std::numeric_limits<int32_t>::max()
                          : *std::min_element(FItems.begin(), FItems.end());
}

String TIntList::AsString() const
{
    // Works on a copy, so the list keeps its own order.
    std::vector<int32_t> values = FItems;
    std::sort(values.begin(), values.end());
    // unique drops adjacent duplicates, so it depends on the sort above. A duplicate left in would
    // break a run, as the next value must be exactly one greater.
    values.erase(std::unique(values.begin(), values.end()), values.end());
    QStringList parts;
    for (std::size_t i = 0; i < values.size();) {
        std::size_t end = i; // last of the run of consecutive values from i
        // Compared in 64 bits, since adding 1 to 2147483647 would overflow 32.
        while (end + 1 < values.size() && int64_t(values[end + 1]) == int64_t(values[end]) + 1)
            ++end;
        // A distance of 2 means three values. From 1, 2, 3, 5, 7, 8 the first pass has i = 0 and
        // end = 2 and writes 1..3; 7 and 8 have distance 1 and are written singly.
        if (end - i >= 2) {
            parts << String::number(values[i]) + QStringLiteral("..") + String::number(values[end]);
        } else {
            for (std::size_t k = i; k <= end; ++k)
                parts << String::number(values[k]);
        }
        i = end + 1;
    }
    return parts.join(u',');
}

void TIntList::SortByOrderList(const TIntList& order)
{
    if (order.Count() != Count())
        throw EListError(
            QStringLiteral("The number of elements in SortList and OrderList are not equal"));
    // Marks the old positions that order names. With equal counts some stay unmarked just when
    // order repeats an index: {10, 20, 30} by {2, 2, 0} gives 20, 30, 30, 10, one element more
    // than before.
    std::vector<bool> named(FItems.size(), false);
    for (const int32_t index : order.FItems) {
        CheckIndex(index);
        named[std::size_t(index)] = true;
    }
    std::vector<int32_t> sorted;
    sorted.reserve(FItems.size());
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (!named[i])
            sorted.push_back(FItems[i]);
    for (const int32_t index : order.FItems)
        sorted.push_back(FItems[std::size_t(index)]);
    // Assigned last, after every index has been checked, so an exception above leaves the list as
    // it was.
    FItems = std::move(sorted);
}

TIntPair TIntPairList::Items(int index) const
{
    if (index < 0 || index >= Count())
        RaiseListIndex(index);
    return FItems[std::size_t(index)];
}

void TIntPairList::SetItemValues(int index, int32_t id, int32_t value)
{
    if (index < 0 || index >= Count())
        RaiseListIndex(index);
    FItems[std::size_t(index)] = {id, value};
}

int32_t TIntPairList::GetValue(int32_t id) const
{
    const int at = IndexOf(id);
    if (at < 0)
        throw EListError(QStringLiteral("ID %1 not found").arg(id));
    return FItems[std::size_t(at)].Value;
}

int TIntPairList::IndexOf(int32_t id) const
{
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].ID == id)
            return int(i);
    return -1;
}

void TIntPairList::Delete(int index)
{
    if (index < 0 || index >= Count())
        RaiseListIndex(index);
    FItems.erase(FItems.begin() + index);
}

void TIntPairList::SortByValues(bool ascend)
{
    std::stable_sort(FItems.begin(), FItems.end(), [ascend](const TIntPair& a, const TIntPair& b) {
        // Both directions need a strict comparison. Negating the ascending one would make equal
        // values precede each other, which stable_sort does not allow.
        return ascend ? a.Value < b.Value : a.Value > b.Value;
    });
}

void FillIntArray(TIntArray& a, int32_t value)
{
    std::fill(a.begin(), a.end(), value);
}

bool IntArraysEqual(const TIntArray& a, const TIntArray& b)
{
    // Must come before std::equal, which reads as many elements of b as a has.
    CheckRange(b.size() >= a.size());
    return std::equal(a.begin(), a.end(), b.begin());
}

TIntArray CopyIntArrayRange(const TIntArray& a, int start, int end)
{
    // Tested before the range, so a reversed pair gives an empty array even when its indexes lie
    // outside a.
    if (end < start)
        return {};
    CheckRange(start >= 0 && std::size_t(end) < a.size());
    // end is inclusive, hence the + 1: 1 to 2 of {5, 6, 7} gives {6, 7}.
    return TIntArray(a.begin() + start, a.begin() + end + 1);
}

String IntArrayToStr(const TIntArray& a)
{
    QStringList parts;
    for (const int32_t v : a)
        parts << String::number(v);
    return u'(' + parts.join(u',') + u')';
}

String IntListArrayToStr(const TIntListArray& lists)
{
    String result;
    for (const TIntList* list : lists) {
        if (!list || list->Count() == 0)
            continue;
        QStringList parts;
        for (const int32_t v : list->Values())
            parts << String::number(v);
        result += u'(' + parts.join(QStringLiteral(", ")) + u')';
    }
    return result;
}

int IntCompareAsc(int32_t a, int32_t b)
{
    // Compares instead of subtracting, as 2147483647 - (-1) would overflow.
    return a < b ? -1 : a > b ? 1 : 0;
}

int IntCompareDesc(int32_t a, int32_t b)
{
    return -IntCompareAsc(a, b);
}

int32_t FloorToMultiple(int32_t v, int32_t s)
{
    return FitInt32(FloorMultiple64(v, s), false);
}

int32_t CeilToMultiple(int32_t v, int32_t s)
{
    return FitInt32(CeilMultiple64(v, s), false);
}

int32_t FloorToMultipleF(int32_t s, double x)
{
    return FitInt32(FloorMultiple64(RealToInt64(std::trunc(x)), s), true);
}

// The rounding to an integer comes before the step is applied: with step 5, 10.4 becomes 10 and
// stays 10, while 10.6 becomes 11 and gives 15.
int32_t CeilToMultipleF(int32_t s, double x)
{
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    return FitInt32(CeilMultiple64(RealToInt64(std::nearbyint(x)), s), true);
}

String JoinDelimited(const TStringList& list, QChar delim)
{
    // Joined plainly, one empty item would look like an empty list. SplitDelimited reads the two
    // quotes back as one empty item.
    if (list.Count() == 1 && list[0].isEmpty())
        return QStringLiteral("\"\"");
    String result;
    for (int i = 0; i < list.Count(); ++i) {
        String item = list[i];
        if (NeedsQuotes(item, delim))
            item = u'"' + item.replace(u'"', QStringLiteral("\"\"")) + u'"';
        if (i > 0)
            result += delim;
        result += item;
    }
    return result;
}

void SplitDelimited(const String& text, QChar delim, TStringList& list)
{
    list.BeginUpdate();
    list.Clear();
    const qsizetype n = text.size();
    // A NUL ends the text, as it ends a zero-terminated one.
    auto at = [&](qsizetype i) { return i < n ? text[i] : QChar(); };
    // Code 0 is left out on purpose of the loops below: at() returns it past the end, so counting
    // it as a control character would keep them skipping forever.
    auto control = [](QChar c) { return c.unicode() >= 1 && c.unicode() <= 31; };
    qsizetype i = 0;
    while (control(at(i)))
        ++i;
    while (!at(i).isNull()) {
        String item;
        if (at(i) == u'"') {
            ++i;
            while (!at(i).isNull()) {
                if (at(i) == u'"') {
                    // A quote followed by another is a literal one; a quote followed by anything
                    // else, or by the end, closes the item.
                    if (at(i + 1) != u'"') {
                        ++i;
                        break;
                    }
                    ++i;
                }
                item += at(i);
                ++i;
            }
        } else {
            const qsizetype start = i;
            while (!at(i).isNull() && at(i).unicode() >= 32 && at(i) != delim)
                ++i;
            item = text.mid(start, i - start);
        }
        // Added even when empty, so a,,b gives three items.
        list.Add(item);
        while (control(at(i)))
            ++i;
        // The delimiter is optional: after a closing quote or a control character the next item
        // may start directly.
        if (at(i) == delim) {
            ++i;
            while (control(at(i)))
                ++i;
        }
    }
    list.EndUpdate();
}

void SplitFirstToken(const String& sep, String& s, String& first)
{
    const qsizetype p = s.indexOf(sep);
    if (p < 0) {
        first = s;
        s.clear();
        return;
    }
    // Copied before s is cut, so s and first must be different strings.
    first = s.left(p);
    s.remove(0, p + 1);
}
