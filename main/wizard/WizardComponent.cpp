/*
 * Keeps the state of a component wizard: it reads which fields the parts table offers, splits the
 * texts of those fields into items, and stores or restores unfinished work in an ini file. One
 * process-wide TWizardState carries the library folder, the current kind and the page numbers that
 * the classes here share. The table object must have filled its field lists before saved work is
 * read, because restored entries are matched against them. Loading checks numbers against a range,
 * and one bad number discards the whole saved section. Saving and loading mirror each other key by
 * key, so a key changed on one side must be changed on the other.
 */
#include "wizard/WizardComponent.h"

#include "database/library/client/KvnDBDlg.h"
#include "foundation/DataBaseFieldTypes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/TextEncoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {

// Indexed by the integer value of TCWCodes, with cwc_WireTray as the last valid index. The letters
// are also what saved work holds under "CWCode", so changing or reordering them alters how
// existing files are read.
const char16_t* const CodeLetters[] = {u"N", u"J", u"C", u"W", u"T"};

// Section that holds nearly all saved values. WriteWork erases it before writing, and LoadWork
// erases it when a number in it is damaged.
const QString LastSetup = QStringLiteral("LastSetup");

// The field types the database library reports.
constexpr int FieldTypeString = 1;
constexpr int FieldTypeWideString = 24;

// Kept apart from other exceptions so that LoadWork can tell bad content, where the section is
// erased, from other failures, where the file is left as it is.
class EDamagedWork : public Exception {
public:
    using Exception::Exception;
};

// A decimal text of AIni that must be a number in [AMin, AMax]; ADefault when missing.
int ReadNumber(TCustomIniFile& AIni, const String& AKey, int ADefault, int AMin, int AMax)
{
    const String text = AIni.ReadString(LastSetup, AKey, QString()).trimmed();
    // A blank value counts as missing. ADefault is returned without a range check, so callers must
    // pass one that fits.
    if (text.isEmpty())
        return ADefault;
    bool ok = false;
    const int value = text.toInt(&ok);
    // Text that is no number or overflows int clears ok and is refused just like a value out of
    // range. "CableMethod" allows 0 to 2, so a stored "3" throws here and ends the whole load.
    if (!ok || value < AMin || value > AMax)
        throw EDamagedWork(QStringLiteral("[LastSetup] %1 = %2").arg(AKey, text));
    return value;
}

String ReadText(TCustomIniFile& AIni, const String& AKey)
{
    return AIni.ReadString(LastSetup, AKey, QString());
}

bool ReadFlag(TCustomIniFile& AIni, const String& AKey, bool ADefault)
{
    return AIni.ReadBool(LastSetup, AKey, ADefault);
}

TSymbolType ReadType(TCustomIniFile& AIni, const String& AKey)
{
    // The range check comes before the cast, so a stored number can't become an enum value beyond
    // st_None. A missing key gives the type with value 0.
    return TSymbolType(ReadNumber(AIni, AKey, 0, 0, st_None));
}

// Builds the key of one list entry: "SymbolType" and 3 give "SymbolType3". These lists count from
// 0, while the filter and multi-edit sections count their keys from 1.
String Indexed(const char* AKey, int AIndex)
{
    return QString::fromLatin1(AKey) + QString::number(AIndex);
}

// Outside quotes keep leading and trailing blanks: the reader removes one pair.
String Quoted(const String& AText)
{
    return u'"' + AText + u'"';
}

// Accepts a bare name only. Two dots in a row are refused anywhere, so "a..b" fails too, and the
// colon rules out drive prefixes.
bool IsPlainFileName(const String& AName)
{
    return !AName.isEmpty() && AName != QStringLiteral(".") &&
           !AName.contains(QStringLiteral("..")) && !AName.contains(u'/') &&
           !AName.contains(u'\\') && !AName.contains(u':');
}

} // namespace

QStringList ReadFieldFileLines(const String& APath)
{
    QFile file(APath);
    // A file that can't be opened gives the same empty list as an empty file; callers can't tell
    // the two apart.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    TTextEncoding encoding;
    const String text = DecodeText(file.readAll(), encoding);
    // "\r\n" stands first in the pattern so that a Windows line end counts as one break and not as
    // two with an empty line between them.
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    // A final line break leaves an empty last piece, which is dropped. Only one is removed:
    // "a\n\n" gives "a" and "".
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

String CWCodeLetter(TCWCodes ACode)
{
    const int i = int(ACode);
    // A value outside the table gives an empty text, which CWCodeFromText turns back into
    // cwc_Normal.
    return i >= 0 && i <= int(cwc_WireTray) ? QString::fromUtf16(CodeLetters[i]) : QString();
}

TCWCodes CWCodeFromText(const String& AText)
{
    for (int i = 0; i <= int(cwc_WireTray); ++i)
        if (AText.compare(QString::fromUtf16(CodeLetters[i]), Qt::CaseInsensitive) == 0)
            return TCWCodes(i);
    // Unknown or empty text falls back to the normal kind instead of failing, so a missing
    // "CWCode" key doesn't make saved work damaged.
    return cwc_Normal;
}

TWizardState& WizardState()
{
    // Created on the first call and shared by all callers through the reference; a change made by
    // one is seen by the others at once.
    static TWizardState State;
    return State;
}

bool IsValidPinText(const String& AText, TCWCodes AKind)
{
    // Jumper links need "#" and at least one ASCII digit: "#12" passes, while "#", "12" and "#1a"
    // fail.
    if (AKind == cwc_JumperLinks) {
        if (AText.size() < 2 || AText[0] != u'#')
            return false;
        for (qsizetype i = 1; i < AText.size(); ++i)
            if (AText[i] < u'0' || AText[i] > u'9')
                return false;
        return true;
    }
    // Each refused token starts with one of these characters.
    const bool suspect = std::any_of(AText.begin(), AText.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return u == u'{' || u == u'}' || u == u'+' || u == u'-' || u == u'.' || u == u'|';
    });
    // The single pass above spares most texts the six searches below. A new refused token must
    // have its first character added to that pass, or it would never be looked for.
    if (!suspect)
        return true;
    // Plus, minus and dot are refused only when doubled: "A+1" passes and "A++1" fails. Braces and
    // the bar are refused even once. An empty text is valid here, unlike for jumper links.
    for (const char* token : {"{", "}", "++", "--", "..", "|"})
        if (AText.contains(QLatin1String(token)))
            return false;
    return true;
}

