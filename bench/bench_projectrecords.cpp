// The reader-writer of the program's own files on 1,000,000 project-level records over 500
// pages (comments, page texts and application data of each page): the record dispatch of
// lines already in memory, the writer into memory, and whole saves and loads of the file.
// Figures are record lines a second.

#include "cadfile/CadFileServices.h"
#include "cadfile/IoCadFile.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "files/KvnFiles.h"
#include "foundation/ProgramState.h"
#include "model/ApplicationData.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

// Pages times the three counts below gives the record total: 500 x (400 + 1000 + 600) = 1,000,000
// lines.
constexpr int Pages = 500;
constexpr int Questions = 400;
constexpr int Comments = 1000;
constexpr int DataLines = 600;

std::unique_ptr<TDrawing> NewDrawing()
{
    TStringList none;
    return std::make_unique<TDrawing>(&none, &none, nullptr, nullptr, false, nullptr);
}

// The texts carry the page and entry number, so the content is the same on every run and entries
// of different pages differ, for example "answer 12 7" for question 12 on the page with p = 7.
std::unique_ptr<TDrawing> LargeProject()
{
    auto drawing = NewDrawing();
    drawing->SetLastInternalPIDID(1);
    // The question count must agree in three places: this list, the count given to each page's
    // constructor and the loop that sets the page texts, where text q belongs to question q.
    for (int q = 0; q < Questions; ++q)
        drawing->LocalAskData()->Add(QStringLiteral("Question %1").arg(q));
    for (int p = 0; p < Pages; ++p) {
        auto* page = new TDocPage(QString::number(p + 1), QStringLiteral("A3"), pt_Schematic, 1.0,
                                  0, 2500, 0, Questions, nullptr);
        for (int i = 0; i < Comments; ++i)
            page->PageComments()->Add(
                QStringLiteral("Motor M%1 of line %2 'started'").arg(i).arg(p));
        for (int i = 0; i < DataLines; ++i)
            page->ApplicationData()->Add(QStringLiteral("Key%1=value %2").arg(i).arg(p));
        for (int q = 0; q < Questions; ++q)
            page->LocalUserData()->SetStrings(q, QStringLiteral("answer %1 %2").arg(q).arg(p));
        drawing->AddPage(page);
    }
    drawing->SetPageIndex(1);
    return drawing;
}

// The steps of the constructor depend on each other: the program folder is set before the
// reader-writer that takes it, the clock before the first save, and the saved file is then read
// back to get the lines for the dispatch run.
struct TFixture {
    TFixture()
    {
        // The link under /proc names the running executable, so this needs Linux; read_symlink
        // throws where the link does not exist. The slash is appended because parent_path returns
        // the folder without one.
        const auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
        SetProgramFolder(QString::fromStdString(folder.string()) + u'/');
        Io = std::make_unique<TIoCadFile>(QStringLiteral("DEF.SYM"), true, false, ProgramFolder(),
                                          String());
        // A fixed clock takes the machine's time out of the saves, so repeated runs write under
        // the same time.
        SetSaveClock([] { return EncodeDate(2026, 3, 4) + EncodeTime(14, 30, 0, 0); });
        Project = LargeProject();
        File = Dir.filePath(QStringLiteral("large.PRO"));
        // The call gets a copy of the path, so File keeps its value for BM_LoadProject whatever
        // happens to the argument.
        String name = File;
        // There is no benchmark state here to report a failure to, and Lines and the load run both
        // need this file, so a failed save ends the program.
        if (!Io->SaveADataFile(name, Project.get(), true, false, nullptr,
                               Project->Pages()->Page(0)))
            std::abort();
        TKvnFile file;
        file.OpenFile(File);
        // NextLine hands out a view, which owns no text. toString copies it, so the lines outlive
        // the local file object.
        for (QStringView line; file.NextLine(line);)
            Lines << line.toString();
    }
    // Members are destroyed in reverse order, so declaring the folder first keeps it on disk until
    // the objects that work with its files are gone.
    QTemporaryDir Dir;
    std::unique_ptr<TIoCadFile> Io;
    std::unique_ptr<TDrawing> Project;
    QString File;
    QStringList Lines;
};

// The fixture is built on the first call and then shared. The benchmarks call this before their
// loops, so the building is never timed, but whatever one run leaves set in Io is seen by the
// next.
TFixture& Fixture()
{
    static TFixture fixture;
    return fixture;
}

