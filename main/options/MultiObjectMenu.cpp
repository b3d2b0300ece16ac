/*
 * Attaches a context menu with three items to a widget and turns a click into a change over many
 * pages of the dialog's project. Mode selects the captions, the visible items and the M_ call to
 * make, and Value is called at click time for the number to carry. The two items without a page
 * choice ask for confirmation first, while the select item gathers candidate pages and lets the
 * user choose. A click that goes through ends in Report, which shows the count and marks the
 * project unsaved if pages changed.
 */
#include "options/MultiObjectMenu.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "foundation/Language.h"
#include "options/OptionsDialog.h"
#include "options/PageDataPage.h"
#include "platform/rtl/SysUtils.h"
#include "uicore/Dialogs.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QWidget>

#include <memory>

namespace {

constexpr Word txAfterQuestion = 1289;
constexpr Word txChangedPages = 2458;
constexpr Word txNoCandidates = 2459;

// A borrowing page list: the pages stay the project's.
struct TPagesRelease {
    // Runs instead of delete when the list goes out of scope, so the early returns of
    // MultiPopupSelectClick are covered too. ClearProcessed still needs the list and therefore
    // comes first.
    void operator()(TDocPages* APages) const
    {
        APages->ClearProcessed(true);
        APages->FreeKeepObjects();
    }
};
using TBorrowedPages = std::unique_ptr<TDocPages, TPagesRelease>;

} // namespace

// AOwner is the parent of this object and of the menu, so both go with the widget. The creator
// sets Value, and HeaderPage for the header modes, afterwards; ADialog is kept by reference and
// must outlive the menu.
TMultiObjectMenu::TMultiObjectMenu(TOptionsDialog& ADialog, QWidget* AOwner, TMultiOperation AMode)
    : QObject(AOwner), Mode(AMode), FDialog(ADialog)
{
    Menu = new QMenu(AOwner);
    MultiPopupSelect = Menu->addAction(String());
    MultiPopupAllOfKind = Menu->addAction(String());
    MultiPopupAllPages = Menu->addAction(String());
    AOwner->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(AOwner, &QWidget::customContextMenuRequested, this, [this, AOwner](const QPoint& P) {
        if (!FDialog.Drawing() || Mode == mo_None)
            return;
        // Captions and visibility are worked out at each opening, because Mode is public and the
        // language can change.
        MultiObjectPopupPopup();
        Menu->popup(AOwner->mapToGlobal(P));
    });
    connect(MultiPopupSelect, &QAction::triggered, this, [this] { MultiPopupSelectClick(); });
    connect(MultiPopupAllOfKind, &QAction::triggered, this, [this] { MultiPopupAllOfKindClick(); });
    connect(MultiPopupAllPages, &QAction::triggered, this, [this] { MultiPopupAllPagesClick(); });
}

void TMultiObjectMenu::LoadResourceStrings()
{
    MultiObjectPopupPopup();
}

void TMultiObjectMenu::MultiObjectPopupPopup()
{
    MultiPopupSelect->setText(GetLanguageText(2454));
    MultiPopupAllOfKind->setVisible(Mode != mo_PageFunction);
    MultiPopupAllPages->setVisible(Mode == mo_TextCorner || Mode == mo_Header1State ||
                                   Mode == mo_Header2State);
    // Both header modes share 2524. The page function mode gets it too, but its item is hidden.
    const Word Kind = Mode == mo_PageListType ? 2455 : Mode == mo_TextCorner ? 2456 : 2524;
    MultiPopupAllOfKind->setText(GetLanguageText(Kind));
    MultiPopupAllPages->setText(GetLanguageText(2457));
}

String TMultiObjectMenu::HeaderName() const
{
    if (!HeaderPage)
        return String();
    // The header array counts from 0, whereas M_SetPageHeaderState takes 1 or 2 for the same
    // headers.
    const QComboBox* Selector = HeaderPage->Headers[Mode == mo_Header1State ? 0 : 1].Selector;
    return Selector->currentText();
}

void TMultiObjectMenu::Report(QAction* AItem, int ACount)
{
    MessageDlgOk(String(),
                 StripHotkey(AItem->text()) + QStringLiteral("&& &&") +
                     Format(GetLanguageText(txChangedPages), {ACount}),
                 mtInformation);
    if (ACount > 0)
        FDialog.Drawing()->SetSaved(false);
}

