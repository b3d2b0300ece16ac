#pragma once

// The preview of the distribution tree, headless: where every module picture goes (by lane and
// level), the dotted connector lines between them, the added pictures under the leaves, the
// value labels' texts and the module counts. The window paints what this computes.

#include "PanelModel.h"

#include <functional>
#include <optional>
#include <vector>

namespace panel {

struct TPreviewLine {
    TScreenPoint Point1;
    TScreenPoint Point2;
    bool operator==(const TPreviewLine&) const = default;
};

// Sets a node's rectangle, middle points, picture size, lane and level at Position and moves
// Position below it.
void PlacePreviewNode(TModuleTree& Tree, int Node, int Lane, TScreenPoint& Position,
                      TPictureDimension Size);

// Positions every node; PictureSize gives the size of a node's picture, none when it could not
// be loaded (the node keeps its old fields and takes no room).
void LayoutPreviewTree(
    TModuleTree& Tree,
    const std::function<std::optional<TPictureDimension>(int Node)>& PictureSize);

// Centres each lane's narrower pictures on its widest and keeps 20 pixels between lanes.
void ArrangePreviewLanes(TModuleTree& Tree);

// The connector lines of neighbouring nodes in tree order.
std::vector<TPreviewLine> PreviewLines(const TModuleTree& Tree);

// The rectangle a line is drawn in (1 pixel thick).
TScreenRect PreviewLineRect(const TPreviewLine& Line);

// Nodes with children lose their added picture.
void ClearInnerAddedPictures(TModuleTree& Tree);

struct TAddedPicturePlace {
    int Node = 0;
    TScreenRect Picture;
    // The dotted leader from below the module to above the picture.
    TScreenRect Leader;
};
constexpr int AddedPictureSize = 24;
// The leaves (root excluded) with an added picture, in tree order, all on one line below the
// lowest leaf.
std::vector<TAddedPicturePlace> AddedPicturePlaces(const TModuleTree& Tree);

enum class TPreviewLabel {
    Amps = 0,
    Phases = 1,
    ModulesBelow = 2,
    Names = 3
};
// The label text of an item, blanks removed; PhaseLetter is the text put before the phases.
String PreviewLabelText(const TItemData& Item, TPreviewLabel Kind, const String& PhaseLetter);

// Every node's (root included) modules below: its subtree's width in whole modules.
void UpdateModulesBelow(TModuleTree& Tree);

struct TModuleCounts {
    double Total = 0;
    double Placed = 0;
    double Unplaced = 0;
};
// In modules: tree items (root excluded) and extras.
TModuleCounts ModuleCounts(const TPanelProject& Project);

} // namespace panel
