/*
 * Checks the greyed state of labels and check boxes and the running of a form through the dialog
 * hook, where a scripted 1 makes RunForm return true and a 0 false.
 */
#include "uikit/DialogBase.h"
#include "main/uicore/tests/UikitCoreTestSupport.h"

#include <QCheckBox>
#include <QLabel>

#include <gtest/gtest.h>

TEST(DialogBase, GreyStateIsKeptOnTheLabelNotReadFromItsColour)
{
    QLabel L;
    EXPECT_TRUE(IsBoxEnabled(&L));
    EnableBox(&L, false);
    EXPECT_FALSE(IsBoxEnabled(&L));
    EXPECT_EQ(L.palette().color(QPalette::WindowText), QColor(QRgb(GreyBoxColor)));
    // A palette change elsewhere (a style, a theme) does not settle the value.
    L.setPalette(QPalette(Qt::black));
    EXPECT_FALSE(IsBoxEnabled(&L));
    EnableBox(&L, true);
    EXPECT_TRUE(IsBoxEnabled(&L));
}

TEST(DialogBase, AGreyCheckIsSettledByTheFirstClick)
{
    QCheckBox C;
    SetCheckOrGrey(&C, false, true);
    EXPECT_TRUE(IsCheckGrey(&C));
    C.click();
    EXPECT_FALSE(IsCheckGrey(&C));
    C.click();
    // Three clicks in all: a box left tristate would go from partial to checked, to unchecked and
    // back to partial, so this last one would show grey again.
    C.click();
    EXPECT_FALSE(IsCheckGrey(&C)) << "the grey state is not offered again";
    // With the second argument true the box takes the third as its state; with false there, as at
    // the start, it is grey although the third was true.
    SetCheckOrGrey(&C, true, false);
    EXPECT_EQ(C.checkState(), Qt::Unchecked);
}

TEST(DialogBase, FormsRunThroughTheDialogHook)
{
    TMrlDialog Form;
    Form.SetCaptionText(119);
    {
        TScriptedAnswerer Answerer;
        Answerer.Then(TDialogKind::Form, 1, [&Form](TDialogRequest& R) {
            EXPECT_EQ(R.Form, &Form);
            EXPECT_EQ(R.FormClass, QStringLiteral("TMrlDialog"));
        });
        EXPECT_TRUE(RunForm(&Form, QStringLiteral("TMrlDialog")));
        Answerer.Then(TDialogKind::Form, 0);
        EXPECT_FALSE(RunForm(&Form, QStringLiteral("TMrlDialog")));
    }
    // Nobody to answer: the log answers Cancel.
    EXPECT_FALSE(RunForm(&Form, QStringLiteral("TMrlDialog")));
}
