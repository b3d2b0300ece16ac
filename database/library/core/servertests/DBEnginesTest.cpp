// The same finds, filters and edits over every engine the library drives.

#include "database/library/core/DBConnection.h"
#include "database/library/core/DBFilter.h"
#include "database/library/core/DBLookup.h"
#include "database/library/core/DataBaseSetup.h"
#include "database/library/core/ErrorCapture.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The suite's parameter: two databases, each reached directly and through ODBC. Some checks below
// hold for the direct two alone.
enum class TEngine {
    SQLite,
    PostgreSQL,
    OdbcSQLite,
    OdbcPostgreSQL
};

// The name becomes part of the table name and of the test's name, so it must differ per engine and
// keep to letters, digits and underscores.
std::string EngineName(TEngine E)
{
    switch (E) {
    case TEngine::SQLite:
        return "SQLite";
    case TEngine::PostgreSQL:
        return "PostgreSQL";
    case TEngine::OdbcSQLite:
        return "OdbcSQLite";
    case TEngine::OdbcPostgreSQL:
        return "OdbcPostgreSQL";
    }
    return "";
}

// A file that cannot be opened and an empty one both give an empty string, which the fixtures read
// as "not there". Trimming drops a line end that would otherwise get into a connect string.
QString StateFile(const char* Name)
{
    QFile f(QString(MRL_PG_STATE) + "/" + Name);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
}

QString PgConnection(const QString& Password = "mrl-test-pw")
{
    return QString("Provider=PostgreSQL;Data Source=%1;Port=%2;Initial Catalog=mrltest;User "
                   "ID=mrltest;Password=%3")
        .arg(StateFile("socket"), StateFile("port"), Password);
}

