/*
 * Keeps a table of up to 15 running program instances in a POSIX shared memory block. An exclusive
 * flock on a lock file guards each read or change of the table. A second, shared flock on the
 * block itself is held for as long as the block is mapped and tells others that it is in use;
 * removing it takes that lock exclusively. Records of dead processes are dropped on most accesses.
 * Blocks left by other sessions are swept when an instance registers, and a block without records
 * is removed when its last user lets go.
 */
#include "platform/system/InstanceTable.h"

#include "platform/rtl/Exceptions.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool DefaultProcessAlive(std::uint32_t AProcessID)
{
    // Process id 0 would address the caller's own process group and always seem alive. EPERM means
    // that the process exists but belongs to another user.
    if (AProcessID == 0)
        return false;
    return ::kill(pid_t(AProcessID), 0) == 0 || errno == EPERM;
}

void Flock(int AFd, int AOperation)
{
    // Waits until the lock is granted; a signal that interrupts the wait starts it again.
    while (::flock(AFd, AOperation) != 0 && errno == EINTR) {
    }
}

// Whether the name still leads to the object open as AFd: a block removed meanwhile leaves
// those who opened it before with an object nobody else finds.
bool StillNamed(const QByteArray& AName, int AFd)
{
    const int Fd = ::shm_open(AName.constData(), O_RDONLY, 0);
    if (Fd < 0)
        return false;
    struct stat Named {
    }, Open{};
    // Device and inode identify the object, since the same name may meanwhile belong to a newly
    // made one.
    const bool Same = ::fstat(Fd, &Named) == 0 && ::fstat(AFd, &Open) == 0 &&
                      Named.st_dev == Open.st_dev && Named.st_ino == Open.st_ino;
    ::close(Fd);
    return Same;
}

// Removes the block named AName when it is abandoned: owned by this user, open in no program
// (the exclusive flock is free) and every process with a record in it gone.
bool RemoveIfAbandoned(const QByteArray& AName)
{
    const int Fd = ::shm_open(AName.constData(), O_RDWR, 0);
    if (Fd < 0)
        return false;
    bool Removed = false;
    struct stat Info {};
    // The size is checked before mapping, because reading past the end of a smaller object would
    // raise SIGBUS. The lock attempt comes last and does not wait, so a block in use is simply
    // passed over.
    if (::fstat(Fd, &Info) == 0 && S_ISREG(Info.st_mode) && Info.st_uid == ::geteuid() &&
        Info.st_size == off_t(sizeof(TSharedDataBlock)) && ::flock(Fd, LOCK_EX | LOCK_NB) == 0) {
        void* Map = ::mmap(nullptr, sizeof(TSharedDataBlock), PROT_READ, MAP_SHARED, Fd, 0);
        if (Map != MAP_FAILED) {
            const auto* Block = static_cast<const TSharedDataBlock*>(Map);
            // A count outside 0 to 15 cannot be trusted as an index limit, so such a block is left
            // alone.
            bool Gone = Block->Count >= 0 && Block->Count <= 15;
            for (int I = 0; Gone && I < Block->Count; ++I)
                Gone = !TKvnSharedData::ProcessAlive(Block->Items[I].ProcessID);
            ::munmap(Map, sizeof(TSharedDataBlock));
            // Nobody removes a block without holding it exclusively, as this one is now.
            Removed = Gone && StillNamed(AName, Fd) && ::shm_unlink(AName.constData()) == 0;
        }
    }
    ::close(Fd);
    return Removed;
}

} // namespace

// A replaceable function shared by every table object; both the sweep and DropDead ask it.
bool (*TKvnSharedData::ProcessAlive)(std::uint32_t) = &DefaultProcessAlive;

QByteArray ShortenedInstancePath(const String& APath)
{
    QByteArray Bytes = APath.toUtf8();
    if (Bytes.size() <= 255)
        return Bytes;
    // The end of a path tells more than its start, so the tail is kept: of 300 bytes the first 45
    // go. If byte 45 lies inside a character, the start moves on and fewer than 255 remain.
    qsizetype Start = Bytes.size() - 255;
    // Never begin inside a character: skip continuation bytes.
    while (Start < Bytes.size() && (std::uint8_t(Bytes[Start]) & 0xC0) == 0x80)
        ++Start;
    return Bytes.mid(Start);
}

