/*
 * Checks how message texts are split, how message boxes and pop-ups are measured, how captions get
 * accelerators and how tall small lists become. Text widths are handed in as numbers, so the
 * expected rectangles depend on no font or window. Several tests change one field of an input and
 * lay it out again, which ties the difference in the result to that field.
 */
#include "uicore/MessageLayout.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

// A leading "&<" asks for left alignment and is removed from the text. CR LF counts as one break,
// a trailing "&&" leaves an empty last line, empty text still gives one line, and a single
// ampersand stays as it is.
TEST(MessageLines, SplitAtDoubleAmpersandAndLineBreaks)
{
    struct TCase {
        const char* Text;
        QStringList Lines;
        bool Left;
    };
    const std::vector<TCase> Cases = {
        {"A&&B", {"A", "B"}, false},  {"A\r\nB", {"A", "B"}, false},
        {"&<A&&B", {"A", "B"}, true}, {"", {""}, false},
        {"A&&", {"A", ""}, false},    {"Fish & chips", {"Fish & chips"}, false},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Text);
        const TMessageLines L = SplitMessageLines(QString::fromUtf8(Case.Text));
        EXPECT_EQ(L.Lines, Case.Lines);
        EXPECT_EQ(L.LeftAlign, Case.Left);
    }
}

namespace {

// The icon is square here, and a size of 0 means no icon. The default button counts from 1.
TMessageBoxInput Input(std::vector<int> AWidths, int AIcon, int AButtons)
{
    TMessageBoxInput In;
    In.LineWidths = std::move(AWidths);
    In.IconWidth = AIcon;
    In.IconHeight = AIcon;
    In.ButtonCount = AButtons;
    In.DefaultButton = 1;
    return In;
}

} // namespace

TEST(MessageBoxLayout, TwoLinesCentredOrLeftAligned)
{
    TMessageBoxInput In = Input({40, 60}, 32, 1);
    TMessageBoxLayout L = LayoutMessageBox(In);
    // 10 pixels of margin plus the icon's 32.
    EXPECT_EQ(L.IconSpace, 42);
    EXPECT_EQ(L.Icon, (TBoxRect{10, 10, 32, 32}));
    // W: the lines' 60 + 20 + 42 = 122 beats the button's 101.
    EXPECT_EQ(L.W, 122);
    EXPECT_EQ(L.ClientWidth, 164);
    // 82 is also the middle of the client width 164, so the lines stand centred in the whole box,
    // at 62 and 52.
    const int Centre = (122 - 42) / 2 + 42;
    EXPECT_EQ(L.Lines[0], (TBoxRect{Centre - 20, 16, 40, 16}));
    EXPECT_EQ(L.Lines[1], (TBoxRect{Centre - 30, 32, 60, 16}));
    In.LeftAlign = true;
    L = LayoutMessageBox(In);
    // Left-aligned lines share one start, 60, whatever their widths.
    EXPECT_EQ(L.Lines[0].Left, 42 + 18);
    EXPECT_EQ(L.Lines[1].Left, 42 + 18);
}

// Without an icon no space is reserved, so W and the client width agree: 300 for the line plus 20.
TEST(MessageBoxLayout, PlainTypeCentresInTheFullWidth)
{
    const TMessageBoxLayout L = LayoutMessageBox(Input({300}, 0, 1));
    EXPECT_EQ(L.IconSpace, 0);
    EXPECT_EQ(L.W, 320);
    EXPECT_EQ(L.ClientWidth, 320);
    EXPECT_EQ(L.Lines[0].Left, 160 - 150);
    EXPECT_EQ(L.Buttons[0].Left, (320 - 81) / 2);
}

TEST(MessageBoxLayout, ALongCaptionWidensTheBox)
{
    TMessageBoxInput In = Input({10}, 0, 1);
    In.CaptionWidth = 500;
    // The caption gets the same 20 pixels extra as a line: 500 + 20.
    EXPECT_EQ(LayoutMessageBox(In).ClientWidth, 520);
}

