/*
 * Turns the program's wires into a list of components with their connections, and collects
 * component names from the same source. Both start from the raw rows of BuildRawConnList and pass
 * through FilteredHandles, which settles by symbol handle which components stay. The connection
 * list then splits terminals and reads texts in batches before it walks the rows and files each
 * wire under its kept ends. Filtering has to come before splitting, because a split side loses its
 * symbol handle. Components without a wire are a second source, read from the pages once the wired
 * ones are known.
 */
#include "HostBuilder.h"

#include "HostConnList.h"

#include "tools/plans/core/PlanCriteria.h"
#include "tools/plans/core/PlanRoutines.h"

#include "foundation/TextUtils.h"
#include "libraries/automation/abi/AllSafe.h"
#include "libraries/automation/abi/OleApplicationProxy.h"
#include "libraries/automation/abi/OleProjectProxy.h"
#include "platform/rtl/Exceptions.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace connplan {

namespace {

constexpr int TerminalType = 11;

// The handle by which a side is matched against the filtered set. That set is made before the
// split, and a split side has SymbolHandle 0 afterwards, so its original handle is taken from the
// pseudo data; by SymbolHandle alone a split terminal would be lost.
int32_t SideKey(const TKvnRawConnListItemSide& S)
{
    return S.FPseudoSymbolData ? S.FPseudoSymbolData->OrigHandle : S.SymbolHandle;
}

std::vector<int32_t> SideHandles(const TKvnRawConnList& AList)
{
    std::vector<int32_t> Handles;
    std::unordered_set<int32_t> Seen;
    for (const auto& Item : AList)
        for (int32_t H : {Item->FromSide.SymbolHandle, Item->ToSide.SymbolHandle})
            if (H != 0 && Seen.insert(H).second)
                Handles.push_back(H);
    return Handles;
}

std::vector<int32_t> FilteredHandles(plan::TPlanHost& AHost, const TKvnRawConnList& AList,
                                     const TStrings* AIncluded, const TStrings* AIgnored,
                                     const plan::TCriteriasRec& ACriterias)
{
    std::vector<int32_t> Handles = SideHandles(AList);
    // A terminal's full name is its strip's ("-X1") where the lists name the terminal ("-X1.1"):
    // the strip passes here, and the included terminals are picked from it afterwards
    // (KeepIncludedComponents).
    TStringList Included;
    if (AIncluded)
        for (int K = 0; K < AIncluded->Count(); ++K) {
            const String Name = AIncluded->Strings(K);
            Included.Add(Name);
            // The name up to its last dot is added beside the name itself: "-X1.1" also gives
            // "-X1". A dot in first place gives no strip name, and a name without a dot stays
            // alone.
            if (const qsizetype Dot = Name.lastIndexOf(u'.'); Dot > 0)
                Included.Add(Name.left(Dot));
        }
    plan::FilterSymbolHandles(AHost.Kvn(), AHost.SourceDoc(), Handles, ACriterias, AIgnored,
                              AIncluded ? &Included : nullptr, false, AHost.SourceProject());
    // An ignored terminal is named by its own name, which the strip's full name does not match.
    if (AIgnored && AIgnored->Count() > 0 && !Handles.empty()) {
        std::vector<plan::TPlanCallSpec> Calls;
        Calls.reserve(Handles.size());
        for (int32_t H : Handles)
            Calls.push_back({"GetSymbolText", {-1, H}});
        const std::vector<QVariantList> Texts = plan::RunHostCalls(AHost.Kvn(), Calls);
        std::vector<int32_t> Kept;
        Kept.reserve(Handles.size());
        for (size_t K = 0; K < Handles.size(); ++K)
            if (AIgnored->IndexOf(Texts[K].value(0).toString()) < 0)
                Kept.push_back(Handles[K]);
        Handles = std::move(Kept);
    }
    return Handles;
}

struct TWireNo {
    String Filename, Name;
};

// The wire-number symbols' files and names, in one run.
std::unordered_map<int32_t, TWireNo> ReadWireNumbers(TKvn& AKvn, const TKvnRawConnList& AList)
{
    // Two calls are queued for each distinct wire number, file name first and text second, so the
    // answers of handle K stand at 2K and 2K + 1: the third handle (K = 2) reads Out[4] and
    // Out[5]. Another call per handle would change that step.
    std::vector<plan::TPlanCallSpec> Calls;
    std::vector<int32_t> Handles;
    std::unordered_set<int32_t> Seen;
    for (const auto& Item : AList)
        if (Item->WireNoHandle != 0 && Seen.insert(Item->WireNoHandle).second) {
            Handles.push_back(Item->WireNoHandle);
            Calls.push_back({"GetSymbolFileName", {Item->WireNoPageIndex, Item->WireNoHandle}});
            Calls.push_back({"GetSymbolText", {Item->WireNoPageIndex, Item->WireNoHandle}});
        }
    const std::vector<QVariantList> Out = plan::RunHostCalls(AKvn, Calls);
    std::unordered_map<int32_t, TWireNo> R;
    for (size_t K = 0; K < Handles.size(); ++K)
        R[Handles[K]] = {Out[2 * K].value(0).toString(), Out[2 * K + 1].value(0).toString()};
    return R;
}

} // namespace

