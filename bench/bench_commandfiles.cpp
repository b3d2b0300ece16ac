// Work that reaches the program from outside: a command file exporting 100 generated projects of
// 50 pages each to PDF (target 60 s in all, 0.6 s a project), a tool application's exchange of a
// 500-page project's 100,000 objects with 10,000 change records back (3 s) through KvnAppIn.so
// and the sample tool, and reading 50 module files into the plug-in list and the Tools menu
// (50 ms). Run under an X server or with QT_QPA_PLATFORM=offscreen.

#include "BenchMainForm.h"

#include "cadfile/IoCadFile.h"
#include "commandcontrol/CmdCtrl.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ProjectGenerator.h"
#include "docwindow/DocWindow.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/LogMessages.h"
#include "foundation/ProgramState.h"
#include "libraries/appinterface/AppInterfaceAbi.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/Plugins.h"
#include "mainwindow/ToolApplications.h"
#include "uicore/Dialogs.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {

void WriteFile(const QString& APath, const QByteArray& AText)
{
    QFile File(APath);
    if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate) || File.write(AText) != AText.size())
        throw std::runtime_error("cannot write " + APath.toStdString());
}

// The shape of the generated projects: APages pages of 2 x AObjects symbols and wires and
// AObjects texts.
TGeneratedProjectShape Shape(int APages, int AObjects)
{
    TGeneratedProjectShape S;
    S.Pages = APages;
    S.SymbolsPerPage = 2 * AObjects;
    S.WiresPerPage = 2 * AObjects;
    S.TextsPerPage = AObjects;
    return S;
}

// A generated project saved as the program's files are.
void SaveGenerated(const TGeneratedProjectShape& AShape, QString APath)
{
    std::unique_ptr<TDrawing> Project = MakeGeneratedProject(AShape);
    TIoCadFile Io(QStringLiteral("DEF.SYM"), true, false, ProgramFolder(), QString());
    if (!Io.SaveADataFile(APath, Project.get(), true, false, nullptr, Project->Pages()->Page(0)))
        throw std::runtime_error("cannot save " + APath.toStdString());
}

void SettleEvents()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

struct TBenchForm {
    QTemporaryDir Home;
    std::unique_ptr<TMainForm> Form;
    TBenchForm()
    {
        Form = MakeBenchMainForm("bench_commandfiles", Home);
        // A message box would wait for a hand: its text goes to the output.
        SetDialogAnswerer([](TDialogRequest& R) {
            std::fprintf(stderr, "%s\n", qPrintable(R.Text));
            R.Result = 1;
        });
        SetPlainMessageHandler(
            [](const String& AText) { std::fprintf(stderr, "%s\n", qPrintable(AText)); });
    }
    // BenchFixture frees it at the end, before the application goes.
    ~TBenchForm()
    {
        Form.reset();
        FreeCmdCtrl();
        SetDialogAnswerer({});
        SetPlainMessageHandler({});
    }
};

TBenchForm& Bench()
{
    return BenchFixture<TBenchForm>();
}

