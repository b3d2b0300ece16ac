#pragma once

// Records of the route grid. Coordinates are page units (1/1000 mm), Y growing upwards.

#include "platform/rtl/Types.h"

#include <vector>

struct TJustPoints {
    Integer X = 0;
    Integer Y = 0;
    bool operator==(const TJustPoints&) const = default;
};
using TJustArray = std::vector<TJustPoints>;

// A position of the tray network or of a path.
struct TGridPosition {
    TJustPoints LS; // first point of the drawn segment the position lies on
    TJustPoints LE; // second point of that segment
    Integer X = 0;
    Integer Y = 0;
    bool IsLineStartStopPoint = false; // a junction of the network or an end of a route
    TJustArray Neighbors;
};
using TReturnPoint = std::vector<TGridPosition>;

// A rectangle as the page reports it: Top >= Bottom. Stored obstacles are normalised so that
// Top <= Bottom.
struct TKvnRect {
    Integer Left = 0;
    Integer Top = 0;
    Integer Right = 0;
    Integer Bottom = 0;
    bool operator==(const TKvnRect&) const = default;
};

struct TKvnPoint3D {
    Integer X = 0;
    Integer Y = 0;
    Integer Z = 0;
    bool operator==(const TKvnPoint3D&) const = default;
};

// One obstacle of the list that passes from the preparation of a page to its routing.
struct TDimensionArray {
    TKvnRect ThisRect;
    bool IsPrintLine = false;    // a segment of a drawn line
    bool CableTray = false;      // a segment of a box-style line
    Byte CableTrayDir = 0;       // 1 vertical tray segment, 2 horizontal
    Byte PrintLineDirection = 0; // 1 horizontal line segment, 2 vertical, 3 diagonal
    Integer CableThick = 0;      // half the tray width
    Integer ReleLowestY = 0;     // -1 on symbols, 0 on the rest, or the relay bound (below)
    bool SymbolTypeIsSignal = false;
    bool TextToSignalSymbol = false;
    // ReleLowestY holds the page's relay bound: set only on the first obstacle, by the relay
    // rule, so that a 0 on a line or text obstacle is never read as a bound.
    bool ReleBoundSet = false;
    bool operator==(const TDimensionArray&) const = default;
};
using DimensionArray = std::vector<TDimensionArray>;

// The routed polyline.
using TReturnArray = std::vector<TKvnPoint3D>;

// An obstacle as the search uses it: the rectangle grown by the margin. PointWidth holds the
// right edge.
struct TGridArray {
    Integer PointLeft = 0;
    Integer PointTop = 0;
    Integer PointWidth = 0;
    Integer PointBottom = 0;
    bool IsPrintLine = false;
    Byte PrintLineDirection = 0;
    bool IsCabletray = false;
};

// A tray lane: a band 100 wide on each side of the tray's centre line.
struct TCableTray {
    Integer PointLeft = 0;
    Integer PointTop = 0;
    Integer PointWidth = 0;
    Integer PointBottom = 0;
    Integer CableThick = 0;
    Byte CableDirection = 0;
};

// A node reachable with one bend: (Xa, Ya) the bend when reached horizontal-first, (Xb, Yb)
// vertical-first, (-1, -1) where that connection is blocked.
struct TGridPositionThre {
    Integer X = 0;
    Integer Y = 0;
    Integer Xa = -1;
    Integer Ya = -1;
    Integer Xb = -1;
    Integer Yb = -1;
};

// A candidate route of four to seven points and its length (the records of four, five, six and
// seven points in one).
struct TRouteCandidate {
    TJustPoints P[7];
    int Count = 0;
    Int64 ThisLength = 0;
};
