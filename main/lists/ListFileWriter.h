#pragma once

// The list file writer: a list of a document window's project into a separated-text,
// fixed-column, XML or workbook file, with the fields and format of a list definition. Every cell
// is evaluated once into a table; widths are measured on that table and the file is written from
// it, so line counters and totals advance once per row.

#include "lists/ListDefinition.h"
#include "platform/spreadsheet/Spreadsheet.h"
#include "symbols/DataField.h"

#include <QStringList>

#include <functional>
#include <vector>

class TDocWindow;
class TListMaster;

// One written field, linked through the window's evaluator.
struct TFieldOptions {
    String Name;
    int16_t DataNo = 0;
    int FieldWidth = 16;
    int ReqWidth = 16;
    // High byte the option byte; the evaluator's bits below (16 figure field).
    Word DataStatus = 0;
    TDfOptions* OptionsEx = nullptr;
    TDataFunction DataFunction;

    String DisplayName() const;
    Byte Options() const { return Byte(DataStatus >> 8); }
    bool IsFigure() const { return (DataStatus & 16) != 0; }
    bool KeepLineBreaks() const { return (Options() & 16) != 0; }
};

// The evaluated list: header values and one text per data field and row.
struct TListFileTable {
    TPageFunction ListFunction = pf_Part;
    std::vector<TFieldOptions> HeaderFields;
    std::vector<TFieldOptions> Fields;
    QStringList HeaderValues;
    std::vector<QStringList> Rows;
};

// The name an XML attribute gets for a raw name: blanks "_", "=+" "Ref.", any other character a
// name cannot hold "_", and "_" before a leading digit, "-" or ".".
String XmlAttributeName(const String& ARawName);
// A value quoted for the separated form: empty values and those holding a control character, a
// blank, a double quote or the separator are put in double quotes.
String QuoteListCell(const String& AValue, QChar ASeparator);

// The file texts of a table (CR LF line ends; the writer encodes them).
String FormatSeparatedList(const TListFileTable& ATable, const TListFileFormatOptions& AFormat,
                           QChar ASeparator);
// Column optimisation widens the fields; a value beyond its width raises its ReqWidth.
String FormatFixedList(TListFileTable& ATable, const TListFileFormatOptions& AFormat);
String FormatXmlList(const TListFileTable& ATable, const TListFileFormatOptions& AFormat);
TGrid ListSpreadsheetGrid(const TListFileTable& ATable, const TListFileFormatOptions& AFormat);

// Writes the table in the definition's format (external programs as separated text with
// ASeparator). False after showing the error (text 1257 and the cause, or the workbook's
// message); a too-narrow column is reported after writing (text 1256 per field) and answers false.
bool WriteListTable(TListFileTable& ATable, const TListFileFormatOptions& AFormat,
                    const String& AFileName, QChar ASeparator);

// The multiple choice of the PLCs to list: AItems ("All PLCs" first, then the names), AIndex the
// row preselected; the chosen rows out, ascending. False when cancelled. Registered by the list
// dialogs; without it a project of several PLCs writes no PLC list.
using TListFilePlcChooser =
    std::function<bool(const QStringList& AItems, int AIndex, QList<int>& AChosen)>;
void SetListFilePlcChooser(TListFilePlcChooser AChooser);

// The rows of the definition's list in the window's project, each cell evaluated once. False when
// the database confirmation is refused, the PLC choice cancelled or the list errors left no rows.
bool LoadListTable(TDocWindow& AWindow, TListDefinition& ADefinition, TListFileTable& ATable);

// The dialog's OK step: loads and writes the list into AFileName.
bool WriteListFile(TDocWindow& AWindow, TListDefinition& ADefinition, const String& AFileName);
// A list file from a definition file, no window shown: the extension of AListFileName chooses
// workbook (.xls, .xlsx) or XML, .txt and .csv keep the definition's column choice.
bool WriteListFileByDefinition(const String& AListFileName, TDocWindow& AWindow,
                               TPageFunction AListFunction, const String& ADefinitionFileName);
