/*
 * Runs the object lister window and its grid against a small project and checks what the user
 * would see, what reaches the symbols and what lands in the undo history. A test builds the
 * project, opens a lister on its document window, acts through actions, model or form methods,
 * then reads provider, widgets and history back. Grid model and provider share row and column
 * numbers, so an index from one is used on the other. Dialog hooks, main form, program folder and
 * settings are process-wide, so they are set before the step that needs them, and hooks that
 * capture locals are cleared before those locals die.
 */
#include "main/objectlists/tests/ObjectListerTestProject.h"

#include "objectlists/ObjectListerProvider.h"
#include "objectlists/RegisterObjectLists.h"
#include "objectlists/gui/KvnColumnGrid.h"
#include "objectlists/gui/ObjectLister.h"
#include "objectlists/gui/RegisterObjectListsGui.h"

#include "designations/ReferenceIDs.h"
#include "document/Drawing.h"
#include "document/RefIDDialogs.h"
#include "docwindow/DocCommandServices.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "platform/rtl/Classes.h"
#include "selection/SelectStatus.h"
#include "symbols/ComponentIdentity.h"
#include "symbols/Symbol.h"

#include "dialogs/NameDialog.h"
#include "editing/MainUndoList.h"
#include "editing/WindowUndo.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/gui/FormPositions.h"
#include "lists/ExcelIO.h"
#include "main/uicore/tests/UikitCoreTestSupport.h"
#include "model/SymbolTexts.h"
#include "objectlists/ObjectListerCatalogue.h"
#include "objectlists/ObjectListerViewConfig.h"
#include "platform/spreadsheet/tests/SpreadsheetTestSupport.h"
#include "tests/testmain/TestSupport.h"
#include "uicore/Dialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QColor>
#include <QCompleter>
#include <QCoreApplication>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QTabBar>

#include <gtest/gtest.h>

using namespace objlister;
using namespace oltest;

namespace {

// The base supplies -K1 and -K2 on page A and -K3 on page B. The terminal added here shows up in
// the terminals view but not in the symbols view, which is why the symbol counts in the tests
// start at three.
struct TListerProject : TProject {
    TListerProject()
    {
        RegisterObjectLists();
        Terminal = doctest::AddPlcSymbol(*D, *B, st_Terminal, "-X1", {{"1", "", "ET"}});
    }
    // The window goes with the document window; closing it first keeps the order plain.
    TObjectListerForm* Open(TObjectListerView AView = lc_None)
    {
        // With lc_None the window chooses the view itself from the selection in W. F starts as
        // null, so a new form is made; a test that passes an existing form gets that same form
        // back.
        TObjectListerForm* F = nullptr;
        ShowObjectLister(W, F, AView, nullptr);
        return F;
    }
    QStringList Names(TObjectListerForm& F) const
    {
        // Reads column 0 in provider row order, so comparing the result checks the sort order as
        // well as the content.
        QStringList R;
        for (int I = 0; I < F.Provider()->RowCount(); ++I)
            R << F.Provider()->GetData(0, I, ckNormal);
        return R;
    }
    TGdrSymbol* Terminal = nullptr;
};

} // namespace

TEST(KvnColumnGrid, TheOwnerSortsOrLeavesItToTheModel)
{
    // Filled backwards as c2, c1, c0, so that an ascending sort has something to move and a sort
    // that was skipped can be told from one that ran.
    QStandardItemModel Model(3, 1);
    for (int I = 0; I < 3; ++I)
        Model.setItem(I, 0, new QStandardItem(QString("c%1").arg(2 - I)));
    TKvnColumnGrid Grid;
    Grid.setModel(&Model);
    EXPECT_FALSE(Grid.IsCheckboxCell(0, 0)) << "no handler, no check box";

    bool Asked = false;
    // The handler answers through its reference argument: true means the owner has dealt with the
    // sort and the grid must leave the model alone.
    Grid.OnSort = [&](bool& AHandled) {
        Asked = true;
        AHandled = true;
    };
    Grid.QSort(0, Qt::AscendingOrder);
    EXPECT_TRUE(Asked);
    EXPECT_EQ(Model.item(0)->text(), "c2") << "handled: the cells stay where they are";

    // A handler that does not touch the flag counts as not having handled the sort, so the flag
    // must reach it as false.
    Grid.OnSort = [](bool&) {};
    Grid.QSort(0, Qt::AscendingOrder);
    EXPECT_EQ(Model.item(0)->text(), "c0") << "left: the grid's own sort";
    // Without a handler the grid sorts by itself, just as when a handler declines.
    Grid.OnSort = nullptr;
    Grid.QSort(0, Qt::DescendingOrder);
    EXPECT_EQ(Model.item(0)->text(), "c2");

    // The arguments are column, then row, so cell (0, 1) below is column 0 of row 1.
    Grid.OnIsCheckboxCell = [](int, int ARow) { return ARow == 1; };
    EXPECT_TRUE(Grid.IsCheckboxCell(0, 1));
    EXPECT_FALSE(Grid.IsCheckboxCell(0, 0));
}

