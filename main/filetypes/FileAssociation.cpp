/*
 * Registers the program's document types with a freedesktop desktop for the current user, and
 * removes them again. It works by writing MIME package XML, icons and desktop entries below the
 * user's data folder, and the defaults through xdg-mime or mimeapps.list. The free functions at
 * the top build these texts and paths; TFileAssociation decides which ones apply to one program
 * command and home folder, and the unit routines at the end drive it. The state lives in files: a
 * type counts as registered while its MIME package file exists, so that file is written or deleted
 * before the desktop entries are rebuilt. File names carry a stem hashed from the program command,
 * which keeps registrations of different commands apart.
 */
#include "filetypes/FileAssociation.h"

#include "filetypes/SearchFilter.h"
#include "foundation/Language.h"
#include "foundation/LogMessages.h"
#include "foundation/Paths.h"
#include "foundation/ProcessServices.h"
#include "foundation/ProgramState.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace {

// One row of TypeRows, which is indexed directly by TAssFileType, so the rows must stay in the
// order of that enumeration. Two rows may share an Icon: a project and its backup both use
// "project", which matters when icons are removed.
struct TTypeRow {
    const char* Ext;
    const char* Kind;
    const char* Icon;  // the kind's document icon
    const char* Magic; // the first line's start (after a byte order mark), or none
};

// A template's and a backup's first line is a project's or symbol's: only the extension tells
// them, so only projects and symbols are known by their first line.
constexpr TTypeRow TypeRows[AssFileTypeCount] = {{"PRO", "project", "project", ".KvnCADProject"},
                                                 {"SYM", "symbol", "symbol", ".KvnCADSymbol"},
                                                 {"STD", "template", "template", nullptr},
                                                 {"~PR", "project-backup", "project", nullptr},
                                                 {"~SY", "symbol-backup", "symbol", nullptr},
                                                 {"~ST", "template-backup", "template", nullptr}};

// The installed form's names: the desktop id's stem, the program as the search path finds it.
const char* const InstalledStem = "org.mrlcad.Mrlcad";
// A bare name without a folder, so the Exec line of the installed entry relies on the search path,
// while a per-user entry holds the full file name.
const char* const InstalledProgram = "mrlcad";
const char* const InstalledTitle = "Mrlcad";

// Command files are known to the desktop but never registered as the user's default: opening
// one runs it.
const char* const CommandMimeType = "application/x-mrlcad-commands";
// Each word becomes a match at offset 0 of the MIME package, so a command file is recognised only
// when it starts with one of them. The blank in "FILEOPEN " is part of the match.
const char* const CommandWords[] = {"FILEOPEN ",  "FILESAVE",       "FILECLOSE", "FILEPRINT",
                                    "FILEEXIT",   "VIEWSELECTPAGE", "VIEWZOOM",  "LISTSUPDATE",
                                    "CURSORMOVE", "CURSORCLICK"};

// The bitmap sizes RemoveIcon deletes. InstallIcon has its own list of the same sizes plus 0 for
// the scalable picture; a size added to only one of them would leave icons behind or never install
// them.
const int IconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// Holds the tool paths in a function-local static, so the search for the programs runs once, on
// first use, and not during static initialisation. SetDesktopTools replaces the value for all
// later calls.
TDesktopTools& Tools()
{
    static TDesktopTools Value = DefaultDesktopTools();
    return Value;
}

// The callback is empty until SetUserWorkstationFolderQuery sets it, and an empty one counts as
// the answer "no".
std::function<bool()>& WorkstationQuery()
{
    static std::function<bool()> Value;
    return Value;
}

bool UserWorkstationFolder()
{
    // The first test guards the call, because calling an empty std::function throws.
    return WorkstationQuery() && WorkstationQuery()();
}

// Folder strings here end in a slash, so that names can be appended directly. An empty folder
// would become "/", which is why Setup tests for an empty home directory before calling this.
String WithSlash(const String& AFolder)
{
    return AFolder.endsWith(u'/') ? AFolder : AFolder + u'/';
}

