#pragma once

// The isometric view of a ground-plane page: whether the page qualifies (and the user agrees),
// the new page's first origin, and the copies of the ground page's objects with their text
// directions turned for the page's isometric angle.

#include "foundation/Geometry.h"
#include "platform/rtl/Types.h"

#include <cstdint>

class TDocPage;
class TDrawControl;

bool ConfirmIsometricView(TDocPage& APage);
TLongPoint GetIsometricOrigin(const TDocPage& AGroundPage);
void SetPageIsometricOrigin(TDrawControl* ADCt, TDocPage& AGroundPage, TDocPage& AIsoPage);
// A text direction d (tenths of a degree) on a page of angle AAngle.
Integer IsometricTextDirection(Integer ADirection, Integer AAngle);
