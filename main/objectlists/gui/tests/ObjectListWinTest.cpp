/*
 * Exercises the object list window through its actions, header, keys and check boxes, and compares
 * the rows shown with a small project of three symbols and one text. TWindowProject opens the
 * window with no symbol selected, while TNetWindowProject prepares a wired connection so that the
 * window opens on a net. Changes to the project do not reach the list by themselves; a test has to
 * send ObjectListWindowNotify. Several settings are shared by the whole program, such as the
 * counter and the dialog hooks, so tests that change these put them back.
 */
#include "main/objectlists/tests/ObjectListerTestProject.h"

#include "main/objectlists/gui/tests/WindowShot.h"
#include "objectlists/gui/ObjectListWin.h"

#include "designations/ReferenceIDs.h"
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "document/RefIDDialogs.h"
#include "docwindow/DocWindowServices.h"
#include "editing/MainUndoList.h"
#include "editing/WindowUndo.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "model/Line.h"
#include "model/SymbolTexts.h"
#include "selection/SelectStatus.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/Symbol.h"
#include "uicore/Dialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace objlist;
using namespace oltest;

namespace {

struct TWindowProject : TProject {
    TWindowProject()
    {
        // What is selected when the window opens decides what it lists first, so the current
        // symbol is cleared beforehand.
        W.SelectStatus()->CurSymbol = nullptr;
        Win = OpenObjectListWindow(W, false, false, nullptr);
    }
    // The window refers to the project and its document window, so it has to go before the base
    // class destroys them.
    ~TWindowProject() { CloseObjectListWindowsOf(W); }
    QStringList Column(int AColumn) const
    {
        QStringList R;
        for (int I = 0; I < Win->ListView()->topLevelItemCount(); ++I)
            R << Win->ListView()->topLevelItem(I)->text(AColumn);
        return R;
    }
    // Selects exactly these rows and makes the first of them current. An empty list clears the
    // selection but leaves the current row where it was.
    void Select(const std::vector<int>& ARows)
    {
        Win->ListView()->clearSelection();
        for (int R : ARows)
            Win->ListView()->topLevelItem(R)->setSelected(true);
        // NoUpdate keeps the selection just made; without it, moving the current row would select
        // that row alone.
        if (!ARows.empty())
            Win->ListView()->setCurrentItem(Win->ListView()->topLevelItem(ARows.front()), 0,
                                            QItemSelectionModel::NoUpdate);
    }
    // Sends the header's own signal, so the sorting runs as for a click but needs no mouse
    // position or visible header.
    void ClickHeader(int AColumn) { emit Win->ListView()->header()->sectionClicked(AColumn); }
    int Steps() const { return W.MainUndoList()->Count(); }
    TObjectListWin* Win = nullptr;
};

} // namespace

TEST(ObjectListWin, OpeningAgainOnlyBringsTheWindowToTheFront)
{
    TWindowProject P;
    EXPECT_EQ(ObjectListWindowOf(P.W), P.Win);
    P.Win->ShowSymbols(String(), false);
    EXPECT_EQ(P.Column(0), (QStringList{"-K1", "-K2", "-K3"}));
    doctest::AddNamedPage(*P.D, {"-K0"});
    // The second call returns the same window and does not rebuild the list: -K0 is already in the
    // project but not yet in the rows.
    EXPECT_EQ(OpenObjectListWindow(P.W, false, false, nullptr), P.Win);
    EXPECT_EQ(P.Column(0), (QStringList{"-K1", "-K2", "-K3"}));
    // A reload of what is shown takes the new symbol, sorted.
    ObjectListWindowNotify(P.W, 0, 0, nullptr);
    EXPECT_EQ(P.Column(0), (QStringList{"-K0", "-K1", "-K2", "-K3"}));
}

