#include "wizard/TerminalRowModel.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "editing/MainUndoList.h"
#include "editing/UndoItem.h"
#include "foundation/DBStrings.h"
#include "foundation/Language.h"
#include "foundation/LogMessages.h"
#include "foundation/TextUtils.h"
#include "library/DatabaseData.h"
#include "model/SymbolTexts.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "symbols/SymbolListComponents.h"
#include "uicore/Dialogs.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace {

constexpr Integer MaxGroupValue = 32767;

bool Contains(const TIntegerArray& AIndexes, int AIndex)
{
    return std::find(AIndexes.begin(), AIndexes.end(), AIndex) != AIndexes.end();
}

String ArticleOf(const TGdrSymbol* S)
{
    return S->HasSymbolTexts() ? S->SymbolTexts()->Article() : String();
}

// One entry per symbol of the alphanumeric ordering.
struct TGroupNoChange {
    Integer GroupNo;
    Integer OldGroupNo;
    Integer PosNo;
    Integer OldPosNo;
    String TermNo;
};

int Compare(const TGroupNoChange& L, const TGroupNoChange& R)
{
    if (const int C = NaturalCompare(L.TermNo, R.TermNo))
        return C;
    if (L.GroupNo != R.GroupNo)
        return L.GroupNo < R.GroupNo ? -1 : 1;
    if (L.PosNo != R.PosNo)
        return L.PosNo < R.PosNo ? -1 : 1;
    return 0;
}

} // namespace

int TTerminalItem::IndexOf(const TGdrSymbol* ASymbol) const
{
    const auto It = std::find(FSymbols.begin(), FSymbols.end(), ASymbol);
    return It == FSymbols.end() ? -1 : int(It - FSymbols.begin());
}

TTerminalRowDlgHandler::TTerminalRowDlgHandler(TDocWindow& AWindow)
    : FWindow(AWindow), FDrawing(AWindow.Drawing())
{}

// ---------------------------------------------------------------- loading

void TTerminalRowDlgHandler::Update(const String& AComponentName)
{
    Commit();
    FComponentName = AComponentName;
    FDrawing = FWindow.Drawing();
    FFound.clear();
    if (FDrawing && !IsBlank(AComponentName)) {
        TSymbols* Found = nullptr;
        FDrawing->TextFindSymbolsObject(TObjectTypeSet{ot_Symbol}, tt_SymbolName, AComponentName,
                                        fs_NormalSchematic, false, false, false, false, Found);
        const TBorrowedList<TSymbols> List(Found);
        for (int I = 0; List && I < List->Count(); ++I)
            if (TGdrSymbol* S = List->Symbol(I); S && S->SymbolType1() == st_Terminal)
                FFound.push_back(S);
    }
    RankFound();
    Reload();
}

TTerminalRows TTerminalRowDlgHandler::FindTerminalRows() const
{
    TTerminalRows Rows;
    TDrawing* D = FWindow.Drawing();
    if (!D)
        return Rows;
    // The same pages and kinds as a row's search, every name at once.
    TSymbols* Found = nullptr;
    D->TextFindSymbolsObject(TObjectTypeSet{ot_Symbol}, tt_SymbolName, QStringLiteral("*"),
                             fs_NormalSchematic, false, true, false, false, Found);
    const TBorrowedList<TSymbols> List(Found);
    for (int I = 0; List && I < List->Count(); ++I)
        if (TGdrSymbol* S = List->Symbol(I);
            S && S->SymbolType1() == st_Terminal && S->HasSymbolTexts())
            Rows[S->SymbolTexts()->StringFullName().toUpper()].push_back(S);
    return Rows;
}

void TTerminalRowDlgHandler::UpdateFrom(const String& AComponentName, const TTerminalRows& ARows)
{
    Commit();
    FComponentName = AComponentName;
    FDrawing = FWindow.Drawing();
    const auto It = ARows.find(AComponentName.toUpper());
    FFound = It == ARows.end() ? std::vector<TGdrSymbol*>() : It->second;
    RankFound();
    Reload();
}

