// The DXF import of one drawing's model space onto one page of the main window, in process:
// 20,000 and 100,000 entities (lines, arcs, circles, polylines, texts in equal parts) through
// the view, the drawables and the sink; the host calls per entity are counted.

#include "BenchDxfHost.h"

#include "BenchDxfImport.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace dxfimport;

// Generates a DXF text of mixed entities, writes it to a temporary file, opens it once and times
// its import onto a page. N formats coordinates with 17 significant digits, enough for a double to
// be read back unchanged. The import itself runs in BenchDxfImportOnce, which is handed a check
// that looks at the finished page and marks the run as failed if objects are missing.
QByteArray N(double V)
{
    return QByteArray::number(V, 'g', 17);
}

QByteArray Drawing(int ACount)
{
    QByteArray E;
    for (int I = 0; I < ACount; ++I) {
        // A grid of 200 entities to a row, 2 units apart: entity 201 stands at 2, 2. No shape
        // reaches more than 1 unit from its position, so neighbours stay apart.
        const double X = (I % 200) * 2, Y = (I / 200) * 2;
        // The remainder picks the kind, so 20,000 entities hold 4,000 of each. Each piece is a run
        // of group code and value lines and ends with a line break, so that the next can be
        // appended directly.
        switch (I % 5) {
        case 0:
            E += "0\nLINE\n8\n0\n10\n" + N(X) + "\n20\n" + N(Y) + "\n30\n0\n11\n" + N(X + 1) +
                 "\n21\n" + N(Y + 1) + "\n31\n0\n";
            break;
        case 1:
            E +=
                "0\nARC\n8\n0\n10\n" + N(X) + "\n20\n" + N(Y) + "\n30\n0\n40\n0.5\n50\n0\n51\n90\n";
            break;
        case 2:
            E += "0\nCIRCLE\n8\n0\n10\n" + N(X) + "\n20\n" + N(Y) + "\n30\n0\n40\n0.5\n";
            break;
        case 3:
            // The vertex count after code 90 must agree with the three coordinate pairs that
            // follow it.
            E += "0\nLWPOLYLINE\n8\n0\n90\n3\n70\n0\n10\n" + N(X) + "\n20\n" + N(Y) + "\n10\n" +
                 N(X + 1) + "\n20\n" + N(Y) + "\n10\n" + N(X + 1) + "\n20\n" + N(Y + 1) + "\n";
            break;
        default:
            E += "0\nTEXT\n8\n0\n10\n" + N(X) + "\n20\n" + N(Y) + "\n30\n0\n40\n0.5\n1\nT" +
                 QByteArray::number(I) + "\n";
        }
    }
    return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n"
           "0\nSECTION\n2\nENTITIES\n" +
           E + "0\nENDSEC\n0\nEOF\n";
}

void BM_ImportOntoOnePage(benchmark::State& AState)
{
    const int Count = int(AState.range(0));
    const auto Host = BenchDxfHostDrawing();
    QTemporaryDir Dir;
    const String File = Dir.filePath(QStringLiteral("bench.dxf"));
    {
        // The inner scope closes the file, which flushes it to disk before the document is opened
        // from it.
        QFile F(File);
        F.open(QIODevice::WriteOnly);
        F.write(Drawing(Count));
    }
    // Opened outside the loop, so the loop starts from a document that is already open.
    const auto Doc = TDxfSourceDocument::Open(File);
    TAcadMapFileData Map;
    long long Calls = 0;
    for (auto _ : AState)
        Calls = BenchDxfImportOnce(
            AState, Host, *Doc, Map, [&](const kvn::KvnPtr<kvn::IKvnPage>& APage, TGiContext&) {
                const kvn::safe::IKvnFigure F(APage.Query<kvn::IKvnFigure>());
                // Adds up lines, arcs and texts, because the five kinds of entity end up in these
                // lists. More objects than entities would pass; fewer fail the run.
                const int Made = kvn::safe::IKvnLines(F.Get_Lines()).Get_Count() +
                                 kvn::safe::IKvnArcs(F.Get_Arcs()).Get_Count() +
                                 kvn::safe::IKvnTexts(F.Get_Texts()).Get_Count();
                if (Made < Count)
                    AState.SkipWithError("not every entity reached the page");
            });
    // Calls is assigned, not summed, in the loop, so it belongs to one import and is divided by
    // the entities of one import.
    AState.counters["host calls per entity"] = double(Calls) / Count;
    AState.SetItemsProcessed(int64_t(AState.iterations()) * Count);
}
BENCHMARK(BM_ImportOntoOnePage)
    ->Arg(20000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
