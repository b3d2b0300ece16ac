// A generated project of 500 pages, 200,000 lines and 50,000 symbols of 100 library types (each
// symbol with its texts, pins and a reference) saved and loaded through the reader-writer on the
// program's definition, plain and zipped. One iteration is one whole save or load; the counters
// give the file size, MB/s of the file's content, record lines a second and the peak resident
// memory of the process.

#include "BenchSupport.h"
#include "files/KvnFiles.h"
#include "files/cadfile/IoCadFile.h"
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

#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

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

// The program folder is the benchmark's own: SYM.DEF and the language texts lie beside it.
QString BesideTheProgram()
{
    const QString folder =
        QString::fromStdString(std::filesystem::read_symlink("/proc/self/exe").parent_path());
    SetProgramFolder(folder + u'/');
    return ProgramFolder();
}

class TCadFileBench {
public:
    TCadFileBench()
        : FIo(QStringLiteral("DEF.SYM"), true, false, BesideTheProgram(), QString()),
          FProject((LoadBenchFont(), GeneratedProject()))
    {}

    // Writes the project; the file's size.
    qint64 Save(bool AZipped)
    {
        const QString path = Path(AZipped);
        TKvnFile file;
        file.SetInZip(AZipped);
        if (file.CreateFile(path) != kfOK)
            throw std::runtime_error("cannot create the benchmark file");
        FIo.SetkvnFile(&file);
        FIo.SetDrawing(FProject.get());
        FIo.SetCurPage(FProject->Pages()->Page(0));
        FIo.SetSaveFileName(path);
        FIo.SaveDateTime = DateTimeToFileDate(EncodeDate(2026, 3, 4) + EncodeTime(9, 15, 0, 0));
        FIo.DecodeAndSaveData(FIo.GetIoDataType(io_SchematicData));
        FIo.SetkvnFile(nullptr);
        if (FIo.IoErrorNo() != 0 || file.CloseFile() != kfOK)
            throw std::runtime_error("the benchmark save failed");
        return QFileInfo(path).size();
    }

    // Reads the file into a new project; the record lines read.
    qint64 Load(bool AZipped, qint64& AContentBytes)
    {
        TKvnFile file;
        if (file.OpenFile(Path(AZipped)) != kfOK)
            throw std::runtime_error("cannot open the benchmark file");
        auto drawing =
            std::make_unique<TDrawing>(nullptr, nullptr, nullptr, nullptr, false, nullptr);
        FIo.InitObjectData();
        FIo.SetDrawing(drawing.get());
        FIo.SetCurPage(nullptr);
        FIo.SetkvnFile(&file);
        FIo.LoadedDrawingVersion = QStringLiteral("V17.0");
        qint64 lines = 0;
        AContentBytes = 0;
        QString line;
        while (!file.Eof() && file.ReadLN(line) == kfOK) {
            AContentBytes += line.size() + 2;
            ++lines;
            FIo.SetCurrentLine(line);
            FIo.DecodeFileData();
        }
        FIo.ProcessAfterLoad();
        FIo.SetkvnFile(nullptr);
        if (drawing->Pages()->Count() != Pages)
            throw std::runtime_error("the benchmark load lost pages");
        FLoaded = std::move(drawing);
        return lines;
    }
    // The project the last load made goes, outside the measured time.
    void ForgetLoaded() { FLoaded.reset(); }

private:
    QString Path(bool AZipped) const
    {
        return FDir.filePath(AZipped ? QStringLiteral("zipped.pro") : QStringLiteral("plain.pro"));
    }

    QTemporaryDir FDir;
    TIoCadFile FIo;
    std::unique_ptr<TDrawing> FProject;
    std::unique_ptr<TDrawing> FLoaded;
};

TCadFileBench& Bench()
{
    static TCadFileBench bench;
    return bench;
}

void BM_Save(benchmark::State& AState, bool AZipped)
{
    qint64 size = 0;
    for (auto _ : AState)
        size = Bench().Save(AZipped);
    AState.counters["file_MB"] = double(size) / 1e6;
    AState.counters["peak_MiB"] = double(PeakResidentKiB()) / 1024;
}

void BM_Load(benchmark::State& AState, bool AZipped)
{
    Bench().Save(AZipped);
    qint64 lines = 0;
    qint64 bytes = 0;
    for (auto _ : AState) {
        AState.PauseTiming();
        Bench().ForgetLoaded();
        AState.ResumeTiming();
        lines = Bench().Load(AZipped, bytes);
    }
    AState.SetBytesProcessed(AState.iterations() * bytes);
    AState.counters["lines_per_s"] = benchmark::Counter(double(lines) * double(AState.iterations()),
                                                        benchmark::Counter::kIsRate);
    AState.counters["peak_MiB"] = double(PeakResidentKiB()) / 1024;
}

} // namespace

BENCHMARK_CAPTURE(BM_Save, plain, false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Save, zipped, true)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Load, plain, false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Load, zipped, true)->Unit(benchmark::kMillisecond)->Iterations(3);
