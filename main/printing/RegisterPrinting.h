#pragma once

#include "platform/rtl/Hooks.h"

// Fills the print dialog and print-time services of the document window and the PDF export of
// saved files.
void RegisterPrinting();
THookList PrintingHooks();
