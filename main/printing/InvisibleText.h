#pragma once

#include "model/DrawControl.h"

class QPainter;

#include <QColor>

// Draws ADrawn once more as text nobody sees, in a sans-serif font stretched to the box of its
// strokes: Qt's PDF engine writes it with an embedded font and its Unicode map, so the text of a
// printed or exported page can be found and copied. Transparent by default; a printing chain
// that turns the job into PostScript drops every invisible text, so printing gives the paper's
// colour and draws it under the page.
void DrawInvisibleText(QPainter& APainter, const TDrawnText& ADrawn,
                       const QColor& AColor = QColor(0, 0, 0, 0));

// Whether a drawn text has anything to find.
bool HasVisibleCharacters(const String& AText);
