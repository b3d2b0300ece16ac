// Workbooks the writer makes, read back by openpyxl and by our own reader.

#include "platform/rtl/SysUtils.h"
#include "platform/spreadsheet/Spreadsheet.h"
#include "platform/spreadsheet/tests/SpreadsheetTestSupport.h"
#include "tests/testmain/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using mrltest::OpenpyxlValues;
using mrltest::ReadWithOpenpyxl;
using mrltest::TempDir;

// The values openpyxl shows for a grid written as text: a rectangle of the longest row.
std::vector<std::vector<QString>> Rectangle(const TGrid& Grid)
{
    // The longest row sets the width: {{"a"}, {"b", "c"}} gives 2 columns, and the first row
    // becomes "a" and an empty text.
    size_t columns = 0;
    for (const TRow& row : Grid)
        columns = std::max(columns, row.size());
    std::vector<std::vector<QString>> cells;
    for (const TRow& row : Grid) {
        std::vector<QString> texts(row.begin(), row.end());
        // The texts added here are null QStrings, which compare equal to the empty ones built from
        // the JSON.
        texts.resize(columns);
        cells.push_back(texts);
    }
    return cells;
}

// The grid our reader is expected to return. Rows lose their trailing empty texts first, so that a
// row of nothing but empty texts becomes empty and can then go from the end of the grid. Empty
// rows between filled ones stay.
TGrid WithoutEmptyEnds(TGrid Grid)
{
    for (TRow& row : Grid)
        while (!row.empty() && row.back().isEmpty())
            row.pop_back();
    while (!Grid.empty() && Grid.back().empty())
        Grid.pop_back();
    return Grid;
}

// The two readers treat the edges differently: openpyxl fills up to a rectangle, our reader cuts
// empty ends, so each has its own expected grid.
TEST(WorkbookWriter, TextCellsReadBackUnchanged)
{
    TempDir dir;
    const String file = dir.File("parts.xlsx");
    // Texts a spreadsheet would take for numbers, dates or formulas, ragged rows, an empty row
    // and a row that ends in empty cells.
    const TGrid parts = {{"Article", "Count", "Note"},
                         {"007", "1-2", "=SUM(A1:A2)", "1E5"},
                         {},
                         {"Äpfel & <Birnen>", " leading", "trailing ", ""},
                         {"", "", "0012345678901234567890"}};
    const TGrid empty;
    // TSheetToWrite points to its grid, so both grids must outlive the call; the empty braces give
    // no column kinds, which means text.
    WriteWorkbook(file, {{"Parts", &parts, {}}, {"Leer", &empty, {}}});

    const mrltest::TOpenpyxlBook book = ReadWithOpenpyxl(file);
    ASSERT_EQ(book.Sheets.size(), 2u);
    EXPECT_EQ(book.Sheets[0].Name, "Parts");
    EXPECT_EQ(book.Sheets[1].Name, "Leer");
    EXPECT_EQ(OpenpyxlValues(book.Sheets[0]), Rectangle(parts));
    for (const auto& row : book.Sheets[0].Rows)
        for (const mrltest::TOpenpyxlCell& cell : row)
            if (!cell.Empty) {
                // "@" is the spreadsheet format for text. Empty cells are left out, since openpyxl
                // gives a cell without a value the type "n".
                EXPECT_EQ(cell.NumberFormat, "@") << cell.Value.toStdString();
                EXPECT_EQ(cell.Type, "s") << cell.Value.toStdString();
            }
    // An empty grid: one empty cell, as every empty sheet reads.
    ASSERT_EQ(book.Sheets[1].Rows.size(), 1u);
    EXPECT_TRUE(book.Sheets[1].Rows[0][0].Empty);

    const std::vector<TWorkbookSheet> read = ReadWorkbookSheets(file);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].Cells, WithoutEmptyEnds(parts));
    EXPECT_TRUE(read[1].Cells.empty());
}