String TProgramInstance::FileName() const
{
    // The stored name is bounded by its length byte, not by a terminating zero.
    return QString::fromUtf8(Filename, FilenameLength);
}

void TProgramInstance::SetFileName(const String& APath)
{
    const QByteArray Bytes = ShortenedInstancePath(APath);
    std::memset(Filename, 0, sizeof(Filename));
    // Fits in one byte because the shortened path has at most 255.
    FilenameLength = std::uint8_t(Bytes.size());
    std::memcpy(Filename, Bytes.constData(), std::size_t(Bytes.size()));
}

// The file lock around one read-modify-write.
class TKvnSharedData::TLock {
public:
    // Must not be nested on one object: a second flock on the same descriptor succeeds at once,
    // and the inner destructor would release the lock of the outer one. So DropDead, RemoveWhere,
    // DeleteRecord and ReleaseIfUnused take no lock and expect the caller to hold it, and Open,
    // which locks by itself, is called before the lock is taken.
    explicit TLock(int AFd) : FFd(AFd) { Flock(FFd, LOCK_EX); }
    ~TLock() { ::flock(FFd, LOCK_UN); }

private:
    int FFd;
};

String InstanceBlockUserPrefix()
{
    return QStringLiteral("/KorvaneOLESharedDataBlock.%1").arg(::getuid());
}

String DefaultInstanceBlockName()
{
    String Name = InstanceBlockUserPrefix();
    // Sessions with different buses get separate blocks. Without a bus address the name is the
    // prefix alone.
    const QByteArray Bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    if (!Bus.isEmpty())
        Name +=
            u'.' + String::fromLatin1(
                       QCryptographicHash::hash(Bus, QCryptographicHash::Sha1).toHex().left(16));
    return Name;
}

TKvnSharedData::TKvnSharedData(const String& ABlockName, const String& ALockFolder,
                               const String& ASweepPrefix)
    : FBlockName(ABlockName), FLockFolder(ALockFolder), FSweepPrefix(ASweepPrefix)
{
    if (FBlockName.isEmpty()) {
        FBlockName = DefaultInstanceBlockName();
        // Sweeping is switched on by default only for the default block. A caller with its own
        // block name and no prefix never sweeps.
        if (FSweepPrefix.isEmpty())
            FSweepPrefix = InstanceBlockUserPrefix();
    }
    if (FLockFolder.isEmpty()) {
        String Runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (Runtime.isEmpty())
            Runtime = QDir::tempPath();
        FLockFolder = Runtime + QStringLiteral("/mrlcad");
    }
}

TKvnSharedData::~TKvnSharedData()
{
    if (FBlock) {
        // The inner scope unlocks before the descriptor of the lock file is closed below.
        TLock Lock(FLockFd);
        ReleaseIfUnused();
    }
    CloseBlock();
    if (FLockFd >= 0)
        ::close(FLockFd);
}

void TKvnSharedData::CloseBlock()
{
    if (FBlock)
        ::munmap(FBlock, sizeof(TSharedDataBlock));
    FBlock = nullptr;
    // Closing the descriptor also drops the shared lock that marked the block as in use.
    if (FBlockFd >= 0)
        ::close(FBlockFd);
    FBlockFd = -1;
}

void TKvnSharedData::ReleaseIfUnused()
{
    if (!FBlock)
        return;
    DropDead();
    const QByteArray Name = FBlockName.toUtf8();
    if (FBlock->Count == 0) {
        // Turns the shared lock into an exclusive one without waiting; this succeeds only when no
        // other program has the block open.
        if (::flock(FBlockFd, LOCK_EX | LOCK_NB) == 0) {
            // The name may already lead to a newer block, which must not be unlinked in place of
            // this one.
            if (StillNamed(Name, FBlockFd))
                ::shm_unlink(Name.constData());
        } else {
            // A failed change of the lock may have dropped the shared one: take it again, and
            // let go of a block a sweep removed meanwhile.
            Flock(FBlockFd, LOCK_SH);
            if (StillNamed(Name, FBlockFd))
                return;
        }
    } else {
        // Living records remain, so the block stays mapped and locked.
        return;
    }
    CloseBlock();
}

