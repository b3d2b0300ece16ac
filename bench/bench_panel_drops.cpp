// The panel designer's drops as the mouse gives them, over the shipped kit in the program in
// process: a picker's module dropped on the distribution tree of 500 modules, its symbol loaded
// into the document's library types, named and the preview rebuilt (target 50 ms); one drag-over
// of a 96-place rail in the panel view, the marking line placed (target 1 ms).

#include "BenchPanelKit.h"
#include "BenchProgramInProcess.h"

#include "plugins/panel/core/PanelPlacement.h"
#include "plugins/panel/gui/DragDrop.h"
#include "plugins/panel/gui/FormTessaro.h"
#include "plugins/panel/gui/ModulePickers.h"
#include "plugins/panel/gui/PanelDialogs.h"
#include "plugins/panel/gui/PanelView.h"
#include "plugins/panel/gui/PreviewPage.h"

#include "libraries/automation/abi/AllSafe.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTabWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace kvn;
using namespace panel;

// Sends hand-made drag events to the form's own widgets and times how the tree preview and the
// panel view answer them. The fixture opens a document, copies the kit, starts the form on this
// host and fills the tree; the benchmarks then announce a drag to TDragDrop, send the events and
// end the drag. What is dragged is told to TDragDrop, since the mime data carries only a marker.
// Each drop is undone after its timing, so the tree keeps its size, while the rail benchmark never
// drops at all.
struct THost final : ITessaroHost {
    String System, Work;
    KvnPtr<IKvnApplication> App;
    String SystemFolder() override { return System; }
    String WorkFolder() override { return Work; }
    String ProjectFolder() override { return Work; }
    String ListFolder() override { return Work; }
    String SymbolFolderAlias() override { return {}; }
    String NamePrefix(int) override { return {}; }
    THostDatabaseSetup DatabaseSetup() override { return {}; }
    void LockUserInterface(QWidget*, bool) override {}
    void BindOldInterfaceToActiveProject() override {}
    void AlignPageTimes() override {}
    QRect MainWindowRect() override { return {}; }
    KvnPtr<IKvnApplication> Application() override { return App; }
};

struct TDropBench : TProgramInProcessBench {
    // Handed to Form by address, so it is declared before Form and destroyed after it.
    THost Host;
    std::unique_ptr<TFormTessaro> Form;
    QMimeData Data;

