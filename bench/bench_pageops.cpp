// Page operations of the document window on a generated project of 1,000 pages and 200,000
// objects (symbols with pins, wires, texts; relay groups with contact references and signal
// pairs with page references): 50 pages copied into the middle, 100 removed with undo and that
// undone, a 50-page chapter moved, 50 pages of another project inserted, the 300-page project of
// bench_filecommands inserted from its file, design mode entered and left, 5,000 inserted part
// lines renamed among 20,000, a sweep over a page of 10,000 objects, and the window side of one
// undo step. Each operation is undone outside the timing, so every round starts alike.
#include "BenchDenseWindow.h"

#include "docwindow/DocWindowServices.h"
#include "docwindow/commands/InsertPages.h"
#include "docwindow/commands/PageCommands.h"
#include "editing/MainUndoList.h"
#include "editing/WindowUndo.h"
#include "model/DefTexts.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "selection/SelectStatus.h"
#include "selection/WindowSelection.h"
#include "symbols/SelectArea.h"
#include "symbols/SymbolList.h"
#include "uicore/Dialogs.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace {

// Each page carries 80 + 80 + 40 = 200 objects, which over 1,000 pages gives the 200,000.
// BM_Insert50PagesOfAnotherProject derives its pages from this shape too, so a change here shifts
// that figure as well.
TGeneratedProjectShape BigProject()
{
    TGeneratedProjectShape S;
    S.Pages = 1000;
    S.SymbolsPerPage = 80;
    S.WiresPerPage = 80;
    S.TextsPerPage = 40;
    S.RelayGroups = 200;
    S.Signals = 200;
    return S;
}

// 133 + 133 + 67 = 333 objects a page, 99,900 over the 300 pages. Relay groups and signals are not
// set here and stay at the defaults of TGeneratedProjectShape.
TGeneratedProjectShape FileProject()
{
    TGeneratedProjectShape S;
    S.Pages = 300;
    S.SymbolsPerPage = 133;
    S.WiresPerPage = 133;
    S.TextsPerPage = 67;
    return S;
}

// Every question is answered with its first button, every text input with its default.
void AnswerEverything()
{
    SetDialogAnswerer([](TDialogRequest& R) { R.Result = 1; });
}

// The window the page benchmarks take by reference. They address pages by fixed indices (100, 200,
// 600, 649), so each of them has to put the page order back before it ends.
struct TPageWindow {
    std::unique_ptr<TDocWindow> W;
    // QTemporaryDir deletes its folder when it is destroyed, so it has to live as long as
    // InsertedFile is still to be read.
    QTemporaryDir Folder;
    String InsertedFile;
    TPageWindow()
    {
        BenchBesideTheProgram();
        BenchApplication("bench_pageops");
        LoadBenchFont();
        // Set before the first window exists, so that a question raised while the file is saved is
        // answered and does not wait for a user.
        AnswerEverything();
        // The project the insert reads, saved once.
        {
            // The inner block destroys this window and its 300 pages before the large project is
            // built, so the two are not in memory together.
            auto Source = std::make_unique<TDocWindow>();
            Source->SetDrawing(MakeGeneratedProject(FileProject()));
            Source->SetCurPage(Source->Drawing()->Pages()->Page(0));
            InsertedFile = Folder.path() + QStringLiteral("/Generated300.PRO");
            Source->FileSaveAs(ls_Project, InsertedFile, true);
            // Success is read from the drawing after the save. Without the file
            // BM_InsertFileOf300Pages has nothing to insert, hence the hard stop.
            if (!Source->Drawing()->Saved())
                qFatal("the 300-page project could not be saved");
        }
        W = std::make_unique<TDocWindow>();
        W->SetDrawing(MakeGeneratedProject(BigProject()));
        W->SetCurPage(Pages()->Page(0));
        // A chapter of 50 pages from page 601 on, collapsed so that it moves whole.
        Pages()->Page(600)->SetPageFunction(pf_Divider);
        Pages()->Page(600)->SetDividerCollapsed(true);
        // Indices count from 0: the chapter is the divider at 600 and the 49 pages up to 649, and
        // this second divider at 650 ends it.
        Pages()->Page(650)->SetPageFunction(pf_Divider);
        W->SetDrawingLoaded(true);
        W->resize(1920, 1080 + 24);
        W->show();
        // Works off the events queued by resize and show, so that they do not fall into the first
        // timed round.
        QCoreApplication::processEvents();
    }
    TDocPages* Pages() const { return W->Drawing()->Pages(); }
    // Looks the pages up by their index at the time of the call: Range(200, 100) gives indices 200
    // to 299. The pointers are not owned, and AFirst + ACount must not exceed the page count.
    std::vector<TDocPage*> Range(int AFirst, int ACount) const
    {
        std::vector<TDocPage*> R;
        for (int I = 0; I < ACount; ++I)
            R.push_back(Pages()->Page(AFirst + I));
        return R;
    }
    // Takes back exactly one step. An operation timed with TimedAndUndone therefore has to record
    // itself as a single undo step, or the project would drift from round to round.
    void Undo() const { WindowUndo(*W, 1); }
};

