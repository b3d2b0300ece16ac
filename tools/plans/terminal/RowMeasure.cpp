#include "tools/plans/terminal/RowMeasure.h"

#include "tools/plans/core/PlanRoutines.h"
#include "tools/toolclient/Kvn.h"

namespace termplan {

using plan::TKvnSymbol;

namespace {

QVariantList CallDirect(TKvn& AKvn, const plan::TPlanCallSpec& ACall)
{
    const auto Arg = [&ACall](int I) { return ACall.In.value(I).toInt(); };
    const QByteArray M(ACall.Member);
    if (M == "RotateSymbol") {
        AKvn.RotateSymbol(Arg(0), Arg(1), Arg(2));
        return {};
    }
    if (M == "SetSymbolNameData") {
        AKvn.SetSymbolNameData(Arg(0), Arg(1), Arg(2), Arg(3), Arg(4), Arg(5), Arg(6), Arg(7),
                               Arg(8), Arg(9));
        return {};
    }
    const auto Text = [&ACall](int I) { return ACall.In.value(I).toString(); };
    if (M == "PlaceSymbol")
        return {AKvn.PlaceSymbol(Text(0), Arg(1), Arg(2), Arg(3), Arg(4), Arg(5))};
    if (M == "SetSymbolText") {
        AKvn.SetSymbolText(Arg(0), Arg(1), Text(2), Text(3), Text(4), Text(5));
        return {};
    }
    if (M == "PlaceCableWire")
        return {AKvn.PlaceCableWire(Arg(0), Arg(1), ACall.In.value(2).toBool(), Arg(3), Arg(4),
                                    Arg(5))};
    if (M == "MoveSymbol") {
        AKvn.MoveSymbol(Arg(0), Arg(1), Arg(2), Arg(3), Arg(4), Arg(5), Arg(6));
        return {};
    }
    if (M == "TransferLibType") {
        AKvn.TransferLibType(Arg(0), Arg(1), Text(2));
        return {};
    }
    if (M == "PinSwop")
        return {AKvn.PinSwop(Arg(0), Arg(1), Arg(2), Arg(3))};
    if (M == "SetSymbolScale") {
        AKvn.SetSymbolScale(Arg(0), Arg(1), ACall.In.value(2).toDouble());
        return {};
    }
    if (M == "SetSymbolConnPinNameData") {
        AKvn.SetSymbolConnPinNameData(Arg(0), Arg(1), Arg(2), Arg(3), Arg(4), Arg(5), Arg(6),
                                      Arg(7), Arg(8), Arg(9), Arg(10));
        return {};
    }
    if (M == "SetSymbolType") {
        AKvn.SetSymbolType(Arg(0), Arg(1), Arg(2));
        return {};
    }
    if (M == "PlaceCableScreen")
        return {AKvn.PlaceCableScreen(Arg(0), Arg(1))};
    if (M == "GetSymbolConnectionPosRel") {
        int32_t X = 0, Y = 0, Z = 0;
        AKvn.GetSymbolConnectionPosRel(Arg(0), Arg(1), Arg(2), X, Y, Z);
        return {X, Y, Z};
    }
    if (M == "SetReferenceID")
        return {AKvn.SetReferenceID(Arg(0), Arg(1), Text(2), Text(3), Text(4), Text(5))};
    if (M == "GetSymbolConnectionText") {
        String N, F, L, D;
        AKvn.GetSymbolConnectionText(Arg(0), Arg(1), Arg(2), N, F, L, D);
        return {N, F, L, D};
    }
    if (M == "SetSymbolConnectionText") {
        AKvn.SetSymbolConnectionText(Arg(0), Arg(1), Arg(2), Text(3), Text(4), Text(5), Text(6));
        return {};
    }
    if (M == "ConnectSymbol") {
        AKvn.ConnectSymbol(Arg(0), Arg(1));
        return {};
    }
    if (M == "SetTextData") {
        AKvn.SetTextData(Arg(0), Arg(1), Arg(2), Arg(3), Arg(4), Arg(5), Arg(6), Arg(7), Arg(8),
                         Arg(9));
        return {};
    }
    if (M == "GetSymbolPos") {
        int32_t X = 0, Y = 0, Z = 0, L = 0;
        AKvn.GetSymbolPos(Arg(0), Arg(1), X, Y, Z, L);
        return {X, Y, Z, L};
    }
    if (M == "GetSymbolBox") {
        int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
        AKvn.TKvnOle::GetSymbolBox(Arg(0), Arg(1), Arg(2), X1, Y1, X2, Y2);
        return {X1, Y1, X2, Y2};
    }
    // The plan programs' own table knows the rest (text data and positions among them).
    return plan::RunHostCalls(AKvn, {ACall}).front();
}

// Only the visible flag of the name text changes.
plan::TPlanCallSpec ShowName(int32_t AHandle, bool AVisible)
{
    return {"SetSymbolNameData", {-1, AHandle, -1, -1, -1, -1, -1, -1, AVisible ? 1 : 0, -1}};
}

int32_t FirstPinTopSpace(TKvnSymbol& ASymbol, const TRect& ABox, const plan::TCoordSystem& ACS)
{
    const plan::TKvnSymbolConnPointList& Pins = ASymbol.ConnectionsPoints();
    return Pins.Count() > 0 ? PinTopSpace(ABox, Pins, 0, ACS) : 0;
}

} // namespace

QVariantList RunRowCallInProcess(TKvn& AKvn, const plan::TPlanCallSpec& ACall)
{
    return CallDirect(AKvn, ACall);
}

std::vector<QVariantList> RunRowCalls(TKvn& AKvn, const std::vector<plan::TPlanCallSpec>& ACalls)
{
    return AKvn.BulkCalls(
        int(ACalls.size()), [&ACalls](int K) { return ACalls[std::size_t(K)].Member; },
        [&ACalls](int K) { return ACalls[std::size_t(K)].In; },
        [&AKvn, &ACalls](int K) { return CallDirect(AKvn, ACalls[std::size_t(K)]); },
        plan::PlanRunWindow);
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
    const std::vector<int> Angles = TerminalRotations(ATerms, AExternalRight, ACS, AHost);
    std::vector<plan::TPlanCallSpec> Calls;
    for (int I = 0; I < ATerms.Count(); ++I) {
        TKvnSymbol& Term = *ATerms[I].Terminal;
        const int Angle = Angles[std::size_t(I)];
        if (Angle == 0 || Term.Handle() == 0)
            continue;
        Calls.push_back({"RotateSymbol", {Term.Page(), Term.Handle(), Angle}});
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
    for (TKvnSymbol* S : Wanted)
        Calls.push_back(ShowName(S->Handle(), NameVisible(*S)));
    for (TKvnSymbol* S : Wanted)
        Calls.push_back({"GetSymbolBox", {-1, S->Handle(), 0}});
    for (TKvnSymbol* S : Wanted)
        Calls.push_back(ShowName(S->Handle(), false));
    const std::vector<QVariantList> Out = RunRowCalls(FKvn, Calls);
    for (std::size_t K = 0; K < Wanted.size(); ++K) {
        TKvnSymbol& S = *Wanted[K];
        const QVariantList& B = Out[Wanted.size() + K];
        const TRect Box = plan::NormalizeRect(
            {B.value(0).toInt(), B.value(1).toInt(), B.value(2).toInt(), B.value(3).toInt()});
        TCSymBoxSizeData Size = BoxSizeInRow(Box, S.GetRawSymbolBox(), FCS);
        Size.ActualTopSpaceOffset =
            FirstPinTopSpace(S, Box, FCS) - FirstPinTopSpace(S, S.TrueSymbolBox(), FCS);
        FSizes[&S] = Size;
    }
}

std::unique_ptr<TCSymBoxSizeData> TSpecialSizes::Get(TKvnSymbol& ASymbol)
{
    Prefetch({&ASymbol});
    const auto It = FSizes.find(&ASymbol);
    if (It == FSizes.end())
        return nullptr;
    return std::make_unique<TCSymBoxSizeData>(It->second);
}

} // namespace termplan
