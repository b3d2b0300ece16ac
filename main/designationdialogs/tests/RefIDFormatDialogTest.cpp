// The designation format dialog driven through the registered hook: order strings read into the
// boxes, rebuilt by clicks, previewed, and the record given back only on OK.

#include "designationdialogs/RefIDFormatDialog.h"

#include "main/model/tests/ModelTestSettings.h"
#include "main/uicore/tests/UikitCoreTestSupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

// Run queues what a test does with the open dialog, calls the hook and returns its answer, so the
// test body sees the record before and after while its lambda sees the boxes. Preview has to be
// called inside that lambda, while the dialog exists.
class RefIDFormatDialogTest : public testing::Test {
protected:
    // Opens the dialog on ASettings through the hook; AFill acts on it, AResult closes it.
    bool Run(TRefIDSettings& ASettings, int AResult,
             const std::function<void(TRefIDformatDialog&)>& AFill)
    {
        // The answer is queued first, because the hook comes back only after the dialog is closed.
        // AFill is held by reference, so the answer must be used up before Run returns.
        Answerer.Then(TDialogKind::Form, AResult, [&AFill](TDialogRequest& R) {
            auto* F = qobject_cast<TRefIDformatDialog*>(R.Form);
            ASSERT_NE(F, nullptr);
            AFill(*F);
        });
        EXPECT_TRUE(bool(RefIDDialogs().ExecuteRefIDFormatDialog));
        const bool Ok = RefIDDialogs().ExecuteRefIDFormatDialog(ASettings);
        // An answer still pending would mean that no dialog opened and that the expectations in
        // AFill never ran.
        EXPECT_EQ(Answerer.Pending(), 0);
        return Ok;
    }
    static QStringList Preview(const TRefIDformatDialog& F)
    {
        // The first three labels show the lines of Format1, empty where there is no such line; the
        // fourth shows the other string.
        return {F.Aspect1Lbl->text(), F.Aspect2Lbl->text(), F.Aspect3Lbl->text(),
                F.Aspect4Lbl->text()};
    }

    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    TScriptedAnswerer Answerer;
};

TEST_F(RefIDFormatDialogTest, OrderStringsFillTheBoxesAndComeBackUntilAClick)
{
    // F, L and N appear as =G1, +A1 and -K1 in the preview and ^ starts a new line: NF^L gives
    // -K1=G1, then +A1. The break boxes go by position, so this ^ after two parts ticks the second
    // one. No box can express FNL, so it is kept as read until a click: clicking 1 twice leaves
    // the boxes as they were, yet the string is rebuilt as FLN.
    struct TCase {
        const char* Format1;
        bool NameFirst, LocFirst, FirstBreak, SecBreak;
        const char* Clicks; // boxes clicked: n name, l location, 1 first break, 2 second break
        const char* Result;
        QStringList Preview;
    } const Cases[] = {
        {"NF^L", true, false, false, true, "", "NF^L", {"-K1=G1", "+A1", "", "=G1+A1-K1"}},
        {"FNL", false, false, false, false, "", "FNL", {"=G1-K1+A1", "", "", "=G1+A1-K1"}},
        {"FNL", false, false, false, false, "11", "FLN", {"=G1+A1-K1", "", "", "=G1+A1-K1"}},
        {"  ", false, false, false, false, "", "FLN", {"=G1+A1-K1", "", "", "=G1+A1-K1"}},
        {"FLN", false, false, false, false, "1", "F^LN", {"=G1", "+A1-K1", "", "=G1+A1-K1"}},
        {"FLN", false, false, false, false, "12", "F^L^N", {"=G1", "+A1", "-K1", "=G1+A1-K1"}},
        {"FLN", false, false, false, false, "nl2", "NL^F", {"-K1+A1", "=G1", "", "+A1=G1-K1"}},
        {"LFN", false, true, false, false, "", "LFN", {"+A1=G1-K1", "", "", "=G1+A1-K1"}},
    };
    for (const TCase& C : Cases) {
        TRefIDSettings S;
        S.Format1 = QString::fromLatin1(C.Format1);
        // Starts the fourth label at =G1+A1-K1. In the nl2 case it ends as +A1=G1-K1, so the
        // location box acts on this string too, while the name box does not.
        S.Format2 = QStringLiteral("FLN");
        const bool Ok = Run(S, 1, [&C](TRefIDformatDialog& F) {
            EXPECT_EQ(F.NameFirstChk->isChecked(), C.NameFirst) << C.Format1;
            EXPECT_EQ(F.LocBeforeFuncChk->isChecked(), C.LocFirst) << C.Format1;
            EXPECT_EQ(F.FirstLinebreakChk->isChecked(), C.FirstBreak) << C.Format1;
            EXPECT_EQ(F.SecLineBreakChk->isChecked(), C.SecBreak) << C.Format1;
            // A character other than n, l or 1 falls through to the second break box.
            for (const char* K = C.Clicks; *K; ++K)
                (*K == 'n'   ? F.NameFirstChk
                 : *K == 'l' ? F.LocBeforeFuncChk
                 : *K == '1' ? F.FirstLinebreakChk
                             : F.SecLineBreakChk)
                    ->click();
            EXPECT_EQ(Preview(F), C.Preview) << C.Format1 << " " << C.Clicks;
        });
        EXPECT_TRUE(Ok);
        EXPECT_EQ(S.Format1, QString::fromLatin1(C.Result)) << C.Format1 << " " << C.Clicks;
    }
}

