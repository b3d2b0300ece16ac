// The document window on the offscreen platform, drawing area 1920 x 1080: a whole repaint of a
// page of 10,000 objects (1,500 symbols with pins and texts, 6,500 wires, 1,500 texts, 500 arcs),
// zoom and scroll steps, changing between two such pages, and the page tabs of 1,000 pages. The
// drawing figures run twice: tiles:0 draws the page whole on one thread, tiles:1 in 2 x 8 tiles
// on the band pool (the counter "threads" tells its threads); the pixels must be the same. The
// scroll, zoom-out and repaint steps run once more on the pool with every core busy.
#include "BenchDenseWindow.h"

#include "platform/graphics/BandPool.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QCursor>
#include <QMouseEvent>

#include <algorithm>
#include <csignal>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// The low 48 bits of a digest of the drawing area's pixels in the back buffer: a change made for
// speed must leave it as it was (compare the counter between builds, --benchmark_format=json
// shows it whole). Only the area counts: the rows below, behind the page tabs, and the columns
// right of it, behind the vertical scroll bar of a zoomed view, keep whatever earlier views
// (and earlier benchmarks) left there.
double PixelsDigest(TDenseWindow& D)
{
    const QImage& I = D.W->BackBuffer().Image();
    const qsizetype Rows = std::min<qsizetype>(I.height(), D.DC().WinPixels.Y);
    const qsizetype Columns = std::min<qsizetype>(I.width(), D.DC().WinPixels.X);
    QCryptographicHash Hash(QCryptographicHash::Sha1);
    for (qsizetype Y = 0; Y < Rows; ++Y)
        Hash.addData(QByteArrayView(I.constScanLine(int(Y)), Columns * qsizetype(sizeof(QRgb))));
    const QByteArray H = Hash.result();
    quint64 V = 0;
    for (int K = 0; K < 6; ++K)
        V = V << 8 | quint8(H[K]);
    return double(V);
}

TDenseWindow& Dense()
{
    return BenchFixture<TDenseWindow>();
}

// Every benchmark starts from the same view whatever ran before it: the first page, whole, with
// the pointer off the window and no cross-hair (a zoom step inside centres on the pointer, and
// moving it is an event), then the given number of steps in. Neither page keeps a view of its own
// to come back to.
TDenseWindow& DenseAt(int ZoomSteps, benchmark::State& AState)
{
    TDenseWindow& D = Dense();
    const bool Tiles = AState.range(0) != 0;
    D.W->SetPageTiles(Tiles ? 2 : 1, Tiles ? 8 : 1);
    AState.counters["threads"] = Tiles ? TBandPool::Shared().Threads() : 1;
    if (D.W->Drawing()->PageIndex() != 1)
        D.W->ChangePage(1, false, false);
    for (int I = 0; I < 2; ++I)
        D.W->Drawing()->Pages()->Page(I)->LastZoom = TLongRect{0, -1, 0, 0};
    QCursor::setPos(D.W->mapToGlobal(QPoint(5000, 5000)));
    // The pointer left: the cross-hair goes, wherever an earlier benchmark's moves put it (the
    // offscreen platform's pointer jump sends the window no event).
    QEvent Leave(QEvent::Leave);
    QCoreApplication::sendEvent(D.W.get(), &Leave);
    QApplication::processEvents();
    QApplication::sendPostedEvents();
    D.W->FullScreenRedraw();
    for (int I = 0; I < ZoomSteps; ++I)
        D.W->ZoomIn();
    return D;
}

