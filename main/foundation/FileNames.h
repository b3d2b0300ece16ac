#pragma once

#include "platform/rtl/Types.h"

// File names as the stored data writes them: "\" separates folders and ":" ends a drive. Both
// "\" and "/" are read as separators, so native paths work as well; where a separator is added
// it is the one the folder already uses ("\" when it has none).

// 0 the name without folder and extension, 1 the extension with its dot, 2 the name with
// extension, 3 the whole name without extension, 4 the folder with its trailing separator;
// empty for any other kind. An extension exists only when the last of ".", "\", "/" and ":" is
// a dot.
String GetFileNamePart(int AKind, const String& AName);
// Kind 0, cut before its first "?".
String FileNameWithoutQuery(const String& AName);
// AName itself when it holds ":" or begins with a separator; otherwise AFolder and AName with one
// separator between them (none added when AFolder is empty or ends with one).
String ExpandRelativePath(const String& AFolder, const String& AName);
// AFolder and AName with exactly one separator between them: one is added when AFolder is not
// empty, does not end with one and AName is not empty; one leading separator of AName is dropped.
String JoinPath(const String& AFolder, const String& AName);
// AFolder with a trailing separator; a blank folder stays as it is.
String IncludeTrailingBackslashIfNotBlank(const String& AFolder);

// Each of " * / : < > ? \ | becomes "%" and its code in upper-case hexadecimal ("?" -> "%3F").
String PercentEncodeFileNameChars(const String& S);
// Blanks become "_", then each of \ / . : , * ? becomes B, C, D, E, F, G or H. The mapping loses
// information (stored file names rely on it): two texts may give the same name.
String EncodeFileNameChars(const String& S);

// With ASymbol the extension is ".SYM", without it ".PRO" or ".STD" (any case).
bool IsProjectFileName(const String& AName, bool ASymbol);
// The extension is ".DXF" or ".DWG" (any case).
bool IsDxfDwgFileName(const String& AName);
// Linux has no short names: the path itself.
String GetShortPath(const String& APath);

// The readers and writers below open stored names as well (Paths.h: either separator, any case).

// Size in bytes of an existing file, -1 when there is none.
Int64 GetFileSizeByName(const String& AName);
// The value after ".TITLE" (any case) at the start of one of the first three lines, trimmed and
// without one pair of enclosing quotes; empty for a missing file, a name holding "*" or no such
// line.
String ReadFileTitleLine(const String& AName);
// The rest of the first line when the file begins with "#@#", else empty.
String ReadSchFileTitle(const String& AName);
// The first line of a text file; false on any I/O error, AText then unchanged.
bool ReadFirstLineOfFile(const String& AName, String& AText);
// A non-blank AText written as the only line of the file, replacing it as a whole (the old file
// survives a failed write). False when nothing was written: a blank text, or an I/O error, which
// is also logged with the file name.
bool WriteLineToFile(const String& AText, const String& AName);

// ABase + the current language code + ".act" (the input history of each language).
String LanguageActFileName(const String& ABase);
// ABase + the language code of the Windows language id ("uk" for an unknown id) + ".pdf".
String LanguagePdfFileNameForLangId(const String& ABase, Word ALangId);
