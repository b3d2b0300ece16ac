/*
 * Turns the look of a drawing entity into host values and writes them onto host objects. The
 * setters of TKvnGiDrawableTraits convert their input into a TKvnObjectTraits, and ApplyAttributes
 * later copies that state onto a line, arc, text or symbol. Colour, weight and line type note
 * whether they came by layer, and SetLayer fills those in from the layer table, so it has to run
 * after them. The state stays until it is set again, so an entity that skips a setter inherits the
 * previous value.
 */
#include "DrawableTraits.h"

#include "ImportUtils.h"
#include "KvnContext.h"
#include "KvnUnits.h"

#include "libraries/automation/abi/AllSafe.h"

#include <cstdlib>

namespace dxfimport {

TKvnObjectTraits::TKvnObjectTraits(TGiContext* AContext) : Context(AContext)
{
    ResetToDefaults();
}

void TKvnObjectTraits::ResetToDefaults()
{
    PenWidth = 0;
    Color = 0;
    LineStyle = 0;
}

int TKvnObjectTraits::CheckedColor() const
{
    // A negative mapped colour ends the apply with an exception instead of reaching the host.
    if (Color < 0)
        throw ERangeError(QStringLiteral("Range check error"));
    return Color;
}

kvn::KvnPtr<kvn::IKvnLayer>
TKvnObjectTraits::HostLayer(const kvn::KvnPtr<kvn::IKvnDrawing>& ADrawing)
{
    // The cached layers are objects of one drawing, so asking for another drawing drops them.
    if (FHostLayersDrawing != ADrawing.Get()) {
        FHostLayers.clear();
        FHostLayersDrawing = ADrawing.Get();
    }
    const auto Found = FHostLayers.constFind(LayerName);
    if (Found != FHostLayers.cend())
        return Found.value();
    const kvn::safe::IKvnLayers Layers(kvn::safe::IKvnDrawing(ADrawing).Get_Layers());
    kvn::KvnPtr<kvn::IKvnLayer> Layer;
    if (LayerName.isEmpty()) {
        Layer = Layers.Item(0);
    } else if (LayerName.startsWith(QLatin1String("#Index"))) {
        Layer = Layers.Item(ParseIndexLayerName(LayerName));
    } else {
        Layer = Layers.ItemByName(LayerName);
    }
    // Only a layer that was found is cached; a missing one is reported again at the next request.
    if (Layer) {
        FHostLayers.insert(LayerName, Layer);
        return Layer;
    }
    if (Context)
        Context->ErrorMsg(QStringLiteral("Layer '%1' not found").arg(LayerName));
    return Layers.Item(1);
}

void TKvnObjectTraits::ApplyAttributes(const kvn::KvnPtr<kvn::IKvnLine>& ALine,
                                       const kvn::KvnPtr<kvn::IKvnDrawing>& ADrawing)
{
    const kvn::safe::IKvnLine Line(ALine);
    Line.Set_Layer(HostLayer(ADrawing));
    Line.Set_LineStyle(LineStyle);
    // Lines take the mapped number as a pen index, while arcs and texts take the same number as a
    // colour value.
    kvn::safe::IKVNLine5(ALine.Query<kvn::IKVNLine5>()).Set_PenIndex(CheckedColor());
    Line.Set_PenWidth(PenWidth);
    Line.Set_Visible(Visible);
}

void TKvnObjectTraits::ApplyAttributes(const kvn::KvnPtr<kvn::IKvnArc>& AArc,
                                       const kvn::KvnPtr<kvn::IKvnDrawing>& ADrawing)
{
    const kvn::safe::IKvnArc Arc(AArc);
    Arc.Set_Layer(HostLayer(ADrawing));
    kvn::safe::IKvnArc2(AArc.Query<kvn::IKvnArc2>()).Set_ColorValue(CheckedColor());
    Arc.Set_PenWidth(PenWidth);
    kvn::safe::IKvnStatusPoint(AArc.Query<kvn::IKvnStatusPoint>()).Set_Visible(Visible);
}

void TKvnObjectTraits::ApplyAttributes(const kvn::KvnPtr<kvn::IKvnText>& AText,
                                       const kvn::KvnPtr<kvn::IKvnDrawing>& ADrawing)
{
    const kvn::safe::IKvnText Text(AText);
    Text.Set_Layer(HostLayer(ADrawing));
    kvn::safe::IKvnText2(AText.Query<kvn::IKvnText2>()).Set_ColorValue(CheckedColor());
    const kvn::safe::IKvnStatusPoint Point(AText.Query<kvn::IKvnStatusPoint>());
    Point.Set_Visible(Visible);
    const auto Field = AText.Query<kvn::IKvnDatafield>();
    // Only a data field that reads back as hidden goes on to its twin; plain texts end here.
    if (!Field || Point.Get_Visible() || !Context)
        return;
    // A hidden data field hides its twin of the same name on the symbol's type or the page.
    kvn::KvnPtr<kvn::IKvnFigure> Figure;
    TKvnState& State = Context->KvnState();
    // A current symbol wins over the page, so while one is set the page's fields are not touched.
    if (State.CurrentSymbol())
        Figure =
            kvn::safe::IKvnSymbol(State.CurrentSymbol()).Get_LibType().Query<kvn::IKvnFigure>();
    else if (State.CurrentPage())
        Figure = State.CurrentPage().Query<kvn::IKvnFigure>();
    if (!Figure)
        return;
    const String Name = kvn::safe::IKvnDatafield(Field).Get_FieldName();
    const kvn::safe::IKvnDatafields Fields(kvn::safe::IKvnFigure(Figure).Get_Datafields());
    for (int I = 0; I < Fields.Get_Count(); ++I) {
        const auto Twin = Fields.Get_Item(I);
        // Names compare exactly, and the search ends at the first match.
        if (kvn::safe::IKvnDatafield(Twin).Get_FieldName() == Name) {
            kvn::safe::IKvnStatusPoint(Twin.Query<kvn::IKvnStatusPoint>()).Set_Visible(false);
            return;
        }
    }
}

void TKvnObjectTraits::ApplyAttributes(const kvn::KvnPtr<kvn::IKvnSymbol>& ASymbol,
                                       const kvn::KvnPtr<kvn::IKvnDrawing>& ADrawing,
                                       bool AIsPageHeader)
{
    const kvn::safe::IKvnSymbol Symbol(ASymbol);
    // A page header keeps its layer and gets only the visibility.
    if (!AIsPageHeader) {
        // The host refuses symbols on layer 0.
        const auto Layer = HostLayer(ADrawing);
        if (kvn::safe::IKvnLayer(Layer).Get_Index() != 0)
            Symbol.Set_Layer(Layer);
    }
    kvn::safe::IKvnStatusPoint(ASymbol.Query<kvn::IKvnStatusPoint>()).Set_Visible(Visible);
}

TKvnGiDrawableTraits::TKvnGiDrawableTraits(TGiContext* AContext)
    : FOwner(AContext), FKvnObjectTraits(AContext)
{}

void TKvnGiDrawableTraits::SetColor(const TAcadColor& AColor, bool AInsideLibtype)
{
    // Index 256 means by layer. The colour mapped from it here is provisional: SetLayer replaces
    // it with the layer's.
    FKvnObjectTraits.ColorByLayer = AColor.ColorIndex == 256;
    FKvnObjectTraits.Color =
        FOwner->Mapping()->GetColor(AColor.ColorIndex, AColor.TrueColor, AInsideLibtype);
}

void TKvnGiDrawableTraits::SetLineWeight(int ALineWeight)
{
    // For by layer (-1) the width of 25 is likewise a placeholder until SetLayer. A weight of 50
    // passes unchanged and stands for 0.5 mm.
    FKvnObjectTraits.LineWeightByLayer = ALineWeight == -1;
    // Default, by block and by layer count as the default weight of 0.25 mm.
    const int Weight = ALineWeight >= -3 && ALineWeight <= -1 ? 25 : ALineWeight;
    FKvnObjectTraits.PenWidth = TKvnUnits::ConvertLineWeight(Weight);
}

void TKvnGiDrawableTraits::SetLinetype(const String& ALinetype, bool AInsideLibtype)
{
    FKvnObjectTraits.LineTypeByLayer = SameTextAscii(ALinetype, QStringLiteral("BYLAYER"));
    FKvnObjectTraits.LineStyle = FOwner->Mapping()->GetLineType(ALinetype, AInsideLibtype);
}

void TKvnGiDrawableTraits::SetLayer(const String& ALayer, bool AInsideLibtype)
{
    FKvnObjectTraits.LayerName = FOwner->Mapping()->GetLayer(ALayer, AInsideLibtype);
    const TDxfLayerInfo* Layer =
        FOwner->AcadDocument()
            ? FOwner->CachedSearching().FindLayerByName(*FOwner->AcadDocument(), ALayer)
            : nullptr;
    // Raised after LayerName has been set, so the traits already carry the new name when the
    // caller sees the exception.
    if (!Layer)
        throw EImportDWGError(QStringLiteral("Layer %1 not found").arg(ALayer));
    // Copied: the calls below may search again.
    const TDxfLayerInfo Values = *Layer;
    // The setters called from here recompute the by-layer flags from the layer's own values. The
    // flags are then normally false, and a second SetLayer without fresh entity values would keep
    // the first layer's look.
    if (FKvnObjectTraits.LineTypeByLayer)
        SetLinetype(Values.LineType, AInsideLibtype);
    // DXF marks a layer that is switched off by a negative colour number, so -7 is drawn with
    // colour 7.
    if (FKvnObjectTraits.ColorByLayer)
        SetColor({std::abs(Values.Color), Values.TrueColor}, AInsideLibtype);
    if (FKvnObjectTraits.LineWeightByLayer)
        SetLineWeight(Values.LineWeight);
}

void TKvnGiDrawableTraits::SetVisible(bool AVisible)
{
    FKvnObjectTraits.Visible = AVisible;
}

void TKvnGiDrawableTraits::Assign(const TKvnGiDrawableTraits& ASource)
{
    // The host layer cache is not copied; the target keeps its own, which HostLayer checks against
    // the drawing.
    FOwner = ASource.FOwner;
    const TKvnObjectTraits& S = ASource.FKvnObjectTraits;
    TKvnObjectTraits& D = FKvnObjectTraits;
    D.Context = S.Context;
    D.ColorByLayer = S.ColorByLayer;
    D.LineWeightByLayer = S.LineWeightByLayer;
    D.LineTypeByLayer = S.LineTypeByLayer;
    D.PenWidth = S.PenWidth;
    D.Color = S.Color;
    D.LineStyle = S.LineStyle;
    D.LayerName = S.LayerName;
    D.Visible = S.Visible;
}

} // namespace dxfimport
