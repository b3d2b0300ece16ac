#pragma once

// The terminal link list: for each terminal, what its external and its internal side reach over
// the pin-to-pin links of the project (component and pin, cable core, wire-number symbol,
// signal, net), shortened to one link per signal when asked, with the terminals' jumper links
// numbered; one terminal row (TTermData) per pair of a terminal's external and internal pin.

#include "connectivity/ConnRows.h"
#include "connectivity/PellamLinkList.h"
#include "pointtable/PointTable.h"
#include "symbols/ComponentSort.h"

#include <memory>
#include <vector>

class TStringList;

enum TExtInt {
    eiExternal,
    eiInternal
};

enum TIntExtStatus {
    ie_None,
    ie_Both,
    ie_Internal,
    ie_External
};

// One link of a terminal, the terminal's own pin as Pin0.
struct TNetLink {
    Integer NetIndex = -1;
    VirIdov::TLink Link;
    // The signal symbols of the net.
    VirIdov::TPins SignalSymbolRef;
    bool IsStopSignal = false;
    // The first signal symbol's name text has a sub name.
    bool IsSignalVariantLink() const;
};

struct TSymLink {
    TGdrSymbol* SymbolRef = nullptr;
    std::vector<TNetLink> Links;
};

class TSymLinkList {
public:
    explicit TSymLinkList(bool AOwnsItems) : FOwnsItems(AOwnsItems) {}
    ~TSymLinkList();
    TSymLinkList(const TSymLinkList&) = delete;
    TSymLinkList& operator=(const TSymLinkList&) = delete;

    void Add(TSymLink* ALink) { FItems.push_back(ALink); }
    int Count() const { return int(FItems.size()); }
    TSymLink* Items(int AIndex) const { return FItems[size_t(AIndex)]; }
    int IndexOfSymbol(const TGdrSymbol* ASymbol) const;
    // Stable; ACompare negative puts the first one first.
    void CustomSort(const std::function<int(const TSymLink*, const TSymLink*)>& ACompare);
    // By the symbols' name and group (pin numbers aside), entries without a symbol last.
    void SortByComponent();
    // By the symbols' X, then Y, then Z, entries without a symbol last.
    void SortByLBPos();

private:
    std::vector<TSymLink*> FItems;
    bool FOwnsItems;
};

// The terminals that form one terminal.
struct TCompLink {
    TSymLinkList SymbolLinks{false};
};

class TCompLinkList {
public:
    void Add(std::unique_ptr<TCompLink> ALink) { FItems.push_back(std::move(ALink)); }
    int Count() const { return int(FItems.size()); }
    TCompLink* Items(int AIndex) const { return FItems[size_t(AIndex)].get(); }
    // The group whose first terminal forms one terminal with ASymbol, nil when none.
    TCompLink* FindEqualTermBySymbol(const TGdrSymbol* ASymbol) const;
    // By the first terminals' name and group, groups without one last.
    void Sort();

private:
    std::vector<std::unique_ptr<TCompLink>> FItems;
};

struct TInOutLink {
    TNetLink NetLink;
};

// A terminal's internal (input) and external (output) pin with the link taken on each side.
struct TInOutPair {
    TSymbolPin InputTermPin;
    TSymbolPin OutputTermPin;
    std::unique_ptr<TInOutLink> InputLink;
    std::unique_ptr<TInOutLink> OutputLink;

    void SetLink(const TNetLink& ALink, TExtInt AExtInt);
    const TSymbolPin& TermPin(TExtInt AExtInt) const
    {
        return AExtInt == eiExternal ? OutputTermPin : InputTermPin;
    }
    const TInOutLink* Link(TExtInt AExtInt) const
    {
        return (AExtInt == eiExternal ? OutputLink : InputLink).get();
    }
    String GetDebugString() const;
};

class TInOutPairList {
public:
    TInOutPair* Add(const TSymbolPin& AInput, const TSymbolPin& AOutput);
    int Count() const { return int(FItems.size()); }
    TInOutPair* Items(int AIndex) const { return FItems[size_t(AIndex)].get(); }
    // The first (ALast: the last) pair whose pin on that side has the name (case aside).
    TInOutPair* FindByTermPin(const String& APinName, TExtInt AExtInt, bool ALast) const;
    // The same among the pairs without a link on that side.
    TInOutPair* FindByNotOccupiedTermPin(const String& APinName, TExtInt AExtInt, bool ALast) const;
    // A new pair of the same two pins, right after AInOutPair.
    TInOutPair* InsertTermCopy(const TInOutPair* AInOutPair);
    bool Exists(const String& AExtPinName, const String& AIntPinName) const;
    // The link of a terminal pin on a side: to the first free pair of its name, else to a copy
    // of the last pair of its name; EConvertError "InOutPair not found (%s)" naming terminal,
    // page and pin when no pair has the name.
    void TakeLink(const TNetLink& ALink, TExtInt AExtInt, const String& APageText);

private:
    std::vector<std::unique_ptr<TInOutPair>> FItems;
};

// The pin name of a terminal pin: its connection's, empty for the empty pin.
String TermPinName(const TSymbolPin& APin);

// The rows, owned until ClearNoFreeItems hands them over.
class TTermDataList {
public:
    ~TTermDataList();
    void Add(TTermData* ARow) { FItems.push_back(ARow); }
    int Count() const { return int(FItems.size()); }
    TTermData* Items(int AIndex) const;
    void ClearNoFreeItems() { FItems.clear(); }
    // A row's terminal connection is of ASymbol's component and names it alike.
    bool ComponentExists(const TGdrSymbol* ASymbol) const;

private:
    std::vector<TTermData*> FItems;
};

class TPellamTerminalList {
public:
    explicit TPellamTerminalList(TDrawing* AOwner) : FOwner(AOwner) {}

    // ASymbols: nothing, one placed terminal or a page's symbol list. Page indices -1 set no
    // bound; GroupLayers holds layer numbers as decimal text ("0": every layer; without it no
    // terminal is taken). Rows already made stay when the update raises.
    void Update(TObject* ASymbols, bool AOnlyOncePerSignal, bool AOnlyOncePerSignalShowSignal,
                Integer APageFromIndex, Integer APageToIndex, const TStringList* GroupLayers,
                const TOnIncludeComponent& AOnIncludeComponent, TIntExtStatus AGetStatus);

    int Count() const { return FList.Count(); }
    TTermData* GetItems(int AIndex) const { return FList.Items(AIndex); }
    TTermData* Items(int AIndex) const { return GetItems(AIndex); }
    TObject* GetTermData(TTermDataType ADataType, int AIndex, bool AInOrOut) const;
    void ClearNoFreeItems() { FList.ClearNoFreeItems(); }
    const TTermDataList& List() const { return FList; }
    TTermDataList& List() { return FList; }
    // "[ " rows joined by "," " ]"; "(error)" when a row cannot be described.
    String GetDebugString() const;
    TDrawing* Owner() const { return FOwner; }

private:
    TDrawing* FOwner;
    TTermDataList FList;
};
