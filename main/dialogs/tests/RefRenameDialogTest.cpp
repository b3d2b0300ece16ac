// The reference rename question: which controls a change offers and what OK answers.

#include "dialogs/RefRenameDialog.h"

#include "foundation/Language.h"
#include "main/dialogs/tests/FormAnswer.h"
#include "main/model/tests/ModelTestSettings.h"
#include "platform/rtl/SysUtils.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// Puts the reference rename question through scripted OK and Cancel answers and checks the status
// each leaves, then checks texts and offered controls on a form that is filled directly. The
// constructor builds an old designation =G1+L1 and a new one =G2+L2 out of Store, and both tests
// pass this pair to the dialog. The modal test queues its answer with AnswerForm before it calls
// ShowRefRenameDialog, because the form exists only during that call.
class RefRenameDialogTest : public ::testing::Test {
protected:
    RefRenameDialogTest()
    {
        // Neither record gets a product aspect, so a text that names the product has nothing to
        // show on either side.
        Old.SetAspect(asFunction, Store.AddID(asFunction, "=G1", ""));
        Old.SetAspect(asLocation, Store.AddID(asLocation, "+L1", ""));
        New.SetAspect(asFunction, Store.AddID(asFunction, "=G2", ""));
        New.SetAspect(asLocation, Store.AddID(asLocation, "+L2", ""));
    }
    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    TScriptedAnswerer Answerer;
    // Declared before Old and New, so it is destroyed after the records that were filled from its
    // designations.
    TReferenceIDs Store{true};
    TRefIDRec Old, New;
    TRefIDSyntax Syntax;
};

TEST_F(RefRenameDialogTest, TheAnswerFollowsTheChoice)
{
    using TPick = std::function<void(TRefRenameDialog&)>;
    struct TCase {
        const char* Name;
        int Changed;
        bool PagesCheck, ChangeAll;
        TPick Pick;
        bool AspectChoiceShown;
        // An empty brace in a case means all three flags false, the answer expected when no single
        // aspect was chosen.
        TAspectArray<bool> Aspects;
        bool Full, Pages, Related;
    };
    const TPick OneSame = [](TRefRenameDialog& F) { F.OneSameBtn->click(); };
    const TCase Cases[] = {
        // One changed aspect fixes the choice to it.
        {"one aspect", 2, false, false, OneSame, false, {false, true, false}, false, false, true},
        {"product chosen",
         3,
         false,
         false,
         [](TRefRenameDialog& F) {
             F.OneSameBtn->click();
             F.ProdSameBtn->click();
         },
         true,
         {false, false, true},
         false,
         false,
         true},
        {"whole designation",
         3,
         true,
         false,
         [](TRefRenameDialog& F) {
             F.PagesChk->click();
             F.AllSameBtn->click();
         },
         false,
         {},
         true,
         true,
         true},
        // The pages choice unticked disables the symbols: only Pages, false.
        {"pages unticked",
         1,
         true,
         false,
         [](TRefRenameDialog&) {},
         false,
         {},
         false,
         false,
         false},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TRefRenameStatus Status = TRefRenameStatus::Default();
        // Both flags start true, so a false afterwards shows that OK wrote them: "pages unticked"
        // must clear both, while "whole designation" must end with both true.
        Status.Pages = true;
        Status.SameFullRefID = true;
        dlgtest::AnswerForm<TRefRenameDialog>(Answerer, 1, [&C](TRefRenameDialog& F) {
            // With the pages box unticked the symbols group is disabled, and a Qt button ignores
            // click() while disabled. That is why "whole designation" clicks PagesChk back on
            // before it clicks AllSameBtn.
            if (C.PagesCheck)
                F.PagesChk->setChecked(false);
            F.UpdateControls();
            EXPECT_EQ(F.SymbolsGrp->isEnabled(), !C.PagesCheck);
            C.Pick(F);
            // isVisibleTo asks whether the group would show if the form did, so the result doesn't
            // depend on the form being on screen.
            EXPECT_EQ(F.GroupBox1->isVisibleTo(&F), C.AspectChoiceShown);
        });
        ASSERT_TRUE(ShowRefRenameDialog(C.Changed, Old, New, Syntax, false, C.PagesCheck, true,
                                        C.ChangeAll, Status));
        EXPECT_EQ(Status.SameRefAspects, C.Aspects);
        EXPECT_EQ(Status.SameFullRefID, C.Full);
        EXPECT_EQ(Status.Pages, C.Pages);
        EXPECT_EQ(Status.Related, C.Related);
    }
    // Cancel leaves the status.
    TRefRenameStatus Status;
    Status.ShowList = true;
    // The click would set SameFullRefID on OK; it has to stay false here, next to the ShowList
    // value set beforehand.
    dlgtest::AnswerForm<TRefRenameDialog>(Answerer, 0,
                                          [](TRefRenameDialog& F) { F.AllSameBtn->click(); });
    EXPECT_FALSE(ShowRefRenameDialog(1, Old, New, Syntax, false, false, true, false, Status));
    EXPECT_TRUE(Status.ShowList);
    EXPECT_FALSE(Status.SameFullRefID);
}

TEST_F(RefRenameDialogTest, TextsAndTheOfferedChoices)
{
    TRefRenameDialog F;
    TRefRenameStatus Status;
    // A single preset aspect must select both the one-aspect choice and, within it, the product
    // button.
    Status.SameRefAspects[std::size_t(asProduct)] = true;
    F.Fill(3, Old, New, Syntax, true, false, true, false, Status);
    EXPECT_EQ(F.AllSameBtn->text(), Format(GetLanguageText(2035), {"=G1+L1", "=G2+L2"}));
    EXPECT_EQ(F.OneSameBtn->text(), GetLanguageText(4639));
    EXPECT_TRUE(F.OneSameBtn->isChecked());
    EXPECT_TRUE(F.ProdSameBtn->isChecked()) << "the one aspect of the status";
    EXPECT_EQ(F.ProdSameBtn->text(),
              Format(GetLanguageText(4542), {GetLanguageText(1381), GetLanguageText(1381)}));
    EXPECT_EQ(F.RelatedChk->text(), GetLanguageText(2235));
    EXPECT_FALSE(F.PagesChk->isVisibleTo(&F));

    // Change-all: no one-aspect choice; without a rename the follow-up boxes go.
    TRefRenameDialog G;
    // The same pair now yields a text with the new designation alone, =G2+L2, where the earlier
    // form named old and new.
    G.Fill(1, Old, New, Syntax, false, false, true, true, TRefRenameStatus::Empty());
    EXPECT_FALSE(G.OneSameBtn->isVisibleTo(&G));
    EXPECT_EQ(G.AllSameBtn->text(), Format(GetLanguageText(4638), {"=G2+L2"}));
    EXPECT_TRUE(G.NoRenameBtn->isChecked());
    EXPECT_FALSE(G.RelatedChk->isVisibleTo(&G));
    EXPECT_EQ(RefIDRecText(TRefIDRec::Empty(), TAspect::AllAspectKindsSet(), Syntax),
              GetLanguageText(1381));
}

} // namespace
