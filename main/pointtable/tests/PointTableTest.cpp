/*
 * Checks the point table itself, before nets are computed: which points share a slot, which edges
 * the slots get from lines, signals and branches, and which flags and lengths those carry. The
 * helpers find a slot by walking the table from its first item and turn edge targets, which are
 * slot numbers, back into coordinates. Later tests cover the hash table: its size, its probe step,
 * a full table and a length too large to hold. Expected edge lists are in stored order, so a
 * change in the order of insertion shows up here.
 */
#include "TableInput.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace pttest;

namespace {

// The slot of a point (Flags 0 when the table has no such point).
TPointTableEntry At(const TPointTable& ATable, const TPoint5D& APoint)
{
    TPointTableIterator it(ATable);
    TPointTableEntry entry;
    while (it.GetNextPoint(entry))
        if (entry.Coords == APoint)
            return entry;
    // An entry without pins, edges or flags, so a test that expects something at the point fails
    // at its own check.
    return {};
}

std::vector<TPointTableEntry> AllSlots(const TPointTable& ATable)
{
    std::vector<TPointTableEntry> entries;
    TPointTableIterator it(ATable);
    TPointTableEntry entry;
    while (it.GetNextPoint(entry))
        entries.push_back(entry);
    return entries;
}

// Edges of a slot as (target point, flags) pairs.
std::vector<std::pair<TPoint5D, Cardinal>> EdgesOf(const TPointTable& ATable,
                                                   const TPointTableEntry& AEntry)
{
    std::vector<std::pair<TPoint5D, Cardinal>> edges;
    // Target is a slot number and means nothing outside this table, so it is resolved to
    // coordinates before the comparison.
    for (const THashTableEdge& e : AEntry.Edges)
        edges.push_back({ATable.GetItem(e.Target).Coords, e.Flags});
    return edges;
}

} // namespace

TEST(PointTable, EmptyInputGivesAnEmptyTable)
{
    TTableInput in;
    auto table = in.Build();
    EXPECT_EQ(table->Count(), 0);
    // -1 ends the chain of items, so an empty table starts with the end mark. The table still gets
    // its smallest size of 2003 entries.
    EXPECT_EQ(table->FirstItem(), -1);
    EXPECT_EQ(table->HashTableSize(), 2003);
    TPointTableIterator points(*table);
    TPointTableEntry entry;
    EXPECT_FALSE(points.GetNextPoint(entry));
    TJunctionIteratorEx4 junctions(*table);
    TPoint5D at;
    bool visible = false, inner = false;
    THandle line = 0, symbol = 0;
    Integer pin = 0;
    EXPECT_FALSE(junctions.GetNextJunction(at, visible, inner, line, symbol, pin));
    EXPECT_EQ(TPointTable::GetVersion(), "4.6.0");
}

TEST(PointTable, PointsMeetOnlyWhenAllFiveValuesAreEqual)
{
    TTableInput in;
    // The pin and the first line share X, Y and page but not the layer, so they do not meet.
    // Together with the two points at X 5000 on different pages this makes four points.
    in.Symbol(1, {Pt(0, 0, 0, 1)});
    in.Line({Pt(0, 0, 0, 2), Pt(5000, 0, 0, 2)});
    in.Line({Pt(5000, 0, 0, 2), Pt(5000, 0, 1, 2)}); // same X/Y on another page
    auto table = in.Build();
    EXPECT_EQ(table->Count(), 4);
    // The most recently inserted point comes first.
    EXPECT_EQ(table->GetItem(table->FirstItem()).Coords, Pt(5000, 0, 1, 2));
}

TEST(PointTable, EquallyNamedSignalsFormOneChainByPage)
{
    TTableInput in;
    in.Symbol(SignalType, {Pt(100, 0)}, "K1");
    in.Symbol(SignalType, {Pt(200, 0)}, "k1");
    in.Symbol(SignalType, {Pt(0, 0, 3)}, "S");
    in.Symbol(SignalType, {Pt(0, 0, 1)}, "s");
    in.Symbol(SignalType, {Pt(0, 0, 2)}, "S");
    auto table = in.Build();
    // Names are counted and not symbols: five signals with two names, case aside.
    EXPECT_EQ(table->SignalCount(), 2);
    const auto k1 = EdgesOf(*table, At(*table, Pt(100, 0)));
    ASSERT_EQ(k1.size(), 1u);
    EXPECT_EQ(k1[0].first, Pt(200, 0));
    EXPECT_EQ(k1[0].second, ef_Signal);
    // Pages 1-2-3, whatever the order they came in.
    const auto p1 = EdgesOf(*table, At(*table, Pt(0, 0, 1)));
    const auto p2 = EdgesOf(*table, At(*table, Pt(0, 0, 2)));
    const auto p3 = EdgesOf(*table, At(*table, Pt(0, 0, 3)));
    ASSERT_EQ(p1.size(), 1u);
    ASSERT_EQ(p3.size(), 1u);
    EXPECT_EQ(p1[0].first, Pt(0, 0, 2));
    EXPECT_EQ(p3[0].first, Pt(0, 0, 2));
    ASSERT_EQ(p2.size(), 2u);
    EXPECT_EQ(At(*table, Pt(0, 0, 1)).Edges[0].WLength, 100000000);
}

