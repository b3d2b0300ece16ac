/*
 * Computes where the lines, cable runs and wire texts of a page go, without drawing anything. The
 * line functions work in column coordinates and pass their points through Line, which turns them
 * into page coordinates and keeps the level where the line meets the cable. CalcCableRuns and
 * WireTextPlaces then work from the outputs' FVertLineIntersectY and FCableOffset, so both must be
 * settled before they are called. The list at the end pairs cable handles with pin positions.
 */
#include "CableLines.h"

#include "tools/plans/core/PlanConfigTC.h"
#include "tools/toolkit/PlanHelpers.h"

#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <climits>

namespace plan {

namespace {

TPoint Page(TPoint AColumn, bool ATopToBottom)
{
    // Swapping is its own inverse, so the same call also turns a page point back into a column
    // point.
    return ATopToBottom ? AColumn : TPoint{AColumn.Y, AColumn.X};
}

TCableLine Line(std::initializer_list<TPoint> APoints, int32_t AMeets, bool ATopToBottom)
{
    TCableLine L;
    for (const TPoint& P : APoints)
        L.Points.push_back(Page(P, ATopToBottom));
    L.MeetsCableAt = AMeets;
    return L;
}

// Across towards the cable edge.
int32_t Toward(const TLineStart& A)
{
    return A.X > A.Pin.X ? 1 : -1;
}

// Up and down lines: out of the pin along the column by one snap, over to the shifted track,
// along it to the level L, across to the cable.
TCableLine UpDownLine(const TLineStart& A, int32_t ALevel, int32_t AOut, int32_t ASnap)
{
    const int32_t X0 = A.Pin.X, Y0 = A.Pin.Y;
    // Wires sharing a pin run on separate tracks: with the cable to the right, wire offset 2
    // shifts by -1 and the track lies one snap left of the pin. Without a shift P2 would lie on
    // the straight way from the pin to P1, and when P1 equals P2 it would add a segment of no
    // length, so both cases leave it out.
    const int32_t Track = X0 + Toward(A) * WireShift(A.WireOffset) * ASnap;
    const TPoint P1{Track, ALevel}, P2{Track, Y0 + AOut * ASnap}, P3{A.X + A.Off, ALevel};
    if (A.WireOffset != 0 && !(P1 == P2))
        return Line({A.Pin, P2, P1, P3}, P3.Y, A.TopToBottom);
    return Line({A.Pin, P1, P3}, P3.Y, A.TopToBottom);
}

} // namespace

int32_t WireShift(int32_t ACableWireOffset)
{
    switch (ACableWireOffset) {
    case 0:
        return 0;
    case 1:
        return 1;
    case 2:
        return -1;
    default:
        // From 3 on the shift is one less than the number: 3 gives 2 and 4 gives 3.
        return ACableWireOffset - 1;
    }
}

bool RangesOverlap(int32_t A, int32_t B, int32_t C, int32_t D)
{
    // Expects A <= B and C <= D. The ends count, so [0, 5] and [5, 9] overlap.
    return (A >= C && A <= D) || (B >= C && A <= D) || (C >= A && C <= B) || (D >= A && D <= B);
}

TCableLine DirectLine(const TLineStart& A, int32_t ASnap)
{
    const int32_t W = WireShift(A.WireOffset);
    // The first step fans the wire out, the rest runs level to the cable. With the pin at (0, 10),
    // the cable at 50, Off 0, snap 2 and wire offset 2, the shift is -1: the points are (0, 10),
    // (2, 8), (50, 8), and the line meets the cable at 8.
    const TPoint P1{A.Pin.X + Toward(A) * ASnap, A.Pin.Y + W * ASnap};
    const TPoint P2{A.X + A.Off, P1.Y};
    if (W != 0)
        return Line({A.Pin, P1, P2}, P1.Y, A.TopToBottom);
    return Line({A.Pin, P2}, P1.Y, A.TopToBottom);
}

TCableLine UpLine(const TLineStart& A, int32_t ABoxTop, int32_t AUpperOffset,
                  const TConfigTC& AConfig)
{
    const int32_t T = A.TopToBottom ? CeilToSnap(ABoxTop) : FloorToSnap(ABoxTop);
    // Offset 0 is the line nearest the symbol and each further one lies SpaceLines beyond it. With
    // values on the snap grid, a box top of 20000, SpaceLineToSymbol 2000, SpaceLines 1000 and
    // offset 1 give the level 23000. The offset must be set by then: the -1 that MakeOutputList
    // stores would move the line one SpaceLines closer.
    const int32_t L = CeilToSnap(AConfig.SpaceLineToSymbol + T + AConfig.SpaceLines * AUpperOffset);
    return UpDownLine(A, L, 1, AConfig.Snap);
}

TCableLine DownLine(const TLineStart& A, int32_t ABoxBottom, int32_t ALowerOffset,
                    const TConfigTC& AConfig)
{
    const int32_t B = FloorToSnap(ABoxBottom);
    const int32_t L = CeilToSnap(B - AConfig.SpaceLineToSymbol - AConfig.SpaceLines * ALowerOffset);
    return UpDownLine(A, L, -1, AConfig.Snap);
}

TCableLine AroundLine(const TLineStart& A, const TCableOutputList& AOutputs, int ASymbol,
                      const TAroundSymbol& S, int32_t AOffset, int32_t AOffsetX, bool ADown,
                      const TConfigTC& AConfig)
{
    const bool Ttb = A.TopToBottom;
    const int32_t Snap = AConfig.Snap, SL = AConfig.SpaceLines, SLS = AConfig.SpaceLineToSymbol;
    const TLinePair Has = HasUpDownLines(AOutputs, ASymbol, Ttb);
    const TLinePair HasAround = HasAroundLines(AOutputs, ASymbol);
    const TLinePair Room = CalcSpaceOfUpDownLines(AOutputs, ASymbol, AConfig);
    const int32_t AroundUp = CalcSpaceOfAroundLines(AOutputs, ASymbol, true, false, SL);
    const int32_t AroundDown = CalcSpaceOfAroundLines(AOutputs, ASymbol, false, true, SL);
    const int32_t GapUp = Has.Up || HasAround.Up ? SLS : 0;
    const int32_t GapDown = Has.Down || HasAround.Down ? SLS : 0;
    const int32_t BetweenUp = Has.Up && HasAround.Up ? SL : 0;
    const int32_t BetweenDown = Has.Down && HasAround.Down ? SL : 0;
    const int32_t Dy = AOffset * SL;
    const int32_t Dx = SLS + AOffsetX * SL;
    const int32_t X0 = A.Pin.X, Y0 = A.Pin.Y;
    const int32_t Bottom = FloorToSnap(S.BoxBottom);
    int32_t AroundX = 0;
    // The line passes the side of the column that faces away from the cable. With values on the
    // grid, a centre of 10000, a width of 4000 and Dx 3000 give 15000 when the cable is to the
    // left and 5000 when it is to the right.
    if (A.X < X0) {
        AroundX = CeilToSnap(CeilToSnap(S.ColumnCentre + S.ColumnWidth / 2) + Dx);
    } else {
        const auto Snapped = [Ttb](int32_t V) { return Ttb ? CeilToSnap(V) : FloorToSnap(V); };
        AroundX = Snapped(Snapped(S.ColumnCentre - S.ColumnWidth / 2) - Dx);
    }
    // Symbol height plus the bands its lines take on both sides. Above the symbol in an upright
    // plan the lower bands and AroundUp cancel out again, which leaves Bottom plus symbol height,
    // Room.Up, GapUp, BetweenUp and Dy.
    const int32_t Height = CeilToSnap(S.HeightInSnap + AroundUp + AroundDown + Room.Up + Room.Down +
                                      BetweenUp + BetweenDown + GapUp + GapDown);
    int32_t AroundY = 0;
    if (Ttb) {
        AroundY =
            ADown ? FloorToSnap(Bottom - Dy - GapDown - BetweenDown)
                  : FloorToSnap(Bottom + Height - (Room.Down + AroundDown + BetweenDown + GapDown) -
                                AroundUp + Dy);
    } else {
        AroundY = ADown
                      ? CeilToSnap(Bottom + Height - AroundUp - BetweenUp - GapUp - AroundDown + Dy)
                      : CeilToSnap(Bottom - Room.Up - GapUp - BetweenUp - Dy);
    }
    const int32_t W = WireShift(A.WireOffset);
    const TPoint P1{X0 < A.X ? X0 - Snap : X0 + Snap, Y0 - W * Snap};
    const TPoint P2{AroundX, Y0 - W * Snap}, P3{AroundX, AroundY}, P4{A.X + A.Off, AroundY};
    if (W == 0 || P2 == P1)
        return Line({A.Pin, P2, P3, P4}, P4.Y, Ttb);
    return Line({A.Pin, P1, P2, P3, P4}, P4.Y, Ttb);
}

TCableRuns CalcCableRuns(const TCableOutputList& ALeft, const TCableOutputList& ARight,
                         const TDrawnColumns& ADrawn, int32_t ACableLineOffset,
                         const TCableRunRoom& ARoom)
{
    TCableRuns Runs;
    const int N = ALeft.Count();
    if (N == 0)
        return Runs;
    // ARight is read at ALeft's indexes even when its column is not drawn, so both lists must have
    // the same length and order.
    const auto Y = [](const TCableOutputList& AList, int K) {
        return AList.GetOutput(K)->FVertLineIntersectY;
    };
    const auto Name = [](const TCableOutputList& AList, int K) {
        const TCableOutput* O = AList.GetOutput(K);
        return O->CableInfo ? O->CableInfo->FullName() : String();
    };
    int32_t MinL = Y(ALeft, 0), MaxL = MinL, MinR = Y(ARight, 0), MaxR = MinR;
    // A column that is not drawn starts with the other's level, so its own first output cannot
    // affect the first run.
    if (!ADrawn.Left) {
        MinL = MinR;
        MaxL = MaxR;
    } else if (!ADrawn.Right) {
        MinR = MinL;
        MaxR = MaxL;
    }
    QStringList Names;
    // The outputs of the run so far, counted from 1 for every run: the first run's too.
    int Run = 1;
    for (int J = 0; J < N; ++J) {
        if (ADrawn.Left && !ALeft.GetOutput(J)->IsScreen) {
            MinL = std::min(MinL, Y(ALeft, J));
            MaxL = std::max(MaxL, Y(ALeft, J));
        }
        if (ADrawn.Right && !ARight.GetOutput(J)->IsScreen) {
            MinR = std::min(MinR, Y(ARight, J));
            MaxR = std::max(MaxR, Y(ARight, J));
        }
        if (J + 1 < N && Name(ALeft, J + 1) == Name(ALeft, J) &&
            Name(ARight, J + 1) == Name(ARight, J)) {
            ++Run;
            continue;
        }
        // With both columns drawn this is the part their ranges share: left 10 to 30 and right 20
        // to 50 give 20 to 30, and so a level of 25 before snapping.
        const int32_t Top = MinR < MinL && ADrawn.Left ? MinL : ADrawn.Right ? MinR : MinL;
        const int32_t Bottom = MaxL < MaxR && ADrawn.Left ? MaxL : ADrawn.Right ? MaxR : MaxL;
        // After the first run, a drawn column that had only screens still holds INT_MAX, and the
        // run gets no line, centre or symbol.
        if (Top == INT_MAX)
            continue;
        int32_t Mid = CeilToSnap(Top + (Bottom - Top) / 2);
        // Without a shared part the level is the left column's end nearest the right one: left 10
        // to 30 and right 50 to 70 give 30.
        if (ADrawn.Left && ADrawn.Right && !RangesOverlap(MinL, MaxL, MinR, MaxR))
            Mid = MinL < MinR ? MaxL : MinL;
        if (Run <= 1)
            Mid = CeilToSnap(Top);
        // The clamp needs Lowest <= Highest, and it comes last so that no earlier choice can leave
        // the room; the result may therefore lie off the snap grid.
        Mid = std::clamp(Mid, ARoom.Lowest, ARoom.Highest);
        const int32_t Off = ALeft.GetOutput(J)->FCableOffset * ACableLineOffset;
        const String Cable = Name(ALeft, J);
        if (!Names.contains(Cable, Qt::CaseInsensitive)) {
            Names << Cable;
            Runs.Centres.push_back(Mid);
            // A cable without a symbol handle gets no horizontal line, but still its centre and
            // its information symbol.
            if (ALeft.GetOutput(J)->CableHandle != 0)
                Runs.Lines.push_back({Mid, ADrawn.Left ? Off : 0, ADrawn.Right ? Off : 0, J});
            Runs.Infos.emplace_back(Mid, J);
        }
        MinL = MinR = INT_MAX;
        MaxL = MaxR = -100000;
        Run = 1;
    }
    return Runs;
}

int32_t CableInfoX(int32_t AXL, int32_t AXR, const TDrawnColumns& ADrawn)
{
    constexpr int32_t BesideTheEdge = 5000;
    if (ADrawn.Left && ADrawn.Right)
        return AXL + (AXR - AXL) / 2;
    return ADrawn.Left ? AXR - BesideTheEdge : AXL + BesideTheEdge;
}

std::vector<TWireTextPlace> WireTextPlaces(const TCableOutputList& AOutputs, int32_t AX,
                                           bool ALeftSide, int32_t ACableLineOffset,
                                           int32_t AWiresWidth, const TConfigTC& AConfig)
{
    constexpr int NameRightAligned = 2, NameLeftAligned = 0;
    const int32_t Snap = AConfig.Snap;
    std::vector<TWireTextPlace> Places;
    for (int K = 0; K < AOutputs.Count(); ++K) {
        const TCableOutput& O = *AOutputs.GetOutput(K);
        // Only -1 means no meeting point; the 0 that MakeOutputList stores counts as a position.
        if (O.FVertLineIntersectY == -1 || O.IsScreen)
            continue;
        const int32_t Off = ACableLineOffset * O.FCableOffset;
        const int32_t Y = O.FVertLineIntersectY;
        const int32_t NameX = ALeftSide ? AX + Off - Snap : Snap + AX - Off;
        const int32_t Quarter3 = (AWiresWidth - Snap) / 4 * 3;
        const int32_t NoX = ALeftSide ? AX - Quarter3 : AX + Quarter3;
        TWireTextPlace P;
        // Skipped outputs leave gaps, so each place carries its output's index in the list.
        P.Output = K;
        P.HasName = !O.CableWireName.isEmpty();
        P.HasNo = AConfig.Cbl_ShowWireNo && !O.WireNoFilename.isEmpty() && !O.WireNo.isEmpty();
        P.Name = Page({NameX, Y}, AConfig.TopToBottom);
        P.No = Page({NoX, Y}, AConfig.TopToBottom);
        P.Alignment = ALeftSide ? NameRightAligned : NameLeftAligned;
        Places.push_back(P);
    }
    return Places;
}

void TShowCableInfoList::Add(int32_t AHandle, TPoint AScreenPinPos)
{
    if (HandleExists(AHandle))
        throw Exception(QStringLiteral("Handle is already in list"));
    FHandles.push_back(AHandle);
    FPositions.push_back(AScreenPinPos);
}

void TShowCableInfoList::Replace(int32_t AHandle, TPoint AScreenPinPos)
{
    const int I = IndexOfHandle(AHandle);
    if (I != -1)
        FPositions[size_t(I)] = AScreenPinPos;
}

TPoint TShowCableInfoList::GetScreenConnectedSymbolPinPos(int32_t AHandle) const
{
    const int I = IndexOfHandle(AHandle);
    // An unlisted handle gives a default point, which only HandleExists can tell from a stored
    // one.
    return I == -1 ? TPoint() : FPositions[size_t(I)];
}

int TShowCableInfoList::IndexOfHandle(int32_t AHandle) const
{
    const auto It = std::find(FHandles.begin(), FHandles.end(), AHandle);
    return It == FHandles.end() ? -1 : int(It - FHandles.begin());
}

} // namespace plan
