// The component registry on a large project: 100,000 symbols on 100 pages in 20,000 components
// (10,000 named components of eight symbols under 50 function designations, 9,999 unique
// terminals, one blank-name component of 10,001 symbols, 2,000 articles), built through the
// page notifications, renamed and taken down again; the component sorter over the same project
// as a parts list and as a component list; the load list of 20,000 components checked against
// a layout page of 20,000 symbols. Each also at a tenth and a hundredth.
#include "designations/ReferenceIDs.h"
#include "main/symbols/tests/ComponentPages.h"
#include "model/DefTexts.h"
#include "symbols/ComponentRegistry.h"
#include "symbols/ComponentSort.h"
#include "symbols/MecComps.h"
#include "symbols/NameText.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using comptest::TTestDocument;
using comptest::TTestPage;

// ANamed components of eight symbols, ANamed - 1 unique terminals and one blank-name component
// of the rest, spread over 100 pages.
struct TProject {
    explicit TProject(int ANamed)
    {
        Document.Store = &Store;
        for (int I = 0; I < 50; ++I)
            Designations.push_back(Store.AddID(asFunction, "=F" + QString::number(I), ""));
        auto* Normal = new TGdrLibType("C:\\S\\K.SYM");
        auto* Terminal = new TGdrLibType("C:\\S\\X.SYM");
        Terminal->SetSymbolType1(st_Terminal);
        Normal->AddRefCount();
        Terminal->AddRefCount();
        // 2,000 articles over the components.
        auto Add = [this](TGdrLibType* L, const QString& AName, TReferenceID* ARefID,
                          int AArticle) {
            auto S = std::make_unique<TGdrSymbol>(L, false, false);
            S->SymbolTexts()->SetName(AName);
            S->SymbolTexts()->SetArticle("ART" + QString::number(AArticle % 2000));
            if (ARefID)
                dynamic_cast<TNameText*>(S->SymbolTexts()->NameText())
                    ->SetReferenceID(asFunction, ARefID);
            Symbols.push_back(std::move(S));
        };
        for (int C = 0; C < ANamed; ++C)
            for (int K = 0; K < 8; ++K)
                Add(Normal, "-K" + QString::number(C), Designations[std::size_t(C % 50)], C);
        for (int C = 0; C < ANamed - 1; ++C)
            Add(Terminal, "-X" + QString::number(C % 100), nullptr, C);
        for (int C = 0; C < ANamed + 1; ++C)
            Add(Normal, QString(), nullptr, 0);
        Normal->ReleaseRefCount(true);
        Terminal->ReleaseRefCount(true);
        Pages.resize(100);
        for (std::size_t I = 0; I < Symbols.size(); ++I) {
            Pages[I % Pages.size()].Add(Symbols[I].get());
        }
    }
    // A new registry with every page reported to it (timed by the caller when it wants).
    void Start()
    {
        Components = std::make_unique<TElProjectComponents>(&Document);
        Manager = std::make_unique<TElComponentManager>(Components.get());
        for (TTestPage& P : Pages)
            P.Observer = Manager->Observer();
    }
    void AddPages()
    {
        for (TTestPage& P : Pages)
            Manager->Observer()->PageAdded(&P);
    }
    void RemovePages()
    {
        for (TTestPage& P : Pages)
            Manager->Observer()->PageRemoved(&P);
    }
    // Drops the registry and the temporary components removed symbols keep.
    void Stop()
    {
        for (TTestPage& P : Pages)
            P.Observer = nullptr;
        Manager.reset();
        Components.reset();
        for (auto& S : Symbols)
            if (TElComponent* C = S->Component(); C && C->IsTemporary()) {
                S->SetComponent(nullptr);
                delete C;
            }
    }
    ~TProject()
    {
        Stop();
        Pages.clear();
        Symbols.clear();
    }

    TReferenceIDs Store{true};
    TTestDocument Document;
    std::vector<TReferenceID*> Designations;
    std::vector<std::unique_ptr<TGdrSymbol>> Symbols;
    std::vector<TTestPage> Pages;
    std::unique_ptr<TElProjectComponents> Components;
    std::unique_ptr<TElComponentManager> Manager;
};

