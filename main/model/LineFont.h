#pragma once

// The line fonts of the ten patterned line styles (1 dash to 10 two colours): each style is a
// pattern of cells stepped along every straight piece of a line. ScaleFont turns the table into
// offsets for one piece at the drawing scale; the line painter draws from them and the DXF
// export writes the same table as its line types "1" to "10".

#include "foundation/Geometry.h"
#include "model/MainObject.h"

#include <array>

class TDrawControl;

// One style of the table: the drawn pieces as (start, end) cell pairs and the period in cells.
struct TLineFontRow {
    Byte Count;                  // boundaries, two per drawn piece
    std::array<Byte, 14> Bounds; // cell numbers
    Byte Period;                 // cells
};
// Styles 1 to 10; raises ERangeError for any other.
const TLineFontRow& LineFontRow(Integer LineIndex);
constexpr int LineFontCells = 46; // the longest period

using TLineCell = std::array<T3DLongPoint, LineFontCells + 1>;

class TLineFont : public TMainObject {
public:
    // ALength: the length of 46 cells in drawing units at scale 1.
    explicit TLineFont(Integer ALength);

    // One straight piece from (X1, Y1, Z1) to (X2, Y2, Z2) in the style LineIndex, beginning at
    // cell FirstCp of the pattern (0 for a new pattern): fills the cell offsets, the period
    // offset and the continuation offset; Repeats whole periods follow the first, LastCp is the
    // cell at which the piece ends (the next piece's FirstCp), FontShift whether the piece
    // reaches beyond the period it began in. Raises ERangeError for a style outside 1 to 10 and
    // EIntOverflow or ERangeError when a value leaves 32 bits.
    void ScaleFont(const TDrawControl& ADCt, Integer X1, Integer Y1, Integer Z1, Integer X2,
                   Integer Y2, Integer Z2, Integer LineIndex, Integer FirstCp, Integer& Repeats,
                   Integer& LastCp, bool& FontShift);

    const TLineCell& LineCell() const { return FLineCell; }
    Integer LDeltX() const { return fLDeltX; }
    Integer LDeltY() const { return fLDeltY; }
    Integer LDeltZ() const { return fLDeltZ; }
    Integer ContLDX() const { return fContLDX; }
    Integer ContLDY() const { return fContLDY; }
    Integer ContLDZ() const { return fContLDZ; }
    Integer FontLength() const { return FntLength; }
    // The length of one cell in drawing units at scale 1.
    double CellLength() const { return PW; }

private:
    TLineCell FLineCell{};
    Integer FntLength;
    Integer fLDeltX = 0, fLDeltY = 0, fLDeltZ = 0;
    Integer fContLDZ = 0, fContLDX = 0, fContLDY = 0;
    double PW;
};

// The program's one line font (length 20000), made by RegisterModel(); main thread only.
TLineFont& ProgramLineFont();
void CreateProgramLineFont();
