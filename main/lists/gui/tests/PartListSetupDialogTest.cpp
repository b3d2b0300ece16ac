/*
 * Runs the part list set-up dialog on a small drawing and checks what travels from the master data
 * into the form and, after OK, Update or Cancel, back again. The base fixture builds a page of
 * symbols and a part list page; its Show queues a scripted answer, opens the dialog and records
 * the master page index and the changed flag. A derived fixture adds an SQLite component database,
 * so that database fields are on offer too. The last test leaves the fixtures aside and goes
 * through a document window and the registered service table, where the terminal list dialog is
 * reached as well.
 */
#include "lists/gui/PartListSetupDialog.h"

#include "docwindow/DocCommandServices.h"
#include "docwindow/DocWindow.h"
#include "lists/gui/ListSetupDialog.h"
#include "lists/gui/RegisterListsGui.h"
#include "main/docwindow/tests/DocWindowTestHost.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ListCriteria.h"
#include "document/ListMaster.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "main/document/tests/DocumentTestHelpers.h"
#include "main/library/tests/LibraryTestSupport.h"
#include "main/model/tests/ModelTestSettings.h"
#include "main/uicore/tests/UikitCoreTestSupport.h"
#include "model/ApplicationData.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "tests/testmain/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

const QString Section = QStringLiteral("[ListSetup]");
const QString AddOnKey = QStringLiteral("CableAddOnLength");

// Holds a drawing with three symbols on its first page and an empty part list as its second. The
// symbol -X1 carries a data field Colour, which gives the field boxes a symbol data entry to
// offer. Tests change the master data, open the form through ShowForPage or Show, and look at the
// master data again afterwards.
class PartListSetupDialogTest : public testing::Test {
protected:
    PartListSetupDialogTest()
    {
        Drawing = doctest::NewDrawing();
        TDocPage* page = doctest::AddNamedPage(*Drawing, {"-X1", "-W1", "-A1"});
        auto* fields = new TDataFields;
        auto* colour = new TDataField("Colour", 0, 25, 0, to_LB, 0, {0, 0, 0});
        // The field's own number is 305, but the dialog lists and stores symbol data fields under
        // 300 and tells them apart by name.
        colour->SetDataNo(305);
        colour->SetDataText("blue");
        fields->InsertText(colour);
        page->Symbols()->Symbol(0)->SetDataFields(fields);
        List = doctest::NewPage("2", pf_Part);
        Drawing->AddPage(List);
        // ListMaster relies on this call: it dereferences the part master data without a check.
        List->CreateMasterData();
    }

    TPartMaster& ListMaster() const { return *dynamic_cast<TPartMaster*>(List->MasterData()); }

    // Opens the set-up of the project's current list page (page 2); AOnShow acts on the open
    // form, which closes with AResult.
    int ShowForPage(const std::function<void(TListSetupDialog&)>& AOnShow, int AResult = 1)
    {
        // Page numbers count from 1 here, while the dialog reports the master page's index from 0:
        // page 2 comes back as 1.
        Drawing->SetPageIndex(2);
        return Show(Drawing.get(), pf_Normal, true, AOnShow, AResult);
    }
    int Show(TObject* AStatus, Byte AKind, bool AEnableUpdate,
             const std::function<void(TListSetupDialog&)>& AOnShow, int AResult = 1)
    {
        // The answer is queued first because the dialog runs inside ShowListSetupDialog. Capturing
        // by reference works since the form is answered before Show returns, which the check on
        // Pending confirms.
        Answerer.Then(TDialogKind::Form, AResult, [&](TDialogRequest& R) {
            ASSERT_EQ(R.FormClass, QStringLiteral("TListSetupDialog"));
            AOnShow(*qobject_cast<TListSetupDialog*>(R.Form));
        });
        // Cleared for each run, so a flag left true by an earlier run cannot pass for a change in
        // this one.
        Changed = false;
        const int result = ShowListSetupDialog(Drawing.get(), AKind, AEnableUpdate, false, AStatus,
                                               MasterPageIndex, Changed);
        EXPECT_EQ(Answerer.Pending(), 0);
        return result;
    }
    static TCriteria* Criterion(const String& AName, Integer ADataNo, const String& AText)
    {
        auto* criteria = new TCriteria;
        criteria->SetName(AName);
        criteria->SetDataNo(ADataNo);
        criteria->SetCritText(AText);
        return criteria;
    }
    // A language text can hold several parts divided by a bar; the part before the first bar is
    // the caption the boxes show.
    static String Caption(Word ANo) { return GetLanguageText(ANo).section(u'|', 0, 0); }
    static void Pick(QComboBox* ABox, const String& AText)
    {
        // Looks only among the entries already in the box, so a box has to be filled before Pick.
        // An unknown text ends Pick with a failure and leaves the selection as it was; the calling
        // lambda still goes on.
        const int index = ABox->findText(AText);
        ASSERT_GE(index, 0) << AText.toStdString();
        ABox->setCurrentIndex(index);
    }

    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    TScriptedAnswerer Answerer;
    std::unique_ptr<TDrawing> Drawing;
    TDocPage* List = nullptr;
    bool Changed = false;
    // Starts at a value neither kind of run gives, for the dialog answers 1 for the list page and
    // -1 for a record without a page.
    int MasterPageIndex = 99;
};

} // namespace

