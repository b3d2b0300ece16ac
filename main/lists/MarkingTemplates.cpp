/*
 * Finds the import templates of a marking-print program and handles the command lines that name
 * them. Loading scans a folder for one list kind and, finding none, installs the defaults and
 * scans again; one table feeds both the setup file and the copied templates. ImportFilterOf takes
 * the template path out of a command, while WithTemplate and WithCsvImport swap a given path
 * within it. The last choice per kind is kept in the setup file, which has to exist before a
 * choice can be stored.
 */
#include "lists/MarkingTemplates.h"

#include "designations/ProjectCallbacks.h"
#include "foundation/CodePage.h"
#include "foundation/FileNames.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

const String SetupFileName = QStringLiteral("MPrintProSetup.ini");
const String OptionsSection = QStringLiteral("MPrintProOptions");

// The folder part of a path written with either separator.
String FolderOf(const String& APath)
{
    // A missing separator gives -1, so the larger position is the last separator of either sort.
    // It stays on the result: C:\t\a.mis gives C:\t\, a bare file name an empty string.
    const qsizetype cut =
        std::max(APath.lastIndexOf(QLatin1Char('/')), APath.lastIndexOf(QLatin1Char('\\')));
    return cut < 0 ? String() : APath.left(cut + 1);
}

QByteArray ReadBytes(const String& AFile, bool& AOk)
{
    QFile file(AFile);
    AOk = file.open(QIODevice::ReadOnly);
    return AOk ? file.readAll() : QByteArray();
}

// The kind goes straight into the wildcard, so Comp searches for KVNComp*.mis. A folder that does
// not exist gives an empty list.
QStringList Matching(const String& AFolder, const String& AListKind)
{
    QStringList paths;
    const QDir dir(AFolder);
    for (const QFileInfo& info : dir.entryInfoList(
             {QStringLiteral("KVN") + AListKind + QStringLiteral("*.mis")}, QDir::Files))
        paths << info.filePath();
    return paths;
}

// Installs the defaults into AFolder; false after showing what failed.
bool InstallDefaults(const String& AFolder, const String& ASettingsFolder)
{
    // The setup file comes first: if it cannot be written, nothing is copied and the caller stops.
    // Single templates that fail further down are shown but still count as success.
    const String setup = JoinPath(ASettingsFolder, SetupFileName);
    try {
        WriteFileAtomically(
            setup, StringToCodePage(MarkingSetupLines(AFolder).join(QStringLiteral("\r\n")) +
                                        QStringLiteral("\r\n"),
                                    0));
    } catch (const Exception&) {
        ErrorMessage(QStringLiteral("Error building:\r\n") + setup);
        return false;
    }
    QDir().mkpath(AFolder);
    for (const TDefaultTemplate& entry : DefaultMarkingTemplates()) {
        const String name = QLatin1String(entry.MisScript);
        String source = JoinPath(ASettingsFolder, name);
        if (!QFileInfo::exists(source))
            source = JoinPath(JoinPath(ProgramFolder(), QStringLiteral("filter")), name);
        const String target = JoinPath(AFolder, name);
        bool read = false;
        const QByteArray bytes = ReadBytes(source, read);
        // Throwing for an unread source brings read and write failures to the same message and
        // keeps an empty file from being written as the template.
        try {
            if (!read)
                throw EFOpenError(source);
            WriteFileAtomically(target, bytes);
        } catch (const Exception&) {
            // One template that cannot be copied leaves the others.
            ErrorMessage(QStringLiteral("ERROR: Can't move:\r\n") + source +
                         QStringLiteral("\r\nto\r\n") + target);
        }
    }
    return true;
}

} // namespace

const std::vector<TDefaultTemplate>& DefaultMarkingTemplates()
{
    // Built on first use and kept until the program ends, so callers may hold the reference.
    // MisScript must begin with KVN and the kind and end in .mis, or Matching will not find the
    // installed copy.
    static const std::vector<TDefaultTemplate> table = {
        {"Cable", "KVNCableSFX10_60S_NE_WS.mis"},
        {"Cable", "KVNCableTHMWRITEON_24.5_100.mis"},
        {"Comp", "KVNComp9_17K_NE_WS.mis"},
        {"Comp", "KVNCompMT30_15_6_WS.mis"},
        {"CONS", "KVNCONSSFC1_12_NE_WS.mis"},
        {"CONS", "KVNCONSTM_I18_NE_WS.mis"},
        {"NET", "KVNNETSFC1_12_NE_WS.mis"},
        {"NET", "KVNNETTM_I18_NE_WS.mis"},
        {"PLC", "KVNPLCETS7_12_50_GE_A4.mis"},
        {"PLC", "KVNPLCETS7_300_GE_A4_1.mis"},
        {"Term", "KVNTermDEK5_5.mis"},
        {"Term", "KVNTermWS12_5.mis"},
    };
    return table;
}

