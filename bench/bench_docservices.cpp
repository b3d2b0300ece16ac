// The project-wide services of the project document on generated projects of 50,000 to
// 200,000 objects with relay groups (a coil and three contacts), signals and PLC modules: cross
// references of the project and of one symbol (also after edits), the name index's first use,
// name proposals, group indexes, renaming a pasted page, designations in use, a ruler chain with
// current-path naming and branch symbols.
#include "designations/ReferenceIDs.h"
#include "document/DocNameIndex.h"
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "document/PageReference.h"
#include "document/ProjectGenerator.h"
#include "model/Joins.h"
#include "model/Line.h"
#include "model/SymbolTexts.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/LibType.h"
#include "symbols/NameText.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

// A project of AObjects objects (400 a page) with the relay groups, signals and PLC modules of
// 200,000 objects scaled to its size.
TGeneratedProjectShape Shape(int AObjects)
{
    TGeneratedProjectShape S;
    S.Pages = AObjects / 400;
    // The factor has to be a double: in whole numbers 50000 / 200000 would be 0 and the project
    // would get no relay groups at all. For 50,000 objects F is 0.25, which gives 125 pages, 5,000
    // relay groups, 1,250 signals and 50 PLC modules.
    const double F = AObjects / 200000.0;
    S.RelayGroups = int(20000 * F);
    S.Signals = int(5000 * F);
    S.PlcModules = int(200 * F);
    return S;
}

// Makes the project of a given size on the first request and returns the same one from then on, so
// generation is paid once. Callers share the object: a change left behind by one benchmark is
// there for the next, so edits have to be taken back. The map owns the projects until the program
// ends.
TDrawing& Project(int AObjects)
{
    static std::map<int, std::unique_ptr<TDrawing>> Made;
    auto& D = Made[AObjects];
    if (!D) {
        D = MakeGeneratedProject(Shape(AObjects));
        D->SetPageIndex(1);
    }
    return *D;
}

