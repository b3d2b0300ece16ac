#pragma once

// One drawable class per entity kind: it pushes the entity's appearance into the traits and its
// geometry, transformed to the page, through the viewport geometry to the sink.

#include "GiBase.h"

#include <memory>

namespace dxfimport {

class TKvnGiViewportDraw;

// Kinds by exact class name; 255 for any other name and the empty one.
int DrawableKindOf(const String& AEntityName);
// None for a kind that is not drawn (OLE frames, raster images) and, until their drawables
// exist, for meshes, regions and hatches.
std::unique_ptr<IDrawable> DrawableForEntity(const TDxfSourceEntity& AEntity);
// The drawable's information text, or the kind and handle when the kind has none.
String EntityInfoString(const TDxfSourceEntity& AEntity);

class TAcadEntityDrw : public IDrawable {
public:
    explicit TAcadEntityDrw(const TDxfSourceEntity& AEntity) : FEntity(AEntity) {}

    // True when the entity is left out.
    virtual bool CheckPointsClipping(TKvnGiViewportDraw& AViewportDraw, const TOdPoint3DArray& APts,
                                     const TOdGeMatrix3D& AMat);
    virtual bool IsInsideLibtype(TGiContext& AContext) const;
    virtual bool ClipOuterLimitsOnly() const { return false; }

    void SetAttributes(TGiDrawableTraits& ATraits) override;
    bool WorldDraw(TOdGiWorldDraw& AV) override;
    void ViewportDraw(TOdGiViewportDraw& AV) override;
    String GetInfoString() const override;

    bool CheckClippingBoundingBox(TKvnGiViewportDraw& AViewportDraw, const TOdGeMatrix3D& AMat);
    String EntityNameStr() const;
    const TDxfSourceEntity& Entity() const { return FEntity; }

