// List files of a generated project of 500 pages with 40 wired terminals each: the terminal
// list of 20,000 rows and 12 columns loaded, evaluated once and written as separated text
// (target 400 ms), as XML (500 ms) and as a workbook (1 s).
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ProjectGenerator.h"
#include "docwindow/DocWindow.h"
#include "foundation/ProgramState.h"
#include "lists/ListDefinition.h"
#include "lists/ListFileWriter.h"
#include "model/SymbolTexts.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include "BenchConnProject.h"
#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>

namespace {

// Builds the project and the list definition that the three benchmarks use. WriteAs changes
// nothing in it but the definition's file format settings, so each format is written from the same
// rows and columns.
struct TTerminalProject {
    std::unique_ptr<TDocWindow> W;
    TListDefinition Definition{pf_Term};
    TTerminalProject()
    {
        // Comes before the window is made, since Qt needs an application object before any widget.
        BenchApplication("bench_listfiles");
        BenchBesideTheProgram();
        TGeneratedProjectShape Shape;
        Shape.Pages = 500;
        Shape.SymbolsPerPage = 40;
        // Without generated wires, the only ones are the 40 a page drawn below from terminals to
        // symbols.
        Shape.WiresPerPage = 0;
        Shape.TextsPerPage = 0;
        W = std::make_unique<TDocWindow>();
        W->SetDrawing(MakeGeneratedProject(Shape));
        TDrawing& D = *W->Drawing();
        TBenchPlacer Placer(D);
        TGdrLibType* Terminal = Placer.Type("LTERM.SYM", st_Terminal, 2);
        for (int I = 0; I < D.Pages()->Count(); ++I) {
            TDocPage* P = D.Pages()->Page(I);
            // Filled before the terminals are placed, so it holds the generated symbols alone. The
            // wiring below indexes it up to 39 and needs 40 of them on every page.
            std::vector<TGdrSymbol*> Comps;
            for (int K = 0; K < P->SymbolCount(); ++K) {
                Comps.push_back(P->Symbols()->Symbol(K));
                // Numbers run on across the pages: the first symbol of the third page (I = 2, K =
                // 0) is -K81.
                Comps.back()->SymbolTexts()->SetName(QStringLiteral("-K%1").arg(I * 40 + K + 1));
            }
            for (int T = 0; T < 40; ++T) {
                // A column of 40 terminals, 6000 apart, from Y 10000 to 244000. The names -X1 to
                // -X50 repeat every 50 pages while the number runs from 1 to 20000, so page index
                // 50 starts with -X1 and 2001, and no pair of name and number occurs twice.
                TGdrSymbol* X = TBenchPlacer::Place(P, Terminal, {300000, 10000 + T * 6000, 0},
                                                    QStringLiteral("-X%1").arg(I % 50 + 1),
                                                    QString::number(I * 40 + T + 1));
                X->Connections()->GetItem(0)->SetIOStatusIndex(0x12);
                X->Connections()->GetItem(1)->SetIOStatusIndex(0x22);
                TBenchPlacer::Wire(P, TBenchPlacer::Pin(X, 0),
                                   TBenchPlacer::Pin(Comps[size_t(T)], 0));
            }
            // Called once a page, after its last terminal and wire are in place.
            P->CreateJoins();
        }
        int Column = 0;
        // Headings count positions, not data numbers: 100 becomes "Column 1" and 133 "Column 12".
        for (const int Code : {100, 101, 102, 103, 105, 106, 107, 110, 111, 113, 115, 133}) {
            TDataOptions Field(QStringLiteral("Column %1").arg(++Column));
            Field.SetDataNo(int16_t(Code));
            Field.SetFieldWidth(20);
            Definition.Fields.push_back(Field);
        }
    }
};

// FNV-1a of the file's bytes, exact in a counter: builds measured by turns show that they write
// the same list.
uint32_t FileDigest(const String& AFile)
{
    QFile F(AFile);
    // A file that cannot be opened gives 0, while an empty one gives the start value below.
    if (!F.open(QIODevice::ReadOnly))
        return 0;
    uint32_t Hash = 2166136261u;
    for (const char C : F.readAll())
        Hash = (Hash ^ uint8_t(C)) * 16777619u;
    return Hash;
}

void WriteAs(benchmark::State& AState, TListFileFormat AFormat, const char* AName, double ATargetMs)
{
    TTerminalProject& P = BenchFixture<TTerminalProject>();
    // The folder is deleted on return, so size and digest are taken before the function ends.
    QTemporaryDir Dir;
    P.Definition.FileFormat.Format = AFormat;
    P.Definition.FileFormat.Header = true;
    const String File = Dir.filePath(QString::fromLatin1(AName));
    bool Written = false;
    for (auto _ : AState) {
        // Each round writes to the same path, and the counters below describe the last round's
        // result and file.
        Written = WriteListFile(*P.W, P.Definition, File);
        benchmark::DoNotOptimize(Written);
    }
    AState.counters["written"] = Written ? 1 : 0;
    AState.counters["bytes"] = double(QFileInfo(File).size());
    AState.counters["digest"] = double(FileDigest(File));
    // Only reported beside the measured time; missing the target does not fail the run.
    AState.counters["target_ms"] = ATargetMs;
}

void BM_TerminalListAsCsv(benchmark::State& AState)
{
    WriteAs(AState, TListFileFormat::Separated, "terminals.csv", 400);
}
BENCHMARK(BM_TerminalListAsCsv)->Unit(benchmark::kMillisecond);

void BM_TerminalListAsXml(benchmark::State& AState)
{
    WriteAs(AState, TListFileFormat::Xml, "terminals.xml", 500);
}
BENCHMARK(BM_TerminalListAsXml)->Unit(benchmark::kMillisecond);

void BM_TerminalListAsWorkbook(benchmark::State& AState)
{
    // For 20,000 rows this target allows 50 microseconds a row, against 20 for separated text and
    // 25 for XML.
    WriteAs(AState, TListFileFormat::Spreadsheet, "terminals.xlsx", 1000);
}
BENCHMARK(BM_TerminalListAsWorkbook)->Unit(benchmark::kMillisecond);

} // namespace
