// The symbol library browser on a generated folder of 5,000 symbol files (the shipped symbols
// copied under numbered names): the first rows of the folder with a warm preview picture cache,
// the full scan without any cache, a page of icon-view scrolling, a main-thread look-up of the
// symbol file cache while its adder fills it, and a pick window of 40 panes repainted. Run it
// under an X server (xvfb-run) or offscreen.
#include "BenchSupport.h"

#include "document/Drawing.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "library/KvnFilesCache.h"
#include "library/PickMenuFiles.h"
#include "library/PreviewCacheNames.h"
#include "library/gui/PickMenuWindow.h"
#include "library/gui/PreviewItems.h"
#include "library/gui/SymbolLibraryMenu.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QListView>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QThread>
#include <QWindow>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace {

// MRL_BENCH_BROWSER_FILES makes a smaller folder for a quick look.
int FolderFiles()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("MRL_BENCH_BROWSER_FILES", &ok);
    return ok && n > 0 ? n : 5000;
}

QStringList ShippedSymbols()
{
    return QDir(BenchProgramDir() + QStringLiteral("Symbols"))
        .entryList({QStringLiteral("*.SYM")}, QDir::Files, QDir::Name);
}

// Events are handled until ADone holds.
template <class F> void ProcessUntil(F ADone)
{
    while (!ADone()) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::yieldCurrentThread();
    }
}

// The folder, the picture cache and the project the previews are read into, and the browser.
struct TBrowserFolder {
    TBrowserFolder()
    {
        BenchApplication("bench_browser");
        BenchBesideTheProgram();
        LoadBenchFont();
        qputenv("XDG_CACHE_HOME", CacheRoot.path().toUtf8());
        const QStringList Shipped = ShippedSymbols();
        const QString From = BenchProgramDir() + QStringLiteral("Symbols/");
        for (int I = 0; I < FolderFiles(); ++I) {
            const QString Name = Shipped[I % Shipped.size()];
            const QString To = QStringLiteral("%1/S%2_%3")
                                   .arg(Folder.path())
                                   .arg(I, 4, 10, QLatin1Char('0'))
                                   .arg(Name);
            QFile::copy(From + Name, To);
            Files << To;
        }
        TStringList None;
        Drawing = std::make_unique<TDrawing>(&None, &None, nullptr, nullptr, false, nullptr);
        SetPreviewLoadContextProc([this] {
            TPreviewLoadContext Context;
            Context.Drawing = Drawing.get();
            return Context;
        });
        if (TDefsObject* D = Defs())
            D->SetSymbolMenuWatch(false);
        Menu = TSymbolLibraryMenu::Instance();
        Menu->LoadResourceStrings();
        QObject::connect(Menu, &TSymbolLibraryMenu::FolderLoaded, [this] { ++Loads; });
    }
    ~TBrowserFolder()
    {
        TSymbolLibraryMenu::Free();
        TKvnFileCacheManager::ClearCurrentFolder();
        TKvnFileCacheManager::WaitForAdders();
        TKvnFileCacheManager::ClearCache();
        SetPreviewLoadContextProc(nullptr);
    }
    String Dir() const { return Folder.path() + u'/'; }
    // Lists the folder and waits for the scan's end.
    void Load()
    {
        const int Before = Loads;
        Menu->SetDir(Dir());
        Menu->LoadFolderList();
        ProcessUntil([&] { return Loads > Before && !Menu->Loading(); });
    }
    // Every row's picture rendered and written to the picture cache (a row met while the
    // window is busy is rendered at the next pass).
    int CachedPictures() const
    {
        return int(
            QDir(Menu->CachedDir() + u'/' + CacheFolderName(Dir())).entryList(QDir::Files).size());
    }
    void WarmPictures()
    {
        if (Warm)
            return;
        Load();
        for (int Pass = 0; Pass < 3 && CachedPictures() < Menu->Model()->Count(); ++Pass) {
            QApplication::processEvents();
            for (int I = 0; I < Menu->Model()->Count(); ++I)
                Menu->RowPicture(I);
        }
        Warm = true;
    }

    QTemporaryDir Folder;
    QTemporaryDir Other;
    QTemporaryDir CacheRoot;
    QStringList Files;
    std::unique_ptr<TDrawing> Drawing;
    TSymbolLibraryMenu* Menu = nullptr;
    int Loads = 0;
    bool Warm = false;
};

void ClearPictureCache(const TBrowserFolder& F)
{
    const String Cached = F.Menu->CachedDir();
    if (!Cached.isEmpty())
        QDir(Cached).removeRecursively();
}

