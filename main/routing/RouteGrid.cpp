/*
 * Turns a page into what route searches need: a flat list of blocking rectangles from symbols,
 * lines, trays and texts, and a network of linked nodes along the box-style lines. The two
 * preparations do not use each other's results. For the network, each tray segment becomes a
 * sorted list of positions, which is snapped to the network step, linked to its neighbours and
 * then merged with the other lists at shared points; each stage relies on the one before. The free
 * wrappers work on the calling thread's own grid, whereas the diagnostics handler is shared by the
 * whole process and guarded by a mutex.
 */
#include "routing/RouteGrid.h"

#include "foundation/LogMessages.h"
#include "platform/rtl/Exceptions.h"
#include "routing/RouteGridInternal.h"
#include "routing/RoutePage.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

// Guards GDiagnostics, which all threads share although each has its own grid. Hold it only to
// read or replace the handler, not while running it.
std::mutex GDiagnosticsMutex;
TRouteDiagnosticsProc GDiagnostics;

} // namespace

// Passing an empty function removes the handler, and messages then go to the log again.
void SetRouteDiagnosticsProc(TRouteDiagnosticsProc AProc)
{
    std::lock_guard Lock(GDiagnosticsMutex);
    GDiagnostics = std::move(AProc);
}

bool HasRouteDiagnosticsProc()
{
    std::lock_guard Lock(GDiagnosticsMutex);
    return bool(GDiagnostics);
}

void TRouteGrid::Diagnose(const QString& AText) const
{
    // The handler is copied under the lock and called after the lock is released. A handler that
    // itself calls SetRouteDiagnosticsProc would otherwise block on the non-recursive mutex, and a
    // slow one would hold up other threads.
    TRouteDiagnosticsProc Proc;
    {
        std::lock_guard Lock(GDiagnosticsMutex);
        Proc = GDiagnostics;
    }
    if (Proc)
        Proc(AText);
    else
        LogMessage(QStringLiteral("Routing: ") + AText);
}

Integer RouteScaleFactor(float APageScale)
{
    // Written as a negated comparison so that NaN is caught along with zero and negative scales;
    // infinity is caught by the second test.
    if (!(APageScale > 0) || !std::isfinite(APageScale))
        return 1;
    // The reciprocal in single precision, as the scale is stored: 1 / 0.1f is 10, not 9.99.
    const float Inverse = 1.0f / APageScale;
    // The fraction is cut, not rounded: a scale of 0.3 gives 3.33 and so 3. An enlarging scale of
    // 2 gives 0.5, which truncates to 0 and is raised to 1 below.
    const double S = std::trunc(double(Inverse));
    if (S < 1)
        return 1;
    // The cap also takes in a reciprocal that overflowed to infinity, before the conversion to
    // Integer. It keeps 5000 * ScaleFactor in PointToPointRouteOptions at 500,000,000 or less.
    return S > 100000 ? 100000 : Integer(S);
}

TRouteOptions PointToPointRouteOptions(float APageScale)
{
    TRouteOptions O;
    O.ScaleFactor = RouteScaleFactor(APageScale);
    // The lattice step grows with the reduction while the obstacle margin stays fixed: at scale
    // 0.1 the step is 50000 and the margin still 2500. Options not set here, such as the end
    // directions and stubs, keep the defaults of TRouteOptions.
    O.GridStep = 5000 * O.ScaleFactor;
    O.ObstacleMargin = 2500;
    O.UseTrays = true;
    O.AllowTrayShortcut = true;
    O.PickShortest = true;
    O.AllowCrossLines = true;
    O.AllowCrossDiagonals = true;
    O.FallbackTwoPoint = true;
    return O;
}

Integer RoundHalfUp(double X)
{
    const double T = std::trunc(X);
    return X - T >= 0.5 ? Integer(T) + 1 : Integer(T);
}

