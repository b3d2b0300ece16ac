/*
 * Drives the user colour dialog with scripted answers and checks which of the nine colours come
 * back changed. The form's script queues an answer for the colour dialog right before it presses
 * the button, so the nested dialogs are answered in the order they open. The form works on its own
 * copies in Colors, and the caller's values change only when the form is accepted.
 */
#include "datadialogs/ScreenColorsDialog.h"
#include "main/model/tests/ModelTestSettings.h"
#include "main/uicore/tests/UikitCoreTestSupport.h"
#include "platform/graphics/Canvas.h"

#include <QColorDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// The nine defaults all differ, so a colour returned in the wrong place fails a check. All are of
// one type, so the compiler would not notice two swapped arguments in Show.
struct TNine {
    TColor Dot = 0x010101, Grid = 0x020202, Grid10 = 0x030303, Window = 0xFFFFFF, Help = 0x0000FF,
           HighLight = 0xFFFF00, CrossHair = 0x00FFFF, Gradient = 0x070707, HotTrack = 0x080808;
    bool operator==(const TNine&) const = default;
    bool Show(bool ABlack)
    {
        return ShowUserColorDialog(Dot, Grid, Grid10, Window, Help, HighLight, CrossHair, Gradient,
                                   HotTrack, ABlack);
    }
};

class ScreenColorsDialogTest : public testing::Test {
protected:
    // The form answered with AResult after AUse drove it.
    void Answer(int AResult, std::function<void(TUserColorDialog&)> AUse)
    {
        Answerer.Then(TDialogKind::Form, AResult, [AUse](TDialogRequest& R) {
            auto* F = qobject_cast<TUserColorDialog*>(R.Form);
            ASSERT_NE(F, nullptr);
            AUse(*F);
        });
    }
    // The colour dialog: it must open at ASeen; the user takes AChosen.
    void AnswerColorDialog(TColor ASeen, TColor AChosen)
    {
        // Captured by value, because the lambda runs after AnswerColorDialog has returned.
        Answerer.Then(TDialogKind::Form, 1, [=](TDialogRequest& R) {
            auto* D = qobject_cast<QColorDialog*>(R.Form);
            ASSERT_NE(D, nullptr);
            EXPECT_EQ(FromQColor(D->currentColor()), ASeen);
            D->setCurrentColor(ToQColor(AChosen));
        });
    }
    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    TScriptedAnswerer Answerer;
};

TEST_F(ScreenColorsDialogTest, TheHighlightIsPickedAsSeenAndHeldExclusiveOr)
{
    TNine C;
    Answer(1, [this](TUserColorDialog& F) {
        // With a background that is not black the form opens on the window colour; with a black
        // one, where that colour is locked, it opens on the dots.
        EXPECT_EQ(F.Chosen(), sc_Window);
        EXPECT_FALSE(F.ColorItems[sc_GradientBars]->isEnabled());
        EXPECT_FALSE(F.ColorItems[sc_HotTrack]->isEnabled());
        F.Choose(sc_HighLight);
        // The highlight is held exclusive-or with the window colour. FFFF00 against FFFFFF is seen
        // as 0000FF, and the chosen 00FF00 is held as FF00FF.
        AnswerColorDialog(0x0000FF, 0x00FF00);
        F.ColorBtn->click();
        F.Choose(sc_Grid);
        AnswerColorDialog(0x020202, 0x404040);
        F.ColorBtn->click();
        EXPECT_FALSE(F.Image1->pixmap().isNull());
    });
    EXPECT_TRUE(C.Show(false));
    EXPECT_EQ(C.HighLight, 0xFF00FFu);
    EXPECT_EQ(C.Grid, 0x404040u);
    EXPECT_EQ(C.Window, 0xFFFFFFu);
    // Nothing left over proves that both colour dialogs really opened.
    EXPECT_EQ(Answerer.Pending(), 0);
}

TEST_F(ScreenColorsDialogTest, ABlackBackgroundLocksTheWindowAndCancelKeepsAllNine)
{
    TNine C;
    C.Window = 0xC0C0C0;
    Answer(1, [](TUserColorDialog& F) {
        EXPECT_EQ(F.Chosen(), sc_Dots);
        EXPECT_TRUE(F.ColorBtn->isEnabled());
        F.Choose(sc_Window);
        EXPECT_FALSE(F.ColorBtn->isEnabled());
        // Black stands only in the form's copy; the caller gets its own C0C0C0 back even though
        // the form is accepted.
        EXPECT_EQ(F.Colors[sc_Window], clBlack);
    });
    EXPECT_TRUE(C.Show(true));
    EXPECT_EQ(C.Window, 0xC0C0C0u) << "given back as it was";

    // Taken after the accepted call, so the comparison covers the cancelled one alone.
    const TNine Before = C;
    Answer(0, [this](TUserColorDialog& F) {
        F.Choose(sc_Help);
        AnswerColorDialog(0x0000FF, 0x123456);
        F.ColorBtn->click();
        // The choice did reach the form, so the unchanged values below are due to the cancel.
        EXPECT_EQ(F.Colors[sc_Help], 0x123456u);
    });
    EXPECT_FALSE(C.Show(false));
    EXPECT_TRUE(C == Before);
}

} // namespace
