// The DXF import of block references onto one page of the main window, in process: 2,000
// inserts of 200 blocks (three lines each), each insert with 5 attributes. Every block becomes
// one library type, every insert a symbol; the host calls per insert are counted. Also a
// hatch of 10,000 pattern lines, exploded into a library type of its own. And recognition by
// graphics against a folder of 500 symbol files the program wrote: the substitution object's
// loading of the folder, and 200 blocks each compared with the folder's library types.

#include "BenchDxfHost.h"

#include "BenchDxfImport.h"

#include "plugins/dxfimport/core/LibtypeSubstitution.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace dxfimport;

// Builds DXF texts for three kinds of import work and times them: block references with
// attributes, an exploded hatch, and blocks matched by their graphics against a folder of symbol
// files. The first two go through BenchDxfImportOnce with a check of the resulting page. The
// recognition benchmarks first let WriteSymbolFolder import generated shapes and save their
// library types as files; they then load that folder, or import a second set of shapes against it.
// That second import sets up its own context and device, so that the timer can be paused around
// the preparation.
constexpr int BlockCount = 200;
constexpr int InsertCount = 2000;
constexpr int AttributesPerInsert = 5;

// 17 significant digits let a double survive the way through text unchanged.
QByteArray N(double V)
{
    return QByteArray::number(V, 'g', 17);
}

// Yields a complete entity ending in a line break, so that results can be joined with + inside a
// block.
QByteArray Line(double X1, double Y1, double X2, double Y2)
{
    return "0\nLINE\n8\n0\n10\n" + N(X1) + "\n20\n" + N(Y1) + "\n30\n0\n11\n" + N(X2) + "\n21\n" +
           N(Y2) + "\n31\n0\n";
}

QByteArray Drawing()
{
    QByteArray B;
    for (int I = 0; I < BlockCount; ++I) {
        // The blocks have just seven different outlines, from 5 + I % 7, but 200 different names,
        // and the check in BM_InsertsOntoOnePage expects 200 loaded blocks.
        const QByteArray Name = "B" + QByteArray::number(I);
        B += "0\nBLOCK\n8\n0\n2\n" + Name + "\n70\n0\n10\n0\n20\n0\n30\n0\n3\n" + Name + "\n" +
             Line(0, 0, 10, 0) + Line(10, 0, 10, 5 + I % 7) + Line(0, 0, 0, 5) +
             "0\nENDBLK\n8\n0\n";
    }
    QByteArray E;
    for (int I = 0; I < InsertCount; ++I) {
        const double X = (I % 50) * 20, Y = (I / 50) * 20;
        // Code 66 with value 1 announces that attributes follow the insert. Blocks are used in
        // turn, ten times each: insert 205 refers to B5 and stands at 100, 80.
        E += "0\nINSERT\n8\n0\n66\n1\n2\nB" + QByteArray::number(I % BlockCount) + "\n10\n" + N(X) +
             "\n20\n" + N(Y) + "\n30\n0\n";
        // The attributes of one insert share the value V and its number but differ in tag, TAG0 to
        // TAG4, and in position.
        for (int A = 0; A < AttributesPerInsert; ++A)
            E += "0\nATTRIB\n8\n0\n10\n" + N(X + A) + "\n20\n" + N(Y + 6) + "\n30\n0\n40\n1\n1\nV" +
                 QByteArray::number(I) + "\n2\nTAG" + QByteArray::number(A) + "\n70\n0\n";
        // Ends the attribute sequence that code 66 opened; without it a reader can't tell from the
        // file that the attributes are complete.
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
        // The scope ends before the document is opened, so the file is closed and fully written by
        // then.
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
                // The number of loaded blocks must match exactly: a type made per insert would
                // give 2,000 instead of 200. For the symbols, a surplus is accepted.
                if (Symbols < InsertCount || ACtx.LoadedBlocks().Count() != BlockCount)
                    AState.SkipWithError(
                        "not every insert became a symbol of its block's library type");
            });
    AState.counters["sink host calls per insert"] = double(Calls) / InsertCount;
    AState.SetItemsProcessed(int64_t(AState.iterations()) * InsertCount);
}
BENCHMARK(BM_InsertsOntoOnePage)->Unit(benchmark::kMillisecond)->Iterations(1);

