#pragma once

// The reader and writer of the program's own project, standard and symbol files (and, through
// other definition files, of foreign line formats): what each record kind means for the project
// document. Built on the line-format engine, which reads the definition file and splits lines.
// See main/files/cadfile/README.md.

#include "files/IoDataTypes.h"

#include <QHash>

#include <array>

class TDocPage;
class TDrawing;
class TFigurObject;
class TStrings;
class TkvnCustomFile;

// The definition options the reader takes from [SingleCommands] (the engine reads its own).
struct TIoCadOptions {
    bool AbsolutCoors = false;
    bool SymbolArticleOff = false;
    bool AddConToCompName = false;
    bool ControlLayout = false;
    bool DeleteNoArticle = false;
    bool AddComDataToLibType = false;
    bool PageNoInTypeName = false;
    bool GoToNextPage = false;
    bool LastPageIsBlock = false;
    bool PageNoIsPageData = false;
    bool CreateJoints = false;
    bool NegScaleIsMirror = false;
    bool RemoveZeroVectors = false;
    bool RemoveBlankTexts = false;
    bool SaveBlankTexts = true;
    bool SimpleTextFormat = false;
    bool SaveCircleAsArc = true;
    bool SaveSimpleDots = false;
    bool SaveInvisibleTexts = true;
    bool ConvertKvnText = false;
    int PolyPointIgnoreValue = -1;
    Byte SymbolNameCompLayer = 0;
    Byte SymbolNameSoldLayer = 0;
    Byte SymbolArticleLayer = 0;
    Byte SymbolTypeLayer = 0;
    Byte SymbolFuncLayer = 0;
    Byte PinNameLayer = 0;
    Byte PinFuncLayer = 0;
    Byte PinLabelLayer = 0;
    std::array<int, 4> LayerTrackColor{-1, -1, -1, -1};
    int ForceArcPenWidth = 0;
    int ArcForceLimit = 0;
    double TextHeightToWidth = 0;
    QChar RemoveFromName = u' ';
    QChar RemovePath = u' ';
    String AddComDataToLibName;
    String NameInvisible;
    String UsePolygonShape = QStringLiteral("plotterpolygon");

    bool SymbolTextConvertion() const
    {
        return SymbolNameCompLayer || SymbolNameSoldLayer || SymbolArticleLayer ||
               SymbolTypeLayer || SymbolFuncLayer;
    }
    bool PinTextConvertion() const { return PinNameLayer || PinFuncLayer || PinLabelLayer; }
};

class TIoCadFile : public TIoDataTypes {
public:
    // The routines of one record kind: Open when its record opens (InitData), Store when it
    // closes (StoreData), Save to write every object of the kind the main state selects.
    using TRecordRoutine = void (TIoCadFile::*)(TIODataType* ARecord);
    struct TRecordRoutines {
        TRecordRoutine Open = nullptr;
        TRecordRoutine Store = nullptr;
        TRecordRoutine Save = nullptr;
    };

    // AFileName: the file kind the reader serves ("DEF.SYM" for the program's own files, whose
    // definition is "SYM.DEF" in ADirectory's program folder).
    TIoCadFile(const String& AFileName, bool AProjectFile, bool ASymbolFile,
               const String& ADirectory, const String& AAltDefFileName);
    ~TIoCadFile() override;

    const TIoCadOptions& Options() const { return FOptions; }
    void InitSingleCommands();

    // --- Reading ------------------------------------------------------------------------------

    // Resets the per-file state, then ClearWorkData.
    void InitObjectData();
    // Coordinate-order codes back to 0, work objects forgotten, the loading-a-symbol flag off.
    void ClearWorkData();
    // One line (after SetCurrentLine): opens, starts, stores and closes records.
    void DecodeFileData();
    // Hands a finished record to the store routine of its kind; an error a store routine set is
    // reported at once (naming file, line, start code and value), its record's first line kept
    // in ErrorLine, and the load fails.
    void StoreData(TIODataType* ARecord);
    // Warning naming the record kind's start code.
    void AddUserWarning(TErrorWarnings AWarning, TIo_DataType AKind);

    // --- Writing ------------------------------------------------------------------------------

