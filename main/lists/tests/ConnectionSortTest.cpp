/*
 * Checks how TConnectionSort turns symbols, dynamic cables and nets into rows, and how rows are
 * then looked up, filtered and handed on. Most tests place a few symbols, join them where the
 * wiring matters, collect them and compare the rows, often as short "out/in" texts. The symbol
 * types and the I/O status set on a sorter before collecting decide which kinds of rows it makes.
 * Sorting matters here only where it affects item numbers, net ends or a lookup that has to follow
 * the new order.
 */
#include "lists/ConnectionSort.h"
#include "connectivity/NetBuilder.h"
#include "connectivity/NetPoint.h"
#include "connectivity/tests/NetFixture.h"
#include "document/ListCriteria.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"
#include "symbols/IOStatus.h"
#include "symbols/Reference.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <algorithm>

using conntest::TNetFixture;

namespace {

constexpr Byte ExternalKind = 0x12; // ET
constexpr Byte InternalKind = 0x22; // IT

class ConnectionSortTest : public cadtest::DrawingFileTest {
protected:
    // The entry "0" selects every layer, so tests that are not about layers pass this list.
    ConnectionSortTest() { FAll.Add(QStringLiteral("0")); }

    // A terminal: pin 1 external, pin 2 internal.
    TGdrSymbol* Terminal(T3DLongPoint APos, const String& AName = "-X1", int APage = 0)
    {
        TGdrSymbol* t = D.Place(APage, st_Terminal, 2, APos, AName);
        // These kinds decide the side of a row: pin 1 appears as its outer connection and pin 2 as
        // its inner one, which gives "-X1:1/-X1:2".
        Conn(t, 0)->SetIOStatusIndex(ExternalKind);
        Conn(t, 1)->SetIOStatusIndex(InternalKind);
        return t;
    }
    static TConnection* Conn(const TGdrSymbol* ASymbol, int AIndex)
    {
        return TNetFixture::Conn(ASymbol, AIndex);
    }
    static void SetPinName(TGdrSymbol* ASymbol, int AIndex, const String& AName)
    {
        Conn(ASymbol, AIndex)->PinTexts()->SetPinName(AName);
    }
    void Collect(TConnectionSort& ASort, int APage = 0)
    {
        ASort.GetComponents(D.Page(APage), D.Page(APage)->Symbols(), &FAll);
    }
    static QString Pin(const TPageNetPoint* APoint)
    {
        return APoint ? APoint->StringSymbolFullName() + u':' + APoint->PinName() : "-";
    }
    // "out/in" of every terminal row.
    static QStringList TermRows(const TConnectionSort& ASort)
    {
        QStringList rows;
        for (int i = 0; i < ASort.Count(); ++i) {
            // The checked cast shows a row of another kind as "?" in the comparison instead of
            // reading it as a terminal row.
            auto* row = dynamic_cast<TTermData*>(ASort.Row(i));
            rows << (row ? Pin(row->OutConn()) + u'/' + Pin(row->InConn()) : "?");
        }
        return rows;
    }

    TNetFixture D{2};
    TStringList FAll;
};

} // namespace

TEST_F(ConnectionSortTest, TheLayersChooseTheSymbols)
{
    Terminal({100000, 100000, 0}); // on layer 1, unjoined: one row of both pins
    struct TCase {
        QStringList Layers;
        int Rows;
    };
    // The terminal is on layer 1. The list "5" misses it, "5" with "1" finds it through the second
    // entry, and "0" takes any layer.
    for (const TCase& c : {TCase{{"5"}, 0}, TCase{{"5", "1"}, 1}, TCase{{"0"}, 1}}) {
        TStringList layers;
        for (const QString& layer : c.Layers)
            layers.Add(layer);
        TConnectionSort sort;
        sort.GetComponents(D.Page(0), D.Page(0)->Symbols(), &layers);
        EXPECT_EQ(sort.Count(), c.Rows) << c.Layers.join(u',').toStdString();
    }
    TGdrSymbol* t = static_cast<TGdrSymbol*>(D.Page(0)->Symbols()->GetItem(0));
    TConnectionSort none;
    // A null layer list means different things in the two calls: InsertComponent collects nothing
    // with it, while GetComponents below takes it as no restriction.
    none.InsertComponent(D.Page(0), t, nullptr);
    EXPECT_EQ(none.Count(), 0);
    TConnectionSort all;
    // GetComponents accepts a single symbol in place of a symbol list.
    all.GetComponents(D.Page(0), t, nullptr);
    EXPECT_EQ(TermRows(all), QStringList{"-X1:1/-X1:2"});
    // Anything but a symbol or a symbol list collects nothing.
    all.GetComponents(D.Page(0), D.Page(0), nullptr);
    // The count is still 1 from the call before, so the page object added no row and removed none.
    EXPECT_EQ(all.Count(), 1);
}