TEST_F(PartListSetupDialogTest, TheAddOnLengthReachesTheMasterPageOnlyOnOkOrUpdate)
{
    // Cancel (2) has to come before OK (1) and Update (6): the rounds do not reset IncludeLines,
    // and the Cancel round expects it to be still false.
    for (int result : {2, 1, 6}) {
        SCOPED_TRACE(result);
        // Each round begins without stored application data, so a length found afterwards was
        // written in that round. The pointer is cleared along with the delete, or the page would
        // keep the address of a destroyed object.
        delete List->ApplicationData();
        List->SetApplicationData(nullptr);
        EXPECT_EQ(ShowForPage(
                      [&](TListSetupDialog& F) {
                          EXPECT_EQ(F.MasterPage, List);
                          F.IncludeLinesChkBox->setChecked(true);
                          // setChecked sends no clicked signal, so the handler that enables the
                          // length box is called by hand.
                          F.CompClick();
                          EXPECT_TRUE(F.CableAddOn->isEnabled());
                          F.CableAddOn->setText("2,5 m");
                          F.CableAddOnExit();
                          // The length is held in micrometres: 2.5 m is 2,500,000. The comma is
                          // read as the decimal sign.
                          EXPECT_EQ(F.AddOnCableLength, 2500000);
                          // Leaving the box keeps the length in the dialog, not on the page.
                          EXPECT_EQ(List->ApplicationData(), nullptr);
                          F.findChild<QPushButton*>(result == 6   ? "UpdateBtn"
                                                    : result == 1 ? "OKBtn"
                                                                  : "CancelBtn")
                              ->click();
                      },
                      result),
                  result);
        EXPECT_EQ(MasterPageIndex, 1);
        if (result == 2) {
            EXPECT_EQ(List->ApplicationData(), nullptr);
            EXPECT_FALSE(Changed);
            EXPECT_FALSE(ListMaster().IncludeLines());
            continue;
        }
        ASSERT_NE(List->ApplicationData(), nullptr);
        // The default -1 tells a key that was not written from a stored length, 0 included.
        EXPECT_EQ(List->ApplicationData()->ReadInteger(Section, AddOnKey, -1), 2500000);
        EXPECT_TRUE(ListMaster().IncludeLines());
        EXPECT_TRUE(Changed);
    }

    // A text that is no length: the message names it and the last valid length comes back.
    ShowForPage([&](TListSetupDialog& F) {
        EXPECT_EQ(F.AddOnCableLength, 2500000);
        const QString shown = F.CableAddOn->text();
        F.CableAddOn->setText("2 parsecs");
        // Queued from inside the form's own answer, because the message appears during the
        // CableAddOnExit call below, while the form is still open.
        Answerer.ThenMessage(1, [](TDialogRequest& R) {
            EXPECT_TRUE(R.Text.contains("2 parsecs")) << R.Text.toStdString();
        });
        F.CableAddOnExit();
        EXPECT_EQ(F.CableAddOn->text(), shown);
        EXPECT_EQ(F.AddOnCableLength, 2500000);
    });
    EXPECT_EQ(List->ApplicationData()->ReadInteger(Section, AddOnKey, -1), 2500000);
    // OK after a rejected entry counts as no change, since the length in the dialog is again the
    // stored one.
    EXPECT_FALSE(Changed);
}