    // Writes every object of the kind that the current main state selects.
    void DecodeAndSaveData(TIODataType* ARecord);
    // One record from the current field values, its save list inside it.
    void SaveEncodedData(TIODataType* ARecord);
    // A record that only frames its save list.
    void SaveDataHeader(TIODataType* ARecord) { SaveEncodedData(ARecord); }
    // The save list of the kind in order, the main state set to the kind before each.
    void DecodeSaveFormat(TIODataType* ARecord);

    // --- Loading and saving (LoadSave.cpp) -----------------------------------------------------

    // The public load: definition and header checks, the load proper, what a project needs
    // afterwards, the warning list. APaintInfo is off while loading.
    bool LoadDataFile(const String& AFileName, TDrawing* ADrawing, bool ASuppressErrors,
                      Integer ASnap, bool& APaintInfo, int ALoadMode, bool AProjectFile,
                      bool ALoadAsSymbol, TObject* ADataLink, TFigurObject*& ANewLibType,
                      TDocPage*& ACurPage);
    bool LoadRecoverFile(const String& AFileName, TDrawing* ADrawing, Integer ASnap,
                         bool& APaintInfo, int ALoadMode, bool AProjectFile, bool ALoadAsSymbol,
                         TObject* ADataLink, TFigurObject*& ANewLibType, TDocPage*& ACurPage);
    // The load proper: true when the file was read without error.
    bool LoadADataFile(const String& AFileName, TDrawing* ADrawing, int ALoadMode,
                       bool AProjectFile, bool ALoadAsSymbol, TObject* ADataLink,
                       TFigurObject*& ANewLibType, TDocPage*& ACurPage);
    // Reads and dispatches every line: 0, or 4 (5 for an archive) on an I/O error.
    int ReadAndDecodeFileData(const String& AFileName, bool AUseCache, bool& AVersionRejected,
                              bool& AUnknownFormat);
    void InitFileLoad();

    // The public save: PDF and DWG/DXF names are handed over, a project's save password asked.
    bool SaveDataFile(String& AFileName, bool AProjectFile, bool ASaveAsSymbol,
                      TFigurObject* ALibType, TDocPage* ACurPage, TDrawing* ADrawing);
    // The save proper: true when the file was written without error.
    bool SaveADataFile(String& AFileName, TDrawing* ADrawing, bool AProjectFile, bool ASaveAsSymbol,
                       TFigurObject* ALibType, TDocPage* ACurPage);
    // The project written as AFileName names it, or with AChangeName to its recovery file.
    bool SaveRecoverFile(const String& AFileName, TDrawing* ADrawing, bool AChangeName);
    // Writes a whole file from the root record kind; false when anything failed, the previous
    // file and its backup then as they were.
    bool EncodeAndSaveData(const String& AFileName, TIo_DataType ARoot);
    // Completes the name (extension, library folder, alias) and tells whether it exists.
    bool FilenameExists(String& AFileName, bool ADiskOnly, bool AWithErrorMessage,
                        bool AProjectFile, bool ASymbol);
    using TIoDataTypes::FilenameExists;

    // The objects of the current page and the library types before a load (32-bit: a page
    // holds more than 65,535 lines).
    struct TObjectCounts {
        int LibTypes = 0;
        int Symbols = 0;
        int Texts = 0;
        int DataFields = 0;
        int Lines = 0;
        int Arcs = 0;
        int Connections = 0;
    };
    static TObjectCounts CountObjects(const TDrawing* ADrawing, const TDocPage* APage);
    const TObjectCounts& CountsBeforeLoad() const { return FCountsBeforeLoad; }
    void NoteCountsBeforeLoad();
    bool PageObjectsLoaded(const TDocPage* APage) const;
    // Removes from the end of the page's lists whatever the load added.
    void CleanCurPage(TDocPage* APage);

    // --- Code pages ---------------------------------------------------------------------------

    // The keyboard's ANSI code page ("POLISH", "LATIN2" 1250, "RUSSIAN" 1251, "STANDARD" 1252,
    // "BALTIC" 1257), 0 for any other.
    static unsigned KeyboardCodePage(const String& AKeyboard);
    // The keyboard name of a header line (token 13); empty for symbol files and short lines.
    static String HeaderLineKeyboard(const String& ALine);

    // --- State --------------------------------------------------------------------------------

