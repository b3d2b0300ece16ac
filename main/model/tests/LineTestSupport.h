/*
 * Builds and reads back lines for tests, so that a case can state its points as (X, Y) pairs at Z
 * = 0 and compare whole point lists in one expectation.
 */
#pragma once

#include "model/Lines.h"

#include <initializer_list>
#include <ostream>
#include <utility>
#include <vector>

// GoogleTest finds this overload through the argument's type, which is why it stands outside
// linetest; a failed comparison then prints coordinates.
inline void PrintTo(const T3DLongPoint& P, std::ostream* OS)
{
    *OS << "(" << P.X << "," << P.Y << "," << P.Z << ")";
}

namespace linetest {

// A line through the points (X, Y) at Z = 0.
inline TGdrLine* MakeLine(std::initializer_list<std::pair<Integer, Integer>> APoints,
                          TLineStyle AStyle = ls_Solid, Integer ADistance = 0)
{
    auto* L = new TGdrLine(int(APoints.size()), AStyle, 250, ADistance, 0);
    for (const auto& [X, Y] : APoints)
        L->AddLinePoint({X, Y, 0});
    return L;
}

inline std::vector<T3DLongPoint> Positions(const TGdrLine* L)
{
    std::vector<T3DLongPoint> R;
    for (int I = 0; I < L->Count(); ++I)
        R.push_back(L->Point(I)->Position());
    return R;
}

inline std::vector<T3DLongPoint> XY(std::initializer_list<std::pair<Integer, Integer>> APoints)
{
    std::vector<T3DLongPoint> R;
    for (const auto& [X, Y] : APoints)
        R.push_back({X, Y, 0});
    return R;
}

} // namespace linetest