void BM_FullRepaint(benchmark::State& State)
{
    TDenseWindow& D = DenseAt(0, State);
    for (auto _ : State)
        D.W->FullScreenRedraw();
    State.counters["pixels"] = PixelsDigest(D);
    State.counters["objects"] = 10000;
    State.counters["area_px"] = double(D.DC().WinPixels.X) * D.DC().WinPixels.Y;
    State.counters["target_ms"] = 3;
}
BENCHMARK(BM_FullRepaint)->ArgName("tiles")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same page whole on a 4K screen: the window 3840 x 2160 for this benchmark only.
void BM_FullRepaint4K(benchmark::State& State)
{
    TDenseWindow& D = DenseAt(0, State);
    const auto Resize = [&](int AWidth, int AHeight) {
        D.W->resize(AWidth, AHeight + 24);
        QApplication::processEvents();
        QApplication::sendPostedEvents();
        D.W->FullScreenRedraw();
    };
    Resize(3840, 2160);
    for (auto _ : State)
        D.W->FullScreenRedraw();
    State.counters["pixels"] = PixelsDigest(D);
    State.counters["area_px"] = double(D.DC().WinPixels.X) * D.DC().WinPixels.Y;
    State.counters["target_ms"] = 8;
    Resize(1920, 1080);
}
BENCHMARK(BM_FullRepaint4K)->ArgName("tiles")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One step in from the whole page, the view put back between steps.
void BM_ZoomInStep(benchmark::State& State)
{
    TDenseWindow& D = DenseAt(0, State);
    double Pixels = 0;
    for (auto _ : State) {
        D.W->ZoomIn();
        State.PauseTiming();
        Pixels = PixelsDigest(D);
        D.W->FullScreenRedraw();
        State.ResumeTiming();
    }
    State.counters["pixels"] = Pixels;
    State.counters["target_ms"] = 3;
}
BENCHMARK(BM_ZoomInStep)->ArgName("tiles")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ZoomOutStep(benchmark::State& State)
{
    TDenseWindow& D = DenseAt(2, State);
    const TLongRect In = D.DC().CurZoom;
    double Pixels = 0;
    for (auto _ : State) {
        D.W->ZoomOut();
        State.PauseTiming();
        Pixels = PixelsDigest(D);
        D.W->SetZoom(In);
        State.ResumeTiming();
    }
    State.counters["pixels"] = Pixels;
    State.counters["target_ms"] = 3;
}
BENCHMARK(BM_ZoomOutStep)->ArgName("tiles")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Half a view to the right and back, at two steps in from the whole page.
void BM_ScrollStep(benchmark::State& State)
{
    TDenseWindow& D = DenseAt(2, State);
    double Step = 0.5;
    const int Shifted = D.W->ShiftedPaints();
    for (auto _ : State) {
        D.W->HScroll(Step);
        Step = -Step;
    }
    // The steps that moved the picture instead of drawing all of it.
    State.counters["moved"] = double(D.W->ShiftedPaints() - Shifted) / double(State.iterations());
    // Scrolled back to where it began: the view two steps in.
    if (Step < 0)
        D.W->HScroll(Step);
    State.counters["pixels"] = PixelsDigest(D);
    State.counters["target_ms"] = 1.5;
}
BENCHMARK(BM_ScrollStep)->ArgName("tiles")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A wheel step down and back up (a quarter of the view), at two steps in from the whole page.
void BM_WheelStep(benchmark::State& State)
{
    TDenseWindow& D = DenseAt(2, State);
    double Step = -0.25;
    const int Shifted = D.W->ShiftedPaints();
    for (auto _ : State) {
        D.W->VScroll(Step);
        Step = -Step;
    }
    if (Step > 0)
        D.W->VScroll(Step);
    State.counters["moved"] = double(D.W->ShiftedPaints() - Shifted) / double(State.iterations());
    State.counters["pixels"] = PixelsDigest(D);
    State.counters["target_ms"] = 1.5;
}
BENCHMARK(BM_WheelStep)->ArgName("tiles")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ChangePage(benchmark::State& State)
{
    TDenseWindow& D = DenseAt(0, State);
    // There and back once first, so every measured change comes back to the view its page kept.
    D.W->ChangePage(2, false, true);
    D.W->ChangePage(1, false, true);
    int Page = 2;
    for (auto _ : State) {
        D.W->ChangePage(Page, false, true);
        Page = 3 - Page;
    }
    if (Page == 2)
        D.W->ChangePage(2, false, true);
    State.counters["pixels"] = PixelsDigest(D);
    State.counters["target_ms"] = 4;
}
BENCHMARK(BM_ChangePage)->ArgName("tiles")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The pointer moved over the whole page, a few pixels at a time: the cross-hair follows it, and
// the paint that shows the move to the user is part of the step.
void BM_CrossHairMove(benchmark::State& State)
{
    TDenseWindow& D = DenseAt(0, State);
    const auto MoveTo = [&](const QPoint& P) {
        QMouseEvent E(QEvent::MouseMove, QPointF(P), D.W->mapToGlobal(QPointF(P)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(D.W.get(), &E);
        QCoreApplication::sendPostedEvents();
    };
    int Step = 0;
    for (auto _ : State) {
        MoveTo(QPoint(400 + 7 * (Step % 100), 200 + 3 * (Step % 100)));
        ++Step;
    }
    // Ends where it began whatever the count of steps.
    MoveTo(QPoint(400, 200));
    State.counters["pixels"] = PixelsDigest(D);
}
BENCHMARK(BM_CrossHairMove)->Arg(0)->Unit(benchmark::kMillisecond);

// Every core taken by other work, as on a loaded machine: one process per core spinning at the
// same priority as this one, for as long as the guard lives (the children do nothing but loop;
// they are killed and reaped at its end).
class TAllCoresBusy {
public:
    TAllCoresBusy()
    {
        const long Cores = sysconf(_SC_NPROCESSORS_ONLN);
        for (long I = 0; I < Cores; ++I) {
            const pid_t Child = fork();
            if (Child == 0)
                for (;;)
                    asm volatile("" ::: "memory");
            if (Child > 0)
                FChildren.push_back(Child);
        }
    }
    ~TAllCoresBusy()
    {
        for (const pid_t Child : FChildren)
            kill(Child, SIGKILL);
        for (const pid_t Child : FChildren)
            waitpid(Child, nullptr, 0);
    }
    TAllCoresBusy(const TAllCoresBusy&) = delete;
    TAllCoresBusy& operator=(const TAllCoresBusy&) = delete;
    int Count() const { return int(FChildren.size()); }

private:
    std::vector<pid_t> FChildren;
};

// Scroll, zoom-out and repaint on the band pool while every core is busy: how the pool's
// threads wait for work decides here what the drawing costs. "main" gives the drawing thread's
// CPU per picture, "process" all of this process's threads' (also without the busy cores; the
// drawing thread's alone there is the plain benchmark's).
void RegisterAllCoresBusy()
{
    const std::pair<const char*, void (*)(benchmark::State&)> Steps[] = {
        {"BM_ScrollStep", BM_ScrollStep},
        {"BM_ZoomOutStep", BM_ZoomOutStep},
        {"BM_FullRepaint", BM_FullRepaint}};
    for (const auto& [Name, Step] : Steps)
        for (const bool Busy : {false, true})
            for (const bool Process : {false, true}) {
                if (!Busy && !Process)
                    continue;
                auto* B = benchmark::RegisterBenchmark(
                    (std::string(Name) + (Busy ? "AllCoresBusy/" : "/") +
                     (Process ? "process" : "main"))
                        .c_str(),
                    [Step, Busy](benchmark::State& State) {
                        std::optional<TAllCoresBusy> Burn;
                        if (Busy)
                            Burn.emplace();
                        Step(State);
                        State.counters["busy_processes"] = Burn ? Burn->Count() : 0;
                    });
                B->ArgName("tiles")->Arg(1)->Unit(benchmark::kMillisecond);
                if (Process)
                    B->MeasureProcessCPUTime();
            }
}
[[maybe_unused]] const bool AllCoresBusyRegistered = (RegisterAllCoresBusy(), true);

void BM_UpdatePageTabset1000(benchmark::State& State)
{
    BenchApplication("bench_docwindow");
    TDocWindow W;
    W.resize(1920, 1080);
    for (int I = 2; I <= 1000; ++I)
        W.NewPage(I, pf_Normal);
    for (auto _ : State)
        W.UpdatePageTabset();
    State.counters["pages"] = W.Drawing()->Pages()->Count();
    State.counters["target_ms"] = 5;
}
BENCHMARK(BM_UpdatePageTabset1000)->Unit(benchmark::kMillisecond);

} // namespace
