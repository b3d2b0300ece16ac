#pragma once

// What the reader-writer of the program's own files hands over to other subsystems or asks of
// them. Each service is registered at start-up by the library that provides it; a missing one
// makes its operation fail with a message naming it, never pretend to work.

#include "platform/rtl/SysUtils.h"

#include <functional>

class TDocPage;
class TDrawing;
class TObject;
class TStream;

struct TCadFileServices {
    // The gauge of the active document window (AWindowGauge) or a progress bar in the main
    // window's status bar: started with its maximum, stepped by AStep, ended.
    std::function<void(int AMax, bool AWindowGauge, bool AZipped)> StartGauge;
    std::function<void(int AStep, bool AWindowGauge)> UpdateGauge;
    std::function<void(bool AWindowGauge, bool AZipped)> EndGauge;
    // Saving to ".PDF" is the document window's PDF export.
    std::function<bool(const String& AFileName, TDrawing* ADrawing, bool ASilent)> ExportPdf;
    // Saving to ".DXF", ".DWG" or ".DWT", and loading them.
    std::function<bool(const String& AFileName, TDrawing* ADrawing, bool ASymbol, bool ASilent)>
        ExportDwgDxf;
    // ASilent: the import takes its remembered choices and shows no window.
    std::function<bool(const String& AFileName, TDrawing* ADrawing, TDocPage* APage, bool ASymbol,
                       TObject* ADataLink, bool ASilent)>
        ImportDwgDxf;
    // The symbol cache: fills AStream with a symbol file's bytes, false to read it from disk.
    std::function<bool(TStream* AStream, const String& AFileName)> SymbolCache;
    // A symbol name with its library alias resolved; empty when no alias applies.
    std::function<String(const String& AFileName)> ResolveLibraryAlias;
    // The symbol library folders that alias definitions name, searched for a bare name.
    std::function<String(const String& ABareName)> FindInAliasFolders;
    // The save password of a project, asked before its first save (false: wrong or cancelled).
    std::function<bool(TDrawing* ADrawing, int ATextId)> CheckProjectPassword;
};

void SetCadFileServices(const TCadFileServices& AServices);
const TCadFileServices& CadFileServices();

// While set (a command file opens a file), loading a DWG or DXF file runs as silent loads do:
// nobody is there to answer the import's dialog.
void SetUnattendedImports(bool AValue);
bool UnattendedImports();

// The export a file name asks a save for: 0 none, 1 PDF, 2 DWG/DXF (".DXF", ".DWG", ".DWT").
int ExportKindOfName(const String& AFileName);

// The moment a save stamps into the file: the system clock unless one is injected (tests).
using TSaveClock = std::function<TDateTime()>;
void SetSaveClock(TSaveClock AClock);
TDateTime SaveClockNow();

// The steps of writing a file, for injected failures: a hook answering true makes that step
// fail as its system call would.
enum class TSaveStep {
    Backup,
    Create,
    Records,
    Close,
    FinishBackup
};
using TSaveFaultHook = std::function<bool(TSaveStep AStep)>;
void SetSaveFaultHook(TSaveFaultHook AHook);
