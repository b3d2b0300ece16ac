#pragma once

// The picture of a selected area as the clipboard takes it, and what selecting panel symbols
// without a known component asks of the component database access.

#include <QByteArray>
#include <QImage>

#include <functional>

class TDocPage;
class TDrawing;
class TSymbols;

// An SVG drawing of the area and the same drawing at 300 dpi.
struct TAreaPicture {
    QByteArray Svg;
    QImage Png;
};

// The symbols of a panel page whose components the drawing's mechanical component list lacks
// (a new list borrowing them, nil for none); filled by the component database access.
using TMissingMechSymbolsFinder = std::function<TSymbols*(TDrawing& ADrawing, TDocPage& APage)>;
void SetMissingMechSymbolsFinder(TMissingMechSymbolsFinder AFinder);
