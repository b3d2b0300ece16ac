// The settings object over a settings file of 5,000 keys: creating it (the file read cold, the
// keys of the start-up read) and reading cached properties.

#include "foundation/DefsObject.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Every key of the table once, then further sections up to the given number of keys.
QString MakeSettingsFile(const QTemporaryDir& ADir, int AKeys)
{
    QString text;
    int keys = 0;
    // The table's rows are written whole, whatever AKeys is, and count towards it. Each row gets a
    // section header of its own, so a section with several keys appears in the file several times.
    for (int k = 0; k < kk_Count; ++k, ++keys) {
        const TKvnInitData& row = KvnInitData(TKvnKey(k));
        text += QStringLiteral("[%1]\r\n%2=%3\r\n")
                    .arg(QString::fromLatin1(row.Section), QString::fromLatin1(row.Key),
                         QString::fromLatin1(row.Default));
    }
    // Fills up from where the table stopped. If the table held 180 keys, 4,820 would remain of
    // 5,000: 96 sections of 50 keys and a last one of 20. Key names start again at Key0 in each
    // section, while the running number keeps every value different.
    for (int s = 0; keys < AKeys; ++s) {
        text += QStringLiteral("[Section%1]\r\n").arg(s);
        for (int i = 0; i < 50 && keys < AKeys; ++i, ++keys)
            text +=
                QStringLiteral("Key%1=Some value number %2 of the settings\r\n").arg(i).arg(keys);
    }
    const QString name = ADir.filePath(QStringLiteral("KvnCad.INI"));
    QFile f(name);
    // A short settings file would make the timings meaningless, so a failure ends the program. On
    // success the file is closed and flushed when f goes out of scope on return, before a caller
    // opens it by name.
    if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0)
        qFatal("cannot write the settings file");
    return name;
}

void BM_CreateSettingsObject(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString file = MakeSettingsFile(dir, 5000);
    for (auto _ : state) {
        // Built and destroyed in each pass, so the time includes the destructor as well as the
        // file read.
        TDefsObject defs(file, QString());
        benchmark::DoNotOptimize(defs.UndoLevel());
    }
}
BENCHMARK(BM_CreateSettingsObject)->Unit(benchmark::kMillisecond);

void BM_CachedPropertyReads(benchmark::State& state)
{
    QTemporaryDir dir;
    TDefsObject defs(MakeSettingsFile(dir, 5000), QString());
    constexpr int Reads = 10000;
    for (auto _ : state) {
        // 2,500 rounds of four reads make the 10,000 reported below; the divisor must follow the
        // number of reads in the body.
        for (int i = 0; i < Reads / 4; ++i) {
            benchmark::DoNotOptimize(defs.UndoLevel());
            benchmark::DoNotOptimize(defs.GridStatus());
            benchmark::DoNotOptimize(defs.SnapRubberBand());
            benchmark::DoNotOptimize(defs.VariantPreText());
        }
    }
    state.SetItemsProcessed(state.iterations() * Reads);
}
BENCHMARK(BM_CachedPropertyReads)->Unit(benchmark::kMicrosecond);

void BM_CachedStringPropertyReads(benchmark::State& state)
{
    QTemporaryDir dir;
    TDefsObject defs(MakeSettingsFile(dir, 5000), QString());
    constexpr int Reads = 10000;
    for (auto _ : state) {
        for (int i = 0; i < Reads; ++i)
            benchmark::DoNotOptimize(defs.PageSizeName());
    }
    state.SetItemsProcessed(state.iterations() * Reads);
}
BENCHMARK(BM_CachedStringPropertyReads)->Unit(benchmark::kMicrosecond);

} // namespace
