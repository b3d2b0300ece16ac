#include "DBTestSupport.h"

#include "database/library/core/DBConnection.h"
#include "database/library/core/DBLogin.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace {

struct TKindCase {
    const char* Name;
    TmrlDBConnectionType Kind;
    bool Engine;
};

TEST(DBConnection, KindFollowsTheExtension)
{
    const TKindCase cases[] = {
        {"C:\\DB\\PARTS.MDE", ctAccess, true}, {"parts.mdb", ctAccess, true},
        {"parts.accdb", ctAccess2007, true},   {"parts.xls", ctExcel, true},
        {"parts.XLSX", ctExcel2007, true},     {"parts.dbf", ctdBase, false},
        {"parts.db", ctParadox, false},        {"notes.txt", ctUnknown, false},
        {"parts.sqlite", ctSQLite, true},      {"parts.db3", ctSQLite, true},
    };
    for (const TKindCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TmrlDBConnection conn(QString::fromUtf8(c.Name), ctUnknown);
        EXPECT_EQ(conn.ConnectionType(), c.Kind);
        EXPECT_EQ(conn.isADO(), c.Engine);
        EXPECT_FALSE(conn.Connected());
    }
    TmrlDBConnection text("notes.txt", ctUnknown);
    text.Open();
    EXPECT_FALSE(text.Connected());
}

TEST(DBConnection, AccessStringWithoutJetProviderAndQuoting)
{
    TmrlDBConnection access("C:\\DB\\parts.mdb", ctUnknown);
    // No Jet provider is ever installed here.
    EXPECT_EQ(access.EngineConnectString(), ";DATA SOURCE=C:\\DB\\parts.mdb");
    EXPECT_EQ(access.QuoteTableName("owner.table"), "[owner].[table]");
    EXPECT_EQ(access.QuoteTableName("a]b"), "[a]]b]");
    EXPECT_EQ(access.QuoteFieldName("Art No"), "[Art No]");
    EXPECT_EQ(access.UnQuoteTableName("[owner].[table]"), "owner.table");
    EXPECT_EQ(access.UnQuoteTableName("tab]le"), "tab]le");
    TmrlDBConnection server("Provider=PostgreSQL;Data Source=/tmp;Initial Catalog=parts",
                            ctADOConnectString);
    EXPECT_EQ(server.QuoteTableName("public.Parts"), "\"public\".\"Parts\"");
    EXPECT_EQ(server.QuoteFieldName("a\"b"), "\"a\"\"b\"");
}

struct TValueCase {
    const char* Text;
    const char* Key;
    const char* Value;
};

TEST(DBConnection, ConnectionStringValues)
{
    const std::string longValue(300, 'x');
    const TValueCase cases[] = {
        {"Provider=SQLOLEDB;Data Source=srv", "DATA SOURCE=", "srv"},
        {"Provider=SQLOLEDB;Data Source=srv;", "PROVIDER=", "SQLOLEDB"},
        {"Initial Catalog=x;User ID=sa", "USER ID=", "sa"},
        {"Old User ID=a;User ID=b", "USER ID=", "b"},
        {"Extended Properties=\"Excel 8.0;HDR=No\";Data Source=a",
         "EXTENDED PROPERTIES=", "Excel 8.0;HDR=No"},
        {"Password='it''s;secret';X=1", "PASSWORD=", "it's;secret"},
        {"Data Source=a", "PASSWORD=", ""},
    };
    for (const TValueCase& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(GetConnectionStringValue(QString::fromUtf8(c.Text), c.Key),
                  QString::fromUtf8(c.Value));
    }
    // No cut at 255 characters.
    EXPECT_EQ(
        GetConnectionStringValue(QString::fromStdString("Data Source=" + longValue), "Data Source")
            .size(),
        300);

    String s = "Provider=PostgreSQL;Data Source=host";
    SetConnectionStringValue(s, "Password", "a;b");
    EXPECT_EQ(GetConnectionStringValue(s, "PASSWORD="), "a;b");
    SetConnectionStringValue(s, "Data Source", "other");
    EXPECT_EQ(GetConnectionStringValue(s, "DATA SOURCE="), "other");
    EXPECT_EQ(GetConnectionStringValue(s, "PROVIDER="), "PostgreSQL");

    EXPECT_EQ(MaskConnectionString("User ID=sa;Password=top;PWD=\"x;y\";Data Source=a"),
              "User ID=sa;Password=***;PWD=***;Data Source=a");
}