// Names and pins are ranked once per search (their texts are dear to build); grouping changes
// neither, so a reload sorts by name rank, group, level and pin rank as the name, group and pin
// order of the symbol lists does.
void TTerminalRowDlgHandler::RankFound()
{
    std::vector<TGdrSymbol*> ByNameAndPin = FFound;
    std::stable_sort(ByNameAndPin.begin(), ByNameAndPin.end(),
                     [](TGdrSymbol* A, TGdrSymbol* B) { return NamePinNameSort(A, B) < 0; });
    FRanks.clear();
    int NameRank = 0;
    for (std::size_t I = 0; I < ByNameAndPin.size(); ++I) {
        if (I > 0 && NameSort(ByNameAndPin[I - 1], ByNameAndPin[I]) != 0)
            ++NameRank;
        FRanks[ByNameAndPin[I]] = {NameRank, int(I)};
    }
}

void TTerminalRowDlgHandler::Reload()
{
    FTerminalRow.clear();
    FTerminalKeys.clear();
    FNumbers.clear();
    FRowDirty = true;
    std::vector<TGdrSymbol*> Sorted = FFound;
    std::stable_sort(Sorted.begin(), Sorted.end(), [this](TGdrSymbol* A, TGdrSymbol* B) {
        const auto& RA = FRanks.at(A);
        const auto& RB = FRanks.at(B);
        return std::tuple(RA.first, GroupOf(A), LevelOf(A), RA.second) <
               std::tuple(RB.first, GroupOf(B), LevelOf(B), RB.second);
    });
    for (TGdrSymbol* S : Sorted)
        AddTerminalSymbol(S);
}

void TTerminalRowDlgHandler::AddTerminalSymbol(TGdrSymbol* ATerminalSymbol)
{
    const Integer Group = GroupOf(ATerminalSymbol);
    const String No = GetTerminalNo(ATerminalSymbol);
    // The first terminal of the same group, level and number, found by its key.
    const String Key =
        QStringLiteral("%1|%2|").arg(Group).arg(LevelOf(ATerminalSymbol)) + No.toUpper();
    int Terminal = -1;
    if (Group != 0) {
        const auto It = FTerminalKeys.find(Key);
        if (It != FTerminalKeys.end())
            Terminal = It->second;
    }
    if (Terminal < 0) {
        Terminal = TerminalsCount();
        FTerminalRow.emplace_back();
        if (Group != 0)
            FTerminalKeys.emplace(Key, Terminal);
    }
    FTerminalRow[std::size_t(Terminal)].AddSymbol(ATerminalSymbol);
    FRowDirty = true;
    FNumbers.emplace(ATerminalSymbol, No);
}

String TTerminalRowDlgHandler::GetTerminalNo(const TGdrSymbol* ATerminal)
{
    QStringList Names;
    const TConnections* Conns = ATerminal ? ATerminal->Connections() : nullptr;
    for (int I = 0; Conns && I < Conns->Count(); ++I) {
        const TConnection* C = Conns->GetItem(I);
        if (!C || !(C->IsTerminalOutput() || C->IsTerminalInput()))
            continue;
        const String Name = C->PinName();
        if (!Names.contains(Name, Qt::CaseInsensitive))
            Names << Name;
    }
    return Names.join(u',');
}

String TTerminalRowDlgHandler::NameAndPinText(const TGdrSymbol* ASymbol)
{
    const String Name =
        ASymbol->HasSymbolTexts() ? ASymbol->SymbolTexts()->StringFullName() : String();
    const TConnections* Conns = ASymbol->Connections();
    const TConnection* First = Conns && Conns->Count() > 0 ? Conns->GetItem(0) : nullptr;
    return Name + u':' + (First ? First->PinName() : String());
}

const std::vector<TTerminalRowDlgHandler::TRowSymbol>& TTerminalRowDlgHandler::RowSymbols() const
{
    if (FRowDirty) {
        FRow.clear();
        for (int T = 0; T < TerminalsCount(); ++T)
            for (TGdrSymbol* S : FTerminalRow[std::size_t(T)].GetSymbolArray())
                if (S)
                    FRow.push_back({T, S, FNumbers.at(S)});
        FRowDirty = false;
    }
    return FRow;
}

