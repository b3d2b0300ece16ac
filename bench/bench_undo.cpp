// The undo of a moved area of 10,000 objects: 4,000 two-pin symbols, 4,000 wires of ten points
// (40,000 points) joined to the pins, 2,000 texts. Recording the move, undoing and redoing it,
// and the memory one recorded move and 60 such steps take.

#include "BenchSupport.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "editing/MainUndoList.h"
#include "model/GdrText.h"
#include "model/Joins.h"
#include "model/Lines.h"
#include "symbols/Connections.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>

namespace {

// Measures what TMainUndoList costs on one generated page. MakeArea builds the drawing,
// AddUndoArea records a uf_Move over the page, and OffsetMove, reached through MoveArea, shifts
// it. Speed and memory are measured apart: two benchmarks pause the clock around the step they
// don't want timed, the third compares heap readings. SetNextTitle comes before AddUndoArea
// throughout, and where the page is moved at all, the recording comes first.
constexpr int Symbols = 4000;
constexpr int Wires = 4000;
constexpr int PointsPerWire = 10;
constexpr int Texts = 2000;

struct TArea {
    std::unique_ptr<TDrawing> Drawing;
    TDocPage* Page = nullptr;
    int Objects = 0;
    int Items = 0; // recorded moves: symbols, points, texts and the origin
};

// Symbols go in before wires because a wire takes its coordinates from a pin already placed.
std::unique_ptr<TArea> MakeArea()
{
    auto A = std::make_unique<TArea>();
    TStringList None;
    A->Drawing = std::make_unique<TDrawing>(&None, &None, nullptr, nullptr, false, nullptr);
    A->Page = new TDocPage("1", "A0|ISOA", pt_Schematic, 1.0, 0, 2500, 0, 0, nullptr);
    A->Drawing->AddPage(A->Page);
    TDocPage* P = A->Page;
    // The wire loop uses Joins() unchecked, so the page must have a join list by then.
    if (!P->Joins())
        P->SetJoins(new TJoins);
    TGdrLibType* Type = MakeBenchLibType("S", 2);
    for (int I = 0; I < Symbols; ++I) {
        auto* S = new TGdrSymbol(Type, true, true);
        // A grid of 100 symbols to a row: symbol 250 falls in column 50, row 2, at (1000000,
        // 40000).
        S->SetPosition({(I % 100) * 20000, (I / 100) * 20000, 0});
        P->InsertSymbol(S);
    }
    for (int I = 0; I < Wires; ++I) {
        // With equal counts each wire gets a symbol of its own; more wires than symbols would wrap
        // round and share pins.
        TGdrSymbol* S = P->Symbols()->Symbol(I % Symbols);
        TConnection* Pin = S->Connections()->GetItem(0);
        auto* L = new TGdrLine(PointsPerWire, ls_Solid, 250, 0, 0);
        L->SetElectrical(true);
        // Point 0 lies exactly on the pin; the rest run left in a zigzag, so point 3 is 3000 to
        // the left and 500 lower in Y.
        for (int K = 0; K < PointsPerWire; ++K)
            L->AddLinePoint({Pin->X - 1000 * K, Pin->Y - 500 * (K % 2), 0});
        P->InsertLine(L);
        // The first point needs a joint before JointTo() can be used to tie the pin to it.
        P->Joins()->CreateAndConnectPoint(L->FirstPoint());
        L->FirstPoint()->JointTo()->ConnectPoint(Pin);
    }
    for (int I = 0; I < Texts; ++I) {
        auto* T = new TGdrText(QStringLiteral("T%1").arg(I), 200, 350, 0, to_LB, 0,
                               {(I % 100) * 20000, (I / 100) * 20000 + 5000, 0});
        T->SetTextType(tt_FreeText);
        P->InsertText(T);
    }
    A->Objects = Symbols + Wires + Texts;
    // 4000 + 4000 * 10 + 2000 + 1 = 46001, the divisor for the bytes per move.
    A->Items = Symbols + Wires * PointsPerWire + Texts + 1;
    return A;
}

// The move itself, as the area operation does it after recording.
void MoveArea(TDocPage* P, const T3DLongPoint& AOffset)
{
    P->OffsetMove(AOffset);
}

size_t HeapInUse()
{
    return mallinfo2().uordblks;
}

void BM_RecordAreaMove(benchmark::State& State)
{
    auto A = MakeArea();
    TMainUndoList History(60);
    for (auto _ : State) {
        History.SetNextTitle(0, 0, {}, "move");
        TUndoList* L =
            History.AddUndoArea(uf_Move, A->Page, A->Page, A->Page, true, true, false, nullptr);
        benchmark::DoNotOptimize(L);
        // Clearing off the clock keeps freeing out of the figure and lets the next recording start
        // from an empty list.
        State.PauseTiming();
        History.ClearList();
        State.ResumeTiming();
    }
    State.counters["objects"] = A->Objects;
}
BENCHMARK(BM_RecordAreaMove)->Unit(benchmark::kMillisecond)->UseRealTime();

// The move is recorded and applied once; each iteration then undoes and redoes it, so the next one
// finds the page moved again.
void BM_UndoRedoAreaMove(benchmark::State& State)
{
    auto A = MakeArea();
    TMainUndoList History(60);
    History.SetNextTitle(0, 0, {}, "move");
    History.AddUndoArea(uf_Move, A->Page, A->Page, A->Page, true, true, false, nullptr);
    MoveArea(A->Page, {5000, 3000, 0});
    TDocPage* Page = A->Page;
    TDrawing* D = A->Drawing.get();
    T3DLongPoint Pos;
    // Argument 0 times the undo and 1 the redo; the opposite step runs with the clock paused.
    const bool Undo = State.range(0) == 0;
    for (auto _ : State) {
        if (Undo) {
            History.Undo(nullptr, 1, Page, D, Pos);
            State.PauseTiming();
            History.Redo(nullptr, Page, D, Pos);
            State.ResumeTiming();
        } else {
            State.PauseTiming();
            History.Undo(nullptr, 1, Page, D, Pos);
            State.ResumeTiming();
            History.Redo(nullptr, Page, D, Pos);
        }
    }
    State.SetLabel(Undo ? "undo" : "redo");
}
BENCHMARK(BM_UndoRedoAreaMove)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Bytes of heap one recorded move takes (item and record), and the total of 60 steps.
void BM_AreaMoveMemory(benchmark::State& State)
{
    auto A = MakeArea();
    TMainUndoList History(60);
    size_t PerStep = 0;
    for (auto _ : State) {
        // The record of the previous iteration must be gone before the reading, or freeing it
        // could distort the difference.
        History.ClearList();
        const size_t Before = HeapInUse();
        History.SetNextTitle(0, 0, {}, "move");
        History.AddUndoArea(uf_Move, A->Page, A->Page, A->Page, true, true, false, nullptr);
        PerStep = HeapInUse() - Before;
    }
    History.ClearList();
    // A new baseline, so the single record measured above is not counted among the sixty.
    const size_t Before = HeapInUse();
    for (int K = 0; K < 60; ++K) {
        History.SetNextTitle(0, 0, {}, "move");
        History.AddUndoArea(uf_Move, A->Page, A->Page, A->Page, true, true, false, nullptr);
        // Shifting the page after each recording makes the next step record different positions.
        MoveArea(A->Page, {100, 0, 0});
    }
    const size_t Sixty = HeapInUse() - Before;
    State.counters["bytes_per_move"] = double(PerStep) / A->Items;
    State.counters["step_MB"] = double(PerStep) / 1e6;
    State.counters["sixty_steps_MB"] = double(Sixty) / 1e6;
}
BENCHMARK(BM_AreaMoveMemory)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
