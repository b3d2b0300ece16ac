// Workbooks the tests write themselves: the Open XML form with libxlsxwriter, the binary form with
// Python's xlwt (Debian's python3-xlwt, run by the system's Python).

#include "platform/spreadsheet/Spreadsheet.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <xlsxwriter.h>

namespace {

// Both forms hold the same two sheets.
const TGrid PartsSheet = {{"Article", "Count", "Price", "Stock"},
                          {"Äpfel 'rot'", "3", "12.5", "TRUE"},
                          {"", "", "", ""},
                          {"ART-2", "", "-4", "FALSE"}};

TGrid Trimmed(TGrid Grid)
{
    for (TRow& row : Grid)
        while (!row.empty() && row.back().isEmpty())
            row.pop_back();
    return Grid;
}

void WriteOpenXml(const QString& File)
{
    lxw_workbook* book = workbook_new(QFile::encodeName(File).constData());
    ASSERT_NE(book, nullptr);
    lxw_worksheet* parts = workbook_add_worksheet(book, "Parts");
    worksheet_write_string(parts, 0, 0, "Article", nullptr);
    worksheet_write_string(parts, 0, 1, "Count", nullptr);
    worksheet_write_string(parts, 0, 2, "Price", nullptr);
    worksheet_write_string(parts, 0, 3, "Stock", nullptr);
    worksheet_write_string(parts, 1, 0, "Äpfel 'rot'", nullptr);
    worksheet_write_number(parts, 1, 1, 3, nullptr);
    worksheet_write_number(parts, 1, 2, 12.5, nullptr);
    worksheet_write_boolean(parts, 1, 3, 1, nullptr);
    worksheet_write_string(parts, 3, 0, "ART-2", nullptr);
    worksheet_write_number(parts, 3, 2, -4, nullptr);
    worksheet_write_boolean(parts, 3, 3, 0, nullptr);
    lxw_worksheet* empty = workbook_add_worksheet(book, "Leer");
    (void)empty;
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
}

bool WriteBinary(const QString& File)
{
    const QString script = R"(
import sys, xlwt
book = xlwt.Workbook(encoding='utf-8')
parts = book.add_sheet('Parts')
for c, v in enumerate(['Article', 'Count', 'Price', 'Stock']):
    parts.write(0, c, v)
parts.write(1, 0, 'Äpfel \'rot\'')
parts.write(1, 1, 3)
parts.write(1, 2, 12.5)
parts.write(1, 3, True)
parts.write(3, 0, 'ART-2')
parts.write(3, 2, -4)
parts.write(3, 3, False)
book.add_sheet('Leer')
book.save(sys.argv[1])
)";
    QProcess python;
    python.start("/usr/bin/python3", {"-c", script, File});
    return python.waitForFinished(-1) && python.exitStatus() == QProcess::NormalExit &&
           python.exitCode() == 0;
}

TEST(Spreadsheet, ReadsBothFormsAsText)
{
    QTemporaryDir dir;
    const QString xlsx = dir.filePath("parts.xlsx");
    const QString xls = dir.filePath("parts.xls");
    WriteOpenXml(xlsx);
    if (!WriteBinary(xls))
        GTEST_SKIP() << "Python's xlwt (python3-xlwt) is missing";
    for (const QString& file : {xlsx, xls}) {
        SCOPED_TRACE(file.toStdString());
        const std::vector<TWorkbookSheet> sheets = ReadWorkbookSheets(file);
        ASSERT_EQ(sheets.size(), 2u);
        EXPECT_EQ(sheets[0].Name, "Parts");
        EXPECT_EQ(sheets[1].Name, "Leer");
        ASSERT_EQ(sheets[0].Cells.size(), PartsSheet.size());
        for (size_t r = 0; r < PartsSheet.size(); ++r) {
            SCOPED_TRACE(r);
            // Booleans: the binary form's writer stores them as numbers.
            TRow expected = Trimmed(PartsSheet)[r];
            TRow got = sheets[0].Cells[r];
            if (file == xls && expected.size() == 4 &&
                (expected[3] == "TRUE" || expected[3] == "FALSE"))
                expected[3] = expected[3] == "TRUE" ? "1" : "0";
            EXPECT_EQ(got, expected);
        }
        EXPECT_TRUE(sheets[1].Cells.empty());
    }
}

TEST(Spreadsheet, DamagedFilesNameThemselves)
{
    QTemporaryDir dir;
    const QString good = dir.filePath("good.xlsx");
    WriteOpenXml(good);
    QFile source(good);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray package = source.readAll();
    const struct {
        const char* Name;
        QByteArray Bytes;
    } rows[] = {
        {"text.xls", "just text"},
        {"cut.xlsx", package.left(package.size() / 2)},
        {"compound.xls", QByteArray::fromHex("d0cf11e0a1b11ae1") + QByteArray(600, '\0')},
        {"empty.xlsx", QByteArray()},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.Name);
        const QString file = dir.filePath(r.Name);
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(r.Bytes);
        out.close();
        try {
            ReadWorkbookSheets(file);
            ADD_FAILURE() << "read";
        } catch (const EExcelError& e) {
            EXPECT_TRUE(e.Message().contains(file)) << e.Message().toStdString();
        }
    }
    EXPECT_THROW(ReadWorkbookSheets(dir.filePath("missing.xlsx")), EExcelError);
}

} // namespace
