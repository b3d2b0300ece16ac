// The library's windows on the PostgreSQL test server: the record editor writing and listing
// values of a table whose names need quoting, the set-up dialog reading it, and a menu whose
// renumbering the database refuses midway (a constraint), which leaves table and tree as before.

#include "database/library/core/DBConnection.h"
#include "database/library/core/DBDataset.h"
#include "database/library/core/DataBaseSetup.h"
#include "database/library/gui/DBEditDialog.h"
#include "database/library/gui/DBRecordEdit.h"
#include "database/library/gui/DBSetupDialog.h"
#include "database/library/gui/DBTreeViewMenu.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

namespace {

QString StateFile(const char* AName)
{
    QFile f(QString(MRL_PG_STATE) + "/" + AName);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
}

class DBWindowsPg : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (StateFile("socket").isEmpty())
            GTEST_SKIP() << "no PostgreSQL test server";
        auto conn = std::make_unique<TmrlDBConnection>(
            QString("Provider=PostgreSQL;Data Source=%1;Port=%2;Initial Catalog=mrltest;User "
                    "ID=mrltest;Password=mrl-test-pw")
                .arg(StateFile("socket"), StateFile("port")),
            ctADOConnectString);
        conn->Open();
        ASSERT_TRUE(conn->Connected());
        Conn = conn.get();
        const QString parts = Conn->QuoteTableName("Parts Gui"),
                      menu = Conn->QuoteTableName("Menu Gui");
        for (const QString& sql :
             {"DROP TABLE IF EXISTS " + parts, "DROP TABLE IF EXISTS " + menu,
              QString("CREATE TABLE %1 (\"Art No\" VARCHAR(20) PRIMARY KEY, \"Type\" "
                      "VARCHAR(40), \"Menu Link\" VARCHAR(10))")
                  .arg(parts),
              QString("INSERT INTO %1 VALUES ('K1', 'Relay', '0101'), ('K2', 'Fuse', '0102'), "
                      "('K3', 'Relay', NULL), ('K4', 'It''s', '02')")
                  .arg(parts),
              // The database itself refuses the index the renumbering would give first.
              QString("CREATE TABLE %1 (\"MENUINDEX\" VARCHAR(20) CHECK (\"MENUINDEX\" <> "
                      "'0103'), \"MENULINK\" VARCHAR(10), \"MENUTEXT\" VARCHAR(40))")
                  .arg(menu),
              QString("INSERT INTO %1 VALUES ('01', '01', 'Motors'), ('0101', '0101', 'Small'), "
                      "('0102', '0102', 'Large'), ('02', '02', 'Valves')")
                  .arg(menu)}) {
            QSqlQuery q(Conn->Database());
            ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
        }
        Setup.SetDBConnection(std::move(conn));
        Setup.SetTableName("Parts Gui");
        Setup.SetText("ArticleField", "Art No");
        Setup.SetText("HomeDir", Dir.path());
        Setup.SetText("SysDir", Dir.path());
    }
    QString Value(const QString& ASql)
    {
        QSqlQuery q(Conn->Database());
        return q.exec(ASql) && q.next() ? q.value(0).toString() : QString("<none>");
    }
    QTemporaryDir Dir;
    TDataBaseSetup Setup;
    TmrlDBConnection* Conn = nullptr;
};

TEST_F(DBWindowsPg, RecordEditorWritesAndListsValues)
{
    TmrlTable table(Conn);
    table.SetTableName("Parts Gui");
    table.SetIndexFieldNames("Art No");
    table.Open();
    TDBEditDialog dialog;
    dialog.Prepare(&table, "mrltest", "Parts Gui", false, false, nullptr);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    TmrlDBEdit* type = dialog.DBRecordEdit1->GetEditForField("Type");
    ASSERT_TRUE(type);
    dialog.DBRecordEdit1->SelectEdit(type);
    QListWidget list;
    dialog.FillValueList(&list);
    QStringList values;
    for (int i = 0; i < list.count(); ++i)
        values << list.item(i)->text();
    EXPECT_EQ(values, QStringList({"Fuse", "It's", "Relay"}));
    type->selectAll();
    for (QChar c : QString("Coil")) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, c);
        QApplication::sendEvent(type, &press);
    }
    table.Post();
    EXPECT_EQ(Value("SELECT \"Type\" FROM \"Parts Gui\" WHERE \"Art No\" = 'K1'"), "Coil");
    // Find with an apostrophe in the text.
    dialog.DBSearchRec.SetFieldIndex(1);
    dialog.DBSearchRec.FindText = "it's";
    dialog.FindNextBtnClick();
    EXPECT_EQ(table.FieldByName("Art No")->AsString(), "K4");
    dialog.CloseBtnClick();
}

TEST_F(DBWindowsPg, SetUpDialogReadsTheTable)
{
    TDBsetupDialog dialog;
    dialog.LoadResourceString(0);
    ASSERT_TRUE(dialog.Prepare(&Setup, Dir.path()));
    EXPECT_EQ(dialog.fieldList, QStringList({"Art No", "Type", "Menu Link"}));
    EXPECT_FALSE(TDBsetupDialog::IsMarked(dialog.MappingBox("ArticleField")));
    // The key is an index of the article column: no warning.
    EXPECT_TRUE(dialog.ArtWarningImage->isHidden());
}

TEST_F(DBWindowsPg, RefusedRenumberingLeavesTableAndTree)
{
    TDBTreeViewMenu tree;
    tree.ShowRoot = false;
    ASSERT_EQ(tree.OpenMenuTable("Menu Gui", Conn), 0);
    tree.LoadMenu(true);
    QStringList before;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        before << (*it)->text(0);
    ASSERT_EQ(before, QStringList({"Motors", "Small", "Large", "Valves"}));
    tree.SelectNodeWithMenuIndex("0101");
    EXPECT_THROW(tree.InsertMenuPoint(tree.currentItem()), Exception);
    QStringList after;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        after << (*it)->text(0);
    EXPECT_EQ(after, before);
    EXPECT_EQ(Value("SELECT string_agg(\"MENUINDEX\", ',' ORDER BY \"MENUINDEX\") FROM \"Menu "
                    "Gui\""),
              "01,0101,0102,02");
}

} // namespace