// Moves a coordinate to a multiple of the step; a step of zero or less leaves it unchanged, which
// also avoids a division by zero.
Integer SnapToStep(Integer A, Integer AStep)
{
    if (AStep <= 0)
        return A;
    const Int64 R = Int64(A) % AStep;
    // AStep / 2 is an integer division, so the added 0.5 makes the exact middle of an even step go
    // down: with step 500 the limit is 250.5, so 250 snaps to 0 and 251 to 500. With step 5 the
    // limit is 2.5, so 2 goes down and 3 goes up.
    const double Half = double(AStep / 2) + 0.5;
    return Integer(double(R) >= Half ? Int64(A) - R + AStep : Int64(A) - R);
}

void SortGridPositions(TReturnPoint& AList)
{
    // On a vertical segment all X are equal and Y decides, so the positions of a straight segment
    // end up in their order along it. LinkNeighbours depends on this, as it takes adjacent entries
    // for neighbours.
    std::stable_sort(AList.begin(), AList.end(),
                     [](const TGridPosition& A, const TGridPosition& B) {
                         return A.X != B.X ? A.X < B.X : A.Y < B.Y;
                     });
}

namespace {

// Z component of the cross product. The 64-bit parameters matter: products of page coordinates
// soon exceed 32 bits.
Int64 Cross(Int64 UX, Int64 UY, Int64 VX, Int64 VY)
{
    return UX * VY - UY * VX;
}

// Tells whether V lies on the negative side of the directed line from A to B. A point exactly on
// the line counts as not negative.
bool NegativeSide(TJustPoints A, TJustPoints B, TJustPoints V)
{
    return Cross(Int64(B.X) - A.X, Int64(B.Y) - A.Y, Int64(V.X) - A.X, Int64(V.Y) - A.Y) < 0;
}

} // namespace

bool SegmentsCross(TJustPoints P1, TJustPoints P2, TJustPoints Q1, TJustPoints Q2)
{
    // Each segment must have its ends on different sides of the other's line. Collinear segments
    // give zero throughout and do not cross. An end that just touches the other segment can count
    // only if the opposite end lies on the negative side.
    return NegativeSide(P1, P2, Q1) != NegativeSide(P1, P2, Q2) &&
           NegativeSide(Q1, Q2, P1) != NegativeSide(Q1, Q2, P2);
}

// Intersects the infinite lines through both pairs, so callers test SegmentsCross first. A true
// answer there also means the directions are not parallel, so N is not zero. For (0,0)-(10,10) and
// (0,10)-(10,0), A is 0, B is -100 and N is -200, which gives (5,5).
void CrossingPoint(TJustPoints P1, TJustPoints P2, TJustPoints Q1, TJustPoints Q2, TJustPoints& P)
{
    const Int64 A = Cross(P1.X, P1.Y, P2.X, P2.Y);
    const Int64 B = Cross(Q1.X, Q1.Y, Q2.X, Q2.Y);
    const Int64 D1X = Int64(P1.X) - P2.X, D1Y = Int64(P1.Y) - P2.Y;
    const Int64 D2X = Int64(Q1.X) - Q2.X, D2Y = Int64(Q1.Y) - Q2.Y;
    const Int64 N = Cross(D1X, D1Y, D2X, D2Y);
    if (N == 0)
        throw EInvalidOpException(QStringLiteral("CrossingPoint: the segments are parallel"));
    const double Inv = 1.0 / double(N);
    P.X = RoundHalfUp((double(D2X) * double(A) - double(D1X) * double(B)) * Inv);
    P.Y = RoundHalfUp((double(D2Y) * double(A) - double(D1Y) * double(B)) * Inv);
}

// Decides which lines are trays. Lines of these styles build the tray network and tray obstacles,
// and AddLinePieces leaves them out of the plain line obstacles.
bool IsRouteBoxLineStyle(Integer AStyle)
{
    return (AStyle >= ls_SolidBox && AStyle <= ls_RoundBox) || AStyle == ls_VertHoriBox ||
           AStyle == ls_DashedBox;
}

