/*
 * Runs the small modal dialogs and the list window as real widgets, and checks their layout, their
 * answers and the data they hand back. A modal dialog blocks its caller in an event loop of its
 * own, so a test first queues the user's steps with WhenOpen and then calls the dialog function.
 * The queued steps have to end by closing the dialog, or that call does not return. The fixture
 * installs the dialog presenter before each test and replaces it with an empty one afterwards.
 */
#include "uikit/SmallDialogs.h"
#include "model/tests/ModelTestSettings.h"
#include "platform/rtl/Classes.h"
#include "tests/testmain/TestSupport.h"
#include "uikit/MessageDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>

namespace {

TDialogRequest ListRequest(int ACount)
{
    TDialogRequest R;
    R.Kind = TDialogKind::SelectFromList;
    R.Caption = QStringLiteral("Choose");
    R.Text = QStringLiteral("&Items");
    for (int i = 0; i < ACount; ++i)
        R.Items << QStringLiteral("Item%1").arg(i + 1);
    return R;
}

// The zero timer cannot fire before an event loop runs, and here that is the loop of the dialog
// opened next. By then the dialog is the active modal widget, and the cast also checks that it is
// of the expected type.
template <typename TForm> void WhenOpen(std::function<void(TForm&)> AStep)
{
    // AStep is captured by value because WhenOpen has long returned when the timer fires.
    QTimer::singleShot(0, [AStep] {
        auto* Form = qobject_cast<TForm*>(QApplication::activeModalWidget());
        ASSERT_NE(Form, nullptr);
        AStep(*Form);
    });
}

class SmallDialogsTest : public ::testing::Test {
protected:
    void SetUp() override { InstallDialogPresenter(); }
    void TearDown() override { SetDialogPresenter({}); }
    modeltest::TEnglishTexts Texts;
};

} // namespace

TEST_F(SmallDialogsTest, ListHeightsAndButtons)
{
    // The height does not grow in proportion to the count: 3 items get 100 pixels, 10 get 168 and
    // 20 get 260.
    for (auto [Count, Height] : std::vector<std::pair<int, int>>{{3, 100}, {10, 168}, {20, 260}}) {
        SCOPED_TRACE(Count);
        TDialogRequest R = ListRequest(Count);
        // The round with three items has a Cancel button and the others do not, so one loop covers
        // both button layouts.
        R.ShowCancel = Count == 3;
        TSelectFromListForm Form(R);
        EXPECT_EQ(Form.ListBox->height(), Height);
        // QRect::bottom() is the last row inside the rectangle, so + 6 leaves 5 free pixels below
        // the label, and + 11 further down leaves 10.
        EXPECT_EQ(Form.ListBox->geometry(),
                  QRect(10, Form.Label->geometry().bottom() + 6, 260, Height));
        EXPECT_EQ(Form.OkButton->y(), Form.ListBox->geometry().bottom() + 11);
        // 140 is the middle of the list, which is 260 wide and starts at 10. OK starts at 54 with
        // Cancel at 145 beside it, or at 100 when alone.
        EXPECT_EQ(Form.OkButton->x(), R.ShowCancel ? 140 - 86 : 140 - 40);
        if (Form.CancelButton) {
            EXPECT_EQ(Form.CancelButton->x(), Form.OkButton->x() + 91);
        }
        EXPECT_EQ(Form.height(), Form.OkButton->geometry().bottom() + 11);
    }
}

TEST_F(SmallDialogsTest, SelectFromListWithoutAChoiceAnswersMinusOne)
{
    TStringList Items;
    for (const char* S : {"a", "b", "c"})
        Items.Add(S);
    WhenOpen<TSelectFromListForm>([](TSelectFromListForm& AForm) {
        EXPECT_TRUE(AForm.ListBox->selectedItems().isEmpty()) << "no current item";
        AForm.OkButton->click();
    });
    // 9 is no index of the three items, so the -1 found afterwards must have been written by the
    // call.
    int Index = 9;
    EXPECT_TRUE(SelectFromList("C", "P", Items, true, false, Index, false));
    EXPECT_EQ(Index, -1);

    // A double click ends the dialog as OK.
    WhenOpen<TSelectFromListForm>([](TSelectFromListForm& AForm) {
        // Index is an input too: the 1 set before the call is the current row when the dialog
        // opens.
        EXPECT_EQ(AForm.ListBox->currentRow(), 1);
        AForm.ListBox->setCurrentRow(2);
        emit AForm.ListBox->itemDoubleClicked(AForm.ListBox->item(2));
    });
    Index = 1;
    EXPECT_TRUE(SelectFromList("C", "P", Items, true, false, Index, false));
    EXPECT_EQ(Index, 2);
}

