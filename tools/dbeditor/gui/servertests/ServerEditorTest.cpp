// The editor against the PostgreSQL server of the test run: a data-link file made in the
// connection window, the password asked at the login and never written, and a table of 10,000
// records edited, filtered and changed by SQL, read back with psql.

#include "tools/dbeditor/gui/DataLinkDialog.h"
#include "tools/dbeditor/gui/MainForm.h"
#include "tools/dbeditor/gui/SQLDialog.h"

#include "database/library/core/DBDataset.h"
#include "database/library/core/DBLanguage.h"
#include "database/library/gui/DBGridModel.h"
#include "database/library/gui/RegisterDBLibGui.h"
#include "tools/dbeditor/core/EditorTexts.h"
#include "uicore/Dialogs.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

using namespace kvndb;

namespace {

// Gives one value the test server left in its state folder, trimmed so that a line end never
// becomes part of a host or port. A file that cannot be opened gives an empty string, and SetUp
// and TearDown read an empty "socket" as no server.
QString StateFile(const char* Name)
{
    QFile f(QString(MRL_PG_STATE) + "/" + Name);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
}

// What psql reads, as the test role.
QString EditorPsql(const QString& Sql)
{
    // psql runs as its own process with its own session, so it sees only what the editor has
    // committed. Sql travels as a single argument without a shell, so its quotes need no escaping.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // psql takes the password from this variable; without it, it would ask for one at a prompt
    // nobody answers.
    env.insert("PGPASSWORD", "mrl-test-pw");
    p.setProcessEnvironment(env);
    // -t and -A drop headings and padding, so that a count comes back as the bare text "10000" and
    // can be compared directly.
    p.start("psql", {"-h", StateFile("socket"), "-p", StateFile("port"), "-U", "mrltest", "-d",
                     "mrltest", "-tAc", Sql});
    // True once psql has ended, whatever its exit code. An SQL error goes to standard error, so
    // the caller sees an empty answer and its own comparison fails.
    EXPECT_TRUE(p.waitForFinished(-1));
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Gives each test a table of its own on the server, answers the editor's dialogs, and keeps
// folders and settings from which the test builds its form. The dialogs' texts and the number of
// password questions are kept for the test to check.
class ServerEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping leaves SetUp before Table has a name. TearDown still runs after a skip, and its
        // test for an empty Table relies on that.
        if (StateFile("socket").isEmpty())
            GTEST_SKIP() << "no PostgreSQL test server";
        const QString program = qEnvironmentVariable("MRL_PROGRAM_DIR");
        EditorTexts().SetProgramFolder(program);
        InitDBLanguage(program);
        RegisterDBLibGui();
        // The process id keeps test runs that share the server off each other's tables.
        Table = QString("kvndb_parts_%1").arg(QCoreApplication::applicationPid());
        // Every tenth record is a relay, so there are 1,000 of them and 9,000 fuses. The price
        // equals the running number: A-1 costs 1 and A-10000 costs 10000.
        EditorPsql(
            QString("DROP TABLE IF EXISTS %1; CREATE TABLE %1 (artno VARCHAR(20) PRIMARY KEY, "
                    "typ VARCHAR(40), price INTEGER); INSERT INTO %1 SELECT 'A-' || i, "
                    "CASE WHEN i % 10 = 0 THEN 'Relay' ELSE 'Fuse' END, i FROM "
                    "generate_series(1, 10000) i")
                .arg(Table));
        // A fatal failure here keeps the test body from running on a table that was not made or
        // filled.
        ASSERT_EQ(EditorPsql("SELECT COUNT(*) FROM " + Table), "10000");
        // Dialogs are answered here instead of waiting for a user. A text input is taken as the
        // password question and counted; other kinds are only recorded and given the same result.
        SetDialogAnswerer([this](TDialogRequest& R) {
            Requests << R.Caption + ": " + R.Text;
            if (R.Kind == TDialogKind::TextInput) {
                R.Value = "mrl-test-pw";
                ++PasswordsAsked;
            }
            R.Result = 1;
        });
        Folders.System = program + "/";
        // The home folder and both ini paths lie in the temporary folder, which goes away with the
        // fixture, so a run does not touch a user's settings.
        Folders.Home = Dir.filePath("home") + "/";
        Folders.SettingsFile = Folders.Home + "Kvndb.INI";
        Folders.DialogIniFile = Folders.Home + "kvndbdlg.ini";
        Settings.ProgType = ptKVNDB;
    }
    void TearDown() override
    {
        // The answerer holds a pointer to this fixture and has to go before the fixture does.
        SetDialogAnswerer({});
        if (!Table.isEmpty() && !StateFile("socket").isEmpty())
            EditorPsql("DROP TABLE IF EXISTS " + Table);
    }

    QTemporaryDir Dir;
    QString Table;
    QStringList Requests;
    int PasswordsAsked = 0;
    TEditorFolders Folders;
    TEditorSettings Settings;
};

} // namespace