// ---------------------------------------------------------------- queries

int TTerminalRowDlgHandler::FindTerminalBoxFromSymbol(const TGdrSymbol* ASymbol) const
{
    for (int T = 0; T < TerminalsCount(); ++T)
        if (FTerminalRow[std::size_t(T)].IndexOf(ASymbol) >= 0)
            return T;
    return -1;
}

int TTerminalRowDlgHandler::GetTermsInGroupCount(int AInternalIndex) const
{
    if (AInternalIndex < 0 || AInternalIndex >= TerminalsCount())
        return 0;
    const TGdrSymbol* F = Terminals(AInternalIndex).FirstSymbol();
    if (!F || GroupOf(F) == 0)
        return 0;
    int N = 0;
    for (const TRowSymbol& R : RowSymbols())
        N += GroupOf(R.Symbol) == GroupOf(F) ? 1 : 0;
    return N;
}

bool TTerminalRowDlgHandler::IsComponentLayered(const TIntegerArray& AIndexes) const
{
    const std::vector<TRowSymbol> Row = RowSymbols();
    for (int I : AIndexes) {
        if (I < 0 || I >= TerminalsCount() || !Terminals(I).FirstSymbol())
            continue;
        const Integer G = GroupOf(Terminals(I).FirstSymbol());
        for (const TRowSymbol& R : Row)
            if (GroupOf(R.Symbol) == G && LevelOf(R.Symbol) != 0)
                return true;
    }
    return false;
}

String TTerminalRowDlgHandler::GetItemInfoTip(int AIndex, bool AComponent) const
{
    if (!AComponent || AIndex < 0 || AIndex >= TerminalsCount())
        return String();
    try {
        TGdrSymbol* X = Terminals(AIndex).FirstSymbol();
        if (!X)
            return String();
        TSymbolTexts* Texts = X->HasSymbolTexts() ? X->SymbolTexts() : nullptr;
        TGdrText* Art = Texts ? Texts->ArticleText() : nullptr;
        TGdrText* Type = Texts ? Texts->TypeText() : nullptr;
        return GetLanguageText(64) + QStringLiteral(": ") +
               (Art ? Art->GetPASDisplayText() : String()) + QStringLiteral("\r\n") +
               GetLanguageText(65) + QStringLiteral(": ") +
               (Type ? Type->GetPASDisplayText() : String()) + QStringLiteral("\r\n") +
               GetLanguageText(724) + u' ' + QString::number(GroupOf(X));
    } catch (const std::exception&) {
        return String();
    }
}

// ---------------------------------------------------------------- pending values

Integer TTerminalRowDlgHandler::GroupOf(const TGdrSymbol* S) const
{
    const auto It = FPending.find(S);
    return It == FPending.end() ? S->MainGroupIndex() : It->second.first;
}

Integer TTerminalRowDlgHandler::LevelOf(const TGdrSymbol* S) const
{
    const auto It = FPending.find(S);
    return It == FPending.end() ? S->SubGroupIndex() : It->second.second;
}

void TTerminalRowDlgHandler::Commit()
{
    for (const auto& [S, Value] : FPending) {
        auto* Symbol = const_cast<TGdrSymbol*>(S);
        if (Symbol->MainGroupIndex() != Value.first)
            Symbol->SetMainGroupIndex(Value.first);
        if (Symbol->SubGroupIndex() != Value.second)
            Symbol->SetSubGroupIndex(Value.second);
    }
    FPending.clear();
}

// ---------------------------------------------------------------- undo

void TTerminalRowDlgHandler::BeginUndo(const String& ATerminalRowName)
{
    FUndoSymbols.clear();
    FRecorded.clear();
    FCapLogged = false;
    if (TMainUndoList* History = FWindow.MainUndoList())
        History->SetNextTitle(1192, ATerminalRowName.isEmpty() ? 0 : 2511, FWindow.LastPointed(),
                              ATerminalRowName);
}

