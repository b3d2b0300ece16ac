/*
 * Finds the tiles a pixel box touches by binary search in two ascending edge lists, and keeps one
 * table of such spans per list, keyed by the list's address. The tables are added first; the
 * shares then write separate stretches of entries and separate layer flags. The flags are merged
 * once the shares are done.
 */
#include "model/BandSpans.h"

#include <algorithm>

TBandSpans::TBandSpans(std::vector<Integer> ARowEdges, std::vector<Integer> AColEdges, int AShares)
    : FRowEdges(std::move(ARowEdges)), FColEdges(std::move(AColEdges)),
      FLayers(std::size_t(std::max(1, AShares)))
{
    for (auto& L : FLayers)
        L.fill(false);
}

namespace {

// The cells of the edges AEdges that AFrom to ATo (both inside) meet: First > Last for none.
std::pair<std::uint8_t, std::uint8_t> CellsOf(const std::vector<Integer>& AEdges, Integer AFrom,
                                              Integer ATo)
{
    const int Count = int(AEdges.size()) - 1;
    // The last edge is one past the grid while ATo is inside the box, hence < at the front and >=
    // at the back.
    if (Count <= 0 || ATo < AEdges.front() || AFrom >= AEdges.back() || AFrom > ATo)
        return {1, 0};
    // The cell of a pixel: the last whose first pixel is at or before it.
    const auto CellOf = [&](Integer A) {
        // With edges 0, 100, 200 the search sees only 0 and 100: pixel 100 gives cell 1, and pixel
        // -5 gives -1, clamped to 0.
        const auto It = std::upper_bound(AEdges.begin(), AEdges.end() - 1, A);
        return std::uint8_t(std::clamp(int(It - AEdges.begin()) - 1, 0, Count - 1));
    };
    return {CellOf(AFrom), CellOf(ATo)};
}

} // namespace

TBandSpan TBandSpans::SpanOfBox(const TRect& ABox) const
{
    const auto [Top, Bottom] = CellsOf(FRowEdges, ABox.Top, ABox.Bottom);
    const auto [Left, Right] = CellsOf(FColEdges, ABox.Left, ABox.Right);
    if (Top > Bottom || Left > Right)
        return TBandSpan{1, 0, 1, 0};
    return TBandSpan{Top, Bottom, Left, Right};
}

bool TBandSpans::Partial(const TBandSpan& ASpan) const
{
    // The span for none starts at row 1, so it counts as partial too.
    return ASpan.Top != 0 || ASpan.Left != 0 || ASpan.Bottom + 1 < Rows() ||
           ASpan.Right + 1 < Cols();
}

std::vector<TBandSpan>& TBandSpans::Add(const void* AList, std::size_t ACount)
{
    if (std::vector<TBandSpan>* Table = Find(AList))
        return *Table;
    // Growing FTables may move its tables, so no reference from an earlier Add or Find may be used
    // after this.
    FTables.emplace_back(AList, std::vector<TBandSpan>(ACount));
    return FTables.back().second;
}

std::vector<TBandSpan>* TBandSpans::Find(const void* AList)
{
    for (auto& [List, Table] : FTables)
        if (List == AList)
            return &Table;
    return nullptr;
}

const TBandSpan* TBandSpans::Of(const void* AList, int ACount) const
{
    for (const auto& [List, Table] : FTables)
        if (List == AList)
            return Table.size() == std::size_t(ACount) ? Table.data() : nullptr;
    return nullptr;
}

std::pair<int, int> TBandSpans::ShareOf(int ACount, int AShare, int AShares)
{
    // Neighbouring shares meet without gap or overlap: 10 entries in 3 shares give 0 to 3, 3 to 6
    // and 6 to 10.
    const Int64 N = std::max(0, ACount), S = std::max(1, AShares);
    return {int(N * AShare / S), int(N * (AShare + 1) / S)};
}

void TBandSpans::AddLayerMarks(std::array<Byte, 256>& AModes) const
{
    for (const auto& L : FLayers)
        for (std::size_t I = 0; I < AModes.size(); ++I)
            if (L[I])
                AModes[I] |= 0x80;
}