// A text becomes a number only if its column is of kind Number and it reads as one. The kinds
// cover just two of the three columns, to test a list shorter than the row.
TEST(WorkbookWriter, NumberColumnsOnlyWhereAsked)
{
    TempDir dir;
    const String file = dir.File("wizard.xlsx");
    const TGrid grid = {{"Pin", "Length", "Code"}, {"007", "12.5", "007"}, {"x", "n/a", "1-2"}};
    WriteWorkbook(file, {{"Pins", &grid, {TColumnKind::Text, TColumnKind::Number}}});
    const mrltest::TOpenpyxlBook book = ReadWithOpenpyxl(file);
    ASSERT_EQ(book.Sheets.size(), 1u);
    const auto& rows = book.Sheets[0].Rows;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1][1].Type, "n");
    EXPECT_EQ(rows[1][1].Value, "12.5");
    // What does not read as a number stays text in a number column.
    EXPECT_EQ(rows[0][1].Type, "s");
    EXPECT_EQ(rows[2][1].Type, "s");
    EXPECT_EQ(rows[2][1].Value, "n/a");
    // Columns without a kind are text.
    for (size_t c : {0u, 2u}) {
        EXPECT_EQ(rows[1][c].Type, "s");
        EXPECT_EQ(rows[1][c].Value, "007");
    }
}

// The table's order matters, because a name is made unique against those before it: "parts" gets "
// (2)" since "Parts" differs only in case. The empty name takes its position, the fifth, as
// "Sheet5".
TEST(WorkbookWriter, SheetNamesMadeValidAndUnique)
{
    // Names end at 31 characters. "A name much longer than thirty-" has exactly 31; the second
    // long name would be cut to the same text, so it is cut to 27 characters to leave room for the
    // four of " (2)".
    const struct {
        const char* Given;
        const char* Written;
    } cases[] = {
        {"Parts", "Parts"},
        {"parts", "parts (2)"},
        {"a/b:c*d?[e]\\f", "a_b_c_d__e__f"},
        {"'quoted'", "quoted"},
        {"", "Sheet5"},
        {"History", "History_"},
        {"A name much longer than thirty-one characters", "A name much longer than thirty-"},
        {"A name much longer than thirty-one too", "A name much longer than thi (2)"},
    };
    TempDir dir;
    const String file = dir.File("names.xlsx");
    const TGrid one = {{"x"}};
    std::vector<TSheetToWrite> sheets;
    for (const auto& c : cases)
        sheets.push_back({String::fromUtf8(c.Given), &one, {}});
    WriteWorkbook(file, sheets);
    const mrltest::TOpenpyxlBook book = ReadWithOpenpyxl(file);
    ASSERT_EQ(book.Sheets.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(book.Sheets[i].Name, String::fromUtf8(cases[i].Written)) << cases[i].Given;
}

// Texts XML cannot carry as they are; openpyxl shows the escapes, the spreadsheet programs and
// our reader decode them.
TEST(WorkbookWriter, ControlCharactersAndEscapesRoundTrip)
{
    // Carriage return needs care because an XML reader turns a raw CR LF into LF. "_x0041_" is
    // here as a literal text: unless its underscore is escaped, it would come back as "A".
    TempDir dir;
    const String file = dir.File("escapes.xlsx");
    const TGrid grid = {{String("a") + QChar(1) + "b", "line 1\r\nline 2", "_x0041_", "tab\there"}};
    WriteWorkbook(file, {{"S", &grid, {}}});
    EXPECT_EQ(ReadWorkbookSheets(file)[0].Cells, grid);
    // The new row has two cells, so A1 and B1 change and the texts in C1 and D1 must pass through
    // the update unchanged.
    ReplaceWorkbookSheet(file, 0, {{"_x0042_", String("c") + QChar(2)}});
    const TGrid expected = {{"_x0042_", String("c") + QChar(2), "_x0041_", "tab\there"}};
    EXPECT_EQ(ReadWorkbookSheets(file)[0].Cells, expected);
}

TEST(WorkbookWriter, ReplacesTheTargetOnlyWhenDone)
{
    TempDir dir;
    const String file = dir.File("list.xlsx");
    dir.Write("list.xlsx", "old contents");
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0640), 0);
    const TGrid grid = {{"new"}};
    WriteWorkbook(file, {{"S", &grid, {}}});
    EXPECT_EQ(ReadWorkbookSheets(file)[0].Cells, grid);
    struct stat written;
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &written), 0);
    EXPECT_EQ(written.st_mode & 0777, 0640u);
    // Nothing of the write is left beside it.
    EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files | QDir::Hidden), QStringList{"list.xlsx"});

    // A failing write leaves the old file as it was.
    const String bad = String::fromUtf8(std::string(40000, 'x').c_str());
    // 40000 characters are more than the 32767 a spreadsheet cell may hold. The text is the second
    // in the first row, so the message must name B1.
    const TGrid tooLong = {{"ok", bad}};
    try {
        WriteWorkbook(file, {{"S", &tooLong, {}}});
        ADD_FAILURE() << "written";
    } catch (const EExcelWriteError& e) {
        EXPECT_TRUE(e.Message().contains(file)) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains("B1")) << e.Message().toStdString();
    }
    EXPECT_EQ(ReadWorkbookSheets(file)[0].Cells, grid);
}

