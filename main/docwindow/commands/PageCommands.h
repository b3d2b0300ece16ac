#pragma once
// The page operations of the document window: inserting normal, list and divider pages,
// removing, cutting, copying, pasting and moving pages and chapters, page headers, page data,
// the time stamp of all pages and list pages made normal again. Each change of the page list is
// one step of the window's history (see main/editing/PageListUndo.h).

#include "docwindow/DocWindowTypes.h"
#include "foundation/SharedTypes.h"
#include "platform/rtl/Types.h"

#include <vector>

class QObject;
class TDocPage;
class TDocWindow;
class TDrawing;
class TPageReference;
class TStrings;

// Inserts a page at the drawing's page index and shows it; nil when nothing was inserted.
// APageNumber blank: the drawing numbers it.
TDocPage* InsertPage(TDocWindow& AWindow, const String& ASizeName, TDocPageType APageType,
                     bool ASuffixAdd, const String& APageNumber, const TPageReference* APageRef,
                     Integer AISOangle, Integer AGrid, Integer ATextCorner, double AScale,
                     TPageFunction APageFunction);
// APosition is 1-based.
void InsertListPage(TDocWindow& AWindow, int APosition, TPageFunction AFunction, bool ASuffixAdd);
void InsertDividerPage(TDocWindow& AWindow, int APosition);
void InsertPageClick(TDocWindow& AWindow, QObject* ASender);

// ARecordUndo keeps the removed pages in one history step; without it they are freed. A
// project never loses its last page: that one is cleared instead.
bool RemovePages(TDocWindow& AWindow, const std::vector<TDocPage*>& APages, bool ARecordUndo,
                 bool AIsCut, bool AConfirm);
bool DoRemovePages(TDocWindow& AWindow, const std::vector<TDocPage*>& APages, bool ARecordUndo,
                   bool AIsCut, bool AConfirm);
void DeleteCutPage(TDocWindow& AWindow, bool AIsCut);

// The pages pop-up menu.
void PagesMenuCopyClick(TDocWindow& AWindow, QObject* ASender);
void PagesMenuCutClick(TDocWindow& AWindow, QObject* ASender);
void PagesMenuDeleteClick(TDocWindow& AWindow, QObject* ASender);
void PagesMenuPasteClick(TDocWindow& AWindow, QObject* ASender);
bool CanPastePages(const TDocWindow& AWindow);

// The pages the main window holds go in front of ATargetIndex (0-based; the page count: after
// the last page).
bool PagePaste(TDocWindow& AWindow, int ATargetIndex);

struct TCopyPageArgs {
    // A page of this project or of another one (FromOtherProject).
    const TDocPage* Source = nullptr;
    const TStrings* LocalAskData = nullptr;
    String SourceFileName;
    String SourceNameFormat;
    bool CheckTextLinks = false;
    bool SourceContactRefsOn = false;
    bool CopySuffix = false;
    bool ListExpand = false;
    bool Confirm = true;
    bool FromOtherProject = false;
    int Count = 1;
    int TargetIndex = 0;
    // Out: later pages were renamed.
    bool Renamed = false;
};
TDocPage* CopyPage(TDocWindow& AWindow, TCopyPageArgs& AArgs);
bool CopyPages(TDocWindow& AWindow, const std::vector<const TDocPage*>& APages, int ATargetIndex,
               bool AKeepPageNumbers, bool ARenameFirst);
// The divider at ASource with its chapter pages, in front of ATarget.
bool CopyChapter(TDocWindow& AWindow, int ASource, int ATarget);

// The page ASource of another window dropped in front of ATarget (the page count: after the
// last page): a collapsed chapter may come whole; a protected source asks its password first.
void DropPagesFromWindow(TDocWindow& AWindow, TDocWindow& ASourceWindow, int ASource, int ATarget);

// Nothing when ANewIndex is AOldIndex or the place right after it.
bool MovePage(TDocWindow& AWindow, int AOldIndex, int ANewIndex);
// The page's number through the text input (from a page tab's double click).
void RenumberPage(TDocWindow& AWindow, int APageIndex);

// APageIndex -1: the current page. AState -1 leaves the header's state. AQuietLoad: the file
// reader shows no messages while it reads the header file (for this load only).
// AAddMissingFields: the header's data fields the project lacks are added without the question
// (a caller's call has no user to answer it).
bool CheckPageHeader(TDocWindow& AWindow, int APageIndex, int AHeaderIndex, bool& AEscape,
                     int AState, bool ACheckDataFields, THeaderCheck AAction,
                     const String& AHeaderName, bool AQuietLoad = false,
                     bool AAddMissingFields = false);
bool CheckReplaceHeaders(TDocWindow& AWindow, int AHeaderIndex, const String& AHeaderName,
                         int AState, bool AAllPages, THeaderCheck AAction);

// The page data dialog for the pages; one history step on OK.
void InputPageCompTexts(TDocWindow& AWindow, const std::vector<TDocPage*>& APages);

void FunctionsSetPagesTimeClick(TDocWindow& AWindow, QObject* ASender);
void FunctionsSetPageNormalClick(TDocWindow& AWindow, QObject* ASender);

// Fills the page services of the document window with these operations.
void RegisterPageCommands();
