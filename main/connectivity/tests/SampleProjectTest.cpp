#include "cadfile/ProjectFileIo.h"
#include "cadfile/tests/CadFileTestSupport.h"
#include "connectivity/DrawingPointTable.h"
#include "connectivity/NetBuilder.h"
#include "connectivity/NetPoint.h"
#include "connectivity/PellamLinkList.h"
#include "connectivity/PointTableNetList.h"
#include "connectivity/WireNumberRun.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "model/WireNoData.h"
#include "model/tests/ModelTestSupport.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <set>

namespace {

class SampleProjectTest : public cadtest::ProjectFileTest {
protected:
    std::unique_ptr<TDrawing> Sample() { return LoadShippedSample(); }
};

QString Point(const TPageNetPoint* APoint)
{
    if (!APoint || !APoint->Symbol())
        return QStringLiteral("?");
    return APoint->Page()->PageNumber() + u'/' + APoint->StringSymbolFullNameSubName() + u':' +
           APoint->PinName();
}

} // namespace

// The sample's wires, link by link as its drawing joins them (page/component:pin, the lower
// point first) with the name of their net's signal. Every rail joins its supply plug to what it
// feeds; the terminal diagram draws lines, not wires, and the cable part lines mark the cable.
TEST_F(SampleProjectTest, TheLinksOfTheMotorStarter)
{
    const QStringList expected = {
        // Page 2, the rails from the supply plug.
        "2/-X0:PE 2/-X1.PE:1 PE",
        "2/-X0:N 2/-G1:N N",
        "2/-X0:L3 2/-Q1:5 L3",
        "2/-X0:L2 2/-Q1:3 L2",
        "2/-X0:L1 2/-Q1:1 L1",
        // The main circuit: breaker, contactor, overload relay, terminals, motor.
        "2/-Q1:1 2/-F3:1 L1",
        "2/+FIELD-M1:U1 2/-X1.1:2",
        "2/-X1.1:1 2/-F2:2",
        "2/-F2:1 2/-K1:2",
        "2/-K1:1 2/-Q1:2",
        "2/+FIELD-M1:V1 2/-X1.2:2",
        "2/-X1.2:1 2/-F2:4",
        "2/-F2:3 2/-K1:4",
        "2/-K1:3 2/-Q1:4",
        "2/+FIELD-M1:PE 2/-X1.PE:2",
        "2/+FIELD-M1:W1 2/-X1.3:2",
        "2/-X1.3:1 2/-F2:6",
        "2/-F2:5 2/-K1:6",
        "2/-K1:5 2/-Q1:6",
        // +24 V from the supply on page 2 along the top rail of page 3.
        "2/-G1:+ 3/-S0:11 +24V",
        "3/-S0:11 3/-K1:23 +24V",
        "3/-K1:23 3/-K1:21 +24V",
        "3/-K1:21 3/-K1:43 +24V",
        "2/-G1:L 2/-F3:2",
        // 0 V along the bottom rail.
        "2/-G1:- 3/-K1:A2 0V",
        "3/-K1:A2 3/-P1:X2 0V",
        "3/-P1:X2 3/-P2:X2 0V",
        "3/-P2:X2 3/-P3:X2 0V",
        // Current path 1 with the holding contact beside the start button.
        "3/-K1:A1 3/-F2:96",
        "3/-F2:95 3/-S2:14",
        "3/-F2:95 3/-K1:14",
        "3/-S2:13 3/-S1:12",
        "3/-S2:13 3/-K1:13",
        "3/-S1:11 3/-S0:12",
        // The lamps and the PLC.
        "3/-P1:X1 3/-K1:24",
        "3/-P2:X1 3/-K1:22",
        "3/-A1:I0.0 3/-K1:44",
        "3/-P3:X1 3/-A1:Q0.0",
    };
    auto sample = Sample();
    TPellamLinkList list(sample.get());
    list.Update(nullptr);
    QStringList links;
    for (int i = 0; i < list.Count(); ++i)
        links << (Point(list.GetNetData(nd_FromComp, i)) + u' ' +
                  Point(list.GetNetData(nd_ToComp, i)) + u' ' + list.GetNetName(i))
                     .trimmed();
    EXPECT_EQ(links, expected);
}

// The control circuit drawn whole, its connection dots at the taps of the rails and of current
// path 1.
TEST_F(SampleProjectTest, TheControlCircuitWithItsDots)
{
    auto sample = Sample();
    TDocPage* page = sample->Pages()->Page(2);
    TBitmap picture(1260, 891);
    TDrawControl dc(&picture.Canvas(), &picture.Canvas());
    page->ImageDraw(&dc, 1260, 891, true, false, true);
    modeltest::ExpectGolden(picture.Image(), "sample_control_circuit_dots",
                            "main/connectivity/tests/golden");
}

