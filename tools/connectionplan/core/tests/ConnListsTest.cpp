// The component connection list: duplicates, look-ups, sorting, the chosen components and the
// marks of repeated connections.

#include "tools/connectionplan/core/ConnLists.h"

#include "tools/plans/core/tests/PlainRefDes.h"

#include "plugins/base/ToolUtil.h"

#include <gtest/gtest.h>

namespace {

using namespace connplan;

// Checks the list of plan components and their connections on small hand-made symbols. Symbol
// builds one and hands it to List, Component finds or creates its connection list, and Wire enters
// one wire at both of its ends; the tests then sort, choose or mark and read the result back by
// index. List holds the adopted symbols, so the raw pointers are good only while it lives. Symbols
// made through Symbol need different handles to stay separate.
struct ConnLists : ::testing::Test {
    plantest::TPlainRefDes PlainNames;
    TComponentConnectionList List;

    TKvnSymbol* Symbol(const String& AName, int32_t AHandle, const QStringList& APins = {"1"})
    {
        auto S = std::make_unique<TKvnSymbol>();
        TRefDes R;
        R.CName = AName;
        S->SetTexts(R, {}, {}, {});
        S->FullRefID = QStringLiteral("-") + AName;
        S->SetHandle(AHandle);
        auto Pins = std::make_unique<plan::TKvnSymbolConnPointList>();
        for (const String& P : APins) {
            Pins->Items.emplace_back();
            Pins->Items.back().Name = P;
        }
        S->SetConnectionsPoints(std::move(Pins));
        // The pointer returned may be a symbol adopted earlier under the same handle, so callers
        // must use this result.
        return List.Adopt(std::move(S));
    }
    TCCIConnList& Component(TKvnSymbol* S)
    {
        const int I = List.FindBySymbolHandle(S->Handle());
        if (I >= 0)
            return *List.GetItem(I).Connections;
        return *List.AddComponent(S, std::make_unique<TCCIConnList>()).Connections;
    }
    // One wire as both its ends list it.
    void Wire(TKvnSymbol* A, int APin, TKvnSymbol* B, int BPin, int ARow)
    {
        // The pins swap places between the two entries: the other end's pin comes first, the own
        // pin third. With A equal to B both entries land in one list and stay apart by their pins.
        Component(A).Add(B, BPin, 0, APin, {}, {}, -1, nullptr, ARow, true);
        Component(B).Add(A, APin, 0, BPin, {}, {}, -1, nullptr, ARow, true);
    }
    QStringList Order() const
    {
        QStringList R;
        for (int I = 0; I < List.Count(); ++I)
            R << List.GetItem(I).Symbol->Name();
        return R;
    }
};

TEST_F(ConnLists, DuplicatesAreDroppedOnlyWhenEqualInEveryKey)
{
    TKvnSymbol* K1 = Symbol("K1", 10);
    TKvnSymbol* K2 = Symbol("K2", 20);
    TCCIConnList& C = Component(K1);
    C.Add(K2, 0, 1, 0, "WireNo.SYM", "w1", -1, nullptr, 1, true);
    C.Add(K2, 0, 1, 0, "WireNo.SYM", "W1", -1, nullptr, 2, true); // case of the number ignored
    EXPECT_EQ(C.Count(), 1);
    // Another number or another last flag is enough for a new entry, so the count goes from 1 to
    // 3. The row is not compared: the dropped entry had row 2 against 1.
    C.Add(K2, 0, 1, 0, "WireNo.SYM", "w2", -1, nullptr, 3, true);
    C.Add(K2, 0, 1, 0, "WireNo.SYM", "w1", -1, nullptr, 4, false);
    EXPECT_EQ(C.Count(), 3);
    // The registry holds each symbol once: a second read of one handle gives the first.
    EXPECT_EQ(Symbol("K1 again", 10), K1);
    EXPECT_EQ(List.Components().Count(), 2);
}

TEST_F(ConnLists, LookUps)
{
    TKvnSymbol* K1 = Symbol("K1", 10);
    Component(K1);
    EXPECT_EQ(List.FindBySymbolHandle(0, 0), -1);
    EXPECT_EQ(List.FindBySymbolHandle(10, 0), 0);
    EXPECT_EQ(List.FindBySymbolName("-K1"), 0);
    // Letter case counts here, unlike in the choice by included names, where -k1.2 finds -K1.
    EXPECT_EQ(List.FindBySymbolName("-k1"), -1);
    // A symbol not held by the list is refused rather than left dangling.
    TKvnSymbol Outside;
    EXPECT_THROW(Component(K1).Add(&Outside, 0, 0, 0, {}, {}, -1, nullptr, 1, false), ETools);
}

TEST_F(ConnLists, PseudoHandlesAreNeverProgramHandles)
{
    const int32_t A = NextPseudoHandle();
    const int32_t B = NextPseudoHandle();
    EXPECT_NE(A, B);
    EXPECT_LT(A, 0); // the high bit: program handles are positive
    EXPECT_NE(A, 0);
}

TEST_F(ConnLists, IncludedNamesChooseAndOrderTheComponents)
{
    struct TCase {
        QStringList Names;
        QStringList Expected;
    };
    // An empty choice keeps the whole list, while one that matches nothing empties it. In the last
    // case the order of the names wins over the order of the list, and -k1.2 selects -K1 despite
    // its case and the .2 at its end.
    const TCase Cases[] = {
        {{}, {"-K1", "-K2", "-X1"}},
        {{"-nothing"}, {}},
        {{"-X1", "-k1.2"}, {"-X1", "-K1"}},
    };
    for (const TCase& Case : Cases) {
        TComponentConnectionList L;
        for (const char* N : {"K1", "K2", "X1"}) {
            auto S = std::make_unique<TKvnSymbol>();
            TRefDes R;
            R.CName = N;
            S->SetTexts(R, {}, {}, {});
            S->FullRefID = QStringLiteral("-") + N;
            L.AddComponent(L.Adopt(std::move(S)), nullptr);
        }
        TStringList Names;
        for (const String& N : Case.Names)
            Names.Add(N);
        KeepIncludedComponents(L, &Names);
        QStringList Got;
        for (int I = 0; I < L.Count(); ++I)
            Got << L.GetItem(I).Symbol->Name();
        EXPECT_EQ(Got, Case.Expected) << Case.Names.join(u',').toStdString();
    }
}

TEST_F(ConnLists, TheLaterEndOfAWireIsMarkedRepeatedAfterSorting)
{
    TKvnSymbol* K10 = Symbol("K10", 30, {"1", "2"});
    TKvnSymbol* K2 = Symbol("K2", 20);
    TKvnSymbol* K1 = Symbol("K1", 10, {"1", "2"});
    Wire(K10, 0, K2, 0, 1);
    Wire(K1, 0, K1, 1, 2); // a wire between two pins of one component
    // The components were entered as K10, K2, K1. Sorting compares the numbers as numbers, so K2
    // precedes K10, and it has to run first because marking goes by the position in the list.
    List.Sort();
    ASSERT_EQ(Order(), (QStringList{"-K1", "-K2", "-K10"}));
    MarkRepeatedConnections(List);
    const TCCIConnList& Own = *List.GetItem(0).Connections;
    ASSERT_EQ(Own.Count(), 2);
    EXPECT_FALSE(Own.GetItem(0).Repeated);
    EXPECT_FALSE(Own.GetItem(1).Repeated);
    // Of the wire between K2 and K10, the end met first stays unmarked and the end at index 2 is
    // the repeated one.
    EXPECT_FALSE(List.GetItem(1).Connections->GetItem(0).Repeated);
    EXPECT_TRUE(List.GetItem(2).Connections->GetItem(0).Repeated);
    EXPECT_EQ(List.GetItem(2).Connections->GetItem(0).ListRow, 1);
}

TEST_F(ConnLists, SymbolsOfOneNameSortByGroupPositionAndFirstPin)
{
    TKvnSymbol* A = Symbol("K1", 1, {"13"});
    TKvnSymbol* B = Symbol("K1", 2, {"2"});
    TKvnSymbol* C = Symbol("K1", 3, {"1"});
    A->ComponentGroupNumber = B->ComponentGroupNumber = 1;
    C->ComponentGroupNumber = 2;
    for (TKvnSymbol* S : {A, B, C})
        Component(S);
    // The group outranks the pin, so C comes last although its pin is 1. Within group 1, pin 2
    // precedes pin 13, which a plain text comparison would reverse.
    List.Sort();
    EXPECT_EQ(List.GetItem(0).Symbol, B);
    EXPECT_EQ(List.GetItem(1).Symbol, A);
    EXPECT_EQ(List.GetItem(2).Symbol, C);
}

} // namespace
