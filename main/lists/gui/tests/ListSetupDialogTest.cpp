/*
 * Works the list setup dialog without a user, on a small drawing with one page of named symbols
 * and a project data field. Most tests fill a list master, pass it to the fixture's Show with a
 * callback, and afterwards check what the dialog left in the master. The callback is queued as a
 * scripted answer before the dialog opens, because the call returns only once the form has closed.
 * Some tests build the form directly and press its buttons, and one hands over the drawing itself
 * so that the dialog has to find the master.
 */
#include "lists/gui/ListSetupDialog.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ListCriteria.h"
#include "document/ListMaster.h"
#include "foundation/Language.h"
#include "main/document/tests/DocumentTestHelpers.h"
#include "main/model/tests/ModelTestSettings.h"
#include "main/uicore/tests/UikitCoreTestSupport.h"
#include "model/DrawControl.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Holds what the tests share. Show leaves its change flag in Changed, so a test can read it after
// the dialog has closed.
class ListSetupDialogTest : public testing::Test {
protected:
    ListSetupDialogTest()
    {
        Drawing = doctest::NewDrawing();
        // The names picker offers these names later on, so the tests that choose -W1 or -X1 depend
        // on them.
        Page = doctest::AddNamedPage(*Drawing, {"-X1", "-W1", "-A1"});
        // A project data field, offered after the fixed fields.
        auto* fields = new TDataFields;
        auto* colour = new TDataField("Colour", 0, 25, 0, to_LB, 0, {0, 0, 0});
        // The tests expect the dialog to know this field as 300, not as 305: the number belongs to
        // the field's place in the dialog's choice.
        colour->SetDataNo(305);
        colour->SetDataText("blue");
        fields->InsertText(colour);
        Page->Symbols()->Symbol(0)->SetDataFields(fields);
    }

    // Shows the dialog on the record; AOnShow acts on the open form, which closes with
    // AResult.
    int Show(TConnMaster& AMaster, bool AllowUpdate,
             const std::function<void(TListESetupDialog&)>& AOnShow, int AResult = 1)
    {
        // Queued before the dialog is opened, since ShowListESetupDialog runs the handler while
        // the form is up. The captures by reference hold because the handler has run before Show
        // returns.
        Answerer.Then(TDialogKind::Form, AResult, [&](TDialogRequest& R) {
            ASSERT_EQ(R.FormClass, QStringLiteral("TListESetupDialog"));
            AOnShow(*qobject_cast<TListESetupDialog*>(R.Form));
        });
        // Starts at a value the dialog does not give back here, so the check for -1 below proves
        // that it was written.
        int masterPage = 99;
        Changed = false;
        const int result = ShowListESetupDialog(
            Drawing.get(), AllowUpdate, Byte(AMaster.ListType()), &AMaster, Changed, masterPage);
        EXPECT_EQ(masterPage, -1);
        // A leftover answer would mean that the form never opened and that the checks in AOnShow
        // never ran.
        EXPECT_EQ(Answerer.Pending(), 0);
        return result;
    }
    // Builds a criterion on the heap, for the caller to add to a master's list. Its operator and
    // its OR flag stay as constructed unless the test sets them.
    static TCriteria* Criterion(const String& AName, Integer ADataNo, const String& AText)
    {
        auto* criteria = new TCriteria;
        criteria->SetName(AName);
        criteria->SetDataNo(ADataNo);
        criteria->SetCritText(AText);
        return criteria;
    }
    // Gives the part of a language text before its first bar, so "Name|Hint" would give "Name". A
    // text without a bar comes back whole.
    static String Field(Word ANo) { return GetLanguageText(ANo).section(u'|', 0, 0); }

    // Settings and texts are declared ahead of the drawing, so they exist before the constructor
    // body builds it and are destroyed after it.
    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    TScriptedAnswerer Answerer;
    std::unique_ptr<TDrawing> Drawing;
    TDocPage* Page = nullptr;
    bool Changed = false;
};

} // namespace

