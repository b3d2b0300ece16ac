// The table properties window on a real SQLite table, driven from inside its modal loop; the
// editor's message boxes are answered by the kit's answerer.

#include "tools/dbeditor/gui/DBProperties.h"

#include "tools/dbeditor/core/EditorTexts.h"
#include "uicore/Dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

using namespace kvndb;

namespace {

// Each test gets a new SQLite file with the table Parts, which has no key, and a view on it.
// Message boxes are answered at once and their texts collected in order, so that a test can pick
// them by number.
class DBPropertiesTest : public ::testing::Test {
protected:
    DBPropertiesTest()
    {
        EditorTexts().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        File = Dir.filePath("parts.sqlite");
        {
            // Only makes the file. The block closes this connection before Conn opens the same
            // file.
            TmrlDBConnection create(QString(), ctADOConnectString);
            create.CreateAccessDatabase(File, 0);
        }
        Conn = std::make_unique<TmrlDBConnection>(File, ctAccess);
        Conn->Open();
        QSqlQuery q(Conn->Database());
        q.exec("CREATE TABLE Parts (Code TEXT(20), Name TEXT(50))");
        q.exec("CREATE VIEW Named AS SELECT * FROM Parts WHERE Name IS NOT NULL");
        // Code holds "A-1" twice on purpose: a test that makes it the key needs the database to
        // refuse.
        q.exec("INSERT INTO Parts VALUES ('A-1', 'Relay'), ('A-1', 'Twin')");
        Table = std::make_unique<TmrlTable>(Conn.get());
        Table->SetTableName("Parts");
        Table->Open();
        SetDialogAnswerer([this](TDialogRequest& R) {
            Messages << R.Text;
            R.Result = 1;
        });
    }
    // The answerer points into this object and must not outlive it.
    ~DBPropertiesTest() override { SetDialogAnswerer({}); }

    // Runs the window with the steps done from inside its loop; what Execute answered.
    bool Run(TmrlTable& ATable, const std::function<void(TDBProperties&)>& ASteps)
    {
        TDBProperties window;
        // Fires inside the modal loop that Execute starts. The steps are held by reference, which
        // is enough because Execute does not return before they have run.
        QTimer::singleShot(0, &window, [&window, &ASteps] {
            ASteps(window);
            // A window still open after the steps is cancelled; otherwise Execute would wait
            // forever. Run then gives false, while a window closed by a saved OK gives true.
            if (window.isVisible())
                window.reject();
        });
        return window.Execute(&ATable);
    }

    QStringList Columns()
    {
        QStringList names;
        QSqlQuery q(Conn->Database());
        // Each column reads "name type pk", where pk is 0 outside the key and otherwise the place
        // within it, counted from 1.
        q.exec("SELECT name || ' ' || type || ' ' || pk FROM pragma_table_info('Parts')");
        while (q.next())
            names << q.value(0).toString();
        return names;
    }

