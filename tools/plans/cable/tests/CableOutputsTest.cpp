// The cable diagram's outputs: tracks of the cables' vertical lines, wires on one pin, and the
// small steps around the request.

#include "tools/plans/cable/CableOutputs.h"

#include "tools/plans/core/PlanConfigTC.h"
#include "tools/plans/core/tests/PlainRefDes.h"

#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace plan;

// Covers the steps between a request for cable wires and the drawn diagram, from checking the
// request to making outputs and giving them tracks. Outputs point to their symbols by index, with
// -1 for none. The from and to lists run in parallel, entry by entry, so CalcCableOffsets can give
// a cable one track on both sides. Many checks compare whole messages, which is why SetUp selects
// the tool folder and language before each test.
struct CableOutputs : ::testing::Test {
    plantest::TPlainRefDes Plain;
    void SetUp() override
    {
        ToolStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        ToolStrings().SetLanguage(QStringLiteral("uk"));
    }
};

// One output per (cable, symbol, pin); an empty cable name gives an output without cable.
void AddOutputs(TCableOutputList& AList,
                std::initializer_list<std::tuple<const char*, int, int>> AOutputs)
{
    for (const auto& [Cable, Symbol, Pin] : AOutputs) {
        auto O = std::make_unique<TCableOutput>();
        // An output without cable keeps CableInfo null, so the functions under test have to cope
        // with a missing cable as well as a named one.
        if (*Cable) {
            O->CableInfo = std::make_unique<TCableInfo>();
            O->CableInfo->RefDes.CName = QString::fromLatin1(Cable);
        }
        O->SymbolIndex = Symbol;
        O->PinNo = Pin;
        AList.Add(std::move(O));
    }
}

// The member pointer selects the field, so one helper can compare tracks, groups, wire numbers,
// symbols or pins of a whole list at once.
std::vector<int> Offsets(const TCableOutputList& AList, int32_t TCableOutput::*AField)
{
    std::vector<int> R;
    for (int K = 0; K < AList.Count(); ++K)
        R.push_back(AList.GetOutput(K)->*AField);
    return R;
}

TEST_F(CableOutputs, TwoCablesAtOneSymbolOnOneTrackEndOnDifferentTracks)
{
    // From side: each cable to a symbol of its own; their runs do not overlap, so all share
    // track 1. To side: A and B end at one symbol, C elsewhere.
    TCableOutputList From, To;
    // Entry k of both lists is the same wire: the entries at index 2 say that B goes from symbol 1
    // to symbol 5, where both wires of A end too.
    AddOutputs(From, {{"A", 0, 0}, {"A", 0, 1}, {"B", 1, 0}, {"C", 2, 0}});
    AddOutputs(To, {{"A", 5, 0}, {"A", 5, 1}, {"B", 5, 2}, {"C", 6, 0}});
    CalcCableOffsets(From, To);
    // B keeps its track, every other cable at or above it moves up.
    const std::vector<int> Expected{1, 1, 0, 1};
    EXPECT_EQ(Offsets(To, &TCableOutput::FCableOffset), Expected);
    EXPECT_EQ(Offsets(From, &TCableOutput::FCableOffset), Expected);
    // The group spans all four outputs although their tracks now differ.
    EXPECT_EQ(Offsets(From, &TCableOutput::FCableGroupID), std::vector<int>(4, 1));

    // Overlapping runs get their own tracks without any shared symbol.
    TCableOutputList From2, To2;
    // A has entries 0 and 2, so its run encloses B's entry 1. B therefore cannot stay on track 0
    // and gets track 1.
    AddOutputs(From2, {{"A", 0, 0}, {"B", 1, 0}, {"A", 2, 0}});
    AddOutputs(To2, {{"A", 3, 0}, {"B", 4, 0}, {"A", 5, 0}});
    CalcCableOffsets(From2, To2);
    EXPECT_EQ(Offsets(To2, &TCableOutput::FCableOffset), (std::vector<int>{0, 1, 0}));

    // A single output is in no group; sides of different lengths are refused.
    TCableOutputList One, OneTo, Two;
    AddOutputs(One, {{"A", 0, 0}});
    AddOutputs(OneTo, {{"A", 0, 0}});
    AddOutputs(Two, {{"A", 0, 0}, {"A", 0, 1}});
    CalcCableOffsets(One, OneTo);
    EXPECT_EQ(One.GetOutput(0)->FCableGroupID, -1);
    EXPECT_EQ(One.GetOutput(0)->FCableOffset, 0);
    try {
        CalcCableOffsets(One, Two);
        // Reached only when nothing was thrown. The exception is caught by hand because its text
        // is checked as well as its type.
        ADD_FAILURE() << "sides of different lengths passed";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), "Error calculating symbol position");
    }
}

