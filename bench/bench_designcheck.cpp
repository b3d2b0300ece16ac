// The design check on a generated project of 500 pages (20,000 symbols, 60,000 wires, join
// groups from the coordinates): the whole check with every kind, the online check of the nets
// at one moved symbol, the wire-number doublets per single wire over 40,000 numbered links (the
// checker alone, over a net list generated once), the result window filled with 10,000 lines
// up to its first paint, and the tidy-up recorded for undo (copied, one page changed, undone
// and redone).
#include "connectivity/DesignCheck.h"
#include "connectivity/PointTableNetList.h"
#include "connectivity/TidyUp.h"
#include "connectivity/gui/DesignCheckWindow.h"
#include "connectivity/gui/OnlineDesignCheck.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ProjectGenerator.h"
#include "docwindow/DocWindow.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "model/Line.h"
#include "model/WireNoData.h"
#include "platform/rtl/Classes.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/GeneratedLibType.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include "BenchNetProject.h"
#include "BenchSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>

#include <benchmark/benchmark.h>

namespace {

TDesignCheckOptions AllKinds()
{
    TDesignCheckOptions options;
    for (TDesignCheckKind kind = 0; kind < DesignCheckKindCount; ++kind)
        if (kind != co_OptimizeDesign)
            options.CheckKinds.Include(kind);
    options.MaxConns = 2;
    options.MaxJumpers = 2;
    options.MissingSymbolTextSymbolTypes.fill(dcstAll);
    return options;
}

// The project in a document window, as the online check sees it.
struct TProjectWindow {
    std::unique_ptr<TDocWindow> W;
    TProjectWindow()
    {
        BenchApplication("bench_designcheck");
        BenchBesideTheProgram();
        W = std::make_unique<TDocWindow>();
        W->SetDrawing(MakeJoinedNetProject());
    }
};

TDrawing& Project()
{
    return *BenchFixture<TProjectWindow>().W->Drawing();
}

void BM_WholeCheckEveryKind(benchmark::State& State)
{
    State.SetLabel("target <= 2 s");
    TDrawing& drawing = Project();
    int found = 0;
    for (auto _ : State) {
        TStringList lines;
        DoDesignCheck(&drawing, AllKinds(), &lines, found);
    }
    State.counters["lines"] = found;
}
BENCHMARK(BM_WholeCheckEveryKind)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OnlineCheckAfterMovingASymbol(benchmark::State& State)
{
    State.SetLabel("target <= 10 ms");
    TDocWindow& window = *BenchFixture<TProjectWindow>().W;
    Defs()->SetOnlineDesignCheckOn(true);
    TOnlineDesignCheck check(&window);
    TDesignCheckOptions online = AllKinds();
    check.SetOptions(online);
    TDocPage* page = window.Drawing()->Pages()->Page(250);
    // The symbol of the page with the most joined pins.
    TGdrSymbol* symbol = page->Symbols()->Symbol(0);
    int best = -1;
    for (int i = 0; i < page->SymbolCount(); ++i) {
        TGdrSymbol* candidate = page->Symbols()->Symbol(i);
        int joined = 0;
        for (int c = 0; candidate->Connections() && c < candidate->Connections()->Count(); ++c)
            joined += candidate->Connections()->GetItem(c)->JointTo() ? 1 : 0;
        if (joined > best) {
            best = joined;
            symbol = candidate;
        }
    }
    for (auto _ : State)
        window.EventLaunchers().FireNetChanged(nullptr, symbol);
    // What one such check looks at: the net points of the symbol's nets.
    int points = 0;
    check.SetOnBeforeCheckNetItem([&points](TObject*) { ++points; });
    window.EventLaunchers().FireNetChanged(nullptr, symbol);
    State.counters["objects"] = points;
    State.counters["pins"] = symbol->Connections()->Count();
    Defs()->SetOnlineDesignCheckOn(false);
}
BENCHMARK(BM_OnlineCheckAfterMovingASymbol)->Unit(benchmark::kMillisecond);

// The tidy-up as an undo step: every page's lines and groups copied and compared, one page
// tidied (a zero-length piece on one wire), then undone and redone.
void BM_TidyUpWithUndoAndRedo(benchmark::State& State)
{
    TDrawing& drawing = Project();
    int changed = 0;
    for (auto _ : State) {
        State.PauseTiming();
        TGdrLine* wire = drawing.Pages()->Page(250)->Lines()->Line(0);
        wire->InsertLinePointAfter(wire->FirstPoint(), wire->FirstPoint()->Position());
        State.ResumeTiming();
        std::unique_ptr<TTidyUp> tidyUp = TTidyUp::Run(drawing);
        if (tidyUp) {
            changed = int(tidyUp->Pages().size());
            tidyUp->Exchange();
            tidyUp->Exchange();
        }
    }
    State.counters["pages changed"] = changed;
}
BENCHMARK(BM_TidyUpWithUndoAndRedo)->Unit(benchmark::kMillisecond)->Iterations(3);

// 500 pages of 80 units: two components wired through a wire-number symbol where their two
// wires meet, so every link carries one number; each number stands on two links of two nets.
struct TNumberedLinks {
    std::unique_ptr<TDrawing> Drawing;
    std::unique_ptr<Nets::TNetList> Nets;
    TNumberedLinks()
    {
        BenchApplication("bench_designcheck");
        TGeneratedProjectShape shape;
        shape.Pages = 500;
        shape.SymbolsPerPage = 0;
        shape.WiresPerPage = 0;
        shape.TextsPerPage = 0;
        Drawing = MakeGeneratedProject(shape);
        TGdrLibType* component = Type(u"DCK2.SYM", 2, st_Normal);
        TGdrLibType* number = Type(u"DCWN.SYM", 1, st_WireNumber);
        int unit = 0;
        for (int p = 0; p < Drawing->Pages()->Count(); ++p) {
            TDocPage* page = Drawing->Pages()->Page(p);
            for (int i = 0; i < 80; ++i, ++unit) {
                const Integer x = 20000 + (i % 8) * 45000;
                const Integer y = 20000 + (i / 8) * 20000;
                Place(page, component, 1, {x, y, 0}, QStringLiteral("K%1").arg(unit * 2));
                Place(page, number, 0, {x + 10000, y, 0}, QStringLiteral("W%1").arg(unit % 20000));
                Place(page, component, 0, {x + 20000, y, 0},
                      QStringLiteral("K%1").arg(unit * 2 + 1));
                Wire(page, {x, y, 0}, {x + 10000, y, 0});
                Wire(page, {x + 10000, y, 0}, {x + 20000, y, 0});
            }
            page->CreateJoins();
        }
        Drawing->WireNoData()->SetSingleWire(true);
    }
    TGdrLibType* Type(const char16_t* AName, int APins, TSymbolType AType)
    {
        TGdrLibType* type = Drawing->LibTypes()->InsertLibType(
            MakeGeneratedLibType(*Drawing->DefTexts(), QString::fromUtf16(AName), APins), false);
        type->SetSymbolType1(AType);
        return type;
    }
    // A symbol whose pin APin lies at AAt.
    static void Place(TDocPage* APage, TGdrLibType* AType, int APin, T3DLongPoint AAt,
                      const String& AName)
    {
        auto* symbol = new TGdrSymbol(AType, true, true);
        symbol->SetLay(1);
        symbol->SetPosition(AAt);
        const T3DLongPoint pin = symbol->Connections()->GetItem(APin)->Position();
        symbol->SetPosition({2 * AAt.X - pin.X, 2 * AAt.Y - pin.Y, 0});
        symbol->SymbolTexts()->SetName(AName);
        APage->InsertSymbol(symbol);
    }
    static void Wire(TDocPage* APage, T3DLongPoint AFrom, T3DLongPoint ATo)
    {
        auto* line = new TGdrLine(2, ls_Solid, 250, 0, 0);
        line->AddLinePoint(AFrom);
        line->AddLinePoint(ATo);
        line->SetElectrical(true);
        line->SetLay(1);
        APage->InsertLine(line);
    }
};

// The checker over the net list of 120,000 symbols and 80,000 wires, generated once untimed
// as the whole-drawing check generates it: with the doublets (the target) and with no kind (its
// passes over the points and nets, which the doublet figure includes).
void CheckNumberedLinks(benchmark::State& State, bool ADublets)
{
    TNumberedLinks& links = BenchFixture<TNumberedLinks>();
    if (!links.Nets) {
        links.Nets = std::make_unique<Nets::TNetList>(links.Drawing.get());
        links.Nets->Options().ThroughTerminals = true;
        links.Nets->Generate(true, false);
    }
    TDesignCheckOptions options;
    if (ADublets)
        options.CheckKinds.Include(dcWireNoDublets);
    options.MaxConns = 2;
    options.MaxJumpers = 2;
    int warnings = 0;
    for (auto _ : State) {
        warnings = 0;
        TDesignCheck(links.Drawing.get())
            .CheckNet(*links.Nets, options,
                      [&](TDesignCheckKind, TObject*, TDocPage*, const String&) { ++warnings; });
    }
    State.counters["warnings"] = warnings;
    if (ADublets)
        State.SetLabel("target <= 200 ms");
}
void BM_WireNoDubletsSingleWire(benchmark::State& State)
{
    CheckNumberedLinks(State, true);
}
BENCHMARK(BM_WireNoDubletsSingleWire)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();
void BM_NumberedLinksWithoutKinds(benchmark::State& State)
{
    CheckNumberedLinks(State, false);
}
BENCHMARK(BM_NumberedLinksWithoutKinds)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();

// Catches the first paint of the list.
class TPaintWatch : public QObject {
public:
    bool Painted = false;
    bool eventFilter(QObject*, QEvent* AEvent) override
    {
        if (AEvent->type() == QEvent::Paint)
            Painted = true;
        return false;
    }
};

void BM_ResultWindowFirstPaint(benchmark::State& State)
{
    State.SetLabel("target <= 100 ms");
    TDocWindow& window = *BenchFixture<TProjectWindow>().W;
    TStringList lines;
    TDocPage* page = window.Drawing()->Pages()->Page(0);
    for (int i = 0; i < 10000; ++i)
        lines.AddObject(
            QStringLiteral("Symbol without name, page %1 x=%2 y=20.00mm").arg(i / 20).arg(i),
            page->Symbols()->Symbol(i % page->SymbolCount()));
    for (auto _ : State) {
        TPaintWatch watch;
        ShowDesignCheckWindow(&window, window.Drawing(), TDesignCheckOptions::Empty(), &lines,
                              lines.Count(), dc_ErrorList, false, 1157, {});
        DesignCheckWindow()->ErrorList->viewport()->installEventFilter(&watch);
        while (!watch.Painted)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        State.PauseTiming();
        delete DesignCheckWindow();
        QApplication::processEvents();
        State.ResumeTiming();
    }
}
BENCHMARK(BM_ResultWindowFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
