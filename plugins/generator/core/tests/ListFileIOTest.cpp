// The generator's list files: workbooks written by libxlsxwriter and read back by openpyxl,
// separated text read back by Python's csv module.

#include "plugins/generator/core/ListFileIO.h"

#include "plugins/base/ToolLanguage.h"

#include "platform/spreadsheet/tests/SpreadsheetTestSupport.h"
#include "tests/testmain/TestSupport.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using mrltest::TempDir;

// The notice and opener callbacks are set through ExcelIO without an object, so they outlive the
// test that sets them. Dir belongs to the fixture, and googletest builds a new fixture for each
// test.
class ListFileIOTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ToolStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        ProgramStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
    }
    void TearDown() override
    {
        // Both callbacks go back to empty: WorkspacesAndBinaryTargets registers lambdas that hold
        // references to its own locals, which are gone by the time the next test writes a file.
        ExcelIO::SetListFileNotice({});
        ExcelIO::SetListFileOpener({});
    }
    void WriteBook(const String& name, const std::vector<std::pair<String, TGrid>>& sheets)
    {
        std::vector<TSheetToWrite> toWrite;
        // TSheetToWrite takes the address of the grid, so the loop must bind by reference. A copy
        // made per iteration would be destroyed before WriteWorkbook reads it.
        for (const auto& [sheetName, grid] : sheets)
            toWrite.push_back(TSheetToWrite{sheetName, &grid, {}});
        WriteWorkbook(Dir.File(name), toWrite);
    }

    TempDir Dir;
};

TEST_F(ListFileIOTest, KindByExtension)
{
    for (const char* name : {"list.xlsx", "LIST.XLW", "list.Xls"})
        EXPECT_TRUE(ExcelIO::IsExcelFileName(QString::fromLatin1(name))) << name;
    // The extension alone decides, whatever its case; "xls" without a dot is a bare name and
    // counts as text.
    for (const char* name : {"list.csv", "list.txt", "list", "xls"})
        EXPECT_FALSE(ExcelIO::IsExcelFileName(QString::fromLatin1(name))) << name;
}

TEST_F(ListFileIOTest, TextLinesSplitIntoFields)
{
    // The lines cover one rule each: a blank before a field is dropped but one after it stays, a
    // trailing separator adds an empty field, a doubled quote stands for one, both quote
    // characters work, an empty line is an empty row, and a lone line feed ends a row unless it is
    // quoted.
    Dir.Write(QStringLiteral("list.csv"), "a; b ;\"c;d\";\r\n"
                                          "\"say \"\"hi\"\"\";'it''s'\r\n"
                                          "\r\n"
                                          "x;;y\n"
                                          "\"two\nlines\";z\r\n");
    TGrid grid;
    ASSERT_TRUE(ExcelIO::ReadGridFromText(Dir.File(QStringLiteral("list.csv")), grid, u';'));
    const TGrid expected = {
        {"a", "b ", "c;d", ""}, {"say \"hi\"", "it's"}, {}, {"x", "", "y"}, {"two\nlines", "z"}};
    EXPECT_EQ(grid, expected);
    // A file that cannot be read also clears the grid, so the rows of the read before cannot be
    // mistaken for its content.
    EXPECT_FALSE(ExcelIO::ReadGridFromText(Dir.File(QStringLiteral("none.csv")), grid, u';'));
    EXPECT_TRUE(grid.empty());
}

// Cells holding the separator, the quote character or a line break come back whole, to our
// reader and to Python's; an old file survives a write that fails.
TEST_F(ListFileIOTest, WrittenTextIsQuotedWhereNeeded)
{
    const String file = Dir.File(QStringLiteral("out.csv"));
    // " lead" and "'0012" need quoting as well: read bare, the first would lose its blank and the
    // second its apostrophe.
    const TGrid grid = {{"TEMPLATE", "PAGE", "a;b"},
                        {"Main.std", "1", "say \"hi\""},
                        {"x", "", "two\nlines", " lead", "'0012", "Übersicht"}};
    EXPECT_EQ(ExcelIO::WriteListFile(file, grid, u';', String(), false), file);
    TGrid back;
    ASSERT_TRUE(ExcelIO::ReadGridFromText(file, back, u';'));
    EXPECT_EQ(back, grid);
    EXPECT_EQ(mrltest::ReadWithCsv(file, u';', "utf-8"), grid);

    // A configured quote character quotes in its place.
    ExcelIO::WriteGridToText(file, {{"a;b", "c"}}, u';', u'\'');
    // Only the field holding the separator is quoted; "c" stays bare.
    EXPECT_EQ(Dir.Read(QStringLiteral("out.csv")), "'a;b';c\r\n");
}

