#pragma once

#include "platform/rtl/Types.h"

// The bracketed macros of the program's macro socket and of the desktop verbs:
// "[open("/path/plant.pro")][print()]". One command is taken off the front per call.
enum TDdeCommandKind : Byte {
    dc_None,
    dc_New,
    dc_Open,
    dc_Print,
    dc_Close,
    dc_Exit,
    dc_SymbolEdit,
    dc_GetSymbol
};

// Takes the first command off ACommands: true with its kind and argument (OPEN and GETSYMBOL
// only; double quotes dropped, a ")" inside them kept) and the command removed. A single blank
// before a command is taken alone as dc_None. False, ACommands unchanged, at the end of the text
// or on any fault (an unknown or broken keyword, an argument to a command that takes none, a
// missing "]").
bool ParseDdeCommand(String& ACommands, TDdeCommandKind& AKind, String& AArgument);
