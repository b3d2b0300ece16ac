// The workbook routines of the list files, read back by openpyxl and by our reader.

#include "lists/ExcelIO.h"

#include "designations/ProjectCallbacks.h"
#include "platform/rtl/SysUtils.h"
#include "platform/spreadsheet/tests/SpreadsheetTestSupport.h"
#include "routing/RouterServices.h"
#include "tests/testmain/TestSupport.h"

#include <QFileInfo>

#include <functional>

#include <gtest/gtest.h>

namespace {

using mrltest::OpenpyxlValues;
using mrltest::ReadWithOpenpyxl;
using mrltest::RunPython;
using mrltest::TempDir;

// Files opened for the user are recorded, not shown.
class ExcelIO : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The callback captures this fixture, so it must not outlive the test. Returning true
        // reports the file as opened, which OpenListFile() and ShowExcelFileAtRow() pass on in the
        // tests below.
        SetListFileOpener([this](const String& AFile) {
            Opened << AFile;
            return true;
        });
    }
    // Removes the callback while the fixture still exists; left in place it would write to a
    // destroyed Opened list at the next call.
    void TearDown() override { SetListFileOpener({}); }

    TempDir Dir;
    // Paths in the order they were opened. Tests with several phases clear it in between, so that
    // each phase is compared by itself.
    QStringList Opened;
};

// Passes if AWrite throws E with both the file and the cause in its message. An exception of
// another type is not caught here and fails the test through the framework.
template <class E>
void ExpectThrowNaming(const std::function<void()>& AWrite, const String& AFile,
                       const String& ACause)
{
    try {
        AWrite();
        ADD_FAILURE() << "no exception";
    } catch (const E& e) {
        EXPECT_TRUE(e.Message().contains(AFile)) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(ACause)) << e.Message().toStdString();
    }
}

// Three sheets with a format and a width on the second, written by openpyxl.
void WriteThreeSheets(const String& AFile)
{
    // The two rows of Data reach to C and D, so a narrower grid written later leaves cells to its
    // right. The active sheet is set with index 2, counted from 0, which is the third sheet.
    RunPython(QStringLiteral(R"(
import sys, openpyxl
book = openpyxl.Workbook()
book.active.title = 'Cover'
book.active['A1'] = 'Project'
data = book.create_sheet('Data')
for row in (['old', 'old', 'C1 kept'], ['old', 'old', 'C2 kept', 'D2 kept']):
    data.append(row)
data.column_dimensions['B'].width = 21
book.create_sheet('Notes')['B2'] = 'note'
book.active = 2
book.save(sys.argv[1])
)"),
              {AFile});
}

// Lists the name and unpacked content of each part of the workbook's zip except one. Sorting and
// unpacking make the result independent of entry order and compression, so two results are equal
// when the other parts have the same bytes.
QByteArray PartsBut(const String& AFile, const String& AExcept)
{
    return RunPython(QStringLiteral(R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    for name in sorted(z.namelist()):
        if name != sys.argv[2]:
            print(name, z.read(name).hex())
)"),
                     {AFile, AExcept});
}

