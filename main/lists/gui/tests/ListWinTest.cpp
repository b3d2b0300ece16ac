/*
 * Tests the list window in its three modes, memo, list box and list view, and the functions that
 * run it for other parts of the program. Small helpers build string lists with integer tags and
 * read the shown order back from a view. Signals and click handlers are called directly, while
 * scripted answers stand in for the user whenever a window or a file dialog is opened modally.
 * Hooks and printer settings that outlive a test are put back at its end.
 */
#include "lists/gui/ListWin.h"

#include "designations/ProjectCallbacks.h"
#include "foundation/Language.h"
#include "foundation/gui/UiHelpers.h"
#include "lists/ListErrors.h"
#include "main/model/tests/ModelTestSettings.h"
#include "main/printing/tests/CupsTestSupport.h"
#include "main/uicore/tests/UikitCoreTestSupport.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/spreadsheet/tests/SpreadsheetTestSupport.h"
#include "tests/testmain/TestSupport.h"
#include "uicore/Dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTreeWidget>

#include <cstdint>
#include <memory>

#include <gtest/gtest.h>

namespace {

// Carries a small number in an object pointer. The result is only compared or read back as a
// number and must never be dereferenced.
TObject* Tag(std::intptr_t AValue)
{
    return reinterpret_cast<TObject*>(AValue);
}

// Pairs each text with a tag. AObjects may be shorter than the texts or empty: value() then gives
// 0, which becomes a null object.
std::unique_ptr<TStringList> ListOf(const QStringList& ATexts,
                                    const QList<std::intptr_t>& AObjects = {})
{
    auto List = std::make_unique<TStringList>();
    for (int I = 0; I < ATexts.size(); ++I)
        List->AddObject(ATexts[I], Tag(AObjects.value(I)));
    return List;
}

// Reads one column from top to bottom as it stands, so after a sort it gives the new order.
QStringList Captions(const QTreeWidget* AView, int AColumn = 0)
{
    QStringList Texts;
    for (int I = 0; I < AView->topLevelItemCount(); ++I)
        Texts << AView->topLevelItem(I)->text(AColumn);
    return Texts;
}

class ListWinTest : public ::testing::Test {
protected:
    // A list view of two columns; the names sort apart from their pages only with both.
    std::unique_ptr<TXListWindow> TwoColumns()
    {
        // The creating function returns a bare pointer, and the unique_ptr takes over deleting the
        // window.
        std::unique_ptr<TXListWindow> W(CreateMemoListWindow("Names", 300, 200, false));
        W->SetListMode(ls_ListView);
        // -K2 appears twice, with pages 7 and 3. Only a sort that also looks at the page can put
        // those two in a definite order.
        const auto Names = ListOf({"-K10", "-K2", "-K2", "-A1"});
        const auto Pages = ListOf({"1", "7", "3", "2"});
        W->AddCol(*Names, "Name");
        W->AddCol(*Pages, "Page");
        return W;
    }
    // Makes the first item current before emitting the signal, as a real double-click would, so a
    // handler that reads the current item finds it.
    void DoubleClick(TXListWindow& AWindow)
    {
        QTreeWidgetItem* Item = AWindow.ListView->topLevelItem(0);
        AWindow.ListView->setCurrentItem(Item);
        emit AWindow.ListView->itemDoubleClicked(Item, 0);
    }

    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
};

} // namespace

