/*
 * Builds small drawings and checks the nets that TNets finds in them, either from one chosen pin
 * or for a whole document. The wired tests place symbols and wires through TNetFixture, call Join
 * once all is placed, and then run a TNets build. Results are compared as text: a point reads
 * symbol:pin, and a bar separates nets, as in "A1:1 X1:1 | X1:2 X2:1". The marks of a build sit on
 * the drawing, so several TNets on one drawing share them. The last test fills its nets by hand
 * and needs neither wires nor Join.
 */
#include "connectivity/tests/NetFixture.h"

#include "model/Line.h"
#include "model/Lines.h"
#include "model/TextDecl.h"
#include "platform/rtl/Exceptions.h"
#include "symbols/Reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using conntest::TFailingNets;
using conntest::TNetFixture;

namespace {

using conntest::At;

void Refer(TConnection* C)
{
    TNetFixture::Refer(C);
}

} // namespace

// Two wires leave pin 1 of X1, so the pin gives two nets that both begin with X1:1, not one net
// with three pins. The signal at the same point names both and is not listed as a point.
TEST(NetSetsTest, ATerminalPinGivesOneNetPerWireNamedByItsSignal)
{
    TNetFixture d;
    TGdrSymbol* x1 = d.At(0, st_Terminal, 2, 0, At(0, 0), "X1");
    d.At(0, st_Normal, 2, 0, At(10000, 0), "K1");
    d.At(0, st_Normal, 2, 0, At(0, -10000), "K2");
    d.At(0, st_Signal, 1, 0, At(0, 0), "S");
    d.Wire(0, {At(0, 0), At(10000, 0)});
    d.Wire(0, {At(0, 0), At(0, -10000)});
    // A second terminal whose only neighbour is a signal.
    TGdrSymbol* x2 = d.At(0, st_Terminal, 2, 0, At(50000, 0), "X2");
    d.At(0, st_Signal, 1, 0, At(50000, 0), "T");
    d.Join();

    TNets nets(d.Drawing.get(), nullptr);
    // Starts as true, so the false expected below must have been written by the call.
    bool jumpers = true;
    nets.BuildTerminalNet(d.Page(0), x1, TNetFixture::Conn(x1, 0), jumpers);
    EXPECT_FALSE(jumpers);
    ASSERT_EQ(nets.Count(), 2);
    const std::set<std::string> got = {TNetFixture::Names(nets.Net(0)),
                                       TNetFixture::Names(nets.Net(1))};
    EXPECT_EQ(got, (std::set<std::string>{"X1:1 K1:1", "X1:1 K2:1"}));
    EXPECT_EQ(nets.Net(0)->NetName, "S");
    EXPECT_EQ(nets.Net(1)->NetName, "S");

    TNets options(d.Drawing.get(), nullptr);
    options.BuildTerminalNet(d.Page(0), x2, TNetFixture::Conn(x2, 0), jumpers);
    ASSERT_EQ(options.Count(), 1);
    EXPECT_EQ(options.Net(0)->NetName, "T");
}

