/*
 * Represents a pin of a net in three layers: symbol, connection, and page. Names are normally read
 * live from the texts of the symbol or connection, so later edits show through. Setting a name
 * stores it and raises a bit in LStatus, after which the stored text wins. The points refer to
 * drawing objects without owning them.
 */
#include "connectivity/NetPoint.h"

#include "model/SymbolTexts.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/Symbol.h"

namespace {

// The pin texts that answer for a connection: a busbar's first connection answers for all.
const TPinTexts* AnsweringPinTexts(const TConnection* AConnection)
{
    if (!AConnection)
        return nullptr;
    const auto* symbol = dynamic_cast<const TGdrSymbol*>(AConnection->Symbol());
    // The connection check comes first because GetItem(0) needs at least one connection; a busbar
    // without connections falls through to the connection's own texts.
    if (symbol && symbol->SymbolType1() == st_BusBar && symbol->HasConnections())
        return symbol->Connections()->GetItem(0)->PinTexts();
    return AConnection->PinTexts();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TSymbNetPoint

TSymbNetPoint::TSymbNetPoint(TGdrSymbol* ASymbol) : FSymbol(ASymbol) {}

TSymbNetPoint* TSymbNetPoint::Copy() const
{
    // The caller owns the new point. The symbol pointer goes in through the constructor, since
    // CopyFrom carries only the status bits and the stored name.
    auto* point = new TSymbNetPoint(FSymbol);
    point->CopyFrom(*this);
    return point;
}

void TSymbNetPoint::CopyFrom(const TSymbNetPoint& ASource)
{
    LStatus = ASource.LStatus;
    FSymbolName = ASource.FSymbolName;
}

String TSymbNetPoint::GetDebugString() const
{
    return StringSymbolFullNameSubName();
}

String TSymbNetPoint::SymbolName() const
{
    if (SymbolNameOverride())
        return FSymbolName;
    const TSymbolTexts* texts = FSymbol ? FSymbol->SymbolTexts() : nullptr;
    return texts ? texts->Name() : String();
}

void TSymbNetPoint::SetSymbolName(const String& Value)
{
    FSymbolName = Value;
    // The bit decides, not the text, so even an empty name overrides. After setting K1, the short
    // name, the full name and the one with sub name all return K1.
    SetLongBits(LStatus, np_SymbolNameOverride, true);
}

String TSymbNetPoint::StringSymbolFullName() const
{
    if (SymbolNameOverride())
        return FSymbolName;
    return SymbolFullName();
}

String TSymbNetPoint::StringSymbolFullNameSubName() const
{
    if (SymbolNameOverride())
        return FSymbolName;
    const TSymbolTexts* texts = FSymbol ? FSymbol->SymbolTexts() : nullptr;
    return texts ? texts->StringFullNameSubName() : String();
}

// Reads the symbol's own texts and ignores an override, unlike StringSymbolFullName.
String TSymbNetPoint::SymbolFullName() const
{
    const TSymbolTexts* texts = FSymbol ? FSymbol->SymbolTexts() : nullptr;
    return texts ? texts->StringFullName() : String();
}

// ---------------------------------------------------------------------------------------------
// TNetPoint

TNetPoint::TNetPoint(TConnection* AConnection, TGdrSymbol* ASymbol)
    : TSymbNetPoint(ASymbol), FConnection(AConnection)
{}

TNetPoint* TNetPoint::Copy() const
{
    auto* point = new TNetPoint(FConnection, FSymbol);
    point->CopyFrom(*this);
    return point;
}

void TNetPoint::CopyFrom(const TNetPoint& ASource)
{
    TSymbNetPoint::CopyFrom(ASource);
    FPinName = ASource.FPinName;
}

String TNetPoint::GetDebugString() const
{
    return StringPointName();
}

String TNetPoint::PinName() const
{
    if (PinNameOverride())
        return FPinName;
    // Only the pin name follows the busbar rule; function, label and description below come from
    // the point's own connection.
    const TPinTexts* texts = AnsweringPinTexts(FConnection);
    return texts ? texts->PinName() : String();
}

void TNetPoint::SetPinName(const String& Value)
{
    FPinName = Value;
    SetLongBits(LStatus, np_PinNameOverride, true);
}

String TNetPoint::PinFunction() const
{
    const TPinTexts* texts = FConnection ? FConnection->PinTexts() : nullptr;
    return texts ? texts->PinFunction() : String();
}

String TNetPoint::PinLabel() const
{
    const TPinTexts* texts = FConnection ? FConnection->PinTexts() : nullptr;
    return texts ? texts->PinLabel() : String();
}

String TNetPoint::PinDescript() const
{
    const TPinTexts* texts = FConnection ? FConnection->PinTexts() : nullptr;
    return texts ? texts->PinDescription() : String();
}

String TNetPoint::StringPointName() const
{
    return StringSymbolFullName() + u':' + PinName();
}

bool TNetPoint::MultiPinName() const
{
    return FConnection && FConnection->MultiPinName();
}

// ---------------------------------------------------------------------------------------------
// TPageNetPoint

TPageNetPoint::TPageNetPoint(TDocPage* APage, TConnection* AConnection, TGdrSymbol* ASymbol)
    : TNetPoint(AConnection, ASymbol), FPage(APage)
{}

TPageNetPoint* TPageNetPoint::Copy() const
{
    auto* point = new TPageNetPoint(FPage, FConnection, FSymbol);
    point->CopyFrom(*this);
    // Neither the constructor nor the copied base fields include the page index, so it is assigned
    // separately.
    point->FPageIndex = FPageIndex;
    return point;
}
