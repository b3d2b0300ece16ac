/*
 * Keeps whole files in memory under their upper-cased names and fills that store from background
 * threads. A request to cache a folder makes it the current one and starts an adder thread, which
 * reads matching files until the folder is done or another becomes current. Readers pass the
 * file's present modification time and get bytes back only when it equals the stored one. The
 * cache has its own reader/writer lock, while a separate mutex guards the adders, folder and
 * observer; running adders take that mutex too, so nobody may wait for one while holding it.
 */
#include "library/KvnFilesCache.h"

#include "files/KvnFiles.h"
#include "foundation/DefsObject.h"
#include "foundation/FileNames.h"
#include "foundation/GlobalSettings.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <thread>

Q_LOGGING_CATEGORY(lcFileCache, "mrl.library")

namespace {

struct TAdder {
    std::thread Thread;
    std::shared_ptr<std::atomic<bool>> Done;
};

struct TManagerState {
    // Declared first, freed last: adders still running at the end are joined before it goes.
    TKvnFileCache Cache;
    std::mutex Lock;
    QStringList WorkingList;
    String CurrentFolder;
    std::vector<TAdder> Adders;
    int Started = 0;
    std::function<void(const String&)> Observer;

    // An empty current folder makes the adders stop after their file in progress. The mutex is
    // released before the joins because adders lock it to finish, and a std::thread destroyed
    // unjoined would end the program.
    ~TManagerState()
    {
        {
            std::lock_guard lock(Lock);
            CurrentFolder.clear();
        }
        for (TAdder& adder : Adders)
            adder.Thread.join();
    }
};

TManagerState& State()
{
    static TManagerState state;
    return state;
}

// The observer is copied under the lock and called outside it, so it can call the manager back
// without locking the same mutex twice.
void NotifyFileHandled(const String& AFileName)
{
    std::function<void(const String&)> observer;
    {
        std::lock_guard lock(State().Lock);
        observer = State().Observer;
    }
    if (observer)
        observer(AFileName);
}

} // namespace

Int64 SymbolCacheSizeCap()
{
    bool ok = false;
    const Int64 mb =
        Defs() ? Defs()
                     ->ReadValue(QStringLiteral("SystemData"), QStringLiteral("SymbolCacheMaxMB"),
                                 QStringLiteral("256"))
                     .toLongLong(&ok)
               : 256;
    // Without settings ok stays false, hence the extra test. Text that is no number, zero and
    // negative values give 256 MB; "64" gives 64 * 1024 * 1024 = 67108864 bytes.
    return (ok || !Defs()) && mb > 0 ? mb * 1024 * 1024 : Int64(256) * 1024 * 1024;
}

qint64 CacheFileTime(const String& AFileName)
{
    const QFileInfo info(AFileName);
    if (!info.exists() || info.isDir())
        return -1;
    return info.lastModified().toMSecsSinceEpoch();
}

// ---------------------------------------------------------------------------------------------
// TKvnFileCache

void TKvnFileCache::Clear()
{
    std::unique_lock lock(FLock);
    FItems.clear();
    FKeys.clear();
    FFilenames.clear();
    FBytes = 0;
}

// Needs the exclusive lock and a valid index. Size and key are read before the erasures shift both
// vectors. FFilenames maps a key to its position: with A, B, C at 0, 1, 2, removing 1 moves C to
// 1, so entries from AIndex on are renumbered.
void TKvnFileCache::RemoveAtLocked(qsizetype AIndex)
{
    FBytes -= FItems[size_t(AIndex)]->Stream.size();
    FFilenames.remove(FKeys[size_t(AIndex)]);
    FItems.erase(FItems.begin() + AIndex);
    FKeys.erase(FKeys.begin() + AIndex);
    for (qsizetype i = AIndex; i < qsizetype(FKeys.size()); ++i)
        FFilenames[FKeys[size_t(i)]] = i;
}

// Needs the exclusive lock. Drops the item with the smallest use stamp until AKeepFree more bytes
// fit or nothing is left. With a cap of 100, 90 held and 20 wanted, dropping a 30-byte item leaves
// 60 + 20 = 80 and the loop ends.
void TKvnFileCache::EvictLocked(Int64 AKeepFree)
{
    const Int64 cap = FSizeCap.load();
    while (!FItems.empty() && FBytes + AKeepFree > cap) {
        qsizetype oldest = 0;
        for (qsizetype i = 1; i < qsizetype(FItems.size()); ++i)
            if (FItems[size_t(i)]->LastUse.load() < FItems[size_t(oldest)]->LastUse.load())
                oldest = i;
        RemoveAtLocked(oldest);
    }
}

