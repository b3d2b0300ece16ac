/*
 * Drives the modal name dialog through ShowNameDialog without a user: a test queues an answer, and
 * its lambda plays the user once Show opens the form. The fixture's fields are both arguments and
 * results, so what one Show writes back is the input of the next one in the same test. The tests
 * check which values and valid flags come back after OK (1) and Cancel (0).
 */
#include "dialogs/NameDialog.h"

#include "designations/ReferenceIDs.h"
#include "document/Drawing.h"
#include "main/document/tests/DocumentTestHelpers.h"
#include "main/model/tests/ModelTestSettings.h"
#include "main/uicore/tests/UikitCoreTestSupport.h"
#include "uikit/DialogBase.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

class NameDialogTest : public ::testing::Test {
protected:
    // D has its initialiser in the class, so the drawing exists before this body runs.
    NameDialogTest() { doctest::AddPages(*D, {QStringLiteral("1")}); }
    void Answer(int AResult, std::function<void(TNameDialog&)> AFill)
    {
        // A failed ASSERT_NE leaves only this lambda: AFill is skipped and the test goes on,
        // marked as failed.
        Answerer.Then(TDialogKind::Form, AResult, [AFill](TDialogRequest& R) {
            auto* F = qobject_cast<TNameDialog*>(R.Form);
            ASSERT_NE(F, nullptr);
            AFill(*F);
        });
    }
    bool Show()
    {
        return ShowNameDialog(D.get(), nullptr, ns10, 1, Mode, Valid, NameValid, SubValid, Strings,
                              Name, Sub);
    }
    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    TScriptedAnswerer Answerer;
    std::unique_ptr<TDrawing> D = doctest::NewDrawing();
    TGetNameMode Mode = gs_Same;
    TAspectArray<bool> Valid{true, true, true};
    TAspectArray<String> Strings;
    bool NameValid = true, SubValid = true;
    String Name = QStringLiteral("K1"), Sub;
};

TEST_F(NameDialogTest, OnlyFieldsTheUserChangedComeBack)
{
    NameValid = false;
    Name = QStringLiteral("K5");
    Answer(1, [](TNameDialog& F) {
        EXPECT_TRUE(F.NameBox->text().isEmpty()) << "an invalid name is shown empty";
        EXPECT_FALSE(IsBoxEnabled(F.NameLbl));
    });
    ASSERT_TRUE(Show());
    EXPECT_EQ(Name, QStringLiteral("K5"));
    EXPECT_FALSE(NameValid);
    // On return the flags mean "changed here": SubValid went in true and comes out false because
    // its field was not touched.
    EXPECT_FALSE(SubValid);

    NameValid = true;
    Answer(1, [](TNameDialog& F) {
        F.NameBox->setText(QStringLiteral(" Q3 "));
        // setText does not emit textEdited, so the signal is sent by hand to make the text count
        // as typed by the user.
        emit F.NameBox->textEdited(F.NameBox->text());
        EXPECT_TRUE(IsBoxEnabled(F.NameLbl));
    });
    ASSERT_TRUE(Show());
    EXPECT_EQ(Name, QStringLiteral("Q3"));
    EXPECT_TRUE(NameValid);

    // Cancel returns nothing, whatever was typed.
    Answer(0, [](TNameDialog& F) {
        F.NameBox->setText(QStringLiteral("Z9"));
        emit F.NameBox->textEdited(F.NameBox->text());
    });
    EXPECT_FALSE(Show());
    EXPECT_EQ(Name, QStringLiteral("Q3"));
    // The flag was true from the Show before; Cancel clears it.
    EXPECT_FALSE(NameValid);
}

TEST_F(NameDialogTest, CtrlTogglesTheGlobalModeAndPlainClicksCount)
{
    Answer(1, [](TNameDialog& F) {
        // True stands for Ctrl held. The first step sets the global mode, the same step again
        // returns it to gs_Same, and the last one leaves gs_NextFree to come back in Mode.
        F.NameStep(gs_CountUp, true);
        EXPECT_EQ(F.GlobalNameMode, gs_CountUp);
        EXPECT_EQ(F.GlobalGetNameModeLbl->text(), QStringLiteral("+"));
        F.NameStep(gs_CountUp, true);
        EXPECT_EQ(F.GlobalNameMode, gs_Same);
        EXPECT_EQ(F.NameBox->text(), QStringLiteral("K1"));
        EXPECT_FALSE(F.NameValid);
        F.NameStep(gs_NextFree, true);
    });
    ASSERT_TRUE(Show());
    EXPECT_EQ(Mode, gs_NextFree);
    EXPECT_FALSE(NameValid);
    EXPECT_EQ(Name, QStringLiteral("K1"));

    Answer(1, [](TNameDialog& F) { F.NameStep(gs_CountUp, false); });
    // The Show before cleared the flag. Setting it after Answer is early enough, as the lambda
    // runs only inside Show.
    NameValid = true;
    ASSERT_TRUE(Show());
    EXPECT_EQ(Name, QStringLiteral("K2"));
    EXPECT_TRUE(NameValid);
}

TEST_F(NameDialogTest, AspectRowsFollowTheProjectsDesignations)
{
    int LowHeight = 0;
    Answer(0, [&LowHeight](TNameDialog& F) {
        for (const TAspectKind A : {asFunction, asLocation, asProduct})
            EXPECT_TRUE(F.AspectPanel(A)->isHidden());
        LowHeight = F.sizeHint().height();
    });
    Show();
    TReferenceIDs* Store = D->ReferenceIDs();
    ASSERT_NE(Store, nullptr);
    Store->AddID(asFunction, QStringLiteral("A1"), QStringLiteral("Pumps"));
    Store->AddID(asFunction, QStringLiteral("A2"), QStringLiteral("Fans"));
    Strings[asFunction] = QStringLiteral("B7");
    // LowHeight is copied here, after the first Show has filled it.
    Answer(1, [LowHeight](TNameDialog& F) {
        EXPECT_FALSE(F.AspectPanel(asFunction)->isHidden());
        EXPECT_TRUE(F.AspectPanel(asLocation)->isHidden());
        EXPECT_GT(F.sizeHint().height(), LowHeight);
        QComboBox* Box = F.AspectBox(asFunction);
        EXPECT_EQ(Box->count(), 3);
        EXPECT_EQ(Box->currentIndex(), -1) << "an unknown designation chooses nothing";
        Box->setCurrentIndex(2);
        // setCurrentIndex does not emit activated, which Qt sends only for a user's choice.
        emit Box->activated(2);
    });
    ASSERT_TRUE(Show());
    EXPECT_EQ(Strings[asFunction], QStringLiteral("A2"));
    EXPECT_TRUE(Valid[asFunction]);
}

} // namespace