TEST(ObjectListWin, AnEmptyListOffersNothingToPrintSaveOrFind)
{
    TWindowProject P;
    P.Win->ShowCables(String(), false);
    EXPECT_EQ(P.Win->ListView()->topLevelItemCount(), 0);
    EXPECT_FALSE(P.Win->PrintButton()->isEnabled());
    EXPECT_FALSE(P.Win->SaveButton()->isEnabled());
    EXPECT_FALSE(P.Win->FindAction()->isEnabled());
    EXPECT_TRUE(P.Win->CountLabel()->text().endsWith(": 0"));
    P.Win->ShowTexts(nullptr);
    // The project's one free text is enough to make printing available again.
    EXPECT_TRUE(P.Win->PrintButton()->isEnabled());
    EXPECT_TRUE(P.Win->CountLabel()->text().endsWith(": 1"));
}

TEST(ObjectListWin, NotificationsForOtherListsLeaveTheListAsItIs)
{
    TWindowProject P;
    P.Win->ShowTexts(nullptr);
    P.Text->SetTheText("changed");
    // The first code is the same in both calls and the second decides: with 254 the text list
    // keeps its old row, with 256 the row is read again from the object.
    ObjectListWindowNotify(P.W, 1, 254, P.Text);
    EXPECT_EQ(P.Column(0), (QStringList{"note"}));
    ObjectListWindowNotify(P.W, 1, 256, P.Text);
    EXPECT_EQ(P.Column(0), (QStringList{"changed"}));
    // An added text gets its row at the end.
    TGdrText* Added = FreeText(*P.A, "added");
    ObjectListWindowNotify(P.W, 2, 0, Added);
    EXPECT_EQ(P.Column(0), (QStringList{"changed", "added"}));
}

TEST(ObjectListWin, HeaderClicksSortAndKeepTheDirectionForANewColumn)
{
    TWindowProject P;
    P.Win->ShowSymbols(String(), false);
    // Built sorted by its first column: the first click sorts it ascending again.
    P.ClickHeader(0);
    EXPECT_EQ(P.Column(0), (QStringList{"-K1", "-K2", "-K3"}));
    // A second click on the same column turns the direction round.
    P.ClickHeader(0);
    EXPECT_EQ(P.Column(0), (QStringList{"-K3", "-K2", "-K1"}));
    EXPECT_FALSE(P.Win->SortAscending());
    const int PageColumn = 6;
    // A click on another column keeps the direction, so the pages come out descending: -K3's page
    // B first, then page A twice for -K1 and -K2.
    P.ClickHeader(PageColumn);
    EXPECT_FALSE(P.Win->SortAscending());
    EXPECT_EQ(P.Column(PageColumn),
              (QStringList{P.B->PageNumber(), P.A->PageNumber(), P.A->PageNumber()}));
}

TEST(ObjectListWin, FramingNeedsTheSymbolListSortedByName)
{
    TWindowProject P;
    P.Win->GroupChk()->setChecked(true);
    P.Win->ShowSymbols(String(), false);
    EXPECT_TRUE(P.Win->GroupingActive());
    // Rows of one component are no longer sure to be neighbours in this order, so the frames are
    // switched off; sorting by column 1 brings them back.
    P.ClickHeader(2);
    EXPECT_FALSE(P.Win->GroupingActive());
    P.ClickHeader(1);
    EXPECT_TRUE(P.Win->GroupingActive());
    P.Win->ShowTexts(nullptr);
    EXPECT_FALSE(P.Win->GroupingActive());
    // The text list has one row, so row 1 does not exist, and the answer still has to be false.
    EXPECT_FALSE(P.Win->SameComponentRows(0, 1));
}

TEST(ObjectListWin, FindAgainNeverFindsTheCurrentRow)
{
    TWindowProject P;
    P.Win->ShowSymbols(String(), false);
    P.Win->FindAction()->setChecked(true);
    // The typed lower case finds "-K2", so the search ignores case.
    P.Win->FindBox()->setText("-k2");
    EXPECT_EQ(P.Win->ListView()->selectedItems().value(0)->text(0), "-K2");
    EXPECT_TRUE(P.Win->FindAgainAction()->isEnabled());
    P.Win->FindAgainAction()->trigger();
    // No other row matches. The current row does not count as a further hit, so the action is
    // switched off.
    EXPECT_FALSE(P.Win->FindAgainAction()->isEnabled());
    // Contains: "K" is in every name; find again walks on and wraps.
    P.Win->SearchModeAction()->trigger();
    P.Win->FindBox()->setText("K");
    EXPECT_EQ(P.Win->ListView()->selectedItems().value(0)->text(0), "-K1");
    P.Win->FindAgainAction()->trigger();
    EXPECT_EQ(P.Win->ListView()->selectedItems().value(0)->text(0), "-K2");
}