float VectorDistance(float AX, float AY, float AZ, float BX, float BY, float BZ)
{
    // Differences, squares and root all stay in float; computing in double could change the last
    // digits of the result.
    const float DX = BX - AX, DY = BY - AY, DZ = BZ - AZ;
    return std::sqrt(DX * DX + DY * DY + DZ * DZ);
}

// Constructor and destructor are defined here because the header only declares TTrayLookup and
// TSegmentIndex, and a unique_ptr needs the complete type to delete its object.
TRouteGrid::TRouteGrid() = default;
TRouteGrid::~TRouteGrid() = default;

TRouteGrid& ThreadRouteGrid()
{
    // Built on the first call in each thread and kept until that thread ends, so its state needs
    // no lock. Do not hand the reference to another thread.
    thread_local TRouteGrid Grid;
    return Grid;
}

void CollectRouteObstacles(const IRoutePage& APage, const TRouteLine* AExtraLine,
                           bool AIncludeTexts, bool AReferenceTexts, bool ASymbolTexts,
                           bool APageTexts, bool APinTexts, DimensionArray& AObstacles)
{
    // Replaces whatever AObstacles held before; nothing is appended to it.
    AObstacles = ThreadRouteGrid().CollectRouteObstacles(
        APage, AExtraLine, AIncludeTexts, AReferenceTexts, ASymbolTexts, APageTexts, APinTexts);
}

void InitRouteGridFromPage(const IRoutePage& APage)
{
    ThreadRouteGrid().InitRouteGridFromPage(APage);
}

TReturnArray FindRoutePath(const DimensionArray& AObstacles, Integer X1, Integer Y1, Integer Z1,
                           Integer X2, Integer Y2, Integer Z2, const TRouteOptions& AOptions)
{
    return ThreadRouteGrid().FindRoutePath(AObstacles, X1, Y1, Z1, X2, Y2, Z2, AOptions);
}

// Collection ----------------------------------------------------------------------------------

void TRouteGrid::AddObstacle(Integer ALeft, Integer ATop, Integer ARight, Integer ABottom,
                             bool AIsPrintLine, bool ACableTray, Byte APrintLineDirection,
                             Byte ACableTrayDir, Integer ACableThick)
{
    TDimensionArray D;
    D.ThisRect = {ALeft, ATop, ARight, ABottom};
    D.IsPrintLine = AIsPrintLine;
    D.CableTray = ACableTray;
    D.PrintLineDirection = APrintLineDirection;
    D.CableTrayDir = ACableTrayDir;
    D.CableThick = ACableThick;
    FCollectedObstacles.push_back(D);
}

void TRouteGrid::AddRectObstacle(const TKvnRect& ARect)
{
    // The page's rectangles have Top >= Bottom; stored ones the other way round.
    AddObstacle(ARect.Left, ARect.Bottom, ARect.Right, ARect.Top, false, false, 0, 0, 0);
}

DimensionArray TRouteGrid::CollectRouteObstacles(const IRoutePage& APage,
                                                 const TRouteLine* AExtraLine, bool AIncludeTexts,
                                                 bool AReferenceTexts, bool ASymbolTexts,
                                                 bool APageTexts, bool APinTexts)
{
    // The list must be empty and symbols must come first, because AddSymbolObstacles writes
    // page-wide relay data to the front entry.
    FCollectedObstacles.clear();
    FPageName = APage.PageName();
    AddSymbolObstacles(APage);
    AddLineObstacles(APage, AExtraLine);
    AddCableTrayObstacles(APage);
    // The four text flags have no effect unless AIncludeTexts is set.
    if (AIncludeTexts) {
        if (AReferenceTexts)
            AddReferenceTextObstacles(APage);
        if (ASymbolTexts)
            AddSymbolTextObstacles(APage);
        if (APageTexts)
            AddPageTextObstacles(APage);
        if (APinTexts)
            AddPinTextObstacles(APage);
    }
    // The caller gets a copy; the member keeps its own list for CollectedObstacles until the next
    // collection.
    return FCollectedObstacles;
}