TEST(ObjectListerWindow, NothingSelectedListsAllSymbolsSortedByName)
{
    TListerProject P;
    TObjectListerForm* F = P.Open();
    // No symbol is selected in the document window, so the form opens in full mode with its view
    // tabs showing.
    EXPECT_EQ(F->Mode(), omFull);
    EXPECT_EQ(F->Provider()->View(), lc_Symbols);
    EXPECT_FALSE(F->TabSetView->isHidden());
    EXPECT_EQ(F->TabSetView->currentIndex(), F->TabIndexOf(lc_Symbols));
    EXPECT_TRUE(F->Provider()->IsSorted()) << "the default order sorts by the full name";
    EXPECT_EQ(P.Names(*F), QStringList({"-K1", "-K2", "-K3"}));
    EXPECT_EQ(F->Grid->horizontalHeader()->sortIndicatorSection(), 0);
    EXPECT_EQ(F->CountLbl->text(), GetLanguageTextNoHotkey(1637) + ": 3");

    // Sorted the other way, F5 gives the default order back.
    F->Grid->QSort(0, Qt::DescendingOrder);
    // Names reads the provider, so this shows that sorting through the grid reorders the
    // provider's rows and not just the display.
    EXPECT_EQ(P.Names(*F).first(), "-K3");
    EXPECT_EQ(F->ActionUpdate->shortcut(), QKeySequence(Qt::Key_F5));
    F->ActionUpdate->trigger();
    EXPECT_EQ(P.Names(*F), QStringList({"-K1", "-K2", "-K3"}));

    // The view last used stays when the window is opened again.
    F->TabSetView->setCurrentIndex(F->TabIndexOf(lc_Terminals));
    // Changing the tab is enough to switch the provider to the other view; no further call is
    // needed.
    EXPECT_EQ(F->Provider()->View(), lc_Terminals);
    // Handing in the existing form makes the call reuse it, and lc_None then means keep the
    // current view instead of going back to the symbols.
    TObjectListerForm* Again = F;
    ShowObjectLister(P.W, Again, lc_None, nullptr);
    EXPECT_EQ(Again, F);
    EXPECT_EQ(F->Provider()->View(), lc_Terminals);
    delete F;
}

TEST(ObjectListerWindow, EveryToolBarPictureIsDrawn)
{
    // A picture whose file the program folder lacks draws as a blank square.
    auto Drawn = [](const QIcon& AIcon) {
        // One pixel that is not fully transparent is enough. A missing file can still give an icon
        // that is not null, so isNull alone would not notice it.
        const QImage Image = AIcon.pixmap(22, 22).toImage();
        for (int Y = 0; Y < Image.height(); ++Y)
            for (int X = 0; X < Image.width(); ++X)
                if (qAlpha(Image.pixel(X, Y)) > 0)
                    return true;
        return false;
    };
    TListerProject P;
    // The pictures of the program folder the build fills.
    const String Kept = ProgramFolder();
    // Switched before the window opens, so that its icons are looked up in this folder. The
    // setting is global and is put back at the end.
    SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR") + u'/');
    TObjectListerForm* F = P.Open();
    // Counts the icons examined, because the loop would also pass if no action had one.
    int Pictures = 0;
    for (QAction* A : F->findChildren<QAction*>()) {
        if (A->icon().isNull())
            continue;
        ++Pictures;
        EXPECT_TRUE(Drawn(A->icon())) << (A->objectName() + u' ' + A->toolTip()).toStdString();
    }
    EXPECT_GT(Pictures, 0);
    // The search mode's picture follows its state.
    for (bool Contains : {false, true}) {
        // Going through both states makes at least the second pass a real change, whatever the
        // state was at the start, so the toggled signal is sent at least once.
        F->ActionSearchModeContains->setChecked(Contains);
        EXPECT_TRUE(Drawn(F->ActionSearchModeContains->icon())) << "contains " << Contains;
    }
    SetProgramFolder(Kept);
}

TEST(ObjectListerWindow, OneSelectedTerminalOpensTheSelectionMode)
{
    TListerProject P;
    // Has to be set before the window opens, since the mode and the view are worked out from the
    // selection at that moment.
    P.W.SelectStatus()->CurSymbol = P.Terminal;
    EXPECT_EQ(TObjectListerForm::GetModeBySelectStatus(P.W.SelectStatus()), omSelectedSymbols);
    TObjectListerForm* F = P.Open();
    EXPECT_EQ(F->Mode(), omSelectedSymbols);
    EXPECT_EQ(F->Provider()->View(), lc_Terminals);
    EXPECT_TRUE(F->TabSetView->isHidden());
    EXPECT_TRUE(F->windowTitle().endsWith(" -X1")) << F->windowTitle().toStdString();
    EXPECT_FALSE(F->ActionLockedRefID->isVisible());
    // The project's only terminal is also the selected one, hence a single row; the three -K
    // symbols stay out.
    EXPECT_EQ(F->Provider()->RowCount(), 1);
    P.W.SelectStatus()->CurSymbol = nullptr;
    delete F;
}

TEST(ObjectListerWindow, TheSelectedSymbolsPickTheirView)
{
    TListerProject P;
    // The symbols differ in type alone; name and pin are the same, so nothing but the type can
    // decide the view.
    const auto Make = [&](TSymbolType AType) {
        return doctest::AddPlcSymbol(*P.D, *P.A, AType, "-S", {{"1", "", "ET"}});
    };
    TGdrSymbol* WireNo = Make(st_WireNumber);
    TGdrSymbol* Relay = Make(st_Relay);
    TGdrSymbol* Plc = Make(st_Plc);
    TGdrSymbol* Cable = Make(st_Cable);
    TGdrSymbol* Signal = Make(st_Signal);
    // Symbols of one type get the view for that type, and a mixed set falls back to lc_Symbols.
    // For a PLC the flag decides: with it the I/O view, without it the general list. The same
    // signal twice is enough for a selection of two that agree in type.
    struct {
        const char* Name;
        std::vector<TGdrSymbol*> Symbols;
        bool PlcData;
        TObjectListerView View;
    } Cases[] = {
        {"a wire number and a relay share no type", {WireNo, Relay}, false, lc_Symbols},
        {"one terminal", {P.Terminal}, false, lc_Terminals},
        {"a wire number", {WireNo}, false, lc_WireNumbers},
        {"a cable", {Cable}, false, lc_Cables},
        {"two signals", {Signal, Signal}, false, lc_Signals},
        {"a PLC for its I/O data", {Plc}, true, lc_PLCIO},
        {"a PLC otherwise", {Plc}, false, lc_Symbols},
    };
    // ViewOfSymbols is static and takes the symbols directly, so neither a window nor a selection
    // is involved.
    for (const auto& C : Cases)
        EXPECT_EQ(TObjectListerForm::ViewOfSymbols(C.Symbols, C.PlcData), C.View) << C.Name;
}

