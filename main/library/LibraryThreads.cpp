/*
 * Does folder work in the background: one thread class lists a folder once, another watches a
 * folder or file for changes. A load puts an item per matching file into a locked queue and posts
 * a call to the receiver after each, then a completion item; one load scans at a time in the
 * process. The watcher compares snapshots of names, sizes and times at an interval, or sooner when
 * Qt signals a change. Both deliver callbacks as queued calls, and both destructors stop and join
 * their thread.
 */
#include "library/LibraryThreads.h"

#include "foundation/FileNames.h"
#include "platform/rtl/SysUtils.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QMetaObject>

#include <algorithm>

namespace {

// One folder load at a time in the process.
std::atomic<bool> LoadRunning{false};

} // namespace

// Uses local time without milliseconds. Gives 0 when the date or time cannot be encoded; the
// overload by name gives -1 for a missing file, so the two cases stay apart.
Integer DosFileTime(const QFileInfo& AInfo)
{
    const QDateTime modified = AInfo.lastModified().toLocalTime();
    const QDate date = modified.date();
    const QTime time = modified.time();
    TDateTime moment = 0;
    TDateTime clock = 0;
    if (!TryEncodeDate(Word(date.year()), Word(date.month()), Word(date.day()), moment) ||
        !TryEncodeTime(Word(time.hour()), Word(time.minute()), Word(time.second()), 0, clock))
        return 0;
    return DateTimeToFileDate(moment + clock);
}

Integer DosFileTime(const String& AFileName)
{
    const QFileInfo info(AFileName);
    return info.exists() ? DosFileTime(info) : -1;
}

// The three values must match together: a real file might bear the name, but cannot have a size of
// -100.
bool TTransferesClass::IsCompletion() const
{
    return StrName == String::fromUtf16(CompletionItemName) && StrSize == -100 && ATime == -100;
}

// ---------------------------------------------------------------------------------------------
// TLibTypeQueue

void TLibTypeQueue::Clear()
{
    std::lock_guard lock(FLock);
    FItems.clear();
}

void TLibTypeQueue::Append(TTransferesClass AItem)
{
    std::lock_guard lock(FLock);
    FItems.push_back(std::move(AItem));
}

// The test and the removal share one lock, so two takers cannot get the same item. On an empty
// queue AItem is left as it was.
bool TLibTypeQueue::TakeFirst(TTransferesClass& AItem)
{
    std::lock_guard lock(FLock);
    if (FItems.empty())
        return false;
    AItem = std::move(FItems.front());
    FItems.pop_front();
    return true;
}

int TLibTypeQueue::Count() const
{
    std::lock_guard lock(FLock);
    return int(FItems.size());
}

// ---------------------------------------------------------------------------------------------
// TLibTypeDirLoadThread

TLibTypeDirLoadThread::TLibTypeDirLoadThread(QObject* AReceiver, TLibTypeQueue* AQueue,
                                             const String& ADefsSymExt,
                                             const String& ADefsSymFilter, const String& AFileExt,
                                             const String& AFDir)
    : FReceiver(AReceiver), FQueue(AQueue), FLocalDefsSymExt(ADefsSymExt),
      FLocalDefsSymFilter(ADefsSymFilter), FLocalFileExt(AFileExt),
      FThreadFDir(IncludeTrailingBackslashIfNotBlank(AFDir))
{}

// The scan uses members of this object, so it must have ended before they go; it looks at the stop
// flag before each directory entry.
TLibTypeDirLoadThread::~TLibTypeDirLoadThread()
{
    Terminate();
    WaitFor();
}

void TLibTypeDirLoadThread::Start()
{
    if (!FThread.joinable())
        FThread = std::thread([this] { Execute(); });
}

void TLibTypeDirLoadThread::WaitFor()
{
    if (FThread.joinable())
        FThread.join();
}

String TLibTypeDirLoadThread::ClosureForm() const
{
    std::lock_guard lock(FClosureLock);
    return FClosureForm;
}

bool TLibTypeDirLoadThread::AnyRunning()
{
    return LoadRunning.load();
}

