#pragma once

// The drawing-objects container: everything one drawing surface shows (a page, a selection, the
// clipboard, a sub-drawing on its way in). It holds the symbols, pictures, join groups and
// object groups beside the figure's lists, draws them in their layer passes, erases and
// highlights them, clears and copies itself, joins line ends and pins, and enumerates its lines,
// arcs, symbols and texts as one sequence.

#include "model/FigurObject.h"
#include "symbols/ObjectGroups.h"
#include "symbols/SymbolList.h"

#include <memory>
#include <unordered_set>

class TExtObj;
class TExtObjs;
class TJoins;
class TTagStrings;
struct TRefIDSyntax;
// The data lists of a container's groups, one per group that has data tags; owns them.
using TTagStringsList = rtl::TObjectListOf<TTagStrings>;

// The nine list sizes of a container, in this order.
struct TIndexRecord {
    Integer Symbols = 0;
    Integer Lines = 0;
    Integer Texts = 0;
    Integer DataFields = 0;
    Integer Arcs = 0;
    Integer Pictures = 0;
    Integer Connections = 0;
    Integer SymbolTexts = 0;
    Integer Joins = 0;
};
using PIndexRecord = TIndexRecord*;

// Mounts a copy of a branch symbol onto a line where a parked wire end meets its interior: the
// copy is turned and mirrored, placed onto ALine at APoint (with the container's joins, lines
// and symbols) and inserted into the container; the parked end moves onto the copy's second
// pin, which is returned. Registered with the placing of symbols onto lines; without it such a
// join raises EInvalidOpException.
class TDrawingObjects;
using TBranchMountHook =
    std::function<TConnection*(TDrawingObjects& AContainer, TGdrSymbol& ABranchSymbol,
                               TGdrLine& ALine, const T3DLongPoint& APoint, TJoinPoint* AHitPoint,
                               bool StartOfSeg, TGdrLine& AParkedLine, TJoinPoint& AParkedEnd)>;
void SetBranchMountHook(TBranchMountHook AHook);
bool HasBranchMountHook();

// The data-tag operations of a symbol list, registered with the symbols' tag operations. Until
// then a container that holds symbols raises EInvalidOpException in these operations before it
// changes anything; one without symbols works.
struct TSymbolListTagServices {
    std::function<bool(const TSymbols& AList)> HasDataTagNos;
    std::function<bool(TSymbols& AList)> SetDataTagNos;
    std::function<void(TSymbols& AList)> ClearDataTagNos;
    std::function<bool(TSymbols& AList, Integer AGroupNo, bool CleanText)> SetDataTagGroup;
    std::function<bool(const TSymbols& AList, Integer AGroupNo)> GroupNoFound;
    std::function<void(const TSymbols& AList, TObject* AOwner, Integer ALinkID,
                       TObjectList*& FoundTexts)>
        LinkIDFindTexts;
    std::function<void(const TSymbols& AList, TTexts*& FoundTexts)> GetLinkedTexts;
    // The answers of group AGroupNo into the symbols (their joined lines are ALines).
    std::function<bool(TSymbols& AList, Integer AGroupNo, TStrings* AValues, TLines* ALines,
                       TReferenceIDs* AReferenceIDs)>
        SetDataList;
    // The data-tag pairs of group AGroupNo; NextGrpNo as the texts' data lists have it.
    std::function<void(const TSymbols& AList, Integer AGroupNo, TTagStrings* AValues,
                       TStrings* ANames, bool AskData, bool WithRefIDs, bool WithModels,
                       const TRefIDSyntax& ASyntax, Integer& NextGrpNo)>
        GetDataList;
};
void SetSymbolListTagServices(TSymbolListTagServices AServices);
bool HasSymbolListTagServices();

enum TObjectEnumType {
    foe_None,
    foe_Lines,
    foe_Arcs,
    foe_Symbols,
    foe_Text
};

// Lines, then arcs, then symbols, then free texts; a missing list counts as empty.
class TDrawingObjectsEnumerator {
public:
    explicit TDrawingObjectsEnumerator(const TDrawingObjects* AOwner);
    bool MoveNext() { return DoMoveNext(); }
    TMainObject* Current() const { return DoGetCurrent(); }
    bool DoMoveNext();
    TMainObject* DoGetCurrent() const;

private:
    const TObjectList* ListOf(TObjectEnumType AKind) const;

    const TDrawingObjects* FOwner;
    TObjectEnumType FCurrentObjectType = foe_Lines;
    int FIndex = -1;
};

