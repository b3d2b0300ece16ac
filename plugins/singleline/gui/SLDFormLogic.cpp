/*
 * Keeps the window's rules as free functions and settings methods that hold no state of their own;
 * what changes lives in the arguments. Two tables tie each settings key to its member, and the ini
 * and project readers and writers loop over them, so a new setting needs a member and one table
 * row. Both readers finish with Clamp, which must come after the last key. ReadKelsingSettings
 * picks one source and does not mix project and file. SelectionChanged is a two-step switch that
 * fills the start, then the end, and begins again.
 */
#include "plugins/singleline/gui/SLDFormLogic.h"

#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <exception>

namespace sld {

namespace {

const String CRLF = QStringLiteral("\r\n");

// The pointer to member lets one loop read or write each boolean. FileDefault stands in for a key
// missing from the file or the project, and is separate from the member's initialiser, which holds
// when nothing is read: WordWrap is true here and false in the struct.
struct TBoolKey {
    const char* Key;
    bool TKelsingSettings::*Field;
    bool FileDefault;
};
struct TIntKey {
    const char* Key;
    int TKelsingSettings::*Field;
    int FileDefault;
};

// The settings table in its order: booleans first, then integers.
const TBoolKey BoolKeys[] = {
    {"NoEndSymbol", &TKelsingSettings::NoEndSymbol, true},
    {"WithPageHeader", &TKelsingSettings::WithPageHeader, false},
    {"SetReferenceDesignationOnPage", &TKelsingSettings::SetReferenceDesignationOnPage, false},
    {"WordWrap", &TKelsingSettings::WordWrap, true},
    {"WithCables", &TKelsingSettings::WithCables, true},
    {"WithTerminals", &TKelsingSettings::WithTerminals, true},
    {"SymbolNameVisible", &TKelsingSettings::SymbolNameVisible, true},
    {"SymbolTypeVisible", &TKelsingSettings::SymbolTypeVisible, false},
    {"SymbolFuncVisible", &TKelsingSettings::SymbolFuncVisible, true},
    {"SymbolPhaseVisible", &TKelsingSettings::SymbolPhaseVisible, true},
    {"SymbolFuncOnAllSymbols", &TKelsingSettings::SymbolFuncOnAllSymbols, false},
    {"SymbolFuncOnlyLastSymbols", &TKelsingSettings::SymbolFuncOnlyLastSymbols, false},
    {"SymbolFuncCollectAndSetLast", &TKelsingSettings::SymbolFuncCollectAndSetLast, true},
    {"CreateAsNewPageInNewProject", &TKelsingSettings::CreateAsNewPageInNewProject, false},
    {"CreateAsFirstPage", &TKelsingSettings::CreateAsFirstPage, false},
    {"CreateAsLastPage", &TKelsingSettings::CreateAsLastPage, true},
};
// The order of the rows is the order in which keys are listed and written. Defaults pass through
// Clamp like read values do, so a missing WordWrapLength is read as 0 and ends as 1.
const TIntKey IntKeys[] = {
    {"L", &TKelsingSettings::L, 10},
    {"T", &TKelsingSettings::T, 10},
    {"N", &TKelsingSettings::N, 10},
    {"R", &TKelsingSettings::R, 10},
    {"TextOrientation", &TKelsingSettings::TextOrientation, 0},
    {"WordWrapLength", &TKelsingSettings::WordWrapLength, 0},
    {"MinimumSpaceBetweenSymbols", &TKelsingSettings::MinimumSpaceBetweenSymbols, 20},
    {"PrimaryHeader", &TKelsingSettings::PrimaryHeader, 0},
    {"SecondaryHeader", &TKelsingSettings::SecondaryHeader, 0},
};

String BoolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// "True"/"False" in any case or a number; anything else keeps the default.
bool TextToBool(const String& text, bool def)
{
    const String t = text.trimmed();
    if (t.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0)
        return false;
    // Any non-zero number counts as true, so "-1" and "1" both switch a setting on, while "yes"
    // fails the conversion and gives def.
    bool ok = false;
    const int n = t.toInt(&ok);
    return ok ? n != 0 : def;
}

int TextToInt(const String& text, int def)
{
    // Blanks around the number are accepted; "10 mm", an empty text or a number too large for int
    // fails the conversion and gives def.
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : def;
}

} // namespace

// Accepts ASCII digits alone, so "-5", "1.0" and the empty text are refused. The length is not
// limited: true does not promise that the number fits an int.
bool IsNumber(const String& text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
}

// The position counts from 1 and 0 means not found: 'b' in "abcb" gives 4. The + 1 turns the -1 of
// lastIndexOf into that 0.
int LastCharPos(QChar c, const String& text)
{
    return text.lastIndexOf(c) + 1;
}

int ExtractIDBetween(const String& text, const String& open, const String& close)
{
    // Both delimiters are searched from the start of the text, so close must not occur before
    // open. In "Pin(12)" the brackets stand at 3 and 6, and the two characters from 4 give 12.
    const int a = text.indexOf(open);
    const int b = text.indexOf(close);
    const String inner =
        a >= 0 && b > a ? text.mid(a + open.size(), b - a - open.size()) : String();
    bool ok = false;
    const int id = inner.trimmed().toInt(&ok);
    // A missing or misplaced delimiter leaves inner empty, which fails the conversion too, so
    // callers meet one kind of error for both cases.
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(inner));
    return id;
}