TEST_F(ListWinTest, ANewWindowIsAMemoWithItsButtonsAndASizeableOneKeepsItsFirstSize)
{
    std::unique_ptr<TXListWindow> W(CreateMemoListWindow("Log", 400, 300, true));
    EXPECT_EQ(W->ListMode(), ls_Memo);
    EXPECT_EQ(W->windowTitle(), QStringLiteral("Log"));
    EXPECT_EQ(W->size(), QSize(400, 300));
    EXPECT_EQ(W->SaveBtn->text(), GetLanguageText(1084));
    EXPECT_EQ(W->PrintBtn->text(), GetLanguageText(1085));
    EXPECT_EQ(W->CloseBtn->text(), GetLanguageText(75));
    EXPECT_EQ(W->OKBtn->text(), GetLanguageText(119));
    EXPECT_TRUE(W->OKBtn->isHidden());
    EXPECT_TRUE(W->AuxBtn->isHidden());
    EXPECT_TRUE(W->NameBox->isHidden());
    EXPECT_EQ(W->SaveFilter, GetLanguageText(1945));
    W->show();
    // The first size acts as the minimum for a sizeable window, so asking for 100 by 100 must not
    // shrink it below 400 by 300.
    W->resize(100, 100);
    QApplication::processEvents();
    EXPECT_GE(W->width(), 400);
    EXPECT_GE(W->height(), 300);

    // Turns the memo into a question: OK appears as the default button above the other one, which
    // now shows text 56, while Print and Save disappear.
    W->SetOkCancel();
    EXPECT_FALSE(W->OKBtn->isHidden());
    EXPECT_TRUE(W->OKBtn->isDefault());
    EXPECT_FALSE(W->CloseBtn->isDefault());
    EXPECT_EQ(W->CloseBtn->text(), GetLanguageText(56));
    EXPECT_LT(W->OKBtn->y(), W->CloseBtn->y());
    EXPECT_TRUE(W->PrintBtn->isHidden());
    EXPECT_TRUE(W->SaveBtn->isHidden());
}

TEST_F(ListWinTest, LinesBelongToTheMemoAndTheListBoxButNotToTheListView)
{
    std::unique_ptr<TXListWindow> W(CreateMemoListWindow("Log", 300, 200, false));
    const auto Two = ListOf({"first", "second"}, {0, 7});
    W->SetLines(Two.get());
    // SetLines replaces and AddLines appends, so the same two lines used twice give four, and
    // index 3 is "second" again.
    W->AddLines(Two.get());
    ASSERT_TRUE(W->Lines());
    EXPECT_EQ(W->Lines()->Count(), 4);
    EXPECT_EQ(W->Lines()->Strings(3), QStringLiteral("second"));

    W->SetListMode(ls_ListBox);
    EXPECT_TRUE(W->ListBox->isVisibleTo(W.get()));
    EXPECT_FALSE(W->Memo->isVisibleTo(W.get()));
    W->SetLines(Two.get());
    ASSERT_EQ(W->Lines()->Count(), 2);
    // In list-box mode the object travels with its line, so tag 7 is still on the second one.
    EXPECT_EQ(W->Lines()->Objects(1), Tag(7));

    W->SetListMode(ls_ListView);
    // A list view has no lines to hand out, so callers must expect null in this mode.
    EXPECT_EQ(W->Lines(), nullptr);
    W->AddLines(Two.get());
    // Going back to the list box shows its earlier two lines again.
    W->SetListMode(ls_ListBox);
    EXPECT_EQ(W->Lines()->Count(), 2) << "nothing was added in list-view mode";
}

TEST_F(ListWinTest, AListBoxDoubleClickOnALineWithAnObjectEndsWithYes)
{
    std::unique_ptr<TXListWindow> W(CreateMemoListWindow("Pick", 300, 200, false));
    W->SetListMode(ls_ListBox);
    const auto Lines = ListOf({"plain", "with object"}, {0, 42});
    W->SetLines(Lines.get());
    // Both rows are double-clicked in turn: row 0 has a null object, and row 1 carries 42. The
    // checks below see the state after the second.
    for (const int Row : {0, 1}) {
        W->ListBox->setCurrentRow(Row);
        emit W->ListBox->itemDoubleClicked(W->ListBox->item(Row));
    }
    EXPECT_EQ(W->SelectedObject(), Tag(42));
    EXPECT_EQ(W->result(), TXListWindow::mrYes);
}

