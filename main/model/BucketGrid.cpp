/*
 * Finds the items near a rectangle through a grid of square cells instead of testing each item.
 * TBucketGrid is built once into a single packed array, while TRefileGrid keeps a list per cell
 * through TCellFiling, so items can move or be added. Both searches gather the items of the
 * covered cells, skip repeats by a stamp, test the real extents and sort the indices. Although
 * const, a search writes the stamps, so one grid can serve only one search at a time.
 */
#include "model/BucketGrid.h"

#include <algorithm>
#include <cmath>

void TGridBox::Add(double X, double Y)
{
    Xlo = std::min(Xlo, X);
    Xhi = std::max(Xhi, X);
    Ylo = std::min(Ylo, Y);
    Yhi = std::max(Yhi, Y);
}

bool TGridBox::Holds(double X, double Y, double AReach) const
{
    return !Empty() && Xlo - AReach <= X && X <= Xhi + AReach && Ylo - AReach <= Y &&
           Y <= Yhi + AReach;
}

bool TGridBox::Meets(const TGridBox& AOther, double AReach) const
{
    // Touching edges count as meeting. Candidates relies on this exact test, as sharing a cell
    // only means being near.
    return !Empty() && !AOther.Empty() && Xlo - AReach <= AOther.Xhi &&
           AOther.Xlo <= Xhi + AReach && Ylo - AReach <= AOther.Yhi && AOther.Ylo <= Yhi + AReach;
}

TCellLayout LayOutCells(const TGridBox& All, int APlaced)
{
    TCellLayout L;
    if (APlaced <= 0)
        return L;
    // Items on one line or at one point would give a zero area; a side of at least 1 keeps the
    // cell size usable.
    const double W = std::max(1.0, All.Xhi - All.Xlo), H = std::max(1.0, All.Yhi - All.Ylo);
    // For 100 items on 1000 by 1000 this gives cells of 100, then 11 columns and rows, and the
    // size is refitted below to about 90.9.
    L.Cell = std::max(1.0, std::sqrt(W * H / APlaced));
    L.Nx = std::min(4096, int(W / L.Cell) + 1);
    L.Ny = std::min(4096, int(H / L.Cell) + 1);
    // The cap of 4096 may leave too few cells, so the size is stretched to cover the box again.
    // The tiny excess keeps the far edge inside the last cell rather than one past it.
    L.Cell = std::max(W / L.Nx, H / L.Ny) * 1.0000001;
    L.X0 = All.Xlo;
    L.Y0 = All.Ylo;
    return L;
}

TBucketGrid::TBucketGrid(std::vector<TGridBox> AExtents, int AMaxCellsPerItem)
    : FExtents(std::move(AExtents))
{
    const int N = int(FExtents.size());
    FStamp.assign(FExtents.size(), 0);
    TGridBox All;
    int Placed = 0;
    for (const TGridBox& E : FExtents) {
        if (E.Empty())
            continue;
        All.Add(E.Xlo, E.Ylo);
        All.Add(E.Xhi, E.Yhi);
        ++Placed;
    }
    // FNx stays 0 here, which makes Candidates skip the cells and report an empty result.
    if (Placed == 0)
        return;
    const TCellLayout L = LayOutCells(All, Placed);
    FX0 = L.X0;
    FY0 = L.Y0;
    FCell = L.Cell;
    FNx = L.Nx;
    FNy = L.Ny;
    // Counted first, then filled: one array for all cells.
    std::vector<int> Counts(std::size_t(FNx) * std::size_t(FNy) + 1, 0);
    // The first pass counts entries per cell, one slot late, and the second writes them. Counts of
    // 2, 0 and 1 become starts 0, 2, 2, 3, so cell C owns FStart[C] up to FStart[C + 1]. Both
    // passes must skip the same items, or the second would write outside a cell's stretch.
    for (int Pass = 0; Pass < 2; ++Pass) {
        for (int I = 0; I < N; ++I) {
            const TGridBox& E = FExtents[std::size_t(I)];
            if (E.Empty())
                continue;
            const int X0 = std::clamp(int((E.Xlo - FX0) / FCell), 0, FNx - 1);
            const int X1 = std::clamp(int((E.Xhi - FX0) / FCell), 0, FNx - 1);
            const int Y0 = std::clamp(int((E.Ylo - FY0) / FCell), 0, FNy - 1);
            const int Y1 = std::clamp(int((E.Yhi - FY0) / FCell), 0, FNy - 1);
            if ((X1 - X0 + 1) * (Y1 - Y0 + 1) > AMaxCellsPerItem) {
                if (Pass == 0)
                    FLarge.push_back(I);
                continue;
            }
            for (int Y = Y0; Y <= Y1; ++Y)
                for (int X = X0; X <= X1; ++X) {
                    const std::size_t C = std::size_t(Y) * std::size_t(FNx) + std::size_t(X);
                    if (Pass == 0)
                        ++Counts[C + 1];
                    else
                        FItems[std::size_t(FStart[C] + Counts[C]++)] = I;
                }
        }
        if (Pass == 0) {
            for (std::size_t C = 1; C < Counts.size(); ++C)
                Counts[C] += Counts[C - 1];
            FStart = Counts;
            FItems.resize(std::size_t(Counts.back()));
            // From here on Counts holds how many entries of each cell are already written.
            std::fill(Counts.begin(), Counts.end(), 0);
        }
    }
}

