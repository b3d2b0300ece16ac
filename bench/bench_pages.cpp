// A page and the project around it, on the generator's projects: finding the object at a point
// of a page of 2,000 symbols, 10,000 wires and 5,000 texts, drawing that page as a picture,
// reference texts from the rulers, the next free data-tag group among 1,000, and the project
// text search over 500 pages (every hit in turn, a miss to the end).
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "document/PageReference.h"
#include "document/ProjectGenerator.h"
#include "foundation/ProgramState.h"
#include "model/ApplicationData.h"
#include "model/GdrText.h"
#include "model/Texts.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <vector>

namespace {

// The paper sizes ("A3|ISOA") and the texts come from beside the program.
void UseProgramFolder()
{
    LoadBenchFont();
    const auto Folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    SetProgramFolder(QString::fromStdString(Folder.string()) + QStringLiteral("/"));
}

std::unique_ptr<TDrawing> BigPageProject()
{
    UseProgramFolder();
    TGeneratedProjectShape Shape;
    Shape.Pages = 1;
    Shape.SymbolsPerPage = 2000;
    Shape.WiresPerPage = 10000;
    Shape.TextsPerPage = 5000;
    return MakeGeneratedProject(Shape);
}

void BM_PosFindObject(benchmark::State& State)
{
    LoadBenchFont();
    auto D = BigPageProject();
    TDocPage* P = D->Pages()->Page(0);
    // The generator fills a grid of 10 mm cells, 20 to a row, from (20, 20) mm.
    std::mt19937 Random(11);
    std::uniform_int_distribution<Integer> X(15000, 225000), Y(15000, 5025000);
    std::vector<T3DLongPoint> Points(10000);
    for (T3DLongPoint& Pt : Points)
        Pt = {X(Random), Y(Random), 0};
    std::size_t I = 0;
    long long Hits = 0;
    for (auto _ : State) {
        TFindObjectData Data;
        Integer FindLay = -2;
        T3DLongPoint At = Points[I];
        Hits += P->PosFindObject(c_None, false, Data, FindLay, TSnap{d_XY, 500, false, {}}, 1, true,
                                 false, At, false) != nullptr;
        I = (I + 1) % Points.size();
    }
    State.counters["hit share"] = double(Hits) / double(State.iterations());
}
BENCHMARK(BM_PosFindObject)->Unit(benchmark::kMicrosecond)->Iterations(10000);

void BM_ImageDrawBigPage(benchmark::State& State)
{
    LoadBenchFont();
    auto D = BigPageProject();
    TDocPage* P = D->Pages()->Page(0);
    TPageBuffer Buffer;
    for (auto _ : State)
        P->ImageDraw(&Buffer.DC, 1920, 1080, true, false, true);
}
BENCHMARK(BM_ImageDrawBigPage)->Unit(benchmark::kMillisecond);

// 1,000,000 reference texts of positions spread over a page with both rulers, seen from
// another page.
void BM_GetRefString(benchmark::State& State)
{
    TGeneratedProjectShape Shape;
    Shape.Pages = 2;
    Shape.SymbolsPerPage = Shape.WiresPerPage = Shape.TextsPerPage = 0;
    auto D = MakeGeneratedProject(Shape);
    TDocPage* P = D->Pages()->Page(1);
    TPageReference& R = *P->PageReference();
    R.XRef()->SetActive(true);
    R.XRef()->SetFirstRef("1");
    R.XRef()->SetNumber(10);
    R.XRef()->SetSpacing(40000);
    R.YRef()->SetActive(true);
    R.YRef()->SetFirstRef("A");
    R.YRef()->SetNumber(6);
    R.YRef()->SetSpacing(30000);
    R.SetMainRef(mr_Horizontal);
    std::vector<T3DLongPoint> Points(1000);
    for (std::size_t I = 0; I < Points.size(); ++I)
        Points[I] = {Integer(I * 397 % 400000), Integer(I * 211 % 280000), 0};
    const TDocPage* From = D->Pages()->Page(0);
    for (auto _ : State) {
        String Result;
        for (int K = 0; K < 1000000; ++K) {
            P->GetRefString("123 %s.%s%s", tt_SingleRef, Result, Points[std::size_t(K) % 1000],
                            From, true);
            benchmark::DoNotOptimize(Result);
        }
    }
}
BENCHMARK(BM_GetRefString)->Unit(benchmark::kMillisecond);

void BM_NextFreeDataTagGrp(benchmark::State& State)
{
    TGeneratedProjectShape Shape;
    Shape.Pages = 1;
    Shape.SymbolsPerPage = Shape.WiresPerPage = Shape.TextsPerPage = 0;
    auto D = MakeGeneratedProject(Shape);
    TDocPage* P = D->Pages()->Page(0);
    // A text's tag holds groups up to 255; the groups beyond are recorded sub-drawings.
    for (Integer G = 1; G <= 255; ++G) {
        auto* T = new TGdrText(QStringLiteral("<a/@%1>").arg(G), 0, 250, 0, to_LB, 0, {0, 0, 0});
        T->SetTextType(tt_FreeText);
        T->SetDataTagNo();
        T->SetGroupNo(G);
        P->InsertText(T);
    }
    for (Integer G = 256; G <= 1000; ++G)
        P->ApplicationData()->WriteString("[DataTemplates]", QStringLiteral("Sec%1").arg(G), "s");
    Integer Next = 0;
    for (auto _ : State)
        benchmark::DoNotOptimize(Next = P->NextFreeDataTagGrp());
    State.counters["next"] = double(Next);
}
BENCHMARK(BM_NextFreeDataTagGrp)->Unit(benchmark::kMillisecond);

// The 500-page project: "Text 7" is in 11 free texts of each page ("Text 7", "Text 70" ...).
void BM_FindTextEveryHit(benchmark::State& State)
{
    auto D = MakeGeneratedProject(TGeneratedProjectShape{});
    long long Hits = 0;
    for (auto _ : State) {
        TFindTextRec R;
        R.FindText = "Text 7";
        R.TextType = tt_FreeText;
        R.FindMode = ft_All;
        while (D->FindText(R, nullptr))
            ++Hits;
    }
    State.counters["hits"] = double(Hits) / double(State.iterations());
}
BENCHMARK(BM_FindTextEveryHit)->Unit(benchmark::kMillisecond);

// Any text, no match: every symbol's texts and pins, every free text and title of 500 pages.
void BM_FindTextMiss(benchmark::State& State)
{
    auto D = MakeGeneratedProject(TGeneratedProjectShape{});
    for (auto _ : State) {
        TFindTextRec R;
        R.FindText = "nowhere";
        R.TextType = tt_None;
        R.FindMode = ft_All;
        R.ObjectTypeSet = -1;
        benchmark::DoNotOptimize(D->FindText(R, nullptr));
    }
}
BENCHMARK(BM_FindTextMiss)->Unit(benchmark::kMillisecond);

} // namespace