std::unique_ptr<TComponentConnectionList>
BuildConnListFromHost(plan::TPlanHost& AHost, const TStrings* AIncludedNames,
                      const TStrings* AIgnoredNames, const plan::TCriteriasRec& ACriterias,
                      const TGenerationContext& AContext)
{
    // Jumper numbers are asked for here because they are looked up by symbol handle, which the
    // split below sets to 0.
    TKvnRawConnList Raw = BuildRawConnList(AHost, true);
    std::vector<int32_t> Handles =
        FilteredHandles(AHost, Raw, AIncludedNames, AIgnoredNames, ACriterias);
    plan::RemovePowerRailHandles(AHost.Kvn(), Handles);
    const std::unordered_set<int32_t> Kept(Handles.begin(), Handles.end());
    SplitTerminalsIntoPseudoSymbols(AHost, Raw);
    AHost.PrefetchSymbols(SideHandles(Raw));
    const std::unordered_map<int32_t, TWireNo> WireNumbers = ReadWireNumbers(AHost.Kvn(), Raw);

    auto List = std::make_unique<TComponentConnectionList>();
    // Keyed by handle and SubHandle() together: split terminals all have handle 0 and would
    // otherwise fall into one entry.
    QHash<QPair<int32_t, int32_t>, TCCIConnList*> Entries;
    // A symbol already registered is used again, so a component and the far ends that point at it
    // share one object. A new one goes to the list, which owns it from then on.
    const auto SymbolOf = [&](const TKvnRawConnListItemSide& S) {
        if (TKvnSymbol* Held = List->FindRegistered(S.SymbolHandle, S.SubHandle()))
            return Held;
        return List->Adopt(SymbolForSide(AHost, S));
    };
    // A stop is looked for before each row; the list then returned holds the rows done so far.
    for (size_t Row = 0; Row < Raw.size() && !AContext.IsStopped(); ++Row) {
        TKvnRawConnListItem& E = *Raw[Row];
        // Each wire is seen from both ends. Between kept components A and B it is added twice,
        // once to A with B as the far end and once to B with A; if B was filtered out, A still
        // gets its entry.
        for (const auto& [V, W] : {std::pair(&E.FromSide, &E.ToSide), {&E.ToSide, &E.FromSide}}) {
            if (!Kept.count(SideKey(*V)))
                continue;
            const QPair<int32_t, int32_t> Key(V->SymbolHandle, V->SubHandle());
            TCCIConnList* Connections = Entries.value(Key);
            if (!Connections) {
                Connections = List->AddComponent(SymbolOf(*V), std::make_unique<TCCIConnList>())
                                  .Connections.get();
                Entries.insert(Key, Connections);
            }
            TKvnSymbol* Far = SymbolOf(*W);
            TWireNo Wire;
            if (E.WireNoHandle != 0)
                Wire = WireNumbers.at(E.WireNoHandle);
            // A jumper counts when both ends carry the same number: 7 and 7 give 7, 7 and 8 give
            // -1, and so do two ends without one.
            const int32_t Jumper = V->LaskeID != -1 && V->LaskeID == W->LaskeID ? V->LaskeID : -1;
            Connections->Add(Far, W->PinIndex, W->PageIndex, V->PinIndex, Wire.Filename, Wire.Name,
                             Jumper, E.FPartLineTexts.get(), int32_t(Row), true);
        }
    }
    return List;
}

