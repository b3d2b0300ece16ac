// The record editor: read-only rules, the questions before deleting and closing, Escape, copying
// a whole record, replace-all answers, the value list, printing, the launcher; the grid printer's
// pages.

#include "database/library/gui/DBEditDialog.h"

#include "database/library/core/DBDataset.h"
#include "database/library/core/tests/DBTestSupport.h"
#include "database/library/gui/DBLibraryGui.h"
#include "database/library/gui/DBNavigator.h"
#include "database/library/gui/DBRecordEdit.h"
#include "database/library/gui/tests/EnglishTexts.h"
#include "platform/print/StringGridPrinter.h"
#include "uicore/Dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <deque>

namespace {

class DBEditDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseEnglishDBTexts();
        // The dialog was made before the texts were loaded; the launcher loads them so too.
        Dialog.LoadResourceString();
        Conn = Folder.NewDatabase(
            "e.sqlite",
            {"CREATE TABLE P (Id INTEGER PRIMARY KEY, Name TEXT(20), Approved BOOLEAN, "
             "Status TEXT(10))",
             "INSERT INTO P VALUES (1, 'Relay ab', 1, 'new')",
             "INSERT INTO P VALUES (2, 'Fuse', 0, 'OLD')",
             "INSERT INTO P VALUES (3, 'Ab ab', 0, 'new')", "INSERT INTO P VALUES (4, NULL, 0, '')",
             "INSERT INTO P VALUES (5, 'Fuse', 0, 'x')"});
        Table = std::make_unique<TmrlTable>(Conn.get());
        Table->SetTableName("P");
        Table->Open();
        SetDialogAnswerer([this](TDialogRequest& R) {
            Asked.push_back(R);
            R.Result = Answers.empty() ? 0 : Answers.front();
            if (!Answers.empty())
                Answers.pop_front();
        });
    }
    void TearDown() override { SetDialogAnswerer({}); }
    // The dialog set up and showing, without its modal loop.
    void Open(bool AViewOnly = false, TmrlDataset* ADataset = nullptr)
    {
        Dialog.Prepare(ADataset ? ADataset : Table.get(), "e", "P", false, AViewOnly, nullptr);
        Dialog.show();
        QApplication::setActiveWindow(&Dialog);
    }
    int Count(const QString& AWhere = "1")
    {
        return FirstValue(*Conn, "SELECT COUNT(*) FROM P WHERE " + AWhere).toInt();
    }
    void GoTo(int AId) { ASSERT_TRUE(Table->Locate("Id", {AId}, 0)); }
    TDBTestFolder Folder;
    std::unique_ptr<TmrlDBConnection> Conn;
    std::unique_ptr<TmrlTable> Table;
    std::deque<int> Answers;
    std::vector<TDialogRequest> Asked;
    TDBEditDialog Dialog;
};

TEST_F(DBEditDialogTest, ReadOnlyRulesRefuseEditAndDeleteSilently)
{
    // A Boolean rule ignores its value; a text rule takes any of its values in any case.
    Dialog.ReadOnlyFields.Add("Approved=no matter");
    Dialog.ReadOnlyFields.Add("Status=locked; old");
    Dialog.ReadOnlyFields.Add("Missing=1");
    Open();
    struct {
        int Id;
        bool ReadOnly;
    } cases[] = {{1, true}, {2, true}, {3, false}, {4, false}};
    for (const auto& c : cases) {
        GoTo(c.Id);
        EXPECT_EQ(Dialog.IsRecordReadOnly(Table.get()), c.ReadOnly) << c.Id;
        EXPECT_EQ(Dialog.DBRecordEdit1->ReadOnly(), c.ReadOnly) << c.Id;
    }
    // The rule fields are never editable here.
    EXPECT_TRUE(Dialog.DBRecordEdit1->GetEditForField("Status")->isReadOnly());

    GoTo(1);
    EXPECT_THROW(Table->Edit(), EAbort);
    Dialog.DBNavigator1->Click(nbDelete);
    EXPECT_TRUE(Asked.empty());
    EXPECT_EQ(Count(), 5);

    // An editable record asks before it goes.
    GoTo(3);
    Answers = {2};
    Dialog.DBNavigator1->Click(nbDelete);
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0].Text, GetDBLanguageText(120));
    EXPECT_EQ(Count(), 5);
    Answers = {1};
    Dialog.DBNavigator1->Click(nbDelete);
    EXPECT_EQ(Count("Id = 3"), 0);
}