TEST_F(ExcelIO, GridReadsBackAsWritten)
{
    const String file = Dir.File("parts.xlsx");
    // The rows have 2, 3, 0 and 3 cells. The widest sets the width, so both readers must return
    // four rows of three with empty text filling the gaps.
    const TGrid grid = {{"Article", "Count"}, {"007", "1-2", "3"}, {}, {"Motor", "", "x"}};
    WriteGridToExcel(file, grid, false, "Parts");
    EXPECT_TRUE(Opened.isEmpty());

    const mrltest::TOpenpyxlBook book = ReadWithOpenpyxl(file);
    ASSERT_EQ(book.Sheets.size(), 1u);
    EXPECT_EQ(book.Sheets[0].Name, "Parts");
    const std::vector<std::vector<QString>> rectangle = {
        {"Article", "Count", ""}, {"007", "1-2", "3"}, {"", "", ""}, {"Motor", "", "x"}};
    EXPECT_EQ(OpenpyxlValues(book.Sheets[0]), rectangle);
    // The cell must be stored as a string; as a number, 007 would lose its zeros.
    EXPECT_EQ(book.Sheets[0].Rows[1][0].Type, "s");

    TGrid read;
    ASSERT_TRUE(ReadExcelFile(file, read));
    EXPECT_EQ(
        read,
        (TGrid{{"Article", "Count", ""}, {"007", "1-2", "3"}, {"", "", ""}, {"Motor", "", "x"}}));

    // An empty grid: an empty first sheet, which reads as nothing.
    WriteGridToExcel(file, {}, false, String());
    EXPECT_EQ(ReadWithOpenpyxl(file).Sheets.at(0).Name, "Sheet1");
    // The grid still holds the rows read before, so this also checks that a failed read clears it.
    EXPECT_FALSE(ReadExcelFile(file, read));
    EXPECT_TRUE(read.empty());
}

TEST_F(ExcelIO, VisibleWorkbooksOpenForTheUser)
{
    const String file = Dir.File("shown.xlsx");
    WriteGridToExcel(file, {{"a"}}, true, "S");
    EXPECT_EQ(Opened, QStringList{file});

    // Without a name: only to be seen, so it goes to a new file of its own.
    Opened.clear();
    // The writer picks the path itself, and Opened is the one place where the test can learn it.
    WriteGridToExcel(String(), {{"seen"}}, true, "S");
    ASSERT_EQ(Opened.size(), 1);
    TGrid read;
    EXPECT_TRUE(ReadExcelFile(Opened[0], read));
    EXPECT_EQ(read, (TGrid{{"seen"}}));
    // The writer was not told about Dir, so the test has to delete this file itself.
    QFile::remove(Opened[0]);
    Opened.clear();
    WriteGridToExcel(String(), {{"unseen"}}, false, "S");
    EXPECT_TRUE(Opened.isEmpty());
}

TEST_F(ExcelIO, OldBinaryTargetsAreRefused)
{
    for (const char* name : {"list.xls", "list.XLW"}) {
        SCOPED_TRACE(name);
        // A file with known content is put there first, to show that the refusal comes before the
        // target is touched.
        Dir.Write(name, "old");
        const String file = Dir.File(name);
        // Asks for the workbook to be shown, so the empty Opened at the end proves that a refused
        // write opens nothing either.
        ExpectThrowNaming<EExcelWriteError>([&] { WriteGridToExcel(file, {{"a"}}, true, "S"); },
                                            file, ".xlsx");
        // The old extensions must not fall through to the text writer, which would leave plain
        // text under a workbook's name.
        ExpectThrowNaming<EExcelWriteError>([&] { WriteListFile(file, TGrid{{"a"}}, u';', false); },
                                            file, ".xlsx");
        EXPECT_EQ(Dir.Read(name), "old");
    }
    EXPECT_TRUE(Opened.isEmpty());
}

TEST_F(ExcelIO, SeveralSheetsInOneWorkbook)
{
    const String file = Dir.File("many.xlsx");
    const TArrayGrid grids = {{{"1"}}, {{"2"}}, {{"3"}}, {{"4"}}};
    WriteGridsToExcel(file, grids, {"First", "=A1-Pump", "Third", "Fourth"}, false);
    const mrltest::TOpenpyxlBook book = ReadWithOpenpyxl(file);
    ASSERT_EQ(book.Sheets.size(), 4u);
    // A sheet name is not taken over as given: "=A1-Pump" becomes "-Pump", while the plain names
    // stay.
    const char* names[] = {"First", "-Pump", "Third", "Fourth"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(book.Sheets[i].Name, names[i]);
        EXPECT_EQ(OpenpyxlValues(book.Sheets[i]),
                  (std::vector<std::vector<QString>>{{String::number(i + 1)}}));
    }
    // Every named sheet needs a grid with a cell.
    for (const TArrayGrid& bad : {TArrayGrid{{{"1"}}}, TArrayGrid{{{"1"}}, {{}}}}) {
        // The first case has one grid for two names, the second a grid without cells for B. Both
        // messages must name the sheet that lacks its data.
        ExpectThrowNaming<EExcelWriteError>(
            [&] {
                WriteGridsToExcel(file, bad, {"A", "B"}, false);
            },
            file, "\"B\"");
    }
}