namespace {

// A pin as both computations name it: the symbol and the pin's place in its list.
QString PinKey(const TGdrSymbol* ASymbol, int APin)
{
    return QStringLiteral("%1/%2").arg(quintptr(ASymbol), 0, 16).arg(APin);
}

bool ComponentPin(const TGdrSymbol* ASymbol)
{
    switch (ASymbol->SymbolType1()) {
    case st_Signal:
    case st_WireNumber:
    case st_Branch:
    case st_MultiSignal:
    case st_TestPoint:
        return false;
    default:
        return true;
    }
}

// Each net as the sorted keys of its component pins; nets of fewer than two are left out.
std::set<QStringList> NetSets(const std::vector<QStringList>& ANets)
{
    std::set<QStringList> sets;
    for (QStringList net : ANets) {
        net.sort();
        net.removeDuplicates();
        if (net.size() >= 2)
            sets.insert(net);
    }
    return sets;
}

} // namespace

// The builder walks the drawing, the point table computes from coordinates: on the sample both
// give the same nets.
TEST_F(SampleProjectTest, TheBuilderFindsTheNetsOfThePointTable)
{
    const std::unique_ptr<TDrawing> drawing = Sample();
    ASSERT_TRUE(drawing);

    TNets nets(drawing.get(), nullptr);
    nets.BuildNets();
    std::vector<QStringList> built;
    for (int i = 0; i < nets.Count(); ++i) {
        QStringList pins;
        for (const auto& point : nets.Net(i)->Points())
            if (point->Symbol() && ComponentPin(point->Symbol()))
                pins << PinKey(point->Symbol(),
                               point->Symbol()->Connections()->IndexOf(point->Connection()));
        built.push_back(pins);
    }

    auto table = TDrawingPointTable::ForProject(*drawing, 0, VirIdov::LinklistOptions(0x772));
    VirIdov::TNaiveNetlist naive;
    table->Table().ComputeNetlist(naive);
    std::vector<QStringList> computed;
    for (const VirIdov::TNaiveNet& net : naive) {
        QStringList pins;
        for (const VirIdov::TPin* pin : net.NetPins)
            if (const TGdrSymbol* symbol = SymbolOfHandle(pin->Handle); ComponentPin(symbol))
                pins << PinKey(symbol, pin->PinIndex);
        computed.push_back(pins);
    }
    const std::set<QStringList> fromBuilder = NetSets(built);
    EXPECT_GE(fromBuilder.size(), 20u);
    EXPECT_EQ(fromBuilder, NetSets(computed));
}

// The net around one symbol, collected from it alone, is the net the whole project gives.
TEST_F(SampleProjectTest, TheNetAroundEachSymbolIsTheProjectsNet)
{
    const std::unique_ptr<TDrawing> drawing = Sample();
    ASSERT_TRUE(drawing);
    auto netsOf = [](const Nets::TNetList& AList, const TGdrSymbol* ASymbol) {
        std::set<QStringList> nets;
        for (const VirIdov::TNaiveNet& net : AList.NaiveNetList()) {
            QStringList pins;
            bool holds = false;
            for (const VirIdov::TPin* pin : net.NetPins) {
                holds = holds || SymbolOfHandle(pin->Handle) == ASymbol;
                pins << PinKey(SymbolOfHandle(pin->Handle), pin->PinIndex);
            }
            pins.sort();
            if (holds)
                nets.insert(pins);
        }
        return nets;
    };
    Nets::TNetList whole(drawing.get());
    whole.Generate(false, false);
    int compared = 0;
    for (int p = 0; p < drawing->Pages()->Count(); ++p) {
        TDocPage* page = drawing->Pages()->Page(p);
        if (!page->NormalOrPowerSchematic())
            continue;
        for (int s = 0; s < page->SymbolCount(); ++s) {
            TGdrSymbol* symbol = page->Symbols()->Symbol(s);
            if (!symbol->HasConnections() || symbol->SymbolType1() == st_Signal)
                continue;
            SCOPED_TRACE(symbol->GetDebugString().toStdString());
            TNetPoints points;
            points.AddSymbol(symbol, page);
            points.FindCompleteNet(drawing.get());
            Nets::TNetList around(drawing.get());
            around.Generate(points, false, false);
            const std::set<QStringList> expected = netsOf(whole, symbol);
            EXPECT_EQ(netsOf(around, symbol), expected);
            compared += int(expected.size());
        }
    }
    EXPECT_GT(compared, 30);
}

