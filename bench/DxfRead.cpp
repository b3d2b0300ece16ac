// One read of a DXF file in a process of its own, so a whole run (and its peak memory) can be
// timed from outside beside another build's or another reader's (farm-bench --vs):
//   bench_dxf_read make FOLDER        writes the large drawing and its binary form (kept)
//   bench_dxf_read reader FILE        the database's reader over the file, mapped as the program's
//   bench_dxf_read source FILE        the drawing source's open of the file
//   bench_dxf_read lists FILE         the mapping-file editor's read into its page lists
// Prints the time of the read itself (the lists: with their freeing) and what was read.

#include "BenchDxfDrawing.h"

#include "plugins/dxfimport/source/DxfSource.h"
#include "tools/mapeditor/core/ACadFetch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

namespace {

std::size_t EntityCount(const TDxfDatabase& ADb)
{
    std::size_t N = 0;
    for (const TDbBlock& B : ADb.Blocks)
        N += B.Entities.size();
    return N;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication App(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_dxf_read make FOLDER | reader|source|lists FILE\n");
        return 2;
    }
    const QByteArray Mode = argv[1];
    const String File = QString::fromLocal8Bit(argv[2]);
    if (Mode == "make")
        return BenchWriteLargeDxf(File) ? 0 : 1;
    QElapsedTimer Clock;
    Clock.start();
    // What was read lives on until the time is taken: its freeing is no part of the read.
    std::unique_ptr<TDxfDatabase> Db;
    std::unique_ptr<TDxfSourceDocument> Doc;
    std::size_t What = 0;
    try {
        if (Mode == "reader") {
            // As the program's drawing database opens a file: mapped, not copied first.
            QFile F(File);
            if (!F.open(QIODevice::ReadOnly))
                return 1;
            Db = ReadDxfFile(F, File);
            What = EntityCount(*Db);
        } else if (Mode == "source") {
            Doc = TDxfSourceDocument::Open(File);
            What = EntityCount(Doc->Database());
        } else if (Mode == "lists") {
            const mapeditor::TDrawingLists L = mapeditor::ReadDrawingLists(File);
            What = L.Blocks.size() + std::size_t(L.Attributes.size() + L.Layers.size());
        } else {
            return 2;
        }
    } catch (const Exception& E) {
        std::fprintf(stderr, "%s\n", qPrintable(E.Message()));
        return 1;
    }
    std::printf("%s %.1f ms %zu\n", Mode.constData(), double(Clock.nsecsElapsed()) / 1e6, What);
    std::fflush(stdout);
    return 0;
}