TEST_F(DBEditDialogTest, ViewOnlyOnOneRecordHasNoToolBar)
{
    TmrlQuery one(Conn.get());
    one.SetSQLText("SELECT * FROM P WHERE Id = 2");
    one.Open();
    Open(true, &one);
    EXPECT_EQ(Dialog.windowTitle(), GetDBLanguageText(201));
    EXPECT_FALSE(Dialog.ToolBar1->isVisible());
    EXPECT_FALSE(Dialog.DBNavigator1->isEnabled());
    EXPECT_FALSE(Dialog.DBNavigator1->Button(nbInsert)->isVisible());
    EXPECT_TRUE(Dialog.DBRecordEdit1->GetEditForField("Name")->isReadOnly());
    // The query goes before the dialog: its handlers go back first.
    Dialog.CloseBtnClick();
    EXPECT_FALSE(one.AfterScroll);
}

TEST_F(DBEditDialogTest, ClosingWithAPendingEditAsks)
{
    Open();
    Table->Edit();
    Table->FieldByName("Name")->SetAsString("Changed");
    Answers = {3};
    Dialog.CloseBtnClick();
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0].Text, GetDBLanguageText(125));
    EXPECT_TRUE(Dialog.isVisible());
    EXPECT_TRUE(Dialog.CloseBtn->isEnabled());
    EXPECT_TRUE(Dialog.DBNavigator1->isEnabled());
    EXPECT_EQ(Table->State(), dsEdit);
    // Saving closes and hands the dataset's handlers back.
    Answers = {1};
    Dialog.CloseBtnClick();
    EXPECT_FALSE(Dialog.isVisible());
    EXPECT_EQ(FirstValue(*Conn, "SELECT Name FROM P WHERE Id = 1").toString(), "Changed");
    EXPECT_FALSE(Table->BeforeEdit);
}

TEST_F(DBEditDialogTest, EscapeFirstClearsTheTypingMark)
{
    Open();
    TmrlDBEdit* name = Dialog.DBRecordEdit1->GetEditForField("Name");
    name->setFocus();
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
    QApplication::sendEvent(name, &typed);
    EXPECT_TRUE(Dialog.isInDBEdit);
    Table->Post();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(name, &escape);
    EXPECT_FALSE(Dialog.isInDBEdit);
    EXPECT_TRUE(Dialog.isVisible());
    QApplication::sendEvent(name, &escape);
    EXPECT_FALSE(Dialog.isVisible());
    EXPECT_TRUE(Asked.empty());
}

TEST_F(DBEditDialogTest, PastingACopiedRecordInsertsItsValues)
{
    Dialog.ReadOnlyFields.Add("Status=locked");
    Open();
    GoTo(1);
    Dialog.CopyRecordToClipboard();
    ASSERT_TRUE(Dialog.CopyRecord);
    GoTo(3);
    Dialog.PasteRecord();
    EXPECT_EQ(Table->State(), dsInsert);
    Table->Post();
    EXPECT_EQ(Count(), 6);
    // The key numbers itself and the rule's field is not copied.
    EXPECT_EQ(Count("Id = 6 AND Name = 'Relay ab' AND Approved = 1 AND Status IS NULL"), 1);
}

TEST_F(DBEditDialogTest, ReplaceAllAnswers)
{
    Open();
    Dialog.AskBeforeReplace = true;
    Dialog.DBSearchRec.SetFieldIndex(1);
    Dialog.DBSearchRec.FindText = "ab";
    Dialog.DBSearchRec.ReplaceText = "x";
    // Skip the first, then replace this and every further one without asking.
    Answers = {2, 3};
    Dialog.DBSearchRec.ReplaceAll();
    EXPECT_EQ(Asked.size(), 2u);
    EXPECT_EQ(Asked[0].ButtonCount, 4);
    EXPECT_EQ(Count("Name = 'Relay ab'"), 1);
    EXPECT_EQ(Count("Name = 'x x'"), 1);

    // The fourth button ends the run.
    Asked.clear();
    Dialog.AskBeforeReplace = true;
    Dialog.DBSearchRec.FindText = "e";
    Dialog.DBSearchRec.First = true;
    Answers = {4};
    Dialog.DBSearchRec.ReplaceAll();
    EXPECT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Count("Name LIKE '%x%'"), 1);
}

