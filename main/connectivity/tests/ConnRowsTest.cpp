/*
 * Tests the row objects that collect connection points for terminals, PLC symbols, pins, cable
 * cores and nets. Each test places symbols on a drawing, feeds their connections to a row through
 * its Update method, one slot per call, and reads the slots back as points or texts. Call order
 * matters: a slot that is already filled usually keeps its first value, and an empty slot may be
 * answered from another one. The tests therefore check both what was stored and what is found by
 * fallback.
 */
#include "NetDrawing.h"

#include "connectivity/ConnRows.h"
#include "connectivity/NetPoint.h"
#include "foundation/Language.h"

#include <gtest/gtest.h>

using conntest::TNetDrawing;

namespace {

class ConnRowsTest : public cadtest::DrawingFileTest {
protected:
    // The sub-group index also sets the height, so terminals with different indexes do not
    // overlap: index 7 lands at y = 100000 + 7 * 10000 = 170000.
    TGdrSymbol* Terminal(const String& AName, Integer ASubGroup)
    {
        TGdrSymbol* t = D.Place(0, st_Terminal, 2, {100000, 100000 + ASubGroup * 10000, 0}, AName);
        t->SetSubGroupIndex(ASubGroup);
        return t;
    }
    // AIndex counts from 0 while the default pin names count from 1, so index 1 is the pin that
    // reads "2".
    static TPinTexts* Pins(TGdrSymbol* ASymbol, int AIndex)
    {
        return TNetDrawing::Conn(ASymbol, AIndex)->PinTexts();
    }

    // gtest builds a new fixture for each test, so symbols placed in one test never reach another.
    TNetDrawing D;
};

} // namespace

TEST_F(ConnRowsTest, AnInnerOnlyTerminalRowAnswersFromItsInnerPoint)
{
    TGdrSymbol* t = Terminal("-X2", 7);
    t->SymbolTexts()->SetSymbType("UK5");
    ASSERT_NE(Pins(t, 1), nullptr);
    TTermData row;
    row.UpdateTermData(td_InConn, D.Page(0), {}, false, false, TNetDrawing::Conn(t, 1), t);
    EXPECT_EQ(row.StringFullName(), "-X2");
    EXPECT_EQ(row.FullName(), "-X2");
    EXPECT_EQ(row.StringType(), "UK5");
    EXPECT_EQ(row.StringPinName(), "2");
    EXPECT_EQ(row.StringPosNo(), "7");
    // The flag allows the fallback: with true the empty outer slot is answered by the inner point,
    // with false it stays null.
    EXPECT_EQ(row.GetTermData(td_OutConn, true), row.InConn());
    EXPECT_EQ(row.GetTermData(td_OutConn, false), nullptr);

    // An outer pin without a pin function shows the inner one's.
    TGdrSymbol* u = Terminal("-X3", 1);
    Pins(u, 0)->SetPinFunction({});
    Pins(u, 1)->SetPinFunction("L1");
    TTermData both;
    both.UpdateTermData(td_OutConn, D.Page(0), {}, false, false, TNetDrawing::Conn(u, 0), u);
    both.UpdateTermData(td_InConn, D.Page(0), {}, false, false, TNetDrawing::Conn(u, 1), u);
    EXPECT_EQ(both.StringPinName(), "1");
    // Makes sure the inner pin really took the function, so a failure on the next line can only
    // come from the row.
    ASSERT_EQ(Pins(u, 1)->PinFunction(), "L1");
    EXPECT_EQ(both.StringPinFunction(), "L1");
    // A row that was never updated holds no point and must still give an empty text.
    EXPECT_EQ(TConnData().StringPinFunction(), "");
}

TEST_F(ConnRowsTest, AForcedUpdateMovesTheTerminalPointItself)
{
    TGdrSymbol* a = Terminal("-X1", 1);
    TGdrSymbol* b = Terminal("-X1", 2);
    TNetDrawing two(2);
    TTermData row;
    row.UpdateTermData(td_OutConn, D.Page(0), "9", false, true, TNetDrawing::Conn(a, 0), a);
    // Kept to show below that a forced update refills this same object, so pointers handed out
    // earlier see the new symbol, connection and page.
    TPageNetPoint* point = row.OutConn();
    // Without the force flag the filled slot ignores the call, and the row still points to a.
    row.UpdateTermData(td_OutConn, two.Page(1), {}, false, false, TNetDrawing::Conn(b, 0), b);
    EXPECT_EQ(row.OutConn()->Symbol(), a);
    row.UpdateTermData(td_OutConn, two.Page(1), {}, true, false, TNetDrawing::Conn(b, 0), b);
    EXPECT_EQ(row.OutConn(), point);
    EXPECT_EQ(point->Symbol(), b);
    EXPECT_EQ(point->Connection(), TNetDrawing::Conn(b, 0));
    EXPECT_EQ(point->Page(), two.Page(1));
    EXPECT_EQ(point->PinName(), "9"); // the override stays
    // Components keep their first value whatever the flag.
    row.UpdateTermData(td_ExtComp, D.Page(0), {}, false, false, TNetDrawing::Conn(a, 1), a);
    row.UpdateTermData(td_ExtComp, D.Page(0), {}, true, false, TNetDrawing::Conn(b, 1), b);
    EXPECT_EQ(row.ExtComp()->Symbol(), a);
}