TEST_F(ConnectionSortTest, EachJoinedTargetOfATerminalPinMakesARow)
{
    TGdrSymbol* t = Terminal({100000, 100000, 0});
    TGdrSymbol* m1 = D.Place(0, st_Normal, 2, {40000, 60000, 0}, "-M1");
    TGdrSymbol* m2 = D.Place(0, st_Normal, 2, {40000, 160000, 0}, "-M2");
    TGdrSymbol* k = D.Place(0, st_Normal, 2, {160000, 100000, 0}, "-K1");
    TGdrSymbol* wn = D.Place(0, st_WireNumber, 1, {60000, 100000, 0}, "101");
    // The outer pin gets two targets and the inner pin one. The rows are filled side by side, so
    // the first has both sides and the second only the outer one.
    D.Wire(0, {D.Pin(t, 0), D.Pin(m1, 1)});
    D.Wire(0, {D.Pin(t, 0), D.Pin(m2, 1)});
    D.Wire(0, {D.Pin(t, 1), D.Pin(k, 0)});
    // A wire-number symbol sitting on the pin adds no row.
    wn->SetPosition(
        {wn->X + D.Pin(t, 0).X - D.Pin(wn, 0).X, wn->Y + D.Pin(t, 0).Y - D.Pin(wn, 0).Y, 0});
    // Joining must follow the wires and the moved symbol, since the rows come from the joined
    // connections. A terminal that is not joined gives a single row, as the layer test shows.
    D.Join();
    TConnectionSort sort;
    sort.InsertComponent(D.Page(0), t, &FAll);
    EXPECT_EQ(TermRows(sort), (QStringList{"-X1:1/-X1:2", "-X1:1/-"}));

    TConnectionSort external;
    // With one side selected the other stays empty: two outer targets give two rows, and the
    // single inner target gives one.
    external.SetGetStatus(ie_External);
    external.InsertComponent(D.Page(0), t, &FAll);
    EXPECT_EQ(TermRows(external), (QStringList{"-X1:1/-", "-X1:1/-"}));
    TConnectionSort internal;
    internal.SetGetStatus(ie_Internal);
    internal.InsertComponent(D.Page(0), t, &FAll);
    EXPECT_EQ(TermRows(internal), QStringList{"-/-X1:2"});
}

TEST_F(ConnectionSortTest, AMultiPinNameGivesARowPerItemWithMultiNets)
{
    TGdrSymbol* t = Terminal({100000, 100000, 0});
    // The commas divide the name into three items, but only a sorter with multi nets switched on
    // splits it. Otherwise the whole name stays in one row.
    SetPinName(t, 0, "1,2,3");
    TConnectionSort off;
    off.InsertComponent(D.Page(0), t, &FAll);
    EXPECT_EQ(TermRows(off), QStringList{"-X1:1,2,3/-X1:2"});

    TConnectionSort on;
    on.SetMultiNets(true);
    on.InsertComponent(D.Page(0), t, &FAll);
    ASSERT_EQ(TermRows(on), (QStringList{"-X1:1/-X1:2", "-X1:2/-", "-X1:3/-"}));
    for (int i = 0; i < 3; ++i) {
        auto* row = static_cast<TTermData*>(on.Row(i));
        // The items are numbered from 1. The inner pin has a plain name, so its number stays at -1
        // in every row.
        EXPECT_EQ(row->OutMultNetNo, i + 1);
        EXPECT_EQ(row->InMultNetNo, -1);
    }
    // Rows of one pin sort by their item numbers.
    std::swap(on.List()[0], on.List()[2]);
    on.SortTerminals(tt_PinName);
    EXPECT_EQ(static_cast<TTermData*>(on.Row(0))->OutMultNetNo, 1);
    EXPECT_EQ(static_cast<TTermData*>(on.Row(2))->OutMultNetNo, 3);
}

