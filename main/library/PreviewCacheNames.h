#pragma once

// The preview picture cache on disk: one picture file per symbol file, named after the symbol's
// name, its DOS modification date-time and its size, in one sub-folder per library folder. A
// picture is valid exactly as long as its name matches the symbol file.

#include "platform/rtl/Types.h"

// The cache root with a trailing separator: [SystemData] "CacheDirectory" of the settings, else
// the user's cache folder's "mrlcad/CachedSymbols/", which is then written back. Created when
// missing; empty when it cannot be created (no cached previews then).
String ResolveCacheFolder();
// The sub-folder name of a library folder: the MD5 of its upper-cased name (UTF-8), 32
// upper-case hexadecimal digits.
String CacheFolderName(const String& AFolder);
// The picture's name without folder: "<name>-<date>+<size>.BMP" for ".SYM" files; other
// extensions (and other spellings of ".SYM") keep theirs, marked by "="
// ("<name.ext>=-<date>+<size>.BMP").
String CachedPictureName(const String& ASymbolFile, Integer ADosTime, Int64 ASize);
// The picture's full name under ACachedDir; creates the sub-folder (with its parents) when
// ACreate is set.
String EncodeDecodeName(const String& ACachedDir, const String& ASymbolFile, Integer ADosTime,
                        Int64 ASize, bool ACreate = true);

struct TDecodedPicture {
    String FileName; // the symbol file name with extension
    Integer DosTime = 0;
    Int64 Size = 0;
};
// False for a name without "-" or "+", with a date part of 0, or parts that are no numbers.
bool DecodeCachedName(const String& APictureName, TDecodedPicture& AResult);
// The number of pictures in a cache sub-folder.
int CountCachedPreviews(const String& ASubFolder);
