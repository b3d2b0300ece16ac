/*
 * Shared helpers for tool programs and plug-ins: command line switches, message boxes, a log,
 * folder macros, child processes, text wrapping and ini values split over numbered keys. The
 * argument override, the library flag and the log state are per-process values that the functions
 * read at each call. SetToolArguments changes the command line and drops the log state, so
 * StartLog has to run again before WriteLog writes anything. In batch mode the message functions
 * write to that log and return without opening a window.
 */
#include "ToolUtil.h"

#include "PlanGlobals.h"
#include "ToolLanguage.h"

#include "foundation/Paths.h"
#include "foundation/TextWrap.h"
#include "foundation/Version.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"
#include "platform/system/CommandLine.h"

#include "CustomPlugin.h"
#include "KvnDefs.h"
#include "ListWindowX.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>

namespace {

// Empty optional means no override; an override with an empty list means a command line without
// arguments.
std::optional<QStringList>& ArgumentsOverride()
{
    static std::optional<QStringList> arguments;
    return arguments;
}

bool& RunsInLibrary()
{
    static bool value = false;
    return value;
}

struct TLogState {
    bool Started = false;
    String FileName;
};

TLogState& Log()
{
    static TLogState state;
    return state;
}

bool IsSeparator(QChar c)
{
    return c == u'/' || c == u'\\';
}

// Stored paths keep their backslashes: a folder written with them gets one more.
String WithSeparator(const String& folder)
{
    // An empty folder stays empty, since a lone separator would turn it into the root.
    if (folder.isEmpty() || IsSeparator(folder.back()))
        return folder;
    return folder + (folder.contains(u'\\') && !folder.contains(u'/') ? u'\\' : u'/');
}

// Replaces the first macro (any case) by the folder, with one separator at the seam.
String ReplaceFirstMacro(const String& path, const String& macro, const String& folder)
{
    const qsizetype at = path.indexOf(macro, 0, Qt::CaseInsensitive);
    if (at < 0)
        return path;
    String head = path.left(at) + folder;
    String tail = path.mid(at + macro.size());
    // When the folder already ends in a separator, those at the start of the rest go:
    // "%HOMEDIR%/a" with "/h/" gives "/h/a".
    if (!head.isEmpty() && IsSeparator(head.back()))
        while (!tail.isEmpty() && IsSeparator(tail.front()))
            tail.remove(0, 1);
    return head + tail;
}

String PackFolder(const String& path, const String& folder, const String& macro)
{
    if (folder.isEmpty() || !path.startsWith(folder, Qt::CaseInsensitive))
        return path;
    String result = path;
    return result.replace(folder, macro, Qt::CaseSensitive);
}

// Default handed to the ini reads to tell a missing key from one stored with an empty value.
const String DefaultMarker = QStringLiteral("<\\DEFAULT//>");

} // namespace

// The process's own list loses its first entry, the program name. An override is returned as it
// is, so it must be given without a program name.
QStringList ToolArguments()
{
    if (ArgumentsOverride())
        return *ArgumentsOverride();
    QStringList arguments = QCoreApplication::arguments();
    if (!arguments.isEmpty())
        arguments.removeFirst();
    return arguments;
}

void SetToolArguments(const QStringList& arguments)
{
    ArgumentsOverride() = arguments;
    // The batch log belonged to the old command line; its folder may be gone.
    Log() = TLogState();
    // Comes after the new arguments are stored, because the globals are made from them.
    ResetPlanGlobals();
}

bool ToolRunsInLibrary()
{
    return RunsInLibrary();
}

void SetToolRunsInLibrary(bool value)
{
    RunsInLibrary() = value;
}

// The whole argument must equal the name after one "-" or "/", in any case: "/batch" answers to
// "BATCH", but "/batch:1" does not. Use GetCmdSwitchValue for switches that carry a value.
bool IsCmdSwitch(const String& name)
{
    String bare = name;
    if (bare.startsWith(u'-') || bare.startsWith(u'/'))
        bare.remove(0, 1);
    bare = bare.toUpper();
    for (const String& argument : ToolArguments()) {
        const String upper = argument.toUpper();
        if (upper == u'/' + bare || upper == u'-' + bare)
            return true;
    }
    return false;
}

