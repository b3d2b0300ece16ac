#include "model/LineIndex.h"

#include "model/Line.h"
#include "model/Lines.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// A line that covers more cells than this is tested at every search instead.
constexpr int MaxCellsPerLine = 64;
// Below these many changes since the build the grid is kept; past them (or past as many
// changes as it holds lines) a fresh build, which balances the cells again, is cheaper.
constexpr int MinChangesBeforeRebuild = 1024;

std::uint64_t BuildCounter = 0;

// What the grid files: the drawn extent, and for curved and arc lines the points as well, so
// that a point of a line always lies inside the line's extent.
TGridBox IndexExtent(const TGdrLine& L)
{
    TGridBox E = LineDrawnExtent(L);
    if (L.CurvedLine() || L.ArcLine())
        for (int I = 0; I < L.Count(); ++I)
            if (const TJoinPoint* P = L.Point(I))
                E.Add(P->X, P->Y);
    return E;
}

} // namespace

TGridBox LineDrawnExtent(const TGdrLine& L)
{
    TGridBox E;
    if (L.CurvedLine() || L.ArcLine()) {
        for (const TDocPoint& P : L.DrawnPath())
            E.Add(P.X, P.Y);
    } else {
        for (int I = 0; I < L.Count(); ++I)
            if (const TJoinPoint* P = L.Point(I))
                E.Add(P->X, P->Y);
    }
    return E;
}

std::uint64_t TLineIndex::Builds()
{
    return BuildCounter;
}

TLineIndex::TLineIndex(const TLines& ALines)
{
    ++BuildCounter;
    FJournalPos = LineJournalEnd();
    const int N = ALines.Count();
    FSlots.reserve(std::size_t(N) + std::size_t(N) / 4 + 16);
    FSlots.resize(std::size_t(N));
    TGridBox All;
    int Placed = 0;
    for (int I = 0; I < N; ++I) {
        TSlot& S = FSlots[std::size_t(I)];
        S.Item = ALines.GetItemAsPointer(I);
        if (!S.Item)
            continue;
        if (!FSlotOf.emplace(S.Item, I).second)
            FExact = false;
        S.Line = ALines.Line(I);
        if (!S.Line)
            continue;
        S.Box = IndexExtent(*S.Line);
        if (S.Box.Empty())
            continue;
        All.Add(S.Box.Xlo, S.Box.Ylo);
        All.Add(S.Box.Xhi, S.Box.Yhi);
        ++Placed;
    }
    FCount = N;
    RebuildTree();
    // About one line per cell; lines added later outside the box land in the border cells.
    FCells.Lay(LayOutCells(All, Placed), FSlots.capacity());
    for (int I = 0; I < N; ++I)
        File(I);
}

// ---- the slots and their list positions

void TLineIndex::RebuildTree()
{
    const std::size_t Size = FSlots.capacity() + 1;
    FTree.assign(Size, 0);
    // Every node passes its sum up, also those past the last slot.
    for (std::size_t I = 1; I < Size; ++I) {
        if (I <= FSlots.size() && FSlots[I - 1].Counted)
            ++FTree[I];
        const std::size_t Up = I + (I & (~I + 1));
        if (Up < Size)
            FTree[Up] += FTree[I];
    }
}

void TLineIndex::Count(int ASlot, int ADelta)
{
    for (std::size_t I = std::size_t(ASlot) + 1; I < FTree.size(); I += I & (~I + 1))
        FTree[I] += ADelta;
}

int TLineIndex::Rank(int ASlot) const
{
    int R = 0;
    for (std::size_t I = std::size_t(ASlot); I > 0; I -= I & (~I + 1))
        R += FTree[I];
    return R;
}

int TLineIndex::NewSlot(const TObject* AItem, const TGdrLine* ALine)
{
    const bool Grows = FSlots.size() == FSlots.capacity();
    FSlots.push_back({});
    TSlot& S = FSlots.back();
    S.Item = AItem;
    S.Line = ALine;
    if (ALine)
        S.Box = IndexExtent(*ALine);
    const int Slot = int(FSlots.size()) - 1;
    if (Grows) {
        RebuildTree();
        FCells.Reserve(FSlots.capacity());
    } else {
        Count(Slot, 1);
    }
    return Slot;
}

// ---- the grid

