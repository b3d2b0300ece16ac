#include "foundation/ProcessServices.h"

#include "foundation/LogMessages.h"
#include "foundation/Paths.h"
#include "foundation/ProgramState.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <mutex>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace {

bool IsBlankChar(QChar c)
{
    return c == u' ' || c == u'\t';
}

// The program item: up to the closing quote when it begins with one, else up to a blank.
String TakeProgramItem(const String& text, qsizetype& i, QChar quote2 = QChar())
{
    String item;
    const QChar first = i < text.size() ? text[i] : QChar();
    if (first == u'"' || (!quote2.isNull() && first == quote2)) {
        const qsizetype end = text.indexOf(first, i + 1);
        item = text.mid(i + 1, end < 0 ? -1 : end - i - 1);
        i = end < 0 ? text.size() : end + 1;
        return item;
    }
    while (i < text.size() && !IsBlankChar(text[i]))
        item += text[i++];
    return item;
}

void SkipBlanks(const String& text, qsizetype& i)
{
    while (i < text.size() && IsBlankChar(text[i]))
        ++i;
}

std::atomic<int> WaitCount{0};
std::atomic<unsigned> ReleaseGeneration{0};
// The event loops of the waits running now, ended by a release from any thread.
std::mutex WaitLoopsLock;
std::vector<QEventLoop*> WaitLoops;

