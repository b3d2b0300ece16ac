/*
 * Presents a DXF database as a document, its blocks and their entities, and writes it back as DXF.
 * Open refuses DWG names, reads the file and gives the database to the document, which owns it;
 * Block then creates block objects on demand. A block keeps indices into the database's entity
 * list, and Item turns one into a light entity holding plain pointers to document and database.
 * Entities and blocks are therefore usable only while the document stays open. Block boxes are
 * cached in the document, so adding entities must drop the boxes and refresh the block's indices,
 * in the way AddPolyline3D does.
 */
#include "DxfSource.h"

#include "dxf/DxfIO.h"
#include "foundation/Language.h"
#include "platform/rtl/SysUtils.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace {

// A function-local static is built on first use, so the hook can be set even while other statics
// are still being initialised.
TDwgRefusalText& RefusalHook()
{
    static TDwgRefusalText Hook;
    return Hook;
}

// Entries that belong to a neighbour in the flat entity list and are not drawn as entities of
// their own. Refresh and BlockExtents both skip them; attributes and vertices are reached through
// Attributes and Vertices of the entity they follow.
bool IsSequencePart(const TDbEntity& E)
{
    const int T = E.Header.enttype;
    return T == AD_ENT_BLOCK || T == AD_ENT_VERTEX || T == AD_ENT_SEQEND || T == AD_ENT_ATTRIB;
}

// The last subclass marker of a proxy's tags: a dimension's kind.
String LastSubclass(const TDbEntity& E)
{
    String Last;
    for (const TDxfTag& T : E.ProxyTags)
        if (T.Code == 100)
            Last = T.Value;
    return Last;
}

// The last marker is the most specific one: a rotated dimension lists AcDbDimension,
// AcDbAlignedDimension and AcDbRotatedDimension, and the last names it. Plain AcDbDimension is the
// common base and tells no kind, so it falls through to group 70 like a missing marker.
String DimensionClass(const TDbEntity& E)
{
    const String Sub = LastSubclass(E);
    if (Sub.startsWith(QLatin1String("AcDb")) && Sub.endsWith(QLatin1String("Dimension")) &&
        Sub != QLatin1String("AcDbDimension"))
        return Sub;
    // R12 dimensions have no subclasses: the type in group 70.
    int Type = 0;
    // The low three bits hold the type and the higher ones are flags. The mask also keeps the
    // index within the eight names: 37 gives 5, AcDb3PointAngularDimension. Text that is no number
    // counts as 0, a rotated dimension.
    for (const TDxfTag& T : E.ProxyTags)
        if (T.Code == 70)
            Type = T.Value.trimmed().toInt() & 7;
    static const char* const Names[] = {"AcDbRotatedDimension",      "AcDbAlignedDimension",
                                        "AcDb2LineAngularDimension", "AcDbDiametricDimension",
                                        "AcDbRadialDimension",       "AcDb3PointAngularDimension",
                                        "AcDbOrdinateDimension",     "AcDbRotatedDimension"};
    return QLatin1String(Names[Type]);
}

// Kinds whose class follows from the name alone. POLYLINE, INSERT and DIMENSION are absent because
// ClassName has to look at their data first.
const std::map<QString, QString>& KindClasses()
{
    static const std::map<QString, QString> Map = {
        {"LINE", "AcDbLine"},
        {"ARC", "AcDbArc"},
        {"CIRCLE", "AcDbCircle"},
        {"POINT", "AcDbPoint"},
        {"LWPOLYLINE", "AcDbPolyline"},
        {"ATTRIB", "AcDbAttribute"},
        {"ATTDEF", "AcDbAttributeDefinition"},
        {"ELLIPSE", "AcDbEllipse"},
        {"MTEXT", "AcDbMText"},
        {"SOLID", "AcDbSolid"},
        {"TRACE", "AcDbTrace"},
        {"TEXT", "AcDbText"},
        {"VIEWPORT", "AcDbViewport"},
        {"SPLINE", "AcDbSpline"},
        {"REGION", "AcDbRegion"},
        {"3DFACE", "AcDbFace"},
        {"HATCH", "AcDbHatch"},
        {"LEADER", "AcDbLeader"},
        {"TOLERANCE", "AcDbTolerance"},
        {"OLE2FRAME", "AcDbOle2Frame"},
        {"IMAGE", "AcDbRasterImage"},
        {"BODY", "AcDbBody"},
        {"3DSOLID", "AcDb3dSolid"},
        {"MLINE", "AcDbMline"},
        {"RAY", "AcDbRay"},
        {"XLINE", "AcDbXline"},
        {"WIPEOUT", "AcDbWipeout"},
        {"SHAPE", "AcDbShape"},
    };
    return Map;
}

