/*
 * Keeps the long-lived reader-writers of project files and ties their life to the settings. The
 * main one is made at its first use and needs settings to exist; while it is active, a caller can
 * get a second one for a load within that load. Making a reader also reads a definition file and
 * so changes the global definition version, which is why that version is noted or put back around
 * each creation. The hooks registered here free both readers and supply the version number for
 * project summaries.
 */
#include "cadfile/RegisterCadFile.h"

#include "cadfile/CadFileServices.h"
#include "cadfile/IoCadFile.h"
#include "document/Drawing.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/ProgramState.h"

#include <memory>

namespace {

// A static inside a function is made at the first call, so no other file's start-up order matters.
std::unique_ptr<TIoCadFile>& Reader()
{
    static std::unique_ptr<TIoCadFile> reader;
    return reader;
}

// The version of the program's own definition, kept when the reader is made: foreign
// definitions read later change the engine's last one.
int& ProgramDefVersion()
{
    static int version = 0;
    return version;
}

} // namespace

TIoCadFile* ProgramCadFile()
{
    // Made at first use: most settings objects (tests, tools) never read a project.
    TDefsObject* defs = Defs();
    if (!Reader() && defs) {
        Reader() = std::make_unique<TIoCadFile>(QStringLiteral("DEF.SYM"), true, false,
                                                ProgramFolder(), String());
        ProgramDefVersion() = IoDefFileVersion;
        Reader()->UseSymbolCache = defs->UseCacheForSymbols();
    }
    return Reader().get();
}

std::unique_ptr<TIoCadFile>& NestedReader()
{
    static std::unique_ptr<TIoCadFile> reader;
    return reader;
}

void FreeProgramCadFile()
{
    // Both go together; the next ProgramCadFile() call builds a new reader and notes its
    // definition version again.
    NestedReader().reset();
    Reader().reset();
}

TIoCadFile* IdleCadFile()
{
    TIoCadFile* io = ProgramCadFile();
    if (!io || !io->Active)
        return io;
    if (!NestedReader()) {
        // The outer load is still running and counts on its own definition version, which the
        // constructor below overwrites.
        const int version = IoDefFileVersion;
        NestedReader() = std::make_unique<TIoCadFile>(QStringLiteral("DEF.SYM"), true, false,
                                                      ProgramFolder(), String());
        IoDefFileVersion = version;
        NestedReader()->UseSymbolCache = io->UseSymbolCache;
    }
    // There is no third level: callers must handle nullptr.
    return NestedReader()->Active ? nullptr : NestedReader().get();
}

void RegisterCadFile()
{
    RegisterSettingsHook(
        String::fromUtf16(CadFileSettingsHookName),
        {[](TDefsObject&) { FreeProgramCadFile(); }, [](TDefsObject&) { FreeProgramCadFile(); }});
    // The summary of a zipped project names the version of the program's definition, which the
    // reader-writer reads when it is made.
    SetDefinitionVersionHook([] {
        // Called for its effect: it makes the reader, and with it the noted version, if settings
        // allow.
        ProgramCadFile();
        return String::number(Reader() ? ProgramDefVersion() : IoDefFileVersion);
    });
}

THookList CadFileHooks()
{
    return {
        {"settings hook: program file reader", "files_cadfile",
         [] { return HasSettingsHook(String::fromUtf16(CadFileSettingsHookName)); }},
        {"definition version of project files", "files_cadfile", &HasDefinitionVersionHook},
        {"PDF export of saved documents", "printing",
         [] { return bool(CadFileServices().ExportPdf); }},
        {"DWG/DXF export and import", "dwgdxf",
         [] { return CadFileServices().ExportDwgDxf && CadFileServices().ImportDwgDxf; }},
        {"symbol cache of symbol loads", "library",
         [] { return bool(CadFileServices().SymbolCache); }},
        {"library aliases of symbol names", "library",
         [] {
             return CadFileServices().ResolveLibraryAlias && CadFileServices().FindInAliasFolders;
         }},
        {"save password question of protected projects", "docwindow",
         [] { return bool(CadFileServices().CheckProjectPassword); }},
    };
}