// Gives each test a fresh seven-row table in the engine under test, a setup that maps its columns
// and an open dialog on it. Tests change the rows freely, since SetUp builds the table anew for
// each of them.
class DBEngines : public ::testing::TestWithParam<TEngine> {
protected:
    void SetUp() override
    {
        const TEngine engine = GetParam();
        const bool server = engine == TEngine::PostgreSQL || engine == TEngine::OdbcPostgreSQL;
        // Skipping here leaves out the test body, but TearDown still runs, with neither a dialog
        // nor a connection made.
        if (server && StateFile("socket").isEmpty())
            GTEST_SKIP() << "no PostgreSQL test server: "
                         << (StateFile("skip").isEmpty()
                                 ? std::string("the fixture did not start it")
                                 : StateFile("skip").toStdString());
        // Each engine and test process its own table: the PostgreSQL runs share one database,
        // and ctest runs the tests side by side.
        Table = QString::fromStdString("Parts_" + EngineName(engine)) + u'_' +
                QString::number(QCoreApplication::applicationPid());
        const QString file = Dir.filePath("parts.sqlite");
        QString connect;
        switch (engine) {
        case TEngine::SQLite: {
            // This connection has no connect string; it serves to create the file and ends with
            // the block, before the tested connection opens that file.
            TmrlDBConnection create(QString(), ctADOConnectString);
            create.CreateAccessDatabase(file, 0);
            connect = "Provider=SQLite;Data Source=" + file;
            break;
        }
        case TEngine::PostgreSQL:
            connect = PgConnection();
            break;
        case TEngine::OdbcSQLite: {
            // The ODBC driver gets a database made by the library itself, as in the direct case,
            // and differs just in the connect string.
            TmrlDBConnection create(QString(), ctADOConnectString);
            create.CreateAccessDatabase(file, 0);
            connect = "Driver={SQLite3};Database=" + file;
            break;
        }
        case TEngine::OdbcPostgreSQL:
            connect =
                QString(
                    "Driver={PostgreSQL "
                    "Unicode};Servername=%1;Port=%2;Database=mrltest;Uid=mrltest;Pwd=mrl-test-pw")
                    .arg(StateFile("socket"), StateFile("port"));
            break;
        }
        auto conn = std::make_unique<TmrlDBConnection>(connect, ctADOConnectString);
        conn->Open();
        ASSERT_TRUE(conn->Connected());
        // Process ids come round again, so a table left by a run that broke off may bear the same
        // name.
        Exec(conn.get(), "DROP TABLE IF EXISTS " + conn->QuoteTableName(Table));
        Exec(conn.get(), QString("CREATE TABLE %1 (%2 VARCHAR(20) PRIMARY KEY, %3 VARCHAR(40), %4 "
                                 "VARCHAR(200), %5 VARCHAR(20))")
                             .arg(conn->QuoteTableName(Table), conn->QuoteFieldName("ARTNO"),
                                  conn->QuoteFieldName("TYP"), conn->QuoteFieldName("DESCR"),
                                  conn->QuoteFieldName("STATUS")));
        // The rows come in pairs that a careless comparison would mix up: "100%" with "100
        // pieces", "a_b" with "axb", and "Äpfel" with "ÄPFEL", which differ in the case of letters
        // outside ASCII too.
        const QStringList rows[] = {
            {"A-1", "It's", "quote", "approved"}, {"A-2", "100%", "percent", ""},
            {"A-3", "a_b", "underscore", ""},     {"A-4", "Äpfel", "lower", "approved"},
            {"A-5", "ÄPFEL", "upper", ""},        {"A-6", "100 pieces", "plain", ""},
            {"A-7", "axb", "plain", ""}};
        for (const QStringList& r : rows) {
            // The values are bound, so the apostrophe in "It's" needs no quoting here.
            QSqlQuery q(conn->Database());
            ASSERT_TRUE(q.prepare(
                QString("INSERT INTO %1 VALUES (?, ?, ?, ?)").arg(conn->QuoteTableName(Table))));
            for (const QString& v : r)
                q.addBindValue(v);
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        }
        // The setup owns the connection from here on and conn is empty; tests reach it through
        // Setup.DBConnection().
        Setup.SetDBConnection(std::move(conn));
        // The table was created with capitals in its name, so opening it in small letters makes
        // the library find the real spelling.
        Setup.SetTableName(Table.toLower());
        // Mapped names in other letter case than the columns.
        Setup.SetText("ArticleField", "artno");
        Setup.SetText("TypeField", "typ");
        Setup.SetText("ApprovedField", "Status");
        // The rows hold "approved" in small letters, so A-1 and A-4 count as approved only if case
        // is ignored.
        Setup.SetText("ApprovedValues", "APPROVED");
        // With this flag an approved record refuses edits, which the edit test tries on A-4.
        Setup.SetFlag("ApprovedReadOnly", true);
        // The dialog keeps working with the setup behind this pointer, so Setup is declared before
        // Dlg and outlives it.
        Dlg = std::make_unique<TDBDlg>(&Setup);
        ASSERT_TRUE(Dlg->TableOpen());
    }
    void TearDown() override
    {
        // The dialog goes first, because a dataset still open on the table could block the DROP.
        Dlg.reset();
        // Both tests are needed: after a skipped or failed SetUp there may be no connection to
        // drop the table with.
        if (Setup.DBConnection() && Setup.DBConnection()->Connected())
            Exec(Setup.DBConnection(), "DROP TABLE " + Setup.DBConnection()->QuoteTableName(Table));
    }
    static void Exec(TmrlDBConnection* Conn, const QString& Sql)
    {
        // A failed statement is reported with its text but does not end the test, so clean-up
        // steps after it still run.
        QSqlQuery q(Conn->Database());
        EXPECT_TRUE(q.exec(Sql)) << Sql.toStdString() << ": " << q.lastError().text().toStdString();
    }
    // The -1 for "no dataset shown" keeps that case apart from an empty result.
    int Count() { return Dlg->ShownDataset() ? Dlg->ShownDataset()->RecordCount() : -1; }

