#include "connectivity/DesignCheck.h"
#include "connectivity/PointTableNetList.h"
#include "connectivity/tests/NetFixture.h"

#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/Units.h"
#include "model/Line.h"
#include "model/WireNoData.h"
#include "model/tests/ModelTestSupport.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

using conntest::TNetFixture;

namespace {

using conntest::At;

struct TFinding {
    TDesignCheckKind Kind;
    TObject* Object;
    TDocPage* Page;
    String Message;
};

TDesignCheckOptions Only(std::initializer_list<TDesignCheckKind> AKinds)
{
    return conntest::CheckOnly(AKinds);
}

std::vector<TFinding> Check(TDrawing* ADrawing, const TDesignCheckOptions& AOptions)
{
    std::vector<TFinding> found;
    TDesignCheck(ADrawing).CheckNet(
        AOptions, [&](TDesignCheckKind K, TObject* O, TDocPage* P, const String& M) {
            found.push_back({K, O, P, M});
        });
    return found;
}

std::vector<TObject*> Objects(const std::vector<TFinding>& AFound, TDesignCheckKind AKind)
{
    std::vector<TObject*> objects;
    for (const TFinding& f : AFound)
        if (f.Kind == AKind)
            objects.push_back(f.Object);
    return objects;
}

// K1 and K2 wired pin to pin: K1:2 — K2:1, with their other pins free.
struct TPair : TNetFixture {
    TPair()
    {
        K1 = At(0, st_Normal, 2, 1, ::At(10000, 0), "K1");
        K2 = At(0, st_Normal, 2, 0, ::At(30000, 0), "K2");
        W = Wire(0, {::At(10000, 0), ::At(30000, 0)});
    }
    // Two PLC symbols of one component wired together, one I/O pin each with the same (empty)
    // function.
    std::pair<TGdrSymbol*, TGdrSymbol*> PlcPair()
    {
        TGdrSymbol* a = At(0, st_Plc, 1, 0, ::At(50000, 0), "A1");
        TGdrSymbol* b = At(0, st_Plc, 1, 0, ::At(70000, 0), "A1");
        Conn(a, 0)->SetIOStatusIndex(0x13);
        Conn(b, 0)->SetIOStatusIndex(0x13);
        Wire(0, {::At(50000, 0), ::At(70000, 0)});
        return {a, b};
    }
    TGdrSymbol* K1;
    TGdrSymbol* K2;
    TGdrLine* W;
};

} // namespace

TEST(DesignCheckTest, SymbolTextsAreCheckedOncePerSymbolAndOnlyForTheirClasses)
{
    modeltest::TEnglishTexts texts;
    TPair d;
    d.K1->SymbolTexts()->SetName({});
    TGdrSymbol* signal = d.At(0, st_Signal, 1, 0, At(30000, 0), "");
    TGdrSymbol* wireNo = d.At(0, st_WireNumber, 1, 0, At(20000, 0), "");
    d.W->AddLinePoint(At(20000, 0));
    d.Join();

    TDesignCheckOptions options = Only({dcMissingSymbolName, dcNotConnectedPin});
    auto found = Check(d.Drawing.get(), options);
    // Two pins in the table, one report; the signal gets no symbol checks, the wire number no
    // per-connection checks.
    std::vector<TObject*> unnamed = Objects(found, dcMissingSymbolName);
    std::sort(unnamed.begin(), unnamed.end());
    std::vector<TObject*> expected{d.K1, wireNo};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(unnamed, expected);
    for (const TFinding& f : found) {
        EXPECT_NE(f.Object, signal);
        EXPECT_NE(f.Object, TNetFixture::Conn(wireNo, 0));
    }

    // The class set decides: without wire numbers in the name set, only K1.
    options.MissingSymbolTextSymbolTypes[dcttName] = dcstOtherSymbols;
    found = Check(d.Drawing.get(), options);
    EXPECT_EQ(Objects(found, dcMissingSymbolName), std::vector<TObject*>{d.K1});
}

