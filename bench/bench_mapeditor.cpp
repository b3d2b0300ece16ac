// The mapping-file editor: a 50 MB ASCII DXF (500,000 entities, 5,000 blocks, 20,000 attribute
// definitions, 300 layers) read into the page lists beside the drawing source's own open of the
// same file, a map of 2,000 list names and 1,000 pairs saved and opened, and the marks of a
// 5,000-name drawing list after a drop.

#include "dxf/DxfIO.h"
#include "plugins/dxfimport/source/DxfSource.h"
#include "tools/mapeditor/core/ACadFetch.h"
#include "tools/mapeditor/core/MapDocument.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

TDbEntity Entity(int16 AType, const char* AKind, const THandleStr& ALayer)
{
    TDbEntity E;
    E.Header.enttype = AType;
    E.KindName = QLatin1String(AKind);
    E.Header.entlayerobjhandle = ALayer;
    return E;
}

// The drawing, written once into a folder that lives as long as the program.
const String& LargeDrawing()
{
    static QTemporaryDir Dir;
    static const String Name = [] {
        TDxfDatabase Db(AcadVerR2000);
        for (int L = 0; L < 300; ++L) {
            TLayerData Layer;
            Layer.Name = L % 3 ? QStringLiteral("L%1").arg(L) : String::number(L + 1);
            Layer.ObjHandle = Db.NewHandle();
            Layer.ownerobjhandle = Db.TableHandles[TDxfDatabase::tbLayer];
            Db.Layers.push_back(Layer);
        }
        std::vector<THandleStr> Blocks;
        for (int B = 0; B < 5000; ++B) {
            TDbBlock& Block = Db.AddBlockRecord(QStringLiteral("SYM%1").arg(B), {0, 0, 0});
            Blocks.push_back(Block.ObjHandle);
            const int Index = Db.FindBlockByName(QStringLiteral("SYM%1").arg(B));
            for (int A = 0; A < 4; ++A) {
                TDbEntity E = Entity(AD_ENT_ATTDEF, "ATTDEF", Db.Layers[0].ObjHandle);
                TAttDefData D;
                D.tag = QStringLiteral("TAG%1").arg((B * 4 + A) % 800);
                D.prompt = QStringLiteral("Prompt %1").arg(A);
                D.defaultval = A == 0 ? QStringLiteral("%%U") : QStringLiteral("x");
                D.TextData.height = 2.5;
                E.Data = D;
                Db.AddEntity(Index, std::move(E));
            }
        }
        const int Model = Db.ModelSpaceIndex();
        Db.Blocks[std::size_t(Model)].Entities.reserve(500000);
        for (int I = 0; Db.Blocks[std::size_t(Model)].Entities.size() < 480000; ++I) {
            const THandleStr Layer = Db.Layers[std::size_t(I % 300)].ObjHandle;
            if (I % 50 == 0) {
                TDbEntity E = Entity(AD_ENT_INSERT, "INSERT", Layer);
                TInsertData D;
                D.pt0 = {double(I % 700), double(I / 700), 0};
                D.attribsfollow = 1;
                D.blockheaderobjhandle = Blocks[std::size_t(I % 5000)];
                E.Data = D;
                Db.AddEntity(Model, std::move(E));
                TDbEntity A = Entity(AD_ENT_ATTRIB, "ATTRIB", Layer);
                TAttribData AD;
                AD.tag = QStringLiteral("TAG%1").arg(I % 800);
                AD.attval = QStringLiteral("-K%1").arg(I);
                AD.TextData.height = 2.5;
                A.Data = AD;
                Db.AddEntity(Model, std::move(A));
                Db.AddEntity(Model, Entity(AD_ENT_SEQEND, "SEQEND", Layer));
                continue;
            }
            TDbEntity E = Entity(AD_ENT_LINE, "LINE", Layer);
            E.Data = TLineData{{double(I % 700), double(I / 700), 0}, {I % 700 + 4.0, 2, 0}};
            Db.AddEntity(Model, std::move(E));
        }
        QStringList Messages;
        const QByteArray Bytes = WriteDxf(Db, false, Messages);
        const String File = Dir.filePath(QStringLiteral("large.dxf"));
        QFile F(File);
        if (!F.open(QIODevice::WriteOnly) || F.write(Bytes) != Bytes.size())
            return String();
        return File;
    }();
    return Name;
}