    // Declared first and so destroyed last: the folder with the SQLite file is removed after the
    // setup and its connection are gone.
    QTemporaryDir Dir;
    QString Table;
    TDataBaseSetup Setup;
    std::unique_ptr<TDBDlg> Dlg;
};

TEST_P(DBEngines, FindsFiltersAndEdits)
{
    // Exact finds: apostrophes and letter case are data.
    EXPECT_EQ(Dlg->FindArticleRecord("A-1"), 1);
    // TYP is no key here; the find goes by whichever field is named and must carry the apostrophe
    // through.
    EXPECT_TRUE(Dlg->FindRecord("It's", "TYP"));
    // The table holds "Äpfel" and "ÄPFEL" but no spelling in small letters alone, so a find that
    // ignored case would succeed here.
    EXPECT_FALSE(Dlg->FindRecord("äpfel", "TYP"));
    EXPECT_TRUE(Dlg->FindRecord("ÄPFEL", "TYP"));
    EXPECT_EQ(Dlg->GetFieldText("ARTNO"), "A-5");

    // Begins-with and contains: "%" and "_" match themselves; LIKE keeps letter case.
    const struct {
        const char* Value;
        // False asks for values that begin with Value, true for values that hold it anywhere.
        bool Contains;
        int Rows;
    } likes[] = {{"100%", false, 1}, {"100", false, 2}, {"a_b", false, 1}, {"a_", false, 1},
                 {"Äp", false, 1},   {"PFEL", true, 1}, {"'", true, 1},    {"", false, 7}};
    // As a wildcard, "%" would let "100%" bring A-6 as well, and "_" would let "a_b" bring "axb";
    // each must give one row. "100" rightly gives both A-2 and A-6, "Äp" leaves out "ÄPFEL", and
    // the empty text gives all seven rows.
    for (const auto& l : likes) {
        SCOPED_TRACE(l.Value);
        Dlg->RunSimpleQuery("TYP", QString::fromUtf8(l.Value), false, l.Contains);
        EXPECT_EQ(Count(), l.Rows);
    }

    // Field=value selections, a null-or-empty test and an injection attempt.
    EXPECT_TRUE(Dlg->SelectOrQuery({"ARTNO=A-1", "artno=A-3"}));
    // Several selections are joined by OR, and the field name counts in either letter case: A-1
    // and A-3.
    EXPECT_EQ(Count(), 2);
    // Pasted into the statement, the OR part would be true for every row. Taken as one value it
    // matches no article, so the call reports false.
    EXPECT_FALSE(Dlg->SelectOrQuery({"ARTNO=x' OR '1'='1"}));

    // Case-insensitive locate in the shown rows.
    Dlg->ShowAllRecords();
    ASSERT_TRUE(Dlg->ShownDataset()->Locate("TYP", {"äpfel"}, loCaseInsensitive));
    // A-4 and A-5 both match without regard to case; the first of them in the shown order is
    // taken.
    EXPECT_EQ(Dlg->GetFieldText("ARTNO"), "A-4");

    // The approved and obsolete filters: values bound, compared without regard to case.
    Setup.SetText("ObsoleteField", "descr");
    // The semicolon separates two values. "LOWER" meets the DESCR of A-4, while "o'k" meets no row
    // and is there for its apostrophe.
    Setup.SetText("ObsoleteValues", "LOWER;o'k");
    // The dialog was made before the obsolete field was set, so its filters have to be built
    // again.
    Dlg->InitComponentFilters();
    Dlg->ShowAllRecords();
    // The test sets the state of the box and calls the click handler itself, as a window would
    // after a click.
    Dlg->Controls.chkApproved = cbChecked;
    Dlg->chkApprovedClick();
    // A-1 and A-4 are approved. Checking the obsolete box next takes A-4 away, since its DESCR is
    // "lower", and leaves A-1.
    EXPECT_EQ(Count(), 2);
    Dlg->Controls.chkObsolete = cbChecked;
    Dlg->chkObsoleteClick();
    EXPECT_EQ(Count(), 1);
    EXPECT_TRUE(Dlg->ShownDataset()->Locate("ARTNO", {"A-1"}, 0));
    // Both boxes change before a single ApplyRecordFilter, without the click handlers; the full
    // seven rows must come back.
    Dlg->Controls.chkApproved = Dlg->Controls.chkObsolete = cbUnchecked;
    Dlg->ApplyRecordFilter();
    EXPECT_EQ(Count(), 7);

    // Edits: approved records stay read-only; others reach the database.
    EXPECT_FALSE(Dlg->UpdateRecord("A-4", false));
    // An edit takes three steps: UpdateRecord picks the record, UpdateFieldByName sets values and
    // PostRecord writes them. False as the second argument means an existing record, true a new
    // one with that article.
    ASSERT_TRUE(Dlg->UpdateRecord("A-2", false));
    ASSERT_TRUE(Dlg->UpdateFieldByName("descr", "50% 'off'"));
    ASSERT_TRUE(Dlg->PostRecord());
    // The new article holds an apostrophe and an underscore, so key values go through the insert
    // and the later find as plain data.
    ASSERT_TRUE(Dlg->UpdateRecord("N'ew_1", true));
    ASSERT_TRUE(Dlg->UpdateFieldByName("TYP", "Birne"));
    ASSERT_TRUE(Dlg->PostRecord());
    // The value is read back by a separate statement, which shows that it reached the database and
    // not just the dialog's dataset.
    QSqlQuery q(Setup.DBConnection()->Database());
    ASSERT_TRUE(q.exec(QString("SELECT %1 FROM %2 WHERE %3 = 'A-2'")
                           .arg(Setup.DBConnection()->QuoteFieldName("DESCR"),
                                Setup.DBConnection()->QuoteTableName(Table),
                                Setup.DBConnection()->QuoteFieldName("ARTNO"))));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "50% 'off'");
    EXPECT_TRUE(Dlg->FindRecord("Birne", "TYP"));
    EXPECT_EQ(Dlg->GetFieldText("ARTNO"), "N'ew_1");
}

