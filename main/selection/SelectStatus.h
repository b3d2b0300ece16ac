#pragma once

// The selection state of one document window: the current object of each kind, the
// multi-selection container with its area box, the page the selection was made on and the page
// shown, and whether the highlight is on screen. Handlers, dialogs, object lists and automation
// read and write the fields directly, so they are public data in their given order. The
// highlight is drawn in exclusive or: one routine shows and removes it, and HighLightOn tracks
// which.

#include "foundation/Geometry.h"
#include "foundation/SharedTypes.h"
#include "platform/rtl/Classes.h"
#include "symbols/Symbol.h"

#include <memory>
#include <vector>

class TArc;
class TArcLink;
class TConnectionLink;
class TDataFieldLink;
class TLineLink;
class TSymbTextLink;
class TSymbolLink;
class TTextLink;
class TConnection;
class TDocPage;
class TDocWindow;
class TDrawControl;
class TDrawing;
class TExtObj;
class TGdrLine;
class TGdrSymbol;
class TGdrText;
class TJoin;
class TJoinPoint;
class TMainObject;
class TRoutedLines;
class TObjectList;
class TSelectArea;
class TSelectFigur;
class TSymbols;
class TStringList;
class TTexts;
class TUndoList;
struct TAreaPicture;
struct TFindObjectData;
struct TSnap;
namespace selection_detail {
class TLineOrder;
}

enum TSelectAllMode {
    sa_Page,
    sa_Lay,
    sa_Height,
    sa_AllTexts
};

enum TAreaSpaceResult {
    as_OK,
    as_Cancel,
    as_NewPos
};

// Of a fixed type: the document window passes it on without knowing the values.
enum TSelectObject : int {
    so_All,
    so_Lines,
    so_Symbols,
    so_Texts,
    so_Arcs,
    so_Connections
};

// Signal, wire-number, test-point and multi-signal symbols.
bool IsSignalLikeType(TSymbolType AType);

class TSelectStatus : public TObject {
public:
    // Form is the window that owns the selection (the parent of the selection figure).
    TSelectStatus(TDocWindow* AForm, TDrawing* ADrawing);
    // Clears without drawing, frees the area and the selection figure.
    ~TSelectStatus() override;
    TSelectStatus(const TSelectStatus&) = delete;
    TSelectStatus& operator=(const TSelectStatus&) = delete;

    TDocWindow* Form = nullptr;
    TDrawing* Drawing = nullptr;
    TKvnCommand SelectObjectCmd = c_None;
    bool HighLightOn = false;
    bool AreaBox = false;
    bool AreaBoxOn = false;
    bool HiLiArea = false;
    bool HiLiSymbol = false;
    TGdrSymbol* CurSymbol = nullptr;
    TGdrSymbol* ConnSymbol = nullptr;
    // Owners of the area's pins, index by index; borrows its symbols.
    TSymbols* ConnSymbols = nullptr;
    // Symbols moved with the active one; borrows its symbols.
    TSymbols* RelSymbols = nullptr;
    // The copy that follows the cursor during a symbol move; owned.
    TGdrSymbol* RubbSymbol = nullptr;
    bool DBTransferEnabled = false;
    bool SymbolMultiSelect = false;
    bool ConnMultiSelect = false;
    bool HiLiLine = false;
    bool AllSegments = true;
    bool CompleteLine = false;
    TGdrLine* CurLine = nullptr;
    TJoinPoint* CurLinePoint = nullptr;
    TJoinPoint* CurLinePointEndOfSegment = nullptr;
    bool DisconnectPoint = false;
    T3DLongPoint DisconnectPosition{};
    bool StartOfSeg = true;
    bool PointIsHit = false;
    bool HiLiText = false;
    TGdrText* CurText = nullptr;
    bool HiLiArc = false;
    TArc* CurArc = nullptr;
    TExtObj* CurPicture = nullptr;
    bool HiLiPicture = false;
    TMainObject* CurObject = nullptr;
    // Owned, made by the constructor and never replaced.
    TSelectArea* CurArea = nullptr;
    bool ExtConnected = false;
    Integer ExtConnectedConns = 0;
    TDocPage* SelectPage = nullptr;
    TDocPage* CurrentPage = nullptr;
    TMainObject* RefParent = nullptr;
    TMainObject* RefObject = nullptr;
    TObjectList* ObjectOwner = nullptr;
    bool IsSymbolText = false;
    T3DLongPoint Origo{};
    bool ReferenceSelected = false;
    bool HiLiRef = false;
    TConnection* CurConnection = nullptr;
    bool HiLiConnection = false;
    bool MultiSelect = false;
    bool MultiPageSelect = false;
    // Owned; nil when none.
    TSelectFigur* SelectFigur = nullptr;
    T3DLongPoint AnkerPoint{};
    bool AlignOnSpace = false;
    bool AlfaSortOnSpace = false;
    T3DLongPoint OffsetOnSpace{};
    bool MoveAllowed = true;
    Integer JoinAngle = 0;
    // Not 0: the next AreaFind takes this object group instead of the area, then resets it.
    Integer ObjGrpID = 0;
    TNotifyEvent FOnSelectionChanged;

