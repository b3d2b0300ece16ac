#pragma once

// The undo of changes to a project's page list. A page operation takes a snapshot of every
// page's number, title, function and first reference label first; afterwards the pages whose data
// changed are recorded beside the pages it inserted, removed or moved, so one step puts all of it
// back.

#include "editing/UndoList.h"

#include <vector>

class TDrawing;
class TDocPage;

// What a page's first main reference label was and whether the reference was a master
// (uf_Change of a page): page operations renew the reference chain of the pages they leave in
// place, and the first page left of a chain becomes its master.
class TPageRefData : public TMainObject {
public:
    TPageRefData(const String& AFirstRef, bool AMaster) : FFirstRef(AFirstRef), FMaster(AMaster) {}
    String FFirstRef;
    bool FMaster;
};
// APage's reference as TPageRefData records it; an empty label and no master without one.
TPageRefData* PageRefDataOf(const TDocPage& APage);
// The first label of APage's main reference; empty without one.
String FirstRefOf(const TDocPage& APage);

class TPageListSnapshot {
public:
    explicit TPageListSnapshot(const TDrawing& ADrawing);
    // For each page of the snapshot still in ADrawing a uf_Change item (TPageRecordData) when
    // its number, title or function differs from the snapshot's, and one (TPageRefData) when
    // its first main reference label or master flag does.
    void RecordChanges(const TDrawing& ADrawing, TUndoList& AList) const;

private:
    struct TEntry {
        TDocPage* Page;
        String Number;
        String Title;
        Integer Function;
        String FirstRef;
        bool Master;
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
