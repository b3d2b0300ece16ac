#pragma once

// The reader and writer of the program's own project, standard and symbol files (and, through
// other definition files, of foreign line formats): what each record kind means for the project
// document. Built on the line-format engine, which reads the definition file and splits lines.
// See main/cadfile/README.md.

#include "files/IoDataTypes.h"
#include "model/TextDecl.h"

#include <QStringList>

#include <QHash>
#include <QSet>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class TArc;
class TBasePageRef;
class TConnection;
class TConnections;
class TDataField;
class TDataFields;
class TDocPage;
class TDrawing;
class TFontConvert;
class TFigurObject;
class TGdrLibType;
class TGdrLine;
class TJoinPoint;
class TGdrSymbol;
class TGdrText;
class TJoinPoint;
class TLineTexts;
class TObjectRefID;
class TPinTexts;
class TReference;
class TStrings;
class TSymbolTexts;
class TTexts;

// Data-field evaluation as the loader asks for it; the lists subsystem implements it. Without
// one, fields keep their data number and stored text and nothing is evaluated.
class ICadDataLink {
public:
    virtual void LinkDataField(TDataField* AField, Integer ADataNo) = 0;
    virtual void LinkDataFields(TDataFields* AFields) = 0;

protected:
    ~ICadDataLink() = default;
};

// The database rows a project keeps in its file, as the reader-writer asks them of the
// project's database data (the component database's object implements it; without it the
// database records are read past and none are written).
class IProjectDatabaseData {
public:
    virtual void SetColumns(const QStringList& AColumns) = 0;
    virtual void SetAssignedFields(const String& AFields) = 0;
    virtual void AddRow(const String& ARow) = 0;
    // The columns to keep in the file; false when they cannot be collected.
    virtual bool CollectSaveColumns(QStringList& AColumns) = 0;
    virtual String AssignedFields(const QStringList& AColumns) const = 0;
    virtual int RowCount() const = 0;
    // Row ARow (from 1) as its delimited text, restricted to the columns.
    virtual String RowText(int ARow, const QStringList& AColumns) const = 0;
    // Whether there is anything to write; a project without data gets no records.
    virtual bool HasData() const { return true; }

protected:
    ~IProjectDatabaseData() = default;
};
class TExtObjs;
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

