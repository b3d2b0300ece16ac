#pragma once

// The wire-number symbols of one numbering run: how they are recorded, which keep their text,
// their order, their groups (one number per group) and the texts written into them.

#include "platform/rtl/Exceptions.h"
#include "pointtable/PointTable.h"

#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class TDocPage;
class TDrawing;
class TGdrSymbol;
class TWireNoData;

// A numbering that cannot go on ("Not implemented", a format that gives no text); the texts
// written before stay.
class EWireNumberError : public Exception {
public:
    using Exception::Exception;
};

struct TWireNumber {
    int PageIndex = -1;
    TGdrSymbol* Wireno = nullptr; // not owned
    String NetName;
    bool Processed = false;
    bool Keeped = false;
};

// Changes of symbols are told to it before they are made (the run's undo).
using TWireNumberChange = std::function<void(TGdrSymbol& ASymbol, int APageIndex)>;

class TWireNumbers {
public:
    // APages: the pages of the run, nil for all.
    TWireNumbers(TDrawing& ADrawing, const std::vector<TDocPage*>* APages);

    TDrawing& Drawing() const { return FDrawing; }
    TWireNoData& WireNoData() const { return *FWireNoData; }
    const std::vector<std::unique_ptr<TWireNumber>>& Items() const { return FItems; }
    int Count() const { return int(FItems.size()); }
    TWireNumber& Item(int AIndex) const { return *FItems[std::size_t(AIndex)]; }

    // Appended; the net name only for net-name numbering with a net (its reference pin's
    // symbol and pin, ATable giving the pins' places).
    TWireNumber& AddWireNumber(TGdrSymbol* S, int APageIndex, const VirIdov::TNaiveNet* ANet,
                               const VirIdov::TPointTable* ATable);
    // Hashed: an entry holds the symbol.
    bool Exists(const TGdrSymbol* AWireNumberSymbol) const;
    bool ExcludeSignal(const String& ASignalName) const;
    // The position of APage in the drawing's pages, -1 for none.
    int PageIndexOf(const TDocPage* APage) const;
    // APageIndex is a page of the run (every page without a page list).
    bool InRun(int APageIndex) const;
    void KeepWireNumber(TWireNumber& AEntry);

    Integer MaxGroupIndex = 0;
    bool RepeatError = true;
    std::vector<TGdrSymbol*> KeepedWireNumbers;
    int LastFreeIndex = 0;
    // Told before a symbol's text changes; may be empty.
    TWireNumberChange OnChange;

    void SortWirenumbers();
    void SortKeepedWireNumbers();
    void GroupWireNumbers();
    void BuildWireNoChain(const std::vector<TWireNumber*>& AList);
    // EWireNumberError for an unknown numbering or a format that gives no text.
    void FillInNumbers();
    void GetNextFreeNumber(Integer& AIndex, const String& APageNo);
    void CheckWireNo(Integer ANo, int APageIndex);
    void SetWireNumber(TWireNumber& Wn, const String& ANum);
    void ClearWireNosProcessed();
    // The processed marks of all pins and line ends; with AClearCables the cable-wire marks.
    // APageIndexes limits the clearing to those pages; nil clears every page.
    void ClearPointsProcessed(bool ClearAll, bool ClearCables,
                              const std::unordered_set<int>* APageIndexes = nullptr);
    String GetDebugString() const;

    // Negative, zero or positive as A sorts before, with or after B.
    int Compare(const TWireNumber& A, const TWireNumber& B) const;

private:
    int CompareRefIDs(const TWireNumber& A, const TWireNumber& B, bool ARestart) const;

    TDrawing& FDrawing;
    const std::vector<TDocPage*>* FPages;
    TWireNoData* FWireNoData;
    std::vector<std::unique_ptr<TWireNumber>> FItems;
    std::unordered_set<const TGdrSymbol*> FHeld;
    std::unordered_map<const TDocPage*, int> FPageIndex;
    std::unordered_set<int> FRunPages;
    // The names of KeepedWireNumbers in its order, as the sort read them.
    std::vector<String> FKeepedNames;
};
