/*
 * Drives the menu tree over a database of four menu points and five parts, from the settings file
 * to the filtered list of parts. A test writes the menu link first; OpenMenu reads it, LoadMenu
 * fills the nodes, and SetActive opens a dataset of the parts whose code lies in the selected
 * node's range. The editing tests compare the nodes with the rows read back from the table, also
 * when the database refuses a change. The browser test queues its clicks beforehand, because the
 * browser call blocks until the window closes.
 */
#include "database/library/gui/DBTreeViewMenu.h"
#include "database/library/core/DBDataset.h"
#include "database/library/core/DBLanguage.h"
#include "database/library/core/tests/DBTestSupport.h"
#include "database/library/gui/DBMenuBrowser.h"
#include "database/library/gui/tests/EnglishTexts.h"
#include "tests/testmain/TestSupport.h"
#include "uicore/Dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTimer>

namespace {

// A component table and its menu in one database; the menu link in the table's settings file.
class DBTreeViewMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A code has two digits for each level, so 0102 is the second point below 01. Parts a and
        // b use it, c and d have no code, and e has 0301, for which there is no menu point.
        Conn = Folder.NewDatabase(
            "parts.sqlite",
            {"CREATE TABLE Parts (Art TEXT(20), MENULINK TEXT(10))",
             "INSERT INTO Parts VALUES ('a', '0102'), ('b', '0102'), ('c', NULL), ('d', ' '), "
             "('e', '0301')",
             "CREATE TABLE Menu (MENUINDEX TEXT(20) UNIQUE, MENULINK TEXT(10), MENUTEXT TEXT(40))",
             "INSERT INTO Menu VALUES ('01', '01', 'Motors'), ('0101', '0101', 'Small'), "
             "('0102', '0102', 'Large'), ('02', '02', 'Valves')"});
        Table = std::make_unique<TmrlTable>(Conn.get());
        Table->SetTableName("Parts");
        Tree.SystemDir = Tree.HomeDir = Folder.Dir.path();
    }
    void WriteMenuLink(const QByteArray& Lines)
    {
        // Opening for writing empties the file, so each call leaves just its own lines. The file
        // is closed when the function returns, before OpenMenu reads it.
        QFile Ini(Folder.File("parts_Parts.IDB"));
        ASSERT_TRUE(Ini.open(QIODevice::WriteOnly));
        Ini.write("[MenuLink]\n" + Lines);
    }
    int OpenMenu()
    {
        WriteMenuLink("File=parts.sqlite\nLink=MENULINK\nDBTable=Menu\n");
        return Tree.OpenMenu(Folder.Dir.path(), Folder.Dir.path(), Table.get());
    }
    // The tree as "text@level" in tree order.
    QStringList Shape()
    {
        QStringList Out;
        // The iterator visits a node before its children, and collapsed nodes too, so the list has
        // the order of a fully opened tree.
        for (QTreeWidgetItemIterator It(&Tree); *It; ++It)
            Out << QStringLiteral("%1@%2").arg((*It)->text(0)).arg(Tree.NodeLevel(*It));
        return Out;
    }
    QStringList Listed()
    {
        QStringList Arts;
        TmrlDataset* Data = Tree.dataset();
        // There is no dataset while the tree is inactive. The marker makes such a case fail with a
        // readable text instead of a crash.
        if (!Data)
            return {"(inactive)"};
        for (Data->First(); !Data->Eof(); Data->Next())
            Arts << Data->FieldByName("Art")->AsString();
        return Arts;
    }
    // Destroyed from the bottom up: the tree first, then the table and the connection it works
    // with, and the folder last.
    TDBTestFolder Folder;
    std::unique_ptr<TmrlDBConnection> Conn;
    std::unique_ptr<TmrlTable> Table;
    TDBTreeViewMenu Tree;
};

} // namespace

