/*
 * Drives text search and replacement on a three-page document, partly through the search functions
 * and partly through the dialog's own controls. The window's TFindTextRec holds the search:
 * TakeTextTypeCaption and TakeFindText fill it, and FindNextText moves from hit to hit until it
 * ends with a message. Replacements run from ReplaceAllBtn, and their undo step appears only when
 * the dialog is deleted. Message boxes are answered by Answerer, so each answer has to be queued
 * before the step that shows the box.
 */
#include "dialogs/FindDialog.h"

#include "PageWindowFixture.h"
#include "editing/WindowUndo.h"
#include "foundation/DefsObject.h"
#include "foundation/Language.h"
#include "main/model/tests/ModelTestSupport.h"
#include "model/GdrText.h"
#include "model/SymbolTexts.h"
#include "model/Texts.h"
#include "symbols/Symbol.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

class FindDialogTest : public dlgtest::PageWindowTest {
protected:
    FindDialogTest()
    {
        modeltest::StrokeFont();
        MakePages({"1", "2", "3"});
    }
    // Removes a dialog that a test left open, while the base class still keeps its window alive.
    // Tests that deleted the dialog themselves rely on FindDialog() giving null by then, which
    // delete ignores.
    ~FindDialogTest() override { delete FindDialog(); }
    // APage counts from 0, while ChangePage in the tests below counts from 1. The type tt_FreeText
    // is what makes these texts visible to a search under caption 1118.
    TGdrText* AddText(int APage, const QString& AText)
    {
        auto* T = new TGdrText(AText, 0, 2500, 0, to_LB, 0, {500, 500, 0});
        T->SetTextType(tt_FreeText);
        Pages().Page(APage)->InsertText(T);
        return T;
    }
    TFindTextRec& Rec() { return Window->FindTextRec(); }
    // Every hit of the record's search from a fresh start, up to its end message.
    QStringList AllHits(const String& AEndMessage = String())
    {
        // Without this the search would go on from the last hit of the previous run instead of
        // starting anew.
        Rec().Started = false;
        QStringList Hits;
        // A search ends with one message, so one answer is queued before the loop. An empty
        // AEndMessage accepts any wording.
        Answerer.ThenMessage(1, [AEndMessage](TDialogRequest& R) {
            if (!AEndMessage.isEmpty()) {
                EXPECT_EQ(R.Text, AEndMessage);
            }
        });
        while (TGdrText* T = FindNextText(*Window, false, false)) {
            Hits << T->TheText();
            // Stops a search that wraps round and never ends; the tests expect three hits at most.
            if (Hits.size() > 20)
                break;
        }
        EXPECT_EQ(Answerer.Pending(), 0);
        return Hits;
    }
    TFindDialog& Open(bool AReplace, Word ATextType = 1118)
    {
        OpenFindDialog(AReplace, *Window);
        TFindDialog* F = FindDialog();
        EXPECT_NE(F, nullptr);
        const int Box = F->TextTypeBox->findText(GetLanguageText(ATextType));
        EXPECT_GE(Box, 0);
        F->TextTypeBox->setCurrentIndex(Box);
        return *F;
    }
};

TEST_F(FindDialogTest, NameSearchesSplitOffThePin)
{
    struct TCase {
        Word Caption;
        const char* Typed;
        const char* Text;
        const char* Sub;
    };
    // The separator depends on the kind of name: under 1115 a colon splits off the pin, under 1127
    // only the slash does, so "W4:2" stays whole. Free text under 1118 is never split.
    const TCase Cases[] = {
        {1115, "K1:13", "K1", "13"},
        {1127, "W4/2", "W4", "2"},
        {1127, "W4:2", "W4:2", ""},
        {1118, "K1:13", "K1:13", ""},
    };
    for (const TCase& C : Cases) {
        TFindTextRec R;
        TakeTextTypeCaption(R, C.Caption);
        TakeFindText(R, QString::fromLatin1(C.Typed));
        EXPECT_EQ(R.FindText, QString::fromLatin1(C.Text)) << C.Typed;
        EXPECT_EQ(R.FindSubText, QString::fromLatin1(C.Sub)) << C.Typed;
    }
    // The entries without a row search names and keep the kinds chosen before.
    TFindTextRec R;
    TakeTextTypeCaption(R, 1118);
    const Integer Kinds = R.ObjectTypeSet;
    TakeTextTypeCaption(R, 2998);
    EXPECT_EQ(R.TextType, tt_SymbolName);
    EXPECT_EQ(R.ObjectTypeSet, Kinds);
    TakeTextTypeCaption(R, 4385);
    EXPECT_TRUE(R.SeekPageTitles);
}

