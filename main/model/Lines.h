#pragma once

// The line list of a page or figure (TLines) and the routines that join line points and split
// lines: CompareAndJoinPoints and JoinPointsAndSplit.

#include "model/Joins.h"
#include "model/Line.h"
#include "model/ModelTypes.h"
#include "model/PointGrid.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Which lines a line search considers.
enum TFindLineMode {
    fm_All,
    fm_Electrical,
    fm_NoneElectrical
};

// Asked by the searches after every object that did not match; true stops the search.
using TAbortFunction = std::function<bool()>;

// The internal ids a united line keeps.
struct TUnitedInternalIDs {
    Integer PIDID = 0;
    Integer ID = 0;
    Integer OleID = 0;
};

class TLineIndex;
class TBandSpans;
class TGdrText;
class TTagStrings;
class TTexts;
class TReferenceID;  // one designation of a store (main/designations)
class TReferenceIDs; // a designation store (main/designations)

// The lines of a page or figure. Lists own their lines as every object list does: removing a
// line never frees it, releasing the list (delete) does. A list with an owner (the page or
// figure) tells its lines that they lie on it, and with NotifyPage reports them to the page.
class TLines : public TObjectList {
public:
    explicit TLines(int ALimit = 0);
    ~TLines() override;
    void ObjectNotify(TObject* Item, TListNotification Action) override;

    // The line at AIndex; nil for an entry that is no line.
    TGdrLine* Line(int AIndex) const;
    TObject* Owner() const { return FOwner; }
    void SetOwner(TObject* Value) { FOwner = Value; }
    bool NotifyPage() const { return FNotifyPage; }
    void SetNotifyPage(bool Value) { FNotifyPage = Value; }
    // Where the next position search starts.
    int FoundIndex() const { return FFoundIndex; }
    void SetFoundIndex(int Value) { FFoundIndex = Value; }

    virtual void ClearObjGrps();

    // ---- inserting and removing
    void InsertLine(TGdrLine* ALine) { Add(ALine); }
    void DeleteLine(TGdrLine* ALine) { Remove(ALine); }
    // Removes the segments that start at a segment-selected point and frees the points left in
    // no remaining stretch (they leave their groups in Joins); each remaining stretch becomes a
    // new line at the end of the list (drawn with DoDraw). ALine leaves the list and is freed.
    // The number of new lines, or -1 when no segment was selected: then the whole line went.
    int RemoveLine(TDrawControl* ADCt, bool DoDraw, TGdrLine* ALine, TJoins* Joins);
    // False when the line may not be removed (a line joined to signals with unselected points).
    bool CheckRemoveLine(const TGdrLine* ALine) const;
    // Drops blind ends: an end point joined to nothing that repeats its neighbour or turns back
    // onto the segment before it. A line left without length goes (RemoveLine). The number of
    // lines changed or removed.
    int RemoveBlinds(TJoins* Joins);
    // Puts NewLine (a copy of ALine when nil) in ALine's place; with KeepPoints it takes ALine's
    // point objects, otherwise copies whose ends take the places of ALine's ends in their join
    // groups. ALine leaves the list and is not freed; false when it was not in the list.
    bool ExchangeLines(TGdrLine* ALine, TGdrLine*& NewLine, bool KeepPoints);
    // Cuts ALine after ALPoint: a new line (appended) starts with a copy of APoint (of ALPoint
    // when nil) and takes the points after ALPoint; ALine ends at ALPoint and a copy of APoint.
    // Nil when ALPoint is not a point of ALine before its last one.
    TGdrLine* SplitLine(TGdrLine* ALine, TJoinPoint* ALPoint, const TJoinPoint* APoint);
    // The internal ids the union of L1 and L2 keeps: L1's, each replaced by L2's where 0.
    static TUnitedInternalIDs GetUnitedInternalIDs(const TGdrLine* L1, const TGdrLine* L2);

