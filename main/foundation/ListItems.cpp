#include "foundation/ListItems.h"

#include "foundation/Counters.h"
#include "foundation/TextInternal.h"
#include "foundation/TextUtils.h"

#include <QScopeGuard>
#include <QStringList>

#include <optional>

using textinternal::Trim;
using textinternal::TrimRight;

namespace {

const QChar SectionSign(0x00A7);

String ReduceHashRuns(const String& S)
{
    if (!S.contains(QStringLiteral("##")))
        return S;
    String result;
    result.reserve(S.size());
    for (QChar c : S) {
        if (c != u'#' || !result.endsWith(u'#'))
            result += c;
    }
    return result;
}

// Reads the count of a group or repetition at APos; it must be 1..MaxListExpansion.
bool ReadCount(const String& S, qsizetype& APos, int& ACount)
{
    return textinternal::ReadDigitRun(S, APos, ACount) && ACount >= 1 && ACount <= MaxListExpansion;
}

// Puts the expansion in place of the notation that ends at ANotationEnd; false (and the list
// unchanged) when the result would be too long.
bool ReplaceFront(String& AList, qsizetype ANotationEnd, const QStringList& AItems, QChar ASep)
{
    qsizetype length = AList.size() - ANotationEnd + AItems.size() - 1;
    for (const String& item : AItems)
        length += item.size();
    if (length > MaxExpandedListLength)
        return false;
    AList = AItems.join(ASep) + AList.mid(ANotationEnd);
    return true;
}

// One copy of a group template: its counters "++(start)" and "--(start)" stepped ACopy times.
// Nested groups are copied as they are; their own counters step when they are expanded.
String ApplyCounters(const String& ATemplate, int ACopy)
{
    String result;
    int depth = 0;
    qsizetype i = 0;
    while (i < ATemplate.size()) {
        const QChar c = ATemplate[i];
        if (c == u'{')
            ++depth;
        else if (c == u'}')
            --depth;
        const bool marker =
            depth == 0 && (c == u'+' || c == u'-') && ATemplate.mid(i + 1, 2) == String(c) + u'(';
        const qsizetype close = marker ? ATemplate.indexOf(u')', i + 3) : -1;
        if (close < 0) {
            result += c;
            ++i;
            continue;
        }
        const String start = ATemplate.mid(i + 3, close - i - 3);
        result += IncrementCounterText(start, c == u'+', GuessCounterType(start), ACopy, false);
        i = close + 1;
    }
    return result;
}

// The end of a notation that must close its item: blanks may follow before the separator.
std::optional<qsizetype> ItemEndAfter(const String& AList, qsizetype APos, QChar ASep)
{
    qsizetype end = APos;
    while (end < AList.size() && AList[end] == u' ')
        ++end;
    if (end < AList.size() && AList[end] != ASep)
        return std::nullopt;
    return end;
}

bool ExpandGroup(QChar ASep, String& AList)
{
    if (!AList.startsWith(u'{'))
        return false;
    int depth = 0;
    qsizetype close = -1;
    for (qsizetype i = 0; i < AList.size() && close < 0; ++i) {
        if (AList[i] == u'{')
            ++depth;
        else if (AList[i] == u'}' && --depth == 0)
            close = i;
    }
    if (close < 0 || close + 1 >= AList.size() || AList[close + 1] != u'#')
        return false;
    qsizetype pos = close + 2;
    int count = 0;
    if (!ReadCount(AList, pos, count))
        return false;
    const std::optional<qsizetype> end = ItemEndAfter(AList, pos, ASep);
    if (!end)
        return false;
    const String tmpl = AList.mid(1, close - 1);
    QStringList copies;
    qsizetype length = 0;
    for (int k = 0; k < count && length <= MaxExpandedListLength; ++k) {
        copies.append(ApplyCounters(tmpl, k));
        length += copies.back().size() + 1;
    }
    return length <= MaxExpandedListLength && ReplaceFront(AList, *end, copies, ASep);
}

bool ExpandRepeat(QChar ASep, String& AList)
{
    qsizetype itemEnd = AList.indexOf(ASep);
    if (itemEnd < 0)
        itemEnd = AList.size();
    const qsizetype hash = QStringView(AList).left(itemEnd).indexOf(u'#', 1);
    if (hash < 0)
        return false;
    qsizetype pos = hash + 1;
    int count = 0;
    if (!ReadCount(AList, pos, count))
        return false;
    // What follows the count may only be the symbol-type, state or reference-kind suffix.
    const String suffix = Trim(AList.mid(pos, itemEnd - pos));
    if (!suffix.isEmpty() && suffix[0] != u'=' && suffix[0] != SectionSign && suffix[0] != u'*')
        return false;
    const String item = AList.left(hash) + suffix;
    if (qint64(item.size() + 1) * count > MaxExpandedListLength)
        return false;
    QStringList copies;
    for (int k = 0; k < count; ++k)
        copies.append(item);
    return ReplaceFront(AList, itemEnd, copies, ASep);
}

// The items from AFirst to ALast by stepping the counter of AFirst; nothing when ALast cannot be
// reached (a different prefix, the lowest value reached, or too many items).
std::optional<QStringList> RangeItems(const String& AFirst, const String& ALast)
{
    QStringList items{AFirst};
    const bool up = NaturalCompare(AFirst, ALast) < 0;
    const TNoSys alphabet = GuessCounterType(AFirst);
    const qsizetype maxLength = std::max(AFirst.size(), ALast.size());
    String current = AFirst;
    qsizetype length = current.size();
    while (current != ALast) {
        String next = IncrementCounterText(current, up, alphabet, 1, false);
        length += next.size() + 1;
        if (next == current || next.size() > maxLength || items.size() >= MaxListExpansion ||
            length > MaxExpandedListLength)
            return std::nullopt;
        items.append(next);
        current = std::move(next);
    }
    return items;
}

bool ExpandRange(QChar ASep, String& AList)
{
    if (ASep != u',' && ASep != u';')
        return false;
    const qsizetype first = AList.indexOf(ASep);
    const qsizetype marker = first < 0 ? -1 : AList.indexOf(ASep, first + 1);
    if (marker < 0 || Trim(AList.mid(first + 1, marker - first - 1)) != QStringLiteral(".."))
        return false;
    qsizetype end = AList.indexOf(ASep, marker + 1);
    if (end < 0)
        end = AList.size();
    const String from = Trim(AList.left(first));
    const String to = Trim(AList.mid(marker + 1, end - marker - 1));
    if (from.isEmpty() || to.isEmpty())
        return false;
    const std::optional<QStringList> items = RangeItems(from, to);
    return items && ReplaceFront(AList, end, *items, ASep);
}

// Expands the notations at the front of the list until none is left there. Each round removes
// a notation or a level of braces, so the rounds are few; the bound only guards the loop.
void ExpandListFront(QChar ASep, String& AList)
{
    // Stepping counters selects the thread's counter alphabet; the caller's choice is kept.
    const TNoSys callersAlphabet = CounterType();
    const auto restore = qScopeGuard([callersAlphabet] { SetCounterType(callersAlphabet); });
    for (int round = 0; round < 1000; ++round) {
        if (!ExpandGroup(ASep, AList) && !ExpandRepeat(ASep, AList) && !ExpandRange(ASep, AList))
            return;
    }
}

// Walks the first N items of AList for ExtractListItem and ReplaceListItem: ABefore gets the
// items before the N-th, AItem the N-th, AList what follows it. False without an N-th item.
bool WalkToItem(QChar ASep, int N, String& AList, QStringList& ABefore, String& AItem)
{
    String item;
    for (int i = 1; i <= N; ++i) {
        if (!TakeFirstListItem(true, ASep, AList, item))
            return false;
        if (i < N)
            ABefore.append(item);
    }
    AItem = item;
    return true;
}

void JoinBack(QChar ASep, QStringList AParts, const String& ARest, String& AList)
{
    if (!IsBlank(ARest))
        AParts.append(ARest);
    AList = AParts.join(ASep);
}

} // namespace

