// Reading a settings file of 5,000 keys: parsing it cold, and reading one value again while the
// file is unchanged (a stat of the file and two hash look-ups).

#include "foundation/CodePage.h"

#include "platform/rtl/IniFiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Times settings look-ups on a generated file of 50 sections with 100 keys each. SettingsText
// makes the text, and TSettingsFile stores it in a chosen encoding in a temporary folder that is
// deleted along with the object, so it has to outlive the reads. The cold benchmarks construct a
// TIniFile in each iteration, while the last two keep one reader and repeat a single look-up.
constexpr int Sections = 50;
constexpr int KeysPerSection = 100;

// 5,000 keys in 50 sections, values like those of a user settings file.
QString SettingsText()
{
    QString text;
    for (int s = 0; s < Sections; ++s) {
        text += QStringLiteral("[Section%1]\r\n").arg(s);
        // Values rotate by k % 3: key 48 is Yes, key 49 is 49000 and key 50 is a path with a
        // %SYSDIR% placeholder. The umlaut and the sharp s take one byte each in code page 1252
        // and two in UTF-8, so the encodings really differ.
        for (int k = 0; k < KeysPerSection; ++k)
            text += QStringLiteral("SettingNumber%1=%2\r\n")
                        .arg(k)
                        .arg(k % 3 == 0 ? QStringLiteral("Yes")
                             : k % 3 == 1
                                 ? QString::number(k * 1000)
                                 : QStringLiteral("%SYSDIR%Symbols\\Größe ") + QString::number(k));
        text += QStringLiteral("\r\n");
    }
    return text;
}

class TSettingsFile {
public:
    explicit TSettingsFile(TIniEncoding encoding)
    {
        const QString text = SettingsText();
        QByteArray bytes;
        switch (encoding) {
        case TIniEncoding::Utf16LE:
            // The bytes FF FE mark little-endian UTF-16. The text follows as it lies in memory,
            // two bytes per unit, which fits the mark on a little-endian machine.
            bytes = QByteArray("\xFF\xFE", 2) +
                    QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
            break;
        case TIniEncoding::Ansi:
            bytes = StringToCodePage(text, 1252);
            break;
        default:
            bytes = text.toUtf8();
        }
        QFile f(FDir.filePath(QStringLiteral("KvnCad.INI")));
        // A short write stops the program, because a truncated file would falsify the times
        // without notice.
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write the benchmark file");
        FName = f.fileName();
    }
    const QString& Name() const { return FName; }

private:
    QTemporaryDir FDir;
    QString FName;
};

void ColdRead(benchmark::State& state, TIniEncoding encoding)
{
    // Matches the code page in which the Ansi file is written.
    SetProgramCodePage(1252);
    const TSettingsFile file(encoding);
    // The last key of the last section, so a reader going from top to bottom has to pass the whole
    // file.
    const QString section = QStringLiteral("Section49");
    const QString key = QStringLiteral("SettingNumber99");
    for (auto _ : state) {
        TIniFile ini(file.Name());
        benchmark::DoNotOptimize(ini.ReadString(section, key, QString()));
    }
}

void BM_ColdReadUtf8(benchmark::State& state)
{
    ColdRead(state, TIniEncoding::Utf8);
}
BENCHMARK(BM_ColdReadUtf8)->Unit(benchmark::kMillisecond);

void BM_ColdReadUtf16LE(benchmark::State& state)
{
    ColdRead(state, TIniEncoding::Utf16LE);
}
BENCHMARK(BM_ColdReadUtf16LE)->Unit(benchmark::kMillisecond);

void BM_ColdReadAnsi1252(benchmark::State& state)
{
    ColdRead(state, TIniEncoding::Ansi);
}
BENCHMARK(BM_ColdReadAnsi1252)->Unit(benchmark::kMillisecond);

void BM_ReadStringUnchangedFile(benchmark::State& state)
{
    const TSettingsFile file(TIniEncoding::Utf16LE);
    TIniFile ini(file.Name());
    const QString section = QStringLiteral("Section25");
    const QString key = QStringLiteral("SettingNumber50");
    // This first read does the parsing before timing starts, so the loop measures repeated reads.
    ini.ReadString(section, key, QString());
    for (auto _ : state)
        benchmark::DoNotOptimize(ini.ReadString(section, key, QString()));
}
BENCHMARK(BM_ReadStringUnchangedFile);

void BM_ReadIntegerMemIniFile(benchmark::State& state)
{
    const TSettingsFile file(TIniEncoding::Utf8);
    TMemIniFile ini(file.Name());
    const QString section = QStringLiteral("Section25");
    // Key 49 holds 49000, one of the numeric values, so the look-up includes a real conversion
    // instead of falling back to 0.
    const QString key = QStringLiteral("SettingNumber49");
    for (auto _ : state)
        benchmark::DoNotOptimize(ini.ReadInteger(section, key, 0));
}
BENCHMARK(BM_ReadIntegerMemIniFile);

} // namespace
