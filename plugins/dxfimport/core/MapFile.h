#pragma once

// Mapping files (.MAP): how a foreign drawing's layers, colours, line types, blocks, attribute
// tags and texts become the program's, and the switches of the import. One description of the
// file for the import and the mapping-file editor.

#include "ImportDecl.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/IniFiles.h"

#include <array>
#include <memory>
#include <vector>

// The settings-file layer of mapping files: floats take "," or "." whatever the locale.
class TKvnIniFile : public TMemIniFile {
public:
    explicit TKvnIniFile(const String& AFileName) : TMemIniFile(AFileName) {}
    double ReadFloat(const String& ASection, const String& AName, double ADefault) override;
};

// Host symbol kinds (TSymbolType) the lists are indexed by.
enum TMapSymbolType {
    st_Normal = 0,
    st_Head = 1,
    st_Ignore = 2,
    st_Relay = 3,
    st_Open = 4,
    st_Close = 5,
    st_Switch = 6,
    st_MasterRef = 7,
    st_WithRef = 8,
    st_Reference = 9,
    st_Signal = 10,
    st_Terminal = 11,
    st_Plc = 12,
    st_Data = 13,
    st_NoneElectric = 14,
    st_Support = 15,
    st_Cable = 17,
    st_WireNumber = 18,
    st_Branch = 32
};
constexpr int SymbolTypeCount = 33;

enum TExtraTextType {
    et_None,
    et_Filename,
    et_PageDataField,
    et_PageNumber,
    et_PrintDate,
    et_PrintScale,
    et_ProjectDataField,
    et_PageNumberOf,
    et_UserName,
    et_SymbolDataField,
    et_HigherLevel,
    et_Location,
    et_ProjectTitle,
    et_PageTitle,
    et_LastChanged,
    et_FirstUsedPage,
    et_LastUsedPage,
    et_NextUsedPage,
    et_PreviousUsedPage,
    et_SignalRef
};
constexpr int HostTextTypeCount = 19;
constexpr int ExtraTextTypeCount = 20;

struct TMappedTextType {
    int KvnTextType = 0;
    TExtraTextType ExtraTextType = et_None;
    bool operator==(const TMappedTextType&) const = default;
};

enum TSymbolConvKind {
    skFromBlockName = 0,
    skFromLibtypeGraphics = 1
};

// A name list of the file: sorted, without regard to case, no duplicates.
using TMapNameList = std::unique_ptr<TStringList>;

struct TSymbolTypeListItem {
    String BlockName;
    int SymbolState = -1;
    int SymbolAngle = 0;
};

class TSymbolTypeList {
public:
    // Items 'Block' or 'Block::State=s,Angle=a' of a name list, in its order.
    void Assign(const TStringList& ANames);
    int Count() const { return int(FBlockNames.size()); }
    TSymbolTypeListItem Items(int AIndex) const;
    // Same length, a-z counting as A-Z, other characters exactly.
    bool FindBlock(const String& ABlockName, int& AState, int& AAngle) const;

private:
    std::vector<String> FBlockNames;
    std::vector<int> FSymbolStates;
    std::vector<int> FSymbolAngles;
};

// 'A=B' entries of import<N> (export<N>) in file order; looked up by A without regard to case,
// the first entry winning.
class TMapPairList {
public:
    void Clear();
    void Append(const String& A, const String& B);
    int Count() const { return int(FPairs.size()); }
    const std::pair<String, String>& Pair(int AIndex) const { return FPairs[std::size_t(AIndex)]; }
    bool Find(const String& A, String& B) const;

private:
    std::vector<std::pair<String, String>> FPairs;
    QHash<String, int> FIndex; // case-folded A
};

struct TMapSymbols {
    std::array<std::unique_ptr<TSymbolTypeList>, SymbolTypeCount> SymbolTypes;
    TMapNameList DeleteSymbolsAfter, DeleteBelowRefPos, ChangeHeader, ExplodeSymbols, DeleteSymbols;
};

struct TMapTexts {
    std::array<std::array<TMapNameList, ExtraTextTypeCount>, HostTextTypeCount> FTextTypes;
    TMapNameList FDeleteText;
};

