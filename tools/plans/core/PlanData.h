#pragma once
// The terminal-plan data: the terminals of the chosen strips with the connections on both their
// sides, and the lists of symbols, cables and wire-number symbols those connections point to.

#include "PlanSymbols.h"

#include "plugins/base/IntList.h"

#include <memory>
#include <vector>

class TStrings;

namespace plan {

class TKvnSymbolList;

class TKvnConnection {
public:
    int32_t ConnectedSymbolIndex = -1;
    int32_t SymbolPinIndex = -1;
    int32_t WireNoSymbolIndex = -1;
    int32_t TermPinIndex = -1;
    TKvnOutputStatus OutputStatus = TKvnOutputStatus::osNone;
    bool IsScreen = false;
    int32_t CableSymbolIndex = -1;
    String CableWireName;
    std::unique_ptr<TPartLineTexts> PartLineTexts;

    std::unique_ptr<TKvnConnection> Copy() const;
    // The first pin name of the cable it runs in; empty without one.
    void UpdateCableWireName(TKvnSymbolList& ACables);
};

using TKvnConnectionList = std::vector<std::unique_ptr<TKvnConnection>>;
TKvnConnectionList CopyConnections(const TKvnConnectionList& AList);

class TKvnTerminalListItem {
public:
    TKvnConnectionList ExternalConnections;
    TKvnConnectionList InternalConnections;
    int32_t LaskeID = -1;
    std::unique_ptr<TKvnTerminalSymbol> Terminal;
    // Only while the data is built.
    int32_t OneLineWireIndex = -1;

    String FullName() const { return Terminal ? Terminal->GetFullName() : String(); }
    std::unique_ptr<TKvnTerminalListItem> Copy() const;
    bool IsConnectedToCableScreen() const;
    bool IsSameTerm(const TKvnSymbol& ATerm) const { return Terminal->IsSameTerm(ATerm); }
};

class TKvnTerminalList {
public:
    std::vector<std::unique_ptr<TKvnTerminalListItem>> Items;
    int Count() const { return int(Items.size()); }
    TKvnTerminalListItem& operator[](int I) { return *Items.at(size_t(I)); }
    const TKvnTerminalListItem& operator[](int I) const { return *Items.at(size_t(I)); }
    std::unique_ptr<TKvnTerminalList> Copy() const;
    // The first terminal with a connection to that symbol's pin on the side; -1.
    int GetSymbolConnection(int ASymbolIndex, int APinIndex, bool AExternal) const;
};

class TKvnSymbolList;

// An enumerator with bookmarks over a list.
class TEnum {
public:
    virtual ~TEnum() = default;
    void Reset();
    void Next();
    // "Loop timeout" after 2147483646 seeks without progress.
    void Seek(int AIndex);
    void SetBookmark() { FBookmarks.Add(FCurrentIndex); }
    // "Enumeration bookmark not found" without one.
    void GotoBookmark();
    int CurrentIndex() const { return FCurrentIndex; }
    int FoundItemIndex() const { return FFoundItemIndex; }

protected:
    int FCurrentIndex = 0;
    int FFoundItemIndex = -1;
    int32_t FLoopCount = 0;
    TIntList FBookmarks;
};

class TEnumKvnSymbolList : public TEnum {
public:
    explicit TEnumKvnSymbolList(TKvnSymbolList& AOwner) : FOwner(AOwner) {}
    // From the current index on, the first symbol A is the same symbol as; moves past it.
    TKvnSymbol* FindEqual(const TKvnSymbol& A);
    TKvnSymbol* FoundItem() const;

private:
    TKvnSymbolList& FOwner;
};

// Plan symbols, owned or borrowed as made.
class TKvnSymbolList {
public:
    explicit TKvnSymbolList(bool AOwnsObjects = true);
    ~TKvnSymbolList();
    TKvnSymbolList(const TKvnSymbolList&) = delete;
    TKvnSymbolList& operator=(const TKvnSymbolList&) = delete;

    bool OwnsObjects() const { return FOwnsObjects; }
    int Count() const { return int(FItems.size()); }
    TKvnSymbol* Items(int I) const { return FItems.at(size_t(I)); }
    TKvnSymbol* operator[](int I) const { return Items(I); }
    // For an owning list (EListError for a borrowing one).
    int Add(std::unique_ptr<TKvnSymbol> ASymbol);
    // For a borrowing list.
    int Add(TKvnSymbol* ASymbol);
    void Delete(int I);
    const std::vector<TKvnSymbol*>& Symbols() const { return FItems; }

    int FindByHandle(int32_t AHandle) const;
    int FindByHandle(int32_t AHandle, int32_t ASubHandle) const;
    int FindTerminal(const String& AName, const String& AConnectionName) const;
    int FindEqual(const TKvnSymbol& ASymbol) const;
    int FindByComponentName(const String& AName) const;
    int FindByName(const String& AName) const;
    int FindLongestName() const;
    // New item i is old item AOrderList[i]; raises when the lengths differ.
    void SortByOrderList(const TIntList& AOrderList);
    std::unique_ptr<TKvnSymbolList> Copy() const;
    // Borrowing, in the order of AIndexes.
    std::unique_ptr<TKvnSymbolList> CreateSubSetList(const TIntList& AIndexes) const;
    String CommaText() const { return GetCommaTextRange(0, Count() - 1); }
    String GetCommaTextRange(int AStart, int AEnd) const;
    TEnumKvnSymbolList& EnumSymbols() { return FEnum; }

private:
    bool FOwnsObjects;
    std::vector<TKvnSymbol*> FItems;
    TEnumKvnSymbolList FEnum{*this};
};

class TKvnTerminalPlanData {
public:
    TKvnTerminalPlanData();
    std::unique_ptr<TKvnTerminalList> TerminalList;
    std::unique_ptr<TKvnSymbolList> ExternalSymbols;
    std::unique_ptr<TKvnSymbolList> InternalSymbols;
    std::unique_ptr<TKvnSymbolList> ExternalCables;
    std::unique_ptr<TKvnSymbolList> InternalCables;
    std::unique_ptr<TKvnSymbolList> ExternalWireNos;
    std::unique_ptr<TKvnSymbolList> InternalWireNos;

    std::unique_ptr<TKvnTerminalPlanData> Copy() const;
    void AssignTo(TKvnTerminalPlanData& T) const;
    // The terminals of each name in turn (by FullRefID), others dropped.
    void Sort(const TStrings& ATermNamesToInclude);
    // Left, Right, Top, Bottom: connections to the symbol's pins by their line direction.
    TRect CalcLineDirectionCount(int ASymbolIndex, bool AExternal) const;
    TIntList CreateConnectedPinsList(int ASymbolIndex, bool AExternal) const;

    TKvnSymbolList& Symbols(bool AExternal) const
    {
        return AExternal ? *ExternalSymbols : *InternalSymbols;
    }
};

} // namespace plan
