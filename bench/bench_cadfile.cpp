// A generated project of 500 pages, 200,000 lines and 50,000 symbols of 100 library types (each
// symbol with its texts, pins and a reference) saved and loaded through the reader-writer on the
// program's definition, plain and zipped. One iteration is one whole save or load; the counters
// give the file size, MB/s of the file's content, record lines a second and the peak resident
// memory of the process. Beside them: zlib alone inflating the zipped file's entry (the zipped
// load's yardstick), and one load's peak memory against what the loaded project holds after it.
// Each figure carries its target as a counter ("target_s", "target_ratio").

#include "BenchSupport.h"
#include "cadfile/CadFileServices.h"
#include "cadfile/IoCadFile.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "files/KvnFiles.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/ProgramState.h"
#include "model/DefTexts.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "model/SymbolTexts.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/GeneratedLibType.h"
#include "symbols/LibType.h"
#include "symbols/Reference.h"
#include "symbols/Symbol.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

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

// A field of /proc/self/status in KiB ("VmRSS", "VmHWM").
long StatusKiB(const char* AField)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t n = std::strlen(AField);
    while (std::getline(status, line))
        if (line.compare(0, n, AField) == 0 && line.size() > n && line[n] == ':')
            return std::stol(line.substr(n + 1));
    throw std::runtime_error("no memory figures in /proc/self/status");
}

// Starts the process's peak resident memory anew from what it holds now.
void ResetPeakResident()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    if (!clear.flush())
        throw std::runtime_error("cannot reset the peak resident memory");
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
    // The project the last load made, saved at one time to one name: its bytes.
    QByteArray SavedLoaded()
    {
        // 2026-12-01 12:00.
        SetSaveClock([] { return TDateTime(46357.5); });
        const auto back = qScopeGuard([] { SetSaveClock(nullptr); });
        Defs()->SetCompressProjectFiles(false);
        String path = FHome.filePath(QStringLiteral("loaded.pro"));
        if (!FLoaded || !FIo.SaveADataFile(path, FLoaded.get(), true, false, nullptr,
                                           FLoaded->Pages()->Page(0)))
            throw std::runtime_error("the loaded project could not be saved");
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read the loaded project's file");
        return file.readAll();
    }
    int PagesOnWorkers() const { return FIo.PagesLoadedOnWorkers(); }
    int PagesAsBytes() const { return FIo.PagesTakenAsBytes(); }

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

    // The zipped file's bytes, read once.
    const QByteArray& ZippedFile()
    {
        if (FZipped.isEmpty()) {
            QFile file(Path(true));
            if (!file.open(QIODevice::ReadOnly))
                throw std::runtime_error("cannot read the zipped benchmark file");
            FZipped = file.readAll();
        }
        return FZipped;
    }

    // Both files have one name, each in a folder of its own: the project's first record holds
    // the path it was saved to, so the zipped entry is the plain file byte for byte.
    QString Path(bool AZipped) const
    {
        const QString folder = FHome.filePath(AZipped ? QStringLiteral("z") : QStringLiteral("p"));
        QDir().mkpath(folder);
        return folder + QStringLiteral("/project.pro");
    }

private:
    QTemporaryDir FHome;
    TIoCadFile FIo;
    std::unique_ptr<TDrawing> FProject;
    std::unique_ptr<TDrawing> FLoaded;
    QByteArray FZipped;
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

// The file's bytes as the last save left them.
QByteArray SavedBytes(bool AZipped)
{
    QFile file(Bench().Path(AZipped));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the saved benchmark file");
    return file.readAll();
}

// Argument: the threads that format the pages (1: the saving thread alone; 0: one a processor
// up to 8). "same_bytes" is 1 when the file equals the one the saving thread alone writes.
void BM_Save(benchmark::State& AState, bool AZipped)
{
    TIoCadFile::SetPageSaveThreads(1);
    Bench().Save(false);
    Bench().Save(AZipped);
    const QByteArray alone = SavedBytes(AZipped);
    TIoCadFile::SetPageSaveThreads(int(AState.range(0)));
    qint64 size = 0;
    for (auto _ : AState)
        size = Bench().Save(AZipped);
    AState.counters["same_bytes"] = SavedBytes(AZipped) == alone ? 1 : 0;
    AState.counters["threads"] = TIoCadFile::PageSaveThreads();
    TIoCadFile::SetPageSaveThreads(0);
    AState.counters["file_MB"] = double(size) / 1e6;
    AState.counters["target_s"] = 0.55;
    SetCounters(AState);
}

// Argument: the threads that decode the pages (1: the loading thread alone; 0: one a processor
// up to 8). "same_project" is 1 when the project loaded saves the bytes of the one the loading
// thread alone reads; "pages_on_workers" counts the pages the workers gave in the last load.
void BM_Load(benchmark::State& AState, bool AZipped)
{
    Bench().Save(false);
    Bench().Save(AZipped);
    TIoCadFile::SetPageLoadThreads(1);
    Bench().Load(AZipped);
    const QByteArray alone = Bench().SavedLoaded();
    TIoCadFile::SetPageLoadThreads(int(AState.range(0)));
    for (auto _ : AState) {
        AState.PauseTiming();
        Bench().ForgetLoaded();
        AState.ResumeTiming();
        Bench().Load(AZipped);
    }
    AState.counters["pages_on_workers"] = Bench().PagesOnWorkers();
    AState.counters["pages_as_bytes"] = Bench().PagesAsBytes();
    AState.counters["same_project"] = Bench().SavedLoaded() == alone ? 1 : 0;
    AState.counters["threads"] = TIoCadFile::PageLoadThreads();
    // Back to the default: one a processor.
    TIoCadFile::SetPageLoadThreads(0);
    // Plain: 0.55 s; zipped: 1.3 times zlib alone (BM_InflateZippedAlone).
    if (!AZipped)
        AState.counters["target_s"] = 0.55;
    SetCounters(AState);
}

