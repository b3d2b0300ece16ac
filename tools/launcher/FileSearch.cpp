#include "tools/launcher/FileSearch.h"

#include "foundation/TextUtils.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>

#include <algorithm>
#include <array>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>

namespace {

bool HasWildcards(const String& text)
{
    return text.contains(u'*') || text.contains(u'?');
}

struct TDirId {
    dev_t Device;
    ino_t Inode;
    bool operator==(const TDirId&) const = default;
};

struct TDirIdHash {
    std::size_t operator()(const TDirId& id) const
    {
        return std::hash<std::uint64_t>()(std::uint64_t(id.Device) * 0x9E3779B97F4A7C15ull ^
                                          std::uint64_t(id.Inode));
    }
};

// Closes a directory stream when it leaves scope.
struct TDirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

} // namespace

TSearchFilter::TSearchFilter(const String& filter) : FPattern(filter.trimmed().toUpper())
{
    static const String Exe = QStringLiteral(".EXE");
    if (FPattern.endsWith(Exe) && !HasWildcards(FPattern) && FPattern.size() > Exe.size())
        FStem = FPattern.left(FPattern.size() - Exe.size());
}

bool TSearchFilter::Matches(const String& fileName) const
{
    const String name = fileName.toUpper();
    return WildCardMatch(FPattern, name) || (!FStem.isEmpty() && name == FStem);
}

bool IsSkippedFileSystem(const QByteArray& type)
{
    static const std::array<const char*, 13> Skipped{
        "proc",     "sysfs",  "devtmpfs", "tmpfs", "cgroup", "cgroup2", "overlay",
        "squashfs", "autofs", "nfs",      "nfs4",  "cifs",   "smb3"};
    for (const char* name : Skipped)
        if (type == name)
            return true;
    if (type == "fuseblk")
        return false;
    return type == "fuse" || type.startsWith("fuse.");
}

QStringList SearchRoots(const std::vector<TMountEntry>& mounts)
{
    QStringList roots;
    for (const TMountEntry& mount : mounts)
        if (!mount.MountPoint.isEmpty() && !IsSkippedFileSystem(mount.FileSystemType))
            roots << mount.MountPoint;
    roots.sort();
    roots.removeDuplicates();
    return roots;
}

std::vector<TMountEntry> MountedFileSystems()
{
    std::vector<TMountEntry> mounts;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady())
            mounts.push_back({volume.rootPath(), volume.fileSystemType()});
    return mounts;
}

// One run over the start folders: the folders already walked and the device of the start folder.
struct TFileSearch::TWalk {
    TFileSearch& Search;
    const std::atomic<bool>& Stop;
    const TMatchProc& OnMatch;
    const TFolderProc& OnFolder;
    std::unordered_set<TDirId, TDirIdHash> Walked;
    dev_t RootDevice = 0;
    TSearchEnd End = TSearchEnd::Completed;

    bool Ended() const { return End != TSearchEnd::Completed; }

    void Root(const String& root)
    {
        const QByteArray path = QFile::encodeName(QDir::cleanPath(root));
        const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return;
        struct stat info {};
        if (::fstat(fd, &info) != 0) {
            ::close(fd);
            return;
        }
        RootDevice = info.st_dev;
        Folder(fd, info, path == "/" ? QByteArray() : path, 0);
    }

    // Lists the folder open as fd (which it takes over), then walks its subfolders.
    void Folder(int fd, const struct stat& info, const QByteArray& path, int depth)
    {
        if (Stop.load(std::memory_order_relaxed)) {
            ::close(fd);
            End = TSearchEnd::Stopped;
            return;
        }
        if (info.st_dev != RootDevice || !Walked.insert({info.st_dev, info.st_ino}).second) {
            ::close(fd);
            return;
        }
        if (OnFolder)
            OnFolder();
        std::unique_ptr<DIR, TDirCloser> dir(::fdopendir(fd));
        if (!dir) {
            ::close(fd);
            return;
        }
        std::vector<QByteArray> subfolders;
        while (const dirent* entry = ::readdir(dir.get())) {
            const char* name = entry->d_name;
            if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
                continue;
            if (Search.FEntries >= Search.FLimits.MaxEntries) {
                End = TSearchEnd::EntryLimit;
                return;
            }
            ++Search.FEntries;
            unsigned char type = entry->d_type;
            if (type == DT_UNKNOWN) {
                struct stat entryInfo {};
                if (::fstatat(::dirfd(dir.get()), name, &entryInfo, AT_SYMLINK_NOFOLLOW) != 0)
                    continue;
                type = S_ISDIR(entryInfo.st_mode)   ? DT_DIR
                       : S_ISREG(entryInfo.st_mode) ? DT_REG
                       : S_ISLNK(entryInfo.st_mode) ? DT_LNK
                                                    : DT_UNKNOWN;
            }
            if (type == DT_DIR) {
                if (depth < Search.FLimits.MaxDepth)
                    subfolders.emplace_back(name);
                continue;
            }
            if (type != DT_REG && type != DT_LNK)
                continue;
            const String fileName = QFile::decodeName(name);
            if (!Search.FFilter.Matches(fileName))
                continue;
            // A link is listed under its own name when it leads to a file; it is never walked.
            struct stat target {};
            if (type == DT_LNK &&
                (::fstatat(::dirfd(dir.get()), name, &target, 0) != 0 || !S_ISREG(target.st_mode)))
                continue;
            OnMatch(QFile::decodeName(path + '/' + name));
        }
        for (const QByteArray& name : subfolders) {
            const int child = ::openat(::dirfd(dir.get()), name.constData(),
                                       O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child < 0)
                continue; // unreadable, or replaced by a link since it was listed
            struct stat childInfo {};
            if (::fstat(child, &childInfo) != 0) {
                ::close(child);
                continue;
            }
            Folder(child, childInfo, path + '/' + name, depth + 1);
            if (Ended())
                return;
        }
    }
};

TFileSearch::TFileSearch(const String& filter, TSearchLimits limits)
    : FFilter(filter), FLimits(limits)
{}

TSearchEnd TFileSearch::Run(const QStringList& roots, const std::atomic<bool>& stop,
                            const TMatchProc& onMatch, const TFolderProc& onFolder)
{
    FEntries = 0;
    TWalk walk{*this, stop, onMatch, onFolder, {}, 0, TSearchEnd::Completed};
    for (const String& root : roots) {
        walk.Root(root);
        if (walk.Ended())
            break;
    }
    return walk.End;
}