namespace {

// The symbols of the circuit pages (page type and function 0) that are components, terminals
// only when asked, with the page each is on.
std::vector<TKvnSymbolRef> NotConnectedCandidates(TKvn& AKvn, bool ATerminalsOnly)
{
    // Whether a symbol has a wire is not tested here. The callers sort out those already known,
    // AddNotConnectedComponents by handle and CollectIgnoreCandidates by name.
    const int Pages = AKvn.GetPageCount();
    std::vector<plan::TPlanCallSpec> Calls;
    std::vector<TKvnSymbolRef> Refs;
    for (const TKvnSymbolRef& R : AKvn.GetAllSymbolHandles())
        if (R.Page >= 0 && R.Page < Pages) {
            Refs.push_back(R);
            Calls.push_back({"GetSymbolType", {R.Page, R.Handle}});
        }
    std::unordered_map<int, bool> Circuit;
    for (int P = 0; P < Pages; ++P)
        Circuit[P] = AKvn.GetPageType(P) == 0 && AKvn.GetPageFunction(P) == 0;
    const std::vector<QVariantList> Types = plan::RunHostCalls(AKvn, Calls);
    std::vector<TKvnSymbolRef> Candidates;
    for (size_t K = 0; K < Refs.size(); ++K) {
        const int Type = Types[K].value(0).toInt();
        if (Circuit[Refs[K].Page] && TKvn::IsComponentSymbolType(Type) &&
            (!ATerminalsOnly || Type == TerminalType))
            Candidates.push_back(Refs[K]);
    }
    return Candidates;
}

} // namespace

// Expects the wired components to be in AList already, since being registered there is what counts
// as connected. The far ends of wires are registered too, so a component met merely as a far end
// is not added again.
void AddNotConnectedComponents(TConnList& AList, plan::TPlanHost& AHost, bool ATerminalsOnly)
{
    std::vector<int32_t> Candidates;
    for (const TKvnSymbolRef& R : NotConnectedCandidates(AHost.Kvn(), ATerminalsOnly))
        if (!AList.FindRegistered(R.Handle, 0))
            Candidates.push_back(R.Handle);
    AHost.PrefetchSymbols(Candidates);
    for (int32_t H : Candidates)
        AList.AddComponent(AList.Adopt(plan::CreateKvnSymbol(AHost, -1, H)), nullptr);
}

namespace {

// The handle of the application's active document; -1 without one.
int32_t ActiveDocumentHandle(TKvn& AKvn)
{
    if (kvn::IKvnApplication* App = AKvn.ApplicationIntf()) {
        const kvn::KvnPtr<kvn::IKvnDocument> Document =
            kvn::safe::IKvnApplication(kvn::KvnPtr<kvn::IKvnApplication>(App)).Get_ActiveDocument();
        return Document ? kvn::safe::IKvnDocument(Document).Get_Handle() : -1;
    }
    if (const kvn::bus::IKvnApplicationProxy* Bus = AKvn.ApplicationBus()) {
        const kvn::bus::TKvnBusObject Document = Bus->Get_ActiveDocument();
        return Document.IsNil() ? -1 : kvn::bus::IKvnDocumentProxy(Document).Get_Handle();
    }
    return -1;
}

} // namespace

// Zero is a valid handle: 0 and 1 throw, as 3 and 5 do, while -1 and 5 pass.
void CheckSameActiveProject(int32_t AOldInterfaceHandle, int32_t ADocumentHandle)
{
    // No active document is what the program answers while a tool's window has the focus; the
    // old interface still means the project the user left, so only two projects disagree.
    if (AOldInterfaceHandle >= 0 && ADocumentHandle >= 0 && AOldInterfaceHandle != ADocumentHandle)
        throw Exception(QStringLiteral("Ole active doc<>active doc"));
}

