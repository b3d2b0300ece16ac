#pragma once
// The paging of a terminal plan's symbol row: every page takes, per column, a run of boxes that
// continues where the page before stopped; wired groups stay on one page when they fit.

#include "tools/plans/terminal/Placement.h"
#include "tools/plans/terminal/RowPrepare.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace termplan {

// (jumper id, jumper number) of jumpers running on past a page end.
using TJumperList = std::vector<std::pair<int, int>>;

class TCSymbolRowPage {
public:
    // A page (ADetailedCalc) or a trial layout of one group.
    TCSymbolRowPage(const TCSymBoxListArray& ASymBoxListArray,
                    const TCConnLineListArray& AConnLineListArray, const std::vector<int>& AFrom,
                    const std::vector<int>& ACount, const std::vector<int32_t>& AStartHeight,
                    int AAdjecentColumn, const TSymbolRowConfig& AConfig, bool ADetailedCalc);

    TCSymBoxListArray SymBoxListArray() const;
    TCConnLineListArray ConnLineListArray() const;
    const TCSymBoxPlacementsObj& Placements() const { return *FPlacements; }
    std::unique_ptr<TCSymBoxPlacementsObj> TakePlacements() { return std::move(FPlacements); }
    const std::vector<TIntList>& GlobalIndexes() const { return FGlobalIndexes; }
    // Per column; empty for a column that is no terminal strip.
    const std::vector<TJumperList>& LaskerBefore() const { return FLaskerBefore; }
    const std::vector<TIntList>& LaskerAfter() const { return FLaskerAfter; }
    const String& DebugStr() const { return FDebugStr; }
    bool CheckAllDrawn() const;

    // Fills the jumper lists from the jumpers that ran on into this page (AUsed), which then
    // holds those that run on past it.
    void ContinueJumpers(const TCSymBoxListArray& APlanColumns, std::vector<TJumperList>& AUsed);

private:
    void AddRepeatedBoxes(const TCSymBoxListArray& APlan, const TCConnLineListArray& ALines,
                          const std::vector<int>& AStart, const std::vector<int>& ALast);

    std::vector<std::unique_ptr<TCSymBoxList>> FColumns;
    std::vector<std::unique_ptr<TCConnLineList>> FLines;
    std::unique_ptr<TCSymBoxPlacementsObj> FPlacements;
    std::vector<TJumperList> FLaskerBefore;
    std::vector<TIntList> FLaskerAfter;
    String FDebugStr;
    std::vector<TIntList> FGlobalIndexes;
};

// One run of boxes per column that belongs together.
class TCSymBoxConnGroup {
public:
    TCSymBoxConnGroup(const std::vector<int>& AFirstSymBox, const std::vector<int>& ACountSymBox,
                      const TCSymBoxListArray& ASymBoxListArray,
                      const TCConnLineListArray& AConnLineListArray,
                      const std::vector<int32_t>& AStartHeight, int AAdjecentColumn,
                      const TSymbolRowConfig& AConfig);
    const std::vector<int>& FirstSymBox() const { return FFirst; }
    const std::vector<int>& CountSymBox() const { return FCount; }
    const std::vector<int32_t>& Height() const { return FHeight; }
    int32_t RequiredSpace();
    // Drops the last boxes of the terminal column and those hanging on them only; the new
    // required space.
    int32_t RemoveSubGroup();
    bool CannotBeSmaller() const { return FCannotBeSmaller; }
    void CalcLocalPlacement();
    void CalcRequiredSpace();
    const TCSymBoxListArray& Columns() const { return FColumns; }
    const TCConnLineListArray& Lines() const { return FLines; }

private:
    void RemoveLastBox(int c);
    int CountHangingBoxes(int ANeighbour, int ABox, int c) const;

    const TSymbolRowConfig& FConfig;
    int FAdjacent;
    std::vector<int> FFirst;
    std::vector<int> FCount;
    TCSymBoxListArray FColumns;
    TCConnLineListArray FLines;
    std::unique_ptr<TCSymBoxPlacementsObj> FLocal;
    int32_t FRequiredSpace = 0;
    std::vector<int32_t> FStartHeight;
    std::vector<int32_t> FHeight;
    bool FCannotBeSmaller = false;
};

class TCSymBoxConnGroupCollection {
public:
    int AddGroup(std::unique_ptr<TCSymBoxConnGroup> AGroup);
    void RemoveAllGroups();
    void RemoveLastGroup();
    // The last group taken out, still alive.
    std::unique_ptr<TCSymBoxConnGroup> ExtractLastGroup();
    bool CheckPageBreakAfterGroup(const TSymbolRowConfig& AConfig) const;
    int Count() const { return int(FList.size()); }
    int32_t Space() const { return FSpace; }
    const std::vector<int>& FirstSymBox() const { return FFirst; }
    const std::vector<int>& CountSymBox() const { return FCount; }

private:
    std::vector<std::unique_ptr<TCSymBoxConnGroup>> FList;
    int32_t FSpace = 0;
    std::vector<int> FFirst;
    std::vector<int> FCount;
    const TCSymBoxListArray* FColumns = nullptr;
    const TCConnLineListArray* FLines = nullptr;
};

class TSymbolRowPages {
public:
    TSymbolRowPages(const TCSymBoxListArray& ASymBoxListArray,
                    const TCConnLineListArray& AConnLineListArray,
                    const TLineOptionsArray& ALineOptionsArray, int AAdjecentColumn,
                    const TSymbolRowConfig& AConfig);
    // The next page for the height of APlaceRectUCS; nullptr when every box was paged.
    std::unique_ptr<TCSymbolRowPage> NextPage(const TRect& APlaceRectUCS);
    bool Eof() const { return FEOF; }
    // The page made last did not fit its height (a group that could not be made smaller).
    bool LastPageOverflows() const { return FOverflow; }
    // Told when a shrink loop used up its attempts: "Time out " and the group's counts, or
    // "Timeout (detailed)" for the page.
    void SetTimeOutProc(std::function<void(const String&)> AProc) { FTimeOut = std::move(AProc); }
    const TLineOptionsArray& LineOptions() const { return FLineOptionsArray; }

    // The counts of the smallest set of boxes from AFirst that belong together.
    std::vector<int> FindConnectedGroup(const std::vector<int>& AFirst) const;
    std::vector<int> FindExtendedGroup(const std::vector<int>& AFirst) const;
    bool IsAtGroupBoundary(const std::vector<int>& AFirst) const;

private:
    std::unique_ptr<TCSymBoxConnGroup> NextGroup(const std::vector<int>& AFirst, int32_t ALimit,
                                                 int32_t AHeight,
                                                 const std::vector<int32_t>& AStartHeights) const;
    std::unique_ptr<TCSymbolRowPage> FillPage(int32_t AHeight, const std::vector<int>& AFirst,
                                              std::vector<int>& ALast);
    std::vector<int> Advance(const std::vector<int>& AFirst, const std::vector<int>& ACount) const;

    TCSymBoxListArray FColumns;
    TCConnLineListArray FLines;
    TLineOptionsArray FLineOptionsArray;
    int FAdjacent;
    const TSymbolRowConfig& FConfig;
    std::vector<int> FCurrIndex;
    bool FEOF = false;
    bool FOverflow = false;
    std::function<void(const String&)> FTimeOut;
    std::vector<TJumperList> FLaskerUsed;
};

} // namespace termplan
