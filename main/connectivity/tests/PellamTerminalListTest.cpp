/*
 * Builds small drawings in memory and checks the rows a terminal list makes from them. Symbols and
 * wires go into the fixture's drawing first, and only then is a list created on it and updated, so
 * that the update meets the finished wiring. A row joins the external and the internal side of one
 * terminal; each side has the terminal's own pin and the component reached from it, which is null
 * where nothing is reached. The list receives the drawing as a plain pointer, so the drawing has
 * to outlive it. The last test skips the drawing search and hands links straight to the pair list.
 */
#include "NetDrawing.h"

#include "connectivity/DrawingPointTable.h"
#include "connectivity/NetPoint.h"
#include "connectivity/PellamTerminalList.h"
#include "symbols/IOStatus.h"

#include <gtest/gtest.h>

using conntest::TNetDrawing;

namespace {

// Both bytes have the same lower four bits and differ only in the upper four, which here tell the
// external from the internal pin.
constexpr Byte External = 0x12; // ET
constexpr Byte Internal = 0x22; // IT

class PellamTerminalListTest : public cadtest::DrawingFileTest {
protected:
    // The entry "0" selects a terminal whatever its layer: in GroupLayersChooseTheTerminals the
    // same terminal is found by "0" and by "1", but not by "5" alone.
    PellamTerminalListTest() { FAllLayers.Add(QStringLiteral("0")); }

    // A terminal -X1 with its sub name; pin 1 (index 0) external, pin 2 internal.
    TGdrSymbol* Terminal(T3DLongPoint APos, const String& ASubName)
    {
        TGdrSymbol* t = D.Place(0, st_Terminal, 2, APos, "-X1", ASubName);
        TNetDrawing::Conn(t, 0)->SetIOStatusIndex(External);
        TNetDrawing::Conn(t, 1)->SetIOStatusIndex(Internal);
        return t;
    }
    // Fills in the arguments few tests vary: no single terminal, both page bounds open (-1) and no
    // filter. A null ALayers is replaced by FAllLayers, so a test that needs a null layer list has
    // to call the list's own Update.
    void Update(TPellamTerminalList& AList, TIntExtStatus AStatus = ie_Both,
                bool AOncePerSignal = false, bool AShowSignal = false,
                const TStringList* ALayers = nullptr)
    {
        AList.Update(nullptr, AOncePerSignal, AShowSignal, -1, -1, ALayers ? ALayers : &FAllLayers,
                     {}, AStatus);
    }
    static TGdrSymbol* SymbolOf(const TPageNetPoint* APoint)
    {
        // A side without a component has a null point; passing the null on makes a comparison fail
        // instead of crashing the test.
        return APoint ? APoint->Symbol() : nullptr;
    }

    TNetDrawing D;
    TStringList FAllLayers;
};

} // namespace

TEST_F(PellamTerminalListTest, ATerminalBetweenMotorAndRelayGivesOneRow)
{
    TGdrSymbol* t = Terminal({100000, 100000, 0}, "1");
    TGdrSymbol* motor = D.Place(0, st_Normal, 2, {40000, 100000, 0}, "-M1");
    TGdrSymbol* relay = D.Place(0, st_Normal, 2, {160000, 100000, 0}, "-K1");
    D.Wire(0, {D.Pin(t, 0), D.Pin(motor, 1)});
    D.Wire(0, {D.Pin(t, 1), D.Pin(relay, 0)});
    TPellamTerminalList list(D.Drawing.get());
    Update(list);
    ASSERT_EQ(list.Count(), 1);
    const TTermData* row = list.Items(0);
    EXPECT_EQ(SymbolOf(row->OutConn()), t);
    EXPECT_EQ(row->OutConn()->Connection(), TNetDrawing::Conn(t, 0));
    EXPECT_EQ(row->OutConn()->Page(), D.Page(0));
    EXPECT_EQ(SymbolOf(row->ExtComp()), motor);
    EXPECT_EQ(row->ExtComp()->Connection(), TNetDrawing::Conn(motor, 1));
    EXPECT_EQ(row->InConn()->Connection(), TNetDrawing::Conn(t, 1));
    EXPECT_EQ(SymbolOf(row->InComp()), relay);
    // The terminal separates its two sides, so each side has a net index of its own. Zero is a
    // valid index; -1 marks a side without one, as the external-only list below shows.
    EXPECT_GE(row->ExtPellamNetIndex, 0);
    EXPECT_GE(row->InPellamNetIndex, 0);
    EXPECT_NE(row->ExtPellamNetIndex, row->InPellamNetIndex);
    EXPECT_EQ(list.GetTermData(td_OutConn, 0, false), row->OutConn());
    // The list holds terminals as its components; the motor shows up only as the far end of a row.
    EXPECT_TRUE(list.List().ComponentExists(t));
    EXPECT_FALSE(list.List().ComponentExists(motor));

    // Only the external side: the internal one keeps the terminal's connection alone.
    TPellamTerminalList external(D.Drawing.get());
    Update(external, ie_External);
    ASSERT_EQ(external.Count(), 1);
    EXPECT_EQ(SymbolOf(external.Items(0)->ExtComp()), motor);
    EXPECT_EQ(external.Items(0)->InComp(), nullptr);
    EXPECT_EQ(external.Items(0)->InConn()->Connection(), TNetDrawing::Conn(t, 1));
    // The relay is still wired to this pin in the drawing, so the null component and the -1 come
    // from the status passed to Update, not from an open pin.
    EXPECT_EQ(external.Items(0)->InPellamNetIndex, -1);
}

