// The DXF import's page steps over the main window in process (fitting, snapping lines onto
// 500 branch symbols among 20,000 objects; the split of a page's layers into 255 pages), the view
// list of a drawing with 50 layouts of 4 viewports, and the preview's repaint and zoom step over
// 100,000 entities.

#include "BenchDxfHost.h"

#include "plugins/dxfimport/core/FileInfo.h"
#include "plugins/dxfimport/core/PageSteps.h"
#include "plugins/dxfimport/gui/ViewDwgDlg.h"

#include "libraries/automation/abi/AllSafe.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace dxfimport;
using namespace kvn;

// Two kinds of input feed these benchmarks. The page steps build pages of lines and symbols in the
// host drawing through the automation interfaces, while the view list and preview benchmarks
// compose DXF text, write it to a temporary folder and open it as a source document. The temporary
// folder is declared before the document, and the document before the preview form that refers to
// it, so they are destroyed in the reverse order. Setup stays outside the timing, either before
// the loop or between PauseTiming and ResumeTiming.
constexpr int Objects = 20000;
// Counted within Objects: 500 symbols leave 20000 - 500 = 19500 lines.
constexpr int Branches = 500;
constexpr int Layouts = 50;
constexpr int ViewportsPerLayout = 4;
constexpr int PreviewEntities = 100000;

QByteArray N(double V)
{
    // 17 significant digits bring any double back unchanged, and the 'g' format drops trailing
    // zeros, so 50 is written as "50".
    return QByteArray::number(V, 'g', 17);
}

std::unique_ptr<TDxfSourceDocument> Written(QTemporaryDir& ADir, const QByteArray& AText)
{
    const String File = ADir.filePath(QStringLiteral("d.dxf"));
    QFile F(File);
    F.open(QIODevice::WriteOnly);
    F.write(AText);
    // Closing flushes the text to disk before Open reads the file by its path.
    F.close();
    return TDxfSourceDocument::Open(File);
}

KvnPtr<IKvnPage> NewPage(const KvnPtr<IKvnDrawing>& ADrawing)
{
    return safe::IKvnPages(safe::IKvnDrawing(ADrawing).Get_Pages()).Add(0, String());
}

void AddLine(const KvnPtr<IKvnPage>& APage, int32_t AX, int32_t AY, int32_t ALayer)
{
    const safe::IKvnLine L(
        safe::IKvnLines(safe::IKvnFigure(APage.Query<IKvnFigure>()).Get_Lines()).Add());
    L.AddPoint(AX, AY, 0);
    L.AddPoint(AX + 5000, AY, 0);
    L.Set_Electrical(true);
    // A negative ALayer leaves the line on the layer it was created with; otherwise ALayer is the
    // index into the layers of the drawing that owns the page.
    if (ALayer >= 0)
        L.Set_Layer(safe::IKvnLayers(
                        safe::IKvnDrawing(safe::IKvnPage2(APage.Query<IKvnPage2>()).Get_Drawing())
                            .Get_Layers())
                        .Item(ALayer));
}