TEST_F(ListWinTest, TheFirstColumnsObjectsAreItsImages)
{
    std::unique_ptr<TXListWindow> W(CreateMemoListWindow("Images", 300, 200, false));
    W->SetListMode(ls_ListView);
    // The object of each name is its image number. 0 means no image, which ImageIndexOf reports as
    // -1.
    const auto Names = ListOf({"-K1", "-K2", "-K3"}, {2, 0, 5});
    W->AddCol(*Names, "Name");
    const auto Short = ListOf({"a"});
    W->AddCol(*Short, QString());
    const QTreeWidget* View = W->ListView;
    ASSERT_EQ(View->topLevelItemCount(), 3);
    EXPECT_EQ(TXListWindow::ImageIndexOf(View->topLevelItem(0)), 2);
    EXPECT_EQ(TXListWindow::ImageIndexOf(View->topLevelItem(1)), -1);
    EXPECT_TRUE(View->topLevelItem(1)->icon(0).isNull());
    EXPECT_EQ(TXListWindow::ImageIndexOf(View->topLevelItem(2)), 5);
    EXPECT_FALSE(View->topLevelItem(2)->icon(0).isNull());
    // A shorter list fills the first items; an empty caption gets 50 pixels.
    EXPECT_EQ(Captions(View, 1), (QStringList{"a", "", ""}));
    EXPECT_EQ(View->columnWidth(1), 50);
    // The first column leaves at least 32 pixels beyond the width of its text.
    EXPECT_GE(View->columnWidth(0), View->fontMetrics().horizontalAdvance("-K1") + 32);
}

TEST_F(ListWinTest, AHeaderClickSortsAscendingThenDescendingAndTheDualSortUsesTheNextColumn)
{
    std::unique_ptr<TXListWindow> W = TwoColumns();
    // The number inside a name counts as a number: -K2 comes before -K10, which a plain comparison
    // of characters would reverse.
    W->ColumnClick(0);
    EXPECT_EQ(W->ColumnToSort(), 0);
    EXPECT_TRUE(W->SortAscending());
    EXPECT_EQ(Captions(W->ListView), (QStringList{"-A1", "-K2", "-K2", "-K10"}));
    // A second click on the same column turns the order round.
    W->ColumnClick(0);
    EXPECT_FALSE(W->SortAscending());
    EXPECT_EQ(Captions(W->ListView), (QStringList{"-K10", "-K2", "-K2", "-A1"}));

    std::unique_ptr<TXListWindow> Dual = TwoColumns();
    Dual->SetDualColumn(true);
    Dual->ColumnClick(0);
    // The pages follow their names: -A1 has 2, the two -K2 have 3 and 7, and -K10 has 1. The next
    // column decides only between equal names.
    EXPECT_EQ(Captions(Dual->ListView, 1), (QStringList{"2", "3", "7", "1"}));
    // The descending order reverses the tie as well, so 7 now comes before 3.
    Dual->ColumnClick(0);
    EXPECT_EQ(Captions(Dual->ListView, 1), (QStringList{"1", "7", "3", "2"}));

    // Wide enough for both columns and a scroll bar, also in a window of fixed size.
    Dual->ListView->setColumnWidth(1, 500);
    Dual->show();
    Dual->AutoSize();
    QApplication::processEvents();
    // The viewport excludes the frame and any scroll bar, so this checks the room that is really
    // left for the columns. One of them is 500 wide in a window created 300 wide.
    EXPECT_GE(Dual->ListView->viewport()->width(),
              Dual->ListView->columnWidth(0) + Dual->ListView->columnWidth(1));
}

