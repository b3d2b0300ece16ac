// The list handlers on a generated project of 500 pages and 20,000 symbols (each a component of
// its own, 1,500 articles) in a document window: one parts list and one component list of 100
// list pages together, filled through both handlers with the record cache on (target 600 ms),
// and the index of 1,000 pages (100 ms). Then every list of a project of 500 pages with 20,000
// symbols, 5,000 terminals, 2,000 cable cores and 1,000 PLC points (parts, component, terminal,
// cable and PLC lists, the record cache on) updated at once (target 2 s), and the list files of
// those lists written as workbooks (1 s).
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ListMaster.h"
#include "document/ProjectGenerator.h"
#include "docwindow/DocWindow.h"
#include "foundation/ProgramState.h"
#include "lists/CompHandlers.h"
#include "lists/DataLink.h"
#include "lists/ExcelIO.h"
#include "lists/IndexHandler.h"
#include "lists/ListErrors.h"
#include "lists/ListUpdates.h"
#include "model/SymbolTexts.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"
#include "symbols/IOStatus.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include "BenchConnProject.h"
#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <memory>

namespace {

// Adds ACopies pages of one list kind to the drawing, each with ARows rows of one field per code
// in ACodes. The first page becomes the list's master and is returned, the others continue it;
// with ACopies of 0 the result is null.
TDocPage* ListPage(TDrawing& D, TPageFunction AKind, int ACopies, int ARows,
                   const std::vector<Integer>& ACodes, TDataLink& ALink)
{
    TDocPage* First = nullptr;
    for (int C = 0; C < ACopies; ++C) {
        auto* P =
            new TDocPage(QStringLiteral("L%1-%2").arg(int(AKind)).arg(C), QStringLiteral("A3|ISOA"),
                         pt_Schematic, 1.0, 0, 2500, 0, 0, nullptr);
        // Set before CreateMasterData below, since the master data has to suit the list kind:
        // TListProject casts that of its index page to TIndexMaster.
        P->SetPageFunction(AKind);
        P->SetDataFields(new TDataFields);
        for (int R = 0; R < ARows; ++R)
            for (size_t K = 0; K < ACodes.size(); ++K) {
                // Columns are 3000 apart and rows go down by 1000: row 2 of column 1 lies at
                // (3000, 278000). With 250 rows, the most used here, the last row is at 31000,
                // still above zero.
                auto* F = new TDataField(String(), 0, 250, 0, to_LB, 0,
                                         T3DLongPoint{Integer(K) * 3000, 280000 - R * 1000, 0});
                F->SetDataNo(ACodes[K]);
                // Only the first field of a row carries the flag. It marks where the next record
                // begins, and TAllListsProject::Grid splits its rows on it.
                F->SetNextData(K == 0);
                P->DataFieldList()->FieldTexts().InsertText(F);
            }
        // A second master would begin a new list, so only the first copy gets the flag and the
        // master data; Grid ends a list at the next master.
        if (C == 0) {
            P->SetMasterPage(true);
            P->CreateMasterData();
            First = P;
        }
        D.AddPage(P);
        ALink.LinkPageDataFields(P);
    }
    return First;
}

// Counts parts, component and index pages only. Terminal, cable and PLC list pages are left out,
// so the result is not the number of all list pages in a TAllListsProject drawing.
int ListPages(const TDrawing& D)
{
    int N = 0;
    for (int I = 0; I < D.Pages()->Count(); ++I) {
        const TPageFunction F = D.Pages()->Page(I)->PageFunction();
        N += F == pf_Part || F == pf_Comp || F == pf_Index ? 1 : 0;
    }
    return N;
}

// The list rows that show a value in their field ACode.
int FilledRows(const TDrawing& D, Integer ACode)
{
    // Counts fields, which equals rows as long as the code occurs once per row and in one list
    // only. Code 63 is in both the parts and the component list, so its count adds up the cells of
    // both.
    int N = 0;
    for (int I = 0; I < D.Pages()->Count(); ++I)
        if (const TDataFields* L = D.Pages()->Page(I)->DataFields())
            for (int K = 0; K < L->Count(); ++K)
                N += L->GetItem(K)->DataNo() == ACode && !L->GetItem(K)->DataStr().isEmpty();
    return N;
}

// 500 generated pages of ASymbolsPerPage components named -K1, -K2, ... over 1,500 articles, in
// the program type of the full parts list handler.
std::unique_ptr<TDocWindow> NamedComponentsWindow(int ASymbolsPerPage)
{
    BenchApplication("bench_lists");
    BenchBesideTheProgram();
    RegisterListUpdates();
    SetProgramType(2);
    TGeneratedProjectShape Shape;
    Shape.Pages = 500;
    Shape.SymbolsPerPage = ASymbolsPerPage;
    Shape.WiresPerPage = 0;
    Shape.TextsPerPage = 0;
    auto W = std::make_unique<TDocWindow>();
    // The window gets the drawing first and the texts are set afterwards through W->Drawing(), so
    // the names are given in the drawing that the list updates work on.
    W->SetDrawing(MakeGeneratedProject(Shape));
    TDrawing& D = *W->Drawing();
    for (int I = 0; I < D.Pages()->Count(); ++I) {
        TDocPage* P = D.Pages()->Page(I);
        for (int K = 0; K < P->SymbolCount(); ++K) {
            TSymbolTexts* T = P->Symbols()->Symbol(K)->SymbolTexts();
            // The number runs on through the whole project: with 40 symbols per page, symbol 5 of
            // page index 2 is -K86 with article ART85. Names stay unique while no page has more
            // than ASymbolsPerPage symbols; articles repeat after 1,500, so -K1 and -K1501 share
            // ART0.
            T->SetName(QStringLiteral("-K%1").arg(I * ASymbolsPerPage + K + 1));
            T->SetArticle(QStringLiteral("ART%1").arg((I * ASymbolsPerPage + K) % 1500));
        }
    }
    return W;
}

// The project with its list pages already of the size the lists need, so each run fills.
struct TListProject {
    std::unique_ptr<TDocWindow> W;
    // A project of its own, so the index covers its 1,000 pages without the 500 component pages
    // and their lists, and neither benchmark changes the other's drawing.
    std::unique_ptr<TDocWindow> IndexWindow;
    TListProject()
    {
        W = NamedComponentsWindow(40);
        TDrawing& D = *W->Drawing();
        auto& Link = *dynamic_cast<TDataLink*>(W->DataLink());
        // 1,500 articles on 20 pages of 75 rows, 20,000 components on 80 pages of 250 rows.
        ListPage(D, pf_Part, 20, 75, {63, 62, 64, 69}, Link);
        ListPage(D, pf_Comp, 80, 250, {61, 63, 62, 69, 89}, Link);
        TGeneratedProjectShape Shape;
        Shape.Pages = 1000;
        Shape.SymbolsPerPage = 1;
        Shape.WiresPerPage = 0;
        Shape.TextsPerPage = 0;
        IndexWindow = std::make_unique<TDocWindow>();
        IndexWindow->SetDrawing(MakeGeneratedProject(Shape));
        auto& IndexLink = *dynamic_cast<TDataLink*>(IndexWindow->DataLink());
        // Starts with a single page of 40 rows for 1,000 pages; the index_pages counter tells how
        // many list pages there are after the updates.
        auto* IndexPage =
            ListPage(*IndexWindow->Drawing(), pf_Index, 1, 40, {41, 42, 43}, IndexLink);
        // Works only on the master page, which ListPage returns, and only because that page was
        // made with pf_Index.
        dynamic_cast<TIndexMaster*>(IndexPage->MasterData())->SetAllPages(true);
    }
};

void BM_PartsAndComponentLists(benchmark::State& AState)
{
    TListProject& P = BenchFixture<TListProject>();
    for (auto _ : AState) {
        // Errors and Silent are made anew in each iteration, so no run inherits messages or a
        // changed flag. Within a run both updates share them.
        TListErrors Errors;
        bool Silent = true;
        UpdateListsOfKind(*P.W, pf_Part, -1, Silent, &Errors);
        UpdateListsOfKind(*P.W, pf_Comp, -1, Silent, &Errors);
        benchmark::DoNotOptimize(Errors.Count());
    }
    // Counted after the loop, outside the measured time. Far lower counts than expected mean that
    // the lists were not filled and the time says little. With each row filled, component_rows is
    // 20,000 and article_cells 21,500, the 1,500 parts rows included.
    AState.counters["list_pages"] = ListPages(*P.W->Drawing());
    AState.counters["component_rows"] = FilledRows(*P.W->Drawing(), 61);
    AState.counters["article_cells"] = FilledRows(*P.W->Drawing(), 63);
}
BENCHMARK(BM_PartsAndComponentLists)->Unit(benchmark::kMillisecond);

void BM_IndexOfAThousandPages(benchmark::State& AState)
{
    TListProject& P = BenchFixture<TListProject>();
    for (auto _ : AState) {
        TListErrors Errors;
        bool Silent = true;
        UpdateIndexLists(*P.IndexWindow, -1, Silent, &Errors);
        benchmark::DoNotOptimize(Errors.Count());
    }
    AState.counters["index_pages"] = ListPages(*P.IndexWindow->Drawing());
    AState.counters["rows"] = FilledRows(*P.IndexWindow->Drawing(), 42);
}
BENCHMARK(BM_IndexOfAThousandPages)->Unit(benchmark::kMillisecond);

// The generated project of every connection list: per page 28 components, 10 terminals wired
// to them, a cable of 4 cores and a PLC of 2 inputs.
struct TAllListsProject {
    std::unique_ptr<TDocWindow> W;
    // The first pages of the parts, component, terminal, cable and PLC lists, in that order. They
    // point into the drawing held by W and are of use only while it keeps these pages.
    std::vector<TDocPage*> Masters;
    TAllListsProject()
    {
        // With 28 components, 10 terminals, a cable and a PLC, each page has 40 symbols, which
        // makes 20,000 on 500 pages. The wiring below uses components 0 to 21, so fewer than 22
        // per page would index past the end of Comps.
        W = NamedComponentsWindow(28);
        TDrawing& D = *W->Drawing();
        TBenchPlacer Placer(D);
        TGdrLibType* Terminal = Placer.Type("LTERM.SYM", st_Terminal, 2);
        TGdrLibType* Cable = Placer.Type("LCABLE.SYM", st_Cable, 4);
        TGdrLibType* Plc = Placer.Type("LPLC.SYM", st_Plc, 2);
        for (int I = 0; I < D.Pages()->Count(); ++I) {
            TDocPage* P = D.Pages()->Page(I);
            // Collected before anything else is placed on the page, so the vector holds the
            // generated components alone.
            std::vector<TGdrSymbol*> Comps;
            for (int K = 0; K < P->SymbolCount(); ++K)
                Comps.push_back(P->Symbols()->Symbol(K));
            for (int T = 0; T < 10; ++T) {
                // The strips -X1 to -X20 repeat every 20 pages while the terminal numbers run on:
                // T = 3 on page index 21 is terminal 214 of -X2. Each strip gets 250 terminals
                // from 25 pages, with no number used twice.
                TGdrSymbol* X = TBenchPlacer::Place(P, Terminal, {300000, 20000 + T * 8000, 0},
                                                    QStringLiteral("-X%1").arg(I % 20 + 1),
                                                    QString::number(I * 10 + T + 1));
                X->Connections()->GetItem(0)->SetIOStatusIndex(0x12);
                X->Connections()->GetItem(1)->SetIOStatusIndex(0x22);
                TBenchPlacer::Wire(P, TBenchPlacer::Pin(X, 0), TBenchPlacer::Pin(Comps[T], 0));
            }
            TGdrSymbol* Wc = TBenchPlacer::Place(P, Cable, {340000, 20000, 0},
                                                 QStringLiteral("-W%1").arg(I + 1));
            // The four cores go to components 10 to 13, clear of 0 to 9 at the terminals and of 20
            // and 21 at the PLC, so no component pin gets a second wire.
            for (int C = 0; C < 4; ++C)
                TBenchPlacer::Wire(P, TBenchPlacer::Pin(Wc, C),
                                   TBenchPlacer::Pin(Comps[size_t(10 + C)], 0));
            TGdrSymbol* A =
                TBenchPlacer::Place(P, Plc, {380000, 20000, 0}, QStringLiteral("-A%1").arg(I + 1));
            for (int C = 0; C < 2; ++C) {
                A->Connections()->GetItem(C)->SetIOStatusIndex(IOStatusFromString("IP"));
                TBenchPlacer::Wire(P, TBenchPlacer::Pin(A, C),
                                   TBenchPlacer::Pin(Comps[size_t(20 + C)], 0));
            }
            // Comes after the terminals, the cable and the PLC are wired, so the joins are made
            // from the complete page.
            P->CreateJoins();
        }
        // The list pages are added only after the loop above, which runs to the current page count
        // and would otherwise place symbols on them too. Their sizes follow the project: 20 pages
        // of 250 rows for 5,000 terminals, 8 for 2,000 cores and 4 for 1,000 PLC points.
        auto& Link = *dynamic_cast<TDataLink*>(W->DataLink());
        Masters.push_back(ListPage(D, pf_Part, 20, 75, {63, 62, 64, 69}, Link));
        Masters.push_back(ListPage(D, pf_Comp, 80, 250, {61, 63, 62, 69, 89}, Link));
        Masters.push_back(ListPage(D, pf_Term, 20, 250, {100, 105, 110, 115}, Link));
        Masters.push_back(ListPage(D, pf_Cable, 8, 250, {150, 155, 160, 170}, Link));
        Masters.push_back(ListPage(D, pf_PLC, 4, 250, {200, 205, 210, 222}, Link));
        int Page = -1;
        UpdateAllLists(*W, true, Page); // the pages fitted once
    }
    // The rows of the list starting on AMaster: one per next field, its fields in reading order.
    TGrid Grid(const TDocPage* AMaster) const
    {
        TGrid G;
        const TDocPages& Pages = *W->Drawing()->Pages();
        // Follows the list from its master over the continuation pages. It ends at a page of
        // another kind or at the next master, so two lists of one kind in a row are not merged.
        for (int I = Pages.IndexOf(AMaster); I < Pages.Count(); ++I) {
            const TDocPage* P = Pages.Page(I);
            if (P->PageFunction() != AMaster->PageFunction() ||
                (I > 0 && P != AMaster && P->MasterPage()))
                break;
            for (int K = 0; P->DataFields() && K < P->DataFields()->Count(); ++K) {
                const TDataField* F = P->DataFields()->GetItem(K);
                // The test for an empty grid opens a row even if the first field lacks the flag,
                // so back() below always has a row to work on. Fields without text still take a
                // cell, so unfilled rows are part of the grid.
                if (F->IsNextData() || G.empty())
                    G.emplace_back();
                G.back().push_back(F->DataStr());
            }
        }
        return G;
    }
};

void BM_UpdateAllListsOfAProject(benchmark::State& AState)
{
    TAllListsProject& P = BenchFixture<TAllListsProject>();
    for (auto _ : AState) {
        // Set back for each run, so that none starts from a page number left by the one before.
        int Page = -1;
        UpdateAllLists(*P.W, true, Page);
        benchmark::DoNotOptimize(Page);
    }
    const TDrawing& D = *P.W->Drawing();
    // Each of these four codes belongs to one list and stands once in its row, so the counters are
    // true row counts.
    AState.counters["terminal_rows"] = FilledRows(D, 100);
    AState.counters["cable_rows"] = FilledRows(D, 150);
    AState.counters["plc_rows"] = FilledRows(D, 200);
    AState.counters["component_rows"] = FilledRows(D, 61);
}
BENCHMARK(BM_UpdateAllListsOfAProject)->Unit(benchmark::kMillisecond);

void BM_ListFilesOfAProject(benchmark::State& AState)
{
    TAllListsProject& P = BenchFixture<TAllListsProject>();
    QTemporaryDir Dir;
    // The grids are read from the pages once, before the loop, so the measured time is that of
    // writing the workbooks.
    std::vector<TGrid> Grids;
    for (const TDocPage* M : P.Masters)
        Grids.push_back(P.Grid(M));
    size_t Rows = 0;
    for (auto _ : AState) {
        // Reset in each iteration, so the counter gives the rows of one set of files and not the
        // sum over the runs.
        Rows = 0;
        for (size_t K = 0; K < Grids.size(); ++K) {
            // The names list0.xlsx to list4.xlsx are the same in each iteration, so later runs
            // write over existing files and the folder does not grow.
            WriteGridToExcel(Dir.filePath(QStringLiteral("list%1.xlsx").arg(K)), Grids[K], false,
                             QStringLiteral("List"));
            Rows += Grids[K].size();
        }
    }
    AState.counters["rows"] = double(Rows);
}
BENCHMARK(BM_ListFilesOfAProject)->Unit(benchmark::kMillisecond);

} // namespace
