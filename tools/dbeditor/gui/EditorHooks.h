#pragma once

// What later parts of the editor add to its commands: the import and export engine with its
// unattended runs, and the structure changes, new databases and menu trees. A command whose hook
// is empty stays hidden (or, on the command line, is refused by name).

#include "platform/rtl/Types.h"

#include <functional>

class QWidget;
class TmrlDBConnection;
class TmrlTable;
class TmrlDataset;

namespace kvndb {

struct TEditorHooks {
    // File, Import: into the open table (import file empty: the wizard asks); true when the
    // table changed.
    std::function<bool(QWidget* AOwner, TmrlTable* ATable, const String& AImportFile,
                       const String& ASettingsFile)>
        ImportIntoTable;
    // File, Export: the shown dataset into a file.
    std::function<void(QWidget* AOwner, TmrlDataset* ADataset, const String& AFileName,
                       const String& ASetupFile)>
        ExportDataset;
    // "/A": every table of the database from the zip archives of the folder.
    std::function<bool(const String& ADatabase, const String& AZipFolder)> UpdateDatabaseFromZips;
    // ptSelvan: the target table from the source by the key field.
    std::function<bool(const String& ATarget, const String& ASource, const String& AKeyField)>
        ImportTableByKey;
    // File, New: the new-database wizard; the new database's connection string, empty on cancel.
    std::function<String(QWidget* AOwner, TmrlDBConnection* AConnection)> NewDatabase;
    // File, Properties: the table properties window; true when the structure changed.
    std::function<bool(QWidget* AOwner, TmrlTable* ATable)> TableProperties;
};

// The hooks in use; filled at start-up by the parts that bring them.
TEditorHooks& EditorHooks();

} // namespace kvndb
