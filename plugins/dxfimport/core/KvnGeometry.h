#pragma once

// The last stages of the vectorisation: the sink that makes host lines, arcs and texts in the
// target figure, the world geometry that drops what reaches it, and the viewport geometry the
// drawables draw through.

#include "GiBase.h"
#include "LoadedBlocks.h"
#include "MTextFormat.h"

#include <QStringList>

#include <map>
#include <optional>

namespace dxfimport {

// Geometry the sink cut, dropped or could not draw as written; told once per cause with its
// count when the drawing ends.
enum TDroppedGeometry {
    dgCoordinateLimits,
    dgEllipseFactor,
    dgTextSize,
    dgDegenerateArc,
    dgStrokeGlyphs
};

// Whether the program's stroke font draws the character: Latin to Latin Extended-B, Greek and
// the ohm sign; anything else (Cyrillic, CJK) it shows as a box.
bool StrokeFontDraws(char32_t AChar);

class TOdGiKvnConveyorGeometry : public TOdGiConveyorGeometry {
public:
    explicit TOdGiKvnConveyorGeometry(TGiContext* AContext, void* AOwner = nullptr);

    void PointProc(const TOdPoint3D& APosition, const TOdVector3D& ANormal,
                   double AThickness) override;
    void CircleProc(const TOdPoint3D& ACenter, double ARadius, double AStartAng, double AEndAng,
                    const TOdVector3D& ANormal, const TOdVector3D& AExtrusion) override;
    void EllipseProc(const TOdPoint3D& ACenter, const TOdVector3D& ANormal,
                     const TOdVector3D& AMinorAxis, const TOdVector3D& AMajorAxis,
                     double ARadiusRatio, double AStartAngle, double AEndAngle) override;
    void PolylineProc(const TOdPoint3DArray& AVerts, double AWidth, int AFillType) override;
    void TextProc(const TOdPoint3D& APosition, const TOdPoint3D& AAlignPoint, const String& AMsg,
                  const TOdGiTextStyle& ATextStyle, bool ARaw, double AOblique, double AMaxWidth,
                  double AHeight, double ARotation, const TOdVector3D& ANormal) override;
    void SplineProc(const TOdPoint3DArray& AFitPoints, int AFillType) override;

    // Font, size, style, origin and direction of a host text; false when its size is not
    // positive (nothing more is set then).
    bool ApplyTextStyle(const kvn::KvnPtr<kvn::IKvnText>& AText, const TOdVector3D& ANormal,
                        const TMTextFormatting& AFormatting, const TOdGiTextStyle& ATextStyle,
                        double AOblique, double AHeight, double ARotation);
    bool ApplyAttributeTextStyle(const kvn::KvnPtr<kvn::IKvnText>& AText,
                                 const TOdVector3D& ANormal, const TOdGiTextStyle& ATextStyle,
                                 double AOblique, double AHeight, double ARotation);

    // One warning per cause with its count, at every log level; the counts start again.
    void ReportDroppedGeometry();
    int DroppedCount(TDroppedGeometry ACause) const;
    // Host calls made, for the benchmark.
    long long HostCalls() const { return FHostCalls; }
    TGiContext* DrawContext() const { return FDrawContext; }
    void* Owner() const { return FOwner; }

private:
    kvn::KvnPtr<kvn::IKvnFigure> Figure() const;
    bool FigureIsLibType() const;
    String CurrentInfo() const;
    void Drop(TDroppedGeometry ACause) { ++FDropped[ACause]; }
    const QStringList& HostFonts();