void TTerminalRowDlgHandler::EndUndo()
{
    Commit();
    TMainUndoList* History = FWindow.MainUndoList();
    if (FUndoSymbols.empty() || !History)
        return;
    auto* Page = dynamic_cast<TDocPage*>(FUndoSymbols.front().Symbol->Page());
    if (!Page || !FDrawing || FDrawing->Pages()->IndexOf(Page) < 0)
        Page = FWindow.CurPage();
    auto* Step = new TUndoList(0);
    for (const TUndoSymbolInfo& R : FUndoSymbols)
        if (R.Symbol->MainGroupIndex() != R.MainGroupIndexBefore ||
            R.Symbol->SubGroupIndex() != R.SubGroupIndexBefore)
            Step->AddUndoItem(
                uf_ChangeGroupIndex, Page, R.Symbol,
                new TChangeGroupIndexData(R.MainGroupIndexBefore, R.SubGroupIndexBefore));
    History->AddUndoItem(uf_List, Page, Step, nullptr);
    FWindow.FileHasChanged();
}

void TTerminalRowDlgHandler::AddSymbolOldState(TGdrSymbol* ASymbol)
{
    if (FRecorded.insert(ASymbol).second)
        FUndoSymbols.push_back({ASymbol, ASymbol->MainGroupIndex(), ASymbol->SubGroupIndex()});
}

Integer TTerminalRowDlgHandler::Capped(Integer AValue)
{
    if (AValue <= MaxGroupValue)
        return AValue;
    if (!FCapLogged)
        LogMessage(QStringLiteral("Terminal row %1: group numbers and levels above 32767 were "
                                  "stored as 32767")
                       .arg(FComponentName));
    FCapLogged = true;
    return MaxGroupValue;
}

void TTerminalRowDlgHandler::SetGroup(TGdrSymbol* ASymbol, Integer AValue)
{
    AValue = Capped(AValue);
    if (GroupOf(ASymbol) == AValue)
        return;
    AddSymbolOldState(ASymbol);
    FPending[ASymbol] = {AValue, LevelOf(ASymbol)};
}

void TTerminalRowDlgHandler::SetLevel(TGdrSymbol* ASymbol, Integer AValue)
{
    AValue = Capped(AValue);
    if (LevelOf(ASymbol) == AValue)
        return;
    AddSymbolOldState(ASymbol);
    FPending[ASymbol] = {GroupOf(ASymbol), AValue};
}

// ---------------------------------------------------------------- group numbers

void TTerminalRowDlgHandler::ShiftAbove(Integer AThreshold, Integer ADelta)
{
    for (const TRowSymbol& R : RowSymbols())
        if (GroupOf(R.Symbol) > AThreshold)
            SetGroup(R.Symbol, GroupOf(R.Symbol) + ADelta);
}

void TTerminalRowDlgHandler::Renumber(Integer AFrom, Integer ATo)
{
    for (const TRowSymbol& R : RowSymbols())
        if (GroupOf(R.Symbol) == AFrom)
            SetGroup(R.Symbol, ATo);
}

void TTerminalRowDlgHandler::RenumberLevel(Integer AGroup, Integer AFrom, Integer ATo)
{
    for (const TRowSymbol& R : RowSymbols())
        if (GroupOf(R.Symbol) == AGroup && LevelOf(R.Symbol) == AFrom)
            SetLevel(R.Symbol, ATo);
}

Integer TTerminalRowDlgHandler::MaxGroup() const
{
    Integer M = 0;
    for (const TRowSymbol& R : RowSymbols())
        M = std::max(M, GroupOf(R.Symbol));
    return M;
}

void TTerminalRowDlgHandler::ReplaceGroupNo0()
{
    std::vector<TGdrSymbol*> Ungrouped;
    for (const TRowSymbol& R : RowSymbols())
        if (GroupOf(R.Symbol) == 0)
            Ungrouped.push_back(R.Symbol);
    const Integer N = Integer(Ungrouped.size());
    if (N == 0)
        return;
    ShiftAbove(0, N + 1);
    for (Integer I = 0; I < N; ++I)
        SetGroup(Ungrouped[std::size_t(I)], I + 1);
}

