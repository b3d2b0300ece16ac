/*
 * Reads package sizes and discounted prices for component list rows from a real SQLite file,
 * reached through the loaded database library. The constructor writes the table, then the INI that
 * maps its columns to fields, and only then loads the library and switches it on; the list is made
 * last. Both tests stop at Opened if any of that failed, then add rows by article and read them
 * through Value.
 */
#include "ComponentListFixture.h"
#include "database/library/client/KvnDBDlg.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

// A component database in SQLite, switched on through the database library of the build.
class DataLinkDatabaseTest : public liststest::TComponentListFixture {
protected:
    DataLinkDatabaseTest()
    {
        {
            // Db and Q must end with this inner scope, because Qt requires that no database or
            // query object still uses a connection when removeDatabase is called.
            QSqlDatabase Db = QSqlDatabase::addDatabase("QSQLITE", "datalink-fixture");
            Db.setDatabaseName(Dir.File("Parts.sqlite"));
            EXPECT_TRUE(Db.open());
            QSqlQuery Q(Db);
            EXPECT_TRUE(Q.exec("CREATE TABLE Parts (ARTNO TEXT, TYP TEXT, PRICE1 TEXT, DISC1 TEXT, "
                               "PACK TEXT, PINS TEXT)"));
            // One discount has a decimal point, the other a comma, and both must be understood.
            // The value is a factor on the price: 10.00 times 0,8 gives 8.00, where a deduction
            // would give 2.00.
            for (const char* Values :
                 {"('HALF','Relay','10.00 EUR','0.5','','')",
                  "('MOST','Timer','10.00 EUR','0,8','','')", "('BOX5','Clip','','','5','')"})
                EXPECT_TRUE(Q.exec(QStringLiteral("INSERT INTO Parts VALUES ") + Values));
            Db.close();
        }
        QSqlDatabase::removeDatabase("datalink-fixture");
        QFile Ini(Dir.File("KvnCad.INI"));
        EXPECT_TRUE(Ini.open(QIODevice::WriteOnly));
        Ini.write("[Database]\nDatabaseOn=Yes\nDatabaseFile=Parts.sqlite\nDBTable=Parts\n"
                  "ArticleField=ARTNO\nTypeField=TYP\nPrice1Field=PRICE1\nDiscount1Field=DISC1\n"
                  "PackUnitField=PACK\nPinNameField=PINS\n");
        Ini.close();
        Opened = kvndbdlg::LoadDatabaseLibrary(HOLLIN_LIBRARY_DIR);
        if (Opened) {
            kvndbdlg::szSetDBSysHomeDir(Dir.Path(), Dir.Path());
            kvndbdlg::SetDBProgramType(1);
            kvndbdlg::szSetHollinrary(Dir.Path());
            kvndbdlg::szSetAppIniFileSection("E");
            Opened = kvndbdlg::szLoadDbSetupFromIniFIle(Dir.File("KvnCad.INI")) &&
                     kvndbdlg::SetDatabaseOn(true);
        }
        MakeList();
    }
    ~DataLinkDatabaseTest() override
    {
        kvndbdlg::CloseDBDll();
        kvndbdlg::FreeDatabaseLibrary();
    }

    mrltest::TempDir Dir;
    bool Opened = false;
};

} // namespace

TEST_F(DataLinkDatabaseTest, EachRowShowsItsOwnArticlesDiscount)
{
    ASSERT_TRUE(Opened);
    const int Half = Row("-K1", "HALF", 1);
    const int Most = Row("-K2", "MOST", 1);
    // The database's current record is the other article: its discount must not be lent.
    ASSERT_GT(kvndbdlg::FindDBArticle("MOST"), 0);
    // MOST is now the current record, so a getter that trusted it would answer 8.00 here.
    EXPECT_EQ(Value(71, Half, 1), "5.00 EUR");
    ASSERT_GT(kvndbdlg::FindDBArticle("HALF"), 0);
    EXPECT_EQ(Value(71, Most, 1), "8.00 EUR");
    EXPECT_EQ(Value(60, Most, 0, "TYP"), "Timer");
    EXPECT_EQ(Value(60, Most, 0), "") << "no field name";
}

TEST_F(DataLinkDatabaseTest, PackageSizeFromTheDatabase)
{
    ASSERT_TRUE(Opened);
    const int Clips = Row("-X1", "BOX5", 7);
    // Seven pieces in packs of 5 need 2 packs, rounded up. Option 2 shows the exact 7 / 5 = 1.40,
    // and option 4 beside option 1 appends the piece count.
    EXPECT_EQ(Value(69, Clips, 1), "2");
    EXPECT_EQ(Value(69, Clips, 2), "1.40");
    EXPECT_EQ(Value(69, Clips, 1 | 4), "2 (7)");
    const int Unknown = Row("-X2", "NOSUCH", 7);
    EXPECT_EQ(Value(69, Unknown, 1), "7") << "an article the database does not know: size 1";
}
