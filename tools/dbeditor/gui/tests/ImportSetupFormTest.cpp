#include "tools/dbeditor/gui/ImportSetupForm.h"

#include "tools/dbeditor/core/EditorTexts.h"
#include "tools/dbeditor/gui/ImpWizard.h"
#include "tools/dbeditor/gui/ImportForm.h"
#include "uicore/Dialogs.h"

#include "database/library/core/DBConnection.h"
#include "database/library/core/DBDataset.h"

#include "tools/dbeditor/gui/tests/PythonScript.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>

using namespace kvndb;
using dbeditor_test::Python;
using dbeditor_test::WriteFile;

namespace {

// Lets the posted clicks (the preview after a page) run.
void Settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// A target database with the table P (K key, NAME TEXT(10), PRICE) and the revision table R;
// the dialogs answer with the button in `answer` and record their texts.
struct SetupFixture : ::testing::Test {
    QTemporaryDir dir;
    QString target;
    std::unique_ptr<TmrlDBConnection> conn;
    QStringList asked;
    int answer = 1;

    void SetUp() override
    {
        EditorTexts().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        EditorTexts().SelectLanguage("uk");
        target = dir.filePath("target.sqlite");
        Python(QStringLiteral(R"py(
import sqlite3, sys
c = sqlite3.connect(sys.argv[1])
c.execute('create table P (K TEXT(20) PRIMARY KEY, NAME TEXT(10), PRICE FLOAT)')
c.execute("insert into P values ('A1', 'old', 1.5)")
c.execute('create table C (ID INTEGER PRIMARY KEY AUTOINCREMENT, A TEXT(10), B TEXT(10))')
c.execute('create table R (K TEXT(20), V TEXT(10), AREV TEXT(10), UREV TEXT(10), GRP TEXT(10))')
c.execute('create table S (K TEXT(20), NAME TEXT(30), EXTRA TEXT(5))')
c.executemany('insert into S values (?, ?, ?)', [('A1', 'a long name of a part', 'x'), ('B2', 'b', 'y')])
c.commit()
)py"),
               {target});
        conn = std::make_unique<TmrlDBConnection>(target, ctAccess);
        conn->Open();
        SetDialogAnswerer([this](TDialogRequest& R) {
            asked << R.Text;
            R.Result = answer;
        });
    }
    void TearDown() override { SetDialogAnswerer(nullptr); }

    std::unique_ptr<TmrlTable> Table(const char* Name)
    {
        auto t = std::make_unique<TmrlTable>(conn.get());
        t->SetTableName(QLatin1String(Name));
        t->Open();
        return t;
    }
    std::unique_ptr<TDBImpRecord> TextSource(const QString& File, const QByteArray& Text,
                                             bool Names)
    {
        WriteFile(File, Text);
        auto rec = std::make_unique<TDBImpRecord>();
        rec->SystemFolder = dir.path() + "/";
        rec->HomeFolder = dir.path() + "/";
        rec->SetImportFileName(File);
        rec->SetImportType(impCSV);
        rec->SetDelimit(u';');
        rec->FieldNamesInFirstRecord = Names;
        return rec;
    }
    QString Sql(const QString& Query)
    {
        return Python(QStringLiteral(R"py(
import sqlite3, sys
print(sqlite3.connect(sys.argv[1]).execute(sys.argv[2]).fetchone()[0])
)py"),
                      {target, Query});
    }
};

} // namespace

