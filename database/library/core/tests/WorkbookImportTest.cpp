// Workbooks as databases: the SQLite copy of a workbook the test writes, its renewal and errors.

#include "database/library/core/WorkbookImport.h"
#include "database/library/core/DBDataset.h"
#include "database/library/core/tests/DBTestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <xlsxwriter.h>

namespace {

// Writes a sheet of three rows and two columns plus an empty sheet. The cell beside the last
// article is left out on purpose, so the import has a null to show. The function returns void
// because ASSERT macros need that.
void WriteWorkbook(const QString& File, const char* Article)
{
    lxw_workbook* book = workbook_new(QFile::encodeName(File).constData());
    ASSERT_NE(book, nullptr);
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Parts");
    worksheet_write_string(sheet, 0, 0, "ARTNO", nullptr);
    worksheet_write_string(sheet, 0, 1, "TYPE", nullptr);
    worksheet_write_string(sheet, 1, 0, Article, nullptr);
    worksheet_write_number(sheet, 1, 1, 42, nullptr);
    // An umlaut and quotes must survive both the import and the SQL that fills the copy.
    worksheet_write_string(sheet, 2, 0, "Äpfel 'rot'", nullptr);
    workbook_add_worksheet(book, "Other Sheet");
    // Closing is what writes the file; before it there is nothing to open.
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
}

TEST(WorkbookImport, SheetsBecomeReadOnlyTables)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("parts.xlsx");
    WriteWorkbook(file, "A-1");
    TmrlDBConnection conn(file, ctUnknown);
    ASSERT_EQ(conn.ConnectionType(), ctExcel2007);
    conn.Open();
    ASSERT_TRUE(conn.Connected());
    TmrlQuery q(&conn);
    // Every row is data; columns F1..Fn; empty cells are null.
    q.SetSQLText("SELECT * FROM " + conn.QuoteTableName("Parts$"));
    q.Open();
    ASSERT_EQ(q.FieldCount(), 2);
    EXPECT_EQ(q.Fields(0)->FieldName(), "F1");
    // The heading row counts as data: heading, article and the umlaut row make 3, so the first
    // Next lands on the article.
    ASSERT_EQ(q.RecordCount(), 3);
    q.Next();
    EXPECT_EQ(q.FieldByName("F1")->AsString(), "A-1");
    EXPECT_EQ(q.FieldByName("F2")->AsString(), "42");
    q.Next();
    EXPECT_EQ(q.FieldByName("F1")->AsString(), "Äpfel 'rot'");
    EXPECT_TRUE(q.FieldByName("F2")->IsNull());
    EXPECT_FALSE(q.CanModify());
    TmrlQuery other(&conn);
    other.SetSQLText("SELECT COUNT(*) FROM " + conn.QuoteTableName("Other Sheet$"));
    other.Open();
    // A sheet without cells still becomes a table, one with no rows.
    EXPECT_EQ(other.Fields(0)->AsInteger(), 0);
    q.Close();
    other.Close();
    conn.Close();

    // The copy is made once and again after the workbook changed.
    const QString copy = ImportedWorkbook(file);
    const QDateTime made = QFileInfo(copy).lastModified();
    EXPECT_EQ(ImportedWorkbook(file), copy);
    EXPECT_EQ(QFileInfo(copy).lastModified(), made);
    WriteWorkbook(file, "B-22");
    MarkFileChanged(file);
    // The same connection is opened again and must read the renewed copy, where the row with 42
    // now holds B-22.
    conn.Open();
    TmrlQuery again(&conn);
    again.SetSQLText("SELECT F1 FROM [Parts$] WHERE F2 = '42'");
    again.Open();
    EXPECT_EQ(again.Fields(0)->AsString(), "B-22");
    again.Close();
    conn.Close();
    QFile::remove(copy);
}

TEST(WorkbookImport, DamagedWorkbooksNameTheFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("broken.xls");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // 8 bytes and 100 fillers make 108 bytes that hold no workbook.
    out.write(QByteArray::fromHex("d0cf11e0a1b11ae1") + QByteArray(100, 'x'));
    out.close();
    TmrlDBConnection conn(file, ctUnknown);
    try {
        conn.Open();
        // Without this line the test would pass if Open raised nothing.
        ADD_FAILURE() << "opened";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().contains(file)) << e.Message().toStdString();
    }
    // A failed Open must leave the connection closed.
    EXPECT_FALSE(conn.Connected());
    EXPECT_THROW(ImportedWorkbook(dir.filePath("missing.xlsx")), EDatabaseError);
}

} // namespace