QStringList CollectIgnoreCandidates(plan::TPlanHost& AHost, const plan::TCriteriasRec& ACriterias,
                                    bool AInclNotConnected, bool ATermsOnly)
{
    // The names are read from the active document: both interfaces must mean one project.
    CheckSameActiveProject(AHost.Kvn().GetActiveProjectHandle(), ActiveDocumentHandle(AHost.Kvn()));
    QStringList Names = CollectConnectedComponentNames(AHost, nullptr, nullptr, ACriterias);
    if (!AInclNotConnected)
        return Names;
    // Seeded with the connected names in folded case, so a component listed there is not offered a
    // second time. The names added below follow in the order the program gives them, after the
    // sorted ones.
    QSet<String> Seen;
    for (const String& N : Names)
        Seen.insert(N.toCaseFolded());
    std::vector<plan::TPlanCallSpec> Calls;
    for (const TKvnSymbolRef& R : NotConnectedCandidates(AHost.Kvn(), ATermsOnly))
        Calls.push_back({"GetSymbolText", {R.Page, R.Handle}});
    for (const QVariantList& Text : plan::RunHostCalls(AHost.Kvn(), Calls)) {
        const String Name = Text.value(0).toString();
        if (!Seen.contains(Name.toCaseFolded())) {
            Seen.insert(Name.toCaseFolded());
            Names << Name;
        }
    }
    return Names;
}

// The two symbols may number their pins differently, so the pin is found again by what identifies
// it: the name for ordinary components, name and direction for terminals from the database, the
// direction alone for other terminals.
int MapPinIndex(TKvnSymbol& ASource, TKvnSymbol& APlan, int APinIndex, bool AIsDatabaseTerminal)
{
    auto& Own = ASource.ConnectionsPoints();
    auto& Plan = APlan.ConnectionsPoints();
    if (APinIndex < 0 || APinIndex >= Own.Count())
        return -1;
    const plan::TKvnSymConnPoint& P = Own[APinIndex];
    if (!ASource.IsTerminalSymbol() || AIsDatabaseTerminal)
        return Plan.FindByName(P.Name, ASource.IsTerminalSymbol()
                                           ? P.OutputStatus
                                           : TKvnOutputStatus::osUninitialized);
    // Searched from the end, so the last pin of that direction wins: with plan pins input, output,
    // output a source output gives 2. When no pin has the direction, the source index is returned
    // unchanged.
    for (int I = Plan.Count() - 1; I >= 0; --I)
        if (Plan[I].OutputStatus == P.OutputStatus)
            return I;
    return APinIndex;
}

QStringList CollectConnectedComponentNames(plan::TPlanHost& AHost, const TStrings* AIncludedNames,
                                           const TStrings* AIgnoredNames,
                                           const plan::TCriteriasRec& ACriterias)
{
    // Names need no jumper numbers, so the terminal list is not read. The rows are not split
    // either, and a terminal appears under its own handle.
    const TKvnRawConnList Raw = BuildRawConnList(AHost, false);
    const std::vector<int32_t> Handles =
        FilteredHandles(AHost, Raw, AIncludedNames, AIgnoredNames, ACriterias);
    std::vector<plan::TPlanCallSpec> Calls;
    Calls.reserve(Handles.size());
    for (int32_t H : Handles)
        Calls.push_back({"GetSymbolText", {-1, H}});
    QStringList Names;
    QSet<String> Seen;
    for (const QVariantList& Text : plan::RunHostCalls(AHost.Kvn(), Calls)) {
        const String Name = Text.value(0).toString();
        // The first spelling met is kept: "-K1" followed by "-k1" gives "-K1" alone.
        if (!Seen.contains(Name.toCaseFolded())) {
            Seen.insert(Name.toCaseFolded());
            Names << Name;
        }
    }
    std::stable_sort(Names.begin(), Names.end(),
                     [](const String& A, const String& B) { return NaturalCompare(A, B) < 0; });
    return Names;
}

} // namespace connplan
