#pragma once

// Small rules of the options dialog's pages that need no window: the grid check against the
// page scale, the message time, the unit in a box's hint and the pointer rule.

#include "platform/rtl/Types.h"

// The grid text checked against the page scale (snap and grid follow the paper scale): true with
// ANewGrid (the scale as a whole number, ",000" and the grid's unit suffix) when grid / scale is
// below 0.5. A grid whose number does not convert, or a scale that is no whole number or 0,
// leaves it alone.
bool CorrectGridForScale(const String& AGridText, const String& AScaleText, String& ANewGrid);

// The message display time as stored: rounded down to a multiple of 100, at most 2000.
int MessageTimeFromBar(int APosition);

// A box's hint with its unit: " (unit)" appended when the hint has no "|", else inserted before
// the first "|". AUnitText is the suffix, or in inch mode the inch word.
String HintWithUnit(const String& AHint, const String& AUnitText);

// The cross-hair, its small form and the mouse cursor: at least one of cross-hair and cursor
// stays on.
struct TPointerChoice {
    bool CrossHair = true;
    bool SmallCrossHair = false;
    bool MouseCursor = true;
    bool operator==(const TPointerChoice&) const = default;
};
// The choice after the cross-hair box (ACrossHair) or the cursor box was clicked to AOn.
TPointerChoice PointerClicked(TPointerChoice AChoice, bool ACrossHair, bool AOn);
