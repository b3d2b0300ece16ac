#include "BenchSupport.h"

#include "model/DefTexts.h"
#include "model/Line.h"
#include "model/TextFont.h"
#include "startup/RegisterAll.h"
#include "symbols/Connection.h"
#include "symbols/LibType.h"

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

namespace {

const TDefTexts& Defaults()
{
    static TDefTexts D;
    return D;
}

} // namespace

// A 4 x 6 mm figure with APins pins on its sides, named 1, 2, ...
TGdrLibType* MakeBenchLibType(const QString& AName, int APins)
{
    auto* L = new TGdrLibType(AName);
    auto* Frame = new TGdrLine(5, ls_Solid, 250, 0, 0);
    for (const T3DLongPoint& P :
         {T3DLongPoint{-2000, -3000, 0}, T3DLongPoint{2000, -3000, 0}, T3DLongPoint{2000, 3000, 0},
          T3DLongPoint{-2000, 3000, 0}, T3DLongPoint{-2000, -3000, 0}})
        Frame->AddLinePoint(P);
    L->InsertLine(Frame);
    for (int I = 0; I < APins; ++I) {
        auto* C = new TConnection({I % 2 ? 2000 : -2000, 2000 - (I / 2) * 2500, 0}, 0);
        C->InitPinTexts(&Defaults());
        C->PinTexts()->SetPinName(QString::number(I + 1));
        L->InsertConnection(C);
    }
    L->SymbolTexts()->NameText()->SetPosition({-2500, 3500, 0});
    L->SymbolTexts()->NameText()->SetVisible(true);
    L->SymbolTexts()->NameText()->SetHeight(25);
    L->SymbolTexts()->TypeText()->SetHeight(25);
    L->SymbolTexts()->SetSymbType(QStringLiteral("3RT10"));
    L->SymbolTexts()->TypeText()->SetPosition({2500, 3500, 0});
    L->SymbolTexts()->TypeText()->SetVisible(true);
    L->SetFileTime(1);
    L->CalculateSymbolRect();
    return L;
}
