#pragma once

// Windows code pages and language ids. Files without a byte order mark are in an ANSI (or OEM)
// code page; settings, symbol files and language libraries name languages by Windows language id
// (1033) or by the program's two-letter language code ("uk").
//
// Code page numbers as Windows has them: 0 = the program's ANSI code page, 1 = its OEM code page,
// 1200/1201 = UTF-16 LE/BE, 65001 = UTF-8, 20127 = US-ASCII, 874, 932, 936, 949, 950, 1250-1258,
// 28591-28605 (ISO 8859), the DOS pages 437, 720, 737, 775, 850-869 and the others ICU knows.

#include "platform/rtl/Types.h"

#include <QByteArray>

// The program's ANSI code page: the system's until set; file readers take it for code page 0
// and the INI layer for files that are neither UTF-8 nor marked.
int ProgramCodePage();
// 0 returns to the system's code page; raises EConvertError for a code page without conversion.
void SetProgramCodePage(int codePage);
// The OEM code page that belongs to the program's code page (437 for 1252 as US Windows has it).
int ProgramOemCodePage();

// The ANSI code page of the system: that of the language of the user's locale (LANG), 1252 for
// the "C" locale.
int SystemAnsiCodePage();

bool IsCodePageSupported(int codePage);
// The name the system's converters give a code page ("ibm-437_P100-1995"); empty without one.
String CodePageSystemName(int codePage);
// Raise EConvertError naming the code page when there is no conversion for it. Bytes or
// characters the code page lacks become a substitute ("?" when encoding), as on Windows.
String CodePageToString(const QByteArray& bytes, int codePage);
QByteArray StringToCodePage(const String& text, int codePage);
// Same, false when a character had to be substituted.
bool StringToCodePage(const String& text, int codePage, QByteArray& bytes);

// Windows language ids and the program's language codes ("uk" English, "pl" Polish, "dk"
// Danish, ...): 0 / "" when unknown. Codes compare without case; a sublanguage not listed
// (2057 English UK) counts as its language.
Word LanguageIdFromCode(const String& code);
String LanguageCodeFromId(Word langId);
// The default ANSI / OEM code page of a language; the program's code page for an unknown id.
int GetLanguageAnsiCodePage(Word langId);
int GetLanguageOemCodePage(Word langId);
// The ANSI code page of a language code ("pl" 1250); the program's code page when unknown.
int CodePageOfLanguageCode(const String& code);