TEST(ObjectListerWindow, ThePlcViewsShowTheirInputAndOutputCounts)
{
    TListerProject P;
    // One pin of kind IP and one of kind OP, which must come out as I:1 and O:1.
    doctest::AddPlcSymbol(*P.D, *P.A, st_Plc, "-A1", {{"1", "", "IP"}, {"2", "", "OP"}});
    TObjectListerForm* F = P.Open(lc_PLCIO);
    EXPECT_FALSE(F->LabelInputCount->isHidden()) << "opened on the view, not by its tab";
    EXPECT_EQ(F->LabelInputCount->text(), "I:1");
    EXPECT_EQ(F->LabelOutputCount->text(), "O:1");
    // The texts view has no inputs or outputs to count, so leaving the PLC view has to hide the
    // label again.
    F->TabSetView->setCurrentIndex(F->TabIndexOf(lc_Texts));
    EXPECT_TRUE(F->LabelInputCount->isHidden());
    delete F;
}

TEST(ObjectListerWindow, ASelectionStaysInOneColumn)
{
    TListerProject P;
    P.D->SymbolAskData()->Add("Colour");
    TObjectListerForm* F = P.Open();
    ASSERT_GE(F->Provider()->ColumnCount(), 2);
    QAbstractItemModel* M = F->Grid->model();
    // Set before the block is selected: select on the selection model does not move the current
    // cell, so (1, 1) is still current when the restriction runs.
    F->Grid->setCurrentIndex(M->index(1, 1));
    F->Grid->selectionModel()->select(QItemSelection(M->index(0, 0), M->index(2, 1)),
                                      QItemSelectionModel::ClearAndSelect);
    // The block covers 3 rows by 2 columns, six cells. Restricting it to column 1 must leave the
    // three cells of that column.
    F->RestrictSelectionToColumn(1);
    const QModelIndexList Selected = F->Grid->selectionModel()->selectedIndexes();
    EXPECT_EQ(Selected.size(), 3);
    for (const QModelIndex& I : Selected)
        EXPECT_EQ(I.column(), 1);
    EXPECT_EQ(F->Grid->currentIndex(), M->index(1, 1)) << "the current cell stays";
    delete F;
}

TEST(ObjectListerWindow, AnEmptyViewHidesTheGrid)
{
    TListerProject P;
    // The project has no cable, so this view opens with zero rows.
    TObjectListerForm* F = P.Open(lc_Cables);
    F->show();
    EXPECT_EQ(F->Provider()->RowCount(), 0);
    // isHidden tells whether the grid itself was hidden, independent of whether its parent window
    // is on screen.
    EXPECT_TRUE(F->Grid->isHidden());
    EXPECT_FALSE(F->Grid->isEnabled());
    EXPECT_EQ(F->CountLbl->text(), GetLanguageTextNoHotkey(1637) + ": 0");
    F->TabSetView->setCurrentIndex(F->TabIndexOf(lc_Symbols));
    EXPECT_FALSE(F->Grid->isHidden());
    delete F;
}

TEST(ObjectListerWindow, GoingToAnObjectMinimizesWhenAsked)
{
    TListerProject P;
    TObjectListerForm* F = P.Open();
    F->show();
    // Row 2 of the sorted list is -K3, the first symbol of page B, so the call recorded by the
    // document window has to name that object.
    F->GotoRowObject(2);
    ASSERT_EQ(P.W.Calls.size(), 1U);
    EXPECT_EQ(P.W.Calls[0].Object, P.Symbol(P.B, 0));
    EXPECT_FALSE(F->isMinimized());
    F->MinimizeChk->setChecked(true);
    F->GotoRowObject(0);
    EXPECT_TRUE(F->isMinimized());
    // The second jump is recorded as well: minimizing comes in addition to going to the object,
    // not in place of it.
    EXPECT_EQ(P.W.Calls.size(), 2U);
    delete F;
}

TEST(ObjectListerWindow, TheLastShownColumnIsNeverHidden)
{
    TListerProject P;
    TObjectListerForm* F = P.Open();
    ASSERT_GE(F->Provider()->ColumnCount(), 1);
    // Starts with every column shown, so each toggle in the next loop asks to hide one. With n
    // columns, the first n - 1 requests succeed and the last must be refused.
    for (int I = 0; I < F->Provider()->ColumnCount(); ++I)
        F->Grid->horizontalHeader()->setSectionHidden(I, false);
    // ToggleColumn takes a column type, not an index, hence the detour through GetColumn.
    for (int I = 0; I < F->Provider()->ColumnCount(); ++I)
        F->ToggleColumn(F->Provider()->GetColumn(I)->ColType());
    EXPECT_EQ(F->VisibleColumnCount(), 1);
    F->BuildHeaderMenu(0);
    ASSERT_FALSE(F->PopupHeader->actions().isEmpty());
    EXPECT_EQ(F->PopupHeader->actions().first()->text(), GetColumnTypeHeader(0));
    delete F;
}

TEST(ObjectListerWindow, ChangesOfTheProjectReachTheGridOncePerBurst)
{
    TListerProject P;
    TObjectListerForm* F = P.Open();
    doctest::AddPlcSymbol(*P.D, *P.A, st_None, "-K0", {{"1", "", "ET"}});
    doctest::AddPlcSymbol(*P.D, *P.A, st_None, "-K9", {{"1", "", "ET"}});
    // The row count is already right before any event has been processed. The count label and the
    // sorted order are checked only after the event loop has run.
    EXPECT_EQ(F->Grid->model()->rowCount(), 5);
    QCoreApplication::processEvents();
    EXPECT_EQ(F->CountLbl->text(), GetLanguageTextNoHotkey(1637) + ": 5");
    // The new symbols were added after the others, yet -K0 comes first and -K9 last, so the update
    // sorts again and does not just append.
    EXPECT_EQ(P.Names(*F), QStringList({"-K0", "-K1", "-K2", "-K3", "-K9"}));
    delete F;
}

