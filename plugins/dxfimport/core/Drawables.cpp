/*
 * Draws drawing entities into the host through the view's geometry sink. DrawableForEntity picks a
 * class by the entity's class name; attributes are set first, then ViewportDraw records the
 * entity, transforms its points to eye space, tests most kinds against the clip window and calls
 * the sink. Kinds without a direct host form are exploded into the current figure or into a
 * library type made for them, and the parts return through DrawEntitiesArray. Block references
 * choose their way in ImportMode. Sink, traits and KvnState are shared between entities, so
 * temporary changes have to be undone.
 */
#include "Drawables.h"

#include "CachedSearch.h"
#include "DrawableTraits.h"
#include "GsDevice.h"
#include "KvnContext.h"
#include "KvnGeometry.h"

#include "platform/rtl/SysUtils.h"
#include "plugins/base/ToolLanguage.h"

#include "libraries/automation/abi/AllSafe.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace dxfimport {

using namespace kvn;

namespace {

constexpr Word txHatchesNotImported = 65500;

// The position of a name is its kind number. The cases of DrawableForEntity and its range 21 to 30
// depend on it, so a name inserted in the middle would shift the kinds after it onto the wrong
// classes.
const char* const KindNames[] = {"AcDbLine",
                                 "AcDbArc",
                                 "AcDbPoint",
                                 "AcDbPolyline",
                                 "AcDb2dPolyline",
                                 "AcDbAttribute",
                                 "AcDbCircle",
                                 "AcDbEllipse",
                                 "AcDbMText",
                                 "AcDbPolygonMesh",
                                 "AcDbSolid",
                                 "AcDbText",
                                 "AcDbBlockReference",
                                 "AcDbAttributeDefinition",
                                 "AcDbViewport",
                                 "AcDbTrace",
                                 "AcDbMInsertBlock",
                                 "AcDbSpline",
                                 "AcDbRegion",
                                 "AcDbFace",
                                 "AcDbHatch",
                                 "AcDbRotatedDimension",
                                 "AcDbProxyEntity",
                                 "AcDbAlignedDimension",
                                 "AcDbDiametricDimension",
                                 "AcDbRadialDimension",
                                 "AcDb2LineAngularDimension",
                                 "AcDbLeader",
                                 "AcDbTolerance",
                                 "AcDbOrdinateDimension",
                                 "AcDbBody",
                                 "AcDbOle2Frame",
                                 "AcDbRasterImage"};

TOdPoint3D P3(const TPoint3DDouble& P)
{
    return TOdPoint3D::From(P);
}

// The points a circle or an arc is kept by: its centre and points along its sweep as the sink
// draws it (mirrored angles seen from below), so a flat arc of a large radius, whose centre lies
// far outside the window, stays.
TOdPoint3DArray RoundPoints(const TPoint3DDouble& ACentre, double ARadius, double AStart,
                            double AEnd, const TPoint3DDouble& AExtrusion,
                            const TOdGeMatrix3D& AMat)
{
    constexpr int Steps = 16;
    TOdPoint3DArray Pts{AMat.Transform(P3(ACentre))};
    // Angles are in radians. From 350 to 10 degrees the difference is -340, and adding 360 gives
    // the true sweep of 20. A difference of 0, which is also what a full circle leaves after fmod,
    // becomes a whole turn.
    double Sweep = std::fmod(AEnd - AStart, 2 * std::numbers::pi);
    if (Sweep <= 0)
        Sweep += 2 * std::numbers::pi;
    // Both ends are included, so 16 steps give 17 points and the array holds 18 with the centre.
    for (int I = 0; I <= Steps; ++I) {
        double A = AStart + Sweep * I / Steps;
        if (AExtrusion.Z < 0)
            A = std::numbers::pi - A;
        Pts.push_back(AMat.Transform(
            {ACentre.X + ARadius * std::cos(A), ACentre.Y + ARadius * std::sin(A), ACentre.Z}));
    }
    return Pts;
}

// Turns a record of another type into an exception that names the entity, so the drawing methods
// can use the reference without a test. It refers into the entity and is valid only as long as
// that is.
template <class T> const T& DataOf(const TDxfSourceEntity& AEntity)
{
    const T* D = EntityData<T>(AEntity.Db());
    if (!D)
        throw EImportDWGEntityError(QStringLiteral("Entity %1 %2 has no geometry")
                                        .arg(AEntity.ClassName(), AEntity.Handle()));
    return *D;
}

// "%n": two decimals with thousands separators.
String FormatN(double AValue)
{
    // The fixed locale keeps messages the same on any machine: 1234.5 gives 1,234.50.
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(AValue, 'f', 2);
}

TOdPoint3DArray Transformed(const TOdGeMatrix3D& AMat, const TOdPoint3DArray& APts)
{
    TOdPoint3DArray R;
    R.reserve(APts.size());
    for (const TOdPoint3D& P : APts)
        R.push_back(AMat.Transform(P));
    return R;
}

TOdVector3D Cross(const TOdVector3D& A, const TOdVector3D& B)
{
    return {A.Y * B.Z - A.Z * B.Y, A.Z * B.X - A.X * B.Z, A.X * B.Y - A.Y * B.X};
}

// The entity's parts; none when the explosion fails.
std::unique_ptr<TExplodedEntities> ExplodedParts(TGiContext& AContext,
                                                 const TDxfSourceEntity& AEntity)
{
    // Null means that the explosion threw, an empty list that it yielded nothing. Callers that
    // report a failure have to test for both.
    try {
        return AContext.ExplodeEntity(AEntity);
    } catch (const std::exception&) {
        return nullptr;
    }
}

// The entity's parts drawn through the view's drawables; false when there were none.
bool DrawExplodedParts(TKvnGiViewportDraw& AV, const TDxfSourceEntity& AEntity)
{
    const auto Parts = ExplodedParts(*AV.Context(), AEntity);
    if (!Parts)
        return false;
    AV.DrawEntitiesArray(*Parts);
    return Parts->Count() > 0;
}

} // namespace

int DrawableKindOf(const String& AEntityName)
{
    for (int I = 0; I < int(std::size(KindNames)); ++I)
        if (AEntityName == QLatin1String(KindNames[I]))
            return I;
    // Names compare exactly. 255 is no position in the table; DrawableForEntity sends it to the
    // exploding class together with splines.
    return 255;
}

std::unique_ptr<IDrawable> DrawableForEntity(const TDxfSourceEntity& AEntity)
{
    const int Kind = DrawableKindOf(AEntity.ClassName());
    switch (Kind) {
    case 0:
        return std::make_unique<TAcadLineDrw>(AEntity);
    case 1:
        return std::make_unique<TAcadArcDrw>(AEntity);
    case 2:
        return std::make_unique<TAcadPointDrw>(AEntity);
    case 3:
        return std::make_unique<TAcadLWPolylineDrw>(AEntity);
    case 4:
        return std::make_unique<TAcadPolylineDrw>(AEntity);
    case 6:
        return std::make_unique<TAcadCircleDrw>(AEntity);
    case 7:
        return std::make_unique<TAcadEllipseDrw>(AEntity);
    case 8:
        return std::make_unique<TAcadMTextDrw>(AEntity);
    case 10:
        return std::make_unique<TAcadSolidDrw>(AEntity);
    case 11:
        return std::make_unique<TAcadTextDrw>(AEntity);
    case 5:
        return std::make_unique<TAcadAttributeReferenceDrw>(AEntity);
    case 13:
        return std::make_unique<TAcadAttributeDrw>(AEntity);
    // A multiple insert shares the class of a plain block reference; ImportMode tells the two
    // apart by class name.
    case 12:
    case 16:
        return std::make_unique<TAcadBlockReferenceDrw>(AEntity);
    case 14:
        return std::make_unique<TAcadPViewportDrw>(AEntity);
    case 15:
        return std::make_unique<TAcadTraceDrw>(AEntity);
    case 19:
        return std::make_unique<TAcad3DFaceDrw>(AEntity);
    case 9:
        return std::make_unique<TAcadPolygonMeshDrw>(AEntity);
    case 18:
        return std::make_unique<TAcadRegionDrw>(AEntity);
    case 20:
        return std::make_unique<TAcadHatchDrw>(AEntity);
    case 17:
    case 255:
        return std::make_unique<TAcadUnsupportedDrw>(AEntity, Kind);
    default:
        // OLE frames and raster images are never drawn.
        if (Kind >= 21 && Kind <= 30)
            return std::make_unique<TAcadUnsupportedDrw>(AEntity, Kind);
        // Null for kinds 31 and 32, so callers have to test the result, as EntityInfoString does.
        return nullptr;
    }
}