int CountCommas(const String& text)
{
    return int(text.count(QLatin1Char(',')));
}

int CountSubString(const String& part, const String& text)
{
    // An empty part would divide by zero below.
    if (part.isEmpty() || text.isEmpty())
        return 0;
    // The count comes from the length lost by removing the part: "ab" taken out of "abxab" leaves
    // 1 of 5 characters, and 4 / 2 gives 2.
    String rest = text;
    rest.remove(part);
    return int((text.size() - rest.size()) / part.size());
}

bool CreateUnicodeTextFile(const String& fileName)
{
    if (QFileInfo::exists(fileName))
        return false;
    QFile file(fileName);
    // NewOnly makes the open itself fail when the file appeared after the check above, so existing
    // settings are not truncated.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    const char bom[] = {char(0xFF), char(0xFE)};
    return file.write(bom, 2) == 2;
}

String MissingDatabaseFields(bool singleLineMapped, bool articleMapped, const TSLDTextOf& text)
{
    QStringList list;
    if (!singleLineMapped)
        list << text(66);
    if (!articleMapped)
        list << text(67);
    return list.join(QStringLiteral(", "));
}

String MissingDatabaseFieldsMessage(const String& missing, const TSLDTextOf& text)
{
    return WithLineBreaks(text(65)) + CRLF + CRLF + text(79) + QLatin1Char(' ') + missing + CRLF +
           CRLF + text(80);
}

bool CreateButtonEnabled(bool noEndSymbol, const String& startSymbol, const String& endSymbol)
{
    if (noEndSymbol)
        return !startSymbol.isEmpty();
    return !endSymbol.isEmpty() && endSymbol != startSymbol;
}

TDiagramArea DiagramAreaOf(int x1, int y1, int x2, int y2, int left, int top, int right, int bottom)
{
    // Margins are millimetres and the box is in thousandths of them. Despite the member names the
    // result holds corners, not sizes: StartX and StartY are the left and top edge, PageWidth the
    // right edge, PageHeight the bottom edge. A box 0, 0, 420000, 297000 with margins of 10 gives
    // 10000, 287000, 410000, 10000.
    return {x1 + left * 1000, y2 - top * 1000, x2 - right * 1000, y1 + bottom * 1000};
}

void SplitDiagramLines(const QStringList& outConn, const QStringList& outData,
                       QStringList& connections, QStringList& data)
{
    QStringList all;
    all << QStringLiteral("CONNECTIONS") << outConn << String() << QStringLiteral("DATA")
        << outData;
    // The outputs are cleared after the inputs were copied into the joined list, so a caller may
    // pass the same lists as input and output.
    connections.clear();
    data.clear();
    bool inData = false;
    for (const String& line : all) {
        if (line == QStringLiteral("DATA")) {
            inData = true;
            continue;
        }
        if (!line.contains(QLatin1Char(':')))
            continue;
        (inData ? data : connections) << line;
    }
}

bool IsPhaseMarker(const String& libTypeName)
{
    // The name is peeled in steps: LibTypeWord takes off the backslash path and ".SYM", then any
    // other extension goes, then a folder written with "/". "Lib\SLDShowPhase.SYM" and
    // "sub/SLDShowPhase.x" both end as the marker's name.
    String word = LibTypeWord(libTypeName);
    const int dot = word.lastIndexOf(QLatin1Char('.'));
    // A dot at position 0 is not taken for an extension, since cutting there would leave nothing.
    if (dot > 0)
        word = word.left(dot);
    word = word.mid(word.lastIndexOf(QLatin1Char('/')) + 1);
    return word.compare(QStringLiteral("SLDShowPhase"), Qt::CaseInsensitive) == 0;
}

