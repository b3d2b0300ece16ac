// Numbering the symbols of one name: automatic numbers by article and level, the single undo
// step that writes them, and the grid's selection, sorting and name stepping.

#include "dialogs/GroupDialog.h"

#include "editing/MainUndoList.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "main/dialogs/tests/FormAnswer.h"
#include "main/dialogs/tests/PageWindowFixture.h"
#include "main/printing/tests/CupsTestSupport.h"
#include "model/GdrText.h"
#include "model/SymbolTexts.h"
#include "symbols/NameText.h"
#include "symbols/Symbol.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QTableWidget>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Each test adds symbols, queues the user's part with Answer and then calls ShowGroupDialog,
// inside which that part runs. Checks on the grid therefore sit in the callback, and checks on the
// symbols follow the call.
class GroupDialogTest : public dlgtest::PageWindowTest {
protected:
    GroupDialogTest() { MakePages({"1", "2"}); }
    // APage counts from 0. AX is the place on the page, which the position column shows and sorts
    // by.
    TGdrSymbol* Add(int APage, const String& AName, const String& AArticle, TSymbolType AType,
                    Integer AX)
    {
        TGdrSymbol* S = undotest::AddTwoPin(*Pages().Page(APage), {AX, 0, 0}, AType);
        auto* T = new TSymbolTexts(4);
        T->SetNameText(new TNameText(ot_Symbol, AName, 0, 25, 0, to_LB, 0, T3DLongPoint{}));
        T->SetArticleText(new TGdrText(AArticle, 0, 25, 0, to_LB, 0, T3DLongPoint{}));
        S->SetSymbolTexts(T);
        return S;
    }
    template <class F> void Answer(int AResult, F AFill)
    {
        dlgtest::AnswerForm<TGroupDialog>(Answerer, AResult, AFill);
    }
    // Row 0 of the grid holds the headers, so the data runs from 1 up to and including DataRows().
    static QStringList Column(const TGroupDialog& F, int ACol)
    {
        QStringList L;
        for (int R = 1; R <= F.DataRows(); ++R)
            L << F.Cell(R, ACol);
        return L;
    }
    // Reads the numbers from the symbols, not from the grid, and so shows what was really saved.
    // ASub picks the position within the group instead of the group number.
    static QStringList Groups(const std::vector<TGdrSymbol*>& ASymbols, bool ASub)
    {
        QStringList L;
        for (const TGdrSymbol* S : ASymbols)
            L << QString::number(ASub ? S->SubGroupIndex() : S->MainGroupIndex());
        return L;
    }
};

// Expected numbers joined by commas, in the order of the grid rows rather than in the order the
// symbols were added.
struct TNumberCase {
    int Levels;
    const char* Groups;
    const char* Positions;
};

TEST_F(GroupDialogTest, TerminalLevelsAreNumberedAndSavedAsOneUndoStep)
{
    std::vector<TGdrSymbol*> Terminals;
    for (int I = 0; I < 8; ++I)
        Terminals.push_back(
            Add(I % 2, QStringLiteral("X1"), QStringLiteral("T"), st_Terminal, 1000 * I));
    // Three levels put eight terminals into groups of 3, 3 and 2, with positions counted from 1.
    // With one level every terminal gets its own number and position 0. The second case starts
    // from the numbers the first one saved, which the undo check at the end needs.
    const TNumberCase Cases[] = {{3, "1,1,1,2,2,2,3,3", "1,2,3,1,2,3,1,2"},
                                 {1, "1,2,3,4,5,6,7,8", "0,0,0,0,0,0,0,0"}};
    TMainUndoList& History = *Window->MainUndoList();
    for (const TNumberCase& C : Cases) {
        SCOPED_TRACE(C.Levels);
        const int Steps = History.Count();
        Answer(1, [&C](TGroupDialog& F) {
            ASSERT_TRUE(F.Terminal);
            ASSERT_EQ(F.DataRows(), 8);
            EXPECT_FALSE(F.MaxPosBox->isHidden());
            // The 5 entered here does not shift the result: the numbers expected for terminals
            // still start at 1.
            F.GrpNoBox->setText(QStringLiteral("5"));
            // The box index counts from 0, so three levels are index 2.
            F.MaxPosBox->setCurrentIndex(C.Levels - 1);
            F.SetToolBtn->click();
            EXPECT_EQ(Column(F, 0).join(u','), QString::fromUtf8(C.Groups));
            EXPECT_EQ(Column(F, 1).join(u','), QString::fromUtf8(C.Positions));
            EXPECT_TRUE(F.Changed);
        });
        ASSERT_TRUE(ShowGroupDialog(Window.get(), &D(), Terminals.front()));
        // Rows come page by page.
        std::vector<TGdrSymbol*> Rows;
        // The terminals were added to the two pages in turn. The even ones are on the first page
        // and fill rows 1 to 4, the odd ones follow.
        for (int I = 0; I < 8; I += 2)
            Rows.push_back(Terminals[std::size_t(I)]);
        for (int I = 1; I < 8; I += 2)
            Rows.push_back(Terminals[std::size_t(I)]);
        EXPECT_EQ(Groups(Rows, false).join(u','), QString::fromUtf8(C.Groups));
        EXPECT_EQ(Groups(Rows, true).join(u','), QString::fromUtf8(C.Positions));
        // Group and position numbers of all eight symbols have to share one step, or a single undo
        // would take back only part of them.
        ASSERT_EQ(History.Count(), Steps + 1) << "one step";
        EXPECT_EQ(History.StepTitle(History.Count() - 1),
                  TMainUndoList::MakeTitle(1192, 137, QStringLiteral("X1")));
    }
    // Undo of the last step gives back the first numbering exactly.
    undotest::THistoryDriver{History, Window->CurPage(), &D()}.Undo();
    // The same numbers as in the three-level case, now in the order of adding. Rows 1,1,1,2 of the
    // first page and 2,2,3,3 of the second interleave to 1,2,1,2,1,3,2,3.
    EXPECT_EQ(Groups(Terminals, false).join(u','), QStringLiteral("1,2,1,2,1,3,2,3"));
    EXPECT_EQ(Groups(Terminals, true).join(u','), QStringLiteral("1,2,2,3,3,1,1,2"));
}