TEST_F(SampleProjectTest, EveryPinsNetTracedFromItsPageIsTheProjectsNet)
{
    const std::unique_ptr<TDrawing> drawing = Sample();
    ASSERT_TRUE(drawing);
    // The metanet holding the pin: its nets' pins in order, with their links.
    auto metanetOf = [](const Nets::TNetList& AList, const TGdrSymbol* ASymbol, int APin) {
        QStringList dump;
        for (const Nets::TMetanet& metanet : AList.Metanets()) {
            bool holds = false;
            QStringList nets;
            for (const VirIdov::TNaiveNet& net : metanet.NaiveNets) {
                QStringList pins;
                for (const VirIdov::TPin* pin : net.NetPins) {
                    holds =
                        holds || (SymbolOfHandle(pin->Handle) == ASymbol && pin->PinIndex == APin);
                    pins << PinKey(SymbolOfHandle(pin->Handle), pin->PinIndex);
                }
                nets << pins.join(u' ') + QStringLiteral(" / %1 links").arg(net.Links.size());
            }
            if (holds)
                return nets;
        }
        return dump;
    };
    int compared = 0;
    for (const bool terminals : {false, true}) {
        Nets::TNetList whole(drawing.get());
        whole.Options().ThroughTerminals = terminals;
        whole.Options().ThroughBusbars = terminals;
        whole.Generate(false, false);
        for (int p = 0; p < drawing->Pages()->Count(); ++p) {
            TDocPage* page = drawing->Pages()->Page(p);
            for (int s = 0; s < page->SymbolCount(); ++s) {
                TGdrSymbol* symbol = page->Symbols()->Symbol(s);
                for (int c = 0; symbol->HasConnections() && c < symbol->Connections()->Count();
                     ++c) {
                    SCOPED_TRACE(symbol->GetDebugString().toStdString() + " pin " +
                                 std::to_string(c));
                    Nets::TNetList one(drawing.get());
                    one.Options() = whole.Options();
                    one.GenerateNetOf(symbol->Connections()->GetItem(c), false, false);
                    const QStringList expected = metanetOf(whole, symbol, c);
                    EXPECT_EQ(metanetOf(one, symbol, c), expected);
                    compared += !expected.isEmpty();
                }
            }
        }
    }
    EXPECT_GT(compared, 100);
}

// The sample filled in with the shipped wire-number symbol: one number per potential and page,
// on its longest wire, and a second fill-in changes nothing.
TEST_F(SampleProjectTest, TheControlCircuitFilledInWithWireNumbers)
{
    auto sample = Sample();
    TWireNumberRunHost host;
    TDrawing* drawing = sample.get();
    host.LoadSymbol = [drawing](const String& AName) -> std::unique_ptr<TGdrSymbol> {
        TGdrLibType* type = LoadSymbolAsLibType(
            qEnvironmentVariable("MRL_PROGRAM_DIR") + "/Symbols/" + AName + ".SYM", *drawing, 2500);
        if (!type)
            return nullptr;
        if (drawing->LibTypes()->IndexOf(type) < 0)
            type = drawing->LibTypes()->InsertLibType(type, false);
        return std::make_unique<TGdrSymbol>(type, true, true);
    };
    sample->WireNoData()->SetWireNoMode(wm_FillIn);
    ASSERT_TRUE(GenerateWireNumbers(*sample, nullptr, host));
    EXPECT_TRUE(FMessages.isEmpty()) << FMessages.join(u'\n').toStdString();
    TDocPage* page = sample->Pages()->Page(2);
    const auto numbers = [&] {
        QStringList names;
        for (int s = 0; s < page->SymbolCount(); ++s)
            if (const TGdrSymbol* symbol = page->Symbols()->Symbol(s);
                symbol->SymbolType1() == st_WireNumber)
                names << symbol->SymbolTexts()->StringName();
        names.sort();
        return names;
    };
    const QStringList first = numbers();
    EXPECT_GE(first.size(), 8);
    // The sample's settings number from 1, as a new project's do: page 2 holds the first.
    int smallest = -1;
    TDocPage* main = sample->Pages()->Page(1);
    for (int s = 0; s < main->SymbolCount(); ++s)
        if (const TGdrSymbol* symbol = main->Symbols()->Symbol(s);
            symbol->SymbolType1() == st_WireNumber) {
            const int number = symbol->SymbolTexts()->StringName().toInt();
            smallest = smallest < 0 ? number : std::min(smallest, number);
        }
    EXPECT_EQ(smallest, 1);
    QStringList unique = first;
    EXPECT_EQ(unique.removeDuplicates(), 0) << first.join(' ').toStdString();
    ASSERT_TRUE(GenerateWireNumbers(*sample, nullptr, host));
    EXPECT_EQ(numbers(), first);

    TBitmap picture(1260, 891);
    TDrawControl dc(&picture.Canvas(), &picture.Canvas());
    page->ImageDraw(&dc, 1260, 891, true, false, true);
    modeltest::ExpectGolden(picture.Image(), "sample_control_circuit_wire_numbers",
                            "main/connectivity/tests/golden");
}
