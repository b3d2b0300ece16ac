/*
 * Checks the results of the revision, check list, units and index setup dialogs. Answer queues a
 * lambda that works the next form and the result it closes with; the dialog call after it runs
 * that lambda. Some lambdas queue a further message answer, because their click opens a question
 * while the form is still up. Later steps in a test often start from what earlier ones left, so
 * their order matters.
 */
#include "dialogs/EditorSmallDialogs.h"

#include "datadialogs/DataDlgSupport.h"
#include "document/DocPages.h"
#include "document/ListMaster.h"
#include "foundation/Language.h"
#include "main/document/tests/DocumentTestHelpers.h"
#include "main/model/tests/ModelTestSettings.h"
#include "main/uicore/tests/UikitCoreTestSupport.h"
#include "model/CompTexts.h"
#include "platform/rtl/SysUtils.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

class EditorSmallDialogsTest : public ::testing::Test {
protected:
    EditorSmallDialogsTest()
    {
        // Every reading gives the next stamp, so the test can tell which button press set a time.
        SetRevisionClock([this] { return ++Clock; });
    }
    // The clock lambda holds a pointer to this fixture and must not stay set once the fixture is
    // gone.
    ~EditorSmallDialogsTest() override { SetRevisionClock({}); }
    // T cannot be deduced from a lambda, so each caller names the form class it expects.
    template <class T> void Answer(int AResult, std::function<void(T&)> AFill)
    {
        Answerer.Then(TDialogKind::Form, AResult, [AFill](TDialogRequest& R) {
            auto* F = qobject_cast<T*>(R.Form);
            ASSERT_NE(F, nullptr);
            AFill(*F);
        });
    }
    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    TScriptedAnswerer Answerer;
    // A valid file date stamp that counts up.
    Integer Clock = DateTimeToFileDate(EncodeDate(2024, 5, 1));
};

TEST_F(EditorSmallDialogsTest, RevisionsStartEndAndContinue)
{
    Integer Start = 0, Stop = 0;
    Answer<TRevisionDialog>(1, [](TRevisionDialog& F) {
        EXPECT_FALSE(F.UseRevChk->isChecked());
        EXPECT_FALSE(F.StartBtn->isEnabled());
        F.UseRevChk->click();
        F.StartBtn->click();
        // Running: only End, and the label says so.
        EXPECT_EQ(F.EndLbl->text(), GetLanguageText(2023));
        EXPECT_FALSE(F.StartBtn->isEnabled());
        EXPECT_TRUE(F.EndBtn->isEnabled());
        EXPECT_FALSE(F.ContBtn->isEnabled());
        // Start reads First, this End reads First + 1, continuing reads nothing and the second End
        // reads First + 2.
        F.EndBtn->click();
        F.ContBtn->click();
        F.EndBtn->click();
        EXPECT_EQ(F.StartLbl->text(), Format(GetLanguageText(2021), {FileDateText(F.StartTime)}));
    });
    // Read before the dialog opens, as the presses inside move Clock on.
    const Integer First = Clock + 1;
    ASSERT_TRUE(ShowRevisionDialog(Start, Stop));
    EXPECT_EQ(Start, First);
    EXPECT_EQ(Stop, First + 2) << "the last end";

    // Off and OK: both 0; the dialog's Cancel keeps the old times.
    for (const int Result : {0, 1}) {
        // Copies, so that both passes begin with the same running times.
        Integer S = Start, E = Stop;
        Answer<TRevisionDialog>(Result, [this](TRevisionDialog& F) {
            EXPECT_TRUE(F.UseRevChk->isChecked());
            // Switching revisions off asks first, so the answer has to be queued before the click.
            Answerer.ThenMessage(1);
            F.UseRevChk->click();
        });
        EXPECT_EQ(ShowRevisionDialog(S, E), Result == 1);
        EXPECT_EQ(S, Result ? 0 : Start);
        EXPECT_EQ(E, Result ? 0 : Stop);
    }
    // Switching off answered Cancel keeps the box on.
    Answer<TRevisionDialog>(1, [this](TRevisionDialog& F) {
        // The form itself is closed with OK, so the unchanged start comes from the refused
        // question and not from Cancel.
        Answerer.ThenMessage(2);
        F.UseRevChk->click();
        EXPECT_TRUE(F.UseRevChk->isChecked());
    });
    Integer S = Start, E = Stop;
    ShowRevisionDialog(S, E);
    EXPECT_EQ(S, Start);
    EXPECT_EQ(Answerer.Pending(), 0);
}

TEST_F(EditorSmallDialogsTest, TheCheckListKeepsUnknownValuesAndDisabledItems)
{
    // "other" is not among the items offered and must survive; "b" starts checked. Toggling "a" on
    // and "b" off leaves other, a.
    QStringList Selected = {"other", "b"};
    {
        TSelectListItems F;
        Answer<TSelectListItems>(1, [](TSelectListItems& D) {
            EXPECT_EQ(D.CheckListBox->item(1)->checkState(), Qt::Checked);
            // These flags leave out the enabled one, so ToggleItem has to pass the item by.
            D.CheckListBox->item(2)->setFlags(Qt::ItemIsUserCheckable);
            D.ToggleItem(2);
            EXPECT_EQ(D.CheckListBox->item(2)->checkState(), Qt::Unchecked) << "disabled";
            D.ToggleItem(0);
            D.ToggleItem(1);
        });
        ASSERT_TRUE(F.Execute({"a", "b", "c"}, Selected));
    }
    EXPECT_EQ(Selected, QStringList({"other", "a"}));
    TSelectListItems F;
    // Had the dialog been accepted, this toggle would have added "b".
    Answer<TSelectListItems>(0, [](TSelectListItems& D) { D.ToggleItem(1); });
    EXPECT_FALSE(F.Execute({"a", "b"}, Selected));
    EXPECT_EQ(Selected, QStringList({"other", "a"})) << "Cancel";
}

