#include "foundation/Paths.h"

#include "foundation/ProgramState.h"

#include "platform/rtl/Exceptions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>

#include <array>
#include <cstring>
#include <mutex>

#include <dirent.h>
#include <sys/stat.h>
#include <time.h>

namespace {

std::mutex DriveMutex;
std::array<String, 26> DriveFolders;

bool HasDrive(const String& name)
{
    return name.size() >= 2 && name[1] == u':' && name[0].unicode() < 128 && name[0].isLetter();
}

int DriveIndex(QChar drive)
{
    const char16_t c = drive.toUpper().unicode();
    return c >= u'A' && c <= u'Z' ? int(c - u'A') : -1;
}

String WithoutTrailingSlash(String folder)
{
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

String WithTrailingSlash(const String& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// The names are kept per folder with the folder's change stamp (a folder that gains, loses or
// renames an entry gets a new one and is read anew): a page's symbols walk the same folders,
// each twice, and reading them again cost the start more than opening the symbols.
struct TFolderStamp {
    dev_t Device = 0;
    ino_t Inode = 0;
    timespec Modified = {};
    timespec Changed = {};
    bool operator==(const TFolderStamp& other) const
    {
        return Device == other.Device && Inode == other.Inode &&
               Modified.tv_sec == other.Modified.tv_sec &&
               Modified.tv_nsec == other.Modified.tv_nsec &&
               Changed.tv_sec == other.Changed.tv_sec && Changed.tv_nsec == other.Changed.tv_nsec;
    }
};

struct TFolderNames {
    TFolderStamp Stamp;
    QStringList Names;
};

std::mutex FolderNamesMutex;
QHash<QByteArray, TFolderNames> FolderNames;
// Beyond it the kept names are dropped: a long session walks many folders once.
constexpr qsizetype MaxKeptFolders = 256;

// The folder's names without "." and ".."; false when it cannot be read.
bool ReadFolderNames(const QByteArray& path, QStringList& names)
{
    DIR* dir = opendir(path.constData());
    if (!dir)
        return false;
    while (const dirent* entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        names.append(QFile::decodeName(entry->d_name));
    }
    closedir(dir);
    return true;
}

String BestMatch(const QStringList& names, const String& part)
{
    String best;
    for (const String& name : names)
        if (name.compare(part, Qt::CaseInsensitive) == 0 &&
            (best.isEmpty() || name.compare(best, Qt::CaseSensitive) < 0))
            best = name;
    return best;
}

// The entry of folder whose name matches part without regard to case; empty when none does. Of
// several, the first of a case-sensitive sort by name. One pass over the folder's names: a
// sorted listing made a file in a folder of thousands of entries take milliseconds, and the
// pick window's upper-case symbol names walk every folder of the path.
String MatchInFolder(const String& folder, const String& part)
{
    const QByteArray path = QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder);
    struct stat st;
    if (::stat(path.constData(), &st) != 0)
        return {};
    const TFolderStamp stamp{st.st_dev, st.st_ino, st.st_mtim, st.st_ctim};
    std::lock_guard guard(FolderNamesMutex);
    auto kept = FolderNames.find(path);
    if (kept == FolderNames.end() || !(kept->Stamp == stamp)) {
        // The stamp is taken before the names: a change while they are read leaves a stamp
        // that the next look finds old.
        QStringList names;
        if (!ReadFolderNames(path, names))
            return {};
        if (kept != FolderNames.end())
            FolderNames.erase(kept);
        // The file system stamps changes with a clock of a few milliseconds: two changes of one
        // folder in one tick may leave one stamp. A folder changed in the last seconds is read
        // at every look.
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        if (now.tv_sec - st.st_mtim.tv_sec < 2)
            return BestMatch(names, part);
        if (FolderNames.size() >= MaxKeptFolders)
            FolderNames.clear();
        kept = FolderNames.insert(path, TFolderNames{stamp, std::move(names)});
    }
    return BestMatch(kept->Names, part);
}

} // namespace

String ProgramFileName()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
}