String EntityInfoString(const TDxfSourceEntity& AEntity)
{
    if (const auto D = DrawableForEntity(AEntity))
        return D->GetInfoString();
    return GetEntityTypeName(AEntity) + u' ' + AEntity.Handle();
}

// ---- base -------------------------------------------------------------------------------------

TKvnGiViewportDraw& TAcadEntityDrw::KvnDraw(TOdGiViewportDraw& AV)
{
    auto* V = dynamic_cast<TKvnGiViewportDraw*>(&AV);
    if (!V)
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    return *V;
}

TOdGeMatrix3D TAcadEntityDrw::ModelToEye(TOdGiViewportDraw& AV)
{
    IOdGeMatrix3D M = std::make_shared<TOdGeMatrix3D>();
    AV.Viewport()->GetModelToEyeTransform(M);
    return *M;
}

bool TAcadEntityDrw::IsInsideLibtype(TGiContext& AContext) const
{
    // No current figure, or one that is not a library type, such as a page, counts as outside. The
    // answer selects how the mapping treats colour, line type and layer, and whether an entity may
    // be exploded in place.
    const auto& F = AContext.KvnState().CurrentFigure();
    return F && F.Query<kvn::IKvnLibType>();
}

void TAcadEntityDrw::SetAttributes(TGiDrawableTraits& ATraits)
{
    auto* T = dynamic_cast<TKvnGiDrawableTraits*>(&ATraits);
    if (!T)
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    const bool Inside = IsInsideLibtype(*T->Owner());
    T->SetColor({FEntity.ColorIndex(), FEntity.TrueColor()}, Inside);
    T->SetLineWeight(FEntity.LineWeight());
    T->SetLinetypeScale(FEntity.Db().Header.entltscale);
    T->SetLinetype(FEntity.LineType(), Inside);
    T->SetVisible(FEntity.Visible());
    // Last: the layer's values replace those the entity gave as by layer.
    T->SetLayer(FEntity.Layer(), Inside);
}

bool TAcadEntityDrw::WorldDraw(TOdGiWorldDraw& AV)
{
    // Tells the sink which entity the calls that follow belong to.
    if (auto* Sink = AV.Geometry()->ConveyorGeometry())
        Sink->CurrentDrawable = FEntity;
    return false;
}

// Draws nothing itself. Overrides call it first, so that the log, the statistics and the import
// state already name this entity if the drawing after it fails.
void TAcadEntityDrw::ViewportDraw(TOdGiViewportDraw& AV)
{
    TKvnGiViewportDraw& V = KvnDraw(AV);
    TGiContext& Ctx = *V.Context();
    if (LogLevel() == 9)
        Ctx.InfoMsg(QStringLiteral("Importing ") + GetInfoString());
    if (Ctx.OnStatInfo) {
        Ctx.AddStatInfo(QStringLiteral("Entities"), 1);
        Ctx.AddStatInfo(FEntity.ClassName(), 1);
    }
    Ctx.ImportState =
        MakeImportState(&FEntity.Db(), QStringLiteral("TACadEntityDrw.ViewportDraw()"), {});
    // Set here as well as in WorldDraw, because attribute references drawn by their block reach
    // ViewportDraw without a WorldDraw call.
    if (auto* Sink = AV.Geometry()->ConveyorGeometry())
        Sink->CurrentDrawable = FEntity;
}

String TAcadEntityDrw::GetInfoString() const
{
    String S = FEntity.ClassName() + u' ' + FEntity.Handle();
    if (FEntity.ColorIndex() == 1)
        S += QStringLiteral(" Red");
    return S;
}

String TAcadEntityDrw::EntityNameStr() const
{
    // AcDbSpline gives Spline; a name without the prefix is used whole.
    const String N = FEntity.ClassName();
    return N.startsWith(QLatin1String("AcDb")) ? N.mid(4) : N;
}

bool TAcadEntityDrw::CheckClippingBoundingBox(TKvnGiViewportDraw& AViewportDraw,
                                              const TOdGeMatrix3D& AMat)
{
    const TDxfBox B = FEntity.BoundingBox();
    const TOdPoint3D Lo = AMat.Transform(P3(B.Min)), Hi = AMat.Transform(P3(B.Max));
    // A box at the 1e20 limits was never filled, and one without width cannot be judged either.
    // Both answer false and leave the decision to the point test: a vertical line, whose box has
    // Hi.X equal to Lo.X, goes that way.
    const bool Valid = Hi.X > -1e20 && Hi.Y > -1e20 && Hi.Z > -1e20 && Lo.X < 1e20 && Lo.Y < 1e20 &&
                       Lo.Z < 1e20 && Hi.X > Lo.X;
    if (!Valid)
        return false;
    const TOdGiViewport* VP = AViewportDraw.Viewport();
    return VP->OutsideClipRect(Lo, true) || VP->OutsideClipRect(Hi, true);
}

bool TAcadEntityDrw::CheckPointsClipping(TKvnGiViewportDraw& AViewportDraw,
                                         const TOdPoint3DArray& APts, const TOdGeMatrix3D& AMat)
{
    TGiContext& Ctx = *AViewportDraw.Context();
    // NoClipping wins over the box test as well as the point test.
    if (Ctx.Mapping()->AdjustedMapping().NoClipping)
        return false;
    if (CheckClippingBoundingBox(AViewportDraw, AMat))
        return true;
    // Without points the box alone decides; MText uses this by passing an empty list.
    if (APts.empty())
        return false;
    // With clipping off in the map file the test does not go away: it falls back to the outer
    // limits.
    const bool Outer = ClipOuterLimitsOnly() || !Ctx.Mapping()->MapFileData()->Clipping;
    // One point inside keeps the entity.
    for (const TOdPoint3D& P : APts)
        if (!AViewportDraw.Viewport()->OutsideClipRect(P, Outer)) {
            // A side effect of the test: a kept point off the zero plane marks the loaded drawing
            // as having Z coordinates. The loop ends at the first point inside, so later points
            // are not looked at.
            if (P.Z != 0 && Ctx.LoadedDrawingInfo)
                Ctx.LoadedDrawingInfo->ZCoordinates = true;
            return false;
        }
    Ctx.AddClippingWarning(FEntity);
    return true;
}

