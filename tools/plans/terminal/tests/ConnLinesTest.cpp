// Lines between two columns: numbering at shared pins, the queries of a line list, line points,
// tracks, and the column order the lines give.

#include "SymbolRowFixture.h"

#include "tools/plans/terminal/ColumnOrder.h"
#include "tools/plans/terminal/ConnLines.h"

#include "platform/rtl/Exceptions.h"

namespace {

using namespace termplan;
using namespace termplan::testing;

class ConnLinesTest : public SymbolRowTest {
protected:
    // Hands each pin index to Add twice and leaves the texts and the last pointer empty. A box
    // index of -1 stands for an end without a box.
    TCConnLine* Line(TCConnLineList& AList, int ALeftBox, int ALeftPin, int ARightBox,
                     int ARightPin)
    {
        return AList.Add(ALeftBox, ALeftPin, ALeftPin, ARightBox, ARightPin, ARightPin, QString(),
                         QString(), nullptr);
    }
};

TEST_F(ConnLinesTest, LinesAtOnePinFanOutAroundIt)
{
    TCSymBoxList left(QStringLiteral("INTERNAL"), QString(), 0, true);
    TCSymBoxList right(QStringLiteral("TERM"), QString(), sbIsTerminalRow, true);
    AddBox(left, {}, {{3000}});
    for (int i = 0; i < 3; ++i)
        AddBox(right, {{2000}}, {});
    AddBox(right, {{2000}}, {});
    TCConnLineList lines(QStringLiteral("0-1"), true);
    for (int i = 0; i < 3; ++i)
        Line(lines, 0, 0, i, 0);
    // Three into one right pin.
    for (int i = 0; i < 3; ++i)
        Line(lines, -1, -1, 3, 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[i]->Calc.MultiConnNoLeft, i);
        EXPECT_EQ(lines[i]->Calc.MultiConnNoRight, 0);
        EXPECT_EQ(lines[3 + i]->Calc.MultiConnNoRight, i);
    }
    const TLineBtwColList points =
        CalcLinePointsBtwColumns(left, right, lines, {10000}, {0, 20000, 40000, 60000}, Config);
    ASSERT_EQ(points.size(), 6u);
    // Box top plus pin offset gives 10000 + 3000 = 13000 for number 0. On the left, number 1 adds
    // 2500 and number 2 subtracts it.
    EXPECT_EQ(points[0].Left, 13000);
    EXPECT_EQ(points[1].Left, 15500);
    EXPECT_EQ(points[2].Left, 10500);
    EXPECT_EQ(points[1].Right, 22000);
    // The base is 60000 + 2000. The right side fans out the other way round: number 1 subtracts
    // 2500 and number 2 adds it.
    EXPECT_EQ(points[3].Right, 62000);
    EXPECT_EQ(points[4].Right, 59500);
    EXPECT_EQ(points[5].Right, 64500);
    EXPECT_EQ(points[3].Left, 0); // no box at that end
}

TEST_F(ConnLinesTest, QueriesOfALineList)
{
    TCSymBoxList left(QStringLiteral("INTERNAL"), QString(), 0, true);
    TCSymBoxList right(QStringLiteral("TERM"), QString(), sbIsTerminalRow, true);
    AddBox(left, {}, {{6000}, {1000}});
    AddBox(left, {}, {{1000}});
    AddBox(right, {{5000}, {3000}}, {});
    AddBox(right, {{1000}}, {});
    TCConnLineList lines(QStringLiteral("0-1"), true);
    Line(lines, 0, 1, 0, 0); // after sorting: left pin 1 is at 1000, right pin 0 at 3000
    Line(lines, 0, 0, 0, 1);
    Line(lines, 1, 0, 1, 0);
    Line(lines, 0, 1, 1, 0);

    // The flag says whether the first box index is on the left. Right box 1 is reached from left
    // box 0, but left box 1 has no line to right box 0, so the pair (1, 0) holds for false only.
    EXPECT_TRUE(lines.AreSymbolsConnected(1, 1, true));
    EXPECT_TRUE(lines.AreSymbolsConnected(1, 0, false));
    EXPECT_FALSE(lines.AreSymbolsConnected(1, 0, true));
    EXPECT_TRUE(lines.IsConnectedTo(1, false, {0, 0}));
    EXPECT_FALSE(lines.IsConnectedTo(1, true, {0, 0}));
    EXPECT_EQ(lines.GetInterconnected(0, 0).AsArray(), (TIntArray{0, 1}));

    EXPECT_TRUE(lines.HasConnectionsToSymbolsBefore(1, 1, false));
    EXPECT_FALSE(lines.HasConnectionsToSymbolsBefore(1, 1, true));
    EXPECT_FALSE(lines.HasConnectionsToSymbolsBefore(0, 0, true));

    TEnumConnLineList fresh(lines);
    try {
        fresh.FindConnectedSymbol(0, true);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("List to enumerate was not RESET"));
    }
    fresh.Reset();
    EXPECT_EQ(fresh.FindConnectedSymbol(0, true).SymbolIndex, 0);
    EXPECT_EQ(fresh.FindConnectedSymbol(0, true).PinIndex, 1);
    EXPECT_EQ(fresh.FindConnectedSymbol(0, true).SymbolIndex, 1);
    EXPECT_EQ(fresh.FindConnectedSymbol(0, true).SymbolIndex, -1);

    // The first pins in list order that start a first line between the two boxes.
    TCConn* connLeft = nullptr;
    TCConn* connRight = nullptr;
    lines.GetUppermostInterconnectedPin(0, 0, left, right, connLeft, connRight);
    ASSERT_TRUE(connLeft && connRight);
    EXPECT_EQ(connLeft->TopSpace(), 1000);
    EXPECT_EQ(connRight->TopSpace(), 3000);
    // Left box 1 and right box 0 share no line. Both pointers still hold pins from the call above,
    // so this also shows that they are cleared.
    lines.GetUppermostInterconnectedPin(1, 0, left, right, connLeft, connRight);
    EXPECT_EQ(connLeft, nullptr);
    EXPECT_EQ(connRight, nullptr);
}