TEST_F(SmallDialogsTest, MultiSelectMarksOnlyTheChosenItems)
{
    TStringList Items;
    for (const char* S : {"a", "b", "c", "d"})
        Items.Add(S);
    WhenOpen<TSelectFromListForm>([](TSelectFromListForm& AForm) {
        AForm.ListBox->item(1)->setSelected(true);
        AForm.ListBox->item(3)->setSelected(true);
        AForm.OkButton->click();
    });
    int Index = -1;
    QList<int> Chosen;
    EXPECT_TRUE(SelectFromList("C", "P", Items, false, true, Index, false, &Chosen));
    EXPECT_EQ(Chosen, (QList<int>{1, 3}));
    // The call also marks the caller's list: a chosen item carries the number 1 in its object
    // pointer, the others null. The pointer is a mere flag and must not be dereferenced.
    EXPECT_EQ(Items.Objects(0), nullptr);
    EXPECT_EQ(quintptr(Items.Objects(1)), 1u);
    EXPECT_EQ(Items.Objects(2), nullptr);
}

namespace {

// Line and column count from 0. The anchor stays at the given place while the caret goes
// ASelectLines down; with 0 there is no selection.
void PutCaret(QPlainTextEdit& AMemo, int ALine, int AColumn, int ASelectLines = 0)
{
    QTextCursor Cursor(AMemo.document()->findBlockByNumber(ALine));
    Cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, AColumn);
    Cursor.movePosition(QTextCursor::Down, QTextCursor::KeepAnchor, ASelectLines);
    AMemo.setTextCursor(Cursor);
}

} // namespace

// The buttons of the line-order dialog clicked as a user clicks them. Under the real X platform
// (xvfb-run with QT_QPA_PLATFORM=xcb) and MRL_SCREENSHOT_DIR set, the sorted dialog is saved
// there as uikit_list_order.png.
TEST_F(SmallDialogsTest, LineOrderButtonsMoveAndSort)
{
    TStringList Lines;
    for (const char* S : {"X10", "X2", "X1", "b", "B"})
        Lines.Add(S);
    WhenOpen<TEditListOrderForm>([](TEditListOrderForm& AForm) {
        EXPECT_EQ(AForm.UpButton->x(), AForm.Memo->geometry().right() + 5);
        EXPECT_EQ(AForm.OkButton->x(), AForm.CancelButton->x() - 91);
        QPlainTextEdit& Memo = *AForm.Memo;
        // Repeated up clicks carry one line to the top, the caret on it at its column.
        PutCaret(Memo, 2, 1);
        for (int I = 0; I < 3; ++I)
            AForm.UpButton->click();
        EXPECT_EQ(AForm.Lines(), (QStringList{"X1", "X10", "X2", "b", "B"}));
        EXPECT_EQ(AForm.Helper->CaretLine(), 0);
        EXPECT_EQ(Memo.textCursor().positionInBlock(), 1);
        // A selection over several lines moves the line of its start only.
        PutCaret(Memo, 1, 0, 2);
        AForm.DownButton->click();
        EXPECT_EQ(AForm.Lines(), (QStringList{"X1", "X2", "X10", "b", "B"}));
        EXPECT_EQ(AForm.Helper->CaretLine(), 2);
        PutCaret(Memo, 4, 0);
        AForm.DownButton->click();
        EXPECT_EQ(AForm.Helper->CaretLine(), 4) << "the last line stays";
        AForm.SortButton->click();
        // Capitals come before small letters, and digits compare by their number: plain text order
        // would put X10 before X2.
        EXPECT_EQ(AForm.Lines(), (QStringList{"B", "X1", "X2", "X10", "b"}));
        Memo.undo();
        EXPECT_EQ(AForm.Lines(), (QStringList{"X1", "X2", "X10", "b", "B"}))
            << "each action is one undo step";
        // The undo brought back the unsorted lines, so they are sorted again for OK to hand over.
        AForm.SortButton->click();
        const QString Folder = qEnvironmentVariable("MRL_SCREENSHOT_DIR");
        const QPixmap Shot = AForm.grab();
        EXPECT_FALSE(Shot.isNull());
        if (!Folder.isEmpty()) {
            EXPECT_TRUE(Shot.save(Folder + QStringLiteral("/uikit_list_order.png")));
        }
        AForm.OkButton->click();
    });
    EXPECT_TRUE(EditListOrder("Order", "&Data fields", Lines, false));
    // Text ends every line with the line break, the last one too, hence the space at the end of
    // the expected string.
    Lines.SetLineBreak(QStringLiteral(" "));
    EXPECT_EQ(Lines.Text(), QStringLiteral("B X1 X2 X10 b "));

    WhenOpen<TEditListOrderForm>([](TEditListOrderForm& AForm) {
        AForm.SortButton->click();
        AForm.CancelButton->click();
    });
    Lines.Clear();
    Lines.Add("b");
    Lines.Add("a");
    EXPECT_FALSE(EditListOrder("C", "P", Lines, true));
    EXPECT_EQ(Lines.Strings(0), QStringLiteral("b")) << "Cancel keeps the order";
}

