// The field-mapping set-up dialog: marked names, the approved column's controls, the display
// columns, file-link names, the menu link without a menu, the list-selection dialog.

#include "database/library/gui/DBSetupDialog.h"

#include "database/library/core/DataBaseSetup.h"
#include "database/library/core/tests/DBTestSupport.h"
#include "database/library/gui/DBControls.h"
#include "database/library/gui/tests/EnglishTexts.h"
#include "platform/rtl/IniFiles.h"
#include "uicore/Dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>

#include <cmath>
#include <deque>

namespace {

// The mapping is wrong on purpose in two places: the article column ARTNUMBER and the display
// column GONE are not in the table. A test changes Dialog, presses OK and then reads Setup or the
// settings file. Questions are answered from Names and kept in Asked.
class DBSetupDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseEnglishDBTexts();
        // Parts has eight columns. STATE is a text and OK a Boolean, which gives the approved
        // column both of its cases.
        Setup.SetDBConnection(Folder.NewDatabase(
            "s.sqlite", {"CREATE TABLE Parts (ARTNO TEXT(20) PRIMARY KEY, TYP TEXT(20), OK "
                         "BOOLEAN, STATE TEXT(10), MAKER TEXT(20), MENULINK TEXT(10), A TEXT(5), "
                         "B TEXT(5))",
                         "CREATE TABLE Menu (MENUINDEX TEXT(20), MENULINK TEXT(10), MENUTEXT "
                         "TEXT(40))"}));
        Setup.SetTableName("Parts");
        Setup.SetText("HomeDir", Folder.Dir.path());
        Setup.SetText("SysDir", Folder.Dir.path());
        Setup.SetText("ArticleField", "ARTNUMBER");
        Setup.SetText("TypeField", "TYP");
        Setup.SetText("ApprovedField", "STATE");
        Setup.SetText("ApprovedValues", "ok;yes");
        Setup.SetFlag("ApprovedReadOnly", true);
        // One of the two display columns exists, so seven of the eight table columns stay free.
        Setup.DisplayFields()->AddData("TYP", "Type", 20, taLeftJustify);
        Setup.DisplayFields()->AddData("GONE", "Gone", 10, taRightJustify);
        // Takes the place of the user, as a real message box would block the test. It captures
        // this, so TearDown has to remove it before the fixture is destroyed.
        SetDialogAnswerer([this](TDialogRequest& R) {
            // The copy is made before the answer is filled in, so Asked holds the question as the
            // dialog put it.
            Asked.push_back(R);
            if (R.Kind == TDialogKind::TextInput) {
                // With no name left the user is taken to cancel. This ends a loop that asks again
                // after each refused name.
                if (Names.empty()) {
                    R.Result = 0;
                    return;
                }
                R.Value = Names.front();
                Names.pop_front();
            }
            R.Result = 1;
        });
        Dialog.LoadResourceString(0);
        // Prepare comes last because it fills the pages from the mapping set up above.
        ASSERT_TRUE(Dialog.Prepare(&Setup, Folder.Dir.path()));
    }
    void TearDown() override { SetDialogAnswerer({}); }
    QComboBox* Box(const char* AProperty) { return Dialog.MappingBox(AProperty); }
    // Choosing as a user would: Qt does not emit activated when the index is set by program, so it
    // is emitted by hand. An empty text stands for entry 0, the none entry; a text that is not in
    // the list fails the assertion.
    void Choose(QComboBox* ABox, const QString& AText)
    {
        const int at = AText.isEmpty() ? 0 : ABox->findText(AText);
        ASSERT_GE(at, 0) << qPrintable(AText);
        ABox->setCurrentIndex(at);
        emit ABox->activated(at);
    }
    TDBTestFolder Folder;
    TDataBaseSetup Setup;
    TDBsetupDialog Dialog;
    std::deque<QString> Names;
    std::vector<TDialogRequest> Asked;
};

