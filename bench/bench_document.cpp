// The project document on a generated project of 500 pages and 200,000 objects (symbols with
// pins, wires, texts): inserting objects with all nine events bound, copying pages, the page
// operations, the component-registry check and freeing the project.
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "document/ProjectGenerator.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/Texts.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// 500 pages of 400 objects: 160 symbols with 2-4 pins, 160 wires, 80 texts.
TGeneratedProjectShape FullShape()
{
    return TGeneratedProjectShape{};
}

struct TEventCounter {
    long long N = 0;
    void Handle(TObject*, TEventInfo*) { ++N; }
};

void BindAllEvents(TDrawing& D, TEventCounter& C)
{
    // The handler points at C, so the counter must live as long as the drawing can still raise an
    // event.
    const TNotifyEventObj H(&C, &TEventCounter::Handle);
    for (TNotifyEventObjMulticast* M :
         {&D.OnLineAddedMC(), &D.OnLineRemovedMC(), &D.OnTextAddedMC(), &D.OnTextRemovedMC(),
          &D.OnSymbolAddedMC(), &D.OnSymbolRemovedMC(), &D.OnSymbolChangedMC(), &D.OnPageAddedMC(),
          &D.OnPageRemovedMC()})
        M->Include(H);
}

// The objects of an unowned generated page, taken out of its lists.
struct TLooseObjects {
    std::vector<TGdrSymbol*> Symbols;
    std::vector<TGdrLine*> Lines;
    std::vector<TGdrText*> Texts;
};

// Collects the pointers first and then empties the lists, so that the caller can insert the same
// objects into another page. That needs Clear to leave the objects themselves alive. Until a page
// takes them, the returned lists hold plain pointers that free nothing.
TLooseObjects TakeObjects(TDocPage& APage)
{
    TLooseObjects R;
    for (int I = 0; I < APage.Symbols()->Count(); ++I)
        R.Symbols.push_back(APage.Symbols()->Symbol(I));
    for (int I = 0; I < APage.Lines()->Count(); ++I)
        R.Lines.push_back(APage.Lines()->Line(I));
    for (int I = 0; I < APage.Texts()->Count(); ++I)
        R.Texts.push_back(static_cast<TGdrText*>(APage.Texts()->GetItem(I)));
    APage.Symbols()->Clear();
    APage.Lines()->Clear();
    APage.Texts()->Clear();
    return R;
}

