/*
 * Looks up texts by number in shared libraries that are loaded on first need. SetLanguage and
 * SetProgramFolder only note the choice and drop what was loaded; the next Require or
 * GetLanguageText calls Bind, which loads again. FCurrent is asked before FEnglish, and either may
 * be null.
 */
#include "PluginLanguage.h"

#include "libraries/language/strings/LanguageStrings.h"
#include "platform/rtl/IniFiles.h"
#include "platform/system/SharedLibrary.h"
#include "plugins/base/ToolUtil.h"

#include <QDir>
#include <QFileInfo>

#include <cstdlib>

namespace {

const String English = QStringLiteral("uk");

bool IsEnglish(const String& code)
{
    return code.compare(English, Qt::CaseInsensitive) == 0;
}

// A code becomes part of a file name: one that could name another folder gets no library.
bool IsPlainCode(const String& code)
{
    if (code.isEmpty())
        return false;
    // Dots and slashes fail here, so "../de" is refused at its first character.
    for (const QChar c : code)
        if (!c.isLetterOrNumber() && c != u'-' && c != u'_')
            return false;
    return true;
}

String WithSeparator(const String& folder)
{
    // An empty folder stays empty, as adding the slash would turn it into the root.
    return folder.isEmpty() || folder.endsWith(u'/') ? folder : folder + u'/';
}

} // namespace

// Keeps the routine's address together with the library it points into, so that neither is used
// without the other.
struct TPluginLanguage::TLibrary {
    explicit TLibrary(std::vector<const char*> names) : Library(std::move(names)) {}
    TSharedLibrary Library;
    TWideStringProc* Wide = nullptr;
};

String MissingLanguageLibraryText(const String& path)
{
    return QStringLiteral("Can't find \"%1\". Please make sure the file is in the application "
                          "directory and try again!")
        .arg(path);
}

// Loads nothing yet; the default code is already selected, so texts can be asked for without
// InitLanguage.
TPluginLanguage::TPluginLanguage(const String& prefix, const String& defaultCode)
    : FPrefix(prefix), FDefaultCode(defaultCode), FCode(defaultCode),
      FProgramFolder(WithSeparator(GetProgramDir()))
{}

TPluginLanguage::~TPluginLanguage() = default;

String TPluginLanguage::InitLanguage(const QStringList& folders)
{
    String code = FDefaultCode;
    for (const String& folder : folders) {
        if (folder.isEmpty())
            continue;
        const String file = FindFileNoCase(folder, QStringLiteral("Language.ini"));
        if (file.isEmpty())
            continue;
        TIniFile ini(file);
        // The first file found decides even when it lacks the key: the default code is taken and
        // later folders are not searched.
        code = ini.ReadString(QStringLiteral("Language"), QStringLiteral("LangCode"), FDefaultCode);
        break;
    }
    SetLanguage(code);
    return FCode;
}

void TPluginLanguage::SetLanguage(const String& code)
{
    // Choosing the bound code again keeps its libraries and does not retry one that failed to
    // load; SetProgramFolder does force a new try.
    if (code == FCode && FBound)
        return;
    FCode = code;
    FBound = false;
    FCurrent.reset();
    FEnglish.reset();
}

String TPluginLanguage::LibraryFileName(const String& code) const
{
    return FPrefix + u'_' + code + QStringLiteral(".so");
}

void TPluginLanguage::SetProgramFolder(const String& folder)
{
    FProgramFolder = WithSeparator(folder);
    FBound = false;
    FCurrent.reset();
    FEnglish.reset();
}

std::unique_ptr<TPluginLanguage::TLibrary> TPluginLanguage::Load(const String& code) const
{
    if (!IsPlainCode(code))
        return nullptr;
    const std::vector<const char*> names = LanguageLibraryOrdinalNames(FPrefix);
    const String path = FindFileNoCase(FProgramFolder, LibraryFileName(code));
    if (path.isEmpty())
        return nullptr;
    // Gets a copy of the names, because their count is needed again below as the number of the
    // routine to bind.
    auto library = std::make_unique<TLibrary>(names);
    if (!library->Library.Load(path))
        return nullptr;
    // The wide routine is the last of the kind's names.
    library->Wide = library->Library.Bind<TWideStringProc>(int(names.size()));
    // A library without the routine counts as not loaded and is let go here.
    return library->Wide ? std::move(library) : nullptr;
}

void TPluginLanguage::Bind()
{
    if (FBound)
        return;
    // Set before loading, so a missing library is searched for once and not again for every text.
    FBound = true;
    FCurrent = Load(FCode);
    // With "de" both libraries are tried; with "uk" the second is tried only if the first failed.
    if (!IsEnglish(FCode) || !FCurrent)
        FEnglish = Load(English);
}

void TPluginLanguage::Require()
{
    Bind();
    // Either library is enough to go on.
    if (!FCurrent && !FEnglish)
        throw EPluginLanguageError(
            MissingLanguageLibraryText(QDir::cleanPath(FProgramFolder + LibraryFileName(English))));
}

String TPluginLanguage::GetLanguageText(Word id)
{
    Bind();
    for (const TLibrary* library : {FCurrent.get(), FEnglish.get()}) {
        if (!library)
            continue;
        char16_t* text = library->Wide(id);
        if (!text)
            continue;
        // The text is copied first, because the routine's buffer belongs to the caller and is
        // freed on the next line.
        String result = QString::fromUtf16(text);
        std::free(text);
        // An empty text counts as missing, so the English library is asked next.
        if (!result.isEmpty())
            return result;
    }
    return {};
}
