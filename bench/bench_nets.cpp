// The net builder and the net list over the point table on a generated project of 500 pages
// (20,000 symbols, 60,000 wires, their join groups made from the coordinates): every net of the
// project, the net under the mouse, the point-table net list of the project, the net around one
// symbol and the double-pin check of all nets.
#include "connectivity/NetBuilder.h"
#include "connectivity/PointTableNetList.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ProjectGenerator.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include "BenchNetProject.h"
#include "BenchSupport.h"

#include <benchmark/benchmark.h>

namespace {

TDrawing& Project()
{
    static std::unique_ptr<TDrawing> drawing = MakeJoinedNetProject();
    return *drawing;
}

// Joined pins spread over the project, the same for every run.
std::vector<std::pair<TDocPage*, TConnection*>> StartPins(int ACount)
{
    std::vector<std::pair<TDocPage*, TConnection*>> pins;
    TDocPages* pages = Project().Pages();
    for (int p = 0; p < pages->Count() && int(pins.size()) < ACount; p += 7) {
        TDocPage* page = pages->Page(p);
        for (int s = 0; s < page->SymbolCount() && int(pins.size()) < ACount; s += 5) {
            TGdrSymbol* symbol = page->Symbols()->Symbol(s);
            if (symbol->HasConnections() && symbol->Connections()->GetItem(0)->JointTo())
                pins.emplace_back(page, symbol->Connections()->GetItem(0));
        }
    }
    return pins;
}

void BM_BuildNets(benchmark::State& State)
{
    TDrawing& drawing = Project();
    int nets = 0;
    for (auto _ : State) {
        TNets builder(&drawing, nullptr);
        builder.BuildNets();
        nets = builder.Count();
    }
    State.counters["nets"] = nets;
}
BENCHMARK(BM_BuildNets)->Unit(benchmark::kMillisecond);

// The hover query: the page's marks cleared, one net built, what it marked cleared again.
void BM_NetAtPoint(benchmark::State& State)
{
    TDrawing& drawing = Project();
    const auto pins = StartPins(200);
    std::size_t next = 0;
    int points = 0;
    for (auto _ : State) {
        const auto& [page, pin] = pins[next++ % pins.size()];
        TNets builder(&drawing, nullptr);
        std::vector<TStatusObject*> marked;
        builder.ProcessedList = &marked;
        TNets::ClearPageProcessed(page);
        std::unique_ptr<TNet> net;
        builder.BuildNet(true, false, false, {}, net, page, pin);
        builder.ClearProcessed(&drawing, false);
        points = net ? net->Count() : 0;
    }
    State.counters["points"] = points;
}
BENCHMARK(BM_NetAtPoint)->Unit(benchmark::kMicrosecond);

void BM_PointTableNetList(benchmark::State& State)
{
    TDrawing& drawing = Project();
    std::size_t nets = 0;
    for (auto _ : State) {
        Nets::TNetList list(&drawing);
        list.Generate(false, false);
        nets = list.NaiveNetList().size();
    }
    State.counters["nets"] = double(nets);
}
BENCHMARK(BM_PointTableNetList)->Unit(benchmark::kMillisecond);

void BM_FindCompleteNet(benchmark::State& State)
{
    TDrawing& drawing = Project();
    const auto pins = StartPins(200);
    std::size_t next = 0;
    std::size_t lines = 0;
    for (auto _ : State) {
        const auto& [page, pin] = pins[next++ % pins.size()];
        TNetPoints points;
        points.AddSymbol(SymbolOfConnection(pin), page);
        points.FindCompleteNet(&drawing);
        lines = points.Polylines().size();
    }
    State.counters["lines"] = double(lines);
}
BENCHMARK(BM_FindCompleteNet)->Unit(benchmark::kMicrosecond);

// Every net of the project, and each tenth again, so that a tenth of the pins are double.
void BM_CheckDoublePins(benchmark::State& State)
{
    TDrawing& drawing = Project();
    TNets builder(&drawing, nullptr);
    builder.BuildNets();
    const int built = builder.Count();
    for (int i = 0; i < built; i += 10) {
        auto copy = std::make_unique<TNet>();
        for (const auto& point : builder.Net(i)->Points())
            copy->Add(std::unique_ptr<TPageNetPoint>(point->Copy()));
        builder.Add(std::move(copy));
    }
    std::vector<TPageNetPoint*> checked;
    for (int i = 0; i < builder.Count(); ++i)
        for (const auto& point : builder.Net(i)->Points())
            if (!point->SkipDoubleCheck())
                checked.push_back(point.get());
    builder.CheckOptions = {dcDoublePins};
    for (auto _ : State) {
        State.PauseTiming();
        for (TPageNetPoint* point : checked)
            point->SetSkipDoubleCheck(false);
        State.ResumeTiming();
        builder.CheckDoublePins();
    }
    State.counters["pins"] = double(checked.size());
}
BENCHMARK(BM_CheckDoublePins)->Unit(benchmark::kMillisecond);

} // namespace
