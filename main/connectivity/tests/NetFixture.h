#pragma once

// Drawings for the net builder's tests: symbols placed so that a chosen pin lies at a point,
// wires between points, join groups made from the coordinates, and nets written as text.

#include "connectivity/NetBuilder.h"
#include "connectivity/tests/NetDrawing.h"

#include "model/Joins.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"

#include <QStringList>

#include <string>

namespace conntest {

class TNetFixture : public TNetDrawing {
public:
    using TNetDrawing::TNetDrawing;

    // A symbol whose pin APin (0-based) lies at APoint.
    TGdrSymbol* At(int APage, TSymbolType AType, int APins, int APin, T3DLongPoint APoint,
                   const String& AName, const String& ASubName = {})
    {
        TGdrSymbol* symbol = Place(APage, AType, APins, APoint, AName, ASubName);
        const T3DLongPoint pin = Pin(symbol, APin);
        const T3DLongPoint at = symbol->Position();
        symbol->SetPosition({at.X + APoint.X - pin.X, at.Y + APoint.Y - pin.Y, at.Z});
        return symbol;
    }
    // The join groups of every page from the coordinates.
    void Join()
    {
        for (int p = 0; p < Drawing->Pages()->Count(); ++p)
            Page(p)->CreateJoins();
    }

    // "name:pin" of each point, in net order.
    static std::string Names(const TNet* ANet)
    {
        if (!ANet)
            return "<none>";
        QStringList names;
        for (const auto& point : ANet->Points())
            names << point->StringSymbolFullNameSubName() + u':' + point->PinName();
        return names.join(u' ').toStdString();
    }
    static std::string Names(const TNets& ANets)
    {
        std::string nets;
        for (int i = 0; i < ANets.Count(); ++i)
            nets += (i ? " | " : "") + Names(ANets.Net(i));
        return nets;
    }
    static QStringList Lines(const TStringList& AList)
    {
        QStringList lines;
        for (int i = 0; i < AList.Count(); ++i)
            lines << AList.Strings(i);
        return lines;
    }
};

// Options with only these kinds, both limits 2 and every symbol class.
inline TDesignCheckOptions CheckOnly(std::initializer_list<TDesignCheckKind> AKinds)
{
    TDesignCheckOptions options;
    options.CheckKinds = TDesignCheckKinds(AKinds);
    options.MaxConns = 2;
    options.MaxJumpers = 2;
    options.MissingSymbolTextSymbolTypes.fill(dcstAll);
    return options;
}

// A builder whose stop rule fails at one symbol, as a damaged drawing might.
class TFailingNets : public TNets {
public:
    TFailingNets(TDrawing* ADrawing, const TGdrSymbol* AAt) : TNets(ADrawing, nullptr), FAt(AAt)
    {
        OnCheckFinished = static_cast<TCheckFinishedProc>(&TFailingNets::FailAt);
    }
    bool FailAt(TPageNetPoint* ANetPoint)
    {
        if (ANetPoint && ANetPoint->Symbol() == FAt)
            throw EConvertError(QStringLiteral("damaged pin"));
        return false;
    }

private:
    const TGdrSymbol* FAt;
};

} // namespace conntest
