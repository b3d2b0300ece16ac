// Net files for PCB layout programs in the shipped "Standard" definition: a board of 5,000
// components (PCB type, position and direction each) and 20,000 nets of four points, written
// whole and read back.
#include "connectivity/netfiles/NetFiles.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

namespace {

constexpr int Components = 5000;
constexpr int Nets = 20000;

struct TBoard {
    TBoard()
    {
        BenchBesideTheProgram();
        for (int c = 0; c < Components; ++c) {
            TNetFileComp comp;
            comp.Name = QStringLiteral("U%1").arg(c + 1);
            comp.Type = QStringLiteral("Relay %1").arg(c % 40);
            comp.Article = QStringLiteral("ART-%1").arg(c % 300);
            comp.HasMecData = true;
            comp.PcbType = QStringLiteral("DIL%1").arg(8 + 2 * (c % 10));
            comp.X = 2540 * (c % 100);
            comp.Y = 2540 * (c / 100);
            comp.Direction = 900 * (c % 4);
            comp.PosValid = true;
            Content.Comps.push_back(comp);
        }
        for (int n = 0; n < Nets; ++n) {
            TNetFileNet net{QStringLiteral("N%1").arg(n + 1), {}};
            for (int p = 0; p < 4; ++p)
                net.Points.push_back(
                    {QStringLiteral("U%1").arg((n * 7 + p * 1013) % Components + 1),
                     QString::number(p + 1 + n % 12), String()});
            Content.Nets.push_back(std::move(net));
        }
        File = Folder.filePath(QStringLiteral("board.net"));
    }
    TNetFileContent Content;
    QTemporaryDir Folder;
    QString File;
};

TBoard& Board()
{
    return BenchFixture<TBoard>();
}

void BM_WriteNetFile(benchmark::State& State)
{
    TBoard& board = Board();
    String error;
    for (auto _ : State)
        if (!WriteNetListFile(board.Content, board.File, QStringLiteral("Standard"), {}, error))
            State.SkipWithError(qPrintable(error));
}
BENCHMARK(BM_WriteNetFile)->Unit(benchmark::kMillisecond);

void BM_ReadNetFile(benchmark::State& State)
{
    TBoard& board = Board();
    String error;
    if (!WriteNetListFile(board.Content, board.File, QStringLiteral("Standard"), {}, error)) {
        State.SkipWithError(qPrintable(error));
        return;
    }
    std::size_t nets = 0;
    for (auto _ : State) {
        TNetFileContent read;
        if (!ReadNetListFile(QStringLiteral("Standard"), board.File, read, nullptr, error))
            State.SkipWithError(qPrintable(error));
        nets = read.Nets.size();
    }
    State.counters["nets"] = double(nets);
}
BENCHMARK(BM_ReadNetFile)->Unit(benchmark::kMillisecond);

} // namespace
