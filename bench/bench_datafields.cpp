// Data fields: composing the shown text of 100,000 fields through a bound data function, and
// drawing a list page of 5,000 fields (an A3 page into a 1920 x 1080 buffer).
#include "model/DrawControl.h"
#include "platform/graphics/Canvas.h"
#include "symbols/DataFields.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// A list row's values: the article number of the row, a length with a decimal comma.
String RowValue(const String& AName, Integer AIndex, Byte, TDfOptions*, TDataField* AField)
{
    const Integer Row = AField ? AField->Tag() : AIndex;
    if (AName == u"Length")
        return QStringLiteral("%1,5").arg(Row % 1000);
    return QStringLiteral("ART-%1").arg(Row);
}

TDataField* NewField(Integer ARow, const T3DLongPoint& APos, bool ALength)
{
    auto* F = new TDataField(ALength ? QStringLiteral("Length") : QStringLiteral("ARTNR"), 0, 25, 0,
                             to_LB, 0, APos);
    F->SetDataNo(ALength ? 64 : 60);
    F->SetPreText(ALength ? QStringLiteral("%.1f mm") : QStringLiteral("Art: "));
    F->SetDataStatus(ds_ShowData | ds_Computed);
    F->SetTag(Cardinal(ARow));
    F->DataFunction = RowValue;
    return F;
}

void BM_ComposeDataFields100k(benchmark::State& State)
{
    std::vector<std::unique_ptr<TDataField>> Fields;
    for (Integer I = 0; I < 100000; ++I)
        Fields.emplace_back(NewField(I, {0, 0, 0}, I % 2 == 1));
    String S;
    for (auto _ : State) {
        for (const auto& F : Fields) {
            F->GetDrawText(F->TheText(), nullptr, S);
            benchmark::DoNotOptimize(S.constData());
        }
    }
}
BENCHMARK(BM_ComposeDataFields100k)->Unit(benchmark::kMillisecond);

void BM_DrawListPage5000(benchmark::State& State)
{
    LoadBenchFont();
    // 2,500 rows of two columns, on ten pages' worth of rows squeezed onto one A3 page:
    // 50 columns of 50 rows.
    TDataFields Page(5000);
    for (Integer I = 0; I < 2500; ++I) {
        const Integer X = 4000 + (I / 50) * 8200, Y = 290000 - (I % 50) * 5600;
        Page.InsertText(NewField(I, {X, Y, 0}, false));
        Page.InsertText(NewField(I, {X, Y - 2800, 0}, true));
    }
    TPageBuffer Buffer;
    TBitmap& Bitmap = Buffer.Bitmap;
    TDrawControl& DC = Buffer.DC;
    DC.SetAllLaysVisible(1);
    for (auto _ : State) {
        Bitmap.Canvas().FillRect(TRect{0, 0, 1920, 1080});
        Page.Draw(&DC, dt_All);
        benchmark::DoNotOptimize(Bitmap.Image().constBits());
    }
}
BENCHMARK(BM_DrawListPage5000)->Unit(benchmark::kMillisecond);

} // namespace
