#include "model/PointInPolyLine.h"

#include <algorithm>

void TPointInPolygonTest::Initialize(Integer PointX, Integer PointY)
{
    FPointX = PointX;
    FPointY = PointY;
    FVertexCount = 0;
    FIntersectionCount = 0;
    FAtBoundary = false;
}

void TPointInPolygonTest::AddVertex(Integer VertexX, Integer VertexY)
{
    if (FVertexCount > 0 && VertexX == FVertexX1 && VertexY == FVertexY1)
        return;
    FVertexX0 = FVertexX1;
    FVertexY0 = FVertexY1;
    FVertexX1 = VertexX;
    FVertexY1 = VertexY;
    if (++FVertexCount < 2)
        return;

    // (a, b) is the end with the smaller X; on a vertical edge the new vertex.
    const bool newIsLeft = FVertexX1 <= FVertexX0;
    const Int64 a = newIsLeft ? FVertexX1 : FVertexX0;
    const Int64 b = newIsLeft ? FVertexY1 : FVertexY0;
    const Int64 c = newIsLeft ? FVertexX0 : FVertexX1;
    const Int64 d = newIsLeft ? FVertexY0 : FVertexY1;
    const Int64 px = FPointX;
    const Int64 py = FPointY;

    // The half-open X range counts a vertex shared by two edges once.
    if (px < a || px >= c) {
        const bool onVertical = a == c && c == px && std::min(b, d) <= py && py <= std::max(b, d);
        if (onVertical || (c == px && d == py))
            FAtBoundary = true;
        return;
    }
    // Twice the signed area of the triangle edge-point, positive when the point lies above the
    // edge; the three products can leave 64 bits together.
    const __int128 area = __int128(a) * (d - py) - __int128(c) * (b - py) + __int128(px) * (b - d);
    if (area == 0)
        FAtBoundary = true;
    else if (area > 0)
        ++FIntersectionCount;
}

bool TPointInPolygonTest::IsInside() const
{
    return FVertexCount >= 3 && !FAtBoundary && FIntersectionCount % 2 == 1;
}
