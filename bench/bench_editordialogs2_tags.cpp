// The tag dialog over 65,534 tags in three lists, each tag held by a text, opened (filled and
// sized) and answered at once; and its model table of a sub-drawing page with 65,534 tag lines
// and four models, filled and stored back.

#include "BenchSupport.h"

#include "dialogs/TagDialog.h"
#include "model/GdrText.h"
#include "model/Texts.h"
#include "platform/rtl/Classes.h"
#include "uicore/Dialogs.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>
#include <vector>

namespace {

constexpr int TagCount = 65534;

struct TTagsFixture {
    std::vector<std::unique_ptr<TGdrText>> Texts;
    TTagsFixture()
    {
        BenchApplication("bench_editordialogs2_tags");
        BenchBesideTheProgram();
        Texts.reserve(TagCount);
        for (int I = 0; I < TagCount; ++I)
            Texts.push_back(std::make_unique<TGdrText>(QStringLiteral("value %1").arg(I), 0, 25, 0,
                                                       TTextOrigin(0), 0, T3DLongPoint{}));
    }
    // AListCount lists sharing the tags between them.
    std::unique_ptr<TTagStringsList> Lists(int AListCount) const
    {
        auto L = std::make_unique<TTagStringsList>();
        for (int K = 0; K < AListCount; ++K)
            L->Add(new TTagStrings);
        for (int I = 0; I < TagCount; ++I) {
            TTagStrings* T = L->Items(I % AListCount);
            T->Add(QString::number(I + 1));
            T->Add(Texts[std::size_t(I)]->TheText());
            T->AddTagObject(T->Count() - 1, Texts[std::size_t(I)].get());
        }
        return L;
    }
};

void BM_TagDialogOpened65534In3Lists(benchmark::State& state)
{
    auto& F = BenchFixture<TTagsFixture>();
    auto Lists = F.Lists(3);
    SetDialogAnswerer([](TDialogRequest& R) { R.Result = 0; });
    for (auto _ : state) {
        String Tag;
        benchmark::DoNotOptimize(ShowTagDialog(*Lists, nullptr, Tag, 0, {}, false, false));
    }
    SetDialogAnswerer({});
}
BENCHMARK(BM_TagDialogOpened65534In3Lists)->Unit(benchmark::kMillisecond);

void BM_TagModelsFilledAndStored65534(benchmark::State& state)
{
    auto& F = BenchFixture<TTagsFixture>();
    auto Lists = F.Lists(1);
    TStringList Values;
    Values.Add(QStringLiteral("Titles=A;B;\"C c\";D"));
    for (int I = 0; I < TagCount; ++I)
        Values.Add(QStringLiteral("%1=a%1;b%1;\"c %1\";\"\"").arg(I + 1));
    for (auto _ : state) {
        String Tag;
        Values.SetDelimiter(u',');
        benchmark::DoNotOptimize(ShowTagDialog(*Lists, &Values, Tag, 0, {}, true, true));
    }
}
BENCHMARK(BM_TagModelsFilledAndStored65534)->Unit(benchmark::kMillisecond);

} // namespace
