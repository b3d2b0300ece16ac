/*
 * Tests the import paths that run without a user at hand: the update of a whole database from a
 * folder of zip archives, and the import of one table by key from another database. Each test
 * builds its own temporary database, runs the import with callbacks that collect log lines, errors
 * and questions, then reads the tables back. The helpers make the database, the archives and the
 * stored import definitions. Setup and read-back go through python3, which must therefore be on
 * the path.
 */
#include "tools/dbeditor/core/UnattendedImport.h"
#include "tools/dbeditor/core/ImportEngine.h"

#include "database/library/core/DBConnection.h"
#include "database/library/core/DBDataset.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace kvndb;

namespace {

// Runs one statement in a separate process, so the result shows what has reached the file, not
// what a library connection still holds. Columns are joined by | and rows by a line break, so two
// rows read "a1|new\na2|two". A statement without rows gives an empty string.
QString Sql(const QString& Statement, const QString& File)
{
    QProcess p;
    p.start(QStringLiteral("python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import sqlite3,sys\nc=sqlite3.connect(sys.argv[1])\n"
                            "for r in c.execute(sys.argv[2]): print('|'.join(map(str,r)))\n"
                            "c.commit()"),
             File, Statement});
    p.waitForFinished(-1);
    // A failed SQL statement ends the script with a nonzero code. The expectation records that,
    // but the test carries on with whatever was printed.
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Zips one text file as the only entry of an archive, as suppliers send them.
void Zip(const QString& Archive, const QString& Entry, const QString& Text)
{
    QProcess p;
    p.start(QStringLiteral("python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import zipfile,sys\n"
                            "zipfile.ZipFile(sys.argv[1],'w',zipfile.ZIP_DEFLATED)"
                            ".writestr(sys.argv[2],sys.argv[3])"),
             Archive, Entry, Text});
    p.waitForFinished(-1);
    // A fatal assertion leaves just this helper; the calling test goes on without the archive.
    ASSERT_EQ(p.exitCode(), 0);
}

// Three tables of one shape, of which A alone starts with a row. The callbacks hold this, so the
// object must stay where it was built. The folder and the database in it go when the object does.
struct TThreeTables {
    QTemporaryDir Dir;
    QString File;
    TUnattendedCallbacks Callbacks;
    QStringList Log, Errors, Questions;

    TThreeTables()
    {
        File = Dir.filePath(QStringLiteral("stock.sqlite"));
        Sql(QStringLiteral("create table A (K TEXT PRIMARY KEY, V TEXT)"), File);
        Sql(QStringLiteral("create table B (K TEXT PRIMARY KEY, V TEXT)"), File);
        Sql(QStringLiteral("create table C (K TEXT PRIMARY KEY, V TEXT)"), File);
        Sql(QStringLiteral("insert into A values ('a1','old')"), File);
        Callbacks.SystemFolder = Callbacks.HomeFolder = Dir.path() + u'/';
        Callbacks.Log = [this](const QString& L) { Log << L; };
        Callbacks.Error = [this](const QString& E) { Errors << E; };
    }
    // Stores the definition of a table for the file inside its archive: K and V by column.
    void Define(const QString& Table, const QString& Entry)
    {
        TmrlDBConnection conn(File, ctAccess);
        conn.Open();
        TmrlTable table(&conn);
        table.SetTableName(Table);
        table.Open();
        TDBImpRecord rec;
        rec.SystemFolder = rec.HomeFolder = Dir.path() + u'/';
        rec.SetImportFileName(Entry);
        rec.SetDelimit(u';');
        rec.ImpRecord()->MapList = {{0, {}}, {1, {}}};
        // K is the search field: a line whose K is already in the table updates that row, any
        // other line adds one.
        rec.SetSearchField(0);
        ASSERT_TRUE(rec.SaveSetup(&table));
    }
};

} // namespace