bool TBucketGrid::Candidates(const TGridBox& ARect, double AReach, std::vector<int>& AOut) const
{
    AOut.clear();
    if (FNx > 0) {
        // A rectangle beyond the grid leaves X1 < X0 or Y1 < Y0, so the loops visit nothing.
        const int X0 = std::max(0, int(std::floor((ARect.Xlo - AReach - FX0) / FCell)));
        const int X1 = std::min(FNx - 1, int(std::floor((ARect.Xhi + AReach - FX0) / FCell)));
        const int Y0 = std::max(0, int(std::floor((ARect.Ylo - AReach - FY0) / FCell)));
        const int Y1 = std::min(FNy - 1, int(std::floor((ARect.Yhi + AReach - FY0) / FCell)));
        // Both ranges are checked first, since two negative counts would multiply to a positive
        // one. On false AOut is empty but means nothing: the caller has to walk the list itself.
        if (X1 >= X0 && Y1 >= Y0 && double(X1 - X0 + 1) * (Y1 - Y0 + 1) > double(FItems.size()))
            return false;
        // When the counter wraps to 0, old stamps could equal new query numbers, so they are
        // cleared and counting restarts at 1. Stamp 0 thus means not yet seen.
        if (++FQuery == 0) {
            std::fill(FStamp.begin(), FStamp.end(), 0);
            FQuery = 1;
        }
        for (int Y = Y0; Y <= Y1; ++Y)
            for (int X = X0; X <= X1; ++X) {
                const std::size_t C = std::size_t(Y) * std::size_t(FNx) + std::size_t(X);
                for (int K = FStart[C]; K < FStart[C + 1]; ++K) {
                    const int I = FItems[std::size_t(K)];
                    if (FStamp[std::size_t(I)] == FQuery)
                        continue;
                    FStamp[std::size_t(I)] = FQuery;
                    if (FExtents[std::size_t(I)].Meets(ARect, AReach))
                        AOut.push_back(I);
                }
            }
    }
    for (int I : FLarge)
        if (FExtents[std::size_t(I)].Meets(ARect, AReach))
            AOut.push_back(I);
    // Items arrive in cell order with the large ones last; sorting restores the order of the list.
    std::sort(AOut.begin(), AOut.end());
    return true;
}

// ---------------------------------------------------------------------------------------------
// TCellFiling

void TCellFiling::Lay(const TCellLayout& L, std::size_t AItems)
{
    FX0 = L.X0;
    FY0 = L.Y0;
    FCell = L.Cell;
    FNx = L.Nx;
    FNy = L.Ny;
    // Drops whatever was filed before, so TFiled records from an earlier layout no longer apply.
    FCells.assign(std::size_t(FNx) * std::size_t(FNy), {});
    FLarge.clear();
    FStamp.assign(AItems, 0);
    FQuery = 0;
}

int TCellFiling::CellOf(double V, double AOrigin, int N) const
{
    // Clamping before the conversion keeps far values within int. Filing and searching use the
    // same clamp, so an item left of the grid and a search there both land in column 0.
    return int(std::clamp(std::floor((V - AOrigin) / FCell), 0.0, double(N - 1)));
}

