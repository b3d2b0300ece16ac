#pragma once

// The flat point searches hit a text only at its insertion point. TPointGrid files those points
// by cell, each with the list position and the object it belongs to, so a search tries only the
// objects with a point near the position, in list order. TSearchGridCache keeps a grid while no
// drawing object moved and the list kept its entries.

#include "foundation/Geometry.h"
#include "model/BucketGrid.h"
#include "model/MainObject.h"

#include <cstdint>
#include <memory>
#include <vector>

class TObjectList;
class TTexts;

class TPointGrid {
public:
    struct THit {
        int Position = 0;
        const TObject* Object = nullptr;
    };

    // Positions come in list order (never decreasing).
    void Add(int APosition, const TObject* AObject, const TLongPoint& APoint);
    // An object every search tries: what it shows is not found by an insertion point.
    void AddAlways(int APosition, const TObject* AObject);
    // The insertion points of AList's texts for AObject; a list holding an entry that is no
    // text makes AObject one always tried (walking that list raises, as it always did).
    void AddTexts(int APosition, const TObject* AObject, const TTexts& AList);
    // Files the points added; nothing can be added afterwards.
    void Build();

    // The objects with a point in the square a flat search catches around APoint
    // (LongRectAroundPoint with ASnap, edges included) and the ones always tried, in list
    // order, each once. False when the grid does not help or the square leaves the coordinate
    // range (the walk then raises as it always did).
    bool Hits(const T3DLongPoint& APoint, Integer ASnap, std::vector<THit>& AOut) const;

private:
    std::vector<TGridBox> FBoxes;
    std::vector<THit> FOwners;
    std::vector<THit> FAlways;
    std::unique_ptr<TBucketGrid> FGrid;
};

// A search grid over a list, valid while GeometryRevision and the list's own revision stay
// where they were when it was made. The first search after a change walks the list: a grid pays
// only when searched again.
template <class TGrid> class TSearchGridCache {
public:
    // The grid (AMake builds it when due), nil while the search is to walk the list.
    template <class TMake> TGrid* Get(std::uint64_t AListRevision, TMake&& AMake)
    {
        const std::uint64_t Geometry = GeometryRevision();
        if (Geometry != FGeometry || AListRevision != FList) {
            FGeometry = Geometry;
            FList = AListRevision;
            FQueries = 0;
            FGrid.reset();
        }
        if (!FGrid && ++FQueries < 2)
            return nullptr;
        if (!FGrid)
            FGrid = AMake();
        return FGrid.get();
    }
    // Forgets the grid; the next search walks.
    void Drop()
    {
        FGrid.reset();
        FGeometry = ~std::uint64_t(0);
    }

private:
    std::unique_ptr<TGrid> FGrid;
    std::uint64_t FGeometry = ~std::uint64_t(0);
    std::uint64_t FList = ~std::uint64_t(0);
    int FQueries = 0;
};

// The list positions of AGrid's hits at APoint, ascending, when AList still holds each hit's
// object at its position; a list reordered behind the grid's back (raw moves, packing) drops
// the grid instead. False when the search walks the list.
bool NearPositions(TSearchGridCache<TPointGrid>& ACache, const TPointGrid* AGrid,
                   const TObjectList& AList, const T3DLongPoint& APoint, Integer ASnap,
                   std::vector<int>& AOut);
