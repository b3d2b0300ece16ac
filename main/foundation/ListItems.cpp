#include "foundation/ListItems.h"

#include "foundation/Counters.h"
#include "foundation/TextInternal.h"
#include "foundation/TextUtils.h"

#include <QScopeGuard>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <vector>

using textinternal::Trim;
using textinternal::TrimRight;

namespace {

const QChar SectionSign(0x00A7);

thread_local qint64 ReaderWork = 0;

// An expansion of the notation at the front of a list: its items replace the text up to End.
struct TFrontExpansion {
    qsizetype End = 0;
    QStringList Items;
};

// Reads the count of a group or repetition at APos; it must be 1..MaxListExpansion.
bool ReadCount(QStringView S, qsizetype& APos, int& ACount)
{
    return textinternal::ReadDigitRun(S, APos, ACount) && ACount >= 1 && ACount <= MaxListExpansion;
}

// The expansion when the list it makes stays within MaxExpandedListLength.
std::optional<TFrontExpansion> Fitting(QStringView AList, qsizetype ANotationEnd,
                                       QStringList AItems)
{
    qsizetype length = AList.size() - ANotationEnd + AItems.size() - 1;
    for (const String& item : AItems)
        length += item.size();
    if (length > MaxExpandedListLength)
        return std::nullopt;
    return TFrontExpansion{ANotationEnd, std::move(AItems)};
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
std::optional<qsizetype> ItemEndAfter(QStringView AList, qsizetype APos, QChar ASep)
{
    qsizetype end = APos;
    while (end < AList.size() && AList[end] == u' ')
        ++end;
    if (end < AList.size() && AList[end] != ASep)
        return std::nullopt;
    return end;
}

// The group at the front of AList, whose closing brace is at close (-1 without one).
std::optional<TFrontExpansion> ExpandGroup(QChar ASep, QStringView AList, qsizetype close)
{
    if (close < 0 || close + 1 >= AList.size() || AList[close + 1] != u'#')
        return std::nullopt;
    qsizetype pos = close + 2;
    int count = 0;
    if (!ReadCount(AList, pos, count))
        return std::nullopt;
    const std::optional<qsizetype> end = ItemEndAfter(AList, pos, ASep);
    if (!end)
        return std::nullopt;
    const String tmpl = AList.mid(1, close - 1).toString();
    QStringList copies;
    qsizetype length = 0;
    for (int k = 0; k < count && length <= MaxExpandedListLength; ++k) {
        copies.append(ApplyCounters(tmpl, k));
        length += copies.back().size() + 1;
    }
    if (length > MaxExpandedListLength)
        return std::nullopt;
    return Fitting(AList, *end, std::move(copies));
}

std::optional<TFrontExpansion> ExpandRepeat(QChar ASep, QStringView AList)
{
    qsizetype itemEnd = AList.indexOf(ASep);
    if (itemEnd < 0)
        itemEnd = AList.size();
    ReaderWork += itemEnd;
    const qsizetype hash = AList.left(itemEnd).indexOf(u'#', 1);
    if (hash < 0)
        return std::nullopt;
    qsizetype pos = hash + 1;
    int count = 0;
    if (!ReadCount(AList, pos, count))
        return std::nullopt;
    // What follows the count may only be the symbol-type, state or reference-kind suffix.
    const String suffix = Trim(AList.mid(pos, itemEnd - pos).toString());
    if (!suffix.isEmpty() && suffix[0] != u'=' && suffix[0] != SectionSign && suffix[0] != u'*')
        return std::nullopt;
    const String item = AList.left(hash).toString() + suffix;
    if (qint64(item.size() + 1) * count > MaxExpandedListLength)
        return std::nullopt;
    QStringList copies;
    for (int k = 0; k < count; ++k)
        copies.append(item);
    return Fitting(AList, itemEnd, std::move(copies));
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

std::optional<TFrontExpansion> ExpandRange(QChar ASep, QStringView AList)
{
    if (ASep != u',' && ASep != u';')
        return std::nullopt;
    const qsizetype first = AList.indexOf(ASep);
    const qsizetype marker = first < 0 ? -1 : AList.indexOf(ASep, first + 1);
    ReaderWork += marker < 0 ? AList.size() : marker;
    if (marker < 0 ||
        Trim(AList.mid(first + 1, marker - first - 1).toString()) != QStringLiteral(".."))
        return std::nullopt;
    qsizetype end = AList.indexOf(ASep, marker + 1);
    if (end < 0)
        end = AList.size();
    ReaderWork += end - marker;
    const String from = Trim(AList.left(first).toString());
    const String to = Trim(AList.mid(marker + 1, end - marker - 1).toString());
    if (from.isEmpty() || to.isEmpty())
        return std::nullopt;
    std::optional<QStringList> items = RangeItems(from, to);
    if (!items)
        return std::nullopt;
    return Fitting(AList, end, std::move(*items));
}

// Walks the first N items of AList for ExtractListItem and ReplaceListItem: ABefore gets the
// items before the N-th, AItem the N-th, AList what follows it. False without an N-th item.
bool WalkToItem(QChar ASep, int N, String& AList, QStringList& ABefore, String& AItem)
{
    TListReader reader(AList, ASep, true);
    String item;
    bool found = true;
    for (int i = 1; i <= N && found; ++i) {
        found = reader.Next(item);
        if (found && i < N)
            ABefore.append(item);
    }
    AList = reader.RestText();
    if (found)
        AItem = item;
    return found;
}

void JoinBack(QChar ASep, QStringList AParts, const String& ARest, String& AList)
{
    if (!IsBlank(ARest))
        AParts.append(ARest);
    AList = AParts.join(ASep);
}

} // namespace

TListReader::TListReader(const String& AList, QChar ASeparator, bool AExpand)
    : m_text(AList), m_end(AList.size()), m_unreducedEnd(AList.size()), m_separator(ASeparator),
      m_expand(AExpand)
{}

bool TListReader::Next(String& AItem)
{
    AItem.clear();
    qsizetype first = m_pos;
    while (first < m_end && m_text[first] == u' ')
        ++first;
    ReaderWork += first - m_pos;
    if (first == m_end)
        return false;
    m_pos = first;
    while (m_pos < m_end && m_text[m_pos].unicode() <= u' ')
        ++m_pos;
    while (m_end > m_pos && m_text[m_end - 1].unicode() <= u' ')
        --m_end;
    ReduceNewHashRuns();
    if (m_expand)
        ExpandFront();
    qsizetype sep = Rest().indexOf(m_separator);
    const qsizetype itemLength = sep < 0 ? m_end - m_pos : sep;
    ReaderWork += itemLength;
    AItem = TrimRight(Rest().left(itemLength).toString());
    m_pos = sep < 0 ? m_end : m_pos + sep + 1;
    return true;
}

void TListReader::Skip(qsizetype ACount)
{
    m_pos += std::clamp<qsizetype>(ACount, 0, m_end - m_pos);
}

// Every "#" run in the text an expansion put in becomes one "#"; the rest has none.
void TListReader::ReduceNewHashRuns()
{
    const qsizetype end = std::min(m_unreducedEnd, m_end);
    if (end - m_pos < 2) {
        m_unreducedEnd = m_pos;
        return;
    }
    ReaderWork += end - m_pos;
    const QStringView part = QStringView(m_text).mid(m_pos, end - m_pos);
    if (part.contains(QStringLiteral("##"))) {
        String reduced;
        reduced.reserve(part.size());
        for (QChar c : part) {
            if (c != u'#' || !reduced.endsWith(u'#'))
                reduced += c;
        }
        m_pos = end - reduced.size();
        std::copy(reduced.cbegin(), reduced.cend(), m_text.begin() + m_pos);
        Rewritten(end);
    }
    m_unreducedEnd = m_pos;
}

// Expands the notations at the front of the list until none is left there. Each round removes
// a notation or a level of braces, so the rounds are few; the bound only guards the loop.
void TListReader::ExpandFront()
{
    // Stepping counters selects the thread's counter alphabet; the caller's choice is kept.
    const TNoSys callersAlphabet = CounterType();
    const auto restore = qScopeGuard([callersAlphabet] { SetCounterType(callersAlphabet); });
    for (int round = 0; round < 1000; ++round) {
        std::optional<TFrontExpansion> expansion;
        if (Rest().startsWith(u'{'))
            expansion = ExpandGroup(m_separator, Rest(), FrontGroupClose());
        if (!expansion)
            expansion = ExpandRepeat(m_separator, Rest());
        if (!expansion)
            expansion = ExpandRange(m_separator, Rest());
        if (!expansion)
            return;
        PutInFront(expansion->End, expansion->Items.join(m_separator));
    }
}

// Writes AExpansion in place of the first ANotationEnd characters of the rest. The text behind
// stays where it is; only when the room in front is too small is it moved, into a text with
// more room than it has taken up, so moving costs no more than the expansions written.
void TListReader::PutInFront(qsizetype ANotationEnd, const String& AExpansion)
{
    qsizetype notationEnd = m_pos + ANotationEnd;
    if (AExpansion.size() > notationEnd) {
        const qsizetype restLength = m_end - notationEnd;
        const qsizetype room = 2 * AExpansion.size() + restLength;
        String moved(room + restLength, QChar(u' '));
        std::copy(m_text.cbegin() + notationEnd, m_text.cbegin() + m_end, moved.begin() + room);
        ReaderWork += restLength;
        const qsizetype shift = room - notationEnd;
        m_text = std::move(moved);
        m_end += shift;
        m_shift += shift;
        m_unreducedEnd = std::max<qsizetype>(m_unreducedEnd + shift, 0);
        notationEnd = room;
    }
    ReaderWork += AExpansion.size();
    m_pos = notationEnd - AExpansion.size();
    std::copy(AExpansion.cbegin(), AExpansion.cend(), m_text.begin() + m_pos);
    // A run may go on from the expansion into the first character behind it.
    m_unreducedEnd = std::max(m_unreducedEnd, notationEnd + 1);
    Rewritten(notationEnd);
}

// Where a brace closes depends only on the text behind it, so the closes found stay known until
// the text at or behind their opening brace is rewritten. Every character is scanned once after it
// was last written, which keeps lists of unclosed or deeply nested groups linear.
qsizetype TListReader::FrontGroupClose()
{
    std::vector<qsizetype> open;
    qsizetype i = m_pos;
    while (i < m_end) {
        const QChar c = m_text[i];
        if (c == u'{') {
            const auto known = m_groupClose.find(i - m_shift);
            if (known == m_groupClose.end()) {
                open.push_back(i);
            } else if (known->second == NoGroupClose) {
                break; // the groups around an unclosed one stay unclosed too
            } else if (open.empty()) {
                return known->second + m_shift - m_pos;
            } else {
                i = known->second + m_shift;
            }
        } else if (c == u'}' && !open.empty()) {
            m_groupClose[open.back() - m_shift] = i - m_shift;
            open.pop_back();
            if (open.empty()) {
                ReaderWork += i + 1 - m_pos;
                return i - m_pos;
            }
        }
        ++i;
    }
    ReaderWork += i - m_pos;
    for (const qsizetype o : open)
        m_groupClose[o - m_shift] = NoGroupClose;
    return -1;
}

// The text before AEnd was written anew: the closes found for braces there are void.
void TListReader::Rewritten(qsizetype AEnd)
{
    m_groupClose.erase(m_groupClose.begin(), m_groupClose.lower_bound(AEnd - m_shift));
}

qint64 ListReaderWork()
{
    return ReaderWork;
}

bool TakeFirstListItem(bool AExpand, QChar ASeparator, String& AList, String& AItem)
{
    TListReader reader(AList, ASeparator, AExpand);
    if (!reader.Next(AItem))
        return false;
    AList = reader.RestText();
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
    TListReader reader(AList, ASeparator, AExpand);
    String item;
    for (int i = 1; i <= N; ++i) {
        if (!reader.Next(item))
            return false;
    }
    AItem = item;
    return true;
}