void BM_RegistryPageAdded(benchmark::State& state)
{
    TProject P(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        P.Start();
        state.ResumeTiming();
        P.AddPages();
        state.PauseTiming();
        P.Stop();
        state.ResumeTiming();
    }
    state.counters["symbols"] = double(P.Symbols.size());
}
BENCHMARK(BM_RegistryPageAdded)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_RegistryRemoveAllPages(benchmark::State& state)
{
    TProject P(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        P.Start();
        P.AddPages();
        state.ResumeTiming();
        P.RemovePages();
        state.PauseTiming();
        P.Stop();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RegistryRemoveAllPages)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// 1,000 symbols of named components renamed to new names (each leaves its component).
void BM_Registry1000Renames(benchmark::State& state)
{
    TProject P(int(state.range(0)));
    P.Start();
    P.AddPages();
    std::vector<TGdrSymbol*> Renamed;
    for (int I = 0; I < 1000; ++I)
        Renamed.push_back(P.Symbols[std::size_t(I) * 8 % (P.Symbols.size() * 8 / 10)].get());
    int Round = 0;
    for (auto _ : state) {
        ++Round;
        for (std::size_t I = 0; I < Renamed.size(); ++I)
            Renamed[I]->SymbolTexts()->SetName("-R" + QString::number(Round) + "_" +
                                               QString::number(I));
    }
    P.Stop();
}
BENCHMARK(BM_Registry1000Renames)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Collects, sorts, marks repeated names and gathers the names per article, as a list builder
// does.
void SortProject(TProject& P, TComponentSort& S, TMainTextType AType1, TMainTextType AType2)
{
    for (TTestPage& Page : P.Pages)
        S.GetComponents(&Page, true, false, false, Page.List.get(), AType1, AType2, false, {},
                        QString(), nullptr, false);
    S.SortComponents(QString(), AType1, AType2);
    S.GetFirstNames();
    S.GetPartNames();
}

void BM_SorterPartsList(benchmark::State& state)
{
    TProject P(int(state.range(0)));
    P.Start();
    P.AddPages();
    TComponentSort S(&P.Document);
    for (auto _ : state) {
        state.PauseTiming();
        S.DisposeComps();
        state.ResumeTiming();
        SortProject(P, S, tt_SymbolArticle, tt_None);
    }
    state.counters["entries"] = double(S.Count());
    S.DisposeComps();
    P.Stop();
}
BENCHMARK(BM_SorterPartsList)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_SorterComponentList(benchmark::State& state)
{
    TProject P(int(state.range(0)));
    P.Start();
    P.AddPages();
    TComponentSort S(&P.Document);
    S.UseCompFinder();
    S.SetPartList(false);
    for (auto _ : state) {
        state.PauseTiming();
        S.DisposeComps();
        state.ResumeTiming();
        SortProject(P, S, tt_SymbolName, tt_SymbolArticle);
    }
    state.counters["entries"] = double(S.Count());
    S.DisposeComps();
    P.Stop();
}
BENCHMARK(BM_SorterComponentList)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A load list of N components on 10 schematic pages against a layout page of their N
// mechanical symbols (placed in reverse order).
void BM_LoadListFindMissing(benchmark::State& state)
{
    const int N = int(state.range(0));
    TReferenceIDs Store{true};
    TTestDocument Document;
    Document.Store = &Store;
    auto* Lib = new TGdrLibType("C:\\S\\K.SYM");
    Lib->AddRefCount();
    std::vector<std::unique_ptr<TGdrSymbol>> Symbols;
    std::vector<TTestPage> Pages(11);
    Pages.back().Type = pt_GroundPlane;
    auto Put = [&](TTestPage& APage, int I) {
        auto S = std::make_unique<TGdrSymbol>(Lib, false, false);
        S->SymbolTexts()->SetName("-K" + QString::number(I));
        S->SymbolTexts()->SetArticle("ART" + QString::number(I % 2000));
        APage.Add(S.get());
        Symbols.push_back(std::move(S));
    };
    for (int I = 0; I < N; ++I)
        Put(Pages[std::size_t(I % 10)], I);
    for (int I = N - 1; I >= 0; --I)
        Put(Pages.back(), I);
    Lib->ReleaseRefCount(true);
    for (TTestPage& Page : Pages)
        Document.Pages.push_back(&Page);
    TMecComps L(&Document);
    L.BuildMecComps(QString(), false);
    bool Missing = true;
    for (auto _ : state)
        benchmark::DoNotOptimize(Missing = L.FindMissing(&Pages.back(), nullptr));
    if (Missing)
        state.SkipWithError("every component is placed");
    state.counters["entries"] = double(L.Count());
}
BENCHMARK(BM_LoadListFindMissing)
    ->Arg(200)
    ->Arg(2000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
