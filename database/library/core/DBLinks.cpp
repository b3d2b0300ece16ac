/*
 * Decides whether the text of a field is a link and opens it with the program the desktop
 * associates with it. One process-wide state holds the macro list, base folder, FILE= switch and
 * the two hooks; the setters fill it and the other functions read it afresh on each call. OpenLink
 * expands macros, then tries the explicit schemes and paths before the looser e-mail and web
 * patterns, and passes the text to OpenAddress or OpenDataFile. Both finish in Start, which runs
 * the command line. SetLinkContext has to come first, or link macros stay unknown and bare FILE=
 * names get no folder.
 */
#include "database/library/core/DBLinks.h"

#include "database/library/core/DBDataset.h"
#include "database/library/core/ErrorCapture.h"
#include "database/library/core/PathRoutines.h"
#include "foundation/FileNames.h"
#include "foundation/Paths.h"
#include "foundation/ProcessServices.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QUrl>

namespace {

// Macros is borrowed, so the list must live until another SetLinkContext replaces it. While it is
// null no name counts as a link macro, but the folder variables still expand.
struct TLinkState {
    const TStrings* Macros = nullptr;
    String BaseFolder;
    bool FileLinksOff = false;
    TDBLinkConfirm Confirm;
    TDBLinkStarter Starter;
};

TLinkState& State()
{
    static TLinkState state;
    return state;
}

// Built once, on the first call. The entries are lower case and the set compares exactly, so a
// caller has to lower its text before asking.
const QSet<String>& TopLevelDomains()
{
    static const QSet<String> domains = [] {
        QSet<String> d;
        const char* generic = "arpa root aero biz cat com coop edu gov info int jobs mil mobi "
                              "museum name net org pro travel";
        const char* countries = "ac ad ae af ag ai al am an ao aq ar as at au aw az ba bb bd be bf "
                                "bg bh bi bj bm bn bo br bs bt bv bw by bz "
                                "ca cc cd cf cg ch ci ck cl cm cn co cr cs cu cv cx cy cz de dj dk "
                                "dm do dz ec ee eg er es et eu fi fj fk fm "
                                "fo fr ga gb gd ge gf gg gh gi gl gm gn gp gq gr gs gt gu gw gy hk "
                                "hm hn hr ht hu id ie il im in io iq ir is "
                                "it je jm jo jp ke kg kh ki km kn kr kw ky kz la lb lc li lk lr ls "
                                "lt lu lv ly ma mc md mg mh mk ml mm mn mo "
                                "mp mq mr ms mt mu mv mw mx my mz na nc ne nf ng ni nl no np nr nu "
                                "nz om pa pe pf pg ph pk pl pm pn pr ps pt "
                                "pw py qa re ro ru rw sa sb sc sd se sg sh si sj sk sl sm sn so sr "
                                "st su sv sy sz tc td tf tg th tj tk tl tm "
                                "tn to tp tr tt tv tw tz ua ug uk um us uy uz va vc ve vg vi vn vu "
                                "wf ws ye yt yu za zm zw";
        for (const char* list : {generic, countries})
            for (const String& t : QString::fromLatin1(list).split(u' ', Qt::SkipEmptyParts))
                d.insert(t);
        return d;
    }();
    return domains;
}

bool StartsWithNoCase(const String& Text, const char* Prefix)
{
    return Text.startsWith(QString::fromLatin1(Prefix), Qt::CaseInsensitive);
}

// Matches any first character followed by ":\", as in "C:\docs", or a leading "\\" for a network
// path. Forward slashes do not match. QString::mid answers a shorter string for short text, so no
// length check is needed.
bool IsDrivePath(const String& T)
{
    return T.mid(1, 2) == u":\\" || T.startsWith(QStringLiteral("\\\\"));
}

// Names of the environment that may be used in link texts: folders, nothing else.
bool IsFolderVariable(const String& Name)
{
    static const QSet<String> names{"HOME",        "TEMP",    "TMP",
                                    "USERPROFILE", "APPDATA", "LOCALAPPDATA"};
    return names.contains(Name.toUpper());
}

// An empty command line means that no program was found for the target. It answers false like a
// failed start, so callers need only one error path.
bool Start(const String& CommandLine)
{
    if (CommandLine.isEmpty())
        return false;
    if (State().Starter)
        return State().Starter(CommandLine);
    return StartProgram(CommandLine, false) != 0;
}

void OpenFailed(const String& Target)
{
    ShowDBMessage(
        QStringLiteral(
            "There is no application associated with the given filename extension.\r\n(%1)")
            .arg(Target));
}

// Answers true even when nothing could be started: the text was a link and the user has been told,
// so OpenLink must not go on as if it were plain text.
bool OpenAddress(const String& Address)
{
    if (!Start(OpenCommandForUrl(Address)))
        OpenFailed(Address);
    return true;
}

// A data file: refused when it is a program, asked for, then opened with its associated program
// (the text program when AsText).
bool OpenDataFile(const String& FileName, bool AsText)
{
    // Tested before the confirmation, so the user is never asked about a file that would be
    // refused anyway.
    if (IsExecutableFile(FileName)) {
        ShowDBMessage(
            QStringLiteral("Programs are not started from component data: %1").arg(FileName));
        return true;
    }
    // A missing hook counts as a refusal. The answer is still true because the link has been dealt
    // with.
    if (!State().Confirm || !State().Confirm(FileName))
        return true;
    String command = OpenCommandForFile(FileName);
    // Only FILE= links ask for this: a file whose type has no program of its own is then opened as
    // plain text.
    if (command.isEmpty() && AsText)
        command = OpenCommandForFileAs(FileName, QStringLiteral("text/plain"));
    if (!Start(command))
        OpenFailed(FileName);
    return true;
}

} // namespace

