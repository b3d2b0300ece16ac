/*
 * Reads a map file, an INI file with import and export rules, into two data objects and answers
 * look-ups from them. LoadFromFile drives the reading: plain settings, name lists joined by ";",
 * forced values and numbered pair lists. For colours, line types and layers a forced value comes
 * before a mapped one, and a false result means that the map gave no usable value. A null list
 * means that its key was absent, which differs from a list that is present but empty. Names are
 * looked up without regard to case.
 */
#include "MapFile.h"

#include "ImportUtils.h"

#include "foundation/CodePage.h"
#include "platform/rtl/SysUtils.h"
#include "plugins/base/IntList.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"

#include <QFileInfo>
#include <QHash>
#include <QLocale>

#include <cmath>

// Names with spaces; MapListKey turns them into the keys of the section, "WIRE NUMBER" into
// "WIRENUMBER". "EXPLODE" and "DELETED" have no row in SymbolKeys, because LoadFromFile reads them
// into lists of their own.
const std::array<const char*, 19> MapSymbolKindNames = {"RELAY",
                                                        "OPEN",
                                                        "CLOSED",
                                                        "SWITCH",
                                                        "MASTER REFERENCE",
                                                        "WITH REFERENCE",
                                                        "REFERENCE",
                                                        "SIGNAL",
                                                        "TERMINAL",
                                                        "PLC",
                                                        "DATA",
                                                        "NONE CONDUCTING",
                                                        "SUPPORT",
                                                        "CABLE",
                                                        "WIRE NUMBER",
                                                        "IGNORED",
                                                        "HEAD",
                                                        "EXPLODE",
                                                        "DELETED"};
const std::array<const char*, 26> MapTextKindNames = {
    "SYMBOL NAME",        "SYMBOL TYPE",     "SYMBOL ARTICLE", "SYMBOL FUNCTION",
    "PIN NAME",           "PIN FUNCTION",    "PIN LABEL",      "PIN DESCRIPTION",
    "HIGHER LEVEL",       "LOCATION",        "PROJECT TITLE",  "PROJECT DATAFIELD",
    "PAGE DATAFIELD",     "PAGE TITLE",      "PAGE NUMBER",    "PAGE NUMBER OF",
    "LAST CHANGED",       "FIRST USED PAGE", "LAST USED PAGE", "NEXT USED PAGE",
    "PREVIOUS USES PAGE", "USER NAME",       "FILENAME",       "PRINT DATE",
    "PRINT SCALE",        "DELETETEXT"};
// The order differs from that of LayerRoleKeys, so an index into one table must not be used with
// the other.
const std::array<const char*, 13> MapLayerRoleNames = {
    "ELLINELAYER",     "SYMBOLLAYER",    "TERMINALLAYER",    "WIRENOLAYER", "CONNECTLAYER",
    "SYMBOLNAMELAYER", "SYMBOLTYPETEXT", "CURRENTPATHLAYER", "HEADERLAYER", "DELETELAYER",
    "LAYERONELAYER",   "SIGNALLAYER",    "REFERENCELAYER"};
const char* const ForceInProjectMode = "<ForceInProjectMode>";
const char* const ForceInSymbolMode = "<ForceInSymbolMode>";

// Keeps only ASCII letters and digits and leaves their case alone: "PREVIOUS USES PAGE" becomes
// "PREVIOUSUSESPAGE", which is a key in TextKeys.
String MapListKey(const String& AName)
{
    String Key;
    for (const QChar C : AName)
        if ((C >= u'A' && C <= u'Z') || (C >= u'a' && C <= u'z') || (C >= u'0' && C <= u'9'))
            Key += C;
    return Key;
}

