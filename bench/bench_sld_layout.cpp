// The single-line diagram's layout, headless, with symbol sizes from a table: a generated feeder
// tree of 2,000 components (300 cabinets, 6 levels, 10 % repeated ids) loaded, laid out and
// split by cabinets and by pages (target 300 ms); the clean-up passes over 20,000 lines (target
// 200 ms).
#include "plugins/singleline/core/SLDModel.h"

#include <benchmark/benchmark.h>

#include <QMap>

#include <random>

namespace {

using namespace sld;

struct TShape {
    int Width, Height, Pins;
};

// Takes the place of symbol files: the model asks it for the size and pins of a symbol, and it
// answers from a fixed table, so no file access enters the layout's time.
class TTableSource : public ISLDSymbolSource {
public:
    QMap<QString, TShape> Shapes{{"SGSIGNAL", {4000, 4000, 1}},
                                 {"Q.sym", {10000, 20000, 2}},
                                 {"F.sym", {12000, 24000, 2}},
                                 {"M.sym", {20000, 20000, 1}},
                                 {"T.sym", {30000, 36000, 3}}};

    bool MeasureSymbol(const String& file, const String&, const TKvnPoint3D& at,
                       TSLDPlacedSymbol& placed) override
    {
        // A name that is not in the table gets a square of 10,000 with two pins, so measuring
        // never fails.
        const TShape shape = Shapes.value(file, {10000, 10000, 2});
        // Y grows upwards, so the top is the larger value. The right edge is counted from the left
        // one, which keeps the full width even if halving an odd width rounds. Q.sym at (0, 0)
        // gives left -5000, top 10000, right 5000, bottom -10000.
        placed.Box = {at.X - shape.Width / 2, at.Y + shape.Height / 2,
                      at.X - shape.Width / 2 + shape.Width, at.Y - shape.Height / 2};
        placed.ConnectionCount = shape.Pins;
        // The connections sit in the middle of the top and bottom edges. Both are filled in for
        // every shape, also for one with a single pin; ConnectionCount tells how many the symbol
        // has.
        placed.Connection1 = {at.X, placed.Box.Top, 0};
        placed.Connection2 = {at.X, placed.Box.Bottom, 0};
        return true;
    }
};

struct TFeederLines {
    QStringList Data, Connections;
};

// Components with ids 1..n under a root; cabinets (no symbol file) always get a child.
TFeederLines MakeFeeder(int components, int cabinets, int levels, double repeated)
{
    // A fixed seed gives the same tree on every run, so timings can be compared. The raw numbers
    // are reduced with % because the standard fixes the output of mt19937 but not that of its
    // distributions.
    std::mt19937 random(140);
    const QStringList files = {"Q.sym", "F.sym", "M.sym", "T.sym", "Q.sym"};
    struct TNode {
        int Id, Level;
        bool Cabinet;
    };
    // A node's index equals its id: the root is 0, and each new id adds exactly one node below.
    // The openers hold these indexes.
    std::vector<TNode> nodes = {{0, 0, true}};
    std::vector<int> openers = {0}; // nodes that may take children
    TFeederLines out;
    out.Data << "0:Plant:::::0";
    int id = 0;
    int cabinetsLeft = cabinets;
    std::vector<int> symbolIds;
    while (id < components) {
        const int parent = openers[random() % openers.size()];
        const int level = nodes[parent].Level + 1;
        // With 0.10, draws 0 to 99 of 1,000 pass, about one round in ten. Such a round only
        // connects a parent to a symbol made earlier and uses no new id, so the repeats come on
        // top of the requested components.
        if (!symbolIds.empty() && random() % 1000 < repeated * 1000 && level < levels) {
            out.Connections << QStringLiteral("%1:%2")
                                   .arg(nodes[parent].Id)
                                   .arg(symbolIds[random() % symbolIds.size()]);
            continue;
        }
        ++id;
        // The chance is twice the even share of the cabinets still to place: for the first id 600
        // of 2,000. Cabinets stay off the two deepest levels, so with 6 levels they lie on 1 to 4
        // and have room below them. The number asked for is an upper limit.
        const bool cabinet = cabinetsLeft > 0 && level < levels - 1 &&
                             int(random() % (components - id + 1)) < cabinetsLeft * 2;
        if (cabinet)
            --cabinetsLeft;
        const QString file = cabinet ? QString() : files[random() % files.size()];
        // A cabinet leaves the file field empty. Id 7 gives "7:X7:T7:E7:Feeder 7:Q.sym:0::L1" as a
        // symbol and "7:X7:T7:E7:Feeder 7::0::L1" as a cabinet.
        out.Data << QStringLiteral("%1:X%1:T%1:E%1:Feeder %1:%2:0::L1").arg(id).arg(file);
        out.Connections << QStringLiteral("%1:%2").arg(nodes[parent].Id).arg(id);
        nodes.push_back({id, level, cabinet});
        // Only ids with a symbol may be repeated, so a cabinet is never connected a second time.
        if (!cabinet)
            symbolIds.push_back(id);
        // Every cabinet may take children, but only about one symbol in three, and nothing on the
        // deepest level. This keeps the tree within the given levels.
        if (level < levels && (cabinet || random() % 3 == 0))
            openers.push_back(int(nodes.size()) - 1);
    }
    return out;
}

void Configure(TSLDModel& m)
{
    m.StartX = 20000;
    m.StartY = 270000;
    m.PageWidth = 400000;
    // The height is negative because the page runs downwards from StartY: from 270000 to 20000.
    m.PageHeight = -250000;
    m.GridSize = 5000;
}

void BM_LayoutAndSplit(benchmark::State& state)
{
    const TFeederLines lines = MakeFeeder(2000, 300, 6, 0.10);
    TTableSource source;
    int pages = 0;
    size_t symbols = 0;
    for (auto _ : state) {
        // A new model for each pass, because the steps below change it. Building the tree from the
        // text lines is therefore part of the measured time.
        TSLDModel m;
        Configure(m);
        m.BuildFeederTree(lines.Data, lines.Connections);
        m.ResetLayout();
        m.MeasureSymbolTemplates(source);
        m.ComputeRows();
        m.FillSymbolsDimensions();
        String errors;
        m.PlaceTreeSymbols(errors);
        m.FillCabinetExtents(QStringLiteral("Cabinet"));
        m.SplitByCabinets();
        m.SplitByPages(QStringLiteral("Signal"));
        // The last page is given as an index from 0, hence the 1 added.
        pages = m.LastDiagramPage() + 1;
        symbols = m.DiagramSymbols.size();
        benchmark::DoNotOptimize(m.DiagramLines.data());
    }
    state.counters["pages"] = pages;
    state.counters["symbols"] = double(symbols);
}
BENCHMARK(BM_LayoutAndSplit)->Unit(benchmark::kMillisecond);

// Rows of bus pieces and drops as the layout draws them, with reversed, repeated, dangling and
// zero-length lines among them.
std::vector<TDiagramLines> MakeLines(int count)
{
    std::mt19937 random(112);
    std::vector<TDiagramLines> out;
    auto add = [&](int x1, int y1, int x2, int y2) {
        out.push_back(TSLDModel::MakeDiagramLine(x1, y1, x2, y2, 0, 0));
    };
    int row = 0;
    while (int(out.size()) < count) {
        const int y = 270000 - row * 60000;
        int x = 40000;
        // The count is tested only between steps, and a step adds three or four lines, so the list
        // can end up to three lines too long. The resize at the end cuts it to the exact count.
        for (int i = 0; i < 40 && int(out.size()) < count; ++i) {
            // Steps of 10,000 to 35,000, in multiples of the 5,000 that Configure sets as the
            // grid.
            const int next = x + 5000 * int(2 + random() % 6);
            // Each of the four special cases comes up about once in ten steps, the plain bus piece
            // six times. Cases 2 and 3 leave a gap in the bus at this step.
            switch (random() % 10) {
            case 0:
                add(next, y, x, y);
                break; // reversed
            case 1:
                add(x, y, next, y);
                add(x, y, next, y);
                break; // twice
            case 2:
                add(x, y + 7000, next, y + 7000);
                break; // dangling
            case 3:
                add(x, y, x, y);
                break; // a point
            default:
                add(x, y, next, y);
            }
            // The drop comes in two pieces that meet end to end, which gives the merging pass
            // something to join. It ends 20,000 above the next row, and 13,000 above that row's
            // dangling lines, so rows never touch.
            add(next, y, next, y - 20000);
            add(next, y - 20000, next, y - 40000);
            x = next;
        }
        ++row;
    }
    out.resize(count);
    return out;
}

void BM_CleanUp(benchmark::State& state)
{
    const std::vector<TDiagramLines> lines = MakeLines(20000);
    size_t left = 0;
    for (auto _ : state) {
        TSLDModel m;
        Configure(m);
        // The passes change the lines in place, so each round starts from a fresh copy; the
        // copying is timed too.
        m.DiagramLines = lines;
        // Each pass works on what the one before it left in DiagramLines, so changing their order
        // changes both the work measured and lines_left.
        m.NormalizeLineDirections();
        m.RemoveDuplicateLines();
        m.RemoveDoubleLines();
        m.MergeAndRemoveDegenerateLines();
        m.RemoveDanglingHorizontalLines();
        left = m.DiagramLines.size();
        benchmark::DoNotOptimize(m.DiagramLines.data());
    }
    state.counters["lines_left"] = double(left);
}
BENCHMARK(BM_CleanUp)->Unit(benchmark::kMillisecond);

} // namespace
