#pragma once

// Net points: a place of a net as the lists see it. A symbol net point names a placed symbol
// (a wire-number symbol, say); a net point adds one of its connections, a page net point the
// page that holds them. Each may carry its own symbol and pin name in place of the drawing's.

#include "model/MainObject.h"

class TConnection;
class TDocPage;
class TGdrSymbol;

// Status bits of net points (the processed mark is the object's own).
constexpr Cardinal np_SkipDoubleCheck = 0x1;
constexpr Cardinal np_SymbolNameOverride = 0x2;
constexpr Cardinal np_PinNameOverride = 0x4;
constexpr Cardinal np_Missed = 0x8;
constexpr Cardinal np_Shorted = 0x10;

class TSymbNetPoint : public TStatusObject {
public:
    explicit TSymbNetPoint(TGdrSymbol* ASymbol);

    TSymbNetPoint* Copy() const override;
    String GetDebugString() const override;

    TGdrSymbol* Symbol() const { return FSymbol; }
    void SetSymbol(TGdrSymbol* Value) { FSymbol = Value; }
    // The override when set, else the symbol's name text.
    String SymbolName() const;
    void SetSymbolName(const String& Value);
    // The override when set, else the symbol's full name (with its sub name); empty without.
    String StringSymbolFullName() const;
    String StringSymbolFullNameSubName() const;
    // The symbol's full name, whatever the override.
    String SymbolFullName() const;

    bool SkipDoubleCheck() const { return LongHasBits(LStatus, np_SkipDoubleCheck); }
    void SetSkipDoubleCheck(bool Value) { SetLongBits(LStatus, np_SkipDoubleCheck, Value); }
    bool SymbolNameOverride() const { return LongHasBits(LStatus, np_SymbolNameOverride); }
    bool PinNameOverride() const { return LongHasBits(LStatus, np_PinNameOverride); }
    bool Missed() const { return LongHasBits(LStatus, np_Missed); }
    void SetMissed(bool Value) { SetLongBits(LStatus, np_Missed, Value); }
    bool Shorted() const { return LongHasBits(LStatus, np_Shorted); }
    void SetShorted(bool Value) { SetLongBits(LStatus, np_Shorted, Value); }

protected:
    // Status bits and the overrides of the source.
    void CopyFrom(const TSymbNetPoint& ASource);

    TGdrSymbol* FSymbol;
    String FSymbolName;
};

class TNetPoint : public TSymbNetPoint {
public:
    TNetPoint(TConnection* AConnection, TGdrSymbol* ASymbol);

    TNetPoint* Copy() const override;
    String GetDebugString() const override;

    TConnection* Connection() const { return FConnection; }
    void SetConnection(TConnection* Value) { FConnection = Value; }
    // The override when set, else the connection's pin name; a busbar's pins all answer with
    // the pin name of its first connection. Empty without connection.
    String PinName() const;
    void SetPinName(const String& Value);
    // The connection's pin texts, empty without connection or pin texts.
    String PinFunction() const;
    String PinLabel() const;
    String PinDescript() const;
    // StringSymbolFullName ":" PinName.
    String StringPointName() const;
    bool MultiPinName() const;

protected:
    void CopyFrom(const TNetPoint& ASource);

    TConnection* FConnection;
    String FPinName;
};

class TPageNetPoint : public TNetPoint {
public:
    // Page index -1 until set.
    TPageNetPoint(TDocPage* APage, TConnection* AConnection, TGdrSymbol* ASymbol);

    TPageNetPoint* Copy() const override;
    int PageIndex() const override { return FPageIndex; }

    TDocPage* Page() const { return FPage; }
    void SetPage(TDocPage* Value) { FPage = Value; }
    void SetPageIndex(int Value) { FPageIndex = Value; }

private:
    TDocPage* FPage;
    int FPageIndex = -1;
};
