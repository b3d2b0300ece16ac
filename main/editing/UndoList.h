#pragma once

// The container of undo items: the document history (TMainUndoList), the list of one uf_List
// step and the scratch list an editing call fills. Lists own their items. The recording edit
// operations (lines, symbols, areas) are members too; they edit a page and record its undo in
// one call.

#include "editing/LinePlacing.h"
#include "editing/UndoItem.h"

#include <functional>
#include <vector>

class TConnection;
class TConnections;
class TDrawingObjects;
class TGdrText;
class TLines;
class TObjectList;
class TSymbolHitData;
class TSymbols;
struct TIndexRecord;
struct TSnap;

class TUndoList : public TMainObject {
public:
    // A signal symbol being placed: its net name, variant and definition name. Nested: the
    // project document has a TSignalData of its own (the signal settings it keeps).
    struct TSignalData {
        String SignalName;
        String SignalVariant;
        String SignalSymbol;
    };

    // ACapacity is the most items kept; 0 or less: no limit.
    explicit TUndoList(int ACapacity = 0);
    ~TUndoList() override;
    TUndoList(const TUndoList&) = delete;
    TUndoList& operator=(const TUndoList&) = delete;

    int Count() const { return int(FItems.size()); }
    TUndoItem* Items(int AIndex) const { return FItems.at(std::size_t(AIndex)); }
    TUndoItem* Last() const { return FItems.empty() ? nullptr : FItems.back(); }
    int IndexOf(const TUndoItem* AItem) const;
    int MaxUndoItems() const { return FMaxUndoItems; }
    // The oldest items beyond the new limit are freed; a negative value empties the list (its
    // items freed) and means no limit.
    void SetMaxUndoItems(int Value);

    // ---- list mechanics
    virtual void ClearList();
    // Removes the item and frees it.
    virtual void DisposeItem(TUndoItem* AItem);
    // Appends (taking ownership); at the limit the oldest item is freed first.
    virtual void AddUndoItemObject(TUndoItem* AUndoItem);
    virtual TUndoItem* AddUndoItem(TUndoFunction AFunction, TDocPage* APage, TObject* AUndoObject,
                                   TMainObject* AChangeObject);
    // At index 0, without the limit: undone last.
    virtual TUndoItem* AddFirstUndoItem(TUndoFunction AFunction, TDocPage* APage,
                                        TObject* AUndoObject, TMainObject* AChangeObject);
    TUndoItem* InsertUndoItem(TUndoFunction AFunction, TDocPage* APage, TObject* AUndoObject,
                              TMainObject* AChangeObject)
    {
        return AddFirstUndoItem(AFunction, APage, AUndoObject, AChangeObject);
    }
    // Items of a redo list (redo flag set), without the limit.
    TUndoItem* AddRedoItem(TUndoFunction AFunction, TDocPage* APage, TObject* AUndoObject,
                           TMainObject* AChangeObject);
    TUndoItem* AddFirstRedoItem(TUndoFunction AFunction, TDocPage* APage, TObject* AUndoObject,
                                TMainObject* AChangeObject);
    // Takes AItem out without freeing it; the caller owns it.
    TUndoItem* ExtractItem(TUndoItem* AItem);
    // An inverse recorded during an undo: appended (the collector replays in recording order);
    // a parked-lines marker goes first so that it runs last both ways.
    void AddInverse(TUndoItem* AItem);

    // ---- undoing
    // Undoes the last item and frees it; an item whose undo raises stays in the list.
    void UndoNext(TUndoRun& ARun);
    // Every item, last first, then the unused sub-drawing sections of the run's page go.
    void UndoAll(TUndoRun& ARun);
    // The list is being undone: recording into it raises.
    bool Undoing() const { return FUndoing > 0; }

    // ---- rewriting recorded steps
    // The list of the last uf_List item; a plain last item is moved into a new list first; an
    // empty list gets an empty step.
    TUndoList* GetLastUndoList();
    TUndoList* AddToLastItem(TUndoItem* AUndoItem);
    TUndoList* RemoveLastItem();
    // The first item acting on AUndoObject becomes a uf_List step holding it; further items go
    // into the returned list. ACount is its limit for the history only: a step list keeps
    // every item. Nil when no item acts on the object.
    TUndoList* ChangeToList(TObject* AUndoObject, int ACount);
    void UpdateUndoPointers(const TObjectList* AList);
    void UpdateUndoPointer(TMainObject* AObject);

    // ---- diagnostics
    String GetDebugString() const override;
    String ToString() const;
    int SizeIs() const override;

