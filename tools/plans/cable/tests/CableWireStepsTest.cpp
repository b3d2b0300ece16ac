// The steps that prepare a requested wire list: comma texts, unique symbol numbers, chosen
// cables and terminals, screens behind their cable.

#include "tools/plans/cable/CableWireSteps.h"

#include "tools/plans/core/tests/PlainRefDes.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace plan;

// One wire end in short form. Handle 0 with pin -1 stands for an end without a symbol; the rest
// describes an ordinary symbol with two pins unless a test says otherwise.
struct TEndSpec {
    int32_t Handle;
    String Name;
    int32_t Pin;
    String File = "C:\\Sym\\KL.SYM";
    bool Term = false;
    bool Rail = false;
    QStringList Pins = {"1", "2"};
};

// Returns a bare pointer: the caller hands it to an owning list or a unique_ptr. Left out, the
// other end has no symbol.
TKvnCablewire* MakeWire(const String& ACable, int32_t AWireIndex, const TEndSpec& AFrom,
                        const TEndSpec& ATo = {0, "", -1})
{
    auto* W = new TKvnCablewire;
    // Derived from the name, so rows of one cable share a handle. The + 1 keeps it from being 0,
    // which stands for no cable.
    W->CableHandle = static_cast<int32_t>(qHash(ACable) & 0xffff) + 1;
    W->CableRefDes.CName = ACable;
    W->CableFullName = ACable;
    W->CableWireIndex = AWireIndex;
    // Names count from 1 while indexes count from 0, so index 3 gives the wire name "4".
    W->CableWireName = QString::number(AWireIndex + 1);
    for (const bool FromSide : {true, false}) {
        const TEndSpec& S = FromSide ? AFrom : ATo;
        TKvnCableEnd& E = W->CableEnd(FromSide);
        E.SymbolHandle = S.Handle;
        E.FullName = S.Name;
        E.SymbolPinIndex = S.Pin;
        E.SymbolFilename = S.File;
        E.SymbolIsTerm = S.Term;
        E.SymbolIsPowerrail = S.Rail;
        // Each end owns its own connection list, so a test can change one end without touching the
        // other.
        E.KvnSymConns = std::make_unique<TKvnSymConnList>();
        for (const String& P : S.Pins) {
            TKvnSymConn C;
            C.NameText = P;
            E.KvnSymConns->Add(C);
        }
    }
    return W;
}

// The unique symbol numbers of one side in row order; -1 is an end that has not been numbered.
std::vector<int> Indexes(const TKvnCablewireList& L, bool AFromSide)
{
    std::vector<int> Out;
    for (int i = 0; i < L.Count(); ++i)
        Out.push_back(L.GetItem(i)->CableEnd(AFromSide).UniqueSymbolIndex);
    return Out;
}

// Rows as "cable:wire" in list order, so that a single comparison checks both which wires are left
// and how they are ordered.
QStringList Names(const TKvnCablewireList& L)
{
    QStringList Out;
    for (int i = 0; i < L.Count(); ++i)
        Out << L.GetItem(i)->CableFullName + u':' + L.GetItem(i)->CableWireName;
    return Out;
}

class CableWireSteps : public ::testing::Test {
protected:
    plantest::TPlainRefDes FPlain;
};

