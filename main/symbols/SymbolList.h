#pragma once

// The list of placed symbols of a page, an area or a search result: membership, drawing in the
// two layer passes, the finders by text, type, library type, designation and area, the forwarded
// bulk operations and the point searches of the editing tools and the cursor search.
//
// The list does not free a symbol on removal; the operations that free one say so. Finders that
// take a result list create it on their first hit and leave it nil otherwise; result lists borrow
// their symbols (release them with FreeKeepObjects).

#include "designations/RefIDKinds.h"
#include "model/Lines.h"
#include "model/ModelTypes.h"
#include "model/PointGrid.h"
#include "symbols/Symbol.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TBandSpans;
class TDrawOrderList;
class TGdrLine;
class TJoins;
class TLines;
class TReferenceID;
class TReferenceIDs;
struct TRefIDRec;

constexpr int ObjectTypeCount = ot_BusBar + 1;
using TObjectTypeSet = TSet<TObjectType, ObjectTypeCount>;

// The contact figure of a reference (drawn as the contacts of related symbols) answers a point
// search with the contact object under the point; the contact figure's library registers it.
// Without it a contact figure finds nothing.
using TRefContactPosFindHook = std::function<TMainObject*(
    TMainObject* AContactFigure, TDrawControl* ADCt, const T3DLongPoint& APoint)>;
void SetRefContactPosFindHook(TRefContactPosFindHook AHook);
bool HasRefContactPosFindHook();

struct TSymbolListTagServices;
// The symbols' share of the container's data-tag operations; RegisterSymbols() installs it.
TSymbolListTagServices SymbolListTagServices();

class TSymbolIndex;
class TPinTextIndex;

class TSymbols : public TObjectList {
public:
    explicit TSymbols(int ALimit = 0);
    ~TSymbols() override;
    void ObjectNotify(TObject* Item, TListNotification Action) override;

    // The placed symbol at AIndex; nil for another entry.
    TGdrSymbol* Symbol(int AIndex) const;
    bool NotifyPage() const { return FNotifyPage; }
    void SetNotifyPage(bool Value) { FNotifyPage = Value; }
    // Changes with every symbol added or removed and every order written back. No two lists
    // share a value, so a list freed and made again at the same address is told apart.
    std::uint64_t ListRevision() const { return FListRevision; }
    // The symbols that carry references, in list order, made again only when an entry changed
    // (also in place, unnoticed by the revision) or ReferenceStateRevision moved on: a pass over
    // the pages then reads each page's few instead of every symbol.
    const std::vector<TGdrSymbol*>& SymbolsWithReferences() const;
    // Where the next cycling point search resumes.
    Integer FoundCount() const { return FFoundCount; }
    void SetFoundCount(Integer Value) { FFoundCount = Value; }

    virtual void ClearObjGrps();

    // ---- membership
    void InsertSymbol(TGdrSymbol* ASymbol) { Add(ASymbol); }
    void DeleteSymbol(TGdrSymbol* ASymbol) { Remove(ASymbol); }
    // Erases (a failure to erase is logged, the removal goes on), takes the pins out of their
    // join groups and removes the symbol, freeing it with DisposeIt.
    void RemoveSymbol(TDrawControl* ADCt, TGdrSymbol* ASymbol, TJoins* Joins, bool DisposeIt);
    void RemoveSymbols(TDrawControl* ADCt, TJoins* Joins);
    // Frees the symbols of the layer; the others keep their order.
    void RemoveLay(Byte ALay);
    void MoveLay(Byte ALay, Byte NewLay);
    // Collapses every line-connect symbol into the lines it joins, then frees it.
    void RemoveLineConnects(TLines* ALines);

    // ---- drawing
    void Draw(TDrawControl* ADCt, TMainObject* APage, TDrawOrderList* DrawOrderList);
    // The table of the bands each symbol reaches (BandSpans.h), and a share's part of it.
    void AddBandSpans(TBandSpans& ASpans) const;
    void FillBandSpans(const TDrawControl& ADCt, TBandSpans& ASpans, int AShare) const;
    void UnDraw(TDrawControl* ADCt, TMainObject* APage);
    void HighLight(TDrawControl* ADCt, TMainObject* APage);
    void TextTypeDraw(TDrawControl* ADCt);

