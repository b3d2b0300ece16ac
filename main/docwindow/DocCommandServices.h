#pragma once
// The services of other subsystems that the document window's commands call, one table per
// filler, each registered by its subsystem at start-up. An absent entry leaves its command
// without that step (named in each entry).

#include "platform/rtl/Types.h"

#include <functional>
#include <vector>

class TDocPage;
class TDocWindow;
class TDrawing;
class TGdrSymbol;
class TObject;
class TUndoList;

// ==== page operations and inserted pages =========================================

// The renaming checks, the password of a source project, wire numbering and the page data
// dialog that the page operations and the insertion of projects use.
struct TPageOperationServices {
    // The current-path rename check of copied or inserted pages (APages: a page or a page list
    // not yet in the project, placed in front of AAtPage): 0 renamed, 1 not applicable, 2
    // names kept, 3 cancelled. Absent: the names are kept (2).
    std::function<int(TDocWindow& AWindow, TObject* APages, TDocPage* AAtPage, bool AShowCheck)>
        CopyCheckCurrentPathRename;
    // The rename check of symbols coming into the project; false cancels. Absent: names kept.
    std::function<bool(TDocWindow& AWindow, const std::vector<TGdrSymbol*>& ASymbols)>
        CheckSymbolsRename;
    // The designation check of a page whose designation the page data changed, recording
    // into AUndo; false refuses the change. Absent: such a change is refused with a message.
    std::function<bool(TDocWindow& AWindow, TDocPage& APage, TUndoList& AUndo)>
        CheckPageRefIdChange;
    // Renumbers the wire numbers of the wire-number symbols that came in with APage.
    // Absent: skipped (logged once).
    std::function<void(TDocWindow& AWindow, TDocPage& APage,
                       const std::vector<TGdrSymbol*>& AWireNumbers)>
        RenumberWireNumbers;
    // The save password of a source project before its pages are copied; true when given.
    // Absent: a protected source is refused.
    std::function<bool(TDocWindow& AWindow, TDrawing& ASource)> AskProjectPasswordForCopy;
    // The page data dialog for the pages; true on OK with the data written to them.
    // Absent: the page data are not edited ("not available").
    std::function<bool(TDocWindow& AWindow, const std::vector<TDocPage*>& APages)> PageDataDialog;
    // The special user functions window of the drawing (Ctrl+Shift on stamping all pages).
    std::function<void(TDocWindow& AWindow)> SpecialUserFunctions;
};

inline TPageOperationServices& PageOperationServicesSlot()
{
    static TPageOperationServices Services;
    return Services;
}
inline void SetPageOperationServices(TPageOperationServices AServices)
{
    PageOperationServicesSlot() = std::move(AServices);
}
inline const TPageOperationServices& PageOperationServices()
{
    return PageOperationServicesSlot();
}