void TArrayOfCompData::SetPinDataStr(const String& AText)
{
    FPinDataStr = AText;
    // The verdict depends on the run's current kind at the moment of the call. Changing the kind
    // later doesn't recompute it, so the kind has to be set before the pin text.
    fBadPinStr = !IsValidPinText(AText, WizardState().CurrentCWCode);
}

// Sets the component's kind and the run's current kind together, which keeps the pin text check in
// step with the component. Assigning FCWCode directly skips the second part.
void TMyComponent::SetCWCode(TCWCodes ACode)
{
    FCWCode = ACode;
    WizardState().CurrentCWCode = ACode;
}

// ---- Field file references ----------------------------------------------------------------

String ResolveFieldFile(const String& AName, String* AError)
{
    // The checks run from cheap to costly: the form of the name, then the folder setting, then the
    // file system. Each failure returns an empty text and fills AError only if the caller passed
    // one.
    const String name = AName.trimmed();
    if (!IsPlainFileName(name)) {
        if (AError)
            *AError = QStringLiteral("FILE=%1: only a file name of the database library folder "
                                     "may be given")
                          .arg(name);
        return {};
    }
    const String folder = WizardState().DatabaseLibraryFolder;
    if (folder.isEmpty()) {
        if (AError)
            *AError = QStringLiteral("FILE=%1: no database library folder").arg(name);
        return {};
    }
    const String path = QDir(folder).filePath(name);
    // A link out of the folder counts as outside.
    const String real = QFileInfo(path).canonicalFilePath();
    const String base = QFileInfo(folder).canonicalFilePath();
    // The slash after the base matters: without it a folder "/data/lib" would also accept a file
    // in "/data/lib2".
    if (real.isEmpty() || base.isEmpty() || !real.startsWith(base + u'/')) {
        if (AError)
            *AError = QStringLiteral("FILE=%1: not found in %2").arg(name, folder);
        return {};
    }
    return real;
}

namespace {

// A printable ASCII character other than the blank: what trimming leaves alone.
bool IsPlainEdge(QChar AChar)
{
    return AChar.unicode() > u' ' && AChar.unicode() < 0x7F;
}

// Where the text holds "FILE=" in any letter case, as its upper-cased copy gives it. Below
// U+0100 only "\u00DF" upper-cases to more than one character and no other character to an
// ASCII one, so such texts are searched as they are; others through the copy.
qsizetype FindFileKey(QStringView AText)
{
    // Both conditions must hold for every character, since a single one outside this range can
    // make the upper-cased copy differ from a plain ASCII comparison.
    const bool latin1 = std::all_of(AText.begin(), AText.end(), [](QChar c) {
        return c.unicode() < 0x100 && c.unicode() != 0xDF;
    });
    if (!latin1)
        return AText.toString().toUpper().indexOf(QStringLiteral("FILE="));
    static constexpr char16_t Key[] = u"file=";
    // Setting bit 0x20 maps "F" and "f" to the same value, so the letters match in either case.
    // The "=" is compared exactly, because the same bit would turn the control character 0x1D into
    // "=".
    for (qsizetype i = 0; i + 5 <= AText.size(); ++i) {
        qsizetype k = 0;
        while (k < 5 && (k == 4 ? AText[i + k].unicode() == u'='
                                : (AText[i + k].unicode() | 0x20) == Key[k]))
            ++k;
        if (k == 5)
            return i;
    }
    return -1;
}

// "a;b;;c" into "a", "b", "", "c": a leading separator is an empty item, the rest is trimmed
// before it is split further and a blank remainder adds nothing.
template <class TAdd> void SplitPlain(QChar ASep, QStringView AText, TAdd AAdd)
{
    // For "a; b ;;c" the items are "a", "b ", "" and "c": the rest is trimmed after each cut, so
    // "b" loses its leading blank but keeps the one before its separator.
    for (;;) {
        const qsizetype pos = FindChar(AText, ASep.unicode());
        if (pos < 0)
            break;
        if (pos == 0) {
            // An empty item is passed as a null view. The merge step in SplitListItems relies on
            // this to recognise pieces that have no position in the text.
            AAdd(QStringView());
            AText = AText.mid(1);
            continue;
        }
        AAdd(AText.left(pos));
        AText = AText.mid(pos + 1);
        // Most items neither start nor end with a blank.
        if (!AText.isEmpty() && (!IsPlainEdge(AText.front()) || !IsPlainEdge(AText.back())))
            AText = AText.trimmed();
    }
    // A visible first character already proves that the remainder isn't blank, so the trimming is
    // needed only for other texts. Nothing is added after a closing separator: "a;" gives just
    // "a".
    if (!AText.isEmpty() && (IsPlainEdge(AText.front()) || !AText.trimmed().isEmpty()))
        AAdd(AText);
}

} // namespace

void TSplitItems::clear()
{
    // The items go first because their views may point into the strings of FOwn and FLines, which
    // are released afterwards.
    if (!FItems.isEmpty())
        FItems.resize(0);
    if (!FOwn.isEmpty())
        FOwn.clear();
    if (!FLines.isEmpty())
        FLines.clear();
}

void TSplitItems::Take(TItem& AItem, String AText)
{
    // The index is taken before the append and therefore names the new entry. AppendTo uses it to
    // hand out the stored string instead of building one from the view.
    AItem.Own = FOwn.size();
    AItem.Made = true;
    FOwn.append(std::move(AText));
    // The view points at the characters, not at the QString object. Later appends may move the
    // QString objects within the list, but the character data stays where it is, so earlier views
    // remain valid.
    AItem.View = FOwn.constLast();
}