TEST_F(ExcelIO, OneSheetOfAWorkbookByOpenpyxl)
{
    const String file = Dir.File("three.xlsx");
    WriteThreeSheets(file);
    const QByteArray others = PartsBut(file, "xl/worksheets/sheet2.xml");
    // Without this, two empty listings would compare equal below and hide a failure of the helper.
    ASSERT_FALSE(others.isEmpty());

    // Cut to the first row's length; cells beyond it stay.
    WriteGridToExcelSheet(file, {{"A1", "B1"}, {"007", "1-2", "cut"}, {"A3", "B3"}}, 2, false);
    // The remaining parts must not change by a byte. New texts therefore have to be stored within
    // the sheet's own part, since adding them to the shared strings would show up here.
    EXPECT_EQ(PartsBut(file, "xl/worksheets/sheet2.xml"), others);
    const mrltest::TOpenpyxlBook book = ReadWithOpenpyxl(file);
    ASSERT_EQ(book.Sheets.size(), 3u);
    const std::vector<std::vector<QString>> data = {
        {"A1", "B1", "C1 kept", ""}, {"007", "1-2", "C2 kept", "D2 kept"}, {"A3", "B3", "", ""}};
    EXPECT_EQ(OpenpyxlValues(book.Sheets[1]), data);
    EXPECT_EQ(OpenpyxlValues(book.Sheets[0]), (std::vector<std::vector<QString>>{{"Project"}}));
    EXPECT_EQ(RunPython("import sys, openpyxl\n"
                        "print(openpyxl.load_workbook(sys.argv[1])['Data']"
                        ".column_dimensions['B'].width)",
                        {file})
                  .trimmed(),
              "21.0");
    // Counted from 1, so index 2 in the script that made the file is 3 here. Writing to sheet 2
    // must not make it the active one.
    EXPECT_EQ(GetExcelActiveSheetIndex(file), 3);

    const QByteArray before = Dir.Read("three.xlsx");
    const TGrid good = {{"a"}};
    ExpectThrowNaming<EExcelWriteError>([&] { WriteGridToExcelSheet(file, good, 4, false); }, file,
                                        "sheet 4");
    ExpectThrowNaming<EExcelWriteError>([&] { WriteGridToExcelSheet(file, {}, 1, false); }, file,
                                        "first row");
    ExpectThrowNaming<EExcelWriteError>(
        [&] {
            // A row shorter than the first is refused, whereas a longer one is cut, as shown
            // above.
            WriteGridToExcelSheet(file, {{"a", "b"}, {"c"}}, 1, false);
        },
        file, "row 2");
    // All three refusals must come before the file is written, so its bytes are compared as a
    // whole.
    EXPECT_EQ(Dir.Read("three.xlsx"), before);
}

TEST_F(ExcelIO, OneSheetOfAMissingWorkbookIsKept)
{
    const String file = Dir.File("new.xlsx");
    // Asking for sheet 2 of a file that does not exist creates the sheet before it too, which
    // stays empty.
    WriteGridToExcelSheet(file, {{"x", "y"}}, 2, false);
    EXPECT_TRUE(Opened.isEmpty());
    const mrltest::TOpenpyxlBook book = ReadWithOpenpyxl(file);
    ASSERT_EQ(book.Sheets.size(), 2u);
    EXPECT_EQ(OpenpyxlValues(book.Sheets[1]), (std::vector<std::vector<QString>>{{"x", "y"}}));
    EXPECT_TRUE(book.Sheets[0].Rows.at(0).at(0).Empty);
}