bool IsAbsoluteFileName(const String& name)
{
    return name.startsWith(u'/') || name.startsWith(u'\\') || HasDrive(name);
}

String StoredToNativePath(const String& name)
{
    String path = name;
    path.replace(u'\\', u'/');
    if (!HasDrive(path))
        return path;
    String folder;
    {
        std::lock_guard guard(DriveMutex);
        folder = DriveFolders[size_t(DriveIndex(path[0]))];
    }
    String rest = path.mid(2);
    if (!rest.startsWith(u'/'))
        rest.prepend(u'/');
    return folder.isEmpty() || folder == u"/" ? rest : folder + rest;
}

String NativeToStoredPath(const String& path)
{
    String stored = path;
    int bestLength = 0;
    {
        std::lock_guard guard(DriveMutex);
        for (int i = 0; i < 26; ++i) {
            const String& folder = DriveFolders[size_t(i)];
            if (folder.isEmpty() || folder.size() <= bestLength)
                continue;
            if (path == folder || path.startsWith(folder + u'/')) {
                stored = QChar(u'A' + i) + QStringLiteral(":") + path.mid(folder.size());
                bestLength = int(folder.size());
            }
        }
    }
    if (stored.size() == 2 && HasDrive(stored))
        stored += u'/';
    stored.replace(u'/', u'\\');
    return stored;
}

void SetDriveFolder(QChar drive, const String& folder)
{
    const int index = DriveIndex(drive);
    if (index < 0)
        throw EArgumentException(QStringLiteral("\"%1\" is not a drive letter").arg(drive));
    std::lock_guard guard(DriveMutex);
    DriveFolders[size_t(index)] = folder.isEmpty() ? String() : WithoutTrailingSlash(folder);
}

bool FindFileNoCase(const String& name, String& found)
{
    const String native = StoredToNativePath(name);
    if (native.isEmpty())
        return false;
    if (QFileInfo::exists(native)) {
        found = native;
        return true;
    }
    const QStringList parts = native.split(u'/', Qt::SkipEmptyParts);
    String current = native.startsWith(u'/') ? QStringLiteral("/") : String();
    for (int i = 0; i < parts.size(); ++i) {
        const String& part = parts[i];
        String next = current + part;
        if (part != u"." && part != u".." && !QFileInfo::exists(next)) {
            const String match = MatchInFolder(current, part);
            if (match.isEmpty())
                return false;
            next = current + match;
        }
        current = i + 1 < parts.size() || native.endsWith(u'/') ? next + u'/' : next;
    }
    found = current;
    return true;
}

String ResolveFileName(const String& name)
{
    String found;
    return FindFileNoCase(name, found) ? found : StoredToNativePath(name);
}

String FileInFolder(const String& folder, const String& name)
{
    const String relative = StoredToNativePath(name);
    bool bad = name.trimmed().isEmpty() || IsAbsoluteFileName(name) || name.contains(QChar(0));
    for (const String& part : relative.split(u'/'))
        bad = bad || part == u"..";
    if (bad)
        throw EInOutError(QStringLiteral("The file name \"%1\" does not lie inside the folder %2")
                              .arg(name, folder));
    const String path = WithTrailingSlash(StoredToNativePath(folder)) + relative;
    String found;
    return FindFileNoCase(path, found) ? found : path;
}

String DefaultHomeFolder()
{
    // The program folder may be a system folder: what the program writes for the user goes to
    // the user's configuration folder.
    String config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!config.startsWith(u'/'))
        config = QDir::homePath() + QStringLiteral("/.config");
    return WithTrailingSlash(QDir::cleanPath(config + QStringLiteral("/mrlcad")));
}

String RecoveryFolder()
{
    const String home = HomeFolder();
    if (QDir::cleanPath(home) != QDir::cleanPath(DefaultHomeFolder()))
        return home;
    String state = qEnvironmentVariable("XDG_STATE_HOME");
    if (!state.startsWith(u'/'))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    const String folder = WithTrailingSlash(QDir::cleanPath(state + QStringLiteral("/mrlcad")));
    if (!QFileInfo::exists(folder) && QDir().mkpath(folder))
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner);
    return folder;
}