// Here the status object is a master record rather than the drawing, as no list page stands behind
// it. The controls that act on a page are hidden or disabled, the page index comes back as -1, and
// the settings land in the record itself.
TEST_F(PartListSetupDialogTest, ARecordOfTheListFileDialogIsStoredWithoutAPage)
{
    TPartMaster record(pf_Comp);
    record.SetSortField1(tt_SymbolType);
    EXPECT_EQ(Show(&record, pf_Comp, false,
                   [](TListSetupDialog& F) {
                       EXPECT_EQ(F.MasterPage, nullptr);
                       EXPECT_TRUE(F.UpdateBtn->isHidden());
                       EXPECT_TRUE(F.ExternalUpdateChk->isHidden());
                       EXPECT_FALSE(F.IndexAllChk->isEnabled());
                       EXPECT_TRUE(F.NoneShiftChk->isChecked());
                       EXPECT_FALSE(F.ListOneChk->isHidden());
                       // The primary sort is loaded by its text type: tt_SymbolType stands at
                       // index 1, after the component name at 0.
                       EXPECT_EQ(F.PrimaryBox->currentIndex(), 1);
                       EXPECT_TRUE(F.CableAddOn->text().startsWith("0"));
                       F.IncludeLinesChkBox->click();
                       F.CableAddOn->setText("30 mm");
                       F.CableAddOnExit();
                       F.ListOneChk->click();
                       // Picked by position: index 3 is read back below as tt_SymbolFunction with
                       // data number 64.
                       F.SecondaryBox->setCurrentIndex(3);
                       // The blanks around the page number are cut off, so "  3 " is stored as
                       // "3".
                       F.StartPageBox->setText("  3 ");
                       // In this box the comma divides entries: "2,5" gives the two layers 2 and
                       // 5, whereas in the length box it is a decimal sign.
                       F.LayBox->setText("2,5");
                   }),
              1);
    EXPECT_EQ(MasterPageIndex, -1);
    // The 30 mm typed above must not end up on the drawing's own list page. That page may have no
    // application data at all, so the pointer is tested before the key.
    EXPECT_FALSE(List->ApplicationData() && List->ApplicationData()->KeyExists(Section, AddOnKey));
    EXPECT_TRUE(record.IncludeLines());
    EXPECT_TRUE(record.ListOne());
    EXPECT_EQ(record.SortField2(), tt_SymbolFunction);
    EXPECT_EQ(record.DataNo2(), 64);
    EXPECT_EQ(record.StartPage(), "3");
    ASSERT_EQ(record.GroupLayers()->Count(), 2);
    EXPECT_EQ(record.GroupLayers()->Strings(1), "5");
    EXPECT_TRUE(Changed);
}

