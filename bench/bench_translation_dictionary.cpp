// The dictionary files: opening a dictionary of 50,000 entries with three targets, writing 5,000
// changed texts in one bulk, reading an old ".DIC" file of 50,000 groups in three languages, and
// loading and saving "Translate.ini" with 100 active dictionaries.

#include "BenchSupport.h"

#include "plugins/base/KvnDefs.h"
#include "plugins/translation/core/DicFileImport.h"
#include "plugins/translation/core/DictionaryDB.h"
#include "plugins/translation/core/TranslateConfig.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

using namespace translation;

namespace {

// Times work on dictionary files, the old text format and the settings against data the code
// generates itself. One fixture creates a dictionary in a temporary folder and points the home and
// system folders there; the open, bulk-write and settings runs fetch it through BenchFixture. A
// second fixture writes the old-format file and carries canned answers to the importer's
// questions. Setup stays outside the timed loops, and the counters report how much data a round
// handled.
constexpr int Entries = 50000;
constexpr int Changed = 5000;
constexpr TLangID Danish = 1030, English = 1033, German = 1031, French = 1036;

struct TDictionaryBench {
    TDictionaryBench()
    {
        KvnDefs().SetHomeDirectory(Dir.path() + u'/');
        KvnDefs().SetSystemDirectory(Dir.path() + u'/');
        TDictionaryFiler::CreateNew(File, Danish, {English, German, French});
        TTextDictionaryDB Dictionary;
        Dictionary.OpenFile(File, nullptr);
        // Declared after Dictionary, so it is destroyed first: the bulk spans the whole loop and
        // ends while the dictionary still exists.
        const auto Bulk = Dictionary.BeginBulk();
        for (int I = 0; I < Entries; ++I) {
            TDicText Text;
            // I = 123 gives "Motorstarter 123 til pumpe 2". The first number makes each value
            // different, while the second is shared by 50 neighbours.
            const String Value = QStringLiteral("Motorstarter %1 til pumpe %2").arg(I).arg(I / 50);
            Text.SetValue(Value, true);
            Text.Translations().SetItem(English, Value + QStringLiteral(" en"), true);
            Text.Translations().SetItem(German, Value + QStringLiteral(" de"), true);
            Text.Translations().SetItem(French, Value + QStringLiteral(" fr"), true);
            Dictionary.AddCopyOfText(Text);
        }
    }
    QTemporaryDir Dir;
    // Dir must stay declared above File, because members are initialised in that order and File's
    // path is built from Dir.
    String File = Dir.filePath(QStringLiteral("KvnDictionary DAN - ENU DEU FRA.MDB"));
};

// ---- Opening the dictionary (target: 1 s) ------------------------------------------------------

void BM_OpenDictionary(benchmark::State& state)
{
    auto& B = BenchFixture<TDictionaryBench>();
    for (auto _ : state) {
        // A new object each round makes the file be opened afresh; its destruction is timed as
        // well.
        TTextDictionaryDB Dictionary;
        Dictionary.OpenFile(B.File, nullptr);
        benchmark::DoNotOptimize(Dictionary.Texts().Count());
    }
    state.counters["entries"] = Entries;
}
BENCHMARK(BM_OpenDictionary)->Unit(benchmark::kMillisecond);

// ---- 5,000 changed texts written in one bulk (target: 1 s) -----------------------------------

void BM_BulkWrite(benchmark::State& state)
{
    auto& B = BenchFixture<TDictionaryBench>();
    TTextDictionaryDB Dictionary;
    Dictionary.OpenFile(B.File, nullptr);
    int Round = 0;
    for (auto _ : state) {
        // The round number goes into the German text, so a round writes something other than the
        // round before it did.
        ++Round;
        // Lives for one round, so the end of the bulk falls inside the measured time.
        const auto Bulk = Dictionary.BeginBulk();
        // The index steps by 50000 / 5000 = 10, touching entries 0, 10, 20 up to 49990. That
        // spreads the changes over the dictionary and stays in range as long as Changed is not
        // above Entries.
        for (int I = 0; I < Changed; ++I)
            Dictionary.Texts()
                .GetItem(I * (Entries / Changed))
                ->Translations()
                .SetItem(German, QStringLiteral("Änderung %1").arg(Round));
    }
    state.counters["texts"] = Changed;
}
BENCHMARK(BM_BulkWrite)->Unit(benchmark::kMillisecond);

// ---- An old file of 50,000 groups in three languages read (target: 1 s) -----------------------

struct TDicFileBench {
    TDicFileBench()
    {
        QByteArray Bytes = "dansk\r\nengelsk\r\ntysk\r\n|\r\n";
        // The single arg() call replaces all three %1 marks. I = 7 gives the lines "Motor 7",
        // "Motor 7 en", "Motor 7 de" and the closing "|", in the same language order as the first
        // group.
        for (int I = 0; I < Entries; ++I)
            Bytes +=
                QStringLiteral("Motor %1\r\nMotor %1 en\r\nMotor %1 de\r\n|\r\n").arg(I).toUtf8();
        // Out is local, so its destructor closes and flushes the file before a benchmark reads it.
        QFile Out(File);
        Out.open(QIODevice::WriteOnly);
        Out.write(Bytes);
        // Answers in code instead of asking a user. The languages must follow the order of the
        // lines in a group: Danish, English, German.
        Questions.AskLanguages = [](QWidget*, const String&, const QStringList&) {
            return TLangIDArray{Danish, English, German};
        };
        Questions.SelectDictionaries = [](QWidget*, const String&, const TLangIDArray& ALangs,
                                          bool&) { return ALangs; };
    }
    QTemporaryDir Dir;
    String File = Dir.filePath(QStringLiteral("old.DIC"));
    TDicImportQuestions Questions;
};

void BM_ReadDicFile(benchmark::State& state)
{
    auto& B = BenchFixture<TDicFileBench>();
    for (auto _ : state) {
        bool Cancelled = false;
        auto Results = TDicFileImport::LoadFromDICFile(nullptr, B.File, Cancelled, B.Questions);
        benchmark::DoNotOptimize(Results.size());
    }
    state.counters["groups"] = Entries;
}
BENCHMARK(BM_ReadDicFile)->Unit(benchmark::kMillisecond);

// ---- Translate.ini with 100 active dictionaries loaded and saved (target: 20 ms) --------------

void BM_ConfigLoadSave(benchmark::State& state)
{
    auto& B = BenchFixture<TDictionaryBench>();
    TAppConfig& App = GetTranslateConfig().App();
    // The settings object is global and the library may call this function several times while it
    // settles the iteration count. Without the clearing, each call would add another 100
    // dictionaries.
    App.ClearActiveDictionaries();
    // The paths are only names, as nothing here creates those files. The last argument alternates,
    // giving 50 entries with true and 50 with false.
    for (int I = 0; I < 100; ++I)
        App.AddActiveDictionary(std::make_unique<TAppActiveDictionary>(
            QStringLiteral("DAN - ENU DEU"), B.Dir.filePath(QStringLiteral("dic%1.MDB").arg(I)),
            Danish, TLangIDArray{English, German}, I % 2 == 0));
    // Saved once before the loop, so that the first load already finds the 100 entries.
    SaveTranslateConfig();
    for (auto _ : state) {
        LoadTranslateConfig();
        SaveTranslateConfig();
    }
    // Read after the last load, so it shows how many entries came through the round trips.
    state.counters["dictionaries"] = App.ActiveDictionariesCount();
}
BENCHMARK(BM_ConfigLoadSave)->Unit(benchmark::kMillisecond);

} // namespace
