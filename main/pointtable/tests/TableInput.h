#pragma once

// Point-table input written by hand: symbols and polylines with small handles, and the table
// built over them with MaxPoints counted from what was added.

#include "pointtable/PointTable.h"

#include <initializer_list>
#include <memory>

namespace pttest {

using namespace VirIdov;

inline TPoint5D Pt(Integer X, Integer Y, Integer APage = 0, Integer ALayer = 1)
{
    return {X, Y, 0, ALayer, APage};
}

struct TTableInput {
    TSymbols Symbols;
    TPolylines Polylines;

    // A symbol with the next handle (1, 2, ...); its handle.
    THandle Symbol(Integer AType, std::initializer_list<TPoint5D> APins, const String& AName = {},
                   bool AInvisible = false)
    {
        TSymbol& s = Symbols.emplace_back();
        s.SmHandle = THandle(Symbols.size());
        s.SmType = AType;
        s.PinCoords = APins;
        s.SigName = AName;
        s.Invisible = AInvisible;
        if (!s.PinCoords.empty())
            s.SmPage = s.PinCoords.front().Page;
        return s.SmHandle;
    }
    // A polyline with handle 1000 + its number.
    THandle Line(std::initializer_list<TPoint5D> APoints, bool AJumper = false,
                 bool AInvisible = false)
    {
        TPolyline& l = Polylines.emplace_back();
        l.PlHandle = THandle(1000 + Polylines.size());
        l.PlPoints = APoints;
        l.IsJumper = AJumper;
        l.Invisible = AInvisible;
        return l.PlHandle;
    }
    Integer MaxPoints() const
    {
        size_t n = 0;
        for (const TSymbol& s : Symbols)
            n += s.PinCoords.size();
        for (const TPolyline& l : Polylines)
            n += l.PlPoints.size();
        return Integer(n);
    }
    std::unique_ptr<TPointTable> Build(Word AOptions = 0) const
    {
        return std::make_unique<TPointTable>(Symbols, Polylines, MaxPoints(),
                                             LinklistOptions(AOptions));
    }
};

inline Word Opts(std::initializer_list<TLinklistOption> AOptions)
{
    Word mask = 0;
    for (TLinklistOption o : AOptions)
        mask |= Word(1u << o);
    return mask;
}

} // namespace pttest
