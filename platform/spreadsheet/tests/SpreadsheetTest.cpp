// Workbooks the tests write themselves: the Open XML form with libxlsxwriter, the binary form with
// Python's xlwt (Debian's python3-xlwt, run by the system's Python).

#include "platform/spreadsheet/Spreadsheet.h"
#include "platform/spreadsheet/tests/SpreadsheetTestSupport.h"
#include "tests/testmain/TestSupport.h"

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

// Works on its own copy and drops trailing empty cells but no rows, so the blank third row of
// PartsSheet becomes a row without cells and the row indexes still match.
TGrid Trimmed(TGrid Grid)
{
    for (TRow& row : Grid)
        while (!row.empty() && row.back().isEmpty())
            row.pop_back();
    return Grid;
}

// Writes the contents of PartsSheet with native types: texts, numbers and booleans. Row index 2 is
// left out altogether, so the reader has to recreate the gap from the number of the row after it.
void WriteOpenXml(const QString& File)
{
    lxw_workbook* book = workbook_new(QFile::encodeName(File).constData());
    // An ASSERT leaves only this helper, not the test that called it.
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
    // A sheet without cells must still be listed, with a grid that has no rows.
    lxw_worksheet* empty = workbook_add_worksheet(book, "Leer");
    (void)empty;
    // Closing is what writes the file and frees the book, so it must come before any reading.
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
}

// Gives false when Python does not start, when xlwt cannot be imported or when the script fails in
// another way; the caller then skips its test.
bool WriteBinary(const QString& File)
{
    // In the raw literal the backslashes reach Python unchanged, where they escape the apostrophes
    // around rot.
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
    // With -c, Python puts the arguments after the script in sys.argv from index 1 on, so File is
    // argv[1].
    python.start("/usr/bin/python3", {"-c", script, File});
    return python.waitForFinished(-1) && python.exitStatus() == QProcess::NormalExit &&
           python.exitCode() == 0;
}

// Reads the same two sheets from both forms and compares them row by row with PartsSheet, which
// checks number formatting (3 and 12.5), text beyond ASCII, the kept blank row and the empty
// sheet.
TEST(Spreadsheet, ReadsBothFormsAsText)
{
    QTemporaryDir dir;
    const QString xlsx = dir.filePath("parts.xlsx");
    const QString xls = dir.filePath("parts.xls");
    WriteOpenXml(xlsx);
    // Skipping leaves the whole test, so neither form is compared when the binary file could not
    // be made.
    if (!WriteBinary(xls))
        GTEST_SKIP() << "Python's xlwt (python3-xlwt) is missing";
    for (const QString& file : {xlsx, xls}) {
        SCOPED_TRACE(file.toStdString());
        const std::vector<TWorkbookSheet> sheets = ReadWorkbookSheets(file);
        // ASSERT rather than EXPECT, because the lines below index into the sheets; the same holds
        // for the row count.
        ASSERT_EQ(sheets.size(), 2u);
        EXPECT_EQ(sheets[0].Name, "Parts");
        EXPECT_EQ(sheets[1].Name, "Leer");
        ASSERT_EQ(sheets[0].Cells.size(), PartsSheet.size());
        for (size_t r = 0; r < PartsSheet.size(); ++r) {
            SCOPED_TRACE(r);
            // Booleans: the binary form's writer stores them as numbers.
            TRow expected = Trimmed(PartsSheet)[r];
            TRow got = sheets[0].Cells[r];
            // Turns "TRUE" and "FALSE" into "1" and "0" for rows 1 and 3 of the binary file. The
            // heading row also has four cells but ends in "Stock", so it stays.
            if (file == xls && expected.size() == 4 &&
                (expected[3] == "TRUE" || expected[3] == "FALSE"))
                expected[3] = expected[3] == "TRUE" ? "1" : "0";
            EXPECT_EQ(got, expected);
        }
        EXPECT_TRUE(sheets[1].Cells.empty());
    }
}

// Feeds the reader files that fail at different stages and expects each message to contain the
// file's path.
TEST(Spreadsheet, DamagedFilesNameThemselves)
{
    QTemporaryDir dir;
    const QString good = dir.filePath("good.xlsx");
    WriteOpenXml(good);
    QFile source(good);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray package = source.readAll();
    // Plain text and the empty file match neither signature. The half package still begins like a
    // zip but has lost the directory at its end, so opening the archive fails. The compound file
    // passes the signature check and is left for FreeXL to refuse.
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
            // Reached only when the damaged file was read without an exception. An exception of
            // another type is not caught here and fails the test through GoogleTest.
            ADD_FAILURE() << "read";
        } catch (const EExcelError& e) {
            EXPECT_TRUE(e.Message().contains(file)) << e.Message().toStdString();
        }
    }
    // A missing file already fails at the open in ReadWorkbookSheets, before a signature is read.
    EXPECT_THROW(ReadWorkbookSheets(dir.filePath("missing.xlsx")), EExcelError);
}

} // namespace

