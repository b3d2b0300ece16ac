// Drawing into a 1920 x 1080 back buffer: line segments through the drawing context and texts
// in the stroke font, as a full page of a diagram draws them.
#include "model/CanvasRoutines.h"
#include "model/DrawControl.h"
#include "model/TextFont.h"
#include "platform/graphics/BandPool.h"
#include "platform/graphics/Canvas.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

namespace {

TTextFont& Font()
{
    if (!TextFont()) {
        auto F = std::make_unique<TTextFont>();
        const auto Folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
        F->FontData()->LoadFromFile(QString::fromStdString((Folder / "KVNFONT.DAT").string()));
        F->FontChanged();
        SetTextFont(std::move(F));
    }
    return *TextFont();
}

// 100,000 segments of about 15 pixels scattered over the page, start and end in turn.
std::vector<T3DLongPoint> ScatteredSegments()
{
    std::mt19937 Random(1);
    std::uniform_int_distribution<Integer> X(0, 420000), Y(0, 297000), D(-5000, 5000);
    std::vector<T3DLongPoint> Ends;
    for (int i = 0; i < 100000; ++i) {
        const T3DLongPoint A{X(Random), Y(Random), 0};
        Ends.push_back(A);
        Ends.push_back(T3DLongPoint{A.X + D(Random), A.Y + D(Random), 0});
    }
    return Ends;
}

void BM_LineSegments100k(benchmark::State& State)
{
    TPageBuffer Page;
    const std::vector<T3DLongPoint> Ends = ScatteredSegments();
    TCanvas& C = Page.Bitmap.Canvas();
    for (auto _ : State) {
        for (size_t i = 0; i < Ends.size(); i += 2)
            DrawCanvasLine(C, Page.DC.ScrXY(Ends[i]), Page.DC.ScrXY(Ends[i + 1]));
        benchmark::DoNotOptimize(Page.Bitmap.Image().constBits());
    }
}
BENCHMARK(BM_LineSegments100k)->Unit(benchmark::kMillisecond);

// The same segments as pixels, drawn in horizontal bands on the shared pool of drawing threads,
// each band walking every segment on its own canvas: one band is the one-thread drawing. The
// second argument is the pen width (3: a zoomed page's strokes).
void BM_LineSegments100kInBands(benchmark::State& State)
{
    TPageBuffer Page;
    std::vector<TPoint> Ends;
    for (const T3DLongPoint& P : ScatteredSegments())
        Ends.push_back(Page.DC.ScrXY(P));
    // The bands write into the bitmap's own bits, as its canvas does.
    QImage& Image = const_cast<QImage&>(Page.Bitmap.Image());
    const TRect Area{0, 0, Image.width(), Image.height()};
    const int Bands = int(State.range(0));
    const Integer Width = Integer(State.range(1));
    for (auto _ : State) {
        DrawInBands(Image, Area, Bands, &TBandPool::Shared(), [&](TCanvas& C, int) {
            C.Pen().SetWidth(Width);
            for (size_t i = 0; i < Ends.size(); i += 2)
                DrawCanvasLine(C, Ends[i], Ends[i + 1]);
        });
        benchmark::DoNotOptimize(Image.constBits());
    }
    State.counters["threads"] = std::min(Bands, TBandPool::Shared().Threads());
}
BENCHMARK(BM_LineSegments100kInBands)
    ->ArgsProduct({{1, 2, 4, 8}, {1, 3}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_StrokeTexts10k(benchmark::State& State)
{
    TPageBuffer Page;
    TTextFont& F = Font();
    std::mt19937 Random(2);
    std::uniform_int_distribution<Integer> X(0, 400000), Y(0, 290000), N(1, 99);
    std::vector<std::pair<QString, T3DLongPoint>> Texts;
    for (int i = 0; i < 10000; ++i)
        Texts.emplace_back(QStringLiteral("-K%1:%2").arg(N(Random)).arg(N(Random) % 20),
                           T3DLongPoint{X(Random), Y(Random), 0});
    for (auto _ : State) {
        for (const auto& [Text, Pos] : Texts) {
            F.ScaleFont(&Page.DC, 0, 0, 25, 0, false, false);
            F.SetPen(Page.DC, clBlack, false);
            Page.DC.DrawText(Text, F.StartPoint(&Page.DC, to_LB, Text, false, Pos, 0));
        }
        benchmark::DoNotOptimize(Page.Bitmap.Image().constBits());
    }
}
BENCHMARK(BM_StrokeTexts10k)->Unit(benchmark::kMillisecond);

} // namespace