enum TMapLayerRole {
    lrDeleteLayer,
    lrELLineLayer,
    lrConnectLayer,
    lrHeaderLayer,
    lrSymbolNameLayer,
    lrSymbolTypeText,
    lrSymbolLayer,
    lrTerminalLayer,
    lrSignalLayer,
    lrReferenceLayer,
    lrLayerOneLayer,
    lrWireNoLayer,
    lrCurrentPathLayer,
    lrCount
};
struct TMapLayer {
    std::array<TMapNameList, lrCount> Roles;
};

// The kinds a drawing's names are listed under, as the editor names them, in its order; each is
// stored under MapListKey of its name.
extern const std::array<const char*, 19> MapSymbolKindNames;
extern const std::array<const char*, 26> MapTextKindNames;
extern const std::array<const char*, 13> MapLayerRoleNames;
// The name without every character that is no letter A-Z, a-z or digit.
String MapListKey(const String& AName);

class TAcadMapFileData;
using TMapWarningEvent = std::function<void(const String& AMessage)>;

class TAcadMapFileDataExportImport {
public:
    explicit TAcadMapFileDataExportImport(TAcadMapFileData* AOwner) : Owner(AOwner) {}
    virtual ~TAcadMapFileDataExportImport() = default;
    TAcadMapFileData* Owner;
    TMapPairList FLayersDef, FColors, FLineStyles, FTheText;
    TMapWarningEvent OnWarning;

protected:
    void Warn(const String& AMessage) const
    {
        if (OnWarning)
            OnWarning(AMessage);
    }
};

class TAcadMapFileDataExport : public TAcadMapFileDataExportImport {
public:
    using TAcadMapFileDataExportImport::TAcadMapFileDataExportImport;
    // The foreign name of a host line style.
    bool GetLineType(int ALineType, String& AAcadLineStyle) const;
};

class TCustomAcadMapFileDataImport : public TAcadMapFileDataExportImport {
public:
    using TAcadMapFileDataExportImport::TAcadMapFileDataExportImport;

    String Description;
    String Application() const { return FApplication; }
    void SetApplication(const String& AName);
    // The application's id; 255 (-1 as the signed id) for a name not in the table.
    TAppId AppID = ap_Acad;
    bool OneFileOnePage = false, DirectoryIsProject = false, PageNoInFilename = false;
    double ImportScale = 1.0, PageScaleLimit = 0.005;
    bool SetZToZero = false, ImportNotInsertedBlocks = false, ImportExludedBlockRefs = false,
         ImportPaperspaceBlocks = true;
    int SearchSnap = 800, SetNormalSnap = -1, SetFineSnap = -1;
    bool Clipping = true, UseMeasurementToDetermineUnits = true;
    String AcadUnits;
    bool LayersToPages = false, ConvertToR12BeforeImport = false, ReadOnly = false;
    bool ImportHatchesExploded = false;
    bool ExternalLines = false, ForceElectricalLines = false, RemoveBlinds = false;
    int DelDodCount = 0, MaxlineWidth = 0;
    bool ElectricalLines = true;
    int MountingModeBend = 2500;
    bool NoTextInHeader = false;
    String SignalRefText;
    bool CharToPageNo = false;
    String FreeTextToRefID;
    bool AddTagStringToValuesOfUnmappedAttributes = false;
    // An attribute definition of no listed tag becomes a data field of its block's library
    // type, named by its tag, so each insert's value stays with its symbol.
    bool UnmappedAttributesAsDataFields = false;
    double TextHeightToWidth = 0.0;
    String SymbolConvPath, ForeignSymbolLibrary;
    int SymbolConvKind = skFromBlockName;
    bool TurnSymbolsWithSameGraphicsIntoOne = false, OptimizeLibTypes = true,
         ExplodeAllBlocks = false;
    int PinNameLimit = 5500;
    bool AnonymousSymbols = false, Dimensions = false, RenameLibtypes = false,
         RemoveSBRefSymbols = false, WireNoCheck = false;

    TMapSymbols FSymbols;
    TMapTexts Texts;
    TMapLayer Layers;
    int LayerForceInSymbolMode = -1, LayerForceInProjectMode = -1, ColorForceInSymbolMode = -1,
        ColorForceInProjectMode = -1, LinetypeForceInSymbolMode = -1,
        LinetypeForceInProjectMode = -1;