// Every row of the open dataset: "name=value" of each field in order.
std::vector<QStringList> RowsOf(TmrlDataset& D)
{
    std::vector<QStringList> rows;
    // Starts from the first record wherever D stood, and leaves D at its end.
    for (D.First(); !D.Eof(); D.Next()) {
        QStringList row;
        for (int i = 0; i < D.FieldCount(); ++i)
            row << D.Fields(i)->FieldName() + u'=' + D.Fields(i)->AsString();
        rows.push_back(row);
    }
    return rows;
}

// Compares a query that is closed and opened again with one made for the occasion. They must agree
// for changing values and even after the table has been replaced by one with other columns.
TEST_P(DBEngines, AStatementOpenedAgainReadsWhatAFreshOneReads)
{
    TmrlDBConnection* conn = Setup.DBConnection();
    const QString table = conn->QuoteTableName(Table);
    const QString sql =
        QString("SELECT * FROM %1 WHERE %2 = :Value").arg(table, conn->QuoteFieldName("ARTNO"));
    TmrlQuery kept(conn);
    kept.SetSQLText(sql);
    // The same look-up through the statement kept from the last opening and through a new one.
    const auto both = [&](const QString& Value) {
        // On the first call kept has not been opened yet, so Close must also do on a query that is
        // not open.
        kept.Close();
        kept.SetParam(0, Value);
        kept.Open();
        TmrlQuery fresh(conn);
        fresh.SetSQLText(sql);
        fresh.SetParam(0, Value);
        fresh.Open();
        const std::vector<QStringList> rows = RowsOf(kept);
        // Fields are compared by name, value and position, so a kept statement with an outdated
        // column list would show up.
        EXPECT_EQ(rows, RowsOf(fresh));
        return rows;
    };
    const struct {
        const char* Value;
        size_t Rows;
    } finds[] = {{"A-1", 1}, {"A-5", 1}, {"none", 0}, {"A-1", 1}, {"a-1", 0}, {"x' OR '1'='1", 0}};
    // "A-1" comes back after other values and an empty result, which would bring out rows left
    // from an earlier opening. "a-1" finds nothing, because the key is compared with its letter
    // case.
    for (const auto& f : finds) {
        SCOPED_TRACE(f.Value);
        EXPECT_EQ(both(QString::fromUtf8(f.Value)).size(), f.Rows);
    }
    // Index 1 is the second column, TYP, in the order the table was created with.
    EXPECT_EQ(both("A-4").at(0).at(1), QString::fromUtf8("TYP=Äpfel"));

    // The table made again under the kept statement: other columns in another order.
    Exec(conn, "DROP TABLE " + table);
    // Three columns now instead of four, with ARTNO moved from first to second place; the kept
    // statement was made for the old layout.
    Exec(conn, QString("CREATE TABLE %1 (%2 VARCHAR(40), %3 VARCHAR(20) PRIMARY KEY, %4 "
                       "VARCHAR(10))")
                   .arg(table, conn->QuoteFieldName("TYP"), conn->QuoteFieldName("ARTNO"),
                        conn->QuoteFieldName("EXTRA")));
    Exec(conn, "INSERT INTO " + table + " VALUES ('Relay', 'A-1', 'x')");
    const std::vector<QStringList> rows = both("A-1");
    ASSERT_EQ(rows.size(), 1u);
    // Upper case on both sides leaves the letter case of names and values out of this check, so
    // that column order and contents decide.
    EXPECT_EQ(rows[0].join(u';').toUpper(), "TYP=RELAY;ARTNO=A-1;EXTRA=X");
}