TEST(DesignCheckTest, NotConnectedPinsAndTheTwoLineForms)
{
    modeltest::TEnglishTexts texts;
    TPair d;
    // K3:1 lies inside the wire's segment, joined by a second wire ending there; K4:1 on the
    // wire's added vertex.
    d.W->AddLinePoint(At(30000, 10000));
    TGdrSymbol* k3 = d.At(0, st_Normal, 2, 0, At(20000, 0), "K3");
    d.Wire(0, {At(20000, 0), At(20000, -10000)});
    TGdrSymbol* k4 = d.At(0, st_Normal, 2, 0, At(30000, 10000), "K4");
    d.Join();
    TConnection* inside = TNetFixture::Conn(k3, 0);
    ASSERT_NE(inside->JointTo(), nullptr) << "the segment's inside is joined";
    auto found = Check(d.Drawing.get(), Only({dcNotConnectedPin}));
    std::vector<TObject*> reported = Objects(found, dcNotConnectedPin);
    const auto has = [&](TObject* O) {
        return std::find(reported.begin(), reported.end(), O) != reported.end();
    };
    EXPECT_TRUE(has(TNetFixture::Conn(d.K1, 0)));
    EXPECT_FALSE(has(TNetFixture::Conn(d.K1, 1)));
    EXPECT_TRUE(has(inside));
    EXPECT_FALSE(has(TNetFixture::Conn(k4, 0)));

    // Collected, a not-connected line is the message alone; a missing name gets page and
    // position but no name; other kinds get all three.
    TAddWarningString lines;
    TConnection* free = TNetFixture::Conn(d.K1, 0);
    const String msg = QStringLiteral("msg");
    lines.AddWarning(dcNotConnectedPin, free, d.Page(0), msg);
    lines.AddWarning(dcMissingSymbolName, d.K1, d.Page(0), msg);
    lines.AddWarning(dcSymbolsMissingType, d.K1, d.Page(0), msg);
    lines.AddWarning(dcNetUnreachableNet, d.W, nullptr, msg);
    lines.AddWarning(dcCablesCableOnJumper, nullptr, nullptr, msg);
    TStringList out;
    lines.GetStrings(&out);
    const String page = QStringLiteral(", ") + GetLanguageText(1660) + QStringLiteral(" 1");
    const String pos = FormatPoint2DText(d.K1->X, d.K1->Y, -1);
    const String wirePos = FormatPoint2DText(10000, 0, -1);
    EXPECT_EQ(TNetFixture::Lines(out), (QStringList{msg, msg + page + u' ' + pos,
                                                    msg + QStringLiteral(" K1") + page + u' ' + pos,
                                                    msg + u' ' + wirePos, msg}));
    EXPECT_EQ(out.Objects(0), free);
    EXPECT_EQ(lines.Count(), 5);
}

TEST(DesignCheckTest, PinNamesNeedALinkAndEqualPlcFunctionsAreReportedOnBothSymbols)
{
    modeltest::TEnglishTexts texts;
    TPair d;
    TNetFixture::Conn(d.K1, 0)->PinTexts()->SetPinName({});
    TNetFixture::Conn(d.K1, 1)->PinTexts()->SetPinName({});
    const auto [a, b] = d.PlcPair();
    d.Join();
    auto found = Check(d.Drawing.get(),
                       Only({dcMissingPinName, dcPLCMultibleIOAddress, dcPLCMissingIOAddress}));
    // K1:1 is free (no link), K1:2 is wired.
    EXPECT_EQ(Objects(found, dcMissingPinName), std::vector<TObject*>{TNetFixture::Conn(d.K1, 1)});
    std::vector<TObject*> twice = Objects(found, dcPLCMultibleIOAddress);
    std::sort(twice.begin(), twice.end());
    std::vector<TObject*> both{TNetFixture::Conn(a, 0), TNetFixture::Conn(b, 0)};
    std::sort(both.begin(), both.end());
    EXPECT_EQ(twice, both);
    EXPECT_EQ(Objects(found, dcPLCMissingIOAddress).size(), 2u);
}