// In batch mode the answer is Cancel, whichever buttons were asked for, so callers must cope with
// Cancel even when they did not offer it. A caption of three spaces keeps the caption out of the
// log line.
QMessageBox::StandardButton ToolMessageDlg(const String& message, const String& caption,
                                           TToolDialogType type, int helpContext,
                                           QMessageBox::StandardButton defaultButton,
                                           QMessageBox::StandardButtons buttons)
{
    Q_UNUSED(helpContext);
    if (PlanGlobals().BatchMode()) {
        WriteLog(caption == QStringLiteral("   ") ? message
                                                  : caption + QStringLiteral(":  ") + message);
        return QMessageBox::Cancel;
    }
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (type) {
    case TToolDialogType::Warning:
        icon = QMessageBox::Warning;
        break;
    case TToolDialogType::Error:
        icon = QMessageBox::Critical;
        break;
    case TToolDialogType::Information:
        icon = QMessageBox::Information;
        break;
    case TToolDialogType::Confirmation:
        icon = QMessageBox::Question;
        break;
    case TToolDialogType::Custom:
        break;
    }
    // A message belongs to the window in front (a plug-in's dialog), else to the host's main
    // window: without a parent it may open behind them.
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent)
        parent = QApplication::activeWindow();
    if (!parent)
        parent = TCustomPlugin::MainWindow();
    QMessageBox box(icon, caption.isEmpty() ? QCoreApplication::applicationName() : caption,
                    message, buttons, parent);
    box.setDefaultButton(defaultButton);
    // Button captions from the tool strings, by the modal result's number.
    const std::pair<QMessageBox::StandardButton, Word> captions[] = {
        {QMessageBox::Ok, 1},      {QMessageBox::Cancel, 2}, {QMessageBox::Abort, 3},
        {QMessageBox::Yes, 7},     {QMessageBox::No, 8},     {QMessageBox::YesToAll, 10},
        {QMessageBox::Ignore, 14}, {QMessageBox::SaveAll, 9}};
    // The box returns null for a button it does not hold, so only the buttons asked for are
    // renamed.
    for (const auto& [button, id] : captions)
        if (QAbstractButton* b = box.button(button)) {
            // This call gives an empty text where GetToolString would raise; the button then keeps
            // its standard caption.
            const String text = TlGetLanguageText(id);
            if (!text.isEmpty())
                b->setText(text);
        }
    return QMessageBox::StandardButton(box.exec());
}

// The value follows the name with or without a colon: for "lang", both "-Lang:de" and "-Langde"
// give "de". The first argument starting with the name wins, so a longer switch name with the same
// beginning matches too. The result is empty both for a missing switch and for one without a
// value.
String GetCmdSwitchValue(const String& name)
{
    String bare = name;
    if (bare.startsWith(u'-') || bare.startsWith(u'/'))
        bare.remove(0, 1);
    for (const String& argument : ToolArguments()) {
        const String trimmed = Trim(argument);
        if (!(trimmed.startsWith(u'/') || trimmed.startsWith(u'-')) ||
            !QStringView(trimmed).mid(1).startsWith(bare, Qt::CaseInsensitive))
            continue;
        String value = trimmed.mid(1 + bare.size(), 1000);
        if (value.startsWith(u':'))
            value.remove(0, 1);
        return value;
    }
    return String();
}

// The default button is Ok if offered, else Yes, else Retry.
QMessageBox::StandardButton ToolMessageBox(const String& message, const String& caption,
                                           TToolDialogType type, int helpContext,
                                           QMessageBox::StandardButtons buttons)
{
    const QMessageBox::StandardButton def = buttons.testFlag(QMessageBox::Ok) ? QMessageBox::Ok
                                            : buttons.testFlag(QMessageBox::Yes)
                                                ? QMessageBox::Yes
                                                : QMessageBox::Retry;
    return ToolMessageDlg(message, caption, type, helpContext, def, buttons);
}