void BM_PageStepsOnTwentyThousandObjects(benchmark::State& AState)
{
    const auto Drawing = BenchDxfHostDrawing();
    const auto Page = NewPage(Drawing);
    const auto Branch =
        safe::IKvnLibTypes(safe::IKvnDrawing(Drawing).Get_LibTypes()).Add(QStringLiteral("BR"));
    safe::IKvnLibType(Branch).Set_SymbolType1(32);
    safe::IKvnLibTypeConnections(safe::IKvnFigure(Branch.Query<IKvnFigure>()).Get_Connections())
        .Add(0, 0, 0);
    const safe::IKvnSymbols Symbols(safe::IKvnPage(Page).Get_Symbols());
    // 25 columns by 20 rows, 20000 apart: symbol 26 lands at (20000, 20000, 0).
    for (int I = 0; I < Branches; ++I)
        safe::IKvnStatusPoint(Symbols.Add(Branch).Query<IKvnStatusPoint>())
            .Set_Position({(I % 25) * 20000, (I / 25) * 20000, 0});
    for (int I = 0; I < Objects - Branches; ++I)
        AddLine(Page, (I % 150) * 4000 + 1000, (I / 150) * 3000 - 1000, -1);
    TAcadMapFileData Map;
    Map.ImportData().SetNormalSnap = 2500;
    // The page is not rebuilt between passes, so the second and third passes work on what the pass
    // before left.
    for (auto _ : AState) {
        TFitPageInput Fit;
        FitPage(Page, Fit);
        SetSnaps(Page, Drawing, Map.ImportData());
        SnapLinesToBranches(Page);
        InheritPageRefDes(Page);
    }
    AState.counters["objects"] = Objects;
}
BENCHMARK(BM_PageStepsOnTwentyThousandObjects)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LayersOntoTwoHundredFiftyFivePages(benchmark::State& AState)
{
    const auto Drawing = BenchDxfHostDrawing();
    for (auto _ : AState) {
        // The split changes the page, so each pass needs a newly filled one, built while the clock
        // is stopped.
        AState.PauseTiming();
        const auto Page = NewPage(Drawing);
        // 2550 lines over layer indexes 0 to 254 put exactly ten lines on each layer.
        for (int I = 0; I < 2550; ++I)
            AddLine(Page, (I % 50) * 6000, (I / 50) * 3000, I % 255);
        AState.ResumeTiming();
        SplitLayersToPages(Drawing, Page);
    }
}
BENCHMARK(BM_LayersOntoTwoHundredFiftyFivePages)->Unit(benchmark::kMillisecond)->Iterations(1);

QByteArray LayoutDrawing()
{
    QByteArray Dictionary, Blocks;
    Dictionary += "0\nSECTION\n2\nOBJECTS\n0\nDICTIONARY\n5\nC\n3\nACAD_LAYOUT\n350\nD\n"
                  "0\nDICTIONARY\n5\nD\n";
    QByteArray LayoutObjects;
    for (int L = 0; L < Layouts; ++L) {
        const QByteArray Name = "L" + QByteArray::number(L);
        // Handles are hexadecimal and come from separate ranges, 0x100 for block records, 0x400
        // for layouts and 0x800 for blocks, so 50 of each cannot collide. Layout 10 gets 10A, 40A
        // and 80A.
        const QByteArray Record = QByteArray::number(0x100 + L, 16).toUpper();
        const QByteArray Layout = QByteArray::number(0x400 + L, 16).toUpper();
        Dictionary += "3\n" + Name + "\n350\n" + Layout + "\n";
        // Collected apart from Dictionary because a group 0 starts a new object: a LAYOUT written
        // between the name and handle pairs would cut the dictionary short.
        LayoutObjects += "0\nLAYOUT\n5\n" + Layout +
                         "\n100\nAcDbPlotSettings\n72\n1\n100\nAcDbLayout\n1\n" + Name + "\n71\n" +
                         QByteArray::number(L + 1) + "\n330\n" + Record + "\n";
        Blocks += "0\nBLOCK\n5\n" + QByteArray::number(0x800 + L, 16).toUpper() + "\n330\n" +
                  Record + "\n8\n0\n2\n*Paper_Space" + QByteArray::number(L) +
                  "\n70\n0\n10\n0\n20\n0\n30\n0\n";
        // Centres 60 apart with a width of 50 put the viewports side by side, the first from 25 to
        // 75 and the second from 85 to 135. Their ids start at 2, since id 1 denotes the sheet's
        // own view in DXF.
        for (int V = 0; V < ViewportsPerLayout; ++V)
            Blocks += "0\nVIEWPORT\n8\n0\n10\n" + N(50 + V * 60) +
                      "\n20\n100\n30\n0\n40\n50\n41\n40\n"
                      "68\n1\n69\n" +
                      QByteArray::number(V + 2) + "\n12\n" + N(V * 100) +
                      "\n22\n0\n45\n800\n75\n1\n";
        Blocks += "0\nENDBLK\n8\n0\n";
    }
    QByteArray Records;
    // The record's 340 names the layout and the layout's 330 names the record, so both loops must
    // derive the handles from L in the same way.
    for (int L = 0; L < Layouts; ++L)
        Records += "0\nBLOCK_RECORD\n5\n" + QByteArray::number(0x100 + L, 16).toUpper() +
                   "\n2\n*Paper_Space" + QByteArray::number(L) + "\n340\n" +
                   QByteArray::number(0x400 + L, 16).toUpper() + "\n";
    // Dictionary opens the OBJECTS section itself, and the ENDSEC after LayoutObjects closes it.
    return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n"
           "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nBLOCK_RECORD\n" +
           Records + "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n" + Blocks +
           "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n100\n21\n"
           "50\n31\n0\n0\nENDSEC\n" +
           Dictionary + LayoutObjects + "0\nENDSEC\n0\nEOF\n";
}