bool TakeFirstListItem(bool AExpand, QChar ASeparator, String& AList, String& AItem)
{
    AItem.clear();
    if (IsBlank(AList))
        return false;
    AList = ReduceHashRuns(Trim(AList));
    if (AExpand)
        ExpandListFront(ASeparator, AList);
    const qsizetype sep = AList.indexOf(ASeparator);
    if (sep < 0) {
        AItem = TrimRight(AList);
        AList.clear();
    } else {
        AItem = TrimRight(AList.left(sep));
        AList.remove(0, sep + 1);
    }
    return true;
}

bool TakeFirstListItem(QChar ASeparator, String& AList, String& AItem)
{
    return TakeFirstListItem(false, ASeparator, AList, AItem);
}

void ExtractListItem(QChar ASeparator, int N, String& AList, String& AItem)
{
    if (IsBlank(AList) || N < 1)
        return;
    QStringList before;
    String item;
    String rest = AList;
    if (WalkToItem(ASeparator, N, rest, before, item))
        AItem = item;
    JoinBack(ASeparator, before, rest, AList);
}

void ReplaceListItem(QChar ASeparator, int N, const String& ANewItem, String& AList,
                     String& AOldItem)
{
    if (IsBlank(AList) || N < 1)
        return;
    QStringList before;
    String item;
    String rest = AList;
    if (WalkToItem(ASeparator, N, rest, before, item)) {
        AOldItem = item;
        before.append(ANewItem);
    }
    JoinBack(ASeparator, before, rest, AList);
}

bool GetListItem(int N, bool AExpand, QChar ASeparator, String& AItem, const String& AList)
{
    if (N < 1)
        return false;
    String rest = AList;
    String item;
    for (int i = 1; i <= N; ++i) {
        if (!TakeFirstListItem(AExpand, ASeparator, rest, item))
            return false;
    }
    AItem = item;
    return true;
}