void ToolErrorBox(const String& text)
{
    // An unattended run must not wait for a click.
    if (PlanGlobals().BatchMode()) {
        WriteLog(text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, String(), text, QMessageBox::Ok);
    box.exec();
}

// An unset or relative XDG_STATE_HOME is ignored in favour of ".local/state" in the home folder.
String LogFileName()
{
    String state = qEnvironmentVariable("XDG_STATE_HOME");
    if (!QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/mrlcad/") + QFileInfo(ProgramFileName()).completeBaseName() +
           QStringLiteral(".log");
}

// Creates the log or continues an existing one. The first existing log is renamed to ".~log" once,
// and a new file begins; while that copy exists, later starts append to the current log under a
// dated heading.
void StartLog()
{
    const String name = LogFileName();
    QDir().mkpath(QFileInfo(name).absolutePath());
    if (QFileInfo::exists(name)) {
        const String kept = QFileInfo(name).absolutePath() + u'/' +
                            QFileInfo(name).completeBaseName() + QStringLiteral(".~log");
        if (!QFileInfo::exists(kept))
            QFile::rename(name, kept);
    }
    QFile file(name);
    if (file.exists()) {
        if (!file.open(QIODevice::Append | QIODevice::Text))
            throw EInOutError(
                QStringLiteral("Cannot append to \"%1\": %2").arg(name, file.errorString()));
        QTextStream out(&file);
        out << "\n"
            << QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat)
            << " ********** LOG STARTET **************************************************\n";
    } else if (!file.open(QIODevice::WriteOnly)) {
        throw EInOutError(QStringLiteral("Cannot create \"%1\": %2").arg(name, file.errorString()));
    }
    // Set only after the file could be opened, so a failed start leaves the log state as it was.
    Log().FileName = name;
    Log().Started = true;
}

bool LogStarted()
{
    return Log().Started;
}

// Does nothing until StartLog has succeeded. The file is opened and closed for each entry, so
// earlier entries are already written out if the program ends abruptly. A log that cannot be
// opened raises EInOutError, also out of the message functions in batch mode.
void WriteLog(const String& text)
{
    if (!Log().Started)
        return;
    QFile file(Log().FileName);
    if (!file.open(QIODevice::Append | QIODevice::Text))
        throw EInOutError(
            QStringLiteral("Cannot append to \"%1\": %2").arg(Log().FileName, file.errorString()));
    QTextStream out(&file);
    out << QLocale().toString(QTime::currentTime(), QLocale::LongFormat) << ' ' << text << '\n';
}

// Each macro is replaced once at most, and each step works on the result of the one before. The
// closing percent sign keeps "%SYSDIR%" from matching inside "%SYSDIR8%".
String ExpandDirMacros(const String& path, const String& systemDir, const String& homeDir)
{
    String result = ReplaceFirstMacro(path, QStringLiteral("%SYSDIR%"), systemDir);
    result = ReplaceFirstMacro(result, QStringLiteral("%SYSDIR8%"), GetShortPath(systemDir));
    result = ReplaceFirstMacro(result, QStringLiteral("%HOMEDIR%"), homeDir);
    return ReplaceFirstMacro(result, QStringLiteral("%HOMEDIR8%"), GetShortPath(homeDir));
}

// The system folder is tried first, so it wins where both folders match. A trailing separator of
// the folder goes into the macro: with "/opt/k/", "/opt/k/lib" becomes "%SYSDIR%lib". Expand with
// a folder written the same way to get the path back.
String PackDirMacros(const String& path, const String& systemDir, const String& homeDir)
{
    return PackFolder(PackFolder(path, systemDir, QStringLiteral("%SYSDIR%")), homeDir,
                      QStringLiteral("%HOMEDIR%"));
}

String GetProgramDir()
{
    return WithSeparator(QFileInfo(ProgramFileName()).absolutePath());
}

// Returns the given folder unless it is blank, does not exist, lies in the program folder or is
// the settings folder; then the documents folder is used, or the home folder if there is none.
// Paths are compared in canonical form, which resolves links and is empty for a folder that does
// not exist.
String UserFilesStartFolder(const String& folder, const String& settingsFolder)
{
    const String program = QDir(KvnDefs().SystemDirectory()).canonicalPath();
    // Blank text is caught first because QDir takes an empty path as the current folder.
    const String given = folder.trimmed().isEmpty() ? String() : QDir(folder).canonicalPath();
    // The added slash keeps a neighbour such as "/opt/kv2" from counting as inside "/opt/kv".
    const bool inProgram =
        !program.isEmpty() && (given == program || given.startsWith(program + u'/'));
    const bool settings =
        !settingsFolder.trimmed().isEmpty() && given == QDir(settingsFolder).canonicalPath();
    if (!given.isEmpty() && !inProgram && !settings)
        return given;
    const String documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

// A home folder given on the command line wins over the default. Raises when the library flag is
// set.
String GetHomeDir()
{
    if (ToolRunsInLibrary())
        throw Exception(QStringLiteral("GetHomeDir cannot be used in a DLL"));
    const std::optional<String> folder = HomeFolderArgument(ToolArguments());
    return folder ? WithSeparator(*folder) : DefaultHomeFolder();
}

// The test is whether an existing file fails to open for reading; a missing file gives false.
bool IsFileInUse(const String& fileName)
{
    if (!QFileInfo::exists(fileName))
        return false;
    QFile file(fileName);
    return !file.open(QIODevice::ReadOnly);
}

// The file is created, which reserves the name, and stays after this function returns. The caller
// has to delete it.
String GetTempFileNameForProgram()
{
    QTemporaryFile file(QDir::tempPath() + u'/' + QFileInfo(ProgramFileName()).completeBaseName() +
                        QStringLiteral("XXXXXX.tmp"));
    file.setAutoRemove(false);
    if (!file.open())
        throw EInOutError(QStringLiteral("Cannot create a temporary file in \"%1\": %2")
                              .arg(QDir::tempPath(), file.errorString()));
    return file.fileName();
}

// Runs a program while the caller's events go on being handled, so the caller can be entered again
// meanwhile. False means the program did not start, and processId is then untouched. True means
// only that it started: it is also returned after a cancel or a failing exit code.
bool ExecuteAndWait(const String& program, const QStringList& arguments, qint64& processId,
                    const std::function<bool()>& cancelled, bool reportFailure)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &loop,
                     &QEventLoop::quit);
    QTimer poll;
    // The callback is polled on this thread every 200 ms; a true answer ends the wait, and the
    // process is then killed below.
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (cancelled && cancelled())
            loop.quit();
    });
    process.start();
    if (!process.waitForStarted(-1)) {
        if (reportFailure)
            ToolMessageBox(QStringLiteral("Error executing : ") +
                               QStringList(QStringList{program} + arguments).join(u' '),
                           String(), TToolDialogType::Error, 0, QMessageBox::Ok);
        return false;
    }
    // Filled in before the wait, so the cancel callback can already use it.
    processId = process.processId();
    if (cancelled)
        poll.start(200);
    // A short program may have ended by now. Its quit would have come before exec and been lost,
    // and the loop would wait for nothing.
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    // Still running here means the wait ended early, by cancel, application quit or a process
    // error. The process is killed and waited for, so none is left behind.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(-1);
    }
    return true;
}

