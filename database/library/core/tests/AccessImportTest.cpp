// Access files as databases: files the test writes with its own generator, read through the
// import into a read-only SQLite copy; the database password, the later formats and bad files.

#include "database/library/core/AccessImport.h"
#include "database/library/core/DBDataset.h"
#include "database/library/core/DBLogin.h"
#include "database/library/core/ErrorCapture.h"
#include "database/library/core/tests/DBTestSupport.h"
#include "database/library/core/tests/JetFileWriter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace {

TJetTable PartsTable(int Rows)
{
    TJetTable t;
    t.Name = QStringLiteral("Parts");
    t.Columns = {
        {"Article", TJetColumnKind::Text, 30},    {"Description", TJetColumnKind::Memo, 0},
        {"Qty", TJetColumnKind::Long, 0},         {"Price", TJetColumnKind::Double, 0},
        {"Approved", TJetColumnKind::Boolean, 0}, {"Changed", TJetColumnKind::DateTime, 0}};
    t.Rows.push_back({"Äpfel 'rot'", "Obst\nzweite Zeile", 3, 2.5, true, 45000.5});
    t.Rows.push_back({"50%_off", QVariant(), QVariant(), QVariant(), false, QVariant()});
    for (int i = 2; i < Rows; ++i)
        t.Rows.push_back({QStringLiteral("A-%1").arg(i, 4, 10, QChar(u'0')),
                          QStringLiteral("Teil %1").arg(i), i, i * 0.25, i % 2 == 0, 44000.0 + i});
    return t;
}

TJetTable MenuTable()
{
    TJetTable t;
    t.Name = QStringLiteral("Menu Tree");
    t.Columns = {{"Code", TJetColumnKind::Text, 10}, {"Text", TJetColumnKind::Text, 80}};
    t.Rows.push_back({"01", "Schütze"});
    return t;
}

// With MRL_FUZZ_SEEDS set the file is kept there as a seed of fuzz_access, behind its mode byte
// (fuzz/fuzz_access.cpp).
void KeepAsFuzzSeed(const QString& File, char Mode)
{
    const QString folder = qEnvironmentVariable("MRL_FUZZ_SEEDS");
    if (folder.isEmpty())
        return;
    QFile in(File);
    QFile out(QDir(folder).filePath(QFileInfo(File).fileName()));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly));
    out.write(QByteArray(1, Mode) + in.readAll());
}

int CountWhere(TmrlDBConnection& Conn, const String& Where, const QVariant& Value)
{
    TmrlQuery q(&Conn);
    q.SetSQLText(QStringLiteral("SELECT COUNT(*) FROM [Parts] WHERE ") + Where);
    q.SetParamByName(QStringLiteral("v"), Value);
    q.Open();
    return q.Fields(0)->AsInteger();
}

