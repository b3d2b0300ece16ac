// The UI kit's custom-drawn edit: typing into a long input mask and reading measurements.

#include "uikit/core/KvnValue.h"
#include "uikit/core/Mask.h"

#include <benchmark/benchmark.h>

namespace {

// 200 digit fields in pairs split by a literal, as a long serial-number mask would be.
String LongMask()
{
    String Mask;
    for (int I = 0; I < 100; ++I)
        Mask += I ? QStringLiteral("-##") : QStringLiteral("##");
    return Mask;
}

// One typed character, placed where the engine says, the caret following it; the state runs
// over every field, so the figure is per character of a full 200-field mask.
void BM_MaskTypeCharacter(benchmark::State& AState)
{
    TMask Mask;
    Mask.SetMaskChar('_');
    const String Empty = Mask.SetMask(LongMask());
    String Shown = Empty;
    int Caret = 1;
    int Typed = 0;
    for (auto _ : AState) {
        if (Typed == 200) {
            AState.PauseTiming();
            Mask.MaskList.ClearText();
            Shown = Mask.MaskNewText(String());
            Caret = 1;
            Typed = 0;
            AState.ResumeTiming();
        }
        int Pos = Caret;
        TSetCharTypes Kind = sc_Invalid;
        if (Mask.MaskList.TrySetChar(Kind, QChar('0' + Typed % 10), Pos)) {
            if (Kind == sc_Replace)
                Shown[Pos - 1] = QChar('0' + Typed % 10);
            else
                Shown.insert(Pos - 1, QChar('0' + Typed % 10));
            Caret = Mask.MaskList.GoOneRightKey(Pos);
        }
        ++Typed;
        benchmark::DoNotOptimize(Shown);
    }
}
BENCHMARK(BM_MaskTypeCharacter);

void BM_ReadMeasurement(benchmark::State& AState)
{
    TKvnValueRule Rule;
    Rule.Behaviour = bhReal;
    Rule.Units = MakeMeasureUnits({{"um", 0.001}, {"mm", 1}, {"cm", 10}, {"dm", 100}, {"m", 1000}});
    Rule.DefUnitIndex = 2;
    for (auto _ : AState)
        benchmark::DoNotOptimize(ReadKvnValue(QStringLiteral("  12.75 dm"), Rule));
}
BENCHMARK(BM_ReadMeasurement);

} // namespace