// The database is off: a criterion on a database field has nothing on offer. It shows red,
// survives Cancel and OK untouched, and goes only when the user gives its row something else.
TEST_F(PartListSetupDialogTest, ACriterionOnAFieldNotOnOfferStaysRedAndKept)
{
    TPartMaster& master = ListMaster();
    master.CreateCriterias();
    master.Criterias->Add(Criterion("MAKER", 60, "ACME*"));
    master.Criterias->Criteria(0)->SetIntegerOpp(op_NotEqual);
    master.Criterias->Add(Criterion("Colour", 300, "blue"));
    // Compares the stored criteria with the two set up above. The count is asserted first because
    // the lines after it reach for both entries.
    const auto unchanged = [&] {
        ASSERT_EQ(master.Criterias->Count(), 2);
        const TCriteria* kept = master.Criterias->Criteria(0);
        EXPECT_EQ(kept->Name(), "MAKER");
        EXPECT_EQ(kept->DataNo(), 60);
        EXPECT_EQ(kept->CritText(), "ACME*");
        EXPECT_EQ(kept->IntegerOpp(), op_NotEqual);
        EXPECT_EQ(master.Criterias->Criteria(1)->Name(), "Colour");
    };
    // Cancel and then OK run on the same criteria, so OK also has to keep a row it cannot show in
    // its box.
    for (int result : {2, 1}) {
        ShowForPage(
            [](TListSetupDialog& F) {
                // Rows count from 1 in IsUnknownRow and from 0 in the box vectors: row 1 is
                // CritFieldBoxes[0].
                EXPECT_TRUE(F.IsUnknownRow(1));
                EXPECT_EQ(F.CritFieldBoxes[0]->currentIndex(), -1);
                EXPECT_EQ(F.CritFieldBoxes[0]->placeholderText(), "MAKER");
                EXPECT_EQ(F.CritFieldBoxes[0]->palette().color(QPalette::Base), QColor(Qt::red));
                EXPECT_EQ(F.CritTextBoxes[0]->text(), "ACME*");
                EXPECT_FALSE(F.IsUnknownRow(2));
                EXPECT_EQ(F.CritFieldBoxes[1]->currentText(), "Colour");
                // Filling the rows on opening must not count as a change by the user.
                EXPECT_FALSE(F.CriteriasChanged);
            },
            result);
        unchanged();
    }
    // Another row changed: the kept criterion is stored again in its place.
    ShowForPage([this](TListSetupDialog& F) {
        // The third row is free, so its box gets its entries here before Pick searches them.
        F.FillFieldBox(F.CritFieldBoxes[2]);
        Pick(F.CritFieldBoxes[2], Caption(1404));
        EXPECT_TRUE(F.IsUnknownRow(1));
        EXPECT_EQ(F.CritFieldBoxes[0]->palette().color(QPalette::Base), QColor(Qt::red));
    });
    ASSERT_EQ(master.Criterias->Count(), 3);
    EXPECT_EQ(master.Criterias->Criteria(0)->Name(), "MAKER");
    EXPECT_EQ(master.Criterias->Criteria(0)->CritText(), "ACME*");
    // The new row comes after the two loaded ones. Caption 1404 is the entry with data number 82.
    EXPECT_EQ(master.Criterias->Criteria(2)->DataNo(), 82);
    // The user empties the red row: now it goes.
    ShowForPage([](TListSetupDialog& F) { F.CritFieldBoxes[0]->setCurrentIndex(0); });
    ASSERT_EQ(master.Criterias->Count(), 2);
    EXPECT_EQ(master.Criterias->Criteria(0)->Name(), "Colour");
}

