#pragma once

#include "foundation/SharedTypes.h"
#include "platform/graphics/GraphicsTypes.h"
#include "platform/rtl/Types.h"

#include <array>

// The pen colour table: one process-wide colour per pen colour slot. The settings set it (the
// help, window and highlight slots follow the screen colours); everyone else reads a slot at the
// time of use, and a drawing context copies the whole table when it is created. Safe to read
// from any thread.

using TPenColors = std::array<TColor, PenColorCount>;

const TPenColors& DefaultPenColors();

TColor PenColor(TPenColorHardcodedColors Slot); // ERangeError for a slot outside the table
TPenColors PenColors();
void SetPenColor(TPenColorHardcodedColors Slot, TColor Color);
void SetPenColors(const TPenColors& Colors);

// The colour of pen colour number N for 1..15; any other value is a colour already and is
// returned unchanged.
TColor MapPenColorIndex(TColor N);

// The first slot holding Color; false with Index 0 when none does.
bool ColorToPenIndex(TColor Color, Integer& Index);

// Background of the preview drawing contexts; white unless the settings say otherwise.
constexpr TColor DefaultDrawingBackgroundColor = 0xFFFFFF;
TColor DrawingBackgroundColor();
void SetDrawingBackgroundColor(TColor Color);
