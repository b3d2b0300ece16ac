/*
 * Splits, joins and encodes file names as plain text, and reads or writes the leading lines of
 * text files. The name functions work on the text alone and take their split points from FolderEnd
 * and ExtensionStart. The title and first-line readers go through ReadLeadingLines, which resolves
 * the name, reads growing chunks and lets TakeLines cut the decoded text into lines, so a long
 * file is seldom read whole.
 */
#include "foundation/FileNames.h"

#include "foundation/CodePage.h"
#include "foundation/Language.h"
#include "foundation/Paths.h"
#include "foundation/TextUtils.h"
#include "platform/rtl/TextEncoding.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <QtDebug>

namespace {

bool IsSeparator(QChar c)
{
    return c == u'\\' || c == u'/';
}

bool EndsWithSeparator(const String& S)
{
    return !S.isEmpty() && IsSeparator(S.back());
}

// The separator a folder already uses; "\" (the stored form) when it has none.
QChar SeparatorOf(const String& AFolder)
{
    for (qsizetype i = AFolder.size() - 1; i >= 0; --i) {
        if (IsSeparator(AFolder[i]))
            return AFolder[i];
    }
    return u'\\';
}

// Index of the last separator or drive colon, -1 when none.
qsizetype FolderEnd(const String& AName)
{
    for (qsizetype i = AName.size() - 1; i >= 0; --i) {
        if (IsSeparator(AName[i]) || AName[i] == u':')
            return i;
    }
    return -1;
}

// Index of the extension's dot, -1 when the name has no extension.
qsizetype ExtensionStart(const String& AName)
{
    const qsizetype dot = AName.lastIndexOf(u'.');
    // A dot inside a folder name does not count: in "a.b\c" the dot is at 1 and the folder ends at
    // 3. With neither present, -1 > -1 fails and gives -1. For ".abc" the whole name is the
    // extension.
    return dot > FolderEnd(AName) ? dot : -1;
}

String UpperExtension(const String& AName)
{
    return GetFileNamePart(1, AName).toUpper();
}

// Splits off up to ACount lines (CR LF, LF or CR end a line); true when ACount lines ended
// inside AText.
bool TakeLines(const String& AText, int ACount, QStringList& ALines)
{
    ALines.clear();
    qsizetype start = 0;
    for (qsizetype i = 0; i < AText.size() && ALines.size() < ACount; ++i) {
        if (AText[i] != u'\r' && AText[i] != u'\n')
            continue;
        ALines.append(AText.mid(start, i - start));
        if (AText[i] == u'\r' && i + 1 < AText.size() && AText[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (ALines.size() == ACount)
        return true;
    // Text after the last line end is still handed over, but the result stays false, because that
    // line may go on in data not read yet.
    if (start < AText.size())
        ALines.append(AText.mid(start));
    return false;
}

// The first ACount lines of a text file (fewer when it has fewer), read only as far as needed.
// False on any I/O error.
bool ReadLeadingLines(const String& AName, int ACount, QStringList& ALines)
{
    QFile file(ResolveFileName(AName));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray data;
    qint64 chunk = 16 * 1024;
    for (;;) {
        const QByteArray part = file.read(chunk);
        if (part.isEmpty() && file.error() != QFileDevice::NoError)
            return false;
        data += part;
        // Each round decodes again from the start of the data, so doubling the chunk keeps the
        // number of rounds small.
        chunk *= 2;
        // At the end of the file everything is decoded, and fewer lines, even none for an empty
        // file, still count as success.
        const bool complete = part.isEmpty() || file.atEnd();
        qsizetype usable = data.size();
        if (!complete) {
            // Decode only up to a line end, so that no character is cut in two.
            const qsizetype lineEnd = data.lastIndexOf('\n');
            if (lineEnd < 0)
                continue;
            usable = lineEnd + 1;
            // In little-endian UTF-16 a line feed is 0A 00, so a cut right after 0A would split
            // it. With the mark, one letter and a line feed, 0A is at index 4: usable is 5 and
            // becomes 6.
            if (data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF"))
                usable += usable % 2;
        }
        TTextEncoding encoding;
        if (TakeLines(DecodeText(data.left(usable), encoding), ACount, ALines) || complete)
            return true;
    }
}

} // namespace

String GetFileNamePart(int AKind, const String& AName)
{
    // For "C:\a\b.txt" nameStart is 5 and the dot is at 6: kinds 0 to 4 give "b", ".txt", "b.txt",
    // "C:\a\b" and "C:\a\".
    const qsizetype nameStart = FolderEnd(AName) + 1;
    const qsizetype extension = ExtensionStart(AName);
    const qsizetype nameEnd = extension >= 0 ? extension : AName.size();
    switch (AKind) {
    case 0:
        return AName.mid(nameStart, nameEnd - nameStart);
    case 1:
        return extension >= 0 ? AName.mid(extension) : String();
    case 2:
        return AName.mid(nameStart);
    case 3:
        return AName.left(nameEnd);
    case 4:
        return AName.left(nameStart);
    default:
        return String();
    }
}

String FileNameWithoutQuery(const String& AName)
{
    // The extension is gone before the search, so in "page.htm?x=1" the query leaves with it; the
    // cut below matters when a dot follows the "?".
    const String name = GetFileNamePart(0, AName);
    const qsizetype query = name.indexOf(u'?');
    return query >= 0 ? name.left(query) : name;
}

String ExpandRelativePath(const String& AFolder, const String& AName)
{
    if (AName.contains(u':') || (!AName.isEmpty() && IsSeparator(AName.front())))
        return AName;
    if (AFolder.isEmpty() || EndsWithSeparator(AFolder))
        return AFolder + AName;
    // An empty AName still gets the separator here, unlike in JoinPath: "C:\data" becomes
    // "C:\data\".
    return AFolder + SeparatorOf(AFolder) + AName;
}

String JoinPath(const String& AFolder, const String& AName)
{
    // A leading separator does not make AName absolute here: "C:\data" and "\a" give "C:\data\a",
    // where ExpandRelativePath returns "\a".
    const String name = !AName.isEmpty() && IsSeparator(AName.front()) ? AName.mid(1) : AName;
    if (AFolder.isEmpty() || EndsWithSeparator(AFolder) || AName.isEmpty())
        return AFolder + name;
    return AFolder + SeparatorOf(AFolder) + name;
}

String IncludeTrailingBackslashIfNotBlank(const String& AFolder)
{
    // Without the blank test an empty folder would turn into "\", the root.
    if (IsBlank(AFolder) || EndsWithSeparator(AFolder))
        return AFolder;
    return AFolder + SeparatorOf(AFolder);
}

String PercentEncodeFileNameChars(const String& S)
{
    // "%" is not in the set and passes unchanged, so "a?" and "a%3F" both give "a%3F".
    static const String Encoded = QStringLiteral("\"*/:<>?\\|");
    String result;
    result.reserve(S.size());
    for (QChar c : S) {
        if (Encoded.contains(c))
            result += u'%' + String::number(c.unicode(), 16).toUpper();
        else
            result += c;
    }
    return result;
}

String EncodeFileNameChars(const String& S)
{
    // The position in this string picks the letter, counted from "B", so its order must stay: "."
    // at 2 becomes "D", and "a.b c" gives "aDb_c".
    static const String Replaced = QStringLiteral("\\/.:,*?");
    String result = S;
    result.replace(u' ', u'_');
    for (QChar& c : result) {
        const qsizetype at = Replaced.indexOf(c);
        if (at >= 0)
            c = QChar(char16_t(u'B' + at));
    }
    return result;
}

bool IsProjectFileName(const String& AName, bool ASymbol)
{
    const String extension = UpperExtension(AName);
    if (ASymbol)
        return extension == u".SYM";
    return extension == u".PRO" || extension == u".STD";
}

bool IsDxfDwgFileName(const String& AName)
{
    const String extension = UpperExtension(AName);
    return extension == u".DXF" || extension == u".DWG";
}

String GetShortPath(const String& APath)
{
    return APath;
}

Int64 GetFileSizeByName(const String& AName)
{
    const QFileInfo info(ResolveFileName(AName));
    // A folder also gives -1, while an empty file gives 0.
    return info.isFile() ? info.size() : -1;
}

String ReadFileTitleLine(const String& AName)
{
    static const String TitleMark = QStringLiteral(".TITLE");
    QStringList lines;
    if (AName.contains(u'*') || !ReadLeadingLines(AName, 3, lines))
        return String();
    for (const String& line : lines) {
        // The mark must be at the very start of the line, with no blanks before it, and the first
        // match ends the search even when its value is empty.
        if (line.startsWith(TitleMark, Qt::CaseInsensitive))
            return TrimAndDequote(line.mid(TitleMark.size()));
    }
    return String();
}

String ReadSchFileTitle(const String& AName)
{
    static const String TitleMark = QStringLiteral("#@#");
    QStringList lines;
    // An empty file reads successfully with no lines, so the list is checked before front() is
    // used.
    if (!ReadLeadingLines(AName, 1, lines) || lines.isEmpty() ||
        !lines.front().startsWith(TitleMark))
        return String();
    return lines.front().mid(TitleMark.size());
}

bool ReadFirstLineOfFile(const String& AName, String& AText)
{
    QStringList lines;
    if (!ReadLeadingLines(AName, 1, lines))
        return false;
    AText = lines.isEmpty() ? String() : lines.front();
    return true;
}

bool WriteLineToFile(const String& AText, const String& AName)
{
    if (IsBlank(AText))
        return false;
    QSaveFile file(ResolveFileName(AName));
    // QSaveFile writes to a temporary file, and only commit() puts it in place of the old one; a
    // failed step stops the chain before that.
    if (file.open(QIODevice::WriteOnly) && file.write((AText + u'\n').toUtf8()) >= 0 &&
        file.commit())
        return true;
    qWarning().noquote()
        << QStringLiteral("Cannot write the file \"%1\": %2").arg(AName, file.errorString());
    return false;
}

String LanguageActFileName(const String& ABase)
{
    return ABase + GetLanguageCode() + QStringLiteral(".act");
}

String LanguagePdfFileNameForLangId(const String& ABase, Word ALangId)
{
    const String code = LanguageCodeFromId(ALangId);
    // An empty code marks an unknown id; without the fallback the name would have no language
    // part.
    return ABase + (code.isEmpty() ? QStringLiteral("uk") : code) + QStringLiteral(".pdf");
}
