// The line tool on a dense page of 10,000 objects: one click that adds a point (classification,
// the hit search and its record), the click that ends a wire from a pin at an open end with a
// signal, deleting a 1,000-point line joined at 200 places, switching the flow direction of a
// path of 500 lines through 499 flow symbols, and joining 200 swept pins to a bus line; each
// with the repaint. The undo that puts the page back between rounds is not timed.
#include "editing/MainUndoList.h"
#include "editing/WindowUndo.h"
#include "handlers/LineHandler.h"
#include "model/DefTexts.h"
#include "model/Joins.h"
#include "selection/SelectStatus.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/GeneratedLibType.h"
#include "symbols/LibType.h"
#include "symbols/SymbolList.h"

#include "BenchDenseWindow.h"

#include <stdexcept>
#include <utility>

#include <benchmark/benchmark.h>

namespace {

// A library type of ASymbolType with pins "1" and "2" at the two places.
TGdrLibType* TwoPinType(const QString& AName, TSymbolType ASymbolType, const T3DLongPoint& A,
                        const T3DLongPoint& B, const TDefTexts& ADefaults)
{
    auto* L = new TGdrLibType(AName);
    for (const auto& [At, Name] : {std::pair{A, "1"}, std::pair{B, "2"}}) {
        auto* C = new TConnection(At, 0);
        C->InitPinTexts(&ADefaults);
        C->PinTexts()->SetPinName(QString::fromLatin1(Name));
        C->SetElectrical(true);
        L->InsertConnection(C);
    }
    L->SetSymbolType1(ASymbolType);
    L->CalculateSymbolRect();
    return L;
}

TJoin* JoinPair(TDocPage& APage, TJoinPoint* A, TJoinPoint* B)
{
    auto* G = new TJoin;
    G->ConnectPoint(A);
    G->ConnectPoint(B);
    APage.Joins()->InsertJoin(G);
    return G;
}

// The dense window on the line tool, with a free strip at the right edge of the page: a symbol
// whose pin the wires start at, a signal type for the open ends, a long line joined to 200
// short wires, a flow path of 500 lines with arrows through 499 flow symbols, and a bus line
// with 200 two-pin symbols beside it.
struct TLineWindow : TDenseWindow {
    TGdrSymbol* Start = nullptr;
    TGdrLine* Long = nullptr;
    TGdrLine* FirstPipe = nullptr;
    TGdrLine* Bus = nullptr;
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
        // The flow path: a column of 400-long lines, each flow symbol's pins 200 above and below
        // its origin.
        TGdrLibType* FlowType = D.LibTypes()->InsertLibType(
            TwoPinType(QStringLiteral("#FLOW"), st_Flow, {0, -200, 0}, {0, 200, 0}, *D.DefTexts()),
            false);
        TJoinPoint* Previous = nullptr;
        for (int I = 0; I < 500; ++I) {
            const Integer Y = 20000 + I * 800;
            auto* L = new TGdrLine(2, ls_Solid, 250, 0, 0);
            L->AddLinePoint({835000, Y, 0});
            L->AddLinePoint({835000, Y + 400, 0});
            L->SetLay(1);
            L->SetElectrical(true);
            L->SetWithArrows(true);
            P.InsertLine(L);
            FirstPipe = FirstPipe ? FirstPipe : L;
            if (Previous)
                JoinPair(P, Previous, L->FirstPoint());
            Previous = nullptr;
            if (I == 499)
                break;
            auto* F = new TGdrSymbol(FlowType, true, true);
            F->SetIOSymbolType(st_Flow);
            F->SetLay(1);
            F->SetPosition({835000, Y + 600, 0});
            P.InsertSymbol(F);
            JoinPair(P, L->LastPoint(), F->Connections()->GetItem(0));
            Previous = F->Connections()->GetItem(1);
        }
        // The bus at X 816000 and the pins 8 mm to its left, one every 1.3 mm.
        Bus = new TGdrLine(2, ls_SolidBox, 250, 0, 0);
        Bus->AddLinePoint({816000, 15000, 0});
        Bus->AddLinePoint({816000, 285000, 0});
        Bus->SetDistance(2000);
        Bus->SetLay(1);
        P.InsertLine(Bus);
        TGdrLibType* PinType =
            D.LibTypes()->InsertLibType(TwoPinType(QStringLiteral("#TWO"), st_Normal, {-2000, 0, 0},
                                                   {2000, 0, 0}, *D.DefTexts()),
                                        false);
        for (int I = 0; I < 200; ++I) {
            auto* Two = new TGdrSymbol(PinType, true, true);
            Two->SetLay(1);
            Two->SetPosition({806000, 20000 + I * 1300, 0});
            for (int K = 0; K < Two->Connections()->Count(); ++K)
                Two->Connections()->GetItem(K)->SetElectrical(true);
            P.InsertSymbol(Two);
        }
        auto* Join = new TGdrLibType(QStringLiteral("#JOIN"));
        Join->InsertConnection(new TConnection({0, 0, 0}, 0));
        Join->SetSymbolType1(st_Signal);
        Join->CalculateSymbolRect();
        D.LibTypes()->InsertLibType(Join, false);
        W->SignalData().JoinSymbol = QStringLiteral("#JOIN");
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

// The line in the list whose first point lies at AX, AY.
TGdrLine* LineStartingAt(TDocWindow& W, Integer AX, Integer AY)
{
    for (int I = W.CurPage()->Lines()->Count() - 1; I >= 0; --I)
        if (TGdrLine* L = W.CurPage()->Lines()->Line(I);
            L->Count() > 0 && L->FirstPoint()->X == AX && L->FirstPoint()->Y == AY)
            return L;
    return nullptr;
}

void ChooseWhole(TDocWindow& W, TGdrLine* L, bool AAll)
{
    TSelectStatus& S = *W.SelectStatus();
    W.ClearSelectStatus(true);
    S.CurLine = L;
    S.CurLinePoint = L->FirstPoint();
    S.CurLinePointEndOfSegment = L->NextPoint(L->FirstPoint());
    S.StartOfSeg = true;
    S.AllSegments = AAll;
    S.HiLiLine = true;
    S.SelectPage = W.CurPage();
    S.CurrentPage = W.CurPage();
}

void BM_ReverseFlowPath(benchmark::State& State)
{
    TLineWindow& Window = BenchFixture<TLineWindow>();
    TDocWindow& W = *Window.W;
    for (auto _ : State) {
        State.PauseTiming();
        TGdrLine* L = LineStartingAt(W, 835000, 20000);
        if (!L)
            throw std::runtime_error("the first pipe is missing");
        ChooseWhole(W, L, true);
        const int Steps = W.MainUndoList()->Count();
        State.ResumeTiming();
        Window.Line({}, cf_SwitchFlowDirection);
        Window.Repaint();
        State.PauseTiming();
        if (W.MainUndoList()->Count() != Steps + 1 ||
            !LineStartingAt(W, 835000, 20000 + 499 * 800 + 400))
            throw std::runtime_error("the flow path was not reversed");
        WindowUndo(W, 1);
        State.ResumeTiming();
    }
}
BENCHMARK(BM_ReverseFlowPath)->Unit(benchmark::kMillisecond);

void BM_JoinSignalSweep(benchmark::State& State)
{
    TLineWindow& Window = BenchFixture<TLineWindow>();
    TDocWindow& W = *Window.W;
    TLineToolServices Services = LineToolServices();
    Services.SignalDialog = [](TDocWindow&, bool, bool, TWindowSignalData& ASig) {
        ASig.CountMode = cm_UpDown;
        ASig.SignalName = QStringLiteral("S1");
        return 3;
    };
    SetLineToolServices(Services);
    W.SignalData().PointPos = false;
    // The swept strip holds the 200 pins beside the bus and nothing of the dense page.
    int InStrip = 0;
    for (int I = 0; I < W.CurPage()->Symbols()->Count(); ++I) {
        const TGdrSymbol* S = W.CurPage()->Symbols()->Symbol(I);
        for (int K = 0; S->Connections() && K < S->Connections()->Count(); ++K) {
            const TConnection* C = S->Connections()->GetItem(K);
            InStrip += C->X >= 807000 && C->X <= 809000 && C->Y >= 15000 && C->Y <= 285000;
        }
    }
    if (InStrip != 200)
        throw std::runtime_error("the swept strip is not free");
    for (auto _ : State) {
        State.PauseTiming();
        const int Symbols = W.CurPage()->Symbols()->Count();
        ChooseWhole(W, Window.Bus, false);
        Window.Line({}, cf_JoinSignal);
        if (W.CommandMode() != M_JoinCon)
            throw std::runtime_error("the join did not begin");
        const_cast<TLongPoint&>(W.AreaBoxLL()) = {807000, 15000};
        State.ResumeTiming();
        Window.Line({809000, 285000, 0}, cf_Sweep);
        Window.Repaint();
        State.PauseTiming();
        if (W.CurPage()->Symbols()->Count() != Symbols + 200)
            throw std::runtime_error("the swept pins were not joined");
        WindowUndo(W, 1);
        W.SetCommandMode(M_Normal);
        State.ResumeTiming();
    }
}
BENCHMARK(BM_JoinSignalSweep)->Unit(benchmark::kMillisecond);

} // namespace