TEST(PointTable, ABranchJoinsItsCommonPinWithTheOthersOnly)
{
    TTableInput in;
    // 0x200 puts 2 in the second byte, which makes pin 2 at (0, 2000) the common pin.
    in.Symbol(BranchType + 0x200, {Pt(0, 0), Pt(1000, 0), Pt(0, 2000)});
    auto table = in.Build();
    EXPECT_EQ(table->BranchCount(), 1);
    const auto common = EdgesOf(*table, At(*table, Pt(0, 2000)));
    ASSERT_EQ(common.size(), 2u);
    EXPECT_EQ(common[0].first, Pt(1000, 0)); // pin a = (2 + 2) mod 3 = 1 first
    EXPECT_EQ(common[1].first, Pt(0, 0));
    // The upper half of the flags holds the number of the branch, counted from 1. Traces use it to
    // tell edges of one branch from those of another.
    EXPECT_EQ(common[0].second, (Cardinal(1) << 16) | ef_Branch);
    // The two other pins know only the common pin. An edge between them would allow a link the
    // branch does not stand for.
    for (const TPoint5D& other : {Pt(0, 0), Pt(1000, 0)}) {
        const auto edges = EdgesOf(*table, At(*table, other));
        ASSERT_EQ(edges.size(), 1u);
        EXPECT_EQ(edges[0].first, Pt(0, 2000));
    }
    // d(c, a) = 10 × 1000 + 2000.
    EXPECT_EQ(At(*table, Pt(0, 2000)).Edges[0].WLength, 12000);
}

TEST(PointTable, EndpointsOnlyJoinsTheEndsByTheSummedLength)
{
    TTableInput in;
    in.Line({Pt(0, 0), Pt(1000, 0), Pt(1000, 3000)});
    auto ends = in.Build(Opts({loEndpointsOnly}));
    // The bend at (1000, 0) never enters the table. Its place on the way survives only in the
    // length, 10 × 1000 for the first segment plus 3000 for the second.
    EXPECT_EQ(ends->Count(), 2);
    const TPointTableEntry first = At(*ends, Pt(0, 0));
    ASSERT_EQ(first.Edges.size(), 1u);
    EXPECT_EQ(first.Edges[0].WLength, 10000 + 3000);
    EXPECT_EQ(first.Edges[0].Flags, ef_Wire);

    auto all = in.Build();
    EXPECT_EQ(all->Count(), 3);
    // With all vertices listed, the bend is marked as an inner vertex and has one edge to either
    // side, while the ends are not marked.
    EXPECT_TRUE(At(*all, Pt(1000, 0)).Flags & sf_InnerVertex);
    EXPECT_FALSE(At(*all, Pt(0, 0)).Flags & sf_InnerVertex);
    EXPECT_EQ(At(*all, Pt(1000, 0)).Edges.size(), 2u);
}

TEST(PointTable, ZeroLengthEdgesAreLeftOutWhenAsked)
{
    TTableInput in;
    // First and last point are the same, so the edge leads from the point to itself. It is entered
    // once for each direction, which makes two edges in one slot.
    in.Line({Pt(0, 0)});
    auto kept = in.Build(Opts({loEndpointsOnly}));
    EXPECT_EQ(At(*kept, Pt(0, 0)).Edges.size(), 2u);
    auto suppressed = in.Build(Opts({loEndpointsOnly, loSuppressZeroLength}));
    EXPECT_TRUE(At(*suppressed, Pt(0, 0)).Edges.empty());
}

