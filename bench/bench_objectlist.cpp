// The object list window on a generated project of 500 pages (40 symbols each, 20,000 in all):
// the symbol list built, one symbol's row rewritten after a change (notification kind 1), and the
// net through one connection shown, on its page alone and through a signal on 50 pages.
// The list import window on a generated project of 500 pages (8 symbols each): the statuses of a
// 2,000-row component list and of a 2,000-row parts list matched again after a change of the
// project, with the rows shown again.

#include "objectlists/gui/LoadListWindow.h"
#include "objectlists/gui/LoadListWindows.h"
#include "objectlists/gui/ObjectListWin.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ProjectGenerator.h"
#include "docwindow/DocWindow.h"
#include "model/Line.h"
#include "model/SymbolTexts.h"
#include "selection/SelectStatus.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace {

constexpr int Pages = 500;
constexpr int SymbolsPerPage = 8;
constexpr int Rows = 2000;
constexpr int Articles = 400;

// Pages of symbols only, named "-K0", "-K1", ... through the project; AEach gets every symbol
// with its number.
void FillSymbolPages(TDrawing& D, int ASymbolsPerPage,
                     const std::function<void(TSymbolTexts&, int)>& AEach = {})
{
    TGeneratedProjectShape Shape;
    Shape.SymbolsPerPage = ASymbolsPerPage;
    Shape.WiresPerPage = 0;
    Shape.TextsPerPage = 0;
    Shape.ArcsPerPage = 0;
    for (int I = 0; I < Pages; ++I) {
        TDocPage* P = I == 0 ? D.Pages()->Page(0) : nullptr;
        if (!P) {
            D.AddPage(new TDocPage(QString::number(I + 1), QStringLiteral("A3|ISOA"), pt_Schematic,
                                   1.0, 0, 2500, 0, 0, nullptr));
            P = D.Pages()->Page(I);
        }
        FillGeneratedPage(D, *P, Shape);
        for (int K = 0; K < P->Symbols()->Count(); ++K) {
            const int N = I * ASymbolsPerPage + K;
            TSymbolTexts& T = *P->Symbols()->Symbol(K)->SymbolTexts();
            T.SetName(QStringLiteral("-K%1").arg(N));
            if (AEach)
                AEach(T, N);
        }
    }
}

// ---- object list window

constexpr int ListSymbolsPerPage = 40;

struct TListFixture {
    std::unique_ptr<TDocWindow> W;
    TObjectListWin* Window = nullptr;
    TDocPage* NetPage = nullptr;
    TGdrSymbol* Changed = nullptr;
    TGdrSymbol* NetSymbol = nullptr;

    TListFixture()
    {
        BenchApplication("bench_objectlist");
        // The window reads its grouping, columns and translucency from the settings.
        BenchBesideTheProgram();
        W = std::make_unique<TDocWindow>();
        TDrawing& D = *W->Drawing();
        D.LayControl.LaysModes.fill(3);
        FillSymbolPages(D, ListSymbolsPerPage);
        // One net in the middle of the project: two symbols wired pin to pin.
        NetPage = D.Pages()->Page(Pages / 2);
        NetSymbol = NetPage->Symbols()->Symbol(0);
        TGdrSymbol* Other = NetPage->Symbols()->Symbol(1);
        auto* L = new TGdrLine(2, ls_Solid, 250, 0, 0);
        L->AddLinePoint(NetSymbol->Connections()->GetItem(0)->Position());
        L->AddLinePoint(Other->Connections()->GetItem(0)->Position());
        L->SetElectrical(true);
        L->SetLay(1);
        NetPage->InsertLine(L);
        NetPage->CreateJoins();
        Changed = NetPage->Symbols()->Symbol(2);
        W->ChangePage(1, false, false);
        W->SelectStatus()->CurSymbol = nullptr;
        Window = OpenObjectListWindow(*W, false, false, nullptr);
        QApplication::processEvents();
    }
    ~TListFixture()
    {
        CloseObjectListWindowsOf(*W);
        W.reset();
    }
};

void BM_SymbolListOf20000Symbols(benchmark::State& AState)
{
    AState.counters["target_ms"] = 300;
    TListFixture F;
    for (auto _ : AState)
        F.Window->ShowSymbols(String(), false);
    AState.counters["rows"] = double(F.Window->ListView()->topLevelItemCount());
}
BENCHMARK(BM_SymbolListOf20000Symbols)->Unit(benchmark::kMillisecond);

void BM_SymbolRowRewrittenAfterAChange(benchmark::State& AState)
{
    AState.counters["target_ms"] = 2;
    TListFixture F;
    F.Window->ShowSymbols(String(), false);
    int Turn = 0;
    for (auto _ : AState) {
        F.Changed->SymbolTexts()->SetSymbFunction(QStringLiteral("F%1").arg(Turn++ % 2));
        ObjectListWindowNotifyOf(*F.W, 1, 254, F.Changed);
    }
    AState.counters["rows"] = double(F.Window->ListView()->topLevelItemCount());
}
BENCHMARK(BM_SymbolRowRewrittenAfterAChange)->Unit(benchmark::kMillisecond);