// A semicolon file with a title line: names map themselves, the preview shows four records from
// record 2, the key page offers the assigned fields, Import stores the definition and the import
// window then runs by it.
TEST_F(SetupFixture, TitledFileMapsByNameAndImportsByTheStoredDefinition)
{
    auto table = Table("P");
    auto rec = TextSource(dir.filePath("prices.txt"),
                          "price;k;name\r\n2.5;A1;new\r\n3;B2;second\r\n4;C3;third\r\n"
                          "5;D4;fourth\r\n6;E5;fifth\r\n",
                          true);
    TImportSetupForm form;
    form.PrepareCSV(rec.get(), table.get());
    EXPECT_EQ(form.Step(), ssMode);
    EXPECT_TRUE(form.NextBtn->isEnabled());
    form.NextClick();
    Settle();
    ASSERT_EQ(form.Step(), ssField);
    EXPECT_EQ(form.FixedCols(), 2);
    ASSERT_EQ(form.GridRows(), 4);
    const QStringList mapped = {form.Cell(0, 1), form.Cell(0, 2), form.Cell(0, 3)};
    EXPECT_EQ(mapped, QStringList({"PRICE", "K", "NAME"}));
    EXPECT_EQ(form.ListBox1->count(), 0);
    EXPECT_EQ(form.Cell(2, 0), DBLangFormat(46, {"2"}));
    EXPECT_EQ(form.Cell(2, 2), "A1");
    EXPECT_EQ(form.Cell(5, 2), "D4");
    // Standard imports show no length marker.
    EXPECT_TRUE(form.LengthMarker(3).isEmpty());

    form.NextClick();
    ASSERT_EQ(form.Step(), ssKey);
    EXPECT_TRUE(form.ImportBtn->isVisibleTo(&form));
    EXPECT_FALSE(form.NextBtn->isVisibleTo(&form));
    ASSERT_EQ(form.KeyComboBox->count(), 3);
    form.KeyComboBox->setCurrentIndex(form.KeyComboBox->findText("K"));
    EXPECT_EQ(form.CurrentRow(), 2);
    form.ImportClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FALSE(rec->IsImportFileOpen());

    // The stored definition is found again for the file and imports by its key.
    TDBImpRecord again;
    again.SystemFolder = rec->SystemFolder;
    again.HomeFolder = rec->HomeFolder;
    again.SetImportFileName(rec->ImportFileName());
    again.SetImportType(impCSV);
    ASSERT_TRUE(again.LoadSetup(table.get(), "PRICES.TXT"));
    TImportForm window;
    window.AutoImport = true;
    window.CloseWhenFinished = true;
    window.Import(&again, table.get());
    EXPECT_EQ(window.Outcome().Counts.AddNr, 4);
    EXPECT_EQ(window.Outcome().Counts.UpDateNr, 1);
    table->Close();
    EXPECT_EQ(Sql("select NAME || '=' || PRICE from P where K = 'A1'"), "new=2.5");
}

// Without field names and with one fixed column ">>" maps by position without asking; a counter
// field is asked about and, refused, stays free. A free list as long as the table's fields
// disables Next, also after "<" takes the last field back.
TEST_F(SetupFixture, MapAllByPositionCounterFieldsAndAFullFreeList)
{
    auto table = Table("C");
    auto rec = TextSource(dir.filePath("plain.txt"), "x1;y1\r\nx2;y2\r\n", false);
    TImportSetupForm form;
    form.PrepareCSV(rec.get(), table.get());
    form.NextClick();
    Settle();
    ASSERT_EQ(form.Step(), ssField);
    EXPECT_EQ(form.FixedCols(), 1);
    EXPECT_EQ(form.Cell(1, 1), "x1");
    EXPECT_EQ(form.Cell(2, 2), "y2");
    EXPECT_FALSE(form.NextBtn->isEnabled());
    EXPECT_EQ(form.ListBox1->count(), 3);

    // Refused, the counter's column stays empty and the next field takes the next column.
    answer = 2;
    form.AddAllClick();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0], DBLangFormat(577, {"ID"}));
    EXPECT_TRUE(form.Cell(0, 1).isEmpty());
    EXPECT_EQ(form.Cell(0, 2), "A");
    EXPECT_EQ(form.ListBox1->count(), 2);
    EXPECT_TRUE(form.NextBtn->isEnabled());

    form.SelectRow(2);
    form.RemoveFieldClick();
    EXPECT_EQ(form.ListBox1->count(), 3);
    EXPECT_FALSE(form.NextBtn->isEnabled());

    // A drag from the list onto a filled row exchanges the two fields; a drag from the grid
    // onto the list gives the field back at the place it is dropped.
    const auto at = [&form](const char* Name) {
        return int(form.ListBox1->row(form.ListBox1->findItems(Name, Qt::MatchExactly).value(0)));
    };
    form.ListBox1->setCurrentRow(at("A"));
    form.SelectRow(1);
    form.AddFieldClick();
    ASSERT_EQ(form.Cell(0, 1), "A");
    form.StartListDrag(at("B"));
    form.DropOnGrid(1);
    EXPECT_EQ(form.Cell(0, 1), "B");
    EXPECT_EQ(at("A"), 1) << "the old field takes the dragged one's place";
    form.StartGridDrag(1);
    form.DropOnList(0);
    EXPECT_EQ(form.ListBox1->item(0)->text(), "B");
    EXPECT_TRUE(form.Cell(0, 1).isEmpty());
    EXPECT_FALSE(form.NextBtn->isEnabled());
}

