/*
 * Forwards the workbook calls to routines of a module loaded on first use. Each function passes in
 * a TWorkbookError, and Raise turns what comes back into an exception on this side before a result
 * is returned.
 */
#include "platform/spreadsheet/Spreadsheet.h"
#include "platform/spreadsheet/WorkbookRoutines.h"

#include "platform/rtl/LazyModule.h"

#include <new>

namespace {

const TWorkbookRoutines& Routines()
{
    // One module object serves all calls; being a local static, it is set up by the first of them.
    static TLazyModule Module(WorkbookModuleFile, WorkbookEntry, WorkbookVersion);
    try {
        return Module.Routines<TWorkbookRoutines>();
    } catch (const EExcelError&) {
        throw;
    } catch (const Exception& E) {
        throw EExcelError(E.Message());
    }
}

void Raise(const TWorkbookError& AError)
{
    switch (AError.Kind) {
    case TWorkbookErrorKind::None:
        return;
    case TWorkbookErrorKind::ExcelError:
        throw EExcelError(AError.Message);
    case TWorkbookErrorKind::NotInstalled:
        throw EExcelNotInstalled(AError.Message);
    case TWorkbookErrorKind::WriteError:
        throw EExcelWriteError(AError.Message);
    case TWorkbookErrorKind::FileBlocked:
        throw EExcelErrorFileBlocked(AError.Message);
    case TWorkbookErrorKind::NoMemory:
        throw std::bad_alloc();
    // These kinds, and a value outside the enumeration, end in the plain Exception below.
    case TWorkbookErrorKind::Other:
    case TWorkbookErrorKind::Unexpected:
        break;
    }
    throw Exception(AError.Message);
}

} // namespace

std::vector<TWorkbookSheet> ReadWorkbookSheets(const String& FileName, TCellTexts Texts)
{
    std::vector<TWorkbookSheet> Sheets;
    // Starts as None, so a routine that leaves it alone has succeeded.
    TWorkbookError Error;
    Routines().ReadSheets(FileName, Texts, Sheets, Error);
    Raise(Error);
    return Sheets;
}

TGrid ReadNamedSheet(const String& FileName, const QStringList& Names, TCellTexts Texts)
{
    TGrid Grid;
    TWorkbookError Error;
    Routines().ReadNamed(FileName, Names, Texts, Grid, Error);
    Raise(Error);
    return Grid;
}

int ReadWorkbookActiveSheet(const String& FileName)
{
    int Sheet = 0;
    TWorkbookError Error;
    Routines().ReadActiveSheet(FileName, Sheet, Error);
    Raise(Error);
    return Sheet;
}

void WriteWorkbook(const String& FileName, const std::vector<TSheetToWrite>& Sheets)
{
    TWorkbookError Error;
    Routines().Write(FileName, Sheets, Error);
    Raise(Error);
}

void ReplaceWorkbookSheet(const String& FileName, int SheetIndex, const TGrid& Cells,
                          bool KeepNumbers)
{
    TWorkbookError Error;
    Routines().ReplaceSheet(FileName, SheetIndex, Cells, KeepNumbers, Error);
    Raise(Error);
}