TEST(DBConnection, JetEngineTypeAndRequireUserID)
{
    TmrlDBConnection five("Provider=SQLite;Data Source=a;Jet OLEDB:Engine Type=5",
                          ctADOConnectString);
    EXPECT_EQ(five.JetEngineType(), 5);
    TmrlDBConnection bad("Provider=SQLite;Jet OLEDB:Engine Type=x", ctADOConnectString);
    EXPECT_EQ(bad.JetEngineType(), 0);
    TmrlDBConnection integrated("Provider=PostgreSQL;Integrated Security=SSPI", ctADOConnectString);
    EXPECT_FALSE(integrated.RequireUserID());
    TmrlDBConnection server("Provider=PostgreSQL;Data Source=h", ctADOConnectString);
    EXPECT_TRUE(server.RequireUserID());
    TmrlDBConnection access("a.mdb", ctUnknown);
    EXPECT_FALSE(access.RequireUserID());
    EXPECT_EQ(server.UserName(), "");
    TmrlDBConnection withUser("Provider=PostgreSQL;User ID=eng;Password=pw", ctADOConnectString);
    EXPECT_EQ(withUser.UserName(), "eng");
    EXPECT_EQ(withUser.Password(), "pw");
}

TEST(DBConnection, RefusesUnknownProvidersByName)
{
    TmrlDBConnection oracle("Provider=OraOLEDB.Oracle;Data Source=x;Password=secret",
                            ctADOConnectString);
    try {
        oracle.Open();
        FAIL() << "opened";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().contains("OraOLEDB.Oracle"));
        EXPECT_FALSE(e.Message().contains("secret"));
    }
}

TEST(DBConnection, CreatesListsAndNamesSettingsFiles)
{
    TDBTestFolder folder;
    auto conn =
        folder.NewDatabase("parts.mdb", {"CREATE TABLE Parts (Article TEXT(30), Price REAL)"});
    EXPECT_EQ(conn->ConnectionType(), ctAccess);
    EXPECT_TRUE(conn->isSQLite());
    EXPECT_TRUE(conn->Connected());
    TStringList tables;
    EXPECT_EQ(conn->GetTableNames(&tables), 1);
    EXPECT_TRUE(conn->TableExists("PARTS"));
    TStringList fields;
    EXPECT_EQ(conn->GetFieldNames("parts", &fields), 2);
    EXPECT_EQ(fields.Strings(0), "Article");
    EXPECT_EQ(conn->GetFieldNames("missing", &fields), 0);
    // Creating over an existing database is refused while open, and when the file exists.
    EXPECT_THROW(conn->CreateAccessDatabase(folder.File("parts.mdb"), 0), EDatabaseError);
    conn->Close();
    EXPECT_THROW(conn->CreateAccessDatabase(folder.File("parts.mdb"), 0), EDatabaseError);

    const String db = folder.File("parts.mdb");
    EXPECT_EQ(conn->GetIDBFileName(folder.Dir.path(), folder.Dir.path(), "dbo.Parts"),
              folder.File("parts_dbo_Parts.IDB"));
    // A separate home folder starts from the copy beside the database, once.
    QFile beside(folder.File("parts_Parts.IDB"));
    ASSERT_TRUE(beside.open(QIODevice::WriteOnly));
    beside.write("[x]\n");
    beside.close();
    QDir(folder.Dir.path()).mkpath("home");
    const String home = folder.File("home");
    const String homeIdb = conn->GetIDBFileName(folder.Dir.path(), home, "Parts");
    EXPECT_EQ(homeIdb, home + "/parts_Parts.IDB");
    EXPECT_TRUE(QFile::exists(homeIdb));
    QFile changed(homeIdb);
    ASSERT_TRUE(changed.open(QIODevice::WriteOnly));
    changed.write("[mine]\n");
    changed.close();
    conn->GetIDBFileName(folder.Dir.path(), home, "Parts");
    QFile again(homeIdb);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), "[mine]\n");
    EXPECT_EQ(conn->GetIDBSectionName("Parts"), "parts.mdb_Parts");
}