    // The parts drawn into a library type of their own, shown as one symbol on the current
    // page; the import state and the exploding flag come back on every way out.
    void DrawExplodedAsNewLibType(TKvnGiViewportDraw& AV);

protected:
    // The parts drawn into the current figure; false when the explosion gave none.
    virtual bool DrawExplodedIntoFigure(TKvnGiViewportDraw& AV);
    // The viewport draw as the import's own; anything else raises.
    static TKvnGiViewportDraw& KvnDraw(TOdGiViewportDraw& AV);
    static TOdGeMatrix3D ModelToEye(TOdGiViewportDraw& AV);
    // A text's insertion and alignment points (moved by AOffset) and height through the
    // viewport, clip-tested, and the entity's text style made current; false when clipped.
    bool PlaceText(TOdGiViewportDraw& AV, const TPoint3DDouble& APoint, const TTextData& AText,
                   const TOdPoint3D& AOffset, TOdPoint3D& AIns, TOdPoint3D& AAlign, double& AHeight,
                   bool AKeepAlignmentPoint = false);
    TDxfSourceEntity FEntity;
};

// Kinds without a host counterpart (splines, dimensions, leaders, bodies, unknown names) are
// drawn from their parts, on a page into a library type of their own; a kind the source cannot
// take apart leaves that library type empty.
class TAcadUnsupportedDrw : public TAcadEntityDrw {
public:
    TAcadUnsupportedDrw(const TDxfSourceEntity& AEntity, int AKind)
        : TAcadEntityDrw(AEntity), FEntityType(AKind)
    {}
    void ViewportDraw(TOdGiViewportDraw& AV) override;
    int EntityType() const { return FEntityType; }

private:
    int FEntityType;
};

// Hatches are drawn only when the mapping asks for them, as their exploded parts.
class TAcadHatchDrw : public TAcadUnsupportedDrw {
public:
    explicit TAcadHatchDrw(const TDxfSourceEntity& AEntity) : TAcadUnsupportedDrw(AEntity, 20) {}
    void ViewportDraw(TOdGiViewportDraw& AV) override;
    bool DrawExplodedIntoFigure(TKvnGiViewportDraw& AV) override;
};

#define MRL_DXF_DRAWABLE(Name)                                                                     \
    class Name : public TAcadEntityDrw {                                                           \
    public:                                                                                        \
        using TAcadEntityDrw::TAcadEntityDrw;                                                      \
        void ViewportDraw(TOdGiViewportDraw& AV) override;                                         \
    };
MRL_DXF_DRAWABLE(TAcadLineDrw)
MRL_DXF_DRAWABLE(TAcadRegionDrw)
MRL_DXF_DRAWABLE(TAcadPolygonMeshDrw)
MRL_DXF_DRAWABLE(TAcadCircleDrw)
MRL_DXF_DRAWABLE(TAcadEllipseDrw)
MRL_DXF_DRAWABLE(TAcadPointDrw)
MRL_DXF_DRAWABLE(TAcadSolidDrw)
MRL_DXF_DRAWABLE(TAcadTraceDrw)
MRL_DXF_DRAWABLE(TAcad3DFaceDrw)
MRL_DXF_DRAWABLE(TAcadPViewportDrw)
#undef MRL_DXF_DRAWABLE

class TAcadArcDrw : public TAcadEntityDrw {
public:
    using TAcadEntityDrw::TAcadEntityDrw;
    void ViewportDraw(TOdGiViewportDraw& AV) override;
    String GetInfoString() const override;
};

class TAcadLWPolylineDrw : public TAcadEntityDrw {
public:
    using TAcadEntityDrw::TAcadEntityDrw;
    void SetAttributes(TGiDrawableTraits& ATraits) override;
    void ViewportDraw(TOdGiViewportDraw& AV) override;

private:
    void DrawExploded(TKvnGiViewportDraw& AV);
};

class TAcadPolylineDrw : public TAcadEntityDrw {
public:
    using TAcadEntityDrw::TAcadEntityDrw;
    void SetAttributes(TGiDrawableTraits& ATraits) override;
    void ViewportDraw(TOdGiViewportDraw& AV) override;
};

class TAcadTextDrw : public TAcadEntityDrw {
public:
    using TAcadEntityDrw::TAcadEntityDrw;
    void ViewportDraw(TOdGiViewportDraw& AV) override;
    String GetInfoString() const override;
};

class TAcadMTextDrw : public TAcadEntityDrw {
public:
    using TAcadEntityDrw::TAcadEntityDrw;
    void ViewportDraw(TOdGiViewportDraw& AV) override;
    String GetInfoString() const override;
};

// An attribute definition of a block: the library type's data field, symbol text or pin its tag
// is mapped to. Only the coordinate limits leave it out.
class TAcadAttributeDrw : public TAcadEntityDrw {
public:
    using TAcadEntityDrw::TAcadEntityDrw;
    bool ClipOuterLimitsOnly() const override { return true; }
    void SetAttributes(TGiDrawableTraits& ATraits) override;
    void ViewportDraw(TOdGiViewportDraw& AV) override;
    String GetInfoString() const override;
};

// The filled-in value of an insert's attribute, written into the current symbol's text or drawn
// on the page.
class TAcadAttributeReferenceDrw : public TAcadEntityDrw {
public:
    using TAcadEntityDrw::TAcadEntityDrw;
    void SetAttributes(TGiDrawableTraits& ATraits) override;
    void ViewportDraw(TOdGiViewportDraw& AV) override;
    int Index = -1;
    bool HasUniqueTagString = true;
    String BlockName;
    TOdPoint3D Offset;
};

// The file an external reference names, as it is checked: a path with a drive letter or from
// "/" as written; another one, without a leading ".\" or "\", in the folder of the drawing
// (a leading "..\" reaches its parent). Backslashes become "/".
String ExternalReferenceFile(const String& APath, const String& ADrawingFile);

// An insert (also a multiple insert): a symbol of the block's library type, or its parts drawn
// exploded when the host cannot show it as a symbol.
class TAcadBlockReferenceDrw : public TAcadEntityDrw {
public:
    using TAcadEntityDrw::TAcadEntityDrw;
    enum class TImportMode {
        Symbol,
        ExplodeIntoFigure,
        ExplodeAsNewLibType
    };
    void ViewportDraw(TOdGiViewportDraw& AV) override;
    // AMin, AMax: the transformed box; AInsertion: the transformed insertion point.
    TImportMode ImportMode(TGiContext& AContext, const TOdPoint3D& AInsertion,
                           const TOdPoint3D& AMin, const TOdPoint3D& AMax) const;

protected:
    // The insert's attributes first, then its parts, under the exploded block's name.
    bool DrawExplodedIntoFigure(TKvnGiViewportDraw& AV) override;

private:
    void WarnAndExplode(TKvnGiViewportDraw& AV, TImportMode AMode);
    void DrawAttributeReferences(TKvnGiViewportDraw& AV);
    // The attributes of nested blocks put aside while the block's library type was drawn;
    // each is drawn once, by the first symbol of the block.
    void DrawPostponedAttributeReferences(TKvnGiViewportDraw& AV, const TOdPoint3D& AInsertion);
};

// The polyline drawn as one host line: closed by a repeated first point, transformed, the
// width scaled, clip-tested over all points.
void DrawPolylinePoints(TAcadEntityDrw& ADrawable, TOdGiViewportDraw& AV, TOdPoint3DArray APoints,
                        bool AClosed, double AWidth);

} // namespace dxfimport
