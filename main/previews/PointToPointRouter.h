#pragma once

// The path of a new wire around the page's obstacles. The rubber band asks for a pair of points
// on every draw and shows the straight segment until the idle processing computes the path; the
// computation runs on the user-interface thread, one search at a time.

#include "foundation/Geometry.h"
#include "routing/RouteTypes.h"

#include <functional>
#include <vector>

class TDocPage;
class TGdrLine;

using TArrayOf3DLongPoint = std::vector<T3DLongPoint>;
using TOnCalcPointToPointRoutedLine =
    std::function<void(bool ASucceeded, const TReturnArray& AResultingPoints)>;
// The path search; the engine's unless a test puts a failing one in its place.
using TPointToPointSearch = std::function<TReturnArray(
    const DimensionArray&, const T3DLongPoint& P1, const T3DLongPoint& P2, float APageScale)>;

// One path search. Never started as a thread: Execute is called where the result is wanted.
class TCalcPointToPointRoutedLine {
public:
    TCalcPointToPointRoutedLine(const DimensionArray* AObstacles, bool AIsMecPage, float APageScale,
                                const T3DLongPoint& P1, const T3DLongPoint& P2,
                                TOnCalcPointToPointRoutedLine AOnCalcFinished);
    void Execute();

    TOnCalcPointToPointRoutedLine OnCalcFinished;
    TPointToPointSearch Search;
    T3DLongPoint FP1, FP2;
    const DimensionArray* FPageObsticleData;
    float FPageScale;
    bool FIsMecPage;
    TReturnArray FSolutionArray;
};

class TPointToPointRouter {
public:
    TPointToPointRouter();
    ~TPointToPointRouter();

    bool Active() const { return FActive; }
    void SetActive(bool AValue) { FActive = AValue; }
    // Reads the obstacles of APage; ALastLine is the line being drawn (not on the page yet).
    void Prepare(const TDocPage* APage, const TGdrLine* ALastLine = nullptr);
    void SetPointsToRoute(const T3DLongPoint& P1, const T3DLongPoint& P2);
    // Computes the path for the pair wanted when it is not the current path already.
    void UpdateResult();
    void GetResultingPoints(TArrayOf3DLongPoint& APoints) const;
    int GetResultingPointsCount() const { return int(FSolutionArray.size()); }
    void CalcFinished(bool ASucceeded, const TReturnArray& AResultingPoints);
    bool InCalcState() const { return FInCalcState; }
    bool IsMecPage() const { return FIsMecPage; }
    const DimensionArray& Obstacles() const { return FPageObsticleData; }
    void SetSearch(TPointToPointSearch ASearch) { FSearch = std::move(ASearch); }

private:
    bool FPtToCalcWasSet = false;
    T3DLongPoint FPtToCalc1{}, FPtToCalc2{};
    bool FActive = false;
    bool FIsMecPage = false;
    float FPageScale = 1;
    DimensionArray FPageObsticleData;
    TReturnArray FSolutionArray;
    T3DLongPoint FLastRoutedPt1{}, FLastRoutedPt2{};
    std::unique_ptr<TCalcPointToPointRoutedLine> FThread;
    bool FInCalcState = false;
    TPointToPointSearch FSearch;
};

// The search of the routing engine with the options of the line tool for the page's scale.
TReturnArray FindPointToPointPath(const DimensionArray& AObstacles, const T3DLongPoint& P1,
                                  const T3DLongPoint& P2, float APageScale);
// The path on the screen now, shared by every figure; empty when none is shown.
TArrayOf3DLongPoint& LastDrawnRoutedPath();