TPageWindow& Window()
{
    return BenchFixture<TPageWindow>();
}

// Times AOperation, which answers whether it did its work, and undoes it untimed.
template <class TOperation>
void TimedAndUndone(benchmark::State& AState, TOperation AOperation, const char* AFailure)
{
    TPageWindow& F = Window();
    for (auto _ : AState) {
        // The answer is checked inside the timed part, so an operation that gives up early is
        // reported as an error and not as a very good time. Checks put into AOperation count
        // toward its time.
        if (!AOperation())
            AState.SkipWithError(AFailure);
        AState.PauseTiming();
        F.Undo();
        AState.ResumeTiming();
    }
}

void BM_Copy50PagesIntoTheMiddle(benchmark::State& AState)
{
    // The target is only text in the report, here and in the benchmarks below; no code compares
    // the measured time with it.
    AState.SetLabel("target <= 500 ms");
    TPageWindow& F = Window();
    const std::vector<TDocPage*> Source = F.Range(100, 50);
    // A vector of TDocPage* does not convert to one of const TDocPage*, so the pointers are copied
    // over once. The originals stay in the project during the copy, which lets the same list serve
    // every round.
    const std::vector<const TDocPage*> Pages(Source.begin(), Source.end());
    TimedAndUndone(
        AState, [&] { return CopyPages(*F.W, Pages, 500, false, false); }, "not copied");
}
// UseRealTime goes by the wall clock instead of the CPU time of the thread, so time spent waiting
// counts as well.
BENCHMARK(BM_Copy50PagesIntoTheMiddle)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Remove100PagesWithUndo(benchmark::State& AState)
{
    AState.SetLabel("target <= 200 ms");
    TPageWindow& F = Window();
    // The range is looked up again in every round, so nothing here depends on the undo bringing
    // back the same page objects. Collecting the 100 pointers is part of the timed work.
    TimedAndUndone(
        AState, [&] { return RemovePages(*F.W, F.Range(200, 100), true, false, false); },
        "not removed");
}
BENCHMARK(BM_Remove100PagesWithUndo)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UndoRemoving100Pages(benchmark::State& AState)
{
    AState.SetLabel("target <= 300 ms");
    TPageWindow& F = Window();
    const int Count = F.Pages()->Count();
    for (auto _ : AState) {
        AState.PauseTiming();
        RemovePages(*F.W, F.Range(200, 100), true, false, false);
        AState.ResumeTiming();
        F.Undo();
    }
    // Compared once after all rounds, since a shortfall stays visible: from 1,000 pages, one
    // removal that was not undone leaves 900.
    if (F.Pages()->Count() != Count)
        AState.SkipWithError("the pages did not come back");
}
BENCHMARK(BM_UndoRemoving100Pages)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MoveA50PageChapter(benchmark::State& AState)
{
    AState.SetLabel("target <= 150 ms");
    TPageWindow& F = Window();
    // Both pointers are taken once, before the first move, because the indices change with it.
    // They rely on move and undo keeping the page objects themselves.
    TDocPage* Divider = F.Pages()->Page(600);
    TDocPage* Last = F.Pages()->Page(649);
    // The chapter moves whole: its last page follows the divider.
    TimedAndUndone(
        AState,
        [&] {
            // Only the divider's index is passed. The test compares the two pages with each other:
            // with the divider at index 100 the last page must be at 149. Had the divider moved
            // alone, the last page would still be at 649.
            return MovePage(*F.W, 600, 100) &&
                   F.Pages()->IndexOf(Last) == F.Pages()->IndexOf(Divider) + 49;
        },
        "the chapter did not move whole");
}
BENCHMARK(BM_MoveA50PageChapter)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Insert50PagesOfAnotherProject(benchmark::State& AState)
{
    AState.SetLabel("target <= 1 s");
    TPageWindow& F = Window();
    // The same density of objects as the large project, but without relay groups and signals. The
    // single page only gives the other project a body; the 50 pages to insert are made separately
    // in each round.
    TGeneratedProjectShape Shape = BigProject();
    Shape.Pages = 1;
    Shape.RelayGroups = 0;
    Shape.Signals = 0;
    // Declared outside the loop because the pages are generated against this project and the
    // insert reads it, so it has to outlive them all.
    std::unique_ptr<TDrawing> Other = MakeGeneratedProject(Shape);
    for (auto _ : AState) {
        AState.PauseTiming();
        std::vector<TDocPage*> Pages;
        for (int I = 0; I < 50; ++I)
            Pages.push_back(MakeGeneratedPage(*Other, Shape, String::number(2000 + I)));
        TInsertAlienArgs Args;
        Args.Position = 501;
        Args.KeepPageNumbers = true;
        AState.ResumeTiming();
        if (!InsertAlienPages(*F.W, Args, Pages, *Other))
            AState.SkipWithError("not inserted");
        AState.PauseTiming();
        F.Undo();
        // The source pages are never added to Other and remain the property of this function after
        // the insert. They are freed after the undo, outside the timing, and made afresh for the
        // next round.
        for (TDocPage* P : Pages)
            delete P;
        AState.ResumeTiming();
    }
}
BENCHMARK(BM_Insert50PagesOfAnotherProject)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_InsertFileOf300Pages(benchmark::State& AState)
{
    AState.SetLabel("target <= 3 s");
    TPageWindow& F = Window();
    TInsertFileRequest Request;
    Request.FileType = ls_Project;
    Request.Position = 501;
    Request.KeepPageNumbers = true;
    Request.FileName = F.InsertedFile;
    const int Count = F.Pages()->Count();
    // The page count has to grow as well, so an insert that reports success without adding a page
    // is still an error.
    TimedAndUndone(
        AState, [&] { return InsertFile(*F.W, Request) && F.Pages()->Count() > Count; },
        "not inserted");
}
BENCHMARK(BM_InsertFileOf300Pages)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DesignModeIn(benchmark::State& AState)
{
    AState.SetLabel("target <= 100 ms");
    TPageWindow& F = Window();
    for (auto _ : AState) {
        // The first argument chooses the direction: true enters, false leaves. Leaving untimed
        // puts the window back outside design mode for the next round; BM_DesignModeOut times the
        // same pair the other way round.
        if (!F.W->DesignSymbol(true, String(), String(), nullptr, false))
            AState.SkipWithError("not entered");
        AState.PauseTiming();
        F.W->DesignSymbol(false, String(), QStringLiteral("#ForceClose"), nullptr, false);
        AState.ResumeTiming();
    }
}
BENCHMARK(BM_DesignModeIn)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DesignModeOut(benchmark::State& AState)
{
    AState.SetLabel("target <= 100 ms");
    TPageWindow& F = Window();
    for (auto _ : AState) {
        AState.PauseTiming();
        F.W->DesignSymbol(true, String(), String(), nullptr, false);
        AState.ResumeTiming();
        if (!F.W->DesignSymbol(false, String(), QStringLiteral("#ForceClose"), nullptr, false))
            AState.SkipWithError("not left");
    }
}
BENCHMARK(BM_DesignModeOut)->Unit(benchmark::kMillisecond)->UseRealTime();

