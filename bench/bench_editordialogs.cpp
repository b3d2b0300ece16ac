// The editor dialogs: the new project dialog over 500 zipped templates in 9 groups (opened, and a
// switch to a group not read yet), the page list of a 5,000-page project opened, the renumbering
// of all 5,000 pages with its history step, and a page inserted in the middle of 1,000 pages
// (the pages after it renumbered, references updated). Every dialog is answered at once.

#include "BenchSupport.h"

#include "dialogs/FileNewDialog.h"
#include "dialogs/NewPage.h"
#include "dialogs/PageDialog.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "editing/MainUndoList.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/IniHelpers.h"
#include "foundation/ProgramState.h"
#include "uicore/Dialogs.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTabBar>
#include <QTemporaryDir>

namespace {

// Dialogs are driven without a user: an answerer installed beforehand replies to each request, or
// the form is built directly and its methods are called. Fixtures prepare the application and the
// costly data, namely the template folders and the 5,000-page window, while the page insertion
// builds its own window in each pass. An answerer stays installed until it is replaced, so the
// benchmarks that set one clear it when they finish. The order of these keys is the order of the
// template folders G0 to G8.
const char* const GroupKeys[] = {"ProjectTemplates", "NormalTemplates", "IndexTemplates",
                                 "PartTemplates",    "CompTemplates",   "TermTemplates",
                                 "CableTemplates",   "PLCTemplates",    "DividerTemplates"};

TDocPage* Page(const QString& ANumber)
{
    // Returns a bare new page; PagesWindow passes it straight to AddPage and keeps no pointer.
    return new TDocPage(ANumber, QStringLiteral("A3|ISOA"), pt_Schematic, 1.0, 0, 2500, 0, 0,
                        nullptr);
}

// A window over a project of ACount numbered pages.
std::unique_ptr<TDocWindow> PagesWindow(int ACount)
{
    auto W = std::make_unique<TDocWindow>();
    // Starts at 1 because the new window's drawing already has its first page: ACount = 1000 adds
    // 999 pages, numbered 2 to 1000.
    for (int I = 1; I < ACount; ++I)
        W->Drawing()->AddPage(Page(QString::number(I + 1)));
    W->ChangePage(1, false, false);
    return W;
}

struct TTemplatesFixture {
    QTemporaryDir Dir;
    TTemplatesFixture()
    {
        BenchApplication("bench_editordialogs");
        BenchBesideTheProgram();
        SetProgramType(2);
        const QString Root = Dir.path() + u'/';
        const String Ini = Defs()->UserFileName();
        // Append mode creates the settings file if it is missing and leaves existing content
        // alone. The temporary QFile closes at once, before the file is written to below.
        QFile(Ini).open(QIODevice::Append);
        WriteIniString(Ini, "Libraries", "TemplatePath", Root);
        Defs()->SetLibraries(lt_Templates, Root);
        // On only while the templates are saved, so that they are written compressed; switched off
        // again after the loop.
        Defs()->SetCompressProjectFiles(true);
        TDocWindow Source;
        for (int G = 0; G < 9; ++G) {
            const QString Sub = QStringLiteral("G%1").arg(G);
            QDir().mkpath(Root + Sub);
            WriteIniString(Ini, "Templates", GroupKeys[G], Sub);
            // Five groups of 56 and four of 55 make 280 + 220 = 500 templates.
            for (int I = 0; I < (G < 5 ? 56 : 55); ++I)
                Source.FileSaveAs(ls_Project, Root + Sub + QStringLiteral("/T%1.STD").arg(I), true);
        }
        Defs()->SetCompressProjectFiles(false);
    }
};

void BM_NewProjectDialogOpened(benchmark::State& AState)
{
    // Only the fixture's effects are needed, the settings and the files on disk, so the reference
    // is dropped.
    BenchFixture<TTemplatesFixture>();
    SetDialogAnswerer([](TDialogRequest& R) { R.Result = 0; });
    for (auto _ : AState) {
        bool Create = true;
        TFileNewResult Out;
        ShowFileNewDialog(true, TemplatePageFunctions(), Create, Out);
    }
    SetDialogAnswerer({});
}
BENCHMARK(BM_NewProjectDialogOpened)->Unit(benchmark::kMillisecond);

void BM_NewProjectDialogTabSwitch(benchmark::State& AState)
{
    BenchFixture<TTemplatesFixture>();
    for (auto _ : AState) {
        AState.PauseTiming();
        // A new form for each pass, because a group counts as unread only once per form. Only
        // group 0 is filled before the clock starts, which leaves the reading of group 8 to the
        // timed tab switch.
        TFileNewDialog Form(nullptr, true, TemplatePageFunctions(), true);
        Form.LoadTemplateGroups();
        Form.SetCaptions();
        Form.FillTemplateList(0);
        AState.ResumeTiming();
        Form.TabControl->setCurrentIndex(8);
        benchmark::DoNotOptimize(Form.Entries().size());
    }
}
BENCHMARK(BM_NewProjectDialogTabSwitch)->Unit(benchmark::kMillisecond);

struct TBigProject {
    std::unique_ptr<TDocWindow> W;
    TBigProject()
    {
        BenchApplication("bench_editordialogs");
        BenchBesideTheProgram();
        W = PagesWindow(5000);
    }
};

void BM_PageListOpened5000(benchmark::State& AState)
{
    TBigProject& P = BenchFixture<TBigProject>();
    SetDialogAnswerer([](TDialogRequest& R) { R.Result = 0; });
    for (auto _ : AState) {
        int No = 0;
        SelectPage(P.W.get(), P.W->Drawing(), mo_None, nullptr, No);
    }
    SetDialogAnswerer({});
}
BENCHMARK(BM_PageListOpened5000)->Unit(benchmark::kMillisecond);

void BM_Renumber5000WithItsStep(benchmark::State& AState)
{
    TBigProject& P = BenchFixture<TBigProject>();
    int Round = 0;
    for (auto _ : AState) {
        AState.PauseTiming();
        // Numbers that differ each round, so every page changes.
        const String Start = QString::number(Round++ % 2 ? 1 : 10001);
        TPageDialog Form(P.W.get(), P.W->Drawing(), mo_None, nullptr);
        Form.FillPageList();
        // Both ends are included: rows 0 to 4999 are all 5,000 pages.
        Form.SelectRange(0, 4999);
        // Start is captured by value, so the stored answerer holds its own copy.
        SetDialogAnswerer([Start](TDialogRequest& R) {
            R.Value = Start;
            R.Result = 1;
        });
        AState.ResumeTiming();
        Form.PagePageNumberClick();
        AState.PauseTiming();
        SetDialogAnswerer({});
        // Drops the step just recorded, so history does not pile up from pass to pass.
        P.W->MainUndoList()->ClearList();
        // The clock must be running when the pass ends, since the next one begins by pausing it.
        // The form's destruction therefore falls within the timing.
        AState.ResumeTiming();
    }
}
BENCHMARK(BM_Renumber5000WithItsStep)->Unit(benchmark::kMillisecond);

void BM_PageInsertedInTheMiddleOf1000(benchmark::State& AState)
{
    BenchApplication("bench_editordialogs");
    BenchBesideTheProgram();
    for (auto _ : AState) {
        AState.PauseTiming();
        // Inserting leaves 1,001 pages, so each pass starts from a new window of 1,000.
        auto W = PagesWindow(1000);
        AState.ResumeTiming();
        InsertNewPage(W.get(), 500, 499, pf_Normal, String(), false, false);
        AState.PauseTiming();
        // Destroyed while the clock is stopped; left to the end of the scope, tearing down the
        // whole project would be timed.
        W.reset();
        AState.ResumeTiming();
    }
}
BENCHMARK(BM_PageInsertedInTheMiddleOf1000)->Unit(benchmark::kMillisecond);

} // namespace
