/*
 * Hands a list to an external program in two steps that share a THandOverFiles.
 * PrepareExternalHandOver writes the list as semicolon-separated text to a temporary file and
 * copies it to a lasting one, so it must succeed before RunExternalProgram starts the program. A
 * command given directly receives the temporary file, while one looked up in an .INI tool
 * definition receives the copy. The two steps report their failures to the user and return a
 * result, but the line readers and writers below them raise.
 */
#include "lists/ExternalHandOver.h"

#include "designations/ProjectCallbacks.h"
#include "foundation/CodePage.h"
#include "foundation/DefsObject.h"
#include "foundation/FileNames.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProcessServices.h"
#include "foundation/ProgramState.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

const String FileNameMacro = QStringLiteral("%filename%");
const String MarkingProgram = QStringLiteral("ClipProjectMarking");
const String MarkingFolder =
    QStringLiteral("Phoenix Contact/CLIP PROJECT - marking/transfer settings");

// Empty until SetMarkingOptionsProc sets it; RunExternalProgram then skips the options step and
// uses the command from the tool definition unchanged.
TMarkingOptionsProc& MarkingOptions()
{
    static TMarkingOptionsProc proc;
    return proc;
}

// Copy is the suffix in the name of the lasting file; Key is the entry read from the TypeOfList
// section of a tool definition. A list function missing from the table gives an empty text for
// both.
struct TKindNames {
    TPageFunction ListFunction;
    const char* Copy;
    const char* Key;
};
constexpr TKindNames KindNames[] = {
    {pf_Part, "PAR", "Part"},   {pf_Comp, "COM", "Comp"}, {pf_Term, "TER", "Term"},
    {pf_Cable, "CAB", "Cable"}, {pf_PLC, "PLC", "PLC"},   {pf_Net, "NET", "NET"},
    {pf_Conns, "CON", "CONS"},
};

const TKindNames* KindOf(TPageFunction AListFunction)
{
    for (const TKindNames& kind : KindNames)
        if (kind.ListFunction == AListFunction)
            return &kind;
    return nullptr;
}

// Splits at semicolons outside double quotes and keeps the quotes in the cells, so that joining
// the cells again restores valid text: "a;b";c gives the cells "a;b" and c. A doubled quote
// switches the state twice and so changes nothing. An empty line gives one empty cell.
QStringList SplitCells(const String& ALine)
{
    QStringList cells;
    String cell;
    bool quoted = false;
    for (const QChar c : ALine) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        if (c == QLatin1Char(';') && !quoted) {
            cells << cell;
            cell.clear();
        } else {
            cell += c;
        }
    }
    cells << cell;
    return cells;
}

// Compares the bare file name without regard to case. Backslashes are turned first because
// QFileInfo takes them as separators only on Windows: C:\Tools\DRESMO.EXE is recognised on every
// platform.
bool IsLauncher(const String& AProgram)
{
    const String name = QFileInfo(String(AProgram).replace(QLatin1Char('\\'), QLatin1Char('/')))
                            .fileName()
                            .toLower();
    return name == QLatin1String("dresmo.exe") || name == QLatin1String("dresmo");
}

// The marking program's transfer settings follow the newer ones of the settings folder.
void CopyMarkingSettings()
{
    const QDir target(JoinPath(
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), MarkingFolder));
    // The folder is not created here; where it does not exist, there is nothing to keep up to
    // date.
    if (!target.exists())
        return;
    const QDir source(HomeFolder());
    for (const QFileInfo& file :
         source.entryInfoList({QStringLiteral("CPM_*.xml")}, QDir::Files, QDir::Name)) {
        const QFileInfo copy(target.filePath(file.fileName()));
        // A file is skipped only when both creation times are known and the copy is at least as
        // new. On a file system that records no creation time, the copy is therefore replaced on
        // each run.
        if (copy.exists() && copy.birthTime().isValid() && file.birthTime().isValid() &&
            copy.birthTime() >= file.birthTime())
            continue;
        try {
            WriteFileAtomically(copy.filePath(), [&] {
                QFile in(file.filePath());
                return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
            }());
        } catch (const Exception& E) {
            // Reported inside the loop, so one file that cannot be written does not stop the
            // others.
            ErrorMessage(E.Message());
        }
    }
}

} // namespace

String ExternalListKind(TPageFunction AListFunction)
{
    const TKindNames* kind = KindOf(AListFunction);
    return kind ? QLatin1String(kind->Copy) : String();
}

String ToolDefinitionKey(TPageFunction AListFunction)
{
    const TKindNames* kind = KindOf(AListFunction);
    return kind ? QLatin1String(kind->Key) : String();
}

