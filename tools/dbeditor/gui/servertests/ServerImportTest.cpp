// The import engine against the PostgreSQL server of the test run: 10,000 lines, half of them
// updates, one refused by a constraint and skipped while the rest commit; read back with psql.

#include "tools/dbeditor/core/CsvExport.h"
#include "tools/dbeditor/core/ImportEngine.h"
#include "tools/dbeditor/core/ImportRun.h"

#include "database/library/core/DBConnection.h"
#include "database/library/core/DBDataset.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>

using namespace kvndb;

namespace {

// An unreadable file and an empty one both give an empty string; the tests skip themselves when
// "socket" does.
QString PgState(const char* Name)
{
    QFile f(QString(MRL_PG_STATE) + "/" + Name);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
}

// Asks the server through a separate psql session, which sees committed data only. Columns come
// back joined by "|" and records by line ends, the form in which the tests write their expected
// results.
QString PgQuery(const QString& Sql)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PGPASSWORD", "mrl-test-pw");
    p.setProcessEnvironment(env);
    p.start("psql", {"-h", PgState("socket"), "-p", PgState("port"), "-U", "mrltest", "-d",
                     "mrltest", "-tAc", Sql});
    EXPECT_TRUE(p.waitForFinished(-1));
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// A semicolon file with a title line into a table of the test server, keyed by its first
// field, the revision in "rev".
struct TServerImport {
    // Prepares everything up to the import file itself. The caller still sets errorproc, calls
    // OpenImportFile and then hands Rec and Target to a TImportRun. Map has one entry per table
    // column, in table order: the number of the file's field, or -1 for a column the file does not
    // fill, such as "rev".
    TServerImport(const QString& Table, const QString& File, const QString& Revision,
                  std::vector<TimpFieldno> Map)
        : Conn(QString("Provider=PostgreSQL;Data Source=%1;Port=%2;Initial "
                       "Catalog=mrltest;User ID=mrltest;Password=mrl-test-pw")
                   .arg(PgState("socket"), PgState("port")),
               ctADOConnectString),
          Target(&Conn)
    {
        // The connection has to be open before the table on it can be.
        Conn.Open();
        Target.SetTableName(Table);
        Target.Open();
        Rec.SetImportFileName(File);
        Rec.SetImportType(impCSV);
        Rec.SetDelimit(u';');
        // The first line gives names and is not imported, so 10,001 lines make 10,000 records.
        Rec.FieldNamesInFirstRecord = true;
        Rec.Revision = Revision;
        // Added and updated records write their revision to the same column, so each imported
        // record can be recognised by it.
        Rec.AddRevField = Rec.UpdateRevField = "rev";
        Rec.ImpRecord()->MapList = std::move(Map);
        // File field 0 holds the key by which an existing record is found: a hit becomes an
        // update, a miss an add.
        Rec.SetSearchField(0);
    }
    // Declared before Target, which is built on its address. Members are destroyed in reverse
    // order, so the table goes before its connection.
    TmrlDBConnection Conn;
    TmrlTable Target;
    TDBImpRecord Rec;
};

} // namespace

TEST(ServerImport, ARefusedRecordIsSkippedAndTheRestCommits)
{
    if (PgState("socket").isEmpty())
        GTEST_SKIP() << "no PostgreSQL test server";
    // Fixes how numbers are read and written, whatever the locale of the machine. The setting
    // holds for the whole process.
    QLocale::setDefault(QLocale::c());
    const QString table = QString("kvndb_import_%1").arg(QCoreApplication::applicationPid());
    // The 5,000 records P-0 to P-4999 start with price 1 and no revision. The CHECK is what
    // refuses a negative price later.
    PgQuery(QString("DROP TABLE IF EXISTS %1; CREATE TABLE %1 (artno VARCHAR(20) PRIMARY KEY, "
                    "price NUMERIC CHECK (price >= 0), rev VARCHAR(10)); INSERT INTO %1 SELECT "
                    "'P-' || i, 1, NULL FROM generate_series(0, 4999) i")
                .arg(table));
    QTemporaryDir dir;
    const QString file = dir.filePath("prices.csv");
    {
        // The inner block closes the file, and so flushes it, before the import opens it.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("ARTNO;PRICE\r\n");
        // Line i carries price i + 2, from 2 for P-0 to 10001 for P-9999, so no valid line repeats
        // the starting price of 1. P-7000 gets -5; it lies beyond P-4999 and therefore fails as an
        // add, not as an update.
        for (int i = 0; i < 10000; ++i)
            f.write(QString("P-%1;%2\r\n").arg(i).arg(i == 7000 ? -5 : i + 2).toUtf8());
    }
    TServerImport import(table, file, "3", {{0, {}}, {1, {}}, {-1, {}}});
    TDBImpRecord& rec = import.Rec;
    QStringList refused;
    // The second button of the question: skip the record.
    rec.errorproc = [&](int, const QString& Msg, TErrorTypes Type) {
        // The refusal must come as an error of the database statement.
        EXPECT_EQ(Type, ESQLimp);
        refused << Msg;
        return 0;
    };
    ASSERT_EQ(rec.OpenImportFile(), 0);
    TImportRun run(rec, import.Target);
    EXPECT_TRUE(run.Run(false));
    // PostgreSQL refuses every further statement of a transaction after an error until it is
    // rolled back, at least to a savepoint. A single question shows that the lines after P-7000
    // were not caught up in its failure.
    EXPECT_EQ(refused.size(), 1);
    // The three counts add up to the file: 5,000 keys were there, 4,999 are new and one is
    // skipped.
    EXPECT_EQ(run.Counts().UpDateNr, 5000);
    EXPECT_EQ(run.Counts().AddNr, 4999);
    EXPECT_EQ(run.Counts().SkipNr, 1);
    EXPECT_EQ(run.Log(), QStringList({"Add error skip P-7000"}));
    // 9,999 records remain without P-7000, all of them with revision 3, and the highest price is
    // 9999 + 2.
    EXPECT_EQ(PgQuery(QString("SELECT COUNT(*), SUM(CASE WHEN rev = '3' THEN 1 ELSE 0 END), "
                              "MAX(price) FROM %1")
                          .arg(table)),
              "9999|9999|10001");
    EXPECT_EQ(PgQuery(QString("SELECT COUNT(*) FROM %1 WHERE artno = 'P-7000'").arg(table)), "0");
    // A transaction still open would hold its locks on the table, and the DROP below, which psql
    // waits for without a limit, would never end.
    EXPECT_FALSE(import.Conn.InTransaction());
    PgQuery("DROP TABLE IF EXISTS " + table);
}