TEST_F(GroupDialogTest, ArticlesSplitGroupsAndCancelWritesNothing)
{
    std::vector<TGdrSymbol*> Symbols;
    // The fifth symbol has article A again but does not rejoin group 1. A change of article
    // against the row above starts a new number, hence 1,1,2,2,3.
    for (const char* A : {"A", "A", "B", "B", "A"})
        Symbols.push_back(Add(0, QStringLiteral("K1"), QString::fromUtf8(A), st_Normal,
                              1000 * Integer(Symbols.size())));
    // A symbol of another name, which must not show up among the five rows.
    Add(0, QStringLiteral("K2"), QStringLiteral("A"), st_Normal, 9000);
    const int Steps = Window->MainUndoList()->Count();
    Answer(0, [](TGroupDialog& F) {
        // Opened without a symbol: the first used name.
        EXPECT_EQ(F.NameBox->text(), QStringLiteral("K1"));
        EXPECT_FALSE(F.Terminal);
        EXPECT_TRUE(F.MaxPosBox->isHidden());
        F.SetToolBtn->click();
        EXPECT_EQ(Column(F, 0).join(u','), QStringLiteral("1,1,2,2,3"));
        // MaxGrpNo is one above the highest number in use: 3 is in use, so 4 is free. Once row 5
        // is raised to 4, it moves on to 5.
        EXPECT_EQ(F.MaxGrpNo, 4);
        // Double-clicking the highest number raises it and one more number is free.
        F.ChangeCell(5, 0, false);
        EXPECT_EQ(F.Cell(5, 0), QStringLiteral("4"));
        EXPECT_EQ(F.MaxGrpNo, 5);
        // With true the cell steps down again, from 4 to 3.
        F.ChangeCell(5, 0, true);
        EXPECT_EQ(F.Cell(5, 0), QStringLiteral("3"));
    });
    EXPECT_FALSE(ShowGroupDialog(Window.get(), &D(), nullptr));
    // The grid had shown numbers, but closing with 0 leaves the symbols at 0 and the undo list at
    // its old length.
    EXPECT_EQ(Groups(Symbols, false).join(u','), QStringLiteral("0,0,0,0,0"));
    EXPECT_EQ(Window->MainUndoList()->Count(), Steps);
}

