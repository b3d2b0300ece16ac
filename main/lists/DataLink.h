#pragma once

// The data-field evaluator: binds each data-field code to the getter that gives its text and
// sets the field's status bits for the code's group. Every document window owns one for its
// project; readers without a window (previews, the project tree) make one without a project.
// The code table (DataCodeEntry) is the one list of codes, getters and bits; list set-up and the
// list file writer read it too.

#include "cadfile/IoCadFile.h"
#include "connectivity/ConnRows.h"
#include "document/PageDataLink.h"
#include "links/TextLink.h"
#include "symbols/DataField.h"

#include <QHash>

#include <memory>
#include <vector>

class TCompData;
class TComponentSort;
class TDatabaseData;
class TGdrLibType;
class TConnData;
class TConnectionSort;
class TGdrSymbol;
class TNameText;
class TNetPoint;
class TPellamLinkList;
class TSymbNetPoint;
class TDocPage;
class TDrawing;
class TDrawingObjects;
class TDynBitPicture;
class TObjectRefID;
class TPageNetPoint;
class TStrings;

enum TListType {
    lt_None,
    lt_Index,
    lt_Part,
    lt_Comp,
    lt_Term,
    lt_Cable,
    lt_PLC,
    lt_Net,
    lt_Conns
};

// The status bits a code sets (DataStatus bits).
constexpr Word dl_General = ds_Computed;            // 2
constexpr Word dl_List = ds_LineBreakBlank;         // 4
constexpr Word dl_Figure = ds_ObjectData;           // 16
constexpr Word dl_KeepLineBreak = ds_KeepLineBreak; // 4096

class TDataLink;
using TDataGetter = String (TDataLink::*)(const String& DataName, Integer AIndex, Byte AOptions,
                                          TDfOptions* AOptionsEx, TDataField* AField);

struct TDataCodeEntry {
    Integer Code = 0;
    const char* Name = nullptr;
    TDataGetter Getter = nullptr;
    Word Status = 0;
};

// The entry of a code; nil for a code that binds nothing.
const TDataCodeEntry* DataCodeEntry(Integer ACode);
// Every entry, by code.
const std::vector<TDataCodeEntry>& DataCodeTable();

#define MRL_DATA_GETTER(Name)                                                                      \
    String Name(const String& DataName, Integer AIndex, Byte AOptions, TDfOptions* AOptionsEx,     \
                TDataField* AField)

// Defines a getter of the class in its source file.
#define MRL_DATA_GETTER_DEF(Name)                                                                  \
    String TDataLink::Name(const String& DataName, Integer AIndex, Byte AOptions,                  \
                           TDfOptions* AOptionsEx, TDataField* AField)

