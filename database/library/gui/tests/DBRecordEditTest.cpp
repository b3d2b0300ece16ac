// The record panel: rows and their read-only marks, the value list's height, keyboard moves
// between edits, an emptied text stored as null; the string grid's character sets.

#include "database/library/gui/DBRecordEdit.h"

#include "database/library/core/DBDataset.h"
#include "database/library/core/tests/DBTestSupport.h"
#include "database/library/gui/DBStringGrid.h"
#include "database/library/gui/tests/EnglishTexts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>

namespace {

// Every test starts from a new database with the shown panel over table P. Panel is declared last,
// so it is destroyed first, before the table it may still point to, and the table goes before its
// connection.
class DBRecordEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseEnglishDBTexts();
        // Flag stands ahead of the key in P, so the check box takes row 0 and the first edit
        // belongs to field 1. T has neither a Boolean nor an integer key.
        Conn = Folder.NewDatabase(
            "r.sqlite", {"CREATE TABLE P (Flag BOOLEAN, Id INTEGER PRIMARY KEY, Name TEXT(20), "
                         "Qty INTEGER, Lock TEXT(10))",
                         "INSERT INTO P VALUES (1, 1, 'Relay', 4, 'no')",
                         "INSERT INTO P VALUES (0, 2, 'Fuse', 5, 'no')",
                         "CREATE TABLE T (Name TEXT(20) PRIMARY KEY, Qty INTEGER, Lock TEXT(10))",
                         "INSERT INTO T VALUES ('Relay', 4, 'no')"});
        Table = std::make_unique<TmrlTable>(Conn.get());
        Table->SetTableName("P");
        // Opening leaves the table on its first record, Relay with quantity 4, and the tests read
        // and change that one.
        Table->Open();
        Panel.resize(500, 300);
        Panel.show();
        // Qt gives keyboard focus only inside the active window; without this the focusWidget
        // checks would fail.
        QApplication::setActiveWindow(&Panel);
    }
    // The event goes straight to the widget and is handled before the call returns. It carries no
    // text, so it suits the moving keys but types nothing.
    void Key(QWidget* AWidget, int AKey)
    {
        QKeyEvent press(QEvent::KeyPress, AKey, Qt::NoModifier);
        QApplication::sendEvent(AWidget, &press);
    }
    TDBTestFolder Folder;
    std::unique_ptr<TmrlDBConnection> Conn;
    std::unique_ptr<TmrlTable> Table;
    TDBRecordEdit Panel;
};

TEST_F(DBRecordEditTest, RowsKeepTheGapAndTheFirstEditIsSelected)
{
    Panel.SetDataSource(Table.get());
    // The Boolean field comes first: a check box, but the first edit is the selected one.
    auto* box = Panel.findChild<QCheckBox*>("FieldCheckBox0");
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isChecked());
    // Five fields give one check box and four edits; Edits() leaves the box out, so Edits()[k]
    // belongs to field k + 1.
    ASSERT_EQ(Panel.Edits().size(), 4);
    EXPECT_EQ(Panel.SelectedEdit(), Panel.Edits()[0]);
    EXPECT_EQ(Panel.Edits()[0]->objectName(), "FieldEdit1");
    // The distance from one row to the next. The check box fills row 0, so Edits()[0] sits one
    // such step below DBTopOffset and Edits()[3] four steps below.
    const int row = Panel.EditHeight() + Panel.DBOffset;
    EXPECT_EQ(box->y(), Panel.DBTopOffset);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(Panel.Edits()[k]->y(), Panel.DBTopOffset + (k + 1) * row);
    EXPECT_TRUE(Panel.findChild<QLabel*>("LabFieldEdit2"));
    EXPECT_EQ(Panel.Edits()[1]->text(), "Relay");
    // The auto-increment key is read-only and has no button; the others have one.
    EXPECT_TRUE(Panel.Edits()[0]->isReadOnly());
    EXPECT_FALSE(Panel.Edits()[0]->Button);
    EXPECT_TRUE(Panel.Edits()[1]->Button);
}

TEST_F(DBRecordEditTest, ReadOnlyBeforeBuildingAndListedFields)
{
    // Set while the panel has no edits yet, so the state has to be remembered and applied when
    // SetDataSource builds them.
    Panel.SetReadOnly(true);
    Panel.SetDataSource(Table.get());
    for (TmrlDBEdit* edit : Panel.Edits()) {
        EXPECT_TRUE(edit->isReadOnly());
        EXPECT_FALSE(edit->Button);
    }
    EXPECT_FALSE(Panel.findChild<QCheckBox*>("FieldCheckBox0")->isEnabled());

    // A listed field stays read-only when the panel becomes editable.
    Panel.SetReadOnly(false);
    // Written in lower case while the column is Lock: the names are compared without regard to
    // case. The data source is set again so that the rows are rebuilt with the list.
    Panel.ReadOnlyFields << "lock";
    Panel.SetDataSource(Table.get());
    Panel.SetReadOnly(false);
    EXPECT_TRUE(Panel.GetEditForField("Lock")->isReadOnly());
    EXPECT_FALSE(Panel.GetEditForField("Name")->isReadOnly());
    EXPECT_FALSE(Panel.GetEditForField("Lock")->Button);

    // The panel itself is editable by now and Name is not listed, so the read-only state can only
    // come from the dataset.
    TmrlTable readOnly(Conn.get());
    readOnly.SetTableName("P");
    readOnly.SetReadOnly(true);
    readOnly.Open();
    Panel.SetDataSource(&readOnly);
    EXPECT_TRUE(Panel.GetEditForField("Name")->isReadOnly());
    EXPECT_FALSE(Panel.GetEditForField("Name")->Button);
}

