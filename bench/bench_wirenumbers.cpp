// The wire-number run and the PLC re-addressing on a generated project of 500 pages (20,000
// symbols, 60,000 wires, their join groups made from the coordinates): filling in the numbers of
// every potential, renumbering them all, renumbering one page, and re-addressing the PLC
// reference symbols' points.
#include "connectivity/PlcAddressing.h"
#include "connectivity/WireNumberRun.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ProjectGenerator.h"
#include "model/SymbolTexts.h"
#include "model/WireNoData.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/GeneratedLibType.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"

#include "BenchNetProject.h"
#include "BenchSupport.h"

#include <benchmark/benchmark.h>

namespace {

// A one-pin wire-number symbol with its pin at its origin, of a type the project holds.
TWireNumberRunHost Host(TDrawing& ADrawing)
{
    // The lambda below keeps this plain pointer, so the host must not be used after the drawing is
    // gone.
    TGdrLibType* type = ADrawing.LibTypes()->InsertLibType(
        MakeGeneratedLibType(*ADrawing.DefTexts(), QStringLiteral("WIRENO.SYM"), 1), false);
    type->SetSymbolType1(st_WireNumber);
    TWireNumberRunHost host;
    // The requested name is ignored: whatever is asked for, the caller gets a new symbol of this
    // one type and owns it.
    host.LoadSymbol = [type](const String&) {
        auto symbol = std::make_unique<TGdrSymbol>(type, true, true);
        symbol->Connections()->GetItem(0)->SetPosition(symbol->Position());
        return symbol;
    };
    return host;
}

// Built on the first call and shared from then on. Callers get the same drawing by reference, so a
// mode or numbering set by one benchmark is what the next one finds.
TDrawing& Filled()
{
    static std::unique_ptr<TDrawing> drawing = [] {
        auto made = MakeJoinedNetProject();
        made->WireNoData()->SetWireNoMode(wm_FillIn);
        // Filling in is given a host that can supply symbols; the renumbering benchmarks pass an
        // empty one.
        GenerateWireNumbers(*made, nullptr, Host(*made));
        return made;
    }();
    return *drawing;
}

int WireNumberCount(const TDrawing& ADrawing)
{
    int count = 0;
    for (int p = 0; p < ADrawing.Pages()->Count(); ++p) {
        const TDocPage* page = ADrawing.Pages()->Page(p);
        for (int s = 0; s < page->SymbolCount(); ++s)
            count += page->Symbols()->Symbol(s)->SymbolType1() == st_WireNumber;
    }
    return count;
}

// A digest of every wire number's name in page and list order: equal figures before and after a
// change to the run say it numbered alike.
double NamesDigest(const TDrawing& ADrawing)
{
    // FNV-1a in 32 bits, fed with UTF-16 units instead of bytes; the unsigned product wraps by
    // design. Each step depends on the one before, so exchanging two different names normally
    // changes the result.
    quint32 seed = 2166136261u;
    for (int p = 0; p < ADrawing.Pages()->Count(); ++p) {
        const TDocPage* page = ADrawing.Pages()->Page(p);
        // The bar added after each name keeps the borders visible: 1 and 23 give "1|23|", while 12
        // and 3 give "12|3|".
        for (int s = 0; s < page->SymbolCount(); ++s)
            if (const TGdrSymbol* S = page->Symbols()->Symbol(s);
                S->SymbolType1() == st_WireNumber && S->SymbolTexts())
                for (const QChar C : S->SymbolTexts()->StringFullName() + u'|')
                    seed = (seed ^ C.unicode()) * 16777619u;
    }
    // The low 24 bits fit a double exactly. Different names can still collide, so equal figures
    // are strong evidence, not proof.
    return double(seed & 0xFFFFFF);
}

void BM_FillInAllPages(benchmark::State& State)
{
    State.SetLabel("target <= 2 s");
    int placed = 0;
    double names = 0;
    for (auto _ : State) {
        // Filling in changes the drawing, so each iteration needs a fresh one, built while the
        // clock stands still.
        State.PauseTiming();
        std::unique_ptr<TDrawing> drawing = MakeJoinedNetProject();
        drawing->WireNoData()->SetWireNoMode(wm_FillIn);
        const TWireNumberRunHost host = Host(*drawing);
        State.ResumeTiming();
        GenerateWireNumbers(*drawing, nullptr, host);
        State.PauseTiming();
        // Both figures must be read before the reset below frees the drawing; it happens here so
        // that its teardown is not timed either.
        placed = WireNumberCount(*drawing);
        names = NamesDigest(*drawing);
        drawing.reset();
        State.ResumeTiming();
    }
    State.counters["wire numbers"] = placed;
    State.counters["names"] = names;
}
BENCHMARK(BM_FillInAllPages)->Unit(benchmark::kMillisecond)->Iterations(3);

// Works on the shared drawing without restoring it, so iterations after the first renumber what
// the previous one left.
void BM_ReNumberAllPages(benchmark::State& State)
{
    State.SetLabel("target <= 1 s");
    TDrawing& drawing = Filled();
    drawing.WireNoData()->SetWireNoMode(wm_ReNumber);
    for (auto _ : State)
        GenerateWireNumbers(drawing, nullptr, {});
    State.counters["wire numbers"] = WireNumberCount(drawing);
    State.counters["names"] = NamesDigest(drawing);
}
BENCHMARK(BM_ReNumberAllPages)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReNumberOnePage(benchmark::State& State)
{
    State.SetLabel("target <= 50 ms");
    TDrawing& drawing = Filled();
    drawing.WireNoData()->SetWireNoMode(wm_ReNumber);
    // Index 250 needs a project of at least 251 pages. Passing this list limits the run to one
    // page, where the other runs pass a null pointer.
    const std::vector<TDocPage*> page{drawing.Pages()->Page(250)};
    for (auto _ : State)
        GenerateWireNumbers(drawing, &page, {});
    // The digest covers the whole drawing, not just this page, so it also reflects what earlier
    // benchmarks did to the shared numbers.
    State.counters["names"] = NamesDigest(drawing);
}
BENCHMARK(BM_ReNumberOnePage)->Unit(benchmark::kMillisecond)->Iterations(10);

// Symbols, wires and texts are set to zero so that the 1,000 PLC modules are the load. Like
// Filled, it is built once and shared.
TDrawing& PlcProject()
{
    static std::unique_ptr<TDrawing> drawing = [] {
        TGeneratedProjectShape shape;
        shape.Pages = 500;
        shape.SymbolsPerPage = 0;
        shape.WiresPerPage = 0;
        shape.TextsPerPage = 0;
        shape.PlcModules = 1000;
        return MakeGeneratedProject(shape);
    }();
    return *drawing;
}

void BM_ReaddressPlcPoints(benchmark::State& State)
{
    State.SetLabel("target <= 100 ms");
    TDrawing& drawing = PlcProject();
    int points = 0;
    // Collecting is part of the timed work, because the collection is made anew each time. The
    // drawing is not restored, so later iterations meet points already re-addressed.
    for (auto _ : State) {
        TPlcCollection collection = CollectPlcPoints(drawing, {}, true, false, {true, true});
        String next;
        // Reset here so that the counter gives one pass over inputs and outputs, not the sum of
        // all iterations.
        points = 0;
        for (const TPlcClass cls : {pcInputs, pcOutputs})
            points += ReaddressReferencePoints(
                drawing, collection, cls, QStringLiteral("0.00"), psOct,
                [](const TPlcPoint&) { return Integer(1); }, nullptr, next);
    }
    State.counters["points"] = points;
}
BENCHMARK(BM_ReaddressPlcPoints)->Unit(benchmark::kMillisecond);

} // namespace
