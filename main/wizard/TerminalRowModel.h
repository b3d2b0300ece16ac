#pragma once

// The model of the terminal row editor: one row (the terminals named alike) at a time, grouped
// into terminals, and the grouping operations on the group numbers and levels of its symbols.
// Every user operation is BeginUndo, operations, EndUndo: one step of the window's history.

#include "platform/rtl/Types.h"

#include <QStringList>

#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class TDocWindow;
class TDrawing;
class TGdrSymbol;

using TIntegerArray = std::vector<int>;
using TSymbolArray = std::vector<TGdrSymbol*>;

// One terminal of the row: the symbols that show it (the same terminal drawn more than once).
class TTerminalItem {
public:
    TGdrSymbol* Symbols(int AIndex) const { return FSymbols.at(std::size_t(AIndex)); }
    TGdrSymbol* FirstSymbol() const { return FSymbols.empty() ? nullptr : FSymbols.front(); }
    int SymbolsCount() const { return int(FSymbols.size()); }
    void AddSymbol(TGdrSymbol* ASymbol) { FSymbols.push_back(ASymbol); }
    int IndexOf(const TGdrSymbol* ASymbol) const;
    const TSymbolArray& GetSymbolArray() const { return FSymbols; }
    void SetSymbolArray(TSymbolArray ASymbols) { FSymbols = std::move(ASymbols); }

private:
    TSymbolArray FSymbols;
};

struct TUndoSymbolInfo {
    TGdrSymbol* Symbol = nullptr;
    Integer MainGroupIndexBefore = 0;
    Integer SubGroupIndexBefore = 0;
};

struct TAutoGroupSettings {
    bool DifferendTermNosEqualsDifferendComponents = true;
    bool SameTermNoEqualsSameComponent = true;
    bool LayeringUsingDB = true;
    Word NumberOfLayersPrComponent = 0;
    bool AlfaNumSort = true;
};

// The symbol names one article consists of; the finder answers false for an unknown article.
using TComponentSymbols = QStringList;
using TOnFindComponentSymbols =
    std::function<bool(const String& AArticle, TComponentSymbols& ASymbols)>;

// The terminal symbols of a project by row name in capitals.
using TTerminalRows = std::unordered_map<String, std::vector<TGdrSymbol*>>;

class TTerminalRowDlgHandler {
public:
    explicit TTerminalRowDlgHandler(TDocWindow& AWindow);

    // Loads the row of that name (full name without sub name, any case).
    void Update(const String& AComponentName);
    // Every row of the project in one search, and a row loaded from it: grouping changes no
    // names, so rows found before an operation on several rows stay valid through it.
    TTerminalRows FindTerminalRows() const;
    void UpdateFrom(const String& AComponentName, const TTerminalRows& ARows);
    void AddTerminalSymbol(TGdrSymbol* ATerminalSymbol);
    // The terminal-side pin names of the symbol, each once, joined with ",".
    static String GetTerminalNo(const TGdrSymbol* ATerminal);
    // Full name, ":" and the first pin's name: the same terminal drawn twice has the same one.
    static String NameAndPinText(const TGdrSymbol* ASymbol);

    const TTerminalItem& Terminals(int AIndex) const
    {
        return FTerminalRow.at(std::size_t(AIndex));
    }
    int TerminalsCount() const { return int(FTerminalRow.size()); }
    const String& ComponentName() const { return FComponentName; }
    const std::vector<TUndoSymbolInfo>& UndoSymbols() const { return FUndoSymbols; }
    TDocWindow& Owner() const { return FWindow; }

    int FindTerminalBoxFromSymbol(const TGdrSymbol* ASymbol) const;
    int GetTermsInGroupCount(int AInternalIndex) const;
    bool IsComponentLayered(const TIntegerArray& AIndexes) const;
    String GetItemInfoTip(int AIndex, bool AComponent) const;

    void BeginUndo(const String& ATerminalRowName);
    void EndUndo();

    void GroupNosRemoveGaps();
    void ReplaceGroupNo0();
    void JoinInOneGroup(const TIntegerArray& AIndexes, bool ALayered);
    void SplitIntoSeperateGroups(const TIntegerArray& AIndexes);
    void MoveToGroup(TGdrSymbol* ASymbol, TGdrSymbol* ASymbolInGroup);
    void MoveToNewGroup(TGdrSymbol* ASymbol);
    bool MoveSymbolsToGroup(const TIntegerArray& AIndexes, int ASymbolInGroup);
    // ANewIndex at or past the end moves behind the last terminal.
    void MoveTermBoxes(const TIntegerArray& AIndexes, int ANewIndex);
    void SetLayered(bool AIsLayered, const TIntegerArray& AIndexes);
    void OrderTermBoxesAlfaNum();
    void SetMultilayering(const TOnFindComponentSymbols& AOnFindComponentSymbols,
                          const TComponentSymbols& ADefaultComponentSymbols);
    void AutoGroup(const TAutoGroupSettings& ASettings);
    // The symbol string of the article in the project's database data, split into its names.
    bool FindComponentSymbolsInDatabase(const String& AArticle, TComponentSymbols& ASymbols) const;

private:
    struct TRowSymbol {
        int Terminal;
        TGdrSymbol* Symbol;
        String No;
    };
    // Every symbol of the loaded row, terminal by terminal, with its terminal number.
    const std::vector<TRowSymbol>& RowSymbols() const;
    void RankFound();
    void Reload();
    // The values of the operation under way (written to the symbols by Commit): a symbol's page
    // tells the component manager of every change, so the many steps between are kept here.
    Integer GroupOf(const TGdrSymbol* S) const;
    Integer LevelOf(const TGdrSymbol* S) const;
    void Commit();
    void AddSymbolOldState(TGdrSymbol* ASymbol);
    void SetGroup(TGdrSymbol* ASymbol, Integer AValue);
    void SetLevel(TGdrSymbol* ASymbol, Integer AValue);
    Integer Capped(Integer AValue);
    void ShiftAbove(Integer AThreshold, Integer ADelta);
    void Renumber(Integer AFrom, Integer ATo);
    void RenumberLevel(Integer AGroup, Integer AFrom, Integer ATo);
    void LevelGapsRemove(Integer AGroup);
    Integer MaxGroup() const;
    void TerminalNumberRules(bool ADiffer, bool ASame);
    void ReturnSingleTerminalsToGroup0();
    bool DatabaseOff() const;

    std::vector<TTerminalItem> FTerminalRow;
    // The row's terminal symbols as the project search found them.
    std::vector<TGdrSymbol*> FFound;
    std::unordered_map<const TGdrSymbol*, std::pair<int, int>> FRanks;
    TDocWindow& FWindow;
    String FComponentName;
    TDrawing* FDrawing;
    std::vector<TUndoSymbolInfo> FUndoSymbols;
    std::unordered_set<const TGdrSymbol*> FRecorded;
    std::unordered_map<String, int> FTerminalKeys;
    std::unordered_map<const TGdrSymbol*, String> FNumbers;
    std::unordered_map<const TGdrSymbol*, std::pair<Integer, Integer>> FPending;
    mutable std::vector<TRowSymbol> FRow;
    mutable bool FRowDirty = true;
    bool FCapLogged = false;
};