TEST(ObjectListWin, GoToNeedsOneSelectedRowOutsideCountMode)
{
    TWindowProject P;
    P.Win->ShowSymbols(String(), false);
    // With no row or with two rows the target is unclear, and the document window gets no call.
    P.Select({});
    P.Win->GotoSelected();
    P.Select({0, 1});
    P.Win->GotoSelected();
    EXPECT_TRUE(P.W.Calls.empty());
    P.Select({2});
    P.Win->GotoSelected();
    ASSERT_EQ(P.W.Calls.size(), 1u);
    EXPECT_EQ(P.W.Calls[0].Object, P.Symbol(P.B, 0));
    EXPECT_EQ(P.W.Calls[0].PageNo, P.NumberOf(P.B));
    // Switches to count mode, where a row stands for a name and not for one object. The call count
    // stays at 1 from the jump before.
    P.Win->UsedChk()->click();
    P.Select({0});
    P.Win->GotoSelected();
    EXPECT_EQ(P.W.Calls.size(), 1u);
}

TEST(ObjectListWin, CommittingAnUnchangedTextLeavesNoUndoStep)
{
    TWindowProject P;
    P.Win->ShowTexts(nullptr);
    P.Select({0});
    P.Win->DrawAction()->setChecked(true);
    EXPECT_EQ(P.Win->EditColumn(), 0);
    const int Before = P.Steps();
    P.Win->StartCellEdit();
    EXPECT_TRUE(P.Win->EditBox()->isEnabled());
    // The text equals the old one, so nothing is written and the undo list does not grow.
    P.Win->CommitEdit(false);
    EXPECT_EQ(P.Steps(), Before);
    P.Win->StartCellEdit();
    P.Win->EditBox()->setText(" renamed ");
    P.Win->CommitEdit(false);
    // The blanks around the typed text are cut off before it is stored.
    EXPECT_EQ(P.Text->TheText(), "renamed");
    EXPECT_EQ(P.Column(0), (QStringList{"renamed"}));
    EXPECT_EQ(P.Steps(), Before + 1);
    WindowUndo(P.W, 1);
    EXPECT_EQ(P.Text->TheText(), "note");
}

TEST(ObjectListWin, NumberingSelectedRowsCountsUpInRowOrder)
{
    struct TCase {
        TGetNameMode Mode;
        QStringList Functions;
    };
    for (const TCase& C : {TCase{gs_CountUp, {"7", "8", "9"}}, TCase{gs_Same, {"7", "7", "7"}}}) {
        TWindowProject P;
        // The counter belongs to the class and not to a window, so its setting would carry over
        // into later tests; the end of the loop sets it back.
        TObjectListWin::Counter() = {1, ns10, C.Mode};
        // Stands in for the input box and gives 7 as the start value. Counting up makes that 7, 8,
        // 9 for the three rows; the other mode writes 7 into each.
        SetShowTextInputDialog([](TTextInputDialogArgs& AArgs) {
            AArgs.Value = "7";
            return true;
        });
        P.Win->ShowSymbols(String(), false);
        P.Select({0});
        P.Win->DrawAction()->setChecked(true);
        P.Win->SetEditColumn(4);
        P.Select({0, 1, 2});
        // The box stands on the first row; the others show the edit cursor in its column.
        QTreeWidget* L = P.Win->ListView();
        EXPECT_FALSE(P.Win->ShowsEditCursor(L->topLevelItem(0), 4));
        EXPECT_TRUE(P.Win->ShowsEditCursor(L->topLevelItem(1), 4));
        EXPECT_TRUE(P.Win->ShowsEditCursor(L->topLevelItem(2), 4));
        EXPECT_FALSE(P.Win->ShowsEditCursor(L->topLevelItem(1), 0));
        // With several rows selected this asks for one value and fills them all at once, without a
        // CommitEdit.
        P.Win->StartCellEdit();
        SetShowTextInputDialog(nullptr);
        QStringList Functions;
        for (TGdrSymbol* S : {P.Symbol(P.A, 0), P.Symbol(P.A, 1), P.Symbol(P.B, 0)})
            Functions << S->SymbolTexts()->SymbFunction();
        // Read from the symbols themselves, so that a change made only in the cells would be
        // noticed.
        EXPECT_EQ(Functions, C.Functions);
        EXPECT_EQ(P.Column(4), C.Functions);
        TObjectListWin::Counter() = {1, ns10, gs_Same};
    }
}