TEST_F(ListSetupDialogTest, AStoredOrCriterionShowsAndStaysWhenUntouched)
{
    TConnMaster master(pf_Term);
    // Creates the list that the next lines reach through Criterias; a master without criteria does
    // not have to hold one.
    master.CreateCriterias();
    TCriteria* stored = Criterion("Colour", 300, "bl*");
    stored->SetIntegerOpp(op_NotEqual);
    stored->SetOrCriteria(true);
    master.Criterias->Add(stored);
    // Kept to compare addresses later: an equal copy would pass a check of the values but not this
    // one.
    TCriterias* list = master.Criterias.get();
    EXPECT_EQ(Show(master, true,
                   [](TListESetupDialog& F) {
                       EXPECT_EQ(F.windowTitle(),
                                 QStringLiteral("Set up the ") + GetLanguageText(1259));
                       EXPECT_EQ(F.CritFieldBoxes[0]->currentText(), "Colour");
                       // The box carries the number as well as the caption, and the number is what
                       // ties the row to the stored criterion.
                       EXPECT_EQ(F.FieldDataNo(F.CritFieldBoxes[0]), 300);
                       EXPECT_EQ(F.CritOppBoxes[0]->currentText(), "<>");
                       EXPECT_EQ(F.CritTextBoxes[0]->text(), "bl*");
                       EXPECT_TRUE(F.ORCheckBox->isChecked());
                       auto* and1 = F.CritRows->findChild<QLabel*>("AndLbl1");
                       ASSERT_NE(and1, nullptr);
                       // The label between the rows follows the OR box: with the box checked it
                       // shows text 1422.
                       EXPECT_EQ(and1->text(), GetLanguageText(1422));
                       // Rows without a field have no operator.
                       EXPECT_FALSE(F.CritOppBoxes[1]->isEnabled());
                       EXPECT_TRUE(F.SortBox->isHidden());
                       EXPECT_FALSE(F.CriteriasChanged);
                   }),
              1);
    // OK on an untouched form must keep the same list and the same criterion object, not rebuild
    // equal ones, and must report no change.
    EXPECT_EQ(master.Criterias.get(), list);
    ASSERT_EQ(master.Criterias->Count(), 1);
    EXPECT_EQ(master.Criterias->Criteria(0), stored);
    EXPECT_FALSE(Changed);
}

TEST_F(ListSetupDialogTest, NineCriteriaAddRowsFortyPixelsApart)
{
    TConnMaster master(pf_Term);
    master.CreateCriterias();
    // Each criterion's text is its index, so row 9 has to show "8". That reveals a row filled from
    // the wrong criterion.
    for (int i = 0; i < 9; ++i)
        master.Criterias->Add(Criterion(Field(950), 100, QString::number(i)));
    Show(master, true, [](TListESetupDialog& F) {
        ASSERT_EQ(F.CritFieldBoxes.size(), 9u);
        // Rows 8 and 9 are measured against the row above them. Widget names and Tag count from 1
        // while the vectors count from 0, hence row - 1 in the text check.
        for (int row : {8, 9}) {
            auto* box = F.CritRows->findChild<QComboBox*>(QStringLiteral("FieldBox%1").arg(row));
            auto* before =
                F.CritRows->findChild<QComboBox*>(QStringLiteral("FieldBox%1").arg(row - 1));
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->y() - before->y(), 40);
            EXPECT_EQ(box->x(), before->x());
            EXPECT_EQ(box->property("Tag").toInt(), row);
            auto* number = F.CritRows->findChild<QLabel*>(QStringLiteral("LabelNo%1").arg(row));
            ASSERT_NE(number, nullptr);
            EXPECT_EQ(number->text(), QStringLiteral("%1.").arg(row));
            EXPECT_EQ(F.CritTextBoxes[size_t(row - 1)]->text(), QString::number(row - 1));
        }
        // The button adds a tenth under them.
        F.ButtonAddCriteriaClick();
        // The tenth row has index 9 and keeps the same step of 40 as the rows before it. It has no
        // field yet, so its operator box is disabled.
        EXPECT_EQ(F.CritFieldBoxes[9]->y() - F.CritFieldBoxes[8]->y(), 40);
        EXPECT_FALSE(F.CritOppBoxes[9]->isEnabled());
    });
    EXPECT_EQ(master.Criterias->Count(), 9); // a new empty row stores nothing more
}

