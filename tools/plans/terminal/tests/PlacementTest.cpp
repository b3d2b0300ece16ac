// Placement of the boxes of a page's columns.

#include "SymbolRowFixture.h"

#include "tools/plans/terminal/Placement.h"

#include "platform/rtl/Exceptions.h"

namespace {

using namespace termplan;
using namespace termplan::testing;

class PlacementTest : public SymbolRowTest {
protected:
    TCSymBoxList Left{QStringLiteral("INTERNAL"), QString(), 0, true};
    TCSymBoxList Right{QStringLiteral("EXTERNAL"), QString(), 0, true};
    TCConnLineList Lines{QStringLiteral("0-1"), true};

    std::unique_ptr<TCSymBoxPlacementsObj> Place(int AAdjacent = -1)
    {
        return CalcSymBoxPlacements({&Left, &Right}, {&Lines}, AAdjacent, Config);
    }
    void Join(int ALeftBox, int ARightBox)
    {
        Lines.Add(ALeftBox, 0, 0, ARightBox, 0, 0, QString(), QString(), nullptr);
    }
};

TEST_F(PlacementTest, SingleColumnFillsFromTheTop)
{
    for (int i = 0; i < 3; ++i)
        AddBox(Left, {}, {});
    const auto result = CalcSymBoxPlacements({&Left}, {}, -1, Config);
    // 4000 gap above each box, 10000 high, 4000 blank below all but the last; the whole column
    // then moves up by the first box's snapped position.
    EXPECT_EQ(result->PlacementsArray()[0].AsArray(), (TIntArray{0, 18000, 36000}));
    EXPECT_EQ(result->GetRequiredSpaceCol(0), 46000);
    EXPECT_EQ(result->RequiredSpace(), 46000);
    EXPECT_THROW(result->GetRequiredSpaceCol(1), EListError);
}

TEST_F(PlacementTest, FirstLinesOfJoinedBoxesRunLevel)
{
    AddBox(Left, {}, {{2000}});
    AddBox(Right, {{6000}}, {});
    Join(0, 0);
    const auto result = Place();
    const int32_t left =
        result->PlacementsArray()[0][0] + (*Left[0]->ConnList(false))[0]->TopSpace();
    const int32_t right =
        result->PlacementsArray()[1][0] + (*Right[0]->ConnList(true))[0]->TopSpace();
    EXPECT_EQ(left, right);
    EXPECT_EQ(result->PlacementsArray()[0][0], 4000);
    EXPECT_EQ(result->PlacementsArray()[1][0], 0);
}

TEST_F(PlacementTest, FarAlignmentIsDropped)
{
    AddBox(Left, {}, {{1000}});
    AddBox(Right, {{250000}}, {});
    Join(0, 0);
    const auto result = Place();
    EXPECT_EQ(result->PlacementsArray()[0][0], 0);
    EXPECT_EQ(result->PlacementsArray()[1][0], 0);
}

TEST_F(PlacementTest, AdjacentColumnStartsLowAndAllMoveUp)
{
    AddBox(Left, {}, {});
    AddBox(Right, {}, {}, 10000, bstTerminal, 1);
    const auto result = Place(1);
    EXPECT_EQ(result->PlacementsArray()[0][0], 0);
    EXPECT_EQ(result->PlacementsArray()[1][0], 57000);
    EXPECT_EQ(result->GetRequiredSpaceCol(1), 67000);
}

TEST_F(PlacementTest, TerminalsFollowTheirWiredSymbols)
{
    // Three terminals of one strip at a two-pin symbol and a one-pin symbol: the terminals lead.
    AddBox(Left, {}, {{2000}, {7000}}, 10000);
    AddBox(Left, {}, {{3000}}, 6000);
    for (int i = 0; i < 3; ++i)
        AddBox(Right, {{1000}}, {}, 2000, bstTerminal, 1);
    Lines.Add(0, 0, 0, 0, 0, 0, QString(), QString(), nullptr);
    Lines.Add(0, 1, 1, 1, 0, 0, QString(), QString(), nullptr);
    Lines.Add(1, 0, 0, 2, 0, 0, QString(), QString(), nullptr);
    const auto result = Place(1);
    const auto& p = result->PlacementsArray();
    ASSERT_EQ(p[0].Count(), 2);
    ASSERT_EQ(p[1].Count(), 3);
    // Every box below the one before it, with at least its gap.
    for (int c = 0; c < 2; ++c) {
        TCSymBoxList& column = c == 0 ? Left : Right;
        EXPECT_GE(p[c][0], 0);
        for (int i = 1; i < p[c].Count(); ++i)
            EXPECT_GE(p[c][i], p[c][i - 1] + column[i - 1]->CalcValues().FullHeight()) << c << i;
    }
    // The first line of the first pair runs level.
    EXPECT_EQ(p[0][0] + 2000, p[1][0] + 1000);
}

} // namespace
