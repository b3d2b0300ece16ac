// The reference frames of a page and of a page list.

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "model/Lines.h"

// FoundFrames stays as the caller set it if the page has no line list, so it must be initialised
// before the call. The two methods below behave alike.
void TDocPage::FindRefFrames(TLines*& FoundFrames) const
{
    if (Lines())
        Lines()->FindRefFrames(FoundFrames);
}

void TDocPage::ReferenceIdFindRefFrames(const TReferenceID* ARefID, TLines*& FoundFrames) const
{
    if (Lines())
        Lines()->ReferenceIdFindRefFrames(ARefID, FoundFrames);
}

void TDocPage::ReferenceIDsFindRefFrames(const TRefIDRec& ARefID, std::optional<TAspectKind> Aspect,
                                         TLines*& FoundFrames) const
{
    if (Lines())
        Lines()->ReferenceIDsFindRefFrames(ARefID, Aspect, FoundFrames);
}

namespace {

// Visits the pages in index order and passes over null entries, so AFind may rely on a real page.
template <class TFind> void OnEveryPage(const TDocPages& APages, TFind AFind)
{
    for (int I = 0; I < APages.Count(); ++I)
        if (const TDocPage* P = APages.Page(I))
            AFind(*P);
}

} // namespace

// One FoundFrames reference goes through all pages: what one page leaves in it is what the next
// one receives.
void TDocPages::FindRefFrames(TLines*& FoundFrames) const
{
    OnEveryPage(*this, [&](const TDocPage& P) { P.FindRefFrames(FoundFrames); });
}

void TDocPages::ReferenceIdFindRefFrames(const TReferenceID* ARefID, TLines*& FoundFrames) const
{
    OnEveryPage(*this, [&](const TDocPage& P) { P.ReferenceIdFindRefFrames(ARefID, FoundFrames); });
}

// An empty Aspect is handed down unchanged; its meaning is settled by the line list.
void TDocPages::ReferenceIDsFindRefFrames(const TRefIDRec& ARefID,
                                          std::optional<TAspectKind> Aspect,
                                          TLines*& FoundFrames) const
{
    OnEveryPage(*this, [&](const TDocPage& P) {
        P.ReferenceIDsFindRefFrames(ARefID, Aspect, FoundFrames);
    });
}