// 20,000 part lines named P1 ... over 100 pages of a project of their own; the last 5,000 are
// the inserted ones, named as copies of the first 5,000.
struct TPartLines {
    std::unique_ptr<TDrawing> D;
    // Points at lines that belong to the pages of D; nothing is freed through this list.
    std::vector<TGdrLine*> Inserted;
    TPartLines()
    {
        TGeneratedProjectShape Shape;
        Shape.Pages = 100;
        Shape.SymbolsPerPage = 0;
        Shape.WiresPerPage = 0;
        Shape.TextsPerPage = 0;
        D = MakeGeneratedProject(Shape);
        for (int I = 0; I < 20000; ++I) {
            auto* L = new TGdrLine(2, ls_Solid, 250, 0, 0);
            const Integer Y = 20000 + (I % 200) * 1000;
            L->AddLinePoint({20000, Y, 0});
            L->AddLinePoint({60000, Y, 0});
            L->PartLineSwitch(D->DefTexts(), 1);
            D->Pages()->Page(I / 200)->InsertLine(L);
            if (I >= 15000)
                Inserted.push_back(L);
        }
        Rename();
    }
    void Rename() const
    {
        for (int I = 0; I < D->Pages()->Count(); ++I) {
            TLines* Lines = D->Pages()->Page(I)->Lines();
            for (int K = 0; K < Lines->Count(); ++K) {
                const int No = (I * 200 + K) % 15000 + 1;
                Lines->Line(K)->LineTexts()->NameText()->SetTheText(QStringLiteral("P") +
                                                                    String::number(No));
            }
        }
    }
};

