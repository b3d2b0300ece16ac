#include "wizard/RegisterWizard.h"

#include "docwindow/DocCommandServices.h"
#include "docwindow/DocWindowServices.h"
#include "wizard/CheckChangeSymbolRefIds.h"

void RegisterWizard()
{
    SetRefIdChangeCheck([](TDocWindow& AWindow, TUndoList* AUndoList, TDocPage* APage,
                           TObject* AObject, bool AChangeAll, TFrameOrPageAction AAction,
                           const TRefIDSyntax& ASyntax, const TRefIDRec& AOldRefID,
                           TSymbTextLink* ASymbTextLink) {
        TCheckChangeSymbolRefIds Check(AWindow, AUndoList);
        return Check.Execute(APage, AObject, ASymbTextLink, AOldRefID, ASyntax, AAction,
                             AChangeAll);
    });
    // A page whose designation the page data changed.
    TPageOperationServices Pages = PageOperationServices();
    Pages.CheckPageRefIdChange = &CheckPageRefIdChange;
    SetPageOperationServices(std::move(Pages));
}