int FunctionTextMode(bool visible, bool onAll, bool onlyLast, bool collectAndLast)
{
    // The switches can be set together, so the order of the tests decides: hidden beats
    // everything, then collecting, then last only, then all. The struct's initial values, visible
    // and collecting, give 3; visible with no other switch gives 0.
    if (!visible)
        return 0;
    if (collectAndLast)
        return 3;
    if (onlyLast)
        return 2;
    return onAll ? 1 : 0;
}

QStringList ChosenHeaders(int primaryIndex, const String& primary, bool withSecondary,
                          int secondaryIndex, const String& secondary)
{
    QStringList headers;
    // Index 0 is the empty item and a box without a selection commonly reports -1; both are left
    // out by the test for more than 0.
    if (primaryIndex > 0)
        headers << primary;
    if (withSecondary && secondaryIndex > 0)
        headers << secondary;
    return headers;
}

QStringList PageHeaderItems(const String& headerOnPage, const QStringList& programNames)
{
    QStringList items{String()};
    if (!headerOnPage.isEmpty())
        items << headerOnPage;
    for (const String& n : programNames)
        if (!items.contains(n))
            items << n;
    return items;
}

String LastTimeKelsingCreated()
{
    // The clock is read once, so date and time belong to the same moment even at midnight.
    const TDateTime now = Now();
    return QStringLiteral("Data") + DateToStr(now) + QStringLiteral("Time") + TimeToStr(now);
}

// ---------------------------------------------------------------- settings

QStringList KelsingSettingKeys()
{
    QStringList keys;
    for (const TBoolKey& k : BoolKeys)
        keys << QString::fromLatin1(k.Key);
    for (const TIntKey& k : IntKeys)
        keys << QString::fromLatin1(k.Key);
    return keys;
}

void TKelsingSettings::Clamp()
{
    // The pointers let the loop write back into the members. PrimaryHeader and SecondaryHeader are
    // not limited here, so code that uses them as list positions must check them against its list.
    for (int* margin : {&L, &T, &N, &R})
        *margin = std::clamp(*margin, 0, 500);
    WordWrapLength = std::clamp(WordWrapLength, 1, 500);
    MinimumSpaceBetweenSymbols = std::clamp(MinimumSpaceBetweenSymbols, 5, 100);
    TextOrientation = std::clamp(TextOrientation, 0, 1);
}

void TKelsingSettings::ReadIni(TCustomIniFile& ini, const String& section)
{
    for (const TBoolKey& k : BoolKeys)
        this->*k.Field = ini.ReadBool(section, QString::fromLatin1(k.Key), k.FileDefault);
    for (const TIntKey& k : IntKeys)
        this->*k.Field = ini.ReadInteger(section, QString::fromLatin1(k.Key), k.FileDefault);
    Clamp();
}

void TKelsingSettings::WriteIni(TCustomIniFile& ini, const String& section) const
{
    for (const TBoolKey& k : BoolKeys)
        ini.WriteBool(section, QString::fromLatin1(k.Key), this->*k.Field);
    for (const TIntKey& k : IntKeys)
        ini.WriteInteger(section, QString::fromLatin1(k.Key), this->*k.Field);
    // A memory ini file collects the changes; without this call they would not reach the disk.
    ini.UpdateFile();
}

void TKelsingSettings::ReadProject(
    const std::function<String(const String& key, const String& def)>& read)
{
    // The default is used twice: read gets it as text for a key the project lacks, and TextToBool
    // gets it for a stored value it cannot understand.
    for (const TBoolKey& k : BoolKeys)
        this->*k.Field =
            TextToBool(read(QString::fromLatin1(k.Key), BoolText(k.FileDefault)), k.FileDefault);
    for (const TIntKey& k : IntKeys)
        this->*k.Field = TextToInt(read(QString::fromLatin1(k.Key), QString::number(k.FileDefault)),
                                   k.FileDefault);
    Clamp();
}

void TKelsingSettings::WriteProject(
    const std::function<void(const String& key, const String& value)>& write) const
{
    for (const TBoolKey& k : BoolKeys)
        write(QString::fromLatin1(k.Key), BoolText(this->*k.Field));
    for (const TIntKey& k : IntKeys)
        write(QString::fromLatin1(k.Key), QString::number(this->*k.Field));
}

