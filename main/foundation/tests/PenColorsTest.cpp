/*
 * Checks a process-wide table of pen colours, the lookup from slot to colour and from colour back
 * to slot, and the drawing background kept beside it. The fixture resets both after each test, so
 * the tests do not depend on their order.
 */
#include "foundation/PenColors.h"

#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

namespace {

// The table is process-wide: every test leaves the defaults behind.
class PenColorTable : public ::testing::Test {
protected:
    // Runs after a failed test as well, so a changed colour cannot spoil the next one.
    void TearDown() override
    {
        SetPenColors(DefaultPenColors());
        SetDrawingBackgroundColor(DefaultDrawingBackgroundColor);
    }
};

TEST_F(PenColorTable, DefaultsAndMapping)
{
    EXPECT_EQ(PenColor(Co_Black), 0u);
    EXPECT_EQ(PenColor(Co_Red), 0x0000FFu); // red in the low byte
    // This is 0xBFBFBF, a light grey.
    EXPECT_EQ(PenColor(Co_Dim), 12566463u);
    EXPECT_EQ(PenColor(co_HighLight), 0x0000FFu);
    EXPECT_EQ(PenColors(), DefaultPenColors());

    EXPECT_EQ(MapPenColorIndex(1), 0x0000FFu);
    EXPECT_EQ(MapPenColorIndex(14), 0xDFDFDFu);
    EXPECT_EQ(MapPenColorIndex(15), 0x9F9F9Fu);
    EXPECT_EQ(MapPenColorIndex(0), 0u);
    // From 16 on the value is taken for a colour and returned unchanged; 1, 14 and 15 above were
    // looked up as slots.
    EXPECT_EQ(MapPenColorIndex(16), 16u);
    EXPECT_EQ(MapPenColorIndex(0x123456), 0x123456u);

    Integer Index = -1;
    EXPECT_TRUE(ColorToPenIndex(0x0000FF, Index)); // slots 1, 17 and 20 share it
    EXPECT_EQ(Index, 1);
    EXPECT_FALSE(ColorToPenIndex(0x123456, Index));
    // A failed search resets Index to 0 instead of leaving the 1 found before.
    EXPECT_EQ(Index, 0);
    EXPECT_EQ(DrawingBackgroundColor(), 0xFFFFFFu);
}

TEST_F(PenColorTable, SettingsChangeWhatReadersSeeButNotCopies)
{
    const TPenColors Copy = PenColors();
    SetPenColor(Co_HelpColor, 0x123456);
    SetPenColor(Co_Red, 0x00007F);
    EXPECT_EQ(PenColor(Co_HelpColor), 0x123456u);
    EXPECT_EQ(MapPenColorIndex(1), 0x00007Fu);
    Integer Index = -1;
    // Slots 1 and 17 no longer hold this red, so the search goes on to 20.
    EXPECT_TRUE(ColorToPenIndex(0x0000FF, Index));
    EXPECT_EQ(Index, 20);
    EXPECT_EQ(Copy[Co_HelpColor], 0x0000FFu);

    SetDrawingBackgroundColor(0);
    EXPECT_EQ(DrawingBackgroundColor(), 0u);
    // Slot 20 is still valid; 21 is refused with an exception instead of being read past the end.
    EXPECT_THROW(PenColor(TPenColorHardcodedColors(21)), ERangeError);
}

} // namespace