TEST_F(GroupDialogTest, SelectionSortingAndNameSteps)
{
    // Added first but on the second page, so the preselected row is not simply the first one.
    TGdrSymbol* Second = Add(1, QStringLiteral("K1"), QStringLiteral("A"), st_Normal, 2000);
    Add(0, QStringLiteral("K1"), QStringLiteral("A"), st_Normal, 5000);
    Add(0, QStringLiteral("K1"), QStringLiteral("A"), st_Normal, 1000);
    Add(0, QStringLiteral("K2"), QStringLiteral("A"), st_Normal, 0);
    Answer(0, [this, Second](TGroupDialog& F) {
        EXPECT_EQ(F.RowSymbol(F.StringGrid->currentRow()), Second) << "its row preselected";
        // The position column sorts by page, then position, the arrow on the page column.
        F.HeaderClick(F.PosIndex);
        EXPECT_EQ(F.FSortedByCol, F.PageIndex);
        EXPECT_EQ(Column(F, F.PageIndex).join(u','), QStringLiteral("1,1,2"));
        // Of the two symbols on the first page the one at 5000 was added before the one at 1000,
        // so the order of adding would not pass this check.
        EXPECT_TRUE(F.Cell(1, F.PosIndex).startsWith(QStringLiteral("x=1"))) << "then by position";
        // The arrow already stands on the page column after the click on the position column, so
        // this click turns the order round.
        F.HeaderClick(F.PageIndex);
        EXPECT_EQ(Column(F, F.PageIndex).join(u','), QStringLiteral("2,1,1")) << "flipped";
        // Stepping past the last name stays there; changes ask first.
        F.SetNumbers(1);
        Answerer.ThenMessage(2);
        F.NextToolBtn->click();
        EXPECT_EQ(F.NameBox->text(), QStringLiteral("K2"));
        EXPECT_EQ(F.DataRows(), 1);
        // K2 is the last name, so the step has nowhere to go. Only one answer was queued, so this
        // step and the one back must not ask again.
        F.NextToolBtn->click();
        EXPECT_EQ(F.NameBox->text(), QStringLiteral("K2"));
        F.FirstToolBtn->click();
        EXPECT_EQ(F.NameBox->text(), QStringLiteral("K1"));
    });
    ShowGroupDialog(Window.get(), &D(), Second);
    EXPECT_EQ(Answerer.Pending(), 0);
    EXPECT_EQ(Second->MainGroupIndex(), 0) << "answered No";
}

TEST_F(GroupDialogTest, ThePathColumnComesWithProgramTypeTwo)
{
    const int OldType = ProgramType();
    // The program type is shared by the whole process. The guard puts it back however the test
    // ends, so later tests see the old value.
    const auto Restore = qScopeGuard([OldType] { SetProgramType(OldType); });
    Add(1, QStringLiteral("K1"), QStringLiteral("A"), st_Normal, 0);
    Add(0, QStringLiteral("K1"), QStringLiteral("A"), st_Normal, 0);
    for (const int Type : {1, 2}) {
        SCOPED_TRACE(Type);
        SetProgramType(Type);
        Answer(0, [Type](TGroupDialog& F) {
            if (Type != 2) {
                // 0 stands for no path column. It cannot be confused with a real one, as column 0
                // holds the group number.
                EXPECT_EQ(F.PathIndex, 0);
                return;
            }
            ASSERT_GT(F.PathIndex, F.PageIndex);
            EXPECT_EQ(F.Cell(0, F.PathIndex), GetLanguageText(1207));
            // The path column pushes the position column one place to the right, so code has to
            // use these index fields and not fixed numbers.
            EXPECT_EQ(F.PosIndex, F.PathIndex + 1);
            // By page, then path: the arrow on the page column.
            F.HeaderClick(F.PathIndex);
            EXPECT_EQ(F.FSortedByCol, F.PageIndex);
            EXPECT_EQ(Column(F, F.PageIndex).join(u','), QStringLiteral("1,2"));
        });
        ShowGroupDialog(Window.get(), &D(), nullptr);
    }
}

TEST_F(GroupDialogTest, DraggedBlocksMoveAndStaySelected)
{
    for (const char* A : {"A", "B", "C", "D", "E"})
        Add(0, QStringLiteral("K1"), QString::fromUtf8(A), st_Normal, 0);
    Answer(0, [](TGroupDialog& F) {
        // Old ranges are cleared first, so the block is the only selection. Both row numbers are
        // included in it.
        const auto Select = [&F](int ATop, int ABottom) {
            F.StringGrid->clearSelection();
            F.StringGrid->setRangeSelected(QTableWidgetSelectionRange(ATop, 0, ABottom, 8), true);
        };
        const auto Selected = [&F] {
            const QTableWidgetSelectionRange R = F.StringGrid->selectedRanges().value(0);
            return std::pair{R.topRow(), R.bottomRow()};
        };
        // Three rows onto the row just above them: up by one.
        Select(3, 5);
        // Rows 3 to 5 hold C, D and E. Dropped on row 2, the block starts there and B moves below
        // it, giving A,C,D,E,B with rows 2 to 4 selected.
        ASSERT_TRUE(F.MoveBlockTo(2));
        EXPECT_EQ(Column(F, F.ArtIndex).join(u','), QStringLiteral("A,C,D,E,B"));
        EXPECT_EQ(Selected(), (std::pair{2, 4}));
        // Below the block: it ends at the drop row; a drop inside it does nothing.
        Select(1, 2);
        // Rows 1 and 2 now hold A and C. Dropped on row 5, the block ends there, in rows 4 and 5,
        // and D, E and B move up.
        ASSERT_TRUE(F.MoveBlockTo(5));
        EXPECT_EQ(Column(F, F.ArtIndex).join(u','), QStringLiteral("D,E,B,A,C"));
        EXPECT_EQ(Selected(), (std::pair{4, 5}));
        EXPECT_FALSE(F.MoveBlockTo(4));
        // Moving rows changes no number, so it must not count as a change that has to be saved or
        // asked about.
        EXPECT_FALSE(F.Changed) << "the order only";
    });
    ShowGroupDialog(Window.get(), &D(), nullptr);
}