void BM_NetOfOneConnectionIn500Pages(benchmark::State& AState)
{
    AState.counters["target_ms"] = 50;
    TListFixture F;
    TConnection* Pin = F.NetSymbol->Connections()->GetItem(0);
    for (auto _ : AState)
        F.Window->ShowNetOf(false, Pin, F.NetPage, F.NetSymbol);
    AState.counters["rows"] = double(F.Window->ListView()->topLevelItemCount());
}
BENCHMARK(BM_NetOfOneConnectionIn500Pages)->Unit(benchmark::kMillisecond);

void BM_NetThroughASignalOn50Of500Pages(benchmark::State& AState)
{
    AState.counters["target_ms"] = 50;
    TListFixture F;
    // The wired partner and one symbol of every tenth page become signals "L1": the net reaches
    // 50 pages.
    const auto MakeSignal = [](TGdrSymbol* ASymbol) {
        ASymbol->SetIOSymbolType(st_Signal);
        ASymbol->SymbolTexts()->SetName(QStringLiteral("L1"));
    };
    MakeSignal(F.NetPage->Symbols()->Symbol(1));
    for (int I = 0; I < Pages; I += 10)
        MakeSignal(F.W->Drawing()->Pages()->Page(I)->Symbols()->Symbol(3));
    TConnection* Pin = F.NetSymbol->Connections()->GetItem(0);
    for (auto _ : AState)
        F.Window->ShowNetOf(false, Pin, F.NetPage, F.NetSymbol);
    AState.counters["rows"] = double(F.Window->ListView()->topLevelItemCount());
}
BENCHMARK(BM_NetThroughASignalOn50Of500Pages)->Unit(benchmark::kMillisecond);

// ---- list import window

struct TImportFixture {
    std::unique_ptr<TDocWindow> W;
    QTemporaryDir Dir;
    TLoadListWindow* Window = nullptr;
    TGdrSymbol* Changed = nullptr;

    explicit TImportFixture(bool ACompList)
    {
        BenchApplication("bench_objectlist");
        W = std::make_unique<TDocWindow>();
        TDrawing& D = *W->Drawing();
        FillSymbolPages(D, SymbolsPerPage, [](TSymbolTexts& T, int N) {
            T.SetArticle(QStringLiteral("ART-%1").arg(N % Articles));
        });
        W->ChangePage(1, false, false);
        Changed = D.Pages()->Page(Pages / 2)->Symbols()->Symbol(0);

        QByteArray List;
        for (int I = 0; I < Rows; ++I)
            List += ACompList
                        ? QStringLiteral("-K%1;ART-%2\n").arg(I * 2).arg(I * 2 % Articles).toUtf8()
                        : QStringLiteral("%1;ART-%2\n").arg(I % 13 + 1).arg(I % Articles).toUtf8();
        QFile Def(Dir.filePath("Read.ini"));
        Def.open(QIODevice::WriteOnly);
        Def.write(ACompList ? "[FIELDS]\nField1=Name:61\nField2=Article:63\n"
                            : "[FIELDS]\nField1=Qty:69\nField2=Article:63\n");
        Def.close();
        QFile File(Dir.filePath("list.txt"));
        File.open(QIODevice::WriteOnly);
        File.write(List);
        File.close();

        TImportListRequest R;
        R.CompList = ACompList;
        R.FileName = File.fileName();
        R.DefinitionFile = Def.fileName();
        R.Silent = true;
        if (!ImportListFile(*W, R))
            qFatal("the list did not open");
        Window = LastLoadListWindow();
        // Every row shown, so a refresh rebuilds the whole view.
        Window->AllBtn()->click();
        QApplication::processEvents();
    }
    ~TImportFixture()
    {
        CloseLoadListWindowsOf(*W);
        W.reset();
    }
};

void RefreshAfterChange(benchmark::State& AState, bool ACompList)
{
    AState.counters["target_ms"] = 200;
    TImportFixture F(ACompList);
    int Turn = 0;
    for (auto _ : AState) {
        F.Changed->SymbolTexts()->SetName(QStringLiteral("-K%1").arg(Turn++ % 2 ? 4000 : 4001));
        F.Window->Refresh();
    }
    AState.counters["rows"] = double(F.Window->ListView()->topLevelItemCount());
}

void BM_ComponentListStatusesAfterChange(benchmark::State& AState)
{
    RefreshAfterChange(AState, true);
}
BENCHMARK(BM_ComponentListStatusesAfterChange)->Unit(benchmark::kMillisecond);

void BM_PartsListStatusesAfterChange(benchmark::State& AState)
{
    RefreshAfterChange(AState, false);
}
BENCHMARK(BM_PartsListStatusesAfterChange)->Unit(benchmark::kMillisecond);

} // namespace