// Each kind alone over one net list the caller keeps finds what the run of every kind finds of
// it: the point pass, which skips the pins when no kind of its own is on, misses none.
TEST(DesignCheckTest, EachKindAloneOverAKeptNetListFindsWhatEveryKindFinds)
{
    modeltest::TEnglishTexts texts;
    TPair d;
    d.K2->SymbolTexts()->SetName({});
    TNetFixture::Conn(d.K1, 0)->PinTexts()->SetPinName({});
    d.PlcPair();
    d.Wire(0, {At(90000, 0), At(110000, 0)});
    d.Join();
    TDesignCheckOptions all = Only({});
    for (TDesignCheckKind kind = 0; kind < DesignCheckKindCount; ++kind)
        if (kind != co_OptimizeDesign)
            all.CheckKinds.Include(kind);
    const auto everyKind = Check(d.Drawing.get(), all);
    Nets::TNetList kept(d.Drawing.get());
    kept.Options().ThroughTerminals = true;
    kept.Generate(true, false);
    int kinds = 0;
    for (TDesignCheckKind kind = 0; kind < DesignCheckKindCount; ++kind) {
        if (kind == co_OptimizeDesign)
            continue;
        SCOPED_TRACE(int(kind));
        std::vector<TFinding> alone;
        TDesignCheck(d.Drawing.get())
            .CheckNet(kept, Only({kind}),
                      [&](TDesignCheckKind K, TObject* O, TDocPage* P, const String& M) {
                          alone.push_back({K, O, P, M});
                      });
        std::vector<TFinding> expected;
        std::copy_if(everyKind.begin(), everyKind.end(), std::back_inserter(expected),
                     [kind](const TFinding& F) { return F.Kind == kind; });
        ASSERT_EQ(alone.size(), expected.size());
        for (std::size_t i = 0; i < alone.size(); ++i) {
            EXPECT_EQ(alone[i].Kind, expected[i].Kind);
            EXPECT_EQ(alone[i].Object, expected[i].Object);
            EXPECT_EQ(alone[i].Page, expected[i].Page);
            EXPECT_EQ(alone[i].Message, expected[i].Message);
        }
        kinds += alone.empty() ? 0 : 1;
    }
    // Symbol texts, free pins, pin names, PLC addresses and an unreachable wire among them.
    EXPECT_GE(kinds, 6);
}

TEST(DesignCheckTest, NetChecksOfSignalsLinksAndUnreachableWires)
{
    modeltest::TEnglishTexts texts;
    TNetFixture d(2);
    TGdrSymbol* k1 = d.At(0, st_Normal, 2, 1, At(0, 0), "K1");
    // Three wires from K1:2 to pins and two signals at one spot of its net.
    d.Wire(0, {At(0, 0), At(10000, 0)});
    d.Wire(0, {At(0, 0), At(0, 10000)});
    d.Wire(0, {At(0, 0), At(0, -10000)});
    d.At(0, st_Normal, 1, 0, At(0, 10000), "K2");
    d.At(0, st_Normal, 1, 0, At(0, -10000), "K3");
    d.At(0, st_Normal, 1, 0, At(10000, 0), "K4");
    TGdrSymbol* s1 = d.At(0, st_Signal, 1, 0, At(10000, 0), "L1");
    TGdrSymbol* s2 = d.At(0, st_Signal, 1, 0, At(10000, 0), "L1");
    // A wire that reaches no pin.
    TGdrLine* loose = d.Wire(1, {At(0, 0), At(5000, 0)});
    d.Join();
    auto found = Check(d.Drawing.get(), Only({dcConnsWireCountGreaterThan, dcSignalOnSignal,
                                              dcMultibleSignalsInNet, dcNetUnreachableNet}));
    EXPECT_EQ(Objects(found, dcConnsWireCountGreaterThan),
              std::vector<TObject*>{TNetFixture::Conn(k1, 1)});
    std::vector<TObject*> onSignal = Objects(found, dcSignalOnSignal);
    EXPECT_EQ(onSignal.size(), 2u);
    EXPECT_NE(onSignal[0], onSignal[1]);
    EXPECT_TRUE(Objects(found, dcMultibleSignalsInNet).empty()) << "same names";
    EXPECT_EQ(Objects(found, dcNetUnreachableNet), std::vector<TObject*>{loose});

    // A different name flags every signal of the net; on another page they do not overlap.
    s2->SymbolTexts()->SetName(QStringLiteral("L2"));
    d.Page(0)->Symbols()->Extract(s2);
    d.Page(1)->InsertSymbol(s2);
    found = Check(d.Drawing.get(), Only({dcSignalOnSignal, dcMultibleSignalsInNet}));
    EXPECT_TRUE(Objects(found, dcSignalOnSignal).empty());
    EXPECT_EQ(Objects(found, dcMultibleSignalsInNet).size(), 0u)
        << "a signal of another page is in another net";
    (void)s1;
}

namespace {

// One net per name, each of two components wired through a wire number; single-wire numbering.
// The wire-number symbols in net order.
std::vector<TObject*> NumberedNets(TNetFixture& d, std::initializer_list<const char*> ANames)
{
    std::vector<TObject*> numbers;
    int n = 0;
    for (const char* name : ANames) {
        const int y = n * 20000;
        d.At(0, st_Normal, 2, 1, At(0, y), QStringLiteral("K%1").arg(2 * n + 1));
        d.At(0, st_Normal, 2, 0, At(20000, y), QStringLiteral("K%1").arg(2 * n + 2));
        // The table takes wire ends only: the number sits where two wires meet.
        d.Wire(0, {At(0, y), At(10000, y)});
        d.Wire(0, {At(10000, y), At(20000, y)});
        numbers.push_back(d.At(0, st_WireNumber, 1, 0, At(10000, y), name));
        ++n;
    }
    d.Join();
    if (d.Drawing->WireNoData())
        d.Drawing->WireNoData()->SetSingleWire(true);
    return numbers;
}

} // namespace

