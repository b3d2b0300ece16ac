#pragma once

// Handing a list to an outside marking or labelling program: the list is written as separated
// text, optionally transposed, copied to a fixed name in the list folder and the program started
// with it, directly, through the launcher or through a tool definition file holding one command
// per list kind. Commands are split into program and arguments and started without a shell, so a
// file name with blanks, quotes or ";" reaches the program as one argument.

#include "lists/ListFileWriter.h"

#include <functional>

// One program of the dialog's list: its display name and its file text (a command line or a tool
// definition file ending in ".INI").
struct TExternalProgramEntry {
    String Name;
    String FileText;
};

// "PAR", "COM", "TER", "CAB", "PLC", "NET", "CON" for the copy's name; empty for other lists.
String ExternalListKind(TPageFunction AListFunction);
// "Part", "Comp", "Term", "Cable", "PLC", "NET", "CONS": the keys of a tool definition file.
String ToolDefinitionKey(TPageFunction AListFunction);

// Cells split at each ";" outside double quotes (quotes kept); line n of the result holds the
// n-th cells of the input lines, up to the first line without one.
QStringList TransposeListLines(const QStringList& ALines);
// A line without its empty quoted cells: every `""` and `" "` removed.
String WithoutEmptyQuotedCells(const String& ALine);
// The lines of a list file: UTF-16 with its byte-order mark, else the ANSI code page.
QStringList ReadHandOverLines(const String& AFileName);
// UTF-16 little endian with a byte-order mark, CR LF; raises naming the file on failure.
void WriteUtf16ListFile(const String& AFileName, const QStringList& ALines);

// The files of one hand-over: the temporary list and its copy in the list folder.
struct THandOverFiles {
    String TempFile;
    String CopiedFile;
};

// The OK step: the table as separated text with ";" (the heading forced for the marking program)
// into a new temporary file, transposed with AFlipAxes, copied to
// "LastExportToExternalProgram<kind>.csv" in AListFolder (the settings folder when that does not
// exist). False after showing the error.
bool PrepareExternalHandOver(TListFileTable& ATable, const TListFileFormatOptions& AFormat,
                             const TExternalProgramEntry& AEntry, bool AFlipAxes,
                             const String& AListFolder, THandOverFiles& AFiles);

// The marking-print options dialog a tool definition command with " /ID MPrintPro /" asks for.
struct TMarkingOptionsRequest {
    String ToolFile;
    String ListFile;
    String Identifier;
    String Key;
    String Command;
};
// Its result (2 or 3 take ACommand, 4 abandons the hand-over).
using TMarkingOptionsProc =
    std::function<int(const TMarkingOptionsRequest& ARequest, String& ACommand)>;
void SetMarkingOptionsProc(TMarkingOptionsProc AProc);

enum class THandOverResult {
    Started,
    // Reported to the user; the output dialog may close.
    Failed,
    // The options dialog abandoned it; the output dialog stays open.
    Abandoned
};

// The close step: starts the entry's program with the hand-over files.
THandOverResult RunExternalProgram(const TExternalProgramEntry& AEntry, int AItemIndex,
                                   TPageFunction AListFunction, const THandOverFiles& AFiles);

// Splits ACommand (quotes honoured), puts AFileName in place of the first "%filename%" (without
// case) inside its argument and starts the program detached; the launcher named "Dresmo.exe" or
// "dresmo" is the one of the program folder. False when nothing could be started.
bool StartCommandWithFile(const String& ACommand, const String& AFileName, bool& AViaLauncher);