// The side of the square divided by the line spacing, 1000 / 0.1. It must be changed together with
// the numbers in HatchDrawing.
constexpr int HatchLines = 10000;

// A 1000 x 1000 square of vertical lines 0.1 apart.
QByteArray HatchDrawing()
{
    // The boundary is one polyline of four corners. The pattern line has angle 90, base point
    // 0.05, 0 and offset -0.1, so the lines stand at 0.05, 0.15 and so on up to 999.95. The half
    // step keeps them off the square's edges, where rounding could decide whether a line counts.
    return "0\nSECTION\n2\nENTITIES\n0\nHATCH\n8\n0\n10\n0\n20\n0\n30\n0\n2\nUSER\n70\n0\n"
           "71\n0\n91\n1\n92\n3\n72\n0\n73\n1\n93\n4\n10\n0\n20\n0\n10\n1000\n20\n0\n"
           "10\n1000\n20\n1000\n10\n0\n20\n1000\n97\n0\n75\n1\n76\n1\n52\n0\n41\n1\n"
           "77\n0\n78\n1\n53\n90\n43\n0.05\n44\n0\n45\n-0.1\n46\n0\n79\n0\n98\n0\n"
           "0\nENDSEC\n0\nEOF\n";
}

void BM_HatchOfTenThousandLines(benchmark::State& AState)
{
    const auto Host = BenchDxfHostDrawing();
    QTemporaryDir Dir;
    const String File = Dir.filePath(QStringLiteral("hatch.dxf"));
    {
        QFile F(File);
        F.open(QIODevice::WriteOnly);
        F.write(HatchDrawing());
    }
    const auto Doc = TDxfSourceDocument::Open(File);
    TAcadMapFileData Map;
    // Selects the exploded import, which the check below depends on: it looks for the pattern
    // lines inside a library type.
    Map.ImportData().ImportHatchesExploded = true;
    long long Calls = 0;
    for (auto _ : AState)
        Calls = BenchDxfImportOnce(
            AState, Host, *Doc, Map, [&](const kvn::KvnPtr<kvn::IKvnPage>& APage, TGiContext&) {
                const kvn::safe::IKvnSymbols S(kvn::safe::IKvnPage(APage).Get_Symbols());
                // The item is fetched only when there is exactly one symbol. In any other case L
                // stays null, and the test below reports the failure before it would count lines.
                const kvn::KvnPtr<kvn::IKvnLines> L =
                    S.Get_Count() == 1 ? kvn::safe::IKvnFigure(kvn::safe::IKvnSymbol(S.Get_Item(0))
                                                                   .Get_LibType()
                                                                   .Query<kvn::IKvnFigure>())
                                             .Get_Lines()
                                       : kvn::KvnPtr<kvn::IKvnLines>();
                if (!L || kvn::safe::IKvnLines(L).Get_Count() != HatchLines)
                    AState.SkipWithError("the hatch did not become one symbol of its lines");
            });
    AState.counters["sink host calls per line"] = double(Calls) / HatchLines;
    AState.SetItemsProcessed(int64_t(AState.iterations()) * HatchLines);
}
BENCHMARK(BM_HatchOfTenThousandLines)->Unit(benchmark::kMillisecond)->Iterations(1);

// Also the number of types the loading benchmark expects, so the shapes in ShapesDrawing must
// remain distinct up to this count.
constexpr int SymbolFiles = 500;
constexpr int RecognisedBlocks = 200;