void TTerminalRowDlgHandler::GroupNosRemoveGaps()
{
    const TGdrSymbol* Prev = nullptr;
    for (const TRowSymbol& R : RowSymbols()) {
        if (!Prev) {
            if (GroupOf(R.Symbol) > 1)
                Renumber(GroupOf(R.Symbol), 1);
        } else if (GroupOf(Prev) + 1 < GroupOf(R.Symbol))
            Renumber(GroupOf(R.Symbol), GroupOf(Prev) + 1);
        Prev = R.Symbol;
    }
}

void TTerminalRowDlgHandler::LevelGapsRemove(Integer AGroup)
{
    const TGdrSymbol* Prev = nullptr;
    for (const TRowSymbol& R : RowSymbols()) {
        if (GroupOf(R.Symbol) != AGroup)
            continue;
        if (!Prev) {
            if (LevelOf(R.Symbol) > 1)
                RenumberLevel(AGroup, LevelOf(R.Symbol), 1);
        } else if (LevelOf(Prev) + 1 < LevelOf(R.Symbol))
            RenumberLevel(AGroup, LevelOf(R.Symbol), LevelOf(Prev) + 1);
        Prev = R.Symbol;
    }
}

// ---------------------------------------------------------------- joining and moving

void TTerminalRowDlgHandler::JoinInOneGroup(const TIntegerArray& AIndexes, bool ALayered)
{
    if (AIndexes.empty())
        return;
    ReplaceGroupNo0();
    const int FirstIndex = AIndexes.front();
    const TGdrSymbol* First = FirstIndex >= 0 && FirstIndex < TerminalsCount()
                                  ? Terminals(FirstIndex).FirstSymbol()
                                  : nullptr;
    const Integer T = First ? GroupOf(First) : 1;
    ShiftAbove(T - 1, 1);
    const Integer N = MaxGroup() + 1;
    std::vector<TGdrSymbol*> Set;
    for (const TRowSymbol& R : RowSymbols())
        if (Contains(AIndexes, R.Terminal)) {
            SetGroup(R.Symbol, N);
            Set.push_back(R.Symbol);
            if (ALayered)
                SetLevel(R.Symbol, Integer(Set.size()));
        }
    if (ALayered && Set.size() == 1)
        SetLevel(Set.front(), 0);
    Renumber(N, T);
}

void TTerminalRowDlgHandler::SplitIntoSeperateGroups(const TIntegerArray& AIndexes)
{
    for (int T = 0; T < TerminalsCount(); ++T)
        if (Contains(AIndexes, T))
            JoinInOneGroup({T}, false);
}

void TTerminalRowDlgHandler::MoveToGroup(TGdrSymbol* ASymbol, TGdrSymbol* ASymbolInGroup)
{
    if (!ASymbol || !ASymbolInGroup)
        return;
    if (!SameText(GetTerminalNo(ASymbol), GetTerminalNo(ASymbolInGroup))) {
        MessageDlgOk(GetLanguageText(2819), GetLanguageText(2830), mtWarning);
        return;
    }
    ReplaceGroupNo0();
    SetGroup(ASymbol, GroupOf(ASymbolInGroup));
}

void TTerminalRowDlgHandler::MoveToNewGroup(TGdrSymbol* ASymbol)
{
    if (!ASymbol)
        return;
    ReplaceGroupNo0();
    SetGroup(ASymbol, MaxGroup() + 1);
}

bool TTerminalRowDlgHandler::MoveSymbolsToGroup(const TIntegerArray& AIndexes, int ASymbolInGroup)
{
    if (ASymbolInGroup < 0 || ASymbolInGroup >= TerminalsCount() ||
        !Terminals(ASymbolInGroup).FirstSymbol())
        return false;
    const Integer G = GroupOf(Terminals(ASymbolInGroup).FirstSymbol());
    for (const TRowSymbol& R : RowSymbols())
        if (Contains(AIndexes, R.Terminal))
            SetGroup(R.Symbol, G);
    return true;
}

