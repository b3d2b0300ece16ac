// The launcher's file search over a generated tree of 20,000 folders and 200,000 files: a full
// search with a warm cache, the time until a match in the first folder listed is reported, and
// the time a stop takes to end a running search.

#include "tools/launcher/FileSearch.h"
#include "tools/launcher/ProgramSearchThread.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int TopFolders = 100;
constexpr int FoldersEach = 199; // 100 + 100 * 199 = 20,000 folders
constexpr int FilesPerFolder = 10;

void Touch(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0)
        qFatal("cannot create %s", path.constData());
    ::close(fd);
}

void FillFolder(const QByteArray& folder, int files)
{
    for (int f = 0; f < files; ++f)
        Touch(folder + "/file" + QByteArray::number(f) + ".dat");
}

// The tree, made once: "first.exe" in the start folder, "target.exe" in ten folders deep down.
class TTree {
public:
    TTree()
    {
        const QByteArray root = QFile::encodeName(FDir.path());
        Touch(root + "/first.exe");
        for (int t = 0; t < TopFolders; ++t) {
            const QByteArray top = root + "/top" + QByteArray::number(t);
            QDir().mkdir(QFile::decodeName(top));
            FillFolder(top, FilesPerFolder);
            for (int s = 0; s < FoldersEach; ++s) {
                const QByteArray sub = top + "/sub" + QByteArray::number(s);
                QDir().mkdir(QFile::decodeName(sub));
                FillFolder(sub, s == 0 && t % 10 == 9 ? FilesPerFolder - 1 : FilesPerFolder);
                if (s == 0 && t % 10 == 9)
                    Touch(sub + "/target.exe");
            }
        }
    }
    QString Root() const { return FDir.path(); }

private:
    QTemporaryDir FDir;
};

const TTree& Tree()
{
    static const TTree tree;
    return tree;
}

void BM_FullSearch(benchmark::State& state)
{
    const QStringList roots{Tree().Root()};
    std::atomic<bool> stop{false};
    TFileSearch(QStringLiteral("TARGET.EXE")).Run(roots, stop, [](const String&) {}); // warm
    std::int64_t entries = 0;
    int matches = 0;
    for (auto _ : state) {
        TFileSearch search(QStringLiteral("TARGET.EXE"));
        matches = 0;
        search.Run(roots, stop, [&](const String&) { ++matches; });
        entries = search.EntriesRead();
    }
    state.counters["entries"] = double(entries);
    state.counters["matches"] = matches;
}
BENCHMARK(BM_FullSearch)->Unit(benchmark::kMillisecond)->Iterations(5);

// From starting the search thread to the report of the match in the start folder.
void BM_FirstMatch(benchmark::State& state)
{
    const QStringList roots{Tree().Root()};
    for (auto _ : state) {
        TProgramSearchThread search(QStringLiteral("*.EXE"), roots, {});
        QElapsedTimer clock;
        std::atomic<qint64> firstNs{-1};
        QObject::connect(
            &search, &TProgramSearchThread::MatchesFound, &search,
            [&](const QStringList&) {
                qint64 none = -1;
                firstNs.compare_exchange_strong(none, clock.nsecsElapsed());
                search.Stop();
            },
            Qt::DirectConnection);
        clock.start();
        search.start();
        search.wait();
        state.SetIterationTime(double(firstNs.load()) / 1e9);
    }
}
BENCHMARK(BM_FirstMatch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// From asking a running search to stop to the end of its thread.
void BM_Stop(benchmark::State& state)
{
    const QStringList roots{Tree().Root()};
    for (auto _ : state) {
        TProgramSearchThread search(QStringLiteral("NOTHING.EXE"), roots, {});
        search.start();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (search.isFinished())
            state.SkipWithError("the search ended before it was stopped");
        QElapsedTimer clock;
        clock.start();
        search.StopAndWait();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_Stop)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
