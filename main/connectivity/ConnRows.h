#pragma once

// The rows of terminal, cable, PLC, net and connection lists. A row points at the places of the
// drawing that one list line describes (net points it owns) and answers every column text of the
// line. The connection sorter of the lists makes and owns them; the terminal link list fills
// terminal rows.

#include "connectivity/PellamLinkList.h"
#include "model/MainObject.h"
#include "model/ObjectLists.h"

#include <memory>

class TConnection;
class TDataFields;
class TDocPage;
class TGdrSymbol;
class TNetPoint;
class TPageNetPoint;
class TSymbNetPoint;

enum TTermDataType {
    td_ExtComp,
    td_ExtWireNo,
    td_ExtCable,
    td_ExtSignal,
    td_OutConn,
    td_InConn,
    td_InSignal,
    td_InCable,
    td_InWireNo,
    td_InComp,
    td_JumperLink
};

enum TCableDataType {
    cd_ToComp,
    cd_WireNo,
    cd_Cable,
    cd_FrCable,
    cd_Signal,
    cd_FromComp
};

enum TPLCDataType {
    pd_PLC,
    pd_PLCRef,
    pd_WireNo,
    pd_Signal,
    pd_ToComp,
    pd_Path
};

enum TConnsDataType {
    cd_Conn
};

enum TJumperLinkPos {
    jp_None,
    jp_First,
    jp_Midle,
    jp_last
};

constexpr Byte cds_NoList = 1;

class TConnData : public TMainObject {
public:
    TConnData();
    ~TConnData() override;
    TConnData(const TConnData&) = delete;
    TConnData& operator=(const TConnData&) = delete;

    // The name rows are grouped by.
    virtual void GetFullName(String& AName) const;
    String FullName() const
    {
        String name;
        GetFullName(name);
        return name;
    }
    // One text per list column; empty without the point they read.
    virtual String StringFullName() const;
    virtual String StringFullNameSubName() const;
    virtual String StringType() const;
    virtual String StringArticle() const;
    virtual String StringFunction() const;
    virtual String StringPosNo() const;
    virtual String StringRefID() const;
    virtual String StringPinName() const;
    virtual String StringPinFunction() const;
    virtual String StringPinLabel() const;
    virtual String StringPinDescription() const;
    virtual String StringConnected() const;
    // The symbol data fields (300 to 309, not blank) of the main point's symbol, gathered on the
    // first call that finds any; nil when there are none.
    virtual TDataFields* GetDataFields();

    Byte Status = 0;
    bool NoList() const { return (Status & cds_NoList) != 0; }
    void SetNoList(bool Value) { Status = Value ? Status | cds_NoList : Status & ~cds_NoList; }
    Integer SeparationCount() const { return FSeparationCount; }
    void SetSeparationCount(Integer Value) { FSeparationCount = Value; }
    // The data text of the gathered field named AName; empty when none (it gathers nothing).
    String GetSymbolDataValue(const String& AName) const;

    // The point the row's texts come from: nil for net rows.
    virtual TPageNetPoint* MainPoint() const { return nullptr; }

protected:
    // The point whose pin texts stand in when the main point's are empty.
    virtual TPageNetPoint* PinTextFallback() const { return nullptr; }
    String PinText(String (TNetPoint::*AText)() const) const;

private:
    TBorrowedList<TDataFields> FDataFields;
    Integer FSeparationCount = 0;
};

// One line of a terminal list: a terminal pin seen from its external (Out, Ext) and internal
// (In) side.
class TTermData : public TConnData {
public:
    TTermData();
    ~TTermData() override;

    // Sets the kind once: the first call wins. The terminal connections may be moved onto
    // another symbol, connection and page with ForceUpdate (their pin-name override stays); the
    // components, cables and terminal connections take APinName as override with
    // OverRidePinName; wire numbers are symbol net points; signals are the symbol itself;
    // td_JumperLink sets nothing.
    void UpdateTermData(TTermDataType ADataType, TDocPage* APage, const String& APinName,
                        bool ForceUpdate, bool OverRidePinName, TConnection* AConnection,
                        TGdrSymbol* ASymbol);
    // The net point or signal of a kind; with AInOrOut a missing terminal connection answers
    // with the other side's. The jumper numbers are read with GetJumperLink.
    TObject* GetTermData(TTermDataType ADataType, bool AInOrOut) const;

