#pragma once

// A library type laid out on a page (symbol design and editing, symbol files loaded onto a
// page, blocks of drawing exchange) and a symbol-design page turned back into a library type.

#include "foundation/Geometry.h"
#include "foundation/SharedTypes.h"
#include "platform/rtl/Types.h"

class TDocPage;
class TFigurObject;
class TGdrLibType;

class TSymbolTexts;

// Gives a figure copied from another one of these types (a library type laid out on a page, a
// page turned back into one) the other's two symbol types with its pins and symbol texts as they
// stand: entering a one-pin type would keep only the name text (a signal's type text places its
// signal reference) and put a new pin in place of the copied one.
void SetSymbolTypesAsCopied(TFigurObject& AFigure, TSymbolType AType1, TSymbolType AType2);
// The types through the figure's own adaptation, but with AKeepTypeText a type text the
// adaptation drops (a one-pin type keeps only its name) is put back.
void SetSymbolTypesKeepingTypeText(TFigurObject& AFigure, TSymbolType AType1, TSymbolType AType2,
                                   bool AKeepTypeText);
// Removes the figure's name, type, article and function texts that AOwn lacks (a new library
// type starts with defaults in every slot).
void DropTextsNotIn(TFigurObject& AFigure, const TSymbolTexts* AOwn);

// Copies the library type's objects onto the page: each gets ALayer (-1 keeps its own), text
// sizes and arc radii times AScale, lines scaled about (0, 0, 0), all moved by AOffset. With
// ACentre the offset is computed so that the symbol stands in the middle of the page, and it
// becomes the page's origin. With AElectrical thin solid lines become electrical. An empty page
// also takes the type's symbol texts, reference, status, titles, application data and symbol
// types. ERangeError, the page unchanged, when a text size would leave 0..65535.
void CenterFigureOnPage(TDocPage* APage, const TGdrLibType* ALibType, Integer ALayer, Integer ASnap,
                        bool ACentre, bool AElectrical, bool AWithConnections, double AScale,
                        T3DLongPoint& AOffset);
// A new library type (the caller's) from the page's objects, relative to the page's origin.
TGdrLibType* PageToLibType(const TDocPage* APage, const String& ALibName);
// The point relative to the page's origin.
T3DLongPoint OffsetByPageOrigin(const T3DLongPoint& APoint, const TDocPage* APage);