void TRouteGrid::AddSymbolObstacles(const IRoutePage& APage)
{
    const int N = APage.SymbolCount();
    for (int I = 0; I < N; ++I) {
        AddRectObstacle(APage.SymbolBox(I));
        // AddRectObstacle has just appended this symbol's entry, so back() is the right one to
        // mark. The -1 stands until a relay is found below.
        FCollectedObstacles.back().ReleLowestY = -1;
        FCollectedObstacles.back().SymbolTypeIsSignal = APage.SymbolType(I) == st_Signal;
    }
    for (int I = 0; I < N; ++I) {
        if (APage.SymbolType(I) == st_Relay) {
            if (!FCollectedObstacles.empty()) {
                // The ruler position belongs to the page, not to one symbol, so it is stored once
                // on the first obstacle whichever symbol is the relay. The first relay found is
                // enough, hence the break.
                FCollectedObstacles.front().ReleLowestY = APage.XRulerPosition();
                FCollectedObstacles.front().ReleBoundSet = true;
            }
            break;
        }
    }
}

void TRouteGrid::AddLinePieces(const TRouteLine& ALine)
{
    // The mask drops bit 0x80 before the style test, so a box style carrying that bit is still
    // kept out of the line obstacles.
    if (!ALine.Electrical || IsRouteBoxLineStyle(ALine.Style & 0x7F) || ALine.Points.empty())
        return;
    // Each pair of successive points gives one obstacle with direction 1 for horizontal, 2 for
    // vertical and 3 for slanted; a slanted piece is stored as its bounding box. A line with one
    // point adds nothing, and a repeated point gives a zero-size entry with direction 2.
    TKvnPoint3D P = ALine.Points.front();
    for (size_t K = 1; K < ALine.Points.size(); ++K) {
        const TKvnPoint3D& Q = ALine.Points[K];
        if (Q.X == P.X)
            AddObstacle(Q.X, std::min(Q.Y, P.Y), Q.X, std::max(Q.Y, P.Y), true, false, 2, 0, 0);
        else if (Q.Y == P.Y)
            AddObstacle(std::min(Q.X, P.X), Q.Y, std::max(Q.X, P.X), Q.Y, true, false, 1, 0, 0);
        else
            AddObstacle(std::min(Q.X, P.X), std::min(Q.Y, P.Y), std::max(Q.X, P.X),
                        std::max(Q.Y, P.Y), true, false, 3, 0, 0);
        P = Q;
    }
}

void TRouteGrid::AddLineObstacles(const IRoutePage& APage, const TRouteLine* AExtraLine)
{
    const int N = APage.LineCount();
    for (int I = 0; I < N; ++I)
        AddLinePieces(APage.Line(I));
    if (AExtraLine)
        AddLinePieces(*AExtraLine);
}

void TRouteGrid::AddCableTrayObstacles(const IRoutePage& APage)
{
    const int N = APage.LineCount();
    for (int I = 0; I < N; ++I) {
        const TRouteLine L = APage.Line(I);
        if (!IsRouteBoxLineStyle(L.Style) || L.Points.empty())
            continue;
        // Half the tray's width, widening the piece on all four sides so that corners between
        // pieces are covered too. With Distance 1000, a piece from (0,0) to (4000,0) becomes
        // -500..4500 by -500..500. Direction codes here are 1 for vertical and 2 for horizontal,
        // the reverse of the line pieces.
        const Integer H = L.Distance / 2;
        TKvnPoint3D P = L.Points.front();
        for (size_t K = 1; K < L.Points.size(); ++K) {
            const TKvnPoint3D& Q = L.Points[K];
            if (Q.X == P.X)
                AddObstacle(Q.X - H, std::min(Q.Y, P.Y) - H, Q.X + H, std::max(Q.Y, P.Y) + H, false,
                            true, 0, 1, H);
            else if (Q.Y == P.Y)
                AddObstacle(std::min(Q.X, P.X) - H, Q.Y - H, std::max(Q.X, P.X) + H, Q.Y + H, false,
                            true, 0, 2, H);
            else
                continue; // a slanted piece blocks nothing and keeps the previous point
            P = Q;
        }
    }
}

