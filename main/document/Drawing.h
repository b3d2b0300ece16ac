#pragma once

// The project document: the ordered pages of one open project, the library types they use, the
// project's data fields, settings sections, designations, component registry and the nine
// change events through which other windows follow its pages and objects.

#include "designations/RefIDKinds.h"
#include "document/DocCrossRefs.h"
#include "document/DocDatabase.h"
#include "document/DocNames.h"
#include "document/DocPages.h"
#include "document/DocRenaming.h"
#include "document/DrawingEvents.h"
#include "foundation/Multicast.h"
#include "model/DrawControl.h"
#include "model/ListReceivers.h"
#include "symbols/ComponentPage.h"
#include "symbols/NameText.h"
#include "symbols/SymbolList.h"

#include <array>
#include <functional>
#include <memory>

class QDateTime;
class TApplicationData;
class TCommandManager;
class TComponentSort;
class TContactRefData;
class TDefTexts;
class TDynBitPicture;
class TElComponentManager;
class TElProjectComponents;
class TExtObj;
class TExtObjs;
class TGdrLibType;
class TLibTypes;
class TLines;
class TMecComps;
class TPageReference;
class TReferenceID;
class TReferenceIDs;
struct TUsedRefIDStatus;
class TTagStrings;
class TTexts;
struct TFindTextRec;
class TDataField;
class TDocNameIndex;
class TWireNoData;

// Status-word flags of the project document.
constexpr Cardinal dr_Saved = 0x1;
constexpr Cardinal dr_NewFile = 0x2;
constexpr Cardinal dr_MountingMode = 0x4;
constexpr Cardinal dr_ContinuedRef = 0x8;
constexpr Cardinal dr_WithOpenPassWord = 0x10;
constexpr Cardinal dr_WithSavePassWord = 0x20;
constexpr Cardinal dr_BreakRefText = 0x40;
constexpr Cardinal dr_NetListProt = 0x80;
constexpr Cardinal dr_FullExclConcat = 0x100;
constexpr Cardinal dr_PageSuffixAdd = 0x400;
constexpr Cardinal dr_LockProjectDb = 0x800;

using TDrawingTextFlags = std::array<bool, MainTextTypeCount>;
using TKvnTextFormats = std::array<String, MainTextTypeCount>;

// The project database is made by the database subsystem; until it registers its factory a
// project has none.
using TDatabaseDataFactory = std::function<std::unique_ptr<TObject>(TObject* ADrawing)>;
void SetDatabaseDataFactory(TDatabaseDataFactory AFactory);
bool HasDatabaseDataFactory();

// Told once per process when freeing a project failed, with the number of the step and the
// error; the crash reporter registers it. Without it the failure goes to the log only.
using TDrawingFreeFailureHook = std::function<void(int AStep, const String& AMessage)>;
void SetDrawingFreeFailureHook(TDrawingFreeFailureHook AHook);
bool HasDrawingFreeFailureHook();

// The definition version a project file carries, registered by the project file layer; the zip
// comment needs it.
using TDefinitionVersionHook = std::function<String()>;
void SetDefinitionVersionHook(TDefinitionVersionHook AHook);
bool HasDefinitionVersionHook();

// The stored form of a password: every character combined by exclusive or with the password's
// length. Its own inverse.
String ScramblePassWord(const String& APassWord);

enum TNetOptAction {
    na_Rename,
    na_Copy
};

// The colour of index 0 to 15 of the palette older projects stored.
TColor OldPaletteColor(int AIndex);

class TGdrText;
class TGdrSymbol;
class IPageDataLink;
class TConnection;
class TConnections;
class TUndoGroupRecorder;
class TReferenceID;
struct TUsedRefIDStatus;
class TJoin;
class TFreeNameSearch;

// Set when the synchronisation of all PLC pins changed a pin; its caller clears it.
bool PLCPinsChanged();
void SetPLCPinsChanged(bool Value);