    TDrawing* Drawing() const { return FDrawing; }
    void SetDrawing(TDrawing* Value) { FDrawing = Value; }
    TDocPage* CurPage() const { return FCurPage; }
    void SetCurPage(TDocPage* Value) { FCurPage = Value; }
    // Page numbers to load, each in brackets ("[1][4]"), or "#0#" for all.
    const String& LoadPageNumbers() const { return FLoadPageNumbers; }
    void SetLoadPageNumbers(const String& Value) { FLoadPageNumbers = Value; }
    bool PageDataSearch() const { return FPageDataSearch; }
    int XYZCode() const { return FXYZCode; }
    int ErrorLine() const { return FErrorLine; }
    Integer Snap = 2500;
    bool Active = false;
    bool FileIsEmpty = false;
    bool LibTypeShared = false;
    bool LoadLocal = false;
    bool SilentMode = false;
    bool OnePageRead = false;
    bool LessThanVersion410 = false;
    bool OlderThanVersion165 = false;
    // The container's text of the last file error.
    String LastFileError;
    int LoadedDefVersion = 0;
    int LoadMode = 0;
    TObject* DataLink = nullptr;
    // Symbols are read through the symbol cache when the setting asks for it.
    bool UseSymbolCache = false;
    String LoadedFileName;
    // The time of this save (packed file date), written as the project's time of saving and as
    // the file time of a symbol file.
    Integer SaveDateTime = 0;
    // What the project record carries for the drawing context of the document window: its
    // active layer and mounting-mode bend (read: taken when above 0).
    Integer ActiveLayer = 1;
    Integer MMBend = 0;
    // The layer modes of the drawing context, likewise: read from the layer table of a project
    // (all 0 when a project load begins) and written with it.
    std::array<Byte, 256> LayerModes{};
    // Pages were asked for by number ("[2][5]"), not all.
    bool SinglePagesLoad() const { return FLoadPageNumbers != QLatin1String("#0#"); }
    // The library type the last library-type record made.
    TFigurObject* NewLibType() const { return FNewLibType; }

    // The objects being written: the page, the library type (both none at project level).
    TDocPage* SavePage() const { return FSavePage; }
    void SetSavePage(TDocPage* Value) { FSavePage = Value; }
    TFigurObject* SaveLibType() const { return FSaveLibType; }
    void SetSaveLibType(TFigurObject* Value) { FSaveLibType = Value; }

protected:
    // A value of an enumeration read from a file: outside [ALow, AHigh] it is ADefault (a value
    // an enumeration does not have is no value at all).
    template <class E> static E EnumValue(Integer AValue, E ALow, E AHigh, E ADefault)
    {
        return AValue >= Integer(ALow) && AValue <= Integer(AHigh) ? E(AValue) : ADefault;
    }

    // A status word as the file holds it: a 32-bit integer, so that the high bit reads back
    // (as a number above 2^31 - 1 it would overflow the reader).
    static Integer StatusWord(Cardinal AStatus) { return Integer(int32_t(AStatus)); }

    void MainStateChanged() override;
    // The figure that owns what the main state reads or writes (library type, page); none at
    // project level.
    TFigurObject* ReadFigure() const;
    TFigurObject* SaveFigure() const;
    // One record per line of the list, its text in df_TheText.
    void SaveTextLines(TIODataType* ARecord, const TStrings* ALines);

    // Project-level records (ProjectRecords.cpp).
    void RegisterProjectRecords();
    void StoreCommentsList(TIODataType* ARecord);
    void SaveCommentsData(TIODataType* ARecord);
    void StoreApplicationList(TIODataType* ARecord);
    void SaveApplicationData(TIODataType* ARecord);
    void StoreProjectData(TIODataType* ARecord);
    void SaveProjectData(TIODataType* ARecord);
    void StoreLocalData(TIODataType* ARecord);
    // The project's page question AAsk (compared as the list compares), -1 when it has none.
    int LocalAskIndex(const String& AAsk);
    void SaveLocalData(TIODataType* ARecord);
    void StoreBornData(TIODataType* ARecord);
    void SaveBornData(TIODataType* ARecord);
    void StoreRevisionList(TIODataType* ARecord);
    void SaveRevisionData(TIODataType* ARecord);
    void StoreWireNoSetup(TIODataType* ARecord);
    void SaveWireNoSetup(TIODataType* ARecord);
    void StoreWireNoExcludes(TIODataType* ARecord);
    void SaveWireNoExcludes(TIODataType* ARecord);
    void StoreReferenceList(TIODataType* ARecord);
    void SaveReferenceList(TIODataType* ARecord);
    void StoreReferenceDisplayFormat(TIODataType* ARecord);
    void SaveReferenceDisplayFormat(TIODataType* ARecord);
    void StoreSignalTabel(TIODataType* ARecord);
    void SaveSignalTabel(TIODataType* ARecord);
    void StorePaperScale(TIODataType* ARecord);
    void SavePaperScale(TIODataType* ARecord);
    void StoreTitles(TIODataType* ARecord);
    void SaveATitles(TIODataType* ARecord);
    void StoreLayerTabel(TIODataType* ARecord);
    void SaveLayerTabel(TIODataType* ARecord);

