/*
 * Drives the option panel on its own, without the dialog around it: Setup loads a data number with
 * its option bits and aspects, clicks change the controls, and Read turns them back into options.
 * The tests call Setup repeatedly on one panel, so they also check that nothing of the previous
 * number is left over.
 */
#include "lists/gui/DataFieldOptions.h"

#include "foundation/ProgramState.h"
#include "main/model/tests/ModelTestSettings.h"

#include <QCheckBox>
#include <QDialog>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

class DataFieldOptionsTest : public testing::Test {
protected:
    DataFieldOptionsTest() : OldType(ProgramType()) { SetProgramType(2); }
    ~DataFieldOptionsTest() override { SetProgramType(OldType); }

    std::unique_ptr<TDfCompNameOptions> Aspects(Integer ADataNo, Integer AMask)
    {
        auto O = std::make_unique<TDfCompNameOptions>(ADataNo);
        O->SetIncludedAspects(AMask);
        return O;
    }

    int OldType;
    modeltest::TEnglishTexts Texts;
    TDataFieldOptionPanel Panel;
};

TEST_F(DataFieldOptionsTest, WidgetsShowAndGiveTheNumbersOptions)
{
    // 100: boxes 5, 1, 2, 3, 4 from the top, 17 pixels apart from 5 below the groups' top.
    const auto In = Aspects(100, 2 | 4);
    // Of these bits 8 and 4 are still there after the two clicks below, 2 has been added and 128
    // is gone.
    Panel.Setup(100, Byte(8 | 4 | 128), In.get());
    // Listed in the order expected on the screen, from y = 5 for the fifth box down to 5 + 17 * 4
    // = 73 for the fourth.
    QCheckBox* const Order[] = {Panel.Option5Chk, Panel.Option1Chk, Panel.Option2Chk,
                                Panel.Option3Chk, Panel.Option4Chk};
    for (int Slot = 0; Slot < 5; ++Slot) {
        EXPECT_FALSE(Order[Slot]->isHidden()) << Slot;
        EXPECT_EQ(Order[Slot]->y(), 5 + 17 * Slot) << Order[Slot]->objectName().toStdString();
    }
    EXPECT_TRUE(Panel.Options1RadioGrp->isHidden());
    EXPECT_TRUE(Panel.Option1Chk->isChecked() && Panel.Option3Chk->isChecked());
    EXPECT_FALSE(Panel.Option2Chk->isChecked());
    Panel.Option2Chk->click();
    Panel.Option5Chk->click();
    TDataNoOptions Out = Panel.Read();
    EXPECT_EQ(int(Out.Options), 8 | 4 | 2);
    auto* Names = dynamic_cast<TDfCompNameOptions*>(Out.OptionsEx.get());
    ASSERT_TRUE(Names);
    EXPECT_TRUE(Names->GetIsWithAspect(asFunction) && Names->GetIsWithAspect(asLocation) &&
                Names->GetIsWithAspect(asProduct));

    // Another number resets the controls: 21 has none and reads 0.
    Panel.Setup(21, 0xFF, nullptr);
    for (QCheckBox* B : Order)
        EXPECT_TRUE(B->isHidden());
    EXPECT_TRUE(Panel.Options1RadioGrp->isHidden() && Panel.Options2RadioGrp->isHidden());
    EXPECT_EQ(int(Panel.Read().Options), 0);

    // 114: group buttons 7 + 17 k from the group top; item 0 gives 2 + 4 and all aspects.
    Panel.Setup(114, 4, Aspects(114, 2).get());
    // An ASSERT, since the fourth button is used below; it is expected at 7 + 51 = 58.
    ASSERT_EQ(Panel.Options2RadioGrp->Count(), 4);
    EXPECT_EQ(Panel.Options2RadioGrp->ItemIndex(), 2);
    EXPECT_EQ(Panel.Options2RadioGrp->Button(3)->y(), 7 + 17 * 3);
    Panel.Options2RadioGrp->Button(0)->click();
    Out = Panel.Read();
    EXPECT_EQ(int(Out.Options), 2 | 4);
    // Fetched again, because the assignment to Out replaced the object Names pointed to.
    Names = dynamic_cast<TDfCompNameOptions*>(Out.OptionsEx.get());
    EXPECT_TRUE(Names && Names->GetIsWithAspect(asProduct));
}

TEST_F(DataFieldOptionsTest, QuantityBoxFollowsClicksOnTheSecondGroup)
{
    Panel.Setup(179, 0, nullptr);
    TOptionRadioGroup* G = Panel.Options2RadioGrp;
    // The tag holds the data number while clicks on the group have to show or hide the quantity
    // box.
    EXPECT_EQ(G->Tag, 179);
    EXPECT_TRUE(Panel.Option2Chk->isHidden());
    G->Button(2)->click();
    EXPECT_FALSE(Panel.Option2Chk->isHidden());
    EXPECT_TRUE(Panel.Option2Chk->text().endsWith(QStringLiteral(": 0,6 (3)")));
    // The box takes the place below the third button, 7 + 51 = 58 pixels under the group's top.
    EXPECT_EQ(Panel.Option2Chk->y(), G->y() + 7 + 17 * 3);
    Panel.Option2Chk->click();
    EXPECT_EQ(int(Panel.Read().Options), 2 | 4);
    // The box was checked when this click hides it; Read then gives 0, so a hidden box adds
    // nothing.
    G->Button(0)->click();
    EXPECT_TRUE(Panel.Option2Chk->isHidden());
    EXPECT_EQ(int(Panel.Read().Options), 0);
    // A number without the quantity box clears the tag; clicks change no box.
    Panel.Setup(39, 0, nullptr);
    EXPECT_EQ(G->Tag, 0);
    G->Button(1)->click();
    EXPECT_TRUE(Panel.Option2Chk->isHidden());
}

TEST_F(DataFieldOptionsTest, TouchingTellsAndGrayMarksMixedOptions)
{
    Panel.Setup(61, 0, nullptr);
    int Touched = 0;
    QObject::connect(&Panel, &TDataFieldOptionPanel::OptionsTouched, [&Touched] { ++Touched; });
    Panel.SetOptionsValid(false);
    // Mixed options are marked by a text colour other than black; SetOptionsValid(true) brings
    // black back.
    EXPECT_NE(Panel.palette().color(QPalette::WindowText), QColor(Qt::black));
    Panel.Option1Chk->click();
    EXPECT_EQ(Touched, 1);
    Panel.Option5Chk->click(); // the fifth box is not among those that mark the options
    EXPECT_EQ(Touched, 1);
    Panel.SetOptionsValid(true);
    EXPECT_EQ(Panel.palette().color(QPalette::WindowText), QColor(Qt::black));
}

TEST_F(DataFieldOptionsTest, GroupsOfTheListFileDialogAreHigher)
{
    QDialog Form;
    // The name of the parent form alone makes the difference: the same data number gives groups of
    // 119 pixels here and 97 in the panel without a parent. It is set before Setup computes the
    // heights.
    Form.setObjectName(QStringLiteral("FileListDialog"));
    // Owned by Form, which deletes it as its parent.
    auto* Own = new TDataFieldOptionPanel(&Form);
    Own->Setup(13, 0, nullptr);
    EXPECT_EQ(Own->Options1RadioGrp->height(), 119);
    Panel.Setup(13, 0, nullptr);
    EXPECT_EQ(Panel.Options1RadioGrp->height(), 97);
}

} // namespace