bool TKvnFileCache::AddFile(const String& AFileName)
{
    const String key = AFileName.toUpper();
    {
        std::shared_lock lock(FLock);
        if (FFilenames.contains(key))
            return true;
    }
    // Read outside the lock: lookups of the main thread never wait for the disk.
    const QFileInfo info(AFileName);
    if (!info.exists() || info.isDir())
        return false;
    // Taken before the read: a file written to after this point normally has another time on disk,
    // so GetStream does not serve these bytes for it.
    const qint64 time = info.lastModified().toMSecsSinceEpoch();
    if (info.size() > FSizeCap.load())
        return false;
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError || bytes.size() != info.size())
        return false;
    auto item = std::make_unique<TKvnFileCacheItem>();
    item->aZipFile = ::IsZipFile(key);
    item->Stream = std::move(bytes);
    item->Time = time;
    item->FilePath = GetFileNamePart(4, key);
    item->LastUse = ++FUseClock;

    std::unique_lock lock(FLock);
    // Another thread may have added the same file during the read; a second entry would break the
    // one-to-one match of keys and positions.
    if (FFilenames.contains(key))
        return true;
    // Room is made first, since evicting shifts positions; the new index is the item count taken
    // afterwards.
    EvictLocked(item->Stream.size());
    FBytes += item->Stream.size();
    FFilenames.insert(key, qsizetype(FItems.size()));
    FKeys.push_back(key);
    FItems.push_back(std::move(item));
    return true;
}

QByteArray TKvnFileCache::GetStream(const String& AFileName, qint64 ATime) const
{
    std::shared_lock lock(FLock);
    const auto found = FFilenames.constFind(AFileName.toUpper());
    if (found == FFilenames.cend())
        return {};
    const TKvnFileCacheItem& item = *FItems[size_t(found.value())];
    if (item.Time != ATime)
        return {};
    // Only the shared lock is held, so several readers may write here at once; that is why the
    // stamp and the clock are atomic. A larger stamp means a later use.
    item.LastUse = ++FUseClock;
    return item.Stream;
}

void TKvnFileCache::Delete(int AIndex)
{
    std::unique_lock lock(FLock);
    if (AIndex >= 0 && AIndex < int(FItems.size()))
        RemoveAtLocked(AIndex);
}

void TKvnFileCache::DeleteThisPathFromCache(const String& AFolder)
{
    std::unique_lock lock(FLock);
    // Runs from the end, because a removal shifts just the later items, which were looked at
    // already.
    for (qsizetype i = qsizetype(FItems.size()) - 1; i >= 0; --i)
        if (FItems[size_t(i)]->FilePath == AFolder)
            RemoveAtLocked(i);
}

void TKvnFileCache::AddDirectory(const String& ADirectory, const String& AExt,
                                 const TOnAddDirAsynFinished& AOnFinished,
                                 const TAddDirAsyncCrit& ACrit,
                                 const std::function<bool()>& AStillWanted)
{
    const String folder = IncludeTrailingBackslashIfNotBlank(ADirectory);
    const String suffix = u'.' + AExt;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System);
    bool first = true;
    while (it.hasNext()) {
        if (!first && AStillWanted && !AStillWanted())
            break;
        it.next();
        const QFileInfo info = it.fileInfo();
        if (!info.fileName().endsWith(suffix, Qt::CaseInsensitive))
            continue;
        first = false;
        const Int64 size = info.size();
        const String name = folder + info.fileName();
        if (size >= ACrit.MinSizeBytes && size <= ACrit.MaxSizeBytes) {
            // One file's failure does not end the folder, and an exception leaving the adder
            // thread would end the program.
            try {
                AddFile(name);
            } catch (const std::exception& e) {
                qCWarning(lcFileCache, "caching %s: %s", qUtf8Printable(name), e.what());
            }
        }
        // Reported whether or not the file was cached: files outside the size bounds and failed
        // reads count as handled.
        NotifyFileHandled(name);
    }
    if (AOnFinished)
        AOnFinished(folder, AExt, ACrit);
}

bool TKvnFileCache::IsFileCached(const String& AFileName) const
{
    std::shared_lock lock(FLock);
    return FFilenames.contains(AFileName.toUpper());
}

bool TKvnFileCache::IsZipFile(const String& AFileName) const
{
    std::shared_lock lock(FLock);
    const auto found = FFilenames.constFind(AFileName.toUpper());
    return found != FFilenames.cend() && FItems[size_t(found.value())]->aZipFile;
}

// Gives -1 when the file is not cached. An index holds only until the next removal, which can
// renumber items.
int TKvnFileCache::GetIndex(const String& AFileName) const
{
    std::shared_lock lock(FLock);
    return int(FFilenames.value(AFileName.toUpper(), -1));
}

String TKvnFileCache::GetPath(int AIndex) const
{
    std::shared_lock lock(FLock);
    return AIndex >= 0 && AIndex < int(FKeys.size()) ? FKeys[size_t(AIndex)] : String();
}

int TKvnFileCache::Count() const
{
    std::shared_lock lock(FLock);
    return int(FItems.size());
}

Int64 TKvnFileCache::ByteSize() const
{
    std::shared_lock lock(FLock);
    return FBytes;
}

