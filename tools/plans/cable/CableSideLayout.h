#pragma once
// The layout numbers of one cable plan side that come from its outputs: each output's line
// direction from its pin, the up, down and around lines at a symbol and the room they take, the
// symbols' spaces along the column, the numbering of around lines and the width of the wire-text
// band. Lengths in 1/1000 mm.

#include "CableOutputs.h"

#include "tools/plans/core/PlanSymbols.h"

#include <functional>
#include <optional>
#include <vector>

namespace plan {

class TConfigTC;

// The line of an output whose pin leaves its symbol in that direction.
TLineDirection OutputLineDirection(TDirection APinDir, bool ATopToBottom, bool ALeftSide);
// No symbol: ldNotSet; else ldDirect, or by the pin's direction when APinDirection gives one
// (a symbol with handle, a pin and pins read). Around lines start as ldAroundUp.
void CalcOutputLineDirections(
    TCableOutputList& AOutputs,
    const std::function<std::optional<TDirection>(const TCableOutput&)>& APinDirection,
    bool ATopToBottom, bool ALeftSide);
// Within a run of outputs to one symbol, every around line after a direct, up or down line turns
// to the other side.
void FlipAroundLines(TCableOutputList& AOutputs);

struct TLinePair {
    int32_t Up = 0, Down = 0;
};

// Lines of symbol ASymbol: up and down lines present (1/0) in page terms, and their room.
TLinePair HasUpDownLines(const TCableOutputList& AOutputs, int ASymbol, bool ATopToBottom);
TLinePair CalcSpaceOfUpDownLines(const TCableOutputList& AOutputs, int ASymbol,
                                 const TConfigTC& AConfig);
TLinePair HasAroundLines(const TCableOutputList& AOutputs, int ASymbol);
int32_t CalcSpaceOfAroundLines(const TCableOutputList& AOutputs, int ASymbol, bool AAroundUp,
                               bool AAroundDown, int32_t ASpaceLines);
int32_t CalcSpaceOfTopLines(const TCableOutputList& AOutputs, int ASymbol,
                            const TConfigTC& AConfig);
int32_t CalcSpaceOfBottomLines(const TCableOutputList& AOutputs, int ASymbol,
                               const TConfigTC& AConfig);
// The around lines of one symbol side by side, and the widest over ASymbolCount symbols.
int32_t AroundLineWidth(const TCableOutputList& AOutputs, int ASymbol, int32_t ASpaceLines);
int32_t CalcAroundLineWidth(const TCableOutputList& AOutputs, int ASymbolCount,
                            int32_t ASpaceLines);

struct TSymbolSpace {
    int32_t Normal = 0, Special = 0;
};
// The length along the column each symbol takes (normal and special form): 0 on a side not
// drawn, 5000 without handle, else its height with its lines, gaps and the room between
// symbols, at most the page's usable height (APageBoxHeight less margins and four snaps).
std::vector<TSymbolSpace> CalcSymbolSpaces(const TCableOutputList& AOutputs,
                                           const std::vector<TSideSymbol>& ASymbols,
                                           const TConfigTC& AConfig, bool ADraw,
                                           int32_t APageBoxHeight);
// The around lines of symbol ASymbol numbered per group (AroundLineOffset) and across both
// groups (AroundLineOffsetX); which group goes first follows orientation and side order. With
// APinAlong (an output's pin along the column) a group is numbered from the pin nearest the end
// its lines pass the symbol at, so the lines nest instead of crossing; else in output order.
void NumberAroundLines(TCableOutputList& AOutputs, int ASymbol, const TConfigTC& AConfig,
                       const std::function<int32_t(const TCableOutput&)>& APinAlong = {});

struct TWireTextWidth {
    int32_t Result = 0, WiresWidth = 0, WireTextWidth = 0;
};
// The band between symbol column and cable line for the wire names (and numbers).
TWireTextWidth CalcWireTextWidth(const TCableOutputList& AOutputs, bool ADraw,
                                 const TConfigTC& AConfig);

} // namespace plan
