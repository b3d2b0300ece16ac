// The cable plan's preparation of a requested wire list, without the program: the unique
// symbol numbers of 10,000 wires (ends at terminals, devices and one large plug), the wire
// lists of their cables and the one-line split.

#include "tools/plans/cable/CableWireSteps.h"

#include "plugins/base/RefDes.h"

#include <benchmark/benchmark.h>

namespace {

using namespace plan;

std::unique_ptr<TKvnSymConnList> NumberedPins(int ACount)
{
    auto L = std::make_unique<TKvnSymConnList>();
    for (int i = 0; i < ACount; ++i) {
        TKvnSymConn C;
        C.NameText = QString::number(i + 1);
        L->Add(C);
    }
    return L;
}

// 500 cables of 20 wires; from the terminals of 25 strips (two wires a terminal) to devices
// of four pins, every fifth wire to one plug of 2,000 pins.
std::unique_ptr<TKvnCablewireList> MakeWires()
{
    auto L = std::make_unique<TKvnCablewireList>(true);
    const auto TermPins = NumberedPins(2);
    const auto DevicePins = NumberedPins(4);
    const auto PlugPins = NumberedPins(2000);
    for (int i = 0; i < 10000; ++i) {
        auto* W = new TKvnCablewire;
        W->CableHandle = 100000 + i / 20;
        W->CableRefDes.CName = QStringLiteral("W%1").arg(i / 20);
        W->CableFullName = W->CableRefDes.CName;
        W->CableWireIndex = i % 20;
        W->CableWireName = QString::number(i % 20 + 1);
        TKvnCableEnd& F = W->FromSide;
        F.SymbolHandle = 1 + i / 2;
        F.FullName = QStringLiteral("X%1:%2").arg(i / 400).arg(i / 2 % 200);
        F.SymbolPinIndex = i % 2;
        F.SymbolFilename = QStringLiteral("C:\\Sym\\KL.SYM");
        F.SymbolIsTerm = true;
        F.KvnSymConns = TermPins->Clone();
        TKvnCableEnd& T = W->ToSide;
        const bool Plug = i % 5 == 0;
        T.SymbolHandle = Plug ? 90000 : 20000 + i / 4;
        T.FullName = Plug ? QStringLiteral("XP1") : QStringLiteral("K%1").arg(i / 4);
        T.SymbolPinIndex = Plug ? i / 5 : i % 4;
        T.SymbolFilename = Plug ? QStringLiteral("PLUG.SYM") : QStringLiteral("K.SYM");
        T.KvnSymConns = Plug ? PlugPins->Clone() : DevicePins->Clone();
        L->Add(W);
    }
    return L;
}

void UsePlainDesignations()
{
    ResetRefDesDisplay();
    SetRefDesFormatter([](const TRefDesFormatRequest& R) { return u'-' + R.CName; });
}

void BM_CableUniqueSymbolIndexes(benchmark::State& State)
{
    UsePlainDesignations();
    const auto L = MakeWires();
    for (auto _ : State) {
        CalcUniqueSymbolIndexes(*L, false);
        CalcUniqueSymbolIndexes(*L, true);
    }
    State.counters["wires"] = L->Count();
}
BENCHMARK(BM_CableUniqueSymbolIndexes)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_CableWiresStrAndSplit(benchmark::State& State)
{
    UsePlainDesignations();
    for (auto _ : State) {
        State.PauseTiming();
        const auto L = MakeWires();
        State.ResumeTiming();
        SplitOneLineWires(*L, 0);
        CalcWiresStr(*L);
    }
}
BENCHMARK(BM_CableWiresStrAndSplit)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace
