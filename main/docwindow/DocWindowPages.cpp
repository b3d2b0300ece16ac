// New drawing, new page and the page change of the document window.

#include "docwindow/DocWindow.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/PageHistory.h"
#include "document/PageReference.h"
#include "docwindow/DocWindowFileServices.h"
#include "docwindow/DocWindowHost.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "links/LineLink.h"
#include "links/SymbTextLink.h"
#include "links/SymbolLink.h"
#include "links/TextLink.h"
#include "uicore/Dialogs.h"

#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace {

// Groups the page functions that make NewPage take the list page size. pf_Divider stays out
// because it has its own size name and gets no master page flag.
bool IsListFunction(TPageFunction F)
{
    return F == pf_Index || F == pf_Part || F == pf_Comp || F == pf_Term || F == pf_Cable ||
           F == pf_PLC;
}

} // namespace

// Needs FDrawing to be set beforehand, since the symbol link is constructed from its pointer. If
// FDataLink is empty or does not implement the evaluator interface, the cast yields null and the
// data-field link is built without an evaluator.
void TDocWindow::CreateLinks()
{
    FSymbolLink = std::make_unique<TSymbolLink>(FDrawing.get());
    FConnectionLink = std::make_unique<TConnectionLink>();
    FSymbTextLink = std::make_unique<TSymbTextLink>();
    FLineLink = std::make_unique<TLineLink>();
    FLineLinkBeforeCopy = std::make_unique<TLineLink>();
    FTextLink = std::make_unique<TTextLink>();
    FArcLink = std::make_unique<TArcLink>();
    // The data-field evaluator comes with the lists subsystem; until then data numbers are
    // stored unevaluated.
    FDataFieldLink =
        std::make_unique<TDataFieldLink>(dynamic_cast<IDataFieldEvaluator*>(FDataLink.get()));
}

// The order matters: the drawing must be installed before CreateLinks and the selection status
// take its pointer, and before NewPage adds a page to it.
void TDocWindow::NewDrawing(bool FirstTime)
{
    TDefsObject* D = Defs();
    auto Drawing = std::make_unique<TDrawing>(
        D ? D->ProjectAskData() : nullptr, D ? D->LocalAskData() : nullptr,
        D ? D->SymbolAskData() : nullptr, D ? D->LineAskData() : nullptr, true,
        FCommandManager.get());
    SetDrawing(std::move(Drawing));
    const TSelectionServices& Sel = SelectionServices();
    // Links and selection status are made for the first drawing only. Later drawings keep the
    // existing objects.
    if (FirstTime) {
        CreateLinks();
        if (Sel.Create)
            FSelectStatus = Sel.Create(*this, FDrawing.get());
    }
    // NewPage does nothing when the drawing already reports the requested number as its page
    // index, so this relies on a fresh drawing reporting something other than 1.
    NewPage(1, TakeNewFilePageFunction());
    TDocPage* First = FDrawing->Pages()->Count() > 0 ? FDrawing->Pages()->Page(0) : nullptr;
    if (First && First->PageReference())
        First->PageReference()->SetMasterRef(true);
    if (D && D->LayNames())
        FDrawing->LayNames()->Assign(D->LayNames());
    FCountMode = cm_None;
    // Read after NewPage, so that it records the index the drawing has with its first page in
    // place.
    FLastPageNo = FDrawing->PageIndex();
}