TEST(WorkbookWriter, RefusedTargetsNameTheFileAndStayUntouched)
{
    TempDir dir;
    dir.Write("old.xls", "binary");
    dir.Write("old.XLW", "binary");
    dir.Write("afile", "not a folder");
    QDir(dir.Path()).mkpath("folder.xlsx");
    // Made writable first, because list.xlsx has to be put in before the permission is taken away.
    QDir(dir.Path()).mkpath("readonly");
    dir.Write("readonly/list.xlsx", "kept");
    ::chmod(QFile::encodeName(dir.File("readonly")).constData(), 0555);
    // Root writes into read-only folders anyway; the other cases still block it.
    const bool readOnlyBlocks = !QFile(dir.File("readonly/probe")).open(QIODevice::WriteOnly);

    const TGrid grid = {{"x"}};
    // Cause is a text the message must contain. An empty one is contained in every message, so
    // those cases check only how the message starts.
    const struct {
        const char* Name;
        const char* Cause;
    } cases[] = {
        {"old.xls", ".xlsx"}, {"old.XLW", ".xlsx"},       {"afile/list.xlsx", ""},
        {"folder.xlsx", ""},  {"readonly/list.xlsx", ""},
    };
    for (const auto& c : cases) {
        if (String(c.Name).startsWith("readonly") && !readOnlyBlocks)
            continue;
        SCOPED_TRACE(c.Name);
        const String file = dir.File(c.Name);
        // A folder, or a path through a plain file, has no contents to compare; before stays empty
        // and the check below is left out.
        const QByteArray before = QFileInfo(file).isFile() ? dir.Read(c.Name) : QByteArray();
        try {
            WriteWorkbook(file, {{"S", &grid, {}}});
            ADD_FAILURE() << "written";
        } catch (const EExcelWriteError& e) {
            EXPECT_TRUE(e.Message().startsWith("Cannot write to file " + file + ": "))
                << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(c.Cause)) << e.Message().toStdString();
        }
        if (!before.isEmpty()) {
            EXPECT_EQ(dir.Read(c.Name), before);
        }
    }
    ::chmod(QFile::encodeName(dir.File("readonly")).constData(), 0755);
}

// Letters count without a zero: A to Z take 0 to 25, AA to ZZ the next 676, so 701 is ZZ and 702
// starts three letters. 16383 is the last column of an xlsx sheet.
TEST(WorkbookWriter, ColumnLetters)
{
    const std::pair<int, const char*> cases[] = {
        {0, "A"}, {25, "Z"}, {26, "AA"}, {51, "AZ"}, {701, "ZZ"}, {702, "AAA"}, {16383, "XFD"}};
    for (const auto& [index, letters] : cases)
        EXPECT_EQ(ColumnLetters(index), letters) << index;
}

// ---------------------------------------------------------------------------------------------
// One sheet of an existing workbook

// Three sheets with formats, widths, shared texts and a number, written by openpyxl.
void WriteThreeSheets(const String& File)
{
    // Data, at index 1 between two others, is the sheet to replace. Its bold A1 and the width of
    // column A lie inside the replaced range, C3 and E1 outside it.
    mrltest::RunPython(QStringLiteral(R"(
import sys, openpyxl
from openpyxl.styles import Font
book = openpyxl.Workbook()
first = book.active
first.title = 'Cover'
first['A1'] = 'Project'
first['B2'] = 42
second = book.create_sheet('Data')
second['A1'] = 'old A1'
second['B1'] = 'old B1'
second['A1'].font = Font(bold=True)
second['C3'] = 'kept C3'
second['E1'] = 'kept E1'
second.column_dimensions['A'].width = 33
third = book.create_sheet('Notes')
third['A1'] = 'note'
book.save(sys.argv[1])
)"),
                       {File});
}