void BM_InsertObjectsWithEvents(benchmark::State& State)
{
    LoadBenchFont();
    const TGeneratedProjectShape Shape = FullShape();
    long long Objects = 0;
    for (auto _ : State) {
        State.PauseTiming();
        auto D = MakeGeneratedProject({0, 0, 0, 0, 0, false});
        TEventCounter Counter;
        BindAllEvents(*D, Counter);
        std::vector<std::unique_ptr<TDocPage>> Sources;
        std::vector<TLooseObjects> Loose;
        for (int I = 0; I < Shape.Pages; ++I) {
            Sources.emplace_back(MakeGeneratedPage(*D, Shape, String::number(I + 1)));
            Loose.push_back(TakeObjects(*Sources.back()));
            // The source page has already given up its objects, which wait in Loose. The project
            // gets its pages here, untimed, so the timed part is the insertion of objects alone.
            D->AddPage(Sources.back()->CreateBasePageCopy());
        }
        State.ResumeTiming();
        for (int I = 0; I < Shape.Pages; ++I) {
            TDocPage* P = D->Pages()->Page(I);
            for (TGdrSymbol* S : Loose[size_t(I)].Symbols)
                P->InsertSymbol(S);
            for (TGdrLine* L : Loose[size_t(I)].Lines)
                P->InsertLine(L);
            for (TGdrText* T : Loose[size_t(I)].Texts)
                P->InsertText(T);
        }
        State.PauseTiming();
        // The page additions before the timed part also reached the counter and are taken off:
        // 200,500 events less 500 pages leave the 200,000 inserted objects.
        Objects += Counter.N - Shape.Pages;
        // Freed by hand while the counter is still there: at the end of the block the counter,
        // declared later, would go before the drawing whose events point to it.
        D.reset();
        Sources.clear();
        State.ResumeTiming();
    }
    // The sum over all passes, which the library divides by the measured time.
    State.counters["objects/s"] = benchmark::Counter(double(Objects), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_InsertObjectsWithEvents)->Unit(benchmark::kMillisecond)->Iterations(3);

// Objects per page: 400 (160 symbols, 160 wires, 80 texts) or 10,000 (4,000 symbols of which
// 1,000 are joined to a wire as signal symbols, 4,000 wires, 2,000 texts).
void BM_CopyPage(benchmark::State& State)
{
    LoadBenchFont();
    TGeneratedProjectShape Shape;
    Shape.Pages = 1;
    const int N = int(State.range(0));
    Shape.SymbolsPerPage = Shape.WiresPerPage = N * 2 / 5;
    Shape.TextsPerPage = N / 5;
    Shape.SignalJoinedPerPage = N >= 10000 ? 1000 : 0;
    auto D = MakeGeneratedProject(Shape);
    for (auto _ : State) {
        // The copy is freed at the end of the pass with the clock running, so the figure covers
        // both making and freeing it.
        std::unique_ptr<TDocPage> C(D->Pages()->Page(0)->Copy());
        benchmark::DoNotOptimize(C.get());
    }
}
BENCHMARK(BM_CopyPage)->Arg(400)->Arg(10000)->Unit(benchmark::kMillisecond);

// The page operations on 500 empty pages numbered 1 to 500.
std::unique_ptr<TDrawing> NumberedProject()
{
    TGeneratedProjectShape Shape;
    Shape.SymbolsPerPage = Shape.WiresPerPage = Shape.TextsPerPage = 0;
    return MakeGeneratedProject(Shape);
}

void BM_InsertPageAtFront(benchmark::State& State)
{
    auto D = NumberedProject();
    for (auto _ : State) {
        auto* P = new TDocPage("1", "A3|ISOA", pt_Schematic, 1.0, 0, 2500, 0, 0, nullptr);
        D->InsertPageAt(P, 0, false, false); // the collision pass renumbers all 500 pages
        State.PauseTiming();
        // Untimed, and it brings the project back to 500 pages for the next pass.
        D->RemovePage(P, true);
        State.ResumeTiming();
    }
}
BENCHMARK(BM_InsertPageAtFront)->Unit(benchmark::kMillisecond);

void BM_MovePages(benchmark::State& State)
{
    auto D = NumberedProject();
    bool Back = false;
    for (auto _ : State) {
        // The two calls are a pair: 100 pages from index 50 moved up to 399 come to lie at 300 to
        // 399, where the second call fetches them and takes them back to 50. The project can
        // therefore be used again without being rebuilt.
        if (Back)
            D->MovePages(300, 50, 100);
        else
            D->MovePages(50, 399, 100);
        Back = !Back;
    }
}
BENCHMARK(BM_MovePages)->Unit(benchmark::kMillisecond);

void BM_RemovePages(benchmark::State& State)
{
    for (auto _ : State) {
        State.PauseTiming();
        // Made anew in each pass, because the timed call takes out the 250 pages at even indexes.
        auto D = NumberedProject();
        auto* Gone = new TDocPages(nullptr);
        for (int I = 0; I < 500; I += 2)
            Gone->Add(D->Pages()->Page(I));
        State.ResumeTiming();
        D->RemovePages(Gone, true);
        State.PauseTiming();
        // Frees the list but not its entries, which were left to RemovePages.
        Gone->FreeKeepObjects();
        D.reset();
        State.ResumeTiming();
    }
}
BENCHMARK(BM_RemovePages)->Unit(benchmark::kMillisecond);

// 200,000 symbols registered as components (400 per page).
void BM_CheckProjectComponents(benchmark::State& State)
{
    LoadBenchFont();
    TGeneratedProjectShape Shape;
    Shape.SymbolsPerPage = 400;
    Shape.WiresPerPage = Shape.TextsPerPage = 0;
    Shape.ManageComponents = true;
    auto D = MakeGeneratedProject(Shape);
    for (auto _ : State)
        benchmark::DoNotOptimize(D->CheckProjectComponentsAreOK(false));
}
BENCHMARK(BM_CheckProjectComponents)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FreeProject(benchmark::State& State)
{
    LoadBenchFont();
    for (auto _ : State) {
        State.PauseTiming();
        auto D = MakeGeneratedProject(FullShape());
        State.ResumeTiming();
        // The one timed statement. It leaves the pointer empty, so nothing remains to be freed at
        // the end of the block.
        D.reset();
    }
}
// The count is fixed because paused time does not count towards the library's minimum run time:
// left to choose, it could generate the whole project many times over.
BENCHMARK(BM_FreeProject)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