void TAcadUnsupportedDrw::ViewportDraw(TOdGiViewportDraw& AV)
{
    TAcadEntityDrw::ViewportDraw(AV);
    TKvnGiViewportDraw& V = KvnDraw(AV);
    // A dimension without its block that its definition points cannot draw is left out and
    // told, not kept as an empty symbol nobody sees.
    if (FEntity.ProxyKind() == TDxfProxyKind::Dimension &&
        !V.Context()->AcadDocument()->FindBlock(FEntity.DimensionBlock())) {
        // This explosion is only a trial. Its parts are dropped, and the drawing below explodes
        // the entity again.
        const auto Parts = ExplodedParts(*V.Context(), FEntity);
        if (!Parts || Parts->Count() == 0) {
            V.Context()->WarningMsg(
                QStringLiteral("Dimension %1 (%2) left out: its definition points draw nothing")
                    .arg(FEntity.Handle(), FEntity.ClassName()),
                {}, wkErrorWasIgnored);
            return;
        }
    }
    // Inside a library type the parts join the figure being built. On a page they get a library
    // type and a symbol of their own, so the entity stays one object.
    if (IsInsideLibtype(*V.Context()))
        DrawExplodedIntoFigure(V);
    else
        DrawExplodedAsNewLibType(V);
}

void TAcadHatchDrw::ViewportDraw(TOdGiViewportDraw& AV)
{
    TGiContext& Ctx = *KvnDraw(AV).Context();
    // Returns before the base ViewportDraw, so a hatch left out is not counted in the statistics.
    if (!Ctx.Mapping()->MapFileData()->ImportHatchesExploded) {
        // A hatch left out is told, so nobody takes it for lost or clipped.
        Ctx.WarningMsg(GetKvnString(txHatchesNotImported), {}, wkUndefined);
        return;
    }
    TAcadUnsupportedDrw::ViewportDraw(AV);
}

// Differs from the base version in the warning about the line limit; a failed explosion and an
// empty one both give false.
bool TAcadHatchDrw::DrawExplodedIntoFigure(TKvnGiViewportDraw& AV)
{
    const auto Parts = ExplodedParts(*AV.Context(), FEntity);
    if (!Parts)
        return false;
    // The source stops at the cap, so a pattern that reaches it has lost lines.
    if (std::size_t(Parts->Count()) >= MaxHatchLines)
        AV.Context()->WarningMsgFmt(QStringLiteral("Hatch %s has more than %d pattern lines"),
                                    {TVarRec(FEntity.Handle()), TVarRec(int(MaxHatchLines))},
                                    wkUndefined);
    AV.DrawEntitiesArray(*Parts);
    return Parts->Count() > 0;
}

void TAcadRegionDrw::ViewportDraw(TOdGiViewportDraw& AV)
{
    TAcadEntityDrw::ViewportDraw(AV);
    TKvnGiViewportDraw& V = KvnDraw(AV);
    // A region's graphics are its modeller data, which no explosion here reads.
    std::unique_ptr<TExplodedEntities> Parts;
    // An exception and an empty result end alike: one warning, and the import goes on with the
    // next entity.
    try {
        Parts = V.Context()->ExplodeEntity(FEntity);
    } catch (const std::exception&) {
        Parts.reset();
    }
    if (!Parts || Parts->Count() == 0) {
        V.Context()->WarningMsg(QStringLiteral("Error reading AcDbRegion ") + FEntity.Handle(), {},
                                wkErrorWasIgnored);
        return;
    }
    V.DrawEntitiesArray(*Parts);
}

void TAcadPolygonMeshDrw::ViewportDraw(TOdGiViewportDraw& AV)
{
    TAcadEntityDrw::ViewportDraw(AV);
    TKvnGiViewportDraw& V = KvnDraw(AV);
    // An explosion that throws is left to the caller here. The list itself is never null, so it
    // can be used without a test.
    const auto Parts = V.Context()->ExplodeEntity(FEntity);
    V.DrawEntitiesArray(*Parts);
}

// ---- geometric kinds --------------------------------------------------------------------------

void TAcadLineDrw::ViewportDraw(TOdGiViewportDraw& AV)
{
    TAcadEntityDrw::ViewportDraw(AV);
    const auto& D = DataOf<TLineData>(FEntity);
    const TOdGeMatrix3D M = ModelToEye(AV);
    const TOdPoint3DArray Pts = Transformed(M, {P3(D.pt0), P3(D.pt1)});
    if (CheckPointsClipping(KvnDraw(AV), Pts, M))
        return;
    // The fill type is a state of the sink that outlasts the call, so a shape sets its own before
    // drawing; otherwise a line after a solid would take over the filled type.
    AV.Geometry()->SetCurrentFillType(FillTypeNotFilled);
    AV.Geometry()->PolygonDC(Pts, 0);
}

void TAcadCircleDrw::ViewportDraw(TOdGiViewportDraw& AV)
{
    TAcadEntityDrw::ViewportDraw(AV);
    const auto& D = DataOf<TCircleData>(FEntity);
    const TOdGeMatrix3D M = ModelToEye(AV);
    const TOdPoint3D C = M.Transform(P3(D.pt0));
    if (CheckPointsClipping(
            KvnDraw(AV),
            RoundPoints(D.pt0, D.radius, 0, 2 * std::numbers::pi, FEntity.Extrusion(), M), M))
        return;
    // A start and end angle of 0 stand for the full circle; arcs use the same call with their real
    // angles.
    AV.Geometry()->CircleDC(C, M.Transform(D.radius), 0, 0, P3(FEntity.Extrusion()), {});
}

void TAcadArcDrw::ViewportDraw(TOdGiViewportDraw& AV)
{
    TAcadEntityDrw::ViewportDraw(AV);
    const auto& D = DataOf<TArcData>(FEntity);
    const TOdGeMatrix3D M = ModelToEye(AV);
    const TOdPoint3D C = M.Transform(P3(D.pt0));
    // The points follow the sweep from start to end angle, so the part of the circle that the arc
    // does not cover cannot keep it in the window.
    if (CheckPointsClipping(KvnDraw(AV),
                            RoundPoints(D.pt0, D.radius, D.stang, D.endang, FEntity.Extrusion(), M),
                            M))
        return;
    AV.Geometry()->CircleDC(C, M.Transform(D.radius), D.stang, D.endang, P3(FEntity.Extrusion()),
                            {});
}

String TAcadArcDrw::GetInfoString() const
{
    // Looks at the record without DataOf, which would throw: the info string also goes into log
    // and error texts and has to work for an entity without geometry.
    const auto* D = std::get_if<TArcData>(&FEntity.Db().Data);
    if (!D)
        return TAcadEntityDrw::GetInfoString();
    return TAcadEntityDrw::GetInfoString() + QStringLiteral("   C=(") + FormatN(D->pt0.X) + u',' +
           FormatN(D->pt0.Y) + u',' + FormatN(D->pt0.Z) + QStringLiteral(") R=") +
           String::number(D->radius, 'g', 15);
}

void TAcadEllipseDrw::ViewportDraw(TOdGiViewportDraw& AV)
{
    TAcadEntityDrw::ViewportDraw(AV);
    const auto& D = DataOf<TEllipseData>(FEntity);
    const TOdGeMatrix3D M = ModelToEye(AV);
    const TOdVector3D Normal = P3(FEntity.Extrusion());
    const TOdVector3D Major = P3(D.pt1offset);
    // The file gives the major axis and a ratio; the minor axis is perpendicular to it in the
    // ellipse's plane. Normal (0,0,1), major (4,0,0) and ratio 0.5 give the cross product (0,4,0)
    // and the minor axis (0,2,0).
    const TOdVector3D Minor = Cross(Normal, Major) * D.minortomajorration;
    const double S = M.GetScale();
    // The centre takes the whole transform, while the axes are offsets from it and are only
    // scaled; moving them too would falsify their lengths.
    AV.Geometry()->EllipseDC(M.Transform(P3(D.pt0)), M.TransformVector(Normal), Minor * S,
                             Major * S, D.minortomajorration, D.startparam, D.endparam);
}

