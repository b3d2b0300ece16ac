/*
 * Turns the text of a symbol mask into complete paths. NormaliseSymbolMask takes the entries from
 * left to right, has ExpandPathMacros replace their tokens, then adds a folder in front and a file
 * pattern behind where these are lacking. The order of the entries matters, since each one sets
 * PrevFolder, under which a relative entry after it is placed. The result depends on the disk as
 * well: a name without a dot is looked up to tell a folder from a file.
 */
#include "tools/symboldoc/core/SymbolMasks.h"

#include "plugins/base/KvnDefs.h"
#include "plugins/base/ToolUtil.h"

#include <QFileInfo>
#include <QStringList>

namespace symboldoc {

namespace {

bool IsSeparator(QChar C)
{
    return C == u'/' || C == u'\\';
}

bool EndsWithSeparator(const String& A)
{
    return !A.isEmpty() && IsSeparator(A.back());
}

qsizetype LastSeparator(const String& A)
{
    return std::max(A.lastIndexOf(u'/'), A.lastIndexOf(u'\\'));
}

// Exactly one separator between the two.
String Join(const String& AFolder, const String& AName)
{
    if (AFolder.isEmpty())
        return AName;
    String Name = AName;
    while (!Name.isEmpty() && IsSeparator(Name.front()))
        Name.remove(0, 1);
    return EndsWithSeparator(AFolder) ? AFolder + Name : AFolder + u'/' + Name;
}

String ReduceDoubledSeparators(const String& A)
{
    String Result;
    // Compares with the source, not with Result, so a longer run shrinks to its first separator:
    // "/a///b" gives "/a/b".
    for (qsizetype K = 0; K < A.size(); ++K) {
        // A leading pair names a network share.
        if (K > 1 && IsSeparator(A[K]) && IsSeparator(A[K - 1]))
            continue;
        Result += A[K];
    }
    return Result;
}

} // namespace

String ExpandPathMacros(const String& AEntry, TKvnDefs& ADefs)
{
    String Result = AEntry;
    qsizetype From = 0;
    for (;;) {
        const qsizetype Open = Result.indexOf(u'%', From);
        const qsizetype Close = Open < 0 ? -1 : Result.indexOf(u'%', Open + 1);
        if (Close < 0 || Close == Open + 1)
            break;
        const String Token = Result.mid(Open + 1, Close - Open - 1);
        From = Close + 1;
        const String Value = ADefs.Alias(Token);
        if (!Value.isEmpty()) {
            Result.replace(u'%' + Token + u'%', Value, Qt::CaseInsensitive);
            // Goes on behind the inserted value, so a "%" within it starts no token, unless the
            // folder macros below change the length and restart the scan.
            From = Open + Value.size();
        }
        String Home;
        try {
            Home = ADefs.HomeDirectory();
        } catch (const std::exception&) {
        }
        const qsizetype Before = Result.size();
        Result = ExpandDirMacros(Result, ADefs.SystemDirectory(), Home);
        if (Result.size() != Before)
            From = 0;
        if (!EndsWithSeparator(Result))
            Result += u'/';
        From = std::min(From, Result.size());
    }
    return ReduceDoubledSeparators(Result);
}

String NormaliseSymbolMask(const String& AText, const String& ASymbolDir, TKvnDefs& ADefs)
{
    QStringList Entries;
    String PrevFolder;
    for (String E : AText.split(u'|')) {
        E = E.trimmed();
        if (E.startsWith(u'['))
            E.remove(0, 1);
        if (E.size() > 1 && E.endsWith(u']'))
            E.chop(1);
        if (!E.isEmpty())
            E = ExpandPathMacros(E, ADefs);
        const String Trimmed = E.trimmed();
        // A leading wildcard is not put under ASymbolDir: "*" as the first entry ends as plain
        // "*.SYM". Later ones get PrevFolder further down.
        if (!E.isEmpty() && !IsSeparator(E.front()) && !Trimmed.startsWith(u'*') &&
            !Trimmed.startsWith(u'?'))
            E = Join(PrevFolder.isEmpty() ? ASymbolDir : PrevFolder, E);
        const String Name = E.mid(LastSeparator(E) + 1);
        if (!Name.isEmpty() && !Name.contains(u'.'))
            E = QFileInfo(E).isDir() ? Join(E, QStringLiteral("*.SYM"))
                                     : E + QStringLiteral(".SYM");
        else if (EndsWithSeparator(E) && !E.contains(u'*') && !E.contains(u'?'))
            E = Join(E, QStringLiteral("*.SYM"));
        if (!PrevFolder.isEmpty() && LastSeparator(E) < 0)
            E = Join(PrevFolder, E);
        const qsizetype Slash = LastSeparator(E);
        const String Folder = Slash < 0 ? String() : E.left(Slash);
        const qsizetype Up = LastSeparator(Folder);
        PrevFolder = Up < 0 ? String() : Folder.left(Up + 1);
        Entries << E;
    }
    return Entries.join(u'|');
}

} // namespace symboldoc