TEST_F(DBTreeViewMenuTest, LoadsTheMenuUnderOrBesideTheRoot)
{
    ASSERT_EQ(OpenMenu(), 0);
    Tree.LoadMenu(true);
    // All points are loaded, including Small and Valves, which no part uses. Blank is the root,
    // here beside the top-level points; with SingleRoot they hang below it, one level deeper.
    EXPECT_EQ(Shape(), QStringList({"Blank@0", "Motors@0", "Small@1", "Large@1", "Valves@0"}));
    Tree.SingleRoot = true;
    Tree.LoadMenu(true);
    EXPECT_EQ(Shape(), QStringList({"Blank@0", "Motors@1", "Small@2", "Large@2", "Valves@1"}));
    Tree.ShowLink = true;
    Tree.ShowRoot = false;
    Tree.SingleRoot = false;
    Tree.LoadMenu(true);
    EXPECT_EQ(Shape().first(), "Motors (01)@0");
    Tree.SelectMenuByLink("0102");
    // The bare text, although ShowLink adds the code to the caption of the node.
    EXPECT_EQ(Tree.MenuText(), "Large");
    EXPECT_EQ(Tree.Level(), 1);
    EXPECT_EQ(Tree.GetMenuLinkText("02"), "Valves");
    // The code filled up with z sorts behind any numeric code that begins with 0102. It also shows
    // that the text lookup just before did not move the selection.
    EXPECT_EQ(Tree.EndRange(), "0102zzzzzz");
}

TEST_F(DBTreeViewMenuTest, OnlyUsedPointsAndTheirAncestorsWithoutShowall)
{
    ASSERT_EQ(OpenMenu(), 0);
    // Large stays because a and b use it, and Motors because it is its parent. The 0301 of part e
    // has no point and adds nothing.
    EXPECT_TRUE(Tree.UpdateMenu(false));
    EXPECT_EQ(Shape(), QStringList({"Blank@0", "Motors@0", "Large@1"}));
}

TEST_F(DBTreeViewMenuTest, TheRangeFollowsTheSelection)
{
    ASSERT_EQ(OpenMenu(), 0);
    Tree.LoadMenu(true);
    Tree.SetActive(true);
    ASSERT_TRUE(Tree.Active());
    EXPECT_EQ(Listed(), QStringList({"c", "d"})) << "the root lists null and blank codes";
    Tree.SelectMenuByLink("01");
    // The range of 01 reaches to 01zzzzzz and so takes in the parts of its subpoints, here those
    // with 0102.
    EXPECT_EQ(Listed(), QStringList({"a", "b"}));
    Tree.SelectMenuByLink("02");
    EXPECT_TRUE(Listed().isEmpty());

    // A top-level code ending in "00" stands for its first two characters.
    TmrlQuery Add(Conn.get());
    Add.SetSQLText("INSERT INTO Menu VALUES ('03', '0300', 'Pumps')");
    Add.ExecSQL();
    // A range from 0300 to 0300zzzzzz would miss part e with 0301. Shortened to 03, it takes it
    // in.
    Tree.SetIsFafge(true);
    Tree.LoadMenu(true);
    Tree.SelectMenuByLink("03");
    EXPECT_EQ(Tree.StartRange(), "03");
    EXPECT_EQ(Listed(), QStringList({"e"}));
    // Only the links of menu points count as used; that part e already carries 0301 does not
    // matter.
    EXPECT_EQ(Tree.Menu().GetNextFreeLink(Tree.StartRange()), "0301");

    TDBCondition OnlyE;
    // The condition names its parameter and the value travels separately. It is joined to the
    // range, so it removes e, the only part there.
    OnlyE.Sql = "Art <> :NotArt";
    OnlyE.Params.push_back({"NotArt", "e"});
    Tree.SQLFilter = OnlyE;
    // Applies the new filter to the open dataset.
    Tree.SetRange();
    EXPECT_TRUE(Listed().isEmpty());
    Tree.SetActive(false);
    EXPECT_EQ(Tree.dataset(), nullptr);
}

TEST_F(DBTreeViewMenuTest, MenuLinkSettings)
{
    // The first two files have no Link line, and both give -12. The file is replaced each time, so
    // nothing is left over from the previous case.
    WriteMenuLink("File=parts.sqlite\nDBAlias=Company\nDBTable=Menu\n");
    EXPECT_EQ(Tree.OpenMenu(Folder.Dir.path(), Folder.Dir.path(), Table.get()), -12);
    WriteMenuLink("File=parts.sqlite\n");
    EXPECT_EQ(Tree.OpenMenu(Folder.Dir.path(), Folder.Dir.path(), Table.get()), -12);
    // The link column is named but not the database file.
    WriteMenuLink("Link=MENULINK\n");
    EXPECT_EQ(Tree.OpenMenu(Folder.Dir.path(), Folder.Dir.path(), Table.get()), -1);
    // The column has to exist in the parts table; this one does not.
    WriteMenuLink("File=parts.sqlite\nLink=NOCOLUMN\nDBTable=Menu\n");
    EXPECT_EQ(Tree.OpenMenu(Folder.Dir.path(), Folder.Dir.path(), Table.get()), -4);
    // The database opens but has no such table. A file that is no database gives the same -8.
    WriteMenuLink("File=parts.sqlite\nLink=MENULINK\nDBTable=Nothing\n");
    EXPECT_EQ(Tree.OpenMenu(Folder.Dir.path(), Folder.Dir.path(), Table.get()), -8);

    ASSERT_EQ(OpenMenu(), 0);
    // The file named in the link is the database of the parts table, so its connection is used and
    // no second one is opened.
    EXPECT_TRUE(Tree.SharedDBCOnnection());
    // Removed so that SaveDBInfo has to write all the settings anew; the second tree then opens
    // from them alone.
    QFile::remove(Folder.File("parts_Parts.IDB"));
    ASSERT_EQ(Tree.SaveDBInfo(), 0);
    TDBTreeViewMenu Again;
    ASSERT_EQ(Again.OpenMenu(Folder.Dir.path(), Folder.Dir.path(), Table.get()), 0);
    EXPECT_EQ(Again.MenuTableName(), "Menu");
    EXPECT_EQ(Again.DBLinkName(), "MENULINK");
    EXPECT_EQ(Again.DBConnection(), Conn.get());
}

