/*
 * Holds one file open through a locked handle and changes its content by renaming a completely
 * written neighbour over it. Open, Create and CreateTemporary set the handle and the name, which
 * ReadAll, Size and Replace then use until Close resets them. Failed system calls mostly end in
 * Fail, which turns errno into a storage result and throws; Size reports 0 instead. IsFileLocked
 * needs no object and probes a file by name.
 */
#include "files/LockedFile.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray Native(const String& AFileName)
{
    return QFile::encodeName(AFileName);
}

// The storage message of a result, as the file layer shows it.
String StorageMessage(HRESULT AResult)
{
    switch (AResult) {
    case STG_E_FILENOTFOUND:
        return QStringLiteral("OLE Storage: File not found");
    case STG_E_PATHNOTFOUND:
        return QStringLiteral("OLE Storage: Path not found");
    case STG_E_TOOMANYOPENFILES:
        return QStringLiteral("OLE Storage: Too many open files");
    case STG_E_ACCESSDENIED:
        return QStringLiteral("OLE Storage: Access denied");
    case STG_E_INVALIDHANDLE:
        return QStringLiteral("OLE Storage: Invalid handle");
    case STG_E_DISKISWRITEPROTECTED:
        return QStringLiteral("OLE Storage: Disk is write protected");
    case STG_E_SHAREVIOLATION:
        return QStringLiteral("OLE Storage: Share violation");
    case STG_E_MEDIUMFULL:
        return QStringLiteral("OLE Storage: Medium full");
    case STG_E_INVALIDNAME:
        return QStringLiteral("OLE Storage: Invalid name");
    default:
        return QStringLiteral("OLE Storage: Error");
    }
}

// One write may take fewer bytes than asked: if 4096 of 10000 are written, the next round goes on
// with the other 5904. An interrupted call is repeated; on another error errno is left for the
// caller.
bool WriteWhole(int AHandle, const QByteArray& AContent)
{
    const char* at = AContent.constData();
    qsizetype left = AContent.size();
    while (left > 0) {
        const ssize_t written = ::write(AHandle, at, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        at += written;
        left -= written;
    }
    return true;
}

} // namespace

TLockedFile::~TLockedFile()
{
    Close();
}

void TLockedFile::Fail(int AErrno, const String& AWhat) const
{
    const HRESULT result = StorageResultOfErrno(AErrno);
    String text = StorageMessage(result);
    // A write fault has no text of its own in StorageMessage, so the system's message is added to
    // the general one.
    if (result == STG_E_WRITEFAULT)
        text += QStringLiteral(" (%1)").arg(String::fromLocal8Bit(strerror(AErrno)));
    throw EOleSysError(QStringLiteral("%1: \"%2\"").arg(text, AWhat), result);
}

void TLockedFile::OpenLocked(const String& AFileName, int AFlags)
{
    // A file held before is let go first, so after a failed open the object holds none.
    Close();
    const int handle = ::open(Native(AFileName).constData(), AFlags | O_RDWR | O_CLOEXEC, 0666);
    if (handle < 0)
        Fail(errno, AFileName);
    if (::flock(handle, LOCK_EX | LOCK_NB) != 0) {
        // Saved because close may change errno before Fail reads it.
        const int error = errno;
        ::close(handle);
        Fail(error, AFileName);
    }
    // Set only once the lock is held, so a file that could not be locked never counts as open.
    FHandle = handle;
    FFileName = AFileName;
}

void TLockedFile::Open(const String& AFileName)
{
    OpenLocked(AFileName, 0);
}

void TLockedFile::Create(const String& AFileName)
{
    // An existing file is replaced only by the first Replace, so a file another holder has
    // locked is left untouched.
    OpenLocked(AFileName, O_CREAT);
}

void TLockedFile::CreateTemporary()
{
    Close();
    QByteArray pattern = Native(QDir::tempPath() + QStringLiteral("/mrl-storage-XXXXXX"));
    const int handle = ::mkstemp(pattern.data());
    if (handle < 0)
        Fail(errno, QDir::tempPath());
    ::flock(handle, LOCK_EX | LOCK_NB);
    FHandle = handle;
    // mkstemp has put the real name into the pattern; Close needs it to delete the file.
    FFileName = QFile::decodeName(pattern);
    FDeleteOnClose = true;
}

QByteArray TLockedFile::ReadAll()
{
    struct stat info {};
    if (::fstat(FHandle, &info) != 0)
        Fail(errno, FFileName);
    QByteArray content;
    content.resize(static_cast<qsizetype>(info.st_size));
    qsizetype done = 0;
    while (done < content.size()) {
        // Reading at a given offset leaves the file position alone, so each call starts at the
        // beginning again.
        const ssize_t got =
            ::pread(FHandle, content.data() + done, static_cast<size_t>(content.size() - done),
                    static_cast<off_t>(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            Fail(errno, FFileName);
        // The file became shorter after its size was taken; the result is cut to the bytes read.
        if (got == 0)
            break;
        done += got;
    }
    content.resize(done);
    return content;
}

qint64 TLockedFile::Size() const
{
    struct stat info {};
    return FHandle >= 0 && ::fstat(FHandle, &info) == 0 ? qint64(info.st_size) : 0;
}

void TLockedFile::Replace(const QByteArray& AContent)
{
    const QFileInfo info(FFileName);
    // In the same folder, because rename works only within one file system.
    QByteArray pattern = Native(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                                QStringLiteral(".XXXXXX"));
    const int handle = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (handle < 0)
        Fail(errno, FFileName);
    struct stat old {};
    // mkostemp creates the file for its owner alone; copying the mode keeps, say, 0644 across the
    // replacement.
    if (::fstat(FHandle, &old) == 0)
        ::fchmod(handle, old.st_mode & 07777);
    // The order matters: the data is synced before the rename, so the name is not given to content
    // still unwritten. The first failing step skips the rest, and errno is its own.
    if (::flock(handle, LOCK_EX | LOCK_NB) != 0 || !WriteWhole(handle, AContent) ||
        ::fsync(handle) != 0 || ::rename(pattern.constData(), Native(FFileName).constData()) != 0) {
        const int error = errno;
        ::close(handle);
        ::unlink(pattern.constData());
        Fail(error, FFileName);
    }
    ::close(FHandle);
    // The old handle is given up only after the rename; on failure it stays in use with its lock.
    FHandle = handle;
}

void TLockedFile::Close()
{
    if (FHandle < 0)
        return;
    ::close(FHandle);
    FHandle = -1;
    if (FDeleteOnClose)
        ::unlink(Native(FFileName).constData());
    // Reset, so that a file opened later with this object is not deleted on closing.
    FDeleteOnClose = false;
    FFileName.clear();
}

bool IsFileLocked(const String& AFileName)
{
    const QFileInfo info(AFileName);
    if (QFileInfo::exists(info.absolutePath() + QStringLiteral("/.~lock.") + info.fileName() +
                          QStringLiteral("#")))
        return true;
    const int handle = ::open(Native(AFileName).constData(), O_RDWR | O_CLOEXEC);
    // A missing file is not locked; any other failure, such as a denied permission, counts as
    // locked.
    if (handle < 0)
        return errno != ENOENT;
    // The lock is taken just for the test and ends with the close. A TLockedFile of this same
    // process also counts as a holder, since flock locks belong to the open file, not the process.
    const bool locked = ::flock(handle, LOCK_EX | LOCK_NB) != 0;
    ::close(handle);
    return locked;
}