void ShowInNotepad(TStrings* lines)
{
    const String file = GetTempFileNameForProgram();
    lines->SaveToFile(file);
    {
        TListWindowX window;
        window.LoadFromFile(file);
        window.exec();
    }
    if (!QFile::remove(file))
        throw EInOutError(QStringLiteral("Cannot delete \"%1\"").arg(file));
}

// Splits at the first bar only: "a|b|c" gives "a" before and "b|c" after. Without a bar the whole
// text is the part before.
String GetBarPart(const String& text, bool after)
{
    const qsizetype bar = text.indexOf(u'|');
    if (bar < 0)
        return after ? String() : text;
    return after ? text.mid(bar + 1) : text.left(bar);
}

int CountCarets(const String& text)
{
    return CountChar(u'^', text);
}

int CountChar(QChar c, const String& text)
{
    return int(text.count(c));
}

String RemoveCarets(const String& text)
{
    String result = text;
    return result.remove(u'^');
}

namespace {
// Characters at which a line may be broken; SplitTextBalanced uses the same set as the wrapping
// rules.
const String LineBreakChars = QStringLiteral(" #)+,./:;=[\\^_");
}

// Breaks are marked by "^", and a space before a break is dropped. This function and
// SplitTextBalanced call each other; that ends because the balanced split hands back two parts,
// both shorter than its text.
String SplitTextIntoLines(const String& text, int maxLen)
{
    if (text.isEmpty())
        return text;
    static const TWrapRules Rules{LineBreakChars, true, true};
    String wrapped;
    WrapText(text, u'^', maxLen, true, Rules, wrapped);
    wrapped.replace(QStringLiteral(" ^"), QStringLiteral("^"));
    // Two lines read better halved than as one full line and a short rest.
    if (wrapped.count(u'^') == 1)
        return SplitTextBalanced(text, maxLen);
    return wrapped;
}