TEST(AccessImport, TablesColumnsAndValuesOfAJet4File)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("parts.mdb");
    // 300 rows take several data pages.
    WriteJetFile(file, {PartsTable(300), MenuTable()});
    KeepAsFuzzSeed(file, 0);
    ASSERT_TRUE(IsAccessDatabaseFile(file));
    TmrlDBConnection conn(file, ctUnknown);
    ASSERT_EQ(conn.ConnectionType(), ctAccess);
    conn.Open();
    ASSERT_TRUE(conn.Connected());
    TStringList tables;
    conn.GetTableNames(&tables);
    EXPECT_GE(tables.IndexOf("Parts"), 0);
    EXPECT_GE(tables.IndexOf("Menu Tree"), 0);

    TmrlQuery q(&conn);
    q.SetSQLText("SELECT * FROM [Parts]");
    q.Open();
    ASSERT_EQ(q.FieldCount(), 6);
    EXPECT_EQ(q.RecordCount(), 300);
    EXPECT_EQ(q.FieldByName("Article")->DataType(), ftWideString);
    EXPECT_EQ(q.FieldByName("Article")->Size(), 30);
    EXPECT_EQ(q.FieldByName("Description")->DataType(), ftWideMemo);
    EXPECT_EQ(q.FieldByName("Approved")->DataType(), ftBoolean);
    EXPECT_EQ(q.FieldByName("Article")->AsString(), "Äpfel 'rot'");
    EXPECT_EQ(q.FieldByName("Description")->AsString(), "Obst\nzweite Zeile");
    EXPECT_EQ(q.FieldByName("Qty")->AsInteger(), 3);
    EXPECT_DOUBLE_EQ(q.FieldByName("Price")->Value().toDouble(), 2.5);
    EXPECT_TRUE(q.FieldByName("Approved")->AsBoolean());
    EXPECT_EQ(q.FieldByName("Changed")->AsString().left(16), "2023-03-15 12:00");
    q.Next();
    EXPECT_EQ(q.FieldByName("Article")->AsString(), "50%_off");
    EXPECT_TRUE(q.FieldByName("Description")->IsNull());
    EXPECT_TRUE(q.FieldByName("Qty")->IsNull());
    EXPECT_FALSE(q.FieldByName("Approved")->AsBoolean());
    q.Last();
    EXPECT_EQ(q.FieldByName("Article")->AsString(), "A-0299");
    EXPECT_FALSE(q.CanModify());
    q.Close();

    // Text compares without case, as in Access, also beyond ASCII; wildcards stay literal.
    EXPECT_EQ(CountWhere(conn, "Article = :v", "ÄPFEL 'ROT'"), 1);
    EXPECT_EQ(CountWhere(conn, "Article = :v", "a-0007"), 1);
    EXPECT_EQ(CountWhere(conn, "UPPER(Article) LIKE :v ESCAPE '\\'", "50\\%\\_%"), 1);
    EXPECT_EQ(CountWhere(conn, "UPPER(Article) LIKE :v ESCAPE '\\'", "5_\\%%"), 1);
    EXPECT_EQ(CountWhere(conn, "Qty > :v", 297), 2);

    // The copy is read-only and private.
    TmrlQuery change(&conn);
    change.SetSQLText("DELETE FROM [Parts]");
    EXPECT_THROW(change.ExecSQL(), EDatabaseError);
    const QString copy = conn.Database().databaseName();
    EXPECT_EQ(QFileInfo(QFileInfo(copy).path()).permissions() & 0x0077, 0);
    conn.Close();
}

TEST(AccessImport, CopyIsRenewedWhenTheFileChanges)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("parts.mdb");
    WriteJetFile(file, {MenuTable()});
    const QString copy = ImportedAccessDatabase(file, String());
    const QDateTime made = QFileInfo(copy).lastModified();
    EXPECT_EQ(ImportedAccessDatabase(file, String()), copy);
    EXPECT_EQ(QFileInfo(copy).lastModified(), made);

    TJetTable menu = MenuTable();
    menu.Rows.push_back({"02", "Relais"});
    WriteJetFile(file, {menu});
    MarkFileChanged(file);
    TmrlDBConnection conn(file, ctUnknown);
    conn.Open();
    EXPECT_EQ(FirstValue(conn, "SELECT Text FROM [Menu Tree] WHERE Code = '02'").toString(),
              "Relais");
    conn.Close();
    QFile::remove(copy);
}

TEST(AccessImport, LaterFormatsAndConnectionStrings)
{
    struct TCase {
        int Version;
        const char* Name;
        TmrlDBConnectionType Kind;
    };
    const TCase cases[] = {{1, "a.mdb", ctAccess},
                           {1, "a.mde", ctAccess},
                           {2, "b.accdb", ctAccess2007},
                           {3, "c.accdb", ctAccess2007},
                           {5, "d.accdb", ctAccess2007}};
    QTemporaryDir dir;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString file = dir.filePath(c.Name);
        TJetFileOptions options;
        options.Version = c.Version;
        WriteJetFile(file, {MenuTable()}, options);
        KeepAsFuzzSeed(file, c.Kind == ctAccess2007 ? 3 : 1);
        TmrlDBConnection conn(file, ctUnknown);
        EXPECT_EQ(conn.ConnectionType(), c.Kind);
        conn.Open();
        EXPECT_EQ(FirstValue(conn, "SELECT Text FROM [Menu Tree]").toString(), "Schütze");
        conn.Close();
    }
    // A connection string with the Jet provider on such a file.
    TmrlDBConnection viaString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" +
                                   dir.filePath("a.mdb"),
                               ctADOConnectString);
    EXPECT_EQ(viaString.Driver(), TDBDriver::SQLite);
    viaString.Open();
    EXPECT_TRUE(viaString.TableExists("Menu Tree"));
    viaString.Close();
}

