#pragma once
// The connection lines of a cable plan page from a symbol pin to its cable's vertical line, as
// point lists, and the page's record of screens that end on a pin. Points are computed along
// the column (x across, y along) and handed out in page coordinates: exchanged when the plan is
// turned (not top to bottom). Lengths in 1/1000 mm.

#include "CablePageAreas.h"
#include "CableSideLayout.h"

#include "platform/graphics/GraphicsTypes.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace plan {

class TConfigTC;

// Wires on one pin fan out: wire numbers 0, 1, 2, 3, ... shift 0, +1, -1, +2, ... snaps.
int32_t WireShift(int32_t ACableWireOffset);
// The two ranges [A, B] and [C, D] touch or overlap.
bool RangesOverlap(int32_t A, int32_t B, int32_t C, int32_t D);

struct TCableLine {
    std::vector<TPoint> Points; // page coordinates
    int32_t MeetsCableAt = 0;   // along the column, where the line reaches the cable line
};

// One output's line: its pin in column coordinates, the cable edge X across, the offset of its
// cable's line from that edge, and its wire number on the pin (FCableWireOffset).
struct TLineStart {
    TPoint Pin;
    int32_t X = 0, Off = 0;
    int32_t WireOffset = 0;
    bool TopToBottom = true;
};
TCableLine DirectLine(const TLineStart& AStart, int32_t ASnap);
// Up and down lines leave the symbol above its box top (ABoxTop, the symbol's box and position
// along the column) or below its box bottom, at the output's upper or lower offset.
TCableLine UpLine(const TLineStart& AStart, int32_t ABoxTop, int32_t AUpperOffset,
                  const TConfigTC& AConfig);
TCableLine DownLine(const TLineStart& AStart, int32_t ABoxBottom, int32_t ALowerOffset,
                    const TConfigTC& AConfig);

// What an around line needs of its symbol and side.
struct TAroundSymbol {
    int32_t BoxBottom = 0;    // the symbol's box bottom and position along the column
    int32_t HeightInSnap = 0; // its size record's height on the snap grid
    int32_t ColumnCentre = 0; // the side's symbol column centre across
    int32_t ColumnWidth = 0;  // the side's widest symbol
};
// A line that leaves the pin away from the cable, passes the far side of the symbol column and
// reaches the cable below (ADown) or above the symbol; its offsets along (AOffset) and across
// (AOffsetX) keep the around lines of one symbol apart.
TCableLine AroundLine(const TLineStart& AStart, const TCableOutputList& AOutputs, int ASymbol,
                      const TAroundSymbol& ASymbolFacts, int32_t AOffset, int32_t AOffsetX,
                      bool ADown, const TConfigTC& AConfig);

// A page's cable runs (consecutive outputs of one cable on both columns): where each run's
// horizontal cable line lies along the column (at its first line for a run of one output, else
// between the columns' lines), from the cable edge of each drawn column less its track offset;
// each cable name once (case ignored). Centres are the runs' levels for the vertical lines,
// Infos the (level, output) pairs that get an information symbol. A run's level stays within
// the room's bounds: the information symbol stands off its line along the column, and a line at
// the column's end would put the symbol off the page.
struct TCableRunRoom {
    int32_t Lowest = INT32_MIN, Highest = INT32_MAX;
};
struct THorCableLine {
    int32_t Mid = 0, OffL = 0, OffR = 0;
    int Output = 0;
};
struct TCableRuns {
    std::vector<THorCableLine> Lines;
    std::vector<int32_t> Centres;
    std::vector<std::pair<int32_t, int>> Infos;
};
TCableRuns CalcCableRuns(const TCableOutputList& ALeft, const TCableOutputList& ARight,
                         const TDrawnColumns& ADrawn, int32_t ACableLineOffset,
                         const TCableRunRoom& ARoom);
// Across, the information symbols' place: between the cable edges, or 5000 beside the one edge.
int32_t CableInfoX(int32_t AXL, int32_t AXR, const TDrawnColumns& ADrawn);

// Where a side's wire names and wire-number symbols go: beside the cable line at each output's
// meeting point (not for screens or outputs without one), the names right-aligned in the left
// column (alignment 2) and left-aligned in the right one (0); the numbers (only with ShowWireNo
// and a number symbol) three quarters across the wire band AWiresWidth. Page coordinates.
struct TWireTextPlace {
    int Output = 0;
    bool HasName = false, HasNo = false;
    TPoint Name, No;
    int Alignment = 0;
};
std::vector<TWireTextPlace> WireTextPlaces(const TCableOutputList& AOutputs, int32_t AX,
                                           bool ALeftSide, int32_t ACableLineOffset,
                                           int32_t AWiresWidth, const TConfigTC& AConfig);

// The cables of a page whose screen ends on a pin of the page, with that pin's position.
class TShowCableInfoList {
public:
    // Raises "Handle is already in list" for a listed handle.
    void Add(int32_t AHandle, TPoint AScreenPinPos);
    void Replace(int32_t AHandle, TPoint AScreenPinPos);
    bool HandleExists(int32_t AHandle) const { return IndexOfHandle(AHandle) != -1; }
    TPoint GetScreenConnectedSymbolPinPos(int32_t AHandle) const;
    int IndexOfHandle(int32_t AHandle) const;

private:
    std::vector<int32_t> FHandles;
    std::vector<TPoint> FPositions;
};

} // namespace plan
