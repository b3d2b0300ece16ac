/*
 * Decides how far down each symbol box of a row page goes, so that connected pins in neighbouring
 * columns come level where possible. TPlacer fills the columns from the top in passes: Refresh
 * reads the next box of each column, then a series of strategies is tried until one places
 * something, and Place moves that column on. AlignInterconnectedPins supplies the offsets that
 * most strategies start from, with -1 for a column that gets none. When the columns are used up,
 * Finish moves everything up by a common amount, and the positions and the space used by each
 * column are returned.
 */
#include "tools/plans/terminal/Placement.h"

#include "tools/toolkit/PlanHelpers.h"

#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <cstdlib>

namespace termplan {

namespace {

// Above this the best-possible alignment is not worth the blank space it leaves.
constexpr int32_t MaxAlignOffset = 200000;
// The leading column starts this far down so the others can be aligned above it.
constexpr int32_t AdjacentStartHeight = 60000;

// Adds in 64 bits and throws instead of wrapping. Callers subtract by passing a negated int64_t,
// so that even the smallest int32_t can be negated.
int32_t Sum(int64_t a, int64_t b)
{
    const int64_t r = a + b;
    if (r > INT32_MAX || r < INT32_MIN)
        throw EIntOverflow(QStringLiteral("Integer overflow"));
    return int32_t(r);
}

// Works on columns lo to hi and returns an offset for each column of the page, -1 where none was
// found. base holds the columns' current heights and is moved along with the offsets, so that the
// recursive calls see the shifted columns. A column given as fixed gets 0 and keeps its base.
std::vector<int32_t> AlignRange(const std::vector<TCSymBoxList*>& cols,
                                const std::vector<int>& boxes,
                                const std::vector<TCConnLineList*>& lines, int lo, int hi,
                                int fixed, std::vector<int32_t>& base)
{
    const int n = int(cols.size());
    std::vector<int32_t> offsets(std::size_t(n), -1);
    std::vector<const TCConn*> chosen(std::size_t(n), nullptr);
    for (int c = lo; c < hi; ++c) {
        // A negative index marks a column with no box to align, which breaks the chain on both
        // sides of it.
        if (boxes[std::size_t(c)] < 0 || boxes[std::size_t(c + 1)] < 0)
            continue;
        TCConn* left = nullptr;
        TCConn* right = nullptr;
        lines[std::size_t(c)]->GetUppermostInterconnectedPin(
            boxes[std::size_t(c)], boxes[std::size_t(c + 1)], *cols[std::size_t(c)],
            *cols[std::size_t(c + 1)], left, right);
        // A middle column can have one pin from the gap on its left and another from the gap on
        // its right. The one further down in the box is kept, and on a tie the one found first.
        const TCConn*& held = chosen[std::size_t(c)];
        if (left && !(held && held->TopSpace() >= left->TopSpace()))
            held = left;
        if (right)
            chosen[std::size_t(c + 1)] = right;
    }
    auto level = [&](int c) {
        return Sum(chosen[std::size_t(c)]->TopSpace(), base[std::size_t(c)]);
    };
    // The column whose pin lies lowest becomes the reference, because boxes can only be moved
    // down. On equal levels the leftmost wins.
    int ref = -1;
    for (int c = lo; c <= hi; ++c) {
        if (chosen[std::size_t(c)] && (ref == -1 || level(c) > level(ref)))
            ref = c;
    }
    if (ref == -1)
        return offsets;
    const int32_t greatest = level(ref);
    // Only the reference's direct neighbours are brought to its level here. Pin levels of 3000,
    // 8000 and 5000 give offsets of 5000, 0 and 3000.
    for (int c = std::max(lo, ref - 1); c <= std::min(hi, ref + 1); ++c) {
        if (!chosen[std::size_t(c)])
            continue;
        if (c == fixed) {
            offsets[std::size_t(c)] = 0;
            continue;
        }
        const int32_t offset = std::abs(Sum(level(c), -int64_t(greatest)));
        offsets[std::size_t(c)] = offset;
        base[std::size_t(c)] = Sum(base[std::size_t(c)], offset);
    }
    // Columns further away are aligned among themselves, starting from the neighbour whose base
    // has just been moved. Only offsets from ref + 2 on are taken over; the neighbour keeps the
    // one it got against ref. The left side below works the same way.
    if (hi - ref >= 2) {
        const std::vector<int32_t> sub = AlignRange(cols, boxes, lines, ref + 1, hi, -1, base);
        for (int c = ref + 2; c <= hi; ++c)
            offsets[std::size_t(c)] = sub[std::size_t(c)];
    }
    if (ref - lo >= 2) {
        const std::vector<int32_t> sub = AlignRange(cols, boxes, lines, lo, ref - 1, -1, base);
        for (int c = lo; c <= ref - 2; ++c)
            offsets[std::size_t(c)] = sub[std::size_t(c)];
    }
    // A single column with an offset has no partner to be level with, so it counts as no alignment
    // and the caller can try something else.
    if (std::count_if(offsets.begin(), offsets.end(), [](int32_t o) { return o != -1; }) == 1)
        std::fill(offsets.begin(), offsets.end(), -1);
    return offsets;
}

// The progress of one column. MinGap, BlankBelow, SnapCorr and Current describe the next box and
// are valid only from a Refresh until that column's next Place.
struct TColumnState {
    TCSymBoxList* List = nullptr;
    // The next box to place, or -1 for a column that has no boxes at all.
    int Index = -1;
    // Where the next box would start without an offset, counted downwards; at the end it is the
    // space the column needs.
    int32_t Fill = 0;
    TCSymBox* Current = nullptr;
    TCSymBox* Previous = nullptr;
    int32_t LastPlacement = 0;
    int32_t MinGap = 0;
    int32_t BlankBelow = 0;
    // The extra distance that brings the box's first pin onto the snap grid.
    int32_t SnapCorr = 0;
    TCSymBoxPlacements Placements;

