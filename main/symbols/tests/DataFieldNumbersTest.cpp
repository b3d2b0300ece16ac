/*
 * Checks the functions behind data fields: sorting field numbers into classes, placing a picture,
 * building the modules of an EAN-13 barcode and joining a pretext with its value. Each function is
 * called directly and gets all its input as arguments, so the rows of the tables do not depend on
 * each other or on their order.
 */
#include "symbols/DataFieldNumbers.h"

#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(DataFieldNumbers, ClassesByNumber)
{
    // Many rows come in pairs on both sides of a class border, such as 9 and 10 or 99 and 100. A
    // class need not be one closed range: 19 and 380 are project fields, 20 is not.
    const struct {
        Integer No;
        bool (*Test)(Integer);
        bool Expected;
    } Rows[] = {
        {9, IsSystemDataFieldNo, true},     {10, IsSystemDataFieldNo, false},
        {19, IsProjectDataFieldNo, true},   {380, IsProjectDataFieldNo, true},
        {20, IsProjectDataFieldNo, false},  {329, IsPageDataFieldNo, true},
        {309, IsPageDataFieldNo, false},    {40, IsIndexDataFieldNo, true},
        {99, IsPartListDataFieldNo, true},  {100, IsPartListDataFieldNo, false},
        {149, IsTermListDataFieldNo, true}, {150, IsCableListDataFieldNo, true},
        {249, IsPLCListDataFieldNo, true},  {300, IsSymbolDataFieldNo, true},
        {310, IsSymbolDataFieldNo, false},  {409, IsLineDataFieldNo, true},
        {410, IsLineDataFieldNo, false},    {105, IsTermPinDataFieldNo, true},
        {110, IsTermPinDataFieldNo, false}, {15, IsPictureDataFieldNo, true},
        {66, IsPictureDataFieldNo, false},  {66, IsStdFigurFieldNo, true},
    };
    // R must stay a reference: the row number in the message is the distance of its address from
    // the start of Rows, which a copy would not give.
    for (const auto& R : Rows)
        EXPECT_EQ(R.Test(R.No), R.Expected) << "number " << R.No << " row " << (&R - Rows);
}

TEST(DataFieldNumbers, PicturePositionByOriginAndDirection)
{
    // All rows place a picture 40 wide and 20 high at (100, 100). The picture itself is not
    // turned: at every direction x moves by 0, 20 or 40 and y by 0, 10 or 20. For example to_CT at
    // 0 gives 100 - 20 = 80 and 100 - 20 = 80. At 450, no quarter turn, the point stays where it
    // is, and z passes through unchanged.
    const struct {
        TTextOrigin Origin;
        Integer Direction;
        T3DLongPoint Expected;
    } Rows[] = {
        {to_RT, 900, {100, 80, 7}},  {to_LB, 0, {100, 100, 7}},  {to_LB, 1800, {60, 80, 7}},
        {to_CB, 900, {60, 90, 7}},   {to_CC, 2700, {80, 90, 7}}, {to_LC, 2700, {80, 80, 7}},
        {to_RC, 2700, {80, 100, 7}}, {to_CT, 0, {80, 80, 7}},    {to_LT, 450, {100, 100, 7}},
    };
    for (const auto& R : Rows) {
        SCOPED_TRACE(testing::Message() << "origin " << R.Origin << " direction " << R.Direction);
        EXPECT_EQ(DataFieldPicturePos(R.Origin, {100, 100, 7}, R.Direction, 40, 20), R.Expected);
    }
    // A right origin moves x by the full width: -2147483600 - 100 lies below the smallest 32-bit
    // integer, -2147483648, and must throw instead of wrapping round.
    EXPECT_THROW(DataFieldPicturePos(to_RB, {-2147483600, 0, 0}, 0, 100, 0), EIntOverflow);
}

TEST(DataFieldNumbers, Ean13Modules)
{
    std::array<bool, Ean13ModuleCount> M{};
    // The first digit has no bars of its own; it only selects the parities of the next six. The
    // two zeros after it therefore differ: 0001101 as L, 0100111 as G.
    ASSERT_TRUE(Ean13Modules("4006381333931", M));
    // First digit 4: left digits in the parities L G L L G G.
    const char* Expected = "101"
                           "0001101"
                           "0100111"
                           "0101111"
                           "0111101"
                           "0001001"
                           "0110011"
                           "01010"
                           "1000010"
                           "1000010"
                           "1000010"
                           "1110100"
                           "1000010"
                           "1100110"
                           "101";
    // Guards, 6 + 6 digits of 7 modules and the middle add up to 3 + 42 + 5 + 42 + 3 = 95. The
    // lengths must agree before the loop indexes Expected.
    ASSERT_EQ(std::strlen(Expected), size_t(Ean13ModuleCount));
    for (int I = 0; I < Ean13ModuleCount; ++I)
        EXPECT_EQ(M[I], Expected[I] == '1') << "module " << I;

    // Anything but 13 digits is no barcode and leaves the modules alone.
    std::array<bool, Ean13ModuleCount> Untouched{};
    for (const char* Text : {"12345", "400638133393", "40063813339311", "400638133393X"})
        EXPECT_FALSE(Ean13Modules(Text, Untouched)) << Text;
    EXPECT_EQ(Untouched, (std::array<bool, Ean13ModuleCount>{}));
}

TEST(DataFieldNumbers, ComposedTextOfPretextAndValue)
{
    // A pretext with a usable format takes the value in; otherwise the value is appended and the
    // pretext stays as written. A blank value hides a plain pretext only when both flags are set,
    // whereas "%.1f" with an empty value gives nothing even when not drawing.
    const struct {
        const char* Pre;
        const char* Value;
        bool ShowTextOnData, ForDrawing;
        const char* Expected;
    } Rows[] = {
        {"%.1f mm", "12,34", false, false, "12.3 mm"}, // a decimal comma reads as a number
        {"%.1f mm", "abc", false, false,
         "%.1f mm"
         "abc"}, // no number: after the pretext
        {"L=%f", "2", false, false, "L=2.00"},
        {"Typ: ", "X1", false, false, "Typ: X1"},
        {"Typ: ", " ", true, false, "Typ:  "},
        {"Typ: ", " ", true, true, ""}, // shown only with a value
        {"Typ: ", "", false, true, "Typ: "},
        {"Page%-", "12", false, false, "Page"}, // never the value
        {"%-", "12", false, false, ""},
        {"Pos %[R:2,3]", "7", false, false, "Pos 7"},
        {"<%s>", "ab", false, false, "<ab>"},
        {"%.1f", "", true, false, ""},
        {"%s %s", "a", false, false, "%s %sa"}, // refused by Format: the pretext stays
        {"%.1f %d", "1", false, false, "%.1f %d1"},
        {"%*.1f", "1", false, false, "%*.1f1"}, // the width would be an argument
        {"100%", "x", false, false, "100%x"},
    };
    for (const auto& R : Rows)
        EXPECT_EQ(ComposeDataFieldText(R.Pre, R.Value, R.ShowTextOnData, R.ForDrawing), R.Expected)
            << "pretext \"" << R.Pre << "\" value \"" << R.Value << "\"";
}
