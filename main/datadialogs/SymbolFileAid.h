#pragma once

// The data dialog's maintenance aid (Ctrl+Shift+click on the symbol name): the symbol's library
// file in the text editor, or, when the file is gone, its block from the project file written to
// a temporary file.

#include "platform/rtl/Types.h"

// The text editor of [DataDialog] "TextEditor" in the user's settings, "xdg-open" by default.
String TextEditorProgram();
// Starts the editor with the file as its one argument (never through a shell).
bool StartTextEditor(const String& AFile, String& AError);

// The block of the project file that starts with ".KvnCADSymbol <name>" up to the first blank
// line, headed by where it was found, written as UTF-8 with a byte-order mark into the program's
// private temporary folder. Empty with AError naming the file when reading or writing failed;
// empty without an error when the project holds no such block (or is no text file).
String WriteSymbolFromProject(const String& AProjectFile, const String& ASymbolName,
                              String& AError);

// The whole aid for the symbol file AHint (the symbol label's hint) of the project AProjectFile:
// asks before opening the original of an altered symbol, shows every error naming its file.
void OpenSymbolFileAid(const String& AHint, const String& AProjectFile);