void TAcadPointDrw::ViewportDraw(TOdGiViewportDraw& AV)
{
    TAcadEntityDrw::ViewportDraw(AV);
    const TOdGeMatrix3D M = ModelToEye(AV);
    // The position is read straight from group code 10, as there is no typed record for points
    // here.
    const TOdPoint3D P = M.Transform(P3(FEntity.ProxyPoint(10)));
    if (CheckPointsClipping(KvnDraw(AV), {P}, M))
        return;
    AV.Geometry()->PointDC(P, P3(FEntity.Extrusion()), FEntity.Db().Header.entthickness);
}

void TAcadSolidDrw::ViewportDraw(TOdGiViewportDraw& AV)
{
    TAcadEntityDrw::ViewportDraw(AV);
    const auto& D = DataOf<TSolidData>(FEntity);
    // The source's third and fourth corners exchanged give the outline order.
    const TOdPoint3DArray Pts =
        Transformed(ModelToEye(AV), {P3(D.pt0), P3(D.pt1), P3(D.pt3), P3(D.pt2)});
    AV.Geometry()->SetCurrentFillType(FillTypeFilled);
    AV.Geometry()->PolygonDC(Pts, 0);
}

void TAcadTraceDrw::ViewportDraw(TOdGiViewportDraw& AV)
{
    TAcadEntityDrw::ViewportDraw(AV);
    const auto& D = DataOf<TSolidData>(FEntity);
    TOdPoint3DArray Pts = Transformed(ModelToEye(AV), {P3(D.pt0), P3(D.pt1), P3(D.pt2), P3(D.pt3)});
    if (Pts[2] == Pts[3])
        Pts.resize(2);
    else
        std::swap(Pts[2], Pts[3]);
    AV.Geometry()->SetCurrentFillType(FillTypeFilled);
    AV.Geometry()->PolygonDC(Pts, 0);
}

void TAcad3DFaceDrw::ViewportDraw(TOdGiViewportDraw& AV)
{
    TAcadEntityDrw::ViewportDraw(AV);
    const TOdGeMatrix3D M = ModelToEye(AV);
    TOdPoint3DArray C;
    // Group codes 10 to 13 hold the four corners in outline order, so nothing is exchanged here.
    for (int Code = 10; Code <= 13; ++Code)
        C.push_back(M.Transform(P3(FEntity.ProxyPoint(Code))));
    if (CheckPointsClipping(KvnDraw(AV), C, M))
        return;
    AV.Geometry()->SetCurrentFillType(FillTypeNotFilled);
    // Bit n hides the edge from corner n to the next one. With the value 2, edge 1 is hidden:
    // corners 0 and 1 make the first line, corners 2, 3 and 0 the second. With 15 nothing is
    // drawn.
    const int Invisible = FEntity.Face3DInvisibleEdges();
    // Each run of visible edges is one open line; a run does not wrap from edge 3 to edge 0.
    TOdPoint3DArray Run;
    for (int Edge = 0; Edge < 4; ++Edge) {
        if (Invisible & (1 << Edge)) {
            if (!Run.empty())
                AV.Geometry()->PolygonDC(Run, 0);
            Run.clear();
            continue;
        }
        // A new run needs its start corner once; after that an edge adds only its end corner.
        if (Run.empty())
            Run.push_back(C[std::size_t(Edge)]);
        Run.push_back(C[std::size_t((Edge + 1) % 4)]);
    }
    if (!Run.empty())
        AV.Geometry()->PolygonDC(Run, 0);
}

void DrawPolylinePoints(TAcadEntityDrw& ADrawable, TOdGiViewportDraw& AV, TOdPoint3DArray APoints,
                        bool AClosed, double AWidth)
{
    // Closing is done by repeating the first point, so the sink receives a plain point list and
    // needs no closed flag. An empty list stays empty, as it has no front to copy.
    if (AClosed && !APoints.empty())
        APoints.push_back(APoints.front());
    auto* V = dynamic_cast<TKvnGiViewportDraw*>(&AV);
    if (!V)
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    IOdGeMatrix3D M = std::make_shared<TOdGeMatrix3D>();
    AV.Viewport()->GetModelToEyeTransform(M);
    const TOdPoint3DArray Pts = Transformed(*M, APoints);
    // The width is in drawing units like the points and has to grow with them: a width of 2 at
    // scale 10 becomes 20.
    const double Width = AWidth != 0 ? AWidth * M->GetScale() : 0;
    if (ADrawable.CheckPointsClipping(*V, Pts, *M))
        return;
    AV.Geometry()->SetCurrentFillType(FillTypeNotFilled);
    AV.Geometry()->PolygonDC(Pts, Width);
}

void TAcadLWPolylineDrw::SetAttributes(TGiDrawableTraits& ATraits)
{
    TAcadEntityDrw::SetAttributes(ATraits);
    // The base method does not set the thickness, so it is added here from the entity's header.
    ATraits.SetThickness(FEntity.Db().Header.entthickness);
}

void TAcadLWPolylineDrw::ViewportDraw(TOdGiViewportDraw& AV)
{
    TAcadEntityDrw::ViewportDraw(AV);
    const auto& D = DataOf<TLWPlineData>(FEntity);
    TOdPoint3DArray Pts;
    for (const TLWPLinePoint& P : D.Points) {
        // A bulge turns the segment after its vertex into an arc, which a list of points cannot
        // carry. One bulge is enough to explode the whole polyline, and the points collected so
        // far are dropped.
        if (P.Bulge != 0) {
            DrawExploded(KvnDraw(AV));
            return;
        }
        // The vertices have no Z of their own; the polyline's elevation serves for each of them.
        Pts.push_back({P.X, P.Y, D.elevation});
    }
    // The database keeps the file's closed bit as 0x200.
    DrawPolylinePoints(*this, AV, std::move(Pts), (D.Flag & 0x200) != 0, D.constantwidth);
}

void TAcadLWPolylineDrw::DrawExploded(TKvnGiViewportDraw& AV)
{
    TGiContext& Ctx = *AV.Context();
    if (LogLevel() != 0)
        Ctx.WarningMsgFmt(QStringLiteral("LWPolyline %s is imported exploded"),
                          {TVarRec(FEntity.Handle())}, wkUndefined);
    // The drawing happens inside this condition and has to stay its first operand: behind the log
    // level test, nothing would be drawn with logging off.
    if (!DrawExplodedParts(AV, FEntity) && LogLevel() != 0)
        Ctx.WarningMsgFmt(QStringLiteral("Unable to explode LWPolyline %s"),
                          {TVarRec(FEntity.Handle())}, wkUndefined);
}

void TAcadPolylineDrw::SetAttributes(TGiDrawableTraits& ATraits)
{
    TAcadEntityDrw::SetAttributes(ATraits);
    ATraits.SetThickness(FEntity.Db().Header.entthickness);
}

