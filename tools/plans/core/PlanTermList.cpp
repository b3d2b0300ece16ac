/*
 * Builds the terminal plan's data from the running program's terminal list. Reading turns the
 * program's rows into raw records of handles and pin indexes, filters them by terminal, and marks
 * and moves the cable screen rows. Building makes symbols, cables and wire numbers from those
 * records, merges copies of one symbol, and groups the rows into terminal items whose connections
 * refer to the other lists by index. Those steps depend on their order: one-line indexes come
 * before merging, and merging and renaming come before connections look symbols up by name.
 * Part-line texts and cable quantities are read in process through the document or over the bus in
 * batches. The tree functions turn the finished data into nodes for display.
 */
#include "PlanTermList.h"

#include "PlanCriteria.h"
#include "PlanDebug.h"
#include "PlanRoutines.h"

#include "tools/toolkit/PlanHelpers.h"
#include "tools/toolkit/ToolsThread.h"

#include "libraries/automation/abi/AllSafe.h"
#include "libraries/automation/abi/OleDrawingProxy.h"
#include "libraries/automation/abi/OleLineProxy.h"
#include "libraries/automation/abi/OleProjectProxy.h"
#include "libraries/automation/abi/OleSymbolTextsProxy.h"
#include "libraries/automation/abi/OleTextProxy.h"
#include "platform/rtl/Classes.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"

#include <QHash>
#include <algorithm>

#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace plan {

