// New drawing, new page and the page change of the document window.

#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "project/document/DocPage.h"
#include "project/document/DocPages.h"
#include "project/document/Drawing.h"
#include "project/document/PageHistory.h"
#include "project/document/PageReference.h"

#include <algorithm>
#include <cstdlib>

namespace {

bool IsListFunction(TPageFunction F)
{
    return F == pf_Index || F == pf_Part || F == pf_Comp || F == pf_Term || F == pf_Cable ||
           F == pf_PLC;
}

} // namespace

void TDocWindow::NewDrawing(bool FirstTime)
{
    TDefsObject* D = Defs();
    auto Drawing = std::make_unique<TDrawing>(
        D ? D->ProjectAskData() : nullptr, D ? D->LocalAskData() : nullptr,
        D ? D->SymbolAskData() : nullptr, D ? D->LineAskData() : nullptr, true,
        FCommandManager.get());
    SetDrawing(std::move(Drawing));
    const TSelectionServices& Sel = SelectionServices();
    if (FirstTime) {
        if (Sel.Create)
            FSelectStatus = Sel.Create(*this, FDrawing.get());
    } else if (FSelectStatus && Sel.SetDrawing) {
        Sel.SetDrawing(*FSelectStatus, FDrawing.get());
    }
    NewPage(1, pf_Normal);
    TDocPage* First = FDrawing->Pages()->Count() > 0 ? FDrawing->Pages()->Page(0) : nullptr;
    if (First && First->PageReference())
        First->PageReference()->SetMasterRef(true);
    if (D && D->LayNames())
        FDrawing->LayNames()->Assign(D->LayNames());
    FCountMode = cm_None;
    FLastPageNo = FDrawing->PageIndex();
}

void TDocWindow::NewPage(int APageNo, TPageFunction APageFunction)
{
    if (!FDrawing || APageNo == FDrawing->PageIndex())
        return;
    TDefsObject* D = Defs();
    TDocPages* Pages = FDrawing->Pages();
    const int No = std::abs(APageNo);
    TDocPage* Made = nullptr;
    if (No < 2) {
        const TPageReference* DefaultRef = D ? D->PageReference() : nullptr;
        if (IsListFunction(APageFunction) || APageFunction == pf_Divider) {
            const String Size = !D                            ? String()
                                : APageFunction == pf_Divider ? D->DividerSizeName()
                                                              : D->ListPageSizeName();
            FDrawing->NewPage(Size, pt_Schematic, 1.0, D ? D->TextCorner() : 0,
                              D ? D->Grid() : 5000, 0, 1, DefaultRef, false, Made);
            if (Made && Pages->Count() == 1) {
                Made->SetPageFunction(APageFunction);
                if (TPageReference* Ref = Made->PageReference()) {
                    Ref->SetMainRef(TMainRefDir(0));
                    Ref->SetActive(false);
                }
                Made->SetMasterPage(APageFunction != pf_Divider);
            }
        } else {
            FDrawing->NewPage(D ? D->PageSizeName() : String(), D ? D->PageType() : pt_Schematic,
                              D ? D->PageScale() : 1.0, D ? D->TextCorner() : 0,
                              D ? D->Grid() : 5000, D ? D->ISOAngle() : 0, 1, DefaultRef, false,
                              Made);
        }
    } else if (FCurPage) {
        FDrawing->NewPage(FCurPage->SizeName(), FCurPage->PageType(), FCurPage->Scale(),
                          FCurPage->TextCorner(), FCurPage->Grid(), FCurPage->ISOangle(), No,
                          FCurPage->PageReference(), false, Made);
    } else {
        FDrawing->NewPage(String(), pt_Schematic, 1.0, 0, 5000, 0, No, nullptr, false, Made);
    }
    if (Made)
        FCurPage = Made;
    FMultiPage = Pages->Count() > 1;
    SetPageGlobals();
    const TSelectionServices& Sel = SelectionServices();
    if (FSelectStatus && Sel.SetPage)
        Sel.SetPage(*FSelectStatus, FCurPage, !FCurrentArea && !FDragActive);
    UpdateMenus();
}

void TDocWindow::ChangePage(int APageNo, bool KeepSelection, bool AddToHistory)
{
    if (!FDrawing)
        return;
    // One past the last page makes a new page; below the first is the first.
    APageNo = std::clamp(APageNo, 1, FDrawing->Pages()->Count() + 1);
    if (!KeepSelection && FCommandMode == M_Normal) {
        ClearSelectStatus(true);
        if (FCurCommand == c_Line)
            ClearCommandStatus(dm_Keep);
    } else if (!KeepSelection && FCommandMode != M_Copy && FCommandMode != M_Picture &&
               FCommandMode != M_Move) {
        ClearSelectStatus(true);
        ClearCommandStatus(dm_Off);
    }
    FPrevSelectedPage = FCurPage;
    if (AddToHistory && FPageHistory && FCurPage)
        FPageHistory->NewPage(FCurPage);
    NewPage(APageNo, pf_Normal);
    FFullScreen = true;
    FEventLaunchers.FirePageChanged(this);
    RepaintFormAndCursor();
}
