#include "previews/PointToPointRouter.h"

#include "document/DocPage.h"
#include "foundation/LogMessages.h"
#include "previews/DocRoutePage.h"
#include "routing/RouteGrid.h"

#include <exception>

namespace {

bool SamePair(const T3DLongPoint& A1, const T3DLongPoint& A2, const T3DLongPoint& B1,
              const T3DLongPoint& B2)
{
    return Equal3DPoints(A1, B1) && Equal3DPoints(A2, B2);
}

String What(const std::exception_ptr& E)
{
    try {
        std::rethrow_exception(E);
    } catch (const std::exception& X) {
        return String::fromUtf8(X.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace

TArrayOf3DLongPoint& LastDrawnRoutedPath()
{
    static TArrayOf3DLongPoint Path;
    return Path;
}

TReturnArray FindPointToPointPath(const DimensionArray& AObstacles, const T3DLongPoint& P1,
                                  const T3DLongPoint& P2, float APageScale)
{
    return FindRoutePath(AObstacles, P1.X, P1.Y, P1.Z, P2.X, P2.Y, P2.Z,
                         PointToPointRouteOptions(APageScale));
}

// ---------------------------------------------------------------- one search

TCalcPointToPointRoutedLine::TCalcPointToPointRoutedLine(const DimensionArray* AObstacles,
                                                         bool AIsMecPage, float APageScale,
                                                         const T3DLongPoint& P1,
                                                         const T3DLongPoint& P2,
                                                         TOnCalcPointToPointRoutedLine AOnCalc)
    : OnCalcFinished(std::move(AOnCalc)), Search(FindPointToPointPath), FP1(P1), FP2(P2),
      FPageObsticleData(AObstacles), FPageScale(APageScale), FIsMecPage(AIsMecPage)
{}

void TCalcPointToPointRoutedLine::Execute()
{
    // Any failure, the scale included, leaves the straight segment so that a line can be
    // placed.
    try {
        const TReturnArray Path = Search(*FPageObsticleData, FP1, FP2, FPageScale);
        FSolutionArray.clear();
        for (const TKvnPoint3D& P : Path)
            if (FSolutionArray.empty() || !(FSolutionArray.back() == P))
                FSolutionArray.push_back(P);
    } catch (...) {
        LogMessage(QStringLiteral("Point-to-point routing failed: %1")
                       .arg(What(std::current_exception())));
        FSolutionArray = {{FP1.X, FP1.Y, FP1.Z}, {FP2.X, FP2.Y, FP2.Z}};
    }
    if (OnCalcFinished)
        OnCalcFinished(true, FSolutionArray);
}

// ---------------------------------------------------------------- the router

TPointToPointRouter::TPointToPointRouter() : FSearch(FindPointToPointPath) {}

TPointToPointRouter::~TPointToPointRouter() = default;

void TPointToPointRouter::Prepare(const TDocPage* APage, const TGdrLine* ALastLine)
{
    FPageObsticleData.clear();
    FPtToCalcWasSet = false;
    if (!APage)
        return;
    FIsMecPage = APage->PageType() == pt_GroundPlane;
    FPageScale = float(APage->Scale());
    try {
        const TDocRoutePage Reader(*APage);
        InitRouteGridFromPage(Reader);
        const TRouteLine Extra = ALastLine ? RouteLineOf(*ALastLine) : TRouteLine{};
        CollectRouteObstacles(Reader, ALastLine ? &Extra : nullptr, true, true, true, true, true,
                              FPageObsticleData);
    } catch (...) {
        // Without obstacles every search gives the straight segment.
        LogMessage(QStringLiteral("Point-to-point routing: the obstacles of page %1 could not be "
                                  "read: %2")
                       .arg(APage->PageNumber(), What(std::current_exception())));
        FPageObsticleData.clear();
    }
}

void TPointToPointRouter::SetPointsToRoute(const T3DLongPoint& P1, const T3DLongPoint& P2)
{
    if (!SamePair(P1, P2, FPtToCalc1, FPtToCalc2)) {
        FSolutionArray = {{P1.X, P1.Y, P1.Z}, {P2.X, P2.Y, P2.Z}};
        FLastRoutedPt1 = FLastRoutedPt2 = T3DLongPoint{};
    }
    FPtToCalc1 = P1;
    FPtToCalc2 = P2;
    FPtToCalcWasSet = true;
}

void TPointToPointRouter::UpdateResult()
{
    if (!FPtToCalcWasSet)
        return;
    FInCalcState = true;
    if (SamePair(FPtToCalc1, FPtToCalc2, FLastRoutedPt1, FLastRoutedPt2))
        return;
    if (!FThread)
        FThread = std::make_unique<TCalcPointToPointRoutedLine>(
            &FPageObsticleData, FIsMecPage, FPageScale, FPtToCalc1, FPtToCalc2, nullptr);
    FThread->OnCalcFinished = [this](bool S, const TReturnArray& R) { CalcFinished(S, R); };
    FThread->FP1 = FPtToCalc1;
    FThread->FP2 = FPtToCalc2;
    FThread->FPageObsticleData = &FPageObsticleData;
    FThread->FPageScale = FPageScale;
    FThread->Search = FSearch;
    FThread->Execute();
    FLastRoutedPt1 = FPtToCalc1;
    FLastRoutedPt2 = FPtToCalc2;
}

void TPointToPointRouter::GetResultingPoints(TArrayOf3DLongPoint& APoints) const
{
    APoints.clear();
    for (const TKvnPoint3D& P : FSolutionArray)
        APoints.push_back({P.X, P.Y, P.Z});
}

void TPointToPointRouter::CalcFinished(bool ASucceeded, const TReturnArray& AResultingPoints)
{
    if (!ASucceeded)
        return;
    FInCalcState = false;
    FSolutionArray = AResultingPoints;
}
