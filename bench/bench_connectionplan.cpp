// The whole connection plan over a peer connection to the program's bus server in this process,
// on a generated project of 100 pages: 500 components of 24 pins and 5,000 wires between them.
// The plan's calculation, pages and drawing, appended to the project, once, then updated. The
// client runs on a thread of its own, since the server answers from this thread's event loop.
// Counters: the waits the client awaited, the calls of its runs, the plan's pages, the paints of
// the project's window during each run and the run's time; the waits by the member awaited go to
// the console.

#include "BenchConnProject.h"
#include "BenchMainForm.h"
#include "BenchPeer.h"
#include "BenchPlanRun.h"
#include "BenchSupport.h"
#include "BenchToolPeer.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ProjectGenerator.h"
#include "docwindow/DocWindow.h"
#include "foundation/UnicodeFile.h"
#include "mainwindow/MainForm.h"
#include "model/Line.h"
#include "plugins/base/PlanGlobals.h"
#include "plugins/base/RefDes.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"
#include "symbols/DrawingObjects.h"
#include "symbols/SymbolList.h"
#include "tools/connectionplan/core/ConnPlanDiagram.h"
#include "tools/connectionplan/core/PirrowConfig.h"
#include "tools/plans/core/PlanCableSettings.h"
#include "tools/plans/core/PlanRoutines.h"

#include "libraries/automation/dbus/BusWaits.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <map>
#include <utility>
#include <vector>

