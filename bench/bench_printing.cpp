// Printing and PDF: a generated project of 500 pages (100,000 objects, relay groups and signals
// giving about 20,000 cross references) exported to PDF with links and pop-ups; the print
// preview of a dense A0 page; the page-choice rules and the count over 1,000 pages; 500 pages
// spooled to a PDF print job.
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ProjectGenerator.h"
#include "foundation/GlobalSettings.h"
#include "foundation/ProgramState.h"
#include "platform/print/PrinterUtils.h"
#include "printing/PDFExport.h"
#include "printing/PageChoice.h"
#include "printing/PrintPreview.h"
#include "printing/PrinterSheets.h"
#include "printing/PrintingServices.h"
#include "uicore/Dialogs.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

// 80 symbols, 80 wires and 40 texts on each of 500 pages make the 100,000 objects.
TGeneratedProjectShape LargeProject()
{
    TGeneratedProjectShape S;
    S.Pages = 500;
    S.SymbolsPerPage = 80;
    S.WiresPerPage = 80;
    S.TextsPerPage = 40;
    S.RelayGroups = 5000;
    S.Signals = 2500;
    return S;
}

// Shared by the PDF export and the spooling benchmark, so the large project is generated for both
// by one constructor.
struct TLargeProject {
    std::unique_ptr<TDrawing> D;
    QTemporaryDir Dir;
    TLayControl Layers;
    TLargeProject()
    {
        BenchApplication("bench_printing");
        LoadBenchFont();
        BenchBesideTheProgram();
        D = MakeGeneratedProject(LargeProject());
        // The project gets a file name inside the temporary folder, which is removed together with
        // the fixture.
        D->FileName = Dir.filePath(QStringLiteral("Large.PRO"));
        Layers.LaysModes.fill(3);
        TPrintingServices S;
        // Every symbol answers with the same three-line text, so each one has something to show in
        // its pop-up. The lookup of real texts is not part of the measurement.
        S.SymbolHint = [](TDocWindow*, TGdrSymbol*) {
            return QStringLiteral("Contactor\rCoil 24 V DC\rArticle 3RT2015");
        };
        SetPrintingServices(S);
        // An export's error message goes to the output instead of a window.
        SetDialogAnswerer([](TDialogRequest& R) {
            std::fprintf(stderr, "%s\n", qPrintable(R.Text));
            // The request is answered at once, so an unattended run does not stop to wait for a
            // button.
            R.Result = 1;
        });
    }
};

// With the text layer (argument 1) and without (0), with the file's size.
void BM_PdfExport500Pages(benchmark::State& State)
{
    TLargeProject& P = BenchFixture<TLargeProject>();
    const QString Path = P.Dir.filePath(QStringLiteral("Large.pdf"));
    for (auto _ : State) {
        TPDFExport E;
        // Keeps the finished file from being opened in a viewer after each export.
        E.OpenPDFFile = false;
        E.InsertLinks = E.InsertInfo = true;
        E.TextLayer = State.range(0) != 0;
        E.SetInputRes(300);
        if (!E.ExecuteDrawing(Path, *P.D, P.Layers))
            State.SkipWithError("export failed");
    }
    // Each export writes to the same path, so this is the size of the last one, in units of
    // 1,000,000 bytes.
    State.counters["pdf_MB"] = double(QFileInfo(Path).size()) / 1e6;
}
// One export takes long enough to be a measurement by itself, so the iterations are fixed at one.
// Three repetitions for each of the two arguments show the spread.
BENCHMARK(BM_PdfExport500Pages)
    ->ArgName("text_layer")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->Repetitions(3);