TEST(ObjectListerWindow, AClosingDocumentWindowTakesItsListersFirst)
{
    // Settings and texts are declared first so that they outlive the window deleted at the end.
    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    RegisterObjectLists();
    RegisterObjectListsGui();
    // On the heap, because the test has to destroy the window while its listers are still open.
    auto* W = new TDocWindow;
    doctest::AddNamedPage(*W->Drawing(), {"-K1", "-K2"});
    TObjectListerForm* Full = nullptr;
    ShowObjectLister(*W, Full, lc_Symbols, nullptr);
    ShowNewObjectLister(*W, lc_PLCIO);
    // Both listers are children of the window. Left to Qt they would be deleted in the base class
    // destructor, after the members of TDocWindow are gone, so the window has to take them down
    // earlier.
    EXPECT_EQ(W->findChildren<TObjectListerForm*>().size(), 2);
    // Under the sanitizers: no lister reaches the freed drawing or event lists.
    delete W;
}

TEST(ObjectListerWindow, TheColumnsOfAViewComeBackAsTheyWereLeft)
{
    TListerProject P;
    TObjectListerForm* F = P.Open();
    QHeaderView* H = F->Grid->horizontalHeader();
    // 4 and 3 are column types. The indexes found for them are logical positions and stay the same
    // when the user drags a column.
    const int Function = F->Provider()->GetColumnIndexByType(4);
    const int Article = F->Provider()->GetColumnIndexByType(3);
    ASSERT_GE(Function, 0);
    ASSERT_FALSE(H->isSectionHidden(Article));
    // moveSection works with visual positions, while resizeSection and isSectionHidden take
    // logical ones; mixing them would hit the wrong column once the order has changed.
    H->moveSection(H->visualIndex(Function), 0);
    H->resizeSection(Function, 150);
    F->ToggleColumn(3);
    F->close();
    // Closing leaves the form to a deferred delete, which processEvents does not carry out, so the
    // event is delivered here. F is dangling from this point until it is assigned again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(Defs()->ObjectListerViewSettings().isEmpty());
    // The entry is the view's name followed by its columns in visual order. The function column
    // was moved to the front and made 150 wide, so it leads as type 4, on, 150.
    EXPECT_TRUE(Defs()->ObjectListerViewSettings().first().startsWith("symbols,(4[on,150];"))
        << Defs()->ObjectListerViewSettings().first().toStdString();

    F = P.Open();
    H = F->Grid->horizontalHeader();
    // logicalIndex(0) asks which column stands leftmost, which shows that the order came back and
    // not only the width.
    EXPECT_EQ(H->logicalIndex(0), Function);
    EXPECT_EQ(H->sectionSize(Function), 150);
    EXPECT_TRUE(H->isSectionHidden(Article));
    TViewConfig Stored;
    ASSERT_TRUE(TPersistConfig::LoadViewSettings("symbols", Stored));
    EXPECT_TRUE(F->GetCurrentViewConfig() == Stored) << "as shown, so as stored";
    delete F;

    // A view stored without entries shows none of its columns.
    Defs()->SetObjectListerViewSettings({"symbols,()"});
    F = P.Open();
    // Hiding by hand stops at one visible column, but a stored empty list is taken literally and
    // gives none.
    EXPECT_EQ(F->VisibleColumnCount(), 0);
    delete F;
}

TEST(ObjectListerWindow, TheSearchFindsSplitNamesAndMarksWhatItFound)
{
    TListerProject P;
    // With the project's own terminal the rows are -X1 with pin 1, -X1 with pin 3 and -X2 with pin
    // 3. Neither the name nor the pin alone singles out -X1:3.
    doctest::AddPlcSymbol(*P.D, *P.B, st_Terminal, "-X1", {{"3", "", "ET"}});
    doctest::AddPlcSymbol(*P.D, *P.B, st_Terminal, "-X2", {{"3", "", "ET"}});
    TObjectListerForm* F = P.Open(lc_Terminals);
    ASSERT_EQ(F->Provider()->RowCount(), 3);
    const int Pin = F->Provider()->GetColumnIndexByType(88);
    F->SetFindColIndex(0);
    // Joins name and pin of the current row, since a successful search reports its match by moving
    // the current cell.
    auto Found = [&] {
        const int R = F->Grid->currentIndex().row();
        return F->Provider()->GetData(0, R, ckNormal) + u':' +
               F->Provider()->GetData(Pin, R, ckNormal);
    };
    F->FindBox->setText("-X1:3");
    ASSERT_TRUE(F->DoSearch(true, true));
    EXPECT_EQ(Found(), "-X1:3");
    EXPECT_EQ(F->Grid->selectionModel()->selectedIndexes().size(), 1);
    EXPECT_TRUE(F->ActionFindAgain->isEnabled());
    // With false as second argument the search goes on from the last match. Only -X2:3 is left,
    // which has the right pin but the wrong name.
    EXPECT_FALSE(F->DoSearch(true, false)) << "no second -X1 with pin 3";
    F->FindBox->setText("-X2");
    ASSERT_TRUE(F->DoSearch(true, true)) << "no separator: the name column alone";
    EXPECT_EQ(Found(), "-X2:3");

    // Starts-with mode wants the text at the start; contains mode finds it inside and marks it.
    F->FindBox->setText("X2");
    // The names start with a hyphen, so X2 is not at the start of any of them and the first search
    // must fail.
    F->ActionSearchModeContains->setChecked(false);
    EXPECT_FALSE(F->DoSearch(true, true));
    F->ActionSearchModeContains->setChecked(true);
    ASSERT_TRUE(F->DoSearch(true, true));
    const int Row = F->Grid->currentIndex().row();
    // The pair is offset and length: X2 begins at position 1 of -X2 and is 2 long. A pair of -1
    // and 0 means that nothing is marked.
    EXPECT_EQ(F->HighlightFoundText(0, Row, "-X2"), std::make_pair(1, 2));
    EXPECT_EQ(F->HighlightFoundText(Pin, Row, "X2"), std::make_pair(-1, 0)) << "find column only";
    // The search text is still in the box; switching the search off is enough to remove the mark.
    F->SetSearchOn(false);
    EXPECT_EQ(F->HighlightFoundText(0, Row, "-X2"), std::make_pair(-1, 0));
    delete F;
}