TEST_F(ConnLinesTest, Tracks)
{
    int maxOffset = -1;
    // Points hold the left and right heights. Tracks are listed by input line, and -1 marks a
    // level line that needs no track; the reported maximum is still 0 then.
    const struct {
        const char* What;
        TLineBtwColList Points;
        std::vector<int> Tracks;
    } Cases[] = {
        {"level lines", {{1000, 1000}, {5000, 5000}}, {-1, -1}},
        // The second line's left end is at the first's right height: its left segment must stop
        // before the first's track, so it must precede the first line of the order.
        {"overlap", {{0, 10000}, {10000, 20000}}, {1, 0}},
        {"overlap in order", {{10000, 20000}, {0, 10000}}, {0, 1}},
        {"disjoint lines share a track", {{0, 5000}, {10000, 15000}}, {0, 0}},
    };
    for (const auto& c : Cases) {
        const TIntList tracks = CalcLineOffsets(c.Points, maxOffset);
        EXPECT_EQ(tracks.AsArray(), TIntArray(c.Tracks.begin(), c.Tracks.end())) << c.What;
        EXPECT_EQ(maxOffset, std::max(0, *std::max_element(c.Tracks.begin(), c.Tracks.end())))
            << c.What;
    }
    // The first line's left end and the second's right end are both at 10000, so the first needs
    // the smaller track. The mask ignores any other relation bits.
    EXPECT_EQ(LineRelation({10000, 20000}, {0, 10000}) & (otMustBeSmaller | otMustBeGreater),
              otMustBeSmaller);

    // Must relations in a ring cannot all hold: the re-sorting gives up and every line still
    // gets a track.
    const TLineBtwColList ring = {{1000, 3000}, {2000, 1000}, {3000, 2000}};
    const TIntList tracks = CalcLineOffsets(ring, maxOffset);
    ASSERT_EQ(tracks.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(tracks[i], 0);
        EXPECT_LE(tracks[i], 2);
    }
}

TEST_F(ConnLinesTest, SwappedFrontLinesAreSeparated)
{
    TCSymBoxList left(QStringLiteral("INTERNAL"), QString(), 0, true);
    TCSymBoxList right(QStringLiteral("TERM"), QString(), sbIsTerminalRow, true);
    AddBox(left, {}, {{1000}});
    AddBox(left, {}, {{1000}});
    AddBox(right, {{1000}}, {});
    AddBox(right, {{1000}}, {});
    TCConnLineList lines(QStringLiteral("0-1"), true);
    Line(lines, 0, 0, 1, 0);
    Line(lines, 1, 0, 0, 0);
    SeparateSwappedLines({{1000, 2000}, {2000, 1000}}, left, right, lines);
    EXPECT_EQ(lines[1]->Calc.MultiConnNoLeft, 1);
    EXPECT_EQ(lines[0]->Calc.MultiConnNoRight, 0);
}

TEST_F(ConnLinesTest, ColumnOrderFollowsTheFirstLineOfEachBox)
{
    TCConnLineList lines(QStringLiteral("0-1"), true);
    for (const auto& [l, r] : std::vector<std::pair<int, int>>{{2, 0}, {0, 1}, {2, 1}, {1, 2}})
        Line(lines, l, 0, r, 0);
    EXPECT_EQ(GetColumnOrder(true, lines).AsArray(), (TIntArray{2, 0, 1}));
    EXPECT_EQ(GetColumnOrder(false, lines).AsArray(), (TIntArray{0, 1, 2}));

    TCalcSymbolSort sort(true, lines);
    sort.Sort();
    // Sorting gathers a box's lines at the place of its first line and keeps list order within the
    // group, so {2, 1} moves ahead of {0, 1}.
    const std::vector<std::pair<int, int>> grouped = {{2, 0}, {2, 1}, {0, 1}, {1, 2}};
    ASSERT_EQ(sort.Connections().size(), grouped.size());
    for (std::size_t i = 0; i < grouped.size(); ++i) {
        EXPECT_EQ(sort.Connections()[i].OrigFromSym, grouped[i].first);
        EXPECT_EQ(sort.Connections()[i].ToSym, grouped[i].second);
    }

    // A screen line without box, and box 3 of the column that has no line.
    TCConnLineList partial(QStringLiteral("1-2"), true);
    Line(partial, -1, -1, 0, 0);
    Line(partial, 1, 0, 0, 0);
    Line(partial, 0, 0, 1, 0);
    // The -1 end is skipped. The function gets no list of boxes, so a box without a line cannot
    // appear and the result may be shorter than the column.
    EXPECT_EQ(GetColumnOrder(true, partial).AsArray(), (TIntArray{1, 0}));
}

} // namespace
