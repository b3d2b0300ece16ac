/*
 * Runs imports without windows of its own: one entry point updates the tables of a database from
 * ZIP archives named after them, the other merges a source table into a target table by a key
 * field. Both open the target through OpenWritable, prepare a TDBImpRecord and hand it to
 * RunPrepared. Questions, errors and log lines go through the caller's callbacks, and an unset
 * callback falls back to a fixed answer or to silence. Failures come back as false, with messages
 * sent along the way.
 */
#include "tools/dbeditor/core/UnattendedImport.h"

#include "tools/dbeditor/core/EditorHelpers.h"
#include "tools/dbeditor/core/EditorTexts.h"
#include "tools/dbeditor/core/ImportEngine.h"
#include "tools/dbeditor/core/ImportRun.h"

#include "database/library/core/DBConnection.h"
#include "database/library/core/DBDataset.h"
#include "database/library/core/DBEditorRoutines.h"
#include "foundation/Paths.h"
#include "main/files/KvnFiles.h"
#include "platform/rtl/Classes.h"

#include <QDir>
#include <QFileInfo>

namespace kvndb {

namespace {

// Decides how UpdateDatabaseFromZips goes on: Skipped leaves its result alone, Failed turns it to
// false but continues with the next table, and Aborted ends the run.
enum class TTableOutcome {
    Imported,
    Skipped,
    Failed,
    Aborted
};

void Say(const TUnattendedCallbacks& C, Word Text, const QStringList& Args)
{
    if (C.Error)
        C.Error(DBLangFormat(Text, Args));
}

void Log(const TUnattendedCallbacks& C, const String& Line)
{
    if (C.Log)
        C.Log(Line);
}

// A RunImport callback replaces the run done here and must return its outcome in the same form.
// The counts are logged for a stopped import too, and the result tells whether the run ended well.
bool RunPrepared(const TUnattendedCallbacks& C, TDBImpRecord& Rec, TmrlTable& Table)
{
    TImportOutcome outcome;
    if (C.RunImport)
        outcome = C.RunImport(Rec, Table);
    else {
        TImportRun run(Rec, Table);
        run.Run(false);
        outcome = run.Outcome();
    }
    const TImportCounts& n = outcome.Counts;
    Log(C,
        QStringLiteral("%1: updated %2, added %3, deleted %4, skipped %5, total %6%7")
            .arg(Table.TableName())
            .arg(n.UpDateNr)
            .arg(n.AddNr)
            .arg(n.DeleteNr)
            .arg(n.SkipNr)
            .arg(n.TotalNr)
            .arg(outcome.Ok ? String() : QStringLiteral(", stopped (%1)").arg(outcome.StopCode)));
    for (const String& line : outcome.Log)
        Log(C, QStringLiteral("  ") + line);
    return outcome.Ok;
}

// Table must already carry its name. It is opened here and left open, so the caller has to close
// it before moving on.
TTableOutcome UpdateTableFromZip(TmrlTable& Table, const String& Folder,
                                 const TUnattendedCallbacks& C)
{
    // The table name loses its last extension: "games.db" looks for "games.ZIP".
    String archive = QDir(Folder).filePath(QFileInfo(Table.TableName()).completeBaseName() +
                                           QStringLiteral(".ZIP"));
    // Repeats until an archive is found or an answer ends it. A newly chosen path goes through the
    // drive check as well.
    for (;;) {
        while (!DriveReady(archive)) {
            // Answer 1 tries the drive again, 2 skips the table, and other values abort. Without a
            // callback the answer is 3, so an unattended run cannot loop here forever.
            const int answer = C.DriveNotReady ? C.DriveNotReady(DBLangFormat(53, {archive})) : 3;
            if (answer == 2)
                return TTableOutcome::Skipped;
            if (answer != 1)
                return TTableOutcome::Aborted;
        }
        String found;
        if (FindFileNoCase(archive, found)) {
            // The spelling found on disk replaces the composed one, so a file "games.zip" can be
            // opened on a file system that tells case apart.
            archive = found;
            break;
        }
        const int answer = C.MissingArchive ? C.MissingArchive(DBLangFormat(53, {archive})) : 3;
        if (answer == 1) {
            Log(C, QStringLiteral("%1: skipped, no archive %2").arg(Table.TableName(), archive));
            return TTableOutcome::Skipped;
        }
        // Choosing no file keeps the old path and leads back to the same question. An answer other
        // than 1, 2 or 3 also searches again.
        if (answer == 2) {
            const String chosen =
                C.BrowseArchive ? C.BrowseArchive(QFileInfo(archive).absolutePath()) : String();
            if (!chosen.isEmpty())
                archive = chosen;
            continue;
        }
        if (answer == 3)
            return TTableOutcome::Aborted;
    }
    TDBImpRecord rec;
    rec.SystemFolder = C.SystemFolder;
    rec.HomeFolder = C.HomeFolder;
    rec.SetImportFileName(archive);
    rec.SetImportType(impCSVZIP);
    Table.Open();
    // The definition is stored under the name of the file inside the archive, known once open.
    if (C.UnpackArchive)
        C.UnpackArchive(rec);
    // The callback may already have opened the file, in which case it is not opened a second time.
    const int rc = rec.IsImportFileOpen() ? 0 : rec.OpenImportFile();
    if (rc != 0) {
        Say(C, 31, {archive});
        Log(C, QStringLiteral("%1: failed, %2 cannot be opened").arg(Table.TableName(), archive));
        return TTableOutcome::Failed;
    }
    const String inner = rec.ImpFile()->ExtractedFileName();
    // If the record gives no inner file name, the definition is looked up under the archive's
    // name.
    if (!rec.LoadSetup(&Table, inner.isEmpty() ? archive : inner)) {
        Log(C, QStringLiteral("%1: no import definition for %2").arg(Table.TableName(), archive));
        // Without a callback the missing definition aborts the whole run, not just this table.
        const bool goOn =
            C.NoDefinition && C.NoDefinition(DBLangFormat(
                                  54, {QFileInfo(archive).fileName(), Table.GetDBAndTableName()}));
        return goOn ? TTableOutcome::Skipped : TTableOutcome::Aborted;
    }
    return RunPrepared(C, rec, Table) ? TTableOutcome::Imported : TTableOutcome::Failed;
}

// A connection this editor can write to, or none after the error box.
std::unique_ptr<TmrlDBConnection> OpenWritable(const String& Database,
                                               const TUnattendedCallbacks& C, Word Missing)
{
    // Missing is the text number for a path that is no file; the caller picks it to suit the
    // database it asked for.
    if (!QFileInfo(Database).isFile()) {
        Say(C, Missing, {Database});
        return nullptr;
    }
    const TmrlDBConnectionType kind = ConnectionTypeOfFile(Database);
    if (kind != ctSQLite && kind != ctUDL) {
        // Access files and workbooks are read through copies, and dBase has no engine here.
        Say(C, 31, {Database});
        return nullptr;
    }
    auto conn = std::make_unique<TmrlDBConnection>(Database, kind);
    try {
        conn->Open();
    } catch (const Exception& E) {
        if (C.Error)
            C.Error(E.Message());
        return nullptr;
    }
    return conn;
}

} // namespace

bool UpdateDatabaseFromZips(const String& ADatabase, const String& AZipFolder,
                            const TUnattendedCallbacks& Callbacks)
{
    // Checked here because OpenWritable would report a folder as a missing file.
    if (QFileInfo(ADatabase).isDir()) {
        Say(Callbacks, 31, {ADatabase});
        return false;
    }
    auto conn =
        OpenWritable(ADatabase, Callbacks,
                     ADatabase.endsWith(QStringLiteral(".mdb"), Qt::CaseInsensitive) ? 535 : 536);
    if (!conn)
        return false;
    TStringList names;
    conn->GetTableNames(&names);
    if (names.Count() == 0) {
        Say(Callbacks, 534, {ADatabase});
        return false;
    }
    bool allDone = true;
    // One table object serves the whole loop. It is declared after conn, so it is destroyed before
    // the connection it uses.
    TmrlTable table(conn.get());
    for (int i = 0; i < names.Count(); ++i) {
        // Closes the previous table, including one left open by an exception, before the name
        // changes.
        if (table.Active())
            table.Close();
        table.SetTableName(names.Strings(i));
        TTableOutcome outcome;
        try {
            outcome = UpdateTableFromZip(table, AZipFolder, Callbacks);
        } catch (const Exception& E) {
            // An exception costs this table alone: it is logged, reported and counted as a
            // failure, and the loop goes on.
            Log(Callbacks, QStringLiteral("%1: failed, %2").arg(names.Strings(i), E.Message()));
            if (Callbacks.Error)
                Callbacks.Error(E.Message());
            outcome = TTableOutcome::Failed;
        }
        if (outcome == TTableOutcome::Aborted) {
            Log(Callbacks, QStringLiteral("%1: aborted; the remaining tables are not imported")
                               .arg(names.Strings(i)));
            return false;
        }
        if (outcome == TTableOutcome::Failed)
            allDone = false;
    }
    return allDone;
}

bool ImportTableByKey(const String& ATarget, const String& ASource, const String& AKeyField,
                      const TUnattendedCallbacks& Callbacks)
{
    const String targetDb = DatabaseOfLocation(ATarget);
    const String sourceDb = DatabaseOfLocation(ASource);
    // Both files are checked before returning, so a caller with two wrong paths hears about both
    // at once.
    bool ok = true;
    if (!QFileInfo(targetDb).isFile()) {
        Say(Callbacks, 406, {targetDb});
        ok = false;
    }
    if (!QFileInfo(sourceDb).isFile()) {
        Say(Callbacks, 407, {sourceDb});
        ok = false;
    }
    if (!ok)
        return false;
    auto conn = OpenWritable(targetDb, Callbacks, 406);
    if (!conn)
        return false;
    TmrlTable table(conn.get());
    table.SetTableName(TableOfLocation(ATarget));
    const String key = AKeyField.toUpper();
    try {
        table.Open();
    } catch (const Exception& E) {
        Say(Callbacks, 412, {E.Message()});
        return false;
    }
    bool hasKey = false;
    // Case is ignored, so a key given as "id" finds a field "Id".
    for (int i = 0; i < table.FieldCount(); ++i)
        hasKey = hasKey || table.Fields(i)->FieldName().compare(key, Qt::CaseInsensitive) == 0;
    if (!hasKey) {
        Say(Callbacks, 408, {AKeyField});
        return false;
    }
    if (!table.CanModify()) {
        Say(Callbacks, 410, {ATarget});
        return false;
    }
    TImportTypes kind;
    // The file type of the source selects the import type. SQLite sources share the one for
    // Access, while dBase and Paradox files are refused with a message.
    switch (ConnectionTypeOfFile(sourceDb)) {
    case ctAccess:
    case ctAccess2007:
    case ctSQLite:
        kind = impAccess;
        break;
    case ctUDL:
        kind = impUDL;
        break;
    case ctExcel:
    case ctExcel2007:
        kind = impExcel;
        break;
    case ctdBase:
    case ctParadox:
        Say(Callbacks, 31, {sourceDb});
        return false;
    default:
        return false;
    }
    TDBImpRecord rec;
    rec.SystemFolder = Callbacks.SystemFolder;
    rec.HomeFolder = Callbacks.HomeFolder;
    try {
        // The unique_ptr frees the connection if opening it throws. After release() this function
        // no longer does, and the pointer is in the hands of rec.
        auto source =
            std::make_unique<TmrlDBConnection>(sourceDb, ConnectionTypeOfFile(sourceDb), true);
        source->Open();
        rec.SetImportFileName(TableOfLocation(ASource));
        rec.SetDBConnection(source.release(), false);
        rec.SetImportType(kind);
        rec.SetImportFilterType(ftTable);
        if (rec.OpenImportFileEx() != 0) {
            Say(Callbacks, 31, {ASource});
            return false;
        }
    } catch (const Exception& E) {
        if (Callbacks.Error)
            Callbacks.Error(E.Message());
        return false;
    }
    // MergeSetup gets the field name as the table spells it: "id" was upper-cased to "ID" and
    // becomes "Id" again if the field is called that.
    String keyField = key;
    for (int i = 0; i < table.FieldCount(); ++i)
        if (table.Fields(i)->FieldName().compare(key, Qt::CaseInsensitive) == 0)
            keyField = table.Fields(i)->FieldName();
    if (!rec.MergeSetup(&table, keyField)) {
        Say(Callbacks, 409, {key});
        return false;
    }
    return RunPrepared(Callbacks, rec, table);
}

} // namespace kvndb
