/*
 * Answers whether a vertical or horizontal segment is free of obstacles, and how far one can run
 * from a point. Build turns the obstacles into one merged list of blocked intervals per grid
 * column and per grid row, so that a query on a grid line is a binary search. Coordinates off the
 * grid fall back to a scan over the obstacles with the same conditions. Build has to run before
 * any query, and the obstacle vector must stay alive and unchanged afterwards, because the index
 * keeps pointers into it.
 */
#include "routing/RouteGridInternal.h"

#include <algorithm>
#include <limits>

namespace {

// Division in C++ truncates toward zero, so a negative inexact quotient is lowered by one: -1500 /
// 1000 gives -1 with remainder -500, and the result is -2.
Int64 FloorDiv(Int64 A, Int64 B)
{
    Int64 Q = A / B;
    if ((A % B != 0) && ((A < 0) != (B < 0)))
        --Q;
    return Q;
}

void Merge(std::vector<TSegmentIndex::TInterval>& AList)
{
    MergeIntervals(
        AList, [](auto& I) -> auto& { return I.Lo; }, [](auto& I) -> auto& { return I.Hi; });
}

// Index of the first interval that ends at or after V.
size_t FirstEndingFrom(const std::vector<TSegmentIndex::TInterval>& AList, Int64 V)
{
    return size_t(
        std::partition_point(AList.begin(), AList.end(), [V](const auto& I) { return I.Hi < V; }) -
        AList.begin());
}

// Relies on the merged order: if the first interval that ends at or after A starts beyond B, the
// later ones do too. Ends count as blocked. With [0,10] and [20,30], the span 11..19 is free,
// while 10..19 is not.
bool IntersectsAny(const std::vector<TSegmentIndex::TInterval>& AList, Int64 A, Int64 B)
{
    const size_t I = FirstEndingFrom(AList, A);
    return I < AList.size() && AList[I].Lo <= B;
}

// Gives the free gap around V, ends included: with [0,10] and [20,30], V = 15 yields 11..19.
// Without a neighbour on one side the gap reaches the Int64 limit.
void Run(const std::vector<TSegmentIndex::TInterval>& AList, Int64 V, Int64& ALo, Int64& AHi)
{
    const size_t I = FirstEndingFrom(AList, V);
    if (I < AList.size() && AList[I].Lo <= V) {
        // V is blocked; a low end above the high end is the sign for an empty run that callers
        // test for.
        ALo = 1;
        AHi = 0;
        return;
    }
    AHi = I < AList.size() ? AList[I].Lo - 1 : std::numeric_limits<Int64>::max();
    ALo = I > 0 ? AList[I - 1].Hi + 1 : std::numeric_limits<Int64>::min();
}

// The first line whose threshold reaches AEdge.
size_t RangeStart(const std::vector<Int64>& AThresholds, Int64 AEdge)
{
    return size_t(std::partition_point(AThresholds.begin(), AThresholds.end(),
                                       [AEdge](Int64 T) { return T < AEdge; }) -
                  AThresholds.begin());
}

// One past the last line at or before AEdge.
size_t RangeEnd(const std::vector<Integer>& ALines, size_t AFirst, Int64 AEdge)
{
    // The search starts at AFirst, so the result is at least AFirst and an obstacle between two
    // lines yields an empty range.
    return size_t(std::upper_bound(ALines.begin() + Int64(AFirst), ALines.end(), AEdge) -
                  ALines.begin());
}

} // namespace

// Tells whether a segment may pass over the obstacle. Only print lines qualify: direction 1 for
// vertical segments, 2 for horizontal ones, and 3 for both when diagonals may be crossed as well.
bool ObstacleCrossable(const TGridArray& O, bool AVertical, bool ACrossLines, bool ACrossDiagonals)
{
    if (!O.IsPrintLine || !ACrossLines)
        return false;
    if (O.PrintLineDirection == (AVertical ? 1 : 2))
        return true;
    return O.PrintLineDirection == 3 && ACrossDiagonals;
}

// The value an obstacle's left edge is compared with. In millimetre mode X is rounded down to a
// whole thousand and capped at that of FMaxNodeX: with FMaxNodeX = 2200, X = 3400 gives 2000, so
// an obstacle starting at 2500 does not count for it.
Int64 TSegmentIndex::ThresholdX(Int64 X) const
{
    if (!FMillimetre)
        return X;
    return std::min(FloorDiv(X, 1000), FloorDiv(FMaxNodeX, 1000)) * 1000;
}

Int64 TSegmentIndex::ThresholdY(Int64 Y) const
{
    if (!FMillimetre)
        return Y;
    return std::min(FloorDiv(Y, 1000), FloorDiv(FMaxNodeY, 1000)) * 1000;
}