void TAcadPolylineDrw::ViewportDraw(TOdGiViewportDraw& AV)
{
    TAcadEntityDrw::ViewportDraw(AV);
    const auto& D = DataOf<TPLineData>(FEntity);
    TOdPoint3DArray Pts;
    // The vertices are entities of their own. One with another kind of record is skipped, and the
    // polyline's z1 is added to the Z of the others.
    for (const TDbEntity* V : FEntity.Vertices())
        if (const auto* Vx = std::get_if<TVertexData>(&V->Data))
            Pts.push_back({Vx->pt0.X, Vx->pt0.Y, Vx->pt0.Z + D.z1});
    // Bulges are not read: arc segments come out straight.
    DrawPolylinePoints(*this, AV, std::move(Pts), (D.polyflag & 1) != 0, D.StartWidth);
}

void TAcadPViewportDrw::ViewportDraw(TOdGiViewportDraw& AV)
{
    TAcadEntityDrw::ViewportDraw(AV);
    const auto& D = DataOf<TViewportEntData>(FEntity);
    const double CX = D.cen.X, CY = D.cen.Y, CZ = D.cen.Z, W = D.width / 2, H = D.height / 2;
    // The centre with half the width and height gives the corners; the first is repeated as the
    // fifth to close the frame. A 10 by 4 viewport at (0,0) runs from (-5,2) over (5,2), (5,-2)
    // and (-5,-2) back to (-5,2).
    const TOdPoint3DArray Pts = Transformed(ModelToEye(AV), {{CX - W, CY + H, CZ},
                                                             {CX + W, CY + H, CZ},
                                                             {CX + W, CY - H, CZ},
                                                             {CX - W, CY - H, CZ},
                                                             {CX - W, CY + H, CZ}});
    try {
        // Replaces the line type that SetAttributes took from the entity. A failure in this block
        // costs only the frame, not the rest of the import.
        KvnDraw(AV).Context()->DrawableTraits().SetLinetype(QStringLiteral("DASHED"), false);
        AV.Geometry()->SetCurrentFillType(FillTypeNotFilled);
        AV.Geometry()->PolygonDC(Pts, 0);
    } catch (const std::exception&) {
    }
}

// ---- explosion --------------------------------------------------------------------------------

bool TAcadEntityDrw::DrawExplodedIntoFigure(TKvnGiViewportDraw& AV)
{
    return DrawExplodedParts(AV, FEntity);
}

// Makes a library type with a symbol on the current page, makes that type the current figure and
// draws the entity's parts into it. The calls in between find the new type through the shared
// KvnState, which is why the state is saved first and restored on the way out.
void TAcadEntityDrw::DrawExplodedAsNewLibType(TKvnGiViewportDraw& AV)
{
    TGiContext& Ctx = *AV.Context();
    auto* Geometry = dynamic_cast<TKvnGiViewportGeometry*>(AV.Geometry());
    if (!Geometry)
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    TKvnState& State = Ctx.KvnState();
    const KvnPtr<IKvnPage> Page = State.CurrentPage();
    // Tested before SaveState, so this exception leaves no state to restore.
    if (!Page)
        throw EImportDWGError(GetInfoString() + QStringLiteral(": no page for its symbol"));
    State.SaveState();
    // A failure part way must not leave later entities in this library type.
    struct TRestore {
        TKvnState& S;
        TKvnGiViewportGeometry& G;
        ~TRestore()
        {
            // The symbol is cleared before RestoreState; in the other order, clearing would wipe
            // the symbol that the restored state brings back.
            G.SetCurrentlyExplodingBlockReferenceToNewBlock(false);
            S.SetCurrentSymbol({});
            S.SetCurrentSymbolIsTemp(false);
            S.RestoreState();
        }
    } Restore{State, *Geometry};
    const safe::IKvnDrawing Drawing(Ctx.KvnDrawing());
    const KvnPtr<IKvnLibType> Created =
        safe::IKvnApplication(Drawing.Get_Application()).CreateNewLibType();
    const KvnPtr<IKvnSymbol> Symbol =
        safe::IKvnSymbols(safe::IKvnPage(Page).Get_Symbols()).Add(Created);
    if (!Symbol)
        throw EImportDWGError(GetInfoString() + QStringLiteral(": cannot add its symbol"));
    // The symbol may refer to a library type object other than the one passed to Add. The symbol's
    // own is filled from here on, and what the context stored for the first is moved to it.
    KvnPtr<IKvnLibType> LibType = safe::IKvnSymbol(Symbol).Get_LibType();
    if (LibType)
        Ctx.ReplaceStoredLibType(Created, LibType);
    else
        LibType = Created;
    if (LogLevel() != 0)
        Ctx.WarningMsgFmt(QStringLiteral("Entity %s imported exploded (not supported)"),
                          {TVarRec(GetInfoString())}, wkUndefined);
    MarkWithoutMeaning(LibType);
    const safe::IKvnLibType L(LibType);
    String BlockName;
    // A block reference is named after its variant and entered in the loaded blocks, so it can be
    // found by that name. Other kinds are named by type and handle: a spline with handle 2F
    // becomes Spline2F.
    if (dynamic_cast<TAcadBlockReferenceDrw*>(this)) {
        const String Variant = TBlockVariants::GetLibtypeVariantName(FEntity);
        L.Set_Name(Variant);
        Ctx.LoadedBlocks().Add(LibType, Variant, std::make_unique<TLoadedBlockInfo>(), nullptr);
        BlockName = FEntity.BlockName();
    } else {
        L.Set_Name(EntityNameStr() + FEntity.Handle());
    }
    L.Set_FileTime(DateTimeToFileDate(Now()));
    // From here on, drawing calls add to the new library type instead of the page.
    State.SetCurrentFigure(LibType.Query<IKvnFigure>());
    State.SetCurrentSymbol(Symbol);
    State.SetCurrentSymbolIsTemp(true);
    const String Layer = FEntity.Layer();
    const String Mapped = Ctx.Mapping()->GetLayer(Layer, false);
    const safe::IKvnLayers Layers(Drawing.Get_Layers());
    const KvnPtr<IKvnLayer> HostLayer = ParseIndexLayerName(Mapped) >= 0
                                            ? Layers.Item(ParseIndexLayerName(Mapped))
                                            : Layers.ItemByName(Layer);
    // Without a matching host layer the symbol keeps the one it got when it was added.
    if (HostLayer)
        safe::IKvnSymbol(Symbol).Set_Layer(HostLayer);
    // Raised only while the parts are drawn; Restore lowers it too if the drawing throws.
    Geometry->SetCurrentlyExplodingBlockReferenceToNewBlock(true);
    // As with exploded polylines, the drawing is the first operand, so it runs whatever the log
    // level.
    if (!DrawExplodedIntoFigure(AV) && LogLevel() != 0)
        Ctx.WarningMsg(QStringLiteral("Unable to explode entity ") + EntityNameStr(), {},
                       wkUndefined);
    Geometry->SetCurrentlyExplodingBlockReferenceToNewBlock(false);
    TKvnRect R{};
    L.GetRect(0, R);
    safe::IKvnSymbol(Symbol).GetRect(0, R);
    // BlockName is filled only for block references; other kinds keep the name made from their
    // handle.
    if (!BlockName.isEmpty()) {
        TOdPoint2D Offset;
        SetupNewLibType(LibType, BlockName, Ctx, Offset);
        MakeLibTypeNameUnique(LibType, Ctx);
    }
}

// ---- texts ------------------------------------------------------------------------------------

