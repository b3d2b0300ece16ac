/*
 * Checks the point-to-point links that TPellamLinkList derives from a drawing: which links it
 * holds, which end comes first and in what order they stand. A test places symbols and wires in D,
 * sets any drawing option, and then calls Update, which fills the list. Update takes a null
 * pointer or a TConnMaster whose settings filter, sort or group the items. The results are read by
 * item index, and a test that compares settings uses a new list for each.
 */
#include "NetDrawing.h"

#include "connectivity/NetPoint.h"
#include "connectivity/PellamLinkList.h"
#include "document/ListMaster.h"
#include "model/WireNoData.h"
#include "symbols/NameText.h"

#include <gtest/gtest.h>

using conntest::TNetDrawing;

namespace {

// "from:pin-to:pin" of an item, by the symbols' names.
QString ItemText(const TPellamLinkList& AList, int AIndex)
{
    // A missing point, or one without a symbol, becomes "?", so a wrong item shows as readable
    // text in the failed comparison instead of crashing the test.
    const auto side = [&](TNetDataType AKind) {
        const TPageNetPoint* p = AList.GetNetData(AKind, AIndex);
        return p && p->Symbol() ? p->SymbolName() + u':' + p->PinName() : QStringLiteral("?");
    };
    return side(nd_FromComp) + u' ' + side(nd_ToComp);
}

QStringList Items(const TPellamLinkList& AList)
{
    QStringList items;
    for (int i = 0; i < AList.Count(); ++i)
        items << ItemText(AList, i);
    return items;
}

class PellamLinkListTest : public cadtest::DrawingFileTest {
protected:
    TNetDrawing D;
};

} // namespace

TEST_F(PellamLinkListTest, OneWireGivesOneItem)
{
    TGdrSymbol* b = D.Place(0, st_Normal, 1, {100000, 100000, 0}, "-B");
    TGdrSymbol* a = D.Place(0, st_Normal, 1, {50000, 100000, 0}, "-A");
    // B is placed first and the wire is drawn from B to A, so the A-first order expected below
    // cannot come from the order of drawing.
    TGdrLine* wire = D.Wire(0, {D.Pin(b, 0), D.Pin(a, 0)});
    TPellamLinkList list(D.Drawing.get());
    list.Update(nullptr);
    ASSERT_EQ(list.Count(), 1);
    const TPellamLinkListItem* item = list.Items(0);
    EXPECT_EQ(item->NetId(), 0);
    EXPECT_FALSE(item->IsCable());
    EXPECT_FALSE(item->IsJumperLink());
    // The lower point first.
    EXPECT_EQ(ItemText(list, 0), "-A:1 -B:1");
    EXPECT_EQ(list.GetNetData(nd_FromComp, 0)->Page(), D.Page(0));
    EXPECT_EQ(list.GetNetData(nd_FromComp, 0)->PageIndex(), 0);
    EXPECT_EQ(list.GetNetData(nd_FromComp, 0)->Connection(), TNetDrawing::Conn(a, 0));
    EXPECT_EQ(list.GetPartLines(0), (std::vector<TGdrLine*>{wire}));
    // No part line: the first line stands for the link's line data.
    bool mismatch = true;
    EXPECT_EQ(list.GetPartLine(0, tt_SymbolName, mismatch), wire);
    EXPECT_FALSE(mismatch);
    // Absent data comes back in two forms: a point kind yields a point whose symbol is null, a
    // text kind yields a null pointer. An index past the end gives null or an empty name and
    // raises nothing.
    EXPECT_EQ(list.GetNetData(nd_WireNo, 0)->Symbol(), nullptr);
    EXPECT_EQ(list.GetNetDataStr(nd_Signal, 0), nullptr);
    EXPECT_EQ(list.GetNetData(nd_FromComp, 1), nullptr);
    EXPECT_EQ(list.GetNetName(1), QString());
}

