// The terminal plan's windows in this process against the real program in a process of its own,
// over the program's private peer socket: a project of 1,000 diagram pages, 2,000 terminals in
// 100 strips (two a page, each wired to a contact above and a coil below) and five terminal
// plans made by the plan generator (four of one strip each, the last of every strip), the
// program's current page the last plan's first page. The update window made and shown (target
// 1 s, 30 waits); its change list of the last plan's 2,000 terminals (2 s, 100 waits) and that
// list's repaint (16 ms); the settings window made and shown (300 ms). Counters: the waits the
// window awaited and the calls of its runs.

#include "BenchPlanRun.h"
#include "BenchRunningProgram.h"
#include "BenchSupport.h"

#include "tools/plans/core/PlanCableSettings.h"
#include "tools/plans/core/PlanConfig.h"
#include "tools/plans/core/PlanDriver.h"
#include "tools/plans/core/PlanTermSettings.h"
#include "tools/plans/gui/UpdateForms.h"
#include "tools/plans/terminal/OstrellDiagram.h"

#include "foundation/UnicodeFile.h"
#include "libraries/automation/abi/OleDrawingProxy.h"
#include "libraries/automation/abi/OlePageProxy.h"
#include "platform/rtl/Classes.h"
#include "plugins/base/PlanGlobals.h"
#include "plugins/base/ToolLanguage.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace {

using namespace plan;

constexpr int Pages = 1000;
constexpr int TerminalsPerPage = 2;
// Ten pages a strip of 20.
constexpr int PagesPerStrip = 10;
constexpr int Strips = Pages / PagesPerStrip;
constexpr int Plans = 5;

QString SymbolFile(const char* AName)
{
    return BenchProgramDir() + QStringLiteral("Symbols/") + QString::fromLatin1(AName);
}

void Report(benchmark::State& AState, const TPlanRunCost& ACost, double ATargetMs,
            double ATargetWaits)
{
    AState.SetIterationTime(ACost.Ms / 1000.0);
    AState.counters["waits"] = double(ACost.Waits);
    AState.counters["calls"] = double(ACost.Calls);
    AState.counters["target_ms"] = ATargetMs;
    if (ATargetWaits > 0)
        AState.counters["target_waits"] = ATargetWaits;
}

// The program with the project and its plans; the windows' facade over the private socket.
struct TPlansProgram : TBenchRunningProgram {
    QString Ini;
    int LastPlanPage = -1;

    TPlansProgram() : TBenchRunningProgram("bench_plans_windows")
    {
        if (!Error.isEmpty())
            return;
        try {
            ToolStrings().SetProgramFolder(BenchProgramDir());
            ToolStrings().SetLanguage(QStringLiteral("uk"));
            ProgramStrings().SetProgramFolder(BenchProgramDir());
            ProgramStrings().SetLanguage(QStringLiteral("uk"));
            SetToolArguments({QStringLiteral("/N:") + Settings.path(),
                              QStringLiteral("/SERVERPATH:") + BenchProgramDir(),
                              QStringLiteral("/BATCH")});
            ResetPlanGlobals();
            PlanGlobals().SetSnap(2500);
            SetGlobalKvn(new TKvn(String(), false, TKvnRoute::PrivateSocket));
            TKvn& K = *GlobalKvn();
            MakeProject(K);
            MakePlans(K);
            AtBenchEnd([] { SetGlobalKvn(nullptr); });
        } catch (const std::exception& E) {
            Error = QString::fromUtf8(E.what());
        }
    }

