/*
 * Walks through the code page questions: the conversion warning, the choice of a code page and the
 * settings form. Scripted answers play the user, and the tests then compare the returned values
 * and the stored settings, above all that cancelling or merely looking stores nothing. The last
 * test runs the warning and the choice as part of loading a real project file and checks the
 * letters that come out.
 */
#include "datadialogs/CodePageDialogs.h"
#include "datadialogs/tests/RegisteredDialogsTest.h"
#include "foundation/CodePage.h"
#include "foundation/Language.h"
#include "main/document/tests/DocumentTestHelpers.h"
#include "main/model/tests/ModelTestSettings.h"
#include "main/uicore/tests/UikitCoreTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

class CodePageDialogsTest : public testing::Test {
protected:
    // Records a failure when another form is open. EXPECT is used because ASSERT needs a function
    // that returns void.
    template <class TForm> static TForm* Form(TDialogRequest& R)
    {
        auto* F = qobject_cast<TForm*>(R.Form);
        EXPECT_NE(F, nullptr);
        return F;
    }
    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    TScriptedAnswerer Answerer;
};

// Every case first opens Help from the warning and comes back to it, so one call takes at least
// three answers. Ticking the box and pressing OK brings one more message; with Cancel or the other
// code page the tick brings none.
TEST_F(CodePageDialogsTest, TheWarningLeadsToTheChoiceAndSwitchesItselfOff)
{
    struct TCase {
        const char* Name;
        int Button; // 1 OK, 2 Cancel, 3 other code page
        bool Tick;
        bool Result, Choose, Notice;
    } const Cases[] = {
        {"ok", 1, false, true, false, false},
        {"cancel", 2, true, false, false, false},
        {"other code page", 3, true, true, true, false},
        {"ok, not again", 1, true, true, false, true},
    };
    for (const TCase& C : Cases) {
        // Answer 4 is Help. The tick set here must still be there when the warning returns, which
        // the third answer checks.
        Answerer.ThenMessage(4, [](TDialogRequest& R) {
            EXPECT_TRUE(R.Text.contains(QStringLiteral("Central Europe"))) << R.Text.toStdString();
            EXPECT_TRUE(R.ShowCheckBox);
            EXPECT_EQ(R.Buttons[2], GetLanguageText(2868));
            R.Checked = true; // kept while Help shows
        });
        Answerer.ThenMessage(1); // the help
        Answerer.ThenMessage(C.Button, [&C](TDialogRequest& R) {
            EXPECT_TRUE(R.Checked);
            R.Checked = C.Tick;
        });
        if (C.Notice)
            Answerer.ThenMessage(
                1, [](TDialogRequest& R) { EXPECT_EQ(R.Text, GetLanguageText(2853)); });
        bool Choose = false, DontShow = false;
        EXPECT_EQ(ShowCodepageConversionWarning(1250, Choose, DontShow), C.Result) << C.Name;
        // The two outputs are compared only after a true result; for Cancel nothing is required of
        // them.
        if (C.Result) {
            EXPECT_EQ(Choose, C.Choose) << C.Name;
            EXPECT_EQ(DontShow, C.Tick) << C.Name;
        }
        // Nothing left in the queue proves that each expected message really appeared, the notice
        // included.
        EXPECT_EQ(Answerer.Pending(), 0) << C.Name;
    }
}

// The lower-case "polish" finds the POLISH entry, so that option is preselected. Remembering a
// choice stores the page and also switches off both asking and taking it from the project.
TEST_F(CodePageDialogsTest, TheChoiceNeedsAnItemAndRemembersOnlyOnOk)
{
    Settings->SetWindowsCodepage(1252);
    Settings->SetAskForCodePageKvnChar(false);
    // The list option without an item: OK does not close; a chosen item then does.
    Answerer.Then(TDialogKind::Form, 0, [this](TDialogRequest& R) {
        auto* F = Form<TFormSelectCodepage>(R);
        EXPECT_TRUE(F->RadioBtnKVNCharset->isChecked());
        EXPECT_TRUE(F->RadioBtnKVNCharset->text().contains(QStringLiteral("POLISH ~ Central")));
        F->RadioBtnSelectCodepage->setChecked(true);
        F->CmbCodepage->setCurrentIndex(-1);
        // With index -1 the list has no item, so this click must leave the form open: result() is
        // still 0.
        F->BtnOk->click();
        EXPECT_EQ(F->result(), 0);
        // Looked up by code page number, so the order of the list does not matter.
        F->CmbCodepage->setCurrentIndex(F->CmbCodepage->findData(1251));
        F->ChkRemember->setChecked(true);
        F->BtnOk->click();
        // Replaces the queued 0 with the form's own result, so the call succeeds only if the
        // second click on OK really accepted.
        R.Result = F->result();
    });
    int CodePage = 1250;
    EXPECT_TRUE(ShowCodepageDialog(nullptr, QStringLiteral("polish"), false, true, CodePage));
    EXPECT_EQ(CodePage, 1251);
    EXPECT_EQ(Settings->WindowsCodepage(), 1251);
    EXPECT_FALSE(Settings->UseCodepageFromProject());
    EXPECT_FALSE(Settings->AskForCodePage());

    // Cancel with the remember box ticked stores nothing.
    Settings->SetAskForCodePage(true);
    Answerer.Then(TDialogKind::Form, 0, [this](TDialogRequest& R) {
        auto* F = Form<TFormSelectCodepage>(R);
        EXPECT_TRUE(F->RadioBtnKVNCharset->isHidden()) << "a file without a known word";
        EXPECT_TRUE(F->RadioBtnSelectCodepage->isChecked());
        EXPECT_EQ(F->CmbCodepage->currentData().toInt(), 1250) << "the proposal";
        F->CmbCodepage->setCurrentIndex(F->CmbCodepage->findData(1253));
        F->ChkRemember->setChecked(true);
    });
    CodePage = 1250;
    // 1253 was selected and the box ticked, but the caller keeps its 1250 and the settings keep
    // the 1251 stored in the first half.
    EXPECT_FALSE(ShowCodepageDialog(nullptr, QStringLiteral("KLINGON"), true, true, CodePage));
    EXPECT_EQ(CodePage, 1250);
    EXPECT_EQ(Settings->WindowsCodepage(), 1251);
    EXPECT_TRUE(Settings->AskForCodePage());
}

