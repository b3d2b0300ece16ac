#include "wizard/CompSymbolSyntax.h"

#include "foundation/CodePageNames.h"
#include "foundation/Language.h"
#include "foundation/ListItems.h"
#include "foundation/ProgramState.h"
#include "foundation/SymbolStrings.h"
#include "foundation/TextUtils.h"
#include "wizard/WizardComponent.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <functional>
#include <string_view>
#include <utility>

namespace {

// Field texts are short: they are built on the stack and made a string once.
class TTextBuffer {
public:
    void Append(QStringView AText) { FText.append(AText.utf16(), AText.size()); }
    void Append(char16_t AChar) { FText.push_back(AChar); }
    void AppendNumber(int ANumber)
    {
        if (ANumber < 0) {
            Append(QString::number(ANumber));
            return;
        }
        char16_t digits[10];
        int size = 0;
        do {
            digits[size++] = char16_t(u'0' + ANumber % 10);
            ANumber /= 10;
        } while (ANumber > 0);
        while (size > 0)
            Append(digits[--size]);
    }
    // As QString::chop: never below empty.
    void Chop(qsizetype ACount) { FText.resize(qMax<qsizetype>(0, FText.size() - ACount)); }
    void Clear() { FText.resize(0); }
    // Every ";;" made ";", left to right as QString::replace does it.
    void CollapseDoubleSemicolons()
    {
        qsizetype w = 0;
        for (qsizetype r = 0; r < FText.size(); ++r) {
            FText[w++] = FText[r];
            if (FText[r] == u';' && r + 1 < FText.size() && FText[r + 1] == u';')
                ++r;
        }
        FText.resize(w);
    }
    QStringView View() const { return QStringView(FText.constData(), FText.size()); }
    String ToString() const { return View().toString(); }

private:
    QVarLengthArray<char16_t, 256> FText;
};

// A component has at most MaxSavedEntries symbols: a count above that is damage or hostile, and
// taken as it stands it would ask for that many records.
bool WithinSymbolLimit(qint64 ACount)
{
    return ACount <= MaxSavedEntries;
}

// A count text of "#": one trailing ";" and then one trailing ")" come off; the character taken
// off last goes back behind the entry ("K1(A#2)" counts 2 of "K1(A)"). Ok only for a count
// above 0 and within the symbol limit; Hash where the item's name ends.
struct TCount {
    qsizetype Hash;
    char16_t Back;
    int Count;
    bool Ok;
};

TCount ReadCount(QStringView AItem)
{
    const qsizetype hash = FindLastChar(AItem, u'#');
    QStringView count = AItem.mid(hash + 1);
    char16_t back = 0;
    if (count.endsWith(u';')) {
        count.chop(1);
        back = u';';
    }
    if (count.endsWith(u')')) {
        count.chop(1);
        back = u')';
    }
    bool ok = !count.isEmpty() && std::all_of(count.begin(), count.end(), IsDigitChar);
    const int n = ok ? count.toInt(&ok) : 0;
    return {hash, back, n, ok && n > 0 && WithinSymbolLimit(n)};
}

QStringView FileNameOnly(QStringView AName)
{
    qsizetype start = AName.size();
    while (start > 0 && AName[start - 1] != u'/' && AName[start - 1] != u'\\')
        --start;
    return AName.mid(start);
}

// Without folder and extension; "#" entries are geometry texts, not file names.
QStringView BareSymbolName(QStringView AName)
{
    if (AName.startsWith(u'#'))
        return AName;
    QStringView name = FileNameOnly(AName);
    const qsizetype dot = FindLastChar(name, u'.');
    if (dot > 0)
        name.truncate(dot);
    return name;
}

// The number before "*": a short run of digits read directly, anything else as toInt reads it.
int AlternativeNumber(QStringView AText)
{
    if (AText.isEmpty() || AText.size() > 9)
        return AText.toInt();
    int n = 0;
    for (const QChar c : AText) {
        if (c.unicode() < u'0' || c.unicode() > u'9')
            return AText.toInt();
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

// Each "|" alternative of AText, empty ones too, as tokenize gives them but without the general
// string search; false when ATake stopped the walk by giving false.
template <class TTake> bool ForEachAlternative(QStringView AText, TTake ATake)
{
    for (qsizetype start = 0;;) {
        const qsizetype bar = FindChar(AText, u'|', start);
        if (!ATake(bar < 0 ? AText.mid(start) : AText.mid(start, bar - start)))
            return false;
        if (bar < 0)
            return true;
        start = bar + 1;
    }
}

bool IsCountable(QStringView AItem)
{
    return !AItem.isEmpty() && !AItem.startsWith(u'#') && !HasChar(AItem, u'|');
}

void AppendRun(TTextBuffer& AOut, QStringView AItem, int ACount)
{
    if (ACount == 1 || AItem.isEmpty()) {
        AOut.Append(AItem);
    } else if (AItem.endsWith(u')')) {
        AOut.Append(AItem.chopped(1));
        AOut.Append(u'#');
        AOut.AppendNumber(ACount);
        AOut.Append(u')');
    } else {
        AOut.Append(AItem);
        AOut.Append(u'#');
        AOut.AppendNumber(ACount);
    }
}

struct TRun {
    qsizetype First;
    int Count;
};
using TRuns = QVarLengthArray<TRun, 16>;

// Runs of equal consecutive items: only countable items form runs longer than one.
void FindRuns(const TSplitItems& AItems, TRuns& ARuns)
{
    ARuns.clear();
    for (qsizetype i = 0; i < AItems.size();) {
        qsizetype j = i + 1;
        if (IsCountable(AItems[i]))
            while (j < AItems.size() && AItems[j] == AItems[i])
                ++j;
        ARuns.push_back({i, int(j - i)});
        i = j;
    }
}

// Each run written as AppendRunCount writes it, joined by ";".
void AppendRuns(TTextBuffer& AOut, const TSplitItems& AItems, const TRuns& ARuns)
{
    for (qsizetype r = 0; r < ARuns.size(); ++r) {
        if (r > 0)
            AOut.Append(u';');
        AppendRun(AOut, AItems[ARuns[r].First], ARuns[r].Count);
    }
}

void AppendCompressedRuns(TTextBuffer& AOut, const TSplitItems& AItems)
{
    TRuns runs;
    FindRuns(AItems, runs);
    AppendRuns(AOut, AItems, runs);
}

// Through std::less: the part may lie in another buffer altogether.
bool Inside(QStringView APart, QStringView AText)
{
    const std::less_equal<const QChar*> notAfter;
    return notAfter(AText.data(), APart.data()) &&
           notAfter(APart.data() + APart.size(), AText.data() + AText.size());
}

// Splitting the joined runs again gives the runs' own texts when every item is a non-empty piece
// of the text itself (no merged group, carried prefix or file line, which alone hold ";" or lead
// to a prefix run, and no empty item, which the text's end would drop) and the last one ends in
// no blank, which the end of the joined text would trim.
bool RunsSplitBackAlike(const TSplitItems& AItems, QStringView AText)
{
    for (qsizetype i = 0; i < AItems.size(); ++i)
        if (AItems[i].isEmpty() || !AItems.IsPiece(i) || !Inside(AItems[i], AText))
            return false;
    return !AItems.empty() && !AItems[AItems.size() - 1].back().isSpace();
}

// Without runs the joined items are the text itself (less one closing ";") when each item
// follows the one before behind a single ";".
bool JoinsBackToText(const TSplitItems& AItems, QStringView AText)
{
    if (AItems.empty() || AItems[0].data() != AText.data())
        return false;
    for (qsizetype i = 1; i < AItems.size(); ++i)
        if (AItems[i].data() != AItems[i - 1].data() + AItems[i - 1].size() + 1)
            return false;
    const qsizetype end =
        AItems[AItems.size() - 1].data() + AItems[AItems.size() - 1].size() - AText.data();
    return end == AText.size() || (end + 1 == AText.size() && AText.endsWith(u';'));
}

// The alternatives of a "[..|..]" group compressed each, or the item as it is, and ";".
void AppendGroupCompressed(TTextBuffer& AOut, QStringView AItem, TSplitItems& AParts)
{
    if (AItem.size() >= 3 && AItem.startsWith(u'[') && AItem.endsWith(u']') &&
        HasChar(AItem, u'|')) {
        AOut.Append(u'[');
        bool first = true;
        ForEachAlternative(AItem.mid(1, AItem.size() - 2), [&](QStringView AAlternative) {
            if (!first)
                AOut.Append(u'|');
            first = false;
            SplitListItems(u';', AAlternative, AParts, false);
            AppendCompressedRuns(AOut, AParts);
            return true;
        });
        AOut.Append(u"];");
    } else {
        AOut.Append(AItem);
        AOut.Append(u';');
    }
}

// AText compressed into AOut: runs of equal items counted, then the alternatives of each group
// of the counted text.
void CompressRunsOf(QStringView AText, TTextBuffer& AOut)
{
    TSplitItems items;
    SplitListItems(u';', AText, items, true);
    TSplitItems parts;
    if (items.size() == 1) {
        // The counted text is the text itself, and so are its items.
        if (HasChar(AText, u'|'))
            AppendGroupCompressed(AOut, items[0], parts);
        else
            AOut.Append(AText);
        return;
    }
    TRuns runs;
    FindRuns(items, runs);
    const bool alike = RunsSplitBackAlike(items, AText);
    QStringView counted = AText;
    TTextBuffer joined;
    if (runs.size() == items.size() && JoinsBackToText(items, AText)) {
        const QStringView last = items[items.size() - 1];
        if (last.data() + last.size() != AText.data() + AText.size())
            counted.chop(1);
    } else {
        AppendRuns(joined, items, runs);
        counted = joined.View();
    }
    if (!HasChar(counted, u'|')) {
        AOut.Append(counted);
        return;
    }
    if (alike) {
        TTextBuffer run;
        for (const TRun& r : runs) {
            if (r.Count == 1) {
                AppendGroupCompressed(AOut, items[r.First], parts);
            } else {
                run.Clear();
                AppendRun(run, items[r.First], r.Count);
                AppendGroupCompressed(AOut, run.View(), parts);
            }
        }
    } else {
        SplitListItems(u';', counted, items, true);
        for (qsizetype i = 0; i < items.size(); ++i)
            AppendGroupCompressed(AOut, items[i], parts);
    }
}

} // namespace

int GetSymbCountNumber(String& AEntry, bool& ADiffSymbols)
{
    if (!HasChar(AEntry, u'|')) {
        ADiffSymbols = false;
        if (!HasChar(AEntry, u'#'))
            return 1;
        // "#12" alone is a geometry text, and a "#" at the end no count.
        if (AEntry.startsWith(u'#') && FindChar(AEntry, u'#', 1) < 0)
            return 1;
        if (FindLastChar(AEntry, u'#') + 1 >= AEntry.size())
            return 1;
        // An invalid count leaves the entry as it was read.
        const TCount count = ReadCount(AEntry);
        if (!count.Ok)
            return -1;
        AEntry.truncate(count.Hash);
        if (count.Back != 0)
            AEntry += QChar(count.Back);
        return count.Count;
    }

    ADiffSymbols = true;
    TTextBuffer bracketsOff;
    for (const QChar c : std::as_const(AEntry))
        if (c != u'[')
            bracketsOff.Append(c.unicode());
    QStringView text = bracketsOff.View();
    // Without a count behind it the closing bracket alone goes.
    TTextBuffer closeOff;
    int repeat = 1;
    const qsizetype close = FindChar(text, u']');
    if (close >= 0) {
        const qsizetype hash = FindChar(text, u'#', close);
        if (hash >= 0) {
            const QStringView repeatText = text.mid(hash + 1).trimmed();
            bool ok = false;
            const int n = repeatText.toInt(&ok);
            // Digits too many for a number are a repeat beyond every limit, not a text.
            if (!ok && !repeatText.isEmpty() &&
                std::all_of(repeatText.begin(), repeatText.end(), IsDigitChar))
                return -1;
            repeat = ok && n > 0 ? n : 1;
            text.truncate(close);
        } else {
            closeOff.Append(text.left(close));
            closeOff.Append(text.mid(close + 1));
            text = closeOff.View();
        }
    }
    TTextBuffer expanded;
    int items = 0;
    int number = 0;
    TSplitItems parts;
    const bool counted = ForEachAlternative(text, [&](QStringView AAlternative) {
        // The prefix "n*" of each alternative, written once per item.
        TTextBuffer prefix;
        prefix.AppendNumber(++number);
        prefix.Append(u'*');
        SplitListItems(u';', AAlternative, parts, false);
        for (qsizetype p = 0; p < parts.size(); ++p) {
            const QStringView part = parts[p];
            int count = 1;
            QStringView item = part;
            char16_t back = 0;
            const qsizetype hash = FindLastChar(part, u'#');
            if (hash >= 0 && hash + 1 < part.size()) {
                const TCount c = ReadCount(part);
                if (!c.Ok)
                    return false;
                count = c.Count;
                item = part.left(c.Hash);
                back = c.Back;
            }
            for (int k = 0; k < count; ++k) {
                expanded.Append(prefix.View());
                expanded.Append(item);
                if (back != 0)
                    expanded.Append(back);
                expanded.Append(u';');
            }
            items += count;
            if (!WithinSymbolLimit(items))
                return false;
        }
        return true;
    });
    if (!counted || !WithinSymbolLimit(qint64(items) * repeat))
        return -1;
    AEntry = repeat == 1 ? expanded.ToString() : expanded.ToString().repeated(repeat);
    return items * repeat;
}

namespace {

// Whether the ASCII text ANeedle is in AText (the string search is slow for these short texts).
bool HasAscii(QStringView AText, std::string_view ANeedle)
{
    const qsizetype size = qsizetype(ANeedle.size());
    for (qsizetype i = 0; i + size <= AText.size(); ++i) {
        qsizetype k = 0;
        while (k < size && AText[i + k].unicode() == char16_t(ANeedle[std::size_t(k)]))
            ++k;
        if (k == size)
            return true;
    }
    return false;
}

} // namespace

bool ExtractWizardRefMarker(String& AText, TSymbolType& AType1, TSymbolType& AType2)
{
    struct TMarker {
        const char* Text;
        TSymbolType Type;
    };
    // Every marker holds a "*".
    if (!HasChar(AText, u'*'))
        return false;
    for (const TMarker& m : {TMarker{"=*M=N", st_MasterRef}, TMarker{"*M=N", st_MasterRef},
                             TMarker{"=*W=N", st_WithRef}, TMarker{"*W=N", st_WithRef}}) {
        if (HasAscii(AText, m.Text)) {
            AText.remove(QLatin1String(m.Text));
            AType1 = m.Type;
            AType2 = st_None;
            return true;
        }
    }
    return false;
}

namespace {

// AFolder the program folder: a caller with many items reads it once.
void TakeItemApart(String& ATempStr, String& ASymSubName, int& ASymState, TSymbolType& AType2,
                   TSymbolType& AType1, const String& AFolder)
{
    if (ATempStr.startsWith(u'#')) {
        ASymSubName.clear();
        AType1 = AType2 = st_None;
        ASymState = 0;
        return;
    }
    // One look for "?" (the rest goes) and for the "(" before it.
    qsizetype question = -1;
    qsizetype open = -1;
    for (qsizetype i = 0; i < ATempStr.size(); ++i) {
        const char16_t c = ATempStr.at(i).unicode();
        if (c == u'?') {
            question = i;
            break;
        }
        if (c == u'(' && open < 0)
            open = i;
    }
    if (question >= 0)
        ATempStr.truncate(question);
    if (!AFolder.isEmpty() && ATempStr.size() > AFolder.size() && ATempStr.startsWith(AFolder)) {
        ATempStr = FileNameOnly(ATempStr).toString();
        open = ATempStr.indexOf(u'(');
    }
    if (open >= 0) {
        ASymSubName = ATempStr.left(open);
        ATempStr = ATempStr.mid(open + 1);
        ATempStr.remove(u')');
    } else {
        ASymSubName.clear();
    }
    // Plain ASCII without small letters upper-cases to itself.
    if (!std::all_of(ATempStr.cbegin(), ATempStr.cend(), [](QChar c) {
            return c.unicode() < 0x80 && (c.unicode() < u'a' || c.unicode() > u'z');
        }))
        ATempStr = std::move(ATempStr).toUpper();
    if (!ExtractWizardRefMarker(ATempStr, AType1, AType2))
        ExtractSymbolTypesSuffix(ATempStr, AType1, AType2);
    // Without the section sign the suffix step keeps the name and gives section 0.
    if (HasChar(ATempStr, u'\u00A7'))
        ExtractSectionNumberSuffix(ATempStr, ASymState);
    else
        ASymState = 0;
    const qsizetype star = FindLastChar(ATempStr, u'*');
    if (star >= 0)
        ATempStr.truncate(star);
}

} // namespace

void GetSubNameAndTypesAndState(String& ATempStr, String& ASymSubName, int& ASymState,
                                TSymbolType& AType2, TSymbolType& AType1)
{
    TakeItemApart(ATempStr, ASymSubName, ASymState, AType2, AType1, ProgramFolder());
}

bool IsBadSymbolEntry(const String& AName)
{
    const qsizetype open = FindChar(AName, u'(');
    const qsizetype close = FindChar(AName, u')');
    if (open >= 0 && FindChar(AName, u')', open) < 0)
        return true;
    if (close >= 0 && (open < 0 || close < open))
        return true;
    return HasChar(AName, u'|');
}

String SymbolTypeLetter(TSymbolType AType)
{
    switch (AType) {
    case st_Relay:
        return QStringLiteral("R");
    case st_Open:
        return QStringLiteral("O");
    case st_Close:
        return QStringLiteral("C");
    case st_Switch:
        return QStringLiteral("S");
    case st_Terminal:
        return QStringLiteral("T");
    case st_Plc:
        return QStringLiteral("P");
    case st_PlcRef:
        return QStringLiteral("X");
    default:
        return QStringLiteral("N");
    }
}

String AppendRunCount(const String& AItem, int ACount)
{
    if (ACount == 1 || AItem.isEmpty())
        return AItem;
    TTextBuffer out;
    AppendRun(out, AItem, ACount);
    return out.ToString();
}

String CompressSymbolRuns(const String& AText)
{
    TTextBuffer out;
    CompressRunsOf(AText, out);
    return out.ToString();
}

String BuildSymbolFieldText(const TMyComponent& AComponent)
{
    if (AComponent.FCWCodeActive &&
        (AComponent.CWCode() == cwc_JumperLinks || AComponent.CWCode() == cwc_Wire))
        return {};
    TTextBuffer text;
    int previous = 0;
    bool closed = true;
    for (const TArrayOfCompData& r : AComponent.SymbData) {
        if (r.BadKVNTYPE) {
            text.Append(r.KVNType);
            text.Append(u';');
            continue;
        }
        if (r.fAltNo != previous) {
            if (r.fAltNo == 1) {
                if (previous > 1) {
                    text.Chop(1);
                    text.Append(u"];[");
                } else {
                    text.Append(u'[');
                }
                closed = false;
            } else if (r.fAltNo > 1) {
                text.Chop(1);
                text.Append(u'|');
            } else {
                text.Append(u"];;");
                closed = true;
            }
        }
        const bool sub = !IsBlank(r.SymbolSubName);
        if (sub) {
            text.Append(r.SymbolSubName);
            text.Append(u'(');
        }
        text.Append(BareSymbolName(r.SymLibFileName));
        if (r.SymbolType != r.SymbolBirthType) {
            if (r.SymbolType == st_MasterRef) {
                text.Append(u"*M=N");
            } else if (r.SymbolType == st_WithRef) {
                text.Append(u"*W=N");
            } else {
                text.Append(u'=');
                text.Append(SymbolTypeLetter(r.SymbolType));
                if (r.SymbolType == st_Terminal && r.SymbolType2 != st_None) {
                    text.Append(u',');
                    text.Append(SymbolTypeLetter(r.SymbolType2));
                }
            }
        }
        if (r.SymbolShownState > 0) {
            text.Append(u'\u00A7');
            text.AppendNumber(r.SymbolShownState);
        }
        if (sub)
            text.Append(u')');
        text.Append(u';');
        previous = r.fAltNo;
    }
    text.CollapseDoubleSemicolons();
    QStringView built = text.View();
    if (built.size() > 1 && built.endsWith(u'|')) {
        text.Chop(2);
        text.Append(u';');
        built = text.View();
    }
    if (!closed && built.size() > 2 && built.endsWith(u';')) {
        text.Chop(built.endsWith(u"|;") ? 2 : 1);
        text.Append(u"];");
    }
    TTextBuffer out;
    CompressRunsOf(text.View(), out);
    if (out.View().endsWith(u';'))
        out.Chop(1);
    return out.ToString();
}

void TakeSymbolTypes(TArrayOfCompData& ARecord, const TLibSymbolFacts& AFacts)
{
    ARecord.SymbolBirthType = AFacts.Type1;
    ARecord.SymbolBirthType2 = AFacts.Type2;
    if (ARecord.SymbolType == st_None)
        ARecord.SymbolType = AFacts.Type1;
    if (ARecord.SymbolType2 == st_None)
        ARecord.SymbolType2 = AFacts.Type2;
}

std::vector<TArrayOfCompData> SymbolRecordsFromField(const String& ASymbolText,
                                                     const String& APinText, bool AFirstOnly,
                                                     const TLibSymbolLookup& ALookup)
{
    TSplitItems entries;
    SplitListItems(u';', ASymbolText, entries, true);
    const qsizetype entryCount = AFirstOnly ? qMin<qsizetype>(entries.size(), 1) : entries.size();
    // Every entry counted first, so that the records are allocated once.
    struct TCounted {
        String Text;
        int Count;
        bool Bad;
        bool Diff;
    };
    QVarLengthArray<TCounted, 8> counted;
    std::size_t total = 0;
    for (qsizetype e = 0; e < entryCount; ++e) {
        String entry = entries[e].toString();
        bool diff = false;
        const int count = GetSymbCountNumber(entry, diff);
        // An entry that takes the component beyond the symbol limit is bad as it was read.
        if (count != -1 && !WithinSymbolLimit(qint64(total) + count))
            counted.push_back({entries[e].toString(), 1, true, diff});
        else
            counted.push_back({std::move(entry), count == -1 ? 1 : count, count == -1, diff});
        total += std::size_t(counted.back().Count);
    }
    std::vector<TArrayOfCompData> records;
    records.reserve(total);
    String pins = APinText;
    const String folder = ProgramFolder();
    TSplitItems parts;
    TArrayOfCompData taken;
    // A record without a pin text is as this one is.
    taken.SetPinDataStr(String());
    for (const TCounted& c : std::as_const(counted)) {
        const String& entry = c.Text;
        const bool diff = c.Diff;
        bool bad = c.Bad;
        if (diff)
            SplitListItems(u';', entry, parts, false);
        QStringView previous;
        for (int j = 0; j < c.Count; ++j) {
            const QStringView part = !diff           ? QStringView(entry)
                                     : parts.empty() ? QStringView()
                                                     : parts[j < parts.size() ? j : 0];
            // A counted symbol repeats its item: the item taken apart before gives the same
            // record (the entry's bad flag stays as that item left it), all but its pins.
            if (j == 0 || part != previous) {
                previous = part;
                const qsizetype star = diff ? FindChar(part, u'*') : -1;
                // The whole entry shares its text until the item is taken apart.
                String name = !diff       ? entry
                              : star >= 0 ? part.mid(star + 1).toString()
                                          : part.toString();
                const String kvnType = star >= 0 ? name : entry;
                const bool inFolder =
                    !folder.isEmpty() && name.size() > folder.size() && name.startsWith(folder);
                const String fullPath = inFolder ? name : String();
                String subName;
                int state = 0;
                TSymbolType type1 = st_None, type2 = st_None;
                TakeItemApart(name, subName, state, type2, type1, folder);
                if (!bad && IsBadSymbolEntry(name))
                    bad = true;
                taken.fAltNo = star >= 0 ? AlternativeNumber(part.left(star)) : 0;
                taken.SymLibFileName = inFolder ? fullPath : std::move(name);
                taken.BadKVNTYPE = bad;
                taken.KVNType = kvnType;
                taken.SymbolType = type1;
                taken.SymbolType2 = type2;
                taken.SymbolSubName = std::move(subName);
                taken.SymbolShownState = state;
            }
            records.push_back(taken);
            TArrayOfCompData& r = records.back();
            // Once the pin texts run out, the rest of the records get none.
            String pin;
            if (!pins.isEmpty())
                TakeFirstListItem(true, u';', pins, pin);
            if (!pin.isNull())
                r.SetPinDataStr(pin);
            if (ALookup && !r.SymLibFileName.contains(u'|')) {
                const TLibSymbolFacts facts = ALookup(r.SymLibFileName);
                if (facts.Found) {
                    TakeSymbolTypes(r, facts);
                    r.NumberOfConnectionPoints = facts.Connections;
                }
            }
        }
    }
    return records;
}

// ---- Field files --------------------------------------------------------------------------

String UniqueFieldFileName(const String& AName, const String& AFolder, int AKind)
{
    String name = AName;
    name.remove(u' ');
    // A name of the record must not reach outside the folder.
    if (name.isEmpty() || name.contains(QStringLiteral("..")) || name.contains(u'/') ||
        name.contains(u'\\') || name.contains(u':'))
        name = AKind == 1 ? QStringLiteral("PinFile") : QStringLiteral("KVNFile");
    const String ext = AKind == 1 ? QStringLiteral(".PIN") : QStringLiteral(".KVN");
    const QDir folder(AFolder);
    String candidate = folder.filePath(name + ext);
    for (int i = 0; QFileInfo::exists(candidate); ++i)
        candidate = folder.filePath(name + QString::number(i) + ext);
    return candidate;
}

QStringList FieldTextLines(const String& AText)
{
    QStringList lines;
    String rest = AText;
    while (!IsBlank(rest)) {
        const qsizetype comma = rest.indexOf(u',');
        const qsizetype semi = rest.indexOf(u';');
        if (comma < 0 && semi < 0) {
            lines.append(rest);
            break;
        }
        // Positions count from 1 as the stored files were cut.
        if (semi >= 0 && (comma < 0 || semi < comma || semi + 1 < 60)) {
            lines.append(rest.left(semi + 1));
            rest = rest.mid(semi + 1);
            continue;
        }
        if (rest.size() < 60) {
            lines.append(rest);
            break;
        }
        const qsizetype last = rest.lastIndexOf(u',', 58);
        const qsizetype cut = last >= 0 ? last : comma;
        lines.append(rest.left(cut + 1));
        rest = rest.mid(cut + 1);
    }
    return lines;
}

bool WriteFieldTextFile(const String& AText, const String& APath, String& AError)
{
    QSaveFile file(APath);
    if (!file.open(QIODevice::WriteOnly)) {
        AError = QStringLiteral("%1: %2").arg(APath, file.errorString());
        return false;
    }
    String text;
    for (const String& line : FieldTextLines(AText))
        text += line + QStringLiteral("\r\n");
    QByteArray bytes("\xFF\xFE", 2);
    for (const QChar c : std::as_const(text)) {
        const char16_t u = c.unicode();
        bytes.append(char(u & 0xFF));
        bytes.append(char(u >> 8));
    }
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        AError = QStringLiteral("%1: %2").arg(APath, file.errorString());
        return false;
    }
    return true;
}

// ---- Pins ---------------------------------------------------------------------------------

namespace {
const char* const PinCodes[] = {"N", "ET", "IT", "OP", "IP", "EO", "EI", "IO", "II"};
}

QStringList PinMainTypeCaptions()
{
    QStringList captions;
    for (int i = 0; i < 9; ++i)
        captions.append(GetLanguageText(Word(4130 + i)));
    return captions;
}

String PinTypeCaption(const String& ACode)
{
    int index = 0;
    for (int i = 0; i < 9; ++i)
        if (ACode.compare(QLatin1String(PinCodes[i]), Qt::CaseInsensitive) == 0)
            index = i;
    return GetLanguageText(Word(4130 + index));
}

String PinTypeCode(const String& ACaption)
{
    const int index = PinMainTypeCaptions().indexOf(ACaption);
    return QString::fromLatin1(PinCodes[index < 0 ? 0 : index]);
}

String RemoveBracketParts(const String& AText)
{
    const qsizetype open = AText.indexOf(u'[');
    const qsizetype close = AText.indexOf(u']');
    if (open < 0 || close < 0 || close < open)
        return AText;
    String kept;
    qsizetype pos = 0;
    for (;;) {
        const qsizetype o = AText.indexOf(u'[', pos);
        const qsizetype c = o < 0 ? -1 : AText.indexOf(u']', o);
        if (o < 0 || c < 0)
            break;
        kept += AText.mid(pos, o - pos);
        pos = c + 1;
    }
    kept.replace(QStringLiteral("[]"), QStringLiteral(" "));
    return kept + AText.mid(pos);
}

String IOStatusSuffix(int AMain, int AExt)
{
    static const char* const Ext2[] = {"ET", "IT", "EO", "EI", "IO", "II"};
    static const char* const Ext3[] = {"OP", "IP", "EO", "EI", "IO", "II"};
    String code = QStringLiteral("N");
    if (AMain >= 1 && AMain <= 6 && (AExt == 2 || AExt == 3))
        code = QLatin1String(AExt == 2 ? Ext2[AMain - 1] : Ext3[AMain - 1]);
    return QStringLiteral("[/I:") + code + u']';
}

String AddIOStatusToPinText(const String& APinText, const std::vector<std::pair<int, int>>& AIO)
{
    if (AIO.empty())
        return APinText;
    QStringList parts;
    SplitStringIntoArray(u',', APinText, parts, false);
    for (size_t k = 0; k < AIO.size(); ++k) {
        String pin = int(k) < parts.size() ? parts[int(k)] : String();
        if (!pin.contains(QStringLiteral("/I:")))
            pin += IOStatusSuffix(AIO[k].first, AIO[k].second);
        if (int(k) < parts.size())
            parts[int(k)] = pin;
        else
            parts.append(pin);
    }
    String result = parts.join(u',');
    if (result.endsWith(u','))
        result.chop(1);
    return result;
}
