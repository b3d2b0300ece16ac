#include "database/library/core/WorkbookImport.h"

#include "database/library/core/DBConnection.h"
#include "platform/spreadsheet/Spreadsheet.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <unistd.h>

namespace {

// SQLite's brackets cannot hold "]"; double quotes can hold anything.
String Quoted(const String& Name)
{
    return u'"' + String(Name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// Builds the copy in a new file; the caller renames it into place.
void WriteCopy(const String& Copy, const String& Workbook, const String& Stamp)
{
    const std::vector<TWorkbookSheet> sheets = ReadWorkbookSheets(Workbook);
    const String name = QStringLiteral("mrl-import-") + Copy;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(Copy);
        const auto fail = [&](const QSqlError& Error) {
            throw EDatabaseError(QStringLiteral("Cannot import the workbook \"%1\": %2")
                                     .arg(Workbook, Error.text()));
        };
        if (!db.open())
            fail(db.lastError());
        db.transaction();
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("CREATE TABLE mrl__source (stamp TEXT)")) ||
            !q.prepare(QStringLiteral("INSERT INTO mrl__source VALUES (?)")))
            fail(q.lastError());
        q.addBindValue(Stamp);
        if (!q.exec())
            fail(q.lastError());
        for (const TWorkbookSheet& sheet : sheets) {
            size_t columns = 1;
            for (const TRow& row : sheet.Cells)
                columns = std::max(columns, row.size());
            QStringList names, marks;
            for (size_t c = 0; c < columns; ++c) {
                names << QStringLiteral("F%1 TEXT").arg(c + 1);
                marks << QStringLiteral("?");
            }
            const String table = Quoted(sheet.Name + u'$');
            if (!q.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(table, names.join(u','))) ||
                !q.prepare(
                    QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table, marks.join(u','))))
                fail(q.lastError());
            for (const TRow& row : sheet.Cells) {
                for (size_t c = 0; c < columns; ++c)
                    q.addBindValue(c < row.size() && !row[c].isEmpty() ? QVariant(row[c])
                                                                       : QVariant());
                if (!q.exec())
                    fail(q.lastError());
            }
        }
        if (!db.commit())
            fail(db.lastError());
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

String StoredStamp(const String& Copy)
{
    if (!QFileInfo::exists(Copy))
        return String();
    const String name = QStringLiteral("mrl-stamp-") + Copy;
    String stamp;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(Copy);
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

String ImportedWorkbook(const String& WorkbookFile)
{
    const QFileInfo info(WorkbookFile);
    if (!info.isFile())
        throw EDatabaseError(
            QStringLiteral("The workbook \"%1\" does not exist").arg(WorkbookFile));
    const String folder =
        QDir::temp().filePath(QStringLiteral("mrl-workbooks-%1").arg(qulonglong(getuid())));
    if (!QDir().mkpath(folder))
        throw EDatabaseError(QStringLiteral("Cannot make the folder \"%1\"").arg(folder));
    const String path = info.absoluteFilePath();
    const String copy = QDir(folder).filePath(
        QString::fromLatin1(
            QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex()) +
        QStringLiteral(".sqlite"));
    const String stamp = QStringLiteral("%1;%2;%3")
                             .arg(path)
                             .arg(info.size())
                             .arg(info.lastModified().toMSecsSinceEpoch());
    if (StoredStamp(copy) == stamp)
        return copy;
    const String fresh = copy + QStringLiteral(".new");
    QFile::remove(fresh);
    try {
        WriteCopy(fresh, path, stamp);
    } catch (const Exception& e) {
        // The reader's and the import's messages name the workbook.
        QFile::remove(fresh);
        throw EDatabaseError(e.Message());
    }
    // A reader of the old copy keeps its file; the next open sees the new one.
    QFile::remove(copy);
    if (!QFile::rename(fresh, copy))
        throw EDatabaseError(QStringLiteral("Cannot import the workbook \"%1\": the copy cannot be "
                                            "stored in \"%2\"")
                                 .arg(WorkbookFile, folder));
    return copy;
}