    // ---- copies and order
    // Copies of every symbol; the caller owns list and copies.
    TSymbols* Copy() const;
    // The same symbols in the same order (a borrowing list).
    TSymbols* CopySequence() const;
    // Writes OldSequence back into ASymbols when it holds exactly the same symbols in another
    // order; otherwise nothing changes.
    static void RestoreSequence(TSymbols* ASymbols, const TSymbols* OldSequence);
    TGdrSymbol* GetFirstSymbol() const;
    void GetSymbolObjects(const TObjectList* SrcList);

    // ---- sorting and names (the component rules are in SymbolListComponents.h)
    // Sorts with AMethod, then puts the list's own compare routine back, also when it raises.
    void SortSymbols(const TSortProcedure& AMethod);
    // The full names of the symbols of those object types, once each, sorted; with WithData each
    // name carries the first such symbol's DataList. The caller owns the list and the data
    // lists; nil when no symbol has such a type.
    TNameStringList* NameList(const TObjectTypeSet& AObjectTypes, bool WithData) const;

    // ---- data tags (SymbolTags.cpp), each symbol in list order
    // Line-connect symbols also fill their name text, move the line ends of ALines onto their
    // named pin and leave the list (freed).
    bool SetDataList(Integer AGroupNo, TStrings* AList, TReferenceIDs* AReferenceIDs,
                     TLines* ALines);
    void GetDataList(Integer AGroupNo, TTagStrings* AList, TStrings* ANames, bool WithRefIDs,
                     Integer& NextGrpNo) const;
    void GetUsedDataTagGrp(TDataTagGroups& AList) const;
    void LinkIDFindTexts(TObject* APage, Integer ALinkID, TObjectList*& FoundTexts) const;
    void GetLinkedTexts(TTexts*& FoundTexts) const;
    bool GroupNoFound(Integer AGroupNo) const;
    bool HasDataTagNos() const;
    void ClearDataTagNos();
    bool SetDataTagNos();
    bool SetDataTagGroup(Integer AGroupNo, bool CleanText);
    // The data fields' database field names of the page head symbols.
    void GetUsedDBFieldNames(TStrings* AList) const;

    // ---- finders by text (a blank text finds nothing)
    void TextFindSymbols(TStatusObject* APage, TMainTextType ATextType, bool WithSubName,
                         const String& AText, TSymbols*& FoundSymbols) const;
    void TextFindSymbolsNotProcessed(TStatusObject* APage, TMainTextType ATextType,
                                     bool WithSubName, const String& AText,
                                     TSymbols*& FoundSymbols) const;
    void TextFindSymbolsObject(TStatusObject* APage, const TObjectTypeSet& AObjectTypes,
                               TMainTextType ATextType, const String& AText, bool WithSubName,
                               bool WithWildCards, TSymbols*& FoundSymbols) const;
    void TextFindSymbolsType(TSymbolType AType, TMainTextType ATextType, const String& AText,
                             bool WithSubName, bool WithWildCards, TSymbols*& FoundSymbols) const;
    TGdrSymbol* TextFindSymbol(bool FindFirst, TMainTextType ATextType, const String& AText) const;
    TGdrSymbol* TextFindNextSymbol(Integer& SymbolIndex, TMainTextType ATextType,
                                   const String& AText) const;
    TGdrSymbol* TextFindNextSymbolType(Integer& SymbolIndex, TSymbolType ASymbolType,
                                       TMainTextType ATextType, bool WithSubName,
                                       const String& AText) const;
    TGdrSymbol* TextFindSymbolType(TSymbolType ASymbolType, TMainTextType ATextType,
                                   bool WithSubName, const String& AText) const;
    TGdrSymbol* TextFindSymbolObject(const TObjectTypeSet& AObjectTypes, TMainTextType ATextType,
                                     const String& AText) const;
    TGdrSymbol* PinTextFindNextSymbol(Integer& SymbolIndex, Integer& PinIndex,
                                      TMainTextType ATextType, const String& AText) const;
    TGdrSymbol* TextPointerFindSymbol(TMainTextType ATextType, const TGdrText* AText,
                                      TConnection*& AConnection) const;
    void TextReferenceIdFindSymbols(const String& ARefID, TAspectKind Aspect,
                                    TSymbols*& FoundSymbols) const;
    // One step of the find-and-replace walk.
    TGdrText* FindSymbolText(TFindTextRec& FindTextRec) const;