// More data walks four records at a time; the first click that finds nothing offers to start
// again, and yes fills the preview from the first record.
TEST_F(SetupFixture, MoreDataWalksTheFileAndOffersARestart)
{
    auto table = Table("P");
    QByteArray text = "k;name\r\n";
    for (int i = 1; i <= 9; ++i)
        text += "K" + QByteArray::number(i) + ";n\r\n";
    auto rec = TextSource(dir.filePath("walk.txt"), text, true);
    TImportSetupForm form;
    form.PrepareCSV(rec.get(), table.get());
    form.NextClick();
    Settle();
    EXPECT_EQ(form.Cell(2, 1), "K1");
    EXPECT_EQ(form.Cell(5, 1), "K4");
    form.MoreDataClick();
    EXPECT_EQ(form.Cell(2, 1), "K5");
    EXPECT_EQ(form.Cell(5, 1), "K8");
    form.MoreDataClick();
    EXPECT_EQ(form.Cell(2, 1), "K9");
    EXPECT_EQ(form.Cell(3, 1), "K6") << "columns without a record keep their contents";
    EXPECT_TRUE(asked.isEmpty());
    form.MoreDataClick();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0], GetDBLangString(33));
    Settle();
    EXPECT_EQ(form.Cell(2, 1), "K1");
    EXPECT_EQ(form.Cell(2, 0), DBLangFormat(46, {"2"}));
}

// A table source: the source's longer field is marked on the target field, Import stores the
// table set-up under the source table's section.
TEST_F(SetupFixture, TableSourceMarksShortFieldsAndStoresItsSetUp)
{
    auto table = Table("P");
    TDBImpRecord rec;
    rec.SystemFolder = dir.path() + "/";
    rec.HomeFolder = dir.path() + "/";
    rec.SetImportFileName("S");
    rec.SetDBConnection(new TmrlDBConnection(target, ctAccess), false);
    rec.DBConnection()->Open();
    rec.SetImportType(impAccess);
    rec.SetImportFilterType(ftTable);
    TImportSetupForm form;
    form.PrepareTable(&rec, table.get());
    EXPECT_EQ(form.Step(), ssTableMode);
    form.NextClick();
    Settle();
    ASSERT_EQ(form.Step(), ssTableField);
    ASSERT_EQ(form.GridRows(), 4);
    EXPECT_EQ(form.Cell(0, 1), "K");
    EXPECT_EQ(form.Cell(0, 2), "NAME");
    EXPECT_TRUE(form.Cell(0, 3).isEmpty());
    EXPECT_EQ(form.LengthMarker(2), "<30");
    EXPECT_TRUE(form.LengthMarker(1).isEmpty());
    EXPECT_EQ(form.Cell(2, 2), "a long name of a part");
    EXPECT_EQ(form.Cell(3, 1), "B2");
    form.NextClick();
    ASSERT_EQ(form.Step(), ssTableKey);
    EXPECT_EQ(form.KeyComboBox->currentText(), "K");
    form.ImportClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    TDBImpRecord again;
    again.SystemFolder = rec.SystemFolder;
    again.HomeFolder = rec.HomeFolder;
    again.SetImportFileName("S");
    again.SetDBConnection(new TmrlDBConnection(target, ctAccess), false);
    again.DBConnection()->Open();
    again.SetImportType(impAccess);
    again.SetImportFilterType(ftTable);
    EXPECT_TRUE(again.LoadSetup(table.get(), String()));
    EXPECT_EQ(again.SearchField(), 0);
    EXPECT_EQ(again.xMapList()->at(1).FieldName, "NAME");
}