    // ---- small recorders
    bool SetSymbolAltPen(TDrawControl* ADCt, TGdrSymbol* S, TDocPage* P, Integer APenWidth,
                         Integer APenIndex, Integer AConnIndex);
    void SetRefMoved(TDrawControl* ADCt, TGdrSymbol* S, TDocPage* P, const T3DLongPoint& MovePos);
    void ChangeLibType(TGdrSymbol* ASymbol, bool TextsPos, TGdrLibType* ALibType, TDocPage* APage);
    void AddReJoinSignalList(const TSymbols* Symbols, TDocPage* APage);
    // A uf_List of uf_Change items with copies of the connections; nil for no connections.
    TUndoItem* AddUndoItems(TUndoFunction AFunction, TDocPage* APage,
                            const TConnections* AUndoObjects);
    // Replaces ALine on the page by a copy at its index (its ends take ALine's places in their
    // groups) and maps APoint into it; records nothing.
    void ExchangeLines(TDocPage* APage, TGdrLine* ALine, TGdrLine*& NewLine, TJoinPoint*& APoint);
    // Records that ALine, replaced at AIndex, comes back there, in a step of its own whose
    // indexes all hold for the page as the step began. Lines put back after their copies went
    // land at places their neighbours do not hold yet, so the step also sets their order once
    // more at its very end, lowest place first.
    void AddReplacedLine(TDocPage* APage, TGdrLine* ALine, int AIndex);

    // ---- lines (LineRecorders.cpp)
    // Takes ALine off the page, dissolving or keeping the groups at its ends, and records it
    // as one step; dependent small symbols at its ends go too (into CleanUpSymbols when given).
    // Nothing for a line the page protects.
    void RemoveLine(TDrawControl* ADCt, TGdrLine* ALine, TDrawing* ADrawing, TDocPage* APage,
                    TSymbols* CleanUpSymbols, bool FromArea);
    // L1 absorbs L2 where L1P1 meets L2P1, both replaced by copies so undo brings them back.
    void UniteLines(TDrawControl* ADCt, TGdrLine* L1, TGdrLine* L2, TJoinPoint* L1P1,
                    TJoinPoint* L2P1, TDocPage* APage, bool MovePoint, bool UnDrawIt,
                    TUndoList* AUndoList);
    // Puts ALine (built, not yet on the page) onto APage: an end inside a line splits it (in
    // mounting mode it gets a branch symbol there and joins it), an end at a free end of a
    // unitable line merges with it, an end on a bus bar gets a rail connection, the other ends
    // join what they hit. With SingleUndo one step; otherwise the joins join the step that
    // recorded the line's points (one is made when none did).
    void PlaceLine(TDrawControl* ADCt, TGdrLine* ALine, TDrawing* ADrawing, TDocPage* APage,
                   const THitLines& HitLines, const TSnap& ASnap, bool SingleUndo);
    // Joins the end MovePoint of MoveLine, moved to APoint, to what was hit there (a merge with
    // a free end, or a join that may split the hit line; in mounting mode a branch symbol on the
    // hit line), as one step; with Disconnect the point leaves its group first. False when
    // nothing was joined; a disconnection made is recorded.
    bool JoinLinePoint(TDrawControl* ADCt, TGdrLine* MoveLine, TJoinPoint* MovePoint,
                       TGdrLine* HitLine, TJoinPoint* HitPoint, TDrawing* ADrawing, TDocPage* APage,
                       const T3DLongPoint& APoint, bool StartOfSeg, bool PointHit, bool Align,
                       bool Disconnect);
    // A new wire from P1 to P2, placed as one step.
    TGdrLine* LineBetweenPoints(TDrawControl* ADCt, TDrawing* ADrawing, TDocPage* APage,
                                TJoinPoint* P1, TJoinPoint* P2, TGdrSymbol* S1, TGdrSymbol* S2,
                                const TLineLinkApplier& LineLink);
    // A corner of two unitable lines left by a removed third one is healed.
    void UniteLinesAtJoin(TDrawControl* ADCt, TJoin* AJoin, TDocPage* APage, TUndoList* AStep);
    // The connection leaves its group (the group goes when All or below three members).
    static void DisconnectConnection(TDocPage* APage, TConnection* C, bool All,
                                     TUndoList*& AUndoList);
    // A part line's type text becomes the pin description of the pins at its ends, its function
    // text the function of their symbols (ordinary, master, reference, flow and reduction
    // symbols with pin texts); each symbol changed is recorded first on AList when given.
    static void CopyPartLineTextsToEndSymbols(TGdrLine* ALine, TDocPage* APage, TUndoList* AList);
    // The same texts cleared at the ends' pins that are in no group.
    static void ClearPartLineEndSymbolTexts(TGdrLine* ALine, TDocPage* APage, TUndoList* AList);
    static void CopyPartLineTextsToConnection(TGdrLine* ALine, TConnection* AConn, TDocPage* APage,
                                              TUndoList* AList);
    static void ClearConnectionPartLineTexts(TConnection* AConn, TDocPage* APage, TUndoList* AList);

