// The template database over real SQLite files written by the test through QtSql.

#include "plugins/generator/core/CarrowModule.h"
#include "plugins/generator/core/TagListRows.h"

#include "plugins/base/ToolLanguage.h"

#include "database/library/core/tests/JetFileWriter.h"
#include "tests/testmain/TestSupport.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace {

using mrltest::TempDir;

// The tests change the table name in the configuration that CurrentConfig() shares with the code
// under test, so it is saved before and restored after each one. The database module is released
// too, so no test meets a connection left by the one before.
class CarrowModuleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The message texts come from the program folder named in the environment; the failure
        // test compares against one of them.
        ToolStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        FOldConfig.Assign(CurrentConfig());
    }
    void TearDown() override
    {
        CurrentConfig().Assign(FOldConfig);
        FreeCarrow();
    }

    // A SQLite file with the record table; each record is ProjectID, SeqNo, RecType, Tag, Value.
    String Database(const String& table, const std::vector<QStringList>& records)
    {
        const String file = Dir.File(QStringLiteral("templates.db"));
        {
            QSqlDatabase db =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
            db.setDatabaseName(file);
            EXPECT_TRUE(db.open());
            QSqlQuery q(db);
            // Doubling the inner quotes keeps the whole text one SQL identifier: Kor"vane; DROP
            // becomes "Kor""vane; DROP".
            const String quoted = u'"' + String(table).replace(u'"', QStringLiteral("\"\"")) + u'"';
            EXPECT_TRUE(q.exec(QStringLiteral("CREATE TABLE %1 (ProjectID INTEGER, SeqNo INTEGER, "
                                              "RecType TEXT, Tag TEXT, Value TEXT)")
                                   .arg(quoted)))
                << q.lastError().text().toStdString();
            for (const QStringList& r : records) {
                // A table name can't be bound as a parameter, so it goes into the text in quoted
                // form, while the values are bound. They are bound as text, and SQLite turns them
                // into numbers for the INTEGER columns.
                q.prepare(QStringLiteral("INSERT INTO %1 VALUES (?, ?, ?, ?, ?)").arg(quoted));
                for (int f = 0; f < 5; ++f)
                    q.bindValue(f, r[f]);
                EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
        return file;
    }

    TempDir Dir;

private:
    TConfig FOldConfig;
};

// The records of project 7 are deliberately out of order (2, 3, 1), so a reader that follows the
// file instead of SeqNo would see the template before the project data.
const std::vector<QStringList> TwoProjects = {{"7", "2", "TEMPLATE", "PAGE", "Main.std"},
                                              {"7", "3", "TAG", "Motor", "M1"},
                                              {"7", "1", "PROJECTDATA", "TITLE", "Seven"},
                                              {"12", "1", "TEMPLATE", "SUBDRAWING", "Sub.pro"},
                                              {"12", "2", "PAGEDATA", "PAGENO", "4"}};

TEST_F(CarrowModuleTest, ProjectsAreReadInSequenceOrder)
{
    // A table name that needs quoting is taken as a name, never as SQL.
    const String table = QStringLiteral("Kor\"vane; DROP");
    const String file = Database(table, TwoProjects);
    // Sorted as text, "12" would come before "7".
    EXPECT_EQ(GetTemplateProjectIDs(file, table), (QStringList{"7", "12"}));

    // LoadFromFile gets just the file name; the table comes from the shared configuration and has
    // to be set before loading.
    CurrentConfig().TableName = table;
    TTagListRows rows;
    rows.GeneratorConfig().ProjectID = QStringLiteral("7");
    rows.LoadFromFile(file);
    // Project 7 has three records but one row: TEMPLATE opens the row, TAG adds a variable to it,
    // and PROJECTDATA goes to the header.
    ASSERT_EQ(rows.Count(), 1);
    EXPECT_EQ(rows.Item(0)->Filename(), QStringLiteral("Main.std"));
    // The template is second once the project is sorted by SeqNo, though it was inserted first.
    EXPECT_EQ(rows.Item(0)->RowNo(), 2);
    EXPECT_EQ(rows.Item(0)->TagName(0), QStringLiteral("Motor"));
    EXPECT_EQ(rows.Header()->GetProjectTitle(), QStringLiteral("Seven"));

    // Without a selection every project is read in turn.
    TTagListRows all;
    all.LoadFromFile(file);
    ASSERT_EQ(all.Count(), 2);
    EXPECT_EQ(all.Item(0)->Filename(), QStringLiteral("Main.std"));
    EXPECT_EQ(all.Item(1)->Filename(), QStringLiteral("Sub.pro"));
    // The tag SUBDRAWING makes the row a sub drawing, and the PAGENO record after it supplies its
    // page number.
    EXPECT_TRUE(all.Item(1)->SubTemplate());
    EXPECT_EQ(all.Item(1)->PageNumber(), QStringLiteral("4"));
}

// A missing file, a file that is no database and a database without the table all give 54079
// with the file name and the driver's text.
TEST_F(CarrowModuleTest, FailuresNameTheFileAndTheCause)
{
    const String prefix = GetToolString(54079) + u' ';
    const String missing = Dir.File(QStringLiteral("missing.db"));
    Dir.Write(QStringLiteral("text.db"), "not a database at all");
    // A valid database whose single table has another name, so opening succeeds and the query is
    // what fails.
    const String noTable = Database(QStringLiteral("Other"), TwoProjects);
    for (const String& file : {missing, Dir.File(QStringLiteral("text.db")), noTable}) {
        try {
            GetTemplateProjectIDs(file, QStringLiteral("Korvane"));
            ADD_FAILURE() << "no error for " << file.toStdString();
        } catch (const EUserException& e) {
            EXPECT_TRUE(e.Message().startsWith(prefix + file + u';')) << e.Message().toStdString();
            // One of the extra characters is the semicolon, so at least three more must follow it
            // as the cause.
            EXPECT_GT(e.Message().size(), prefix.size() + file.size() + 3)
                << "no cause: " << e.Message().toStdString();
        }
    }
    // The same failure has to reach a caller that loads rows, not just one that lists the
    // projects.
    CurrentConfig().TableName = QStringLiteral("Korvane");
    TTagListRows rows;
    EXPECT_THROW(rows.LoadFromFile(noTable), EUserException);
}

// An Access file is read through its read-only copy.
TEST_F(CarrowModuleTest, AccessDatabase)
{
    TJetTable table;
    table.Name = QStringLiteral("Korvane");
    table.Columns = {{"ProjectID", TJetColumnKind::Long, 0},
                     {"SeqNo", TJetColumnKind::Long, 0},
                     {"RecType", TJetColumnKind::Text, 20},
                     {"Tag", TJetColumnKind::Text, 40},
                     {"Value", TJetColumnKind::Text, 100}};
    // The first two columns are Long, so their texts are converted to numbers; the other three
    // stay text.
    for (const QStringList& r : TwoProjects)
        table.Rows.push_back({r[0].toInt(), r[1].toInt(), r[2], r[3], r[4]});
    const String file = Dir.File(QStringLiteral("templates.mdb"));
    WriteJetFile(file, {table});
    // The file's bytes are kept to show at the end that reading left the source unchanged.
    const QByteArray before = Dir.Read(QStringLiteral("templates.mdb"));

    CurrentConfig().TableName = QStringLiteral("Korvane");
    TTagListRows rows;
    rows.GeneratorConfig().ProjectID = QStringLiteral("12");
    rows.LoadFromFile(file);
    // Just the two records of project 12 count. They form one row, which proves the selection
    // works for this format as well.
    ASSERT_EQ(rows.Count(), 1);
    EXPECT_EQ(rows.Item(0)->Filename(), QStringLiteral("Sub.pro"));
    EXPECT_EQ(rows.Item(0)->PageNumber(), QStringLiteral("4"));
    EXPECT_EQ(Dir.Read(QStringLiteral("templates.mdb")), before);
}

} // namespace
