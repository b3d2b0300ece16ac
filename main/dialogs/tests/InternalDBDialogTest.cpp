// The project database as a table: what is listed, value edits with their remembered values,
// row refreshes from the component database, deletes, and exports read back by outside readers.

#include "dialogs/InternalDBDialog.h"

#include "document/DocDatabase.h"
#include "docwindow/DocWindowServices.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "library/DatabaseData.h"
#include "library/RegisterLibrary.h"
#include "lists/ExcelIO.h"
#include "main/dialogs/tests/FormAnswer.h"
#include "main/dialogs/tests/PageWindowFixture.h"
#include "platform/rtl/SysUtils.h"
#include "platform/spreadsheet/tests/SpreadsheetTestSupport.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMap>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// The component database the project copies from: one record per article.
struct TComponentTable {
    // Stands in for the component database. The functions of the binding keep a pointer to this
    // object, so it must outlive the binding, and they share Current: FindArticle sets it and
    // FieldValue reads from that record.
    QStringList Columns{"ART", "TYP", "PRICE"};
    QMap<QString, QMap<QString, QString>> Records;
    QString Current;
    TComponentDatabaseBinding Binding()
    {
        TComponentDatabaseBinding B;
        B.IsDatabaseOn = [] { return true; };
        B.ColumnNames = [this] { return Columns; };
        // Two fields are assigned, the article and the type. PRICE has none, so the tests also
        // cover a column that belongs to no known field.
        B.AssignedFieldName = [](int K) {
            return K == dfArt    ? QStringLiteral("ART")
                   : K == dfType ? QStringLiteral("TYP")
                                 : QString();
        };
        // An unknown article clears Current and answers 0. FieldValue would then give empty
        // strings, not the values of the article found before.
        B.FindArticle = [this](const String& A) {
            Current = Records.contains(A) ? A : QString();
            return Current.isEmpty() ? 0 : 1;
        };
        // Nothing has to be gathered, because FieldValue looks straight into Records.
        B.GatherValues = [] {};
        B.FieldValue = [this](const String& C) { return Records.value(Current).value(C); };
        B.ExpandFileReferences = [](const String& V) { return V; };
        return B;
    }
};

// The separator the list files use: the settings', else the locale's.
QChar Separator()
{
    const QChar S = Defs()->GetChar(kk_DefaultSeparator);
    return S.isNull() ? FormatSettings().ListSeparator : S;
}

// Base classes are constructed in the order they are listed, so RegisterLibrary runs before the
// constructor of PageWindowTest. Put second, or made a member of the test class, it would run too
// late for that.
struct TRegisterProjectDatabase {
    TRegisterProjectDatabase() { RegisterLibrary(); }
};

class InternalDBDialogTest : public TRegisterProjectDatabase, public dlgtest::PageWindowTest {
protected:
    InternalDBDialogTest()
    {
        // The cast gives null when the drawing's database is of another type; Fill checks for that
        // before it uses the pointer.
        Db = dynamic_cast<TDatabaseData*>(D().DatabaseData());
        SetComponentDatabaseBinding(Components.Binding());
        // Reports success without opening anything, so an export in a test starts no outside
        // program.
        SetListFileOpener([](const String&) { return true; });
    }
    ~InternalDBDialogTest() override
    {
        SetListFileOpener({});
        // The binding points into Components. The body of the destructor runs before the members
        // are destroyed, so the pointer is gone from the binding in time.
        SetComponentDatabaseBinding({});
    }
    void Fill()
    {
        ASSERT_NE(Db, nullptr);
        Db->SetColumnsText(QStringLiteral("ART;TYP;PRICE"));
        // One number for each column, one higher than the field's constant, and 0 for PRICE, which
        // has no field. This agrees with AssignedFieldName in the binding.
        Db->SetAssignedFieldsText(QStringLiteral("%1;%2;0").arg(dfArt + 1).arg(dfType + 1));
        // The articles are added out of order, K3, K10, K1, so that the sorting in the list can be
        // seen.
        for (const char* Row :
             {"\"K3\";\"Relay\";\"30\"", "\"K10\";\"Fuse\";\"5\"", "\"K1\";\"Relay\";\"12\""})
            Db->AddRowData(QString::fromUtf8(Row));
        // Filling is not the change under test. With the mark set here, a later Saved() of false
        // can come only from what the dialog did.
        D().SetSaved(true);
    }
    // LocalFindArticle also makes the found row the current one, so CurrentRow is right only after
    // it succeeds. A missing article gives a text of its own and cannot be mistaken for an empty
    // value.
    String Value(const String& AArticle, const String& AColumn)
    {
        return Db->LocalFindArticle(AArticle) ? Db->GetIndexRowValue(Db->CurrentRow(), AColumn)
                                              : QStringLiteral("<none>");
    }
    // Only queues the work. AFill runs when ShowInternalDBDialog opens the form, so this has to
    // come before that call.
    template <class F> void Answer(F AFill)
    {
        dlgtest::AnswerForm<TInternalDBDialog>(Answerer, 0, AFill);
    }
    static QStringList Column(const TInternalDBDialog& F, int AColumn)
    {
        QStringList L;
        for (int I = 0; I < F.ListView->topLevelItemCount(); ++I)
            L << F.ListView->topLevelItem(I)->text(AColumn);
        return L;
    }
    static QTreeWidgetItem* Row(const TInternalDBDialog& F, int AIndex)
    {
        return F.ListView->topLevelItem(AIndex);
    }
    // Answers the input box that the next edit opens, so it is queued before the action is
    // triggered. Each edit uses up one answer.
    void TypeValue(const String& AValue)
    {
        Answerer.Then(TDialogKind::TextInput, 1, [AValue](TDialogRequest& R) { R.Value = AValue; });
    }
    TComponentTable Components;
    TDatabaseData* Db = nullptr;
};

