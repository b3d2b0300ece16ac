#pragma once

// What the project code needs from the subsystems above it: list files (the lists subsystem)
// and the error message box (the user interface). The program registers them at start-up;
// project code never opens files of those kinds or dialogs itself.

#include "platform/rtl/Types.h"

#include <QList>
#include <QStringList>

#include <functional>

// Rows of cells of a list file.
using TListRows = QList<QStringList>;

// Reads a list file into rows (spreadsheets from their first sheet, other files as text with
// ASeparator between the cells); false when the file cannot be read.
using TReadListFileProc =
    std::function<bool(const String& AFileName, TListRows& ARows, QChar ASeparator)>;
// Writes rows into a list file; AOpen leaves it open for the user afterwards. Raises on failure.
using TWriteListFileProc = std::function<void(const String& AFileName, const TListRows& ARows,
                                              QChar ASeparator, bool AOpen)>;
void SetListFileProcs(TReadListFileProc ARead, TWriteListFileProc AWrite);
bool HasListFileProcs();

// Both raise an Exception naming the file when no list-file layer is registered.
bool ReadListFile(const String& AFileName, TListRows& ARows, QChar ASeparator);
void WriteListFile(const String& AFileName, const TListRows& ARows, QChar ASeparator, bool AOpen);
// The extensions .XLS, .XLSX and .XLW in any case: files the spreadsheet layer handles.
bool IsExcelFileName(const String& AFileName);

// Shows AText in the program's error box. Without a registered procedure the text goes to the
// warning log, so no error is lost.
using TErrorMessageProc = std::function<void(const String& AText)>;
void SetErrorMessageProc(TErrorMessageProc AProc);
bool HasErrorMessageProc();
void ErrorMessage(const String& AText);