void TTerminalRowDlgHandler::MoveTermBoxes(const TIntegerArray& AIndexes, int ANewIndex)
{
    const bool InRow =
        ANewIndex >= 0 && ANewIndex < TerminalsCount() && Terminals(ANewIndex).FirstSymbol();
    const Integer TargetGroup = InRow ? GroupOf(Terminals(ANewIndex).FirstSymbol()) : 0;
    // Ungrouped terminals share no component: moving among them goes between components.
    bool Within = InRow && TargetGroup != 0;
    for (int I : AIndexes)
        if (Within && (I < 0 || I >= TerminalsCount() || !Terminals(I).FirstSymbol() ||
                       GroupOf(Terminals(I).FirstSymbol()) != TargetGroup))
            Within = false;
    if (Within) {
        const Integer G = TargetGroup;
        LevelGapsRemove(G);
        Integer LMax = 0;
        for (const TRowSymbol& R : RowSymbols())
            if (Contains(AIndexes, R.Terminal))
                LMax = std::max(LMax, LevelOf(R.Symbol));
        const Integer I = LevelOf(Terminals(ANewIndex).FirstSymbol());
        for (const TRowSymbol& R : RowSymbols())
            if (GroupOf(R.Symbol) == G && !Contains(AIndexes, R.Terminal) && LevelOf(R.Symbol) >= I)
                SetLevel(R.Symbol, LevelOf(R.Symbol) + LMax + 1);
        for (const TRowSymbol& R : RowSymbols())
            if (Contains(AIndexes, R.Terminal) && GroupOf(R.Symbol) == G)
                SetLevel(R.Symbol, LevelOf(R.Symbol) + I);
        Reload();
        LevelGapsRemove(G);
    } else {
        GroupNosRemoveGaps();
        ReplaceGroupNo0();
        const Integer GMax = MaxGroup();
        Integer SMax = 0;
        for (const TRowSymbol& R : RowSymbols())
            if (Contains(AIndexes, R.Terminal))
                SMax = std::max(SMax, GroupOf(R.Symbol));
        const Integer I = InRow ? GroupOf(Terminals(ANewIndex).FirstSymbol()) : GMax + 1;
        for (const TRowSymbol& R : RowSymbols())
            if (!Contains(AIndexes, R.Terminal) && GroupOf(R.Symbol) >= I)
                SetGroup(R.Symbol, GroupOf(R.Symbol) + SMax + 1);
        for (const TRowSymbol& R : RowSymbols())
            if (Contains(AIndexes, R.Terminal))
                SetGroup(R.Symbol, GroupOf(R.Symbol) + I);
    }
    Reload();
    GroupNosRemoveGaps();
}

void TTerminalRowDlgHandler::SetLayered(bool AIsLayered, const TIntegerArray& AIndexes)
{
    std::vector<Integer> Groups;
    for (const TRowSymbol& R : RowSymbols())
        if (Contains(AIndexes, R.Terminal) &&
            std::find(Groups.begin(), Groups.end(), GroupOf(R.Symbol)) == Groups.end())
            Groups.push_back(GroupOf(R.Symbol));
    for (const Integer G : Groups) {
        const std::vector<TRowSymbol> Row = RowSymbols();
        if (!AIsLayered) {
            for (const TRowSymbol& R : Row)
                if (GroupOf(R.Symbol) == G)
                    SetLevel(R.Symbol, 0);
            continue;
        }
        // The ungrouped terminals are no component to layer.
        if (G == 0)
            continue;
        std::set<const TGdrSymbol*> Numbered;
        Integer Counter = 1;
        for (const TRowSymbol& S : Row) {
            if (GroupOf(S.Symbol) != G || Numbered.count(S.Symbol))
                continue;
            const Integer Old = LevelOf(S.Symbol);
            const String Key = NameAndPinText(S.Symbol);
            for (const TRowSymbol& X : Row)
                if (X.Symbol != S.Symbol && GroupOf(X.Symbol) == G && LevelOf(X.Symbol) == Old &&
                    X.Terminal >= S.Terminal && !Numbered.count(X.Symbol) &&
                    NameAndPinText(X.Symbol) == Key) {
                    SetLevel(X.Symbol, Counter);
                    Numbered.insert(X.Symbol);
                }
            SetLevel(S.Symbol, Counter);
            Numbered.insert(S.Symbol);
            ++Counter;
        }
    }
}