void SetLinkContext(const TStrings* Macros, const String& BaseFolder, bool FileLinksOff)
{
    State().Macros = Macros;
    State().BaseFolder = BaseFolder;
    State().FileLinksOff = FileLinksOff;
}

void SetDBLinkConfirm(TDBLinkConfirm Confirm)
{
    State().Confirm = std::move(Confirm);
}

bool HasDBLinkConfirm()
{
    return bool(State().Confirm);
}

void SetDBLinkStarter(TDBLinkStarter Starter)
{
    State().Starter = std::move(Starter);
}

bool IsLinkMacro(const String& Name)
{
    const TStrings* macros = State().Macros;
    if (!macros)
        return false;
    for (int i = 0; i < macros->Count(); ++i)
        if (macros->Names(i).compare(Name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

String GetLinkMacro(const String& Name)
{
    const TStrings* macros = State().Macros;
    if (!macros)
        return String();
    for (int i = 0; i < macros->Count(); ++i)
        if (macros->Names(i).compare(Name, Qt::CaseInsensitive) == 0)
            return macros->ValueFromIndex(i);
    return String();
}

String ExpandLinkMacros(const String& Text)
{
    constexpr int MaxRounds = 32;
    constexpr qsizetype MaxLength = 64 * 1024;
    String s = Text;
    // Each round replaces every occurrence of the first token and searches again from the start,
    // so a value may itself hold macros: with DOCS=%HOME%\d, "%DOCS%\a.pdf" takes two rounds. A
    // macro that names itself would never end without the two limits. The length is tested before
    // a round, so the result can exceed it by one replacement.
    for (int round = 0; round < MaxRounds && s.size() <= MaxLength; ++round) {
        const qsizetype first = s.indexOf(u'%');
        if (first < 0)
            break;
        const qsizetype second = s.indexOf(u'%', first + 1);
        // A lone "%" or an empty pair "%%" ends the expansion, and whatever follows it stays as
        // written.
        if (second < 0 || second == first + 1)
            break;
        const String token = s.mid(first, second - first + 1);
        const String name = token.mid(1, token.size() - 2);
        String value;
        // Asked separately because GetLinkMacro answers an empty string both for an unknown name
        // and for a macro without a value. A defined but empty macro must not fall through to the
        // environment.
        if (IsLinkMacro(name))
            value = GetLinkMacro(name);
        else if (IsFolderVariable(name))
            value = qEnvironmentVariable(name.toUpper().toUtf8().constData());
        s.replace(token, value);
    }
    return s;
}

bool IsEMailAddress(const String& Text)
{
    const String t = Text.trimmed();
    if (StartsWithNoCase(t, "MAILTO:"))
        return true;
    const qsizetype at = Text.indexOf(u'@');
    // The last dot has to follow the "@": in "a.b@host" the "@" is at 3 and the last dot at 1, so
    // it is no address.
    return at >= 1 && at < Text.lastIndexOf(u'.') && !t.endsWith(u'.') && Text.count(u'@') == 1 &&
           !t.contains(u' ');
}

bool IsWebAddress(const String& Text)
{
    const String t = Text.trimmed();
    if (StartsWithNoCase(t, "HTTP://") || StartsWithNoCase(t, "HTTPS://"))
        return true;
    if ((!Text.contains(u'.') && !Text.contains(u'/')) || Text.contains(u'@'))
        return false;
    if (Text.contains(u'/')) {
        // With a slash, the last dot must come after the last slash and the text must end in .htm
        // or .html. "host/a.html" passes, while "host.com/docs" fails because its slash at 8
        // follows its dot at 4.
        if (Text.lastIndexOf(u'/') >= Text.lastIndexOf(u'.'))
            return false;
        return t.endsWith(QStringLiteral(".HTM"), Qt::CaseInsensitive) ||
               t.endsWith(QStringLiteral(".HTML"), Qt::CaseInsensitive);
    }
    if (t.contains(u' '))
        return false;
    const qsizetype dot = t.lastIndexOf(u'.');
    const qsizetype tail = t.size() - dot - 1;
    if (dot < 0 || tail < 2 || tail > 4)
        return false;
    return TopLevelDomains().contains(t.mid(dot + 1).toLower());
}

bool IsLinkField(const TmrlField* Field)
{
    if (!Field || (Field->DataType() != ftString && Field->DataType() != ftWideString &&
                   Field->DataType() != ftWideMemo && Field->DataType() != ftMemo))
        return false;
    return IsLinkText(Field->AsString());
}

bool IsLinkText(const String& Text)
{
    const String t = ExpandLinkMacros(Text);
    for (const char* prefix : {"HTTP:", "HTTPS:", "FTP:", "MAILTO:", "FILE:"})
        if (StartsWithNoCase(t, prefix))
            return true;
    if (StartsWithNoCase(t, "FILE=") && !State().FileLinksOff)
        return true;
    if (StartsWithNoCase(t, "FILELINK=") || IsDrivePath(t))
        return true;
    return IsEMailAddress(t.trimmed()) || IsWebAddress(t);
}

// The extension is judged first and without touching the disk, so "setup.exe" counts as a program
// even when it does not exist. After that the execute bit and finally the first bytes decide,
// which also finds programs and scripts that lack the bit.
bool IsExecutableFile(const String& FileName)
{
    const String native = ResolveFileName(FileName);
    const QFileInfo info(native);
    static const QStringList programs{".exe", ".com", ".bat",      ".cmd", ".desktop",
                                      ".sh",  ".run", ".appimage", ".msi", ".scr"};
    for (const String& ext : programs)
        if (native.endsWith(ext, Qt::CaseInsensitive))
            return true;
    if (!info.isFile())
        return false;
    if (info.isExecutable())
        return true;
    QFile f(native);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // The literal is split after \x7F because a hex escape takes every hex digit that follows, and
    // the "E" of "ELF" would become part of it.
    const QByteArray head = f.read(4);
    return head.startsWith("\x7F"
                           "ELF") ||
           head.startsWith("#!");
}

// The order of the tests matters: explicit schemes and paths are taken before the e-mail and web
// patterns. False means that the text is not a link; refusals and failed starts answer true.
bool OpenLink(const String& Text, intptr_t)
{
    if (Text.trimmed().isEmpty())
        return false;
    String t = ExpandLinkMacros(Text);
    if (StartsWithNoCase(t, "HTTP://") || StartsWithNoCase(t, "HTTPS://") ||
        StartsWithNoCase(t, "FTP://") || StartsWithNoCase(t, "MAILTO:"))
        return OpenAddress(t);
    if (StartsWithNoCase(t, "FILE://"))
        return OpenDataFile(QUrl(t).toLocalFile(), false);
    if (IsDrivePath(t)) {
        if (!DBFileExists(t)) {
            ShowDBMessage(QStringLiteral("File not found!\r") + t);
            return true;
        }
        return OpenDataFile(t, false);
    }
    if (StartsWithNoCase(t, "FILE=")) {
        String rest = t.mid(5);
        // Text after a comma belongs to the reference and not to the file name when a .cbl or .pin
        // file is named: "FILE=parts.cbl,12" opens "parts.cbl".
        if ((rest.contains(QStringLiteral(".CBL"), Qt::CaseInsensitive) ||
             rest.contains(QStringLiteral(".PIN"), Qt::CaseInsensitive)) &&
            rest.contains(u','))
            rest = rest.left(rest.indexOf(u','));
        if (rest.isEmpty())
            return false;
        // A name for which ExtractFileNamePart yields no part 4 is looked for in the base folder;
        // the others are used as they stand.
        if (!State().BaseFolder.isEmpty() && ExtractFileNamePart(4, rest).isEmpty())
            rest = JoinPath(State().BaseFolder, rest);
        return OpenDataFile(rest, true);
    }
    if (StartsWithNoCase(t, "FILELINK="))
        return OpenDataFile(t.mid(9), false);
    if (IsEMailAddress(t.trimmed()))
        return OpenAddress(QStringLiteral("mailto:") + t.trimmed());
    // IsWebAddress also accepts a bare host name, so the scheme is added here. Texts that bring
    // their own scheme were opened further up.
    if (IsWebAddress(Text.trimmed()))
        return OpenAddress(QStringLiteral("http://") + t.trimmed());
    return false;
}

bool OpenFieldLink(const TmrlField* Field, intptr_t Window)
{
    if (!Field || (Field->DataType() != ftString && Field->DataType() != ftWideString &&
                   Field->DataType() != ftWideMemo && Field->DataType() != ftMemo))
        return false;
    return OpenLink(Field->AsString(), Window);
}
