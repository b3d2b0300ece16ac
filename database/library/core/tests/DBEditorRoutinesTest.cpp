/*
 * Checks the file-level helpers around the editor: telling a connection kind from a file, packing
 * a database, writing data link files, opening Access files through an import copy, and deleting
 * the records of a filter. Each test works in a temporary folder of its own and judges the outcome
 * from the files or rows left behind. The failure cases matter as much as the successes: a refused
 * rename or delete must leave the earlier data complete.
 */
#include "database/library/core/DBEditorRoutines.h"
#include "database/library/core/DBFilter.h"

#include "DBTestSupport.h"
#include "JetFileWriter.h"

#include "platform/rtl/TextEncoding.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlQuery>

#include <cerrno>

namespace {

// A file that cannot be opened gives empty bytes, so to callers it looks the same as an empty
// file.
QByteArray ReadFile(const QString& Name)
{
    QFile f(Name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Has the signature of the rename step and fails as rename does across file systems, with errno
// EXDEV and -1, touching no file.
int FailingRename(const char*, const char*)
{
    errno = EXDEV;
    return -1;
}

} // namespace

TEST(DBEditorRoutines, ConnectionKindsOfFiles)
{
    TDBTestFolder dir;
    // Creates a real SQLite file under a neutral extension and closes it at once, so only its
    // content can reveal the kind.
    dir.NewDatabase("plain.bin").reset();
    QFile text(dir.File("notes.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("hello");
    text.close();
    const struct {
        const char* Name;
        TmrlDBConnectionType Kind;
    } cases[] = {{"a.MDB", ctAccess},      {"a.mde", ctAccess},     {"a.Accdb", ctAccess2007},
                 {"a.udl", ctUDL},         {"a.DBF", ctdBase},      {"a.db", ctParadox},
                 {"a.xls", ctExcel},       {"a.XLSX", ctExcel2007}, {"a.sqlite", ctSQLite},
                 {"a.SQLITE3", ctSQLite},  {"a.db3", ctSQLite},     {"plain.bin", ctSQLite},
                 {"notes.txt", ctUnknown}, {"missing", ctUnknown}};
    // Apart from plain.bin and notes.txt none of these files exist, so the extension alone
    // decides, in any letter case. Without a known extension, text content or a missing file gives
    // ctUnknown and no error.
    for (const auto& c : cases)
        EXPECT_EQ(ConnectionTypeOfFile(dir.File(c.Name)), c.Kind) << c.Name;

    EXPECT_EQ(DatabaseOfLocation("db.sqlite;Parts"), "db.sqlite");
    EXPECT_EQ(TableOfLocation("db.sqlite;Parts"), "Parts");
    // A semicolon in first place has no database before it, so the text is kept whole.
    EXPECT_EQ(DatabaseOfLocation(";Parts"), ";Parts");
    // A single character after the semicolon is not taken as a table name.
    EXPECT_EQ(TableOfLocation("db;P"), "");
    EXPECT_EQ(TableOfLocation("db"), "");
    EXPECT_EQ(FieldTypeName(ftString), "String");
    EXPECT_EQ(FieldTypeName(ftAutoInc), "AutoInc");
    EXPECT_EQ(FieldTypeName(ftWideString), "WideString");
    EXPECT_EQ(FieldTypeName(35), "Guid");
    EXPECT_EQ(FieldTypeName(ftWideMemo), "Unknown");
    EXPECT_EQ(FieldTypeName(0), "Unknown");
}

TEST(DBEditorRoutines, PackingKeepsEveryRowAndAFailedRenameKeepsTheOriginal)
{
    TDBTestFolder dir;
    const QString file = dir.File("parts.sqlite");
    {
        auto conn =
            dir.NewDatabase("parts.sqlite", {"CREATE TABLE P (A INTEGER PRIMARY KEY, B TEXT)"});
        // One transaction around the 2000 inserts spares a commit to disk for each row.
        conn->BeginTrans();
        for (int i = 0; i < 2000; ++i) {
            QSqlQuery q(conn->Database());
            q.prepare("INSERT INTO P (B) VALUES (?)");
            q.addBindValue(QString(200, QChar('a' + i % 26)));
            ASSERT_TRUE(q.exec());
        }
        conn->CommitTrans();
        // Removes half of the rows. SQLite keeps the freed pages in the file, so it shrinks only
        // when packed.
        QSqlQuery(QStringLiteral("DELETE FROM P WHERE A % 2 = 0"), conn->Database());
        // Closed before the size is taken and before packing replaces the file.
        conn->Close();
    }
    const qint64 before = QFileInfo(file).size();
    CompactDatabase(file);
    EXPECT_LT(QFileInfo(file).size(), before);
    // Hidden files are listed too, so a leftover working copy would be noticed.
    EXPECT_EQ(QDir(dir.Dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"parts.sqlite"}));
    TmrlDBConnection check(file, ctSQLite);
    check.Open();
    EXPECT_EQ(FirstValue(check, "SELECT COUNT(*) FROM P").toInt(), 1000);
    check.Close();

    const QByteArray original = ReadFile(file);
    // The step is a global setting. Unless it is put back with nullptr below, every later pack in
    // this process would fail.
    SetPackRenameStep(&FailingRename);
    EXPECT_THROW(CompactDatabase(file), EDatabaseError);
    SetPackRenameStep(nullptr);
    // Compared byte by byte: the failed pack may not have altered the original at all.
    EXPECT_EQ(ReadFile(file), original);
    EXPECT_EQ(QDir(dir.Dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"parts.sqlite"}));

    EXPECT_THROW(CompactDatabase(dir.File("missing.sqlite")), EDatabaseError);
}

TEST(DBEditorRoutines, DataLinkFilesHoldNoPassword)
{
    TDBTestFolder dir;
    const QString udl = dir.File("server.udl");
    // The password goes in under three different keys, and none of them may reach the file,
    // neither key nor value.
    WriteUDLFile(udl, "Provider=PostgreSQL;Data Source=/run/pg;Port=5432;Initial Catalog=parts;"
                      "User ID=eng;Password=secret;Jet OLEDB:Database Password=x;PWD=y");
    const QByteArray bytes = ReadFile(udl);
    // The byte order mark of little-endian UTF-16.
    ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
    const QString text = DecodeTextAs(bytes, TTextEncoding::Utf16LE);
    EXPECT_TRUE(
        text.startsWith("[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n"));
    EXPECT_FALSE(text.contains("secret"));
    EXPECT_FALSE(text.contains("PWD", Qt::CaseInsensitive));
    EXPECT_FALSE(text.contains("Password", Qt::CaseInsensitive));
    // What remains keeps its order, and the user name stays.
    EXPECT_EQ(
        ReadDataLinkFile(udl),
        "Provider=PostgreSQL;Data Source=/run/pg;Port=5432;Initial Catalog=parts;User ID=eng");
    // An existing file is replaced.
    WriteUDLFile(udl, "Provider=SQLite;Data Source=/x.sqlite");
    EXPECT_EQ(ReadDataLinkFile(udl), "Provider=SQLite;Data Source=/x.sqlite");
}

TEST(DBEditorRoutines, AccessFilesOpenReadOnlyThroughTheirCopy)
{
    TDBTestFolder dir;
    const QString file = dir.File("old.mdb");
    TJetTable parts{"Parts", {{"ARTNO", TJetColumnKind::Text, 20}}, {{QVariant("A-1")}}};
    WriteJetFile(file, {parts});
    // The .mdb extension gives ctAccess, and the records are then read from an import copy. Edits
    // there would not reach the Access file, so connection and table both refuse them.
    TmrlDBConnection conn(file, ConnectionTypeOfFile(file));
    conn.Open();
    ASSERT_TRUE(conn.Connected());
    EXPECT_TRUE(conn.IsImportCopy());
    EXPECT_FALSE(conn.CanModify());
    TmrlTable table(&conn);
    table.SetTableName("Parts");
    table.Open();
    EXPECT_EQ(table.RecordCount(), 1);
    EXPECT_FALSE(table.CanModify());

    // A SQLite database under an .mdb name stays editable, so the extension alone does not make a
    // connection read-only.
    auto sqlite = dir.NewDatabase("new.mdb", {"CREATE TABLE P (A TEXT PRIMARY KEY)"});
    EXPECT_FALSE(sqlite->IsImportCopy());
    EXPECT_TRUE(sqlite->CanModify());
}

TEST(DBEditorRoutines, FilteredRecordsAreDeletedInOneStatementOrNotAtAll)
{
    TDBTestFolder dir;
    auto conn = dir.NewDatabase(
        "parts.sqlite",
        {"CREATE TABLE Parts (ARTNO TEXT PRIMARY KEY, TYP TEXT)",
         "INSERT INTO Parts VALUES ('A-1', 'Relay'), ('A-2', 'relay x'), ('A-3', 'Fuse'), "
         "('A-4', 'RELAY'), ('A-5', 'Lamp'), ('A-6', 'Fuse')"});
    TFilterDB filter(conn.get());
    filter.CreateAllFunctions();
    filter.TableName = "Parts";
    // With no filter applied yet the call is refused, so it cannot empty the whole table.
    EXPECT_THROW(filter.DeleteFilteredRecords(), EDatabaseError);

    // A trigger refuses one of the rows: nothing is deleted.
    QSqlQuery(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON Parts WHEN old.ARTNO = 'A-4' "
                             "BEGIN SELECT RAISE(ABORT, 'kept'); END"),
              conn->Database());
    // Ignoring case, "rel" begins Relay, relay x and RELAY, which are A-1, A-2 and A-4. The
    // trigger refuses A-4, so the other two must survive as well.
    filter.ApplyFilter(*filter.FunctionByID(fidBeginWith), "TYP", "rel", "", true);
    EXPECT_EQ(filter.RecordCount(), 3);
    EXPECT_THROW(filter.DeleteFilteredRecords(), EDatabaseError);
    // The failed delete may not leave a transaction open, or later statements would land in it.
    EXPECT_FALSE(conn->InTransaction());
    EXPECT_EQ(FirstValue(*conn, "SELECT COUNT(*) FROM Parts").toInt(), 6);

    QSqlQuery(QStringLiteral("DROP TRIGGER keep"), conn->Database());
    filter.ApplyFilter(*filter.FunctionByID(fidBeginWith), "TYP", "rel", "", true);
    EXPECT_EQ(filter.DeleteFilteredRecords(), 3);
    EXPECT_EQ(filter.RecordCount(), 0);
    EXPECT_EQ(FirstValue(*conn, "SELECT COUNT(*) FROM Parts").toInt(), 3);

    // The records of a duplicate value.
    EXPECT_EQ(filter.GetDobbeltRecordList("TYP", false, false), QStringList({"Fuse"}));
    filter.DobbeltRecordQuery("Fuse");
    // Both Fuse rows go, not all but one, which leaves only the Lamp row A-5.
    EXPECT_EQ(filter.DeleteFilteredRecords(), 2);
    EXPECT_EQ(FirstValue(*conn, "SELECT ARTNO FROM Parts").toString(), "A-5");

    // Read-only filters delete nothing.
    filter.ApplyFilter(*filter.FunctionByID(fidEqual), "TYP", "Lamp", "", false);
    // Set after the filter was applied, so the flag has to be checked at the time of the delete.
    filter.ReadOnly = true;
    EXPECT_THROW(filter.DeleteFilteredRecords(), EDatabaseError);
    EXPECT_EQ(FirstValue(*conn, "SELECT COUNT(*) FROM Parts").toInt(), 1);
}