    // ---- copies, states, layers
    // Copies of the lines; with OnlySelected copies of their segment-selected stretches, each a
    // line of its own. The caller frees the result.
    TLines* Copy(bool OnlySelected) const;
    void UnSelectAllSegments();
    void SelectAllSegments();
    void ScaleLines(double AScale, const T3DLongPoint& ARef, bool Allways);
    void VisibleStatus(bool& AnyVisible, bool& AnyInVisible) const;
    // Adds the absolute values of the non-zero states, once each, keeping AList ascending.
    void GetStates(std::vector<Integer>& AList) const;
    bool ValidState(Integer AState) const;
    bool HasStates() const;
    void MoveLay(Integer ALay, Integer NewLay);
    // Frees the lines of the layer.
    void RemoveLay(Integer ALay);
    void SortByLineLength();
    void ClearEndPointsProcessed();
    void ClearCableWire();
    void ClearMoveLegalFlag();
    void SetShowSignal(bool Value);
    void SetElectrical(bool Value);
    void AllToNormalLines();
    bool LinesOwnedByRouter() const;
    // Some line point shares a join group with a pin of a placed symbol.
    bool AnyConnectedSymbols() const;

    // ---- drawing (with line gaps at crossings when the context asks for them)
    void Draw(TDrawControl* ADCt);
    // The table of the bands each line reaches (BandSpans.h), and a share's part of it; lines
    // drawn with gaps are drawn whole by every band.
    void AddBandSpans(TBandSpans& ASpans, const TDrawControl& ADCt) const;
    void FillBandSpans(const TDrawControl& ADCt, TBandSpans& ASpans, int AShare) const;
    void UnDraw(TDrawControl* ADCt);
    void OffsDraw(TDrawControl* ADCt, Integer AState, Integer AltPenWidth, TColor AltPenIndex,
                  const T3DLongPoint& MoveOffset);
    void OffsUnDraw(TDrawControl* ADCt, Integer AState, Integer AltPenWidth,
                    const T3DLongPoint& MoveOffset);
    // Every line but AExcept, exclusive-or in AColor.
    void HighLight(TDrawControl* ADCt, bool WithMarkers, TColor AColor,
                   const TMainObject* AExcept = nullptr);
    // The crossings where a line is interrupted (the flatter of two crossing wires).
    std::vector<std::vector<TLineGap>> LineGaps() const;

    // ---- extents
    void LinesLongBox(TLongBox& ABox) const;
    void LinesLongRect(TLongRect& ARect) const;
    void LinesVisibleLongRect(TLongRect& ARect, Integer AState) const;
    // Extends the screen rectangle ARect, larger Y in Top as every screen rectangle of objects.
    void LinesRect(TDrawControl* ADCt, TRect& ARect) const;
    // ARect becomes the largest rectangle around its centre that no straight segment of the
    // lines cuts (FindFreeRectAroundCentre; FreeRect.cpp).
    void LinesInsideRect(TLongRect& ARect, const TLongPoint& APoint) const;

    // ---- finders
    // The line at APoint within ASearchSnap (see main/model/README.md, "Finding lines"):
    // points first, then segments, cycling from the found index; APoint moves onto the line.
    TGdrLine* PosFindLineAndPoint(T3DLongPoint& APoint, bool UseZ, Byte ALay,
                                  const TSnap& ASearchSnap, const TSnap& ASnap, double APageScale,
                                  TFindLineMode FindLineMode, TJoinPoint*& APLPoint,
                                  bool& StartOfSeg, bool& PointHit, Integer& FindLay,
                                  Integer AState, const TAbortFunction& OnCheckAbort = {});
    // The first line that holds the point object; AIndex gets the point's index.
    TGdrLine* PointFindLine(const TStatusPoint* APoint, int& AIndex) const;
    int PointFindNumberOfLinesContainingThisPoint(const TStatusPoint* APoint) const;
    // The line with a segment between the two positions (either way), with its first point.
    TGdrLine* PosFindSegment(const T3DLongPoint& StartPoint, const T3DLongPoint& EndPoint,
                             TStatusPoint*& APoint) const;
    // The first line on ALay (any layer for -1) with a point or a segment at APos exactly.
    TGdrLine* LineAtPos(const T3DLongPoint& APos, Integer ALay) const;
    // A new borrowing list of the lines with a point in the box on ALay (-1: any); nil when
    // none. The points' selection marks are set as InArea does.
    TObjectList* AreaFindLines(const TLongBox& ABox, Integer ALay) const;
    // The lines whose extents meet ALine's: all, those drawn after it or before it.
    void FindOverlappingLines(bool IncludeCurrent, TOverlapMode AMode, TObjectList*& FoundLines,
                              const TGdrLine* ALine) const;
    void FindPartLine(TLines*& FoundLines) const;
    void FindPartLinesByName(const String& AName, TLines*& FoundLines) const;
    // The lines (all points selected) and the signal and wire-number symbols (cables with
    // WithCables) that continue ALine from APoint through plain joins up to the next branching.
    TObjectList* SelectToIntersect(TGdrLine* ALine, TJoinPoint* APoint, bool WithCables) const;
    void GetLineAngle(TGdrLine* ALine, TJoinPoint* APoint, bool IsLinePoint, TJoins* Joins,
                      TXYDirection& AOrient, Integer& AAngle) const;
    void GetAreaRects(Integer Layer, TColor APenIndex, Integer AState, TObjectList*& Areas) const;

