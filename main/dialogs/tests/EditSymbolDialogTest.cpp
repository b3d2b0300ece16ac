// The replacement question: the keep mask in and out, the checks of OK, the comparison of the
// two types and the state the new one is shown in.

#include "dialogs/EditSymbolDialog.h"

#include "foundation/Language.h"
#include "library/gui/PreviewItems.h"
#include "main/dialogs/tests/FormAnswer.h"
#include "main/model/tests/ModelTestSettings.h"
#include "main/symbols/tests/SymbolTestHelpers.h"
#include "symbols/LibType.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using TDlg = TEditSymbolDialog;

class EditSymbolDialogTest : public ::testing::Test {
protected:
    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    TScriptedAnswerer Answerer;
    std::unique_ptr<TGdrLibType> Old{
        symtest::MakeLibType("OLD", st_Normal, {{{-2000, 0, 0}, "1"}, {{2000, 0, 0}, "2"}})};
    std::unique_ptr<TGdrLibType> Wide{
        symtest::MakeLibType("WIDE", st_Normal, {{{-4000, 0, 0}, "1"}})};
    std::unique_ptr<TGdrLibType> Same{
        symtest::MakeLibType("SAME", st_Normal, {{{-2000, 0, 0}, "A"}, {{2000, 0, 0}, "B"}})};
};

TEST_F(EditSymbolDialogTest, TheMaskComesFromTheOldBoxes)
{
    bool All = false, AllOnPage = true;
    Cardinal Mask = 0x1 | 0x40 | 0x10000;
    String OldName, NewName = "stale";
    dlgtest::AnswerForm<TDlg>(Answerer, 1, [this](TDlg& F) {
        // Without a symbol: replace all in the project, no choice of reach.
        EXPECT_FALSE(F.AllChk->isVisibleTo(&F));
        EXPECT_TRUE(F.AllChk->isChecked());
        EXPECT_FALSE(F.NewBrowseBtn->isEnabled()) << "no browser registered";
        EXPECT_FALSE(F.OldDFValChk->isVisibleTo(&F));
        for (const TDlg::TPair& P : F.Pairs()) {
            if (P.New) {
                EXPECT_NE(P.Old->isChecked(), P.New->isChecked()) << P.Bit;
            }
        }
        // A click on a new box moves the pair's check over.
        const auto Name = std::find_if(F.Pairs().begin(), F.Pairs().end(),
                                       [](const TDlg::TPair& P) { return P.Bit == 0x1; });
        Name->New->click();
        EXPECT_FALSE(Name->Old->isChecked());
        const auto Pos = std::find_if(F.Pairs().begin(), F.Pairs().end(),
                                      [](const TDlg::TPair& P) { return P.Bit == 0x2; });
        Pos->Old->click();
        EXPECT_FALSE(Pos->New->isChecked());
        // OK needs both types.
        Answerer.ThenMessage(1).ThenMessage(1);
        EXPECT_FALSE(F.OkBtnClick());
        F.SetOldSymbol("OLD", Old.get(), 0);
        EXPECT_FALSE(F.OkBtnClick());
        EXPECT_EQ(Answerer.Asked().at(Answerer.Asked().size() - 2).Text, GetLanguageText(1554));
        EXPECT_EQ(Answerer.Asked().back().Text, GetLanguageText(1555));
        F.SetSelectedSymbol("SAME", false, Same.get());
        EXPECT_TRUE(F.OkBtnClick());
    });
    ASSERT_TRUE(
        ShowEditSymbolDialog(nullptr, nullptr, 0, false, All, AllOnPage, Mask, OldName, NewName));
    EXPECT_TRUE(All);
    EXPECT_FALSE(AllOnPage);
    // The data-field bit comes from its hidden box.
    EXPECT_EQ(Mask, Cardinal(0x2 | 0x40 | 0x10000));
    EXPECT_EQ(OldName, "OLD");
    EXPECT_EQ(NewName, "SAME");
    EXPECT_EQ(Answerer.Pending(), 0);

    // Cancel changes nothing.
    dlgtest::AnswerForm<TDlg>(Answerer, 0, [](TDlg& F) { F.AllChk->click(); });
    EXPECT_FALSE(
        ShowEditSymbolDialog(nullptr, nullptr, 0, false, All, AllOnPage, Mask, OldName, NewName));
    EXPECT_EQ(Mask, Cardinal(0x2 | 0x40 | 0x10000));
}

TEST_F(EditSymbolDialogTest, TheTypesAreComparedWhenBothAreKnown)
{
    TDlg F;
    F.Fill(nullptr, nullptr, 0, false, 0, String());
    F.SetOldSymbol("OLD", Old.get(), 2);
    // A pin of the old type without a pin at its point warns, and OK still goes.
    Answerer.ThenMessage(1);
    F.SetSelectedSymbol("WIDE", false, Wide.get());
    ASSERT_EQ(Answerer.Asked().size(), 1u);
    EXPECT_EQ(Answerer.Asked().back().Text, GetLanguageText(1553));
    EXPECT_TRUE(F.OkBtnClick());
    // A type without state 2 is shown in its own state.
    EXPECT_EQ(F.NewState(), 0);
    // Pins at the same points: no warning.
    F.SetSelectedSymbol("SAME", false, Same.get());
    EXPECT_EQ(Answerer.Asked().size(), 1u);
    EXPECT_FALSE(F.OldDFValChk->isVisibleTo(&F)) << "neither type has data fields";
    // All and all on the page exclude each other.
    F.AllChk->click();
    F.AllOnPageChk->click();
    EXPECT_FALSE(F.AllChk->isChecked());
}

} // namespace
