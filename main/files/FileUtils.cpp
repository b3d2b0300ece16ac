#include "files/FileUtils.h"

#include "files/DefinitionText.h"
#include "files/ExtFilerStorage.h"
#include "files/IoUserInterface.h"
#include "files/KvnFiles.h"
#include "files/OleResults.h"
#include "foundation/FileNames.h"
#include "foundation/Language.h"
#include "foundation/Paths.h"
#include "foundation/ProgramState.h"
#include "platform/rtl/SysUtils.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

TLockIdentityProvider& IdentityProvider()
{
    static TLockIdentityProvider provider;
    return provider;
}

QByteArray Native(const String& AName)
{
    return QFile::encodeName(AName);
}

constexpr Word txPermissionDenied = 65471;

String LoginName()
{
    // getpwuid_r: the lock may be taken from a worker while another thread asks the same.
    struct passwd pwd {};
    struct passwd* found = nullptr;
    char buffer[1024];
    if (::getpwuid_r(::geteuid(), &pwd, buffer, sizeof buffer, &found) == 0 && found)
        return String::fromLocal8Bit(found->pw_name).left(256);
    return qEnvironmentVariable("USER").left(256);
}

String JoinIdentity(const TLockIdentity& A)
{
    return A.ComputerName + A.NetworkUser + A.UserName;
}

QByteArray LockFileBytes(const TLockIdentity& A)
{
    const String text = A.ComputerName + QStringLiteral("\r\n") + A.NetworkUser +
                        QStringLiteral("\r\n") + A.UserName + QStringLiteral("\r\n");
    return TKvnEncoding::Default().Encode(text);
}

// The three lines of a lock file; false when it cannot be read.
bool ReadLockLines(const String& ALockFile, TLockIdentity& AOut)
{
    QFile file(ALockFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.read(64 * 1024);
    if (file.error() != QFileDevice::NoError)
        return false;
    const String text = TKvnEncoding::Default().Decode(bytes.constData(), bytes.size());
    QStringList lines = text.split(QLatin1Char('\n'));
    for (String& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    AOut.ComputerName = lines.value(0);
    AOut.NetworkUser = lines.value(1);
    AOut.UserName = lines.value(2);
    return true;
}

bool IsOwnLockContent(const String& AContent, const String& AProjectFile)
{
    const String own =
        JoinIdentity(OwnLockIdentity(QFileInfo(GetProjectLockFileName(AProjectFile)).path()));
    return AContent.compare(own, Qt::CaseInsensitive) == 0;
}

// Writes ABytes to a new file beside ATarget and returns its name; empty on failure. Not synced:
// a lock only keeps out the programs running now, which see the page cache, and one that a power
// cut left empty is taken as free (CreateProjectLockFile), so a sync would only slow each open.
String WriteSiblingTemp(const String& ATarget, const QByteArray& ABytes)
{
    QTemporaryFile temp(ATarget + QStringLiteral(".XXXXXX"));
    temp.setAutoRemove(false);
    if (!temp.open())
        return String();
    const bool written = temp.write(ABytes) == ABytes.size() && temp.flush();
    const String name = temp.fileName();
    temp.close();
    if (!written) {
        QFile::remove(name);
        return String();
    }
    return name;
}

bool ReplaceFile(const String& ASource, const String& ATarget)
{
    return ::rename(Native(ASource).constData(), Native(ATarget).constData()) == 0;
}

bool IsStandardFile(const String& AFileName)
{
    const String ext = QFileInfo(AFileName).suffix().toUpper();
    return ext == QStringLiteral("STD") || ext == QStringLiteral("~ST") ||
           ext == QStringLiteral("$ST");
}

bool IsRecoveryFile(const String& AFileName)
{
    const String ext = QFileInfo(AFileName).suffix().toUpper();
    return ext == QStringLiteral("$PR") || ext == QStringLiteral("$ST");
}

} // namespace

bool IsReadOnlyFile(const String& AFileName)
{
    const QFileInfo info(AFileName);
    if (!info.exists())
        return false;
    // The mode bits count even for users the system lets write anyway.
    constexpr QFile::Permissions writeBits =
        QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return (info.permissions() & writeBits) == 0 ||
           ::access(Native(AFileName).constData(), W_OK) != 0;
}

String FileReadRefusal(const String& AFileName)
{
    const QByteArray name = Native(ResolveFileName(AFileName));
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd >= 0) {
        ::close(fd);
        return {};
    }
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR)
        return {};
    if (error == EACCES || error == EPERM)
        return GetLanguageText(txPermissionDenied);
    String reason = QString::fromLocal8Bit(std::strerror(error));
    if (!reason.isEmpty())
        reason[0] = reason[0].toLower();
    return reason;
}

