/*
 * Turns delimited text into the items of a TStrings and back, copies lists, sorts rows and
 * resolves percent references to list lines. The three text-reading functions differ only in the
 * TSplitRules they hand to SplitDelimited, which scans the text into a temporary QStringList.
 * FillList then replaces the target's content inside one update bracket. Because the split is
 * complete before the target is touched, a text that raises an error cannot leave the list half
 * filled.
 */
#include "foundation/StringLists.h"

#include "foundation/TextInternal.h"
#include "foundation/TextUtils.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>

namespace {

// How a delimited text is split.
struct TSplitRules {
    QChar Delimiter;
    String Quotes;         // characters that may open a quoted item
    bool BlanksSeparate;   // an unquoted item also ends at a blank
    bool RaiseOnOpenQuote; // a quoted item without closing quote is an error
};

bool IsBlankOrControl(QChar c)
{
    return c.unicode() <= u' ';
}

// Reads the quoted item whose quote character stands at APos; a doubled quote stands for one.
// AClosed tells whether the closing quote was found (otherwise the item runs to the end).
String ReadQuoted(const String& AText, qsizetype& APos, bool& AClosed)
{
    const QChar quote = AText[APos++];
    String result;
    AClosed = false;
    while (APos < AText.size()) {
        const QChar c = AText[APos++];
        if (c != quote) {
            result += c;
        } else if (APos < AText.size() && AText[APos] == quote) {
            result += quote;
            ++APos;
        } else {
            AClosed = true;
            break;
        }
    }
    return result;
}

// Each pass reads one item at pos, then steps over blanks and at most one delimiter, so "a,,b"
// gives "a", "" and "b". The text "a b" is two items with BlanksSeparate and one without it.
QStringList SplitDelimited(const String& AText, const TSplitRules& ARules)
{
    QStringList items;
    const qsizetype n = AText.size();
    qsizetype pos = 0;
    auto skipBlanks = [&] {
        while (pos < n && IsBlankOrControl(AText[pos]))
            ++pos;
    };
    skipBlanks();
    while (pos < n) {
        if (ARules.Quotes.contains(AText[pos])) {
            bool closed = false;
            items.append(ReadQuoted(AText, pos, closed));
            if (!closed && ARules.RaiseOnOpenQuote)
                throw EConvertError(
                    QStringLiteral("Missing closing quote in the list \"%1\"").arg(AText));
        } else {
            const qsizetype start = pos;
            while (pos < n && AText[pos] != ARules.Delimiter &&
                   !(ARules.BlanksSeparate ? IsBlankOrControl(AText[pos])
                                           : AText[pos].unicode() < u' '))
                ++pos;
            items.append(AText.mid(start, pos - start));
        }
        // An item need not be followed by a delimiter: after the closing quote in "\"a\"b" the
        // next pass simply starts a new item at b.
        skipBlanks();
        if (pos < n && AText[pos] == ARules.Delimiter) {
            // The loop would end without reading an item behind a final delimiter, so the empty
            // one is added here. It must be the very last character: "a," gives two items, but "a,
            // " with a blank behind it gives one.
            if (pos + 1 == n)
                items.append(String());
            ++pos;
            skipBlanks();
        }
    }
    return items;
}

// Keeps a list in its update state for the lifetime of the guard, also when filling it fails.
class TUpdateGuard {
public:
    explicit TUpdateGuard(TStrings* AList) : FList(AList) { FList->BeginUpdate(); }
    ~TUpdateGuard() { FList->EndUpdate(); }
    TUpdateGuard(const TUpdateGuard&) = delete;
    TUpdateGuard& operator=(const TUpdateGuard&) = delete;

private:
    TStrings* FList;
};

void FillList(TStrings* AList, const QStringList& AItems)
{
    TUpdateGuard guard(AList);
    AList->Clear();
    for (const String& item : AItems)
        AList->Add(item);
}

} // namespace

void SetDelimitedTextStrict(const String& AText, TStrings* AList)
{
    FillList(AList, SplitDelimited(AText, {AList->Delimiter(), AList->QuoteChar(), false, false}));
}

void SetDelimitedTextAnyQuote(TStrings* AList, const String& AText)
{
    const String quotes = QStringLiteral("\"'") + AList->QuoteChar();
    FillList(AList, SplitDelimited(AText, {AList->Delimiter(), quotes, false, false}));
}

void SetDelimitedList(QChar ADelimiter, const String& AText, TStrings* AList)
{
    FillList(AList, SplitDelimited(AText, {ADelimiter, QStringLiteral("\""), true, true}));
}

void ListToCommaText(QChar ADelimiter, const TStrings* AList, String& S)
{
    S.clear();
    for (int i = 0; i < AList->Count(); ++i) {
        if (i > 0)
            S += ADelimiter;
        S += AList->Strings(i);
    }
}

TStrings* AssignStringList(TStrings* ADest, const TStrings* ASrc)
{
    if (ADest == nullptr)
        return nullptr;
    // ADest is emptied before ASrc is read, so the two must be different lists. A null ASrc just
    // leaves ADest empty.
    TUpdateGuard guard(ADest);
    ADest->Clear();
    if (ASrc != nullptr)
        ADest->AddStrings(ASrc);
    return ADest;
}

TStringList* NewStringListWithZero()
{
    auto* list = new TStringList;
    list->Add(QStringLiteral("0"));
    return list;
}

void SortRowsByColumn(QList<QStringList>& ARows, int AColumn, int AFirst, int ALast)
{
    // The limits are clamped to the rows that exist: -3 to 99 on five rows sorts rows 0 to 4. A
    // range of fewer than two rows needs no sorting.
    const qsizetype first = std::max(AFirst, 0);
    const qsizetype last = std::min<qsizetype>(ALast, ARows.size() - 1);
    if (first >= last || AColumn < 0)
        return;
    const auto cell = [AColumn](const QStringList& row) { return row.value(AColumn); };
    std::stable_sort(ARows.begin() + first, ARows.begin() + last + 1,
                     [&](const QStringList& a, const QStringList& b) {
                         return NaturalCompare(cell(a), cell(b)) < 0;
                     });
}

bool ResolvePercentIndex(const TStrings* AList, String& S)
{
    if (AList == nullptr || !S.startsWith(u'%'))
        return false;
    // The blanks are trimmed first because TryParseWholeNumber accepts none. With three lines, "%
    // 2" yields the last one, while "%3" is refused and S stays.
    int n = 0;
    if (!textinternal::TryParseWholeNumber(textinternal::Trim(S.mid(1)), n) || n < 0 ||
        n >= AList->Count())
        return false;
    S = AList->Strings(n);
    return true;
}