namespace {

// Answers every message box with AButton and remembers the texts.
struct TAnswers {
    // The hook is global and captures this, so an instance must live exactly as long as its
    // answers are wanted. Tests put it in a block of its own for that reason.
    explicit TAnswers(int AButton)
    {
        SetDialogAnswerer([this, AButton](TDialogRequest& R) {
            Texts << R.Text;
            R.Result = AButton;
        });
    }
    // Installs an empty answerer and does not bring back an earlier one, so instances must not be
    // nested.
    ~TAnswers() { SetDialogAnswerer({}); }
    QStringList Texts;
};

// Needs at least one row, because the first becomes the current cell. The cells are added one by
// one, so rows with gaps such as {0, 2} work too.
void SelectCells(TObjectListerForm& F, int ACol, std::initializer_list<int> ARows)
{
    QAbstractItemModel* M = F.Grid->model();
    F.Grid->setCurrentIndex(M->index(*ARows.begin(), ACol));
    QItemSelection S;
    for (int R : ARows)
        S.select(M->index(R, ACol), M->index(R, ACol));
    // ClearAndSelect replaces whatever setCurrentIndex may have selected, leaving exactly the
    // requested cells.
    F.Grid->selectionModel()->select(S, QItemSelectionModel::ClearAndSelect);
}

} // namespace

TEST(ObjectListerWindow, ExportWritesTheShownColumnsAndKeepsAFileTheUserKeeps)
{
    TListerProject P;
    mrltest::TempDir Dir;
    // Takes the place of opening the finished file and reports success, so the export does not
    // start another program.
    SetListFileOpener([](const String&) { return true; });
    TObjectListerForm* F = P.Open();
    const QString Book = Dir.File("symbols.xlsx");
    ASSERT_TRUE(F->ExportToFile(Book));
    // The workbook is read back with openpyxl, a separate library, so a mistake in the writer
    // cannot cancel itself out in the reading.
    const auto Rows = mrltest::OpenpyxlValues(mrltest::ReadWithOpenpyxl(Book).Sheets.at(0));
    const TGrid Shown = F->GetGridTexts(false);
    ASSERT_EQ(Rows.size(), 4U) << "the header and three symbols";
    EXPECT_EQ(Rows[0].size(), std::size_t(F->VisibleColumnCount()));
    EXPECT_EQ(Rows[0][0], GetColumnTypeHeader(0));
    EXPECT_EQ(Rows[3][0], "-K3");
    for (std::size_t I = 0; I < Rows.size(); ++I)
        EXPECT_EQ(QStringList(Shown[I].begin(), Shown[I].end()),
                  QStringList(Rows[I].begin(), Rows[I].end()));

    // A block of cells: its rows only, under the header.
    SelectCells(*F, 0, {1, 2});
    const QString Text = Dir.File("block.txt");
    // Rows 1 and 2 are selected, so the file has three lines: the header, -K2 and -K3.
    ASSERT_TRUE(F->ExportToFile(Text));
    QFile Written(Text);
    ASSERT_TRUE(Written.open(QIODevice::ReadOnly));
    // Lines end in CR LF; skipping empty parts drops the empty piece after the last line break.
    const QStringList Lines =
        QString::fromLatin1(Written.readAll()).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(Lines.size(), 3);
    EXPECT_TRUE(Lines[1].startsWith("-K2")) << Lines[1].toStdString();
    EXPECT_TRUE(Lines[2].startsWith("-K3"));
    Written.close();

    // The file exists: No writes nothing.
    {
        // 2 is the button number for No. Exactly one question is expected, and it has to name the
        // file.
        TAnswers No(2);
        EXPECT_FALSE(F->ExportToFile(Book));
        ASSERT_EQ(No.Texts.size(), 1);
        EXPECT_TRUE(No.Texts[0].contains(Book)) << No.Texts[0].toStdString();
    }
    // Rows 1 and 2 are still selected, so overwriting would have left a header and two rows. Four
    // rows prove that the first export is untouched.
    EXPECT_EQ(mrltest::ReadWithOpenpyxl(Book).Sheets.at(0).Rows.size(), 4U);
    SetListFileOpener({});
    delete F;
}

TEST(ObjectListerWindow, PrintingWithControlOpensThePreview)
{
    TListerProject P;
    TObjectListerForm* F = P.Open();
    // The argument stands for the Control key. The call has to return with the preview still open,
    // so that the dialog can be found and looked at afterwards.
    F->PrintGrid(true);
    auto* Preview = F->findChild<QPrintPreviewDialog*>("GridPrintPreviewDialog");
    ASSERT_NE(Preview, nullptr);
    EXPECT_TRUE(Preview->isVisible());
    EXPECT_EQ(Preview->windowTitle(), "Preview");
    Preview->close();
    delete F;
}