// Turns columns into lines: a;b;c over 1;2;3 becomes a;1 then b;2 then c;3. The first line decides
// how many lines result.
QStringList TransposeListLines(const QStringList& ALines)
{
    std::vector<QStringList> rows;
    for (const String& line : ALines)
        rows.push_back(SplitCells(line));
    QStringList result;
    if (rows.empty())
        return result;
    for (int n = 0; n < rows[0].size(); ++n) {
        QStringList cells;
        for (const QStringList& row : rows) {
            if (n >= row.size())
                break;
            cells << row[n];
        }
        result << cells.join(QLatin1Char(';'));
    }
    return result;
}

// The separators stay, so later cells keep their column: "A";"";" ";"B" becomes "A";;;"B".
String WithoutEmptyQuotedCells(const String& ALine)
{
    return String(ALine).remove(QStringLiteral("\" \"")).remove(QStringLiteral("\"\""));
}

// Accepts both forms a hand-over file can have here: UTF-16 with its byte-order mark, as
// WriteUtf16ListFile leaves it, or otherwise text in a code page.
QStringList ReadHandOverLines(const String& AFileName)
{
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(Format(GetLanguageText(2543), {AFileName}));
    const QByteArray bytes = file.readAll();
    String text;
    // The two bytes of the mark are skipped and the rest is counted in units of two bytes.
    if (bytes.startsWith("\xFF\xFE"))
        text = String::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                 (bytes.size() - 2) / 2);
    else
        text = CodePageToString(bytes, 0);
    QStringList lines = text.split(QStringLiteral("\r\n"));
    // Each line ends in CR LF, so splitting leaves an empty text after the last one. Kept, it
    // would be written back as an additional blank line; an empty file gives no lines at all.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void WriteUtf16ListFile(const String& AFileName, const QStringList& ALines)
{
    String text;
    for (const String& line : ALines)
        text += line + QStringLiteral("\r\n");
    // Byte-order mark, then each unit with its low byte first: "A" is written as 41 00.
    QByteArray bytes("\xFF\xFE", 2);
    for (const QChar c : text) {
        bytes += char(c.unicode() & 0xFF);
        bytes += char(c.unicode() >> 8);
    }
    WriteFileAtomically(AFileName, bytes);
}

// Returns false when the table was not written or a later step failed; the latter is also shown to
// the user. Both names in AFiles are set before the files are flipped and copied, so filled names
// do not mean success.
bool PrepareExternalHandOver(TListFileTable& ATable, const TListFileFormatOptions& AFormat,
                             const TExternalProgramEntry& AEntry, bool AFlipAxes,
                             const String& AListFolder, THandOverFiles& AFiles)
{
    TListFileFormatOptions format = AFormat;
    format.Format = TListFileFormat::Separated;
    // The marking program gets the header line whatever the caller's format says.
    if (AEntry.Name == MarkingProgram)
        format.Header = true;
    // The process in the name: two programs handing over at the same moment share the folder.
    AFiles.TempFile =
        JoinPath(QDir::tempPath(), QStringLiteral("KorvaneAutomationTempList") + FloatToStr(Now()) +
                                       u'-' + QString::number(QCoreApplication::applicationPid()) +
                                       QStringLiteral(".csv"));
    if (!WriteListTable(ATable, format, AFiles.TempFile, QLatin1Char(';')))
        return false;
    // The test for an empty name is needed because QDir takes an empty path as the current folder,
    // which exists.
    const String folder =
        QDir(AListFolder).exists() && !AListFolder.isEmpty() ? AListFolder : HomeFolder();
    // The name is fixed for each kind of list, so a cable list replaces the last
    // LastExportToExternalProgramCAB.csv.
    AFiles.CopiedFile =
        JoinPath(folder, QStringLiteral("LastExportToExternalProgram") +
                             ExternalListKind(ATable.ListFunction) + QStringLiteral(".csv"));
    try {
        // Flipping comes before copying, so both files hold the same axes. It also turns the
        // temporary file into UTF-16.
        if (AFlipAxes)
            WriteUtf16ListFile(AFiles.TempFile,
                               TransposeListLines(ReadHandOverLines(AFiles.TempFile)));
        QFile temp(AFiles.TempFile);
        if (!temp.open(QIODevice::ReadOnly))
            throw EFOpenError(Format(GetLanguageText(2543), {AFiles.TempFile}));
        WriteFileAtomically(AFiles.CopiedFile, temp.readAll());
    } catch (const Exception& E) {
        ErrorMessage(Format(GetLanguageText(1257), {AFiles.CopiedFile}) + QStringLiteral("&&") +
                     E.Message());
        return false;
    }
    // Only the copy loses its empty quoted cells; the temporary file keeps them.
    if (AEntry.Name == MarkingProgram || AEntry.Name == QLatin1String("ClipProject")) {
        try {
            QStringList lines = ReadHandOverLines(AFiles.CopiedFile);
            for (String& line : lines)
                line = WithoutEmptyQuotedCells(line);
            WriteUtf16ListFile(AFiles.CopiedFile, lines);
        } catch (const Exception&) {
            // The copy stays as written; the program reads it all the same.
        }
    }
    return true;
}

