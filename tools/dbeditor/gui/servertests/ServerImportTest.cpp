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

QString PgState(const char* Name)
{
    QFile f(QString(MRL_PG_STATE) + "/" + Name);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
}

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

} // namespace

TEST(ServerImport, ARefusedRecordIsSkippedAndTheRestCommits)
{
    if (PgState("socket").isEmpty())
        GTEST_SKIP() << "no PostgreSQL test server";
    QLocale::setDefault(QLocale::c());
    const QString table = QString("kvndb_import_%1").arg(QCoreApplication::applicationPid());
    PgQuery(QString("DROP TABLE IF EXISTS %1; CREATE TABLE %1 (artno VARCHAR(20) PRIMARY KEY, "
                    "price NUMERIC CHECK (price >= 0), rev VARCHAR(10)); INSERT INTO %1 SELECT "
                    "'P-' || i, 1, NULL FROM generate_series(0, 4999) i")
                .arg(table));
    QTemporaryDir dir;
    const QString file = dir.filePath("prices.csv");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("ARTNO;PRICE\r\n");
        for (int i = 0; i < 10000; ++i)
            f.write(QString("P-%1;%2\r\n").arg(i).arg(i == 7000 ? -5 : i + 2).toUtf8());
    }
    TmrlDBConnection conn(QString("Provider=PostgreSQL;Data Source=%1;Port=%2;Initial "
                                  "Catalog=mrltest;User ID=mrltest;Password=mrl-test-pw")
                              .arg(PgState("socket"), PgState("port")),
                          ctADOConnectString);
    conn.Open();
    TmrlTable target(&conn);
    target.SetTableName(table);
    target.Open();
    TDBImpRecord rec;
    rec.SetImportFileName(file);
    rec.SetImportType(impCSV);
    rec.SetDelimit(u';');
    rec.FieldNamesInFirstRecord = true;
    rec.Revision = "3";
    rec.AddRevField = rec.UpdateRevField = "rev";
    rec.ImpRecord()->MapList = {{0, {}}, {1, {}}, {-1, {}}};
    rec.SetSearchField(0);
    QStringList refused;
    // The second button of the question: skip the record.
    rec.errorproc = [&](int, const QString& Msg, TErrorTypes Type) {
        EXPECT_EQ(Type, ESQLimp);
        refused << Msg;
        return 0;
    };
    ASSERT_EQ(rec.OpenImportFile(), 0);
    TImportRun run(rec, target);
    EXPECT_TRUE(run.Run(false));
    EXPECT_EQ(refused.size(), 1);
    EXPECT_EQ(run.Counts().UpDateNr, 5000);
    EXPECT_EQ(run.Counts().AddNr, 4999);
    EXPECT_EQ(run.Counts().SkipNr, 1);
    EXPECT_EQ(run.Log(), QStringList({"Add error skip P-7000"}));
    EXPECT_EQ(PgQuery(QString("SELECT COUNT(*), SUM(CASE WHEN rev = '3' THEN 1 ELSE 0 END), "
                              "MAX(price) FROM %1")
                          .arg(table)),
              "9999|9999|10001");
    EXPECT_EQ(PgQuery(QString("SELECT COUNT(*) FROM %1 WHERE artno = 'P-7000'").arg(table)), "0");
    EXPECT_FALSE(conn.InTransaction());
    PgQuery("DROP TABLE IF EXISTS " + table);
}
