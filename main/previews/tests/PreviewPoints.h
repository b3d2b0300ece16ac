#pragma once

#include "foundation/Geometry.h"

// A point of the page plane, as the preview tests write them.
inline T3DLongPoint P(Integer X, Integer Y, Integer Z = 0)
{
    return {X, Y, Z};
}