// The two angles are the directions of the core's sides at the pin, in tenths of a degree: a wire
// towards +X gives 0, towards +Y 900, towards -X 1800. The first case compares sets, so it leaves
// open which side comes first.
TEST(NetSetsTest, ACableCoreGivesTheNetsOfItsTwoSidesWithTheirDirections)
{
    {
        TNetFixture d;
        TGdrSymbol* w1 = d.At(0, st_Cable, 2, 0, At(0, 0), "W1");
        // The fourth argument is the index of the pin that lands on the given point, so the wire
        // meets pin 2 here and the net reads K1:2.
        d.At(0, st_Normal, 2, 1, At(-10000, 0), "K1");
        d.At(0, st_Normal, 2, 0, At(10000, 0), "K2");
        d.Wire(0, {At(0, 0), At(-10000, 0)});
        d.Wire(0, {At(0, 0), At(10000, 0)});
        d.Join();
        TNets nets(d.Drawing.get(), nullptr);
        int angle1 = -1;
        int angle2 = -1;
        nets.BuildCableNet(d.Page(0), w1, TNetFixture::Conn(w1, 0), 0, angle1, angle2);
        ASSERT_EQ(nets.Count(), 2);
        EXPECT_EQ((std::set<int>{angle1, angle2}), (std::set<int>{0, 1800}));
        EXPECT_EQ((std::set<std::string>{TNetFixture::Names(nets.Net(0)),
                                         TNetFixture::Names(nets.Net(1))}),
                  (std::set<std::string>{"W1:1 K1:2", "W1:1 K2:1"}));
    }
    {
        // One wire here, the core goes on at the cable of the same name on the next page.
        TNetFixture d(2);
        TGdrSymbol* here = d.At(0, st_Cable, 2, 0, At(0, 0), "W1");
        TGdrSymbol* there = d.At(1, st_Cable, 2, 0, At(0, 0), "W1");
        // Both pins go through Refer before the build, which then carries the core from W1 on page
        // 0 to W1 on page 1. The crossing shows as two W1:1 points in a row.
        Refer(TNetFixture::Conn(here, 0));
        Refer(TNetFixture::Conn(there, 0));
        d.At(0, st_Normal, 2, 0, At(0, 10000), "K1");
        d.At(1, st_Normal, 2, 0, At(10000, 0), "K2");
        d.Wire(0, {At(0, 0), At(0, 10000)});
        d.Wire(1, {At(0, 0), At(10000, 0)});
        d.Join();
        TNets nets(d.Drawing.get(), nullptr);
        int angle1 = -1;
        int angle2 = -1;
        nets.BuildCableNet(d.Page(0), here, TNetFixture::Conn(here, 0), 0, angle1, angle2);
        EXPECT_EQ(TNetFixture::Names(nets), "W1:1 K1:1 | W1:1 W1:1 K2:1");
        // The wire here runs towards +Y, hence 900. The side without a wire gets the opposite, 900
        // + 1800 = 2700, although the wire on the other page runs towards +X.
        EXPECT_EQ(angle1, 900);
        EXPECT_EQ(angle2, 2700);
    }
    {
        // Drawn on one side only, into the air: the one net goes on at the other cable.
        TNetFixture d(2);
        TGdrSymbol* here = d.At(0, st_Cable, 2, 0, At(0, 0), "W1");
        TGdrSymbol* there = d.At(1, st_Cable, 2, 0, At(0, 0), "W1");
        Refer(TNetFixture::Conn(here, 0));
        Refer(TNetFixture::Conn(there, 0));
        TGdrLine* open = d.Wire(0, {At(0, 0), At(0, 10000)});
        d.At(1, st_Normal, 2, 0, At(10000, 0), "K2");
        d.Wire(1, {At(0, 0), At(10000, 0)});
        d.Join();
        TStringList errors;
        TNets nets(d.Drawing.get(), nullptr);
        // Set before the first build, so the check for zero errors below covers both builds.
        nets.CheckOptions = {dcParkedLine};
        nets.ErrorList = &errors;
        int angle1 = -1;
        int angle2 = -1;
        nets.BuildCableNet(d.Page(0), here, TNetFixture::Conn(here, 0), 0, angle1, angle2);
        EXPECT_EQ(TNetFixture::Names(nets), "W1:1 W1:1 K2:1");
        // Its free end leads to a cable continuation: no parked line.
        TNets::ClearDrawingProcessed(d.Drawing.get());
        std::unique_ptr<TNet> net;
        nets.BuildNet(true, false, false, {}, net, d.Page(0), open->LastPoint());
        EXPECT_EQ(errors.Count(), 0);
    }
}

// Pin 2 of a terminal lies 4000 to the right of pin 1, so the wires leave X1 at 14000 and X2 at
// 24000. No wire joins the two pins; the build steps across inside the symbol and begins a new net
// there, until it reaches the relay.
TEST(NetSetsTest, APlcPinThroughTwoTerminalsGivesThreeNetsToItsCoil)
{
    TNetFixture d;
    TGdrSymbol* plc = d.At(0, st_Plc, 2, 0, At(0, 0), "A1");
    d.At(0, st_Terminal, 2, 0, At(10000, 0), "X1");
    d.At(0, st_Terminal, 2, 0, At(20000, 0), "X2");
    d.At(0, st_Relay, 2, 0, At(30000, 0), "K1");
    d.Wire(0, {At(0, 0), At(10000, 0)});
    d.Wire(0, {At(14000, 0), At(20000, 0)});
    d.Wire(0, {At(24000, 0), At(30000, 0)});
    d.Join();
    TNets nets(d.Drawing.get(), nullptr);
    nets.BuildPLCNet(d.Page(0), plc, TNetFixture::Conn(plc, 0));
    EXPECT_TRUE(nets.PLCEndPointFound);
    EXPECT_EQ(TNetFixture::Names(nets), "A1:1 X1:1 | X1:2 X2:1 | X2:2 K1:1");
    nets.OnCheckFinished = &TNets::BuildCompleteNet;
}

