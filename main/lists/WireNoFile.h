#pragma once

// The wire-number file: one line per wire-number marker wanted (one or two per wire, or one per
// connected pin), optionally grouped by the colour and width of the wires with header lines,
// written as plain text, separated text or a workbook. The options are the project's
// wire-number settings; which symbols count is the caller's (selection or whole project).

#include "platform/rtl/Types.h"

#include <QStringList>

#include <vector>

class TDocPage;
class TDrawing;
class TGdrSymbol;
class TWireNoData;

// By the upper-cased extension: ".CSV" separated, ".XLS" and ".XLSX" workbooks, else text.
enum TWireNoFileKind {
    wfk_Text,
    wfk_Separated,
    wfk_Xls,
    wfk_Xlsx
};
TWireNoFileKind WireNoFileKind(const String& AFileName);

// A symbol offered to the writer with the page it lies on (nil when none).
struct TWireNoSource {
    TGdrSymbol* Symbol = nullptr;
    TDocPage* Page = nullptr;
};
// Every symbol of every page in page order.
std::vector<TWireNoSource> ProjectWireNoSource(const TDrawing& ADrawing);

struct TWireNoFileResult {
    // False with Error naming the file when the file could not be made or written; the symbols
    // are then not marked written and an older file of that name stays as it was.
    bool Ok = true;
    // A file was written (none when the source holds no wire-number symbol).
    bool Created = false;
    String Error;
    // The lines as written, unquoted (the workbook's cells).
    QStringList Lines;
};

// AAll writes every wire-number symbol, otherwise only those not yet written to a file. The
// written symbols (and those skipped) are marked written only after the whole file is in place.
TWireNoFileResult WriteWireNoFile(TDrawing& ADrawing, const TWireNoData& ASettings,
                                  const std::vector<TWireNoSource>& ASource, bool AAll,
                                  const String& AFileName);
