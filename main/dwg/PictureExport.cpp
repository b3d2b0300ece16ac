/*
 * Writes pictures, embedded objects and project logos as entities of the target drawing.
 * ExportPicture is the common path: it converts the object's corners, picks the layer and writes
 * either an OLE frame or a PNG file with an image entity. The logo block and the data field
 * picture go through it with a repositioned copy. They all share the export state, whose picture
 * counter numbers the files and whose logo handles must be set by CreateProjectLogoBlock before
 * InsertProjectLogo has anything to insert.
 */
#include "dwg/PictureExport.h"

#include "document/Drawing.h"
#include "dwg/ExchangeHelpers.h"
#include "dwg/ObjectExport.h"
#include "foundation/FileNames.h"
#include "symbols/DataField.h"
#include "symbols/DynBitPicture.h"
#include "symbols/OleObj.h"

#include <QFile>
#include <QImage>
#include <QSaveFile>

namespace {

// The container's saved stream: "BDOC", 1, the storage's size, the storage.
TByteArray ContainerStream(const TOleContainer& C)
{
    const QByteArray& S = C.Storage();
    TByteArray Out{'B', 'D', 'O', 'C', 1, 0, 0, 0};
    const quint32 N = quint32(S.size());
    // Low byte first, whatever the machine's own order: a storage of 4660 bytes (0x1234) gives 34
    // 12 00 00, and the storage itself begins at offset 12.
    for (int I = 0; I < 4; ++I)
        Out.push_back(uint8((N >> (8 * I)) & 0xFF));
    Out.insert(Out.end(), S.begin(), S.end());
    return Out;
}

// Picture N (from 1) beside the target file: its name and its path.
String PictureFileName(const String& TargetFile, int N)
{
    return GetFileNamePart(0, TargetFile) + QStringLiteral("_img%1.png").arg(N);
}
String PictureFilePath(const String& TargetFile, int N)
{
    return GetFileNamePart(4, TargetFile) + PictureFileName(TargetFile, N);
}

// Every failure is thrown, so ExportPicture can turn it into a warning and no image entity refers
// to a file that was not written.
void WritePictureFile(TDWGEntityList& EntityList, const TDynBitPicture& P, const TRectDouble& R,
                      double Z, const THandleStr& Layer)
{
    TExportState& S = ExportState();
    if (S.TargetFile.isEmpty())
        throw Exception(QStringLiteral("No file to write the picture beside"));
    const QImage Image = P.Graphic().Image();
    if (Image.isNull())
        throw Exception(QStringLiteral("The picture has no image"));
    const String Name = PictureFileName(S.TargetFile, S.Pictures + 1);
    const String Path = PictureFilePath(S.TargetFile, S.Pictures + 1);
    // QSaveFile replaces the target only on commit, so a failed save leaves no half-written
    // picture under this name.
    QSaveFile F(Path);
    if (!F.open(QIODevice::WriteOnly) || !Image.save(&F, "PNG") || !F.commit())
        throw Exception(QStringLiteral("Cannot write \"%1\": %2").arg(Path, F.errorString()));
    // Counted only after the commit: a failed picture leaves its number to the next one, and
    // RemoveWrittenPictureFiles can rely on 1 to Pictures being files that were written.
    ++S.Pictures;
    EntityList.AddImageFile(Name, Image.width(), Image.height(), R, Z, Layer);
}

} // namespace

// The paths are built again from TargetFile, so this has to run while it still holds the name the
// pictures were written under. With the counter back at 0 a second call removes nothing.
void RemoveWrittenPictureFiles()
{
    TExportState& S = ExportState();
    for (int N = 1; N <= S.Pictures; ++N)
        QFile::remove(PictureFilePath(S.TargetFile, N));
    S.Pictures = 0;
}

void ExportPicture(TDWGEntityList& EntityList, const TExtObj& ExtObj, bool AsDefinition)
{
    if (!ExtObj.ValidPicture())
        return;
    const T3DLongPoint Pos = ExtObj.Position();
    const TPoint3DDouble P1 = ToDrawingPoint3D(Pos.X, Pos.Y, Pos.Z);
    const TPoint3DDouble P2 =
        ToDrawingPoint3D(Pos.X + ExtObj.Width(), Pos.Y + ExtObj.Height(), Pos.Z);
    const TRectDouble R{P1.X, P2.Y, P2.X, P1.Y};
    const THandleStr Layer = ExportLayerHandle(0, AsDefinition);
    try {
        // An embedded object without a container, or with an empty one, writes nothing and gives
        // no warning.
        if (const auto* Ole = dynamic_cast<const TOleObj*>(&ExtObj)) {
            if (Ole->OleContainer() && !Ole->OleContainer()->Empty())
                EntityList.AddOle2Frame(ContainerStream(*Ole->OleContainer()), R, P1.Z, Layer);
        } else if (const auto* Pic = dynamic_cast<const TDynBitPicture*>(&ExtObj)) {
            WritePictureFile(EntityList, *Pic, R, P1.Z, Layer);
        }
    } catch (const Exception& E) {
        // One report at the end of the export, not a box per object.
        ExportState().Warn(QStringLiteral("Error saving OLE object\r\n") + E.Message());
    }
}

