// Terminal-plan data and symbol lists: ordering by strip names, searches, line-direction counts,
// copies and the enumerator.

#include "tools/plans/core/PlanData.h"

#include "platform/rtl/Classes.h"

#include "PlainRefDes.h"

#include <gtest/gtest.h>

namespace {

using namespace plan;
using plantest::TPlainRefDes;

// Checks the terminal plan's data and its symbol lists on objects built in memory. The three
// helpers make a terminal with one pin, a connection given by symbol and pin index, and a symbol
// with one pin for each line direction. Connections refer to symbols and pins by index, so the
// order in which a test adds them decides what the expected numbers mean. Tests that compare
// formatted names hold a TPlainRefDes, which gives names a leading "-" while it lives.
std::unique_ptr<TKvnTerminalListItem> TerminalItem(const String& AStrip, const String& APin)
{
    auto Item = std::make_unique<TKvnTerminalListItem>();
    Item->Terminal = std::make_unique<TKvnTerminalSymbol>();
    Item->Terminal->ReferenceDesignation.CName = AStrip;
    Item->Terminal->FullRefID = AStrip;
    auto Pins = std::make_unique<TKvnSymbolConnPointList>();
    Pins->Items.resize(1);
    Pins->Items[0].Name = APin;
    Item->Terminal->SetConnectionsPoints(std::move(Pins));
    return Item;
}

std::unique_ptr<TKvnConnection> ConnectionTo(int ASymbol, int APin)
{
    auto C = std::make_unique<TKvnConnection>();
    C->ConnectedSymbolIndex = ASymbol;
    C->SymbolPinIndex = APin;
    return C;
}

std::unique_ptr<TKvnSymbol> SymbolWithDirs(const String& AName, std::vector<TDirection> ADirs)
{
    auto S = std::make_unique<TKvnSymbol>();
    S->ReferenceDesignation.CName = AName;
    auto Pins = std::make_unique<TKvnSymbolConnPointList>();
    for (TDirection D : ADirs) {
        TKvnSymConnPoint P;
        // Counted before the pin is added, so names run from 1 while indexes run from 0.
        P.Name = QString::number(Pins->Count() + 1);
        P.LineDir = D;
        Pins->Items.push_back(P);
    }
    S->SetConnectionsPoints(std::move(Pins));
    return S;
}

TEST(PlanTerminalData, SortTakesStripsInTheGivenOrderAndDropsTheRest)
{
    TKvnTerminalPlanData Data;
    // The pin name is the item's position before sorting, giving X1:0, X2:1, X3:2, X1:3 and X2:4,
    // so the result shows where each item came from.
    for (const char* Strip : {"X1", "X2", "X3", "X1", "X2"})
        Data.TerminalList->Items.push_back(
            TerminalItem(QString::fromLatin1(Strip), QString::number(Data.TerminalList->Count())));
    TStringList Names;
    Names.Add(QStringLiteral("X2"));
    Names.Add(QStringLiteral("X1"));
    // The repeated X2 adds nothing: its items come once, at its first place. X3 is not named and
    // is dropped, and within a strip the old order stays.
    Names.Add(QStringLiteral("X2"));
    Data.Sort(Names);
    QStringList Order;
    for (const auto& Item : Data.TerminalList->Items)
        Order << Item->Terminal->FullRefID + u':' + Item->Terminal->ConnectionsPoints()[0].Name;
    EXPECT_EQ(Order, (QStringList{"X2:1", "X2:4", "X1:0", "X1:3"}));
}

TEST(PlanTerminalData, LineDirectionCountsAndConnectedPins)
{
    TKvnTerminalPlanData Data;
    Data.ExternalSymbols->Add(SymbolWithDirs(QStringLiteral("K1"), {dirLeft, dirUp, dirNoValue}));
    for (int K = 0; K < 3; ++K) {
        auto Item = TerminalItem(QStringLiteral("X1"), QString::number(K + 1));
        // Terminals 0 and 1 go to pin 0, which points left, and terminal 2 to pin 1, which points
        // up. The internal connections all go to pin 2, which has no direction.
        Item->ExternalConnections.push_back(ConnectionTo(0, K == 2 ? 1 : 0));
        Item->InternalConnections.push_back(ConnectionTo(0, 2));
        Data.TerminalList->Items.push_back(std::move(Item));
    }
    // Pin 7 lies beyond the symbol's three pins.
    Data.TerminalList->Items[0]->ExternalConnections.push_back(ConnectionTo(0, 7));
    // The rectangle serves as four counters, one for each direction, and true selects the external
    // side.
    const TRect Counts = Data.CalcLineDirectionCount(0, true);
    EXPECT_EQ(Counts.Left, 2) << "two terminals to one left pin";
    EXPECT_EQ(Counts.Top, 1);
    EXPECT_EQ(Counts.Right + Counts.Bottom, 0) << "a pin outside the list counts nothing";
    // Goes through the terminals in order and through the connections of each: 0 and 7 from the
    // first, then 0, then 1. Unlike the count, it keeps pin 7.
    EXPECT_EQ(Data.CreateConnectedPinsList(0, true).Values(), (std::vector<int32_t>{0, 7, 0, 1}));
    // Gives the index of the terminal joined to that symbol and pin, here the third. On the
    // internal side nothing goes to pin 1, hence -1.
    EXPECT_EQ(Data.TerminalList->GetSymbolConnection(0, 1, true), 2);
    EXPECT_EQ(Data.TerminalList->GetSymbolConnection(0, 1, false), -1);
}

TEST(PlanTerminalData, CopiesAreDeepAndForgetTheOneLineIndex)
{
    TPlainRefDes Format;
    TKvnTerminalPlanData Data;
    auto Item = TerminalItem(QStringLiteral("X1"), QStringLiteral("1"));
    Item->OneLineWireIndex = 2;
    Item->LaskeID = 4;
    Item->ExternalConnections.push_back(ConnectionTo(0, 0));
    Item->ExternalConnections[0]->IsScreen = true;
    Item->ExternalConnections[0]->PartLineTexts =
        std::make_unique<TPartLineTexts>(TPartLineTexts{"K1", "f", "a", "t"});
    Data.TerminalList->Items.push_back(std::move(Item));
    Data.ExternalCables->Add(SymbolWithDirs(QStringLiteral("W1"), {dirLeft}));

    const std::unique_ptr<TKvnTerminalPlanData> Copy = Data.Copy();
    TKvnTerminalListItem& C = (*Copy->TerminalList)[0];
    EXPECT_EQ(C.OneLineWireIndex, -1);
    EXPECT_EQ(C.LaskeID, 4);
    EXPECT_TRUE(C.IsConnectedToCableScreen());
    ASSERT_TRUE(C.ExternalConnections[0]->PartLineTexts);
    // Equal pointers would mean that the copy shares its texts with the source.
    EXPECT_NE(C.ExternalConnections[0]->PartLineTexts.get(),
              Data.TerminalList->Items[0]->ExternalConnections[0]->PartLineTexts.get());
    EXPECT_EQ(C.FullName(), QStringLiteral("-X1:1"));
    EXPECT_NE(Copy->ExternalCables->Items(0), Data.ExternalCables->Items(0));

    C.ExternalConnections[0]->CableSymbolIndex = 0;
    C.ExternalConnections[0]->UpdateCableWireName(*Copy->ExternalCables);
    EXPECT_EQ(C.ExternalConnections[0]->CableWireName, QStringLiteral("1"));
    // There is one cable, so index 3 is out of range; the update then clears the name rather than
    // keeping the old "1".
    C.ExternalConnections[0]->CableSymbolIndex = 3;
    C.ExternalConnections[0]->UpdateCableWireName(*Copy->ExternalCables);
    EXPECT_TRUE(C.ExternalConnections[0]->CableWireName.isEmpty());
}

TEST(PlanSymbolList, SearchesRangesAndOrdering)
{
    TPlainRefDes Format;
    TKvnSymbolList L;
    for (const char* Name : {"K1", "K22", "K3", "X1", "K22"})
        L.Add(SymbolWithDirs(QString::fromLatin1(Name), {dirLeft}));
    // Different keys on different symbols, so that each search below can hit just one of them.
    L[2]->SubHandle = 7;
    L[3]->SetHandle(9);
    L[4]->ComponentName = QStringLiteral("C");
    EXPECT_EQ(L.FindByHandle(0, 7), 2);
    // Two zeros find nothing, so an unset handle does not match.
    EXPECT_EQ(L.FindByHandle(0, 0), -1);
    EXPECT_EQ(L.FindByHandle(9, 7), 3) << "a handle beats the sub-handle";
    // K22 stands at 1 and 4; the first one is found, and the same holds for the longest name.
    EXPECT_EQ(L.FindByName(QStringLiteral("-K22")), 1);
    EXPECT_EQ(L.FindByComponentName(QStringLiteral("C")), 4);
    EXPECT_EQ(L.FindLongestName(), 1);
    EXPECT_EQ(L.FindTerminal(QStringLiteral("-X1"), QStringLiteral("1")), 3);
    EXPECT_EQ(L.FindTerminal(QStringLiteral("-X1"), QStringLiteral("2")), -1);
    // Both ends of the range are included; a range that ends before it starts gives an empty text.
    EXPECT_EQ(L.GetCommaTextRange(1, 2), QStringLiteral("-K22:1; -K3:1"));
    EXPECT_TRUE(L.GetCommaTextRange(2, 1).isEmpty());
    // An empty list gives 0, not -1, so the result is no proof that there is a symbol.
    EXPECT_EQ(TKvnSymbolList().FindLongestName(), 0);

    TKvnSymbol* Third = L[2];
    // Each entry is the old index of the symbol that goes to that place: the leading 2 brings the
    // third symbol to the front.
    L.SortByOrderList(TIntList{2, 0, 1, 3, 4});
    EXPECT_EQ(L[0], Third);
    try {
        L.SortByOrderList(TIntList{0, 1});
        FAIL() << "an order list of another length sorted";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(),
                  QStringLiteral("The number of elements in SortList and OrderList are not equal"));
    }
    EXPECT_EQ(L[0], Third) << "the list is unchanged";

