// The DXF import's drawing source: an ASCII DXF of 500,000 entities (about 50 MB) read and every
// entity's box taken (the database's read alone beside it), 10,000 inserts of a 20-entity block
// exploded, and a mapping file of 1,000 colour pairs loaded.

#include "dxf/DxfIO.h"
#include "plugins/dxfimport/core/MapFile.h"
#include "plugins/dxfimport/source/DxfSource.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

namespace {

// Synthetic entities are built in a database, then either written out as DXF bytes and read back,
// or wrapped directly in a source document. Entity sets the type code together with the kind name,
// and MixedEntity adds the matching data record, so the three have to agree. The two large-file
// benchmarks share one set of bytes, which makes their times comparable: the difference is the
// cost of the document and the boxes. The mapping benchmark stands apart and loads a small text
// file from a temporary folder.
TDbEntity Entity(int16 AType, const char* AKind)
{
    TDbEntity E;
    E.Header.enttype = AType;
    E.KindName = QLatin1String(AKind);
    return E;
}

// Line, circle, arc, text and bulged polyline in turn.
TDbEntity MixedEntity(int AIndex)
{
    // A grid of 700 columns at a pitch of 6. Index 1401 is column 1, row 2, so it sits at (6, 12),
    // and 1401 % 5 = 1 makes it a circle.
    const double X = (AIndex % 700) * 6.0, Y = (AIndex / 700) * 6.0;
    switch (AIndex % 5) {
    case 0: {
        TDbEntity E = Entity(AD_ENT_LINE, "LINE");
        E.Data = TLineData{{X, Y, 0}, {X + 4, Y + 2, 0}};
        return E;
    }
    case 1: {
        TDbEntity E = Entity(AD_ENT_CIRCLE, "CIRCLE");
        E.Data = TCircleData{{X, Y, 0}, 2};
        return E;
    }
    case 2: {
        TDbEntity E = Entity(AD_ENT_ARC, "ARC");
        E.Data = TArcData{{X, Y, 0}, 2.5, 0.3, 4.0};
        return E;
    }
    case 3: {
        TDbEntity E = Entity(AD_ENT_TEXT, "TEXT");
        TTextRecData T;
        T.pt0 = {X, Y, 0};
        T.TextData.height = 2.5;
        T.TextData.rotang = 0.2;
        T.textstr = QStringLiteral("K%1").arg(AIndex);
        E.Data = T;
        return E;
    }
    default: {
        TDbEntity E = Entity(AD_ENT_LWPLINE_NO, "LWPOLYLINE");
        TLWPlineData P;
        // The bulge of 0.5 on the first vertex bends a chord of length 3 outwards by 0.5 * 3 / 2 =
        // 0.75, so a box taken from the vertices alone would be too small.
        P.Points = {{X, Y, 0.5, 0, 0}, {X + 3, Y, 0, 0, 0}, {X + 3, Y + 3, 0, 0, 0}};
        // Has to match the number of entries in Points.
        P.numpoints = 3;
        E.Data = P;
        return E;
    }
    }
}

const QByteArray& LargeFile()
{
    // Built on the first call and kept until the program ends. Callers fetch it before their loop,
    // which keeps the generation out of the timing.
    static const QByteArray Bytes = [] {
        TDxfDatabase Db(AcadVerR2000);
        const int Model = Db.ModelSpaceIndex();
        Db.Blocks[std::size_t(Model)].Entities.reserve(500000);
        for (int I = 0; I < 500000; ++I)
            Db.AddEntity(Model, MixedEntity(I));
        QStringList Messages;
        return WriteDxf(Db, false, Messages);
    }();
    return Bytes;
}

void ReadLargeFile(benchmark::State& State)
{
    const QByteArray& Bytes = LargeFile();
    // The database read is a temporary, so freeing it is part of each pass's time.
    for (auto _ : State)
        benchmark::DoNotOptimize(ReadDxf(Bytes, QStringLiteral("large.dxf")));
    State.counters["MB"] = double(Bytes.size()) / 1e6;
}
BENCHMARK(ReadLargeFile)->Unit(benchmark::kMillisecond);

void OpenLargeFileWithEveryBox(benchmark::State& State)
{
    const QByteArray& Bytes = LargeFile();
    for (auto _ : State) {
        // Reading again in each pass gives a new document, so no box can be left over from the
        // pass before.
        TDxfSourceDocument Doc(ReadDxf(Bytes, QStringLiteral("large.dxf")));
        TDxfSourceBlock& Model = Doc.ModelSpace();
        TDxfBox All;
        for (int I = 0; I < Model.Count(); ++I)
            All.Add(Model.Item(I).BoundingBox());
        benchmark::DoNotOptimize(All);
    }
}
BENCHMARK(OpenLargeFileWithEveryBox)->Unit(benchmark::kMillisecond);

void ExplodeInserts(benchmark::State& State)
{
    auto Db = std::make_unique<TDxfDatabase>(AcadVerR2000);
    Db->AddBlockRecord(QStringLiteral("COIL"), {1, 1, 0});
    const int Block = Db->FindBlockByName(QStringLiteral("COIL"));
    // Only indexes 0, 1 and 2 are used, so the block holds 7 lines, 7 circles and 6 arcs, with
    // neither texts nor polylines. I = 5 gives 2, an arc.
    for (int I = 0; I < 20; ++I)
        Db->AddEntity(Block, MixedEntity(I % 3 == 2 ? 2 : I % 2));
    // Inserts name their block by handle, not by index. It is copied here because Db is handed
    // over to the document later.
    const THandleStr BlockHandle = Db->Blocks[std::size_t(Block)].ObjHandle;
    const int Model = Db->ModelSpaceIndex();
    for (int I = 0; I < 10000; ++I) {
        TDbEntity E = Entity(AD_ENT_INSERT, "INSERT");
        TInsertData D;
        D.pt0 = {(I % 100) * 50.0, (I / 100) * 50.0, 0};
        D.xscale = 2;
        D.rotang = 0.1 * (I % 7);
        D.blockheaderobjhandle = BlockHandle;
        E.Data = D;
        Db->AddEntity(Model, std::move(E));
    }
    // The document takes ownership of the database; Db is empty from here on, and Space refers
    // into Doc.
    TDxfSourceDocument Doc(std::move(Db));
    TDxfSourceBlock& Space = Doc.ModelSpace();
    std::vector<TDbEntity> Parts;
    for (auto _ : State) {
        std::size_t Made = 0;
        for (int I = 0; I < Space.Count(); ++I) {
            // Clearing keeps the capacity, so later inserts can reuse the memory, and Made counts
            // each insert's parts once.
            Parts.clear();
            Space.Item(I).Explode(Parts);
            Made += Parts.size();
        }
        benchmark::DoNotOptimize(Made);
    }
}
BENCHMARK(ExplodeInserts)->Unit(benchmark::kMillisecond);

void LoadMappingFile(benchmark::State& State)
{
    QTemporaryDir Dir;
    const QString Name = Dir.filePath(QStringLiteral("ACAD.MAP"));
    QByteArray Text = "[System]\nApplication=ACAD\nImportScale=1\n[Color]\n";
    // The first number runs from 1 to 255 and then repeats, the second from 0 to 15. I = 300 gives
    // "import300=46,12".
    for (int I = 0; I < 1000; ++I)
        Text += "import" + QByteArray::number(I) + '=' + QByteArray::number(1 + I % 255) + ',' +
                QByteArray::number(I % 16) + '\n';
    QFile F(Name);
    // A short write counts as a failure too. After SkipWithError the loop below runs no pass, so a
    // partial file is never timed.
    if (!F.open(QIODevice::WriteOnly) || F.write(Text) != Text.size())
        State.SkipWithError("cannot write the mapping file");
    F.close();
    for (auto _ : State) {
        // A new map for each pass, so loading never starts from values already filled in.
        TAcadMapFileData Map;
        Map.LoadFromFile(Name);
        benchmark::DoNotOptimize(Map.ImportData().FColors);
    }
}
BENCHMARK(LoadMappingFile)->Unit(benchmark::kMillisecond);

} // namespace
