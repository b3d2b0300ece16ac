// The shared column-layout file: order after a move, order and widths applied to a grid, and a
// missing file that is never created.

#include "plugins/datafields/core/ColumnLayout.h"

#include "platform/rtl/IniFiles.h"

#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace datafields;

namespace {

using Names = std::vector<String>;

// Checks how the column order and widths kept in an ini file are merged with the headers of a
// grid. The order is the sequence of keys in the ColOrder section, whose values are empty, and
// ColSizes maps a header to its width. Tests with a file write it first, let the layout functions
// work on its path, and read it again to see what was stored.
TEST(ColumnLayout, OrderAfterMove)
{
    struct Case {
        Names Saved, Headers, Expected;
    };
    // The result is the saved names in header order. In the last case N is skipped, leaving A, C,
    // B.
    const Case cases[] = {
        {{"A", "B", "C", "D"}, {"A", "D", "B", "C"}, {"A", "D", "B", "C"}},
        {{"A", "B", "C", "D"}, {"A", "C", "B", "D"}, {"A", "C", "B", "D"}},
        {{"A", "B", "C", "D"}, {"A", "B", "C", "D"}, {"A", "B", "C", "D"}},
        // A header the saved order lacks stays out of it.
        {{"A", "B", "C"}, {"A", "N", "C", "B"}, {"A", "C", "B"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OrderAfterMove(c.Saved, c.Headers), c.Expected);
}

// Ini names a file in a new folder, so it does not exist until a test writes it.
struct Layout : ::testing::Test {
    mrltest::TempDir Dir;
    String Ini = Dir.File("Velmora.ini");
    TValueGrid Grid;
    TGridOptions Options;
    // Row 1 repeats each header in lower case, which shows whether a column's cells move along
    // with its header.
    void Make(const Names& headers)
    {
        Grid = TValueGrid();
        Grid.SetSize(2, int(headers.size()));
        for (int c = 0; c < int(headers.size()); ++c) {
            Grid.Cell(c, 0).Text = headers[size_t(c)];
            Grid.Cell(c, 1).Text = headers[size_t(c)].toLower();
        }
    }
};

TEST_F(Layout, NewHeadersGoLastAndAreStored)
{
    {
        TMemIniFile ini(Ini);
        ini.WriteString("ColOrder", "Name", "");
        ini.WriteString("ColOrder", "Flow", "");
        ini.WriteString("ColOrder", "Type", "");
        ini.WriteInteger("ColSizes", "Flow", 120);
        // Values stay in memory until UpdateFile, and the layout functions read the file from
        // disk.
        ini.UpdateFile();
    }
    Make({"Name", "Type", "New", "Flow"});
    ASSERT_TRUE(ApplyColumnOrder(Grid, Ini));
    EXPECT_EQ(Grid.Headers(), (Names{"Name", "Flow", "Type", "New"}));
    EXPECT_EQ(Grid.Text(1, 1), "flow");
    EXPECT_EQ(ReadColumnOrder(Ini), (Names{"Name", "Flow", "Type", "New"}));
    ASSERT_TRUE(ApplyWidthsAndStyles(Grid, Ini, Options));
    EXPECT_EQ(Grid.ColWidth(1), 120);
    EXPECT_EQ(Grid.ColWidth(2), TValueGrid::FitWidth) << "no saved width: fitted";
    // The fixed columns Name and Type have italic headers, the data field Flow does not.
    EXPECT_TRUE(Grid.HeaderItalic(0) && Grid.HeaderItalic(2));
    EXPECT_FALSE(Grid.HeaderItalic(1));

    Grid.SetColWidth(3, 77);
    SaveColumnWidths(Ini, Grid);
    TMemIniFile ini(Ini);
    EXPECT_EQ(ini.ReadInteger("ColSizes", "New", 0), 77);
}

TEST_F(Layout, MissingFileIsNeverCreated)
{
    Make({"Name", "B"});
    EXPECT_FALSE(ApplyColumnOrder(Grid, Ini));
    EXPECT_FALSE(ApplyWidthsAndStyles(Grid, Ini, Options));
    // Without a file, saving does nothing and reports no error.
    SaveColumnOrder(Ini, Grid.Headers());
    SaveColumnWidths(Ini, Grid);
    EXPECT_FALSE(QFile::exists(Ini));
}

TEST_F(Layout, MoveSavedKeepsUtf16File)
{
    QFile f(Ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A file holding only the UTF-16LE mark makes the ini class keep that encoding when it writes.
    f.write("\xFF\xFE", 2);
    f.close();
    {
        TMemIniFile ini(Ini);
        for (const char* k : {"A", "B", "C", "D"})
            ini.WriteString("ColOrder", k, "");
        ini.UpdateFile();
    }
    SaveColumnOrder(Ini, {"A", "D", "B", "C"});
    EXPECT_EQ(ReadColumnOrder(Ini), (Names{"A", "D", "B", "C"}));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("\xFF\xFE"));
}

} // namespace
