#pragma once

// The frame every entity of an import is drawn through: a drawable pushes its appearance into
// traits and its primitives into a geometry, which hands them to the sink that makes host
// objects. These are the abstract and base classes; the drawables, the sink, the viewport
// geometry, the view and the device derive from them.

#include "ImportUtils.h"
#include "ViewTransform.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace dxfimport {

class TGiContext;
class TOdGiWorldDraw;
class TOdGiViewportDraw;

// An entity's colour: index 0 by block, 256 by layer; true colour 0xRRGGBB or -1.
struct TAcadColor {
    int ColorIndex = 256;
    int TrueColor = -1;
};

class TGiDrawableTraits {
public:
    virtual ~TGiDrawableTraits() = default;
    virtual void SetThickness(double AThickness) = 0;
    virtual void SetColor(const TAcadColor& AColor, bool AInsideLibtype) = 0;
    virtual void SetLineWeight(int ALineWeight) = 0;
    virtual void SetLinetype(const String& ALinetype, bool AInsideLibtype) = 0;
    virtual void SetLinetypeScale(double ALtScale) = 0;
    virtual void SetLayer(const String& ALayer, bool AInsideLibtype) = 0;
    virtual void SetVisible(bool AVisible) = 0;
};

struct TOdGiFont {
    String Typeface;
    bool Bold = false, Italic = false;
    int CharSet = 0;
    int PitchAndFamily = 0;
};

// The source's text alignment: 0 left, 1 centre, 2 right, 3 aligned, 4 middle, 5 fit, 6 ... 14
// top, middle and bottom rows of left, centre and right.
int TextAlignmentOf(const TTextData& AText);

struct TOdGiTextStyle {
    TOdGiFont Font;
    String BigFontFilename;
    String FontFile;
    bool Backward = false;
    bool Overlined = false;
    bool IsVertical = false;
    double ObliqueAngle = 0;
    int Codepage = 0;
    double XScale = 1;
    int Alignment = 0;
    double Height = 0;
};

class TOdGiConveyorGeometry {
public:
    virtual ~TOdGiConveyorGeometry() = default;
    virtual void PointProc(const TOdPoint3D& APosition, const TOdVector3D& ANormal,
                           double AThickness) = 0;
    virtual void CircleProc(const TOdPoint3D& ACenter, double ARadius, double AStartAng,
                            double AEndAng, const TOdVector3D& ANormal,
                            const TOdVector3D& AExtrusion) = 0;
    virtual void EllipseProc(const TOdPoint3D& ACenter, const TOdVector3D& ANormal,
                             const TOdVector3D& AMinorAxis, const TOdVector3D& AMajorAxis,
                             double ARadiusRatio, double AStartAngle, double AEndAngle) = 0;
    virtual void PolylineProc(const TOdPoint3DArray& AVerts, double AWidth, int AFillType) = 0;
    virtual void TextProc(const TOdPoint3D& APosition, const TOdPoint3D& AAlignPoint,
                          const String& AMsg, const TOdGiTextStyle& ATextStyle, bool ARaw,
                          double AOblique, double AMaxWidth, double AHeight, double ARotation,
                          const TOdVector3D& ANormal) = 0;
    virtual void SplineProc(const TOdPoint3DArray& AFitPoints, int AFillType) = 0;

    // The entity being drawn; clipping warnings name it.
    std::optional<TDxfSourceEntity> CurrentDrawable;
};

constexpr int FillTypeFilled = 64;
constexpr int FillTypeNotFilled = 255;

// The values a text entity gives its style.
struct TTextEntityValues {
    String StyleName;
    double Height = 0, Oblique = 0, WidthFactor = 1;
    bool Backward = false;
    int Alignment = 0;
};
// From a text, attribute reference or attribute definition (a multi-line text: style and
// height); false for other kinds.
bool ReadTextEntityValues(TDxfSourceDocument& ADocument, const TDxfSourceEntity& AEntity,
                          TTextEntityValues& AValues);

