#pragma once
// The connection plan's pages: blocks filled into columns page by page (one placement that the
// page count and the drawing share), the symbol positions, the lines with their bends at shared
// pins, where their texts go, and the jumpers' numbers and levels.

#include "ConnPlanCalc.h"

#include "plugins/base/IntList.h"

#include <vector>

namespace connplan {

// Where one block of a page goes: its column and its top, measured down from the column's top.
struct TBlockPlace {
    int32_t GlobalIndex = 0;
    int Column = 0;
    int32_t Top = 0;
};

class TPirrowPage {
public:
    int FColumnCount = 1;
    std::vector<int32_t> FColumnWidth;
    std::vector<TBlockPlace> FPlaces;

    int Count() const { return int(FPlaces.size()); }
    // The left edge of the column in plan coordinates.
    int32_t ColumnLeft(int AColumn) const;
    std::vector<int32_t> GlobalIndexes() const;
    std::vector<int32_t> ColumnIndexes(int AColumn) const;
};

// The page that starts at block AStart, in a place of AWidth x AHeight (floored to the snap).
// A page holds at least one block; with AOneColumn a block that does not fit under the one
// before starts the next page.
TPirrowPage CalcPage(TSymbolBlocks& ABlocks, int AStart, int32_t AWidth, int32_t AHeight,
                     bool AOneColumn, int32_t ASnap);

class TPirrowPages {
public:
    explicit TPirrowPages(TSymbolBlocks& ABlocks) : FSymbolBlocks(ABlocks) {}
    // False at the end of the plan.
    bool NextPage(const TRect& APlaceRect, bool AOneColumn, int32_t ASnap, TPirrowPage& APage);
    TIntPairList& LaskerUsed() { return FLaskerUsed; }

private:
    TIntPairList FLaskerUsed;
    int FCurrIndex = 0;
    bool FEOF = false;
    TSymbolBlocks& FSymbolBlocks;
};

// The symbol's page position for a placed block: the symbol box centred on its column (the
// block's top at the column's place) with TopToBottom, the turned form otherwise.
TPoint SymbolPosition(const TPirrowPage& APage, const TBlockPlace& APlace,
                      const TSymbolBlock& ABlock, const TRect& ARawSymbolBox, int32_t AHeight,
                      const TCoordSystem& ACoordSys, bool ATopToBottom, int32_t ASnap);

// The line of the AIndex-th connection (from 0) at a pin at APin (page position): straight for
// the first, bent aside by the pin half spacing for the others (one side, the other, then
// further out); its end and the wire number's point.
struct TConnLineGeometry {
    std::vector<TPoint> Points;
    TPoint End;
    TPoint WireNoPoint;
};
TConnLineGeometry ConnectionLine(TPoint APin, TDirection ADir, int32_t ALength, int AIndex,
                                 int32_t AHalfSpacing);

// Where the text at a line end starts or ends, its angle (tenths of a degree) and origin code
// (3 text starts at the point, 5 ends at it).
struct TTextPlace {
    TPoint Point;
    int32_t Angle = 0;
    int32_t Align = 3;
};
TTextPlace ConnectionTextPlace(TPoint AEnd, TDirection ADir, int32_t ASnap);
// The segments of a text at their points, one after another along the text direction from
// APlace; AWidths has each segment's measured width. Ending texts run from the last segment back.
struct TTextSegment {
    String Text;
    TPoint Point;
};
std::vector<String> SplitSegments(const String& AText);
std::vector<TTextSegment> PlaceSegments(const std::vector<String>& ASegments,
                                        const std::vector<int32_t>& AWidths,
                                        const TTextPlace& APlace);

// Jumper numbers of one column (global block indexes in order): APrevPairs the jumpers arriving
// from before, ANextIDs those that go on after the column; ALaskerUsed carries on.
void CalcJumperNumbers(const TSymbolBlocks& ABlocks, const std::vector<int32_t>& AColumnIndexes,
                       TIntPairList& ALaskerUsed, TIntPairList& APrevPairs,
                       std::vector<int32_t>& ANextIDs);
// One level per block (-1 without a jumper): overlapping jumpers get different levels.
// "Error calculating offsets" when the levels are not AExpectedCount (the column's terminals).
std::vector<int32_t> CalcJumperLevels(const std::vector<int32_t>& ABlockIDs,
                                      const TIntPairList& APrevPairs,
                                      const std::vector<int32_t>& ANextIDs, int AExpectedCount);

enum class TJumperMode : uint8_t {
    FromAbove,
    ToBelow,
    Within
};
// One jumper of a column: between two of its terminals (positions in AIDs), or from above the
// column to a terminal (From is the column's first) or from a terminal down below the column (To
// is the column's last), with the number drawn outside the column.
struct TJumper {
    TJumperMode Mode = TJumperMode::Within;
    int From = 0;
    int To = 0;
    int32_t Level = -1;
    int32_t Number = 0;
    bool operator==(const TJumper&) const = default;
};
// The jumpers of a column's terminals (AIDs: each one's jumper identifier, -1 for none):
// arriving ones first, then leaving ones, then those inside the column. None when no terminal
// has a level. A leaving jumper carries the number AGoingOn (the pairs CalcJumperNumbers left to
// go on) gives it, so the next column or page shows it arriving with the same number.
std::vector<TJumper> PlanColumnJumpers(const std::vector<int32_t>& AIDs,
                                       const TIntPairList& APrevPairs,
                                       const std::vector<int32_t>& ANextIDs,
                                       const TIntPairList& AGoingOn);

} // namespace connplan