// AColumns and ARows must be sorted ascending, since both the range search here and the later
// lookups are binary searches.
void TSegmentIndex::Build(const std::vector<TGridArray>& AObstacles, std::vector<Integer> AColumns,
                          std::vector<Integer> ARows, bool AMillimetreThreshold, Int64 AMaxNodeX,
                          Int64 AMaxNodeY, bool ACrossLines, bool ACrossDiagonals)
{
    FObstacles = &AObstacles;
    FColumns = std::move(AColumns);
    FRows = std::move(ARows);
    FMillimetre = AMillimetreThreshold;
    FMaxNodeX = AMaxNodeX;
    FMaxNodeY = AMaxNodeY;
    FCrossLines = ACrossLines;
    FCrossDiagonals = ACrossDiagonals;
    FColBlocks.assign(FColumns.size(), {});
    FRowBlocks.assign(FRows.size(), {});
    FOddColumns.clear();
    FOddRows.clear();
    // Thresholds are monotone in the coordinate: the columns an obstacle reaches are a range.
    std::vector<Int64> TX(FColumns.size()), TY(FRows.size());
    for (size_t I = 0; I < FColumns.size(); ++I)
        TX[I] = ThresholdX(FColumns[I]);
    for (size_t I = 0; I < FRows.size(); ++I)
        TY[I] = ThresholdY(FRows[I]);
    for (const TGridArray& O : AObstacles) {
        if (!ObstacleCrossable(O, true, FCrossLines, FCrossDiagonals)) {
            if (O.PointTop > O.PointBottom) {
                // With top above bottom there is no interval to merge, yet the overlap test can
                // still hold: top 30 and bottom 10 block the segment 5..40 but not 15..40. Such
                // obstacles are kept aside and tested one by one.
                FOddColumns.push_back(&O);
            } else {
                const size_t First = RangeStart(TX, O.PointLeft);
                const size_t Last = RangeEnd(FColumns, First, O.PointWidth);
                for (size_t I = First; I < Last; ++I)
                    FColBlocks[I].push_back({O.PointTop, O.PointBottom});
            }
        }
        if (!ObstacleCrossable(O, false, FCrossLines, FCrossDiagonals)) {
            if (O.PointLeft > O.PointWidth) {
                FOddRows.push_back(&O);
            } else {
                const size_t First = RangeStart(TY, O.PointTop);
                const size_t Last = RangeEnd(FRows, First, O.PointBottom);
                for (size_t I = First; I < Last; ++I)
                    FRowBlocks[I].push_back({O.PointLeft, O.PointWidth});
            }
        }
    }
    // Merging waits until every obstacle is entered; the queries need lists that are ordered and
    // without overlaps.
    for (auto& L : FColBlocks)
        Merge(L);
    for (auto& L : FRowBlocks)
        Merge(L);
}

// Gives -1 unless X is exactly a grid column; callers use that to choose the scan.
int TSegmentIndex::ColumnOf(Integer X) const
{
    const auto It = std::lower_bound(FColumns.begin(), FColumns.end(), X);
    return It != FColumns.end() && *It == X ? int(It - FColumns.begin()) : -1;
}

int TSegmentIndex::RowOf(Integer Y) const
{
    const auto It = std::lower_bound(FRows.begin(), FRows.end(), Y);
    return It != FRows.end() && *It == Y ? int(It - FRows.begin()) : -1;
}

namespace {

void Within(const std::vector<Integer>& ALines, Int64 ALo, Int64 AHi, int& AFirst, int& ALast)
{
    // Open runs carry the Int64 limits, which have to be clamped before the casts to Integer
    // below.
    const Int64 Lo = std::max<Int64>(ALo, std::numeric_limits<Integer>::min());
    const Int64 Hi = std::min<Int64>(AHi, std::numeric_limits<Integer>::max());
    AFirst = int(std::lower_bound(ALines.begin(), ALines.end(), Integer(Lo)) - ALines.begin());
    ALast = Lo > Hi
                ? AFirst
                : int(std::upper_bound(ALines.begin(), ALines.end(), Integer(Hi)) - ALines.begin());
    ALast = std::max(ALast, AFirst);
}

} // namespace

void TSegmentIndex::ColumnsWithin(Int64 ALo, Int64 AHi, int& AFirst, int& ALast) const
{
    Within(FColumns, ALo, AHi, AFirst, ALast);
}

void TSegmentIndex::RowsWithin(Int64 ALo, Int64 AHi, int& AFirst, int& ALast) const
{
    Within(FRows, ALo, AHi, AFirst, ALast);
}

// A blocked X leaves both indexes at 0, which is an empty range. The run comes from the merged
// list of the row; obstacles in FOddRows are tested by HorizontalFree.
void TSegmentIndex::ColumnsInRowRun(int ARow, Int64 X, int& AFirst, int& ALast) const
{
    Int64 Lo, Hi;
    RowRun(ARow, X, Lo, Hi);
    AFirst = ALast = 0;
    if (Lo <= Hi)
        ColumnsWithin(Lo, Hi, AFirst, ALast);
}

