#pragma once

// The appearance of the entity being drawn, mapped to host values as it is set, and applied to
// the host lines, arcs, texts and symbols made from it.

#include "GiBase.h"

#include "libraries/automation/abi/AllInterfaces.h"
#include "libraries/automation/abi/KvnSafe.h"

#include <QHash>

namespace dxfimport {

class TKvnObjectTraits {
public:
    explicit TKvnObjectTraits(TGiContext* AContext);
    void ResetToDefaults(); // layer and visibility stay

    TGiContext* Context = nullptr;
    bool ColorByLayer = false;
    bool LineWeightByLayer = false;
    bool LineTypeByLayer = false;
    int PenWidth = 0; // 1/1000 mm
    int Color = 0;    // the mapping's value, given to the host as it is
    int LineStyle = 0;
    String LayerName; // a name, "#Index<n>" or empty
    bool Visible = true;

    void ApplyAttributes(const kvn::KvnPtr<kvn::IKvnLine>& ALine,
                         const kvn::KvnPtr<kvn::IKvnDrawing>& ADrawing);
    void ApplyAttributes(const kvn::KvnPtr<kvn::IKvnArc>& AArc,
                         const kvn::KvnPtr<kvn::IKvnDrawing>& ADrawing);
    void ApplyAttributes(const kvn::KvnPtr<kvn::IKvnText>& AText,
                         const kvn::KvnPtr<kvn::IKvnDrawing>& ADrawing);
    void ApplyAttributes(const kvn::KvnPtr<kvn::IKvnSymbol>& ASymbol,
                         const kvn::KvnPtr<kvn::IKvnDrawing>& ADrawing, bool AIsPageHeader);

    // "" item 0, "#Index<n>" item n, else by name; none: the error and item 1.
    kvn::KvnPtr<kvn::IKvnLayer> HostLayer(const kvn::KvnPtr<kvn::IKvnDrawing>& ADrawing);

private:
    int CheckedColor() const;
    // Host layers found by name, for the import; the device renames layers before drawing.
    QHash<String, kvn::KvnPtr<kvn::IKvnLayer>> FHostLayers;
    const kvn::IKvnDrawing* FHostLayersDrawing = nullptr;
};

class TKvnGiDrawableTraits : public TGiDrawableTraits {
public:
    explicit TKvnGiDrawableTraits(TGiContext* AContext);
    void SetThickness(double) override {}
    void SetColor(const TAcadColor& AColor, bool AInsideLibtype) override;
    void SetLineWeight(int ALineWeight) override;
    void SetLinetype(const String& ALinetype, bool AInsideLibtype) override;
    void SetLinetypeScale(double) override {}
    // Raises "Layer %s not found" for a layer the drawing lacks; the layer's values replace
    // those the entity gave as by layer.
    void SetLayer(const String& ALayer, bool AInsideLibtype) override;
    void SetVisible(bool AVisible) override;
    void Assign(const TKvnGiDrawableTraits& ASource);

    TGiContext* Owner() const { return FOwner; }
    TKvnObjectTraits& KvnObjectTraits() { return FKvnObjectTraits; }

private:
    TGiContext* FOwner;
    TKvnObjectTraits FKvnObjectTraits;
};

} // namespace dxfimport
