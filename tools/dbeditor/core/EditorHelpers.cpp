/*
 * Works out paths, drive states, code-page choices, text order and window geometry from the
 * arguments, with no state shared between calls. Two path forms meet here: the text functions cut
 * and join stored names with drives and backslashes, while DriveReady and PathDriveType convert to
 * a native path before they ask the file system. The position and width functions return numbers
 * and move nothing themselves.
 */
#include "tools/dbeditor/core/EditorHelpers.h"

#include "foundation/CodePage.h"
#include "foundation/Paths.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <set>

#include <sys/statfs.h>

namespace kvndb {

String CombinePath(const String& Folder, const String& Name)
{
    String folder = Folder;
    String name = Name;
    if (!folder.isEmpty() && !name.isEmpty() && !folder.endsWith(u'\\'))
        folder += u'\\';
    if (name.startsWith(u'\\'))
        name.remove(0, 1);
    return folder + name;
}

String FileNamePart(int Kind, const String& FileName)
{
    const qsizetype sep = std::max(FileName.lastIndexOf(u'\\'), FileName.lastIndexOf(u'/'));
    const qsizetype colon = FileName.indexOf(u':');
    // A colon counts as a drive mark in second place only. "C:a.txt" has no separator, so cut is 1
    // and the folder is "C:"; with neither mark cut is -1, which leaves the folder empty and the
    // name whole.
    const qsizetype cut = std::max(sep, colon == 1 ? qsizetype(1) : qsizetype(-1));
    const String folder = FileName.left(cut + 1);
    const String name = FileName.mid(cut + 1);
    const qsizetype lastDot = name.lastIndexOf(u'.');
    // The stem ends at the first dot but the extension starts at the last: "a.tar.gz" gives "a"
    // and ".gz".
    const String stem = name.left(name.indexOf(u'.') < 0 ? name.size() : name.indexOf(u'.'));
    switch (Kind) {
    case 0:
        return stem;
    case 1:
        return lastDot < 0 ? String() : name.mid(lastDot);
    case 2:
        return name;
    case 3:
        return folder + stem;
    case 4:
        return folder;
    }
    return String();
}

String ExtractPathRoot(const String& Path)
{
    if (Path.indexOf(u':') == 1)
        return Path.left(2);
    if (Path.startsWith(QStringLiteral("\\\\"))) {
        const qsizetype next = Path.indexOf(u'\\', 2);
        return next < 0 ? Path : Path.left(next);
    }
    return String();
}

namespace {

bool UnderRemovableMount(const String& Native)
{
    const String clean = QDir::cleanPath(Native);
    return clean.startsWith(QStringLiteral("/media/")) ||
           clean.startsWith(QStringLiteral("/run/media/"));
}

// The path itself when it exists, else its nearest existing parent.
String ExistingPart(const String& Native)
{
    String path = QDir::cleanPath(Native);
    // Cuts one element per turn: a missing /data/new/a.mdb is tried as /data/new, then /data. An
    // absolute path stops at the root at the latest; a relative one with no existing part ends
    // empty.
    while (!path.isEmpty() && !QFileInfo::exists(path)) {
        const qsizetype sep = path.lastIndexOf(u'/');
        path = sep <= 0 ? (sep == 0 ? QStringLiteral("/") : String()) : path.left(sep);
    }
    return path;
}

} // namespace

bool DriveReady(const String& Path)
{
    if (Path.isEmpty())
        return true;
    const String native = StoredToNativePath(Path);
    if (!UnderRemovableMount(native))
        return true;
    // A medium that is not inserted leaves its mount folder missing.
    const QFileInfo info(native);
    // A file is judged by its parent folder, so a missing file on an inserted medium still counts
    // as ready. A trailing separator marks a folder even when nothing exists there.
    const String folder =
        info.isDir() || Path.endsWith(u'\\') || Path.endsWith(u'/') ? native : info.absolutePath();
    return QFileInfo(folder).isDir();
}

int PathDriveType(const String& Path)
{
    if (Path.startsWith(QStringLiteral("\\\\")))
        return 4;
    if (Path.isEmpty())
        return 0;
    const String native = StoredToNativePath(Path);
    if (UnderRemovableMount(native))
        return 2;
    // The file need not exist yet; the file system of its nearest existing parent decides.
    const String existing = ExistingPart(native);
    struct statfs fs {};
    if (existing.isEmpty() || ::statfs(QFile::encodeName(existing).constData(), &fs) != 0)
        return 0;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x6969UL:     // NFS
    case 0x517BUL:     // SMB
    case 0xFF534D42UL: // CIFS
    case 0xFE534D42UL: // SMB2
    case 0x01021997UL: // 9P
    case 0x73757245UL: // Coda
    case 0x564C:       // NCP
        return 4;
    default:
        return 3;
    }
}

