#include "KvnDefs.h"

#include "ToolUtil.h"

#include "foundation/Paths.h"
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
    if (folder != FHomeDirectory)
        FLibraries.reset();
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
    static const char* const keys[] = {"ProjectPath",  "SymbolPath", "UnitPath",     "DatabasePath",
                                       "StandardPath", "ListPath",   "TemplatePath", "ScriptsPath"};
    if (int(kind) < 0 || int(kind) >= int(std::size(keys)))
        return {};
    if (!FLibraries) {
        String home;
        try {
            home = HomeDirectory();
        } catch (const Exception&) {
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
        FLibraries = values;
    }
    return FLibraries->value(int(kind));
}

TKvnDefs& KvnDefs()
{
    static TKvnDefs defs;
    return defs;
}
