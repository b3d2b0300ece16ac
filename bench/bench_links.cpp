// Property links over a page of 10,000 generated symbols and 20,000 lines: gathering the symbols
// into the symbol and symbol-text links, applying both back (no redraw), gathering the lines
// into the line link, and one presentation property read (the speed bars read them on every
// selection change).
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "document/ProjectGenerator.h"
#include "links/LineLink.h"
#include "links/SymbTextLink.h"
#include "links/SymbolLink.h"
#include "model/Lines.h"
#include "symbols/SymbolList.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct TLinkPage {
    TLinkPage()
    {
        Drawing = std::make_unique<TDrawing>(nullptr, nullptr, nullptr, nullptr, false, nullptr);
        TGeneratedProjectShape Shape;
        Shape.SymbolsPerPage = 10000;
        Shape.WiresPerPage = 20000;
        Shape.TextsPerPage = 0;
        Shape.Columns = 100;
        Page = new TDocPage("1", "A3|ISOA", pt_Schematic, 1.0, 0, 2500, 0, 0, nullptr);
        Drawing->AddPage(Page);
        FillGeneratedPage(*Drawing, *Page, Shape);
    }
    std::unique_ptr<TDrawing> Drawing;
    TDocPage* Page = nullptr;
};

TLinkPage& Fixture()
{
    static TLinkPage P;
    return P;
}

void BM_GatherSymbols(benchmark::State& state)
{
    TLinkPage& P = Fixture();
    TSymbolLink Symbols(P.Drawing.get());
    TSymbTextLink Texts;
    for (auto _ : state) {
        Symbols.GetSymbols(P.Page->Symbols());
        Texts.GetSymbols(P.Page->Symbols(), P.Page);
        benchmark::DoNotOptimize(Texts.Count());
    }
    state.counters["symbols"] = double(Symbols.Count());
}
BENCHMARK(BM_GatherSymbols)->Unit(benchmark::kMillisecond);

void BM_ApplySymbols(benchmark::State& state)
{
    TLinkPage& P = Fixture();
    TSymbolLink Symbols(P.Drawing.get());
    TSymbTextLink Texts;
    Symbols.GetSymbols(P.Page->Symbols());
    Texts.GetSymbols(P.Page->Symbols(), P.Page);
    // What a dialog over all of them changes: the protection, visibility and the type text.
    Symbols.SetAssignData(true);
    Symbols.SetProtect(true);
    Symbols.SetVisible(true);
    Texts.SetAssignData(true);
    Texts.SetTypeText("TYPE");
    for (auto _ : state) {
        Symbols.SetSymbols(P.Page->Symbols());
        Texts.SetSymbols(ns10, 1, P.Drawing.get(), P.Page->Symbols());
    }
}
BENCHMARK(BM_ApplySymbols)->Unit(benchmark::kMillisecond);

void BM_GatherLines(benchmark::State& state)
{
    TLinkPage& P = Fixture();
    TLineLink Link;
    for (auto _ : state) {
        Link.GetLines(P.Page->Lines());
        benchmark::DoNotOptimize(Link.Count());
    }
    state.counters["lines"] = double(Link.Count());
}
BENCHMARK(BM_GatherLines)->Unit(benchmark::kMillisecond);

void BM_PresentationRead(benchmark::State& state)
{
    TLineLink Link;
    Link.ChangePenWidth(350);
    for (auto _ : state)
        benchmark::DoNotOptimize(Link.StringPenWidth());
}
BENCHMARK(BM_PresentationRead)->Unit(benchmark::kMicrosecond);

} // namespace
