#pragma once

// The back-and-forward history of the pages a document window left. It borrows its pages; the
// window drops a page from it when the project removes that page (PageRemoved), so the history
// never holds a freed page.

#include <cstddef>
#include <vector>

class TDocPage;

class TPageHistory {
public:
    TPageHistory() = default;

    // The user leaves APage by an ordinary page change; after going back, the entries ahead of
    // the position are dropped first. Nothing while MaxPages is 0.
    void NewPage(TDocPage* APage);
    // Appends APage unless it is the last entry; the oldest entries go to keep MaxPages.
    void AddPage(TDocPage* APage);
    // One step back or forward; nil when not possible.
    TDocPage* PrevPage();
    TDocPage* NextPage();
    // Every entry of APage goes, the position moving with the entries before it.
    void PageRemoved(const TDocPage* APage);

    bool PrevAvailable() const { return FCurIndex > 0; }
    bool NextAvailable() const { return FCurIndex < Count() - 1; }
    bool PagesAvailable() const { return !FPageList.empty(); }
    bool IsLastPage() const { return Count() == FCurIndex + 1; }
    int Count() const { return int(FPageList.size()); }
    TDocPage* Page(int AIndex) const { return FPageList.at(std::size_t(AIndex)); }
    int CurIndex() const { return FCurIndex; }
    // Only a jump back (0 to CurIndex - 1) is taken.
    void SetCurIndex(int Value);
    int MaxPages() const { return FMaxPages; }
    void SetMaxPages(int Value) { FMaxPages = Value; }

private:
    int FCurIndex = 0;
    std::vector<TDocPage*> FPageList;
    int FMaxPages = 10;
};
