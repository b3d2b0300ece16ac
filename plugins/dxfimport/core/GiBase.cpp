/*
 * Carries an entity from the drawing to the sink that receives its primitives. The viewport draw
 * asks the view's factory for a drawable, lets the device accept or refuse it, hands it the traits
 * and then has it draw itself; the viewport geometry forwards the resulting primitives to the
 * conveyor geometry. Text needs its style set on the geometry before it is drawn, because TextDC
 * passes on whatever style is current. Points are tested against the viewport's clip rectangle,
 * and drawing information and warnings collect in the shared context.
 */
#include "GiBase.h"

#include "CachedSearch.h"
#include "DrawableTraits.h"
#include "KvnContext.h"

#include <QCoreApplication>

namespace dxfimport {

// Folds two codes into one number. Without a vertical alignment, or with a horizontal code above 2
// (aligned, middle, fit), the horizontal code is the answer. Otherwise the row start is added: V =
// 2 with H = 1 gives 9 + 1 = 10, middle centre.
int TextAlignmentOf(const TTextData& AText)
{
    const int H = AText.justification, V = AText.vertalignment;
    if (V == 0 || H > 2)
        return H;
    // Top row 6 ... 8, middle 9 ... 11, bottom 12 ... 14.
    return (V == 3 ? 6 : V == 2 ? 9 : 12) + H;
}

// When the result is false, AValues is left untouched.
bool ReadTextEntityValues(TDxfSourceDocument& ADocument, const TDxfSourceEntity& AEntity,
                          TTextEntityValues& AValues)
{
    // A handle that matches no style gives an empty name rather than an error.
    const auto StyleName = [&ADocument](const THandleStr& AHandle) {
        const int I = ADocument.Database().FindStyleByHandle(AHandle);
        return I < 0 ? String() : ADocument.Database().Styles[std::size_t(I)].Name;
    };
    const auto FromText = [&](const TTextData& T) {
        AValues.StyleName = StyleName(T.shapefileobjhandle);
        AValues.Height = T.height;
        AValues.Oblique = T.oblique;
        AValues.WidthFactor = T.widthfactor;
        // Only the bit with value 2 means backward: a flag of 6 sets it, a flag of 4 does not.
        AValues.Backward = (T.generationflag & 2) != 0;
        AValues.Alignment = TextAlignmentOf(T);
        return true;
    };
    const TDbEntity& Data = AEntity.Db();
    if (const auto* T = EntityData<TTextRecData>(Data))
        return FromText(T->TextData);
    if (const auto* A = EntityData<TAttribData>(Data))
        return FromText(A->TextData);
    if (const auto* D = EntityData<TAttDefData>(Data))
        return FromText(D->TextData);
    if (const auto* M = EntityData<TMTextData>(Data)) {
        // Only the style and height are read from a multi-line text, so the other values are reset
        // first; otherwise those of an earlier entity would remain.
        AValues = {};
        AValues.StyleName = StyleName(M->shapefileobjhandle);
        AValues.Height = M->ht;
        return true;
    }
    return false;
}

TOdGiGeometry::TOdGiGeometry(TOdGiConveyorGeometry* AConveyorGeometry)
    : FConveyorGeometry(AConveyorGeometry)
{}

// Remembers the last style found, so a run of texts in one style skips the search. The cache is
// keyed by name alone: while the same name repeats, ATextStyles is not consulted.
void TOdGiGeometry::FindTextStyle(const String& AName,
                                  const std::vector<TDxfTextStyleInfo>& ATextStyles)
{
    const TDxfTextStyleInfo* Style = nullptr;
    if (FCachedTextStyle && FCachedTextStyle->Name == AName) {
        Style = &*FCachedTextStyle;
    } else {
        for (const TDxfTextStyleInfo& S : ATextStyles)
            if (S.Name == AName) {
                // Style points at the cached copy, not into the caller's list, so nothing refers
                // to that list after the call.
                FCachedTextStyle = S;
                Style = &*FCachedTextStyle;
                break;
            }
    }
    if (!Style)
        return;
    TOdGiTextStyle& T = FCurrentTextStyle;
    // A style without a typeface name is known by its font file instead.
    T.Font.Typeface = Style->TypeFace.isEmpty() ? Style->FontFile : Style->TypeFace;
    T.Font.Bold = Style->Bold;
    T.Font.Italic = Style->Italic;
    T.Font.CharSet = 0;
    T.Font.PitchAndFamily = 0;
    T.FontFile = Style->FontFile;
    T.BigFontFilename.clear();
    T.XScale = Style->WidthFactor;
    T.Height = Style->Height;
    T.ObliqueAngle = Style->Oblique;
}

void TOdGiGeometry::SetCurrentTextStylings(const TTextEntityValues& AEntity,
                                           const std::vector<TDxfTextStyleInfo>& ATextStyles)
{
    // Must come first: a style that is found writes its own height, oblique angle and width
    // factor, which the entity's values then replace. Backward and Alignment are not touched by
    // the lookup, so they have to be set here or the previous text's would stay.
    FindTextStyle(AEntity.StyleName, ATextStyles);
    TOdGiTextStyle& T = FCurrentTextStyle;
    T.Height = AEntity.Height;
    T.ObliqueAngle = AEntity.Oblique;
    T.XScale = AEntity.WidthFactor;
    T.Backward = AEntity.Backward;
    T.Alignment = AEntity.Alignment;
}

void TOdGiGeometry::SetCurrentMTextStylings(const TTextEntityValues& AEntity,
                                            const std::vector<TDxfTextStyleInfo>& ATextStyles,
                                            int AAlignment)
{
    FindTextStyle(AEntity.StyleName, ATextStyles);
    TOdGiTextStyle& T = FCurrentTextStyle;
    T.Height = AEntity.Height;
    T.Alignment = AAlignment;
    T.Backward = false;
    T.XScale = 1.0;
    T.ObliqueAngle = 0;
}

void TOdGiViewportGeometry::Polygon(const TOdPoint3DArray& AVerts, double AWidth)
{
    // Only exceptions derived from std::exception stop here, and the caller gets no sign that the
    // polygon was not delivered.
    try {
        ConveyorGeometry()->PolylineProc(AVerts, AWidth, CurrentFillType());
    } catch (const std::exception&) {
    }
}

void TOdGiViewportGeometry::PolygonDC(const TOdPoint3DArray& AVerts, double AWidth)
{
    ConveyorGeometry()->PolylineProc(AVerts, AWidth, CurrentFillType());
}

// The sink takes its arguments in another order than this method: text and style move forward,
// rotation and normal go last. Several neighbours are doubles, so the compiler would not notice a
// swap.
void TOdGiViewportGeometry::TextDC(const TOdPoint3D& APosition, const TOdPoint3D& AAlignmentPoint,
                                   const TOdVector3D& ANormal, double ARotation, double AHeight,
                                   double AMaxWidth, double AOblique, bool ARaw, const String& AMsg)
{
    ConveyorGeometry()->TextProc(APosition, AAlignmentPoint, AMsg, CurrentTextStyle(), ARaw,
                                 AOblique, AMaxWidth, AHeight, ARotation, ANormal);
}

void TOdGiViewportGeometry::SplineDC(const TOdPoint3DArray& AFitPoints)
{
    ConveyorGeometry()->SplineProc(AFitPoints, CurrentFillType());
}

// The base class keeps only a raw pointer, so ownership is released to it here and the destructor
// deletes the geometry. The base destructor does not, which is why each owning class needs its own
// delete.
TKvnGiWorldDraw::TKvnGiWorldDraw(std::unique_ptr<TOdGiWorldGeometry> AGeometry, TGiContext*)
    : TOdGiWorldDraw(AGeometry.release())
{}

TKvnGiWorldDraw::~TKvnGiWorldDraw()
{
    delete FGeometry;
}

TKvnGiViewportDraw::TKvnGiViewportDraw(std::unique_ptr<TOdGiViewportGeometry> AGeometry,
                                       TGiContext* AContext, TOdGiViewport* AViewport)
    : TOdGiViewportDraw(AGeometry.release(), AViewport), FContext(AContext)
{}

TKvnGiViewportDraw::~TKvnGiViewportDraw()
{
    delete FGeometry;
}

bool TKvnGiViewportDraw::CheckClipping(const TOdPoint3D& APt, bool AOuterLimitsOnly)
{
    // Noted before the clip test, so a point that is then dropped still marks the drawing as
    // having Z coordinates.
    if (APt.Z != 0 && FContext->LoadedDrawingInfo)
        FContext->LoadedDrawingInfo->ZCoordinates = true;
    if (!FViewport->OutsideClipRect(APt, AOuterLimitsOnly))
        return false;
    const TOdGiConveyorGeometry* Sink = Geometry()->ConveyorGeometry();
    // Without a sink or a current drawable the point is still dropped, just without a warning.
    if (Sink && Sink->CurrentDrawable)
        FContext->AddClippingWarning(*Sink->CurrentDrawable);
    return true;
}

// Stops at the first dropped point, so one call adds at most one warning and the points after it
// are not examined. An empty list is not clipped.
bool TKvnGiViewportDraw::CheckClipping(const TOdPoint3DArray& APts, bool AOuterLimitsOnly)
{
    for (const TOdPoint3D& P : APts)
        if (CheckClipping(P, AOuterLimitsOnly))
            return true;
    return false;
}

bool TKvnGiViewportDraw::CheckClippingText(const TOdPoint3D& AInsertionPoint,
                                           const TOdPoint3D& AAlignPoint, bool AOuterLimitsOnly,
                                           int AAlignment)
{
    // Left (0) and fit (5) text is tested at its insertion point, every other alignment at its
    // alignment point; top left, which is 6, therefore uses the alignment point.
    return CheckClipping(AAlignment == 0 || AAlignment == 5 ? AInsertionPoint : AAlignPoint,
                         AOuterLimitsOnly);
}

void TKvnGiViewportDraw::DrawEntity(const TDxfSourceEntity& AEntity)
{
    TGiView* View = FContext->Device ? FContext->Device->View() : nullptr;
    std::unique_ptr<IDrawable> Drawable =
        View && View->DrawableFactory ? View->DrawableFactory(AEntity) : nullptr;
    // A missing device, view or factory ends here too, reported like an unsupported kind. Past
    // this point a drawable exists, so FContext->Device is known to be set.
    if (!Drawable) {
        FContext->WarningMsg({}, GetEntityTypeName(AEntity), wkEntityNotSupported);
        return;
    }
    // A refused drawable is skipped without a warning, before its attributes can change the shared
    // traits.
    if (!FContext->Device->AcceptDrawable(*Drawable))
        return;
    // The traits and the block name must be in place before ViewportDraw. The drawable lives only
    // for this call, so nothing may keep a pointer to it.
    Drawable->SetAttributes(FContext->DrawableTraits());
    if (FContext->CurrentViewportGeometry)
        Drawable->SetExplodingBlockName(FContext->CurrentViewportGeometry->ExplodingBlockName());
    Drawable->ViewportDraw(*this);
}

void TKvnGiViewportDraw::DrawEntitiesArray(const std::vector<TDxfSourceEntity>& AEntities)
{
    for (const TDxfSourceEntity& E : AEntities)
        DrawEntity(E);
}

void TKvnGiViewportDraw::DrawEntitiesArray(const TExplodedEntities& AEntities)
{
    for (int I = 0; I < AEntities.Count(); ++I) {
        // Only a window the user watches needs its events while a long list is drawn.
        if (I % 100 == 0 && FContext->Interactive)
            QCoreApplication::processEvents();
        DrawEntity(AEntities.Item(I));
    }
}

} // namespace dxfimport
