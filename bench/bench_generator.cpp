// The project generator in process: a 1,000-line definition (200 template pages, 5,000
// variables, 300 sub drawings) generated, the definition of a 500-page project written, a
// 100,000-row separated text definition read, and the preview grid of 20,000 rows repainted.

#include "BenchSupport.h"

#include "automation/AutomationServices.h"
#include "commandcontrol/CmdCtrl.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "foundation/ProgramState.h"
#include "mainwindow/MainForm.h"
#include "model/GdrText.h"
#include "model/Texts.h"
#include "symbols/LibType.h"

#include "automation/oldapp/OldAppState.h"
#include "platform/rtl/Classes.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/generator/core/GeneratorConfig.h"
#include "plugins/generator/core/GeneratorMessages.h"
#include "plugins/generator/core/Moskel.h"
#include "plugins/generator/core/TagListRows.h"
#include "plugins/generator/gui/FormPreview.h"
#include "tools/toolclient/Kvn.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>

#include <memory>

namespace {

// Builds one running program (main form, automation objects and generator), which the benchmarks
// below take from BenchFixture, and times the generator's work on definition files. The
// constructor first makes two template projects through the automation interface, then writes a
// definition whose rows name those files. The generate and dump benchmarks feed such definitions
// to Gen and read the page count back through Kvn. The text reader and the preview grid run on
// their own objects; the grid needs the fixture just for the running application.
struct TGeneratorBench {
    QTemporaryDir Home;
    QTemporaryDir Files;
    std::unique_ptr<TMainForm> Form;
    kvn::KvnPtr<kvn::IKvnApplication> Application;
    std::unique_ptr<TKvn> Kvn;
    std::unique_ptr<TMoskel> Gen;
    QString Definition;

    TGeneratorBench()
    {
        // The application object comes first because Qt cannot create widgets without one.
        BenchApplication("bench_generator");
        LoadBenchFont();
        SetProgramFolder(BenchProgramDir());
        SetHomeFolder(Home.path() + u'/');
        CreateCmdCtrl();
        Form = std::make_unique<TMainForm>();
        Form->FormCreate();
        Form->show();
        QCoreApplication::processEvents();
        Application = kvn::AutomationApplication();
        const kvn::KvnPtr<kvn::IApp> App = Application.Query<kvn::IApp>();
        Kvn = std::make_unique<TKvn>(App.Get(), Application.Get());
        Gen = std::make_unique<TMoskel>(*Kvn);
        Gen->SetSilentMode(true);
        // Messages are answered with Ok at once, so a run does not wait for a click.
        SetMoskelMessageHandler([](const String&, const String&, TToolDialogType, int,
                                   QMessageBox::StandardButtons) { return QMessageBox::Ok; });
        // This step comes last because writing the templates needs Kvn.
        Definition = WriteDefinition();
    }
    ~TGeneratorBench()
    {
        // Teardown runs against the order of construction: Gen was built on *Kvn and Kvn on
        // Application, so each goes before what it was given. The reference in Application is
        // dropped before the automation object is released.
        SetMoskelMessageHandler({});
        Gen.reset();
        Kvn.reset();
        Application = {};
        kvn::ReleaseAutomationApplication();
        kvn::oldapp::FreeOldAppState();
        Form.reset();
        FreeCmdCtrl();
    }
    QString File(const char* AName) const { return Files.filePath(QString::fromLatin1(AName)); }

