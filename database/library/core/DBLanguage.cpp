/*
 * Serves the library's texts by number out of a script that is read at the first request, with the
 * English script ("uk") as fallback for other languages. One static state, reached through
 * State(), holds the folder, the language code and both loaded scripts. InitDBLanguage sets the
 * folder and empties the state, and GetDBLanguageText loads what it needs. The remaining routines
 * decode escapes, fill placeholders and find the library's folder.
 */
#include "database/library/core/DBLanguage.h"

#include "database/library/core/ErrorCapture.h"
#include "foundation/FileNames.h"
#include "foundation/LanguageRc.h"
#include "foundation/Paths.h"
#include "platform/rtl/IniFiles.h"

#include <QFileInfo>

#include <dlfcn.h>

#include <optional>

namespace {

// The result of one load attempt. A failed one stays stored with no texts and Ok false, which
// keeps later requests from trying and reporting again.
struct TLoaded {
    TLanguageTexts Texts;
    bool Ok = false;
};

// Chosen and English are empty until a load has been tried; that differs from a TLoaded without
// texts, which means the attempt failed or is still running.
struct TDBLanguageState {
    String Folder;
    String Code = QStringLiteral("uk");
    bool UseRCFile = false;
    std::optional<TLoaded> Chosen;
    std::optional<TLoaded> English;
};

TDBLanguageState& State()
{
    static TDBLanguageState state;
    return state;
}

String ScriptName(const String& Code)
{
    return QStringLiteral("Language/hollin_%1.rc").arg(Code.toLower());
}

// Reports a missing or unreadable script and returns no texts. Escapes are decoded here, once for
// each number, so lookups return finished texts.
TLoaded LoadScript(const String& FileName)
{
    TLoaded loaded;
    String found;
    if (!FindFileNoCase(FileName, found)) {
        ReportMessage(
            String(),
            QStringLiteral("Can't find \"%1\". Please Make sure the file is in the application "
                           "directory and try again!")
                .arg(FileName),
            mtDBError);
        return loaded;
    }
    TLanguageTexts raw;
    String error;
    if (!LoadLanguageRcFile(found, raw, error)) {
        ReportMessage(String(), QStringLiteral("Error in : \"%1\": %2").arg(found, error),
                      mtDBError);
        return loaded;
    }
    for (Word n : raw.Numbers())
        loaded.Texts.Add(n, UnescapeRCText(raw.Text(n)));
    loaded.Ok = true;
    return loaded;
}

} // namespace

String UnescapeRCText(const String& Text)
{
    return UnescapeRCText(Text, false);
}

String UnescapeRCText(const String& Text, bool OctalSymbols)
{
    String out;
    out.reserve(Text.size());
    for (qsizetype i = 0; i < Text.size(); ++i) {
        if (Text[i] == u'\\' && i + 1 < Text.size()) {
            if (Text[i + 1] == u'n') {
                out += u'\n';
                ++i;
                continue;
            }
            // Compares the three characters after the backslash: \042 becomes a quotation mark. An
            // unknown sequence matches nothing and is copied unchanged, backslash included.
            const String code = Text.mid(i + 1, 3);
            const char16_t* replacement = code == u"042"   ? u"\""
                                          : code == u"251" ? (OctalSymbols ? u"\u00A9" : u"\u00AE")
                                          : code == u"256" ? (OctalSymbols ? u"\u00AE" : u"\u00A9")
                                          : code == u"260" ? u"\u00B0"
                                                           : nullptr;
            if (replacement) {
                out += String::fromUtf16(replacement);
                // Three here and one from the loop pass the four characters of the escape.
                i += 3;
                continue;
            }
        }
        out += Text[i];
    }
    return out;
}

// Texts already loaded stay in use; the new code decides which file is read at the next load.
void SetDBLanguageCode(const String& Code)
{
    State().Code = Code.isEmpty() ? QStringLiteral("uk") : Code;
}

String DBLanguageCode()
{
    return State().Code;
}

// Changes the code and UseRCFile but neither the folder of the scripts nor the loaded texts,
// unlike InitDBLanguage.
void ReadDBLanguageIni(const String& Folder)
{
    String found;
    if (!FindFileNoCase(JoinPath(Folder, QStringLiteral("Language.ini")), found)) {
        SetDBLanguageCode(QStringLiteral("uk"));
        State().UseRCFile = false;
        return;
    }
    TMemIniFile ini(found);
    SetDBLanguageCode(ini.ReadString(QStringLiteral("Language"), QStringLiteral("LangCode"),
                                     QStringLiteral("uk")));
    State().UseRCFile =
        ini.ReadBool(QStringLiteral("Language"), QStringLiteral("UseRCFile"), false);
}

