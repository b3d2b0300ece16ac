#include "ToolLanguage.h"

#include "ToolUtil.h"

#include "foundation/Language.h"
#include "foundation/LanguageRc.h"
#include "foundation/Paths.h"
#include "libraries/language/strings/LanguageStrings.h"
#include "platform/rtl/IniFiles.h"
#include "platform/system/SharedLibrary.h"

#include <QFileInfo>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <cstdlib>
#include <vector>

namespace {

// Tool-string libraries stay mapped to the process's end: texts handed out may still be in use,
// and none is closed while the process ends. The loader collects every unused library at each
// close, so a close from this code at the end unloaded the plug-in that runs it (its thread-local
// state had kept it mapped until then) and the return went into unmapped code. Held from a
// global pointer, never destroyed.
std::vector<std::unique_ptr<TSharedLibrary>>& KeptLibraries()
{
    static auto* kept = [] {
        auto* libraries = new std::vector<std::unique_ptr<TSharedLibrary>>;
#if defined(__SANITIZE_ADDRESS__)
        // A plug-in has its own copy of this list, whose pointer goes when the plug-in is
        // unloaded; the libraries it holds stay mapped on purpose.
        __lsan_ignore_object(libraries);
#endif
        return libraries;
    }();
    return *kept;
}

TToolLanguageReporter& Reporter()
{
    static TToolLanguageReporter reporter;
    return reporter;
}

void Report(const String& message)
{
    WriteLog(message);
    if (Reporter())
        Reporter()(message);
    else
        qWarning("%s", qUtf8Printable(message));
}

String WithSeparator(const String& folder)
{
    if (folder.isEmpty() || folder.endsWith(u'/'))
        return folder;
    return folder + u'/';
}

String ToolLibraryName(const String& code)
{
    return QStringLiteral("Kvntl_%1.so").arg(code);
}

String MissingLibraryMessage(const String& path)
{
    return QStringLiteral("Can't find \"%1\". Please Make sure the file is in the application "
                          "directory and try again!")
        .arg(path);
}

} // namespace

// Either a loaded tool-string library or a set of texts read from a file.
struct TToolLanguage::TSource {
    ~TSource()
    {
        if (Library)
            KeptLibraries().push_back(std::move(Library));
    }
    std::unique_ptr<TSharedLibrary> Library;
    TWideStringProc* Wide = nullptr;
    TLanguageTexts Texts;
    bool Failed = false;

    String Text(Word id) const
    {
        if (!Wide)
            return Texts.Text(id);
        char16_t* text = Wide(id);
        if (!text)
            return {};
        String result = QString::fromUtf16(text);
        std::free(text);
        return result;
    }
};

TToolLanguage::TToolLanguage(TKind kind) : FKind(kind), FCode(QStringLiteral("uk"))
{
    FProgramFolder = GetProgramDir();
}

TToolLanguage::~TToolLanguage() = default;

void TToolLanguage::InitLanguage(const String& iniFolder)
{
    // The sources' libraries go to the kept ones.
    FCurrent.reset();
    FDefault.reset();
    ReadLanguageIni(iniFolder);
    if (!FFolderGiven)
        FProgramFolder = GetProgramDir();
}

void TToolLanguage::ReadLanguageIni(const String& folder)
{
    const String file = FileInFolder(folder, QStringLiteral("Language.ini"));
    TIniFile ini(file);
    SetLanguage(ini.ReadString(QStringLiteral("Language"), QStringLiteral("LangCode"),
                               QStringLiteral("uk")));
    FUseRcFile = ini.ReadBool(QStringLiteral("Language"), QStringLiteral("UseRCFile"), false);
}

void TToolLanguage::SetLanguage(const String& code)
{
    FCode = code;
}

String TToolLanguage::LanguageLibraryName() const
{
    if (FKind == TKind::ToolStrings)
        return ToolLibraryName(FCode);
    return QStringLiteral("kvn_%1").arg(FCode);
}

void TToolLanguage::SetProgramFolder(const String& folder)
{
    FProgramFolder = WithSeparator(folder);
    FFolderGiven = true;
}

