#pragma once

// The errors of one list run: one line per problem, each with the page index of its list's first
// page so the error window can go there. The entry routine owns it and shows it at the end of the
// run; a silent run collects nothing.

#include "platform/rtl/Types.h"

#include <functional>
#include <vector>

struct TListErrorLine {
    String Text;
    // -1 for a line that belongs to no list.
    int PageIndex = -1;
};

class TListErrors {
public:
    // A blank line is dropped.
    void Add(const String& AText, int APageIndex);
    const std::vector<TListErrorLine>& Lines() const { return FLines; }
    bool Empty() const { return FLines.empty(); }
    int Count() const { return int(FLines.size()); }
    void Clear() { FLines.clear(); }

private:
    std::vector<TListErrorLine> FLines;
};

// Shows the errors of a run and answers the page index of the chosen line, or -1. Registered by
// the list-error window; without one the lines go to the log.
using TListErrorPresenter = std::function<int(const TListErrors& AErrors)>;
void SetListErrorPresenter(TListErrorPresenter APresenter);
// -1 when there is nothing to show or no line was chosen.
int PresentListErrors(const TListErrors& AErrors);