void TLibTypeDirLoadThread::Post(const std::function<void()>& ACall)
{
    // Posted, never sent: the main thread may be waiting for this thread's end. The receiver
    // owns this object and outlives it; the call is a copy, so it may run after this object
    // is gone.
    if (!FReceiver || !ACall)
        return;
    QMetaObject::invokeMethod(FReceiver, ACall, Qt::QueuedConnection);
}

void TLibTypeDirLoadThread::Execute()
{
    bool expected = false;
    // Just one caller turns the flag from false to true. A loser scans nothing and leaves the
    // queue alone, yet still reports itself finished below.
    if (LoadRunning.compare_exchange_strong(expected, true)) {
        if (FQueue)
            FQueue->Clear();
        Scan(FLocalFileExt, -1);
        if (!FTerminated && !FLocalDefsSymFilter.trimmed().isEmpty())
            Scan(FLocalDefsSymExt, -2);
        // Released before OnFinished is posted, so a load started from that callback can get the
        // flag.
        LoadRunning = false;
    }
    FFinished = true;
    Post(OnFinished);
}

// An item is queued before its call is posted, so the call cannot run ahead of it. Numbers restart
// at 0 per scan: three files get 0, 1, 2 and the completion item carries 3, the file count. ATag
// tells the two extensions apart, -1 and -2. The closure form becomes "1" for a stopped scan and
// "2" for a full one.
void TLibTypeDirLoadThread::Scan(const String& AExt, Integer ATag)
{
    const auto setClosure = [this](const char16_t* AValue) {
        std::lock_guard lock(FClosureLock);
        FClosureForm = String::fromUtf16(AValue);
    };
    if (FTerminated) {
        setClosure(u"1");
        return;
    }
    FFilesFound = 0;
    const String suffix = u'.' + AExt;
    QDirIterator it(FThreadFDir, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        if (FTerminated) {
            setClosure(u"1");
            return;
        }
        it.next();
        const QFileInfo info = it.fileInfo();
        if (AExt.isEmpty() || !info.fileName().endsWith(suffix, Qt::CaseInsensitive))
            continue;
        TTransferesClass item;
        item.StrPath = FThreadFDir;
        item.StrName = info.fileName();
        item.StrSize = info.size();
        item.ATime = DosFileTime(info);
        item.AIndex = ATag;
        item.ItemIndex = Integer(FFilesFound);
        if (FQueue)
            FQueue->Append(std::move(item));
        Post(OnItem);
        ++FFilesFound;
    }
    setClosure(FTerminated ? u"1" : u"2");
    if (FTerminated)
        return;
    TTransferesClass done;
    done.StrPath = FThreadFDir;
    done.StrName = String::fromUtf16(CompletionItemName);
    done.StrSize = -100;
    done.ATime = -100;
    done.AIndex = ATag;
    done.ItemIndex = Integer(FFilesFound);
    if (FQueue)
        FQueue->Append(std::move(done));
    Post(OnItem);
}

// ---------------------------------------------------------------------------------------------
// TEventThread

TEventThread::TEventThread(const String& APath, int AInterval, TChangeType AType,
                           TEventAction AOnAction)
    : FPath(APath), FOnAction(std::move(AOnAction)), FInterval(std::max(1, AInterval)),
      FChangeType(AType)
{}

TEventThread::~TEventThread()
{
    StopThread();
}

std::unique_ptr<TEventThread> TEventThread::CreateDirChange(const String& APath, int AInterval,
                                                            TEventAction AOnAction)
{
    std::unique_ptr<TEventThread> watcher(
        new TEventThread(APath, AInterval, ct_Dir, std::move(AOnAction)));
    watcher->Start();
    return watcher;
}

std::unique_ptr<TEventThread> TEventThread::CreateFileChange(const String& AFile, int AInterval,
                                                             TEventAction AOnAction)
{
    std::unique_ptr<TEventThread> watcher(
        new TEventThread(AFile, AInterval, ct_File, std::move(AOnAction)));
    const QFileInfo info(AFile);
    watcher->FFileTime = info.exists() ? DosFileTime(info) : 0;
    // For a missing file no thread starts: the caller still gets an object, but its action will
    // not be called.
    if (info.exists())
        watcher->Start();
    return watcher;
}

