// The previews on a 10,000-object page (4,000 symbols, 6,000 wires) drawn into a 1920 x 1080
// back buffer: routing the 40 pins of a moved symbol per cursor move, drawing and erasing the
// figure of a 2,000-object area per cursor move, creating that figure, one point-to-point path
// across an A1 page with 2,000 obstacles, and a dynamic cable of 200 wires in 20 groups.
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "editing/DynamicSymbols.h"
#include "model/DrawControl.h"
#include "model/Lines.h"
#include "previews/PointToPointRouter.h"
#include "previews/Router.h"
#include "previews/RubbCreators.h"
#include "selection/SelectStatus.h"
#include "symbols/Connection.h"
#include "symbols/LibType.h"
#include "symbols/SelectArea.h"
#include "symbols/SymbolList.h"

#include "BenchPage.h"
#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// The page extent is counted in grid steps, so the window mapping, the moved symbol's place and
// the selected area all follow if StepX or StepY changes.
constexpr Integer PageWidth = 200 * StepX;
constexpr Integer PageHeight = 20 * StepY;

struct TPreviewPage {
    TDocPage Page{
        QStringLiteral("1"), QStringLiteral("A3|ISOA"), pt_Schematic, 1.0, 0, 2500, 0, 0, nullptr};
    TPageBuffer Buffer;
    TGdrSymbol* Moved = nullptr;
    TPreviewPage()
    {
        FillBenchPage(Page, 4000, 6000);
        // Maps the whole page extent onto the pixels 0 to 1919 and 0 to 1079, so the complete page
        // is in view.
        Buffer.DC.SetParms(TRect{0, 0, 1919, 1079}, TLongPoint{PageWidth, PageHeight}, true, false);
        Buffer.DC.LayControl.ActiveLay = 1;
        // A symbol with ten pins on each side, off the rows.
        auto* Type = new TGdrLibType(QStringLiteral("C:\\S\\P40.SYM"));
        // Each pass adds one pin to each of the four sides, with O running from -9000 to 9000 in
        // steps of 2000: 10 passes, 40 pins.
        for (int K = 0; K < 10; ++K) {
            const Integer O = -9000 + K * 2000;
            for (const T3DLongPoint& P : {T3DLongPoint{O, 10000, 0}, T3DLongPoint{O, -10000, 0},
                                          T3DLongPoint{-10000, O, 0}, T3DLongPoint{10000, O, 0}})
                Type->InsertConnection(new TConnection(P, 0));
        }
        Type->SetSymbolType1(st_Normal);
        // The rectangle is calculated once all pins are in, and before the symbol that uses the
        // type is made.
        Type->CalculateSymbolRect();
        Moved = new TGdrSymbol(Type, true, true);
        Moved->SetLay(1);
        Moved->SetPosition({PageWidth / 2 + 3000, PageHeight / 2 + 3000, 0});
        Page.InsertSymbol(Moved);
    }
};

void BM_RouteMovedSymbol40Pins(benchmark::State& State)
{
    TPreviewPage& P = BenchFixture<TPreviewPage>();
    TRouter R(&P.Buffer.DC, 191 & ~rt_OnlyNotConnected, psDot, 0);
    R.SetPage(&P.Page);
    R.SetConnections(P.Moved, nullptr, T3DLongPoint{}, true);
    Integer Step = 0;
    for (auto _ : State) {
        // The offsets repeat after 50 steps in X and 7 in Y. As these have no common factor, 350
        // different positions pass before one returns, and neighbouring runs never route to the
        // same point.
        const T3DLongPoint At{P.Moved->X + (Step % 50) * 500, P.Moved->Y + (Step % 7) * 500, 0};
        // The old figure has to go before Route replaces the result it was drawn from. This is the
        // sequence of one cursor move: erase, route, draw.
        R.UnDraw();
        benchmark::DoNotOptimize(R.Route(At, TSnap{}));
        R.Draw();
        ++Step;
    }
    // The buffer belongs to the fixture and outlives the router, so the last figure is taken off
    // it.
    R.UnDraw();
}
BENCHMARK(BM_RouteMovedSymbol40Pins)->Unit(benchmark::kMillisecond);

// The area of about 2,000 objects (800 symbols and 1,200 wires) of the page.
struct TAreaFixture {
    TPreviewPage& Full = BenchFixture<TPreviewPage>();
    TSelectStatus Sel{nullptr, nullptr};
    TAreaFixture()
    {
        Sel.SetPage(true, &Full.Page);
        // Four of the page's 20 rows are a fifth of it, hence 800 of 4,000 symbols and 1,200 of
        // 6,000 wires. The upper edge ends one unit short of the next row to keep that row out.
        Sel.SetCurArea({0, 0, 0}, {PageWidth, 4 * StepY - 1, 0}, -1);
        Sel.AreaFind(&Full.Page, false);
    }
    // Builds a new figure from the current selection, with the area's low corner as its reference
    // point. AreaFind must have run, which the constructor sees to.
    TRubbFigurPtr Create()
    {
        TSelectArea& A = *Sel.CurArea;
        return CreateAreaRubbFigur(&Full.Buffer.DC, A, Full.Page.Lines(), &Full.Page, rb_MoveArea,
                                   false, TSnap{}, T3DLongPoint{A.Area().Xlo, A.Area().Ylo, 0});
    }
};