// The milliseconds the last data-file load and the last save took (0 before the first).
qint64 LastLoadTime();
qint64 LastSaveTime();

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
    // Threads that format the pages of a save: 0 (the default) one a processor up to 8, 1 every
    // page on the saving thread. Process-wide.
    static void SetPageSaveThreads(int ACount);
    static int PageSaveThreads();
    // Threads that decode the pages of a load of the program's own project files: 0 (the
    // default) one a processor up to 8, 1 every page on the loading thread (with two or more,
    // the loading thread decodes pages too once it has handed them out); and the size from
    // which a file's pages are decoded so (1 MiB by default); and how much of a run of pages
    // taken line by line (in file bytes) is held before the pages so far go into the project
    // (8 MiB by default). Process-wide.
    static void SetPageLoadThreads(int ACount);
    static int PageLoadThreads();
    static void SetPageLoadFrom(Int64 ABytes);
    static void SetPageLoadWindow(Int64 ABytes);
    // The pages the last load decoded beside its reading (on the workers, or on the loading
    // thread's own reader while it waited for them).
    int PagesLoadedOnWorkers() const { return FPagesOnWorkers; }
    // Of those, the pages the workers took as the file's bytes.
    int PagesTakenAsBytes() const { return FPagesAsBytes; }
    void InitSingleCommands();

    // --- Reading ------------------------------------------------------------------------------

    // Resets the per-file state, then ClearWorkData.
    void InitObjectData();
    // Coordinate-order codes back to 0, work objects forgotten, the loading-a-symbol flag off.
    void ClearWorkData();
    // One line (after SetCurrentLine): opens, starts, stores and closes records.
    void DecodeFileData();
    // Hands a finished record to the store routine of its kind. An error of a record's routine
    // (a value out of range, one the engine noted) is reported at once, naming file, line,
    // start code and value; its record's first line is kept in ErrorLine and the load fails.
    void StoreData(TIODataType* ARecord);
    // Warning naming the record kind's start code.
    void AddUserWarning(TErrorWarnings AWarning, TIo_DataType AKind);
    // The message of the record error that ended the load; empty while none did.
    const String& RecordError() const { return FRecordError; }
    // A record error ended the load.
    bool RecordFailed() const { return FStoreFailed; }
    // Resolves the contact-list entries kept during the load (their pages and symbols may come
    // after them); the kept list is empty afterwards.
    void StoreContactMirrorInSymbols();
    // The steps after a load without error: the definition's options on the whole project
    // (names cut, component data into library types, empty end pages, the last page first,
    // joints), empty project lists filled from the settings, the conversions of older files
    // and foreign definitions, the kept contact entries resolved.
    void ProcessAfterLoad();
    void CheckRemoveFromName();
    void CheckForEmptyPage();
    void MakeLastPageToBlocks();
    void AutoCreateJoints();
    void CheckDefaultSettings();
    // A plain text file: a page to begin on, then one free text a line, pages added as they
    // fill.
    void InitReadTextFileData();
    void ReadTextFile(const String& ALine);
    // A symbol file read to its end: in load mode 1 AResult is the library type it gives (the
    // caller owns it), else its objects are laid out on the current page; true when that came
    // about. The placed symbols and library types the load added never stay; when the
    // unpacking fails the objects it added to the page go as well.
    bool UnPackData(const String& AFileName, TGdrLibType*& AResult);
    // The end of a symbol load that read the file (ARead) or found the type shared: the result
    // type (FNewLibType) and whether the load gives one (or, in other modes, laid it out).
    // Nothing a failed load added stays.
    bool FinishSymbolLoad(bool ARead, TGdrLibType* AShared, const String& AFileName,
                          Integer AFileTime);
    // The page a symbol loaded as a library type is read onto (load mode 1).
    std::unique_ptr<TDocPage> NewTemporaryPage() const;
    // A symbol file read as a library type (load mode 1): the objects the load put on the page
    // become a library type (their lower left corner at 0, 0) and leave the page, or else the
    // library type the load added is taken out of the project; the caller owns the result.
    // Symbols and library types the load added go again.
    TGdrLibType* UnPackSymbolAsLibType(const String& AFileName);
    // A symbol file laid out on the current page (any other load mode): the page fitted to a
    // paper, its origin in the middle of the sheet, placed symbols laid out as their types'
    // objects, else the library types the load added laid out at the origin. False without a
    // page to lay out on.
    bool UnPackSymbolOntoPage();
    // The placed symbols the load added, laid out on APage as their types' objects.
    void ExplodeLoadedSymbols(TDocPage* APage);
    // The definition's fitting of loaded objects ("SymbolScale", "LowYToSnap",
    // "SymbTextRelLeft"/"SymbTextRelRight"): on the page APage when given, else on the library
    // type AFigure, whose box is computed again.
    void FitLoadedObjects(TFigurObject& AFigure, TDocPage* APage);
    // A library type from what the load added to the page, named AName.
    TGdrLibType* CopyPageDataToALibType(const TDocPage* APage, const String& AName);
    // Single-byte files of this keyboard convert their texts through the program's font map
    // ("KVNFONTMAP.DAT", section "<keyboard>.CHR") for the rest of the load.
    void LoadFontMap(const String& AKeyboard);
    // The map of a single-byte file's keyboard (its header's, the settings' for symbols) as its
    // load starts; false, with the load's error naming the map, when the map is damaged.
    bool StartFontMap(const String& AHeaderLine);
    // The pad and track shapes the printed-circuit import read.
    const TIplShapes& IplShapes() const { return FIplShapes; }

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
    // The project written as AFileName names it, or with AChangeName to its recovery file
    // (ACopy when given: the name the window's own copy has).
    bool SaveRecoverFile(const String& AFileName, TDrawing* ADrawing, bool AChangeName,
                         const String& ACopy = String());
    // Writes a whole file from the root record kind; false when anything failed, the previous
    // file and its backup then as they were.
    bool EncodeAndSaveData(const String& AFileName, TIo_DataType ARoot);
    // True when this reader's own definition serves the file: without an alternative
    // definition, projects, standards and the reader's own default format. Otherwise the
    // other-format reader is made ready for it (on the alternative definition, else the one
    // named after the file's extension) and the answer is false.
    bool StandardFileFormat(const String& AFileName, bool ALoadAsSymbol, bool AProjectFile);
    // The reader of other formats, made by StandardFileFormat; none before, and none after a
    // plain text file was read.
    TIoCadFile* IoOtherFormats() const { return FIoOtherFormats.get(); }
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
    // The file name the project record of the last load carries: the project a recovery copy
    // was written for; empty without one.
    String ProjectRecordName;
    bool LibTypeShared = false;
    bool LoadLocal = false;
    bool SilentMode = false;
    bool OnePageRead = false;
    bool LessThanVersion410 = false;
    bool OlderThanVersion165 = false;
    // The container's text of the last file error.
    String LastFileError;
    int LoadedDefVersion = 0;
    // The reader is on the program's own definition; the file being read was written by this
    // program (that definition, its version and the program's whole version).
    bool OwnDefinition() const;
    bool LoadingOwnFile() const;
    int LoadMode = 0;
    // Symbols are read through the symbol cache when the setting asks for it.
    bool UseSymbolCache = false;
    String LoadedFileName;
    // The time of this save (packed file date), written as the project's time of saving and as
    // the file time of a symbol file.
    Integer SaveDateTime = 0;
    // What the project record carries for the drawing context of the document window: its
    // mounting-mode bend (read: taken when above 0). The active layer and the layer modes are
    // the project's own layer control, which the window copies to its context.
    Integer MMBend = 0;
    // Pages were asked for by number ("[2][5]"), not all.
    bool SinglePagesLoad() const { return FLoadPageNumbers != QLatin1String("#0#"); }
    // The library type the last library-type record made.
    TFigurObject* NewLibType() const { return FNewLibType; }
    ICadDataLink* DataLink = nullptr;
    // The file being saved is a sub-drawing: project and page texts that no page header asks
    // are left out.
    bool SubDrawingSave = false;
    // The value a data field writes: a library type's name or its data text.
    static String DataFieldValue(const TDataField* AField);
    // Contact-list entries kept for the end of the load.
    int KeptContactEntries() const { return int(FContactMirrorList.size()); }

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

    void MainStateChanged() final { SetAbsolutCoors(IoMainState() == io_LibTypeData); }
    // The figure that owns what the main state reads or writes (library type, page); none at
    // project level.
    TFigurObject* ReadFigure() const;
    TFigurObject* SaveFigure() const;
    // A placed symbol or page header is the main state.
    bool IsSymbolMainState() const
    {
        return IoMainState() == io_SymbolData || IoMainState() == io_PageHeader1Data ||
               IoMainState() == io_PageHeader2Data;
    }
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
    // The symbol-type format names a library type's symbol type by a keyword.
    void StoreLibSymbolType(TIODataType* ARecord);
    void SaveLibTypes(TIODataType* ARecord);
    void SaveALibType(TIODataType* ARecord, TFigurObject* ALibType);
    void InitAPage(TIODataType* ARecord);
    void StorePageData(TIODataType* ARecord);
    void SavePageCollection(TIODataType* ARecord);
    void SaveAPage(TIODataType* ARecord, TDocPage* APage, int APageNumber);
    // The pages formatted on worker threads, each by a writer of its own on this definition,
    // and written here in page order: the same bytes as one page after another. False, with
    // nothing written, where that cannot be had (one thread, one page, unbuffered or foreign
    // writing): the caller writes them itself.
    bool SavePagesOnWorkers(TIODataType* ARecord);
    // A worker's writer takes the state a page's records are written in from AMain.
    void MirrorPageSaveState(const TIoCadFile& AMain);
    void EndPageSaveMirror();

    // Pages decoded on worker threads while this thread reads on (PageLoad.cpp): a run of
    // pages, each decoded by a reader of its own into a page outside the project and handed
    // to the project here in page order. A page whose decoding meets anything else than the
    // records of its own objects (a warning, an error, a record that changes the project) is
    // decoded here instead, in its place, as it would have been without.
    struct TPageLoadJob;
    class TPageLoadRun;
    // A run for this load, or none where its pages are decoded here.
    std::unique_ptr<TPageLoadRun> StartPageLoadRun(Int64 AFileSize);
    // A worker's reader takes the state the records of a page are read in from AMain.
    void MirrorPageLoadState(const TIoCadFile& AMain);
    // On the worker: the page's lines decoded into a page of its own; false when it was
    // refused.
    bool DecodePageJob(TPageLoadJob& AJob);
    // The kinds a page decoded on a worker may hold.
    static bool PageJobReads(TIo_DataType AKind);
    // A record name added to a project list (the page's symbols: signal, header and join
    // types); a page decoded on a worker keeps it for its turn.
    void ListName(TStringList* AList, const String& AName, const TStrings* ASettingsNames);
    // The signal types of the placed signals added to the project's list as a reload lists
    // them; the list to write.
    TStringList* ListPlacedSignalTypes();
    // The page number being read.
    int ReadingPageIndex() const;
    // Readers of their own on this definition (the workers' of a save or a load), made up to
    // ACount; false where one cannot be had as this one is (the definition gone or changed on
    // disk since).
    bool MakeSideReaders(std::vector<std::unique_ptr<TIoCadFile>>& AReaders, int ACount) const;
    TPageLoadJob* FPageJob = nullptr;
    std::vector<std::unique_ptr<TIoCadFile>> FPageReaders;
    int FPagesOnWorkers = 0;
    int FPagesAsBytes = 0;
    // The page's designation as higher-level and location texts.
    void StoreIEC750Data(TIODataType* ARecord);
    void SaveIEC750Data(TIODataType* ARecord);

    // A value out of range ends the load: ERangeError naming the record, field and value.
    // Errors of a record's routine end the load through FailRecord.
    void RunRecordRoutine(TRecordRoutine ARoutine, TIODataType* ARecord);
    void FailRecord(const TIODataType* ARecord, const String& AMessage, bool AShow);
    [[noreturn]] void RangeError(const TIODataType* ARecord, TDataFieldDefs AField, Integer AValue);
    // "file, line n, record code": where a record's error texts say it stands.
    String RecordPlace(const TIODataType* ARecord) const;
    [[noreturn]] void RecordValueError(const TIODataType* ARecord, TDataFieldDefs AField,
                                       const String& AValue);
    // The field's value, checked to lie within 0..AMax. Inline: most records' fields come here.
    Integer CheckedData(TIODataType* ARecord, TDataFieldDefs AField, Integer AMax)
    {
        const Integer value = GetIntegerData(ARecord->IoDataFields(), AField);
        if (value < 0 || value > AMax)
            RangeError(ARecord, AField, value);
        return value;
    }
    // A status word of a record, written signed or (older files) unsigned: the same 32 bits;
    // beyond 32 bits it is out of range.
    // Inline for a status read as a number with the line ahead of its turn (most are).
    Cardinal CheckedStatus(TIODataType* ARecord, TDataFieldDefs AField = df_Status)
    {
        const TIoDataFields* fields = ARecord->IoDataFields();
        const TIoDataField* field = fields ? fields->FindFieldType(AField) : nullptr;
        if (qint32 known = 0; field && !fields->MappingOn() && field->LineWhole(known))
            return Cardinal(uint32_t(known));
        return ReadStatus(ARecord, AField);
    }
    // CheckedStatus of a status not read ahead.
    Cardinal ReadStatus(TIODataType* ARecord, TDataFieldDefs AField);
    // The figure whose lists the writer's main state selects (library type, page, or the page
    // being written at project level); none in other states.
    TFigurObject* SaveObjectsFigure() const;

    // Lines, polylines, arcs, circles and dots (LineRecords.cpp).
    void RegisterLineRecords();
    void InitLineData(TIODataType* ARecord);
    void InsertWorkLine(bool ARemoveZeroVectors);
    // Stores the open line as its block's end does; a page or type ends the line begun in it.
    void EndWorkLine();
    void StoreLineData(TIODataType* ARecord);
    void StorePolyLinePoint(TIODataType* ARecord);
    void StorePolyLineData(TIODataType* ARecord);
    void StoreArcData(TIODataType* ARecord);
    void StoreDodData(TIODataType* ARecord);
    void SaveLineCollection(TIODataType* ARecord);
    void PrepareLineContext(TGdrLine* ALine);
    void SetLineFields(TIODataType* ARecord, const TGdrLine* ALine);
    void SavePointCollection(TIODataType* ARecord);
    void SaveArcCollection(TIODataType* ARecord);
    void SaveCircleCollection(TIODataType* ARecord);
    void SaveACircle(TIODataType* ARecord, const TArc* AArc);
    void SavePageDots(TIODataType* ARecord);

    // Texts (TextRecords.cpp).
    void RegisterTextRecords();
    TGdrText* InitText(const T3DLongPoint& APos, const String& AText, TIo_DataType AKind,
                       TColor APenIndex, TTextOrigin AOrigin, Integer ADirection, Integer AHeight,
                       Integer AWidth) const;
    // The text a record describes; the caller owns it.
    std::unique_ptr<TGdrText> InitStoreTextData(TIODataType* ARecord, TIo_DataType AKind);
    void StoreTextData(TIODataType* ARecord);
    void StorePinTextData(TIODataType* ARecord);
    // A signal name of an old file with the variant character inside: "_" in its place, and a
    // line for the warning window the end of the load shows.
    void RenameOldVariant(TGdrText* AText);
    void StoreLinePartData(TIODataType* ARecord);
    void StoreLineNameId(TIODataType* ARecord);
    void StoreCompText(TIODataType* ARecord);
    void SaveAText(TIODataType* ARecord, TGdrText* AText);
    // A page reference frame's labels of one axis as texts of AType (simple text formats).
    void SaveReferenceFrameTexts(const TBasePageRef* ARuler, TMainTextType AType);
    void SaveATextType(TGdrText* AText);
    void SaveATextString(TIODataType* ARecord, const String& AText);
    void SaveTextCollection(TIODataType* ARecord);
    void SaveASymbolText(TIODataType* ARecord);
    void SaveAPinText(TIODataType* ARecord);
    // ADefault: what the reader gives the object when the text is left out (none: the project's
    // default text of its type).
    void SaveACmpText(TIODataType* ARecord, TGdrText* AText, const T3DLongPoint& ARefPos,
                      const TGdrText* ADefault = nullptr);
    const TGdrText* LineTextReadDefault(Integer ASlot);
    // The symbol texts its block did not carry are blank at the default place and look: a text
    // the library type gave otherwise takes that form.
    void SetLeftOutSymbolTexts(TGdrSymbol* ASymbol);
    // A blank text where and as ADefault puts it about ARefPos, whose reference indexes (a name
    // text's) the writer would not write either: projects leave it out.
    bool LeftOutAsDefault(const TGdrText* AText, const TGdrText* ADefault,
                          const T3DLongPoint& ARefPos) const;
    // The identifier names an aspect the project's reference list gives an index: the writer
    // writes it (an identifier of empty aspects does not come back).
    bool WritesReferenceIndex(const TObjectRefID* AId) const;
    void SaveALineQuantity(TIODataType* ARecord);
    void SaveALineNameId(TIODataType* ARecord);
    void SaveCompText(TIODataType* ARecord);
    void StoreTextTabel(TIODataType* ARecord);
    void SaveTextTabel(TIODataType* ARecord);
    void SetTextFields(TIODataType* ARecord, const TGdrText* AText, const String& AValue,
                       const T3DLongPoint& APos);

    // Symbols, connection points, references, contact lists, signal joins and designation
    // indexes (SymbolRecords.cpp).
    void RegisterSymbolRecords();
    void InitASymbol(TIODataType* ARecord);
    bool CreateASymbol(TIODataType* ARecord, bool AReportMissing);
    // Frees the open line, not kept, out of its join groups.
    void DropWorkLine();
    void StoreSymbolData(TIODataType* ARecord);
    // Frees the open symbol and the contact entries kept for it.
    void DropOpenSymbol();
    void StoreConnectPointData(TIODataType* ARecord);
    // The printed-circuit import: the line after a pad names its shape, which becomes the pin's
    // description (turned by ARotation and the record's own), and the record names the pin.
    void ReadPcbPad(TIoDataFields* AFields, TConnection* APin, Integer ARotation);
    void CompletePinTexts();
    bool PcbImport() const { return FileFormat() == ff_Ipl || FileFormat() == ff_Ips; }
    void StoreReferenceObject(TIODataType* ARecord);
    TReference* GetActiveReference(bool ASymbolReference) const;
    void StoreReferenceObjectText(TIODataType* ARecord);
    void StoreReferenceObjectPreText(TIODataType* ARecord);
    void StoreReferenceContactList(TIODataType* ARecord);
    void StoreSignalJoins(TIODataType* ARecord);
    void StoreReferenceIdIndex(TIODataType* ARecord);
    void SaveSymbolCollection(TIODataType* ARecord);
    void SaveASymbol(TIODataType* ARecord, TGdrSymbol* ASymbol);
    void SavePageHeader(TIODataType* ARecord);
    void SaveConnectionCollection(TIODataType* ARecord);
    void SaveReferenceObject(TIODataType* ARecord);
    void SaveReferenceObjectText(TIODataType* ARecord);
    void SaveReferenceObjectPreText(TIODataType* ARecord);
    void SaveReferenceContactList(TIODataType* ARecord);
    void SaveSignalJoins(TIODataType* ARecord);
    void SaveAReferenceIdIndex(TIODataType* ARecord);

    // The next line of the file, trimmed, for records that read their own lines; false at the
    // end of the file.
    bool ReadNextLine(String& ALine);
    void StoreIplShapes(TIODataType* ARecord);
    void NewTextPage();
    void RemoveWhatTheLoadAdded();
    // The join groups hold their members without owning them: what the load frees leaves its
    // group first. The group keeps its place, since the file's join indexes name groups by
    // their position.
    static void LeaveJoin(TJoinPoint* APoint);
    static void LeaveJoins(const TGdrLine* ALine);
    static void LeaveJoins(const TConnections* APins);

    // Contact-reference setup, page reference frame, database data (SetupRecords.cpp).
    void RegisterSetupRecords();
    void StoreContactRefSetup(TIODataType* ARecord);
    void SaveContactRefSetup(TIODataType* ARecord);
    void StoreReferenceData(TIODataType* ARecord);
    void SaveReferenceData(TIODataType* ARecord);
    void StoreDatabaseData(TIODataType* ARecord);
    void SaveDatabaseData(TIODataType* ARecord);

    // List masters and their entries (ListRecords.cpp).
    void RegisterListRecords();
    void StoreMasterData(TIODataType* ARecord);
    // After the page record: a list master of a class the page's own list type does not make
    // goes (its record would make another master, or none, when read back).
    void DropUnfittingListMaster(TDocPage* APage);
    void StoreCriteria(TIODataType* ARecord);
    void StoreReplaceTexts(TIODataType* ARecord);
    void StoreRepeatTexts(TIODataType* ARecord);
    void SaveMasterData(TIODataType* ARecord);
    void SaveCriteria(TIODataType* ARecord);
    void SaveReplaceTexts(TIODataType* ARecord);
    void SaveRepeatTexts(TIODataType* ARecord);

    // Data fields, pictures and object groups (FieldRecords.cpp).
    void RegisterFieldRecords();
    void StoreFieldData(TIODataType* ARecord);
    void StoreSFieldData(TIODataType* ARecord);
    void StoreSLinkData(TIODataType* ARecord);
    void StoreObjGrpData(TIODataType* ARecord);
    void StorePictureData(TIODataType* ARecord);
    void SavePictureCollection(TIODataType* ARecord);
    void SaveDataFieldCollection(TIODataType* ARecord);
    void SaveADataField(TIODataType* ARecord);
    void SaveSDataFieldCollection(TIODataType* ARecord);
    void SaveObjGrpCollection(TIODataType* ARecord);

    // The external-object record and its picture blocks (ExtObjRecords.cpp).
    void RegisterExtObjRecords();
    void StoreExtObjData(TIODataType* ARecord);
    void SaveExtObjData(TIODataType* ARecord);
    // The picture lists whose contents go into the file, in the order of their blocks.
    std::vector<TExtObjs*> ExtObjLists() const;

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
    void ShowRenamedVariants();
    void ReportSaveErrors(const String& AFileName);
    void AfterProjectLoad();

    // A project of a foreign format asks for a definition when its own is missing; false when
    // the user declined.
    bool ForeignProjectDefinition(const String& AFileName);

    TIoCadOptions FOptions;
    TObjectCounts FCountsBeforeLoad;
    std::unique_ptr<TIoCadFile> FIoOtherFormats;
    // The definition the other-format reader was made on.
    String FOtherDefinition;
    // The format a definition named after an extension stands for ("IPL.DEF": ".IPL" files),
    // whatever the file's own extension.
    std::optional<Byte> FDefinitionFormat;
    // The layer names a project load ends with: the settings' names as the file's layer
    // records overwrite them, made at the first need; handed to the project when its record
    // closes (unless the load is not of a whole project); the next automatic layer number.
    TStringList* LoadLayNames();
    std::unique_ptr<TStringList> FLoadLayNames;
    bool FLayNamesToProject = true;
    int FAutoLayerNo = 0;
    QHash<String, int> FLocalAskIndex;
    const TStringList* FLocalAskList = nullptr;
    int FLocalAskCount = -1;
    bool FUseProgressbarWhenSaving = false;
    bool FSaveGaugeOn = false;
    // What the last save put into its container: the next one reserves that much at once.
    Int64 FLastSaveBytes = 0;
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
    // What this reader was made of, for the writers of the worker threads.
    String FMadeOfFileName;
    String FMadeOfDirectory;
    String FMadeOfAltDefinition;
    std::vector<std::unique_ptr<TIoCadFile>> FPageWriters;
    bool FMirrorSwapped = false;
    String FRecordError;

    // Reading: the open line, arc and symbol (owned until placed), the reference records'
    // context and the contact-list entries kept for the end of the load.
    TGdrLine* FLine = nullptr;
    TGdrSymbol* FSymbol = nullptr;
    // The symbol texts (by text type) the open symbol's or library type's block carried.
    unsigned FSymbolTextsRead = 0;
    // The open symbol's last pin while its text records may follow: the slots they leave empty
    // get the defaults before any other record is taken (copying all four first cost a copy and
    // a free for every pin text the file carries).
    TConnection* FPinOfDefaults = nullptr;
    bool FSymbolReference = true;
    T3DLongPoint FContactListPos{};
    String FLastCompName;
    struct TKeptContactEntry {
        TGdrSymbol* Symbol = nullptr;
        Integer PageIndex = 0;
        Integer SymbIndex = 0;
        Integer LibType = 0;
        Integer OrIndex = 0;
        Integer GroupIndex = 0;
        String Names;
        String Text;
    };
    std::vector<TKeptContactEntry> FContactMirrorList;
    std::vector<TArc*> FDodList;
    QStringList FRenamedVariants;
    // The pages the page records of this load opened (compared, never followed): a later record
    // with the index of one of them gets a page of its own.
    QSet<const TDocPage*> FRecordPages;

    // Writing: what the nested records of the record being written take.
    TGdrSymbol* FSaveSymbol = nullptr;
    TConnection* FSaveConnection = nullptr;
    TReference* FSaveReference = nullptr;
    TGdrLine* FSaveLine = nullptr;
    TDataField* FSaveDataField = nullptr;
    TLineTexts* FSaveLineTexts = nullptr;
    double FSaveLineQuantity = 0;
    std::array<TGdrText*, 4> FSaveFrameTexts{};
    TObjectRefID* FSaveRefId = nullptr;
    T3DLongPoint FSaveSymbolPosition{};
    T3DLongPoint FSaveConPosition{};
    std::unique_ptr<TGdrText> FInitText;
    std::unique_ptr<TLineTexts> FLineTextDefaults;
    std::optional<QStringList> FSaveDbColumns;
    TIplShapes FIplShapes;
    std::unique_ptr<TFontConvert> FFontConvert;
    Integer FTextPitch = 0;
    Integer FTextLinesPerPage = 1;
    Integer FTextLine = 0;
};
