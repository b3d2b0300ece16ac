#pragma once

// The main program's user-interface texts by 16-bit number.
//
// The language code comes from "Language.ini" ([Language] LangCode, default "uk"); the texts of
// a language come from its text file in the program folder (LanguageLibraryFileName), or, when
// [Language] UseRCFile is set and the language script "kvn" + code + ".rc" exists in the program
// folder, from that script. A text that the current language lacks is taken from English ("uk").
//
// Until ReloadLanguage is called, the first request reads "Language.ini" of the program folder.
// Texts are loaded on first request; lookups are safe from any thread.

#include "platform/rtl/Types.h"

#include <QStringList>

#include <functional>

// The text of that number in the current language, else in English, else "".
String GetLanguageText(Word id);
void GetLanguageText(Word id, String& text);
// The same without its "&" hot-key markers ("&&" gives one "&").
String GetLanguageTextNoHotkey(Word id);
void GetLanguageTextNoHotkey(Word id, String& text);
// The same without a leading "+".
String GetLanguageTextNoPlus(Word id);
// The current language code, e.g. "uk".
String GetLanguageCode();

// Drops the loaded texts and sets the language up again from "Language.ini" in folder, loading
// its texts at once. Raises when the code is not a valid language code or its texts cannot be
// read; the language that was set up before then stays as it was.
void ReloadLanguage(const String& folder);
// Drops the loaded texts; the next request loads them again.
void UnloadLanguageLibraries();
// [Language] LangCode := code in "Language.ini" of folder. Raises for an invalid code.
void WriteLanguageCode(const String& folder, const String& code);

// Letters, digits, "-" and "_", at most 16: a code names files, so it may not name a path.
bool IsValidLanguageCode(const String& code);
// The file that holds the texts of a language, in place of the language library
// "kvn_" + code + ".dll": program folder + "Language/mrlcad_" + code + ".rc".
String LanguageLibraryFileName(const String& code);
// The codes of the languages whose text files are in the program folder, spelled as their file
// names have them.
QStringList InstalledLanguageCodes();
// The hot-key rule of menus and labels: each "&" is dropped and the character after it kept.
String StripHotkey(const String& text);

// Receives the message when texts requested without a caller to raise to cannot be loaded (the
// request then answers ""). Unset: the message goes to the Qt warning log.
using TLanguageErrorHandler = std::function<void(const String& message)>;
void SetLanguageErrorHandler(TLanguageErrorHandler handler);
bool HasLanguageErrorHandler();