TKelsingSettings ReadKelsingSettings(const TStoredStart& start, const TProjectRead& project,
                                     const String& settingsFile, const String& programFile,
                                     const TSLDTextOf& text, String& error)
{
    TKelsingSettings settings;
    error.clear();
    // A start symbol stored without its pin index does not count, and the settings then come from
    // a file.
    if (start.Stored()) {
        settings.ReadProject(project);
        return settings;
    }
    const String file = QFileInfo::exists(settingsFile)  ? settingsFile
                        : QFileInfo::exists(programFile) ? programFile
                                                         : String();
    // Without a file the member initialisers are returned as they are; they already lie inside the
    // ranges of Clamp.
    if (file.isEmpty())
        return settings;
    try {
        TMemIniFile ini(file);
        settings.ReadIni(ini, QStringLiteral("Kelsing"));
    } catch (const std::exception&) {
        error = text(18) + QStringLiteral("\r\n") + file;
    }
    return settings;
}

bool WriteKelsingSettings(const TKelsingSettings& settings, const String& settingsFile,
                          const TSLDTextOf& text, String& error)
{
    error.clear();
    try {
        // The result is not tested because false is the normal answer on each later save, when the
        // file exists. The call must come before the ini object opens the file.
        CreateUnicodeTextFile(settingsFile);
        TMemIniFile ini(settingsFile, TIniEncoding::Utf16LE);
        settings.WriteIni(ini, QStringLiteral("Kelsing"));
        return true;
    } catch (const std::exception&) {
        error = text(64) + QStringLiteral("\r\n") + settingsFile;
        return false;
    }
}

// ---------------------------------------------------------------- the start symbol

quint32 FindLastStartSymbol(const std::vector<std::vector<TWalkSymbol>>& pages, const String& name,
                            const String& pinIndex, const String& pinName)
{
    bool ok = false;
    const int index = pinIndex.trimmed().toInt(&ok);
    // A negative index has to be refused here, since the cast to size_t below would turn it into a
    // huge position.
    if (!ok || index < 0)
        return 0;
    quint32 found = 0;
    int count = 0;
    for (const auto& page : pages)
        for (const TWalkSymbol& s : page)
            if (s.FullName == name && index < int(s.Pins.size()) &&
                s.Pins[size_t(index)].Name == pinName) {
                found = s.Handle;
                ++count;
            }
    // The search goes on after a hit in order to count. Two symbols of the same name whose pin at
    // the index has the same name give 2, and 0 is returned rather than a guess between them.
    return count == 1 ? found : 0;
}

std::optional<TWalkSymbol> DefaultStartSymbol(const std::vector<TWalkSymbol>& page)
{
    for (const TWalkSymbol& s : page) {
        const String upper = s.FullName.toUpper();
        if ((upper == QStringLiteral("TILGANG") || upper == QStringLiteral("INPUT")) &&
            s.Type == st_Signal && s.Pins.size() == 1)
            return s;
    }
    return std::nullopt;
}

// ---------------------------------------------------------------- picking

bool SelectionChanged(TPickState& state, const std::vector<TWalkSymbol>& page, quint32 currentPin,
                      const std::optional<TWalkSymbol>& currentSymbol)
{
    if (state.PickStart) {
        // The clicked pin goes first because it settles which connection of a symbol with several
        // pins is meant. A pin that is not on the page falls through to the selected symbol.
        if (currentPin != 0)
            for (const TWalkSymbol& s : page)
                for (size_t k = 0; k < s.Pins.size(); ++k)
                    if (s.Pins[k].Handle == currentPin) {
                        state.StartSymbol = s.FullName;
                        state.StartHandle = s.Handle;
                        state.ConnectionIndex = int(k);
                        state.ConnectionPoint = s.Pins[k].Name;
                        state.PickStart = false;
                        return true;
                    }
        // Without a pin only a one-pin symbol can be the start, as its connection 0 leaves no
        // choice.
        if (currentSymbol && currentSymbol->Pins.size() == 1) {
            state.StartSymbol = currentSymbol->FullName;
            state.StartHandle = currentSymbol->Handle;
            state.ConnectionIndex = 0;
            state.ConnectionPoint = currentSymbol->Pins[0].Name;
            state.PickStart = false;
            return true;
        }
        return false;
    }
    // The end must differ in name from the start, so a repeated selection of the start symbol
    // changes nothing and the state keeps waiting for an end.
    if (currentSymbol && currentSymbol->FullName != state.StartSymbol) {
        state.EndSymbol = currentSymbol->FullName;
        state.EndHandle = currentSymbol->Handle;
        // The next selection sets a new start; the end stays in the state until it is replaced.
        state.PickStart = true;
        return true;
    }
    return false;
}

bool SpinKeyAccepted(QChar c)
{
    // Character 8 is backspace; refusing it would keep the user from deleting digits.
    return c == QChar(8) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

} // namespace sld
