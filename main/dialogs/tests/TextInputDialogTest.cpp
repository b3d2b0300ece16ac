/*
 * Drives the text input form and checks both what it shows and what it writes back into its
 * argument record. The tests fill a TTextInputDialogArgs and pass it to Run, which queues the
 * answer, opens the form and lets a callback work on it while the call is still waiting. Values in
 * the record are read after Run has returned. The settings file and the text services are shared
 * state: the first lasts for one test and carries the remembered memo from one Run to the next,
 * the second is global and is emptied after each test.
 */
#include "dialogs/TextInputDialog.h"

#include "foundation/IniHelpers.h"
#include "main/model/tests/ModelTestSettings.h"
#include "main/uicore/tests/UikitCoreTestSupport.h"
#include "uikit/MrlEdit.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class TextInputDialogTest : public ::testing::Test {
protected:
    // The services installed by a test hold references to its local variables, so they must not
    // remain for the next test.
    ~TextInputDialogTest() override { SetTextInputServices({}); }
    // The form answered by AFill with the result.
    bool Run(TTextInputDialogArgs& AArgs, int AResult,
             std::function<void(TTextInputDialog&)> AFill = {})
    {
        // Queued before the form is opened, since ShowTextInputForm does not return until it is
        // answered. A failed ASSERT in here leaves only the callback, not the test.
        Answerer.Then(TDialogKind::Form, AResult, [AFill](TDialogRequest& R) {
            auto* F = qobject_cast<TTextInputDialog*>(R.Form);
            ASSERT_NE(F, nullptr);
            if (AFill)
                AFill(*F);
        });
        return ShowTextInputForm(AArgs);
    }
    modeltest::TTestSettings Settings{QStringLiteral("[LastUsed]\n")};
    modeltest::TEnglishTexts Texts;
    TScriptedAnswerer Answerer;
};

TEST_F(TextInputDialogTest, MemoLinesAndTheOneLineFormMeetAtTheSeparator)
{
    // Mode 1 opens with the memo shown and the single line disabled. The separator "^" becomes a
    // line break on the way in and is put back on the way out.
    TTextInputDialogArgs A;
    A.MemoMode = 1;
    A.Value = "a^b";
    ASSERT_TRUE(Run(A, 1, [](TTextInputDialog& F) {
        EXPECT_TRUE(F.MemoShown());
        EXPECT_EQ(F.Memo->toPlainText(), QStringLiteral("a\nb"));
        EXPECT_FALSE(F.Edit->isEnabled());
    }));
    EXPECT_EQ(A.Value, QStringLiteral("a^b"));

    // Four lines, the last two empty, would give "x^y^^"; the separators at the end are cut off
    // and "x^y" is left.
    ASSERT_TRUE(Run(A, 1, [](TTextInputDialog& F) { F.Memo->setPlainText("x\ny\n\n"); }));
    EXPECT_EQ(A.Value, QStringLiteral("x^y")) << "trailing separators dropped";

    // Pasted into the edit, two lines become one with "^"; closing the memo carries it over.
    A.MemoMode = 2;
    ASSERT_TRUE(Run(A, 1, [](TTextInputDialog& F) {
        EXPECT_FALSE(F.MemoShown());
        F.Edit->selectAll();
        QGuiApplication::clipboard()->setText("one\r\ntwo");
        QKeyEvent Paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
        // A real Ctrl+V is sent so that the edit's own paste handling runs; setText would go round
        // it. The pair "\r\n" counts as one break and gives one "^".
        QCoreApplication::sendEvent(F.Edit, &Paste);
        EXPECT_EQ(F.Edit->text(), QStringLiteral("one^two"));
        F.OpenMemo();
        EXPECT_EQ(F.Memo->toPlainText(), QStringLiteral("one\ntwo"));
        F.CloseMemo();
    }));
    EXPECT_EQ(A.Value, QStringLiteral("one^two"));

    // Each style of line break gives one separator, and text made of breaks alone gives an empty
    // string.
    const struct {
        const char* In;
        const char* Out;
    } Joins[] = {{"a\r\nb", "a^b"}, {"a\nb\n", "a^b"}, {"a\rb", "a^b"}, {"", ""}, {"\n\n", ""}};
    for (const auto& J : Joins)
        EXPECT_EQ(JoinMemoLines(J.In), QString::fromLatin1(J.Out)) << J.In;
}

