/*
 * Answers requests for interface texts by number, first from the table of the configured language
 * and then from the English one. One process-wide state, guarded by a mutex, holds the settings,
 * both tables and the error handler. Lookups fill it lazily: settings first, since they name the
 * file, then the texts. Messages gathered under the lock are reported only after it is released. A
 * reload does its file work before it swaps the new state in.
 */
#include "foundation/Language.h"

#include "foundation/LanguageRc.h"
#include "foundation/Paths.h"
#include "foundation/ProgramState.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QtGlobal>

#include <memory>
#include <mutex>

namespace {

// Functions, not String objects: texts may be asked for while statics are being set up.
String EnglishCode()
{
    return QStringLiteral("uk");
}

String LanguageIni()
{
    return QStringLiteral("Language.ini");
}

String LanguageSection()
{
    return QStringLiteral("Language");
}

using TTextsPtr = std::shared_ptr<const TLanguageTexts>;

struct TLanguageSettings {
    String Code = EnglishCode();
    bool UseRcFile = false;
};

// A texts file as it was when it was read: the start's first text and the main window's reload
// read the same file, which is read once.
struct TTextsStamp {
    String File;
    qint64 Size = -1;
    QDateTime Modified;

    // Equality means the same path, size and modification time; the content is not compared.
    static TTextsStamp Of(const String& file)
    {
        const QFileInfo info(file);
        return {file, info.size(), info.lastModified()};
    }
    bool operator==(const TTextsStamp&) const = default;
};

// Every member besides Lock is read and written with Lock held. The tables are shared and const,
// so ReloadLanguage can keep hold of one after it lets go of the lock.
struct TLanguageState {
    std::mutex Lock;
    // Stays set through UnloadLanguageLibraries, which drops texts but not settings.
    bool SetUp = false;
    TLanguageSettings Settings;
    TTextsPtr Current;
    TTextsStamp CurrentStamp;
    TTextsPtr English;
    // A failed load is reported once and tried again only after a reload or unload.
    bool CurrentFailed = false;
    bool EnglishFailed = false;
    TLanguageErrorHandler OnError;
};

TLanguageState& State()
{
    // A local static is built on the first call, under the language's own guard against concurrent
    // initialisation.
    static TLanguageState state;
    return state;
}

void CheckLanguageCode(const String& code)
{
    if (!IsValidLanguageCode(code))
        throw EConvertError(QStringLiteral("\"%1\" is not a language code").arg(code));
}

bool IsEnglish(const String& code)
{
    // Case is ignored, so a code of "UK" also counts as English and GetLanguageText does not look
    // for a second table.
    return SameText(code, EnglishCode());
}

// The one place that maps the language library name settings use ("kvn_" + code + ".dll") to ours.
String LanguageLibraryName(const String& code)
{
    return QStringLiteral("Language/mrlcad_%1.rc").arg(code);
}

TLanguageSettings ReadLanguageIni(const String& folder)
{
    TLanguageSettings settings;
    const String file = FileInFolder(folder, LanguageIni());
    // No ini file is not an error: the defaults, "uk" without a script, apply.
    if (!QFileInfo(file).isFile())
        return settings;
    TIniFile ini(file);
    const String section = LanguageSection();
    settings.Code = ini.ReadString(section, QStringLiteral("LangCode"), settings.Code);
    settings.UseRcFile = ini.ReadBool(section, QStringLiteral("UseRCFile"), false);
    // Throwing here means no half-read settings get out: EnsureSettings keeps its defaults and
    // ReloadLanguage keeps the language in use.
    if (!IsValidLanguageCode(settings.Code))
        throw EConvertError(QStringLiteral("\"%1\" in \"%2\" is not a language code")
                                .arg(settings.Code, QDir::toNativeSeparators(file)));
    return settings;
}

// The file of a language's texts: its script when the settings ask for one and it exists, else
// its text file.
String TextsFile(const String& code, bool useRcFile)
{
    // The code becomes part of a file name below, so it is checked before any path is built.
    CheckLanguageCode(code);
    const String folder = ProgramFolder();
    // A missing script is passed over silently, a missing text file raises. With code "de" and the
    // script asked for, "kvnde.rc" is tried first, then "Language/mrlcad_de.rc".
    if (useRcFile) {
        const String script = FileInFolder(folder, QStringLiteral("kvn%1.rc").arg(code));
        if (QFileInfo(script).isFile())
            return script;
    }
    const String library = FileInFolder(folder, LanguageLibraryName(code));
    if (!QFileInfo(library).isFile())
        throw EFOpenError(QStringLiteral("Can't find \"%1\". Please Make sure the file is in the "
                                         "application directory and try again!")
                              .arg(library));
    return library;
}

TTextsPtr LoadTexts(const String& code, bool useRcFile, TTextsStamp* stamp = nullptr)
{
    const String file = TextsFile(code, useRcFile);
    // Stamped before reading: if the file changes during the read, the older stamp no longer
    // matches and the next reload reads it again.
    if (stamp)
        *stamp = TTextsStamp::Of(file);
    return std::make_shared<const TLanguageTexts>(LoadLanguageRcFile(file));
}

// Loads on first use; a failure is reported once through errors and leaves ptr empty.
void EnsureTexts(TTextsPtr& ptr, bool& failed, const String& code, bool useRcFile,
                 QStringList& errors, TTextsStamp* stamp = nullptr)
{
    // Called with the state's lock held, as ptr and failed are members of that state.
    if (ptr || failed)
        return;
    try {
        ptr = LoadTexts(code, useRcFile, stamp);
    } catch (const Exception& e) {
        failed = true;
        errors.append(e.Message());
    }
}

void EnsureSettings(TLanguageState& state, QStringList& errors)
{
    if (state.SetUp)
        return;
    // Set before the read, so a faulty ini file is reported once and not on each lookup; the
    // defaults then serve until a reload.
    state.SetUp = true;
    try {
        state.Settings = ReadLanguageIni(ProgramFolder());
    } catch (const Exception& e) {
        errors.append(e.Message());
    }
}

// Takes the lock itself, and std::mutex is not recursive, so callers must have released it.
void Report(const QStringList& errors)
{
    if (errors.isEmpty())
        return;
    TLanguageErrorHandler handler;
    {
        std::lock_guard lock(State().Lock);
        // The handler is copied and then run unlocked, which lets it request texts or replace
        // itself without deadlock.
        handler = State().OnError;
    }
    for (const String& message : errors) {
        if (handler)
            handler(message);
        else
            qWarning("%s", qUtf8Printable(message));
    }
}

} // namespace

