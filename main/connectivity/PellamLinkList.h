#pragma once

// The net link list: one item per pin-to-pin link of every net of a project, with the signal,
// the net and link names, the from and to component, the wire-number symbol, the lines and the
// cable cores of the link; the row source of net lists. The connection sorting of a list page
// creates it for its drawing, calls Update once and reads the items.

#include "foundation/SharedTypes.h"
#include "model/MainObject.h"

#include <memory>
#include <vector>

class TConnMaster;
class TDocPage;
class TDrawing;
class TGdrLine;
class TGdrSymbol;
class TNameText;
class TPageNetPoint;

// A pin of a placed symbol; (nil, -1) is none.
struct TSymbolPin {
    TGdrSymbol* Symbol = nullptr;
    Integer PinIndex = -1;
    bool operator==(const TSymbolPin&) const = default;
};

enum TNetDataType {
    nd_Signal,
    nd_FromComp,
    nd_ToComp,
    nd_WireNo
};

struct TPellamLinkListItemData {
    TGdrSymbol* Signal = nullptr;
    TGdrSymbol* WireNo = nullptr;
    TGdrSymbol* FromComp = nullptr;
    TGdrSymbol* ToComp = nullptr;
    String NetName;
    String LinkName;
    Integer FromCompPinIndex = -1;
    Integer ToCompPinIndex = -1;
    TDocPage* FromCompPage = nullptr;
    TDocPage* ToCompPage = nullptr;
    std::vector<TGdrLine*> Lines;
    std::vector<TSymbolPin> CableWires;
};

// A data holder: it draws, copies and compares nothing.
class TCustomPellamLinkListItem : public TMainObject {
public:
    TCustomPellamLinkListItem(const TPellamLinkListItemData& AData, Integer ANetID,
                              Integer ALinkFlags);
    ~TCustomPellamLinkListItem() override;
    TCustomPellamLinkListItem(const TCustomPellamLinkListItem&) = delete;
    TCustomPellamLinkListItem& operator=(const TCustomPellamLinkListItem&) = delete;

    Integer NetId() const { return FNetID; }
    Integer LinkFlags() const { return FLinkFlags; }
    // The link passes a cable pin.
    bool IsCable() const;
    // The link passes a jumper.
    bool IsJumperLink() const;

protected:
    TNameText* FSignalName = nullptr;
    String FNetName;
    String FLinkName;
    // Always present; its symbol may be nil.
    std::unique_ptr<TPageNetPoint> FWireNo;
    std::unique_ptr<TPageNetPoint> FFromComp;
    std::unique_ptr<TPageNetPoint> FToComp;
    std::vector<TGdrLine*> FLines;
    std::vector<TSymbolPin> FCableWires;
    Integer FNetID;
    Integer FLinkFlags;
};

class TPellamLinkListItem : public TCustomPellamLinkListItem {
public:
    using TCustomPellamLinkListItem::TCustomPellamLinkListItem;

    // The net point of nd_FromComp, nd_ToComp or nd_WireNo; nd_Signal raises
    // EInvalidOpException "Not a TPageNetPoint".
    TPageNetPoint* GetNetData(TNetDataType ADataType) const;
    // The signal's name text for nd_Signal; another kind raises EConvertError "Not a string".
    TNameText* GetNetDataStr(TNetDataType ADataType) const;
    const String& GetNetName() const { return FNetName; }
    const String& GetLinkName() const { return FLinkName; }
    const std::vector<TGdrLine*>& GetPartLines() const { return FLines; }
    const std::vector<TSymbolPin>& GetCableWires() const { return FCableWires; }
    void SwapToComponentAndFromComponent();
};

class TCustomPellamLinkList {
public:
    explicit TCustomPellamLinkList(TDrawing* AOwner) : FOwner(AOwner) {}
    virtual ~TCustomPellamLinkList();
    TCustomPellamLinkList(const TCustomPellamLinkList&) = delete;
    TCustomPellamLinkList& operator=(const TCustomPellamLinkList&) = delete;

    int Count() const { return int(FList.size()); }
    // EListError for an index outside the list.
    virtual TPellamLinkListItem* GetItems(int AIndex) const;
    TPellamLinkListItem* Items(int AIndex) const { return GetItems(AIndex); }
    // Empties the list without freeing the items, which a caller took over.
    void ClearNoFreeItems();

protected:
    TDrawing* FOwner;
    std::vector<TPellamLinkListItem*> FList;
};

class TPellamLinkList : public TCustomPellamLinkList {
public:
    using TCustomPellamLinkList::TCustomPellamLinkList;

    // Adds the links of the owner's project and applies the list page's settings (nil: by wire
    // number, not grouped, cables kept). It does not clear the list.
    void Update(const TConnMaster* AConnMasterData);

    // Nil (or empty) when there is no item at the index.
    TPageNetPoint* GetNetData(TNetDataType ADataType, int AIndex) const;
    TNameText* GetNetDataStr(TNetDataType ADataType, int AIndex) const;
    String GetNetName(int AIndex) const;
    String GetLinkName(int AIndex) const;
    const std::vector<TGdrLine*>& GetPartLines(int AIndex) const;
    const std::vector<TSymbolPin>& GetCableWires(int AIndex) const;
    // The first cable core of the item; (nil, 0) outside the list or without one.
    TSymbolPin GetCableWire(int AIndex) const;
    // The line that carries the link's line data of ATextType (3 name, 4 type, 5 article,
    // 6 function): the last part line with that text, the first line when none has it;
    // ALineDataMismatch when two part lines' texts differ.
    TGdrLine* GetPartLine(int AIndex, TMainTextType ATextType, bool& ALineDataMismatch) const;

private:
    void SortNets(Integer ADataNo);
    void GroupByFromComponent();
    void GroupByNet();
};