namespace {

const String SSystem = QStringLiteral("System");
const String SSymbols = QStringLiteral("Symbols");
const String STextTypes = QStringLiteral("TextTypes");
const String SSymbolTypes = QStringLiteral("SymbolTypes");
const String SLayer = QStringLiteral("Layer");
const String SLines = QStringLiteral("Lines");

// Ties a key of the symbol type section to the index of its list in FSymbols.SymbolTypes.
struct TSymbolKey {
    const char* Key;
    int Type;
};
constexpr TSymbolKey SymbolKeys[] = {{"HEAD", st_Head},
                                     {"IGNORED", st_Ignore},
                                     {"RELAY", st_Relay},
                                     {"OPEN", st_Open},
                                     {"CLOSED", st_Close},
                                     {"SWITCH", st_Switch},
                                     {"MASTERREFERENCE", st_MasterRef},
                                     {"WITHREFERENCE", st_WithRef},
                                     {"REFERENCE", st_Reference},
                                     {"SIGNAL", st_Signal},
                                     {"TERMINAL", st_Terminal},
                                     {"PLC", st_Plc},
                                     {"DATA", st_Data},
                                     {"NONECONDUCTING", st_NoneElectric},
                                     {"SUPPORT", st_Support},
                                     {"CABLE", st_Cable},
                                     {"WIRENUMBER", st_WireNumber},
                                     {"BRANCHFIG", st_Branch}};

// Type and Extra are the two indexes of the cell in Texts.FTextTypes that the key's tags go to.
struct TTextKey {
    const char* Key;
    int Type;
    TExtraTextType Extra;
};
// A key may stand twice to fill two cells, as "HIGHERLEVEL" and "LOCATION" do with types 2 and 3.
// Two keys may also share a cell, as the two for the previous page do; LoadFromFile then joins
// their lists.
constexpr TTextKey TextKeys[] = {{"SYMBOLNAME", 3, et_None},
                                 {"SYMBOLTYPE", 4, et_None},
                                 {"SYMBOLARTICLE", 5, et_None},
                                 {"SYMBOLFUNCTION", 6, et_None},
                                 {"PINNAME", 7, et_None},
                                 {"PINFUNCTION", 8, et_None},
                                 {"PINLABEL", 9, et_None},
                                 {"PINDESCRIPTION", 10, et_None},
                                 {"HIGHERLEVEL", 2, et_HigherLevel},
                                 {"HIGHERLEVEL", 3, et_HigherLevel},
                                 {"LOCATION", 2, et_Location},
                                 {"LOCATION", 3, et_Location},
                                 {"LASTCHANGED", 2, et_LastChanged},
                                 {"FIRSTUSEDPAGE", 2, et_FirstUsedPage},
                                 {"NEXTUSEDPAGE", 2, et_NextUsedPage},
                                 {"SIGNALREF", 2, et_SignalRef},
                                 {"FILENAME", 2, et_Filename},
                                 {"PAGEDATAFIELD", 2, et_PageDataField},
                                 {"PAGENUMBER", 2, et_PageNumber},
                                 {"PRINTDATE", 2, et_PrintDate},
                                 {"PRINTSCALE", 2, et_PrintScale},
                                 {"PROJECTDATAFIELD", 2, et_ProjectDataField},
                                 {"PAGENUMBEROF", 2, et_PageNumberOf},
                                 {"USERNAME", 2, et_UserName},
                                 {"SYMBOLDATAFIELD", 2, et_SymbolDataField},
                                 {"PROJECTTITLE", 2, et_ProjectTitle},
                                 {"PAGETITLE", 2, et_PageTitle},
                                 {"LASTUSEDPAGE", 2, et_LastUsedPage},
                                 {"PREVUSEDPAGE", 2, et_PreviousUsedPage},
                                 // the key the editor writes for the same kind
                                 {"PREVIOUSUSESPAGE", 2, et_PreviousUsedPage}};

// Indexed by layer role: LoadFromFile stores the list of key R in Layers.Roles[R], and
// GetDoDeleteLayer relies on lrDeleteLayer being the place of "DeleteLayer". A new role must take
// the same position here as in the enumeration.
constexpr const char* LayerRoleKeys[lrCount] = {
    "DeleteLayer",    "ELLineLayer", "ConnectLayer",    "HeaderLayer", "SymbolNameLayer",
    "SymbolTypeText", "SymbolLayer", "TerminalLayer",   "SignalLayer", "ReferenceLayer",
    "LayerOneLayer",  "WireNoLayer", "CurrentPathLayer"};

// A null list, left by an absent key, holds no name.
bool ListHas(const TMapNameList& AList, const String& AName)
{
    return AList && AList->IndexOf(AName) >= 0;
}

// The caller takes ownership. The settings are made while the list is empty, so they hold for each
// name added later: sorted, without regard to case, and repeated names dropped.
TStringList* NewNameList()
{
    auto* L = new TStringList;
    L->SetCaseSensitive(false);
    L->SetDuplicates(dupIgnore);
    L->SetSorted(true);
    return L;
}

// Blanks around the number are allowed. The callers set their own fallback when this returns false
// and do not rely on AValue then.
bool ParseInt(const String& AText, int& AValue)
{
    return TryStrToInt(AText.trimmed(), AValue);
}

} // namespace

// Takes a decimal comma as well as a point: "0,005" reads as 0.005. A number with both, such as
// "1.234,5", turns into "1.234.5", does not convert and gives the default, as infinite and NaN
// values do.
double TKvnIniFile::ReadFloat(const String& ASection, const String& AName, double ADefault)
{
    if (!ValueExists(ASection, AName))
        return ADefault;
    String S = ReadString(ASection, AName, String()).trimmed();
    S.replace(u',', u'.');
    bool Ok = false;
    const double V = QLocale::c().toDouble(S, &Ok);
    return Ok && std::isfinite(V) ? V : ADefault;
}

// ---- lists --------------------------------------------------------------------------------

