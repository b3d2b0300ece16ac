// The connection plan's database reader over the private PostgreSQL server of the test run: the
// table made with psql, the tool's settings file pointing to it through a data-link file.

#include "tools/connectionplan/core/KvnDatabase.h"

#include "database/library/client/KvnDBDlg.h"
#include "plugins/base/ToolUtil.h"
#include "tests/testmain/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

QString StateFile(const char* AName)
{
    return mrltest::PgStateFile(MRL_PG_STATE, AName);
}

QString Psql(const QString& ASql)
{
    return mrltest::PgSql(MRL_PG_STATE, ASql);
}

TEST(PlanReaderPg, ArticlesSymbolsAndPinDataComeFromTheServer)
{
    if (StateFile("socket").isEmpty())
        GTEST_SKIP() << "no PostgreSQL test server";
    const QString Error =
        Psql("DROP TABLE IF EXISTS plan_parts; "
             "CREATE TABLE plan_parts (\"ARTNO\" VARCHAR(30) PRIMARY KEY, \"TYP\" VARCHAR(60), "
             "\"SYMBOL\" VARCHAR(60), \"PINS\" VARCHAR(200)); "
             "INSERT INTO plan_parts VALUES ('K-01', 'Contactor', 'IEC_K3.SYM', '1,2;A1,A2'), "
             "('IT''S', 'Quote', 'Q.SYM', 'FILE=pins.txt')");
    ASSERT_TRUE(Error.isEmpty()) << Error.toStdString();
    mrltest::TempDir Home;
    Home.Write("pins.txt", "7\r\n8\r\n");
    Home.Write("server.udl", mrltest::PgDataLink(MRL_PG_STATE));
    Home.Write("KVNCAD.INI",
               ("[Libraries]\nDataBasePath=" + Home.Path() +
                "/\n[Database]\nDatabaseOn=Yes\nDatabaseFile=" + Home.File("server.udl") +
                "\nDBTable=plan_parts\nArticleField=ARTNO\nTypeField=TYP\n"
                "SymbolField=SYMBOL\nPinNameField=PINS\n")
                   .toUtf8());
    const QStringList Before = ToolArguments();
    SetToolArguments({"pirrow", "/N" + Home.Path()});
    ASSERT_TRUE(kvndbdlg::LoadDatabaseLibrary(HOLLIN_LIBRARY_DIR));
    {
        connplan::TKvnDatabase D;
        D.Open();
        EXPECT_TRUE(D.CheckFieldExists("symbol"));
        EXPECT_FALSE(D.CheckFieldExists("NOFIELD"));
        EXPECT_EQ(D.FindArticleAndGetFieldValues("no such"), 0);
        ASSERT_EQ(D.FindArticleAndGetFieldValues("K-01"), 1);
        EXPECT_EQ(D.GetFieldValue("SYMBOL"), "IEC_K3.SYM");
        EXPECT_EQ(D.GetPinData(), "1,2;A1,A2");
        // An article is a value, not query text; its pin data is read from the library folder.
        ASSERT_EQ(D.FindArticleAndGetFieldValues("IT'S"), 1);
        EXPECT_EQ(D.GetPinData(), "7;8;");
        D.Close();
        EXPECT_FALSE(D.DatabaseOn());
    }
    SetToolArguments(Before);
    kvndbdlg::FreeDatabaseLibrary();
}

} // namespace
