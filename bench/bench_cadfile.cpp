// A generated project of 500 pages, 200,000 lines and 50,000 symbols of 100 library types (each
// symbol with its texts, pins and a reference) saved and loaded through the reader-writer on the
// program's definition, plain and zipped. One iteration is one whole save or load; the counters
// give the file size, MB/s of the file's content, record lines a second and the peak resident
// memory of the process.

#include "BenchSupport.h"
#include "files/KvnFiles.h"
#include "files/cadfile/CadFileServices.h"
#include "files/cadfile/IoCadFile.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/ProgramState.h"
#include "model/DefTexts.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "model/SymbolTexts.h"
#include "platform/rtl/SysUtils.h"
#include "project/document/DocPage.h"
#include "project/document/DocPages.h"
#include "project/document/Drawing.h"
#include "symbols/GeneratedLibType.h"
#include "symbols/LibType.h"
#include "symbols/Reference.h"
#include "symbols/Symbol.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

constexpr int Pages = 500;
constexpr int Types = 100;
constexpr int LinesPerPage = 400;
constexpr int SymbolsPerPage = 100;

std::unique_ptr<TDrawing> GeneratedProject()
{
    auto drawing = std::make_unique<TDrawing>(nullptr, nullptr, nullptr, nullptr, false, nullptr);
    std::vector<TGdrLibType*> types;
    for (int t = 0; t < Types; ++t)
        types.push_back(drawing->LibTypes()->InsertLibType(
            MakeGeneratedLibType(*drawing->DefTexts(), QStringLiteral("C:\\LIB\\T%1.SYM").arg(t),
                                 2 + t % 3),
            false));
    for (int p = 0; p < Pages; ++p) {
        auto* page = new TDocPage(QString::number(p + 1), QStringLiteral("A3|ISOA"), pt_Schematic,
                                  1.0, 0, 2500, 0, 0, nullptr);
        drawing->AddPage(page);
        for (int s = 0; s < SymbolsPerPage; ++s) {
            auto* symbol = new TGdrSymbol(types[size_t((p + s) % Types)], true, true);
            symbol->SymbolTexts()->SetName(QStringLiteral("-K%1").arg(p * SymbolsPerPage + s));
            symbol->SetLay(1);
            symbol->SetPosition({20000 + (s % 10) * 35000, 20000 + (s / 10) * 25000, 0});
            auto* reference = new TReference(symbol);
            reference->SetIORefType(rt_SingleRef);
            auto* text = new TRefText(QStringLiteral("%1.%2").arg(p + 2).arg(s % 10), 0, 250, 0,
                                      to_LB, 0, symbol->Position());
            text->SetTextType(tt_SingleRef);
            reference->SetIORefObject(text);
            symbol->SetReference(reference);
            page->InsertSymbol(symbol);
        }
        for (int l = 0; l < LinesPerPage; ++l) {
            auto* line = new TGdrLine(2, ls_Solid, 250, 0, 0);
            const Integer y = 10000 + l * 700;
            line->AddLinePoint({10000, y, 0});
            line->AddLinePoint({400000, y, 0});
            line->SetLay(1);
            line->SetElectrical(true);
            page->InsertLine(line);
        }
    }
    drawing->SetPageIndex(1);
    return drawing;
}

long PeakResidentKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The program folder is the benchmark's own (SYM.DEF and the language texts lie beside it); the
// settings live in a folder of their own. The program folder.
QString BesideTheProgram(const QTemporaryDir& AHome)
{
    const QString folder =
        QString::fromStdString(std::filesystem::read_symlink("/proc/self/exe").parent_path());
    SetProgramFolder(folder + u'/');
    SetHomeFolder(AHome.path() + u'/');
    bool failed = false;
    CreateGlobalSettings(failed);
    if (failed || !Defs())
        throw std::runtime_error("no settings for the benchmark");
    return ProgramFolder();
}

// Saves and loads go through the reader-writer's public operations, as the file commands do:
// buffered writing, the atomic write, line views, the steps after a load.
class TCadFileBench {
public:
    TCadFileBench()
        : FIo(QStringLiteral("DEF.SYM"), true, false, BesideTheProgram(FHome), QString()),
          FProject((LoadBenchFont(), GeneratedProject()))
    {
        SetSaveClock([] { return EncodeDate(2026, 3, 4) + EncodeTime(9, 15, 0, 0); });
        // Kept for comparing the written bytes between builds.
        if (qEnvironmentVariableIsSet("MRL_BENCH_KEEP_FILES")) {
            FHome.setAutoRemove(false);
            std::fprintf(stderr, "files in %s\n", qPrintable(FHome.path()));
        }
    }

