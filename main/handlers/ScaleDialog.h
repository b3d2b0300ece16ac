#pragma once

// The scale question as a small dialog of the kit: the factor, the scale-texts choice and the
// button that asks for two reference points instead. A factor the check refuses keeps the dialog
// open with the reason shown.

#include "handlers/HandlerServices.h"

class QWidget;

bool ShowScaleDialog(TScaleDialogArgs& AArgs, QWidget* AParent = nullptr);
