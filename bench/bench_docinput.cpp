// Mouse input of the document window on the offscreen platform, drawing area 1920 x 1080, on the
// dense page of bench_docwindow: a move with cross-hair, search and highlight redrawn, the
// magnetic correction among the page's 1,500 symbols, a click through the point input to an
// empty handler, and going to a symbol on the other page.
#include "BenchDenseWindow.h"

#include "docwindow/DocWindowServices.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "search/SearchThread.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QMouseEvent>

namespace {

struct TInputWindow : TDenseWindow {
    TInputWindow() : TDenseWindow(Prepare()) {}
    static const char* Prepare()
    {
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
    for (auto _ : State) {
        Move(*D.W, Flip ? A : B);
        if (TSearchThread* S = D.W->SearchThread())
            S->RunScheduled();
        QCoreApplication::sendPostedEvents(D.W.get(), DocWindowEventType(wm_SearchResult));
        // The screen gets the changed back buffer.
        D.W->repaint();
        Flip = !Flip;
    }
    State.counters["found"] = D.W->LastSearchResult().Command == c_Symbol;
    D.W->FunctionsSnapInObjectsClick(nullptr);
}
BENCHMARK(BM_MouseMoveWithHighlight)->Unit(benchmark::kMillisecond)->Repetitions(5);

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
BENCHMARK(BM_MagneticCorrection1500)->Unit(benchmark::kMicrosecond)->Repetitions(5);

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
BENCHMARK(BM_ClickToHandler)->Unit(benchmark::kMicrosecond)->Repetitions(5);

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
BENCHMARK(BM_GotoObjectOnAnotherPage)->Unit(benchmark::kMillisecond)->Repetitions(5);

} // namespace