    TGiContext* FDrawContext;
    void* FOwner;
    std::map<TDroppedGeometry, int> FDropped;
    std::optional<QStringList> FHostFonts;
    bool FStrokeFont = false; // the last text styled got the stroke font
    long long FHostCalls = 0;
};

// Host text origin for the source's alignment.
int HostTextOrigin(int AAlignment);
// (max width x 1000) / character width, at most 255; the character width is the font width
// x 10, else the font height, else 1.
int TextFieldWidth(double AMaxWidth, int AFontWidth, int AFontHeight);

class TKvnGiWorldGeometry : public TOdGiWorldGeometry {
public:
    using TOdGiWorldGeometry::TOdGiWorldGeometry;
    void Polygon(const TOdPoint3DArray&, double) override {}
};

// The scale of a branch figure for the mapping's mounting-mode bend (host units).
double BranchFigureFactor(int AMountingModeBend);

// Lines and arcs equal in every compared property after an earlier one are deleted; a figure
// of 100 lines (or arcs) or more is not examined.
void RemoveDuplicates(const kvn::KvnPtr<kvn::IKvnFigure>& AFigure);
// The free line end of the figure nearest APoint within 15 mm, else the nearest point on a
// horizontal or vertical segment there, else APoint; Z is 0.
TKvnPoint3DEx SnapToNearestLinePoint(const TKvnPoint3DEx& APoint,
                                     const kvn::KvnPtr<kvn::IKvnFigure>& AFigure);

// The host's data number a data field of this kind is linked to.
int DataNumberOfExtraTextType(TExtraTextType AExtra);
// The value of a data-field attribute written where its kind says: project, page or symbol
// data, the page's designations, the drawing's or page's title.
void StoreDataFieldValue(TExtraTextType AExtra, const String& ATag, const String& AValue,
                         TGiContext& AContext);
// The symbol's pin nearest to APoint (sum of the X and Y distances below twice ALimit); the
// earlier one on equal distances.
kvn::KvnPtr<kvn::IKvnConnection> FindNearestConnection(const kvn::KvnPtr<kvn::IKvnSymbol>& ASymbol,
                                                       const TKvnPoint3DEx& APoint, int ALimit);

class TKvnGiViewportGeometry : public TOdGiViewportGeometry {
public:
    // Registers itself as the context's current viewport geometry.
    TKvnGiViewportGeometry(TOdGiConveyorGeometry* AConveyorGeometry, TGiContext* AContext);
    ~TKvnGiViewportGeometry() override;

    void Polygon(const TOdPoint3DArray&, double) override {}
    void PolygonDC(const TOdPoint3DArray& AVerts, double AWidth) override;
    void CircleDC(const TOdPoint3D& ACenter, double ARadius, double AStartAng, double AEndAng,
                  const TOdVector3D& ANormal, const TOdVector3D& AExtrusion) override;
    void EllipseDC(const TOdPoint3D& ACenter, const TOdVector3D& ANormal,
                   const TOdVector3D& AMinorAxis, const TOdVector3D& AMajorAxis,
                   double ARadiusRatio, double AStartAngle, double AEndAngle) override;
    void PointDC(const TOdPoint3D& APosition, const TOdVector3D& ANormal,
                 double AThickness) override;
    // In a library type a free text that reads like a PLC address becomes a connection text.
    void TextDC(const TOdPoint3D& APosition, const TOdPoint3D& AAlignmentPoint,
                const TOdVector3D& ANormal, double ARotation, double AHeight, double AMaxWidth,
                double AOblique, bool ARaw, const String& AMsg) override;
    // An attribute definition: in a library type the data field, symbol text, pin or pin text
    // its tag is mapped to (its place recorded for the references); elsewhere a free text.
    virtual void AttributeDC(const TOdPoint3D& APosition, const TOdPoint3D& AAlignmentPoint,
                             const TOdVector3D& ANormal, double ARotation, double AHeight,
                             double AOblique, const String& AMsg, const String& ATagString);
    void AttributeReferenceDC(const TOdPoint3D& APosition, const TOdPoint3D& AAlignmentPoint,
                              const TOdVector3D& ANormal, double ARotation, double AHeight,
                              double AOblique, const String& AMsg, const String& ATagString,
                              const String& ATagBlockName) override;
    // A library type drawn from a block: duplicated lines and arcs removed, the pins of its
    // attribute definitions moved onto its graphics.
    virtual void DrawBlockFinishUp();
    // A symbol of the block's library type on the current page, placed, turned, scaled and
    // mirrored like the reference; it becomes the current symbol.
    void BlockReferenceDC(const TOdPoint3D& AInsertionPoint, double ATransformationScale,
                          const TDxfSourceEntity& ABlockReference);
    // [Symbol] OffsetX, OffsetY, OffsetZ of the block's ".INI" file in the symbol folder.
    void ApplySymbolIniOffset(const kvn::KvnPtr<kvn::IKvnSymbol>& ASymbol,
                              const String& ABlockName);
    // The scale lowered so that no text of the symbol reaches the host's size limit.
    static void LimitSymbolScale(const kvn::KvnPtr<kvn::IKvnSymbol>& ASymbol, double& AScale);
    // The pins of a mirrored symbol placed from the library type's pins.
    static void PlaceMirroredConnections(const kvn::KvnPtr<kvn::IKvnSymbol>& ASymbol);
    // The block's "BlockFreeText1" value into the pin text it was recorded for.
    void SetBlockFreeText(const kvn::KvnPtr<kvn::IKvnSymbol>& ASymbol);
    // A branch symbol: the mapping's state, the scale by the mounting-mode bend, the angle.
    void ApplyBranchFigureSettings(const kvn::KvnPtr<kvn::IKvnSymbol>& ASymbol,
                                   const String& ABlockName);

