/*
 * Turns the requested wires into one output list per side and numbers the outputs so that their
 * lines do not coincide. MakeOutputList runs once for each side; CalcCableOffsets then gives both
 * sides common cable tracks, and CalcWireOffsets spreads the wires that share a pin. The two lists
 * are parallel: index K is the same wire in both, and the later steps rely on that. The other
 * functions supply captions, settings, checks and reports for the diagram around these lists.
 */
#include "CableOutputs.h"

#include "tools/plans/core/PlanConfigTC.h"
#include "tools/toolclient/Kvn.h"

#include "platform/rtl/SysUtils.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"

#include <map>
#include <set>
#include <unordered_map>

namespace plan {

namespace {

constexpr int TextErrorCalculatingPosition = 20081;
constexpr int TextNoneFulfil = 53509;
constexpr int TextTerminals = 15069;
constexpr int TextCables = 15091;
constexpr int TextNoCables = 60010;

String CableFullName(const TCableOutput& AOutput)
{
    return AOutput.CableInfo ? AOutput.CableInfo->FullName() : String();
}

// A cleared designation shows nothing, whatever the display format.
bool HasDesignation(const TRefDes& ARefDes)
{
    const bool Cleared = ARefDes.CName.isEmpty() && ARefDes.SubName.isEmpty() &&
                         ARefDes.Func.isEmpty() && ARefDes.Loc.isEmpty() && ARefDes.Prod.isEmpty();
    return !Cleared && !ARefDes.GetDisplayText().isEmpty();
}

String EndText(const TKvnCableEnd& AEnd)
{
    return AEnd.HasPinName() ? AEnd.NameText() + u':' + AEnd.PinName() : AEnd.NameText();
}

} // namespace

bool TCableOutput::IsSameCable(const TCableOutput& AOutput) const
{
    // Two outputs without cable information both have an empty name and so count as the same
    // cable.
    return CableFullName(*this).compare(CableFullName(AOutput), Qt::CaseInsensitive) == 0;
}

String TCableOutput::CableText() const
{
    return CableInfo ? CableInfo->RefDes.GetDisplayText() : String();
}

TCableOutput& TCableOutputList::Add(std::unique_ptr<TCableOutput> AOutput)
{
    // Each output is its own heap object, so the returned reference stays valid while the list
    // grows.
    FItems.push_back(std::move(AOutput));
    return *FItems.back();
}

TSideOutputs MakeOutputList(const TKvnCablewireList& AWires, bool AFromSide, TToFromSides ASides,
                            const std::vector<TSideSymbol>& ASymbols,
                            const std::function<bool(int32_t)>& AWithReference,
                            const TUserDefTermSymbolData* AUserDefTerm,
                            const std::function<void(const String&)>& AErrorLog,
                            const std::function<bool()>& AStopped)
{
    TSideOutputs R;
    R.ConnectedPins.resize(ASymbols.size());
    std::unordered_map<int32_t, int> SymbolOfIndex;
    // Filled from the back so that the first symbol wins when several share a UniqueSymbolIndex.
    for (int S = int(ASymbols.size()) - 1; S >= 0; --S)
        SymbolOfIndex[ASymbols[size_t(S)].UniqueSymbolIndex] = S;
    for (int K = 0; K < AWires.Count(); ++K) {
        // A stop returns a partial list with no connected pins and raises nothing, so the caller
        // has to check for the stop itself.
        if (AStopped && AStopped())
            return R;
        const TKvnCablewire& W = *AWires.GetItem(K);
        const bool From = W.FromSide.SymbolHandle != 0, To = W.ToSide.SymbolHandle != 0;
        // The choice depends on ASides and the wire's two handles, not on AFromSide. Both sides
        // called with the same ASides therefore keep the same wires in the same order; a test on
        // this side's end alone would break the pairing.
        if (!(ASides == tfFrom ? From : ASides == tfTo ? To : From || To))
            continue;
        const TKvnCableEnd& E = W.CableEnd(AFromSide);
        auto O = std::make_unique<TCableOutput>();
        O->AbsCableSymbolPosY = -1;
        O->CableHandle = W.CableHandle;
        O->CableInfo = std::make_unique<TCableInfo>();
        O->CableInfo->Quantity = W.Quantity;
        O->CableInfo->WithReference =
            W.CableHandle != 0 && AWithReference && AWithReference(W.CableHandle);
        O->CableInfo->RefDes = W.CableRefDes;
        O->CableInfo->FunctionText = W.CableFunction;
        O->CableInfo->TypeText = W.CableType;
        O->CableInfo->ArticleText = W.CableArticle;
        O->CableWireIndex = W.CableWireIndex;
        O->CableWireName = W.CableWireName;
        O->CableWireLabel = W.CableWireLabel;
        O->CableWireDesc = W.CableWireDesc;
        O->CableWireFunc = W.CableWireFunc;
        O->CableFilename = W.CableFilename;
        O->FVertLineIntersectY = 0;
        O->PinNo = E.SymbolPinIndex;
        O->SymbolIndex = -1;
        O->SymbolLineDirection = TLineDirection::ldUp;
        O->SymbolLowerOffset = O->SymbolUpperOffset = -1;
        O->WireNo = W.WireNo;
        O->WireNoFilename = W.WireNoFilename;
        O->Signal = W.Signal;
        O->CableWiresStr = W.WiresStr;
        O->CableFromSide = AFromSide;
        O->ActualCableFromSide = E.IsActuallyCableFromSide;
        // ReadCableEnds sets this flag, so it has to run before the outputs are made; the flag
        // picks the external or internal pin below.
        O->FHasExternalStatus = E.SymbolIsTermAndPinIsOutput;
        O->IsScreen = W.CableWireIsScreen;
        O->PartLineHandle = E.PartLineHandle;
        // An output whose symbol is not found stays in the list with SymbolIndex -1, since
        // dropping it would shift all later indexes against the other side.
        if (const auto It = SymbolOfIndex.find(E.UniqueSymbolIndex); It != SymbolOfIndex.end())
            O->SymbolIndex = It->second;
        else if (AErrorLog)
            AErrorLog(Format(QStringLiteral("The symbol of the cablewire %s:%s was not found; "
                                            "the wire is not drawn"),
                             {W.CableName(), W.CableWireName}));
        R.Outputs.Add(std::move(O));
    }
    if (R.Outputs.Count() == 0)
        throw ETools(GetToolString(TextNoCables));
    for (int K = 0; K < R.Outputs.Count(); ++K) {
        TCableOutput& O = *R.Outputs.GetOutput(K);
        if (O.SymbolIndex == -1)
            continue;
        const TSideSymbol& S = ASymbols[size_t(O.SymbolIndex)];
        // The pin is replaced before it is recorded, so ConnectedPins holds the pins that are
        // drawn. A terminal output without a pin (-1) stays without one, while any output on a
        // power rail moves to pin 0. A pin is listed once per output, so repeats occur.
        if (AUserDefTerm && S.HasHandle && S.IsTerminal && O.PinNo != -1)
            O.PinNo = O.FHasExternalStatus ? AUserDefTerm->ExtPinNo : AUserDefTerm->IntPinNo;
        if (S.HasHandle && S.IsPowerrail)
            O.PinNo = 0;
        if (O.PinNo != -1)
            R.ConnectedPins[size_t(O.SymbolIndex)].push_back(O.PinNo);
    }
    return R;
}

void CheckSideOutputCounts(const TCableOutputList& AFrom, const TCableOutputList& ATo)
{
    // The steps after this index both lists with one count, and a shorter list would be read past
    // its end.
    if (AFrom.Count() != ATo.Count())
        throw Exception(GetToolString(TextErrorCalculatingPosition));
}

void CalcCableGroups(TCableOutputList& AFrom, TCableOutputList& ATo)
{
    if (AFrom.Count() < 2)
        return;
    for (TCableOutputList* Side : {&AFrom, &ATo})
        for (int K = 0; K < Side->Count(); ++K)
            Side->GetOutput(K)->FCableGroupID = 1;
}

void CalcCableOffsets(TCableOutputList& AFrom, TCableOutputList& ATo)
{
    CheckSideOutputCounts(AFrom, ATo);
    CalcCableGroups(AFrom, ATo);
    const int N = AFrom.Count();
    QStringList Names;
    for (int K = 0; K < N; ++K)
        Names << AFrom.GetOutput(K)->CableText();
    // The tracks come from the from side's names but serve both sides, so a cable keeps one track
    // across the page. The to side's conflicts are solved first, and the from side's start from
    // the tracks that result.
    std::vector<int> Track = CableTrackNumbers(Names);
    for (TCableOutputList* Side : {&ATo, &AFrom}) {
        std::vector<String> Text(static_cast<size_t>(N), String());
        // Only outputs to one symbol form a pair: each output's partners, ascending.
        std::map<int32_t, std::vector<int>> BySymbol;
        for (int K = 0; K < N; ++K) {
            Text[size_t(K)] = Side->GetOutput(K)->CableText();
            BySymbol[Side->GetOutput(K)->SymbolIndex].push_back(K);
        }
        for (int I = 0; I < N; ++I) {
            for (const int J : BySymbol[Side->GetOutput(I)->SymbolIndex]) {
                const String& B = Text[size_t(J)];
                if (J == I || Text[size_t(I)] == B || Track[size_t(I)] != Track[size_t(J)])
                    continue;
                // Two cables at one symbol may not share a track. The partner's cable B keeps
                // track T, and everything else from T on moves up by one. With W1 and W2 on track
                // 1 and W3 on track 2, the pair W1, W2 leaves W2 on 1 and moves W1 to 2 and W3 to
                // 3. T is read anew for each partner because an earlier one may have moved this
                // output.
                const int T = Track[size_t(I)];
                for (int K = 0; K < N; ++K)
                    if (Track[size_t(K)] >= T && Text[size_t(K)] != B)
                        ++Track[size_t(K)];
            }
        }
    }
    for (TCableOutputList* Side : {&ATo, &AFrom})
        for (int K = 0; K < N; ++K)
            Side->GetOutput(K)->FCableOffset = Track[size_t(K)] - 1;
}

void CalcWireOffsets(TCableOutputList& AOutputs)
{
    std::map<std::pair<int32_t, int32_t>, std::vector<TCableOutput*>> OnPin;
    for (int K = 0; K < AOutputs.Count(); ++K) {
        TCableOutput* O = AOutputs.GetOutput(K);
        OnPin[{O->SymbolIndex, O->PinNo}].push_back(O);
    }
    for (auto& [Pin, Outputs] : OnPin) {
        // The last wire on a pin gets 0 and runs straight, the earlier ones count from 1: three
        // wires get 1, 2, 0, which WireShift turns into +1, -1 and 0 snaps. A single wire gets 0.
        for (size_t K = 0; K + 1 < Outputs.size(); ++K)
            Outputs[K]->FCableWireOffset = int32_t(K + 1);
        Outputs.back()->FCableWireOffset = 0;
    }
}

String CableDiagramCaption(bool ATermDiagram, bool AUpdate)
{
    if (ATermDiagram)
        return GetToolString(AUpdate ? 15099 : 15081);
    return GetToolString(AUpdate ? 51084 : 51025);
}

void CableConfigFromTermConfig(const TConfigTerm& ATerm, TConfigCable& ACable)
{
    ACable.Assign(ATerm);
    // These settings follow Assign so that they hold whatever it copies. The from side comes first
    // when it is the side drawn there: external terminals with the external side on the left give
    // false, internal ones give true.
    ACable.AlwaysUseUserdefTermSymbol = true;
    ACable.FromSideOnTopOrLeft = (!ATerm.ExternalOnLeft && ATerm.ExtInt == eiExternal) ||
                                 (ATerm.ExternalOnLeft && ATerm.ExtInt == eiInternal);
    ACable.ToFromSides = tfBoth;
}

void CheckRequestedWires(const TKvnCablewireList* AList, bool ATermDiagram)
{
    // No list at all passes; only a list that came back empty raises.
    if (AList && AList->Count() == 0)
        throw ETools(Format(GetToolString(TextNoneFulfil),
                            {GetToolString(ATermDiagram ? TextTerminals : TextCables).toLower()}));
}

QStringList CablewireDebugRow(const TKvnCablewireList& AList, int AIndex)
{
    if (AIndex == -1)
        return {QStringLiteral("FROM"), QStringLiteral("CABLE"), QStringLiteral("TO")};
    const TKvnCablewire& W = *AList.GetItem(AIndex);
    return {EndText(W.FromSide), W.CableName(), EndText(W.ToSide)};
}

void ReportMissingCablewires(const TKvnCablewireList& AList,
                             const std::function<void(const String&)>& AErrorLog)
{
    for (int K = 0; K < AList.Count(); ++K) {
        const TKvnCablewire& W = *AList.GetItem(K);
        // AddedToPage must be up to date, so this belongs after the pages are drawn. Wires with an
        // undesignated end are left out of the report. AErrorLog is called without a test and must
        // be set.
        if (!W.AddedToPage && HasDesignation(W.FromSide.RefDes) && HasDesignation(W.ToSide.RefDes))
            AErrorLog(Format(QStringLiteral("An error caused the cablewire %s:%s not to be "
                                            "included in the graphical plan!"),
                             {W.CableName(), W.CableWireName}));
    }
}

QStringList GetCableNames(const TCableOutputList& AFromOutputs)
{
    QStringList Names;
    for (int K = 0; K < AFromOutputs.Count(); ++K) {
        const String Name = AFromOutputs.GetOutput(K)->CableText();
        // The first spelling stays: -W1 and then -w1 give the one name -W1. Outputs without cable
        // information add one empty name.
        if (!Names.contains(Name, Qt::CaseInsensitive))
            Names << Name;
    }
    return Names;
}

String GetPageTitleText(const TKvnCablewireList& APageWires, bool ATermDiagram)
{
    if (APageWires.Count() == 0)
        return {};
    const TKvnCablewire& W = *APageWires.GetItem(0);
    return ATermDiagram ? W.FromSide.NameText() : W.CableName();
}

void TransferCableSymbols(TKvn& AKvn, const TKvnCablewireList& AList, int ASourceProject,
                          int ADestProject)
{
    std::set<String> Done;
    for (int K = 0; K < AList.Count(); ++K) {
        const TKvnCablewire& W = *AList.GetItem(K);
        for (const String& File : {W.CableFilename, W.WireNoFilename})
            if (!File.isEmpty() && Done.insert(File).second)
                AKvn.TransferLibType(ASourceProject, ADestProject, File);
    }
}

} // namespace plan
