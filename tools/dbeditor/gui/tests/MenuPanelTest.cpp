// The main window's menu-tree panel on a copy of the sample database: the tree narrowing the
// grid, drops onto the tree, hidden records, Move record and the link rule of new records.

#include "tools/dbeditor/gui/MenuPanel.h"
#include "tools/dbeditor/gui/EditorForms.h"
#include "tools/dbeditor/gui/EditorHooks.h"
#include "tools/dbeditor/gui/MainForm.h"
#include "tools/dbeditor/gui/tests/SampleDatabaseFixture.h"

#include "database/library/core/DBDataset.h"
#include "database/library/core/DBLanguage.h"
#include "database/library/gui/DBGridModel.h"
#include "database/library/gui/DBGui.h"
#include "database/library/gui/DBTreeViewMenu.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QTableView>
#include <QTreeWidgetItem>

using namespace kvndb;

namespace {

class MenuPanelTest : public kvndb::testing::TSampleDatabaseFixture {
protected:
    MenuPanelTest()
    {
        InitDBLanguage(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        Folders.System = Dir.path() + "/";
        Folders.Home = Folders.System;
        Folders.SettingsFile = Folders.Home + "Kvndb.INI";
        Folders.DialogIniFile = Folders.Home + "kvndbdlg.ini";
        Settings.ProgType = ptKVNDB;
    }

    std::unique_ptr<TMainForm> Open(const QString& ATable)
    {
        auto form = std::make_unique<TMainForm>(
            Folders, Settings,
            ParseEditorCommandLine({Dir.filePath("Components.sqlite") + ";" + ATable}), "kvndb");
        form->HandleCommandLine();
        return form;
    }

    QString Value(const QString& ASql)
    {
        TmrlQuery q(Conn.get());
        q.SetSQLText(ASql);
        q.Open();
        return q.Eof()                 ? QString("<none>")
               : q.Fields(0)->IsNull() ? QString("<null>")
                                       : q.Fields(0)->AsString();
    }

    // On the window's connection when given: its open results keep others from writing.
    void Sql(const QString& AStatement, TMainForm* AForm = nullptr)
    {
        TmrlQuery q(AForm ? AForm->Connection() : Conn.get());
        q.SetSQLText(AStatement);
        q.ExecSQL();
    }

    // A component table of our own on the sample menu, without a key.
    void MakeItems()
    {
        Sql("CREATE TABLE Items (NAME TEXT(20), NOTE TEXT(20), MENULINK TEXT(10))");
        Sql("INSERT INTO Items VALUES ('a', NULL, '01'), ('a', 'x', '01'), ('a', NULL, '01')");
        QFile setup(Dir.filePath("Components_Items.IDB"));
        ASSERT_TRUE(setup.open(QIODevice::WriteOnly));
        setup.write("[MenuLink]\r\nFile=Components.sqlite\r\nLink=MENULINK\r\nDBAlias=\r\n"
                    "DBTable=Menu\r\n");
    }

    static void Drop(TMenuPanel& APanel, const QPoint& AAt, const char* AMime)
    {
        QMimeData mime;
        mime.setData(AMime, QByteArray());
        // A drop goes to the widget that accepted the drag's entry.
        QDragEnterEvent enter(AAt, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(APanel.TreeMenu->viewport(), &enter);
        QDropEvent drop(QPointF(AAt), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(APanel.TreeMenu->viewport(), &drop);
    }

    TEditorFolders Folders;
    TEditorSettings Settings;
};

TEST_F(MenuPanelTest, ATableWithAMenuShowsTheTreeThatNarrowsTheGrid)
{
    auto form = Open("Parts");
    TMenuPanel* panel = form->MenuPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
    EXPECT_TRUE(panel->acMenuShow->isChecked());
    EXPECT_TRUE(panel->acMenuActive->isChecked());
    EXPECT_TRUE(panel->acMenuHidden->isEnabled());
    EXPECT_FALSE(panel->isHidden());
    EXPECT_EQ(form->ShownDataset(), panel->TreeMenu->dataset());
    panel->TreeMenu->SelectNodeWithMenuIndex("0101");
    EXPECT_EQ(form->ShownDataset()->RecordCount(), 36);
    // Switched off: the whole table again.
    panel->SetActive(false);
    EXPECT_EQ(form->ShownDataset(), form->Table());
    EXPECT_EQ(form->ShownDataset()->RecordCount(), 334);

    // A table whose set-up names no menu.
    form->CloseTable();
    form->OpenTable("Menu");
    EXPECT_FALSE(panel->acMenuShow->isChecked());
    EXPECT_FALSE(panel->acMenuShow->isEnabled());
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(form->ShownDataset(), form->Table());
    EXPECT_EQ(form->ShownDataset()->RecordCount(), 12);
}

// The grid, its count and its editing follow each entry chosen in the tree, without a refresh;
// the entry's records are edited and added through the table's key.
TEST_F(MenuPanelTest, TheGridFollowsTheTreeAndEditsTheEntrysRecords)
{
    auto form = Open("Parts");
    TMenuPanel* panel = form->MenuPanel();
    ASSERT_TRUE(panel->acMenuActive->isChecked());
    for (const QString index : {"0101", "0102", "0101"}) {
        panel->TreeMenu->SelectNodeWithMenuIndex(index);
        TmrlDataset* shown = form->ShownDataset();
        ASSERT_EQ(shown, panel->TreeMenu->dataset());
        const QString code = panel->TreeMenu->LinkCode();
        const int count =
            Value("SELECT COUNT(*) FROM Parts WHERE MENULINK LIKE '" + code + "%'").toInt();
        ASSERT_GT(count, 0) << index.toStdString();
        EXPECT_EQ(form->GridModel()->rowCount(), count) << index.toStdString();
        EXPECT_TRUE(form->RecordCountLabel()->text().contains(QString::number(count)))
            << form->RecordCountLabel()->text().toStdString();
    }
    TDBGridModel* model = form->GridModel();
    ASSERT_FALSE(model->ReadOnly());
    const int typ = model->ColumnOfField("TYP");
    const QString artno =
        model->data(model->index(0, model->ColumnOfField("ARTNO")), Qt::DisplayRole).toString();
    ASSERT_TRUE(model->setData(model->index(0, typ), "typed in the tree", Qt::EditRole));
    EXPECT_EQ(Value("SELECT TYP FROM Parts WHERE ARTNO = '" + artno + "'"), "typed in the tree");

    TmrlDataset* shown = form->ShownDataset();
    shown->Append();
    shown->FieldByName("ARTNO")->SetAsString("TREE-1");
    shown->Post();
    EXPECT_EQ(Value("SELECT MENULINK FROM Parts WHERE ARTNO = 'TREE-1'"),
              panel->TreeMenu->LinkCode());
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
}

// After File, Import the count and the grid show the imported records, with the tree on or off,
// also after a run stopped half-way (what was imported stays).
TEST_F(MenuPanelTest, AnImportShowsInTheCountAndTheGrid)
{
    int added = 0;
    bool finished = true;
    TMainForm* window = nullptr;
    EditorHooks().ImportIntoTable = [&](QWidget*, TmrlTable*, const String&, const String&) {
        ++added;
        Sql(QStringLiteral("INSERT INTO Parts (ARTNO, MENULINK) VALUES ('IMP-%1', '0101')")
                .arg(added),
            window);
        return finished;
    };
    auto form = Open("Parts");
    window = form.get();
    TMenuPanel* panel = form->MenuPanel();
    panel->TreeMenu->SelectNodeWithMenuIndex("0101");
    const QString inEntry = "SELECT COUNT(*) FROM Parts WHERE MENULINK LIKE '0101%'";
    for (const bool tree : {true, false}) {
        for (const bool done : {true, false}) {
            panel->SetActive(tree);
            finished = done;
            form->ImportAction()->trigger();
            const QString count = Value(tree ? inEntry : "SELECT COUNT(*) FROM Parts");
            EXPECT_EQ(form->ShownDataset(), tree ? panel->TreeMenu->dataset() : form->Table());
            EXPECT_EQ(form->RecordCountLabel()->text(), "of " + count)
                << tree << done << form->RecordCountLabel()->text().toStdString();
            TDBGridModel* model = form->GridModel();
            while (model->canFetchMore({}))
                model->fetchMore({});
            EXPECT_EQ(model->rowCount(), count.toInt()) << tree << done;
        }
    }
    EditorHooks() = TEditorHooks();
}

TEST_F(MenuPanelTest, AMissingMenuTableIsNamedAndTheFilterBarHidesTheTree)
{
    {
        auto form = Open("Parts");
        TMenuPanel* panel = form->MenuPanel();
        form->SetFilterOn(true);
        EXPECT_TRUE(panel->isHidden());
        form->SetFilterOn(false);
        EXPECT_FALSE(panel->isHidden());
        EXPECT_EQ(form->ShownDataset(), panel->TreeMenu->dataset());
    }
    QFile setup(Dir.filePath("Components_Parts.IDB"));
    ASSERT_TRUE(setup.open(QIODevice::WriteOnly | QIODevice::Truncate));
    setup.write("[MenuLink]\r\nFile=Components.sqlite\r\nLink=MENULINK\r\nDBAlias=\r\n"
                "DBTable=Gone\r\n");
    setup.close();
    auto form = Open("Parts");
    TMenuPanel* panel = form->MenuPanel();
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_EQ(Messages[0], DBLangFormat(181, {"Gone"}));
    EXPECT_FALSE(panel->acMenuShow->isEnabled());
    EXPECT_FALSE(panel->acMenuShow->isChecked());
    EXPECT_EQ(form->ShownDataset(), form->Table());
}

TEST_F(MenuPanelTest, ADropSetsTheEntrysCodeAndBelowTheLastEntryNullsIt)
{
    auto form = Open("Parts");
    TMenuPanel* panel = form->MenuPanel();
    form->resize(900, 700);
    form->show();
    panel->SetActive(false);
    TmrlDataset* parts = form->ShownDataset();
    ASSERT_EQ(parts, form->Table());
    parts->First();
    const QString first = parts->FieldByName("ARTNO")->AsString();
    QTreeWidgetItem* terminals = nullptr;
    for (int i = 0; i < panel->TreeMenu->topLevelItemCount(); ++i)
        if (static_cast<TMenuNode*>(panel->TreeMenu->topLevelItem(i))->Point.link == "03")
            terminals = panel->TreeMenu->topLevelItem(i);
    ASSERT_NE(terminals, nullptr);
    Drop(*panel, panel->TreeMenu->visualItemRect(terminals).center(), "application/x-kvndb-record");
    EXPECT_EQ(Value("SELECT MENULINK FROM Parts WHERE ARTNO = '" + first + "'"), "03");

    parts->First();
    Drop(*panel, QPoint(5, panel->TreeMenu->viewport()->height() - 2),
         "application/x-kvndb-record");
    EXPECT_EQ(Value("SELECT MENULINK FROM Parts WHERE ARTNO = '" + first + "'"), "<null>");
}

TEST_F(MenuPanelTest, HiddenRecordsListTheCodesWithoutAnEntry)
{
    auto form = Open("Parts");
    TMenuPanel* panel = form->MenuPanel();
    panel->SetShowHidden(true);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_EQ(Messages[0], GetDBLangString(339));
    EXPECT_FALSE(panel->acMenuHidden->isChecked());

    Sql("UPDATE Parts SET MENULINK = '77' WHERE ARTNO IN (SELECT ARTNO FROM Parts LIMIT 2)",
        form.get());
    Sql("UPDATE Parts SET MENULINK = '88' WHERE ARTNO IN (SELECT ARTNO FROM Parts LIMIT 1 "
        "OFFSET 5)",
        form.get());
    EXPECT_EQ(panel->HiddenCodes(), QStringList({"77", "88"}));
    panel->SetShowHidden(true);
    EXPECT_TRUE(panel->acMenuHidden->isChecked());
    EXPECT_EQ(panel->CheckListGrid->count(), 2);
    EXPECT_EQ(form->ShownDataset(), panel->HiddenQuery());
    EXPECT_EQ(form->ShownDataset()->RecordCount(), 2);
    EXPECT_FALSE(panel->TreeMenu->Active());

    // Both records of the code go into the entry dropped on.
    panel->DropFromValueList(QVariant("0402"));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM Parts WHERE MENULINK = '77'"), "0");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM Parts WHERE MENULINK = '0402'"), "37");

    panel->SetShowHidden(false);
    EXPECT_TRUE(panel->TreeMenu->Active());
    EXPECT_EQ(form->ShownDataset(), panel->TreeMenu->dataset());
}

TEST_F(MenuPanelTest, MoveRecordMatchesANullTextOnlyByNull)
{
    MakeItems();
    auto form = Open("Items");
    TMenuPanel* panel = form->MenuPanel();
    ASSERT_TRUE(panel->acMenuShow->isChecked()) << Messages.join('\n').toStdString();
    panel->SetActive(false);
    TmrlDataset* items = form->ShownDataset();
    items->First();
    ASSERT_TRUE(items->FieldByName("NOTE")->IsNull());
    panel->MoveRecord();
    EXPECT_TRUE(panel->acInsertRecord->isEnabled());
    panel->TreeMenu->SelectNodeWithMenuIndex("02");
    panel->InsertRecord();
    EXPECT_FALSE(panel->acInsertRecord->isEnabled());
    EXPECT_EQ(Value("SELECT COUNT(*) FROM Items WHERE MENULINK = '02' AND NOTE IS NULL"), "2");
    EXPECT_EQ(Value("SELECT MENULINK FROM Items WHERE NOTE = 'x'"), "01");
}

TEST_F(MenuPanelTest, ANewRecordTakesTheSelectedEntrysCode)
{
    MakeItems();
    auto form = Open("Items");
    TMenuPanel* panel = form->MenuPanel();
    panel->SetActive(false);
    panel->TreeMenu->SelectNodeWithMenuIndex("0201");
    TmrlDataset* items = form->ShownDataset();
    items->Append();
    items->FieldByName("NAME")->SetAsString("new");
    items->Post();
    EXPECT_EQ(Value("SELECT MENULINK FROM Items WHERE NAME = 'new'"), "0201");
    // A code typed in is kept.
    items->Append();
    items->FieldByName("NAME")->SetAsString("typed");
    items->FieldByName("MENULINK")->SetAsString("06");
    items->Post();
    EXPECT_EQ(Value("SELECT MENULINK FROM Items WHERE NAME = 'typed'"), "06");
}

TEST_F(MenuPanelTest, SortProgressExpandedImageAndPanelWidthFollowTheTree)
{
    SetDialogIniFile(Folders.DialogIniFile);
    struct TReset {
        ~TReset() { SetDialogIniFile(String()); }
    } reset;
    {
        auto form = Open("Parts");
        TMenuPanel* panel = form->MenuPanel();
        auto* sort = form->findChild<QMenu*>("EditSort");
        auto* bar = form->findChild<QProgressBar*>("ProgressBar");
        ASSERT_TRUE(sort && bar);
        EXPECT_FALSE(sort->isEnabled());
        // Off: the table's sort is applied again, ascending.
        form->Table()->SetSort("TYP DESC");
        panel->SetActive(false);
        EXPECT_TRUE(sort->isEnabled());
        EXPECT_EQ(form->Table()->Sort(), "TYP ASC");
        panel->SetActive(true);
        EXPECT_FALSE(sort->isEnabled());

        form->show();
        int shownSteps = 0;
        QObject::connect(bar, &QProgressBar::valueChanged, [&](int AValue) {
            if (AValue > 0 && bar->isVisible())
                ++shownSteps;
        });
        EXPECT_TRUE(panel->Reload());
        EXPECT_GT(shownSteps, 0);
        EXPECT_TRUE(bar->isHidden());

        QTreeWidgetItem* group = nullptr;
        for (int i = 0; i < panel->TreeMenu->topLevelItemCount() && !group; ++i)
            if (panel->TreeMenu->topLevelItem(i)->childCount() > 0)
                group = panel->TreeMenu->topLevelItem(i);
        ASSERT_NE(group, nullptr);
        group->setExpanded(false);
        group->setExpanded(true);
        EXPECT_EQ(group->icon(0).pixmap(16).toImage(),
                  QPixmap::fromImage(dblib::DBGui()->SmallImageList()->Image(2))
                      .toImage()
                      .scaled(16, 16));

        form->resizeDocks({panel}, {233}, Qt::Horizontal);
        QApplication::processEvents();
        ASSERT_EQ(panel->width(), 233);
        form->close();
    }
    auto form = Open("Parts");
    form->show();
    QApplication::processEvents();
    EXPECT_EQ(form->MenuPanel()->width(), 233);
}

} // namespace