String GetLanguageText(Word id)
{
    QStringList errors;
    String text;
    {
        TLanguageState& state = State();
        std::lock_guard lock(state.Lock);
        EnsureSettings(state, errors);
        const TLanguageSettings& settings = state.Settings;
        EnsureTexts(state.Current, state.CurrentFailed, settings.Code, settings.UseRcFile, errors,
                    &state.CurrentStamp);
        if (state.Current)
            text = state.Current->Text(id);
        // An empty text counts as missing. The English table is loaded only when first needed, and
        // from its text file even if the settings ask for a script.
        if (text.isEmpty() && !IsEnglish(settings.Code)) {
            EnsureTexts(state.English, state.EnglishFailed, EnglishCode(), false, errors);
            if (state.English)
                text = state.English->Text(id);
        }
    }
    Report(errors);
    return text;
}

void GetLanguageText(Word id, String& text)
{
    text = GetLanguageText(id);
}

String GetLanguageTextNoHotkey(Word id)
{
    return StripHotkey(GetLanguageText(id));
}

void GetLanguageTextNoHotkey(Word id, String& text)
{
    text = GetLanguageTextNoHotkey(id);
}

String GetLanguageTextNoPlus(Word id)
{
    String text = GetLanguageText(id);
    // Just one plus goes: "++A" gives "+A".
    if (text.startsWith(u'+'))
        text.remove(0, 1);
    return text;
}

String GetLanguageCode()
{
    QStringList errors;
    String code;
    {
        TLanguageState& state = State();
        std::lock_guard lock(state.Lock);
        // Only the settings are needed here; no texts are loaded.
        EnsureSettings(state, errors);
        code = state.Settings.Code;
    }
    Report(errors);
    return code;
}