void BM_UpdateReferenceProject(benchmark::State& State)
{
    TDrawing& D = Project(int(State.range(0)));
    for (auto _ : State)
        benchmark::DoNotOptimize(D.UpdateReference(nullptr, true, &D, 0, nullptr));
    State.counters["symbols"] = D.SymbolCount();
}
BENCHMARK(BM_UpdateReferenceProject)
    ->Arg(50000)
    ->Arg(100000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_UpdateReferenceOneSymbol(benchmark::State& State)
{
    TDrawing& D = Project(200000);
    TGdrSymbol* Coil = D.TextFindSymbolType(st_Relay, tt_SymbolName, false, "K10000");
    for (auto _ : State)
        benchmark::DoNotOptimize(D.UpdateReference(nullptr, true, Coil, 0, nullptr));
}
BENCHMARK(BM_UpdateReferenceOneSymbol)->Unit(benchmark::kMillisecond);

// The same with an edit before each call that the name index must take in: another relay
// renamed on one page, a symbol added to another page or taken away again.
void BM_UpdateReferenceOneSymbolAfterAnEdit(benchmark::State& State)
{
    TDrawing& D = Project(200000);
    TGdrSymbol* Coil = D.TextFindSymbolType(st_Relay, tt_SymbolName, false, "K10000");
    TGdrSymbol* Other = D.TextFindSymbolType(st_Relay, tt_SymbolName, false, "K12000");
    TDocPage* Page = D.Pages()->Page(100);
    std::unique_ptr<TGdrSymbol> Added(Page->Symbols()->Symbol(0)->Copy());
    bool Odd = false;
    for (auto _ : State) {
        // Odd passes rename K12000 and insert the copy, even ones put the name back and take the
        // copy out, so the project does not grow with the iteration count. The edits are timed
        // together with the update.
        Odd = !Odd;
        Other->SymbolTexts()->SetName(Odd ? "K12000X" : "K12000");
        if (Odd)
            Page->InsertSymbol(Added.get());
        else
            Page->Symbols()->Remove(Added.get());
        benchmark::DoNotOptimize(D.UpdateReference(nullptr, true, Coil, 0, nullptr));
    }
    // After an odd count of passes the last edit is still in place. Both halves must be undone:
    // other benchmarks use this project, and the page would otherwise keep a pointer to the copy,
    // which is freed at the end of this function.
    if (Odd) {
        Other->SymbolTexts()->SetName("K12000");
        Page->Symbols()->Remove(Added.get());
    }
}
BENCHMARK(BM_UpdateReferenceOneSymbolAfterAnEdit)->Unit(benchmark::kMillisecond);

// The name index made for a project that never asked it before.
void BM_NameIndexFirstUse(benchmark::State& State)
{
    for (auto _ : State) {
        State.PauseTiming();
        // A project of its own, because a shared one would have its index after the first request
        // and the loop would then time a plain lookup. Making and freeing it fall in the paused
        // stretches.
        auto D = MakeGeneratedProject(Shape(200000));
        State.ResumeTiming();
        benchmark::DoNotOptimize(D->NameIndex().Candidates("K1"));
        State.PauseTiming();
        D.reset();
        State.ResumeTiming();
    }
}
BENCHMARK(BM_NameIndexFirstUse)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_GetNewNameNextFree(benchmark::State& State)
{
    TDrawing& D = Project(200000);
    for (auto _ : State)
        benchmark::DoNotOptimize(D.GetNewName({ot_Symbol}, {}, gs_NextFree, false, false, false,
                                              String(), "K1", String(), ns10, 1, st_Normal));
}
BENCHMARK(BM_GetNewNameNextFree)->Unit(benchmark::kMillisecond);

void BM_GetNextGroupIndex(benchmark::State& State)
{
    TDrawing& D = Project(200000);
    for (auto _ : State)
        benchmark::DoNotOptimize(D.GetNextGroupIndex("K1"));
}
BENCHMARK(BM_GetNextGroupIndex)->Unit(benchmark::kMillisecond);

// A page of 500 symbols: 125 relays named as the project's first ones, each with three contacts.
std::unique_ptr<TDocPage> PastedPage(TDrawing& D)
{
    TGeneratedProjectShape S;
    // Types and names are not set here: NameAsRelayGroups does that before each timed call. The
    // page is not yet in the project, and the caller owns it.
    S.SymbolsPerPage = 500;
    S.WiresPerPage = S.TextsPerPage = 0;
    std::unique_ptr<TDocPage> P(MakeGeneratedPage(D, S, "X"));
    return P;
}

// Forms groups of four from the symbol order: symbol 0 becomes the relay K1 and 1 to 3 its
// contacts, 4 starts K2, and 499 is a contact of K125. It is called again before each timed run
// because the run before may have changed the names.
void NameAsRelayGroups(TDocPage& P)
{
    for (int I = 0; I < P.SymbolCount(); ++I) {
        TGdrSymbol* S = P.Symbols()->Symbol(I);
        S->SetSymbolType(I % 4 == 0 ? st_Relay : st_Open, st_None);
        S->SymbolTexts()->SetName(QStringLiteral("K%1").arg(I / 4 + 1));
    }
}

void BM_CheckRelayNamesOfAPastedPage(benchmark::State& State)
{
    TDrawing& D = Project(200000);
    auto P = PastedPage(D);
    for (auto _ : State) {
        State.PauseTiming();
        NameAsRelayGroups(*P);
        State.ResumeTiming();
        D.CheckRelayNames(P->Symbols(), ns10, true);
    }
}
BENCHMARK(BM_CheckRelayNamesOfAPastedPage)->Unit(benchmark::kMillisecond);

void BM_RenameSymbolsOfAPastedPage(benchmark::State& State)
{
    TDrawing& D = Project(200000);
    TDocPage* P = PastedPage(D).release();
    D.AddPage(P);
    for (auto _ : State) {
        State.PauseTiming();
        NameAsRelayGroups(*P);
        State.ResumeTiming();
        D.RenameSymbols(P->Symbols(), 1, 0, ns10, false, false);
    }
    // Without this the shared project would keep 500 more symbols after each call of the
    // benchmark, and later ones would measure a larger project.
    D.RemovePage(P, true);
}
BENCHMARK(BM_RenameSymbolsOfAPastedPage)->Unit(benchmark::kMillisecond);

void BM_UpdateReferenceIDsUsed(benchmark::State& State)
{
    TDrawing& D = Project(200000);
    // The library may call this function several times with growing iteration counts, on the same
    // cached project. The static flag keeps the 10,000 designations from being added again on a
    // later call.
    static bool Given = false;
    TReferenceIDList* Functions = D.ReferenceIDs()->List(asFunction);
    if (!Given) {
        Given = true;
        std::vector<TReferenceID*> Ids;
        for (int I = 0; I < 10000; ++I)
            Ids.push_back(Functions->AddReferenceID(QStringLiteral("=F%1").arg(I), String()));
        // Every eleventh symbol names one of the first 9,000.
        int K = 0;
        for (int P = 0; P < D.Pages()->Count(); ++P)
            for (int I = 0; I < D.Pages()->Page(P)->SymbolCount(); I += 11) {
                auto* N = dynamic_cast<TNameText*>(
                    D.Pages()->Page(P)->Symbols()->Symbol(I)->SymbolTexts()->NameText());
                N->InitReferenceID();
                N->ReferenceID()->SetItems(asFunction, Ids[size_t(K++ % 9000)]);
            }
    }
    for (auto _ : State)
        benchmark::DoNotOptimize(D.UpdateReferenceIDsUsed());
    State.counters["used"] = Functions->UsedCount();
}
BENCHMARK(BM_UpdateReferenceIDsUsed)->Unit(benchmark::kMillisecond);

// 50 pages of one ruler chain (40 paths a page); every symbol named after its path.
std::unique_ptr<TDrawing> ChainProject()
{
    TGeneratedProjectShape S;
    S.Pages = 50;
    S.WiresPerPage = S.TextsPerPage = 0;
    auto D = MakeGeneratedProject(S);
    D->TextFormats[tt_SymbolName] = "42__%s%s";
    D->AssignNameFormat();
    D->CurrentPathNaming = true;
    for (int P = 0; P < D->Pages()->Count(); ++P) {
        TPageReference* R = D->Pages()->Page(P)->PageReference();
        R->SetMainRef(mr_Horizontal);
        R->SetMasterRef(P == 0);
        R->XRef()->SetActive(true);
        R->XRef()->SetUpCount(true);
        R->XRef()->SetSpacing(10000);
        R->XRef()->SetNumber(40);
        R->XRef()->SetPosition({0, 0});
        R->XRef()->SetFirstRef("1");
    }
    TDocPage* Master = D->Pages()->Page(0);
    // The order matters: first the rulers, then the links between the master and the other pages,
    // then the first numbers along the chain, and last the names, which are derived from positions
    // on rulers already numbered.
    D->FindRefMasterSlave(false, true, true, Master);
    Master->UpdateFirstRefChain();
    for (int P = 0; P < D->Pages()->Count(); ++P) {
        TDocPage* Page = D->Pages()->Page(P);
        for (int I = 0; I < Page->SymbolCount(); ++I) {
            TGdrSymbol* Sym = Page->Symbols()->Symbol(I);
            String Name;
            Page->GetCurrentPathName(D->TextFormats[tt_SymbolName], "K", Name, Sym->Position());
            Sym->SymbolTexts()->SetName(Name);
        }
    }
    return D;
}

void BM_RefUpdatePageChainWithCurrentPathNames(benchmark::State& State)
{
    auto D = ChainProject();
    TDocPage* Master = D->Pages()->Page(0);
    bool Far = false;
    for (auto _ : State) {
        State.PauseTiming();
        // The copy has to be taken before SetFirstRef, since the timed call gets the former
        // reference beside the changed page. Far flips in each pass, giving 1001, then 1, so the
        // start number really changes each time.
        std::unique_ptr<TPageReference> Old(Master->PageReference()->Copy());
        Far = !Far;
        Master->SetFirstRef(mr_Horizontal, Far ? "1001" : "1");
        State.ResumeTiming();
        D->RefUpdatePageChain(nullptr, prc_ChainFrom, Master, Old.get(), String());
    }
    State.counters["symbols"] = D->SymbolCount();
}
BENCHMARK(BM_RefUpdatePageChainWithCurrentPathNames)->Unit(benchmark::kMillisecond);

// A branch figure open upwards: connection 0 left, 1 down, 2 right of its origin.
std::unique_ptr<TGdrSymbol> BranchTemplate(TDrawing& D)
{
    auto* L = new TGdrLibType("C:\\GEN\\BRANCH.SYM");
    L->SetSymbolType1(st_Branch);
    // Insertion order gives the connections their indexes, so this list must stay in the order
    // left, down, right.
    for (const T3DLongPoint& P : {T3DLongPoint{-1000, 0, 0}, {0, -1000, 0}, {1000, 0, 0}})
        L->InsertConnection(new TConnection(P, 0));
    auto S = std::make_unique<TGdrSymbol>(D.LibTypes()->InsertLibType(L, false), true, true);
    S->SetSymbolType(st_Branch, st_None);
    S->SetState(1);
    return S;
}

// Forty T-junctions of three wires on every page.
void AddJunctions(TDrawing& D)
{
    for (int P = 0; P < D.Pages()->Count(); ++P) {
        TDocPage* Page = D.Pages()->Page(P);
        if (!Page->Joins())
            Page->CreateJoins();
        for (int K = 0; K < 40; ++K) {
            // Ten columns and four rows: K = 13 is column 3 of row 1, at 120000, 245000. Centres
            // lie 30000 apart across and 15000 apart in height, while the arms reach 10000
            // sideways and 5000 down, so neighbouring junctions do not touch. No arm goes up,
            // which matches the open side of the branch figure.
            const T3DLongPoint C{30000 + (K % 10) * 30000, 230000 + (K / 10) * 15000, 0};
            auto* J = new TJoin;
            for (const T3DLongPoint& Far :
                 {T3DLongPoint{C.X + 10000, C.Y, 0}, {C.X - 10000, C.Y, 0}, {C.X, C.Y - 5000, 0}}) {
                auto* W = new TGdrLine(2, ls_Solid, 250, 0, 0);
                W->AddLinePoint(C);
                W->AddLinePoint(Far);
                W->SetLay(1);
                W->SetElectrical(true);
                Page->InsertLine(W);
                // Point 0 is the centre because C was added first; with the two points swapped the
                // join would tie the three far ends together.
                J->ConnectPoint(W->Point(0));
            }
            Page->Joins()->InsertJoin(J);
        }
    }
}

void BM_PlaceBranches(benchmark::State& State)
{
    // Not the shared project: the junctions and the branch symbol would stay in it for the other
    // benchmarks.
    auto D = MakeGeneratedProject(Shape(200000));
    D->SetBranchSymbol(BranchTemplate(*D));
    AddJunctions(*D);
    for (auto _ : State) {
        D->PlaceBranches(nullptr, nullptr);
        State.PauseTiming();
        // Taken out untimed, so that the next pass again finds junctions without branches.
        D->RemoveBranches(nullptr, nullptr);
        State.ResumeTiming();
    }
    // Worked out from the layout, 40 x 500 = 20,000, not counted from the branches placed.
    State.counters["junctions"] = 40 * D->Pages()->Count();
}
BENCHMARK(BM_PlaceBranches)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
