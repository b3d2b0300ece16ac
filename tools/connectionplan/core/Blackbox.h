#pragma once
// Blackbox plan symbols: which pins go to which side of the rectangle, and the direct placement
// name the program builds the rectangle from.

#include "ConnLists.h"

#include "tools/plans/core/PlanSymbols.h"

#include <memory>
#include <optional>
#include <vector>

namespace connplan {

// Indexes into the pins: side A (L in the name, first in the pin order) and side B (R).
struct TBlackboxSides {
    std::vector<int> A, B;
};

// By number: when the first pin's name is a number, the last run of digits of each name decides
// (odd to A, even to B, none undecided); otherwise the pins alternate (odd index to A). Undecided
// pins alternate in their order (odd position to A).
TBlackboxSides SplitPinsByNumber(const plan::TKvnSymbolConnPointList& APins);
// Pins found on the mechanical symbol (by name, any direction) go to A below its middle height,
// else to B; the others are undecided and alternate as above.
TBlackboxSides SplitPinsByPosition(const plan::TKvnSymbolConnPointList& APins,
                                   const plan::TKvnSymbolConnPointList& AMechanicalPins,
                                   int32_t AMiddleY);
// Copies of the pins, side A first.
std::unique_ptr<plan::TKvnSymbolConnPointList>
BlackboxPinOrder(const plan::TKvnSymbolConnPointList& APins, const TBlackboxSides& ASides);

// "#X<width>mmY<h>mm" with h = the larger side times the pitch (10 at least), then "L<n>" and
// "R<m>" for the sides that have pins.
String DirectPlacementName(int AL, int AR, uint32_t AWidth, int32_t APitch);

struct TBlackboxSettings {
    uint32_t Width = 30;
    int32_t Pitch = 10;
};

// Places the rectangle the name codes on page 0 of the current project and reads it back;
// "Error creating Direct placement symbol" when the program places nothing.
std::unique_ptr<TKvnSymbol> PlaceDirectPlacementSymbol(plan::TPlanHost& AHost, int AL, int AR,
                                                       const TBlackboxSettings& ASettings);
// The component as a blackbox in the current project: its pins by number on the two sides, its
// texts, designation and pin names sent in one run after the placement.
std::unique_ptr<TKvnSymbol> PlaceBlackbox(plan::TPlanHost& AHost, const TSymbolArticleData& AData,
                                          const plan::TKvnSymbolConnPointList& APins,
                                          const TBlackboxSettings& ASettings,
                                          std::optional<TBlackboxSides> ASides = std::nullopt);
// Many components at once: the placements in one run, then the texts, designations and pin names
// of all in one, the read-back in the host's two, the designation options in a few.
struct TBlackboxRequest {
    TSymbolArticleData Data;
    const plan::TKvnSymbolConnPointList* Pins = nullptr;
    // Decided already (from a mechanical symbol); else the pins are split by number.
    std::optional<TBlackboxSides> Sides;
};
std::vector<std::unique_ptr<TKvnSymbol>>
PlaceBlackboxes(plan::TPlanHost& AHost, const std::vector<TBlackboxRequest>& ARequests,
                const TBlackboxSettings& ASettings);

} // namespace connplan