String ImportFilterOf(const String& ACommand)
{
    const String marker = QStringLiteral("-ImportFilter:");
    const qsizetype at = ACommand.indexOf(marker, 0, Qt::CaseInsensitive);
    if (at < 0)
        return String();
    // Everything up to the end of the command is taken, so the filter has to be its last argument.
    String filter = ACommand.mid(at + marker.size());
    while (filter.startsWith(QLatin1Char('\'')))
        filter.remove(0, 1);
    // The double quote closes the whole argument and stands last, so it has to go before the
    // single quotes can be reached: C:/t/KVNCompA.mis''" first loses the " and then both '.
    if (filter.endsWith(QLatin1Char('"')))
        filter.chop(1);
    while (filter.endsWith(QLatin1Char('\'')))
        filter.chop(1);
    // Only the folder is tested, not the template itself. If C:\App\filter\a.mis has no folder,
    // C:\App\shared\filter\a.mis is tried, with the captured separator reused. If that folder is
    // missing too, the path stays as the command gave it.
    if (!QDir(FolderOf(filter)).exists()) {
        static const QRegularExpression filterPart(QStringLiteral("([\\\\/])filter"),
                                                   QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = filterPart.match(filter);
        if (m.hasMatch()) {
            String shared = filter;
            shared.replace(m.capturedStart(), m.capturedLength(),
                           m.captured(1) + QStringLiteral("shared") + m.captured(1) +
                               QStringLiteral("filter"));
            if (QDir(FolderOf(shared)).exists())
                filter = shared;
        }
    }
    return filter;
}

String TemplateDisplayName(const QStringList& ALines, bool& AOk)
{
    for (const String& line : ALines)
        if (line.toUpper().startsWith(QLatin1String("<VARIANT>"))) {
            AOk = true;
            const qsizetype open = line.indexOf(QLatin1Char('>'));
            // The search starts behind the opening tag, so <variant>Rail 5</variant> gives Rail 5.
            // Without a closing tag the rest of the line is the name.
            const qsizetype close = line.indexOf(QLatin1Char('<'), open + 1);
            return close < 0 ? line.mid(open + 1) : line.mid(open + 1, close - open - 1);
        }
    AOk = false;
    return String();
}

String DefaultMarkingFilterFolder()
{
    return JoinPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
                    QStringLiteral("Weidmueller/M-Print PRO/filter/"));
}

QStringList MarkingSetupLines(const String& ATemplateFolder)
{
    String folder = ATemplateFolder;
    if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('/');
    QStringList lines{QStringLiteral("[TypeOfList]")};
    // Each line ends with the template path in doubled single quotes and one double quote, the
    // form ImportFilterOf takes apart.
    for (const TDefaultTemplate& entry : DefaultMarkingTemplates())
        lines << QLatin1String(entry.KeyName) +
                     QStringLiteral("=Fileloc=Dresmo.exe /IDMPrintPro /REGPATH\"HKEY_LOCAL_MACHINE"
                                    "\\SOFTWARE\\Weidmueller\\M-Print PRO\" /REGKEYPathToExe "
                                    "/FILEMPrintPRO.exe /PARM\"''%filename%'' -ImportFilter:''") +
                     folder + QLatin1String(entry.MisScript) + QStringLiteral("''\"");
    return lines;
}

bool LoadMarkingTemplates(const String& AFolder, const String& AListKind,
                          const String& ASettingsFolder, std::vector<TMarkingTemplate>& ATemplates)
{
    ATemplates.clear();
    // An empty folder name is kept and ends the call with success and no templates, without
    // installing anything; a named folder that does not exist gives way to the default one.
    String folder =
        AFolder.isEmpty() || QDir(AFolder).exists() ? AFolder : DefaultMarkingFilterFolder();
    if (folder.isEmpty())
        return true;
    QStringList paths = Matching(folder, AListKind);
    if (paths.isEmpty()) {
        if (!InstallDefaults(folder, ASettingsFolder))
            return false;
        paths = Matching(folder, AListKind);
    }
    for (const String& path : paths) {
        bool read = false;
        const QByteArray bytes = ReadBytes(path, read);
        if (!read) {
            // The message takes the place of the name, so the entry still appears with its path. A
            // readable file without a variant line is left out instead.
            ATemplates.push_back({Format(GetLanguageText(2543), {path}), path});
            continue;
        }
        bool ok = false;
        const String name =
            TemplateDisplayName(CodePageToString(bytes, 0).split(QRegularExpression("\r?\n")), ok);
        if (ok)
            ATemplates.push_back({name, path});
    }
    return true;
}

String WithTemplate(const String& ACommand, const String& AImportFilter, const String& APath)
{
    String command = ACommand;
    const qsizetype at = command.indexOf(AImportFilter, 0, Qt::CaseInsensitive);
    // An empty text is found at position 0, so without the second test the path would be put in
    // front of the command.
    if (at >= 0 && !AImportFilter.isEmpty())
        command.replace(at, AImportFilter.size(), APath);
    return command;
}

String WithCsvImport(const String& ACommand, const String& AImportFilter)
{
    String command = ACommand;
    const qsizetype at = command.indexOf(AImportFilter, 0, Qt::CaseSensitive);
    if (at >= 0 && !AImportFilter.isEmpty())
        command.replace(at, AImportFilter.size(), QStringLiteral("CSV"));
    return command;
}

int LastMarkingChoice(const String& ASetupFile, const String& AListKind)
{
    if (!QFileInfo(ASetupFile).isFile())
        return -1;
    TMemIniFile ini(ASetupFile);
    return ini.ReadInteger(OptionsSection, QStringLiteral("LastMPrintProItemIndex") + AListKind,
                           -1);
}

void StoreMarkingChoice(const String& ASetupFile, const String& AListKind, int AIndex)
{
    // A missing setup file stays missing rather than being created with nothing but the choice in
    // it.
    if (!QFileInfo(ASetupFile).isFile())
        return;
    TIniFile ini(ASetupFile);
    ini.WriteInteger(OptionsSection, QStringLiteral("LastMPrintProItemIndex") + AListKind, AIndex);
}
