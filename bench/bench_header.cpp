// The header reader of project files as an open dialog's preview list uses it: the title,
// comments and project texts of 1,000 projects, plain and zipped, and the header of one 50 MB
// project beside that of a 50 KB one (reading stops at the first page, so both cost the same).

#include "files/KvnFiles.h"
#include "files/ProjectData.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Generates project files with known headers and times how long TProjectData takes to load them.
// HeaderLines makes the header, ProjectOfSize puts pages of lines behind it, and TProjects writes
// the results to a temporary folder that lives until the program ends. The benchmarks pass
// different file lists to ReadPreviews, which also checks that a title came back from each file.
QByteArray HeaderLines(int AIndex)
{
    const QByteArray n = QByteArray::number(AIndex);
    return ".KvnCADProject F1 V17.0 F3 0 '' \"18.12.2026 14:30\" 1 F8 F9 F10 F11 F12 F13 F14 "
           "\"\" F16 1\r\n.xyz 0\r\n.Comment 'Plant " +
           n + " commissioning'\r\n.Comment second line\r\n.Title 'Water works " + n +
           "'\r\n.ProText 'Plant name' 'North basin " + n + "'\r\n.ProText Customer 'City'\r\n";
}

// A project of about ASize bytes: its header, then pages of lines.
QByteArray ProjectOfSize(int AIndex, qsizetype ASize)
{
    // The text begins with the three-byte UTF-8 mark.
    QByteArray text = "\xEF\xBB\xBF" + HeaderLines(AIndex);
    text.reserve(ASize + 256);
    for (int page = 1; text.size() < ASize; ++page) {
        text += ".Page " + QByteArray::number(page) + "\r\n";
        // The size is tested before each line, so the text passes ASize by less than one line plus
        // the closing .EndPage. The 256 spare bytes reserved above cover that without another
        // allocation.
        for (int i = 0; i < 200 && text.size() < ASize; ++i)
            text += ".Line " + QByteArray::number(i * 2500) + " 40000 " +
                    QByteArray::number(i * 2500 + 5000) + " 40000 1 0 0\r\n";
        text += ".EndPage\r\n";
    }
    return text;
}

class TProjects {
public:
    TProjects()
    {
        for (int i = 0; i < 1000; ++i) {
            const QString plain = FDir.filePath(QStringLiteral("p%1.PRO").arg(i));
            QFile f(plain);
            f.open(QIODevice::WriteOnly);
            f.write(ProjectOfSize(i, 50 * 1024));
            FPlain << plain;
            const QString zipped = FDir.filePath(QStringLiteral("z%1.PRO").arg(i));
            TKvnFile z;
            z.CreateFile(zipped);
            z.SetInZip(true);
            z.SetComment(QString::fromUtf8(HeaderLines(i)));
            // mid(3) cuts off the UTF-8 mark, which belongs to the bytes of a plain file and not
            // to a string.
            z.WriteStr(QString::fromUtf8(ProjectOfSize(i, 50 * 1024).mid(3)));
            z.CloseFile();
            FZipped << zipped;
        }
        FLarge = FDir.filePath(QStringLiteral("large.PRO"));
        QFile f(FLarge);
        f.open(QIODevice::WriteOnly);
        // 50 << 20 is 52,428,800 bytes. Index 0 gives this file the same header as p0.PRO, so the
        // two header benchmarks differ in file size alone.
        f.write(ProjectOfSize(0, 50 << 20));
    }
    QTemporaryDir FDir;
    QStringList FPlain;
    QStringList FZipped;
    QString FLarge;
};

TProjects& Projects()
{
    // Built at the first call. The benchmarks call this while preparing the arguments of
    // ReadPreviews, so writing the files stays outside the timed loop.
    static TProjects projects;
    return projects;
}

void ReadPreviews(benchmark::State& AState, const QStringList& AFiles)
{
    for (auto _ : AState) {
        int titles = 0;
        for (const QString& name : AFiles) {
            // A new object per file keeps a title from an earlier file from being counted again.
            TProjectData data;
            data.LoadFromFile(name);
            titles += data.Title().isEmpty() ? 0 : 1;
        }
        // Every generated header has a title, so a lower count means a file was not read properly
        // and the time is worthless.
        if (titles != AFiles.size())
            AState.SkipWithError("a title was not read");
    }
    AState.counters["files"] = static_cast<double>(AFiles.size());
}

// One iteration covers the whole list, so the reported time is for 1,000 files.
void BM_PreviewListPlain(benchmark::State& AState)
{
    ReadPreviews(AState, Projects().FPlain);
}
BENCHMARK(BM_PreviewListPlain)->Unit(benchmark::kMillisecond);

void BM_PreviewListZipped(benchmark::State& AState)
{
    ReadPreviews(AState, Projects().FZipped);
}
BENCHMARK(BM_PreviewListZipped)->Unit(benchmark::kMillisecond);

void BM_HeaderOf50KB(benchmark::State& AState)
{
    ReadPreviews(AState, {Projects().FPlain.first()});
}
BENCHMARK(BM_HeaderOf50KB)->Unit(benchmark::kMicrosecond);

void BM_HeaderOf50MB(benchmark::State& AState)
{
    ReadPreviews(AState, {Projects().FLarge});
}
BENCHMARK(BM_HeaderOf50MB)->Unit(benchmark::kMicrosecond);

} // namespace