// Three runs over one database, each building on what the run before left behind.
TEST(UnattendedImport, ZipUpdateWithAMissingArchive)
{
    TThreeTables db;
    const QString zips = db.Dir.filePath(QStringLiteral("zips"));
    QDir().mkpath(zips);
    // a1 is already in A and a2 is not, which gives the "updated 1, added 1" expected below. The
    // two archives also differ in the case of their extension, and both must be found.
    Zip(zips + QStringLiteral("/A.ZIP"), QStringLiteral("a.csv"), "a1;new\r\na2;two\r\n");
    Zip(zips + QStringLiteral("/c.zip"), QStringLiteral("c.csv"), "c1;one\r\n");
    db.Define(QStringLiteral("A"), QStringLiteral("a.csv"));
    db.Define(QStringLiteral("C"), QStringLiteral("c.csv"));
    db.Callbacks.MissingArchive = [&](const QString& Text) {
        db.Questions << Text;
        // Answer 1 passes over the missing archive and goes on, so C is still imported after B.
        return 1;
    };
    EXPECT_TRUE(UpdateDatabaseFromZips(db.File, zips, db.Callbacks));
    EXPECT_EQ(db.Questions.size(), 1);
    EXPECT_TRUE(db.Questions.value(0).contains(QStringLiteral("B.ZIP")));
    EXPECT_EQ(Sql(QStringLiteral("select K, V from A order by K"), db.File), "a1|new\na2|two");
    EXPECT_EQ(Sql(QStringLiteral("select K, V from C"), db.File), "c1|one");
    // Every table has its line in the log.
    ASSERT_EQ(db.Log.size(), 3) << db.Log.join(u'\n').toStdString();
    EXPECT_TRUE(db.Log[0].startsWith("A: updated 1, added 1")) << db.Log[0].toStdString();
    EXPECT_TRUE(db.Log[1].startsWith("B: skipped")) << db.Log[1].toStdString();
    EXPECT_TRUE(db.Log[2].startsWith("C: updated 0, added 1")) << db.Log[2].toStdString();

    // An abort at the question stops the remaining tables.
    Sql(QStringLiteral("delete from C"), db.File);
    db.Log.clear();
    // Answer 3 aborts. C comes after B and was emptied above, so a count of 0 shows that the run
    // never reached it.
    db.Callbacks.MissingArchive = [](const QString&) { return 3; };
    EXPECT_FALSE(UpdateDatabaseFromZips(db.File, zips, db.Callbacks));
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from C"), db.File), "0");
    EXPECT_TRUE(db.Log.last().startsWith("B: aborted")) << db.Log.join(u'\n').toStdString();

    // Without a stored definition the question decides; going on is no failure.
    Zip(zips + QStringLiteral("/B.zip"), QStringLiteral("b.csv"), "b1;x\r\n");
    int asked = 0;
    // Counts the questions and always answers true, which means go on. The missing-archive
    // callback still answers 3, but B.zip now exists, so it does not stop this run.
    db.Callbacks.NoDefinition = [&](const QString&) { return ++asked > 0; };
    EXPECT_TRUE(UpdateDatabaseFromZips(db.File, zips, db.Callbacks));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Sql(QStringLiteral("select count(*) from B"), db.File), "0");
}

// One path names no file and the other is a folder. Each call must return false and report exactly
// one error.
TEST(UnattendedImport, RefusedDatabases)
{
    TThreeTables db;
    EXPECT_FALSE(
        UpdateDatabaseFromZips(db.Dir.filePath("none.sqlite"), db.Dir.path(), db.Callbacks));
    EXPECT_FALSE(UpdateDatabaseFromZips(db.Dir.path(), db.Dir.path(), db.Callbacks));
    EXPECT_EQ(db.Errors.size(), 2);
}

TEST(UnattendedImport, KeyImportFromAnotherDatabase)
{
    TThreeTables db;
    const QString source = db.Dir.filePath(QStringLiteral("supplier.sqlite"));
    Sql(QStringLiteral("create table Stock (K TEXT PRIMARY KEY, V TEXT)"), db.File);
    Sql(QStringLiteral("insert into Stock values ('a1','old')"), db.File);
    // The field names differ from the target's in case, and extra has no counterpart there.
    // Neither may stop the import.
    Sql(QStringLiteral("create table Items (k TEXT, v TEXT, extra TEXT)"), source);
    Sql(QStringLiteral("insert into Items values ('a1','from supplier','x'), ('a9','nine','y')"),
        source);
    EXPECT_TRUE(ImportTableByKey(db.File + QStringLiteral(";Stock"),
                                 source + QStringLiteral(";Items"), QStringLiteral("k"),
                                 db.Callbacks))
        << db.Errors.join(u'\n').toStdString();
    EXPECT_EQ(Sql(QStringLiteral("select K, V from Stock order by K"), db.File),
              "a1|from supplier\na9|nine");
    // An unknown key and a missing source are named.
    EXPECT_FALSE(ImportTableByKey(db.File + QStringLiteral(";Stock"),
                                  source + QStringLiteral(";Items"), QStringLiteral("nokey"),
                                  db.Callbacks));
    EXPECT_FALSE(ImportTableByKey(db.File + QStringLiteral(";Stock"),
                                  db.Dir.filePath("gone.sqlite;Items"), QStringLiteral("K"),
                                  db.Callbacks));
    // Two errors for the two refused calls also prove that the successful import reported none.
    // The assertion guards the indexing below.
    ASSERT_EQ(db.Errors.size(), 2);
    EXPECT_TRUE(db.Errors[0].contains("nokey"));
    EXPECT_TRUE(db.Errors[1].contains("gone.sqlite"));
}
