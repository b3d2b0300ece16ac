// The decisions of the raw connection list over made data: jumper links, split terminals and
// power-rail pin names.

#include "tools/connectionplan/core/HostConnList.h"

#include <gtest/gtest.h>

namespace {

using namespace connplan;

// The program's I/O states: an input and an output connection of a terminal.
constexpr int32_t In = 0x22, Out = 0x12, None = 0;

TEST(RawConnList, JumperLinksKeepTheFirstValueThatIsNotZero)
{
    const auto Links = JumperLinksOfRows({{7, 0}, {7, 5}, {7, 0}, {8, 0}, {9, 3}, {9, 4}});
    EXPECT_EQ(JumperIDOf(Links, 7), 5);
    EXPECT_EQ(JumperIDOf(Links, 8), -1);
    EXPECT_EQ(JumperIDOf(Links, 9), 4); // a later non-zero value replaces
    EXPECT_EQ(JumperIDOf(Links, 10), -1);
}

TEST(RawConnList, ATerminalIsSplitByTwoNamesOnOneSide)
{
    const struct {
        std::vector<String> Names;
        std::vector<int32_t> States;
        bool Split;
    } Cases[] = {
        {{"1", "2"}, {In, Out}, false},
        {{"1", "3"}, {In, In}, true},
        {{"1", "1"}, {In, In}, false}, // one name on both
        {{"1", "2"}, {None, None}, false},
        {{"1", "2", "3"}, {In, Out, Out}, false}, // the first pair decides
    };
    for (const auto& C : Cases)
        EXPECT_EQ(IsSplitPinSet(C.Names, C.States), C.Split)
            << QStringList(C.Names.begin(), C.Names.end()).join(',').toStdString();
}

TEST(RawConnList, APowerRailsUnnamedPinsTakeItsFirstName)
{
    plan::TKvnSymbolConnPointList Pins;
    for (const char* N : {"L1", "", ""}) {
        Pins.Items.emplace_back();
        Pins.Items.back().Name = N;
    }
    NameUnnamedPowerRailPins(Pins);
    EXPECT_EQ(Pins.CommaText(), "L1,L1,L1");
}

} // namespace