TEST_F(TextInputDialogTest, TheStepCountWrapsAndTheCounterStepsTheText)
{
    TTextCountRec Count;
    // Starts at the upper end of the step range, so the first step up shows the wrap to 1 and the
    // step down shows the way back to 99.
    Count.TextCountInc = 99;
    Count.TextNoSys = ns10;
    TTextInputDialogArgs A;
    A.CountRec = &Count;
    A.Value = "K9";
    ASSERT_TRUE(Run(A, 1, [&](TTextInputDialog& F) {
        EXPECT_FALSE(F.CountPanel->isHidden());
        F.TextCountIncBtn->stepUp();
        EXPECT_EQ(Count.TextCountInc, 1) << "99 up gives 1";
        F.TextCountIncBtn->stepDown();
        EXPECT_EQ(Count.TextCountInc, 99) << "1 down gives 99";
        F.TextCountIncBtn->setValue(2);
        // With a step of 2 the number at the end of the text goes from 9 to 11, gaining a digit,
        // and back to 9.
        F.StepText(true);
        EXPECT_EQ(F.Edit->text(), QStringLiteral("K11"));
        F.StepText(false);
        EXPECT_EQ(F.Edit->text(), QStringLiteral("K9"));
        F.SetCountMode(gs_CountUp);
        EXPECT_EQ(F.GlobalGetNameModeLbl->text(), QStringLiteral("+"));
    }));
    EXPECT_EQ(Count.TextIncMode, gs_CountUp) << "the caller applies it to the next texts";
    EXPECT_EQ(A.Value, QStringLiteral("K9"));

    // Without a count record there is nothing to step, and the panel is hidden.
    A.CountRec = nullptr;
    Run(A, 0, [](TTextInputDialog& F) { EXPECT_TRUE(F.CountPanel->isHidden()); });
}

TEST_F(TextInputDialogTest, MemoModeZeroRemembersTheMemoAlsoOnCancel)
{
    const String Ini = Settings->UserFileName();
    TTextInputDialogArgs A;
    A.MemoMode = 0;
    Run(A, 0, [](TTextInputDialog& F) {
        EXPECT_FALSE(F.MemoShown());
        F.OpenMemo();
    });
    // The fallback value is the opposite of the expected one, here and in the checks below, so an
    // entry that was never written fails the test.
    EXPECT_TRUE(ReadIniBool(Ini, "LastUsed", "InputDialogExpandMemo", false));
    Run(A, 0, [](TTextInputDialog& F) {
        EXPECT_TRUE(F.MemoShown()) << "as it was left";
        F.CloseMemo();
    });
    EXPECT_FALSE(ReadIniBool(Ini, "LastUsed", "InputDialogExpandMemo", true));
    // Other modes leave the setting alone.
    A.MemoMode = 1;
    // Mode 1 shows the memo, but the stored value has to stay at the false left by the run before.
    Run(A, 0);
    EXPECT_FALSE(ReadIniBool(Ini, "LastUsed", "InputDialogExpandMemo", true));
}

TEST_F(TextInputDialogTest, AValueListAndTheAddButton)
{
    TTextInputDialogArgs A;
    A.DataListTitle = "Motor size";
    A.AddButton = true;
    A.AddCaption = "Add";
    A.Value = "M1";
    int Edited = 0;
    // Stands in for the list editor: it writes the file the form looks for, named after the title
    // with the blank as an underscore, "Motor size" giving Motor_size.PGD. The form has to read it
    // after the click, as it did not exist on opening.
    SetTextInputServices({[&](const String& ATitle) {
                              EXPECT_EQ(ATitle, QStringLiteral("Motor size"));
                              ++Edited;
                              Settings.Folder.Write("Motor_size.PGD", "0,5 kW\n1,1 kW\n");
                          },
                          {}});
    ASSERT_TRUE(Run(A, 1, [](TTextInputDialog& F) {
        EXPECT_TRUE(F.DataListBox->isHidden()) << "no list file";
        F.AddButton->click();
        EXPECT_FALSE(F.Closed()) << "the add button of a value list does not close";
        EXPECT_FALSE(F.DataListBox->isHidden()) << "the list written by the editor";
        EXPECT_EQ(F.DataListBox->count(), 2);
        F.DataListBox->setCurrentIndex(1);
        // Setting the index in code does not make a combo box emit activated(), which is kept for
        // the user's choice, so the signal is given by hand.
        emit F.DataListBox->activated(1);
        EXPECT_TRUE(F.SpeedButtonFontOptions->isHidden()) << "no text-data command";
    }));
    EXPECT_EQ(Edited, 1);
    EXPECT_EQ(A.Value, QStringLiteral("1,1 kW"));
    // The field works both ways: on entry it asks for the button, on return it tells whether the
    // button was pressed.
    EXPECT_TRUE(A.AddButton) << "pressed";

    // Without the list editor the add button of a value list is hidden.
    SetTextInputServices({});
    Run(A, 0, [](TTextInputDialog& F) { EXPECT_TRUE(F.AddButton->isHidden()); });

    // Without a list the add button closes the dialog with OK.
    TTextInputDialogArgs B;
    // No DataListTitle is set, and that is what turns the button from opening the editor into an
    // OK.
    B.AddButton = true;
    B.Value = "v";
    ASSERT_TRUE(Run(B, 1, [](TTextInputDialog& F) {
        F.AddButton->click();
        EXPECT_TRUE(F.Closed());
    }));
    EXPECT_TRUE(B.AddButton);
}

} // namespace