class TDrawingObjectsEnumerable {
public:
    explicit TDrawingObjectsEnumerable(const TDrawingObjects* AOwner) : FOwner(AOwner) {}
    // The caller owns the enumerator.
    TDrawingObjectsEnumerator* GetEnumerator() const
    {
        return new TDrawingObjectsEnumerator(FOwner);
    }

private:
    const TDrawingObjects* FOwner;
};

class TDrawingObjects : public TFigurObject {
public:
    TDrawingObjects();
    // Frees the object groups, the symbols, the joins and the pictures with their items, then
    // the figure's lists.
    ~TDrawingObjects() override;

    // ---- virtual operations
    virtual void InsertSymbol(TGdrSymbol* ASymbol);
    // Replaces the list reference without freeing the list it held.
    virtual void SetSymbols(TSymbols* Value) { FSymbols = Value; }
    virtual void ClearObjGrps();
    // Copies of the lists, origins, types and the insertion pair (carried over by position).
    TDrawingObjects* Copy() const override;
    // No symbols, lines, texts, data fields, arcs, pins or pictures.
    bool Empty() const override;
    void Draw(TDrawControl* ADCt) override;
    // The tables of the bands that the entries of the own lines, texts and symbols reach
    // (BandSpans.h), made before the bands and filled by each share of the band pool.
    void AddBandSpans(TBandSpans& ASpans, const TDrawControl& ADCt) const;
    void FillBandSpans(const TDrawControl& ADCt, TBandSpans& ASpans, int AShare) const;
    void GetVirtualsAsSymbols(TObjectList* ASymbols) override;
    T3DLongPoint GetOrigo() const override { return FOrigo; }

    // ---- contents
    // Frees the symbols, joins and pictures with their items, then the figure's lists.
    void DisposeObjs();
    // Without InitOnly every list is released and its objects left alive (their keeper frees
    // them); the lists, origins, types and the insertion pair are reset in any case.
    void Clear(bool InitOnly);
    void InsertPicture(TExtObj* APicture);
    void InsertJoin(TJoin* AJoin);
    bool SymbolFound(const TGdrSymbol* ASymbol) const;
    bool PictureFound(const TExtObj* APicture) const;
    bool HasSymbols() const { return FSymbols && FSymbols->Count() > 0; }
    bool HasJoins() const;
    void GetIndexes(TIndexRecord& AIndexRecord) const;

    // ---- properties
    TSymbols* Symbols() const { return FSymbols; }
    TExtObjs* Pictures() const { return FPictures; }
    void SetPictures(TExtObjs* Value) { FPictures = Value; }
    TJoins* Joins() const { return FJoins; }
    TJoins*& JoinsRef() { return FJoins; }
    void SetJoins(TJoins* Value) { FJoins = Value; }
    TObjGrps* ObjGrps() const { return FObjGrp.get(); }
    const TDrawingObjectsEnumerable& AllObjects() const { return FAllObjects; }
    TDrawingObjectsEnumerator* GetEnumerator() const { return FAllObjects.GetEnumerator(); }
    bool HorizontalInsert() const { return FHorizontalInsert; }
    void SetHorizontalInsert(bool Value) { FHorizontalInsert = Value; }
    bool InsertValid() const { return FInsertValid; }
    void SetInsertValid(bool Value) { FInsertValid = Value; }
    const TLongPoint& ISOorigo() const { return FISOorigo; }
    void SetISOorigo(const TLongPoint& Value) { FISOorigo = Value; }
    TGdrSymbol* LeftInsert() const { return FLeftInsert; }
    void SetLeftInsert(TGdrSymbol* Value) { FLeftInsert = Value; }
    TGdrSymbol* RightInsert() const { return FRightInsert; }
    void SetRightInsert(TGdrSymbol* Value) { FRightInsert = Value; }
    const T3DLongPoint& Origo() const { return FOrigo; }
    void SetOrigo(const T3DLongPoint& Value) { FOrigo = Value; }

    // ---- geometry and layers
    void SetMoveablePoint() { TFigurObject::SetMoveablePoint(FOrigo); }
    void OffsetMove(const T3DLongPoint& AOffset);
    void ObjectsLongRect(TLongRect& ARect, bool AllTextRect, bool WithTexts, bool InvisibleToo,
                         bool WithOrigo) const;
    void MoveLay(Integer ALay, Integer NewLay);
    void RemoveLay(Integer ALay);

    // ---- library types and finders
    void SetLibTypesUsed();
    void FindLibTypeUsed(TMainObject* ALibType, TObjectList*& FoundList) const;
    void FindPartLines(TLines*& FoundLines) const;
    void FindPartLinesByName(const String& AName, TLines*& FoundLines) const;
    void FindSymbolsObject(const TObjectTypeSet& AObjectTypes, TSymbols*& FoundSymbols) const;
    void FindSymbolsType(TSymbolType AType, TSymbols*& FoundSymbols) const;
    void ReCreateRelayReference();