    // ---- highlight queries (a kind counts when its current field and its flag are set)
    bool SymbolHighLighted() const;
    bool LineHighLighted() const;
    bool PointHighLighted() const;
    bool TextHighLighted() const;
    bool ArcHighLighted() const;
    bool PictureHighLighted() const;
    bool ConnectionHighLighted() const;
    bool ReferenceHighLighted() const;
    bool AreaHighLighted() const { return HiLiArea; }
    // HiLiArea with a valid area box.
    bool AreaSelected() const;
    // Symbol, line, text, arc, pin, picture or area; not the line point or reference point.
    bool AnyThingHighLighted() const;

    // ---- drawing (exclusive or)
    // Every highlighted kind, then the area's objects on CurrentPage, then the area box; nothing
    // while another page is shown (unless the selection spans pages).
    void Draw(TDrawControl* ADCt);
    // Nothing when already on or another page is shown; builds the figure of a measurement text.
    void HighLight(TDrawControl* ADCt);
    // Nothing unless on and the selection's page is shown.
    void UnHighLight(TDrawControl* ADCt);
    // With DrawBox the box toggles and is recorded on; without, a box known on is erased.
    void DrawAreaBox(TDrawControl* ADCt, bool DrawBox);

    // Resets to nothing selected; draws nothing. InitOnly keeps RubbSymbol and the owner lists
    // (only the constructor passes it, when they hold nothing).
    void Clear(bool InitOnly);
    void SetAreaLo(const T3DLongPoint& APoint);
    void SetAreaHi(const T3DLongPoint& APoint);
    // The two corners as drawn, the layer (-1 all); the drawing corner is recorded, the box sorted.
    void SetCurArea(const T3DLongPoint& AreaLo, const T3DLongPoint& AreaHi, Integer ALay);
    // CurrentPage := APage; SelectPage too when asked and nothing is highlighted.
    void SetPage(bool SetSelectPage, TDocPage* APage);
    // The all-zero box when any limit is the integer's extreme.
    static void ClearUnboundedBox(TLongBox& ABox);
    // The page is going: the selection and its highlight are forgotten, nothing is drawn.
    void PageRemoved(TDocPage* APage);
    // Nothing selected, without reading or drawing any selected object (they may be freed).
    void Forget();