    // Writes the project; the file's size.
    qint64 Save(bool AZipped)
    {
        Defs()->SetCompressProjectFiles(AZipped);
        String path = Path(AZipped);
        if (!FIo.SaveADataFile(path, FProject.get(), true, false, nullptr,
                               FProject->Pages()->Page(0)))
            throw std::runtime_error("the benchmark save failed");
        return QFileInfo(path).size();
    }

    // Reads the file into a new project.
    void Load(bool AZipped)
    {
        auto drawing =
            std::make_unique<TDrawing>(nullptr, nullptr, nullptr, nullptr, false, nullptr);
        bool paint = false;
        TFigurObject* type = nullptr;
        TDocPage* page = nullptr;
        if (!FIo.LoadDataFile(Path(AZipped), drawing.get(), true, 2500, paint, 0, true, false,
                              nullptr, type, page) ||
            drawing->Pages()->Count() != Pages)
            throw std::runtime_error("the benchmark load failed");
        FLoaded = std::move(drawing);
    }
    // The project the last load made goes, outside the measured time.
    void ForgetLoaded() { FLoaded.reset(); }

    // Counts the plain file's bytes and record lines (zipped files hold the same content), once a
    // plain save was made.
    void CountContent()
    {
        if (FContentBytes > 0)
            return;
        QFile file(Path(false));
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read the benchmark file");
        const QByteArray content = file.readAll();
        FContentBytes = content.size();
        FRecordLines = content.count('\n');
    }
    qint64 ContentBytes() const { return FContentBytes; }
    qint64 RecordLines() const { return FRecordLines; }

private:
    QString Path(bool AZipped) const
    {
        return FHome.filePath(AZipped ? QStringLiteral("zipped.pro") : QStringLiteral("plain.pro"));
    }

    QTemporaryDir FHome;
    TIoCadFile FIo;
    std::unique_ptr<TDrawing> FProject;
    std::unique_ptr<TDrawing> FLoaded;
    qint64 FContentBytes = 0;
    qint64 FRecordLines = 0;
};

TCadFileBench& Bench()
{
    static TCadFileBench bench;
    return bench;
}

// MB/s and record lines a second of the content, and the peak resident memory so far.
void SetCounters(benchmark::State& AState)
{
    Bench().CountContent();
    AState.SetBytesProcessed(AState.iterations() * Bench().ContentBytes());
    AState.counters["lines_per_s"] = benchmark::Counter(
        double(Bench().RecordLines()) * double(AState.iterations()), benchmark::Counter::kIsRate);
    AState.counters["peak_MiB"] = double(PeakResidentKiB()) / 1024;
}

void BM_Save(benchmark::State& AState, bool AZipped)
{
    Bench().Save(false);
    qint64 size = 0;
    for (auto _ : AState)
        size = Bench().Save(AZipped);
    AState.counters["file_MB"] = double(size) / 1e6;
    SetCounters(AState);
}

void BM_Load(benchmark::State& AState, bool AZipped)
{
    Bench().Save(false);
    Bench().Save(AZipped);
    for (auto _ : AState) {
        AState.PauseTiming();
        Bench().ForgetLoaded();
        AState.ResumeTiming();
        Bench().Load(AZipped);
    }
    SetCounters(AState);
}

// Whole saves and loads: wall time (the workers' CPU counted in the CPU time), three of each.
void WholeRuns(benchmark::internal::Benchmark* ABench)
{
    ABench->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime()->UseRealTime();
}

} // namespace

BENCHMARK_CAPTURE(BM_Save, plain, false)->Apply(WholeRuns);
BENCHMARK_CAPTURE(BM_Save, zipped, true)->Apply(WholeRuns);
BENCHMARK_CAPTURE(BM_Load, plain, false)->Apply(WholeRuns);
BENCHMARK_CAPTURE(BM_Load, zipped, true)->Apply(WholeRuns);