TEST_F(DBSetupDialogTest, AMissingColumnStaysRedAndIsStoredAsItIs)
{
    QComboBox* article = Box("ArticleField");
    // The unknown name is kept and shown, not replaced by an empty entry.
    EXPECT_EQ(article->currentText(), "ARTNUMBER");
    EXPECT_TRUE(TDBsetupDialog::IsMarked(article));
    EXPECT_FALSE(TDBsetupDialog::IsMarked(Box("TypeField")));
    Dialog.show();
    QApplication::setActiveWindow(&Dialog);
    // The mark is taken off while the box has the focus and comes back on leaving it, because the
    // name is still unknown. The focus events need the shown and active dialog.
    article->setFocus();
    EXPECT_FALSE(TDBsetupDialog::IsMarked(article));
    Box("TypeField")->setFocus();
    EXPECT_TRUE(TDBsetupDialog::IsMarked(article));
    Dialog.OkBtnClick();
    EXPECT_EQ(Setup.ArticleField(), "ARTNUMBER");
    EXPECT_EQ(Setup.TypeField(), "TYP");
}

TEST_F(DBSetupDialogTest, TheApprovedColumnDecidesItsControls)
{
    // A text column needs its values.
    EXPECT_FALSE(Dialog.ApprovedValues->isHidden());
    EXPECT_EQ(Dialog.ApprovedValues->text(), "ok;yes");
    // A Boolean one does not: OK stores no values.
    Choose(Box("ApprovedField"), "OK");
    // isHidden is used because the dialog is never shown here; isVisible would be false for every
    // control.
    EXPECT_TRUE(Dialog.ApprovedValues->isHidden());
    EXPECT_TRUE(Dialog.chkTreeMenuApproved->isEnabled());
    Dialog.OkBtnClick();
    EXPECT_EQ(Setup.ApprovedField(), "OK");
    // The old "ok;yes" must not survive next to a Boolean column, while the read-only flag stays
    // because a column is still mapped.
    EXPECT_EQ(Setup.Text("ApprovedValues"), "");
    EXPECT_TRUE(Setup.Flag("ApprovedReadOnly"));

    // The none entry empties the box, hides the values and stores nothing.
    TDBsetupDialog again;
    again.LoadResourceString(0);
    // The first OK emptied the values, so one is put back before Prepare; otherwise the check that
    // they are cleared would pass by itself.
    Setup.SetText("ApprovedValues", "ok");
    ASSERT_TRUE(again.Prepare(&Setup, Folder.Dir.path()));
    Choose(again.MappingBox("ApprovedField"), "");
    EXPECT_EQ(again.MappingBox("ApprovedField")->currentText(), "");
    EXPECT_TRUE(again.ApprovedValues->isHidden());
    EXPECT_TRUE(again.ApprovedValueLab->isHidden());
    EXPECT_FALSE(again.chkTreeMenuApproved->isEnabled());
    again.OkBtnClick();
    EXPECT_EQ(Setup.ApprovedField(), "");
    EXPECT_EQ(Setup.Text("ApprovedValues"), "");
    // Without an approved column the read-only flag goes too, unlike in the Boolean case above.
    EXPECT_FALSE(Setup.Flag("ApprovedReadOnly"));
}

