#pragma once
// The lookup inside a language string library: a table compiled from the library's language
// script, texts by 16-bit number, handed out wide or as a short string in the system's ANSI
// code page.

#include "platform/rtl/Types.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <vector>

struct TStringEntry {
    uint16_t Id;
    const char16_t* Text;
};

// A table sorted by id, as the script compiler writes it.
struct TStringTable {
    const TStringEntry* Entries;
    size_t Count;
};

// Longest text a lookup gives; longer ones are cut (the resource call's 1024-character buffer).
constexpr int MaxLibraryStringLength = 1023;
// Characters a short string holds after its length byte.
constexpr int MaxShortStringLength = 255;

// The text of an id, cut to MaxLibraryStringLength; empty for an id without text.
String LookupLibraryString(const TStringTable& table, uint16_t id);

// The text in the code page, cut to at most MaxShortStringLength bytes at a character boundary
// (a double-byte character is never split).
QByteArray ToShortStringBytes(const String& text, int codePage);

// Fills a short string (length byte, then at most 255 bytes) with the text in the system's ANSI
// code page.
void FillShortString(const String& text, unsigned char* result);

// The text as a NUL-ended UTF-16 copy from malloc, which the caller frees; nullptr when memory
// ran out.
char16_t* NewWideString(const String& text);

extern "C" {
// A short-string routine: result holds 256 bytes (length byte, then the text).
using TShortStringProc = void(uint16_t id, unsigned char* result);
// A wide routine: a UTF-16 copy from malloc, freed by the caller; nullptr when out of memory.
using TWideStringProc = char16_t*(uint16_t id);
}

// The export names that stand for ordinals 1 and 2 of a module's language libraries, by the
// module's base name ("Kvntl", any case): {short, wide}, or {wide} alone for the modules whose
// only routine is wide.
std::vector<const char*> LanguageLibraryOrdinalNames(const String& baseName);