// The stored bytes of every part but one, read by Python's zipfile.
QByteArray OtherParts(const String& File, const String& Except)
{
    // Sorting by name makes two lists comparable even if the parts are stored in another order.
    // The hash is of the uncompressed bytes, so compressing a part anew makes no difference.
    return mrltest::RunPython(QStringLiteral(R"(
import sys, zipfile, hashlib
with zipfile.ZipFile(sys.argv[1]) as z:
    for info in sorted(z.infolist(), key=lambda i: i.filename):
        if info.filename != sys.argv[2]:
            print(info.filename, info.CRC, hashlib.sha1(z.read(info)).hexdigest())
)"),
                              {File, Except});
}

TEST(WorkbookWriter, ReplacesOneSheetOfAnExistingWorkbook)
{
    TempDir dir;
    const String file = dir.File("three.xlsx");
    WriteThreeSheets(file);
    const QByteArray others = OtherParts(file, "xl/worksheets/sheet2.xml");
    ASSERT_FALSE(others.isEmpty());

    // Rows longer than the first are cut to it.
    ReplaceWorkbookSheet(file, 1, {{"new A1", "007"}, {"", "1-2", "cut"}, {"A3", ""}});

    // The shared texts are among these parts, so the new texts must be stored within the sheet
    // itself.
    EXPECT_EQ(OtherParts(file, "xl/worksheets/sheet2.xml"), others);
    const mrltest::TOpenpyxlBook book = ReadWithOpenpyxl(file);
    ASSERT_EQ(book.Sheets.size(), 3u);
    EXPECT_EQ(book.Sheets[1].Name, "Data");
    // The first new row has two texts, so the update ends at column B: "cut" does not reach C2,
    // and C3 and E1 keep their values.
    const std::vector<std::vector<QString>> expected = {{"new A1", "007", "", "", "kept E1"},
                                                        {"", "1-2", "", "", ""},
                                                        {"A3", "", "kept C3", "", ""}};
    EXPECT_EQ(OpenpyxlValues(book.Sheets[1]), expected);
    EXPECT_EQ(book.Sheets[1].Rows[0][1].Type, "s");
    const QByteArray kept = mrltest::RunPython(QStringLiteral(R"(
import sys, openpyxl
sheet = openpyxl.load_workbook(sys.argv[1])['Data']
print(sheet['A1'].font.b, sheet.column_dimensions['A'].width, sheet.dimensions)
)"),
                                               {file});
    // A1 has a new text but its old bold font, and the column its width. A1:E3 shows that the
    // sheet's extent still includes the kept cells.
    EXPECT_EQ(kept.trimmed(), "True 33.0 A1:E3");
    const std::vector<TWorkbookSheet> read = ReadWorkbookSheets(file);
    EXPECT_EQ(read[0].Cells, (TGrid{{"Project"}, {"", "42"}}));
    EXPECT_EQ(read[2].Cells, (TGrid{{"note"}}));
}