TEST_F(ConnectionSortTest, PLCAndReferencePinsOfOneAddressShareARow)
{
    const Byte input = IOStatusFromString("IP");
    TGdrSymbol* plc = D.Place(0, st_Plc, 2, {40000, 40000, 0}, "-A1");
    TGdrSymbol* ref = D.Place(1, st_PlcRef, 3, {40000, 40000, 0}, "-A1");
    // The first two pins of both symbols become inputs. The third pin of the reference gets no
    // such status and turns up only in the connection list further down.
    for (TGdrSymbol* s : {plc, ref}) {
        Conn(s, 0)->SetIOStatusIndex(input);
        Conn(s, 1)->SetIOStatusIndex(input);
    }
    SetPinName(plc, 1, "7"); // no partner on the reference
    TConnectionSort sort;
    sort.SetSymbolTypes(TSymbolTypeSet{st_Plc, st_PlcRef});
    Collect(sort, 0);
    // The second page goes into the same sorter, where a reference pin with a matching address
    // fills the free side of an existing row. Four input pins thus give three rows: one shared and
    // two with one side only.
    Collect(sort, 1);
    ASSERT_EQ(sort.Count(), 3);
    auto* shared = static_cast<TPLCData*>(sort.Row(0));
    EXPECT_EQ(shared->PLC()->Connection(), Conn(plc, 0));
    EXPECT_EQ(shared->PLCRef()->Connection(), Conn(ref, 0));
    EXPECT_EQ(static_cast<TPLCData*>(sort.Row(1))->PLCRef(), nullptr);
    EXPECT_EQ(static_cast<TPLCData*>(sort.Row(2))->PLC(), nullptr);
    TStringList names;
    sort.GetPLCNames(&names);
    // The PLC and its reference have the same name, which is listed once.
    EXPECT_EQ(names.Count(), 1);

    // The connection list of the reference leaves out its I/O pins.
    TConnectionSort conns;
    conns.SetSymbolTypes({});
    Collect(conns, 1);
    ASSERT_EQ(conns.Count(), 1);
    EXPECT_EQ(conns.GetConnsData(cd_Conn, 0)->Connection(), Conn(ref, 2));
    // The row exists but is not a PLC row, so the cast fails; index 1 on the next line is past the
    // only row and fails as a list error instead.
    EXPECT_THROW(conns.GetPLCData(pd_PLC, 0), EInvalidCast);
    EXPECT_THROW(conns.GetConnsData(cd_Conn, 1), EListError);
}

TEST_F(ConnectionSortTest, CablesListTheirCoresAndDynamicCablesAllButTheLast)
{
    TGdrSymbol* cable = D.Place(0, st_Cable, 3, {40000, 40000, 0}, "-W1");
    TGdrSymbol* dyn = D.Place(0, st_DynCable, 4, {90000, 40000, 0}, "-W2");
    TConnectionSort sort;
    sort.SetSymbolTypes(TSymbolTypeSet{st_Cable, st_DynCable});
    Collect(sort);
    // The cable gives a row for each of its 3 pins, the dynamic cable for 3 of its 4: 3 + 3 = 6.
    ASSERT_EQ(sort.Count(), 6);
    EXPECT_EQ(sort.FindCableData(Conn(cable, 2)), sort.Row(2));
    EXPECT_EQ(sort.GetCableData(cd_Cable, 2), static_cast<TCableData*>(sort.Row(2))->Cable());
    EXPECT_EQ(static_cast<TCableData*>(sort.Row(5))->Cable()->Connection(), Conn(dyn, 2));
    // The last pin of a dynamic cable is not a core, so the lookup finds no row and returns null.
    EXPECT_EQ(sort.FindCableData(Conn(dyn, 3)), nullptr);
}