TEST(ObjectListWin, APageTitleChangesWithoutAnUndoStep)
{
    TWindowProject P;
    P.Win->ShowPages();
    // The window's own first page, then A and B.
    P.Select({2});
    P.Win->DrawAction()->setChecked(true);
    EXPECT_EQ(P.Win->EditColumn(), 3);
    const int Before = P.Steps();
    P.Win->StartCellEdit();
    P.Win->EditBox()->setText("Motors");
    P.Win->CommitEdit(false);
    EXPECT_EQ(P.B->Title(), "Motors");
    // The title does not go through the undo list; the project's unsaved state is the sign that
    // something changed.
    EXPECT_EQ(P.Steps(), Before);
    EXPECT_FALSE(P.D->Saved());
}

TEST(ObjectListWin, ALinkedTextUpdatesEveryCellShowingOne)
{
    TWindowProject P;
    P.Text->SetLinkID(7);
    // The same link number, 7, ties this text to the first one, so an edit of either is an edit of
    // both.
    TGdrText* Twin = FreeText(*P.A, "note", 7);
    P.Win->ShowTexts(nullptr);
    ASSERT_EQ(P.Column(0), (QStringList{"note", "note"}));
    P.Select({0});
    P.Win->DrawAction()->setChecked(true);
    P.Win->StartCellEdit();
    P.Win->EditBox()->setText("shared");
    P.Win->CommitEdit(false);
    // Only the first row was edited. The twin has to change in the project and also in its own
    // row, without a notification from the test.
    EXPECT_EQ(Twin->TheText(), "shared");
    EXPECT_EQ(P.Text->TheText(), "shared");
    EXPECT_EQ(P.Column(0), (QStringList{"shared", "shared"}));
}

TEST(ObjectListWin, TheColumnItemsFollowTheSettingsList)
{
    TWindowProject P;
    P.Win->ShowSymbols(String(), false);
    const int Before = P.Win->ListView()->columnCount();
    QAction* Path = P.Win->ColumnAction(lc_Symbols, 10);
    ASSERT_NE(Path, nullptr);
    EXPECT_FALSE(Path->isChecked());
    // The first column cannot be switched off, so its item is disabled.
    EXPECT_FALSE(P.Win->ColumnAction(lc_Symbols, 0)->isEnabled());
    Path->trigger();
    EXPECT_EQ(P.Win->ListView()->columnCount(), Before + 1);
    // A column switched on is added at the end of the list; switching it off brings back the
    // earlier count.
    EXPECT_EQ(P.Win->ColumnList(lc_Symbols).back(), 10);
    Path->trigger();
    EXPECT_EQ(P.Win->ListView()->columnCount(), Before);
}

