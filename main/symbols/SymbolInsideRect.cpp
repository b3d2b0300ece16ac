// The free room inside a library figure or a placed symbol, between its lines.

#include "model/Lines.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"

void TGdrLibType::LibTypeInsideRect(TLongRect& ARect, const TLongPoint& APoint) const
{
    if (HasLines())
        Lines()->LinesInsideRect(ARect, APoint);
}

void TGdrSymbol::SymbolInsideRect(TLongRect& ARect, const TLongPoint& APoint) const
{
    if (!FLibType)
        return;
    const TLongPoint Origin{X, Y};
    OffsetLongRect(ARect, false, Origin);
    FLibType->LibTypeInsideRect(ARect, OffsetLongPointCopy(APoint, false, Origin));
    OffsetLongRect(ARect, true, Origin);
}