TEST(PointTable, JunctionsByVisibleAndHiddenElements)
{
    struct TCase {
        const char* Name;
        bool HiddenThird;
        bool WithPin;
        Cardinal Flags;
    };
    // A hidden third wire keeps the point from being a visible junction but still marks it as a
    // hidden one. A pin as third element makes a junction that is not a junction of lines alone.
    const TCase cases[] = {
        {"three visible wires", false, false, sf_Junction | sf_LineJunction},
        {"two visible wires and a hidden one", true, false, sf_HiddenJunction},
        {"two wires and a pin", false, true, sf_Junction},
    };
    for (const TCase& c : cases) {
        TTableInput in;
        in.Line({Pt(0, 0), Pt(1000, 0)});
        in.Line({Pt(0, 0), Pt(-1000, 0)});
        if (c.WithPin)
            in.Symbol(1, {Pt(0, 0)});
        else
            in.Line({Pt(0, 0), Pt(0, 1000)}, false, c.HiddenThird);
        auto table = in.Build();
        const TPointTableEntry centre = At(*table, Pt(0, 0));
        EXPECT_EQ(centre.Flags & (sf_Junction | sf_LineJunction | sf_HiddenJunction), c.Flags)
            << c.Name;
        TJunctionIteratorEx4 it(*table);
        TPoint5D at;
        // The start values are chosen to differ from the expected ones. That shows that inner and
        // symbol are written even when there is no pin, while the pin index keeps its 77.
        bool visible = false, inner = true;
        THandle line = 0, symbol = 99;
        Integer pin = 77;
        ASSERT_TRUE(it.GetNextJunction(at, visible, inner, line, symbol, pin)) << c.Name;
        EXPECT_EQ(at, Pt(0, 0)) << c.Name;
        EXPECT_EQ(visible, bool(c.Flags & sf_Junction)) << c.Name;
        EXPECT_FALSE(inner) << c.Name;
        // The line reported is the last one drawn at the point, hidden or not: 1003 with three
        // lines, 1002 with two.
        EXPECT_EQ(line, c.WithPin ? THandle(1002) : THandle(1003)) << c.Name;
        EXPECT_EQ(symbol, c.WithPin ? THandle(1) : THandle(0)) << c.Name;
        EXPECT_EQ(pin, c.WithPin ? 0 : 77) << c.Name;
        EXPECT_FALSE(it.GetNextJunction(at, visible, inner, line, symbol, pin)) << c.Name;
    }
}

TEST(PointTable, OpenEndsCountOneConnection)
{
    TTableInput in;
    in.Symbol(1, {Pt(0, 0)});
    in.Line({Pt(0, 0), Pt(1000, 0)});
    in.Symbol(SignalType, {Pt(1000, 0)}, "A");
    auto table = in.Build();
    const auto entries = AllSlots(*table);
    // The pin's point has the pin and the wire; the far end only the wire (a signal is no link
    // end and has no signal edge of its own name here).
    for (Integer s = table->FirstItem(); s >= 0; s = table->NextItem(s))
        EXPECT_EQ(table->IsOpenEnd(s), table->GetItem(s).Coords == Pt(1000, 0));
    EXPECT_EQ(entries.size(), 2u);
}

TEST(PointTable, TableSizesArePrimeAndTheStepCoprime)
{
    struct TCase {
        Integer MaxPoints;
        Integer Size;
        Integer Step;
    };
    // In each row the step is the whole part of the square root of the size, for example 44 × 44 =
    // 1936 ≤ 2003 < 45 × 45 = 2025. The rows at 1000/1001 and 256000/256001 sit on both sides of a
    // change in size.
    const TCase cases[] = {{0, 2003, 44},        {1000, 2003, 44},      {1001, 4001, 63},
                           {32001, 96001, 309},  {256000, 384001, 619}, {256001, 384017, 619},
                           {256266, 384407, 620}};
    for (const TCase& c : cases) {
        EXPECT_EQ(TableSizeFor(c.MaxPoints), c.Size) << c.MaxPoints;
        EXPECT_EQ(ProbeStepFor(c.Size), c.Step) << c.MaxPoints;
        // With a common factor the probe sequence would return to its start before it had seen
        // every entry, and an insertion could fail in a table that still has room.
        EXPECT_EQ(std::gcd(c.Size, c.Step), 1) << c.MaxPoints;
    }
}

TEST(PointTable, MorePointsThanPromisedRaise)
{
    TTableInput in;
    for (int i = 0; i < 10; ++i)
        in.Symbol(1, {Pt(i * 1000, 0)});
    try {
        // Built directly, so that the promised maximum of 3 can be lower than the ten points
        // delivered. The error is caught by hand because its message is checked along with its
        // type.
        TPointTable table(in.Symbols, in.Polylines, 3, {});
        FAIL() << "no error";
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), "Hash table full");
    }
}

TEST(PointTable, ALargeTableFillsWithoutCycling)
{
    // 256,266 points whose hashes all fall into one residue class of 4: the size the formula
    // gave (384,404) shares the factor 4 with its step 620, so probing cycled over a quarter of
    // the entries.
    constexpr Integer N = 256266;
    TSymbols symbols(1);
    symbols[0].SmHandle = 1;
    symbols[0].SmType = 1;
    symbols[0].PinCoords.reserve(N);
    for (Integer i = 0; i < N; ++i)
        symbols[0].PinCoords.push_back(Pt(0, 4 * i));
    // N is both the number of points and the promised maximum, so the table has to take its full
    // quota without raising.
    TPointTable table(symbols, {}, N, {});
    EXPECT_EQ(table.Count(), N);
    EXPECT_EQ(table.HashTableSize(), 384407);
}

TEST(PointTable, OverflowingLengthsRaise)
{
    TTableInput in;
    // The X distance is 4,000,000,000, beyond the 32-bit limit of 2,147,483,647 even before it is
    // weighted by ten. The error comes while the table is built, so no wrapped length gets into an
    // edge.
    in.Line({Pt(-2000000000, 0), Pt(2000000000, 0)});
    EXPECT_THROW(in.Build(), EIntOverflow);
}