TEST_F(ListWinTest, DoubleClicksInTheListViewAnswerOnlyAChoice)
{
    bool Ctrl = false;
    // Replaces the keyboard as the source of the modifier keys. The function reads Ctrl at each
    // call, so the loop can change it between cases.
    SetKeyModifierSource([&] { return Ctrl ? int(Qt::ControlModifier) : 0; });
    // Each row states which buttons are shown, whether Ctrl is held and the expected result. Ctrl
    // gives mrYes only when the OK and the extra button are both there; without the OK button a
    // double-click answers nothing.
    struct Case {
        const char* What;
        bool OkCancel, Aux, Ctrl;
        int Result;
    } const Cases[] = {
        {"no OK button", false, true, true, TXListWindow::mrNone},
        {"plain double-click", true, true, false, TXListWindow::mrOk},
        {"Ctrl with the extra button", true, true, true, TXListWindow::mrYes},
        {"Ctrl without the extra button", true, false, true, TXListWindow::mrOk},
    };
    for (const Case& C : Cases) {
        std::unique_ptr<TXListWindow> W = TwoColumns();
        if (C.OkCancel)
            W->SetOkCancel();
        W->AuxBtn->setVisible(C.Aux);
        // Must be set before the double-click, because the handler asks for the modifiers at that
        // moment.
        Ctrl = C.Ctrl;
        DoubleClick(*W);
        EXPECT_EQ(W->result(), C.Result) << C.What;
    }
    // The source refers to the local Ctrl, so it may not stay registered after the test.
    SetKeyModifierSource({});
}

TEST_F(ListWinTest, SavedLinesAreUtf16WithAByteOrderMarkAndAFailureNamesTheFile)
{
    std::unique_ptr<TXListWindow> W(CreateMemoListWindow("Log", 300, 200, false));
    // The second line begins with a letter outside ASCII, so a wrong encoding shows up when Python
    // compares the text.
    const auto Lines = ListOf({"Klemme X1", "Überlast"});
    W->SetLines(Lines.get());
    mrltest::TempDir Dir;
    const QString File = Dir.File("log.txt");
    TScriptedAnswerer Answers;
    // Picks the file in the save dialog that SaveBtnClick opens; answer 1 then accepts it.
    Answers.Then(TDialogKind::Form, 1, [&](TDialogRequest& R) {
        EXPECT_EQ(R.FormClass, QStringLiteral("TSaveDialog"));
        auto* Dialog = qobject_cast<QFileDialog*>(R.Form);
        ASSERT_TRUE(Dialog);
        Dialog->selectFile(File);
    });
    W->SaveBtnClick();
    const QByteArray Bytes = Dir.Read("log.txt");
    ASSERT_GE(Bytes.size(), 2);
    // FF FE is the byte order mark of little-endian UTF-16.
    EXPECT_EQ(Bytes.left(2), QByteArray("\xFF\xFE", 2));
    // Python's UTF-16 reader takes the mark and finds both lines.
    const QByteArray Read = mrltest::RunPython(
        QStringLiteral("import sys\n"
                       "text = open(sys.argv[1], encoding='utf-16', newline='').read()\n"
                       "assert text == 'Klemme X1\\r\\n\\u00dcberlast\\r\\n', repr(text)\n"
                       "print('ok')\n"),
        {File});
    EXPECT_EQ(Read.trimmed(), "ok");

    // A folder takes the file's name, so the write has to fail.
    QDir().mkpath(Dir.File("busy.txt"));
    Answers.ThenMessage(1);
    EXPECT_FALSE(W->SaveLinesToFile(Dir.File("busy.txt")));
    // The save dialog was the first question to this answerer, so the error box is the second and
    // sits at index 1.
    ASSERT_EQ(Answers.Asked().size(), 2u);
    EXPECT_TRUE(Answers.Asked()[1].Text.contains(Dir.File("busy.txt")));
}