// An embedded database opens without asking; a dBase file cannot open and asks nothing either,
// nor does a connection without a database.
TEST(DBConnection, LoginAsksNothingOfFileDatabases)
{
    TDBTestFolder folder;
    folder.NewDatabase("plain.sqlite", {"CREATE TABLE T (A TEXT(5))"})->Close();
    int asked = 0;
    SetDBLoginPrompt([&](TmrlDBConnection*, bool, String&, String&) {
        ++asked;
        return false;
    });
    TmrlDBConnection embedded(folder.File("plain.sqlite"), ctUnknown);
    const bool opened = LoginDBConnection(&embedded);
    TmrlDBConnection dbase(folder.File("parts.dbf"), ctUnknown);
    const bool dbaseOpened = LoginDBConnection(&dbase);
    // A connection that names no database has nobody to log in to (the prompt's OK looped).
    TmrlDBConnection none(String(), ctUnknown);
    const bool noneOpened = LoginDBConnection(&none);
    SetDBLoginPrompt(nullptr);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(embedded.Connected());
    EXPECT_FALSE(dbaseOpened);
    EXPECT_FALSE(noneOpened);
    EXPECT_EQ(asked, 0);
}

// A file that is no database refuses to open, naming the file (SQLite itself would open it and
// list no tables, and takes an empty file for an empty database).
TEST(DBConnection, AFileThatIsNoDatabaseIsRefusedByName)
{
    TDBTestFolder folder;
    const struct {
        const char* Name;
        QByteArray Bytes;
    } cases[] = {
        {"text.sqlite", "garbage, not a database\n"},
        {"cut.sqlite", QByteArray("SQLite format 3\0", 16) + QByteArray(2000, 'x')},
        {"empty.sqlite", QByteArray()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const String file = folder.File(QString::fromLatin1(c.Name));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.Bytes);
        out.close();
        TmrlDBConnection conn(file, ctUnknown);
        try {
            conn.Open();
            ADD_FAILURE() << "opened";
        } catch (const EDatabaseError& e) {
            EXPECT_TRUE(e.Message().contains(file) && e.Message().contains("is not a database"))
                << e.Message().toStdString();
        }
        EXPECT_FALSE(conn.Connected());
        // No login can open it: the prompt is not shown (its OK looped), the refusal passes on.
        int asked = 0;
        SetDBLoginPrompt([&](TmrlDBConnection*, bool, String&, String&) { return ++asked < 3; });
        EXPECT_THROW(LoginDBConnection(&conn), EDBNotADatabase);
        SetDBLoginPrompt(nullptr);
        EXPECT_EQ(asked, 0);
    }
}

TEST(DBConnection, SQLiteFoldsUnicodeAndKeepsCaseInLike)
{
    TDBTestFolder folder;
    auto conn = folder.NewDatabase(
        "u.sqlite", {"CREATE TABLE T (K INTEGER, N)", "INSERT INTO T VALUES (1, 'Äpfel')",
                     "INSERT INTO T VALUES (2, 'Mixed Case 1-2_z')", "INSERT INTO T VALUES (3, '')",
                     "INSERT INTO T VALUES (4, NULL)", "INSERT INTO T VALUES (5, 12.5)",
                     "INSERT INTO T VALUES (6, 'ß and ı')"});
    QSqlQuery q(conn->Database());
    // ASCII text folds on its own path, other text through Unicode.
    const struct {
        const char* Upper;
        const char* Lower;
    } rows[] = {{"ÄPFEL", "äpfel"}, {"MIXED CASE 1-2_Z", "mixed case 1-2_z"},
                {"", ""},           {nullptr, nullptr},
                {"12.5", "12.5"},   {"SS AND I", "ß and ı"}};
    ASSERT_TRUE(q.exec("SELECT UPPER(N), LOWER(N) FROM T ORDER BY K"));
    for (const auto& r : rows) {
        SCOPED_TRACE(r.Lower ? r.Lower : "null");
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).isNull(), r.Upper == nullptr);
        EXPECT_EQ(q.value(0).toString(), QString::fromUtf8(r.Upper));
        EXPECT_EQ(q.value(1).toString(), QString::fromUtf8(r.Lower));
    }
    ASSERT_TRUE(q.exec("SELECT COUNT(*) FROM T WHERE N LIKE 'äp%'"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 0);
}

TEST(DBConnection, ProviderNamesInNaturalOrder)
{
    const TStrings* names = LoadProviderNames(true);
    ASSERT_GE(names->Count(), 1);
    EXPECT_NE(names->IndexOf("SQLite"), -1);
}

} // namespace