bool TAcadEntityDrw::PlaceText(TOdGiViewportDraw& AV, const TPoint3DDouble& APoint,
                               const TTextData& AText, const TOdPoint3D& AOffset, TOdPoint3D& AIns,
                               TOdPoint3D& AAlign, double& AHeight, bool AKeepAlignmentPoint)
{
    // Shared by texts, attribute definitions and attribute references. It leaves both points and
    // the height in eye space. False means clipped: the text styling has then not been set, and
    // the caller must not draw.
    const int Alignment = TextAlignmentOf(AText);
    AIns = {APoint.X + AOffset.X, APoint.Y + AOffset.Y, APoint.Z + AOffset.Z};
    // With alignment 0 the second point is not used and the insertion point stands in for it,
    // unless the caller asks to keep it. The second point takes the insertion point's Z.
    AAlign = Alignment == 0 && !AKeepAlignmentPoint
                 ? AIns
                 : TOdPoint3D{AText.secondtextloc.X + AOffset.X, AText.secondtextloc.Y + AOffset.Y,
                              AIns.Z};
    // The offset has been added before this, so it must be given in drawing units and not in eye
    // space.
    const TOdGeMatrix3D M = ModelToEye(AV);
    AIns = M.Transform(AIns);
    AAlign = M.Transform(AAlign);
    AHeight = AText.height * M.GetScale();
    // One point decides: the insertion point for alignments 0 and 5, the alignment point for the
    // others.
    if (CheckPointsClipping(KvnDraw(AV), {Alignment == 0 || Alignment == 5 ? AIns : AAlign}, M))
        return false;
    TGiContext& Ctx = *KvnDraw(AV).Context();
    TTextEntityValues Values;
    ReadTextEntityValues(*Ctx.AcadDocument(), FEntity, Values);
    // The sink applies these stylings to the text call that follows, so they are set once the text
    // is known to stay.
    AV.Geometry()->SetCurrentTextStylings(Values, Ctx.TextStyles());
    return true;
}

void TAcadTextDrw::ViewportDraw(TOdGiViewportDraw& AV)
{
    TAcadEntityDrw::ViewportDraw(AV);
    const auto& D = DataOf<TTextRecData>(FEntity);
    const TTextData& T = D.TextData;
    TOdPoint3D Ins, Align;
    double Height = 0;
    if (!PlaceText(AV, D.pt0, T, {}, Ins, Align, Height))
        return;
    // Plain text has no reference width and passes 0 where MText passes its own.
    AV.Geometry()->TextDC(Ins, Align, P3(FEntity.Extrusion()), T.rotang, Height, 0, T.oblique, true,
                          D.textstr);
}

String TAcadTextDrw::GetInfoString() const
{
    const auto* D = EntityData<TTextRecData>(FEntity.Db());
    return TAcadEntityDrw::GetInfoString() + QStringLiteral(" \"") + (D ? D->textstr : String()) +
           u'"';
}

void TAcadMTextDrw::ViewportDraw(TOdGiViewportDraw& AV)
{
    TAcadEntityDrw::ViewportDraw(AV);
    const auto& D = DataOf<TMTextData>(FEntity);
    // The angle comes from the text's X direction: (1,0) gives 0 and (0,1) a quarter turn.
    const double Rotation = std::atan2(D.xdir.Y, D.xdir.X);
    // Attachment points 1 to 9 become alignments 6 to 14, so top left (1) is 6 and middle centre
    // (5) is 10. A value outside that range gives 0.
    const int Alignment = D.attachpt >= 1 && D.attachpt <= 9 ? D.attachpt + 5 : 0;
    const TOdGeMatrix3D M = ModelToEye(AV);
    const TOdPoint3D Ins = M.Transform(P3(D.pt0));
    const double Height = D.ht * M.GetScale();
    if (CheckPointsClipping(KvnDraw(AV), {}, M))
        return;
    TGiContext& Ctx = *KvnDraw(AV).Context();
    TTextEntityValues Values;
    ReadTextEntityValues(*Ctx.AcadDocument(), FEntity, Values);
    AV.Geometry()->SetCurrentMTextStylings(Values, Ctx.TextStyles(), Alignment);
    // The width as read: the sink measures it against the host font.
    AV.Geometry()->TextDC(Ins, Ins, P3(FEntity.Extrusion()), Rotation, Height, D.refrectwid, 0,
                          false, D.FullTextStr);
}

String TAcadMTextDrw::GetInfoString() const
{
    const auto* D = EntityData<TMTextData>(FEntity.Db());
    return TAcadEntityDrw::GetInfoString() + QStringLiteral(" \"") +
           (D ? D->FullTextStr : String()) + u'"';
}

// ---- block references -------------------------------------------------------------------------

TAcadBlockReferenceDrw::TImportMode TAcadBlockReferenceDrw::ImportMode(TGiContext& AContext,
                                                                       const TOdPoint3D& AInsertion,
                                                                       const TOdPoint3D& AMin,
                                                                       const TOdPoint3D& AMax) const
{
    // The checks have a rank. A block found in the library stays a symbol whatever else holds, and
    // so does one with a mapped symbol type. Only then do the reasons to explode count, and the
    // last test chooses between a new library type and the current figure.
    const String Name = FEntity.BlockName();
    TOdPoint2D Offset;
    if (AContext.GetLibTypeFromACADLibrary(Name, Offset))
        return TImportMode::Symbol;
    const TAcadMapFileDataImport& Map = *AContext.Mapping()->MapFileData();
    const bool Listed = Map.ExplodeAllBlocks || Map.GetDoExplodeBlock(Name);
    bool Outside = false;
    const auto& A = AContext.Mapping()->AdjustedMapping();
    // An empty clip window clips nothing, as in the viewport.
    if (Map.Clipping && A.ClipRectMin.X != A.ClipRectMax.X) {
        // The corners are compared by minimum and maximum, since the transform may have exchanged
        // them. Crossing an edge is enough: with a window from 0 to 100, a block from 90 to 110
        // has R = 110 and counts as outside.
        const double L = std::min({AMin.X, AMax.X, AInsertion.X}),
                     R = std::max({AMin.X, AMax.X, AInsertion.X}),
                     B = std::min({AMin.Y, AMax.Y, AInsertion.Y}),
                     T = std::max({AMin.Y, AMax.Y, AInsertion.Y});
        Outside = L < A.ClipRectMin.X || B < A.ClipRectMin.Y || R > A.ClipRectMax.X ||
                  T > A.ClipRectMax.Y;
    }
    bool Numeric = false;
    if (AContext.LoadedDrawingInfo && AContext.LoadedDrawingInfo->DecodedAsAppID == ap_Akia) {
        TFormatSettings Dot;
        Dot.DecimalSeparator = u'.';
        // The default value marks a name that does not parse: "12.5" gives 12.5 and is numeric,
        // "M12" gives the default and is not. The fixed decimal point keeps the system's settings
        // out of it.
        Numeric = StrToFloatDef(Name, 99999999999.0, Dot) != 99999999999.0;
    }
    const bool InLibType = IsInsideLibtype(AContext);
    const auto& D = DataOf<TInsertData>(FEntity);
    // Compares the sizes of the scales to five decimals. 1 and -1 is a mirrored block and still
    // uniform, 1 and 1.000001 both round to 100000, while 1 and 1.001 give 100000 and 100100 and
    // differ.
    const bool NonUniform =
        std::abs(std::llround(D.xscale * 100000)) != std::abs(std::llround(D.yscale * 100000));
    const bool Multiple = FEntity.ClassName() == QLatin1String("AcDbMInsertBlock");
    int SymbolType = 0;
    // Asked before the reasons to explode, so a block with a mapped symbol type stays a symbol
    // even with uneven scales. Only the answer is used here, not the type.
    if (AContext.Mapping()->GetSymbolType(Name, SymbolType))
        return TImportMode::Symbol;
    if (!(NonUniform || Multiple || InLibType || Listed || Numeric || Outside))
        return TImportMode::Symbol;
    // Uneven scales or a multiple insert on a page keep the block together in a library type of
    // its own. A block that only reaches outside the window is exploded into the figure instead,
    // where its parts are clipped one by one.
    if ((NonUniform || Multiple) && !InLibType && !Listed && !Numeric)
        return TImportMode::ExplodeAsNewLibType;
    return TImportMode::ExplodeIntoFigure;
}