// A caption wider than the standard button widens every button and the box: the recovery
// question's "Open the copy" showed as "pen the cop".
TEST(MessageBoxLayout, AWideButtonCaptionShowsWhole)
{
    TMessageBoxInput In = Input({10}, 32, 2);
    In.ButtonTextWidth = 150;
    const TMessageBoxLayout L = LayoutMessageBox(In);
    // Stops the test before the indexing below could reach past the end.
    ASSERT_EQ(L.Buttons.size(), 2u);
    for (const TBoxRect& B : L.Buttons)
        EXPECT_GE(B.Width, 150 + 16);
    EXPECT_LE(L.Buttons[1].Left + L.Buttons[1].Width, L.ClientWidth);
    EXPECT_GE(L.Buttons[1].Left, L.Buttons[0].Left + L.Buttons[0].Width);
    // 40 + 16 is 56, less than the standard width, which acts as a minimum.
    In.ButtonTextWidth = 40;
    EXPECT_EQ(LayoutMessageBox(In).Buttons[0].Width, MessageButtonWidth) << "narrow: as before";
}

// Two steps of 101 plus a last button of 81 make 283. Adding IconSpace before halving centres the
// row in the client width, because W alone is narrower by that space.
TEST(MessageBoxLayout, ThreeButtonsSpan283CentredWithTheDefaultFocused)
{
    TMessageBoxInput In = Input({10}, 32, 3);
    In.DefaultButton = 2;
    const TMessageBoxLayout L = LayoutMessageBox(In);
    ASSERT_EQ(L.Buttons.size(), 3u);
    EXPECT_EQ(L.Buttons[2].Left + L.Buttons[2].Width - L.Buttons[0].Left, 283);
    EXPECT_EQ(L.Buttons[0].Left, (L.W - 283 + L.IconSpace) / 2);
    EXPECT_EQ(L.Buttons[1].Left - L.Buttons[0].Left, 101);
    EXPECT_EQ(L.Buttons[0].Top, MessageButtonTop);
    EXPECT_EQ(L.Focus, 2);
    // Focus holds a button number from 1, with 0 for the check box. A default of 0 falls back to
    // the first button.
    In.DefaultButton = 0;
    EXPECT_EQ(LayoutMessageBox(In).Focus, 1);
    In.ShowCheckBox = true;
    EXPECT_EQ(LayoutMessageBox(In).Focus, 0) << "the check box is first in tab order";
}

// 120 / 96 scales the line height from 16 to 20, and the extra height equals three such lines. The
// buttons and the check box move down by the same 60, so they keep their distance from the bottom.
// The check box is 17 wider than its text, and hiding it takes 30 off the height.
TEST(MessageBoxLayout, FourLinesAt120DpiGrowTheBoxBy60)
{
    TMessageBoxInput In = Input({10, 10, 10, 10}, 32, 1);
    In.ScaleFactor = 120.0 / 96;
    In.ShowCheckBox = true;
    In.CheckBoxTextWidth = 50;
    const TMessageBoxLayout L = LayoutMessageBox(In);
    EXPECT_EQ(L.LineHeight, 20);
    EXPECT_EQ(L.ExtraHeight, 60);
    EXPECT_EQ(L.ClientHeight, MessageBoxDesignHeight + 60);
    EXPECT_EQ(L.Buttons[0].Top, MessageButtonTop + 60);
    EXPECT_EQ(L.CheckBox, (TBoxRect{16, MessageCheckBoxTop + 60, 67, 17}));
    In.ShowCheckBox = false;
    EXPECT_EQ(LayoutMessageBox(In).ClientHeight, MessageBoxDesignHeight + 60 - 30);
}

