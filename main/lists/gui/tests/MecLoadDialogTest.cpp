// The load list placement dialog without a component database: its preconditions, its controls,
// what OK stores and what Cancel leaves.

#include "lists/gui/MecLoadDialog.h"

#include "connectivity/tests/NetDrawing.h"
#include "foundation/Language.h"
#include "main/model/tests/ModelTestSettings.h"
#include "uicore/tests/UikitCoreTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// Holds the drawing, the scripted answers and the three variables the dialog call fills, so a test
// queues a form with Then, runs it with Show and reads the outcome afterwards. The page starts
// with the field MechSym and the search text -K1, the values a cancelled run has to leave.
struct TLoadFixture : conntest::TNetDrawing {
    TLoadFixture()
    {
        Page(0)->SetMechLoadDBField("MechSym");
        Page(0)->SetMechLoadSearchStr("-K1");
    }
    bool Show(TMecLoadMode AMode = mlm_Mechanical)
    {
        return ShowMecLoadDialog(AMode, *Drawing, *Page(0), Search, ReplaceAll, Boxes);
    }
    // The form's next run: AFill works on it, AResult 1 is OK.
    void Then(int AResult, std::function<void(TMecLoadDialog&)> AFill = {})
    {
        // AFill is captured by value because the answerer runs the lambda later, after Then has
        // returned. The ASSERT leaves just the lambda, so with another form AFill is skipped while
        // the test itself goes on.
        Answerer.Then(TDialogKind::Form, AResult, [AFill](TDialogRequest& R) {
            auto* Form = qobject_cast<TMecLoadDialog*>(R.Form);
            ASSERT_NE(Form, nullptr);
            if (AFill)
                AFill(*Form);
        });
    }
    modeltest::TTestSettings Settings;
    // After the settings: the program folder of the shipped texts.
    modeltest::TEnglishTexts Texts;
    TScriptedAnswerer Answerer;
    String Search;
    bool ReplaceAll = false;
    bool Boxes = false;
};

} // namespace

// Each mode refuses with its own message, and Show returns false with no form queued. Only the
// mechanical case needs the page field blanked; the other two stop although it is still MechSym.
TEST(MecLoadDialog, UnmappedFieldsStopBeforeTheDialog)
{
    struct TCase {
        TMecLoadMode Mode;
        bool BlankPageField;
        Word Text;
    };
    for (const TCase C : {TCase{mlm_Mechanical, true, 1451}, TCase{mlm_Power, false, 1562},
                          TCase{mlm_Available, false, 1600}}) {
        // A new fixture per case keeps the blanked field and the queued message of one case out of
        // the next.
        TLoadFixture F;
        if (C.BlankPageField)
            F.Page(0)->SetMechLoadDBField(String());
        String Shown;
        F.Answerer.ThenMessage(1, [&](TDialogRequest& R) { Shown = R.Text; });
        EXPECT_FALSE(F.Show(C.Mode));
        EXPECT_EQ(Shown, GetLanguageText(C.Text));
    }
}

TEST(MecLoadDialog, FieldMissingFromTheTableShowsRedAndCancelChangesNothing)
{
    TLoadFixture F;
    // Off before the run, so that the tick on ShowListChk below would show up in the setting if
    // Cancel stored it.
    F.Settings->SetBool(kk_MechLoadList, false);
    F.Then(0, [](TMecLoadDialog& D) {
        // No component database is open, so MechSym is not among the entries and the box has no
        // selection.
        EXPECT_EQ(D.DBSymbolFieldBox->currentIndex(), -1);
        EXPECT_TRUE(D.DBSymbolFieldBox->styleSheet().contains("red"));
        EXPECT_EQ(D.SearchTextBox->text(), "-K1");
        EXPECT_TRUE(D.SearchPlaceBtn->isChecked());
        EXPECT_TRUE(D.SummaBtn->isEnabled());
        D.SearchTextBox->setText("-Q9");
        D.ShowListChk->setChecked(true);
    });
    EXPECT_FALSE(F.Show());
    EXPECT_EQ(F.Page(0)->MechLoadSearchStr(), "-K1");
    EXPECT_EQ(F.Page(0)->MechLoadDBField(), "MechSym");
    EXPECT_FALSE(F.Settings->GetBool(kk_MechLoadList));

    // OK without another choice keeps the page's field; with nothing to build the answer is
    // false, and the search text is stored all the same.
    F.Then(1, [](TMecLoadDialog& D) { D.SearchTextBox->setText("-Q9"); });
    EXPECT_FALSE(F.Show());
    EXPECT_EQ(F.Page(0)->MechLoadDBField(), "MechSym");
    EXPECT_EQ(F.Page(0)->MechLoadSearchStr(), "-Q9");
}

TEST(MecLoadDialog, ShowListBuildsNoListAndAnEmptySearchIsStillStored)
{
    TLoadFixture F;
    F.Then(1, [](TMecLoadDialog& D) {
        D.SearchTextBox->clear();
        D.ShowListChk->setChecked(true);
    });
    // The list window follows: true although no list was built.
    EXPECT_TRUE(F.Show());
    EXPECT_EQ(F.Page(0)->MechLoadSearchStr(), "");
    EXPECT_EQ(F.Search, "");
    EXPECT_TRUE(F.Settings->GetBool(kk_MechLoadList));
    EXPECT_EQ(F.Drawing->MecComps, nullptr);
}

TEST(MecLoadDialog, ReplaceAllDisablesEverythingButTheBoxes)
{
    TLoadFixture F;
    F.Then(1, [](TMecLoadDialog& D) {
        D.ReplaceAllMechanicalSymbols->setChecked(true);
        for (QWidget* W : std::initializer_list<QWidget*>{
                 D.SearchTextBox, D.SummaBtn, D.ShowListChk, D.DBSymbolFieldBox, D.PlaceAllBtn})
            EXPECT_FALSE(W->isEnabled());
        EXPECT_TRUE(D.BoxesChk->isEnabled());
        D.BoxesChk->setChecked(true);
    });
    EXPECT_TRUE(F.Show());
    // The two ticks come back through the caller's variables, unlike the search text, which goes
    // to the page.
    EXPECT_TRUE(F.ReplaceAll);
    EXPECT_TRUE(F.Boxes);
    // Nothing else is stored.
    EXPECT_EQ(F.Page(0)->MechLoadSearchStr(), "-K1");
}

TEST(MecLoadDialog, PlaceAllDisablesTheSearchAndTheCompletionFindsTheNextName)
{
    TLoadFixture F;
    // With no stored search text the dialog opens on PlaceAllBtn; with the fixture's -K1 it opens
    // on SearchPlaceBtn.
    F.Page(0)->SetMechLoadSearchStr(String());
    // Takes the name -K1, so completing -K has to move on to -K2.
    F.Place(0, st_Normal, 2, {0, 0, 0}, "-K1");
    F.Then(0, [](TMecLoadDialog& D) {
        EXPECT_TRUE(D.PlaceAllBtn->isChecked());
        EXPECT_FALSE(D.SearchTextBox->isEnabled());
        D.SearchPlaceBtn->setChecked(true);
        EXPECT_TRUE(D.SearchTextBox->isEnabled());
        D.SearchTextBox->setText("-K");
        D.SummaBtn->click();
        EXPECT_EQ(D.SearchTextBox->text(), "-K2");
    });
    EXPECT_FALSE(F.Show());
}