// $ACADVER to the file-type codes of the drawing information.
const std::map<QString, int>& AcadVerTypes()
{
    static const std::map<QString, int> Map = {
        {"AC1009", 1},  {"AC1012", 5},  {"AC1014", 9},  {"AC1015", 13}, {"AC1018", 25},
        {"AC1021", 37}, {"AC1024", 49}, {"AC1027", 61}, {"AC1032", 73},
    };
    return Map;
}

QVariant PointVariant(const TPoint3DDouble& P)
{
    return QVariantList{P.X, P.Y, P.Z};
}

} // namespace

// An empty function brings the default text back, since DwgRefusalText tests the hook before
// calling it.
void SetDwgRefusalText(TDwgRefusalText AText)
{
    RefusalHook() = std::move(AText);
}

String DwgRefusalText(const String& AFileName)
{
    if (RefusalHook())
        return RefusalHook()(AFileName);
    return TextNamingFile(GetLanguageText(62600), AFileName);
}

// Three cases: an empty text gives the file name alone, a text without "%s" gets the name appended
// after a space, and otherwise the name takes the placeholder's position. So "Cannot read" with
// "a.dwg" becomes "Cannot read a.dwg".
String TextNamingFile(const String& AText, const String& AFileName)
{
    if (!AText.contains(QLatin1String("%s")))
        return AText.isEmpty() ? AFileName : AText + u' ' + AFileName;
    return Format(AText, {AFileName});
}

// Judges by the part after the last dot, not by content: "plan.dxf.DWG" counts as DWG, and a DWG
// file renamed to .dxf gets past this test and on to the reader.
bool IsDwgFileName(const String& AFileName)
{
    const String Ext = QFileInfo(AFileName).suffix();
    return Ext.compare(QLatin1String("dwg"), Qt::CaseInsensitive) == 0 ||
           Ext.compare(QLatin1String("dwt"), Qt::CaseInsensitive) == 0;
}

// The positive codes are those of AcadVerTypes; the two negative ones are further DXF codes, which
// SaveAs writes as R12 because they are below 1.
bool IsDxfFileType(int AFileType)
{
    return AFileType == -5 || AFileType == -4 || AFileType == 1 || AFileType == 5 ||
           AFileType == 9 || AFileType == 13 || AFileType == 25 || AFileType == 37 ||
           AFileType == 49 || AFileType == 61 || AFileType == 73;
}

// The table is asked first, without regard to case or surrounding blanks. An older version such as
// "AC1006" is not in it but shares the prefix AC100, and is treated as R12 with code 1.
int FileTypeOfAcadVer(const String& AAcadVer)
{
    const auto It = AcadVerTypes().find(AAcadVer.trimmed().toUpper());
    if (It != AcadVerTypes().end())
        return It->second;
    // Files older than R12 carry the versions before AC1009.
    if (AAcadVer.startsWith(QLatin1String("AC100"), Qt::CaseInsensitive))
        return 1;
    return -1;
}

// ---- entity --------------------------------------------------------------------------------

TDxfSourceEntity::TDxfSourceEntity(TDxfSourceDocument* ADoc, const TDbEntity* AEntity, int ABlock,
                                   int AIndex)
    : FDoc(ADoc), FEntity(AEntity), FBlock(ABlock), FIndex(AIndex)
{}

// The import tells entities apart by these names. For the three kinds handled first the name
// depends on the data; the rest come from KindClasses, and a kind unknown there becomes a proxy.
String TDxfSourceEntity::ClassName() const
{
    const String& K = FEntity->KindName;
    if (K == QLatin1String("POLYLINE")) {
        const auto* P = std::get_if<TPLineData>(&FEntity->Data);
        // The flags are a bit set tested in this order, so other bits do not disturb the result: 9
        // (closed and 3-D) gives AcDb3dPolyline, 1 (closed only) gives AcDb2dPolyline. A POLYLINE
        // without its data counts as 2-D.
        const int Flags = P ? P->polyflag : 0;
        if (Flags & 8)
            return QStringLiteral("AcDb3dPolyline");
        if (Flags & 16)
            return QStringLiteral("AcDbPolygonMesh");
        if (Flags & 64)
            return QStringLiteral("AcDbPolyFaceMesh");
        return QStringLiteral("AcDb2dPolyline");
    }
    if (K == QLatin1String("INSERT")) {
        const auto* I = std::get_if<TInsertData>(&FEntity->Data);
        // One row and one column make an ordinary reference; more than one in either direction
        // makes the insert an array with a class of its own.
        if (I && (I->numrows > 1 || I->numcols > 1))
            return QStringLiteral("AcDbMInsertBlock");
        return QStringLiteral("AcDbBlockReference");
    }
    if (K == QLatin1String("DIMENSION"))
        return DimensionClass(*FEntity);
    const auto It = KindClasses().find(K);
    if (It != KindClasses().end())
        return It->second;
    return QStringLiteral("AcDbProxyEntity");
}