void SetLockIdentityProvider(TLockIdentityProvider AProvider)
{
    IdentityProvider() = std::move(AProvider);
}

TLockIdentity OwnLockIdentity(const String& AFolder)
{
    if (IdentityProvider())
        return IdentityProvider()(AFolder);
    // Network shares carry no separate user on this system.
    return {QSysInfo::machineHostName().left(16), String(), LoginName()};
}

String GetProjectLockFileName(const String& AProjectFile)
{
    // Stored names ("C:\\Jobs\\Plant.PRO") split on either separator.
    return GetFileNamePart(4, AProjectFile) + QStringLiteral("~$") +
           GetFileNamePart(2, AProjectFile);
}

bool CreateProjectLockFile(const String& AProjectFile)
{
    const String lockName = GetProjectLockFileName(AProjectFile);
    const QByteArray bytes = LockFileBytes(OwnLockIdentity(QFileInfo(lockName).path()));
    const String temp = WriteSiblingTemp(lockName, bytes);
    if (temp.isEmpty())
        return false;
    // A hard link appears whole or not at all and never replaces an existing lock.
    if (::link(Native(temp).constData(), Native(lockName).constData()) == 0) {
        QFile::remove(temp);
        return true;
    }
    const int error = errno;
    if (error != EEXIST) {
        QFile::remove(temp);
        if (error != EPERM && error != ENOTSUP && error != EXDEV && error != EMLINK)
            return false;
        // File systems without hard links: created exclusively, then written.
        QFile file(lockName);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return file.write(bytes) == bytes.size() && file.flush();
        const String held = ReadLockFileContent(AProjectFile);
        return held.trimmed().isEmpty() || IsOwnLockContent(held, AProjectFile)
                   ? ReplaceFile(WriteSiblingTemp(lockName, bytes), lockName)
                   : false;
    }
    const String held = ReadLockFileContent(AProjectFile);
    if ((held.trimmed().isEmpty() || IsOwnLockContent(held, AProjectFile)) &&
        ReplaceFile(temp, lockName))
        return true;
    QFile::remove(temp);
    return false;
}