namespace {

// Blank text and a text whose rectangle is still the default one block nothing.
bool TextCountsAsObstacle(const String& AText, const TKvnRect& ARect)
{
    return !AText.trimmed().isEmpty() && !(ARect == TKvnRect{});
}

} // namespace

void TRouteGrid::AddReferenceTextObstacles(const IRoutePage& APage)
{
    const int N = APage.SymbolCount();
    for (int I = 0; I < N; ++I) {
        // The try sits inside the loop so that a failure costs one symbol's reference and the
        // remaining symbols are still collected.
        try {
            const std::optional<TRouteText> T = APage.CrossReferenceText(I);
            if (T && TextCountsAsObstacle(T->Text, T->Rect))
                AddRectObstacle(T->Rect);
        } catch (const Exception&) {
            // one unreadable reference skips its symbol
        }
    }
}

void TRouteGrid::AddSymbolTextObstacles(const IRoutePage& APage)
{
    const int N = APage.SymbolCount();
    for (int I = 0; I < N; ++I) {
        const bool Signal = APage.SymbolType(I) == st_Signal;
        const int Count = APage.SymbolTextCount(I);
        for (int K = 0; K < Count; ++K) {
            const TRouteText T = APage.SymbolText(I, K);
            if (TextCountsAsObstacle(T.Text, T.Rect)) {
                AddRectObstacle(T.Rect);
                // Must stay inside the condition: without a new entry, back() would be an obstacle
                // of some other text or symbol.
                FCollectedObstacles.back().TextToSignalSymbol = Signal;
            }
        }
    }
}

void TRouteGrid::AddPageTextObstacles(const IRoutePage& APage)
{
    const int N = APage.TextCount();
    for (int I = 0; I < N; ++I) {
        const TRouteText T = APage.Text(I);
        if (TextCountsAsObstacle(T.Text, T.Rect))
            AddRectObstacle(T.Rect);
    }
}

void TRouteGrid::AddPinTextObstacles(const IRoutePage& APage)
{
    const int N = APage.SymbolCount();
    for (int I = 0; I < N; ++I) {
        const int Pins = APage.PinCount(I);
        for (int P = 0; P < Pins; ++P) {
            for (TRoutePinText Kind : {rpt_Name, rpt_Function, rpt_Label, rpt_Description}) {
                // Guards each kind separately, so a failing label does not lose the pin's
                // description. Visibility and rectangle come from the kind at hand but the string
                // from the name, so a pin with a blank name adds none of its texts.
                try {
                    const std::optional<TRouteText> T = APage.PinText(I, P, Kind);
                    if (!T || !T->Visible)
                        continue;
                    // Every text of the pin is tested with the pin name's string.
                    const std::optional<TRouteText> Name =
                        Kind == rpt_Name ? T : APage.PinText(I, P, rpt_Name);
                    if (Name && TextCountsAsObstacle(Name->Text, T->Rect))
                        AddRectObstacle(T->Rect);
                } catch (const Exception&) {
                    // one unreadable pin text is skipped
                }
            }
        }
    }
}

// Tray network ---------------------------------------------------------------------------------