String TDxfSourceEntity::Handle() const
{
    return String::number(qulonglong(HandleFromStr(FEntity->Header.enthandle)), 16).toUpper();
}

String TDxfSourceEntity::Place() const
{
    return DxfEntityPlace(FDoc->FileName(), FEntity->Header);
}

String TDxfSourceEntity::Layer() const
{
    return FDoc->LayerName(FEntity->Header.entlayerobjhandle);
}

// Both a null handle and one that names no line type in the table end as "ByLayer", so the result
// is usable without a further check.
String TDxfSourceEntity::LineType() const
{
    if (IsNullHandle(FEntity->LineType))
        return QStringLiteral("ByLayer");
    const String Name = FDoc->LineTypeName(FEntity->LineType);
    return Name.isEmpty() ? QStringLiteral("ByLayer") : Name;
}

TPoint3DDouble TDxfSourceEntity::Extrusion() const
{
    const auto& E = FEntity->Header.extrusion;
    return {E[0], E[1], E[2]};
}

// An entity in a block is measured through its block's list, because the vertices of a polyline
// are separate entries after it. A made entity has index -1 and no such list, so it is measured by
// itself.
TDxfBox TDxfSourceEntity::BoundingBox() const
{
    if (FIndex >= 0)
        return EntityBox(*FDoc, FDoc->Database().Blocks[std::size_t(FBlock)], std::size_t(FIndex));
    return EntityBox(*FDoc, *FEntity);
}

// None means the database decoded the entity into a type of its own; Other means it is a proxy,
// but of a kind without an entry in this table.
TDxfProxyKind TDxfSourceEntity::ProxyKind() const
{
    if (!IsProxyEntityType(FEntity->Header.enttype))
        return TDxfProxyKind::None;
    static const std::map<QString, TDxfProxyKind> Kinds = {
        {"POINT", TDxfProxyKind::Point},         {"3DFACE", TDxfProxyKind::Face3D},
        {"DIMENSION", TDxfProxyKind::Dimension}, {"LEADER", TDxfProxyKind::Leader},
        {"TOLERANCE", TDxfProxyKind::Tolerance}, {"OLE2FRAME", TDxfProxyKind::Ole2Frame},
        {"IMAGE", TDxfProxyKind::Image},
    };
    const auto It = Kinds.find(FEntity->KindName);
    return It == Kinds.end() ? TDxfProxyKind::Other : It->second;
}

namespace {

// A value that is not a number counts as 0, so a damaged tag shifts a point and does not stop the
// import.
double TagReal(const TDxfTag& T)
{
    bool Ok = false;
    const double V = T.Value.trimmed().toDouble(&Ok);
    return Ok ? V : 0;
}

// The point of the tag at I (code c) with its c+10 and c+20 that follow.
TPoint3DDouble TagPoint(const std::vector<TDxfTag>& Tags, std::size_t I)
{
    // Starts with x from the tag itself; y and z stay 0 unless their tags follow directly. With
    // code 13, the tags 13=5, 23=7, 70=1 give (5, 7, 0): the 70 ends the search, so a coordinate
    // further on cannot be taken from another point.
    TPoint3DDouble P{TagReal(Tags[I]), 0, 0};
    const int C = Tags[I].Code;
    for (std::size_t J = I + 1; J < Tags.size() && J <= I + 2; ++J) {
        if (Tags[J].Code == C + 10)
            P.Y = TagReal(Tags[J]);
        else if (Tags[J].Code == C + 20)
            P.Z = TagReal(Tags[J]);
        else
            break;
    }
    return P;
}

} // namespace

// The first tag with the code decides; the default is returned only if there is none.
TPoint3DDouble TDxfSourceEntity::ProxyPoint(int ACode, const TPoint3DDouble& ADefault) const
{
    const auto& Tags = FEntity->ProxyTags;
    for (std::size_t I = 0; I < Tags.size(); ++I)
        if (Tags[I].Code == ACode)
            return TagPoint(Tags, I);
    return ADefault;
}

// Codes may repeat within one entity, and each occurrence starts a new point with its own y and z.
// File order is kept, so the result can serve as a path.
std::vector<TPoint3DDouble> TDxfSourceEntity::ProxyPoints(int ACode) const
{
    std::vector<TPoint3DDouble> Out;
    const auto& Tags = FEntity->ProxyTags;
    for (std::size_t I = 0; I < Tags.size(); ++I)
        if (Tags[I].Code == ACode)
            Out.push_back(TagPoint(Tags, I));
    return Out;
}

String TDxfSourceEntity::ProxyString(int ACode) const
{
    for (const TDxfTag& T : FEntity->ProxyTags)
        if (T.Code == ACode)
            return T.Value;
    return {};
}

