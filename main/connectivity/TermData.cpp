/*
 * Fills and returns data slots chosen by a TTermDataType. UpdateTermData creates a slot's content
 * on first use and later calls leave it alone, except that td_OutConn and td_InConn can be updated
 * by force. Net points are owned here, while the signal slots keep the caller's symbol pointer.
 * GetTermData returns plain pointers without giving up ownership.
 */
#include "connectivity/TermData.h"

#include "connectivity/NetPoint.h"
#include "symbols/Symbol.h"

TTermData::TTermData() = default;
TTermData::~TTermData() = default;

void TTermData::UpdateTermData(TTermDataType ADataType, TDocPage* APage, TGdrSymbol* ASymbol,
                               TConnection* AConnection, bool AOverRidePinName, bool AForceUpdate,
                               const String& APinName)
{
    const auto pagePoint = [&](std::unique_ptr<TPageNetPoint>& AField) {
        if (AField)
            return;
        AField = std::make_unique<TPageNetPoint>(APage, AConnection, ASymbol);
        if (AOverRidePinName)
            AField->SetPinName(APinName);
    };
    const auto terminal = [&](std::unique_ptr<TPageNetPoint>& AField) {
        if (!AField) {
            pagePoint(AField);
        } else if (AForceUpdate) {
            // The existing point is changed in place, so a pointer obtained earlier from
            // GetTermData stays valid and shows the new values.
            AField->SetSymbol(ASymbol);
            AField->SetConnection(AConnection);
            AField->SetPage(APage);
        }
    };
    const auto symbolPoint = [&](std::unique_ptr<TSymbNetPoint>& AField) {
        if (!AField)
            AField = std::make_unique<TSymbNetPoint>(ASymbol);
    };
    switch (ADataType) {
    case td_ExtComp:
        pagePoint(FExtComp);
        break;
    case td_ExtCable:
        pagePoint(FExtCable);
        break;
    case td_InCable:
        pagePoint(FInCable);
        break;
    case td_InComp:
        pagePoint(FInComp);
        break;
    case td_OutConn:
        terminal(FOutConn);
        break;
    case td_InConn:
        terminal(FInConn);
        break;
    case td_ExtWireNo:
        symbolPoint(FExtWireNo);
        break;
    case td_InWireNo:
        symbolPoint(FInWireNo);
        break;
    case td_ExtSignal:
        if (!FExtSignal)
            FExtSignal = ASymbol;
        break;
    case td_InSignal:
        if (!FInSignal)
            FInSignal = ASymbol;
        break;
    // Has no slot: nothing is stored here, and GetTermData returns null for it.
    case td_JumperLink:
        break;
    }
}

TObject* TTermData::GetTermData(TTermDataType ADataType, bool AInOrOut) const
{
    switch (ADataType) {
    case td_OutConn:
        // AInOrOut allows the opposite connection as a substitute. With only FInConn filled,
        // td_OutConn gives FInConn when it is true and null when it is false.
        return FOutConn || !AInOrOut ? FOutConn.get() : FInConn.get();
    case td_InConn:
        return FInConn || !AInOrOut ? FInConn.get() : FOutConn.get();
    case td_ExtComp:
        return FExtComp.get();
    case td_InComp:
        return FInComp.get();
    case td_ExtCable:
        return FExtCable.get();
    case td_InCable:
        return FInCable.get();
    case td_ExtWireNo:
        return FExtWireNo.get();
    case td_InWireNo:
        return FInWireNo.get();
    case td_ExtSignal:
        return FExtSignal;
    case td_InSignal:
        return FInSignal;
    case td_JumperLink:
        break;
    }
    return nullptr;
}