void SourceOpen(benchmark::State& State)
{
    const String& File = LargeDrawing();
    for (auto _ : State)
        benchmark::DoNotOptimize(TDxfSourceDocument::Open(File));
    State.counters["MB"] = double(QFile(File).size()) / 1e6;
}
BENCHMARK(SourceOpen)->Unit(benchmark::kMillisecond);

void DrawingIntoTheLists(benchmark::State& State)
{
    const String& File = LargeDrawing();
    std::size_t Names = 0;
    for (auto _ : State) {
        const mapeditor::TDrawingLists L = mapeditor::ReadDrawingLists(File);
        Names = L.Blocks.size() + std::size_t(L.Attributes.size() + L.Layers.size());
        benchmark::DoNotOptimize(Names);
    }
    State.counters["names"] = double(Names);
}
BENCHMARK(DrawingIntoTheLists)->Unit(benchmark::kMillisecond);

// A map of 2,000 list names over the three list pages and 1,000 pairs over the value pages.
void FillMap(mapeditor::TMapFormData& AData)
{
    int N = 0;
    for (mapeditor::TListMapping* L : {&AData.Blocks, &AData.Attributes, &AData.LayerDefs})
        for (int R = 0; R < L->ReceiverCount() && N < 2000; ++R) {
            QStringList Items;
            for (int I = 0; I < 35 && N < 2000; ++I, ++N)
                Items << QStringLiteral("NAME;%1").arg(N);
            L->SetItems(R, Items);
        }
    for (auto& Page : AData.Pages) {
        mapeditor::TMapRows Rows;
        for (int I = 0; I < 250; ++I)
            Rows.emplace_back(String::number(I), QStringLiteral("%1|Value").arg(I % 15));
        Page.SetMappingsImport(Rows);
    }
}

void SaveMap(benchmark::State& State)
{
    QTemporaryDir Dir;
    mapeditor::TMapFormData Data;
    FillMap(Data);
    mapeditor::TMapDocument Doc(Data);
    const String Name = Dir.filePath(QStringLiteral("big.map"));
    for (auto _ : State)
        Doc.SaveFile(Name, false);
}
BENCHMARK(SaveMap)->Unit(benchmark::kMillisecond);

void OpenMap(benchmark::State& State)
{
    QTemporaryDir Dir;
    const String Name = Dir.filePath(QStringLiteral("big.map"));
    {
        mapeditor::TMapFormData Data;
        FillMap(Data);
        mapeditor::TMapDocument Doc(Data);
        Doc.SaveFile(Name, false);
    }
    mapeditor::TMapFormData Data;
    mapeditor::TMapDocument Doc(Data);
    for (auto _ : State)
        Doc.OpenFile(Name);
}
BENCHMARK(OpenMap)->Unit(benchmark::kMillisecond);

void MarksAfterADrop(benchmark::State& State)
{
    mapeditor::TMapFormData Data;
    FillMap(Data);
    QStringList Names;
    for (int I = 0; I < 5000; ++I)
        Names << QStringLiteral("NAME;%1|Prompt").arg(I * 2);
    for (auto _ : State) {
        State.PauseTiming();
        Data.Blocks.SetFromItems(Names);
        State.ResumeTiming();
        // The drop, then the marks the window repaints from.
        Data.Blocks.DropFromDrawing({4001, 4003, 4999}, 0);
        Data.Blocks.UpdateDimming();
    }
}
BENCHMARK(MarksAfterADrop)->Unit(benchmark::kMillisecond);

} // namespace