// An iteration-invariant rate is multiplied by the iterations and divided by the measured time:
// three passes of 1,000,000 lines in 6 seconds show 500,000 lines/s. The writing runs pass the
// line count of the fixture's file too, which makes the four figures comparable.
void Rate(benchmark::State& AState, qsizetype ALines)
{
    AState.counters["lines/s"] =
        benchmark::Counter(double(ALines), benchmark::Counter::kIsIterationInvariantRate);
    AState.counters["lines"] = double(ALines);
}

// Every line through the reading step into a fresh project.
void BM_DispatchRecordLines(benchmark::State& AState)
{
    TFixture& f = Fixture();
    for (auto _ : AState) {
        AState.PauseTiming();
        auto drawing = NewDrawing();
        AState.ResumeTiming();
        // Io is shared and the drawing of the previous pass is already destroyed, so the drawing
        // and the current page must be set anew before the first line is decoded.
        f.Io->InitObjectData();
        f.Io->SetDrawing(drawing.get());
        f.Io->SetCurPage(nullptr);
        for (const QString& line : f.Lines) {
            // The view points into the string held by Lines, so no text is copied here. Lines go
            // in file order, one decode for each.
            f.Io->SetCurrentLine(QStringView(line));
            f.Io->DecodeFileData();
        }
        // The page count shows that the lines were really taken in; otherwise a reader that drops
        // records would look fast.
        if (drawing->Pages()->Count() != Pages)
            AState.SkipWithError("pages lost");
        AState.PauseTiming();
        // Freeing a project of this size takes time of its own, so it happens while the clock is
        // stopped.
        drawing.reset();
        AState.ResumeTiming();
    }
    Rate(AState, f.Lines.size());
}
// A fixed count replaces the library's search for a suitable number of iterations, which would
// repeat these long passes.
BENCHMARK(BM_DispatchRecordLines)->Unit(benchmark::kMillisecond)->Iterations(3);

// The whole project written into the container's memory (no file).
void BM_WriteRecordLines(benchmark::State& AState)
{
    TFixture& f = Fixture();
    for (auto _ : AState) {
        TKvnFile file;
        file.CreateFile(f.Dir.filePath(QStringLiteral("unused.PRO")));
        f.Io->InitObjectData();
        f.Io->SetkvnFile(&file);
        f.Io->SetDrawing(f.Project.get());
        f.Io->SetCurPage(f.Project->Pages()->Page(0));
        // Buffered writing is switched on for this one call and off again afterwards, because the
        // later benchmarks use the same Io.
        f.Io->SetWriteBuffered(true);
        f.Io->DecodeAndSaveData(f.Io->GetIoDataType(io_SchematicData));
        f.Io->SetWriteBuffered(false);
        // The container dies at the end of this pass while Io lives on, so the pointer to it is
        // cleared first.
        f.Io->SetkvnFile(nullptr);
        benchmark::DoNotOptimize(file.Size());
    }
    Rate(AState, f.Lines.size());
}
BENCHMARK(BM_WriteRecordLines)->Unit(benchmark::kMillisecond)->Iterations(3);

// Each pass writes to the same path, so from the second one on the target already exists.
void BM_SaveProject(benchmark::State& AState)
{
    TFixture& f = Fixture();
    for (auto _ : AState) {
        String name = f.Dir.filePath(QStringLiteral("saved.PRO"));
        if (!f.Io->SaveADataFile(name, f.Project.get(), true, false, nullptr,
                                 f.Project->Pages()->Page(0)))
            AState.SkipWithError("not saved");
    }
    Rate(AState, f.Lines.size());
}
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadProject(benchmark::State& AState)
{
    TFixture& f = Fixture();
    for (auto _ : AState) {
        AState.PauseTiming();
        auto drawing = NewDrawing();
        AState.ResumeTiming();
        bool paint = false;
        TFigurObject* type = nullptr;
        TDocPage* page = nullptr;
        // The page count is looked at only when the load succeeded; a failed load and a wrong
        // count are reported alike.
        if (!f.Io->LoadDataFile(f.File, drawing.get(), true, 2500, paint, 0, true, false, nullptr,
                                type, page) ||
            drawing->Pages()->Count() != Pages)
            AState.SkipWithError("not loaded");
        AState.PauseTiming();
        drawing.reset();
        AState.ResumeTiming();
    }
    Rate(AState, f.Lines.size());
}
BENCHMARK(BM_LoadProject)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
