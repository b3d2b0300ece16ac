#pragma once

// The groups of cross references: the symbols of one name across the pages, pages interleaved
// (a page, then its members in reading order).

#include "platform/rtl/Types.h"

#include <functional>
#include <utility>
#include <vector>

class TDocPage;
class TDrawControl;
class TDrawing;
class TGdrSymbol;
class TObject;

struct TRefGroupEntry {
    TDocPage* Page = nullptr;
    // Nil for the entry that opens a page.
    TGdrSymbol* Symbol = nullptr;
};
using TRefGroupList = std::vector<TRefGroupEntry>;

// Called with every group that is not empty, before its texts are written.
using TUpdateContactRefProc = std::function<void(const TRefGroupList& AGroup)>;

// The candidates of a group, page by page in page order: the symbols with the group name (with
// sub-name when asked) not processed yet, which the search marks processed.
using TRefPageHits = std::vector<std::pair<TDocPage*, std::vector<TGdrSymbol*>>>;
using TRefGroupSearch =
    std::function<void(const String& AName, bool ASubName, TRefPageHits& AHits)>;

// The reference update with another group search (nil: the project's one index per call); the
// page-by-page search of every page per group serves the tests as the reference.
bool UpdateReferenceWith(TDrawing& ADrawing, TDrawControl* ADCt, bool Include, TObject* AObject,
                         Integer FirstIndex, TDocPage* CurPage, const TRefGroupSearch* ASearch);
// The search that asks every normal, power or plan page for each group.
TRefGroupSearch PageByPageRefSearch(const TDrawing& ADrawing);
