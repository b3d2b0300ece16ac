#pragma once

// The largest axis-parallel rectangle around the centre of a given rectangle that no line
// segment cuts: the free room inside a header or frame symbol between its lines. Pure integer
// geometry in document units.

#include "model/ObjectLists.h"

// One straight segment.
class THLine : public TMainObject {
public:
    THLine(Integer AX1, Integer AY1, Integer AX2, Integer AY2) : X1(AX1), Y1(AY1), X2(AX2), Y2(AY2)
    {}
    Integer X1, Y1, X2, Y2;
};

// ASegments holds THLine entries (the caller's; the call reorders them by their distance from
// the centre). AResult is the largest free rectangle holding the centre, ARect itself when no
// rectangle of positive area holds it.
void FindFreeRectAroundCentre(TObjectList& ASegments, const TLongRect& ARect, TLongRect& AResult);
