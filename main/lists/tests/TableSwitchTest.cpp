/*
 * Checks that a parts list with a database table of its own leaves the database library on the
 * table that was current before. The fixture's constructor writes a SQLite file with two tables
 * and a settings file naming Parts, then loads the library and sets it up from them; the
 * destructor closes and unloads it. The test switches to Other through a list handler and leaves
 * by an exception, then runs a full list update, asking for the table name after each.
 */
#include "ListPagesFixture.h"

#include "database/library/client/KvnDBDlg.h"
#include "foundation/ProgramState.h"
#include "lists/CompHandlers.h"
#include "lists/ListUpdates.h"
#include "tests/testmain/TestSupport.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <stdexcept>

namespace {

// A component database of two tables in SQLite, through the database library of the build.
class TableSwitchTest : public liststest::ListPagesTest {
protected:
    TableSwitchTest()
    {
        {
            // The inner block ends the connection object and its query before removeDatabase,
            // since Qt wants no object still using a connection that is removed.
            QSqlDatabase Db = QSqlDatabase::addDatabase("QSQLITE", "tableswitch-fixture");
            Db.setDatabaseName(Dir.File("Parts.sqlite"));
            EXPECT_TRUE(Db.open());
            QSqlQuery Q(Db);
            for (const char* Table : {"Parts", "Other"}) {
                EXPECT_TRUE(
                    Q.exec(QStringLiteral("CREATE TABLE %1 (ARTNO TEXT, TYP TEXT)").arg(Table)));
                EXPECT_TRUE(Q.exec(QStringLiteral("INSERT INTO %1 VALUES ('A', '%1')").arg(Table)));
            }
            Db.close();
        }
        QSqlDatabase::removeDatabase("tableswitch-fixture");
        QFile Ini(Dir.File("KvnCad.INI"));
        EXPECT_TRUE(Ini.open(QIODevice::WriteOnly));
        Ini.write("[Database]\nDatabaseOn=Yes\nDatabaseFile=Parts.sqlite\nDBTable=Parts\n"
                  "ArticleField=ARTNO\nTypeField=TYP\n");
        Ini.close();
        // A constructor cannot use ASSERT, so the outcome is kept in Opened and the test asserts
        // it first. The setup calls run only once the library is loaded.
        Opened = kvndbdlg::LoadDatabaseLibrary(HOLLIN_LIBRARY_DIR);
        if (Opened) {
            kvndbdlg::szSetDBSysHomeDir(Dir.Path(), Dir.Path());
            kvndbdlg::SetDBProgramType(1);
            kvndbdlg::szSetHollinrary(Dir.Path());
            kvndbdlg::szSetAppIniFileSection("E");
            Opened = kvndbdlg::szLoadDbSetupFromIniFIle(Dir.File("KvnCad.INI")) &&
                     kvndbdlg::SetDatabaseOn(true);
        }
        SettingsProcessState().DatabaseOnFlag = Opened;
        SetProgramType(1);
    }
    ~TableSwitchTest() override
    {
        SetProgramType(0);
        kvndbdlg::CloseDBDll();
        kvndbdlg::FreeDatabaseLibrary();
    }

    mrltest::TempDir Dir;
    bool Opened = false;
};

TEST_F(TableSwitchTest, APartsListsTableIsPutBackOnEveryWayOut)
{
    ASSERT_TRUE(Opened);
    ASSERT_EQ(kvndbdlg::GetDBTableName(), "Parts");
    TDocPage* List = AddListPage(pf_Part, 4, {63});
    auto* Master = dynamic_cast<TPartMaster*>(List->MasterData());
    Master->SetDatabase("Other");
    try {
        // The handler lives inside the try block, so the exception destroys it before the catch is
        // reached. Its destructor is the only thing that can have put the table back.
        TSimplePartListHandler H(*Window, IsSimplePartListField);
        H.FindComps(Master);
        ASSERT_TRUE(H.DataBaseChanged());
        EXPECT_EQ(kvndbdlg::GetDBTableName(), "Other");
        EXPECT_EQ(H.OldDataBase(), "Parts");
        throw std::runtime_error("a failure while the list is filled");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(kvndbdlg::GetDBTableName(), "Parts") << "after a failure";
    bool Silent = true;
    // The list still names Other, so the update has to switch and return by itself.
    UpdateSimplePartLists(*Window, -1, Silent, &Errors);
    EXPECT_EQ(kvndbdlg::GetDBTableName(), "Parts") << "after an update";
    EXPECT_TRUE(SettingsProcessState().DatabaseOnFlag);
}

} // namespace