TEST_F(ListSetupDialogTest, CancellingTheNamesPickerKeepsTheText)
{
    // This master starts without criteria, so the list checked at the end was created by the
    // dialog on OK.
    TConnMaster master(pf_Cable);
    // Takes this because the handler queues further answers for the pickers that open while the
    // form is still up.
    Show(master, true, [this](TListESetupDialog& F) {
        F.CritTextBoxes[0]->setText("keep");
        // Fills the box first, so that index 1 is the field whose choice opens the names picker.
        F.FillFieldBox(F.CritFieldBoxes[0]);
        ASSERT_EQ(F.CritFieldBoxes[0]->itemText(1), Field(996));
        // Result 0 cancels the picker. Its list holds the names on the drawing's page.
        Answerer.Then(TDialogKind::SelectFromList, 0, [](TDialogRequest& R) {
            EXPECT_EQ(R.Caption, GetLanguageText(863));
            EXPECT_TRUE(R.Items.contains("-W1"));
        });
        F.CritFieldBoxes[0]->setCurrentIndex(1);
        EXPECT_EQ(F.CritTextBoxes[0]->text(), "keep");
        Answerer.Then(TDialogKind::SelectFromList, 1,
                      [](TDialogRequest& R) { R.Index = int(R.Items.indexOf("-X1")); });
        // Goes back to entry 0 first: choosing the index that is already current emits no change
        // signal, so the picker would not open a second time.
        F.CritFieldBoxes[0]->setCurrentIndex(0);
        F.CritFieldBoxes[0]->setCurrentIndex(1);
        EXPECT_EQ(F.CritTextBoxes[0]->text(), "-X1");
    });
    ASSERT_TRUE(master.HasCriterias());
    // The row is stored with the field's number, 150, and with the name from the second picker in
    // place of "keep".
    EXPECT_EQ(master.Criterias->Criteria(0)->DataNo(), 150);
    EXPECT_EQ(master.Criterias->Criteria(0)->CritText(), "-X1");
    EXPECT_TRUE(Changed);
}

TEST_F(ListSetupDialogTest, SortOrdersLoadAndStoreByKind)
{
    TConnMaster cable(pf_Cable);
    // Order 3 has no entry of its own in the box: the dialog shows it as entry 0, and OK then
    // stores 2, even though the user touched nothing.
    cable.SetDataNo(3); // an older project's order
    Show(cable, true, [](TListESetupDialog& F) {
        EXPECT_EQ(F.SortBox->currentIndex(), 0);
        EXPECT_EQ(F.SortBox->itemText(1), GetLanguageTextNoHotkey(2056));
        EXPECT_FALSE(F.SymbOrderChk->isHidden());
    });
    EXPECT_EQ(cable.DataNo(), 2);
    Show(cable, true, [](TListESetupDialog& F) { F.SortBox->setCurrentIndex(2); });
    // The stored number is not the box index. For cables entry 0 gives 2 and entry 2 gives 5,
    // while entry 2 of a PLC list gives 207 and entry 1 of a connection list gives 1.
    EXPECT_EQ(cable.DataNo(), 5);

    TConnMaster plc(pf_PLC);
    Show(plc, true, [](TListESetupDialog& F) {
        EXPECT_TRUE(F.ListOneChk->isHidden());
        F.SortBox->setCurrentIndex(2);
    });
    // For a PLC list the choice also sets the sort field, so both values are checked.
    EXPECT_EQ(plc.SortField(), tt_PinLabel);
    EXPECT_EQ(plc.DataNo(), 207);

    TConnMaster conns(pf_Conns);
    Show(conns, true, [](TListESetupDialog& F) {
        EXPECT_TRUE(F.SeparationGrp->isHidden());
        EXPECT_TRUE(F.DontBreakChk->isHidden());
        F.SortBox->setCurrentIndex(1);
    });
    EXPECT_EQ(conns.DataNo(), 1);
}