bool TAcadBlockReferenceDrw::DrawExplodedIntoFigure(TKvnGiViewportDraw& AV)
{
    TGiContext& Ctx = *AV.Context();
    auto* Geometry = dynamic_cast<TKvnGiViewportGeometry*>(AV.Geometry());
    if (!Geometry)
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    const std::vector<TDxfSourceEntity> Attributes = FEntity.Attributes();
    // Name and position are taken from the current reference before it is cleared below; the parts
    // drawn next can then still be traced to their block. Without a current reference both are
    // emptied.
    if (const TDxfSourceEntity* Ref = Geometry->CurrentBlockReference()) {
        const auto* D = std::get_if<TInsertData>(&Ref->Db().Data);
        Geometry->SetCurrentExplodedBlockReferenceNameAndPosition(Ref->BlockName(),
                                                                  D ? P3(D->pt0) : TOdPoint3D{});
    } else {
        Geometry->SetCurrentExplodedBlockReferenceNameAndPosition({}, {});
    }
    Geometry->SetCurrentBlockReference(nullptr);
    // Puts the flag back to its earlier value and empties the name and position even when drawing
    // the parts throws.
    struct TClear {
        TKvnGiViewportGeometry& G;
        bool Flag;
        ~TClear()
        {
            G.AlwaysDrawAttDefs = Flag;
            G.SetCurrentExplodedBlockReferenceNameAndPosition({}, {});
        }
    } Clear{*Geometry, Geometry->AlwaysDrawAttDefs};
    const auto Parts = ExplodedParts(Ctx, FEntity);
    // The attributes are drawn even if the explosion failed, and before the flag changes, so it
    // applies to the block's parts only.
    AV.DrawEntitiesArray(Attributes);
    // Definitions among the parts are forced to be drawn only when no block is being built, that
    // is, with a block index below 0.
    Geometry->AlwaysDrawAttDefs = Geometry->CurrentBlock() < 0;
    if (Parts)
        AV.DrawEntitiesArray(*Parts);
    // Only the parts count: a block that gave nothing but attributes answers false.
    return Parts && Parts->Count() > 0;
}

void TAcadBlockReferenceDrw::WarnAndExplode(TKvnGiViewportDraw& AV, TImportMode AMode)
{
    TGiContext& Ctx = *AV.Context();
    if (LogLevel() != 0)
        Ctx.WarningMsgFmt(QStringLiteral("Block %s is imported exploded"),
                          {TVarRec(FEntity.BlockName())}, wkUndefined);
    // AMode is not Symbol here, as ViewportDraw has sorted that out. An error ends with a warning
    // for this block, and the entities after it are still imported.
    try {
        if (AMode == TImportMode::ExplodeAsNewLibType)
            DrawExplodedAsNewLibType(AV);
        else
            DrawExplodedIntoFigure(AV);
    } catch (const std::exception&) {
        Ctx.WarningMsg(QStringLiteral("Error exploding entity ") + FEntity.Handle() + u' ' +
                           FEntity.BlockName(),
                       {}, wkUndefined);
    }
}

String ExternalReferenceFile(const String& APath, const String& ADrawingFile)
{
    String P = APath;
    // A path with a drive letter or a leading slash is kept and only gets forward slashes:
    // C:\parts\a.dwg becomes C:/parts/a.dwg.
    if ((P.size() >= 2 && P[1] == u':') || P.startsWith(u'/'))
        return P.replace(u'\\', u'/');
    // Only a whole ".\" is dropped: the first dot of "..\" would look in the drawing's own folder.
    if (P.startsWith(QLatin1String(".\\")) || P.startsWith(QLatin1String("./")))
        P.remove(0, 2);
    else if (P.startsWith(u'\\'))
        P.remove(0, 1);
    // For a drawing /jobs/a/main.dxf, the path ..\parts\x.dwg is joined to /jobs/a/../parts/x.dwg
    // and cleaned to /jobs/parts/x.dwg.
    return QDir::cleanPath(QFileInfo(ADrawingFile).absolutePath() + u'/' + P.replace(u'\\', u'/'));
}

void TAcadBlockReferenceDrw::ViewportDraw(TOdGiViewportDraw& AV)
{
    // Read before the try block, because the handler at the end puts it into the message.
    const String Name = FEntity.BlockName();
    auto* Geometry = dynamic_cast<TKvnGiViewportGeometry*>(AV.Geometry());
    try {
        TAcadEntityDrw::ViewportDraw(AV);
        TKvnGiViewportDraw& V = KvnDraw(AV);
        TGiContext& Ctx = *V.Context();
        if (!Geometry)
            throw EInvalidCast(QStringLiteral("Invalid class typecast"));
        // Points at a member of this drawable, so it is valid only during this call.
        // DrawExplodedIntoFigure reads the block's name and position from it.
        Geometry->SetCurrentBlockReference(&FEntity);
        if (FEntity.IsExternalReference() && !FEntity.ExternalPath().isEmpty()) {
            const String Path =
                ExternalReferenceFile(FEntity.ExternalPath(), Ctx.AcadDocument()->FileName());
            // A missing file gives only a warning; the reference goes on with what the drawing
            // itself holds.
            if (!QFileInfo::exists(Path))
                Ctx.WarningMsg(TlGetLanguageText(5004) + u' ' + Path, {}, wkUndefined);
        }
        const TOdGeMatrix3D M = ModelToEye(AV);
        const auto& D = DataOf<TInsertData>(FEntity);
        const TOdPoint3D P = M.Transform(P3(D.pt0));
        const TDxfBox B = FEntity.BoundingBox();
        // A box without width or with limits beyond 1e20 means there is nothing to show, and the
        // reference is left out with its attributes. Written with a negation so that a NaN, which
        // fails the comparison, is caught too.
        if (!(B.Max.X > B.Min.X) || B.Max.X > 1e20 || B.Min.X < -1e20) {
            Geometry->SetCurrentBlockReference(nullptr);
            return;
        }
        const TOdPoint3D Lo = M.Transform(P3(B.Min)), Hi = M.Transform(P3(B.Max));
        const TImportMode Mode = ImportMode(Ctx, P, Lo, Hi);
        // Only a symbol is clipped as a whole, by the corners of its box. An exploded block skips
        // that test and leaves it to the parts.
        if (Mode != TImportMode::Symbol) {
            WarnAndExplode(V, Mode);
        } else if (!CheckPointsClipping(V, {Lo, Hi}, M)) {
            // Comes before the attributes: the postponed ones are looked up through the block's
            // loaded library type.
            Geometry->BlockReferenceDC(P, 1, FEntity);
            DrawAttributeReferences(V);
            // Passes the insertion point as read, not the transformed P, because PlaceText applies
            // the transform after adding it.
            DrawPostponedAttributeReferences(V, P3(D.pt0));
        }
        Geometry->SetCurrentBlockReference(nullptr);
    } catch (const Exception& E) {
        throw Exception(QStringLiteral("Error importing block reference ") + Name +
                        QStringLiteral(" (") + E.Message() + u')');
    }
}

