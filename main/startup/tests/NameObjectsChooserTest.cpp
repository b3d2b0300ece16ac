// The objects chooser of the symbol-name standard as the start-up registers it: the object
// lists' radio dialog with the standard's texts.

#include "foundation/Language.h"
#include "main/model/tests/ModelTestSettings.h"
#include "objectlists/gui/RadioSelectDialog.h"
#include "options/TextStandardsPage.h"
#include "uicore/Dialogs.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>

// The test main has run RegisterAll(), as the program's start-up does.

TEST(NameObjectsChooser, TheRadioDialogGivesTheChoiceAndTheCurrentPageBox)
{
    modeltest::TEnglishTexts Texts;
    const TNameObjectsChooser& Chooser = NameObjectsChooser();
    ASSERT_TRUE(Chooser);
    QStringList Choices;
    String GroupCaption, Caption, CheckCaption;
    SetDialogAnswerer([&](TDialogRequest& R) {
        auto* D = qobject_cast<TRadioselectDialog*>(R.Form);
        ASSERT_TRUE(D);
        Caption = D->windowTitle();
        GroupCaption = D->RadioGroup->title();
        CheckCaption = D->CheckBox1->text();
        const QList<QRadioButton*> Buttons = D->findChildren<QRadioButton*>();
        for (QRadioButton* B : Buttons)
            Choices << B->text();
        EXPECT_TRUE(Buttons.value(0) && Buttons[0]->isChecked()) << "the first is preselected";
        Buttons.value(2)->setChecked(true);
        D->CheckBox1->setChecked(true);
        R.Result = 1;
    });
    int Choice = -1;
    bool CurrentPageOnly = false;
    EXPECT_TRUE(Chooser("Names => Symbol name", Choice, CurrentPageOnly));
    EXPECT_EQ(Choice, 2) << "wire numbers";
    EXPECT_TRUE(CurrentPageOnly);
    EXPECT_EQ(Caption, "Names => Symbol name");
    EXPECT_EQ(GroupCaption, GetLanguageText(2638));
    EXPECT_EQ(CheckCaption, GetLanguageText(1646));
    EXPECT_EQ(Choices,
              (QStringList{GetLanguageText(2640), GetLanguageText(1044), GetLanguageText(1770)}));

    // Cancel: false, and what the caller holds stays.
    SetDialogAnswerer([](TDialogRequest& R) { R.Result = 0; });
    Choice = 7;
    CurrentPageOnly = false;
    EXPECT_FALSE(Chooser("C", Choice, CurrentPageOnly));
    EXPECT_EQ(Choice, 7);
    EXPECT_FALSE(CurrentPageOnly);
    SetDialogAnswerer({});
}