class TDrawing : public TStatusObject,
                 public IDocumentPagesReceiver,
                 public IComponentDocument,
                 public IReferenceIDsDocument {
public:
    // The four lists are copied; with AManageComponents the project keeps a component registry.
    TDrawing(const TStrings* AProjectAskData, const TStrings* ALocalAskData,
             const TStrings* ASymbolAskData, const TStrings* ALineAskData, bool AManageComponents,
             TCommandManager* ACommandManager);
    // Releases everything owned, every step taken even when one fails; never raises.
    ~TDrawing() override;
    TDrawing(const TDrawing&) = delete;
    TDrawing& operator=(const TDrawing&) = delete;

    // Clears Saved.
    virtual void Changed();
    int SizeIs() const override;
    // Every page reports itself empty.
    bool Empty() const override;
    // Keeps one empty page: every other page leaves (firing its removal) and is freed. Nothing
    // without pages.
    void Clear();

    // ---- flags
    bool Saved() const { return LongHasBits(LStatus, dr_Saved); }
    void SetSaved(bool Value) { SetLongBits(LStatus, dr_Saved, Value); }
    bool NewFile() const { return LongHasBits(LStatus, dr_NewFile); }
    void SetNewFile(bool Value) { SetLongBits(LStatus, dr_NewFile, Value); }
    bool MountingMode() const { return LongHasBits(LStatus, dr_MountingMode); }
    void SetMountingMode(bool Value) { SetLongBits(LStatus, dr_MountingMode, Value); }
    bool ContinuedRef() const { return LongHasBits(LStatus, dr_ContinuedRef); }
    void SetContinuedRef(bool Value) { SetLongBits(LStatus, dr_ContinuedRef, Value); }
    bool WithOpenPassWord() const { return LongHasBits(LStatus, dr_WithOpenPassWord); }
    void SetWithOpenPassWord(bool Value) { SetLongBits(LStatus, dr_WithOpenPassWord, Value); }
    bool WithSavePassWord() const { return LongHasBits(LStatus, dr_WithSavePassWord); }
    void SetWithSavePassWord(bool Value) { SetLongBits(LStatus, dr_WithSavePassWord, Value); }
    bool BreakRefText() const { return LongHasBits(LStatus, dr_BreakRefText); }
    void SetBreakRefText(bool Value) { SetLongBits(LStatus, dr_BreakRefText, Value); }
    bool NetListProt() const { return LongHasBits(LStatus, dr_NetListProt); }
    void SetNetListProt(bool Value) { SetLongBits(LStatus, dr_NetListProt, Value); }
    bool FullExclConcat() const { return LongHasBits(LStatus, dr_FullExclConcat); }
    void SetFullExclConcat(bool Value) { SetLongBits(LStatus, dr_FullExclConcat, Value); }
    bool PageSuffixAdd() const { return LongHasBits(LStatus, dr_PageSuffixAdd); }
    void SetPageSuffixAdd(bool Value) { SetLongBits(LStatus, dr_PageSuffixAdd, Value); }
    // The project database is not updated automatically.
    bool LockProjectDb() const { return LongHasBits(LStatus, dr_LockProjectDb); }
    void SetLockProjectDb(bool Value) { SetLongBits(LStatus, dr_LockProjectDb, Value); }

    // ---- owned parts and plain properties
    TDocPages* Pages() const { return FPages.get(); }
    TLibTypes* LibTypes() const { return FLibTypes.get(); }
    TApplicationData* ApplicationData() const { return FApplicationData.get(); }
    TReferenceIDs* ReferenceIDs() const override { return FReferenceIDs.get(); }
    // The writers of owned parts hand the replaced object back: objects of the project may still
    // point into it (library types, designations), so the caller decides when it goes. A nil
    // value installs an empty one.
    [[nodiscard]] std::unique_ptr<TLibTypes> SetLibTypes(std::unique_ptr<TLibTypes> Value);
    [[nodiscard]] std::unique_ptr<TApplicationData>
    SetApplicationData(std::unique_ptr<TApplicationData> Value);
    [[nodiscard]] std::unique_ptr<TReferenceIDs>
    SetReferenceIDs(std::unique_ptr<TReferenceIDs> Value);
    [[nodiscard]] std::unique_ptr<TContactRefData>
    SetContactRef(std::unique_ptr<TContactRefData> Value);
    [[nodiscard]] std::unique_ptr<TStringList> SetComments(std::unique_ptr<TStringList> Value);
    [[nodiscard]] std::unique_ptr<TStringList> SetJoinSymbols(std::unique_ptr<TStringList> Value);
    [[nodiscard]] std::unique_ptr<TStringList> SetLayNames(std::unique_ptr<TStringList> Value);
    [[nodiscard]] std::unique_ptr<TStringList> SetPageHeaders1(std::unique_ptr<TStringList> Value);
    [[nodiscard]] std::unique_ptr<TStringList> SetPageHeaders2(std::unique_ptr<TStringList> Value);
    [[nodiscard]] std::unique_ptr<TStringList> SetSignalNames(std::unique_ptr<TStringList> Value);
    [[nodiscard]] std::unique_ptr<TStringList> SetSignalSymbols(std::unique_ptr<TStringList> Value);
    TReferenceIDs* ComponentReferenceIDs() const override { return FReferenceIDs.get(); }
    std::vector<IComponentPage*> ComponentPages() const override;
    // The database data while the database subsystem made one that serves the sorters.
    IComponentDatabase* ComponentDatabase() const override;
    TElComponentManager* ComponentManager() const { return FComponentManager.get(); }
    TElProjectComponents* Components() const { return FComponents.get(); }
    TContactRefData* ContactRef() const { return FContactRef.get(); }
    TObject* DatabaseData() const { return FDatabaseData.get(); }
    TWireNoData* WireNoData() const { return FWireNoData.get(); }
    TDefTexts* DefTexts() const { return FDefTexts.get(); }
    TExtObjs* Pictures() const { return FPictures.get(); }
    TCommandManager* CommandManager() const override { return FCommandManager; }
    // The document window gives a drawing it takes over its own command manager.
    void SetCommandManager(TCommandManager* Value) { FCommandManager = Value; }
    TStringList* Comments() const { return FComments.get(); }
    TStringList* JoinSymbols() const { return FJoinSymbols.get(); }
    TStringList* LayNames() const { return FLayNames.get(); }
    TStringList* LocalAskData() const { return FLocalAskData.get(); }
    TStringList* ProjectAskData() const { return FProjectAskData.get(); }
    TStringList* ProjectUserData() const { return FProjectUserData.get(); }
    TStringList* PageHeaders1() const { return FPageHeaders1.get(); }
    TStringList* PageHeaders2() const { return FPageHeaders2.get(); }
    TStringList* SignalNames() const { return FSignalNames.get(); }
    TStringList* SignalSymbols() const { return FSignalSymbols.get(); }
    TStringList* SymbolAskData() const { return FSymbolAskData.get(); }
    TStringList* LineAskData() const { return FLineAskData.get(); }
    // Nil until the relay renaming fills it.
    TStringList* SymbolRenamingString() const { return FSymbolRenamingString.get(); }
    [[nodiscard]] std::unique_ptr<TStringList>
    SetSymbolRenamingString(std::unique_ptr<TStringList> Value)
    {
        FSymbolRenamingString.swap(Value);
        return Value;
    }
    const String& Title() const { return FTitle; }
    void SetTitle(const String& Value) { FTitle = Value; }
    const String& NameFormat() const { return FNameFormat; }
    void SetNameFormat(const String& Value) { FNameFormat = Value; }
    const String& StringCharSet() const { return FCharSet; }
    void SetStringCharSet(const String& Value) { FCharSet = Value; }
    // Kept as given; never logged or shown.
    const String& OpenPassWord() const { return FOpenPassWord; }
    void SetOpenPassWord(const String& Value) { FOpenPassWord = Value; }
    const String& SavePassWord() const { return FSavePassWord; }
    void SetSavePassWord(const String& Value) { FSavePassWord = Value; }
    const String& InitProgramVersion() const { return FInitProgramVersion; }
    void SetInitProgramVersion(const String& Value) { FInitProgramVersion = Value; }
    Integer InitTime() const { return FInitTime; }
    void SetInitTime(Integer Value) { FInitTime = Value; }
    Integer FileTime() const { return FFileTime; }
    void SetFileTime(Integer Value) { FFileTime = Value; }
    Integer DIAFineSnap() const { return FDIAFineSnap; }
    void SetDIAFineSnap(Integer Value) { FDIAFineSnap = Value; }
    Integer DIANormalSnap() const { return FDIANormalSnap; }
    void SetDIANormalSnap(Integer Value) { FDIANormalSnap = Value; }
    Integer GRPFineSnap() const { return FGRPFineSnap; }
    void SetGRPFineSnap(Integer Value) { FGRPFineSnap = Value; }
    Integer GRPNormalSnap() const { return FGRPNormalSnap; }
    void SetGRPNormalSnap(Integer Value) { FGRPNormalSnap = Value; }
    // The layout pair for pt_GroundPlane, the diagram pair for every other page type.
    void GetPageSnap(TDocPageType APageType, Integer& ANormalSnap, Integer& AFineSnap) const;
    void SetPageSnap(TDocPageType APageType, Integer ANormalSnap, Integer AFineSnap);
    // Gives APage one value per page data field. With AskData (the names of the project the page
    // came from) each value moves to its name's place here; values of unknown names are dropped.
    void AdjustUserDataCount(TDocPage* APage, const TStrings* AskData);

    // ---- project and page data fields (DocDataFields.cpp). Each list operation changes the
    // names and every value list together or, when it fails, nothing.
    // AIndex is clamped to the count.
    void InsertProjectData(int AIndex, const String& AAskData);
    // Indexes at or beyond the count are ignored.
    void RemoveProjectData(int AIndex);
    void MoveProjectData(int FromIndex, int ToIndex);
    void InsertLocalData(int AIndex, const String& AAskData);
    void RemoveLocalData(int AIndex);
    void MoveLocalData(int FromIndex, int ToIndex);
    // The project and page data names that AObject's data fields (a symbol's, or the page
    // headers' of another project) use and this project lacks are added when ForceData or the
    // missing-fields question says Yes; false when the question was cancelled.
    bool CheckProjectAndPageDataFields(bool ForceData, TMainObject* AObject, bool AddLocalAsk);
    bool DataFieldInUse(Integer ADataNo, const String& AFieldName) const;
    void GetSymbolDataFieldNames(TStringList* AList, bool IncludeDefaults) const;
    void GetLineDataFieldNames(TStringList* AList, bool IncludeDefaults) const;
    // Among the names in use on the pages, case ignored.
    bool SymbolDataFieldInuse(const String& ADataFieldName) const;
    bool LineDataFieldInuse(const String& ADataFieldName) const;
    void GetSymbolDataFieldValues(TStringList* AList) const;
    // The names of the symbols' 300 fields that SymbolAskData lacks are appended to it.
    void AddUsedSymbolDataFields();
    // Every page takes the list; true when any changed.
    bool SetDataList(Integer AGroupNo, TStrings* AList);
    void GetDataList(Integer AGroupNo, TTagStrings* AList, TStrings* ANames,
                     const TRefIDSyntax& ARefIDSyntax, Integer& NextGrpNo);
    bool SetDataTagNos();
    // After reading: the headers' linked data fields get their page, symbol and connection from
    // the stored 1-based indexes; an index out of range clears the link from there on.
    void CreateDataFieldLinks();
    // The 1-based indexes to store; false when the link page is not in this project.
    bool GetDataFieldLinkIndexes(const TDataField* ADataField, Integer& APage, Integer& ASymbol,
                                 Integer& AConnection) const;
    // Triples of text, page and owning object (nil for a free text); FoundTexts stays nil
    // without a hit and borrows what it lists.
    void LinkIDFindTexts(Integer ALinkID, TObjectList*& FoundTexts) const;
    // The other texts of AText's link group take AStr (with undo items in AUndoList); a text
    // that is alone in its group loses its link id. True when a group was updated.
    bool UpdateLinkedTexts(TGdrText* AText, TObject* AUndoList, const String& AStr);
    // EIntOverflow past the largest integer.
    Integer GetNewTextLinkID();
    // The current page, counted from 1; 0 when none.
    int PageIndex() const override { return FPageIndex; }
    void SetPageIndex(int Value) { FPageIndex = Value; }
    Integer LastInternalPIDID() const { return FLastInternalPIDID; }
    void SetLastInternalPIDID(Integer Value) { FLastInternalPIDID = Value; }
    bool TransferringPlcData() const { return FTransferringPlcData; }
    void SetTransferringPlcData(bool Value) { FTransferringPlcData = Value; }
    Integer RevisionStart() const { return FRevisionStart; }
    void SetRevisionStart(Integer Value) { FRevisionStart = Value; }
    Integer RevisionStop() const { return FRevisionStop; }
    void SetRevisionStop(Integer Value) { FRevisionStop = Value; }
    // The stop of the revision when it has one, else its start.
    Integer RevisionTime() const { return FRevisionStop != 0 ? FRevisionStop : FRevisionStart; }

    // ---- page times (packed file dates)
    // Every page's change time becomes now.
    void SetPagesTime();
    // Marks every page changed after AFileTime (the file time from before a successful save) as
    // changed in this session.
    void SetPagesSaved(Integer AFileTime);
    // The project's and every page's creation and change times become Value.
    void SetProjectInitTime(Integer Value);

    // ---- names of page kinds in the current language
    static String PageTypeCaption(TPageFunction APageFunction);
    static String PageFunctionBoxCaption(int AIndex);

    // ---- events: multicasts to include handlers in
    TNotifyEventObjMulticast& OnLineAddedMC() { return *FOnLineAddedMC; }
    TNotifyEventObjMulticast& OnLineRemovedMC() { return *FOnLineRemovedMC; }
    TNotifyEventObjMulticast& OnTextAddedMC() { return *FOnTextAddedMC; }
    TNotifyEventObjMulticast& OnTextRemovedMC() { return *FOnTextRemovedMC; }
    TNotifyEventObjMulticast& OnSymbolAddedMC() { return *FOnSymbolAddedMC; }
    TNotifyEventObjMulticast& OnSymbolRemovedMC() { return *FOnSymbolRemovedMC; }
    TNotifyEventObjMulticast& OnSymbolChangedMC() { return *FOnSymbolChangedMC; }
    TNotifyEventObjMulticast& OnPageAddedMC() { return *FOnPageAddedMC; }
    TNotifyEventObjMulticast& OnPageRemovedMC() { return *FOnPageRemovedMC; }
    const TDrawingMultiEventLaunchers& EventLaunchers() const { return FEventLaunchers; }

    // ---- relays of the lists
    void PageAdded(TDocPage* APage) override;
    void PageRemoved(TDocPage* APage) override;
    void SymbolAdded(TGdrSymbol* ASymbol);
    void SymbolRemoved(TGdrSymbol* ASymbol);
    void TextAdded(TGdrText* AText, TDocPage* APage);
    void TextRemoved(TGdrText* AText, TDocPage* APage);
    void LineAdded(TGdrLine* ALine, TDocPage* APage);
    void LineRemoved(TGdrLine* ALine, TDocPage* APage);
    // A name form of the symbol may have changed (its name, sub name, designation or texts).
    void SymbolNameFormsChanged(TGdrSymbol* ASymbol);
    // The symbols by their names, made on first use and kept up to date from then on.
    TDocNameIndex& NameIndex() const;
    // The sorters drop what they borrow of APage (the page and its objects) before it goes.
    void ReleasePageFromSorters(const TDocPage* APage);

    // ---- designation settings in "[RefID]"
    void LoadRefIDGeneralSettings();
    void SaveRefIDGeneralSettings();
    void LoadRefIDSyntaxFromAppData();
    void SaveRefIDSyntaxToAppData();

    // Whether a page uses ARefID where InUseTest looks (the page list's search).
    bool ReferenceIDInUse(const TReferenceID* ARefID, TReferenceIDInUse InUseTest) const;

    // ---- project settings in application data ("[BasicSection]": absent or -1 is the user's)
    Integer GetDefaultLineColorVal() const;
    Integer GetDefaultLineWidthVal() const;
    Integer GetDefaultLineStyleVal() const;
    Integer GetJumperLinkColorVal() const;
    Integer GetJumperLinkWidthVal() const;
    Integer GetJumperLinkStyleVal() const;
    Integer GetNoWireNoColorVal() const;
    Integer GetNoWireNoWidthVal() const;
    Integer GetNoWireNoStyleVal() const;
    Integer GetCloudColorVal() const;
    Integer GetCloudWidthVal() const;
    Integer GetRefFrameColorVal() const;
    Integer GetRefFrameWidthVal() const;
    Integer GetRefFrameStyleVal() const;
    // The project's text data string applied to AText (true), else the user setting's answer.
    bool GetCloudTextVal(TGdrText* AText) const;
    bool GetMeasureTextVal(TGdrText* AText) const;
    void GetRefFrameTextVal(TGdrText* AText) const;
    void GetRefIDDescTextVal(TGdrText* AText, TAspectKind Aspect) const;
    // "[SpecialSection]".
    bool GetUpdateListsReminder() const;
    Integer GetUpdateListsWhenSaving() const;
    Integer GetUpdateFromDBwhenSaving() const;
    // A colour stored as an old palette index becomes the colour. A damaged text data string
    // is left as it is and logged.
    void ConvertLineColor(const String& aIdent);
    void ConvertTextColor(const String& aIdent);
    bool ExtArticlesDefined() const;
    // Three new lists from "[ExtArticles]" up to the first blank article; without the section
    // the given lists are freed and nil.
    void GetExtArticlesLists(TStringList*& Arts, TStringList*& Facts, TStringList*& Vals) const;
    // Only when OldName has an entry in "[Net options]" and NewName none.
    void UpdateNetOptions(TNetOptAction AAction, const String& OldName, const String& NewName);
    // Erases the "[Net options]" entries that name no signal symbol of the project.
    void RemoveNotUsedNetOptions();
    // The last used designations of each aspect, at most ten, as keys "0" to "9".
    void LastRefIdsToAppData();
    void LastRefIdsFromAppData();
    // The project summary of a zipped project file, at most 65000 characters. EInvalidOperation
    // while no definition version is registered.
    String ZipComment() const;
    // The same for a file saved at ASaveTime (local) with the status word AStatus, as the
    // writer writes them into the file.
    String ZipComment(const QDateTime& ASaveTime, Integer AStatus) const;
    // Exchanges the open and save passwords with their flags.
    void SwopPassWords();

    // ---- library types, wire numbers, P&ID identifiers
    void SetLibTypesUsed();
    void SetLibtypesUsedForceAll();
    void FindLibTypeUsed(TMainObject* ALibType, TObjectList*& FoundList) const;
    void RemoveNotUsedLibTypes();
    Integer GetNextInternalPIDID() { return ++FLastInternalPIDID; }
    // The last of the wire-number symbols' full names in natural order ("W10" after "W9"); empty
    // when the project has none.
    String GetLastUsedWireNo() const;
    void SetInternalPIDIDsOnPageLines(TDocPage* APage, TLines* ALines);
    void SetInternalPIDIDsOnPagesLines(const TDocPages* APages);
    void SetInternalPIDIDs();

    // Compares the component registry with the pages and logs every inconsistency; true when
    // there is none. Needs a project that manages components.
    bool CheckProjectComponentsAreOK(bool AFailOnErrors);

    // ---- pages (indexes 0-based; APageNo counted from 1)
    void AddPage(TDocPage* APage);
    void InsertPage(int AIndex, TDocPage* APage);
    void GetNewPageNumber(String& ANumber, int APageIndex, bool AddPage) const;
    void RenumberPages(const String& APageNumber, int FirstPage, int LastPage, bool CountUp);
    TDocPage* InsertNewPage(const String& ASizeName, TDocPageType APageType, double AScale,
                            Integer ATextCorner, Integer AGrid, Integer AISOangle,
                            const TPageReference* APageRef, bool RenumPage);
    TDocPage* InsertNewPageAt(const String& ASizeName, TDocPageType APageType,
                              TPageFunction APageFunction, double AScale, Integer ATextCorner,
                              Integer AGrid, Integer AISOangle, int APageNo,
                              const TPageReference* APageRef, const String& NewPageNumber,
                              bool SuffixAdd);
    // The settings' defaults that a load completes a page with (the mechanical field of a
    // layout page), given to a page made here.
    static void GiveNewPageDefaults(TDocPage& APage);
    void InsertPageAt(TDocPage* NewPage, int APageIndex, bool KeepPageNo, bool KeepProjectPageNos);
    // NewPages keeps its entries: release it with FreeKeepObjects.
    void InsertPages(TDocPages* NewPages, bool KeepPageNos);
    // Inserts a page of another project at APageIndex and takes over its designations, library
    // types and data (aligned by AskData, the names of its project's page data fields).
    // APageNumber (when not blank) becomes its number; else it keeps its own (NoRenamePages) or
    // is numbered here. DataLink may be nil.
    void InsertAlienPageAt(TDocPage* P, int APageIndex, const String& APageNumber,
                           const TStrings* AskData, bool SuffixAdd, bool NoRenamePages,
                           IPageDataLink* DataLink);
    // The pages of NewPages at the current page, numbered on from APageNumber when that is not
    // blank. NewPages keeps its entries.
    void InsertAlienPages(const String& APageNumber, TDocPages* NewPages, const TStrings* AskData,
                          bool SuffixAdd, bool NoRenamePages, IPageDataLink* DataLink);
    void NewPage(const String& ASizeName, TDocPageType APageType, double AScale,
                 Integer ATextCorner, Integer AGrid, Integer AISOangle, int APageNo,
                 const TPageReference* APageRef, bool RenumPage, TDocPage*& CurPage);
    void NewPages(const String& ASizeName, TDocPageType APageType, double AScale,
                  Integer ATextCorner, Integer AGrid, Integer AISOangle, int APageNo,
                  const TPageReference* APageRef, bool RenumPages, TDocPage*& CurPage);
    // EListError (nothing changed) for a page not of this document.
    void RemovePage(TDocPage* APage, bool DisposeIt);
    // With DisposeThem the freed pages also leave APages.
    void RemovePages(TDocPages* APages, bool DisposeThem);
    // EListError (nothing changed) for an index outside the list.
    void MovePage(int OldIndex, int NewIndex);
    void MovePages(int OldIndex, int NewIndex, int ACount);
    void SwapPages(int Index1, int Index2);
    void SetPageFunction(TPageFunction AFunction);
    // Gives every page from AFirst on its place in the list as its index.
    void SetPageIndexes(int AFirst);
    // The page list's operations over every page.
    void CheckJoins(bool Repare);
    int M_SetPageHeaderState(int AHeaderIndex, const String& AName, Integer AState);

    // ---- chapters and used pages
    int NextUsedPage(int APageIndex, bool SearchForward, bool ExcludeChapters) const;
    int UsedPages() const;
    int UsedPagesInChapter(int AIndex) const;
    int FirstLastUsedPagesInChapter(bool AFirst, int AIndex) const;
    int FindChapterPage(int AIndex) const;
    // A new list without owner; nil outside the list or for a divider without pages.
    void FindChapterPages(int AIndex, TDocPages*& APages) const;
    bool MechanicalPageInDrawing() const;
    // The page holding the list master of the list page at AIndex (made when missing); nil for
    // a page that is no list page.
    TDocPage* GetMasterPage(int AIndex);

    // ---- finding pages and objects
    int PointerFindPage(const TObject* APointer) const;
    TDocPage* PointerFindSymbol(const TGdrSymbol* ASymbol) const;
    TDocPage* PointerFindLine(const TGdrLine* ALine) const;
    TDocPage* PointerFindText(const TGdrText* AText) const;
    TDocPage* SymbolFindPage(const TGdrSymbol* ASymbol) const { return PointerFindSymbol(ASymbol); }
    int CompTextFindPage(TMainTextType ATextType, const String& AText) const;
    int PageNumberFindPage(const String& ANumber, bool ExclDividers, bool CheckRefIDs) const;
    int FindFirstPageOfType(TDocPageType AType) const;
    // A new list without owner; nil when none.
    TDocPages* TypeFindPages(TDocPageType APageType) const;

    // ---- finding symbols. Lists made here borrow their entries (release them with
    // FreeKeepObjects); a found-list argument starts nil and is made by the first hit.
    // The first hit, pages first to last (FindFirst) or last to first.
    TGdrSymbol* TextFindSymbol(bool FindFirst, TMainTextType ATextType, const String& AText) const;
    TGdrSymbol* TextFindSymbolType(TSymbolType ASymbolType, TMainTextType ATextType,
                                   bool WithSubName, const String& AText) const;
    // Without sub-name.
    TGdrSymbol* PASTextFindSymbolType(TSymbolType ASymbolType, TMainTextType ATextType,
                                      const String& AText) const;
    TGdrSymbol* TextFindSymbolObject(const TObjectTypeSet& AObjectTypes, TMainTextType ATextType,
                                     const String& AText) const;
    TGdrSymbol* PASTextFindSymbolObject(const TObjectTypeSet& AObjectTypes, TMainTextType ATextType,
                                        const String& AText) const;
    // Go on from symbol SymbolIndex (and pin PinIndex) of page APageIndex; both restart at 0 on
    // each page passed without a hit, and a hit leaves APageIndex at its page.
    TGdrSymbol* TextFindNextSymbol(Integer& APageIndex, Integer& SymbolIndex,
                                   TMainTextType ATextType, const String& AText) const;
    TGdrSymbol* TextFindNextSymbolType(Integer& APageIndex, Integer& SymbolIndex,
                                       TSymbolType ASymbolType, TMainTextType ATextType,
                                       bool WithSubName, const String& AText) const;
    TGdrSymbol* PinTextFindNextSymbol(Integer& APageIndex, Integer& SymbolIndex, Integer& PinIndex,
                                      TMainTextType ATextType, const String& AText) const;
    void TextFindSymbols(TMainTextType ATextType, bool WithSubName, const String& AText,
                         TSymbols*& FoundSymbols) const;
    // The page list's searches.
    void TextFindSymbolsObject(const TObjectTypeSet& AObjectTypes, TMainTextType ATextType,
                               const String& AText, TFindSymbolPageType APageType, bool WithSubName,
                               bool WithWildCards, bool IncludePages, bool PosSort,
                               TSymbols*& FoundSymbols) const;
    void TextFindSymbolsType(TSymbolType AType, TMainTextType ATextType, const String& AText,
                             TFindSymbolPageType APageType, bool WithSubName, bool WithWildCards,
                             bool IncludePages, bool PosSort, TSymbols*& FoundSymbols) const;
    // Nil when none.
    TSymbols* FindSymbolsType(TSymbolType AType) const;
    TGdrSymbol* LibTypeFindSymbol(bool FindFirst, const TGdrLibType* ALibType) const;
    // Pages marked processed are skipped, and without AllPages every page that is no normal or
    // power schematic. With IncludePages each page with hits comes before its symbols.
    void LibTypeFindSymbols(const TGdrLibType* ALibType, bool AllPages, bool IncludePages,
                            TSymbols*& FoundSymbols) const;
    // The symbols whose library name is exactly ALibName; pages as LibTypeFindSymbols.
    void PASLibNameFindSymbols(const String& ALibName, bool AllPages,
                               TSymbols*& FoundSymbols) const;

    // ---- name proposals and used-name lists (DocNames.cpp). The lists are the caller's, sorted
    // naturally without duplicates unless said otherwise; nothing here changes the project.
    std::unique_ptr<TNameStringList> GetUsedNames(bool WithSubName, bool AvailOnly, bool FullName,
                                                  bool WithData, const TObjectTypeSet& ObjectTypes,
                                                  const TSymbolTypeSet& RelatedTypes,
                                                  TAvailOptions AvailOptions,
                                                  const String& SearchStr, const String& LibName,
                                                  bool BasicNameFormat) const;
    // Adds to NameList by its own rules (basic format when it is a name list that asks for it).
    void GetUsedObjectNames(bool WithSubName, bool AvailOnly, bool FullName, bool WithData,
                            const TObjectTypeSet& ObjectTypes, const TSymbolTypeSet& RelatedTypes,
                            TAvailOptions AvailOptions, const String& SearchStr,
                            const String& LibName, TStrings* NameList) const;
    std::unique_ptr<TNameStringList> GetUsedLineNames() const;
    std::unique_ptr<TNameStringList> GetUsedSubNames(const TNameStrRec& AName) const;
    // Name "*": the pins of every symbol that can have pins of a component.
    std::unique_ptr<TNameStringList> GetUsedPinNames(const TNameStrRec& AName) const;
    // MainList sorted; SubList parallel to it, each row's partner the first non-blank one.
    void GetUsedTypesOrArts(bool IsType, const TObjectTypeSet& ObjectTypes, const String& LibName,
                            std::unique_ptr<TNameStringList>& MainList,
                            std::unique_ptr<TStringList>& SubList) const;
    std::unique_ptr<TNameStringList> GetUsedFunctions(bool WithSymDis, bool WithPinDis) const;
    std::unique_ptr<TNameStringList> GetUsedPinText(Integer ATextType) const;
    std::unique_ptr<TNameStringList> GetUsedFreeTexts() const;
    String GetFullName(const TNameStrRec& AName, bool AIsSignal) const;
    // The names in use that GetNewName's next free name of plain symbol names walks past,
    // collected once for many names in a row; the caller adds each name it gives out.
    std::unique_ptr<TFreeNameSearch> NextFreeNameSearch(const TObjectTypeSet& ObjectTypes) const;
    String GetNewName(const TObjectTypeSet& ObjectTypes, const TSymbolTypeSet& RelatedTypes,
                      TGetNameMode GetMode, bool WithSubName, bool SkipCompName, bool FullName,
                      const String& RefID, const String& AName, const String& Lib_SubName,
                      TNoSys ANoSys, Integer ACountInc, TSymbolType SymbType) const;
    bool GetNewTypeOrArt(bool IsType, const TObjectTypeSet& ObjectTypes, const String& LibName,
                         String& ATypeOrArt, String& AOther, bool AuxBtnOn) const;
    bool GetNewFunction(TGetNameMode GetMode, TNoSys ANoSys, Integer ACountInc,
                        String& AFunc) const;
    Integer GetNextGroupIndex(const String& AName) const;
    Integer GetHighGroupIndex(const String& AName) const;
    bool LegalJoinSymbol(const String& ALibName) const;

    // ---- cross and contact references (DocCrossRefs.cpp). AObject: a placed symbol, a symbol
    // list, a page (with its slave chain) or this project; anything else does nothing. False
    // only for a single symbol whose group holds more than one master.
    bool UpdateReference(TDrawControl* ADCt, bool Include, TObject* AObject, Integer FirstIndex,
                         TDocPage* CurPage);
    TUpdateContactRefProc OnUpdateContactRef;

    // ---- the basic settings applied to every page (DrawingRestyle.cpp). Each returns the
    // number of objects changed; with AUndoList each changed object is recorded in one group
    // added to it (EInvalidOpException before any change while the undo layer is missing).
    // AAction: 0 wires with wire numbers, 1 reference frames, 2 clouds (the line style stays),
    // 3 jumper links, 4 wires without wire number.
    int ChangeLineData(int AAction, TObject* AUndoList, Integer AColor, Integer AWidth,
                       TLineStyle ALineStyle);
    // AText's look onto the texts of its text type on the diagrams (the current page only).
    int ChangeTextData(const TGdrText* AText, const TObjectTypeSet& AObjectTypes,
                       TObject* AUndoList, bool CurrentPageOnly);
    // A symbol's type, article or function text written for the first time (blank before):
    // the library's empty text has a look chosen for no project (5 mm where the library gave
    // the symbol none of its own), so the text takes the project's standard of its type (font,
    // size, style, visibility). Standing at the symbol's insertion point, where the library
    // leaves a text it gave no place, it goes under the symbol (and under the texts that went
    // there before it), upright, from the name's left: at the insertion point it ran from the
    // symbol's middle across its wire and its neighbours.
    void TakeFirstTextStandard(TGdrSymbol& ASymbol, TGdrText& AText) const;
    // AAction: 0 the frames' names, 1 to 3 their function, location and product descriptions,
    // 4 the clouds' function texts, 5 the measures' names; sizes divided by each page's scale
    // (ERangeError before any change when one leaves 0..65535).
    int ChangeFrameCloudOrMeasureTextData(int AAction, TObject* AUndoList, const TGdrText* AText);

    // ---- logos, watermark and forced print text (DrawingLogos.cpp)
    // Takes ownership.
    void InsertPicture(TExtObj* APicture);
    // Entry 0 and 1 of the pictures; nil when missing.
    TDynBitPicture* Logo() const { return LogoEntry(0); }
    TDynBitPicture* Logo2() const { return LogoEntry(1); }
    // The logos turned by 90, 180 and 270 degrees, made on first use and kept.
    TDynBitPicture* Logo90() { return TurnedLogo(0, 1); }
    TDynBitPicture* Logo180() { return TurnedLogo(0, 2); }
    TDynBitPicture* Logo270() { return TurnedLogo(0, 3); }
    TDynBitPicture* Logo2_90() { return TurnedLogo(1, 1); }
    TDynBitPicture* Logo2_180() { return TurnedLogo(1, 2); }
    TDynBitPicture* Logo2_270() { return TurnedLogo(1, 3); }
    // Take ownership; the replaced logo and the logo's turned copies are freed. The second logo
    // leaves entry 0 empty when there is no first.
    void SetLogo(TDynBitPicture* Value);
    void SetLogo2(TDynBitPicture* Value);
    // The program's watermark "WMK.BMP" of the program folder for one print run; none when the
    // file is missing or cannot be read.
    static void LoadWatermarkPicture();
    static void FreeWatermarkPicture();
    static TDynBitPicture* WatermarkPicture();
    // Only while ADCt prints: the watermark stretched over the page's margin rectangle.
    static void DrawWatermark(TDrawControl* ADCt, const TDocPage* APage);
    // Every page's SetForcePrintText.
    void SetForcePrintText(const String& AText);

    // ---- project text search and project-wide flags (DrawingFindText.cpp)
    // The next text that matches FindTextRec from the place it keeps (only among SelectedTexts
    // when given, which lie on page FindTextRec.PageIndex); nil past the last. A page whose
    // title matches gives nil with PageTitleFound set.
    TGdrText* FindText(TFindTextRec& FindTextRec, TTexts* SelectedTexts);
    void RelinkDataFields();
    // A new borrowing list, nil when none.
    TSymbols* FindSymbolsObject(const TObjectTypeSet& AObjectTypes) const;
    void ClearProcessed(bool PagesOnly);
    void SetProcessed();
    void ClearSymbolsProcessed();
    void ClearShowSignal();
    // Highlights the net of the signal symbol named ASignal; false when it has no net.
    // EInvalidOpException while the nets subsystem has not registered CollectNetLines.
    bool SetShowSignal(const String& ASignal);
    // ---- page reference chains (DocRefChains.cpp). Every walk along the chain links stops at
    // a page met twice or no longer in this project.
    void FindRefMasterSlave(bool FindMaster, bool FindSlave, bool SlaveChain, TDocPage* APage);
    String GetFirstRef(TMainRefDirection ARefDir, TDocPage* APage, const String& AFirstRef) const;
    String GetMasterFirstRef(TMainRefDirection ARefDir, TDocPage* APage) const;
    void SetMasterFirstRef(TMainRefDirection ARefDir, TDocPage* APage, const String& AFirstRef);
    // APage holds its new reference; APageReference is a copy of the old one and AFirstRef the
    // old first label of APage's master. Every temporary swap is undone before it returns.
    void RefUpdatePageChain(TDrawControl* ADCt, Byte ChangeStatus, TDocPage* APage,
                            const TPageReference* APageReference, const String& AFirstRef);
    void UpdateNewPageReferenceChain(TDrawControl* ADCt, TDocPage* APage);

    // ---- current-path names (DocCurrentPath.cpp). AObject: a symbol list (its symbols on
    // CurPage), a page, a page list or this project.
    void UpdateCurrentPathNames(TDrawControl* ADCt, bool Update, bool UpdateAll, bool AddList,
                                bool IsCopy, Integer FirstIndex, TDocPage* CurPage,
                                TObject* AObject, bool GetNotRenamed, TCPRenameData& RenameData,
                                TObject* AUndoList, bool SkipVars);
    // AName, or the format's counter form of ARefID + AName while that is taken.
    String CheckCurrentPathName(const String& FormatStr, const String& ARefID,
                                const String& AName) const;
    void ForceUpdateCurrentPathNames(TDrawControl* ADCt, TDocPage* ACurPage);
    void AssignNameFormat() { FNameFormat = TextFormats[tt_SymbolName]; }
    // RenameData stays filled only for ca_Rename.
    TCurrPathAction CheckCurrentPathRename(TObject* O, TDocPage* APage, Integer FirstPage,
                                           TNoSys ANoSys, bool GetNotRenamed, bool CheckRelays,
                                           bool DontAsk, TCPRenameData& RenameData);

    // ---- relay names and renaming inserted symbols (DocRenameSymbols.cpp). ASymbols keeps its
    // order; its processed flags are clear afterwards, also on failure.
    // True when AName may be used (perhaps as the user changed it); false when cancelled.
    bool CheckRelayNotUsed(TGdrText* AText, String& AName, TNoSys ANoSys, const String& TempStr);
    // Renames the relays of ASymbols not yet in the project whose names the project's relays
    // use, with the set's symbols of the same name.
    void CheckRelayNames(TSymbols* ASymbols, TNoSys ANoSys, bool ShowRenameDialog);
    // AStatus bits: 1 names, 2 terminals in the name renaming (pins left alone), 4 terminal
    // pins, 8 names of terminals only.
    void RenameSymbols(TSymbols* ASymbols, Word AStatus, Integer AStartNo, TNoSys ANoSys,
                       bool ForceTerminalPinRename, bool SkipVars);
    // Library types' connections in pin-name order, their placed symbols' following them.
    void ReorgSymbolPins();

    // ---- PLC points (DocPlc.cpp)
    // The user's choice of a PLC reference symbol's point; false when cancelled.
    bool GetNewPLCIo(bool LoadAll, Byte AIOStatus, String AName, const String& APinNo,
                     const String& AAddr, TGdrSymbol*& ASymb, TConnection*& AConn);
    // C1's address group of S1 and the counterpart's; every output nil when nothing is found.
    void GetLibTypeAddrConns(TGdrSymbol* S1, TConnection* C1, TBorrowedList<TConnections>& Conns1,
                             TDocPage*& P2, TGdrSymbol*& S2, TBorrowedList<TConnections>& Conns2,
                             String Addr) const;
    void SyncronizePLCpin(TDrawControl* ADCt, TDocPage* P, TGdrSymbol* S, TConnection* C,
                          const String& Addr, bool UpdateRefSymbol, bool UpdatePLCpins,
                          TObject* AUndoList);
    void SyncronizePLCpins(TDrawControl* ADCt, TDocPage* P, TGdrSymbol* S, TObject* AUndoList);
    void SyncronizeAllPLCpins(bool UpdatePLCs, TObject* AUndoList);

    // ---- net lists, cable wires, counterparts and components (DocNetCables.cpp)
    bool HasNetList() const;
    // The net-list pin labels cleared.
    Integer ResetNetList();
    bool CheckNetListProtRemove(TDocPage* APage, TSymbols* ASymbols, TGdrSymbol* ASymbol) const;
    Integer FindUsedCableWireCount(const String& AName) const;
    // False (after the error message) when the symbol's wire count is below the wires drawn.
    bool CheckUsedCableWireCountOk(TGdrSymbol* aSymbol) const;
    // Wires: the cable's wire names, each given the connection that uses it as its object.
    void FindUsedAndAvailable(const String& AName, TStringList* Wires, TStrings* AvailWires,
                              TStrings* UsedWires, TStrings* UnknownWires, bool& AnyAvail) const;
    Integer FindNextAvailableWire(const String& AName, TStringList* WireNames,
                                  String& AWireName) const;
    // The cable's wire names from the component database; nil when it does not know them.
    void GetCableWireNames(const String& AName, std::unique_ptr<TStringList>& AWires) const;
    // The wires of the cable of that full name for its core placement: the database's wire
    // names (a previous list freed first); nil when it knows none.
    void FindCableSymbolsByName(const String& AName, std::unique_ptr<TStringList>& AWires) const
    {
        GetCableWireNames(AName, AWires);
    }
    bool FindOppositeConnection(TSymbolType ASymbolType, TDocPage* InPage, TGdrSymbol* InSym,
                                TConnection* InConn, TDocPage*& OutPage, TGdrSymbol*& OutSym,
                                TConnection*& OutConn) const;
    void FindAllComponent(bool IncludeGrp0, bool CheckProcessed, TGdrSymbol* ASymbol,
                          TBorrowedList<TSymbols>& FoundSymbols, Integer& AGrpNo) const;
    // True when a symbol was hidden.
    bool SetUnreferencedSymbolsInvisible(TSymbolType AType, TObject* AUndoList);

    // ---- the project database (DocDatabase.cpp). Nil while the database subsystem made none.
    IProjectDatabase* ProjectDatabase() const;
    bool HasDatabaseData() const;
    void GetDBColumnsToSaveToFile(TStrings* AColumnNames) const;
    Integer UpdateDataBaseField(const String& AArt, const String& AField, String& AVal);
    Integer UpdateDataBaseRow(const String& AArt);
    void UpdateDataBaseRowComplete(const String& AArt, bool ACheckFields);
    void AddAdditionalArticles(const String& AArt);
    bool ProjectDbNeedsUpdate();
    void SaveLastDBSettings();
    bool CheckDBSettingsHasChanged(const TOnDbSettingsChanged& AOnDbSettingsChanged,
                                   bool& ACanceled) const;
    void DBSettingsChanged();
    bool CheckAndFullUpdateProjectDB();
    void UpdateDataBasedata(bool AllData, bool Reload);
    void RemoveNotUsedDataBasedata();
    bool DeleteDataBaseRow(const String& AArt);
    String GetSymbolsFromProjectDatabase();
    String GetPinNamesFromProjectDatabase() const;
    TOnProgress OnProjectDbUpdateProgress;

    // ---- project-wide services (DocProjectServices.cpp): one operation over every page in
    // page order, queries that stop at the first page that answers, and pages for a setting of
    // several pages at once (new borrowing lists, nil when none, each page's processed mark
    // telling whether it has the value already).
    void UniteJointEqualLines();
    void RemoveZeroVectors();
    void PermanentSelectionReset();
    void ReCreateRelayReference();
    void ReCreateReference();
    void ClearContactRefs();
    void ClearSelectedSymbols();
    void CheckNamePreChar(QChar APreChar);
    void RemoveUnUsedSubDrawingSections();
    int M_SetWithListData(TDocPageType APageType, TPageFunction APageFunction,
                          TPageFunction ANewFunction);
    int M_SetTextCorner(const String& ASizeName, Integer ATextCorner);
    bool HasSymbols() const;
    bool HasLists() const;
    bool AnyOfType(TSymbolType AType) const;
    int SymbolCount() const;
    bool SubDrawingSectionPlaced(Integer SecNo, bool OnDiaPage, bool OnMecPage) const;
    TGdrSymbol* TextPointerFindSymbol(TMainTextType ATextType, const TGdrText* AText) const;
    // The number of the first page marked as the last used one ("?" when blank); empty when
    // none is marked.
    String APageIsAlreadyMarkedAsLastUsedPage() const;
    std::unique_ptr<TStringList> GetPageTitles() const;
    // A divider and the pages up to the next divider; 0 for any other page.
    int GetChapterPageCount(const TDocPage* Pg) const;
    bool HasChapterPages(const TDocPage* Pg) const;
    TDocPages* M_SetPageHeaderStateFindPages(int AHeaderIndex, Integer AState) const;
    TDocPages* M_SetFunctionFindPages() const;
    TDocPages* M_TypeFindPages(TDocPageType APageType, TPageFunction APageFunction,
                               TPageFunction ANewFunction) const;
    // AList (borrowing, nil when none): the pages that use the designation in any way.
    void FindReferenceIDsUsed(const TReferenceID* ARefID, TObjectList*& AList) const;
    // Every designation of the aspects in use learns whether a page uses it, from one pass over
    // the project; each aspect's list counts its used ones. The answer marks the aspects that
    // hold unused ones.
    TUsedRefIDStatus UpdateReferenceIDsUsed() const;
    // Merges library types of one file that differ only by a variant mark.
    void OptimizeLibtypes(TSignalData& ASignalData);
    // The texts offered for auto-completion, sorted without repeats.
    QStringList CollectAutoComTexts(bool ReplaceHatsWithBlank) const;
    // Shows them for editing; on OK they join the typed-text history.
    void GetAutoComTexts(bool ReplaceHatsWithBlank);

    // ---- branch symbols (DocBranches.cpp). The undo list is accepted and no undo step is
    // recorded: the command layer decides.
    TGdrSymbol* BranchSymbol() const { return FBranchSymbol.get(); }
    void SetBranchSymbol(std::unique_ptr<TGdrSymbol> Value);
    // Three-wire junctions of lines only become branch symbols.
    void PlaceBranches(TDrawControl* ADCt, TObject* AUndoList);
    // Every branch symbol becomes one junction of its wires.
    void RemoveBranches(TDrawControl* ADCt, TObject* AUndoList);
    static double GetBranchScale(Integer ASize);
    void ChangeBranchSize(Integer ASize);
    // Two wires leaving a pin together and parting further on become a stem from the pin and
    // a branch symbol where they part (DocOldBranches.cpp).
    void ChangeOldBranches(TDrawControl* ADCt, TObject* AUndoList);

    // ---- plain public state
    String FileName;
    String Suffix;
    double PrintScale = 1.0;
    bool CurrentPathNaming = false;
    Integer MountingModeBend = 0;
    bool PassWordKnown = false;
    Integer MaxTextLinkId = 0;
    TDrawingTextFlags VisibleTexts{};
    TDrawingTextFlags UpperCaseTexts{};
    TKvnTextFormats TextFormats;
    TLayControl LayControl;
    TObjectList* PageSort = nullptr;
    TObject* ConnSort = nullptr;
    // Borrowed from the list builders; they borrow this project's pages and objects, so every
    // page or object that leaves is reported to them first (ObjectRemoved).
    TMecComps* MecComps = nullptr;
    TComponentSort* CompSort = nullptr;

private:
    TDynBitPicture* LogoEntry(int AIndex) const;
    // ATurn quarter turns (1 to 3) of logo ALogo (0 or 1).
    TDynBitPicture* TurnedLogo(int ALogo, int ATurn);
    void MarkUsedArticles(IProjectDatabase& ADb);
    // The symbols' full names (as GetUsedNames lists them without filters) into AUsed.
    void CollectUsedFullNames(const TObjectTypeSet& ObjectTypes, bool WithSubName,
                              bool BasicNameFormat, TFreeNameSearch& AUsed) const;
    // Every user of AFrom (symbols, references, contact entries, data fields, the branch
    // template) takes ATo.
    void SwitchLibTypeUsers(TGdrLibType* AFrom, TGdrLibType* ATo);
    // True when AJoin became a branch symbol (AJoin is freed then).
    bool PlaceBranchAt(TDocPage& APage, TJoin* AJoin);
    // True when the junction of pin C was converted.
    bool ChangeOldBranchAt(TDocPage& APage, TConnection* C);
    // A wire-number symbol placed again on its wire: turned along the longest segment, its pin
    // at the middle, the wire cut there and joined to it.
    void PlaceWireNumber(TDocPage& APage, TGdrSymbol& AWireNo, TConnection* APin, TGdrLine& ALine);
    // True when a pin text changed.
    bool SyncronizePLCpinWith(TDrawControl* ADCt, TDocPage* P, TGdrSymbol* S, TConnection* C,
                              const String& Addr, bool UpdateRefSymbol, bool UpdatePLCpins,
                              TUndoGroupRecorder* AGroup, TObject* AUndoList);
    // The page at AIndex; EListError naming the index outside the list.
    TDocPage* CheckedPage(int AIndex, const char* AOperation) const;
    // A page leaving the project: its references stop naming it, it forgets its owner.
    void ForgetPage(TDocPage* APage);
    bool PageIsUsed(const TDocPage* APage) const;
    // Tells both sorters that AObject goes.
    void ReleaseFromSorters(const TObject* AObject);

    TDrawingMultiEventLaunchers FEventLaunchers;
    std::unique_ptr<TNotifyEventObjMulticast> FOnLineAddedMC;
    std::unique_ptr<TNotifyEventObjMulticast> FOnLineRemovedMC;
    std::unique_ptr<TNotifyEventObjMulticast> FOnTextAddedMC;
    std::unique_ptr<TNotifyEventObjMulticast> FOnTextRemovedMC;
    std::unique_ptr<TNotifyEventObjMulticast> FOnSymbolAddedMC;
    std::unique_ptr<TNotifyEventObjMulticast> FOnSymbolRemovedMC;
    std::unique_ptr<TNotifyEventObjMulticast> FOnSymbolChangedMC;
    std::unique_ptr<TNotifyEventObjMulticast> FOnPageAddedMC;
    std::unique_ptr<TNotifyEventObjMulticast> FOnPageRemovedMC;

    TCommandManager* FCommandManager;
    std::unique_ptr<TElProjectComponents> FComponents;
    std::unique_ptr<TElComponentManager> FComponentManager;
    std::unique_ptr<TContactRefData> FContactRef;
    String FInitProgramVersion;
    Integer FInitTime = 0;
    String FOpenPassWord;
    String FSavePassWord;
    bool FTransferringPlcData = false;
    std::unique_ptr<TLibTypes> FLibTypes;
    std::unique_ptr<TDocPages> FPages;
    int FPageIndex = 0;
    std::unique_ptr<TStringList> FSymbolAskData;
    std::unique_ptr<TStringList> FLineAskData;
    std::unique_ptr<TStringList> FLocalAskData;
    std::unique_ptr<TStringList> FProjectUserData;
    std::unique_ptr<TStringList> FProjectAskData;
    std::unique_ptr<TStringList> FComments;
    std::unique_ptr<TApplicationData> FApplicationData;
    std::unique_ptr<TStringList> FLayNames;
    std::unique_ptr<TStringList> FSignalSymbols;
    std::unique_ptr<TStringList> FJoinSymbols;
    std::unique_ptr<TStringList> FSignalNames;
    std::unique_ptr<TStringList> FPageHeaders1;
    std::unique_ptr<TStringList> FPageHeaders2;
    std::unique_ptr<TDefTexts> FDefTexts;
    String FNameFormat;
    String FCharSet;
    String FTitle;
    Integer FFileTime = 0;
    Integer FRevisionStart = 0;
    Integer FRevisionStop = 0;
    Integer FDIAFineSnap = 0;
    Integer FDIANormalSnap = 0;
    Integer FGRPFineSnap = 0;
    Integer FGRPNormalSnap = 0;
    std::unique_ptr<TWireNoData> FWireNoData;
    std::unique_ptr<TReferenceIDs> FReferenceIDs;
    std::unique_ptr<TDynBitPicture> FPicture;
    std::unique_ptr<TExtObjs> FPictures;
    std::array<std::unique_ptr<TDynBitPicture>, 6> FLogoCopies;
    std::unique_ptr<TGdrSymbol> FBranchSymbol;
    std::unique_ptr<TObject> FDatabaseData;
    std::unique_ptr<TStringList> FSymbolRenamingString;
    mutable std::unique_ptr<TDocNameIndex> FNameIndex;
    Integer FLastInternalPIDID = 0;
    bool FLastSavedDBSettingsAreValid = false;
    bool FMustCheckIfProjectDbNeedsUpdate = false;
};