TEST_F(ListWinTest, ASecondWindowOpensWhereTheFirstWasClosed)
{
    QPoint Closed;
    {
        std::unique_ptr<TXListWindow> First(CreateMemoListWindow("One", 300, 200, false));
        First->show();
        // Lets the window system place the window first; its frame position is not settled until
        // the events have been handled.
        QApplication::processEvents();
        // Moves it away from where it opened, so the second window cannot match by default
        // placement alone.
        First->move(First->pos() + QPoint(37, 23));
        Closed = First->frameGeometry().topLeft();
        // Closing is what records the position, and the scope then destroys the window before the
        // second one is made.
        First->done(TXListWindow::mrCancel);
    }
    std::unique_ptr<TXListWindow> Second(CreateMemoListWindow("Two", 300, 200, false));
    Second->show();
    QApplication::processEvents();
    EXPECT_EQ(Second->frameGeometry().topLeft(), Closed);
    Second->hide();
    // The position is kept in a file in the settings folder, not only in memory.
    EXPECT_TRUE(QFile::exists(QDir(Settings.Folder.Path()).filePath("KvnForms.ini")));
}

TEST_F(ListWinTest, TheProjectServicesListWindowsRunThroughTheForm)
{
    // The request goes both ways: it describes the window, and the call writes the chosen index
    // and the name-box text back into it.
    TListWindowRequest Request;
    Request.Caption = "Designations";
    Request.OkCancel = true;
    Request.Columns = {{"Name", {"-K1", "-K2", "-K3"}}, {"Page", {"1", "2", "3"}}};
    // Counts from 0 in the caller's order, so -K2 is current when the form opens.
    Request.Index = 1;
    Request.AuxVisible = true;
    Request.AuxCaption = "Extra";
    Request.NameBoxItems = {"all", "mine"};
    Request.NameBoxText = "all";
    TScriptedAnswerer Answers;
    // Sorted descending first, then the user picks what is now the first row.
    Answers.Then(TDialogKind::Form, 1, [](TDialogRequest& R) {
        auto* W = qobject_cast<TXListWindow*>(R.Form);
        ASSERT_TRUE(W);
        EXPECT_EQ(W->ListView->currentItem()->text(0), QStringLiteral("-K2"));
        EXPECT_EQ(W->AuxBtn->text(), QStringLiteral("Extra"));
        // The first click sorts ascending and the second descending, which puts -K3 at the top.
        // Its position in the caller's columns is 2, and that is the index expected back.
        W->ColumnClick(0);
        W->ColumnClick(0);
        W->ListView->setCurrentItem(W->ListView->topLevelItem(0));
        W->OKBtn->click();
    });
    // Choosing another name ends the window with a result of its own, so the caller can fill the
    // list anew for "mine".
    Answers.Then(TDialogKind::Form, 1, [](TDialogRequest& R) {
        qobject_cast<TXListWindow*>(R.Form)->NameBox->setCurrentIndex(1);
    });
    EXPECT_EQ(ShowListWindow(Request), TListWindowResult::Ok);
    EXPECT_EQ(Request.Index, 2) << "the row as the caller gave it";
    EXPECT_EQ(ShowListWindow(Request), TListWindowResult::NameBox);
    EXPECT_EQ(Request.NameBoxText, QStringLiteral("mine"));

    TMemoWindowRequest Memo;
    Memo.Lines = {"one", "two"};
    Memo.OkVisible = true;
    Memo.Editable = true;
    Answers.Then(TDialogKind::Form, 1, [](TDialogRequest& R) {
        auto* W = qobject_cast<TXListWindow*>(R.Form);
        EXPECT_FALSE(W->Memo->isReadOnly());
        // The added line must come back in Memo.Lines, which OK overwrites with the edited text.
        W->Memo->appendPlainText("three");
        W->OKBtn->click();
    });
    EXPECT_TRUE(ShowMemoWindow(Memo));
    EXPECT_EQ(Memo.Lines, (QStringList{"one", "two", "three"}));
    // A form closed with 0 counts as refused, and the function returns false.
    Answers.Then(TDialogKind::Form, 0);
    EXPECT_FALSE(ShowMemoWindow(Memo));
}