TEST(ObjectListerWindow, OneValueNumbersTheSelectedCellsAsOneUndoStep)
{
    TListerProject P;
    TObjectListerForm* F = P.Open();
    const int Function = F->Provider()->GetColumnIndexByType(4);
    TMainUndoList* History = P.W.MainUndoList();
    const int Steps = History->Count();
    // Three different old values.
    const String Old[] = {"a", "b", "c"};
    // Each call writes one selected cell, so the three calls make three steps. The different
    // values let the later undo show that every cell gets its own old text back.
    for (int R = 0; R < 3; ++R) {
        SelectCells(*F, Function, {R});
        F->SetValueSelectedCells(Old[R], {1, ns10, gs_Same}, false);
    }
    EXPECT_EQ(History->Count(), Steps + 3) << "one step per cell written";
    EXPECT_TRUE(History->StepTitle(History->Count() - 1).endsWith("\"\" > \"c\" (1)"))
        << History->StepTitle(History->Count() - 1).toStdString();

    SelectCells(*F, Function, {0, 1, 2});
    // gs_CountUp raises the number for each further cell, so -K1 over three cells gives -K1, -K2,
    // -K3.
    F->SetValueSelectedCells("-K1", {1, ns10, gs_CountUp}, false);
    for (int R = 0; R < 3; ++R)
        EXPECT_EQ(F->Provider()->GetData(Function, R, ckNormal), QString("-K%1").arg(R + 1));
    ASSERT_EQ(History->Count(), Steps + 4);
    // Titles are indexed from zero, so the fourth new step is Steps + 3. The old values a, b and c
    // differ, so a general text in brackets takes their place, and (3) is the number of cells.
    EXPECT_TRUE(History->StepTitle(Steps + 3).endsWith("(" + GetLanguageTextNoHotkey(4440) +
                                                       ") > \"-K1\" (3)"))
        << History->StepTitle(Steps + 3).toStdString();
    WindowUndo(P.W, 1);
    for (int R = 0; R < 3; ++R)
        EXPECT_EQ(F->Provider()->GetData(Function, R, ckNormal), Old[R]);

    // A text of 14 characters is cut to 10 plus three dots, while one of 13 is kept whole. With a
    // count of 0 the number in brackets is left out.
    EXPECT_EQ(TObjectListerForm::BuildUndoTitle("12345678901234", false, "1234567890123", 0),
              "\"1234567890...\" > \"1234567890123\"");
    delete F;
}

TEST(ObjectListerWindow, CellsThatCannotBeEditedTakeNothing)
{
    TListerProject P;
    TObjectListerForm* F = P.Open();
    const int Connections = F->Provider()->GetColumnIndexByType(1);
    const int Function = F->Provider()->GetColumnIndexByType(4);
    // The test relies on this column being read-only, so it is asserted first.
    ASSERT_FALSE(F->Provider()->CanEdit(Connections, 0));
    const int Steps = P.W.MainUndoList()->Count();
    SelectCells(*F, Connections, {0, 1});
    {
        TAnswers Ok(1);
        F->SetValueSelectedCells("x", {1, ns10, gs_Same}, false);
        // Two cells were refused, but the message appears once for the whole selection.
        EXPECT_EQ(Ok.Texts, QStringList({GetLanguageText(4441)}));
    }
    EXPECT_EQ(P.W.MainUndoList()->Count(), Steps);

    // Edit mode: one cell takes an editor; a column of several none, and F2 asks for the value.
    SelectCells(*F, Function, {0});
    EXPECT_FALSE(F->GridCanEditCell(Function, 0)) << "not in edit mode";
    F->ActionEdit->trigger();
    // The same cell was refused a moment ago; only the edit mode has changed.
    EXPECT_TRUE(F->GridCanEditCell(Function, 0));
    // In edit mode what cannot be edited is drawn gray.
    const QAbstractItemModel* M = F->Grid->model();
    EXPECT_EQ(M->data(M->index(0, Connections), Qt::ForegroundRole).value<QColor>(),
              QColor(Qt::gray));
    // An invalid value leaves the colour to the view, so editable cells keep their normal text
    // colour.
    EXPECT_FALSE(M->data(M->index(0, Function), Qt::ForegroundRole).isValid());
    EXPECT_EQ(F->GridGetEditorType(Function, 0), etNormal);
    {
        // The function column completes from the column's values.
        F->SetValueSelectedCells("Motor", {1, ns10, gs_Same}, false);
        QStyleOptionViewItem Option;
        // The editor is made for row 2 while Motor stands in row 0, so the suggestion can only
        // come from the rest of the column. The pointer owns the editor and deletes it at the end
        // of the block.
        std::unique_ptr<QWidget> Editor(F->Grid->itemDelegate()->createEditor(
            F->Grid->viewport(), Option, F->Grid->model()->index(2, Function)));
        auto* Line = qobject_cast<QLineEdit*>(Editor.get());
        ASSERT_NE(Line, nullptr);
        ASSERT_NE(Line->completer(), nullptr);
        // Nobody types here, so the prefix is set by hand. Lower case mo has to find Motor, which
        // shows that case is ignored.
        Line->completer()->setCompletionPrefix("mo");
        EXPECT_EQ(Line->completer()->currentCompletion(), "Motor");
        // Takes Motor out again, so that the column is empty and the step count at the end is not
        // one too high.
        WindowUndo(P.W, 1);
    }
    SelectCells(*F, Function, {0, 2});
    EXPECT_EQ(F->GridGetEditorType(Function, 0), etNone);
    EXPECT_EQ(F->GridGetEditorType(0, 0), etEditButton) << "the full name's name dialog";
    QString Prompt;
    // Stands in for the input box: keeps the prompt, supplies F and returns true as if the user
    // had confirmed.
    SetShowTextInputDialog([&](TTextInputDialogArgs& A) {
        Prompt = A.Prompt;
        A.Value = "F";
        return true;
    });
    QKeyEvent F2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    // sendEvent returns only after the key has been handled, so the input box has been answered by
    // the next line and the hook with its captured locals can be removed.
    QCoreApplication::sendEvent(F->Grid, &F2);
    SetShowTextInputDialog({});
    EXPECT_EQ(Prompt, F->Provider()->GetColumn(Function)->Header);
    EXPECT_EQ(F->Provider()->GetData(Function, 0, ckNormal), "F");
    EXPECT_EQ(F->Provider()->GetData(Function, 1, ckNormal), "");
    EXPECT_EQ(F->Provider()->GetData(Function, 2, ckNormal), "F");
    // Rows 0 and 2 were written with one key press and share one step; row 1, lying between them,
    // was not selected and stays empty.
    EXPECT_EQ(P.W.MainUndoList()->Count(), Steps + 1);
    delete F;
}