namespace {

constexpr int TextGettingTerminalsData = 15077;
constexpr int TextSymbols = 9019;
constexpr int TextTerminals = 15069;
// The kinds of GetTermListData a row needs, in this order.
constexpr int RowDataKinds[] = {1, 3, 6, 8, 10, 100, 109};
// The answers of a run come back as one flat list, so a row takes one GetTermList answer plus the
// seven data answers: 8 slots. Adding a kind shifts the positions that ReadRawTermList passes to
// Data.
constexpr int CallsPerRow = 1 + int(std::size(RowDataKinds));

// Frees the program's terminal list however the reading ends.
class TTermListGuard {
public:
    explicit TTermListGuard(TKvn& AKvn) : FKvn(AKvn) {}
    ~TTermListGuard()
    {
        // A destructor is noexcept by default, so an exception leaving it would end the process,
        // for instance while a failed read is already unwinding.
        try {
            FKvn.FreeTermList();
        } catch (const std::exception&) {
            // A program gone in the middle of the read has no list left to free.
        }
    }
    TTermListGuard(const TTermListGuard&) = delete;
    TTermListGuard& operator=(const TTermListGuard&) = delete;

private:
    TKvn& FKvn;
};

// Gives exactly 12 numbers whatever the answer holds: missing elements stay 0, which the callers
// take as "no handle", and surplus ones are dropped. The fixed length lets ReadRawTermList index 0
// to 11 without checks.
std::vector<int32_t> RowElements(const QVariant& AArray)
{
    // The array arrives either as a plain variant list or as an array variant that has to be
    // unpacked first.
    const QVariantList Items =
        AArray.typeId() == QMetaType::QVariantList ? AArray.toList() : VariantArrayItems(AArray);
    std::vector<int32_t> Result(12, 0);
    for (size_t K = 0; K < Result.size() && K < size_t(Items.size()); ++K)
        Result[K] = Items[qsizetype(K)].toInt();
    return Result;
}

// Compares whole names, ignoring case. AList must not be null; the caller tests that before it
// asks.
bool Holds(const TStrings* AList, const String& AName)
{
    for (int I = 0; I < AList->Count(); ++I)
        if (AList->Strings(I).compare(AName, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Item K of a comma list, or the whole text when the list is too short: "A,B,C" with K = 1 gives
// "B", while "A" with K = 1 stays "A". A name shared by all wires of a one-line terminal thus
// survives the split. K must not be negative.
String CommaItem(const String& AText, int K)
{
    const QStringList Items = AText.split(u',');
    return Items.size() > K ? Items[K] : AText;
}

} // namespace

bool TPlanRun::IsStopped() const
{
    // A run's own callback replaces the thread-wide stop flag; the two are not combined.
    return Stopped ? Stopped() : ToolThreadsStopped();
}

void TPlanRun::Report(int AText, int ACount, int AWhat) const
{
    // Both numbers are tool string ids. The message reads as text, colon, count and noun, and
    // nothing is built when no progress callback is set.
    if (Progress)
        Progress(GetToolString(Word(AText)) + QStringLiteral(": ") + QString::number(ACount) +
                 u' ' + GetToolString(Word(AWhat)));
}

// Reading.

TKvnRawTermListData ReadRawTermList(TPlanHost& AHost, int AProjectHandle,
                                    const TCriteriasRec& ACriterias, bool AOncePerSignal,
                                    const TStrings* AIgnored, const TStrings* AIncluded,
                                    bool AShowSignalOnly, const TPlanRun& ARun)
{
    // Fetches the rows in one batch, decides per terminal which ones pass, then decodes the rows
    // of the terminals that are left. Throws ETools when the project handle is not known. When the
    // run is stopped, the rows decoded so far are still returned, so the result can be partial.
    TKvn& Kvn = AHost.Kvn();
    Kvn.CreateTermListEx((AOncePerSignal ? 4 : 0) + (AShowSignalOnly ? 8 : 0));
    // Constructed right after the list is created, so the list is freed on the normal return as
    // well as on the throws below.
    const TTermListGuard Guard(Kvn);
    const int Count = Kvn.GetTermListCount();
    const bool Found = Kvn.InProcess() ? bool(Kvn.GetProjectFromHandle(AProjectHandle))
                                       : !Kvn.GetProjectFromHandleBus(AProjectHandle).IsNil();
    if (!Found)
        throw ETools(QStringLiteral("ProjectHandle error"));

    std::vector<TPlanCallSpec> Calls;
    // A negative count would turn into a huge size_t, so it is clamped here and for Elements
    // below. The row loops simply do not run for it.
    Calls.reserve(size_t(std::max(0, Count)) * CallsPerRow);
    for (int Row = 0; Row < Count; ++Row) {
        Calls.push_back({"GetTermList", {Row}});
        for (int Kind : RowDataKinds)
            Calls.push_back({"GetTermListData", {Row, Kind}});
    }
    const std::vector<QVariantList> Out = RunHostCalls(Kvn, Calls);
    // AKind is the position in RowDataKinds, not the kind's number. Row 2 with position 3 reads
    // slot 2 * 8 + 1 + 3 = 20, the answer for kind 8.
    const auto Data = [&](int ARow, int AKind) -> const QVariantList& {
        return Out[size_t(ARow) * CallsPerRow + 1 + AKind];
    };

    // A missing or empty include list means no restriction by name, and then the full names are
    // not fetched at all.
    const bool Including = AIncluded && AIncluded->Count() > 0;
    std::vector<int32_t> Terminals;
    std::unordered_set<int32_t> Seen;
    std::vector<std::vector<int32_t>> Elements(size_t(std::max(0, Count)));
    for (int Row = 0; Row < Count; ++Row) {
        Elements[size_t(Row)] = RowElements(Out[size_t(Row) * CallsPerRow].value(0));
        const std::vector<int32_t>& E = Elements[size_t(Row)];
        // The row names its terminal once per side, in elements 4 and 6. The first is used unless
        // it is 0; the decoding loop below must choose the same way or the Kept test would miss
        // rows.
        const int32_t Terminal = E[4] != 0 ? E[4] : E[6];
        // A terminal with several connections has several rows, so its handle is collected once to
        // keep the name and filter reads down to one per terminal. The order of first appearance
        // is kept.
        if (Seen.insert(Terminal).second)
            Terminals.push_back(Terminal);
    }
    std::vector<int32_t> Candidates;
    const std::vector<String> Names = Including ? SymbolFullNames(Kvn, AHost.SourceDoc(), Terminals)
                                                : std::vector<String>(Terminals.size());
    for (size_t K = 0; K < Terminals.size(); ++K)
        if (!Including || Holds(AIncluded, Names[K]))
            Candidates.push_back(Terminals[K]);
    // Works on the candidate list itself, so Kept can be built from it only after this call.
    FilterSymbolHandles(Kvn, AHost.SourceDoc(), Candidates, ACriterias, AIgnored, AIncluded, false);
    const std::unordered_set<int32_t> Kept(Candidates.begin(), Candidates.end());

    TKvnRawTermListData Raw;
    for (int Row = 0; Row < Count && !ARun.IsStopped(); ++Row) {
        const std::vector<int32_t>& E = Elements[size_t(Row)];
        TKvnRawTermListDataItem R;
        R.TerminalH = E[4] != 0 ? E[4] : E[6];
        if (!Kept.count(R.TerminalH))
            continue;
        R.TerminalOutputConnIndex = E[5];
        R.ExtSymbolH = E[0];
        R.ExtSymbolConnIndex = E[1];
        R.ExtCableSymbolH = E[2];
        R.ExtCableWireIndex = E[3];
        R.TerminalInputConnIndex = E[7];
        R.IntCableSymbolH = E[8];
        R.IntCableWireIndex = E[9];
        R.IntSymbolH = E[10];
        R.IntSymbolConnIndex = E[11];
        R.ExtSignalH = Data(Row, 1).value(0).toInt();
        R.IntSignalH = Data(Row, 2).value(0).toInt();
        // A side without a symbol falls back to its signal. The pin index becomes -1 because the
        // row's index belonged to a symbol. If there is no signal either, the handle stays 0.
        if (R.ExtSymbolH == 0) {
            R.ExtSymbolH = R.ExtSignalH;
            R.ExtSymbolConnIndex = -1;
        }
        if (R.IntSymbolH == 0) {
            R.IntSymbolH = R.IntSignalH;
            R.IntSymbolConnIndex = -1;
        }
        // Must follow the signal fallback above: a wire ending at a signal has a symbol by now and
        // is no screen. With no internal symbol or signal, internal cable 57 and wire index 3, the
        // row is a screen; with wire index -1 it is not.
        R.CableWireIsScreen =
            (R.IntSymbolH == 0 && R.IntCableSymbolH != 0 && R.IntCableWireIndex != -1) ||
            (R.ExtSymbolH == 0 && R.ExtCableSymbolH != 0 && R.ExtCableWireIndex != -1);
        R.LaskeID = Data(Row, 4).value(0).toInt();
        R.ExtWireNoSymbolH = Data(Row, 0).value(0).toInt();
        R.ExtWireNoConnIndex = Data(Row, 0).value(1).toInt();
        R.IntWireNoSymbolH = Data(Row, 3).value(0).toInt();
        R.IntWireNoConnIndex = Data(Row, 3).value(1).toInt();
        R.ExtPartLineHandle = Data(Row, 5).value(0).toInt();
        R.IntPartLineHandle = Data(Row, 6).value(0).toInt();
        // Rows that lead from a terminal back to the same terminal are dropped.
        if (R.TerminalH != R.ExtSymbolH && R.TerminalH != R.IntSymbolH)
            Raw.push_back(R);
    }
    // Runs on the finished rows, because a screen row can stand before or after the other rows of
    // its cable.
    AssignScreenCableIds(Raw);
    MoveScreenRows(Raw);
    return Raw;
}

// Two passes: the first collects the cables found on screen rows, from both sides of the row, and
// the second marks the rows using them. BuildData copies the id into the cable symbol before it
// looks for an equal cable.
void AssignScreenCableIds(TKvnRawTermListData& ARaw)
{
    std::set<int32_t> Screens;
    for (const TKvnRawTermListDataItem& R : ARaw)
        if (R.CableWireIsScreen)
            for (int32_t H : {R.ExtCableSymbolH, R.IntCableSymbolH})
                if (H != 0)
                    Screens.insert(H);
    // Every row whose cable carries a screen takes that cable's handle as its id.
    for (TKvnRawTermListDataItem& R : ARaw) {
        // The external cable is taken when the row has one, otherwise the internal one. 0 is never
        // put into the set, so a row without a cable keeps its id as it was.
        const int32_t H = R.ExtCableSymbolH != 0 ? R.ExtCableSymbolH : R.IntCableSymbolH;
        if (Screens.count(H))
            R.CableUniqueID = H;
    }
}

// Brings a screen row directly behind the nearest earlier row that shares its cable on the same
// side; without such a row it stays where it is. The other rows keep their relative order.
void MoveScreenRows(TKvnRawTermListData& ARaw)
{
    for (size_t I = 0; I < ARaw.size(); ++I) {
        if (!ARaw[I].CableWireIsScreen)
            continue;
        for (size_t J = I; J-- > 0;) {
            const TKvnRawTermListDataItem& R = ARaw[J];
            // Handle 0 means no cable, so it has to be excluded; otherwise two rows without a
            // cable on that side would count as sharing one.
            if ((R.ExtCableSymbolH != 0 && R.ExtCableSymbolH == ARaw[I].ExtCableSymbolH) ||
                (R.IntCableSymbolH != 0 && R.IntCableSymbolH == ARaw[I].IntCableSymbolH)) {
                std::rotate(ARaw.begin() + std::ptrdiff_t(J + 1), ARaw.begin() + std::ptrdiff_t(I),
                            ARaw.begin() + std::ptrdiff_t(I + 1));
                break;
            }
        }
    }
}

// Building.

namespace {

// What one side knows about each raw row, with all three vectors indexed by row number. An empty
// name or a cable index of -1 means the row has none. The names link a row to its symbol after
// merging has removed list entries, when a stored list index would no longer fit.
struct TSideRows {
    std::vector<String> Names;
    std::vector<String> WireNoNames;
    std::vector<int> CableIndexes;
};

int32_t SymbolConnIndex(const TKvnRawTermListDataItem& R, bool AExternal)
{
    return AExternal ? R.ExtSymbolConnIndex : R.IntSymbolConnIndex;
}

// Indexes of the symbols in groups of equal SameSymbolKey, in list order.
std::vector<std::vector<int>> SameKeyGroups(const TKvnSymbolList& ASymbols)
{
    // Maps a key to its position in Groups. Group numbers stay valid because groups are only
    // appended.
    QHash<QString, size_t> Index;
    std::vector<std::vector<int>> Groups;
    for (int I = 0; I < ASymbols.Count(); ++I) {
        const String Key = SameSymbolKey(*ASymbols[I]);
        auto It = Index.constFind(Key);
        if (It == Index.constEnd()) {
            It = Index.insert(Key, Groups.size());
            Groups.emplace_back();
        }
        Groups[*It].push_back(I);
    }
    return Groups;
}

// The symbols that must not be merged: of one-line rows; terminals of other handles; power
// rails; three or more copies at one pin. Only symbols of one key group can be the same symbol,
// so the pairwise rule runs within the groups.
std::set<int> SeparateSymbolIndexes(const TKvnSymbolList& ASymbols,
                                    const std::vector<std::vector<int>>& AGroups,
                                    const TKvnRawTermListData& ARaw, bool AExternal)
{
    // Relies on SourceItemIndex naming the raw row of each symbol, and on OneLineWireIndex being
    // set in those rows already. The result holds indexes into ASymbols, so it is valid only until
    // the list is changed.
    std::set<int> Keep;
    const auto Row = [&](int I) -> const TKvnRawTermListDataItem& {
        return ARaw[size_t(ASymbols[I]->SourceItemIndex)];
    };
    const auto OneLine = [&](int I) { return Row(I).OneLineWireIndex != -1; };
    std::vector<int> Terminals, Rails;
    std::set<int32_t> TerminalHandles;
    for (int I = 0; I < ASymbols.Count(); ++I) {
        if (OneLine(I)) {
            Keep.insert(I);
        } else if (ASymbols[I]->IsTerminalSymbol()) {
            Terminals.push_back(I);
            TerminalHandles.insert(ASymbols[I]->Handle());
        }
        if (ASymbols[I]->IsPowerrailSymbol())
            Rails.push_back(I);
    }
    // As soon as two different terminal handles occur, none of the collected terminals is merged,
    // not even copies of the same handle. With handles 40, 40 and 41, all three stay.
    if (TerminalHandles.size() > 1)
        Keep.insert(Terminals.begin(), Terminals.end());
    // A power rail pairs with every later one while it is not of a one-line row itself.
    bool EarlierPlain = false;
    for (size_t K = 0; K < Rails.size(); ++K) {
        // A rail stays separate when an ordinary rail stands before it, or when it is ordinary
        // itself and another follows. Two ordinary rails are both kept; a single one is not added
        // here.
        if (EarlierPlain || (!OneLine(Rails[K]) && K + 1 < Rails.size()))
            Keep.insert(Rails[K]);
        EarlierPlain = EarlierPlain || !OneLine(Rails[K]);
    }
    // Such pairs are dealt with by the terminal and rail rules above, so they must not start a
    // triple here. They can still count as its third copy.
    const auto PairedElsewhere = [&](int I, int K) {
        const TKvnSymbol& A = *ASymbols[I];
        const TKvnSymbol& B = *ASymbols[K];
        return (A.IsTerminalSymbol() && B.IsTerminalSymbol() && !OneLine(K)) ||
               (A.IsPowerrailSymbol() && B.IsPowerrailSymbol());
    };
    // Three copies at one pin: i with a later k (not paired above) and a later m, all at i's pin.
    for (const std::vector<int>& G : AGroups)
        for (size_t A = 0; A < G.size(); ++A) {
            const int I = G[A];
            if (OneLine(I))
                continue;
            const int32_t Pin = SymbolConnIndex(Row(I), AExternal);
            std::vector<std::pair<int, bool>> AtPin; // (index, may be k)
            for (size_t B = A + 1; B < G.size(); ++B) {
                const int K = G[B];
                if (SymbolConnIndex(Row(K), AExternal) == Pin &&
                    ASymbols[I]->IsSameSymbol(*ASymbols[K]))
                    AtPin.push_back({K, !PairedElsewhere(I, K)});
            }
            const auto FirstK =
                std::find_if(AtPin.begin(), AtPin.end(), [](const auto& P) { return P.second; });
            // Fewer than two copies from FirstK on means no triple. Equal symbols 2 and 5 at one
            // pin give the single entry 5, and the pair remains free to merge.
            if (FirstK == AtPin.end() || FirstK + 1 == AtPin.end())
                continue;
            Keep.insert(I);
            // Entries before FirstK are pairs handled elsewhere and are left out; FirstK and what
            // follows are kept. For equal symbols 2, 5 and 9 at one pin, this adds 5 and 9 to the
            // 2 inserted above.
            for (auto It = AtPin.begin(); It != AtPin.end(); ++It)
                if (It > FirstK || (It->second && It + 1 != AtPin.end()))
                    Keep.insert(It->first);
        }
    return Keep;
}

// Merges the rows' copies of one symbol and makes equal component names unique ("K1---0").
void ResolveDuplicateSymbols(TKvnSymbolList& ASymbols, std::vector<String>& ANames,
                             const TKvnRawTermListData& ARaw, bool AExternal)
{
    // Groups and Keep hold list indexes, so both are worked out before anything is deleted.
    // Afterwards symbols are tracked by pointer, and rows by SourceItemIndex.
    const std::vector<std::vector<int>> Groups = SameKeyGroups(ASymbols);
    const std::set<int> Keep = SeparateSymbolIndexes(ASymbols, Groups, ARaw, AExternal);
    std::vector<size_t> GroupOf(size_t(ASymbols.Count()));
    for (size_t G = 0; G < Groups.size(); ++G)
        for (int I : Groups[G])
            GroupOf[size_t(I)] = G;
    // Per group the kept symbols, latest kept first, with the rows of their duplicates.
    std::vector<std::vector<std::pair<TKvnSymbol*, std::vector<int>>>> Kept(Groups.size());
    std::unordered_set<TKvnSymbol*> Gone;
    // Walks backwards, so the latest copy survives and earlier ones fold into it. With equal
    // symbols at 1 and 4 and neither in Keep, 4 is stored first, then 1 is found equal, its row is
    // noted under 4 and the symbol is marked for removal.
    for (int I = ASymbols.Count(); I-- > 0;) {
        TKvnSymbol* X = ASymbols[I];
        auto& InGroup = Kept[GroupOf[size_t(I)]];
        // The search starts with the entry added last, which is the surviving symbol closest
        // behind X in the list.
        auto Same = std::find_if(InGroup.rbegin(), InGroup.rend(),
                                 [&](const auto& Y) { return Y.first->IsSameSymbol(*X); });
        // Keep stops a symbol from being folded into another, but it can still take in earlier
        // copies itself.
        if (Same != InGroup.rend() && !Keep.count(I)) {
            Same->second.push_back(X->SourceItemIndex);
            Gone.insert(X);
        } else {
            InGroup.push_back({X, {}});
        }
    }
    std::unordered_map<TKvnSymbol*, std::vector<int>> DuplicateRows;
    for (auto& InGroup : Kept)
        for (auto& [S, Rows] : InGroup)
            DuplicateRows[S] = std::move(Rows);
    // Deleting from the end leaves the indexes still to be visited unchanged.
    for (int I = ASymbols.Count(); I-- > 0;)
        if (Gone.count(ASymbols[I]))
            ASymbols.Delete(I);

    // The rows of merged copies have to get the new name too, because AddTermConnection finds the
    // symbol through the row's name and throws when it is not in the list.
    const auto Rename = [&](TKvnSymbol* S, const String& AName) {
        S->ComponentName = AName;
        ANames[size_t(S->SourceItemIndex)] = AName;
        for (int Row : DuplicateRows[S])
            ANames[size_t(Row)] = AName;
    };
    QHash<QString, std::vector<TKvnSymbol*>> ByName;
    // A hash has no dependable order, so the names are remembered by first appearance.
    std::vector<QString> Order;
    for (TKvnSymbol* S : ASymbols.Symbols()) {
        auto& List = ByName[S->ComponentName];
        if (List.empty())
            Order.push_back(S->ComponentName);
        List.push_back(S);
    }
    for (const QString& Name : Order) {
        const std::vector<TKvnSymbol*>& Same = ByName[Name];
        // Names held by one symbol stay as they are, and so do names that already carry the
        // separator. Three different symbols called "K1" become "K1---0", "K1---1" and "K1---2" in
        // list order.
        if (Same.size() < 2 || Name.contains(QStringLiteral("---")))
            continue;
        for (size_t K = 0; K < Same.size(); ++K)
            Rename(Same[K], Name + QStringLiteral("---") + QString::number(K));
    }
}

// Appends one side of one raw row as a connection. The symbol is looked up by its name after
// merging, the cable by the index stored when it was added. ResolveDuplicateSymbols must therefore
// have run, and the cable list must not be reordered in between.
void AddTermConnection(TPlanHost& AHost, TKvnConnectionList& AList, TKvnSymbolList& ASymbols,
                       TKvnSymbolList& AWireNos, bool AExternal, int ACableIndex,
                       const String& AWireNoName, const String& ASymbolName,
                       const TKvnRawTermListDataItem& R)
{
    const int32_t Cable = AExternal ? R.ExtCableSymbolH : R.IntCableSymbolH;
    const int32_t Wire = AExternal ? R.ExtCableWireIndex : R.IntCableWireIndex;
    const int32_t Symbol = AExternal ? R.ExtSymbolH : R.IntSymbolH;
    String WireName;
    if (Cable != 0) {
        const std::vector<String>& Pins = AHost.ReadSymbol(Cable).PinNames;
        // The wire index can be -1 or lie beyond the cable's pins; the wire name then stays empty.
        if (Wire >= 0 && Wire < int32_t(Pins.size()))
            WireName = Pins[size_t(Wire)];
    }
    auto C = std::make_unique<TKvnConnection>();
    C->IsScreen = R.CableWireIsScreen;
    // A screen row may have no symbol on this side. The connection is still added, without symbol
    // and pin index.
    if (Symbol != 0) {
        C->ConnectedSymbolIndex = ASymbols.FindByComponentName(ASymbolName);
        if (C->ConnectedSymbolIndex == -1)
            throw Exception(QStringLiteral("Unable to resolve connection to component ") +
                            ASymbolName);
        C->SymbolPinIndex = SymbolConnIndex(R, AExternal);
    }
    C->WireNoSymbolIndex = (AExternal ? R.ExtWireNoSymbolH : R.IntWireNoSymbolH) != 0
                               ? AWireNos.FindByName(AWireNoName)
                               : -1;
    if (Cable != 0) {
        C->CableSymbolIndex = ACableIndex;
        C->CableWireName = WireName;
    }
    C->PartLineTexts =
        ReadPartLineTexts(AHost, AExternal ? R.ExtPartLineHandle : R.IntPartLineHandle);
    // From the terminal's point of view its output pin faces the external side and its input pin
    // the internal side.
    C->TermPinIndex = AExternal ? R.TerminalOutputConnIndex : R.TerminalInputConnIndex;
    C->OutputStatus = AExternal ? TKvnOutputStatus::osOutput : TKvnOutputStatus::osInput;
    AList.push_back(std::move(C));
}

// With AOwnName each pin picks item K from its own name; without it all pins get item K of AText.
// A null symbol is skipped, which lets callers pass the result of At directly.
void RenamePins(TKvnSymbol* S, const String& AText, int K, bool AOwnName)
{
    if (!S)
        return;
    for (TKvnSymConnPoint& P : S->ConnectionsPoints().Items)
        P.Name = CommaItem(AOwnName ? P.Name : AText, K);
}

// Turns "not found" indexes such as -1 into null instead of an access outside the list.
TKvnSymbol* At(const TKvnSymbolList& AList, int AIndex)
{
    return AIndex >= 0 && AIndex < AList.Count() ? AList[AIndex] : nullptr;
}

// Narrows a one-line terminal to the single wire APin. Its position K in the terminal's comma list
// selects the matching item on both sides: with "1,2,3" and APin "2", K is 1, and a symbol pin
// named "A,B,C" becomes "B". Nothing changes when APin is not in the list. The terminal must have
// at least one pin.
void ApplyOneLinePinName(TKvnTerminalPlanData& AData, TKvnTerminalListItem& AItem,
                         const String& APin, const String& AIntCable, const String& AExtCable)
{
    TKvnSymbolConnPointList& Pins = AItem.Terminal->ConnectionsPoints();
    // Taken before the loop below, which overwrites the comma list it is searched in.
    const int K = int(Pins[0].Name.split(u',').indexOf(APin));
    if (K < 0)
        return;
    for (TKvnSymConnPoint& P : Pins.Items)
        P.Name = APin;
    for (bool External : {true, false}) {
        TKvnSymbolList& Cables = External ? *AData.ExternalCables : *AData.InternalCables;
        TKvnSymbolList& WireNos = External ? *AData.ExternalWireNos : *AData.InternalWireNos;
        for (auto& C : External ? AItem.ExternalConnections : AItem.InternalConnections) {
            RenamePins(At(AData.Symbols(External), C->ConnectedSymbolIndex), {}, K, true);
            // Cable pins are set from the wire name recorded for the row, not from their present
            // names: equal cables are shared between rows, and an earlier row may already have cut
            // the list down.
            RenamePins(At(Cables, C->CableSymbolIndex), External ? AExtCable : AIntCable, K, false);
            // Has to come after the cable's pins were renamed.
            C->UpdateCableWireName(Cables);
            RenamePins(At(WireNos, C->WireNoSymbolIndex), {}, K, true);
        }
    }
}

void DistributeOneLineNames(TKvnTerminalPlanData& AData)
{
    TStringList Names, Pins;
    for (const auto& Item : AData.TerminalList->Items) {
        Names.Add(Item->Terminal->Name());
        TKvnSymbolConnPointList& P = Item->Terminal->ConnectionsPoints();
        Pins.Add(P.Count() ? P[0].Name : String());
    }
    DistributeCommaPinNames(Names, Pins);
    for (int I = 0; I < AData.TerminalList->Count(); ++I) {
        TKvnTerminalListItem& Item = (*AData.TerminalList)[I];
        if (Item.OneLineWireIndex == -1 || Item.Terminal->ConnectionsPoints().Count() == 0)
            continue;
        // Copies, not references: the connection's wire name is updated while ApplyOneLinePinName
        // still needs the full comma list for further connections. The first connection's name
        // serves for the whole side.
        const String Ext = Item.ExternalConnections.empty()
                               ? String()
                               : Item.ExternalConnections[0]->CableWireName;
        const String Int = Item.InternalConnections.empty()
                               ? String()
                               : Item.InternalConnections[0]->CableWireName;
        ApplyOneLinePinName(AData, Item, Pins.Strings(I), Int, Ext);
    }
}

// Returns null when the run is stopped while symbols are being collected. ARaw is changed, since
// the one-line indexes are written into it. ASide leaves out the lists and connections of the side
// not wanted.
std::unique_ptr<TKvnTerminalPlanData> BuildData(TPlanHost& AHost, TKvnRawTermListData& ARaw,
                                                TExtInt ASide, const TPlanRun& ARun)
{
    const bool Ext = ASide != eiInternal, Int = ASide != eiExternal;
    std::vector<int32_t> Handles;
    // Reads ahead everything the later single reads will ask for, so that those are answered from
    // the host's cache.
    for (const TKvnRawTermListDataItem& R : ARaw)
        Handles.insert(Handles.end(), {R.TerminalH, R.ExtSymbolH, R.IntSymbolH, R.ExtWireNoSymbolH,
                                       R.IntWireNoSymbolH, R.ExtCableSymbolH, R.IntCableSymbolH});
    AHost.PrefetchSymbols(Handles);

    int Counter = 0;
    for (size_t I = 0; I < ARaw.size(); ++I) {
        TKvnRawTermListDataItem& R = ARaw[I];
        const std::vector<String>& TermPins = AHost.ReadSymbol(R.TerminalH).PinNames;
        // A comma in the first pin name marks a terminal that stands for several wires in one
        // line. Its consecutive rows are numbered from 0: three rows of a terminal "1,2,3" get 0,
        // 1, 2, and a following terminal "1,2" starts again at 0. Rows of ordinary terminals reset
        // the counter.
        if (!TermPins.empty() && TermPins[0].contains(u',')) {
            if (I > 0 && ARaw[I - 1].TerminalH != R.TerminalH)
                Counter = 0;
            R.OneLineWireIndex = Counter++;
        } else {
            Counter = 0;
        }
    }

    auto Data = std::make_unique<TKvnTerminalPlanData>();
    const size_t N = ARaw.size();
    TSideRows ExtRows{std::vector<String>(N), std::vector<String>(N), std::vector<int>(N, -1)};
    TSideRows IntRows = ExtRows;
    // Adds a symbol for each row even if an equal one is there already; merging is left to
    // ResolveDuplicateSymbols, whose rules need to see all copies with their rows.
    const auto AddSymbol = [&](TKvnSymbolList& AList, int32_t AHandle, int ARow, TSideRows& ARows) {
        std::unique_ptr<TKvnSymbol> S = CreateKvnSymbol(AHost, -1, AHandle);
        S->SourceItemIndex = ARow;
        S->ComponentName = S->Name();
        ARows.Names[size_t(ARow)] = S->ComponentName;
        AList.Add(std::move(S));
    };
    // Wire numbers are merged at once and found again by name, so an equal one is simply dropped
    // here while the row still records its name.
    const auto AddWireNo = [&](TKvnSymbolList& AList, int32_t AHandle, int ARow, TSideRows& ARows) {
        std::unique_ptr<TKvnSymbol> S = CreateKvnSymbol(AHost, -1, AHandle);
        ARows.WireNoNames[size_t(ARow)] = S->Name();
        if (AList.FindEqual(*S) == -1)
            AList.Add(std::move(S));
    };
    const auto AddCable = [&](TKvnSymbolList& AList, int32_t AHandle, int ARow, TSideRows& ARows) {
        std::unique_ptr<TKvnSymbol> S = CreateKvnSymbol(AHost, -1, AHandle);
        // Set before FindEqual, so that the cable is complete when it is compared.
        S->UniqueID = ARaw[size_t(ARow)].CableUniqueID;
        int Index = AList.FindEqual(*S);
        if (Index == -1)
            Index = AList.Add(std::move(S));
        ARows.CableIndexes[size_t(ARow)] = Index;
    };
    for (int Row = 0; Row < int(N); ++Row) {
        // Leaving here frees the lists built so far through their owning pointers.
        if (ARun.IsStopped())
            return nullptr;
        const TKvnRawTermListDataItem& R = ARaw[size_t(Row)];
        if (Int && R.IntSymbolH != 0)
            AddSymbol(*Data->InternalSymbols, R.IntSymbolH, Row, IntRows);
        if (Ext && R.ExtSymbolH != 0)
            AddSymbol(*Data->ExternalSymbols, R.ExtSymbolH, Row, ExtRows);
        if (Ext && R.ExtWireNoSymbolH != 0)
            AddWireNo(*Data->ExternalWireNos, R.ExtWireNoSymbolH, Row, ExtRows);
        if (Int && R.IntWireNoSymbolH != 0)
            AddWireNo(*Data->InternalWireNos, R.IntWireNoSymbolH, Row, IntRows);
        if (Ext && R.ExtCableSymbolH != 0)
            AddCable(*Data->ExternalCables, R.ExtCableSymbolH, Row, ExtRows);
        if (Int && R.IntCableSymbolH != 0)
            AddCable(*Data->InternalCables, R.IntCableSymbolH, Row, IntRows);
        const int Made = Data->ExternalSymbols->Count() + Data->InternalSymbols->Count();
        if (Row % 20 == 0 && Made > 0)
            ARun.Report(TextGettingTerminalsData, Made, TextSymbols);
    }
    // Needs the complete symbol lists, and must come before the connections because it removes
    // symbols and changes the names in the row tables.
    ResolveDuplicateSymbols(*Data->ExternalSymbols, ExtRows.Names, ARaw, true);
    ResolveDuplicateSymbols(*Data->InternalSymbols, IntRows.Names, ARaw, false);

    std::vector<int32_t> PartLines;
    for (const TKvnRawTermListDataItem& R : ARaw)
        PartLines.insert(PartLines.end(), {R.ExtPartLineHandle, R.IntPartLineHandle});
    AHost.PrefetchPartLineTexts(PartLines);

    std::vector<std::unique_ptr<TKvnTerminalSymbol>> Terminals;
    for (int Row = 0; Row < int(N); ++Row) {
        Terminals.push_back(CreateKvnTerminalSymbol(AHost, -1, ARaw[size_t(Row)].TerminalH));
        Terminals.back()->SourceItemIndex = Row;
        if (Row % 10 == 0)
            ARun.Report(TextGettingTerminalsData, Row + 1, TextTerminals);
    }
    TKvnTerminalList& List = *Data->TerminalList;
    // Narrows the IsSameTerm comparison to items with an equal key instead of the whole terminal
    // list.
    QHash<QString, std::vector<int>> ItemsByKey;
    for (int Row = 0; Row < int(N); ++Row) {
        const TKvnRawTermListDataItem& R = ARaw[size_t(Row)];
        std::unique_ptr<TKvnTerminalSymbol>& Terminal = Terminals[size_t(Row)];
        const String Key = SameSymbolKey(*Terminal);
        int J = -1;
        for (int K : ItemsByKey.value(Key))
            if (List[K].IsSameTerm(*Terminal)) {
                J = K;
                break;
            }
        // A one-line row gets an item of its own even when the terminal is there already, because
        // each of its rows stands for a different wire.
        if (J == -1 || R.OneLineWireIndex != -1) {
            auto Item = std::make_unique<TKvnTerminalListItem>();
            Item->Terminal = std::move(Terminal);
            List.Items.push_back(std::move(Item));
            J = List.Count() - 1;
            ItemsByKey[Key].push_back(J);
        } else {
            Terminal.reset();
        }
        TKvnTerminalListItem& Item = List[J];
        // Set for each row, so with several rows on one item the last row's values stay. A LaskeID
        // of 0 is stored as -1.
        Item.OneLineWireIndex = R.OneLineWireIndex;
        Item.LaskeID = R.LaskeID != 0 ? R.LaskeID : -1;
        // A screen row has no symbol on its open side, so the screen flag lets it through as well.
        if (Ext && (R.ExtSymbolH != 0 || R.CableWireIsScreen))
            AddTermConnection(AHost, Item.ExternalConnections, *Data->ExternalSymbols,
                              *Data->ExternalWireNos, true, ExtRows.CableIndexes[size_t(Row)],
                              ExtRows.WireNoNames[size_t(Row)], ExtRows.Names[size_t(Row)], R);
        if (Int && (R.IntSymbolH != 0 || R.CableWireIsScreen))
            AddTermConnection(AHost, Item.InternalConnections, *Data->InternalSymbols,
                              *Data->InternalWireNos, false, IntRows.CableIndexes[size_t(Row)],
                              IntRows.WireNoNames[size_t(Row)], IntRows.Names[size_t(Row)], R);
    }
    // Comes last because it works through the finished connections and their indexes.
    DistributeOneLineNames(*Data);
    if (DebugSwitches().ShowList)
        ShowPlanDataTree(*Data, ARun.Synchronize);
    return Data;
}

} // namespace

std::unique_ptr<TPartLineTexts> ReadPartLineTexts(TPlanHost& AHost, int32_t AHandle)
{
    // Answers in three ways: a copy of texts read ahead; null for a handle already known to have
    // none; otherwise an in-process read through the source document. Null also stands for handle
    // 0, no source document, or a handle without a line or texts.
    bool Known = false;
    if (const TPartLineTexts* Read = AHost.PrefetchedPartLineTexts(AHandle, Known))
        return std::make_unique<TPartLineTexts>(*Read);
    if (Known || AHandle == 0 || !AHost.SourceDoc())
        return nullptr;
    const kvn::KvnPtr<kvn::IKvnDrawing> Drawing =
        kvn::safe::IKvnDocument(AHost.SourceDoc()).Get_Drawing();
    const kvn::KvnPtr<kvn::IKvnLine> Line =
        Drawing ? kvn::safe::IKvnDrawing(Drawing).GetLineFromHandle(-1, AHandle)
                : kvn::KvnPtr<kvn::IKvnLine>();
    const kvn::KvnPtr<kvn::IKvnLineTexts> Texts =
        Line ? kvn::safe::IKvnLine(Line).Get_LineTexts() : kvn::KvnPtr<kvn::IKvnLineTexts>();
    if (!Texts)
        return nullptr;
    const kvn::safe::IKvnLineTexts T(Texts);
    // A text object that is absent gives an empty string, so a line with only some of its texts
    // still yields a result.
    const auto TextOf = [](const auto& APtr) {
        return APtr ? kvn::safe::IKvnText(APtr.template Query<kvn::IKvnText>()).Get_Text()
                    : String();
    };
    auto Result = std::make_unique<TPartLineTexts>();
    Result->NameText = TextOf(T.Get_NameText());
    Result->Articletext = TextOf(T.Get_ArticleText());
    Result->TypeText = TextOf(T.Get_TypeText());
    Result->FunctionText = TextOf(T.Get_FunctionText());
    return Result;
}

void TPlanHost::PrefetchPartLineTexts(const std::vector<int32_t>& AHandles)
{
    std::vector<int32_t> Wanted;
    std::unordered_set<int32_t> Seen;
    // Skips handle 0, handles answered before and repeats within the list, so nothing is asked
    // twice.
    for (int32_t H : AHandles)
        if (H != 0 && !FPartLineTexts.count(H) && Seen.insert(H).second)
            Wanted.push_back(H);
    if (Wanted.empty() || !FKvn.ApplicationBus())
        return;
    // Read has one entry per entry of Wanted. Null entries are stored too: they mark a handle as
    // known to have no texts.
    std::vector<std::unique_ptr<TPartLineTexts>> Read = ReadPartLineTextsOf(*this, Wanted);
    for (size_t K = 0; K < Wanted.size(); ++K)
        FPartLineTexts[Wanted[K]] = std::move(Read[K]);
}

// The result alone cannot tell "not read yet" from "read, but no texts", as both give null. AKnown
// makes that difference.
const TPartLineTexts* TPlanHost::PrefetchedPartLineTexts(int32_t AHandle, bool& AKnown) const
{
    const auto It = FPartLineTexts.find(AHandle);
    AKnown = It != FPartLineTexts.end();
    return AKnown ? It->second.get() : nullptr;
}

std::vector<std::unique_ptr<TPartLineTexts>>
ReadPartLineTextsOf(TPlanHost& AHost, const std::vector<int32_t>& AHandles)
{
    // The result has the length and order of AHandles, with null where there are no texts. In
    // process the lines are read one by one; over the bus the lines, text sets, text objects and
    // strings are fetched in four passes, each needing the finished answers of the one before.
    std::vector<std::unique_ptr<TPartLineTexts>> Result(AHandles.size());
    const kvn::bus::IKvnApplicationProxy* App = AHost.Kvn().ApplicationBus();
    if (!App || AHost.SourceDoc()) {
        for (size_t K = 0; K < AHandles.size(); ++K)
            Result[K] = ReadPartLineTexts(AHost, AHandles[K]);
        return Result;
    }
    namespace bus = kvn::bus;
    if (AHost.SourceProject() == 0 ||
        std::none_of(AHandles.begin(), AHandles.end(), [](int32_t H) { return H != 0; }))
        return Result;
    const bus::TKvnBusObject Doc = AHost.Kvn().GetProjectFromHandleBus(AHost.SourceProject());
    if (Doc.IsNil())
        return Result;
    const bus::IKvnDrawingProxy Drawing(bus::IKvnDocumentProxy(Doc).Get_Drawing());
    // One step for every item of the list, sent a window at a time: each step a few waits. Only
    // the look-up of the lines takes a failure for "no line"; a failing text read raises.
    const auto Step = [](std::vector<bus::TKvnBusObject>& AItems, auto&& ASend,
                         bool AFailureIsNone = false) {
        for (size_t Start = 0; Start < AItems.size(); Start += size_t(KvnBulkWindow)) {
            const size_t End = std::min(AItems.size(), Start + size_t(KvnBulkWindow));
            std::vector<std::pair<size_t, bus::TBusPending<bus::TKvnBusObject>>> Open;
            for (size_t K = Start; K < End; ++K)
                if (std::optional<bus::TBusPending<bus::TKvnBusObject>> Call = ASend(K))
                    Open.emplace_back(K, std::move(*Call));
            for (auto& [K, Call] : Open) {
                try {
                    AItems[K] = Call.Result();
                } catch (const std::exception&) {
                    if (!AFailureIsNone)
                        throw;
                    // A handle that names no line gives no texts.
                    AItems[K] = bus::TKvnBusObject();
                }
            }
        }
    };
    using TPending = std::optional<bus::TBusPending<bus::TKvnBusObject>>;
    std::vector<bus::TKvnBusObject> Lines(AHandles.size());
    Step(
        Lines,
        [&](size_t K) -> TPending {
            // An empty optional sends nothing and leaves the item nil, so a gap carries through
            // the later steps without further calls.
            if (AHandles[K] == 0)
                return std::nullopt;
            return Drawing.Send_GetLineFromHandle(-1, AHandles[K]);
        },
        true);
    std::vector<bus::TKvnBusObject> Texts(Lines.size());
    Step(Texts, [&](size_t K) -> TPending {
        if (Lines[K].IsNil())
            return std::nullopt;
        return bus::IKvnLineProxy(Lines[K]).Send_Get_LineTexts();
    });
    // Name, article, type and function text of each line, then their strings.
    std::vector<bus::TKvnBusObject> Parts(Texts.size() * 4);
    Step(Parts, [&](size_t K) -> TPending {
        const bus::TKvnBusObject& T = Texts[K / 4];
        if (T.IsNil())
            return std::nullopt;
        const bus::IKvnLineTextsProxy L(T);
        switch (K % 4) {
        case 0:
            return L.Send_Get_NameText();
        case 1:
            return L.Send_Get_ArticleText();
        case 2:
            return L.Send_Get_TypeText();
        default:
            return L.Send_Get_FunctionText();
        }
    });
    // Slots whose text object is nil are not asked for and remain empty strings.
    std::vector<String> Strings(Parts.size());
    for (size_t Start = 0; Start < Parts.size(); Start += size_t(KvnBulkWindow)) {
        const size_t End = std::min(Parts.size(), Start + size_t(KvnBulkWindow));
        std::vector<std::pair<size_t, bus::TBusPending<QString>>> Open;
        for (size_t K = Start; K < End; ++K)
            if (!Parts[K].IsNil())
                Open.emplace_back(K, bus::IKvnTextProxy(Parts[K]).Send_Get_Text());
        for (auto& [K, Call] : Open)
            Strings[K] = Call.Result();
    }
    for (size_t K = 0; K < Texts.size(); ++K) {
        if (Texts[K].IsNil())
            continue;
        Result[K] = std::make_unique<TPartLineTexts>();
        Result[K]->NameText = Strings[K * 4];
        Result[K]->Articletext = Strings[K * 4 + 1];
        Result[K]->TypeText = Strings[K * 4 + 2];
        Result[K]->FunctionText = Strings[K * 4 + 3];
    }
    return Result;
}

std::unique_ptr<TKvnTerminalPlanData> BuildTerminalPlanData(TPlanHost& AHost,
                                                            TKvnRawTermListData& ARaw,
                                                            TExtInt ASide, const TPlanRun& ARun)
{
    // Handlers are tried in order, so the two exceptions that must keep their type stand before
    // the general one. Other exceptions reach the caller as ETools with the same message.
    try {
        return BuildData(AHost, ARaw, ASide, ARun);
    } catch (const EAbort&) {
        throw;
    } catch (const ETools&) {
        throw;
    } catch (const std::exception& E) {
        // What was built is gone with the unwinding; the caller learns why.
        throw ETools(QString::fromUtf8(E.what()));
    }
}

std::unique_ptr<TKvnTerminalPlanData>
CreateTerminalPlanData(TPlanHost& AHost, const TFilterRec& AFilter, bool AOncePerSignal,
                       bool AOncePerSignalShowSignal, TExtInt AExtInt, const TPlanRun& ARun)
{
    // Reads the active project. The result is null if the run was stopped while rows were being
    // turned into symbols.
    const int Project = AHost.Kvn().GetActiveProject();
    TKvnRawTermListData Raw =
        ReadRawTermList(AHost, Project, AFilter.Criterias, AOncePerSignal, AFilter.Ignored,
                        AFilter.Included, AOncePerSignalShowSignal, ARun);
    return BuildTerminalPlanData(AHost, Raw, AExtInt, ARun);
}

// Sorts AList in place and returns, for each new position, the index the entry had before. Empty
// entries are not sorted but keep their positions: "b", "", "a" becomes "a", "", "b" with the
// order 2, 1, 0.
TIntList CreateSortOrderList(TStringList& AList)
{
    std::vector<std::pair<String, int>> Sorted;
    std::vector<int> Empty;
    for (int I = 0; I < AList.Count(); ++I) {
        if (AList.Strings(I).isEmpty())
            Empty.push_back(I);
        else
            Sorted.push_back({AList.Strings(I), I});
    }
    // Stable, so entries that compare equal keep their earlier order.
    std::stable_sort(Sorted.begin(), Sorted.end(), [&](const auto& A, const auto& B) {
        return AList.CompareStrings(A.first, B.first) < 0;
    });
    // The indexes are in ascending order, so each empty entry lands exactly on its old position; a
    // later insertion cannot push it further.
    for (int Index : Empty)
        Sorted.insert(Sorted.begin() +
                          std::min<std::ptrdiff_t>(Index, std::ptrdiff_t(Sorted.size())),
                      {String(), Index});
    AList.Clear();
    TIntList Order;
    for (const auto& [Text, Index] : Sorted) {
        AList.Add(Text);
        Order.Add(Index);
    }
    return Order;
}

TPlanTreeNode CreateTree(TKvnSymbol& ASymbol, const String& AName)
{
    // The node carries the symbol's address and does not own it, so the tree may be used only
    // while the symbol lives.
    TPlanTreeNode Node{AName, {}, &ASymbol};
    for (const TKvnSymConnPoint& P : ASymbol.ConnectionsPoints().Items)
        Node.Children.push_back({P.Name, {}});
    return Node;
}

TPlanTreeNode CreateTree(const TKvnSymbolList& AList, const String& AName)
{
    TPlanTreeNode Node{AName, {}};
    for (TKvnSymbol* S : AList.Symbols())
        Node.Children.push_back(CreateTree(*S, S->ComponentName));
    return Node;
}

TPlanTreeNode CreateTree(const TKvnConnectionList& AList, const String& AName)
{
    TPlanTreeNode Node{AName, {}};
    for (const auto& C : AList)
        Node.Children.push_back(
            {QStringLiteral("Symbol Index:") + QString::number(C->ConnectedSymbolIndex), {}});
    return Node;
}

TPlanTreeNode CreateTree(const TKvnTerminalListItem& AItem, const String& AName)
{
    TPlanTreeNode Node{AName, {}, AItem.Terminal.get()};
    Node.Children.push_back(
        CreateTree(AItem.ExternalConnections, QStringLiteral("ExternalConnections")));
    Node.Children.push_back(
        CreateTree(AItem.InternalConnections, QStringLiteral("InternalConnections")));
    return Node;
}

TPlanTreeNode CreateTree(const TKvnTerminalList& AList, const String& AName)
{
    TPlanTreeNode Node{AName, {}};
    for (const auto& Item : AList.Items) {
        TKvnSymbolConnPointList& Pins = Item->Terminal->ConnectionsPoints();
        // A terminal without pins is labelled with its name and an empty pin part.
        Node.Children.push_back(CreateTree(*Item, Item->Terminal->Name() + QStringLiteral(" : ") +
                                                      (Pins.Count() ? Pins[0].Name : String())));
    }
    return Node;
}

// Wire numbers and cables are left out of the tree.
TPlanTreeNode CreateTree(const TKvnTerminalPlanData& AData)
{
    TPlanTreeNode Root{QStringLiteral("TKvnTerminalPlanData"), {}};
    Root.Children.push_back(CreateTree(*AData.ExternalSymbols, QStringLiteral("ExternalSymbols")));
    Root.Children.push_back(CreateTree(*AData.InternalSymbols, QStringLiteral("InternalSymbols")));
    Root.Children.push_back(CreateTree(*AData.TerminalList, QStringLiteral("Terminals")));
    return Root;
}

// Returns a routine that is called once per round: true asks for a further round, false ends it.
// It holds references to ARounds, AHost and AOut, which must outlive it. AOut gets one quantity
// per handle in the same order; a symbol that is not found or does not answer GetQuantity raises
// instead of leaving a gap.
TRoundRoutine CableQuantitiesSteps(TCallRounds& ARounds, TPlanHost& AHost,
                                   std::vector<int32_t> AHandles, std::vector<double>& AOut)
{
    namespace bus = kvn::bus;
    struct TState {
        int Stage = 0;
        std::vector<bus::TBusPending<bus::TKvnBusObject>> Symbols;
        std::vector<bus::TBusPending<QVariantList>> Values;
    };
    // Kept outside the routine's own captures, so the stage and the pending answers last from one
    // call to the next.
    auto State = std::make_shared<TState>();
    return [&ARounds, &AHost, Handles = std::move(AHandles), &AOut, State]() -> bool {
        const QString Name = QStringLiteral("GetQuantity");
        const auto NotHandled = [] { return Exception(QStringLiteral("Not implementet")); };
        TState& S = *State;
        TKvn& Kvn = AHost.Kvn();
        switch (S.Stage++) {
        case 0: {
            AOut.clear();
            AOut.reserve(Handles.size());
            // In process there is nothing to wait for, so everything is read in this first step
            // and the routine ends.
            if (AHost.SourceDoc() || Kvn.InProcess()) {
                kvn::KvnPtr<kvn::IKvnDocument> Doc(AHost.SourceDoc());
                if (!Doc)
                    Doc = Kvn.GetActiveOleProject();
                const kvn::KvnPtr<kvn::IKvnDrawing> Drawing =
                    Doc ? kvn::safe::IKvnDocument(Doc).Get_Drawing()
                        : kvn::KvnPtr<kvn::IKvnDrawing>();
                for (const int32_t H : Handles) {
                    const kvn::KvnPtr<kvn::IKvnSymbol> Symbol =
                        Drawing ? kvn::safe::IKvnDrawing(Drawing).GetSymbolFromHandle(-1, H)
                                : kvn::KvnPtr<kvn::IKvnSymbol>();
                    const kvn::KvnPtr<kvn::IKvnBase> Base =
                        Symbol ? Symbol.Query<kvn::IKvnBase>() : kvn::KvnPtr<kvn::IKvnBase>();
                    if (!Base)
                        throw NotHandled();
                    QVariant Value;
                    bool Handled = false;
                    kvn::safe::IKvnBase(Base).ExecuteByName(Name, QVariant(), Value, Handled);
                    if (!Handled)
                        throw NotHandled();
                    AOut.push_back(Value.toDouble());
                }
                return false;
            }
            // Ends before the drawing is asked for, so an empty list does not fail when there is
            // none.
            if (Handles.empty())
                return false;
            const bus::TKvnBusObject Active = ARounds.Drawing();
            if (Active.IsNil())
                throw NotHandled();
            const bus::IKvnDrawingProxy Drawing(Active);
            for (const int32_t H : Handles)
                S.Symbols.push_back(ARounds.Track(Drawing.Send_GetSymbolFromHandle(-1, H)));
            return true;
        }
        case 1:
            // The symbols' answers have arrived by this step; each one is used to send the
            // quantity call for the next round.
            for (const auto& P : S.Symbols) {
                const bus::TKvnBusObject Symbol = P.Result();
                if (Symbol.IsNil())
                    throw NotHandled();
                S.Values.push_back(ARounds.Track(bus::TBusPending<QVariantList>(
                    Symbol.Send(QStringLiteral("IKvnBase"), QStringLiteral("ExecuteByName"),
                                {Name, QVariant()}),
                    [](const QVariantList& AAnswer) { return AAnswer; })));
            }
            return true;
        default:
            for (const auto& P : S.Values) {
                const QVariantList Answer = P.Result();
                // The answer holds the value first and the handled flag second. The flag is tested
                // before the value is used, as the in-process branch does with Handled.
                if (!kvn::KvnVariantToBool(Answer.value(1)))
                    throw NotHandled();
                AOut.push_back(Answer.value(0).toDouble());
            }
            return false;
        }
    };
}

std::vector<double> CableQuantities(TPlanHost& AHost, const std::vector<int32_t>& AHandles)
{
    std::vector<double> Result;
    TCallRounds Rounds(AHost.Kvn());
    // The routine writes into Result by reference while Finish runs the rounds, so Result is
    // complete only after that.
    Rounds.Add(CableQuantitiesSteps(Rounds, AHost, AHandles, Result));
    Rounds.Finish();
    return Result;
}

} // namespace plan