TEST(NetSetsTest, AWireNumberNumbersOnlyAWireBetweenTwoPins)
{
    TNetFixture d;
    d.At(0, st_Normal, 2, 0, At(0, 0), "K1");
    TGdrSymbol* number = d.At(0, st_WireNumber, 1, 0, At(10000, 0), "100");
    d.At(0, st_Normal, 2, 0, At(20000, 0), "K2");
    d.Wire(0, {At(0, 0), At(10000, 0)});
    d.Wire(0, {At(10000, 0), At(20000, 0)});
    // A numbered wire that branches.
    d.At(0, st_Normal, 2, 0, At(0, 20000), "K3");
    TGdrSymbol* branched = d.At(0, st_WireNumber, 1, 0, At(5000, 20000), "101");
    d.At(0, st_Normal, 2, 0, At(20000, 20000), "K4");
    d.At(0, st_Normal, 2, 0, At(10000, 30000), "K5");
    d.Wire(0, {At(0, 20000), At(5000, 20000)});
    d.Wire(0, {At(5000, 20000), At(10000, 20000)});
    d.Wire(0, {At(10000, 20000), At(20000, 20000)});
    // The third wire at (10000, 20000) makes the branch: number 101 now reaches K3, K4 and K5, and
    // the build below adds no net for it.
    d.Wire(0, {At(10000, 20000), At(10000, 30000)});
    d.Join();
    TNets nets(d.Drawing.get(), nullptr);
    nets.BuildWireNoNet(d.Page(0), number, TNetFixture::Conn(number, 0));
    // The two ends of the numbered wire, then the number.
    ASSERT_EQ(nets.Count(), 1);
    ASSERT_EQ(nets.Net(0)->Count(), 3);
    // "K1:1 K2:1" is nine characters long. Cutting there leaves out the number's own point, which
    // is checked by its symbol instead.
    EXPECT_EQ(TNetFixture::Names(nets).substr(0, 9), "K1:1 K2:1");
    EXPECT_EQ(nets.Net(0)->Last()->Symbol(), number);
    EXPECT_TRUE(nets.DontCrossWireNos);
    nets.BuildWireNoNet(d.Page(0), branched, TNetFixture::Conn(branched, 0));
    EXPECT_EQ(nets.Count(), 1);
}

// The wire on K1 ends in the air and K2 has none, so nothing but the label can tie K1:1 to K2:2,
// across two pages.
TEST(NetSetsTest, APinLabelCollectsEveryPinOfThatLabelWiredOrNot)
{
    TNetFixture d(2);
    TGdrSymbol* k1 = d.At(0, st_Normal, 2, 0, At(0, 0), "K1");
    TGdrSymbol* k2 = d.At(1, st_Normal, 2, 0, At(0, 0), "K2");
    TGdrSymbol* k3 = d.At(1, st_Normal, 2, 0, At(20000, 0), "K3");
    TNetFixture::Conn(k1, 0)->PinTexts()->SetPinLabel(QStringLiteral("X"));
    TNetFixture::Conn(k2, 1)->PinTexts()->SetPinLabel(QStringLiteral("X"));
    TNetFixture::Conn(k3, 0)->PinTexts()->SetPinLabel(QStringLiteral("Y"));
    d.Wire(0, {At(0, 0), At(10000, 0)});
    d.Join();
    TNets nets(d.Drawing.get(), nullptr);
    std::unique_ptr<TNet> net;
    nets.GetNet(net, d.Page(0), k1, TNetFixture::Conn(k1, 0));
    ASSERT_TRUE(net);
    EXPECT_EQ(net->NetName, "X");
    EXPECT_EQ(TNetFixture::Names(net.get()), "K1:1 K2:2");

    TNets all(d.Drawing.get(), nullptr);
    all.GetNets();
    // Net X appears once although two pins carry its label, and the lone label Y still gives a net
    // with a single point.
    EXPECT_EQ(TNetFixture::Names(all), "K1:1 K2:2 | K3:1");
    EXPECT_TRUE(TNetFixture::AllMarksClear(*d.Drawing));
}