TEST_F(DBRecordEditTest, ClearingATextStoresNull)
{
    Panel.SetDataSource(Table.get());
    TmrlDBEdit* name = Panel.GetEditForField("Name");
    name->setFocus();
    name->selectAll();
    name->del();
    // Nobody called Edit: the change of text alone puts the table into edit state, and the field
    // is null before the post.
    EXPECT_EQ(Table->State(), dsEdit);
    EXPECT_TRUE(Table->FieldByName("Name")->Value().isNull());
    Table->Post();
    // Asked in SQL because a stored empty string would answer 0 here and only a real null gives 1.
    EXPECT_TRUE(FirstValue(*Conn, "SELECT Name IS NULL FROM P WHERE Id = 1").toBool());
    // Numbers only in a numeric field.
    TmrlDBEdit* qty = Panel.GetEditForField("Qty");
    qty->setText(QString());
    qty->setFocus();
    // The key code is 0 and only the text is filled, so the edit has to judge the character
    // itself: 4 is taken, x dropped, 2 appended.
    for (QChar c : QString("4x2")) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, c);
        QApplication::sendEvent(qty, &press);
    }
    EXPECT_EQ(qty->text(), "42");
}

TEST_F(DBRecordEditTest, ValueListHeightAndPick)
{
    Panel.SetDataSource(Table.get());
    // Captured by reference, so a new number takes effect the next time the list is opened and the
    // callback runs.
    int entries = 15;
    Panel.onShowValueListBox = [&entries](TDBRecordEdit*, QListWidget* AList) {
        for (int i = 0; i < entries; ++i)
            AList->addItem(QString("Value %1").arg(i, 2, 10, QChar('0')));
    };
    TmrlDBEdit* name = Panel.GetEditForField("Name");
    Panel.SelectEdit(name);
    Panel.ShowValueListBox();
    ASSERT_TRUE(Panel.ValueListShowing());
    // A row is the font's height plus 2. With a font of 14 a row is 16: fifteen entries are cut to
    // ten rows, 164 pixels, and an empty list still gets one row, 20 pixels.
    const int item = Panel.ValuelistBox()->fontMetrics().height() + 2;
    EXPECT_EQ(Panel.ValuelistBox()->height(), 10 * item + 4);
    EXPECT_EQ(Panel.ValuelistBox()->y(), name->y() + name->height());
    Panel.HideValueListBox(true);
    entries = 0;
    // The height of a single row also shows that the fifteen earlier entries were cleared before
    // the callback ran.
    Panel.ShowValueListBox();
    EXPECT_EQ(Panel.ValuelistBox()->height(), item + 4);
    Panel.HideValueListBox(true);

    // Enter with an entry chosen writes it and moves on.
    entries = 3;
    Panel.ShowValueListBox();
    Panel.ValuelistBox()->setCurrentRow(2);
    // The key goes to the edit, not to the list, so the edit has to act for the open list. Row 2
    // holds "Value 02", as the numbers start at 0.
    Key(name, Qt::Key_Return);
    EXPECT_FALSE(Panel.ValueListShowing());
    EXPECT_EQ(Table->FieldByName("Name")->AsString(), "Value 02");
    EXPECT_EQ(QApplication::focusWidget(), Panel.GetEditForField("Qty"));
}

TEST_F(DBRecordEditTest, ArrowsStopAtTheEnds)
{
    // T gives just the edits Name, Qty and Lock, so both ends and the one between them are known.
    TmrlTable t(Conn.get());
    t.SetTableName("T");
    t.Open();
    Panel.SetDataSource(&t);
    TmrlDBEdit* first = Panel.GetEditForField("Name");
    TmrlDBEdit* last = Panel.GetEditForField("Lock");
    last->setFocus();
    Key(last, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), last);
    Key(last, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), Panel.GetEditForField("Qty"));
    first->setFocus();
    Key(first, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), first);
    // Enter moves down like the arrow key when no list is open.
    Key(first, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), Panel.GetEditForField("Qty"));
}

TEST(TmrlGridTest, CharacterSets)
{
    TmrlGrid grid;
    grid.setRowCount(2);
    grid.setColumnCount(1);
    grid.setItem(0, 0, new QTableWidgetItem("12a3"));
    // The result is the position, counted from 1, of the first character outside the set: the a in
    // "12a3" is third. 0 means the text is accepted.
    EXPECT_EQ(grid.ValidateCell(0, 0, eaNum), 3);
    EXPECT_EQ(grid.ValidateCell(0, 0, eaAlfaNum), 0);
    // A cell without an item counts as valid.
    EXPECT_EQ(grid.ValidateCell(0, 1, eaNum), 0);
    EXPECT_EQ(grid.EditAcceptKeys, eaAll);
    // The pairs lie on the borders of the sets: eaAccess refuses the dot, the bracket and the tab
    // but takes letters beyond ASCII, and the underscore tells the two alphanumeric sets apart.
    struct {
        QChar Key;
        TEditAcceptKeyTypes Set;
        bool Accepted;
    } cases[] = {
        {u'.', eaAccess, false},           {u'[', eaAccess, false},  {u'é', eaAccess, true},
        {QChar(0x4E2D), eaAccess, true},   {u'\t', eaAccess, false}, {u'_', eaAlfaNum, false},
        {u'_', eaAlfaNumUnderscore, true}, {u'7', eaAlfa, false},    {u'x', eaNum, false}};
    for (const auto& c : cases)
        EXPECT_EQ(TmrlGrid::AcceptsKey(c.Key, c.Set), c.Accepted) << int(c.Key.unicode());
}

} // namespace
