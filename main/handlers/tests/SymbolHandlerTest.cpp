// The symbol tool's frame, its table and the one-step edits.

#include "SymbolToolTestWindow.h"

#include "foundation/Multicast.h"
#include "model/GdrText.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"

#include <set>

namespace {

using namespace handlertest;

// Functions the tool has no routine for (or whose routines come with later tools).
const TCommFunc Unlisted[] = {cf_AltDraw,
                              cf_PastePicture,
                              cf_PasteSpecial,
                              cf_End,
                              cf_Trim,
                              cf_SelIntSec,
                              cf_ToLine,
                              cf_InsertPoint,
                              cf_FoldCorner,
                              cf_Scale,
                              cf_NegateText,
                              cf_UnderlineText,
                              cf_Undo,
                              cf_JoinSignal,
                              cf_DrawPicture,
                              cf_DrawObject,
                              cf_RefFrame,
                              cf_Cloud,
                              cf_SubDrawing,
                              cf_PlaceMultiAvailSymbols,
                              cf_Undef,
                              cf_ClipMove,
                              cf_RotateLineStyle,
                              cf_WithArrow,
                              cf_WithoutArrow,
                              cf_WithIsolation,
                              cf_WithoutIsolation,
                              cf_WithWireNo,
                              cf_WithOutWireNo,
                              cf_SwitchFlowDirection};

// Sends the 30 functions of the list in each of five modes, 150 calls on one selected symbol. None
// may change the page or add a step, yet the frame has to note each as the last function.
TEST_F(SymbolToolTest, FunctionsWithoutARoutineChangeNothingInAnyMode)
{
    Choose(Symbol);
    // Taken once for all calls, so a change made by one function also shows in those that follow.
    const std::string Before = Print();
    for (TCommandMode Mode : {M_Normal, M_Move, M_Align, M_Swop, M_MoveRef}) {
        for (TCommFunc F : Unlisted) {
            // Set before every call, as the function before may have left another mode behind.
            W->SetCommandMode(Mode);
            Sym(F, {30000, 20000, 0});
            EXPECT_EQ(Print(), Before) << int(F) << " in mode " << int(Mode);
            EXPECT_EQ(Steps(), 0) << int(F) << " in mode " << int(Mode);
            EXPECT_EQ(W->LastCommFunc(), F) << "the frame still records the function";
        }
    }
    W->SetCommandMode(M_Normal);
}

TEST_F(SymbolToolTest, TheFrameSnapsAllButDrawAndHandsPinModesToTheirHandler)
{
    // The window gives out its snap data as const, so the cast is needed to plant a snap result
    // without real mouse moves.
    auto& Snap = const_cast<TSnap&>(W->MouseSnap());
    Snap.OSnapSearch = true;
    // Differs from the 1000,2000 sent below, so a handler that sees 12000 must have got the
    // snapped point.
    Snap.ObjectPos = {12000, 34000, 0};
    std::vector<std::pair<TCommFunc, T3DLongPoint>> Seen;
    TSymbolModeHandlers Modes;
    Modes.Connection = [&](TDocWindow&, const std::optional<T3DLongPoint>& P, TCommFunc F,
                           TMouseButton) {
        // Reads the optional point without a check, which holds here because each command sent to
        // this handler carries one.
        Seen.push_back({F, *P});
    };
    SetSymbolModeHandlers(Modes);
    W->SetSymbolMode(sm_Connection);
    Sym(cf_Move, {1000, 2000, 0});
    ASSERT_EQ(Seen.size(), 1u) << "a move in pin mode goes to the pin handler";
    EXPECT_EQ(Seen[0].second.X, 12000) << "snapped first";
    Sym(cf_Draw, {1000, 2000, 0});
    EXPECT_EQ(W->SymbolMode(), sm_Normal) << "drawing returns to the symbols";
    // Still one call: drawing left the pin mode without passing through the pin handler.
    EXPECT_EQ(Seen.size(), 1u);
    W->SetSymbolMode(sm_Connection);
    Sym(cf_Point, {1000, 2000, 0});
    EXPECT_EQ(W->SymbolMode(), sm_Normal) << "a click returns to the symbols";
    Snap.OSnapSearch = false;
    // Without a pin handler the call goes nowhere and the tool is back on symbols.
    SetSymbolModeHandlers({});
    W->SetSymbolMode(sm_Connection);
    Sym(cf_Move, {1000, 2000, 0});
    EXPECT_EQ(W->SymbolMode(), sm_Normal);
    // The reference mode has no handler either and falls back in the same way.
    W->SetSymbolMode(sm_Reference);
    Sym(cf_Move, {1000, 2000, 0});
    EXPECT_EQ(W->SymbolMode(), sm_Normal);
}

TEST_F(SymbolToolTest, TheNetChangedEventFiresOncePerCommandAndOnlyWithSubscribers)
{
    Choose(Symbol);
    // Derives from TObject because the event calls a method on an object of that type.
    struct TCounter : TObject {
        int Fired = 0;
        void OnNet(TObject*, TEventInfo*) { ++Fired; }
    } Counter;
    // The mirror has to work with no subscriber present, and gives its step as usual.
    Sym(cf_VMirror);
    ASSERT_EQ(Steps(), 1);
    // The same handler value is used to subscribe and to unsubscribe, so Exclude looks for exactly
    // what Include added.
    const TNotifyEventObj Handler(&Counter, &TCounter::OnNet);
    W->OnNetChanged()->Include(Handler);
    Choose(Symbol);
    Sym(cf_HMirror);
    EXPECT_EQ(Counter.Fired, 1);
    W->OnNetChanged()->Exclude(Handler);
    Choose(Symbol);
    // The mirror itself still runs; only the counter has to stay at 1.
    Sym(cf_HMirror);
    EXPECT_EQ(Counter.Fired, 1) << "nobody listens: no event";
}

// A branch with the states 2 and 3.
TGdrSymbol* AddBranch(TDocPage& APage)
{
    TGdrLibType* Lib = symtest::MakeLibType("B", st_Branch, {{{0, 0, 0}, "1"}});
    // Both states draw the same rectangle, and the numbering starts at 2. Stepping on therefore
    // has to go by the states the lines really carry and not count from 1.
    for (Integer State : {2, 3}) {
        TGdrLine* L = symtest::RectLine(-500, -500, 500, 500);
        L->SetState(State);
        Lib->InsertLine(L);
    }
    auto* S = new TGdrSymbol(Lib, true, true);
    S->SetIOSymbolType(st_Branch);
    S->SetPosition({70000, 20000, 0});
    // Put into its first state before it goes on the page, so the step of the test leads from 2 to
    // 3.
    S->ChangeState(nullptr, 2);
    APage.InsertSymbol(S);
    return S;
}

TEST_F(SymbolToolTest, EveryOneStepEditIsOneNamedStepThatUndoesAndRedoes)
{
    // Only 1000 to the right of the fixture's symbol, so the two overlap. Without an overlap the
    // order commands make no step.
    TGdrSymbol* Over = AddOn({31000, 20000, 0});
    TGdrSymbol* Branch = AddBranch(Page());
    struct TCase {
        const char* Name;
        TCommFunc Func;
        TGdrSymbol* Target;
        int Title;
    };
    // The order of the rows matters, since each starts from the page the last one left. Show needs
    // the hidden symbol and "to front" needs the one just sent back, or they would have nothing to
    // change.
    const TCase Cases[] = {
        {"vertical mirror", cf_VMirror, Symbol, 354},
        {"horizontal mirror", cf_HMirror, Symbol, 891},
        {"switch direction", cf_SwitchDir, Symbol, 353},
        {"hide", cf_Invisible, Symbol, 2285},
        {"show", cf_Visible, Symbol, 2284},
        {"to back", cf_ToBack, Over, 2555},
        {"to front", cf_ToFront, Over, 2554},
        {"branch state", cf_InvLineAngle, Branch, 62300},
    };
    for (const TCase& C : Cases) {
        Choose(C.Target);
        const std::string Before = Print();
        const Integer StateBefore = C.Target->State();
        const int StepsBefore = Steps();
        Sym(C.Func);
        ASSERT_EQ(Steps(), StepsBefore + 1) << C.Name;
        // The state is added to both prints so that a change of state counts as a change even if
        // the page print does not show it.
        EXPECT_NE(Print() + std::to_string(C.Target->State()), Before + std::to_string(StateBefore))
            << C.Name << " changed nothing";
        // The second title number is 0 for the two mirrors and the branch state, and 137 for the
        // others.
        EXPECT_EQ(
            W->MainUndoList()->StepTitle(Steps() - 1),
            TMainUndoList::MakeTitle(
                C.Title,
                C.Func == cf_VMirror || C.Func == cf_HMirror || C.Func == cf_InvLineAngle ? 0 : 137,
                C.Target->UndoName()))
            << C.Name;
        const Integer StateAfter = C.Target->State();
        ExpectRoundTrip(Before, C.Name);
        // The round trip ends with the edit in place, so one more undo gets back to the state
        // before it.
        WindowUndo(*W, 1);
        EXPECT_EQ(C.Target->State(), StateBefore) << C.Name << ": undo brings the state back";
        // Redone again, because the next row and the checks after the loop build on the finished
        // edit.
        WindowRedo(*W);
        EXPECT_EQ(C.Target->State(), StateAfter) << C.Name;
    }
    EXPECT_EQ(Branch->State(), 3);
    // The branch has only the states 2 and 3, so the step after 3 has to wrap round to 2.
    Choose(Branch);
    Sym(cf_InvLineAngle);
    EXPECT_EQ(Branch->State(), 2) << "after the last state the first again";
}

TEST_F(SymbolToolTest, DrawOrderWithoutOverlapAndTheCounterOfANameText)
{
    Choose(Symbol);
    // The fixture's symbol is alone here, so none of the four commands finds a neighbour to pass
    // in the drawing order.
    for (TCommFunc F : {cf_ToFront, cf_StepForward, cf_ToBack, cf_StepBack}) {
        Choose(Symbol);
        Sym(F);
    }
    EXPECT_EQ(Steps(), 0) << "nothing overlaps: no step";
    TGdrText* Name = Symbol->SymbolTexts() ? Symbol->SymbolTexts()->NameText() : nullptr;
    if (!Name)
        GTEST_SKIP() << "the two-pin fixture has no name text";
    // Written straight to the text and not by a command, so the step list is still empty and the
    // count up is step one.
    Name->SetTheText(QStringLiteral("K7"));
    Choose(Symbol);
    const std::string Before = Print();
    Sym(cf_CountUp);
    EXPECT_EQ(Name->TheText(), QStringLiteral("K8"));
    ASSERT_EQ(Steps(), 1);
    ExpectRoundTrip(Before, "count up");
    WindowUndo(*W, 1);
    EXPECT_EQ(Name->TheText(), QStringLiteral("K7"));
}

} // namespace
