#pragma once

// The route grid: the engine behind point-to-point routed lines. A page is prepared once
// (CollectRouteObstacles, InitRouteGridFromPage), then each new pair of end points is routed
// with FindRoutePath over the kept obstacle list. The free functions act on the calling thread's
// own TRouteGrid, so the tray network prepared on a thread is the one its routes use.

#include "routing/RouteTypes.h"

#include <QString>

#include <functional>
#include <limits>
#include <memory>

class IRoutePage;
struct TRouteLine;
class TSegmentIndex;

// Options of one search (FindRoutePath's arguments beyond the points).
struct TRouteOptions {
    bool AppendLength = false;
    bool UseTrays = false;
    bool AllowTrayShortcut = false;
    bool PickShortest = false;
    bool AllowCrossLines = false;
    bool AllowCrossDiagonals = false;
    Byte StartDirection = 0; // 0 none, 1 -Y, 2 +Y, 3 -X, 4 +X
    Integer StartStubLength = 0;
    Byte EndDirection = 0;
    Integer EndStubLength = 0;
    Integer GridStep = 5000;
    Integer ObstacleMargin = 2500;
    bool FallbackTwoPoint = true;
    Integer ScaleFactor = 1;
};

// The options the line tool's point-to-point router passes for a page of that scale.
TRouteOptions PointToPointRouteOptions(float APageScale);
// Trunc(1 / scale), at least 1 (an enlarging page would give 0 and a lattice without step).
Integer RouteScaleFactor(float APageScale);

// Bounds that keep a far-off object from growing the search without limit.
constexpr Int64 MaxLatticePoints = 16000000;
constexpr Int64 MaxTrayPositions = 1000000;
constexpr Integer RouteLengthBound = 21400000;

class TRouteGrid {
public:
    TRouteGrid();
    ~TRouteGrid();
    TRouteGrid(const TRouteGrid&) = delete;
    TRouteGrid& operator=(const TRouteGrid&) = delete;

    // Empties the obstacle list and collects symbols, lines (with AExtraLine), trays and, with
    // AIncludeTexts, the chosen kinds of texts.
    DimensionArray CollectRouteObstacles(const IRoutePage& APage, const TRouteLine* AExtraLine,
                                         bool AIncludeTexts, bool AReferenceTexts,
                                         bool ASymbolTexts, bool APageTexts, bool APinTexts);
    // Sets the network step and rebuilds the tray network from the page's box-style lines.
    void InitRouteGridFromPage(const IRoutePage& APage);
    // The routed polyline from (X1, Y1, Z1) to (X2, Y2, Z2) around AObstacles.
    TReturnArray FindRoutePath(const DimensionArray& AObstacles, Integer X1, Integer Y1, Integer Z1,
                               Integer X2, Integer Y2, Integer Z2, const TRouteOptions& AOptions);

    Integer NetworkStep() const { return FNetworkStep; }
    const std::vector<TReturnPoint>& TrayNetworkSegments() const { return FTrayNetworkSegments; }
    const TReturnPoint& TrayNodes() const { return FTrayNodes; }
    const DimensionArray& CollectedObstacles() const { return FCollectedObstacles; }
    // The route as the last search left it, and whether the tray search made it.
    const TJustArray& PathPoints() const { return FPathPoints; }
    bool TrayMode() const { return FTrayMode; }
    // The shape of the last route: 3 to 7 points on the lattice, 1 along the trays, 2 the
    // direct tray shortcut, 0 the fallback.
    int LastShape() const { return FLastShape; }
    // Nodes of the last search's lattice (or tray nodes).
    size_t GridNodeCount() const { return FGridNodes.size(); }

private:
    using TPathPoint = TJustPoints;
    using TPath = std::vector<TPathPoint>;
    struct TNode {
        Integer X = 0;
        Integer Y = 0;
        int Col = -1; // index among the distinct node Xs of the segment index
        int Row = -1;
    };

