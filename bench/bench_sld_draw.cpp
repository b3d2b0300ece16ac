// The single-line diagram drawn into the program in process: the export run of a 500-component
// tree (about a dozen pages), and 50 diagram pages copied into a 1,000-page project.

#include "BenchProgramInProcess.h"

#include "libraries/automation/abi/AllSafe.h"
#include "platform/rtl/Classes.h"
#include "plugins/singleline/core/SLDExport.h"
#include "plugins/singleline/core/SLDTransfer.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace kvn;

struct TDrawBench : TProgramInProcessBench {
    TDrawBench() : TProgramInProcessBench("bench_sld_draw") {}
    KvnPtr<IKvnDocument> NewDocument(const String& name) const
    {
        return safe::IKvnDocuments(safe::IKvnApplication(Application).Get_Documents())
            .Add(String(), name);
    }
    KvnPtr<IKvnDocument> Active() const
    {
        return safe::IKvnApplication(Application).Get_ActiveDocument();
    }
    static safe::IKvnPages Pages(const KvnPtr<IKvnDocument>& d)
    {
        return safe::IKvnDrawing(safe::IKvnDocument(d).Get_Drawing()).Get_Pages();
    }
    static void Close(const KvnPtr<IKvnDocument>& d)
    {
        // Marked as saved before closing, so that what the benchmark drew does not count as
        // unsaved changes when Close runs. The same helper closes diagrams and the project.
        safe::IKvnDocument(d).Set_Saved(true);
        safe::IKvnDocument(d).Close(false, String());
    }
};

// A panel of 500 components: 25 feeders under the main breaker, each a breaker and a fuse with
// about 18 loads.
void Tree(QStringList& data, QStringList& connections)
{
    const String dir = BenchProgramDir() + QStringLiteral("/Symbols/");
    // Id 0 is the root and id 1 the main breaker under it; the feeders below hang on id 1.
    data << QStringLiteral("0:Tavle:") << QStringLiteral("1:-Q1:%1SLD_QF.SYM").arg(dir);
    connections << QStringLiteral("0:1");
    int id = 2;
    // Each round takes 20 ids, one feeder and 19 fuses. Ids 2 to 481 make 24 full rounds; the 25th
    // feeder is 482 and gets only the 18 fuses 483 to 500, because the inner loop also stops at
    // 500.
    while (id <= 500) {
        const int feeder = id++;
        data << QStringLiteral("%1:-Q%1:%2SLD_QF.SYM").arg(feeder).arg(dir);
        connections << QStringLiteral("1:%1").arg(feeder);
        for (int k = 0; k < 19 && id <= 500; ++k, ++id) {
            // QString::arg replaces every place of the lowest marker at once, so one arg(id) fills
            // all the %1 and the next arg fills %2 with the folder. Id 3 gives "3:-F3:", the
            // symbol path, then "###+A1-F3-1###F10###3###Fuse###Out 3###L1".
            data << QStringLiteral("%1:-F%1:%2SLD_FUSE.SYM###+A1-F%1-1###F10###%1###Fuse###"
                                   "Out %1###L1")
                        .arg(id)
                        .arg(dir);
            connections << QStringLiteral("%1:%2").arg(feeder).arg(id);
        }
    }
}

void BM_Draw500ComponentTree(benchmark::State& state)
{
    TDrawBench& B = BenchFixture<TDrawBench>();
    const KvnPtr<IKvnDocument> project = B.NewDocument(QStringLiteral("panel.PRO"));
    QStringList data, connections;
    Tree(data, connections);
    // The call takes each list as a single string, so the lines are gathered here and joined by
    // CommaText. This is done before the loop and is not timed.
    TStringList d, c;
    for (const String& line : data)
        d.Add(line);
    for (const String& line : connections)
        c.Add(line);
    sld::TSLDExportCall call;
    call.App = B.Application.Get();
    call.Data = d.CommaText();
    call.Connections = c.CommaText();
    call.StartX = 40000;
    call.StartY = 40000;
    call.PageWidth = 400000;
    call.PageHeight = 270000;
    call.FunctionMode = 2;
    call.TextSelector = 2;
    call.Separator = QStringLiteral("!$#!$");
    call.FeedName = QStringLiteral("L1,L2,L3,N");
    // The log function is not part of the call but set separately, and it stays set between
    // passes. An empty body drops the messages, so that writing them does not add to the time; it
    // is taken out again after the loop.
    sld::SetSLDExportLog([](const String&) {});
    int pages = 0;
    for (auto _ : state) {
        if (!sld::DrawInAutomation(call, {}))
            state.SkipWithError("the diagram was not drawn");
        // Clean-up is not timed. The drawn diagram is the active document at this point, so its
        // pages must be counted before it is closed. The project is then made active again, so
        // that each pass starts from the same state.
        state.PauseTiming();
        const KvnPtr<IKvnDocument> diagram = B.Active();
        pages = TDrawBench::Pages(diagram).Get_Count();
        TDrawBench::Close(diagram);
        safe::IKvnApplication(B.Application).Set_ActiveDocument(project);
        state.ResumeTiming();
    }
    sld::SetSLDExportLog({});
    state.counters["pages"] = pages;
    TDrawBench::Close(project);
}
BENCHMARK(BM_Draw500ComponentTree)->Unit(benchmark::kMillisecond);

void BM_Copy50PagesInto1000PageProject(benchmark::State& state)
{
    TDrawBench& B = BenchFixture<TDrawBench>();
    const KvnPtr<IKvnDocument> project = B.NewDocument(QStringLiteral("big.PRO"));
    const safe::IKvnPages target = TDrawBench::Pages(project);
    // Counts up to 1,000 rather than adding a fixed number, so the pages a new document already
    // has are included.
    while (target.Get_Count() < 1000)
        target.Add(0, String());
    for (auto _ : state) {
        state.PauseTiming();
        // The source of 50 pages is made anew for each pass with the timer stopped, so only
        // CopyDiagramPages is measured.
        const KvnPtr<IKvnDocument> diagram = B.NewDocument(QStringLiteral("SL-Diagram"));
        const safe::IKvnPages pages = TDrawBench::Pages(diagram);
        while (pages.Get_Count() < 50)
            pages.Add(0, String());
        state.ResumeTiming();
        sld::CopyDiagramPages(B.Application.Get(), diagram.Get(), project.Get(), false);
        state.PauseTiming();
        // 1,000 pages and 50 copied ones make 1,050. Page numbers start at 0 and both ends of the
        // range are deleted, so 1000 to 1049 are exactly the new pages and the next pass finds
        // 1,000 again.
        if (target.Get_Count() != 1050)
            state.SkipWithError("the pages were not copied");
        target.DeletePages(1000, 1049);
        state.ResumeTiming();
    }
    TDrawBench::Close(project);
}
BENCHMARK(BM_Copy50PagesInto1000PageProject)->Unit(benchmark::kMillisecond);

} // namespace
