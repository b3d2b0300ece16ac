// The binding of the database library over a PostgreSQL server (the private server of the test
// run): the table is made with psql, the library reaches it through a data-link file.

#include "database/library/client/KvnDBDlg.h"

#include "library/tests/LibraryTestSupport.h"
#include "model/tests/ModelTestSettings.h"
#include "tests/testmain/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

QString StateFile(const char* AName)
{
    return mrltest::PgStateFile(MRL_PG_STATE, AName);
}

// Gives back the error text of psql, so an empty result means that the statements ran.
QString Psql(const QString& ASql)
{
    return mrltest::PgSql(MRL_PG_STATE, ASql);
}

class DatabaseBindingPg : public ::testing::Test {
protected:
    void SetUp() override
    {
        // No recorded socket means that no server was started for this run; the tests are then
        // skipped and do not fail.
        if (StateFile("socket").isEmpty())
            GTEST_SKIP() << "no PostgreSQL test server";
        // The table is made anew for each test. The quoted column names keep their capitals, which
        // PostgreSQL would otherwise fold to lower case. The rows cover an empty alternative
        // number, a filled one, and an article with a quote in it.
        const QString Error =
            Psql("DROP TABLE IF EXISTS binding_parts; "
                 "CREATE TABLE binding_parts (\"ARTNO\" VARCHAR(30) PRIMARY KEY, \"ALTART\" "
                 "VARCHAR(30), \"TYP\" VARCHAR(60), \"SYMBOL\" VARCHAR(60)); "
                 "INSERT INTO binding_parts VALUES ('DEL-K1001', NULL, 'Contactor K01', 'KM3'), "
                 "('ARK-KA1011', 'ALT-0011', 'Relay KA11', 'KA'), ('IT''S', NULL, 'Quote', 'Q')");
        ASSERT_TRUE(Error.isEmpty()) << Error.toStdString();
        Folder.Write("server.udl", mrltest::PgDataLink(MRL_PG_STATE));
        Ini = ("[Database]\nDatabaseOn=Yes\nDatabaseFile=" + Folder.File("server.udl") +
               "\nDBTable=binding_parts\nArticleField=ARTNO\nAltArticleField=ALTART\n"
               "TypeField=TYP\nSymbolField=SYMBOL\n")
                  .toUtf8();
    }
    // Runs after a skipped or failed SetUp too, so the library may not have been loaded at this
    // point.
    void TearDown() override { kvndbdlg::FreeDatabaseLibrary(); }

    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    // Collects what would be shown to the user, so that the test can demand at its end that
    // nothing was.
    librarytest::TShownMessages Shown;
    mrltest::TempDir Folder;
    QByteArray Ini;
};

} // namespace

TEST_F(DatabaseBindingPg, TheRealLibraryLoadsLooksUpOnTheServerAndLoadsAgain)
{
    // The second round shows that closing leaves nothing behind that keeps the library from
    // loading and connecting again.
    for (int Round = 0; Round < 2; ++Round) {
        ASSERT_TRUE(librarytest::OpenDatabase(Folder.Path(), Ini))
            << Shown.Plain.join("\n").toStdString();
        QStringList Fields;
        EXPECT_EQ(kvndbdlg::GetDataBaseFieldNames(Fields), 4);
        // Field names are found without regard to case: the column is ARTNO.
        EXPECT_TRUE(kvndbdlg::IsDataBaseField("artno"));
        // The result tells how the article was found: 0 for not at all, 1 by its own number, 2 by
        // the alternative number.
        EXPECT_EQ(kvndbdlg::FindDBArticle("no such article"), 0);
        // Articles go as values: a quote is data, not query text.
        EXPECT_EQ(kvndbdlg::FindDBArticle("IT'S"), 1);
        EXPECT_EQ(kvndbdlg::FindDBArticle("ALT-0011"), 2);
        EXPECT_EQ(kvndbdlg::FindDBArticle("DEL-K1001"), 1);
        // The getters below answer from the values fetched here, so this call has to follow the
        // find.
        kvndbdlg::GetFieldValues();
        EXPECT_EQ(kvndbdlg::GetTypeVal(), "Contactor K01");
        EXPECT_EQ(kvndbdlg::GetSymbolVal(), "KM3");
        // Looks up a row of its own: the article found last is still DEL-K1001.
        EXPECT_EQ(kvndbdlg::GetDBIndexedFieldValue("ARK-KA1011", "TYP"), "Relay KA11");
        // Read ahead for a run, the same finds answer the same.
        const QStringList Articles = {"IT'S", "ALT-0011", "no such article", "DEL-K1001", "it's"};
        // Records the find result, article and type for each entry, the misses included. The
        // lower-case "it's" has no fixed expectation; it must merely give the same answer with and
        // without reading ahead.
        const auto Finds = [&Articles] {
            QStringList Seen;
            for (const QString& A : Articles) {
                Seen << QString::number(kvndbdlg::FindDBArticle(A));
                kvndbdlg::GetFieldValues();
                Seen << kvndbdlg::GetArticleVal() + u'/' + kvndbdlg::GetTypeVal();
            }
            return Seen;
        };
        const QStringList Single = Finds();
        kvndbdlg::PrefetchDBArticles(Articles);
        EXPECT_EQ(Finds(), Single);
        kvndbdlg::PrefetchDBArticles({});
        librarytest::CloseDatabase();
        EXPECT_FALSE(kvndbdlg::IsDatabaseLibraryLoaded());
    }
    EXPECT_TRUE(Shown.Plain.isEmpty()) << Shown.Plain.join("\n").toStdString();
    EXPECT_TRUE(Shown.Boxes.isEmpty()) << Shown.Boxes.join("\n").toStdString();
}
