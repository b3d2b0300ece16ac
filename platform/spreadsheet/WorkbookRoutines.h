#pragma once

// The workbook reader and writer as their program module answers them
// (platform/rtl/LazyModule.h): the code that needs FreeXL, libzip and libxlsxwriter, loaded the
// first time a workbook is read or written. Errors come back as their kind and text, raised
// again on this side as the same exception.

#include "platform/spreadsheet/Spreadsheet.h"

inline constexpr const char* WorkbookModuleFile = "MrlSheets.so";
inline constexpr const char* WorkbookEntry = "MrlWorkbookRoutines";
inline constexpr int WorkbookVersion = 1;

enum class TWorkbookErrorKind {
    None,
    ExcelError,
    NotInstalled,
    WriteError,
    FileBlocked,
    Other,     // any other Exception
    NoMemory,  // std::bad_alloc
    Unexpected // anything else: a fault of the module
};

struct TWorkbookError {
    TWorkbookErrorKind Kind = TWorkbookErrorKind::None;
    String Message;
};

struct TWorkbookRoutines {
    int Version;
    void (*ReadSheets)(const String& AFileName, TCellTexts ATexts,
                       std::vector<TWorkbookSheet>& ASheets, TWorkbookError& AError) noexcept;
    void (*ReadNamed)(const String& AFileName, const QStringList& ANames, TCellTexts ATexts,
                      TGrid& AGrid, TWorkbookError& AError) noexcept;
    void (*ReadActiveSheet)(const String& AFileName, int& ASheet, TWorkbookError& AError) noexcept;
    void (*Write)(const String& AFileName, const std::vector<TSheetToWrite>& ASheets,
                  TWorkbookError& AError) noexcept;
    void (*ReplaceSheet)(const String& AFileName, int ASheetIndex, const TGrid& ACells,
                         bool AKeepNumbers, TWorkbookError& AError) noexcept;
};