// Four rows are filled and two survive. The second criterion has no operator and the second
// replacement has no field to replace with, so one criterion and one replacement are stored.
TEST_F(PartListSetupDialogTest, RowsWithoutAnOperatorOrAReplaceWithFieldAreDropped)
{
    TPartMaster& master = ListMaster();
    ShowForPage([this](TListSetupDialog& F) {
        for (QComboBox* box : {F.CritFieldBoxes[0], F.CritFieldBoxes[1], F.ReplaceFieldBoxes[0],
                               F.ReplaceWithBoxes[0], F.ReplaceFieldBoxes[1]})
            F.FillFieldBox(box);
        Pick(F.CritFieldBoxes[0], "Colour");
        F.CritTextBoxes[0]->setText("red");
        F.CritCaseBoxes[0]->setChecked(true);
        Pick(F.CritFieldBoxes[1], Caption(1460));
        // Index -1 takes the operator away while the field stays chosen, the half-filled state
        // that has to be dropped.
        F.CritOppBoxes[1]->setCurrentIndex(-1);
        Pick(F.ReplaceFieldBoxes[0], Caption(1460));
        Pick(F.ReplaceWithBoxes[0], "Colour");
        Pick(F.ReplaceFieldBoxes[1], Caption(1460));

        // The empty entry empties and disables the row's text and case box.
        F.CritFieldBoxes[0]->setCurrentIndex(0);
        EXPECT_EQ(F.CritTextBoxes[0]->text(), "");
        EXPECT_FALSE(F.CritTextBoxes[0]->isEnabled());
        EXPECT_FALSE(F.CritCaseBoxes[0]->isChecked());
        EXPECT_FALSE(F.CritCaseBoxes[0]->isEnabled());
        // Choosing the field again makes the row usable; the text has to be typed anew because the
        // empty entry wiped it.
        Pick(F.CritFieldBoxes[0], "Colour");
        F.CritTextBoxes[0]->setText("red");
    });
    ASSERT_TRUE(master.HasCriterias());
    ASSERT_EQ(master.Criterias->Count(), 1);
    EXPECT_EQ(master.Criterias->Criteria(0)->DataNo(), 300);
    EXPECT_EQ(master.Criterias->Criteria(0)->CritText(), "red");
    ASSERT_TRUE(master.HasReplaces());
    ASSERT_EQ(master.Replaces->Count(), 1);
    // A replacement keeps two fields: 81 is the entry of caption 1460, 300 with the name Colour
    // the symbol data field put in its place.
    EXPECT_EQ(master.Replaces->Item(0)->DataNo(), 81);
    EXPECT_EQ(master.Replaces->Item(0)->DataNo2(), 300);
    EXPECT_EQ(master.Replaces->Item(0)->Name2(), "Colour");
}

TEST_F(PartListSetupDialogTest, TheEighthCriterionGetsARowOfItsOwn)
{
    TPartMaster& master = ListMaster();
    master.CreateCriterias();
    for (int i = 0; i < 8; ++i)
        master.Criterias->Add(Criterion(Caption(1460), 81, QString::number(i)));
    // Criterion i carries the text i, so the eighth row, index 7 in the vectors and FieldBox8 by
    // object name, has to show "7". Its box must sit 38 pixels below the seventh rather than on
    // top of it.
    ShowForPage([](TListSetupDialog& F) {
        ASSERT_EQ(F.CritFieldBoxes.size(), 8u);
        auto* eighth = F.CritRows->findChild<QComboBox*>("FieldBox8");
        ASSERT_NE(eighth, nullptr);
        EXPECT_EQ(eighth, F.CritFieldBoxes[7]);
        EXPECT_EQ(eighth->y() - F.CritFieldBoxes[6]->y(), 38);
        EXPECT_EQ(F.FieldDataNo(eighth), 81);
        EXPECT_EQ(F.CritTextBoxes[7]->text(), "7");
    });
    // OK reads the added row back as well, so none of the eight criteria is lost.
    EXPECT_EQ(master.Criterias->Count(), 8);
}

// Up from the first place and down from the last do nothing; the order is stored only while
// the primary sort is the component name.
TEST_F(PartListSetupDialogTest, TheNameOrderMovesAndStores)
{
    // Stored and Expected are order codes with one hexadecimal digit per place, read from the
    // left: 0x123 is the order 1, 2, 3. Row is the place to move, Up the direction, Primary the
    // sort that decides whether the result is stored.
    struct TCase {
        const char* Name;
        Integer Stored;
        int Primary;
        int Row;
        bool Up;
        Integer Expected;
    };
    // Moving the first place of 0x123 down swaps the first two digits and gives 0x213. The code
    // 0x111 repeats a digit, so the list shows 1 2 3 instead, and moving its middle place down
    // gives 0x132. In the last case the same move as in the first would give 0x132, but sorting by
    // type keeps the stored 0x312.
    const TCase cases[] = {
        {"first part down", 0x123, 0, 0, false, 0x213},
        {"last part up", 0x312, 0, 2, true, 0x321},
        {"first part up", 0x231, 0, 0, true, 0x231},
        {"last part down", 0x123, 0, 2, false, 0x123},
        {"a code of no order shows 1 2 3", 0x111, 0, 1, false, 0x132},
        {"sorted by type", 0x312, 1, 0, false, 0x312},
    };
    TPartMaster& master = ListMaster();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        master.SetNameOrder(c.Stored);
        // Text type 3 is the component name and 4 the symbol type, so Primary 0 and 1 become 3 and
        // 4.
        master.SetSortField1(TMainTextType(c.Primary + 3));
        ShowForPage([&](TListSetupDialog& F) {
            ASSERT_EQ(F.NameOrderBox->count(), 3);
            EXPECT_EQ(F.NameOrderBox->currentRow(), 0);
            EXPECT_FALSE(F.MoveUpBtn->isEnabled());
            F.NameOrderBox->setCurrentRow(c.Row);
            // The handlers are called directly because a disabled button ignores click(). That way
            // a move past either end reaches the handler, which has to leave the order alone.
            if (c.Up)
                F.MoveUpBtnClick();
            else
                F.MoveDownBtnClick();
        });
        EXPECT_EQ(master.NameOrder(), c.Expected);
    }
}

