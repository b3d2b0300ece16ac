#pragma once
// Small pieces of the cable and terminal plans' common diagram base.

#include "PlanConfigTC.h"

#include "platform/graphics/GraphicsTypes.h"

#include <vector>

namespace plan {

// A track number per position, from 1 up, so that different names whose ranges of positions
// overlap get different numbers; -1 for an empty name.
std::vector<int> CableTrackNumbers(const QStringList& ANames);
// The page box (top above bottom) moved inwards by the plan's margins: a terminal plan's own,
// else a cable plan's common ones (EInvalidCast for any other configuration).
void ShrinkByPlanMargins(TRect& ARect, const TCommonConfig& AConfig);

} // namespace plan