TEST_F(ListSetupDialogTest, AReplacementByADataFieldStoresItsNumber)
{
    TConnMaster master(pf_Term);
    Show(master, true, [](TListESetupDialog& F) {
        // The boxes need their entries before an index or a findText result can select anything in
        // them.
        for (QComboBox* box :
             {F.ReplaceFieldBoxes[0], F.ReplaceWithBoxes[0], F.ReplaceFieldBoxes[1]})
            F.FillFieldBox(box);
        // A replacement needs its source field first; choosing one at the next line enables the
        // second box.
        EXPECT_FALSE(F.ReplaceWithBoxes[0]->isEnabled());
        F.ReplaceFieldBoxes[0]->setCurrentIndex(2);
        EXPECT_TRUE(F.ReplaceWithBoxes[0]->isEnabled());
        F.ReplaceWithBoxes[0]->setCurrentIndex(F.ReplaceWithBoxes[0]->findText("Colour"));
        F.ReplaceFieldBoxes[1]->setCurrentIndex(1); // no replace-with field: dropped
        F.FillFieldBox(F.RepeatFieldBoxes[0]);
        F.RepeatFieldBoxes[0]->setCurrentIndex(F.RepeatFieldBoxes[0]->findText(Field(1832)));
        // A single quotation mark, which has to come back unchanged as the repeat text.
        F.RepeatTextBoxes[0]->setText("\"");
    });
    ASSERT_TRUE(master.HasReplaces());
    // Two rows were begun but only the first has both fields, so one replacement is stored.
    ASSERT_EQ(master.Replaces->Count(), 1);
    EXPECT_EQ(master.Replaces->Item(0)->DataNo(), 101);
    EXPECT_EQ(master.Replaces->Item(0)->Name2(), "Colour");
    // The project field is stored under its name and the number 300, the same number that the
    // criteria use for it.
    EXPECT_EQ(master.Replaces->Item(0)->DataNo2(), 300);
    ASSERT_TRUE(master.HasRepeats());
    EXPECT_EQ(master.Repeats->Item(0)->DataNo(), 134);
    EXPECT_EQ(master.Repeats->Item(0)->RepeatText(), "\"");
}

TEST_F(ListSetupDialogTest, FromTheListFileDialogTheUpdateControlsAreHidden)
{
    TConnMaster master(pf_Term);
    // With AllowUpdate false the update controls are hidden, while several other options stay
    // visible but disabled.
    EXPECT_EQ(Show(master, false,
                   [](TListESetupDialog& F) {
                       EXPECT_TRUE(F.UpdateBtn->isHidden());
                       EXPECT_TRUE(F.ExternalUpdateChk->isHidden());
                       for (QWidget* option : std::initializer_list<QWidget*>{
                                F.SeparationGrp, F.IndexAllChk, F.ItemsInTitleChk, F.InColumnsChk})
                           EXPECT_FALSE(option->isEnabled()) << option->objectName().toStdString();
                       EXPECT_TRUE(F.ChkOnlyOnesPerSignal->isEnabled());
                       // A click toggles the box. The master answers false afterwards, so the
                       // option was on when the form opened.
                       F.ChkOnlyOnesPerSignal->click();
                   }),
              1);
    EXPECT_TRUE(Changed);
    EXPECT_FALSE(master.OnlyOncePerSignal());

    // The update button closes with 6 and stores as OK does; Cancel stores nothing.
    EXPECT_EQ(Show(master, true, [](TListESetupDialog& F) { F.UpdateBtn->click(); }), 6);
    EXPECT_EQ(Show(
                  master, true,
                  [](TListESetupDialog& F) {
                      // Typed before Cancel, so the empty start page checked at the end proves
                      // that edits are thrown away.
                      F.StartPageBox->setText("7");
                      F.CancelBtn->click();
                  },
                  0),
              2);
    EXPECT_EQ(master.StartPage(), "");
}

TEST_F(ListSetupDialogTest, TheLineCountStaysBetweenOneAnd125)
{
    // Built directly, without a drawing or a master, because the spin buttons work on the text box
    // alone.
    TListESetupDialog F;
    struct TCase {
        QString Before;
        bool Up;
        QString After;
    };
    // Both limits are tried from the edge and from one step inside: 125 up stays 125, and 124 up
    // reaches it. Text that is not a number gives 1 after a step up.
    for (const TCase& c : {TCase{"125", true, "125"}, TCase{"124", true, "125"},
                           TCase{"1", false, "1"}, TCase{"2", false, "1"}, TCase{"x", true, "1"}}) {
        F.LineNoBox->setText(c.Before);
        (c.Up ? F.LineNoSpinUp : F.LineNoSpinDown)->click();
        EXPECT_EQ(F.LineNoBox->text(), c.After) << c.Before.toStdString();
    }
}

