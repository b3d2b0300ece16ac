#pragma once
// What the program pirrow starts with: its title, the program version it needs, its settings
// file, the project check (a page of function 0 needed) and the database folder of the program.

#include "tools/plans/app/PlanStart.h"

#include <vector>

namespace connplan {

// No page of function 0 (a normal page) among them, also when there are none.
bool LacksNormalPage(const std::vector<int>& AFunctions);
// The same for the active project of the running program.
bool ProjectLacksNormalPage();

TPlanProgramProfile PirrowProfile();
// The profile, the connection plan's diagram and its update window: what main runs first.
void RegisterPirrowProgram();

} // namespace connplan