void ReloadLanguage(const String& folder)
{
    // Read and load before anything is dropped, so a failure keeps the language in use.
    const TLanguageSettings settings = ReadLanguageIni(folder);
    // Raises while the state is still untouched if the texts file is missing.
    const TTextsStamp stamp = TTextsStamp::Of(TextsFile(settings.Code, settings.UseRcFile));
    TLanguageState& state = State();
    TTextsPtr texts;
    {
        std::lock_guard lock(state.Lock);
        if (state.Current && state.CurrentStamp == stamp)
            texts = state.Current;
    }
    // Parsed without the lock, so lookups on other threads go on with the old texts meanwhile.
    if (!texts)
        texts = std::make_shared<const TLanguageTexts>(LoadLanguageRcFile(stamp.File));
    // All fields change under one lock, so a lookup sees either the old language or the new one,
    // not a mix.
    std::lock_guard lock(state.Lock);
    // Keeps a later lookup from reading the program folder's ini over settings that came from
    // another folder.
    state.SetUp = true;
    state.Settings = settings;
    state.Current = texts;
    state.CurrentStamp = stamp;
    state.CurrentFailed = false;
    state.English.reset();
    state.EnglishFailed = false;
}

void UnloadLanguageLibraries()
{
    // Clearing the failure flags as well gives a file that failed to load another try.
    TLanguageState& state = State();
    std::lock_guard lock(state.Lock);
    state.Current.reset();
    state.English.reset();
    state.CurrentFailed = false;
    state.EnglishFailed = false;
}

void WriteLanguageCode(const String& folder, const String& code)
{
    // Checked before the file is touched. The language in use does not change until
    // ReloadLanguage.
    CheckLanguageCode(code);
    TIniFile(FileInFolder(folder, LanguageIni()))
        .WriteString(LanguageSection(), QStringLiteral("LangCode"), code);
}

bool IsValidLanguageCode(const String& code)
{
    if (code.isEmpty() || code.size() > 16)
        return false;
    for (QChar c : code) {
        const char16_t u = c.unicode();
        // Plain ranges instead of QChar::isLetter keep the code ASCII: "pt-BR" passes, while "é",
        // "." and "/" fail.
        const bool letter = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
        if (!letter && !(u >= u'0' && u <= u'9') && u != u'-' && u != u'_')
            return false;
    }
    return true;
}

String LanguageLibraryFileName(const String& code)
{
    return FileInFolder(ProgramFolder(), LanguageLibraryName(code));
}

QStringList InstalledLanguageCodes()
{
    // The file name pattern comes from the one mapping of codes to files.
    const String pattern = LanguageLibraryName(QStringLiteral("*"));
    // Here the folder is "Language", the prefix "mrlcad_" and the suffix ".rc".
    const qsizetype slash = pattern.lastIndexOf(u'/');
    const String name = pattern.mid(slash + 1);
    const qsizetype star = name.indexOf(u'*');
    const String prefix = name.left(star);
    const String suffix = name.mid(star + 1);
    String folder;
    if (!FindFileNoCase(ProgramFolder() + pattern.left(slash), folder))
        return {};
    QStringList codes;
    for (const String& file : QDir(folder).entryList(QDir::Files, QDir::Name)) {
        if (!file.startsWith(prefix, Qt::CaseInsensitive) ||
            !file.endsWith(suffix, Qt::CaseInsensitive))
            continue;
        // "mrlcad_de.rc" has 12 characters, less 7 and 3 leaves "de". "mrlcad_.rc" leaves an empty
        // code, which the check below rejects.
        const String code = file.mid(prefix.size(), file.size() - prefix.size() - suffix.size());
        if (IsValidLanguageCode(code))
            codes << code;
    }
    return codes;
}

String StripHotkey(const String& text)
{
    String result;
    result.reserve(text.size());
    // The inner step consumes the character after "&" unexamined, so "&&&x" gives "&x"; a lone "&"
    // at the end just disappears.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'&')
            result += text[i];
        else if (++i < text.size())
            result += text[i];
    }
    return result;
}

// An empty handler brings back the warning log. A report already under way on another thread may
// still call the previous handler after this returns, so what that one uses must outlive the
// change.
void SetLanguageErrorHandler(TLanguageErrorHandler handler)
{
    TLanguageState& state = State();
    std::lock_guard lock(state.Lock);
    state.OnError = std::move(handler);
}

bool HasLanguageErrorHandler()
{
    TLanguageState& state = State();
    std::lock_guard lock(state.Lock);
    return bool(state.OnError);
}
