// Fuzzing of the line-format engine: cutting record lines, the reading loop, the typed values,
// writing records, definition files and value-map files. The first byte of an input chooses what
// its remaining bytes are:
//   0, 1: lines of a file of the fixed project-like format;
//   2:    a definition file, then the lines a few of its records start;
//   3:    a value-map file of the fixed format, then lines of that format.
// Every line a record opens is written again, and the written line must come back unchanged
// when it is read and written once more; every value escaped must read back as it was.

#include "files/DefinitionText.h"
#include "files/IoDataTypes.h"
#include "files/IoUserInterface.h"
#include "foundation/ProgramState.h"
#include "startup/RegisterAll.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace {

QString WorkFolder;

const char* const Definition = R"([SingleCommands]
DefFileVersion=3
[LoadFormat]
.SchematicCommand .Project .EndProject "" " " NewLine " " NewLine
.Version "" 1 1 Y V17.0
.TheText "" 2 1 Y ""
.PageCommand .Page .EndPage "" " " NewLine " " NewLine
.PageIndex "" 1 1 N 0
.LineCommand .Line "" "" " " "" " " NewLine
.X1Position "" 1 1 N 0
.Y1Position "" 2 1 N 0
.Z1Position "" 3 2 N 0
.Layer "" 4 1 N 0
.Color "" 5 1 N 0
.LineStyle "" 6 1 N 0
.TheText "" 7 1 N ""
.SaveTime "" 8 1 N 0
.PenWidth "" 9 1 N 250 Y
.FreeTextCommand .Text "" "" "," "" "(" NewLine
.X1Position "" 1 0.5 N 0
.TheText "" 2 1 N ""
.Factor "" 3 1 N 1 L
[SaveFormat]
.SchematicCommand
.Page
[MainStates]
.SchematicCommand
.PageCommand
)";

