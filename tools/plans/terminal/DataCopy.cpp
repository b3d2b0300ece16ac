#include "tools/plans/terminal/DataCopy.h"

namespace termplan {

namespace {

bool PinOfStatus(plan::TKvnSymbol& ASymbol, int APin, TKvnOutputStatus AStatus)
{
    const plan::TKvnSymbolConnPointList& Pins = ASymbol.ConnectionsPoints();
    return APin >= 0 && APin < Pins.Count() && Pins[APin].OutputStatus == AStatus;
}

} // namespace

int FindPinByStatus(plan::TKvnSymbol& ASymbol, TKvnOutputStatus AStatus)
{
    const plan::TKvnSymbolConnPointList& Pins = ASymbol.ConnectionsPoints();
    for (int P = 0; P < Pins.Count(); ++P) {
        if (Pins[P].OutputStatus == AStatus)
            return P;
    }
    return -1;
}

void TKvnTerminalPlanDataCopy::CorrectConnectionIndexesAfterSubstitution()
{
    for (const auto& Item : TerminalList->Items) {
        for (const bool External : {true, false}) {
            const TKvnOutputStatus Status =
                External ? TKvnOutputStatus::osOutput : TKvnOutputStatus::osInput;
            const plan::TKvnSymbolList& Side = Symbols(External);
            for (const auto& C : External ? Item->ExternalConnections : Item->InternalConnections) {
                if (C->TermPinIndex != -1 && !PinOfStatus(*Item->Terminal, C->TermPinIndex, Status))
                    C->TermPinIndex = FindPinByStatus(*Item->Terminal, Status);
                if (C->SymbolPinIndex == -1 || C->ConnectedSymbolIndex < 0 ||
                    C->ConnectedSymbolIndex >= Side.Count())
                    continue;
                plan::TKvnSymbol& S = *Side[C->ConnectedSymbolIndex];
                if (S.IsTerminalSymbol() && !PinOfStatus(S, C->SymbolPinIndex, Status))
                    C->SymbolPinIndex = FindPinByStatus(S, Status);
                else if (S.IsPowerrailSymbol())
                    C->SymbolPinIndex = 0;
            }
        }
    }
}

} // namespace termplan