    // ---- texts of the part lines: the text-list operations over every part line's texts
    // data tags
    bool HasDataTagNos() const;
    void ClearDataTagNos();
    // Asks every line (TGdrLine::SetDataTagNos); true when any found a number.
    bool SetDataTagNos();
    bool SetDataTagGroup(Integer AGroupNo, bool CleanText);
    bool GroupNoFound(Integer AGroupNo) const;
    bool SetDataList(Integer AGroupNo, TStrings* AList, TReferenceIDs* AReferenceIDs);
    // Each line is the owner of its texts' entries.
    void GetDataList(Integer AGroupNo, TTagStrings* AList, TStrings* ANames, bool WithRefIDs,
                     Integer& NextGrpNo) const;
    void GetUsedDataTagGrp(TDataTagGroups& AList) const;
    // The own texts of the lines' line data fields (400-409), each once.
    void GetLineDataFieldNames(TStrings* AList) const;
    // linked texts
    void LinkIDFindTexts(TObject* APage, TObject* ARefObj, Integer ALinkID,
                         TObjectList*& FoundTexts) const;
    void GetLinkedTexts(TTexts*& FoundTexts) const;
    // Finders over the texts of the visible part lines. A line text type (tt_LineName ..
    // tt_LineFunction) or the symbol type its slot holds (tt_SymbolName .. tt_SymbolFunction)
    // chooses the slot, tt_None takes any text, other types find nothing. A text on layer 0
    // counts on its line's layer. PosFindLineTextType answers the first text hit (see
    // TTexts::PosFindTextType) with its line, nil when none.
    TGdrText* PosFindLineTextType(TMainTextType ATextType, bool InvisibleTo,
                                  const T3DLongPoint& APoint, bool UseZ, Byte ALay,
                                  const TSnap& ASnap, Integer& FindLay, TGdrLine*& ALine,
                                  const TAbortFunction& OnCheckAbort = {}) const;
    void AreaFindLineTextsTypeInsert(TMainTextType ATextType, const TLongBox& AArea, Integer ALay,
                                     bool InvisibleToo, TTexts*& FoundTexts) const;
    // ---- reference frames (the lines whose LineObjectType is ot_RefFrame, IRefFrameLine)
    // Each adds its finds to FoundFrames, a borrowing list made when nil, in list order.
    void FindRefFrames(TLines*& FoundFrames) const;
    // The frames whose name holds ARefID in some aspect.
    void ReferenceIdFindRefFrames(const TReferenceID* ARefID, TLines*& FoundFrames) const;
    // The frames whose name holds ARefID's designations in AAspect, or in all three without one.
    void ReferenceIDsFindRefFrames(const TRefIDRec& ARefID, std::optional<TAspectKind> AAspect,
                                   TLines*& FoundFrames) const;
    // The first frame text hit at APoint, frames in list order, each its name text before its
    // description texts; a blank text does not count, nor a hidden frame's unless FindLay is -1.
    // AFrame gets the frame; nil when none.
    TGdrText* PosFindRefFrameText(const T3DLongPoint& APoint, bool UseZ, Byte ALay,
                                  const TSnap& ASnap, Integer& FindLay, TGdrLine*& AFrame,
                                  const TAbortFunction& OnCheckAbort = {}) const;
    // The frames' texts inside the area on ALay (-1: any) join FoundTexts (made when nil).
    void AreaFindRefFrameTextsInsert(const TLongBox& AArea, Integer ALay, bool InvisibleToo,
                                     TTexts*& FoundTexts) const;
    // designations of the name texts and of the frames' names (nothing for plain name texts)
    void CheckAndInsertReferenceIDs(TReferenceIDs* AReferenceIDs);
    void GetUsedReferenceIDs(TReferenceIDs* AReferenceIDs) const;
    bool ReferenceIDInUse(const TReferenceID* ARefID) const;