TEST_F(SmallDialogsTest, TheUntouchedPickerInsertsTheEuroSign)
{
    WhenOpen<TCharPickerForm>([](TCharPickerForm& AForm) {
        EXPECT_EQ(AForm.Grid->item(0, 0)->text(), QString(QChar(0x20AC))) << "code 128 in 1252";
        AForm.OkButton->click();
    });
    EXPECT_EQ(AskForSymbolChar(), QChar(0x20AC));
    WhenOpen<TCharPickerForm>([](TCharPickerForm& AForm) {
        AForm.Choose(3, 2);
        AForm.OkButton->click();
    });
    // 0xA3 is the same character in 1252 and in Unicode, unlike code 128 above, which has to be
    // converted to 0x20AC.
    EXPECT_EQ(AskForSymbolChar(), QChar(0xA3));
    WhenOpen<TCharPickerForm>([](TCharPickerForm& AForm) { AForm.CancelButton->click(); });
    // A null character is the answer for Cancel.
    EXPECT_TRUE(AskForSymbolChar().isNull());
}

TEST_F(SmallDialogsTest, ListWindowShowsTheLines)
{
    TListWindow* Window = ShowListWindow(QStringLiteral("Warnings"), 300, 120);
    EXPECT_TRUE(Window->isVisible());
    EXPECT_EQ(Window->Memo->height(), 120);
    EXPECT_EQ(Window->CloseButton->x(), 300 / 2 - 45);
    EXPECT_EQ(Window->height(), Window->CloseButton->geometry().bottom() + 11);
    Window->close(); // deletes itself
    ShowTextWindow(QStringLiteral("Read"), {"one", "two"});
    const auto Windows = QApplication::topLevelWidgets();
    // The window is looked up by its title; the visibility test passes over windows that are
    // closed but still exist.
    const auto It = std::find_if(Windows.begin(), Windows.end(), [](QWidget* W) {
        return W->isVisible() && W->windowTitle() == QStringLiteral("Read");
    });
    ASSERT_NE(It, Windows.end());
    // The program's list window when registered, else the kit's: either shows the lines.
    const auto* Memo = (*It)->findChild<QPlainTextEdit*>();
    ASSERT_NE(Memo, nullptr);
    EXPECT_EQ(Memo->toPlainText(), QStringLiteral("one\ntwo"));
    (*It)->close();
}
