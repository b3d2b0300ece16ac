// Separated text list files, read back by Python's csv module.

#include "lists/ExcelIO.h"

#include "foundation/CodePage.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/spreadsheet/tests/SpreadsheetTestSupport.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using mrltest::TempDir;

// ANSI files in the code page of Western Europe, whatever the machine's locale.
class TextListFiles : public ::testing::Test {
protected:
    void SetUp() override { SetProgramCodePage(1252); }
    // The code page outlasts a test, so it is set back for those that follow.
    void TearDown() override { SetProgramCodePage(0); }
};

// SplitListLine takes the separator from the list's delimiter, so that is set first. The values
// are copied into a TRow to compare them in one step.
TRow Split(const String& ALine, QChar ASeparator)
{
    TStringList list;
    list.SetDelimiter(ASeparator);
    SplitListLine(&list, ALine);
    TRow row;
    for (int i = 0; i < list.Count(); ++i)
        row.push_back(list.Strings(i));
    return row;
}

struct TSplitCase {
    const char* Name;
    const char* Line;
    char Separator;
    TRow Values;
};

// A quote or an apostrophe counts as such only at the start of a value, and doubled inside one it
// stands for itself. Blanks before a value are dropped, those after it kept. A separator at the
// end adds an empty value, while a blank line gives no values at all.
TEST_F(TextListFiles, LinesSplitIntoValues)
{
    const TSplitCase cases[] = {
        {"quoted separator and empty values", "a;;\"b;c\";", ';', {"a", "", "b;c", ""}},
        {"apostrophes and kept blanks", "x ; 'it''s'", ';', {"x ", "it's"}},
        // Consecutive tabs are empty values, as consecutive semicolons are.
        {"consecutive tabs", "a\t\tb\t", '\t', {"a", "", "b", ""}},
        {"leading tab", "\ta", '\t', {"", "a"}},
        {"leading blanks", "   a;b", ';', {"a", "b"}},
        {"separator and blanks at the end", "a; ", ';', {"a", ""}},
        {"doubled quotes", "\"say \"\"hi\"\"\";2", ';', {"say \"hi\"", "2"}},
        {"quote not closed", "1;'open", ';', {"1", "open"}},
        {"quote inside a value", "12\" screen;x", ';', {"12\" screen", "x"}},
        {"blank line", "   ", ';', {}},
        {"empty line", "", ';', {}},
    };
    for (const TSplitCase& c : cases)
        EXPECT_EQ(Split(String::fromUtf8(c.Line), QChar(c.Separator)), c.Values) << c.Name;
}

// Values that reading would take differently are quoted, and nothing else.
TEST_F(TextListFiles, WrittenForOtherReaders)
{
    TempDir dir;
    // Each cell tries one reason for quoting or for leaving a value alone. The empty row must
    // become a blank line and come back as an empty row, not as one empty cell.
    const TGrid grid = {{"Article", "Count", "Note"},
                        {"007", "1-2", "a;b"},
                        {},
                        {"", "two\r\nlines", "say \"hi\""},
                        {"\"quoted\"", "'apostrophe", " leading"},
                        {"trailing ", "Äpfel", "12\" screen"}};
    const String file = dir.File("list.csv");
    ASSERT_TRUE(WriteTextListFileAnsi(file, grid, u';'));
    // Quotes are needed for a separator, a line break, a leading blank and a leading quote or
    // apostrophe. A quote further in, as in 12" screen, and a trailing blank are read back as they
    // are and stay bare.
    EXPECT_EQ(dir.Read("list.csv"), "Article;Count;Note\r\n"
                                    "007;1-2;\"a;b\"\r\n"
                                    "\r\n"
                                    ";\"two\r\nlines\";say \"hi\"\r\n"
                                    "\"\"\"quoted\"\"\";\"'apostrophe\";\" leading\"\r\n"
                                    "trailing ;\xc4pfel;12\" screen\r\n");
    EXPECT_EQ(mrltest::ReadWithCsv(file, u';', "cp1252"), grid);
    // The program's own reader must agree with Python's, also on the value that runs over two
    // lines.
    TGrid read;
    ASSERT_TRUE(ReadTextListFile(file, read, u';'));
    EXPECT_EQ(read, grid);

    // Tabs and UTF-8.
    ASSERT_TRUE(WriteTextListFile(file, grid, TTextEncoding::Utf8Bom, u'\t'));
    // The literal is split after the byte order mark because the A of Article is a hex digit and
    // would be read as part of the escape before it.
    EXPECT_TRUE(dir.Read("list.csv")
                    .startsWith("\xef\xbb\xbf"
                                "Article\tCount"));
    EXPECT_EQ(mrltest::ReadWithCsv(file, u'\t', "utf-8-sig"), grid);
    ASSERT_TRUE(ReadTextListFile(file, read, u'\t'));
    EXPECT_EQ(read, grid);
}