TEST_F(CableOutputs, WiresOnOnePinAreNumberedTheLastZero)
{
    TCableOutputList L;
    AddOutputs(L, {{"A", 0, 1}, {"A", 0, 2}, {"A", 0, 1}, {"B", 0, 1}, {"B", 1, 1}, {"", -1, -1}});
    CalcWireOffsets(L);
    // Outputs 0, 2 and 3 sit on pin 1 of symbol 0 and get 1, 2 and 0, although the last belongs to
    // another cable. Pin 2, and pin 1 of symbol 1, carry one wire each and get 0, as does the
    // output without symbol.
    EXPECT_EQ(Offsets(L, &TCableOutput::FCableWireOffset), (std::vector<int>{1, 0, 2, 0, 0, 0}));
}

TEST_F(CableOutputs, SameCableIgnoresCaseAndAnOutputWithoutCableIsAnEmptyName)
{
    TCableOutputList L;
    AddOutputs(L, {{"w1", 0, 0}, {"W1", 0, 0}, {"W2", 0, 0}, {"", 0, 0}, {"", 0, 0}});
    const auto Same = [&](int A, int B) { return L.GetOutput(A)->IsSameCable(*L.GetOutput(B)); };
    // Of names that differ only in case the first spelling stays, so w1 stands for W1 too. The two
    // outputs without cable share one empty entry.
    EXPECT_EQ(GetCableNames(L), (QStringList{"-w1", "-W2", ""})) << "each cable once";
    EXPECT_TRUE(Same(0, 1));
    EXPECT_FALSE(Same(1, 2));
    EXPECT_TRUE(Same(3, 4));
    EXPECT_FALSE(Same(3, 0));
}

TEST_F(CableOutputs, ATerminalPlanIsDrawnWithBothSidesAndTheUsersTerminalSymbol)
{
    mrltest::TempDir Dir;
    const String File = Dir.File(QStringLiteral("Ostrell.ini"));
    struct TCase {
        bool ExternalOnLeft;
        TExtInt ExtInt;
        bool FromFirst;
    };
    // In the first four cases the from side comes first when exactly one of the two holds:
    // external on the left, or external terminals asked for. Asking for both kinds is tried only
    // with external on the right, and there the from side comes second.
    for (const TCase& C : {TCase{false, eiExternal, true}, TCase{true, eiInternal, true},
                           TCase{true, eiExternal, false}, TCase{false, eiInternal, false},
                           TCase{false, eiBoth, false}}) {
        TConfigTerm Term(File);
        Term.ExternalOnLeft = C.ExternalOnLeft;
        Term.ExtInt = C.ExtInt;
        Term.SpaceLines = 7500;
        TConfigCable Cable(File);
        // Set to one side beforehand, so that finding tfBoth afterwards shows the conversion
        // overwrote it.
        Cable.ToFromSides = tfFrom;
        CableConfigFromTermConfig(Term, Cable);
        EXPECT_EQ(Cable.FromSideOnTopOrLeft, C.FromFirst) << C.ExternalOnLeft << C.ExtInt;
        EXPECT_TRUE(Cable.AlwaysUseUserdefTermSymbol);
        EXPECT_EQ(Cable.ToFromSides, tfBoth);
        EXPECT_EQ(Cable.SpaceLines, 7500);
        EXPECT_EQ(Cable.ExtInt, C.ExtInt);
    }
    EXPECT_EQ(CableDiagramCaption(false, false), "Creating graphical cableplan");
    EXPECT_EQ(CableDiagramCaption(true, true), "Updating graphical terminal plan");
}

