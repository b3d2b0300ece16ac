#pragma once
// Opening a DWG/DXF file: the import plug-in reads the drawing into the project through the
// automation interfaces and calls back, and the callback converts the plain objects it placed.

#include "model/ObjectLists.h"
#include "platform/rtl/SysUtils.h"

#include <memory>

class TDataLink;
class TDocPage;
class TDrawing;
class TObject;
class TSymbols;

namespace kvn {
class TPluginModule;
}

// The results of an import: 0 loaded, 1 failed (message shown, or aborted), 2 cancelled in the
// plug-in's own dialog (nothing loaded, no message); other values are file error codes.
constexpr Word DwgImportLoaded = 0;
constexpr Word DwgImportFailed = 1;
constexpr Word DwgImportCancelled = 2;

// The plug-in's file: "Brask.so" in the program folder.
String DwgImportModuleFileName();
// Loads and initialises the plug-in module; raises "Unable to load dwg/dxf module " + the full
// path when the library has no plug-in entry (the loader's error when it cannot be loaded).
std::unique_ptr<kvn::TPluginModule> LoadDwgImportModule();
// The kept module, loaded on first use; it stays until FreeDwgImportModule.
kvn::TPluginModule& DwgImportModule();
bool DwgImportModuleLoaded();
void FreeDwgImportModule();

// The import proper. A symbol import gets no callback, so no conversion runs; otherwise APage
// ends on the first page of the drawing.
Word RunDwgDxfImportPlugin(const String& AFileName, TDrawing& ADrawing, TDocPage*& APage,
                           bool ASilent, bool ATreatAsSymbol, TObject* ADataLink);
Word ImportDwgDxfFile(const String& AFileName, TDrawing& ADrawing, TDocPage*& APage, bool ASilent,
                      bool ATreatAsSymbol, TObject* ADataLink);

// The symbols whose library type is named by an integer, renamed with that page prefix in front
// ("20#K1"); the list borrows them.
TBorrowedList<TSymbols> CollectAkiaSymbols(TDrawing& ADrawing);

// Fills the import hook of the program file reader.
void RegisterDwgImport();