// The first tag with the code settles the answer: if its text is no integer the default is
// returned and later tags of the same code are not tried.
int TDxfSourceEntity::ProxyInt(int ACode, int ADefault) const
{
    for (const TDxfTag& T : FEntity->ProxyTags)
        if (T.Code == ACode) {
            bool Ok = false;
            const int V = T.Value.trimmed().toInt(&Ok);
            return Ok ? V : ADefault;
        }
    return ADefault;
}

bool TDxfSourceEntity::IsBlockReference() const
{
    return FEntity->Header.enttype == AD_ENT_INSERT;
}

// An insert refers to its block by handle, a dimension names its block in the text of group 2. The
// result is empty for other kinds and for an insert whose handle finds no block.
String TDxfSourceEntity::BlockName() const
{
    if (const auto* I = std::get_if<TInsertData>(&FEntity->Data)) {
        const int B = FDoc->Database().FindBlockByHandle(I->blockheaderobjhandle);
        return B >= 0 ? FDoc->Database().Blocks[std::size_t(B)].Name : String();
    }
    if (ProxyKind() == TDxfProxyKind::Dimension)
        return DimensionBlock();
    return {};
}

// Being external is a property of the block, so the insert's block is looked up by name and asked.
// A missing block answers false here and an empty path in ExternalPath.
bool TDxfSourceEntity::IsExternalReference() const
{
    TDxfSourceBlock* B = IsBlockReference() ? FDoc->FindBlock(BlockName()) : nullptr;
    return B && B->IsXRef();
}

String TDxfSourceEntity::ExternalPath() const
{
    TDxfSourceBlock* B = IsBlockReference() ? FDoc->FindBlock(BlockName()) : nullptr;
    return B ? B->XRefPath() : String();
}

// Anything but an insert gets the identity. The rotation angle goes straight into cos and sin, so
// it must be in radians.
TDxfTransform TDxfSourceEntity::InsertTransform() const
{
    const auto* I = std::get_if<TInsertData>(&FEntity->Data);
    if (!I)
        return {};
    TPoint3DDouble Base;
    const int B = FDoc->Database().FindBlockByHandle(I->blockheaderobjhandle);
    if (B >= 0)
        Base = FDoc->Database().Blocks[std::size_t(B)].Base;
    const double C = std::cos(I->rotang), S = std::sin(I->rotang);
    // Base point off, scaled, rotated, moved to the insertion point in the insert's plane.
    TDxfTransform T;
    T.M = {C * I->xscale,
           -S * I->yscale,
           0,
           0,
           S * I->xscale,
           C * I->yscale,
           0,
           0,
           0,
           0,
           I->zscale,
           0};
    // The matrix has no translation yet, so this is the base point scaled and rotated, with its
    // sign turned. Example: base (10, 0, 0), scale 2, a quarter turn, insertion point (5, 5, 0).
    // Off is (0, -20, 0) and the translation (5, -15, 0), so block point (11, 0, 0) lands on (5,
    // 7, 0), two units from the insertion point.
    const TPoint3DDouble Off = T.ApplyVector({-Base.X, -Base.Y, -Base.Z});
    T.M[3] = Off.X + I->pt0.X;
    T.M[7] = Off.Y + I->pt0.Y;
    T.M[11] = Off.Z + I->pt0.Z;
    // The insertion point and the rotation are given in the plane of the extrusion, so the step to
    // world axes has to come last.
    return T.Then(TDxfTransform::Ocs(Extrusion()));
}

// Attributes are stored directly behind their insert, so the walk begins at the next index and
// ends at the first entry of another type. A made entity has no place in a list and yields none.
std::vector<TDxfSourceEntity> TDxfSourceEntity::Attributes() const
{
    std::vector<TDxfSourceEntity> Out;
    if (FIndex < 0 || !IsBlockReference())
        return Out;
    const auto& List = FDoc->Database().Blocks[std::size_t(FBlock)].Entities;
    for (std::size_t J = std::size_t(FIndex) + 1;
         J < List.size() && List[J].Header.enttype == AD_ENT_ATTRIB; ++J)
        Out.emplace_back(FDoc, &List[J], FBlock, int(J));
    return Out;
}

// Same walk as for attributes: the vertices must follow the polyline without a gap. The returned
// pointers lead into the database's own entities and are not owned by the caller.
std::vector<const TDbEntity*> TDxfSourceEntity::Vertices() const
{
    std::vector<const TDbEntity*> Out;
    if (FIndex < 0 || FEntity->Header.enttype != AD_ENT_POLYLINE)
        return Out;
    const auto& List = FDoc->Database().Blocks[std::size_t(FBlock)].Entities;
    for (std::size_t J = std::size_t(FIndex) + 1;
         J < List.size() && List[J].Header.enttype == AD_ENT_VERTEX; ++J)
        Out.push_back(&List[J]);
    return Out;
}

