#pragma once

// The library type of generated projects and measurements: a 4 x 6 mm frame about the origin
// with pins on its left and right sides.

#include "platform/rtl/Types.h"

class TDefTexts;
class TGdrLibType;

// An unlisted type named AName with APins pins named 1, 2, ... (odd ones left, from the top),
// their pin texts made from ADefaults; file time 1.
TGdrLibType* MakeGeneratedLibType(const TDefTexts& ADefaults, const String& AName, int APins);