void TSymbolTypeList::Assign(const TStringList& ANames)
{
    // The three vectors are filled in step, one element each per name. An item is a block name
    // with an optional suffix: "K1::State=2,Angle=90" gives "K1", 2 and 90.
    FBlockNames.clear();
    FSymbolStates.clear();
    FSymbolAngles.clear();
    for (int I = 0; I < ANames.Count(); ++I) {
        const String Item = ANames[I];
        const qsizetype Sep = Item.indexOf(QLatin1String("::"));
        if (Sep < 0) {
            FBlockNames.push_back(Item);
            FSymbolStates.push_back(-1);
            // A plain name gets angle 0, while a name with "::" but no usable angle gets -1, so
            // the two cases remain distinguishable.
            FSymbolAngles.push_back(0);
            continue;
        }
        int State = -1, Angle = -1;
        for (const String& Part : Item.mid(Sep + 2).split(u',')) {
            const qsizetype Eq = Part.indexOf(u'=');
            // Parts without "=" and unknown names are passed over, and the rest of the suffix
            // still counts.
            if (Eq < 0)
                continue;
            const String Name = Part.left(Eq).trimmed();
            int V = 0;
            const bool Ok = ParseInt(Part.mid(Eq + 1), V);
            if (SameTextAscii(Name, QStringLiteral("State")))
                State = Ok ? V : -1;
            else if (SameTextAscii(Name, QStringLiteral("Angle")))
                Angle = Ok ? V : -1;
        }
        FBlockNames.push_back(Item.left(Sep));
        FSymbolStates.push_back(State);
        FSymbolAngles.push_back(Angle);
    }
}

// An index out of range, a negative one included, throws std::out_of_range.
TSymbolTypeListItem TSymbolTypeList::Items(int AIndex) const
{
    const std::size_t I = std::size_t(AIndex);
    return {FBlockNames.at(I), FSymbolStates.at(I), FSymbolAngles.at(I)};
}

bool TSymbolTypeList::FindBlock(const String& ABlockName, int& AState, int& AAngle) const
{
    for (std::size_t I = 0; I < FBlockNames.size(); ++I)
        if (SameTextAscii(FBlockNames[I], ABlockName)) {
            AState = FSymbolStates[I];
            AAngle = FSymbolAngles[I];
            return true;
        }
    // On a miss only the state is reset and AAngle keeps what the caller had; GetSymbolType sets
    // both itself when no list knows the block.
    AState = -1;
    return false;
}

// FIndex holds positions in FPairs, so the two must be emptied together.
void TMapPairList::Clear()
{
    FPairs.clear();
    FIndex.clear();
}

void TMapPairList::Append(const String& A, const String& B)
{
    const String Key = A.toCaseFolded();
    if (!FIndex.contains(Key)) // the first entry wins
        FIndex.insert(Key, int(FPairs.size()));
    // A repeated name is still stored as a pair. Find does not see it, but a walk by position such
    // as TextMapping does.
    FPairs.emplace_back(A, B);
}

// B is left untouched when A is unknown.
bool TMapPairList::Find(const String& A, String& B) const
{
    const auto It = FIndex.constFind(A.toCaseFolded());
    if (It == FIndex.constEnd())
        return false;
    B = FPairs[std::size_t(It.value())].second;
    return true;
}

// The section's values by key without regard to case, read at once: asking for each key reads
// the whole section again.
QHash<String, String> SectionValues(TCustomIniFile& AIni, const String& ASection)
{
    TStringList Lines;
    AIni.ReadSectionValues(ASection, &Lines);
    QHash<String, String> Values;
    // The first of keys written twice counts, as for a single lookup.
    for (int I = 0; I < Lines.Count(); ++I) {
        // Keys are stored in lower case, so whoever looks one up must lower it too, as
        // ReadPairList does.
        const String Key = Lines.Names(I).trimmed().toLower();
        if (!Values.contains(Key))
            Values.insert(Key, Lines.ValueFromIndex(I));
    }
    return Values;
}

void ReadPairList(TCustomIniFile& AIni, const String& ASection, const String& APrefix,
                  TMapPairList& AList)
{
    // The old pairs go first, so a reload or an absent section leaves nothing behind.
    AList.Clear();
    const QHash<String, String> Values = SectionValues(AIni, ASection);
    // Numbering starts at 0 and the first gap ends the list: with numbers 0, 1 and 3 only the
    // first two entries are read. Numbers above 1000 are not looked at.
    for (int N = 0; N <= 1000; ++N) {
        const auto It = Values.constFind((APrefix + String::number(N)).toLower());
        if (It == Values.constEnd())
            break;
        const String Value = It.value();
        const qsizetype Comma = Value.indexOf(u',');
        // What follows a "|" is dropped from either half: "RED|a,1|b" gives the pair "RED" and
        // "1". The split at the first comma comes before the cut.
        auto Cut = [](const String& S) {
            const qsizetype Bar = S.indexOf(u'|');
            return Bar < 0 ? S : S.left(Bar);
        };
        // A value without a comma is kept under an empty name, so it still takes a position in the
        // list; TextMapping skips such pairs.
        if (Comma < 0)
            AList.Append(String(), Cut(Value));
        else
            AList.Append(Cut(Value.left(Comma)), Cut(Value.mid(Comma + 1)));
    }
}