namespace {

// -K1 and -K2 of page A wired pin to pin, with -K1's first pin the selection's connection.
struct TNetWindowProject : TProject {
    TNetWindowProject()
    {
        D->LayControl.LaysModes.fill(3);
        K1 = Symbol(A, 0);
        K2 = Symbol(A, 1);
        for (TGdrSymbol* S : {K1, K2})
            S->SetLay(1);
        auto* L = new TGdrLine(2, ls_Solid, 250, 0, 0);
        // The line has to end exactly at the positions of the two pins, because the joins are made
        // from where the parts meet.
        L->AddLinePoint(K1->Connections()->GetItem(0)->Position());
        L->AddLinePoint(K2->Connections()->GetItem(0)->Position());
        L->SetElectrical(true);
        L->SetLay(1);
        A->InsertLine(L);
        // Comes after the line is on the page; before that there would be nothing to join and the
        // net would hold -K1 alone.
        A->CreateJoins();
        TSelectStatus* S = W.SelectStatus();
        // A connection is selected here and not a symbol. The connection, its symbol and its page
        // are set together, as the window needs them to find the net.
        S->CurSymbol = nullptr;
        S->CurConnection = K1->Connections()->GetItem(0);
        S->ConnSymbol = K1;
        S->CurrentPage = A;
    }
    ~TNetWindowProject() { CloseObjectListWindowsOf(W); }
    TGdrSymbol* K1 = nullptr;
    TGdrSymbol* K2 = nullptr;
};

} // namespace

TEST(ObjectListWin, OpenedOnAConnectionItShowsItsNetWithoutTheMenu)
{
    TNetWindowProject P;
    TObjectListWin* Win = OpenObjectListWindow(P.W, false, false, nullptr);
    EXPECT_EQ(Win->LastCmd(), lc_None);
    QStringList Names;
    for (int I = 0; I < Win->ListView()->topLevelItemCount(); ++I)
        Names << Win->ListView()->topLevelItem(I)->text(0);
    // Both symbols are listed although only -K1's pin is selected: the net is followed along the
    // line to -K2.
    EXPECT_EQ(Names, (QStringList{"-K1", "-K2"}));
    EXPECT_FALSE(Win->MenuBar()->isVisible());
    EXPECT_TRUE(Win->ThroughBusBarsChk()->isVisibleTo(Win));
    EXPECT_TRUE(Win->windowTitle().startsWith(GetLanguageText(1152)));
    EXPECT_FALSE(Win->UsedChk()->isVisibleTo(Win));
    EXPECT_LT(Win->height(), 400);
    Shot(Win, "objectlistwin_net.png");
    // The options are kept for the next net display.
    EXPECT_TRUE(Win->ThroughBusBarsChk()->isChecked());
    Win->ThroughBusBarsChk()->click();
    // The two pins are wired directly, so leaving out bus bars removes no row.
    EXPECT_EQ(Win->ListView()->topLevelItemCount(), 2);
    Win->close();
    // Closing the window stores its options. The one just switched off, 1, is gone and 0 is still
    // set, and the next window starts from these.
    EXPECT_FALSE(Defs()->ShowNetOptions().Contains(1));
    EXPECT_TRUE(Defs()->ShowNetOptions().Contains(0));
    TObjectListWin* Again = OpenObjectListWindow(P.W, false, false, nullptr);
    EXPECT_NE(Again, Win);
    EXPECT_FALSE(Again->ThroughBusBarsChk()->isChecked());
}

TEST(ObjectListWin, TheSymbolListFramesTheRowsOfOneComponent)
{
    TWindowProject P;
    P.Win->GroupChk()->setChecked(true);
    P.Win->ShowSymbols(String(), false);
    P.Win->resize(760, 300);
    EXPECT_TRUE(P.Win->GroupingActive());
    EXPECT_TRUE(P.Win->MenuBar()->isVisible());
    Shot(P.Win, "objectlistwin_symbols.png");
}

TEST(ObjectListWin, AReloadKeepsTheSortAndTheSelectedRowIndex)
{
    TWindowProject P;
    P.Win->ShowSymbols(String(), false);
    // Two clicks give the descending order that the reload has to keep.
    P.ClickHeader(0);
    P.ClickHeader(0);
    P.Select({1});
    doctest::AddNamedPage(*P.D, {"-K0"});
    ObjectListWindowNotify(P.W, 0, 0, nullptr);
    // The new symbol is sorted in by the kept direction, so -K0 comes last and not first.
    EXPECT_EQ(P.Column(0), (QStringList{"-K3", "-K2", "-K1", "-K0"}));
    EXPECT_FALSE(P.Win->SortAscending());
    // The row is kept by its index and not by its object; here index 1 is -K2 before and after.
    EXPECT_EQ(P.Win->ListView()->indexOfTopLevelItem(P.Win->ListView()->currentItem()), 1);
}

