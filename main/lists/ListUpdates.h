#pragma once

// The entry routines of list updates: the lists of one kind from a start page (all of them for a
// start below 0), one unit page, every list of a project, and the registration of these as the
// document window's list services. Each creates one handler per list, carries the silent answer
// from list to list and collects the errors of the run.

#include "foundation/SharedTypes.h"
#include "platform/rtl/Types.h"

class TDocPage;
class TDocWindow;
class TListErrors;

// The fields each list kind fills.
bool IsIndexListField(Integer ADataNo);
bool IsSimplePartListField(Integer ADataNo);
bool IsPartListField(Integer ADataNo);
bool IsTermListField(Integer ADataNo);
bool IsCableListField(Integer ADataNo);
bool IsPLCListField(Integer ADataNo);

void UpdateIndexLists(TDocWindow& AWindow, int AStartPage, bool& ASilent, TListErrors* AErrors);
void UpdateSimplePartLists(TDocWindow& AWindow, int AStartPage, bool& ASilent,
                           TListErrors* AErrors);
void UpdateCompLists(TDocWindow& AWindow, int AStartPage, bool& ASilent, TListErrors* AErrors);
void UpdatePartLists(TDocWindow& AWindow, int AStartPage, bool& ASilent, TListErrors* AErrors);
void UpdateTermLists(TDocWindow& AWindow, int AStartPage, bool& ASilent, TListErrors* AErrors);
void UpdateCableLists(TDocWindow& AWindow, int AStartPage, bool& ASilent, TListErrors* AErrors);
void UpdatePLCLists(TDocWindow& AWindow, int AStartPage, bool& ASilent, TListErrors* AErrors);
void UpdateUnitPage(TDocWindow& AWindow, int APageIndex);

// The lists of one kind (a page function: unit, index, parts, components, terminals, cables or
// PLC); false for a kind these routines do not fill. Parts lists use the full handler for program
// types 2 and 3.
bool UpdateListsOfKind(TDocWindow& AWindow, TPageFunction AKind, int AStartPage, bool& ASilent,
                       TListErrors* AErrors);
// Every list of the project, the index last. The component database is refreshed and its
// record cache kept on only when unit pages, parts or component lists are present.
void UpdateAllListKinds(TDocWindow& AWindow, bool& ASilent, TListErrors* AErrors);

// Shows the errors of a run with a closing line counting them; APageIndex becomes the page of
// the line chosen, or -1. True when there was anything to show.
bool ShowListErrors(const TListErrors& AErrors, int& APageIndex);
// Every list, then the errors unless the run became silent; APageIndex as ShowListErrors.
void UpdateAllLists(TDocWindow& AWindow, bool ASilent, int& APageIndex);
// The lists of one kind (a page-function value: 2 unit page from AUnitPage, 3 index, 4 parts,
// 6 components, 7 terminals, 8 cables, 9 PLC), then the errors.
void UpdateListsOfType(TDocWindow& AWindow, int AListType, int AUnitPage, bool ASilent,
                       int AStartPage, int& APageIndex);
// The list that starts on APage read again from the list file its master names; a file that
// cannot be read is reported by name and changes nothing. The page to show, or nil.
TDocPage* UpdateListFromFile(TDocWindow& AWindow, TDocPage& APage);
// Marks every article of the project approved in the component database.
void ApproveListArticles(TDocWindow& AWindow);

// Fills the list services of the document window.
void RegisterListUpdates();