void BM_ViewListOfFiftyLayouts(benchmark::State& AState)
{
    QTemporaryDir Dir;
    const auto Doc = Written(Dir, LayoutDrawing());
    std::size_t Entries = 0;
    // The document is opened once, so only the building of the list is timed; the counter reports
    // the size from the last pass.
    for (auto _ : AState)
        Entries = FileInfoViews(*Doc).size();
    AState.counters["entries"] = double(Entries);
}
BENCHMARK(BM_ViewListOfFiftyLayouts)->Unit(benchmark::kMillisecond);

std::unique_ptr<TDxfSourceDocument> ManyEntities(QTemporaryDir& ADir)
{
    QByteArray E;
    E.reserve(PreviewEntities * 80);
    for (int I = 0; I < PreviewEntities; ++I) {
        // 400 columns by 250 rows at a pitch of 3 stay within the 1200 by 750 written to the
        // header, apart from circles of radius 1 on the left and bottom edges. Entity 401 is a
        // line from (3, 3) to (5, 4).
        const double X = (I % 400) * 3, Y = (I / 400) * 3;
        if (I % 4 == 0)
            E += "0\nCIRCLE\n8\n0\n10\n" + N(X) + "\n20\n" + N(Y) + "\n30\n0\n40\n1\n";
        else
            E += "0\nLINE\n8\n0\n10\n" + N(X) + "\n20\n" + N(Y) + "\n30\n0\n11\n" + N(X + 2) +
                 "\n21\n" + N(Y + 1) + "\n31\n0\n";
    }
    return Written(ADir, "0\nSECTION\n2\nHEADER\n9\n$EXTMIN\n10\n0\n20\n0\n30\n0\n9\n$EXTMAX\n10\n"
                         "1200\n20\n750\n30\n0\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" +
                             E + "0\nENDSEC\n0\nEOF\n");
}

void BM_PreviewRepaint(benchmark::State& AState)
{
    QTemporaryDir Dir;
    const auto Doc = ManyEntities(Dir);
    TFormViewDWGDlg W(nullptr, String(), *Doc);
    W.SetViewRect({0, 750, 1200, 0}, QStringLiteral("extents"));
    const QSize Size(455, 340);
    // Rendering once beforehand keeps any work that only a first render needs out of the timing.
    W.Render(Size);
    QImage Screen(Size, QImage::Format_RGB32);
    for (auto _ : AState) {
        // The painter ends with each pass, as Qt allows only one active painter on an image at a
        // time.
        QPainter P(&Screen);
        P.drawImage(0, 0, W.Render(Size));
    }
}
BENCHMARK(BM_PreviewRepaint)->Unit(benchmark::kMillisecond);

void BM_PreviewZoomStep(benchmark::State& AState)
{
    QTemporaryDir Dir;
    const auto Doc = ManyEntities(Dir);
    TFormViewDWGDlg W(nullptr, String(), *Doc);
    W.SetViewRect({0, 750, 1200, 0}, QStringLiteral("extents"));
    const QSize Size(455, 340);
    bool In = true;
    for (auto _ : AState) {
        // Alternating the factors stops the zoom from running off in one direction. A pair
        // multiplies to 0.9 * 1.1 = 0.99, so the view does not return to exactly the same size.
        W.Zoom(In ? 0.9 : 1.1);
        In = !In;
        benchmark::DoNotOptimize(W.Render(Size).constBits());
    }
    AState.counters["entities"] = W.Geometry().Entities;
}
BENCHMARK(BM_PreviewZoomStep)->Unit(benchmark::kMillisecond);

} // namespace
