/*
 * Drives the database update options and the missing fields question through a scripted answerer
 * instead of a user. Where a form is expected, the test queues an answer first and then opens the
 * dialog; the queued lambda runs on the live form, and the number queued with it decides how the
 * form closes. The option word goes in by reference, so comparing it afterwards shows which bits
 * the controls rewrote.
 */
#include "datadialogs/DBUpdateDialog.h"
#include "document/DocDataFields.h"
#include "main/model/tests/ModelTestSettings.h"
#include "main/uicore/tests/UikitCoreTestSupport.h"
#include "platform/rtl/Classes.h"

#include <QCheckBox>
#include <QListWidget>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

class DBUpdateDialogTest : public testing::Test {
protected:
    // Runs the dialog with every field mapped unless told otherwise; AAction plays the user.
    bool Run(Word& AOptions, const std::function<void(TDBUpdateForm&)>& AAction,
             bool APinNames = true, bool AAccept = true)
    {
        // The answer must be queued before the dialog opens. A failing ASSERT in the lambda leaves
        // just the lambda, so the dialog still closes with the queued result.
        Answerer.Then(TDialogKind::Form, AAccept ? 1 : 0, [&](TDialogRequest& R) {
            auto* F = qobject_cast<TDBUpdateForm*>(R.Form);
            ASSERT_TRUE(F);
            if (AAction)
                AAction(*F);
        });
        return ShowDBUpdateDialog(true, true, true, AOptions, false, APinNames, true);
    }

    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    TScriptedAnswerer Answerer;
};

} // namespace

TEST_F(DBUpdateDialogTest, TheWordComesBackFromTheControlsAndKeepsForeignBits)
{
    struct TCase {
        Word In;
        bool PinNames;
        Word Out;
    } Cases[] = {
        {dbo_TypeMissing | dbo_TypeAll, true, dbo_TypeMissing}, // "where missing" wins
        {dbo_PinNames | dbo_FuncAll, false, dbo_FuncAll},       // a disabled box clears 16
        {32818, true, 32818}, // the save's default keeps 32768, which no control shows
        {dbo_Selection | dbo_ThisPage, true, dbo_ThisPage},
    };
    for (const TCase& C : Cases) {
        Word W = C.In;
        EXPECT_TRUE(Run(W, {}, C.PinNames)) << C.In;
        EXPECT_EQ(W, C.Out) << C.In;
    }
    // Choosing "no types" drops dbo_TypeAll and the function button adds its own bit, so
    // dbo_FuncMissing alone is left.
    Word W = dbo_TypeAll;
    EXPECT_TRUE(Run(W, [](TDBUpdateForm& F) {
        EXPECT_TRUE(F.TypeAllBtn->isChecked());
        F.FuncMissBtn->setChecked(true);
        F.TypeNoBtn->setChecked(true);
    }));
    EXPECT_EQ(W, dbo_FuncMissing);
    W = dbo_TypeAll;
    EXPECT_FALSE(Run(
        W, [](TDBUpdateForm& F) { F.TypeNoBtn->setChecked(true); }, true, false));
    EXPECT_EQ(W, dbo_TypeAll) << "Cancel keeps the word";
}

TEST_F(DBUpdateDialogTest, NothingMappedShowsNothing)
{
    Word W = 5;
    // No answer is queued here: with no field mapped the call returns false before any form, and
    // the word stays 5.
    EXPECT_FALSE(ShowDBUpdateDialog(true, false, false, W, false, false, false));
    EXPECT_EQ(W, 5);
}

TEST_F(DBUpdateDialogTest, TheMissingFieldsQuestionListsBothKinds)
{
    Answerer.Then(TDialogKind::Form, MissingFieldsYes, [](TDialogRequest& R) {
        auto* F = qobject_cast<TMissingFieldsForm*>(R.Form);
        ASSERT_TRUE(F);
        EXPECT_EQ(F->ProjectData->count(), 0);
        EXPECT_EQ(F->LocalData->count(), 0);
    });
    // Null lists are allowed and show as two empty lists.
    EXPECT_EQ(RunMissingFieldsDialog(nullptr, nullptr), MissingFieldsYes);

    TStringList Project, Local;
    Project.Add(QStringLiteral("Zone"));
    Project.Add(QStringLiteral("Area"));
    Local.Add(QStringLiteral("Sheet"));
    Answerer.Then(TDialogKind::Form, MissingFieldsNo, [](TDialogRequest& R) {
        auto* F = qobject_cast<TMissingFieldsForm*>(R.Form);
        ASSERT_TRUE(F);
        EXPECT_EQ(F->ProjectData->item(0)->text(), QStringLiteral("Area")) << "sorted";
        EXPECT_EQ(F->LocalData->item(0)->text(), QStringLiteral("Sheet"));
    });
    EXPECT_EQ(RunMissingFieldsDialog(&Project, &Local), MissingFieldsNo);
}