TEST_F(PellamTerminalListTest, TwoWiresOnOnePinGiveTwoRows)
{
    TGdrSymbol* t = Terminal({100000, 100000, 0}, "1");
    TGdrSymbol* m1 = D.Place(0, st_Normal, 2, {40000, 100000, 0}, "-M1");
    TGdrSymbol* m2 = D.Place(0, st_Normal, 2, {40000, 150000, 0}, "-M2");
    // Both wires start at the same external pin. Each link needs a row of its own, so the
    // terminal's pin is repeated in the second row while only the component changes.
    D.Wire(0, {D.Pin(t, 0), D.Pin(m1, 1)});
    D.Wire(0, {D.Pin(t, 0), D.Pin(m2, 1)});
    TPellamTerminalList list(D.Drawing.get());
    Update(list);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(SymbolOf(list.Items(0)->ExtComp()), m1);
    EXPECT_EQ(SymbolOf(list.Items(1)->ExtComp()), m2);
    EXPECT_EQ(list.Items(1)->OutConn()->Connection(), TNetDrawing::Conn(t, 0));
    // Pins are printed counting from one: the motor's pin index 1 appears as 2. The internal pin
    // has no wire, so only the colons follow the I.
    EXPECT_EQ(list.GetDebugString(), "[ -X1:1  E:-M1:2 I::,-X1:1  E:-M2:2 I:: ]");
}

TEST_F(PellamTerminalListTest, JumperedTerminalsShareTheirJumperNumber)
{
    std::vector<TGdrSymbol*> terminals;
    for (int i = 0; i < 3; ++i)
        terminals.push_back(Terminal({100000 + i * 20000, 100000, 0}, QString::number(i + 1)));
    // Chains the external pins, 0 to 1 and 1 to 2. The middle terminal thus has two links on one
    // pin and still gets a single row, unlike two plain wires on one pin.
    for (int i = 0; i < 2; ++i)
        D.Wire(0, {D.Pin(terminals[size_t(i)], 0), D.Pin(terminals[size_t(i) + 1], 0)})
            ->SetJumperLink(true);
    TPellamTerminalList list(D.Drawing.get());
    Update(list);
    ASSERT_EQ(list.Count(), 3);
    // The number itself is not fixed by the test, only that it is above zero and equal in all
    // three rows; zero stands for a side without a jumper, as on the internal pins.
    const Integer number = list.Items(0)->ExtJumperLink;
    EXPECT_GT(number, 0);
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(list.Items(r)->ExtJumperLink, number) << r;
        // The end terminals have the same position value as the middle one, and so does the
        // internal side without a jumper. Whether a side is jumpered is therefore read from the
        // link number, not from the position.
        EXPECT_EQ(list.Items(r)->ExtJumperLinkPos, jp_Midle) << r;
        EXPECT_EQ(list.Items(r)->InJumperLink, 0) << r;
        EXPECT_EQ(list.Items(r)->InOutJumperLinkPos, jp_Midle) << r;
        EXPECT_EQ(list.Items(r)->ExtComp(), nullptr) << r; // a jumper is no wire to a component
    }
}

TEST_F(PellamTerminalListTest, OncePerSignalKeepsOneLinkAsStopSignal)
{
    // The terminal's external pin reaches two motors through one node carrying signal L1.
    TGdrSymbol* t = Terminal({100000, 100000, 0}, "1");
    TGdrSymbol* m1 = D.Place(0, st_Normal, 2, {20000, 60000, 0}, "-M1");
    TGdrSymbol* m2 = D.Place(0, st_Normal, 2, {20000, 160000, 0}, "-M2");
    TGdrSymbol* l1 = D.Place(0, st_Signal, 1, {62000, 100000, 0}, "L1");
    // The wires meet at the signal's only pin, so the signal symbol itself is the node between the
    // terminal and both motors.
    const T3DLongPoint node = D.Pin(l1, 0);
    D.Wire(0, {D.Pin(t, 0), node});
    D.Wire(0, {node, D.Pin(m1, 1)});
    D.Wire(0, {node, D.Pin(m2, 1)});
    TPellamTerminalList all(D.Drawing.get());
    Update(all);
    EXPECT_EQ(all.Count(), 2);

    TPellamTerminalList once(D.Drawing.get());
    Update(once, ie_Both, true);
    ASSERT_EQ(once.Count(), 1);
    // The two links are reduced to one, and the flag with the signal symbol records where the
    // search was cut short. Which motor remains is left open on purpose by the check below.
    EXPECT_TRUE(once.Items(0)->ExtIsStopSignal);
    EXPECT_EQ(once.Items(0)->ExtSignal(), l1);
    const TGdrSymbol* kept = SymbolOf(once.Items(0)->ExtComp());
    EXPECT_TRUE(kept == m1 || kept == m2);

    TPellamTerminalList shown(D.Drawing.get());
    Update(shown, ie_Both, true, true);
    ASSERT_EQ(shown.Count(), 1);
    // With the signal shown as well, the signal symbol takes the motor's place as the external
    // component, and its own pin is the connection.
    EXPECT_EQ(SymbolOf(shown.Items(0)->ExtComp()), l1);
    EXPECT_EQ(shown.Items(0)->ExtComp()->Connection(), TNetDrawing::Conn(l1, 0));
}