std::unique_ptr<TToolLanguage::TSource> TToolLanguage::LoadSource(bool english)
{
    auto source = std::make_unique<TSource>();
    const String code = english ? QStringLiteral("uk") : FCode;
    if (!english && FUseRcFile) {
        const String script = FindFileNoCase(FProgramFolder, QStringLiteral("kvn%1.rc").arg(code));
        if (!script.isEmpty()) {
            String error;
            if (LoadLanguageRcFile(script, source->Texts, error))
                return source;
            // A broken script must not end the host program: say so and use the libraries.
            Report(error);
        }
    }
    // A code names a file: one that could name a path gets no library (and falls back).
    String path;
    if (IsValidLanguageCode(code)) {
        if (FKind == TKind::ToolStrings) {
            const String name = ToolLibraryName(code);
            path = FindFileNoCase(FProgramFolder, name);
            if (path.isEmpty())
                path = FProgramFolder + name;
        } else {
            // The program's own file for "kvn_" + code, under this unit's program folder.
            const String relative =
                QStringLiteral("Language/") + QFileInfo(LanguageLibraryFileName(code)).fileName();
            String found;
            path = FindFileNoCase(FProgramFolder + relative, found) ? found
                                                                    : FProgramFolder + relative;
        }
    } else {
        path = FProgramFolder + LanguageLibraryName();
    }
    if (FKind == TKind::ToolStrings) {
        source->Library = std::make_unique<TSharedLibrary>(LanguageLibraryOrdinalNames("Kvntl"));
        if (source->Library->Load(path))
            source->Wide = source->Library->Bind<TWideStringProc>(2);
        if (!source->Wide) {
            source->Library.reset();
            source->Failed = true;
        }
    } else {
        String error;
        if (!QFileInfo(path).isFile() || !LoadLanguageRcFile(path, source->Texts, error))
            source->Failed = true;
    }
    if (source->Failed)
        Report(MissingLibraryMessage(path));
    return source;
}

String TToolLanguage::SourceText(std::unique_ptr<TSource>& source, bool english, Word id)
{
    if (!source)
        source = LoadSource(english);
    if (source->Failed) {
        // The English library is tried again at its next use, as a file may appear meanwhile.
        if (english)
            source.reset();
        return {};
    }
    return source->Text(id);
}

String TToolLanguage::GetLanguageText(Word id)
{
    const bool english = FCode.compare(QStringLiteral("uk"), Qt::CaseInsensitive) == 0;
    String text = SourceText(FCurrent, false, id);
    // A language whose library is missing answers in English: the host keeps running.
    if (text.isEmpty() && (!english || (FCurrent && FCurrent->Failed)))
        text = GetDefaultLanguageText(id);
    return text;
}

String TToolLanguage::GetDefaultLanguageText(Word id)
{
    return SourceText(FDefault, true, id);
}

void TToolLanguage::UnloadLanguage()
{
    FCurrent.reset();
    FDefault.reset();
}

void TToolLanguage::ReloadLanguage(const String& folder)
{
    UnloadLanguage();
    InitLanguage(folder);
}

TToolLanguage& ToolStrings()
{
    static TToolLanguage unit(TToolLanguage::TKind::ToolStrings);
    return unit;
}

TToolLanguage& ProgramStrings()
{
    static TToolLanguage unit(TToolLanguage::TKind::ProgramStrings);
    return unit;
}

void SetToolLanguageReporter(TToolLanguageReporter reporter)
{
    Reporter() = std::move(reporter);
}

String TlGetLanguageText(Word id)
{
    return ToolStrings().GetLanguageText(id);
}

String KvnGetLanguageText(Word id)
{
    return ProgramStrings().GetLanguageText(id);
}

String LoadLangString(Word id, const std::function<String(Word)>& fetch, const String& libraryName)
{
    String text;
    if (id != 0) {
        try {
            text = fetch(id);
        } catch (...) {
            text.clear();
        }
    }
    if (!text.isEmpty())
        return text;
    if (IsCmdSwitch(QStringLiteral("IGNORELANGUAGEERRORS")))
        return QStringLiteral("(lang.string%1)").arg(id);
    throw ELanguageError(QStringLiteral("Language error: String %1 not found.\rThe file \"%2\" "
                                        "might be obsolete")
                             .arg(id)
                             .arg(libraryName));
}

String GetToolString(Word id)
{
    return LoadLangString(id, TlGetLanguageText, ToolStrings().LanguageLibraryName());
}

String GetKvnString(Word id)
{
    return LoadLangString(id, KvnGetLanguageText, ProgramStrings().LanguageLibraryName());
}