    // The project record, library types and pages (RootRecords.cpp).
    void RegisterRootRecords();
    // Pages up to APageNo made with the settings' defaults; the last one current (none when the
    // project refused it).
    void MakePageAt(int APageNo);
    void InitDrawing(TIODataType* ARecord);
    void StoreDrawingData(TIODataType* ARecord);
    void SaveDrawingData(TIODataType* ARecord);
    // The project's status word as a save writes it (saved, not new).
    Integer WrittenProjectStatus() const;
    void InitALibtype(TIODataType* ARecord);
    void StoreLibtypeData(TIODataType* ARecord);
    void SaveLibTypes(TIODataType* ARecord);
    void SaveALibType(TIODataType* ARecord, TFigurObject* ALibType);
    void InitAPage(TIODataType* ARecord);
    void StorePageData(TIODataType* ARecord);
    void SavePageCollection(TIODataType* ARecord);
    void SaveAPage(TIODataType* ARecord, TDocPage* APage, int APageNumber);

    // Puts the routines of the kinds of one record family into the dispatch table.
    void SetRecordRoutines(std::initializer_list<TIo_DataType> AKinds, TRecordRoutines ARoutines);
    void InitData(TIODataType* ARecord);
    // The page test of a partial load: true when the page record on the current line is wanted.
    bool PageWanted() const;
    // The record opened for the coordinate-order code: switch, or switch back when negative.
    void ChangeXYZCode(TIODataType* ARecord);
    void OpenProjectRecord(TIODataType* ARecord);

    // The line-1 checks of a file: its kind and version (false: loading stops).
    bool CheckHeaderLine(const String& ALine, bool& AVersionRejected, bool& AUnknownFormat);
    void GetFileCodePage(TkvnCustomFile* ASender, int& ACodePage, bool& ACancel);
    void StartGauge(int AValue, bool AWindowGauge, bool AZipped);
    void UpdateGauge(int AValue, bool AWindowGauge);
    void EndGauge(bool AWindowGauge, bool AZipped);
    void ShowLoadWarnings();
    void ReportSaveErrors(const String& AFileName);
    void AfterProjectLoad();

    TIoCadOptions FOptions;
    TObjectCounts FCountsBeforeLoad;
    // The layer names a project load ends with: the settings' names as the file's layer
    // records overwrite them; the next automatic layer number.
    std::unique_ptr<TStringList> FLoadLayNames;
    int FAutoLayerNo = 0;
    QHash<String, int> FLocalAskIndex;
    const TStringList* FLocalAskList = nullptr;
    int FLocalAskCount = -1;
    bool FUseProgressbarWhenSaving = false;
    bool FSaveGaugeOn = false;
    bool FLoadGaugeOn = false;
    Integer FGaugeStep = 0;
    Integer FGaugeNext = 0;
    std::array<TRecordRoutines, io_XYZ + 1> FRoutines{};
    TDrawing* FDrawing = nullptr;
    TDocPage* FCurPage = nullptr;
    TFigurObject* FLibType = nullptr;
    TFigurObject* FNewLibType = nullptr;
    TDocPage* FSavePage = nullptr;
    TFigurObject* FSaveLibType = nullptr;
    String FLoadPageNumbers = QStringLiteral("#0#");
    bool FPageDataSearch = false;
    int FXYZCode = 0;
    int FXYZTempCode = 0;
    int FErrorLine = 0;
    bool FStoreFailed = false;
    bool FProjectFile = false;
};