// Starts from values the form cannot show as they are: ask and warn both on, and a page missing
// from its list. Closing without an edit must leave all three as they were and not write back what
// the form displays.
TEST_F(CodePageDialogsTest, OpeningAndClosingTheSettingsChangesNothing)
{
    Settings->SetAskForCodePage(true);
    Settings->SetCodePageConversionWarning(true);
    Settings->SetWindowsCodepage(437);
    Answerer.Then(TDialogKind::Form, 1, [this](TDialogRequest& R) {
        auto* F = Form<TFSettingsAnsiConvert>(R);
        EXPECT_TRUE(F->ChkShowWarning->isChecked());
        EXPECT_FALSE(F->ChkAskCodepage->isChecked()) << "ask and warn exclude each other";
        EXPECT_FALSE(F->ChkAskCodepage->isEnabled());
        EXPECT_FALSE(F->ChkOnlyIfNotKvnMatch->isEnabled());
        EXPECT_EQ(F->CmbCodepage->currentIndex(), -1) << "437 is not offered";
    });
    ShowAnsiConvertSettings(nullptr);
    EXPECT_TRUE(Settings->AskForCodePage());
    EXPECT_TRUE(Settings->CodePageConversionWarning());
    EXPECT_EQ(Settings->WindowsCodepage(), 437);

    // The user's changes are written on Close; the ask option unticks the warning.
    Answerer.Then(TDialogKind::Form, 1, [this](TDialogRequest& R) {
        auto* F = Form<TFSettingsAnsiConvert>(R);
        // The warning has to go first: while it is ticked the ask box is disabled, and click()
        // does nothing on a disabled button.
        F->ChkShowWarning->click();
        EXPECT_TRUE(F->ChkAskCodepage->isEnabled());
        F->ChkAskCodepage->click();
        EXPECT_FALSE(F->ChkShowWarning->isChecked());
        EXPECT_TRUE(F->ChkOnlyIfNotKvnMatch->isEnabled());
        F->CmbCodepage->setCurrentIndex(F->CmbCodepage->findData(1257));
    });
    ShowAnsiConvertSettings(nullptr);
    EXPECT_TRUE(Settings->AskForCodePage());
    EXPECT_FALSE(Settings->CodePageConversionWarning());
    EXPECT_EQ(Settings->WindowsCodepage(), 1257);

    // Closed by the frame: nothing is written.
    Answerer.Then(TDialogKind::Form, 0, [this](TDialogRequest& R) {
        // The box is clicked so that there is an edit to lose; answer 0 then closes the form
        // without accepting it.
        Form<TFSettingsAnsiConvert>(R)->ChkUseCodepageFromProject->click();
    });
    ShowAnsiConvertSettings(nullptr);
    EXPECT_TRUE(Settings->UseCodepageFromProject());
}

// A single-byte project of code page 1250 read through the registered questions.
using AnsiProjectTest = TRegisteredDialogsTest;

// Saves a project, stores its text again as code page 1250 and loads it with 1252 set, so the
// right letters can only come from the page chosen in the dialog.
TEST_F(AnsiProjectTest, TheWarningAndTheChoiceGiveTheRightCharacters)
{
    // Holds letters such as ł and ą that code page 1252 does not have, so a wrong page shows in
    // the text.
    const QString Comment = QString::fromUtf8("Zażółć gęślą jaźń");
    Drawing->Comments()->Add(Comment);
    // The writer's own file, turned into what an old program stored in code page 1250.
    QString Text = QString::fromUtf8(SaveProject(*Drawing, "u.PRO"));
    // The byte order mark has no place in code page 1250 and would not belong in an old
    // single-byte file.
    if (Text.startsWith(QChar(0xFEFF)))
        Text.remove(0, 1);
    FDir.Write("pl.PRO", StringToCodePage(Text, 1250));

    // The load starts from the wrong page, which the warning names as Western Europe.
    FSettings->SetWindowsCodepage(1252);
    FSettings->SetUseCodepageFromProject(true);
    // Answer 3 turns down that page and leads to the choice form, whose answer is queued next.
    Answerer.ThenMessage(3, [](TDialogRequest& R) { // the other code page
        EXPECT_TRUE(R.Text.contains(QStringLiteral("Western Europe"))) << R.Text.toStdString();
    });
    Answerer.Then(TDialogKind::Form, 1, [](TDialogRequest& R) {
        auto* F = qobject_cast<TFormSelectCodepage*>(R.Form);
        ASSERT_NE(F, nullptr);
        F->RadioBtnSelectCodepage->setChecked(true);
        F->CmbCodepage->setCurrentIndex(F->CmbCodepage->findData(1250));
    });
    auto Loaded = LoadProject("pl.PRO", QString());
    EXPECT_EQ(Answerer.Pending(), 0);
    ASSERT_EQ(Loaded->Comments()->Count(), 1);
    // Read as 1252, the byte for ł (0xB3) would come out as ³, so equality shows that the chosen
    // page was used for the text.
    EXPECT_EQ(Loaded->Comments()->Strings(0), Comment);
}

} // namespace