TEST(NetSetsTest, NetsAreSortedByNameOrPlaceAndAnUnknownOrderChangesNothing)
{
    TNetFixture d;
    for (const char* name : {"K2", "K3", "K1"}) {
        // K1, K2 and K3 land at x = 40000, 20000 and 0, so the order by place is the reverse of
        // the order by name and the two sorts cannot be confused.
        const int x = (name[1] - '0') * 20000;
        d.At(0, st_Normal, 2, 0, At(60000 - x, 0), name);
        d.At(0, st_Normal, 2, 0, At(60000 - x, 10000),
             QStringLiteral("M") + QString::fromLatin1(name));
        d.Wire(0, {At(60000 - x, 0), At(60000 - x, 10000)});
    }
    d.Join();
    TNets nets(d.Drawing.get(), nullptr);
    nets.BuildNets();
    const std::string built = TNetFixture::Names(nets);
    // Runs before the other sorts, so the order compared is still the one BuildNets produced.
    nets.SortNets(5);
    EXPECT_EQ(TNetFixture::Names(nets), built);
    nets.SortNets(1);
    EXPECT_EQ(TNetFixture::Names(nets), "K1:1 MK1:1 | K2:1 MK2:1 | K3:1 MK3:1");
    nets.SortNets(2);
    EXPECT_EQ(TNetFixture::Names(nets), "K3:1 MK3:1 | K2:1 MK2:1 | K1:1 MK1:1");
}

TEST(NetSetsTest, AWholeDocumentBuildClearsItsMarksAlsoWhenItFails)
{
    TNetFixture d;
    TGdrSymbol* k1 = d.At(0, st_Normal, 2, 0, At(0, 0), "K1");
    d.At(0, st_Normal, 2, 0, At(10000, 0), "K2");
    d.Wire(0, {At(0, 0), At(10000, 0)});
    d.Join();
    TNets nets(d.Drawing.get(), nullptr);
    nets.BuildNets();
    EXPECT_EQ(TNetFixture::Names(nets), "K1:1 K2:1");
    EXPECT_TRUE(TNetFixture::AllMarksClear(*d.Drawing));

    TFailingNets failing(d.Drawing.get(), k1);
    EXPECT_THROW(failing.BuildNets(), EConvertError);
    EXPECT_TRUE(TNetFixture::AllMarksClear(*d.Drawing));

    TNets kept(d.Drawing.get(), nullptr);
    // With KeepProcessed the marks outlive the build. This case has to come last, as it leaves the
    // shared drawing marked.
    kept.KeepProcessed = true;
    kept.BuildNets();
    EXPECT_FALSE(TNetFixture::AllMarksClear(*d.Drawing));
}

TEST(NetSetsTest, AMultiNetSplitsItemByItemIntoTheNetsOfItsNames)
{
    TNetFixture d;
    TGdrSymbol* k[5];
    for (int i = 1; i <= 4; ++i)
        k[i] = d.At(0, st_Normal, 2, 0, At(i * 10000, 0), QStringLiteral("K%1").arg(i));
    auto point = [&](int AK, const char* APin) {
        auto p = std::make_unique<TPageNetPoint>(d.Page(0), TNetFixture::Conn(k[AK], 0), k[AK]);
        p->SetPinName(QString::fromLatin1(APin));
        return p;
    };
    auto net = [&](const char* AName, bool AMulti) {
        auto n = std::make_unique<TNet>();
        n->NetName = QString::fromLatin1(AName);
        n->MultiNet = AMulti;
        return n;
    };
    TNets nets(d.Drawing.get(), nullptr);
    nets.Add(net("A", false));
    nets.Net(0)->Add(point(3, "1"));
    nets.Add(net("A,B", true));
    // Names and pins pair up by position: A gets K1:1 and K2:3, B gets K1:2 and K2:4.
    nets.Net(1)->Add(point(1, "1,2"));
    nets.Net(1)->Add(point(2, "3,4"));
    nets.Add(net("B", false));
    nets.Net(2)->Add(point(4, "1"));

    // Items count from 1, so 2 picks B. The multi net stays whole, as UnpackMultiNets below still
    // finds its pins.
    const auto second = nets.Net(1)->UnpackAMultiNet(2);
    EXPECT_EQ(TNetFixture::Names(second.get()), "K1:2 K2:4");
    EXPECT_FALSE(nets.Net(0)->UnpackAMultiNet(1));

    // Split items merge with the plain nets of the same name, and points follow the list order of
    // the nets they came from: K3 stood before the multi net and leads A, K4 stood after it and
    // ends B.
    nets.UnpackMultiNets();
    EXPECT_EQ(TNetFixture::Names(nets), "K3:1 K1:1 K2:3 | K1:2 K2:4 K4:1");
    EXPECT_EQ(nets.Net(0)->NetName, "A");
    EXPECT_EQ(nets.Net(1)->NetName, "B");
}
