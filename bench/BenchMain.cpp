#include "BenchSupport.h"

#include "model/TextFont.h"
#include "startup/RegisterAll.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <filesystem>
#include <memory>

void LoadBenchFont()
{
    if (TextFont())
        return;
    auto F = std::make_unique<TTextFont>();
    const auto Folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    F->FontData()->LoadFromFile(QString::fromStdString((Folder / "KVNFONT.DAT").string()));
    F->FontChanged();
    SetTextFont(std::move(F));
}

QApplication& BenchApplication(const char* AName)
{
    static int Argc = 1;
    static QByteArray Name(AName);
    static char* Argv[] = {Name.data(), nullptr};
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication Application(Argc, Argv);
    return Application;
}

int main(int argc, char** argv)
{
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
