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
    return !Empty() && !AOther.Empty() && Xlo - AReach <= AOther.Xhi &&
           AOther.Xlo <= Xhi + AReach && Ylo - AReach <= AOther.Yhi && AOther.Ylo <= Yhi + AReach;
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
    if (Placed == 0)
        return;
    // About one item per cell.
    const double W = std::max(1.0, All.Xhi - All.Xlo), H = std::max(1.0, All.Yhi - All.Ylo);
    FCell = std::max(1.0, std::sqrt(W * H / Placed));
    FNx = std::min(4096, int(W / FCell) + 1);
    FNy = std::min(4096, int(H / FCell) + 1);
    FCell = std::max(W / FNx, H / FNy) * 1.0000001;
    FX0 = All.Xlo;
    FY0 = All.Ylo;
    // Counted first, then filled: one array for all cells.
    std::vector<int> Counts(std::size_t(FNx) * std::size_t(FNy) + 1, 0);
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
            std::fill(Counts.begin(), Counts.end(), 0);
        }
    }
}

bool TBucketGrid::Candidates(const TGridBox& ARect, double AReach, std::vector<int>& AOut) const
{
    AOut.clear();
    if (FNx > 0) {
        const int X0 = std::max(0, int(std::floor((ARect.Xlo - AReach - FX0) / FCell)));
        const int X1 = std::min(FNx - 1, int(std::floor((ARect.Xhi + AReach - FX0) / FCell)));
        const int Y0 = std::max(0, int(std::floor((ARect.Ylo - AReach - FY0) / FCell)));
        const int Y1 = std::min(FNy - 1, int(std::floor((ARect.Yhi + AReach - FY0) / FCell)));
        if (X1 >= X0 && Y1 >= Y0 && double(X1 - X0 + 1) * (Y1 - Y0 + 1) > double(FItems.size()))
            return false;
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
    std::sort(AOut.begin(), AOut.end());
    return true;
}