TEST(DesignCheckTest, SingleWireDubletsAreFoundOnEachSymbolOfEqualNamesInTwoNets)
{
    modeltest::TEnglishTexts texts;
    TNetFixture d;
    NumberedNets(d, {"W101", "w101"});
    if (!d.Drawing->WireNoData())
        GTEST_SKIP() << "no wire-number settings";
    auto found = Check(d.Drawing.get(), Only({dcWireNoDublets}));
    ASSERT_EQ(Objects(found, dcWireNoDublets).size(), 2u);
    EXPECT_NE(found[0].Object, found[1].Object);
    EXPECT_EQ(found[0].Message, QStringLiteral("Same wire number (W101) on different wires"));
}

// Each symbol is reported once for every net of another wire that has its name, case ignored;
// a name of one net alone is not reported.
TEST(DesignCheckTest, SingleWireDubletsCountEveryMatchingNetOfAnotherWire)
{
    modeltest::TEnglishTexts texts;
    TNetFixture d;
    const std::vector<TObject*> numbers = NumberedNets(d, {"W101", "W7", "w101", "W101"});
    if (!d.Drawing->WireNoData())
        GTEST_SKIP() << "no wire-number settings";
    const auto found = Objects(Check(d.Drawing.get(), Only({dcWireNoDublets})), dcWireNoDublets);
    std::vector<TObject*> expected;
    for (const std::size_t n : {0u, 2u, 3u})
        expected.insert(expected.end(), 2, numbers[n]);
    EXPECT_EQ(found, expected);
}

TEST(DesignCheckTest, OemTypeOneChecksLineTextsOfAllWiresAndNamesOnce)
{
    modeltest::TEnglishTexts texts;
    TPair d;
    d.K2->SymbolTexts()->SetName(QStringLiteral("K1"));
    d.Join();
    const int oem = OemType();
    SetOemType(1);
    auto found = Check(d.Drawing.get(), Only({dcMissingLineName, dcDravo3DNonUniqueName}));
    SetOemType(oem);
    EXPECT_EQ(Objects(found, dcMissingLineName), std::vector<TObject*>{d.W});
    EXPECT_EQ(Objects(found, dcDravo3DNonUniqueName), (std::vector<TObject*>{d.K1, d.K2}));
    // Elsewhere a wire is checked by its links: a single line without texts is missing its name
    // too, the names are not compared.
    found = Check(d.Drawing.get(), Only({dcMissingLineName, dcDravo3DNonUniqueName}));
    EXPECT_TRUE(Objects(found, dcDravo3DNonUniqueName).empty());
}

TEST(DesignCheckTest, DoDesignCheckAddsParkedSignalsAndPassesFailuresOn)
{
    modeltest::TEnglishTexts texts;
    TPair d;
    // A signal joined to nothing.
    TGdrSymbol* signal = d.At(0, st_Signal, 1, 0, At(90000, 90000), "L1");
    d.Join();
    TStringList lines;
    int count = 0;
    EXPECT_TRUE(DoDesignCheck(d.Drawing.get(), Only({dcParkedLine}), &lines, count));
    EXPECT_EQ(count, lines.Count());
    bool parkedSignal = false;
    for (int i = 0; i < lines.Count(); ++i)
        parkedSignal = parkedSignal || lines.Objects(i) == signal;
    EXPECT_TRUE(parkedSignal) << TNetFixture::Lines(lines).join(u'\n').toStdString();

    // A failure inside the checker ends the run and reaches the caller, nothing leaks.
    lines.Clear();
    const TOnProgress fail = [](Integer, bool&, const String&) {
        throw EConvertError(QStringLiteral("damaged"));
    };
    EXPECT_THROW(DoDesignCheck(d.Drawing.get(), Only({dcParkedLine}), &lines, count, fail),
                 EConvertError);

    // Stopped: the lines so far, no net build.
    lines.Clear();
    bool aborted = false;
    const TOnProgress stop = [](Integer, bool& AAbort, const String&) { AAbort = true; };
    DoDesignCheck(d.Drawing.get(), Only({dcParkedLine, dcNotConnectedPin}), &lines, count, stop,
                  &aborted);
    EXPECT_TRUE(aborted);
    EXPECT_EQ(lines.Count(), 0);
}