TEST_F(InternalDBDialogTest, EmptyDatabaseListsNothingAndOffersNoRowActions)
{
    Answer([](TInternalDBDialog& F) {
        EXPECT_EQ(F.ListView->topLevelItemCount(), 0);
        EXPECT_FALSE(F.ExportToolBtn->isEnabled());
        EXPECT_FALSE(F.UpdateSelToolBtn->isEnabled());
        EXPECT_FALSE(F.DeleteToolBtn->isEnabled());
        EXPECT_EQ(F.StatusPanels[0]->text(), GetLanguageText(1637) + QStringLiteral(": 0"));
    });
    ShowInternalDBDialog(&D());
    // The expectations inside an answer run only if the form opened. A count of 0 proves that it
    // did and that no queued answer was left over.
    EXPECT_EQ(Answerer.Pending(), 0);
}

TEST_F(InternalDBDialogTest, ListsDataColumnsSortedAndEditsRememberTheFirstValue)
{
    Fill();
    // The lock stays on for the whole test, and the edits below still reach the database.
    D().SetLockProjectDb(true);
    Answer([this](TInternalDBDialog& F) {
        ASSERT_EQ(F.ListView->columnCount(), 3) << "the internal columns are not shown";
        // The number within the article counts as a number: as plain text K10 would come before
        // K3.
        EXPECT_EQ(Column(F, 0), QStringList({"K1", "K3", "K10"}));
        EXPECT_EQ(Column(F, 2), QStringList({"12", "30", "5"}));
        EXPECT_EQ(F.StatusPanels[0]->text(), GetLanguageText(1637) + QStringLiteral(": 3"));
        EXPECT_EQ(F.StatusPanels[1]->text(), GetLanguageText(2735));
        EXPECT_TRUE(F.ExportToolBtn->isEnabled());
        EXPECT_TRUE(F.DeleteToolBtn->toolTip().contains(GetLanguageText(63550)));

        QTreeWidgetItem* K3 = Row(F, 1);
        // PrepareMenu sets the row and column that the menu actions work on, so it must come
        // before a trigger. Here it is K3's price.
        ASSERT_TRUE(F.PrepareMenu(K3, 2));
        EXPECT_FALSE(F.PopupInitialVal->isVisible()) << "nothing remembered yet";
        // The same text after trimming changes nothing.
        TypeValue(QStringLiteral("  30 "));
        F.PopupEdit->trigger();
        // The typed text trims to 30, the value already there, so the project stays saved and no
        // old value is remembered.
        EXPECT_TRUE(D().Saved());
        EXPECT_FALSE(K3->data(2, InternalDBOldValueRole).isValid());

        TypeValue(QStringLiteral(" 31"));
        F.PopupEdit->trigger();
        TypeValue(QStringLiteral("32"));
        F.PopupEdit->trigger();
        EXPECT_EQ(K3->text(2), QStringLiteral("32"));
        // Two edits took the value from 30 to 31 to 32. The memory keeps what stood there before
        // the first one, so 31 is lost.
        EXPECT_EQ(K3->data(2, InternalDBOldValueRole).toString(), QStringLiteral("30"));
        // One edit marks two cells, the article cell of the row and the edited cell, each with its
        // own image.
        EXPECT_EQ(K3->data(0, InternalDBImageRole).toInt(), 4);
        EXPECT_EQ(K3->data(2, InternalDBImageRole).toInt(), 3);
        EXPECT_EQ(Value("K3", "PRICE"), QStringLiteral("32"));
        EXPECT_FALSE(D().Saved());
        // The hint gives the present value and then the remembered one in angle brackets.
        EXPECT_EQ(F.CellHint(K3, 2), QStringLiteral("32 <30>"));

        // Put back twice: the first value, then the edited one again.
        ASSERT_TRUE(F.PrepareMenu(K3, 2));
        EXPECT_TRUE(F.PopupInitialVal->isVisible());
        // Putting back swaps the two values: 32 goes into the memory as 30 returns to the cell.
        // That is why the second trigger brings 32 back.
        F.PopupInitialVal->trigger();
        EXPECT_EQ(K3->text(2), QStringLiteral("30"));
        EXPECT_EQ(Value("K3", "PRICE"), QStringLiteral("30"));
        F.PopupInitialVal->trigger();
        EXPECT_EQ(K3->text(2), QStringLiteral("32"));
        EXPECT_EQ(Value("K3", "PRICE"), QStringLiteral("32"));
        // The article column has no put-back item.
        ASSERT_TRUE(F.PrepareMenu(K3, 0));
        EXPECT_FALSE(F.PopupInitialVal->isVisible());
    });
    ShowInternalDBDialog(&D());
    EXPECT_EQ(Answerer.Pending(), 0);
}