int TDxfSourceEntity::StandardScale() const
{
    const auto* V = EntityData<TViewportEntData>(*FEntity);
    return V ? V->StandardScale : 0;
}

// Paper height over view height: 100 on paper showing 200 of the drawing gives 0.5. Without
// viewport data, or with a view height of 0 that would divide by zero, the scale is 1.
double TDxfSourceEntity::CustomScale() const
{
    const auto* V = EntityData<TViewportEntData>(*FEntity);
    if (!V || V->viewheight == 0)
        return 1;
    return V->height / V->viewheight;
}

// A negative stacking value counts as on here but not as displayed in ViewportDisplayed, which
// asks for a value above 0. A value of 0 is neither.
bool TDxfSourceEntity::ViewportOn() const
{
    const auto* V = EntityData<TViewportEntData>(*FEntity);
    // Status bit 0x20000: switched off.
    return V && (V->statusflags & 0x20000) == 0 && V->stackval != 0;
}

bool TDxfSourceEntity::ViewportDisplayed() const
{
    const auto* V = EntityData<TViewportEntData>(*FEntity);
    return V && V->stackval > 0;
}

TPoint3DDouble TDxfSourceEntity::ViewCenter() const
{
    const auto* V = EntityData<TViewportEntData>(*FEntity);
    return V ? TPoint3DDouble{V->viewcenter.X, V->viewcenter.Y, 0} : TPoint3DDouble{};
}

// ---- block ---------------------------------------------------------------------------------

TDxfSourceBlock::TDxfSourceBlock(TDxfSourceDocument* ADoc, int ABlock) : FDoc(ADoc), FBlock(ABlock)
{
    Refresh();
}

// Keeps positions in the full list and not copies. For BLOCK, LINE, POLYLINE, VERTEX, SEQEND,
// CIRCLE the items become 1, 2 and 5, so Item(2) is the circle, whose Index is 5. It has to run
// again whenever the list changes, or new entities stay unseen.
void TDxfSourceBlock::Refresh()
{
    FItems.clear();
    const auto& List = FDoc->Database().Blocks[std::size_t(FBlock)].Entities;
    for (std::size_t I = 0; I < List.size(); ++I)
        if (!IsSequencePart(List[I]))
            FItems.push_back(int(I));
}

String TDxfSourceBlock::Name() const
{
    return FDoc->Database().Blocks[std::size_t(FBlock)].Name;
}

TPoint3DDouble TDxfSourceBlock::BasePoint() const
{
    return FDoc->Database().Blocks[std::size_t(FBlock)].Base;
}

// A drawing can have several paper spaces, while the database's index names one of them; the
// others are recognised by the start of their name, such as "*Paper_Space0".
bool TDxfSourceBlock::IsLayout() const
{
    return FBlock == FDoc->Database().ModelSpaceIndex() ||
           FBlock == FDoc->Database().PaperSpaceIndex() ||
           Name().startsWith(QLatin1String("*Paper_Space"), Qt::CaseInsensitive);
}

String TDxfSourceBlock::Handle() const
{
    return String::number(
               qulonglong(HandleFromStr(FDoc->Database().Blocks[std::size_t(FBlock)].ObjHandle)),
               16)
        .toUpper();
}

// Bit 4 of the block flags marks an external reference; XRefPath gives a path only if it is set.
bool TDxfSourceBlock::IsXRef() const
{
    return (FDoc->Database().Blocks[std::size_t(FBlock)].Flags & 4) != 0;
}

String TDxfSourceBlock::XRefPath() const
{
    return IsXRef() ? FDoc->Database().Blocks[std::size_t(FBlock)].XRefPath : String();
}

// The index counts the filtered items, while the entity returned carries its position in the full
// list, which Attributes, Vertices and BoundingBox need to find the entries after it.
TDxfSourceEntity TDxfSourceBlock::Item(int AIndex) const
{
    if (AIndex < 0 || AIndex >= Count())
        throw ERangeError(QStringLiteral("Entity index %1 out of range").arg(AIndex));
    const int I = FItems[std::size_t(AIndex)];
    return TDxfSourceEntity(
        FDoc, &FDoc->Database().Blocks[std::size_t(FBlock)].Entities[std::size_t(I)], FBlock, I);
}

// The position stays at the end once reached, so further calls keep returning false with an empty
// entity. The enumerator refers to the block, which must outlive it.
bool TDxfSourceBlock::TEnumerator::Next(std::optional<TDxfSourceEntity>& AEntity)
{
    if (FPos >= FBlock.Count()) {
        AEntity.reset();
        return false;
    }
    AEntity.emplace(FBlock.Item(FPos++));
    return true;
}

