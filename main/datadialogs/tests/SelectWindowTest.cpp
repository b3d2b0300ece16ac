/*
 * Checks the window that lists found objects: its rows, sorting, deletion, clicks, hiding and the
 * repaint of the document beneath it. The fixture builds a document window with three pages and a
 * flat selection list, in which a page marker gives the page of the symbols after it. ShowSymbols
 * or UpdateSymbols hands over that list, and the window rewrites it in place, so sorting and
 * deleting are checked both in the rows and in the list. Tests that register the window save the
 * global input services first and put them back at the end.
 */
#include "datadialogs/SelectWindow.h"
#include "datadialogs/NameInputDialog.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocCommandServices.h"
#include "docwindow/DocWindow.h"
#include "main/document/tests/DocumentTestHelpers.h"
#include "main/docwindow/tests/DocWindowTestHost.h"
#include "main/model/tests/ModelTestSettings.h"
#include "main/uicore/tests/UikitCoreTestSupport.h"
#include "model/ObjectLists.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "uikit/MrlEdit.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Three pages added to a window's project: "-K2" on P1, "-K10" and "-K1" on P2, "-K3" on P3.
class SelectWindowTest : public testing::Test {
protected:
    SelectWindowTest()
    {
        // Set before the document window is made and cleared after it is gone, so the window has
        // its host for its whole life.
        SetDocWindowHost(&Host);
        Window = std::make_unique<TDocWindow>();
        TDrawing& D = *Window->Drawing();
        P1 = doctest::AddNamedPage(D, {"-K2"});
        P2 = doctest::AddNamedPage(D, {"-K10", "-K1"});
        P3 = doctest::AddNamedPage(D, {"-K3"});
        // ChangePage counts pages from 1 and IndexOf from 0, hence the + 1. P1 becomes the current
        // page, from which the click test sees a jump to P3.
        Window->ChangePage(D.Pages()->IndexOf(P1) + 1, false, false);
        // As the selection lists them: the first symbol before any page marker.
        for (TObject* O : std::initializer_list<TObject*>{Sym(P1, 0), P2, Sym(P2, 0), Sym(P2, 1),
                                                          P3, Sym(P3, 0)})
            Found->TKvnObjectList::Add(O);
    }
    ~SelectWindowTest() override
    {
        // Taken down in order of use: the select window refers to the list and the document
        // window, and the list points to symbols on that window's pages. Done by hand because the
        // host may be cleared only after the window has gone.
        Select.reset();
        Found.reset();
        Window.reset();
        SetDocWindowHost(nullptr);
    }
    static TGdrSymbol* Sym(TDocPage* P, int I) { return P->Symbols()->Symbol(I); }
    QStringList Column(int AColumn) const
    {
        QStringList R;
        for (int I = 0; I < Select->ListView->topLevelItemCount(); ++I)
            R << Select->ListView->topLevelItem(I)->text(AColumn);
        return R;
    }
    // The selection list as names, page markers as "#P1" .. "#P3".
    QStringList ListNames() const
    {
        QStringList R;
        for (int I = 0; I < Found->Count(); ++I) {
            TObject* O = Found->GetItemAsPointer(I);
            // Whatever is not a page is cast to a symbol unchecked, so the list may hold only
            // these two kinds.
            if (auto* P = dynamic_cast<TDocPage*>(O))
                R << QStringLiteral("#P%1").arg(P == P1 ? 1 : P == P2 ? 2 : 3);
            else
                R << static_cast<TGdrSymbol*>(O)->SymbolTexts()->StringFullNameSubName();
        }
        return R;
    }
    // Sends the press and the release straight to the viewport, since item views take their mouse
    // events there and visualItemRect is in its coordinates. The release reports no button as
    // held, as a real one does.
    void ClickRow(int ARow, Qt::KeyboardModifiers AKeys)
    {
        QTreeWidget* L = Select->ListView;
        const QPointF At = L->visualItemRect(L->topLevelItem(ARow)).center();
        const QPointF Global = L->viewport()->mapToGlobal(At);
        QMouseEvent Press(QEvent::MouseButtonPress, At, Global, Qt::LeftButton, Qt::LeftButton,
                          AKeys);
        QMouseEvent Release(QEvent::MouseButtonRelease, At, Global, Qt::LeftButton, Qt::NoButton,
                            AKeys);
        QApplication::sendEvent(L->viewport(), &Press);
        QApplication::sendEvent(L->viewport(), &Release);
    }

    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    doctest::TSpyHost Host;
    std::unique_ptr<TDocWindow> Window;
    TDocPage *P1 = nullptr, *P2 = nullptr, *P3 = nullptr;
    TBorrowedList<TSymbols> Found{new TSymbols};
    std::unique_ptr<TSelectWindow> Select = std::make_unique<TSelectWindow>();
};

} // namespace