TEST_F(InternalDBDialogTest, RowUpdatesRememberTheValueBeforeThemAndDeletesGoAtOnce)
{
    Fill();
    // Only K1 is known here, with a type and a price that differ from the project's, so an update
    // changes two columns of K1 and can do nothing for K3.
    Components.Records["K1"] = {{"ART", "K1"}, {"TYP", "Relay 24V"}, {"PRICE", "14"}};
    Answer([this](TInternalDBDialog& F) {
        QTreeWidgetItem* K1 = Row(F, 0);
        ASSERT_TRUE(F.PrepareMenu(K1, 2));
        TypeValue(QStringLiteral("13"));
        F.PopupEdit->trigger();
        // The update replaces what was remembered by the value just before it.
        F.UpdateSelToolBtn->trigger();
        EXPECT_EQ(K1->text(1), QStringLiteral("Relay 24V"));
        EXPECT_EQ(K1->text(2), QStringLiteral("14"));
        // The price went from 12 to 13 by hand and then to 14 by the update. The memory holds 13,
        // where a further edit by hand would have kept 12.
        EXPECT_EQ(K1->data(2, InternalDBOldValueRole).toString(), QStringLiteral("13"));
        EXPECT_EQ(K1->data(1, InternalDBOldValueRole).toString(), QStringLiteral("Relay"));
        // An article the component database does not know is left alone.
        ASSERT_TRUE(F.PrepareMenu(Row(F, 1), 2));
        F.UpdateSelToolBtn->trigger();
        EXPECT_EQ(Row(F, 1)->text(2), QStringLiteral("30"));
        EXPECT_FALSE(Row(F, 1)->data(2, InternalDBOldValueRole).isValid());

        Row(F, 0)->setSelected(true);
        Row(F, 2)->setSelected(true);
        // Two rows were selected just above, yet the count is 3: row 1 was already selected from
        // the update before.
        EXPECT_TRUE(F.DeleteToolBtn->toolTip().startsWith(Format(GetLanguageText(2659), {3})));
        // K3 is taken out of the selection so that one row survives the delete.
        Row(F, 1)->setSelected(false);
        F.DeleteToolBtn->trigger();
        EXPECT_EQ(Column(F, 0), QStringList({"K3"}));
        // A row is still listed, but none is selected, so there is nothing to delete.
        EXPECT_FALSE(F.DeleteToolBtn->isEnabled());
    });
    ShowInternalDBDialog(&D());
    EXPECT_EQ(Answerer.Pending(), 0);
    // The form was closed with result 0, and the deleted rows are gone from the database all the
    // same: deletes do not wait for a confirming close.
    EXPECT_EQ(Db->RecordCount(), 1);
    EXPECT_EQ(Value("K1", "PRICE"), QStringLiteral("<none>"));
    EXPECT_EQ(Value("K3", "PRICE"), QStringLiteral("30"));
    EXPECT_FALSE(D().Saved());
}

