#pragma once

// Working structures of the route grid that its source files share.

#include "routing/RouteTypes.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

inline Int64 PointKey(Integer X, Integer Y)
{
    return Int64((uint64_t(uint32_t(X)) << 32) | uint32_t(Y));
}

// Sorts closed integer intervals (Lo, Hi members named by the accessors) and merges those that
// overlap or touch, in place.
template <typename T, typename ALo, typename AHi>
void MergeIntervals(std::vector<T>& AList, ALo Lo, AHi Hi)
{
    std::sort(AList.begin(), AList.end(), [&](const T& A, const T& B) { return Lo(A) < Lo(B); });
    size_t Out = 0;
    for (size_t I = 0; I < AList.size(); ++I) {
        if (Out > 0 && Lo(AList[I]) <= Hi(AList[Out - 1]) + 1)
            Hi(AList[Out - 1]) = std::max(Hi(AList[Out - 1]), Hi(AList[I]));
        else
            AList[Out++] = AList[I];
    }
    AList.resize(Out);
}

// The first tray node at each position.
struct TTrayLookup {
    std::unordered_map<Int64, int> First;
    void Clear() { First.clear(); }
    void Build(const TReturnPoint& ANodes)
    {
        First.clear();
        First.reserve(ANodes.size());
        for (size_t I = 0; I < ANodes.size(); ++I)
            First.try_emplace(PointKey(ANodes[I].X, ANodes[I].Y), int(I));
    }
    int Find(Integer X, Integer Y) const
    {
        const auto It = First.find(PointKey(X, Y));
        return It == First.end() ? -1 : It->second;
    }
};

// Blocked intervals per column and per row of the search, so that a segment test is one binary
// search. A vertical segment at X meets the obstacles whose left edge is at most the column's
// threshold and whose right edge is at least X; the threshold is X itself for the scanning test
// and X rounded down to whole millimetres (at most the largest node's) for the indexed test. Rows
// likewise with the top edges. Obstacles the segment may cross are left out.
class TSegmentIndex {
public:
    struct TInterval {
        Int64 Lo = 0;
        Int64 Hi = 0;
    };
    // AColumns and ARows: the sorted distinct coordinates that segments will run on.
    void Build(const std::vector<TGridArray>& AObstacles, std::vector<Integer> AColumns,
               std::vector<Integer> ARows, bool AMillimetreThreshold, Int64 AMaxNodeX,
               Int64 AMaxNodeY, bool ACrossLines, bool ACrossDiagonals);

    int ColumnOf(Integer X) const;
    int RowOf(Integer Y) const;
    Integer Column(int I) const { return FColumns[size_t(I)]; }
    Integer Row(int I) const { return FRows[size_t(I)]; }
    int ColumnCount() const { return int(FColumns.size()); }
    int RowCount() const { return int(FRows.size()); }

    // Index lines within [ALo, AHi]: [First, Last) as indexes.
    void ColumnsWithin(Int64 ALo, Int64 AHi, int& AFirst, int& ALast) const;
    void RowsWithin(Int64 ALo, Int64 AHi, int& AFirst, int& ALast) const;
    // The columns within the free run of a row around X, the rows within that of a column
    // around Y; none when the point is blocked there.
    void ColumnsInRowRun(int ARow, Int64 X, int& AFirst, int& ALast) const;
    void RowsInColumnRun(int ACol, Int64 Y, int& AFirst, int& ALast) const;
    bool VerticalFree(int ACol, Int64 Y1, Int64 Y2) const;
    bool HorizontalFree(int ARow, Int64 X1, Int64 X2) const;
    // The segment test for any two points; axis segments off the indexed lines scan the list.
    bool SegmentFree(Integer X1, Integer Y1, Integer X2, Integer Y2) const;
    // The same for a segment whose first point lies on index column ACol and index row ARow.
    bool SegmentFreeFrom(int ACol, int ARow, Integer X1, Integer Y1, Integer X2, Integer Y2) const;
    // The free stretch of a column (row) around a coordinate; Lo > Hi when it is blocked.
    void ColumnRun(int ACol, Int64 Y, Int64& ALo, Int64& AHi) const;
    void RowRun(int ARow, Int64 X, Int64& ALo, Int64& AHi) const;
    // Runs are exact only without odd blockers.
    bool RunsExact() const { return FOddColumns.empty() && FOddRows.empty(); }

private:
    Int64 ThresholdX(Int64 X) const;
    Int64 ThresholdY(Int64 Y) const;
    bool ScanVertical(Integer X, Int64 Y1, Int64 Y2) const;
    bool ScanHorizontal(Integer Y, Int64 X1, Int64 X2) const;
    bool OddBlocksVertical(Integer X, Int64 Y1, Int64 Y2) const;
    bool OddBlocksHorizontal(Integer Y, Int64 X1, Int64 X2) const;

    const std::vector<TGridArray>* FObstacles = nullptr;
    std::vector<Integer> FColumns, FRows;
    std::vector<std::vector<TInterval>> FColBlocks, FRowBlocks;
    // Stub blockers shorter than their 1000 shortening at each end: their edges are crossed,
    // so they block only segments that span them; tested one by one.
    std::vector<const TGridArray*> FOddColumns, FOddRows;
    bool FMillimetre = false;
    Int64 FMaxNodeX = 0, FMaxNodeY = 0;
    bool FCrossLines = false, FCrossDiagonals = false;
};

bool ObstacleCrossable(const TGridArray& AObstacle, bool AVertical, bool ACrossLines,
                       bool ACrossDiagonals);
