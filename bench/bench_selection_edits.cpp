// The edits of a selection on a 50,000-object page (20,000 symbols, 30,000 wires, joined): an
// area move of 10,000 objects recorded for undo, its undo, aligning and spacing 1,000 texts,
// scaling a 10,000-object area, renaming a component of 200 symbols in a 500-page project with
// change all, and the clipboard picture of an A1 page of 10,000 objects.
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "editing/MainUndoList.h"
#include "links/SymbTextLink.h"
#include "links/SymbolLink.h"
#include "model/GdrText.h"
#include "model/Lines.h"
#include "model/Texts.h"
#include "platform/rtl/Classes.h"
#include "selection/AreaLists.h"
#include "selection/SelectByName.h"
#include "selection/SelectStatus.h"
#include "symbols/SelectArea.h"
#include "symbols/SymbolList.h"

#include "BenchPage.h"
#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

std::unique_ptr<TDrawing> NewBenchDrawing()
{
    TStringList Project, Local;
    return std::make_unique<TDrawing>(&Project, &Local, nullptr, nullptr, false, nullptr);
}

// Returns a page made with new. Each fixture passes it to AddPage of its drawing and keeps the
// plain pointer only for access; none of them deletes it.
TDocPage* NewBenchPage(const QString& ANumber, const QString& ASize = QStringLiteral("A3|ISOA"))
{
    return new TDocPage(ANumber, ASize, pt_Schematic, 1.0, 0, 2500, 0, 0, nullptr);
}

// The full page in a drawing of its own, its pins and wire ends joined.
struct TEditPage {
    std::unique_ptr<TDrawing> Drawing = NewBenchDrawing();
    TDocPage* Page = NewBenchPage(QStringLiteral("1"));
    TEditPage()
    {
        Drawing->AddPage(Page);
        FillBenchPage(*Page, 20000, 30000);
        // The joins come last, because the pins and wire ends they connect exist only once the
        // page is filled.
        Page->CreateJoins();
    }
};

// A fifth of the page by containment: 4,000 symbols and 6,000 wires.
constexpr Integer FifthWidth = 40 * StepX;
constexpr Integer PageHeight = 100 * StepY;

// Leaves the selection as a multi-selection of the fifth, whatever it held before. The low corner
// is passed first, which makes the search one by containment. The move, undo and scale benchmarks
// call it in every pass, since each of them clears the selection again.
void SelectFifth(TSelectStatus& Sel, TDocPage* APage)
{
    Sel.Clear(false);
    Sel.SetPage(true, APage);
    Sel.SetCurArea({0, 0, 0}, {FifthWidth, PageHeight, 0}, -1);
    Sel.AreaFind(APage, false);
    Sel.MultiSelect = true;
}

// Only AreaMove is timed. The undo after it puts the objects back, so each pass moves the same
// page from the same place; without it the area would drift and leave the box that SelectFifth
// searches.
void BM_AreaMove(benchmark::State& State)
{
    TEditPage& P = BenchFixture<TEditPage>();
    TSelectStatus Sel(nullptr, P.Drawing.get());
    TMainUndoList History(0);
    TDocPage* Cur = P.Page;
    TDrawing* D = P.Drawing.get();
    T3DLongPoint Last{};
    for (auto _ : State) {
        State.PauseTiming();
        SelectFifth(Sel, P.Page);
        // The target is taken from the low corner of the area as it is now, so it has to be read
        // before the move. A low corner at (10000, 20000) gives the target (12500, 25000).
        const TLongBox B = Sel.CurArea->Area();
        State.ResumeTiming();
        Sel.AreaMove(nullptr, {B.Xlo + 2500, B.Ylo + 5000, 0}, 1, TSnap{}, false, false, false,
                     &History);
        State.PauseTiming();
        Sel.Clear(false);
        History.Undo(nullptr, 1, Cur, D, Last);
        // The undone move is dropped from the redo list, so no pass carries records of the one
        // before.
        History.RedoList()->ClearList();
        State.ResumeTiming();
    }
}
BENCHMARK(BM_AreaMove)->Unit(benchmark::kMillisecond);