TDxfBox TDxfSourceBlock::Extents() const
{
    return FDoc->BlockExtents(FBlock);
}

// Appends a POLYLINE, one VERTEX for each three numbers and a SEQEND. Fifteen numbers give five
// vertices and seven new list entries, while Count grows by one. The entries must stay in this
// order, since Vertices reads what directly follows the polyline.
TDxfSourceEntity TDxfSourceBlock::AddPolyline3D(const std::vector<double>& ACoordinates)
{
    if (ACoordinates.size() % 3 != 0 || ACoordinates.size() < 6)
        throw EImportDWGError(QStringLiteral("A 3-D polyline needs whole points, at least two"));
    TDxfDatabase& Db = FDoc->Database();
    TDbEntity Poly;
    Poly.KindName = QStringLiteral("POLYLINE");
    Poly.Header.enttype = AD_ENT_POLYLINE;
    TPLineData P;
    // Bit 8 makes ClassName report a 3-D polyline; the 32 set on the vertices below marks them as
    // belonging to one.
    P.polyflag = 8;
    Poly.Data = P;
    // The index is noted before anything is appended, and the entity's address is taken from it
    // only after the last AddEntity, when the list no longer changes.
    const std::size_t First = Db.Blocks[std::size_t(FBlock)].Entities.size();
    Db.AddEntity(FBlock, Poly);
    for (std::size_t I = 0; I < ACoordinates.size(); I += 3) {
        TDbEntity V;
        V.KindName = QStringLiteral("VERTEX");
        V.Header.enttype = AD_ENT_VERTEX;
        TVertexData D;
        D.pt0 = {ACoordinates[I], ACoordinates[I + 1], ACoordinates[I + 2]};
        D.vertexflag = 32;
        V.Data = D;
        Db.AddEntity(FBlock, V);
    }
    TDbEntity End;
    End.KindName = QStringLiteral("SEQEND");
    End.Header.enttype = AD_ENT_SEQEND;
    Db.AddEntity(FBlock, End);
    // The cached boxes lack the new polyline, and so does the item list until Refresh has run.
    FDoc->InvalidateExtents(FBlock);
    Refresh();
    return TDxfSourceEntity(FDoc, &Db.Blocks[std::size_t(FBlock)].Entities[First], FBlock,
                            int(First));
}

// ---- document ------------------------------------------------------------------------------

std::unique_ptr<TDxfSourceDocument> TDxfSourceDocument::Open(const String& AFileName, bool)
{
    if (IsDwgFileName(AFileName))
        throw EInvalidDWGVersion(DwgRefusalText(AFileName));
    QFile F(AFileName);
    if (!F.open(QIODevice::ReadOnly))
        throw EInvalidDWGVersion(
            QStringLiteral("Cannot read \"%1\": %2").arg(AFileName, F.errorString()));
    try {
        return std::make_unique<TDxfSourceDocument>(ReadDxfFile(F, AFileName), AFileName);
    } catch (const Exception& E) {
        // The reader reads every version: what it cannot take is damaged.
        throw EDamagedDrawing(E.Message());
    }
}

// Block objects are not built here; the slots stay empty until Block asks for them. A tile mode of
// 0 means the drawing was saved with paper space active.
TDxfSourceDocument::TDxfSourceDocument(std::unique_ptr<TDxfDatabase> ADb, const String& AFileName)
    : FDb(std::move(ADb)), FFileName(AFileName)
{
    FBlocks.resize(FDb->Blocks.size());
    FActiveSpace = FDb->Header.TileMode == 0 ? 0 : 1;
}

TDxfSourceDocument::~TDxfSourceDocument() = default;

TDxfSourceBlock& TDxfSourceDocument::Block(int AIndex)
{
    if (AIndex < 0 || AIndex >= BlockCount())
        throw ERangeError(QStringLiteral("Block index %1 out of range").arg(AIndex));
    // The database may have gained blocks since the slots were made. Growing the list moves the
    // owning pointers but not the block objects, so references handed out earlier stay valid.
    if (FBlocks.size() < FDb->Blocks.size())
        FBlocks.resize(FDb->Blocks.size());
    auto& B = FBlocks[std::size_t(AIndex)];
    if (!B)
        B = std::make_unique<TDxfSourceBlock>(this, AIndex);
    return *B;
}

TDxfSourceBlock& TDxfSourceDocument::ModelSpace()
{
    const int I = FDb->ModelSpaceIndex();
    if (I < 0)
        throw EImportDWGError(QStringLiteral("The drawing has no model space"));
    return Block(I);
}

TDxfSourceBlock& TDxfSourceDocument::PaperSpace()
{
    const int I = FDb->PaperSpaceIndex();
    if (I < 0)
        throw EImportDWGError(QStringLiteral("The drawing has no paper space"));
    return Block(I);
}