TEST_F(ListSetupDialogTest, TheLayerChooserRefusesAFirstLayerBeyondAByte)
{
    int opened = 0;
    // Stands in for the layer dialog and counts its calls. It refers to a local variable, so it
    // must be removed before the test ends.
    SetShowLayerDialog([&](TObject*, int AMode, TObject* APage, TLayControl& ALayers) {
        ++opened;
        EXPECT_EQ(AMode, 2);
        EXPECT_EQ(APage, nullptr);
        // The box text " 12,14 " arrives trimmed: its first number becomes the active layer and
        // the whole list becomes the group.
        EXPECT_EQ(ALayers.ActiveLay, 12);
        EXPECT_EQ(ALayers.LayerGroupSelected, "12,14");
        ALayers.LayerGroupSelected.clear();
        return true;
    });
    {
        TListESetupDialog F;
        EXPECT_TRUE(F.LayBtn->isEnabled());
        // 300 is above 255, the largest value of a byte. The dialog shows a message with the
        // number, does not open the chooser and leaves the text alone.
        F.LayBox->setText("300,2");
        Answerer.ThenMessage(1, [](TDialogRequest& R) { EXPECT_TRUE(R.Text.contains("300")); });
        F.LayBtnClick();
        EXPECT_EQ(opened, 0);
        EXPECT_EQ(F.LayBox->text(), "300,2");
        F.LayBox->setText(" 12,14 ");
        F.LayBtnClick();
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(F.LayBox->text(), "12"); // no group chosen: the active layer
        EXPECT_TRUE(F.Changed);
    }
    // With both dialogs unregistered, a form built afterwards disables the buttons that would open
    // them.
    SetShowLayerDialog(nullptr);
    SetShowPageChooserDialog(nullptr);
    TListESetupDialog without;
    EXPECT_FALSE(without.LayBtn->isEnabled());
    EXPECT_FALSE(without.FromPageBtn->isEnabled());
}

TEST_F(ListSetupDialogTest, AProjectGivesTheMasterOfItsCurrentListPage)
{
    TDocPage* list = doctest::NewPage("2", pf_Term);
    Drawing->AddPage(list);
    list->CreateMasterData();
    // Makes the list page current. The page index counts from 1 and the returned master page from
    // 0, so 2 here becomes 1 below.
    Drawing->SetPageIndex(2);
    bool changed = false;
    int masterPage = -5;
    Answerer.Then(TDialogKind::Form, 1, [](TDialogRequest& R) {
        auto& F = *qobject_cast<TListESetupDialog*>(R.Form);
        // The call passes pf_Normal, yet the form works with pf_Term: the kind comes from the
        // page's own master.
        EXPECT_EQ(F.PageFunction, pf_Term);
        F.LayBox->setText("3,4");
    });
    EXPECT_EQ(
        ShowListESetupDialog(Drawing.get(), true, pf_Normal, Drawing.get(), changed, masterPage),
        1);
    EXPECT_EQ(masterPage, 1);
    auto* master = dynamic_cast<TConnMaster*>(list->MasterData());
    ASSERT_NE(master, nullptr);
    // The text "3,4" is split at the comma into two layer entries.
    ASSERT_EQ(master->GroupLayers()->Count(), 2);
    EXPECT_EQ(master->GroupLayers()->Strings(1), "4");

    // Without a master page there is nothing to store: OK closes as Cancel.
    Drawing->SetPageIndex(1);
    // The form is answered with 1 as for OK, but the call returns 2 because the current page has
    // no master.
    Answerer.Then(TDialogKind::Form, 1);
    EXPECT_EQ(
        ShowListESetupDialog(Drawing.get(), true, pf_Term, Drawing.get(), changed, masterPage), 2);
    EXPECT_EQ(masterPage, -1);
}

// What the dialog shows on a terminal list with three criteria; saved as
// lists_setup_criteria.png when MRL_SCREENSHOT_DIR is set.
TEST_F(ListSetupDialogTest, Screenshot)
{
    TConnMaster master(pf_Term);
    master.CreateCriterias();
    master.Criterias->Add(Criterion(Field(950), 100, "-X1"));
    master.Criterias->Add(Criterion(Field(955), 105, "PE"));
    master.Criterias->Criteria(1)->SetIntegerOpp(op_NotEqual);
    master.Criterias->Add(Criterion("Colour", 300, "blue"));
    Show(master, true, [](TListESetupDialog& F) {
        F.show();
        for (QWidget* tab : {F.Defaults, F.Criteria}) {
            // Brings the tab to the front before the grab, so that each picture shows its own
            // page.
            F.PageControl->setCurrentWidget(tab);
            const QPixmap shot = F.grab();
            EXPECT_FALSE(shot.isNull());
            const QString folder = qEnvironmentVariable("MRL_SCREENSHOT_DIR");
            // Without the variable the test still checks that both tabs can be drawn, but writes
            // no file.
            if (!folder.isEmpty()) {
                EXPECT_TRUE(shot.save(folder + QStringLiteral("/lists_setup_") +
                                      tab->objectName().toLower() + QStringLiteral(".png")));
            }
        }
        F.hide();
    });
}