void TSplitItems::AppendTo(QStringList& AList) const
{
    // Appends to whatever the list already holds; it doesn't clear it.
    AList.reserve(AList.size() + size());
    for (const TItem& item : FItems)
        AList.append(item.Own >= 0 ? FOwn[item.Own] : item.View.toString());
}

// Splits into views rather than copies, then merges "[...]" groups and spreads "(...)" prefixes.
// Items that weren't rebuilt point into AText, or into AItems.FLines after "FILE=", so the caller
// must keep AText alive and unchanged while it uses them.
void SplitListItems(QChar ASplitBy, QStringView AText, TSplitItems& AItems,
                    bool AMergeAlternativeBack)
{
    using TItem = TSplitItems::TItem;
    auto& items = AItems.FItems;
    AItems.clear();
    // One look at the text tells which of the steps below can change anything: most values
    // hold no "=" (so no "FILE="), no group and no prefix.
    bool equals = false, group = false, prefixed = false;
    // Only the opening characters are noted, as neither a group nor a prefix can start without
    // one.
    for (const QChar c : AText) {
        const char16_t u = c.unicode();
        if (u == u'=' || u == u'[' || u == u'(') {
            equals = equals || u == u'=';
            group = group || u == u'[';
            prefixed = prefixed || u == u'(';
        }
    }
    const qsizetype filePos = equals ? FindFileKey(AText) : -1;
    const auto add = [&items](QStringView APart) { items.push_back(TItem{APart}); };
    if (filePos >= 0) {
        // Everything after "FILE=" is taken as the name, and any text before it is ignored. If the
        // name can't be resolved, no lines are read and the result is an empty list; the error
        // text isn't asked for here.
        const String path = ResolveFieldFile(AText.mid(filePos + 5).toString());
        if (!path.isEmpty())
            AItems.FLines = ReadFieldFileLines(path);
        // Lines of a file are split at ";" whatever ASplitBy says. The loop runs over FLines and
        // not over a local copy, because the views need strings that live as long as AItems.
        for (const String& line : std::as_const(AItems.FLines))
            SplitPlain(u';', line, add);
        for (TItem& item : items)
            item.Made = true;
        // The scan above saw only the reference, not the content of the file, so both steps must
        // run to find groups and prefixes in the lines.
        group = prefixed = true;
    } else {
        SplitPlain(ASplitBy, AText, add);
    }
    if (AMergeAlternativeBack && group) {
        for (qsizetype i = 0; i < items.size(); ++i) {
            // Only an item that opens a group without closing it needs merging; "[A]" is already
            // complete.
            if (!HasChar(items[i].View, u'[') || HasChar(items[i].View, u']'))
                continue;
            qsizetype next = i + 1;
            // Pieces that stood behind each other with one ";" between them merge into the
            // stretch of the text they cover.
            bool stretch = filePos < 0;
            // Takes pieces up to and including the first one with "]". For "[A;B];C" the items
            // "[A", "B]" and "C" become "[A;B]" and "C". A group that is never closed takes in
            // everything up to the end.
            while (next < items.size() && !HasChar(items[next - 1].View, u']')) {
                const QStringView before = items[next - 1].View;
                const QStringView piece = items[next].View;
                // The test holds only if the next piece starts exactly one character after the
                // previous one and that character is ";". In "[A; B]" the trimmed blank breaks it,
                // and the merged text "[A;B]" has to be built. The null checks come first because
                // empty items have no address to compare, and the separator is read last, once it
                // is known to lie inside the text.
                stretch = stretch && !piece.isNull() && !before.isNull() &&
                          piece.data() == before.data() + before.size() + 1 &&
                          before.data()[before.size()] == u';';
                ++next;
            }
            if (next == i + 1) {
                // Nothing to merge: the item stays as it is, yet counts as made.
                items[i].Made = true;
                continue;
            }
            if (stretch) {
                const QStringView last = items[next - 1].View;
                // Widens the view from the start of the first piece to the end of the last, so the
                // separators between them are included without a copy.
                items[i].View = QStringView(items[i].View.data(), last.data() + last.size());
                items[i].Made = true;
            } else {
                String merged;
                merged.reserve(AText.size());
                merged += items[i].View;
                for (qsizetype k = i + 1; k < next; ++k) {
                    // Always joins with ";", even when the text was split at another character:
                    // "[A,B]" split at "," becomes "[A;B]".
                    merged += u';';
                    merged += items[k].View;
                }
                AItems.Take(items[i], std::move(merged));
            }
            // The merged pieces are removed only now, since both branches above still read their
            // views. The outer loop then goes on with the item behind the group.
            items.erase(items.begin() + i + 1, items.begin() + next);
        }
    }
    // "K1(A,B,C)" split at "," gives K1(A), K1(B), K1(C).
    if (!prefixed)
        return;
    String prefix;
    bool inRun = false;
    for (TItem& item : items) {
        // Copied before Take replaces item.View; the characters it refers to stay in place, so
        // building the new text from it is sound.
        const QStringView view = item.View;
        const bool open = HasChar(view, u'(');
        const bool close = HasChar(view, u')');
        // "K1(A" opens the run: the prefix becomes "K1" and the item "K1(A)". "B" then becomes
        // "K1(B)", and "C)" becomes "K1(C)" and ends the run. An item such as "K2(D)" with both
        // brackets is left unchanged.
        if (open && !close) {
            prefix = view.left(FindChar(view, u'(')).toString();
            AItems.Take(item, view.toString() + u')');
            inRun = true;
        } else if (inRun && !open && !close) {
            AItems.Take(item, prefix + u'(' + view.toString() + u')');
        } else if (inRun && close && !open) {
            // No bracket is added at the end, because the item brings its own.
            AItems.Take(item, prefix + u'(' + view.toString());
            inRun = false;
        }
    }
}

void SplitStringIntoArray(QChar ASplitBy, const String& AText, QStringList& AList,
                          bool AMergeAlternativeBack)
{
    TSplitItems items;
    SplitListItems(ASplitBy, AText, items, AMergeAlternativeBack);
    // Turns the views into strings before items goes out of scope, so the resulting list doesn't
    // depend on AText.
    items.AppendTo(AList);
}