// Looks through the lettered keys ImportA to ImportZ for a name in angle brackets equal to AWanted
// and returns the number after the comma. -1 stands both for no such entry and for one whose value
// is not a number; the look-ups take it as "nothing forced".
int ReadForcedValue(TCustomIniFile& AIni, const String& ASection, const String& AWanted)
{
    String Candidate;
    bool Found = false;
    for (char16_t Letter = u'A'; Letter <= u'Z'; ++Letter) {
        const String Key = QStringLiteral("Import") + QChar(Letter);
        if (!AIni.ValueExists(ASection, Key)) {
            // ImportA and ImportB may be missing without ending the search; from ImportC on, the
            // first missing letter ends it.
            if (Letter == u'A' || Letter == u'B')
                continue;
            break;
        }
        const String Value = AIni.ReadString(ASection, Key, String());
        const qsizetype Comma = Value.indexOf(u',');
        if (Comma < 0)
            continue;
        const String Name = Value.left(Comma).trimmed();
        if (!Name.startsWith(u'<') || !Name.endsWith(u'>') || Name.size() < 2)
            continue;
        if (SameTextAscii(Name.mid(1, Name.size() - 2), AWanted)) {
            // The search goes on after a hit, so the last matching entry counts, unlike in the
            // pair lists, where the first one does.
            Candidate = Value.mid(Comma + 1);
            Found = true;
        }
    }
    int V = -1;
    return Found && ParseInt(Candidate, V) ? V : -1;
}

// Returns null for an absent key and a list, perhaps empty, for one that is there.
// HasTextTypeMappings and HasTextTypeDatafieldMappings depend on that difference.
TMapNameList ReadNameList(TCustomIniFile& AIni, const String& ASection, const String& AKey)
{
    if (!AIni.ValueExists(ASection, AKey))
        return nullptr;
    TMapNameList L(NewNameList());
    for (String Item : SplitMapNames(AIni.ReadString(ASection, AKey, String()))) {
        // Only leading spaces are removed, so "A; B" gives "A" and "B"; a space before the ";"
        // stays part of the name. Items made of spaces alone vanish.
        qsizetype Lead = 0;
        while (Lead < Item.size() && Item[Lead] == u' ')
            ++Lead;
        Item.remove(0, Lead);
        if (!Item.isEmpty())
            L->Add(Item);
    }
    return L;
}

String JoinMapNames(const QStringList& ANames)
{
    TStringList Cut;
    for (const String& Name : ANames)
        Cut.Add(GetBarPart(Name, false));
    String Value = JoinDelimited(Cut, u';');
    // A filled list ends with ";" while an empty one stays an empty string. SplitMapNames drops
    // the empty part behind the last ";", so "A;B;" reads back as two names.
    if (!Value.isEmpty())
        Value += u';';
    return Value;
}

QStringList SplitMapNames(const String& AValue)
{
    // Lists without quotes are cut at every ";" as files of older writers expect.
    if (!AValue.contains(u'"'))
        return AValue.split(u';', Qt::SkipEmptyParts);
    TStringList Items;
    SplitDelimited(AValue, u';', Items);
    QStringList Names;
    for (int I = 0; I < Items.Count(); ++I)
        Names << Items[I];
    return Names;
}

// True for "Import" or "Export" followed directly by a digit: "Import12" is a pair key, while
// "ImportA", the form ReadForcedValue reads, is not. AImport has a meaning only when the result is
// true.
bool IsMapPairKey(const String& AKey, bool& AImport)
{
    // isDigit also accepts digits of other scripts, so the character must be ASCII as well. The
    // size check comes first because position 6 is read right after it.
    if (AKey.size() < 7 || !AKey[6].isDigit() || AKey[6].unicode() > 127)
        return false;
    const String Head = AKey.left(6);
    AImport = SameTextAscii(Head, QStringLiteral("Import"));
    return AImport || SameTextAscii(Head, QStringLiteral("Export"));
}

// Gives the rows in the order of the section, with gaps in the numbering and "|" parts kept,
// whereas ReadPairList stops at a gap and cuts at the bar.
std::vector<TMapPairRow> ReadMapPairRows(TCustomIniFile& AIni, const String& ASection)
{
    std::vector<TMapPairRow> Rows;
    TStringList Lines;
    AIni.ReadSectionValues(ASection, &Lines);
    for (int I = 0; I < Lines.Count(); ++I) {
        TMapPairRow Row;
        const String Value = Lines.ValueFromIndex(I);
        const qsizetype Comma = Value.indexOf(u',');
        // The key test also fills Row.Import, so it has to run before the row is stored; rows
        // without a comma are skipped before that.
        if (Comma < 0 || !IsMapPairKey(Lines.Names(I).trimmed(), Row.Import))
            continue;
        Row.From = Value.left(Comma);
        Row.To = Value.mid(Comma + 1);
        Rows.push_back(Row);
    }
    return Rows;
}

// ---- data ---------------------------------------------------------------------------------

bool TAcadMapFileDataExport::GetLineType(int ALineType, String& AAcadLineStyle) const
{
    // Pairs are stored as text, so the line type number is looked up in its decimal form.
    return FLineStyles.Find(String::number(ALineType), AAcadLineStyle);
}

