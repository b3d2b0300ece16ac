// The data dialog on a generated project of 1,000 pages with 100,000 symbols: ShowDataDialog from
// creating the form to the shown form for one symbol and for 500 selected symbols, a click on
// the name's count-up button (the project's next name) and one character typed into the name box
// (no project look-up per key). The form is answered at once, as a test's answerer does.
#include "datadialogs/ShowDataDialog.h"
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "document/ProjectGenerator.h"
#include "links/SymbTextLink.h"
#include "links/SymbolLink.h"
#include "symbols/SymbolList.h"
#include "uicore/Dialogs.h"
#include "uikit/MrlEdit.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QToolButton>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

struct TDialogProject {
    TDialogProject()
    {
        BenchApplication("bench_datadialog");
        BenchBesideTheProgram();
        Drawing = std::make_unique<TDrawing>(nullptr, nullptr, nullptr, nullptr, false, nullptr);
        TGeneratedProjectShape Shape;
        Shape.SymbolsPerPage = 100;
        Shape.WiresPerPage = 0;
        Shape.TextsPerPage = 0;
        for (int I = 0; I < 1000; ++I) {
            auto* P = new TDocPage(QString::number(I + 1), QStringLiteral("A3|ISOA"), pt_Schematic,
                                   1.0, 0, 2500, 0, 0, nullptr);
            Drawing->AddPage(P);
            FillGeneratedPage(*Drawing, *P, Shape);
        }
        Page = Drawing->Pages()->Page(500);
        Drawing->SetPageIndex(501);
        SymbolLink = std::make_unique<TSymbolLink>(Drawing.get());
    }
    void Gather(int ACount)
    {
        TextLink.SetCompareData(false);
        SymbolLink->SetCompareData(false);
        for (int P = 0, N = 0; N < ACount; ++P)
            for (int I = 0; I < 100 && N < ACount; ++I, ++N) {
                TGdrSymbol* S = Drawing->Pages()->Page(500 + P)->Symbols()->Symbol(I);
                TextLink.GetSymbol(S, Page);
                SymbolLink->GetSymbol(S);
            }
    }
    // Runs the dialog; AOnForm acts on the shown form before it closes.
    bool Show(int ACount, const std::function<void(TDataDialog&)>& AOnForm)
    {
        SetDialogAnswerer([&AOnForm](TDialogRequest& R) {
            auto* F = R.Kind == TDialogKind::Form ? qobject_cast<TDataDialog*>(R.Form) : nullptr;
            if (!F) {
                // A message in the middle of the measured path is a fault, not a figure.
                std::fprintf(stderr, "bench_datadialog: unexpected dialog: %s\n",
                             qPrintable(R.Text));
                std::exit(1);
            }
            F->show();
            if (AOnForm)
                AOnForm(*F);
            F->hide();
            R.Result = 0;
        });
        bool FromDatabase = false;
        const bool Result = ShowDataDialog(false, false, false, ACount == 1, false, dm_Change, ns10,
                                           1, Drawing.get(), Page, &TextLink, SymbolLink.get(),
                                           nullptr, nullptr, nullptr, ot_Symbol, FromDatabase);
        SetDialogAnswerer({});
        return Result;
    }
    std::unique_ptr<TDrawing> Drawing;
    TDocPage* Page = nullptr;
    TSymbTextLink TextLink;
    std::unique_ptr<TSymbolLink> SymbolLink;
};

void BM_ShowDataDialog(benchmark::State& State)
{
    TDialogProject& P = BenchFixture<TDialogProject>();
    const int Count = int(State.range(0));
    for (auto _ : State) {
        State.PauseTiming();
        P.Gather(Count);
        State.ResumeTiming();
        benchmark::DoNotOptimize(P.Show(Count, {}));
    }
}
BENCHMARK(BM_ShowDataDialog)->Arg(1)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_NameCountUpClick(benchmark::State& State)
{
    TDialogProject& P = BenchFixture<TDialogProject>();
    P.Gather(1);
    P.Show(1, [&State](TDataDialog& F) {
        for (auto _ : State) {
            emit F.NameBtnCountUp->pressed();
            benchmark::DoNotOptimize(F.NameBox->Text());
        }
    });
}
BENCHMARK(BM_NameCountUpClick)->Unit(benchmark::kMillisecond);

void BM_NameBoxKey(benchmark::State& State)
{
    TDialogProject& P = BenchFixture<TDialogProject>();
    P.Gather(1);
    P.Show(1, [&State](TDataDialog& F) {
        F.NameBox->setFocus();
        for (auto _ : State) {
            QKeyEvent Press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
            QApplication::sendEvent(F.NameBox, &Press);
            State.PauseTiming();
            if (F.NameBox->text().size() > 40)
                F.NameBox->SetText(QStringLiteral("K"));
            State.ResumeTiming();
        }
    });
}
BENCHMARK(BM_NameBoxKey)->Unit(benchmark::kMicrosecond);

} // namespace