    // ---- area finding
    void AreaFindSymbols(TDocPage* APage, bool AllTypes, TSymbolSelectType ASelectType);
    void AreaFindLines(TDocPage* APage, bool AllTypes);
    void AreaFindTexts(TDocPage* APage, bool AllTexts);
    void AreaFindTextsType(TMainTextType ATextType, TDocPage* APage, bool InvisibleToo,
                           bool RefFramesTo);
    void AreaFindArcs(TDocPage* APage);
    void AreaFindPictures(TDocPage* APage);
    void AreaFindConnections(TDocPage* APage);
    void AreaFindConnsAndSymbs(TDocPage* APage, bool SignalsTo);
    void AreaFindLooseCableConnections(TDocPage* APage);
    void AreaFind(TDocPage* APage, bool DesignSymbol);
    void SelectAll(TDocPage* APage, Integer ALay, Integer Height, bool SelectedArea,
                   TSelectAllMode SelectAllMode, TSelectObject ASelectObject,
                   TSymbolSelectType ASelectSymType, TMainTextType ATextType, bool DesignSymbol,
                   bool RefFramesTo);
    void SelectToIntersect();
    void GetMostSelectedSymbols(TSymbolSelectType ASelectType);
    void GetMostSelectedLines();
    void CheckSignalsJoint(TDocPage* APage);
    void SetSymbConnsSelected(TGdrSymbol* S, bool SetMoveLegal);
    void SetSymbsConnsSelected();
    void SetMoveableLinePoints(TGdrLine* L);
    void SetMoveableLinesPoints();
    void GetSymbolConnOnConnJoins(TGdrSymbol* S);
    void GetSymbolsConnOnConnJoins();
    void ClearMoveLegalFlag();
    // Removes the texts that belong to a symbol, keeping the order of the rest.
    static void CheckForSymbolTexts(TTexts* ATexts);
    // Takes the selection off the page as one undo step of AUndoList (which must be given).
    void AreaRemove(TDrawControl* ADCt, TDocPage* APage, bool CloseLines, TUndoList* AUndoList);

    // ---- queries, multi-selection and stepping
    void SelectObject(TMainObject* AObject, const TFindObjectData& ObjectData);
    void InsertCurSymbol(bool DoNotDelete);
    void InsertCurText(bool DoNotDelete);
    void InsertCurArc(bool DoNotDelete);
    void InsertCurLine(bool DoNotDelete);
    void InsertCurConnection(bool DoNotDelete);
    void InsertCurObject(bool DoNotDelete);
    void FirstSymbolMultiSelect();
    void FirstConnectionMultiSelect();
    void FirstTextMultiSelect();
    void FirstArcMultiSelect();
    void FirstLineMultiSelect(TDrawControl* ADCt);
    void SelectOppersiteCableOrWireNoLine(TDrawControl* ADCt, TSymbolType sType);
    bool ConnectionInSelection(const TConnection* AConnection) const;
    bool SymbolInSelection(const TGdrSymbol* ASymbol) const;
    bool TextInSelection(const TGdrText* AText) const;
    bool ArcInSelection(const TArc* AArc) const;
    void NextPrevSymbol(TDrawControl* ADCt, bool GetNext);
    void NextPrevLine(TDrawControl* ADCt, bool GetNext);
    void NextPrevText(TDrawControl* ADCt, bool GetNext);
    void NextPrevArc(TDrawControl* ADCt, bool GetNext);
    void NextPrevConnection(TDrawControl* ADCt, bool GetNext);
    void SelectDoubleConnections(TDocPage* APage);
    // The rubber-band copy while there is one, else the current symbol.
    TGdrSymbol* ActiveSymbol() const;
    void SortConnsAndSymbs(TCountMode CountMode);
    // Records the drawing corner in the area point mode and sorts the box.
    void NormaLizeArea();
    void UnSelectSymbolTexts();
    void UnSelectUnMovableSymbols(TDrawControl* ADCt);
    bool IsMeasureText() const;
    bool AllConnSymbolsAreSignals() const;
    bool IsTerminalsSelectedOnly() const;
    bool OnlyCablesSelected() const;
    int NoOfSelectedSymbols() const;
    TMainObject* GetSelectedObject(TKvnCommand aCommand) const;
    Integer OneObjectSelected(TKvnCommand aCommand) const;
    String GetSelectedObjectName(TMainObject* aObject) const;
    bool ObjGrpIDInAreaFound() const;
    bool SameGroupSelected(Integer& aGrpID) const;
    void FindSymbolsInObjGrp(TDocPage* aPage, Integer aObjGrpID);
    void FindLinesInObjGrp(TDocPage* aPage, Integer aObjGrpID);
    void FindArcsInObjGrp(TDocPage* aPage, Integer aObjGrpID);
    void FindTextsInObjGrp(TDocPage* aPage, Integer aObjGrpID);
    void FindDataFieldsInObjGrp(TDocPage* aPage, Integer aObjGrpID);
    void FindPicturesInObjGrp(TDocPage* aPage, Integer aObjGrpID);
    void SetHiLiArc(bool SetIt) { HiLiArc = SetIt; }
    void SetHiLiText(bool SetIt) { HiLiText = SetIt; }
    void FreeSelectFigur();

