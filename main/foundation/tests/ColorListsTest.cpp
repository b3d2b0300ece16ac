#include "foundation/ColorLists.h"
#include "foundation/PenColors.h"

#include <gtest/gtest.h>

namespace {

class ColorLists : public ::testing::Test {
protected:
    void TearDown() override { SetPenColors(DefaultPenColors()); }
};

TEST_F(ColorLists, StandardIndexFindsTheFirstSlotHoldingTheColour)
{
    struct TCase {
        const char* Name;
        TColor Color;
        Integer Default;
        Integer Index;
    } const Cases[] = {
        {"red also in the help and highlight slots", 0x0000FF, 7, 1},
        {"not in the table", 0x123456, 7, 7},
        {"dim", 0xBFBFBF, 0, 16},
        {"white before the window slot", 0xFFFFFF, 0, 7},
    };
    for (const TCase& C : Cases) {
        EXPECT_EQ(StandardColorIndex(C.Color, C.Default), C.Index) << C.Name;
        EXPECT_EQ(StandardColorIndexText(C.Color, C.Default), QString::number(C.Index)) << C.Name;
    }
    // The window slot follows the screen colour while the program runs.
    SetPenColor(Co_WinColor, 0xC0C0C0);
    EXPECT_EQ(StandardColorIndex(0xC0C0C0, 0), 18);
}

TEST_F(ColorLists, OtherColoursKeepFifteenNewestAndSkipStandardAndCustom)
{
    const TColorList Custom{0x010203};
    TColorList Other;
    for (TColor C = 1; C <= 16; ++C)
        RememberOtherColor(0x100000 + C, Other, &Custom);
    ASSERT_EQ(Other.size(), 15u);
    EXPECT_EQ(Other.front(), 0x100010u);
    EXPECT_EQ(Other.back(), 0x100002u) << "the oldest one is dropped";

    RememberOtherColor(0x100005, Other, &Custom);
    EXPECT_EQ(Other.front(), 0x100010u) << "a listed colour stays where it is";
    RememberOtherColor(0x0000FF, Other, &Custom);
    RememberOtherColor(0x010203, Other, &Custom);
    EXPECT_EQ(Other.front(), 0x100010u) << "standard and custom colours are never added";
    // No-print is not a standard colour here: it is listed (the picker never shows it).
    RememberOtherColor(NoPrintColor, Other, &Custom);
    EXPECT_EQ(Other.front(), NoPrintColor);
    EXPECT_TRUE(IsStandardOrCustomColor(0x9F9F9F, nullptr));
    EXPECT_FALSE(IsStandardOrCustomColor(0xBFBFBF, nullptr)) << "dim is past the standard slots";
}

TEST_F(ColorLists, CustomSlotsSetToNoPrintGetTheirOldColourBack)
{
    const QStringList Old{QStringLiteral("123456"), QString(), QStringLiteral("DFDFDF"),
                          QStringLiteral("00FF00")};
    QStringList New{QStringLiteral("DFDFDF"), QStringLiteral("DFDFDF"), QStringLiteral("DFDFDF"),
                    QStringLiteral("0000FF"), QStringLiteral("DFDFDF")};
    UpdateCustomColorList(Old, New);
    EXPECT_EQ(New,
              (QStringList{QStringLiteral("123456"), QStringLiteral("FFFFFFFF"),
                           QStringLiteral("0"), QStringLiteral("0000FF"), QStringLiteral("0")}));
    EXPECT_EQ(ColorFromSlotText(QStringLiteral("FFFFFFFF")), NoColorSlot);
    EXPECT_EQ(ColorFromSlotText(QStringLiteral("0000ff")), 0x0000FFu);
    EXPECT_EQ(ColorSlotText(0xFF), QStringLiteral("0000FF"));
}

TEST_F(ColorLists, BlackAndWhiteSwapIsItsOwnInverse)
{
    EXPECT_EQ(SwapBlackAndWhite(clWhite, true), clBlack);
    EXPECT_EQ(SwapBlackAndWhite(clBlack, true), clWhite);
    EXPECT_EQ(SwapBlackAndWhite(0x0000FF, true), 0x0000FFu);
    EXPECT_EQ(SwapBlackAndWhite(clBlack, false), clBlack);
}

} // namespace
