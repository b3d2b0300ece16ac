// The net tracer over the program in process, on a generated project of 1,000 pages × 40 symbols
// × 120 wires shown in a main window: the first trace (reading, table, metaedges, netlist;
// target 2 s), a later click (search, highlighting, step buttons; 16 ms of the tracer's own
// work), the page map of 1,000 pages (16 ms) and the tree of the clicked net (16 ms).

#include "BenchMainForm.h"
#include "BenchSupport.h"

#include "automation/AutomationServices.h"
#include "automation/oldapp/OldAppState.h"
#include "commandcontrol/CmdCtrl.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ProjectGenerator.h"
#include "docwindow/DocWindow.h"
#include "libraries/automation/abi/AllSafe.h"
#include "mainwindow/MainForm.h"
#include "selection/SelectStatus.h"

#include "plugins/nettracer/core/NetTree.h"
#include "plugins/nettracer/core/TracerSession.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QTemporaryDir>

namespace {

using namespace kvn;
using namespace nettracer;

// One window, project and tracer session shared by the benchmarks below. What one of them leaves
// behind (netlist, options, selection) is what the next one finds, so a benchmark that changes an
// option has to put it back.
struct TTracerBench {
    QTemporaryDir Home;
    std::unique_ptr<TMainForm> Form;
    TDocWindow* Doc = nullptr;
    KvnPtr<IKvnApplication> Application;
    std::unique_ptr<TTracerSession> Session;
    TTracerBench()
    {
        Form = MakeBenchMainForm("bench_nettracer", Home);
        Form->resize(1400, 900);
        Form->show();
        Doc = Form->NewDocWindow();
        TGeneratedProjectShape shape;
        shape.Pages = 1000;
        shape.SymbolsPerPage = 40;
        shape.WiresPerPage = 120;
        shape.TextsPerPage = 0;
        Doc->SetDrawing(MakeGeneratedProject(shape));
        Doc->SetCurPage(Doc->Drawing()->Pages()->Page(0));
        Doc->SetDrawingLoaded(true);
        if (auto* sub = qobject_cast<QMdiSubWindow*>(Doc->parentWidget()))
            sub->showMaximized();
        // Handles the queued show and resize events here, so that they don't run inside a measured
        // loop.
        QCoreApplication::processEvents();
        Application = AutomationApplication();
        // Needs Application, and comes before the session is made, so the first netlist already
        // includes the fuses and their wires.
        AddLargeNet();
        Session = std::make_unique<TTracerSession>(Application.Get());
        Session->Options().SelectionMode = Integer(TSelectionMode::Nets);
        // Released from the user down to what it uses: the session was built on the pointer held
        // by Application, so it goes first, and the form goes after the automation objects. The
        // captured this stays valid because Fixture never deletes the object.
        AtBenchEnd([this] {
            Session.reset();
            Application = {};
            ReleaseAutomationApplication();
            oldapp::FreeOldAppState();
            Form.reset();
            FreeCmdCtrl();
        });
    }
    // On page 0 beside the generated objects: 200 fuses whose upper pins hang by a stub each
    // from one bus, a net of about 600 elements; the last symbol of the page is its first fuse.
    void AddLargeNet()
    {
        const safe::IKvnPage page(
            safe::IKvnPages(
                safe::IKvnDrawing(
                    safe::IKvnDocument(safe::IKvnApplication(Application).Get_ActiveDocument())
                        .Get_Drawing())
                    .Get_Pages())
                .Get_Item(0));
        const String fuse = BenchProgramDir() + QStringLiteral("/Symbols/IEC_FUSE.SYM");
        // The height of the bus, above the fuses placed at 250000. With k from 0 to 199 the fuses
        // stand at 10000 to 408000, which gives 200 fuses, 200 stubs and 199 bus pieces, 599
        // elements.
        const Integer bus = 285000;
        Integer lastX = 0;
        for (int k = 0; k < 200; ++k) {
            const safe::IKvnSymbol s(page.PlaceSymbol(10000 + k * 2000, 250000, 0, fuse));
            // The handle is kept because SelectLargeNet looks the fuse up by it, independent of
            // its position in the page's symbol list.
            if (k == 0)
                FirstFuse = s.Get_Handle();
            std::int32_t x = 0, y = 0, z = 0;
            // The pin position is read back from the placed symbol, so the stub starts exactly on
            // the connection wherever the symbol file puts it.
            safe::IKvnStatusPoint(
                KvnPtr<IKvnStatusPoint>(safe::IKvnConnections(s.Get_Connections()).Get_Item(0)))
                .GetXYZ(x, y, z);
            Line(page, x, y, x, bus);
            // Each piece runs from the previous stub's end to this one, so stubs and bus meet at
            // line end points. The first fuse has no predecessor and gets only its stub.
            if (k > 0)
                Line(page, lastX, bus, x, bus);
            lastX = x;
        }
    }
    static void Line(const safe::IKvnPage& page, Integer x0, Integer y0, Integer x1, Integer y1)
    {
        const safe::IKvnLine line(safe::IKvnLines(page.Get_Lines()).Add());
        line.AddPoint(x0, y0, 0);
        line.AddPoint(x1, y1, 0);
        line.Set_Electrical(true);
    }
    void SelectLargeNet()
    {
        // Sets the selection directly, without a mouse event. It must precede OnHostClick, which
        // is told only the kind of object clicked, not which one.
        const auto found = oldapp::FindSymbol(Doc, -1, std::int32_t(FirstFuse));
        Doc->SelectStatus()->CurSymbol = found.Symbol;
    }
    VirIdov::THandle FirstFuse = 0;
    // The program's selection after a click on the first symbol of a page with a wire.
    void SelectSymbol(int page, int index)
    {
        const safe::IKvnPage p(
            safe::IKvnPages(
                safe::IKvnDrawing(
                    safe::IKvnDocument(safe::IKvnApplication(Application).Get_ActiveDocument())
                        .Get_Drawing())
                    .Get_Pages())
                .Get_Item(page));
        const safe::IKvnSymbol s(safe::IKvnSymbols(p.Get_Symbols()).Get_Item(index));
        // The automation symbol is turned into the program's own object through its handle, since
        // CurSymbol takes the latter.
        const auto found = oldapp::FindSymbol(Doc, -1, std::int32_t(s.Get_Handle()));
        Doc->SelectStatus()->CurSymbol = found.Symbol;
    }
};

TTracerBench& Fixture()
{
    // Built on the first call, which the benchmarks make ahead of their loops, so the setup isn't
    // timed. It is never deleted; its members are released by the callback registered in the
    // constructor.
    static auto* f = new TTracerBench;
    return *f;
}

// Copies the session's figures once, after the loop: they are the times the session holds then,
// not an average made here. The factor 1000 turns 0.25 into 250 ms.
void Phases(benchmark::State& state, const TTracerSession& s)
{
    const TTraceTimes& t = s.Times();
    state.counters["retrieving_ms"] = t.Retrieving * 1000;
    state.counters["table_ms"] = t.CreatingTable * 1000;
    state.counters["metaedges_ms"] = t.AddingMetaedges * 1000;
    state.counters["netlist_ms"] = t.ComputingNetlist * 1000;
    state.counters["nets"] = double(s.Netlist().size());
    state.counters["pins"] = s.PinHandleCount();
}

void BM_FirstTrace(benchmark::State& state)
{
    TTracerBench& b = Fixture();
    for (auto _ : state) {
        // Without this, EnsureNetlist would find the netlist of the previous iteration and there
        // would be nothing to measure.
        b.Session->DiscardNetlist();
        b.Session->EnsureNetlist();
    }
    Phases(state, *b.Session);
}
BENCHMARK(BM_FirstTrace)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FirstTraceThroughTerminals(benchmark::State& state)
{
    TTracerBench& b = Fixture();
    // No separate discard is needed here, because the loop begins with one and so traces under the
    // new option.
    b.Session->Options().ThroughTerminals = true;
    for (auto _ : state) {
        b.Session->DiscardNetlist();
        b.Session->EnsureNetlist();
    }
    Phases(state, *b.Session);
    state.counters["metapin_tests"] = b.Session->IsMPCount();
    state.counters["metaconnection_tests"] = b.Session->IsMCCount();
    // Both steps matter to later benchmarks: the option goes back, and the netlist traced through
    // terminals is dropped so that their EnsureNetlist builds an ordinary one.
    b.Session->Options().ThroughTerminals = false;
    b.Session->DiscardNetlist();
}
BENCHMARK(BM_FirstTraceThroughTerminals)->Unit(benchmark::kMillisecond)->Iterations(3);

// A click on a symbol once the netlist stands: the search, the highlights and the step buttons
// over a page map built anew (a click drops it).
void BM_LaterClick(benchmark::State& state)
{
    TTracerBench& b = Fixture();
    // Builds the netlist outside the timing, also when this benchmark is run alone by a filter.
    b.Session->EnsureNetlist();
    // Argument 0 clicks the first symbol of page 0, argument 1 the first fuse of the large net.
    if (state.range(0) == 0)
        b.SelectSymbol(0, 0);
    else
        b.SelectLargeNet();
    std::size_t highlighted = 0;
    for (auto _ : state) {
        b.Session->OnHostClick(ClickKind::Symbol);
        benchmark::DoNotOptimize(b.Session->CurrentStepButtons());
    }
    // Counts the elements of the nets found by the last click. A net that appears in two pairs is
    // counted twice.
    for (const VirIdov::TLinklistIndexPair& pair : b.Session->Pairs()) {
        const VirIdov::TNaiveNet& net = b.Session->Netlist()[std::size_t(pair.NetIndex)];
        highlighted += net.Handles.size() + net.NetPins.size();
    }
    state.counters["net_elements"] = double(highlighted);
    const TTraceTimes& t = b.Session->Times();
    // The tracer's own part is reported apart from the host's clearing and redrawing, so that it
    // can be held against its 16 ms target.
    state.counters["trace_ms"] = t.Highlighting * 1000;
    state.counters["host_clear_ms"] = t.Clearing * 1000;
    state.counters["host_redraw_ms"] = t.Redrawing * 1000;
}
BENCHMARK(BM_LaterClick)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PageMapOf1000Pages(benchmark::State& state)
{
    TTracerBench& b = Fixture();
    for (auto _ : state) {
        // Drops the kept map so that each iteration builds it again.
        b.Session->DiscardPageMap();
        benchmark::DoNotOptimize(b.Session->PageMap().size());
    }
}
BENCHMARK(BM_PageMapOf1000Pages)->Unit(benchmark::kMillisecond);

void BM_TreeOfTheClickedNet(benchmark::State& state)
{
    TTracerBench& b = Fixture();
    b.Session->EnsureNetlist();
    b.SelectLargeNet();
    // The loop reads Pairs() as this click left it, so the search stays outside the timing.
    b.Session->OnHostClick(ClickKind::Symbol);
    // Supplies the text patterns by id, with and without a name or wire number; other ids yield an
    // empty string.
    TKvnTreeHost host(b.Application.Get(), [](Word id) {
        switch (id) {
        case 210:
            return QStringLiteral("Net %d: %s");
        case 211:
            return QStringLiteral("Net %d");
        case 220:
            return QStringLiteral("Link %d, wire number %s [%s]");
        case 221:
            return QStringLiteral("Link %d [%s]");
        default:
            return String();
        }
    });
    std::size_t links = 0;
    for (auto _ : state) {
        const TTreeNode root = BuildNetTree(host, b.Session->Netlist(), b.Session->Pairs(), true);
        // Reset in each iteration, so the counter shows the links of one tree and not a sum that
        // grows with the iterations.
        links = 0;
        for (const VirIdov::TLinklistIndexPair& pair : b.Session->Pairs())
            links += b.Session->Netlist()[std::size_t(pair.NetIndex)].Links.size();
        benchmark::DoNotOptimize(root.Children.size());
        benchmark::DoNotOptimize(links);
    }
    state.counters["links"] = double(links);
}
BENCHMARK(BM_TreeOfTheClickedNet)->Unit(benchmark::kMillisecond);

} // namespace
