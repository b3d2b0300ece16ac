#pragma once

// The pages of the print dialog's list and the rules that select the pages to print: current
// page, current chapter, chapter pages, all, even, odd, changed pages, pages with or without a
// state, all but list pages; chapter pages left out, a date filter, and the count of the pages
// that will be printed. Walks that stop at the mark end after the page marked as last used.

#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Types.h"

#include <QStringList>

#include <vector>

class TDrawing;

struct TPageChoiceInfo {
    bool Chapter = false;
    bool List = false;
    bool Changed = false; // change status other than not changed
    QStringList States;   // the state titles of headers 1 and 2 with a state above 0
    TDateTime PageTime = 0;
    bool Empty = false;
};

enum class TPageRule {
    CurrentPage,
    CurrentChapter,
    ChapterPages,
    All,
    Even,
    Odd,
    Changed,
    WithState,
    WithoutState,
    AllButLists
};

class TPageChoice {
public:
    std::vector<TPageChoiceInfo> Pages;
    std::vector<bool> Selected; // one per listed entry
    int Mark = -1;              // index of the page marked as last used, -1 none
    bool MarkInUse = false;     // the list ends with the mark
    bool ExcludeDividers = false;
    TDateTime SelectedDateTime = 0; // 0: no date filter

    // From the project's pages; the list holds every page, or up to the mark when in use.
    static TPageChoice FromDrawing(const TDrawing& ADrawing, bool AMarkInUse);
    // Entries shown (up to the mark when it is in use).
    int ListCount() const;
    // Applies a rule; ACurrent is the current page's index, AState the chosen state title.
    void Apply(TPageRule ARule, int ACurrent = 0, const String& AState = String());
    // Leaves out chapter pages, applies the date filter and counts the selected entries up to
    // the mark.
    int CountToPrint();
    // The distinct state titles of all pages in page order.
    QStringList StateTitles() const;

private:
    int WalkEnd(bool AStopAtMark) const;
};
