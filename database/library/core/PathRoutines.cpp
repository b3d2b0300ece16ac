/*
 * Takes path strings apart, shortens them for display, and checks or copies files. The string
 * routines work on the text alone and never touch the disk. DBFileExists and
 * CopyFileWithAttributes first turn the given name into a native one through the foundation's path
 * functions.
 */
#include "database/library/core/PathRoutines.h"

#include "foundation/Paths.h"

#include <QFile>
#include <QFileInfo>

namespace {

bool IsSeparator(QChar C)
{
    return C == u'\\' || C == u'/';
}

qsizetype LastSeparator(const String& S)
{
    return std::max(S.lastIndexOf(u'\\'), std::max(S.lastIndexOf(u'/'), S.lastIndexOf(u':')));
}

} // namespace

String GetPathDrive(const String& Path)
{
    if (Path.indexOf(u':') == 1)
        return Path.left(2);
    if (Path.size() >= 2 && IsSeparator(Path[0]) && IsSeparator(Path[1])) {
        // The scan starts behind the two leading separators and stops at the next one:
        // "\\srv\share\a" gives "\\srv".
        qsizetype i = 2;
        while (i < Path.size() && !IsSeparator(Path[i]))
            ++i;
        return Path.left(i);
    }
    return String();
}

int GetPathDriveType(const String& Path)
{
    if (Path.indexOf(u':') == 1)
        return 0;
    return Path.size() >= 2 && IsSeparator(Path[0]) && IsSeparator(Path[1]) ? 4 : 0;
}

String ShortenPathToWidth(const String& Path, const std::function<int(const String&)>& TextWidth,
                          int MaxWidth)
{
    if (TextWidth(Path) <= MaxWidth)
        return Path;
    const auto FirstSeparator = [](const String& S) {
        for (qsizetype i = 0; i < S.size(); ++i)
            if (IsSeparator(S[i]))
                return i;
        return qsizetype(-1);
    };
    const String Drive = GetPathDrive(Path);
    String Rest = Path.mid(Drive.size());
    const qsizetype HeadEnd = FirstSeparator(Rest);
    // The first folder level stays in front of the dots. "C:\a\b\c.txt" splits into "C:", "\" and
    // "a\b\c.txt"; the loop then tries "C:\...\a\b\c.txt", "C:\...\b\c.txt" and "C:\...\c.txt".
    // Without a separator HeadEnd is -1 and Head is empty.
    const String Head = Rest.left(HeadEnd + 1);
    Rest.remove(0, Head.size());
    // A path written with "/" keeps "/" in the dots' separator.
    const QChar Separator = HeadEnd >= 0 ? Head.back() : QChar(u'\\');
    const String Middle = Head + QStringLiteral("...") + Separator;
    while (!Rest.isEmpty() && TextWidth(Drive + Middle + Rest) > MaxWidth) {
        const qsizetype Cut = FirstSeparator(Rest);
        if (Cut < 0)
            break;
        Rest.remove(0, Cut + 1);
    }
    return Drive + Middle + Rest;
}

String ExtractFileNamePart(int Mode, const String& FileName)
{
    // Without a separator sep is -1, which makes folder empty and name the whole text. A colon
    // counts too: "C:a.txt" has the folder "C:".
    const qsizetype sep = LastSeparator(FileName);
    const String folder = FileName.left(sep + 1);
    const String name = FileName.mid(sep + 1);
    const qsizetype firstDot = name.indexOf(u'.');
    const String stem = firstDot < 0 ? name : name.left(firstDot);
    switch (Mode) {
    case 0:
        return stem;
    case 1: {
        // For "a.tar.gz" this gives ".gz", while the stem above is "a".
        const qsizetype lastDot = name.lastIndexOf(u'.');
        return lastDot < 0 ? String() : name.mid(lastDot);
    }
    case 2:
        return name;
    case 3:
        return folder + stem;
    case 4:
        return folder;
    default:
        return String();
    }
}

bool DBFileExists(const String& FileName)
{
    String found;
    // The isFile test turns down a folder of that name.
    return !FileName.isEmpty() && FindFileNoCase(FileName, found) && QFileInfo(found).isFile();
}

int CopyFileWithAttributes(const String& Source, const String& Target, Word Attributes)
{
    const String src = ResolveFileName(Source);
    const String dst = ResolveFileName(Target);
    // QFile::copy does not overwrite, so an existing target has to go first.
    if (QFileInfo(dst).exists() && !QFile::remove(dst))
        return -1;
    if (!QFile::copy(src, dst))
        return -1;
    // QFile::copy takes over the source's permissions; this set replaces them, so a read-only
    // source can still give a writable copy.
    QFileDevice::Permissions perms = QFileDevice::ReadOwner | QFileDevice::ReadUser |
                                     QFileDevice::ReadGroup | QFileDevice::ReadOther;
    if (!(Attributes & 1))
        perms |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
    return QFile::setPermissions(dst, perms) ? 0 : -1;
}
