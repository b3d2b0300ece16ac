/*
 * Turns the connections of a source project, or of a connection list file, into a list whose
 * components are symbols placed in the plan project. BuildComponentConnectionList drives the run:
 * it gets the source list, collects the database terminals, has CreatePlanSymbols merge and place
 * the symbols, and has MapToPlanSymbols move the connections onto them. Merging and mapping both
 * rely on FindPlanSymbol, so a source symbol has to match by the same rule both times. The
 * UniqueID written during the merge, on source and plan symbols alike, links the two steps, so the
 * merge must run before the mapping.
 */
#include "ConnPlanSymbols.h"

#include "ConnListFile.h"
#include "DatabaseSymbols.h"

#include "foundation/TextUtils.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"

#include <QFileInfo>

#include <algorithm>

namespace connplan {

namespace {

constexpr Word TextTerminalNotPlaced = 20064;
constexpr Word TextGettingComponentData = 53503;
constexpr int RefDesOptionFlip = 8;
constexpr int QuarterTurn = 900;

// One common pin is enough, and both its name and its output status must agree. A symbol without
// pins shares nothing. The casts are there because ConnectionsPoints is called on a non-const
// symbol.
bool SharePin(const TKvnSymbol& A, const TKvnSymbol& B)
{
    const auto& Pins = const_cast<TKvnSymbol&>(A).ConnectionsPoints();
    auto& Other = const_cast<TKvnSymbol&>(B).ConnectionsPoints();
    for (const auto& P : Pins.Items)
        if (Other.FindByName(P.Name, P.OutputStatus) >= 0)
            return true;
    return false;
}

// A position of -1 matches every other position: -1 and 3 match, 2 and 3 do not.
bool SamePosition(const TKvnSymbol& A, const TKvnSymbol& B)
{
    return A.ComponentPosNumber == -1 || B.ComponentPosNumber == -1 ||
           A.ComponentPosNumber == B.ComponentPosNumber;
}

// A symbol's name carries its sub name, so the symbols of one component differ by name: without
// sub names they are compared by their designation and group.
bool SameComponentAnySubName(const TKvnSymbol& A, const TKvnSymbol& B)
{
    // Different identifiers settle the matter only when both are set. Equal ones are not enough
    // for a match, as the designation and group are still compared.
    if (A.UniqueID != -1 && B.UniqueID != -1 && A.UniqueID != B.UniqueID)
        return false;
    return A.ReferenceDesignation.IsEqual(B.ReferenceDesignation, true) &&
           A.ComponentGroupNumber == B.ComponentGroupNumber;
}

// Sorts a copy, so the symbol's own pin order, which pin indexes refer to, stays as it is. Pins
// with equal names keep their relative order.
std::unique_ptr<plan::TKvnSymbolConnPointList> SortedByName(const plan::TKvnSymbolConnPointList& A)
{
    std::unique_ptr<plan::TKvnSymbolConnPointList> R = A.Copy();
    std::stable_sort(R->Items.begin(), R->Items.end(), [](const auto& X, const auto& Y) {
        return NaturalCompare(X.Name, Y.Name) < 0;
    });
    return R;
}

// The fields are filled by position, with the type text and article before the function text.
// SetTexts takes the function text first, so the two orders must not be mixed up.
TSymbolArticleData DataOf(const TKvnSymbol& S)
{
    return {S.ReferenceDesignation, S.TypeText, S.Article, S.FunctionText};
}

// The program symbol copied from the source project to page 0 of the plan project and read back.
std::unique_ptr<TKvnSymbol> CopySourceSymbol(plan::TPlanHost& ADest, int32_t AHandle,
                                             int32_t ASourceProject, int32_t ADestProject)
{
    const int32_t H =
        ADest.Kvn().TKvnOle::CopySymbol(ASourceProject, ADestProject, -1, 0, AHandle, 0, 0, 0, 1);
    if (H == 0)
        return nullptr;
    ADest.Forget(H);
    ADest.PrefetchSymbols({H});
    return plan::CreateKvnSymbol(ADest, 0, H);
}

// Compares addresses, not contents: only the very object that was collected is found, never a copy
// or a merged symbol made from it.
bool IsDatabaseTerminal(const TDatabaseTerminals& AList, const TKvnSymbol& ASymbol)
{
    return std::find(AList.begin(), AList.end(), &ASymbol) != AList.end();
}

} // namespace

// Returns the index of the first match, or -1. Two terminals must be the same component at a
// compatible position and also share a pin, unless the caller says the symbol is a database
// terminal. Other symbols are matched with or without their sub name, which is compared ignoring
// case.
int FindPlanSymbol(const std::vector<TKvnSymbol*>& AList, const TKvnSymbol& ASymbol,
                   bool AIsDatabaseTerminal, bool AMatchSubName)
{
    for (size_t I = 0; I < AList.size(); ++I) {
        const TKvnSymbol& E = *AList[I];
        if (E.IsTerminalSymbol() && ASymbol.IsTerminalSymbol()) {
            if (E.IsSameComponent(ASymbol) && SamePosition(E, ASymbol) &&
                (AIsDatabaseTerminal || SharePin(E, ASymbol)))
                return int(I);
        } else if (AMatchSubName
                       ? E.IsSameComponent(ASymbol) &&
                             E.ReferenceDesignation.SubName.compare(
                                 ASymbol.ReferenceDesignation.SubName, Qt::CaseInsensitive) == 0
                       : SameComponentAnySubName(E, ASymbol)) {
            return int(I);
        }
    }
    return -1;
}

// Creates one terminal from the configured symbol file and writes its texts and pin names. It
// throws when the symbol cannot be created, but returns null when AssignTerminalSideNames returns
// true; the new symbol is then removed again and CreatePlanSymbols can fall back to a copy of the
// source symbol.
std::unique_ptr<TKvnSymbol> PlaceTerminalSymbol(plan::TPlanHost& ADest,
                                                const plan::TKvnSymbolConnPointList& APins,
                                                const TSymbolArticleData& AData,
                                                const TConfigPirrow& AConfig)
{
    TKvn& Kvn = ADest.Kvn();
    const int32_t H = Kvn.CreateSymbol(AConfig.TerminalSymbolfile);
    if (H == 0)
        throw ETools(GetToolString(TextTerminalNotPlaced));
    Kvn.SetSymbolText(0, H, String(), AData.TypeText, AData.Article, AData.FunctionText);
    Kvn.TKvnOle::SetReferenceID(0, H, AData.RefDes.Func, AData.RefDes.Loc, AData.RefDes.CName,
                                AData.RefDes.SubName);
    // The exclusive or toggles this one bit and leaves the others alone: options 0 become 8, and 9
    // become 1.
    Kvn.SetSymbolRefDesOptions(0, H, Kvn.GetSymbolRefDesOptions(0, H) ^ RefDesOptionFlip);
    if (AssignTerminalSideNames(Kvn, H, APins)) {
        Kvn.RemoveSymbol(-1, H);
        return nullptr;
    }
    // Only the file name without its folder and last extension counts, and case matters. The swap
    // comes after the pin names have been assigned.
    if (QFileInfo(AConfig.TerminalSymbolfile).completeBaseName() == QLatin1String("P_TERM"))
        Kvn.PinSwop(0, H, 0, 1);
    ADest.Forget(H);
    ADest.PrefetchSymbols({H});
    std::unique_ptr<TKvnSymbol> S = plan::CreateKvnSymbol(ADest, -1, H);
    S->SetTexts(AData.RefDes, AData.FunctionText, AData.TypeText, AData.Article);
    return S;
}

// Works in three passes: merge source symbols that stand for the same component, place each merged
// symbol, then collect what was placed. Cables and symbols that could not be placed are missing
// from the result. Although the list is passed as const, the UniqueID of its symbols is
// overwritten.
std::vector<std::unique_ptr<TKvnSymbol>>
CreatePlanSymbols(const TKvnSymbolList& ASymbols, plan::TPlanHost& ADest, int32_t ASourceProject,
                  int32_t ADestProject, const TConfigPirrow& AConfig,
                  const TGenerationContext& AContext, const TDatabaseTerminals& ADatabaseTerminals)
{
    // Merge.
    std::vector<std::unique_ptr<TKvnSymbol>> Merged;
    // Plain pointers in the same order as Merged, in the form FindPlanSymbol takes. They stay
    // valid while Merged grows, because only the owning pointers move, not the symbols.
    std::vector<TKvnSymbol*> MergedView;
    // The first program symbol merged into each: what a terminal falls back to.
    std::vector<int32_t> FirstHandle;
    // Merged terminals that came from a database terminal.
    std::vector<bool> FromDatabase;
    for (int K = 0; K < ASymbols.Count(); ++K) {
        TKvnSymbol& S = *ASymbols[K];
        const bool DatabaseTerminal = IsDatabaseTerminal(ADatabaseTerminals, S);
        const int Found = FindPlanSymbol(MergedView, S, DatabaseTerminal, !AConfig.SymbolFromDB);
        TKvnSymbol* M = nullptr;
        if (Found < 0) {
            std::unique_ptr<TKvnSymbol> N = plan::NewSymbolOfType(S.SymbolType, nullptr);
            N->SymbolType = S.SymbolType;
            N->SetTexts(S.ReferenceDesignation, S.FunctionText, S.TypeText, S.Article);
            N->FullRefID = S.FullRefID;
            N->ComponentGroupNumber = S.ComponentGroupNumber;
            N->ComponentPosNumber = S.ComponentPosNumber;
            // The identifier is the index of the first source symbol merged here, not the index in
            // Merged. If source symbols 0 and 1 are one component and 2 is another, the merged
            // identifiers are 0 and 2.
            N->UniqueID = K;
            N->SetConnectionsPoints(std::make_unique<plan::TKvnSymbolConnPointList>());
            S.UniqueID = K;
            M = N.get();
            Merged.push_back(std::move(N));
            MergedView.push_back(M);
            FirstHandle.push_back(0);
            FromDatabase.push_back(DatabaseTerminal && S.IsTerminalSymbol());
        } else {
            M = MergedView[size_t(Found)];
            S.UniqueID = M->UniqueID;
        }
        // A new symbol uses the entry just pushed, a found one its existing entry. The first
        // positive handle is kept, so a later symbol can supply it when the earlier ones had none.
        int32_t& First = FirstHandle[size_t(Found < 0 ? Merged.size() - 1 : size_t(Found))];
        if (First == 0 && S.Handle() > 0)
            First = S.Handle();
        auto& Into = M->ConnectionsPoints();
        // Collects the union of the pins: a terminal with pins 1 and 2 that meets one with 2 and 3
        // ends up with 1, 2 and 3. The order is that of arrival.
        for (const auto& P : S.ConnectionsPoints().Items)
            if (Into.FindByName(P.Name, P.OutputStatus) < 0)
                Into.Items.push_back(P);
    }
    // Place: the components as blackboxes in one go, the terminals one by one.
    std::vector<std::unique_ptr<TKvnSymbol>> Placed(Merged.size());
    std::vector<TBlackboxRequest> Boxes;
    // Maps a box back to its merged symbol. With a terminal at 0, components at 1 and 3 and a
    // cable at 2, it holds 1 and 3, so the second box made goes to Placed[3].
    std::vector<size_t> BoxOf;
    // Owns the pin lists that Boxes points to, so it must live until PlaceBlackboxes has run.
    std::vector<std::unique_ptr<plan::TKvnSymbolConnPointList>> Sorted;
    const TBlackboxSettings Settings{AConfig.BlackboxWidth, AConfig.BlackboxSpaceBtwPins};
    // A stop ends the loop early, but the boxes requested so far are still placed and the partial
    // result is returned.
    for (size_t I = 0; I < Merged.size() && !AContext.IsStopped(); ++I) {
        TKvnSymbol& M = *Merged[I];
        if (M.IsCableSymbol())
            continue;
        if (AConfig.SymbolFromDB) {
            TSymbolArticleData Data = DataOf(M);
            // Sub names did not separate components during the merge in this mode, so the one left
            // over from the first symbol is not passed on.
            Data.RefDes.SubName.clear();
            const bool Terminal = M.IsTerminalSymbol();
            const std::unique_ptr<plan::TKvnSymbolConnPointList> Pins =
                Terminal ? M.ConnectionsPoints().Copy() : SortedByName(M.ConnectionsPoints());
            Placed[I] =
                PlaceDatabaseSymbol(ADest, Data, *Pins, Terminal, Terminal && !FromDatabase[I],
                                    ASourceProject, ADestProject, AConfig, AContext);
            // Components are turned by 90 degrees for a plan that does not run from top to bottom;
            // terminals are not turned here. The blackboxes get the same turn after they are made.
            if (Placed[I] && !Terminal && !AConfig.TopToBottom)
                ADest.Kvn().RotateSymbol(0, Placed[I]->Handle(), QuarterTurn);
        } else if (M.IsTerminalSymbol()) {
            Placed[I] = PlaceTerminalSymbol(ADest, M.ConnectionsPoints(), DataOf(M), AConfig);
        }
        if (M.IsTerminalSymbol()) {
            // The last resort for a terminal needs a source project and a real source handle.
            // Without them the entry stays empty, and MapToPlanSymbols logs the terminal and skips
            // its connections.
            if (!Placed[I] && ASourceProject != 0 && FirstHandle[I] > 0)
                Placed[I] = CopySourceSymbol(ADest, FirstHandle[I], ASourceProject, ADestProject);
            continue;
        }
        // For components in database mode the result of PlaceDatabaseSymbol is final, so no
        // blackbox is requested even when it is null.
        if (AConfig.SymbolFromDB)
            continue;
        Sorted.push_back(SortedByName(M.ConnectionsPoints()));
        Boxes.push_back({DataOf(M), Sorted.back().get(), std::nullopt});
        if (AConfig.DBPinPosition)
            Boxes.back().Sides =
                ChooseBlackboxSides(ADest, Boxes.back().Data, *Sorted.back(), ASourceProject,
                                    ADestProject, AConfig, AContext);
        BoxOf.push_back(I);
    }
    std::vector<std::unique_ptr<TKvnSymbol>> Made = PlaceBlackboxes(ADest, Boxes, Settings);
    for (size_t K = 0; K < Made.size(); ++K) {
        if (!AConfig.TopToBottom)
            ADest.Kvn().RotateSymbol(0, Made[K]->Handle(), QuarterTurn);
        // Relies on the symbols coming back in the order of the requests.
        Placed[BoxOf[K]] = std::move(Made[K]);
    }
    std::vector<std::unique_ptr<TKvnSymbol>> Result;
    for (size_t I = 0; I < Merged.size(); ++I) {
        if (!Placed[I])
            continue;
        TKvnSymbol& P = *Placed[I];
        // The placed symbol takes over the merged identity, because FindPlanSymbol compares these
        // numbers when the connections are mapped and the result list is searched by UniqueID.
        P.UniqueID = Merged[I]->UniqueID;
        P.ComponentGroupNumber = Merged[I]->ComponentGroupNumber;
        P.ComponentPosNumber = Merged[I]->ComponentPosNumber;
        if (!AConfig.NormalLineDirs)
            P.LineDirRestrictions.Blackbox = true;
        Result.push_back(std::move(Placed[I]));
    }
    return Result;
}

// Builds the new list and hands it ownership of the plan symbols, including those that end up
// without an entry. Source symbols are only looked up, and connections with an end that has no
// plan symbol are left out.
std::unique_ptr<TComponentConnectionList>
MapToPlanSymbols(TComponentConnectionList& ASource,
                 std::vector<std::unique_ptr<TKvnSymbol>> APlanSymbols, const TStrings* AIncluded,
                 const TConfigPirrow& AConfig, const TGenerationContext& AContext,
                 const TDatabaseTerminals& ADatabaseTerminals)
{
    auto Result = std::make_unique<TComponentConnectionList>();
    std::vector<TKvnSymbol*> Plan;
    for (auto& P : APlanSymbols)
        Plan.push_back(Result->Adopt(std::move(P)));
    const bool MatchSub = !AConfig.SymbolFromDB;
    const auto PlanOf = [&](const TKvnSymbol& S) -> TKvnSymbol* {
        const int I = FindPlanSymbol(Plan, S, IsDatabaseTerminal(ADatabaseTerminals, S), MatchSub);
        if (I < 0)
            AContext.Log(QStringLiteral("Unexpected error (terminal without input/output): ") +
                         S.GetFullName());
        return I < 0 ? nullptr : Plan[size_t(I)];
    };
    for (int I = 0; I < ASource.Count(); ++I) {
        TConnListItem& Item = ASource.GetItem(I);
        if (Item.Symbol->IsCableSymbol())
            continue;
        TKvnSymbol* P = PlanOf(*Item.Symbol);
        if (!P)
            continue;
        // Several source components can share one plan symbol. The first creates the entry, later
        // ones append their connections to it. The entry exists even when a component has no
        // connections at all.
        const int At = Result->FindByUniqueID(P->UniqueID);
        TCCIConnList& Conns =
            At >= 0 ? *Result->GetItem(At).Connections
                    : *Result->AddComponent(P, std::make_unique<TCCIConnList>()).Connections;
        if (!Item.Connections)
            continue;
        for (int C = 0; C < Item.Connections->Count(); ++C) {
            const TCCIConnListItem& Conn = Item.Connections->GetItem(C);
            TKvnSymbol* Q = PlanOf(*Conn.ConnectedSymbol);
            if (!Q)
                continue;
            // Pin indexes count within a symbol's own pin list, and merging or sorting changes
            // that list, so both ends are translated. Pin 3 is index 0 in a symbol with pins 3 and
            // 4, but index 2 once these are merged behind 1 and 2. The database test uses the
            // source symbols, as only their addresses are in the list.
            Conns.Add(Q,
                      MapPinIndex(*Conn.ConnectedSymbol, *Q, Conn.ConnectedPinIndex,
                                  IsDatabaseTerminal(ADatabaseTerminals, *Conn.ConnectedSymbol)),
                      Conn.PageIndex,
                      MapPinIndex(*Item.Symbol, *P, Conn.PinIndex,
                                  IsDatabaseTerminal(ADatabaseTerminals, *Item.Symbol)),
                      Conn.WireNoFilename, Conn.WireNoName, Conn.LaskeID, Conn.FPartLineTexts.get(),
                      Conn.ListRow, true);
        }
    }
    // The order matters: repeats are marked last, on the sorted list and only among the components
    // the filter has kept.
    Result->Sort();
    KeepIncludedComponents(*Result, AIncluded);
    MarkRepeatedConnections(*Result);
    return Result;
}

// An empty file name reads the connections from the source project, otherwise they come from the
// file. The file reader does not get AIncluded, but the filter at the end of the mapping applies
// it in both cases.
std::unique_ptr<TComponentConnectionList>
BuildComponentConnectionList(plan::TPlanHost& ASource, plan::TPlanHost& ADest,
                             int32_t ASourceProject, int32_t ADestProject, int AMode,
                             const TStrings* AIncluded, const TStrings* AIgnored,
                             const plan::TCriteriasRec& ACriterias, const String& AFileName,
                             const TConfigPirrow& AConfig, const TGenerationContext& AContext)
{
    ASource.Kvn().SetOleProject(ASourceProject);
    ASource.SetSourceProject(ASourceProject);
    std::unique_ptr<TComponentConnectionList> Source =
        AFileName.isEmpty()
            ? BuildConnListFromHost(ASource, AIncluded, AIgnored, ACriterias, AContext)
            : BuildConnListFromFile(ASource, AIgnored, AFileName);
    if (AContext.Progress)
        AContext.Progress(GetToolString(TextGettingComponentData));
    // Mode 0 adds nothing; modes 1 and 2 both add unconnected components, with the last argument
    // true only for 2. This has to happen before the terminals are collected and the symbols
    // merged, so that the added components take part.
    if (AMode != 0)
        AddNotConnectedComponents(*Source, ASource, AMode == 2);
    ADest.Kvn().SetOleProject(ADestProject);
    // The database reader is kept for the next build, but closed after each one.
    struct TCloseDatabase {
        // Being a destructor, this also runs when placing a terminal throws. On a normal return it
        // runs after MapToPlanSymbols has finished.
        ~TCloseDatabase() { PlanDatabase().Close(); }
    } CloseDatabase;
    // Holds addresses of symbols in Source, so Source must stay alive, with its symbols in place,
    // until the mapping is done.
    const TDatabaseTerminals DatabaseTerminals =
        CollectDatabaseTerminals(ADest, ADestProject, Source->Components(), AConfig, AContext);
    std::vector<std::unique_ptr<TKvnSymbol>> Plan =
        CreatePlanSymbols(Source->Components(), ADest, ASourceProject, ADestProject, AConfig,
                          AContext, DatabaseTerminals);
    return MapToPlanSymbols(*Source, std::move(Plan), AIncluded, AConfig, AContext,
                            DatabaseTerminals);
}

} // namespace connplan