// Blocks S0 ... of two lines each, all of another shape; AFirst shifts the shapes, so that the
// folder's files and the drawing's blocks overlap in part.
QByteArray ShapesDrawing(int ACount, int AFirst)
{
    QByteArray B, E;
    for (int I = 0; I < ACount; ++I) {
        // Name and shape follow K, not I, so two calls whose ranges overlap produce identical
        // blocks for the shared numbers. The remainder sets the width and the quotient the height,
        // so no two K give the same pair: K = 437 is 22 wide and 26 high.
        const int K = AFirst + I;
        const QByteArray Name = "S" + QByteArray::number(K);
        B += "0\nBLOCK\n8\n0\n2\n" + Name + "\n70\n0\n10\n0\n20\n0\n30\n0\n3\n" + Name + "\n" +
             Line(0, 0, 5 + K % 20, 0) + Line(0, 0, 0, 5 + K / 20) + "0\nENDBLK\n8\n0\n";
        // These inserts carry no attributes, so neither code 66 nor a closing SEQEND is written.
        E += "0\nINSERT\n8\n0\n2\n" + Name + "\n10\n" + N((I % 40) * 30) + "\n20\n" +
             N((I / 40) * 30) + "\n30\n0\n";
    }
    return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n"
           "0\nSECTION\n2\nBLOCKS\n" +
           B + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + E + "0\nENDSEC\n0\nEOF\n";
}

std::unique_ptr<TDxfSourceDocument> OpenText(const QTemporaryDir& ADir, const char* AName,
                                             const QByteArray& AText)
{
    const String File = ADir.filePath(QLatin1String(AName));
    QFile F(File);
    F.open(QIODevice::WriteOnly);
    F.write(AText);
    // F is still in scope when the document is opened, so it has to be closed explicitly to get
    // the buffered text onto disk.
    F.close();
    return TDxfSourceDocument::Open(File);
}

// The folder: the library types an import of the shapes made, each written by the program.
String WriteSymbolFolder(const kvn::KvnPtr<kvn::IKvnDrawing>& AHost, const QTemporaryDir& ADir)
{
    const String Folder = ADir.filePath(QStringLiteral("symbols"));
    // The folder must exist before the types are saved into it.
    QDir().mkpath(Folder);
    const auto Doc = OpenText(ADir, "shapes.dxf", ShapesDrawing(SymbolFiles, 0));
    // The page is added to the host drawing and isn't removed here, so the shapes stay in the
    // project when the callers go on to use it.
    const auto Page =
        kvn::safe::IKvnPages(kvn::safe::IKvnDrawing(AHost).Get_Pages()).Add(0, String());
    TAcadMapFileData Map;
    // Info, like Doc and Map, is declared before the context that gets a pointer to it, and the
    // device comes last. Destruction runs in reverse, so nothing pointed to goes away before its
    // user.
    TLoadedDrawingInfo Info;
    TGiContext Ctx;
    Ctx.Interactive = false;
    Ctx.LoadedDrawingInfo = &Info;
    Ctx.Init(&Map.ImportData(), AHost, {}, Page, {}, {}, false);
    Ctx.SetDocument(Doc.get());
    TGsKvnDevice Device(&Ctx);
    // The view rectangle reaches a million units each way, far beyond the grid of shapes, so none
    // of them falls outside it.
    SetupActiveLayoutViews(Device, Ctx, {-1e6, 1e6, 1e6, -1e6});
    Device.Update();
    const kvn::safe::IKvnSymbols S(kvn::safe::IKvnPage(Page).Get_Symbols());
    // Every shape has one insert and a block of its own, so going through the symbols reaches each
    // library type once and no file is written twice.
    for (int I = 0; I < S.Get_Count(); ++I) {
        const kvn::safe::IKvnLibType L(kvn::safe::IKvnSymbol(S.Get_Item(I)).Get_LibType());
        kvn::safe::IKvnLibtype3(L.Ptr().Query<kvn::IKvnLibtype3>())
            .SaveToFile(Folder + u'/' + L.Get_Name() + QStringLiteral(".sym"), 0);
    }
    return Folder;
}