TEST(ObjectListerWindow, ACheckBoxOrAnInPlaceEditIsOneUndoStep)
{
    TListerProject P;
    TObjectListerForm* F = P.Open();
    QAbstractItemModel* M = F->Grid->model();
    TMainUndoList* History = P.W.MainUndoList();
    const int Steps = History->Count();
    const int Electrical = F->Provider()->GetColumnIndexByType(20);
    ASSERT_GE(Electrical, 0);
    ASSERT_TRUE(F->Grid->IsCheckboxCell(Electrical, 0));
    EXPECT_FALSE(M->flags(M->index(0, Electrical)) & Qt::ItemIsEditable) << "not in edit mode";
    F->SetEditMode(true);
    ASSERT_TRUE(M->flags(M->index(0, Electrical)) & Qt::ItemIsEditable);
    // The provider gives a check box as text: -1 for checked and 0 for unchecked.
    ASSERT_EQ(F->Provider()->GetData(Electrical, 0, ckNormal), "-1");
    EXPECT_TRUE(M->setData(M->index(0, Electrical), "0"));
    EXPECT_EQ(F->Provider()->GetData(Electrical, 0, ckNormal), "0");
    ASSERT_EQ(History->Count(), Steps + 1);
    WindowUndo(P.W, 1);
    EXPECT_EQ(F->Provider()->GetData(Electrical, 0, ckNormal), "-1");

    // A value the column refuses writes nothing; a good one is one step for one cell.
    int Quantity = -1;
    // Finds the column by its class instead of its type number. The extra condition ends the loop
    // at the first match, and Quantity stays -1 if there is none.
    for (int I = 0; I < F->Provider()->ColumnCount() && Quantity < 0; ++I)
        if (dynamic_cast<const TOLColumnSymbolQuantity*>(F->Provider()->GetColumn(I)))
            Quantity = I;
    ASSERT_GE(Quantity, 0);
    SelectCells(*F, Quantity, {1});
    // Counted afresh, because the history has been written to and undone since the first count.
    const int Before = History->Count();
    // A refused value is reported by false from setData, and no empty step may be left in the
    // history.
    EXPECT_FALSE(M->setData(M->index(1, Quantity), "many"));
    EXPECT_EQ(History->Count(), Before);
    EXPECT_TRUE(M->setData(M->index(1, Quantity), "2"));
    ASSERT_EQ(History->Count(), Before + 1);
    EXPECT_TRUE(History->StepTitle(Before).endsWith("> \"2\" (1)"))
        << History->StepTitle(Before).toStdString();
    EXPECT_EQ(F->Provider()->GetData(Quantity, 1, ckNormal), "2");
    delete F;
}

TEST(ObjectListerWindow, TheNameDialogRenamesTheSelectedRowsInOneStep)
{
    TListerProject P;
    TScriptedAnswerer Answerer;
    TObjectListerForm* F = P.Open();
    SelectCells(*F, 0, {0, 1});
    // Queued before the dialog opens: the answerer hands the form to this function and closes it
    // with result 1. The function has to return void, because ASSERT_NE leaves it with a plain
    // return.
    Answerer.Then(TDialogKind::Form, 1, [](TDialogRequest& R) {
        auto* D = qobject_cast<TNameDialog*>(R.Form);
        ASSERT_NE(D, nullptr);
        // Typed, as the dialog takes only what the user changed.
        D->NameBox->selectAll();
        // The event carries its text with it, so the whole name arrives in one key press and
        // replaces what was selected.
        QKeyEvent Type(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, "-Q7");
        QCoreApplication::sendEvent(D->NameBox, &Type);
    });
    const int Steps = P.W.MainUndoList()->Count();
    // Called for one cell, but it works on all selected rows, here 0 and 1.
    F->EditCellValues(0, 0);
    EXPECT_EQ(P.Symbol(P.A, 0)->SymbolTexts()->Name(), "-Q7");
    EXPECT_EQ(P.Symbol(P.B, 0)->SymbolTexts()->Name(), "-K3") << "not selected";
    ASSERT_EQ(P.W.MainUndoList()->Count(), Steps + 1);
    // A single undo has to bring back both names, as the rename was one step.
    WindowUndo(P.W, 1);
    EXPECT_EQ(P.Symbol(P.A, 0)->SymbolTexts()->Name(), "-K1");
    EXPECT_EQ(P.Symbol(P.A, 1)->SymbolTexts()->Name(), "-K2");
    delete F;
}