class TDataLink : public TObject,
                  public IPageDataLink,
                  public ICadDataLink,
                  public IDataFieldEvaluator {
public:
    explicit TDataLink(TDrawing* ADrawing);
    ~TDataLink() override;
    TDataLink(const TDataLink&) = delete;
    TDataLink& operator=(const TDataLink&) = delete;

    TDrawing* Drawing() const { return FDrawing; }
    // A new project: the caches of the old one go.
    void SetDrawing(TDrawing* Value);
    TListType ListType() const { return FListType; }
    void SetListType(TListType Value) { FListType = Value; }
    Integer LineNoCount() const { return FLineNoCount; }
    // Also starts a new list run: the per-run results are recomputed.
    void SetLineNoCount(Integer Value);
    bool ErrorReported() const { return FErrorReported; }
    void SetErrorReported(bool Value) { FErrorReported = Value; }

    // Clears bits 2, 4 and 16; a code of the table stores its getter and sets its bits. Codes 33
    // and 34 rewrite a given field to 35 with option bit 1 or 2.
    void LinkData(TDataField* ADataField, Word& DataStatus, Integer ADataNo,
                  TDataFunction& DataFunction);
    // The bound getter of a code, empty when none (the list file writer calls it per row).
    TDataFunction GetDataFunction(Integer ADataNo);
    void LinkDataField(TDataField* ADataField, Integer ADataNo, bool LoadLink) override;
    void LinkDataField(TDataField* AField, Integer ADataNo) override
    {
        LinkDataField(AField, ADataNo, true);
    }
    void LinkDataFields(TDataFields* ADataFields) override;
    void LinkPageDataFields(TDocPage* APage) override;
    void LinkAreaDataFields(TDrawingObjects* AArea) override;

    // ---- shared routines
    String GetLineNo(Integer AIndex, Byte AOptions);
    static String GetTimeStr(Integer ATime, Byte AOptions);
    static String GetFileName(const String& AFileName, Byte AOptions);
    static String GetNameIndexed(const String& DataName, const TStrings* Names,
                                 const TStrings* Values);
    String GetRefID(const TObjectRefID* AReferenceID, Byte AOptions, TDfOptions* AOptionsEx) const;
    String GetRefString(TDocPage* APage, const T3DLongPoint& APos, Byte AOptions,
                        TDfOptions* AOptionsEx) const;
    String GetPageNumberAndReferenceID(Integer APageIndex, Byte AOptions,
                                       TDfOptions* AOptionsEx) const;

    // ---- program, user and project (general)
    MRL_DATA_GETTER(GetUserName);
    MRL_DATA_GETTER(GetDate);
    MRL_DATA_GETTER(GetTime);
    MRL_DATA_GETTER(GetCompanyName);
    MRL_DATA_GETTER(GetProgramType);
    MRL_DATA_GETTER(GetProgramPath);
    MRL_DATA_GETTER(GetProjectData);
    MRL_DATA_GETTER(GetProjectTitle);
    MRL_DATA_GETTER(GetProjectFile);
    MRL_DATA_GETTER(GetProjectTime);
    MRL_DATA_GETTER(GetProjectReferenceIDs);
    MRL_DATA_GETTER(GetLogoPicture);
    MRL_DATA_GETTER(GetCreateTime);
    MRL_DATA_GETTER(GetProjectRemarks);
    MRL_DATA_GETTER(GetProjectNameIndexed);
    MRL_DATA_GETTER(GetLogo2Picture);
    MRL_DATA_GETTER(GetLastUsedWireNo);
    // ---- current page (general)
    MRL_DATA_GETTER(GetPageData);
    MRL_DATA_GETTER(GetPageIndex);
    MRL_DATA_GETTER(GetPageNumber);
    MRL_DATA_GETTER(GetPageTitle);
    MRL_DATA_GETTER(GetPageTime);
    MRL_DATA_GETTER(GetPageScale);
    MRL_DATA_GETTER(GetPagePrintScale);
    MRL_DATA_GETTER(GetPageTextCorner);
    MRL_DATA_GETTER(GetFirstUsedPage);
    MRL_DATA_GETTER(GetLastUsedPage);
    MRL_DATA_GETTER(GetNextUsedPage);
    MRL_DATA_GETTER(GetPrevUsedPage);
    MRL_DATA_GETTER(GetUsedPages);
    MRL_DATA_GETTER(GetPageRefID);
    MRL_DATA_GETTER(GetBitMapPicture);
    MRL_DATA_GETTER(GetPageCreateTime);
    MRL_DATA_GETTER(GetPageNameIndexed);
    MRL_DATA_GETTER(GetPageFirstLastItems);
    MRL_DATA_GETTER(GetPagePrintedTime);
    MRL_DATA_GETTER(GetPageRemarks);
    MRL_DATA_GETTER(GetPageActiveLayer);
    MRL_DATA_GETTER(GetPageGroupLayers);
    // ---- index rows
    MRL_DATA_GETTER(IndexGetPageData);
    MRL_DATA_GETTER(IndexGetPageIndex);
    MRL_DATA_GETTER(IndexGetPageNumber);
    MRL_DATA_GETTER(IndexGetPageTitle);
    MRL_DATA_GETTER(IndexGetPageTime);
    MRL_DATA_GETTER(IndexGetPageScale);
    MRL_DATA_GETTER(IndexGetPageRefID);
    MRL_DATA_GETTER(IndexGetPageCreateTime);
    MRL_DATA_GETTER(IndexGetLineNo);
    MRL_DATA_GETTER(IndexGetPageFirstLastItems);
    MRL_DATA_GETTER(IndexGetPageNameIndexed);
    MRL_DATA_GETTER(IndexGetPageComments);
    MRL_DATA_GETTER(IndexGetFirstPageInChapter);
    MRL_DATA_GETTER(IndexGetLastPageInChapter);

    // ---- part and component rows
    MRL_DATA_GETTER(PartGetDBData);
    MRL_DATA_GETTER(PartGetCompName);
    MRL_DATA_GETTER(PartGetCompType);
    MRL_DATA_GETTER(PartGetCompArticle);
    MRL_DATA_GETTER(PartGetCompFunction);
    MRL_DATA_GETTER(PartGetCompSymbolName);
    MRL_DATA_GETTER(PartGetCompFigur);
    MRL_DATA_GETTER(PartGetCompSymbolTitle);
    MRL_DATA_GETTER(PartGetCompSymbolDate);
    MRL_DATA_GETTER(PartGetQuantity);
    MRL_DATA_GETTER(PartGetPageQuantity);
    MRL_DATA_GETTER(PartGetPrice1);
    MRL_DATA_GETTER(PartGetPrice2);
    MRL_DATA_GETTER(PartGetPartPrice1Tot);
    MRL_DATA_GETTER(PartGetPartPrice2Tot);
    MRL_DATA_GETTER(PartGetPrice1Total);
    MRL_DATA_GETTER(PartGetPrice2Total);
    MRL_DATA_GETTER(PartGetPageQuantityList);
    MRL_DATA_GETTER(PartGetCompNameList);
    MRL_DATA_GETTER(PartGetCompCurrentPath);
    MRL_DATA_GETTER(PartGetCompMecPos);
    MRL_DATA_GETTER(PartGetCompReference);
    MRL_DATA_GETTER(PartGetCompSymbolType);
    MRL_DATA_GETTER(PartGetCableWires);
    MRL_DATA_GETTER(PartGetLineNo);
    MRL_DATA_GETTER(PartGetCompSymbolFile);
    MRL_DATA_GETTER(PartGetCompMecPage);
    MRL_DATA_GETTER(PartGetCompDescription);
    MRL_DATA_GETTER(PartGetTotalQuantity);
    MRL_DATA_GETTER(PartGetNoOfItems);
    MRL_DATA_GETTER(PartGetItemLength);
    MRL_DATA_GETTER(GetSymbolData);

    // ---- terminal, cable, PLC, connection and net rows
    MRL_DATA_GETTER(TermGetLineName);
    MRL_DATA_GETTER(TermGetLineType);
    MRL_DATA_GETTER(TermGetLineArticle);
    MRL_DATA_GETTER(TermGetLineFunction);
    MRL_DATA_GETTER(CableGetLineName);
    MRL_DATA_GETTER(CableGetLineType);
    MRL_DATA_GETTER(CableGetLineArticle);
    MRL_DATA_GETTER(CableGetLineFunction);
    MRL_DATA_GETTER(PLCGetLineName);
    MRL_DATA_GETTER(PLCGetLineType);
    MRL_DATA_GETTER(PLCGetLineArticle);
    MRL_DATA_GETTER(PLCGetLineFunction);
    MRL_DATA_GETTER(TermGetCompName);
    MRL_DATA_GETTER(TermGetCompType);
    MRL_DATA_GETTER(TermGetCompArticle);
    MRL_DATA_GETTER(TermGetCompFunction);
    MRL_DATA_GETTER(TermGetCompReference);
    MRL_DATA_GETTER(TermGetPinName);
    MRL_DATA_GETTER(TermGetPinFunction);
    MRL_DATA_GETTER(TermGetPinLabel);
    MRL_DATA_GETTER(TermGetPinDescription);
    MRL_DATA_GETTER(TermGetPinCurrentPath);
    MRL_DATA_GETTER(TermGetIntExtCompName);
    MRL_DATA_GETTER(TermGetIntExtCompType);
    MRL_DATA_GETTER(TermGetIntExtCompArticle);
    MRL_DATA_GETTER(TermGetIntExtCompFunction);
    MRL_DATA_GETTER(TermGetIntExtCompReference);
    MRL_DATA_GETTER(TermGetIntExtCompRefDescription);
    MRL_DATA_GETTER(TermGetIntExtPinName);
    MRL_DATA_GETTER(TermGetIntExtPinFunction);
    MRL_DATA_GETTER(TermGetIntExtPinLabel);
    MRL_DATA_GETTER(TermGetIntExtPinDescription);
    MRL_DATA_GETTER(TermGetIntExtPinCurrentPath);
    MRL_DATA_GETTER(TermGetIntExtWireNo);
    MRL_DATA_GETTER(TermGetIntExtCableType);
    MRL_DATA_GETTER(TermGetIntExtCableArticle);
    MRL_DATA_GETTER(TermGetIntExtCableFunction);
    MRL_DATA_GETTER(TermGetIntExtCableReference);
    MRL_DATA_GETTER(TermGetIntExtCableRefDescription);
    MRL_DATA_GETTER(TermGetIntExtWireName);
    MRL_DATA_GETTER(TermGetIntExtWireFunction);
    MRL_DATA_GETTER(TermGetIntExtWireLabel);
    MRL_DATA_GETTER(TermGetIntExtWireDescription);
    MRL_DATA_GETTER(TermGetIntExtWireCurrentPath);
    MRL_DATA_GETTER(TermGetIntExtCableName);
    MRL_DATA_GETTER(TermGetIntExtSignal);
    MRL_DATA_GETTER(TermGetJumperLink);
    MRL_DATA_GETTER(TermGetLineNo);
    MRL_DATA_GETTER(TermGetPosNo);
    MRL_DATA_GETTER(TermGetDBData);
    MRL_DATA_GETTER(CableGetCompName);
    MRL_DATA_GETTER(CableGetCompType);
    MRL_DATA_GETTER(CableGetCompArticle);
    MRL_DATA_GETTER(CableGetCompFunction);
    MRL_DATA_GETTER(CableGetCompReference);
    MRL_DATA_GETTER(CableGetPinName);
    MRL_DATA_GETTER(CableGetPinFunction);
    MRL_DATA_GETTER(CableGetPinLabel);
    MRL_DATA_GETTER(CableGetPinDescription);
    MRL_DATA_GETTER(CableGetPinCurrentPath);
    MRL_DATA_GETTER(CableGetWireNo);
    MRL_DATA_GETTER(CableGetDBData);
    MRL_DATA_GETTER(CableGetFromToCompName);
    MRL_DATA_GETTER(CableGetFromToCompType);
    MRL_DATA_GETTER(CableGetFromToCompArticle);
    MRL_DATA_GETTER(CableGetFromToCompFunction);
    MRL_DATA_GETTER(CableGetFromToCompReference);
    MRL_DATA_GETTER(CableGetFromToCompRefDescription);
    MRL_DATA_GETTER(CableGetFromToPinName);
    MRL_DATA_GETTER(CableGetFromToPinFunction);
    MRL_DATA_GETTER(CableGetFromToPinLabel);
    MRL_DATA_GETTER(CableGetFromToPinDescription);
    MRL_DATA_GETTER(CableGetFromToPinCurrentPath);
    MRL_DATA_GETTER(CableGetSignal);
    MRL_DATA_GETTER(CableGetLineNo);
    MRL_DATA_GETTER(CableGetWireCounts);
    MRL_DATA_GETTER(CableGetQuantity);
    MRL_DATA_GETTER(CableGetItemLength);
    MRL_DATA_GETTER(PLCGetCompName);
    MRL_DATA_GETTER(PLCGetCompType);
    MRL_DATA_GETTER(PLCGetCompArticle);
    MRL_DATA_GETTER(PLCGetCompFunction);
    MRL_DATA_GETTER(PLCGetCompReference);
    MRL_DATA_GETTER(PLCGetPinName);
    MRL_DATA_GETTER(PLCGetPinFunction);
    MRL_DATA_GETTER(PLCGetPinLabel);
    MRL_DATA_GETTER(PLCGetPinDescription);
    MRL_DATA_GETTER(PLCGetPinCurrentPath);
    MRL_DATA_GETTER(PLCGetToCompName);
    MRL_DATA_GETTER(PLCGetToCompType);
    MRL_DATA_GETTER(PLCGetToCompArticle);
    MRL_DATA_GETTER(PLCGetToCompFunction);
    MRL_DATA_GETTER(PLCGetToCompReference);
    MRL_DATA_GETTER(PLCGetToPinName);
    MRL_DATA_GETTER(PLCGetToPinFunction);
    MRL_DATA_GETTER(PLCGetToPinLabel);
    MRL_DATA_GETTER(PLCGetToPinDescription);
    MRL_DATA_GETTER(PLCGetToPinCurrentPath);
    MRL_DATA_GETTER(PLCGetWireNo);
    MRL_DATA_GETTER(PLCGetDBData);
    MRL_DATA_GETTER(PLCGetSignal);
    MRL_DATA_GETTER(PLCGetPath);
    MRL_DATA_GETTER(PLCGetLineNo);
    MRL_DATA_GETTER(ConnsGetCompType);
    MRL_DATA_GETTER(ConnsGetCompArticle);
    MRL_DATA_GETTER(ConnsGetCompFunction);
    MRL_DATA_GETTER(ConnsGetCompReference);
    MRL_DATA_GETTER(ConnsGetPinName);
    MRL_DATA_GETTER(ConnsGetPinFunction);
    MRL_DATA_GETTER(ConnsGetPinLabel);
    MRL_DATA_GETTER(ConnsGetPinDescription);
    MRL_DATA_GETTER(ConnsGetPinCurrentPath);
    MRL_DATA_GETTER(ConnsGetCompName);
    MRL_DATA_GETTER(ConnsGetConnected);
    MRL_DATA_GETTER(ConnsGetLineNo);
    MRL_DATA_GETTER(NetGetCompName);
    MRL_DATA_GETTER(NetGetCompType);
    MRL_DATA_GETTER(NetGetCompArticle);
    MRL_DATA_GETTER(NetGetCompFunction);
    MRL_DATA_GETTER(NetGetCompReference);
    MRL_DATA_GETTER(NetGetCompRefDescription);
    MRL_DATA_GETTER(NetGetPinName);
    MRL_DATA_GETTER(NetGetPinFunction);
    MRL_DATA_GETTER(NetGetPinLabel);
    MRL_DATA_GETTER(NetGetPinDescription);
    MRL_DATA_GETTER(NetGetPinCurrentPath);
    MRL_DATA_GETTER(NetGetSymbolDataFieldData);
    MRL_DATA_GETTER(NetGetDBData);
    MRL_DATA_GETTER(NetGetSignal);
    MRL_DATA_GETTER(NetGetWireNo);
    MRL_DATA_GETTER(NetGetWireNoType);
    MRL_DATA_GETTER(NetGetWireNoArt);
    MRL_DATA_GETTER(NetGetWireNoFunc);
    MRL_DATA_GETTER(NetGetWireNoQuantity);
    MRL_DATA_GETTER(NetGetCableName);
    MRL_DATA_GETTER(NetGetCableCoreName);
    MRL_DATA_GETTER(NetGetLineNo);
    MRL_DATA_GETTER(NetGetLineName);
    MRL_DATA_GETTER(NetGetLineType);
    MRL_DATA_GETTER(NetGetLineArticle);
    MRL_DATA_GETTER(NetGetLineFunction);
    MRL_DATA_GETTER(NetGetLineQuantity);
    MRL_DATA_GETTER(NetGetLineJumper);
    MRL_DATA_GETTER(GetLineDataFieldValue);

    // Decoded pictures of code 36, by resolved file name (tests look).
    int CachedPictureCount() const { return int(FPictures.size()); }

private:
    // The included aspects of the extended options, plus the function aspect for AFunctionBit
    // and the location aspect for ALocationBit; with AllWhenBoth, all aspects when the options
    // list none and bits 2 and 4 are both set.
    static TDfAspectSet OptionAspects(const TDfOptions* AOptionsEx, Byte AOptions,
                                      Byte AFunctionBit, Byte ALocationBit,
                                      bool AllWhenBoth = false);
    static TDfAspectSet AllAspects();
    static TNameText* NameTextOf(const TGdrSymbol* ASymbol);
    static String SymbolText(const TGdrSymbol* ASymbol, TMainTextType AType);
    // tt_PinName to tt_PinDescription of a net point.
    static String PinTextOf(const TNetPoint* ANetPoint, TMainTextType AKind);
    // The page's designation string of the aspects; empty without one.
    String PageDesignation(const TDocPage* APage, const TDfAspectSet& AAspects) const;
    // The page the page-bound codes read: the page drawn on this thread (TFieldPageScope) when
    // it is one of the project's, else the project's current page; its index from 1, 0 none.
    int CurrentPageIndex() const;
    TDocPage* CurrentPage() const;
    // The current page, or with option bit 8 the divider page of its chapter.
    TDocPage* PageOrChapter(Byte AOptions) const;
    TDocPage* IndexPage(Integer AIndex, TDataField* AField) const;
    String PageText(TDocPage* APage, Integer AUsedIndex, Byte AOptions,
                    TDfOptions* AOptionsEx) const;
    String FirstLastItems(TDocPage* APage, Byte AOptions) const;
    String PageDataValue(TDocPage* APage, const String& DataName) const;
    String LogoFigure(int ALogo, Integer AIndex, TDataField* AField);
    // The file a picture name means, empty when it may not be read.
    String ResolvePictureFile(const String& AName) const;

    // ---- part rows
    static String TwoOrNone(double AValue);
    TComponentSort* CompSort() const;
    TCompData* CompRow(Integer AIndex) const;
    static void SetCompDataLink(TDataField* AField, const TCompData* ARow, const String& AResult);
    TDatabaseData* ProjectDatabase() const;
    // The project's own table first, then the component database.
    String DatabaseValue(const String& AArticle, const String& AField) const;
    // The database field mapped to a field kind (dfPackUnit, dfPrice1, ...).
    String AssignedField(int AKind) const;
    String GetDBDataFromCompList(const String& AName, Integer AIndex, Integer ADataNo,
                                 TDataField* AField);
    // Units per package of an article, 1 when none is known; kept for the list run.
    Integer PackageSize(const String& AArticle);
    String PinNameValue(const TCompData& ARow);
    String CompText(Integer AIndex, TMainTextType AType, TDataField* AField);
    TGdrLibType* RowLibType(Integer AIndex) const;
    String PartCountQuantity(double Q0, Integer AIndex, Byte AOptions);
    String GetPrice(int AWhich, Integer AIndex, Byte AOptions, double& APrice, double AFactor,
                    TDataField* AField);
    void AddTotal(int AWhich, double AAmount, Integer AIndex);
    String ListTotal(int AWhich) const;
    String UnitOrListPrice(int AWhich, Integer AIndex, Byte AOptions, TDataField* AField);
    String TotalPartPrice(int AWhich, Integer AIndex, Byte AOptions, TDataField* AField);

    // ---- connection and net rows
    TConnectionSort* ConnSort() const;
    TConnData* ConnRowAt(Integer AIndex) const;
    // A row of another kind than the getter reads gives the empty text, logged once per run.
    template <class T> T* RowAs(Integer AIndex, const char* AKind);
    void ReportWrongRow(Integer AIndex, const char* AKind);
    TTermData* TermRow(Integer AIndex);
    TCableData* CableRow(Integer AIndex);
    TPLCData* PLCRow(Integer AIndex);
    TConnsData* ConnsRow(Integer AIndex);
    static void SetPageNetPointLink(TDataField* AField, const TSymbNetPoint* APoint,
                                    const String& AResult);
    String GetNetPointSymbolName(bool RefOnly, const TSymbNetPoint* ANetPoint,
                                 TDfOptions* AOptionsEx, Byte AOptions) const;
    String GetNetPointSymbolRefID(const TSymbNetPoint* ANetPoint, Byte AOptions,
                                  TDfOptions* AOptionsEx) const;
    String GetSignalNameWithOptions(TNameText* ANameText, Byte AOptions,
                                    TDfOptions* AOptionsEx) const;
    // Reads one thing (TPointRead of DataLinkConns.cpp) of a net point.
    String ReadPoint(const TSymbNetPoint* NP, int ARead, const String& DataName, Byte AOptions,
                     TDfOptions* AOptionsEx, TDataField* AField, bool ALink);
    String TermPoint(Integer AIndex, TTermDataType ASide, int ARead, const String& DataName,
                     Byte AOptions, TDfOptions* AOptionsEx, TDataField* AField);
    String TermPinText(Integer AIndex, TMainTextType AKind, Byte AOptions, TDataField* AField);
    String CablePoint(Integer AIndex, TCableDataType AKind, int ARead, const String& DataName,
                      Byte AOptions, TDfOptions* AOptionsEx, TDataField* AField);
    String AvailableCores(const TCableData& ARow);
    String PLCPointRead(Integer AIndex, TPLCDataType AKind, int ARead, const String& DataName,
                        Byte AOptions, TDfOptions* AOptionsEx, TDataField* AField);
    String ConnsRead(Integer AIndex, int ARead, Byte AOptions, TDfOptions* AOptionsEx);
    TPellamLinkList* NetList(Integer AIndex) const;
    TPageNetPoint* NetComp(Integer AIndex, Byte AOptions) const;
    TGdrSymbol* NetWireNo(Integer AIndex) const;
    String GetNetLineText(Integer AIndex, int AKind, Byte AOptions, TDataField* AField);

    TDrawing* FDrawing = nullptr;
    TListType FListType = lt_None;
    Integer FLineNoCount = 0;
    bool FErrorReported = false;
    // Bound getters reach the link through this; it is cleared when the link goes, so a field
    // that outlives it yields the empty text.
    std::shared_ptr<TDataLink*> FSelf;
    QHash<String, std::shared_ptr<TDynBitPicture>> FPictures;
    // Results of one list run (reset with LineNoCount): package sizes by article, current paths
    // of option 1 by name and options, available cores by cable name.
    QHash<String, Integer> FPackSizes;
    QHash<String, String> FRunPaths;
    QHash<String, String> FRunCores;
    bool FWrongRowLogged = false;
};
