#pragma once

// The connection lines of the layout page without the program: the wanted lines are numbered
// into nets, their ends moved to lanes above and below the rails, routed orthogonally around the
// symbols, spread apart where nets overlap, corrected and cut into the pieces to draw. Everything
// works on plain arrays, so every route case can be built from a hand-made symbol table.

#include "PanelGeneration.h"
#include "PanelText.h"

#include <functional>
#include <vector>

namespace panel {

using TArOfPoint3d = std::vector<TPoint3D>;

// One straight line; NetLeve is the 0-based net index.
struct TLineArray3D {
    TPoint3D Point1, Point2;
    int Color = 0;
    int NetLeve = 0;
    bool operator==(const TLineArray3D&) const = default;
};

// One wanted connection between a feeder's and a module's connection point.
struct TMyLines3D {
    int NetLevel = -1;
    bool Drawn = false;
    TLineArray3D OrgStartStop;
    TLineArray3D StartStop;
    TLineArray3D LevelLanePoint;
    bool Point1IsUp = false;
};

// One route: a buffer of RouteSlots points, the route being the run up to the first (0,0,0).
struct TMyPoints {
    TArOfPoint3d MyPoints;
    int NetVal = 0;
    int Color = 0;
};

struct TMyNet {
    std::vector<TMyPoints> MyLine;
    TArOfPoint3d PointsThatAreConnPoint;
};

struct TArOfPoint3dXX {
    int X = 0, Y = 0, Z = 0, NetLev = 0;
};

constexpr int RouteSlots = 100;

// A piece to draw and the pen it gets (the colour modulo 15).
struct TLinePiece {
    TPoint3D Point1, Point2;
    int Pen = 0;
};

class TLineRouter {
public:
    // What the placement left and the options the routing reads.
    std::vector<TArraySymbol> ArraySymbols;
    std::vector<int> ArrayLeftSide;
    // The panels' rectangles on the layout page, in the panel list's order.
    std::vector<TDrawRect> PanelRects;
    // 0: the supply at the top, 1: at the bottom.
    int SupplySide = 0;
    int SymbolCableDistanceVertical = 10000;
    int SymbolCableDistanceHorizontal = 50000;
    int LineColor = 0;
    // An internal routing error: shown once per generation, logged every time.
    std::function<void(const String&)> ShowMessage;

    void SetDistanceBetweenCables(int d);
    int DistanceBetweenCables() const { return FDistance; }

    std::vector<TMyLines3D> LinesToBeDrawn;
    std::vector<TMyNet> MyNet, CopyNet;
    std::vector<TLineArray3D> LaneLines;
    TArOfPoint3d SpecialPoints;
    std::vector<TArOfPoint3dXX> HelperSpecialPoints;
    std::vector<TLineArray3D> RealDrawnLines;

    // A wanted line from P1 to P2, unless one with these ends is held already.
    void AddWantedLine(const TPoint3D& P1, const TPoint3D& P2);

    void CalculateNetLevels();
    void CalculateFitLane();
    void CalculateLinesBetweenSymbols();
    void MoveLinesYValues();
    void MoveLinesXValues();
    void CheckXValuesAgain();
    void CorrectWronglyMovedLaneLines();
    void CorrectLines();
    void VerifyAndCorrectLines();
    // The pieces DrawLines hands to the program, in drawing order.
    std::vector<TLinePiece> DrawnPieces();

    // Obstacle test of every routing step; a diagonal segment counts as blocked.
    bool LineIsFreeOfSymbols(const TPoint3D& A, const TPoint3D& B);

    // Route cases and their helpers.
    bool PointIsOnNet(const TPoint3D& P, int n) const;
    bool PointIsInsideNetLine(const TPoint3D& P, int n) const;
    bool NetHasSegment(const TPoint3D& A, const TPoint3D& B, int n) const;
    bool IsFreeStraightLine(const TPoint3D& A, const TPoint3D& B);
    bool IsOnSameRail(const TPoint3D& A, const TPoint3D& B) const;
    int SymbolSideX(const TPoint3D& P, bool rightSide) const;
    bool IsSymbolConnPoint(const TPoint3D& P) const;
    void AddSpecialPoint(const TPoint3D& P, int n);
    bool FindHorizontalHookPoint(const TPoint3D& P, TPoint3D& H, int n);
    bool GetNearestPoint(int n, const TPoint3D& P, TPoint3D& Q) const;

    // Detours; they write into route q of net n.
    bool TryEasyWay(int& m, const TPoint3D& A, int q, int n, const TPoint3D& P);
    bool FindBestSidePanel(const TPoint3D& A, const TPoint3D& B, int& m, int q, int n);
    bool ThesePointsIsInsideThisRect(const TPoint3D& A, const TPoint3D& B,
                                     const TDrawRect& railRect) const;
    // The first panel that holds the rail and both points, nil for none.
    const TDrawRect* PanelHolding(const TPoint3D& A, const TPoint3D& B,
                                  const TDrawRect& railRect) const;
    void FindMostSidePoint(const TPoint3D& P, int n, TPoint3D& R, bool leftSide) const;
    int CountCrossings(const TPoint3D& P, const TPoint3D& Q);
    void FindPanelToPanelWay(const TPoint3D& P1, const TPoint3D& P2, int q, int n);
    void Panel2PanelLine(int n, int q, int a, int b);

    // Spreading.
    bool SpreadLineY(int n, int r);
    void MoveLineY(int n, int r, int y);
    bool CanGoUp(const TPoint3D& P, int rise) const;
    bool SpreadLineX(int n, int r);
    void MoveLineX(int n, int x);
    bool TouchesLaneLine(const TPoint3D& A, const TPoint3D& B) const;
    bool SeparateOverlappingVerticals();
    bool IsXFree(int x) const;

    // Drawing.
    bool SpecialPointsOnSegment(const TPoint3D& P, const TPoint3D& Q, TArOfPoint3d& S, int n) const;
    int AdjustLineColor(int c) const;
    int LaneLineColor(const TPoint3D& A, const TPoint3D& B) const;
    void FindNetLineNearPoint(const TPoint3D& P, int n, TPoint3D& Q);

    // The points of a route up to its first (0,0,0).
    static int RouteLength(const TArOfPoint3d& route);

private:
    TArOfPoint3d& Route(int n, int q) { return MyNet[size_t(n)].MyLine[size_t(q)].MyPoints; }
    void InternalError(const String& text);
    void RemoveRepeatedPoints(TArOfPoint3d& route) const;
    void CleanDiagonals(TArOfPoint3d& route) const;
    void FitLaneLine(TMyLines3D& line, bool first, const TPoint3D& c, int laneY);

    int FDistance = 5000;
    bool FErrorShown = false;
};

// Whether a module gets a connection line, by its adjustment value ("-1" without a row).
bool NeedsConnectionLineValue(const String& adjustment);

} // namespace panel
