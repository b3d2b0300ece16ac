// The menu-tree editor on a copy of the sample database, driven from inside its modal loop; the
// menu table is read back with plain SQL.

#include "tools/dbeditor/gui/MenuEditor.h"
#include "tools/dbeditor/gui/EditorForms.h"
#include "tools/dbeditor/gui/tests/SampleDatabaseFixture.h"

#include "tools/dbeditor/core/EditorTexts.h"
#include "uicore/Dialogs.h"

#include "database/library/core/DBConnection.h"
#include "database/library/core/DBDataset.h"
#include "database/library/gui/DBTreeViewMenu.h"

#include <gtest/gtest.h>

#include <cmath>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

using namespace kvndb;

namespace {

using TRows = std::vector<std::array<QString, 3>>;

class MenuEditorTest : public kvndb::testing::TSampleDatabaseFixture {
protected:
    // Opens the table in the editor, runs the steps in its loop and leaves by File, Exit.
    bool Run(const QString& ATable, const std::function<void(TDBTreeViewMenuEditor&)>& ASteps,
             bool AIsFafge = false)
    {
        TDBTreeViewMenuEditor editor;
        QTimer::singleShot(0, &editor, [&] {
            ASteps(editor);
            if (editor.isVisible())
                editor.acFileExit->trigger();
        });
        return editor.Execute(ATable, Conn.get(), AIsFafge);
    }

    void Sql(const QString& AStatement)
    {
        TmrlQuery q(Conn.get());
        q.SetSQLText(AStatement);
        q.ExecSQL();
    }

    TRows Rows(const QString& ATable = "Menu")
    {
        TmrlQuery q(Conn.get());
        q.SetSQLText("SELECT MENUINDEX, MENULINK, MENUTEXT FROM " + ATable + " ORDER BY MENUINDEX");
        q.Open();
        TRows rows;
        for (q.First(); !q.Eof(); q.Next())
            rows.push_back(
                {q.Fields(0)->AsString(), q.Fields(1)->AsString(), q.Fields(2)->AsString()});
        return rows;
    }

    static void Select(TDBTreeViewMenuEditor& AEditor, const QString& AMenuIndex)
    {
        AEditor.DBTreeViewMenu1->SelectNodeWithMenuIndex(AMenuIndex);
    }
};

TEST_F(MenuEditorTest, OpensTheMenuWithARecordBoxOfItsFields)
{
    EXPECT_TRUE(Run("Menu", [&](TDBTreeViewMenuEditor& E) {
        EXPECT_EQ(E.DBTreeViewMenu1->topLevelItemCount(), 6);
        EXPECT_EQ(E.RecOfLabel->text(), DBLangFormat(172, {"12"}));
        EXPECT_EQ(E.RecNoEdit->text(), "1");
        auto* index = qobject_cast<QLineEdit*>(E.FieldControl("MENUINDEX"));
        ASSERT_NE(index, nullptr);
        EXPECT_TRUE(index->isReadOnly());
        EXPECT_EQ(index->objectName(), "Field_0");
        EXPECT_EQ(index->text(), "01");
        ASSERT_NE(E.MenuLinkCombo(), nullptr);
        EXPECT_EQ(E.MenuLinkCombo()->currentText(), "01");
        EXPECT_EQ(E.MenuTextEdit()->text(), "Contactors and relays");
        auto* label = E.findChild<QLabel*>("LabField_2");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->toolTip(), GetDBLangString(135));
        EXPECT_FALSE(E.acPost->isEnabled());
        EXPECT_TRUE(E.acAdd->isEnabled());
        EXPECT_TRUE(E.acFileProperties->isEnabled());
    }));
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
}

