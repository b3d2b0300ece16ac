// The library's windows on the PostgreSQL test server: the lookup finding and sorting in a table
// whose names need quoting, the menu's ranges over it, the record editor writing and listing its
// values, the set-up dialog reading it, a menu whose renumbering the database refuses midway (a
// constraint), which leaves table and tree as before, and the login of a data link without
// password.

#include "database/library/core/DBConnection.h"
#include "database/library/core/DBDataset.h"
#include "database/library/core/DBLanguage.h"
#include "database/library/core/DBLibrary.h"
#include "database/library/core/DBLogin.h"
#include "database/library/core/DataBaseSetup.h"
#include "database/library/gui/DBDlgWindow.h"
#include "database/library/gui/DBEditDialog.h"
#include "database/library/gui/DBGridModel.h"
#include "database/library/gui/DBLoginDialog.h"
#include "database/library/gui/DBRecordEdit.h"
#include "database/library/gui/DBSetupDialog.h"
#include "database/library/gui/DBTreeViewMenu.h"
#include "database/library/gui/RegisterDBLibGui.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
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
        // The library's English texts from the program folder.
        DBLibrary();
        InitDBLanguage(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        auto conn = std::make_unique<TmrlDBConnection>(
            QString("Provider=PostgreSQL;Data Source=%1;Port=%2;Initial Catalog=mrltest;User "
                    "ID=mrltest;Password=mrl-test-pw")
                .arg(StateFile("socket"), StateFile("port")),
            ctADOConnectString);
        conn->Open();
        ASSERT_TRUE(conn->Connected());
        Conn = conn.get();
        // Each test its own tables: the tests of a run share the server's database.
        const QString suffix =
            QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
        PartsTable = "Parts Gui " + suffix;
        MenuTable = "Menu Gui " + suffix;
        const QString parts = Conn->QuoteTableName(PartsTable);
        const QString menu = Conn->QuoteTableName(MenuTable);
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
        Setup.SetTableName(PartsTable);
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
    QString PartsTable;
    QString MenuTable;
};

// The lookup's queries on the server: the article begins with the text, a title sorts by a
// column whose name has a blank, the type contains a text with an apostrophe.
TEST_F(DBWindowsPg, LookupFindsAndSorts)
{
    Setup.SetText("TypeField", "Type");
    Setup.SetDataBaseOn(true);
    TDBDlg dlg(&Setup);
    ASSERT_TRUE(dlg.TableOpen());
    TDBDlgWindow* window = DBDlgWindow(&dlg);
    const auto shown = [window](const char* AField = "Art No") {
        TDBGridModel* model = window->GridModel();
        const int column = model->ColumnOfField(AField);
        QStringList rows;
        for (int r = 0; r < model->rowCount(); ++r)
            rows << model->data(model->index(r, column), Qt::DisplayRole).toString();
        return rows.join(',');
    };
    const auto type = [](QWidget* AEdit, const QString& AText) {
        AEdit->setFocus();
        for (QChar c : AText) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, c);
            QApplication::sendEvent(AEdit, &press);
        }
    };
    QTimer::singleShot(0, window, [&] {
        window->SearchPages->setCurrentIndex(0);
        type(window->ArticleEdit, "K");
        window->FireTimer(tmAutoQuery);
        EXPECT_EQ(shown(), "K1,K2,K3,K4");
        const int typeColumn = window->GridModel()->ColumnOfField("Type");
        emit window->Grid()->horizontalHeader()->sectionClicked(typeColumn);
        EXPECT_EQ(shown("Type"), "Fuse,It's,Relay,Relay");
        emit window->Grid()->horizontalHeader()->sectionClicked(typeColumn);
        EXPECT_EQ(shown("Type"), "Relay,Relay,It's,Fuse");

        type(window->TypeEdit, "t's");
        window->FireTimer(tmAutoQuery);
        EXPECT_EQ(shown(), "K4");
        window->OKbtnClick();
    });
    EXPECT_TRUE(window->Execute(false));
    EXPECT_EQ(dlg.RecordValue(TDBDlg::rvArticle), "K4");
}