bool RemoveProjectLockFile(const String& AProjectFile)
{
    const String lockName = GetProjectLockFileName(AProjectFile);
    if (!QFileInfo::exists(lockName) || QFile::remove(lockName))
        return true;
    QFile file(lockName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write("\r\n") == 2 && file.flush();
}

String ReadLockFileContent(const String& AProjectFile)
{
    TLockIdentity held;
    if (!ReadLockLines(GetProjectLockFileName(AProjectFile), held))
        return String();
    return JoinIdentity(held);
}

TFileLockType GetProjectLockState(const String& AProjectFile)
{
    if (IsReadOnlyFile(AProjectFile))
        return fl_ReadOnly;
    if (!QFileInfo::exists(GetProjectLockFileName(AProjectFile)))
        return fl_NotLocked;
    const String content = ReadLockFileContent(AProjectFile);
    if (content.trimmed().isEmpty())
        return fl_NotLocked;
    return IsOwnLockContent(content, AProjectFile) ? fl_LockedByMe : fl_Locked;
}

String GetProjectLockInfo(const String& AProjectFile)
{
    TLockIdentity held;
    if (!ReadLockLines(GetProjectLockFileName(AProjectFile), held))
        return String();
    const String when =
        QLocale().toString(QFileInfo(AProjectFile).lastModified(), QLocale::ShortFormat);
    return Format(GetLanguageText(555), {held.ComputerName, held.NetworkUser, held.UserName, when});
}

String GetRecoveryFileName(const String& AProjectFile, int ACopy)
{
    const QFileInfo info(StoredToNativePath(AProjectFile));
    const QByteArray hash =
        QCryptographicHash::hash(info.absoluteFilePath().toUtf8(), QCryptographicHash::Sha1)
            .toHex()
            .left(8);
    String base = GetFileNamePart(2, AProjectFile);
    if (const qsizetype dot = base.lastIndexOf(QLatin1Char('.')); dot > 0)
        base.truncate(dot);
    if (const qsizetype dot = base.indexOf(QLatin1Char('.')); dot > 0)
        base.truncate(dot);
    String further;
    if (ACopy > 1)
        further = QStringLiteral("-") + QString::number(ACopy);
    return RecoveryFolder() + base + QLatin1Char('~') + String::fromLatin1(hash) + further +
           (IsStandardFile(AProjectFile) ? QStringLiteral(".$ST") : QStringLiteral(".$PR"));
}

String RecoveryCopyProjectName(const String& ACopy)
{
    String Name = GetFileNamePart(0, ACopy);
    static const QRegularExpression Mark(QStringLiteral("~[0-9a-f]{8}(-[0-9]+)?$"));
    Name.remove(Mark);
    return Name;
}

QStringList FindRecoveryFiles()
{
    const QDir folder(RecoveryFolder());
    QStringList found;
    for (const char* pattern : {"*.$PR", "*.$ST"})
        for (const String& name :
             folder.entryList({QLatin1String(pattern)}, QDir::Files | QDir::Hidden, QDir::Name))
            found << folder.filePath(name);
    return found;
}

String FindRecoveryFile()
{
    const QStringList found = FindRecoveryFiles();
    return found.isEmpty() ? String() : found.first();
}

bool MoveFileToRecycleBin(const String& AFileName)
{
    if (!QFileInfo::exists(AFileName))
        return false;
    // A fresh account has no trash folder yet, and without one the file would land in the
    // current folder.
    const String data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return !data.isEmpty() && QDir().mkpath(data + QStringLiteral("/Trash")) &&
           QFile::moveToTrash(AFileName);
}

bool HandleRecoveryFile(const String& AName, bool AKeep)
{
    const String recovery = IsRecoveryFile(AName) ? AName : GetRecoveryFileName(AName);
    if (!AKeep)
        return QFile::remove(recovery);
    if (MoveFileToRecycleBin(recovery))
        return true;
    const QFileInfo info(recovery);
    const String copy = info.path() + QLatin1Char('/') + info.completeBaseName() +
                        QStringLiteral(".BKRecoveryFile");
    QFile::remove(copy);
    return QFile::copy(recovery, copy) && QFile::remove(recovery);
}

bool RenameRecoveryFile(const String& AOldProject, const String& ANewProject)
{
    return MoveRecoveryFile(GetRecoveryFileName(AOldProject), GetRecoveryFileName(ANewProject));
}

bool MoveRecoveryFile(const String& ACopy, const String& ATarget)
{
    return QFileInfo::exists(ACopy) && ReplaceFile(ACopy, ATarget);
}

String GetBackupFileName(const String& AFileName)
{
    const QFileInfo info(AFileName);
    const String ext = info.suffix();
    String stem = AFileName;
    if (!ext.isEmpty())
        stem.chop(ext.size() + 1);
    return stem + QStringLiteral(".~") + ext.left(2);
}

String GetPendingBackupFileName(const String& AFileName)
{
    const String ext = QFileInfo(AFileName).suffix();
    return (ext.isEmpty() ? AFileName : AFileName.chopped(ext.size() + 1)) + QStringLiteral(".~~~");
}

namespace {

// A replaced backup from this size on is let go on a thread of its own.
constexpr off_t LargeReplacedBackup = off_t(4) << 20;

} // namespace

bool BackupOnSave(const String& AFileName, bool AWithBackup, bool ABefore, bool ASuccess)
{
    if (!AWithBackup)
        return true;
    const String pending = GetPendingBackupFileName(AFileName);
    if (ABefore) {
        QFile::remove(pending);
        if (!QFileInfo::exists(AFileName))
            return true;
        // A second name of the old content: the save replaces the file by rename, so the link
        // keeps the old content without copying a large project.
        if (::link(Native(AFileName).constData(), Native(pending).constData()) == 0)
            return true;
        return QFile::copy(AFileName, pending);
    }
    if (!ASuccess)
        return !QFileInfo::exists(pending) || QFile::remove(pending);
    if (!QFileInfo::exists(pending))
        return true;
    const String backup = GetBackupFileName(AFileName);
    // The backup replaced is held open through the rename, so that its blocks are freed when
    // this hold ends, on a thread of its own: for a large project the freeing took a sixth of
    // the save, after its content was on the disk.
    const int replaced = ::open(Native(backup).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    const bool renamed = ReplaceFile(pending, backup);
    if (replaced >= 0) {
        struct stat held {};
        if (renamed && ::fstat(replaced, &held) == 0 && S_ISREG(held.st_mode) &&
            held.st_nlink == 0 && held.st_size >= LargeReplacedBackup)
            std::thread([replaced] { ::close(replaced); }).detach();
        else
            ::close(replaced);
    }
    return renamed;
}

bool CheckDriveReady(const String& AName)
{
    if (AName.size() < 2 || AName.at(1) != QLatin1Char(':'))
        return true;
    const QChar drive = AName.at(0).toUpper();
    ShowIoError(drive >= QLatin1Char('A') && drive <= QLatin1Char('Z') ? 152 : 3, AName);
    return false;
}

String GetIoErrorText(int ACode, const String& AFileName)
{
    const String start = GetLanguageText(127).replace(QStringLiteral("%d"), String::number(ACode));
    const auto withName = [&](Word AId) {
        return GetLanguageText(AId).replace(QStringLiteral("%s"), AFileName);
    };
    switch (ACode) {
    case 0:
        return withName(191);
    case 2:
        return withName(192);
    case 3:
        return withName(193);
    case 4:
        return GetLanguageText(194);
    case 5: {
        return IsReadOnlyFile(AFileName) ? GetLanguageText(1026) : withName(195);
    }
    case 32:
        return withName(195);
    case 67:
        return start + QStringLiteral("\r\n") + GetWindowsErrorText(67, false, false, true);
    case 100:
        return GetLanguageText(196);
    case 101:
    case 112:
        return GetLanguageText(197);
    case 103:
    case 104:
    case 105:
        return withName(198);
    case 150:
        return GetLanguageText(199);
    case 152:
        return GetLanguageText(200) + QStringLiteral("&&") + AFileName;
    case 154:
        return GetLanguageText(201) + QStringLiteral("&&") + AFileName;
    case 1000:
        return GetLanguageText(1810);
    case 2000:
        return GetLanguageText(1811);
    default:
        return start;
    }
}

void ShowIoError(int ACode, const String& AFileName, const String& AExtra)
{
    if (ACode == 0)
        return;
    String text = GetIoErrorText(ACode, AFileName);
    if (!AExtra.isEmpty())
        text += QStringLiteral("&&") + AExtra;
    if (const auto& show = IoUserInterface().ErrorBox)
        show(text);
    else
        qWarning("%s", qUtf8Printable(text));
}

int IoResultOfErrno(int AErrno)
{
    return StorageIOResult(StorageResultOfErrno(AErrno));
}

void SplitDataLine(TDecodeCountArray& AFields, const String& AStartCode, QChar AFieldStart,
                   String& ALine, QChar ASeparator)
{
    for (TDecodeCount& field : AFields.Fields)
        field = TDecodeCount();
    AFields.Count = 0;
    qsizetype pos = 0; // 0-based scan position
    if (!AStartCode.trimmed().isEmpty()) {
        const int at = ContainsTextIgnoreCase(AStartCode, ALine);
        pos = at > 0 ? at - 1 + AStartCode.size() : AStartCode.size();
    }
    const qsizetype begin = ALine.indexOf(AFieldStart, pos);
    if (begin < 0)
        return;
    pos = begin + 1;
    const auto add = [&](qsizetype AFirst, qsizetype ALast, const String& AText) {
        TDecodeCount& field = AFields.Fields[static_cast<size_t>(AFields.Count++)];
        field.Start = static_cast<int>(AFirst + 1);
        field.End = static_cast<int>(ALast + 1);
        field.Text = AText;
    };
    while (AFields.Count < MaxDataLineFields && pos < ALine.size()) {
        while (pos < ALine.size() && ALine.at(pos) == ASeparator)
            ++pos;
        if (pos >= ALine.size()) {
            // Trailing separators stand for one more, empty field.
            add(pos, pos, String());
            break;
        }
        const QChar first = ALine.at(pos);
        if (first == QLatin1Char('"') || first == QLatin1Char('\'')) {
            qsizetype end = pos + 1;
            while (end < ALine.size()) {
                if (ALine.at(end) == first) {
                    if (first == QLatin1Char('\'') && end + 1 < ALine.size() &&
                        ALine.at(end + 1) == first) {
                        ALine.remove(end + 1, 1);
                        ++end;
                        continue;
                    }
                    break;
                }
                ++end;
            }
            add(pos, std::min(end, ALine.size() - 1), ALine.mid(pos + 1, end - pos - 1));
            pos = end + 1;
        } else {
            qsizetype end = ALine.indexOf(ASeparator, pos);
            if (end < 0)
                end = ALine.size();
            add(pos, end - 1, ALine.mid(pos, end - pos));
            pos = end;
        }
    }
}

String GetDataLineField(const String& AStartCode, QChar AFieldStart, QChar ASeparator, int AN,
                        const String& ALine)
{
    if (AN < 1 || AN > MaxDataLineFields)
        return String();
    TDecodeCountArray fields;
    String line = ALine;
    SplitDataLine(fields, AStartCode, AFieldStart, line, ASeparator);
    return AN <= fields.Count ? fields.Fields[static_cast<size_t>(AN - 1)].Text : String();
}

int DecimalDigitCount(int AValue)
{
    int digits = 1;
    for (int rest = AValue; rest >= 10; rest /= 10)
        ++digits;
    return digits;
}

bool IsNumericText(const String& AText)
{
    if (AText.trimmed().isEmpty())
        return false;
    for (const QChar c : AText)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

String AddDefaultFolder(String& AFileName, const String& AFolder)
{
    if (!AFileName.isEmpty() && !AFileName.contains(QLatin1Char('/')) &&
        !AFileName.startsWith(QLatin1Char('\\')) && !AFileName.contains(QLatin1Char('\\'))) {
        AFileName = JoinPath(AFolder, AFileName);
    }
    return AFileName;
}