TEST_F(DBSetupDialogTest, DisplayColumns)
{
    // The dropped column is marked; removing it does not make it free.
    ASSERT_EQ(Dialog.DisplayFields.Count(), 2);
    EXPECT_FALSE(Dialog.RowMarkedInvalid(0));
    EXPECT_TRUE(Dialog.RowMarkedInvalid(1));
    // Eight table columns less the shown TYP. GONE does not count, as the table does not have it.
    EXPECT_EQ(Dialog.FieldListBox->count(), 7);
    // The remove button works on the current grid row, here GONE, and the free list keeps its
    // seven entries.
    Dialog.StringGrid->setCurrentCell(1, 0);
    Dialog.RemoveBtnClick();
    EXPECT_EQ(Dialog.DisplayFields.Count(), 1);
    EXPECT_EQ(Dialog.FieldListBox->count(), 7);

    // ">" before the selected row, then ">>" after the last shown column in list order.
    Dialog.StringGrid->setCurrentCell(0, 0);
    // The first free entry is ARTNO; it goes in before TYP, which moves to row 1.
    Dialog.FieldListBox->setCurrentRow(0);
    Dialog.AddBtnClick();
    EXPECT_EQ(Dialog.DisplayFields.Items(0).Fieldname, "ARTNO");
    EXPECT_EQ(Dialog.DisplayFields.Items(1).Fieldname, "TYP");
    // Into the empty last row.
    Dialog.StringGrid->setCurrentCell(2, 0);
    Dialog.FieldListBox->setCurrentRow(0);
    Dialog.AddBtnClick();
    ASSERT_EQ(Dialog.FreeFields.Count(), 5);
    // Three shown columns and the empty row for the next one.
    EXPECT_EQ(Dialog.StringGrid->rowCount(), 4);
    Dialog.AddAllBtnClick();
    QStringList shown;
    for (int i = 0; i < Dialog.DisplayFields.Count(); ++i)
        shown << Dialog.DisplayFields.Items(i).Fieldname;
    EXPECT_EQ(shown, QStringList({"ARTNO", "TYP", "OK", "STATE", "MAKER", "MENULINK", "A", "B"}));
    // Nothing is left to add, so the empty last row is gone and the eight rows are all columns.
    EXPECT_EQ(Dialog.StringGrid->rowCount(), 8);
    EXPECT_EQ(Dialog.FieldListBox->count(), 0);
    // Row 2 is OK; the same index is read from the mapping after the dialog has stored it.
    Dialog.SetAlignment(2, taCenter);
    Dialog.OkBtnClick();
    ASSERT_EQ(Setup.DisplayFields()->Count(), 8);
    EXPECT_EQ(Setup.DisplayFields()->Items(2).Alignment, taCenter);
}

TEST_F(DBSetupDialogTest, DroppingColumnsBetweenGridAndFreeList)
{
    // Reads the dialog's list of display columns, while the next helper reads the texts of the
    // visible free list.
    const auto shown = [this] {
        QStringList out;
        for (int i = 0; i < Dialog.DisplayFields.Count(); ++i)
            out << Dialog.DisplayFields.Items(i).Fieldname;
        return out;
    };
    const auto free = [this] {
        QStringList out;
        for (int i = 0; i < Dialog.FieldListBox->count(); ++i)
            out << Dialog.FieldListBox->item(i)->text();
        return out;
    };
    ASSERT_EQ(shown(), QStringList({"TYP", "GONE"}));
    ASSERT_EQ(free(), QStringList({"ARTNO", "OK", "STATE", "MAKER", "MENULINK", "A", "B"}));
    // A free column on a shown one goes before it; past the last one it becomes the last.
    Dialog.DropOnGrid(false, 0, 1);
    // The arguments are whether the drag began in the grid, the source row and the target row.
    // Free entry 0, ARTNO, lands in row 1 and pushes GONE down.
    EXPECT_EQ(shown(), QStringList({"TYP", "ARTNO", "GONE"}));
    // ARTNO has left the free list, so entry 0 is now OK. Row 9 lies past the end and simply means
    // last.
    Dialog.DropOnGrid(false, 0, 9);
    EXPECT_EQ(shown(), QStringList({"TYP", "ARTNO", "GONE", "OK"}));
    EXPECT_EQ(free(), QStringList({"STATE", "MAKER", "MENULINK", "A", "B"}));
    // Shown rows swap; on an empty row one moves to the end.
    Dialog.DropOnGrid(true, 0, 3);
    EXPECT_EQ(shown(), QStringList({"OK", "ARTNO", "GONE", "TYP"}));
    // The four columns fill rows 0 to 3, so row 4 is the empty one: OK leaves the front and the
    // others move up.
    Dialog.DropOnGrid(true, 0, 4);
    EXPECT_EQ(shown(), QStringList({"ARTNO", "GONE", "TYP", "OK"}));
    // A shown row on the free list goes before the entry; a column the table lacks only goes.
    Dialog.DropOnFreeList(true, 0, 1);
    // ARTNO took the place of entry 1, MAKER, which moved down by one.
    EXPECT_EQ(free(), QStringList({"STATE", "ARTNO", "MAKER", "MENULINK", "A", "B"}));
    // -1 means that no entry was hit. Row 0 is GONE by now, so the free list stays as it was.
    Dialog.DropOnFreeList(true, 0, -1);
    EXPECT_EQ(shown(), QStringList({"TYP", "OK"}));
    EXPECT_EQ(free(), QStringList({"STATE", "ARTNO", "MAKER", "MENULINK", "A", "B"}));
    // Free columns swap.
    Dialog.DropOnFreeList(false, 0, 5);
    // Only B and STATE trade places; the four entries between them do not move.
    EXPECT_EQ(free(), QStringList({"B", "ARTNO", "MAKER", "MENULINK", "A", "STATE"}));
    EXPECT_EQ(Dialog.StringGrid->rowCount(), 3);
}

