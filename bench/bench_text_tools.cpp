// The measuring, text and pin tools on a dense page of 10,000 objects: placing a dimension (its
// generated type, the symbol and the undo step), one cursor move of a hot-spot resize with its
// rubber band, aligning and spacing 500 texts, counting up 1,000 selected texts in one step and
// placing 100 pins while a symbol is designed. The undo between rounds is not timed.
#include "editing/MainUndoList.h"
#include "editing/WindowUndo.h"
#include "foundation/GlobalSettings.h"
#include "handlers/ConnectionHandler.h"
#include "handlers/MeasureHandler.h"
#include "handlers/TextHandler.h"
#include "links/SymbTextLink.h"
#include "model/GdrText.h"
#include "model/SymbolTexts.h"
#include "model/Texts.h"
#include "previews/RubbFigur.h"
#include "selection/SelectFigur.h"
#include "selection/SelectStatus.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/SelectArea.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include "BenchDenseWindow.h"

#include <stdexcept>

#include <benchmark/benchmark.h>

namespace {

// The dense window with 1,000 short texts in a free strip at the right edge of the page.
struct TToolWindow : TDenseWindow {
    String Box;
    TTextCountRec Count{1, ns10, gs_CountUp};
    TToolWindow() : TDenseWindow("bench_text_tools")
    {
        TDocPage& P = *W->CurPage();
        for (int I = 0; I < 1000; ++I) {
            // Ten columns 6000 apart and a hundred rows 5000 apart, filled row by row: text 123
            // stands at x 788000, y 80000, and the last one at x 824000, y 515000. SelectTexts
            // relies on this order and spacing.
            auto* T = new TGdrText(QStringLiteral("T%1").arg(I), 0, 25, 0, to_LB, 0,
                                   {770000 + (I % 10) * 6000, 20000 + (I / 10) * 5000, 0});
            T->SetTextType(tt_FreeText);
            T->SetLay(1);
            P.InsertText(T);
        }
        // The text tools get their text box and count record from this object. The lambdas capture
        // this and CountRec hands out the address of Count, so the object must stay in place for
        // as long as the tools can call them.
        TTextToolServices S;
        S.TextBox = [this] { return Box; };
        S.SetTextBox = [this](const String& AText, bool, TMainTextType) { Box = AText; };
        S.CountRec = [this] { return &Count; };
        SetTextToolServices(S);
        // Room for every click's step (the settings' limit is not read here).
        W->MainUndoList()->SetMaxUndoItems(1000);
        // The settings in force, unasked.
        SetMeasureToolServices({});
        if (TDefsObject* Settings = Defs()) {
            TMeasureData D = Settings->MeasureData();
            D.StartFig.clear();
            D.EndFig.clear();
            Settings->SetMeasureData(D);
        }
        W->FullScreenRedraw();
    }
    // Goes straight to the handler for AKind, without a mouse event, so the button and Ctrl are
    // set by hand before each call. Callers without a position leave P at its default.
    void Call(TDocHandlerKind AKind, TCommFunc AFunc, const T3DLongPoint& P = {})
    {
        W->SetMouseKeys(mbLeft, Qt::ControlModifier);
        CallCommandHandler(AKind, *W, P, AFunc, mbLeft);
    }
    void Repaint()
    {
        W->repaint();
        QApplication::processEvents();
    }
    // The strip's first ACount texts as a multi-selection.
    void SelectTexts(int ACount)
    {
        TSelectStatus& S = *W->SelectStatus();
        W->ClearSelectStatus(true);
        // The far edge lies 1000 short of the first row to be left out: for 500 texts it is
        // 269000, with row 50 at 265000 inside and row 51 at 270000 outside. ACount has to be a
        // multiple of ten, since 505 would give the same area and fail the count below.
        S.SetCurArea({765000, 15000, 0}, {840000, 20000 + (ACount / 10) * 5000 - 1000, 0}, 1);
        S.AreaFindTextsType(tt_FreeText, W->CurPage(), true, false);
        S.MultiSelect = true;
        S.HiLiArea = true;
        S.SelectPage = S.CurrentPage = W->CurPage();
        if (!S.CurArea->Texts() || S.CurArea->Texts()->Count() != ACount)
            throw std::runtime_error("the strip's texts are not selected");
    }
    // Clicks three points beyond the text strip, whose last row is at y 515000. The new symbol is
    // taken from the end of the page's list; the type check catches a failed placing, where the
    // last entry would be some older symbol.
    TGdrSymbol* PlaceDimension()
    {
        StartMeasuring(*W);
        Call(hk_Measure, cf_Point, {770000, 540000, 0});
        Call(hk_Measure, cf_Point, {830000, 580000, 0});
        Call(hk_Measure, cf_Point, {850000, 560000, 0});
        TSymbols* L = W->CurPage()->Symbols();
        TGdrSymbol* S = L->Symbol(L->Count() - 1);
        if (S->SymbolType1() != st_Measure)
            throw std::runtime_error("no dimension placed");
        return S;
    }
};

void BM_PlaceDimension(benchmark::State& State)
{
    TToolWindow& Window = BenchFixture<TToolWindow>();
    TDocWindow& W = *Window.W;
    for (auto _ : State) {
        Window.PlaceDimension();
        State.PauseTiming();
        WindowUndo(W, 1);
        W.ClearCommandStatus(dm_NoAct);
        State.ResumeTiming();
    }
}
BENCHMARK(BM_PlaceDimension)->Unit(benchmark::kMillisecond);

void BM_HotSpotResizeCursorMove(benchmark::State& State)
{
    TToolWindow& Window = BenchFixture<TToolWindow>();
    TDocWindow& W = *Window.W;
    TGdrSymbol* S = Window.PlaceDimension();
    W.ClearCommandStatus(dm_NoAct);
    W.SetCommandMode(M_Normal);
    TSelectStatus& Sel = *W.SelectStatus();
    // The dimension's name text is selected by filling in the status directly, without a click.
    // The hot spot is then read from SelectFigur, hence the test before its use.
    Sel.CurText = S->SymbolTexts()->NameText();
    Sel.IsSymbolText = true;
    Sel.RefObject = S;
    Sel.SelectPage = Sel.CurrentPage = W.CurPage();
    Sel.SetHiLiText(true);
    Sel.HighLight(W.DrawControl());
    if (!Sel.SelectFigur)
        throw std::runtime_error("no selection figure");
    const T3DLongPoint End = Sel.SelectFigur->HotSpot(4).Pos;
    Sel.SelectFigur->CheckHotSpot(End);
    Window.Call(hk_Measure, cf_Point, End);
    Window.Call(hk_Measure, cf_Move, End);
    if (W.CommandMode() != M_MeasureResize || !W.RubbFigur())
        throw std::runtime_error("the resize did not start");
    // Round takes the cursor through 20 positions and then starts over: round 3 is at End plus
    // 3000 in x and minus 1500 in y, round 19 at plus 19000 and minus 9500, round 20 at End again.
    // The figure stays near the dimension however many rounds are run.
    int Round = 0;
    for (auto _ : State) {
        // The figure is taken off at the old cursor and drawn at the new one.
        const T3DLongPoint At{End.X + 1000 * (Round % 20), End.Y - 500 * (Round % 20), 0};
        ++Round;
        const TPoint Screen = W.DrawControl()->ScrXY(At);
        W.RubbFigur()->Draw(W.DrawControl(), Screen, At, false);
        W.RubbFigur()->Draw(W.DrawControl(), Screen, At, false);
        QApplication::processEvents();
    }
    W.ClearCommandStatus(dm_NoAct);
    // Undoes the dimension placed before the loop and whatever else is on the list. The benchmarks
    // that check for an exact number of steps have to start from an empty one.
    WindowUndo(W, W.MainUndoList()->Count());
}
BENCHMARK(BM_HotSpotResizeCursorMove)->Unit(benchmark::kMillisecond);

void BM_AlignAndSpace500Texts(benchmark::State& State)
{
    TToolWindow& Window = BenchFixture<TToolWindow>();
    TDocWindow& W = *Window.W;
    W.ChangeCommand(c_Text, true);
    for (auto _ : State) {
        State.PauseTiming();
        Window.SelectTexts(500);
        const T3DLongPoint Target = W.SelectStatus()->CurArea->Texts()->Items(0)->Position();
        State.ResumeTiming();
        Window.Call(hk_Text, cf_Align);
        Window.Call(hk_Text, cf_Align, Target);
        State.PauseTiming();
        if (W.MainUndoList()->Count() != 1)
            throw std::runtime_error("the texts were not aligned");
        // Selects over the same area as before, so the aligned texts must still lie inside it or
        // SelectTexts throws.
        Window.SelectTexts(500);
        State.ResumeTiming();
        Window.Call(hk_Text, cf_Space, {770000, 20000, 0});
        Window.Call(hk_Text, cf_Space, {770000, 260000, 0});
        Window.Call(hk_Text, cf_Space, {770000, 260000, 0});
        Window.Repaint();
        State.PauseTiming();
        W.ClearCommandStatus(dm_NoAct);
        W.SetCommandMode(M_Normal);
        WindowUndo(W, W.MainUndoList()->Count());
        State.ResumeTiming();
    }
}
BENCHMARK(BM_AlignAndSpace500Texts)->Unit(benchmark::kMillisecond);

void BM_CountUp1000Texts(benchmark::State& State)
{
    TToolWindow& Window = BenchFixture<TToolWindow>();
    TDocWindow& W = *Window.W;
    W.ChangeCommand(c_Text, true);
    for (auto _ : State) {
        State.PauseTiming();
        Window.SelectTexts(1000);
        // The box and the count record are reset because the tool can write to both through the
        // services; a round could otherwise start from what the previous one left.
        Window.Box = QStringLiteral("X1");
        Window.Count = {1, ns10, gs_CountUp};
        State.ResumeTiming();
        Window.Call(hk_Text, cf_Change);
        Window.Repaint();
        State.PauseTiming();
        if (W.MainUndoList()->Count() != 1)
            throw std::runtime_error("the texts were not counted in one step");
        WindowUndo(W, 1);
        State.ResumeTiming();
    }
}
BENCHMARK(BM_CountUp1000Texts)->Unit(benchmark::kMillisecond);

void BM_Place100PinsInDesign(benchmark::State& State)
{
    TToolWindow& Window = BenchFixture<TToolWindow>();
    TDocWindow& W = *Window.W;
    W.SetInDesignSymbol(true);
    W.SymbTextLink()->GetNameMode = gs_CountUp;
    for (auto _ : State) {
        // This command has to come first, as the next line uses CurrentConn() without a test. The
        // name is set again in each round so that all rounds start from pin 1.
        HandleConnectionCommand(W, T3DLongPoint{}, cf_Draw, mbLeft);
        W.CurrentConn()->PinTexts()->SetStringPinName(QStringLiteral("1"));
        // Pin 57 goes to x 814000, y 414000. The y step of 2000 per pin means that no two share a
        // point.
        for (int I = 0; I < 100; ++I)
            HandleConnectionCommand(W, T3DLongPoint{772000 + (I % 10) * 6000, 300000 + I * 2000, 0},
                                    cf_Point, mbLeft);
        Window.Repaint();
        State.PauseTiming();
        // Each pin is a step of its own here, unlike the texts counted up in one. The limit of
        // 1000 set in the constructor leaves room for all 100.
        if (W.MainUndoList()->Count() != 100)
            throw std::runtime_error("not every pin was placed: " +
                                     std::to_string(W.MainUndoList()->Count()));
        WindowUndo(W, 100);
        W.ClearCommandStatus(dm_NoAct);
        State.ResumeTiming();
    }
    W.SetInDesignSymbol(false);
}
BENCHMARK(BM_Place100PinsInDesign)->Unit(benchmark::kMillisecond);

} // namespace