namespace {

// One straight piece of a box-style line. Line and Seg identify it, so that it is not tested
// against itself, and the min and max values are its bounding box for quick rejection.
struct TBoxSegment {
    int Line = 0;
    int Seg = 0;
    TJustPoints A, B;
    Integer MinX = 0, MaxX = 0, MinY = 0, MaxY = 0;
};

// Positions of one box-line segment, before snapping.
TReturnPoint BuildSegmentPositions(const TBoxSegment& S, Integer D,
                                   const std::vector<TBoxSegment>& AAll,
                                   const std::vector<int>& AByMinX)
{
    TReturnPoint List;
    auto Add = [&List](Integer X, Integer Y) {
        TGridPosition G;
        G.X = X;
        G.Y = Y;
        List.push_back(std::move(G));
    };
    const Integer X1 = S.A.X, Y1 = S.A.Y, X2 = S.B.X, Y2 = S.B.Y;
    // Starts with end A, then adds inner positions from the lower coordinate upwards, then end B
    // if it is not already last. The order may be mixed at first; the sort at the end settles it.
    // A vertical piece from Y 0 to 1200 with D = 500 gives 0, 500, 1000 and 1200.
    Add(X1, Y1);
    if (X1 == X2) {
        // The counter is 64-bit so that adding D near the top of the Integer range cannot
        // overflow.
        for (Int64 Y = Int64(std::min(Y1, Y2)) + D; Y < std::max(Y1, Y2); Y += D)
            Add(X1, Integer(Y));
    } else if (Y1 == Y2) {
        for (Int64 X = Int64(std::min(X1, X2)) + D; X < std::max(X1, X2); X += D)
            Add(Integer(X), Y1);
    } else {
        // Works from left to right, so XR - XL is positive and the division is valid. D is
        // measured along the slope: from (0,0) to (3000,4000) with D = 500 the steps are 300 and
        // 400, and the inner points begin (300,400), (600,800).
        const bool LeftFirst = X1 < X2;
        const Integer XL = LeftFirst ? X1 : X2, YL = LeftFirst ? Y1 : Y2;
        const Integer XR = LeftFirst ? X2 : X1, YR = LeftFirst ? Y2 : Y1;
        const double A = std::atan(double(Int64(YR) - YL) / double(Int64(XR) - XL));
        const double DX = D * std::cos(A), DY = D * std::sin(A);
        for (Int64 I = 1;; ++I) {
            const Int64 X = Int64(RoundHalfUp(double(I) * DX)) + XL;
            if (X >= XR)
                break;
            Add(Integer(X), Integer(Int64(RoundHalfUp(double(I) * DY)) + YL));
        }
    }
    if (List.back().X != X2 || List.back().Y != Y2)
        Add(X2, Y2);

    // Crossings with the other box segments, in page order; only segments whose boxes overlap
    // can cross.
    std::vector<int> Others;
    for (int K : AByMinX) {
        const TBoxSegment& O = AAll[size_t(K)];
        // The indexes are ordered by MinX, so once one segment starts right of S, the later ones
        // do too.
        if (O.MinX > S.MaxX)
            break;
        if (O.MaxX < S.MinX || O.MaxY < S.MinY || O.MinY > S.MaxY)
            continue;
        if (O.Line == S.Line && O.Seg == S.Seg)
            continue;
        Others.push_back(K);
    }
    // Puts the hits back from MinX order into page order, so that crossings are tried in that
    // order.
    std::sort(Others.begin(), Others.end());
    for (int K : Others) {
        const TBoxSegment& O = AAll[size_t(K)];
        if (!SegmentsCross(S.A, S.B, O.A, O.B))
            continue;
        TJustPoints C;
        CrossingPoint(S.A, S.B, O.A, O.B, C);
        // A crossing may fall on a position already listed, such as an end. The other segment
        // finds the same crossing when its own list is built, which gives MergeJunctions a point
        // in both lists to join.
        const bool Known = std::any_of(List.begin(), List.end(), [&C](const TGridPosition& G) {
            return G.X == C.X && G.Y == C.Y;
        });
        if (!Known)
            Add(C.X, C.Y);
    }
    for (TGridPosition& G : List) {
        G.LS = S.A;
        G.LE = S.B;
        G.IsLineStartStopPoint = false;
    }
    SortGridPositions(List);
    return List;
}

// Snapping can bring successive positions together, and only the first of such a run is kept. With
// D = 500, positions 500, 700 and 1000 become 500, 500 and 1000, so two remain. Comparing with the
// previous one alone relies on the input being sorted.
TReturnPoint SnapSegmentPositions(const TReturnPoint& AList, Integer D)
{
    TReturnPoint Out;
    Integer PX = -1, PY = -1;
    for (const TGridPosition& G : AList) {
        const Integer SX = SnapToStep(G.X, D), SY = SnapToStep(G.Y, D);
        if (SX != PX || SY != PY) {
            TGridPosition N;
            N.X = SX;
            N.Y = SY;
            N.LS = G.LS;
            N.LE = G.LE;
            Out.push_back(std::move(N));
        }
        PX = SX;
        PY = SY;
    }
    return Out;
}

// Links are stored as coordinates, not pointers or indexes, so they survive moving the lists and
// merging the junctions. The outer entries get one link, the inner ones two.
void LinkNeighbours(TReturnPoint& AList)
{
    const size_t N = AList.size();
    for (size_t I = 0; I < N; ++I) {
        if (I > 0)
            AList[I].Neighbors.push_back({AList[I - 1].X, AList[I - 1].Y});
        if (I + 1 < N)
            AList[I].Neighbors.push_back({AList[I + 1].X, AList[I + 1].Y});
    }
}

// The first occurrence of a point absorbs the links of its later copies, which are blanked.
void MergeJunctions(std::vector<TReturnPoint>& ALists)
{
    // The map holds pointers into the lists, so no list may grow or move during the merge. Where
    // two trays cross, the kept point has two links of its own and gains the two of the copy,
    // giving four distinct links unless some coincide.
    std::unordered_map<Int64, TGridPosition*> First;
    for (TReturnPoint& List : ALists) {
        for (TGridPosition& G : List) {
            const Int64 Key = PointKey(G.X, G.Y);
            auto [It, Fresh] = First.try_emplace(Key, &G);
            if (Fresh)
                continue;
            TGridPosition& Outer = *It->second;
            Outer.IsLineStartStopPoint = true;
            for (const TJustPoints& N : G.Neighbors)
                if (std::find(Outer.Neighbors.begin(), Outer.Neighbors.end(), N) ==
                    Outer.Neighbors.end())
                    Outer.Neighbors.push_back(N);
            // The copy stays in its list as a blank at (-1, -1), since erasing it would shift
            // entries the map points to. InitRouteGridFromPage skips the blanks when it gathers
            // the nodes.
            G.Neighbors.assign(G.Neighbors.size(), TJustPoints{-1, -1});
            G.X = -1;
            G.Y = -1;
        }
    }
}

} // namespace

