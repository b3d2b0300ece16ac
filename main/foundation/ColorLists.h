#pragma once

// Look-ups over the pen colour table and the two colour lists of the settings (the user's 16
// custom colours and the recently used other colours). Plain routines, so the text link and the
// speed bars keep the lists without widgets.

#include "foundation/DefsObject.h"
#include "platform/graphics/GraphicsTypes.h"
#include "platform/rtl/Types.h"

#include <QStringList>

// The no-print colour (pen colour slot Co_NoPrint), shown as "NP" in place of a swatch.
constexpr TColor NoPrintColor = 0xDFDFDF;

// The first slot 0..20 of the pen colour table holding AColor, else ADefault.
Integer StandardColorIndex(TColor AColor, Integer ADefault);
String StandardColorIndexText(TColor AColor, Integer ADefault);

// Slots 0..13 and 15 of the pen colour table (no-print does not count), or any custom colour.
bool IsStandardOrCustomColor(TColor AColor, const TColorList* ACustom);
// With the settings' custom colours (none without a settings object).
bool IsStandardOrCustomColor(TColor AColor);

// Puts a colour used now at the front of AOther unless it is standard, custom or listed; keeps
// 15. The list is not written to the settings file.
void RememberOtherColor(TColor AColor, TColorList& AOther, const TColorList* ACustom);
// The same on the settings' lists; nothing without a settings object.
void RememberOtherColor(TColor AColor);

// "%.6X" of a colour (BBGGRR), as the colour dialog's custom slots are exchanged.
String ColorSlotText(TColor AColor);
// "FFFFFFFF" is an unused slot (0x1FFFFFFF); anything else is hexadecimal, 0 when unreadable.
TColor ColorFromSlotText(const String& AText);

// A custom slot set to the no-print colour gets its old text back ("FFFFFFFF" for an old unused
// slot), or "0" when the old one was no-print too. ANew is changed in place.
void UpdateCustomColorList(const QStringList& AOld, QStringList& ANew);

// The colour as shown on a black background: black and white trade places. Its own inverse.
constexpr TColor SwapBlackAndWhite(TColor AColor, bool ASwap)
{
    if (!ASwap)
        return AColor;
    if (AColor == clBlack)
        return clWhite;
    if (AColor == clWhite)
        return clBlack;
    return AColor;
}
