#pragma once

// A point of the connectivity: document coordinates (1/1000 mm), layer and page index. Two
// points meet only when all five values are equal: there is no snapping tolerance.

#include "platform/rtl/Types.h"

struct TPoint5D {
    Integer X = 0;
    Integer Y = 0;
    Integer Z = 0;
    Integer Layer = 0;
    Integer Page = 0;
    bool operator==(const TPoint5D&) const = default;
};