void BM_AreaFigureCreate(benchmark::State& State)
{
    TAreaFixture& F = BenchFixture<TAreaFixture>();
    for (auto _ : State)
        benchmark::DoNotOptimize(F.Create());
}
BENCHMARK(BM_AreaFigureCreate)->Unit(benchmark::kMillisecond);

void BM_AreaFigureDrawAndErase(benchmark::State& State)
{
    TAreaFixture& F = BenchFixture<TAreaFixture>();
    TRubbFigurPtr Figur = F.Create();
    TDrawControl& DC = F.Full.Buffer.DC;
    Integer Step = 0;
    for (auto _ : State) {
        // The position moves through 120 combinations (the least common multiple of 40 and 30)
        // before it repeats.
        const T3DLongPoint At{(Step % 40) * 1000, (Step % 30) * 1000, 0};
        Figur->Draw(&DC, DC.ScrXY(At), At, false);
        // The same call at the same point takes the figure off again, so the two must keep
        // identical arguments. Otherwise remains would gather in the shared buffer from run to
        // run.
        Figur->Draw(&DC, DC.ScrXY(At), At, false);
        ++Step;
    }
}
BENCHMARK(BM_AreaFigureDrawAndErase)->Unit(benchmark::kMillisecond);

// An A1 page (841 x 594 mm) with 2,000 symbols as obstacles.
struct TA1Page {
    TDocPage Page{
        QStringLiteral("1"), QStringLiteral("A1|ISOA"), pt_Schematic, 1.0, 0, 2500, 0, 0, nullptr};
    TPointToPointRouter Router;
    TA1Page()
    {
        LoadBenchFont();
        TGdrLibType* Type = MakeBenchLibType("C:\\S\\P2.SYM", 2);
        // The obstacles form a grid of 50 columns and 40 rows. The last one, I = 1999, is at
        // 804,000 and 566,000, still inside the page.
        for (int I = 0; I < 2000; ++I) {
            auto* S = new TGdrSymbol(Type, true, true);
            S->SetPosition({20000 + (I % 50) * 16000, 20000 + (I / 50) * 14000, 0});
            Page.InsertSymbol(S);
        }
        Router.SetActive(true);
        // Comes after all symbols are inserted, so the router prepares with the full set of
        // obstacles and outside the measured time.
        Router.Prepare(&Page);
    }
};

void BM_PointToPointAcrossA1(benchmark::State& State)
{
    TA1Page& P = BenchFixture<TA1Page>();
    Integer Step = 0;
    for (auto _ : State) {
        // The start shifts through five heights from 12,000 to 16,000, so consecutive runs do not
        // ask for the same path.
        P.Router.SetPointsToRoute({12000, 12000 + (Step % 5) * 1000, 0}, {830000, 580000, 0});
        P.Router.UpdateResult();
        benchmark::DoNotOptimize(P.Router.GetResultingPointsCount());
        ++Step;
    }
}
BENCHMARK(BM_PointToPointAcrossA1)->Unit(benchmark::kMillisecond);

void BM_DynamicCable200Wires(benchmark::State& State)
{
    LoadBenchFont();
    auto Drawing = std::make_unique<TDrawing>(nullptr, nullptr, nullptr, nullptr, false, nullptr);
    // Wires owns the connections, while List holds plain pointers to them in the same order for
    // the call. Wires has to stay alive as long as List is used.
    std::vector<std::unique_ptr<TDynCableConn>> Wires;
    std::vector<TDynCableConn*> List;
    for (int I = 0; I < 200; ++I) {
        auto W = std::make_unique<TDynCableConn>();
        W->SetPosition({0, -I * 1000, 0});
        // The tenth wire of each group gets type 3, the others type 0. Groups count from 1: wires
        // 0 to 9 form group 1 and wires 190 to 199 group 20.
        W->SetWireType(I % 10 == 9 ? 3 : 0);
        W->SetWireGrp(Word(I / 10 + 1));
        List.push_back(W.get());
        Wires.push_back(std::move(W));
    }
    for (auto _ : State) {
        T3DLongPoint At;
        // The caller owns the returned symbol. It is deleted at the end of each run, and that
        // deletion is part of the time.
        std::unique_ptr<TGdrSymbol> S(CreateDynamicCableSymbol(*Drawing, 0, List, At));
        benchmark::DoNotOptimize(S.get());
    }
}
BENCHMARK(BM_DynamicCable200Wires)->Unit(benchmark::kMillisecond);

} // namespace
