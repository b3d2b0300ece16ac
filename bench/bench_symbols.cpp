// Placed symbols: a page of 10,000 symbols drawn in both layer passes into a 1920 x 1080 buffer,
// whole and zoomed to a tenth of the page; copying them; binding them to a project's library
// types.
#include "model/DefTexts.h"
#include "model/DrawControl.h"
#include "model/Line.h"
#include "model/TextFont.h"
#include "platform/graphics/Canvas.h"
#include "symbols/Symbol.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace {

// 10,000 symbols in a 100 x 100 grid over an A3 page, 2 to 4 pins each, all on layer 1.
struct TPage {
    // Owns the symbols directly; no document page is involved in the drawing.
    std::vector<std::unique_ptr<TGdrSymbol>> Symbols;
    TPage()
    {
        LoadBenchFont();
        // Three types serve all 10,000 symbols in turn, so symbol 0 has 2 pins, symbol 1 has 3,
        // symbol 2 has 4 and symbol 3 has 2 again.
        TGdrLibType* Types[3] = {MakeBenchLibType("C:\\S\\P2.SYM", 2),
                                 MakeBenchLibType("C:\\S\\P3.SYM", 3),
                                 MakeBenchLibType("C:\\S\\P4.SYM", 4)};
        for (int I = 0; I < 10000; ++I) {
            auto S = std::make_unique<TGdrSymbol>(Types[I % 3], true, true);
            S->SymbolTexts()->SetName(QStringLiteral("-K%1").arg(I));
            S->SetLay(1);
            // Symbol 1234 stands in column 34 and row 12, at 144100, 38800. The last one lies at
            // 413850, 291100, still inside the page of 420000 by 297000.
            S->SetPosition({3000 + (I % 100) * 4150, 4000 + (I / 100) * 2900, 0});
            Symbols.push_back(std::move(S));
        }
    }
};

struct TBuffer {
    // Declared before DC, whose initializer takes the address of this bitmap's canvas; members are
    // built in the order of their declaration.
    TBitmap Bitmap{1920, 1080};
    TDrawControl DC{nullptr, &Bitmap.Canvas()};
    explicit TBuffer(bool Zoomed)
    {
        DC.SetBackColor(clWhite);
        DC.SetAllLaysVisible(1);
        if (Zoomed)
            DC.CurZoom = TLongRect{140000, 170000, 110300, 212000};
        // The zoom rectangle set above measures 42000 by 29700, a tenth of the page along each
        // side, so it holds the positions of about 100 symbols. The target is given by its last
        // pixels, 1919 and 1079.
        DC.SetParms(TRect{0, 0, 1919, 1079}, TLongPoint{420000, 297000}, !Zoomed, false);
    }
};

// Page and buffer are built before the loop and not timed. Each round calls Draw for every symbol,
// also when zoomed, so the zoomed run includes the cost of passing over symbols outside the view.
void DrawPage(benchmark::State& State, bool Zoomed)
{
    TPage Page;
    TBuffer Buffer(Zoomed);
    for (auto _ : State) {
        // Covers the picture of the round before, so each round draws onto the same background.
        Buffer.Bitmap.Canvas().FillRect(TRect{0, 0, 1920, 1080});
        for (const auto& S : Page.Symbols)
            S->Draw(&Buffer.DC);
        benchmark::DoNotOptimize(Buffer.Bitmap.Image().constBits());
    }
}

void BM_SymbolsPage10k(benchmark::State& State)
{
    DrawPage(State, false);
}
BENCHMARK(BM_SymbolsPage10k)->Unit(benchmark::kMillisecond);

void BM_SymbolsPage10kZoomedTenth(benchmark::State& State)
{
    DrawPage(State, true);
}
BENCHMARK(BM_SymbolsPage10kZoomedTenth)->Unit(benchmark::kMillisecond);

// One library type is shared by all symbols. The timed part holds the copy, the transfer of its
// parameters and also its destruction, as each copy is freed at the end of its step.
void BM_SymbolsCopyAndCopyParms100k(benchmark::State& State)
{
    LoadBenchFont();
    TGdrLibType* Type = MakeBenchLibType("C:\\S\\C.SYM", 3);
    std::vector<std::unique_ptr<TGdrSymbol>> Symbols;
    for (int I = 0; I < 100000; ++I)
        Symbols.push_back(std::make_unique<TGdrSymbol>(Type, true, true));
    for (auto _ : State) {
        for (const auto& S : Symbols) {
            std::unique_ptr<TGdrSymbol> C(S->Copy());
            C->CopyParms(S.get());
            benchmark::DoNotOptimize(C.get());
        }
    }
}
BENCHMARK(BM_SymbolsCopyAndCopyParms100k)->Unit(benchmark::kMillisecond);

// Each symbol starts on a type of its own set and is bound to the copy listed in the project. With
// 100,000 symbols over 2,000 types, each type is looked up 50 times a round.
void BM_SymbolsBindLibTypes100kOf2000(benchmark::State& State)
{
    TLibTypes Project;
    std::vector<TGdrLibType*> Own;
    for (int I = 0; I < 2000; ++I) {
        TGdrLibType* T = MakeBenchLibType(QStringLiteral("C:\\LIB\\S%1.SYM").arg(I), 2);
        T->AddRefCount(); // the symbols' own types outlive their rebinding
        Own.push_back(T);
        TGdrLibType* Listed = T->Copy();
        Listed->AddRefCount(); // as the project keeps them while pages change
        Project.DoAdd(Listed);
    }
    std::vector<std::unique_ptr<TGdrSymbol>> Symbols;
    for (int I = 0; I < 100000; ++I)
        Symbols.push_back(std::make_unique<TGdrSymbol>(Own[I % 2000], true, true));
    for (auto _ : State) {
        State.PauseTiming();
        // The round before left the symbols bound to the project's types. Without this reset,
        // later rounds would time symbols that are already bound.
        for (int I = 0; I < 100000; ++I)
            Symbols[I]->SetLibType(Own[I % 2000]);
        State.ResumeTiming();
        for (const auto& S : Symbols)
            S->CheckAndInsertLibType(&Project, nullptr);
    }
    // The list began with 2,000 types, so any growth means that a lookup missed.
    if (Project.Count() != 2000)
        State.SkipWithError("a library type was inserted instead of found");
    // The symbols go before the types they use. Then each AddRefCount from the set-up gets its
    // release, the list from its end so that the remaining indexes hold even if a release shortens
    // it.
    Symbols.clear();
    for (int I = Project.Count() - 1; I >= 0; --I)
        Project.LibType(I)->ReleaseRefCount(false);
    for (TGdrLibType* T : Own)
        T->ReleaseRefCount(true);
}
BENCHMARK(BM_SymbolsBindLibTypes100kOf2000)->Unit(benchmark::kMillisecond);

} // namespace