    void MakeProject(TKvn& K)
    {
        K.CreateProject(QStringLiteral("Bench"), Work.filePath(QStringLiteral("Bench.PRO")));
        const QString Terminal = SymbolFile("IEC_X.SYM"), Contact = SymbolFile("IEC_NO.SYM"),
                      Coil = SymbolFile("IEC_COIL.SYM");
        int Component = 0;
        for (int P = 0; P < Pages; ++P) {
            if (P > 0)
                K.NewPage(K.GetPageCount());
            for (int T = 0; T < TerminalsPerPage; ++T) {
                const int32_t X = 60000 + 60000 * T, Y = 150000;
                const int32_t H = K.PlaceSymbol(Terminal, P, X, Y, 0, 1);
                K.SetReferenceID(P, H, {}, {}, QStringLiteral("-X%1").arg(P / PagesPerStrip + 1),
                                 QString::number((P % PagesPerStrip) * TerminalsPerPage + T + 1));
                const int32_t Up = K.PlaceSymbol(Contact, P, X, Y + 25000, 0, 1);
                K.SetReferenceID(P, Up, {}, {}, QStringLiteral("-K%1").arg(++Component), {});
                const int32_t Down = K.PlaceSymbol(Coil, P, X, Y - 25000, 0, 1);
                K.SetReferenceID(P, Down, {}, {}, QStringLiteral("-K%1").arg(++Component), {});
                K.PlaceLine(P, 1, X, Y + 2500, 0, X, Y + 20000, 0);
                K.PlaceLine(P, 1, X, Y - 2500, 0, X, Y - 20000, 0);
            }
            K.CreateJoins(P);
        }
        K.DropPageCache();
    }

    void MakePlans(TKvn& K)
    {
        Ini = Work.filePath(QStringLiteral("Ostrell.ini"));
        EnsureUnicodeFile(Ini);
        TTermUIC::SetInifileName(Ini);
        SetPlanVersionText([] { return QStringLiteral("17.0 (1.0.0.1)"); });
        TTermUIC::ResetConfig(false);
        termplan::RegisterOstrellDiagram();
        for (int Plan = 0; Plan < Plans; ++Plan) {
            std::unique_ptr<TConfigTerm> Config = CreateDefaultTermConfig(false, Ini);
            Config->PageHeader1.clear();
            Config->PageHeader2.clear();
            Config->ExtInt = eiBoth;
            Config->TopToBottom = true;
            Config->TerminalSymbolfile = SymbolFile("IEC_X.SYM");
            const bool Last = Plan == Plans - 1;
            // Four plans of one strip each, then one of every strip.
            for (int S = Last ? 1 : Plan + 1; S <= (Last ? Strips : Plan + 1); ++S)
                Config->IncludedKvnItems()->Add(QStringLiteral("-X%1").arg(S));
            const int Before = K.GetPageCount();
            if (!GenerateOnePlan(false, Config.get(), TUpdateData()))
                throw std::runtime_error("a plan was not generated");
            K.DropPageCache();
            // The plan follows its divider page.
            LastPlanPage = Before;
            while (LastPlanPage < K.GetPageCount() &&
                   K.GetPageFunction(LastPlanPage) == KvnPageFunctionDivider)
                ++LastPlanPage;
        }
        // The last plan's first page is the program's current page.
        const kvn::bus::IKvnDocumentProxy Doc(K.GetActiveOleProjectBus());
        const kvn::bus::IKvnPagesProxy PageList(
            kvn::bus::IKvnDrawingProxy(Doc.Get_Drawing()).Get_Pages());
        Doc.Set_ActivePage(PageList.Get_Item(LastPlanPage));
        if (K.GetCurrentPageIndex() != LastPlanPage)
            throw std::runtime_error("the last plan's page did not become current");
        std::fprintf(stderr, "pages %d, the last plan from page %d\n", K.GetPageCount(),
                     LastPlanPage);
    }
};

TPlansProgram* Program(benchmark::State& AState)
{
    TPlansProgram& P = BenchFixture<TPlansProgram>();
    if (!P.Error.isEmpty()) {
        AState.SkipWithError(P.Error.toStdString().c_str());
        return nullptr;
    }
    return &P;
}

