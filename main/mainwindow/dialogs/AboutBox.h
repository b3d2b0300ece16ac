#pragma once
// What the main program's About box shows: user and company, version, the system, the
// installation's system log, the system information for support and the acknowledgements of the
// outside components.

#include "foundation/gui/AboutBox.h"

// The box's content from the main program's settings, texts and program folder.
TAboutBoxContent MainAboutBoxContent();
// The text of the system page, one line each (also what support is sent).
String SystemInformationText();
// The outside components the build uses, with their licences.
String AcknowledgementText();
