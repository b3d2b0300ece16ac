// Contact figures: 1,000 relays with four contacts each (two of them placed, with addresses),
// drawn onto an A3 page in a 1920 x 1080 buffer.
#include "model/DefTexts.h"
#include "model/DrawControl.h"
#include "model/Line.h"
#include "platform/graphics/Canvas.h"
#include "symbols/Connection.h"
#include "symbols/ContactRef.h"
#include "symbols/Symbol.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Draws 1,000 contact figures into an off-screen buffer and times the clearing and drawing alone.
// Contact() builds four library types with the help of Line() and Defaults(), and the figures
// refer to these types and to symbols placed from two of them. All of this is made before the loop
// and released after it in reverse order, since the later objects point to the earlier ones.
const TDefTexts& Defaults()
{
    static TDefTexts D;
    return D;
}

TGdrLine* Line(std::initializer_list<T3DLongPoint> APoints)
{
    auto* L = new TGdrLine(5, ls_Solid, 250, 0, 0);
    for (const T3DLongPoint& P : APoints)
        L->AddLinePoint(P);
    return L;
}

// A contact 5 mm high with its two pins at the ends.
TGdrLibType* Contact(const QString& AName, const QString& APin1, const QString& APin2)
{
    auto* L = new TGdrLibType(AName);
    L->InsertLine(Line({{0, 2500, 0}, {0, 1000, 0}}));
    L->InsertLine(Line({{0, -2500, 0}, {0, -1000, 0}}));
    // The slanted blade starts at the lower stub and ends beside the upper one, which stops at y =
    // 1000. The 5 mm height spans 5000 units, so a unit is a micrometre.
    L->InsertLine(Line({{0, -1000, 0}, {-1500, 1200, 0}}));
    for (const auto& [Y, Name] : {std::pair{2500, APin1}, std::pair{-2500, APin2}}) {
        auto* C = new TConnection({0, Y, 0}, 0);
        C->InitPinTexts(&Defaults());
        C->PinTexts()->SetPinName(Name);
        L->InsertConnection(C);
    }
    L->CalculateSymbolRect();
    L->AddRefCount(); // the benchmark keeps them
    return L;
}

void BM_ContactFigures1000x4(benchmark::State& State)
{
    LoadBenchFont();
    TContactRefData Data;
    // Declared after Data, so it is destroyed first, while Data still exists.
    TCurrentContactRefSwitch InForce(&Data);
    TGdrLibType* Types[4] = {Contact("NO1.SYM", "13", "14"), Contact("NO2.SYM", "23", "24"),
                             Contact("NC1.SYM", "31", "32"), Contact("NC2.SYM", "41", "42")};
    TObject Page;
    std::vector<std::unique_ptr<TGdrSymbol>> Placed;
    std::vector<std::unique_ptr<TRefContactList>> Figures;
    for (int I = 0; I < 1000; ++I) {
        auto F = std::make_unique<TRefContactList>();
        for (TGdrLibType* T : Types)
            F->AddRefList(nullptr, T, String(), String(), 0, 1);
        // Types 0 and 2 are entered a second time as placed symbols, with a page and an address;
        // figure 7 gets 7.0 and 7.2.
        for (int K : {0, 2}) {
            Placed.push_back(std::make_unique<TGdrSymbol>(Types[K], true, false));
            F->AddRefList(&Page, Placed.back().get(), String(),
                          QStringLiteral("%1.%2").arg(I).arg(K), 0, 1);
        }
        // A grid of 40 columns and 25 rows, filled from the top. The last figure, I = 999, lands
        // at 406700, 16000, still within an A3 sheet of 420 by 297 mm.
        F->SetPosition({5000 + (I % 40) * 10300, 292000 - (I / 40) * 11500, 0});
        Figures.push_back(std::move(F));
    }
    TPageBuffer Buffer;
    TBitmap& Bitmap = Buffer.Bitmap;
    TDrawControl& DC = Buffer.DC;
    DC.SetAllLaysVisible(1);
    for (auto _ : State) {
        Bitmap.Canvas().FillRect(TRect{0, 0, 1920, 1080});
        for (const auto& F : Figures)
            F->Draw(&DC, 0);
        benchmark::DoNotOptimize(Bitmap.Image().constBits());
    }
    Figures.clear();
    Placed.clear();
    // Gives back the count taken in Contact(), once the figures and symbols are gone.
    for (TGdrLibType* T : Types)
        T->ReleaseRefCount(true);
}
BENCHMARK(BM_ContactFigures1000x4)->Unit(benchmark::kMillisecond);

} // namespace
