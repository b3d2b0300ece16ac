/*
 * Turns terminals to suit the row and measures symbols with their name text shown, sending the
 * program calls in runs through RunRowCalls. TerminalRotations only derives angles from the pins;
 * RotateTerminals applies them to the local symbols and to the program. TSpecialSizes stores each
 * size under the symbol's address and does not measure it again, so a symbol must be turned before
 * its first measurement.
 */
#include "tools/plans/terminal/RowMeasure.h"

#include "tools/plans/core/PlanRoutines.h"
#include "tools/toolclient/Kvn.h"

namespace termplan {

using plan::TKvnSymbol;

namespace {

// Only the visible flag of the name text changes.
plan::TPlanCallSpec ShowName(int32_t AHandle, bool AVisible)
{
    return {"SetSymbolNameData", {-1, AHandle, -1, -1, -1, -1, -1, -1, AVisible ? 1 : 0, -1}};
}

int32_t FirstPinTopSpace(TKvnSymbol& ASymbol, const TRect& ABox, const plan::TCoordSystem& ACS)
{
    // Without pins both measurements in Prefetch are 0, and so is the offset between them.
    const plan::TKvnSymbolConnPointList& Pins = ASymbol.ConnectionsPoints();
    return Pins.Count() > 0 ? PinTopSpace(ABox, Pins, 0, ACS) : 0;
}

} // namespace

std::vector<QVariantList> RunRowCalls(TKvn& AKvn, const std::vector<plan::TPlanCallSpec>& ACalls)
{
    return AKvn.BulkCalls(
        int(ACalls.size()), [&ACalls](int K) { return ACalls[std::size_t(K)].Member; },
        [&ACalls](int K) { return ACalls[std::size_t(K)].In; }, {}, plan::PlanRunWindow);
}

std::vector<int> TerminalRotations(plan::TKvnTerminalList& ATerms, bool AExternalRight,
                                   const plan::TCoordSystem& ACS, const TPageLoopHost* AHost)
{
    std::vector<int> Result(std::size_t(ATerms.Count()), 0);
    const TKvnSymbol* Previous = nullptr;
    int PreviousAngle = 0;
    plan::TDirection InDir = plan::dirLeft, OutDir = plan::dirLeft;
    for (int I = 0; I < ATerms.Count(); ++I) {
        if (AHost)
            CheckTerminated(*AHost);
        TKvnSymbol& Term = *ATerms[I].Terminal;
        // Takes over the angle of the last turned terminal with the same Filename, unread pins
        // included. It need not be the direct neighbour: A turned by 900, B by 0, then A again
        // gives 900, 0, 900.
        if (Previous && Previous->Filename == Term.Filename) {
            Result[std::size_t(I)] = PreviousAngle;
            continue;
        }
        const plan::TKvnSymbolConnPointList& Pins = Term.ConnectionsPoints();
        int Out = -1, In = -1;
        for (int P = 0; P < Pins.Count(); ++P) {
            if (Pins[P].OutputStatus == TKvnOutputStatus::osOutput)
                Out = P;
            else if (Pins[P].OutputStatus == TKvnOutputStatus::osInput)
                In = P;
        }
        if (Out >= 0)
            OutDir = Pins[Out].LineDir;
        if (In >= 0)
            InDir = Pins[In].LineDir;
        // An output pin decides if there is one, with the side reversed. A terminal with neither
        // kind of pin uses the InDir left by an earlier terminal, or dirLeft at the start.
        const int Angle = Out < 0 ? TerminalRotationAngle(AExternalRight, InDir, ACS)
                                  : TerminalRotationAngle(!AExternalRight, OutDir, ACS);
        if (Angle != 0) {
            Result[std::size_t(I)] = Angle;
            Previous = &Term;
            PreviousAngle = Angle;
        }
    }
    return Result;
}

void RotateTerminals(TKvn& AKvn, plan::TKvnTerminalList& ATerms, bool AExternalRight,
                     const plan::TCoordSystem& ACS, const TPageLoopHost* AHost)
{
    // All angles are worked out before any symbol changes, since they depend on the pins' present
    // directions.
    const std::vector<int> Angles = TerminalRotations(ATerms, AExternalRight, ACS, AHost);
    std::vector<plan::TPlanCallSpec> Calls;
    for (int I = 0; I < ATerms.Count(); ++I) {
        TKvnSymbol& Term = *ATerms[I].Terminal;
        const int Angle = Angles[std::size_t(I)];
        if (Angle == 0 || Term.Handle() == 0)
            continue;
        Calls.push_back({"RotateSymbol", {Term.Page(), Term.Handle(), Angle}});
        // A full turn is 3600: 2700 plus 1800 gives 900. The pin positions belong to the old
        // rotation and are invalidated next.
        Term.SetRotationAndScale((Term.Rotation() + Angle) % 3600, Term.Scale());
        Term.InvalidateConnectionPointsPos();
    }
    RunRowCalls(AKvn, Calls);
}

TSpecialSizes::TSpecialSizes(TKvn& AKvn, const plan::TCoordSystem& ACS, bool ANoNameText,
                             const plan::TSymbolTextsVisible& AVisible)
    : FKvn(AKvn), FCS(ACS), FNoNameText(ANoNameText), FVisible(AVisible)
{}

bool TSpecialSizes::NameVisible(const TKvnSymbol& ASymbol) const
{
    // FNoNameText affects other symbols only; terminals follow TermName alone.
    if (ASymbol.IsTerminalSymbol())
        return FVisible.TermName;
    return !FNoNameText && FVisible.SymName;
}

void TSpecialSizes::Prefetch(const std::vector<TKvnSymbol*>& ASymbols)
{
    std::vector<TKvnSymbol*> Wanted;
    for (TKvnSymbol* S : ASymbols) {
        if (S && S->Handle() != 0 && !FSizes.count(S))
            Wanted.push_back(S);
    }
    if (Wanted.empty())
        return;
    // Shown, read and hidden again in order within one run.
    std::vector<plan::TPlanCallSpec> Calls;
    // With three symbols, calls 0 to 2 set the names, 3 to 5 read the boxes and 6 to 8 hide the
    // names. The names end up hidden whatever they were before.
    for (TKvnSymbol* S : Wanted)
        Calls.push_back(ShowName(S->Handle(), NameVisible(*S)));
    for (TKvnSymbol* S : Wanted)
        Calls.push_back({"GetSymbolBox", {-1, S->Handle(), 0}});
    for (TKvnSymbol* S : Wanted)
        Calls.push_back(ShowName(S->Handle(), false));
    const std::vector<QVariantList> Out = RunRowCalls(FKvn, Calls);
    for (std::size_t K = 0; K < Wanted.size(); ++K) {
        TKvnSymbol& S = *Wanted[K];
        // Skips the replies of the first group, so this index depends on the order in which the
        // calls were queued.
        const QVariantList& B = Out[Wanted.size() + K];
        const TRect Box = plan::NormalizeRect(
            {B.value(0).toInt(), B.value(1).toInt(), B.value(2).toInt(), B.value(3).toInt()});
        TCSymBoxSizeData Size = BoxSizeInRow(Box, S.GetRawSymbolBox(), FCS);
        // A first pin 12 below the top with the name shown and 8 without it gives 4, the amount
        // later added to the depth of every pin.
        Size.ActualTopSpaceOffset =
            FirstPinTopSpace(S, Box, FCS) - FirstPinTopSpace(S, S.TrueSymbolBox(), FCS);
        FSizes[&S] = Size;
    }
}

std::unique_ptr<TCSymBoxSizeData> TSpecialSizes::Get(TKvnSymbol& ASymbol)
{
    Prefetch({&ASymbol});
    const auto It = FSizes.find(&ASymbol);
    // Reached for a symbol with handle 0, which Prefetch leaves out.
    if (It == FSizes.end())
        return nullptr;
    return std::make_unique<TCSymBoxSizeData>(It->second);
}

} // namespace termplan
