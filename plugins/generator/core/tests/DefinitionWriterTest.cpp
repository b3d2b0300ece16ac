/*
 * Builds definition rows in memory and compares the grids written from them, cell by cell, with
 * the expected text. The sheet form has head sections followed by a page block with one line per
 * row, while the record form gives each template, page number and variable a line of its own.
 * Cells are joined with "|", so a missing or extra column shows up in the comparison. A last test
 * checks that saving without rows is refused.
 */
#include "plugins/generator/core/DefinitionWriter.h"
#include "plugins/generator/core/TagListRows.h"

#include "plugins/base/ToolLanguage.h"

#include "platform/rtl/Classes.h"

#include "StringLists.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// The page block of the grid, one text per row with cells joined by "|".
QStringList PageBlock(const TGrid& grid)
{
    QStringList R;
    bool In = false;
    for (const TRow& Row : grid) {
        const QStringList Cells(Row.begin(), Row.end());
        // Tested before the mark is looked for, so the line with the mark is not collected itself.
        // value(0) gives an empty string for a row without cells, where an index would be out of
        // range.
        if (In)
            R << Cells.join(u'|');
        if (Cells.value(0) == QLatin1String("KORVANE PAGES"))
            In = true;
    }
    // Needs a grid that has the mark and a row after it, as removeFirst must not be called on an
    // empty list.
    R.removeFirst(); // the empty row after the mark
    return R;
}

// The tags alternate name and value. An empty list is passed on as null, so the row has no
// variable list. T keeps the list alive until Add has returned.
void AddRow(TTagListRows& rows, const char* tpl, const char* chapter, const char* page, bool sub,
            std::initializer_list<const char*> tags)
{
    auto T = List(tags);
    rows.Add(0, QString::fromUtf8(tpl), QString::fromUtf8(chapter), QString::fromUtf8(page), sub,
             false, nullptr, tags.size() ? T.get() : nullptr, false);
}

TEST(DefinitionSheetGrid, SubDrawingsNameRowsAndChaptersWrittenOnce)
{
    TTagListRows Rows;
    AddRow(Rows, "MAIN", "A", "1", false, {"1", "x", "2", "y"});
    AddRow(Rows, "SUB", "A", "1", true, {"1", "s"});
    AddRow(Rows, "MAIN", "B", "2", false, {"1", "p", "3", "q"});
    AddRow(Rows, "MAIN", "B", "3", false, {"1", "r", "3", "t"});
    TConfigDump Dump;
    const QStringList Block = PageBlock(DefinitionSheetGrid(Rows, QString(), Dump, 0));
    // The names 1 and 2 of the first rows are positional and need no name row; 1 and 3 leave a
    // gap, so "@1|@3" is written before them. The sub drawing has "~" for the page it shares with
    // MAIN, and chapter B is not repeated for page 3.
    EXPECT_EQ(Block, QStringList({"TEMPLATE|CHAPTER|PAGE", "MAIN|A|1|x|y", "SUB||~|s", "", "",
                                  "|||@1|@3", "MAIN|B|2|p|q", "MAIN||3|r|t"}));
    // Flag 2 writes the name row of positional names too.
    const QStringList Named =
        PageBlock(DefinitionSheetGrid(Rows, QString(), Dump, rfAlwaysNameRows));
    EXPECT_EQ(Named.mid(0, 3), QStringList({"TEMPLATE|CHAPTER|PAGE", "|||@1|@2", "MAIN|A|1|x|y"}));
}

TEST(DefinitionSheetGrid, HeadBlockSectionsByDumpSettings)
{
    TTagListRows Rows;
    AddRow(Rows, "MAIN", "", "1", false, {});
    Rows.AddFolderAlias(QStringLiteral("T"), QStringLiteral("/templates"));
    Rows.Header()->AddProjectData(QStringLiteral("TITLE"), QStringLiteral("Plant"));
    // Added as 3 and then 1, but expected with FUNCTION before PRODUCT: the sections follow the ID
    // and not the order of adding.
    Rows.Header()->AddReferenceID(3, QStringLiteral("-K1"), QStringLiteral("relay"));
    Rows.Header()->AddReferenceID(1, QStringLiteral("=F"), QStringLiteral("feed"));
    TConfigDump Dump;
    // Turns on the four optional head sections, so each appears in the expected grid.
    Dump.DumpFolders = Dump.DumpGenerationOptions = Dump.DumpProjectData =
        Dump.DumpReferenceDesignations = true;
    QStringList Lines;
    for (const TRow& Row : DefinitionSheetGrid(Rows, QString(), Dump, 0))
        Lines << QStringList(Row.begin(), Row.end()).join(u'|');
    // The generator options are those of freshly created rows. No row has a chapter or variables,
    // so the page block shrinks to the columns TEMPLATE and PAGE.
    EXPECT_EQ(Lines, QStringList({"FOLDERS",
                                  "T|/templates",
                                  "",
                                  "GENERATOR OPTIONS",
                                  "UpdateLists=no",
                                  "UpdateFromDB=no",
                                  "AutoNumSymbolNames=no",
                                  "PLCSync=none",
                                  "MakeInvisibleUnrefSignals=no",
                                  "MakeInvisibleUnrefCables=no",
                                  "",
                                  "KORVANE DATA",
                                  "",
                                  "PROJECTDATA",
                                  "TITLE|Plant",
                                  "",
                                  "REFERENCE DESIGNATIONS",
                                  "FUNCTION",
                                  "=F|feed",
                                  "PRODUCT",
                                  "-K1|relay",
                                  "",
                                  "",
                                  "KORVANE PAGES",
                                  "",
                                  "TEMPLATE|PAGE",
                                  "MAIN|1"}));
}

TEST(DefinitionRecordGrid, TemplatesPageNumbersAndTags)
{
    TTagListRows Rows;
    AddRow(Rows, "MAIN", "", "1", false, {"1", "x"});
    // Without a page number the sub drawing gets no PAGEDATA record, and the main row after it,
    // having no variables, gets no TAG record.
    AddRow(Rows, "SUB", "", "", true, {"1", "s"});
    AddRow(Rows, "MAIN", "", "1", false, {});
    QStringList Lines;
    for (const TRow& Row : DefinitionRecordGrid(Rows, nullptr))
        Lines << QStringList(Row.begin(), Row.end()).join(u'|');
    EXPECT_EQ(Lines, QStringList({"RECTYPE|TAG|VALUE", "TEMPLATE|PAGE|MAIN", "PAGEDATA|PAGENO|1",
                                  "TAG|1|x", "TEMPLATE|SUBDRAWING|SUB", "TAG|1|s",
                                  "TEMPLATE|PAGE|MAIN", "PAGEDATA|PAGENO|1"}));
}

TEST(DefinitionSheetGrid, NoRowsIsRefusedWhenSaving)
{
    // The refusal is a user message, so the texts have to be loaded before it is raised.
    ToolStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
    TTagListRows Rows;
    EXPECT_THROW(Rows.SaveToFile(QStringLiteral("/tmp/never.csv"), QString(), nullptr, 0, 0),
                 EUserException);
}

} // namespace