// Runs the same finds in two dialogs on one table: ahead has read the articles in advance, single
// asks for them one by one. Whatever single reports is the expected result, so the test need not
// spell out how each engine treats blanks or case.
TEST_P(DBEngines, ArticlesReadAheadAreFoundAsSingleFindsFindThem)
{
    TmrlDBConnection* conn = Setup.DBConnection();
    // The test makes this table itself and drops it further down; TearDown knows only the
    // fixture's own.
    const QString name = Table.toLower() + "_ahead", table = conn->QuoteTableName(name);
    // No key: an article twice; CHAR(10) pads with blanks (PostgreSQL compares without them).
    Exec(conn, "DROP TABLE IF EXISTS " + table);
    Exec(conn, QString("CREATE TABLE %1 (%2 INTEGER PRIMARY KEY, %3 CHAR(10), %4 VARCHAR(20), %5 "
                       "VARCHAR(40))")
                   .arg(table, conn->QuoteFieldName("ID"), conn->QuoteFieldName("ARTNO"),
                        conn->QuoteFieldName("ALTNO"), conn->QuoteFieldName("TYP")));
    // The rows cover an empty and a null alternative article, two articles differing only in case,
    // one article held twice, and the text 'NULL', which must not be taken for a null.
    for (const char* row :
         {"1, 'P-1', 'X-1', 'one'", "2, 'P-2', '', 'two'", "3, 'p-2', NULL, 'small two'",
          "4, 'P-3', 'X-3', 'first three'", "5, 'P-3', 'X-3b', 'second three'",
          "6, 'P-5', 'X-5', 'It''s'", "7, 'Q\"1\\,{}', 'NULL', 'marks'"})
        Exec(conn, QString("INSERT INTO %1 VALUES (%2)").arg(table, QString::fromUtf8(row)));
    Setup.SetTableName(name);
    Setup.SetText("AltArticleField", "altno");
    // Both dialogs are made after the table name and the alternative field are set, so they open
    // the new table with both kinds of article look-up.
    TDBDlg single(&Setup), ahead(&Setup);
    ASSERT_TRUE(single.TableOpen() && ahead.TableOpen());
    // Some values repeat, one has a trailing blank, one is empty, and "P-1234567890" with its 12
    // characters is longer than the CHAR(10) column.
    const QStringList values = {"P-1", "P-1 ", "p-1", "P-2", "p-2", "P-3", "X-1", "X-3b", "none",
                                "X-5", "x' OR '1'='1", "", "P-1", "X-1", "P-1234567890", "p-2",
                                "X-3",
                                // Quotes, backslashes, commas and braces, as one value each.
                                "Q\"1\\,{}", "NULL", "a,b", "{P-1}"};
    // Per value: how it was found, the rows shown and every field of the current record.
    const auto find = [](TDBDlg& D, const QString& V) {
        // The list is read by position below: 0 how it was found, 1 rows shown, 2 ID, 3 ARTNO, 4
        // ALTNO, 5 TYP. How it was found is 1 for the article, 2 for the alternative article and 0
        // for no find.
        QStringList seen{QString::number(D.FindArticleRecord(V))};
        // As many rows shown as the single find's query holds.
        seen << QString::number(D.ShownDataset() ? D.ShownDataset()->RecordCount() : -2);
        for (const char* field : {"ID", "ARTNO", "ALTNO", "TYP"})
            seen << D.GetFieldText(field);
        return seen;
    };
    for (const bool cache : {false, true}) {
        SCOPED_TRACE(cache ? "cache on" : "cache off");
        single.SetUseCache(cache);
        ahead.SetUseCache(cache);
        // Read ahead anew in each round, after the cache setting has changed.
        ahead.PrefetchArticles(values);
        // The second pass asks again for values already answered, so an answer must not be used up
        // or altered by its first use.
        for (int pass = 0; pass < 2; ++pass)
            for (const QString& v : values) {
                SCOPED_TRACE(v.toStdString());
                EXPECT_EQ(find(ahead, v), find(single, v));
            }
    }
    // Position 4 is ALTNO: the row's alternative article is the word NULL and has to come back as
    // text.
    EXPECT_EQ(find(single, "Q\"1\\,{}").value(4), "NULL");
    // Found by its alternative article (PostgreSQL hands CHAR(10) back padded).
    const QStringList alt = find(single, "X-1");
    // The parts join to "2", "P-1" and "one": found by alternative article, the record P-1 with
    // its TYP. Only ARTNO needs trimming, being the CHAR column.
    EXPECT_EQ(alt.value(0) + alt.value(3).trimmed() + alt.value(5), "2P-1one");

    // An edit of a record read ahead goes to the database; afterwards the finds read it there.
    ahead.SetUseCache(false);
    single.SetUseCache(false);
    ahead.PrefetchArticles(values);
    // X-5 is the alternative article of P-5, hence 2; the edit that follows names the record by
    // its own article.
    ASSERT_EQ(ahead.FindArticleRecord("X-5"), 2);
    ASSERT_TRUE(ahead.UpdateRecord("P-5", false));
    ASSERT_TRUE(ahead.UpdateFieldByName("TYP", "five"));
    ASSERT_TRUE(ahead.PostRecord());
    // A find that still answered from the records read before the edit would give the old TYP and
    // differ from single.
    EXPECT_EQ(find(ahead, "X-5"), find(single, "X-5"));
    EXPECT_EQ(ahead.GetFieldText("TYP"), "five");

    // The values read ahead answer without the table; the others still ask for it.
    ahead.PrefetchArticles(values);
    // With the table gone, a correct answer can come only from what was read ahead.
    Exec(conn, "DROP TABLE " + table);
    // The ODBC engines are left out, so the test promises nothing about them here.
    if (GetParam() == TEngine::SQLite || GetParam() == TEngine::PostgreSQL) {
        EXPECT_EQ(ahead.FindArticleRecord("X-5"), 2);
        EXPECT_EQ(ahead.GetFieldText("TYP"), "five");
        // "none" was among the values, so the fact that it has no record is known in advance as
        // well.
        EXPECT_EQ(ahead.FindArticleRecord("none"), 0);
    }
    // Between Begin and End the library's errors are collected, and the count tells that the
    // missing table was really asked for.
    dblib::BeginCatchErrors();
    EXPECT_EQ(ahead.FindArticleRecord("P-7"), 0);
    // The count is read before EndCatchErrors closes the collection.
    EXPECT_GT(dblib::CatchErrorCount(), 0) << "a value not read ahead goes to the database";
    dblib::EndCatchErrors();
    // Ended: nothing is answered from the records read before.
    ahead.PrefetchArticles({});
    dblib::BeginCatchErrors();
    // X-1 was read ahead earlier; 0 shows that the empty list has dropped those records.
    EXPECT_EQ(ahead.FindArticleRecord("X-1"), 0);
    dblib::EndCatchErrors();
}