void BM_BrowserFirstRowsWarmCache(benchmark::State& AState)
{
    TBrowserFolder& F = BenchFixture<TBrowserFolder>();
    F.WarmPictures();
    int Rows = 0;
    for (auto _ : AState) {
        AState.PauseTiming();
        F.Menu->SetDir(F.Other.path() + u'/');
        F.Menu->LoadFolderList();
        ProcessUntil([&] { return !F.Menu->Loading(); });
        AState.ResumeTiming();
        F.Menu->SetDir(F.Dir());
        F.Menu->LoadFolderList();
        Rows = F.Menu->Model()->Count();
        AState.PauseTiming();
        ProcessUntil([&] { return !F.Menu->Loading(); });
        AState.ResumeTiming();
    }
    AState.counters["rows_at_once"] = Rows;
    AState.counters["cached_pictures"] = F.CachedPictures();
    AState.counters["target_ms"] = 100;
}
BENCHMARK(BM_BrowserFirstRowsWarmCache)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_BrowserIconViewPage(benchmark::State& AState)
{
    TBrowserFolder& F = BenchFixture<TBrowserFolder>();
    F.WarmPictures();
    F.Menu->SetViewKind(vk_Icon);
    F.Menu->resize(1000, 700);
    F.Menu->show();
    auto* View = F.Menu->findChild<QListView*>(QStringLiteral("ListView"));
    QScrollBar* Bar = View->verticalScrollBar();
    // A window not yet exposed paints nothing.
    ProcessUntil([&] { return F.Menu->windowHandle() && F.Menu->windowHandle()->isExposed(); });
    View->viewport()->repaint();
    for (auto _ : AState) {
        const int Next = Bar->value() + Bar->pageStep();
        Bar->setValue(Next > Bar->maximum() ? 0 : Next);
        View->viewport()->repaint();
    }
    AState.counters["page_rows"] = View->viewport()->height();
    AState.counters["target_ms"] = 16;
    F.Menu->hide();
}
BENCHMARK(BM_BrowserIconViewPage)->Unit(benchmark::kMillisecond)->Iterations(100);

// One look-up of the main thread while the adder fills the cache from the folder: the 99th
// percentile of the look-ups of a fill.
void BM_CacheLookupWhileAdding(benchmark::State& AState)
{
    TBrowserFolder& F = BenchFixture<TBrowserFolder>();
    std::mt19937 Random(7);
    std::uniform_int_distribution<int> Pick(0, int(F.Files.size()) - 1);
    std::vector<double> Times;
    for (auto _ : AState) {
        TKvnFileCacheManager::ClearCurrentFolder();
        TKvnFileCacheManager::WaitForAdders();
        TKvnFileCacheManager::ClearCache();
        TKvnFileCacheManager::AddDirectoryAsync(F.Dir(), QStringLiteral("SYM"));
        while (TKvnFileCacheManager::IsCurrentlyWorking()) {
            const QString& Name = F.Files[Pick(Random)];
            QElapsedTimer Clock;
            Clock.start();
            if (TKvnFileCacheManager::IsFileCached(Name))
                benchmark::DoNotOptimize(
                    TKvnFileCacheManager::Cache().GetStream(Name, CacheFileTime(Name)));
            Times.push_back(double(Clock.nsecsElapsed()) / 1e6);
        }
    }
    std::sort(Times.begin(), Times.end());
    AState.counters["lookups"] = double(Times.size());
    AState.counters["median_ms"] = Times.empty() ? 0 : Times[Times.size() / 2];
    AState.counters["p99_ms"] = Times.empty() ? 0 : Times[Times.size() * 99 / 100];
    AState.counters["target_ms"] = 1;
}
BENCHMARK(BM_CacheLookupWhileAdding)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PickWindow40Panes(benchmark::State& AState)
{
    TBrowserFolder& F = BenchFixture<TBrowserFolder>();
    QTemporaryDir Home;
    TPickWindow Window(nullptr);
    Window.SetFolder(Home.path());
    QStringList Lines{QStringLiteral("Forty")};
    for (int I = 0; I < 40; ++I)
        Lines << F.Files[I] + QStringLiteral(";;;;;0");
    WritePickMenuFile(Window.MenuFileName(1), Lines);
    Window.SetMenuIndex(1);
    Window.LoadPickMenu(true);
    Window.LoadPickMenu(false);
    Window.resize(40 * 68, 100);
    QImage Image(Window.size(), QImage::Format_RGB32);
    Window.render(&Image);
    for (auto _ : AState) {
        Window.render(&Image);
        benchmark::DoNotOptimize(Image.bits());
    }
    AState.counters["target_ms"] = 16;
}
BENCHMARK(BM_PickWindow40Panes)->Unit(benchmark::kMillisecond);

// Last: it clears the caches the others read.
void BM_BrowserFullScanWithoutCache(benchmark::State& AState)
{
    TBrowserFolder& F = BenchFixture<TBrowserFolder>();
    for (auto _ : AState) {
        AState.PauseTiming();
        F.Menu->SetDir(F.Other.path() + u'/');
        F.Menu->LoadFolderList();
        ProcessUntil([&] { return !F.Menu->Loading(); });
        ClearPictureCache(F);
        TKvnFileCacheManager::ClearCurrentFolder();
        TKvnFileCacheManager::WaitForAdders();
        TKvnFileCacheManager::ClearCache();
        F.Warm = false;
        AState.ResumeTiming();
        F.Load();
    }
    AState.counters["rows"] = F.Menu->Model()->Count();
    AState.counters["target_ms"] = 2000;
}
BENCHMARK(BM_BrowserFullScanWithoutCache)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