TEST_F(GroupDialogTest, AMouseDragOfTenPixelsMovesTheRowAShorterOneDoesNot)
{
    for (const char* A : {"A", "B", "C", "D", "E"})
        Add(0, QStringLiteral("K1"), QString::fromUtf8(A), st_Normal, 0);
    Answer(0, [](TGroupDialog& F) {
        // The form needs a size and has to be shown, so that the row positions used for the mouse
        // points are those of a laid-out grid.
        F.resize(700, 400);
        F.show();
        QTableWidget* G = F.StringGrid;
        QWidget* V = G->viewport();
        // A point 4 pixels into the first column and halfway down the row, moved down by ADown. It
        // is in viewport coordinates, the ones the mouse events below need.
        const auto At = [G](int ARow, int ADown) {
            return QPoint(G->columnViewportPosition(0) + 4,
                          G->rowViewportPosition(ARow) + G->rowHeight(ARow) / 2 + ADown);
        };
        const auto Send = [V](QEvent::Type AType, QPoint APoint) {
            // A Qt move event names no button as its cause but lists the left one as held; a
            // release names the left one and holds none. Table views take their mouse events on
            // the viewport, so they are sent there.
            const Qt::MouseButton Button =
                AType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
            const Qt::MouseButtons Held =
                AType == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent E(AType, APoint, V->mapToGlobal(APoint), Button, Held, Qt::NoModifier);
            QCoreApplication::sendEvent(V, &E);
        };
        const QString Before = Column(F, F.ArtIndex).join(u',');
        Send(QEvent::MouseButtonPress, At(2, 0));
        // Four pixels down is less than the distance that starts a drag, so the order must stay.
        Send(QEvent::MouseMove, At(2, 4));
        Send(QEvent::MouseButtonRelease, At(2, 4));
        EXPECT_EQ(Column(F, F.ArtIndex).join(u','), Before) << "a click is no drag";
        // Row "B" dragged onto row 4: it ends there and stays selected.
        Send(QEvent::MouseButtonPress, At(2, 0));
        // The drag passes over row 3 on its way to 4. Only the row of the release counts, so B
        // goes straight to row 4 and C and D move up.
        Send(QEvent::MouseMove, At(3, 0));
        Send(QEvent::MouseMove, At(4, 0));
        Send(QEvent::MouseButtonRelease, At(4, 0));
        EXPECT_EQ(Column(F, F.ArtIndex).join(u','), QStringLiteral("A,C,D,B,E"));
        const QTableWidgetSelectionRange R = G->selectedRanges().value(0);
        EXPECT_EQ(std::pair(R.topRow(), R.bottomRow()), std::pair(4, 4));
    });
    ShowGroupDialog(Window.get(), &D(), nullptr);
}

TEST_F(GroupDialogTest, PrintSendsTheGridToTheCurrentPrinter)
{
    printtest::TPrivateCups Cups;
    // Without a usable print service the test is skipped and not failed.
    if (!Cups.SkipReason().isEmpty())
        GTEST_SKIP() << Cups.SkipReason().toStdString();
    // The printer has to be the current one before the dialog opens, where the print button is
    // expected to be enabled.
    ASSERT_TRUE(Cups.MakeCurrent());
    for (const char* A : {"ART-1", "ART-2"})
        Add(0, QStringLiteral("K1"), QString::fromUtf8(A), st_Normal, 0);
    Answer(0, [this](TGroupDialog& F) {
        ASSERT_TRUE(F.PrintBtn->isEnabled());
        // The print dialog opens from inside the click, while the group dialog is still up, so its
        // answer is queued here, just before the click.
        Answerer.Then(TDialogKind::Form, 1, [](TDialogRequest& R) {
            EXPECT_EQ(R.FormClass, QStringLiteral("TPrintDialog"));
        });
        F.PrintBtn->click();
    });
    ShowGroupDialog(Window.get(), &D(), nullptr);
    // The print service works on its own after the dialog has closed, so the test waits for the
    // file. An empty path means that none came, and FailReason is then shown.
    const QString Pdf = Cups.WaitForPdf();
    ASSERT_FALSE(Pdf.isEmpty()) << Cups.FailReason.toStdString();
    const QString Text = printtest::PdfLayoutText(Pdf);
    EXPECT_TRUE(Text.contains(QStringLiteral("ART-1"))) << Text.toStdString();
    EXPECT_TRUE(Text.contains(QStringLiteral("ART-2"))) << Text.toStdString();
}

} // namespace