// A menu kept in a file of its own that is empty, a text or a database cut in half: the
// message names the file, and the menu stays closed.
TEST_F(DBTreeViewMenuTest, AMenuFileThatIsNoDatabaseIsNamed)
{
    QStringList Said;
    SetDialogAnswerer([&Said](TDialogRequest& R) {
        Said << R.Text;
        R.Result = 1;
    });
    const QString Bad = Folder.File("bad");
    ASSERT_TRUE(QDir().mkpath(Bad));
    for (const TBadDatabaseFile& File :
         WriteBadDatabaseFiles(Bad, {"mdb", "sqlite"}, {Folder.File("parts.sqlite")})) {
        SCOPED_TRACE(File.File.toStdString());
        Said.clear();
        WriteMenuLink("File=" + File.File.toUtf8() + "\nLink=MENULINK\nDBTable=Menu\n");
        EXPECT_EQ(Tree.OpenMenu(Folder.Dir.path(), Folder.Dir.path(), Table.get()), -8);
        // Exactly one message names the file, so the failure is neither silent nor reported twice.
        EXPECT_EQ(Said.filter(File.File).size(), 1) << Said.join(u'|').toStdString();
    }
    // The answerer refers to the local list and must be gone before the test ends.
    SetDialogAnswerer({});
}

TEST_F(DBTreeViewMenuTest, EditingKeepsTreeAndTableTogether)
{
    ASSERT_EQ(OpenMenu(), 0);
    Tree.ShowRoot = false;
    Tree.LoadMenu(true);
    Tree.SelectMenuByLink("01");
    // 0101 and 0102 are taken, so the next index is 0103. The new point becomes the selected one.
    Tree.AddSubMenuPoint(Tree.GetNextFreeMenuIndex("01"));
    EXPECT_EQ(Tree.SelectedMenu()->menuindex, "0103");
    EXPECT_EQ(Tree.SelectedMenu()->link, "0103");

    Tree.SelectNodeWithMenuIndex("0102");
    // The new point takes index 0102, and Large and the earlier new point move to 0103 and 0104.
    // Links are not renumbered, so 0102 and 0103 are still in use and the new link is 0104.
    Tree.InsertMenuPoint(Tree.currentItem());
    EXPECT_EQ(Tree.SelectedMenu()->menuindex, "0102");
    EXPECT_EQ(Tree.SelectedMenu()->Text, "New Item");
    EXPECT_EQ(Tree.SelectedMenu()->link, "0104");
    EXPECT_EQ(Shape(), QStringList({"Motors@0", "Small@1", "New Item@1", "Large@1", "New Item@1",
                                    "Valves@0"}));

    Tree.SelectNodeWithMenuIndex("0101");
    Tree.DeleteMenuPoint(Tree.currentItem());
    QStringList Indexes;
    // Read from the table, not from the nodes. With 0101 deleted, the points behind it have moved
    // up by one and left no gap.
    for (const TMenuPoint& P : Tree.Menu().ReadPoints())
        Indexes << P.menuindex + u'=' + P.Text;
    EXPECT_EQ(Indexes, QStringList({"01=Motors", "0101=New Item", "0102=Large", "0103=New Item",
                                    "02=Valves"}));
    Tree.SelectNodeWithMenuIndex("0102");
    EXPECT_EQ(Tree.MenuText(), "Large") << "the nodes carry the new indexes";

    EXPECT_THROW(Tree.InsertMenuPoint(nullptr), Exception);
}

