// The UI kit's custom-drawn edit: typing into a long input mask and reading measurements.

#include "BenchSupport.h"
#include "platform/ui/FolderModel.h"
#include "platform/ui/ShellTree.h"
#include "uicore/KvnValue.h"
#include "uicore/Mask.h"
#include "uikit/KvnEdit.h"
#include "uikit/tree/TestProjectModel.h"
#include "uikit/tree/TreeViewWindow.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

// 200 digit fields in pairs split by a literal, as a long serial-number mask would be.
String LongMask()
{
    String Mask;
    for (int I = 0; I < 100; ++I)
        Mask += I ? QStringLiteral("-##") : QStringLiteral("##");
    return Mask;
}

// One typed character, placed where the engine says, the caret following it; the state runs
// over every field, so the figure is per character of a full 200-field mask.
void BM_MaskTypeCharacter(benchmark::State& AState)
{
    TMask Mask;
    Mask.SetMaskChar('_');
    const String Empty = Mask.SetMask(LongMask());
    String Shown = Empty;
    int Caret = 1;
    int Typed = 0;
    for (auto _ : AState) {
        if (Typed == 200) {
            AState.PauseTiming();
            Mask.MaskList.ClearText();
            Shown = Mask.MaskNewText(String());
            Caret = 1;
            Typed = 0;
            AState.ResumeTiming();
        }
        int Pos = Caret;
        TSetCharTypes Kind = sc_Invalid;
        if (Mask.MaskList.TrySetChar(Kind, QChar('0' + Typed % 10), Pos)) {
            if (Kind == sc_Replace)
                Shown[Pos - 1] = QChar('0' + Typed % 10);
            else
                Shown.insert(Pos - 1, QChar('0' + Typed % 10));
            Caret = Mask.MaskList.GoOneRightKey(Pos);
        }
        ++Typed;
        benchmark::DoNotOptimize(Shown);
    }
}
BENCHMARK(BM_MaskTypeCharacter);

void BM_ReadMeasurement(benchmark::State& AState)
{
    TKvnValueRule Rule;
    Rule.Behaviour = bhReal;
    Rule.Units = MakeMeasureUnits({{"um", 0.001}, {"mm", 1}, {"cm", 10}, {"dm", 100}, {"m", 1000}});
    Rule.DefUnitIndex = 2;
    for (auto _ : AState)
        benchmark::DoNotOptimize(ReadKvnValue(QStringLiteral("  12.75 dm"), Rule));
}
BENCHMARK(BM_ReadMeasurement);

void SendKey(QWidget* AWidget, int AKey, const QString& AText = QString())
{
    QKeyEvent Event(QEvent::KeyPress, AKey, Qt::NoModifier, AText);
    QApplication::sendEvent(AWidget, &Event);
}

// End and Home in turn in a text of 10,000 characters, the window found each time.
void BM_KvnEditEndInLongText(benchmark::State& AState)
{
    BenchApplication("bench_uikit2");
    TKvnEdit Edit;
    Edit.resize(300, 22);
    Edit.SetText(String(10000, 'W'));
    bool AtEnd = false;
    for (auto _ : AState) {
        SendKey(&Edit, AtEnd ? Qt::Key_Home : Qt::Key_End);
        AtEnd = !AtEnd;
        benchmark::DoNotOptimize(Edit.VisibleStart());
    }
}
BENCHMARK(BM_KvnEditEndInLongText);

// A typed character after 2,000 and the repaint it causes.
void BM_KvnEditKeystrokeWithRepaint(benchmark::State& AState)
{
    BenchApplication("bench_uikit2");
    TKvnEdit Edit;
    Edit.resize(300, 22);
    Edit.SetBehaviour(bhHiLow);
    QImage Image(Edit.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : AState) {
        AState.PauseTiming();
        Edit.SetText(String(2000, 'a'));
        SendKey(&Edit, Qt::Key_End);
        AState.ResumeTiming();
        SendKey(&Edit, Qt::Key_X, QStringLiteral("x"));
        Edit.render(&Image);
    }
}
BENCHMARK(BM_KvnEditKeystrokeWithRepaint);

// A main window with one document window that shows page 1 and has a current symbol.
class TBenchTreeHost : public IProjectTreeHost {
public:
    QMainWindow Main;
    TTreeHandle Project = 0;
    TTreeHandle Current = 0;
    QMainWindow* MainWindow() override { return &Main; }
    bool HasDocumentWindow(TTreeHandle AProject) override { return AProject == Project; }
    void BringToFront(TTreeHandle) override {}
    int ShownPage(TTreeHandle) override { return 1; }
    void ChangePage(TTreeHandle, int) override {}
    void ShowSymbol(TTreeHandle, TTreeHandle, const TTreeSymbolInfo&) override {}
    TTreeHandle ActiveProject() override { return Project; }
    TTreeHandle CurrentSymbol() override { return Current; }
    void CloseProject(TTreeHandle) override {}
    void FocusActiveDocument() override {}
    bool EditDataAvailable() override { return true; }
    bool OptionsProjectData(TTreeHandle) override { return false; }
    bool OptionsPageData(TTreeHandle) override { return false; }
    void ChangeToSymbolCommand() override {}
    void EditDataClick() override {}
    QAction* ButtonAction(int) override { return nullptr; }
};

