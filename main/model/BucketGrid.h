#pragma once

// A uniform grid over the XY extents of a list's items, for point and box searches that must
// give the same items as walking the list: each item is filed under the cells its extent covers
// (an item covering many cells is kept aside and tested at every search).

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
