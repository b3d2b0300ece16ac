// The terminal plan's symbol row without the program: a generated row of 2,000 terminals in 100
// strips, each wired to an external and an internal symbol (4,000 symbols, every third external
// symbol shared by two terminals), built into three columns with their lines, made ready for
// paging (column order, interconnected groups), then placed and given tracks one strip at a time
// as the pages would be; then the same row cut into pages by the paging (target: 1 s of CPU).
// And the copy of a terminal plan's data into a generated project and its calculation (measuring,
// turns, columns, pages) over a peer connection to the program's bus server in this process, on
// a project of 2,000 terminals in 100 strips wired to 4,000 components (targets: 6 s and 200
// waits). Counters: the waits the client awaited and the calls of its runs.
#include "BenchConnProject.h"
#include "BenchMainForm.h"
#include "BenchPeer.h"
#include "BenchSupport.h"
#include "BenchToolPeer.h"

#include "tools/plans/terminal/Placement.h"
#include "tools/plans/terminal/RowPages.h"
#include "tools/plans/terminal/RowPrepare.h"

#include "tools/plans/terminal/TerminalPlan.h"

#include "tools/plans/core/PlanRoutines.h"
#include "tools/plans/core/PlanTermList.h"
#include "tools/plans/core/PlanTermSettings.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ProjectGenerator.h"
#include "mainwindow/MainForm.h"
#include "plugins/base/PlanGlobals.h"
#include "plugins/base/RefDes.h"
#include "symbols/SymbolList.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <memory>

namespace {

using namespace termplan;

// Times two stages of the terminal plan separately: laying out a symbol row, and copying and
// calculating a whole plan over a connection. TRow fills three columns of boxes, then the lines
// that join them by box index, so PrepareSymbolRows has to run on the whole row before any page is
// cut from it. From there the row goes either through Page, which cuts by strip, or through
// TSymbolRowPages, which cuts by height; both paths end in CalcLinePointsBtwColumns and
// CalcLineOffsets. The last benchmark shares only the constants: it draws real terminals and
// components into a document, opens it in the main form and works on it through a client run. Each
// benchmark sets the snap in the global plan settings before its loop.
constexpr int Strips = 100;
constexpr int PerStrip = 20;
constexpr int Terminals = Strips * PerStrip;

std::unique_ptr<TCConnList> OnePin(int32_t ATop, TCRelativeLineDirection ADir, int AOrder)
{
    auto pins = std::make_unique<TCConnList>();
    pins->Add(std::make_unique<TCConn>(QStringLiteral("1"), 0, ATop, ATop, 0, AOrder, ADir));
    return pins;
}

std::unique_ptr<TCSymBoxSizeData> Size(int32_t AWidth, int32_t AHeight)
{
    auto size = std::make_unique<TCSymBoxSizeData>();
    size->Width = AWidth;
    size->Height = AHeight;
    return size;
}

// The whole row, built afresh by its constructor. Lines name their boxes by position in the lists,
// so the boxes go in first and the lines last. The pages and the paging work on pointers into
// these lists, so a row has to outlive whatever is cut from it.
struct TRow {
    TSymbolRowConfig Config;
    TCSymBoxList Ext{QStringLiteral("EXTERNAL"), QString(), 0, true};
    TCSymBoxList Terms{QStringLiteral("Klemrække"), QString(),
                       sbIsTerminalRow | sbDisallowRepeationOfSymbolOnDifferendPages, true};
    TCSymBoxList Int{QStringLiteral("INTERNAL"), QString(), 0, true};
    TCConnLineList ExtLines{QStringLiteral("TERM/EXT"), true};
    TCConnLineList IntLines{QStringLiteral("TERM/INT"), true};