// Looks outwards from the middle for the nearest break character. "valve open/shut" with maxLen 10
// has 15 characters and half 7: position 8 is "p", position 6 is the space, so it splits into
// "valve" and "open/shut". A space is dropped at the break; other characters stay at the end of
// the first part. Text without a usable break comes back whole.
String SplitTextBalanced(const String& text, int maxLen)
{
    if (text.size() <= maxLen)
        return Trim(text);
    const qsizetype half = text.size() / 2;
    // Positions are 1-based: right of the middle first, then left of it.
    for (qsizetype i = 1; i < half; ++i)
        for (const qsizetype p : {half + i, half - i}) {
            const QChar c = text[p - 1];
            if (!LineBreakChars.contains(c))
                continue;
            const String first = Trim(text.left(c == u' ' ? p - 1 : p));
            const String second = Trim(text.mid(p));
            return SplitTextIntoLines(first, maxLen) + u'^' + SplitTextIntoLines(second, maxLen);
        }
    return text;
}

// Drops leading folders until the rest fits, then puts dots in their place.
// "/home/user/docs/a.txt" with maxLen 15 shrinks to "/user/docs/a.txt", "/docs/a.txt" and
// "/a.txt"; 6 plus the 5 held back fits, and the result is "/.../a.txt".
String ShortenPathText(const String& path, int maxLen)
{
    const QChar sep = path.contains(u'/') && !path.contains(u'\\') ? u'/' : u'\\';
    const String drive = path.size() >= 2 && path[1] == u':' ? path.left(2) : String();
    String tail = path.mid(drive.size());
    bool shortened = false;
    int steps = 0;
    while ((!shortened && tail.size() > maxLen) ||
           (shortened && tail.size() + 5 > maxLen && tail.contains(sep))) {
        // A rest whose only separator is its last character cannot shrink further; the step limit
        // ends the loop then.
        if (++steps > 5000 || !tail.contains(sep))
            break;
        if (tail.startsWith(sep))
            tail.remove(0, 1);
        // The first folder name goes, its separator stays.
        const qsizetype at = tail.indexOf(sep);
        if (at >= 0 && at < tail.size() - 1) {
            tail.remove(0, at);
            shortened = true;
        }
    }
    String result = shortened ? drive + sep + QStringLiteral("...") + tail : path;
    // A long file name can still exceed the limit, so the end is cut to make room for the dots.
    if (result.size() > maxLen)
        result = result.left(std::max(0, maxLen - 3)) + QStringLiteral("...");
    return result;
}

// Removes the part from "?" up to the extension: "a?2.txt" becomes "a.txt", and "a?2" becomes "a".
// A name without "?" is returned unchanged.
String RemoveFileNameVariant(const String& fileName)
{
    String name = GetFileNamePart(2, fileName);
    const qsizetype variant = name.indexOf(u'?');
    if (variant < 0)
        return fileName;
    const qsizetype dot = name.indexOf(u'.');
    if (dot < 0)
        name.truncate(variant);
    else if (dot > variant)
        name.remove(variant, dot - variant);
    return JoinPath(GetFileNamePart(4, fileName), name);
}

void SwapInts(int& a, int& b)
{
    std::swap(a, b);
}

String GetVersionInfoValue(const String& name)
{
    const TVersionInfo info(ProgramFileName());
    if (!info.VersionInfoFound())
        throw Exception(QStringLiteral("No version information found"));
    return info.Value(name);
}

String GetFileVersionText()
{
    return GetVersionInfoValue(QStringLiteral("FileVersion"));
}

String GetProductVersionText()
{
    return GetVersionInfoValue(QStringLiteral("ProductVersion"));
}