// ---------------------------------------------------------------- alphanumeric order

void TTerminalRowDlgHandler::OrderTermBoxesAlfaNum()
{
    const auto Fill = [this] {
        std::vector<TGroupNoChange> L;
        for (const TRowSymbol& R : RowSymbols())
            L.push_back(
                {GroupOf(R.Symbol), GroupOf(R.Symbol), LevelOf(R.Symbol), LevelOf(R.Symbol), R.No});
        return L;
    };
    std::vector<TGroupNoChange> List = Fill();
    bool Sorted = true;
    for (std::size_t I = 1; I < List.size() && Sorted; ++I)
        Sorted = Compare(List[I - 1], List[I]) <= 0;
    if (Sorted)
        return;
    ReplaceGroupNo0();
    List = Fill();
    std::stable_sort(
        List.begin(), List.end(),
        [](const TGroupNoChange& A, const TGroupNoChange& B) { return Compare(A, B) < 0; });
    Integer J = 1, I = 1;
    for (std::size_t K = 0; K < List.size(); ++K) {
        if (K > 0) {
            if (List[K].OldGroupNo == List[K - 1].OldGroupNo)
                ++I;
            else {
                I = 1;
                ++J;
            }
        }
        List[K].GroupNo = J;
        List[K].PosNo = I;
    }
    Integer V = 1;
    for (const TGroupNoChange& E : List)
        V = std::max({V, E.GroupNo, E.OldGroupNo});
    V += 1;
    for (const TGroupNoChange& E : List) {
        Renumber(E.OldGroupNo, E.GroupNo + V);
        RenumberLevel(E.GroupNo + V, E.OldPosNo, E.PosNo + 100);
    }
    for (const TGroupNoChange& E : List) {
        Renumber(E.GroupNo + V, E.GroupNo);
        RenumberLevel(E.GroupNo, E.PosNo + 100, E.PosNo);
    }
    Reload();
    ReturnSingleTerminalsToGroup0();
    Reload();
    GroupNosRemoveGaps();
}

// A component of one terminal after the ordering returns to group 0 unlayered; a component
// whose symbols all ended on one level was not layered and gets level 0 back.
void TTerminalRowDlgHandler::ReturnSingleTerminalsToGroup0()
{
    std::map<Integer, std::set<int>> Terminals;
    std::map<Integer, std::set<Integer>> Levels;
    const std::vector<TRowSymbol> Row = RowSymbols();
    for (const TRowSymbol& R : Row) {
        Terminals[GroupOf(R.Symbol)].insert(R.Terminal);
        Levels[GroupOf(R.Symbol)].insert(LevelOf(R.Symbol));
    }
    for (const TRowSymbol& R : Row) {
        const Integer G = GroupOf(R.Symbol);
        if (G == 0)
            continue;
        if (Terminals[G].size() == 1) {
            SetGroup(R.Symbol, 0);
            SetLevel(R.Symbol, 0);
        } else if (Levels[G].size() == 1)
            SetLevel(R.Symbol, 0);
    }
}

// ---------------------------------------------------------------- automatic grouping

void TTerminalRowDlgHandler::TerminalNumberRules(bool ADiffer, bool ASame)
{
    if (ADiffer) {
        const std::vector<TRowSymbol> Row = RowSymbols();
        for (std::size_t K = 1; K < Row.size(); ++K)
            if (GroupOf(Row[K].Symbol) == GroupOf(Row[K - 1].Symbol) &&
                !SameText(Row[K].No, Row[K - 1].No))
                SplitIntoSeperateGroups({Row[K].Terminal});
    }
    if (ASame) {
        const std::vector<TRowSymbol> Row = RowSymbols();
        std::vector<std::vector<TRowSymbol>> Runs;
        for (std::size_t K = 0; K < Row.size(); ++K) {
            if (K == 0 || !SameText(Row[K].No, Row[K - 1].No))
                Runs.emplace_back();
            Runs.back().push_back(Row[K]);
        }
        for (const std::vector<TRowSymbol>& Run : Runs) {
            if (Run.size() < 2)
                continue;
            TIntegerArray Indexes;
            for (const TRowSymbol& R : Run)
                if (!Contains(Indexes, R.Terminal))
                    Indexes.push_back(R.Terminal);
            JoinInOneGroup(Indexes, false);
        }
    }
}

