#pragma once
// The C boundary of a command-declaration library (ORMID.so and the other program types'):
// five routines the program binds by ordinal. Linux libraries have no ordinals, so each ordinal
// stands for the export name at its place in CmdLibraryOrdinalNames.

#include <cstdint>

extern "C" {
// 1: copies the library's 293 status words into status.
using TGetCmdsProc = void(uint16_t* status);
// 2: writes the shortcut file of shortCuts (293 entries, entry 0 unused).
using TCmdShortCutsToFileProc = void(const uint16_t* shortCuts, const char16_t* fileName);
// 3: reads the shortcut file into shortCuts; *loaded is 1 when it was read, else 0.
using TCmdShortCutsFromFileProc = void(uint16_t* shortCuts, const char16_t* fileName,
                                       uint8_t* loaded);
// 4: writes the library's command-id file.
using TCmdIdsToFileProc = void(const char16_t* fileName);
// 5 (optional): the edition the library serves.
using TGetOemTypeProc = uint32_t();
}

inline constexpr const char* CmdLibraryOrdinalNames[] = {
    "GetCmds", "CmdShortCutsToFile", "CmdShortCutsFromFile", "CmdIdsToFile", "GetOemType"};
