// The UI kit's custom-drawn edit: typing into a long input mask and reading measurements.

#include "BenchSupport.h"
#include "uikit/KvnEdit.h"
#include "uikit/core/KvnValue.h"
#include "uikit/core/Mask.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>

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

void SendKey(QWidget* AWidget, int AKey, const QString& AText = QString())
{
    QKeyEvent Event(QEvent::KeyPress, AKey, Qt::NoModifier, AText);
    QApplication::sendEvent(AWidget, &Event);
}

// End and Home in turn in a text of 10,000 characters, the window found each time.
void BM_KvnEditEndInLongText(benchmark::State& AState)
{
    BenchApplication("bench_uikit2");
    TKvnEdit Edit;
    Edit.resize(300, 22);
    Edit.SetText(String(10000, 'W'));
    bool AtEnd = false;
    for (auto _ : AState) {
        SendKey(&Edit, AtEnd ? Qt::Key_Home : Qt::Key_End);
        AtEnd = !AtEnd;
        benchmark::DoNotOptimize(Edit.VisibleStart());
    }
}
BENCHMARK(BM_KvnEditEndInLongText);

// A typed character after 2,000 and the repaint it causes.
void BM_KvnEditKeystrokeWithRepaint(benchmark::State& AState)
{
    BenchApplication("bench_uikit2");
    TKvnEdit Edit;
    Edit.resize(300, 22);
    Edit.SetBehaviour(bhHiLow);
    QImage Image(Edit.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : AState) {
        AState.PauseTiming();
        Edit.SetText(String(2000, 'a'));
        SendKey(&Edit, Qt::Key_End);
        AState.ResumeTiming();
        SendKey(&Edit, Qt::Key_X, QStringLiteral("x"));
        Edit.render(&Image);
    }
}
BENCHMARK(BM_KvnEditKeystrokeWithRepaint);

} // namespace
