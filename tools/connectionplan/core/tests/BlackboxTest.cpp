// Blackbox pins by side and the direct placement name.

#include "tools/connectionplan/core/Blackbox.h"

#include <gtest/gtest.h>

namespace {

using namespace connplan;

// Only the names are filled in, so a test that needs positions sets them on the returned list.
plan::TKvnSymbolConnPointList Pins(const QStringList& ANames)
{
    plan::TKvnSymbolConnPointList L;
    for (const String& N : ANames) {
        L.Items.emplace_back();
        L.Items.back().Name = N;
    }
    return L;
}

// Joins the pin order, left side first, and the placement name for width 20 and spacing 5. For
// 1,2,3,4,PE the sides hold two and three pins, and the larger count gives the height: 3 * 5 = 15.
QString Sides(const QStringList& ANames)
{
    const plan::TKvnSymbolConnPointList P = Pins(ANames);
    const TBlackboxSides S = SplitPinsByNumber(P);
    return BlackboxPinOrder(P, S)->CommaText() +
           QStringLiteral(" %1").arg(DirectPlacementName(int(S.A.size()), int(S.B.size()), 20, 5));
}

TEST(Blackbox, PinsGoToTheirSides)
{
    const std::pair<QStringList, const char*> Cases[] = {
        {{"1", "2", "3", "4", "PE"}, "1,3,2,4,PE #X20mmY15mmL2R3"},
        {{"A", "B", "C"}, "B,A,C #X20mmY10mmL1R2"},
        {{"1", "X12a"}, "1,X12a #X20mmY10mmL1R1"},
        {{"2", "4"}, "2,4 #X20mmY10mmR2"},
    };
    for (const auto& [Names, Expected] : Cases)
        EXPECT_EQ(Sides(Names), Expected) << Names.join(',').toStdString();
}

TEST(Blackbox, DirectPlacementNames)
{
    EXPECT_EQ(DirectPlacementName(3, 4, 20, 5), "#X20mmY20mmL3R4");
    // One pin a side at spacing 5 still gives a height of 10, not 5.
    EXPECT_EQ(DirectPlacementName(1, 1, 30, 5), "#X30mmY10mmL1R1");
    // A side without pins leaves its letter out of the name.
    EXPECT_EQ(DirectPlacementName(0, 2, 30, 10), "#X30mmY20mmR2");
}

TEST(Blackbox, MechanicalPositionsDecideWhereKnown)
{
    plan::TKvnSymbolConnPointList Mech = Pins({"1", "2"});
    Mech[0].SetPos({0, 100, 0});
    Mech[1].SetPos({0, 900, 0});
    const plan::TKvnSymbolConnPointList P = Pins({"2", "1", "9"});
    const TBlackboxSides S = SplitPinsByPosition(P, Mech, 500);
    EXPECT_EQ(BlackboxPinOrder(P, S)->CommaText(), "1,2,9");
    // The sides hold indexes into P, not into Mech: pin 1 is second in P. Pin 9 has no mechanical
    // position and follows pin 2.
    EXPECT_EQ(S.A, (std::vector<int>{1}));
}

} // namespace
