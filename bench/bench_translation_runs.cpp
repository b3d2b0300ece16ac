// The translation runs against the program in process: collecting the texts of a generated
// project of 1,000 pages with 80 texts a page (target: 2 s), translating 5,000 texts against a
// dictionary of 50,000 entries (target: 1 s) and with suggestions for 100 unmatched texts
// (target: 2 s), adding 5,000 texts to a dictionary (target: 2 s), and the translated copy of a
// 200-page project (target: 5 s). Counters: texts collected, host calls are one per object read.

#include "BenchMainForm.h"
#include "BenchSupport.h"

#include "automation/AutomationServices.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ProjectGenerator.h"
#include "docwindow/DocWindow.h"
#include "libraries/automation/abi/AllSafe.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/translation/core/TranslationRuns.h"
#include "plugins/translation/core/tests/MemoryDictionary.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

namespace {

using namespace translation;
namespace S = kvn::safe;

// Measures the translation runs below the user interface. Collecting texts and making a translated
// copy work on real documents, which Program() and Project() supply from a program started once in
// process. Translating and adding texts use made-up texts and a dictionary in memory, so no
// project or dictionary file is read there. Runs that change their input rebuild it in each round
// with the timing paused. The add run finishes through the event loop, which the benchmark has to
// keep turning.
struct TProgram {
    QTemporaryDir Home;
    std::unique_ptr<TMainForm> Form;
    TProgram()
    {
        Form = MakeBenchMainForm("bench_translation_runs", Home);
        Form->show();
        ToolStrings().SetProgramFolder(BenchProgramDir());
        ProgramStrings().SetProgramFolder(BenchProgramDir());
        // Runs at the end of the benchmarks, releasing the automation application before the main
        // form it reaches into is destroyed.
        AtBenchEnd([this] {
            kvn::ReleaseAutomationApplication();
            Form.reset();
            FreeCmdCtrl();
        });
    }
    // A generated project of APages pages with ATexts free texts a page, as a document.
    kvn::KvnPtr<kvn::IKvnDocument> Project(int APages, int ATexts)
    {
        TDocWindow* Doc = Form->NewDocWindow();
        TGeneratedProjectShape Shape;
        // 1000 pages with 80 texts make 80,000 texts. APages must be at least 1, because page 0 is
        // made the current page below.
        Shape.Pages = APages;
        Shape.SymbolsPerPage = 0;
        Shape.WiresPerPage = 0;
        Shape.TextsPerPage = ATexts;
        Doc->SetDrawing(MakeGeneratedProject(Shape));
        Doc->SetCurPage(Doc->Drawing()->Pages()->Page(0));
        Doc->SetDrawingLoaded(true);
        QCoreApplication::processEvents();
        // The caller gets the automation document that belongs to the new window, found by its
        // handle. The window stays open, as nothing here closes it.
        return S::IKvnApplication2(kvn::AutomationApplication().Query<kvn::IKvnApplication2>())
            .DocumentByHandle(std::int32_t(Doc->AutomationHandle()));
    }
};

TProgram& Program()
{
    // Created on first use and never deleted; the callback registered with AtBenchEnd takes it
    // down instead of a destructor at exit.
    static auto* P = new TProgram;
    return *P;
}

void BM_CollectProjectTexts(benchmark::State& state)
{
    // The project is generated once, before the loop, so its cost is not measured.
    const kvn::KvnPtr<kvn::IKvnDocument> Doc = Program().Project(1000, 80);
    int Collected = 0;
    for (auto _ : state) {
        // A new object for each round, so the texts are collected from nothing again.
        TTranslation T;
        T.InitFromProjectSync(Doc.Get(), nullptr);
        Collected = T.AllTexts().Count();
    }
    state.counters["texts"] = Collected;
}
BENCHMARK(BM_CollectProjectTexts)->Unit(benchmark::kMillisecond)->Iterations(3);

// 5,000 texts, half of them dictionary values; AUnmatched of the others get suggestions.
void Translate(benchmark::State& state, int AUnmatched)
{
    translationtest::TMemoryTextDictionary Dictionary(1030, {1033, 1031});
    translationtest::FillBenchmarkDictionary(Dictionary, 50000);
    int Asked = 0;
    // Plays a user who turns down each suggestion: it returns no text, sets the action to ignore
    // once and counts how often it was asked.
    const TOnSelectSuggestion None = [&Asked](TText*, TLangID, const String&, const TDicTextList&,
                                              const TStripValueObjList&, const TOnTextChange&,
                                              TSuggestionAction& AAction,
                                              const TStripValueRec&) -> TDicText* {
        ++Asked;
        AAction = TSuggestionAction::saIgnoreOnce;
        return nullptr;
    };
    TTranslateCounts Counts;
    for (auto _ : state) {
        // The merge writes translations into T, so a new set of untranslated texts is prepared for
        // each round outside the measured time.
        state.PauseTiming();
        TTranslation T;
        T.SetLanguage(1030);
        T.AddLanguages(1033);
        for (int I = 0; I < 5000; ++I) {
            TProjectText* Text = T.AllTexts().Add();
            // Spreads the picks over the dictionary: the highest index is 4999 * 9 = 44,991, still
            // below 50,000.
            const String Known = Dictionary.Texts().GetItem(I * 9)->Value();
            // Even texts are exact dictionary values. With AUnmatched = 100, the odd ones from 1
            // to 199 have I / 2 from 0 to 99 and become near misses ending in "x". From 201 on
            // they are new texts such as "Ny tekst 201". With 0 there are no near misses.
            Text->SetValue(I % 2 == 0           ? Known
                           : I / 2 < AUnmatched ? Known + QStringLiteral("x")
                                                : QStringLiteral("Ny tekst %1").arg(I),
                           true);
            T.Texts().Add(Text);
        }
        // Reset in each round, so the counter shows the questions of the last round and not a sum.
        Asked = 0;
        state.ResumeTiming();
        // Without near misses an empty callback is passed, so nobody can be asked for a
        // suggestion.
        MergeTextsFromDictionary(T, Dictionary, Counts, nullptr, {}, AUnmatched ? None : nullptr,
                                 {});
    }
    state.counters["translated"] = Counts.TranslatedCount;
    state.counters["not_found"] = Counts.NotFoundCount;
    state.counters["suggestion_dialogs"] = Asked;
}

void BM_TranslateUsingDictionary(benchmark::State& state)
{
    Translate(state, 0);
}
BENCHMARK(BM_TranslateUsingDictionary)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TranslateWithSuggestions(benchmark::State& state)
{
    Translate(state, 100);
}
BENCHMARK(BM_TranslateWithSuggestions)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AddTextsRun(benchmark::State& state)
{
    TAddTextsToDictionaryStatus Status;
    for (auto _ : state) {
        state.PauseTiming();
        // The run adds texts to the dictionary, so each round needs a new one; otherwise the texts
        // would already be there the second time.
        translationtest::TMemoryTextDictionary Dictionary(1030, {1033});
        translationtest::FillBenchmarkDictionary(Dictionary, 50000);
        TTranslation T;
        T.SetLanguage(1030);
        T.AddLanguages(1033);
        for (int I = 0; I < 5000; ++I) {
            TProjectText* Text = T.AllTexts().Add();
            // Odd texts are values the dictionary has, up to index 4999 * 7 = 34,993. The 2,500
            // even ones are new to it.
            const String Value = I % 2 ? Dictionary.Texts().GetItem(I * 7)->Value()
                                       : QStringLiteral("Ny tekst %1 til tavle").arg(I);
            Text->SetValue(Value, true);
            Text->Translations().SetItem(1033, Value + QStringLiteral(" (en)"), true);
            T.Texts().Add(Text);
        }
        state.ResumeTiming();
        const auto Run = AddTextsToDictionary(T, Dictionary, nullptr, {}, {}, TTextFilter::tfAll);
        // The call above returns a run that may still be working, and it advances while events are
        // handled. T and Dictionary are declared before Run and so outlive it.
        while (!Run->IsFinished())
            QCoreApplication::processEvents();
        // Copied out, because Run is destroyed at the end of the round while the counter is set
        // after the loop.
        Status = Run->ResultingStatus();
    }
    state.counters["added"] = Status.CountAdded;
}
BENCHMARK(BM_AddTextsRun)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TranslatedCopy(benchmark::State& state)
{
    const String File = Program().Home.filePath(QStringLiteral("copy200.pro"));
    S::IKvnDocument(Program().Project(200, 80)).SaveAs(File);
    // The saved file, opened: the copy is made from it.
    const kvn::KvnPtr<kvn::IKvnDocument> Doc =
        S::IKvnDocuments(S::IKvnApplication(kvn::AutomationApplication()).Get_Documents())
            .Open(File);
    TTranslation T;
    T.SetLanguage(1030);
    T.AddLanguages(1033);
    T.InitFromProjectSync(Doc.Get(), nullptr);
    // Gives the collected texts a translation before the loop, so the copies have target texts to
    // write.
    for (int I = 0; I < T.TextCount(); ++I)
        T.GetText(I)->Translations().SetItem(1033, T.GetText(I)->Value() + QStringLiteral(" en"));
    std::size_t Errors = 0;
    for (auto _ : state) {
        const TTranslatedProject Copy = CreateTranslatedProjectSync(T, nullptr);
        Errors = Copy.WriteErrors.size();
        // Closing the copy is not measured, but it must happen in each round or the open documents
        // would pile up.
        state.PauseTiming();
        S::IKvnDocument(Copy.Copy).Close(false, String());
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["texts"] = T.AllTexts().Count();
    // From the last round only; it shows whether texts could not be written to that copy.
    state.counters["write_errors"] = double(Errors);
}
BENCHMARK(BM_TranslatedCopy)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
