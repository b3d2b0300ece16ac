#pragma once

#include "platform/rtl/Types.h"

#include <array>

class TDrawControl;
class TGdrLine;
class TGdrText;

// The layout of a part line's four texts (name, type, article, function) along its longest
// segment: where along it the settings' position factor says, above and below it by the
// settings' order positions, centred (display style 0) or stacked (1), gaps divided by the page
// scale. The symbol-text link and the undo hook lay texts out through it alike.
struct TLineTextEntry {
    TGdrText* Text = nullptr;
    bool ValValid = false; // write Val into the text
    String Val;
    bool IsVisible = false;
    Integer OrderPos = 0; // below the line when negative
    Integer TextWidth = 0;
};

// The settings' order positions of name, type, article and function (3, 1, 2, -1 by default).
std::array<Integer, 4> LineTextOrderPositions();
// The width AVal takes on the line with the text's font, plus the text distance; 0 for an
// invisible entry. With a drawing context the stroke font (or the system font) measures it,
// without one each character counts the text's character width.
Integer LineTextEntryWidth(TDrawControl* ADCt, const TGdrText& AText, const String& AVal,
                           bool AVisible, double AScale);
// Sorts the entries by order position and places them: a visible entry is positioned when
// AReplace is set, or when its visibility changes while it still lies at (0,0,0); every entry
// gets its value (when ValValid) and its visibility.
void PlaceLineTexts(TGdrLine& ALine, std::array<TLineTextEntry, 4> AEntries, bool AReplace,
                    double AScale);