// The same cycle as BM_AreaMove with the clock on the other half: selecting and moving are
// preparation, and only the undo counts. The move must be given the history, as that is where Undo
// takes it from.
void BM_AreaMoveUndo(benchmark::State& State)
{
    TEditPage& P = BenchFixture<TEditPage>();
    TSelectStatus Sel(nullptr, P.Drawing.get());
    TMainUndoList History(0);
    TDocPage* Cur = P.Page;
    TDrawing* D = P.Drawing.get();
    T3DLongPoint Last{};
    for (auto _ : State) {
        State.PauseTiming();
        SelectFifth(Sel, P.Page);
        const TLongBox B = Sel.CurArea->Area();
        Sel.AreaMove(nullptr, {B.Xlo + 2500, B.Ylo + 5000, 0}, 1, TSnap{}, false, false, false,
                     &History);
        Sel.Clear(false);
        State.ResumeTiming();
        History.Undo(nullptr, 1, Cur, D, Last);
        State.PauseTiming();
        History.RedoList()->ClearList();
        State.ResumeTiming();
    }
}
BENCHMARK(BM_AreaMoveUndo)->Unit(benchmark::kMillisecond);

void BM_AreaScale(benchmark::State& State)
{
    TEditPage& P = BenchFixture<TEditPage>();
    TSelectStatus Sel(nullptr, P.Drawing.get());
    TMainUndoList History(0);
    TDocPage* Cur = P.Page;
    TDrawing* D = P.Drawing.get();
    T3DLongPoint Last{};
    for (auto _ : State) {
        State.PauseTiming();
        SelectFifth(Sel, P.Page);
        State.ResumeTiming();
        // The scaling is recorded like the move, and the untimed undo below restores the sizes.
        // Otherwise the factors would multiply from pass to pass: 1.5, 2.25, 3.375.
        Sel.AreaScale(nullptr, 1.5, true, &History);
        State.PauseTiming();
        Sel.Clear(false);
        History.Undo(nullptr, 1, Cur, D, Last);
        History.RedoList()->ClearList();
        State.ResumeTiming();
    }
}
BENCHMARK(BM_AreaScale)->Unit(benchmark::kMillisecond);

// 1,000 free texts in a column, aligned to a point or spaced along a line.
struct TTextPage {
    std::unique_ptr<TDrawing> Drawing = NewBenchDrawing();
    TDocPage* Page = NewBenchPage(QStringLiteral("1"));
    TTextPage()
    {
        LoadBenchFont();
        Drawing->AddPage(Page);
        for (int I = 0; I < 1000; ++I) {
            // The x positions cycle through seven offsets from 1000 to 2800, so the column is
            // ragged and aligning has something to do. The last text, I = 999, stands at x = 1000
            // + 5 * 300 = 2500 and y = 1000 + 999 * 300 = 300700.
            auto* T = new TGdrText(QStringLiteral("T%1").arg(I), 0, 2500, 0, to_LB, 0,
                                   {1000 + (I % 7) * 300, 1000 + I * 300, 0});
            T->SetTextType(tt_FreeText);
            Page->InsertText(T);
        }
    }
};

// Argument 0 aligns the texts, 1 spaces them. Both work on the same selection and are undone after
// each pass, so the texts are ragged again for the next one.
void BM_TextsAlignOrSpace(benchmark::State& State)
{
    TTextPage& P = BenchFixture<TTextPage>();
    TSelectStatus Sel(nullptr, P.Drawing.get());
    TMainUndoList History(0);
    TDocPage* Cur = P.Page;
    TDrawing* D = P.Drawing.get();
    T3DLongPoint Last{};
    const bool Space = State.range(0) == 1;
    for (auto _ : State) {
        State.PauseTiming();
        Sel.Clear(false);
        Sel.SetPage(true, P.Page);
        // The box reaches well past the last text at y = 300700, which leaves room for the extent
        // of the texts. A longer column in TTextPage needs a larger box here.
        Sel.SetCurArea({0, 0, 0}, {400000, 400000, 0}, -1);
        Sel.AreaFindTexts(P.Page, true);
        Sel.MultiSelect = true;
        State.ResumeTiming();
        // Spacing starts at (1000, 1000), the place of the first text, with a step of 250. The
        // texts are built 300 apart, so the step differs from what they already have.
        if (Space)
            Sel.AreaSpace(nullptr, {1000, 1000, 0}, {0, 250, 0}, false, so_Texts, TSnap{}, false,
                          false, false, &History, TRect{});
        else
            Sel.AreaALign(nullptr, {1000, 1000, 0}, so_Texts, false, &History);
        State.PauseTiming();
        Sel.Clear(false);
        History.Undo(nullptr, 1, Cur, D, Last);
        History.RedoList()->ClearList();
        State.ResumeTiming();
    }
}
BENCHMARK(BM_TextsAlignOrSpace)->Arg(0)->Arg(1)->ArgName("space")->Unit(benchmark::kMillisecond);

