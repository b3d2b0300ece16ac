// Menu items built at the moment they open: the object groups of the page to add the selection
// to, the other symbols of the selected symbol's name to go to, and the branch states drawn as
// the project's branch symbol with a tick at the selected one's state. Also the main window's
// text-pane calls of the pick menu and its command and pop-up forwarders.

#include "commandcontrol/CmdCtrl.h"
#include "commandcontrol/DispatchedHandlers.h"
#include "commandcontrol/DocumentWindow.h"
#include "designations/ReferenceIDs.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "foundation/Language.h"
#include "foundation/PageNames.h"
#include "foundation/SymbolTypeNames.h"
#include "library/gui/StateFigure.h"
#include "links/TextLink.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/bars/SpeedBars.h"
#include "platform/graphics/Canvas.h"
#include "selection/SelectStatus.h"
#include "symbols/ObjectGroups.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <QAction>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>

#include <limits>

namespace {

// The document window's handlers this file calls by name.
const TDispatchedDocHandler FunctionsAddToObjGrpsClickHandler("FunctionsAddToObjGrpsClick");
const TDispatchedDocHandler ViewGotoSelectSymbolClickHandler("ViewGotoSelectSymbolClick");

} // namespace

namespace {

constexpr int MaxGotoItems = 26; // accelerator letters A to Z

// One null result covers no window, no selection status and no current symbol, so callers need a
// single test.
TGdrSymbol* SelectedSymbol(const TDocWindow* AWindow)
{
    const TSelectStatus* Sel = AWindow ? AWindow->SelectStatus() : nullptr;
    return Sel ? Sel->CurSymbol : nullptr;
}

// A submenu left with its one placeholder entry: text 6, Tag 1, no click.
void ResetGotoSymbolMenu(QMenu& AMenu)
{
    // A lone entry with Tag 1 is the placeholder already, and the menu is left alone.
    const QList<QAction*> Items = AMenu.actions();
    if (Items.size() == 1 && Items.front()->property("Tag").toInt() == 1)
        return;
    AMenu.clear();
    QAction* Placeholder = AMenu.addAction(GetLanguageText(6));
    Placeholder->setProperty("Tag", 1);
    Placeholder->setEnabled(false);
}

// The function name follows the type name after a blank; a page function without a name adds no
// trailing blank.
String PageKindName(const TDocPage& APage)
{
    const String Type = PageTypeName(APage.PageType());
    const String Function = PageFunctionName(APage.PageFunction());
    return Function.isEmpty() ? Type : Type + u' ' + Function;
}

} // namespace

// Works on the current page of the active window. Without a window, page or group list the names
// are empty, so a menu filled earlier is cleared and stays empty.
void TMainForm::FillObjGrpMenu(QMenu& AMenu)
{
    TDocWindow* Doc = ActiveTDocWindow();
    const TDocPage* Page = Doc ? Doc->CurPage() : nullptr;
    const TObjGrps* Groups = Page ? Page->ObjGrps() : nullptr;
    QStringList Names;
    if (Groups)
        for (const auto& Group : *Groups)
            Names << Group->ObjGrpName();
    QStringList Shown;
    for (const QAction* Item : AMenu.actions())
        Shown << Item->text();
    if (Shown == Names)
        return;
    AMenu.clear();
    if (!Groups)
        return;
    for (const auto& Group : *Groups) {
        QAction* Item = AMenu.addAction(Group->ObjGrpName());
        // The Tag carries the group's ID, and the click hands the item itself on as the sender, so
        // the ID travels with it to the document's handler.
        Item->setProperty("Tag", int(Group->ObjGrpID()));
        connect(Item, &QAction::triggered, this, [this, Item] { AddToObjGrpListClick(Item); });
    }
}

// Asks for the active window at the time of the click, which need not be the one the menu was
// filled for; without a window the click does nothing.
void TMainForm::AddToObjGrpListClick(QObject* ASender)
{
    if (IDocumentWindow* Doc = ActiveDocWindow())
        CallDocHandler(Doc, FunctionsAddToObjGrpsClickHandler, ASender);
}

// Searches all pages for symbols and cables with the selected symbol's full name and lists the
// others, each with its connections, type and page. When there is nothing to search for or to go
// to, the placeholder takes the place of the list.
void TMainForm::FillGotoSelectMenu(QMenu& AMenu)
{
    TDocWindow* Doc = ActiveTDocWindow();
    TGdrSymbol* Current = SelectedSymbol(Doc);
    TDrawing* D = Doc ? Doc->Drawing() : nullptr;
    // Built anew at every opening: a remembered symbol may have been freed and its address
    // reused, so the pointer alone cannot tell that the list is still right.
    AMenu.setProperty("Tag", QVariant::fromValue(quintptr(Current)));
    if (!Current || !D || !Current->SymbolTexts()) {
        ResetGotoSymbolMenu(AMenu);
        return;
    }
    TSymbols* Found = nullptr;
    // The search hands its list back through Found, which may still be null afterwards. The list
    // is released on both ways out: in the branch for too few hits and after the loop.
    D->TextFindSymbolsObject(TObjectTypeSet{ot_Symbol, ot_Cable}, tt_SymbolName,
                             Current->SymbolTexts()->StringFullName(), fs_AllPages, false, false,
                             false, false, Found);
    const int Count = Found ? Found->Count() : 0;
    // The selected symbol is expected among the hits, so a single hit means there is no other
    // symbol to go to.
    if (Count < 2) {
        if (Found)
            Found->FreeKeepObjects();
        ResetGotoSymbolMenu(AMenu);
        return;
    }
    AMenu.clear();
    const TReferenceIDs* Refs = D->ReferenceIDs();
    const TRefIDSyntax Syntax = Refs ? Refs->Syntax() : DefaultRefIDSyntax();
    // Counts the entries made, not the hits passed, so the skipped symbol leaves no gap: of the
    // hits X, Current, Y, X gets A and Y gets B. The loop ends at 26 entries, before the letters
    // would run past Z.
    int Letter = 0;
    for (int I = 0; I < Count && Letter < MaxGotoItems; ++I) {
        TGdrSymbol* S = Found->Symbol(I);
        if (S == Current)
            continue;
        const TDocPage* Page = D->PointerFindSymbol(S);
        // The letter goes in first, and the other four texts in one arg call, so a percent sign
        // with a digit inside a name is not taken for a place marker. A symbol found on no page
        // leaves both page texts empty.
        const String Caption =
            QStringLiteral("&%1: %2\t%3\t (%4 %5)")
                .arg(QChar(u'A' + Letter))
                .arg(S->GetConnectionNames(std::numeric_limits<Integer>::max(), false),
                     GetSymbolTypeName(S->SymbolType1()), Page ? PageKindName(*Page) : String(),
                     Page ? Page->GetPageNumberRefBet(Syntax) : String());
        QAction* Item = AMenu.addAction(Caption);
        // Here the Tag is the symbol's address, kept as a number; it is valid only as long as the
        // symbol exists, which is why the menu is refilled at each opening.
        Item->setProperty("Tag", QVariant::fromValue(quintptr(S)));
        connect(Item, &QAction::triggered, this, [this, Item] {
            if (IDocumentWindow* Window = ActiveDocWindow())
                CallDocHandler(Window, ViewGotoSelectSymbolClickHandler, Item);
        });
        ++Letter;
    }
    Found->FreeKeepObjects();
}

