// The symbol tool on a dense page of 10,000 objects: placing the attached symbol with its routed
// lines, a click selection, completing the move of a symbol with 8 joined wires, and a two-step
// move of a 500-symbol multi-selection; each with the repaint of what changed. The undo that
// puts the page back between rounds is not timed.
#include "editing/MainUndoList.h"
#include "editing/WindowUndo.h"
#include "handlers/SymbolHandler.h"
#include "model/Joins.h"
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

// The dense window on the symbol tool, with an 8-pin symbol at the free right edge of the page,
// each pin joined to a wire of its own.
struct TSymbolWindow : TDenseWindow {
    TGdrSymbol* Eight = nullptr;
    TSymbolWindow() : TDenseWindow("bench_symbolhandler")
    {
        W->ChangeCommand(c_Symbol, true);
        TDocPage& P = *W->CurPage();
        Eight = new TGdrSymbol(
            MakeGeneratedLibType(*W->Drawing()->DefTexts(), QStringLiteral("EIGHT.SYM"), 8), true,
            true);
        Eight->SetLay(1);
        Eight->SetPosition({800000, 300000, 0});
        P.InsertSymbol(Eight);
        if (!P.Joins())
            P.SetJoins(new TJoins);
        for (int I = 0; I < Eight->Connections()->Count(); ++I) {
            TConnection* C = Eight->Connections()->GetItem(I);
            const T3DLongPoint At = C->Position();
            auto* L = new TGdrLine(2, ls_Solid, 250, 0, 0);
            L->AddLinePoint(At);
            L->AddLinePoint({At.X + (At.X > 800000 ? 15000 : -15000), At.Y, 0});
            L->SetLay(1);
            L->SetElectrical(true);
            P.InsertLine(L);
            auto* G = new TJoin;
            G->ConnectPoint(C);
            G->ConnectPoint(L->Point(0));
            P.Joins()->InsertJoin(G);
        }
        W->FullScreenRedraw();
    }
    void Sym(const T3DLongPoint& APoint, TCommFunc AFunc, TMouseButton AButton = mbLeft)
    {
        CallCommandHandler(hk_Symbol, *W, APoint, AFunc, AButton);
    }
    void Choose(TGdrSymbol* S)
    {
        W->ClearSelectStatus(true);
        W->SelectStatus()->CurSymbol = S;
        W->SelectStatus()->SelectPage = W->CurPage();
        W->SelectStatus()->HiLiSymbol = true;
    }
    void Repaint()
    {
        W->repaint();
        QApplication::processEvents();
    }
};

void BM_PlaceAttachedSymbol(benchmark::State& State)
{
    TSymbolWindow& Window = BenchFixture<TSymbolWindow>();
    TDocWindow& W = *Window.W;
    Window.Choose(Window.Eight);
    Window.Sym({}, cf_Copy);
    if (!W.CurrentSymbol())
        throw std::runtime_error("nothing attached");
    const int Before = W.CurPage()->Symbols()->Count();
    for (auto _ : State) {
        Window.Sym({780000, 150000, 0}, cf_Point);
        Window.Repaint();
        State.PauseTiming();
        if (W.CurPage()->Symbols()->Count() != Before + 1)
            throw std::runtime_error("the symbol was not placed");
        WindowUndo(W, 1);
        State.ResumeTiming();
    }
    W.ClearCommandStatus(dm_NoAct);
}
BENCHMARK(BM_PlaceAttachedSymbol)->Unit(benchmark::kMillisecond);

void BM_ClickSelection(benchmark::State& State)
{
    TSymbolWindow& Window = BenchFixture<TSymbolWindow>();
    TDocWindow& W = *Window.W;
    TGdrSymbol* Target = W.CurPage()->Symbols()->Symbol(700);
    const T3DLongPoint At = Target->Position();
    for (auto _ : State) {
        State.PauseTiming();
        W.ClearSelectStatus(true);
        State.ResumeTiming();
        Window.Sym(At, cf_Point);
        Window.Sym(At, cf_Click);
        Window.Repaint();
    }
    if (!W.SelectStatus()->CurSymbol && !W.SelectStatus()->CurText)
        throw std::runtime_error("the click selected nothing");
    W.ClearSelectStatus(true);
}
BENCHMARK(BM_ClickSelection)->Unit(benchmark::kMillisecond);

// The completing click of a move of the 8-pin symbol; its first step is not timed.
void BM_CompleteMoveWithEightWires(benchmark::State& State)
{
    TSymbolWindow& Window = BenchFixture<TSymbolWindow>();
    TDocWindow& W = *Window.W;
    for (auto _ : State) {
        State.PauseTiming();
        Window.Choose(Window.Eight);
        Window.Sym({}, cf_Move);
        if (W.CommandMode() != M_Move)
            throw std::runtime_error("the move was not armed");
        State.ResumeTiming();
        Window.Sym({805000, 280000, 0}, cf_Move);
        Window.Repaint();
        State.PauseTiming();
        WindowUndo(W, 1);
        State.ResumeTiming();
    }
}
BENCHMARK(BM_CompleteMoveWithEightWires)->Unit(benchmark::kMillisecond);

// Both clicks of a move of the 500 symbols lying furthest left.
void BM_MoveFiveHundredSymbols(benchmark::State& State)
{
    TSymbolWindow& Window = BenchFixture<TSymbolWindow>();
    TDocWindow& W = *Window.W;
    TDocPage& P = *W.CurPage();
    std::vector<Integer> Xs;
    for (int I = 0; I < P.Symbols()->Count(); ++I)
        Xs.push_back(P.Symbols()->Symbol(I)->Position().X);
    std::sort(Xs.begin(), Xs.end());
    const Integer Right = Xs.at(499);
    int Selected = 0;
    for (auto _ : State) {
        State.PauseTiming();
        W.ClearSelectStatus(true);
        TSelectStatus& S = *W.SelectStatus();
        S.SetCurArea({0, 0, 0}, {Right, 594000, 0}, -1);
        S.AreaFindSymbols(&P, true, ct_Auto);
        S.HiLiArea = true;
        S.MultiSelect = true;
        S.SymbolMultiSelect = true;
        Selected = S.CurArea->Symbols() ? S.CurArea->Symbols()->Count() : 0;
        State.ResumeTiming();
        Window.Sym({0, 0, 0}, cf_Move);
        Window.Sym({0, 20000, 0}, cf_Move);
        Window.Repaint();
        State.PauseTiming();
        if (W.MainUndoList()->Count() == 0)
            throw std::runtime_error("nothing was moved");
        WindowUndo(W, 1);
        State.ResumeTiming();
    }
    State.counters["symbols"] = Selected;
}
BENCHMARK(BM_MoveFiveHundredSymbols)->Unit(benchmark::kMillisecond);

} // namespace
