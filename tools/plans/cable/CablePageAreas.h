#pragma once
// The widths a cable plan page gives its two columns and the cable area between them, and the
// page's drawing box. Lengths in 1/1000 mm.

#include "CableOutputs.h"

#include "platform/graphics/GraphicsTypes.h"
#include "platform/rtl/Types.h"

#include <functional>
#include <vector>

namespace plan {

class TConfigCable;

struct TSidePageAreaSizes {
    int32_t TextColumn = 0, AroundLines = 0, Symbols = 0, Wires = 0;
    int32_t Total() const { return TextColumn + AroundLines + Symbols + Wires; }
};
struct TPageAreaSizes {
    TSidePageAreaSizes Left, Right;
    int32_t Cables = 0;
};

// Which columns are drawn: both, or the one column the drawn side lands in.
struct TDrawnColumns {
    bool Left = false, Right = false;
};
TDrawnColumns DrawnColumns(const TConfigCable& AConfig);
// The cable area and every width of the drawn columns.
int32_t TotalPageAreaWidth(const TPageAreaSizes& ASizes, const TDrawnColumns& ADrawn);
// The driver's relative page box less the margins; without top-to-bottom the plan is turned, so
// the margins turn with it.
TRect DiagramPageBox(const TRect& ARelPagebox, const TConfigCable& AConfig);

struct TColumnWidth {
    int32_t Need = 0, Min = 0;
};
// The symbol column's wanted and least width (0 for a side not drawn): terminals take their
// larger extent, turnable symbols may lie along the column; the least is at least 20000.
TColumnWidth CalcSymbolColumnWidth(const std::vector<TSideSymbol>& ASymbols,
                                   const TConfigCable& AConfig, bool ADraw, int32_t APageBoxHeight);

// The reservation of a page's widths from the wanted (AWanted) and least (AMin) widths of the
// columns and the cable area, within APageWidth: spare width goes to the symbol columns; a page
// too narrow takes the least widths step by step, and shrinks the symbol columns (with scaling,
// and further on a page diagram) but never to the configuration's MinSymbolWidthScaling. Around
// lines of a drawn column are wanted 20000, at least 10000. ATestLog gets the line of a page
// diagram still too narrow (only under "/TEST"; none: no line).
TPageAreaSizes ReservePageAreaSizes(TPageAreaSizes AWanted, TPageAreaSizes AMin, int32_t APageWidth,
                                    const TConfigCable& AConfig, bool AIsMain,
                                    const std::function<void(const String&)>& ATestLog);

// What a page diagram's drawing areas depend on beyond the reserved widths.
struct TSideDrawFacts {
    int32_t AroundLineWidth = 0; // the side's widest around lines
    int32_t SymbolsWidth = 0;    // its widest symbol
};
struct TPageDrawAreas {
    TPageAreaSizes Sizes;
    int32_t CableLineOffset = 0;
};
// The widths a page draws with: around lines as wide as they are, symbol columns no wider than
// their widest symbol (the rest to the cable area), and the cables' line spacing narrowed to the
// cable area (tool text 15320 to the error log, at least 5000). A page wider than APageWidth
// logs tool text 20065 with the page reference APageRef gives (asked for only then).
TPageDrawAreas CalcPageDrawAreas(const TPageAreaSizes& AReserved, const TSideDrawFacts& ALeft,
                                 const TSideDrawFacts& ARight, int32_t AMaxCableOffset,
                                 int32_t APageWidth, const TConfigCable& AConfig,
                                 const std::function<String()>& APageRef,
                                 const std::function<void(const String&)>& AErrorLog);

} // namespace plan
