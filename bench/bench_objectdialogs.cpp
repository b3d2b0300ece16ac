// The object dialogs: the text dialog opened on 10,000 selected texts (the link gathered from
// them, then the form built and filled; the answer is immediate).

#include "BenchSupport.h"

#include "datadialogs/TextDialog.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "links/TextLink.h"
#include "model/GdrText.h"
#include "model/Texts.h"
#include "uikit/core/Dialogs.h"

#include <benchmark/benchmark.h>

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

} // namespace