TEST(ObjectListWin, ADoubleClickInCountModeListsTheObjectsOfThatName)
{
    TWindowProject P;
    P.Symbol(P.A, 1)->SymbolTexts()->SetName("-K1");
    P.Win->UsedChk()->click();
    P.Win->ShowSymbols(String(), false);
    // Two symbols now share the name -K1 and fall into one row with the count 2; -K3 stands alone
    // with 1.
    EXPECT_EQ(P.Column(0), (QStringList{"-K1", "-K3"}));
    EXPECT_EQ(P.Column(1), (QStringList{"2", "1"}));
    // A count row has no single object to change, so edit mode is not offered.
    EXPECT_FALSE(P.Win->DrawAction()->isEnabled());
    Shot(P.Win, "objectlistwin_countmode.png");
    P.Select({0});
    // The double click leaves count mode and lists the two symbols called -K1 one by one, which
    // makes editing possible again.
    emit P.Win->ListView()->itemDoubleClicked(P.Win->ListView()->topLevelItem(0), 0);
    EXPECT_FALSE(P.Win->UsedChk()->isChecked());
    EXPECT_EQ(P.Column(0), (QStringList{"-K1", "-K1"}));
    EXPECT_TRUE(P.Win->DrawAction()->isEnabled());
}

TEST(ObjectListWin, ARowWhoseObjectLeftTheProjectIsNeitherReachedNorEdited)
{
    TWindowProject P;
    P.Win->ShowSymbols(String(), false);
    TGdrSymbol* Gone = P.Symbol(P.B, 0);
    // Extract takes the symbol out of the page without deleting it, so the test has to own it. The
    // object is still alive; the row loses it because it no longer belongs to the project.
    std::unique_ptr<TObject> Owned(P.B->Symbols()->Extract(Gone));
    P.Select({2});
    P.Win->GotoSelected();
    EXPECT_TRUE(P.W.Calls.empty());
    auto* Item = static_cast<TObjectListItem*>(P.Win->ListView()->topLevelItem(2));
    EXPECT_EQ(Item->Data(), nullptr);
    EXPECT_EQ(Item->CellObject(1), nullptr);
    // The row keeps the text it was built with, so it can still be read although it leads nowhere.
    EXPECT_EQ(Item->text(0), "-K3");
}

TEST(ObjectListWin, EscCancelsTheCellEditFirstAndThenLeavesEditMode)
{
    TWindowProject P;
    P.Win->ShowTexts(nullptr);
    P.Select({0});
    // Sends a key press straight to the window and returns when it has been handled, so the checks
    // can follow at once.
    const auto Key = [&P](int AKey) {
        QKeyEvent Press(QEvent::KeyPress, AKey, Qt::NoModifier);
        QCoreApplication::sendEvent(P.Win, &Press);
    };
    Key(Qt::Key_Insert);
    ASSERT_TRUE(P.Win->DrawAction()->isChecked());
    Key(Qt::Key_F2);
    ASSERT_TRUE(P.Win->EditBox()->isEnabled());
    P.Win->EditBox()->setText("typed");
    Key(Qt::Key_Escape);
    // The first Esc gives up the typed text and closes the box but stays in edit mode; the second
    // one leaves that mode. The object never sees "typed".
    EXPECT_EQ(P.Win->EditBox()->text(), "note");
    EXPECT_FALSE(P.Win->EditBox()->isEnabled());
    EXPECT_TRUE(P.Win->DrawAction()->isChecked());
    Key(Qt::Key_Escape);
    EXPECT_FALSE(P.Win->DrawAction()->isChecked());
    EXPECT_EQ(P.Text->TheText(), "note");
}

