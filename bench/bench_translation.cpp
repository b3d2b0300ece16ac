// The translation texts: an exchange file of 100,000 texts with two translations each and their
// origins over 1,000 pages saved and loaded, the view over them rebuilt with sorting and joined
// rows, and the suggestions for one key among 50,000 texts; a dictionary of 50,000 entries kept
// in memory: lookups, adding a project's texts, and suggestions for texts it does not hold.

#include "BenchSupport.h"

#include "plugins/translation/core/Translation.h"
#include "plugins/translation/core/TranslationView.h"
#include "plugins/translation/core/TranslationsFiler.h"
#include "plugins/translation/core/tests/MemoryDictionary.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

using namespace translation;

namespace {

constexpr int Texts = 100000;
constexpr int Pages = 1000;

// Per page ten symbols with nine texts each, a title and nine free texts; every third value
// repeats, so rows join.
std::unique_ptr<TTranslation> MakeTranslation()
{
    auto Result = std::make_unique<TTranslation>();
    Result->SetLanguage(1030);
    Result->AddLanguages(1031);
    Result->AddLanguages(1033);
    for (int I = 0; I < Texts; ++I) {
        TProjectText* Text = Result->AllTexts().Add();
        const int Page = I / (Texts / Pages), OnPage = I % (Texts / Pages);
        const String Value = I % 3 ? QStringLiteral("Motor starter %1 for pump %2").arg(I).arg(Page)
                                   : QStringLiteral("Motor protection %1").arg(I % 977);
        Text->SetValue(Value, true);
        Text->Translations().SetItem(1031, Value + QStringLiteral(" (de)"), true);
        Text->Translations().SetItem(1033, Value + QStringLiteral(" (en)"), true);
        TTextOrigin& Origin = Text->Origin();
        Origin.SetPage(QString::number(Page + 1), Page, false);
        if (OnPage == 0) {
            Origin.OriginTextType = TOriginTextType::ottPageTitle;
        } else if (OnPage < 91) {
            Origin.SetSymbol(QStringLiteral("-K%1").arg((OnPage - 1) / 9), (OnPage - 1) / 9);
            Origin.OriginTextType = TOriginTextType::ottNormal;
            Origin.KvnTextType = 3 + (OnPage - 1) % 4;
            Origin.KvnTextTypeContainer = TTextTypeContainer::tcSymbolTexts;
            Origin.CollectionIndex = (OnPage - 1) % 9;
        } else {
            Origin.OriginTextType = TOriginTextType::ottNormal;
            Origin.KvnTextType = 1;
            Origin.KvnTextTypeContainer = TTextTypeContainer::tcTexts;
            Origin.CollectionIndex = OnPage;
        }
        Result->Texts().Add(Text);
    }
    return Result;
}

struct TTranslationBench {
    QTemporaryDir Dir;
    std::unique_ptr<TTranslation> Translation = MakeTranslation();
    String File = Dir.filePath(QStringLiteral("bench.kvn-txf"));
};

// ---- Saving the exchange file (target: 1.5 s) ------------------------------------------------

void BM_SaveExchangeFile(benchmark::State& state)
{
    auto& B = BenchFixture<TTranslationBench>();
    for (auto _ : state)
        TTranslationsFiler().SaveToFile(*B.Translation, B.File, nullptr);
    state.counters["texts"] = Texts;
}
BENCHMARK(BM_SaveExchangeFile)->Unit(benchmark::kMillisecond);

// ---- Loading it (target: 2 s) -----------------------------------------------------------------

void BM_LoadExchangeFile(benchmark::State& state)
{
    auto& B = BenchFixture<TTranslationBench>();
    TTranslationsFiler().SaveToFile(*B.Translation, B.File, nullptr);
    for (auto _ : state) {
        TTranslation Read;
        Read.LoadFromFile(B.File, nullptr);
        benchmark::DoNotOptimize(Read.TextCount());
    }
    state.counters["texts"] = Texts;
}
BENCHMARK(BM_LoadExchangeFile)->Unit(benchmark::kMillisecond);

// ---- Rebuilding the view with its sort and joined rows (target: 300 ms) -----------------------

void BM_ViewRebuild(benchmark::State& state)
{
    auto& B = BenchFixture<TTranslationBench>();
    TTranslationView View(&B.Translation->Texts(), &B.Translation->ToLanguages());
    View.SetJoinDublets(true);
    for (auto _ : state) {
        View.Invalidate();
        benchmark::DoNotOptimize(View.TextCount());
    }
    state.counters["rows"] = View.TextCount();
}
BENCHMARK(BM_ViewRebuild)->Unit(benchmark::kMillisecond);

// ---- Suggestions for one key among 50,000 texts (target: 200 ms) -------------------------------

void BM_Suggestions(benchmark::State& state)
{
    TTexts Dictionary;
    for (int I = 0; I < 50000; ++I)
        Dictionary.Add()->SetValue(
            QStringLiteral("Motor protection switch %1 type %2").arg(I % 5000).arg(I / 5000), true);
    std::vector<TText*> List;
    for (auto _ : state) {
        List.clear();
        benchmark::DoNotOptimize(Dictionary.FindTextSuggestions(
            QStringLiteral("Motor protection switches type 3"), List));
        state.PauseTiming();
        for (TText* Text : List)
            Text->CustomObjects().clear();
        state.ResumeTiming();
    }
    state.counters["suggestions"] = double(List.size());
}
BENCHMARK(BM_Suggestions)->Unit(benchmark::kMillisecond);

// ---- The dictionary of 50,000 entries
// ------------------------------------------------------------

constexpr int DictionaryEntries = 50000;

struct TDictionaryBench {
    TDictionaryBench() { translationtest::FillBenchmarkDictionary(Dictionary, DictionaryEntries); }
    translationtest::TMemoryTextDictionary Dictionary{1030, {1033, 1031}};
};

// 10,000 lookups (target: 0.3 s).
void BM_DictionaryLookups(benchmark::State& state)
{
    auto& B = BenchFixture<TDictionaryBench>();
    const std::vector<String> Values = translationtest::BenchmarkLookups(B.Dictionary, 10000, 11);
    int Found = 0;
    for (auto _ : state) {
        Found = 0;
        TStripValueRec Strip;
        for (const String& Value : Values)
            Found += B.Dictionary.Lookup(Value, 0, Strip, TLookupKind::lkUnique) != nullptr;
    }
    state.counters["found"] = Found;
}
BENCHMARK(BM_DictionaryLookups)->Unit(benchmark::kMillisecond);

// Adding 5,000 project texts without callbacks (target: 2 s): half of them known values with
// other translations, half new ones.
void BM_AddTextsToDictionary(benchmark::State& state)
{
    TAddTextsToDictionaryStatus Status;
    for (auto _ : state) {
        state.PauseTiming();
        translationtest::TMemoryTextDictionary Dictionary(1030, {1033, 1031});
        translationtest::FillBenchmarkDictionary(Dictionary, DictionaryEntries);
        TProjectTexts Project;
        for (int I = 0; I < 5000; ++I) {
            TProjectText* Text = Project.Add();
            const String Value = I % 2 ? Dictionary.Texts().GetItem(I * 7)->Value()
                                       : QStringLiteral("Ny tekst %1 til tavle").arg(I);
            Text->SetValue(Value, true);
            Text->Translations().SetItem(1033, Value + QStringLiteral(" (en)"), true);
        }
        state.ResumeTiming();
        Status = Dictionary.AddTextsToDictionary(Project, 1030, nullptr, {}, {}, {});
    }
    state.counters["added"] = Status.CountAdded;
    state.counters["updated"] = Status.CountUpdatedTranslations;
}
BENCHMARK(BM_AddTextsToDictionary)->Unit(benchmark::kMillisecond)->Iterations(3);

// Suggestions for 1,000 texts the dictionary does not hold (target: 3 s).
void BM_DictionarySuggestions(benchmark::State& state)
{
    auto& B = BenchFixture<TDictionaryBench>();
    std::vector<String> Values;
    for (int I = 0; I < 1000; ++I)
        Values.push_back(B.Dictionary.Texts().GetItem(I * 37)->Value() + QStringLiteral("x"));
    std::size_t Suggested = 0;
    for (auto _ : state) {
        Suggested = 0;
        for (const String& Value : Values) {
            TDicTextList List;
            TStripValueObjList Strips;
            B.Dictionary.FindTextSuggestions(Value, 0, List, Strips, false);
            Suggested += List.size();
        }
    }
    state.counters["suggestions"] = double(Suggested);
}
BENCHMARK(BM_DictionarySuggestions)->Unit(benchmark::kMillisecond);

} // namespace