// Change and delete records without update records: Next on the change key page goes to the
// delete records, Prev walks back through the change key page to the change field page; the
// layout's longer field is marked.
TEST_F(SetupFixture, MultiRecordPrevChain)
{
    auto table = Table("P");
    WriteFile(dir.filePath("Supplier.FLT"),
              "[FILTER]\r\nNAME=Supplier\r\nType=FIXED\r\nFilterType=1\r\nID_Length=1\r\n"
              "[DELETE]\r\n$TYPEID=D\r\nTYPE=C,1\r\nK=C,5\r\n"
              "[CHANGE]\r\n$TYPEID=C\r\nTYPE=C,1\r\nK=C,5\r\nNAME=C,30\r\n"
              "[UPDATE]\r\n$TYPEID=U\r\nTYPE=C,1\r\nK=C,5\r\nNAME=C,30\r\n");
    TImpFilterRec filter;
    filter.Name = "Supplier";
    filter.FileName = dir.filePath("Supplier.FLT");
    filter.imptype = ImpFixed;
    filter.filtertype = ftMultiRecord;
    filter.idlength = 1;
    auto rec = TextSource(
        dir.filePath("changes.txt"),
        "CA1   first name                    \r\nDB2   \r\n"
        "UC3   third                         \r\nCD4   fourth                        \r\n",
        false);
    rec->SetImportType(ImpFixed);
    ASSERT_EQ(rec->OpenImportFile(), 0);
    ASSERT_EQ(rec->LoadFilterSetup(table.get(), filter), 3);
    TImportSetupForm form;
    form.PrepareFilter(rec.get(), table.get(), &filter);
    ASSERT_EQ(form.Step(), ssMultiMode);
    EXPECT_TRUE(form.chkDelete->isVisibleTo(&form));
    form.chkAddNew->click();
    EXPECT_FALSE(rec->DoUpdateAdd);

    form.NextClick();
    Settle();
    ASSERT_EQ(form.Step(), ssChangeField);
    EXPECT_EQ(form.Cell(1, 3), "NAME");
    EXPECT_EQ(form.Cell(0, 3), "NAME");
    EXPECT_EQ(form.LengthMarker(3), "<30");
    EXPECT_EQ(form.Cell(2, 2), "A1");
    EXPECT_EQ(form.Cell(3, 2), "D4") << "the preview shows only change records";
    form.NextClick();
    ASSERT_EQ(form.Step(), ssChangeKey);
    EXPECT_TRUE(form.NextBtn->isVisibleTo(&form));
    form.KeyComboBox->setCurrentIndex(form.KeyComboBox->findText("K"));
    form.NextClick();
    Settle();
    ASSERT_EQ(form.Step(), ssDeleteField);
    EXPECT_EQ(form.Cell(2, 2), "B2");
    form.PrevClick();
    Settle();
    ASSERT_EQ(form.Step(), ssChangeKey);
    EXPECT_EQ(form.KeyComboBox->currentText(), "K");
    form.PrevClick();
    EXPECT_EQ(form.Step(), ssChangeField);
    EXPECT_TRUE(form.DBListPanel->isVisibleTo(&form));

    form.NextClick();
    form.NextClick();
    Settle();
    form.NextClick();
    ASSERT_EQ(form.Step(), ssDeleteKey);
    EXPECT_TRUE(form.ImportBtn->isVisibleTo(&form));
    EXPECT_EQ(form.KeyComboBox->currentIndex(), -1) << "a multi-record key is never guessed";
    form.KeyComboBox->setCurrentIndex(form.KeyComboBox->findText("K"));
    form.ImportClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    const QString idb = table->GetIDBFileName(rec->SystemFolder, rec->HomeFolder);
    TDBImpRecord again;
    again.SystemFolder = rec->SystemFolder;
    again.HomeFolder = rec->HomeFolder;
    again.SetImportFileName(rec->ImportFileName());
    again.SetImportType(ImpFixed);
    ASSERT_TRUE(QFile::exists(idb));
    ASSERT_EQ(again.LoadFilterSetup(table.get(), filter), 3);
    EXPECT_TRUE(again.DoChange);
    EXPECT_FALSE(again.DoUpdateAdd);
    EXPECT_TRUE(again.DoDelete);
    EXPECT_EQ(again.GetImpRecord(ChangeCmd)->SearchField, 0);
    EXPECT_EQ(again.GetImpRecord(DeleteCmd)->SearchField, 0);
}