void TTerminalRowDlgHandler::SetMultilayering(const TOnFindComponentSymbols& AOnFind,
                                              const TComponentSymbols& ADefault)
{
    GroupNosRemoveGaps();
    const std::vector<TRowSymbol> Row = RowSymbols();
    std::set<int> Collected;
    for (std::size_t K = 0; K < Row.size(); ++K) {
        if (Collected.count(Row[K].Terminal))
            continue;
        const String A = ArticleOf(Row[K].Symbol);
        TComponentSymbols Found;
        const TComponentSymbols& C = AOnFind && AOnFind(A, Found) ? Found : ADefault;
        const int N = int(C.size());
        TIntegerArray Collection{Row[K].Terminal};
        int Count = 1;
        Collected.insert(Row[K].Terminal);
        // Copies of a collected terminal count once: a level is a terminal, not a drawing.
        for (std::size_t F = K + 1; N > 1 && F < Row.size(); ++F) {
            if (!SameText(ArticleOf(Row[F].Symbol), A) || Collected.count(Row[F].Terminal))
                continue;
            Collection.push_back(Row[F].Terminal);
            Collected.insert(Row[F].Terminal);
            if (++Count == N) {
                JoinInOneGroup(Collection, true);
                Collection.clear();
                Count = 0;
            }
        }
        if (!Collection.empty())
            JoinInOneGroup(Collection, true);
    }
}

bool TTerminalRowDlgHandler::DatabaseOff() const
{
    auto* Data = FDrawing ? dynamic_cast<TDatabaseData*>(FDrawing->DatabaseData()) : nullptr;
    return !Data || (!Data->DatabaseOn() && !FDrawing->HasDatabaseData());
}

bool TTerminalRowDlgHandler::FindComponentSymbolsInDatabase(const String& AArticle,
                                                            TComponentSymbols& ASymbols) const
{
    auto* Data = FDrawing ? dynamic_cast<TDatabaseData*>(FDrawing->DatabaseData()) : nullptr;
    if (!Data || IsBlank(AArticle) || Data->FindArticle(AArticle) < 1)
        return false;
    TStringList Items;
    try {
        ParseDBSectionString(Data->GetSymbols(), &Items, nullptr);
    } catch (const std::exception& E) {
        LogMessage(QStringLiteral("Terminal row %1: the symbols of article %2 cannot be read: %3")
                       .arg(FComponentName, AArticle, String::fromUtf8(E.what())));
        return false;
    }
    ASymbols.clear();
    for (int I = 0; I < Items.Count(); ++I)
        ASymbols << Items.Strings(I);
    return true;
}

void TTerminalRowDlgHandler::AutoGroup(const TAutoGroupSettings& ASettings)
{
    if (ASettings.AlfaNumSort) {
        OrderTermBoxesAlfaNum();
        Reload();
    }
    const bool Differ = ASettings.DifferendTermNosEqualsDifferendComponents;
    if (Differ || ASettings.SameTermNoEqualsSameComponent) {
        TerminalNumberRules(Differ, ASettings.SameTermNoEqualsSameComponent);
        Reload();
    }
    const int Layers = ASettings.NumberOfLayersPrComponent;
    TComponentSymbols Default;
    for (int I = 0; I < std::max(Layers, 1); ++I)
        Default << QStringLiteral("*");
    // Without a database there are no articles to layer by.
    if (ASettings.LayeringUsingDB && !DatabaseOff()) {
        SetMultilayering(
            [this](const String& A, TComponentSymbols& S) {
                return FindComponentSymbolsInDatabase(A, S);
            },
            Default);
        Reload();
    } else if (Layers != 0) {
        SetMultilayering({}, Default);
        Reload();
    }
}
