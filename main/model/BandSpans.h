#pragma once

#include "platform/graphics/GraphicsTypes.h"
#include "platform/rtl/Types.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

// A tile of a page drawn in tiles: its row and column of the grid.
struct TBandCell {
    int Row = 0;
    int Col = 0;
};

// The tiles of a page drawn in tiles that one entry of a list reaches: the rows Top to Bottom
// and the columns Left to Right of the grid (Top > Bottom for none).
struct TBandSpan {
    std::uint8_t Top = 0;
    std::uint8_t Bottom = 255;
    std::uint8_t Left = 0;
    std::uint8_t Right = 255;
    bool Holds(const TBandCell& ACell) const
    {
        return ACell.Row >= Top && ACell.Row <= Bottom && ACell.Col >= Left && ACell.Col <= Right;
    }
};

// Which tiles each entry of a page's own object lists reaches, found before the tiles are drawn
// (on the band pool, each thread a share of every list), so a tile walks a table of bytes in place
// of every object and its transform. A list without a table is drawn whole in every tile. The
// layers of the entries that some tile passes over are marked per share, as drawing them would
// have marked them.
class TBandSpans {
public:
    // The first row of each row of tiles and, last, one past the last; the same of the columns.
    TBandSpans(std::vector<Integer> ARowEdges, std::vector<Integer> AColEdges, int AShares);

    int Rows() const { return int(FRowEdges.size()) - 1; }
    int Cols() const { return int(FColEdges.size()) - 1; }
    int Shares() const { return int(FLayers.size()); }
    // The tiles that the pixels of ABox (Right and Bottom inside) meet.
    TBandSpan SpanOfBox(const TRect& ABox) const;
    // Whether a span leaves out some tile.
    bool Partial(const TBandSpan& ASpan) const;
    // A table for AList of ACount entries, each in every tile until a share sets it; made before
    // the shares fill them.
    std::vector<TBandSpan>& Add(const void* AList, std::size_t ACount);
    std::vector<TBandSpan>* Find(const void* AList);
    // The table of AList while it still has ACount entries, else nil.
    const TBandSpan* Of(const void* AList, int ACount) const;
    // The first and one past the last entry of a list of ACount that share AShare fills.
    static std::pair<int, int> ShareOf(int ACount, int AShare, int AShares);
    void MarkLayer(int AShare, Byte ALay) { FLayers[std::size_t(AShare)][ALay] = true; }
    // Fills share AShare of the table of AList of ACount entries: AEntry(I, Pixels, Layer) tells
    // the pixels entry I may draw on (false: it is drawn in every tile) and the layer drawing it
    // marks (-1: none), marked here where some tile passes it over.
    template <class TEntry> void FillShare(const void* AList, int ACount, int AShare, TEntry AEntry)
    {
        std::vector<TBandSpan>* Table = Find(AList);
        if (!Table || Table->size() != std::size_t(ACount))
            return;
        const auto [From, To] = ShareOf(ACount, AShare, Shares());
        for (int I = From; I < To; ++I) {
            TRect Pixels;
            int Layer = -1;
            if (!AEntry(I, Pixels, Layer))
                continue;
            const TBandSpan Span = SpanOfBox(Pixels);
            (*Table)[std::size_t(I)] = Span;
            if (Layer >= 0 && Partial(Span))
                MarkLayer(AShare, Byte(Layer));
        }
    }
    // Marks the layers that the shares marked in AModes (0x80).
    void AddLayerMarks(std::array<Byte, 256>& AModes) const;

private:
    std::vector<Integer> FRowEdges, FColEdges;
    std::vector<std::pair<const void*, std::vector<TBandSpan>>> FTables;
    std::vector<std::array<bool, 256>> FLayers;
};