    bool Finished() const { return Index == -1 || Index >= List->Count(); }
    int Placed() const { return Placements.Count(); }
};

// Keeps references to the column list, the line list and the configuration, so these must live as
// long as the placer. One object serves for one Run, which moves the placements out of the state.
class TPlacer {
public:
    TPlacer(const std::vector<TCSymBoxList*>& AColumns, const std::vector<TCConnLineList*>& ALines,
            int AAdjacent, const TSymbolRowConfig& AConfig, const std::vector<int32_t>& AStart)
        : FColumns(AColumns), FLines(ALines), FAdjacent(AAdjacent), FConfig(AConfig)
    {
        // Gap c lies between columns c and c + 1, so one line list fewer than there are columns is
        // enough.
        if (FLines.size() + 1 < FColumns.size())
            throw EListError(QStringLiteral("List index out of bounds (%1)").arg(FLines.size()));
        for (std::size_t c = 0; c < FColumns.size(); ++c) {
            TColumnState state;
            state.List = FColumns[c];
            state.Index = state.List->Count() > 0 ? 0 : -1;
            state.Fill = c < AStart.size() ? AStart[c] : 0;
            // Overrides a start height given by the caller for this column.
            if (int(c) == FAdjacent)
                state.Fill = AdjacentStartHeight;
            FState.push_back(std::move(state));
        }
    }

    std::unique_ptr<TCSymBoxPlacementsObj> Run();

private:
    int Count() const { return int(FState.size()); }
    TColumnState& S(int c) { return FState[std::size_t(c)]; }
    void Refresh();
    void Place(int c, int32_t AOffset);
    bool PlaceOffsets(const std::vector<int32_t>& AOffsets, bool ADropFar);
    std::vector<int> CurrentIndexes() const;
    std::vector<int32_t> Bases() const;
    void MinGapRule(std::vector<int32_t>& AOffsets);
    std::vector<int32_t> AdjacentOffsets();
    std::vector<int32_t> PreviousOffsets();
    bool PlaceUnconnected();
    bool PlaceOneConnected();
    void Finish();

