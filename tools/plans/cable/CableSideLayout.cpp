/*
 * Works out, for one side of a cable plan, which way each output's line leaves its symbol and how
 * much room the lines and wire texts need. Directions come first: they are derived from the pins,
 * then partly flipped, and the counting, spacing and numbering functions read the result from the
 * shared output list. The up and down offsets are only read here, so they must be set before the
 * rooms are calculated. Symbols are addressed by their index, and an output with symbol index -1
 * belongs to none.
 */
#include "CableSideLayout.h"

#include "tools/plans/core/PlanConfigTC.h"
#include "tools/toolkit/PlanHelpers.h"

#include <algorithm>
#include <cstdlib>

namespace plan {

namespace {

constexpr int32_t OpenEndSpace = 5000;
constexpr int32_t SmallTerminalHeight = 5000;
constexpr int32_t SmallTerminalGap = 2500;
constexpr int32_t WireTextCharWidth = 1800;
constexpr int32_t MinWiresWidth = 5000;

bool IsAround(TLineDirection D)
{
    return D == TLineDirection::ldAroundUp || D == TLineDirection::ldAroundDown;
}

template <class F> void ForOutputsOf(const TCableOutputList& AOutputs, int ASymbol, F&& AVisit)
{
    for (int K = 0; K < AOutputs.Count(); ++K)
        if (AOutputs.GetOutput(K)->SymbolIndex == ASymbol)
            AVisit(*AOutputs.GetOutput(K));
}

// Counts by adding the comparisons' true results as 1, so both directions are counted in one pass.
TLinePair AroundCounts(const TCableOutputList& AOutputs, int ASymbol)
{
    TLinePair N;
    ForOutputsOf(AOutputs, ASymbol, [&](const TCableOutput& O) {
        N.Up += O.SymbolLineDirection == TLineDirection::ldAroundUp;
        N.Down += O.SymbolLineDirection == TLineDirection::ldAroundDown;
    });
    return N;
}

// Up or down and around lines on one edge of the symbol: their rooms, the gap to the symbol, and
// the room between the two kinds.
int32_t SpaceOfEdgeLines(bool ALines, int32_t ALinesSpace, bool AAround, int32_t AAroundSpace,
                         const TConfigTC& AConfig)
{
    return (ALines ? ALinesSpace : 0) + (AAround ? AAroundSpace : 0) +
           (ALines || AAround ? AConfig.SpaceLineToSymbol : 0) +
           (ALines && AAround ? AConfig.SpaceLines : 0);
}

} // namespace

// A pin that faces the cable gets a direct line and one that faces away must go around its symbol.
// In the upright plan the left side's cable lies to the right, so dirRight is direct and dirLeft
// goes around; the right side mirrors this. In the turned plan dirUp and dirDown take these roles,
// and left and right pins become down and up lines.
TLineDirection OutputLineDirection(TDirection APinDir, bool ATopToBottom, bool ALeftSide)
{
    using L = TLineDirection;
    switch (APinDir) {
    case dirLeft:
        return ATopToBottom ? (ALeftSide ? L::ldAroundUp : L::ldDirect) : L::ldDown;
    case dirRight:
        return ATopToBottom ? (ALeftSide ? L::ldDirect : L::ldAroundUp) : L::ldUp;
    case dirUp:
        return ATopToBottom ? L::ldUp : (ALeftSide ? L::ldDirect : L::ldAroundUp);
    case dirDown:
        return ATopToBottom ? L::ldDown : (ALeftSide ? L::ldAroundUp : L::ldDirect);
    default:
        return L::ldDirect;
    }
}

void CalcOutputLineDirections(
    TCableOutputList& AOutputs,
    const std::function<std::optional<TDirection>(const TCableOutput&)>& APinDirection,
    bool ATopToBottom, bool ALeftSide)
{
    for (int K = 0; K < AOutputs.Count(); ++K) {
        TCableOutput& O = *AOutputs.GetOutput(K);
        if (O.SymbolIndex == -1) {
            O.SymbolLineDirection = TLineDirection::ldNotSet;
            continue;
        }
        // A pin whose direction can't be told counts as direct, so ldNotSet stays reserved for
        // outputs without a symbol.
        const std::optional<TDirection> Dir = APinDirection(O);
        O.SymbolLineDirection =
            Dir ? OutputLineDirection(*Dir, ATopToBottom, ALeftSide) : TLineDirection::ldDirect;
    }
}

// Sends around lines that come after a direct, up or down line of the same symbol round its other
// end. Up, direct, up thus becomes up, direct, down. It toggles the stored value, so a second run
// on the same directions would turn these lines back.
void FlipAroundLines(TCableOutputList& AOutputs)
{
    bool Met = false;
    for (int K = 0; K < AOutputs.Count(); ++K) {
        TCableOutput& O = *AOutputs.GetOutput(K);
        // Compares with the previous output only, so a symbol's outputs must be adjacent in the
        // list; a symbol that comes back later starts afresh.
        if (K == 0 || O.SymbolIndex != AOutputs.GetOutput(K - 1)->SymbolIndex)
            Met = false;
        if (IsAround(O.SymbolLineDirection)) {
            if (Met)
                O.SymbolLineDirection = O.SymbolLineDirection == TLineDirection::ldAroundUp
                                            ? TLineDirection::ldAroundDown
                                            : TLineDirection::ldAroundUp;
        } else if (O.SymbolLineDirection != TLineDirection::ldNotSet) {
            Met = true;
        }
    }
}

// An offset of -1 means that the output has no such line. The turned plan exchanges the two ends,
// and CalcSpaceOfUpDownLines swaps in the same way so that both results describe the same edge.
TLinePair HasUpDownLines(const TCableOutputList& AOutputs, int ASymbol, bool ATopToBottom)
{
    TLinePair R;
    ForOutputsOf(AOutputs, ASymbol, [&](const TCableOutput& O) {
        R.Up |= O.SymbolUpperOffset != -1;
        R.Down |= O.SymbolLowerOffset != -1;
    });
    if (!ATopToBottom)
        std::swap(R.Up, R.Down);
    return R;
}

// Offsets count from 0, so the largest one is the number of gaps between the lines: offsets 0, 1
// and 2 need two SpaceLines. A single line yields 0 here; its distance to the symbol is added by
// the callers.
TLinePair CalcSpaceOfUpDownLines(const TCableOutputList& AOutputs, int ASymbol,
                                 const TConfigTC& AConfig)
{
    TLinePair Largest;
    ForOutputsOf(AOutputs, ASymbol, [&](const TCableOutput& O) {
        Largest.Up = std::max(Largest.Up, O.SymbolUpperOffset);
        Largest.Down = std::max(Largest.Down, O.SymbolLowerOffset);
    });
    TLinePair R{Largest.Up * AConfig.SpaceLines, Largest.Down * AConfig.SpaceLines};
    if (!AConfig.TopToBottom)
        std::swap(R.Up, R.Down);
    return R;
}

TLinePair HasAroundLines(const TCableOutputList& AOutputs, int ASymbol)
{
    const TLinePair N = AroundCounts(AOutputs, ASymbol);
    return {N.Up > 0, N.Down > 0};
}

// N lines have N - 1 gaps between them, so three lines at a spacing of 500 take 1000. With both
// flags set, the two ends are summed without a gap between them.
int32_t CalcSpaceOfAroundLines(const TCableOutputList& AOutputs, int ASymbol, bool AAroundUp,
                               bool AAroundDown, int32_t ASpaceLines)
{
    const TLinePair N = AroundCounts(AOutputs, ASymbol);
    return (AAroundDown && N.Down > 0 ? (N.Down - 1) * ASpaceLines : 0) +
           (AAroundUp && N.Up > 0 ? (N.Up - 1) * ASpaceLines : 0);
}

int32_t CalcSpaceOfTopLines(const TCableOutputList& AOutputs, int ASymbol, const TConfigTC& AConfig)
{
    return SpaceOfEdgeLines(
        HasUpDownLines(AOutputs, ASymbol, AConfig.TopToBottom).Up,
        CalcSpaceOfUpDownLines(AOutputs, ASymbol, AConfig).Up, HasAroundLines(AOutputs, ASymbol).Up,
        CalcSpaceOfAroundLines(AOutputs, ASymbol, true, false, AConfig.SpaceLines), AConfig);
}

int32_t CalcSpaceOfBottomLines(const TCableOutputList& AOutputs, int ASymbol,
                               const TConfigTC& AConfig)
{
    return SpaceOfEdgeLines(
        HasUpDownLines(AOutputs, ASymbol, AConfig.TopToBottom).Down,
        CalcSpaceOfUpDownLines(AOutputs, ASymbol, AConfig).Down,
        HasAroundLines(AOutputs, ASymbol).Down,
        CalcSpaceOfAroundLines(AOutputs, ASymbol, false, true, AConfig.SpaceLines), AConfig);
}

// Unlike the height above, this takes a full spacing per line and adds both directions, since
// NumberAroundLines gives each around line of a symbol its own place across: two up and one down
// at 500 take 1500.
int32_t AroundLineWidth(const TCableOutputList& AOutputs, int ASymbol, int32_t ASpaceLines)
{
    const TLinePair N = AroundCounts(AOutputs, ASymbol);
    return (N.Up + N.Down) * ASpaceLines;
}

// The widest symbol decides, not the sum, because the numbering across restarts at 0 for each
// symbol.
int32_t CalcAroundLineWidth(const TCableOutputList& AOutputs, int ASymbolCount, int32_t ASpaceLines)
{
    int32_t Widest = 0;
    for (int S = 0; S < ASymbolCount; ++S)
        Widest = std::max(Widest, AroundLineWidth(AOutputs, S, ASpaceLines));
    return Widest;
}

std::vector<TSymbolSpace> CalcSymbolSpaces(const TCableOutputList& AOutputs,
                                           const std::vector<TSideSymbol>& ASymbols,
                                           const TConfigTC& AConfig, bool ADraw,
                                           int32_t APageBoxHeight)
{
    std::vector<TSymbolSpace> Spaces(ASymbols.size());
    if (!ADraw)
        return Spaces;
    // The page box height may be negative, hence the absolute value. The cap is applied after
    // rounding to the snap, so a capped space needn't be a multiple of it.
    const int32_t Cap = std::abs(APageBoxHeight) - 2 * AConfig.HorMargin - 4 * AConfig.Snap;
    const int Count = int(ASymbols.size());
    for (int S = 0; S < Count; ++S) {
        const TSideSymbol& F = ASymbols[size_t(S)];
        if (!F.HasHandle) {
            Spaces[size_t(S)] = {OpenEndSpace, OpenEndSpace};
            continue;
        }
        const TLinePair Room = CalcSpaceOfUpDownLines(AOutputs, S, AConfig);
        const TLinePair Lines = HasUpDownLines(AOutputs, S, AConfig.TopToBottom);
        const TLinePair Around = HasAroundLines(AOutputs, S);
        const int32_t E = CalcSpaceOfAroundLines(AOutputs, S, false, true, AConfig.SpaceLines);
        const int32_t Fu = CalcSpaceOfAroundLines(AOutputs, S, true, false, AConfig.SpaceLines);
        const int32_t G = Lines.Up || Around.Up ? AConfig.SpaceLineToSymbol : 0;
        const int32_t H = Lines.Down || Around.Down ? AConfig.SpaceLineToSymbol : 0;
        const int32_t L = Lines.Up && Around.Up ? AConfig.SpaceLines : 0;
        const int32_t M = Lines.Down && Around.Down ? AConfig.SpaceLines : 0;
        // A neighbour without a handle counts as no neighbour in the gap rules below.
        const TSideSymbol* Prev =
            S > 0 && ASymbols[size_t(S - 1)].HasHandle ? &ASymbols[size_t(S - 1)] : nullptr;
        const TSideSymbol* Next =
            S + 1 < Count && ASymbols[size_t(S + 1)].HasHandle ? &ASymbols[size_t(S + 1)] : nullptr;
        int32_t Gap = 0;
        // Adjoining terminals without lines stay packed together. For terminal, terminal, device,
        // all without lines, only the second terminal gets the gap, through its Next test; the
        // device gets none, as its predecessor is a terminal and nothing follows.
        if (Lines.Up || Lines.Down || Around.Up || Around.Down ||
            (Prev && !Prev->IsTerminal && !F.IsTerminal) || (S == 0 && !F.IsTerminal) ||
            (Next && !(Next->IsTerminal && F.IsTerminal)))
            Gap = AConfig.MinSymbolSpaceCbl;
        if (F.IsTerminal && F.NormalRelHeight < SmallTerminalHeight)
            Gap = std::max(Gap, SmallTerminalGap);
        const int32_t Extra = Room.Up + Room.Down + Fu + E + G + H + L + M + Gap;
        const int32_t Normal = std::min(CeilToSnap(F.NormalHeightInSnap + Extra), Cap);
        // Without a special form both spaces are equal, so readers needn't test which form exists.
        const int32_t Special = F.SpecialHeightInSnap
                                    ? std::min(CeilToSnap(*F.SpecialHeightInSnap + Extra), Cap)
                                    : Normal;
        Spaces[size_t(S)] = {Normal, Special};
    }
    return Spaces;
}

// Numbers a symbol's around lines twice: AroundLineOffset restarts for each direction,
// AroundLineOffsetX runs on through both. With two down lines first and one up line, the offsets
// are 0, 1, 0 and the places across 0, 1, 2. The directions must be final, flips included.
void NumberAroundLines(TCableOutputList& AOutputs, int ASymbol, const TConfigTC& AConfig,
                       const std::function<int32_t(const TCableOutput&)>& APinAlong)
{
    const bool DownFirst = AConfig.TopToBottom != AConfig.FromSideOnTopOrLeft;
    const TLineDirection First =
        DownFirst ? TLineDirection::ldAroundDown : TLineDirection::ldAroundUp;
    int32_t X = 0;
    for (const bool FirstGroup : {true, false}) {
        std::vector<TCableOutput*> Group;
        for (int K = 0; K < AOutputs.Count(); ++K) {
            TCableOutput& O = *AOutputs.GetOutput(K);
            if (O.SymbolIndex == ASymbol && IsAround(O.SymbolLineDirection) &&
                (O.SymbolLineDirection == First) == FirstGroup)
                Group.push_back(&O);
        }
        // Without APinAlong the lines keep their output order. With it, the pin nearest the end
        // that the lines pass gets offset 0; pins at equal positions keep their output order. The
        // sort asks repeatedly, so APinAlong must give the same answer each time.
        if (APinAlong && !Group.empty()) {
            // Where the group's lines pass the symbol: up is along the column in the upright
            // plan, down is in the turned one (its column runs the other way).
            const bool Down = Group.front()->SymbolLineDirection == TLineDirection::ldAroundDown;
            const bool TowardsGreater = AConfig.TopToBottom != Down;
            std::stable_sort(Group.begin(), Group.end(),
                             [&](const TCableOutput* A, const TCableOutput* B) {
                                 const int32_t PA = APinAlong(*A), PB = APinAlong(*B);
                                 return TowardsGreater ? PA > PB : PA < PB;
                             });
        }
        int32_t Offset = 0;
        for (TCableOutput* O : Group) {
            O->AroundLineOffset = Offset++;
            O->AroundLineOffsetX = X++;
        }
    }
}

// Estimates by character count, not by measuring the font, and takes the widest output. With wire
// numbers off, a name of four characters gives 7200, unrounded; with them on, a snap and the
// number's characters are added and the sum is rounded up.
TWireTextWidth CalcWireTextWidth(const TCableOutputList& AOutputs, bool ADraw,
                                 const TConfigTC& AConfig)
{
    if (!ADraw)
        return {};
    int32_t W = 0;
    for (int K = 0; K < AOutputs.Count(); ++K) {
        const TCableOutput& O = *AOutputs.GetOutput(K);
        const int32_t Name = WireTextCharWidth * int32_t(O.CableWireName.size());
        W = std::max(
            W, AConfig.Cbl_ShowWireNo
                   ? CeilToSnap(AConfig.Snap + Name + WireTextCharWidth * int32_t(O.WireNo.size()))
                   : Name);
    }
    // The first two widths add a snap and have a minimum, which is what remains when there are no
    // outputs or texts; the third is the bare text width and may be 0.
    return {std::max(W + AConfig.Snap, AConfig.Cbl_SpaceSymToVerCableLine),
            std::max(W + AConfig.Snap, MinWiresWidth), W};
}

} // namespace plan