    // ---- finders by kind, library type and grouping
    void FindSymbolsObject(const TObjectTypeSet& AObjectTypes, TSymbols*& FoundSymbols) const;
    void FindSymbolsType(TSymbolType AType, TSymbols*& FoundSymbols) const;
    bool AnyOfType(TSymbolType AType) const;
    bool AnyNOTOfType(TSymbolType AType) const;
    bool AnySymbolsOffType(const TObjectTypeSet& AObjectTypes) const;
    bool OneTypeOnly(TSymbolType ASymbolType) const;
    TGdrSymbol* LibTypeFindSymbol(bool FindFirst, const TGdrLibType* ALibType) const;
    void LibTypeFindSymbols(const TGdrLibType* ALibType, TSymbols*& FoundSymbols) const;
    void PASLibNameFindSymbols(const String& ALibName, TSymbols*& FoundSymbols) const;
    bool SameLibTypesSelected() const;
    TSymbols* FindSymbolsInObjGrp(Integer aObjGrpID) const;
    TGdrSymbol* ConnectionFindSymbol(const TConnection* AConn, Integer& AIndex) const;
    TSymbols* JoinSignalRefFindSymbols(const TGdrLine* ALine) const;
    Integer JoinSignalRefCountSymbols(const TGdrLine* ALine) const;
    // The lines the join-signal references point at, sorted, each once.
    std::vector<const TGdrLine*> JoinSignalRefLines() const;
    bool AnyJoinSignalRefs() const;
    Integer GetInsertionPoints(Integer ADist, TGdrSymbol*& P1, TGdrSymbol*& P2,
                               bool& Horizontal) const;

    // ---- finders by designation; ARefFrame is the frame's line (its rectangle limits the
    // search), nil for the whole list
    bool ReferenceIDInUse(const TGdrLine* ARefFrame, const TReferenceID* ARefID) const;
    void ReferenceIdFindSymbols(const TGdrLine* ARefFrame, const TReferenceID* ARefID,
                                TSymbols*& FoundSymbols) const;
    void ReferenceIDsFindSymbols(const TGdrLine* ARefFrame, const TRefIDRec& ARefID,
                                 std::optional<TAspectKind> Aspect, TSymbols*& FoundSymbols) const;
    void FindSymbolsInReferemceFrame(const TGdrLine* ARefFrame, TSymbols*& FoundSymbols) const;
    void ChangeReferenceIDs(const TGdrLine* ARefFrame,
                            const TAspectDictionary<TReferenceID*>& OldIDs,
                            const TAspectDictionary<TReferenceID*>& NewIDs);
    void FindSymbolsForReference(bool WithSignals, bool WithWireNos,
                                 const TAspectKindSet& ACheckAspects, const TRefIDRec& OldIDRef,
                                 TSymbols*& FoundSymbols) const;

    // ---- finders by area (ALay below 0: every layer)
    TSymbols* AreaFindSymbols(bool AllTypes, const TLongBox& AArea, Integer ALay) const;
    TSymbols* AreaFindIntersectingSymbols(bool AllTypes, const TLongBox& AArea, Integer ALay) const;
    // The pins in the area and, parallel to them, their symbols.
    TConnections* AreaFindConnections(const TLongBox& AArea, Integer ALay, bool SignalsTo,
                                      TSymbols*& ASymbols) const;
    void AreaFindSymbolTextsInsert(const TLongBox& AArea, Integer ALay, TTexts*& FoundTexts) const;
    void AreaFindSymbolTextsTypeInsert(TMainTextType ATextType, const TLongBox& AArea, Integer ALay,
                                       bool InvisibleToo, TTexts*& FoundTexts) const;
    void AreaFindRefTextsInsert(const TLongBox& AArea, Integer ALay, bool InvisibleToo,
                                TTexts*& FoundTexts) const;
    void AreaFindPinTextsInsert(const TLongBox& AArea, Integer ALay, TTexts*& FoundTexts) const;
    void AreaFindPinTextsTypeInsert(TMainTextType ATextType, const TLongBox& AArea, Integer ALay,
                                    bool InvisibleToo, TTexts*& FoundTexts) const;

    // ---- bounds
    void SymbolsLongBox(TLongBox& ABox) const;
    void SymbolsLongRect(TLongRect& ARect, bool RefRect, bool WithTexts, bool InvisibleToo) const;
    void SymbolsRect(TDrawControl* ADCt, TRect& ARect) const;
    void GetAreaRects(Integer Layer, TColor APenIndex, TObjectList*& Areas) const;