class TOdGiGeometry {
public:
    explicit TOdGiGeometry(TOdGiConveyorGeometry* AConveyorGeometry);
    virtual ~TOdGiGeometry() = default;
    TOdGiGeometry(const TOdGiGeometry&) = delete;
    TOdGiGeometry& operator=(const TOdGiGeometry&) = delete;

    virtual void Polygon(const TOdPoint3DArray& AVerts, double AWidth) = 0;

    TOdGiConveyorGeometry* ConveyorGeometry() const { return FConveyorGeometry; }
    TOdGiTextStyle& CurrentTextStyle() { return FCurrentTextStyle; }
    int CurrentFillType() const { return FCurrentFillType; }
    void SetCurrentFillType(int AValue) { FCurrentFillType = AValue; }

    // Text, attribute reference, attribute definition: the entity's own height, oblique angle,
    // width factor, backward flag and alignment over the style's.
    void SetCurrentTextStylings(const TTextEntityValues& AEntity,
                                const std::vector<TDxfTextStyleInfo>& ATextStyles);
    // A multi-line text: its height and the given alignment, never backward, width factor 1 and
    // no oblique angle, whatever its style says.
    void SetCurrentMTextStylings(const TTextEntityValues& AEntity,
                                 const std::vector<TDxfTextStyleInfo>& ATextStyles, int AAlignment);

private:
    // Exact by name; a miss keeps the current style's font.
    void FindTextStyle(const String& AName, const std::vector<TDxfTextStyleInfo>& ATextStyles);

    std::optional<TDxfTextStyleInfo> FCachedTextStyle;
    TOdGiConveyorGeometry* FConveyorGeometry;
    TOdGiTextStyle FCurrentTextStyle;
    int FCurrentFillType = FillTypeFilled;
};

class TOdGiWorldGeometry : public TOdGiGeometry {
public:
    using TOdGiGeometry::TOdGiGeometry;
};

class TOdGiViewportGeometry : public TOdGiGeometry {
public:
    using TOdGiGeometry::TOdGiGeometry;
    // Failures of the sink are swallowed here, not in PolygonDC.
    void Polygon(const TOdPoint3DArray& AVerts, double AWidth) override;
    virtual void CircleDC(const TOdPoint3D& ACenter, double ARadius, double AStartAng,
                          double AEndAng, const TOdVector3D& ANormal,
                          const TOdVector3D& AExtrusion) = 0;
    virtual void EllipseDC(const TOdPoint3D& ACenter, const TOdVector3D& ANormal,
                           const TOdVector3D& AMinorAxis, const TOdVector3D& AMajorAxis,
                           double ARadiusRatio, double AStartAngle, double AEndAngle) = 0;
    virtual void PointDC(const TOdPoint3D& APosition, const TOdVector3D& ANormal,
                         double AThickness) = 0;
    virtual void AttributeReferenceDC(const TOdPoint3D& APosition,
                                      const TOdPoint3D& AAlignmentPoint, const TOdVector3D& ANormal,
                                      double ARotation, double AHeight, double AOblique,
                                      const String& AMsg, const String& ATagString,
                                      const String& ATagBlockName) = 0;
    virtual void PolygonDC(const TOdPoint3DArray& AVerts, double AWidth);
    virtual void TextDC(const TOdPoint3D& APosition, const TOdPoint3D& AAlignmentPoint,
                        const TOdVector3D& ANormal, double ARotation, double AHeight,
                        double AMaxWidth, double AOblique, bool ARaw, const String& AMsg);
    void SplineDC(const TOdPoint3DArray& AFitPoints);

    // What the viewport geometry draws at the moment: the block reference and whether it is
    // being exploded into a new block.
    virtual const TDxfSourceEntity* CurrentBlockReference() const { return nullptr; }
    virtual bool CurrentlyExplodingBlockReferenceToNewBlock() const { return false; }
    // The block name of the reference being exploded, given to attribute references.
    virtual String ExplodingBlockName() const { return {}; }
};

