#pragma once

#include "platform/rtl/Hooks.h"

class TIoCadFile;

// The name of the settings hook that makes and frees the program's reader-writer.
constexpr char16_t CadFileSettingsHookName[] = u"program file reader";

// The program's one reader-writer of its own files (on "SYM.DEF" of the program folder), made
// at its first use while the settings exist and freed when they are saved; none without them.
TIoCadFile* ProgramCadFile();
// Frees it now, so the next use makes it anew (tests that change the program folder).
void FreeProgramCadFile();
// A reader-writer that is not reading now: the program's, or while that one reads, a second one
// for a load inside its load (the DWG/DXF import's plug-in reads symbol files meanwhile);
// nullptr without settings or when both are busy.
TIoCadFile* IdleCadFile();

// Registers the settings hook and the definition version that project files carry. Idempotent;
// called by RegisterAll() only.
void RegisterCadFile();

// The services the reader-writer declares for higher libraries.
THookList CadFileHooks();