TEST_F(ConnectionSortTest, DynamicCablesPairWithTheirOtherEnd)
{
    // -W3 begins on page 1 at -K1 and ends on page 2 at -M1, its cores matched by pin name.
    TGdrSymbol* from = D.At(0, st_DynCable, 3, 0, {100000, 100000, 0}, "-W3");
    TGdrSymbol* to = D.At(1, st_DynCable, 3, 0, {100000, 100000, 0}, "-W3");
    // The component's second pin is put on the point of the cable's first pin, so joining connects
    // them without a wire.
    TGdrSymbol* k = D.At(0, st_Normal, 2, 1, {100000, 100000, 0}, "-K1");
    TGdrSymbol* m = D.At(1, st_Normal, 2, 1, {100000, 100000, 0}, "-M1");
    D.Join();
    TConnectionSort sort;
    sort.GetDynCables(D.Drawing.get());
    // Three pins on each end give two rows, because the last pin is left out here too.
    ASSERT_EQ(sort.Count(), 2);
    auto* row = static_cast<TCableData*>(sort.Row(0));
    // The row begins at the end on the first page, and FrCable is the core of the same name on the
    // other page. ToComp belongs to the first of these ends and FromComp to the second.
    EXPECT_EQ(row->Cable()->Connection(), Conn(from, 0));
    ASSERT_NE(row->FrCable(), nullptr);
    EXPECT_EQ(row->FrCable()->Connection(), Conn(to, 0));
    ASSERT_NE(row->ToComp(), nullptr);
    EXPECT_EQ(row->ToComp()->Symbol(), k);
    ASSERT_NE(row->FromComp(), nullptr);
    EXPECT_EQ(row->FromComp()->Symbol(), m);
    EXPECT_EQ(static_cast<TCableData*>(sort.Row(1))->FrCable()->Connection(), Conn(to, 1));
    // The symbol must not be left marked as processed when the call is over.
    EXPECT_FALSE(from->Processed());
}

TEST_F(ConnectionSortTest, NetsGiveARowPerSegmentWithTheirWireNumber)
{
    TGdrSymbol* k = D.Place(0, st_Normal, 2, {40000, 40000, 0}, "-K1");
    TGdrSymbol* wn = D.Place(0, st_WireNumber, 1, {60000, 40000, 0}, "101");
    TGdrSymbol* m = D.Place(0, st_Normal, 2, {80000, 40000, 0}, "-M1");
    TGdrSymbol* f = D.Place(0, st_Normal, 2, {120000, 40000, 0}, "-F1");
    TNets nets(D.Drawing.get(), nullptr);
    auto net = std::make_unique<TNet>();
    net->NetName = "L1";
    // The points follow the net from one symbol to the next. The wire number is no end of a
    // segment, so three components give two segments: -K1 to -M1 and -M1 to -F1.
    for (auto [symbol, pin] : {std::pair{k, 1}, {wn, 0}, {m, 0}, {f, 0}})
        net->Points().push_back(
            std::make_unique<TPageNetPoint>(D.Page(0), Conn(symbol, pin), symbol));
    nets.Add(std::move(net));
    TConnectionSort sort;
    sort.GetNets(&nets);
    // GetNets empties the list of nets that it is given, so the caller cannot read the nets there
    // afterwards.
    EXPECT_EQ(nets.Count(), 0);
    ASSERT_EQ(sort.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(sort.GetNetDataStr(nd_Signal, i), "L1");
        // The number stands between -K1 and -M1 but holds for the whole net, so the second segment
        // has it as well.
        EXPECT_EQ(sort.GetNetData(nd_WireNo, i)->Symbol(), wn);
    }
    EXPECT_EQ(sort.GetNetData(nd_FromComp, 0)->Symbol(), k);
    EXPECT_EQ(sort.GetNetData(nd_ToComp, 0)->Symbol(), m);
    EXPECT_EQ(sort.GetNetData(nd_FromComp, 1)->Symbol(), m);
    EXPECT_EQ(sort.GetNetData(nd_ToComp, 1)->Symbol(), f);

    // Without wire numbers mode 0 keeps the order; mode 1 puts the names in order and swaps.
    TConnectionSort plain;
    // The pairs are neither in order themselves nor listed in order, so mode 1 has to do both of
    // its steps.
    for (auto [a, b] : {std::pair{m, f}, {k, m}, {f, k}}) {
        auto* row = new TNetData;
        TPageNetPoint pa(D.Page(0), Conn(a, 0), a);
        TPageNetPoint pb(D.Page(0), Conn(b, 1), b);
        row->UpdateNetData(nd_FromComp, &pa);
        row->UpdateNetData(nd_ToComp, &pb);
        plain.Add(row);
    }
    const auto ends = [&] {
        QStringList list;
        for (int i = 0; i < plain.Count(); ++i)
            list << plain.GetNetData(nd_FromComp, i)->StringSymbolFullName() + u'-' +
                        plain.GetNetData(nd_ToComp, i)->StringSymbolFullName();
        return list;
    };
    plain.SortNets(0, D.Drawing->Pages());
    EXPECT_EQ(ends(), (QStringList{"-M1--F1", "-K1--M1", "-F1--K1"}));
    // First -M1 to -F1 is turned round to -F1 to -M1. Then the rows are ordered by their first
    // name and, for the two that begin with -F1, by the second.
    plain.SortNets(1, D.Drawing->Pages());
    EXPECT_EQ(ends(), (QStringList{"-F1--K1", "-F1--M1", "-K1--M1"}));
}

