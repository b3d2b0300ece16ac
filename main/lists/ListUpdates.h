#pragma once

// The entry routines of list updates: the lists of one kind from a start page (all of them for a
// start below 0), one unit page, every list of a project, and the registration of these as the
// document window's list services. Each creates one handler per list, carries the silent answer
// from list to list and collects the errors of the run.

#include "foundation/SharedTypes.h"
#include "platform/rtl/Types.h"

class TDocWindow;
class TListErrors;

// The fields each list kind fills.
bool IsIndexListField(Integer ADataNo);
bool IsSimplePartListField(Integer ADataNo);
bool IsPartListField(Integer ADataNo);

void UpdateIndexLists(TDocWindow& AWindow, int AStartPage, bool& ASilent, TListErrors* AErrors);
void UpdateSimplePartLists(TDocWindow& AWindow, int AStartPage, bool& ASilent,
                           TListErrors* AErrors);
void UpdateCompLists(TDocWindow& AWindow, int AStartPage, bool& ASilent, TListErrors* AErrors);
void UpdatePartLists(TDocWindow& AWindow, int AStartPage, bool& ASilent, TListErrors* AErrors);
void UpdateUnitPage(TDocWindow& AWindow, int APageIndex);

// The lists of one kind (a page function: unit, index, parts or components); false for a kind
// these routines do not fill. Parts lists use the full handler for program types 2 and 3.
bool UpdateListsOfKind(TDocWindow& AWindow, TPageFunction AKind, int AStartPage, bool& ASilent,
                       TListErrors* AErrors);
// Every list of the project, the index last.
void UpdateAllListKinds(TDocWindow& AWindow, bool& ASilent, TListErrors* AErrors);

// Fills the list services of the document window.
void RegisterListUpdates();
