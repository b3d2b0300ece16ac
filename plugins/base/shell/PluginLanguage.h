#pragma once
// A plug-in's own texts by number: "<Prefix>_<code>.so" of the program folder (found in any
// letter case), bound by the export names of its kind; the code from "Language.ini". A text
// the current library lacks comes from the English one ("uk"); without both every text is
// empty and Require names the missing English library.

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Types.h"

#include <QStringList>

#include <memory>

MRL_DECLARE_EXCEPTION(EPluginLanguageError, Exception)

class TPluginLanguage {
public:
    TPluginLanguage(const String& prefix, const String& defaultCode);
    ~TPluginLanguage();
    TPluginLanguage(const TPluginLanguage&) = delete;
    TPluginLanguage& operator=(const TPluginLanguage&) = delete;

    // Reads [Language] LangCode of "Language.ini" from the first folder that holds the file
    // (the default code when none does) and selects that language; the code.
    String InitLanguage(const QStringList& folders);
    void SetLanguage(const String& code);
    const String& LanguageCode() const { return FCode; }
    // The library file name of a code: "<Prefix>_<code>.so".
    String LibraryFileName(const String& code) const;

    // Where the libraries are looked for; by default the running program's folder.
    void SetProgramFolder(const String& folder);
    const String& ProgramFolder() const { return FProgramFolder; }

    // Raises EPluginLanguageError ("Can't find" and the English library's path) when neither
    // the current nor the English library can be loaded.
    void Require();
    // The text of the number; empty when no library holds it.
    String GetLanguageText(Word id);

private:
    struct TLibrary;
    std::unique_ptr<TLibrary> Load(const String& code) const;
    void Bind();

    String FPrefix;
    String FDefaultCode;
    String FCode;
    String FProgramFolder;
    bool FBound = false;
    std::unique_ptr<TLibrary> FCurrent;
    std::unique_ptr<TLibrary> FEnglish;
};

// The text a missing language library gives.
String MissingLanguageLibraryText(const String& path);