// 100 projects of 50 pages: open, export to PDF and close each, all from one command file.
void BM_CommandFileExports100Projects(benchmark::State& State)
{
    TBenchForm& B = Bench();
    QTemporaryDir Dir;
    const int Projects = int(State.range(0));
    const QString First = Dir.filePath(QStringLiteral("P000.PRO"));
    SaveGenerated(Shape(50, 20), First);
    QByteArray Commands;
    for (int I = 0; I < Projects; ++I) {
        const QString Name =
            Dir.filePath(QStringLiteral("P%1.PRO").arg(I, 3, 10, QLatin1Char('0')));
        if (I > 0)
            QFile::copy(First, Name);
        Commands += "FILEOPEN " + Name.toUtf8() + "\r\nFILESAVEAS .PDF\r\nFILECLOSE NO\r\n";
    }
    const QString CmdFile = Dir.filePath(QStringLiteral("export.cmd"));
    WriteFile(CmdFile, Commands);
    qint64 Bytes = 0;
    for (auto _ : State) {
        B.Form->ExecuteCommandFile(CmdFile);
        State.PauseTiming();
        SettleEvents();
        Bytes = 0;
        for (int I = 0; I < Projects; ++I) {
            const QString Pdf =
                Dir.filePath(QStringLiteral("P%1.pdf").arg(I, 3, 10, QLatin1Char('0')));
            if (!QFileInfo(Pdf).isFile() || QFileInfo(Pdf).size() == 0)
                throw std::runtime_error("no PDF " + Pdf.toStdString());
            Bytes += QFileInfo(Pdf).size();
            QFile::remove(Pdf);
        }
        State.ResumeTiming();
    }
    // The size of the exports, to weigh the compression level against the time.
    State.counters["pdf_MB"] = double(Bytes) / 1e6;
    // Seconds a project: the time over the projects.
    State.counters["per_project_s"] =
        benchmark::Counter(Projects, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    State.counters["target_s"] = 0.6 * Projects;
}
// 10 projects for a quick look, 100 for the target.
BENCHMARK(BM_CommandFileExports100Projects)
    ->Arg(10)
    ->Arg(100)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseRealTime();

// 500 pages of 80 symbols, 80 wires and 40 texts go to the sample tool; it renames 10,000
// symbols, which come back as change records.
void BM_ToolExchange100000ObjectsAnd10000Changes(benchmark::State& State)
{
    TBenchForm& B = Bench();
    QTemporaryDir Dir;
    const QString Project = Dir.filePath(QStringLiteral("Large.PRO"));
    SaveGenerated(Shape(500, 40), Project);
    TDocWindow* Doc = B.Form->OpenFile(Project, ls_Project, false, true, false);
    if (!Doc)
        throw std::runtime_error("the large project did not open");
    // Windows an earlier benchmark closed go now, not in the first exchange's event loop.
    SettleEvents();
    using namespace appin;
    const QString Pai = Dir.filePath(QStringLiteral("bench.pai"));
    WriteFile(Pai, QStringLiteral("Program=%1kvnsampletool\nParameters=%EXCHANGE% first=10000:x\n"
                                  "Export=%2\nImport=%3\nFields=4\n")
                       .arg(ProgramFolder())
                       .arg(kb_Export | kb_ApplyChanges | kb_Symbols | kb_Lines | kb_Texts)
                       .arg(kb_Symbols)
                       .toUtf8());
    for (auto _ : State)
        ExecuteToolApplicationRequests(*Doc, Pai);
    State.counters["objects"] = 500.0 * 200;
    State.counters["target_ms"] = 3000;
    delete Doc;
}
BENCHMARK(BM_ToolExchange100000ObjectsAnd10000Changes)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseRealTime();

// 50 module files of four entries each: the plug-in list and the Tools menu built from them.
void BM_InitPluginsAndToolsMenu50Modules(benchmark::State& State)
{
    TBenchForm& B = Bench();
    QTemporaryDir Programs;
    const String Old = ProgramFolder();
    SetProgramFolder(Programs.path() + u'/');
    for (int M = 0; M < 50; ++M) {
        QByteArray Text = "[Plugin]\r\n";
        for (int E = 1; E <= 4; ++E)
            Text +=
                QStringLiteral("Menu%1=Tools\r\nName%1=Module %2 entry %1\r\nCmd%1=M%2.dll,%1,0\r\n"
                               "Index%1=%1\r\n")
                    .arg(E)
                    .arg(M)
                    .toUtf8();
        WriteFile(Programs.filePath(QStringLiteral("M%1.mif").arg(M)), Text);
        WriteFile(Programs.filePath(QStringLiteral("M%1.so").arg(M)), QByteArray());
        Defs()->WriteValue(QStringLiteral("Plugins"), QStringLiteral("M%1.mif").arg(M), String());
    }
    for (auto _ : State) {
        B.Form->InitPlugins();
        B.Form->InitToolsMenu(false);
    }
    State.counters["target_ms"] = 50;
    if (B.Form->Plugins()->Count() != 200)
        State.SkipWithError("the modules' entries are not all listed");
    for (int M = 0; M < 50; ++M)
        Defs()->DeleteValue(QStringLiteral("Plugins"), QStringLiteral("M%1.mif").arg(M));
    SetProgramFolder(Old);
}
BENCHMARK(BM_InitPluginsAndToolsMenu50Modules)->Unit(benchmark::kMillisecond);

} // namespace