void TMultiObjectMenu::MultiPopupAllOfKindClick()
{
    TDrawing* Project = FDialog.Drawing();
    const TDocPage* Page = FDialog.DocWindow() ? FDialog.DocWindow()->CurPage() : nullptr;
    // This tests whether a function is set, not its result: a carried value of 0 is valid, but
    // calling an empty std::function would throw.
    if (!Project || !Page || !Value)
        return;
    if (AskOkCancel(String(),
                    StripHotkey(MultiPopupAllOfKind->text()) + QStringLiteral("&& &&") +
                        GetLanguageText(txAfterQuestion),
                    mtConfirmation) != 1)
        return;
    int Count = 0;
    switch (Mode) {
    case mo_PageListType:
        Count = Project->M_SetWithListData(Page->PageType(), Page->PageFunction(),
                                           TPageFunction(Value()));
        break;
    case mo_TextCorner:
        Count = Project->M_SetTextCorner(Page->SizeName(), Value());
        break;
    case mo_Header1State:
    case mo_Header2State:
        Count =
            Project->M_SetPageHeaderState(Mode == mo_Header1State ? 1 : 2, HeaderName(), Value());
        break;
    default:
        return;
    }
    Report(MultiPopupAllOfKind, Count);
}

void TMultiObjectMenu::MultiPopupAllPagesClick()
{
    TDrawing* Project = FDialog.Drawing();
    // Repeats the visibility rule of the item, since this method is public and can be called
    // without the menu. No current page is needed, as nothing below reads one.
    if (!Project || !Value ||
        (Mode != mo_TextCorner && Mode != mo_Header1State && Mode != mo_Header2State))
        return;
    if (AskOkCancel(String(),
                    StripHotkey(MultiPopupAllPages->text()) + QStringLiteral("&& &&") +
                        GetLanguageText(txAfterQuestion),
                    mtConfirmation) != 1)
        return;
    const int Count =
        Mode == mo_TextCorner
            ? Project->M_SetTextCorner(String(), Value())
            : Project->M_SetPageHeaderState(Mode == mo_Header1State ? 1 : 2, String(), Value());
    Report(MultiPopupAllPages, Count);
}

void TMultiObjectMenu::MultiPopupSelectClick()
{
    TDrawing* Project = FDialog.Drawing();
    const TDocPage* Page = FDialog.DocWindow() ? FDialog.DocWindow()->CurPage() : nullptr;
    if (!Project || !Page || (Mode != mo_PageFunction && !Value))
        return;
    // Read once, so that the search and the later change use the same number although a dialog
    // runs in between. The page function mode needs no Value and leaves V unused.
    const int V = Value ? Value() : 0;
    TBorrowedPages Candidates;
    switch (Mode) {
    case mo_PageListType:
        Candidates.reset(
            Project->M_TypeFindPages(Page->PageType(), Page->PageFunction(), TPageFunction(V)));
        break;
    case mo_TextCorner:
        // The list starts with every project page and is then handed to M_SetHasTextCorner; the
        // other modes get a ready list from the project.
        Candidates.reset(new TDocPages(nullptr));
        for (int I = 0; I < Project->Pages()->Count(); ++I)
            Candidates->Add(Project->Pages()->Page(I));
        Candidates->M_SetHasTextCorner(V);
        break;
    case mo_PageFunction:
        Candidates.reset(Project->M_SetFunctionFindPages());
        break;
    case mo_Header1State:
    case mo_Header2State:
        Candidates.reset(
            Project->M_SetPageHeaderStateFindPages(Mode == mo_Header1State ? 1 : 2, V));
        break;
    default:
        return;
    }
    if (!Candidates || Candidates->Count() == 0) {
        MessageDlgOk(String(), GetLanguageText(txNoCandidates), mtInformation);
        return;
    }
    // This is the position in the project's page list, not in Candidates.
    int PageNo = Project->Pages()->IndexOf(Page);
    if (!SelectPage(FDialog.DocWindow(), Project, Mode, Candidates.get(), PageNo))
        return;
    int Count = 0;
    switch (Mode) {
    case mo_PageListType:
        Count =
            Candidates->M_SetWithListData(Page->PageType(), Page->PageFunction(), TPageFunction(V));
        break;
    case mo_TextCorner:
        Count = Candidates->M_SetTextCorner(String(), V);
        break;
    case mo_PageFunction:
        Count = Candidates->M_SetPageFunctionNormal();
        break;
    // Only the two header modes get here, because the first switch returned for every mode without
    // a case.
    default:
        Count = Candidates->M_SetPageHeaderState(Mode == mo_Header1State ? 1 : 2, HeaderName(), V);
        break;
    }
    Report(MultiPopupSelect, Count);
}