void BM_SubstitutionLoadsFiveHundredSymbolFiles(benchmark::State& AState)
{
    const auto Host = BenchDxfHostDrawing();
    QTemporaryDir Dir;
    const String Folder = WriteSymbolFolder(Host, Dir);
    std::size_t Loaded = 0;
    for (auto _ : AState) {
        // Loading the folder, and at the end taking the unused files out again.
        TLibtypeSubstition Substitution(Host, Folder);
        // Types already in the project are counted along with those loaded from files, since
        // WriteSymbolFolder used the same host drawing. The two lists together must account for
        // all 500.
        Loaded =
            Substitution.LibtypesLoaded().size() + Substitution.LibtypesContainedInProject().size();
    }
    // Checked after the loop, outside the measured time.
    if (Loaded != std::size_t(SymbolFiles))
        AState.SkipWithError("not every symbol file was loaded");
    AState.SetItemsProcessed(int64_t(AState.iterations()) * SymbolFiles);
}
BENCHMARK(BM_SubstitutionLoadsFiveHundredSymbolFiles)->Unit(benchmark::kMillisecond)->Iterations(1);

// The folder holds shapes 0 to 499. The drawing starts at 500 - 100 = 400 and has 200 blocks, so
// S400 to S499 have a matching file and S500 to S599 have none; 100 recognised blocks are
// expected.
void BM_TwoHundredBlocksComparedWithTheFolder(benchmark::State& AState)
{
    const auto Host = BenchDxfHostDrawing();
    QTemporaryDir Dir;
    const String Folder = WriteSymbolFolder(Host, Dir);
    // Half the blocks look like a file, half like none.
    const auto Doc = OpenText(Dir, "blocks.dxf",
                              ShapesDrawing(RecognisedBlocks, SymbolFiles - RecognisedBlocks / 2));
    TAcadMapFileData Map;
    // Folder and kind belong together: the kind selects matching by the graphics of library types,
    // and the path names where those types are.
    Map.ImportData().SymbolConvPath = Folder;
    Map.ImportData().SymbolConvKind = skFromLibtypeGraphics;
    int Recognised = 0;
    for (auto _ : AState) {
        // Creating the page, the context and the substitution object, and with it loading the
        // folder, is kept out of the time; BM_SubstitutionLoadsFiveHundredSymbolFiles measures the
        // loading.
        AState.PauseTiming();
        const auto Page =
            kvn::safe::IKvnPages(kvn::safe::IKvnDrawing(Host).Get_Pages()).Add(0, String());
        TLoadedDrawingInfo Info;
        TGiContext Ctx;
        Ctx.Interactive = false;
        Ctx.LoadedDrawingInfo = &Info;
        Ctx.Init(&Map.ImportData(), Host, {}, Page, {}, {}, false);
        Ctx.SetDocument(Doc.get());
        // The context owns the substitution object, which therefore lives until the end of the
        // iteration. It has to be in place before the device update, during which the blocks are
        // compared.
        Ctx.LibtypeSubstition = std::make_unique<TLibtypeSubstition>(Host, Folder);
        AState.ResumeTiming();
        TGsKvnDevice Device(&Ctx);
        SetupActiveLayoutViews(Device, Ctx, {-1e6, 1e6, 1e6, -1e6});
        Device.Update();
        AState.PauseTiming();
        const kvn::safe::IKvnSymbols S(kvn::safe::IKvnPage(Page).Get_Symbols());
        // A symbol counts as recognised when its library type's name ends in .sym, the ending of
        // the saved files; the blocks themselves are named S and a number.
        for (int I = 0; I < S.Get_Count(); ++I)
            if (kvn::safe::IKvnLibType(kvn::safe::IKvnSymbol(S.Get_Item(I)).Get_LibType())
                    .Get_Name()
                    .endsWith(QLatin1String(".sym")))
                ++Recognised;
        // The timer runs again before the body ends, so destroying the device and the context,
        // including the substitution object, is measured.
        AState.ResumeTiming();
    }
    // Recognised adds up over iterations, so comparing it with 100 fits the single iteration this
    // benchmark is registered with.
    if (Recognised != RecognisedBlocks / 2)
        AState.SkipWithError("not every block with a look-alike file was recognised");
    AState.counters["recognised"] = Recognised;
    AState.SetItemsProcessed(int64_t(AState.iterations()) * RecognisedBlocks);
}
BENCHMARK(BM_TwoHundredBlocksComparedWithTheFolder)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