// Only the first "&" goes: "&File" gives "File", and "Save && exit" gives "Save & exit".
String RemoveAccelerator(const String& caption)
{
    String result = caption;
    const qsizetype at = result.indexOf(u'&');
    if (at >= 0)
        result.remove(at, 1);
    return result;
}

// Windows and tab widgets are not disabled themselves, but their children are still visited. A
// null control is ignored.
void DisableControls(QWidget* control)
{
    if (!control)
        return;
    if (!control->isWindow() && !control->inherits("QTabWidget"))
        control->setEnabled(false);
    for (QWidget* child : control->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        DisableControls(child);
}

// Joins key0, key1 and so on up to the first missing number, so the parts must be numbered without
// gaps. An empty joined value also gives the default.
String ReadSplitIniString(TCustomIniFile* ini, const String& section, const String& key,
                          const String& def)
{
    String value;
    bool any = false;
    for (int part = 0;; ++part) {
        const String name = key + String::number(part);
        if (!ini->ValueExists(section, name))
            break;
        value += ini->ReadString(section, name, String());
        any = true;
    }
    return any && !value.isEmpty() ? value : def;
}

void DeleteSplitIniString(TCustomIniFile* ini, const String& section, const String& key)
{
    for (int part = 0;; ++part) {
        const String name = key + String::number(part);
        if (!ini->ValueExists(section, name))
            break;
        ini->DeleteKey(section, name);
    }
}

void WriteSplitIniString(TCustomIniFile* ini, const String& section, const String& key,
                         int partLength, const String& value)
{
    // Old parts go first; otherwise a shorter new value would be read back with the old tail
    // attached.
    DeleteSplitIniString(ini, section, key);
    // With partLength 255, a value of 600 characters is stored as 254, 254 and 92. The minimum of
    // 1 keeps the loop advancing for tiny lengths.
    const int size = std::max(1, partLength - 1);
    int part = 0;
    qsizetype at = 0;
    // The body runs at least once, so an empty value still writes part 0.
    do {
        ini->WriteString(section, key + String::number(part), value.mid(at, size));
        at += size;
        ++part;
    } while (at < value.size() && part < 10001);
}

// Tries the plain key, then the split parts, then the defaults, which may be null. A plain key
// stored empty does not bring in the defaults. The caller owns the returned list.
TStringList* ReadIniStringList(TCustomIniFile* ini, const String& section, const String& key,
                               const TStrings* defaults)
{
    auto* list = new TStringList;
    String value = ini->ReadString(section, key, DefaultMarker);
    if (value == DefaultMarker)
        value = ReadSplitIniString(ini, section, key, DefaultMarker);
    if (value == DefaultMarker) {
        if (defaults)
            list->Assign(defaults);
        return list;
    }
    TStringList parts;
    parts.SetDelimiter(u';');
    parts.SetQuoteChar(u'"');
    parts.SetStrictDelimiter(true);
    parts.SetDelimitedText(value);
    for (int i = 0; i < parts.Count(); ++i) {
        String part = parts[i];
        // Parts that still carry their quotes lose them here, and doubled quotes inside become
        // single ones.
        if (part.size() >= 2 && part.front() == u'"' && part.back() == u'"')
            part =
                part.mid(1, part.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
        list->Add(part);
    }
    return list;
}

void WriteIniStringList(TCustomIniFile* ini, const String& section, const String& key,
                        const TStrings* list)
{
    // Delimiter and quote character are set on a copy, so the caller's list keeps its own.
    TStringList copy;
    copy.Assign(list);
    copy.SetDelimiter(u';');
    copy.SetQuoteChar(u'"');
    String text = copy.DelimitedText();
    if (text.contains(u'\'') || text.contains(u'"'))
        text = u'"' + text + u'"';
    // Both stored forms are removed before writing. ReadIniStringList takes the plain key first,
    // so an old one left in place would hide new split parts.
    ini->DeleteKey(section, key);
    DeleteSplitIniString(ini, section, key);
    // Up to 254 characters fit one key; 255 characters become a part of 254 and a part of 1.
    if (text.size() > 254)
        WriteSplitIniString(ini, section, key, 255, text);
    else
        ini->WriteString(section, key, text);
}