TCellFiling::TFiled TCellFiling::File(int AIndex, const TGridBox& ABox, int AMaxCells)
{
    TFiled F;
    const int X0 = CellOf(ABox.Xlo, FX0, FNx), X1 = CellOf(ABox.Xhi, FX0, FNx);
    const int Y0 = CellOf(ABox.Ylo, FY0, FNy), Y1 = CellOf(ABox.Yhi, FY0, FNy);
    if ((X1 - X0 + 1) * (Y1 - Y0 + 1) > AMaxCells) {
        // The cell range stays empty for a large item, so Unfile looks for it in FLarge alone.
        F.Large = true;
        FLarge.push_back(AIndex);
        return F;
    }
    F.X0 = X0;
    F.X1 = X1;
    F.Y0 = Y0;
    F.Y1 = Y1;
    for (int Y = Y0; Y <= Y1; ++Y)
        for (int X = X0; X <= X1; ++X)
            Cell(X, Y).push_back(AIndex);
    return F;
}

int TCellFiling::Unfile(int AIndex, TFiled& AWhere)
{
    // The last entry fills the gap, which avoids shifting the rest but changes the order within
    // the cell.
    const auto Drop = [AIndex](std::vector<int>& V) {
        const auto It = std::find(V.begin(), V.end(), AIndex);
        if (It == V.end())
            return false;
        *It = V.back();
        V.pop_back();
        return true;
    };
    int Dropped = 0;
    // A large item is not counted in the result, just as TRefileGrid::File leaves it out of
    // FFiled.
    if (AWhere.Large)
        Drop(FLarge);
    for (int Y = AWhere.Y0; Y <= AWhere.Y1; ++Y)
        for (int X = AWhere.X0; X <= AWhere.X1; ++X)
            Dropped += Drop(Cell(X, Y)) ? 1 : 0;
    // Clearing the record makes a second Unfile with it drop nothing.
    AWhere = {};
    return Dropped;
}

// ---------------------------------------------------------------------------------------------
// TRefileGrid

TRefileGrid::TRefileGrid(std::vector<TGridBox> AExtents, int AMaxCellsPerItem)
    : FMaxCells(AMaxCellsPerItem)
{
    FItems.resize(AExtents.size());
    TGridBox All;
    int Placed = 0;
    for (std::size_t I = 0; I < AExtents.size(); ++I) {
        FItems[I].Box = AExtents[I];
        if (AExtents[I].Empty())
            continue;
        All.Add(AExtents[I].Xlo, AExtents[I].Ylo);
        All.Add(AExtents[I].Xhi, AExtents[I].Yhi);
        ++Placed;
    }
    // The cells must be laid out before the first item is filed, as this also sizes the stamps.
    FCells.Lay(LayOutCells(All, Placed), FItems.size());
    for (int I = 0; I < int(FItems.size()); ++I)
        File(I);
}

void TRefileGrid::File(int AIndex)
{
    // The item must not be filed at this point: overwriting Where would lose track of its old
    // entries.
    TItem& S = FItems[std::size_t(AIndex)];
    S.Where = {};
    if (S.Box.Empty())
        return;
    S.Where = FCells.File(AIndex, S.Box, FMaxCells);
    if (!S.Where.Large)
        FFiled += (S.Where.X1 - S.Where.X0 + 1) * (S.Where.Y1 - S.Where.Y0 + 1);
}

void TRefileGrid::Refile(int AIndex, const TGridBox& AExtent)
{
    // The old entries go first, while Where still tells their cells; File then reads the new box.
    FFiled -= FCells.Unfile(AIndex, FItems[std::size_t(AIndex)].Where);
    FItems[std::size_t(AIndex)].Box = AExtent;
    File(AIndex);
    ++FChanges;
}

void TRefileGrid::Append(const TGridBox& AExtent)
{
    FItems.push_back({});
    FItems.back().Box = AExtent;
    // Searches index the stamps by item, so they must grow along with FItems.
    FCells.Reserve(FItems.size());
    File(int(FItems.size()) - 1);
    ++FChanges;
}

bool TRefileGrid::Candidates(const TGridBox& ARect, double AReach, std::vector<int>& AOut) const
{
    AOut.clear();
    // The clamped search covers at least one cell, so a limit of 0 would refuse every search in a
    // grid holding only large items.
    if (!FCells.Visit(ARect, AReach, double(std::max(FFiled, 1)), [&](int I) {
            if (FItems[std::size_t(I)].Box.Meets(ARect, AReach))
                AOut.push_back(I);
        }))
        return false;
    std::sort(AOut.begin(), AOut.end());
    return true;
}
