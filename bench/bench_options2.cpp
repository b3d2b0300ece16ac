// The desktop integration of the document types in a private desktop (XDG folders of its own):
// the six states the file association dialog reads when it opens, and registering and removing
// all six types with the program's own writers (the outside cache tools left out, their time is
// theirs).

#include "BenchSupport.h"

#include "options/shell/FileAssociation.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

namespace {

// ---- desktop integration

struct TBenchDesktop {
    QTemporaryDir Dir;
    TBenchDesktop()
    {
        BenchBesideTheProgram();
        for (const char* Name :
             {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_DIRS"})
            qputenv(Name, QFile::encodeName(Dir.filePath(QLatin1String(Name))));
        for (const char* Name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            QDir().mkpath(Dir.filePath(QLatin1String(Name)));
        SetDesktopTools({});
    }
    TFileAssociation Association{BenchProgramDir() + QStringLiteral("mrlcad"),
                                 Dir.filePath(QStringLiteral("settings"))};
};

void RegisterSixTypes(TFileAssociation& A)
{
    for (int I = 0; I < AssFileTypeCount; ++I) {
        const auto T = TAssFileType(I);
        const bool Ok = IsSymbolFileType(T)
                            ? A.MakeSYMFileAssociation(QStringLiteral("ShellExecute"), T)
                            : A.MakePROFileAssociation(QStringLiteral("ShellExecute"), T);
        if (!Ok)
            std::abort();
    }
}

void BM_DesktopStatesOfSixTypes(benchmark::State& AState)
{
    TBenchDesktop& D = BenchFixture<TBenchDesktop>();
    RegisterSixTypes(D.Association);
    for (auto _ : AState) {
        int Sum = 0;
        for (int I = 0; I < AssFileTypeCount; ++I)
            Sum += D.Association.CheckFileAssociation(TAssFileType(I));
        benchmark::DoNotOptimize(Sum);
    }
}
BENCHMARK(BM_DesktopStatesOfSixTypes)->Unit(benchmark::kMillisecond);

void BM_DesktopRegisterAndRemoveSixTypes(benchmark::State& AState)
{
    TBenchDesktop& D = BenchFixture<TBenchDesktop>();
    for (auto _ : AState) {
        RegisterSixTypes(D.Association);
        for (int I = 0; I < AssFileTypeCount; ++I)
            benchmark::DoNotOptimize(D.Association.RemoveFileAssociation(TAssFileType(I)));
    }
}
BENCHMARK(BM_DesktopRegisterAndRemoveSixTypes)->Unit(benchmark::kMillisecond);

} // namespace
