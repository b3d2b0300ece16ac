#pragma once

// The import's settings file (Acad.ini, shared with the export, kept in UTF-16 so non-ASCII
// values survive) and the report of an import that failed unexpectedly.

#include "foundation/UnicodeFile.h"
#include "platform/rtl/TextEncoding.h"
#include "platform/rtl/Types.h"

#include <QStringList>

#include <exception>
#include <optional>

namespace dxfimport {

// APath, one "\" when APath lacks it and AName is not empty, then AName without a leading "\".
String JoinPath(const String& APath, const String& AName);
// The encoding its byte-order mark names; none for a missing or empty file or one without mark.
std::optional<TTextEncoding> GetFileEncoding(const String& AFileName);
// "Acad.ini" of AFolder, the settings file of the import and the export. Settings written
// before as "ACAD.INI" there are taken over once: the keys the file lacks come from it, and
// the old file goes.
String ImportSettingsFile(const String& AFolder);
// "ACAD.MAP" of AFolder, the mapping file an import proposes when none was chosen; a folder
// without one gets a copy of the program's (AProgramFolder), so the proposal names a file the
// mapping editor can open, and one it has is upgraded (UpgradeAcadMapFile). The file's name,
// whether it exists or not.
String DefaultAcadMapFile(const String& AFolder, const String& AProgramFolder);
// Adds the keys newer versions of the shipped mapping file hold, with their defaults, where the
// file lacks them ([TextTypes] UnmappedAttributesAsDataFields=1); every value it has stays.
void UpgradeAcadMapFile(const String& AFileName);
// EnsureUnicodeFile of the foundation keeps Acad.ini in UTF-16 (".bak" once).
// False when the file exists already.
bool CreateUnicodeFile(const String& AFileName);

// What a failed import's report carries, beside the message.
struct TImportReportContext {
    String SystemDirectory, HomeDirectory, DwgFile, MapFile;
};
// The report's lines: the custom data and the names (not the paths) of the files that belong to
// it: acad.ini when it exists in the home folder, the mapping file when set and present.
QStringList ImportReportLines(const String& AMessage, const TImportReportContext& AContext);
// Appends one entry to "Brask.log" in the plug-ins' log folder; returns that file's name.
String ShowImportExceptionReport(const std::exception& AException,
                                 const TImportReportContext& AContext);
String ImportReportFileName();

} // namespace dxfimport