TEST_F(ExcelIO, ReadingSheetsByName)
{
    const String file = Dir.File("read.xlsx");
    RunPython(QStringLiteral(R"(
import sys, openpyxl
book = openpyxl.Workbook()
book.active.title = 'Cover'
book.active['A1'] = 'only cell'
terms = book.create_sheet('Terminals')
terms.append(['X1', 1, None, 2.5])
terms['B2'] = '=1/0'
terms['C2'] = '#DIV/0!'
terms['C2'].data_type = 'e'
terms['A3'] = 'X3'
book.create_sheet('Empty')
book.save(sys.argv[1])
)"),
              {file});
    TGrid grid;
    // Names are tried in order and without regard to case: "none" matches nothing, then
    // "TERMINALS" finds Terminals.
    ASSERT_TRUE(ReadExcelSheet(file, {"none", "TERMINALS"}, grid));
    // The formula in B2 was saved without a calculated value and C2 holds an error; both read as
    // empty text. The expected 2.5 goes through FloatToStr() so that its decimal separator matches
    // the reader's.
    EXPECT_EQ(grid,
              (TGrid{{"X1", "1", "", FloatToStr(2.5)}, {"", "", "", ""}, {"X3", "", "", ""}}));
    // A sheet of one cell is a grid of one cell.
    ASSERT_TRUE(ReadExcelSheet(file, {"missing"}, grid));
    // When no name matches, the first sheet is read, here Cover.
    EXPECT_EQ(grid, (TGrid{{"only cell"}}));
    // A sheet that matches but has no cells gives false and clears the grid; there is no fallback
    // to Cover in this case.
    EXPECT_FALSE(ReadExcelSheet(file, {"empty"}, grid));
    EXPECT_TRUE(grid.empty());

    // Begins with the signature of a zip entry but holds no archive. Damage is reported by an
    // exception, so callers can tell it from an empty sheet, which returns false.
    Dir.Write("damaged.xlsx", "PK\x03\x04 nothing more");
    EXPECT_THROW(ReadExcelFile(Dir.File("damaged.xlsx"), grid), EExcelError);
}

TEST_F(ExcelIO, NamesOfCellsAndKindsOfFiles)
{
    // Takes column, then row, both from 1, whereas ExcelColumnName() below counts columns from 0.
    // Column 28 here is therefore index 27 there, which is AB.
    EXPECT_EQ(ExcelCellName(3, 12), "C12");
    EXPECT_EQ(ExcelCellName(28, 1), "AB1");
    const std::pair<int, const char*> columns[] = {{0, "A"},   {25, "Z"},   {26, "AA"},
                                                   {51, "AZ"}, {701, "ZZ"}, {702, "AAA"}};
    for (const auto& [index, name] : columns)
        EXPECT_EQ(ExcelColumnName(index), name) << index;
    // Kind 1 is a workbook and 2 a text list. The last extension of the file name decides, in any
    // case, so "f.xlsx.txt" is text and the dot in "folder.xls/g" does not count.
    const std::pair<const char*, int> kinds[] = {
        {"a.xls", 1}, {"b.XLSX", 1},       {"c.Xlw", 1},      {"d.csv", 2},
        {"e.txt", 2}, {"no extension", 2}, {"f.xlsx.txt", 2}, {"folder.xls/g", 2}};
    for (const auto& [name, kind] : kinds)
        EXPECT_EQ(GetListFileKind(name), kind) << name;
    EXPECT_TRUE(IsExcelInstalled());
    EXPECT_GT(GetExcelVersion(), 11);
}