void TEventThread::Start()
{
    // A single file is watched through its folder, and Snapshot narrows the comparison to the
    // file. Trailing separators go, "/sym//" becoming "/sym", while a lone "/" is kept.
    String folder = FChangeType == ct_File ? GetFileNamePart(4, FPath) : FPath;
    while (folder.size() > 1 && (folder.endsWith(u'/') || folder.endsWith(u'\\')))
        folder.chop(1);
    if (!QFileInfo(folder).isDir())
        return; // nothing to watch: no refresh will happen
    // Taken before the thread runs: a change right after the creation is seen.
    FLast = Snapshot();
    FWatcher = new QFileSystemWatcher(this);
    FWatcher->addPath(folder);
    connect(FWatcher, &QFileSystemWatcher::directoryChanged, this, [this] { Wake(); });
    FThread = std::thread([this] { Execute(); });
}

void TEventThread::StopThread()
{
    {
        // Set under the lock, so the thread cannot test the flag, miss the notification and then
        // sleep on.
        std::lock_guard lock(FLock);
        FTerminated = true;
    }
    FWake.notify_all();
    if (FThread.joinable())
        FThread.join();
    delete FWatcher;
    FWatcher = nullptr;
}

void TEventThread::Wake()
{
    {
        std::lock_guard lock(FLock);
        FWoken = true;
    }
    FWake.notify_all();
}

// True after a timeout as well as after a wake, false when stopping. Signals that arrive during a
// pass leave FWoken set and merge into one immediate further pass.
bool TEventThread::WaitInterval(int AMs)
{
    std::unique_lock lock(FLock);
    FWake.wait_for(lock, std::chrono::milliseconds(AMs), [this] { return FWoken || FTerminated; });
    FWoken = false;
    return !FTerminated;
}

// Ignores FWoken but leaves it set, so a change signalled meanwhile ends the next WaitInterval at
// once.
bool TEventThread::SleepFor(int AMs)
{
    std::unique_lock lock(FLock);
    FWake.wait_for(lock, std::chrono::milliseconds(AMs), [this] { return FTerminated; });
    return !FTerminated;
}

// Equal results are taken as no change. Sorting by name keeps the order steady, and the zero bytes
// keep neighbouring fields from running together. A missing file gives an empty result, so its
// deletion or return counts as a change.
QByteArray TEventThread::Snapshot() const
{
    QByteArray state;
    const auto add = [&state](const QFileInfo& AInfo) {
        state += AInfo.fileName().toUtf8();
        state += '\0';
        state += QByteArray::number(AInfo.size());
        state += '\0';
        state += QByteArray::number(AInfo.lastModified().toMSecsSinceEpoch());
        state += '\n';
    };
    if (FChangeType == ct_File) {
        const QFileInfo info(FPath);
        if (info.exists())
            add(info);
        return state;
    }
    QDir dir(FPath);
    const QFileInfoList entries = dir.entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& info : entries)
        add(info);
    return state;
}

void TEventThread::Execute()
{
    QByteArray last = FLast;
    bool lastOpenFailed = false;
    while (WaitInterval(FInterval)) {
        ++FCycles;
        const QByteArray now = Snapshot();
        if (now == last)
            continue;
        // Several changes between two passes give one call. As it is queued on this object, a call
        // still pending is dropped when the object is destroyed.
        if (FChangeType == ct_Dir) {
            last = now;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (FOnAction)
                        FOnAction();
                },
                Qt::QueuedConnection);
            continue;
        }
        // A file still being written is reported once it stood still for 500 ms, or at the
        // next change at the latest.
        if (!SleepFor(500))
            return;
        const QByteArray settled = Snapshot();
        const bool stable = settled == now;
        // Say the last snapshot was A, now B, and C 500 ms later: not stable, so last stays A and
        // lastOpenFailed is set. The next pass that differs from A is reported even if the file is
        // still changing, and last becomes the settled snapshot.
        if (stable || lastOpenFailed) {
            FFileTime = DosFileTime(FPath);
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (FOnAction)
                        FOnAction();
                },
                Qt::QueuedConnection);
            last = settled;
        }
        lastOpenFailed = !stable;
    }
}
