/*
 * Drives the potential setup dialog through a scripted answerer and checks what it writes into the
 * settings. Each test hands Show a lambda, which the answerer runs on the form while
 * ShowPotentialSetupDialog waits for its answer. After the call the test reads the settings object
 * back, and one test also searches the stored INI text. Two results are kept apart: the function's
 * return value, and the Changed flag, which concerns only the size the dialog was called for.
 */
#include "datadialogs/PotentialSetupDialog.h"
#include "document/DocPage.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/Units.h"
#include "main/model/tests/ModelTestSettings.h"
#include "main/uicore/tests/UikitCoreTestSupport.h"
#include "model/Line.h"
#include "platform/rtl/Classes.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>

#include <gtest/gtest.h>

namespace {

// The part before the bar is the paper size as its tab shows it, "A3"; the part after it names the
// norm, whose table must exist for the dialog to open.
const String Size = QStringLiteral("A3|ISOA");

class PotentialSetupDialogTest : public testing::Test {
protected:
    // The paper sizes of the program folder as built.
    PotentialSetupDialogTest()
    {
        SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR") + QLatin1Char('/'));
        // The start-up registers the library browser; these tests type the file names, as the
        // dialog asks without a browser.
        SetSymbolFileBrowser({});
    }
    // The script has to be queued before the call, as the form is answered while the call runs.
    // AUse is captured by value. The ASSERT inside leaves the lambda only, so with a wrong form
    // AUse is skipped but Show still returns.
    bool Show(int AResult, std::function<void(TPotentialSetupDialog&)> AUse,
              const String& ASize = Size, bool AInch = false)
    {
        Answerer.Then(TDialogKind::Form, AResult, [AUse](TDialogRequest& R) {
            auto* F = qobject_cast<TPotentialSetupDialog*>(R.Form);
            ASSERT_NE(F, nullptr);
            AUse(*F);
        });
        // Cleared for each call, so a true left by an earlier round of a loop cannot satisfy a
        // later check.
        Changed = false;
        return ShowPotentialSetupDialog(ASize, Changed, AInch);
    }
    // The [Potentials] keys the user file holds.
    QString Stored() const
    {
        // Reads the file and not the settings object: a getter answers with a value even for a key
        // that was not written, the file does not.
        return QString::fromUtf8(Settings.Folder.Read(QStringLiteral("KvnCad.INI")));
    }
    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    TScriptedAnswerer Answerer;
    bool Changed = false;
};

// The three rounds share one settings object, so each dialog opens on what the earlier rounds
// saved. The cases use different buttons, so each value is moved by one click only.
TEST_F(PotentialSetupDialogTest, ArrowsWriteOnlyWhatTheyChanged)
{
    struct TCase {
        const char* Name;
        TRailUpDown* TPotentialSetupDialog::*Button;
        Integer (TDefsObject::*Get)(const String&);
        Integer Want;
    } const Cases[] = {
        // The upper spacing's up arrow makes the spacing smaller, the lower's larger.
        {"upper spacing", &TPotentialSetupDialog::UpperYDistBtn, &TDefsObject::GetYUpperDist, 2500},
        {"lower spacing", &TPotentialSetupDialog::LowerYDistBtn, &TDefsObject::GetYLowerDist, 7500},
        {"left X", &TPotentialSetupDialog::LeftXBtn, &TDefsObject::GetXUpperLeft, 32500},
    };
    for (const TCase& C : Cases) {
        EXPECT_TRUE(Show(1, [&C](TPotentialSetupDialog& F) {
            // Checked before the click as well, since a button that was enabled from the start
            // would prove nothing about the click.
            EXPECT_FALSE(F.ApplyBtn->isEnabled());
            (F.*C.Button)->Click(true);
            EXPECT_TRUE(F.ApplyBtn->isEnabled()) << C.Name;
        })) << C.Name;
        EXPECT_TRUE(Changed) << "the page's own size was saved";
        EXPECT_EQ(((*Settings).*C.Get)(Size), C.Want) << C.Name;
    }
    // The lower group's getter gives the value that the left X case saved, with no click made for
    // that group.
    EXPECT_EQ(Settings->GetXLowerLeft(Size), 32500) << "a left end is both groups'";
    const QString File = Stored();
    // Adjacent literals join, so the first two names are "YUpperA3" and "YLowerA3" and the list
    // holds five names in all.
    for (const char* Untouched : {"YUpper"
                                  "A3",
                                  "YLower"
                                  "A3",
                                  "XUpperRight", "SGUpper", "PotStatus"})
        EXPECT_FALSE(File.contains(QString::fromLatin1(Untouched) + u'=')) << Untouched;
}

TEST_F(PotentialSetupDialogTest, OneSymbolServesAllFourCorners)
{
    EXPECT_TRUE(Show(1, [this](TPotentialSetupDialog& F) {
        // The spreading to all corners checked below depends on this box being off, hence an
        // ASSERT that ends the script.
        ASSERT_FALSE(F.SGIndividualChk->isChecked());
        // Queued just before the click, because CornerBtnClick asks for the file name at once,
        // while the form itself is still being answered.
        Answerer.Then(TDialogKind::TextInput, 1, [](TDialogRequest& R) { R.Value = "RAIL.SYM"; });
        F.CornerBtnClick(TPotentialSetupDialog::UpperRight);
        // The click was on the upper right corner and the label read is the lower left one. It
        // shows the name without its extension, while the settings keep "RAIL.SYM".
        EXPECT_EQ(F.Corners[TPotentialSetupDialog::LowerLeft].Label->text(), "RAIL");
        // Toggled, the upper right direction is every corner's.
        F.Corners[TPotentialSetupDialog::UpperRight].OnLineChk->setChecked(false);
        EXPECT_FALSE(F.Corners[TPotentialSetupDialog::LowerLeft].OnLineChk->isChecked());
        // No symbol loads without a document window: the rails end on the X values.
        EXPECT_EQ(F.ULine1->Point(0)->X, F.LeftXBtn->Position * 100);
        EXPECT_EQ(F.ULine1->Point(1)->X, F.RightXBtn->Position * 100);
    }));
    for (auto Get : {&TDefsObject::GetSGUpperRight, &TDefsObject::GetSGUpperLeft,
                     &TDefsObject::GetSGLowerRight, &TDefsObject::GetSGLowerLeft})
        EXPECT_EQ(((*Settings).*Get)(Size), QStringLiteral("RAIL.SYM"));
    // The box cleared at one corner is stored as direction 0 for all four.
    for (auto Get : {&TDefsObject::GetSGUpperRightDir, &TDefsObject::GetSGUpperLeftDir,
                     &TDefsObject::GetSGLowerRightDir, &TDefsObject::GetSGLowerLeftDir})
        EXPECT_EQ(((*Settings).*Get)(Size), 0);
}

TEST_F(PotentialSetupDialogTest, AnotherSizeSavedLeavesTheResultFalse)
{
    // True here means that the dialog was accepted; that the called size stayed as it was is told
    // by Changed alone.
    EXPECT_TRUE(Show(1, [](TPotentialSetupDialog& F) {
        EXPECT_EQ(F.TabControl->tabText(F.TabControl->currentIndex()), "A3");
        EXPECT_EQ(F.TabControl->tabText(F.TabControl->count() - 1), GetLanguageText(2178));
        // The dialog opens on the tab of the size it was given, and the next tab is A4 of the same
        // norm, as the getter below confirms.
        F.TabControl->setCurrentIndex(F.TabControl->currentIndex() + 1);
        F.UpperYBtn->Click(false);
    }));
    EXPECT_FALSE(Changed);
    EXPECT_EQ(Settings->GetYUpper(QStringLiteral("A4|ISOA")), 177500);
    // The A3 value must not follow the click made on the A4 tab.
    EXPECT_EQ(Settings->GetYUpper(Size), 180000);
    // A size without a table of its norm shows no dialog (the answerer has nothing scripted).
    bool Asked = true;
    EXPECT_FALSE(ShowPotentialSetupDialog(QStringLiteral("A3|NONORM"), Asked, false));
}

TEST_F(PotentialSetupDialogTest, InchValuesAndTheNameLists)
{
    TStringList Upper;
    for (const char* N : {"L1", "L2", "L3"})
        Upper.Add(QString::fromLatin1(N));
    Settings->SetUpperPotentials(&Upper);
    EXPECT_TRUE(Show(
        1,
        [this](TPotentialSetupDialog& F) {
            // The two answers are used in the order queued: the first AddName gets "N", the second
            // gets blanks.
            Answerer.Then(TDialogKind::TextInput, 1, [](TDialogRequest& R) { R.Value = "N"; });
            Answerer.Then(TDialogKind::TextInput, 1, [](TDialogRequest& R) { R.Value = "  "; });
            // The stored 180000 are thousandths of a millimetre: 180 mm / 25.4 = 7.087, shown with
            // one decimal as 7.1. The separator is taken from the program, so the check does not
            // depend on the locale.
            EXPECT_EQ(F.UpperYValue->text(),
                      QStringLiteral("7") + ProgramDecimalSeparator() + QStringLiteral("1 in"));
            F.TabControl->setCurrentIndex(F.TabControl->count() - 1);
            ASSERT_TRUE(F.SignalsPanel->isVisibleTo(&F));
            ASSERT_EQ(F.UpperSignalsBox->count(), 3);
            F.UpperSignalsBox->setCurrentRow(0);
            // Traced from L1, L2, L3 with L1 selected: adding gives L1, N, L2, L3 and leaves N
            // selected, the blank name changes nothing, and the drop at 99, beyond the end, moves
            // N last. The result is L1, L2, L3, N.
            F.AddName(true); // after the selected one
            F.AddName(true); // blank: ignored
            F.DropName(true, 99);
            F.UpperSignalsBox->setCurrentRow(0);
            F.MoveName(true, -1); // not above the first
        },
        Size, true));
    TStringList* Saved = Settings->UpperPotentials();
    ASSERT_EQ(Saved->Count(), 4);
    EXPECT_EQ(Saved->Strings(0), "L1");
    EXPECT_EQ(Saved->Strings(3), "N") << "dropped below the last item";
    EXPECT_FALSE(Changed) << "the names are no size's settings";
}

} // namespace