TEST_F(SelectWindowTest, RowsTakeThePageOfTheMarkerBeforeThemAndTheCallersPageFirst)
{
    // The list begins with "-K2" and no marker before it, so that row's page can come only from
    // the P1 passed here. "-K10" and "-K1" share the one marker of P2.
    Select->ShowSymbols(QStringLiteral("Found"), Found.get(), P1, Window.get());
    EXPECT_EQ(Column(0), QStringList({"-K2", "-K10", "-K1", "-K3"}));
    EXPECT_EQ(Column(3), QStringList({P1->PageNumber(), P2->PageNumber(), P2->PageNumber(),
                                      P3->PageNumber()}));
    EXPECT_EQ(Select->RowPage(0), P1);
    EXPECT_EQ(Select->RowPage(2), P2);
    EXPECT_TRUE(Select->IsDocWindow(Window.get()));
    EXPECT_EQ(Select->windowTitle(), QStringLiteral("Found"));
}

TEST_F(SelectWindowTest, SortingRewritesTheSelectionPageByPageAndASecondClickReverses)
{
    // The cases below build on each other: the second is descending only because the first has
    // already sorted column 0.
    Select->UpdateSymbols(Found.get(), Window.get(), P1);
    struct TCase {
        int Column;
        QStringList Rows, List;
    } Cases[] = {
        // Natural order: -K10 after -K3.
        {0,
         {"-K1", "-K2", "-K3", "-K10"},
         {"#P2", "-K1", "#P1", "-K2", "#P3", "-K3", "#P2", "-K10"}},
        {0,
         {"-K10", "-K3", "-K2", "-K1"},
         {"#P2", "-K10", "#P3", "-K3", "#P1", "-K2", "#P2", "-K1"}},
        // Another column starts ascending; equal pages keep their order.
        {3, {"-K2", "-K10", "-K1", "-K3"}, {"#P1", "-K2", "#P2", "-K10", "-K1", "#P3", "-K3"}},
    };
    for (const TCase& C : Cases) {
        Select->SortByColumn(C.Column);
        EXPECT_EQ(Column(0), C.Rows) << C.Column;
        EXPECT_EQ(ListNames(), C.List) << C.Column;
    }
}

