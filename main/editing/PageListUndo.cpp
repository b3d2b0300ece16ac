#include "editing/PageListUndo.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/PageReference.h"
#include "editing/UndoItem.h"

#include <unordered_map>

namespace {

bool MasterOf(const TDocPage& APage)
{
    const TPageReference* R = APage.PageReference();
    return R && R->MasterRef();
}

} // namespace

TPageListSnapshot::TPageListSnapshot(const TDrawing& ADrawing)
{
    const TDocPages* Pages = ADrawing.Pages();
    FEntries.reserve(std::size_t(Pages->Count()));
    for (int I = 0; I < Pages->Count(); ++I) {
        TDocPage* P = Pages->Page(I);
        FEntries.push_back({P, P->PageNumber(), P->Title(), Integer(P->PageFunction()),
                            FirstRefOf(*P), MasterOf(*P)});
    }
}

void TPageListSnapshot::RecordChanges(const TDrawing& ADrawing, TUndoList& AList) const
{
    std::unordered_map<const TDocPage*, const TEntry*> Before;
    Before.reserve(FEntries.size());
    for (const TEntry& E : FEntries)
        Before.emplace(E.Page, &E);
    const TDocPages* Pages = ADrawing.Pages();
    for (int I = 0; I < Pages->Count(); ++I) {
        TDocPage* P = Pages->Page(I);
        const auto It = Before.find(P);
        if (It == Before.end())
            continue;
        const TEntry& E = *It->second;
        if (E.Number != P->PageNumber() || E.Title != P->Title() ||
            E.Function != Integer(P->PageFunction()))
            AList.AddUndoItem(uf_Change, nullptr, P,
                              new TPageRecordData(E.Number, E.Title, E.Function));
        if (E.FirstRef != FirstRefOf(*P) || E.Master != MasterOf(*P))
            AList.AddUndoItem(uf_Change, nullptr, P, new TPageRefData(E.FirstRef, E.Master));
    }
}

String FirstRefOf(const TDocPage& APage)
{
    const TPageReference* R = APage.PageReference();
    return R ? R->MainFirstref() : String();
}

TPageRefData* PageRefDataOf(const TDocPage& APage)
{
    return new TPageRefData(FirstRefOf(APage), MasterOf(APage));
}

void RecordInsertedPages(TUndoList& AList, const std::vector<TDocPage*>& APages)
{
    for (TDocPage* P : APages)
        AList.AddUndoItem(uf_Remove, nullptr, P, nullptr);
}

void RecordMovedPages(TUndoList& AList, TDocPage* APage, int AOldIndex, int ACount)
{
    AList.AddUndoItem(uf_Move, nullptr, APage, new TPageMoveData(AOldIndex, ACount));
}

void RecordRemovedPages(TUndoList& AList, const std::vector<TDocPage*>& APages,
                        const std::vector<int>& AIndexes)
{
    // Undone last first: the lowest place is filled first, so each index holds.
    for (std::size_t K = APages.size(); K-- > 0;)
        AList.AddUndoItem(uf_Place, nullptr, APages[K], new TPageIndexData(AIndexes[K]));
}
