/*
 * Collects text insertion points and answers which list positions lie near a given point. Add,
 * AddTexts and AddAlways gather the entries, Build moves the boxes into the bucket grid, and Hits
 * queries it; before Build, Hits returns false. NearPositions checks the hits against the current
 * list before reporting success. After false the caller walks the list and ignores AOut.
 */
#include "model/PointGrid.h"

#include "model/Texts.h"

#include <algorithm>
#include <iterator>

void TPointGrid::Add(int APosition, const TObject* AObject, const TLongPoint& APoint)
{
    TGridBox B;
    B.Add(APoint.X, APoint.Y);
    // Both vectors grow together, so the number the grid returns for a box is also the index of
    // its owner.
    FBoxes.push_back(B);
    FOwners.push_back({APosition, AObject});
}

void TPointGrid::AddAlways(int APosition, const TObject* AObject)
{
    FAlways.push_back({APosition, AObject});
}

void TPointGrid::AddTexts(int APosition, const TObject* AObject, const TTexts& AList)
{
    for (int I = 0; I < AList.Count(); ++I) {
        const TObject* O = AList.GetItemAsPointer(I);
        if (const auto* T = dynamic_cast<const TGdrText*>(O))
            Add(APosition, AObject, T->GetXYPoint());
        else if (O)
            AddAlways(APosition, AObject);
    }
}

void TPointGrid::Build()
{
    // A point lies in one cell.
    FGrid = std::make_unique<TBucketGrid>(std::move(FBoxes), 1);
    FBoxes = {};
}

bool TPointGrid::Hits(const T3DLongPoint& APoint, Integer ASnap, std::vector<THit>& AOut) const
{
    AOut.clear();
    // The square of LongRectAroundPoint, which raises outside the coordinate range.
    // A negative catch size gives an empty square: the walk answers that.
    const Int64 Half = ASnap / 2;
    if (!FGrid || Half < 0)
        return false;
    // Widening before the sum keeps a point near the Integer limits from wrapping past the range
    // check. With ASnap 5, Half is 2 and X 100 gives 98 to 102.
    const Int64 Lo[2] = {Int64(APoint.X) - Half, Int64(APoint.Y) - Half};
    const Int64 Hi[2] = {Int64(APoint.X) + Half, Int64(APoint.Y) + Half};
    for (int K = 0; K < 2; ++K)
        if (Lo[K] < -MaxCoordinate || Hi[K] > MaxCoordinate)
            return false;
    TGridBox Square;
    Square.Add(double(Lo[0]), double(Lo[1]));
    Square.Add(double(Hi[0]), double(Hi[1]));
    std::vector<int> Items;
    if (!FGrid->Candidates(Square, 0, Items))
        return false;
    // Items come ascending, and so do their positions; the always-tried ones merge in.
    std::vector<THit> Near;
    Near.reserve(Items.size());
    for (int I : Items)
        if (Near.empty() || Near.back().Position != FOwners[std::size_t(I)].Position)
            Near.push_back(FOwners[std::size_t(I)]);
    AOut.reserve(Near.size() + FAlways.size());
    // Both inputs must be ascending. Near positions 3, 7 and always-tried 3, 5 merge to 3, 3, 5,
    // 7; unique leaves 3, 5, 7.
    std::merge(Near.begin(), Near.end(), FAlways.begin(), FAlways.end(), std::back_inserter(AOut),
               [](const THit& A, const THit& B) { return A.Position < B.Position; });
    AOut.erase(std::unique(AOut.begin(), AOut.end(),
                           [](const THit& A, const THit& B) { return A.Position == B.Position; }),
               AOut.end());
    return true;
}

bool NearPositions(TSearchGridCache<TPointGrid>& ACache, const TPointGrid* AGrid,
                   const TObjectList& AList, const T3DLongPoint& APoint, Integer ASnap,
                   std::vector<int>& AOut)
{
    std::vector<TPointGrid::THit> Hits;
    if (!AGrid || !AGrid->Hits(APoint, ASnap, Hits))
        return false;
    AOut.clear();
    for (const TPointGrid::THit& H : Hits) {
        // The stored pointer is only compared, never dereferenced. Drop can free the grid behind
        // AGrid, so nothing reads it afterwards.
        if (H.Position >= AList.Count() || AList.GetItemAsPointer(H.Position) != H.Object) {
            ACache.Drop();
            return false;
        }
        AOut.push_back(H.Position);
    }
    return true;
}
