#pragma once

// The launcher's texts by number, from its language library "Dresmo_" + code + ".dll", which
// is the language script "Language/Dresmo_" + code + ".rc" in the launcher's folder, or, when
// "Language.ini" sets UseRCFile and it exists, from "kvn" + code + ".rc" there. There is no
// fallback language: a missing or damaged file ends the run (ELauncherLanguageError).

#include "foundation/LanguageRc.h"

#include "platform/rtl/Exceptions.h"

#include <optional>

// A language file that cannot be used; the message is the one the user sees.
MRL_DECLARE_EXCEPTION(ELauncherLanguageError, Exception)

// The language script that stands for the library "Dresmo_" + code + ".dll" in folder.
String LauncherLanguageFileName(const String& folder, const String& code);

// The language without a "Language.ini": the user's own where it is one of the shipped ones
// (Danish "dk", Polish "pl"), else English ("uk"), so no user gets a language not asked for.
String DefaultLauncherLanguageCode();

class TLauncherTexts {
public:
    // Reads "Language.ini" of the launcher's folder, as the program does when it loads.
    explicit TLauncherTexts(const String& launcherFolder);

    // Replaces code and UseRCFile with those of "Language.ini" in folder, the defaults
    // (DefaultLauncherLanguageCode, off) when it has none. Raises ELauncherLanguageError for a code
    // that could name a path.
    void ReadLanguageIni(const String& folder);

    const String& Code() const { return FCode; }
    bool UseRCFile() const { return FUseRCFile; }

    // The text of that number, empty when the file has none; the first request binds the file.
    String Text(Word id);

private:
    void Bind();

    String FFolder;
    String FCode;
    bool FUseRCFile = false;
    std::optional<TLanguageTexts> FTexts;
};
