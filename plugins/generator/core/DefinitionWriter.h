#pragma once
// A project definition file written from rows: the sheet form (head block, data block, page
// block) or the record form (RECTYPE, TAG, VALUE rows), as the generator reads them again.

#include "platform/rtl/Types.h"

#include "platform/spreadsheet/Spreadsheet.h"

class TConfigDump;
class TKvnOle;
class TTagListRows;

enum : int {
    rfAlwaysNameRows = 2,
    rfCaptionRows = 4
};

TGrid DefinitionSheetGrid(const TTagListRows& rows, const String& baseDir, const TConfigDump& dump,
                          int rowFlags);
// kvn: for the model data of the project's first page; null writes none.
TGrid DefinitionRecordGrid(const TTagListRows& rows, TKvnOle* kvn);
