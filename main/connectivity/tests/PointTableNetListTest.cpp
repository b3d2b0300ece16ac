#include "connectivity/PointTableNetList.h"
#include "connectivity/DrawingPointTable.h"
#include "connectivity/tests/NetFixture.h"

#include "model/tests/ModelTestSupport.h"

#include <gtest/gtest.h>

using conntest::TNetFixture;

namespace {

using conntest::At;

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

namespace {

// Four pages: signals "L1"/"l1" and "L2" across pages 0-2, terminal X1 on pages 0 and 1, busbar
// W1 on pages 1 and 2, a branch, a cable and wire numbers on page 0, a net of page 2 alone, and
// on page 3 (an ignored page) another "L1" signal and X1 terminal; a hidden "L2" on page 1.
struct TFourPages : TNetFixture {
    TFourPages() : TNetFixture(4)
    {
        // Page 0: K1.1 to signal L1 through wire number 101 and a cable; K1.2 to X1, whose other
        // side runs to a branch that feeds K2.1 and signal L2.
        TGdrSymbol* k1 = At(0, st_Normal, 2, 0, ::At(0, 0), "K1");
        At(0, st_WireNumber, 1, 0, ::At(10000, 0), "101");
        At(0, st_Signal, 1, 0, ::At(30000, 0), "L1");
        Wire(0, {::At(0, 0), ::At(10000, 0)});
        Wire(0, {::At(10000, 0), ::At(20000, 0)});
        Wire(0, {::At(20000, 0), ::At(30000, 0)});
        TGdrSymbol* cable = At(0, st_Cable, 2, 0, ::At(20000, 0), "W5");
        TGdrSymbol* x1 = At(0, st_Terminal, 2, 0, ::At(0, 40000), "X1");
        x1->SetMainGroupIndex(1);
        Wire(0, {Pin(k1, 1), ::At(0, 40000)});
        TGdrSymbol* branch = At(0, st_Branch, 3, 0, ::At(20000, 40000), "");
        Wire(0, {Pin(x1, 1), ::At(20000, 40000)});
        TGdrSymbol* k2 = At(0, st_Normal, 2, 0, ::At(40000, 40000), "K2");
        Wire(0, {Pin(branch, 1), ::At(40000, 40000)});
        At(0, st_Signal, 1, 0, ::At(40000, 60000), "L2");
        Wire(0, {Pin(branch, 2), ::At(40000, 60000)});
        Wire(0, {Pin(cable, 1), Pin(k2, 1)});

        // Page 1: "l1" to K3.1, K3.2 to X1 (other side open), busbar W1 wired to K4.1.
        At(1, st_Signal, 1, 0, ::At(0, 0), "l1");
        TGdrSymbol* k3 = At(1, st_Normal, 2, 0, ::At(20000, 0), "K3");
        Wire(1, {::At(0, 0), ::At(20000, 0)});
        At(1, st_Terminal, 2, 0, ::At(20000, 40000), "X1")->SetMainGroupIndex(1);
        Wire(1, {Pin(k3, 1), ::At(20000, 40000)});
        TGdrSymbol* w1 = At(1, st_BusBar, 3, 0, ::At(60000, 0), "W1");
        TGdrSymbol* k4 = At(1, st_Normal, 2, 0, ::At(80000, 0), "K4");
        Wire(1, {Pin(w1, 0), ::At(80000, 0)});
        At(1, st_Signal, 1, 0, ::At(80000, 80000), "L2")->SetVisible(false);
        Wire(1, {Pin(k4, 1), ::At(80000, 80000)});

        // Page 2: W1 again to K5.1; K6 wired to K7 alone; L2 to K8.1.
        TGdrSymbol* w1b = At(2, st_BusBar, 3, 0, ::At(0, 0), "W1");
        Wire(2, {Pin(w1b, 1), Pin(At(2, st_Normal, 2, 0, ::At(20000, 20000), "K5"), 0)});
        TGdrSymbol* k6 = At(2, st_Normal, 2, 0, ::At(40000, 0), "K6");
        Wire(2, {Pin(k6, 0), Pin(At(2, st_Normal, 2, 0, ::At(60000, 0), "K7"), 0)});
        At(2, st_Signal, 1, 0, ::At(0, 60000), "L2");
        Wire(2, {::At(0, 60000), Pin(At(2, st_Normal, 2, 0, ::At(20000, 60000), "K8"), 0)});

        // Page 3, a page the nets ignore.
        Page(3)->SetPageFunction(pf_Ignore);
        At(3, st_Signal, 1, 0, ::At(0, 0), "L1");
        At(3, st_Terminal, 2, 0, ::At(20000, 0), "X1")->SetMainGroupIndex(1);
        Wire(3, {::At(0, 0), ::At(20000, 0)});
        Join();
    }