    // ---- forwarded to every symbol in list order
    void ClearProcessed();
    void ClearSelected();
    void SetSelected();
    void UpdateSymbolBox();
    void ClearConnectionsProcessed();
    void ClearMoveLegalFlag();
    void ClearContactRefs();
    void ReCreateReference();
    void ReCreateRelayReference();
    void RelinkDataFields();
    void SetLibTypesUsed();
    void FindLibTypeUsed(TMainObject* ALibType, TObjectList*& FoundList) const;
    void CheckAndInsertLibTypes(TLibTypes* LibTypes, IDataLink* DataLink);
    void CheckAndInsertReferenceIDs(TReferenceIDs* ReferenceIDs);
    void GetUsedReferenceIDs(TReferenceIDs* ReferenceIDs) const;
    void ScaleSymbols(double AScale, const T3DLongPoint& ARef);
    void SetJoinSignalLine(TGdrLine* ALine, TStatusPoint* APoint);
    void UnJoinSignals();
    void GetPLCAddresses(TNameStringList*& OutPuts, TNameStringList*& InPuts);
    void CheckNamePreChar(QChar APreChar);
    // Every symbol's plain objects into ADst.
    void Explode(TFigurObject* ADst);
    // The references of all pins.
    Integer ConnReferenceCount() const;
    void GetSymbolDataFieldNames(TStringList* AList) const;
    void GetSymbolDataFieldValues(TStringList* AList) const;
    bool AnyConnectedLines() const;
    bool HasNetList() const;
    bool CurrentPathSymbols() const;
    void VisibleStatus(bool& AnyVisible, bool& AnyInVisible) const;

    // ---- joins of pins
    // Joins the pins that meet (one spot, one layer); with ASymbol only its pins against all.
    void CheckAndPosJoinConnections(TGdrSymbol* ASymbol, TJoins*& Joins);
    bool LastJoinedSignal(const TGdrSymbol* ASymbol, bool& Segment, bool& Line) const;

