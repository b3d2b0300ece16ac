#pragma once

// One page of a project: a drawing-objects container with its number, position and owner, its
// kind, paper size, headers, reference rulers, per-page data values and change times. It reports
// what its symbol, line and text lists gain and lose to its project document.

#include "foundation/SharedTypes.h"
#include "model/ListReceivers.h"
#include "platform/graphics/CanvasTools.h"
#include "symbols/ComponentPage.h"
#include "symbols/DrawingObjects.h"
#include "symbols/Reference.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

class TBasePageRef;
class TCompTexts;
class TConnection;
class TDataField;
class TExtObj;
class TJoinPoint;
struct TFindTextRec;
class TGdrLibType;
class TGdrLine;
class TListMaster;
class TReferenceID;
class TReferenceIDs;
class TSelectArea;
class TTagStrings;
struct TRefIDRec;
struct TRefIDSyntax;
class TDrawing;
class TObjectRefID;
class TPageReference;

// Status-word flags of a page.
constexpr Cardinal dp_Vertical = 0x8;
constexpr Cardinal dp_ItemsInTitle = 0x10;
constexpr Cardinal dp_ExcludeIndexList = 0x20;
constexpr Cardinal dp_ExcludeUsedCount = 0x40;
constexpr Cardinal dp_MasterPage = 0x80;
constexpr Cardinal dp_ItemsInTitleNameOnly = 0x100;
constexpr Cardinal dp_MarkedAsLastUsedPage = 0x200;
constexpr Cardinal dp_FollowPaperScale = 0x400;
constexpr Cardinal dp_DividerCollapsed = 0x10000;
constexpr Cardinal dp_CompList = 0x100000;
constexpr Cardinal dp_PartList = 0x200000;

enum TPageChangeStatus {
    pc_NotChanged,
    pc_Save,
    pc_Seccion,
    pc_SeccionAndSave
};

// The values of a page's data fields, one line per page data field of the project.
class TLocalUserData : public TStringList {
public:
    // Every line that begins with "%" and a whole number n becomes line n of AList (from 0) when
    // AList has it; true when one was replaced.
    bool SetDataList(const TStrings* AList);
};

// What ReferenceIDInUse looks at.
enum TReferenceIDInUse : int {
    ri_Pages,
    ri_Symbols,
    ri_RefFrames,
    ri_PagesAndSymbols,
    ri_All
};

// What PosFindObject found besides the object.
struct TFindObjectData {
    bool IsSymbolText = false;
    TMainObject* RefParent = nullptr; // the symbol, line or page owning the found text
    TMainObject* RefObject = nullptr; // the pin, reference or object whose text was found
    TObjectList* AOwner = nullptr;    // the list holding the found object
    TJoinPoint* APLPoint = nullptr;   // the line point hit
    bool StartOfSeg = false;
    bool PointHit = false;
    TConnection* Connection = nullptr; // the pin hit
    TGdrSymbol* ConnSymbol = nullptr;  // its symbol
    T3DLongPoint AnkerPoint{};         // symbol position minus the point, snapped
};

// Whether APoint lies inside the polygon of ALine's points (closed when the last point is not
// the first); false without a line.
bool PointInLinePolygon(const T3DLongPoint& APoint, const TGdrLine* ALine);

// The current time as a packed file date (date high, time low).
Integer CurrentPackedTime();
// Whether packed file date ATime is later than AReference. They order as unsigned numbers: from
// 2044 on the year reaches the sign bit.
bool FileTimeLater(Integer ATime, Integer AReference);

// The memory statistics of a string list: its instance and, per line, its length plus 9.
qint64 StringListSizeIs(const TStrings* AList);

