// The module database's look-ups on every engine it meets: an SQLite file written through QtSql,
// an Access file (read through the library's import copy) and the PostgreSQL server of the test
// run. The same rows go into each; a column left out must fail the mapping check by its name.

#include "plugins/panel/core/DatabaseCheck.h"
#include "plugins/panel/core/ModuleDatabase.h"
#include "plugins/panel/core/PickerQueries.h"
#include "plugins/panel/core/ProjectFile.h"
#include "plugins/panel/core/tests/PanelTestSupport.h"

#include "database/library/core/DBConnection.h"
#include "database/library/core/tests/JetFileWriter.h"
#include "tests/testmain/TestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace panel;
using namespace paneltest;

namespace {

// The suite's parameter: SetUp, TearDown and Write branch on it, and the name generator at the end
// of the suite turns it into the test's suffix.
enum class TEngine {
    SQLite,
    Access,
    PostgreSQL
};

// Reads one small file of the test server's state folder. A file that is missing yields an empty
// string, so an empty "socket" stands for no server. Trimming keeps a trailing line break out of
// the connection string built from the value.
QString StateFile(const char* name)
{
    QFile f(QString(MRL_PG_STATE) + "/" + name);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
}

// The part of the connection string after the data source. Write stores it in the settings and
// also connects with it, so the fixture and the module reach the same database.
QString PgParams()
{
    return QString("Port=%1;Initial Catalog=mrltest;User ID=mrltest;Password=mrl-test-pw")
        .arg(StateFile("port"));
}

// Every role's column but the key (the key is the EAN column), less the one left out.
QStringList TableColumns(const QString& leftOut)
{
    QStringList columns;
    // Key is skipped because it shares the EAN column, and CREATE TABLE refuses two columns of one
    // name. The resulting order also fixes the order of the bound values.
    for (int i = 0; i < FieldRoleCount; ++i) {
        const auto role = static_cast<TFieldRole>(i);
        if (role != TFieldRole::Key && Column(role) != leftOut)
            columns << Column(role);
    }
    return columns;
}

// Looks a row's value up by column name, not by role, so that the writers can walk the column list
// alone. Description and Type each serve two columns, the general one and the panel one.
QString Value(const TModuleRow& r, const QString& column)
{
    using R = TFieldRole;
    const QMap<QString, QString> values = {{Column(R::EAN), r.Ean},
                                           {Column(R::Manufactor), r.Manufactor},
                                           {Column(R::CompFunction), r.CompFunction},
                                           {Column(R::Amps), r.Amps},
                                           {Column(R::Description), r.Description},
                                           {Column(R::PanelDescription), r.Description},
                                           {Column(R::Type), r.Type},
                                           {Column(R::PanelType), r.Type},
                                           {Column(R::Modules), r.Modules},
                                           {Column(R::Phases), r.Phases},
                                           {Column(R::PanelRows), r.PanelRows},
                                           {Column(R::SymbolSize), r.SymbolSize},
                                           {Column(R::Weight), r.Weight},
                                           {Column(R::CalcCode), "C1"}};
    // A column without an entry in the map gives a null string, so a role that is not listed still
    // gets its column, just without content.
    return values.value(column);
}

// Writes the rows into a table of a QtSql connection (SQLite or PostgreSQL).
void WriteSqlTable(const QSqlDatabase& db, const QString& table, const QStringList& columns,
                   const std::vector<TModuleRow>& rows)
{
    // The driver does the quoting, since the engines differ in it. PostgreSQL folds an unquoted
    // name to lower case, so PanelModules_1 would otherwise become panelmodules_1.
    const auto quote = [&](const QString& name, QSqlDriver::IdentifierType kind) {
        return db.driver()->escapeIdentifier(name, kind);
    };
    const QString name = quote(table, QSqlDriver::TableName);
    QSqlQuery q(db);
    // One test may write the table more than once, so an earlier one goes first; IF EXISTS covers
    // the first call.
    q.exec("DROP TABLE IF EXISTS " + name);
    QStringList defs, quoted, marks;
    for (const QString& c : columns) {
        quoted << quote(c, QSqlDriver::FieldName);
        // Text for all columns, numbers included: "40" and "2:2" are stored as they are written in
        // the rows.
        defs << quoted.last() + " VARCHAR(100)";
        marks << "?";
    }
    // A failed ASSERT marks the test as failed but returns from this function only, which is why
    // the function must be void.
    ASSERT_TRUE(q.exec("CREATE TABLE " + name + " (" + defs.join(',') + ")"))
        << q.lastError().text().toStdString();
    ASSERT_TRUE(q.prepare("INSERT INTO " + name + " (" + quoted.join(',') + ") VALUES (" +
                          marks.join(',') + ")"));
    for (const TModuleRow& r : rows) {
        // The placeholders are positional, so the values must be bound in the order of the column
        // list. After exec the binding starts again at the first placeholder, which lets one
        // prepared statement serve all rows.
        for (const QString& c : columns)
            q.addBindValue(Value(r, c));
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
}

void WriteAccessTable(const QString& file, const QString& table, const QStringList& columns,
                      const std::vector<TModuleRow>& rows)
{
    // The Access table is built up in memory and written as a whole file. Its text columns hold 50
    // characters, against 100 in the SQL tables, so test values have to fit the smaller size.
    TJetTable t;
    t.Name = table;
    for (const QString& c : columns)
        t.Columns.push_back({c, TJetColumnKind::Text, 50});
    for (const TModuleRow& r : rows) {
        // A row's values carry no names; their position ties them to t.Columns, so both loops walk
        // the same list.
        std::vector<QVariant> values;
        for (const QString& c : columns)
            values.push_back(Value(r, c));
        t.Rows.push_back(std::move(values));
    }
    WriteJetFile(file, {t});
}

// The shared rows. The arguments run EAN, maker, function, amps, description, type, then modules,
// phases and panel rows. "40'12" and the quoted breaker hold a single and a double quote to try
// the quoting of values. The tests count on these rows: a new one can change record counts and
// expected lists.
std::vector<TModuleRow> Rows()
{
    return {TModuleRow("4011", "Maker", "MCB", "16", "Breaker", "B16"),
            TModuleRow("40'12", "Maker", "MCB", "10", "Quoted \"breaker\"", "B10"),
            TModuleRow("5001", "Maker", "RCD", "40", "Residual", "F40", "2", "2"),
            TModuleRow("9001", "Maker", "EXTRA_RAIL", "", "Rail", "R1"),
            TModuleRow("7001", "Maker", "PANEL", "", "Panel", "P12", "12", "1", "1"),
            // No function: outside the base filter.
            TModuleRow("8001", "Maker", "", "16", "Unsorted", "U1")};
}

// Fixture for one engine per test. SetUp reads the settings, Write creates the table and enters it
// in Options, and Connect opens it through the module's own code. Write has to come before
// Connect, and again before a new Connect when the rows change.
class ModuleDatabaseEngines : public ::testing::TestWithParam<TEngine> {
protected:
    void SetUp() override
    {
        // Skipping here leaves out the test body, but TearDown still runs and therefore asks for
        // the socket again.
        if (GetParam() == TEngine::PostgreSQL && StateFile("socket").isEmpty())
            GTEST_SKIP() << "no PostgreSQL test server";
        TSettingsExtras extras;
        ASSERT_TRUE(ReadSettings(Kit.Env, Options, extras)) << Kit.Messages.join('|').toStdString();
    }

    void TearDown() override
    {
        // Only the PostgreSQL table lies outside the temporary folder and has to be dropped. Table
        // is empty when the test never got to Write.
        if (GetParam() == TEngine::PostgreSQL && !Table.isEmpty() &&
            !StateFile("socket").isEmpty()) {
            TmrlDBConnection conn("Provider=PostgreSQL;Data Source=" + StateFile("socket") + ";" +
                                      PgParams(),
                                  ctADOConnectString);
            conn.Open();
            QSqlQuery(conn.Database()).exec("DROP TABLE IF EXISTS " + conn.QuoteTableName(Table));
        }
    }

    // Writes the rows on the engine and points the settings at them.
    void Write(const std::vector<TModuleRow>& rows, const QString& leftOut = {})
    {
        // One list serves both the table definition and the values, so leaving out a column drops
        // it from both.
        const QStringList columns = TableColumns(leftOut);
        TDatabaseSetting& s = Options.DBSetting;
        switch (GetParam()) {
        case TEngine::SQLite: {
            Table = "Modules";
            const QString file = Dir.File("modules.sqlite");
            // A second Write in the same test starts with a new file; on the first there is
            // nothing to remove and the result is ignored.
            QFile::remove(file);
            {
                // The block ends the life of db before removeDatabase is called. Qt warns that the
                // connection is still in use if a handle to it remains, and the fixed connection
                // name is needed again by the next Write.
                QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "panel_fixture");
                db.setDatabaseName(file);
                EXPECT_TRUE(db.open());
                WriteSqlTable(db, Table, columns, rows);
            }
            QSqlDatabase::removeDatabase("panel_fixture");
            s.Provider = "SQLite";
            s.DataSource = file;
            s.Params = "";
            break;
        }
        case TEngine::Access: {
            Table = "Modules";
            const QString file = Dir.File("modules.mdb");
            WriteAccessTable(file, Table, columns, rows);
            s.Provider = "Microsoft.Jet.OLEDB.4.0";
            s.DataSource = file;
            s.Params = "Persist Security Info=False";
            break;
        }
        // The process id in the table name keeps test runs on one server apart: process 4321 works
        // on PanelModules_4321. Within a process the name stays the same, so WriteSqlTable drops
        // the table of the Write before.
        case TEngine::PostgreSQL: {
            // Mixed case: the names reach the server quoted.
            Table = QString("PanelModules_%1").arg(QCoreApplication::applicationPid());
            s.Provider = "PostgreSQL";
            s.DataSource = StateFile("socket");
            s.Params = PgParams();
            TmrlDBConnection conn("Provider=PostgreSQL;Data Source=" + s.DataSource + ";" +
                                      s.Params,
                                  ctADOConnectString);
            conn.Open();
            ASSERT_TRUE(conn.Connected());
            WriteSqlTable(conn.Database(), Table, columns, rows);
            break;
        }
        }
        s.TableName = Table;
    }

    // The mapping is checked only when the connection succeeded. On failure the reasons are in
    // Messages, which the callers print.
    bool Connect()
    {
        return Db.ConnectModuleDatabase() && Db.CheckFieldMapping(THostDatabaseSetup{}, false);
    }

    // Members are initialised in this order, and it matters: Kit takes the path of Dir, and Db
    // takes Options and reports into Messages, so those must stand before them.
    mrltest::TempDir Dir;
    TKit Kit{Dir.Path(), MappedWeight()};
    TConfigOption Options;
    QStringList Messages;
    TDataModule1 Db{Options, Text, [this](const QString& m) { Messages << m; }};
    QString Table;
};

TEST_P(ModuleDatabaseEngines, LooksUpModulesFavouritesAndProjects)
{
    Write(Rows());
    ASSERT_TRUE(Connect()) << Messages.join('|').toStdString();

    // A module by its number, and the default for one the table lacks.
    EXPECT_EQ(Db.FieldValue("4011", Options.Field(TFieldRole::Description), "-1"), "Breaker");
    EXPECT_EQ(Db.FieldValue("5001", Options.Field(TFieldRole::Modules), "-1"), "2");
    EXPECT_EQ(Db.FieldValue("40'12", Options.Field(TFieldRole::Type), "-1"), "B10");
    // "4099" is in no row, so the default passed in comes back.
    EXPECT_EQ(Db.FieldValue("4099", Options.Field(TFieldRole::Type), "-1"), "-1");

    // The module table under the base filter, found by number, read by role code.
    ASSERT_TRUE(Db.OpenModuleTable(false)) << Messages.join('|').toStdString();
    // Five of the six rows: 8001 has no function and falls outside the base filter.
    EXPECT_EQ(Db.RecordCount(), 5);
    ASSERT_TRUE(Db.Locate(Options.Field(TFieldRole::EAN), "5001"));
    // The role codes are accepted in either case, here "fcom" and "FAMP".
    EXPECT_EQ(Db.GetModuleField("fcom"), "RCD");
    EXPECT_EQ(Db.GetModuleField("FAMP"), "40");

    // Modules and extras, the panel row kept out of both.
    const auto functions = [&](const QString& mode) {
        QStringList list;
        // EXPECT and not ASSERT, because a lambda that returns a value cannot hold a fatal
        // assertion.
        EXPECT_TRUE(Db.OpenQuery(Db.BuildModuleQuery(mode))) << Messages.join('|').toStdString();
        for (Db.First(); !Db.Eof(); Db.Next())
            list << Db.GetModuleField("FCOM");
        return list;
    };
    // The empty mode gives 4011, 40'12 and 5001; "LIKE" gives the extras, here 9001 alone. The
    // panel 7001 is in neither list.
    EXPECT_EQ(functions(""), (QStringList{"MCB", "MCB", "RCD"}));
    EXPECT_EQ(functions("LIKE"), QStringList{"EXTRA_RAIL"});

    // The favourites' EAN is bound: a quote is matched as text, and an unknown one finds nothing.
    const struct {
        QString Ean;
        int Count;
        QString Description;
    } favourites[] = {{"4011", 1, "Breaker"},
                      {"40'12", 1, "Quoted \"breaker\""},
                      {"4011' OR '1'='1", 0, {}},
                      {"4099", 0, {}}};
    for (const auto& c : favourites) {
        ASSERT_TRUE(Db.OpenQuery(Db.BuildFavoriteQuery(c.Ean))) << c.Ean.toStdString();
        // The count is fatal so that the description below is read only from a record that exists.
        ASSERT_EQ(Db.RecordCount(), c.Count) << c.Ean.toStdString();
        if (c.Count) {
            EXPECT_EQ(Db.GetModuleField("FDES"), c.Description);
        }
    }

    // A project written and read again finds its modules through the same look-ups.
    TPanelProject written, read;
    std::vector<TModuleRow> rows;
    // Besides the project this delivers the module rows belonging to it. They replace the table's
    // content, hence the second Write and Connect before the project is loaded.
    GenerateProject(written, 2, 6, 2, Kit.Images, &rows);
    Write(rows);
    ASSERT_TRUE(Connect()) << Messages.join('|').toStdString();
    TProjectFileContext context;
    context.Options = &Options;
    context.ModuleName = "Tessaro";
    context.ModuleVersion = "1.0.0.1";
    context.Text = Text;
    // Loading looks the modules up through Db, that is, in the table just written on the engine
    // under test.
    context.Lookup = &Db;
    context.ProjectDataKeys = {
        QStringList{"Customer"}, {"Project no."}, {"Constructor"}, {"Approved by"}, {"Date"}};
    QString error;
    const QString file = Dir.File("engine.TSRP");
    ASSERT_TRUE(WriteProjectFile(written, context, file, error)) << error.toStdString();
    const TLoadResult r = LoadPanelFile(file, context, read);
    ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    // An empty warning shows that no module of the project was missing from the database.
    EXPECT_TRUE(r.MissingModulesWarning.isEmpty()) << r.MissingModulesWarning.toStdString();
    EXPECT_TRUE(read.Tree == written.Tree);
    EXPECT_EQ(read.Extras, written.Extras);
}

TEST_P(ModuleDatabaseEngines, MissingColumnFailsTheCheckByName)
{
    for (const QString& column : {Column(TFieldRole::Weight), Column(TFieldRole::Amps)}) {
        // Clearing the list in each pass makes the count of one below refer to this column alone.
        Messages.clear();
        Write(Rows(), column);
        // The two steps of Connect are called apart: connecting must succeed without the column,
        // and only the mapping check may fail.
        ASSERT_TRUE(Db.ConnectModuleDatabase()) << Messages.join('|').toStdString();
        EXPECT_FALSE(Db.CheckFieldMapping(THostDatabaseSetup{}, false));
        // Fatal, since the next line reads the first message.
        ASSERT_EQ(Messages.size(), 1);
        EXPECT_EQ(Messages[0], "Error! Databasefield '" + column + "' not found in the database.");
    }
}

TEST_P(ModuleDatabaseEngines, PickerStatementsAndRecordSearchBindTheirValues)
{
    std::vector<TModuleRow> rows = Rows();
    // This row adds a second maker, with both kinds of quote in its name, and a three-phase MCB;
    // the next adds a second panel with quotes in its description and "2:2" as panel rows.
    rows.push_back(TModuleRow("4013", "Ot\"her'", "MCB", "16", "Small", "C16", "1", "3"));
    rows.push_back(TModuleRow("7002", "Maker", "PANEL", "", "Panel \"2\"", "P24", "24", "", "2:2",
                              "600X800X200"));
    Write(rows);
    ASSERT_TRUE(Connect()) << Messages.join('|').toStdString();
    // "* All *" is the choice that means no restriction. With it the MCB phases are 1 and 3; with
    // the maker Ot"her' only 3 is left.
    const TPickerQueries q(Db, Options, "* All *");
    const auto column = [&](const TStatement& s, const char* code) {
        QStringList values;
        EXPECT_TRUE(Db.OpenQuery(s)) << Messages.join('|').toStdString();
        for (Db.First(); !Db.Eof(); Db.Next())
            values << Db.GetModuleField(code);
        return values;
    };
    // MCB stands in three rows but is listed once; PANEL and the row without a function are not
    // offered.
    EXPECT_EQ(column(q.Functions(), "FCOM"), (QStringList{"EXTRA_RAIL", "MCB", "RCD"}));
    EXPECT_EQ(column(q.Phases("MCB", "* All *"), "FPHA"), (QStringList{"1", "3"}));
    EXPECT_EQ(column(q.Phases("MCB", "Ot\"her'"), "FPHA"), QStringList{"3"});
    // The 16 A of 4013 does not count here, as it has another maker and three phases; 10 and 16
    // come from 40'12 and 4011.
    EXPECT_EQ(column(q.Amps("MCB", "Maker", "1"), "FAMP"), (QStringList{"10", "16"}));
    EXPECT_EQ(column(q.PanelModules("Maker"), "FPAN"), (QStringList{"1", "2:2"}));
    const QString type = Options.Field(TFieldRole::Type);
    // "B" finds the types B10 and B16. The longer text after it would match many rows if it became
    // part of the statement; bound as a value it matches none.
    EXPECT_EQ(column(q.RecordSelection(TComponentMode::cm_Module, type, "B"), "FEAN"),
              (QStringList{"40'12", "4011"}));
    EXPECT_TRUE(column(q.RecordSelection(TComponentMode::cm_Module, type, "B1' OR '1'='1"), "FEAN")
                    .isEmpty());
    // The double quote in the search text tells 7002, Panel "2", from 7001, whose description is
    // plain Panel.
    EXPECT_EQ(column(q.RecordSelection(TComponentMode::cm_Panel,
                                       Options.Field(TFieldRole::Description), "Panel \""),
                     "FEAN"),
              QStringList{"7002"});
}

// The returned name becomes the end of the test name, as in
// LooksUpModulesFavouritesAndProjects/Access. It must be unique within the suite.
INSTANTIATE_TEST_SUITE_P(, ModuleDatabaseEngines,
                         ::testing::Values(TEngine::SQLite, TEngine::Access, TEngine::PostgreSQL),
                         [](const ::testing::TestParamInfo<TEngine>& p) {
                             switch (p.param) {
                             case TEngine::SQLite:
                                 return std::string("SQLite");
                             case TEngine::Access:
                                 return std::string("Access");
                             default:
                                 return std::string("PostgreSQL");
                             }
                         });

} // namespace