TEST_F(CableWireSteps, CommaTextQuotesAsTheRuleSays)
{
    // Blanks, commas, quotes and tabs call for quoting, and an inner quote is doubled. An empty
    // name between others stays bare, but a lone one is written as two quotes, or it would look
    // like the empty list.
    const struct {
        QStringList Names;
        const char* Expected;
    } Cases[] = {
        {{"1", "2", "3"}, "1,2,3"},
        {{"a b", "c"}, "\"a b\",c"},
        {{""}, "\"\""},
        {{"1", "", "2"}, "1,,2"},
        {{"x\"y", "z,w"}, "\"x\"\"y\",\"z,w\""},
        {{"t\tab"}, "\"t\tab\""},
        {{}, ""},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(CableCommaText(C.Names), C.Expected) << C.Names.join(u'|').toStdString();
}

TEST_F(CableWireSteps, WiresStrListsTheWiresOfEachCableInListOrder)
{
    TKvnCablewireList L(true);
    L.Add(MakeWire("W1", 0, {1, "X1", 0}));
    L.Add(MakeWire("W2", 3, {1, "X1", 1}));
    L.Add(MakeWire("W1", 2, {1, "X1", 1}));
    L.Add(MakeWire("w1", 1, {1, "X1", 1})); // names are compared exactly
    auto* Quoted = MakeWire("W3", 0, {1, "X1", 0});
    Quoted->CableWireName = "gn ye";
    L.Add(Quoted);
    auto* Second = MakeWire("W3", 1, {1, "X1", 0});
    L.Add(Second);
    auto* Empty = MakeWire("W4", 0, {1, "X1", 0});
    Empty->CableWireName.clear();
    L.Add(Empty);
    // A value left from before must be replaced, not added to.
    L.GetItem(0)->WiresStr = "stale";
    CalcWiresStr(L);
    // The W1 rows at 0 and 2 are not neighbours and still both get "1,3". The row of w1 keeps its
    // own text, "2". A name with a blank is listed without quotes.
    const char* Expected[] = {"1,3", "4", "1,3", "2", "gn ye", "gn ye", ""};
    for (int i = 0; i < L.Count(); ++i)
        EXPECT_EQ(L.GetItem(i)->WiresStr, Expected[i]) << i;
}

TEST_F(CableWireSteps, UniqueIndexesMergeEndsOfOneSymbol)
{
    const TEndSpec K1{10, "K1", 0, "C:\\Sym\\Relay.SYM"};
    // Same symbol seen through another path and another pin. For an ordinary symbol neither keeps
    // the ends apart.
    TEndSpec K1OtherFolder = K1;
    K1OtherFolder.File = "D:/lib/relay.sym";
    K1OtherFolder.Pin = 1;
    // Same handle and name, but the symbol file differs; this alone forbids a merge. The next
    // variant does the same with the pin names.
    TEndSpec K1OtherFile = K1;
    K1OtherFile.File = "Coil.SYM";
    TEndSpec K1OtherPins = K1;
    K1OtherPins.Pins = {"A1", "A2"};
    const TEndSpec Rail{20, "L1", 0, "Rail.SYM", false, true};
    TEndSpec RailOtherPin = Rail;
    RailOtherPin.Pin = 1;

    TKvnCablewireList L(true);
    L.Add(MakeWire("W1", 0, K1));            // 0
    L.Add(MakeWire("W1", 1, {0, "", -1}));   // 1: no symbol
    L.Add(MakeWire("W1", 2, K1OtherFolder)); // 0: the file name without folder and case
    L.Add(MakeWire("W1", 3, K1OtherFile));   // 2
    L.Add(MakeWire("W2", 0, K1OtherPins));   // 3
    L.Add(MakeWire("W2", 1, Rail));          // 4
    L.Add(MakeWire("W2", 2, RailOtherPin));  // 5: a rail merges only at its pin
    L.Add(MakeWire("W2", 3, Rail));          // 4
    L.Add(MakeWire("W2", 4, {0, "", -1}));   // 6: each end without symbol its own
    auto* OneLine = MakeWire("W2", 5, K1);   // 7: part of a one-line wire
    OneLine->OneLineWireIndex = 0;
    L.Add(OneLine);
    CalcUniqueSymbolIndexes(L, true);
    // Numbers are handed out in the order of first appearance, without gaps, so a row that merges
    // takes no new number: row 7 reuses 4 and row 8 goes on with 6.
    EXPECT_EQ(Indexes(L, true), (std::vector<int>{0, 1, 0, 2, 3, 4, 5, 4, 6, 7}));
    // The other side's ends are left alone.
    EXPECT_EQ(Indexes(L, false), std::vector<int>(10, -1));
}

TEST_F(CableWireSteps, TerminalEndsMergeOnlyForOneCableWireOnALightlyUsedPin)
{
    const TEndSpec X1Pin0{30, "X1:1", 0, "KL.SYM", true};
    TEndSpec X1Pin1 = X1Pin0;
    X1Pin1.Pin = 1;
    // Two rows of one cable wire at one terminal pin merge; another wire of the cable does not.
    TKvnCablewireList Light(true);
    // The pin is used twice, which still counts as lightly used. The third row has the same
    // terminal name, but it is another wire of the cable and gets number 1.
    Light.Add(MakeWire("W1", 0, X1Pin0));
    Light.Add(MakeWire("W1", 0, X1Pin0));
    Light.Add(MakeWire("W1", 1, X1Pin1));
    CalcUniqueSymbolIndexes(Light, true);
    EXPECT_EQ(Indexes(Light, true), (std::vector<int>{0, 0, 1}));

    // A pin with three wires refuses to merge with the lightly used pin of that terminal.
    TKvnCablewireList Heavy(true);
    // Row 0 agrees with the others in name, file, pin names and cable wire. Only the three uses of
    // pin 0 keep it apart.
    Heavy.Add(MakeWire("W1", 0, X1Pin1));
    for (int i = 0; i < 3; ++i)
        Heavy.Add(MakeWire("W1", 0, X1Pin0));
    CalcUniqueSymbolIndexes(Heavy, true);
    const std::vector<int> Got = Indexes(Heavy, true);
    for (int i = 1; i < 4; ++i)
        EXPECT_NE(Got[0], Got[static_cast<size_t>(i)]) << i;
}

// The pair scan over the whole list, as a reference for the grouped one.
std::vector<int> ScanAllPairs(const TKvnCablewireList& L, bool AFromSide)
{
    // Each row without a number takes the next one and passes it to every row it may merge with.
    // This costs a full pass for each new number, but depends on no grouping key, which makes it a
    // fair check.
    const int Count = L.Count();
    std::vector<int> Idx(static_cast<size_t>(Count), -1);
    auto End = [&](int i) -> const TKvnCableEnd& { return L.GetItem(i)->CableEnd(AFromSide); };
    // Counts the rows with the same full name and pin, the row itself included. Two uses are still
    // light, the third makes the pin heavy.
    auto Heavy = [&](int i) {
        int Uses = 0;
        for (int k = 0; k < Count; ++k)
            Uses += End(k).FullName == End(i).FullName &&
                    End(k).SymbolPinIndex == End(i).SymbolPinIndex;
        return Uses > 2;
    };
    int N = 0;
    for (int j = 0; j < Count; ++j) {
        // Already reached from an earlier row, so it must not use up a number.
        if (Idx[static_cast<size_t>(j)] != -1)
            continue;
        Idx[static_cast<size_t>(j)] = N++;
        for (int k = 0; k < Count; ++k) {
            const TKvnCableEnd& E = End(j);
            const TKvnCableEnd& E2 = End(k);
            const TKvnCablewire& WJ = *L.GetItem(j);
            const TKvnCablewire& WK = *L.GetItem(k);
            // What any merge needs: two different rows, a symbol at both ends, the same full name,
            // and neither row part of a one-line wire.
            bool Merge = k != j && E.SymbolHandle != 0 && E2.SymbolHandle != 0 &&
                         E.FullName == E2.FullName && WJ.OneLineWireIndex == -1 &&
                         WK.OneLineWireIndex == -1;
            if (Merge && E.SymbolIsPowerrail) {
                // For a power rail the handle and the pin decide alone; file and pin names are not
                // looked at.
                Merge = E.SymbolHandle == E2.SymbolHandle && E.SymbolPinIndex == E2.SymbolPinIndex;
            } else if (Merge) {
                // The whole file name is compared here, folder included. That is enough because
                // the random rows use bare file names.
                Merge = E.KvnSymConns->CommaText() == E2.KvnSymConns->CommaText() &&
                        E.SymbolFilename.toUpper() == E2.SymbolFilename.toUpper();
                // One terminal among the two ends is enough to bring in the stricter rule: same
                // cable wire, and both pins lightly used.
                if (Merge && (E.SymbolIsTerm || E2.SymbolIsTerm)) {
                    Merge = WJ.CableName() == WK.CableName() &&
                            WJ.CableWireIndex == WK.CableWireIndex && !Heavy(j) && !Heavy(k);
                }
            }
            if (Merge)
                Idx[static_cast<size_t>(k)] = Idx[static_cast<size_t>(j)];
        }
    }
    return Idx;
}

TEST_F(CableWireSteps, GroupedUniqueIndexesEqualTheScanOverAllPairs)
{
    // A fixed seed, so a failing round can be run again; the round number is printed with the
    // failure.
    std::mt19937 Rng(158);
    auto Pick = [&Rng](int n) { return static_cast<int>(Rng() % static_cast<unsigned>(n)); };
    for (int Round = 0; Round < 20; ++Round) {
        TKvnCablewireList L(true);
        for (int i = 0; i < 60; ++i) {
            const int Sym = Pick(6);
            // Few names for sixty rows, so that merges and heavy pins are common. Symbols 1 and 5
            // are both called "S1" under different handles, which tests merging by name; symbol 0
            // is an end without a symbol.
            TEndSpec S{Sym == 0 ? 0 : Sym, Sym == 0 ? "" : "S" + QString::number(Sym % 4), Pick(3)};
            S.File = Pick(4) == 0 ? "B.SYM" : "A.SYM";
            // Symbols 1, 3 and 5 are terminals and 4 is a rail, so a single list mixes all the
            // merge rules.
            S.Term = Sym % 2 == 1;
            S.Rail = Sym == 4;
            if (Pick(5) == 0)
                S.Pins = {"1", "3"};
            auto* W = MakeWire("W" + QString::number(Pick(3)), Pick(2), S);
            if (Pick(10) == 0)
                W->OneLineWireIndex = 0;
            L.Add(W);
        }
        CalcUniqueSymbolIndexes(L, true);
        EXPECT_EQ(Indexes(L, true), ScanAllPairs(L, true)) << Round;
    }
}

TEST_F(CableWireSteps, KeepingCablesAndTerminalsTakesTheNamedOnesInNameOrder)
{
    // A fresh list for each case, because the functions under test may put another list in the
    // pointer.
    auto Fill = [] {
        auto L = std::make_unique<TKvnCablewireList>(true);
        L->Add(MakeWire("A", 0, {1, "X1", 0}));
        L->Add(MakeWire("B", 0, {2, "X2", 0}));
        L->Add(MakeWire("A", 1, {2, "X2", 1}));
        L->Add(MakeWire("b", 0, {3, "X3", 0}));
        return L;
    };
    // With B, A, B the wires of B come first, then those of A in list order, and the repeated B
    // adds nothing. Cable "b" is not taken for "B". No names at all means no selection, while an
    // unknown name leaves an empty list.
    const struct {
        QStringList Names;
        bool ByTerminal;
        QStringList Expected;
    } Cases[] = {
        {{"B", "A", "B"}, false, {"B:1", "A:1", "A:2"}}, {{"A"}, false, {"A:1", "A:2"}},
        {{}, false, {"A:1", "B:1", "A:2", "b:1"}},       {{"Z"}, false, {}},
        {{"X2", "X1"}, true, {"B:1", "A:2", "A:1"}},
    };
    for (const auto& C : Cases) {
        auto L = Fill();
        // Kept to compare addresses: with no names the very same list has to remain.
        const TKvnCablewireList* Before = L.get();
        if (C.ByTerminal)
            SelectIncludedTerminals(L, C.Names);
        else
            KeepCablewiresOfCables(L, C.Names);
        EXPECT_EQ(Names(*L), C.Expected) << C.Names.join(u',').toStdString();
        // The resulting list must still own its wires, or nobody would free them.
        EXPECT_TRUE(L->OwnsObjects());
        if (C.Names.isEmpty()) {
            EXPECT_EQ(L.get(), Before);
        }
    }
}

TEST_F(CableWireSteps, ScreensMoveBehindTheirCablesWires)
{
    // "s" marks the screen of the cable before it.
    const struct {
        // The first letter is the cable, the rest the wire name, so "A1" is wire 1 of cable A.
        QStringList Rows;
        QStringList Expected;
    } Cases[] = {
        {{"As", "A1", "A2"}, {"A1", "A2", "As"}},
        {{"As", "A1", "A2", "B1"}, {"A1", "A2", "As", "B1"}},
        {{"A1", "As", "A2", "B1", "Bs", "B2"}, {"A1", "A2", "As", "B1", "B2", "Bs"}},
        {{"A1", "B1", "As"}, {"A1", "B1", "As"}}, // the last row is not visited
        {{"A1", "B1", "As", "B2"}, {"A1", "As", "B1", "B2"}},
    };
    for (const auto& C : Cases) {
        TKvnCablewireList L(true);
        for (const String& R : C.Rows) {
            auto* W = MakeWire(R.left(1), 0, {1, "X1", 0});
            W->CableWireName = R.mid(1);
            W->CableWireIsScreen = R.endsWith(u's');
            L.Add(W);
        }
        // In the last case the screen stands behind B1 and is brought forward to its own cable:
        // A1, B1, As, B2 becomes A1, As, B1, B2.
        MoveScreenWiresToCableEnd(L);
        QStringList Got;
        for (const String& N : Names(L))
            Got << String(N).remove(u':');
        EXPECT_EQ(Got, C.Expected) << C.Rows.join(u',').toStdString();
    }
}

TEST_F(CableWireSteps, OneLineWires)
{
    auto* WithCable = MakeWire("W1", 0, {1, "X1", 0});
    // These wires are in no list, so the unique_ptr frees them.
    std::unique_ptr<TKvnCablewire> A(WithCable);
    EXPECT_FALSE(IsOneLineWire(*A));
    // For a wire with a cable, a wire name holding several names separated by commas makes it a
    // one-line wire.
    A->CableWireName = "1,2,3";
    EXPECT_TRUE(IsOneLineWire(*A));
    std::unique_ptr<TKvnCablewire> B(MakeWire("", 0, {1, "X1", 0, "KL.SYM", true, false, {"1,2"}}));
    // MakeWire gives even an empty cable name a handle, so it is cleared here. Without a cable the
    // pin name "1,2" decides.
    B->CableHandle = 0;
    EXPECT_TRUE(IsOneLineWire(*B));
    // With no connections there is no pin name to read, and the wire is an ordinary one.
    B->FromSide.KvnSymConns = std::make_unique<TKvnSymConnList>();
    EXPECT_FALSE(IsOneLineWire(*B));
}

TEST_F(CableWireSteps, OneLineCableWiresTakeTheirNamesInTheOrderOfTheSortKey)
{
    // Three rows of one cable wire "1,2,3" (from a plug whose pins say so), then another cable.
    const TEndSpec Plug{5, "X5", 0, "P.SYM", false, false, {"3,1,2"}};
    const TEndSpec Motor{6, "M1", 0, "M.SYM", false, false, {"W,U,V"}};
    // The pieces at one position belong together: wire 1 with pins 3 and W, wire 2 with 1 and U,
    // wire 3 with 2 and V. Order 2 sorts these triples by wire name. Orders 5 and 0 sort them by
    // the from pin, so pin 1 comes first and brings wire 2 and pin U along.
    const struct {
        int SortOrder;
        QStringList Names, FromPins, ToPins;
    } Cases[] = {
        {2, {"1", "2", "3"}, {"3", "1", "2"}, {"W", "U", "V"}},
        {5, {"2", "3", "1"}, {"1", "2", "3"}, {"U", "V", "W"}},
        {0, {"2", "3", "1"}, {"1", "2", "3"}, {"U", "V", "W"}},
    };
    for (const auto& C : Cases) {
        TKvnCablewireList L(true);
        for (int i = 0; i < 3; ++i) {
            auto* W = MakeWire("W1", 0, Plug, Motor);
            W->CableWireName = "1,2,3";
            L.Add(W);
        }
        // Also shows where the run ends: the cable changes, so this row is not counted as a fourth
        // wire.
        L.Add(MakeWire("W2", 0, Plug, Motor)); // an ordinary wire keeps its names
        SplitOneLineWires(L, C.SortOrder);
        QStringList Names, From, To;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(L.GetItem(i)->OneLineWireIndex, i);
            Names << L.GetItem(i)->CableWireName;
            From << L.GetItem(i)->FromSide.PinName();
            To << L.GetItem(i)->ToSide.PinName();
        }
        EXPECT_EQ(Names, C.Names) << C.SortOrder;
        EXPECT_EQ(From, C.FromPins) << C.SortOrder;
        EXPECT_EQ(To, C.ToPins) << C.SortOrder;
        // -1 marks a row that is not part of a one-line wire.
        EXPECT_EQ(L.GetItem(3)->OneLineWireIndex, -1);
        EXPECT_EQ(L.GetItem(3)->CableWireName, "1");
    }
}

