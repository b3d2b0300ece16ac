// The symbol commands on a dense page of 10,000 objects: multi-placing terminals across 200
// wires, deleting a 1,000-symbol multi-selection with its joined wires and undoing that, cores
// along a swept frame over 48 wires, and placing an arc; each with the repaint. What puts the
// page back between rounds is not timed.
#include "editing/MainUndoList.h"
#include "editing/WindowUndo.h"
#include "handlers/ArcHandler.h"
#include "handlers/SymbolHandler.h"
#include "model/Arcs.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "selection/SelectStatus.h"
#include "symbols/Connections.h"
#include "symbols/GeneratedLibType.h"
#include "symbols/SelectArea.h"
#include "symbols/SymbolList.h"

#include "BenchDenseWindow.h"

#include <algorithm>
#include <stdexcept>

#include <benchmark/benchmark.h>

namespace {

// Builds a symbol from a freshly generated library type with APins pins. The caller gets a raw
// pointer and has to hand it on: the cable goes to the page through InsertSymbol, the terminal to
// the window inside a unique_ptr.
TGdrSymbol* NewSymbol(TDocWindow& W, const char* AName, TSymbolType AType, int APins)
{
    auto* S = new TGdrSymbol(
        MakeGeneratedLibType(*W.Drawing()->DefTexts(), QString::fromLatin1(AName), APins), true,
        true);
    S->SetIOSymbolType(AType);
    S->SetLay(1);
    return S;
}

// Adds one straight wire of two points. Layer and electrical flag are set before the line goes
// into the page, so the page takes in a finished wire.
void AddWire(TDocPage& P, const T3DLongPoint& A, const T3DLongPoint& B)
{
    auto* L = new TGdrLine(2, ls_Solid, 250, 0, 0);
    L->AddLinePoint(A);
    L->AddLinePoint(B);
    L->SetLay(1);
    L->SetElectrical(true);
    P.InsertLine(L);
}

// The dense window on the symbol tool, with 200 short vertical wires along the bottom edge
// for multi-place and a cable with 48 wires beside it at the top edge for the sweep.
struct TCommandsWindow : TDenseWindow {
    // Kept from the constructor for the sweep benchmark, which makes it the connection symbol and
    // counts its connections afterwards.
    TGdrSymbol* Cable = nullptr;
    TCommandsWindow() : TDenseWindow("bench_symbolcommands")
    {
        W->ChangeCommand(c_Symbol, true);
        TDocPage& P = *W->CurPage();
        for (int I = 0; I < 200; ++I) {
            // X runs from 10000 to 10000 + 199 * 4000 = 806000, and each wire spans Y 2000 to
            // 8000. The multi-place benchmark relies on these ranges for its line at Y 5000.
            const Integer X = 10000 + I * 4000;
            AddWire(P, {X, 2000, 0}, {X, 8000, 0});
        }
        Cable = NewSymbol(*W, "CABLE.SYM", st_Cable, 1);
        // The one pin the type was generated with goes, so the count of 48 after the sweep is made
        // up of cores alone.
        Cable->StripConnections();
        Cable->SetPosition({200000, 588000, 0});
        P.InsertSymbol(Cable);
        for (int I = 0; I < 48; ++I) {
            // X runs from 210000 to 210000 + 47 * 3000 = 351000. Each wire spans Y 584000 to
            // 592000, taller than the swept frame, so the frame cuts through all 48.
            const Integer X = 210000 + I * 3000;
            AddWire(P, {X, 584000, 0}, {X, 592000, 0});
        }
        W->FullScreenRedraw();
    }
    void Sym(const T3DLongPoint& APoint, TCommFunc AFunc, TMouseButton AButton = mbLeft)
    {
        CallCommandHandler(hk_Symbol, *W, APoint, AFunc, AButton);
    }
    // Paints at once instead of queueing an update, then works off the pending events, so the cost
    // of drawing falls inside the timed part.
    void Repaint()
    {
        W->repaint();
        QApplication::processEvents();
    }
};

// Times the last click of a multi-place only. Choosing the tool, attaching a terminal and giving
// the two end points happen with the clock stopped.
void BM_MultiPlaceAcross200Wires(benchmark::State& State)
{
    TCommandsWindow& Window = BenchFixture<TCommandsWindow>();
    TDocWindow& W = *Window.W;
    // Read once for all rounds, which holds because each round undoes its own terminals.
    const int Before = W.CurPage()->Symbols()->Count();
    int Placed = 0;
    for (auto _ : State) {
        State.PauseTiming();
        W.ChangeCommand(c_Symbol, true);
        // Ownership of the terminal moves to the window, so each round needs a new one.
        W.SetCurrentSymbol(std::unique_ptr<TGdrSymbol>(NewSymbol(W, "TERM.SYM", st_Terminal, 2)));
        W.SetCommandMode(M_MultiPlaceStart);
        Window.Sym({5000, 5000, 0}, cf_Point);
        // The line from X 5000 to 815000 at Y 5000 begins before the first wire at 10000 and ends
        // past the last at 806000.
        Window.Sym({815000, 5000, 0}, cf_Point);
        W.SetCommandMode(M_MultiplaceEnd);
        State.ResumeTiming();
        Window.Sym({}, cf_Point);
        Window.Repaint();
        State.PauseTiming();
        Placed = W.CurPage()->Symbols()->Count() - Before;
        // A lower bound: a line that meets other wires of the dense page as well still passes.
        if (Placed < 200)
            throw std::runtime_error("fewer than 200 terminals were placed");
        // One step has to take back the whole multi-place, or the next round's count would start
        // too high.
        WindowUndo(W, 1);
        W.ClearCommandStatus(dm_NoAct);
        State.ResumeTiming();
    }
    State.counters["placed"] = Placed;
}
BENCHMARK(BM_MultiPlaceAcross200Wires)->Unit(benchmark::kMillisecond);

// The 1,000 symbols lying furthest left as a multi-selection.
int SelectThousand(TDocWindow& W)
{
    TDocPage& P = *W.CurPage();
    std::vector<Integer> Xs;
    for (int I = 0; I < P.Symbols()->Count(); ++I)
        Xs.push_back(P.Symbols()->Symbol(I)->Position().X);
    std::sort(Xs.begin(), Xs.end());
    W.ClearSelectStatus(true);
    TSelectStatus& S = *W.SelectStatus();
    // Y 10000 to 580000 keeps clear of the short wires below 8000 and the cable with its wires
    // from 584000 up. With fewer than 1,000 symbols, at() throws.
    S.SetCurArea({0, 10000, 0}, {Xs.at(999), 580000, 0}, -1);
    S.AreaFindSymbols(&P, true, ct_Auto);
    S.HiLiArea = true;
    S.MultiSelect = true;
    S.SymbolMultiSelect = true;
    S.SelectPage = &P;
    return S.CurArea->Symbols() ? S.CurArea->Symbols()->Count() : 0;
}

// Times the deletion and its repaint. The selection is built again in each round before the clock
// starts, and the undo afterwards gives the next round the same symbols to find.
void BM_DeleteThousandSymbols(benchmark::State& State)
{
    TCommandsWindow& Window = BenchFixture<TCommandsWindow>();
    TDocWindow& W = *Window.W;
    int Selected = 0;
    for (auto _ : State) {
        State.PauseTiming();
        Selected = SelectThousand(W);
        const int Before = W.CurPage()->Symbols()->Count();
        State.ResumeTiming();
        Window.Sym({}, cf_Delete);
        Window.Repaint();
        State.PauseTiming();
        if (W.CurPage()->Symbols()->Count() >= Before)
            throw std::runtime_error("nothing was deleted");
        WindowUndo(W, 1);
        State.ResumeTiming();
    }
    State.counters["symbols"] = Selected;
}
BENCHMARK(BM_DeleteThousandSymbols)->Unit(benchmark::kMillisecond);

// The reverse of the deletion benchmark: selecting and deleting are set-up here, and the clock
// runs for the undo and its repaint. The symbol count must come back exactly.
void BM_UndoDeleteThousandSymbols(benchmark::State& State)
{
    TCommandsWindow& Window = BenchFixture<TCommandsWindow>();
    TDocWindow& W = *Window.W;
    for (auto _ : State) {
        State.PauseTiming();
        SelectThousand(W);
        const int Before = W.CurPage()->Symbols()->Count();
        Window.Sym({}, cf_Delete);
        State.ResumeTiming();
        WindowUndo(W, 1);
        Window.Repaint();
        State.PauseTiming();
        if (W.CurPage()->Symbols()->Count() != Before)
            throw std::runtime_error("the undo did not bring the symbols back");
        State.ResumeTiming();
    }
}
BENCHMARK(BM_UndoDeleteThousandSymbols)->Unit(benchmark::kMillisecond);

void BM_SweepCoresOver48Wires(benchmark::State& State)
{
    TCommandsWindow& Window = BenchFixture<TCommandsWindow>();
    TDocWindow& W = *Window.W;
    for (auto _ : State) {
        State.PauseTiming();
        // The old selection has to go first, as the cable is then entered as the connection symbol
        // of the cleared status.
        W.ClearSelectStatus(true);
        W.SelectStatus()->ConnSymbol = Window.Cable;
        W.SetCommandMode(M_Core);
        // Where the window's sweep records the corner the button went down at.
        const_cast<TLongPoint&>(W.AreaBoxLL()) = {205000, 590000};
        State.ResumeTiming();
        // With the start corner at 205000, 590000 the frame covers X 205000 to 355000 and Y 586000
        // to 590000, around every wire from 210000 to 351000.
        Window.Sym({355000, 586000, 0}, cf_Sweep);
        Window.Repaint();
        State.PauseTiming();
        // The stripped cable may have no connection list, hence the null test. The exact number
        // also shows that the undo of the round before left no cores behind.
        if (!Window.Cable->Connections() || Window.Cable->Connections()->Count() != 48)
            throw std::runtime_error("the sweep did not place 48 cores");
        WindowUndo(W, 1);
        W.ClearCommandStatus(dm_NoAct);
        State.ResumeTiming();
    }
}
BENCHMARK(BM_SweepCoresOver48Wires)->Unit(benchmark::kMillisecond);

// The arc is started once before the loop. Each round then places one with a single click and
// undoes it, so the tool has to stay ready for the next click after an undo.
void BM_PlaceArc(benchmark::State& State)
{
    TCommandsWindow& Window = BenchFixture<TCommandsWindow>();
    TDocWindow& W = *Window.W;
    W.ChangeCommand(c_Arc, true);
    HandleArcCommand(W, T3DLongPoint{}, cf_Draw, mbLeft);
    const int Before = W.CurPage()->Arcs()->Count();
    for (auto _ : State) {
        HandleArcCommand(W, T3DLongPoint{780000, 150000, 0}, cf_Point, mbLeft);
        Window.Repaint();
        State.PauseTiming();
        if (W.CurPage()->Arcs()->Count() != Before + 1)
            throw std::runtime_error("the arc was not placed");
        WindowUndo(W, 1);
        State.ResumeTiming();
    }
    W.ClearCommandStatus(dm_NoAct);
    // Leaves the window on the symbol tool as the constructor set it, since the delete and sweep
    // benchmarks choose no tool themselves.
    W.ChangeCommand(c_Symbol, true);
}
BENCHMARK(BM_PlaceArc)->Unit(benchmark::kMillisecond);

} // namespace
