#pragma once

// The unattended imports of the command line: every table of a database refreshed from the zip
// archives of a folder (/A), and one table filled from another database's table by a key field.
// Questions and error boxes go to the callbacks; without them a question aborts.

#include "platform/rtl/Types.h"

#include <functional>

class TmrlTable;

namespace kvndb {

class TDBImpRecord;
struct TImportOutcome;

struct TUnattendedCallbacks {
    // An error box.
    std::function<void(const String& Text)> Error;
    // A missing archive (Text names it): 1 skip the table, 2 choose another file, 3 abort.
    std::function<int(const String& Text)> MissingArchive;
    // The archive to take instead, from the folder; empty for none.
    std::function<String(const String& Folder)> BrowseArchive;
    // A drive that is not ready: 1 look again, 2 skip the table, 3 abort.
    std::function<int(const String& Text)> DriveNotReady;
    // No stored definition: true goes on with the next table, false aborts.
    std::function<bool(const String& Text)> NoDefinition;
    // Runs one prepared import; the default is the headless run. False when it failed.
    std::function<TImportOutcome(TDBImpRecord& Rec, TmrlTable& Table)> RunImport;
    // Shows the unpacking of the archive of Rec, which it opens; none: opened here.
    std::function<void(TDBImpRecord& Rec)> UnpackArchive;
    // The batch log: one line per table and per skipped record.
    std::function<void(const String& Line)> Log;
    // The editor's folders for the definition files.
    String SystemFolder;
    String HomeFolder;
};

// True when every table was imported or skipped by answer; false after an abort or a failure.
bool UpdateDatabaseFromZips(const String& ADatabase, const String& AZipFolder,
                            const TUnattendedCallbacks& Callbacks);
// The target and the source are "<database>;<table>"; the key is upper-cased.
bool ImportTableByKey(const String& ATarget, const String& ASource, const String& AKeyField,
                      const TUnattendedCallbacks& Callbacks);

} // namespace kvndb
