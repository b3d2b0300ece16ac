#pragma once
// The texts of plug-ins and tool programs by 16-bit number: the tool strings from the language
// library Kvntl_<code>.so, the main-program strings from the program's language files. The
// language comes from "Language.ini" ([Language] LangCode, default "uk"; UseRCFile reads the
// script "kvn" + code + ".rc" of the program folder instead). A missing text falls back to English.
// Used from the main thread only.

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Types.h"

#include <functional>
#include <memory>

MRL_DECLARE_EXCEPTION(ELanguageError, Exception)

class TToolLanguage {
public:
    enum class TKind {
        ToolStrings,
        ProgramStrings
    };
    explicit TToolLanguage(TKind kind);
    ~TToolLanguage();
    TToolLanguage(const TToolLanguage&) = delete;
    TToolLanguage& operator=(const TToolLanguage&) = delete;

    // Forgets texts and libraries, reads "Language.ini" of iniFolder; nothing is loaded yet.
    void InitLanguage(const String& iniFolder);
    // Language code and script switch from "Language.ini" of folder; what is loaded stays.
    void ReadLanguageIni(const String& folder);
    void SetLanguage(const String& code);
    String LanguageCode() const { return FCode; }
    bool UseRcFile() const { return FUseRcFile; }
    // "Kvntl_<code>.so" or "kvn_<code>" (the program's language file of that code).
    String LanguageLibraryName() const;
    // The text of the current language, else English; empty when neither has it.
    String GetLanguageText(Word id);
    String GetDefaultLanguageText(Word id);
    void UnloadLanguage();
    void ReloadLanguage(const String& folder);

    // Where libraries and scripts are looked for (with trailing separator); by default the
    // running program's folder. A folder set here survives InitLanguage.
    const String& ProgramFolder() const { return FProgramFolder; }
    void SetProgramFolder(const String& folder);

private:
    struct TSource;
    std::unique_ptr<TSource> LoadSource(bool english);
    String SourceText(std::unique_ptr<TSource>& source, bool english, Word id);

    TKind FKind;
    String FCode;
    bool FUseRcFile = false;
    String FProgramFolder;
    bool FFolderGiven = false;
    std::unique_ptr<TSource> FCurrent;
    std::unique_ptr<TSource> FDefault;
};

TToolLanguage& ToolStrings();
TToolLanguage& ProgramStrings();

// Where the messages of libraries or scripts that cannot be read go (the plug-in's host shows
// them); unset, they go to the warning log. They are logged either way.
using TToolLanguageReporter = std::function<void(const String& message)>;
void SetToolLanguageReporter(TToolLanguageReporter reporter);

String TlGetLanguageText(Word id);
String KvnGetLanguageText(Word id);
// The text, or ELanguageError naming the number and the library (the placeholder
// "(lang.string<n>)" under the switch IGNORELANGUAGEERRORS).
String GetToolString(Word id);
String GetKvnString(Word id);
String LoadLangString(Word id, const std::function<String(Word)>& fetch, const String& libraryName);