namespace {

// The check's write-back: one bound UPDATE of the record with the key; a doublet key and a
// connection that cannot be modified are refused and change nothing.
TEST_P(ModuleDatabaseEngines, CheckWritesBackOneRecord)
{
    // The additional row gives 4011 a second record, the doublet that the write-back must refuse.
    std::vector<TModuleRow> rows = Rows();
    rows.push_back(TModuleRow("4011", "Other", "MCB", "20", "Doublet", "B20"));
    Write(rows);
    ASSERT_TRUE(Connect()) << Messages.join('|').toStdString();
    const QString amps = Options.Field(TFieldRole::Amps);
    String error;
    // The module reads through a read-only connection (an Access file through its copy).
    EXPECT_FALSE(
        WriteFieldValueToDatabase(*Db.Connection(), Options, "5001", amps, "63", Text, error));
    EXPECT_EQ(error, Text(351));
    // The remaining steps need a connection that can be modified, which is opened for SQLite and
    // PostgreSQL only.
    if (GetParam() == TEngine::Access)
        return;
    // A second connection beside the module's own; the false as last argument asks for one that is
    // not read-only.
    TmrlDBConnection writable(Options.DBSetting.ConnString, ctADOConnectString, false);
    writable.Open();
    ASSERT_TRUE(writable.Connected());
    // Key and value both contain quotes, so the update succeeds only if they reach the engine as
    // plain text.
    ASSERT_TRUE(WriteFieldValueToDatabase(writable, Options, "40'12", amps, "1'6\"", Text, error))
        << error.toStdString();
    // Two records carry 4011, so neither is changed and text 554 is given.
    EXPECT_FALSE(WriteFieldValueToDatabase(writable, Options, "4011", amps, "99", Text, error));
    EXPECT_EQ(error, Text(554));
    EXPECT_FALSE(WriteFieldValueToDatabase(writable, Options, "4099", amps, "99", Text, error));
    // Only the start is compared, as the message for an unknown number may go on after text 304.
    EXPECT_TRUE(error.startsWith(Text(304))) << error.toStdString();
    // Read through the module's connection, not the one that wrote, so the new value must have
    // reached the database itself.
    QSqlQuery q(Db.Connection()->Database());
    ASSERT_TRUE(q.exec("SELECT " + Db.Quote(Options.Field(TFieldRole::EAN)) + "," + Db.Quote(amps) +
                       " FROM " + Db.QuoteTable(Options.DBSetting.TableName)));
    QStringList all;
    while (q.next())
        all << q.value(0).toString() + "=" + q.value(1).toString();
    // The SELECT has no ORDER BY, so the engines may deliver the rows in different orders.
    all.sort();
    // Only 40'12 changed, from 10 to 1'6". 5001 keeps 40 despite the refused 63, and both records
    // of 4011 keep their 16 and 20. Panel and rail have no amps and end in an empty value.
    EXPECT_EQ(all, (QStringList{"40'12=1'6\"", "4011=16", "4011=20", "5001=40", "7001=", "8001=16",
                                "9001="}));
}

} // namespace