    // ---- moving, mirroring and turning the current object (SelectMoves.cpp). SelectPage is
    // where the object was selected, CurrentPage where it goes; a nil undo list records nothing.
    // MoveLinePoint, ArcToLine and MoveReference raise EUndoError without one.
    void MoveSymbol(TDrawControl* ADCt, TSymbols* ARelSymbols, TSymbols* MovedSymbols,
                    const T3DLongPoint& APoint, Integer ALay, const TSnap& ASnap, bool LinesToo,
                    bool UnClick, bool UndrawIt, bool CurrentPathNaming, bool AlignLines,
                    TSymbols* ProcessedSymbols, const TRoutedLines* RoutedLines,
                    TUndoList* HitUndoList, TUndoList* AUndoList, bool UseSymbolObjectSnap);
    void MirrorSymbol(TDrawControl* ADCt, bool Vertical, TUndoList* AUndoList);
    void OrientateSymbol(TDrawControl* ADCt, TXYDirection AOrientation, TUndoList* AUndoList);
    void MoveLinePoint(TDrawControl* ADCt, const T3DLongPoint& APoint, const TSnap& ASnap,
                       TUndoList* AUndoList, bool ALign, bool Disconnect);
    void MoveLine(TDrawControl* ADCt, const T3DLongPoint& APoint, Integer ALay, const TSnap& ASnap,
                  bool UndrawIt, TUndoList* AUndoList);
    void MoveJoin(TJoin* AJoin);
    void MoveText(TDrawControl* ADCt, const T3DLongPoint& APoint, Integer ALay, const TSnap& ASnap,
                  bool UndrawIt, bool DesignSymbol, TUndoList* AUndoList);
    void MoveArc(TDrawControl* ADCt, const T3DLongPoint& APoint, Integer ALay, const TSnap& ASnap,
                 bool UndrawIt, TUndoList* AUndoList);
    void OrientateArc(TDrawControl* ADCt, TXYDirection AOrientation, TUndoList* AUndoList);
    void ArcToLine(TDrawControl* ADCt, bool UndrawIt, TUndoList* AUndoList);
    void MovePicture(TDrawControl* ADCt, const T3DLongPoint& APoint, Integer ALay,
                     const TSnap& ASnap, bool UndrawIt, TUndoList* AUndoList);
    void MoveReference(TDrawControl* ADCt, const TLongPoint& APoint, const TSnap& ASnap,
                       TUndoList* AUndoList);
    void MoveConnection(TDrawControl* ADCt, const T3DLongPoint& APoint, bool WithLines,
                        const TSnap& ASnap, TUndoList* AUndoList);

