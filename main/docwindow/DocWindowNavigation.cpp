// Page navigation of the document window: previous and next page, go to a page, the page
// previously shown, the page history and chapters.

#include "designations/ReferenceIDs.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/PageHistory.h"
#include "document/PageReference.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "foundation/Language.h"
#include "libraries/commands/cmddecl/CmdDecl.h"
#include "platform/rtl/SysUtils.h"
#include "uicore/Dialogs.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QToolButton>

// Gives the zero-based place of the page in the drawing, or -1 for a null page or when no drawing
// is loaded. Callers use a result below zero as the sign that a remembered page can no longer be
// shown.
int TDocWindow::PageIndexOf(const TDocPage* APage) const
{
    return APage && FDrawing ? FDrawing->Pages()->IndexOf(const_cast<TDocPage*>(APage)) : -1;
}

bool TDocWindow::ViewerMode() const
{
    IDocWindowHost* Host = DocWindowHost();
    return Host && Host->ViewerMode();
}

// Pages are counted from zero in the page list but from one in the drawing's page index, so the
// page at place 3 is passed to ChangePage as 4. A null page or one the drawing no longer has is
// ignored, which lets callers pass a remembered pointer without a check of their own.
void TDocWindow::ShowPage(const TDocPage* APage, bool AddToHistory)
{
    const int Index = PageIndexOf(APage);
    if (Index < 0)
        return;
    // The change must run even when the drawing still names that page current.
    FDrawing->SetPageIndex(0);
    ChangePage(Index + 1, false, AddToHistory);
}

// Returns an empty string when the page has no reference or the drawing has no reference
// designations to take the syntax from. The history menu and the tab hint test for that and leave
// the reference part out.
String TDocWindow::PageRefText(const TDocPage& APage) const
{
    const TObjectRefID* Ref = APage.ReferenceID();
    if (!Ref || Ref->Empty() || !FDrawing || !FDrawing->ReferenceIDs())
        return String();
    return Ref->GetStringID(FDrawing->ReferenceIDs()->Syntax(), QStringLiteral("FLN"));
}

void TDocWindow::ViewPrevPageClick(QObject* Sender)
{
    if (!Allowed(ci_ViewPrevPage, Sender) || FInDesignSymbol || !FDrawing)
        return;
    // PageIndex counts from one, so page 1 is the first and has nothing before it.
    if (FDrawing->PageIndex() > 1)
        ChangePage(FDrawing->PageIndex() - 1, false, true);
}

void TDocWindow::ViewNextPageClick(QObject* Sender)
{
    if (!Allowed(ci_ViewNextPage, Sender) || FInDesignSymbol || !FDrawing)
        return;
    // With five pages, index 4 moves on to 5, while index 5 falls through to the offer of a new
    // page.
    if (FDrawing->PageIndex() < FDrawing->Pages()->Count()) {
        ChangePage(FDrawing->PageIndex() + 1, false, true);
        return;
    }
    // In viewer mode paging ends at the last page and no new page is offered.
    if (ViewerMode())
        return;
    // On the last page the new-page dialog asks for a page after it.
    const TPageServices& S = PageServices();
    // The page count is read again after the service returns, so the page shown is the last one in
    // the list as it then stands.
    if (S.NewPageAfterCurrent && S.NewPageAfterCurrent(*this))
        ShowPage(FDrawing->Pages()->Page(FDrawing->Pages()->Count() - 1), true);
}

void TDocWindow::ViewSelectPageClick(QObject* Sender)
{
    if (!Allowed(ci_ViewSelectPage, Sender) || !FDrawing)
        return;
    const TPageServices& S = PageServices();
    if (!S.SelectPage)
        return;
    // Both numbers are zero-based places in the page list; Current is -1 when no page is shown.
    const int Current = PageIndexOf(FCurPage);
    const int Chosen = S.SelectPage(*this, Current);
    // A negative answer changes nothing, nor does the page already shown. The upper limit is
    // tested against the list as it is after the dialog.
    if (Chosen >= 0 && Chosen != Current && Chosen < FDrawing->Pages()->Count())
        ShowPage(FDrawing->Pages()->Page(Chosen), true);
}

bool TDocWindow::PageNumberGotoPage(const String& APageNumber)
{
    if (!FDrawing)
        return false;
    const int Index = FDrawing->PageNumberFindPage(APageNumber, false, false);
    if (Index < 0) {
        ErrorMessageBox(Format(GetLanguageText(1615), {APageNumber}));
        return false;
    }
    QCoreApplication::processEvents();
    ShowPage(FDrawing->Pages()->Page(Index), true);
    return true;
}

void TDocWindow::ViewGotoPageClick(QObject* Sender)
{
    if (!Allowed(ci_ViewGotoPage, Sender) || !FDrawing)
        return;
    // The box opens with the current page's number. The variable lives outside the loop, so a
    // rejected entry comes back for correction instead of being reset.
    String Number = FCurPage ? FCurPage->PageNumber() : String();
    String Caption = GetLanguageText(1613);
    // A hot key mark belongs to menu texts and would show as a plain character in a window
    // caption.
    Caption.remove(u'&');
    // A blank entry or an unknown number asks again; Cancel ends.
    while (InputText(Caption, GetLanguageText(1614), true, Number, false)) {
        if (!Number.trimmed().isEmpty() && PageNumberGotoPage(Number))
            return;
    }
}

