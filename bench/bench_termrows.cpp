// The terminal rows: a project of 5,000 terminals in 200 rows on 100 pages, one row of 500
// terminals and 199 rows of 22 or 23. Loading the row of 500, and grouping every row
// automatically with the default rules (each row one step), the numbers put back between runs.

#include "BenchSupport.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "editing/MainUndoList.h"
#include "model/SymbolTexts.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/GeneratedLibType.h"
#include "symbols/IOStatus.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"
#include "wizard/TerminalRowModel.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int Terminals = 5000;
// The 4,500 terminals after row 0 are dealt over 199 rows: 22 full turns and 122 left over, so
// rows 1 to 122 have 23 and the rest 22.
constexpr int Rows = 200;
constexpr int Pages = 100;

// Names the terminals and looks the rows up again, so both sides must go through it.
QString RowName(int ARow)
{
    return QStringLiteral("-X%1").arg(ARow);
}

struct TTerminalProject {
    std::unique_ptr<TDocWindow> W;
    // Pointers to symbols inserted in the pages of W, valid while those stay there. Groups runs
    // parallel, with the starting group of the symbol at the same index.
    std::vector<TGdrSymbol*> Symbols;
    std::vector<Integer> Groups;
    TTerminalProject()
    {
        BenchApplication("bench_termrows");
        BenchBesideTheProgram();
        W = std::make_unique<TDocWindow>();
        TDrawing& D = *W->Drawing();
        // Starts at 1 because the drawing already has its first page; the 99 added here are named
        // 2 to 100.
        for (int P = 1; P < Pages; ++P)
            D.AddPage(new TDocPage(QString::number(P + 1), QStringLiteral("A3|ISOA"), pt_Schematic,
                                   1.0, 0, 2500, 0, 0, nullptr));
        W->ChangePage(1, false, false);
        TGdrLibType* Type = D.LibTypes()->InsertLibType(
            MakeGeneratedLibType(*D.DefTexts(), QStringLiteral("C:\\GEN\\TERMINAL.SYM"), 2), false);
        // The type gets its statuses before any symbol is made from it, and the loop over the
        // symbols' connections reads them from there.
        for (int I = 0; I < 2; ++I)
            Type->Connections()->GetItem(I)->SetIOStatusIndex(
                IOStatusFromString(I == 0 ? QStringLiteral("ET") : QStringLiteral("IT")));
        for (int I = 0; I < Terminals; ++I) {
            // Row 0 holds the first 500; the others take turns.
            const int Row = I < 500 ? 0 : 1 + (I - 500) % (Rows - 1);
            // Row 0 is numbered backwards, from 500 down to 1, so its terminals are created in
            // reverse order. In the other rows the number rises with each turn: index 500 is
            // number 1 of row 1, index 699 its number 2.
            const int No = I < 500 ? 500 - I : (I - 500) / (Rows - 1) + 1;
            auto* S = new TGdrSymbol(Type, true, true);
            S->SetSymbolType(st_Terminal, st_None);
            S->SymbolTexts()->SetName(RowName(Row));
            S->SymbolTexts()->SetArticle(QStringLiteral("UK5"));
            S->SetPosition({20000 + 4000 * (I % 50), 20000 + 6000 * ((I / 50) % 20), 0});
            // Terminals go round the pages, 50 on each. Row 0 thus lies on all 100 pages with 5
            // terminals apiece, and loading it has to gather from the whole project.
            D.Pages()->Page(I % Pages)->InsertSymbol(S);
            for (int C = 0; C < 2; ++C) {
                TConnection* Conn = S->Connections()->GetItem(C);
                // A connection may come without pin texts, and they must exist before the name is
                // set.
                if (!Conn->PinTexts())
                    Conn->InitPinTexts(D.DefTexts());
                // Integer division gives neighbours the same pin name: numbers 2 and 3 both get 2,
                // numbers 4 and 5 both get 3.
                Conn->PinTexts()->SetPinName(QString::number(No / 2 + 1));
                Conn->SetIOStatusIndex(Type->Connections()->GetItem(C)->IOStatusIndex());
            }
            // Every third pair of terminals shares a block to start with.
            S->SetMainGroupIndex(No % 3 == 0 ? No / 3 + 1 : 0);
            Symbols.push_back(S);
            Groups.push_back(S->MainGroupIndex());
        }
    }
    // Sets the groups directly on the symbols, with no undo step, and empties the undo list, so
    // each run starts from the same groups and the list does not grow from run to run.
    void Restore()
    {
        for (std::size_t I = 0; I < Symbols.size(); ++I) {
            Symbols[I]->SetMainGroupIndex(Groups[I]);
            Symbols[I]->SetSubGroupIndex(0);
        }
        W->MainUndoList()->ClearList();
    }
};

// One handler loads the same row again in each round. The counter shows how many terminals the
// last load found.
void BM_LoadRowOf500(benchmark::State& AState)
{
    TTerminalProject& P = BenchFixture<TTerminalProject>();
    TTerminalRowDlgHandler M(*P.W);
    for (auto _ : AState) {
        M.Update(RowName(0));
        benchmark::DoNotOptimize(M.TerminalsCount());
    }
    AState.counters["terminals"] = M.TerminalsCount();
}
BENCHMARK(BM_LoadRowOf500)->Unit(benchmark::kMillisecond);

void BM_AutoGroupEveryRow(benchmark::State& AState)
{
    TTerminalProject& P = BenchFixture<TTerminalProject>();
    TTerminalRowDlgHandler M(*P.W);
    const TAutoGroupSettings Settings;
    for (auto _ : AState) {
        AState.PauseTiming();
        P.Restore();
        AState.ResumeTiming();
        // As the editor groups all shown rows: one search, then row by row.
        const TTerminalRows Found = M.FindTerminalRows();
        // All rows are filled from the single search above, so the project is not searched 200
        // times.
        for (int R = 0; R < Rows; ++R) {
            M.UpdateFrom(RowName(R), Found);
            // BeginUndo and EndUndo enclose the grouping of one row, which keeps the rows apart as
            // separate undo steps.
            M.BeginUndo(RowName(R));
            M.AutoGroup(Settings);
            M.EndUndo();
        }
    }
    // Restore clears the list before each round, so this counts the steps of the last round only.
    AState.counters["steps"] = P.W->MainUndoList()->Count();
}
BENCHMARK(BM_AutoGroupEveryRow)->Unit(benchmark::kMillisecond);

} // namespace
