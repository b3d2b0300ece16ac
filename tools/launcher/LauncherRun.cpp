#include "tools/launcher/LauncherRun.h"

#include "tools/launcher/LauncherSwitches.h"
#include "tools/launcher/LauncherTexts.h"
#include "tools/launcher/ProgramStart.h"

#include "foundation/Paths.h"
#include "foundation/Version.h"

#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"
#include "platform/system/RegistryStore.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace {

const char* const LineBreak = "\r\n";

String FilePathsSection()
{
    return QStringLiteral("FilePaths");
}

// The name of an exception's class as the error output shows it.
String TypeName(const std::exception& error)
{
    const char* mangled = typeid(error).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return QString::fromUtf8(status == 0 && name ? name.get() : mangled);
}

// The existing file a name gives, found without regard to case; empty when it names none.
String ExistingFile(const String& name)
{
    String found;
    if (name.isEmpty() || !FindFileNoCase(name, found) || !QFileInfo(found).isFile())
        return {};
    return QFileInfo(found).absoluteFilePath();
}

// A new settings file holds only the UTF-16LE byte-order mark, so the entries written into it
// later are Unicode.
bool CreateUnicodeFile(const String& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return QFileInfo(fileName).isFile();
    return file.write("\xFF\xFE", 2) == 2 && file.flush();
}

class TLauncherRun {
public:
    TLauncherRun(const QStringList& arguments, const String& programFile, ILauncherUI& ui,
                 const TRegistryStore& registry)
        : FArguments(arguments), FProgramFile(programFile), FUI(ui), FRegistry(registry),
          FTexts(QFileInfo(programFile).absolutePath())
    {}

    int Run()
    {
        if (FArguments.isEmpty()) {
            FUI.ShowMessage(LauncherUsageText(
                FTexts.Text(12), QStringLiteral("Dresmo build %1").arg(ProgramVersionText())));
            return 0;
        }
        String home;
        String system;
        ResolveSystemFolder(home, system, FArguments, FProgramFile);
        FTexts.ReadLanguageIni(home);
        FIniFile = FileInFolder(home, QStringLiteral("Dresmo.ini"));
        if (!QFileInfo(FIniFile).exists() && !CreateUnicodeFile(FIniFile)) {
            FUI.ShowMessage(FTexts.Text(9));
            return 1;
        }
        FSwitches = ParseLauncherSwitches(FArguments);
        if (FSwitches.ID.isEmpty()) {
            FUI.ShowMessage(FTexts.Text(10));
            return 1;
        }
        const String program = FindProgram();
        if (program.isEmpty())
            return 1;
        if (StartWithVerb(program, FSwitches.OPERATION,
                          LauncherProgramArguments(FSwitches.ID, FSwitches.PARM)))
            return 0;
        WritePath(String());
        FUI.ShowMessage(FTexts.Text(1) + QLatin1String(LineBreak) + program + u' ' +
                        ParameterText());
        return 1;
    }

private:
    // The /PARM value as the program's command line carries it.
    String ParameterText() const
    {
        if (FSwitches.ID == QLatin1String("EUROLINK"))
            return u'"' + FSwitches.PARM + u'"';
        return FSwitches.PARM;
    }

    void WritePath(const String& path)
    {
        TIniFile(FIniFile).WriteString(FilePathsSection(), FSwitches.ID, path);
    }

    // The stored path when it still names a file, else the search's result, which is stored.
    String FindProgram()
    {
        const String stored = TIniFile(FIniFile).ReadString(FilePathsSection(), FSwitches.ID,
                                                            QStringLiteral("ERROR"));
        // Only full paths are stored; a relative one would be found in whatever the current
        // folder is.
        if (IsAbsoluteFileName(stored)) {
            const String found = ExistingFile(stored);
            if (!found.isEmpty())
                return found;
        }
        const String path = Search();
        if (!path.isEmpty())
            WritePath(path);
        return path;
    }

    String Search()
    {
        if (!FSwitches.REGPATH.isEmpty() && !FSwitches.REGKEY.isEmpty()) {
            const String value = ReadRegistry();
            String found = ExistingFile(value);
            if (found.isEmpty() && !FSwitches.FILE.isEmpty() && !value.isEmpty()) {
                const bool separated = value.endsWith(u'\\') || value.endsWith(u'/');
                found = ExistingFile(value + (separated ? "" : "\\") + FSwitches.FILE);
            }
            if (!found.isEmpty())
                return found;
        }
        const String notFound = FTexts.Text(8) + FSwitches.ID;
        if (FSwitches.FILE.isEmpty()) {
            FUI.ShowMessage(notFound);
            return {};
        }
        const String& id = FSwitches.ID;
        const QStringList texts{FTexts.Text(2),      FTexts.Text(3) + id, FTexts.Text(13),
                                FTexts.Text(14),     FTexts.Text(6) + id, FSwitches.FILE,
                                FTexts.Text(7) + id, FTexts.Text(15),     FTexts.Text(16),
                                FTexts.Text(4)};
        const String found = ExistingFile(FUI.FindProgram(texts));
        if (found.isEmpty())
            FUI.ShowMessage(notFound);
        return found;
    }

