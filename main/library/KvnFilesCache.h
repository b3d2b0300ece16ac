#pragma once

// The symbol file cache: whole symbol files held in memory so that the file reader parses them
// without disk access. One cache per process; background adders fill it folder by folder while
// the library browser shows the folder. A cached file is served only while its modification
// time is unchanged.

#include "platform/rtl/Streams.h"
#include "platform/rtl/Types.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <vector>

// Only files whose size lies within these bounds (inclusive) are cached.
struct TAddDirAsyncCrit {
    Int64 MinSizeBytes = 0;
    Int64 MaxSizeBytes = 2147483647;
};

using TOnAddDirAsynFinished =
    std::function<void(const String& AFolder, const String& AExt, const TAddDirAsyncCrit& ACrit)>;

// One cached file. The bytes are shared with readers that took them, so an eviction never frees
// bytes being copied.
struct TKvnFileCacheItem {
    QByteArray Stream;
    qint64 Time = 0; // modification time, milliseconds since 1970 (UTC)
    bool aZipFile = false;
    String FilePath; // the upper-cased folder with its trailing separator
    mutable std::atomic<quint64> LastUse{0};
};

class TKvnFileCache {
public:
    TKvnFileCache() = default;
    ~TKvnFileCache() { Clear(); }
    TKvnFileCache(const TKvnFileCache&) = delete;
    TKvnFileCache& operator=(const TKvnFileCache&) = delete;

    void Clear();
    // True when the file is cached afterwards (or was already); false for a missing file, one
    // over the size cap, or a read error. The file is read outside the lock.
    bool AddFile(const String& AFileName);
    // The cached bytes when the item's time equals ATime; a null array otherwise.
    QByteArray GetStream(const String& AFileName, qint64 ATime) const;
    void Delete(int AIndex);
    // Every file whose folder equals AFolder exactly (the manager upper-cases it).
    void DeleteThisPathFromCache(const String& AFolder);
    // Caches the folder's "*.<AExt>" files within ACrit while AStillWanted() holds (asked after
    // each file; the first file is handled in any case); then AOnFinished.
    void AddDirectory(const String& ADirectory, const String& AExt,
                      const TOnAddDirAsynFinished& AOnFinished, const TAddDirAsyncCrit& ACrit,
                      const std::function<bool()>& AStillWanted);

    bool IsFileCached(const String& AFileName) const;
    bool IsZipFile(const String& AFileName) const;
    int GetIndex(const String& AFileName) const;
    String GetPath(int AIndex) const;
    int Count() const;
    // Bytes held; files are evicted least recently used first when an addition passes the cap.
    Int64 ByteSize() const;
    void SetSizeCap(Int64 ABytes);
    Int64 SizeCap() const { return FSizeCap.load(); }

private:
    void EvictLocked(Int64 AKeepFree);
    void RemoveAtLocked(qsizetype AIndex);

    mutable std::shared_mutex FLock;
    std::vector<std::unique_ptr<TKvnFileCacheItem>> FItems;
    std::vector<String> FKeys;
    QHash<String, qsizetype> FFilenames;
    Int64 FBytes = 0;
    std::atomic<Int64> FSizeCap{Int64(256) * 1024 * 1024};
    mutable std::atomic<quint64> FUseClock{0};
};

// The process's cache and its background adders (class-level operations only).
class TKvnFileCacheManager {
public:
    TKvnFileCacheManager() = delete;

    // Caches the folder's files "*.<AExt>" in a thread of its own, unless that folder and
    // extension are being cached already. The folder becomes the current folder: adders of
    // other folders stop after their file in progress.
    static void AddDirectoryAsync(const String& ADirectory, const String& AExt);
    // The cached-load hook of the file container: false when the file is not cached, changed
    // since, or the copy is incomplete (AStream is then empty).
    static bool CacheLoadFromFile(TStream* AStream, const String& AFilename);
    static bool IsFileCached(const String& AFilename);
    static bool IsZipFile(const String& AFilename);
    static void ClearCache();
    static void DeleteThisPathFromCache(const String& AFolder);
    static bool IsCurrentlyWorking();
    static int GetIndex(const String& AFilename);
    static String GetPath(int AIndex);
    static void DeleteItem(int AIndex);
    // Ends the background adding after the files in progress.
    static void ClearCurrentFolder();
    static String CurrentFolder();
    // Waits for every adder started so far (program end, tests).
    static void WaitForAdders();
    // The number of adder threads started since the program began.
    static int AddersStarted();
    static TKvnFileCache& Cache();
    // Called in the adder thread after each file it handled (tests).
    static void SetFileHandledObserver(std::function<void(const String& AFileName)> AObserver);
};

// [SystemData] "SymbolCacheMaxMB" of the settings (default 256) in bytes.
Int64 SymbolCacheSizeCap();
// The modification time the cache compares, milliseconds since 1970; -1 for a missing file.
qint64 CacheFileTime(const String& AFileName);