// Makes or opens a page and turns the window to it. Numbers below 2 take their settings from the
// defaults, higher ones from the current page, and fixed values serve when there is neither.
// Asking for the page that is already current changes nothing, not even tabs or menus.
void TDocWindow::NewPage(int APageNo, TPageFunction APageFunction)
{
    if (!FDrawing || APageNo == FDrawing->PageIndex())
        return;
    TDefsObject* D = Defs();
    TDocPages* Pages = FDrawing->Pages();
    // The early return above compares the signed number, so -3 gets past it even when page 3 is
    // current and is then handled as 3.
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
            // Only the sole page of a drawing gets its function and reference set up here. With
            // more pages present, going back to page 1 must not overwrite them.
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
        // An appended page follows the number of the page before it: numbered "1" each, the
        // pages a caller appends one after another could not be told apart in the tabs.
        FDrawing->NewPage(FCurPage->SizeName(), FCurPage->PageType(), FCurPage->Scale(),
                          FCurPage->TextCorner(), FCurPage->Grid(), FCurPage->ISOangle(), No,
                          FCurPage->PageReference(), true, Made);
    } else {
        FDrawing->NewPage(String(), pt_Schematic, 1.0, 0, 5000, 0, No, nullptr, true, Made);
    }
    // When the drawing hands back no page, the window stays on the one it had.
    if (Made)
        FCurPage = Made;
    FMultiPage = Pages->Count() > 1;
    SetPageGlobals();
    UpdatePageTabset();
    const TSelectionServices& Sel = SelectionServices();
    // The last argument is true only when no area is being carried and no drag is running.
    if (FSelectStatus && Sel.SetPage)
        Sel.SetPage(*FSelectStatus, FCurPage, !FCurrentArea && !FDragActive);
    UpdateMenus();
}

// ALay is both input and answer. A refused or out-of-range layer comes back as -2, while an
// accepted one keeps its sign: -7 activates layer 7 and stays -7. Without a draw control it is
// left untouched.
bool TDocWindow::CheckChangeLay(Integer& ALay)
{
    if (!FDrawControl)
        return false;
    const Integer Lay = std::abs(ALay);
    // The range test comes first, so 0 or 300 is turned down without asking. It also keeps the
    // later cast to Byte lossless.
    const bool Change =
        Lay >= 1 && Lay <= 255 &&
        AskYesNoCancel(ProgramTitle(), Format(GetLanguageText(31), {Lay}), mtConfirmation, 1) == 1;
    if (Change)
        SetActiveLayer(Byte(Lay));
    else
        ALay = -2;
    if (IDocWindowHost* Host = DocWindowHost())
        ShowPageAndLayerStatus(*Host, false);
    return Change;
}

void TDocWindow::SetActiveLayer(Byte ALay)
{
    if (!FDrawControl)
        return;
    // Runs while the old layer is still active, so a selection that cannot follow is ended before
    // the switch.
    HandlePageAndLayShift(false);
    // The active layer is kept twice, in the draw control and in the drawing. Both must be set
    // together.
    MakeLayerActive(FDrawControl->LayControl, ALay);
    if (FDrawing)
        FDrawing->LayControl.ActiveLay = ALay;
    Redraw();
}

// Decides what survives a change of page or layer, and must run before the change itself.
// APageShift tells the two apart, which affects the message texts and the rule for symbol texts.
void TDocWindow::HandlePageAndLayShift(bool APageShift)
{
    // A copy or a picture travels to the other page.
    if (FCommandMode == M_Copy || FCommandMode == M_Picture)
        return;
    if (FCommandMode == M_Normal) {
        ClearSelectStatus(true);
        if (FCurCommand == c_Line)
            ClearCommandStatus(dm_Keep);
        return;
    }
    if (FCommandMode != M_Move) {
        ClearSelectStatus(true);
        ClearCommandStatus(dm_Off);
        return;
    }
    // A move goes on to the other page unless the selection is tied to this one.
    const TSelectionServices& Sel = SelectionServices();
    if (!FSelectStatus || !Sel.Ties)
        return;
    const TSelectionTies Ties = Sel.Ties(*FSelectStatus);
    // The first text number is for a page change, the second for a layer change. Selection and
    // command are ended before the message appears.
    auto End = [&](int APageText, int ALayerText) {
        ClearSelectStatus(true);
        ClearCommandStatus(dm_Off);
        MessageDlgOk(ProgramTitle(), GetLanguageText(Word(APageShift ? APageText : ALayerText)),
                     mtWarning);
    };
    switch (FCurCommand) {
    case c_Symbol:
        if (FSymbolMode != sm_Connection) {
            if (Ties.SymbolTied)
                End(23, 28);
        } else if (!FInDesignSymbol && Ties.ConnectionSelected) {
            End(821, 822);
        }
        break;
    case c_Line:
        if (Ties.LineTied)
            End(20, 21);
        break;
    case c_Text:
        if (!Ties.SymbolTextSelected)
            break;
        // A selected symbol text can never follow to another page. On a layer change it is stopped
        // only outside symbol design, and only if a text lies on layer 0.
        if (APageShift)
            End(27, 27);
        else if (!FInDesignSymbol && Ties.TextOnLayer0)
            End(30, 30);
        break;
    case c_Area:
        if (!Ties.AreaConnectedOutside)
            break;
        if (Ties.AreaCannotClip) {
            // An area with connections leading out is ended at once if it cannot be clipped.
            // Otherwise the user chooses between clipping and giving up the move.
            End(24, 29);
        } else if (AskYesNo(ProgramTitle(),
                            GetLanguageText(Word(APageShift ? 24 : 29)) + QStringLiteral("\n") +
                                GetLanguageText(2134),
                            mtConfirmation, true) == 1) {
            HandleCommand(cf_ClipMove, mbLeft);
        } else {
            ClearSelectStatus(true);
            ClearCommandStatus(dm_Off);
        }
        break;
    default:
        break;
    }
}

