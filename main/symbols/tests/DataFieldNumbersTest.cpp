#include "symbols/DataFieldNumbers.h"

#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(DataFieldNumbers, ClassesByNumber)
{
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
    for (const auto& R : Rows)
        EXPECT_EQ(R.Test(R.No), R.Expected) << "number " << R.No << " row " << (&R - Rows);
}

TEST(DataFieldNumbers, PicturePositionByOriginAndDirection)
{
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
    EXPECT_THROW(DataFieldPicturePos(to_RB, {-2147483600, 0, 0}, 0, 100, 0), EIntOverflow);
}

TEST(DataFieldNumbers, Ean13Modules)
{
    std::array<bool, Ean13ModuleCount> M{};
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
    ASSERT_EQ(std::strlen(Expected), size_t(Ean13ModuleCount));
    for (int I = 0; I < Ean13ModuleCount; ++I)
        EXPECT_EQ(M[I], Expected[I] == '1') << "module " << I;

    // Anything but 13 digits is no barcode and leaves the modules alone.
    std::array<bool, Ean13ModuleCount> Untouched{};
    for (const char* Text : {"12345", "400638133393", "40063813339311", "400638133393X"})
        EXPECT_FALSE(Ean13Modules(Text, Untouched)) << Text;
    EXPECT_EQ(Untouched, (std::array<bool, Ean13ModuleCount>{}));
}