TEST(WorkbookWriter, ReplacedNumbersStayNumbersWhenAsked)
{
    TempDir dir;
    const String file = dir.File("numbers.xlsx");
    mrltest::RunPython(QStringLiteral(R"(
import sys, openpyxl
book = openpyxl.Workbook()
sheet = book.active
sheet.append([10, 2.5, '007', 4, None])
book.save(sys.argv[1])
)"),
                       {file});
    // Numbers read back as numbers get the new number; a text where a number was and a number
    // where a text was stay texts; a new cell is a text.
    const TGrid cells{{"11", "-3.25e2", "8", "4a", "5"}};
    ReplaceWorkbookSheet(file, 0, cells, true);
    mrltest::TOpenpyxlBook book = ReadWithOpenpyxl(file);
    ASSERT_EQ(book.Sheets.size(), 1u);
    std::vector<QString> types;
    for (const mrltest::TOpenpyxlCell& c : book.Sheets[0].Rows[0])
        types.push_back(c.Type);
    EXPECT_EQ(types, (std::vector<QString>{"n", "n", "s", "s", "s"}));
    // openpyxl turns -3.25e2 into a Python float, and str() shows that as -325.0.
    EXPECT_EQ(OpenpyxlValues(book.Sheets[0]),
              (std::vector<std::vector<QString>>{{"11", "-325.0", "8", "4a", "5"}}));
    // Without the option every value is a text, as before.
    ReplaceWorkbookSheet(file, 0, cells);
    book = ReadWithOpenpyxl(file);
    EXPECT_EQ(book.Sheets[0].Rows[0][0].Type, "s");
}

// Indexes count from 0, so 3 is one past the last of the three sheets. Bad indexes and unreadable
// files must raise the same exception type as a failed write.
TEST(WorkbookWriter, SheetUpdateFailuresNameTheFile)
{
    TempDir dir;
    const String file = dir.File("three.xlsx");
    WriteThreeSheets(file);
    const QByteArray before = dir.Read("three.xlsx");
    dir.Write("text.xlsx", "not a workbook");
    const std::pair<String, int> cases[] = {
        {file, 3}, {file, -1}, {dir.File("text.xlsx"), 0}, {dir.File("missing.xlsx"), 0}};
    for (const auto& [name, index] : cases) {
        SCOPED_TRACE(name.toStdString());
        try {
            ReplaceWorkbookSheet(name, index, {{"x"}});
            ADD_FAILURE() << "written";
        } catch (const EExcelWriteError& e) {
            EXPECT_TRUE(e.Message().startsWith("Cannot write to file " + name + ": "))
                << e.Message().toStdString();
        }
    }
    // Both bad indexes went to this file, so neither may have changed a byte.
    EXPECT_EQ(dir.Read("three.xlsx"), before);
}

// ---------------------------------------------------------------------------------------------
// Reading values as the user's locale shows them

TEST(WorkbookWriter, LocaleTextsOfNumbersDatesAndErrors)
{
    // One file is read in both ways. The expected locale texts come from the program's own
    // conversion functions, so the test does not depend on the locale it runs in.
    TempDir dir;
    const String file = dir.File("values.xlsx");
    mrltest::RunPython(QStringLiteral(R"(
import sys, datetime, openpyxl
book = openpyxl.Workbook()
sheet = book.active
sheet.append([12.5, 3, datetime.date(2024, 1, 5), datetime.datetime(2024, 1, 5, 10, 30),
              datetime.time(10, 30), 'text'])
sheet['G1'] = '#N/A'
sheet['G1'].data_type = 'e'
book.create_sheet('Second')
book.active = 1
book.save(sys.argv[1])
)"),
                       {file});
    const TRow locale = ReadWorkbookSheets(file, TCellTexts::Locale)[0].Cells[0];
    const TRow import = ReadWorkbookSheets(file)[0].Cells[0];
    // The error in G1 has no locale text, and as the row's last cell it then drops off, leaving 6;
    // the import texts keep it and have 7.
    ASSERT_EQ(locale.size(), 6u);
    EXPECT_EQ(locale[0], FloatToStr(12.5));
    EXPECT_EQ(locale[1], "3");
    EXPECT_EQ(locale[2], DateToStr(EncodeDate(2024, 1, 5)));
    EXPECT_EQ(locale[3], DateTimeToStr(EncodeDate(2024, 1, 5) + EncodeTime(10, 30, 0, 0)));
    EXPECT_EQ(locale[4], TimeToStr(EncodeTime(10, 30, 0, 0)));
    EXPECT_EQ(locale[5], "text");
    ASSERT_EQ(import.size(), 7u);
    EXPECT_EQ(import[0], "12.5");
    // A date is stored as a count of days: 45292 is 1 January 2024, so 5 January is 45296.
    EXPECT_EQ(import[2], "45296");
    EXPECT_EQ(import[6], "#N/A");
    EXPECT_EQ(ReadWorkbookActiveSheet(file), 1);
}

} // namespace