TEST_F(EditorSmallDialogsTest, TheUnitsDialogListsUnitPagesOnly)
{
    auto D = doctest::NewDrawing();
    D->AddPage(doctest::NewPage("1"));
    Answer<TUnitsDialog>(
        1, [](TUnitsDialog& F) { EXPECT_EQ(F.PageGrid->rowCount(), 1) << "the header row only"; });
    // OK with no unit to choose answers null, since the ordinary page is not listed.
    EXPECT_EQ(ShowUnitsDialog(D.get()), nullptr);

    TDocPage* Unit = doctest::NewPage("U1", pf_Unit);
    D->AddPage(Unit);
    Unit->InitPageCompTexts();
    Unit->CompTexts()->SetArticle("ART-1");
    Answer<TUnitsDialog>(0, [](TUnitsDialog& F) { F.PageGrid->setCurrentCell(1, 0); });
    EXPECT_EQ(ShowUnitsDialog(D.get()), nullptr) << "Cancel after a row was chosen";
    Answer<TUnitsDialog>(1, [](TUnitsDialog& F) {
        ASSERT_EQ(F.PageCount(), 1);
        EXPECT_EQ(F.PageGrid->item(1, 0)->text(), QStringLiteral("U1"));
        EXPECT_EQ(F.PageGrid->item(1, 2)->text(), QStringLiteral("ART-1"));
        // A cell in another column will do, as the row decides which unit is chosen.
        F.PageGrid->setCurrentCell(1, 2);
        F.Choose();
    });
    // The answer is the page's own object, not a copy, so the pointers are equal.
    EXPECT_EQ(ShowUnitsDialog(D.get()), Unit->CompTexts());
}

TEST_F(EditorSmallDialogsTest, IndexSetupWritesOnlyChangedBoxesAndUpdateAnswersYes)
{
    auto D = doctest::NewDrawing();
    TDocPage* Index = doctest::NewPage("IX", pf_Index);
    D->AddPage(Index);
    D->SetPageIndex(1);
    // Start values that the dialog has to replace: Master becomes the index page's place counted
    // from 0, while SetPageIndex counted it from 1.
    int Master = -2;
    bool Changed = true;
    // Update with no change: Yes, unchanged.
    Answer<TIndexSetupDialog>(1, [](TIndexSetupDialog& F) { F.UpdateBtn->click(); });
    EXPECT_EQ(ShowIndexSetupDialog(*D, Master, Changed), mrYes);
    EXPECT_FALSE(Changed);
    ASSERT_EQ(Master, 0);
    // M is kept for the whole test, which shows that later dialogs write into this same object.
    auto* M = dynamic_cast<TIndexMaster*>(D->Pages()->Page(Master)->MasterData());
    ASSERT_NE(M, nullptr);

    // Cancel after a change: the master stays, Changed unwritten.
    Answer<TIndexSetupDialog>(0, [](TIndexSetupDialog& F) { F.DividersOnlyChk->click(); });
    // Set to true again, so that a Cancel that wrote the flag would show.
    Changed = true;
    EXPECT_EQ(ShowIndexSetupDialog(*D, Master, Changed), mrCancel);
    EXPECT_TRUE(Changed);
    EXPECT_FALSE(M->DividersOnly());

    Answer<TIndexSetupDialog>(1, [](TIndexSetupDialog& F) {
        F.DividersOnlyChk->click();
        F.OkBtn->click();
    });
    EXPECT_EQ(ShowIndexSetupDialog(*D, Master, Changed), mrOk);
    EXPECT_TRUE(Changed);
    EXPECT_TRUE(M->DividersOnly());

    // Opened on dividers only: the four boxes are off.
    Answer<TIndexSetupDialog>(1, [](TIndexSetupDialog& F) {
        for (QCheckBox* C :
             {F.ChapterOnlyChk, F.TabNormalPageChk, F.DividersTitleChk, F.AllPagesChk})
            EXPECT_FALSE(C->isEnabled()) << C->text().toStdString();
        EXPECT_TRUE(F.DividersOnlyChk->isEnabled());
        // This has to come first: the chapter box is disabled while dividers only is on, and a
        // click on a disabled box does nothing.
        F.DividersOnlyChk->click();
        F.ChapterOnlyChk->click();
        EXPECT_EQ(F.AllPagesChk->text(), GetLanguageText(4209));
        EXPECT_FALSE(F.TabNormalPageChk->isEnabled());
        F.OkBtn->click();
    });
    ShowIndexSetupDialog(*D, Master, Changed);
    // Both boxes changed in one pass, and both changes have reached the master.
    EXPECT_TRUE(M->ChapterOnly());
    EXPECT_FALSE(M->DividersOnly());
}

} // namespace
