// The file container on a 100 MB project-like file (UTF-8 with mark, CR LF lines of record
// text): opening and splitting it into lines, plain and zipped, each line a string or a view
// into decoded blocks, beside `wc -l` on the same file, and writing it back both ways. Bytes per
// second count the file's content, not the archive.

#include "files/KvnFiles.h"

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr qsizetype ContentSize = 100 << 20;

// Record lines as a project file holds them: symbols, lines, texts with quoted values.
QByteArray ProjectContent()
{
    QByteArray text("\xEF\xBB\xBF");
    text.reserve(ContentSize + 256);
    for (int i = 0; text.size() < ContentSize; ++i) {
        const QByteArray n = QByteArray::number(i);
        switch (i % 4) {
        case 0:
            text += ".Symbol " + n + ",\"-K" + n + "\",\"Relais\"," + QByteArray::number(i * 2500) +
                    ",40000,0,1,0,\"=A1+S2\"\r\n";
            break;
        case 1:
            text += ".Line " + QByteArray::number(i * 2500) + ",40000," +
                    QByteArray::number(i * 2500 + 5000) + ",40000,1,0,0\r\n";
            break;
        case 2:
            text += ".Text \"Schütz " + n + " Größe\",1000,2000,0,2500,1\r\n";
            break;
        default:
            text += ".End\r\n";
        }
    }
    return text;
}

class TProjectFiles {
public:
    TProjectFiles()
    {
        FContent = ProjectContent();
        FPlain = FDir.filePath(QStringLiteral("plain.pro"));
        FZipped = FDir.filePath(QStringLiteral("zipped.pro"));
        QFile f(FPlain);
        if (!f.open(QIODevice::WriteOnly) || f.write(FContent) != FContent.size())
            qFatal("cannot write the benchmark file");
        f.close();
        FLines = QString::fromUtf8(FContent.mid(3)).split(QStringLiteral("\r\n"));
        FLines.removeLast();
        Write(FZipped, true);
    }

    int Write(const QString& AName, bool AZipped) const
    {
        TKvnFile file;
        if (file.CreateFile(AName) != kfOK)
            return -1;
        file.SetInZip(AZipped);
        file.SetBufSize(64 * 1024);
        for (const String& line : FLines)
            file.WriteLn(line);
        return file.CloseFile();
    }

    QTemporaryDir FDir;
    QByteArray FContent;
    QString FPlain;
    QString FZipped;
    QStringList FLines;
};

TProjectFiles& Files()
{
    static TProjectFiles files;
    return files;
}

// Each line a string (ReadLN), or a view into a block decoded at once (NextLine): no allocation
// per line.
void ReadAll(benchmark::State& state, const QString& AName, bool AViews)
{
    const qsizetype size = Files().FContent.size();
    qsizetype lines = 0;
    for (auto _ : state) {
        TKvnFile file;
        if (file.OpenFile(AName) != kfOK)
            state.SkipWithError("cannot open");
        String line;
        QStringView view;
        lines = 0;
        if (AViews) {
            while (file.NextLine(view))
                ++lines;
        } else {
            while (!file.Eof()) {
                file.ReadLN(line);
                ++lines;
            }
        }
        benchmark::DoNotOptimize(line);
        benchmark::DoNotOptimize(view);
    }
    if (lines != Files().FLines.size())
        state.SkipWithError("line count differs");
    state.SetBytesProcessed(state.iterations() * size);
    state.counters["lines/s"] =
        benchmark::Counter(double(lines) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_ReadPlainLineViews(benchmark::State& state)
{
    ReadAll(state, Files().FPlain, true);
}

void BM_ReadZippedLineViews(benchmark::State& state)
{
    ReadAll(state, Files().FZipped, true);
}

// The system's line count on the same file, for comparison.
void BM_WcLines(benchmark::State& state)
{
    for (auto _ : state) {
        QProcess wc;
        wc.start(QStringLiteral("wc"), {QStringLiteral("-l"), Files().FPlain});
        if (!wc.waitForFinished(-1) || wc.exitCode() != 0)
            state.SkipWithError("wc failed");
    }
    state.SetBytesProcessed(state.iterations() * Files().FContent.size());
}

void BM_ReadPlainAndSplitLines(benchmark::State& state)
{
    ReadAll(state, Files().FPlain, false);
}

void BM_ReadZippedAndSplitLines(benchmark::State& state)
{
    ReadAll(state, Files().FZipped, false);
}

void WriteAll(benchmark::State& state, bool AZipped)
{
    const QString name = Files().FDir.filePath(QStringLiteral("back.pro"));
    for (auto _ : state)
        if (Files().Write(name, AZipped) != kfOK)
            state.SkipWithError("cannot write");
    state.SetBytesProcessed(state.iterations() * Files().FContent.size());
}

void BM_WriteBackPlain(benchmark::State& state)
{
    WriteAll(state, false);
}

void BM_WriteBackZipped(benchmark::State& state)
{
    WriteAll(state, true);
}

} // namespace

BENCHMARK(BM_ReadPlainAndSplitLines)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ReadZippedAndSplitLines)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ReadPlainLineViews)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ReadZippedLineViews)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_WcLines)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_WriteBackPlain)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WriteBackZipped)->Unit(benchmark::kMillisecond)->Iterations(3);