TEST_F(ConnRowsTest, PLCRowsFallBackToTheReferenceAndTheLastTerminalOfThePath)
{
    TGdrSymbol* ref = D.Place(0, st_PlcRef, 2, {50000, 50000, 0}, "-A1");
    TGdrSymbol* cable = D.Place(0, st_Cable, 2, {80000, 50000, 0}, "-W1");
    TGdrSymbol* terminal = Terminal("-X1", 1);
    TPLCData row;
    row.UpdatePLCData(pd_PLCRef, D.Page(0), TNetDrawing::Conn(ref, 0), ref);
    // No pd_PLC point was ever stored, so the reference answers for it.
    EXPECT_EQ(row.GetPLCData(pd_PLC), row.PLCRef());
    EXPECT_EQ(row.FullName(), "-A1");
    EXPECT_EQ(row.GetPLCData(pd_ToComp), nullptr);

    // The same cable core twice on one path is listed once; a terminal on it is the target.
    row.UpdatePLCData(pd_Path, D.Page(0), TNetDrawing::Conn(cable, 0), cable);
    row.UpdatePLCData(pd_Path, D.Page(0), TNetDrawing::Conn(cable, 0), cable);
    row.UpdatePLCData(pd_Path, D.Page(0), TNetDrawing::Conn(cable, 1), cable);
    ASSERT_EQ(row.Path()->Count(), 2);
    EXPECT_EQ(row.GetPLCData(pd_ToComp), nullptr);
    row.UpdatePLCData(pd_Path, D.Page(0), TNetDrawing::Conn(terminal, 0), terminal);
    // Core 1 comes again with the terminal in between, so comparing with the last entry alone
    // would not catch it. The count stays at 3: core 0, core 1, terminal, which puts the terminal
    // at index 2.
    row.UpdatePLCData(pd_Path, D.Page(0), TNetDrawing::Conn(cable, 1), cable);
    ASSERT_EQ(row.Path()->Count(), 3);
    EXPECT_EQ(row.GetPLCData(pd_ToComp), row.Path()->GetItem(2));
}

TEST_F(ConnRowsTest, ConnectionRowsTellWhetherTheirPinIsJoined)
{
    TGdrSymbol* k = D.Place(0, st_Normal, 2, {40000, 40000, 0}, "-K1");
    TGdrSymbol* m = D.Place(0, st_Normal, 2, {40000, 90000, 0}, "-M1");
    // Only the first pins are wired; the second pin of -K1 stays free and serves as the open case.
    D.Wire(0, {D.Pin(k, 0), D.Pin(m, 0)});
    D.Page(0)->CreateJoins();
    TConnsData joined;
    joined.UpdateConnsData(cd_Conn, D.Page(0), {}, false, TNetDrawing::Conn(k, 0), k);
    TConnsData open;
    open.UpdateConnsData(cd_Conn, D.Page(0), {}, false, TNetDrawing::Conn(k, 1), k);
    EXPECT_EQ(joined.StringConnected(), GetLanguageTextNoHotkey(54));
    EXPECT_EQ(open.StringConnected(), GetLanguageTextNoHotkey(55));
    // If both language texts were equal, for instance both empty, the two checks above would pass
    // without telling joined from open.
    EXPECT_NE(open.StringConnected(), joined.StringConnected());
    EXPECT_EQ(open.FullName(), ""); // connection rows form one run
    EXPECT_EQ(open.StringFullName(), "-K1");
}

TEST_F(ConnRowsTest, CableCoresCountTheirCableAndNetRowsCopyTheirPoints)
{
    TGdrSymbol* cable = D.Place(0, st_Cable, 2, {80000, 50000, 0}, "-W1");
    cable->SetSubGroupIndex(5);
    TCableData core;
    core.UpdateCableData(cd_Cable, D.Page(0), "BK", true, TNetDrawing::Conn(cable, 0), cable);
    // The second core passes false and no name: the used count stays at 1, the first name "BK"
    // stays, and the total is the cable's sub-group index, 5.
    core.UpdateCableData(cd_Cable, D.Page(0), {}, false, TNetDrawing::Conn(cable, 1), cable);
    EXPECT_EQ(core.WireCount, 5);
    EXPECT_EQ(core.UsedWires, 1);
    EXPECT_EQ(core.StringPinName(), "BK");
    EXPECT_EQ(core.GetCableData(cd_Cable), core.Cable());

    TPageNetPoint point(D.Page(0), TNetDrawing::Conn(cable, 0), cable);
    TNetData net;
    net.Signal = "L1";
    net.UpdateNetData(nd_FromComp, &point);
    // The row holds a point of its own with the same connection, not the address of the caller's
    // local one.
    EXPECT_NE(net.FromComp(), &point);
    EXPECT_EQ(net.FromComp()->Connection(), point.Connection());
    String text = "untouched";
    // An unfilled field leaves the text as it was, so a caller has to set a starting value before
    // the call.
    net.GetNetDataStr(nd_ToComp, text);
    EXPECT_EQ(text, "untouched");
    net.GetNetDataStr(nd_Signal, text);
    EXPECT_EQ(text, "L1");
    EXPECT_EQ(net.StringFullName(), "");
    EXPECT_EQ(net.GetDataFields(), nullptr);
}