// Name and AppID must agree, so the name is set through here and the id derived from it.
void TCustomAcadMapFileDataImport::SetApplication(const String& AName)
{
    FApplication = AName;
    AppID = AppNameToAppId(AName);
}

// LoadFromFile assigns a symbol type list only when its key is present and adds to text lists that
// already exist, so lists of an earlier file would live on without this. Layer roles and pair
// lists are not touched here, because the load replaces them anyway.
void TCustomAcadMapFileDataImport::Clear()
{
    for (auto& L : FSymbols.SymbolTypes)
        L.reset();
    FSymbols.DeleteSymbolsAfter.reset();
    FSymbols.DeleteBelowRefPos.reset();
    FSymbols.ChangeHeader.reset();
    FSymbols.ExplodeSymbols.reset();
    FSymbols.DeleteSymbols.reset();
    for (auto& Row : Texts.FTextTypes)
        for (auto& L : Row)
            L.reset();
    Texts.FDeleteText.reset();
}

// Only a forced project layer of 0 is changed, to 1. The value -1, nothing forced, passes
// unchanged. The correction is made even when no warning handler is set.
void TCustomAcadMapFileDataImport::DoCorrect(const TMapWarningEvent& AOnWarning)
{
    if (LayerForceInProjectMode != 0)
        return;
    LayerForceInProjectMode = 1;
    if (AOnWarning)
        AOnWarning(QStringLiteral("Error in mapfile: Project layer cannot be 0"));
}

TAcadMapFileDataImport::TAcadMapFileDataImport(TAcadMapFileData* AOwner)
    : TCustomAcadMapFileDataImport(AOwner)
{
    // Only code pages supported on the running system are offered, in the order of this list.
    for (const int Cp :
         {874, 932, 936, 949, 950, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258})
        if (IsCodePageSupported(Cp))
            UnicodeConversionCodepages.push_back(Cp);
}

// The forced colour of the matching mode wins and the map is not asked. Without one, an index
// missing from the map returns false and leaves AKvnColor alone.
bool TAcadMapFileDataImport::GetColor(int AColorIndex, bool AIsBlock, int& AKvnColor) const
{
    int Color = -1;
    if (!AIsBlock && ColorForceInProjectMode != -1)
        Color = ColorForceInProjectMode;
    else if (AIsBlock && ColorForceInSymbolMode != -1)
        Color = ColorForceInSymbolMode;
    else {
        String Entry;
        if (!FColors.Find(String::number(AColorIndex), Entry))
            return false;
        // An entry that is not a number becomes colour 0 without a warning and still counts as
        // mapped.
        if (!ParseInt(Entry, Color))
            Color = 0;
    }
    // Forced and mapped values both pass this check: 0 to 14 are kept, while 15 gives a warning
    // and 0.
    if (Color < 0 || Color > 14) {
        Warn(QStringLiteral("MapFile error: Illegal color value ") + String::number(Color));
        Color = 0;
    }
    AKvnColor = Color;
    return true;
}

// Follows the same order as GetColor, with the line type name as the key of the map.
bool TAcadMapFileDataImport::GetLineType(const String& ALineTypeName, bool AIsBlock,
                                         int& AKvnLineStyle) const
{
    int Style = -1;
    if (!AIsBlock && LinetypeForceInProjectMode != -1)
        Style = LinetypeForceInProjectMode;
    else if (AIsBlock && LinetypeForceInSymbolMode != -1)
        Style = LinetypeForceInSymbolMode;
    else {
        String Entry;
        if (!FLineStyles.Find(ALineTypeName, Entry))
            return false;
        // Unlike a bad colour entry, a bad line type entry warns and returns false, with the style
        // set to 0.
        if (!ParseInt(Entry, Style)) {
            AKvnLineStyle = 0;
            Warn(QStringLiteral("Mapfile error. Invalid linetype (%1)").arg(Entry));
            return false;
        }
    }
    // Styles 0 to 47 are kept; 48, for example, is reported and becomes 0. The result is still
    // true.
    if (Style < 0 || Style > 47) {
        Warn(QStringLiteral("MapFile error: Illegal linestyle value ") + String::number(Style));
        Style = 0;
    }
    AKvnLineStyle = Style;
    return true;
}

bool TAcadMapFileDataImport::GetLayer(const String& ALayerName, bool AInsideLibtype,
                                      String& AKvnLayerName) const
{
    // A layer with a role is not translated. Only a forced symbol layer inside a library type goes
    // before the role; a forced project layer does not.
    if (IsLayerDefMapped(ALayerName) && !(AInsideLibtype && LayerForceInSymbolMode != -1))
        return false;
    int Layer = -1;
    if (!AInsideLibtype && LayerForceInProjectMode != -1)
        Layer = LayerForceInProjectMode;
    else if (AInsideLibtype && LayerForceInSymbolMode != -1)
        Layer = LayerForceInSymbolMode;
    else {
        String Entry;
        // A layer without an entry, with one that is not a number, or with -1 counts as unmapped,
        // and AKvnLayerName stays as it was.
        if (!FLayersDef.Find(ALayerName, Entry) || !ParseInt(Entry, Layer) || Layer == -1)
            return false;
        // The upper limit applies to mapped layers only: an entry of "300" gives "#Index255".
        Layer = std::min(Layer, 255);
    }
    AKvnLayerName = QStringLiteral("#Index") + String::number(Layer);
    return true;
}