// First tries an update and a filtered delete through a read-only connection and checks that no
// update got through. Then it deletes by filter through the normal connection and counts what is
// left.
TEST_P(DBEngines, ReadOnlySessionsRefuseChangesAndFilteredRecordsGoInOneStatement)
{
    TmrlDBConnection* conn = Setup.DBConnection();
    const QString update = QString("UPDATE %1 SET %2 = 'changed'")
                               .arg(conn->QuoteTableName(Table), conn->QuoteFieldName("TYP"));
    {
        // The third argument opens a second, read-only connection to the same database beside the
        // writable one.
        TmrlDBConnection readOnly(conn->ConnectString(), ctADOConnectString, true);
        readOnly.Open();
        ASSERT_TRUE(readOnly.Connected());
        EXPECT_FALSE(readOnly.CanModify());
        const TEngine engine = GetParam();
        // Only the direct engines are expected to refuse a raw statement; with ODBC the check
        // rests on the library's own refusal further down.
        if (engine == TEngine::SQLite || engine == TEngine::PostgreSQL) {
            // The session itself refuses, whatever statement reaches it.
            QSqlQuery q(readOnly.Database());
            EXPECT_FALSE(q.exec(update));
        }
        TFilterDB filter(&readOnly);
        // The functions must exist before FunctionByID is asked for one, as its result is
        // dereferenced.
        filter.CreateAllFunctions();
        filter.TableName = Table;
        filter.ApplyFilter(*filter.FunctionByID(fidEqual), "TYP", "axb", "", false);
        // The filter matches A-7, so there is a record to delete and the exception comes from the
        // read-only state.
        EXPECT_THROW(filter.DeleteFilteredRecords(), EDatabaseError);
    }
    QSqlQuery count(conn->Database());
    ASSERT_TRUE(count.exec(QString("SELECT COUNT(*) FROM %1 WHERE %2 = 'changed'")
                               .arg(conn->QuoteTableName(Table), conn->QuoteFieldName("TYP"))));
    ASSERT_TRUE(count.next());
    // Read through the writable connection: no row may have taken the update's value.
    EXPECT_EQ(count.value(0).toInt(), 0);

    // "pfel" in either case: two records, deleted by one statement.
    TFilterDB filter(conn);
    filter.CreateAllFunctions();
    filter.TableName = Table;
    // The last argument, true here and false above, makes the filter ignore letter case, so
    // "Äpfel" and "ÄPFEL" both match.
    filter.ApplyFilter(*filter.FunctionByID(fidContains), "TYP", "pfel", "", true);
    EXPECT_EQ(filter.RecordCount(), 2);
    // The result is the number of deleted records; the filter stays set and then counts none.
    EXPECT_EQ(filter.DeleteFilteredRecords(), 2);
    EXPECT_EQ(filter.RecordCount(), 0);
    QSqlQuery rest(conn->Database());
    ASSERT_TRUE(rest.exec("SELECT COUNT(*) FROM " + conn->QuoteTableName(Table)));
    ASSERT_TRUE(rest.next());
    // Seven rows less two. A-7 is among the five, so the refused delete above took nothing.
    EXPECT_EQ(rest.value(0).toInt(), 5);
}

