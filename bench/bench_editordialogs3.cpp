// The editor dialogs over a large project (1,000 pages, 100,000 symbols of which 20,000 are
// terminals): the group dialog of a name of 200 symbols opened and a name step, the special
// connection list over 10,000 terminal outputs, the project-database table of 10,000 rows and
// 40 columns filled, and the character grid of a font of about 3,000 glyphs repainted.

#include "BenchSupport.h"

#include "dialogs/GroupDialog.h"
#include "dialogs/InsertCharDialog.h"
#include "dialogs/InternalDBDialog.h"
#include "dialogs/UserFunctions.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "library/DatabaseData.h"
#include "library/RegisterLibrary.h"
#include "model/Joins.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"
#include "uicore/Dialogs.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTreeWidget>

namespace {

// One TLargeProject, reached through Project(), is built before any timed loop starts and is then
// shared: its drawing feeds the group dialog, the connection list and the database table, while
// the character grid takes only the set-up that comes with it. The benchmarks read the drawing and
// don't edit it themselves. Where the size of a result is known in advance, the loop compares the
// two and reports an error, so a quick but incomplete result doesn't pass as a time. Those sizes
// follow from the constants here and the fixture's loops and must change together with them.
constexpr int PageCount = 1000;
constexpr int SymbolsPerPage = 100;
constexpr int TerminalsPerPage = 20;

// ANumber becomes the page's name as text and counts from 1, while the fixture's loop counts from
// 0: P = 1 makes page "2".
TDocPage* NewPage(int ANumber)
{
    return new TDocPage(QString::number(ANumber), QStringLiteral("A3|ISOA"), pt_Schematic, 1.0, 0,
                        2500, 0, 0, nullptr);
}

// Takes a symbol's pin or the end of a line alike, as both are join points. The page's join list
// is made on first use, so a page without wires needs no preparation.
void JoinPoints(TDocPage& APage, TJoinPoint* A, TJoinPoint* B)
{
    if (!APage.Joins())
        APage.SetJoins(new TJoins);
    auto* J = new TJoin;
    J->ConnectPoint(A);
    J->ConnectPoint(B);
    APage.Joins()->InsertJoin(J);
}

// Every page: 80 relays named K<page>_<n> (the first page's 200 relays share "K1") and 20
// terminals whose output is wired to a relay's first pin; the relay's second pin leads on.
struct TLargeProject {
    std::unique_ptr<TDocWindow> Window;
    TGdrLibType* Relay = nullptr;
    TGdrLibType* Terminal = nullptr;
    TLargeProject()
    {
        BenchApplication("bench_editordialogs3");
        BenchBesideTheProgram();
        RegisterLibrary();
        // Dialogs are answered in code, 1 for a form and 0 for the other kinds, so that no run
        // waits for a user. This file doesn't take the answerer back, so it also covers the
        // benchmarks that follow.
        SetDialogAnswerer(
            [](TDialogRequest& R) { R.Result = R.Kind == TDialogKind::Form ? 1 : 0; });
        Window = std::make_unique<TDocWindow>();
        TDrawing& D = *Window->Drawing();
        Relay = MakeBenchLibType(QStringLiteral("RELAY"), 2);
        Terminal = MakeBenchLibType(QStringLiteral("TERMINAL"), 2);
        Terminal->SetSymbolType1(st_Terminal);
        D.LibTypes()->InsertLibType(Relay, false);
        D.LibTypes()->InsertLibType(Terminal, false);
        for (int P = 0; P < PageCount; ++P) {
            TDocPage* Page = P == 0 ? D.Pages()->Page(0) : NewPage(P + 1);
            for (int I = 0; I < SymbolsPerPage - TerminalsPerPage; ++I) {
                auto* S = new TGdrSymbol(Relay, true, true);
                // Twenty relays to a row: I = 45 stands in column 5 of row 2, at X 30000 and Y
                // 40000.
                S->SetPosition({10000 + 4000 * (I % 20), 20000 + 10000 * (I / 20), 0});
                // 200 symbols of "K1": the first page's 80 and 60 of each of the next two.
                const bool K1 = P == 0 || ((P == 1 || P == 2) && I < 60);
                // P is the index from 0, so relay 60 of page "2" is named "K1_60", which is a
                // different name from the shared "K1".
                S->SymbolTexts()->SetName(K1 ? QStringLiteral("K1")
                                             : QStringLiteral("K%1_%2").arg(P).arg(I));
                Page->InsertSymbol(S);
            }
            for (int I = 0; I < TerminalsPerPage; ++I) {
                auto* X = new TGdrSymbol(Terminal, true, true);
                X->SetIOSymbolType(st_Terminal);
                X->SetPosition({10000 + 4000 * I, 5000, 0});
                // All twenty terminals of a page share one name, such as "X7" for P = 7.
                X->SymbolTexts()->SetName(QStringLiteral("X%1").arg(P));
                Page->InsertSymbol(X);
                TConnection* Out = X->Connections()->GetItem(1);
                Out->SetIOStatusIndex(0x12);
                // Half of the terminals are wired to a relay, whose far side leads into the open.
                if (I % 2)
                    continue;
                TGdrSymbol* K = Page->Symbols()->Symbol(I);
                auto* L = new TGdrLine(2, ls_Solid, 250, 0, 0);
                L->AddLinePoint(Out->Position());
                L->AddLinePoint(K->Connections()->GetItem(0)->Position());
                L->SetElectrical(true);
                Page->InsertLine(L);
                // The line already ends at the pin's coordinates; the join records the connection
                // itself.
                JoinPoints(*Page, L->FirstPoint(), Out);
                JoinPoints(*Page, L->LastPoint(), K->Connections()->GetItem(0));
                auto* Far = new TGdrLine(2, ls_Solid, 250, 0, 0);
                Far->AddLinePoint(K->Connections()->GetItem(1)->Position());
                Far->AddLinePoint({K->Position().X, 290000, 0});
                Far->SetElectrical(true);
                Page->InsertLine(Far);
                JoinPoints(*Page, Far->FirstPoint(), K->Connections()->GetItem(1));
            }
            // Page 0 came from the drawing and is already in it. The others are added only when
            // their symbols, lines and joins are complete.
            if (P > 0)
                D.AddPage(Page);
        }
        Window->ChangePage(1, false, false);
        // The project database: 10,000 articles of 40 columns.
        auto* Db = dynamic_cast<TDatabaseData*>(D.DatabaseData());
        // ART and FIELD1 to FIELD39 make the 40 columns that BM_InternalDataDialogFilled checks.
        QStringList Columns{QStringLiteral("ART")};
        for (int C = 1; C < 40; ++C)
            Columns << QStringLiteral("FIELD%1").arg(C);
        Db->SetColumnsText(Columns.join(u';'));
        Db->SetAssignedFieldsText(QStringLiteral("%1").arg(dfArt + 1));
        // Each row has its own article, but the other values repeat from a set of 97: row 100
        // holds "value 9" in FIELD3, as 300 % 97 = 9.
        for (int R = 0; R < 10000; ++R) {
            QStringList Values{QStringLiteral("\"ART-%1\"").arg(R)};
            for (int C = 1; C < 40; ++C)
                Values << QStringLiteral("\"value %1\"").arg((R * C) % 97);
            Db->AddRowData(Values.join(u';'));
        }
    }
};

TLargeProject& Project()
{
    return BenchFixture<TLargeProject>();
}

// The form is built and destroyed inside the loop, so each pass pays for a new dialog as well as
// for its grid. The 200 rows are 80 relays of the first page and 60 from each of the next two.
void BM_GroupDialogOpened(benchmark::State& AState)
{
    TLargeProject& P = Project();
    TGdrSymbol* K1 = P.Window->Drawing()->Pages()->Page(0)->Symbols()->Symbol(0);
    for (auto _ : AState) {
        TGroupDialog Form(P.Window.get(), P.Window->Drawing());
        Form.NameBox->setText(QStringLiteral("K1"));
        Form.FillGrid(K1);
        benchmark::DoNotOptimize(Form.DataRows());
        if (Form.DataRows() != 200)
            AState.SkipWithError("K1 has not 200 symbols");
    }
}
BENCHMARK(BM_GroupDialogOpened)->Unit(benchmark::kMillisecond)->Iterations(5);

// Keeps one dialog for all passes, unlike BM_GroupDialogOpened, so the loop times the step and the
// refill without the cost of construction or of collecting the names.
void BM_GroupDialogNameStep(benchmark::State& AState)
{
    TLargeProject& P = Project();
    TGroupDialog Form(P.Window.get(), P.Window->Drawing());
    Form.NameBox->setText(QStringLiteral("K1"));
    Form.FillGrid(nullptr);
    (void)Form.StepName(2, QStringLiteral("K1")); // the used names, built once per dialog
    for (auto _ : AState) {
        // Steps from the literal "K1" and not from the name now in the box, so every pass starts
        // at the same place.
        Form.NameBox->setText(Form.StepName(2, QStringLiteral("K1")));
        Form.FillGrid(nullptr);
        benchmark::DoNotOptimize(Form.DataRows());
    }
}
BENCHMARK(BM_GroupDialogNameStep)->Unit(benchmark::kMillisecond)->Iterations(5);

// Expects 1000 * 20 / 2 = 10,000 rows: a terminal left without a wire must not add one, though it
// has the same output status as the wired ones.
void BM_SpecialConnectionList(benchmark::State& AState)
{
    TLargeProject& P = Project();
    const TSignalRules Rules;
    for (auto _ : AState) {
        const std::vector<TSpecialRow> Rows =
            BuildSpecialConnectionList(*P.Window->Drawing(), Rules, true);
        if (Rows.size() != std::size_t(PageCount * TerminalsPerPage / 2))
            AState.SkipWithError("not one row per wired terminal");
    }
}
BENCHMARK(BM_SpecialConnectionList)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_InternalDataDialogFilled(benchmark::State& AState)
{
    TLargeProject& P = Project();
    TInternalDBDialog Form(P.Window->Drawing());
    for (auto _ : AState) {
        // The same form is filled again in each pass. A fill that added to the earlier rows would
        // show 20,000 on the second pass and fail the check below.
        Form.FillList();
        if (Form.ListView->topLevelItemCount() != 10000 || Form.ListView->columnCount() != 40)
            AState.SkipWithError("not 10,000 rows of 40 columns");
    }
}
BENCHMARK(BM_InternalDataDialogFilled)->Unit(benchmark::kMillisecond)->Iterations(5);

// Project() is called for its set-up alone; the drawing isn't used.
void BM_CharacterGridRepainted(benchmark::State& AState)
{
    Project();
    // Passed by address, so it is declared before the form and outlives it.
    const QStringList Fonts{QStringLiteral("DejaVu Sans")};
    TInsertSymbolDialog Form(nullptr, QStringLiteral("DejaVu Sans"), &Fonts);
    Form.resize(900, 700);
    Form.SetDialogFont(QStringLiteral("DejaVu Sans"));
    Form.show();
    // Handles the events pending from show() before the loop, so that the first showing isn't
    // counted in the repaints.
    QApplication::processEvents();
    AState.counters["glyphs"] = Form.GlyphCount();
    QWidget* Grid = Form.DrawGridComplete->viewport();
    for (auto _ : AState) {
        // repaint() draws at once, where update() would only queue a paint event and leave the
        // loop with nothing to measure. It needs a visible widget, hence the show() above.
        Grid->repaint();
    }
}
BENCHMARK(BM_CharacterGridRepainted)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
