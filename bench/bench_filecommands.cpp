// The file commands of a document window on a generated project of 300 pages and 100,000
// objects (symbols with pins, wires, texts): opening until the first page is current and the
// window shown, saving in place, the recovery copy and closing the window. Beside them, Ctrl+S of
// a shown 1920 x 1080 window on 200 pages, its gauge drawn as the program draws it, against the
// writer alone on the same project (target: at most 1.3 times).
//
// The reader-writer writes the project, its library types and pages today; the drawing content
// records come with their own issue, so the file holds the pages without their objects and the
// open figure reads those. Saving and the recovery copy still walk the whole project (used marks
// of every symbol's library type) before writing.

#include "cadfile/CadFileServices.h"
#include "cadfile/ProjectFileIo.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ProjectGenerator.h"
#include "docwindow/DocWindow.h"
#include "foundation/GlobalSettings.h"
#include "foundation/ProgramState.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <filesystem>
#include <memory>

namespace {

TGeneratedProjectShape Shape(int APages = 300)
{
    TGeneratedProjectShape S;
    S.Pages = APages;
    S.SymbolsPerPage = 133;
    S.WiresPerPage = 133;
    S.TextsPerPage = 67;
    return S;
}

// Settings in a folder of their own, the program folder beside the benchmark (SYM.DEF), and a
// saved copy of the generated project.
struct TFixture {
    QTemporaryDir Home;
    String Project;
    TFixture()
    {
        BenchApplication("bench_filecommands");
        const auto Folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
        SetProgramFolder(QString::fromStdString(Folder.string()) + u'/');
        SetHomeFolder(Home.path() + u'/');
        bool Failed = false;
        CreateGlobalSettings(Failed);
        Project = Home.path() + QStringLiteral("/Generated.PRO");
        auto Window = NewWindow();
        Window->FileSaveAs(ls_Project, Project, true);
        if (!Window->Drawing()->Saved())
            qFatal("the generated project could not be saved");
    }
    std::unique_ptr<TDocWindow> NewWindow() const { return NewWindow(Shape()); }
    static std::unique_ptr<TDocWindow> NewWindow(const TGeneratedProjectShape& AShape)
    {
        auto Window = std::make_unique<TDocWindow>();
        Window->SetDrawing(MakeGeneratedProject(AShape));
        Window->SetCurPage(Window->Drawing()->Pages()->Page(0));
        return Window;
    }
};

TFixture& Fixture()
{
    return BenchFixture<TFixture>();
}

void BM_OpenUntilTheFirstPageIsShown(benchmark::State& AState)
{
    TFixture& F = Fixture();
    for (auto _ : AState) {
        AState.PauseTiming();
        auto Window = std::make_unique<TDocWindow>();
        AState.ResumeTiming();
        if (!Window->OpenFile(F.Project, ls_Project))
            AState.SkipWithError("not opened");
        Window->show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(Window->CurPage());
        AState.PauseTiming();
        Window.reset();
        AState.ResumeTiming();
    }
}
BENCHMARK(BM_OpenUntilTheFirstPageIsShown)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FileSave(benchmark::State& AState)
{
    TFixture& F = Fixture();
    auto Window = F.NewWindow();
    Window->FileSaveAs(ls_Project, F.Project, true);
    for (auto _ : AState) {
        AState.PauseTiming();
        Window->FileHasChanged();
        AState.ResumeTiming();
        Window->FileSave(ls_Project);
        if (!Window->Drawing()->Saved())
            AState.SkipWithError("not saved");
    }
    AState.counters["bytes"] = double(QFileInfo(F.Project).size());
}
BENCHMARK(BM_FileSave)->Unit(benchmark::kMillisecond)->UseRealTime();

// A shown window on the 200-page project, saved once, its gauge the reader-writer's as the main
// window registers it.
struct TCtrlSFixture {
    std::unique_ptr<TDocWindow> Window;
    String Project;
    TCadFileServices Before = CadFileServices();
    ~TCtrlSFixture() { SetCadFileServices(Before); }
    TCtrlSFixture()
    {
        TFixture& F = Fixture();
        Project = F.Home.path() + QStringLiteral("/CtrlS.PRO");
        Window = TFixture::NewWindow(Shape(200));
        Window->resize(1920, 1080);
        Window->show();
        QCoreApplication::processEvents();
        TCadFileServices Cad = Before;
        TDocWindow* Shown = Window.get();
        Cad.StartGauge = [Shown](int AMax, bool, bool) { Shown->StartGauge(AMax); };
        Cad.UpdateGauge = [Shown](int AStep, bool) { Shown->UpdateGauge(AStep); };
        Cad.EndGauge = [Shown](bool, bool) { Shown->EndGauge(); };
        SetCadFileServices(Cad);
        Window->FileSaveAs(ls_Project, Project, true);
        if (!Window->Drawing()->Saved())
            qFatal("the 200-page project could not be saved");
    }
};

TCtrlSFixture& CtrlSFixture()
{
    return BenchFixture<TCtrlSFixture>();
}

void BM_CtrlSOf200Pages(benchmark::State& AState)
{
    TCtrlSFixture& F = CtrlSFixture();
    for (auto _ : AState) {
        AState.PauseTiming();
        F.Window->FileHasChanged();
        AState.ResumeTiming();
        F.Window->FileSave(ls_Project);
        if (!F.Window->Drawing()->Saved())
            AState.SkipWithError("not saved");
    }
    AState.counters["bytes"] = double(QFileInfo(F.Project).size());
    AState.counters["target_per_writer"] = 1.3;
}
BENCHMARK(BM_CtrlSOf200Pages)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

// The writer alone on the same project and file: the yardstick of Ctrl+S.
void BM_WriterAloneOf200Pages(benchmark::State& AState)
{
    TCtrlSFixture& F = CtrlSFixture();
    for (auto _ : AState) {
        String Name = F.Project;
        if (!SaveProjectFile(Name, *F.Window->Drawing(), F.Window->CurPage(), true))
            AState.SkipWithError("not saved");
    }
}
BENCHMARK(BM_WriterAloneOf200Pages)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

void BM_RecoveryCopy(benchmark::State& AState)
{
    TFixture& F = Fixture();
    auto Window = F.NewWindow();
    Window->Drawing()->FileName = F.Project;
    for (auto _ : AState) {
        Window->DoAutoSave();
        if (!Window->AutoSaved())
            AState.SkipWithError("no recovery copy");
    }
}
BENCHMARK(BM_RecoveryCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CloseTheWindow(benchmark::State& AState)
{
    TFixture& F = Fixture();
    for (auto _ : AState) {
        AState.PauseTiming();
        auto Window = F.NewWindow();
        Window->show();
        QCoreApplication::processEvents();
        AState.ResumeTiming();
        Window->close();
        Window.reset();
    }
}
BENCHMARK(BM_CloseTheWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