// The suffix from EngineName gives test names such as
// Engines/DBEngines.FindsFiltersAndEdits/SQLite, by which a single engine can be picked.
INSTANTIATE_TEST_SUITE_P(Engines, DBEngines,
                         ::testing::Values(TEngine::SQLite, TEngine::PostgreSQL,
                                           TEngine::OdbcSQLite, TEngine::OdbcPostgreSQL),
                         [](const ::testing::TestParamInfo<TEngine>& Info) {
                             return EngineName(Info.param);
                         });

// For tests that need the server but no table: it makes nothing, so it has nothing to clean up.
class PostgreSQLServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (StateFile("socket").isEmpty())
            GTEST_SKIP() << "no PostgreSQL test server";
    }
};

TEST_F(PostgreSQLServer, PasswordLoginAndWrongPassword)
{
    TmrlDBConnection good("Provider=PostgreSQL;Data Source=" + StateFile("socket") +
                              ";Port=" + StateFile("port") + ";Initial Catalog=mrltest",
                          ctADOConnectString);
    // The connect string names no user, so the connection must ask for one; Open then gets name
    // and password as arguments.
    EXPECT_TRUE(good.RequireUserID());
    good.Open("mrltest", "mrl-test-pw");
    EXPECT_TRUE(good.Connected());

    TmrlDBConnection bad(PgConnection("wrong-secret-42"), ctADOConnectString);
    // A plain try block instead of EXPECT_THROW, because the text of the exception is examined
    // too.
    try {
        bad.Open();
        FAIL() << "opened with a wrong password";
    } catch (const EDatabaseError& e) {
        // The message may quote the connect string, but with the password masked; both the missing
        // secret and the mask are checked.
        EXPECT_FALSE(e.Message().contains("wrong-secret-42")) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains("Password=***"));
    }
    EXPECT_FALSE(bad.Connected());
}

// Ends the server process behind an open connection and expects the next query to work as if
// nothing had happened.
TEST_F(PostgreSQLServer, KilledBackendReconnectsOnce)
{
    TmrlDBConnection conn(PgConnection(), ctADOConnectString);
    conn.Open();
    ASSERT_TRUE(conn.Connected());
    // Only this connection's backend: the other server tests run beside this one in their own
    // processes as the same role.
    qint64 backend = 0;
    {
        // The inner block closes this query before its backend is ended, so no open result is
        // involved in the reconnect.
        TmrlQuery pid(&conn);
        pid.SetSQLText("SELECT pg_backend_pid() AS pid");
        pid.Open();
        backend = pid.FieldByName("pid")->AsInteger();
    }
    ASSERT_GT(backend, 0);
    // A superuser connection ends the library's backend.
    {
        // A connection name of its own keeps this one apart from the library's connection and from
        // Qt's default one.
        QSqlDatabase admin = QSqlDatabase::addDatabase("QPSQL", "mrl_pg_admin");
        admin.setHostName(StateFile("socket"));
        admin.setPort(StateFile("port").toInt());
        admin.setDatabaseName("postgres");
        admin.setUserName("postgres");
        ASSERT_TRUE(admin.open()) << admin.lastError().text().toStdString();
        QSqlQuery kill(admin);
        ASSERT_TRUE(kill.exec(QString("SELECT pg_terminate_backend(%1)").arg(backend)));
        ASSERT_TRUE(kill.next());
        // The function returns true when the signal was sent; without this check a failed kill
        // would let the test pass with the old backend.
        ASSERT_TRUE(kill.value(0).toBool());
        admin.close();
    }
    // Qt wants no QSqlDatabase or QSqlQuery of a connection alive when it is removed, which is why
    // admin and kill live in the block above.
    QSqlDatabase::removeDatabase("mrl_pg_admin");
    TmrlQuery query(&conn);
    query.SetSQLText("SELECT 1 AS one");
    // This is the first use of conn since its backend ended, so Open has to notice the loss,
    // connect again and repeat the statement.
    query.Open();
    EXPECT_EQ(query.FieldByName("one")->AsInteger(), 1);
}

} // namespace