// The preview is given plain pointers to the drawing, the placement and the layers. It is declared
// last and thus destroyed first, while those still exist; keep this order.
struct TDenseA0 {
    std::unique_ptr<TDrawing> D;
    TPrintPlacement Placement;
    TLayControl Layers;
    std::unique_ptr<TPrintPreview> Preview;
    TDenseA0()
    {
        BenchApplication("bench_printing");
        LoadBenchFont();
        BenchBesideTheProgram();
        TGeneratedProjectShape S;
        S.Pages = 1;
        // Symbols, wires, texts and arcs add up to 10,000 objects on the single page. 110 columns
        // at a pitch of 10,000 span 1,100,000, which fits the sheet's width of 1,189,000.
        S.SymbolsPerPage = 1500;
        S.WiresPerPage = 6500;
        S.TextsPerPage = 1500;
        S.ArcsPerPage = 500;
        S.Columns = 110;
        S.Pitch = 10000;
        S.SizeName = QStringLiteral("A0|1189000,841000,-20000,-10000,-10000,-10000");
        D = MakeGeneratedProject(S);
        Layers.LaysModes.fill(3);
        Placement.SetPaperOrientation(poPortrait);
        Preview = std::make_unique<TPrintPreview>();
        // The size is fixed because the widget is in no layout, and the cost of drawing depends on
        // its pixels.
        Preview->resize(600, 600);
        Preview->SetSource(D.get(), &Placement, &Layers, false);
        Preview->SetPage(0);
    }
};

void BM_PreviewDenseA0(benchmark::State& State)
{
    TDenseA0& A = BenchFixture<TDenseA0>();
    for (auto _ : State)
        A.Preview->DrawNow();
}
BENCHMARK(BM_PreviewDenseA0)->Unit(benchmark::kMillisecond)->Repetitions(3);

void BM_PageChoice1000(benchmark::State& State)
{
    TPageChoice C;
    for (int i = 0; i < 1000; ++i) {
        TPageChoiceInfo P;
        // The remainders spread the properties unevenly, so the rules meet many mixtures: 20
        // chapter starts, 11 lists, 334 changed pages and 143 with the state "Draft".
        P.Chapter = i % 50 == 0;
        P.List = i % 97 == 0;
        P.Changed = i % 3 == 0;
        if (i % 7 == 0)
            P.States << QStringLiteral("Draft");
        P.PageTime = 45000 + i;
        C.Pages.push_back(P);
    }
    C.Mark = 900;
    // One flag per page, so the length has to match the number of pages added above.
    C.Selected.assign(1000, false);
    C.ExcludeDividers = true;
    // Page times are 45000 + i, so this limit falls inside their range, at page index 100.
    C.SelectedDateTime = 45100;
    for (auto _ : State) {
        // The seven rules are applied one after the other to the same choice, and the pages are
        // counted once, after the last of them.
        for (TPageRule R :
             {TPageRule::All, TPageRule::CurrentChapter, TPageRule::ChapterPages, TPageRule::Odd,
              TPageRule::Changed, TPageRule::WithState, TPageRule::AllButLists})
            C.Apply(R, 500, QStringLiteral("Draft"));
        benchmark::DoNotOptimize(C.CountToPrint());
    }
}
BENCHMARK(BM_PageChoice1000)->Unit(benchmark::kMillisecond);

void BM_Spool500PagesToAPdfJob(benchmark::State& State)
{
    TLargeProject& P = BenchFixture<TLargeProject>();
    std::vector<int> All;
    for (int i = 0; i < P.D->Pages()->Count(); ++i)
        All.push_back(i);
    for (auto _ : State) {
        // This is a reference to the program's current printer, so the settings made here act on
        // the printer that PrintPages uses. PDF output to a file makes the job independent of any
        // real device.
        QPrinter& Printer = CurrentPrinter();
        Printer.setOutputFormat(QPrinter::PdfFormat);
        Printer.setOutputFileName(P.Dir.filePath(QStringLiteral("Spool.pdf")));
        TPrinterSection S;
        if (!PrintPages(*P.D, All, S, P.Layers))
            State.SkipWithError("nothing printed");
    }
}
BENCHMARK(BM_Spool500PagesToAPdfJob)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3);

} // namespace
