// The document window on the offscreen platform, drawing area 1920 x 1080: a whole repaint of a
// page of 10,000 objects (1,500 symbols with pins and texts, 6,500 wires, 1,500 texts, 500 arcs),
// zoom and scroll steps, changing between two such pages, and the page tabs of 1,000 pages.
#include "BenchDenseWindow.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCryptographicHash>

#include <memory>

namespace {

// The low 48 bits of a digest of the drawn back buffer: a change made for speed must leave it as
// it was (compare the counter between builds, --benchmark_format=json shows it whole).
double PixelsDigest(TDenseWindow& D)
{
    const QImage& I = D.W->BackBuffer().Image();
    const QByteArray H = QCryptographicHash::hash(QByteArrayView(I.constBits(), I.sizeInBytes()),
                                                  QCryptographicHash::Sha1);
    quint64 V = 0;
    for (int K = 0; K < 6; ++K)
        V = V << 8 | quint8(H[K]);
    return double(V);
}

TDenseWindow& Dense()
{
    return BenchFixture<TDenseWindow>();
}

void BM_FullRepaint(benchmark::State& State)
{
    TDenseWindow& D = Dense();
    for (auto _ : State)
        D.W->FullScreenRedraw();
    State.counters["pixels"] = PixelsDigest(D);
    State.counters["objects"] = 10000;
    State.counters["area_px"] = double(D.DC().WinPixels.X) * D.DC().WinPixels.Y;
    State.counters["target_ms"] = 8;
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMillisecond)->Repetitions(5);

// One step in from the whole page, the view put back between steps.
void BM_ZoomInStep(benchmark::State& State)
{
    TDenseWindow& D = Dense();
    D.W->FullScreenRedraw();
    double Pixels = 0;
    for (auto _ : State) {
        D.W->ZoomIn();
        State.PauseTiming();
        Pixels = PixelsDigest(D);
        D.W->FullScreenRedraw();
        State.ResumeTiming();
    }
    State.counters["pixels"] = Pixels;
    State.counters["target_ms"] = 8;
}
BENCHMARK(BM_ZoomInStep)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_ZoomOutStep(benchmark::State& State)
{
    TDenseWindow& D = Dense();
    D.W->FullScreenRedraw();
    D.W->ZoomIn();
    D.W->ZoomIn();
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
    State.counters["target_ms"] = 8;
}
BENCHMARK(BM_ZoomOutStep)->Unit(benchmark::kMillisecond)->Repetitions(5);

// Half a view to the right and back, at two steps in from the whole page.
void BM_ScrollStep(benchmark::State& State)
{
    TDenseWindow& D = Dense();
    D.W->FullScreenRedraw();
    D.W->ZoomIn();
    D.W->ZoomIn();
    double Step = 0.5;
    for (auto _ : State) {
        D.W->HScroll(Step);
        Step = -Step;
    }
    // Scrolled back to where it began: the view two steps in.
    if (Step < 0)
        D.W->HScroll(Step);
    State.counters["pixels"] = PixelsDigest(D);
    State.counters["target_ms"] = 8;
}
BENCHMARK(BM_ScrollStep)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_ChangePage(benchmark::State& State)
{
    TDenseWindow& D = Dense();
    int Page = 2;
    for (auto _ : State) {
        D.W->ChangePage(Page, false, true);
        Page = 3 - Page;
    }
    if (Page == 2)
        D.W->ChangePage(2, false, true);
    State.counters["pixels"] = PixelsDigest(D);
    State.counters["target_ms"] = 10;
    D.W->ChangePage(1, false, false);
}
BENCHMARK(BM_ChangePage)->Unit(benchmark::kMillisecond)->Repetitions(5);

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
BENCHMARK(BM_UpdatePageTabset1000)->Unit(benchmark::kMillisecond)->Repetitions(5);

} // namespace