TEST_F(InternalDBDialogTest, ExportWritesTheSelectedRowsAndNamesAFileItCannotWrite)
{
    Fill();
    QTemporaryDir Dir;
    const QString Book = Dir.filePath("rows.xlsx");
    const QString Csv = Dir.filePath("rows.csv");
    // This path uses rows.csv as a folder. Once the second export has written rows.csv as a file,
    // nothing can be created below it, so the third export must fail. The order of the exports
    // matters for that.
    const QString Blocked = Dir.filePath("rows.csv/inside.csv");
    // Queues the answer to the file dialog that the next export opens. It must be queued before
    // the trigger, as each export takes one answer.
    const auto SaveAs = [this](const QString& AFile) {
        Answerer.Then(TDialogKind::Form, 1, [AFile](TDialogRequest& R) {
            auto* Dialog = qobject_cast<QFileDialog*>(R.Form);
            ASSERT_NE(Dialog, nullptr);
            Dialog->selectFile(AFile);
        });
    };
    Answer([&](TInternalDBDialog& F) {
        // K1 and K10 are selected, with K3 between them left out, so a file holding K3 would show
        // that the selection was ignored.
        Row(F, 0)->setSelected(true);
        Row(F, 2)->setSelected(true);
        SaveAs(Book);
        F.ExportToolBtn->trigger();
        SaveAs(Csv);
        F.ExportToolBtn->trigger();
        SaveAs(Blocked);
        // Answers are used in the order they were queued: first the file dialog, then the message
        // about the file that could not be written.
        Answerer.ThenMessage(1, [&Blocked](TDialogRequest& R) {
            EXPECT_EQ(R.Text, Format(GetLanguageText(1257), {Blocked}));
        });
        F.ExportToolBtn->trigger();
    });
    ShowInternalDBDialog(&D());
    EXPECT_EQ(Answerer.Pending(), 0);
    const mrltest::TOpenpyxlBook Read = mrltest::ReadWithOpenpyxl(Book);
    ASSERT_EQ(Read.Sheets.size(), 1u);
    const auto Values = mrltest::OpenpyxlValues(Read.Sheets.front());
    // The header and the two selected rows.
    ASSERT_EQ(Values.size(), 3u);
    EXPECT_EQ(Values[0], (std::vector<QString>{"ART", "TYP", "PRICE"}));
    EXPECT_EQ(Values[1], (std::vector<QString>{"K1", "Relay", "12"}));
    EXPECT_EQ(Values[2], (std::vector<QString>{"K10", "Fuse", "5"}));
    // Python's csv module reads the file with the separator passed in, so the check does not
    // depend on the locale. The fields are joined with a bar to compare whole rows.
    const QByteArray Rows = mrltest::RunPython("import csv, sys\n"
                                               "for r in csv.reader(open(sys.argv[1], newline='', "
                                               "encoding='utf-8'), delimiter=sys.argv[2]):\n"
                                               "    print('|'.join(r))\n",
                                               {Csv, QString(Separator())});
    // The output ends with a line break, which would leave an empty last part if empty parts were
    // kept.
    EXPECT_EQ(QString::fromUtf8(Rows).split(u'\n', Qt::SkipEmptyParts),
              QStringList({"ART|TYP|PRICE", "K1|Relay|12", "K10|Fuse|5"}));
    EXPECT_TRUE(QFile::exists(Csv)) << "the blocked target left the written file whole";
}

TEST_F(InternalDBDialogTest, CommandShowsTheDialogOnlyWithAProjectDatabase)
{
    int Shown = 0;
    TDatabaseCommandServices S = DatabaseCommandServices();
    // The function counts calls in place of opening the dialog. It holds a reference to the local
    // Shown, so it must be taken out again before the test ends.
    S.ShowInternalDBDialog = [&Shown](TDocWindow&) { ++Shown; };
    SetDatabaseCommandServices(S);
    Window->FunctionsInternalDBClick(nullptr);
    // Before Fill the database has neither columns nor rows, and the command leaves without
    // calling the service.
    EXPECT_EQ(Shown, 0);
    Fill();
    Window->FunctionsInternalDBClick(nullptr);
    EXPECT_EQ(Shown, 1);
    S.ShowInternalDBDialog = nullptr;
    SetDatabaseCommandServices(S);
}

} // namespace
