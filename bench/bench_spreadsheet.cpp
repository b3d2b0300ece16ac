// List files of the size of a large project's lists: a workbook of 100,000 cells (10,000 rows of
// 10 columns) written and read back, and a separated text list of 100,000 lines written and read.
// Targets: 600 ms to write the workbook, 400 ms to read it, 100 ms to write the text list.

#include "lists/ExcelIO.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int Columns = 10;

// Rows like those of a terminal or parts list: designations, articles, numbers kept as text.
TGrid ListGrid(int ARows, int AColumns)
{
    TGrid grid;
    grid.reserve(size_t(ARows));
    for (int r = 0; r < ARows; ++r) {
        TRow row;
        row.reserve(size_t(AColumns));
        for (int c = 0; c < AColumns; ++c)
            switch (c % 5) {
            case 0:
                row.push_back(QStringLiteral("=A%1+B%2-X%3").arg(r / 100).arg(r % 7).arg(c));
                break;
            case 1:
                row.push_back(QStringLiteral("%1").arg(r * 7 + c, 6, 10, QChar(u'0')));
                break;
            case 2:
                row.push_back(QStringLiteral("Terminal block 2.5 mm² grey, row %1").arg(r));
                break;
            case 3:
                row.push_back(QStringLiteral("%1-%2").arg(c).arg(r % 12 + 1));
                break;
            default:
                row.push_back(r % 3 == 0 ? String() : QStringLiteral("W%1").arg(r));
            }
        grid.push_back(std::move(row));
    }
    return grid;
}

struct TFolder {
    QTemporaryDir Dir;
    String File(const char* AName) const { return Dir.filePath(QString::fromLatin1(AName)); }
};

void BM_WorkbookWrite(benchmark::State& state)
{
    const TFolder folder;
    const TGrid grid = ListGrid(int(state.range(0)) / Columns, Columns);
    const String file = folder.File("list.xlsx");
    for (auto _ : state)
        WriteGridToExcel(file, grid, false, QStringLiteral("Terminals"));
    state.counters["cells"] = double(state.range(0));
}
BENCHMARK(BM_WorkbookWrite)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_WorkbookRead(benchmark::State& state)
{
    const TFolder folder;
    const String file = folder.File("list.xlsx");
    WriteGridToExcel(file, ListGrid(int(state.range(0)) / Columns, Columns), false,
                     QStringLiteral("Terminals"));
    for (auto _ : state) {
        TGrid read;
        if (!ReadExcelFile(file, read))
            state.SkipWithError("the workbook read as empty");
        benchmark::DoNotOptimize(read);
    }
    state.counters["cells"] = double(state.range(0));
}
BENCHMARK(BM_WorkbookRead)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_TextListWrite(benchmark::State& state)
{
    const TFolder folder;
    const TGrid grid = ListGrid(int(state.range(0)), 5);
    const String file = folder.File("list.txt");
    for (auto _ : state)
        WriteTextListFileAnsi(file, grid, u';');
    state.counters["lines"] = double(state.range(0));
}
BENCHMARK(BM_TextListWrite)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_TextListRead(benchmark::State& state)
{
    const TFolder folder;
    const String file = folder.File("list.txt");
    WriteTextListFileAnsi(file, ListGrid(int(state.range(0)), 5), u';');
    for (auto _ : state) {
        TGrid read;
        if (!ReadTextListFile(file, read, u';'))
            state.SkipWithError("the list was not read");
        benchmark::DoNotOptimize(read);
    }
    state.counters["lines"] = double(state.range(0));
}
BENCHMARK(BM_TextListRead)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