    // ---- symbols (SymbolRecorders.cpp)
    // Places ASymbol (into wires when its placement says so) and records it as one step.
    void PlaceSymbol(TDrawControl* ADCt, bool DoDraw, TGdrSymbol* ASymbol, TDrawing* ADrawing,
                     TDocPage* APage, T3DLongPoint& APoint, Byte ALay, const TSnap& ASnap,
                     bool SnapToLine, const TRoutedLines* RoutedLines, bool UseSymbolObjectSnap);
    // What placing a symbol changed on APage (AHit, with the page's line order before it), the
    // symbol's own record (ARecordSymbol) among it; AHit's lists are the step's afterwards.
    void RecordSymbolHit(TDocPage* APage, TSymbolHitData& AHit, std::vector<TObject*> AOrderBefore,
                         const std::function<void(TUndoList&)>& ARecordSymbol);
    void RemoveSymbol(TDrawControl* ADCt, TGdrSymbol* ASymbol, TLines* ALines, TDocPage* APage,
                      TSymbols* RemovedSymbols, TLines* RemovedLines, bool CloseLines,
                      bool UnDrawIt);
    // Symbols of several pages as one step; symbols no page holds are skipped.
    void RemoveSymbols(TDrawControl* ADCt, TSymbols* ASymbols, TGdrSymbol* ASymbol,
                       TDrawing* ADrawing, TDocPage* APage, bool CloseLines);
    static void DisconnectSymbol(TDrawControl* ADCt, TGdrSymbol* ASymbol, TLines* ALines,
                                 TDocPage* APage, TSymbols* RemovedSymbols, TLines* RemovedLines,
                                 bool CloseLines, bool UnDrawIt, TUndoList*& AUndoList);

    // A signal symbol takes (or gives) the net name; placed as PlaceSymbol does. The pin a wire
    // continues from, nil without one.
    TConnection* PlaceSignal(TDrawControl* ADCt, TGdrSymbol* ASymbol, TDrawing* ADrawing,
                             TDocPage* APage, TSignalData& SignalData, T3DLongPoint APoint,
                             const TSnap& ASnap, bool SnapToLine);
    // A core of a cable on the wire at APoint (the wire split where it is hit inside); nil, with
    // nothing changed, where no suitable wire lies or the cable's direction differs.
    TConnection* PlaceCableCore(TDrawControl* ADCt, bool KeepCableDirection, bool CableScreen,
                                TGdrSymbol* ASymbol, TDocPage* APage, T3DLongPoint& APoint,
                                const TSnap& ASnap);
    // A core made for ACable at APoint, inserted into it as one step: a wire under the point is
    // joined to it or split there, as for a core placed on the wire. Answers the core's index.
    Integer InsertCableCore(TGdrSymbol* ACable, TConnection* ACore, TDocPage* APage,
                            const T3DLongPoint& APoint, const TSnap& ASnap);
    void RemoveCableCore(TDrawControl* ADCt, TGdrSymbol* ASymbol, TConnection* AConn,
                         TDocPage* APage);

    // ---- areas (AreaRecorders.cpp)
    // One item per object of the area (from the start indexes), recorded before the operation
    // changes anything; nil when there is nothing to record.
    TUndoList* AddUndoArea(TUndoFunction AFunction, TDocPage* APage, TDocPage* ASelectPage,
                           const TDrawingObjects* AUndoArea, bool WithOrigo, bool AVisible,
                           bool FromSymbolCommand, const TIndexRecord* Indexes);
    // Joins the loose wire ends and pins of an area put down on APage to what lies under them,
    // recording every split.
    void ConnectArea(TDrawControl* ADCt, TDrawing* ADrawing, TDocPage* APage,
                     const TDrawingObjects* AArea);
    void PlaceRoutedLine(TDrawControl* ADCt, TGdrLine* L, THitLines HitLines, TDrawing* ADrawing,
                         TDocPage* APage, TGdrSymbol* ASymbol);
    void PlaceRoutedLines(TDrawControl* ADCt, const TRoutedLines* RoutedLines, TDrawing* ADrawing,
                          TDocPage* APage, TGdrSymbol* ASymbol);
    // The positions of a part line's four texts; missing texts are skipped.
    void SaveLineTextsMove(TGdrLine* L, TDocPage* P);
    // The positions of a reference frame's texts; AList is made when missing and needed.
    static void RecordRefFrameTextPositions(TUndoList*& AList, TDocPage* APage, TGdrLine* AFrame);

protected:
    std::vector<TUndoItem*> FItems;
    int FMaxUndoItems = 0;
    int FUndoing = 0;
    // Raises when the list is being undone.
    void CheckRecording() const;
    // Makes the list's item; the document history makes titled ones.
    virtual TUndoItem* MakeItem(TUndoFunction AFunction, TDocPage* APage, TObject* AUndoObject,
                                TMainObject* AChangeObject);
};

// The ends of ALine that are in no group forget the group a copy may have left them in
// OldJointTo, so a line put back re-enters only the groups it left.
void ClearStaleOldJoins(TGdrLine* ALine);

// The class of the lists that collect the inverses of an undo.
class TUndoListRedoItems : public TUndoList {
public:
    TUndoListRedoItems() : TUndoList(0) {}
};
