/*
 * Drives the colour form and the drop-down box with synthetic mouse releases and checks which
 * colour comes out and which swatches show. For a modal run the answer is queued first, then the
 * form or the colour dialog is opened, and the queued callback acts on it and sets its outcome.
 * Colours are held as 0xBBGGRR, so 0x0000FF is red. The black and white swap and the no-print
 * colour are followed through display, picking and storing.
 */
#include "uikit/ColorPicker.h"
#include "foundation/ColorLists.h"
#include "main/uicore/tests/UikitCoreTestSupport.h"
#include "platform/graphics/Canvas.h"

#include <QApplication>
#include <QColorDialog>
#include <QLineEdit>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

// Only the release is sent, with no press before it, so these cases need the swatch to act on the
// release alone. sendEvent delivers synchronously: the pick has been handled when this returns.
void Click(TColorSwatch* ASwatch)
{
    const QPointF At(ASwatch->width() / 2, ASwatch->height() / 2);
    QMouseEvent Release(QEvent::MouseButtonRelease, At, ASwatch->mapToGlobal(At), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(ASwatch, &Release);
}

// The modal picker answered by a click on the swatch AFind gives, or by closing it.
int PickModal(bool ASwop, TColor ACurrent, std::function<TColorSwatch*(TFormColor&)> AFind)
{
    TScriptedAnswerer Answerer;
    Answerer.Then(TDialogKind::Form, 0, [&](TDialogRequest& R) {
        auto* Form = qobject_cast<TFormColor*>(R.Form);
        ASSERT_NE(Form, nullptr);
        if (AFind)
            Click(AFind(*Form));
        else
            Form->reject();
        // By now the click or the reject has settled the form's own result; copying it replaces
        // the scripted 0, which would otherwise stand for a cancel even after a pick.
        R.Result = Form->result();
    });
    return ShowColorForm(ACurrent, nullptr, nullptr, false, false, ASwop);
}

TEST(ColorPicker, ModalPickReturnsTheStoredColourAndAFrameCloseMinusOne)
{
    EXPECT_EQ(PickModal(false, 0x0000FF, [](TFormColor& F) { return F.StandardSwatch(0); }), 0)
        << "black is a choice, not a cancel";
    EXPECT_EQ(PickModal(false, 0x0000FF, nullptr), -1);
    EXPECT_EQ(PickModal(false, 0, [](TFormColor& F) { return F.NoPrintSwatch(); }),
              int(NoPrintColor));
    // On a black background the swatch shown white is black, stored as black.
    EXPECT_EQ(PickModal(true, 0x0000FF,
                        [](TFormColor& F) {
                            EXPECT_EQ(F.StandardSwatch(0)->DisplayColor(), clWhite);
                            return F.StandardSwatch(0);
                        }),
              0);
    // Slot 7 still gives white with the swap on: the swap alters what a swatch displays, not the
    // value handed back.
    EXPECT_EQ(PickModal(true, 0x0000FF, [](TFormColor& F) { return F.StandardSwatch(7); }),
              int(clWhite));
}

TEST(ColorPicker, GroupsShowTheListsWithoutStandardCustomOrNoPrintAmongOthers)
{
    TColorList Custom{0x112233, NoColorSlot, 0x445566};
    // Of these five only the last two are listed: 0x0000FF is a standard colour, 0x112233 is
    // already in Custom, and no-print has a swatch of its own. The survivors move up to swatches 0
    // and 1.
    TColorList Other{0x0000FF, 0x112233, NoPrintColor, 0x778899, 0xABCDEF};
    TFormColor Form(nullptr);
    // The form gets the lists by address, so they are declared before it and outlive it.
    Form.CustomColors = &Custom;
    Form.OtherColors = &Other;
    Form.PrepareShow();
    EXPECT_TRUE(Form.UserPanel()->isHidden()) << "RGB values not allowed";
    EXPECT_TRUE(Form.BottomPanel()->isHidden());
    Form.AllowRGBValues = true;
    Form.SetCurrentlyUsedColor(0x778899);
    Form.PrepareShow();
    EXPECT_FALSE(Form.UserPanel()->isHidden());
    EXPECT_FALSE(Form.OtherPanel()->isHidden());
    EXPECT_EQ(Form.UserSwatch(0)->DisplayColor(), 0x112233u);
    EXPECT_EQ(Form.UserSwatch(1)->DisplayColor(), NoColorSlot) << "an unused slot is listed";
    EXPECT_FALSE(Form.UserSwatch(2)->isHidden());
    EXPECT_TRUE(Form.UserSwatch(3)->isHidden());
    EXPECT_EQ(Form.OtherSwatch(0)->DisplayColor(), 0x778899u);
    EXPECT_EQ(Form.OtherSwatch(1)->DisplayColor(), 0xABCDEFu);
    EXPECT_TRUE(Form.OtherSwatch(2)->isHidden());
    EXPECT_TRUE(Form.OtherSwatch(0)->Marked());
    EXPECT_FALSE(Form.StandardSwatch(1)->Marked());
    // 0x778899 read from the low byte up: 0x99 is 153 for red, 0x88 is 136 for green, 0x77 is 119
    // for blue.
    EXPECT_EQ(Form.OtherSwatch(0)->toolTip(), QStringLiteral("R:153\nG:136\nB:119"));
    EXPECT_TRUE(Form.NoPrintSwatch()->toolTip().isEmpty());
}

TEST(ColorPicker, DropDownShowsNoPrintAsTextAndReportsEachPick)
{
    TAdvDropDownColor Box;
    int Changed = 0;
    QObject::connect(&Box, &TAdvDropDownColor::Changed, [&Changed] { ++Changed; });
    Box.SetSwopBlackAndWhite(true);
    Box.SetSelectedColor(clBlack);
    EXPECT_EQ(Box.ColorForm()->SelectedSwatch()->DisplayColor(), clWhite);
    EXPECT_EQ(Box.Edit()->palette().color(QPalette::Base), QColor(Qt::white));

    Box.DropDown();
    EXPECT_TRUE(Box.IsDroppedDown());
    Click(Box.ColorForm()->NoPrintSwatch());
    EXPECT_FALSE(Box.IsDroppedDown());
    EXPECT_EQ(Box.SelectedColor(), NoPrintColor);
    EXPECT_EQ(Box.Edit()->text(), QStringLiteral("NP"));
    EXPECT_TRUE(Box.ColorForm()->NoPrintSwatch()->Marked());

    Box.DropDown();
    Click(Box.ColorForm()->StandardSwatch(1));
    EXPECT_EQ(Box.SelectedColor(), 0x0000FFu);
    EXPECT_TRUE(Box.Edit()->text().isEmpty());
    // The handler was already connected when SetSelectedColor(clBlack) ran, yet only the two
    // clicks are counted: setting the colour from code does not raise Changed.
    EXPECT_EQ(Changed, 2);
}

// The colour dialog answered with AColor after the user set custom slot 0..2 to ASlot.
void AnswerColorDialog(TScriptedAnswerer& AAnswerer, TColor AColor, TColor ASlot)
{
    // Captures by value because the callback runs later, once OpenColorDialog shows the dialog and
    // the parameters of this function are gone.
    AAnswerer.Then(TDialogKind::Form, 1, [=](TDialogRequest& R) {
        auto* Dialog = qobject_cast<QColorDialog*>(R.Form);
        ASSERT_NE(Dialog, nullptr);
        EXPECT_TRUE(Dialog->testOption(QColorDialog::DontUseNativeDialog));
        for (int i = 0; i < 3; ++i)
            QColorDialog::setCustomColor(i, ToQColor(ASlot));
        Dialog->setCurrentColor(ToQColor(AColor));
    });
}

TEST(ColorPicker, MoreColoursKeepsNoPrintOutOfTheCustomSlots)
{
    TColorList Custom{0x123456, NoColorSlot, NoPrintColor};
    TColorList Other;
    TFormColor Form(nullptr);
    Form.CustomColors = &Custom;
    Form.OtherColors = &Other;
    Form.AllowRGBValues = true;
    Form.AllowEditOfUserColors = true;
    {
        TScriptedAnswerer Answerer;
        AnswerColorDialog(Answerer, 0x00AA55, NoPrintColor);
        Form.OpenColorDialog();
    }
    // The list went in with three entries and comes back with 16, the number of custom slots
    // QColorDialog has.
    ASSERT_EQ(Custom.size(), 16u);
    EXPECT_EQ(Custom[0], 0x123456u) << "the old colour comes back";
    EXPECT_EQ(Custom[1], NoColorSlot) << "an unused slot stays unused";
    EXPECT_EQ(Custom[2], 0u) << "no-print before and after becomes black";
    EXPECT_EQ(Form.CurrentlyUsedColor(), 0x00AA55u);
    EXPECT_EQ(Other, TColorList{0x00AA55});

    // Not editable: the slots the user touched are neither taken nor left in the dialog.
    Form.AllowEditOfUserColors = false;
    // QColorDialog keeps its custom slots statically, shared by all dialogs in the process, so the
    // value to be found again afterwards is whatever the first run left there.
    const QColor Before = QColorDialog::customColor(0);
    {
        TScriptedAnswerer Answerer;
        AnswerColorDialog(Answerer, 0x0000FF, 0x010101);
        Form.OpenColorDialog();
    }
    EXPECT_EQ(Custom[0], 0x123456u);
    EXPECT_EQ(QColorDialog::customColor(0), Before);
    EXPECT_EQ(Other, TColorList{0x00AA55}) << "a standard colour is not an other colour";
}

} // namespace
