/*
 * Checks how PLC addresses are counted, sorted, transferred and renumbered. Symbols with given pin
 * addresses are placed in a drawing and collected into input and output points; the later steps
 * then work on that collection but write into the drawing's own pin texts. That is why results are
 * read back from the connections. The order of the points decides which address goes where, and on
 * one symbol the left pins come before the right ones.
 */
#include "connectivity/PlcAddressing.h"

#include "connectivity/tests/NetDrawing.h"
#include "symbols/IOStatus.h"

#include <gtest/gtest.h>

#include <QStringList>

using conntest::TNetDrawing;

namespace {

// Feeds each result into the next step and returns one entry more than ACount, since the start
// address is included.
QStringList Addresses(TPlcNumberSystem ASystem, const char* AStart, int ACount, Integer AStep = 1)
{
    QStringList addresses;
    String address = QString::fromLatin1(AStart);
    for (int i = 0; i < ACount; ++i) {
        addresses << address;
        address = AdvancePlcAddress(address, ASystem, AStep);
    }
    addresses << address;
    return addresses;
}

// PLC symbols of APins points of one status, their addresses given.
TGdrSymbol* PlcSymbol(TNetDrawing& AD, int APage, TSymbolType AType, T3DLongPoint APos,
                      const char* AName, const char* AStatus, const QStringList& AAddresses)
{
    // The number of pins follows from the number of addresses, so each pin receives exactly one.
    TGdrSymbol* symbol =
        AD.Place(APage, AType, int(AAddresses.size()), APos, QString::fromLatin1(AName));
    for (int i = 0; i < AAddresses.size(); ++i) {
        TConnection* conn = TNetDrawing::Conn(symbol, i);
        conn->SetIOStatusIndex(IOStatusFromString(QString::fromLatin1(AStatus)));
        conn->PinTexts()->SetPinFunction(AAddresses[i]);
    }
    return symbol;
}

QStringList RefAddresses(const TPlcCollection& ACollection, TPlcClass AClass)
{
    QStringList addresses;
    for (const TPlcPoint& point : ACollection.RefPoints(AClass))
        addresses << point.Conn->PinTexts()->PinFunction();
    return addresses;
}

} // namespace