    const std::vector<TCSymBoxList*>& FColumns;
    const std::vector<TCConnLineList*>& FLines;
    int FAdjacent;
    const TSymbolRowConfig& FConfig;
    std::vector<TColumnState> FState;
};

void TPlacer::Refresh()
{
    for (TColumnState& s : FState) {
        s.Current = s.Finished() ? nullptr : (*s.List)[s.Index];
        s.MinGap = s.Current ? GetMinSpaceBtwSymBoxes(*s.Current, s.Previous, FConfig) : 0;
        s.BlankBelow = s.Current && s.Index + 1 < s.List->Count()
                           ? s.Current->GetBlankSpaceBtwSymbols(*(*s.List)[s.Index + 1], FConfig)
                           : 0;
        s.SnapCorr = 0;
        if (!s.Current)
            continue;
        // The pin to be snapped is the first one on the left side, else the first on the right,
        // else the box's own top offset is used. With a snap of 2500, a pin at 1200 and Fill at
        // 60000, the sum 61200 goes up to 62500 and SnapCorr is 1300.
        int32_t t = s.Current->UsedSizeData().ActualTopSpaceOffset;
        const TCConnList* left = s.Current->ConnList(true);
        const TCConnList* right = s.Current->ConnList(false);
        if (left && left->Count() > 0)
            t = (*left)[0]->TopSpace();
        else if (right && right->Count() > 0)
            t = (*right)[0]->TopSpace();
        const int32_t d = Sum(t, s.Fill);
        s.SnapCorr = Sum(CeilToSnap(d), -int64_t(d));
    }
}

// Requires a Current from the last Refresh, and may run only once per column in a pass because
// Current isn't advanced here. With Fill 60000, offset 2500, height 15000 and 5000 blank below,
// the box lands at 62500 and Fill becomes 82500.
void TPlacer::Place(int c, int32_t AOffset)
{
    TColumnState& s = S(c);
    const int32_t position = Sum(s.Fill, AOffset);
    s.Placements.Add(position);
    s.LastPlacement = position;
    s.Fill = Sum(Sum(position, s.Current->CalcValues().FullHeight()), s.BlankBelow);
    s.Previous = s.Current;
    ++s.Index;
}

bool TPlacer::PlaceOffsets(const std::vector<int32_t>& AOffsets, bool ADropFar)
{
    bool placed = false;
    for (int c = 0; c < Count(); ++c) {
        if (AOffsets[std::size_t(c)] == -1 || !S(c).Current)
            continue;
        int32_t o = Sum(AOffsets[std::size_t(c)], S(c).SnapCorr);
        // A far offset is dropped and the box goes straight below its predecessor, giving up the
        // alignment but keeping the pin on the grid.
        if (ADropFar && o > MaxAlignOffset)
            o = S(c).SnapCorr;
        Place(c, o);
        placed = true;
    }
    return placed;
}

std::vector<int> TPlacer::CurrentIndexes() const
{
    std::vector<int> boxes;
    for (const TColumnState& s : FState)
        boxes.push_back(s.Current ? s.Index : -1);
    return boxes;
}

// Heights relative to the highest column, which is enough since only differences matter for
// alignment. SnapCorr is included because PlaceOffsets adds it later; without it, pins calculated
// as level would end up apart.
std::vector<int32_t> TPlacer::Bases() const
{
    int32_t m = INT32_MAX;
    for (const TColumnState& s : FState)
        m = std::min(m, Sum(s.Fill, s.SnapCorr));
    std::vector<int32_t> base;
    for (const TColumnState& s : FState)
        base.push_back(Sum(Sum(s.Fill, s.SnapCorr), -int64_t(m)));
    return base;
}

// Looks for boxes that would come too close to their predecessor and picks the one with the
// largest MinGap. The others move by the same distance, so the alignment survives: offsets 0 and
// 3000 with a MinGap of 5000 for the first become 5000 and 8000.
void TPlacer::MinGapRule(std::vector<int32_t>& AOffsets)
{
    int pick = -1;
    for (int c = 0; c < Count(); ++c) {
        const TColumnState& s = S(c);
        if (AOffsets[std::size_t(c)] == -1 || !s.Current ||
            Sum(s.Current->CalcValues().FullHeight(), AOffsets[std::size_t(c)]) >= s.MinGap)
            continue;
        if (pick == -1 || s.MinGap >= S(pick).MinGap)
            pick = c;
    }
    if (pick == -1)
        return;
    const int32_t delta = Sum(S(pick).MinGap, -int64_t(AOffsets[std::size_t(pick)]));
    for (int c = 0; c < Count(); ++c) {
        if (c == pick)
            AOffsets[std::size_t(c)] = S(pick).MinGap;
        else if (AOffsets[std::size_t(c)] != -1)
            AOffsets[std::size_t(c)] = Sum(AOffsets[std::size_t(c)], delta);
    }
}

// Offsets for the leading column and its direct neighbours; columns further away stay at -1 and
// wait for a later pass. The leading column must have a Current box. It always gets an offset of
// at least 0, so the pass is sure to place something.
std::vector<int32_t> TPlacer::AdjacentOffsets()
{
    const int a = FAdjacent;
    std::vector<int32_t> base = Bases();
    std::vector<int32_t> aligned =
        AlignInterconnectedPins(FColumns, CurrentIndexes(), FLines, a, base);
    MinGapRule(aligned);
    const TCSymBox& cur = *S(a).Current;
    auto value = [&](int c) -> int32_t& { return aligned[std::size_t(c)]; };
    if (S(a).MinGap < Sum(cur.CalcValues().FullHeight(), value(a))) {
        // An offset other than -1 implies that the column has a Current box, which makes the
        // access below valid.
        if (a - 1 >= 0 && value(a - 1) != -1)
            value(a - 1) =
                std::max(value(a - 1), Sum(S(a - 1).MinGap,
                                           -int64_t(S(a - 1).Current->CalcValues().FullHeight())));
        if (a + 1 < Count() && value(a + 1) != -1)
            value(a + 1) =
                std::max(value(a + 1),
                         Sum(S(a + 1).MinGap, -int64_t(S(a + 1).Current->CalcValues().Height())));
    }
    std::vector<int32_t> result(std::size_t(Count()), -1);
    result[std::size_t(a)] = std::max(0, Sum(S(a).MinGap, -int64_t(cur.CalcValues().Height())));
    // A neighbour goes along only if its next box is connected to the leading one. When neither
    // is, the leading box is spaced by its full height instead of its height.
    bool joined = false;
    if (a - 1 >= 0 && S(a - 1).Current &&
        FLines[std::size_t(a - 1)]->AreSymbolsConnected(S(a - 1).Index, S(a).Index, true)) {
        result[std::size_t(a - 1)] = value(a - 1);
        joined = true;
    }
    if (a + 1 < Count() && S(a + 1).Current &&
        FLines[std::size_t(a)]->AreSymbolsConnected(S(a).Index, S(a + 1).Index, true)) {
        result[std::size_t(a + 1)] = value(a + 1);
        joined = true;
    }
    if (!joined)
        result[std::size_t(a)] =
            std::max(0, Sum(S(a).MinGap, -int64_t(cur.CalcValues().FullHeight())));
    return result;
}

// Aligns the next boxes with a box that has already been placed, for the case where the next boxes
// have no usable connection among themselves.
std::vector<int32_t> TPlacer::PreviousOffsets()
{
    std::vector<int> order;
    int lastPick = 0;
    // Lists the columns by Fill, the fullest first and the later one on a tie. Empty columns and
    // the direct neighbours of the leading column are left out; column 0 stands in if that leaves
    // none.
    for (int pass = 0; pass < Count(); ++pass) {
        int best = -1;
        for (int c = 0; c < Count(); ++c) {
            const bool neighbour = FAdjacent >= 0 && std::abs(c - FAdjacent) == 1;
            if (S(c).List->Count() == 0 || neighbour ||
                std::find(order.begin(), order.end(), c) != order.end())
                continue;
            if (best == -1 || S(c).Fill >= S(best).Fill)
                best = c;
        }
        if (best != -1) {
            order.push_back(best);
            lastPick = best;
        } else if (std::find(order.begin(), order.end(), lastPick) == order.end()) {
            order.push_back(lastPick);
        }
    }
    std::vector<int32_t> result(std::size_t(Count()), -1);
    for (const int f : order) {
        if (S(f).Placed() == 0)
            continue;
        std::vector<int> boxes = CurrentIndexes();
        // Column f takes part with its last placed box at its actual position, the others with
        // their next box at Fill. A placed pin at 65000 and a next pin at 40000 + 3000 give that
        // next box an offset of 22000.
        boxes[std::size_t(f)] = S(f).Placed() - 1;
        std::vector<int32_t> fills;
        for (int c = 0; c < Count(); ++c)
            fills.push_back(c == f ? S(c).LastPlacement : S(c).Fill);
        const int32_t m = *std::min_element(fills.begin(), fills.end());
        for (int32_t& fill : fills)
            fill = Sum(fill, -int64_t(m));
        std::vector<int32_t> aligned = AlignInterconnectedPins(FColumns, boxes, FLines, -1, fills);
        // Offset 0 means the placed box can stay where it is and the others come down to it. It is
        // then set to -1, or PlaceOffsets would place column f's next box as well.
        if (aligned[std::size_t(f)] == 0) {
            result = aligned;
            result[std::size_t(f)] = -1;
            break;
        }
    }
    if (FAdjacent >= 0 && S(FAdjacent).Current && result[std::size_t(FAdjacent)] != -1)
        result[std::size_t(FAdjacent)] = 0;
    return result;
}

// A box without connections on either side has nothing to line up with, so it just follows its
// predecessor at the minimum gap. All such boxes are placed in the same pass.
bool TPlacer::PlaceUnconnected()
{
    bool placed = false;
    for (int c = 0; c < Count(); ++c) {
        TColumnState& s = S(c);
        if (s.Current && s.Current->HasNoConnections(true) && s.Current->HasNoConnections(false)) {
            Place(c, Sum(s.MinGap, s.SnapCorr));
            placed = true;
        }
    }
    return placed;
}

// Places a single box that is connected to one already placed across the gap, then returns so that
// the next pass can try alignment again with the new state.
bool TPlacer::PlaceOneConnected()
{
    const int gaps = Count() - 1;
    int a = FAdjacent >= 0 ? FAdjacent : 0;
    for (int k = 0; k < gaps; ++k, ++a) {
        // The search starts at the leading column's gap and wraps round, so each gap is visited
        // once. With two gaps and the last column leading, a starts at 2 and the order is 0, 1.
        if (a >= gaps)
            a = 0;
        TColumnState& l = S(a);
        TColumnState& r = S(a + 1);
        const TCConnLineList& lines = *FLines[std::size_t(a)];
        if (r.Current && l.Placed() > 0 &&
            lines.IsConnectedTo(r.Index, false, {0, l.Placed() - 1})) {
            Place(a + 1, Sum(r.SnapCorr, r.MinGap));
            return true;
        }
        if (l.Current && r.Placed() > 0 &&
            lines.IsConnectedTo(l.Index, true, {0, r.Placed() - 1})) {
            Place(a, Sum(l.MinGap, l.SnapCorr));
            return true;
        }
    }
    return false;
}

// Runs once all boxes are placed, so each list index has a placement.
void TPlacer::Finish()
{
    for (TColumnState& s : FState) {
        for (int i = s.List->Count() - 2; i >= 0; --i) {
            const TCSymBox& box = *(*s.List)[i];
            if (!box.HasNoConnections(true) || !box.HasNoConnections(false) ||
                box.PrimGroupID != (*s.List)[i + 1]->PrimGroupID)
                continue;
            if (Sum(s.Placements[i], box.CalcValues().FullHeight()) < s.MinGap)
                s.Placements.SetItem(i, s.MinGap);
        }
    }
    // Removes the blank space above the topmost box, including the leading column's start height.
    // The shift is a whole number of snaps, so pins stay on the grid: with a snap of 2500, first
    // boxes at 62500 and 41200 give a shift of 40000 and move to 22500 and 1200.
    int32_t shift = INT32_MAX;
    for (const TColumnState& s : FState) {
        if (s.Placed() > 0)
            shift = std::min(shift, FloorToSnap(s.Placements[0]));
    }
    if (shift == INT32_MAX || shift <= 0)
        return;
    for (TColumnState& s : FState) {
        for (int i = 0; i < s.Placed(); ++i)
            s.Placements.SetItem(i, Sum(s.Placements[i], -int64_t(shift)));
        // A column without boxes may have a Fill smaller than the shift, hence the lower limit of
        // 0.
        s.Fill = std::max(0, Sum(s.Fill, -int64_t(shift)));
    }
}

// Each pass places at least one box or throws, so the loop ends. The order of the strategies
// matters, because each one runs only if those before it placed nothing, and Refresh must come
// first to bring the state up to date.
std::unique_ptr<TCSymBoxPlacementsObj> TPlacer::Run()
{
    bool skipAdjacent = false;
    for (;;) {
        if (std::all_of(FState.begin(), FState.end(),
                        [](const TColumnState& s) { return s.Finished(); }))
            break;
        Refresh();
        const int a = FAdjacent;
        bool placed = false;
        // The leading column goes first only within a group: its next box must have a predecessor
        // with the same PrimGroupID.
        if (a >= 0 && a < Count() && S(a).Current && S(a).Previous && !skipAdjacent &&
            S(a).Current->PrimGroupID == S(a).Previous->PrimGroupID)
            placed = PlaceOffsets(AdjacentOffsets(), false);
        if (!placed) {
            std::vector<int32_t> base = Bases();
            std::vector<int32_t> best =
                AlignInterconnectedPins(FColumns, CurrentIndexes(), FLines, -1, base);
            MinGapRule(best);
            placed = PlaceOffsets(best, true);
        }
        if (!placed)
            placed = PlaceUnconnected();
        if (!placed) {
            std::vector<int32_t> previous = PreviousOffsets();
            MinGapRule(previous);
            placed = PlaceOffsets(previous, false);
        }
        if (!placed)
            placed = PlaceOneConnected();
        // Last resort: the first column that still has a box gets it at the minimum gap, without
        // regard to connections.
        for (int c = 0; !placed && c < Count(); ++c) {
            if (S(c).Current) {
                Place(c, Sum(S(c).MinGap, S(c).SnapCorr));
                placed = true;
            }
        }
        if (!placed)
            throw Exception(QStringLiteral("Unable to calculate symbol position"));
        // If blank space follows the leading column's box, the next pass starts with the general
        // alignment instead of letting that column lead.
        skipAdjacent = a >= 0 && a < Count() && S(a).BlankBelow > 0;
    }
    Finish();
    std::vector<TCSymBoxPlacements> placements;
    std::vector<int32_t> required;
    for (TColumnState& s : FState) {
        placements.push_back(std::move(s.Placements));
        required.push_back(s.Fill);
    }
    return std::make_unique<TCSymBoxPlacementsObj>(std::move(placements), std::move(required));
}

} // namespace

TCSymBoxPlacementsObj::TCSymBoxPlacementsObj(std::vector<TCSymBoxPlacements> APlacementsArray,
                                             std::vector<int32_t> ARequiredSpaceCol)
    : FArray(std::move(APlacementsArray)), FRequiredSpaceCol(std::move(ARequiredSpaceCol))
{
    // Reads the member, since the parameter has been moved from. The page needs as much as its
    // longest column: 82500 and 60000 give 82500.
    for (const int32_t space : FRequiredSpaceCol)
        FRequiredSpace = std::max(FRequiredSpace, space);
}

int32_t TCSymBoxPlacementsObj::GetRequiredSpaceCol(int AColumn) const
{
    if (AColumn < 0 || AColumn >= int(FRequiredSpaceCol.size()))
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(AColumn));
    return FRequiredSpaceCol[std::size_t(AColumn)];
}

// ABase is changed in place by the offsets handed out, so callers that need the old heights must
// keep a copy. Pass -1 as AFixedColumn if all columns may move.
std::vector<int32_t> AlignInterconnectedPins(const std::vector<TCSymBoxList*>& AColumns,
                                             const std::vector<int>& ABoxIndexes,
                                             const std::vector<TCConnLineList*>& ALines,
                                             int AFixedColumn, std::vector<int32_t>& ABase)
{
    if (AColumns.empty())
        return {};
    return AlignRange(AColumns, ABoxIndexes, ALines, 0, int(AColumns.size()) - 1, AFixedColumn,
                      ABase);
}

std::unique_ptr<TCSymBoxPlacementsObj>
CalcSymBoxPlacements(const std::vector<TCSymBoxList*>& ASymBoxListArray,
                     const std::vector<TCConnLineList*>& AConnLineListArray, int AAdjecentColumn,
                     const TSymbolRowConfig& AConfig, const std::vector<int32_t>& AStartHeight)
{
    TPlacer placer(ASymBoxListArray, AConnLineListArray, AAdjecentColumn, AConfig, AStartHeight);
    return placer.Run();
}

} // namespace termplan