// One entity wrapped for one drawing call; its classes are made by the view's factory.
class IDrawable {
public:
    virtual ~IDrawable() = default;
    virtual void SetAttributes(TGiDrawableTraits& ATraits) = 0;
    virtual bool WorldDraw(TOdGiWorldDraw& AV) = 0;
    virtual void ViewportDraw(TOdGiViewportDraw& AV) = 0;
    virtual String GetInfoString() const = 0;
    // Attribute references take the block name of the reference being exploded.
    virtual void SetExplodingBlockName(const String&) {}
};

class TOdGiCommonDraw {
public:
    explicit TOdGiCommonDraw(TOdGiGeometry* AGeometry) : FGeometry(AGeometry) {}
    virtual ~TOdGiCommonDraw() = default;
    TOdGiCommonDraw(const TOdGiCommonDraw&) = delete;
    TOdGiCommonDraw& operator=(const TOdGiCommonDraw&) = delete;
    TOdGiGeometry* Geometry() const { return FGeometry; }

protected:
    TOdGiGeometry* FGeometry;
};

class TOdGiWorldDraw : public TOdGiCommonDraw {
public:
    using TOdGiCommonDraw::TOdGiCommonDraw;
    TOdGiWorldGeometry* Geometry() const { return static_cast<TOdGiWorldGeometry*>(FGeometry); }
};

class TOdGiViewportDraw : public TOdGiCommonDraw {
public:
    TOdGiViewportDraw(TOdGiGeometry* AGeometry, TOdGiViewport* AViewport)
        : TOdGiCommonDraw(AGeometry), FViewport(AViewport)
    {}
    TOdGiViewportGeometry* Geometry() const
    {
        return static_cast<TOdGiViewportGeometry*>(FGeometry);
    }
    TOdGiViewport* Viewport() const { return FViewport; }

protected:
    TOdGiViewport* FViewport;
};

// The world draw owns its geometry.
class TKvnGiWorldDraw : public TOdGiWorldDraw {
public:
    TKvnGiWorldDraw(std::unique_ptr<TOdGiWorldGeometry> AGeometry, TGiContext* AContext);
    ~TKvnGiWorldDraw() override;
};

using TDrawableFactory = std::function<std::unique_ptr<IDrawable>(const TDxfSourceEntity&)>;

class TGiView {
public:
    virtual ~TGiView() = default;
    TOdGiConveyorGeometry* DestGeometry() const { return FDestGeometry; }
    void SetDestGeometry(TOdGiConveyorGeometry* AValue) { FDestGeometry = AValue; }
    // Registered by the import's view; no drawable for a kind that is not drawn.
    TDrawableFactory DrawableFactory;

protected:
    TOdGiConveyorGeometry* FDestGeometry = nullptr;
};

// What the context needs of the vectorising device.
class TGiDevice {
public:
    virtual ~TGiDevice() = default;
    virtual bool AcceptDrawable(IDrawable& ADrawable) = 0;
    virtual TGiView* View() const = 0;
};

// The viewport draw owns its geometry, not its viewport.
class TKvnGiViewportDraw : public TOdGiViewportDraw {
public:
    TKvnGiViewportDraw(std::unique_ptr<TOdGiViewportGeometry> AGeometry, TGiContext* AContext,
                       TOdGiViewport* AViewport);
    ~TKvnGiViewportDraw() override;
    TGiContext* Context() const { return FContext; }

    // True when the point is to be dropped.
    bool CheckClipping(const TOdPoint3D& APt, bool AOuterLimitsOnly);
    bool CheckClipping(const TOdPoint3DArray& APts, bool AOuterLimitsOnly);
    bool CheckClippingText(const TOdPoint3D& AInsertionPoint, const TOdPoint3D& AAlignPoint,
                           bool AOuterLimitsOnly, int AAlignment);
    void DrawEntitiesArray(const std::vector<TDxfSourceEntity>& AEntities);
    // An explosion's result: the event loop runs before every hundredth element of an
    // interactive import.
    void DrawEntitiesArray(const class TExplodedEntities& AEntities);

private:
    void DrawEntity(const TDxfSourceEntity& AEntity);
    TGiContext* FContext;
};

} // namespace dxfimport
