/*
 * Keeps SQLite copies of foreign database files and decides when one must be rebuilt. ImportedCopy
 * compares a stamp of the source with the one stored inside the existing copy and returns that
 * copy when they match. Otherwise WriteCopy fills a fresh file through the caller's Fill, which
 * issues its statements on a TImportTarget, and the result takes the old copy's place. Failures
 * travel as exceptions, and the unfinished file is deleted on the way out.
 */
#include "database/library/core/ImportCache.h"

#include "database/library/core/DBConnection.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>

#include <unistd.h>

void TImportTarget::Fail(const String& Reason) const
{
    throw EDatabaseError(
        QStringLiteral("Cannot import the %1 \"%2\": %3").arg(fWhat, fSource, Reason));
}

void TImportTarget::Damaged(const String& Reason) const
{
    throw EDBNotADatabase(
        fSource, Reason,
        QStringLiteral("Cannot import the %1 \"%2\": %3").arg(fWhat, fSource, Reason));
}

void TImportTarget::Exec(const String& Sql)
{
    if (!fQuery.exec(Sql))
        Fail(fQuery.lastError().text());
}

void TImportTarget::Prepare(const String& Sql)
{
    if (!fQuery.prepare(Sql))
        Fail(fQuery.lastError().text());
}

void TImportTarget::Run()
{
    if (!fQuery.exec())
        Fail(fQuery.lastError().text());
}

String QuotedImportName(const String& Name)
{
    // A quote inside the name is doubled: a"b becomes "a""b".
    return u'"' + String(Name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

namespace {

void WriteCopy(const String& Copy, const String& Source, const String& What, const String& Stamp,
               const std::function<void(TImportTarget&)>& Fill)
{
    const String name = QStringLiteral("mrl-import-") + Copy;
    // The connection goes with the attempt, also when the import fails: left registered it kept
    // the unlinked copy open and the next import replaced it with a warning.
    struct TRemove {
        // Declared before the inner block, so it runs after the query and the database handle are
        // gone; Qt warns when a connection is removed while handles to it still exist.
        const String& Name;
        ~TRemove() { QSqlDatabase::removeDatabase(Name); }
    } unregister{name};
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(Copy);
        QSqlQuery q(db);
        TImportTarget target(q, What, Source);
        if (!db.open())
            target.Fail(db.lastError().text());
        PrepareSQLiteConnection(db);
        db.transaction();
        // The stamp is written in the same transaction as the data, so a copy with a readable
        // stamp is also a completely filled one.
        target.Exec(QStringLiteral("CREATE TABLE mrl__source (stamp TEXT)"));
        target.Prepare(QStringLiteral("INSERT INTO mrl__source VALUES (?)"));
        target.AddBindValue(Stamp);
        target.Run();
        Fill(target);
        if (!db.commit())
            target.Fail(db.lastError().text());
        q.finish();
        db.close();
    }
}

// Gives an empty text when the copy is missing, cannot be opened or has no stamp table. A real
// stamp contains semicolons and is never empty, so each of these cases leads to a new import.
String StoredStamp(const String& Copy)
{
    if (!QFileInfo::exists(Copy))
        return String();
    const String name = QStringLiteral("mrl-stamp-") + Copy;
    String stamp;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(Copy);
        // Read-only, so that looking at the stamp cannot change or create a file.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery q(QStringLiteral("SELECT stamp FROM mrl__source"), db);
            if (q.next())
                stamp = q.value(0).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return stamp;
}

} // namespace

String ImportedCopy(const String& Source, const String& What,
                    const std::function<void(TImportTarget&)>& Fill)
{
    const QFileInfo info(Source);
    if (!info.isFile())
        throw EDatabaseError(QStringLiteral("The %1 \"%2\" does not exist").arg(What, Source));
    // The user id keeps the folders of several users in one shared temporary folder apart. Making
    // the path also succeeds when the folder is already there, hence the separate checks of
    // permissions and owner.
    const String folder =
        QDir::temp().filePath(QStringLiteral("mrl-imports-%1").arg(qulonglong(getuid())));
    // The copies hold the sources' data (password-protected ones too): only the owner reads them.
    if (!QDir().mkpath(folder) ||
        !QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner) ||
        QFileInfo(folder).ownerId() != getuid())
        throw EDatabaseError(QStringLiteral("Cannot make the private folder \"%1\"").arg(folder));
    const String path = info.absoluteFilePath();
    const String copy = QDir(folder).filePath(
        QString::fromLatin1(
            QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex()) +
        QStringLiteral(".sqlite"));
    // For a file /data/a.mdb of 4096 bytes this gives "/data/a.mdb;4096;" followed by the
    // modification time in milliseconds.
    const String stamp = QStringLiteral("%1;%2;%3")
                             .arg(path)
                             .arg(info.size())
                             .arg(info.lastModified().toMSecsSinceEpoch());
    if (StoredStamp(copy) == stamp)
        return copy;
    // Per process, so that two programs importing at once never write into one file.
    const String fresh = copy + QStringLiteral(".new%1").arg(QCoreApplication::applicationPid());
    // A file left by an earlier process with the same id would make the CREATE TABLE statements
    // fail.
    QFile::remove(fresh);
    try {
        WriteCopy(fresh, Source, What, stamp, Fill);
    } catch (const EDBNotADatabase&) {
        // Passed on unchanged, so that callers can still tell an unreadable source from other
        // failures; the handler below turns the rest into a plain EDatabaseError.
        QFile::remove(fresh);
        throw;
    } catch (const Exception& e) {
        QFile::remove(fresh);
        throw EDatabaseError(e.Message());
    }
    // A reader of the old copy keeps its file; the next open sees the new one.
    QFile::remove(copy);
    // QFile::rename does not overwrite an existing file, which is why the old copy has to be
    // removed first.
    if (!QFile::rename(fresh, copy))
        throw EDatabaseError(
            QStringLiteral("Cannot import the %1 \"%2\": the copy cannot be stored in \"%3\"")
                .arg(What, Source, folder));
    return copy;
}