TEST_F(ConnectionSortTest, OnlySymbolDataFieldsWithATextAreCollected)
{
    TGdrSymbol* t = Terminal({100000, 100000, 0});
    auto* fields = new TDataFields;
    // One field passes and two fail for different reasons: 310 has a text but is no symbol data
    // field, and the text of 306 is only a blank.
    for (auto [no, name, value] :
         {std::tuple{305, "Colour", "blue"}, {310, "Other", "x"}, {306, "Empty", " "}}) {
        auto* field = new TDataField(name, 0, 25, 0, to_LB, 0, {0, 0, 0});
        field->SetDataNo(no);
        field->SetDataText(value);
        fields->InsertText(field);
    }
    t->SetDataFields(fields);
    TConnectionSort sort;
    sort.InsertComponent(D.Page(0), t, &FAll);
    ASSERT_NE(sort.GetDataFields(0), nullptr);
    EXPECT_EQ(sort.GetDataFields(0)->Count(), 1);
    EXPECT_EQ(sort.GetDataFields(0)->GetItem(0)->DataNo(), 305);
    // There is only one row, so index 1 gives null and no exception.
    EXPECT_EQ(sort.GetDataFields(1), nullptr);
    TConnData* row = sort.Row(0);
    EXPECT_EQ(row->GetSymbolDataValue("Colour"), ""); // not gathered yet
    // This call gathers the fields into the row. The value on the next line is found only because
    // it came first.
    ASSERT_NE(row->GetDataFields(), nullptr);
    EXPECT_EQ(row->GetSymbolDataValue("Colour"), "blue");

    // A criterion on the data field and one on the pin name.
    TCriterias criterias;
    auto* colour = new TCriteria;
    // The criterion has the number 300 and the field 305; the name "Colour" brings them together.
    // The star in "bl*" stands for the rest of "blue".
    colour->SetDataNo(300);
    colour->SetName("Colour");
    colour->SetCritText("bl*");
    criterias.Add(colour);
    EXPECT_TRUE(RowPassesCriterias(criterias, *row));
    auto* pin = new TCriteria;
    pin->SetDataNo(105);
    pin->SetCritText("2");
    criterias.Add(pin);
    // All criteria must be met: the colour still fits, but the pin criterion does not, so the row
    // as a whole fails.
    EXPECT_FALSE(RowPassesCriterias(criterias, *row));
    RemoveRowsFailingCriterias(sort, criterias);
    EXPECT_EQ(sort.Count(), 0);
}