    TPageNetPoint* OutConn() const { return FOutConn.get(); }
    TPageNetPoint* InConn() const { return FInConn.get(); }
    TPageNetPoint* ExtComp() const { return FExtComp.get(); }
    TPageNetPoint* InComp() const { return FInComp.get(); }
    TPageNetPoint* ExtCable() const { return FExtCable.get(); }
    TPageNetPoint* InCable() const { return FInCable.get(); }
    TSymbNetPoint* ExtWireNo() const { return FExtWireNo.get(); }
    TSymbNetPoint* InWireNo() const { return FInWireNo.get(); }
    TGdrSymbol* ExtSignal() const { return FExtSignal; }
    TGdrSymbol* InSignal() const { return FInSignal; }
    void SetExtSignal(TGdrSymbol* Value) { FExtSignal = Value; }
    void SetInSignal(TGdrSymbol* Value) { FInSignal = Value; }

    Integer ExtPellamNetIndex = -1;
    Integer InPellamNetIndex = -1;
    bool ExtIsStopSignal = false;
    bool InIsStopSignal = false;
    bool ExtAnyJumperLink = false;
    bool InAnyJumperLink = false;
    // 1-based item of a multi-pin name the side stands for; -1 for none.
    Integer OutMultNetNo = -1;
    Integer InMultNetNo = -1;
    Integer InOutJumperLink = 0;
    TJumperLinkPos InOutJumperLinkPos = jp_None;
    Integer InJumperLink = 0;
    TJumperLinkPos InJumperLinkPos = jp_None;
    Integer ExtJumperLink = 0;
    TJumperLinkPos ExtJumperLinkPos = jp_None;

    Integer GetJumperLink(bool AIsExternal) const
    {
        return AIsExternal ? ExtJumperLink : InJumperLink;
    }
    void SetJumperLink(bool AIsExternal, Integer AValue)
    {
        (AIsExternal ? ExtJumperLink : InJumperLink) = AValue;
    }
    TJumperLinkPos GetJumperLinkPos(bool AIsExternal) const
    {
        return AIsExternal ? ExtJumperLinkPos : InJumperLinkPos;
    }
    void SetJumperLinkPos(bool AIsExternal, TJumperLinkPos AValue)
    {
        (AIsExternal ? ExtJumperLinkPos : InJumperLinkPos) = AValue;
    }
    // td_JumperLink of the old interface: the external number, else the internal one.
    Integer AnyJumperLink() const { return ExtJumperLink != 0 ? ExtJumperLink : InJumperLink; }

    TPageNetPoint* MainPoint() const override;
    String StringPosNo() const override;

protected:
    TPageNetPoint* PinTextFallback() const override { return FInConn.get(); }

private:
    std::unique_ptr<TPageNetPoint> FOutConn;
    std::unique_ptr<TPageNetPoint> FInConn;
    std::unique_ptr<TPageNetPoint> FExtComp;
    std::unique_ptr<TPageNetPoint> FInComp;
    std::unique_ptr<TPageNetPoint> FExtCable;
    std::unique_ptr<TPageNetPoint> FInCable;
    std::unique_ptr<TSymbNetPoint> FExtWireNo;
    std::unique_ptr<TSymbNetPoint> FInWireNo;
    TGdrSymbol* FExtSignal = nullptr;
    TGdrSymbol* FInSignal = nullptr;
};

// One line of a cable list: a cable core.
class TCableData : public TConnData {
public:
    TCableData();
    ~TCableData() override;

    // Each kind once. cd_Cable also raises WireCount to the cable's sub-group index and counts
    // the core as used; cd_Signal sets nothing (Signal does).
    void UpdateCableData(TCableDataType ADataType, TDocPage* APage, const String& APinName,
                         bool OverRidePinName, TConnection* AConnection, TGdrSymbol* ASymbol);
    TObject* GetCableData(TCableDataType ADataType) const;

    TPageNetPoint* Cable() const { return FCable.get(); }
    TPageNetPoint* FrCable() const { return FFrCable.get(); }
    TPageNetPoint* ToComp() const { return FToComp.get(); }
    TPageNetPoint* FromComp() const { return FFromComp.get(); }
    TSymbNetPoint* WireNo() const { return FWireNo.get(); }
    TGdrSymbol* Signal() const { return FSignal; }
    void SetSignal(TGdrSymbol* Value) { FSignal = Value; }