TEST_F(CableWireSteps, OneLineRunsStartAnewAtAnotherCable)
{
    TKvnCablewireList L(true);
    for (const char* Cable : {"W1", "W1", "W2", "W2"}) {
        auto* W = MakeWire(Cable, 0, {5, "X5", 0, "P.SYM", false, false, {"1,2"}});
        W->CableWireName = "a,b";
        L.Add(W);
    }
    // Each cable has two rows for the two names "a,b". If the count went on from W1 into W2, its
    // rows would get 2 and 3 and find no name there.
    SplitOneLineWires(L, 2);
    QStringList Names;
    for (int i = 0; i < L.Count(); ++i)
        Names << QString::number(L.GetItem(i)->OneLineWireIndex) + L.GetItem(i)->CableWireName;
    EXPECT_EQ(Names, (QStringList{"0a", "1b", "0a", "1b"}));
}

TEST_F(CableWireSteps, OneLineTerminalRowsShareOutTheTerminalsPins)
{
    // A terminal whose pin says "1,2,3", one row per wire, reaching a plug "A,B,C".
    TKvnCablewireList L(true);
    for (int i = 0; i < 3; ++i) {
        // Unlike the cable wire rows above, these have different wire indexes; what they share is
        // the terminal and its pin.
        auto* W = MakeWire("W1", i, {7, "X1:1", 0, "KL.SYM", true, false, {"1,2,3", "1,2,3"}},
                           {8, "X9", 0, "P.SYM", false, false, {"A,B,C"}});
        W->CableWireName = "bn,bk,gy";
        L.Add(W);
    }
    L.Add(MakeWire("W1", 3, {9, "X1:2", 0, "KL.SYM", true, false, {"4"}}));
    SplitOneLineTerminalWires(L);
    QStringList Rows;
    for (int i = 0; i < L.Count(); ++i) {
        const TKvnCablewire& W = *L.GetItem(i);
        Rows << QString::number(W.OneLineWireIndex) + u' ' + W.FromSide.KvnSymConns->CommaText() +
                    u' ' + W.ToSide.PinName() + u' ' + W.CableWireName;
    }
    // Row i takes piece i of everything: both terminal connections, the plug's pin and the wire
    // name. The last row has a single pin name and stays whole; its other end has no symbol, so
    // the pin name between the two blanks is empty.
    EXPECT_EQ(Rows, (QStringList{"0 1, 1 A bn", "1 2, 2 B bk", "2 3, 3 C gy", "-1 4  4"}));
}

} // namespace