void TSegmentIndex::RowsInColumnRun(int ACol, Int64 Y, int& AFirst, int& ALast) const
{
    Int64 Lo, Hi;
    ColumnRun(ACol, Y, Lo, Hi);
    AFirst = ALast = 0;
    if (Lo <= Hi)
        RowsWithin(Lo, Hi, AFirst, ALast);
}

bool TSegmentIndex::OddBlocksVertical(Integer X, Int64 Y1, Int64 Y2) const
{
    for (const TGridArray* O : FOddColumns)
        if (O->PointLeft <= ThresholdX(X) && O->PointWidth >= X && O->PointBottom >= Y1 &&
            Y2 >= O->PointTop)
            return true;
    return false;
}

bool TSegmentIndex::OddBlocksHorizontal(Integer Y, Int64 X1, Int64 X2) const
{
    for (const TGridArray* O : FOddRows)
        if (O->PointTop <= ThresholdY(Y) && O->PointBottom >= Y && X2 >= O->PointLeft &&
            O->PointWidth >= X1)
            return true;
    return false;
}

bool TSegmentIndex::VerticalFree(int ACol, Int64 Y1, Int64 Y2) const
{
    return !IntersectsAny(FColBlocks[size_t(ACol)], Y1, Y2) &&
           !OddBlocksVertical(FColumns[size_t(ACol)], Y1, Y2);
}

bool TSegmentIndex::HorizontalFree(int ARow, Int64 X1, Int64 X2) const
{
    return !IntersectsAny(FRowBlocks[size_t(ARow)], X1, X2) &&
           !OddBlocksHorizontal(FRows[size_t(ARow)], X1, X2);
}

// Repeats for an X off the grid the conditions Build applied to columns, so a change to one has to
// be made in the other as well.
bool TSegmentIndex::ScanVertical(Integer X, Int64 Y1, Int64 Y2) const
{
    const Int64 T = ThresholdX(X);
    for (const TGridArray& O : *FObstacles)
        if (O.PointLeft <= T && O.PointWidth >= X && O.PointBottom >= Y1 && Y2 >= O.PointTop &&
            !ObstacleCrossable(O, true, FCrossLines, FCrossDiagonals))
            return false;
    return true;
}

bool TSegmentIndex::ScanHorizontal(Integer Y, Int64 X1, Int64 X2) const
{
    const Int64 T = ThresholdY(Y);
    for (const TGridArray& O : *FObstacles)
        if (O.PointTop <= T && O.PointBottom >= Y && X2 >= O.PointLeft && O.PointWidth >= X1 &&
            !ObstacleCrossable(O, false, FCrossLines, FCrossDiagonals))
            return false;
    return true;
}

// The ends may come in either order. A single point is treated as vertical, and a slanted segment
// is reported free without a test.
bool TSegmentIndex::SegmentFree(Integer X1, Integer Y1, Integer X2, Integer Y2) const
{
    if (X1 == X2) {
        const Int64 A = std::min(Y1, Y2), B = std::max(Y1, Y2);
        const int C = ColumnOf(X1);
        return C >= 0 ? VerticalFree(C, A, B) : ScanVertical(X1, A, B);
    }
    if (Y1 == Y2) {
        const Int64 A = std::min(X1, X2), B = std::max(X1, X2);
        const int R = RowOf(Y1);
        return R >= 0 ? HorizontalFree(R, A, B) : ScanHorizontal(Y1, A, B);
    }
    return true;
}

// Spares the coordinate lookup when the caller knows the indexes: ACol must belong to X1 and ARow
// to Y1. If either is negative, SegmentFree looks them up.
bool TSegmentIndex::SegmentFreeFrom(int ACol, int ARow, Integer X1, Integer Y1, Integer X2,
                                    Integer Y2) const
{
    if (ACol < 0 || ARow < 0)
        return SegmentFree(X1, Y1, X2, Y2);
    if (X1 == X2)
        return VerticalFree(ACol, std::min(Y1, Y2), std::max(Y1, Y2));
    if (Y1 == Y2)
        return HorizontalFree(ARow, std::min(X1, X2), std::max(X1, X2));
    return true;
}

void TSegmentIndex::ColumnRun(int ACol, Int64 Y, Int64& ALo, Int64& AHi) const
{
    Run(FColBlocks[size_t(ACol)], Y, ALo, AHi);
}

void TSegmentIndex::RowRun(int ARow, Int64 X, Int64& ALo, Int64& AHi) const
{
    Run(FRowBlocks[size_t(ARow)], X, ALo, AHi);
}
