#include "uikit/SmallDialogs.h"
#include "model/tests/ModelTestSettings.h"
#include "platform/rtl/Classes.h"
#include "tests/testmain/TestSupport.h"
#include "uikit/MessageDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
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

template <typename TForm> void WhenOpen(std::function<void(TForm&)> AStep)
{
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
    for (auto [Count, Height] : std::vector<std::pair<int, int>>{{3, 100}, {10, 168}, {20, 260}}) {
        SCOPED_TRACE(Count);
        TDialogRequest R = ListRequest(Count);
        R.ShowCancel = Count == 3;
        TSelectFromListForm Form(R);
        EXPECT_EQ(Form.ListBox->height(), Height);
        EXPECT_EQ(Form.ListBox->geometry(),
                  QRect(10, Form.Label->geometry().bottom() + 6, 260, Height));
        EXPECT_EQ(Form.OkButton->y(), Form.ListBox->geometry().bottom() + 11);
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
    int Index = 9;
    EXPECT_TRUE(SelectFromList("C", "P", Items, true, false, Index, false));
    EXPECT_EQ(Index, -1);

    // A double click ends the dialog as OK.
    WhenOpen<TSelectFromListForm>([](TSelectFromListForm& AForm) {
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
    EXPECT_EQ(Items.Objects(0), nullptr);
    EXPECT_EQ(quintptr(Items.Objects(1)), 1u);
    EXPECT_EQ(Items.Objects(2), nullptr);
}

TEST_F(SmallDialogsTest, LineOrderSortsNaturallyAndCancelKeepsTheOrder)
{
    TStringList Lines;
    for (const char* S : {"Item10", "Item2", "Item1"})
        Lines.Add(S);
    WhenOpen<TEditListOrderForm>([](TEditListOrderForm& AForm) {
        EXPECT_EQ(AForm.UpButton->x(), AForm.Memo->geometry().right() + 5);
        EXPECT_EQ(AForm.OkButton->x(), AForm.CancelButton->x() - 91);
        QTextCursor Cursor(AForm.Memo->document()->findBlockByNumber(2));
        Cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 3);
        AForm.Memo->setTextCursor(Cursor);
        AForm.MoveUp();
        EXPECT_EQ(AForm.CaretLine(), 1);
        EXPECT_EQ(AForm.Memo->textCursor().positionInBlock(), 3) << "the caret keeps its column";
        AForm.CancelButton->click();
    });
    EXPECT_FALSE(EditListOrder("C", "P", Lines, false));
    EXPECT_EQ(Lines.Strings(2), QStringLiteral("Item1"));

    WhenOpen<TEditListOrderForm>([](TEditListOrderForm& AForm) {
        AForm.Sort();
        AForm.OkButton->click();
    });
    EXPECT_TRUE(EditListOrder("C", "P", Lines, true));
    EXPECT_EQ(Lines.Strings(0), QStringLiteral("Item1"));
    EXPECT_EQ(Lines.Strings(1), QStringLiteral("Item2"));
    EXPECT_EQ(Lines.Strings(2), QStringLiteral("Item10"));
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
    EXPECT_EQ(AskForSymbolChar(), QChar(0xA3));
    WhenOpen<TCharPickerForm>([](TCharPickerForm& AForm) { AForm.CancelButton->click(); });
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
    const auto It = std::find_if(Windows.begin(), Windows.end(), [](QWidget* W) {
        return W->isVisible() && W->windowTitle() == QStringLiteral("Read");
    });
    ASSERT_NE(It, Windows.end());
    EXPECT_EQ(static_cast<TListWindow*>(*It)->Memo->toPlainText(), QStringLiteral("one\ntwo"));
    (*It)->close();
}