TEST_F(DBTreeViewMenuTest, TheRangeKeepsItsSortOrder)
{
    ASSERT_EQ(OpenMenu(), 0);
    Tree.LoadMenu(true);
    Tree.SetActive(true);
    ASSERT_TRUE(Tree.dataset());
    // Set before the selection changes: a new range must not fall back to the order a, b.
    Tree.dataset()->SetSort("Art DESC");
    Tree.SelectNodeWithMenuIndex("01");
    EXPECT_EQ(Listed(), QStringList({"b", "a"}));
    Tree.SelectNodeWithMenuIndex("0102");
    EXPECT_EQ(Listed(), QStringList({"b", "a"}));
    EXPECT_EQ(Tree.dataset()->Sort(), "Art DESC");
}

TEST_F(DBTreeViewMenuTest, AFailedEditLeavesTableAndTreeAsBefore)
{
    TmrlQuery Refuse(Conn.get());
    // Inserting before Small has to move Small to 0102, which the trigger refuses. ABORT undoes
    // only the failing statement in SQLite, so any renumbering done before it has to be rolled
    // back as well.
    Refuse.SetSQLText("CREATE TRIGGER refuse BEFORE UPDATE ON Menu WHEN NEW.MENUINDEX = '0102' "
                      "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    Refuse.ExecSQL();
    ASSERT_EQ(OpenMenu(), 0);
    Tree.ShowRoot = false;
    Tree.LoadMenu(true);
    const QStringList Before = Shape();
    Tree.SelectNodeWithMenuIndex("0101");
    EXPECT_THROW(Tree.InsertMenuPoint(Tree.currentItem()), Exception);
    EXPECT_EQ(Shape(), Before);
    // Still four rows, so no half-inserted point stayed behind.
    EXPECT_EQ(Tree.Menu().ReadPoints().size(), 4u);
}

namespace {

// Runs the step on the browser once it is open.
void WhenBrowserOpen(std::function<void(TDBMenuBrowser&)> AStep)
{
    // Has to be called before the browser is opened: the timer fires in the browser's own event
    // loop. The step is copied, because this function has returned by then.
    QTimer::singleShot(0, [AStep] {
        auto* Browser = qobject_cast<TDBMenuBrowser*>(QApplication::activeModalWidget());
        // If another window or none is open the step is skipped and the test fails here.
        ASSERT_NE(Browser, nullptr);
        AStep(*Browser);
    });
}

} // namespace

TEST_F(DBTreeViewMenuTest, BrowserPicksALinkOnItsOwnCopyOfTheMenu)
{
    UseEnglishDBTexts();
    ASSERT_EQ(OpenMenu(), 0);
    Tree.LoadMenu(true);
    Tree.SelectMenuByLink("02");

    WhenBrowserOpen([](TDBMenuBrowser& B) {
        EXPECT_EQ(B.windowTitle(), "Menu point for MENULINK");
        // The browser opens on the code it was given and not on 02, which is selected in the
        // caller's tree.
        EXPECT_EQ(B.DBTreeViewMenu1->currentItem()->text(0), "Large (0102)");
        B.CancelBtn->click();
    });
    // Cancel gives back the code that was passed in, without a text. OK gives code=text.
    EXPECT_EQ(BrowseDBMenuLink("0102", &Tree, true), "0102");

    WhenBrowserOpen([](TDBMenuBrowser& B) {
        B.DBTreeViewMenu1->SelectMenuByLink("0101");
        B.OKBtn->click();
    });
    EXPECT_EQ(BrowseDBMenuLink("0102", &Tree, true), "0101=Small");

    WhenBrowserOpen([](TDBMenuBrowser& B) {
        // The first top-level item is the root. It has no code, so nothing stands before the
        // equals sign.
        B.DBTreeViewMenu1->setCurrentItem(B.DBTreeViewMenu1->topLevelItem(0));
        B.OKBtn->click();
    });
    EXPECT_EQ(BrowseDBMenuLink("0102", &Tree, true), "=Blank");
    EXPECT_EQ(Tree.GetDBLinkCode(), "02") << "the caller's tree keeps its selection";

    EXPECT_EQ(LookupDBMenuLinkText("0101", &Tree), "Small");
    // 010 is only the beginning of existing codes; the lookup wants the whole code and otherwise
    // returns an empty text.
    EXPECT_EQ(LookupDBMenuLinkText("010", &Tree), "");
    UnloadDBLanguage();
}