    // Preparation.
    void AddObstacle(Integer ALeft, Integer ATop, Integer ARight, Integer ABottom,
                     bool AIsPrintLine, bool ACableTray, Byte APrintLineDirection,
                     Byte ACableTrayDir, Integer ACableThick);
    void AddRectObstacle(const TKvnRect& ARect);
    void AddSymbolObstacles(const IRoutePage& APage);
    void AddLineObstacles(const IRoutePage& APage, const TRouteLine* AExtraLine);
    void AddLinePieces(const TRouteLine& ALine);
    void AddCableTrayObstacles(const IRoutePage& APage);
    void AddReferenceTextObstacles(const IRoutePage& APage);
    void AddSymbolTextObstacles(const IRoutePage& APage);
    void AddPageTextObstacles(const IRoutePage& APage);
    void AddPinTextObstacles(const IRoutePage& APage);

    // Search.
    void RemoveSignalObstaclesAtEnds(DimensionArray& AList) const;
    bool PointOutsideObstacles(Integer X, Integer Y) const;
    bool PointIsFree(Integer X, Integer Y) const;
    bool SegmentIsFree(Integer X1, Integer Y1, Integer X2, Integer Y2) const;
    bool SegmentIsFreeScan(Integer X1, Integer Y1, Integer X2, Integer Y2) const;
    bool Crossable(const TGridArray& AObstacle, bool AVerticalSegment) const;
    void MoveEndsOutOfObstacles();
    bool NudgePointFree(Integer& X, Integer& Y, Byte ADirection) const;
    bool BuildGridNodes(); // false: the lattice would exceed its bound
    bool LatticeFree(Int64 ACol, Int64 ARow) const;
    void MaterializeLattice();
    // The free lattice points within the limits in node order, until AVisit answers false.
    template <typename TVisit>
    void ForEachLatticeNode(TVisit&& AVisit, Int64 AXLo = std::numeric_limits<Int64>::min() / 4,
                            Int64 AXHi = std::numeric_limits<Int64>::max() / 4,
                            Int64 AYLo = std::numeric_limits<Int64>::min() / 4,
                            Int64 AYHi = std::numeric_limits<Int64>::max() / 4) const;
    // The three-, four- and five-point shapes on the lattice without its node list; false when
    // the node lists are needed after all.
    bool TryLatticeEndsOnly();
    // The segment-index column (row) of each lattice column (row).
    void LatticeLines(std::vector<int>& AColOf, std::vector<int>& ARowOf) const;
    // The segment tests' blocked intervals on the lines of the nodes and the ends.
    void BuildSegmentIndex(TSegmentIndex& AIndex, bool AMillimetreThreshold);
    class TReach;
    // Five points with PickShortest from the free runs of both ends.
    void ShortestFivePointRoute(const TReach& AStart, const TReach& AEnd);
    void CollectCandidates(Integer X, Integer Y, bool AStart);
    void ThreePointRoute(const TGridPositionThre& ACandidate, bool AHorizontalFirst);
    void TryFourPointRoute();
    void TryFivePointRoute();
    void TrySixPointRoute();
    void TrySevenPointRoute();
    // The start candidates one bend away from (X, Y), in order, with whether the bend is
    // vertical-first from there; false when looking them up would cost more than trying all.
    bool NodesOneBendAway(Integer X, Integer Y, const std::vector<int>& AStartAt,
                          std::vector<std::pair<int, bool>>& ANear) const;
    void TakeCandidate(const TRouteCandidate& ACandidate);
    void ChooseCandidate(const std::vector<TRouteCandidate>& AList, int AShape);
    void FinishPathText();
    TReturnArray FallbackResult(Integer X1, Integer Y1, Integer Z1, Integer X2, Integer Y2,
                                Integer Z2) const;

    // Trays.
    void TrayChecks();
    void SnapEndToNearestNode(Integer X, Integer Y, bool AStart);
    bool FindTrayPath(Integer X1, Integer Y1, Integer X2, Integer Y2);
    bool TrayNodeIsJunction(Integer X, Integer Y) const;
    void KeepTrayCorners(Integer X1, Integer Y1, Integer X2, Integer Y2);
    bool RemovePathLoop();
    int TrayNodeIndex(Integer X, Integer Y) const;
    void Diagnose(const QString& AText) const;

    // Per-thread state (FindRoutePath rebuilds all of it except the tray network).
    DimensionArray FCollectedObstacles;
    String FPageName;
    Integer FNetworkStep = 0;
    std::vector<TReturnPoint> FTrayNetworkSegments;
    TReturnPoint FTrayNodes;
    std::unique_ptr<struct TTrayLookup> FTrayLookup;
    // The node index of each neighbour of each tray node (-1 for a position that is no node).
    std::vector<std::vector<int>> FTrayNeighbourNodes;