void TAcadBlockReferenceDrw::DrawAttributeReferences(TKvnGiViewportDraw& AV)
{
    TGiContext& Ctx = *AV.Context();
    const std::vector<TDxfSourceEntity> Attributes = FEntity.Attributes();
    // The tags are collected in full first, so the first of two equal tags already knows that it
    // is not unique. Upper case makes PIN and pin count as the same tag.
    QStringList Tags;
    for (const TDxfSourceEntity& A : Attributes)
        if (const auto* D = EntityData<TAttribData>(A.Db()))
            Tags << D->tag.toUpper();
    TGiView* View = Ctx.Device ? Ctx.Device->View() : nullptr;
    for (int I = 0; I < int(Attributes.size()); ++I) {
        const TDxfSourceEntity& A = Attributes[std::size_t(I)];
        const auto* D = EntityData<TAttribData>(A.Db());
        if (!D) {
            Ctx.WarningMsgFmt(QStringLiteral("Entity (%s) inside attributereference block"),
                              {TVarRec(A.Handle())}, wkErrorInDWG);
            continue;
        }
        // A factory set on the view takes precedence over the default choice. Either result may be
        // null or of another class, which the cast below turns into a skip.
        std::unique_ptr<IDrawable> Drawable =
            View && View->DrawableFactory ? View->DrawableFactory(A) : DrawableForEntity(A);
        auto* Ref = dynamic_cast<TAcadAttributeReferenceDrw*>(Drawable.get());
        if (!Ref)
            continue;
        // The index counts positions in the whole attribute list, including those skipped above.
        Ref->Index = I;
        Ref->HasUniqueTagString = Tags.count(D->tag.toUpper()) == 1;
        Ref->BlockName = FEntity.BlockName();
        // The traits are shared by the whole context, so an attribute sets its own look and layer
        // right before it is drawn.
        Ref->SetAttributes(Ctx.DrawableTraits());
        Ref->ViewportDraw(AV);
    }
}

void TAcadBlockReferenceDrw::DrawPostponedAttributeReferences(TKvnGiViewportDraw& AV,
                                                              const TOdPoint3D& AInsertion)
{
    TGiContext& Ctx = *AV.Context();
    const String Name = FEntity.BlockName();
    // Postponed references are kept with the attributes of the loaded library type. A block that
    // was not loaded, or that has none, ends here.
    const KvnPtr<IKvnLibType> LibType = Ctx.LoadedBlocks().FindLibType(Name);
    TLoadedAttribs* Attribs =
        LibType
            ? Ctx.LoadedBlocks().GetAttribsFromLibtypeName(safe::IKvnLibType(LibType).Get_Name())
            : nullptr;
    TPostponedAttRefs* Refs = Attribs ? Attribs->PostponedAttRefs() : nullptr;
    if (!Refs)
        return;
    TGiView* View = Ctx.Device ? Ctx.Device->View() : nullptr;
    try {
        for (std::size_t I = 0; I < Refs->size(); ++I) {
            // Ownership moves out of the list and leaves a null behind, so a later pass over the
            // same list skips this entry and does not draw it again.
            std::unique_ptr<TPostponedAttRef> Ref = std::move((*Refs)[I]);
            if (!Ref)
                continue;
            std::unique_ptr<IDrawable> Drawable = View && View->DrawableFactory
                                                      ? View->DrawableFactory(Ref->AttRef)
                                                      : DrawableForEntity(Ref->AttRef);
            if (auto* A = dynamic_cast<TAcadAttributeReferenceDrw*>(Drawable.get())) {
                A->SetAttributes(Ctx.DrawableTraits());
                // PlaceText adds this to the text's own points: with the insertion at (100,50), a
                // point (3,2) is drawn from (103,52).
                A->Offset = AInsertion;
                A->BlockName = Ref->BlockName;
                A->ViewportDraw(AV);
            }
            // Entries 0, 10, 20 and so on advance the progress; one that was already taken does
            // not.
            if (I % 10 == 0)
                Ctx.ProgressStep();
        }
    } catch (const std::exception&) {
        // The try block surrounds the loop, so an error also ends the entries after it; the
        // warning names the outer block.
        if (LogLevel() != 0)
            Ctx.WarningMsgFmt(
                QStringLiteral("Error drawing nested attribute references (Block %s)"),
                {TVarRec(Name)}, wkErrorWasIgnored);
    }
}

// ---- attribute definitions ----------------------------------------------------------------------

void TAcadAttributeDrw::SetAttributes(TGiDrawableTraits& ATraits)
{
    TAcadEntityDrw::SetAttributes(ATraits);
    // Bit 1 is the invisible flag of the attribute. It has to follow the base call, which sets the
    // visibility from the entity and would undo it.
    if (DataOf<TAttDefData>(FEntity).attflag & 1)
        ATraits.SetVisible(false);
}

void TAcadAttributeDrw::ViewportDraw(TOdGiViewportDraw& AV)
{
    TAcadEntityDrw::ViewportDraw(AV);
    const auto& D = DataOf<TAttDefData>(FEntity);
    auto* Geometry = dynamic_cast<TKvnGiViewportGeometry*>(AV.Geometry());
    if (!Geometry)
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    // The tag is made unique and recorded before the clip test, so a clipped definition still uses
    // up its name.
    const String Tag = Geometry->GetUniqueTagString(D.tag);
    Geometry->AddDrawnTag(Tag);
    const TTextData& T = D.TextData;
    TOdPoint3D Ins, Align;
    double Height = 0;
    // The alignment point is kept even for a left-aligned definition.
    if (!PlaceText(AV, D.pt0, T, {}, Ins, Align, Height, true))
        return;
    Geometry->AttributeDC(Ins, Align, P3(FEntity.Extrusion()), T.rotang, Height, T.oblique,
                          D.defaultval, Tag);
}

String TAcadAttributeDrw::GetInfoString() const
{
    const auto* D = EntityData<TAttDefData>(FEntity.Db());
    if (!D)
        return TAcadEntityDrw::GetInfoString();
    return TAcadEntityDrw::GetInfoString() + QStringLiteral("   ") + D->tag + u'=' + D->defaultval +
           u'(' + D->prompt + u')';
}

// ---- attribute references -----------------------------------------------------------------------

void TAcadAttributeReferenceDrw::SetAttributes(TGiDrawableTraits& ATraits)
{
    TAcadEntityDrw::SetAttributes(ATraits);
    // Hides an invisible reference after the base call has set the general visibility, as for
    // definitions.
    if (DataOf<TAttribData>(FEntity).attflag & 1)
        ATraits.SetVisible(false);
}

void TAcadAttributeReferenceDrw::ViewportDraw(TOdGiViewportDraw& AV)
{
    TAcadEntityDrw::ViewportDraw(AV);
    const auto& D = DataOf<TAttribData>(FEntity);
    const TTextData& T = D.TextData;
    TOdPoint3D Ins, Align;
    double Height = 0;
    if (!PlaceText(AV, D.pt0, T, Offset, Ins, Align, Height))
        return;
    String Tag = D.tag;
    // For the tags PIN, pin and X, the first stays PIN because its index is 0, the second becomes
    // pin[1], and X is unique and stays as it is.
    if (!HasUniqueTagString && Index > 0)
        Tag += u'[' + String::number(Index) + u']';
    // BlockName is filled by the two block reference methods that draw attributes; a reference
    // drawn as a plain entity passes it on as it was constructed.
    AV.Geometry()->AttributeReferenceDC(Ins, Align, P3(FEntity.Extrusion()), T.rotang, Height,
                                        T.oblique, D.attval, Tag, BlockName);
}

} // namespace dxfimport
