#pragma once

// The database library's texts by 16-bit number. A language's texts are the script
// "Language/hollin_<code>.rc" (numbers in "Language/hollin.ids") in the library's folder; with
// UseRCFile set in "Language.ini", a translator's script "dbdll<code>.rc" in that folder wins.
// Texts missing in another language come from English. A missing file is reported once and its
// texts stay empty: the host keeps running.

#include "platform/rtl/Types.h"

#include <QStringList>

// The text of the number; loads the language on first use. Empty when no file has it.
String GetDBLanguageText(Word Number);
// The text with its "%s"/"%d" (or %1...) filled in order; without a text the arguments alone,
// so that a message still names its subject.
String DBLanguageFormat(Word Number, const QStringList& Args);
// Text with "%s"/"%d" filled in order, "%x" as the next argument in hexadecimal, %1... by
// position and "%%" as "%".
String FillLanguageText(const String& Text, const QStringList& Args);
// Resets to nothing loaded, reading "Language.ini" of the folder (the library's own folder
// without argument), which also becomes the folder of the language files.
void InitDBLanguage();
void InitDBLanguage(const String& Folder);
// Reads LangCode and UseRCFile from "Language.ini" in the folder; missing: "uk", false.
void ReadDBLanguageIni(const String& Folder);
void SetDBLanguageCode(const String& Code);
String DBLanguageCode();
// Frees the loaded texts; the next request loads again.
void UnloadDBLanguage();
// UnloadDBLanguage, then InitDBLanguage on the library's folder.
void ResetDBLanguage();
// The chosen language's texts; false (after one report) when its file is missing or damaged.
bool LoadDBLanguageFiles();
// The RC escapes: \n line feed, \042 ", \251 ®, \256 ©, \260 °.
String UnescapeRCText(const String& Text);
// The same with \251 and \256 read as the octal codes they are (\251 ©, \256 ®), as the
// database editor's scripts write them.
String UnescapeRCText(const String& Text, bool OctalSymbols);
// The folder of the module that holds the library's code: the program folder, where the shared
// library sits beside the program that loads it.
String DBModuleFolder();