void WriteFile(const QString& AName, const QByteArray& ABytes)
{
    QFile file(WorkFolder + AName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(ABytes);
}

void Fail(const char* AWhat, const QString& AText)
{
    std::fprintf(stderr, "%s: %s\n", AWhat, AText.toUtf8().constData());
    std::abort();
}

// The record the line opens written again, as the line a reader reads; empty when it opens none.
QString Recode(TIoDataTypes& AEngine, const QString& ALine, bool& AMarkRead)
{
    AEngine.SetCurrentLine(ALine);
    TIODataType* record = AEngine.FindLineRecord();
    if (!record || !record->IoDataFields())
        return QString();
    QString buffer = ALine;
    int length = int(buffer.size());
    TIoDataFields* fields = record->IoDataFields();
    fields->NewDecodeFieldData(buffer, record->IoDecodeData(), length);
    for (int i = 0; i < fields->Count(); ++i)
        AMarkRead |= fields->Items(i)->DecodedValue() == NoDataMark;
    AEngine.SetSaveSeperators(record->IoDecodeData()->FieldSeperator(),
                              record->IoDecodeData()->CodeSeparator());
    const QString text = AEngine.EncodeRecordLine(record);
    return text.left(text.indexOf(QStringLiteral("\r\n")));
}

void ReadTypedValues(TIoDataTypes& AEngine, const TIoDataFields* AFields)
{
    AEngine.Get3DLongPoint(AFields, df_X1Pos, df_Y1Pos, df_Z1Pos);
    AEngine.GetLayer(AFields);
    AEngine.GetPenColorIndex(AFields);
    AEngine.GetLineStyle(AFields);
    AEngine.GetRealData(AFields, df_Factor);
    AEngine.GetSaveTime(AFields, df_SaveTime);
    AEngine.GetHourCodeOfTime(AFields);
    const QString text = AEngine.GetString(AFields, df_TheText);
    if (UnescapeControlChars(EscapeControlChars(text)) != text)
        Fail("escape round trip", text);
    for (int i = 0; i < AFields->GetDecodeListCount(df_Factor); ++i)
        AEngine.Get3DListLongPoint(AFields, i);
}

// ASameTwice: check that encoding is stable, which the fixed format promises (its optional
// fields stand last and it has no field codes) but a fuzzed definition need not.
void FuzzLines(TIoDataTypes& AEngine, const QStringList& ALines, bool ASameTwice)
{
    AEngine.InitObjectData();
    for (const QString& line : ALines) {
        AEngine.SetCurrentLine(line);
        if (TIODataType* record = AEngine.ReadRecordLine()) {
            if (record->IoDataFields())
                ReadTypedValues(AEngine, record->IoDataFields());
            AEngine.CloseRecord();
        }
        AEngine.SetAbortLoading(false);
    }
    // Decoding then encoding gives a line that the next round leaves as it is.
    for (const QString& line : ALines) {
        if (!ASameTwice)
            break;
        bool mark = false;
        const QString once = Recode(AEngine, line, mark);
        if (once.isEmpty() || mark)
            continue;
        bool markAgain = false;
        const QString twice = Recode(AEngine, once, markAgain);
        if (twice != once)
            Fail("decode and encode changed",
                 line + QStringLiteral(" -> ") + once + QStringLiteral(" -> ") + twice);
    }
}

QStringList Lines(const QByteArray& ABytes)
{
    return QString::fromUtf8(ABytes).split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
}

std::unique_ptr<TIoDataTypes> Engine()
{
    IoLoadSymbolMode = false;
    IoReadingLibType = false;
    IoForcedMapValue = false;
    auto engine = std::make_unique<TIoDataTypes>(QStringLiteral("x.fz"), QString(), WorkFolder);
    engine->ReadAndSetSharedData();
    engine->ReadAndSetSaveAsData();
    return engine;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RegisterAll();
    WorkFolder = QDir::tempPath() + QStringLiteral("/fuzz_lineformat_%1/").arg(getpid());
    QDir().mkpath(WorkFolder);
    std::atexit([] { QDir(WorkFolder).removeRecursively(); });
    SetProgramFolder(WorkFolder);
    // Messages go nowhere; nobody is asked anything.
    TIoUserInterface callbacks;
    callbacks.MessageBox = [](const QString&) {};
    SetIoUserInterface(callbacks);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize)
{
    if (ASize < 1)
        return 0;
    const int mode = AData[0] & 3;
    const QByteArray input(reinterpret_cast<const char*>(AData + 1), qsizetype(ASize - 1));
    try {
        QFile::remove(WorkFolder + QStringLiteral("fz.MAP"));
        switch (mode) {
        case 2: {
            // The definition, then lines of every record it defined.
            WriteFile(QStringLiteral("fz.DEF"), input);
            auto engine = Engine();
            QStringList lines;
            for (int kind = 0; kind < engine->Count(); ++kind)
                if (const TIoDecodeData* codes =
                        engine->GetIoDataType(TIo_DataType(kind))->IoDecodeData())
                    lines << codes->CommandStartCode() + codes->CommandSeperator() +
                                 QStringLiteral("1 'a b' \"\" x,y 2.5 -3")
                          << codes->CommandEndCode();
            FuzzLines(*engine, lines, false);
            for (int kind = 0; kind < engine->Count(); ++kind)
                engine->EncodeRecordLine(engine->GetIoDataType(TIo_DataType(kind)));
            break;
        }
        case 3: {
            WriteFile(QStringLiteral("fz.DEF"), Definition);
            const qsizetype split = input.indexOf('\0');
            WriteFile(QStringLiteral("fz.MAP"), input.left(split));
            auto engine = Engine();
            FuzzLines(*engine, Lines(split < 0 ? QByteArray() : input.mid(split + 1)), true);
            break;
        }
        default: {
            WriteFile(QStringLiteral("fz.DEF"), Definition);
            auto engine = Engine();
            FuzzLines(*engine, Lines(input), true);
        }
        }
    } catch (const Exception&) {
        // Errors with a message are the expected answer to bad input; crashes are not.
    }
    return 0;
}
