#pragma once
// The main program's folders as a tool sees them: system (program) folder, home (settings)
// folder and the library folders of the main settings file.

#include "platform/rtl/Types.h"

#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

class TKvnDefs {
public:
    // Library kinds of [Libraries] in the main settings file.
    enum TLibrary {
        ProjectPath,
        SymbolPath,
        UnitPath,
        DatabasePath,
        StandardPath,
        ListPath,
        TemplatePath,
        ScriptsPath
    };

    // The system folder is the program folder; the home folder is GetHomeDir in a program and
    // stays empty inside a plug-in library until the host sets it.
    TKvnDefs();

    // Raises "HomeDir not set" inside a library while empty.
    String HomeDirectory();
    void SetHomeDirectory(const String& folder);
    String SystemDirectory();
    void SetSystemDirectory(const String& folder) { FSystemDirectory = folder; }

    // The folder configured for the kind (read once from "KVNCAD.INI" of the home folder); empty
    // on any failure. It may hold folder macros.
    String GetLibrary(TLibrary kind);

    // The library aliases of [LibraryAlias] in "KVNCAD.INI" of the home folder, read once: name
    // and value in the file's order. Empty on any failure.
    const std::vector<std::pair<String, String>>& Aliases();
    // The value of an alias, its name compared without case; empty when there is none.
    String Alias(const String& name);

private:
    String FSystemDirectory;
    String FHomeDirectory;
    std::optional<QStringList> FLibraries;
    std::optional<std::vector<std::pair<String, String>>> FAliases;
};

// The one instance the plug-in's code shares.
TKvnDefs& KvnDefs();