// The remembered page may have left the drawing since it was shown. Then the pointer is dropped,
// so it is not looked up again.
void TDocWindow::ViewPrevSelectedPageClick(QObject* Sender)
{
    if (!Allowed(ci_ViewPrevSelectedPage, Sender))
        return;
    if (PageIndexOf(FPrevSelectedPage) >= 0)
        ShowPage(FPrevSelectedPage, true);
    else
        FPrevSelectedPage = nullptr;
}

void TDocWindow::ViewHistoryBackClick(QObject* Sender)
{
    if (!Allowed(ci_ViewHistoryBack, Sender) || !FPageHistory)
        return;
    // This notes whether the position was past the last entry before PrevPage is called; in that
    // case the page shown now is added below.
    const bool AtEnd = FPageHistory->CurIndex() >= FPageHistory->Count();
    TDocPage* Page = FPageHistory->PrevPage();
    if (PageIndexOf(Page) < 0)
        return;
    // Forward must be able to come back to the page shown now.
    if (AtEnd && FCurPage)
        FPageHistory->AddPage(FCurPage);
    // Moving within the history must not add an entry of its own, hence the false.
    ShowPage(Page, false);
}

void TDocWindow::ViewHistoryForwardClick(QObject* Sender)
{
    if (!Allowed(ci_ViewHistoryForward, Sender) || !FPageHistory)
        return;
    // No test is needed here, because ShowPage ignores a null page and one that is no longer in
    // the drawing.
    ShowPage(FPageHistory->NextPage(), false);
}

// Rebuilds the menu on each call, from the entry just before the current position back to the
// oldest. With the position at 3, entries 2, 1 and 0 get the hot keys A, B and C. Entries whose
// page has gone are left out and use up no letter.
void TDocWindow::ViewHistorySelectClick(QObject* Sender)
{
    if (!Allowed(ci_ViewHistorySelect, Sender) || !FPageHistory || !FPageHistoryMenu)
        return;
    FPageHistoryMenu->clear();
    QChar Letter = u'A';
    for (int I = FPageHistory->CurIndex() - 1; I >= 0; --I) {
        // The position can lie past the end of the list, so each place is tested before it is
        // read.
        const TDocPage* Page = I < FPageHistory->Count() ? FPageHistory->Page(I) : nullptr;
        if (PageIndexOf(Page) < 0)
            continue;
        const String Ref = PageRefText(*Page);
        const String Caption = Ref.isEmpty()
                                   ? Format(QStringLiteral("&%s %s:%s"),
                                            {String(Letter), Page->PageNumber(), Page->Title()})
                                   : Format(QStringLiteral("&%s %s:%s  %s:%s"),
                                            {String(Letter), Page->PageNumber(), Page->Title(),
                                             GetLanguageText(2276), Ref});
        QAction* Item = FPageHistoryMenu->addAction(Caption);
        Item->setData(I);
        // The index is captured by value, so each item keeps its own entry after the loop has
        // moved on.
        connect(Item, &QAction::triggered, this, [this, I] { PageHistoryMenuClick(I); });
        Letter = QChar(Letter.unicode() + 1);
    }
    if (!FPageHistoryMenu->isEmpty() && FHistorySelectBtn && isVisible())
        FPageHistoryMenu->popup(
            FHistorySelectBtn->mapToGlobal(QPoint(0, FHistorySelectBtn->height())));
}

// The index is tested again because the history may have changed since the menu was filled. The
// position is set here and the page shown without a new entry, so back and forward go on from the
// chosen place.
void TDocWindow::PageHistoryMenuClick(int AIndex)
{
    if (!FPageHistory || AIndex < 0 || AIndex >= FPageHistory->Count())
        return;
    TDocPage* Page = FPageHistory->Page(AIndex);
    FPageHistory->SetCurIndex(AIndex);
    ShowPage(Page, false);
}

// Acts on the tab last right-clicked, which PageTabsetRightClick remembers. A valid result from
// PageOfPageTab also means that a drawing is loaded, so FDrawing needs no test here.
void TDocWindow::OpenCloseChapterClick(QObject*)
{
    const int Index = PageOfPageTab(FLastSelectedPageTab);
    if (Index < 0)
        return;
    TDocPage* Page = FDrawing->Pages()->Page(Index);
    if (Page->PageFunction() != pf_Divider)
        return;
    Page->SetDividerCollapsed(!Page->DividerCollapsed());
    // The pages of a collapsed chapter have no tabs, so the strip must be rebuilt after the
    // switch.
    UpdatePageTabset();
}

void TDocWindow::OpenCloseAllChaptersClick(QObject*)
{
    const int Index = PageOfPageTab(FLastSelectedPageTab);
    if (Index < 0)
        return;
    TDocPages* Pages = FDrawing->Pages();
    if (Pages->Page(Index)->PageFunction() != pf_Divider)
        return;
    // The clicked divider decides for all: if it is open every chapter closes, and if it is closed
    // every chapter opens, whatever state the others were in.
    const bool Collapsed = !Pages->Page(Index)->DividerCollapsed();
    // The flag is set on ordinary pages too; the tab strips read it from dividers alone.
    for (int I = 0; I < Pages->Count(); ++I)
        Pages->Page(I)->SetDividerCollapsed(Collapsed);
    UpdatePageTabset();
}

// True only for a normal schematic page that has a page reference, in a drawing with
// CurrentPathNaming switched on. Without a drawing or a current page it is false.
bool TDocWindow::CurPageCurrentPathNaming() const
{
    return FDrawing && FDrawing->CurrentPathNaming && FCurPage &&
           FCurPage->PageType() == pt_Schematic && FCurPage->PageFunction() == pf_Normal &&
           FCurPage->PageReference();
}
