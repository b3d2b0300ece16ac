// The DXF exchange: building and saving a drawing of 200,000 entities as R2000 and reading it
// back, one straight piece through the line font, and a page of 5,000 patterned lines drawn.

#include "dxf/DwgDrawing.h"
#include "dxf/DxfIO.h"
#include "model/Line.h"
#include "model/LineFont.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace {

// Measures writing and reading a large DXF database, and drawing with patterned line styles.
// BuildDatabase supplies the same grid of lines to both exchange benchmarks: one builds and saves
// it in each iteration, the other serialises it once in memory and then parses those bytes
// repeatedly. The two line benchmarks don't use the database; they work on a page buffer, one
// calling the line font directly and the other drawing whole line objects.
constexpr int EntityCount = 200000;

std::unique_ptr<TDxfDatabase> BuildDatabase()
{
    auto Db = std::make_unique<TDxfDatabase>(AcadVerR2000);
    const int Model = Db->ModelSpaceIndex();
    // Room for all entities is reserved up front, so that adding them doesn't repeatedly regrow
    // the list.
    Db->Blocks[std::size_t(Model)].Entities.reserve(EntityCount);
    for (int I = 0; I < EntityCount; ++I) {
        TDbEntity E;
        // The type code, the kind name and the data variant are filled by hand and must all
        // describe the same kind of entity.
        E.Header.enttype = AD_ENT_LINE;
        E.KindName = QStringLiteral("LINE");
        // Lays 400 lines to a row, using integer division for the row: entity 401 starts at 5, 5
        // and ends at 9, 7.
        const double X = (I % 400) * 5.0, Y = (I / 400) * 5.0;
        E.Data = TLineData{{X, Y, 0}, {X + 4, Y + 2, 0}};
        Db->AddEntity(Model, std::move(E));
    }
    return Db;
}

void BuildAndSaveR2000(benchmark::State& State)
{
    QTemporaryDir Dir;
    for (auto _ : State) {
        // The drawing takes over the database it is given, so each iteration builds a new one and
        // the building is part of the time. Each save goes to the same file name.
        TACADDrawing D(BuildDatabase(), dcNewDrawing, AcadVerR2000);
        D.Save(Dir.filePath(QStringLiteral("big.dxf")));
    }
}
BENCHMARK(BuildAndSaveR2000)->Unit(benchmark::kMillisecond);

void ReadR2000(benchmark::State& State)
{
    QStringList Messages;
    // Written once to memory before the loop, so that neither building, writing nor disk access
    // enters the reading time.
    const QByteArray Bytes = WriteDxf(*BuildDatabase(), false, Messages);
    for (auto _ : State)
        benchmark::DoNotOptimize(ReadDxf(Bytes, QStringLiteral("big.dxf")));
}
BENCHMARK(ReadR2000)->Unit(benchmark::kMillisecond);

void ScaleFontPiece(benchmark::State& State)
{
    TPageBuffer Buffer;
    TLineFont Font(20000);
    Integer Repeats = 0, LastCp = 0, I = 0;
    bool Shift = false;
    for (auto _ : State) {
        const Integer Step = I++;
        Font.ScaleFont(Buffer.DC, 0, 0, 0, 20100 + (Step & 1023), 7000, 0, 1 + I % 10, 3, Repeats,
                       LastCp, Shift);
        benchmark::DoNotOptimize(Repeats);
    }
}
BENCHMARK(ScaleFontPiece);

void PatternedPage(benchmark::State& State)
{
    TPageBuffer Buffer;
    std::vector<std::unique_ptr<TGdrLine>> Lines;
    for (int I = 0; I < 5000; ++I) {
        // The line style cycles through the values 1 to 10, so each of them is used by 500 of the
        // lines.
        auto L = std::make_unique<TGdrLine>(3, TLineStyle(1 + I % 10), 250, 0, 0);
        // 50 lines to a row and 100 rows; each line has a level piece and a slanted one, so the
        // pattern has to pass a corner.
        const Integer X = (I % 50) * 8000, Y = (I / 50) * 2900;
        L->AddLinePoint({X, Y, 0});
        L->AddLinePoint({X + 5000, Y, 0});
        L->AddLinePoint({X + 7000, Y + 2000, 0});
        Lines.push_back(std::move(L));
    }
    for (auto _ : State)
        for (auto& L : Lines)
            L->Draw(&Buffer.DC);
}
BENCHMARK(PatternedPage)->Unit(benchmark::kMillisecond);

} // namespace
