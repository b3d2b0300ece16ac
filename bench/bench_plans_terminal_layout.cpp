// The terminal plan's symbol row without the program: a generated row of 2,000 terminals in 100
// strips, each wired to an external and an internal symbol (4,000 symbols, every third external
// symbol shared by two terminals), built into three columns with their lines, made ready for
// paging (column order, interconnected groups), then placed and given tracks one strip at a time
// as the pages would be; then the same row cut into pages by the paging (target: 1 s of CPU).
#include "tools/plans/terminal/Placement.h"
#include "tools/plans/terminal/RowPages.h"
#include "tools/plans/terminal/RowPrepare.h"

#include "plugins/base/PlanGlobals.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <memory>

namespace {

using namespace termplan;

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
        for (int t = Terminals - 1; t >= 0; --t) {
            if (t % 3 == 2)
                continue;
            TCSymBoxSubGroups groups;
            groups.IDCable = t / 40;
            auto pins = std::make_unique<TCConnList>();
            for (int p = 0; p < (t % 3 == 0 ? 2 : 1); ++p)
                pins->Add(std::make_unique<TCConn>(QString::number(p), p, 3000 + 5000 * p,
                                                   3000 + 5000 * p, 0, t,
                                                   p == 1 && t % 7 == 0 ? rdAround : rdFront));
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
        for (int e = 0; e < Ext.Count(); ++e) {
            const int t = Ext[e]->ConnList(false)->operator[](0)->FConnectionOrderIndex;
            ends.push_back({t, e, 0});
            if (Ext[e]->ConnList(false)->Count() == 2 && t + 2 < Terminals)
                ends.push_back({t + 2, e, 1});
        }
        std::sort(ends.begin(), ends.end());
        for (const auto& [t, e, pin] : ends)
            ExtLines.Add(e, pin, pin, t, 0, 0, QString(), QString(), nullptr);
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

void Page(TRow& ARow, int AStrip, benchmark::State& AState)
{
    TStripPage page;
    const int first = AStrip * PerStrip;
    std::vector<int> extIndex(std::size_t(ARow.Ext.Count()), -1);
    std::vector<int> intIndex(std::size_t(ARow.Int.Count()), -1);
    for (int t = first; t < first + PerStrip; ++t)
        page.Terms.AddRef(ARow.Terms[t]);
    auto pageLines = [&](TCConnLineList& AAll, TCConnLineList& AOut, TCSymBoxList& AFrom,
                         TCSymBoxList& ATo, std::vector<int>& AIndex, bool ATermLeft) {
        for (int i = 0; i < AAll.Count(); ++i) {
            const TCConnLine& line = *AAll[i];
            const int term = ATermLeft ? line.SymBoxLeftIndex : line.SymBoxRightIndex;
            const int other = ATermLeft ? line.SymBoxRightIndex : line.SymBoxLeftIndex;
            if (term < first || term >= first + PerStrip)
                continue;
            if (AIndex[std::size_t(other)] == -1)
                AIndex[std::size_t(other)] = ATo.AddRef(AFrom[other]);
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
    for (int g = 0; g < 2; ++g) {
        const TLineBtwColList points = CalcLinePointsBtwColumns(
            *columns[std::size_t(g)], *columns[std::size_t(g) + 1], *lines[std::size_t(g)],
            placements->PlacementsArray()[std::size_t(g)],
            placements->PlacementsArray()[std::size_t(g) + 1], ARow.Config);
        int maxOffset = 0;
        benchmark::DoNotOptimize(CalcLineOffsets(points, maxOffset));
        AState.counters["tracks"] += maxOffset + 1;
    }
    AState.counters["placements"] += placements->PlacementsArray()[0].Count() +
                                     placements->PlacementsArray()[1].Count() +
                                     placements->PlacementsArray()[2].Count();
}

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
        TSymbolRowPages pages(columns, lines, {TLineOptions{}, TLineOptions{}}, 1, row.Config);
        TRect rect;
        rect.Top = 250000;
        rect.Bottom = 0;
        int count = 0;
        int tracks = 0;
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
        state.counters["pages"] = count;
        state.counters["tracks"] = tracks;
    }
}
BENCHMARK(BM_TerminalRowPaging)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace
