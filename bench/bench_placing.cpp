// Placing symbols onto wires: two-pin symbols dropped one after another onto the wires of a page
// of 20,000 wires (the automation and import case), each drop splitting its wire and dropping
// the piece under the symbol's body.
#include "model/Joins.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

constexpr int WireCount = 20000;
constexpr int Columns = 100;

// 20,000 horizontal wires of 40 mm, 100 to a row, rows 10 mm apart.
T3DLongPoint WireStart(int I)
{
    return {(I % Columns) * 50000, (I / Columns) * 10000, 0};
}

// A 4 x 2 mm body with a pin at each end on its horizontal axis.
TGdrLibType* TwoPinType()
{
    auto* L = new TGdrLibType(QStringLiteral("C:\\S\\R2.SYM"));
    auto* Frame = new TGdrLine(5, ls_Solid, 250, 0, 0);
    for (const T3DLongPoint& P :
         {T3DLongPoint{-2000, -1000, 0}, T3DLongPoint{2000, -1000, 0}, T3DLongPoint{2000, 1000, 0},
          T3DLongPoint{-2000, 1000, 0}, T3DLongPoint{-2000, -1000, 0}})
        Frame->AddLinePoint(P);
    L->InsertLine(Frame);
    for (Integer X : {-2000, 2000})
        L->InsertConnection(new TConnection({X, 0, 0}, 0));
    L->CalculateSymbolRect();
    return L;
}

struct TPage {
    TLines Lines;
    TJoins Joins;
    TSymbols Symbols;
    TGdrLibType* Type;
    TPage()
    {
        Type = TwoPinType();
        Type->AddRefCount(); // the page's symbols come and go; the type stays
        for (int I = 0; I < WireCount; ++I) {
            auto* L = new TGdrLine(2, ls_Solid, 250, 0, 0);
            const T3DLongPoint P = WireStart(I);
            L->AddLinePoint(P);
            L->AddLinePoint({P.X + 40000, P.Y, 0});
            L->SetElectrical(true);
            Lines.InsertLine(L);
        }
    }
    ~TPage() { Type->ReleaseRefCount(true); }
};

// Drops State.range(0) symbols onto the first wires of a fresh page; the time of the drops is
// reported per drop.
void DropSymbols(benchmark::State& State)
{
    const int Count = int(State.range(0));
    LoadBenchFont();
    double Seconds = 0;
    for (auto _ : State) {
        State.PauseTiming();
        auto Page = std::make_unique<TPage>();
        TSnap Snap;
        Snap.Snap = 100;
        State.ResumeTiming();
        const auto Start = std::chrono::steady_clock::now();
        for (int I = 0; I < Count; ++I) {
            auto* S = new TGdrSymbol(Page->Type, true, true);
            T3DLongPoint P = WireStart(I);
            P.X += 20000;
            P.Y += 300;
            TSymbolHitData* Hit = nullptr;
            S->XPlace(nullptr, false, &Page->Symbols, &Page->Lines, &Page->Joins, nullptr, nullptr,
                      P, d_XY, -1, Snap, true, false, Hit, false);
            Page->Symbols.InsertSymbol(S);
            if (Hit) {
                Hit->DisposeReplaced(&Page->Lines, &Page->Joins);
                delete Hit;
            }
        }
        Seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
        State.PauseTiming();
        Page.reset();
        State.ResumeTiming();
    }
    State.counters["ms_per_drop"] =
        benchmark::Counter(Seconds * 1000.0 / (double(Count) * double(State.iterations())));
}

} // namespace

BENCHMARK(DropSymbols)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);