TEST_F(ExcelIO, ListFilesByKind)
{
    const TGrid grid = {{"007", "a;b"}, {"1-2"}};
    const String book = Dir.File("list.xlsx");
    const String text = Dir.File("list.csv");
    WriteListFile(book, grid, u';', true);
    WriteListFile(text, grid, u';', true);
    EXPECT_EQ(Opened, (QStringList{book, text}));
    // The cell holding the separator is quoted, rows end with CR LF, and the short second row is
    // not padded.
    EXPECT_EQ(Dir.Read("list.csv"), "007;\"a;b\"\r\n1-2\r\n");
    TGrid read;
    // A comma is passed although the list was written with a semicolon, as the separator plays no
    // part in reading a workbook. The workbook pads the short row to two cells; the text file
    // below returns it as written.
    ASSERT_TRUE(ReadListFile(book, read, u','));
    EXPECT_EQ(read, (TGrid{{"007", "a;b"}, {"1-2", ""}}));
    ASSERT_TRUE(ReadListFile(text, read, u';'));
    EXPECT_EQ(read, grid);

    // Row -1: the desktop opens workbooks too.
    Opened.clear();
    EXPECT_TRUE(OpenListFile(book, -1));
    EXPECT_TRUE(ShowExcelFileAtRow(book, 5));
    EXPECT_EQ(Opened, (QStringList{book, book}));
}

TEST_F(ExcelIO, TextListConvertedToAWorkbook)
{
    Dir.Write("in.txt", "Article;Count\r\n007;1-2\r\n");
    const String target = Dir.File("out.xlsx");
    // Cells are carried over as text, so 007 keeps its zeros and 1-2 does not turn into a date.
    ConvertTextListToExcel(Dir.File("in.txt"), target, u';');
    EXPECT_EQ(OpenpyxlValues(ReadWithOpenpyxl(target).Sheets.at(0)),
              (std::vector<std::vector<QString>>{{"Article", "Count"}, {"007", "1-2"}}));
    EXPECT_TRUE(Opened.isEmpty());

    // A source that cannot be read leaves the target as it was.
    const QByteArray before = Dir.Read("out.xlsx");
    const String missing = Dir.File("missing.txt");
    // The source must be read before the target is opened for writing, or a missing source would
    // cost the user the old workbook.
    ExpectThrowNaming<EExcelError>([&] { ConvertTextListToExcel(missing, target, u';'); }, missing,
                                   "No such file");
    EXPECT_EQ(Dir.Read("out.xlsx"), before);
}

// The seams this library fills at start-up, as their users call them.
TEST_F(ExcelIO, RegisteredForTheRouterAndTheProject)
{
    // The fixture registers no writer, so this holds just when the library has done so at
    // start-up.
    ASSERT_TRUE(HasGridWriter());
    const String file = Dir.File("Trays.xlsx");
    GridWriter()(file, {{"Tray", "Length"}, {"T1", "0012"}}, true, "Trays");
    EXPECT_EQ(Opened, QStringList{file});
    const mrltest::TOpenpyxlBook book = ReadWithOpenpyxl(file);
    EXPECT_EQ(book.Sheets.at(0).Name, "Trays");
    EXPECT_EQ(OpenpyxlValues(book.Sheets.at(0)),
              (std::vector<std::vector<QString>>{{"Tray", "Length"}, {"T1", "0012"}}));

    ASSERT_TRUE(HasListFileProcs());
    const String text = Dir.File("ids.txt");
    ::WriteListFile(text, TListRows{{"=A1", "Plant"}, {"=A2", "Pump; main"}}, u';', false);
    TListRows rows;
    ASSERT_TRUE(::ReadListFile(text, rows, u';'));
    EXPECT_EQ(rows, (TListRows{{"=A1", "Plant"}, {"=A2", "Pump; main"}}));
    // A missing file gives false through this function, while ConvertTextListToExcel() throws for
    // it.
    EXPECT_FALSE(::ReadListFile(Dir.File("missing.txt"), rows, u';'));
}

} // namespace
