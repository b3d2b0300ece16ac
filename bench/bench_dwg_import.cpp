// The conversion after a DXF import: one page of 10,000 entities as the import plug-in leaves
// it (block symbols with pins, free name and pin texts beside them, wires, wire-number texts
// and title texts), converted by the block-definition rules and the common steps.

#include "document/DocPage.h"
#include "document/Drawing.h"
#include "dwg/ACadMap.h"
#include "dwg/ImportConversion.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "model/ObjectLists.h"
#include "model/SymbolTexts.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

// 2,000 relays with two pins each, a name and a pin text beside each (4,000 texts), 3,000
// wires and 1,000 other texts (a reference row of 10 among them): 10,000 entities on one page.
constexpr int Relays = 2000;
constexpr int Wires = 3000;
constexpr int OtherTexts = 1000;
constexpr int ReferenceRow = 10;

TGdrText* FreeText(const String& AText, Integer AX, Integer AY)
{
    auto* T = new TGdrText(AText, 0, 25, 0, to_LB, 0, {AX, AY, 0});
    T->SetTextType(tt_FreeText);
    return T;
}

std::unique_ptr<TDrawing> ImportedDrawing()
{
    auto D = std::make_unique<TDrawing>(nullptr, nullptr, nullptr, nullptr, false, nullptr);
    auto* Page =
        new TDocPage(QStringLiteral("1"), "A0|ISOA", pt_Schematic, 1.0, 0, 10000, 0, 0, nullptr);
    D->AddPage(Page);
    auto* Coil = new TGdrLibType(QStringLiteral("COIL"));
    Coil->SetSymbolType1(st_Relay);
    auto* Box = new TGdrLine(2, ls_Solid, 250, 0, 0);
    Box->AddLinePoint({-3000, 0, 0});
    Box->AddLinePoint({3000, 0, 0});
    Coil->InsertLine(Box);
    for (const Integer Y : {5000, -5000}) {
        auto* Pin = new TConnection({0, Y, 0}, 0);
        Pin->InitPinTexts(D->DefTexts());
        Coil->InsertConnection(Pin);
    }
    TGdrLibType* Type = D->LibTypes()->InsertLibType(Coil, false);
    // A grid of relays 20 mm apart, 50 to a row.
    for (int I = 0; I < Relays; ++I) {
        const Integer X = 20000 + (I % 50) * 20000, Y = 20000 + (I / 50) * 25000;
        auto* S = new TGdrSymbol(Type, true, false);
        S->SetPosition({X, Y, 0});
        Page->InsertSymbol(S);
        Page->InsertText(FreeText(QStringLiteral("k%1").arg(I + 1), X + 4000, Y));
        Page->InsertText(FreeText(QString::number(13 + I % 80), X + 1000, Y + 6000));
    }
    for (int I = 0; I < Wires; ++I) {
        auto* L = new TGdrLine(2, ls_Solid, 250, 0, 0);
        const Integer X = 10000 + (I % 60) * 17000, Y = 12000 + (I / 60) * 21000;
        L->AddLinePoint({X, Y, 0});
        L->AddLinePoint({X + 15000, Y, 0});
        Page->InsertLine(L);
    }
    // The page's column reference row (left of every other number text, so the row is taken
    // from it), the title and notes.
    for (int I = 0; I < ReferenceRow; ++I)
        Page->InsertText(FreeText(QString::number(I + 1), 2000 + I * 100000, 1020000));
    for (int I = ReferenceRow; I < OtherTexts; ++I)
        Page->InsertText(FreeText(I == ReferenceRow ? QStringLiteral("#PAGETITLE#Plant")
                                                    : QStringLiteral("Note"),
                                  15000 + (I % 40) * 25000, 15000 + (I / 40) * 40000));
    return D;
}

// The figure is of the real work only: every relay took its upper pin name, and its name where
// the text beside it is a component name (k1000 and on are too long to be one).
int ConvertedRelays(const TDrawing& ADrawing)
{
    const TSymbols& Symbols = *ADrawing.Pages()->Page(0)->Symbols();
    int Converted = 0;
    for (int I = 0; I < Symbols.Count(); ++I) {
        const TGdrSymbol* S = Symbols.Symbol(I);
        const TConnections* Pins = S->Connections();
        const String Text = QStringLiteral("k%1").arg(I + 1);
        const String Name = IsComponentNameText(Text) ? Text.toUpper() : String();
        Converted += S->SymbolTexts()->StringName() == Name && Pins &&
                     Pins->GetItem(0)->PinTexts() &&
                     Pins->GetItem(0)->PinTexts()->StringPinName() == QString::number(13 + I % 80);
    }
    return Converted;
}

void ConvertTenThousandEntityPage(benchmark::State& State)
{
    BenchBesideTheProgram();
    LoadBenchFont();
    QTemporaryDir Dir;
    const QString MapFile = Dir.filePath(QStringLiteral("bench.map"));
    QFile F(MapFile);
    F.open(QIODevice::WriteOnly);
    F.write("[SymbolTypes]\nRELAY=COIL\n[System]\nTextToSymbolName=1\nTextToPinName=1\n");
    F.close();
    for (auto _ : State) {
        State.PauseTiming();
        std::unique_ptr<TDrawing> D = ImportedDrawing();
        TACadMap Map(MapFile);
        TDocPage* Page = nullptr;
        TBorrowedList<TSymbols> Akia(new TSymbols);
        State.ResumeTiming();
        ConvertImportedDrawing(*D, Map, Page, ap_Acad, *Akia, nullptr);
        benchmark::DoNotOptimize(Page);
        State.PauseTiming();
        if (const int Named = ConvertedRelays(*D); Named != Relays) {
            State.SkipWithError(QStringLiteral("%1 of %2 relays converted")
                                    .arg(Named)
                                    .arg(Relays)
                                    .toStdString()
                                    .c_str());
            break;
        }
        D.reset();
        State.ResumeTiming();
    }
}
BENCHMARK(ConvertTenThousandEntityPage)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