void InitDBLanguage(const String& Folder)
{
    TDBLanguageState& s = State();
    s.Chosen.reset();
    s.English.reset();
    s.Folder = Folder;
    ReadDBLanguageIni(Folder);
}

void InitDBLanguage()
{
    InitDBLanguage(DBModuleFolder());
}

void UnloadDBLanguage()
{
    State().Chosen.reset();
    State().English.reset();
}

void ResetDBLanguage()
{
    UnloadDBLanguage();
    InitDBLanguage();
}

bool LoadDBLanguageFiles()
{
    TDBLanguageState& s = State();
    // Nothing loaded while loading: the report of a missing file may ask for texts itself (the
    // message box's button words), which must not load again.
    s.Chosen = TLoaded();
    String textFile;
    // A missing translator's script leads to the standard one without a report. One that is found
    // but cannot be read does not: its error is reported and the texts stay empty.
    if (s.UseRCFile &&
        FindFileNoCase(JoinPath(s.Folder, QStringLiteral("dbdll%1.rc").arg(s.Code)), textFile))
        s.Chosen = LoadScript(textFile);
    else
        s.Chosen = LoadScript(JoinPath(s.Folder, ScriptName(s.Code)));
    return s.Chosen->Ok;
}

String GetDBLanguageText(Word Number)
{
    TDBLanguageState& s = State();
    if (!s.Chosen)
        LoadDBLanguageFiles();
    if (s.Chosen->Texts.Contains(Number))
        return s.Chosen->Texts.Text(Number);
    // English is its own fallback, so the same file is not read a second time.
    if (s.Code.compare(u"uk", Qt::CaseInsensitive) == 0)
        return String();
    if (!s.English) {
        // Set before loading for the same reason as in LoadDBLanguageFiles: a text requested by
        // the report must not start this load again.
        s.English = TLoaded();
        s.English = LoadScript(JoinPath(s.Folder, ScriptName(QStringLiteral("uk"))));
    }
    return s.English->Texts.Text(Number);
}

// Copies the text in one pass and does not scan inserted arguments, so a "%" in a file name
// survives. A missing argument gives an empty string; "%1" to "%9" do not advance the position
// used by "%s", "%d" and "%x". Other uses of "%" are copied as they are.
String FillLanguageText(const String& Text, const QStringList& Args)
{
    String out;
    qsizetype next = 0;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        if (Text[i] == u'%' && i + 1 < Text.size()) {
            const QChar c = Text[i + 1];
            if (c == u's' || c == u'd') {
                out += Args.value(next++);
                ++i;
                continue;
            }
            if (c == u'x') {
                bool ok = false;
                const String arg = Args.value(next++);
                const qlonglong v = arg.toLongLong(&ok);
                // Cut to 32 bits: "255" gives FF and "-1" gives FFFFFFFF. An argument that is not
                // a number is inserted unchanged.
                out += ok ? QString::number(quint32(v), 16).toUpper() : arg;
                ++i;
                continue;
            }
            if (c.isDigit() && c != u'0') {
                out += Args.value(c.digitValue() - 1);
                ++i;
                continue;
            }
            if (c == u'%') {
                out += u'%';
                ++i;
                continue;
            }
        }
        out += Text[i];
    }
    return out;
}

String DBLanguageFormat(Word Number, const QStringList& Args)
{
    const String text = GetDBLanguageText(Number);
    if (text.isEmpty())
        return Args.join(u' ');
    return FillLanguageText(text, Args);
}

String DBModuleFolder()
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&DBModuleFolder), &info) || !info.dli_fname)
        return String();
    // Linked into a program, the name is the one it was started by: a bare name found on the
    // search path (a desktop entry's) or a link, neither of them where the program lies.
    const QFileInfo Module(QString::fromLocal8Bit(info.dli_fname));
    // A name without a slash says nothing about the folder, so the running program's own link in
    // /proc is resolved instead. canonicalFilePath also follows links and is empty for a file that
    // does not exist; then the absolute form of the name is used.
    const String Found = Module.fileName().isEmpty() || !Module.filePath().contains(u'/')
                             ? QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()
                             : Module.canonicalFilePath();
    return QFileInfo(Found.isEmpty() ? Module.absoluteFilePath() : Found).absolutePath();
}
