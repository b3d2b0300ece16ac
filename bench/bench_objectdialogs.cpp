// The object dialogs: the text dialog opened on 10,000 selected texts (the link gathered from
// them, then the form built and filled; the answer is immediate); on a generated project of
// 2,000 pages with 200,000 symbols of which 20,000 are signals, one character typed into the
// signal dialog's name box and the symbol choice once typing settled (the first settling builds
// the dialog's index of the project's signals); the information window of a symbol with 200
// pins.

#include "BenchSupport.h"

#include "datadialogs/InfoDialog.h"
#include "datadialogs/SignalDialog.h"
#include "datadialogs/TextDialog.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ProjectGenerator.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "links/TextLink.h"
#include "model/GdrText.h"
#include "model/SymbolTexts.h"
#include "model/Texts.h"
#include "platform/rtl/Classes.h"
#include "symbols/Connection.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "uicore/Dialogs.h"
#include "uikit/KvnComboBox.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>

namespace {

struct TTextsFixture {
    TTexts Texts;
    TTextLink Link;
    TTextsFixture()
    {
        BenchApplication("bench_objectdialogs");
        BenchBesideTheProgram();
        for (int i = 0; i < 10000; ++i) {
            auto* T = new TGdrText(QStringLiteral("T%1").arg(i), 0, 25 + i % 3, 0, TTextOrigin(0),
                                   0, {i * 1000, 0, 0});
            Texts.InsertText(T);
        }
        Gather();
        SetDialogAnswerer([](TDialogRequest& R) { R.Result = 0; });
    }
    void Gather()
    {
        Link.SetCompareData(false);
        Link.GetTexts(&Texts);
        Link.TransferData(true, false, 1.0);
    }
};

void BM_GatherTenThousandTexts(benchmark::State& AState)
{
    auto& F = BenchFixture<TTextsFixture>();
    for (auto _ : AState)
        F.Gather();
}
BENCHMARK(BM_GatherTenThousandTexts)->Unit(benchmark::kMillisecond);

void BM_TextDialogOnTenThousandTexts(benchmark::State& AState)
{
    auto& F = BenchFixture<TTextsFixture>();
    for (auto _ : AState) {
        F.Gather();
        benchmark::DoNotOptimize(
            ShowTextDialog(nullptr, &F.Link, Defs()->TextFonts(), false, 2, true));
    }
}
BENCHMARK(BM_TextDialogOnTenThousandTexts)->Unit(benchmark::kMillisecond);

struct TSignalProject {
    std::unique_ptr<TDrawing> Drawing;
    TWindowSignalData Signal;
    TSignalProject()
    {
        BenchApplication("bench_objectdialogs");
        BenchBesideTheProgram();
        TGeneratedProjectShape Shape;
        Shape.Pages = 2000;
        Shape.SymbolsPerPage = 90;
        Shape.WiresPerPage = 0;
        Shape.TextsPerPage = 0;
        Shape.Signals = 20000;
        Drawing = MakeGeneratedProject(Shape);
        Drawing->SetPageIndex(1);
        // A signal name of the project and the file its signals use, offered in the symbol list.
        for (int P = 0; P < Drawing->Pages()->Count() && Name.isEmpty(); ++P) {
            const TSymbols* S = Drawing->Pages()->Page(P)->Symbols();
            for (int I = 0; S && I < S->Count() && Name.isEmpty(); ++I)
                if (S->Symbol(I)->SymbolType1() == st_Signal) {
                    Name = S->Symbol(I)->SymbolTexts()->StringName();
                    Files.Add(S->Symbol(I)->LibType()->LibName());
                }
        }
        Files.Add(QStringLiteral("OTHER.SYM"));
        Signal.SignalSymbols = &Files;
    }
    String Name;
    TStringList Files;
    std::unique_ptr<TSignalDialog> Open()
    {
        auto F = std::make_unique<TSignalDialog>();
        F->Drawing = Drawing.get();
        F->SignalData = &Signal;
        F->Fill();
        return F;
    }
};

void BM_SignalNameKey(benchmark::State& AState)
{
    auto& P = BenchFixture<TSignalProject>();
    std::unique_ptr<TSignalDialog> F = P.Open();
    F->SignalNameBox->SetText(P.Name);
    QWidget* Edit = F->SignalNameBox->AnEdit;
    int I = 0;
    for (auto _ : AState) {
        // A digit typed, then taken back: the box keeps a short name.
        QKeyEvent Key(QEvent::KeyPress, Qt::Key_0 + I % 10, Qt::NoModifier,
                      QString(QChar(u'0' + I % 10)));
        QApplication::sendEvent(Edit, &Key);
        QKeyEvent Back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QApplication::sendEvent(Edit, &Back);
        ++I;
    }
    AState.SetLabel("two keys per iteration");
}
BENCHMARK(BM_SignalNameKey)->Unit(benchmark::kMillisecond);

// The index of the project's signals, made once per dialog at its first idle moment.
void BM_SignalNameIndex(benchmark::State& AState)
{
    auto& P = BenchFixture<TSignalProject>();
    for (auto _ : AState) {
        AState.PauseTiming();
        std::unique_ptr<TSignalDialog> F = P.Open();
        AState.ResumeTiming();
        F->BuildNameIndex();
        AState.PauseTiming();
        F.reset();
        AState.ResumeTiming();
    }
}
BENCHMARK(BM_SignalNameIndex)->Unit(benchmark::kMillisecond)->Iterations(10);

// Settling on a name whose signals use a listed file: the look-up and the symbol change.
void BM_SignalSettled(benchmark::State& AState)
{
    auto& P = BenchFixture<TSignalProject>();
    for (auto _ : AState) {
        AState.PauseTiming();
        std::unique_ptr<TSignalDialog> F = P.Open();
        F->BuildNameIndex();
        F->SymbolNameBox->setCurrentIndex(-1);
        F->SignalNameBox->SetText(P.Name);
        AState.ResumeTiming();
        F->SettleName();
        benchmark::DoNotOptimize(F->SymbolNameBox->currentIndex());
        AState.PauseTiming();
        F.reset();
        AState.ResumeTiming();
    }
}
BENCHMARK(BM_SignalSettled)->Unit(benchmark::kMillisecond)->Iterations(50);

struct TPinSymbol {
    std::unique_ptr<TGdrSymbol> Symbol;
    TPinSymbol()
    {
        BenchApplication("bench_objectdialogs");
        BenchBesideTheProgram();
        auto* L = new TGdrLibType(QStringLiteral("PINS200.SYM"));
        for (int I = 0; I < 200; ++I)
            L->InsertConnection(new TConnection({I * 2500, 0, 0}, 0));
        L->CalculateSymbolRect();
        Symbol = std::make_unique<TGdrSymbol>(L, true, true);
        SetDialogAnswerer([](TDialogRequest& R) { R.Result = 0; });
    }
};

void BM_InfoWindowOfASymbolWith200Pins(benchmark::State& AState)
{
    auto& F = BenchFixture<TPinSymbol>();
    for (auto _ : AState)
        ShowInfoDialog(nullptr, F.Symbol.get(), false, {0, 0, 0});
}
BENCHMARK(BM_InfoWindowOfASymbolWith200Pins)->Unit(benchmark::kMillisecond);

} // namespace
