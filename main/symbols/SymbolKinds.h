#pragma once

// Symbol kinds that only help the drawing along: signals, wire numbers, test points and the
// like are no components, so they have no group number and no component of their own.

#include "foundation/SharedTypes.h"

inline bool IsNonComponentType(TSymbolType AType)
{
    switch (AType) {
    case st_Signal:
    case st_WireNumber:
    case st_TestPoint:
    case st_MultiSignal:
    case st_Insertion:
    case st_Measure:
    case st_LineConnect:
    case st_Branch:
        return true;
    default:
        return false;
    }
}

// The symbol kinds of power distribution (their data dialog shows the power page).
inline bool IsPowerSymbolType(TSymbolType AType)
{
    switch (AType) {
    case st_PowerSource:
    case st_PowerDistrb:
    case st_PowerLoad:
    case st_PowerCable:
    case st_CableDuct:
    case st_PowerFuse:
        return true;
    default:
        return false;
    }
}