TEST_F(DBSetupDialogTest, FileLinkNamesAreUniqueWithoutRegardToCase)
{
    // Stands in for the folder dialog and gives both links the same folder, so only their names
    // differ.
    Dialog.FolderChooser = [](const String&, const String&) { return String("/data/docs"); };
    Names = {"Docs"};
    Dialog.FileLinkNewClick();
    Names = {"Sheets"};
    Dialog.FileLinkNewClick();
    ASSERT_EQ(Dialog.FileLinkEditor->rowCount(), 2);
    // Renaming the second to the first's name in other case is refused and asked again; then an
    // empty name is refused; then the user cancels.
    Asked.clear();
    Names = {"DOCS", "  "};
    // FileLinkRow counts the heading, so 2 is the second link, which the table widget itself holds
    // in row 1. Column 0 is the name.
    Dialog.FileLinkRow = 2;
    Dialog.FileLinkCol = 0;
    Dialog.FileLinkEditClick();
    QStringList messages;
    for (const TDialogRequest& r : Asked)
        if (r.Kind == TDialogKind::Message)
            messages << r.Text;
    // DOCS equals Docs and brings text 248 with the name. The two blanks count as empty and bring
    // text 246. The third prompt finds no name left and cancels, so Sheets keeps its name.
    EXPECT_EQ(messages, QStringList({DBLanguageFormat(248, {"DOCS"}), GetDBLanguageText(246)}));
    EXPECT_EQ(Dialog.FileLinkEditor->item(1, 0)->text(), "Sheets");
    Dialog.OkBtnClick();
    ASSERT_TRUE(Setup.LinkEnviroment());
    EXPECT_EQ(Setup.LinkEnviroment()->Count(), 2);
    // A link is stored as name=folder, in the order of the rows.
    EXPECT_EQ(Setup.LinkEnviroment()->Strings(0), "Docs=/data/docs");
}

