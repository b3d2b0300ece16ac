/*
 * Finds the program, home and library folders and keeps what it reads from KVNCAD.INI. GetLibrary
 * and Aliases both look in HomeDirectory, each with its own cache, and SetHomeDirectory drops both
 * caches when the folder changes.
 */
#include "KvnDefs.h"

#include "ToolUtil.h"

#include "foundation/Paths.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"

#include <QFileInfo>

TKvnDefs::TKvnDefs() : FSystemDirectory(GetProgramDir())
{
    if (!ToolRunsInLibrary())
        FHomeDirectory = GetHomeDir();
}

String TKvnDefs::HomeDirectory()
{
    if (FHomeDirectory.isEmpty()) {
        if (ToolRunsInLibrary())
            throw Exception(QStringLiteral("HomeDir not set"));
        FHomeDirectory = GetHomeDir();
    }
    return FHomeDirectory;
}

void TKvnDefs::SetHomeDirectory(const String& folder)
{
    // Setting the same folder again keeps the caches, so it does not reread the file.
    if (folder != FHomeDirectory) {
        FLibraries.reset();
        FAliases.reset();
    }
    FHomeDirectory = folder;
}

String TKvnDefs::SystemDirectory()
{
    if (FSystemDirectory.isEmpty())
        FSystemDirectory = GetProgramDir();
    return FSystemDirectory;
}

String TKvnDefs::GetLibrary(TLibrary kind)
{
    // In the order of TLibrary, whose value indexes this array and the cached list: SymbolPath is
    // 1 and reads keys[1].
    static const char* const keys[] = {"ProjectPath",  "SymbolPath", "UnitPath",     "DatabasePath",
                                       "StandardPath", "ListPath",   "TemplatePath", "ScriptsPath"};
    if (int(kind) < 0 || int(kind) >= int(std::size(keys)))
        return {};
    if (!FLibraries) {
        String home;
        try {
            home = HomeDirectory();
        } catch (const Exception&) {
            // Returned without filling the cache, so a call made after the home folder is set
            // still reads the file.
            return {};
        }
        QStringList values;
        try {
            String file;
            if (FindFileNoCase(JoinPath(home, QStringLiteral("KVNCAD.INI")), file)) {
                TIniFile ini(file);
                for (const char* key : keys)
                    values.append(ini.ReadString(QStringLiteral("Libraries"),
                                                 QString::fromLatin1(key), String()));
            }
        } catch (const Exception&) {
            values.clear();
        }
        // A missing file or a failed read is cached too, as an empty list; value() then gives an
        // empty string for each kind.
        FLibraries = values;
    }
    return FLibraries->value(int(kind));
}

const std::vector<std::pair<String, String>>& TKvnDefs::Aliases()
{
    if (FAliases)
        return *FAliases;
    // Filled before reading, so each early exit below leaves an empty list that is kept until the
    // home folder changes.
    FAliases.emplace();
    try {
        String file;
        if (!FindFileNoCase(JoinPath(HomeDirectory(), QStringLiteral("KVNCAD.INI")), file))
            return *FAliases;
        TIniFile ini(file);
        TStringList lines;
        ini.ReadSectionValues(QStringLiteral("LibraryAlias"), &lines);
        for (int k = 0; k < lines.Count(); ++k)
            FAliases->emplace_back(lines.Names(k), lines.ValueFromIndex(k));
    } catch (const Exception&) {
        FAliases->clear();
    }
    return *FAliases;
}

String TKvnDefs::Alias(const String& name)
{
    for (const auto& [alias, value] : Aliases())
        if (alias.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

TKvnDefs& KvnDefs()
{
    // Built at the first call, which is when the folders are asked for.
    static TKvnDefs defs;
    return defs;
}