void BM_RenumberInsertedPartLines(benchmark::State& AState)
{
    AState.SetLabel("target <= 50 ms");
    auto& F = BenchFixture<TPartLines>();
    for (auto _ : AState) {
        RenumberInsertedPartLines(*F.D, F.Inserted);
        AState.PauseTiming();
        F.Rename();
        AState.ResumeTiming();
    }
}
BENCHMARK(BM_RenumberInsertedPartLines)->Unit(benchmark::kMillisecond)->UseRealTime();

struct TSweepWindow : TDenseWindow {
    // Prepare runs while the base's argument is evaluated, so the folder and the dialog answers
    // are set before TDenseWindow builds anything. It is static because no object exists yet at
    // that point.
    TSweepWindow() : TDenseWindow(Prepare()) {}
    static const char* Prepare()
    {
        BenchBesideTheProgram();
        AnswerEverything();
        return "bench_pageops";
    }
};

void BM_SweepOverAPageOf10000Objects(benchmark::State& AState)
{
    AState.SetLabel("target <= 40 ms");
    TDocWindow& W = *BenchFixture<TSweepWindow>().W;
    W.ChangeCommand(c_Symbol, false);
    const TDocPage* Page = W.CurPage();
    int Found = 0;
    for (auto _ : AState) {
        // The start is set anew in every round, as ObjectSelectArea is given only the end point.
        // From the origin to the page's width and height the sweep covers the whole page.
        W.SetSweepStartPos({0, 0, 0});
        bool Single = false;
        ObjectSelectArea(W, {Page->PageWidth(), Page->PageHeight(), 0}, cf_Sweep, 0, Single,
                         so_Symbols);
        AState.PauseTiming();
        const TSelectStatus* S = W.SelectStatus();
        // Status, area and symbol list may each be null, which counts as 0. The count is read
        // before the selection is cleared; a "symbols" counter of 0 in the report means the last
        // sweep selected none.
        Found = S && S->CurArea && S->CurArea->Symbols() ? S->CurArea->Symbols()->Count() : 0;
        W.ClearSelectStatus(true);
        AState.ResumeTiming();
    }
    AState.counters["symbols"] = Found;
}
BENCHMARK(BM_SweepOverAPageOf10000Objects)->Unit(benchmark::kMillisecond)->UseRealTime();

// One page moved is the step: its undo and redo through the window, on the 1,000-page project.
void BM_WindowSideOfAnUndoStep(benchmark::State& AState)
{
    AState.SetLabel("target <= 10 ms");
    TPageWindow& F = Window();
    // Leaves the move as the newest step, which the loop then undoes (timed) and redoes (untimed).
    // Every round thus begins with the page moved.
    if (!MovePage(*F.W, 10, 20)) {
        AState.SkipWithError("not moved");
        return;
    }
    for (auto _ : AState) {
        F.Undo();
        AState.PauseTiming();
        WindowRedo(*F.W);
        AState.ResumeTiming();
    }
    // The last redo left the page moved; this puts it back for the other benchmarks on the window.
    F.Undo();
}
BENCHMARK(BM_WindowSideOfAnUndoStep)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