TEST_F(TextListFiles, SeparatorZeroIsTheLocales)
{
    TempDir dir;
    // A zero separator stands for the list separator of the settings, so the expected bytes are
    // built from that setting instead of a fixed character.
    const QChar locale = FormatSettings().ListSeparator;
    const String file = dir.File("locale.txt");
    ASSERT_TRUE(WriteTextListFileAnsi(file, {{"a", "b"}}, QChar()));
    EXPECT_EQ(dir.Read("locale.txt"), QByteArray("a") + char(locale.unicode()) + "b\r\n");
    TGrid read;
    ASSERT_TRUE(ReadTextListFile(file, read, QChar()));
    EXPECT_EQ(read, (TGrid{{"a", "b"}}));
    TStringList lines;
    lines.Add(String("x") + locale + "y");
    // The same rule holds for lines already in memory.
    LinesToGrid(&lines, read, QChar());
    EXPECT_EQ(read, (TGrid{{"x", "y"}}));
}

TEST_F(TextListFiles, ReadingEncodingsAndFailures)
{
    TempDir dir;
    // The UTF-16 bytes are given with their length of 10, because a plain literal would end at its
    // first zero byte. CR, LF and CR LF each end a line, and an empty line between others gives an
    // empty row. Unlike a quote, an apostrophe does not carry a value over a line end.
    const struct {
        const char* Name;
        QByteArray Bytes;
        TGrid Grid;
    } cases[] = {
        {"utf8bom", "\xef\xbb\xbf\xc3\x84;b\r\nc", {{"Ä", "b"}, {"c"}}},
        {"utf16le",
         QByteArray("\xff\xfe"
                    "a\0;\0b\0\n\0",
                    10),
         {{"a", "b"}}},
        {"ansi", "\xc4;\xe9\rnext", {{"Ä", "é"}, {"next"}}},
        {"line ends", "a\nb\r\n\r\nc", {{"a"}, {"b"}, {}, {"c"}}},
        // A quote the file never closes takes no lines after it.
        {"stray quote", "\"open;x\r\nnext;y\r\n", {{"open;x"}, {"next", "y"}}},
        {"apostrophe across lines", "'a\r\nb'", {{"a"}, {"b'"}}},
    };
    // The files are named after their cases, without an extension, so the encoding has to be found
    // from the bytes alone.
    for (const auto& c : cases) {
        dir.Write(c.Name, c.Bytes);
        TGrid read;
        EXPECT_TRUE(ReadTextListFile(dir.File(c.Name), read, u';')) << c.Name;
        EXPECT_EQ(read, c.Grid) << c.Name;
    }
    // It starts with a row in it to show that a failed read empties the grid.
    TGrid kept = {{"x"}};
    EXPECT_FALSE(ReadTextListFile(dir.File("missing.txt"), kept, u';'));
    EXPECT_TRUE(kept.empty());
    // A failed write throws, where a failed read returns false.
    EXPECT_THROW(WriteTextListFileAnsi(dir.File("no/folder/list.txt"), {{"a"}}, u';'), Exception);
}

} // namespace