    // ---- drawing
    void UnDraw(TDrawControl* ADCt);
    // Everything but P (nil: everything); the origin star when X, Y and Z are all non-zero.
    void HighLight(TDrawControl* ADCt, const TMainObject* P);

    // ---- joins
    // The join groups of coinciding line ends and pins, built anew.
    void CreateJoins();
    // Joins the free ends of electrical lines to lines and, with ToSymbols, to pins; with
    // MountingMode and ABranchSymbol a branch is mounted where an end meets a line's interior.
    // With AOnly only those ends are joined (a split keeps an end with its point).
    void JoinParkedLines(bool ToSymbols, bool MountingMode, TGdrSymbol* ABranchSymbol,
                         const std::unordered_set<const TJoinPoint*>* AOnly = nullptr);
    void RemoveJoins();
    // The symbol's free pins that lie inside a line segment are joined to it there.
    void JoinSymbolConnections(TGdrSymbol* ASymbol);
    void JoinConnectionsToCrossingLines();
    void UniteJointEqualLines();
    void RemoveZeroVectors();

    // ---- data tags and linked texts of sub-drawings: symbols, free texts, lines
    bool HasDataTagNos() const;
    bool SetDataTagNos();
    void ClearDataTagNos();
    bool SetDataTagGroup(Integer AGroupNo, bool CleanText);
    bool SubDrawingSectionFound(Integer SecNo) const;
    void LinkIDFindTexts(Integer ALinkID, TObjectList*& FoundTexts) const;
    void GetLinkedTexts(TTexts*& FoundTexts) const;
    // The linked texts get new link ids counting on from MaxTextLinkID.
    void CreateNewTextLinkIDs(Integer& MaxTextLinkID);

    // ---- data lists and models of sub-drawings (pairs: tag number, value)
    // The answers of group AGroupNo into the symbols, free texts and (WithLines) lines; false
    // for an empty list. With FilterModelData the list goes through FilterModelDataList first.
    bool SetDataList(Integer AGroupNo, TStrings* AList, TReferenceIDs* AReferenceIDs,
                     bool WithLines, bool FilterModelData, String& AModelVal);
    virtual void GetDataList(Integer AGroupNo, TTagStrings* AList, TStrings* ANames, bool AskData,
                             bool WithLines, bool WithRefIDs, bool WithModels,
                             const TRefIDSyntax& ARefIDSyntax, Integer& NextGrpNo);
    // AInlist with the model tag's pair expanded into the chosen model's values.
    void FilterModelDataList(Integer AGroupNo, TStrings* AInlist, TStrings* AOutList,
                             String& AModelVal) const;
    // The tags of the group that must be asked, with the model tag.
    void GetModelDataList(const TRefIDSyntax& ARefIDSyntax, Integer AGroupNo, TTagStrings* AList,
                          TStrings* ANames, bool AskData, Integer& NextGrpNo);
    // One TTagStrings per group that has data tags; ALists stays nil when none has any.
    void GetDataTagLists(const TRefIDSyntax& ARefIDSyntax, TTagStringsList*& ALists, bool AskData,
                         bool WithRefIDs, bool WithModels);

protected:
    // ACopy's insertion pair: the symbols at the places of this container's pair.
    void CarryInsertPair(TDrawingObjects& ACopy) const;
    // Puts copies of the object lists into R's empty lists through its list writers.
    void CopyObjectListsTo(TDrawingObjects& R) const;
    // Frees the object lists CopyObjectListsTo fills, and the joins; the application data,
    // titles and everything else that is not an object list stay.
    void DisposeObjectLists();

private:
    // The symbols' tag services; EInvalidOpException while symbols exist and none are there.
    const TSymbolListTagServices* TagServices() const;
    // Joins a line end or pin to the line found at its place (splitting it when needed).
    bool JoinAtPoint(TJoinPoint* APoint, TGdrLine* AOwnLine, Byte ALay, bool ToSymbols,
                     bool MountingMode, TGdrSymbol* ABranchSymbol, bool PinsOnlyInside);

    std::unique_ptr<TObjGrps> FObjGrp;
    TDrawingObjectsEnumerable FAllObjects;
    bool FHorizontalInsert = true;
    bool FInsertValid = false;
    TLongPoint FISOorigo{};
    TJoins* FJoins = nullptr;
    TGdrSymbol* FLeftInsert = nullptr;
    T3DLongPoint FOrigo{};
    TExtObjs* FPictures = nullptr;
    TGdrSymbol* FRightInsert = nullptr;
    TSymbols* FSymbols = nullptr;
};
