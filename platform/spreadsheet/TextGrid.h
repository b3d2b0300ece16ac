#pragma once

// Separated text as a grid: one row a line, values split at one separator character. A value
// may stand in the quote character or in apostrophes, a doubled quote inside standing for one;
// blanks and control characters before a value are skipped, those inside and after it kept.

#include "platform/rtl/TextEncoding.h"
#include "platform/spreadsheet/Spreadsheet.h"

// AcrossLines lets a value in the quote character hold line breaks (one left unclosed stays on
// its line, so a stray quote cannot swallow the rest of the file).
TGrid TextToGrid(const String& Text, QChar Separator, QChar Quote = u'"', bool AcrossLines = true);
// The values of one line.
TRow SplitTextLine(const String& Line, QChar Separator, QChar Quote = u'"');
// One line a row, CR LF; a value goes in the quote character (inner ones doubled) only when it
// holds the separator, a line break or control character, or begins with a quote, an apostrophe
// or a blank, which reading would take differently.
String GridToText(const TGrid& Grid, QChar Separator, QChar Quote = u'"');

// The file's text by its byte-order mark, else UTF-8 when it is valid UTF-8, else ANSI. Raises
// EExcelError naming the file and the cause.
TGrid ReadTextGrid(const String& FileName, QChar Separator, QChar Quote = u'"');
// Written beside the file and renamed over it, so a failure leaves an old file as it was;
// failures raise.
void WriteTextGrid(const String& FileName, const TGrid& Grid, TTextEncoding Encoding,
                   QChar Separator, QChar Quote = u'"');
