// The mapping-file editor: a 60 MB ASCII DXF (480,000 entities, 5,000 blocks, 20,000 attribute
// definitions, 300 layers) read into the page lists beside the drawing source's own open of the
// same file and of its binary form, a map of 2,000 list names and 1,000 pairs saved and opened, and
// the marks of a 5,000-name drawing list after a drop.

#include "BenchDxfDrawing.h"

#include "dxf/DxfIO.h"
#include "plugins/dxfimport/source/DxfSource.h"
#include "tools/mapeditor/core/ACadFetch.h"
#include "tools/mapeditor/core/MapDocument.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// The drawing and its binary form, written once into MRL_BENCH_DXF (kept for later runs and for
// bench_dxf_read) or into a folder that lives as long as the program.
const String& LargeDrawing(bool ABinary = false)
{
    static QTemporaryDir Dir;
    static const String Folder = [] {
        const String Kept = qEnvironmentVariable("MRL_BENCH_DXF");
        const String F = Kept.isEmpty() ? Dir.path() : Kept;
        return BenchWriteLargeDxf(F) ? F : String();
    }();
    static const String Ascii = Folder + QStringLiteral("/large.dxf");
    static const String Binary = Folder + QStringLiteral("/large_binary.dxf");
    return ABinary ? Binary : Ascii;
}

void SourceOpen(benchmark::State& State)
{
    const String& File = LargeDrawing();
    for (auto _ : State)
        benchmark::DoNotOptimize(TDxfSourceDocument::Open(File));
    State.counters["MB"] = double(QFile(File).size()) / 1e6;
}
BENCHMARK(SourceOpen)->Unit(benchmark::kMillisecond);

void SourceOpenBinary(benchmark::State& State)
{
    const String& File = LargeDrawing(true);
    for (auto _ : State)
        benchmark::DoNotOptimize(TDxfSourceDocument::Open(File));
    State.counters["MB"] = double(QFile(File).size()) / 1e6;
}
BENCHMARK(SourceOpenBinary)->Unit(benchmark::kMillisecond);

void DrawingIntoTheLists(benchmark::State& State)
{
    const String& File = LargeDrawing();
    std::size_t Names = 0;
    for (auto _ : State) {
        const mapeditor::TDrawingLists L = mapeditor::ReadDrawingLists(File);
        Names = L.Blocks.size() + std::size_t(L.Attributes.size() + L.Layers.size());
        benchmark::DoNotOptimize(Names);
    }
    State.counters["names"] = double(Names);
}
BENCHMARK(DrawingIntoTheLists)->Unit(benchmark::kMillisecond);

// A map of 2,000 list names over the three list pages and 1,000 pairs over the value pages.
void FillMap(mapeditor::TMapFormData& AData)
{
    int N = 0;
    for (mapeditor::TListMapping* L : {&AData.Blocks, &AData.Attributes, &AData.LayerDefs})
        for (int R = 0; R < L->ReceiverCount() && N < 2000; ++R) {
            QStringList Items;
            for (int I = 0; I < 35 && N < 2000; ++I, ++N)
                Items << QStringLiteral("NAME;%1").arg(N);
            L->SetItems(R, Items);
        }
    for (auto& Page : AData.Pages) {
        mapeditor::TMapRows Rows;
        for (int I = 0; I < 250; ++I)
            Rows.emplace_back(String::number(I), QStringLiteral("%1|Value").arg(I % 15));
        Page.SetMappingsImport(Rows);
    }
}

void SaveMap(benchmark::State& State)
{
    QTemporaryDir Dir;
    mapeditor::TMapFormData Data;
    FillMap(Data);
    mapeditor::TMapDocument Doc(Data);
    const String Name = Dir.filePath(QStringLiteral("big.map"));
    for (auto _ : State)
        Doc.SaveFile(Name, false);
}
BENCHMARK(SaveMap)->Unit(benchmark::kMillisecond);

void OpenMap(benchmark::State& State)
{
    QTemporaryDir Dir;
    const String Name = Dir.filePath(QStringLiteral("big.map"));
    {
        mapeditor::TMapFormData Data;
        FillMap(Data);
        mapeditor::TMapDocument Doc(Data);
        Doc.SaveFile(Name, false);
    }
    mapeditor::TMapFormData Data;
    mapeditor::TMapDocument Doc(Data);
    for (auto _ : State)
        Doc.OpenFile(Name);
}
BENCHMARK(OpenMap)->Unit(benchmark::kMillisecond);

void MarksAfterADrop(benchmark::State& State)
{
    mapeditor::TMapFormData Data;
    FillMap(Data);
    QStringList Names;
    for (int I = 0; I < 5000; ++I)
        Names << QStringLiteral("NAME;%1|Prompt").arg(I * 2);
    for (auto _ : State) {
        State.PauseTiming();
        Data.Blocks.SetFromItems(Names);
        State.ResumeTiming();
        // The drop, then the marks the window repaints from.
        Data.Blocks.DropFromDrawing({4001, 4003, 4999}, 0);
        Data.Blocks.UpdateDimming();
    }
}
BENCHMARK(MarksAfterADrop)->Unit(benchmark::kMillisecond);

} // namespace
