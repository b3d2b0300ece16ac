#pragma once

// Settings files are UTF-16 little-endian with byte-order mark; older ones come in any encoding.

#include "platform/rtl/Types.h"

// Makes the file (a stored or native name, found without regard to case) UTF-16 LE with mark.
// A file that already is stays untouched: false. A missing file is created holding the mark
// alone: true. Any other is first copied to the same name with the extension ".bak" (unless that
// exists), decoded (its mark, else valid UTF-8, else the program's ANSI code page) and written
// anew through a temporary file renamed over it, so a failed write leaves it whole: true.
// EInOutError on a file-system error.
bool EnsureUnicodeFile(const String& fileName);
