#pragma once
// What a page adds to a gap and a terminal column besides the lines, computed before anything is
// placed: where each cable gets its symbol and wires, the screen lines' corners, the jumpers
// between terminals with their levels and numbers, and a jumper's ends over a page end.

#include "tools/plans/terminal/RowPages.h"

#include <functional>
#include <vector>

namespace termplan {

// The cable offsets centred on the band (each less half the largest) and the spacing between
// cables: the configured one, less in a band narrower than the cables need, never below one snap
// (tool text 15320 to AErrorLog then).
struct TCableSpacing {
    TIntList Offsets;
    int32_t Spacing = 0;
};
TCableSpacing CentreCableOffsets(const TIntList& AOffsets, int32_t ABandWidth,
                                 int32_t ACableLineOffset,
                                 const std::function<void(const String&)>& AErrorLog);

// One wire of a cable on a line: Offset from the band centre; NewSymbol on the cable's first line
// in row order (its symbol is placed there).
struct TCableWire {
    int Line = -1;
    int Cable = -1;
    int32_t Offset = 0;
    bool NewSymbol = false;
};
// The lines with a cable (screens excepted) from the row's start: by reference height,
// descending under AV, else ascending.
std::vector<TCableWire> PlanCableWires(const TCConnLineList& ALines, const TCableSpacing& ASpacing,
                                       const std::vector<TPoint>& ARef, bool AV);

// The screen line from the cable's screen pin AS to the screen terminal's pin AT, with its
// corner (5000 before AT when both are level across the tracks).
std::vector<TPoint> ScreenLinePoints(TPoint AS, TPoint AT, bool AV);

// One level per box from 0 (-1 without jumper): jumpers whose runs overlap get different ones;
// one coming from an earlier page runs from the page start, one going on to the page end.
TIntList JumperLevels(const TCSymBoxList& AColumn, const TJumperList& ALaskerBefore,
                      const TIntList& ALaskerAfter);

enum TJumperKind {
    jkFromEarlierPage,
    jkWithinPage,
    jkToLaterPage
};
struct TJumperDraw {
    TJumperKind Kind = jkWithinPage;
    int From = 0;
    int To = 0;
    int Level = 0;
    int Number = 0;
};
// The jumpers of a terminal column: those from earlier pages to their first terminal, those
// going on from their last terminal (numbered, the carried numbers kept and new ones counting
// on), and each terminal of a group to the next one.
std::vector<TJumperDraw> PlanJumpers(const TCSymBoxList& AColumn, const TJumperList& ALaskerBefore,
                                     const TIntList& ALaskerAfter);

// The pins jumpers join: of the first terminal with a program handle, those neither input nor
// output, in pin order.
TIntList JumperPins(const plan::TKvnSymbolList& ATerminals);

// Row points (column-axis x, then the row end AHeight or 0) of a jumper over a page end: the
// end, the end of its non-electrical stub and where its number goes.
struct TJumperEnd {
    TPoint End, Stub, Number;
};
TJumperEnd JumperEndPoints(int32_t AX, int32_t AHeight, bool AFromEarlierPage);

} // namespace termplan