    Integer FObstacleMargin = 0;
    Integer FGridStep = 0;
    Int64 FAreaMinX = 0, FAreaMinY = 0, FAreaMaxX = 0, FAreaMaxY = 0;
    Integer FStartX = 0, FStartY = 0, FEndX = 0, FEndY = 0;
    Integer FOrigStartX = 0, FOrigStartY = 0, FOrigEndX = 0, FOrigEndY = 0;
    Integer FMovedStartX = 0, FMovedStartY = 0, FMovedEndX = 0, FMovedEndY = 0;
    Integer FStartTreatment = 0, FEndTreatment = 0;
    Integer FShortcutCornerX = 0, FShortcutCornerY = 0, FShortcutEndX = 0, FShortcutEndY = 0;
    std::vector<TGridArray> FGridObstacles;
    std::vector<TCableTray> FCableTrays;
    std::vector<TNode> FGridNodes;
    std::vector<TGridPositionThre> FStartCandidates, FEndCandidates;
    // The index column and row of each candidate's node.
    std::vector<std::pair<int, int>> FStartLines, FEndLines;
    TPath FPathText; // the route as the text rules keep it
    TPath FPathPoints;
    float FSnapDistance = 0;
    std::vector<TPathPoint> FTrayPath;
    std::vector<bool> FTrayPathCorner;
    bool FRouteFound = false;
    int FLastShape = 0;
    int FShapesTried = 0; // lattice shapes up to this size failed without the node list
    bool FTrayMode = false;
    bool FCleanPathText = true;
    TRouteOptions FOptions;
    Int64 FMaxNodeX = 0, FMaxNodeY = 0;
    // The lattice of the last search (no columns in tray mode).
    Int64 FLatticeX0 = 0, FLatticeY0 = 0, FLatticeCols = 0, FLatticeRows = 0;
    // Covered rows of each lattice column; the node list is made from them on demand.
    std::vector<std::vector<std::pair<int, int>>> FCovered;
    bool FLatticeMaterialized = true;
    // One bit per lattice point in node order (column by column), for the five-point search;
    // all zero between searches.
    std::vector<uint64_t> FNodeMarks;
    // Segment tests: blocked intervals per node column and row, with the millimetre threshold of
    // the indexed test and with the exact one of the scanning test.
    std::unique_ptr<TSegmentIndex> FIndexed;
    std::unique_ptr<TSegmentIndex> FScanned;
};

// The calling thread's route grid.
TRouteGrid& ThreadRouteGrid();

// The entry points of the line tool's router, on the calling thread's route grid.
void CollectRouteObstacles(const IRoutePage& APage, const TRouteLine* AExtraLine,
                           bool AIncludeTexts, bool AReferenceTexts, bool ASymbolTexts,
                           bool APageTexts, bool APinTexts, DimensionArray& AObstacles);
void InitRouteGridFromPage(const IRoutePage& APage);
TReturnArray FindRoutePath(const DimensionArray& AObstacles, Integer X1, Integer Y1, Integer Z1,
                           Integer X2, Integer Y2, Integer Z2, const TRouteOptions& AOptions);

// Shared routines.
Integer RoundHalfUp(double X);
Integer SnapToStep(Integer A, Integer AStep);
// Ascending by X, then Y; stable.
void SortGridPositions(TReturnPoint& AList);
bool SegmentsCross(TJustPoints P1, TJustPoints P2, TJustPoints Q1, TJustPoints Q2);
void CrossingPoint(TJustPoints P1, TJustPoints P2, TJustPoints Q1, TJustPoints Q2, TJustPoints& P);
bool IsRouteBoxLineStyle(Integer AStyle);
// Length of B - A in single precision, as the document window measures it.
float VectorDistance(float AX, float AY, float AZ, float BX, float BY, float BZ);

// Where the tray routing's three messages go ("start and stop not in array", "Start NOT Found",
// "End NOT Found"): the log unless a handler is set. The search runs on every mouse move, so it
// never opens a modal box itself.
using TRouteDiagnosticsProc = std::function<void(const QString& AText)>;
void SetRouteDiagnosticsProc(TRouteDiagnosticsProc AProc);
bool HasRouteDiagnosticsProc();
