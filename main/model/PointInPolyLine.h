#pragma once

// Whether a point lies inside a closed polygon whose vertices arrive one at a time; the
// polygon is not stored. A crossing-number test with a ray downwards from the point.

#include "platform/rtl/Classes.h"

class TPointInPolygonTest : public TObject {
public:
    // Starts a new polygon for the point.
    void Initialize(Integer PointX, Integer PointY);
    // A vertex equal to the last one adds no edge.
    void AddVertex(Integer VertexX, Integer VertexY);
    // Inside and not on an edge or vertex. Fewer than three vertices make no polygon and
    // contain no point.
    bool IsInside() const;

    int VertexCount() const { return FVertexCount; }
    int IntersectionCount() const { return FIntersectionCount; }
    bool AtBoundary() const { return FAtBoundary; }

private:
    Integer FPointX = 0;
    Integer FPointY = 0;
    Integer FVertexX0 = 0;
    Integer FVertexY0 = 0;
    Integer FVertexX1 = 0;
    Integer FVertexY1 = 0;
    int FVertexCount = 0;
    int FIntersectionCount = 0;
    bool FAtBoundary = false;
};
