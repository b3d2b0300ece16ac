#pragma once
// Small pieces of the cable and terminal plans' common diagram base.

#include "PlanConfigTC.h"

#include "platform/graphics/GraphicsTypes.h"

#include <memory>
#include <vector>

class TKvn;
class TStringList;

namespace plan {

// A page of the generated project named in remarks: its number and "(index + 1)", only the
// bracket for a page not there yet.
String FormatPageRef(TKvn& AKvn, int APageIndex);
// The distinct names (case ignored) of the active project's terminals, in list order. The
// program's terminal list stays built for the window that asked; any failure raises tool text
// 20074.
std::unique_ptr<TStringList> GetTerminalNames(TKvn& AKvn);
// The active project carries the line the generation writes into a project it makes.
bool IsGeneratedPlanProject(TKvn& AKvn);

// A track number per position, from 1 up, so that different names whose ranges of positions
// overlap get different numbers; -1 for an empty name.
std::vector<int> CableTrackNumbers(const QStringList& ANames);
// The configuration as the settings section of page APage of the old interface's project: a
// terminal plan's as "Ostrell", a cable plan's as "CablePlan" (EInvalidCast otherwise), with the
// moment as "TimeStamp".
void SavePlanConfigOnPage(TKvn& AKvn, int APage, const TCommonConfig& AConfig);
// Removes the plans' settings sections ("Ostrell", "CablePlan", "OSTRELLC") from that page.
void RemovePlanConfigOnPage(TKvn& AKvn, int APage);

// The page box (top above bottom) moved inwards by the plan's margins: a terminal plan's own,
// else a cable plan's common ones (EInvalidCast for any other configuration).
void ShrinkByPlanMargins(TRect& ARect, const TCommonConfig& AConfig);

} // namespace plan