// The lookups by point name and PLC address answer as a scan of the rows would.
TEST_F(ConnectionSortTest, TheReferencedTerminalLookupMatchesAScan)
{
    QRandomGenerator random(61);
    std::vector<TGdrSymbol*> terminals;
    // Every third terminal is called -X2 and the others -X1. With twelve terminals and four pin
    // names several points share a full name, so the lookup often has more than one candidate.
    for (int i = 0; i < 12; ++i) {
        TGdrSymbol* t = Terminal({100000 + i * 20000, 100000, 0}, i % 3 ? "-X1" : "-X2");
        SetPinName(t, 0, QString::number(random.bounded(4)));
        // About half of the pins get a reference. The others must never be found, even when their
        // name fits.
        for (int p = 0; p < 2; ++p)
            if (random.bounded(2)) {
                auto* reference = new TReference(Conn(t, p));
                reference->SetRefText("/2.4");
                Conn(t, p)->SetReference(reference);
            }
        terminals.push_back(t);
    }
    TConnectionSort sort;
    // The plain answer to compare with: the first row in list order that has an active reference
    // under this name on either side. It keeps nothing between calls, so it is right after any
    // change to the list.
    const auto scan = [&](const String& AName) -> TTermData* {
        const auto matches = [&](const TPageNetPoint* P) {
            return P && P->Connection()->HasActiveReference() &&
                   P->Symbol()->SymbolTexts()->StringFullName() + u':' +
                           P->Connection()->PinName() ==
                       AName;
        };
        for (int i = 0; i < sort.Count(); ++i) {
            auto* row = static_cast<TTermData*>(sort.Row(i));
            if (matches(row->OutConn()) || matches(row->InConn()))
                return row;
        }
        return nullptr;
    };
    for (int step = 0; step < 60; ++step) {
        TGdrSymbol* t = terminals[size_t(random.bounded(int(terminals.size())))];
        const int pin = random.bounded(2);
        // Every fifth step overwrites a side of an existing row instead of adding one. Its old
        // name may vanish from the list and a new one appear, which a lookup that remembers rows
        // must notice.
        if (step % 5 == 4 && sort.Count() > 0)
            sort.UpdateTermData(pin ? td_InConn : td_OutConn, random.bounded(sort.Count()), {},
                                false, Conn(t, pin), t, D.Page(0), true);
        else
            sort.InsertTermData(pin ? td_InConn : td_OutConn, D.Page(0), {}, false, Conn(t, pin),
                                t);
        // All names are asked for after each step, including those that no row has yet, so a
        // remembered miss must also give way once a matching row arrives.
        for (const char* name : {"-X1:0", "-X1:1", "-X1:2", "-X1:3", "-X2:0", "-X2:2", "-X2:3"})
            ASSERT_EQ(sort.FindReferencedTerminal(name), scan(name)) << step << " " << name;
        // Sorting halfway changes which row of a shared name comes first, and the remaining steps
        // go on with the reordered list.
        if (step == 30)
            sort.SortTerminals(tt_PinName); // reorders: the lookup starts again
    }
}

TEST_F(ConnectionSortTest, TheTerminalLinkListHandsOverItsRows)
{
    TGdrSymbol* t = Terminal({100000, 100000, 0});
    TGdrSymbol* motor = D.Place(0, st_Normal, 2, {40000, 100000, 0}, "-M1");
    D.Wire(0, {D.Pin(t, 0), D.Pin(motor, 1)});
    TConnectionSort sort;
    // Clearing a new, empty list is allowed and does not prevent the collecting that follows.
    sort.DisposeConns();
    sort.GetTermComponentsPellam(D.Drawing.get(), nullptr, ie_Both, {}, &FAll, -1, -1, false,
                                 false);
    ASSERT_EQ(sort.Count(), 1);
    auto* row = static_cast<TTermData*>(sort.Row(0));
    EXPECT_EQ(row->ExtComp()->Symbol(), motor);
    // The access by index must give the same point object as the row itself, not merely an equal
    // one.
    EXPECT_EQ(sort.GetTermData(td_OutConn, 0, false), row->OutConn());
    // The jumper positions are set on the rows before the link list is made from them.
    sort.PellamTermListResolveJumperLinkPos();
    sort.CreatePellamLinkList(D.Drawing.get());
    EXPECT_NE(sort.PellamLinkList(), nullptr);
}