// ---- The table ----------------------------------------------------------------------------

String TMyDBObject::ReadMenuLinkFile(const String& AFileName)
{
    // A missing file, the "***NotFound***" marker and a read failure all give an empty text, which
    // the caller takes as having no link field.
    if (!QFileInfo::exists(AFileName))
        return {};
    try {
        TMemIniFile ini(AFileName);
        String link = ini.ReadString(QStringLiteral("MenuLink"), QStringLiteral("Link"), QString());
        if (link == QStringLiteral("***NotFound***"))
            return {};
        return link.trimmed();
    } catch (const Exception&) {
        return {};
    }
}

// Asks the database library for field names, sizes and the table's location, then builds the field
// lists. The names must be set before BuildDBFieldLists, which excludes fields by them.
void TMyDBObject::CreateDBObject()
{
    auto name = [](int AKind) { return kvndbdlg::GetDBAssignedFieldName(AKind).trimmed(); };
    auto size = [](int AKind) { return kvndbdlg::GetAssignedFieldSize(AKind); };
    DataFieldArt = name(dfArt);
    DataFieldfSymbolRef = name(dfSymbolRef);
    DataFieldSymbol = name(dfSymbol);
    DataFieldPinName = name(dfPinName);
    DataFieldSLDSymbol = name(dfSLDSymbol);
    DataFieldMecSymbol = name(dfMecSymbol);
    DataFieldType = name(dfType);
    DataFieldTSRMecSymbol = name(dfTsrMechSymbol);
    DataFieldDescription = name(dfDescription);
    DataFieldManufactor = name(dfFabrikat);
    DataFieldSymbolLength = size(dfSymbol);
    DataFieldMecTypeLength = size(dfMecSymbol);
    DataFieldPinNameLength = size(dfPinName);
    DataFieldArtLength = size(dfArt);
    DataFieldSymbolRefLength = size(dfSymbolRef);
    DataFieldTypeLength = size(dfType);
    DataFieldPackUnit = name(dfPackUnit);
    DataFieldPackUnitLength = DataFieldPackUnit.isEmpty() ? 0 : size(dfPackUnit);

    // Stays -1 unless the field exists and is of one of the two text types, so a length of 0 or
    // more also tells that the field can hold text.
    DataFieldCWCodeLength = -1;
    if (kvndbdlg::IsDataBaseField(DataFieldCWCode)) {
        const int type = kvndbdlg::GetFieldType(DataFieldCWCode);
        if (type == FieldTypeString || type == FieldTypeWideString)
            DataFieldCWCodeLength = kvndbdlg::GetFieldSize(DataFieldCWCode);
    }

    // Cleared first so that a second call for another table can't keep parts of the old location
    // when the new one has no usable file part.
    DBEntireFilePath.clear();
    DBFilePath.clear();
    DBFileName.clear();
    DBFileExt.clear();
    DBTableName.clear();
    DataFieldLinkTableCode.clear();
    DataFieldLinkTableCodeLength = 0;
    const String location = kvndbdlg::GetDBAliasAndTableName();
    const qsizetype semi = location.indexOf(u';');
    // Needs text on both sides of the ";". "parts.mdb;Items" gives the base name "parts", the
    // extension ".mdb" and the table "Items", and the link field is then read from
    // "parts_Items.IDB" in the same folder.
    if (semi >= 1 && semi + 1 < location.size()) {
        String file = location.left(semi);
        // A relative database file lies in the database library folder.
        if (QFileInfo(file).isRelative() && !WizardState().DatabaseLibraryFolder.isEmpty())
            file = QDir(WizardState().DatabaseLibraryFolder).filePath(file);
        const QFileInfo info(file);
        DBEntireFilePath = file;
        DBFilePath = info.path() + u'/';
        // Only the last suffix is cut off, so "a.b.mdb" keeps "a.b" as its name and fits together
        // again with DBFileExt.
        DBFileName = info.completeBaseName();
        DBFileExt = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
        DBTableName = location.mid(semi + 1);
        DataFieldLinkTableCode =
            ReadMenuLinkFile(DBFilePath + DBFileName + u'_' + DBTableName + QStringLiteral(".IDB"));
        if (!DataFieldLinkTableCode.isEmpty())
            DataFieldLinkTableCodeLength = qMax(0, kvndbdlg::GetFieldSize(DataFieldLinkTableCode));
    }
    // Without a usable location the file members stay empty and only the table name is taken from
    // the library.
    if (DBTableName.isEmpty())
        DBTableName = kvndbdlg::GetDBTableName();
    BuildDBFieldLists();
}

// Sorts the table's fields into lists. The order counts: the exclusions need DBAllFields, the
// other fields need the mapped ones, and the last list needs both DBMappedFields and DBMecs.
void TMyDBObject::BuildDBFieldLists()
{
    DBBrowserTypes.clear();
    for (int kind : {dfSubDrawing, dfPreview, dfDefLink}) {
        const String field = kvndbdlg::GetDBAssignedFieldName(kind).trimmed();
        if (!field.isEmpty())
            DBBrowserTypes.append(field);
    }
    DBMecs.clear();
    kvndbdlg::GetSymbolFieldNames(DBMecs);
    DBAllFields.clear();
    kvndbdlg::GetDataBaseFieldNames(DBAllFields);
    DBTableCode.clear();

    // Names are kept in upper case because field names may differ in case between the assignment
    // and the table. Fields with a member of their own and auto-increment fields end up here and
    // are left out of the lists below.
    QSet<String> excluded;
    for (const String& field : {DataFieldSymbol, DataFieldPinName, DataFieldMecSymbol,
                                DataFieldfSymbolRef, DataFieldArt, DataFieldType, DataFieldCWCode})
        if (!field.isEmpty())
            excluded.insert(field.toUpper());
    for (const String& field : std::as_const(DBAllFields))
        if (kvndbdlg::GetFieldType(field) == FieldTypeAutoInc)
            excluded.insert(field.toUpper());

    DBMappedFields.clear();
    for (int kind = 0; kind <= dfAddOn; ++kind) {
        const String mapped = kvndbdlg::GetDBAssignedFieldName(kind).trimmed();
        if (mapped.isEmpty())
            continue;
        QStringList parts;
        // One assignment may name several fields separated by commas. The split also expands
        // prefixes and merges groups, which a plain split wouldn't do.
        if (mapped.contains(u','))
            SplitStringIntoArray(u',', mapped, parts, true);
        else
            parts.append(mapped);
        for (const String& part : std::as_const(parts))
            if (!part.isEmpty() && !excluded.contains(part.toUpper()) && part != DataFieldCWCode)
                DBMappedFields.append(part);
    }
    DBOtherFields.clear();
    for (const String& field : std::as_const(DBAllFields))
        if (!field.isEmpty() && !DBMappedFields.contains(field) &&
            !excluded.contains(field.toUpper()))
            DBOtherFields.append(field);
    DBMappedToProcessLast.clear();
    // DBMappedFields may name a field twice when two kinds share it; this list takes it once. The
    // two symbol fields are left out because ReadWork gives them their own entries in
    // MappedFieldsData.
    for (const String& field : std::as_const(DBMappedFields))
        if (!DBMecs.contains(field) && !DBMappedToProcessLast.contains(field) &&
            field != DataFieldSLDSymbol && field != DataFieldTSRMecSymbol &&
            field != DataFieldCWCode)
            DBMappedToProcessLast.append(field);
}