TEST_F(RefIDFormatDialogTest, OkGivesTheOptionsAndTheDefaultSyntaxCancelKeepsTheRecord)
{
    TRefIDSettings S;
    S.Format1 = QStringLiteral("FLN");
    S.Format2 = QStringLiteral("NFL");
    S.RefOnWireNos = true;
    S.SuppressDisplayOfDot = true;
    // Leaves "/" as the one prefix, so the record differs from the default syntax and the dot box
    // opens unticked.
    S.Syntax.Prefixes.reset();
    S.Syntax.Prefixes.set('/');
    S.Syntax.LettersArePrefix = false;
    const TRefIDSettings Before = S;
    EXPECT_FALSE(Run(S, 0, [](TRefIDformatDialog& F) {
        F.RefOnSignalsChk->click();
        F.NameFirst2Chk->click();
    }));
    EXPECT_EQ(S.Format2, Before.Format2);
    EXPECT_FALSE(S.RefOnSignals);

    EXPECT_TRUE(Run(S, 1, [](TRefIDformatDialog& F) {
        // Still ticked from NFL, because the click in the cancelled run did not reach the record.
        EXPECT_TRUE(F.NameFirst2Chk->isChecked());
        EXPECT_FALSE(F.ChkDotIsSeperator->isChecked());
        // The box is hidden, yet the true in its option has to survive OK, as checked below.
        EXPECT_FALSE(F.ChkSuppressDisplayOfDot->isVisibleTo(&F));
        F.RefOnSignalsChk->click();
        F.LocOnCablesChk->click();
        F.FullExclConcatChk->click();
        F.ChkDotIsSeperator->click();
        F.ChkLettersAreSeperator->click();
        F.NameFirst2Chk->click(); // the other string never gets a line break
        F.FirstLinebreakChk->click();
    }));
    EXPECT_EQ(S.Format1, QStringLiteral("F^LN"));
    EXPECT_EQ(S.Format2, QStringLiteral("FLN"));
    // RefOnWireNos was set beforehand and not clicked, so it has to pass through; the other three
    // come from the clicks.
    EXPECT_TRUE(S.RefOnSignals && S.RefOnWireNos && S.LocOnCables && S.FullExclConcat);
    EXPECT_TRUE(S.SuppressDisplayOfDot);
    // OK builds the syntax from the default plus the two syntax boxes, not from the prefixes that
    // came in.
    TRefIDSyntax Expected = DefaultRefIDSyntax();
    Expected.SetDotIsPrefix(true);
    Expected.LettersArePrefix = true;
    EXPECT_EQ(S.Syntax, Expected); // "/" is gone
    EXPECT_FALSE(S.Syntax.IsPrefix(u'/'));
}

TEST_F(RefIDFormatDialogTest, TheTabPageOfTheLastClosingIsShownNextTime)
{
    TRefIDSettings S;
    // Read rather than assumed to be 0, since the page outlives the dialog and another test in the
    // same process may have changed it.
    const int First = LastRefIDFormatPage();
    Run(S, 0, [First](TRefIDformatDialog& F) {
        EXPECT_EQ(F.PageControl1->currentIndex(), First);
        F.PageControl1->setCurrentWidget(F.TabLevels);
    });
    // Cancel keeps the page as well; 2 is the index of TabLevels.
    EXPECT_EQ(LastRefIDFormatPage(), 2);
    Run(S, 1, [](TRefIDformatDialog& F) {
        EXPECT_EQ(F.PageControl1->currentWidget(), F.TabLevels);
        F.PageControl1->setCurrentWidget(F.TabGeneral);
    });
    Run(S, 0,
        [](TRefIDformatDialog& F) { EXPECT_EQ(F.PageControl1->currentWidget(), F.TabGeneral); });
}

} // namespace