class TDocPage : public TDrawingObjects,
                 public IPageObjectsReceiver,
                 public ISymbolPage,
                 public IComponentPage,
                 public IReferenceFramePage {
public:
    // APageRef may be nil; the page takes a copy of it.
    TDocPage(const String& APageNumber, const String& ASizeName, TDocPageType APageType,
             double AScale, signed char ATextCorner, Integer AGrid, int16_t AISOangle,
             int LocalAskCount, const TPageReference* APageRef);
    ~TDocPage() override;

    // ---- copies
    // Everything and copies of all objects; no owner, index 0, fresh creation stamp, no zoom
    // memory, MarkedAsLastUsedPage cleared.
    TDocPage* Copy() const override;
    // Number, page reference, ISO angle, grid, text corner, scale, type and size; no objects.
    TDocPage* CreateBasePageCopy() const;
    // The base copy plus every page setting and data (no objects).
    TDocPage* CreateCompatibleCopy() const;
    int SizeIs() const override;
    // No header and NoDrawing(true, false).
    bool Empty() const override;
    bool NoDrawing(bool WithConnections, bool AcceptInsertionPoints) const;
    // Frees every object and makes the empty lists again; page data stays.
    void Clear();
    void InitDrawingObjs();

    // ---- identity and owner
    const String& PageNumber() const { return FPageNumber; }
    void SetPageNumber(const String& Value) { FPageNumber = Value; }
    int PageIndex() const override { return FPageIndex; }
    void SetPageIndex(int Value) { FPageIndex = Value; }
    TObject* OwnerDrawing() const override;
    TDrawing* Drawing() const { return FDrawing; }
    // Set by the project document; nil takes the page out of it.
    void SetOwnerDrawing(TDrawing* Value) { FDrawing = Value; }
    // The owning document's command manager; EInvalidOpException without an owner.
    TCommandManager* CommandManager() const override;
    // Stamps the page time and tells the owner.
    void Changed() override;
    TPageChangeStatus ChangeStatus() const;
    bool ChangedInSeccion() const { return FChangedInSeccion; }
    void SetChangedInSeccion(bool Value) { FChangedInSeccion = Value; }
    void InitReferenceID();
    TObjectRefID* ReferenceID() const { return FReferenceID.get(); }
    // ANew (or none) becomes the page's designation; the symbols that used the old one follow.
    void ReplaceReferenceID(std::unique_ptr<TObjectRefID> ANew);

    // ---- kind
    TDocPageType PageType() const override { return FPageType; }
    void SetPageType(TDocPageType Value) { FPageType = Value; }
    TPageFunction PageFunction() const { return FPageFunction; }
    void SetPageFunction(TPageFunction Value) { FPageFunction = Value; }
    bool NormalSchematic() const;
    bool NormalOrPowerSchematic() const;
    bool NormalOrPowerOrUnitSchematic() const;
    bool NormalOrPowerSchematicOrMecSchematic() const;
    bool NormalOrPowerOrPlanSchematic() const;
    bool PlanSchematic() const;
    bool NormalGroundPlane() const;
    bool HasNetList() const;
    bool HasReference() const;
    // pf_Comp or pf_Part by their flags, else the page function.
    TPageFunction ListPageType() const;
    void SetListPageType(TPageFunction Value);

    // ---- flags
    bool Vertical() const { return LongHasBits(LStatus, dp_Vertical); }
    void SetVertical(bool Value) { SetLongBits(LStatus, dp_Vertical, Value); }
    bool ItemsInTitle() const { return LongHasBits(LStatus, dp_ItemsInTitle); }
    void SetItemsInTitle(bool Value) { SetLongBits(LStatus, dp_ItemsInTitle, Value); }
    bool ExcludeIndexList() const { return LongHasBits(LStatus, dp_ExcludeIndexList); }
    // Clearing it clears ExcludeUsedCount too.
    void SetExcludeIndexList(bool Value);
    bool ExcludeUsedCount() const { return LongHasBits(LStatus, dp_ExcludeUsedCount); }
    void SetExcludeUsedCount(bool Value) { SetLongBits(LStatus, dp_ExcludeUsedCount, Value); }
    // Also true for the list flags of pf_Comp and pf_Part.
    bool MasterPage() const;
    void SetMasterPage(bool Value) { SetLongBits(LStatus, dp_MasterPage, Value); }
    bool ItemsInTitleNameOnly() const { return LongHasBits(LStatus, dp_ItemsInTitleNameOnly); }
    void SetItemsInTitleNameOnly(bool Value)
    {
        SetLongBits(LStatus, dp_ItemsInTitleNameOnly, Value);
    }
    bool MarkedAsLastUsedPage() const { return LongHasBits(LStatus, dp_MarkedAsLastUsedPage); }
    void SetMarkedAsLastUsedPage(bool Value)
    {
        SetLongBits(LStatus, dp_MarkedAsLastUsedPage, Value);
    }
    bool FollowPaperScale() const { return LongHasBits(LStatus, dp_FollowPaperScale); }
    void SetFollowPaperScale(bool Value) { SetLongBits(LStatus, dp_FollowPaperScale, Value); }
    bool DividerCollapsed() const { return LongHasBits(LStatus, dp_DividerCollapsed); }
    void SetDividerCollapsed(bool Value) { SetLongBits(LStatus, dp_DividerCollapsed, Value); }

    // ---- sheet
    const String& SizeName() const { return FSizeName; }
    Integer PageWidth() const { return FPageWidth; }
    Integer PageHeight() const { return FPageHeight; }
    // What a file says the sheet measures, after its size name was set.
    void SetPageWidth(Integer Value) { FPageWidth = Value; }
    void SetPageHeight(Integer Value) { FPageHeight = Value; }
    const TLongRect& Margins() const { return FMargins; }
    void SetMargins(const TLongRect& Value) { FMargins = Value; }
    Integer DisplayWidth() const { return Vertical() ? FPageHeight : FPageWidth; }
    Integer DisplayHeight() const { return Vertical() ? FPageWidth : FPageHeight; }
    void SheetRect(TLongRect& ARect) const;
    // The frame: absolute margins as they are, edge distances (Top < 0) turned with the paper.
    // EIntOverflow when a sum leaves 32 bits.
    TLongRect GetMarginRect() const;
    // Width, height, margins and Vertical from the paper-size tables; the name is stored.
    void SetSize(const String& ASizeName);
    Integer PageSize() const { return FPageSize; }
    void SetPageSize(Integer Value) { FPageSize = Value; }
    Integer Grid() const { return FGrid; }
    void SetGrid(Integer Value) { FGrid = Value; }
    double Scale() const { return FScale; }
    void SetScale(double Value) { FScale = Value; }
    int16_t ISOangle() const { return FISOangle; }
    void SetISOangle(int16_t Value) { FISOangle = Value; }
    signed char TextCorner() const { return FTextCorner; }
    void SetTextCorner(signed char Value) { FTextCorner = Value; }
    Integer FirstWireNo() const { return FFirstWireNo; }
    void SetFirstWireNo(Integer Value) { FFirstWireNo = Value; }

    // ---- times
    const String& InitProgramVersion() const { return FInitProgramVersion; }
    void SetInitProgramVersion(const String& Value) { FInitProgramVersion = Value; }
    Integer InitTime() const { return FInitTime; }
    void SetInitTime(Integer Value) { FInitTime = Value; }
    Integer PageTime() const { return FPageTime; }
    void SetPageTime(Integer Value) { FPageTime = Value; }
    Integer PrintedTime() const { return FPrintedTime; }
    void SetPrintedTime(Integer Value) { FPrintedTime = Value; }
    bool ShowFontFrame() const { return FShowFontFrame; }
    void SetShowFontFrame(bool Value) { FShowFontFrame = Value; }

    // ---- owned parts. The plain writers hand the replaced object back to the caller.
    TCompTexts* CompTexts() const { return FCompTexts.get(); }
    [[nodiscard]] std::unique_ptr<TCompTexts> SetCompTexts(std::unique_ptr<TCompTexts> Value);
    TListMaster* MasterData() const { return FMasterData.get(); }
    [[nodiscard]] std::unique_ptr<TListMaster> SetMasterData(std::unique_ptr<TListMaster> Value);
    // The master of the list type (part, index, component or connection list) with MasterPage
    // set; a master already present is freed first. Other list types change nothing.
    void CreateMasterData();
    // No master and MasterPage cleared.
    void FreeMasterData();
    TLocalUserData* LocalUserData() const { return FLocalUserData.get(); }
    [[nodiscard]] std::unique_ptr<TLocalUserData>
    SetLocalUserData(std::unique_ptr<TLocalUserData> Value);
    TStringList* PageComments() const { return FPageComments.get(); }
    [[nodiscard]] std::unique_ptr<TStringList> SetPageComments(std::unique_ptr<TStringList> Value);
    TPageReference* PageReference() const { return FPageReference.get(); }
    // Never nil: a nil value installs an empty page reference.
    [[nodiscard]] std::unique_ptr<TPageReference>
    SetPageReference(std::unique_ptr<TPageReference> Value);
    TStringList* DataList() const { return FDataList.get(); }
    // Frees the previous list.
    void SetDataList(TStringList* Value) { FDataList.reset(Value); }
    int SymbolCount() const { return Symbols() ? Symbols()->Count() : 0; }

    // ---- headers
    TGdrSymbol* GetPageHeaders(int AIndex) const
    {
        return AIndex == 1 ? FPageHeader1 : FPageHeader2;
    }
    // Stores the header and hands the replaced one back.
    [[nodiscard]] std::unique_ptr<TGdrSymbol> SetPageHeaders(int AIndex, TGdrSymbol* AHeader);
    // Installs a header (types st_Head/st_None, position from the frame, layer 0, texts);
    // returns the replaced header.
    [[nodiscard]] std::unique_ptr<TGdrSymbol> SetPageHeader(int AIndex, TGdrSymbol* AHeader);
    // The frame corner away from the side the header's box reaches out to.
    T3DLongPoint GetHeaderPosition(const TGdrSymbol* AHeader) const;
    String GetPageCompText(TMainTextType ATextType) const override;
    void InitPageCompTexts();
    void SetPageCompTexts(const String& AName, const String& AArticle, const String& AFunction,
                          const String& AType);
    // Name, article, type and function of the component texts into header 1.
    void SetPageHeaderTexts();

    // ---- forced print text (DrawingLogos.cpp)
    // AText on the headers' name texts in the middle of the drawing area (none when that is
    // narrower or lower than 100 mm); an empty AText gives each carrier its own text, place and
    // look back.
    void SetForcePrintText(const String& AText);

    // ---- local user data: indexes clamped (insert) or ignored (remove, move)
    void InsertLocalUserData(int AIndex);
    void RemoveLocalUserData(int AIndex);
    void MoveLocalUserData(int FromIndex, int ToIndex);

    // ---- objects
    void InsertSymbol(TGdrSymbol* ASymbol) override;
    void InsertText(TGdrText* AText);
    void InsertLine(TGdrLine* ALine) override;
    void SetSymbols(TSymbols* Value) override;
    void SetLines(TLines* Value) override;
    void SetTexts(TTexts* Value) override;
    void GetVirtualsAsSymbols(TObjectList* ASymbols) override;
    void SetLibTypesUsed();
    void FindLibTypeUsed(TMainObject* ALibType, TObjectList*& FoundList) const;

    // ---- what the lists and symbols report
    void LineAdded(TGdrLine* ALine) override;
    void LineRemoved(TGdrLine* ALine) override;
    void SymbolAdded(TGdrSymbol* ASymbol) override;
    void SymbolRemoved(TGdrSymbol* ASymbol) override;
    void TextAdded(TGdrText* AText) override;
    void TextRemoved(TGdrText* AText) override;
    void SymbolNameChanged(TGdrSymbol* ASymbol) override;
    void SymbolNameFormsChanged(TGdrSymbol* ASymbol) override;
    void SymbolMainGroupIndexChanged(TGdrSymbol* ASymbol) override;
    TCommandManager* PageCommandManager() const override;
    TObject* PageOwnerDrawing() const override { return OwnerDrawing(); }
    int ThinLinesOnMechanicalSymbols() const override;

    // ---- drawing
    // Headers, rulers, dots and objects; the caller draws sheet, frame and grid first.
    void Draw(TDrawControl* ADCt) override;
    // The same in two steps: what the drawing finds and sets before it draws (the page's
    // drawing switches, its connection dots), then the drawing, which then only reads the page
    // and so may run on several contexts at once (bands of one picture).
    struct TDrawPrep {
        struct TDot {
            T3DLongPoint At;
            TColor Color;
        };
        std::vector<TDot> Dots;
        Integer DotSize = 0;
    };
    TDrawPrep PrepareDraw(TDrawControl* ADCt);
    void DrawPrepared(TDrawControl* ADCt, const TDrawPrep& APrep);
    // DrawPrepared in its two parts: what lies under the objects (watermark, page headers and
    // page reference), then the dots and the objects. Tiles of a page draw only the second
    // part, over the first drawn once.
    void DrawUnderObjects(TDrawControl* ADCt);
    void DrawObjects(TDrawControl* ADCt, const TDrawPrep& APrep);
    void DrawHeaderAndReference(TDrawControl* ADCt);
    // The connection dots; with AreaOnly only those inside ARect (borders included).
    void DrawDots(TDrawControl* ADCt);
    void DrawDots(TDrawControl* ADCt, bool AreaOnly, const TLongRect& ARect);
    // The whole page into AWidth x AHeight pixels of the context's canvas.
    void ImageDraw(TDrawControl* ADCt, Integer AWidth, Integer AHeight, bool ADrawText,
                   bool ADrawMarkers, bool ADrawFrame);

    // ---- sheet drawing and sizes
    // The grid offset that lines the grid up with the active rulers.
    TLongPoint GetFirstRefOffset(Integer AGrid) const;
    // Scale, projection, page type and text corner of this page into the context.
    void SetDrawControl(TDrawControl* ADCt, TXYDirection AOrientation) const;
    // The visible area starts at or beyond the sheet's right or top edge.
    bool SheetOutsideView(const TDrawControl* ADCt) const;
    void DrawSheet(TDrawControl* ADCt) const;
    void DrawFrame(TDrawControl* ADCt, const TLongRect& AFrame, TPenStyle AStyle, TColor AColor,
                   bool Scaled) const;
    void DrawFrame(TDrawControl* ADCt, const TLongRect& AFrame, TPenStyle AStyle,
                   TPenColorHardcodedColors AColor, bool Scaled) const;
    // AGridStatus 0 none, 1 dots, 2 lines. A step of 0 or finer than a pixel draws no grid.
    void DrawGrid(TDrawControl* ADCt, int AGridStatus) const;
    // The part of the sheet header 1 leaves for drawing.
    void GetDrawingArea(TLongRect& ARect) const;
    // Paper size and (unless IsHeader) scale so that the library type fits; true when either
    // changed.
    bool FitPageToSymbol(TGdrLibType* ASymbol, bool IsHeader);
    // The bounding rectangle of the objects; true when anything was added.
    bool PageLongRect(TLongRect& ARect, bool WithHeader, bool WithTexts, bool InvisibleToo,
                      bool WithOrigo) const;
    // The screen rectangle (larger Y in Top) of the symbols, lines, arcs, pictures and, with
    // WithHeader, the headers; texts do not count. The empty screen rectangle when none.
    void PageRect(TDrawControl* ADCt, TRect& ARect, bool WithHeader) const;
    // The offset that moves the drawing into the middle of the margin frame; the middle of the
    // sheet for a page without objects (DocPageCentre.cpp).
    TLongPoint GetCentrateOrigo(TDrawControl* ADCt) const;

    // ---- rulers, position texts and designations
    // The text naming APos of this page as seen from APage (nil: no designations wanted).
    void GetRefString(const String& FormatStr, TMainTextType ATextType, String& Result,
                      const T3DLongPoint& APos, const TDocPage* APage, bool ToOtherPage) const;
    // The main ruler's label at APos and the other ruler's label (scaled); empty without a
    // reference.
    String GetFieldPosString(const T3DLongPoint& APos) const;
    // The label of APos on a ruler: unscaled, or with start and spacing divided by the scale.
    String RulerLabel(const TBasePageRef& ARuler, const T3DLongPoint& APos, bool AScaled) const;
    bool GetCurrentPathName(const String& FormatStr, const String& AName, String& NewName,
                            const T3DLongPoint& APos) const;
    bool GetBaseSymbolName(const String& FormatStr, const String& Name, String& BName,
                           const T3DLongPoint& APos) const;
    String GetFirstRef(TMainRefDirection ARefDir) const;
    void SetFirstRef(TMainRefDirection ARefDir, const String& AFirstRef);
    // AFirstRef becomes the first label of the next page of the chain, which is returned.
    TDocPage* GetNextFirstRef(TNoSys ANoSys, String& AFirstRef) const;
    // The first labels of the pages that follow in the chain. Stops at a page met twice or no
    // longer in this page's project.
    void UpdateFirstRefChain();
    // The writers let the fixed references follow.
    void SetMainRef(TMainRefDirection Value);
    void SetXRefPosition(Integer Value);
    void SetYRefPosition(Integer Value);
    void SetRefSymbolPositions();
    String GetPageNumberRefBet(const TRefIDSyntax& ASyntax) const;
    String GetPageRefBet(const TRefIDSyntax& ASyntax) const;
    bool HasReferenceIDs() const;
    bool ReferenceIDInUse(const TGdrLine* ARefFrame, const TReferenceID* ARefID,
                          TReferenceIDInUse InUseTest) const;
    void ReferenceIDFindSymbols(const TGdrLine* ARefFrame, const TReferenceID* ARefID,
                                TSymbols*& FoundSymbols) const;
    void ReferenceIDsFindSymbols(const TGdrLine* ARefFrame, const TRefIDRec& ARefID,
                                 TSymbols*& FoundSymbols,
                                 std::optional<TAspectKind> Aspect = std::nullopt) const;
    // The reference frames among the lines (all, carrying the designation, matching the record
    // in the aspect or in all) join FoundFrames, a borrowing list made at the first hit.
    void FindRefFrames(TLines*& FoundFrames) const;
    void ReferenceIdFindRefFrames(const TReferenceID* ARefID, TLines*& FoundFrames) const;
    void ReferenceIDsFindRefFrames(const TRefIDRec& ARefID, std::optional<TAspectKind> Aspect,
                                   TLines*& FoundFrames) const;

    // ---- finding objects
    // The object at APoint in the fixed order: (designed symbol's pins,) arcs, texts, symbols,
    // lines; the kind ACommand was searched already and is skipped. A line hit moves APoint
    // onto the line point.
    TMainObject* PosFindObject(TKvnCommand ACommand, bool DesignSymbol, TFindObjectData& ObjectData,
                               Integer& FindLay, const TSnap& ASnap, Byte ALay, bool SymbolTexts,
                               bool UseZ, T3DLongPoint& APoint, bool RefFramesTo);
    // The text of ATextType (tt_None: any) at APoint: free texts, data fields, then the designed
    // symbol's or the placed symbols' texts, then the lines' texts. A contact-reference object
    // hit ends the search with no text and the object in ARefObject.
    TGdrText* PosFindTextType(TDrawControl* ADCt, TMainTextType ATextType,
                              const TAbortFunction& OnCheckAbort, TObjectList*& AOwner,
                              TMainObject*& ARefObject, TMainObject*& ARefParent,
                              bool& IsSymbolText, Integer& FindLay, const TSnap& ASnap, Byte ALay,
                              bool UseZ, const T3DLongPoint& APoint, bool DesignSymbol,
                              bool RefFramesTo);
    TExtObj* PosFindPicture(const T3DLongPoint& APoint, bool UseZ, Integer& FindLay,
                            const TSnap& ASnap, Byte ALay) const;
    // Whether a new line may end at APoint.
    bool PosFindLineOrConnection(const TSnap& ASnap, T3DLongPoint& APoint, bool& PointHit,
                                 bool& StartOfSegment, TJoinPoint*& ALPoint, TGdrLine*& ALine,
                                 TConnection*& AConn, TGdrSymbol*& ASymbol, bool AElectric,
                                 bool SearchConns, bool SearchLines, Byte ALay);
    bool PointerFindSymbol(const TGdrSymbol* ASymbol) const;
    bool PointerFindLine(const TGdrLine* ALine) const;
    // Free texts only.
    bool PointerFindText(const TGdrText* AText) const;
    bool PointerFindPicture(const TExtObj* APicture) const;
    TGdrSymbol* PointerFindConnection(const TConnection* AConnection, int& AIndex) const;
    TGdrLine* PointerFindLinePoint(const TStatusPoint* APoint, int& AIndex) const;
    void TextFindSymbols(TMainTextType ATextType, bool WithSubName, TSymbols*& FoundSymbols,
                         const String& AText);
    void TextFindSymbolsNotProcessed(TMainTextType ATextType, bool WithSubName,
                                     TSymbols*& FoundSymbols, const String& AText);
    TGdrSymbol* TextFindSymbol(TMainTextType ATextType, const String& AText) const;
    // The next matching text of a symbol design page; the place is kept in FindTextRec.
    TGdrText* FindSymbolText(TFindTextRec& FindTextRec);
    // Free texts and data fields only.
    void RemoveText(TDrawControl* ADCt, TGdrText* AText, bool DisposeIt);
    bool PointInPolyLine(const T3DLongPoint& APoint) const;

    // ---- IReferenceFramePage
    TMainRefDirection MainRefDirection() const override;
    Integer XRefPosition() const override;
    Integer YRefPosition() const override;
    TLongPoint DisplaySize() const override { return {DisplayWidth(), DisplayHeight()}; }

    // ---- IComponentPage
    TKvnObjectList* ComponentSymbolList() const override;
    TDocPageType ComponentPageType() const override { return FPageType; }
    TPageFunction ComponentPageFunction() const override { return FPageFunction; }
    void ClearSymbolsProcessed() override;
    // The pins' and line ends' processed marks.
    void ClearProcessed();
    // The headers' and the symbols' data fields find their fields again.
    void RelinkDataFields();
    // No line of the page shows a signal.
    void ClearShowSignal();

    // ---- title, mechanical load and data fields of the page (DocPageTitle.cpp)
    // Over "[PageTitle]"; the first reads fill the caches (see the .cpp).
    String TitleFormat1();
    void SetTitleFormat1(const String& Value);
    String TitleFormat2();
    void SetTitleFormat2(const String& Value);
    String FirstItem();
    void SetFirstItem(const String& Value);
    String LastItem();
    void SetLastItem(const String& Value);
    // The title with the first (and last) list item when ItemsInTitle; empty when the stored
    // format does not fit its arguments.
    String FullTitle();
    String MechLoadDBField() const;
    // Empty erases the whole "[MechLoad]" section.
    void SetMechLoadDBField(const String& Value);
    // A layout page without a mechanical field of its own gets AField (the settings'), as a
    // load and a newly made page give it.
    void GiveMechLoadDBField(const String& AField);
    String MechLoadSearchStr() const;
    void SetMechLoadSearchStr(const String& Value);
    // The mechanical symbol of the component database's current record.
    String GetDBMecSymbol() const;
    // Printing's stamp: stored only when the page shows data field 310; then the process-wide
    // PrintedTimeChanged flag is set. SetPrintedTime stores unconditionally (file readers).
    void SetPrintedTimeIfUsed(Integer ATime);
    bool DataFieldInUse(Integer ADataNo, const String& AFieldName) const;
    // The fields of one row of a generated list page, by the page function; they stay the
    // page's. Empty for other pages.
    std::vector<TDataField*> GetDataFieldLine() const;
    void GetSymbolDataFieldNames(TStringList* AList) const;
    void GetSymbolDataFieldValues(TStringList* AList) const;
    void GetUsedDBFieldNames(TStrings* AList) const;
    void GetLineDataFieldNames(TStrings* AList) const;

    // ---- data tags of the page's own texts: title, component texts and page data values
    // (DocPageTags.cpp). AskData names the project's page data fields, in the values' order.
    using TDrawingObjects::SetDataTagNos;
    // "[PageTags]" written anew, then the objects' tags; true when any tag was found.
    bool SetDataTagNos(const TStrings* AskData);
    // The list's values into the page's own texts (group 0 only) and the group's objects.
    bool SetDataList(Integer AGroupNo, TStrings* AList, bool FilterModelData, bool WithLines,
                     TReferenceIDs* AReferenceIDs, const TStrings* AskData);
    // The group's tagged values and display names, the page's own texts first (group 0).
    void GetDataList(Integer AGroupNo, TTagStrings* AList, Integer& NextGrpNo,
                     const TRefIDSyntax& ARefIDSyntax, bool WithModels, bool WithRefIDs,
                     bool WithLines, const TStrings* AskData, TStrings* ANames);
    // The form the container's walks call: the page data names are the owning project's.
    void GetDataList(Integer AGroupNo, TTagStrings* AList, TStrings* ANames, bool AskData,
                     bool WithLines, bool WithRefIDs, bool WithModels,
                     const TRefIDSyntax& ARefIDSyntax, Integer& NextGrpNo) override;
    // The carrier a data list entry of the page's own text gets (see PageTagEntryCode).
    TObject* PageTagEntry(int ACode);

    // ---- inserted areas and sub-drawing templates (DocAreas.cpp)
    // Moves every object of AArea into the page (each leaves the area before it enters the page,
    // so a failure leaves every object in one list) and records the area's template; with
    // MyDrawCtrl every symbol is joined to the page's lines.
    void InsertArea(TSelectArea* AArea, TDrawControl* MyDrawCtrl);
    // The lowest group number that no object uses and no template records.
    Integer NextFreeDataTagGrp() const;
    // One stretch per area line that lies on a page line (no frame) leaves the area.
    bool RemoveRedundantLines(TSelectArea* AArea);
    void RemoveSubDrawingSection(Integer SecNo);
    // The template records of the groups no object uses any more.
    void RemoveUnUsedSubDrawingSections();
    // The group whose "SecLink" is ALinkNo, -1 when none.
    Integer GetSecNo(Integer ALinkNo) const;
    void ClearDataTemplateSection();

    // Zoom memory of the document window; Left -1 means none.
    TLongRect LastZoom;
    TLongRect Prev1Zoom;
    TLongRect Prev2Zoom;

private:
    void CollectDots(TDrawControl* ADCt, bool AreaOnly, const TLongRect& ARect, TDrawPrep& APrep);
    // The page's data list and designation on a context that draws it.
    void SetUpContext(TDrawControl& ADCt);
    // Copies what CreateCompatibleCopy takes over into ACopy.
    void CopyPageDataTo(TDocPage& ACopy) const;
    // Joins the copy's symbols to the copy's lines where this page's symbols are signal-joined.
    void RejoinSignalSymbols(TDocPage& ACopy) const;
    // Stops the lists reporting to this page (it is being freed).
    void MuteLists();
    // The group numbers of the "Sec" keys of "[DataTemplates]".
    std::vector<Integer> RecordedSections() const;
    // The template keys of the area's group.
    void RecordTemplate(const TSelectArea& AArea);
    TDrawing* FDrawing = nullptr;
    String FInitProgramVersion;
    Integer FInitTime = 0;
    std::unique_ptr<TStringList> FDataList;
    Integer FPageSize = 0;
    String FSizeName;
    Integer FPageWidth = 0;
    Integer FPageHeight = 0;
    TLongRect FMargins{};
    Integer FPageTime = 0;
    bool FChangedInSeccion = false;
    std::unique_ptr<TCompTexts> FCompTexts;
    std::unique_ptr<TListMaster> FMasterData;
    Integer FFirstWireNo = 0;
    Integer FGrid = 0;
    int16_t FISOangle = 0;
    std::unique_ptr<TLocalUserData> FLocalUserData;
    std::unique_ptr<TStringList> FPageComments;
    TPageFunction FPageFunction = pf_Normal;
    TGdrSymbol* FPageHeader1 = nullptr;
    TGdrSymbol* FPageHeader2 = nullptr;
    int FPageIndex = 0;
    String FPageNumber;
    std::unique_ptr<TPageReference> FPageReference;
    TDocPageType FPageType = pt_Schematic;
    double FScale = 1.0;
    signed char FTextCorner = 0;
    Integer FPrintedTime = 0;
    bool FShowFontFrame = false;
    std::unique_ptr<TObjectRefID> FReferenceID;
    // Caches of "[PageTitle]": empty unread, "$$" read and empty.
    String FTitleFormat1;
    String FTitleFormat2;
    String FFirstItem;
    String FLastItem;
    // The carriers of the page's own data list entries, made on first use.
    std::vector<std::unique_ptr<TObject>> FTagEntries;
    // A header's name text while it carries the forced print text, with a copy of it before.
    struct TPrintTextCarrier {
        TGdrText* Text = nullptr;
        std::unique_ptr<TGdrText> Saved;
    };
    std::array<TPrintTextCarrier, 2> FPrintTextCarriers;
    void RestorePrintTextCarriers();
};

// While one lives, the data fields evaluated on this thread take their page-bound values (title,
// number, dates, page data) from APage instead of the page the project shows: a page drawn away
// from the window, or one of several drawn at once, shows its own title block.
class TFieldPageScope {
public:
    explicit TFieldPageScope(TDocPage* APage);
    ~TFieldPageScope();
    TFieldPageScope(const TFieldPageScope&) = delete;
    TFieldPageScope& operator=(const TFieldPageScope&) = delete;
    // The page of this thread's innermost scope; nil outside every scope.
    static TDocPage* Page();

private:
    TDocPage* FOuter;
};