TEST(AccessImport, DatabasePasswordIsAskedForAndNeverShown)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("secret.mdb");
    TJetFileOptions options;
    options.Password = QStringLiteral("Geheim-äß");
    WriteJetFile(file, {MenuTable()}, options);
    KeepAsFuzzSeed(file, 4);

    TmrlDBConnection plain(file, ctUnknown);
    try {
        plain.Open();
        ADD_FAILURE() << "opened without the password";
    } catch (const EDBPasswordRequired& e) {
        EXPECT_TRUE(e.Message().contains(file));
    }
    EXPECT_FALSE(plain.Connected());
    // No prompt: stays closed, as after cancel.
    EXPECT_FALSE(LoginDBConnection(&plain));

    QStringList shown;
    SetDBMessagePresenter([&](const String&, const String& Text, TDBMsgIcon) { shown << Text; });
    QStringList answers = {"falsch", options.Password};
    std::vector<bool> passwordOnly;
    SetDBLoginPrompt([&](TmrlDBConnection*, bool PasswordOnly, String&, String& Password) {
        passwordOnly.push_back(PasswordOnly);
        if (answers.isEmpty())
            return false;
        Password = answers.takeFirst();
        return true;
    });
    TmrlDBConnection conn(file, ctUnknown);
    EXPECT_TRUE(LoginDBConnection(&conn));
    SetDBLoginPrompt(nullptr);
    SetDBMessagePresenter(nullptr);
    EXPECT_EQ(passwordOnly, std::vector<bool>({true, true}));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains("wrong")) << shown[0].toStdString();
    EXPECT_FALSE(shown[0].contains("falsch"));
    EXPECT_EQ(GetConnectionStringValue(conn.EngineConnectString(), "Jet OLEDB:Database Password"),
              options.Password);
    EXPECT_FALSE(MaskConnectionString(conn.EngineConnectString()).contains("Geheim"));
    EXPECT_TRUE(conn.TableExists("Menu Tree"));
    conn.Close();

    // The copy made with the password is not served without it.
    TmrlDBConnection again(file, ctUnknown);
    EXPECT_THROW(again.Open(), EDBPasswordRequired);
}

TEST(AccessImport, BadFilesNameTheFile)
{
    QTemporaryDir dir;
    const auto write = [&](const char* Name, const QByteArray& Bytes) {
        QFile f(dir.filePath(Name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Bytes);
        return f.fileName();
    };
    // A sound first page without password, then noise.
    QByteArray damaged(4096, '\0');
    const QByteArray head = QByteArray("\x00\x01\x00\x00", 4) + "Standard Jet DB" + '\0';
    damaged.replace(0, head.size(), head);
    damaged[0x14] = 1;
    ScrambleJetHeader(damaged);
    damaged += QByteArray(4096 * 3, '\x5a');
    struct TCase {
        QString File;
        const char* Says;
    };
    // A creation date no day number holds (found by fuzz_access: its conversion was undefined).
    QByteArray dated = damaged.left(4096);
    ScrambleJetHeader(dated);
    const double huge = -2.26974e+159;
    std::memcpy(dated.data() + 0x72, &huge, sizeof huge);
    ScrambleJetHeader(dated);
    const TCase cases[] = {
        {write("text.mdb", "not a database at all"), "is not an Access database"},
        {write("damaged.mdb", damaged), "cannot be read"},
        {write("dated.mdb", dated + damaged.mid(4096)), "Access database"},
        {dir.filePath("missing.accdb"), "does not exist"}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.File.toStdString());
        TmrlDBConnection conn(c.File, ctUnknown);
        try {
            conn.Open();
            ADD_FAILURE() << "opened";
        } catch (const EDatabaseError& e) {
            EXPECT_TRUE(e.Message().contains(c.File)) << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(c.Says)) << e.Message().toStdString();
        }
        EXPECT_FALSE(conn.Connected());
    }
}

