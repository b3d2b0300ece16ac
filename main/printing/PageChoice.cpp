/*
 * Builds the list of pages a print run can choose from, and turns selection rules into one flag
 * per listed entry. The flow runs from FromDrawing, which snapshots the pages, through Apply,
 * which sets the flags, to CountToPrint, which narrows them and returns the total. Pages holds the
 * whole document, while Selected may end at the mark, so the loops take their bounds from Selected
 * and index both with the same number.
 */
#include "printing/PageChoice.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ListPages.h"
#include "platform/print/PrinterUtils.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"

#include <algorithm>

TPageChoice TPageChoice::FromDrawing(const TDrawing& ADrawing, bool AMarkInUse)
{
    TPageChoice C;
    C.MarkInUse = AMarkInUse;
    for (int i = 0; i < ADrawing.Pages()->Count(); ++i) {
        const TDocPage* P = ADrawing.Pages()->Page(i);
        TPageChoiceInfo I;
        I.Chapter = P->PageFunction() == pf_Divider;
        I.List = IsGeneratedListFunction(P->PageFunction());
        I.Changed = P->ChangeStatus() != pc_NotChanged;
        for (int h = 1; h <= 2; ++h)
            if (const TGdrSymbol* Header = P->GetPageHeaders(h);
                Header && Header->State() > 0 && Header->LibType())
                I.States << Header->LibType()->GetStateTitle(Header->State());
        I.PageTime = DosDateTimeToDateTime(P->PageTime());
        I.Empty = P->Empty();
        // The first page that carries the mark wins; later marked pages are ignored.
        if (P->MarkedAsLastUsedPage() && C.Mark < 0)
            C.Mark = i;
        C.Pages.push_back(I);
    }
    // This has to follow the loop, because ListCount reads both Pages and Mark. With ten pages,
    // the mark at index 6 and the mark in use, Selected gets seven entries.
    C.Selected.assign(std::size_t(C.ListCount()), false);
    return C;
}

int TPageChoice::ListCount() const
{
    const int N = int(Pages.size());
    return MarkInUse && Mark >= 0 ? std::min(N, Mark + 1) : N;
}

// The bound comes from Selected and not from Pages, so an index below it is valid in both vectors.
int TPageChoice::WalkEnd(bool AStopAtMark) const
{
    const int N = int(Selected.size());
    return AStopAtMark && Mark >= 0 ? std::min(N, Mark + 1) : N;
}

// Rules that walk only to the mark leave the flags behind it as they were, whereas the two
// current-page rules clear all flags first.
void TPageChoice::Apply(TPageRule ARule, int ACurrent, const String& AState)
{
    const int N = int(Selected.size());
    auto Sel = [&](int i) -> std::vector<bool>::reference { return Selected[std::size_t(i)]; };
    auto Info = [&](int i) -> const TPageChoiceInfo& { return Pages[std::size_t(i)]; };
    switch (ARule) {
    case TPageRule::CurrentPage:
        std::fill(Selected.begin(), Selected.end(), false);
        if (ACurrent >= 0 && ACurrent < N)
            Sel(ACurrent) = true;
        break;
    case TPageRule::CurrentChapter: {
        std::fill(Selected.begin(), Selected.end(), false);
        // The clamp keeps the search inside the list, and an empty list gives 0. With chapter
        // pages at 0 and 4 and the current page 6, the search goes back to 4; without a chapter
        // page before it, it ends at 0.
        int Start = std::clamp(ACurrent, 0, std::max(0, N - 1));
        while (Start >= 1 && !Info(Start).Chapter)
            --Start;
        const int End = WalkEnd(true);
        for (int i = Start; i < End; ++i) {
            if (i > Start && Info(i).Chapter)
                break;
            Sel(i) = true;
        }
        break;
    }
    case TPageRule::ChapterPages:
        for (int i = 0; i < WalkEnd(true); ++i)
            Sel(i) = Info(i).Chapter;
        break;
    case TPageRule::All:
    case TPageRule::Even:
    case TPageRule::Odd:
        // Even and odd follow the page number counted from 1, so index 0 is page 1 and counts as
        // odd.
        for (int i = 0; i < N; ++i)
            Sel(i) = ARule == TPageRule::All || (ARule == TPageRule::Even) == ((i + 1) % 2 == 0);
        break;
    case TPageRule::Changed:
        for (int i = 0; i < WalkEnd(MarkInUse); ++i)
            Sel(i) = Info(i).Changed;
        break;
    case TPageRule::WithState:
        // An empty state title selects nothing.
        for (int i = 0; i < WalkEnd(MarkInUse); ++i)
            Sel(i) = !AState.isEmpty() && Info(i).States.contains(AState);
        break;
    case TPageRule::WithoutState:
        for (int i = 0; i < WalkEnd(MarkInUse); ++i)
            Sel(i) = Info(i).States.isEmpty();
        break;
    case TPageRule::AllButLists:
        for (int i = 0; i < N; ++i) {
            Sel(i) = !Info(i).List;
            // A chapter page directly before a list page goes too, so that no divider is printed
            // for a left-out list: divider, list, normal page gives false, false, true.
            if (Info(i).List && i > 0 && Info(i - 1).Chapter)
                Sel(i - 1) = false;
        }
        break;
    }
}

// This changes Selected as well as counting. Relaxing a filter afterwards does not bring entries
// back; a rule has to be applied again first.
int TPageChoice::CountToPrint()
{
    const int End = WalkEnd(true);
    if (ExcludeDividers)
        for (int i = 0; i < End; ++i)
            if (Pages[std::size_t(i)].Chapter)
                Selected[std::size_t(i)] = false;
    if (SelectedDateTime > 0)
        for (std::size_t i = 0; i < Selected.size(); ++i)
            Selected[i] = Selected[i] && Pages[i].PageTime >= SelectedDateTime;
    int Count = 0;
    for (int i = 0; i < End; ++i)
        Count += Selected[std::size_t(i)] ? 1 : 0;
    return Count;
}

QStringList TPageChoice::StateTitles() const
{
    QStringList Titles;
    for (const TPageChoiceInfo& P : Pages)
        for (const String& S : P.States)
            if (!Titles.contains(S))
                Titles << S;
    return Titles;
}