// Asks the role lists, not the pairs in FLayersDef; a layer that only has an import pair gives
// false.
bool TAcadMapFileDataImport::IsLayerDefMapped(const String& ALayerName) const
{
    for (const auto& L : Layers.Roles)
        if (ListHas(L, ALayerName))
            return true;
    return false;
}

bool TAcadMapFileDataImport::GetDoDeleteLayer(const String& ALayerName) const
{
    return ListHas(Layers.Roles[lrDeleteLayer], ALayerName);
}

bool TAcadMapFileDataImport::GetDoDeleteBlock(const String& ABlockName) const
{
    return ListHas(FSymbols.DeleteSymbols, ABlockName);
}

bool TAcadMapFileDataImport::GetDoExplodeBlock(const String& ABlockName) const
{
    return ListHas(FSymbols.ExplodeSymbols, ABlockName);
}

bool TAcadMapFileDataImport::GetDoDeleteAttText(const String& ATagName) const
{
    return ListHas(Texts.FDeleteText, ATagName);
}

// The lowest type wins, then the lowest extra kind, whatever the order in the file. A tag listed
// under both "SYMBOLNAME" (type 3) and "PAGETITLE" (type 2) is answered as type 2 with
// et_PageTitle.
TMappedTextType TAcadMapFileDataImport::GetTextType(const String& ATagString) const
{
    for (int T = 0; T < HostTextTypeCount; ++T)
        for (int E = 0; E < ExtraTextTypeCount; ++E)
            if (ListHas(Texts.FTextTypes[std::size_t(T)][std::size_t(E)], ATagString))
                return {T, TExtraTextType(E)};
    return {};
}

bool TAcadMapFileDataImport::HasTextTypeMappings() const
{
    // A list counts by being there, even when it holds no names.
    for (const auto& Row : Texts.FTextTypes)
        for (const auto& L : Row)
            if (L)
                return true;
    return false;
}

bool TAcadMapFileDataImport::HasTextTypeDatafieldMappings() const
{
    // Row 2 is the one that keys such as "PAGETITLE" and "PRINTDATE" fill. LoadFromFile uses the
    // answer to switch ImportExludedBlockRefs on.
    for (const auto& L : Texts.FTextTypes[2])
        if (L)
            return true;
    return false;
}

// The types are tried in ascending order, so a block listed under two of them gets the lower one.
// State and angle come from the same list entry as the type.
bool TAcadMapFileDataImport::GetSymbolType(const String& ABlockName, int& ASymbolType,
                                           int& ASymbolState, int& ASymbolAngle) const
{
    for (int T = 0; T < SymbolTypeCount; ++T) {
        const auto& L = FSymbols.SymbolTypes[std::size_t(T)];
        if (L && L->FindBlock(ABlockName, ASymbolState, ASymbolAngle)) {
            ASymbolType = T;
            return true;
        }
    }
    // The outputs are set on a miss too, so a caller may use them without testing the result; this
    // also overwrites the state that FindBlock left.
    ASymbolType = st_Normal;
    ASymbolState = -1;
    ASymbolAngle = 0;
    return false;
}

void TAcadMapFileDataImport::TextMapping(String& AText) const
{
    // Pairs are applied one after another, each to the result of the one before: with "A" to "B"
    // and then "B" to "C", the text "A" ends as "C". The order of the entries therefore matters.
    for (int I = 0; I < FTheText.Count(); ++I) {
        const auto& [A, B] = FTheText.Pair(I);
        // Replacing an empty string would insert B between all characters of the text, so pairs
        // read from a value without a comma are left out.
        if (!A.isEmpty())
            AText.replace(A, B, Qt::CaseInsensitive);
    }
}

// Reports no mapping for any font and leaves the output argument alone.
bool TAcadMapFileDataImport::GetFont(const String&, String&) const
{
    return false;
}

// ---- loading ------------------------------------------------------------------------------

TAcadMapFileData::TAcadMapFileData()
    : FImportData(std::make_unique<TAcadMapFileDataImport>(this)),
      FExportData(std::make_unique<TAcadMapFileDataExport>(this))
{}

TAcadMapFileData::~TAcadMapFileData() = default;

