#pragma once
// The connection lists of a connection plan: the raw wires the program reports, and per component
// its plan symbol with every connection that leaves one of its pins.

#include "tools/plans/core/PlanData.h"

#include "platform/rtl/Classes.h"

#include <QSet>

#include <memory>
#include <vector>

namespace connplan {

using plan::TKvnSymbol;
using plan::TKvnSymbolList;
using plan::TPartLineTexts;

enum TSideFromTo : uint8_t {
    sideFrom,
    sideTo
};

// A split terminal's side standing for a symbol of its own.
struct TPseudoSymbolData {
    int SymbolType = 0;
    TRefDes RefDes;
    String PinName;
    TKvnOutputStatus OutputStatus = TKvnOutputStatus::osNone;
    String SymbolArticle, SymbolTypeText, SymbolFunction;
    int32_t PseudoHandle = 0;
    int32_t OrigHandle = 0;
};

// A new pseudo-symbol identity of this run: never 0 and never a program handle (high bit set).
int32_t NextPseudoHandle();

struct TKvnRawConnListItemSide {
    String FID;
    int32_t SymbolHandle = 0;
    int32_t PinIndex = 0;
    int32_t SymbolType = 0;
    int32_t LaskeID = -1;
    int32_t PageIndex = 0;
    std::unique_ptr<TPseudoSymbolData> FPseudoSymbolData;

    int32_t SubHandle() const { return FPseudoSymbolData ? FPseudoSymbolData->PseudoHandle : 0; }
};

struct TKvnRawConnListItem {
    TKvnRawConnListItemSide FromSide, ToSide;
    std::unique_ptr<TPartLineTexts> FPartLineTexts;
    int32_t WireNoHandle = 0;
    int32_t WireNoPageIndex = 0;

    TKvnRawConnListItemSide& GetSide(TSideFromTo ASide)
    {
        return ASide == sideFrom ? FromSide : ToSide;
    }
};

using TKvnRawConnList = std::vector<std::unique_ptr<TKvnRawConnListItem>>;

class TConnListItem;
class TConnList;

struct TCCIConnListItem {
    TKvnSymbol* ConnectedSymbol = nullptr;
    int32_t ConnectedPinIndex = -1;
    int32_t PageIndex = -1;
    String WireNoFilename;
    String WireNoName;
    int32_t PinIndex = -1;
    int32_t LaskeID = -1;
    std::unique_ptr<TPartLineTexts> FPartLineTexts;
    int32_t ListRow = -1;
    bool Repeated = false;

    bool IsEqual(const TCCIConnListItem& A) const;
};

class TCCIConnList {
public:
    int Count() const { return int(FItems.size()); }
    TCCIConnListItem& GetItem(int AIndex) const { return *FItems.at(size_t(AIndex)); }
    TConnListItem* Owner() const { return FOwner; }
    void SetOwner(TConnListItem* AOwner) { FOwner = AOwner; }
    // The far symbol is registered with the owning list; must be attached to one first.
    void Add(TKvnSymbol* AConnectedSymbol, int32_t AConnectedPinIndex, int32_t APageIndex,
             int32_t APinIndex, const String& AWireNoFilename, const String& AWireNoName,
             int32_t ALaskeID, const TPartLineTexts* APartLineTexts, int32_t AListRow,
             bool AIgnoreDublets);

private:
    TConnListItem* FOwner = nullptr;
    std::vector<std::unique_ptr<TCCIConnListItem>> FItems;
};

class TConnListItem {
public:
    explicit TConnListItem(TConnList* AOwner) : FOwner(AOwner) {}
    TConnList* Owner() const { return FOwner; }
    TKvnSymbol* Symbol = nullptr;
    std::unique_ptr<TCCIConnList> Connections;

private:
    TConnList* FOwner;
};

class TConnList {
public:
    TConnList();
    virtual ~TConnList();
    TConnList(const TConnList&) = delete;
    TConnList& operator=(const TConnList&) = delete;

    int Count() const { return int(FItems.size()); }
    TConnListItem& GetItem(int AIndex) const { return *FItems.at(size_t(AIndex)); }
    void SetItem(int AIndex, std::unique_ptr<TConnListItem> AValue);
    TKvnSymbolList& Symbols() const { return *FSymbols; }

    // The registry's symbol of ASymbol's handle (or, with handle 0, sub-handle) when it holds
    // one, else ASymbol taken into it. Items and connections only point to registry symbols.
    TKvnSymbol* Adopt(std::unique_ptr<TKvnSymbol> ASymbol);
    // The registry's symbol of that handle (or sub-handle); none.
    TKvnSymbol* FindRegistered(int32_t AHandle, int32_t ASubHandle) const;
    bool IsRegistered(const TKvnSymbol* ASymbol) const { return FRegistered.contains(ASymbol); }
    TConnListItem& AddComponent(TKvnSymbol* ASymbol, std::unique_ptr<TCCIConnList> AConnections);
    void AddItem(std::unique_ptr<TConnListItem> AItem);

    int FindBySymbolName(const String& AName) const;
    int FindBySymbolHandle(int32_t AHandle) const;
    int FindBySymbolHandle(int32_t AHandle, int32_t ASubHandle) const;
    int FindByUniqueID(int32_t AUniqueID) const;
    void Sort();

    // Reorders the items; the list keeps them.
    std::vector<std::unique_ptr<TConnListItem>>& Items() { return FItems; }

private:
    std::vector<std::unique_ptr<TConnListItem>> FItems;
    std::unique_ptr<TKvnSymbolList> FSymbols;
    QSet<const TKvnSymbol*> FRegistered;
};

class TComponentConnectionList : public TConnList {
public:
    TKvnSymbolList& Components() const { return Symbols(); }
};

// The items named (a trailing ".n" also selects the name without it), in the names' order; no
// names leave the list as it is.
void KeepIncludedComponents(TConnList& AList, const TStrings* ANames);
// The later of a wire's two entries (by list row) is marked, a wire back to its own symbol never.
void MarkRepeatedConnections(TConnList& AList);

// Records of the plan symbol builder and the connection-list file.
struct TSymbolArticleData {
    TRefDes RefDes;
    String TypeText, Article, FunctionText;
};

struct TConnListFileSideRec {
    String FullName, Article, FunctionText, TypeText, ConnectionName;
    TKvnOutputStatus OutputStatus = TKvnOutputStatus::osNone;
    std::unique_ptr<TPartLineTexts> PartLineTexts;
};

struct TConnListFileRec {
    TConnListFileSideRec SymbolFrom, SymbolTo;
    int RowNo = 0;
    String WireNo;
};
using TConnListFileRecArray = std::vector<TConnListFileRec>;

} // namespace connplan
