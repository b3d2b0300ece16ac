// The DWG/DXF export of a generated project of 100 pages and 50,000 objects (100 symbols, 300
// wires and 100 texts a page): all pages as layers of one file (mode 1), and one file a page
// (mode 0).

#include "document/Drawing.h"
#include "document/ProjectGenerator.h"
#include "dwg/ExportDialog.h"
#include "dwg/ExportDriver.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <memory>

namespace {

std::unique_ptr<TDrawing> MakeExportProject()
{
    LoadBenchFont();
    TGeneratedProjectShape Shape;
    Shape.Pages = 100;
    Shape.SymbolsPerPage = 100;
    Shape.WiresPerPage = 300;
    Shape.TextsPerPage = 100;
    return MakeGeneratedProject(Shape);
}

void Export(benchmark::State& State, int Mode)
{
    const std::unique_ptr<TDrawing> Project = MakeExportProject();
    ShowDwgDxfExportDialogHook() = [Mode](const String&, TDrawing&, bool, TDwgExportChoice& C) {
        C.SaveMode = Mode;
        C.Version = 7;
        C.CodePage = QStringLiteral("ansi_1252");
        return true;
    };
    QTemporaryDir Dir;
    for (auto _ : State)
        if (ExportDrawingToDwgDxf(Dir.filePath(QStringLiteral("plan.dxf")), *Project, false,
                                  true) != 0)
            State.SkipWithError("the export failed");
    ShowDwgDxfExportDialogHook() = nullptr;
}

void AllPagesAsLayers(benchmark::State& State)
{
    Export(State, 1);
}
BENCHMARK(AllPagesAsLayers)->Unit(benchmark::kMillisecond);

void OneFilePerPage(benchmark::State& State)
{
    Export(State, 0);
}
BENCHMARK(OneFilePerPage)->Unit(benchmark::kMillisecond);

} // namespace