void CreateProjectLogoBlock(TACADDrawing& Drawing, const TDynBitPicture* Picture, int Number,
                            bool IsDxf)
{
    // Cleared before the picture is looked at, so a handle from an earlier export cannot survive
    // into one without this logo.
    String& Handle = ExportState().LogoBlocks.at(std::size_t(Number));
    Handle.clear();
    if (!Picture)
        return;
    Handle = Drawing.AddBlock(QStringLiteral("KVN_PROJECT_LOGO%1").arg(Number),
                              QStringLiteral("Project logo"), ToDrawingPoint3D(0, 0, 0));
    TDWGEntityList* Block = Drawing.BlockHeaderList()->EntityList();
    if (!IsDxf) {
        // A copy at the origin, so the project's logo keeps its place.
        std::unique_ptr<TDynBitPicture> AtOrigin(Picture->Copy());
        AtOrigin->SetPosition({0, 0, 0});
        ExportPicture(*Block, *AtOrigin, true);
    }
    // The end mark is also needed for the empty block of a DXF file; its handle is set, so inserts
    // still refer to it.
    Block->MarkBlockEnd();
}

void InsertProjectLogo(TDWGEntityList& EntityList, const T3DLongPoint& Position, Integer Height,
                       bool Visible, int Number)
{
    const TExportState& S = ExportState();
    const String& Handle = S.LogoBlocks.at(std::size_t(Number));
    if (Handle.isEmpty() || !S.Source)
        return;
    const TDynBitPicture* Logo = Number == 0 ? S.Source->Logo() : S.Source->Logo2();
    if (!Logo || Logo->Height() == 0)
        return;
    // One factor for both axes keeps the logo's proportions: a Height of 5000 for a logo 20000
    // high gives 0.25.
    const double Scale = double(Height) / Logo->Height();
    EntityList.AddInsert(Handle, ToDrawingPoint3D(Position.X, Position.Y, Position.Z), Scale, Scale,
                         0.0, ExportLayerHandle(0, false), false, Visible);
}

void ExportDataFieldPicture(TDWGEntityList& EntityList, TDataField& Field, bool AsDefinition)
{
    // The data function leaves the picture in the field's data pointer.
    if (Field.DataFunction)
        Field.DataFunction(String(), Field.Direction(), 0, nullptr, &Field);
    const auto* Picture = dynamic_cast<const TDynBitPicture*>(Field.DataPtr());
    if (!Picture || Picture->Width() <= 0 || Picture->Height() <= 0)
        return;
    // The size and position below are set on a copy, as the original belongs to the field's data
    // and may be shown elsewhere.
    const std::unique_ptr<TDynBitPicture> Copy(Picture->Copy());
    const Integer Height = Field.TextHeight(100);
    const Integer Dir = Field.Direction();
    // The text height limits the side that stands across the text direction. With Height 500 and a
    // picture of 2000 by 1000, direction 0 gives 1000 by 500; direction 900 gives a width of 500
    // and a height of 250.
    if (Dir == 0 || Dir == 1800) {
        Copy->SetHeight(Height);
        Copy->SetWidth(RoundExport(double(Height) * Picture->Width() / Picture->Height()));
    } else {
        Copy->SetWidth(Height);
        Copy->SetHeight(RoundExport(double(Height) * Picture->Height() / Picture->Width()));
    }
    Copy->SetPosition(
        Field.GetPicturePos(Field.Origin(), Field.Position(), Dir, Copy->Width(), Copy->Height()));
    // Field 15 uses logo block 0 and field 19 block 1. A turned logo goes out as a picture,
    // because InsertProjectLogo always inserts with rotation 0.
    const int No = Field.DataNo();
    if ((No == 15 || No == 19) && Dir == 0)
        InsertProjectLogo(EntityList, Copy->Position(), Height, Field.Visible(), No == 15 ? 0 : 1);
    else
        ExportPicture(EntityList, *Copy, AsDefinition);
}
