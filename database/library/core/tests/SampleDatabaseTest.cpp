// The sample component database the program ships (data/Database, scripts/make_component_db.py).

#include "database/library/core/DBLookup.h"
#include "database/library/core/DataBaseSetup.h"
#include "tests/testmain/TestSupport.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Walks one database through the whole chain: connection, settings file, field mapping, dialog
// table and record search. ASSERT stands where the later lines need the result, EXPECT where they
// can go on without it.
TEST(SampleDatabase, MapsAndFindsItsComponents)
{
    // A copy: the lookup may write its settings file.
    QTemporaryDir dir;
    for (const char* name : {"Components.sqlite", "Components_Parts.IDB", "Components_Menu.IDB"})
        ASSERT_TRUE(
            QFile::copy(mrltest::SourceDir() + "/data/Database/" + name, dir.filePath(name)))
            << name;
    TDataBaseSetup setup;
    setup.SetText("SysDir", dir.path() + "/");
    // With ctUnknown the connection has to find its type itself; the assertion below expects
    // SQLite for this file.
    setup.SetDBConnection(
        std::make_unique<TmrlDBConnection>(dir.filePath("Components.sqlite"), ctUnknown));
    // The table name has to be set before the settings file is asked for, since the expected name
    // joins both: Components and Parts give Components_Parts.IDB.
    setup.SetTableName("Parts");
    ASSERT_EQ(setup.DBConnection()->ConnectionType(), ctSQLite);
    setup.DBConnection()->Open();
    EXPECT_EQ(setup.GetIniFIleDir(), dir.filePath("Components_Parts.IDB"));
    ASSERT_EQ(setup.LoadFromInifile(), 0);
    EXPECT_EQ(setup.ArticleField(), "ARTNO");
    EXPECT_EQ(setup.DisplayFields()->Count(), 4);
    ASSERT_NE(setup.LinkEnviroment(), nullptr);
    setup.CheckAssignedFields();
    // Every mapped name is a column.
    for (const char* kind :
         {"ArticleField", "TypeField", "DescriptionField", "PreviewField", "DefaultLinkField"})
        EXPECT_FALSE(setup.Text(kind).isEmpty()) << kind;

    QSqlQuery q(setup.DBConnection()->Database());
    ASSERT_TRUE(q.exec("SELECT COUNT(*), COUNT(DISTINCT MENULINK), COUNT(DATASHEET) FROM Parts"));
    ASSERT_TRUE(q.next());
    // Lower bounds, so records can be added to the sample without touching the test.
    EXPECT_GE(q.value(0).toInt(), 300);
    EXPECT_GE(q.value(1).toInt(), 9);
    EXPECT_GE(q.value(2).toInt(), 100);
    ASSERT_TRUE(q.exec("SELECT COUNT(*) FROM Menu"));
    ASSERT_TRUE(q.next());
    EXPECT_GT(q.value(0).toInt(), 0);

    TDBDlg dlg(&setup);
    ASSERT_TRUE(dlg.TableOpen());
    // Takes an article that has a data sheet, because the last check reads the links of the record
    // found here.
    ASSERT_TRUE(q.exec("SELECT ARTNO FROM Parts WHERE DATASHEET IS NOT NULL LIMIT 1"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(dlg.FindArticleRecord(q.value(0).toString()), 1);
    EXPECT_TRUE(dlg.GetActiveUrlLinks().startsWith("DATASHEET=\"https://"));
}

} // namespace