TEST_F(MenuEditorTest, TheStatusBarHasItsScaledSizesAndTheNavigatorGlyphs)
{
    EXPECT_TRUE(Run("Menu", [](TDBTreeViewMenuEditor& E) {
        auto* bar = E.findChild<QStatusBar*>();
        auto* group = E.findChild<QWidget*>("RecordGroup");
        ASSERT_TRUE(bar && group);
        const double scale = DisplayScale();
        EXPECT_EQ(bar->height(), int(std::lround(26 * scale)));
        EXPECT_EQ(group->accessibleName(), GetDBLangString(175));
        E.resize(900, 400);
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(group->width(), int(std::lround(250 * scale)) - 6);
        // A bar narrower than the panel squeezes the group.
        bar->resize(120, bar->height());
        EXPECT_LT(group->width(), 120);
        for (const char* name : {"FirstBtn", "PriorBtn", "NextBtn", "LastBtn", "DeleteBtn",
                                 "InsertBtn", "PostBtn", "CancelBtn"}) {
            auto* button = E.findChild<QToolButton*>(name);
            ASSERT_NE(button, nullptr) << name;
            EXPECT_FALSE(button->icon().isNull()) << name;
        }
    }));
}

TEST_F(MenuEditorTest, ANewMenuTableStartsWithOneEntry)
{
    for (const auto& [fafge, link] :
         std::vector<std::pair<bool, QString>>{{false, "01"}, {true, "0100"}}) {
        SCOPED_TRACE(link.toStdString());
        Sql("DROP TABLE IF EXISTS NewMenu");
        Sql("CREATE TABLE NewMenu (ID INTEGER PRIMARY KEY AUTOINCREMENT, MENUINDEX TEXT(10), "
            "MENULINK TEXT(10), MENUTEXT TEXT(100))");
        Run(
            QString(),
            [&](TDBTreeViewMenuEditor& E) {
                E.StartNewTable("NewMenu", nullptr);
                EXPECT_EQ(E.cbTableNames->currentText(), "NewMenu");
                // The counter is shown but not edited.
                auto* id = qobject_cast<QLineEdit*>(E.FieldControl("ID"));
                ASSERT_NE(id, nullptr);
                EXPECT_TRUE(id->isReadOnly());
            },
            fafge);
        EXPECT_EQ(Rows("NewMenu"), TRows({{"01", link, "New Item"}}));
    }
}

TEST_F(MenuEditorTest, AChangedEntryIsWrittenWhenTheSelectionMovesAndOnClose)
{
    Run("Menu", [&](TDBTreeViewMenuEditor& E) {
        E.MenuTextEdit()->setText("Relays");
        EXPECT_TRUE(E.IsDirty());
        EXPECT_EQ(E.DBTreeViewMenu1->currentItem()->text(0), "Relays");
        EXPECT_FALSE(E.acInsert->isEnabled());
        Select(E, "02");
        EXPECT_FALSE(E.IsDirty());
        EXPECT_EQ(E.MenuTextEdit()->text(), "Circuit breakers");
        E.MenuLinkCombo()->setEditText("77");
    });
    const TRows rows = Rows();
    EXPECT_EQ(rows[0][2], "Relays");
    EXPECT_EQ(rows[3][1], "77");
}

TEST_F(MenuEditorTest, ARefusedWriteKeepsTheEntrySelectedWithTheTypedValues)
{
    Sql("CREATE TABLE Strict (MENUINDEX TEXT(10), MENULINK TEXT(10), "
        "MENUTEXT TEXT(100) CHECK (MENUTEXT <> 'refused'))");
    Sql("INSERT INTO Strict VALUES ('01', '01', 'First'), ('02', '02', 'Second')");
    Run("Strict", [&](TDBTreeViewMenuEditor& E) {
        E.MenuTextEdit()->setText("refused");
        Select(E, "02");
        ASSERT_EQ(Messages.size(), 1);
        EXPECT_TRUE(E.IsDirty());
        EXPECT_EQ(static_cast<TMenuNode*>(E.DBTreeViewMenu1->currentItem())->Point.menuindex, "01");
        EXPECT_EQ(E.MenuTextEdit()->text(), "refused");
        E.MenuTextEdit()->setText("Accepted");
        Select(E, "02");
        EXPECT_FALSE(E.IsDirty());
    });
    EXPECT_EQ(Rows("Strict")[0][2], "Accepted");
}

TEST_F(MenuEditorTest, EscUndoesTheTypingThenCancelsTheRecord)
{
    Run("Menu", [&](TDBTreeViewMenuEditor& E) {
        QLineEdit* text = E.MenuTextEdit();
        E.MenuLinkCombo()->setEditText("55");
        text->setFocus();
        text->selectAll();
        text->insert("Typed");
        const auto esc = [text] {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(text, &key);
        };
        esc();
        EXPECT_EQ(text->text(), "Contactors and relays");
        EXPECT_TRUE(E.IsDirty());
        EXPECT_TRUE(E.isVisible());
        esc();
        EXPECT_FALSE(E.IsDirty());
        EXPECT_EQ(E.MenuLinkCombo()->currentText(), "01");
    });
    EXPECT_EQ(Rows()[0][1], "01");
}

TEST_F(MenuEditorTest, StructuralCommandsKeepIndexesGapless)
{
    struct TCase {
        const char* Name;
        const char* Selected;
        std::function<void(TDBTreeViewMenuEditor&)> Command;
        TRows Expected;
    };
    const std::vector<TCase> cases = {
        {"insert before the first",
         "01",
         [](TDBTreeViewMenuEditor& E) { E.MenuRegInsert(); },
         {{"01", "07", "New Item"},
          {"02", "01", "Contactors and relays"},
          {"0201", "0101", "Power contactors"},
          {"0202", "0102", "Auxiliary relays"},
          {"03", "02", "Circuit breakers"}}},
        {"delete with sub-entries renumbers",
         "02",
         [](TDBTreeViewMenuEditor& E) { E.MenuRegDelete(); },
         {{"01", "01", "Contactors and relays"},
          {"0101", "0101", "Power contactors"},
          {"0102", "0102", "Auxiliary relays"},
          {"02", "03", "Terminals"},
          {"03", "04", "Sensors"}}},
        {"add a last sibling",
         "0101",
         [](TDBTreeViewMenuEditor& E) { E.MenuRegAdd(); },
         {{"01", "01", "Contactors and relays"},
          {"0101", "0101", "Power contactors"},
          {"0102", "0102", "Auxiliary relays"},
          {"0103", "0103", "New Item"},
          {"02", "02", "Circuit breakers"}}},
        {"add a submenu",
         "03",
         [](TDBTreeViewMenuEditor& E) { E.MenuRegAddSub(); },
         {{"03", "03", "Terminals"}, {"0301", "0301", "New Item"}, {"04", "04", "Sensors"}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Sql("DELETE FROM Menu");
        Sql("INSERT INTO Menu VALUES ('01','01','Contactors and relays'),"
            "('0101','0101','Power contactors'),('0102','0102','Auxiliary relays'),"
            "('02','02','Circuit breakers'),('0201','0201','Motor protection'),"
            "('03','03','Terminals'),('04','04','Sensors'),('05','05','PLC modules'),"
            "('06','06','Cables')");
        Messages.clear();
        QString selected;
        Run("Menu", [&](TDBTreeViewMenuEditor& E) {
            Select(E, c.Selected);
            c.Command(E);
            selected = E.MenuTextEdit()->text();
        });
        const TRows rows = Rows();
        // Each expected row is in the table, in this order.
        size_t at = 0;
        for (const auto& want : c.Expected) {
            while (at < rows.size() && rows[at][0] != want[0])
                ++at;
            ASSERT_LT(at, rows.size()) << want[0].toStdString();
            EXPECT_EQ(rows[at], want) << want[0].toStdString();
        }
        for (size_t i = 1; i < rows.size(); ++i)
            EXPECT_LT(rows[i - 1][0], rows[i][0]);
        if (QString(c.Name).startsWith("delete")) {
            ASSERT_EQ(Messages.size(), 1);
            EXPECT_TRUE(Messages[0].contains(GetDBLangString(162)));
        } else {
            EXPECT_EQ(selected, "New Item");
        }
    }
}

TEST_F(MenuEditorTest, AddingAfterGroup99RefusesAndChangesNothing)
{
    Sql("DELETE FROM Menu");
    Sql("INSERT INTO Menu VALUES ('01','01','First'),('99','99','Last')");
    const TRows before = Rows();
    Run("Menu", [&](TDBTreeViewMenuEditor& E) {
        Select(E, "01");
        E.MenuRegAdd();
        EXPECT_EQ(E.DBTreeViewMenu1->topLevelItemCount(), 2);
    });
    EXPECT_EQ(Rows(), before);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_EQ(Messages[0], GetDBLangString(525));
}

TEST_F(MenuEditorTest, AnEntryAtLevelFourOffersNoSubmenu)
{
    Sql("INSERT INTO Menu VALUES ('010101','010101','L2'),('01010101','01010101','L3'),"
        "('0101010101','0101010101','L4')");
    Run("Menu", [&](TDBTreeViewMenuEditor& E) {
        for (const auto& [index, offered] :
             std::vector<std::pair<QString, bool>>{{"01010101", true}, {"0101010101", false}}) {
            Select(E, index);
            emit E.PopupMenu->aboutToShow();
            EXPECT_EQ(E.acAddSub->isEnabled(), offered) << index.toStdString();
            EXPECT_TRUE(E.acInsert->isEnabled());
        }
    });
}

TEST_F(MenuEditorTest, RecordNumbersSelectInTreeOrder)
{
    Run("Menu", [&](TDBTreeViewMenuEditor& E) {
        E.GoToRecord("3");
        EXPECT_EQ(E.MenuTextEdit()->text(), "Auxiliary relays");
        E.GoToRecord("0");
        EXPECT_EQ(E.MenuTextEdit()->text(), "Auxiliary relays");
        EXPECT_TRUE(Messages.isEmpty());
        E.GoToRecord("13");
        ASSERT_EQ(Messages.size(), 1);
        EXPECT_EQ(Messages[0], DBLangFormat(47, {"13", "12"}));
    });
}

TEST_F(MenuEditorTest, TheLinkListOffersTheFreeCodesBelowTheParent)
{
    Run("Menu", [&](TDBTreeViewMenuEditor& E) {
        Select(E, "0401");
        E.FillLinkCombo();
        QComboBox* link = E.MenuLinkCombo();
        EXPECT_EQ(link->itemText(0), "0403");
        EXPECT_EQ(link->itemText(link->count() - 1), "0401");
        EXPECT_EQ(link->currentText(), "0401");
        EXPECT_FALSE(E.IsDirty());
    });
}

TEST_F(MenuEditorTest, AMissingRoleFieldIsNamedAndTheEditorStaysEmpty)
{
    QFile setup(Dir.filePath("Components_Menu.IDB"));
    ASSERT_TRUE(setup.open(QIODevice::WriteOnly | QIODevice::Truncate));
    setup.write("[MenuSetup]\r\nIndex=MENUINDEX\r\nLink=MENULINK\r\nText=CAPTION\r\n");
    setup.close();
    Run("Menu", [&](TDBTreeViewMenuEditor& E) {
        EXPECT_EQ(E.DBTreeViewMenu1->topLevelItemCount(), 0);
        EXPECT_EQ(E.MenuTextEdit(), nullptr);
        EXPECT_FALSE(E.acAdd->isEnabled());
        EXPECT_EQ(E.RecOfLabel->text(), DBLangFormat(172, {"0"}));
    });
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_EQ(Messages[0], DBLangFormat(529, {GetDBLangString(135), "CAPTION", "Menu"}));
}

} // namespace
