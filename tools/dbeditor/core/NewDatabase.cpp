#include "tools/dbeditor/core/NewDatabase.h"

#include "database/library/core/DBEditorRoutines.h"
#include "database/library/core/DBStructure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kvndb {

String DatabaseExtension(TNewDBVersion Version)
{
    switch (Version) {
    case TNewDBVersion::Access2000:
        return QStringLiteral(".mdb");
    case TNewDBVersion::Access2007:
        return QStringLiteral(".accdb");
    case TNewDBVersion::SQLite:
        break;
    }
    return QStringLiteral(".sqlite");
}

String WithDatabaseExtension(const String& FileName, TNewDBVersion Version)
{
    if (FileName.trimmed().isEmpty())
        return FileName;
    const QFileInfo info(FileName);
    const String suffix = info.suffix();
    const String base =
        suffix.isEmpty() ? FileName : FileName.left(FileName.size() - suffix.size() - 1);
    return base + DatabaseExtension(Version);
}

std::optional<TNewDBRefusal> CheckNewDatabaseFile(String& FileName, TNewDBVersion Version)
{
    FileName = FileName.trimmed();
    if (FileName.isEmpty())
        return TNewDBRefusal{507, String()};
    if (QFileInfo(FileName).suffix().isEmpty())
        FileName += DatabaseExtension(Version);
    if (QFileInfo::exists(FileName))
        return TNewDBRefusal{510, FileName};
    return std::nullopt;
}

void CreateNewDatabase(TmrlDBConnection& Result, const String& FileName, TNewDBVersion Version)
{
    if (Version == TNewDBVersion::Access2007)
        Result.CreateAccess2007Database(FileName, 0);
    else
        Result.CreateAccessDatabase(FileName, Version == TNewDBVersion::Access2000 ? 5 : 0);
}

std::optional<TNewDBRefusal> CheckCopyDatabase(const String& Source, String& Target)
{
    if (Source.trimmed().isEmpty())
        return TNewDBRefusal{507, String()};
    if (!QFileInfo(Source).isFile())
        return TNewDBRefusal{506, Source};
    if (Target.trimmed().isEmpty())
        return TNewDBRefusal{507, String()};
    const String ext = QFileInfo(Source).suffix();
    if (!ext.isEmpty() && QFileInfo(Target).suffix() != ext) {
        const String own = QFileInfo(Target).suffix();
        Target =
            (own.isEmpty() ? Target : Target.left(Target.size() - own.size() - 1)) + u'.' + ext;
    }
    if (QFileInfo::exists(Target))
        return TNewDBRefusal{510, Target};
    return std::nullopt;
}

void CopyDatabase(const String& Source, const String& Target)
{
    if (QFileInfo::exists(Target))
        throw EDatabaseError(QStringLiteral("The database \"%1\" exists already").arg(Target));
    // The SQLite file the connection reads: the database itself, or an Access file's copy.
    String file = Source;
    if (!IsSQLiteFile(Source)) {
        TmrlDBConnection reader(Source, ConnectionTypeOfFile(Source), true);
        reader.Open();
        file = reader.Database().databaseName();
        reader.Close();
    }
    const String error = VacuumInto(file, Target);
    if (!error.isEmpty()) {
        QFile::remove(Target);
        throw EDatabaseError(
            QStringLiteral("The database \"%1\" cannot be copied: %2").arg(Source, error));
    }
    const QFileInfo from(Source), to(Target);
    const String base = from.completeBaseName();
    const QStringList setups =
        from.absoluteDir().entryList({base + QStringLiteral("*.idb")}, QDir::Files);
    for (const String& name : setups) {
        if (!name.startsWith(base))
            continue;
        const String copy =
            to.absoluteDir().filePath(String(name).replace(base, to.completeBaseName()));
        if (!QFile::copy(from.absoluteDir().filePath(name), copy))
            throw EDatabaseError(QStringLiteral("The set-up file \"%1\" cannot be copied to \"%2\"")
                                     .arg(name, copy));
    }
}

TTableCopyResult CopyTable(TmrlDBConnection& Source, const String& SourceTable,
                           TmrlDBConnection& Target, const String& Table, bool WithData,
                           bool Replace, const TBatchMoveNotify& Progress)
{
    if (&Source == &Target &&
        Source.DatabaseTableName(SourceTable)
                .compare(Target.DatabaseTableName(Table), Qt::CaseInsensitive) == 0)
        throw EDatabaseError(
            QStringLiteral("The table \"%1\" cannot be copied onto itself").arg(Table));
    const std::vector<TmrlDBField> fields = dblib::CopiedFields(Source, SourceTable, Target);
    const String name = Replace ? dblib::TemporaryTableName(Target, Table) : Table;
    TTableCopyResult result;
    dblib::TStructureTransaction transaction(Target, Replace ? Table : String());
    // Index and key names are taken while the replaced table exists: they follow the swap.
    dblib::ExecStructure(Target, dblib::CreateTableStatement(Target, name, fields, !Replace));
    if (!Replace)
        for (const String& sql : dblib::IndexStatements(Target, name, fields))
            dblib::ExecStructure(Target, sql);
    if (WithData) {
        TmrlTable from(&Source);
        from.SetTableName(SourceTable);
        TmrlTable to(&Target);
        to.SetTableName(name);
        TmrlBatchMove move;
        move.Source = &from;
        move.Destination = &to;
        move.OwnTransaction = false;
        move.OnAppendRecord = Progress;
        move.Execute();
        result.Records = move.Copied();
        result.Cancelled = move.Cancelled();
    }
    // A cancelled replacement keeps the old table: nothing is committed.
    if (Replace && result.Cancelled)
        return result;
    if (Replace) {
        const String quoted = dblib::QuoteSQLName(Target, Target.DatabaseTableName(Table), true);
        dblib::ExecStructure(Target, QStringLiteral("DROP TABLE %1").arg(quoted));
        dblib::ExecStructure(Target, QStringLiteral("ALTER TABLE %1 RENAME TO %2")
                                         .arg(dblib::QuoteSQLName(Target, name, true), quoted));
        if (Target.Driver() != TDBDriver::SQLite)
            for (const TmrlDBField& f : fields)
                if (f.IsPKey)
                    dblib::ExecStructure(Target, dblib::KeyStatement(Target, Table, f.Name));
        for (const String& sql : dblib::IndexStatements(Target, Table, fields))
            dblib::ExecStructure(Target, sql);
    }
    transaction.Commit();
    return result;
}

} // namespace kvndb
