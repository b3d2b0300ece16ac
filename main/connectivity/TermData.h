#pragma once

// A terminal row of a terminal list: one terminal pin seen from its external (Out, Ext) and its
// internal (In) side, with the component, cable core, wire-number symbol and signal met on each
// side's net, the net indices, the stop-signal marks and the jumper links. The terminal link
// list fills it; the lists sit above this library and use it as it stands.

#include "model/MainObject.h"

#include <memory>

class TConnection;
class TDocPage;
class TGdrSymbol;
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

enum TJumperLinkPos {
    jp_None,
    jp_First,
    jp_Midle,
    jp_last
};

class TTermData : public TMainObject {
public:
    TTermData();
    ~TTermData() override;
    TTermData(const TTermData&) = delete;
    TTermData& operator=(const TTermData&) = delete;

    // Sets the kind once: the first call wins. The terminal connections may be moved onto
    // another symbol, connection and page with AForceUpdate (their pin-name override stays); the
    // components and cables take APinName as override with AOverRidePinName; wire numbers are
    // symbol net points; signals are the symbol itself; td_JumperLink sets nothing.
    void UpdateTermData(TTermDataType ADataType, TDocPage* APage, TGdrSymbol* ASymbol,
                        TConnection* AConnection, bool AOverRidePinName, bool AForceUpdate,
                        const String& APinName);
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

    Integer ExtPellamNetIndex = -1;
    Integer InPellamNetIndex = -1;
    bool ExtIsStopSignal = false;
    bool InIsStopSignal = false;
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
