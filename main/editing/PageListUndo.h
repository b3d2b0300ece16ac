#pragma once

// The undo of changes to a project's page list. A page operation takes a snapshot of every
// page's number, title and function first; afterwards the pages whose data changed are recorded
// beside the pages it inserted, removed or moved, so one step puts all of it back.

#include "editing/UndoList.h"

#include <vector>

class TDrawing;
class TDocPage;

class TPageListSnapshot {
public:
    explicit TPageListSnapshot(const TDrawing& ADrawing);
    // A uf_Change item (TPageRecordData) for each page of the snapshot still in ADrawing whose
    // number, title or function differs from the snapshot's.
    void RecordChanges(const TDrawing& ADrawing, TUndoList& AList) const;

private:
    struct TEntry {
        TDocPage* Page;
        String Number;
        String Title;
        Integer Function;
    };
    std::vector<TEntry> FEntries;
};

// Items of one step: APages, now in the project, go when the step is undone (uf_Remove, the
// last page first so redo puts them back in order).
void RecordInsertedPages(TUndoList& AList, const std::vector<TDocPage*>& APages);
// The run of ACount pages beginning with APage was moved from AOldIndex.
void RecordMovedPages(TUndoList& AList, TDocPage* APage, int AOldIndex, int ACount);
// Removed pages (off the project, owned by the item from now on) come back at their former
// places; AIndexes ascending, each as it was before any of them went.
void RecordRemovedPages(TUndoList& AList, const std::vector<TDocPage*>& APages,
                        const std::vector<int>& AIndexes);
