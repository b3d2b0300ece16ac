// The point table on generated projects: building a table of 100,000 to 300,000 points with its
// nets and all links, collecting the points of the pages, one page's junctions for the dot
// drawing, the net link list of a 500-page project and the terminal link list of 5,000
// terminals.
#include "connectivity/DrawingPointTable.h"
#include "connectivity/PageJunctions.h"
#include "connectivity/PellamLinkList.h"
#include "connectivity/PellamTerminalList.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ProjectGenerator.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <map>

using namespace VirIdov;

namespace {

// About 800 coordinates a page: 160 symbols of 2 to 4 pins, 160 two-point wires.
std::unique_ptr<TDrawing> Project(int APages)
{
    // The shape sets only the page count and drops the texts, so symbols per page and wires per
    // page keep the defaults of the shape.
    TGeneratedProjectShape shape;
    shape.Pages = APages;
    shape.TextsPerPage = 0;
    return MakeGeneratedProject(shape);
}

// The table's input of a project, made once per size.
struct TInput {
    VirIdov::TSymbols Symbols;
    TPolylines Polylines;
    int Points = 0;
};

// Builds the table's input at the first request for a size and hands out the stored one
// afterwards, so repeated benchmark runs with the same argument do not generate the project again.
const TInput& InputOf(int APoints)
{
    // A std::map keeps its elements in place when others are added, so a reference returned for
    // one size stays valid after another size is built.
    static std::map<int, TInput> inputs;
    TInput& input = inputs[APoints];
    // operator[] has just made an entry with Points at 0 if the size is new, so a count above 0
    // means that the entry has been filled.
    if (input.Points > 0)
        return input;
    // Integer division turns the wanted points into pages: 100,000 gives 125 pages and 300,000
    // gives 375. The count is therefore approximate, and the real one is reported by the "points"
    // counter.
    auto drawing = Project(APoints / 800);
    std::vector<TNetSymbolRecord> symbols;
    std::vector<TNetPolylineRecord> polylines;
    std::vector<int> pages;
    // The count is written straight into the stored input, which also marks the entry as filled
    // for the next call.
    CollectNetPoints(*drawing, 0, symbols, polylines, pages, input.Points);
    // The drawing is local and gone after the return. The stored input gets its own records with
    // just the fields assigned here and in the loop over the wires.
    for (TNetSymbolRecord& from : symbols) {
        TSymbol& to = input.Symbols.emplace_back();
        to.SmHandle = HandleOf(from.SmHandle);
        to.SmType = from.SmType;
        to.SmPage = from.SmPage;
        to.PinCoords = from.PinCoords;
    }
    for (TNetPolylineRecord& from : polylines) {
        TPolyline& to = input.Polylines.emplace_back();
        to.PlHandle = HandleOf(from.Handle);
        to.PlPoints = from.Points;
    }
    return input;
}

void BM_TableNetsAndLinks(benchmark::State& State)
{
    const TInput& input = InputOf(int(State.range(0)));
    const TLinklistOptions options = LinklistOptions(0x772);
    size_t links = 0;
    for (auto _ : State) {
        // The table is constructed inside the timed loop, so its building counts along with the
        // nets and links. The netlist is new in each run too, and ComputeLinklist works on what
        // ComputeNetlist has put into it.
        TPointTable table(input.Symbols, input.Polylines, input.Points, options);
        TNaiveNetlist nets;
        table.ComputeNetlist(nets);
        table.ComputeLinklist(nets);
        // The total is taken from the last net alone: the links before it plus its own, so a base
        // of 90 with 4 links gives 94. This needs bases that run on from net to net, and the test
        // for empty keeps back() off an empty list.
        links = nets.empty() ? 0 : size_t(nets.back().LinkBase) + nets.back().Links.size();
        benchmark::DoNotOptimize(nets.data());
    }
    State.counters["points"] = double(input.Points);
    State.counters["links"] = double(links);
}
BENCHMARK(BM_TableNetsAndLinks)
    ->Arg(100000)
    ->Arg(200000)
    ->Arg(300000)
    ->Unit(benchmark::kMillisecond);

void BM_CollectProjectPoints(benchmark::State& State)
{
    // 375 pages is the size that InputOf uses for 300,000 points, so this time can be set beside
    // the largest table's. Generating the project stays outside the loop.
    auto drawing = Project(375);
    for (auto _ : State) {
        // Fresh vectors in each run keep the records from piling up, and their growth is part of
        // the measured time.
        std::vector<TNetSymbolRecord> symbols;
        std::vector<TNetPolylineRecord> polylines;
        std::vector<int> pages;
        int points = 0;
        CollectNetPoints(*drawing, 0, symbols, polylines, pages, points);
        benchmark::DoNotOptimize(points);
    }
}
BENCHMARK(BM_CollectProjectPoints)->Unit(benchmark::kMillisecond);

// A page of 2,000 coordinates (340 symbols, 340 wires between them, 150 stubs that make a T at
// a pin) and its junctions for the dots.
void BM_PageJunctions(benchmark::State& State)
{
    TGeneratedProjectShape shape;
    shape.Pages = 1;
    shape.SymbolsPerPage = 340;
    shape.WiresPerPage = 340;
    shape.TextsPerPage = 0;
    auto drawing = MakeGeneratedProject(shape);
    TDocPage& page = *drawing->Pages()->Page(0);
    for (int i = 0; i < 150; ++i) {
        // The stub starts exactly on the first point of a generated wire. The loop ends at 150,
        // well below the 340 wires asked for, so each index has a wire.
        const T3DLongPoint at = page.Lines()->Line(i)->Point(0)->Position();
        auto* stub = new TGdrLine(2, ls_Solid, 250, 0, 0);
        stub->AddLinePoint(at);
        stub->AddLinePoint({at.X, at.Y - 1000, 0});
        stub->SetLay(1);
        stub->SetElectrical(true);
        // The stub is created with new and not deleted here; from this call on it is the page's.
        page.InsertLine(stub);
    }
    int junctions = 0;
    for (auto _ : State) {
        // Walking the iterator uses it up, so each run makes a new one and the time covers both
        // making it and the walk.
        auto iterator = MakePageJunctions(page, 1 | 2 | 4);
        TJunction junction;
        // Set back in each run, so the counter shows the junctions of one walk and not the sum
        // over the runs.
        junctions = 0;
        while (iterator->GetNextJunction(junction))
            ++junctions;
        benchmark::DoNotOptimize(junctions);
    }
    State.counters["junctions"] = junctions;
}
BENCHMARK(BM_PageJunctions)->Unit(benchmark::kMicrosecond);

// 500 pages of 80 wires between neighbouring symbols: 40,000 links.
void BM_LinkListUpdate(benchmark::State& State)
{
    // 81 symbols in 81 columns make a single row with 80 gaps, one for each of the 80 wires. With
    // fewer columns the row would break and the neighbours would change.
    TGeneratedProjectShape shape;
    shape.Pages = 500;
    shape.SymbolsPerPage = 81;
    shape.WiresPerPage = 80;
    shape.TextsPerPage = 0;
    shape.Columns = 81;
    auto drawing = MakeGeneratedProject(shape);
    int items = 0;
    for (auto _ : State) {
        // A new list per run makes Update fill it from nothing instead of refreshing a list that
        // is already complete.
        TPellamLinkList list(drawing.get());
        list.Update(nullptr);
        items = list.Count();
    }
    State.counters["items"] = items;
}
BENCHMARK(BM_LinkListUpdate)->Unit(benchmark::kMillisecond);

// 100 pages of 50 terminals, each with a wire from its external pin to a motor and from its
// internal pin to a relay.
std::unique_ptr<TDrawing> TerminalProject()
{
    auto drawing = std::make_unique<TDrawing>(nullptr, nullptr, nullptr, nullptr, false, nullptr);
    TGdrLibType* terminalType = drawing->LibTypes()->InsertLibType(
        MakeBenchLibType(QStringLiteral("TERMINAL.SYM"), 2), false);
    TGdrLibType* deviceType = drawing->LibTypes()->InsertLibType(
        MakeBenchLibType(QStringLiteral("DEVICE.SYM"), 2), false);
    // Creates a symbol, names and positions it, and only then inserts it into the page. The
    // returned pointer is for reaching the pins; the symbol is not the caller's to delete.
    const auto place = [](TDocPage* APage, TGdrLibType* AType, TSymbolType ASymbolType,
                          const String& AName, const T3DLongPoint& AAt) {
        auto* symbol = new TGdrSymbol(AType, true, true);
        symbol->SetSymbolType(ASymbolType, st_None);
        symbol->SymbolTexts()->SetName(AName);
        symbol->SetLay(1);
        symbol->SetPosition(AAt);
        APage->InsertSymbol(symbol);
        return symbol;
    };
    const auto wire = [](TDocPage* APage, const T3DLongPoint& AFrom, const T3DLongPoint& ATo) {
        auto* line = new TGdrLine(2, ls_Solid, 250, 0, 0);
        line->AddLinePoint(AFrom);
        line->AddLinePoint(ATo);
        line->SetLay(1);
        line->SetElectrical(true);
        APage->InsertLine(line);
    };
    for (int p = 0; p < 100; ++p) {
        auto* page = new TDocPage(String::number(p + 1), QStringLiteral("A3"), pt_Schematic, 1.0, 0,
                                  2500, 0, 0, nullptr);
        drawing->AddPage(page);
        for (int t = 0; t < 50; ++t) {
            // Terminals stand 7,000 apart, from 20,000 to 363,000 for the fiftieth. The motor and
            // relay share the terminal's X, one below and one above it.
            const Integer x = 20000 + t * 7000;
            // Terminal numbers run on through the project, from -X1 on the first page to -X5000 on
            // the last. The motors and relays are numbered by t alone, so their names recur on
            // every page.
            TGdrSymbol* terminal =
                place(page, terminalType, st_Terminal, QStringLiteral("-X%1").arg(p * 50 + t + 1),
                      {x, 150000, 0});
            // The two pins need different values to be told apart: pin 0 is the external one and
            // goes to the motor, pin 1 the internal one and goes to the relay.
            terminal->Connections()->GetItem(0)->SetIOStatusIndex(0x12);
            terminal->Connections()->GetItem(1)->SetIOStatusIndex(0x22);
            TGdrSymbol* motor =
                place(page, deviceType, st_Normal, QStringLiteral("-M%1").arg(t), {x, 100000, 0});
            TGdrSymbol* relay =
                place(page, deviceType, st_Normal, QStringLiteral("-K%1").arg(t), {x, 200000, 0});
            // The wire ends are read from the placed symbols' pins and not calculated, so they
            // meet the pins exactly. Both symbols must have their position by now.
            wire(page, terminal->Connections()->GetItem(0)->Position(),
                 motor->Connections()->GetItem(0)->Position());
            wire(page, terminal->Connections()->GetItem(1)->Position(),
                 relay->Connections()->GetItem(1)->Position());
        }
    }
    return drawing;
}

void BM_TerminalListUpdate(benchmark::State& State)
{
    auto drawing = TerminalProject();
    TStringList layers;
    layers.Add(QStringLiteral("0"));
    int rows = 0;
    for (auto _ : State) {
        TPellamTerminalList list(drawing.get());
        list.Update(nullptr, false, false, -1, -1, &layers, {}, ie_Both);
        rows = list.Count();
    }
    State.counters["rows"] = rows;
}
BENCHMARK(BM_TerminalListUpdate)->Unit(benchmark::kMillisecond);

} // namespace