TEST_F(FindDialogTest, WholeAndCaseDecideWhatMatches)
{
    AddText(0, QStringLiteral("k1"));
    AddText(1, QStringLiteral("XK12"));
    AddText(2, QStringLiteral("K1"));
    TakeTextTypeCaption(Rec(), 1118);
    TakeFindText(Rec(), QStringLiteral("K1"));
    Rec().FindMode = ft_All;
    struct TCase {
        bool Whole, Case;
        QStringList Hits;
    };
    // AllText asks for the whole text and CaseCmp for equal case. With the first alone "XK12"
    // drops out and "k1" stays; with both only "K1" is left. Hits come in page order.
    const TCase Cases[] = {
        {true, false, {"k1", "K1"}},
        {false, false, {"k1", "XK12", "K1"}},
        {true, true, {"K1"}},
        {false, true, {"XK12", "K1"}},
    };
    for (const TCase& C : Cases) {
        Rec().AllText = C.Whole;
        Rec().CaseCmp = C.Case;
        EXPECT_EQ(AllHits(GetLanguageText(1133)), C.Hits) << C.Whole << C.Case;
    }
    // A blank search finds nothing and says so.
    TakeFindText(Rec(), QStringLiteral("  "));
    EXPECT_TRUE(AllHits(GetLanguageText(1133) + u' ' + GetLanguageText(1134)).isEmpty());
}

TEST_F(FindDialogTest, DirectedSearchesStopAtTheEndWithoutWrapping)
{
    AddText(0, QStringLiteral("A"));
    AddText(2, QStringLiteral("A"));
    TakeTextTypeCaption(Rec(), 1118);
    TakeFindText(Rec(), QStringLiteral("A"));
    Rec().AllText = true;
    // From page 2: forward sees page 3 only, backward page 1 only.
    Window->ChangePage(2, false, false);
    Rec().FindMode = ft_ForWard;
    EXPECT_EQ(AllHits().size(), 1);
    Rec().FindMode = ft_BackWard;
    EXPECT_EQ(AllHits().size(), 1);
    // Backward on the first page: that page, then the message.
    Window->ChangePage(1, false, false);
    EXPECT_EQ(AllHits().size(), 1);
    // This mode looks at the current page only. Page 2 has no text "A", so the search ends at once
    // with the longer message for no hit.
    Rec().FindMode = ft_Page;
    Window->ChangePage(2, false, false);
    EXPECT_TRUE(AllHits(GetLanguageText(1133) + u' ' + GetLanguageText(1134)).isEmpty());
}

TEST_F(FindDialogTest, ReplaceAllIsOneUndoStepAfterClosing)
{
    TGdrText* A = AddText(0, QStringLiteral("K1 and K1"));
    TGdrText* B = AddText(2, QStringLiteral("k1k1"));
    TGdrText* C = AddText(1, QStringLiteral("none"));
    TFindDialog& F = Open(true);
    F.SearchDirBox->setCurrentIndex(ft_All);
    F.FindComboBox->setEditText(QStringLiteral("K1"));
    F.ReplaceBox->setText(QStringLiteral("Q7"));
    // The message counts places, not texts: two in "K1 and K1" and two in "k1k1" make 4.
    Answerer.ThenMessage(1, [](TDialogRequest& R) {
        EXPECT_EQ(R.Text, GetLanguageText(1133) + QStringLiteral(" 4 ") + GetLanguageText(1357));
    });
    F.ReplaceAllBtn->click();
    EXPECT_EQ(Answerer.Pending(), 0);
    EXPECT_EQ(A->TheText(), QStringLiteral("Q7 and Q7"));
    EXPECT_EQ(B->TheText(), QStringLiteral("Q7Q7")) << "case ignored";
    EXPECT_EQ(C->TheText(), QStringLiteral("none"));
    EXPECT_FALSE(D().Saved());
    // Counted after the replacing but before the dialog goes, so the one further step found below
    // must come from closing it. Steps is then also the index of that new step.
    const int Steps = Window->MainUndoList()->Count();
    delete &F;
    ASSERT_EQ(Window->MainUndoList()->Count(), Steps + 1);
    EXPECT_EQ(Window->MainUndoList()->StepTitle(Steps), GetLanguageText(917));
    WindowUndo(*Window, 1);
    EXPECT_EQ(A->TheText(), QStringLiteral("K1 and K1"));
    EXPECT_EQ(B->TheText(), QStringLiteral("k1k1"));
}