// The width is the longest line plus 20, the height two lines of 16 plus 4. Top is 400 - 36, so
// the bottom edge meets the point, and the shorter line is centred at (120 - 50) / 2 = 35.
TEST(MessageBoxLayout, PopupStandsAboveThePoint)
{
    const TPopupLayout L = LayoutPopupMessage({100, 50}, false, 300, 400, 1.0);
    EXPECT_EQ(L.Width, 120);
    EXPECT_EQ(L.Height, 36);
    EXPECT_EQ(L.Left, 300);
    EXPECT_EQ(L.Top, 364);
    EXPECT_EQ(L.Lines[0], (TBoxRect{10, 2, 100, 16}));
    EXPECT_EQ(L.Lines[1], (TBoxRect{35, 18, 50, 16}));
}

// Captions compete for letters. With "AB" and "A", a first pass would give A to "AB" and leave
// nothing for the other, so a retry moves "AB" to B. Three captions sharing two letters cannot all
// be served, and the round serving two is kept. A doubled ampersand is text, so "A&&B" gets its
// mark after the pair. Far East captions take the letter in brackets, before any trailing dots.
TEST(Accelerators, EachCaptionGetsAUniqueOne)
{
    struct TCase {
        const char* Name;
        QStringList In;
        QStringList Out;
        bool FarEast;
    };
    const std::vector<TCase> Cases = {
        {"first free character",
         {"Save", "Save as", "Cancel"},
         {"&Save", "S&ave as", "&Cancel"},
         false},
        {"taken accelerator given anew", {"&Yes", "&Yellow"}, {"&Yes", "Y&ellow"}, false},
        {"invalid accelerator kept", {"&-x", "-x"}, {"&-x", "-&x"}, false},
        {"literal ampersand", {"A&&B", "A"}, {"A&&&B", "&A"}, false},
        {"retry rounds serve more", {"AB", "A"}, {"A&B", "&A"}, false},
        {"the best round wins", {"AB", "A", "B"}, {"&AB", "A", "&B"}, false},
        {"empty captions stay empty", {"", "Ok"}, {"", "&Ok"}, false},
        {"wide caption gets a suffix", {"保存...", "Ok"}, {"保存(&Z)...", "&Ok"}, true},
        {"wide caption with a Latin letter", {"A保存"}, {"A保存(&A)"}, true},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        EXPECT_EQ(AssignAccelerators(Case.In, Case.FarEast), Case.Out);
    }
    EXPECT_EQ(AcceleratorOf("Y&ellow"), QChar(u'e'));
    EXPECT_TRUE(AcceleratorOf("A&&B").isNull());
}

// Up to 6 entries share the height 100; from 7 to 16 each entry adds 16, as in 120 for 7 and 168
// for 10. The two longer lists both get 260.
TEST(SmallDialogs, ListHeightsByCount)
{
    for (auto [Count, Height] : std::vector<std::pair<int, int>>{
             {0, 100}, {3, 100}, {6, 100}, {7, 120}, {10, 168}, {16, 264}, {17, 260}, {20, 260}}) {
        SCOPED_TRACE(Count);
        EXPECT_EQ(SmallDialogListHeight(Count), Height);
    }
}

// The count, the row limit and the room below the top position each cap the rows; a limit of 0
// means none. From 900 to 1000 six rows of 16 would fit, yet 5 is expected, so part of the room is
// kept back. One row remains even with no room at all.
TEST(SmallDialogs, CompletionRowsFitTheScreen)
{
    EXPECT_EQ(CompletionRows(20, 7, 100, 1000, 16), 7);
    EXPECT_EQ(CompletionRows(3, 7, 100, 1000, 16), 3);
    EXPECT_EQ(CompletionRows(20, 0, 100, 1000, 16), 20);
    EXPECT_EQ(CompletionRows(20, 7, 900, 1000, 16), 5) << "near the screen bottom";
    EXPECT_EQ(CompletionRows(20, 7, 1000, 1000, 16), 1);
}