TEST_F(ListFileIOTest, SheetChoiceAndShape)
{
    WriteBook(QStringLiteral("book.xlsx"),
              {{QStringLiteral("Other"), {{"o"}, {"o2"}}},
               {QStringLiteral("DataTemplates"), {{"d", "", "x"}, {"e"}}},
               {QStringLiteral("Project Definition"), {{"p", "q"}}}});
    const String book = Dir.File(QStringLiteral("book.xlsx"));
    TGrid grid;
    // The earlier sheet in the workbook wins, whatever the order of the names; rows padded.
    ASSERT_TRUE(ExcelIO::ReadListFile(
        book, {QStringLiteral("PROJECT DEFINITION"), QStringLiteral("DATATEMPLATES")}, u';', grid));
    // DataTemplates is the second sheet and Project Definition the third, so DataTemplates is read
    // although it is named last. Names match without case.
    EXPECT_EQ(grid, (TGrid{{"d", "", "x"}, {"e", "", ""}}));
    // If none of the names is found, the first sheet is read.
    ASSERT_TRUE(ExcelIO::ReadExcelFile(book, {QStringLiteral("Nowhere")}, grid));
    EXPECT_EQ(grid, (TGrid{{"o"}, {"o2"}}));

    WriteBook(QStringLiteral("a1.xlsx"), {{QStringLiteral("Sheet"), {{"only"}}}});
    // A sheet with nothing but A1 filled counts as holding no list: the result is false and the
    // grid is emptied.
    EXPECT_FALSE(ExcelIO::ReadExcelFile(Dir.File(QStringLiteral("a1.xlsx")), {}, grid));
    EXPECT_TRUE(grid.empty());
}

TEST_F(ListFileIOTest, WorkspacesAndBinaryTargets)
{
    Dir.Write(QStringLiteral("old.xlw"), "workspace");
    try {
        TGrid grid;
        ExcelIO::ReadExcelFile(Dir.File(QStringLiteral("old.xlw")), {}, grid);
        ADD_FAILURE() << "a workspace was read";
    } catch (const EExcelError& e) {
        EXPECT_TRUE(e.Message().contains(Dir.File(QStringLiteral("old.xlw"))))
            << e.Message().toStdString();
    }

    QStringList notices;
    ExcelIO::SetListFileNotice([&](const String& text) { notices.append(text); });
    QStringList opened;
    ExcelIO::SetListFileOpener([&](const String& name) {
        opened.append(name);
        return true;
    });
    // A target named .xls is written as .xlsx. The returned name is the one to go on with, and the
    // notice and the opener get that name too.
    const String written = ExcelIO::WriteListFile(Dir.File(QStringLiteral("dump.xls")),
                                                  {{"TEMPLATE", "PAGE"}, {"Main", "0012"}}, u';',
                                                  QStringLiteral("Project definition"), true);
    EXPECT_EQ(written, Dir.File(QStringLiteral("dump.xlsx")));
    EXPECT_FALSE(QFileInfo::exists(Dir.File(QStringLiteral("dump.xls"))));
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].contains(written)) << notices[0].toStdString();
    EXPECT_EQ(opened, QStringList{written});
    const mrltest::TOpenpyxlBook read = mrltest::ReadWithOpenpyxl(written);
    ASSERT_EQ(read.Sheets.size(), 1u);
    EXPECT_EQ(read.Sheets[0].Name, QStringLiteral("Project definition"));
    EXPECT_EQ(mrltest::OpenpyxlValues(read.Sheets[0]),
              (std::vector<std::vector<QString>>{{"TEMPLATE", "PAGE"}, {"Main", "0012"}}));

    // A failing write leaves the old workbook as it was.
    const QByteArray before = Dir.Read(QStringLiteral("dump.xlsx"));
    // 40000 characters are more than the 32767 an Excel cell can hold, which makes the write fail.
    EXPECT_THROW(ExcelIO::WriteGridToExcel(written, {{String(40000, u'x')}}, false, String()),
                 EExcelWriteError);
    EXPECT_EQ(Dir.Read(QStringLiteral("dump.xlsx")), before);
}

TEST_F(ListFileIOTest, CellAddresses)
{
    // Columns count from 1 and the letters have no zero: 702 = 26*26 + 26 gives "ZZ", and 703 =
    // 676 + 26 + 1 gives "AAA".
    const std::pair<int, const char*> columns[] = {{1, "A"},   {26, "Z"},   {27, "AA"},  {52, "AZ"},
                                                   {53, "BA"}, {702, "ZZ"}, {703, "AAA"}};
    for (const auto& [column, letters] : columns)
        EXPECT_EQ(ExcelIO::ColumnLetters(column), QString::fromLatin1(letters)) << column;
    // The column comes first, then the row: 28 = 26 + 2 gives "AB".
    EXPECT_EQ(ExcelIO::CellAddress(28, 5), QStringLiteral("AB5"));
}

} // namespace