TEST_F(PartListSetupDialogTest, TheSymbolTypePickListFillsTheText)
{
    TPartMaster& master = ListMaster();
    ShowForPage([this](TListSetupDialog& F) {
        // isVisible is true only when the parents are shown too, so the form is really shown and
        // the criteria tab brought to the front before the pick list is tested.
        F.show();
        F.PageControl->setCurrentWidget(F.Criteria);
        F.FillFieldBox(F.CritFieldBoxes[1]);
        Pick(F.CritFieldBoxes[1], Caption(1404));
        EXPECT_TRUE(F.aPickList->isVisible());
        // The pick list is one shared control laid over the text box of the row in use;
        // LastTeditBox records which box it covers.
        EXPECT_EQ(F.aPickList->geometry(), F.CritTextBoxes[1]->geometry());
        EXPECT_EQ(F.LastTeditBox, F.CritTextBoxes[1]);
        // Index 1 is chosen next, so there must be at least two entries.
        ASSERT_GT(F.aPickList->count(), 1);
        F.aPickList->setCurrentIndex(1);
        F.aPickListChange();
        EXPECT_EQ(F.CritTextBoxes[1]->text(), F.aPickList->itemText(1));
        // Another field hides the pick list again.
        F.FillFieldBox(F.CritFieldBoxes[2]);
        Pick(F.CritFieldBoxes[2], "Colour");
        EXPECT_FALSE(F.aPickList->isVisible());
        EXPECT_TRUE(F.CritTextBoxes[1]->isVisible());
        F.hide();
    });
    // The first row was left empty and takes no place in the list: the second row becomes
    // criterion 0 and the third criterion 1. On the next opening the symbol type therefore sits in
    // the first row.
    ASSERT_EQ(master.Criterias->Count(), 2);
    EXPECT_EQ(master.Criterias->Criteria(0)->DataNo(), 82);
    const String type = master.Criterias->Criteria(0)->CritText();
    EXPECT_FALSE(type.isEmpty());
    // Loaded, the row is covered with its type selected; the rows filled after it keep it so.
    ShowForPage([&](TListSetupDialog& F) {
        F.show();
        F.PageControl->setCurrentWidget(F.Criteria);
        EXPECT_TRUE(F.aPickList->isVisible());
        EXPECT_EQ(F.aPickList->geometry(), F.CritTextBoxes[0]->geometry());
        EXPECT_EQ(F.aPickList->currentText(), type);
        F.hide();
    });
}

