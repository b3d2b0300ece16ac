// The line tool on a dense page of 10,000 objects: one click that adds a point (classification,
// the hit search and its record), the click that ends a wire from a pin at an open end with a
// signal, and deleting a 1,000-point line joined at 200 places; each with the repaint. The undo
// that puts the page back between rounds is not timed.
#include "editing/MainUndoList.h"
#include "editing/WindowUndo.h"
#include "handlers/LineHandler.h"
#include "model/Joins.h"
#include "selection/SelectStatus.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/GeneratedLibType.h"
#include "symbols/LibType.h"
#include "symbols/SymbolList.h"

#include "BenchDenseWindow.h"

#include <stdexcept>

#include <benchmark/benchmark.h>

namespace {

// The dense window on the line tool, with a free strip at the right edge of the page: a symbol
// whose pin the wires start at, a signal type for the open ends, and a long line joined to 200
// short wires.
struct TLineWindow : TDenseWindow {
    TGdrSymbol* Start = nullptr;
    TGdrLine* Long = nullptr;
    TLineWindow() : TDenseWindow("bench_line_tool")
    {
        TDrawing& D = *W->Drawing();
        TDocPage& P = *W->CurPage();
        W->ChangeCommand(c_Line, true);
        W->SetLineMode(lm_Straight);
        Start = new TGdrSymbol(
            D.LibTypes()->InsertLibType(
                MakeGeneratedLibType(*D.DefTexts(), QStringLiteral("ST.SYM"), 2), false),
            true, true);
        Start->SetLay(1);
        Start->SetPosition({790000, 500000, 0});
        P.InsertSymbol(Start);
        auto* Signal = new TGdrLibType(QStringLiteral("#SIGNAL"));
        Signal->InsertConnection(new TConnection({0, 0, 0}, 0));
        Signal->SetSymbolType1(st_Signal);
        Signal->CalculateSymbolRect();
        D.LibTypes()->InsertLibType(Signal, false);
        W->SignalData().SignalSymbol = QStringLiteral("#SIGNAL");
        TLineToolServices S;
        S.SignalDialog = [](TDocWindow&, bool, bool, TWindowSignalData&) { return 1; };
        SetLineToolServices(S);
        if (!P.Joins())
            P.SetJoins(new TJoins);
        Long = new TGdrLine(1000, ls_Solid, 250, 0, 0);
        for (int I = 0; I < 1000; ++I)
            Long->AddLinePoint({760000 + (I % 2) * 1000, 20000 + I * 400, 0});
        Long->SetLay(1);
        Long->SetElectrical(true);
        P.InsertLine(Long);
        for (int I = 0; I < 200; ++I) {
            TJoinPoint* At = Long->Point(I * 5);
            auto* L = new TGdrLine(2, ls_Solid, 250, 0, 0);
            L->AddLinePoint(At->Position());
            L->AddLinePoint({At->X - 5000, At->Y, 0});
            L->SetLay(1);
            L->SetElectrical(true);
            P.InsertLine(L);
            auto* G = new TJoin;
            G->ConnectPoint(At);
            G->ConnectPoint(L->Point(0));
            P.Joins()->InsertJoin(G);
        }
        W->FullScreenRedraw();
    }
    void Line(const T3DLongPoint& APoint, TCommFunc AFunc)
    {
        CallCommandHandler(hk_Line, *W, APoint, AFunc, mbLeft);
    }
    // A new wire follows the cursor (without a main window nothing switches electric lines on).
    void NewWire()
    {
        Line({}, cf_Draw);
        W->SetElectricLines(true);
        W->LastLine()->SetElectrical(true);
    }
    void Repaint()
    {
        W->repaint();
        QApplication::processEvents();
    }
};

void BM_ClickAddsAPoint(benchmark::State& State)
{
    TLineWindow& Window = BenchFixture<TLineWindow>();
    TDocWindow& W = *Window.W;
    W.SetDrawActive(true);
    Window.NewWire();
    Window.Line({800000, 300000, 0}, cf_Point);
    Window.Line({800000, 320000, 0}, cf_Point);
    if (!W.LastLine() || W.LastLine()->Count() != 2)
        throw std::runtime_error("no line in progress");
    for (auto _ : State) {
        Window.Line({820000, 320000, 0}, cf_Point);
        Window.Repaint();
        State.PauseTiming();
        if (W.LastLine()->Count() != 3)
            throw std::runtime_error("no point added");
        WindowUndo(W, 1);
        Window.Line({}, cf_Undo);
        State.ResumeTiming();
    }
    Window.Line({}, cf_Draw);
    W.SetDrawActive(false);
    W.ClearCommandStatus(dm_NoAct);
}
BENCHMARK(BM_ClickAddsAPoint)->Unit(benchmark::kMillisecond);

void BM_EndWireWithSignal(benchmark::State& State)
{
    TLineWindow& Window = BenchFixture<TLineWindow>();
    TDocWindow& W = *Window.W;
    const T3DLongPoint From = Window.Start->Connections()->GetItem(1)->Position();
    W.SetDrawActive(true);
    int Round = 0;
    double Signals = 0;
    for (auto _ : State) {
        State.PauseTiming();
        const T3DLongPoint To{From.X + 20000 + 2500 * (Round++ % 8), From.Y, 0};
        const int Symbols = W.CurPage()->Symbols()->Count();
        const int Lines = W.CurPage()->Lines()->Count();
        Window.NewWire();
        Window.Line(From, cf_Point);
        W.LastLine()->SetElectrical(true); // the speed bar's link without a main window
        Window.Line(To, cf_Point);
        State.ResumeTiming();
        Window.Line(To, cf_Point);
        Window.Repaint();
        State.PauseTiming();
        if (W.CurPage()->Lines()->Count() != Lines + 1)
            throw std::runtime_error("the wire was not placed");
        Signals += W.CurPage()->Symbols()->Count() - Symbols;
        WindowUndo(W, W.MainUndoList()->Count());
        State.ResumeTiming();
    }
    // The share of rounds whose open end got its signal.
    State.counters["signals"] = Signals / double(State.iterations());
    W.SetDrawActive(false);
    W.ClearCommandStatus(dm_NoAct);
}
BENCHMARK(BM_EndWireWithSignal)->Unit(benchmark::kMillisecond);

void BM_DeleteLongJoinedLine(benchmark::State& State)
{
    TLineWindow& Window = BenchFixture<TLineWindow>();
    TDocWindow& W = *Window.W;
    TSelectStatus& S = *W.SelectStatus();
    for (auto _ : State) {
        State.PauseTiming();
        TGdrLine* L = nullptr;
        for (int I = W.CurPage()->Lines()->Count() - 1; I >= 0 && !L; --I)
            if (W.CurPage()->Lines()->Line(I)->Count() == 1000)
                L = W.CurPage()->Lines()->Line(I);
        if (!L)
            throw std::runtime_error("the long line is missing");
        W.ClearSelectStatus(true);
        S.CurLine = L;
        S.CurLinePoint = L->FirstPoint();
        S.HiLiLine = true;
        S.SelectPage = W.CurPage();
        State.ResumeTiming();
        Window.Line({}, cf_Delete);
        Window.Repaint();
        State.PauseTiming();
        WindowUndo(W, 1);
        State.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteLongJoinedLine)->Unit(benchmark::kMillisecond);

} // namespace