// The open alone: the file read, or its entry unpacked, into memory and its encoding found. The
// rest of a load is the same for both, so what a zipped load costs beyond a plain one is here.
void BM_Open(benchmark::State& AState, bool AZipped)
{
    Bench().Save(false);
    Bench().Save(AZipped);
    const String path = Bench().Path(AZipped);
    for (auto _ : AState) {
        // Freeing the last open's memory is not the open's.
        AState.PauseTiming();
        auto file = std::make_unique<TKvnFile>();
        AState.ResumeTiming();
        if (file->OpenFile(path, false) != kfOK)
            throw std::runtime_error("the benchmark open failed");
        AState.PauseTiming();
        file.reset();
        AState.ResumeTiming();
    }
}

// zlib alone: the deflated data of the archive's first entry inflated into one buffer of the
// entry's size (its local header's), as a load needs it whole.
void BM_InflateZippedAlone(benchmark::State& AState)
{
    Bench().Save(false);
    Bench().Save(true);
    Bench().CountContent();
    const QByteArray& zip = Bench().ZippedFile();
    const auto* bytes = reinterpret_cast<const unsigned char*>(zip.constData());
    const auto le16 = [&](int at) { return unsigned(bytes[at]) | unsigned(bytes[at + 1]) << 8; };
    if (zip.size() < 30 || std::memcmp(bytes, "PK\3\4", 4) != 0 || le16(8) != Z_DEFLATED)
        throw std::runtime_error("the zipped benchmark file has no deflated first entry");
    const qsizetype data = 30 + qsizetype(le16(26)) + qsizetype(le16(28));
    const std::size_t inflated = std::size_t(le16(22)) | std::size_t(le16(24)) << 16;
    std::string out(inflated, '\0');
    for (auto _ : AState) {
        z_stream z{};
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
            throw std::runtime_error("inflateInit2 failed");
        z.next_in = const_cast<unsigned char*>(bytes + data);
        z.avail_in = uInt(zip.size() - data);
        z.next_out = reinterpret_cast<unsigned char*>(out.data());
        z.avail_out = uInt(out.size());
        const int status = inflate(&z, Z_FINISH);
        const uLong produced = z.total_out;
        inflateEnd(&z);
        if (status != Z_STREAM_END || produced != out.size())
            throw std::runtime_error("the zipped benchmark file did not inflate to its content");
        benchmark::DoNotOptimize(out.data());
    }
    AState.SetBytesProcessed(AState.iterations() * qint64(inflated));
}

// One load's peak resident memory above what the process held before it, against what the
// loaded project holds once the load is done (target: at most 1.5 times).
void BM_LoadMemory(benchmark::State& AState, bool AZipped)
{
    Bench().Save(false);
    Bench().Save(AZipped);
    double held = 0, peak = 0;
    for (auto _ : AState) {
        AState.PauseTiming();
        Bench().ForgetLoaded();
        malloc_trim(0);
        const long before = StatusKiB("VmRSS");
        ResetPeakResident();
        AState.ResumeTiming();
        Bench().Load(AZipped);
        AState.PauseTiming();
        peak = double(StatusKiB("VmHWM") - before) / 1024;
        // What the allocator keeps of freed blocks is not the project's.
        malloc_trim(0);
        held = double(StatusKiB("VmRSS") - before) / 1024;
        AState.ResumeTiming();
    }
    AState.counters["held_MiB"] = held;
    AState.counters["load_peak_MiB"] = peak;
    AState.counters["peak_per_held"] = held > 0 ? peak / held : 0;
    AState.counters["target_ratio"] = 1.5;
}

// Whole saves and loads: wall time (the workers' CPU counted in the CPU time), three of each.
void WholeRuns(benchmark::internal::Benchmark* ABench)
{
    ABench->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime()->UseRealTime();
}

} // namespace

BENCHMARK_CAPTURE(BM_Save, plain, false)->ArgName("threads")->Arg(1)->Arg(0)->Apply(WholeRuns);
BENCHMARK_CAPTURE(BM_Save, zipped, true)->ArgName("threads")->Arg(1)->Arg(0)->Apply(WholeRuns);
BENCHMARK_CAPTURE(BM_Load, plain, false)->ArgName("threads")->Arg(1)->Arg(0)->Apply(WholeRuns);
BENCHMARK_CAPTURE(BM_Load, zipped, true)->ArgName("threads")->Arg(1)->Arg(0)->Apply(WholeRuns);
// The CPU time is the opening thread's own (the CRC and mapping threads' work not counted).
BENCHMARK_CAPTURE(BM_Open, plain, false)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Open, zipped, true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->UseRealTime();
BENCHMARK(BM_InflateZippedAlone)->Apply(WholeRuns);
BENCHMARK_CAPTURE(BM_LoadMemory, plain, false)->Apply(WholeRuns);
BENCHMARK_CAPTURE(BM_LoadMemory, zipped, true)->Apply(WholeRuns);