void TRouteGrid::InitRouteGridFromPage(const IRoutePage& APage)
{
    FPageName = APage.PageName();
    switch (APage.PageType()) {
    case pt_Schematic:
        FNetworkStep = APage.DIAFineSnap();
        break;
    case pt_GroundPlane:
        FNetworkStep = APage.GRPFineSnap();
        break;
    default:
        FNetworkStep = 500;
    }
    // The step divides in the estimate below and drives the loops that place positions, so it must
    // be positive.
    if (FNetworkStep <= 0)
        FNetworkStep = 500;
    // Reduced pages get a coarser network, but a larger snap setting is kept. A scale of 0.2 gives
    // factor 5 and a step of at least 5000; a scale of 0.1 gives factor 10 and at least 10000.
    const Integer S = RouteScaleFactor(APage.Scale());
    if (S >= 5 && FNetworkStep < 5000)
        FNetworkStep = 5000;
    if (S >= 10 && FNetworkStep < 10000)
        FNetworkStep = 10000;

    // The old network is emptied before anything can return early, so an oversized page leaves no
    // nodes of the previous page behind.
    FTrayNetworkSegments.clear();
    FTrayNodes.clear();
    FTrayNeighbourNodes.clear();
    if (FTrayLookup)
        FTrayLookup->Clear();

    std::vector<TBoxSegment> Segments;
    Int64 Estimate = 0;
    const int N = APage.LineCount();
    for (int I = 0; I < N; ++I) {
        const TRouteLine L = APage.Line(I);
        if (!IsRouteBoxLineStyle(L.Style) || L.Points.size() < 2)
            continue;
        for (size_t K = 0; K + 1 < L.Points.size(); ++K) {
            TBoxSegment B;
            B.Line = I;
            B.Seg = int(K);
            B.A = {L.Points[K].X, L.Points[K].Y};
            B.B = {L.Points[K + 1].X, L.Points[K + 1].Y};
            B.MinX = std::min(B.A.X, B.B.X);
            B.MaxX = std::max(B.A.X, B.B.X);
            B.MinY = std::min(B.A.Y, B.B.Y);
            B.MaxY = std::max(B.A.Y, B.B.Y);
            // Estimated from width plus height before any position is made, so a huge page is
            // turned down without first using the memory. A horizontal piece 10000 long with step
            // 500 counts 20 + 2 = 22.
            Estimate += (Int64(B.MaxX) - B.MinX + Int64(B.MaxY) - B.MinY) / FNetworkStep + 2;
            Segments.push_back(B);
        }
    }
    if (Estimate > MaxTrayPositions) {
        LogMessage(QStringLiteral("Routing: the trays of page %1 need more than %2 network "
                                  "positions; its routes do not follow them")
                       .arg(FPageName)
                       .arg(MaxTrayPositions));
        return;
    }
    std::vector<int> ByMinX(Segments.size());
    for (size_t I = 0; I < Segments.size(); ++I)
        ByMinX[I] = int(I);
    // BuildSegmentPositions needs this order to stop its search for crossings early. Only indexes
    // are sorted; Segments itself stays in page order.
    std::stable_sort(ByMinX.begin(), ByMinX.end(), [&](int A, int B) {
        return Segments[size_t(A)].MinX < Segments[size_t(B)].MinX;
    });

    for (const TBoxSegment& B : Segments) {
        TReturnPoint List = SnapSegmentPositions(
            BuildSegmentPositions(B, FNetworkStep, Segments, ByMinX), FNetworkStep);
        LinkNeighbours(List);
        FTrayNetworkSegments.push_back(std::move(List));
    }
    // Needs all lists complete, as a junction may join the first segment with the last.
    MergeJunctions(FTrayNetworkSegments);
    for (const TReturnPoint& List : FTrayNetworkSegments)
        for (const TGridPosition& G : List)
            if (G.X != -1) {
                FTrayNodes.push_back(G);
                if (FTrayNodes.back().Neighbors.size() > 2)
                    FTrayNodes.back().IsLineStartStopPoint = true;
            }
    if (!FTrayLookup)
        FTrayLookup = std::make_unique<TTrayLookup>();
    // The lookup maps positions to indexes in FTrayNodes, so it is built only after the last node
    // is in.
    FTrayLookup->Build(FTrayNodes);
    FTrayNeighbourNodes.resize(FTrayNodes.size());
    // Turns coordinate links into node indexes, in the same order as each node's Neighbors. A link
    // to a merged copy still resolves, because the kept node has the same coordinates.
    for (size_t I = 0; I < FTrayNodes.size(); ++I) {
        FTrayNeighbourNodes[I].clear();
        for (const TJustPoints& Link : FTrayNodes[I].Neighbors)
            FTrayNeighbourNodes[I].push_back(FTrayLookup->Find(Link.X, Link.Y));
    }
}
