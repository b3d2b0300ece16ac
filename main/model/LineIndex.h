#pragma once

// The search grid of a line list (TLines): the extents of its lines filed by cell, kept up to
// date line by line from the list's own reports and the line journal (MainObject.h), and built
// anew only when the grid went stale as a whole.

#include "model/BucketGrid.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class TGdrLine;
class TLines;
class TObject;

// The extent of what a line draws, without the band of a box style.
TGridBox LineDrawnExtent(const TGdrLine& L);

class TLineIndex {
public:
    explicit TLineIndex(const TLines& ALines);

    // Refiles the lines named in the journal since the last call. False when the grid is stale
    // as a whole or has drifted so far from a fresh one that it should be built anew.
    bool CatchUp(const TLines& ALines);
    // AItem entered or left ALines (the list has changed already). False when the grid cannot
    // follow (an entry put in the middle of the list, a list changed behind its back).
    bool Added(const TLines& ALines, const TObject* AItem);
    bool Removed(const TLines& ALines, const TObject* AItem);

    // The list indices, ascending, of the lines whose extent grown by AReach (plus the widest
    // band at APageScale) meets ARect. False when the grid does not help (a reach over much of
    // the page); AStale is set when the list was reordered behind the grid's back.
    bool Candidates(const TLines& ALines, const TGridBox& ARect, double AReach, double APageScale,
                    std::vector<int>& AOut, bool& AStale) const;

    // How many grids were built from a whole list, process-wide.
    static std::uint64_t Builds();

private:
    struct TSlot {
        const TObject* Item = nullptr; // nil for a nil entry and a removed one
        const TGdrLine* Line = nullptr;
        TGridBox Box;
        TCellFiling::TFiled Where;
        bool Counted = true; // still holds a position of the list
    };

    void File(int ASlot);
    void Unfile(int ASlot);
    void Refile(int ASlot);
    int NewSlot(const TObject* AItem, const TGdrLine* ALine);
    // The list position of a slot: the counted slots before it.
    int Rank(int ASlot) const;
    void Count(int ASlot, int ADelta);
    void RebuildTree();

    std::vector<TSlot> FSlots;
    std::vector<int> FTree; // a Fenwick tree over Counted, FSlots.capacity() + 1 long
    std::unordered_map<const TObject*, int> FSlotOf;
    bool FExact = true; // false when an entry stands twice in the list: no line by line upkeep
    int FCount = 0;     // the positions of the list the slots account for
    int FDead = 0;      // slots that left the list
    int FFiled = 0;     // slots filed in the grid
    int FChanges = 0;   // slots filed since the build
    int FReplaced = -1; // the slot of an entry just replaced in place
    std::uint64_t FJournalPos = 0;
    double FMaxBand = 0; // the widest half band at page scale 1, never lowered
    TCellFiling FCells;
};
