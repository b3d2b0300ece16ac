#pragma once

// The generation's power-dissipation page from the heat page of the form: the heat grid and
// the title block's captions handed to panel_core's drawing.

#include "plugins/panel/core/GeneratedPages.h"

namespace panel {

class TFormTessaro;

// The heat table as the form shows it, the page the heat page chooses in the generated project.
TDissipationTable DissipationTableOf(TFormTessaro& form);
void InstallDissipationPageStep(TGenerationEnv& env, TFormTessaro& form);

} // namespace panel
