/*
 * Keeps a plan's symbols in memory, reads them from the drawing program and works out which way
 * the line at a pin leaves. TPlanHost reads symbols in pipelined batches and caches them by
 * handle; a TKvnSymbol is filled from that cache and asks for boxes and positions when they are
 * needed. A TKvnSymbolFigure can replace those reads: symbols share its unturned original, which
 * is turned again for whichever symbol uses it. Pin positions must be set before line directions
 * are calculated, and turning a symbol drops its boxes and directions. Methods returning calls
 * change the object at once and leave sending to the caller.
 */
#include "PlanSymbols.h"

#include "PlanRoutines.h"

#include "libraries/automation/abi/AllSafe.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <numeric>
#include <unordered_set>

namespace plan {

namespace {

// Sums here are formed in 64 bits and narrowed through this check, so a coordinate out of range
// throws instead of wrapping to a plausible wrong place.
int32_t Checked(int64_t V)
{
    if (V < INT32_MIN || V > INT32_MAX)
        throw EIntOverflow(QStringLiteral("Integer overflow"));
    return int32_t(V);
}

// The distance of two valid coordinates can itself be too large for 32 bits, hence the 64-bit
// difference and the check.
int32_t CheckedAbsDiff(int32_t A, int32_t B)
{
    return Checked(std::llabs(int64_t(A) - int64_t(B)));
}

[[noreturn]] void RaiseNotImplemented()
{
    throw Exception(QStringLiteral("Not implementet"));
}

// Angles are tenths of a degree, 900 to a quarter turn, and the result is 0, 900, 1800 or 2700:
// 4500 gives 900 and 3600 gives 0. Negative angles throw, so callers must bring them into range
// first.
int ReducedQuarter(int Angle)
{
    if (Angle > 3600)
        Angle %= 3600;
    if (Angle < 0 || Angle % 900 != 0)
        throw Exception(QStringLiteral("Rotation in steps of 90 deg"));
    return Angle % 3600;
}

// INT32_MIN has no positive counterpart in 32 bits; negating it would be undefined behaviour.
int32_t Negated(int32_t V)
{
    if (V == INT32_MIN)
        throw EIntOverflow(QStringLiteral("Integer overflow"));
    return -V;
}

} // namespace

// Returns a reference to one flag for the whole process, so callers switch the mode by assigning
// to the result. CreateFromHandle reads it when it builds a symbol's ID.
bool& PlanSymbolTestMode()
{
    static bool On = false;
    return On;
}

// Transforms.

TDirVector PackSignedPair(int X, int Y)
{
    // A direction component may only be -1, 0 or 1; the transforms rely on this, as they multiply
    // by it without any scaling.
    if (X < -1 || X > 1 || Y < -1 || Y > 1)
        throw ERangeError(QStringLiteral("Range check error"));
    return TDirVector{int8_t(X), int8_t(Y)};
}

// Turns first, then adds the origin. With XDir (0, -1), YDir (1, 0) and origin (100, 50) the point
// (10, 20) turns to (-20, 10) and ends at (80, 60). The turned values are checked on their own, so
// an overflow there throws even if the origin would bring the sum back into range.
TPoint TransformPoint(int32_t X, int32_t Y, const TCoordSystem& CS)
{
    const int32_t XX = Checked(int64_t(CS.XDir.X) * X + int64_t(CS.XDir.Y) * Y);
    const int32_t YY = Checked(int64_t(CS.YDir.X) * X + int64_t(CS.YDir.Y) * Y);
    return {Checked(int64_t(XX) + CS.OriginOffset.X), Checked(int64_t(YY) + CS.OriginOffset.Y)};
}

std::vector<TPoint> TransformPoints(const std::vector<TPoint>& Points, const TCoordSystem& CS)
{
    std::vector<TPoint> Result;
    Result.reserve(Points.size());
    for (const TPoint& P : Points)
        Result.push_back(TransformPoint(P.X, P.Y, CS));
    return Result;
}

TPointReal TransformPointF(double X, double Y, const TCoordSystem& CS)
{
    return {CS.XDir.X * X + CS.XDir.Y * Y + CS.OriginOffset.X,
            CS.YDir.X * X + CS.YDir.Y * Y + CS.OriginOffset.Y};
}

// Takes the origin off before turning back, with the transposed matrix as the inverse. That relies
// on the directions being a plain quarter turn, XDir.X equal to YDir.Y and XDir.Y equal to
// -YDir.X. In the example of TransformPoint, (80, 60) becomes (-20, 10) and then (10, 20) again.
TPoint InverseTransformPoint(int32_t X, int32_t Y, const TCoordSystem& CS)
{
    const int64_t DX = Checked(int64_t(X) - CS.OriginOffset.X);
    const int64_t DY = Checked(int64_t(Y) - CS.OriginOffset.Y);
    return {Checked(CS.YDir.Y * DX + CS.YDir.X * DY), Checked(CS.XDir.X * DY + CS.XDir.Y * DX)};
}

// After a turn the two corners can change roles, so the sides are swapped until Left <= Right and
// Top >= Bottom; Y grows upwards.
TRect InverseTransformRect(const TRect& R, const TCoordSystem& CS)
{
    const TPoint A = InverseTransformPoint(R.Left, R.Top, CS);
    const TPoint B = InverseTransformPoint(R.Right, R.Bottom, CS);
    TRect Result{A.X, A.Y, B.X, B.Y};
    if (Result.Top < Result.Bottom)
        std::swap(Result.Top, Result.Bottom);
    if (Result.Right < Result.Left)
        std::swap(Result.Left, Result.Right);
    return Result;
}

// The same turn as TransformPointF with the origin subtracted afterwards. It is not the inverse,
// which has to take the origin off before turning.
TPointReal TransformPointFMinusOrigin(double X, double Y, const TCoordSystem& CS)
{
    return {CS.XDir.X * X + CS.XDir.Y * Y - CS.OriginOffset.X,
            CS.YDir.X * X + CS.YDir.Y * Y - CS.OriginOffset.Y};
}

// Quarter turns.

TPoint RotateQuarter(TPoint P, int Angle)
{
    // Counter-clockwise about (0, 0) with Y upwards: 900 takes (1, 0) to (0, 1), that is right to
    // up.
    switch (ReducedQuarter(Angle)) {
    case 900:
        return {Negated(P.Y), P.X};
    case 1800:
        return {Negated(P.X), Negated(P.Y)};
    case 2700:
        return {P.Y, Negated(P.X)};
    default:
        return P;
    }
}

void RotateQuarterInPlace(TPoint& V, int Angle)
{
    V = RotateQuarter(V, Angle);
}

// Turns about the origin in the plane and leaves Z alone, so P has to be relative to the point the
// symbol turns around.
void RotatePoint3DQuarter(TPoint3D& P, int Angle)
{
    const TPoint T = RotateQuarter({P.X, P.Y}, Angle);
    P.X = T.X;
    P.Y = T.Y;
}

// Only the four real directions have a vector; dirNoValue and dirUninitialized both throw.
// RotateDirection passes through here, so a pin must have a settled direction before it can be
// turned.
TPoint DirectionToVector(TDirection D)
{
    switch (D) {
    case dirLeft:
        return {-1, 0};
    case dirRight:
        return {1, 0};
    case dirUp:
        return {0, 1};
    case dirDown:
        return {0, -1};
    default:
        throw Exception(QStringLiteral("Direction not initialized"));
    }
}

// Knows unit vectors along an axis only: (0, 0), a diagonal or a longer vector such as (2, 0)
// gives dirNoValue.
TDirection VectorToDirection(TPoint V)
{
    if (V.X != 0 && V.Y != 0)
        return dirNoValue;
    if (V.X == -1)
        return dirLeft;
    if (V.Y == 1)
        return dirUp;
    if (V.X == 1)
        return dirRight;
    if (V.Y == -1)
        return dirDown;
    return dirNoValue;
}

// Changes D itself and returns the new value as well.
TDirection RotateDirection(TDirection& D, int Angle)
{
    D = VectorToDirection(RotateQuarter(DirectionToVector(D), Angle));
    return D;
}

// Turns the two stored corners without sorting them. Left -10, Top 30, Right 20, Bottom -5 at 900
// gives Left -30, Top -10, Right 5, Bottom 20, where Top lies below Bottom; users that need
// ordered sides call NormalizeRect.
void RotateRectCorners(TRect& R, int Angle)
{
    const TPoint A = RotateQuarter({R.Left, R.Top}, Angle);
    const TPoint B = RotateQuarter({R.Right, R.Bottom}, Angle);
    R = TRect{A.X, A.Y, B.X, B.Y};
}

// For values that belong to the sides rather than coordinates: they move round unchanged in sign.
// Sides 1, 2, 3, 4 (left, top, right, bottom) at 900 become 2, 3, 4, 1, the top value now standing
// left. Unlike RotateQuarter this takes negative angles, and a remainder below 900 is ignored.
void RotateRectSides(TRect& R, int Angle)
{
    for (int K = 0; K < std::abs(Angle) / 900; ++K)
        R = Angle > 0 ? TRect{R.Top, R.Right, R.Bottom, R.Left}
                      : TRect{R.Bottom, R.Left, R.Top, R.Right};
}

TRect NormalizeRect(const TRect& R)
{
    return TRect{std::min(R.Left, R.Right), std::max(R.Top, R.Bottom), std::max(R.Left, R.Right),
                 std::min(R.Top, R.Bottom)};
}

// Pins.

const TPoint3D& TKvnSymConnPoint::Pos() const
{
    // Throws rather than returning the marker value, so a calculation started before the positions
    // were read stops here.
    if (!PosCalced())
        throw Exception(QStringLiteral("Connection pos not calced"));
    return FPos;
}

// A position counts as not set only when all three coordinates hold the marker; a single
// coordinate equal to it is a normal value.
bool TKvnSymConnPoint::PosCalced() const
{
    return !(FPos.X == NotCalced && FPos.Y == NotCalced && FPos.Z == NotCalced);
}

TPoint TKvnSymConnPoint::PinLevelXY() const
{
    // The direction serves as the sign that the levels are there too: CalcLineDirsOfPins assigns
    // levels before directions, and InvalidateConnectionPointsPos clears both together.
    if (LineDir == dirUninitialized)
        throw Exception(QStringLiteral("Line direction was not calculated"));
    return {LevelX, LevelY};
}

// Copies the pins only. Calc, with the largest levels and the main orientation, stays empty in the
// copy, so whoever needs it fills it in, as GetConnectionList does.
std::unique_ptr<TKvnSymbolConnPointList> TKvnSymbolConnPointList::Copy() const
{
    auto Result = std::make_unique<TKvnSymbolConnPointList>();
    Result->Items = Items;
    return Result;
}

String TKvnSymbolConnPointList::CommaText() const
{
    QStringList Names;
    for (const TKvnSymConnPoint& P : Items)
        Names << P.Name;
    return Names.join(u',');
}

// The first pin whose name matches regardless of case, or -1. With osUninitialized the status is
// not compared; otherwise it must match too, which tells apart pins of one name on different
// sides.
int TKvnSymbolConnPointList::FindByName(const String& AName, TKvnOutputStatus AOutputStatus) const
{
    for (int I = 0; I < Count(); ++I) {
        const TKvnSymConnPoint& P = Items[size_t(I)];
        if (P.Name.compare(AName, Qt::CaseInsensitive) == 0 &&
            (AOutputStatus == TKvnOutputStatus::osUninitialized || P.OutputStatus == AOutputStatus))
            return I;
    }
    return -1;
}

TKvnSymbolConnPointListCalc& TKvnSymbolConnPointList::EnsureCalc()
{
    if (!Calc)
        Calc = std::make_unique<TKvnSymbolConnPointListCalc>();
    return *Calc;
}

namespace {

// Levels 0, 1, 2 ... over the distinct values of one coordinate; the largest level.
int32_t AssignLevels(TKvnSymbolConnPointList& AList, bool AByX)
{
    // Sorts indexes rather than pins, as the position of a pin in the list is its number in the
    // program and must not change.
    std::vector<int> Order(size_t(AList.Count()));
    std::iota(Order.begin(), Order.end(), 0);
    const auto Coord = [&](int I) { return AByX ? AList[I].Pos().X : AList[I].Pos().Y; };
    std::stable_sort(Order.begin(), Order.end(), [&](int A, int B) { return Coord(A) < Coord(B); });
    int32_t Level = 0;
    for (size_t K = 0; K < Order.size(); ++K) {
        // The level rises only where the coordinate changes: values 0, 500, 500, 1000 get levels
        // 0, 1, 1, 2, and 2 is returned. An empty list returns 0.
        if (K > 0 && Coord(Order[K]) != Coord(Order[K - 1]))
            ++Level;
        (AByX ? AList[Order[K]].LevelX : AList[Order[K]].LevelY) = Level;
    }
    return Level;
}

// Tells whether a pin stands in a long row or column. Only other pins are counted and more than
// two are needed, so at least four must share the coordinate: the pins of a row of four each see
// SameY = 3.
TConnectionRowCol ClassifyPinRowCol(const TKvnSymbolConnPointList& AList, int AIndex)
{
    if (AList.Count() == 2)
        return rcNone;
    const TPoint3D& P = AList[AIndex].Pos();
    int SameX = 0, SameY = 0;
    for (int I = 0; I < AList.Count(); ++I) {
        if (I == AIndex)
            continue;
        SameX += AList[I].Pos().X == P.X;
        SameY += AList[I].Pos().Y == P.Y;
    }
    if (SameX > 2 && SameY > 2)
        return rcBoth;
    if (SameY > SameX && SameY > 2)
        return rcRow;
    if (SameX > SameY && SameX > 2)
        return rcColumn;
    return rcNone;
}

} // namespace

// Needs the position of every pin and must run before CalcPinLineDir, which reads the levels and
// the row or column class. Terminals are never classed, so their pins are not steered by rows.
void CalcPinLevels(TKvnSymbolConnPointList& AList, bool AIsTerminal)
{
    TKvnSymbolConnPointListCalc& Calc = AList.EnsureCalc();
    Calc.MaxLevelX = AssignLevels(AList, true);
    Calc.MaxLevelY = AssignLevels(AList, false);
    for (int I = 0; I < AList.Count(); ++I)
        AList[I].ConnectionRowCol = AIsTerminal ? rcNone : ClassifyPinRowCol(AList, I);
}

// Takes distances to the four edges. Exactly one of them must be zero: a pin in a corner touches
// two edges and a pin off the edges none, and both give dirNoValue.
TDirection DirFromEdgeContact(int32_t dL, int32_t dR, int32_t dT, int32_t dB)
{
    const int Zeros = (dL == 0) + (dR == 0) + (dT == 0) + (dB == 0);
    if (Zeros != 1)
        return dirNoValue;
    return dL == 0 ? dirLeft : dR == 0 ? dirRight : dT == 0 ? dirUp : dirDown;
}

// Works by elimination: all four directions start as free, neighbours and edges strike some out,
// and the remaining ones are decided by row, edge contact and main orientation. B must be
// normalized and the levels assigned. The result may stay dirNoValue, which CalcLineDirsOfPins
// takes as the sign to try again.
void CalcPinLineDir(TKvnSymbolConnPointList& AList, int AIndex, const TRect& B,
                    const TLineDirRestrictions& ARestrictions)
{
    TKvnSymConnPoint& P = AList[AIndex];
    P.LineDir = dirNoValue;
    const TPoint3D Pos = P.Pos();
    const int32_t dL = CheckedAbsDiff(B.Left, Pos.X), dR = CheckedAbsDiff(B.Right, Pos.X);
    const int32_t dT = CheckedAbsDiff(B.Top, Pos.Y), dB = CheckedAbsDiff(B.Bottom, Pos.Y);
    const int32_t Cx = Checked(B.Left + (int64_t(B.Right) - B.Left) / 2);
    const int32_t Cy = Checked(B.Bottom + (int64_t(B.Top) - B.Bottom) / 2);
    bool L = true, R = true, U = true, D = true;
    if (!ARestrictions.Blackbox) {
        for (int I = 0; I < AList.Count(); ++I) {
            if (I == AIndex)
                continue;
            const TKvnSymConnPoint& Q = AList[I];
            // Another pin on the same level blocks the side it stands on, since a line leaving
            // that way would run through it. A pin at level (1, 0) with a neighbour at (2, 0) can
            // therefore not go right. Blackboxes skip this rule.
            if (Q.LevelY == P.LevelY) {
                L = L && !(Q.LevelX < P.LevelX);
                R = R && !(Q.LevelX > P.LevelX);
            } else if (Q.LevelX == P.LevelX) {
                U = U && !(Q.LevelY > P.LevelY);
                D = D && !(Q.LevelY < P.LevelY);
            }
        }
    }
    // The orientation is settled between the two passes of CalcLineDirsOfPins, so the first pass
    // sees what the list held before, coNone after an invalidation.
    const TConnectionOrientation Main = AList.Calc ? AList.Calc->MainConnOrientation : coNone;
    // A blackbox pin off all four edge coordinates goes towards its half of the box along the main
    // orientation; exactly on the centre it goes left or down. Without an orientation it stays
    // undecided here.
    if (ARestrictions.Blackbox && dL != 0 && dR != 0 && dT != 0 && dB != 0) {
        if (Main == coHorisontal)
            P.LineDir = Pos.X > Cx ? dirRight : dirLeft;
        else if (Main == coVertical)
            P.LineDir = Pos.Y > Cy ? dirUp : dirDown;
        return;
    }
    // When both opposite sides are free the nearer edge wins. Equal distances go right here and
    // down below.
    if (L && R) {
        if (dL < dR)
            R = false;
        else
            L = false;
    }
    if (U && D) {
        if (dT < dB)
            D = false;
        else
            U = false;
    }
    // A pin on one edge may not leave along that edge unless it also stands on the crossing one.
    // On the left edge at mid height both up and down fall away; in the top left corner left and
    // up both stay and are decided further down. Each test reads the flags the ones before it
    // left, so the order matters.
    if (L && dL == 0 && dT != 0)
        U = false;
    if (R && dR == 0 && dT != 0)
        U = false;
    if (L && dL == 0 && dB != 0)
        D = false;
    if (R && dR == 0 && dB != 0)
        D = false;
    if (U && dT == 0 && dL != 0)
        L = false;
    if (D && dB == 0 && dL != 0)
        L = false;
    if (U && dT == 0 && dR != 0)
        R = false;
    if (D && dB == 0 && dR != 0)
        R = false;
    // At most one of left and right and one of up and down is free by now. Without a pair across
    // the axes there is a single candidate or none, and no tie to break.
    if (!((L && U) || (R && U) || (L && D) || (R && D))) {
        if (L)
            P.LineDir = dirLeft;
        if (R)
            P.LineDir = dirRight;
        if (U)
            P.LineDir = dirUp;
        if (D)
            P.LineDir = dirDown;
        return;
    }
    const auto Free = [&](TDirection Dir) {
        return (Dir == dirLeft && L) || (Dir == dirRight && R) || (Dir == dirUp && U) ||
               (Dir == dirDown && D);
    };
    // Pins in a row leave across it, up or down, and pins in a column leave sideways; otherwise
    // their lines would run into the neighbours. The other classes, rcBoth among them, go by the
    // edge the pin touches.
    switch (P.ConnectionRowCol) {
    case rcRow:
        P.LineDir = U ? dirUp : D ? dirDown : dirNoValue;
        break;
    case rcColumn:
        P.LineDir = L ? dirLeft : R ? dirRight : dirNoValue;
        break;
    default: {
        const TDirection W = DirFromEdgeContact(dL, dR, dT, dB);
        if (W != dirNoValue && Free(W))
            P.LineDir = W;
        break;
    }
    }
    if (P.LineDir != dirNoValue)
        return;
    // The last tie-break follows the majority of the symbol's pins. In the first pass this usually
    // finds no orientation and leaves the pin for the second.
    if (Main == coHorisontal) {
        if (L)
            P.LineDir = dirLeft;
        if (R)
            P.LineDir = dirRight;
    } else if (Main == coVertical) {
        if (U)
            P.LineDir = dirUp;
        if (D)
            P.LineDir = dirDown;
    }
}

// Runs two passes: the first settles the pins that are clear by themselves, their directions vote
// for the main orientation, and the second uses that vote for the pins still open. All positions
// must be set, as Pos() throws otherwise.
void CalcLineDirsOfPins(TKvnSymbolConnPointList& AList, const TRect& ARawBox, bool AIsTerminal,
                        const TLineDirRestrictions& ARestrictions)
{
    const TRect B = NormalizeRect(ARawBox);
    CalcPinLevels(AList, AIsTerminal);
    for (TKvnSymConnPoint& P : AList.Items)
        P.LineDir = dirUninitialized;
    int Left = 0, Right = 0, Up = 0, Down = 0;
    for (int I = 0; I < AList.Count(); ++I) {
        CalcPinLineDir(AList, I, B, ARestrictions);
        const TKvnSymConnPoint& P = AList[I];
        // In a terminal only input and output pins vote on the orientation; the others still get a
        // direction of their own.
        if (AIsTerminal && P.OutputStatus != TKvnOutputStatus::osInput &&
            P.OutputStatus != TKvnOutputStatus::osOutput)
            continue;
        Left += P.LineDir == dirLeft;
        Right += P.LineDir == dirRight;
        Up += P.LineDir == dirUp;
        Down += P.LineDir == dirDown;
    }
    // A tie counts as vertical: one pin left and one up gives coVertical.
    TConnectionOrientation Main = Left + Right > Up + Down ? coHorisontal : coVertical;
    // Two pins on one line through the symbol's origin override the vote. With both at (0, 0) the
    // second test wins and the result is horizontal.
    if (AList.Count() == 2) {
        if (AList[0].Pos().X == 0 && AList[1].Pos().X == 0)
            Main = coVertical;
        if (AList[0].Pos().Y == 0 && AList[1].Pos().Y == 0)
            Main = coHorisontal;
    }
    AList.EnsureCalc().MainConnOrientation = Main;
    // Only undecided pins are calculated again; a direction from the first pass is kept even if it
    // goes against the main orientation.
    for (int I = 0; I < AList.Count(); ++I)
        if (AList[I].LineDir == dirNoValue)
            CalcPinLineDir(AList, I, B, ARestrictions);
}

// The status is split into its low and high four bits, and both must be known values. 34 is 32 + 2
// and gives osInput, 20 is 16 + 4 and gives osOutput, while 33 has the low part 1 and gives
// osNone. Values outside one byte throw.
TKvnOutputStatus OutputStatusOfIO(int32_t AStatus)
{
    if (AStatus < 0 || AStatus > 255)
        throw ERangeError(QStringLiteral("Range check error"));
    const int L = AStatus & 15, H = AStatus & 240;
    if (L == 2 || L == 4) {
        if (H == 32 || H == 80 || H == 96)
            return TKvnOutputStatus::osInput;
        if (H == 16 || H == 48 || H == 64)
            return TKvnOutputStatus::osOutput;
    }
    return TKvnOutputStatus::osNone;
}

// Figures.

TKvnSymbolFigure::TKvnSymbolFigure(TPlanHost& AHost, const String& AFilename, int32_t ASymbolHandle)
{
    // The symbol is made without a figure, so its pins and raw box come from the program.
    // CalcLineDirs has to run before the pins are copied, because it is what reads their
    // positions.
    std::unique_ptr<TKvnSymbol> Temp = CreateKvnSymbol(AHost, -1, ASymbolHandle);
    Temp->CalcLineDirs();
    FOrig.RawSymbolBox = Temp->GetRawSymbolBox();
    FOrig.Filename = Temp->Filename.isEmpty() ? AFilename : Temp->Filename;
    FOrig.ConnectionList.Items = Temp->ConnectionsPoints().Items;
    if (Temp->ConnectionsPoints().Calc)
        FOrig.ConnectionList.Calc =
            std::make_unique<TKvnSymbolConnPointListCalc>(*Temp->ConnectionsPoints().Calc);
}

// Builds the same data as the figure's constructor, but past the host's cache and in two runs: the
// second needs the pin count from the first.
TKvnSymbolFigureOrig ReadSymbolFigure(TKvn& AKvn, int32_t AHandle, bool ARemove)
{
    const std::vector<QVariantList> Head =
        RunHostCalls(AKvn, {{"GetSymbolType", {-1, AHandle}},
                            {"GetSymbolFileName", {-1, AHandle}},
                            {"GetSymbolConnectionCount", {-1, AHandle}},
                            {"GetSymbolBox", {-1, AHandle, 2}}});
    const String File = Head[1].value(0).toString();
    // An empty file name is how an unknown handle shows, here as in CreateFromHandle.
    if (File.isEmpty())
        throw Exception(QStringLiteral("Symbol not found"));
    const int Count = std::max(0, Head[2].value(0).toInt());
    std::vector<TPlanCallSpec> PinCalls;
    for (int P = 0; P < Count; ++P) {
        PinCalls.push_back({"GetSymbolConnectionText", {-1, AHandle, P}});
        PinCalls.push_back({"GetSymbolConnectionIOstatus", {-1, AHandle, P}});
        PinCalls.push_back({"GetSymbolConnectionPosRel", {-1, AHandle, P}});
    }
    // The removal goes last in the run, after every read that still needs the symbol. Its answer
    // stands behind the pin answers and is not looked at.
    if (ARemove)
        PinCalls.push_back({"RemoveSymbol", {0, AHandle}});
    const std::vector<QVariantList> Pins = RunHostCalls(AKvn, PinCalls);
    TKvnSymbolFigureOrig Orig;
    Orig.Filename = File;
    const QVariantList& B = Head[3];
    Orig.RawSymbolBox = {B.value(0).toInt(), B.value(1).toInt(), B.value(2).toInt(),
                         B.value(3).toInt()};
    Orig.ConnectionList.Items.resize(size_t(Count));
    for (int P = 0; P < Count; ++P) {
        TKvnSymConnPoint& Pin = Orig.ConnectionList[P];
        // Each pin has three answers in the order the calls were added, so those of pin 2 start at
        // index 6.
        const QVariantList* O = &Pins[size_t(P) * 3];
        Pin.Name = O[0].value(0).toString();
        Pin.OutputStatus = OutputStatusOfIO(O[1].value(0).toInt());
        Pin.SetPos({O[2].value(0).toInt(), O[2].value(1).toInt(), O[2].value(2).toInt()});
    }
    CalcLineDirsOfPins(Orig.ConnectionList, Orig.RawSymbolBox,
                       Head[0].value(0).toInt() == SymbolTypeTerminal, TLineDirRestrictions());
    return Orig;
}

TKvnSymbolFigure::TKvnSymbolFigure(TKvnSymbolFigureOrig AOrig) : FOrig(std::move(AOrig)) {}

// The turned list is thrown away and built again even for unchanged values. A reference from an
// earlier GetConnectionList must not be kept across this call.
void TKvnSymbolFigure::Reset(int ARotation, double AScale)
{
    FRotation = ARotation;
    FScale = AScale;
    FTurned.reset();
    GetConnectionList();
}

// Only the stored corners are turned, so the sides may come out in the wrong order; see
// RotateRectCorners.
TRect TKvnSymbolFigure::GetRawSymbolBox() const
{
    TRect R = FOrig.RawSymbolBox;
    if (FRotation != 0)
        RotateRectCorners(R, FRotation);
    return R;
}

// Builds the turned copy once per Reset. Every pin of the original must have a position and one of
// the four directions, or the turning throws.
const TKvnSymbolConnPointList& TKvnSymbolFigure::GetConnectionList()
{
    if (FTurned)
        return *FTurned;
    FTurned = FOrig.ConnectionList.Copy();
    // Turned levels keep their order along each axis; the maxima are those of the axes they
    // land on, so loops over 0 .. max still see every level.
    int32_t MaxX = 0, MaxY = 0;
    if (FOrig.ConnectionList.Calc) {
        MaxX = FOrig.ConnectionList.Calc->MaxLevelX;
        MaxY = FOrig.ConnectionList.Calc->MaxLevelY;
    }
    // At 900 and 2700 the X and Y axes trade places, so the two largest levels are swapped as
    // well.
    const bool Odd = (ReducedQuarter(FRotation) / 900) % 2 == 1;
    for (TKvnSymConnPoint& P : FTurned->Items) {
        const TPoint Levels = RotateQuarter({P.LevelX, P.LevelY}, FRotation);
        P.LevelX = Levels.X;
        P.LevelY = Levels.Y;
        TPoint3D Pos = P.Pos();
        RotatePoint3DQuarter(Pos, FRotation);
        P.SetPos(Pos);
        RotateDirection(P.LineDir, FRotation);
    }
    FTurned->EnsureCalc().MaxLevelX = Odd ? MaxY : MaxX;
    FTurned->EnsureCalc().MaxLevelY = Odd ? MaxX : MaxY;
    return *FTurned;
}

// The host.

TPlanHost::TPlanHost(TKvn& AKvn, kvn::IKvnDocument* ASourceDoc) : FKvn(AKvn), FSourceDoc(ASourceDoc)
{}

// The remembered drawing and document belong to the former plan project and are dropped, to be
// looked up again on demand. A nil ADrawing leaves the drawing to the next prefetch. Symbols
// already cached stay.
void TPlanHost::SetPlanProject(int32_t AProject, const kvn::bus::TKvnBusObject& ADrawing)
{
    FPlanProject = AProject;
    FPlanDrawing.reset();
    if (!ADrawing.IsNil())
        FPlanDrawing = ADrawing;
    FPlanDoc = {};
}

// The source project is asked first, then the plan project, whose document is fetched once and
// kept. If neither holds the handle the source document is returned, so a result does not prove
// that the symbol is there.
kvn::IKvnDocument* TPlanHost::DocumentHolding(int32_t AHandle)
{
    const auto Holds = [AHandle](kvn::IKvnDocument* ADoc) {
        const kvn::KvnPtr<kvn::IKvnDrawing> Drawing = kvn::safe::IKvnDocument(ADoc).Get_Drawing();
        return Drawing && kvn::safe::IKvnDrawing(Drawing).GetSymbolFromHandle(-1, AHandle);
    };
    if (FPlanProject == 0 || FPlanProject == FSourceProject || Holds(FSourceDoc))
        return FSourceDoc;
    if (!FPlanDoc)
        FPlanDoc = FKvn.GetProjectFromHandle(FPlanProject);
    return FPlanDoc && Holds(FPlanDoc.Get()) ? FPlanDoc.Get() : FSourceDoc;
}

// The waiting form: it runs the routine alone to its end, after which the symbols are in the
// cache.
void TPlanHost::PrefetchSymbols(const std::vector<int32_t>& AHandles)
{
    TCallRounds Rounds(FKvn);
    Rounds.Add(PrefetchSymbolsSteps(Rounds, AHandles));
    Rounds.Finish();
}

TRoundRoutine TPlanHost::PrefetchSymbolsSteps(TCallRounds& ARounds, std::vector<int32_t> AHandles)
{
    // Handle 0, handles already cached and repeats are left out. The cache is looked at when the
    // routine is made, not when it runs. ARounds and this host are held by reference and must
    // outlive the routine.
    std::vector<int32_t> Missing;
    std::unordered_set<int32_t> Seen;
    for (int32_t H : AHandles)
        if (H != 0 && !FSymbols.count(H) && Seen.insert(H).second)
            Missing.push_back(H);
    if (Missing.empty())
        return {};
    struct TState {
        int Stage = 0;
        std::vector<TCallRounds::TAnswerPtr> Out, PinOut;
        std::vector<std::pair<int32_t, int>> Pins;
        std::shared_ptr<std::vector<TSymbolObjectTexts>> Objects;
        TRoundRoutine ObjectTexts;
    };
    // The progress lives outside the lambda, so a copy of the routine would go on from the same
    // stage.
    auto State = std::make_shared<TState>();
    // Each call does one step: true means calls are under way and it wants to be called again once
    // they are answered, false means it is done.
    return [this, &ARounds, Missing = std::move(Missing), State]() -> bool {
        static const char* const Members[] = {"GetSymbolType",     "GetSymbolText",
                                              "GetSymbolFileName", "GetSymbolCompGroup",
                                              "GetReferenceID",    "GetSymbolConnectionCount"};
        constexpr int PerSymbol = 6;
        TState& S = *State;
        // The full names and flags of the object model go beside the other reads.
        bool ObjectsGoing = false;
        // The object model reads take rounds of their own, so they are moved on once per step
        // beside the main stages. They are started within stage 0, hence the test of the stage.
        if (S.ObjectTexts && S.Stage > 0) {
            ObjectsGoing = S.ObjectTexts();
            if (!ObjectsGoing)
                S.ObjectTexts = {};
        }
        switch (S.Stage) {
        case 0: {
            std::vector<TPlanCallSpec> Calls;
            Calls.reserve(Missing.size() * PerSymbol);
            for (int32_t H : Missing)
                for (const char* M : Members)
                    Calls.push_back({M, {-1, H}});
            S.Out = ARounds.Send(Calls);
            // Without a source document and over the bus the full names need the projects'
            // drawings. These are looked up once and kept; without a separate plan project a nil
            // drawing takes its place.
            if (!FSourceDoc && !FKvn.InProcess()) {
                if (!FSourceDrawing)
                    FSourceDrawing = ProjectDrawingBus(FKvn, FSourceProject);
                if (!FPlanDrawing)
                    FPlanDrawing = FPlanProject != 0 && FPlanProject != FSourceProject
                                       ? ProjectDrawingBus(FKvn, FPlanProject)
                                       : kvn::bus::TKvnBusObject();
                S.Objects = std::make_shared<std::vector<TSymbolObjectTexts>>();
                S.ObjectTexts = ReadSymbolObjectTextsSteps(
                    ARounds, Missing, {*FSourceDrawing, *FPlanDrawing}, S.Objects);
                // The first step is made right here, so its calls go out in the same round as the
                // symbol reads.
                if (!S.ObjectTexts())
                    S.ObjectTexts = {};
            }
            S.Stage = 1;
            return true;
        }
        case 1: {
            for (size_t K = 0; K < Missing.size(); ++K) {
                const auto O = [&S, K](int AField) -> const QVariantList& {
                    // Answers lie symbol by symbol, six each, in the order of Members. The pin
                    // count of the third symbol (K = 2) is at 2 * 6 + 5 = 17. Members, PerSymbol
                    // and the field numbers below must change together.
                    return S.Out[K * PerSymbol + size_t(AField)]->Out;
                };
                TPlanSymbolRead R;
                R.SymbolType = O(0).value(0).toInt();
                R.Texts = {O(1).value(0).toString(), O(1).value(1).toString(),
                           O(1).value(2).toString(), O(1).value(3).toString()};
                R.Filename = O(2).value(0).toString();
                R.ComponentGroupNumber = O(3).value(0).toInt();
                R.ComponentPosNumber = O(3).value(1).toInt();
                R.RefDes.Func = O(4).value(0).toString();
                R.RefDes.Loc = O(4).value(1).toString();
                R.RefDes.CName = O(4).value(2).toString();
                R.RefDes.SubName = O(4).value(3).toString();
                const int Count = std::max(0, O(5).value(0).toInt());
                for (int P = 0; P < Count; ++P)
                    S.Pins.emplace_back(Missing[K], P);
                R.PinNames.reserve(size_t(Count));
                // With a document at hand the full name and reference flag are read directly;
                // otherwise they arrive through the object texts in the last stage.
                if (kvn::IKvnDocument* Doc = FSourceDoc ? DocumentHolding(Missing[K]) : nullptr) {
                    R.FullRefID = GetSymbolFullName(Doc, Missing[K]);
                    R.WithReference = FKvn.GetSymbolWithReference(Doc, -1, Missing[K]);
                }
                FSymbols[Missing[K]] = std::move(R);
            }
            std::vector<TRefDes> Designations;
            for (int32_t H : Missing)
                Designations.push_back(FSymbols[H].RefDes);
            // Every plan symbol shows its designation; the program formats them in one batch.
            PrefetchDisplayTexts(Designations);
            std::vector<TPlanCallSpec> PinCalls;
            PinCalls.reserve(S.Pins.size() * 2);
            for (const auto& [H, P] : S.Pins) {
                PinCalls.push_back({"GetSymbolConnectionText", {-1, H, P}});
                PinCalls.push_back({"GetSymbolConnectionIOstatus", {-1, H, P}});
            }
            S.PinOut = ARounds.Send(PinCalls);
            S.Stage = 2;
            // Without any pins nothing was sent, so there is no answer to wait for and the next
            // stage runs at once.
            if (!PinCalls.empty())
                return true;
            [[fallthrough]];
        }
        case 2:
            // Pins were queued symbol by symbol in rising order, so appending keeps each pin at
            // its own number in PinNames, PinTexts and PinIOStatus. Two answers belong to each:
            // texts at 2K, status at 2K + 1.
            for (size_t K = 0; K < S.Pins.size(); ++K) {
                TPlanSymbolRead& R = FSymbols[S.Pins[K].first];
                const QVariantList& Texts = S.PinOut[2 * K]->Out;
                R.PinNames.push_back(Texts.value(0).toString());
                R.PinTexts.push_back({Texts.value(0).toString(), Texts.value(1).toString(),
                                      Texts.value(2).toString(), Texts.value(3).toString()});
                R.PinIOStatus.push_back(S.PinOut[2 * K + 1]->Out.value(0).toInt());
            }
            S.Stage = 3;
            [[fallthrough]];
        default:
            // The object texts may take longer than the pins; the routine then comes back here
            // until they are done. Until that moment the cached symbols have no full name from
            // them.
            if (ObjectsGoing)
                return true;
            if (S.Objects)
                for (size_t K = 0; K < Missing.size(); ++K) {
                    FSymbols[Missing[K]].FullRefID = (*S.Objects)[K].FullName;
                    FSymbols[Missing[K]].WithReference = (*S.Objects)[K].WithReference;
                }
            return false;
        }
    };
}

// A miss costs a waiting read for this one symbol, so callers with many symbols prefetch them
// first. Handle 0 is never prefetched, and at() throws for it.
const TPlanSymbolRead& TPlanHost::ReadSymbol(int32_t AHandle)
{
    if (!FSymbols.count(AHandle))
        PrefetchSymbols({AHandle});
    return FSymbols.at(AHandle);
}

void TPlanHost::PrefetchSymbolBoxes(const std::vector<TKvnSymbol*>& ASymbols, int AKind)
{
    TCallRounds Rounds(FKvn);
    Rounds.Add(PrefetchSymbolBoxesSteps(Rounds, ASymbols, AKind));
    Rounds.Finish();
}

TRoundRoutine TPlanHost::PrefetchSymbolBoxesSteps(TCallRounds& ARounds,
                                                  std::vector<TKvnSymbol*> ASymbols, int AKind)
{
    // Null pointers and symbols without a handle are skipped. The rest are kept as plain pointers
    // and must stay alive until the routine has ended.
    auto Wanted = std::make_shared<std::vector<TKvnSymbol*>>();
    for (TKvnSymbol* S : ASymbols)
        if (S && S->Handle() != 0)
            Wanted->push_back(S);
    auto Out = std::make_shared<std::vector<TCallRounds::TAnswerPtr>>();
    return [&ARounds, Wanted, Out, AKind] {
        if (Wanted->empty())
            return false;
        // An empty Out marks the first step, which sends the calls; the second stores the answers.
        // An empty Wanted has to end above, because Out would then stay empty for good.
        if (Out->empty()) {
            std::vector<TPlanCallSpec> Calls;
            for (TKvnSymbol* S : *Wanted)
                Calls.push_back({"GetSymbolBox", {-1, S->Handle(), AKind}});
            *Out = ARounds.Send(Calls);
            return true;
        }
        for (size_t K = 0; K < Wanted->size(); ++K) {
            const QVariantList& B = (*Out)[K]->Out;
            (*Wanted)[K]->SetCachedBox(AKind, TRect{B.value(0).toInt(), B.value(1).toInt(),
                                                    B.value(2).toInt(), B.value(3).toInt()});
        }
        return false;
    };
}

// One run for all pins; the result has ACount entries in pin order.
std::vector<TPoint3D> TPlanHost::ReadPinPositions(int32_t AHandle, int ACount)
{
    std::vector<TPlanCallSpec> Calls;
    for (int P = 0; P < ACount; ++P)
        Calls.push_back({"GetSymbolConnectionPosRel", {-1, AHandle, P}});
    const std::vector<QVariantList> Out = RunHostCalls(FKvn, Calls);
    std::vector<TPoint3D> Result;
    for (const QVariantList& O : Out)
        Result.push_back({O.value(0).toInt(), O.value(1).toInt(), O.value(2).toInt()});
    return Result;
}

// Plan symbols.

TKvnSymbol::TKvnSymbol(TKvnSymbolFigure* AFigure) : FFigure(AFigure) {}

TKvnSymbol::~TKvnSymbol()
{
    // Only symbols marked Temporary are taken out of the drawing; for the others the object's end
    // leaves the program's symbol in place. The exception has to be caught, since one leaving a
    // destructor ends the process.
    if (Temporary && FHandle != 0 && FHost) {
        try {
            FHost->Kvn().RemoveSymbol(-1, FHandle);
        } catch (const std::exception&) {
            // A program gone before the plan's temporary symbols has nothing left to remove.
        }
    }
}

TPlanHost& TKvnSymbol::RequireHost() const
{
    if (!FHost)
        throw Exception(QStringLiteral("The plan symbol %1 is not bound to the program").arg(ID));
    return *FHost;
}

// Fills the object from the host's cache, with a program call only on a miss. The order counts:
// the name is built from the designation, so that is set before ID, and the pins are needed before
// the test ID. A symbol without a file name throws with some fields already filled, so the object
// must then be discarded.
void TKvnSymbol::CreateFromHandle(TPlanHost& AHost, int APage, int32_t ASymbolHandle)
{
    FHost = &AHost;
    const TPlanSymbolRead& R = AHost.ReadSymbol(ASymbolHandle);
    FullRefID = R.FullRefID;
    ComponentGroupNumber = R.ComponentGroupNumber;
    ComponentPosNumber = R.ComponentPosNumber;
    if (R.Filename.isEmpty())
        throw Exception(QStringLiteral("Symbol not found"));
    Filename = R.Filename;
    FHandle = ASymbolHandle;
    ReferenceDesignation = R.RefDes;
    FunctionText = R.Texts.FunctionText;
    TypeText = R.Texts.TypeText;
    Article = R.Texts.Article;
    SymbolType = R.SymbolType;
    ID = Name();
    WithReference = R.WithReference;
    FConnectionsPoints = CreateConnPointsFromHost(AHost, APage, ASymbolHandle, Figure());
    // In test runs terminals of one name are told apart by their pins: a terminal X1 with pins 1
    // and 2 gets the ID "X1:1,2".
    if (PlanSymbolTestMode() && IsTerminalSymbol())
        ID += QStringLiteral(":") + (FConnectionsPoints->Count() ? FConnectionsPoints->CommaText()
                                                                 : QStringLiteral("????"));
    InvalidateSymbolBox();
}

// Changes the object only, not the symbol in the program. Name() follows at once, while ID keeps
// the name it was built from.
void TKvnSymbol::SetTexts(const TRefDes& ARefDes, const String& AFunction, const String& AType,
                          const String& AArticle)
{
    ReferenceDesignation = ARefDes;
    FunctionText = AFunction;
    TypeText = AType;
    Article = AArticle;
}

String TKvnSymbol::Name() const
{
    return ReferenceDesignation.GetDisplayText();
}

// The name with up to three pin names: K1 with pins 1, 2, 3, 4 gives "K1:1,2,3..". In terminals a
// pin named like the one before it is skipped. Without a pin list the result is empty.
String TKvnSymbol::GetFullName() const
{
    if (!FConnectionsPoints)
        return {};
    String Result = Name() + u':';
    const auto& Pins = FConnectionsPoints->Items;
    int Taken = 0;
    for (size_t I = 0; I < Pins.size() && Taken < 3; ++I) {
        if (IsTerminalSymbol() && I > 0 && Pins[I].Name == Pins[I - 1].Name)
            continue;
        Result += Pins[I].Name + u',';
        ++Taken;
    }
    // Removes the last comma or, when there are no pins, the colon.
    Result.chop(1);
    if (Pins.size() > 3)
        Result += QStringLiteral("..");
    return Result;
}

const TRect& TKvnSymbol::GetSymbolBox()
{
    // A default TRect stands for "not read yet", so a symbol whose box really equals it is asked
    // for again at each call.
    if (FSymbolBox == TRect()) {
        int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
        RequireHost().Kvn().GetSymbolBox(-1, FHandle, 0, X1, Y1, X2, Y2);
        FSymbolBox = {X1, Y1, X2, Y2};
    }
    return FSymbolBox;
}

// With a figure the box is taken from it each time, turned for this symbol, and overwrites what
// was cached; only without one does the program get asked, and then once until the box is
// invalidated.
const TRect& TKvnSymbol::GetRawSymbolBox()
{
    if (TKvnSymbolFigure* F = Figure()) {
        FRawSymbolBox = F->GetRawSymbolBox();
    } else if (FRawSymbolBox == TRect()) {
        int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
        RequireHost().Kvn().GetSymbolBox(-1, FHandle, 2, X1, Y1, X2, Y2);
        FRawSymbolBox = {X1, Y1, X2, Y2};
    }
    return FRawSymbolBox;
}

// Kind 2 is the raw box, and every other kind lands in the symbol box. This lets a prefetch fill
// what GetSymbolBox and GetRawSymbolBox would otherwise read one by one.
void TKvnSymbol::SetCachedBox(int AKind, const TRect& ABox)
{
    (AKind == 2 ? FRawSymbolBox : FSymbolBox) = ABox;
}

// Works on the cached box and never reads it, so GetSymbolBox or a prefetch must have run before.
// GetRawWidth and GetRawHeight do read theirs when needed.
int32_t TKvnSymbol::GetWidth() const
{
    return CheckedAbsDiff(FSymbolBox.Right, FSymbolBox.Left);
}

int32_t TKvnSymbol::GetHeight() const
{
    return CheckedAbsDiff(FSymbolBox.Bottom, FSymbolBox.Top);
}

int32_t TKvnSymbol::GetRawWidth()
{
    const TRect& B = GetRawSymbolBox();
    return CheckedAbsDiff(B.Right, B.Left);
}

int32_t TKvnSymbol::GetRawHeight()
{
    const TRect& B = GetRawSymbolBox();
    return CheckedAbsDiff(B.Bottom, B.Top);
}

// Not cached: each call goes to the program and waits, so loops over many symbols should read
// positions in a run of their own.
TPoint3D TKvnSymbol::GetPos()
{
    int32_t X = 0, Y = 0, Z = 0, Layer = 0;
    RequireHost().Kvn().GetSymbolPos(-1, FHandle, X, Y, Z, Layer);
    return {X, Y, Z};
}

// The box is relative to the position. With P (1000, 500), Left -100 and Right 201 the centre X is
// 1000 - 100 + 301 / 2 = 1050, the half being cut off to a whole number. Z is 0 whatever P holds.
TPoint3DReal CenterPosOf(const TPoint3D& P, const TRect& B)
{
    return {double(Checked(int64_t(P.X) + B.Left + (int64_t(B.Right) - B.Left) / 2)),
            double(Checked(int64_t(P.Y) + B.Bottom + (int64_t(B.Top) - B.Bottom) / 2)), 0.0};
}

TPoint3DReal TKvnSymbol::GetCenterPos()
{
    const TPoint3D P = GetPos();
    return CenterPosOf(P, GetSymbolBox());
}

TRect TKvnSymbol::TrueSymbolBox()
{
    return NormalizeRect(GetSymbolBox());
}

// Loads the pins on first use. With a figure each call also overwrites every pin from the figure
// turned for this symbol, so changes to anything but the name do not last.
TKvnSymbolConnPointList& TKvnSymbol::ConnectionsPoints()
{
    TKvnSymbolFigure* F = Figure();
    if (!FConnectionsPoints)
        FConnectionsPoints = CreateConnPointsFromHost(RequireHost(), FPage, FHandle, F);
    if (F) {
        const TKvnSymbolConnPointList& Turned = F->GetConnectionList();
        for (int I = 0; I < FConnectionsPoints->Count() && I < Turned.Count(); ++I) {
            TKvnSymConnPoint& P = (*FConnectionsPoints)[I];
            // The figure is shared and carries the names of the symbol it was made from, so this
            // symbol's own name is put back.
            const String PinName = P.Name;
            P = Turned[I];
            P.Name = PinName;
        }
    }
    return *FConnectionsPoints;
}

// Trades the lists and hands the former one to the caller, who then owns it and can put it back
// later. Either may be null.
std::unique_ptr<TKvnSymbolConnPointList>
TKvnSymbol::SetConnectionsPoints(std::unique_ptr<TKvnSymbolConnPointList> AConns)
{
    std::swap(FConnectionsPoints, AConns);
    return AConns;
}

// The figure is shared, so it is set to this symbol's rotation and scale before every use. A
// result taken from it is valid only until another symbol asks for the figure.
TKvnSymbolFigure* TKvnSymbol::Figure()
{
    if (FFigure)
        FFigure->Reset(FRotation, FScale);
    return FFigure;
}

// The loaded pins may come from the former figure, so they are dropped and loaded again at the
// next use.
void TKvnSymbol::SetFigure(TKvnSymbolFigure* AFigure)
{
    if (AFigure == FFigure)
        return;
    FConnectionsPoints.reset();
    FFigure = AFigure;
}

// With a figure there is nothing to do: its pins carry directions already. Otherwise the positions
// are read and set first, because the calculation throws on a pin without one.
void TKvnSymbol::CalcLineDirs()
{
    if (FFigure)
        return;
    TKvnSymbolConnPointList& Pins = ConnectionsPoints();
    const TRect Box = GetRawSymbolBox();
    const std::vector<TPoint3D> Positions = RequireHost().ReadPinPositions(FHandle, Pins.Count());
    for (int I = 0; I < Pins.Count(); ++I)
        Pins[I].SetPos(Positions[size_t(I)]);
    CalcLineDirsOfPins(Pins, Box, IsTerminalSymbol(), LineDirRestrictions);
}

// The same for many symbols in one run; those with a figure or with directions already calculated
// are skipped. Pins not loaded yet are read symbol by symbol on the way, so prefetch the symbols
// first.
void TKvnSymbol::CalcLineDirs(TPlanHost& AHost, const std::vector<TKvnSymbol*>& ASymbols)
{
    std::vector<TKvnSymbol*> Wanted;
    std::vector<TPlanCallSpec> Calls;
    for (TKvnSymbol* S : ASymbols) {
        if (!S || S->FFigure || S->LineDirsWasCalced())
            continue;
        const int Pins = S->ConnectionsPoints().Count();
        if (S->FRawSymbolBox == TRect())
            Calls.push_back({"GetSymbolBox", {-1, S->FHandle, 2}});
        for (int P = 0; P < Pins; ++P)
            Calls.push_back({"GetSymbolConnectionPosRel", {-1, S->FHandle, P}});
        Wanted.push_back(S);
    }
    const std::vector<QVariantList> Out = RunHostCalls(AHost.Kvn(), Calls);
    size_t K = 0;
    for (TKvnSymbol* S : Wanted) {
        // This repeats the test made when the calls were built, to tell whether the next answer is
        // a box. K must move exactly as the calls were added, so a symbol may stand in ASymbols
        // only once.
        if (S->FRawSymbolBox == TRect()) {
            const QVariantList& B = Out.at(K++);
            S->FRawSymbolBox = {B.value(0).toInt(), B.value(1).toInt(), B.value(2).toInt(),
                                B.value(3).toInt()};
        }
        TKvnSymbolConnPointList& Pins = S->ConnectionsPoints();
        for (int P = 0; P < Pins.Count(); ++P, ++K)
            Pins[P].SetPos({Out.at(K).value(0).toInt(), Out.at(K).value(1).toInt(),
                            Out.at(K).value(2).toInt()});
        CalcLineDirsOfPins(Pins, S->FRawSymbolBox, S->IsTerminalSymbol(), S->LineDirRestrictions);
    }
}

// Looking at the first pin is enough, since CalcLineDirsOfPins gives all pins a direction or none.
// An empty list counts as calculated, a list not loaded yet does not.
bool TKvnSymbol::LineDirsWasCalced() const
{
    return FConnectionsPoints && (FConnectionsPoints->Count() == 0 ||
                                  (*FConnectionsPoints)[0].LineDir != dirUninitialized);
}

void TKvnSymbol::InvalidateConnectionPointsPos()
{
    // Pins of a figure are taken afresh at every ConnectionsPoints call, so they need no reset.
    if (!FConnectionsPoints || FFigure)
        return;
    if (FConnectionsPoints->Calc)
        FConnectionsPoints->Calc->MainConnOrientation = coNone;
    for (TKvnSymConnPoint& P : FConnectionsPoints->Items) {
        // The zeros are mere placeholders; it is dirUninitialized below that makes
        // LineDirsWasCalced ask for a new calculation.
        P.SetPos({0, 0, 0});
        P.LevelX = P.LevelY = -1;
        P.LineDir = dirUninitialized;
        P.ConnectionRowCol = rcNone;
    }
}

void TKvnSymbol::InvalidateSymbolBox()
{
    FSymbolBox = TRect();
    FRawSymbolBox = TRect();
}

// The page is noted only after the call, which still needs the old one to find the symbol. Cached
// boxes stay valid, being relative to the position.
void TKvnSymbol::Move(int APage, int32_t AX, int32_t AY, int32_t AZ, int ALayer)
{
    RequireHost().Kvn().MoveSymbol(FPage, FHandle, APage, AX, AY, AZ, ALayer);
    FPage = APage;
}

void TKvnSymbol::DoRotate(int Angle)
{
    RunHostCalls(RequireHost().Kvn(), {RotateCall(Angle)});
}

// Rotation, pins and boxes change here although nothing has been sent yet, so the returned call
// must be sent exactly once. Turns add up within a full circle: 2700 and 1800 give 4500 and are
// kept as 900.
TPlanCallSpec TKvnSymbol::RotateCall(int Angle)
{
    FRotation = Checked(int64_t(FRotation) + Angle) % 3600;
    InvalidateConnectionPointsPos();
    InvalidateSymbolBox();
    return {"RotateSymbol", {FPage, FHandle, Angle}};
}

void TKvnSymbol::DoScale(double AScale)
{
    if (const std::optional<TPlanCallSpec> Call = ScaleCall(AScale))
        RunHostCalls(RequireHost().Kvn(), {*Call});
}

// Unlike a turn this drops the pin list itself, so the next use loads it again. A scale of exactly
// 1.0 is only noted and gives no call, in which case DoScale sends nothing.
std::optional<TPlanCallSpec> TKvnSymbol::ScaleCall(double AScale)
{
    FScale = AScale;
    FConnectionsPoints.reset();
    InvalidateSymbolBox();
    if (AScale == 1.0)
        return std::nullopt;
    return TPlanCallSpec{"SetSymbolScale", {FPage, FHandle, AScale}};
}

// Notes the values without telling the program, for a symbol that already stands turned and scaled
// there. The boxes are read or turned again at the next use.
void TKvnSymbol::SetRotationAndScale(int ARotation, double AScale)
{
    FRotation = ARotation;
    FScale = AScale;
    InvalidateSymbolBox();
}

// Reads the raw box and the position, then sends the calls in one run. The place of a name text is
// remembered even when it is tpUninitialized and nothing is moved.
void TKvnSymbol::MoveText(TKvnSymbolTextType AText, TTextPlace ATextPlace, int32_t ASpace,
                          int32_t AXOffset, int32_t AYOffset)
{
    if (AText == ttNameText)
        MoveTextNameTextPlace = ATextPlace;
    if (AText != ttNameText && AText != ttFunctionText)
        RaiseNotImplemented();
    if (ATextPlace == tpUninitialized)
        return;
    const TRect RawBox = GetRawSymbolBox();
    RunHostCalls(RequireHost().Kvn(),
                 MoveTextCalls(AText, ATextPlace, ASpace, AXOffset, AYOffset, RawBox, GetPos()));
}

// Sends nothing itself, so box and position can come from a batch read for many symbols. The
// result is one call for the position and one for the data of the text, or nothing for
// tpUninitialized.
std::vector<TPlanCallSpec> TKvnSymbol::MoveTextCalls(TKvnSymbolTextType AText,
                                                     TTextPlace ATextPlace, int32_t ASpace,
                                                     int32_t AXOffset, int32_t AYOffset,
                                                     const TRect& ARawBox, const TPoint3D& APos)
{
    if (AText == ttNameText)
        MoveTextNameTextPlace = ATextPlace;
    if (AText != ttNameText && AText != ttFunctionText)
        RaiseNotImplemented();
    if (ATextPlace == tpUninitialized)
        return {};
    // h: 0 left, 1 centre, 2 right; v: 0 top, 1 centre, 2 bottom.
    static const int H[] = {0, 1, 1, 2, 0, 2, 2, 0, 0, 1, 0, 2};
    // ATextPlace is the index into both tables, so they must follow the order of TTextPlace: a
    // value of 3 gives h = 2 and v = 1, the centre of the right side.
    static const int V[] = {0, 0, 2, 1, 1, 0, 2, 0, 2, 1, 1, 1};
    const int h = H[ATextPlace], v = V[ATextPlace];
    const bool Turned = ATextPlace == tpLeftCenter90;
    const TRect B = NormalizeRect(ARawBox);
    const TPoint3D& P = APos;
    int64_t X = 0, Y = 0;
    if (!Turned) {
        // Upright text keeps ASpace above or below the box. At P (1000, 2000) with Left -200, Top
        // 300 and a space of 100, left top gives X = 800 and Y = 2400; the vertical centre uses no
        // space.
        X = h == 0   ? int64_t(P.X) + B.Left
            : h == 1 ? int64_t(P.X) + B.Left + (int64_t(B.Right) - B.Left) / 2
                     : int64_t(P.X) + B.Right;
        Y = v == 0   ? int64_t(P.Y) + B.Top + ASpace
            : v == 1 ? int64_t(P.Y) + B.Bottom + (int64_t(B.Top) - B.Bottom) / 2
                     : int64_t(P.Y) + B.Bottom - ASpace;
    } else {
        // For turned text the gap goes to the left or right of the box instead, and the vertical
        // places lie on its edges.
        X = h == 0   ? int64_t(P.X) + B.Left - ASpace
            : h == 1 ? int64_t(P.X) + B.Left + (int64_t(B.Right) - B.Left) / 2
                     : int64_t(P.X) + B.Right + ASpace;
        Y = v == 0   ? int64_t(P.Y) + B.Top
            : v == 1 ? int64_t(P.Y) + B.Bottom + (int64_t(B.Top) - B.Bottom) / 2
                     : int64_t(P.Y) + B.Bottom;
    }
    // Both tables are read as [h][v]. The upright one is h + 3 * v, from 0 at left top to 8 at
    // right bottom; turned text has an order of its own, such as 1 for the left centre.
    static const int OriginFlat[3][3] = {{0, 3, 6}, {1, 4, 7}, {2, 5, 8}};
    static const int OriginTurned[3][3] = {{8, 1, 2}, {1, 4, 7}, {6, 3, 0}};
    const int Origin = Turned ? OriginTurned[h][v] : OriginFlat[h][v];
    const int Angle = Turned ? 900 : 0;
    const int32_t TX = Checked(X + AXOffset), TY = Checked(Y + AYOffset);
    if (AText == ttNameText)
        return {{"SetSymbolNamePos", {FPage, FHandle, TX, TY, 0}},
                {"SetSymbolNameData", {FPage, FHandle, -1, -1, Origin, -1, -1, 1, -1, Angle}}};
    return {{"SetSymbolFunctionPos", {FPage, FHandle, TX, TY, 0}},
            {"SetSymbolFunctionData", {FPage, FHandle, -1, -1, Origin, -1, -1, -1, -1, Angle}}};
}

// Moves the text to a fixed place at once and leaves its other data alone; the remembered place of
// the name text does not change either.
void TKvnSymbol::MoveText(TKvnSymbolTextType AText, int32_t AbsX, int32_t AbsY)
{
    if (AText == ttNameText)
        RequireHost().Kvn().SetSymbolNamePos(FPage, FHandle, AbsX, AbsY, 0);
    else if (AText == ttFunctionText)
        RequireHost().Kvn().SetSymbolFunctionPos(FPage, FHandle, AbsX, AbsY, 0);
    else
        RaiseNotImplemented();
}

// An ID of -1 means none, and two set IDs that differ settle the matter. Otherwise name and group
// number decide, except for terminals where either lacks a group number.
bool TKvnSymbol::IsSameComponent(const TKvnSymbol& A) const
{
    if (UniqueID != -1 && A.UniqueID != -1 && UniqueID != A.UniqueID)
        return false;
    if (IsTerminalSymbol() && A.IsTerminalSymbol() &&
        (ComponentGroupNumber == 0 || A.ComponentGroupNumber == 0)) {
        // Unnumbered terminals often share a name, so they are compared by unique ID, then by
        // handle, then by sub handle, each only where both have it. A sub handle of 0 never
        // matches.
        if (UniqueID != -1 && A.UniqueID != -1)
            return UniqueID == A.UniqueID;
        if (FHandle != 0 && A.FHandle != 0)
            return FHandle == A.FHandle;
        return SubHandle != 0 && SubHandle == A.SubHandle;
    }
    return Name() == A.Name() && ComponentGroupNumber == A.ComponentGroupNumber;
}

namespace {

String FileNamePart(const String& AName)
{
    // Handles both kinds of slash. Without any, lastIndexOf gives -1 and the whole name is
    // returned.
    const qsizetype Slash = std::max(AName.lastIndexOf(u'\\'), AName.lastIndexOf(u'/'));
    return AName.mid(Slash + 1);
}

} // namespace

// Stricter than IsSameComponent: the unique IDs must be equal even where one is -1, and position
// number, pin names and symbol file count as well. With ATerminalsByHandle two unnumbered
// terminals need the same handle too.
bool TKvnSymbol::SameSymbol(const TKvnSymbol& A, bool ATerminalsByHandle) const
{
    if (UniqueID != A.UniqueID)
        return false;
    if (ATerminalsByHandle && IsTerminalSymbol() && A.IsTerminalSymbol() &&
        ComponentGroupNumber == 0 && A.ComponentGroupNumber == 0 && FHandle != A.FHandle)
        return false;
    if (!(ReferenceDesignation == A.ReferenceDesignation) ||
        ComponentGroupNumber != A.ComponentGroupNumber ||
        ComponentPosNumber != A.ComponentPosNumber)
        return false;
    // Pins are compared in order and as loaded, nothing is read here; a list not loaded counts as
    // no pins. Cables are matched without them.
    if (!A.IsCableSymbol()) {
        const int Mine = FConnectionsPoints ? FConnectionsPoints->Count() : 0;
        const int Theirs = A.FConnectionsPoints ? A.FConnectionsPoints->Count() : 0;
        if (Mine != Theirs)
            return false;
        for (int I = 0; I < Mine; ++I)
            if ((*FConnectionsPoints)[I].Name != (*A.FConnectionsPoints)[I].Name)
                return false;
    }
    // The folder is ignored, so the same symbol file taken from two places still matches.
    return FileNamePart(Filename) == FileNamePart(A.Filename);
}

bool TKvnTerminalSymbol::IsSameTerm(const TKvnSymbol& ATerm) const
{
    if (IsSameSymbol(ATerm))
        return true;
    // Unnumbered terminals of one name are a strip's many terminals, not one drawn twice.
    const TRefDes& R = ReferenceDesignation;
    // Handles are left out of this comparison, so a terminal drawn twice is recognized, but only
    // when both parts of its name are filled in.
    return ATerm.IsTerminalSymbol() && !R.CName.isEmpty() && !R.SubName.isEmpty() &&
           SameSymbol(ATerm, false);
}

// A text for grouping symbols that may be the same. Pin names and handles are not part of it, so
// symbols with equal keys still have to be compared with SameSymbol. The line breaks keep
// neighbouring numbers apart: 1 and 23 do not read like 12 and 3.
String SameSymbolKey(const TKvnSymbol& S)
{
    const TRefDes& R = S.ReferenceDesignation;
    return QStringList{QString::number(S.UniqueID),
                       QString::number(S.ComponentGroupNumber),
                       QString::number(S.ComponentPosNumber),
                       R.CName.toCaseFolded(),
                       R.SubName.toCaseFolded(),
                       R.Func.toCaseFolded(),
                       R.Loc.toCaseFolded(),
                       R.Prod.toCaseFolded(),
                       FileNamePart(S.Filename)}
        .join(u'\n');
}

std::unique_ptr<TKvnSymbol> TKvnSymbol::Copy()
{
    auto Result = std::make_unique<TKvnSymbol>();
    AssignTo(*Result);
    return Result;
}

// Whatever is not listed here keeps the value T had, among it the scale, the raw box, the unique
// ID and the group and position numbers. Temporary is not passed on either, so the duty to remove
// the symbol stays with the source.
void TKvnSymbol::AssignTo(TKvnSymbol& T)
{
    T.ReferenceDesignation = ReferenceDesignation;
    T.SymbolType = SymbolType;
    T.FHandle = FHandle;
    T.FSymbolBox = FSymbolBox;
    T.FRotation = FRotation;
    T.FunctionText = FunctionText;
    T.TypeText = TypeText;
    T.Article = Article;
    T.FPage = FPage;
    T.Filename = Filename;
    T.FConnectionsPoints = FConnectionsPoints ? FConnectionsPoints->Copy() : nullptr;
    T.WithReference = WithReference;
    T.FHost = FHost;
}

namespace {

// The figure goes in through the constructor, as AssignTo does not carry it over. It is shared
// with the source, not copied, and must outlive both.
template <class T> std::unique_ptr<TKvnSymbol> CopyAs(TKvnSymbol& ASource, TKvnSymbolFigure* AFig)
{
    auto Result = std::make_unique<T>(AFig);
    ASource.AssignTo(*Result);
    return Result;
}

} // namespace

std::unique_ptr<TKvnSymbol> TKvnTerminalSymbol::Copy()
{
    return CopyAs<TKvnTerminalSymbol>(*this, Figure());
}

std::unique_ptr<TKvnSymbol> TKvnSignalSymbol::Copy()
{
    return CopyAs<TKvnSignalSymbol>(*this, nullptr);
}

std::unique_ptr<TKvnSymbol> TKvnCableSymbol::Copy()
{
    return CopyAs<TKvnCableSymbol>(*this, nullptr);
}

std::unique_ptr<TKvnSymbol> TKvnPowerrailSymbol::Copy()
{
    return CopyAs<TKvnPowerrailSymbol>(*this, Figure());
}

// Counts the pins with a side, input or output; pins with any other status are left out.
int TKvnTerminalSymbol::ExtIntConnectionsCount()
{
    int N = 0;
    for (const TKvnSymConnPoint& P : ConnectionsPoints().Items)
        N += P.OutputStatus == TKvnOutputStatus::osInput ||
             P.OutputStatus == TKvnOutputStatus::osOutput;
    return N;
}

// Types without a class of their own become a plain TKvnSymbol, and the type number is kept in
// either case.
std::unique_ptr<TKvnSymbol> NewSymbolOfType(int ASymbolType, TKvnSymbolFigure* AFigure)
{
    std::unique_ptr<TKvnSymbol> S;
    switch (ASymbolType) {
    case SymbolTypeSignal:
        S = std::make_unique<TKvnSignalSymbol>(AFigure);
        break;
    case SymbolTypeTerminal:
        S = std::make_unique<TKvnTerminalSymbol>(AFigure);
        break;
    case SymbolTypeCable:
        S = std::make_unique<TKvnCableSymbol>(AFigure);
        break;
    case SymbolTypePowerrail:
        S = std::make_unique<TKvnPowerrailSymbol>(AFigure);
        break;
    default:
        S = std::make_unique<TKvnSymbol>(AFigure);
    }
    S->SymbolType = ASymbolType;
    return S;
}

std::unique_ptr<TKvnSymbol> CreateKvnSymbol(TPlanHost& AHost, int APage, int32_t ASymbolHandle,
                                            TKvnSymbolFigure* AFigure)
{
    if (ASymbolHandle == 0 && !AFigure)
        throw Exception(QStringLiteral("Handle=0"));
    // The type is needed before the object exists, as it picks the class. This read also fills the
    // cache that CreateFromHandle takes the rest from.
    const int Type = AHost.ReadSymbol(ASymbolHandle).SymbolType;
    std::unique_ptr<TKvnSymbol> S = NewSymbolOfType(Type, AFigure);
    S->CreateFromHandle(AHost, APage, ASymbolHandle);
    S->SymbolType = Type;
    return S;
}

// The class is a terminal whatever the program says, while SymbolType still gets the type that was
// read.
std::unique_ptr<TKvnTerminalSymbol> CreateKvnTerminalSymbol(TPlanHost& AHost, int APage,
                                                            int32_t ASymbolHandle)
{
    auto S = std::make_unique<TKvnTerminalSymbol>();
    S->CreateFromHandle(AHost, APage, ASymbolHandle);
    return S;
}

// With a figure the pins come complete with position and direction; without one only name and
// status are filled, and CalcLineDirs has to add the rest. The page is not used.
std::unique_ptr<TKvnSymbolConnPointList>
CreateConnPointsFromHost(TPlanHost& AHost, int, int32_t AHandle, TKvnSymbolFigure* AFigure)
{
    const TPlanSymbolRead& R = AHost.ReadSymbol(AHandle);
    const int N = int(R.PinNames.size());
    auto List = std::make_unique<TKvnSymbolConnPointList>();
    const TKvnSymbolConnPointList* Turned = AFigure ? &AFigure->GetConnectionList() : nullptr;
    if (Turned) {
        // Pins are matched by number, so a figure with another pin count cannot belong to this
        // symbol.
        if (Turned->Count() != N)
            throw Exception(QStringLiteral("Bad figure"));
        if (Turned->Calc) {
            // EnsureCalc creates the object that the next line reaches directly, so the order of
            // these two lines matters.
            List->EnsureCalc().MaxLevelX = Turned->Calc->MaxLevelX;
            List->Calc->MaxLevelY = Turned->Calc->MaxLevelY;
        }
    }
    List->Items.resize(size_t(N));
    for (int I = 0; I < N; ++I) {
        TKvnSymConnPoint& P = (*List)[I];
        if (Turned)
            P = (*Turned)[I];
        else
            P.OutputStatus = OutputStatusOfIO(R.PinIOStatus[size_t(I)]);
        P.Name = R.PinNames[size_t(I)];
    }
    return List;
}

} // namespace plan