// Returns null for an unknown name, unlike Block, ModelSpace and PaperSpace, which throw. The
// document keeps ownership of the block.
TDxfSourceBlock* TDxfSourceDocument::FindBlock(const String& AName)
{
    const int I = FDb->FindBlockByName(AName);
    return I < 0 ? nullptr : &Block(I);
}

std::vector<TDxfLayerInfo> TDxfSourceDocument::Layers() const
{
    std::vector<TDxfLayerInfo> Out;
    for (const TLayerData& L : FDb->Layers) {
        TDxfLayerInfo I;
        I.Name = L.Name;
        I.Color = L.Color;
        I.TrueColor = L.TrueColor;
        I.LineType = LineTypeName(L.linetypeobjhandle);
        I.LineWeight = L.LineWeight;
        // Frozen and locked are bits 1 and 4 of the layer flags, so 5 means both. Off has no bit:
        // it is a negative colour number, and Color keeps the sign, so a layer with -3 is off and
        // has colour 3.
        I.Frozen = (L.Flag & 1) != 0;
        I.Locked = (L.Flag & 4) != 0;
        I.Off = L.Color < 0;
        Out.push_back(I);
    }
    return Out;
}

std::vector<TDxfTextStyleInfo> TDxfSourceDocument::TextStyles() const
{
    std::vector<TDxfTextStyleInfo> Out;
    for (const TShapeFileData& S : FDb->Styles) {
        TDxfTextStyleInfo I;
        I.Name = S.Name;
        I.FontFile = S.File_;
        I.TypeFace = S.TypeFace.isEmpty() ? S.File_ : S.TypeFace;
        I.Bold = S.Bold;
        I.Italic = S.Italic;
        I.Height = S.height;
        I.WidthFactor = S.width;
        I.Oblique = S.angle;
        Out.push_back(I);
    }
    return Out;
}

std::vector<TDxfLayoutInfo> TDxfSourceDocument::Layouts() const
{
    std::vector<TDxfLayoutInfo> Out;
    for (const TDbLayout& L : FDb->Layouts) {
        // Supplied layouts are left out here and in ActiveLayout alike, so the active name is
        // never one missing from this list, apart from the fixed "Model".
        if (L.Supplied)
            continue;
        TDxfLayoutInfo I;
        I.Name = L.Layout.Name;
        I.TabOrder = L.Layout.taborder;
        I.BlockIndex = FDb->FindBlockByHandle(L.Layout.pspaceblockrec);
        I.Plot = L.Plot;
        Out.push_back(I);
    }
    return Out;
}

QStringList TDxfSourceDocument::RegisteredApplications() const
{
    QStringList Out;
    for (const TNamedRecordData& A : FDb->AppIds)
        Out << A.Name;
    return Out;
}

String TDxfSourceDocument::ActiveLayer() const
{
    return FDb->Header.CLayer.isEmpty() ? QStringLiteral("0") : FDb->Header.CLayer;
}

// In paper space the answer is the name of the first layout whose block is the current paper
// space; it is empty if none matches.
String TDxfSourceDocument::ActiveLayout() const
{
    if (FActiveSpace == 1)
        return QStringLiteral("Model");
    const int Paper = FDb->PaperSpaceIndex();
    for (const TDbLayout& L : FDb->Layouts)
        if (!L.Supplied && FDb->FindBlockByHandle(L.Layout.pspaceblockrec) == Paper)
            return L.Layout.Name;
    return {};
}

QVariant TDxfSourceDocument::GetVariable(const String& AName) const
{
    // Case and a leading "$" do not matter: "$ExtMin" is looked up as EXTMIN. An unknown name
    // falls through to an invalid QVariant, which callers can tell from a value of 0.
    String N = AName.toUpper();
    if (N.startsWith(u'$'))
        N.remove(0, 1);
    const THeaderVars& H = FDb->Header;
    if (N == QLatin1String("MEASUREMENT"))
        return int(H.Measurement);
    // Without saved extents the minimum is 1e20 and the maximum -1e20, the same inverted pair an
    // empty TDxfBox holds, so a test for maximum below minimum recognises them.
    if (N == QLatin1String("EXTMIN"))
        return PointVariant(H.HasExtMin ? H.extmin : TPoint3DDouble{1e20, 1e20, 1e20});
    if (N == QLatin1String("EXTMAX"))
        return PointVariant(H.HasExtMax ? H.extmax : TPoint3DDouble{-1e20, -1e20, -1e20});
    if (N == QLatin1String("VIEWCTR")) {
        // Inside a viewport's model space the viewport's own view centre counts.
        if (FMSpace && FActivePViewport >= 0 && FDb->PaperSpaceIndex() >= 0) {
            const auto& List = FDb->Blocks[std::size_t(FDb->PaperSpaceIndex())].Entities;
            if (std::size_t(FActivePViewport) < List.size())
                if (const auto* V =
                        EntityData<TViewportEntData>(List[std::size_t(FActivePViewport)]))
                    return PointVariant({V->viewcenter.X, V->viewcenter.Y, 0});
        }
        return PointVariant(H.viewcenter);
    }
    if (N == QLatin1String("ACADVER"))
        return H.AcadVer;
    if (N == QLatin1String("CLAYER"))
        return ActiveLayer();
    if (N == QLatin1String("TILEMODE"))
        return int(H.TileMode);
    return {};
}

