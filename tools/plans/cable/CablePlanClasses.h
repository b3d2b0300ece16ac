#pragma once
// The cable plan's data: one record per cable wire with its two ends and the pins of the
// symbol at each end. Data only; nothing here talks to the program.

#include "plugins/base/RefDes.h"

#include "platform/rtl/Types.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace plan {

struct TKvnSymConn {
    String NameText;
    String TypeText;
    String FunctionText;
    String ArticleText;
    String LabelText;
    String Description;
    int32_t IOStatus = 0;

    std::unique_ptr<TKvnSymConn> Clone() const { return std::make_unique<TKvnSymConn>(*this); }
};

// The pins of one symbol, index = the symbol's connection index. Held by value.
class TKvnSymConnList {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    TKvnSymConn& GetItem(int AIndex) { return FItems.at(static_cast<size_t>(AIndex)); }
    const TKvnSymConn& GetItem(int AIndex) const { return FItems.at(static_cast<size_t>(AIndex)); }
    void Add(const TKvnSymConn& AConn) { FItems.push_back(AConn); }
    std::unique_ptr<TKvnSymConnList> Clone() const
    {
        return std::make_unique<TKvnSymConnList>(*this);
    }
    // The pin names joined by ", ".
    String CommaText() const;

private:
    std::vector<TKvnSymConn> FItems;
};

struct TKvnCableEnd {
    int32_t SymbolHandle = 0;
    int32_t SymbolPinIndex = -1;
    String SymbolFilename;
    String FunctionText;
    String TypeText;
    String ArticleText;
    TRefDes RefDes;
    String FullName;
    int32_t SignalSymbolHandle = 0;
    int32_t PartLineHandle = 0;
    bool SymbolIsTerm = false;
    bool SymbolIsTermAndPinIsOutput = true;
    bool SymbolIsPowerrail = false;
    // None until the request reads the symbol's pins.
    std::unique_ptr<TKvnSymConnList> KvnSymConns;
    int32_t UniqueSymbolIndex = -1;
    bool IsActuallyCableFromSide = false;

    const TRefDes& ReferenceDesignation() const { return RefDes; }
    String NameText() const { return RefDes.GetDisplayText(); }
    // The name of the end's pin, empty without pin index or pin list.
    String PinName() const;
    bool HasPinName() const { return SymbolPinIndex != -1; }
    int PinCount() const { return KvnSymConns ? KvnSymConns->Count() : 0; }
};

struct TKvnCablewire {
    String WiresStr;
    bool AddedToPage = false;
    int32_t OriginalRow = 0;
    int32_t CableHandle = 0;
    String CableFullName;
    TRefDes CableRefDes;
    String CableFilename;
    String CableFunction;
    String CableType;
    String CableArticle;
    String WireNo;
    String WireNoFilename;
    String Signal;
    String SignalFilename;
    int32_t CableWireIndex = 0;
    String CableWireName;
    String CableWireFunc;
    String CableWireLabel;
    String CableWireDesc;
    bool CableWireIsScreen = false;
    TKvnCableEnd FromSide;
    TKvnCableEnd ToSide;
    int32_t OneLineWireIndex = -1;
    double Quantity = 0;

    String CableName() const { return CableRefDes.GetDisplayText(); }
    TKvnCableEnd& CableEnd(bool AFromSide) { return AFromSide ? FromSide : ToSide; }
    const TKvnCableEnd& CableEnd(bool AFromSide) const { return AFromSide ? FromSide : ToSide; }
};

// The wires of one diagram in plan order. An owning list frees its wires; the page diagrams'
// lists hold the main list's wires and free none.
class TKvnCablewireList {
public:
    explicit TKvnCablewireList(bool AOwnsObjects) : FOwnsObjects(AOwnsObjects) {}
    ~TKvnCablewireList();
    TKvnCablewireList(const TKvnCablewireList&) = delete;
    TKvnCablewireList& operator=(const TKvnCablewireList&) = delete;

    bool OwnsObjects() const { return FOwnsObjects; }
    int Count() const { return static_cast<int>(FItems.size()); }
    TKvnCablewire* GetItem(int AIndex) const { return FItems.at(static_cast<size_t>(AIndex)); }
    // An owning list frees the wire it replaces.
    void SetItem(int AIndex, TKvnCablewire* AWire);
    // An owning list takes the wire.
    void Add(TKvnCablewire* AWire) { FItems.push_back(AWire); }
    void Insert(int AIndex, TKvnCablewire* AWire);
    // Takes the wire out without freeing it.
    TKvnCablewire* Extract(int AIndex);
    void Move(int AFrom, int ATo);
    void Clear();
    // Gives every wire up to the caller: the list is empty afterwards and frees nothing.
    std::vector<TKvnCablewire*> Release();
    // "from:pin >> cable:wire >> to:pin" per wire, joined by ", ".
    String CommaText() const;

private:
    bool FOwnsObjects;
    std::vector<TKvnCablewire*> FItems;
};

} // namespace plan
