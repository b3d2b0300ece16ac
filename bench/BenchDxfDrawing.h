#pragma once

// The large drawing the DXF benchmarks read: 60 MB of ASCII DXF (R2000) with 480,000
// model-space entities (lines and 9,600 inserts with an attribute each), 5,000 blocks of four
// attribute definitions and 300 layers; and its binary DXF form.

#include "dxf/DxfIO.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>

// The drawing as the writer gives it.
inline QByteArray BenchLargeDxfBytes()
{
    auto Entity = [](int16 AType, const char* AKind, const THandleStr& ALayer) {
        TDbEntity E;
        E.Header.enttype = AType;
        E.KindName = QLatin1String(AKind);
        E.Header.entlayerobjhandle = ALayer;
        return E;
    };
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
        const int Index = int(Db.Blocks.size()) - 1;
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
    return WriteDxf(Db, false, Messages);
}

// The binary DXF form of an ASCII DXF file with two-byte group codes, as R2000 and later have
// them; what the value of a group code is follows the DXF reference's ranges.
inline QByteArray BenchBinaryDxf(const QByteArray& AAscii)
{
    QByteArray Out("AutoCAD Binary DXF\r\n\x1a\0", 22);
    Out.reserve(AAscii.size());
    const QList<QByteArray> Lines = AAscii.split('\n');
    auto Put = [&](const void* P, int N) { Out.append(static_cast<const char*>(P), N); };
    for (qsizetype I = 0; I + 1 < Lines.size(); I += 2) {
        const int C = Lines[I].trimmed().toInt();
        QByteArray V = Lines[I + 1];
        if (V.endsWith('\r'))
            V.chop(1);
        const qint16 Code = qint16(C);
        Put(&Code, 2);
        auto In = [C](std::initializer_list<std::pair<int, int>> Ranges) {
            for (const auto& [From, To] : Ranges)
                if (C >= From && C <= To)
                    return true;
            return false;
        };
        if (In({{10, 59}, {110, 149}, {210, 239}, {460, 469}, {1010, 1059}})) {
            const double D = V.trimmed().toDouble();
            Put(&D, 8);
        } else if (In({{60, 79}, {170, 179}, {270, 289}, {370, 389}, {400, 409}, {1060, 1070}})) {
            const qint16 N = qint16(V.trimmed().toInt());
            Put(&N, 2);
        } else if (In({{90, 99}, {420, 429}, {440, 459}, {1071, 1071}})) {
            const qint32 N = V.trimmed().toInt();
            Put(&N, 4);
        } else if (In({{160, 169}})) {
            const qint64 N = V.trimmed().toLongLong();
            Put(&N, 8);
        } else if (In({{290, 299}})) {
            Out.append(char(V.trimmed().toInt()));
        } else if (In({{310, 319}, {1004, 1004}})) {
            const QByteArray B = QByteArray::fromHex(V.trimmed());
            Out.append(char(B.size()));
            Out.append(B);
        } else {
            Out.append(V);
            Out.append('\0');
        }
    }
    return Out;
}

// The drawing and its binary form written into AFolder once (large.dxf, large_binary.dxf); a
// later call finds them there. False when a file cannot be written.
inline bool BenchWriteLargeDxf(const String& AFolder)
{
    const String Ascii = AFolder + QStringLiteral("/large.dxf");
    const String Binary = AFolder + QStringLiteral("/large_binary.dxf");
    if (QFileInfo::exists(Ascii) && QFileInfo::exists(Binary))
        return true;
    auto Write = [](const String& AName, const QByteArray& ABytes) {
        QFile F(AName);
        return F.open(QIODevice::WriteOnly) && F.write(ABytes) == ABytes.size();
    };
    const QByteArray Bytes = BenchLargeDxfBytes();
    return Write(Ascii, Bytes) && Write(Binary, BenchBinaryDxf(Bytes));
}
