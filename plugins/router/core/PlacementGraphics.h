#pragma once
// The placement problem drawn on the layout page: every line it draws is an ordinary host line
// tagged in its internal automation id, so that later updates find and delete it; routed wires,
// air links, force-vector arrows, pin verticals and the marks of pins that lead elsewhere.

#include "plugins/router/core/PlacementProblem.h"

namespace router {

class TPlacementWithGraphics : public TPlacementProblem {
public:
    using TPlacementProblem::TPlacementProblem;

    void TagLine(const kvn::KvnPtr<kvn::IKvnLine>& line, std::uint32_t tag) override;
    void EraseGraphics() override;
    void DrawAirLinks() override;
    void DrawPinVerticals() override;
    void ClearAirLinks() override;
    void MarkCrossPageLinks() override;
    void DrawForceVectors() override;
    void RouteAllWires() override;
    void ClearWires() override;
    void Redraw() override;

    void EraseAllAndRedraw();
    // A drawing of the plug-in: not edited by the user, or with anyState edited too.
    static bool IsOwnLine(const kvn::KvnPtr<kvn::IKvnLine>& line, bool anyState);
    static bool IsMarkerCircle(const kvn::KvnPtr<kvn::IKvnArc>& arc);
    static bool GetPermanentSelection(const kvn::KvnPtr<kvn::IUnknownK>& object);
    // Whether the state changed; nothing for no object.
    static bool SetPermanentSelection(const kvn::KvnPtr<kvn::IUnknownK>& object, bool on);

    // Link tree node data: 10000 + class, 20000 + class (its trays), 30000 + class (its
    // obstacles), 40000 + link. A plain click replaces the highlighting, Ctrl adds to it and
    // toggles a link.
    static constexpr Integer ClassNode = 10000;
    static constexpr Integer TrayNode = 20000;
    static constexpr Integer ObstacleNode = 30000;
    static constexpr Integer LinkNode = 40000;
    void HighlightIndex(Integer index, bool ctrlDown);
    // Selects permanently and shows the object, keeping the selection.
    void HighlightObject(const kvn::KvnPtr<kvn::IUnknownK>& object, bool on);
    // The link's lines and its signal, wire-number and branch symbols on the diagram pages.
    void HighlightLinkPath(const TLayoutLink& link, bool on);

    // The drawing pass's reset and segment procedures.
    void ResetWireLine() { FKvnLine = {}; }
    void DrawWireSegment(const RRouter::TPnt& a, const RRouter::TPnt& b);

private:
    void ResetHighlighting();
    kvn::KvnPtr<kvn::IKvnLine> NewLine() const;
    void AddWireSegment(const TPoint5D& a, const TPoint5D& b);
    kvn::KvnPtr<kvn::IKvnLine> DrawLine(const TPoint5D& a, const TPoint5D& b, bool thick,
                                        Integer pen);
    kvn::KvnPtr<kvn::IKvnLine> DrawArrow(const TPoint5D& a, const TPoint5D& b, bool thick,
                                         Integer pen);
    void DrawAirLink(TLayoutLink& link, const TPoint5D ends[2], Integer pen);
    void DeleteOwnLines();
    void DeleteMarkerCircles();
};

} // namespace router
