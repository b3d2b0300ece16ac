#pragma once

// A layout (ground-plane) page brought in line with the placement a board or panel layout
// program exported into a net file: symbols moved, turned, mirrored, put on another layer or
// protection, replaced when their mechanical type changed, and loaded when missing. Protected
// symbols change only after a question; every deviation becomes an error entry.

#include "platform/rtl/Types.h"

class TDocPage;
class TDocWindow;
class TStringList;

// Applies the placement of AFileName (net format AFormat) to APage of AWindow. True when error
// entries were made (AErrors, AErrorCount); false when the page is not a plain layout page,
// when the file gives no net list (its reason shown) or when nothing deviated (text 71 shown).
// The whole run is one step of the window's history, also when the run was cancelled.
bool ApplyMechanicalPlacement(TDocWindow& AWindow, TDocPage& APage, int& AErrorCount,
                              TStringList& AErrors, const String& AFormat, const String& AFileName);
