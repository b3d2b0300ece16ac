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

// A count text of "#": one trailing ";" and then one trailing ")" come off; the character taken
// off last goes back behind the entry ("K1(A#2)" counts 2 of "K1(A)").
bool TakeCount(String& AItem, int& ACount)
{
    const qsizetype hash = AItem.lastIndexOf(u'#');
    QStringView count = QStringView(AItem).mid(hash + 1);
    QChar back;
    if (count.endsWith(u';')) {
        count.chop(1);
        back = u';';
    }
    if (count.endsWith(u')')) {
        count.chop(1);
        back = u')';
    }
    bool ok = !count.isEmpty() && std::all_of(count.begin(), count.end(), IsDigitChar);
    ACount = ok ? count.toInt(&ok) : 0;
    AItem.truncate(hash);
    if (!back.isNull())
        AItem += back;
    return ok && ACount > 0;
}

String FileNameOnly(const String& AName)
{
    const qsizetype slash = qMax(AName.lastIndexOf(u'/'), AName.lastIndexOf(u'\\'));
    return AName.mid(slash + 1);
}

// Without folder and extension; "#" entries are geometry texts, not file names.
String BareSymbolName(const String& AName)
{
    if (AName.startsWith(u'#'))
        return AName;
    String name = FileNameOnly(AName);
    const qsizetype dot = name.lastIndexOf(u'.');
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

bool IsCountable(QStringView AItem)
{
    return !AItem.isEmpty() && !AItem.startsWith(u'#') && !HasChar(AItem, u'|');
}

void AppendRun(String& AOut, QStringView AItem, int ACount)
{
    if (ACount == 1 || AItem.isEmpty()) {
        AOut += AItem;
    } else if (AItem.endsWith(u')')) {
        AOut += AItem.chopped(1);
        AOut += u'#';
        AOut += QString::number(ACount);
        AOut += u')';
    } else {
        AOut += AItem;
        AOut += u'#';
        AOut += QString::number(ACount);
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
void AppendRuns(String& AOut, const TSplitItems& AItems, const TRuns& ARuns)
{
    for (qsizetype r = 0; r < ARuns.size(); ++r) {
        if (r > 0)
            AOut += u';';
        AppendRun(AOut, AItems[ARuns[r].First], ARuns[r].Count);
    }
}

void AppendCompressedRuns(String& AOut, const TSplitItems& AItems)
{
    TRuns runs;
    FindRuns(AItems, runs);
    AppendRuns(AOut, AItems, runs);
}

// Through std::less: the part may lie in another buffer altogether.
bool Inside(QStringView APart, const String& AText)
{
    const std::less_equal<const QChar*> notAfter;
    return notAfter(AText.data(), APart.data()) &&
           notAfter(APart.data() + APart.size(), AText.data() + AText.size());
}

// Splitting the joined runs again gives the runs' own texts when every item is a non-empty piece
// of the text itself (no merged group, carried prefix or file line, which alone hold ";" or lead
// to a prefix run, and no empty item, which the text's end would drop) and the last one ends in
// no blank, which the end of the joined text would trim.
bool RunsSplitBackAlike(const TSplitItems& AItems, const String& AText)
{
    for (qsizetype i = 0; i < AItems.size(); ++i)
        if (AItems[i].isEmpty() || !Inside(AItems[i], AText))
            return false;
    return !AItems.empty() && !AItems[AItems.size() - 1].back().isSpace();
}

// Without runs the joined items are the text itself (less one closing ";") when each item
// follows the one before behind a single ";".
bool JoinsBackToText(const TSplitItems& AItems, const String& AText)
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
void AppendGroupCompressed(String& AOut, QStringView AItem, TSplitItems& AParts)
{
    if (AItem.size() >= 3 && AItem.startsWith(u'[') && AItem.endsWith(u']') &&
        HasChar(AItem, u'|')) {
        AOut += u'[';
        bool first = true;
        for (const QStringView alternative : AItem.mid(1, AItem.size() - 2).tokenize(u'|')) {
            if (!first)
                AOut += u'|';
            first = false;
            SplitListItems(u';', alternative, AParts, false);
            AppendCompressedRuns(AOut, AParts);
        }
        AOut += QStringLiteral("];");
    } else {
        AOut += AItem;
        AOut += u';';
    }
}

// AText compressed in place: runs of equal items counted, then the alternatives of each group of
// the counted text.
void CompressRunsOf(String& AText)
{
    TSplitItems items;
    SplitListItems(u';', AText, items, true);
    if (items.size() == 1) {
        // The counted text is the text itself, and so are its items.
        if (!HasChar(AText, u'|'))
            return;
        String out;
        out.reserve(AText.size() + 8);
        TSplitItems parts;
        AppendGroupCompressed(out, items[0], parts);
        AText = std::move(out);
        return;
    }
    TRuns runs;
    FindRuns(items, runs);
    // The items view AText's first buffer: it is only shortened in place, or kept here.
    const bool alike = RunsSplitBackAlike(items, AText);
    String first;
    if (runs.size() == items.size() && JoinsBackToText(items, AText)) {
        const QStringView last = items[items.size() - 1];
        if (last.data() + last.size() != AText.constData() + AText.size())
            AText.chop(1);
    } else {
        String joined;
        joined.reserve(AText.size());
        AppendRuns(joined, items, runs);
        first = std::exchange(AText, std::move(joined));
    }
    if (!HasChar(AText, u'|'))
        return;
    String out;
    out.reserve(AText.size() + 8);
    TSplitItems parts;
    if (alike) {
        String counted;
        for (const TRun& run : runs) {
            if (run.Count == 1) {
                AppendGroupCompressed(out, items[run.First], parts);
            } else {
                counted.clear();
                AppendRun(counted, items[run.First], run.Count);
                AppendGroupCompressed(out, counted, parts);
            }
        }
    } else {
        SplitListItems(u';', AText, items, true);
        for (qsizetype i = 0; i < items.size(); ++i)
            AppendGroupCompressed(out, items[i], parts);
    }
    AText = std::move(out);
}

} // namespace

int GetSymbCountNumber(String& AEntry, bool& ADiffSymbols)
{
    const String original = AEntry;
    if (!AEntry.contains(u'|')) {
        ADiffSymbols = false;
        if (!AEntry.contains(u'#'))
            return 1;
        // "#12" alone is a geometry text, and a "#" at the end no count.
        if (AEntry.startsWith(u'#') && FindChar(AEntry, u'#', 1) < 0)
            return 1;
        if (AEntry.lastIndexOf(u'#') + 1 >= AEntry.size())
            return 1;
        int count = 0;
        if (!TakeCount(AEntry, count)) {
            AEntry = original;
            return -1;
        }
        return count;
    }

    ADiffSymbols = true;
    String text = AEntry;
    text.remove(u'[');
    int repeat = 1;
    const qsizetype close = text.indexOf(u']');
    if (close >= 0) {
        const qsizetype hash = text.indexOf(u'#', close);
        if (hash >= 0) {
            bool ok = false;
            const int n = text.mid(hash + 1).trimmed().toInt(&ok);
            repeat = ok && n > 0 ? n : 1;
            text.truncate(close);
        } else {
            text.remove(close, 1);
        }
    }
    String expanded;
    expanded.reserve(text.size() * 2 + 8);
    int items = 0;
    int number = 0;
    TSplitItems parts;
    // The prefix "n*" of each alternative, written once per item.
    char16_t prefix[16];
    qsizetype prefixSize = 0;
    for (const QStringView alternative : QStringView(text).tokenize(u'|')) {
        prefixSize = 0;
        for (int n = ++number; n > 0; n /= 10)
            prefix[prefixSize++] = char16_t(u'0' + n % 10);
        std::reverse(prefix, prefix + prefixSize);
        prefix[prefixSize++] = u'*';
        SplitListItems(u';', alternative, parts, false);
        for (qsizetype p = 0; p < parts.size(); ++p) {
            const QStringView part = parts[p];
            int count = 1;
            String counted;
            const qsizetype hash = part.lastIndexOf(QChar(u'#'));
            if (hash >= 0 && hash + 1 < part.size()) {
                counted = part.toString();
                if (!TakeCount(counted, count)) {
                    AEntry = original;
                    return -1;
                }
            }
            const QStringView item = hash >= 0 && hash + 1 < part.size() ? counted : part;
            for (int k = 0; k < count; ++k) {
                expanded += QStringView(prefix, prefixSize);
                expanded += item;
                expanded += u';';
            }
            items += count;
        }
    }
    AEntry = repeat == 1 ? std::move(expanded) : expanded.repeated(repeat);
    return items * repeat;
}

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
        const QLatin1String marker(m.Text);
        if (AText.contains(marker)) {
            AText.remove(marker);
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
        ATempStr = FileNameOnly(ATempStr);
        open = ATempStr.indexOf(u'(');
    }
    if (open >= 0) {
        ASymSubName = ATempStr.left(open);
        ATempStr = ATempStr.mid(open + 1);
        ATempStr.remove(u')');
    } else {
        ASymSubName.clear();
    }
    ATempStr = std::move(ATempStr).toUpper();
    if (!ExtractWizardRefMarker(ATempStr, AType1, AType2))
        ExtractSymbolTypesSuffix(ATempStr, AType1, AType2);
    // Without the section sign the suffix step keeps the name and gives section 0.
    if (HasChar(ATempStr, u'\u00A7'))
        ExtractSectionNumberSuffix(ATempStr, ASymState);
    else
        ASymState = 0;
    const qsizetype star = ATempStr.lastIndexOf(u'*');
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
    String out;
    AppendRun(out, AItem, ACount);
    return out;
}

String CompressSymbolRuns(const String& AText)
{
    String text = AText;
    CompressRunsOf(text);
    return text;
}

String BuildSymbolFieldText(const TMyComponent& AComponent)
{
    if (AComponent.FCWCodeActive &&
        (AComponent.CWCode() == cwc_JumperLinks || AComponent.CWCode() == cwc_Wire))
        return {};
    String text;
    // Grown once: the text is built from many small pieces.
    qsizetype size = 0;
    for (const TArrayOfCompData& r : AComponent.SymbData)
        size += r.SymLibFileName.size() + r.SymbolSubName.size() + r.KVNType.size() + 12;
    text.reserve(size);
    int previous = 0;
    bool closed = true;
    for (const TArrayOfCompData& r : AComponent.SymbData) {
        if (r.BadKVNTYPE) {
            text += r.KVNType;
            text += u';';
            continue;
        }
        if (r.fAltNo != previous) {
            if (r.fAltNo == 1) {
                if (previous > 1) {
                    text.chop(1);
                    text += QStringLiteral("];[");
                } else {
                    text += u'[';
                }
                closed = false;
            } else if (r.fAltNo > 1) {
                text.chop(1);
                text += u'|';
            } else {
                text += QStringLiteral("];;");
                closed = true;
            }
        }
        const bool sub = !IsBlank(r.SymbolSubName);
        if (sub) {
            text += r.SymbolSubName;
            text += u'(';
        }
        text += BareSymbolName(r.SymLibFileName);
        if (r.SymbolType != r.SymbolBirthType) {
            if (r.SymbolType == st_MasterRef)
                text += QStringLiteral("*M=N");
            else if (r.SymbolType == st_WithRef)
                text += QStringLiteral("*W=N");
            else {
                text += u'=' + SymbolTypeLetter(r.SymbolType);
                if (r.SymbolType == st_Terminal && r.SymbolType2 != st_None)
                    text += u',' + SymbolTypeLetter(r.SymbolType2);
            }
        }
        if (r.SymbolShownState > 0)
            text += QStringLiteral("§") + QString::number(r.SymbolShownState);
        if (sub)
            text += u')';
        text += u';';
        previous = r.fAltNo;
    }
    if (std::u16string_view(QStringView(text).utf16(), std::size_t(text.size())).find(u";;") !=
        std::u16string_view::npos)
        text.replace(QStringLiteral(";;"), QStringLiteral(";"));
    if (text.size() > 1 && text.endsWith(u'|')) {
        text.chop(2);
        text += u';';
    }
    if (!closed && text.size() > 2 && text.endsWith(u';')) {
        text.chop(text.endsWith(QStringLiteral("|;")) ? 2 : 1);
        text += QStringLiteral("];");
    }
    CompressRunsOf(text);
    if (text.endsWith(u';'))
        text.chop(1);
    return text;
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
    std::vector<TArrayOfCompData> records;
    records.reserve(std::size_t(entryCount));
    String pins = APinText;
    const String folder = ProgramFolder();
    TSplitItems parts;
    for (qsizetype e = 0; e < entryCount; ++e) {
        String entry = entries[e].toString();
        bool diff = false;
        int count = GetSymbCountNumber(entry, diff);
        bool bad = count == -1;
        if (bad)
            count = 1;
        if (diff)
            SplitListItems(u';', entry, parts, false);
        for (int j = 0; j < count; ++j) {
            const QStringView part = !diff           ? QStringView(entry)
                                     : parts.empty() ? QStringView()
                                                     : parts[j < parts.size() ? j : 0];
            const qsizetype star = diff ? FindChar(part, u'*') : -1;
            // The whole entry shares its text until the item is taken apart.
            String name = !diff       ? entry
                          : star >= 0 ? part.mid(star + 1).toString()
                                      : part.toString();
            const String kvnType = star >= 0 ? name : entry;
            const String fullPath =
                !folder.isEmpty() && name.size() > folder.size() && name.startsWith(folder)
                    ? name
                    : String();
            String subName;
            int state = 0;
            TSymbolType type1 = st_None, type2 = st_None;
            TakeItemApart(name, subName, state, type2, type1, folder);
            if (!bad && IsBadSymbolEntry(name))
                bad = true;
            // Once the pin texts run out, the rest of the records get none.
            String pin;
            if (!pins.isEmpty())
                TakeFirstListItem(true, u';', pins, pin);

            TArrayOfCompData r;
            r.fAltNo = star >= 0 ? AlternativeNumber(part.left(star)) : 0;
            r.SymLibFileName = fullPath.isEmpty() ? name : fullPath;
            r.BadKVNTYPE = bad;
            r.KVNType = kvnType;
            r.SymbolType = type1;
            r.SymbolType2 = type2;
            r.SymbolSubName = subName;
            r.SymbolShownState = state;
            r.SetPinDataStr(pin);
            if (ALookup && !r.SymLibFileName.contains(u'|')) {
                const TLibSymbolFacts facts = ALookup(r.SymLibFileName);
                if (facts.Found) {
                    TakeSymbolTypes(r, facts);
                    r.NumberOfConnectionPoints = facts.Connections;
                }
            }
            records.push_back(std::move(r));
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
