#pragma once

// A uniform grid over the XY extents of a list's items, for point and box searches that must
// give the same items as walking the list: each item is filed under the cells its extent covers
// (an item covering many cells is kept aside and tested at every search).

#include <algorithm>
#include <cstddef>
#include <vector>

// An axis-parallel XY extent, empty until a point is added.
struct TGridBox {
    double Xlo = 1e300, Xhi = -1e300, Ylo = 1e300, Yhi = -1e300;
    bool Empty() const { return Xlo > Xhi; }
    void Add(double X, double Y);
    bool Holds(double X, double Y, double AReach) const;
    // The extent grown by AReach meets AOther.
    bool Meets(const TGridBox& AOther, double AReach) const;
};

// The cells of a grid over All holding APlaced items: about one item per cell, at most 4096
// along each side; one cell of size 1 when nothing is placed.
struct TCellLayout {
    double X0 = 0, Y0 = 0, Cell = 1;
    int Nx = 1, Ny = 1;
};
TCellLayout LayOutCells(const TGridBox& All, int APlaced);

class TBucketGrid {
public:
    // AExtents by item index; empty extents are never candidates.
    TBucketGrid(std::vector<TGridBox> AExtents, int AMaxCellsPerItem);

    // The indices of the items whose extent grown by AReach meets ARect, ascending. False when
    // the grid does not help (the reach covers more cells than there are entries).
    bool Candidates(const TGridBox& ARect, double AReach, std::vector<int>& AOut) const;
    const TGridBox& Extent(int AIndex) const { return FExtents[std::size_t(AIndex)]; }

private:
    std::vector<TGridBox> FExtents;
    double FX0 = 0, FY0 = 0, FCell = 1;
    int FNx = 0, FNy = 0;
    std::vector<int> FStart; // per cell, where its items begin in FItems
    std::vector<int> FItems;
    std::vector<int> FLarge;
    // Marks the items seen by the current search, so one filed in several cells comes once.
    mutable std::vector<unsigned> FStamp;
    mutable unsigned FQuery = 0;
};

// The cells of a grid whose items are filed one by one, each cell with a list of its own, and
// the large items (covering more cells than allowed) kept aside. Cell look-ups are clamped both
// ways: items filed outside the laid-out box land in the border cells. The owner keeps each
// item's extent and where it was filed.
class TCellFiling {
public:
    // The cells an item is filed in (none while X1 < X0), or Large.
    struct TFiled {
        int X0 = 0, X1 = -1, Y0 = 0, Y1 = -1;
        bool Large = false;
        bool Any() const { return Large || X1 >= X0; }
    };

    void Lay(const TCellLayout& L, std::size_t AItems);
    // Room to mark AItems items in a search.
    void Reserve(std::size_t AItems) { FStamp.resize(AItems, 0); }
    // Files AIndex under the cells ABox (not empty) covers, among the large items past AMaxCells.
    TFiled File(int AIndex, const TGridBox& ABox, int AMaxCells);
    // Takes AIndex out of where AWhere says; returns the cell entries dropped.
    int Unfile(int AIndex, TFiled& AWhere);
    // Calls AOffer once for each item filed in the cells ARect grown by AReach covers, and for
    // each large item. False, offering nothing, when those cells outnumber ALimit.
    template <class F>
    bool Visit(const TGridBox& ARect, double AReach, double ALimit, F&& AOffer) const;

private:
    int CellOf(double V, double AOrigin, int N) const;
    std::vector<int>& Cell(int X, int Y)
    {
        return FCells[std::size_t(Y) * std::size_t(FNx) + std::size_t(X)];
    }

    double FX0 = 0, FY0 = 0, FCell = 1;
    int FNx = 1, FNy = 1;
    std::vector<std::vector<int>> FCells;
    std::vector<int> FLarge;
    // Marks the items seen by the current search, so one filed in several cells comes once.
    mutable std::vector<unsigned> FStamp;
    mutable unsigned FQuery = 0;
};

template <class F>
bool TCellFiling::Visit(const TGridBox& ARect, double AReach, double ALimit, F&& AOffer) const
{
    const int X0 = CellOf(ARect.Xlo - AReach, FX0, FNx), X1 = CellOf(ARect.Xhi + AReach, FX0, FNx);
    const int Y0 = CellOf(ARect.Ylo - AReach, FY0, FNy), Y1 = CellOf(ARect.Yhi + AReach, FY0, FNy);
    if (double(X1 - X0 + 1) * double(Y1 - Y0 + 1) > ALimit)
        return false;
    if (++FQuery == 0) {
        std::fill(FStamp.begin(), FStamp.end(), 0);
        FQuery = 1;
    }
    const auto Offer = [&](int I) {
        unsigned& Stamp = FStamp[std::size_t(I)];
        if (Stamp == FQuery)
            return;
        Stamp = FQuery;
        AOffer(I);
    };
    for (int Y = Y0; Y <= Y1; ++Y)
        for (int X = X0; X <= X1; ++X)
            for (const int I : FCells[std::size_t(Y) * std::size_t(FNx) + std::size_t(X)])
                Offer(I);
    for (const int I : FLarge)
        Offer(I);
    return true;
}

// A bucket grid whose items can be filed anew one by one (an item moved), each in a list of its
// own per cell. Items moved outside the built box land in the border cells; Changes() tells
// when a fresh build, which balances the cells again, would pay.
class TRefileGrid {
public:
    TRefileGrid(std::vector<TGridBox> AExtents, int AMaxCellsPerItem);

    void Refile(int AIndex, const TGridBox& AExtent);
    // A new item behind the others; outside the cells laid out it is filed in the border ones.
    void Append(const TGridBox& AExtent);
    int Changes() const { return FChanges; }
    // As TBucketGrid::Candidates.
    bool Candidates(const TGridBox& ARect, double AReach, std::vector<int>& AOut) const;
    const TGridBox& Extent(int AIndex) const { return FItems[std::size_t(AIndex)].Box; }

private:
    struct TItem {
        TGridBox Box;
        TCellFiling::TFiled Where;
    };
    void File(int AIndex);

    std::vector<TItem> FItems;
    int FMaxCells;
    int FChanges = 0;
    int FFiled = 0; // cell entries
    TCellFiling FCells;
};
