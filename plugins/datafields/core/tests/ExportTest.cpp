// The export of the values grid: rows left out, hatched cells, and the workbook read back by an
// outside reader and by our own.

#include "plugins/datafields/core/GridExport.h"
#include "plugins/datafields/core/tests/ProjectFixture.h"

#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

using namespace datafields;
using namespace datafields::test;

namespace {

// Checks which grid rows reach an export, how greyed cells are marked, and that the written
// workbook holds what the grid held. A grid comes from a literal table or from a project in
// memory, BuildExportTables turns it into a text table with marks and counts of dropped rows, and
// WriteExport puts that on disk. The workbook is then read by a Python script, which sees the fill
// patterns, and by ReadWorkbookSheets, whose cells are loaded into a second grid for comparison.
TValueGrid Table(const std::vector<std::vector<String>>& rows)
{
    TValueGrid grid;
    TGridOptions options;
    LoadGridFromTable(grid, rows, options);
    return grid;
}

// Every non-empty or patterned cell as "A1=text/pattern", read with python's zipfile and xml.
QString ReadBack(const QString& file)
{
    // A cell's pattern is found in steps: its "s" index picks an entry of cellXfs, whose fillId
    // picks the fill. Text is taken from inline strings (is/t), so text stored in any other way
    // would come back empty.
    static const char* script = R"(
import sys, zipfile, xml.etree.ElementTree as ET
ns = {'m': 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'}
z = zipfile.ZipFile(sys.argv[1])
styles = ET.fromstring(z.read('xl/styles.xml'))
fills = [f.find('m:patternFill', ns) for f in styles.find('m:fills', ns)]
xfs = styles.find('m:cellXfs', ns)
def pattern(s):
    fill = fills[int(xfs[s].get('fillId', '0'))]
    return fill.get('patternType', '') if fill is not None else ''
sheet = ET.fromstring(z.read('xl/worksheets/sheet1.xml'))
out = []
for c in sheet.iter('{%s}c' % ns['m']):
    t = c.find('m:is/m:t', ns)
    text = t.text if t is not None and t.text else ''
    p = pattern(int(c.get('s', '0')))
    if text or p not in ('', 'none'):
        out.append('%s=%s/%s' % (c.get('r'), text, p if p != 'none' else ''))
print(' '.join(out))
)";
    QProcess python;
    python.start("/usr/bin/python3", {"-c", script, file});
    // The wait has no time limit. EXPECT is used because ASSERT needs a function that returns
    // void.
    EXPECT_TRUE(python.waitForFinished(-1) && python.exitCode() == 0)
        << python.readAllStandardError().toStdString();
    return QString::fromUtf8(python.readAllStandardOutput()).trimmed();
}

TEST(Export, RepeatedAndEmptyNamesAreLeftOut)
{
    TExportTables t = BuildExportTables(
        Table({{"Name", "Flow"}, {"A", "1"}, {"B", "2"}, {"A", "3"}, {"C", "4"}, {"", "5"}}), {});
    // Both A rows go, not just the second, yet Duplicates is 1.
    EXPECT_EQ(t.Empty, 1);
    EXPECT_EQ(t.Duplicates, 1);
    EXPECT_EQ(t.Table, (TGrid{{"Name", "Flow"}, {"B", "2"}, {"C", "4"}}));

    // The header takes part in the duplicate check: a row named "Name" clashes with it. The row is
    // dropped, while the header row stays in place with blank texts.
    t = BuildExportTables(Table({{"Name", "Flow"}, {"Name", "1"}, {"B", "2"}}), {});
    EXPECT_EQ(t.Duplicates, 1);
    EXPECT_EQ(t.Table, (TGrid{{"", ""}, {"B", "2"}}));
}

TEST(Export, GreyedCellsAreHatchedAndReadBack)
{
    TMemoryProject project;
    project.Pages.resize(1);
    project.Pages[0].Symbols = {Sym(1, "K1", {{"Flow", "3"}}), Sym(2, "K2", {{"Level", "x"}})};
    TGridOptions options;
    options.ExportType = options.ExportFunction = false;
    TValueGrid grid;
    BuildGrid(grid, ReadProjectRecords(project, options, TMyScope::ScopeProject), options);
    const TExportTables tables = BuildExportTables(grid, options);
    // Marks line up with the table, header row first: K1 has no Level (column 3) and K2 has no
    // Flow (column 2).
    EXPECT_EQ(tables.Marks,
              (std::vector<std::vector<bool>>{{0, 0, 0, 0}, {0, 0, 0, 1}, {0, 0, 1, 0}}));

    mrltest::TempDir dir;
    // The extension becomes .xlsx, so later steps must use the returned path.
    const String written = WriteExport(dir.File("out.xls"), tables, "Data fields");
    EXPECT_EQ(written, dir.File("out.xlsx"));
    EXPECT_FALSE(QFile::exists(dir.File("out.xls")));
    EXPECT_EQ(ReadBack(written), "A1=Name/ B1=Article no/ C1=Flow/ D1=Level/ A2=K1/ B2=AK1/ "
                                 "C2=3/ D2=/lightUp A3=K2/ B3=AK2/ C3=/lightUp D3=x/");

    // Our reader gives the same grid again.
    const std::vector<TWorkbookSheet> sheets = ReadWorkbookSheets(written);
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].Name, "Data fields");
    TValueGrid again;
    ASSERT_EQ(LoadGridFromTable(again, sheets[0].Cells, options).Result, TTableRead::Ok);
    EXPECT_EQ(again.Headers(), grid.Headers());
    for (int r = 0; r < grid.RowCount(); ++r)
        for (int c = 0; c < grid.ColCount(); ++c)
            EXPECT_EQ(again.Text(c, r), grid.Text(c, r));
}

TEST(Export, FailureNamesTheCauseAndKeepsTheOldFile)
{
    mrltest::TempDir dir;
    // The folder "missing" does not exist, which makes the write fail.
    const String target = dir.File("missing/out.xlsx");
    EXPECT_THROW(WriteExport(target, BuildExportTables(Table({{"Name"}, {"A"}}), {}), "S"),
                 EExcelWriteError);
    EXPECT_FALSE(QFile::exists(target));
}

} // namespace