    // The value /REGKEY under the key /REGPATH, whose first part names the root.
    String ReadRegistry()
    {
        const String& path = FSwitches.REGPATH;
        const qsizetype slash = path.indexOf(u'\\');
        const String rootName = slash < 0 ? String() : path.left(slash);
        const String keyPath = slash < 0 ? String() : path.mid(slash);
        std::optional<TRegistryRoot> root = RegistryRootFromName(rootName);
        if (!root) {
            FUI.ShowMessage(Format(FTexts.Text(11), {rootName}));
            root = TRegistryRoot::LocalMachine;
        }
        return FRegistry.ReadString(*root, keyPath, FSwitches.REGKEY);
    }

    const QStringList& FArguments;
    const String FProgramFile;
    ILauncherUI& FUI;
    const TRegistryStore& FRegistry;
    TLauncherTexts FTexts;
    String FIniFile;
    TLauncherSwitches FSwitches;
};

} // namespace

String LauncherUsageText(const String& text12, const String& buildLine)
{
    const String regPath =
        QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Office\\12.0\\InstallRoot");
    const QStringList lines{
        QStringLiteral("Version V0.23"),
        String(),
        text12,
        String(),
        buildLine,
        String(),
        QStringLiteral("Mulige parametre: /ID /REGPATH /REGKEY /FILE /PARM /OPERATION"),
        String(),
        QStringLiteral("/ID"),
        QStringLiteral("Skal altid angives. Bruges til at identificere en sti i Dresmo.ini"),
        QStringLiteral("Navngiv så det er program-sigende, eks. /IDWord12"),
        String(),
        QStringLiteral("/REGPATH"),
        QStringLiteral("Hvis et program skal findes via registreringsdatabase, så skal denne "
                       "parameterbruges."),
        QStringLiteral("Hvis denne parameter benyttes, skal /REGKEY også sættes."),
        QStringLiteral("/REGPATH\"") + regPath + u'"',
        QStringLiteral("En passende /REGKEY ville være /REGKEYPATH"),
        QStringLiteral("Hvis denne værdi i registreringsdatabase stadig ikke er fyldetsgørende,"),
        QStringLiteral("så vil der blive forsøgt med at tilføje værdien af /FILE"),
        QStringLiteral("En passende værdi til /FILE vil være /FILE\"WINWORD.EXE\""),
        String(),
        QStringLiteral("/REGKEY"),
        QStringLiteral("Er det nøglenavn som der skal findes under den angivede /REGPATH"),
        String(),
        QStringLiteral("/FILE"),
        QStringLiteral("Bruges til at angive hvilke filnavn som det ønskede program har"),
        String(),
        QStringLiteral("/PARM"),
        QStringLiteral("Hvis det ønskede program skal kaldes med parameter så angives de her. "
                       "Husk at bruge \" rundt om parametrene, hvis der er mere end 1 "
                       "parameter..."),
        String(),
        QStringLiteral("/OPERATION"),
        QStringLiteral("Hvordan skal programmet kaldes? Hvis denne parameter ikke sættes er "
                       "default er /OPERATIONopen"),
        QStringLiteral("Mulige værdier er: edit, explorer, find, open, print, properties."),
        QStringLiteral("Hvis et program bare skal startes tilrådes det ikke at angive denne "
                       "parameter"),
        String(),
        String(74, u'*'),
        String(),
        QStringLiteral("Eksempel på at finde word: via registreringsdatabasen"),
        QStringLiteral("Dresmo.exe /IDWord12 /REGPATH\"") + regPath +
            QStringLiteral(" /REGKEYPATH /FILEWINWORD.EXE"),
        String(),
        QStringLiteral("Eksempel på at finde word: via filsøgning"),
        QStringLiteral("Dresmo.exe /IDWord /FILEWINWORD.EXE"),
    };
    return lines.join(QLatin1String(LineBreak));
}

int RunLauncher(const QStringList& arguments, const String& programFile, ILauncherUI& ui,
                const TRegistryStore& registry)
{
    try {
        return TLauncherRun(arguments, programFile, ui, registry).Run();
    } catch (const ELauncherLanguageError& e) {
        ui.ShowMessage(e.Message());
    } catch (const std::exception& e) {
        std::fprintf(stdout, "%s: %s\n", qUtf8Printable(TypeName(e)), e.what());
        std::fflush(stdout);
    }
    return 1;
}
