/*
 * Answers two questions about mounts: where a network folder's counterpart lies below a local
 * disk, and which local mount points can serve as that disk. Both go through one shared
 * TMountProbe, which asks QStorageInfo until SetMountProbe replaces it. Mount roots from the
 * system probe end in a slash, and the prefix arithmetic in LocalDiskCounterpart relies on that.
 */
#include "foundation/LocalDisk.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace {

// The final slash keeps prefix tests on whole path parts: "/net/lib/" is no prefix of
// "/net/library/".
String WithSlash(const String& AFolder)
{
    return AFolder.endsWith(u'/') ? AFolder : AFolder + u'/';
}

TMountInfo Info(const QStorageInfo& AStorage)
{
    return {WithSlash(AStorage.rootPath()), String::fromUtf8(AStorage.fileSystemType()),
            String::fromUtf8(AStorage.device())};
}

TMountProbe SystemProbe()
{
    TMountProbe Probe;
    Probe.MountOf = [](const String& AFolder) {
        // A folder that is not there yet lies on the mount of its nearest existing parent.
        String Folder = QDir::cleanPath(AFolder);
        // Each pass drops the last path part; "/" ends the loop, so it stops even when nothing of
        // the path exists.
        while (!Folder.isEmpty() && !QFileInfo::exists(Folder) && Folder != u"/")
            Folder = QFileInfo(Folder).absolutePath();
        const QStorageInfo Storage(Folder.isEmpty() ? QStringLiteral("/") : Folder);
        return Storage.isValid() ? Info(Storage) : TMountInfo();
    };
    Probe.Mounts = [] {
        std::vector<TMountInfo> Mounts;
        for (const QStorageInfo& Storage : QStorageInfo::mountedVolumes())
            if (Storage.isValid() && Storage.isReady())
                Mounts.push_back(Info(Storage));
        return Mounts;
    };
    return Probe;
}

TMountProbe& Probe()
{
    static TMountProbe Value = SystemProbe();
    return Value;
}

} // namespace

// A probe without MountOf puts the system probe back, which undoes an earlier replacement.
void SetMountProbe(TMountProbe AProbe)
{
    Probe() = AProbe.MountOf ? std::move(AProbe) : SystemProbe();
}

const TMountProbe& MountProbe()
{
    return Probe();
}

bool IsNetworkFileSystem(const String& AType)
{
    static const QStringList Types = {QStringLiteral("nfs"),        QStringLiteral("nfs4"),
                                      QStringLiteral("cifs"),       QStringLiteral("smb3"),
                                      QStringLiteral("fuse.sshfs"), QStringLiteral("9p")};
    return Types.contains(AType);
}

String LocalDiskCounterpart(const String& AFolder, const String& ALocalDisk)
{
    const TMountInfo Mount = Probe().MountOf(AFolder);
    if (!IsNetworkFileSystem(Mount.Type))
        return {};
    // With mount root "/net/lib/", folder "/net/lib/a/b" and local disk "/data", Relative is
    // "a/b/" and the result "/data/a/b/".
    const String Folder = WithSlash(QDir::cleanPath(AFolder));
    const String Relative =
        Folder.startsWith(Mount.Root) ? Folder.mid(Mount.Root.size()) : String();
    return WithSlash(QDir::cleanPath(WithSlash(ALocalDisk) + Relative));
}

QStringList LocalDiskChoices()
{
    QStringList Choices;
    for (const TMountInfo& Mount : Probe().Mounts())
        if (Mount.Device.startsWith(QStringLiteral("/dev/")) && !IsNetworkFileSystem(Mount.Type)) {
            // "/data/" becomes "/data"; the size test keeps "/" from becoming empty.
            const String Root = Mount.Root.size() > 1 && Mount.Root.endsWith(u'/')
                                    ? Mount.Root.left(Mount.Root.size() - 1)
                                    : Mount.Root;
            // A root reported more than once is listed once.
            if (!Choices.contains(Root))
                Choices << Root;
        }
    Choices.sort();
    return Choices;
}
