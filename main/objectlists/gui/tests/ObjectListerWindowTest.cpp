#include "main/objectlists/tests/ObjectListerTestProject.h"

#include "objectlists/ObjectListerProvider.h"
#include "objectlists/RegisterObjectLists.h"
#include "objectlists/gui/KvnColumnGrid.h"
#include "objectlists/gui/ObjectLister.h"
#include "objectlists/gui/RegisterObjectListsGui.h"

#include "foundation/Language.h"
#include "platform/rtl/Classes.h"
#include "project/document/Drawing.h"
#include "selection/SelectStatus.h"
#include "symbols/Symbol.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QStandardItemModel>
#include <QTabBar>

#include <gtest/gtest.h>

using namespace objlister;
using namespace oltest;

namespace {

struct TListerProject : TProject {
    TListerProject()
    {
        RegisterObjectLists();
        Terminal = doctest::AddPlcSymbol(*D, *B, st_Terminal, "-X1", {{"1", "", "ET"}});
    }
    // The window goes with the document window; closing it first keeps the order plain.
    TObjectListerForm* Open(TObjectListerView AView = lc_None)
    {
        TObjectListerForm* F = nullptr;
        ShowObjectLister(W, F, AView, nullptr);
        return F;
    }
    QStringList Names(TObjectListerForm& F) const
    {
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
    QStandardItemModel Model(3, 1);
    for (int I = 0; I < 3; ++I)
        Model.setItem(I, 0, new QStandardItem(QString("c%1").arg(2 - I)));
    TKvnColumnGrid Grid;
    Grid.setModel(&Model);
    EXPECT_FALSE(Grid.IsCheckboxCell(0, 0)) << "no handler, no check box";

    bool Asked = false;
    Grid.OnSort = [&](bool& AHandled) {
        Asked = true;
        AHandled = true;
    };
    Grid.QSort(0, Qt::AscendingOrder);
    EXPECT_TRUE(Asked);
    EXPECT_EQ(Model.item(0)->text(), "c2") << "handled: the cells stay where they are";

    Grid.OnSort = [](bool&) {};
    Grid.QSort(0, Qt::AscendingOrder);
    EXPECT_EQ(Model.item(0)->text(), "c0") << "left: the grid's own sort";
    Grid.OnSort = nullptr;
    Grid.QSort(0, Qt::DescendingOrder);
    EXPECT_EQ(Model.item(0)->text(), "c2");

    Grid.OnIsCheckboxCell = [](int, int ARow) { return ARow == 1; };
    EXPECT_TRUE(Grid.IsCheckboxCell(0, 1));
    EXPECT_FALSE(Grid.IsCheckboxCell(0, 0));
}

TEST(ObjectListerWindow, NothingSelectedListsAllSymbolsSortedByName)
{
    TListerProject P;
    TObjectListerForm* F = P.Open();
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
    EXPECT_EQ(P.Names(*F).first(), "-K3");
    EXPECT_EQ(F->ActionUpdate->shortcut(), QKeySequence(Qt::Key_F5));
    F->ActionUpdate->trigger();
    EXPECT_EQ(P.Names(*F), QStringList({"-K1", "-K2", "-K3"}));

    // The view last used stays when the window is opened again.
    F->TabSetView->setCurrentIndex(F->TabIndexOf(lc_Terminals));
    EXPECT_EQ(F->Provider()->View(), lc_Terminals);
    TObjectListerForm* Again = F;
    ShowObjectLister(P.W, Again, lc_None, nullptr);
    EXPECT_EQ(Again, F);
    EXPECT_EQ(F->Provider()->View(), lc_Terminals);
    delete F;
}

TEST(ObjectListerWindow, OneSelectedTerminalOpensTheSelectionMode)
{
    TListerProject P;
    P.W.SelectStatus()->CurSymbol = P.Terminal;
    EXPECT_EQ(TObjectListerForm::GetModeBySelectStatus(P.W.SelectStatus()), omSelectedSymbols);
    TObjectListerForm* F = P.Open();
    EXPECT_EQ(F->Mode(), omSelectedSymbols);
    EXPECT_EQ(F->Provider()->View(), lc_Terminals);
    EXPECT_TRUE(F->TabSetView->isHidden());
    EXPECT_TRUE(F->windowTitle().endsWith(" -X1")) << F->windowTitle().toStdString();
    EXPECT_FALSE(F->ActionLockedRefID->isVisible());
    EXPECT_EQ(F->Provider()->RowCount(), 1);
    P.W.SelectStatus()->CurSymbol = nullptr;
    delete F;
}

TEST(ObjectListerWindow, TheSelectedSymbolsPickTheirView)
{
    TListerProject P;
    const auto Make = [&](TSymbolType AType) {
        return doctest::AddPlcSymbol(*P.D, *P.A, AType, "-S", {{"1", "", "ET"}});
    };
    TGdrSymbol* WireNo = Make(st_WireNumber);
    TGdrSymbol* Relay = Make(st_Relay);
    TGdrSymbol* Plc = Make(st_Plc);
    TGdrSymbol* Cable = Make(st_Cable);
    TGdrSymbol* Signal = Make(st_Signal);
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
    for (const auto& C : Cases)
        EXPECT_EQ(TObjectListerForm::ViewOfSymbols(C.Symbols, C.PlcData), C.View) << C.Name;
}

TEST(ObjectListerWindow, ThePlcViewsShowTheirInputAndOutputCounts)
{
    TListerProject P;
    doctest::AddPlcSymbol(*P.D, *P.A, st_Plc, "-A1", {{"1", "", "IP"}, {"2", "", "OP"}});
    TObjectListerForm* F = P.Open(lc_PLCIO);
    EXPECT_FALSE(F->LabelInputCount->isHidden()) << "opened on the view, not by its tab";
    EXPECT_EQ(F->LabelInputCount->text(), "I:1");
    EXPECT_EQ(F->LabelOutputCount->text(), "O:1");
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
    F->Grid->setCurrentIndex(M->index(1, 1));
    F->Grid->selectionModel()->select(QItemSelection(M->index(0, 0), M->index(2, 1)),
                                      QItemSelectionModel::ClearAndSelect);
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
    TObjectListerForm* F = P.Open(lc_Cables);
    F->show();
    EXPECT_EQ(F->Provider()->RowCount(), 0);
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
    F->GotoRowObject(2);
    ASSERT_EQ(P.W.Calls.size(), 1U);
    EXPECT_EQ(P.W.Calls[0].Object, P.Symbol(P.B, 0));
    EXPECT_FALSE(F->isMinimized());
    F->MinimizeChk->setChecked(true);
    F->GotoRowObject(0);
    EXPECT_TRUE(F->isMinimized());
    EXPECT_EQ(P.W.Calls.size(), 2U);
    delete F;
}

TEST(ObjectListerWindow, TheLastShownColumnIsNeverHidden)
{
    TListerProject P;
    TObjectListerForm* F = P.Open();
    ASSERT_GE(F->Provider()->ColumnCount(), 1);
    for (int I = 0; I < F->Provider()->ColumnCount(); ++I)
        F->Grid->horizontalHeader()->setSectionHidden(I, false);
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
    EXPECT_EQ(F->Grid->model()->rowCount(), 5);
    QCoreApplication::processEvents();
    EXPECT_EQ(F->CountLbl->text(), GetLanguageTextNoHotkey(1637) + ": 5");
    EXPECT_EQ(P.Names(*F), QStringList({"-K0", "-K1", "-K2", "-K3", "-K9"}));
    delete F;
}

TEST(ObjectListerWindow, AClosingDocumentWindowTakesItsListersFirst)
{
    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    RegisterObjectLists();
    RegisterObjectListsGui();
    auto* W = new TDocWindow;
    doctest::AddNamedPage(*W->Drawing(), {"-K1", "-K2"});
    TObjectListerForm* Full = nullptr;
    ShowObjectLister(*W, Full, lc_Symbols, nullptr);
    ShowNewObjectLister(*W, lc_PLCIO);
    EXPECT_EQ(W->findChildren<TObjectListerForm*>().size(), 2);
    // Under the sanitizers: no lister reaches the freed drawing or event lists.
    delete W;
}