TEST_F(FindDialogTest, PageTitleReplacementsAreUndoneWithTheRun)
{
    // Caption 4385 turns the search to page titles. The pages are called "title 1" to "title 3",
    // which gives three replacements, and "title 2" becomes "Plan 2".
    TFindDialog& F = Open(true, 4385);
    F.SearchDirBox->setCurrentIndex(ft_All);
    F.FindComboBox->setEditText(QStringLiteral("title"));
    F.ReplaceBox->setText(QStringLiteral("Plan"));
    Answerer.ThenMessage(1, [](TDialogRequest& R) {
        EXPECT_EQ(R.Text, GetLanguageText(1133) + QStringLiteral(" 3 ") + GetLanguageText(1357));
    });
    F.ReplaceAllBtn->click();
    EXPECT_EQ(Pages().Page(1)->Title(), QStringLiteral("Plan 2"));
    delete &F;
    WindowUndo(*Window, 1);
    for (int I = 0; I < 3; ++I)
        EXPECT_EQ(Pages().Page(I)->Title(), QStringLiteral("title %1").arg(I + 1));
}

TEST_F(FindDialogTest, ANameWithDesignationsAsksOnceAndCancelStops)
{
    TGdrSymbol* A =
        doctest::AddPlcSymbol(D(), *Pages().Page(0), st_Normal, QStringLiteral("K1"), {});
    TGdrSymbol* B =
        doctest::AddPlcSymbol(D(), *Pages().Page(2), st_Normal, QStringLiteral("K1"), {});
    const auto NameOf = [](TGdrSymbol* S) { return S->SymbolTexts()->Name(); };
    TFindDialog& F = Open(true, 1115);
    F.SearchDirBox->setCurrentIndex(ft_All);
    F.WholeWordChk->setChecked(true);
    F.FindComboBox->setEditText(QStringLiteral("K1"));
    // The new name carries the = and + designations, and that is what brings up the question.
    F.ReplaceBox->setText(QStringLiteral("=A1+B2-K7"));
    // 2 is Cancel. It ends the run before the first name is changed, and no closing count follows,
    // so one message is all that was asked.
    Answerer.ThenMessage(2);
    F.ReplaceAllBtn->click();
    EXPECT_EQ(Answerer.Pending(), 0);
    EXPECT_EQ(NameOf(A), QStringLiteral("K1"));
    EXPECT_EQ(NameOf(B), QStringLiteral("K1"));
    EXPECT_EQ(Answerer.Asked().size(), 1u) << "Cancel ends the run";

    // OK once serves every later name of the run; a product designation alone does not ask.
    F.SearchDirBox->setCurrentIndex(ft_Page);
    F.SearchDirBox->setCurrentIndex(ft_All);
    // One OK for the question and one for the closing count. A second question for the symbol on
    // page 3 would use up the answer meant for the count.
    Answerer.ThenMessage(1).ThenMessage(1);
    F.ReplaceAllBtn->click();
    EXPECT_EQ(Answerer.Pending(), 0);
    EXPECT_EQ(NameOf(A), QStringLiteral("=A1+B2-K7"));
    EXPECT_EQ(NameOf(B), QStringLiteral("=A1+B2-K7"));
    EXPECT_TRUE(F.NamesReplaced);
}

TEST_F(FindDialogTest, TheZoomBoxTakesMillimetres)
{
    // Keys that do not belong in a number come back as a blank; digits, comma, point and blank
    // pass unchanged.
    EXPECT_EQ(TFindDialog::ZoomKey(u'a'), u' ');
    for (const QChar C : {u'7', u',', u'.', u' '})
        EXPECT_EQ(TFindDialog::ZoomKey(C), C);
    TFindDialog& F = Open(false);
    // The value is stored times 1000, so 20 becomes 20000. An empty box and a zero both fall back
    // to 50000.
    const std::pair<const char*, Int64> Cases[] = {{"20", 20000}, {"", 50000}, {"0", 50000}};
    for (const auto& [Typed, Stored] : Cases) {
        F.ZoomSizeBox->setText(QString::fromLatin1(Typed));
        F.ZoomSizeBoxChange();
        EXPECT_EQ(Settings->GetInt(kk_FindZoomSize), Stored) << Typed;
    }
    // A second open request keeps the dialog and its window.
    OpenFindDialog(true, *Window);
    EXPECT_EQ(FindDialog(), &F);
    // The second request asked for replacing, but the open dialog keeps its search mode.
    EXPECT_FALSE(F.Replace());
}

} // namespace