namespace {

// A package of one sheet whose part is given as written, as other programs write them: with a
// namespace prefix, unnumbered rows and cells, entities, a character section and rich text.
void WritePackage(const QString& File, const QByteArray& SheetXml)
{
    // The script gets the file as argv[1] and the sheet's XML as argv[2]. The package has no
    // shared strings part, so reading it also covers that optional case, and its sheet target is
    // relative to the xl folder.
    mrltest::RunPython(QStringLiteral(R"(
import sys, zipfile
main = 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'
rel = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'
with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('[Content_Types].xml', '<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/><Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/></Types>')
    z.writestr('_rels/.rels', '<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>')
    z.writestr('xl/workbook.xml', '<?xml version="1.0"?><workbook xmlns="%s" xmlns:r="%s"><sheets><sheet name="Prefixed" sheetId="1" r:id="rId1"/></sheets></workbook>' % (main, rel))
    z.writestr('xl/_rels/workbook.xml.rels', '<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/></Relationships>')
    z.writestr('xl/worksheets/sheet1.xml', sys.argv[2])
)"),
                       {File, QString::fromUtf8(SheetXml)});
}

// The first row and its cells carry no numbers and must land on A1 and B1. The next row is
// numbered 3, which leaves row 2 to be filled in. Its last cell has neither reference nor value
// and must add nothing to the grid.
const QByteArray PrefixedSheet =
    R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- written by another program -->
<x:worksheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<x:dimension ref="A1:B3"/><x:sheetData>
<x:row><x:c t="inlineStr"><x:is><x:t>a &amp; &lt;b&gt; &#x41;&#66;</x:t></x:is></x:c><x:c t='str'><x:f>1</x:f><x:v><![CDATA[<cdata>]]></x:v></x:c></x:row>
<x:row r="3"><x:c r="B3" t="inlineStr"><x:is><x:r><x:t>rich </x:t></x:r><x:r><x:t>text</x:t></x:r><x:rPh sb="0" eb="1"><x:t>hint</x:t></x:rPh></x:is></x:c><x:c/></x:row>
</x:sheetData></x:worksheet>)";

TEST(Spreadsheet, SheetsOfOtherWritersReadAndUpdate)
{
    mrltest::TempDir dir;
    const QString file = dir.File("prefixed.xlsx");
    WritePackage(file, PrefixedSheet);
    // The character references decode to "AB", the formula in B1 gives way to its stored value,
    // and the phonetic hint is dropped. Row 3 starts with an empty text because its one value
    // stands in column B.
    const TGrid read = {{"a & <b> AB", "<cdata>"}, {}, {"", "rich text"}};
    EXPECT_EQ(ReadWorkbookSheets(file).at(0).Cells, read);

    // The first row gets its number, the new second row goes between the first and the third.
    ReplaceWorkbookSheet(file, 0, {{"N1"}, {"N2"}});
    // The replacement covers just A1 and A2, so B1 and B3 keep their values.
    const TGrid updated = {{"N1", "<cdata>"}, {"N2"}, {"", "rich text"}};
    EXPECT_EQ(ReadWorkbookSheets(file).at(0).Cells, updated);
    // openpyxl shows the formula, not its value, and counts the empty cell after B3.
    EXPECT_EQ(mrltest::OpenpyxlValues(mrltest::ReadWithOpenpyxl(file).Sheets.at(0)),
              (std::vector<std::vector<QString>>{
                  {"N1", "=1", ""}, {"N2", "", ""}, {"", "rich text", ""}}));
}

TEST(Spreadsheet, DamagedSheetsNameTheFile)
{
    // Crossed tags, an open end, an undeclared entity and an unquoted attribute are XML errors,
    // which surface once the reading loop has ended. The bad reference is well-formed XML and
    // fails in the cell position instead, since "1A" begins with a digit.
    const struct {
        const char* Name;
        QByteArray Xml;
    } cases[] = {
        {"crossed tags", "<worksheet><sheetData><row></sheetData></row></worksheet>"},
        {"open at the end", "<worksheet><sheetData><row>"},
        {"unknown entity", "<worksheet><sheetData><row><c t=\"inlineStr\"><is><t>&nbsp;</t></is>"
                           "</c></row></sheetData></worksheet>"},
        {"document type", "<!DOCTYPE x [<!ENTITY a 'b'>]><worksheet/>"},
        {"unquoted value", "<worksheet><sheetData><row r=1/></sheetData></worksheet>"},
        {"bad reference", "<worksheet><sheetData><row><c r=\"1A\"><v>1</v></c></row>"
                          "</sheetData></worksheet>"},
    };
    mrltest::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The same name serves all cases; the script opens it for writing anew, so nothing of the
        // previous package remains. SCOPED_TRACE tells which case failed.
        const QString file = dir.File("damaged.xlsx");
        WritePackage(file, c.Xml);
        try {
            ReadWorkbookSheets(file);
            ADD_FAILURE() << "read";
        } catch (const EExcelError& e) {
            EXPECT_TRUE(e.Message().contains(file)) << e.Message().toStdString();
        }
    }
}

} // namespace