// The project tree over an in-memory project: one project node, expanded as the user would.
struct TTreeBench {
    TTreeBench()
    {
        Project = Model.AddProject(QStringLiteral("/d/Plant.pro"), QStringLiteral("Plant"));
        Host.Project = Project;
    }
    // The child of the project node whose children the nodes are, freshly expanded.
    QTreeWidgetItem* ProjectChild(int AIndex)
    {
        if (!Window) {
            Window = std::make_unique<TTreeViewWindow>(Model, Host, &Host.Main);
            Window->AddProject(Project, QStringLiteral("/d/Plant.pro"));
        }
        QTreeWidgetItem* Root = Window->TreeView->topLevelItem(0);
        Window->ExpandNode(Root);
        return Root->child(AIndex);
    }
    // The application comes before the host's window.
    QApplication& Application = BenchApplication("bench_uikit2");
    TTestProjectModel Model;
    TBenchTreeHost Host;
    TTreeHandle Project = 0;
    std::unique_ptr<TTreeViewWindow> Window;
};

TTreeSymbolInfo BenchSymbol(int AIndex)
{
    TTreeSymbolInfo S;
    S.FullName = QStringLiteral("-K%1").arg(AIndex);
    S.ConnectionNames = QStringLiteral("13,14...");
    S.LibraryFileName = QStringLiteral("/lib/Relays.sym");
    S.LibraryTitle = QStringLiteral("Relay");
    return S;
}

// The pages group of a project of 1,000 pages.
void BM_TreeExpandPages(benchmark::State& AState)
{
    TTreeBench B;
    for (int I = 0; I < 1000; ++I)
        B.Model.AddPage(B.Project, String::number(I + 1), QStringLiteral("Page %1").arg(I + 1));
    QTreeWidgetItem* Pages = B.ProjectChild(0);
    for (auto _ : AState)
        B.Window->ExpandNode(Pages);
}
BENCHMARK(BM_TreeExpandPages)->Unit(benchmark::kMillisecond);

// A page of 5,000 symbols: the page and its symbol group of 5,000 names.
void BM_TreeExpandPageOfSymbols(benchmark::State& AState)
{
    TTreeBench B;
    const TTreeHandle Page = B.Model.AddPage(B.Project, QStringLiteral("1"), QStringLiteral("P"));
    for (int I = 0; I < 5000; ++I)
        B.Model.AddSymbol(Page, BenchSymbol(I));
    QTreeWidgetItem* Pages = B.ProjectChild(0);
    B.Window->ExpandNode(Pages);
    QTreeWidgetItem* PageNode = Pages->child(0);
    for (auto _ : AState) {
        B.Window->ExpandNode(PageNode);
        B.Window->ExpandNode(PageNode->child(0));
    }
}
BENCHMARK(BM_TreeExpandPageOfSymbols)->Unit(benchmark::kMillisecond);

// The group without designation holding 20,000 components, sorted by name.
void BM_TreeExpandUndesignated(benchmark::State& AState)
{
    TTreeBench B;
    for (int I = 0; I < 20000; ++I)
        B.Model.AddEntity(B.Project, QStringLiteral("-K%1").arg((I * 7919) % 20000));
    QTreeWidgetItem* Aspects = B.ProjectChild(1);
    B.Window->ExpandNode(Aspects);
    QTreeWidgetItem* None = Aspects->child(0);
    for (auto _ : AState)
        B.Window->ExpandNode(None);
}
BENCHMARK(BM_TreeExpandUndesignated)->Unit(benchmark::kMillisecond);

// Go to a symbol among 20,000 components spread over 100 function designations.
void BM_TreeGotoObject(benchmark::State& AState)
{
    TTreeBench B;
    B.Model.SetUsedAspects(B.Project, {asFunction});
    const TTreeHandle Page = B.Model.AddPage(B.Project, QStringLiteral("1"), QStringLiteral("P"));
    std::vector<TTreeHandle> IDs;
    for (int I = 0; I < 100; ++I)
        IDs.push_back(B.Model.AddID(B.Project, asFunction, 0, QStringLiteral("F%1").arg(I)));
    for (int I = 0; I < 20000; ++I) {
        const TTreeHandle Entity = B.Model.AddEntity(B.Project, QStringLiteral("-K%1").arg(I),
                                                     {{asFunction, IDs[size_t(I % 100)]}});
        const TTreeHandle Symbol = B.Model.AddSymbol(Page, BenchSymbol(I));
        B.Model.AttachSymbol(B.Model.AddComponent(Entity), Symbol);
        if (I == 12345)
            B.Host.Current = Symbol;
    }
    B.ProjectChild(1);
    for (auto _ : AState)
        B.Window->GotoObject();
    if (!B.Window->TreeView->currentItem())
        AState.SkipWithError("the symbol was not found");
}
BENCHMARK(BM_TreeGotoObject)->Unit(benchmark::kMillisecond);

// A folder of 5,000 sub-drawings listed by the browser's shell tree: rooted there, read,
// sorted and shown.
void BM_ShellTreeListFolder(benchmark::State& AState)
{
    BenchApplication("bench_uikit2");
    QTemporaryDir Folder;
    for (int I = 0; I < 5000; ++I) {
        QFile File(Folder.filePath(QStringLiteral("Sub%1.pro").arg(I, 4, 10, QLatin1Char('0'))));
        File.open(QIODevice::WriteOnly);
    }
    for (auto _ : AState) {
        TShellTree Tree;
        Tree.SetFilter(QStringLiteral("*.pro;*.std"));
        Tree.resize(300, 600);
        Tree.SetRootedAtFileSystemFolder(Folder.path());
        if (Tree.Model()->rowCount() != 5000)
            AState.SkipWithError("the folder was not listed whole");
        QImage Image(300, 600, QImage::Format_RGB32);
        Tree.render(&Image);
    }
}
BENCHMARK(BM_ShellTreeListFolder)->Unit(benchmark::kMillisecond);

} // namespace