    QTemporaryDir Dir;
    QString File;
    std::unique_ptr<TmrlDBConnection> Conn;
    std::unique_ptr<TmrlTable> Table;
    QStringList Messages;
};

TEST_F(DBPropertiesTest, AnAppendedFieldIsSavedInPlace)
{
    // Starts as the opposite of what is expected, so the test fails if the steps never run.
    bool stayed = true;
    EXPECT_TRUE(Run(*Table, [&stayed](TDBProperties& W) {
        // Parts has two fields, so the new one lands in row 2. Grid column 1 holds the name, 2 the
        // type, 3 the width and 4 the index.
        W.AddNewFieldClick();
        W.Grid()->item(2, 1)->setText("Price");
        W.SetFieldType(2, "Float");
        W.OkBtnClick();
        stayed = W.isVisible();
    }));
    EXPECT_FALSE(stayed);
    EXPECT_EQ(Columns(), (QStringList{"Code TEXT(20) 0", "Name TEXT(50) 0", "Price DOUBLE 0"}));
}

TEST_F(DBPropertiesTest, OkWithoutAChangeIsCancel)
{
    // With nothing to save, OK gives the same result as a cancelled window.
    EXPECT_FALSE(Run(*Table, [](TDBProperties& W) { W.OkBtnClick(); }));
    EXPECT_EQ(Columns(), (QStringList{"Code TEXT(20) 0", "Name TEXT(50) 0"}));
}

TEST_F(DBPropertiesTest, ARefusedChangeIsReportedAndTheEditsStay)
{
    bool stayed = false;
    QString name;
    EXPECT_FALSE(Run(*Table, [&](TDBProperties& W) {
        // The key button works on the current row, so Code is selected first.
        W.Grid()->setCurrentCell(0, 1);
        // "A-1" twice: Code cannot be the key.
        W.PkeybtnClick();
        W.OkBtnClick();
        // Read here because the window exists only until Run returns.
        stayed = W.isVisible();
        name = W.FieldList().Items(0)->Name;
        EXPECT_TRUE(W.FieldList().Items(0)->IsPKey);
    }));
    EXPECT_TRUE(stayed);
    EXPECT_EQ(name, "Code");
    ASSERT_FALSE(Messages.isEmpty());
    // The text comes from SQLite, which names the UNIQUE constraint that the two equal codes
    // break.
    EXPECT_TRUE(Messages.last().contains("UNIQUE")) << Messages.last().toStdString();
    // The key shown in the window never reached the table.
    EXPECT_EQ(Columns(), (QStringList{"Code TEXT(20) 0", "Name TEXT(50) 0"}));
}

TEST_F(DBPropertiesTest, CellChecksAndASecondCounter)
{
    Run(*Table, [this](TDBProperties& W) {
        // A name may not begin with a digit. OK has to report it, with the name in the text, and
        // keep the window open.
        W.Grid()->item(0, 1)->setText("1Code");
        W.OkBtnClick();
        EXPECT_TRUE(W.isVisible());
        EXPECT_EQ(Messages.value(0), DBLangFormat(197, {"1Code"}));
        EXPECT_TRUE(Messages.value(0).contains("1Code"));
        // The name is put right first, so that the next message can only come from the width.
        W.Grid()->item(0, 1)->setText("Code");
        W.Grid()->item(1, 3)->setText("256");
        W.OkBtnClick();
        EXPECT_EQ(Messages.value(1), DBLangFormat(196, {"256"}));
        // A counter becomes the key by itself, without a click on the key button.
        W.SetFieldType(0, "AutoInc");
        EXPECT_TRUE(W.FieldList().Items(0)->IsPKey);
        W.SetFieldType(1, "AutoInc");
        EXPECT_EQ(Messages.value(2), "Only one AutoInc field allowed!!");
        // The refused choice must not stay in the field: Name is still a text.
        EXPECT_EQ(W.FieldList().Items(1)->datatype, ftWideString);
    });
}

TEST_F(DBPropertiesTest, CellsAreCheckedAsTheyAreLeftAndRowsMoveByKeysEscAndDrags)
{
    Run(*Table, [this](TDBProperties& W) {
        QTableWidget* grid = W.Grid();
        const auto key = [](QWidget* ATo, int AKey) {
            // sendEvent delivers the key at once, so its effect can be checked on the next line.
            QKeyEvent press(QEvent::KeyPress, AKey, Qt::NoModifier);
            QApplication::sendEvent(ATo, &press);
        };
        grid->setCurrentCell(0, 1);
        grid->item(0, 1)->setText("9x");
        // Leaving the cell triggers the check. The bad name is reported and the selection stays on
        // row 0 until the name is valid.
        grid->setCurrentCell(1, 1);
        EXPECT_EQ(grid->currentRow(), 0);
        EXPECT_EQ(Messages.value(0), DBLangFormat(197, {"9x"}));
        grid->item(0, 1)->setText("Code");
        grid->setCurrentCell(1, 1);
        EXPECT_EQ(grid->currentRow(), 1);

        // Insert makes a row before the current one; Esc in its empty name gives it up.
        key(grid, Qt::Key_Insert);
        ASSERT_EQ(W.FieldList().Count(), 3);
        EXPECT_TRUE(W.FieldList().Items(1)->Name.isEmpty());
        // The open cell editor is a line edit inside the grid; Esc has to go to it, as it has the
        // keyboard while editing.
        grid->editItem(grid->item(1, 1));
        auto* editor = grid->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        key(editor, Qt::Key_Escape);
        // Lets work that was queued by the Esc key run before the rows are counted.
        QCoreApplication::processEvents();
        ASSERT_EQ(W.FieldList().Count(), 2);

        // Down on the last row appends.
        grid->setCurrentCell(1, 1);
        key(grid, Qt::Key_Down);
        EXPECT_EQ(W.FieldList().Count(), 3);
        // Removes the row just appended, so the drag starts from the two original fields.
        W.DeleteFieldClick();

        // The name cell of the first row dragged onto the second.
        const auto mouse = [grid](QEvent::Type AType, const QPoint& AAt, Qt::MouseButtons AHeld) {
            // Mouse events carry the place in the viewport and the same place on the screen. AHeld
            // lists the buttons still down after the event, which is why the release below passes
            // none.
            QMouseEvent event(AType, QPointF(AAt), QPointF(grid->viewport()->mapToGlobal(AAt)),
                              Qt::LeftButton, AHeld, Qt::NoModifier);
            QApplication::sendEvent(grid->viewport(), &event);
        };
        // visualItemRect gives viewport coordinates, the same in which the events are sent.
        const QPoint from = grid->visualItemRect(grid->item(0, 1)).center();
        const QPoint to = grid->visualItemRect(grid->item(1, 1)).center();
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        mouse(QEvent::MouseMove, to, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
        EXPECT_EQ(W.FieldList().Items(0)->Name, "Name");
        EXPECT_EQ(W.FieldList().Items(1)->Name, "Code");
        // Only "9x" was reported; Esc, the append, the delete and the drag ask nothing.
        EXPECT_EQ(Messages.size(), 1);
    });
}

TEST_F(DBPropertiesTest, OneChoiceBoxOverTheSelectedCellAndNamesRefuseKeysAsTyped)
{
    Run(*Table, [this](TDBProperties& W) {
        QTableWidget* grid = W.Grid();
        // Counts the cells that carry a widget; each comparison adds 0 or 1.
        const auto combos = [grid] {
            int n = 0;
            for (int r = 0; r < grid->rowCount(); ++r)
                for (int c = 0; c < grid->columnCount(); ++c)
                    n += grid->cellWidget(r, c) != nullptr;
            return n;
        };
        EXPECT_EQ(combos(), 0);
        // Selecting a type cell puts the choice box over it, already showing the field's present
        // type.
        grid->setCurrentCell(1, 2);
        auto* type = qobject_cast<QComboBox*>(grid->cellWidget(1, 2));
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->currentText(), "WideString");
        // Qt sends this signal when a user picks an entry, not when code sets the text, so the
        // test sends it itself.
        type->textActivated("Boolean");
        EXPECT_EQ(W.FieldList().Items(1)->datatype, ftBoolean);
        EXPECT_EQ(grid->item(1, 2)->text(), "Boolean");
        grid->setCurrentCell(0, 4);
        // Moving on takes the first box away, so there is never one left on an unselected cell.
        EXPECT_EQ(grid->cellWidget(1, 2), nullptr);
        auto* index = qobject_cast<QComboBox*>(grid->cellWidget(0, 4));
        ASSERT_NE(index, nullptr);
        index->activated(0);
        EXPECT_TRUE(W.FieldList().Items(0)->IsIndex);
        EXPECT_EQ(grid->item(0, 4)->text(), GetDBLangString(194));
        EXPECT_EQ(combos(), 1);

        // A full stop is refused as it is typed, the other keys go in.
        grid->setCurrentCell(0, 1);
        // Emptied first, so that the editor holds only what is typed below.
        grid->item(0, 1)->setText(QString());
        grid->editItem(grid->item(0, 1));
        auto* editor = grid->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        for (const QChar c : QStringLiteral("Ab.c")) {
            // The key code is that of the capital letter, while the text carries the character as
            // typed, as a real keyboard event would.
            QKeyEvent press(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
            QApplication::sendEvent(editor, &press);
        }
        EXPECT_EQ(editor->text(), "Abc");
        // The full stop is dropped silently, without a message box.
        EXPECT_TRUE(Messages.isEmpty());
    });
}

TEST_F(DBPropertiesTest, AViewIsShownReadOnly)
{
    TmrlTable view(Conn.get());
    view.SetTableName("Named");
    view.Open();
    Run(view, [](TDBProperties& W) {
        EXPECT_TRUE(W.ReadOnlyMode());
        // isHidden tells whether the button itself was hidden, whatever the state of the window
        // around it.
        EXPECT_TRUE(W.OkBtn()->isHidden());
        EXPECT_TRUE(W.AddNewField()->isHidden());
        EXPECT_EQ(W.CancelBtn()->text(), GetDBLangString(261));
        EXPECT_TRUE(W.windowTitle().endsWith(u' ' + GetDBLangString(302)));
        // In a table that can be edited, this selection would bring up the type box; here none may
        // appear.
        W.Grid()->setCurrentCell(0, 2);
        EXPECT_EQ(W.Grid()->cellWidget(0, 2), nullptr);
    });
}

TEST_F(DBPropertiesTest, ANewTableGetsACounterKeyAndAFailureKeepsTheWindow)
{
    // Run goes through Execute, so a new table, which uses MakeNewTable, sets up its own window
    // and timer.
    TDBProperties window;
    bool stayed = false;
    QTimer::singleShot(0, &window, [&] {
        // A new table starts with the counter ID as its key and a second field still to be named.
        ASSERT_EQ(window.FieldList().Count(), 2);
        EXPECT_EQ(window.FieldList().Items(0)->Name, "ID");
        EXPECT_TRUE(window.FieldList().Items(0)->IsPKey);
        // A table of that name exists: the database refuses it and the window stays.
        window.Grid()->item(1, 1)->setText("Title");
        window.Grid()->item(1, 3)->setText("30");
        window.OkBtnClick();
        stayed = window.isVisible();
        // OK was refused, so only this ends the loop, and MakeNewTable answers Rejected.
        window.reject();
    });
    EXPECT_EQ(window.MakeNewTable("Parts", Conn.get(), nullptr), QDialog::Rejected);
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(Messages.value(0).contains("already exists")) << Messages.value(0).toStdString();

    // No reject here: the window has to close by itself on OK, or MakeNewTable would not return.
    TDBProperties fresh;
    QTimer::singleShot(0, &fresh, [&fresh] {
        fresh.Grid()->item(1, 1)->setText("Title");
        fresh.Grid()->item(1, 3)->setText("30");
        fresh.OkBtnClick();
    });
    EXPECT_EQ(fresh.MakeNewTable("Fresh", Conn.get(), nullptr), QDialog::Accepted);
    QSqlQuery q(Conn->Database());
    // Joins the columns into one text; the 1 after ID marks it as the key.
    ASSERT_TRUE(q.exec("SELECT group_concat(name || ' ' || type || ' ' || pk, ', ') FROM "
                       "pragma_table_info('Fresh')"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "ID INTEGER 1, Title TEXT(30) 0");
}

} // namespace