// Values reach the server as the driver binds them (quotes, backslashes, placeholders, empty
// texts), and a key the server cannot read undoes only its own record.
TEST(ServerImport, ValuesArriveAsWrittenAndARefusedKeySkipsOnlyItsRecord)
{
    if (PgState("socket").isEmpty())
        GTEST_SKIP() << "no PostgreSQL test server";
    QLocale::setDefault(QLocale::c());
    const QString table = QString("kvndb_values_%1").arg(QCoreApplication::applicationPid());
    // Record 1 has an empty note and record 2 a filled one, so the import can show that an empty
    // field overwrites a value.
    PgQuery(QString("DROP TABLE IF EXISTS %1; CREATE TABLE %1 (id INTEGER PRIMARY KEY, name "
                    "VARCHAR(40), note VARCHAR(40), rev VARCHAR(10)); INSERT INTO %1 VALUES (1, "
                    "'a', NULL, NULL), (2, 'b', 'kept', NULL)")
                .arg(table));
    QTemporaryDir dir;
    const QString file = dir.filePath("values.csv");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The first record has a quote and, after C++ escaping, one backslash; x2 is no INTEGER;
        // record 2 has an empty note; the last has $1 and ?, which would be changed or refused if
        // they were taken for placeholders.
        f.write("ID;NAME;NOTE\r\n"
                "1;O'Brien \\ back;\r\n"
                "x2;refused;n\r\n"
                "2;b;\r\n"
                "3;Cafe $1 ?;n3\r\n");
    }
    TServerImport import(table, file, "4", {{0, {}}, {1, {}}, {2, {}}, {-1, {}}});
    TDBImpRecord& rec = import.Rec;
    int refused = 0;
    rec.errorproc = [&](int, const QString&, TErrorTypes) {
        ++refused;
        return 0;
    };
    ASSERT_EQ(rec.OpenImportFile(), 0);
    TImportRun run(rec, import.Target);
    EXPECT_TRUE(run.Run(false));
    // Only x2 is refused. Records 2 and 3 come after it and must still go in, so the failed
    // statement may not spoil the transaction for them.
    EXPECT_EQ(refused, 1);
    // An empty value is written as NULL: the note of 2 goes.
    EXPECT_EQ(run.Counts().UpDateNr, 2);
    EXPECT_EQ(run.Counts().AddNr, 1);
    // A key that cannot be read matches no record, so the skip is logged as a failed add.
    EXPECT_EQ(run.Log().join('|').toStdString(), "Add error skip x2");
    // psql prints NULL as nothing, just like an empty text; coalesce makes the two
    // distinguishable. The sort fixes the order of the lines.
    EXPECT_EQ(PgQuery(QString("SELECT id, name, coalesce(note, '<null>'), coalesce(rev, '<null>') "
                              "FROM %1 ORDER BY id")
                          .arg(table))
                  .toStdString(),
              "1|O'Brien \\ back|<null>|4\n2|b|<null>|4\n3|Cafe $1 ?|n3|4");
    // As in the test above, the DROP from the other session needs the import's locks to be gone.
    EXPECT_FALSE(import.Conn.InTransaction());
    PgQuery("DROP TABLE IF EXISTS " + table);
}