TEST_F(ListWinTest, PrintSendsTheListViewToTheCurrentPrinterAndEscapeCancels)
{
    // Prints through a CUPS server of the test's own. Where that cannot run, the test is skipped,
    // not failed.
    printtest::TPrivateCups Cups;
    if (!Cups.SkipReason().isEmpty())
        GTEST_SKIP() << Cups.SkipReason().toStdString();
    ASSERT_TRUE(Cups.MakeCurrent());
    // Set before printing to check that the window prints with the printer's settings and leaves
    // them as they are.
    CurrentPrinter().setPageOrientation(QPageLayout::Landscape);
    std::unique_ptr<TXListWindow> W = TwoColumns();
    TScriptedAnswerer Answers;
    Answers.Then(TDialogKind::Form, 1,
                 [](TDialogRequest& R) { EXPECT_EQ(R.FormClass, QStringLiteral("TPrintDialog")); });
    W->PrintBtnClick();
    EXPECT_EQ(CurrentPrinter().pageLayout().orientation(), QPageLayout::Landscape);
    // Printing is asynchronous, so the test waits for the finished PDF before reading it.
    const QString Pdf = Cups.WaitForPdf();
    ASSERT_FALSE(Pdf.isEmpty()) << Cups.FailReason.toStdString();
    QProcess ToText;
    ToText.start(QStringLiteral("pdftotext"),
                 {QStringLiteral("-layout"), Pdf, QStringLiteral("-")});
    ASSERT_TRUE(ToText.waitForFinished(mrltest::WaitLimitMs));
    // Collapses the spaces that -layout uses to line up the columns, so the expected text does not
    // depend on their widths.
    const QString Text = QString::fromUtf8(ToText.readAllStandardOutput()).simplified();
    // The rows print in the order of the view, which is unsorted here: -K10 comes before -K2.
    EXPECT_TRUE(Text.startsWith(QStringLiteral("Name Page -K10 1 -K2 7"))) << Text.toStdString();
    // The current printer is shared by the whole process, so the orientation is put back for later
    // tests.
    CurrentPrinter().setPageOrientation(QPageLayout::Portrait);

    // QDialog calls reject when Escape is pressed, so this stands for the key.
    W->reject();
    EXPECT_EQ(W->result(), TXListWindow::mrCancel);
}

TEST_F(ListWinTest, TheListErrorWindowAnswersThePageOfTheDoubleClickedLine)
{
    // The number given with each message is its page, counted from 0, and -1 stands for no page.
    TListErrors Errors;
    Errors.Add("Terminal list: -X1 has no page", 0);
    Errors.Add("Cable list: -W3 ends on two pages", 4);
    Errors.Add("No list at all", -1);
    // The run's last line, as ShowListErrors adds it.
    Errors.Add(Format(GetLanguageText(904), {3}), -1);
    TScriptedAnswerer Answers;
    // Line 0 (the first page), the count line (nothing) and Close.
    for (const int Row : {0, 3, -1})
        Answers.Then(TDialogKind::Form, 1, [Row](TDialogRequest& R) {
            auto* W = qobject_cast<TXListWindow*>(R.Form);
            ASSERT_TRUE(W);
            EXPECT_EQ(W->windowTitle(), GetLanguageText(903));
            EXPECT_EQ(W->ListMode(), ls_ListBox);
            ASSERT_EQ(W->ListBox->count(), 4);
            EXPECT_EQ(W->ListBox->item(3)->text(),
                      GetLanguageText(904).replace(QStringLiteral("%d"), QStringLiteral("3")));
            // Row -1 stands for no double-click: this round presses Close instead.
            if (Row < 0) {
                W->CloseBtn->click();
                return;
            }
            W->ListBox->setCurrentRow(Row);
            emit W->ListBox->itemDoubleClicked(W->ListBox->item(Row));
        });
    // The answers are used in the order they were queued. Page 0 is a real page, so only -1 may be
    // read as nothing chosen; the count line and Close both give it.
    EXPECT_EQ(PresentListErrors(Errors), 0);
    EXPECT_EQ(PresentListErrors(Errors), -1);
    EXPECT_EQ(PresentListErrors(Errors), -1);
    EXPECT_EQ(Answers.Pending(), 0);
}