// ---- Saved work ---------------------------------------------------------------------------

TMyComponent::TFormFlags TMyComponent::LoadFormSetup(const String& AFileName)
{
    // The default values of TFormFlags serve as the fallback. After a read failure the values read
    // so far are kept and the rest stay at their defaults.
    TFormFlags flags;
    if (!QFileInfo::exists(AFileName))
        return flags;
    try {
        TMemIniFile ini(AFileName);
        flags.FormWidth = ini.ReadInteger(QStringLiteral("FormSetup"), QStringLiteral("FormWidth"),
                                          flags.FormWidth);
        flags.FormHeight = ini.ReadInteger(QStringLiteral("FormSetup"),
                                           QStringLiteral("FormHeight"), flags.FormHeight);
        flags.HelpIsOn = ini.ReadBool(LastSetup, QStringLiteral("HelpIsOn"), true);
        flags.AlternativeIsOn = ini.ReadBool(LastSetup, QStringLiteral("AlternativeIsOn"), false);
        flags.ShowExcelButton = ini.ReadBool(LastSetup, QStringLiteral("ExcelIsOn"), true);
    } catch (const Exception&) {
    }
    return flags;
}

bool TMyComponent::LoadWork(const String& AFileName, const TMyDBObject& ADB)
{
    if (!QFileInfo::exists(AFileName))
        return false;
    try {
        TMemIniFile ini(AFileName);
        // The inner handler catches only damaged content. It erases the section and writes the
        // file, so that the next start finds no saved work instead of the same bad number. Other
        // failures, even one while writing here, reach the outer handler and also return false.
        try {
            ReadWork(ini, ADB);
            return true;
        } catch (const EDamagedWork&) {
            ini.EraseSection(LastSetup);
            ini.UpdateFile();
            return false;
        }
    } catch (const Exception&) {
        return false;
    }
}