    // ---- operations on the whole multi-selection (AreaOps.cpp), each one undo step; the
    // current-object fields are cleared afterwards. Clip mode, SetAreaVisible and AreaToLines
    // with arcs raise EUndoError without an undo list.
    void AreaMove(TDrawControl* ADCt, const T3DLongPoint& APoint, Byte ALay, const TSnap& ASnap,
                  bool DesignSymbol, bool CurrentPathNaming, bool FromSymbolCommand,
                  TUndoList* AUndoList);
    void AreaALign(TDrawControl* ADCt, const T3DLongPoint& APoint, TSelectObject AObject,
                   bool CurrentPathNaming, TUndoList* AUndoList);
    // Stopped by the user (as_Cancel, as_NewPos) the objects placed so far stay in the step;
    // with as_NewPos they leave the selection and the rest stays selected.
    TAreaSpaceResult AreaSpace(TDrawControl* ADCt, const T3DLongPoint& AStart,
                               const T3DLongPoint& AEnd, bool IsEndPoint, TSelectObject AObject,
                               const TSnap& ASnap, bool ALign, bool AlfaSort,
                               bool CurrentPathNaming, TUndoList* AUndoList, const TRect& ARect);
    void AreaScale(TDrawControl* ADCt, double AScale, bool ScaleTexts, TUndoList* AUndoList);
    void AreaToLines(TDrawControl* ADCt, TUndoList* AUndoList);
    void SetAreaVisible(TDrawControl* ADCt, bool AVisible, TUndoList* AUndoList);

    // ---- data a dialog edited, and rotation (SelectData.cpp); each one undo step. Angles are
    // tenths of a degree. SetSymbolData raises ERangeError for a scale that is no positive
    // number; SetSymbolTextData and SetLineData raise EUndoError without an undo list. A change
    // that raises part-way keeps what it changed as one step, then raises.
    void SetSymbolData(TDrawControl* ADCt, const TSymbolLink& ASymbolLink, double SymbStrechX,
                       TUndoList* AUndoList);
    void SetSymbolTextData(TDrawControl* ADCt, TDocWindow* ADocWin, TSymbTextLink& ASymbTextLink,
                           TSymbolLink& ASymbolLink, TNoSys ANoSys, Integer ACountInc,
                           Word DBCheckOptions, TUndoList* AUndoList);
    void SetLineData(TDrawControl* ADCt, const TLineLink& ALineLink, TSymbols* ASymbols,
                     TUndoList* AUndoList);
    void SetLineTextsAndData(TDrawControl* ADCt, TSymbTextLink& ASymbTextLink,
                             const TLineLink& ALineLink, TUndoList* AUndoList);
    void SetTextData(TDrawControl* ADCt, const TTextLink& ATextLink, TUndoList* AUndoList);
    void SetDataFieldData(TDrawControl* ADCt, const TDataFieldLink& ADataFieldLink,
                          TUndoList* AUndoList);
    void SetArcData(TDrawControl* ADCt, const TArcLink& AArcLink, TUndoList* AUndoList);
    void RotateSymbol(TDrawControl* ADCt, Integer AAngle, bool SwitchDir, TUndoList* AUndoList);
    // AAngle is the text's new direction, not a turn.
    void RotateText(TDrawControl* ADCt, Integer AAngle, TUndoList* AUndoList);
    void ChangeTextOrigin(TDrawControl* ADCt, TTextOrigin AOrigin, TUndoList* AUndoList);
    // A quarter turn of the start and end angles.
    void RotateArc(TDrawControl* ADCt, Integer AAngle, TUndoList* AUndoList);

    // The pin dialog's links written into the selected pin or pins as one undo step; terminal
    // and PLC pins kept consistent, linked texts following (ConnectionData.cpp).
    void SetConnectionData(TDrawControl* ADCt, TSymbTextLink& ASymbTextLink,
                           const TConnectionLink& AConnectionLink, TNoSys ANoSys, Integer ACountInc,
                           bool InDesignSymbol, TUndoList* AUndoList);