// Revision numbers: the last used of the add and update fields in natural order, the first free
// one after it; with revision fields Prev on the revision page returns to the field page.
TEST_F(SetupFixture, RevisionNumbersAndTheWayBack)
{
    auto table = Table("R");
    auto rec =
        TextSource(dir.filePath("rev.txt"),
                   "k;v;grp\r\nA1;x;G1\r\nA2;x;G1\r\nA3;x;G1\r\nA4;x;G1\r\nA5;x;G1\r\n", true);
    rec->AddRevField = "AREV";
    rec->UpdateRevField = "UREV";
    rec->RevGroupField = "GRP";
    rec->RevisionControl = true;
    TImportSetupForm form;
    form.PrepareCSV(rec.get(), table.get());
    form.NextClick();
    Settle();
    ASSERT_TRUE(form.IsDoRevisionControl());
    form.NextClick();
    ASSERT_EQ(form.Step(), ssRevData);
    EXPECT_FALSE(form.ImportBtn->isVisibleTo(&form));

    struct Case {
        const char* Rows; // "AREV,UREV" pairs of group G1, ';'-separated
        const char* Last;
        const char* FirstFree;
    };
    const Case cases[] = {
        {"A7,", "A7", "A7"},  {"41,", "41", "42"},    {",", "", "1"},
        {"9,10", "10", "11"}, {"9,;10,", "10", "11"}, // text order puts "9" first
    };
    for (const Case& c : cases) {
        table->Close();
        Python(QStringLiteral(R"py(
import sqlite3, sys
c = sqlite3.connect(sys.argv[1])
c.execute('delete from R')
c.execute("insert into R values ('Z', 'z', '99', '99', 'G2')")
for pair in filter(None, sys.argv[2].split(';')):
    a, u = pair.split(',')
    c.execute("insert into R values ('A', 'a', ?, ?, 'G1')", (a or None, u or None))
c.commit()
)py"),
               {target, QLatin1String(c.Rows)});
        table->Open();
        form.NextClick();
        EXPECT_EQ(form.RevGroupDatabox->currentText(), "G1") << c.Rows;
        form.FindLastUsedClick();
        EXPECT_EQ(form.RevEdit->text(), c.Last) << c.Rows;
        form.FindFirstFreeClick();
        EXPECT_EQ(form.RevEdit->text(), c.FirstFree) << c.Rows;
    }
    EXPECT_TRUE(form.ImportBtn->isVisibleTo(&form));
    form.PrevClick();
    EXPECT_EQ(form.Step(), ssField);
    EXPECT_TRUE(form.DBListPanel->isVisibleTo(&form));
    EXPECT_EQ(form.Pages->currentWidget(), form.FieldsetupPanel);
}

// Prev on the set-up window's first page: a text file goes back to the wizard's page, a
// database file to the file dialog.
TEST_F(SetupFixture, PrevOnTheFirstPageGoesBackOneStep)
{
    auto table = Table("P");
    const QString text = dir.filePath("back.txt");
    WriteFile(text, "A1;x\r\n");
    const QString base = dir.filePath("source.sqlite");
    Python(QStringLiteral(R"py(
import sqlite3, sys
s = sqlite3.connect(sys.argv[1])
s.execute('create table Parts (K TEXT, NAME TEXT)')
s.commit()
)py"),
           {base});
    for (const QString& file : {text, base + ";Parts"}) {
        TImpwizard w;
        w.SystemFolder = dir.path();
        w.ImpRecord().SystemFolder = dir.path() + "/";
        w.ImpRecord().HomeFolder = dir.path() + "/";
        int dialogs = 0;
        w.FileDialog = [&](const String&, int&) {
            ++dialogs;
            return String();
        };
        int setups = 0;
        w.RunSetup = [&](TImportSetupKind Kind, TDBImpRecord& Rec, TmrlTable& T) {
            ++setups;
            TImportSetupForm form;
            if (Kind == TImportSetupKind::TableNew)
                form.PrepareTable(&Rec, &T);
            else
                form.PrepareCSV(&Rec, &T);
            form.PrevClick();
            return form.result();
        };
        bool stayed = false;
        if (file == text)
            QTimer::singleShot(0, &w, [&] {
                w.NextBtn->click();
                stayed = w.isVisible();
                w.CancelBtn->click();
            });
        const int result = ImportIntoTable(w, table.get(), file, String());
        EXPECT_EQ(setups, 1) << file.toStdString();
        if (file == text) {
            EXPECT_EQ(result, 2);
            EXPECT_TRUE(stayed);
            EXPECT_EQ(dialogs, 0);
        } else {
            EXPECT_EQ(result, 3);
            EXPECT_EQ(dialogs, 1);
        }
    }
}
