#pragma once

// Library types generated from a symbol code: a text beginning with "#" that describes a
// rectangle or circle with pins on its sides, connecting lines, colours, a fill and a name
// (see main/symbols/README.md for the format).

#include "platform/rtl/Types.h"

class TDefTexts;
class TGdrLibType;

// The most pins a symbol code may ask for; a code asking for more gives nil.
constexpr int MaxSymbolCodePins = 1000;

// A new, unlisted library type built from ACode, or nil when ACode is no valid symbol code (or
// asks for more than MaxSymbolCodePins pins, a snap below 1, or sizes beyond the coordinate
// range). ADefTexts gives the symbol and pin texts (the built-in ones when nil); AUnit (1..6)
// is the unit of lengths written without suffix (ERangeError outside when one is read); ASnap
// the grid of the pins; AMechanical the default layout (the letters E and G override it).
TGdrLibType* DecodeLibTypeText(const String& ACode, const TDefTexts* ADefTexts, int AUnit,
                               Integer ASnap, bool AMechanical);