    TRow()
    {
        Config.SpaceLineToSymbol = 2500;
        Config.SpaceBtwSymbolLines = 2500;
        Config.SpaceBtwSymbols = 5000;
        Config.SpaceBtwTermRows = 10000;
        Config.SpaceBtwCables = 5000;
        Config.EqualTermSpace = 0;
        Config.PlacementMethod = pmAdjecentTerminals;
        // External symbols in reverse order so that the column order has work to do.
        int ext = 0;
        // Terminals with t % 3 == 2 get no external symbol of their own, because the second pin of
        // symbol t - 2 serves them. That leaves 667 two-pin and 667 one-pin symbols, 1,334 in all,
        // with terminal 1999's symbol at index 0.
        for (int t = Terminals - 1; t >= 0; --t) {
            if (t % 3 == 2)
                continue;
            TCSymBoxSubGroups groups;
            // One cable id covers forty terminals, that is two strips, which gives ids 0 to 49.
            groups.IDCable = t / 40;
            auto pins = std::make_unique<TCConnList>();
            // Both pins carry t as their order index, which is how the line building below finds
            // the terminal again. Pin 0 lies at 3000 and pin 1 at 8000, inside the box height of
            // 15000. The second pin faces around instead of front where t is a multiple of 21,
            // since only multiples of 3 have two pins.
            for (int p = 0; p < (t % 3 == 0 ? 2 : 1); ++p)
                pins->Add(std::make_unique<TCConn>(QString::number(p), p, 3000 + 5000 * p,
                                                   3000 + 5000 * p, 0, t,
                                                   p == 1 && t % 7 == 0 ? rdAround : rdFront));
            // The pins go into the last list and the one before it stays null, as external symbols
            // stand left of the terminals and connect on their right side. The internal symbols do
            // the reverse, and terminals have a pin on both sides.
            Ext.Add(QStringLiteral("-K%1").arg(ext), QStringLiteral("-K%1").arg(ext), bstOther, 0,
                    groups, false, Size(12000, 15000), nullptr, nullptr, std::move(pins), Config);
            ++ext;
        }
        for (int t = 0; t < Terminals; ++t) {
            TCSymBoxSubGroups groups;
            const String strip = QStringLiteral("-X%1").arg(t / PerStrip);
            auto left = OnePin(2000, rdFront, t);
            auto right = OnePin(2000, rdFront, t);
            Terms.Add(strip + QStringLiteral(":%1").arg(t % PerStrip), strip, bstTerminal,
                      t / PerStrip, groups, false, Size(6000, 4000), Size(6000, 9000),
                      std::move(left), std::move(right), Config);
        }
        // Fills the total up to 4,000 symbols: 4000 - 1334 = 2666 internal ones, 666 more than
        // there are terminals.
        const int internals = 2 * Terminals - Ext.Count();
        for (int i = 0; i < internals; ++i) {
            TCSymBoxSubGroups groups;
            Int.Add(QStringLiteral("-Q%1").arg(i), QStringLiteral("-Q%1").arg(i), bstOther, 0,
                    groups, false, Size(10000, 12000), nullptr, OnePin(4000, rdFront, i), nullptr,
                    Config);
        }
        // Terminal t and t + 2 share the two-pin symbol; the rest one each. The lines go in
        // terminal order, as the plan builds them.
        std::vector<std::array<int, 3>> ends; // terminal, symbol, pin
        // Symbols stand in reverse order, so the terminal is read back from the first pin's order
        // index and not from e. The bound on t + 2 matters for terminal 1998 alone: its partner
        // would be 2000, so that second pin stays without a line. The result is exactly one
        // external line per terminal, 1334 + 666 = 2000.
        for (int e = 0; e < Ext.Count(); ++e) {
            const int t = Ext[e]->ConnList(false)->operator[](0)->FConnectionOrderIndex;
            ends.push_back({t, e, 0});
            if (Ext[e]->ConnList(false)->Count() == 2 && t + 2 < Terminals)
                ends.push_back({t + 2, e, 1});
        }
        // The arrays compare by terminal first, so the lines come out in terminal order although
        // the symbols were visited from the last terminal to the first.
        std::sort(ends.begin(), ends.end());
        for (const auto& [t, e, pin] : ends)
            ExtLines.Add(e, pin, pin, t, 0, 0, QString(), QString(), nullptr);
        // Terminals 0 to 665 get a second line, for example terminal 0 to internal symbols 0 and
        // 2000. This makes 2,666 internal lines, one for each internal symbol.
        for (int t = 0; t < Terminals; ++t) {
            IntLines.Add(t, 0, 0, t, 0, 0, QString(), QString(), nullptr);
            // The internal symbols beyond one per terminal share the first terminals' pins.
            if (t + Terminals < Int.Count())
                IntLines.Add(t, 0, 0, t + Terminals, 0, 0, QString(), QString(), nullptr);
        }
    }
};

// One strip's page: views of its boxes and lines renumbered into them.
struct TStripPage {
    TCSymBoxList Ext{QStringLiteral("EXTERNAL"), QString(), 0, false};
    TCSymBoxList Terms{QStringLiteral("Klemrække"), QString(), sbIsTerminalRow, false};
    TCSymBoxList Int{QStringLiteral("INTERNAL"), QString(), 0, false};
    TCConnLineList ExtLines{QStringLiteral("TERM/EXT"), true};
    TCConnLineList IntLines{QStringLiteral("TERM/INT"), true};
};

// Lays out one strip as a page of its own and adds its tracks and placements to the counters. It
// has to run after PrepareSymbolRows, and the row's boxes are only referred to, not copied. It
// goes through every line of the row for every strip, so that search is part of the measured time.
void Page(TRow& ARow, int AStrip, benchmark::State& AState)
{
    TStripPage page;
    const int first = AStrip * PerStrip;
    // Maps a symbol's index in the whole row to its index on this page, with -1 for a symbol not
    // yet taken.
    std::vector<int> extIndex(std::size_t(ARow.Ext.Count()), -1);
    std::vector<int> intIndex(std::size_t(ARow.Int.Count()), -1);
    // Added in row order, so a terminal's index on the page is its row index minus first.
    for (int t = first; t < first + PerStrip; ++t)
        page.Terms.AddRef(ARow.Terms[t]);
    // Copies the lines that touch this strip and pulls in the symbols at their other ends.
    // ATermLeft tells which end of the line is the terminal: the right one for external lines, the
    // left one for internal lines.
    auto pageLines = [&](TCConnLineList& AAll, TCConnLineList& AOut, TCSymBoxList& AFrom,
                         TCSymBoxList& ATo, std::vector<int>& AIndex, bool ATermLeft) {
        for (int i = 0; i < AAll.Count(); ++i) {
            const TCConnLine& line = *AAll[i];
            const int term = ATermLeft ? line.SymBoxLeftIndex : line.SymBoxRightIndex;
            const int other = ATermLeft ? line.SymBoxRightIndex : line.SymBoxLeftIndex;
            if (term < first || term >= first + PerStrip)
                continue;
            // A symbol enters the page with its first line and is reused by later ones. One shared
            // across a strip border appears on both pages: the symbol of terminal 18 also serves
            // terminal 20, so strips 0 and 1 each take it.
            if (AIndex[std::size_t(other)] == -1)
                AIndex[std::size_t(other)] = ATo.AddRef(AFrom[other]);
            // Line ends must be indices into the page's own lists, as the placement gets those
            // lists and not the row's. On strip 1, terminal 25 becomes 5. The symbol's pin index
            // is kept, because the box still has all its pins.
            const int local = AIndex[std::size_t(other)];
            if (ATermLeft)
                AOut.Add(term - first, 0, 0, local, line.ConnRightIndex, 0, {}, {}, nullptr);
            else
                AOut.Add(local, line.ConnLeftIndex, 0, term - first, 0, 0, {}, {}, nullptr);
        }
    };
    pageLines(ARow.ExtLines, page.ExtLines, ARow.Ext, page.Ext, extIndex, false);
    pageLines(ARow.IntLines, page.IntLines, ARow.Int, page.Int, intIndex, true);
    const std::vector<TCSymBoxList*> columns = {&page.Ext, &page.Terms, &page.Int};
    const std::vector<TCConnLineList*> lines = {&page.ExtLines, &page.IntLines};
    const auto placements = CalcSymBoxPlacements(columns, lines, 1, ARow.Config);
    // Gap g lies between columns g and g + 1, so 0 is external to terminals and 1 is terminals to
    // internal. The placements are indexed the same way as the columns.
    for (int g = 0; g < 2; ++g) {
        const TLineBtwColList points = CalcLinePointsBtwColumns(
            *columns[std::size_t(g)], *columns[std::size_t(g) + 1], *lines[std::size_t(g)],
            placements->PlacementsArray()[std::size_t(g)],
            placements->PlacementsArray()[std::size_t(g) + 1], ARow.Config);
        int maxOffset = 0;
        benchmark::DoNotOptimize(CalcLineOffsets(points, maxOffset));
        // Offsets count from 0, so the highest one plus one is the number of tracks. A gap with no
        // offset above 0 still counts as one track.
        AState.counters["tracks"] += maxOffset + 1;
    }
    AState.counters["placements"] += placements->PlacementsArray()[0].Count() +
                                     placements->PlacementsArray()[1].Count() +
                                     placements->PlacementsArray()[2].Count();
}

// Building the row is inside the timed loop, because each iteration needs one that has not been
// prepared yet.
void BM_TerminalRowLayout(benchmark::State& state)
{
    PlanGlobals().SetSnap(2500);
    for (auto _ : state) {
        TRow row;
        PrepareSymbolRows({&row.Ext, &row.Terms, &row.Int}, {}, {&row.ExtLines, &row.IntLines}, 1);
        for (int s = 0; s < Strips; ++s)
            Page(row, s, state);
        state.counters["boxes"] = row.Ext.Count() + row.Terms.Count() + row.Int.Count();
        state.counters["lines"] = row.ExtLines.Count() + row.IntLines.Count();
    }
    // Page adds to these two counters in every iteration, so they are divided to give the figure
    // for one row. The box and line counts are assigned anew each time and need no division.
    state.counters["tracks"] /= double(state.iterations());
    state.counters["placements"] /= double(state.iterations());
}
BENCHMARK(BM_TerminalRowLayout)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The same row cut into pages of an A3 height by the paging, each page's lines given tracks.
void BM_TerminalRowPaging(benchmark::State& state)
{
    PlanGlobals().SetSnap(2500);
    for (auto _ : state) {
        TRow row;
        const TCSymBoxListArray columns = {&row.Ext, &row.Terms, &row.Int};
        const TCConnLineListArray lines = {&row.ExtLines, &row.IntLines};
        PrepareSymbolRows(columns, {}, lines, 1);
        // Takes one set of line options per gap between columns, hence two for three columns.
        TSymbolRowPages pages(columns, lines, {TLineOptions{}, TLineOptions{}}, 1, row.Config);
        TRect rect;
        // Top is larger than Bottom because drawing heights grow upwards.
        rect.Top = 250000;
        rect.Bottom = 0;
        int count = 0;
        int tracks = 0;
        // NextPage gives null once the row is used up, which ends the loop.
        while (auto page = pages.NextPage(rect)) {
            ++count;
            for (int g = 0; g < 2; ++g) {
                const auto pageColumns = page->SymBoxListArray();
                const auto pageLines = page->ConnLineListArray();
                const TLineBtwColList points = CalcLinePointsBtwColumns(
                    *pageColumns[std::size_t(g)], *pageColumns[std::size_t(g) + 1],
                    *pageLines[std::size_t(g)],
                    page->Placements().PlacementsArray()[std::size_t(g)],
                    page->Placements().PlacementsArray()[std::size_t(g) + 1], row.Config);
                int maxOffset = 0;
                benchmark::DoNotOptimize(CalcLineOffsets(points, maxOffset));
                tracks += maxOffset + 1;
            }
        }
        // Assigned and not added, as every iteration pages an identical row.
        state.counters["pages"] = count;
        state.counters["tracks"] = tracks;
    }
}
BENCHMARK(BM_TerminalRowPaging)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace

namespace {

constexpr int TerminalsPerPage = 10;

// Moves the symbol so that its pin lies at the point.
void PinAt(TGdrSymbol* ASymbol, int APin, T3DLongPoint APoint)
{
    // The pin's position includes the symbol's own, so moving the symbol by the distance from pin
    // to target puts the pin on it. With the symbol at X 80, its pin at 100 and a target of 200,
    // the symbol goes to 180. Z is left alone.
    const T3DLongPoint Pin = TBenchPlacer::Pin(ASymbol, APin);
    const T3DLongPoint At = ASymbol->Position();
    ASymbol->SetPosition({At.X + APoint.X - Pin.X, At.Y + APoint.Y - Pin.Y, At.Z});
}

// 200 pages of ten terminals, each wired to a component above (its output pin) and one below.
struct TTerminalProject {
    // Declared before the form so that the form would be destroyed first, while its folder still
    // exists.
    QTemporaryDir Home;
    std::unique_ptr<TMainForm> Form;
    TTerminalProject()
    {
        Form = MakeBenchMainForm("bench_plans_terminal_layout", Home);
        Form->show();
        TGeneratedProjectShape Shape;
        Shape.Pages = Terminals / TerminalsPerPage;
        // The generator supplies the components, two for each terminal, and no wires or texts; the
        // terminals and their wires are added below.
        Shape.SymbolsPerPage = 2 * TerminalsPerPage;
        Shape.WiresPerPage = 0;
        Shape.TextsPerPage = 0;
        auto D = MakeGeneratedProject(Shape);
        TBenchPlacer Placer(*D);
        TGdrLibType* Terminal = Placer.Type("LTERM.SYM", st_Terminal, 2);
        for (int I = 0; I < D->Pages()->Count(); ++I) {
            TDocPage* P = D->Pages()->Page(I);
            for (int K = 0; K < TerminalsPerPage; ++K) {
                // Numbers the terminals through the whole project. A strip of 20 covers two pages:
                // N = 10, the first terminal of the second page, becomes -X1:11, and N = 20 starts
                // -X2.
                const int N = I * TerminalsPerPage + K;
                TGdrSymbol* X = TBenchPlacer::Place(P, Terminal, {40000 + K * 30000, 150000, 0},
                                                    QStringLiteral("-X%1").arg(N / PerStrip + 1),
                                                    QString::number(N % PerStrip + 1));
                X->Connections()->GetItem(0)->SetIOStatusIndex(0x12);
                X->Connections()->GetItem(1)->SetIOStatusIndex(0x22);
                // The generated symbols are used in pairs by index, so the terminals placed here
                // must not come before them in the page's list. Names run on in pairs too: N = 0
                // gets -K1 and -K2, N = 1999 gets -K3999 and -K4000.
                TGdrSymbol* Above = P->Symbols()->Symbol(2 * K);
                TGdrSymbol* Below = P->Symbols()->Symbol(2 * K + 1);
                Above->SymbolTexts()->SetName(QStringLiteral("-K%1").arg(2 * N + 1));
                Below->SymbolTexts()->SetName(QStringLiteral("-K%1").arg(2 * N + 2));
                const T3DLongPoint Out = TBenchPlacer::Pin(X, 0), In = TBenchPlacer::Pin(X, 1);
                // The components move before the wires are drawn, because each wire ends where the
                // pin lies at that moment. Sharing the X of the terminal's pin makes the wires
                // vertical, 40000 long.
                PinAt(Above, 0, {Out.X, Out.Y + 40000, 0});
                PinAt(Below, 0, {In.X, In.Y - 40000, 0});
                TBenchPlacer::Wire(P, Out, TBenchPlacer::Pin(Above, 0));
                TBenchPlacer::Wire(P, In, TBenchPlacer::Pin(Below, 0));
            }
            // Comes after the page's last wire, so that all ten terminals' wires are there when
            // the joins are made.
            P->CreateJoins();
        }
        // Hands the document over to the form; D is empty afterwards.
        OpenBenchProject(Form, std::move(D));
    }
};

struct TTerminalPeer : TBenchPeer {
    TTerminalPeer() : TBenchPeer("bench_plans_terminal_layout") {}
};

// Counts the pages; the drawing is measured elsewhere.
struct TPageCounter : IRowPageDrawer {
    int Pages = 0;
    void DrawSymbolRowPage(int, TCSymbolRowPage&, const TCSymbolColumnsRec&,
                           const TLineOptionsArray&, const TSymbolRowConfig&, const TRect&) override
    {
        ++Pages;
    }
};

void BM_TerminalCopyAndMeasuringOverThePeer(benchmark::State& AState)
{
    TTerminalPeer& Peer = BenchFixture<TTerminalPeer>();
    // Made once and opened in the program; the runs find it as the active project.
    [[maybe_unused]] static auto* Project = new TTerminalProject;
    static QTemporaryDir Folder;
    int Round = 0;
    double CopyMs = 0, CalcMs = 0;
    std::uint64_t CopyWaits = 0, CalcWaits = 0, CopyCalls = 0, CalcCalls = 0;
    int Copied = 0, Pages = 0;
    PlanGlobals().SetSnap(2500);
    for (auto _ : AState) {
        // The work runs as a client of the peer. Times and counts go out through the captured
        // variables, so with several rounds the last one would be reported.
        const bool Ok = RunToolPeerClient(AState, Peer, [&](TKvn& AKvn) {
            FormatRefDesOver(AKvn);
            const int32_t Source = AKvn.GetActiveProject();
            plan::TPlanHost Host(AKvn);
            Host.SetSourceProject(Source);
            plan::TPlanRun Run;
            Run.Stopped = [] { return false; };
            // Read from the source project before the clock starts, so collecting the data is in
            // neither the copy nor the calculation figures.
            const auto Data =
                plan::CreateTerminalPlanData(Host, {}, false, false, plan::eiBoth, Run);
            if (!Data)
                throw std::runtime_error("no terminal-plan data");
            const String Ini = Folder.filePath(QStringLiteral("Ostrell.ini"));
            const auto Config = plan::CreateDefaultTermConfig(false, Ini);
            Config->ExtInt = plan::eiBoth;
            Config->TopToBottom = true;
            // The round number gives every generated project its own file, G0.PRO, G1.PRO and so
            // on, as the folder is shared by all rounds.
            const int32_t Generated =
                AKvn.CreateProject(QStringLiteral("Generated"),
                                   Folder.filePath(QStringLiteral("G%1.PRO").arg(Round++)));
            AKvn.SetOleProject(Generated);
            TDataCopyHost C;
            C.Host = &Host;
            C.OrigProject = Source;
            C.DestProject = Generated;
            C.TerminalSymbolFile = QStringLiteral("LTERM.SYM");
            QElapsedTimer Clock;
            // Both counters run on for the whole process, so the values from before the step are
            // kept and subtracted after it.
            std::uint64_t Waited = kvn::bus::AwaitedRoundTrips();
            std::uint64_t Called = plan::HostRunCallCount();
            Clock.start();
            const auto Copy = CreateTerminalPlanDataCopy(*Data, C);
            CopyMs = double(Clock.nsecsElapsed()) / 1e6;
            CopyWaits = kvn::bus::AwaitedRoundTrips() - Waited;
            CopyCalls = plan::HostRunCallCount() - Called;
            Copied = Copy->TerminalList->Count() + Copy->ExternalSymbols->Count() +
                     Copy->InternalSymbols->Count();
            TPageCounter Counter;
            TTerminalPlanRun PlanRun;
            PlanRun.Host = &Host;
            PlanRun.Loop.AddPage = [](int) {};
            PlanRun.Drawer = &Counter;
            // Constructed before the clock restarts, so calc_ms covers Calculate alone.
            TCalcTerminalPlan Calc(*Copy, {20000, 270000, 400000, 20000}, *Config, PlanRun);
            Waited = kvn::bus::AwaitedRoundTrips();
            Called = plan::HostRunCallCount();
            Clock.restart();
            Pages = Calc.Calculate();
            CalcMs = double(Clock.nsecsElapsed()) / 1e6;
            CalcWaits = kvn::bus::AwaitedRoundTrips() - Waited;
            CalcCalls = plan::HostRunCallCount() - Called;
            // Goes back to the source project before the generated one is closed, so the project
            // being closed is not the selected one.
            AKvn.SetOleProject(Source);
            AKvn.CloseProject(Generated, false);
            // Undoes the formatter set over AKvn at the start of the run, which must not be used
            // once this connection is gone.
            SetRefDesFormatter({});
        });
        if (!Ok)
            return;
    }
    AState.counters["symbols_copied"] = Copied;
    AState.counters["pages"] = Pages;
    AState.counters["copy_ms"] = CopyMs;
    AState.counters["copy_waits"] = double(CopyWaits);
    AState.counters["copy_calls"] = double(CopyCalls);
    AState.counters["calc_ms"] = CalcMs;
    AState.counters["calc_waits"] = double(CalcWaits);
    AState.counters["calc_calls"] = double(CalcCalls);
    // Printed beside the measured values for comparison; nothing here fails when a target is
    // missed.
    AState.counters["target_ms"] = 6000;
    AState.counters["target_waits"] = 200;
}
// Real time is used because much of the work is waiting for answers, which CPU time would not
// show. A single iteration is enough, as each one creates, fills and closes a whole project.
BENCHMARK(BM_TerminalCopyAndMeasuringOverThePeer)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

} // namespace
