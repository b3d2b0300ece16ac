#pragma once

// The data dialog's state box as a figure of the symbol: the item "0" and one item per state of
// the library type, each shown as the symbol drawn in that state, the state's title as the
// item's tip (the open list shows it once per item under the mouse).

#include "platform/graphics/GraphicsTypes.h"
#include "platform/rtl/Types.h"

#include <QIcon>

class QComboBox;
class QSize;
class TGdrLibType;

// The type drawn in one state on the background colour (margin 5, no references), turned by
// ADirection (tenths of a degree) and mirrored when asked.
QIcon SymbolStatePicture(TGdrLibType& AType, Integer AState, const QSize& ASize, TColor ABack,
                         Integer ADirection = 0, bool AMirror = false);

// False (the box untouched) without a type; the item data is the state number.
bool FillStateFigure(QComboBox& ABox, TGdrLibType* AType);
// Fills the data dialog's CreateStateFigure with the project's type of the symbol.
void RegisterStateFigure();
bool HasStateFigure();
