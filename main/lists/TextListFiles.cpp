// Separated text list files: one row a line, one separator character between the values.

#include "lists/ExcelIO.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/spreadsheet/TextGrid.h"

namespace {

// Code 0 stands for the list separator of the user's locale.
QChar Separator(QChar ASeparator)
{
    return ASeparator.isNull() ? FormatSettings().ListSeparator : ASeparator;
}

} // namespace

// Every normal return is true; a failed write can show itself here only as an exception from
// WriteTextGrid.
bool WriteTextListFile(const String& AFileName, const TGrid& AGrid, TTextEncoding AEncoding,
                       QChar ASeparator)
{
    WriteTextGrid(AFileName, AGrid, AEncoding, Separator(ASeparator));
    return true;
}

bool WriteTextListFileAnsi(const String& AFileName, const TGrid& AGrid, QChar ASeparator)
{
    return WriteTextListFile(AFileName, AGrid, TTextEncoding::Ansi, ASeparator);
}

bool ReadTextListFile(const String& AFileName, TGrid& AGrid, QChar ASeparator)
{
    // Cleared first, so that a failed read leaves an empty grid and not the caller's old rows. The
    // reason for the failure is dropped.
    AGrid.clear();
    try {
        AGrid = ReadTextGrid(AFileName, Separator(ASeparator));
        return true;
    } catch (const Exception&) {
        return false;
    }
}

// Splits at the list's own delimiter, so the caller must set it beforehand, as LinesToGrid does.
void SplitListLine(TStrings* AList, const String& ALine)
{
    AList->Clear();
    for (const String& value : SplitTextLine(ALine, AList->Delimiter()))
        AList->Add(value);
}

void LinesToGrid(const TStrings* ALines, TGrid& AGrid, QChar ASeparator)
{
    AGrid.clear();
    TStringList values;
    values.SetQuoteChar(u'"');
    values.SetDelimiter(Separator(ASeparator));
    for (int i = 0; i < ALines->Count(); ++i) {
        SplitListLine(&values, ALines->Strings(i));
        TRow row;
        for (int v = 0; v < values.Count(); ++v)
            row.push_back(values.Strings(v));
        // An empty line adds a row too, so row n belongs to line n.
        AGrid.push_back(std::move(row));
    }
}

void ConvertTextListToExcel(const String& ASource, const String& ATarget, QChar ASeparator)
{
    // Errors are not caught here, unlike in ReadTextListFile, and reach the caller.
    WriteGridToExcel(ATarget, ReadTextGrid(ASource, Separator(ASeparator)), false, String());
}