String DataHome()
{
    return WithSlash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

String ConfigHome()
{
    return WithSlash(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

String ApplicationsFolder()
{
    return DataHome() + QStringLiteral("applications/");
}

String MimeFolder()
{
    return DataHome() + QStringLiteral("mime/");
}

// A string value of a desktop entry: backslash and line ends escaped.
String EscapeValue(const String& AText)
{
    String Result;
    for (const QChar C : AText) {
        if (C == u'\\')
            Result += QStringLiteral("\\\\");
        else if (C == u'\n')
            Result += QStringLiteral("\\n");
        else if (C == u'\t')
            Result += QStringLiteral("\\t");
        else if (C == u'\r')
            Result += QStringLiteral("\\r");
        else
            Result += C;
    }
    return Result;
}

String XmlEscape(const String& AText)
{
    return AText.toHtmlEscaped();
}

// Creates the parent folders first. QSaveFile writes to a temporary file and replaces the target
// only on commit, so a failed write leaves the previous content in place.
bool WriteTextFile(const String& AFile, const String& AText)
{
    QDir().mkpath(QFileInfo(AFile).absolutePath());
    QSaveFile File(AFile);
    if (!File.open(QIODevice::WriteOnly) || File.write(AText.toUtf8()) < 0 || !File.commit()) {
        LogMessage(QStringLiteral("Desktop integration: %1 could not be written").arg(AFile));
        return false;
    }
    return true;
}

// A file that does not exist counts as removed, so callers can delete names that may never have
// been written, such as icon sizes without a picture.
bool RemoveFile(const String& AFile)
{
    if (!QFileInfo::exists(AFile) || QFile::remove(AFile))
        return true;
    LogMessage(QStringLiteral("Desktop integration: %1 could not be deleted").arg(AFile));
    return false;
}

// An outside tool with its arguments; its exit code is logged, never a condition.
void RunTool(const String& AProgram, const QStringList& AArgs)
{
    // An empty path means the tool was not found on this machine; the step is then skipped without
    // a log line.
    if (AProgram.isEmpty())
        return;
    QProcess Process;
    Process.setProcessChannelMode(QProcess::MergedChannels);
    Process.start(AProgram, AArgs);
    // The waits have no time limit, so the caller blocks until the tool ends. This also keeps the
    // order: the default is set before the caches are updated.
    if (!Process.waitForStarted(-1)) {
        LogMessage(QStringLiteral("Desktop integration: %1 could not be started").arg(AProgram));
        return;
    }
    Process.waitForFinished(-1);
    // exitCode is meaningful only after a normal exit, so a crashed tool is logged as -1.
    const int Code = Process.exitStatus() == QProcess::NormalExit ? Process.exitCode() : -1;
    LogMessage(QStringLiteral("Desktop integration: %1 %2 ended with %3")
                   .arg(AProgram, AArgs.join(u' '))
                   .arg(Code));
}

// The hicolor folder of a size ("scalable" for 0) and context.
String IconFolder(int ASize, const char* AContext)
{
    // The single argument fills both markers, so 48 gives "48x48".
    const String Size =
        ASize == 0 ? QStringLiteral("scalable") : QStringLiteral("%1x%1").arg(ASize);
    return DataHome() + QStringLiteral("icons/hicolor/") + Size + u'/' + QLatin1String(AContext) +
           u'/';
}

// The installation's pictures of an icon: "Images/desktop/<name>.svg" and "<size>/<name>.png".
String IconSource(const String& ASystemDirectory, const char* AName, int ASize)
{
    // The directory must already end in a slash. For "symbol" the results are
    // "Images/desktop/symbol.svg" for size 0 and "Images/desktop/48/symbol.png" for size 48.
    const String Base = ASystemDirectory + QStringLiteral("Images/desktop/");
    return ASize == 0 ? Base + QLatin1String(AName) + QStringLiteral(".svg")
                      : Base + QString::number(ASize) + u'/' + QLatin1String(AName) +
                            QStringLiteral(".png");
}

// Copies the icon in every size there is a picture of; a missing picture is only logged, the
// desktop then shows its own.
void InstallIcon(const String& ASystemDirectory, const char* ASource, const char* AContext,
                 const String& AName)
{
    for (int Size : {0, 16, 22, 24, 32, 48, 64, 128, 256}) {
        const String Source = IconSource(ASystemDirectory, ASource, Size);
        // A size without a picture is passed over silently; only a copy that fails is logged, and
        // neither stops the remaining sizes.
        if (!QFileInfo::exists(Source))
            continue;
        const String Target =
            IconFolder(Size, AContext) + AName + u'.' + QFileInfo(Source).suffix();
        QDir().mkpath(QFileInfo(Target).absolutePath());
        // QFile::copy refuses to overwrite, so an icon from an earlier registration has to go
        // first.
        QFile::remove(Target);
        if (!QFile::copy(Source, Target))
            LogMessage(QStringLiteral("Desktop integration: icon %1 not copied").arg(Target));
    }
}

void RemoveIcon(const char* AContext, const String& AName)
{
    RemoveFile(IconFolder(0, AContext) + AName + QStringLiteral(".svg"));
    for (int Size : IconSizes)
        RemoveFile(IconFolder(Size, AContext) + AName + QStringLiteral(".png"));
}

// A file that cannot be opened reads as empty text, which lets MakeAssociation start a new
// mimeapps.list when there is none.
String ReadTextFile(const String& AFile)
{
    QFile File(AFile);
    return File.open(QIODevice::ReadOnly) ? String::fromUtf8(File.readAll()) : String();
}

} // namespace

String AssFileExt(TAssFileType AType)
{
    return QLatin1String(TypeRows[AType].Ext);
}

// The name is built from the row's Kind, so a symbol backup gives
// "application/x-mrlcad-symbol-backup". It is the key in the MIME package, the desktop entries and
// mimeapps.list alike, so changing a Kind detaches what is already registered.
String AssMimeType(TAssFileType AType)
{
    return QStringLiteral("application/x-mrlcad-") + QLatin1String(TypeRows[AType].Kind);
}

// Splits the types into two families, symbols with their backups and the rest. The choice of
// desktop entry, and which of the two Make methods accepts a type, depend on it.
bool IsSymbolFileType(TAssFileType AType)
{
    return AType == as_SYM || AType == as_SY;
}

// Projects and project backups share the last text, templates and their backups the middle one.
// The "|" characters are taken out of the language text before it is used as the type's comment.
String AssDescription(TAssFileType AType)
{
    String Text = GetLanguageText(IsSymbolFileType(AType)             ? 1758
                                  : AType == as_STD || AType == as_ST ? 4278
                                                                      : 1759);
    Text.remove(u'|');
    return Text;
}

// findExecutable returns an empty string for a missing program. RunTool then does nothing, and
// without xdg-mime MakeAssociation edits mimeapps.list itself.
TDesktopTools DefaultDesktopTools()
{
    return {QStandardPaths::findExecutable(QStringLiteral("xdg-mime")),
            QStandardPaths::findExecutable(QStringLiteral("update-mime-database")),
            QStandardPaths::findExecutable(QStringLiteral("update-desktop-database"))};
}

void SetDesktopTools(const TDesktopTools& ATools)
{
    Tools() = ATools;
}

const TDesktopTools& DesktopTools()
{
    return Tools();
}

void SetUserWorkstationFolderQuery(std::function<bool()> AQuery)
{
    WorkstationQuery() = std::move(AQuery);
}

bool HasUserWorkstationFolderQuery()
{
    return bool(WorkstationQuery());
}

// Builds an Exec value in two layers: quoting for the command line, then the escaping of desktop
// entry strings. The items "/opt/my cad/mrlcad" and "/e" with the field code "%f" give "/opt/my
// cad/mrlcad" in double quotes, then /e %f. Only the first item contains a reserved character, the
// blank.
String DesktopExecValue(const QStringList& AItems, const String& AFieldCodes)
{
    // Only an item with a reserved character is quoted: simpler readers (xdg-mime among them)
    // take the program as the first word as it stands.
    static const String Reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QStringList Parts;
    for (const String& Item : AItems) {
        // An empty item is quoted too, as it would otherwise vanish between the blanks that
        // separate the items.
        const bool Quote = Item.isEmpty() || std::any_of(Item.begin(), Item.end(), [](QChar C) {
                               return Reserved.contains(C);
                           });
        String Text;
        for (const QChar C : Item) {
            // The backslash added here is doubled by EscapeValue at the end. An item containing
            // a$b becomes a\$b inside its quotes and a\\$b in the file; a reader undoes the two
            // layers in reverse order.
            if (Quote && (C == u'"' || C == u'`' || C == u'$' || C == u'\\'))
                Text += u'\\';
            Text += C;
        }
        // A single percent sign starts a field code, so a literal one is doubled. The real field
        // codes are appended after this step and stay single.
        Text.replace(u'%', QStringLiteral("%%"));
        Parts << (Quote ? u'"' + Text + u'"' : Text);
    }
    if (!AFieldCodes.isEmpty())
        Parts << AFieldCodes;
    return EscapeValue(Parts.join(u' '));
}

// Works in two modes. With AId set, it makes that id the type's default and leaves the added
// associations alone; ADrop is not consulted. With AId empty, it removes the ids ADrop accepts
// from both groups. Lines of other types and other groups pass through unchanged.
String RewriteMimeAppsList(const String& AText, const String& AMimeType, const String& AId,
                           const std::function<bool(const String& AId)>& ADrop)
{
    const String DefaultGroup = QStringLiteral("[Default Applications]");
    QStringList Lines = AText.split(u'\n');
    // Text ending in a line end splits into one extra empty item. Without removing it, the final
    // line end added below would make the file grow by a blank line at each rewrite.
    if (!Lines.isEmpty() && Lines.last().isEmpty())
        Lines.removeLast();
    QStringList Out;
    String Group;
    // In removal mode nothing has to be placed, so the flag starts as true and the inserting
    // branches stay inactive.
    bool Placed = AId.isEmpty();
    bool Dropped = false;
    for (const String& Line : Lines) {
        const String Trimmed = Line.trimmed();
        if (Trimmed.startsWith(u'[')) {
            // The default group ends here without a line for the type, so the new line is added
            // just before the next group's header.
            if (!Placed && Group == DefaultGroup) {
                Out << AMimeType + u'=' + AId + u';';
                Placed = true;
            }
            Group = Trimmed;
            Out << Line;
            continue;
        }
        const qsizetype Eq = Trimmed.indexOf(u'=');
        // The test for a position above 0 rejects lines without an equals sign or without a key.
        // The key is trimmed, so blanks around the sign do not hide a match.
        const bool OurKey = Eq > 0 && Trimmed.left(Eq).trimmed() == AMimeType;
        if (!OurKey || (Group != DefaultGroup && Group != u"[Added Associations]")) {
            Out << Line;
            continue;
        }
        if (!AId.isEmpty()) {
            // The first line for the type is replaced as a whole, together with the ids it listed;
            // further duplicates in the group are dropped because Placed is already set.
            if (Group == DefaultGroup) {
                if (!Placed)
                    Out << AMimeType + u'=' + AId + u';';
                Placed = true;
            } else {
                Out << Line;
            }
            continue;
        }
        const QStringList Ids = Trimmed.mid(Eq + 1).split(u';', Qt::SkipEmptyParts);
        // With a filter that accepts "mrlcad-1a2b3c4d.desktop", a value of
        // "mrlcad-1a2b3c4d.desktop;other.desktop;" is written back as "other.desktop;".
        QStringList Kept;
        for (const String& Id : Ids)
            if (!(ADrop && ADrop(Id.trimmed())))
                Kept << Id.trimmed();
        if (Kept.size() == Ids.size()) {
            Out << Line; // nothing of ours: the line stays as another tool wrote it
            continue;
        }
        Dropped = true;
        // A line left without ids is omitted entirely, not kept as a key with an empty value.
        if (!Kept.isEmpty())
            Out << AMimeType + u'=' + Kept.join(u';') + u';';
    }
    // With nothing removed, the caller gets the identical text, even if it lacks a final line end.
    // RemoveFileAssociation compares the two texts and then leaves the file untouched.
    if (AId.isEmpty() && !Dropped)
        return AText;
    if (!Placed) {
        // If the last group is the default group, the line simply goes at its end. Otherwise the
        // group is created, set off by a blank line unless the text is empty or already ends with
        // one.
        if (Group != DefaultGroup) {
            if (!Out.isEmpty() && !Out.last().trimmed().isEmpty())
                Out << String();
            Out << DefaultGroup;
        }
        Out << AMimeType + u'=' + AId + u';';
    }
    return Out.join(u'\n') + u'\n';
}

// The icon name is AIconStem, a hyphen and the row's Icon. MakeAssociation installs its
// "mimetypes" icons under the same pattern, so both places have to change together.
String MimePackageText(const QList<TAssFileType>& ATypes, const String& AIconStem,
                       bool ACommandFiles)
{
    // A first line may follow a byte order mark; globs ignore case and weigh above the generic
    // "*.pro" of other project formats.
    const auto Magic = [](const QStringList& AStarts, const char* AOffset) {
        String Text = QStringLiteral("    <magic priority=\"60\">\n");
        for (const String& Start : AStarts)
            Text += QStringLiteral("      <match type=\"string\" offset=\"%1\" value=\"%2\"/>\n")
                        .arg(QLatin1String(AOffset), XmlEscape(Start));
        return Text + QStringLiteral("    </magic>\n");
    };
    String Text = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n");
    for (const TAssFileType Type : ATypes) {
        const TTypeRow& Row = TypeRows[Type];
        Text += QStringLiteral("  <mime-type type=\"%1\">\n").arg(AssMimeType(Type));
        Text += QStringLiteral("    <comment>%1</comment>\n").arg(XmlEscape(AssDescription(Type)));
        Text += QStringLiteral("    <sub-class-of type=\"text/plain\"/>\n");
        Text +=
            QStringLiteral("    <icon name=\"%1-%2\"/>\n").arg(AIconStem, QLatin1String(Row.Icon));
        // "0:3" lets the match start at offsets 0 to 3, which covers the three bytes of a UTF-8
        // byte order mark. Rows without a Magic are left to their file name pattern alone.
        if (Row.Magic)
            Text += Magic({QLatin1String(Row.Magic)}, "0:3");
        Text += QStringLiteral("    <glob pattern=\"*.%1\" weight=\"60\"/>\n")
                    .arg(String::fromLatin1(Row.Ext).toLower());
        Text += QStringLiteral("  </mime-type>\n");
    }
    if (ACommandFiles) {
        QStringList Words;
        for (const char* Keyword : CommandWords)
            Words << QLatin1String(Keyword);
        Text += QStringLiteral("  <mime-type type=\"%1\">\n").arg(QLatin1String(CommandMimeType));
        Text += QStringLiteral("    <comment>Mrlcad command file</comment>\n");
        Text += QStringLiteral("    <sub-class-of type=\"text/plain\"/>\n");
        Text += QStringLiteral("    <generic-icon name=\"text-x-script\"/>\n");
        Text += Magic(Words, "0");
        Text += QStringLiteral("    <glob pattern=\"*.cmd\"/>\n");
        Text += QStringLiteral("  </mime-type>\n");
    }
    return Text + QStringLiteral("</mime-info>\n");
}

// Returns four files in a fixed order: open, symbol, print and place. An entry with no types to
// serve still appears, with an empty text, which tells WriteDesktopEntries to delete that file.
QList<TDesktopFile> DesktopEntryTexts(const TDesktopEntryForm& AForm,
                                      const QList<TAssFileType>& ATypes)
{
    QStringList ProjectTypes, SymbolTypes;
    bool ProjectNew = false, SymbolNew = false;
    for (const TAssFileType T : ATypes) {
        (IsSymbolFileType(T) ? SymbolTypes : ProjectTypes) << AssMimeType(T);
        // The "new" action depends on the types given: a project or template enables it for
        // projects, a symbol for symbols. A list of backups alone yields entries without it.
        ProjectNew = ProjectNew || T == as_PRO || T == as_STD;
        SymbolNew = SymbolNew || T == as_SYM;
    }
    const auto Exec = [&](const QStringList& ASwitches, const String& AField) {
        return DesktopExecValue(AForm.Program + QStringList{QStringLiteral("/e")} + ASwitches,
                                AField);
    };
    const auto Entry = [&](const String& AName, const String& AExec, const QStringList& AMimeTypes,
                           bool ANoDisplay, const String& AAction) {
        if (AMimeTypes.isEmpty())
            return String();
        String Text = QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.4\n");
        Text += QStringLiteral("Name=") + EscapeValue(AName) + u'\n';
        Text += QStringLiteral("GenericName=Electrical CAD\n");
        Text += QStringLiteral("Comment=Draw electrical and automation documentation\n");
        // AExec comes from DesktopExecValue and is already escaped, so escaping it here would
        // double its backslashes again. The name is plain text and does need it.
        Text += QStringLiteral("Exec=") + AExec + u'\n';
        Text += QStringLiteral("Icon=") + AForm.Stem + u'\n';
        Text += QStringLiteral("Terminal=false\n");
        if (ANoDisplay)
            Text += QStringLiteral("NoDisplay=true\n");
        Text += QStringLiteral("Categories=Graphics;Engineering;\n");
        Text += QStringLiteral("Keywords=CAD;electrical;schematic;wiring;PLC;\n");
        Text += QStringLiteral("MimeType=") + AMimeTypes.join(u';') + QStringLiteral(";\n");
        // Records the exact command the entry was made for, which CheckFileAssociation later
        // compares. The installed entries are made without it.
        if (!AForm.ProgramCommand.isEmpty())
            Text += QStringLiteral("X-Mrlcad-Program=") + EscapeValue(AForm.ProgramCommand) + u'\n';
        // Must stay the last part of the text: it opens a new group, and keys written after that
        // would belong to the action instead of the entry.
        if (!AAction.isEmpty())
            Text += QStringLiteral("Actions=new;\n\n[Desktop Action new]\nName=") +
                    EscapeValue(GetLanguageTextNoHotkey(1761)) + QStringLiteral("\nExec=") +
                    AAction + u'\n';
        return Text;
    };
    // InstalledDesktopFiles takes the first two by position, and OpenEntryId repeats the first two
    // name endings, so neither the order nor these names can change alone.
    return {
        {AForm.Stem + QStringLiteral(".desktop"),
         Entry(AForm.Title, Exec({}, QStringLiteral("%f")), ProjectTypes, false,
               ProjectNew ? Exec({QStringLiteral("/FileNew")}, {}) : String())},
        {AForm.Stem + QStringLiteral("-symbol.desktop"),
         Entry(AForm.Title + QStringLiteral(" - ") + GetLanguageTextNoHotkey(137),
               Exec({QStringLiteral("/SymbolEdit")}, QStringLiteral("%f")), SymbolTypes, false,
               SymbolNew ? Exec({QStringLiteral("/SymbolNew")}, {}) : String())},
        {AForm.Stem + QStringLiteral("-print.desktop"),
         Entry(AForm.Title + QStringLiteral(" - ") + GetLanguageTextNoHotkey(1762),
               Exec({QStringLiteral("/Print")}, QStringLiteral("%f")), ProjectTypes, true, {})},
        {AForm.Stem + QStringLiteral("-place.desktop"),
         Entry(AForm.Title + QStringLiteral(" - ") + GetLanguageTextNoHotkey(1838),
               Exec({QStringLiteral("/GetSymbol")}, QStringLiteral("%f")), SymbolTypes, true, {})},
    };
}

QList<TDesktopFile> InstalledDesktopFiles()
{
    QList<TAssFileType> All;
    for (int I = 0; I < AssFileTypeCount; ++I)
        All << TAssFileType(I);
    const String Stem = QLatin1String(InstalledStem);
    // The open and symbol entries only: nothing makes an installed entry the default, so the
    // desktop takes any entry of the type, and the print entry must never be the one.
    QList<TDesktopFile> Files =
        DesktopEntryTexts(
            {Stem, {QLatin1String(InstalledProgram)}, QLatin1String(InstalledTitle), {}}, All)
            .mid(0, 2);
    // The command file type is declared only in this package; the per-user packages written by
    // MakeAssociation leave it out.
    Files << TDesktopFile{Stem + QStringLiteral(".xml"), MimePackageText(All, Stem, true)};
    return Files;
}

bool IsInstalledEntryOf(const String& AEntryFile, const String& ASystemDirectory)
{
    // <prefix>/share/applications/org.mrlcad.Mrlcad*.desktop for <prefix>/lib/mrlcad/.
    const QFileInfo Entry(AEntryFile);
    if (!Entry.fileName().startsWith(QLatin1String(InstalledStem)))
        return false;
    // cleanPath drops the trailing slash, so "/usr/lib/mrlcad/" ends as the test expects. Cutting
    // the 11 characters of "/lib/mrlcad" leaves "/usr", and the entry must then lie in
    // "/usr/share/applications".
    const String Folder = QDir::cleanPath(ASystemDirectory);
    if (!Folder.endsWith(QStringLiteral("/lib/mrlcad")))
        return false;
    const String Prefix = Folder.left(Folder.size() - int(qstrlen("/lib/mrlcad")));
    return QDir::cleanPath(Entry.absolutePath()) == Prefix + QStringLiteral("/share/applications");
}

// --- TFileAssociation ------------------------------------------------------------------------

TFileAssociation::TFileAssociation(bool AUseParamStr)
{
    if (AUseParamStr) {
        // value() gives an empty string for a missing argument, so a call without a second
        // argument means no home directory.
        const QStringList Args =
            QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList();
        Setup(Args.value(1), Args.value(2), true);
    } else {
        Setup(ProgramFileName(), HomeFolder(), false);
    }
}

TFileAssociation::TFileAssociation(const String& AExeFileName, const String& AHomeDirectory)
{
    Setup(AExeFileName, AHomeDirectory, true);
}

// Fills the fields in order of dependence: the workstation flag needs both folders, GetProgCommand
// needs the flag and the home directory, and the stem is hashed from that command. Moving the hash
// further up would give file names that do not match the command.
void TFileAssociation::Setup(const String& AExeFileName, const String& AHomeDirectory,
                             bool AFromParams)
{
    FExeFileName = AExeFileName;
    FSystemDirectory =
        AFromParams ? WithSlash(QFileInfo(AExeFileName).absolutePath()) : ProgramFolder();
    FHomeDirectory = AHomeDirectory.isEmpty() ? String() : WithSlash(AHomeDirectory);
    // The per-user settings folder the program finds by itself needs no "/N:", like a
    // workstation folder.
    const bool Differs =
        AFromParams ? QDir::cleanPath(FHomeDirectory)
                              .compare(QDir::cleanPath(FSystemDirectory), Qt::CaseInsensitive) != 0
                    : HomeDiffers();
    // The home folder becomes part of the command only if it is given, differs from the program
    // folder, is not the default home folder and is not reported by the workstation query.
    FIsWorkStation = Differs && !FHomeDirectory.isEmpty() &&
                     QDir::cleanPath(FHomeDirectory) != QDir::cleanPath(DefaultHomeFolder()) &&
                     !UserWorkstationFolder();
    const QByteArray Hash =
        QCryptographicHash::hash(GetProgCommand().toUtf8(), QCryptographicHash::Sha1);
    // Takes the first 8 of the 40 hex digits of the SHA-1 hash, so a stem looks like
    // "mrlcad-1a2b3c4d". The same command gives the same stem on each run, which is how a later
    // run finds the earlier files.
    FStem = QStringLiteral("mrlcad-") + String::fromLatin1(Hash.toHex().left(8));
}

// Identifies a registration rather than being run: it is hashed into the stem and stored in the
// desktop entry for comparison. With a home folder it reads "/opt/cad/mrlcad" "/N:/srv/home/",
// quotes included. A change of format here would change the stem, and files written under the old
// one would no longer be found.
String TFileAssociation::GetProgCommand() const
{
    String Command = u'"' + FExeFileName + u'"';
    if (FIsWorkStation)
        Command += QStringLiteral(" \"/N:") + FHomeDirectory + u'"';
    return Command;
}

// Names the entry that opens the type, so backups and templates share the project entry. The print
// and place entries are not offered as a default here.
String TFileAssociation::OpenEntryId(TAssFileType AType) const
{
    return FStem + (IsSymbolFileType(AType) ? QStringLiteral("-symbol.desktop")
                                            : QStringLiteral(".desktop"));
}

String TFileAssociation::MimePackageFile(TAssFileType AType) const
{
    return MimeFolder() + QStringLiteral("packages/") + FStem + u'-' +
           QLatin1String(TypeRows[AType].Kind) + QStringLiteral(".xml");
}

bool TFileAssociation::Registered(TAssFileType AType) const
{
    return QFileInfo::exists(MimePackageFile(AType));
}

// Returns 0 if the type opens with this program command, 1 if there is no default or the MIME
// package is missing, 2 if the default entry carries no program command and is not this
// installation's, and 3 if the command differs.
int TFileAssociation::CheckFileAssociation(TAssFileType AType) const
{
    const String Entry = DefaultDesktopEntryFile(AssMimeType(AType));
    if (Entry.isEmpty())
        return 1;
    const String Program = DesktopEntryValue(Entry, QStringLiteral("X-Mrlcad-Program"));
    // The installed entry has no program command, so it is recognised by its name and folder. This
    // has to come before the general test for an empty command, which would report it as 2.
    if (Program.isEmpty() && IsInstalledEntryOf(Entry, FSystemDirectory))
        return FIsWorkStation ? 3 : 0; // the installed entry starts the program without "/N:"
    if (Program.isEmpty())
        return 2;
    if (Program.compare(GetProgCommand(), Qt::CaseInsensitive) != 0)
        return 3;
    return Registered(AType) ? 0 : 1;
}

// The MIME package comes first because WriteDesktopEntries picks up the types whose package file
// exists; in the other order the new type would be missing from the entries. The caches are
// updated last, when the files are in place.
bool TFileAssociation::MakeAssociation(TAssFileType AType)
{
    const TTypeRow& Row = TypeRows[AType];
    if (!WriteTextFile(MimePackageFile(AType), MimePackageText({AType}, FStem, false)))
        return false;
    InstallIcon(FSystemDirectory, "mrlcad", "apps", FStem);
    InstallIcon(FSystemDirectory, Row.Icon, "mimetypes", FStem + u'-' + QLatin1String(Row.Icon));
    if (!WriteDesktopEntries())
        return false;
    // The default: through xdg-mime where installed, else in the user's mimeapps.list.
    const String Id = OpenEntryId(AType);
    if (!Tools().XdgMime.isEmpty()) {
        RunTool(Tools().XdgMime, {QStringLiteral("default"), Id, AssMimeType(AType)});
    } else {
        // Reads, changes and writes back the user's list, so the defaults of other types survive.
        // On the xdg-mime path the tool's exit code does not affect the result, whereas a failed
        // write here returns false.
        const String List = ConfigHome() + QStringLiteral("mimeapps.list");
        if (!WriteTextFile(List, RewriteMimeAppsList(ReadTextFile(List), AssMimeType(AType), Id)))
            return false;
    }
    UpdateCaches();
    return true;
}

// Rebuilds the whole set of entries from the registered types, so the same method serves adding
// and removing. Once no type is left, the entries and the program icon are deleted.
bool TFileAssociation::WriteDesktopEntries()
{
    QList<TAssFileType> Types;
    for (int I = 0; I < AssFileTypeCount; ++I)
        if (Registered(TAssFileType(I)))
            Types << TAssFileType(I);
    // Program and home folder stay separate list items, since DesktopExecValue quotes each by
    // itself. The quoted string of GetProgCommand would be quoted a second time.
    QStringList Program{FExeFileName};
    if (FIsWorkStation)
        Program << QStringLiteral("/N:") + FHomeDirectory;
    const String Title = ProgramTitle().isEmpty() ? QLatin1String(InstalledTitle) : ProgramTitle();
    bool Ok = true;
    // Ok stands on the right of the "and", so each file is still handled after an earlier one has
    // failed.
    for (const TDesktopFile& File :
         DesktopEntryTexts({FStem, Program, Title, GetProgCommand()}, Types))
        Ok = (File.Text.isEmpty() ? RemoveFile(ApplicationsFolder() + File.Name)
                                  : WriteTextFile(ApplicationsFolder() + File.Name, File.Text)) &&
             Ok;
    if (Types.isEmpty())
        RemoveIcon("apps", FStem);
    return Ok;
}

void TFileAssociation::UpdateCaches() const
{
    RunTool(Tools().UpdateMimeDatabase, {MimeFolder()});
    RunTool(Tools().UpdateDesktopDatabase, {ApplicationsFolder()});
}

bool TFileAssociation::MakePROFileAssociation(const String& ATopic, TAssFileType AType)
{
    if (IsSymbolFileType(AType))
        return false;
    return MakeAssociation(AType);
}

bool TFileAssociation::MakeSYMFileAssociation(const String& ATopic, TAssFileType AType)
{
    if (!IsSymbolFileType(AType))
        return false;
    return MakeAssociation(AType);
}

// Returns -1 if a file could not be changed, 0 if the type's default was one of this command's
// entries, and 1 if the files are gone but the default was not ours.
int TFileAssociation::RemoveFileAssociation(TAssFileType AType)
{
    // Looked up before anything is deleted, because the steps below remove the very entry and list
    // lines that would answer the question.
    const String Entry = DefaultDesktopEntryFile(AssMimeType(AType));
    const String Stem = FStem;
    // Accepts the stem with any of its endings, such as "mrlcad-1a2b3c4d.desktop" and
    // "mrlcad-1a2b3c4d-symbol.desktop", but no id of another stem.
    const auto Ours = [Stem](const String& AId) {
        return AId.startsWith(Stem) && AId.endsWith(QStringLiteral(".desktop")) &&
               !AId.mid(Stem.size()).contains(u'/');
    };
    const bool DefaultOurs = !Entry.isEmpty() && Ours(QFileInfo(Entry).fileName());
    bool Ok = RemoveFile(MimePackageFile(AType));
    const TTypeRow& Row = TypeRows[AType];
    bool IconUsed = false;
    // An icon stays while another registered type shows it: removing projects keeps the "project"
    // icon as long as project backups are registered.
    for (int I = 0; I < AssFileTypeCount; ++I)
        IconUsed = IconUsed || (I != AType && qstrcmp(TypeRows[I].Icon, Row.Icon) == 0 &&
                                Registered(TAssFileType(I)));
    if (!IconUsed)
        RemoveIcon("mimetypes", FStem + u'-' + QLatin1String(Row.Icon));
    // Runs after the package file is deleted, so the rebuilt entries no longer list the type. The
    // call stands left of Ok so that it happens even after a failed deletion.
    Ok = WriteDesktopEntries() && Ok;
    const String List = ConfigHome() + QStringLiteral("mimeapps.list");
    if (QFileInfo::exists(List)) {
        const String Before = ReadTextFile(List);
        const String After = RewriteMimeAppsList(Before, AssMimeType(AType), {}, Ours);
        if (After != Before)
            Ok = WriteTextFile(List, After) && Ok;
    }
    UpdateCaches();
    if (!Ok)
        return -1;
    return DefaultOurs ? 0 : 1;
}

// --- Unit routines ---------------------------------------------------------------------------

bool RegisterProjectFileType(const String& ATopic, TAssFileType AType, bool AWithShellExtensions,
                             bool AUseParamStr)
{
    TFileAssociation Association(AUseParamStr);
    const bool Ok = Association.MakePROFileAssociation(ATopic, AType);
    if (Ok && AWithShellExtensions) {
        Association.MakeInfoTipRegistration(AType);
        Association.MakePropSheetRegistration(AType);
    }
    return Ok;
}

bool RegisterSymbolFileType(const String& ATopic, TAssFileType AType, bool AUseParamStr)
{
    TFileAssociation Association(AUseParamStr);
    return Association.MakeSYMFileAssociation(ATopic, AType);
}

int UnregisterFileType(TAssFileType AType, bool AWithShellExtensions, bool AUseParamStr)
{
    TFileAssociation Association(AUseParamStr);
    const int Code = Association.RemoveFileAssociation(AType);
    // Only code 0 removes the extensions; with 1, where the default belonged to something else,
    // and with -1 they stay.
    if (Code == 0 && AWithShellExtensions) {
        Association.RemoveInfoTipRegistration(AType);
        Association.RemovePropSheetRegistration(AType);
    }
    return Code;
}

// Claims projects and symbols only where the check gives 1. Codes 2 and 3 mean another entry or
// command already handles the type, and that choice is left alone.
void RegisterShellIntegration(bool AUseParamStr)
{
    TFileAssociation Association(AUseParamStr);
    int Code = Association.CheckFileAssociation(as_PRO);
    // A successful registration leaves Code at 1, while a failed one turns it into -1 and so skips
    // the search filter step. Symbols are handled separately either way.
    if (Code == 1 && !Association.MakePROFileAssociation(QStringLiteral("ShellExecute"), as_PRO))
        Code = -1;
    // The shell extensions and the search filter live in the shared folder, which is unknown
    // here, and the filter can never register.
    if ((Code == 0 || Code == 1) && !GetCommonFilesFolder().isEmpty() && TKvnIFilter::CanRegister())
        LogMessage(QStringLiteral("Desktop integration: no search filter to register"));
    if (Association.CheckFileAssociation(as_SYM) == 1)
        Association.MakeSYMFileAssociation(QStringLiteral("ShellExecute"), as_SYM);
}

// Checks each type by itself, so types that open with another program or command are not touched.
// The results of the removals are not passed on.
void UnregisterShellIntegration(bool AUseParamStr)
{
    TFileAssociation Association(AUseParamStr);
    for (int I = 0; I < AssFileTypeCount; ++I)
        if (Association.CheckFileAssociation(TAssFileType(I)) == 0)
            Association.RemoveFileAssociation(TAssFileType(I));
}