namespace {

// Converts a zoom rectangle by a factor, rounding halves away from zero: 3 at 0.5 gives 1.5 and
// becomes 2. Scale 1.0 returns the input unchanged.
TLongRect ScaledZoom(const TLongRect& R, double AScale)
{
    if (AScale == 1.0)
        return R;
    auto S = [AScale](Integer V) { return Integer(std::llround(double(V) * AScale)); };
    return {S(R.Top), S(R.Left), S(R.Bottom), S(R.Right)};
}

} // namespace

// Zoom, selection and history are dealt with while FCurPage is still the page being left. NewPage
// then replaces it, and the zoom for the new page is chosen last.
void TDocWindow::ChangePage(int APageNo, bool KeepSelection, bool AddToHistory)
{
    if (!FDrawing)
        return;
    TDefsObject* D = Defs();
    const bool KeepZoom = D && D->KeepZoom();
    // Per-page zoom counts only together with KeepZoom, whose test also guarantees that D is not
    // null here.
    const bool KeepPageZoom = KeepZoom && D->KeepPageZoom();
    // One past the last page makes a new page; below the first is the first.
    APageNo = std::clamp(APageNo, 1, FDrawing->Pages()->Count() + 1);
    std::optional<TLongRect> Carried;
    if (KeepZoom && FCurPage) {
        // The carried zoom is stored free of the page scale. Left 2000 on a page of scale 0.5
        // becomes 1000, and on a page of scale 0.25 it becomes 4000 below. A full-screen view is
        // not carried.
        if (!FLastRedrawFullScreen)
            Carried = ScaledZoom(FDrawControl->CurZoom, FCurPage->Scale());
        FCurPage->LastZoom = FDrawControl->CurZoom;
    }
    if (!KeepSelection)
        HandlePageAndLayShift(true);
    // Both records must be made before NewPage, which overwrites FCurPage.
    FPrevSelectedPage = FCurPage;
    if (AddToHistory && FPageHistory && FCurPage)
        FPageHistory->NewPage(FCurPage);
    NewPage(APageNo, pf_Normal);

    // Full screen is the fallback when no zoom can be restored.
    FFullScreen = true;
    bool Restored = false;
    if (FCurPage && KeepPageZoom) {
        // A negative Left counts as no stored zoom. Such a page opens in full screen, as the
        // carried zoom is not tried when per-page zoom is on.
        if (FCurPage->LastZoom.Left >= 0) {
            FDrawControl->SetParms(FWindowRect, FCurPage->DisplaySize(), true, false);
            FDrawControl->CurZoom = FCurPage->LastZoom;
            FLastRedrawFullScreen = false;
            Restored = true;
        }
    } else if (FCurPage && Carried) {
        FDrawControl->SetParms(FWindowRect, FCurPage->DisplaySize(), true, false);
        FDrawControl->CurZoom = ScaledZoom(*Carried, 1.0 / FCurPage->Scale());
        Restored = true;
    }
    if (Restored) {
        FFullScreen = false;
        FLastRedrawFullScreen = false;
    }
    if (D && D->AutoHideScrollBars())
        for (QScrollBar* Bar : {FHScrollBar, FVScrollBar})
            if (Bar->isEnabled())
                Bar->hide();
    // Fired after page and zoom are settled, so listeners find the window in its new state.
    FEventLaunchers.FirePageChanged(this);
    RepaintFormAndCursor();
}