String ShortenPathForCanvas(const String& Path, const std::function<int(const String&)>& TextWidth,
                            int MaxWidth)
{
    if (TextWidth(Path) <= MaxWidth)
        return Path;
    // Stored paths use backslashes; a path of this system its own separator.
    const QChar sep = Path.contains(u'\\') || !Path.contains(u'/') ? QChar(u'\\') : QChar(u'/');
    const String root = ExtractPathRoot(Path);
    String rest = Path.mid(root.size());
    const qsizetype first = rest.indexOf(sep);
    if (first < 0)
        return Path;
    // C:\a\b\c.txt has the root C: and first becomes C:\...\a\b\c.txt; the loop then drops
    // elements from the left, giving C:\...\b\c.txt and C:\...\c.txt. The last form is returned
    // even if it is still too wide.
    const String middle = rest.left(first + 1) + QStringLiteral("...") + sep;
    rest = rest.mid(first + 1);
    while (TextWidth(root + middle + rest) > MaxWidth) {
        const qsizetype at = rest.indexOf(sep);
        if (at < 0)
            break;
        rest = rest.mid(at + 1);
    }
    return root + middle + rest;
}

bool IsNaturallyGreater(const String& A, const String& B)
{
    if (A.isEmpty())
        return false;
    if (B.isEmpty())
        return true;
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    qsizetype i = 0;
    qsizetype j = 0;
    // Runs alternate in both texts, starting with a non-digit run that may be empty. "12" and "9"
    // both begin with an empty run; then the digit runs have lengths 2 and 1, so "12" is greater.
    bool digits = false;
    while (i < A.size() && j < B.size()) {
        qsizetype ei = i;
        while (ei < A.size() && isDigit(A[ei]) == digits)
            ++ei;
        qsizetype ej = j;
        while (ej < B.size() && isDigit(B[ej]) == digits)
            ++ej;
        const qsizetype la = ei - i;
        const qsizetype lb = ej - j;
        if (digits && la != lb)
            return la > lb;
        for (qsizetype k = 0; k < std::min(la, lb); ++k)
            if (A[i + k] != B[j + k])
                return A[i + k].unicode() > B[j + k].unicode();
        if (la != lb)
            return la > lb;
        i = ei;
        j = ej;
        digits = !digits;
    }
    // With all compared runs equal, text left over in A alone makes it greater, as "A1" against
    // "A"; equal texts give false.
    return i < A.size() && j >= B.size();
}

std::vector<TCodePageEntry> FillCodePageList(bool WithUnicode)
{
    const int ansi = SystemAnsiCodePage();
    String ansiName = QString::number(ansi);
    std::vector<TCodePageEntry> list;
    std::set<int> seen;
    // Code pages by the Windows numbering this system converts; the rest of 1..65010 are names
    // no converter has.
    for (int cp = 1; cp <= 65010; ++cp) {
        const String name = CodePageSystemName(cp);
        if (name.isEmpty() || !seen.insert(cp).second)
            continue;
        const String shown = QStringLiteral("%1 (%2)").arg(cp).arg(name);
        if (cp == ansi)
            ansiName = shown;
        list.push_back({shown, cp});
    }
    list.insert(list.begin(), {QStringLiteral("Windows (%1)").arg(ansiName), ansi});
    if (WithUnicode) {
        list.insert(list.begin() + 1, {QStringLiteral("Unicode"), 1200});
        list.insert(list.begin() + 2, {QStringLiteral("Unicode UTF-8"), 65002});
    }
    // The first entries stand for their numbers; a later entry of the same number goes.
    std::set<int> kept;
    // The first entry of a number wins, so the system page and the Unicode entries must already
    // stand in front.
    std::vector<TCodePageEntry> unique;
    for (TCodePageEntry& e : list)
        if (kept.insert(e.CodePage).second)
            unique.push_back(std::move(e));
    return unique;
}

QPoint FittedFormPosition(const TFormPlace& Place, const QRect& Current, const QRect& Desktop)
{
    int left = Place.Left;
    int top = Place.Top;
    // Sideways, 10 pixels must stay on the desktop. For a form 400 wide on a desktop starting at
    // 0, left -390 is kept and -391 is replaced.
    if (left + 10 > Desktop.right() || left + Current.width() - 10 < Desktop.left())
        left = Current.left();
    // The top edge may not lie above the desktop at all, and each axis falls back separately.
    if (top + 10 > Desktop.bottom() || top < Desktop.top())
        top = Current.top();
    return {left, top};
}

int ClampSplitWidth(int Wanted, int ClientWidth, int BarWidth)
{
    int w = Wanted;
    // With a client width of 400 and a bar of 4, a wanted 500 becomes 395, then 350. The lower
    // limit comes last and wins: a client width of 60 still gives 50.
    w = std::min(w, ClientWidth - BarWidth - 1);
    w = std::max(w, 0);
    w = std::min(w, ClientWidth - 50);
    w = std::max(w, 50);
    return w;
}

} // namespace kvndb