    TDropBench() : TProgramInProcessBench("bench_panel_drops")
    {
        // The dropped module's symbol goes into a document's library types, so a document is
        // opened before the form starts.
        safe::IKvnDocuments(safe::IKvnApplication(Application).Get_Documents())
            .Add(String(), Home.path() + QStringLiteral("/Drops.PRO"));
        // The folders end in a slash because file names are appended to them directly.
        Host.System = BenchProgramDir() + u'/';
        Host.Work = Home.path() + u'/';
        Host.App = Application;
        // The callback could change the kit's module table during the copy; the empty one leaves
        // the table as shipped.
        CopyPanelKit(Host.System, Host.Work, [](QSqlQuery&) {});
        // A message from the form ends the run with its text, so a failed step cannot pass as a
        // timing.
        TPanelDialogs::SetMessage(
            [](const String&, const String& m) { qFatal("bench_panel_drops: %s", qPrintable(m)); });
        TModulePickers::Install();
        TFormTessaroArgs args;
        args.Host = &Host;
        args.Text = [](int id) { return QStringLiteral("<%1>").arg(id); };
        args.LanguageStr = QStringLiteral("UK_");
        Form = std::make_unique<TFormTessaro>(args);
        // The constructor has no result, so a failed start is read from this flag.
        if (Form->QuitModule())
            qFatal("bench_panel_drops: the kit did not start");
        Form->show();
        Data.setData(QString::fromLatin1(TDragDrop::MimeType), "drag");
        // A breaker: an "FB" module would open the amps selection.
        TModulePickers::Of(*Form).SelectLastUsedModule(1, Form->DM()->BuildModuleQuery(String()),
                                                       QStringLiteral("4011001"));
        // 500 of the kit's breakers, every fifth under the one before, each named.
        TModuleTree& tree = Form->Project().Tree;
        const TGlobalAccess& g = *Form->GlobalAccess();
        for (int i = 0; i < 500; ++i) {
            TItemData::TArgs a;
            a.Handle = i + 1;
            a.ModuleWidth = 2;
            a.Article = g.R1EAN;
            a.PictureFileName = g.R1PictureFileName;
            a.SymbolName = QStringLiteral("-F%1").arg(i + 1);
            // Modules 0, 5, 10 and so on hang under item 0 and the four after each form a chain:
            // module 0 becomes item 1, module 1 goes under item 1 as item 2, module 4 under item
            // 4, and module 5 starts again at item 0.
            tree.AddChild(i % 5 == 0 ? 0 : tree.Count() - 1, std::make_unique<TItemData>(a));
        }
        Form->UpdatePreviewImage(false);
    }
    ~TDropBench()
    {
        // The fixture itself changed the project, so the modified mark is cleared before the form
        // is destroyed.
        Form->SetProjectModified(false);
        Form.reset();
        // Removed after the form is gone, so a message raised while it is being destroyed still
        // ends the run.
        TPanelDialogs::SetMessage(nullptr);
    }
    // sendEvent calls the handler directly and returns when it is done, so the event can live on
    // the stack and no real mouse is needed.
    void Enter(QWidget* target, QPoint p)
    {
        QDragEnterEvent enter(p, Qt::MoveAction, &Data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
    }
    // Returns the accepted flag as the handler left it, which tells whether the place under the
    // pointer can take the module.
    bool Move(QWidget* target, QPoint p)
    {
        QDragMoveEvent move(p, Qt::MoveAction, &Data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &move);
        return move.isAccepted();
    }
    // Qt remembers the widget that accepted the enter event and passes later moves and the drop to
    // it, then forgets it after the drop. Each drop therefore needs its own Enter first.
    void Drop(QWidget* target, QPoint p)
    {
        Enter(target, p);
        Move(target, p);
        QDropEvent drop(QPointF(p), Qt::MoveAction, &Data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
    }
};

void BM_DropOnTheTreeWithItsSymbolCheck(benchmark::State& state)
{
    auto& f = BenchFixture<TDropBench>();
    TDragDrop& drags = TDragDrop::Of(*f.Form);
    TModuleTree& tree = f.Form->Project().Tree;
    QWidget* preview = f.Form->PreviewPage()->Canvas();
    const TScreenRect r = tree.Item(0).FRect;
    // The middle of item 0's rectangle, so the module is dropped on the root: Left 10 and Right 50
    // would give x = 30.
    const QPoint root((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    for (auto _ : state) {
        const int before = tree.Count();
        drags.ImageR1StartDrag(1, {0, 0});
        f.Drop(preview, root);
        drags.EndDrag();
        if (tree.Count() != before + 1)
            state.SkipWithError("the drop added nothing");
        state.PauseTiming();
        // Takes the added module off again outside the timing, so each pass drops on a tree of the
        // same size.
        tree.Delete(tree.Count() - 1);
        state.ResumeTiming();
    }
    // Item 0 is the supply and not a module: 501 items count as 500.
    state.counters["modules"] = static_cast<double>(tree.Count() - 1);
}
BENCHMARK(BM_DropOnTheTreeWithItsSymbolCheck)->Unit(benchmark::kMillisecond);

void BM_RailDragOverInTheView(benchmark::State& state)
{
    auto& f = BenchFixture<TDropBench>();
    TPanelProject& project = f.Form->Project();
    // The benchmark library may call this function several times with growing iteration counts;
    // the panel is built on the first call and reused.
    if (project.Panels.empty()) {
        TMyPanel::TArgs a;
        a.NumberOfRows = QStringLiteral("4");
        a.ModulesPossibleInPanel = QStringLiteral("192");
        project.Panels.push_back(std::make_unique<TMyPanel>(
            a, QStringLiteral("ROWS"), [](int) { return String(); }, nullptr));
        // Every other pair of places taken.
        TModulePlaces m;
        // A handle that none of the fixture's modules has, as theirs run from 1 to 500.
        m.FHandle = -1;
        m.PicShown = f.Form->Options()->PathToWidth2;
        for (int r = 0; r < 4; ++r)
            for (int p = 0; p + 1 < 96; p += 4)
                WriteModulePlaces(*project.Panels[0], r, p, 2, m);
    }
    // Both widgets are found by object name, so renaming either in the form must be carried over
    // here.
    f.Form->findChild<QTabWidget*>("PageControl")
        ->setCurrentWidget(f.Form->findChild<QWidget*>("TabSheetPanel"));
    TPanelViewPage& view = *f.Form->PanelView();
    // Runs once the panel exists and before the rails are read from the layout.
    view.RebuildPanelView(0);
    TDragDrop& drags = TDragDrop::Of(*f.Form);
    // An unplaced 2-place module of the tree.
    project.Tree.Item(1).FPlaceStatus = TPlaceStatus::ps_Preview;
    drags.DynSymStartDrag(1, {0, 0});
    const TScreenRect rail = view.Layout().Rails.at(1);
    int x = 0, accepted = 0;
    f.Enter(view.Canvas(), {rail.Left, rail.Top + 1});
    for (auto _ : state) {
        accepted += f.Move(view.Canvas(), {rail.Left + x, rail.Top + 1});
        // Steps 13 pixels and wraps inside the rail. On a rail 1000 wide x runs 0, 13 up to 988
        // and then 1, so the next sweep meets other pixels.
        x = (x + 13) % (rail.Right - rail.Left);
    }
    // The drag ends without a drop event, so nothing is placed on the panel.
    drags.EndDrag();
    // Divided by the number of iterations, this is the share of moves accepted, from 0 to 1.
    state.counters["accepted"] = benchmark::Counter(accepted, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RailDragOverInTheView)->Unit(benchmark::kMicrosecond);

} // namespace
