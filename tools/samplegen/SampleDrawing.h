#pragma once

// The drawing primitives the sample library and project share: points on the sheet, polylines,
// rectangles and free texts made through the model.

#include "foundation/SharedTypes.h"
#include "model/TextDecl.h"
#include "platform/rtl/Types.h"

#include <initializer_list>

class TGdrLine;
class TGdrText;

namespace samplegen {

struct TPt {
    Integer X, Y;
};

// A new polyline of pen colour 0 through APoints.
TGdrLine* NewLine(std::initializer_list<TPt> APoints, TLineStyle AStyle, Integer AWidth);
// The closed outline of the rectangle from ALow to AHigh.
TGdrLine* NewBox(TPt ALow, TPt AHigh, TLineStyle AStyle, Integer AWidth);
// A free text of pen colour 0, height in 0.1 mm.
TGdrText* NewText(const String& AText, TPt APos, Integer AHeight, TTextOrigin AOrigin);

} // namespace samplegen