// The component database of the build over SQLite, with two tables.
class PartListSetupDatabaseTest : public PartListSetupDialogTest {
protected:
    PartListSetupDatabaseTest()
    {
        {
            // The connection and the query live in a block of their own, because Qt wants them
            // gone before removeDatabase is called for their name.
            QSqlDatabase Db = QSqlDatabase::addDatabase("QSQLITE", "partsetup-fixture");
            Db.setDatabaseName(Dir.File("Parts.sqlite"));
            // A constructor cannot use ASSERT, so problems here are only recorded; the tests
            // assert Opened before they rely on the database.
            EXPECT_TRUE(Db.open());
            QSqlQuery Q(Db);
            for (const char* Table : {"Parts", "Other"})
                EXPECT_TRUE(
                    Q.exec(QStringLiteral("CREATE TABLE %1 (ARTNO TEXT, TYP TEXT)").arg(Table)));
            Db.close();
        }
        QSqlDatabase::removeDatabase("partsetup-fixture");
        Opened = librarytest::OpenDatabase(Dir.Path(),
                                           "[Database]\nDatabaseOn=Yes\nDatabaseFile=Parts.sqlite\n"
                                           "DBTable=Parts\nArticleField=ARTNO\nTypeField=TYP\n");
        // The program's flags follow the result of opening, so the database counts as on only if
        // it really is open.
        SettingsProcessState().DatabaseOnFlag = Opened;
        SettingsProcessState().MainWindowExists = Opened;
        SetProgramType(1);
    }
    ~PartListSetupDatabaseTest() override
    {
        // Undoes the global state the constructor set, then closes the database. Dir is destroyed
        // after this body, so its folder still exists while the database file is being closed.
        SetProgramType(0);
        SettingsProcessState().DatabaseOnFlag = false;
        SettingsProcessState().MainWindowExists = false;
        librarytest::CloseDatabase();
    }

    mrltest::TempDir Dir;
    bool Opened = false;
};

// Every field box offers the same entries: database fields 60, the part entries by their
// numbers, symbol data fields 300.
TEST_F(PartListSetupDatabaseTest, EveryFieldListMapsItsEntriesAlike)
{
    ASSERT_TRUE(Opened);
    // The order matters as much as the numbers, for the loop compares index by index: the empty
    // entry, the two columns of the table Parts, six part entries, then the symbol's data field.
    const std::vector<std::pair<QString, Integer>> expected = {{"", 0},
                                                               {"ARTNO", 60},
                                                               {"TYP", 60},
                                                               {Caption(312), 61},
                                                               {Caption(313), 62},
                                                               {Caption(314), 63},
                                                               {Caption(315), 64},
                                                               {Caption(1460), 81},
                                                               {Caption(1404), 82},
                                                               {"Colour", 300}};
    ShowForPage([&](TListSetupDialog& F) {
        for (QComboBox* box : {F.CritFieldBoxes[0], F.RepeatFieldBoxes[0], F.ReplaceFieldBoxes[0],
                               F.ReplaceWithBoxes[0]}) {
            SCOPED_TRACE(box->objectName().toStdString());
            F.FillFieldBox(box);
            ASSERT_EQ(box->count(), int(expected.size()));
            for (int i = 0; i < box->count(); ++i) {
                EXPECT_EQ(box->itemText(i), expected[size_t(i)].first);
                EXPECT_EQ(box->itemData(i).toInt(), expected[size_t(i)].second);
            }
        }
        // Both offsets give the index just before their group. The part entries begin at 3, after
        // the empty entry, ARTNO and TYP; Colour is at 9, after the six part entries at 3 to 8.
        EXPECT_EQ(F.PartDataOffs, 2);
        EXPECT_EQ(F.SymbolDataOffs, 8);
    });
}