    // Each naive net of the metanet: its pins, flags, polylines and links, as text.
    static std::string Dump(const Nets::TMetanet* ANet)
    {
        if (!ANet)
            return "<none>";
        const auto pin = [](const VirIdov::TPin* APin) {
            const TGdrSymbol* s = SymbolOfHandle(APin->Handle);
            return QStringLiteral("%1@%2:%3/%4")
                .arg(s->SymbolTexts() ? s->SymbolTexts()->Name() : QStringLiteral("branch"))
                .arg(s->Position().X)
                .arg(APin->PinIndex)
                .arg(APin->Flags, 0, 16);
        };
        QStringList nets;
        for (const VirIdov::TNaiveNet& net : ANet->NaiveNets) {
            QStringList items;
            for (const VirIdov::TPin* p : net.NetPins)
                items << pin(p);
            items << QStringLiteral("lines %1").arg(net.Handles.size());
            for (const VirIdov::TLink& link : net.Links)
                items << pin(link.Pin0) + u'-' + (link.Pin1 ? pin(link.Pin1) : QString());
            nets << items.join(u' ');
        }
        return nets.join(QStringLiteral(" | ")).toStdString() + (ANet->HasLinks ? " +" : "");
    }
};

const Nets::TMetanet* MetanetOfPin(const Nets::TNetList& AList, const TConnection* AConnection)
{
    const TGdrSymbol* symbol = SymbolOfConnection(AConnection);
    const int index = symbol->Connections()->IndexOf(AConnection);
    for (const Nets::TMetanet& metanet : AList.Metanets())
        for (const VirIdov::TNaiveNet& net : metanet.NaiveNets)
            for (const VirIdov::TPin* p : net.NetPins)
                if (p->Handle == HandleOf(symbol) && p->PinIndex == index)
                    return &metanet;
    return nullptr;
}

} // namespace

TEST(PointTableNetListTest, TheNetOfOnePinIsTheOneTheWholeProjectGives)
{
    TFourPages d;
    int spanning = 0;
    for (const auto& [terminals, busbars] : {std::pair{false, false}, std::pair{true, false},
                                             std::pair{true, true}, std::pair{false, true}}) {
        Nets::TNetList whole(d.Drawing.get());
        whole.Options().ThroughTerminals = terminals;
        whole.Options().ThroughBusbars = busbars;
        whole.Generate(false, false);
        for (int p = 0; p < 4; ++p)
            for (int s = 0; s < d.Page(p)->SymbolCount(); ++s) {
                const TGdrSymbol* symbol = d.Page(p)->Symbols()->Symbol(s);
                for (int c = 0; c < symbol->Connections()->Count(); ++c) {
                    TConnection* pin = symbol->Connections()->GetItem(c);
                    Nets::TNetList one(d.Drawing.get());
                    one.Options() = whole.Options();
                    one.GenerateNetOf(pin, false, false);
                    const Nets::TMetanet* expected = MetanetOfPin(whole, pin);
                    SCOPED_TRACE(QStringLiteral("%1 pin %2 page %3, terminals %4, busbars %5")
                                     .arg(s)
                                     .arg(c)
                                     .arg(p)
                                     .arg(terminals)
                                     .arg(busbars)
                                     .toStdString());
                    EXPECT_EQ(TFourPages::Dump(MetanetOfPin(one, pin)), TFourPages::Dump(expected));
                    if (expected &&
                        one.NetPoints().Symbols().size() < whole.NetPoints().Symbols().size())
                        ++spanning;
                }
            }
    }
    // Most nets were found from a part of the project.
    EXPECT_GT(spanning, 0);
}

TEST(PointTableNetListTest, TheNetOfOnePinTakesOnlyThePagesItReaches)
{
    TFourPages d;
    const auto pagesOf = [&d](const Nets::TNetList& AList) {
        std::set<int> pages;
        for (const TNetSymbolRecord& record : AList.NetPoints().Symbols())
            pages.insert(record.SmPage);
        return pages;
    };
    const auto pin = [&d](int APage, const char* AName, int APin) {
        for (int s = 0; s < d.Page(APage)->SymbolCount(); ++s)
            if (TGdrSymbol* symbol = d.Page(APage)->Symbols()->Symbol(s);
                symbol->SymbolTexts() && symbol->SymbolTexts()->Name() == QLatin1String(AName))
                return symbol->Connections()->GetItem(APin);
        return static_cast<TConnection*>(nullptr);
    };
    Nets::TNetList list(d.Drawing.get());
    list.GenerateNetOf(pin(2, "K6", 0), false, false);
    EXPECT_EQ(pagesOf(list), std::set<int>{2});
    // L1 reaches page 1 by its lower-case twin, never the ignored page.
    list.GenerateNetOf(pin(0, "K1", 0), false, false);
    EXPECT_EQ(pagesOf(list), (std::set<int>{0, 1}));
    // Through terminals X1 leads from page 0 to page 1 and, by its other side's L2, to page 2;
    // with busbars W1 leads from page 1 to page 2.
    list.Options().ThroughTerminals = true;
    list.GenerateNetOf(pin(0, "K1", 1), false, false);
    EXPECT_EQ(pagesOf(list), (std::set<int>{0, 1, 2}));
    list.Options().ThroughBusbars = true;
    list.GenerateNetOf(pin(1, "K4", 0), false, false);
    EXPECT_EQ(pagesOf(list), (std::set<int>{1, 2}));
    // A pin of an ignored page, and none, give nothing.
    for (TConnection* none : {pin(3, "L1", 0), static_cast<TConnection*>(nullptr)}) {
        list.GenerateNetOf(none, false, false);
        EXPECT_TRUE(list.Metanets().empty());
    }
}

TEST(PointTableNetListTest, ANetThatReachesPageAfterPageIsBuiltOverTheWholeProjectOnce)
{
    // Page i wires signal "S<i>" through pin 1 of K<i> to "S<i+1>": every step of the closure
    // adds one page, so after a few steps the whole project is taken. K<i>'s pin 2 is a net of
    // its page alone.
    constexpr int Pages = 20;
    TNetFixture d(Pages);
    for (int p = 0; p < Pages; ++p) {
        d.At(p, st_Signal, 1, 0, At(0, 0), QStringLiteral("S%1").arg(p));
        d.At(p, st_Normal, 2, 0, At(10000, 0), QStringLiteral("K%1").arg(p));
        d.At(p, st_Signal, 1, 0, At(20000, 0), QStringLiteral("S%1").arg(p + 1));
        d.Wire(p, {At(0, 0), At(10000, 0)});
        d.Wire(p, {At(10000, 0), At(20000, 0)});
    }
    d.Join();
    const auto pagesOf = [](const Nets::TNetList& AList) {
        std::set<int> pages;
        for (const TNetSymbolRecord& record : AList.NetPoints().Symbols())
            pages.insert(record.SmPage);
        return pages.size();
    };
    for (const bool terminals : {false, true}) {
        Nets::TNetList whole(d.Drawing.get());
        whole.Options().ThroughTerminals = terminals;
        whole.Generate(false, false);
        for (const auto& [page, index, reached] :
             {std::tuple{0, 0, Pages}, std::tuple{Pages / 2, 0, Pages}, std::tuple{3, 1, 1}}) {
            TConnection* pin = TNetFixture::Conn(d.Page(page)->Symbols()->Symbol(1), index);
            Nets::TNetList one(d.Drawing.get());
            one.Options() = whole.Options();
            one.GenerateNetOf(pin, false, false);
            EXPECT_EQ(TFourPages::Dump(MetanetOfPin(one, pin)),
                      TFourPages::Dump(MetanetOfPin(whole, pin)))
                << "page " << page;
            EXPECT_EQ(pagesOf(one), std::size_t(reached)) << "page " << page;
            // The chain's net holds both signals and K of every page.
            if (index == 0) {
                EXPECT_EQ(MetanetOfPin(one, pin)->NaiveNets.front().NetPins.size(),
                          std::size_t(3 * Pages));
            }
        }
    }
}

// A pin lies on its symbol's layer, as the drawing joins it: on layer 1 the pins of a symbol on
// layer 3 would lose the wire of their own layer and meet a layer-1 wire that only passes by.
TEST(PointTableNetListTest, PinsMeetTheWiresOfTheirSymbolsLayer)
{
    TNetFixture d;
    TGdrSymbol* k1 = d.At(0, st_Normal, 2, 0, At(0, 0), "K1");
    TGdrSymbol* k2 = d.At(0, st_Normal, 2, 0, At(20000, 0), "K2");
    TGdrSymbol* k3 = d.At(0, st_Normal, 2, 0, At(0, -20000), "K3");
    k1->SetLay(3);
    k2->SetLay(3);
    d.Wire(0, {At(0, 0), At(20000, 0)})->SetLay(3);
    d.Wire(0, {At(0, 0), At(0, -20000)});
    d.Join();
    Nets::TNetList list(d.Drawing.get());
    list.Generate(false, false);
    const Nets::TMetanet* own = MetanetOfPin(list, TNetFixture::Conn(k1, 0));
    ASSERT_TRUE(own);
    EXPECT_EQ(own, MetanetOfPin(list, TNetFixture::Conn(k2, 0)));
    EXPECT_NE(own, MetanetOfPin(list, TNetFixture::Conn(k3, 0)));
}