TEST_F(DBSetupDialogTest, NoMenuThenOkKeepsTheLinkColumn)
{
    // The settings file is named after database and table: s.sqlite and Parts give s_Parts.IDB.
    QFile ini(Folder.File("s_Parts.IDB"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[MenuLink]\nFile=s.sqlite\nLink=MENULINK\nDBTable=Menu\nDBAlias=\n");
    // Closed so that the lines are on disk before Prepare reads them.
    ini.close();
    TDBsetupDialog dialog;
    // A second dialog is needed, because the fixture's own was prepared before this file existed.
    dialog.LoadResourceString(0);
    ASSERT_TRUE(dialog.Prepare(&Setup, Folder.Dir.path()));
    EXPECT_EQ(dialog.Tablebox->currentText(), "Menu");
    EXPECT_EQ(dialog.DBLinkBox->currentText(), "MENULINK");
    dialog.NoMenuBtnClick();
    EXPECT_EQ(dialog.Menulab1->text(), GetDBLanguageText(84));
    EXPECT_FALSE(dialog.MenulinkBox->isEnabled());
    dialog.OkBtnClick();
    TMemIniFile read(Folder.File("s_Parts.IDB"));
    // The default "x" tells a key that was written empty from one that is missing, which would
    // read as x.
    EXPECT_EQ(read.ReadString("MenuLink", "File", "x"), "");
    EXPECT_EQ(read.ReadString("MenuLink", "DBAlias", "x"), "");
    EXPECT_EQ(read.ReadString("MenuLink", "DBTable", "x"), "");
    // The link column belongs to the parts table, not to the menu, and is kept for a later menu.
    EXPECT_EQ(read.ReadString("MenuLink", "Link", "x"), "MENULINK");
}

TEST_F(DBSetupDialogTest, AFailedSaveIsReported)
{
    // A folder where the settings file should be: nothing can be written there.
    ASSERT_TRUE(QDir(Folder.Dir.path()).mkdir("s_Parts.IDB"));
    Asked.clear();
    // The failure comes back as a message and not as an exception, so the click returns normally.
    Dialog.OkBtnClick();
    ASSERT_FALSE(Asked.empty());
    EXPECT_TRUE(Asked.back().Text.contains("could not be saved")) << qPrintable(Asked.back().Text);
    // The mapping itself took the pages.
    EXPECT_EQ(Setup.TypeField(), "TYP");
}

// Enter in the value edits and in the menu page's closed lists never reaches OK; elsewhere the
// default button takes it.
TEST_F(DBSetupDialogTest, EnterIsDiscardedInTheValueEditsAndMenuLists)
{
    // QDialog passes Enter only to a default button that is visible, so the last check needs the
    // dialog shown.
    Dialog.show();
    bool pressed = false;
    QObject::connect(Dialog.OkBtn, &QPushButton::clicked, [&] { pressed = true; });
    // A key event that a widget ignores climbs to its parents and so reaches the dialog. The
    // widgets in the loop have to consume it.
    const auto enter = [](QWidget* AWidget) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(AWidget, &press);
    };
    for (QWidget* w : std::initializer_list<QWidget*>{
             Dialog.ApprovedValues, Dialog.ObsoleteValues, Dialog.MenulinkBox, Dialog.MenuTextBox,
             Dialog.MenuIndexBox, Dialog.Tablebox, Dialog.DBLinkBox}) {
        SCOPED_TRACE(qPrintable(w->objectName()));
        enter(w);
        EXPECT_FALSE(pressed);
    }
    // The counter-check: a check box has no use for Enter, so the key reaches OK. Without it the
    // loop could pass merely because the signal never arrives.
    enter(Dialog.cbUseCache);
    EXPECT_TRUE(pressed);
}

TEST_F(DBSetupDialogTest, SymbolListRowsAndHelpContext)
{
    // Rows of 13 pixels at the screen's scale, here above what the small font needs.
    QFont small = Dialog.SymbolFieldList->font();
    small.setPixelSize(7);
    Dialog.SymbolFieldList->setFont(small);
    Dialog.SymbolFieldList->addItem("TYP");
    // At a scale of 1.25 this is 16.25, rounded to 16; at 1.5 it is 19.5, which lround takes up to
    // 20.
    EXPECT_EQ(Dialog.SymbolFieldList->sizeHintForRow(0), int(std::lround(13 * GetScreenScale())));

    // F1 asks the host's help for the dialog's context; without a handler nothing happens.
    auto* help = Dialog.findChild<QShortcut*>("HelpShortcut");
    ASSERT_TRUE(help);
    EXPECT_EQ(help->key(), QKeySequence(Qt::Key_F1));
    // The signal is sent directly, first with no handler set, which has to pass without effect.
    emit help->activated();
    int asked = 0;
    SetDBHelpHandler([&](int AContext) { asked = AContext; });
    emit help->activated();
    // The handler holds a reference to a local variable, so it is removed before the test ends.
    SetDBHelpHandler({});
    EXPECT_EQ(asked, 326);
}

TEST(SelectListItemsTest, UncheckedGoAndOthersStay)
{
    UseEnglishDBTexts();
    TSelectListItems select;
    // NOTACOLUMN is chosen but not among the offered items, so the list has no box for it.
    QStringList chosen{"NOTACOLUMN", "A", "B"};
    select.Fill({"A", "B", "C"}, chosen);
    EXPECT_EQ(select.CheckListBox1->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(select.CheckListBox1->item(2)->checkState(), Qt::Unchecked);
    select.CheckListBox1->item(0)->setCheckState(Qt::Unchecked);
    select.CheckListBox1->item(2)->setCheckState(Qt::Checked);
    // The list is changed in place: A was unchecked and goes, B keeps its place, C is added at the
    // end, and the name that was never offered stays.
    select.TakeChecked(chosen);
    EXPECT_EQ(chosen, QStringList({"NOTACOLUMN", "B", "C"}));
}

} // namespace
