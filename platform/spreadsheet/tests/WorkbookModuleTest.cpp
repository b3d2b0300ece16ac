/*
 * Takes one workbook through the routines a TLazyModule provides and compares the results with
 * openpyxl and with the linked WriteWorkbook. The module's routines report through a
 * TWorkbookError argument, where the linked function throws, so the failing case runs both ways
 * and the two messages are compared.
 */
#include "platform/spreadsheet/WorkbookRoutines.h"

#include "platform/rtl/LazyModule.h"
#include "platform/spreadsheet/tests/SpreadsheetTestSupport.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

// The program reaches the reader and writer through the module file beside it: what it writes
// reads back outside, and an error comes back with its kind and the text the linked code raises.
TEST(WorkbookModule, TheModuleFileWritesReadsAndReportsAsTheLinkedCode)
{
    TLazyModule Module(WorkbookModuleFile, WorkbookEntry, WorkbookVersion,
                       qEnvironmentVariable("MRL_PROGRAM_DIR"));
    const TWorkbookRoutines& Books = Module.Routines<TWorkbookRoutines>();
    mrltest::TempDir Dir;
    const QString File = Dir.File(QStringLiteral("list.xlsx"));
    const TGrid Cells = {{QStringLiteral("007"), QStringLiteral("Motor")}};
    TSheetToWrite Sheet;
    Sheet.Name = QStringLiteral("Parts");
    // The sheet holds only a pointer, so Cells has to live until the last Write.
    Sheet.Cells = &Cells;
    TWorkbookError Error;
    Books.Write(File, {Sheet}, Error);
    ASSERT_EQ(Error.Kind, TWorkbookErrorKind::None) << Error.Message.toStdString();
    const mrltest::TOpenpyxlBook Book = mrltest::ReadWithOpenpyxl(File);
    ASSERT_EQ(Book.Sheets.size(), 1u);
    EXPECT_EQ(Book.Sheets[0].Name, QStringLiteral("Parts"));
    EXPECT_EQ(
        mrltest::OpenpyxlValues(Book.Sheets[0]),
        (std::vector<std::vector<QString>>{{QStringLiteral("007"), QStringLiteral("Motor")}}));
    std::vector<TWorkbookSheet> Read;
    Books.ReadSheets(File, TCellTexts::Import, Read, Error);
    ASSERT_EQ(Read.size(), 1u);
    EXPECT_EQ(Read[0].Cells, Cells);

    // The .xls ending alone makes the write fail; no such file exists beforehand.
    const QString Old = Dir.File(QStringLiteral("list.xls"));
    Books.Write(Old, {Sheet}, Error);
    EXPECT_EQ(Error.Kind, TWorkbookErrorKind::WriteError);
    try {
        WriteWorkbook(Old, {Sheet});
        // Reached only if the linked writer accepts the name, which would leave no message to
        // compare.
        FAIL() << "no error";
    } catch (const EExcelWriteError& Linked) {
        EXPECT_EQ(Error.Message, Linked.Message());
    }
}