void TMainForm::UpdateBranchStateItems(QMenu& AMenu)
{
    TDocWindow* Doc = ActiveTDocWindow();
    const TGdrSymbol* Selected = SelectedSymbol(Doc);
    const TDrawing* D = Doc ? Doc->Drawing() : nullptr;
    TGdrSymbol* Branch = D ? D->BranchSymbol() : nullptr;
    // Without a selection the state counts as 0, so an item tagged 0 gets the tick.
    const Integer SelectedState = Selected ? Selected->State() : 0;
    for (QAction* Item : AMenu.actions()) {
        const QVariant Tag = Item->property("Tag");
        // An item without a Tag stands for no state and keeps its look.
        if (!Tag.isValid())
            continue;
        Item->setCheckable(true);
        Item->setChecked(Tag.toInt() == SelectedState);
        // The tick is set before this test and so works without a branch symbol; the icon is
        // emptied, or the picture of an earlier project would stay.
        if (!Branch || !Branch->LibType()) {
            Item->setIcon(QIcon());
            continue;
        }
        // The picture is twice as wide as high: a font height of 16 gives 64 by 32. Directions
        // count in tenths of a degree, and adding 2700 instead of taking 900 away avoids a
        // negative value: 900 gives 0, and 0 gives 2700.
        const int Size = fontMetrics().height() * 2;
        // Turned to the selected symbol's direction less 90 degrees.
        Item->setIcon(SymbolStatePicture(*Branch->LibType(), Tag.toInt(), QSize(Size * 2, Size),
                                         BackColor(),
                                         Selected ? (Selected->SymbolDirection() + 2700) % 3600 : 0,
                                         Selected && Selected->HMirrored()));
    }
}

// Stores the picked text settings in the active window's text link, shows them in the text bar and
// then lets the document window carry on. The link is filled first because the bar is set from it.
void TMainForm::GetPickMenuText(Integer AFont, Integer AHeight, TColor AColor, Integer AWidth)
{
    TDocWindow* Doc = ActiveTDocWindow();
    TTextLink* Link = Doc ? Doc->TextLink() : nullptr;
    if (!Link)
        return;
    Link->SetCompareData(false);
    Link->SetIntegerFontNo(AFont);
    Link->SetHeight(Word(AHeight));
    Link->SetWidth(Word(AWidth));
    Link->SetPenIndex(Integer(AColor));
    if (Bars())
        Bars()->SetTextSpeedBarData(*Link, false, 1);
    Doc->GetPickMenuText();
    // The focus moves last, and only to a box that can take it; in full view it stays where it is.
    if (!InFullView())
        if (auto* Box = Bars() ? Bars()->Control<QWidget>("LastTextBox") : nullptr;
            Box && Box->isEnabled() && Box->isVisible())
            Box->setFocus();
}

// The counterpart of GetPickMenuText. Without a text link the four arguments keep the caller's
// values, so they must be set before the call.
void TMainForm::GetPickMenuTextData(Integer& AFont, Integer& AHeight, TColor& AColor,
                                    Integer& AWidth) const
{
    TDocWindow* Doc = ActiveTDocWindow();
    TTextLink* Link = Doc ? Doc->TextLink() : nullptr;
    if (!Link)
        return;
    // The bar's entries go into the link before the link is read, so that what the user has just
    // set there counts.
    if (Bars())
        Bars()->GetTextSpeedBarData(*Link, 1);
    AFont = Link->IntegerFontNo();
    AHeight = Link->Height();
    AWidth = Link->Width();
    AColor = TColor(Link->PenIndex());
}

// Without an active document window the command is dropped.
void TMainForm::ChangeCommand(TKvnCommand ACommand, bool AForceChange)
{
    if (TDocWindow* Doc = ActiveTDocWindow())
        Doc->ChangeCommand(ACommand, AForceChange);
}

void TMainForm::RequestExtPopup()
{
    if (CmdCtrl())
        CmdCtrl()->SendExtPopupCmd();
}

void TMainForm::ShowStdPopupMenu()
{
    if (TDocWindow* Doc = ActiveTDocWindow())
        StandardPopupHook(*Doc);
}