    // ---- the clipboard and selecting by name (SelectByName.cpp); none records undo.
    // The selected area as an SVG drawing and a 300 dpi bitmap on the clipboard; nothing, and
    // the clipboard left alone, without a selected area.
    void AssignToClipBoard(TDocPage* APage, TDrawControl* ADCt);
    // Empty without a selected area.
    TAreaPicture AreaPicture(TDocPage* APage, const TDrawControl* ADCt) const;
    void MakeDBData(String& AArticle, String& AType, String& AFunction, String& ASymbolStr,
                    String& APinStr, TStringList*& AMechTypes, TStringList*& AMechFields);
    void SelectAllNameOrComp(TDrawControl* ADCt, bool NameSelect, String AName,
                             bool ForceMultiPage);
    void SelectAllLineName(TDrawControl* ADCt, String AName, bool ForceMultiPage);
    void SelectUnknownMechSymbols(TDrawControl* ADCt, TDocPage* APage);
    // The type all selected texts share, tt_None when they differ or there are none.
    TMainTextType SelectedTextType() const;

    // ---- text changes and swaps (TextChanges.cpp); a text change is recorded as uf_Change with
    // a copy of the text. DoChangeText of a terminal's or bus bar's pin name raises EUndoError
    // without an undo list.
    void DoChangeText(TDrawControl* ADCt, bool DoDraw, const String& AText, TNoSys ANoSys,
                      TGdrText* TheText, TTexts* ProcessedTexts, TUndoList* AUndoList);
    void ChangeLinkText(TDrawControl* ADCt, const String& AText, TNoSys ANoSys, TGdrText* TheText,
                        TTexts* ProcessedTexts, bool SubUndo, bool Exclude, TUndoList* AUndoList);
    // AText comes back as the last value used.
    void ChangeText(TDrawControl* ADCt, String& AText, TGetNameMode ACountMode, TNoSys ANoSys,
                    Integer ATextInc, TUndoList* AUndoList);
    void NegateUnderLinetext(TDrawControl* ADCt, QChar AChar, TUndoList* AUndoList);
    void DataFieldsToTexts();
    void TextSwop(TDrawControl* ADCt, TGdrText* T1, TGdrText* T2, TUndoList* AUndoList);
    void PinSwop(TDrawControl* ADCt, TConnection* C1, TConnection* C2, TGdrSymbol* S1,
                 TGdrSymbol* S2, TUndoList* AUndoList);
    bool PinSwopSymbols(TDrawControl* ADCt, TUndoList* AUndoList);
    void GateSwop(TDrawControl* ADCt, TGdrSymbol* S1, TGdrSymbol* S2, TUndoList* AUndoList);
    // With UseUndo AUndoList is made when nil.
    void CurrentPathRename(TDrawControl* ADCt, TGdrSymbol* ASymbol, TDocPage* FromPage,
                           TDocPage* ToPage, const T3DLongPoint& FromPos,
                           TSymbols* ProcessedSymbols, bool DoAsk, bool UseUndo,
                           TUndoList*& AUndoList);

private:
    // The reference point handed to a text's highlight.
    T3DLongPoint TextRefPoint() const;
    // NextPrev: highlight off, step, highlight on.
    template <class F> void Stepped(TDrawControl* ADCt, F&& AStep);
    // Area moves: the lines crossing the border are cut there (recorded into AStep); a line end
    // that sits on a bus bar slides along it.
    void ClipAreaLines(TUndoList& AStep);
    void SlideOnBusBar(TDrawControl* ADCt, TGdrLine* ALine, TJoinPoint* AEnd,
                       const T3DLongPoint& ATo, TUndoList* AStep);
    // The area's move record without its symbols, which record their own moves.
    void RecordAreaWithoutSymbols(TUndoList* AStep);
    // While an area moves, the line order its symbol moves share.
    selection_detail::TLineOrder* FMoveLineOrder = nullptr;
    // While an area's lines move, the lines join-signal references point at (sorted).
    const std::vector<const TGdrLine*>* FMoveSignalLines = nullptr;
};
