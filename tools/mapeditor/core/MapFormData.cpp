/*
 * Moves the map form's state to and from INI files: three receiver lists, four one-to-one pages
 * and a set of single options. SaveFormMapData and LoadFormMapData mirror each other key by key,
 * so a change to one needs its counterpart in the other. An outside program's map takes another
 * way in, through a table that sends its keys to the receivers of two lists. CheckMapFile lets a
 * caller refuse a file before the form is emptied, and the application lists are loaded and saved
 * apart from the maps.
 */
#include "MapFormData.h"

#include "EditorTexts.h"
#include "HostNames.h"

#include "platform/rtl/Classes.h"
#include "plugins/dxfimport/core/MapFile.h"

#include <QFile>
#include <QLocale>

#include <cmath>

namespace mapeditor {

// LoadApplications looks up these ids and appends them in this order, so the order here is the
// order in the lists after AUTOCAD.
const std::array<const char*, 5> KnownApplicationIds = {"AUTOCAD", "EPLAN", "CADDY", "ELPROCAD",
                                                        "AKIA"};

namespace {

const String SSystem = QStringLiteral("System");
const String SSymbolTypes = QStringLiteral("SymbolTypes");
const String STextTypes = QStringLiteral("TextTypes");
const String SLayer = QStringLiteral("Layer");
const String SLines = QStringLiteral("Lines");
const String SSymbols = QStringLiteral("Symbols");
const String SImportA = QStringLiteral("ImportA");
const String SImportB = QStringLiteral("ImportB");
const String SAutoCadMark = QStringLiteral("AutoCAD®");

// The position is the value of Units and the text is what the file holds, so reordering would
// change the meaning of Units.
constexpr const char* UnitNames[] = {"AUTO", "mm", "inch"};

void WriteLists(TCustomIniFile& AIni, const String& ASection, const TListMapping& AList)
{
    // Receivers without items are written too, so that a list emptied in the form also replaces
    // its former value in the file.
    for (int R = 0; R < AList.ReceiverCount(); ++R)
        AIni.WriteString(ASection, MapListKey(AList.ReceiverName(R)), JoinMapNames(AList.Items(R)));
}

void ReadLists(TCustomIniFile& AIni, const String& ASection, TListMapping& AList)
{
    for (int R = 0; R < AList.ReceiverCount(); ++R) {
        const String Value = AIni.ReadString(ASection, MapListKey(AList.ReceiverName(R)), String());
        // A missing or empty key leaves the receiver as it is; the lists have to be cleared before
        // a load, as TMapDocument::OpenFile does.
        if (!Value.isEmpty())
            AList.SetItems(R, SplitMapNames(Value));
    }
}

void WritePage(TCustomIniFile& AIni, const String& ASection, const TOneToOneMapping& APage)
{
    // The numbered rows go first: if the file held Export0 to Export4 and the page now has two
    // rows, Export2 to Export4 would otherwise come back at the next load. Only pair keys are
    // deleted, not the section, because "Layer" also holds the lists that WriteLists has just put
    // there.
    TStringList Keys;
    AIni.ReadSection(ASection, &Keys);
    for (int I = 0; I < Keys.Count(); ++I) {
        bool Import = false;
        if (IsMapPairKey(Keys[I], Import))
            AIni.DeleteKey(ASection, Keys[I]);
    }
    AIni.DeleteKey(ASection, SImportA);
    AIni.DeleteKey(ASection, SImportB);
    const TMapRows Export = APage.MappingsExport();
    // Export pairs are stored turned round, a pair (X, Y) as "Y,X", while import pairs keep their
    // order. ReadPage undoes this by putting To before From.
    for (std::size_t N = 0; N < Export.size(); ++N)
        AIni.WriteString(ASection, QStringLiteral("Export") + String::number(N),
                         Export[N].second + u',' + Export[N].first);
    const TMapRows Import = APage.MappingsImport();
    for (std::size_t N = 0; N < Import.size(); ++N)
        AIni.WriteString(ASection, QStringLiteral("Import") + String::number(N),
                         Import[N].first + u',' + Import[N].second);
    if (APage.ForceProject)
        AIni.WriteString(ASection, SImportA,
                         QLatin1String(ForceInProjectMode) + u',' + APage.ForceProjectValue);
    if (APage.ForceSymbol)
        AIni.WriteString(ASection, SImportB,
                         QLatin1String(ForceInSymbolMode) + u',' + APage.ForceSymbolValue);
}

void ReadPage(TCustomIniFile& AIni, const String& ASection, TOneToOneMapping& APage)
{
    TMapRows Import, Export;
    for (const TMapPairRow& Row : ReadMapPairRows(AIni, ASection)) {
        if (Row.Import)
            Import.emplace_back(Row.From, Row.To);
        else
            Export.emplace_back(Row.To, Row.From);
    }
    APage.SetMappingsImport(Import);
    APage.SetMappingsExport(Export);
    // The part before the comma decides which mode is meant, not the key it stands under; should
    // both keys name the same mode, ImportB is read last and its value stays. A value without a
    // comma is skipped.
    for (const String& Key : {SImportA, SImportB}) {
        const String Value = AIni.ReadString(ASection, Key, String());
        const qsizetype Comma = Value.indexOf(u',');
        if (Comma < 0)
            continue;
        const String Form = Value.left(Comma);
        if (Form == QLatin1String(ForceInSymbolMode)) {
            APage.ForceSymbol = true;
            // Everything after the first comma is the value, so it may contain commas itself.
            APage.ForceSymbolValue = Value.mid(Comma + 1);
        } else if (Form == QLatin1String(ForceInProjectMode)) {
            APage.ForceProject = true;
            APage.ForceProjectValue = Value.mid(Comma + 1);
        }
    }
}

// Keeps unreadable input out of the file: with a default of 1.0, "abc" is saved as 1.0 and "2" as
// 2.
double NumberOr(const String& AText, double ADefault)
{
    double V = 0;
    return TMapFormData::ParseNumber(AText, V) ? V : ADefault;
}

} // namespace

// ---- application lists --------------------------------------------------------------------

int TAppList::IndexOfId(const String& AId) const
{
    // Ids compare without regard to case, and the first match wins. The callers test for -1 before
    // appending, which keeps an id from being listed twice.
    for (int I = 0; I < Count(); ++I)
        if (Id(I).compare(AId, Qt::CaseInsensitive) == 0)
            return I;
    return -1;
}

void TAppList::Append(const String& AId, const String& ADisplay)
{
    FEntries.emplace_back(AId, ADisplay);
}

QStringList TAppList::DisplayNames() const
{
    QStringList L;
    for (const auto& E : FEntries)
        L << E.second;
    return L;
}

String OneToOneSection(TOneToOnePage APage)
{
    switch (APage) {
    case TOneToOnePage::Color:
        return QStringLiteral("Color");
    case TOneToOnePage::LineStyle:
        return QStringLiteral("LineStyle");
    case TOneToOnePage::Layer:
        // The layer page shares this section with the LayerDefs lists; the two are told apart by
        // the form of their keys.
        return SLayer;
    case TOneToOnePage::TheText:
        break;
    }
    return QStringLiteral("TheText");
}

// ---- the form -----------------------------------------------------------------------------

TMapFormData::TMapFormData()
{
    // The names serve as captions too, which also meets the demand of SetReceivers for equal
    // counts. The receivers must exist before any load, since ReadLists and LoadAkiaValues go by
    // their names.
    Blocks.SetReceivers(ReceiverNames(TListPage::Blocks), ReceiverNames(TListPage::Blocks));
    Attributes.SetReceivers(ReceiverNames(TListPage::Attributes),
                            ReceiverNames(TListPage::Attributes));
    LayerDefs.SetReceivers(ReceiverNames(TListPage::Layers), ReceiverNames(TListPage::Layers));
}

String TMapFormData::ImportApplicationId() const
{
    // An index outside the list gives an empty id, which SaveFormMapData takes as a sign to leave
    // the file's Application key alone.
    return ImportAppIndex >= 0 && ImportAppIndex < ImportApplications.Count()
               ? ImportApplications.Id(ImportAppIndex)
               : String();
}

void TMapFormData::SetExportMode(bool AExport)
{
    ExportMode = AExport;
    // The pages keep the direction the other way round, as an import flag, so both have to be
    // changed together through this method.
    for (TOneToOneMapping& P : Pages)
        P.SetImport(!AExport);
}

void TMapFormData::ClearMapData()
{
    // Lists, pages and the read-only mark are reset here. The single options keep their values;
    // LoadFormMapData gives them defaults where a file lacks the key.
    FileReadOnly = false;
    for (TListMapping* L : {&Blocks, &Attributes, &LayerDefs})
        L->ClearAll();
    for (TOneToOneMapping& P : Pages)
        P.ClearAll();
}

void TMapFormData::SetOnModified(const std::function<void()>& AHandler)
{
    // The three lists and all pages share one handler, and setting it replaces the one they had.
    for (TListMapping* L : {&Blocks, &Attributes, &LayerDefs})
        L->OnModified = AHandler;
    for (TOneToOneMapping& P : Pages)
        P.OnModified = AHandler;
}

bool TMapFormData::ParseNumber(const String& AText, double& AValue)
{
    bool Ok = false;
    const String T = AText.trimmed();
    // The user's locale comes first, the C locale second. With a German locale "1,5" gives 1.5 and
    // "1.500" gives 1500, because the point is read there as a group separator before the C locale
    // gets its turn.
    AValue = QLocale().toDouble(T, &Ok);
    if (!Ok)
        AValue = QLocale::c().toDouble(T, &Ok);
    // Text such as "inf" can convert without error, hence the test for a finite value. AValue is
    // overwritten even when the result is false, so a caller must not count on its former content.
    return Ok && std::isfinite(AValue);
}

String TMapFormData::NumberText(double AValue)
{
    // The shortest digits that read back as the same number, in the user's locale, which
    // ParseNumber tries first.
    return QLocale().toString(AValue, 'g', QLocale::FloatingPointShortest);
}

void TMapFormData::SaveFormMapData(TCustomIniFile& AIni, const String& AProductVersion,
                                   const String& AFileVersion)
{
    // Values go into the INI object only; the caller writes the file with UpdateFile. The ReadOnly
    // key is not among them, so a copy saved from scratch comes out without that mark.
    AIni.WriteString(QStringLiteral("Version"), QStringLiteral("Version"), AProductVersion);
    // File version "2.1" and product version "7" give "2.1 (7)".
    AIni.WriteString(SSystem, QStringLiteral("ProgramVersion"),
                     AFileVersion + QStringLiteral(" (") + AProductVersion + u')');
    const String App = ImportApplicationId();
    if (!App.isEmpty())
        AIni.WriteString(SSystem, QStringLiteral("Application"), App);
    AIni.WriteBool(SSystem, QStringLiteral("OneFileOnePage"), OneFileOnPage);
    AIni.WriteBool(SSystem, QStringLiteral("DirectoryIsProject"), DirectoryIsProject);
    AIni.WriteBool(SSystem, QStringLiteral("PageNoInFilename"), PageNoInFilename);
    AIni.WriteFloat(SSystem, QStringLiteral("ImportScale"), NumberOr(ImportScale, 1.0));
    // An index outside 0 to 2 is written as "AUTO" and does not reach past the end of the table.
    AIni.WriteString(SSystem, QStringLiteral("AcadUnits"),
                     QLatin1String(UnitNames[Units >= 0 && Units <= 2 ? Units : 0]));
    WriteLists(AIni, SSymbolTypes, Blocks);
    WriteLists(AIni, STextTypes, Attributes);
    AIni.WriteBool(STextTypes, QStringLiteral("NoTextInHeader"), NoTextInHeader);
    WriteLists(AIni, SLayer, LayerDefs);
    AIni.WriteString(SLines, QStringLiteral("DelDodCount"), DoughnutCount);
    AIni.WriteBool(SLines, QStringLiteral("ElectricalLines"), ElectricalLines);
    // The file's key is the opposite of the form's option: "only connected" switched on is stored
    // as ForceElectricalLines false. LoadFormMapData negates it again.
    AIni.WriteBool(SLines, QStringLiteral("ForceElectricalLines"), !ElectricalLinesOnlyConnected);
    AIni.WriteString(SSymbols, QStringLiteral("SymbolConvPath"), SymbolConvPath);
    AIni.WriteBool(SSymbols, QStringLiteral("OptimizeLibTypes"), OptimizeLibTypes);
    AIni.WriteBool(SSymbols, QStringLiteral("ExplodeAllBlocks"), ExplodeAllBlocks);
    AIni.WriteBool(SSymbols, QStringLiteral("TurnSymbolsWithSameGraphicsIntoOne"),
                   TurnSymbolWithSameGraphicsIntoOne);
    AIni.WriteInteger(SSymbols, QStringLiteral("SymbolConvKind"), SymbolConvKind);
    AIni.WriteBool(SSystem, QStringLiteral("ConvertToR12BeforeImport"), ConvertToR12);
    AIni.WriteBool(SLines, QStringLiteral("ExternalLines"), ExternalLines);
    AIni.WriteBool(QStringLiteral("ImportMisc"), QStringLiteral("ImportHatchesExploded"),
                   ImportHatchesAsLines);
    AIni.WriteString(STextTypes, QStringLiteral("SignalRefText"), SignalRefText);
    // The switch is stored as a character: "-" for on, an empty value for off. Loading takes
    // exactly "-" as on.
    AIni.WriteString(STextTypes, QStringLiteral("CharToPageNo"),
                     CharToPageNo ? QStringLiteral("-") : String());
    AIni.WriteBool(STextTypes, QStringLiteral("FreeTextToRefID"), FreeTextToRefID);
    AIni.WriteBool(STextTypes, QStringLiteral("UnmappedAttributesAsDataFields"),
                   UnmappedAttributesAsDataFields);
    AIni.WriteFloat(STextTypes, QStringLiteral("TextHeightToWidth"),
                    NumberOr(TextWidthHeightRelation, 0.0));
    // The pages follow the lists, and WritePage must spare the list keys already written to the
    // shared "Layer" section.
    for (const TOneToOnePage P : {TOneToOnePage::Color, TOneToOnePage::LineStyle,
                                  TOneToOnePage::Layer, TOneToOnePage::TheText})
        WritePage(AIni, OneToOneSection(P), Page(P));
    AIni.WriteBool(SSystem, QStringLiteral("AttribsAsFreeTexts"), !ExportSymbolTextsAsAttributes);
}

void TMapFormData::LoadFormMapData(TCustomIniFile& AIni)
{
    // The file may name the program by its display mark; it is turned into the id first, or the
    // search below would miss the AUTOCAD entry and add a second one.
    String App = AIni.ReadString(SSystem, QStringLiteral("Application"), String());
    if (App.compare(SAutoCadMark, Qt::CaseInsensitive) == 0)
        App = QStringLiteral("AUTOCAD");
    if (!App.isEmpty()) {
        int I = ImportApplications.IndexOfId(App.toUpper());
        // An application that is not listed is added, so the map keeps it when saved: "MyCad" gets
        // the id "MYCAD" and the display name "MyCad".
        if (I < 0) {
            ImportApplications.Append(App.toUpper(), App);
            I = ImportApplications.Count() - 1;
        }
        ImportAppIndex = I;
    }
    OneFileOnPage = AIni.ReadBool(SSystem, QStringLiteral("OneFileOnePage"), false);
    DirectoryIsProject = AIni.ReadBool(SSystem, QStringLiteral("DirectoryIsProject"), false);
    PageNoInFilename = AIni.ReadBool(SSystem, QStringLiteral("PageNoInFilename"), false);
    ImportScale = NumberText(AIni.ReadFloat(SSystem, QStringLiteral("ImportScale"), 1.0));
    // The default unit depends on the application, so this has to come after the index is set
    // above. When the map names none, the application selected before decides.
    const String Id = ImportApplicationId();
    const bool MmDefault = Id == QLatin1String("AKIA") || Id == QLatin1String("ELPROCAD") ||
                           Id == QLatin1String("CADDY") || Id == QLatin1String("EPLAN");
    const String UnitText =
        AIni.ReadString(SSystem, QStringLiteral("AcadUnits"),
                        MmDefault ? QStringLiteral("mm") : QStringLiteral("AUTO"))
            .trimmed();
    // Unknown text stays at 0, "AUTO"; " INCH " is trimmed, matches without regard to case and
    // gives 2.
    Units = 0;
    for (int U = 0; U < 3; ++U)
        if (UnitText.compare(QLatin1String(UnitNames[U]), Qt::CaseInsensitive) == 0)
            Units = U;
    ReadLists(AIni, SSymbolTypes, Blocks);
    ReadLists(AIni, STextTypes, Attributes);
    ReadLists(AIni, SLayer, LayerDefs);
    NoTextInHeader = AIni.ReadBool(STextTypes, QStringLiteral("NoTextInHeader"), false);
    for (const TOneToOnePage P : {TOneToOnePage::Color, TOneToOnePage::LineStyle,
                                  TOneToOnePage::Layer, TOneToOnePage::TheText})
        ReadPage(AIni, OneToOneSection(P), Page(P));
    ExternalLines = AIni.ReadBool(SLines, QStringLiteral("ExternalLines"), false);
    ImportHatchesAsLines =
        AIni.ReadBool(QStringLiteral("ImportMisc"), QStringLiteral("ImportHatchesExploded"), false);
    SignalRefText = AIni.ReadString(STextTypes, QStringLiteral("SignalRefText"), String());
    CharToPageNo =
        AIni.ReadString(STextTypes, QStringLiteral("CharToPageNo"), String()) == QLatin1String("-");
    FreeTextToRefID = AIni.ReadBool(STextTypes, QStringLiteral("FreeTextToRefID"), false);
    UnmappedAttributesAsDataFields =
        AIni.ReadBool(STextTypes, QStringLiteral("UnmappedAttributesAsDataFields"), false);
    SymbolConvPath = AIni.ReadString(SSymbols, QStringLiteral("SymbolConvPath"), String());
    OptimizeLibTypes = AIni.ReadBool(SSymbols, QStringLiteral("OptimizeLibTypes"), false);
    ExplodeAllBlocks = AIni.ReadBool(SSymbols, QStringLiteral("ExplodeAllBlocks"), false);
    TurnSymbolWithSameGraphicsIntoOne =
        AIni.ReadBool(SSymbols, QStringLiteral("TurnSymbolsWithSameGraphicsIntoOne"), false);
    ConvertToR12 = AIni.ReadBool(SSystem, QStringLiteral("ConvertToR12BeforeImport"), false);
    SymbolConvKind = AIni.ReadInteger(SSymbols, QStringLiteral("SymbolConvKind"), 0);
    ElectricalLines = AIni.ReadBool(SLines, QStringLiteral("ElectricalLines"), true);
    // Negated like its counterpart in SaveFormMapData: a file without the key means "only
    // connected" is on.
    ElectricalLinesOnlyConnected =
        !AIni.ReadBool(SLines, QStringLiteral("ForceElectricalLines"), false);
    DoughnutCount = AIni.ReadString(SLines, QStringLiteral("DelDodCount"), QStringLiteral("0"));
    TextWidthHeightRelation =
        NumberText(AIni.ReadFloat(STextTypes, QStringLiteral("TextHeightToWidth"), 0.0));
    ExportSymbolTextsAsAttributes =
        !AIni.ReadBool(SSystem, QStringLiteral("AttribsAsFreeTexts"), false);
    // TMapDocument::OpenFile copies this into its own flag after loading, and that flag sends Save
    // to Save As.
    FileReadOnly = AIni.ReadBool(SSystem, QStringLiteral("ReadOnly"), false);
}

// ---- the outside program's map ------------------------------------------------------------

namespace {

// One row of the translation table: the key of the outside map, the section it stands in, and the
// receiver that takes its names. The section also selects the list, Blocks for "SymbolTypes" and
// Attributes otherwise.
struct TAkiaKey {
    const char* Section;
    const char* Key;
    const char* Receiver;
};
// Several keys may feed one receiver, as SkemaTop and SkemaHD both do for HEAD. A receiver named
// here must exist in its list, otherwise loading a map that uses the key fails.
constexpr TAkiaKey AkiaKeys[] = {{"SymbolTypes", "SkemaTop", "HEAD"},
                                 {"SymbolTypes", "SkemaHD", "HEAD"},
                                 {"SymbolTypes", "SkemaSOB", "REFERENCE"},
                                 {"SymbolTypes", "RelaySymbols", "RELAY"},
                                 {"SymbolTypes", "OpenSymbols", "OPEN"},
                                 {"SymbolTypes", "CloseSymbols", "CLOSED"},
                                 {"SymbolTypes", "SwitchSymbols", "SWITCH"},
                                 {"SymbolTypes", "TerminalSymbols", "TERMINAL"},
                                 {"SymbolTypes", "IgnoreSymbols", "IGNORED"},
                                 {"SymbolTypes", "SignalSymbols", "SIGNAL"},
                                 {"SymbolTypes", "WireNoSymbols", "WIRENUMBER"},
                                 {"TextTypes", "NameCodes", "SYMBOLNAME"},
                                 {"TextTypes", "TypeCodes", "SYMBOLTYPE"},
                                 {"TextTypes", "ArtCodes", "SYMBOLARTICLE"},
                                 {"TextTypes", "FunctionCodes", "SYMBOLFUNCTION"},
                                 {"TextTypes", "ProjectData", "PROJECTDATAFIELD"},
                                 {"TextTypes", "PinNameCodes", "PINNAME"},
                                 {"TextTypes", "PageNo", "PAGENUMBER"},
                                 {"TextTypes", "PageNoTot", "PAGENUMBEROF"},
                                 {"TextTypes", "PrintScale", "PRINTSCALE"},
                                 {"TextTypes", "PrintDate", "PRINTDATE"},
                                 {"TextTypes", "Username", "USERNAME"},
                                 {"TextTypes", "Filename", "FILENAME"}};

} // namespace

void TMapFormData::LoadAkiaValues(TCustomIniFile& AIni)
{
    for (const TAkiaKey& K : AkiaKeys) {
        const String Value =
            AIni.ReadString(QLatin1String(K.Section), QLatin1String(K.Key), String());
        if (Value.isEmpty())
            continue;
        TListMapping& List = QLatin1String(K.Section) == SSymbolTypes ? Blocks : Attributes;
        const int R = List.ReceiverByKey(QLatin1String(K.Receiver));
        // Raising here keeps names from being dropped silently when the table and the receivers no
        // longer agree.
        if (R < 0)
            throw EMapEditorError(QStringLiteral("No list %1").arg(QLatin1String(K.Receiver)));
        // Appended, not set: with "A" under SkemaTop and "B" under SkemaHD, HEAD has to end up
        // with both. Since earlier items stay, the lists must be empty before the load.
        List.AppendItems(R, SplitMapNames(Value));
    }
    SymbolConvPath =
        AIni.ReadString(QStringLiteral("OtherTypes"), QStringLiteral("AkiaLibrary"), String());
    // Read as a number and turned back into text, because the form holds the count as text; a
    // missing key gives "0".
    DoughnutCount = String::number(
        AIni.ReadInteger(QStringLiteral("OtherTypes"), QStringLiteral("DelDodCount"), 0));
}

void TMapFormData::LoadFormMapDataAkiaFile(const String& AFileName)
{
    TKvnIniFile Ini(AFileName);
    // Tested before anything in the form changes, so a refusal here leaves the form as it was,
    // unlike a failure in the step below.
    if (!Ini.SectionExists(SSymbolTypes) || !Ini.SectionExists(STextTypes))
        throw EMapEditorError(QStringLiteral("Not a AKIA mapping file"));
    try {
        LoadAkiaValues(Ini);
    } catch (const std::exception& E) {
        // Half a map would pass for the whole one.
        ClearMapData();
        throw EMapEditorError(ToolTextOr(53014, QStringLiteral("Map file format error")) + u'\r' +
                              String::fromUtf8(E.what()));
    }
    // The presets may not list this program, so it is added when absent; the index is then looked
    // up and holds in both cases.
    if (ImportApplications.IndexOfId(QStringLiteral("AKIA")) < 0)
        ImportApplications.Append(QStringLiteral("AKIA"), QStringLiteral("Akia"));
    ImportAppIndex = ImportApplications.IndexOfId(QStringLiteral("AKIA"));
    SetExportMode(false);
}

void TMapFormData::CheckMapFile(const String& AFileName, bool AOutsideMap)
{
    // This lambda throws on every call, so the code after a call runs only when the test before it
    // has passed.
    const auto Refuse = [&AFileName](const String& AReason) {
        throw EMapEditorError(
            QStringLiteral("The file \"%1\" is not a mapping file: %2").arg(AFileName, AReason));
    };
    // The file is opened directly first, so that the message can give the system's reason or say
    // that the file is empty, and is closed again before the INI object reads it.
    QFile File(AFileName);
    if (!File.open(QIODevice::ReadOnly))
        Refuse(QStringLiteral("it cannot be read (%1)").arg(File.errorString()));
    if (File.size() == 0)
        Refuse(QStringLiteral("it is empty"));
    File.close();
    // Any text reads as an INI file without sections: a map holds at least one of its own.
    TKvnIniFile Ini(AFileName);
    if (AOutsideMap) {
        // An outside map needs both sections, since LoadFormMapDataAkiaFile demands both. For the
        // editor's own maps below, one known section is enough.
        if (!Ini.SectionExists(SSymbolTypes) || !Ini.SectionExists(STextTypes))
            throw EMapEditorError(QStringLiteral("Not a AKIA mapping file: \"%1\"").arg(AFileName));
        return;
    }
    for (const String& Section :
         {QStringLiteral("Version"), SSystem, SSymbolTypes, STextTypes, SLayer, SLines, SSymbols,
          QStringLiteral("ImportMisc"), OneToOneSection(TOneToOnePage::Color),
          OneToOneSection(TOneToOnePage::LineStyle), OneToOneSection(TOneToOnePage::TheText)})
        if (Ini.SectionExists(Section))
            return;
    Refuse(QStringLiteral("it holds none of the sections of a map"));
}

// ---- presets ------------------------------------------------------------------------------

void TMapFormData::LoadApplications(TCustomIniFile& AIni)
{
    // Both lists start over with AUTOCAD at index 0. The IndexOfId tests further down then keep an
    // AUTOCAD entry in the presets from adding it again.
    for (TAppList* L : {&ImportApplications, &ExportApplications}) {
        L->Clear();
        L->Append(QStringLiteral("AUTOCAD"), SAutoCadMark);
    }
    for (const char* Id : KnownApplicationIds) {
        const String I = QLatin1String(Id);
        for (auto [Section, List] :
             {std::pair{QStringLiteral("ApplicationsExport"), &ExportApplications},
              std::pair{QStringLiteral("ApplicationsImport"), &ImportApplications}}) {
            // The key is the id and the value the display name; an empty value counts as not
            // listed.
            const String Value = AIni.ReadString(Section, I, String());
            if (!Value.isEmpty() && List->IndexOfId(I) < 0)
                List->Append(I, Value);
        }
    }
    // These keys hold only ids separated by commas, so the id doubles as display name, and
    // applications found in the sections above keep theirs. "CADDY, eplan" adds EPLAN and then
    // CADDY, following KnownApplicationIds and not the order of the text.
    if (AIni.ValueExists(SSystem, QStringLiteral("ApplicationList"))) {
        for (auto [Key, List] :
             {std::pair{QStringLiteral("ApplicationList"), &ImportApplications},
              std::pair{QStringLiteral("ApplicationListExport"), &ExportApplications}}) {
            const QStringList Old = AIni.ReadString(SSystem, Key, String()).split(u',');
            for (const char* Id : KnownApplicationIds) {
                const String I = QLatin1String(Id);
                const bool Listed = std::any_of(Old.cbegin(), Old.cend(), [&I](const String& S) {
                    return S.trimmed().compare(I, Qt::CaseInsensitive) == 0;
                });
                if (Listed && List->IndexOfId(I) < 0)
                    List->Append(I, I);
            }
        }
    }
}

void TMapFormData::SaveApplications(TCustomIniFile& AIni) const
{
    for (auto [Section, List] :
         {std::pair{QStringLiteral("ApplicationsImport"), &ImportApplications},
          std::pair{QStringLiteral("ApplicationsExport"), &ExportApplications}}) {
        // Entries are keyed by id, so a key named after the display mark is removed and does not
        // stand beside the AUTOCAD one.
        AIni.DeleteKey(Section, SAutoCadMark);
        for (int I = 0; I < List->Count(); ++I)
            AIni.WriteString(Section, List->Id(I), List->Display(I));
    }
    // LoadApplications adds whatever these keys list, so if they stayed, an application missing
    // from the saved lists could return at the next load.
    AIni.DeleteKey(SSystem, QStringLiteral("ApplicationList"));
    AIni.DeleteKey(SSystem, QStringLiteral("ApplicationListExport"));
}

} // namespace mapeditor
