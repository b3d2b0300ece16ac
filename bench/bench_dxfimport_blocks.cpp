// The DXF import of block references onto one page of the main window, in process: 2,000
// inserts of 200 blocks (three lines each), each insert with 5 attributes. Every block becomes
// one library type, every insert a symbol; the host calls per insert are counted.

#include "BenchDxfHost.h"

#include "BenchDxfImport.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace dxfimport;

constexpr int BlockCount = 200;
constexpr int InsertCount = 2000;
constexpr int AttributesPerInsert = 5;

QByteArray N(double V)
{
    return QByteArray::number(V, 'g', 17);
}

QByteArray Line(double X1, double Y1, double X2, double Y2)
{
    return "0\nLINE\n8\n0\n10\n" + N(X1) + "\n20\n" + N(Y1) + "\n30\n0\n11\n" + N(X2) + "\n21\n" +
           N(Y2) + "\n31\n0\n";
}

QByteArray Drawing()
{
    QByteArray B;
    for (int I = 0; I < BlockCount; ++I) {
        const QByteArray Name = "B" + QByteArray::number(I);
        B += "0\nBLOCK\n8\n0\n2\n" + Name + "\n70\n0\n10\n0\n20\n0\n30\n0\n3\n" + Name + "\n" +
             Line(0, 0, 10, 0) + Line(10, 0, 10, 5 + I % 7) + Line(0, 0, 0, 5) +
             "0\nENDBLK\n8\n0\n";
    }
    QByteArray E;
    for (int I = 0; I < InsertCount; ++I) {
        const double X = (I % 50) * 20, Y = (I / 50) * 20;
        E += "0\nINSERT\n8\n0\n66\n1\n2\nB" + QByteArray::number(I % BlockCount) + "\n10\n" + N(X) +
             "\n20\n" + N(Y) + "\n30\n0\n";
        for (int A = 0; A < AttributesPerInsert; ++A)
            E += "0\nATTRIB\n8\n0\n10\n" + N(X + A) + "\n20\n" + N(Y + 6) + "\n30\n0\n40\n1\n1\nV" +
                 QByteArray::number(I) + "\n2\nTAG" + QByteArray::number(A) + "\n70\n0\n";
        E += "0\nSEQEND\n8\n0\n";
    }
    return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n"
           "0\nSECTION\n2\nBLOCKS\n" +
           B + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + E + "0\nENDSEC\n0\nEOF\n";
}

void BM_InsertsOntoOnePage(benchmark::State& AState)
{
    const auto Host = BenchDxfHostDrawing();
    QTemporaryDir Dir;
    const String File = Dir.filePath(QStringLiteral("blocks.dxf"));
    {
        QFile F(File);
        F.open(QIODevice::WriteOnly);
        F.write(Drawing());
    }
    const auto Doc = TDxfSourceDocument::Open(File);
    TAcadMapFileData Map;
    long long Calls = 0;
    for (auto _ : AState)
        Calls = BenchDxfImportOnce(
            AState, Host, *Doc, Map,
            [&](const kvn::KvnPtr<kvn::IKvnPage>& APage, TGiContext& ACtx) {
                const int Symbols =
                    kvn::safe::IKvnSymbols(kvn::safe::IKvnPage(APage).Get_Symbols()).Get_Count();
                if (Symbols < InsertCount || ACtx.LoadedBlocks().Count() != BlockCount)
                    AState.SkipWithError(
                        "not every insert became a symbol of its block's library type");
            });
    AState.counters["sink host calls per insert"] = double(Calls) / InsertCount;
    AState.SetItemsProcessed(int64_t(AState.iterations()) * InsertCount);
}
BENCHMARK(BM_InsertsOntoOnePage)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
