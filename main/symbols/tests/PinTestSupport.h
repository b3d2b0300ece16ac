#pragma once

// A placed symbol as far as its pins see it, and pins with texts, for the pin tests.

#include "main/model/tests/ModelTestSupport.h"
#include "model/DefTexts.h"
#include "symbols/Connections.h"

#include <QStringList>

namespace pintest {

class TTestSymbol : public TStatusPoint, public IConnectionSymbol {
public:
    explicit TTestSymbol(TSymbolType AType, T3DLongPoint APos = {})
        : TStatusPoint(APos, 0), Type(AType)
    {}
    TSymbolType SymbolType1() const override { return Type; }
    String SymbolNameSubName() const override { return Name; }
    T3DLongPoint SymbolOrigin() const override { return Position(); }
    Integer SymbolDirection() const override { return Direction; }
    TXYDirection SymbolOrientation() const override { return d_XY; }
    bool VMirrored() const override { return VMirror; }
    bool HMirrored() const override { return HMirror; }
    void MirrorText(TGdrText* AText, bool Vertical) override
    {
        MirrorCalls << (Vertical ? "V" : "H");
        AText->Mirror(Vertical);
    }
    TConnections* SymbolConnections() const override { return &Pins; }
    TConnections* LibTypeConnections() const override { return Lib; }
    bool TermSamePotentialOnBothSides() const override { return SamePotential; }
    bool IsSameComponent(const IConnectionSymbol* ASymbol, Integer) const override
    {
        return ASymbol == SameComponent;
    }

    // Appends a pin that the symbol owns.
    TConnection* AddPin(T3DLongPoint APos, const QString& AName = QString(), Byte ALay = 0)
    {
        auto* C = new TConnection(APos, ALay);
        if (!AName.isNull()) {
            C->InitPinTexts(&Defaults());
            C->PinTexts()->SetPinName(AName);
        }
        Pins.InsertConnection(this, C);
        return C;
    }

    // Default texts with a visible pin name 2.5 mm high at (0, 0).
    static TDefTexts& Defaults()
    {
        static TDefTexts D;
        return D;
    }

    TSymbolType Type;
    String Name = "K1";
    Integer Direction = 0;
    bool VMirror = false, HMirror = false, SamePotential = false;
    const IConnectionSymbol* SameComponent = nullptr;
    TConnections* Lib = nullptr;
    QStringList MirrorCalls;
    mutable TConnections Pins;
};

// The pin names of a list in order; "-" for a pin without pin texts.
inline QStringList PinNames(const TConnections* AList)
{
    QStringList R;
    for (int I = 0; AList && I < AList->Count(); ++I)
        R << (AList->GetItem(I)->PinTexts() ? AList->GetItem(I)->PinName() : QStringLiteral("-"));
    return R;
}

} // namespace pintest