void TAcadMapFileData::LoadFromFile(const String& AFilename)
{
    // Thrown before anything is cleared, so the data loaded earlier survives an empty name.
    if (AFilename.isEmpty())
        throw EImportDWGError(QStringLiteral("No MapFile"));
    TAcadMapFileDataImport& D = *FImportData;
    // Comes before the file check, so the lists of an earlier map are gone even when the new file
    // does not exist.
    D.Clear();
    // A missing file is reported but does not stop the load; the reading below goes on. The fixed
    // text serves when the language has none.
    if (!QFileInfo::exists(AFilename)) {
        String Text = TlGetLanguageText(5004);
        if (Text.isEmpty())
            Text = QStringLiteral("File not found");
        if (D.OnWarning)
            D.OnWarning(Text + QStringLiteral(": ") + AFilename);
    }
    TKvnIniFile Ini(AFilename);
    D.Description = Ini.ReadString(SSystem, QStringLiteral("Description"), String());
    D.SetApplication(
        Ini.ReadString(SSystem, QStringLiteral("Application"), QStringLiteral("ACAD")));
    auto Bool = [&](const String& S, const char* K, bool Def) {
        return Ini.ReadBool(S, QLatin1String(K), Def);
    };
    auto Int = [&](const String& S, const char* K, int Def) {
        return Ini.ReadInteger(S, QLatin1String(K), Def);
    };
    auto Str = [&](const String& S, const char* K) {
        return Ini.ReadString(S, QLatin1String(K), String());
    };
    D.OneFileOnePage = Bool(SSystem, "OneFileOnePage", false);
    D.DirectoryIsProject = Bool(SSystem, "DirectoryIsProject", false);
    D.PageNoInFilename = Bool(SSystem, "PageNoInFilename", false);
    D.ImportScale = Ini.ReadFloat(SSystem, QStringLiteral("ImportScale"), 1.0);
    D.PageScaleLimit = Ini.ReadFloat(SSystem, QStringLiteral("PageScaleLimit"), 0.005);
    D.SetZToZero = Bool(SSystem, "SetZToZero", false);
    D.ImportNotInsertedBlocks = Bool(SSystem, "ImportNotInsertedBlocks", false);
    D.ImportExludedBlockRefs = Bool(SSystem, "ImportExludedBlockRefs", false);
    D.ImportPaperspaceBlocks = Bool(SSystem, "ImportPaperspaceBlocks", true);
    D.SearchSnap = Int(SSystem, "SearchSnap", 800);
    D.SetNormalSnap = Int(SSystem, "SetNormalSnap", -1);
    D.SetFineSnap = Int(SSystem, "SetFineSnap", -1);
    D.Clipping = Bool(SSystem, "Clipping", true);
    D.UseMeasurementToDetermineUnits = Bool(SSystem, "UseMeasurementToDetermineUnits", true);
    D.AcadUnits = Str(SSystem, "AcadUnits");
    D.LayersToPages = Bool(SSystem, "LayersToPages", false);
    D.ConvertToR12BeforeImport = Bool(SSystem, "ConvertToR12BeforeImport", false);
    D.ImportHatchesExploded = Bool(QStringLiteral("ImportMisc"), "ImportHatchesExploded", false);
    D.ExternalLines = Bool(SLines, "ExternalLines", false);
    D.ForceElectricalLines = Bool(SLines, "ForceElectricalLines", false);
    D.DelDodCount = Int(SLines, "DelDodCount", 0);
    D.RemoveBlinds = Bool(SLines, "RemoveBlinds", false);
    D.MaxlineWidth = Int(SLines, "MaxlineWidth", 0);
    D.ElectricalLines = Bool(SLines, "ElectricalLines", true);
    D.MountingModeBend = Int(SLines, "MountingModeBend", 2500);
    D.NoTextInHeader = Bool(STextTypes, "NoTextInHeader", false);
    D.SignalRefText = Str(STextTypes, "SignalRefText");
    // Only a value of exactly "-" switches this on; any other text, or no key, means false.
    D.CharToPageNo = Str(STextTypes, "CharToPageNo") == QLatin1String("-");
    D.FreeTextToRefID = Str(STextTypes, "FreeTextToRefID");
    D.AddTagStringToValuesOfUnmappedAttributes =
        Bool(STextTypes, "AddTagStringToValuesOfUnmappedAttributes", false);
    D.UnmappedAttributesAsDataFields = Bool(STextTypes, "UnmappedAttributesAsDataFields", false);
    D.TextHeightToWidth = Ini.ReadFloat(STextTypes, QStringLiteral("TextHeightToWidth"), 0.0);
    D.SymbolConvPath = Str(SSymbols, "SymbolConvPath");
    // Starts out equal to the conversion path just read, so this line has to follow it.
    D.ForeignSymbolLibrary = D.SymbolConvPath;
    D.SymbolConvKind = Int(SSymbols, "SymbolConvKind", skFromBlockName);
    D.TurnSymbolsWithSameGraphicsIntoOne =
        Bool(SSymbols, "TurnSymbolsWithSameGraphicsIntoOne", false);
    D.OptimizeLibTypes = Bool(SSymbols, "OptimizeLibTypes", true);
    D.ExplodeAllBlocks = Bool(SSymbols, "ExplodeAllBlocks", false);
    D.PinNameLimit = Int(SSymbols, "PinNameLimit", 5500);

    // A type whose key is absent keeps the null pointer left by Clear.
    for (const TSymbolKey& K : SymbolKeys)
        if (TMapNameList Names = ReadNameList(Ini, SSymbolTypes, QLatin1String(K.Key))) {
            auto& L = D.FSymbols.SymbolTypes[std::size_t(K.Type)];
            L = std::make_unique<TSymbolTypeList>();
            // The names arrive sorted, not in file order. With "K1::State=1" and "K1::State=2" in
            // one list both stay, since the texts differ, and FindBlock answers with the first in
            // sorted order.
            L->Assign(*Names);
        }
    D.FSymbols.DeleteSymbols = ReadNameList(Ini, SSymbolTypes, QStringLiteral("DELETED"));
    D.FSymbols.ExplodeSymbols = ReadNameList(Ini, SSymbolTypes, QStringLiteral("EXPLODE"));
    D.FSymbols.DeleteSymbolsAfter = ReadNameList(Ini, SSymbolTypes, QStringLiteral("DELETEAFTER"));
    D.FSymbols.DeleteBelowRefPos =
        ReadNameList(Ini, SSymbolTypes, QStringLiteral("DELETEBELOWREFPOS"));
    D.FSymbols.ChangeHeader = ReadNameList(Ini, SSymbolTypes, QStringLiteral("CHANGEHEADER"));

    for (const TTextKey& K : TextKeys)
        if (TMapNameList Names = ReadNameList(Ini, STextTypes, QLatin1String(K.Key))) {
            auto& L = D.Texts.FTextTypes[std::size_t(K.Type)][K.Extra];
            // The first key of a cell hands its list over, and a later key for the same cell adds
            // to it. Replacing it instead would lose the names read under the other key.
            if (!L)
                L = std::move(Names);
            else
                L->AddStrings(Names.get());
        }
    D.Texts.FDeleteText = ReadNameList(Ini, STextTypes, QStringLiteral("DELETETEXT"));
    // Adds a tag that is mapped whatever the file says, making the list when the file had no key
    // for it. This runs after the keys are read, so it adds to their names. The tag is decoded as
    // UTF-8 because one literal has characters outside ASCII.
    auto Always = [&](int AType, const char* ATag) {
        auto& L = D.Texts.FTextTypes[std::size_t(AType)][et_None];
        if (!L)
            L.reset(NewNameList());
        L->Add(QString::fromUtf8(ATag));
    };
    Always(7, "§§§TagNameAlwaysPinName§§§");
    Always(9, "BlockFreeText1");

    // Each role is assigned, with null for an absent key, so nothing of an earlier map remains.
    for (int R = 0; R < lrCount; ++R)
        D.Layers.Roles[std::size_t(R)] = ReadNameList(Ini, SLayer, QLatin1String(LayerRoleKeys[R]));

    const String Symbol = QStringLiteral("ForceInSymbolMode");
    const String Project = QStringLiteral("ForceInProjectMode");
    const String SColor = QStringLiteral("Color"), SLineStyle = QStringLiteral("LineStyle");
    // The forced values sit in the same sections as the numbered pairs but under lettered keys, so
    // the two readers do not take each other's entries.
    D.LayerForceInSymbolMode = ReadForcedValue(Ini, SLayer, Symbol);
    D.LayerForceInProjectMode = ReadForcedValue(Ini, SLayer, Project);
    D.ColorForceInSymbolMode = ReadForcedValue(Ini, SColor, Symbol);
    D.ColorForceInProjectMode = ReadForcedValue(Ini, SColor, Project);
    D.LinetypeForceInSymbolMode = ReadForcedValue(Ini, SLineStyle, Symbol);
    D.LinetypeForceInProjectMode = ReadForcedValue(Ini, SLineStyle, Project);

    D.AnonymousSymbols = Bool(SSymbols, "AnonymousSymbols", false);
    D.Dimensions = Bool(SSymbols, "Dimensions", false);
    D.RenameLibtypes = Bool(SSymbols, "RenameLibtypes", false);
    D.RemoveSBRefSymbols = Bool(SSymbols, "RemoveSBRefSymbols", false);
    D.WireNoCheck = Bool(SSymbols, "WireNoCheck", false);

    const String Import = QStringLiteral("import"), Export = QStringLiteral("export");
    // The prefix picks the direction: one section can hold both import and export entries, which
    // go to separate data objects. "TheText" is read for import only.
    ReadPairList(Ini, SLayer, Import, D.FLayersDef);
    ReadPairList(Ini, SColor, Import, D.FColors);
    ReadPairList(Ini, SLineStyle, Import, D.FLineStyles);
    ReadPairList(Ini, QStringLiteral("TheText"), Import, D.FTheText);
    ReadPairList(Ini, SLayer, Export, FExportData->FLayersDef);
    ReadPairList(Ini, SColor, Export, FExportData->FColors);
    ReadPairList(Ini, SLineStyle, Export, FExportData->FLineStyles);

    // Kept both here and in the import data, so the two must be changed together.
    FReadOnly = Bool(SSystem, "ReadOnly", false);
    D.ReadOnly = FReadOnly;
    FMapFilename = AFilename;
    // Has to stay behind both the text lists and the setting itself: it turns the option on even
    // when the file says false, as soon as one list of type 2 is present.
    if (D.HasTextTypeDatafieldMappings())
        D.ImportExludedBlockRefs = true;
}