TEST(ObjectListerWindow, WhileActiveItTakesTheMainWindowsClipboardKeys)
{
    TListerProject P;
    // A bare widget serves as main form; all it needs is the copy action whose state the test
    // watches.
    QWidget Main;
    auto* Copy = new QAction(&Main);
    Copy->setObjectName("ActEditCopy");
    Copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    Main.addAction(Copy);
    SetMainForm(&Main);
    Defs()->SetAlphablend(true);
    // The value is out of 255, so 204 gives an opacity of 0.8.
    Defs()->SetAlphablendVal(204);
    TObjectListerForm* F = P.Open();
    EXPECT_NEAR(F->windowOpacity(), 0.8, 0.01) << "translucent until active";
    // Called directly, so the test does not depend on the window system really giving the window
    // the focus.
    F->FormActivate();
    EXPECT_FALSE(Copy->isEnabled());
    // The shortcut is taken away as well as the action disabled, so Ctrl+C is free for the lister
    // while it is active.
    EXPECT_TRUE(Copy->shortcut().isEmpty());
    EXPECT_EQ(F->windowOpacity(), 1.0);
    F->FormDeactivate();
    EXPECT_TRUE(Copy->isEnabled());
    EXPECT_EQ(Copy->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
    EXPECT_NEAR(F->windowOpacity(), 0.8, 0.01);
    EXPECT_FALSE(Defs()->ObjectListerViewSettings().isEmpty()) << "leaving stores the view";
    // Main is a local, so the global pointer to it is cleared before it goes out of scope.
    SetMainForm(nullptr);
    delete F;
}

TEST(ObjectListerWindow, TheRowsOfOneComponentAreDrawnAsOneCell)
{
    TListerProject P;
    TGdrSymbol* K1 = P.Symbol(P.A, 0);
    TGdrSymbol* K2 = P.Symbol(P.A, 1);
    // Both symbols get the same component, so rows 0 and 1 form one group, while -K3 has none and
    // stays outside it.
    TElComponent Comp(nullptr, K1->ComponentCharacteristics().get(), 7);
    K1->SetComponent(&Comp);
    K2->SetComponent(&Comp);
    TObjectListerForm* F = P.Open();
    const int Col = F->Provider()->GetColumnIndexByType(olform::ctComponent);
    ASSERT_GE(Col, 0);
    QHeaderView* H = F->Grid->horizontalHeader();
    // Leaves only the component and the name column, so that both fit into the window and appear
    // in the picture.
    for (int I = 0; I < F->Provider()->ColumnCount(); ++I)
        H->setSectionHidden(I, I != Col && I != 0);
    F->resize(700, 300);
    // The window must be laid out at a known size before cell rectangles and pixels can be
    // compared.
    F->show();
    EXPECT_FALSE(F->IsComponentContinuation(Col, 0)) << "the first row starts a group";
    EXPECT_TRUE(F->IsComponentContinuation(Col, 1));
    EXPECT_FALSE(F->IsComponentContinuation(Col, 2)) << "-K3 has no component";
    // The model itself returns an empty text for the second row of a group, so the name is not
    // drawn twice.
    EXPECT_EQ(F->Grid->model()->index(1, Col).data().toString(), "") << "text in the first row";
    EXPECT_FALSE(F->Grid->model()->index(0, Col).data().toString().isEmpty());

    // No line between the two rows of the group, one below it; other columns keep theirs.
    const QImage Shot = F->Grid->viewport()->grab().toImage();
    // visualRect uses viewport coordinates, the same as the picture taken of the viewport. The
    // bottom pixel row of a cell is where its grid line is drawn.
    const QRect First = F->Grid->visualRect(F->Grid->model()->index(0, Col));
    const QRect Last = F->Grid->visualRect(F->Grid->model()->index(1, Col));
    const QRect Name = F->Grid->visualRect(F->Grid->model()->index(0, 0));
    const QColor Base = F->palette().color(QPalette::Base);
    const int X = First.left() + 4;
    EXPECT_EQ(Shot.pixelColor(X, First.bottom()), Base);
    EXPECT_NE(Shot.pixelColor(X, Last.bottom()), Base);
    // Row 0 has its line in the name column but not in the component column, and it has the same
    // colour as the line below the group.
    EXPECT_EQ(Shot.pixelColor(Name.left() + 4, Name.bottom()), Shot.pixelColor(X, Last.bottom()));
    delete F;
    // Comp is a local declared after the project and is destroyed before it, so the symbols must
    // let go of it first.
    K1->SetComponent(nullptr);
    K2->SetComponent(nullptr);
}

TEST(ObjectListerWindow, TheLockSetByTheUserStaysUntilTheListerCloses)
{
    TListerProject P;
    // Needed here because this test opens the lister through ObjectListerServices and not by
    // calling ShowObjectLister directly.
    RegisterObjectListsGui();
    TReferenceID* Plant = P.D->ReferenceIDs()->List(asFunction)->AddReferenceID("A1", "");
    const TRefIDDialogs Saved = RefIDDialogs();
    // A copy with one entry replaced, so the other dialogs go on working as before; the saved set
    // is put back at the end.
    TRefIDDialogs Dialogs = Saved;
    // Answers the designation dialog with A1 and returns true as if the user had confirmed.
    Dialogs.SelectRefIDDialog = [Plant](TDrawing*, TObjectRefID* ARefID, QStringList*) {
        ARefID->SetItems(asFunction, Plant);
        return true;
    };
    SetRefIDDialogs(Dialogs);
    ObjectListerServices().ShowObjectLister(P.W, 0);
    // The service call does not hand back the form, so it is looked up as a child of the document
    // window.
    auto* F = P.W.findChild<TObjectListerForm*>();
    ASSERT_NE(F, nullptr);
    ASSERT_TRUE(F->ActionLockedRefID->isVisible());
    ASSERT_TRUE(F->ActionLockedRefID->isEnabled()) << "the project uses designations";
    F->ActionLockedRefID->trigger();
    EXPECT_TRUE(F->ActionLockedRefID->isChecked());
    EXPECT_TRUE(F->windowTitle().contains("[")) << F->windowTitle().toStdString();
    // A1 was only just created and no symbol carries it, so the locked list is empty although the
    // project has three symbols.
    EXPECT_EQ(F->Provider()->RowCount(), 0) << "no symbol lies below the designation";

    // The object viewer again finds the lock as it was left.
    ObjectListerServices().ShowObjectLister(P.W, 0);
    // The second call brings back the same form instead of making another, and the lock goes on
    // filtering.
    EXPECT_EQ(P.W.findChild<TObjectListerForm*>(), F);
    EXPECT_TRUE(F->ActionLockedRefID->isChecked());
    EXPECT_EQ(F->Provider()->RowCount(), 0);

    // Closed, the next lister starts without it.
    F->close();
    // The old form must really be gone before the next lookup, otherwise findChild could return it
    // instead of the new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ObjectListerServices().ShowObjectLister(P.W, 0);
    F = P.W.findChild<TObjectListerForm*>();
    ASSERT_NE(F, nullptr);
    EXPECT_FALSE(F->ActionLockedRefID->isChecked());
    EXPECT_EQ(F->Provider()->RowCount(), 3);
    SetRefIDDialogs(Saved);
    delete F;
}