int TDxfSourceDocument::OriginalFileType() const
{
    return FileTypeOfAcadVer(FDb->Header.AcadVer);
}

void TDxfSourceDocument::SaveAs(const String& AFileName, int AFileType)
{
    // Both the code and the name are checked, so DXF data is never written under a .dwg or .dwt
    // name.
    if (!IsDxfFileType(AFileType) || IsDwgFileName(AFileName))
        throw EInvalidDWGVersion(DwgRefusalText(AFileName));
    // Codes -5, -4 and 1 give R12. Messages of an earlier save are cleared first, so SaveMessages
    // speaks of the latest one.
    const bool R12 = AFileType <= 1;
    FSaveMessages.clear();
    const QByteArray Bytes = WriteDxf(*FDb, R12, FSaveMessages);
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failed or short
    // write leaves an existing drawing as it was.
    QSaveFile F(AFileName);
    if (!F.open(QIODevice::WriteOnly) || F.write(Bytes) != Bytes.size() || !F.commit())
        throw EImportDWGError(
            QStringLiteral("Cannot write \"%1\": %2").arg(AFileName, F.errorString()));
}

// Blocks, entities and references obtained before point into what is released here and must not be
// used again. Afterwards Closed is true, and calls that need the database are no longer allowed.
void TDxfSourceDocument::Close()
{
    FBlocks.clear();
    FBlockBoxes.clear();
    FDb.reset();
}

void TDxfSourceDocument::AddFrameToAcadBlock(const String& ABlockName, double AMinX, double AMinY,
                                             double AMaxX, double AMaxY)
{
    TDxfSourceBlock* B = FindBlock(ABlockName);
    if (!B)
        throw EImportDWGError(QStringLiteral("Block %1 not found").arg(ABlockName));
    // Five points for four corners: AddPolyline3D sets no closed flag, so the first corner is
    // repeated to draw the last side. The frame lies at z 0.
    B->AddPolyline3D(
        {AMinX, AMinY, 0, AMaxX, AMinY, 0, AMaxX, AMaxY, 0, AMinX, AMaxY, 0, AMinX, AMinY, 0});
}

// The box is worked out once and then taken from the cache until InvalidateExtents. Measuring an
// insert asks for the box of its block, so calls nest along with the inserts.
TDxfBox TDxfSourceDocument::BlockExtents(int ABlock)
{
    const auto It = FBlockBoxes.find(ABlock);
    if (It != FBlockBoxes.end())
        return It->second;
    // A block already being measured further up contains itself, directly or through others. An
    // empty box ends the recursion, which would otherwise never return.
    if (std::find(FBoxing.begin(), FBoxing.end(), ABlock) != FBoxing.end())
        return {};
    FBoxing.push_back(ABlock);
    TDxfBox Box;
    const TDbBlock& B = FDb->Blocks[std::size_t(ABlock)];
    // Attribute definitions are left out along with the sequence parts, so a block holding nothing
    // else gets an invalid box.
    for (std::size_t I = 0; I < B.Entities.size(); ++I)
        if (!IsSequencePart(B.Entities[I]) && B.Entities[I].KindName != QLatin1String("ATTDEF"))
            Box.Add(EntityBox(*this, B, I));
    FBoxing.pop_back();
    FBlockBoxes[ABlock] = Box;
    return Box;
}

void TDxfSourceDocument::InvalidateExtents(int)
{
    // Blocks that insert the changed one were measured with its old box.
    FBlockBoxes.clear();
}

// An unresolved handle falls back to layer "0", which DXF drawings have by convention.
// LineTypeName returns an empty text instead and leaves the fallback to its caller.
String TDxfSourceDocument::LayerName(const THandleStr& AHandle) const
{
    const int I = FDb->FindLayerByHandle(AHandle);
    return I < 0 ? QStringLiteral("0") : FDb->Layers[std::size_t(I)].Name;
}

String TDxfSourceDocument::LineTypeName(const THandleStr& AHandle) const
{
    const int I = FDb->FindLineTypeByHandle(AHandle);
    return I < 0 ? String() : FDb->LineTypes[std::size_t(I)].Name;
}