// The cap is stored before the eviction reads it, so lowering it drops files at once; 0 asks for
// no extra room.
void TKvnFileCache::SetSizeCap(Int64 ABytes)
{
    FSizeCap = ABytes;
    std::unique_lock lock(FLock);
    EvictLocked(0);
}

// ---------------------------------------------------------------------------------------------
// TKvnFileCacheManager

TKvnFileCache& TKvnFileCacheManager::Cache()
{
    return State().Cache;
}

void TKvnFileCacheManager::AddDirectoryAsync(const String& ADirectory, const String& AExt)
{
    Cache().SetSizeCap(SymbolCacheSizeCap());
    TManagerState& state = State();
    const String pattern = ADirectory + QStringLiteral("*.") + AExt;
    std::lock_guard lock(state.Lock);
    // Set even when the pair is already listed: going back to a folder whose adder still runs lets
    // that adder carry on.
    state.CurrentFolder = ADirectory;
    if (state.WorkingList.contains(pattern))
        return;
    state.WorkingList.append(pattern);
    ++state.Started;
    // Finished adders are joined here so that their threads do not pile up.
    for (auto it = state.Adders.begin(); it != state.Adders.end();) {
        // Done is raised after the adder's last use of the manager's mutex, so this join under the
        // lock cannot block on it.
        if (it->Done->load()) {
            it->Thread.join();
            it = state.Adders.erase(it);
        } else {
            ++it;
        }
    }
    auto done = std::make_shared<std::atomic<bool>>(false);
    // Captures are copies, because the thread outlives this call. An adder that needs the mutex
    // waits until its entry is in Adders and this call has returned.
    std::thread thread([ADirectory, AExt, done] {
        const auto stillWanted = [ADirectory] {
            std::lock_guard guard(State().Lock);
            return State().CurrentFolder == ADirectory;
        };
        const auto finished = [](const String& AFolder, const String& AExtension,
                                 const TAddDirAsyncCrit&) {
            std::lock_guard guard(State().Lock);
            State().WorkingList.removeOne(AFolder + QStringLiteral("*.") + AExtension);
        };
        Cache().AddDirectory(ADirectory, AExt, finished, TAddDirAsyncCrit(), stillWanted);
        done->store(true);
    });
    state.Adders.push_back({std::move(thread), std::move(done)});
}

bool TKvnFileCacheManager::CacheLoadFromFile(TStream* AStream, const String& AFilename)
{
    // The time is read from disk at each load, so a file changed or deleted since it was cached is
    // a miss.
    const QByteArray bytes = Cache().GetStream(AFilename, CacheFileTime(AFilename));
    if (bytes.isNull() || !AStream)
        return false;
    AStream->SetSize(0);
    AStream->SetPosition(0);
    const int written = AStream->Write(bytes.constData(), int(bytes.size()));
    if (written != bytes.size()) {
        AStream->SetSize(0);
        return false;
    }
    return true;
}

bool TKvnFileCacheManager::IsFileCached(const String& AFilename)
{
    return Cache().IsFileCached(AFilename);
}

bool TKvnFileCacheManager::IsZipFile(const String& AFilename)
{
    return Cache().IsZipFile(AFilename);
}

void TKvnFileCacheManager::ClearCache()
{
    Cache().Clear();
}

void TKvnFileCacheManager::DeleteThisPathFromCache(const String& AFolder)
{
    Cache().DeleteThisPathFromCache(AFolder.toUpper());
}

bool TKvnFileCacheManager::IsCurrentlyWorking()
{
    std::lock_guard lock(State().Lock);
    return !State().WorkingList.isEmpty();
}

int TKvnFileCacheManager::GetIndex(const String& AFilename)
{
    return Cache().GetIndex(AFilename);
}

String TKvnFileCacheManager::GetPath(int AIndex)
{
    return Cache().GetPath(AIndex);
}

void TKvnFileCacheManager::DeleteItem(int AIndex)
{
    Cache().Delete(AIndex);
}

void TKvnFileCacheManager::ClearCurrentFolder()
{
    std::lock_guard lock(State().Lock);
    State().CurrentFolder.clear();
}

String TKvnFileCacheManager::CurrentFolder()
{
    std::lock_guard lock(State().Lock);
    return State().CurrentFolder;
}

// The list is swapped out under the lock and joined outside it, as running adders lock the mutex
// between files. The current folder is left alone, so its adder reads on to the end of the folder.
void TKvnFileCacheManager::WaitForAdders()
{
    std::vector<TAdder> adders;
    {
        std::lock_guard lock(State().Lock);
        adders.swap(State().Adders);
    }
    for (TAdder& adder : adders)
        adder.Thread.join();
}

int TKvnFileCacheManager::AddersStarted()
{
    std::lock_guard lock(State().Lock);
    return State().Started;
}

void TKvnFileCacheManager::SetFileHandledObserver(
    std::function<void(const String& AFileName)> AObserver)
{
    std::lock_guard lock(State().Lock);
    State().Observer = std::move(AObserver);
}