// A menu point shows the components of its range, over a link column whose name has a blank;
// the root shows those without a code.
TEST_F(DBWindowsPg, MenuRangeOverAQuotedLinkColumn)
{
    TmrlTable table(Conn);
    table.SetTableName(PartsTable);
    TDBTreeViewMenu tree;
    tree.SetTable(&table);
    tree.SetDBLinkName("Menu Link");
    ASSERT_EQ(tree.OpenMenuTable(MenuTable, Conn), 0);
    tree.LoadMenu(true);
    tree.SetActive(true);
    ASSERT_TRUE(tree.Active());
    const auto listed = [&tree] {
        QStringList rows;
        TmrlDataset* data = tree.dataset();
        for (data->First(); !data->Eof(); data->Next())
            rows << data->FieldByName("Art No")->AsString();
        rows.sort();
        return rows.join(',');
    };
    EXPECT_EQ(listed(), "K3");
    for (const auto& [link, expected] : {std::pair{"01", "K1,K2"}, {"0102", "K2"}, {"02", "K4"}}) {
        SCOPED_TRACE(link);
        tree.SelectMenuByLink(link);
        EXPECT_EQ(listed(), expected);
    }
    tree.SetActive(false);
}

TEST_F(DBWindowsPg, RecordEditorWritesAndListsValues)
{
    TmrlTable table(Conn);
    table.SetTableName(PartsTable);
    table.SetIndexFieldNames("Art No");
    table.Open();
    TDBEditDialog dialog;
    dialog.Prepare(&table, "mrltest", PartsTable, false, false, nullptr);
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
    EXPECT_EQ(Value(QString("SELECT \"Type\" FROM %1 WHERE \"Art No\" = 'K1'")
                        .arg(Conn->QuoteTableName(PartsTable))),
              "Coil");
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
    ASSERT_EQ(tree.OpenMenuTable(MenuTable, Conn), 0);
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
    EXPECT_EQ(Value(QString("SELECT string_agg(\"MENUINDEX\", ',' ORDER BY \"MENUINDEX\") FROM %1")
                        .arg(Conn->QuoteTableName(MenuTable))),
              "01,0101,0102,02");
}

// The login of a data-link file that names the user and no password: the dialog shows the user,
// the typed password opens the connection. With MRL_SCREENSHOT_DIR the dialog is saved there.
TEST_F(DBWindowsPg, LoginAsksForThePasswordOfADataLink)
{
    const QString udl = Dir.filePath("server.udl");
    QFile link(udl);
    ASSERT_TRUE(link.open(QIODevice::WriteOnly));
    link.write(QString("[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n"
                       "Provider=PostgreSQL;Data Source=%1;Port=%2;Initial Catalog=mrltest;User "
                       "ID=mrltest\r\n")
                   .arg(StateFile("socket"), StateFile("port"))
                   .toUtf8());
    link.close();
    RegisterDBLibGui();
    SetDBWindowsShown(true);
    QString shownUser;
    QStringList others;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = qobject_cast<TDBLoginDialog*>(modal);
        if (!dialog) {
            // Any other box is a fault: it is closed so the test ends.
            if (modal) {
                others << modal->windowTitle();
                modal->close();
            }
            return;
        }
        poll.stop();
        shownUser = dialog->UserEdit->text();
        const QString folder = qEnvironmentVariable("MRL_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            dialog->grab().save(QDir(folder).filePath("dblib_login.png"));
        dialog->PassWordEdit->setText("mrl-test-pw");
        dialog->OkBtn->click();
    });
    poll.start();
    TmrlDBConnection connection(udl, ctUnknown);
    EXPECT_TRUE(LoginDBConnection(&connection));
    SetDBWindowsShown(false);
    EXPECT_TRUE(others.isEmpty()) << qPrintable(others.join(", "));
    EXPECT_EQ(shownUser, "mrltest");
    EXPECT_TRUE(connection.Connected());
}

} // namespace