    // The tag, or the tag with "[1]", "[2]" ... the first not yet drawn.
    String GetUniqueTagString(const String& ATagString) const;
    void AddDrawnTag(const String& ATag) { FCurrentlyDrawnAttDefsTagStrings << ATag; }
    // Onto the current page instead of the current figure.
    void DrawTextOnPage(const TOdPoint3D& APosition, const TOdPoint3D& AAlignmentPoint,
                        const String& AMsg, double AOblique, double AHeight, double ARotation,
                        const TOdVector3D& ANormal);

    const TDxfSourceEntity* CurrentBlockReference() const override
    {
        return FCurrentBlockReference ? &*FCurrentBlockReference : nullptr;
    }
    void SetCurrentBlockReference(const TDxfSourceEntity* AValue);
    bool CurrentlyExplodingBlockReferenceToNewBlock() const override
    {
        return FCurrentlyExplodingBlockReferenceToNewBlock;
    }
    void SetCurrentlyExplodingBlockReferenceToNewBlock(bool AValue);
    void SetCurrentBlock(int ABlockIndex);
    int CurrentBlock() const { return FCurrentBlock; }
    void SetCurrentExplodedBlockReferenceNameAndPosition(const String& AValue,
                                                         const TOdPoint3D& APos);
    String ExplodingBlockName() const override { return FCurrentExplodedBlockReferenceName; }
    TGiContext* Context() const { return FContext; }

    // The pin the last pin-name attribute definition made or found; its texts attach to it.
    kvn::KvnPtr<kvn::IKvnConnection> LastConnection;
    int LastConnectionIndex = -1;
    // Attribute definitions that give no host text are drawn as free texts.
    bool AlwaysDrawAttDefs = false;
    // The pins made or found for the block's pin-name attribute definitions, in order.
    std::vector<kvn::KvnPtr<kvn::IKvnConnection>> ConnectionsToBeReplaced;

    // A library type gets at most this many pins from attribute definitions.
    static constexpr int MaxAttributePins = 50;

private:
    // False when the mapping deletes the tag's texts; else the value with the text mapping.
    bool MappedAttributeValue(const String& ATag, const String& AMsg, String& AValue) const;
    // The mapping's text kind of an attribute's tag; an unlisted tag a data field when the
    // mapping file asks for that.
    TMappedTextType AttributeTextType(const String& ATag) const;
    kvn::KvnPtr<kvn::IKvnText>
    CreateAttributeDefinitionText(const kvn::KvnPtr<kvn::IKvnLibType>& ALibType,
                                  TKvnTextOrigin& AOrigin, const TKvnPoint3DEx& APoint,
                                  String& AValue, const String& ATag);
    kvn::KvnPtr<kvn::IKvnText> FindOrAddDataField(const kvn::KvnPtr<kvn::IKvnFigure>& AFigure,
                                                  TExtraTextType AExtra, bool ACreate,
                                                  const String& AValue, const String& ATag);
    kvn::KvnPtr<kvn::IKvnConnection>
    FindOrAddConnection(const kvn::KvnPtr<kvn::IKvnLibType>& ALibType, const String& AValue,
                        bool AFind, int& AIndex, const TKvnPoint3DEx& APoint, const String& ATag);
    kvn::KvnPtr<kvn::IKvnText> FindSymbolText(const kvn::KvnPtr<kvn::IKvnSymbol>& ASymbol,
                                              const String& ATag, const String& ATagBlockName,
                                              const TMappedTextType& AType,
                                              const TKvnPoint3DEx& AAnchor);
    TGiContext* FContext;
    std::optional<TDxfSourceEntity> FCurrentBlockReference;
    String FCurrentExplodedBlockReferenceName;
    TOdPoint3D FCurrentExplodedBlockReferencePosition;
    QStringList FCurrentlyDrawnAttDefsTagStrings;
    bool FCurrentlyExplodingBlockReferenceToNewBlock = false;
    int FCurrentBlock = -1;
};

} // namespace dxfimport