TEST_F(SelectWindowTest, DeleteShrinksTheSelectionAndUnknownItemsSelectNothing)
{
    Select->UpdateSymbols(Found.get(), Window.get(), P1);
    // Selects "-K1", the third row; with row 0, "-K2", added, two of the four rows are selected.
    ASSERT_TRUE(Select->SetItemIndex(Sym(P2, 1)));
    Select->ListView->topLevelItem(0)->setSelected(true);
    EXPECT_FALSE(Select->SetItemIndex(P3)) << "a page is no row";
    // The refused call must also leave the present selection alone, or the key below would delete
    // other rows.
    EXPECT_EQ(Select->ListView->selectedItems().size(), 2);
    QKeyEvent Delete(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(Select.get(), &Delete);
    EXPECT_EQ(Column(0), QStringList({"-K10", "-K3"}));
    // The marker of P2 stays, as "-K10" still needs it.
    EXPECT_EQ(ListNames(), QStringList({"#P2", "-K10", "#P3", "-K3"}));
}

TEST_F(SelectWindowTest, APlainClickGoesToTheObjectACtrlOrShiftClickOnlySelects)
{
    Select->show();
    Select->UpdateSymbols(Found.get(), Window.get(), P1);
    ASSERT_EQ(Window->CurPage(), P1);
    for (Qt::KeyboardModifiers Keys : {Qt::ControlModifier, Qt::ShiftModifier}) {
        // Row 3 is "-K3" on P3, so a jump would show as a change of page.
        ClickRow(3, Keys);
        EXPECT_EQ(Window->CurPage(), P1) << int(Keys);
    }
    Select->ListView->clearSelection();
    ClickRow(3, Qt::NoModifier);
    EXPECT_EQ(Window->CurPage(), P3);
    // A page no longer in the project: nothing happens.
    Select->ListView->clearSelection();
    // Row 1 is "-K10", whose page P2 is taken out next while the row stays listed.
    Select->ListView->topLevelItem(1)->setSelected(true);
    Window->Drawing()->Pages()->Extract(P2);
    Select->GotoItemIndex();
    EXPECT_EQ(Window->CurPage(), P3);
    // Put back before the teardown, so the page is again part of the project when the window is
    // destroyed.
    Window->Drawing()->Pages()->TKvnObjectList::Add(P2);
}

TEST_F(SelectWindowTest, ClearingOrActivatingAnotherWindowHidesItOwnWindowsClosingToo)
{
    const TDataInputServices Before = DataInputServices();
    RegisterSelectWindow(nullptr);
    TSelectWindow& W = GetSelectWindow(nullptr);
    const auto ShowFor = [&](TDocWindow* ADoc) {
        W.ShowSymbols(QStringLiteral("Found"), Found.get(), P1, ADoc);
        ASSERT_TRUE(W.isVisible());
    };
    ShowFor(Window.get());
    Window->ClearSelectStatus(true);
    EXPECT_FALSE(W.isVisible());
    // Hidden, the window must keep neither pointer, as the list and the document may go before it
    // is shown again.
    EXPECT_EQ(W.DocWin, nullptr);
    EXPECT_EQ(W.FSymbols, nullptr);

    // Another window: activating the listed one keeps it, the other one hides it.
    TDocWindow Other;
    // The flag says whether the given window is closing. The list hides when its own window closes
    // or another one is activated; it stays when its own is activated or another one closes.
    ShowFor(Window.get());
    HideSelectionWindowFor(Window.get(), false);
    EXPECT_TRUE(W.isVisible());
    HideSelectionWindowFor(&Other, true);
    EXPECT_TRUE(W.isVisible()) << "another window closing";
    HideSelectionWindowFor(&Other, false);
    EXPECT_FALSE(W.isVisible());
    ShowFor(Window.get());
    HideSelectionWindowFor(Window.get(), true);
    EXPECT_FALSE(W.isVisible());
    // This window is shared and not the fixture's Select, so it is deleted here, while the
    // document and the list it was shown for still exist.
    delete &W;
    SetDataInputServices(Before);
}

TEST_F(SelectWindowTest, TheRegisteredNameInputAsksInTheWindowsProject)
{
    const TDataInputServices Before = DataInputServices();
    RegisterSelectWindow(nullptr);
    TScriptedAnswerer Answerer;
    // Capturing by reference is fine here, because the dialog runs inside the call below, while
    // these locals are alive.
    Answerer.Then(TDialogKind::Form, 1, [&](TDialogRequest& R) {
        auto* F = qobject_cast<TNameInputDialog*>(R.Form);
        ASSERT_TRUE(F);
        EXPECT_EQ(F->Drawing, Window->Drawing());
        EXPECT_EQ(F->ObjectType, ot_Line);
        // For a child widget Qt's isHidden means hidden explicitly, so the check holds whether or
        // not the form is on screen.
        EXPECT_TRUE(F->AvailBtn->isHidden());
        F->NameBox->SetText(QStringLiteral("W7"));
    });
    String Name;
    EXPECT_TRUE(DataInputServices().ExecuteNameInputDialog(*Window, QStringLiteral("Find"), Name,
                                                           ot_Line, false));
    EXPECT_EQ(Name, QStringLiteral("W7"));
    SetDataInputServices(Before);
}

// The document window under the select window is repainted once a move has rested, over the
// whole place the select window left.
TEST_F(SelectWindowTest, AMovedWindowHasTheDocumentRepaintedWhereItWas)
{
    // The first paint after the move ends the wait; its region is kept.
    struct TPaintWatch : QObject {
        QEventLoop Loop;
        QRegion Painted;
        bool Armed = false;
        bool eventFilter(QObject*, QEvent* AEvent) override
        {
            // Paints before the move are ignored, and disarming after the first one keeps a later
            // paint from replacing the region.
            if (Armed && AEvent->type() == QEvent::Paint) {
                Painted = static_cast<QPaintEvent*>(AEvent)->region();
                Armed = false;
                Loop.quit();
            }
            // The event is only watched; returning true would keep the window from painting.
            return false;
        }
    } Watch;
    Window->setGeometry(100, 100, 800, 600);
    Window->show();
    Select->ShowSymbols(QStringLiteral("Found"), Found.get(), P1, Window.get());
    Select->setGeometry(200, 200, 300, 200);
    // Delivers the paints due from showing both windows, so that they do not count as the one
    // after the move.
    QCoreApplication::processEvents();
    // Taken before the move, and in the document window's coordinates, as a paint region is. With
    // both windows where they were put, 200,200 becomes 100,100.
    const QRect Left(Window->mapFromGlobal(Select->geometry().topLeft()), Select->size());
    Window->installEventFilter(&Watch);
    Watch.Armed = true;
    Select->move(1000, 200);
    // The second move starts at 1000,200, right of the document window, which ends at 900.
    // Remembering only the last place left would therefore repaint nothing of the document.
    Select->move(1010, 210);
    Watch.Loop.exec();
    EXPECT_TRUE(Watch.Painted.contains(Left)) << "the place it left is painted";
    Window->removeEventFilter(&Watch);
}
