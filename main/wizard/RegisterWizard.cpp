#include "wizard/RegisterWizard.h"

void RegisterWizard() {}