    // A one-page template written by the program: variables "<Vn/@n>" and two insertion points.
    QString Template(const char* AName, int AVars, int APitch)
    {
        const QString Name = File(AName);
        // The handle leads to the window and so to the drawing, which lets the texts be inserted
        // directly instead of through automation calls.
        const std::int32_t H = Kvn->CreateProject(QStringLiteral("T"), Name);
        TDrawing* D = kvn::oldapp::WindowOfHandle(H)->Drawing();
        for (int V = 1; V <= AVars; ++V) {
            // Both %1 marks take the same number, so V = 3 gives "<V3/@3>" at x = 15000.
            auto* T = new TGdrText(QStringLiteral("<V%1/@%1>").arg(V), 0, 250, 0, to_LB, 0,
                                   {V * 5000, 20000, 0});
            T->SetTextType(tt_FreeText);
            D->Pages()->Page(0)->InsertText(T);
        }
        Kvn->CreatePageTags(0);
        // The symbol type has to be in the drawing's own list before PlaceSymbol can ask for it by
        // name.
        TGdrLibType* Type = MakeBenchLibType(QStringLiteral("INSPT"), 1);
        Type->SetSymbolType1(st_Insertion);
        D->LibTypes()->InsertLibType(Type, false);
        Kvn->PlaceSymbol(QStringLiteral("INSPT"), 0, 0, 100000, 0, 0);
        Kvn->PlaceSymbol(QStringLiteral("INSPT"), 0, APitch, 100000, 0, 0);
        // The definition refers to the template by file name, so the project is saved before it is
        // closed.
        Kvn->SaveWorkFile(H, Name);
        Kvn->CloseProject(H, false);
        return Name;
    }
    // 1,000 lines: the heading, per page a name row, its main row and (for 150 of them) two
    // sub-drawing rows, blank rows between the pages.
    QString WriteDefinition()
    {
        const QString Main = Template("Main.PRO", 25, 100000);
        const QString Sub = Template("Sub.PRO", 1, 40000);
        QStringList Lines{QStringLiteral("TEMPLATE;PAGE")};
        QStringList Names;
        for (int V = 1; V <= 25; ++V)
            Names << QStringLiteral("@%1").arg(V);
        for (int P = 0; P < 200; ++P) {
            // The two leading semicolons leave the TEMPLATE and PAGE columns empty, so @1 stands
            // in the third column, above the first value of the main row.
            Lines << QStringLiteral(";;") + Names.join(u';');
            // For P = 0 the row is the path of Main.PRO, page 1, then p0v1 to p0v25. Over 200
            // pages this makes the 5,000 variables.
            QStringList Row{Main, QString::number(P + 1)};
            for (int V = 1; V <= 25; ++V)
                Row << QStringLiteral("p%1v%2").arg(P).arg(V);
            Lines << Row.join(u';');
            // The first 150 pages get two sub-drawing rows numbered without gaps: P = 0 gives s0
            // and s1, P = 149 gives s298 and s299.
            if (P < 150)
                for (int S = 0; S < 2; ++S)
                    Lines << Sub + QStringLiteral(";~;s%1").arg(P * 2 + S);
            if (Lines.size() < 1000)
                Lines << QString();
        }
        // The rows so far are 1 heading, 150 * 5 and 50 * 3, which is 901. Another 99 blank rows
        // bring the file to 1,000 lines.
        while (Lines.size() < 1000)
            Lines << QString();
        const QString Name = File("def.csv");
        QFile F(Name);
        F.open(QIODevice::WriteOnly);
        // F is closed by its destructor on return, so the whole text is on disk before the
        // generator opens it.
        F.write(Lines.join(QStringLiteral("\r\n")).toUtf8());
        return Name;
    }
};

void BM_Generate1000RowDefinition(benchmark::State& state)
{
    TGeneratorBench& B = BenchFixture<TGeneratorBench>();
    for (auto _ : state)
        if (!B.Gen->CreateTemplateProject(B.Definition, {}))
            state.SkipWithError("generation refused the definition");
    // Read after the timed loop, from the project the generator left open.
    state.counters["pages"] = B.Kvn->GetPageCount();
}
BENCHMARK(BM_Generate1000RowDefinition)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Dump500PageProject(benchmark::State& state)
{
    TGeneratorBench& B = BenchFixture<TGeneratorBench>();
    const QString Main = B.File("Main.PRO");
    QStringList Lines{QStringLiteral("TEMPLATE;PAGE")};
    // These rows have no name row above them and carry three values each: P = 0 gives page 1 with
    // a1, b1 and c1.
    for (int P = 0; P < 500; ++P)
        Lines << Main + QStringLiteral(";%1;a%1;b%1;c%1").arg(P + 1);
    QFile F(B.File("big.csv"));
    F.open(QIODevice::WriteOnly);
    F.write(Lines.join(QStringLiteral("\r\n")).toUtf8());
    // F stays in scope while the generator reads the same file, so it is closed here to flush its
    // buffer.
    F.close();
    // Generating the project is preparation outside the timed loop. A project with too few pages
    // ends the benchmark, since its dump time would not be comparable.
    if (!B.Gen->CreateTemplateProject(B.File("big.csv"), {}) || B.Kvn->GetPageCount() < 500) {
        state.SkipWithError("the 500-page project was not made");
        return;
    }
    int Tags = 0, WithTags = 0;
    for (auto _ : state)
        B.Gen->DumpTemplateProject(B.File("dump.csv"), Tags, WithTags, false, nullptr);
    state.counters["variables"] = Tags;
}
BENCHMARK(BM_Dump500PageProject)->Unit(benchmark::kMillisecond);

void BM_Read100000RowCsv(benchmark::State& state)
{
    TGeneratorBench& B = BenchFixture<TGeneratorBench>();
    QStringList Lines{QStringLiteral("TEMPLATE;PAGE;;"), QStringLiteral(";;@1;@2;@3")};
    // The second cell is quoted because it contains the delimiter: R = 5 gives Main;5;"a;5";b5;c.
    // A reader that split at each semicolon would find six cells instead of five. With the two
    // lines above, the file has 100,000 rows.
    for (int R = 0; R < 99998; ++R)
        Lines << QStringLiteral("Main;%1;\"a;%1\";b%1;c").arg(R);
    QFile F(B.File("rows.csv"));
    F.open(QIODevice::WriteOnly);
    F.write(Lines.join(QStringLiteral("\r\n")).toUtf8());
    F.close();
    for (auto _ : state) {
        // A new object per iteration makes the time cover the whole load, including building and
        // freeing the rows.
        TTagListRows Rows;
        Rows.SetDelimiter(u';');
        Rows.LoadFromFile(B.File("rows.csv"));
        state.counters["rows"] = Rows.Count();
    }
}
BENCHMARK(BM_Read100000RowCsv)->Unit(benchmark::kMillisecond);

// A whole repaint of the preview grid's visible rows over a cache of 20,000 rows.
void BM_PreviewGrid20000RowsRepaint(benchmark::State& state)
{
    // Called for its effect alone: the application has to be running before the form is built.
    BenchFixture<TGeneratorBench>();
    ToolStrings().SetProgramFolder(BenchProgramDir());
    TFormPreview Preview;
    Preview.SetHeader({QStringLiteral("Row"), QStringLiteral("Template"),
                       QStringLiteral("Variable"), QString(), QStringLiteral("Page"),
                       QStringLiteral("New value")});
    // The 20,000 additions are bracketed as one update.
    Preview.BeginUpdate();
    // Pages advance every four rows (I = 3 gives 1, I = 4 gives 2), and each fiftieth row passes
    // true as the last argument, 400 rows in all.
    for (int I = 1; I <= 20000; ++I)
        Preview.AddItems({QString::number(I), QStringLiteral("/templates/Motor.STD"),
                          QStringLiteral("V%1").arg(I % 7), QString::number(I / 4 + 1),
                          QStringLiteral("M%1").arg(I)},
                         I % 50 == 0);
    Preview.EndUpdate();
    Preview.UpdateSize();
    Preview.resize(1200, 800);
    Preview.show();
    // Handles the pending show and layout events now, so they do not fall into the first timed
    // repaint.
    QCoreApplication::processEvents();
    QWidget* View = Preview.StringGrid->viewport();
    // repaint() paints before it returns, whereas update() would just queue a paint event and
    // leave nothing to time.
    for (auto _ : state)
        View->repaint();
    state.counters["rows"] = Preview.GridRowCount();
}
BENCHMARK(BM_PreviewGrid20000RowsRepaint)->Unit(benchmark::kMillisecond);

} // namespace
