// The connection sorter on a generated project of 500 pages: 20,000 terminal pins wired to
// components, 5,000 cable cores and 1,000 PLC points. Each run collects the rows of every page
// into a new sorter and orders them: terminal rows (target 250 ms), cable rows with grouping and
// core counts (150 ms), PLC rows (100 ms).
#include "BenchConnProject.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ProjectGenerator.h"
#include "lists/ConnectionSort.h"
#include "model/Line.h"
#include "model/SymbolTexts.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/GeneratedLibType.h"
#include "symbols/IOStatus.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <benchmark/benchmark.h>

namespace {

// Times the collecting and sorting of connection rows on one project that the three benchmarks
// share. Each benchmark calls Project() before its loop, so building the project stays out of the
// timing. Inside the loop a fresh sorter takes the rows of the pages through CollectAll and then
// orders them, so the figure covers both steps. Where symbol types are set, this happens before
// collecting, and the row count of the last run is reported.
constexpr int Pages = 500;
constexpr int TerminalsPerPage = 20; // two pins each
constexpr int CoresPerCable = 10;    // one cable a page
constexpr int PLCPinsPerPage = 2;    // one PLC a page

class TConnSortProject {
public:
    TConnSortProject()
    {
        TGeneratedProjectShape shape;
        shape.Pages = Pages;
        shape.SymbolsPerPage = 0;
        shape.WiresPerPage = 0;
        shape.TextsPerPage = 0;
        Drawing = MakeGeneratedProject(shape);
        TBenchPlacer placer(*Drawing);
        const auto Type = [&](const String& AName, TSymbolType AType, int APins) {
            return placer.Type(AName, AType, APins);
        };
        TGdrLibType* terminal = Type("BTERM.SYM", st_Terminal, 2);
        // Two pins for each terminal of the page: terminal t is wired to pins 2t and 2t + 1, so t
        // = 19 ends at pin 39, the last of 40.
        TGdrLibType* component = Type("BCOMP.SYM", st_Normal, 2 * TerminalsPerPage);
        TGdrLibType* cable = Type("BCABLE.SYM", st_Cable, CoresPerCable);
        TGdrLibType* plc = Type("BPLC.SYM", st_Plc, PLCPinsPerPage);
        const Byte input = IOStatusFromString("IP");
        for (int p = 0; p < Pages; ++p) {
            TDocPage* page = Drawing->Pages()->Page(p);
            TGdrSymbol* k = TBenchPlacer::Place(page, component, {40000, 20000, 0},
                                                QStringLiteral("-K%1").arg(p + 1));
            for (int t = 0; t < TerminalsPerPage; ++t) {
                // The ten strip names repeat every ten pages, so a name with its number occurs on
                // 50 pages. The numbers fall from 20 to 1 while the subgroup index rises from 1 to
                // 20, so the placing order is not the sorted one. Page index 12 starts with -X3,
                // number 20, index 1.
                TGdrSymbol* x = TBenchPlacer::Place(
                    page, terminal, {150000 + (t % 5) * 20000, 40000 + t * 8000, 0},
                    QStringLiteral("-X%1").arg(p % 10 + 1), QString::number(TerminalsPerPage - t));
                x->SetSubGroupIndex(t + 1);
                x->Connections()->GetItem(0)->SetIOStatusIndex(0x12);
                x->Connections()->GetItem(1)->SetIOStatusIndex(0x22);
                TBenchPlacer::Wire(page, TBenchPlacer::Pin(x, 0), TBenchPlacer::Pin(k, 2 * t));
                TBenchPlacer::Wire(page, TBenchPlacer::Pin(x, 1), TBenchPlacer::Pin(k, 2 * t + 1));
            }
            // Cable names fall from -W500 on the first page to -W1 on the last, against the order
            // of collecting.
            TGdrSymbol* w = TBenchPlacer::Place(page, cable, {300000, 40000, 0},
                                                QStringLiteral("-W%1").arg(Pages - p));
            w->SetSubGroupIndex(CoresPerCable);
            // Ten pages share one of the 50 PLC names, and p / 50 keeps their points apart. Page
            // index 123 gives -A23 with I2.0 and I2.1, page index 173 gives -A23 with I3.0 and
            // I3.1.
            TGdrSymbol* a = TBenchPlacer::Place(page, plc, {340000, 40000, 0},
                                                QStringLiteral("-A%1").arg(p % 50));
            for (int i = 0; i < PLCPinsPerPage; ++i) {
                a->Connections()->GetItem(i)->SetIOStatusIndex(input);
                a->Connections()->GetItem(i)->PinTexts()->SetPinName(
                    QStringLiteral("I%1.%2").arg(p / 50).arg(i));
            }
            // Runs once a page, after the last wire of the page is in place.
            page->CreateJoins();
        }
    }

    std::unique_ptr<TDrawing> Drawing;
};

// The project is built on the first call and lives until the program ends, so the reference stays
// valid across the benchmarks.
TDrawing& Project()
{
    static TConnSortProject project;
    return *project.Drawing;
}

void CollectAll(TConnectionSort& ASort)
{
    TDocPages* pages = Project().Pages();
    for (int p = 0; p < pages->Count(); ++p)
        ASort.GetComponents(pages->Page(p), pages->Page(p)->Symbols(), nullptr);
}

void BM_TerminalRows(benchmark::State& State)
{
    Project();
    int rows = 0;
    for (auto _ : State) {
        // No symbol types are set here, unlike in the cable and PLC runs, so the sorter's own
        // default applies.
        TConnectionSort sort;
        CollectAll(sort);
        sort.SortTerminals(tt_PinName);
        rows = sort.Count();
    }
    State.counters["rows"] = rows;
}
BENCHMARK(BM_TerminalRows)->Unit(benchmark::kMillisecond);

void BM_CableRows(benchmark::State& State)
{
    Project();
    int rows = 0;
    for (auto _ : State) {
        TConnectionSort sort;
        sort.SetSymbolTypes(TSymbolTypeSet{st_Cable});
        CollectAll(sort);
        // The three steps run one after another on the same sorter and are all part of the
        // measured time.
        sort.SortCables(cd_Cable);
        sort.SymbolSortCables();
        sort.GetWireCounts();
        rows = sort.Count();
    }
    State.counters["rows"] = rows;
}
BENCHMARK(BM_CableRows)->Unit(benchmark::kMillisecond);

void BM_PLCRows(benchmark::State& State)
{
    Project();
    int rows = 0;
    for (auto _ : State) {
        TConnectionSort sort;
        sort.SetSymbolTypes(TSymbolTypeSet{st_Plc});
        CollectAll(sort);
        sort.SortPLCs(tt_PinName);
        rows = sort.Count();
    }
    State.counters["rows"] = rows;
}
BENCHMARK(BM_PLCRows)->Unit(benchmark::kMillisecond);

} // namespace
