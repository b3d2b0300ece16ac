/*
 * Holds the row data collected while connections are followed: terminal, cable, PLC, net and
 * general connection rows. An Update method stores a net point in the slot chosen by a kind value,
 * mostly on a first-come basis, and the matching Get method hands out a plain pointer that the row
 * keeps owning. The text getters of the common base work on whatever MainPoint returns, so a row
 * type decides by its main point what is shown. Missing points, symbols or texts give empty
 * strings rather than errors.
 */
#include "connectivity/ConnRows.h"

#include "connectivity/NetPoint.h"
#include "foundation/Language.h"
#include "foundation/TextUtils.h"
#include "model/SymbolTexts.h"
#include "symbols/Connection.h"
#include "symbols/DataField.h"
#include "symbols/DataFieldNumbers.h"
#include "symbols/DataFields.h"
#include "symbols/Symbol.h"

namespace {

const TSymbolTexts* TextsOf(const TSymbNetPoint* APoint)
{
    return APoint && APoint->Symbol() ? APoint->Symbol()->SymbolTexts() : nullptr;
}

// Takes the text getter as a member pointer, so the null checks for point, symbol and texts sit in
// one place.
String SymbolText(const TSymbNetPoint* APoint, String (TSymbolTexts::*AText)() const)
{
    const TSymbolTexts* texts = TextsOf(APoint);
    return texts ? (texts->*AText)() : String();
}

// APinName is applied only when AOverride is set; otherwise the point stays as its constructor
// made it, and APinName is ignored.
std::unique_ptr<TPageNetPoint> NewPoint(TDocPage* APage, TConnection* AConnection,
                                        TGdrSymbol* ASymbol, bool AOverride, const String& APinName)
{
    auto point = std::make_unique<TPageNetPoint>(APage, AConnection, ASymbol);
    if (AOverride)
        point->SetPinName(APinName);
    return point;
}

// The first caller wins: once a slot is filled, later calls leave it alone, so the order in which
// connections are visited decides what a row shows.
void SetOnce(std::unique_ptr<TPageNetPoint>& AField, TDocPage* APage, TConnection* AConnection,
             TGdrSymbol* ASymbol, bool AOverride, const String& APinName)
{
    if (!AField)
        AField = NewPoint(APage, AConnection, ASymbol, AOverride, APinName);
}

void SetOnce(std::unique_ptr<TSymbNetPoint>& AField, TGdrSymbol* ASymbol)
{
    if (!AField)
        AField = std::make_unique<TSymbNetPoint>(ASymbol);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TConnData

TConnData::TConnData() = default;
TConnData::~TConnData() = default;

// AName is overwritten even without a main point, so a caller never keeps an old name.
void TConnData::GetFullName(String& AName) const
{
    const TPageNetPoint* point = MainPoint();
    AName = point ? point->SymbolFullName() : String();
}

String TConnData::StringFullName() const
{
    const TPageNetPoint* point = MainPoint();
    return point ? point->StringSymbolFullName() : String();
}

String TConnData::StringFullNameSubName() const
{
    const TPageNetPoint* point = MainPoint();
    return point ? point->StringSymbolFullNameSubName() : String();
}

String TConnData::StringType() const
{
    return SymbolText(MainPoint(), &TSymbolTexts::SymbType);
}

String TConnData::StringArticle() const
{
    return SymbolText(MainPoint(), &TSymbolTexts::Article);
}

String TConnData::StringFunction() const
{
    return SymbolText(MainPoint(), &TSymbolTexts::SymbFunction);
}

// Empty for rows in general; terminal rows have their own version that gives a number.
String TConnData::StringPosNo() const
{
    return {};
}

String TConnData::StringRefID() const
{
    return SymbolText(MainPoint(), &TSymbolTexts::StringRefID);
}

String TConnData::StringPinName() const
{
    const TPageNetPoint* point = MainPoint();
    return point ? point->PinName() : String();
}

// Reads the text from the main point and turns to PinTextFallback only when that text is empty,
// which includes having no main point. The result is still empty if the fallback has nothing
// either.
String TConnData::PinText(String (TNetPoint::*AText)() const) const
{
    const TPageNetPoint* point = MainPoint();
    String text = point ? (point->*AText)() : String();
    if (text.isEmpty())
        if (const TPageNetPoint* fallback = PinTextFallback())
            text = (fallback->*AText)();
    return text;
}

String TConnData::StringPinFunction() const
{
    return PinText(&TNetPoint::PinFunction);
}

String TConnData::StringPinLabel() const
{
    return PinText(&TNetPoint::PinLabel);
}

String TConnData::StringPinDescription() const
{
    return PinText(&TNetPoint::PinDescript);
}

String TConnData::StringConnected() const
{
    return {};
}

// Builds the list of filled symbol data fields on first use and returns the same list afterwards,
// so a main point changed later does not alter it. Returns null when there is no symbol or no
// field qualifies; in that case nothing is cached and the next call scans again.
TDataFields* TConnData::GetDataFields()
{
    if (FDataFields)
        return FDataFields.get();
    const TPageNetPoint* point = MainPoint();
    const TGdrSymbol* symbol = point ? point->Symbol() : nullptr;
    TDataFields* fields = symbol ? symbol->DataFields() : nullptr;
    if (!fields)
        return nullptr;
    for (int i = 0; i < fields->Count(); ++i) {
        TDataField* field = fields->GetItem(i);
        // Skips fields whose number is not a symbol data field number and those with blank text,
        // so a symbol with five fields of which two are filled symbol fields gives a list of two.
        if (!field || !IsSymbolDataFieldNo(field->DataNo()) || IsBlank(field->GetPASDataText()))
            continue;
        // Created at the first match, which keeps null as the sign for no fields instead of an
        // empty list.
        if (!FDataFields)
            FDataFields.reset(new TDataFields);
        FDataFields->Add(field);
    }
    return FDataFields.get();
}

// Looks only in the list already built by GetDataFields; until that call has found a field, the
// answer is empty for any name.
String TConnData::GetSymbolDataValue(const String& AName) const
{
    if (!FDataFields)
        return {};
    TGdrText* field = FDataFields->TextFindText(AName);
    return field ? field->GetPASDataText() : String();
}

// ---------------------------------------------------------------------------------------------
// TTermData

TTermData::TTermData() = default;
TTermData::~TTermData() = default;

// ForceUpdate matters for the two terminal ends alone. Cables, components, wire numbers and
// signals keep the first value they were given, even when an update is forced.
void TTermData::UpdateTermData(TTermDataType ADataType, TDocPage* APage, const String& APinName,
                               bool ForceUpdate, bool OverRidePinName, TConnection* AConnection,
                               TGdrSymbol* ASymbol)
{
    const auto terminal = [&](std::unique_ptr<TPageNetPoint>& AField) {
        if (!AField) {
            AField = NewPoint(APage, AConnection, ASymbol, OverRidePinName, APinName);
        } else if (ForceUpdate) {
            // Retargets the existing point instead of replacing it, so pointers handed out by
            // GetTermData stay valid. The pin name arguments are used only when the point is
            // created.
            AField->SetSymbol(ASymbol);
            AField->SetConnection(AConnection);
            AField->SetPage(APage);
        }
    };
    switch (ADataType) {
    case td_ExtComp:
        SetOnce(FExtComp, APage, AConnection, ASymbol, OverRidePinName, APinName);
        break;
    case td_ExtCable:
        SetOnce(FExtCable, APage, AConnection, ASymbol, OverRidePinName, APinName);
        break;
    case td_InCable:
        SetOnce(FInCable, APage, AConnection, ASymbol, OverRidePinName, APinName);
        break;
    case td_InComp:
        SetOnce(FInComp, APage, AConnection, ASymbol, OverRidePinName, APinName);
        break;
    case td_OutConn:
        terminal(FOutConn);
        break;
    case td_InConn:
        terminal(FInConn);
        break;
    case td_ExtWireNo:
        SetOnce(FExtWireNo, ASymbol);
        break;
    case td_InWireNo:
        SetOnce(FInWireNo, ASymbol);
        break;
    case td_ExtSignal:
        // Signals are kept as a plain pointer to the symbol itself, with no net point around it. A
        // null ASymbol leaves the slot open for a later call.
        if (!FExtSignal)
            FExtSignal = ASymbol;
        break;
    case td_InSignal:
        if (!FInSignal)
            FInSignal = ASymbol;
        break;
    case td_JumperLink:
        break;
    }
}

// With AInOrOut set, a missing terminal end is replaced by the opposite one. If just FInConn is
// filled, asking for td_OutConn gives FInConn with the flag and null without it. The other kinds
// ignore the flag.
TObject* TTermData::GetTermData(TTermDataType ADataType, bool AInOrOut) const
{
    switch (ADataType) {
    case td_OutConn:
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

// The outer end takes precedence; the inner one serves when there is no outer, and the result is
// null when both are missing.
TPageNetPoint* TTermData::MainPoint() const
{
    return FOutConn ? FOutConn.get() : FInConn.get();
}

// The position is the symbol's sub group index as text, so an index of 4 gives "4", while a row
// without a symbol gives an empty string rather than "0".
String TTermData::StringPosNo() const
{
    const TPageNetPoint* point = MainPoint();
    return point && point->Symbol() ? String::number(point->Symbol()->SubGroupIndex()) : String();
}

// ---------------------------------------------------------------------------------------------
// TCableData

TCableData::TCableData() = default;
TCableData::~TCableData() = default;

void TCableData::UpdateCableData(TCableDataType ADataType, TDocPage* APage, const String& APinName,
                                 bool OverRidePinName, TConnection* AConnection,
                                 TGdrSymbol* ASymbol)
{
    switch (ADataType) {
    case cd_ToComp:
        SetOnce(FToComp, APage, AConnection, ASymbol, OverRidePinName, APinName);
        break;
    case cd_FrCable:
        SetOnce(FFrCable, APage, AConnection, ASymbol, OverRidePinName, APinName);
        break;
    case cd_FromComp:
        SetOnce(FFromComp, APage, AConnection, ASymbol, OverRidePinName, APinName);
        break;
    case cd_WireNo:
        SetOnce(FWireNo, ASymbol);
        break;
    case cd_Cable:
        // Leaving early when the cable is set keeps the counters below from running twice for one
        // row: UsedWires goes up by one however often the cable is reported.
        if (FCable)
            break;
        FCable = NewPoint(APage, AConnection, ASymbol, OverRidePinName, APinName);
        // WireCount keeps the highest index seen: at 3, an index of 5 raises it to 5 and an index
        // of 2 leaves it at 3.
        if (ASymbol && ASymbol->SubGroupIndex() > WireCount)
            WireCount = ASymbol->SubGroupIndex();
        ++UsedWires;
        break;
    case cd_Signal:
        break;
    }
}

TObject* TCableData::GetCableData(TCableDataType ADataType) const
{
    switch (ADataType) {
    case cd_ToComp:
        return FToComp.get();
    case cd_WireNo:
        return FWireNo.get();
    case cd_Cable:
        return FCable.get();
    case cd_FrCable:
        return FFrCable.get();
    case cd_Signal:
        return FSignal;
    case cd_FromComp:
        return FFromComp.get();
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// TPLCData

TPLCData::TPLCData() = default;
TPLCData::~TPLCData() = default;

// Single slots keep their first point, while pd_Path gathers a list of points in the order they
// are reported. PLC rows take no pin name, so points are created without an override.
void TPLCData::UpdatePLCData(TPLCDataType ADataType, TDocPage* APage, TConnection* AConnection,
                             TGdrSymbol* ASymbol)
{
    switch (ADataType) {
    case pd_PLC:
        SetOnce(FPLC, APage, AConnection, ASymbol, false, {});
        break;
    case pd_PLCRef:
        SetOnce(FPLCRef, APage, AConnection, ASymbol, false, {});
        break;
    case pd_ToComp:
        SetOnce(FToComp, APage, AConnection, ASymbol, false, {});
        break;
    case pd_WireNo:
        SetOnce(FWireNo, ASymbol);
        break;
    case pd_Signal:
        break;
    case pd_Path: {
        // Remembered before the list is created, because a path that has just been started holds
        // nothing to compare with.
        const bool existed = bool(FPath);
        if (!existed)
            FPath = std::make_unique<TObjectList>();
        auto point = NewPoint(APage, AConnection, ASymbol, false, {});
        // Cables are dropped when a point of the same name is already on the path; symbols of
        // other types are appended even if their name repeats.
        if (existed && ASymbol && ASymbol->SymbolType1() == st_Cable) {
            const String name = point->StringPointName();
            for (int i = 0; i < FPath->Count(); ++i)
                if (static_cast<TPageNetPoint*>(FPath->GetItem(i))->StringPointName() == name)
                    return;
        }
        // Ownership passes from the unique_ptr to the list at this call.
        FPath->Add(point.release());
        break;
    }
    }
}

// For pd_ToComp without a stored component, the terminal nearest the end of the path stands in. A
// path of terminal A, cable, terminal B, cable gives B, because the search runs backwards. Kinds
// that are not page net points give null.
TPageNetPoint* TPLCData::PLCPoint(TPLCDataType ADataType) const
{
    switch (ADataType) {
    case pd_PLC:
        return MainPoint();
    case pd_PLCRef:
        return FPLCRef.get();
    case pd_ToComp:
        if (FToComp)
            return FToComp.get();
        // Without a path the index starts at -1, so the loop is skipped and FPath is not touched.
        for (int i = FPath ? FPath->Count() - 1 : -1; i >= 0; --i) {
            auto* point = static_cast<TPageNetPoint*>(FPath->GetItem(i));
            if (point->Symbol() && point->Symbol()->SymbolType1() == st_Terminal)
                return point;
        }
        return nullptr;
    default:
        return nullptr;
    }
}

// Handles the kinds that are not held as page net points and leaves the rest, including the
// terminal fallback for pd_ToComp, to PLCPoint.
TObject* TPLCData::GetPLCData(TPLCDataType ADataType) const
{
    switch (ADataType) {
    case pd_WireNo:
        return FWireNo.get();
    case pd_Signal:
        return FSignal;
    case pd_Path:
        return FPath.get();
    default:
        return PLCPoint(ADataType);
    }
}

// ---------------------------------------------------------------------------------------------
// TNetData

TNetData::TNetData() = default;
TNetData::~TNetData() = default;

// Stores a copy, so the row does not depend on the lifetime of ANetPoint. The first non-null point
// fills a slot; a null one leaves it open for a later call.
void TNetData::UpdateNetData(TNetDataType ADataType, const TPageNetPoint* ANetPoint)
{
    std::unique_ptr<TPageNetPoint>* field = nullptr;
    switch (ADataType) {
    case nd_FromComp:
        field = &FFromComp;
        break;
    case nd_ToComp:
        field = &FToComp;
        break;
    case nd_WireNo:
        field = &FWireNo;
        break;
    // Returns before the shared code below, which would otherwise dereference a null field.
    case nd_Signal:
        return;
    }
    if (!*field && ANetPoint)
        field->reset(ANetPoint->Copy());
}

TPageNetPoint* TNetData::GetNetData(TNetDataType ADataType) const
{
    switch (ADataType) {
    case nd_FromComp:
        return FFromComp.get();
    case nd_ToComp:
        return FToComp.get();
    case nd_WireNo:
        return FWireNo.get();
    case nd_Signal:
        break;
    }
    return nullptr;
}

// AText is written only for nd_Signal; for other kinds the caller's value remains, so it should be
// initialised beforehand.
void TNetData::GetNetDataStr(TNetDataType ADataType, String& AText) const
{
    if (ADataType == nd_Signal)
        AText = Signal;
}

// ---------------------------------------------------------------------------------------------
// TConnsData

TConnsData::TConnsData() = default;
TConnsData::~TConnsData() = default;

void TConnsData::UpdateConnsData(TConnsDataType ADataType, TDocPage* APage, const String& APinName,
                                 bool OverRidePinName, TConnection* AConnection,
                                 TGdrSymbol* ASymbol)
{
    if (ADataType == cd_Conn)
        SetOnce(FConn, APage, AConnection, ASymbol, OverRidePinName, APinName);
}

TPageNetPoint* TConnsData::GetConnsData(TConnsDataType ADataType) const
{
    return ADataType == cd_Conn ? FConn.get() : nullptr;
}

String TConnsData::StringConnected() const
{
    const TConnection* conn = FConn ? FConn->Connection() : nullptr;
    // Text 54 is used when the connection is joined to another one. Text 55 covers the rest: not
    // joined, a point without a connection, and no point at all.
    return GetLanguageTextNoHotkey(conn && conn->JointTo() ? 54 : 55);
}