bool IsExecutableFile(const String& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

// The executable of that spelling in the program folder or on the search path.
String FindBareProgram(const String& name)
{
    String found;
    if (!ProgramFolder().isEmpty() && FindFileNoCase(ProgramFolder() + name, found) &&
        IsExecutableFile(found))
        return found;
    return QStandardPaths::findExecutable(name);
}

bool ProcessExists(qint64 pid)
{
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

// A descriptor that becomes readable when the process ends; -1 when the system has none.
int OpenProcessDescriptor(qint64 pid)
{
#ifdef SYS_pidfd_open
    return int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
#else
    return -1;
#endif
}

// Starts the program of a command line detached from this process.
bool StartDetached(const String& commandLine, qint64& pid)
{
    const QStringList items = SplitCommandLine(commandLine);
    if (items.isEmpty())
        return false;
    const String program = FindProgramFile(items.first());
    if (program.isEmpty())
        return false;
    QProcess process;
    process.setProgram(program);
    process.setArguments(items.mid(1));
    return process.startDetached(&pid) && pid > 0;
}

} // namespace

QStringList SplitCommandLine(const String& commandLine)
{
    QStringList items;
    qsizetype i = 0;
    SkipBlanks(commandLine, i);
    if (i >= commandLine.size())
        return items;
    items << TakeProgramItem(commandLine, i);
    for (;;) {
        SkipBlanks(commandLine, i);
        if (i >= commandLine.size())
            break;
        String item;
        bool quoted = false;
        while (i < commandLine.size()) {
            const QChar c = commandLine[i];
            if (IsBlankChar(c) && !quoted)
                break;
            if (c == u'\\') {
                qsizetype n = 0;
                while (i < commandLine.size() && commandLine[i] == u'\\') {
                    ++n;
                    ++i;
                }
                if (i < commandLine.size() && commandLine[i] == u'"') {
                    item += String(n / 2, u'\\');
                    if (n % 2 == 1) {
                        item += u'"';
                        ++i;
                    }
                } else {
                    item += String(n, u'\\');
                }
            } else if (c == u'"') {
                if (quoted && i + 1 < commandLine.size() && commandLine[i + 1] == u'"') {
                    item += u'"';
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                item += c;
                ++i;
            }
        }
        items << item;
    }
    return items;
}

String QuoteCommandLineItem(const String& item, bool alwaysQuote)
{
    const bool plain = !alwaysQuote && !item.isEmpty() && !item.contains(u' ') &&
                       !item.contains(u'\t') && !item.contains(u'"');
    if (plain)
        return item;
    String result = QStringLiteral("\"");
    qsizetype backslashes = 0;
    for (QChar c : item) {
        if (c == u'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled, and the quote escaped.
        result += String(c == u'"' ? backslashes * 2 + 1 : backslashes, u'\\');
        backslashes = 0;
        result += c;
    }
    // Backslashes before the closing quote are doubled so that it stays a closing quote.
    result += String(backslashes * 2, u'\\');
    result += u'"';
    return result;
}

String QuoteCommandLineProgram(const String& program)
{
    return u'"' + program + u'"';
}

void SplitCommandAndParams(const String& text, String& program, String& params)
{
    const String trimmed = Trim(text);
    qsizetype i = 0;
    program = TakeProgramItem(trimmed, i, u'\'');
    params = Trim(trimmed.mid(i));
}

std::unique_ptr<TStringList> GetCommandLineParams()
{
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2)
        return nullptr;
    auto list = std::make_unique<TStringList>();
    for (qsizetype i = 1; i < arguments.size(); ++i)
        list->Add(arguments[i]);
    return list;
}

String FindProgramFile(const String& name)
{
    if (name.trimmed().isEmpty())
        return {};
    QStringList spellings{name};
    if (name.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive))
        spellings << name.left(name.size() - 4).toLower();
    for (const String& spelling : spellings) {
        if (spelling.contains(u'/') || spelling.contains(u'\\') || IsAbsoluteFileName(spelling)) {
            String found;
            if (FindFileNoCase(spelling, found) && IsExecutableFile(found))
                return QFileInfo(found).absoluteFilePath();
            if (spelling != name) {
                // Only the file's name is lower-cased, not its folders.
                const String native = StoredToNativePath(name);
                const QFileInfo info(native.left(native.size() - 4));
                const String lower = info.path() + u'/' + info.fileName().toLower();
                if (FindFileNoCase(lower, found) && IsExecutableFile(found))
                    return QFileInfo(found).absoluteFilePath();
            }
            continue;
        }
        const String found = FindBareProgram(spelling);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

Cardinal StartProgram(const String& commandLine, bool waitIdle)
{
    qint64 pid = 0;
    return StartDetached(commandLine, pid) ? Cardinal(pid) : 0;
}

bool RunProgramAndWait(const String& commandLine, int showMode, Cardinal& processId)
{
    qint64 pid = 0;
    if (!StartDetached(commandLine, pid)) {
        ShowPlainMessage(QStringLiteral("Error executing : ") + commandLine);
        return false;
    }
    processId = Cardinal(pid);
    ++WaitCount;
    const unsigned generation = ReleaseGeneration;
    const auto released = [generation] { return ReleaseGeneration != generation; };
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        // No event loop to run: wait for the process alone.
        while (ProcessExists(pid) && !released())
            QThread::msleep(50);
    } else if (!QCoreApplication::closingDown()) {
        QEventLoop loop;
        QObject::connect(app, &QCoreApplication::aboutToQuit, &loop, &QEventLoop::quit);
        const int fd = OpenProcessDescriptor(pid);
        std::unique_ptr<QSocketNotifier> notifier;
        if (fd >= 0) {
            notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
            QObject::connect(notifier.get(), &QSocketNotifier::activated, &loop, &QEventLoop::quit);
        }
        // Without a process descriptor the end is polled for.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (!ProcessExists(pid))
                loop.quit();
        });
        if (fd < 0)
            poll.start(50);
        {
            const std::lock_guard lock(WaitLoopsLock);
            WaitLoops.emplace_back(&loop);
        }
        if ((fd < 0 || ProcessExists(pid)) && !released())
            loop.exec();
        {
            const std::lock_guard lock(WaitLoopsLock);
            std::erase(WaitLoops, &loop);
        }
        notifier.reset();
        if (fd >= 0)
            ::close(fd);
    }
    --WaitCount;
    return true;
}

void ReleaseProgramWait()
{
    ++ReleaseGeneration;
    const std::lock_guard lock(WaitLoopsLock);
    for (QEventLoop* loop : WaitLoops)
        QMetaObject::invokeMethod(loop, &QEventLoop::quit, Qt::QueuedConnection);
}

bool NoProgramWaitedFor()
{
    return WaitCount == 0;
}