bool ResolveSystemFolder(String& home, String& system, const QStringList& arguments,
                         const String& programFile)
{
    system = WithTrailingSlash(QFileInfo(programFile).absolutePath());
    home = DefaultHomeFolder();
    bool named = false;
    for (const String& argument : arguments) {
        if (!argument.startsWith(QStringLiteral("/N"), Qt::CaseInsensitive))
            continue;
        String folder = argument.mid(2);
        if (folder.startsWith(u':'))
            folder.remove(0, 1);
        home = WithTrailingSlash(QDir::cleanPath(
            folder.isEmpty() ? QDir::currentPath()
                             : QDir::current().absoluteFilePath(StoredToNativePath(folder))));
        named = true;
        break;
    }
    // Made once, closed to others; a folder named by /N is the caller's.
    if (!named && !QFileInfo::exists(home) && QDir().mkpath(home))
        QFile::setPermissions(home, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ExeOwner);
    const bool differs = QDir::cleanPath(home) != QDir::cleanPath(system);
    SetProgramFolder(system);
    SetHomeFolder(home);
    SetHomeDiffers(differs);
    SetWorkstation(false);
    return differs;
}

bool ResolveSystemFolder(String& home, String& system)
{
    QStringList arguments;
    if (QCoreApplication::instance())
        arguments = QCoreApplication::arguments().mid(1);
    return ResolveSystemFolder(home, system, arguments, ProgramFileName());
}

String ExpandFolderMacro(const String& path)
{
    static const String SysDir = QStringLiteral("%SYSDIR%");
    static const String HomeDir = QStringLiteral("%HOMEDIR%");
    if (path.startsWith(SysDir, Qt::CaseInsensitive))
        return ProgramFolder() + path.mid(SysDir.size());
    if (path.startsWith(HomeDir, Qt::CaseInsensitive))
        return HomeFolder() + path.mid(HomeDir.size());
    return path;
}

String InsertSysDirMacro(const String& path)
{
    String folder = ProgramFolder();
    if (folder.isEmpty())
        return path;
    folder.replace(u'\\', u'/');
    String normal = path;
    normal.replace(u'\\', u'/');
    if (!normal.startsWith(folder))
        return path;
    return QStringLiteral("%SYSDIR%") + path.mid(folder.size());
}

String UserFilesFolder(const String& folder)
{
    return UserFilesFolder(folder, ProgramFolder());
}

String UserFilesFolder(const String& folder, const String& programFolder)
{
    if (QDir(folder) != QDir(programFolder))
        return folder;
    const String documents = GetSpecialFolderPath(0x05);
    if (documents.isEmpty())
        return folder;
    return documents.endsWith(u'/') ? documents : documents + u'/';
}

String GetSpecialFolderPath(int csidl)
{
    auto writable = [](QStandardPaths::StandardLocation location) {
        return QStandardPaths::writableLocation(location);
    };
    switch (csidl & 0xFF) { // without the create and verify flags
    case 0x00:              // desktop
    case 0x10:              // desktop folder
        return writable(QStandardPaths::DesktopLocation);
    case 0x05: // documents
        return writable(QStandardPaths::DocumentsLocation);
    case 0x0D: // music
        return writable(QStandardPaths::MusicLocation);
    case 0x0E: // videos
        return writable(QStandardPaths::MoviesLocation);
    case 0x27: // pictures
        return writable(QStandardPaths::PicturesLocation);
    case 0x1A: // roaming application data
        return writable(QStandardPaths::GenericConfigLocation);
    case 0x1C: // local application data
        return writable(QStandardPaths::GenericDataLocation);
    case 0x20: // internet cache
        return writable(QStandardPaths::GenericCacheLocation);
    case 0x28: // the user's profile
        return writable(QStandardPaths::HomeLocation);
    case 0x23: { // application data common to all users
        const QStringList folders =
            QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
        return folders.size() > 1 ? WithoutTrailingSlash(folders[1]) : String();
    }
    default:
        return {};
    }
}