// Restores the members in place, so values read before a damaged number stay set when the
// exception leaves. The number ranges here define what counts as intact work.
void TMyComponent::ReadWork(TCustomIniFile& AIni, const TMyDBObject& ADB)
{
    TWizardState& state = WizardState();
    FArticle = ReadText(AIni, QStringLiteral("Article"));
    FArticle2 = ReadText(AIni, QStringLiteral("Article2"));
    FType = ReadText(AIni, QStringLiteral("Type"));
    FType2 = ReadText(AIni, QStringLiteral("Type2"));
    FTableCode = ReadText(AIni, QStringLiteral("TableCode"));
    FTableCodeText = ReadText(AIni, QStringLiteral("TableCodeText"));
    FCompName = ReadText(AIni, QStringLiteral("CompName"));
    // The upper limit is checked before SymbData is sized from this number, so a damaged count
    // can't cause a huge allocation.
    const int symbolCount =
        ReadNumber(AIni, QStringLiteral("CountSymbData"), 0, 0, MaxSavedEntries);
    state.LastLookedUp = ReadText(AIni, QStringLiteral("LastLookedUp"));
    state.ContinueWork = ReadFlag(AIni, QStringLiteral("ContinueWork"), false);
    // The run's current kind is left alone: it follows the page shown.
    FCWCode = CWCodeFromText(ReadText(AIni, QStringLiteral("CWCode")));
    FCreatedBy = ReadText(AIni, QStringLiteral("CreatedBy"));
    FCreatedDate = ReadText(AIni, QStringLiteral("CreatedDate"));
    FAddOn = ReadText(AIni, QStringLiteral("AddOn"));
    state.CurrentWizardMode =
        TWizardMode(ReadNumber(AIni, QStringLiteral("TheCurrentMode"), 0, 0, wm_ExternalList));

    JumpNoOfLinks.clear();
    JumpDistanBetConns.clear();
    WireDiameter.clear();
    WireAmount.clear();
    // Needs FCWCode from above. Only the values of that one kind are read, and the unit falls back
    // to the global setting when its key is missing.
    if (FCWCodeActive) {
        const bool inch = state.LengthsInInch;
        switch (FCWCode) {
        case cwc_JumperLinks:
            JumpNoOfLinks = ReadText(AIni, QStringLiteral("JumperNoOfLinks"));
            JumpDistanBetConns = ReadText(AIni, QStringLiteral("DistanceBetConns"));
            JumperLengthIsInch = ReadFlag(AIni, QStringLiteral("JumperLengthIsInch"), inch);
            break;
        case cwc_Cable:
            CableAmount = ReadText(AIni, QStringLiteral("CableAmount"));
            CableDiameter = ReadText(AIni, QStringLiteral("CableDiameter"));
            // The cable's flag has always been kept under the tray's key.
            CableLengthIsInch = ReadFlag(AIni, QStringLiteral("WireTrayLengthIsInch"), inch);
            CableNoOfConductors = ReadText(AIni, QStringLiteral("CableNoOfConductors"));
            CableConductorMethod = ReadNumber(AIni, QStringLiteral("CableMethod"), 1, 0, 2);
            CableStringGrid = ReadText(AIni, QStringLiteral("CableGrid"));
            break;
        case cwc_Wire:
            WireDiameter = ReadText(AIni, QStringLiteral("WireDiameter"));
            WireAmount = ReadText(AIni, QStringLiteral("WireAmount"));
            WireLengthIsInch = ReadFlag(AIni, QStringLiteral("WireLengthIsInch"), inch);
            break;
        case cwc_WireTray:
            WireTrayHeight = ReadText(AIni, QStringLiteral("WireTrayHeight"));
            WireTrayWidth = ReadText(AIni, QStringLiteral("WireTrayWidth"));
            WireTrayAmount = ReadText(AIni, QStringLiteral("WireTrayAmount"));
            WireTrayLengthIsInch = ReadFlag(AIni, QStringLiteral("WireTrayLengthIsInch"), inch);
            break;
        case cwc_Normal:
            break;
        }
    }

    SymbData.assign(size_t(symbolCount), TArrayOfCompData());
    for (int i = 0; i < symbolCount; ++i) {
        TArrayOfCompData& r = SymbData[size_t(i)];
        r.SymLibFileName = ReadText(AIni, Indexed("SymLibFileName", i));
        // Goes through the setter so that the bad-pin flag is worked out too. The check uses the
        // run's current kind, not the FCWCode just read.
        r.SetPinDataStr(ReadText(AIni, Indexed("PinDataStr", i)));
        r.SymbolType = ReadType(AIni, Indexed("SymbolType", i));
        r.SymbolType2 = ReadType(AIni, Indexed("SymbolTypeTwo", i));
        r.SymbolBirthType = ReadType(AIni, Indexed("BirthType", i));
        r.SymbolBirthType2 = ReadType(AIni, Indexed("BirthTypeTwo", i));
        r.SymbolSubName = ReadText(AIni, Indexed("SymbolSubName", i));
        r.SymbolShownState = ReadNumber(AIni, Indexed("SymbolShowState", i), 0, 0, 0x7fffffff);
        r.NumberOfConnectionPoints =
            ReadNumber(AIni, Indexed("SymbolConnectionPoints", i), 0, 0, 0x7fffffff);
        r.BadKVNTYPE = ReadFlag(AIni, Indexed("BadKVNTYPE", i), false);
        r.fAltNo = ReadNumber(AIni, Indexed("AlternativeNo", i), 0, 0, 0x7fffffff);
        r.KVNType = ReadText(AIni, Indexed("KVNTYPE", i));
    }

    for (size_t i = 0; i < OtherSymbolsData.size(); ++i) {
        TArrayOfOtherSymbols& r = OtherSymbolsData[i];
        // The field name comes from the table by position, not from the file, so the entries
        // follow the current database. Entries beyond the end of DBMecs get an empty name.
        r.FMecDBFieldName = int(i) < ADB.DBMecs.size() ? ADB.DBMecs[int(i)] : QString();
        r.SetMecType(ReadText(AIni, Indexed("OtherSymbolsType", int(i))));
        r.FMecTypeState =
            ReadNumber(AIni, Indexed("OtherSymbolsTypeState", int(i)), 0, 0, 0x7fffffff);
    }

    MappedFieldsData.assign(2, TArrayOfMappedFields());
    for (int i = 0; i < 2; ++i) {
        TArrayOfMappedFields& r = MappedFieldsData[size_t(i)];
        String field = ReadText(AIni, Indexed("MappedDBFieldName", i));
        // A missing name gets the default of its slot: the SLD symbol field for 0 and the TSR
        // symbol field for 1. The check below clears a name the table doesn't have, while the
        // saved type is still restored.
        if (field.isEmpty())
            field = i == 0 ? ADB.DataFieldSLDSymbol : ADB.DataFieldTSRMecSymbol;
        if (!ADB.DBAllFields.contains(field))
            field.clear();
        r.FMappedDBFieldName = field;
        r.SetMappedType(ReadText(AIni, Indexed("MappedType", i)));
        r.FMappedTypeState = ReadNumber(AIni, Indexed("MappedTypeState", i), 0, 0, 0x7fffffff);
    }

    const int mecCount = ReadNumber(AIni, QStringLiteral("CountMecData"), 0, 0, MaxSavedEntries);
    MekType.assign(size_t(mecCount), TArrayOfMecSymbols());
    for (int i = 0; i < mecCount; ++i) {
        MekType[size_t(i)].SetMecType(ReadText(AIni, Indexed("MecType", i)));
        MekType[size_t(i)].FMecTypeState =
            ReadNumber(AIni, Indexed("MecTypeState", i), 0, 0, 0x7fffffff);
    }

    // Cleared beforehand because the loop below sets only the fields whose names appear in the
    // file; the others would keep values from earlier work.
    for (TArrayOfAllOtherMappedFields& r : AllOtherMappedFieldsProcessedLast)
        r.fTheValue.clear();
    for (size_t i = 0; i < AllOtherMappedFieldsProcessedLast.size(); ++i) {
        const String name = ReadText(AIni, Indexed("OtherMappedName", int(i)));
        // Matched by name and not by position, so a value finds its field even if the table now
        // lists its fields in another order. The first match takes it.
        for (TArrayOfAllOtherMappedFields& r : AllOtherMappedFieldsProcessedLast)
            if (r.FMappedDBFieldName == name) {
                r.fTheValue = ReadText(AIni, Indexed("OtherMappedValue", int(i)));
                break;
            }
    }

    FFilters.clear();
    const int filterCount = ReadNumber(AIni, QStringLiteral("FilterCount"), 0, 0, MaxSavedEntries);
    // Keys count from 1. A key missing inside the count gives DefaultFilter, and a count of 0 adds
    // one below, so the list has at least one entry after a load.
    for (int i = 0; i < filterCount; ++i)
        FFilters.append(
            AIni.ReadString(QStringLiteral("LastFilter"), QString::number(i + 1), DefaultFilter));
    if (filterCount == 0)
        FFilters.append(DefaultFilter);

    FArticleArray.clear();
    const int multiCount =
        ReadNumber(AIni, QStringLiteral("MultiEditCount"), 0, 0, MaxSavedEntries);
    // Reads at most 50 entries, the same limit WriteWork applies. A count between 50 and
    // MaxSavedEntries isn't an error; the surplus is ignored.
    for (int i = 0; i < qMin(multiCount, 50); ++i)
        FArticleArray.append(
            AIni.ReadString(QStringLiteral("MultiEdits"), QString::number(i + 1), QString()));

    // Without the jump flag the three page numbers are set to 0, so that values forced by an
    // earlier load don't remain in the shared state.
    if (ReadFlag(AIni, QStringLiteral("JumpToPage"), false)) {
        fClearListView = true;
        state.ForcedStateHelp = ReadNumber(AIni, QStringLiteral("ForcePage"), 0, 0, 14);
        state.ForcedStateLabel = ReadNumber(AIni, QStringLiteral("ForceLabel"), 0, 0, 14);
        state.ForcedStateProcess = ReadNumber(AIni, QStringLiteral("ForceProcess"), 0, 0, 14);
    } else {
        fClearListView = false;
        state.ForcedStateHelp = state.ForcedStateLabel = state.ForcedStateProcess = 0;
    }
}