TEST_F(PellamLinkListTest, TheWrongKindOfDataRaises)
{
    TGdrSymbol* a = D.Place(0, st_Normal, 2, {50000, 100000, 0}, "-A");
    TGdrSymbol* s = D.Place(0, st_Signal, 1, {80000, 100000, 0}, "L1");
    TGdrSymbol* b = D.Place(0, st_Normal, 2, {120000, 100000, 0}, "-B");
    D.Wire(0, {D.Pin(a, 1), D.Pin(s, 0)});
    D.Wire(0, {D.Pin(s, 0), D.Pin(b, 0)});
    TPellamLinkList list(D.Drawing.get());
    list.Update(nullptr);
    // The signal lies between the two wires but is no end of a link: A to B stays one item, and
    // the signal supplies both its net name and its link name.
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.GetNetName(0), "L1");
    EXPECT_EQ(list.GetLinkName(0), "L1");
    const TNameText* name = list.GetNetDataStr(nd_Signal, 0);
    ASSERT_NE(name, nullptr);
    // Compares addresses: the list hands out the symbol's own text object, not a copy.
    EXPECT_EQ(name, s->SymbolTexts()->NameText());
    try {
        list.GetNetData(nd_Signal, 0);
        ADD_FAILURE() << "no error";
    } catch (const EInvalidOpException& e) {
        EXPECT_EQ(e.Message(), "Not a TPageNetPoint");
    }
    try {
        list.GetNetDataStr(nd_ToComp, 0);
        ADD_FAILURE() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Not a string");
    }
    // Items raises on an index past the end, where GetNetData answers with null.
    EXPECT_THROW(list.Items(1), EListError);
}

TEST_F(PellamLinkListTest, ALinkThroughACableCoreGoesWithExcludeCables)
{
    TGdrSymbol* a = D.Place(0, st_Normal, 2, {50000, 100000, 0}, "-A");
    TGdrSymbol* w = D.Place(0, st_Cable, 2, {80000, 100000, 0}, "-W1");
    TGdrSymbol* b = D.Place(0, st_Normal, 2, {120000, 100000, 0}, "-B");
    // Both wires end on pin 0 of the cable, so the way through the core forms one item, whose
    // cable wire is the pair of w and pin index 0.
    D.Wire(0, {D.Pin(a, 1), D.Pin(w, 0)});
    D.Wire(0, {D.Pin(w, 0), D.Pin(b, 0)});
    TPellamLinkList kept(D.Drawing.get());
    kept.Update(nullptr);
    ASSERT_EQ(kept.Count(), 1);
    EXPECT_TRUE(kept.Items(0)->IsCable());
    EXPECT_EQ(kept.GetCableWire(0), (TSymbolPin{w, 0}));
    for (const int outside : {-1, kept.Count()})
        EXPECT_EQ(kept.GetCableWire(outside), (TSymbolPin{nullptr, 0})) << outside;

    TConnMaster settings(pf_Normal);
    settings.SetExcludeCables(true);
    TPellamLinkList excluded(D.Drawing.get());
    excluded.Update(&settings);
    // The link through the core disappears whole; it is not cut into A to W1 and W1 to B.
    EXPECT_EQ(excluded.Count(), 0);
}

TEST_F(PellamLinkListTest, SingleWireGivesEachLinkItsOwnWireNumber)
{
    // -A — 101 — -B — 102 — -C, each wire number between two wires.
    TGdrSymbol* a = D.Place(0, st_Normal, 2, {50000, 100000, 0}, "-A");
    TGdrSymbol* n1 = D.Place(0, st_WireNumber, 1, {80000, 100000, 0}, "101");
    TGdrSymbol* b = D.Place(0, st_Normal, 2, {120000, 100000, 0}, "-B");
    TGdrSymbol* n2 = D.Place(0, st_WireNumber, 1, {160000, 100000, 0}, "102");
    TGdrSymbol* c = D.Place(0, st_Normal, 2, {200000, 100000, 0}, "-C");
    D.Wire(0, {D.Pin(a, 1), D.Pin(n1, 0)});
    D.Wire(0, {D.Pin(n1, 0), D.Pin(b, 0)});
    D.Wire(0, {D.Pin(b, 0), D.Pin(n2, 0)});
    D.Wire(0, {D.Pin(n2, 0), D.Pin(c, 0)});
    struct TCase {
        bool SingleWire;
        TGdrSymbol* Second;
    };
    // Both inner wires meet on pin 1 of B, so the chain is one net with two links. Without
    // SingleWire both links report 101; with it the second reports 102.
    for (const TCase& t : {TCase{false, n1}, TCase{true, n2}}) {
        D.Drawing->WireNoData()->SetSingleWire(t.SingleWire);
        TPellamLinkList list(D.Drawing.get());
        list.Update(nullptr);
        ASSERT_EQ(list.Count(), 2) << t.SingleWire;
        EXPECT_EQ(list.GetNetData(nd_WireNo, 0)->Symbol(), n1) << t.SingleWire;
        EXPECT_EQ(list.GetNetData(nd_WireNo, 1)->Symbol(), t.Second) << t.SingleWire;
    }
}

