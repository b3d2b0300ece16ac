// The line-format engine on project-like record lines: decoding lines into typed values (the
// target is at least 1,000,000 lines a second) and encoding records into lines.

#include "files/IoDataTypes.h"
#include "foundation/ProgramState.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// The records of a drawing page: lines, texts and connection points, with quoted texts.
const char* const Definition = R"([LoadFormat]
.PageCommand .Page .EndPage "" " " NewLine " " NewLine
.PageIndex "" 1 1 N 0
.LineCommand .Line "" "" " " "" " " NewLine
.X1Position "" 1 1 N 0
.Y1Position "" 2 1 N 0
.Z1Position "" 3 1 N 0
.Layer "" 4 1 N 0
.Color "" 5 1 N 0
.LineStyle "" 6 1 N 0
.PenWidth "" 7 1 N 250 Y
.FreeTextCommand .Text "" "" " " "" " " NewLine
.X1Position "" 1 1 N 0
.Y1Position "" 2 1 N 0
.Layer "" 3 1 N 0
.TextHeight "" 4 1 N 2500
.TheText "" 5 1 N ""
.ConnectPointCommand .Con "" "" " " "" " " NewLine
.X1Position "" 1 1 N 0
.Y1Position "" 2 1 N 0
.Status "" 3 1 N 0
.TheText "" 4 1 N ""
[MainStates]
.PageCommand
)";

// Writes the definition text above to bench.DEF in a temporary folder, makes that folder the
// program folder and only then constructs the engine for x.bench. The destructor puts the old
// program folder back, so one benchmark's setting does not reach the next.
class TEngineFixture {
public:
    TEngineFixture()
    {
        // Kept before SetProgramFolder overwrites it, because the destructor needs the old value.
        FOldFolder = ProgramFolder();
        SetProgramFolder(FDir.path() + u'/');
        QFile file(FDir.filePath(QStringLiteral("bench.DEF")));
        if (file.open(QIODevice::WriteOnly))
            file.write(Definition);
        // Closing flushes the buffered text to disk before the engine is constructed on the next
        // line.
        file.close();
        FEngine = std::make_unique<TIoDataTypes>(QStringLiteral("x.bench"), QString(), FDir.path());
    }
    ~TEngineFixture() { SetProgramFolder(FOldFolder); }

    TIoDataTypes& Engine() { return *FEngine; }

private:
    QTemporaryDir FDir;
    QString FOldFolder;
    // Declared last and so destroyed first: the engine is gone before FDir removes the folder with
    // its definition file.
    std::unique_ptr<TIoDataTypes> FEngine;
};

// 10,000 record lines as a page of a project holds them.
std::vector<QString> PageLines()
{
    // The result has 10,002 entries: the page's opening line, 10,000 records and the closing line.
    // Of the records 5,000 are lines, 2,500 texts and 2,500 connection points.
    std::vector<QString> lines;
    lines.push_back(QStringLiteral(".Page 1"));
    for (int i = 0; i < 10000; ++i) {
        switch (i % 4) {
        case 0:
        case 1:
            lines.push_back(
                QStringLiteral(".Line %1 %2 0 %3 255 0").arg(i * 2500).arg(-i * 1250).arg(i % 8));
            break;
        // The quotes hold together a text that contains the separator: i = 6 gives ".Text 600 300
        // 3 3500 'Motor M6 start'", five fields after the keyword.
        case 2:
            lines.push_back(QStringLiteral(".Text %1 %2 3 3500 'Motor M%3 start'")
                                .arg(i * 100)
                                .arg(i * 50)
                                .arg(i));
            break;
        default:
            lines.push_back(QStringLiteral(".Con %1 %2 16 'X%3:1'").arg(i).arg(i * 7).arg(i));
            break;
        }
    }
    lines.push_back(QStringLiteral(".EndPage"));
    return lines;
}

void DecodeLines(benchmark::State& state)
{
    TEngineFixture fixture;
    TIoDataTypes& engine = fixture.Engine();
    const std::vector<QString> lines = PageLines();
    // Sums values from the decoded fields, so that the compiler cannot drop the reads as unused.
    Int64 checksum = 0;
    for (auto _ : state) {
        engine.InitObjectData();
        for (const QString& line : lines) {
            engine.SetCurrentLine(line);
            TIODataType* record = engine.ReadRecordLine();
            // A line that yields no record skips CloseRecord too, but still counts in the rate.
            if (!record)
                continue;
            const TIoDataFields* fields = record->IoDataFields();
            // Each kind is read through the typed getters for its own fields; other records are
            // only closed.
            switch (record->io_DataType()) {
            case io_LineData:
                checksum += engine.Get3DLongPoint(fields, df_X1Pos, df_Y1Pos, df_Z1Pos).X +
                            engine.GetLayer(fields) + engine.GetPenColorIndex(fields) +
                            engine.GetLineStyle(fields) +
                            engine.GetIntegerData(fields, df_PenWidth);
                break;
            case io_FreeText:
            case io_ConnectPointData:
                checksum += engine.GetLongPoint(fields, df_X1Pos, df_Y1Pos).Y +
                            engine.GetString(fields, df_TheText).size();
                break;
            default:
                break;
            }
            engine.CloseRecord();
        }
    }
    benchmark::DoNotOptimize(checksum);
    // Counts all 10,002 lines of a pass, so the target of 1,000,000 lines a second means about 10
    // ms an iteration.
    state.SetItemsProcessed(state.iterations() * Int64(lines.size()));
}
BENCHMARK(DecodeLines)->Unit(benchmark::kMillisecond);

void EncodeLines(benchmark::State& state)
{
    TEngineFixture fixture;
    TIoDataTypes& engine = fixture.Engine();
    // Both records are fetched once and refilled for every line, so the loop times setting fields
    // and encoding, not the lookup.
    TIODataType* line = engine.GetIoDataType(io_LineData);
    TIODataType* text = engine.GetIoDataType(io_FreeText);
    engine.SetSaveSeperators(QStringLiteral(" "), QString());
    Int64 length = 0;
    constexpr int Records = 10000;
    for (auto _ : state) {
        for (int i = 0; i < Records; ++i) {
            // Even numbers encode a line, odd ones a text, 5,000 each per pass. For i = 6 the line
            // starts at 15000, -7500 on layer 6; for i = 7 the text "Motor M7 start" stands at
            // 700, 350.
            if (i % 2 == 0) {
                engine.SetAPoint(line->IoDataFields(), {i * 2500, -i * 1250, 0}, true);
                engine.SetIntegerType(line->IoDataFields(), i % 8, df_Layer);
                engine.SetIntegerType(line->IoDataFields(), 255, df_Color);
                length += engine.EncodeRecordLine(line).size();
            } else {
                engine.SetAPoint(text->IoDataFields(), {i * 100, i * 50, 0}, true);
                engine.SetString(text->IoDataFields(), QStringLiteral("Motor M%1 start").arg(i),
                                 df_TheText);
                length += engine.EncodeRecordLine(text).size();
            }
        }
    }
    benchmark::DoNotOptimize(length);
    state.SetItemsProcessed(state.iterations() * Records);
}
BENCHMARK(EncodeLines)->Unit(benchmark::kMillisecond);

} // namespace