bool TMyComponent::SaveWork(const String& AFileName, int AHelp, int ALabel, bool AJumpToPage,
                            int AProcess, const TFormFlags& AFlags, String& AError)
{
    try {
        // The file is rewritten once, atomically, when everything is in place.
        TMemIniFile ini(AFileName, TIniEncoding::Utf16LE);
        WriteWork(ini, AHelp, ALabel, AJumpToPage, AProcess);
        // These flags share the section that WriteWork erases, so they must be written after it.
        // The form's size lies in a section of its own.
        ini.WriteBool(LastSetup, QStringLiteral("HelpIsOn"), AFlags.HelpIsOn);
        ini.WriteBool(LastSetup, QStringLiteral("AlternativeIsOn"), AFlags.AlternativeIsOn);
        ini.WriteBool(LastSetup, QStringLiteral("ExcelIsOn"), AFlags.ShowExcelButton);
        ini.WriteInteger(QStringLiteral("FormSetup"), QStringLiteral("FormWidth"),
                         AFlags.FormWidth);
        ini.WriteInteger(QStringLiteral("FormSetup"), QStringLiteral("FormHeight"),
                         AFlags.FormHeight);
        ini.UpdateFile();
        return true;
    } catch (const Exception& e) {
        // AError is set only on failure; after a success it still holds what the caller passed in.
        AError = e.Message();
        return false;
    }
}