TEST(PlcAddressingTest, AddressesCountInTheirNumberSystem)
{
    struct TCase {
        const char* Name;
        TPlcNumberSystem System;
        const char* Start;
        int Count;
        Integer Step;
        QStringList Expected;
    };
    // The part behind the point carries at the limit of its system. Octal goes from 0.07 to 0.10
    // and from 0.77 to 1.00; octal from one uses the digits 1 to 8, so 1.8 is followed by 2.1.
    // Decimal never carries here: 0.99 becomes 0.100. Hex digits are read in either case but
    // written as capitals, and an address without a point, such as I0, is counted as a whole.
    const TCase cases[] = {
        {"octal over ten",
         psOct,
         "0.00",
         10,
         1,
         {"0.00", "0.01", "0.02", "0.03", "0.04", "0.05", "0.06", "0.07", "0.10", "0.11", "0.12"}},
        {"octal carry", psOct, "0.77", 1, 1, {"0.77", "1.00"}},
        {"octal from one",
         psOct1,
         "1.1",
         9,
         1,
         {"1.1", "1.2", "1.3", "1.4", "1.5", "1.6", "1.7", "1.8", "2.1", "2.2"}},
        {"decimal unsplit", psDec, "0.98", 2, 1, {"0.98", "0.99", "0.100"}},
        {"hex carry", psHex, "0.FE", 2, 1, {"0.FE", "0.FF", "1.00"}},
        {"hex lower case", psHex, "0.fe", 1, 1, {"0.fe", "0.FF"}},
        {"increment two", psDec, "I0", 2, 2, {"I0", "I2", "I4"}},
        {"increment zero", psOct, "0.05", 2, 0, {"0.05", "0.05", "0.05"}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Addresses(c.System, c.Start, c.Count, c.Step), c.Expected) << c.Name;
}

TEST(PlcAddressingTest, PrefixesAndIncrements)
{
    EXPECT_EQ(GetAddressPrefix(QStringLiteral("I0.3")), "I");
    EXPECT_EQ(GetAddressPrefix(QStringLiteral("DI")), "DI");
    EXPECT_EQ(GetAddressPrefix(QStringLiteral("12")), "");
    EXPECT_EQ(GetAddressPrefix(QStringLiteral("  ")), "");
    Integer value = 9;
    EXPECT_TRUE(ParseIncrement(QStringLiteral(" 2 "), value));
    EXPECT_EQ(value, 2);
    for (const char* bad : {"", "x", "1.5", "2a"})
        EXPECT_FALSE(ParseIncrement(QString::fromLatin1(bad), value)) << bad;
    // The refused texts leave the last good value in place, so a caller keeps its former
    // increment.
    EXPECT_EQ(value, 2);
}

TEST(PlcAddressingTest, PointsSortByPageAndPositionAsNumbers)
{
    TNetDrawing d(2);
    // Far right beyond 10 m and above the page top on page 1; the usual place on page 2.
    PlcSymbol(d, 1, st_PlcRef, {20000, 100000, 0}, "-A2", "IP", {"b"});
    // Placed before its left neighbour so that the order of insertion cannot pass for sorting.
    // Compared as text, 12000000 would also come before 20000.
    PlcSymbol(d, 0, st_PlcRef, {12000000, 100000, 0}, "-A1", "IP", {"far"});
    PlcSymbol(d, 0, st_PlcRef, {20000, 100000, 0}, "-A1", "IP", {"first"});
    PlcSymbol(d, 1, st_PlcRef, {20000, 5000000, 0}, "-A2", "IP", {"above"});
    for (const bool row : {false, true}) {
        SCOPED_TRACE(row);
        TPlcFilter filter;
        filter.RowSearch = row;
        TPlcCollection c = CollectPlcPoints(*d.Drawing, filter, true, false, {true, false});
        SortPlcPoints(c);
        // Page comes first, then position: on the first page x 20000 precedes 12000000, on the
        // second the higher y 5000000 precedes 100000. Row and column search agree on this layout.
        EXPECT_EQ(RefAddresses(c, pcInputs), QStringList({"first", "far", "above", "b"}));
    }
}

TEST(PlcAddressingTest, TransferPairsTheCommonLengthAndKeepsProtectedAddresses)
{
    TNetDrawing d(1);
    TGdrSymbol* ref =
        PlcSymbol(d, 0, st_PlcRef, {20000, 100000, 0}, "-A1", "IP", {"I0.0", "I0.1", "I0.2"});
    TGdrSymbol* io1 = PlcSymbol(d, 0, st_Plc, {100000, 100000, 0}, "-X", "IP", {"?"});
    TGdrSymbol* io2 = PlcSymbol(d, 0, st_Plc, {150000, 100000, 0}, "-X", "IP", {"?"});
    TGdrSymbol* guarded = PlcSymbol(d, 0, st_Plc, {200000, 100000, 0}, "-X", "IP", {"keep"});
    TNetDrawing::Conn(guarded, 0)->SetIOAddressProtected(true);
    TPlcCollection c = CollectPlcPoints(*d.Drawing, {}, true, true, {true, true});
    EXPECT_EQ(c.RefCount(pcInputs), 3);
    EXPECT_EQ(c.Ios[pcInputs].size(), 2u);
    // The protected point is counted apart and is not among the two that can receive data, so it
    // uses up no reference address.
    EXPECT_EQ(c.IosProtected[pcInputs], 1);
    const std::array<int, 2> pairs = TransferPlcData(*d.Drawing, c, {}, nullptr);
    // Three reference points meet two free ones, so two pairs are made and I0.1 is left over.
    EXPECT_EQ(pairs[pcInputs], 2);
    EXPECT_EQ(pairs[pcOutputs], 0);
    EXPECT_EQ(TNetDrawing::Conn(io1, 0)->PinTexts()->PinFunction(), "I0.0");
    // Column search: the reference's left pins first, top to bottom.
    EXPECT_EQ(TNetDrawing::Conn(io2, 0)->PinTexts()->PinFunction(), "I0.2");
    // The transfer renames the symbol too: it takes over the name of the reference it was paired
    // with.
    EXPECT_EQ(io1->SymbolTexts()->StringName(), "-A1");
    EXPECT_EQ(TNetDrawing::Conn(guarded, 0)->PinTexts()->PinFunction(), "keep");
    (void)ref;
}

TEST(PlcAddressingTest, ReaddressingCountsFromTheStartWithAnIncrementPerType)
{
    TNetDrawing d(1);
    PlcSymbol(d, 0, st_PlcRef, {20000, 100000, 0}, "-A1", "IP", {"x", "x", "x", "x"});
    TPlcCollection c = CollectPlcPoints(*d.Drawing, {}, true, false, {true, false});
    // The four points belong to one symbol, so any of them leads to it; the pin changed is the one
    // at index 1, whatever its place in the collection.
    TNetDrawing::Conn(c.RefPoints(pcInputs)[1].Symbol, 1)->SetIOStatusType(QStringLiteral("AI"));
    String next;
    // The callback is asked for the step of each point, which is added after that point has its
    // address. The address after the last point comes back in next, ready for a following run.
    const int count = ReaddressReferencePoints(
        *d.Drawing, c, pcInputs, QStringLiteral("0.06"), psOct,
        [](const TPlcPoint& P) { return P.Conn->IOStatusType() == "AI" ? 2 : 1; }, nullptr, next);
    EXPECT_EQ(count, 4);
    // Left pins first: the type "AI" is the third point and steps by two.
    EXPECT_EQ(RefAddresses(c, pcInputs), QStringList({"0.06", "0.07", "0.10", "0.12"}));
    // Counting in octal, 0.07 plus 1 is 0.10, the AI point adds 2 to reach 0.12, and the last
    // point adds 1.
    EXPECT_EQ(next, "0.13");
}
