#include "BenchSupport.h"

#include "foundation/GlobalSettings.h"
#include "foundation/ProgramState.h"

#include "model/DefTexts.h"
#include "model/GdrText.h"
#include "model/SymbolTexts.h"
#include "model/TextFont.h"
#include "startup/RegisterAll.h"
#include "symbols/GeneratedLibType.h"
#include "symbols/LibType.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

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

QString BenchProgramDir()
{
    return QString::fromStdString(
               std::filesystem::read_symlink("/proc/self/exe").parent_path().string()) +
           u'/';
}

void BenchBesideTheProgram()
{
    static QTemporaryDir Home;
    static bool Done = false;
    if (Done)
        return;
    Done = true;
    SetProgramFolder(BenchProgramDir());
    SetHomeFolder(Home.path() + u'/');
    bool Failed = false;
    CreateGlobalSettings(Failed);
}

namespace {

std::unique_ptr<QApplication> GApplication;
std::vector<std::function<void()>> GAtEnd;

// Frees the fixtures, then the application: Qt's clean-up after main returns must find no
// widget or connection that outlived it.
void EndBenchmarks()
{
    while (!GAtEnd.empty()) {
        const std::function<void()> Free = std::move(GAtEnd.back());
        GAtEnd.pop_back();
        Free();
    }
    GApplication.reset();
}

} // namespace

QApplication& BenchApplication(const char* AName)
{
    if (!GApplication) {
        // Qt keeps the arguments for the application's whole life.
        static int Argc = 1;
        static QByteArray Name(AName);
        static char* Argv[] = {Name.data(), nullptr};
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        GApplication = std::make_unique<QApplication>(Argc, Argv);
    }
    return *GApplication;
}

bool StartBenchBus(QProcess& ADaemon, QString& AError)
{
    ADaemon.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--session"), QStringLiteral("--nofork"),
                   QStringLiteral("--print-address=1")});
    if (!ADaemon.waitForReadyRead(60000)) {
        AError = QStringLiteral("no dbus-daemon");
        return false;
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", ADaemon.readLine().trimmed());
    return true;
}

void AtBenchEnd(std::function<void()> AFree)
{
    GAtEnd.push_back(std::move(AFree));
}

int main(int argc, char** argv)
{
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    EndBenchmarks();
    return 0;
}

namespace {

const TDefTexts& Defaults()
{
    static TDefTexts D;
    return D;
}

} // namespace

// The generated type with a visible name and type text above it.
TGdrLibType* MakeBenchLibType(const QString& AName, int APins)
{
    TGdrLibType* L = MakeGeneratedLibType(Defaults(), AName, APins);
    L->SymbolTexts()->NameText()->SetPosition({-2500, 3500, 0});
    L->SymbolTexts()->NameText()->SetVisible(true);
    L->SymbolTexts()->NameText()->SetHeight(25);
    L->SymbolTexts()->TypeText()->SetHeight(25);
    L->SymbolTexts()->SetSymbType(QStringLiteral("3RT10"));
    L->SymbolTexts()->TypeText()->SetPosition({2500, 3500, 0});
    L->SymbolTexts()->TypeText()->SetVisible(true);
    L->CalculateSymbolRect();
    return L;
}