TEST_F(PellamTerminalListTest, GroupLayersChooseTheTerminals)
{
    TGdrSymbol* t = Terminal({100000, 100000, 0}, "1");
    TGdrSymbol* motor = D.Place(0, st_Normal, 2, {40000, 100000, 0}, "-M1");
    D.Wire(0, {D.Pin(t, 0), D.Pin(motor, 1)});
    struct TCase {
        QStringList Layers;
        bool Listed;
        int Rows;
    };
    // The terminal is found as soon as one listed layer fits, so "5" with "1" gives a row and "5"
    // alone none. The last case passes a null list rather than an empty one and gives no row
    // either.
    for (const TCase& c : {TCase{{"5"}, true, 0}, TCase{{"5", "1"}, true, 1}, TCase{{"0"}, true, 1},
                           TCase{{}, false, 0}}) {
        TStringList layers;
        for (const QString& layer : c.Layers)
            layers.Add(layer);
        TPellamTerminalList list(D.Drawing.get());
        list.Update(nullptr, false, false, -1, -1, c.Listed ? &layers : nullptr, {}, ie_Both);
        EXPECT_EQ(list.Count(), c.Rows) << c.Layers.join(u',').toStdString();
    }
    // One terminal handed over alone, whatever the layers; a page bound beyond it, none.
    TPellamTerminalList alone(D.Drawing.get());
    alone.Update(t, false, false, -1, -1, nullptr, {}, ie_Both);
    EXPECT_EQ(alone.Count(), 1);
    TPellamTerminalList bounded(D.Drawing.get());
    // The terminal is on page 0 and the lower bound is 1, so it falls outside; the -1 leaves the
    // upper end open.
    bounded.Update(nullptr, false, false, 1, -1, &FAllLayers, {}, ie_Both);
    EXPECT_EQ(bounded.Count(), 0);
    TPellamTerminalList refused(D.Drawing.get());
    // The filter refuses whatever it is asked about, so a terminal that the layers and pages would
    // accept gives no row.
    refused.Update(
        nullptr, false, false, -1, -1, &FAllLayers,
        [](const TCompDataStrings&, const TCompDataTypes&) { return false; }, ie_Both);
    EXPECT_EQ(refused.Count(), 0);
}

TEST_F(PellamTerminalListTest, ALinkWithoutAPairOfItsPinNameRaisesAndNamesIt)
{
    TGdrSymbol* t = Terminal({100000, 100000, 0}, "7");
    TInOutPairList pairs;
    pairs.Add({t, 1}, {}); // only the internal pin "2"
    TNetLink link;
    VirIdov::TPin pin;
    pin.Handle = HandleOf(t);
    pin.PinIndex = 0;
    // The link keeps plain pointers to the local pin, which therefore has to live as long as the
    // link is used. Both ends name the same terminal pin.
    link.Link.Pin0 = &pin;
    link.Link.Pin1 = &pin;
    try {
        pairs.TakeLink(link, eiExternal, "4");
        ADD_FAILURE() << "no error";
    } catch (const EConvertError& e) {
        // The page text is passed in only to appear in the message, and pin index 0 is reported as
        // pin 1.
        EXPECT_EQ(e.Message(), "InOutPair not found (" + t->GetDebugString() + ", page 4, pin 1)");
    }
    // The failed call leaves the list as it was, with no half-made pair added.
    EXPECT_EQ(pairs.Count(), 1);
    // A second link on a taken pin goes to a copy of the pair, right behind it.
    pairs.Add({}, {t, 0});
    // The new pair is at index 1 and has its output pin set. The first call fills its free output
    // link; the second finds it taken and inserts the copy at index 2, which keeps the same output
    // pin.
    pairs.TakeLink(link, eiExternal, "4");
    pairs.TakeLink(link, eiExternal, "4");
    ASSERT_EQ(pairs.Count(), 3);
    EXPECT_TRUE(pairs.Items(1)->OutputLink);
    EXPECT_TRUE(pairs.Items(2)->OutputLink);
    EXPECT_EQ(pairs.Items(2)->OutputTermPin, (TSymbolPin{t, 0}));
}