// A database-field criterion finds its own field by name, not the first of the database's
// fields; the stored table is chosen and can be changed.
TEST_F(PartListSetupDatabaseTest, ADatabaseCriterionFindsItsFieldByName)
{
    ASSERT_TRUE(Opened);
    TPartMaster& master = ListMaster();
    master.SetDatabase("Other");
    master.SetMajorSort("TYP");
    master.CreateCriterias();
    // ARTNO and TYP both carry the number 60, so a search by number alone would stop at ARTNO.
    master.Criterias->Add(Criterion("TYP", 60, "K*"));
    ShowForPage([](TListSetupDialog& F) {
        EXPECT_FALSE(F.DBBox->isHidden());
        // Entry 0 is a text of its own instead of a table name; choosing it below stores an empty
        // table name.
        EXPECT_EQ(F.DBBox->itemText(0), GetLanguageText(994));
        EXPECT_EQ(F.DBBox->currentText(), "Other");
        EXPECT_EQ(F.MajorBox->currentText(), "TYP");
        EXPECT_TRUE(F.NoneShiftChk->isEnabled());
        EXPECT_TRUE(F.NoneShiftChk->text().contains("TYP"));
        EXPECT_TRUE(F.IncludeAddsChkBox->isEnabled());
        EXPECT_FALSE(F.IsUnknownRow(1));
        EXPECT_EQ(F.CritFieldBoxes[0]->currentText(), "TYP");
        EXPECT_EQ(F.CritTextBoxes[0]->text(), "K*");
        F.DBBox->setCurrentIndex(0);
        F.MajorBox->setCurrentIndex(0);
        F.MajorBoxChange();
        // Without a major sort field there is nothing for this option to refer to, so it is
        // disabled once the empty entry is chosen.
        EXPECT_FALSE(F.NoneShiftChk->isEnabled());
    });
    EXPECT_EQ(master.Database(), "");
    EXPECT_EQ(master.MajorSort(), "");
    ASSERT_EQ(master.Criterias->Count(), 1);
    // Switching the table and the sort leaves the criterion as it was.
    EXPECT_EQ(master.Criterias->Criteria(0)->Name(), "TYP");
}

// The window's list set-up command reaches both dialogs through the registered table, each
// answering its result, the master page's index and whether the set-up changed.
TEST(ListSetupServicesTest, TheWindowsListSetupReachesBothDialogs)
{
    modeltest::TTestSettings settings;
    modeltest::TEnglishTexts texts;
    TScriptedAnswerer answerer;
    doctest::TSpyHost host;
    // The host must be in place before the window is created. The block below ends the window's
    // life before the host is taken out again at the end of the test.
    SetDocWindowHost(&host);
    {
        TDocWindow window;
        TDrawing& drawing = *window.Drawing();
        for (auto [number, kind] : {std::pair{"2", pf_Part}, {"3", pf_Term}}) {
            TDocPage* list = doctest::NewPage(number, kind);
            drawing.AddPage(list);
            list->CreateMasterData();
        }
        RegisterListsGui();
        const TListSetupServices& services = ListSetupServices();
        // Registering has to fill both entries of the table, or the calls below would have nothing
        // to run.
        ASSERT_TRUE(services.ShowListSetupDialog && services.ShowListESetupDialog);

        window.ChangePage(2, false, false);
        answerer.Then(TDialogKind::Form, 6, [](TDialogRequest& R) {
            auto* form = qobject_cast<TListSetupDialog*>(R.Form);
            ASSERT_NE(form, nullptr);
            // A click, unlike setChecked, also runs the clicked handlers, as it would for a user.
            form->SimpleListChkBox->click();
            form->UpdateBtn->click();
        });
        TListSetupResult parts = services.ShowListSetupDialog(window, pf_Part, true, false);
        EXPECT_EQ(parts.ModalResult, 6);
        // The result carries the index from 0: the part list is page 2, so index 1, and the
        // terminal list on page 3 comes back as 2.
        EXPECT_EQ(parts.PageIndex, 1);
        EXPECT_TRUE(parts.Changed);
        EXPECT_TRUE(
            dynamic_cast<TPartMaster*>(drawing.Pages()->Page(1)->MasterData())->SimpleList());

        window.ChangePage(3, false, false);
        answerer.Then(TDialogKind::Form, 1, [](TDialogRequest& R) {
            auto* form = qobject_cast<TListESetupDialog*>(R.Form);
            ASSERT_NE(form, nullptr);
            // One step of the line number is enough of a change for Changed to be true after OK.
            form->LineNoSpinUpClick();
        });
        TListSetupResult terminals = services.ShowListESetupDialog(window, pf_Term, true);
        EXPECT_EQ(terminals.ModalResult, 1);
        EXPECT_EQ(terminals.PageIndex, 2);
        EXPECT_TRUE(terminals.Changed);
        EXPECT_EQ(answerer.Pending(), 0);
    }
    SetDocWindowHost(nullptr);
}