    Integer WireCount = 0;
    Integer UsedWires = 0;
    Integer MultNetNo = -1;

    TPageNetPoint* MainPoint() const override { return FCable.get(); }

private:
    std::unique_ptr<TSymbNetPoint> FWireNo;
    std::unique_ptr<TPageNetPoint> FToComp;
    std::unique_ptr<TPageNetPoint> FFromComp;
    std::unique_ptr<TPageNetPoint> FCable;
    std::unique_ptr<TPageNetPoint> FFrCable;
    TGdrSymbol* FSignal = nullptr;
};

// One line of a PLC list: a PLC address on the PLC symbol and on its reference symbol.
class TPLCData : public TConnData {
public:
    TPLCData();
    ~TPLCData() override;

    // Each kind once, except pd_Path, which appends (a cable core already on the path is not
    // added again).
    void UpdatePLCData(TPLCDataType ADataType, TDocPage* APage, TConnection* AConnection,
                       TGdrSymbol* ASymbol);
    // pd_PLC falls back to the reference pin; pd_ToComp to the last terminal of the path.
    TObject* GetPLCData(TPLCDataType ADataType) const;
    // pd_PLC, pd_PLCRef and pd_ToComp as net points (GetPLCData's rules).
    TPageNetPoint* PLCPoint(TPLCDataType ADataType) const;

    TPageNetPoint* PLC() const { return FPLC.get(); }
    TPageNetPoint* PLCRef() const { return FPLCRef.get(); }
    TObjectList* Path() const { return FPath.get(); }
    TSymbNetPoint* WireNo() const { return FWireNo.get(); }
    TGdrSymbol* Signal() const { return FSignal; }
    void SetSignal(TGdrSymbol* Value) { FSignal = Value; }

    TPageNetPoint* MainPoint() const override { return FPLC ? FPLC.get() : FPLCRef.get(); }

private:
    std::unique_ptr<TSymbNetPoint> FWireNo;
    std::unique_ptr<TObjectList> FPath;
    std::unique_ptr<TPageNetPoint> FPLC;
    std::unique_ptr<TPageNetPoint> FPLCRef;
    std::unique_ptr<TPageNetPoint> FToComp;
    TGdrSymbol* FSignal = nullptr;
};

// One line of a net list: a connection between two pins.
class TNetData : public TConnData {
public:
    TNetData();
    ~TNetData() override;

    // A copy of ANetPoint, each kind once; nd_Signal sets nothing (Signal does).
    void UpdateNetData(TNetDataType ADataType, const TPageNetPoint* ANetPoint);
    TPageNetPoint* GetNetData(TNetDataType ADataType) const;
    // The net name for nd_Signal; any other kind leaves AText as it is.
    void GetNetDataStr(TNetDataType ADataType, String& AText) const;

    TPageNetPoint* FromComp() const { return FFromComp.get(); }
    TPageNetPoint* ToComp() const { return FToComp.get(); }
    TPageNetPoint* WireNo() const { return FWireNo.get(); }
    void SwapEnds() { FFromComp.swap(FToComp); }

    Integer PageIndex = -1;
    String Signal;

private:
    std::unique_ptr<TPageNetPoint> FFromComp;
    std::unique_ptr<TPageNetPoint> FWireNo;
    std::unique_ptr<TPageNetPoint> FToComp;
};

// One line of a connection list: one pin of a component.
class TConnsData : public TConnData {
public:
    TConnsData();
    ~TConnsData() override;

    void UpdateConnsData(TConnsDataType ADataType, TDocPage* APage, const String& APinName,
                         bool OverRidePinName, TConnection* AConnection, TGdrSymbol* ASymbol);
    TPageNetPoint* GetConnsData(TConnsDataType ADataType) const;
    TPageNetPoint* Conn() const { return FConn.get(); }

    Integer PageIndex = -1;

    TPageNetPoint* MainPoint() const override { return FConn.get(); }
    void GetFullName(String& AName) const override { AName.clear(); }
    // Texts 54 or 55 without their hot key: the pin is joined to anything or not.
    String StringConnected() const override;
    TDataFields* GetDataFields() override { return nullptr; }

private:
    std::unique_ptr<TPageNetPoint> FConn;
};