void TMyComponent::WriteWork(TCustomIniFile& AIni, int AHelp, int ALabel, bool AJumpToPage,
                             int AProcess)
{
    const TWizardState& state = WizardState();
    // Without this, entries of a longer earlier list would stay behind: going from five symbols to
    // three would leave the keys with 3 and 4 in the file.
    AIni.EraseSection(LastSetup);
    auto text = [&](const String& AKey, const String& AValue) {
        AIni.WriteString(LastSetup, AKey, AValue);
    };
    auto number = [&](const String& AKey, int AValue) {
        AIni.WriteString(LastSetup, AKey, QString::number(AValue));
    };
    auto flag = [&](const String& AKey, bool AValue) { AIni.WriteBool(LastSetup, AKey, AValue); };
    flag(QStringLiteral("JumpToPage"), AJumpToPage);
    number(QStringLiteral("ForcePage"), AHelp);
    number(QStringLiteral("ForceLabel"), ALabel);
    number(QStringLiteral("ForceProcess"), AProcess);
    // Written even when FCWCodeActive is false; only the values belonging to the kind depend on
    // that flag.
    text(QStringLiteral("CWCode"), CWCodeLetter(FCWCode));
    text(QStringLiteral("CreatedBy"), FCreatedBy);
    text(QStringLiteral("CreatedDate"), FCreatedDate);
    text(QStringLiteral("AddOn"), FAddOn);
    number(QStringLiteral("TheCurrentMode"), int(state.CurrentWizardMode));
    text(QStringLiteral("Article"), FArticle);
    text(QStringLiteral("Article2"), FArticle2);
    text(QStringLiteral("Type"), FType);
    text(QStringLiteral("Type2"), FType2);
    text(QStringLiteral("TableCode"), FTableCode);
    text(QStringLiteral("TableCodeText"), FTableCodeText);
    text(QStringLiteral("CompName"), FCompName);
    text(QStringLiteral("LastLookedUp"), state.LastLookedUp);
    flag(QStringLiteral("ContinueWork"), state.ContinueWork);
    number(QStringLiteral("CountSymbData"), int(SymbData.size()));
    number(QStringLiteral("CountOtherSymbolsData"), int(OtherSymbolsData.size()));
    number(QStringLiteral("CountMecData"), int(MekType.size()));
    if (FCWCodeActive) {
        switch (FCWCode) {
        case cwc_JumperLinks:
            text(QStringLiteral("JumperNoOfLinks"), JumpNoOfLinks);
            text(QStringLiteral("DistanceBetConns"), JumpDistanBetConns);
            flag(QStringLiteral("JumperLengthIsInch"), JumperLengthIsInch);
            break;
        case cwc_Cable:
            text(QStringLiteral("CableAmount"), CableAmount);
            text(QStringLiteral("CableDiameter"), CableDiameter);
            // Uses the same key as the wire tray below. They can't collide, because only one case
            // runs per save and the section was emptied before.
            flag(QStringLiteral("WireTrayLengthIsInch"), CableLengthIsInch);
            text(QStringLiteral("CableNoOfConductors"), CableNoOfConductors);
            number(QStringLiteral("CableMethod"), CableConductorMethod);
            text(QStringLiteral("CableGrid"), CableStringGrid);
            break;
        case cwc_Wire:
            text(QStringLiteral("WireDiameter"), WireDiameter);
            text(QStringLiteral("WireAmount"), WireAmount);
            flag(QStringLiteral("WireLengthIsInch"), WireLengthIsInch);
            break;
        case cwc_WireTray:
            text(QStringLiteral("WireTrayHeight"), WireTrayHeight);
            text(QStringLiteral("WireTrayWidth"), WireTrayWidth);
            text(QStringLiteral("WireTrayAmount"), WireTrayAmount);
            flag(QStringLiteral("WireTrayLengthIsInch"), WireTrayLengthIsInch);
            break;
        case cwc_Normal:
            break;
        }
    }
    for (size_t n = 0; n < SymbData.size(); ++n) {
        const TArrayOfCompData& r = SymbData[n];
        const int i = int(n);
        text(Indexed("SymLibFileName", i), r.SymLibFileName);
        // The bad-pin flag isn't saved, since loading works it out again from this text.
        text(Indexed("PinDataStr", i), r.PinDataStr());
        number(Indexed("SymbolType", i), int(r.SymbolType));
        number(Indexed("SymbolTypeTwo", i), int(r.SymbolType2));
        number(Indexed("BirthType", i), int(r.SymbolBirthType));
        number(Indexed("BirthTypeTwo", i), int(r.SymbolBirthType2));
        text(Indexed("SymbolSubName", i), r.SymbolSubName);
        number(Indexed("SymbolShowState", i), r.SymbolShownState);
        number(Indexed("SymbolConnectionPoints", i), r.NumberOfConnectionPoints);
        flag(Indexed("BadKVNTYPE", i), r.BadKVNTYPE);
        number(Indexed("AlternativeNo", i), r.fAltNo);
        text(Indexed("KVNTYPE", i), r.KVNType);
    }
    for (size_t n = 0; n < OtherSymbolsData.size(); ++n) {
        const int i = int(n);
        text(Indexed("OtherSymbolsDBFieldName", i), OtherSymbolsData[n].FMecDBFieldName);
        text(Indexed("OtherSymbolsType", i), OtherSymbolsData[n].FFMecType);
        number(Indexed("OtherSymbolsTypeState", i), OtherSymbolsData[n].FMecTypeState);
    }
    for (size_t n = 0; n < MappedFieldsData.size(); ++n) {
        const int i = int(n);
        text(Indexed("MappedDBFieldName", i), MappedFieldsData[n].FMappedDBFieldName);
        text(Indexed("MappedType", i), MappedFieldsData[n].FFMappedType);
        number(Indexed("MappedTypeState", i), MappedFieldsData[n].FMappedTypeState);
    }
    for (size_t n = 0; n < MekType.size(); ++n) {
        text(Indexed("MecType", int(n)), MekType[n].FFMecType);
        number(Indexed("MecTypeState", int(n)), MekType[n].FMecTypeState);
    }
    for (size_t n = 0; n < AllOtherMappedFieldsProcessedLast.size(); ++n) {
        text(Indexed("OtherMappedName", int(n)),
             AllOtherMappedFieldsProcessedLast[n].FMappedDBFieldName);
        text(Indexed("OtherMappedValue", int(n)), AllOtherMappedFieldsProcessedLast[n].fTheValue);
    }
    number(QStringLiteral("FilterCount"), int(FFilters.size()));
    // This section isn't covered by the erase at the start, so it is emptied here to drop filters
    // beyond the new count.
    AIni.EraseSection(QStringLiteral("LastFilter"));
    for (int i = 0; i < FFilters.size(); ++i)
        AIni.WriteString(QStringLiteral("LastFilter"), QString::number(i + 1), Quoted(FFilters[i]));
    // Shortens the member itself, not a copy: after a save the component too holds at most 50
    // entries, the ones at the end being lost.
    while (FArticleArray.size() > 50)
        FArticleArray.removeLast();
    number(QStringLiteral("MultiEditCount"), int(FArticleArray.size()));
    AIni.EraseSection(QStringLiteral("MultiEdits"));
    for (int i = 0; i < FArticleArray.size(); ++i)
        AIni.WriteString(QStringLiteral("MultiEdits"), QString::number(i + 1), FArticleArray[i]);
}

// Prepares for the next component. The filters and the shared page state are left alone; the table
// code and the kind are cleared only when AResetKind is set.
void TMyComponent::Reset(bool AResetKind)
{
    FArticle.clear();
    FArticle2.clear();
    FKeepOrgPinData = false;
    FPinChaged = true;
    FOrgPinStr.clear();
    FType.clear();
    FType2.clear();
    FCompName.clear();
    FCreatedBy.clear();
    FCreatedDate.clear();
    FAddOn.clear();
    JumpNoOfLinks.clear();
    JumpDistanBetConns.clear();
    WireDiameter.clear();
    WireAmount.clear();
    CableAmount.clear();
    CableDiameter.clear();
    CableNoOfConductors.clear();
    CableStringGrid.clear();
    // The same value ReadWork assumes when the key is missing, so a reset component and a load
    // without this key agree.
    CableConductorMethod = 1;
    SymbData.clear();
    // These records belong to fields of the table, so they keep their number and field names and
    // only the entered values are cleared. SymbData and MekType are lists of entries and are
    // emptied completely.
    for (TArrayOfOtherSymbols& r : OtherSymbolsData) {
        r.SetMecType(QString());
        r.FMecTypeState = 0;
    }
    for (TArrayOfMappedFields& r : MappedFieldsData) {
        r.SetMappedType(QString());
        r.FMappedTypeState = 0;
    }
    MekType.clear();
    FArticleArray.clear();
    for (TArrayOfAllOtherMappedFields& r : AllOtherMappedFieldsProcessedLast)
        r.fTheValue.clear();
    if (AResetKind) {
        FTableCode.clear();
        FTableCodeText.clear();
        // Uses the setter so that the run's current kind returns to normal as well; otherwise pin
        // texts would still be checked by the rules of the old kind.
        SetCWCode(cwc_Normal);
    }
}