TEST_F(DBEditDialogTest, FindNextAsksToStartAgain)
{
    Open();
    Dialog.DBSearchRec.SetFieldIndex(1);
    Dialog.DBSearchRec.FindText = "fuse";
    Dialog.DBSearchRec.SearchDir = sdirForward;
    GoTo(3);
    Dialog.FindNextBtnClick();
    EXPECT_EQ(Table->FieldByName("Id")->AsInteger(), 5);
    // Nothing after it: asked, and the search goes on from the first record.
    Answers = {1};
    Dialog.FindNextBtnClick();
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0].Text, DBLanguageFormat(143, {"Name", "fuse"}));
    EXPECT_EQ(Table->FieldByName("Id")->AsInteger(), 2);
}

TEST_F(DBEditDialogTest, ValueListOffersEachValueOnce)
{
    Open();
    Dialog.DBRecordEdit1->SelectEdit(Dialog.DBRecordEdit1->GetEditForField("Name"));
    QListWidget list;
    Dialog.FillValueList(&list);
    QStringList values;
    for (int i = 0; i < list.count(); ++i)
        values << list.item(i)->text();
    EXPECT_EQ(values, QStringList({"Ab ab", "Fuse", "Relay ab"}));
    EXPECT_TRUE(Dialog.isShowingValueList);
}

TEST_F(DBEditDialogTest, PrintsTheRecordAsTwoColumns)
{
    Open();
    const TStringGrid grid = Dialog.BuildPrintGrid();
    ASSERT_EQ(grid.RowCount(), 4);
    EXPECT_EQ(grid.Cells[1], QStringList({"Name", "Relay ab"}));
    EXPECT_EQ(grid.FixedCols, 1);
    EXPECT_GE(grid.ColWidths[0], QFontMetrics(grid.Font).horizontalAdvance("Status") + 10);

    const String pdf = Folder.File("record.pdf");
    int chooserCalls = 0;
    SetDBPrintChooser([&](QPrinter& APrinter) {
        ++chooserCalls;
        APrinter.setOutputFormat(QPrinter::PdfFormat);
        APrinter.setOutputFileName(pdf);
        return chooserCalls == 1;
    });
    Dialog.actPrintRecordExecute();
    EXPECT_EQ(Dialog.LastPrintedPages, 1);
    EXPECT_GT(QFile(pdf).size(), 0);
    // Not confirmed: nothing printed.
    Dialog.LastPrintedPages = 0;
    Dialog.actPrintRecordExecute();
    EXPECT_EQ(Dialog.LastPrintedPages, 0);
    SetDBPrintChooser({});
}

TEST_F(DBEditDialogTest, LauncherCarriesTheSearchBack)
{
    bool rebuild = true;
    RunDBEditDialog(nullptr, "e", "P", rebuild, nullptr, false, nullptr, false, nullptr, false);
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0].Text, "ERROR: Dataset is nil!");
    EXPECT_TRUE(rebuild);

    TDBSearchReplaceRec search;
    search.SetFieldIndex(1);
    search.FindText = "Fuse";
    TStringList rules;
    rules.Add("Approved=1");
    QTimer::singleShot(0, [] {
        auto* editor = qobject_cast<TDBEditDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->DBSearchRec.FindText, "Fuse");
        EXPECT_EQ(editor->ReadOnlyFields.Count(), 1);
        editor->DBSearchRec.FindText = "Relay";
        editor->DBSearchRec.SetFieldIndex(3);
        editor->CloseBtnClick();
    });
    RunDBEditDialog(Table.get(), "e", "P", rebuild, nullptr, false, &rules, true, &search, false);
    EXPECT_FALSE(rebuild);
    EXPECT_EQ(search.FindText, "Relay");
    EXPECT_EQ(search.FieldIndex(), 3);
    EXPECT_FALSE(Table->AfterScroll);
}

TEST_F(DBEditDialogTest, HintsReachTheHostWindow)
{
    InstallDBHintMirror();
    QLineEdit host;
    DBLibrary().SetLongHintWindow(intptr_t(&host));
    Open();
    // The mouse enters the button.
    QEnterEvent tip(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(Dialog.RefreshBtn, &tip);
    EXPECT_EQ(host.text(), GetDBLanguageText(157));
    // Long hints are cut.
    Dialog.RefreshBtn->setToolTip(QString(300, QChar('h')));
    QApplication::sendEvent(Dialog.RefreshBtn, &tip);
    EXPECT_EQ(host.text().size(), 255);
    // Other windows' hints stay theirs.
    QPushButton other("x");
    other.setToolTip("not ours");
    QApplication::sendEvent(&other, &tip);
    EXPECT_EQ(host.text().size(), 255);
    DBLibrary().SetLongHintWindow(0);
}

} // namespace