bool TKvnSharedData::Open()
{
    if (FBlock)
        return true;
    // Closed to others only when made here: a caller's folder (a shared temporary one, say)
    // keeps its mode.
    if (!QFileInfo::exists(FLockFolder) && QDir().mkpath(FLockFolder))
        ::chmod(QFile::encodeName(FLockFolder).constData(), 0700);
    const QByteArray LockName = QFile::encodeName(FLockFolder + QStringLiteral("/instances.lock"));
    FLockFd = ::open(LockName.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (FLockFd < 0) {
        FErrorText = QStringLiteral("Cannot open %1: %2")
                         .arg(QString::fromLocal8Bit(LockName),
                              QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    TLock Lock(FLockFd);
    const QByteArray Name = FBlockName.toUtf8();
    int Fd = -1;
    // A block removed between opening and locking it is made anew.
    for (int Attempt = 0; Fd < 0 && Attempt < 100; ++Attempt) {
        Fd = ::shm_open(Name.constData(), O_RDWR | O_CREAT, 0600);
        if (Fd < 0) {
            FErrorText = QStringLiteral("Cannot open the shared block %1: %2")
                             .arg(FBlockName, QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
        Flock(Fd, LOCK_SH);
        // Another program may unlink the block between shm_open and the lock. Records written to
        // such an object would be found by nobody, so it is opened again.
        if (!StillNamed(Name, Fd)) {
            ::close(Fd);
            Fd = -1;
        }
    }
    if (Fd < 0) {
        FErrorText = QStringLiteral("Cannot open the shared block %1").arg(FBlockName);
        return false;
    }
    struct stat Info {};
    // A new object is empty: growing it fills it with zeros.
    if (::fstat(Fd, &Info) != 0 || (Info.st_size < off_t(sizeof(TSharedDataBlock)) &&
                                    ::ftruncate(Fd, sizeof(TSharedDataBlock)) != 0)) {
        FErrorText = QStringLiteral("Cannot size the shared block %1").arg(FBlockName);
        ::close(Fd);
        return false;
    }
    void* Map =
        ::mmap(nullptr, sizeof(TSharedDataBlock), PROT_READ | PROT_WRITE, MAP_SHARED, Fd, 0);
    if (Map == MAP_FAILED) {
        FErrorText = QStringLiteral("Cannot map the shared block %1").arg(FBlockName);
        ::close(Fd);
        return false;
    }
    // Set only after everything has succeeded, so a null FBlock means not open, and later calls
    // return at once.
    FBlock = static_cast<TSharedDataBlock*>(Map);
    FBlockFd = Fd;
    return true;
}

int TKvnSharedData::SweepAbandoned()
{
    if (FSweepPrefix.isEmpty() || !Open())
        return 0;
    TLock Lock(FLockFd);
    // The objects of shm_open lie in /dev/shm; the name holds the uid, the owner is checked too.
    const String Prefix = FSweepPrefix.mid(1);
    int Removed = 0;
    // The dot in the second pattern keeps users apart: a prefix ending in 1000 matches "1000" and
    // "1000.ab", but not "10001".
    QDirIterator It(QStringLiteral("/dev/shm"), {Prefix, Prefix + QStringLiteral(".*")},
                    QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    while (It.hasNext()) {
        const String Name = u'/' + It.nextFileInfo().fileName();
        if (Name != FBlockName && RemoveIfAbandoned(Name.toUtf8()))
            ++Removed;
    }
    return Removed;
}

void TKvnSharedData::Unlink()
{
    ::shm_unlink(FBlockName.toUtf8().constData());
}

void TKvnSharedData::DeleteRecord(int AIndex)
{
    // Moves the later records down one place, which keeps them in the order of their arrival, and
    // clears the last of the 15 slots.
    for (int I = AIndex; I < 14; ++I)
        FBlock->Items[I] = FBlock->Items[I + 1];
    FBlock->Items[14] = TProgramInstance();
    FBlock->Count = std::max(0, FBlock->Count - 1);
}

bool TKvnSharedData::RemoveWhere(const std::function<bool(const TProgramInstance&)>& AMatch)
{
    bool Removed = false;
    // The block is shared memory, so a count that would lead outside the array empties the table
    // instead of being followed.
    if (FBlock->Count < 0 || FBlock->Count > 15)
        FBlock->Count = 0;
    for (int I = 0; I < FBlock->Count;) {
        if (AMatch(FBlock->Items[I])) {
            // The next record has moved into slot I, so the index stays; advancing it would skip
            // that record.
            DeleteRecord(I);
            Removed = true;
        } else {
            ++I;
        }
    }
    return Removed;
}

void TKvnSharedData::DropDead()
{
    RemoveWhere([](const TProgramInstance& R) { return !ProcessAlive(R.ProcessID); });
}

TProgramInstance TKvnSharedData::FindProgram(const String& AFilepath)
{
    if (!Open())
        return {};
    TLock Lock(FLockFd);
    DropDead();
    // Shortened in the same way as stored names, or a long path would never match. The comparison
    // ignores case, and an empty record means that nothing was found.
    const String Wanted = QString::fromUtf8(ShortenedInstancePath(AFilepath)).toUpper();
    for (int I = 0; I < FBlock->Count; ++I)
        if (FBlock->Items[I].FileName().toUpper() == Wanted)
            return FBlock->Items[I];
    return {};
}

int TKvnSharedData::Count()
{
    if (!Open())
        return 0;
    TLock Lock(FLockFd);
    DropDead();
    return FBlock->Count;
}

TProgramInstance TKvnSharedData::GetItem(int AIndex)
{
    if (!Open())
        throw EListError(QStringLiteral("Index out of range"));
    TLock Lock(FLockFd);
    DropDead();
    // The table may have shrunk since a call of Count, as each call locks separately and drops
    // dead records, so an index that was valid a moment ago can throw here.
    if (AIndex < 0 || AIndex >= FBlock->Count)
        throw EListError(QStringLiteral("Index out of range"));
    return FBlock->Items[AIndex];
}

void TKvnSharedData::Add(const TProgramInstance& ARecord)
{
    if (!Open())
        throw Exception(FErrorText);
    TLock Lock(FLockFd);
    DropDead();
    const QByteArray Name(ARecord.Filename, ARecord.FilenameLength);
    RemoveWhere([&](const TProgramInstance& R) {
        return QByteArray(R.Filename, R.FilenameLength) == Name;
    });
    // A path appears once, so its older record has gone by now. If the table is still full, the
    // oldest record, in slot 0, gives way; Count is then at most 14 and a valid slot.
    if (FBlock->Count >= 15)
        DeleteRecord(0);
    FBlock->Items[FBlock->Count] = ARecord;
    ++FBlock->Count;
}

void TKvnSharedData::RemoveByFilename(const String& AFilename)
{
    if (!Open())
        return;
    TLock Lock(FLockFd);
    const QByteArray Name = ShortenedInstancePath(AFilename);
    RemoveWhere([&](const TProgramInstance& R) {
        return QByteArray(R.Filename, R.FilenameLength) == Name;
    });
}

void TKvnSharedData::RemoveByProcessID(std::uint32_t AProcessID)
{
    if (!Open())
        return;
    TLock Lock(FLockFd);
    RemoveWhere([&](const TProgramInstance& R) { return R.ProcessID == AProcessID; });
}

void TKvnSharedData::RegisterInstance(const String& APath, int AMajor, int AMinor)
{
    // Runs before Add because both take the file lock themselves.
    SweepAbandoned();
    TProgramInstance Record;
    Record.ProcessID = std::uint32_t(::getpid());
    Record.MainWindowHandle = Record.ProcessID;
    Record.SetFileName(APath);
    Record.TlbMajorVersion = std::uint8_t(AMajor);
    Record.TlbMinorVersion = std::uint8_t(AMinor);
    Add(Record);
}

void TKvnSharedData::UnregisterInstance()
{
    if (!Open())
        return;
    TLock Lock(FLockFd);
    const std::uint32_t Me = std::uint32_t(::getpid());
    RemoveWhere([&](const TProgramInstance& R) { return R.ProcessID == Me; });
    // May unmap the block when no record is left; the next call then opens it anew. The file lock
    // has a descriptor of its own and stays valid.
    ReleaseIfUnused();
}
