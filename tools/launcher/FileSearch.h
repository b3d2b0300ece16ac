#pragma once

// The search behind the program search window: every file whose name matches a filter, in the
// local disk file systems. The walk is bounded so that a search of a real machine always ends:
// symbolic links are never followed, each file system is walked inside its own device, each
// folder once, at most MaxDepth folders deep and over at most MaxEntries directory entries.

#include "platform/rtl/Types.h"

#include <QByteArray>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

// A file name filter: "*" and "?" wildcards, compared without regard to case. A filter
// "NAME.EXE" without wildcards also matches a file named "NAME" in any case, the name a program
// carries on Linux.
class TSearchFilter {
public:
    explicit TSearchFilter(const String& filter);
    bool Matches(const String& fileName) const;

private:
    String FPattern; // upper case
    String FStem;    // upper case; empty when there is no extension-free form
};

// One mounted file system.
struct TMountEntry {
    String MountPoint;
    QByteArray FileSystemType;
};

// True for the file systems a search never walks: kernel and memory file systems, network
// file systems and FUSE file systems other than fuseblk (local disks).
bool IsSkippedFileSystem(const QByteArray& type);
// The folders a search of "every drive" starts from: the mount points of the file systems
// that are not skipped, each once, sorted.
QStringList SearchRoots(const std::vector<TMountEntry>& mounts);
// The mounted file systems of this machine.
std::vector<TMountEntry> MountedFileSystems();

struct TSearchLimits {
    int MaxDepth = 32; // a start folder is depth 0
    std::int64_t MaxEntries = 2000000;
};

enum class TSearchEnd {
    Completed,
    Stopped,
    EntryLimit
};

class TFileSearch {
public:
    using TMatchProc = std::function<void(const String& path)>;
    using TFolderProc = std::function<void()>;

    explicit TFileSearch(const String& filter, TSearchLimits limits = {});

    // Walks the start folders in turn and reports each matching file by its full path, and
    // each folder before it is listed (onFolder may be empty). The stop flag is read once per
    // folder.
    TSearchEnd Run(const QStringList& roots, const std::atomic<bool>& stop,
                   const TMatchProc& onMatch, const TFolderProc& onFolder = {});
    // Directory entries read by the last run.
    std::int64_t EntriesRead() const { return FEntries; }

private:
    struct TWalk;

    TSearchFilter FFilter;
    TSearchLimits FLimits;
    std::int64_t FEntries = 0;
};