    // ---- point searches (see main/symbols/README.md, "Symbol list")
    TGdrSymbol* PosFindSymbol(const T3DLongPoint& APoint, bool UseZ, Byte ALay, const TSnap& ASnap,
                              bool DoConnectionHit, bool AllSymbol, bool SaveCount,
                              TConnection*& AConnectionHit, Integer& FindLay,
                              const TAbortFunction& OnCheckAbort = {});
    // A symbol on S's layer, no measure, whose box holds APos and whose position is nearer.
    TGdrSymbol* SelectOtherSymbolIfCloserReference(const T3DLongPoint& APos, TGdrSymbol* S);
    TGdrSymbol* PosFindSymbolAndConnection(const T3DLongPoint& APoint, bool UseZ, bool AllSymbol,
                                           bool SaveCount, Byte ALay, const TSnap& ASnap,
                                           TConnection*& AConnection, Integer& FindLay,
                                           const TAbortFunction& OnCheckAbort = {});
    TConnection* PosFindConnection(const T3DLongPoint& APoint, bool UseZ, Byte ALay,
                                   const TSnap& ASnap, TGdrSymbol*& ASymbol) const;
    // The pin finder of placing: a bus bar's end pins are refused, a found pin pulls APoint onto
    // itself, and a point over a bus bar without a pin is pulled onto the bar.
    TConnection* PosFindConnectionEx(const TSnap& ASnap, T3DLongPoint& APoint, TGdrSymbol*& ASymbol,
                                     Byte ALay, bool UseZ) const;
    TGdrText* PosFindSymbolText(const T3DLongPoint& APoint, bool UseZ, Byte ALay,
                                const TSnap& ASnap, TStatusPoint*& ARefObject,
                                TTexts*& AOwner) const;
    TGdrText* PosFindSymbolTextType(TDrawControl* ADCt, TMainTextType ATextType,
                                    const T3DLongPoint& APoint, bool UseZ, Byte ALay,
                                    const TSnap& ASnap, Integer& FindLay, TStatusPoint*& ARefObject,
                                    TTexts*& AOwner, const TAbortFunction& OnCheckAbort = {});
    TGdrText* PosFindPinText(const T3DLongPoint& APoint, bool UseZ, Byte ALay, const TSnap& ASnap,
                             TGdrSymbol*& ASymbol, TMainObject*& AConnection,
                             TTexts*& AOwner) const;
    TGdrText* PosFindPinTextType(TMainTextType ATextType, const T3DLongPoint& APoint, bool UseZ,
                                 Byte ALay, const TSnap& ASnap, Integer& FindLay,
                                 TGdrSymbol*& ASymbol, TMainObject*& AConnection, TTexts*& AOwner,
                                 const TAbortFunction& OnCheckAbort = {}) const;
    TGdrText* PosFindRefText(TDrawControl* ADCt, const T3DLongPoint& APoint, bool UseZ, Byte ALay,
                             const TSnap& ASnap, Integer& FindLay, TMainObject*& ARefObject,
                             const TAbortFunction& OnCheckAbort = {}) const;
    TGdrSymbol* PosFindReference(TDrawControl* ADCt, const T3DLongPoint& APoint, Byte ALay,
                                 signed char TextCorner, TObject*& RefPage, TObject*& RefObj,
                                 bool& OrInUsed) const;
    TGdrSymbol* PosYFindSignal(Integer AY, Byte ALay) const;
    bool CheckSymbolOnSymbol(const TGdrSymbol* ASymbol, const T3DLongPoint& APoint, Byte ALay,
                             const TSnap& ASnap, bool UseSymbolObjectSnap) const;
    void FindOverlappingSymbols(bool IncludeCurrent, TOverlapMode OverlapMode, TGdrSymbol* ASymbol,
                                TSymbols*& FoundSymbols) const;

private:
    friend class TSymbolIndex;
    template <class F> void ForEachSymbol(F&& AStep) const;
    // AVisit sees every symbol in list order; then a line-connect symbol moves the line ends of
    // ALines onto its pins and is freed. The list is packed once.
    void CollapseLineConnects(TLines* ALines, const std::function<void(TGdrSymbol&)>& AVisit);
    // The first (FindFirst) or last symbol for which AMatch holds.
    TGdrSymbol* FindOne(bool FindFirst, const std::function<bool(TGdrSymbol&)>& AMatch) const;
    void FindAll(int ACapacity, TSymbols*& FoundSymbols,
                 const std::function<bool(TGdrSymbol&)>& AMatch) const;
    // The search grid, nil while the list is small or the grid does not pay yet.
    const TSymbolIndex* Index() const;
    // The indices of the symbols whose hit regions can hold APoint with the catch distance
    // AReach, ascending; false when every symbol must be tried.
    bool Candidates(const T3DLongPoint& APoint, Integer AReach, std::vector<int>& AOut) const;
    // The indices of the symbols whose pins, pin texts or references a flat search can hit at
    // APoint, ascending; false when every symbol must be tried (a 3-D search, one asking
    // whether to stop after each symbol, FindLay 0, which the walk overwrites on its way).
    bool TextCandidates(const T3DLongPoint& APoint, bool UseZ, const TSnap& ASnap,
                        const TAbortFunction& OnCheckAbort, Integer FindLay,
                        std::vector<int>& AOut) const;
    // The indices of the symbols whose pins, pin texts (also anywhere in their rectangles) or
    // references a search may hit at APoint, ascending, for the searches TextCandidates leaves
    // to the walk; false when every symbol must be tried.
    bool PinTextCandidates(const T3DLongPoint& APoint, const TSnap& ASnap,
                           std::vector<int>& AOut) const;
    // The cycling search over the given indices (all when AAll).
    TGdrSymbol* CyclicSearch(const T3DLongPoint& APoint, bool UseZ, Byte ALay, const TSnap& ASnap,
                             bool DoConnectionHit, bool AllSymbol, bool SaveCount,
                             TConnection*& AConnectionHit, Integer& FindLay,
                             const TAbortFunction& OnCheckAbort);

    bool FNotifyPage = false;
    Integer FFoundCount = 0;
    static std::uint64_t NextListRevision();
    std::uint64_t FListRevision = NextListRevision();
    // The revision of the last change that was no append at the end: the grid of a later
    // revision only files the symbols added since.
    std::uint64_t FAppendsSince = FListRevision;
    // Entries that are no symbols; while there are none, Symbol needs no class test.
    int FNonSymbols = 0;
    mutable std::unique_ptr<TSymbolIndex> FIndex;
    mutable std::uint64_t FIndexRevision = 0;
    mutable std::uint64_t FIndexStaleAt = ~std::uint64_t(0);
    mutable int FIndexQueries = 0;
    mutable TSearchGridCache<TPointGrid> FTextGrid;
    mutable TSearchGridCache<TPinTextIndex> FPinTextIndex;
    mutable std::vector<const void*> FWithReferencesOf;
    mutable std::vector<TGdrSymbol*> FWithReferences;
    mutable std::uint64_t FWithReferencesAt = 0;
};