TEST_F(PellamLinkListTest, SortKindsOrderAndGroupTheItems)
{
    // C right below A: in point order C comes first (C–A), from the top of the page A does.
    TGdrSymbol* a = D.Place(0, st_Normal, 4, {50000, 150000, 0}, "-A");
    TGdrSymbol* c = D.Place(0, st_Normal, 2, {50000, 100000, 0}, "-C");
    TGdrSymbol* b = D.Place(0, st_Normal, 2, {150000, 150000, 0}, "-B");
    D.Wire(0, {D.Pin(a, 1), D.Pin(b, 0)});
    D.Wire(0, {D.Pin(c, 1), D.Pin(a, 3)});
    // No wire numbers: every item equals every other, the nets' order stays.
    TPellamLinkList plain(D.Drawing.get());
    plain.Update(nullptr);
    EXPECT_EQ(Items(plain), (QStringList{"-C:2 -A:4", "-A:2 -B:1"}));

    TConnMaster byPosition(pf_Normal);
    // Kind 2 also turns an item around so that it starts at the shared symbol: "-C:2 -A:4" becomes
    // "-A:4 -C:2", and both items now begin at A.
    byPosition.SetDataNo(2);
    TPellamLinkList grouped(D.Drawing.get());
    grouped.Update(&byPosition);
    EXPECT_EQ(Items(grouped), (QStringList{"-A:2 -B:1", "-A:4 -C:2"}));

    // Kind 3 orders alike and turns nothing.
    byPosition.SetDataNo(3);
    TPellamLinkList positions(D.Drawing.get());
    positions.Update(&byPosition);
    EXPECT_EQ(Items(positions), (QStringList{"-A:2 -B:1", "-C:2 -A:4"}));

    TConnMaster byComponent(pf_Normal);
    byComponent.SetDataNo(1);
    TPellamLinkList components(D.Drawing.get());
    components.Update(&byComponent);
    // Kind 1 gives the same list as kind 3 here: A's item moves to the front and neither item is
    // turned.
    EXPECT_EQ(Items(components), (QStringList{"-A:2 -B:1", "-C:2 -A:4"}));
}

TEST_F(PellamLinkListTest, CompleteNetKeepsTheItemsOfANetTogether)
{
    // Two chains of two links each, whose items interleave by wire number.
    TGdrSymbol* a = D.Place(0, st_Normal, 2, {50000, 200000, 0}, "-A");
    TGdrSymbol* b = D.Place(0, st_Normal, 2, {150000, 200000, 0}, "-B");
    TGdrSymbol* f = D.Place(0, st_Normal, 2, {250000, 200000, 0}, "-F");
    TGdrSymbol* c = D.Place(0, st_Normal, 2, {50000, 100000, 0}, "-C");
    TGdrSymbol* e = D.Place(0, st_Normal, 2, {150000, 100000, 0}, "-E");
    TGdrSymbol* g = D.Place(0, st_Normal, 2, {250000, 100000, 0}, "-G");
    // Uses pin 0 at both ends, so B carries two links and A, B and F form one net; likewise C, E
    // and G.
    const auto numbered = [&](TGdrSymbol* AFrom, TGdrSymbol* ATo, T3DLongPoint AAt,
                              const char* ANumber) {
        TGdrSymbol* n = D.Place(0, st_WireNumber, 1, AAt, ANumber);
        D.Wire(0, {D.Pin(AFrom, 0), D.Pin(n, 0)});
        D.Wire(0, {D.Pin(n, 0), D.Pin(ATo, 0)});
    };
    numbered(a, b, {100000, 190000, 0}, "1");
    numbered(b, f, {200000, 190000, 0}, "3");
    numbered(c, e, {100000, 90000, 0}, "2");
    numbered(e, g, {200000, 90000, 0}, "4");
    // Needed for the numbers to tell the links apart: without it the second link of a chain would
    // report the chain's first number.
    D.Drawing->WireNoData()->SetSingleWire(true);
    TPellamLinkList byNumber(D.Drawing.get());
    byNumber.Update(nullptr);
    QStringList numbers;
    for (int i = 0; i < byNumber.Count(); ++i)
        numbers << byNumber.GetNetData(nd_WireNo, i)->SymbolName();
    EXPECT_EQ(numbers, (QStringList{"1", "2", "3", "4"}));

    TConnMaster settings(pf_Normal);
    settings.SetCompleteNet(true);
    TPellamLinkList byNet(D.Drawing.get());
    byNet.Update(&settings);
    numbers.clear();
    for (int i = 0; i < byNet.Count(); ++i)
        numbers << byNet.GetNetData(nd_WireNo, i)->SymbolName();
    // Grouping by net goes before the plain number order: 1 and 3 belong to A, B and F, 2 and 4 to
    // C, E and G. Inside a net the numbers still rise.
    EXPECT_EQ(numbers, (QStringList{"1", "3", "2", "4"}));
}
