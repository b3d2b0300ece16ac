/*
 * Keeps three process-wide flags that the import's steps can query; they start out false, and
 * Reset clears them together.
 */
#include "Testing.h"

namespace {
// True means that the step is switched off, although the names read the other way round.
bool GConnectionPosCalc = false;
bool GConnectionPosPostReCalc = false;
bool GMinimizeLibTypeRects = false;
} // namespace

void TTesting::Reset()
{
    GConnectionPosCalc = false;
    GConnectionPosPostReCalc = false;
    GMinimizeLibTypeRects = false;
}

void TTesting::DisableConnectionPosCalc()
{
    GConnectionPosCalc = true;
}
void TTesting::DisableConnectionPosPostReCalc()
{
    GConnectionPosPostReCalc = true;
}
void TTesting::DisableMinimizeLibTypeRects()
{
    GMinimizeLibTypeRects = true;
}
bool TTesting::ConnectionPosCalcDisabled()
{
    return GConnectionPosCalc;
}
bool TTesting::ConnectionPosPostReCalcDisabled()
{
    return GConnectionPosPostReCalc;
}
bool TTesting::MinimizeLibTypeRectsDisabled()
{
    return GMinimizeLibTypeRects;
}