TEST_F(CableOutputs, AnEmptyRequestNamesWhatWasAskedForAndDebugRowsNameTheEnds)
{
    TKvnCablewireList L(true);
    // A null list returns quietly, whereas a list without wires throws.
    CheckRequestedWires(nullptr, false); // a stopped request
    for (const bool Term : {false, true}) {
        try {
            CheckRequestedWires(&L, Term);
            ADD_FAILURE() << "an empty request passed";
        } catch (const ETools& E) {
            EXPECT_EQ(E.Message(), Term ? "No terminals fulfill the criteria"
                                        : "No cables fulfill the criteria");
        }
    }
    auto* W = new TKvnCablewire;
    W->CableRefDes.CName = QStringLiteral("W1");
    W->FromSide.RefDes.CName = QStringLiteral("X1");
    W->FromSide.SymbolPinIndex = 0;
    W->FromSide.KvnSymConns = std::make_unique<TKvnSymConnList>();
    TKvnSymConn Pin;
    Pin.NameText = QStringLiteral("2");
    W->FromSide.KvnSymConns->Add(Pin);
    W->ToSide.RefDes.CName = QStringLiteral("M1");
    // The list keeps this very object, not a copy: the wire name set through W further down
    // appears in the logged text.
    L.Add(W);
    CheckRequestedWires(&L, false);
    // Row -1 yields the column headings, and wires count from 0.
    EXPECT_EQ(CablewireDebugRow(L, -1), (QStringList{"FROM", "CABLE", "TO"}));
    // The from end has a pin list and pin index 0, which adds ":2" to its designation; the to end
    // was given no pins and shows the designation alone.
    EXPECT_EQ(CablewireDebugRow(L, 0), (QStringList{"-X1:2", "-W1", "-M1"}));

    // A wire no page took is logged whatever the switches; one that did, or with an end
    // without designation, is not.
    W->CableWireName = QStringLiteral("BN");
    // Neither added wire may be logged: the first was taken by a page, the second was not but has
    // an empty designation at its to end. That leaves the first wire of the list, -W1:BN, as the
    // one line.
    for (const int Kind : {0, 1}) {
        auto* V = new TKvnCablewire;
        V->CableRefDes.CName = QStringLiteral("W2");
        V->FromSide.RefDes.CName = QStringLiteral("X2");
        V->ToSide.RefDes.CName = Kind == 0 ? QStringLiteral("M2") : QString();
        V->AddedToPage = Kind == 0;
        L.Add(V);
    }
    // The title comes from the first wire, its cable or its from end depending on the flag; W2 and
    // X2 do not appear. A list without wires gives an empty title.
    EXPECT_EQ(GetPageTitleText(L, false), "-W1");
    EXPECT_EQ(GetPageTitleText(L, true), "-X1");
    EXPECT_EQ(GetPageTitleText(TKvnCablewireList(false), false), "");
    QStringList Log;
    ReportMissingCablewires(L, [&Log](const String& A) { Log << A; });
    EXPECT_EQ(Log, (QStringList{
                       "An error caused the cablewire -W1:BN not to be included in the graphical "
                       "plan!"}));
}

// Wires from the terminal -X1 (or an open end) to -M1 and -M2 of cable W1; ends by unique index.
std::unique_ptr<TKvnCablewireList> ThreeWires()
{
    auto List = std::make_unique<TKvnCablewireList>(true);
    TKvnCablewireList& L = *List;
    struct TEnd {
        int32_t Handle, Pin, Unique;
    };
    // The open end has handle 0 and pin -1 but a unique index of its own, 2, so it is not taken
    // for the terminal at index 0.
    for (const auto& [From, To] :
         {std::pair{TEnd{11, 0, 0}, TEnd{21, 1, 0}}, std::pair{TEnd{11, 1, 0}, TEnd{22, 0, 1}},
          std::pair{TEnd{0, -1, 2}, TEnd{21, 1, 0}}}) {
        auto* W = new TKvnCablewire;
        W->CableHandle = 5;
        W->CableRefDes.CName = QStringLiteral("W1");
        // The count is read before the wire is added, so the names run 1, 2, 3. The output flag
        // below relies on the same order to be true for the first wire only.
        W->CableWireName = QString::number(L.Count() + 1);
        W->Quantity = 2;
        W->FromSide.SymbolHandle = From.Handle;
        W->FromSide.SymbolPinIndex = From.Pin;
        W->FromSide.UniqueSymbolIndex = From.Unique;
        W->FromSide.SymbolIsTermAndPinIsOutput = L.Count() == 0;
        W->ToSide.SymbolHandle = To.Handle;
        W->ToSide.SymbolPinIndex = To.Pin;
        W->ToSide.UniqueSymbolIndex = To.Unique;
        L.Add(W);
    }
    return List;
}

