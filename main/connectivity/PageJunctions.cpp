/*
 * Feeds the dot drawing from a point table: the factory builds a table for one page, and each call
 * of the adapter passes on one junction, its handles turned back into line and symbol pointers.
 */
#include "connectivity/PageJunctions.h"

#include "connectivity/DrawingPointTable.h"
#include "document/DocPage.h"

using namespace VirIdov;

namespace {

class TTableJunctions : public IPageJunctions {
public:
    explicit TTableJunctions(std::unique_ptr<TDrawingPointTable> ATable)
        : FTable(std::move(ATable)), FIterator(FTable->Table())
    {}
    bool GetNextJunction(TJunction& AJunction) override
    {
        TPoint5D at;
        bool visible = false;
        bool inner = false;
        THandle line = 0;
        THandle symbol = 0;
        Integer pin = -1;
        if (!FIterator.GetNextJunction(at, visible, inner, line, symbol, pin))
            return false;
        AJunction.Point = {at.X, at.Y, at.Z};
        AJunction.Visible = visible;
        AJunction.InnerPnt = inner;
        AJunction.Line = LineOfHandle(line);
        AJunction.Symbol = SymbolOfHandle(symbol);
        // Without a symbol the pin index means nothing, so -1 is reported whatever the iterator
        // left in pin.
        AJunction.PinIndex = symbol ? pin : -1;
        return true;
    }

private:
    // Must stay declared before FIterator: members are initialised in this order, and the iterator
    // is built on the table that FTable owns.
    std::unique_ptr<TDrawingPointTable> FTable;
    TJunctionIteratorEx4 FIterator;
};

} // namespace

std::unique_ptr<IPageJunctions> MakePageJunctions(TDocPage& APage, int AFlags)
{
    const TDrawing* drawing = APage.Drawing();
    if (!drawing)
        return nullptr;
    // The collector's option bits are those of the dot drawing: invisible objects, any page
    // kind, no jumper links. The table is built without options.
    return std::make_unique<TTableJunctions>(
        TDrawingPointTable::ForPage(APage, *drawing, AFlags, TLinklistOptions{}));
}