// Empty files, text files and sound databases cut in half, under every name a database file
// has: the connection, its login and the Access import each refuse them naming the file, and no
// login is asked for (it could not mend the file). An empty Access file ended the program.
TEST(AccessImport, EmptyCutAndForeignFilesAreRefusedOnEveryOpen)
{
    TDBTestFolder folder;
    const String jet = folder.File(QStringLiteral("jet.mdb"));
    WriteJetFile(jet, {PartsTable(300), MenuTable()});
    const std::vector<TBadDatabaseFile> files = WriteBadDatabaseFiles(
        folder.Dir.path(),
        {QStringLiteral("MDB"), QStringLiteral("ACCDB"), QStringLiteral("sqlite")},
        {jet, WriteSoundSQLiteFile(folder, QStringLiteral("sqlite.sqlite"))});
    ASSERT_EQ(files.size(), 12u);
    int asked = 0;
    SetDBLoginPrompt([&](TmrlDBConnection*, bool, String&, String&) { return ++asked < 3; });
    for (const TBadDatabaseFile& bad : files) {
        SCOPED_TRACE(bad.File.toStdString());
        const bool access = !bad.File.endsWith(QStringLiteral(".sqlite"));
        for (const TmrlDBConnectionType kind : {ctUnknown, access ? ctAccess : ctSQLite}) {
            TmrlDBConnection conn(bad.File, kind);
            try {
                LoginDBConnection(&conn);
                ADD_FAILURE() << "opened as " << kind;
            } catch (const EDBNotADatabase& e) {
                EXPECT_TRUE(e.Message().contains(bad.File)) << e.Message().toStdString();
            }
            EXPECT_FALSE(conn.Connected());
        }
        if (access)
            try {
                QFile::remove(ImportedAccessDatabase(bad.File, String()));
                ADD_FAILURE() << "imported";
            } catch (const EDBNotADatabase& e) {
                EXPECT_TRUE(e.Message().contains(bad.File)) << e.Message().toStdString();
            }
    }
    SetDBLoginPrompt(nullptr);
    EXPECT_EQ(asked, 0);
    // The failed imports leave no connection behind.
    for (const QString& name : QSqlDatabase::connectionNames())
        EXPECT_FALSE(name.startsWith("mrl-import-")) << name.toStdString();
}

// The reader trusts the file; damaged pages can make it read through wild pointers. Such files
// end with an error naming the file, never with the host.
TEST(AccessImport, DamagedPagesNeverEndTheProgram)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("good.mdb");
    WriteJetFile(file, {PartsTable(40), MenuTable()});
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray good = in.readAll();
    const auto import = [&](const QByteArray& Bytes, const QString& Name) {
        QFile out(Name);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(Bytes);
        out.close();
        try {
            QFile::remove(ImportedAccessDatabase(Name, String()));
            return true;
        } catch (const EDatabaseError& e) {
            EXPECT_TRUE(e.Message().contains(Name)) << e.Message().toStdString();
            return false;
        }
    };
    // These bytes send the reader's page search through a null pointer.
    const std::pair<int, int> crash[] = {{16502, 34}, {15484, 187}, {8247, 6},   {9608, 123},
                                         {4334, 31},  {14561, 95},  {7222, 248}, {28545, 210}};
    QByteArray bad = good;
    for (const auto& [at, value] : crash)
        bad[at] = char(value);
    EXPECT_FALSE(import(bad, dir.filePath("crash.mdb")));
    // And a few more damaged copies.
    uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        bad = good;
        for (int k = 0; k < 8; ++k) {
            const char value = char(next());
            bad[int(4096 + next() % uint32_t(bad.size() - 4096))] = value;
        }
        import(bad, dir.filePath(QStringLiteral("bad%1.mdb").arg(round)));
    }
}

} // namespace
