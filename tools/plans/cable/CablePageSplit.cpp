/*
 * Divides the wires of a cable plan into pages and collects the wires of one page. SplitIntoPages
 * walks the left and right outputs in step, adds up the length each drawn column uses, and closes
 * a page when a column is full or the configuration forces a new one, preferably where a cable
 * ends. PageCablewires takes one inclusive range of output indexes and finds the main list's wires
 * shown there. Both rely on index X meaning the same wire on both sides, so the two output lists
 * must have equal counts and order.
 */
#include "CablePageSplit.h"

#include "tools/plans/core/PlanConfigTC.h"
#include "tools/toolkit/PlanHelpers.h"

#include "plugins/base/ToolUtil.h"

#include <set>

namespace plan {

namespace {

constexpr int32_t PageReserve = 2500;
constexpr int32_t AlignedCableGap = 10000;

// Null for an output whose symbol was not found, so callers have to test the result.
const TSideSymbol* SymbolOf(const TSplitSide& ASide, int AOutput)
{
    const int32_t S = ASide.Outputs->GetOutput(AOutput)->SymbolIndex;
    return S >= 0 && S < int32_t(ASide.Symbols.size()) ? &ASide.Symbols[size_t(S)] : nullptr;
}

// No cable gives an empty name, so a step from a cable to an output without one also counts as a
// cable change.
String CableOf(const TSplitSide& ASide, int AOutput)
{
    const TCableOutput* O = ASide.Outputs->GetOutput(AOutput);
    return O->CableInfo ? O->CableInfo->FullName() : String();
}

bool HasCable(const TSplitSide& ASide, int AOutput)
{
    return ASide.Outputs->GetOutput(AOutput)->CableHandle != 0;
}

// A terminal of another strip than the previous output's terminal.
bool TermRowChanged(const TSplitSide& ASide, int AOutput, int AStart)
{
    // The first output of a page is never compared with the page before. Otherwise a forced break
    // would hit the same output again at the start of its own page.
    if (AOutput <= AStart)
        return false;
    const TSideSymbol* S = SymbolOf(ASide, AOutput);
    const TSideSymbol* Prev = SymbolOf(ASide, AOutput - 1);
    return S && S->HasHandle && S->IsTerminal && Prev && Prev->HasHandle && Prev->IsTerminal &&
           S->Name != Prev->Name;
}

} // namespace

int32_t AvailablePageLength(const TRect& ARelPagebox, const TConfigCable& AConfig)
{
    // Top is the larger coordinate. Rounding down keeps the length within the box.
    return FloorToSnap(ARelPagebox.Top - ARelPagebox.Bottom - AConfig.TopMargin -
                       AConfig.BottomMargin);
}

std::vector<std::pair<int, int>> SplitIntoPages(const TSplitSide& ALeft, const TSplitSide& ARight,
                                                int32_t AAvail, const TConfigCable& AConfig,
                                                const std::function<bool()>& AStopped,
                                                const std::function<void()>& ACannotFit)
{
    std::vector<std::pair<int, int>> Pages;
    const int End = ALeft.Outputs->Count() - 1;
    const int Limit = ALeft.Outputs->Count() + ARight.Outputs->Count();
    int Rounds = 0;
    int Start = 0;
    // Each round makes one page and goes on with the rest.
    while (Start <= End) {
        // Each round moves Start on by at least one output, so more rounds than outputs means no
        // progress; the exception prevents an endless loop.
        if (++Rounds > Limit)
            throw ETools(QStringLiteral("Error calculating pages"));
        // A single remaining output gets its page unmeasured, so ACannotFit is not called for it
        // even if it is too long.
        if (Start == End) {
            Pages.emplace_back(Start, Start);
            break;
        }
        int32_t UsedL = 0, UsedR = 0;
        // A symbol with several wires takes its length once per page. The sets start empty each
        // round, so a symbol continued on the next page is counted there again.
        std::set<const TSideSymbol*> CountedL, CountedR;
        int LastBreak = -1;
        bool Force = false;
        int Full = -1;
        for (int G = Start; G <= End; ++G) {
            if (AStopped && AStopped())
                return Pages;
            const TSideSymbol* SymL = SymbolOf(ALeft, G);
            const TSideSymbol* SymR = SymbolOf(ARight, G);
            if (SymL && ALeft.Draw && CountedL.insert(SymL).second)
                UsedL = CeilToSnap(UsedL + SymL->SymSpace);
            if (SymR && ARight.Draw && CountedR.insert(SymR).second)
                UsedR = CeilToSnap(UsedR + SymR->SymSpace);
            const bool RowL = TermRowChanged(ALeft, G, Start);
            const bool RowR = TermRowChanged(ARight, G, Start);
            // Only the from side's column is watched here; a strip change in the other column does
            // not force a page.
            if (AConfig.NewPageOnNewTermRow && (AConfig.FromSideOnTopOrLeft ? RowL : RowR))
                Force = true;
            const bool CableChange =
                G > Start && ((ALeft.Draw && CableOf(ALeft, G) != CableOf(ALeft, G - 1)) ||
                              (ARight.Draw && CableOf(ARight, G) != CableOf(ARight, G - 1)));
            if (CableChange) {
                if (AConfig.NewPageOnNewCable)
                    Force = true;
                // Remembers the last output before the change, where the page can end without
                // cutting a cable.
                LastBreak = G - 1;
                if (SymL && SymR && ALeft.Draw && ARight.Draw) {
                    // Both columns start the new cable level with each other.
                    const int32_t Level = std::max(UsedL - SymL->SymSpace, UsedR - SymR->SymSpace);
                    UsedL = Level + SymL->SymSpace + AlignedCableGap;
                    UsedR = Level + SymR->SymSpace + AlignedCableGap;
                }
                UsedL = CeilToSnap(UsedL + AConfig.Cbl_SpaceBtwCables);
                UsedR = CeilToSnap(UsedR + AConfig.Cbl_SpaceBtwCables);
            } else {
                UsedL += RowL ? AConfig.Cbl_SpaceBtwTermRow : 0;
                UsedR += RowR ? AConfig.Cbl_SpaceBtwTermRow : 0;
                if (!HasCable(ALeft, G) && !HasCable(ARight, G) && (RowL || RowR))
                    LastBreak = G - 1;
            }
            // The gaps above are added to both columns, so one that is not drawn is set back to 0
            // and can never fill the page.
            if (!ALeft.Draw)
                UsedL = 0;
            if (!ARight.Draw)
                UsedR = 0;
            // With AAvail 200000 a column may use up to 197500. Full is the first output that no
            // longer belongs on the page.
            if (UsedL + PageReserve > AAvail || UsedR + PageReserve > AAvail || Force) {
                Full = G;
                break;
            }
        }
        if (Full == -1) {
            Pages.emplace_back(Start, End);
            break;
        }
        int G = Full;
        const bool CleanBreak =
            G > Start && CableOf(ALeft, G) != CableOf(ALeft, G - 1) &&
            CableOf(ARight, G) != CableOf(ARight, G - 1) &&
            ((HasCable(ALeft, G) && HasCable(ARight, G)) ||
             (TermRowChanged(ALeft, G, Start) && TermRowChanged(ARight, G, Start)));
        // Goes back to the last good break when output G would cut something: if a cable starts at
        // 6 and the page is full at 8, the page is 0 to 5 and the next starts at 6. Without such a
        // break the cable itself is split, giving 0 to 7.
        if (!CleanBreak && G > Start && LastBreak != -1) {
            Pages.emplace_back(Start, LastBreak);
            Start = LastBreak + 1;
            continue;
        }
        // Even the first output was too long. It still gets a page of its own, which keeps the
        // loop moving, and the caller is told.
        if (G - 1 < Start) {
            G = Start + 1;
            if (ACannotFit)
                ACannotFit();
        }
        Pages.emplace_back(Start, G - 1);
        Start = G;
    }
    return Pages;
}

namespace {

// The plan symbol's name of the output's pin; empty without symbol, handle, pins or pin.
String OutputPinName(const TSplitSide& ASide, int AOutput)
{
    const TSideSymbol* S = SymbolOf(ASide, AOutput);
    const int32_t Pin = ASide.Outputs->GetOutput(AOutput)->PinNo;
    if (!S || !S->HasHandle || Pin < 0 || Pin >= int32_t(S->PinNames.size()))
        return {};
    return S->PinNames[size_t(Pin)];
}

// An output without symbol matches whatever symbol the wire's end has, but its pin name is empty,
// so the end must then have no pin name either.
bool ShowsWire(const TSplitSide& ASide, int AOutput, const TKvnCablewire& AWire, bool AFromSide)
{
    const TCableOutput& O = *ASide.Outputs->GetOutput(AOutput);
    const TKvnCableEnd& E = AWire.CableEnd(AFromSide);
    const TSideSymbol* S = SymbolOf(ASide, AOutput);
    return CableOf(ASide, AOutput) == AWire.CableName() &&
           O.CableWireIndex == AWire.CableWireIndex &&
           (!S || S->UniqueSymbolIndex == E.UniqueSymbolIndex) &&
           OutputPinName(ASide, AOutput) == (E.HasPinName() ? E.PinName() : String());
}

} // namespace

std::unique_ptr<TKvnCablewireList> PageCablewires(TKvnCablewireList& AMain, const TSplitSide& AFrom,
                                                  const TSplitSide& ATo, int AStart, int AEnd)
{
    auto Page = std::make_unique<TKvnCablewireList>(false);
    for (int K = 0; K < AMain.Count(); ++K) {
        TKvnCablewire* W = AMain.GetItem(K);
        for (int X = AStart; X <= AEnd; ++X) {
            // Both ends must match at the same output index. The outer loop keeps the main list's
            // order, and the break adds a wire once even if several outputs match it.
            if (ShowsWire(AFrom, X, *W, true) && ShowsWire(ATo, X, *W, false)) {
                // Set on the main list's wire and not reset here; ReportMissingCablewires relies
                // on it to find wires that no page took.
                W->AddedToPage = true;
                Page->Add(W);
                break;
            }
        }
    }
    return Page;
}

} // namespace plan
