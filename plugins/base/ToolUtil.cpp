#include "ToolUtil.h"

#include "PlanGlobals.h"
#include "ToolLanguage.h"

#include "foundation/Paths.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"

#include "CustomPlugin.h"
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

const String DefaultMarker = QStringLiteral("<\\DEFAULT//>");

} // namespace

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
    for (const auto& [button, id] : captions)
        if (QAbstractButton* b = box.button(button)) {
            const String text = TlGetLanguageText(id);
            if (!text.isEmpty())
                b->setText(text);
        }
    return QMessageBox::StandardButton(box.exec());
}

QMessageBox::StandardButton ToolMessageDlg(const String& message, const String& caption,
                                           TToolDialogType type, int helpContext,
                                           QMessageBox::StandardButtons buttons)
{
    const QMessageBox::StandardButton def = buttons.testFlag(QMessageBox::Ok) ? QMessageBox::Ok
                                            : buttons.testFlag(QMessageBox::Yes)
                                                ? QMessageBox::Yes
                                                : QMessageBox::Retry;
    return ToolMessageDlg(message, caption, type, helpContext, def, buttons);
}

String LogFileName()
{
    String state = qEnvironmentVariable("XDG_STATE_HOME");
    if (!QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/mrlcad/") + QFileInfo(ProgramFileName()).completeBaseName() +
           QStringLiteral(".log");
}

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
    Log().FileName = name;
    Log().Started = true;
}

bool LogStarted()
{
    return Log().Started;
}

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

String ExpandDirMacros(const String& path, const String& systemDir, const String& homeDir)
{
    String result = ReplaceFirstMacro(path, QStringLiteral("%SYSDIR%"), systemDir);
    result = ReplaceFirstMacro(result, QStringLiteral("%SYSDIR8%"), GetShortPath(systemDir));
    result = ReplaceFirstMacro(result, QStringLiteral("%HOMEDIR%"), homeDir);
    return ReplaceFirstMacro(result, QStringLiteral("%HOMEDIR8%"), GetShortPath(homeDir));
}

String PackDirMacros(const String& path, const String& systemDir, const String& homeDir)
{
    return PackFolder(PackFolder(path, systemDir, QStringLiteral("%SYSDIR%")), homeDir,
                      QStringLiteral("%HOMEDIR%"));
}

String GetProgramDir()
{
    return WithSeparator(QFileInfo(ProgramFileName()).absolutePath());
}

String GetHomeDir()
{
    if (ToolRunsInLibrary())
        throw Exception(QStringLiteral("GetHomeDir cannot be used in a DLL"));
    for (const String& argument : ToolArguments()) {
        if (!argument.startsWith(QStringLiteral("/N"), Qt::CaseInsensitive))
            continue;
        String rest = argument.mid(2);
        if (rest.startsWith(u':'))
            rest.remove(0, 1);
        if (rest.isEmpty())
            rest = QDir::currentPath();
        return WithSeparator(rest);
    }
    return GetProgramDir();
}

bool IsFileInUse(const String& fileName)
{
    if (!QFileInfo::exists(fileName))
        return false;
    QFile file(fileName);
    return !file.open(QIODevice::ReadOnly);
}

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
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (cancelled && cancelled())
            loop.quit();
    });
    process.start();
    if (!process.waitForStarted(-1)) {
        if (reportFailure)
            ToolMessageDlg(QStringLiteral("Error executing : ") +
                               QStringList(QStringList{program} + arguments).join(u' '),
                           String(), TToolDialogType::Error, 0, QMessageBox::Ok);
        return false;
    }
    processId = process.processId();
    if (cancelled)
        poll.start(200);
    if (process.state() != QProcess::NotRunning)
        loop.exec();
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

String RemoveAccelerator(const String& caption)
{
    String result = caption;
    const qsizetype at = result.indexOf(u'&');
    if (at >= 0)
        result.remove(at, 1);
    return result;
}

void DisableControls(QWidget* control)
{
    if (!control)
        return;
    if (!control->isWindow() && !control->inherits("QTabWidget"))
        control->setEnabled(false);
    for (QWidget* child : control->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        DisableControls(child);
}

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
    DeleteSplitIniString(ini, section, key);
    const int size = std::max(1, partLength - 1);
    int part = 0;
    qsizetype at = 0;
    do {
        ini->WriteString(section, key + String::number(part), value.mid(at, size));
        at += size;
        ++part;
    } while (at < value.size() && part < 10001);
}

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
    TStringList copy;
    copy.Assign(list);
    copy.SetDelimiter(u';');
    copy.SetQuoteChar(u'"');
    String text = copy.DelimitedText();
    if (text.contains(u'\'') || text.contains(u'"'))
        text = u'"' + text + u'"';
    ini->DeleteKey(section, key);
    DeleteSplitIniString(ini, section, key);
    if (text.size() > 254)
        WriteSplitIniString(ini, section, key, 255, text);
    else
        ini->WriteString(section, key, text);
}