// 500 pages of 20 symbols; 200 of them, spread over the project, share the name -K1.
struct TProject {
    std::unique_ptr<TDrawing> Drawing = NewBenchDrawing();
    TGdrSymbol* First = nullptr;
    TProject()
    {
        // All pages are built and named before any name is shared, because the loop below looks
        // pages up by index across the whole project. The numbers start at 2 and leave -K1 free:
        // page N = 3, symbol I = 4 becomes -K66.
        for (int N = 0; N < 500; ++N) {
            TDocPage* Page = NewBenchPage(QString::number(N + 1));
            Drawing->AddPage(Page);
            FillBenchPage(*Page, 20, 10);
            for (int I = 0; I < Page->Symbols()->Count(); ++I)
                Page->Symbols()->Symbol(I)->SymbolTexts()->SetName(
                    QStringLiteral("-K%1").arg(N * 20 + I + 2));
        }
        for (int K = 0; K < 200; ++K) {
            // K * 5 / 2 multiplies first, giving pages 0, 2, 5, 7 and so on up to 497 for K = 199,
            // each a different page. Written as K * (5 / 2) it would end at page 398. K % 20
            // varies the place on the page and stays within its 20 symbols.
            TGdrSymbol* S = Drawing->Pages()->Page(K * 5 / 2)->Symbols()->Symbol(K % 20);
            S->SymbolTexts()->SetName(QStringLiteral("-K1"));
            // K = 0 makes this the first symbol of page 0, the page that BM_ChangeAllRename sets
            // as current.
            if (!First)
                First = S;
        }
    }
};

void BM_ChangeAllRename(benchmark::State& State)
{
    TProject& P = BenchFixture<TProject>();
    TSelectStatus Sel(nullptr, P.Drawing.get());
    TMainUndoList History(0);
    TDocPage* Cur = P.Drawing->Pages()->Page(0);
    TDrawing* D = P.Drawing.get();
    T3DLongPoint Last{};
    for (auto _ : State) {
        State.PauseTiming();
        Sel.Clear(false);
        Sel.SetPage(true, Cur);
        // The symbol is set after Clear and SetPage, so that neither of them can reset it.
        Sel.CurSymbol = P.First;
        TSymbTextLink Link;
        TSymbolLink SymbolLink(D);
        // All fields are marked as not valid first and then the name alone as valid and changed,
        // so the edit carries nothing but the rename. The order matters: clearing the flags
        // afterwards would take the name out again.
        Link.SetAllValidFlags(false);
        SymbolLink.SetAllValidFlags(false);
        Link.SetNameValid(true);
        Link.SetName(QStringLiteral("-K7777"));
        Link.SetNameChanged(true);
        // This extends the rename from the current symbol to the others of the same name.
        Link.ChangeAllType.Include(stt_SymbolName);
        State.ResumeTiming();
        Sel.SetSymbolTextData(nullptr, nullptr, Link, SymbolLink, ns10, 1, 0, &History);
        State.PauseTiming();
        // The undo gives the symbols their shared name -K1 back; without it the next pass would
        // find nothing left to rename from -K1.
        History.Undo(nullptr, 1, Cur, D, Last);
        History.RedoList()->ClearList();
        State.ResumeTiming();
    }
}
BENCHMARK(BM_ChangeAllRename)->Unit(benchmark::kMillisecond);

// An A1 page with 4,000 symbols and 6,000 wires, all of it selected.
struct TA1Page {
    std::unique_ptr<TDrawing> Drawing = NewBenchDrawing();
    TDocPage* Page = NewBenchPage(QStringLiteral("1"), QStringLiteral("A1|ISOA"));
    TA1Page()
    {
        Drawing->AddPage(Page);
        FillBenchPage(*Page, 4000, 6000);
    }
};

void BM_ClipboardPicture(benchmark::State& State)
{
    TA1Page& P = BenchFixture<TA1Page>();
    TSelectStatus Sel(nullptr, P.Drawing.get());
    Sel.SetPage(true, P.Page);
    // The box is the A1 sheet, 841 x 594 mm, in thousandths of a millimetre. The selection is made
    // once before the loop, so the time holds only the making of the picture.
    Sel.SetCurArea({0, 0, 0}, {841000, 594000, 0}, -1);
    Sel.AreaFind(P.Page, false);
    Sel.HiLiArea = true;
    for (auto _ : State) {
        TAreaPicture Picture = Sel.AreaPicture(P.Page, nullptr);
        // Using the size of the result keeps the compiler from dropping the work. The picture is
        // destroyed at the end of each pass, within the measured time.
        benchmark::DoNotOptimize(Picture.Svg.size());
    }
}
BENCHMARK(BM_ClipboardPicture)->Unit(benchmark::kMillisecond);

} // namespace