void TLineIndex::File(int ASlot)
{
    TSlot& S = FSlots[std::size_t(ASlot)];
    S.Where = {};
    if (!S.Line || S.Box.Empty())
        return;
    ++FFiled;
    FMaxBand = std::max(FMaxBand, S.Line->BandHalfWidth(1));
    S.Where = FCells.File(ASlot, S.Box, MaxCellsPerLine);
}

void TLineIndex::Unfile(int ASlot)
{
    TSlot& S = FSlots[std::size_t(ASlot)];
    if (S.Where.Any())
        --FFiled;
    FCells.Unfile(ASlot, S.Where);
}

void TLineIndex::Refile(int ASlot)
{
    Unfile(ASlot);
    TSlot& S = FSlots[std::size_t(ASlot)];
    S.Box = S.Line ? IndexExtent(*S.Line) : TGridBox{};
    File(ASlot);
    ++FChanges;
}

// ---- keeping up

bool TLineIndex::CatchUp(const TLines& ALines)
{
    if (FJournalPos < LineJournalStart())
        return false;
    const std::uint64_t End = LineJournalEnd();
    for (; FJournalPos < End; ++FJournalPos) {
        const auto It = FSlotOf.find(LineJournalEntry(FJournalPos));
        if (It == FSlotOf.end())
            continue;
        if (!FExact)
            return false;
        Refile(It->second);
    }
    return FCount == ALines.Count() && FChanges <= std::max(MinChangesBeforeRebuild, FFiled) &&
           FDead <= std::max(MinChangesBeforeRebuild, FCount);
}

bool TLineIndex::Added(const TLines& ALines, const TObject* AItem)
{
    if (!FExact || FSlotOf.count(AItem))
        return false;
    const TGdrLine* Line = dynamic_cast<const TGdrLine*>(AItem);
    const int N = ALines.Count();
    int Slot = -1;
    if (N == FCount + 1 && ALines.GetItemAsPointer(N - 1) == AItem) {
        Slot = NewSlot(AItem, Line);
        ++FCount;
    } else if (N == FCount && FReplaced >= 0) {
        const int R = Rank(FReplaced);
        if (R >= N || ALines.GetItemAsPointer(R) != AItem)
            return false;
        Slot = std::exchange(FReplaced, -1);
        TSlot& S = FSlots[std::size_t(Slot)];
        S.Item = AItem;
        S.Line = Line;
        S.Box = Line ? IndexExtent(*Line) : TGridBox{};
    } else {
        return false;
    }
    FSlotOf.emplace(AItem, Slot);
    File(Slot);
    ++FChanges;
    return true;
}

bool TLineIndex::Removed(const TLines& ALines, const TObject* AItem)
{
    if (!FExact)
        return false;
    const auto It = FSlotOf.find(AItem);
    if (It == FSlotOf.end())
        return false;
    const int Slot = It->second;
    const int N = ALines.Count();
    if (N != FCount && N != FCount - 1)
        return false;
    FSlotOf.erase(It);
    Unfile(Slot);
    TSlot& S = FSlots[std::size_t(Slot)];
    S.Item = nullptr;
    S.Line = nullptr;
    S.Box = {};
    if (N == FCount) {
        // Replaced in place: the position stays, its new entry (if any) is reported next.
        FReplaced = Slot;
    } else {
        S.Counted = false;
        Count(Slot, -1);
        --FCount;
        ++FDead;
    }
    return true;
}

// ---- searching

bool TLineIndex::Candidates(const TLines& ALines, const TGridBox& ARect, double AReach,
                            double APageScale, std::vector<int>& AOut, bool& AStale) const
{
    AOut.clear();
    AStale = false;
    const double Reach = AReach + FMaxBand / (APageScale > 0 ? APageScale : 1);
    std::vector<int> Slots;
    if (!FCells.Visit(ARect, Reach, double(FFiled), [&](int ASlot) {
            if (FSlots[std::size_t(ASlot)].Box.Meets(ARect, Reach))
                Slots.push_back(ASlot);
        }))
        return false;
    const int N = ALines.Count();
    for (int S : Slots) {
        const int R = Rank(S);
        if (R >= N || ALines.GetItemAsPointer(R) != FSlots[std::size_t(S)].Item) {
            AStale = true;
            AOut.clear();
            return false;
        }
        AOut.push_back(R);
    }
    std::sort(AOut.begin(), AOut.end());
    return true;
}