    // Indexes refer to the list as sorted above, so 0 is now the former third symbol. The subset
    // holds the same objects without owning them and refuses to add one it would have to own.
    const std::unique_ptr<TKvnSymbolList> Sub = L.CreateSubSetList(TIntList{4, 0});
    EXPECT_FALSE(Sub->OwnsObjects());
    EXPECT_EQ(Sub->Items(1), Third);
    EXPECT_THROW(Sub->Add(std::make_unique<TKvnSymbol>()), EListError);
    EXPECT_EQ(Sub->Count(), 2);
}

TEST(PlanSymbolList, EnumeratorFindsEachEqualSymbolOnceAndKeepsBookmarks)
{
    TPlainRefDes Format;
    TKvnSymbolList L;
    for (const char* Name : {"K1", "K2", "K1"})
        L.Add(SymbolWithDirs(QString::fromLatin1(Name), {dirLeft}));
    // A separate object, so a hit shows that symbols are compared by content and not by address.
    const std::unique_ptr<TKvnSymbol> Probe = SymbolWithDirs(QStringLiteral("K1"), {dirLeft});
    TEnumKvnSymbolList& E = L.EnumSymbols();
    EXPECT_EQ(E.FindEqual(*Probe), L[0]);
    // Marks the position after the first hit, index 1, from where the next search goes on to the
    // second K1 at index 2. Going back to the mark therefore gives 1, not 0.
    E.SetBookmark();
    EXPECT_EQ(E.FindEqual(*Probe), L[2]);
    EXPECT_EQ(E.FoundItemIndex(), 2);
    EXPECT_EQ(E.FindEqual(*Probe), nullptr);
    E.GotoBookmark();
    EXPECT_EQ(E.CurrentIndex(), 1);
    E.Reset();
    E.GotoBookmark();
    EXPECT_EQ(E.CurrentIndex(), 1) << "Reset keeps the bookmarks";
    // Bookmarks belong to one enumerator: a new one over the same list has none to go to, and
    // raises.
    TEnumKvnSymbolList Fresh(L);
    EXPECT_THROW(Fresh.GotoBookmark(), Exception);
}

} // namespace
