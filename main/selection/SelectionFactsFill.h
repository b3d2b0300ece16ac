#pragma once

// What the menus, the pop-up menu and the update handlers read of a selection (the docwindow's
// facts record), filled from the selection state.

#include "foundation/SharedTypes.h"

class TSelectStatus;
struct TSelectionFacts;

// Adds the selection's own fields to AFacts; ACommand is the window's current command (the
// kind whose one selected object names the object group).
void FillSelectionFacts(const TSelectStatus& S, TKvnCommand ACommand, TSelectionFacts& AFacts);
