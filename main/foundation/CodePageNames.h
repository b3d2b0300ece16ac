#pragma once

// The character-set words of single-byte project and symbol files and the code pages offered
// for their conversion, with display names.

#include "platform/rtl/Types.h"

#include <array>

// The code pages offered when a single-byte file is converted, in the order shown.
constexpr std::array<int, 14> AnsiCodePages{1250, 1251, 1252, 1253, 1254, 1255, 1256,
                                            1257, 1258, 874,  932,  936,  949,  950};

// "POLISH"/"LATIN2" 1250, "RUSSIAN" 1251, "STANDARD" 1252, "BALTIC" 1257 (any case); else 0.
int CharSetCodePage(const String& ACharSet);

// The display name of a code page (0: the system's ANSI one): from AOverride (entries
// "1250=name" or "1250='name; with semicolon'" separated by ";"), else the built-in name, else the
// system's name for it, else the number.
String CodePageName(int ACodePage, const String& AOverride);

// How often ASub occurs in AText (0 when either is empty).
int CountSubstring(const String& ASub, const String& AText);