// The unique index is what ties a wire's end to its symbol in the side's list. AHandle is false
// for an open end, which has an entry but no symbol behind it.
TSideSymbol SideSymbol(int32_t AUnique, bool AHandle, bool ATerminal = false,
                       bool APowerrail = false)
{
    TSideSymbol S;
    S.UniqueSymbolIndex = AUnique;
    S.HasHandle = AHandle;
    S.IsTerminal = ATerminal;
    S.IsPowerrail = APowerrail;
    return S;
}

TEST_F(CableOutputs, EachShownWireGetsAnOutputOnTheSymbolOfItsEnd)
{
    const std::unique_ptr<TKvnCablewireList> Wires = ThreeWires();
    const TKvnCablewireList& L = *Wires;
    QStringList Log;
    const auto Logged = [&Log](const String& A) { Log << A; };
    const auto WithRef = [](int32_t) { return true; };
    // The to side: every wire has a to end.
    const std::vector<TSideSymbol> To{SideSymbol(0, true), SideSymbol(1, true)};
    TSideOutputs R = MakeOutputList(L, false, tfTo, To, WithRef, nullptr, Logged, {});
    ASSERT_EQ(R.Outputs.Count(), 3);
    // The to ends have unique indices 0, 1 and 0, found at the same positions in To. Connected
    // pins are gathered for each symbol in wire order with repeats kept, so symbol 0 lists pin 1
    // twice.
    EXPECT_EQ(Offsets(R.Outputs, &TCableOutput::SymbolIndex), (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(R.ConnectedPins, (std::vector<std::vector<int32_t>>{{1, 1}, {0}}));
    const TCableOutput& First = *R.Outputs.GetOutput(0);
    EXPECT_EQ(First.CableInfo->Quantity, 2);
    EXPECT_TRUE(First.CableInfo->WithReference);
    EXPECT_EQ(First.CableWireName, "1");
    EXPECT_EQ(First.SymbolLineDirection, TLineDirection::ldUp);
    EXPECT_FALSE(First.CableFromSide);
    EXPECT_TRUE(Log.isEmpty());

    // Only the from ends drawn: the open end's wire has no output; the terminal's outputs take
    // the user's terminal symbol's pins by their external state.
    const std::vector<TSideSymbol> From{SideSymbol(0, true, true), SideSymbol(2, false)};
    // The first wire's terminal pin is flagged as output and takes 3, the second's is not and
    // takes 4, in place of their own pins 0 and 1.
    const TUserDefTermSymbolData UserDef{3, 4};
    R = MakeOutputList(L, true, tfFrom, From, WithRef, &UserDef, Logged, {});
    ASSERT_EQ(R.Outputs.Count(), 2);
    EXPECT_EQ(Offsets(R.Outputs, &TCableOutput::PinNo), (std::vector<int>{3, 4}));
    // On a power rail both outputs land on pin 0, though the wires themselves name pins 0 and 1.
    R = MakeOutputList(L, true, tfFrom, {SideSymbol(0, true, false, true)}, WithRef, nullptr,
                       Logged, {});
    EXPECT_EQ(Offsets(R.Outputs, &TCableOutput::PinNo), (std::vector<int>{0, 0})) << "power rail";

    // A symbol not found: no symbol, one log line; no wire shown at all: refused.
    R = MakeOutputList(L, false, tfTo, {SideSymbol(0, true)}, WithRef, nullptr, Logged, {});
    EXPECT_EQ(R.Outputs.GetOutput(1)->SymbolIndex, -1);
    // The log has been shared by all calls so far, so a single line also shows that the two from
    // side calls logged nothing.
    EXPECT_EQ(Log, (QStringList{"The symbol of the cablewire -W1:2 was not found; the wire is "
                                "not drawn"}));
    TKvnCablewireList Open(true);
    // A wire left as constructed has no symbol at either end, so no output arises and the call
    // throws instead of returning an empty side.
    Open.Add(new TKvnCablewire);
    try {
        MakeOutputList(Open, false, tfBoth, {}, WithRef, nullptr, Logged, {});
        ADD_FAILURE() << "a side without output passed";
    } catch (const ETools& E) {
        EXPECT_EQ(E.Message(), "There are no cables in the project or no cables were selected");
    }
}

} // namespace