void SetMarkingOptionsProc(TMarkingOptionsProc AProc)
{
    MarkingOptions() = std::move(AProc);
}

// Puts the file name into the command and starts it detached, so true means that the program
// started, not that it read the file. AViaLauncher is set even when the start then fails.
bool StartCommandWithFile(const String& ACommand, const String& AFileName, bool& AViaLauncher)
{
    QStringList items = SplitCommandLine(ACommand.trimmed());
    AViaLauncher = false;
    if (items.isEmpty())
        return false;
    // The macro is replaced after splitting, so a path with blanks remains one argument. Only its
    // first occurrence is replaced, and a command without the macro runs as it stands.
    for (String& item : items) {
        const qsizetype at = item.indexOf(FileNameMacro, 0, Qt::CaseInsensitive);
        if (at >= 0) {
            item.replace(at, FileNameMacro.size(), AFileName);
            break;
        }
    }
    String program = items.takeFirst();
    // A folder given with the launcher is ignored in favour of the one in the program folder.
    // Another program that is not found keeps its name as given, and the start itself decides.
    if (IsLauncher(program)) {
        AViaLauncher = true;
        program = JoinPath(ProgramFolder(), QStringLiteral("dresmo"));
    } else {
        const String found = FindProgramFile(program);
        if (!found.isEmpty())
            program = found;
    }
    return QProcess::startDetached(program, items);
}

THandOverResult RunExternalProgram(const TExternalProgramEntry& AEntry, int AItemIndex,
                                   TPageFunction AListFunction, const THandOverFiles& AFiles)
{
    if (AEntry.Name == MarkingProgram)
        CopyMarkingSettings();
    String command = AEntry.FileText.trimmed();
    String fileName = AFiles.TempFile;
    if (command.endsWith(QLatin1String(".INI"), Qt::CaseInsensitive)) {
        String toolFile = command;
        // A bare name is looked for in the home folder; one with a drive or a slash is used as
        // given.
        if (!toolFile.contains(QLatin1Char(':')) && !toolFile.contains(QLatin1Char('/')))
            toolFile = JoinPath(HomeFolder(), toolFile);
        if (!QFileInfo(toolFile).isFile()) {
            ErrorMessage(Format(GetLanguageText(2543), {toolFile}));
            return THandOverResult::Failed;
        }
        const String key = ToolDefinitionKey(AListFunction);
        TMemIniFile tools(toolFile);
        command = tools.ReadString(QStringLiteral("TypeOfList"), key, String()).trimmed();
        // The name must be followed by another switch: " /ID MPrintPro /x" yields MPrintPro, but
        // the same text ending after the name does not match.
        const QRegularExpressionMatch id =
            QRegularExpression(QStringLiteral(" /ID\\s*(\\S+) /")).match(command);
        if (id.hasMatch() &&
            id.captured(1).compare(QLatin1String("MPrintPro"), Qt::CaseInsensitive) == 0 &&
            MarkingOptions()) {
            String chosen = command;
            // The procedure works on its own copy of the command, taken over only for results 2
            // and 3. Result 4 ends the run without an error message, and other results keep the
            // command of the tool definition.
            const int result = MarkingOptions()(
                {toolFile, AFiles.CopiedFile, id.captured(1), key, command}, chosen);
            if (result == 4)
                return THandOverResult::Abandoned;
            if (result == 2 || result == 3)
                command = chosen;
        }
        // Setup files of the marking program write "Fileloc=" before the launcher.
        if (command.startsWith(QLatin1String("Fileloc="), Qt::CaseInsensitive))
            command = command.mid(8).trimmed();
        // Checked after the prefix is cut, so a missing entry and one holding only "Fileloc=" are
        // both reported here.
        if (command.isEmpty()) {
            ErrorMessage(Format(GetLanguageText(2741), {toolFile}));
            return THandOverResult::Failed;
        }
        fileName = AFiles.CopiedFile;
    }
    // Stored before the start, and only for the launcher, so the index is kept even when starting
    // fails.
    const QStringList items = SplitCommandLine(command);
    if (!items.isEmpty() && IsLauncher(items[0]) && Defs())
        Defs()->WriteValue(QStringLiteral("ExternalProgramsItemIndex"),
                           QStringLiteral("DefaultItemIndex"), String::number(AItemIndex));
    bool viaLauncher = false;
    if (!StartCommandWithFile(command, fileName, viaLauncher)) {
        ErrorMessage(Format(GetLanguageText(1), {command}));
        return THandOverResult::Failed;
    }
    return THandOverResult::Started;
}