TEST(ObjectListWin, TheLockButtonNarrowsOrLiftsTheLockThroughTheDesignationDialog)
{
    TProject P;
    TReferenceIDs* Ids = P.D->ReferenceIDs();
    ASSERT_NE(Ids, nullptr);
    TReferenceID* Fun = Ids->AddID(asFunction, "=A1", "");
    TReferenceID* Other = Ids->AddID(asFunction, "=A2", "");
    TReferenceID* Loc = Ids->AddID(asLocation, "+L1", "");
    Ids->AddID(asLocation, "+L2", "");
    // The window works with this object by pointer, so changes made through the dialog show up
    // here, and the object has to live as long as the window does.
    TObjectRefID Lock(nullptr, false);
    Lock.SetItems(asFunction, Fun);
    Lock.SetItems(asLocation, Loc);
    P.W.SelectStatus()->CurSymbol = nullptr;
    TObjectListWin* Win = OpenObjectListWindow(P.W, false, false, &Lock);
    Win->ShowSymbols(String(), false);
    EXPECT_EQ(Win->FullNames(), (QStringList{"+L1"}));
    EXPECT_TRUE(Win->RefIdAction()->isEnabled());
    EXPECT_TRUE(Win->RefIdAction()->isChecked());

    // The dialog's answers in turn: another function, no designation, cancel.
    int Call = 0;
    QStringList Handed;
    const TRefIDDialogs Saved = RefIDDialogs();
    TRefIDDialogs Dialogs = Saved;
    Dialogs.SelectRefIDDialog = [&](TDrawing*, TObjectRefID* ARefID, QStringList* AList) {
        Handed = AList ? *AList : QStringList{"(none)"};
        // The dialog works on a copy: the window's lock is untouched until it answers.
        EXPECT_NE(ARefID, &Lock);
        switch (Call++) {
        case 0:
            // Changes the function and leaves the location alone, so the lock has to become =A2
            // with the old +L1.
            ARefID->SetItems(asFunction, Other);
            return true;
        case 1:
            ARefID->Clear();
            return true;
        default:
            // Alters the copy and then reports cancel, so that a window which took the copy over
            // anyway would be noticed.
            ARefID->SetItems(asFunction, Fun);
            return false;
        }
    };
    SetRefIDDialogs(Dialogs);
    Win->RefIdAction()->trigger();
    EXPECT_EQ(Handed, (QStringList{"+L1"}));
    EXPECT_EQ(Lock.Items(asFunction), Other);
    EXPECT_EQ(Lock.Items(asLocation), Loc);
    EXPECT_TRUE(Win->RefIdAction()->isChecked());
    EXPECT_TRUE(Win->windowTitle().contains("=A2")) << Win->windowTitle().toStdString();
    // The new lock applies to the list already shown, so the command stays the same.
    EXPECT_EQ(Win->LastCmd(), lc_Symbols);

    Win->RefIdAction()->trigger();
    EXPECT_EQ(Lock.Items(asFunction), nullptr);
    EXPECT_EQ(Lock.Items(asLocation), nullptr);
    EXPECT_FALSE(Win->RefIdAction()->isChecked());
    // With the lock lifted the designation disappears from the title as well.
    EXPECT_EQ(Win->windowTitle(), GetLanguageText(1088));

    // Cancel keeps the lock as it is and the button as the lock says.
    Win->RefIdAction()->trigger();
    EXPECT_EQ(Lock.Items(asFunction), nullptr);
    EXPECT_FALSE(Win->RefIdAction()->isChecked());
    EXPECT_EQ(Call, 3);
    SetRefIDDialogs(Saved);
    // Lock is declared after the project and so is destroyed first; the window pointing at it has
    // to be closed before that.
    CloseObjectListWindowsOf(P.W);
}

TEST(ObjectListWin, TheTranslucencyPreviewLeavesOnlyTheActiveWindowOpaque)
{
    TWindowProject P;
    SetObjectListWindowsAlphaBlend(true, 153);
    // 153 of 255 is an opacity of 0.6. Whether the window is active depends on the desktop the
    // test runs on, so both outcomes are accepted; the tolerance covers rounding.
    EXPECT_NEAR(P.Win->windowOpacity(), P.Win->isActiveWindow() ? 1.0 : 153 / 255.0, 0.01);
    SetObjectListWindowsAlphaBlend(false, 153);
    // Switching the preview off has to give full opacity even though 153 is passed again.
    EXPECT_DOUBLE_EQ(P.Win->windowOpacity(), 1.0);
}
