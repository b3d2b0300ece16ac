// The symbol documentation: 1,000 symbol files of varied size documented in library mode by the
// generator over a peer connection to the program's bus server in this process (pipelined, and
// one call at a time as the reference), the page layout of 2,000 symbols, the walk of a generated
// project of 1,000 pages and 10,000 symbols, and the count of a 10,000-file folder off the
// window's thread. Counters: the waits the client awaited.

#include "BenchMainForm.h"
#include "BenchPeer.h"
#include "BenchSupport.h"
#include "BenchToolPeer.h"

#include "document/ProjectGenerator.h"
#include "tools/symboldoc/app/GlimmarGenerator.h"
#include "tools/symboldoc/app/LibDocForm.h"
#include "tools/symboldoc/core/SymbolCollection.h"
#include "tools/symboldoc/core/SymbolLayout.h"
#include "uicore/Dialogs.h"

#include "plugins/base/KvnDefs.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

using namespace symboldoc;

namespace {

struct TFixture {
    QTemporaryDir Home, Library, Folder;
    std::unique_ptr<TMainForm> Form;
    TFixture()
    {
        Form = MakeBenchMainForm("bench_symboldoc", Home);
        Form->show();
        // The sample title block asks for data fields a new project lacks: answered at once.
        SetDialogAnswerer([](TDialogRequest& ARequest) { ARequest.Result = 1; });
        // 1,000 files copied from the shipped symbols, so their sizes vary.
        const QDir Source(QStringLiteral(MRL_SOURCE_DIR "/data/Symbols"));
        const QStringList Names = Source.entryList({QStringLiteral("IEC_*.SYM")}, QDir::Files);
        for (int K = 0; K < 1000; ++K)
            QFile::copy(Source.filePath(Names[K % Names.size()]),
                        Library.filePath(QStringLiteral("S%1.SYM").arg(K, 4, 10, QChar(u'0'))));
        for (int K = 0; K < 10000; ++K) {
            QFile F(Folder.filePath(QStringLiteral("F%1.SYM").arg(K)));
            F.open(QIODevice::WriteOnly);
        }
        TGeneratedProjectShape Shape;
        Shape.Pages = 1000;
        Shape.SymbolsPerPage = 10;
        Shape.WiresPerPage = 0;
        Shape.TextsPerPage = 0;
        OpenBenchProject(Form, MakeGeneratedProject(Shape));
    }
    QStringList Files() const
    {
        return QDir(Library.path()).entryList({QStringLiteral("*.SYM")}, QDir::Files);
    }
};

// Freed by its own end step, not by BenchFixture.
TFixture& Fixture()
{
    static auto* F = new TFixture;
    return *F;
}

struct TPeer : TBenchPeer {
    TPeer() : TBenchPeer("bench_symboldoc") {}
};

bool RunClient(benchmark::State& AState, const std::function<void(TKvn&)>& AClient,
               std::uint64_t& AWaits)
{
    TPeer& Peer = BenchFixture<TPeer>();
    Fixture();
    return RunToolPeerClient(AState, Peer, [&](TKvn& AKvn) {
        const std::uint64_t Before = kvn::bus::AwaitedRoundTrips();
        AClient(AKvn);
        AWaits = kvn::bus::AwaitedRoundTrips() - Before;
    });
}

// The library documented; the documentation project closed again, the generated one current.
void Document(benchmark::State& AState, int AWindow)
{
    std::uint64_t Waits = 0;
    int Pages = 0;
    for (auto _ : AState) {
        if (!RunClient(
                AState,
                [&](TKvn& AKvn) {
                    const int32_t Generated = AKvn.GetActiveProject();
                    TConfigGlimmar Config = DefaultConfig(Fixture().Library.path());
                    Config.HeaderFilename =
                        QStringLiteral(MRL_SOURCE_DIR "/data/Symbols/TITLE_A3.SYM");
                    Config.ProjectFilename = Fixture().Home.filePath(QStringLiteral("doc.pro"));
                    TGlimmarGenerator Generator(AKvn, Config, {});
                    Generator.SetPhaseWindow(AWindow);
                    if (Generator.Generate(Fixture().Files()) != rcOk)
                        throw std::runtime_error("the documentation failed");
                    Pages = Generator.PageCount();
                    AKvn.CloseProject(Generator.NewProjectHandle(), false);
                    AKvn.SetOleProject(Generated);
                },
                Waits))
            return;
    }
    AState.counters["pages"] = Pages;
    AState.counters["waits"] = double(Waits);
}

void BM_DocumentALibraryOf1000Symbols(benchmark::State& AState)
{
    Document(AState, KvnBulkWindow);
    AState.counters["target_ms"] = 8000;
    AState.counters["target_waits"] = 80;
}
BENCHMARK(BM_DocumentALibraryOf1000Symbols)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// The reference: every call waits for its answer.
void BM_DocumentALibraryOf1000SymbolsOneByOne(benchmark::State& AState)
{
    Document(AState, 1);
}
BENCHMARK(BM_DocumentALibraryOf1000SymbolsOneByOne)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

void BM_LayoutOf2000Symbols(benchmark::State& AState)
{
    symboldoc::TSymbols Symbols;
    for (int K = 0; K < 2000; ++K) {
        auto S = std::make_unique<symboldoc::TSymbol>();
        S->Name = QStringLiteral("SYMBOL_%1").arg(K);
        S->Descr = QStringLiteral("A title of symbol number %1").arg(K);
        const int W = 5000 + (K * 7919) % 40000, H = 5000 + (K * 104729) % 30000;
        S->X1 = 0;
        S->Y1 = 0;
        S->X2 = W;
        S->Y2 = H;
        S->No = K + 1;
        Symbols.push_back(std::move(S));
    }
    const TSymbolLayout Layout(DefaultConfig({}).LayoutSettings(), 380000, 260000);
    int Pages = 0;
    for (auto _ : AState) {
        TSymPosList Positions;
        Pages = Layout.PackPages(Symbols, Positions, [] { return false; });
        benchmark::DoNotOptimize(Positions);
    }
    AState.counters["pages"] = Pages;
    AState.counters["target_ms"] = 20;
}
BENCHMARK(BM_LayoutOf2000Symbols)->Unit(benchmark::kMillisecond)->UseRealTime();

// AOnlyDiagramPages walks every page's symbols; without it the program's list serves.
void Walk(benchmark::State& AState, bool AOnlyDiagramPages)
{
    std::uint64_t Waits = 0;
    qsizetype Found = 0;
    for (auto _ : AState) {
        if (!RunClient(
                AState,
                [&](TKvn& AKvn) {
                    Found = CollectProjectSymbolFiles(AKvn, QStringLiteral("*"), false,
                                                      AOnlyDiagramPages, true, true)
                                .value_or(QStringList())
                                .size();
                },
                Waits))
            return;
    }
    AState.counters["files"] = double(Found);
    AState.counters["waits"] = double(Waits);
    AState.counters["target_ms"] = 1500;
    AState.counters["target_waits"] = 60;
}

void BM_WalkOfAProjectOf10000Symbols(benchmark::State& AState)
{
    Walk(AState, true);
}
BENCHMARK(BM_WalkOfAProjectOf10000Symbols)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

void BM_ListOfAProjectOf10000Symbols(benchmark::State& AState)
{
    Walk(AState, false);
}
BENCHMARK(BM_ListOfAProjectOf10000Symbols)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// From the request to the report on this thread; the count gives up after 1,000 entries.
void BM_CountOfA10000FileFolder(benchmark::State& AState)
{
    const String Folder = Fixture().Folder.path() + u'/';
    QObject Context;
    int Count = 0;
    QEventLoop* Waiting = nullptr;
    TSymbolCounter Counter(&Context, [&](int ACount) {
        Count = ACount;
        if (Waiting)
            Waiting->quit();
    });
    TLibrarySearch Search;
    Search.Counting = true;
    for (auto _ : AState) {
        QEventLoop Loop;
        Waiting = &Loop;
        Counter.Request(Folder, Search, Folder, KvnDefs());
        Loop.exec();
        Waiting = nullptr;
    }
    AState.counters["count"] = Count;
    AState.counters["target_ms"] = 100;
}
BENCHMARK(BM_CountOfA10000FileFolder)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole search of the same folder, as a documentation run makes it.
void BM_SearchOfA10000FileFolder(benchmark::State& AState)
{
    const String Folder = Fixture().Folder.path() + u'/';
    qsizetype Found = 0;
    for (auto _ : AState)
        Found =
            CollectLibrarySymbolFiles(Folder, {}, Folder, KvnDefs()).value_or(QStringList()).size();
    AState.counters["files"] = double(Found);
}
BENCHMARK(BM_SearchOfA10000FileFolder)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
