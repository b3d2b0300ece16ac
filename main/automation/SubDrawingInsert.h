#pragma once
// A copy of a sub-drawing's area placed on a page of a document window's project, at a point or
// between a pair of insertion symbols, as the old interface and the object model both insert it.

#include "foundation/Geometry.h"

class TDocPage;
class TDocWindow;
class TSelectArea;

namespace kvn {

// AOptions: 2 new names for the symbols, 4 between the insertion symbols of the area and of the
// page, 8 the page's designation for the symbols. The area's insertion symbols are searched once
// and kept by the area. True when anything was inserted (false also when the insertion symbols
// were missing).
bool InsertSubDrawingCopy(TDocWindow& AWindow, TDocPage& APage, TSelectArea& AArea,
                          const T3DLongPoint& AAt, int ALayer, int ATagGroup, int AOptions);

} // namespace kvn