TEST_F(ServerEditor, ADataLinkFileReachesTheServerAndTheTableIsEdited)
{
    const QString udl = Dir.filePath("server.udl");
    {
        TDataLinkDialog dialog;
        dialog.Kind()->setCurrentIndex(1);
        dialog.Host()->setText(StateFile("socket"));
        dialog.Port()->setText(StateFile("port"));
        dialog.Database()->setText("mrltest");
        dialog.User()->setText("mrltest");
        dialog.Password()->setText("mrl-test-pw");
        String message;
        // Tries the connection with the values in the fields, password included; the message is
        // shown if the test fails.
        EXPECT_TRUE(dialog.Test(message)) << message.toStdString();
        // The timer fires once the dialog's event loop runs, so accept reaches the open dialog.
        // Called directly before EditFile, it would have no open dialog to close.
        QTimer::singleShot(0, &dialog, &QDialog::accept);
        ASSERT_TRUE(dialog.EditFile(udl));
    }
    QFile file(udl);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // FF FE is the byte order mark of little-endian UTF-16.
    EXPECT_TRUE(bytes.startsWith("\xFF\xFE"));
    // This finds the password as plain bytes only. In UTF-16 a zero byte follows each of its
    // letters, so the text is decoded and searched again below.
    EXPECT_FALSE(bytes.contains(QString("mrl-test-pw").toUtf8()));
    // Two bytes of mark are stepped over, and the rest is halved because the length counts 16-bit
    // units.
    EXPECT_FALSE(QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                    (bytes.size() - 2) / 2)
                     .contains("mrl-test-pw"));

    auto f = std::make_unique<TMainForm>(Folders, Settings, ParseEditorCommandLine({}), "kvndb");
    f->TableChooser = [this](TmrlDBConnection*) { return Table; };
    ASSERT_TRUE(f->OpenDatabase(udl, ctUDL, Table, false));
    // The link file holds no password, so the login has to ask; one answer must do for the whole
    // opening.
    EXPECT_EQ(PasswordsAsked, 1);
    ASSERT_TRUE(f->ShownDataset());
    EXPECT_EQ(f->ShownDataset()->RecordCount(), 10000);

    // An edit in the grid.
    TDBGridModel* model = f->GridModel();
    // Columns are looked up by field name, so the test does not depend on the order of the grid.
    const int typ = model->ColumnOfField("typ");
    // The key of row 0 is read from the grid because no sort order is assumed; psql then looks for
    // this very record.
    const QString key =
        model->data(model->index(0, model->ColumnOfField("artno")), Qt::DisplayRole).toString();
    // The query that follows finds the new text only if setData has already written and committed
    // the record, without a move to another row.
    ASSERT_TRUE(model->setData(model->index(0, typ), "Edited", Qt::EditRole));
    EXPECT_EQ(EditorPsql(QString("SELECT typ FROM %1 WHERE artno = '%2'").arg(Table, key)),
              "Edited");

    // The relays filtered and deleted in one statement.
    f->SetFilterOn(true);
    f->FilterField()->setCurrentText("typ");
    f->FilterFunction()->setCurrentIndex(4); // equals
    f->FilterValue1()->setText("Relay");
    f->RunFilter();
    // Taken before the delete, as the dataset shows other records afterwards. It is compared with
    // the server's count and not with 1,000: had the record edited above been a relay, 999 would
    // be left.
    const int relays = f->ShownDataset()->RecordCount();
    EXPECT_EQ(
        relays,
        EditorPsql(QString("SELECT COUNT(*) FROM %1 WHERE typ = 'Relay'").arg(Table)).toInt());
    // Removes what the filter shows and nothing else: with 1,000 relays, 9,000 records must
    // remain.
    f->DeleteFilteredRecords();
    EXPECT_EQ(EditorPsql("SELECT COUNT(*) FROM " + Table).toInt(), 10000 - relays);
    f->SetFilterOn(false);

    // An UPDATE from the SQL window.
    TSQLDialog* sql = f->EnsureSQLDialog();
    // Runs inside the loop that FunctionSQL starts below. Without the final reject the window
    // would stay open and FunctionSQL would not return.
    QTimer::singleShot(0, sql, [&] {
        sql->Editor()->setPlainText(
            QString("UPDATE %1 SET price = 0 WHERE price < 100").arg(Table));
        sql->RunSQL();
        sql->reject();
    });
    f->FunctionSQL();
    // Any record the UPDATE missed keeps a price from 1 to 99 and is counted on the right side
    // only. The relays among those prices are gone, so about 90 records are set to 0.
    EXPECT_EQ(
        EditorPsql(QString("SELECT COUNT(*) FROM %1 WHERE price = 0").arg(Table)),
        EditorPsql(QString("SELECT COUNT(*) FROM %1 WHERE price < 100 OR price = 0").arg(Table)));
    // Two equal counts could both be zero; at least one changed record is required.
    EXPECT_NE(EditorPsql(QString("SELECT COUNT(*) FROM %1 WHERE price = 0").arg(Table)), "0");
}

TEST_F(ServerEditor, ReadOnlyWorkChangesNothingOnTheServer)
{
    // This string carries the password itself, unlike the link file of the test above.
    const QString connect = QString("Provider=PostgreSQL;Data Source=%1;Port=%2;Initial "
                                    "Catalog=mrltest;User ID=mrltest;Password=mrl-test-pw")
                                .arg(StateFile("socket"), StateFile("port"));
    // Set before the form is built, since the form receives Settings in its constructor.
    Settings.ReadOnly = true; // [SystemData] DBReadOnly=Yes
    auto f = std::make_unique<TMainForm>(Folders, Settings, ParseEditorCommandLine({}), "kvndb");
    ASSERT_TRUE(f->OpenDatabase(connect, ctADOConnectString, Table, false));
    TSQLDialog* sql = f->EnsureSQLDialog();
    QTimer::singleShot(0, sql, [&] {
        // Without a WHERE the statement would reach all 10,000 records. The fixture's prices start
        // at 1, so a single -1 on the server proves that it ran.
        sql->Editor()->setPlainText(QString("UPDATE %1 SET price = -1").arg(Table));
        sql->RunSQL();
        sql->reject();
    });
    f->FunctionSQL();
    EXPECT_EQ(EditorPsql(QString("SELECT COUNT(*) FROM %1 WHERE price = -1").arg(Table)), "0");
    // The grid has to refuse edits as well, not just the SQL window.
    EXPECT_TRUE(f->GridModel()->ReadOnly());
}