namespace {

constexpr int ProjectPages = 100;
constexpr int ComponentsPerPage = 5;
constexpr int PinsPerComponent = 24;
constexpr int WiresPerPage = 50;

struct TFixture {
    QTemporaryDir Home;
    std::unique_ptr<TMainForm> Form;
    TDocWindow* Doc = nullptr;
    TFixture()
    {
        Form = MakeBenchMainForm("bench_connectionplan", Home);
        Form->show();
        TGeneratedProjectShape Shape;
        Shape.Pages = ProjectPages;
        Shape.SymbolsPerPage = 0;
        Shape.WiresPerPage = 0;
        Shape.TextsPerPage = 0;
        auto D = MakeGeneratedProject(Shape);
        TBenchPlacer Placer(*D);
        TGdrLibType* Component = Placer.Type("CCOMP.SYM", st_Normal, PinsPerComponent);
        for (int I = 0; I < D->Pages()->Count(); ++I) {
            TDocPage* P = D->Pages()->Page(I);
            const std::vector<TGdrSymbol*> K =
                TBenchPlacer::PlaceRow(P, Component, I * ComponentsPerPage + 1, ComponentsPerPage);
            // Each component: ten wires out to the next one, ten in from the one before.
            for (int W = 0; W < WiresPerPage; ++W) {
                const int C = W % ComponentsPerPage;
                const int Pin = (W / ComponentsPerPage) * 2;
                TBenchPlacer::Wire(
                    P, TBenchPlacer::Pin(K[size_t(C)], Pin),
                    TBenchPlacer::Pin(K[size_t((C + 1) % ComponentsPerPage)], Pin + 1));
            }
            P->CreateJoins();
        }
        Doc = OpenBenchProject(Form, std::move(D));
    }
};

struct TPeer : TBenchPeer {
    TPeer() : TBenchPeer("bench_connectionplan") {}
};

using TBenchConnPlan = TConsoleDiagram<connplan::TCalcComponentConnPlan>;

using TMemberWaits = std::map<QString, std::uint64_t>;

// A digest of the plan pages' objects in drawing order (what each is, where its points are), to
// tell whether two builds draw the same plan.
QString PlanDigest(const TDrawing& ADrawing)
{
    QCryptographicHash Hash(QCryptographicHash::Sha1);
    int Objects = 0;
    const auto Add = [&Hash](const QString& AText) { Hash.addData(AText.toUtf8() + '\n'); };
    for (int P = ProjectPages; P < ADrawing.Pages()->Count(); ++P) {
        const TDocPage* Page = ADrawing.Pages()->Page(P);
        Add(QStringLiteral("page %1 %2").arg(P).arg(int(Page->PageFunction())));
        TDrawingObjectsEnumerator Each(Page);
        while (Each.MoveNext()) {
            const TMainObject* O = Each.Current();
            ++Objects;
            QString Line = O->GetDebugString();
            if (const auto* S = dynamic_cast<const TStatusPoint*>(O))
                Line += QStringLiteral(" @%1,%2").arg(S->X).arg(S->Y);
            if (const auto* L = dynamic_cast<const TGdrLine*>(O))
                for (int K = 0; K < L->Count(); ++K)
                    Line += QStringLiteral(" %1,%2").arg(L->Point(K)->X).arg(L->Point(K)->Y);
            Add(Line);
        }
    }
    return QStringLiteral("%1 (%2 objects)")
        .arg(QString::fromLatin1(Hash.result().toHex()))
        .arg(Objects);
}

// The waits of a run by member, most first.
void PrintMemberWaits(const char* ARun, const TMemberWaits& ABefore, const TMemberWaits& AAfter)
{
    std::vector<std::pair<std::uint64_t, QString>> Waits;
    for (const auto& [Member, Count] : AAfter) {
        const auto It = ABefore.find(Member);
        const std::uint64_t N = Count - (It == ABefore.end() ? 0 : It->second);
        if (N > 0)
            Waits.emplace_back(N, Member);
    }
    std::sort(Waits.rbegin(), Waits.rend());
    for (const auto& [Count, Member] : Waits)
        std::fprintf(stderr, "%s waits %llu at %s\n", ARun, static_cast<unsigned long long>(Count),
                     qPrintable(Member));
}

// The whole new plan, once, then its update in place (timed and counted apart): a second new
// plan would meet the first one's pages.
void BM_ConnectionPlanOverThePeer(benchmark::State& AState)
{
    TPeer& Peer = BenchFixture<TPeer>();
    static auto* Project = new TFixture;
    ToolStrings().SetProgramFolder(BenchProgramDir() + u'/');
    ToolStrings().SetLanguage(QStringLiteral("uk"));
    const String Ini = Project->Home.filePath(QStringLiteral("Pirrow.ini"));
    EnsureUnicodeFile(Ini);
    connplan::TUIC::SetInifileName(Ini);
    plan::SetPlanVersionText([] { return QStringLiteral("17.0 (1.0.0.1)"); });
    connplan::TUIC::ResetConfig(false);
    std::unique_ptr<connplan::TConfigPirrow> Config = connplan::CreateDefaultConfig(false, Ini);
    Config->PageHeader1.clear();
    Config->PageHeader2.clear();
    Config->NewProjectName = QStringLiteral("Plan");
    Config->NewProjectFilename = Project->Home.filePath(QStringLiteral("generated.pro"));
    Config->TerminalSymbolfile = QStringLiteral(MRL_SOURCE_DIR "/data/Symbols/IEC_X.SYM");
    // Appended without the question.
    SetToolArguments({QStringLiteral("/BATCH")});
    ResetPlanGlobals();
    TPlanRunCost New, Update;
    int Pages = 0, Blocks = 0, UpdatePages = 0, Paints = 0, UpdatePaints = 0;
    TMemberWaits Start, AfterNew, AfterUpdate;
    QString NewDigest;
    for (auto _ : AState) {
        const bool Ran = RunToolPeerClient(AState, Peer, [&](TKvn& AKvn) {
            FormatRefDesOver(AKvn);
            TBenchConnPlan Plan(Config.get(), false, false, {});
            Plan.SetProcs({}, [](const String& A) { std::fprintf(stderr, "%s\n", qPrintable(A)); },
                          {});
            const int32_t Source = AKvn.GetActiveProject();
            Start = kvn::bus::AwaitedRoundTripsByMember();
            const int Painted = Peer.Paints.load();
            New = RunPlanDiagram(Plan, AKvn);
            Paints = Peer.Paints.load() - Painted;
            AfterNew = AfterUpdate = kvn::bus::AwaitedRoundTripsByMember();
            // Read where the program's objects live, while this thread waits.
            QMetaObject::invokeMethod(
                qApp, [&] { NewDigest = PlanDigest(*Project->Doc->Drawing()); },
                Qt::BlockingQueuedConnection);
            Blocks = Plan.SymbolBlocks().Count();
            AKvn.SetOleProject(Source);
            AKvn.DropPageCache();
            Pages = AKvn.GetPageCount() - ProjectPages;
            // Then the plan updated in place: its pages replaced.
            int First = -1;
            for (int P = ProjectPages; P < AKvn.GetPageCount() && First < 0; ++P)
                if (AKvn.GetPageFunction(P) == 14)
                    First = P;
            if (New.Ok && First >= 0) {
                TBenchConnPlan Again(Config.get(), true, false,
                                     {First, AKvn.GetPageCount() - 1, -1, -1, 0});
                Again.SetProcs(
                    {}, [](const String& A) { std::fprintf(stderr, "%s\n", qPrintable(A)); }, {});
                const int UpdateStart = Peer.Paints.load();
                Update = RunPlanDiagram(Again, AKvn);
                UpdatePaints = Peer.Paints.load() - UpdateStart;
                AfterUpdate = kvn::bus::AwaitedRoundTripsByMember();
                AKvn.SetOleProject(Source);
                AKvn.DropPageCache();
                UpdatePages = AKvn.GetPageCount() - ProjectPages;
            }
            SetRefDesFormatter({});
        });
        if (!Ran)
            return;
    }
    SetToolArguments({});
    PrintMemberWaits("new plan", Start, AfterNew);
    std::fprintf(stderr, "plan digest of the new plan %s\n", qPrintable(NewDigest));
    std::fprintf(stderr, "plan digest after the update %s\n",
                 qPrintable(PlanDigest(*Project->Doc->Drawing())));
    PrintMemberWaits("update", AfterNew, AfterUpdate);
    if (!New.Ok || !Update.Ok) {
        AState.SkipWithError(New.Ok ? "the update failed" : "the plan failed");
        return;
    }
    AState.counters["plan_pages"] = Pages;
    AState.counters["blocks"] = Blocks;
    AState.counters["waits"] = double(New.Waits);
    AState.counters["calls"] = double(New.Calls);
    AState.counters["paints"] = Paints;
    AState.counters["run_ms"] = New.Ms;
    AState.counters["target_ms"] = 20000;
    AState.counters["target_waits"] = 2000;
    AState.counters["update_pages"] = UpdatePages;
    AState.counters["update_waits"] = double(Update.Waits);
    AState.counters["update_calls"] = double(Update.Calls);
    AState.counters["update_paints"] = UpdatePaints;
    AState.counters["update_ms"] = Update.Ms;
    AState.counters["update_target_ms"] = 25000;
}
BENCHMARK(BM_ConnectionPlanOverThePeer)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

} // namespace