    // ---- joining and cleaning up
    void UniteJointEqualLines(TJoins* Joins);
    void RemoveZeroVectors(TJoins* Joins);
    // Joins the line ends that lie at one spot on one layer, as CompareAndJoinPoints called for
    // every pair of ends in list order would, in time proportional to the number of ends.
    void JoinCoincidentLineEnds(TJoins*& Joins);
    // Joins the lines passing within ARadius of APoint on ALay there (splitting them).
    void JoinCrossingLinesAt(const T3DLongPoint& APoint, Integer ARadius, Byte ALay,
                             TJoins*& Joins);

private:
    friend class TLineIndex;
    // Calls AVisit for every reference frame in list order until it answers true; true then.
    bool ForEachRefFrame(const std::function<bool(TGdrLine&, IRefFrameLine&)>& AVisit) const;
    void DrawAll(TDrawControl* ADCt, bool AErase);
    // The search grid, up to date; nil while the list is walked instead.
    TLineIndex* Index() const;
    void DropIndex() const;
    // The indices, ascending, of the lines that may hold APoint.
    std::vector<int> LinesAt(const TStatusPoint* APoint) const;
    std::vector<int> LinesAt(const T3DLongPoint& APos) const;
    // The indices, ascending, of the lines with a text that a flat search can hit at APoint,
    // and of every reference frame; false when the search walks the list (a 3-D search, one
    // asking whether to stop after each line).
    bool TextCandidates(const T3DLongPoint& APoint, bool UseZ, const TSnap& ASnap,
                        const TAbortFunction& OnCheckAbort, std::vector<int>& AOut) const;

    TObject* FOwner = nullptr;
    int FForeign = 0; // entries that are not lines
    bool FNotifyPage = false;
    int FFoundIndex = 0;
    mutable std::unique_ptr<TLineIndex> FIndex;
    mutable std::uint64_t FIndexStaleAt = ~std::uint64_t(0);
    mutable int FQueriesAtRevision = 0;
    mutable TSearchGridCache<TPointGrid> FTextGrid;
};

// Joins A (a point of LineA) and B (of LineB) when they lie at one spot on one layer; Joins is
// made (capacity 25) when nil. Nothing when both are joined already.
void CompareAndJoinPoints(TJoinPoint* A, TJoinPoint* B, Integer LayA, Integer LayB, TGdrLine* LineA,
                          TGdrLine* LineB, TLines* Lines, TJoins*& Joins);
// Joins APoint (a point of ALine, or a connection) to ATarget (a point of ALine2 or a
// connection) in one group of AJoins, splitting lines where needed (see main/model/README.md);
// the new piece split off ALine2, or nil.
TGdrLine* JoinPointsAndSplit(TGdrLine* ALine, TGdrLine* ALine2, TLines* ALines, TJoins* AJoins,
                             TJoinPoint* APoint, TJoinPoint* ATarget, bool StartOfSeg,
                             bool PointHit);

// Moves Other's members into Keep; Other leaves AJoins and is freed when listed there.
void MergeJoinGroups(TJoins* AJoins, TJoin* Keep, TJoin* Other);
// Takes a point that is about to go out of its group (through AJoins when given).
void DetachPoint(TJoinPoint* APoint, TJoins* AJoins);
