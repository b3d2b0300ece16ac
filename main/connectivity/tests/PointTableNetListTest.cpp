#include "connectivity/PointTableNetList.h"
#include "connectivity/DrawingPointTable.h"
#include "connectivity/tests/NetFixture.h"

#include "model/tests/ModelTestSupport.h"

#include <gtest/gtest.h>

using conntest::TNetFixture;

namespace {

constexpr T3DLongPoint At(int X, int Y)
{
    return {X, Y, 0};
}

const Nets::TMetanet* MetanetOf(const Nets::TNetList& AList, const TGdrSymbol* ASymbol)
{
    const Nets::TMetanet* net = nullptr;
    return AList.FindNet(ASymbol, net) ? net : nullptr;
}

// K1 and K2 each wired to pin 1 of a terminal X1: two nets of one potential.
struct TTerminalPair : TNetFixture {
    TTerminalPair()
    {
        K1 = At(0, st_Normal, 2, 0, ::At(0, 0), "K1");
        // Two terminals of one strip (its group number).
        At(0, st_Terminal, 2, 0, ::At(10000, 0), "X1")->SetMainGroupIndex(1);
        K2 = At(0, st_Normal, 2, 0, ::At(0, 20000), "K2");
        At(0, st_Terminal, 2, 0, ::At(10000, 20000), "X1")->SetMainGroupIndex(1);
        Wire(0, {::At(0, 0), ::At(10000, 0)});
        Wire(0, {::At(0, 20000), ::At(10000, 20000)});
        Join();
    }
    TGdrSymbol* K1;
    TGdrSymbol* K2;
};

} // namespace

TEST(PointTableNetListTest, AnEmptyDrawingGivesNoNets)
{
    TNetFixture d;
    Nets::TNetList list(d.Drawing.get());
    EXPECT_FALSE(list.PointTable());
    list.Generate(false, false);
    EXPECT_TRUE(list.NaiveNetList().empty());
    EXPECT_TRUE(list.Metanets().empty());
    const Nets::TMetanet* net = nullptr;
    EXPECT_FALSE(list.FindNet(nullptr, net));
    EXPECT_TRUE(list.CreatePointTableIterator());
}

TEST(PointTableNetListTest, TerminalsOfOnePotentialJoinTheirNetsOnlyThroughTerminals)
{
    TTerminalPair d;
    Nets::TNetList list(d.Drawing.get());
    list.Options().ThroughTerminals = true;
    list.Generate(false, false);
    const Nets::TMetanet* first = MetanetOf(list, d.K1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first, MetanetOf(list, d.K2));
    // The wired sides and the free second pins of both terminals.
    EXPECT_EQ(first->NaiveNets.size(), 4u);
    EXPECT_TRUE(first->HasLinks);
    // Kept at the lower net index: the other index is an empty metanet.
    std::size_t nets = 0;
    int empty = 0;
    for (const Nets::TMetanet& metanet : list.Metanets()) {
        nets += metanet.NaiveNets.size();
        empty += metanet.NaiveNets.empty();
    }
    EXPECT_EQ(nets, list.NaiveNetList().size());
    EXPECT_GE(empty, 1);

    Nets::TNetList busbars(d.Drawing.get());
    busbars.Options().ThroughBusbars = true;
    busbars.Generate(false, false);
    EXPECT_NE(MetanetOf(busbars, d.K1), MetanetOf(busbars, d.K2));
    EXPECT_EQ(busbars.Metanets().size(), busbars.NaiveNetList().size());
}

TEST(PointTableNetListTest, ACollectionTakesEachObjectOnceAndSearchesOnlyFromWhatItHeld)
{
    TNetFixture d;
    TGdrSymbol* k1 = d.At(0, st_Normal, 2, 0, At(0, 0), "K1");
    TGdrSymbol* k2 = d.At(0, st_Normal, 2, 0, At(10000, 0), "K2");
    TGdrSymbol* k3 = d.At(0, st_Normal, 2, 0, At(20000, 0), "K3");
    TGdrLine* first = d.Wire(0, {At(0, 0), At(10000, 0)});
    TGdrLine* second = d.Wire(0, {At(14000, 0), At(20000, 0)});
    d.Join();
    TNetPoints points;
    points.AddSymbol(k1, d.Page(0));
    points.AddSymbol(k1, d.Page(0));
    points.AddSymbol(nullptr, d.Page(0));
    EXPECT_EQ(points.Symbols().size(), 1u);
    EXPECT_EQ(points.MaxPoints(), 2);

    points.FindCompleteNet(d.Drawing.get());
    EXPECT_TRUE(points.HasLine(first));
    EXPECT_TRUE(points.HasSymbol(k2));
    EXPECT_FALSE(points.HasLine(second));
    EXPECT_FALSE(points.HasSymbol(k3));
    EXPECT_EQ(points.GetPageIndexOfLine(first), 0);
    EXPECT_EQ(points.MaxPoints(), 6);
}

TEST(PointTableNetListTest, HiddenWireNumbersAreCollectedOnlyWhenTheyAreIgnored)
{
    TNetFixture d;
    d.At(0, st_Normal, 2, 0, At(0, 0), "K1");
    TGdrSymbol* number = d.At(0, st_WireNumber, 1, 0, At(10000, 0), "7");
    d.At(0, st_Normal, 2, 0, At(20000, 0), "K2");
    d.Wire(0, {At(0, 0), At(10000, 0)});
    d.Wire(0, {At(10000, 0), At(20000, 0)});
    number->SetVisible(false);
    d.Join();
    Nets::TNetList list(d.Drawing.get());
    list.Generate(false, false);
    EXPECT_FALSE(list.NetPoints().HasSymbol(number));
    const std::size_t nets = list.NaiveNetList().size();
    list.Generate(true, false);
    EXPECT_TRUE(list.NetPoints().HasSymbol(number));
    EXPECT_EQ(list.NaiveNetList().size(), nets);
}
