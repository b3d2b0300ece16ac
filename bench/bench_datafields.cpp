// The data-field editor on 5,000 symbols with 10 data fields each over 1,000 pages: read into
// the grid and every value applied, in the program in process through its automation interfaces
// and over the editor's project interface held in memory (the editor's share alone); the grid's
// view repainted; one data field renamed across 5,000 symbol files.

#include "BenchMainForm.h"
#include "BenchSupport.h"

#include "automation/AutomationServices.h"
#include "automation/oldapp/OldAppState.h"
#include "libraries/automation/abi/AllSafe.h"
#include "plugins/datafields/gui/AutomationProject.h"

#include "plugins/datafields/core/DataFieldGrid.h"
#include "plugins/datafields/core/SymbolFiles.h"
#include "plugins/datafields/gui/ValueGridModel.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QHeaderView>
#include <QPixmap>
#include <QTableView>
#include <QTemporaryDir>

using namespace datafields;

namespace {

// Both projects take their shape from these three numbers: 1000 * 5 = 5,000 symbols and 5,000 * 10
// = 50,000 values. SymbolFiles is independent of them and only sets the size of the rename run.
constexpr int Pages = 1000;
constexpr int SymbolsPerPage = 5;
constexpr int Fields = 10;
constexpr int SymbolFiles = 5000;

// The pages' symbols held in memory behind the editor's project interface.
class TMemoryProject : public IDataFieldProject {
public:
    // Within this class the member hides the constant of the same name, so PageCount() is the size
    // of the vector, while MakeProject below uses the constant to size it.
    std::vector<std::vector<TSymbolInfo>> Pages;
    int ActivePageIndex() override { return 0; }
    int PageCount() override { return int(Pages.size()); }
    int PageType(int) override { return 0; }
    int PageFunction(int) override { return 0; }
    // The page goes unchecked into operator[], so it must lie in 0 to PageCount() - 1; a negative
    // one would turn into a huge size_t.
    int SymbolCount(int page) override { return int(Pages[size_t(page)].size()); }
    // Returns a copy. Changing it leaves the project as it was; texts get back into the project
    // through SetFieldText.
    TSymbolInfo Symbol(int page, int index) override { return At(page, index); }
    bool IsMechanical(int, int) override { return false; }
    // The field must already exist on the symbol, as the list is indexed and never grown here.
    void SetFieldText(int page, int index, int field, const String& text) override
    {
        At(page, index).Fields[size_t(field)].Text = text;
    }
    void SetSymbolText(int, int, TSymbolText, const String&) override {}
    // Undo and change marks do nothing, so a run over this project carries no cost for them.
    void BeginUndo() override {}
    void EndUndo() override {}
    void MarkChanged() override {}

private:
    // The reference points into the nested vectors and holds only until one of them is resized.
    TSymbolInfo& At(int page, int index) { return Pages[size_t(page)][size_t(index)]; }
};

// Handles start at 1 and run on across the pages: page 0 holds -K1 to -K5 and page 999 ends with
// -K5000. A value is the handle plus the field's number, so symbol 7 has "10" in Field3.
TMemoryProject MakeProject()
{
    TMemoryProject project;
    project.Pages.resize(Pages);
    std::uint32_t handle = 1;
    for (int p = 0; p < Pages; ++p)
        for (int s = 0; s < SymbolsPerPage; ++s, ++handle) {
            TSymbolInfo symbol;
            symbol.Handle = handle;
            symbol.FullName = symbol.NameText = QStringLiteral("-K%1").arg(handle);
            for (int f = 0; f < Fields; ++f)
                symbol.Fields.push_back(
                    {QStringLiteral("Field%1").arg(f), 0, QString::number(handle + f)});
            project.Pages[size_t(p)].push_back(symbol);
        }
    return project;
}

// The project is built once before the loop. Each round makes and destroys its own grid, so both
// are part of the measured time.
void BM_ReadIntoGrid(benchmark::State& state)
{
    TMemoryProject project = MakeProject();
    const TGridOptions options;
    for (auto _ : state) {
        TValueGrid grid;
        BuildGrid(grid, ReadProjectRecords(project, options, TMyScope::ScopeProject), options);
        // Row 0 is not counted, just as ApplyEveryValue starts at row 1. The assignment replaces
        // the figure of the round before instead of adding to it.
        state.counters["rows"] = grid.RowCount() - 1;
    }
}
BENCHMARK(BM_ReadIntoGrid)->Unit(benchmark::kMillisecond);

// Every value of the grid changed each round, then applied as one run.
void ApplyEveryValue(benchmark::State& state, IDataFieldProject& project)
{
    // The grid is read once and stays the source for all rounds; the project is not read again
    // after a run.
    const TGridOptions options;
    TValueGrid grid;
    BuildGrid(grid, ReadProjectRecords(project, options, TMyScope::ScopeProject), options);
    int round = 0;
    for (auto _ : state) {
        // Filling the cells is preparation and is kept out of the time; turning the grid into
        // records and applying them is what counts.
        state.PauseTiming();
        ++round;
        // The round is part of the text, so no cell repeats its last value: row 7 gets "v1-7",
        // then "v2-7". Row 0 and the columns before NumberOfPreColumns() keep what BuildGrid put
        // there.
        for (int r = 1; r < grid.RowCount(); ++r)
            for (int c = options.NumberOfPreColumns(); c < grid.ColCount(); ++c)
                grid.Cell(c, r).Text = QStringLiteral("v%1-%2").arg(round).arg(r);
        state.ResumeTiming();
        // A new list each round, so GridToRecords starts from empty and no records of an earlier
        // round are applied again.
        std::vector<TMySymbols> records;
        GridToRecords(grid, options, records);
        state.counters["written"] =
            ApplyRecords(project, records, options, TMyScope::ScopeProject, true);
    }
}

void BM_ApplyEveryValue(benchmark::State& state)
{
    TMemoryProject project = MakeProject();
    ApplyEveryValue(state, project);
}
BENCHMARK(BM_ApplyEveryValue)->Unit(benchmark::kMillisecond);

// A symbol file of the change-over contact with the data fields Field0 to Field9.
QString FieldSymbolFile(const QTemporaryDir& dir)
{
    QFile source(BenchProgramDir() + QStringLiteral("Symbols/IEC_CO.SYM"));
    source.open(QIODevice::ReadOnly);
    QString text = QString::fromUtf8(source.readAll());
    // Every mention of the old file name is replaced, so the text agrees with the name under which
    // it is saved below.
    text.replace(QStringLiteral("IEC_CO.SYM"), QStringLiteral("DF_TEN.SYM"));
    QString lines;
    // Each field is a pair of lines, .DField followed by its .FData, and the number goes into the
    // name: f = 3 gives 'Field3'.
    for (int f = 0; f < Fields; ++f)
        lines += QStringLiteral(".DField 'Field%1' 0 -8000 0 25 0 0 3 0 0 0 0 0 0 0 0 0 0\r\n"
                                ".FData \"\" ' ' 0 \"\" 10 \"\" 0\r\n")
                     .arg(f);
    // The fields have to stand inside the type, so they are put directly before its end mark.
    text.replace(QStringLiteral(".EndType"), lines + QStringLiteral(".EndType"));
    const QString path = dir.filePath(QStringLiteral("DF_TEN.SYM"));
    // The file is closed when the function returns, so the caller loads it complete from the
    // returned path.
    QFile target(path);
    target.open(QIODevice::WriteOnly);
    target.write(text.toUtf8());
    return path;
}

// The program's main window with a project of 1,000 pages, five such symbols on each.
struct TProgramProject {
    // Declared first and so destroyed last: the folder with the project and the symbol file
    // outlives the form and the interface pointer.
    QTemporaryDir Home;
    std::unique_ptr<TMainForm> Form;
    kvn::KvnPtr<kvn::IKvnApplication> Application;
    TProgramProject()
    {
        using namespace kvn;
        Form = MakeBenchMainForm("bench_datafields", Home);
        Form->show();
        QCoreApplication::processEvents();
        Application = AutomationApplication();
        const safe::IApp app(Application.Query<IApp>());
        app.CreateProject(QStringLiteral("Fields"), Home.filePath(QStringLiteral("F.PRO")));
        // Starts at the number of pages the new project already has and adds only the rest. With
        // one page present, 999 are added.
        for (int p = app.GetPageCount(); p < Pages; ++p)
            app.NewPage(p);
        const safe::IKvnDrawing drawing(
            safe::IKvnDocument(safe::IKvnApplication(Application).Get_ActiveDocument())
                .Get_Drawing());
        // The symbol type is loaded once and the same pointer serves all 5,000 Add calls.
        const KvnPtr<IKvnLibType> type =
            safe::IKvnLibTypes(drawing.Get_LibTypes()).Load(FieldSymbolFile(Home));
        const safe::IKvnPages pages(drawing.Get_Pages());
        int n = 0;
        for (int p = 0; p < Pages; ++p) {
            const safe::IKvnSymbols symbols(safe::IKvnPage(pages.Get_Item(p)).Get_Symbols());
            // The five symbols stand side by side at x = 30000 to 150000. Numbering runs over all
            // pages from -K0 to -K4999, one lower than in the memory project.
            for (int s = 0; s < SymbolsPerPage; ++s, ++n) {
                const safe::IKvnSymbol symbol(symbols.Add(type));
                safe::IKvnStatusPoint(symbol.Ptr().Query<IKvnStatusPoint>())
                    .Set_Position(TKvnPoint3D{30000 * (s + 1), 100000, 0});
                symbol.Set_Name(QStringLiteral("-K%1").arg(n));
            }
        }
    }
    // The order matters: the interface pointer goes first, then the automation application and the
    // old state, all while the main form still exists. The form is reset by hand because
    // FreeCmdCtrl has to come after it, and members are destroyed only after this body.
    ~TProgramProject()
    {
        Application = {};
        kvn::ReleaseAutomationApplication();
        kvn::oldapp::FreeOldAppState();
        Form.reset();
        FreeCmdCtrl();
    }
};

void BM_ReadIntoGridInTheProgram(benchmark::State& state)
{
    TProgramProject& program = BenchFixture<TProgramProject>();
    TAutomationProject project(program.Application);
    const TGridOptions options;
    for (auto _ : state) {
        TValueGrid grid;
        BuildGrid(grid, ReadProjectRecords(project, options, TMyScope::ScopeProject), options);
        state.counters["rows"] = grid.RowCount() - 1;
    }
}
// Wall-clock time decides here, so time the main thread spends waiting counts as well.
BENCHMARK(BM_ReadIntoGridInTheProgram)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ApplyEveryValueInTheProgram(benchmark::State& state)
{
    TProgramProject& program = BenchFixture<TProgramProject>();
    TAutomationProject project(program.Application);
    ApplyEveryValue(state, project);
}
BENCHMARK(BM_ApplyEveryValueInTheProgram)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RepaintGrid(benchmark::State& state)
{
    // Qt needs the application object before the first widget or pixmap is made.
    BenchApplication("bench_datafields");
    TMemoryProject project = MakeProject();
    const TGridOptions options;
    TValueGrid grid;
    BuildGrid(grid, ReadProjectRecords(project, options, TMyScope::ScopeProject), options);
    TValueGridModel model;
    // The grid is moved into the model and must not be used here afterwards.
    model.SetGrid(std::move(grid), options);
    QTableView view;
    view.setModel(&model);
    view.resize(1200, 800);
    view.show();
    QPixmap target(view.size());
    for (auto _ : state) {
        view.viewport()->update();
        // render() paints into the pixmap at once, without the event loop; update() alone would
        // only queue a repaint.
        view.render(&target);
    }
}
BENCHMARK(BM_RepaintGrid)->Unit(benchmark::kMillisecond);

void BM_RenameAcrossFiles(benchmark::State& state)
{
    QTemporaryDir dir;
    std::vector<String> files;
    for (int i = 0; i < SymbolFiles; ++i) {
        const String path = dir.filePath(QStringLiteral("S%1.SYM").arg(i));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        // Builds a minimal symbol file with one type and ten fields. The file object closes at the
        // end of each pass, so all texts are on disk before the first rename.
        QByteArray text = ".Type 'S" + QByteArray::number(i) + "'\r\n";
        for (int f = 0; f < Fields; ++f)
            text += ".DField 'Field" + QByteArray::number(f) + "' 0 -8000 0 25 0 0 3 0 0 0\r\n" +
                    ".FData \"\" ' ' 0 \"\" 10 \"\" 0\r\n";
        file.write(text + ".EndType\r\n");
        files.push_back(path);
    }
    const TPickListFolders pickLists{dir.path() + u'/', dir.path() + u'/'};
    bool forth = true;
    for (auto _ : state) {
        // Back and forth, so every round rewrites every file.
        const TRenamingDatafields rename =
            forth ? TRenamingDatafields{"Field3", "Flow"} : TRenamingDatafields{"Flow", "Field3"};
        forth = !forth;
        benchmark::DoNotOptimize(RenameDataFields(files, {rename}, pickLists).Changed.size());
    }
}
// The count is fixed and even: after four rounds the field is called Field3 again in the files.
BENCHMARK(BM_RenameAcrossFiles)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace
