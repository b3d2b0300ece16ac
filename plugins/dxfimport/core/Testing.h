#pragma once

// Process-wide switches that turn post-processing steps of the import off, so that tests see
// the raw result. Nothing in the plug-in turns them on.

class TTesting {
public:
    static void Reset();
    static void DisableConnectionPosCalc();
    static void DisableConnectionPosPostReCalc();
    static void DisableMinimizeLibTypeRects();
    static bool ConnectionPosCalcDisabled();
    static bool ConnectionPosPostReCalcDisabled();
    static bool MinimizeLibTypeRectsDisabled();
};
