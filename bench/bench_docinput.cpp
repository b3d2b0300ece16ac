// Mouse input of the document window on the offscreen platform, drawing area 1920 x 1080, on the
// dense page of bench_docwindow: a move with cross-hair, search and highlight redrawn, the
// magnetic correction among the page's 1,500 symbols, a click through the point input to an
// empty handler, going to a symbol on the other page, and replacing every symbol of one type in a
// project of 500 pages.
#include "BenchDenseWindow.h"

#include "docwindow/DocWindowServices.h"
#include "docwindow/commands/ReplaceSymbols.h"
#include "editing/MainUndoList.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "search/SearchThread.h"
#include "selection/SelectStatus.h"
#include "symbols/GeneratedLibType.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QMouseEvent>

#include <algorithm>
#include <utility>

namespace {

struct TInputWindow : TDenseWindow {
    TInputWindow() : TDenseWindow(Prepare()) {}
    static const char* Prepare()
    {
        // The settings (the search under the cursor among them) exist before the window.
        BenchBesideTheProgram();
        BenchApplication("bench_docinput");
        if (TDefsObject* D = Defs())
            D->SetShowObjects(true);
        return "bench_docinput";
    }
};

TInputWindow& Input()
{
    return BenchFixture<TInputWindow>();
}

TGdrSymbol* SymbolOf(TDocWindow& W, int APage, int AIndex)
{
    return W.Drawing()->Pages()->Page(APage)->Symbols()->Symbol(AIndex);
}

void Move(TDocWindow& W, const TPoint& P)
{
    QMouseEvent E(QEvent::MouseMove, QPointF(P.X, P.Y), W.mapToGlobal(QPointF(P.X, P.Y)),
                  Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&W, &E);
}

// Between two symbols: every move finds another one, undraws the old highlight and draws the new.
void BM_MouseMoveWithHighlight(benchmark::State& State)
{
    TInputWindow& D = Input();
    D.W->SetCurCommand(c_Symbol);
    D.DC().LayControl.ActiveLay = Byte(SymbolOf(*D.W, 0, 10)->Lay());
    // Object snap searches the dense page too (without it the page is too big to search).
    D.W->FunctionsSnapInObjectsClick(nullptr);
    D.W->FullScreenRedraw();
    auto Middle = [&D](const TGdrSymbol* S) {
        const TLongRect& R = S->SymbolBox();
        return D.DC().ScrXY(S->Position().X + (R.Left + R.Right) / 2,
                            S->Position().Y + (R.Bottom + R.Top) / 2, 0);
    };
    const TPoint A = Middle(SymbolOf(*D.W, 0, 10));
    const TPoint B = Middle(SymbolOf(*D.W, 0, 20));
    bool Flip = false;
    int Changes = 0;
    const TGdrSymbol* Last = nullptr;
    for (auto _ : State) {
        Move(*D.W, Flip ? A : B);
        if (TSearchThread* S = D.W->SearchThread())
            S->RunScheduled();
        QCoreApplication::sendPostedEvents(D.W.get(), DocWindowEventType(wm_SearchResult));
        // The screen gets the changed back buffer.
        D.W->repaint();
        Flip = !Flip;
        Changes +=
            D.W->LastSearchResult().Symbol != std::exchange(Last, D.W->LastSearchResult().Symbol);
    }
    State.counters["found"] = D.W->LastSearchResult().Command == c_Symbol;
    // Moves whose highlight went to the other symbol, of all moves.
    State.counters["changed"] = double(Changes) / double(std::max<int64_t>(1, State.iterations()));
    D.W->FunctionsSnapInObjectsClick(nullptr);
}
BENCHMARK(BM_MouseMoveWithHighlight)->Unit(benchmark::kMillisecond);

void BM_MagneticCorrection1500(benchmark::State& State)
{
    TInputWindow& D = Input();
    D.W->SetCurrentSymbol(std::unique_ptr<TGdrSymbol>(SymbolOf(*D.W, 0, 5)->Copy()));
    const T3DLongPoint Near = SymbolOf(*D.W, 0, 700)->Position();
    for (auto _ : State) {
        T3DLongPoint P{Near.X + 3000, Near.Y - 9000, 0};
        String Name;
        bool Found = false;
        D.W->ReturnXYCordinatesToMagneticPlacement(P, false, Name, Found);
        benchmark::DoNotOptimize(P);
    }
    D.W->SetCurrentSymbol(nullptr);
}
BENCHMARK(BM_MagneticCorrection1500)->Unit(benchmark::kMicrosecond);

void BM_ClickToHandler(benchmark::State& State)
{
    TInputWindow& D = Input();
    int Calls = 0;
    SetCommandHandler(hk_Symbol, [&Calls](TDocWindow&, const std::optional<T3DLongPoint>&,
                                          TCommFunc, TMouseButton) { ++Calls; });
    D.W->SetCurCommand(c_Symbol);
    for (auto _ : State)
        D.W->HandlePointInput(500, 400, mbLeft, false, false, 0);
    SetCommandHandler(hk_Symbol, {});
    State.counters["calls"] = Calls;
}
BENCHMARK(BM_ClickToHandler)->Unit(benchmark::kMicrosecond);

// A symbol on the other page each time: page change, zoom and cursor.
void BM_GotoObjectOnAnotherPage(benchmark::State& State)
{
    TInputWindow& D = Input();
    int Page = 1;
    for (auto _ : State) {
        D.W->GotoObject(SymbolOf(*D.W, Page, 100), 0, true, false, false);
        Page = 1 - Page;
    }
}
BENCHMARK(BM_GotoObjectOnAnotherPage)->Unit(benchmark::kMillisecond);

// 500 pages of 9 symbols, every third one of the replaced type: 1,500 symbols, one undo step.
void BM_ReplaceAll1500In500Pages(benchmark::State& State)
{
    BenchBesideTheProgram();
    BenchApplication("bench_docinput");
    LoadBenchFont();
    auto W = std::make_unique<TDocWindow>();
    TDrawing& D = *W->Drawing();
    TGeneratedProjectShape Shape;
    Shape.SymbolsPerPage = 9;
    Shape.WiresPerPage = 20;
    Shape.TextsPerPage = 10;
    FillGeneratedPage(D, *D.Pages()->Page(0), Shape);
    for (int I = 2; I <= 500; ++I)
        D.AddPage(MakeGeneratedPage(D, Shape, QString::number(I)));
    // Both ways between two project types, so every run replaces the same 1,500 symbols.
    for (const char* Name : {"#A", "#B"})
        D.LibTypes()->InsertLibType(MakeGeneratedLibType(*D.DefTexts(), Name, 2), false);
    String To;
    TSymbolDialogServices Dialogs;
    Dialogs.EditSymbol = [&To](TDocWindow&, TReplaceSymbolRequest& R) {
        R.NewName = To;
        R.ReplaceAll = true;
        return true;
    };
    SetSymbolDialogServices(Dialogs);
    auto ReplaceAll = [&](const TGdrSymbol* AFrom, const char* ATo) {
        W->SelectStatus()->CurSymbol = const_cast<TGdrSymbol*>(AFrom);
        To = QString::fromLatin1(ATo);
        FunctionsReplaceSymbolClick(*W, nullptr);
    };
    auto First = [&] { return D.Pages()->Page(0)->Symbols()->Symbol(0); };
    ReplaceAll(First(), "#A");
    bool ToB = true;
    int Replaced = 0;
    for (auto _ : State) {
        TGdrSymbol* S = nullptr;
        for (int I = 0; I < D.Pages()->Page(0)->Symbols()->Count() && !S; ++I)
            if (D.Pages()->Page(0)->Symbols()->Symbol(I)->LibType()->LibName().startsWith('#'))
                S = D.Pages()->Page(0)->Symbols()->Symbol(I);
        ReplaceAll(S, ToB ? "#B" : "#A");
        ToB = !ToB;
        ++Replaced;
    }
    TSymbols* Found = nullptr;
    D.PASLibNameFindSymbols(ToB ? QStringLiteral("#A") : QStringLiteral("#B"), true, Found);
    State.counters["symbols"] = Found ? Found->Count() : 0;
    if (Found)
        Found->FreeKeepObjects();
    State.counters["steps"] = W->MainUndoList()->Count();
    SetSymbolDialogServices({});
    W.reset();
}
BENCHMARK(BM_ReplaceAll1500In500Pages)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
