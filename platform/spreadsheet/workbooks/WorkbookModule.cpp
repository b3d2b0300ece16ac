/*
 * Wraps the workbook reader and writer in a table of plain function pointers that a host fetches
 * through one exported C symbol. Each routine hands its work to Guard, which turns an exception
 * into an error kind and a text, so nothing is thrown across the module boundary. Results go back
 * through reference parameters.
 */
#include "platform/spreadsheet/WorkbookRoutines.h"
#include "platform/spreadsheet/workbooks/WorkbookFiles.h"

#include <new>

namespace {

// Runs AWork; an exception becomes its kind and text.
template <class F> void Guard(TWorkbookError& AError, F AWork) noexcept
{
    // The first matching handler wins, so the narrower kinds must stay above EExcelError and
    // Exception, or those could take them over. On success AError is left untouched, so the caller
    // has to pass one that already means "no error".
    try {
        AWork();
        return;
    } catch (const EExcelErrorFileBlocked& E) {
        AError = {TWorkbookErrorKind::FileBlocked, E.Message()};
    } catch (const EExcelWriteError& E) {
        AError = {TWorkbookErrorKind::WriteError, E.Message()};
    } catch (const EExcelNotInstalled& E) {
        AError = {TWorkbookErrorKind::NotInstalled, E.Message()};
    } catch (const EExcelError& E) {
        AError = {TWorkbookErrorKind::ExcelError, E.Message()};
    } catch (const Exception& E) {
        AError = {TWorkbookErrorKind::Other, E.Message()};
    } catch (const std::bad_alloc&) {
        AError = {TWorkbookErrorKind::NoMemory, String()};
    } catch (const std::exception& E) {
        AError = {TWorkbookErrorKind::Unexpected, QString::fromLocal8Bit(E.what())};
    } catch (...) {
        AError = {TWorkbookErrorKind::Unexpected, QStringLiteral("the workbook module failed")};
    }
}

void ReadSheets(const String& AFileName, TCellTexts ATexts, std::vector<TWorkbookSheet>& ASheets,
                TWorkbookError& AError) noexcept
{
    Guard(AError, [&] { ASheets = workbook_files::ReadWorkbookSheets(AFileName, ATexts); });
}

void ReadNamed(const String& AFileName, const QStringList& ANames, TCellTexts ATexts, TGrid& AGrid,
               TWorkbookError& AError) noexcept
{
    Guard(AError, [&] { AGrid = workbook_files::ReadNamedSheet(AFileName, ANames, ATexts); });
}

void ReadActiveSheet(const String& AFileName, int& ASheet, TWorkbookError& AError) noexcept
{
    Guard(AError, [&] { ASheet = workbook_files::ReadWorkbookActiveSheet(AFileName); });
}

void Write(const String& AFileName, const std::vector<TSheetToWrite>& ASheets,
           TWorkbookError& AError) noexcept
{
    Guard(AError, [&] { workbook_files::WriteWorkbook(AFileName, ASheets); });
}

void ReplaceSheet(const String& AFileName, int ASheetIndex, const TGrid& ACells, bool AKeepNumbers,
                  TWorkbookError& AError) noexcept
{
    Guard(AError, [&] {
        workbook_files::ReplaceWorkbookSheet(AFileName, ASheetIndex, ACells, AKeepNumbers);
    });
}

// The order of the initializers must follow the order of the members of TWorkbookRoutines.
const TWorkbookRoutines Routines{WorkbookVersion,  &ReadSheets, &ReadNamed,
                                 &ReadActiveSheet, &Write,      &ReplaceSheet};

} // namespace

// C linkage keeps the name unmangled for lookup. The pointer leads to a static object and is valid
// only while the module stays loaded.
extern "C" __attribute__((visibility("default"))) const void* MrlWorkbookRoutines()
{
    return &Routines;
}