    // Drops the symbol lists, the block name lists and the text-kind lists.
    void Clear();
    // A project layer of 0 becomes 1, reported.
    void DoCorrect(const TMapWarningEvent& AOnWarning);

private:
    String FApplication = QStringLiteral("ACAD");
};

class TAcadMapFileDataImport : public TCustomAcadMapFileDataImport {
public:
    explicit TAcadMapFileDataImport(TAcadMapFileData* AOwner);

    // The Windows code pages the foundation converts (kept for the editor; the import reads
    // none of them).
    std::vector<int> UnicodeConversionCodepages;

    bool GetColor(int AColorIndex, bool AIsBlock, int& AKvnColor) const;
    bool GetLayer(const String& ALayerName, bool AInsideLibtype, String& AKvnLayerName) const;
    bool GetLineType(const String& ALineTypeName, bool AIsBlock, int& AKvnLineStyle) const;
    bool IsLayerDefMapped(const String& ALayerName) const;
    bool GetDoDeleteLayer(const String& ALayerName) const;
    bool GetDoDeleteBlock(const String& ABlockName) const;
    bool GetDoExplodeBlock(const String& ABlockName) const;
    bool GetDoDeleteAttText(const String& ATagName) const;
    TMappedTextType GetTextType(const String& ATagString) const;
    bool HasTextTypeMappings() const;
    bool HasTextTypeDatafieldMappings() const;
    bool GetSymbolType(const String& ABlockName, int& ASymbolType, int& ASymbolState,
                       int& ASymbolAngle) const;
    void TextMapping(String& AText) const;
    bool GetFont(const String& ATypeFace, String& AKvnFontName) const;
};

class TAcadMapFileData {
public:
    TAcadMapFileData();
    ~TAcadMapFileData();
    TAcadMapFileData(const TAcadMapFileData&) = delete;
    TAcadMapFileData& operator=(const TAcadMapFileData&) = delete;

    // "No MapFile" for an empty name. A missing file gives every default and one information
    // line naming it (to the import side's OnWarning).
    void LoadFromFile(const String& AFilename);

    TAcadMapFileDataImport& ImportData() { return *FImportData; }
    const TAcadMapFileDataImport& ImportData() const { return *FImportData; }
    TAcadMapFileDataExport& ExportData() { return *FExportData; }
    const String& MapFilename() const { return FMapFilename; }
    bool ReadOnly() const { return FReadOnly; }

private:
    std::unique_ptr<TAcadMapFileDataImport> FImportData;
    std::unique_ptr<TAcadMapFileDataExport> FExportData;
    String FMapFilename;
    bool FReadOnly = false;
};

// Reading one mapping file's values (shared with the editor).
void ReadPairList(TCustomIniFile& AIni, const String& ASection, const String& APrefix,
                  TMapPairList& AList);
int ReadForcedValue(TCustomIniFile& AIni, const String& ASection, const String& AWanted);
// Absent key: no list.
TMapNameList ReadNameList(TCustomIniFile& AIni, const String& ASection, const String& AKey);

// A name list's value: each name cut at its first "|", joined with ";" (names holding ";", a
// quote or a control character quoted) and one more ";" after a non-empty result.
String JoinMapNames(const QStringList& ANames);
// The names of such a value; quoted names keep their ";".
QStringList SplitMapNames(const String& AValue);

// One row of a Color, LineStyle, Layer or TheText section: "Import<n>" (from the drawing's value
// to the host's) or "Export<n>" (host to drawing), the value "from,to".
struct TMapPairRow {
    bool Import = true;
    String From, To;
};
// Whether a key names such a row: "Import" or "Export" (any case) and a digit after it.
bool IsMapPairKey(const String& AKey, bool& AImport);
// The section's rows in the order the keys stand; a value without "," counts as none.
std::vector<TMapPairRow> ReadMapPairRows(TCustomIniFile& AIni, const String& ASection);
// The key and value of a forced value: "<ForceInProjectMode>,v" or "<ForceInSymbolMode>,v".
extern const char* const ForceInProjectMode;
extern const char* const ForceInSymbolMode;
