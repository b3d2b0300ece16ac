#pragma once

// Drawings for the net builder's tests: symbols placed so that a chosen pin lies at a point,
// wires between points, join groups made from the coordinates, and nets written as text.

#include "connectivity/NetBuilder.h"
#include "connectivity/tests/NetDrawing.h"

#include "model/Joins.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "symbols/Reference.h"

#include <QStringList>

#include <string>

namespace conntest {

// A point on the page plane.
constexpr T3DLongPoint At(int X, int Y)
{
    return {X, Y, 0};
}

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

    // A cross-page reference on the pin, as a cable or terminal continued elsewhere has.
    static void Refer(TConnection* C)
    {
        auto* reference = new TReference(C);
        reference->SetIORefObject(
            new TRefText(QStringLiteral("2.1"), 250, 250, 0, to_LB, 0, C->Position()));
        C->SetReference(reference);
    }

    // No pin or line point of the drawing carries a processed mark.
    static bool AllMarksClear(const TDrawing& ADrawing)
    {
        for (int p = 0; p < ADrawing.Pages()->Count(); ++p) {
            const TDocPage* page = ADrawing.Pages()->Page(p);
            for (int s = 0; s < page->SymbolCount(); ++s)
                for (int c = 0; page->Symbols()->Symbol(s)->HasConnections() &&
                                c < page->Symbols()->Symbol(s)->Connections()->Count();
                     ++c)
                    if (page->Symbols()->Symbol(s)->Connections()->GetItem(c)->Processed())
                        return false;
            for (int l = 0; page->Lines() && l < page->Lines()->Count(); ++l)
                for (int i = 0; i < page->Lines()->Line(l)->Count(); ++i)
                    if (page->Lines()->Line(l)->Point(i)->Processed())
                        return false;
        }
        return true;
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
