// Laying out 100,000 texts: the rectangles of a text list of many pages' worth of texts (one and
// two lines, all origins and four directions), without and with a drawing context, and their
// column information.
#include "model/DrawControl.h"
#include "model/TextFont.h"
#include "model/Texts.h"
#include "platform/graphics/Canvas.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

namespace {

constexpr int TextCount = 100000;

// The same list for every benchmark: names, pin texts and two-line comments.
TTexts& Texts()
{
    // Built on the first call, which each benchmark makes before its loop, so the building is not
    // timed. The list is kept until the program ends and is never deleted.
    static TTexts* List = [] {
        LoadBenchFont();
        auto* L = new TTexts(TextCount);
        std::mt19937 Random(3);
        std::uniform_int_distribution<Integer> X(0, 420000), Y(0, 297000), N(1, 999);
        const char* const Forms[] = {"-K%1", "%1", "Motor %1^400 V", "X%1:13", "=G1+A2-Q%1"};
        const Integer Heights[] = {25, 35, 50};
        for (int I = 0; I < TextCount; ++I) {
            // The remainders mix the properties: text 7 gets the form "Motor %1^400 V", height 35,
            // direction 2700 and origin 7. The pattern repeats after 180 texts. Height and origin
            // are tied, since 9 is a multiple of 3: origin 0 always comes with height 25.
            const QString S = QString::fromLatin1(Forms[I % 5]).arg(N(Random));
            auto* T = new TGdrText(S, 0, Heights[I % 3], (I % 4) * 900, TTextOrigin(I % 9), 0,
                                   T3DLongPoint{X(Random), Y(Random), 0});
            T->SetTextType(tt_FreeText);
            L->InsertText(T);
        }
        return L;
    }();
    return *List;
}

void BM_TextRectangles100k(benchmark::State& State)
{
    TTexts& L = Texts();
    for (auto _ : State) {
        // Emptied in each round so that none starts with the rectangle of the one before.
        TLongRect R = EmptyLongRect();
        benchmark::DoNotOptimize(L.TextsLongRect(nullptr, true, false, true, R));
        benchmark::DoNotOptimize(R);
    }
    State.SetItemsProcessed(State.iterations() * TextCount);
}
BENCHMARK(BM_TextRectangles100k)->Unit(benchmark::kMillisecond);

void BM_TextRectanglesOnAPage100k(benchmark::State& State)
{
    TBitmap Bitmap(1920, 1080);
    TDrawControl DC(nullptr, &Bitmap.Canvas());
    // The pixel rectangle names the last pixel, 1919 by 1079, not the bitmap's size. The page size
    // equals the range the texts' positions are drawn from.
    DC.SetParms(TRect{0, 0, 1919, 1079}, TLongPoint{420000, 297000}, true, false);
    TTexts& L = Texts();
    for (auto _ : State) {
        TLongRect R = EmptyLongRect();
        benchmark::DoNotOptimize(L.TextsLongRect(&DC, true, false, true, R));
        benchmark::DoNotOptimize(R);
    }
    State.SetItemsProcessed(State.iterations() * TextCount);
}
BENCHMARK(BM_TextRectanglesOnAPage100k)->Unit(benchmark::kMillisecond);

void BM_TextColumnInfo100k(benchmark::State& State)
{
    TTexts& L = Texts();
    // One form in five contains the separator '^', so 20,000 of the texts have two lines.
    for (auto _ : State)
        for (int I = 0; I < L.Count(); ++I)
            benchmark::DoNotOptimize(L[I]->GetColumnInfo(nullptr, '^'));
    State.SetItemsProcessed(State.iterations() * TextCount);
}
BENCHMARK(BM_TextColumnInfo100k)->Unit(benchmark::kMillisecond);

} // namespace