std::unique_ptr<TFormUpdateTerminalPlan> OpenUpdateWindow()
{
    auto W = std::make_unique<TFormUpdateTerminalPlan>();
    W->Initialize();
    W->show();
    QCoreApplication::processEvents();
    return W;
}

void BM_UpdateWindowOpen(benchmark::State& AState)
{
    if (!Program(AState))
        return;
    TPlanRunCost Cost;
    std::size_t Found = 0;
    for (auto _ : AState) {
        std::unique_ptr<TFormUpdateTerminalPlan> W;
        Cost = MeasurePlanStep([&] { W = OpenUpdateWindow(); });
        Found = W->AllPlansInProject().size();
        if (!W->IsUpdateMode() || W->CurrentPlanIndex() != Plans - 1) {
            const std::string Text = "the window is not on the last plan: update mode " +
                                     std::to_string(W->IsUpdateMode()) + ", plan " +
                                     std::to_string(W->CurrentPlanIndex()) + " of " +
                                     std::to_string(Found);
            AState.SkipWithError(Text.c_str());
            return;
        }
        Report(AState, Cost, 1000, 30);
    }
    AState.counters["plans"] = double(Found);
}
BENCHMARK(BM_UpdateWindowOpen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_ChangeListOf2000Terminals(benchmark::State& AState)
{
    if (!Program(AState))
        return;
    double RepaintMs = 0;
    int Rows = 0;
    TPlanRunCost PlanItems, ProjectItems;
    for (auto _ : AState) {
        const std::unique_ptr<TFormUpdateTerminalPlan> W = OpenUpdateWindow();
        W->BtnUpdateMethodChanges->setChecked(true);
        const TPlanRunCost Cost = MeasurePlanStep([&] { W->NextClick(); });
        if (W->PageControl1->currentWidget() != W->Tab2) {
            AState.SkipWithError("no change list");
            return;
        }
        Rows = W->ListView1->topLevelItemCount();
        QCoreApplication::processEvents();
        const auto Start = std::chrono::steady_clock::now();
        W->ListView1->viewport()->repaint();
        RepaintMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start)
                .count();
        Report(AState, Cost, 2000, 100);
        // Where the waits go: the plan's items and the project's, read again.
        PlanItems = MeasurePlanStep([&] { (void)W->GetItemsInExistingPlan(); });
        ProjectItems = MeasurePlanStep([&] { (void)W->GetItemsInProject(); });
    }
    AState.counters["plan_items_waits"] = double(PlanItems.Waits);
    AState.counters["project_items_waits"] = double(ProjectItems.Waits);
    AState.counters["plan_items_ms"] = PlanItems.Ms;
    AState.counters["project_items_ms"] = ProjectItems.Ms;
    AState.counters["rows"] = Rows;
    AState.counters["repaint_ms"] = RepaintMs;
    AState.counters["target_repaint_ms"] = 16;
}
BENCHMARK(BM_ChangeListOf2000Terminals)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

// The settings window opened from the update window, until its loop runs with the window shown,
// and closed again at once (the close counts with it).
void BM_SettingsWindowOpen(benchmark::State& AState)
{
    if (!Program(AState))
        return;
    for (auto _ : AState) {
        const std::unique_ptr<TFormUpdateTerminalPlan> W = OpenUpdateWindow();
        bool Shown = false;
        QTimer::singleShot(0, [&] {
            QWidget* Dialog = QApplication::activeModalWidget();
            Shown = Dialog && Dialog != W.get() && Dialog->isVisible();
            if (auto* D = qobject_cast<QDialog*>(Dialog))
                D->reject();
        });
        const TPlanRunCost Cost = MeasurePlanStep([&] { (void)W->ShowConfigDialog(false); });
        if (!Shown) {
            AState.SkipWithError("no settings window");
            return;
        }
        Report(AState, Cost, 300, 0);
    }
}
BENCHMARK(BM_SettingsWindowOpen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace
