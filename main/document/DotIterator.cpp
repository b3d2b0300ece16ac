/*
 * Walks the junctions of a page and tells the caller where a connection dot belongs and in which
 * colour. The junctions come from a registered factory, which has to be set before an iterator is
 * constructed; without it, or with a dot size of zero or less, the iterator yields nothing.
 * GetNextDot then decides on suppression and colour one junction at a time.
 */
#include "document/DotIterator.h"

#include "document/DocPage.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/LogMessages.h"
#include "model/Line.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/Symbol.h"

bool ShowPinDots = true;
bool ShowLineDots = true;

namespace {

TPageJunctionsFactory& Factory()
{
    // Created on first use, so a factory can be registered even during the start-up of other
    // static objects.
    static TPageJunctionsFactory F;
    return F;
}

constexpr Integer InvisibleDotColor = 0xDFDFDF;
constexpr Integer OtherLayerDotColor = 0xBFBFBF;
constexpr Integer NoLineDotColor = 0x000000;

} // namespace

void SetPageJunctionsFactory(TPageJunctionsFactory AFactory)
{
    Factory() = std::move(AFactory);
}

bool HasPageJunctionsFactory()
{
    return bool(Factory());
}

TDotIterator::TDotIterator(TDocPage* APage, Integer ActiveLayer, bool AIncludeInvisible)
    : FActiveLayer(ActiveLayer)
{
    (void)AIncludeInvisible; // invisible objects always take part
    TDefsObject* D = Defs();
    if (!APage || !APage->Drawing() || !D || D->DotSize() <= 0)
        return;
    if (!HasPageJunctionsFactory()) {
        static bool Told = false;
        if (!Told) {
            Told = true;
            LogMessage(QStringLiteral("No point table is registered: connection dots are off"));
        }
        return;
    }
    FJunctions = Factory()(*APage, 1 | 2 | 4);
}

bool TDotIterator::GetNextDot(T3DLongPoint& APoint, Integer& AColor, bool& ASuppressed,
                              bool& AInnerPt)
{
    TJunction J;
    if (!FJunctions || !FJunctions->GetNextJunction(J))
        return false;
    const TConnections* Pins = J.Symbol ? J.Symbol->Connections() : nullptr;
    if (Pins && J.PinIndex >= 0 && J.PinIndex < Pins->Count()) {
        const TConnection* C = Pins->GetItem(J.PinIndex);
        ASuppressed = (C && C->NoDotCount()) || !ShowPinDots;
    } else {
        ASuppressed = !ShowLineDots;
    }
    // A suppressed junction still returns true but leaves APoint and AColor untouched, so the
    // caller must check ASuppressed before using them.
    if (!ASuppressed) {
        APoint = J.Point;
        if (!J.Visible)
            AColor = InvisibleDotColor;
        else if (!J.Line)
            AColor = NoLineDotColor;
        else if (FActiveLayer == -1 || FActiveLayer == Integer(Byte(J.Line->Lay())))
            AColor = Integer(J.Line->PenIndex());
        else
            AColor = OtherLayerDotColor;
    }
    AInnerPt = J.InnerPnt;
    return true;
}
