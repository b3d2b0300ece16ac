#pragma once

#include "platform/rtl/Types.h"

#include <functional>

// Path routines of the database library; "\" and "/" both separate folders.

// The drive part: "X:", or "\\" and the server name, or empty.
String GetPathDrive(const String& Path);
// The Windows drive type: 4 (remote) for "\\server" paths, else 0 (not determined): Linux has
// no drive letters to ask about.
int GetPathDriveType(const String& Path);
// The path with its leading folders replaced by "..." and a separator until its width fits;
// unchanged when it fits; one that cannot fit keeps the drive, "...", the separator and its last
// part.
String ShortenPathToWidth(const String& Path, const std::function<int(const String&)>& TextWidth,
                          int MaxWidth);
// 0 the name cut before its first dot, 1 the extension from the last dot, 2 the name with
// extension, 3 the folder and the name cut before its first dot, 4 the folder with its trailing
// separator; empty for other modes.
String ExtractFileNamePart(int Mode, const String& FileName);
// Copies Source over Target (stored or native names). 0 on success, -1 on failure. Attributes
// are Windows bits: only read-only (1) has a meaning here; the archive bit is implied.
int CopyFileWithAttributes(const String& Source, const String& Target, Word Attributes);
// An existing file, found without regard to case.
bool DBFileExists(const String& FileName);
