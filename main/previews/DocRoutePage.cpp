#include "previews/DocRoutePage.h"

#include "document/DocPage.h"
#include "document/Drawing.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "model/Texts.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

namespace {

// The symbol texts the router avoids, in slot order.
constexpr TMainTextType SymbolSlots[] = {tt_SymbolName, tt_SymbolType, tt_SymbolArticle,
                                         tt_SymbolFunction};

} // namespace

TRouteText RouteTextOf(TGdrText& AText)
{
    TRouteText R;
    R.Text = AText.TheText();
    R.Visible = AText.Visible();
    TLongRect Box = EmptyLongRect();
    if (AText.TextRect(nullptr, true, true, Box))
        R.Rect = TKvnRect{Box.Left, Box.Top, Box.Right, Box.Bottom};
    return R;
}

TRouteLine RouteLineOf(const TGdrLine& ALine)
{
    TRouteLine R;
    for (int K = 0; K < ALine.Count(); ++K) {
        const T3DLongPoint P = ALine.Point(K)->Position();
        R.Points.push_back({P.X, P.Y, P.Z});
    }
    R.Electrical = ALine.Electrical();
    R.Style = Integer(ALine.LineStyle());
    R.Distance = ALine.Distance();
    return R;
}

TDocRoutePage::TDocRoutePage(const TDocPage& APage) : FPage(APage) {}

String TDocRoutePage::PageName() const
{
    return FPage.PageNumber();
}

TDocPageType TDocRoutePage::PageType() const
{
    return FPage.PageType();
}

float TDocRoutePage::Scale() const
{
    return float(FPage.Scale());
}

Integer TDocRoutePage::DIAFineSnap() const
{
    return FPage.Drawing() ? FPage.Drawing()->DIAFineSnap() : 0;
}

Integer TDocRoutePage::GRPFineSnap() const
{
    return FPage.Drawing() ? FPage.Drawing()->GRPFineSnap() : 0;
}

Integer TDocRoutePage::XRulerPosition() const
{
    return FPage.XRefPosition();
}

int TDocRoutePage::SymbolCount() const
{
    return FPage.SymbolCount();
}

TKvnRect TDocRoutePage::SymbolBox(int ASymbol) const
{
    const TGdrSymbol* S = FPage.Symbols()->Symbol(ASymbol);
    const TLongRect B = S->SymbolBox();
    const T3DLongPoint P = S->Position();
    return TKvnRect{
        SaturatedCoordinate(Int64(B.Left) + P.X), SaturatedCoordinate(Int64(B.Top) + P.Y),
        SaturatedCoordinate(Int64(B.Right) + P.X), SaturatedCoordinate(Int64(B.Bottom) + P.Y)};
}

TSymbolType TDocRoutePage::SymbolType(int ASymbol) const
{
    return FPage.Symbols()->Symbol(ASymbol)->SymbolType1();
}

int TDocRoutePage::SymbolTextCount(int ASymbol) const
{
    return FPage.Symbols()->Symbol(ASymbol)->SymbolTexts() ? int(std::size(SymbolSlots)) : 0;
}

TRouteText TDocRoutePage::SymbolText(int ASymbol, int AText) const
{
    const TSymbolTexts* T = FPage.Symbols()->Symbol(ASymbol)->SymbolTexts();
    TGdrText* G = T ? T->GetSymbText(SymbolSlots[AText]) : nullptr;
    return G ? RouteTextOf(*G) : TRouteText{};
}

int TDocRoutePage::PinCount(int ASymbol) const
{
    const TConnections* C = FPage.Symbols()->Symbol(ASymbol)->Connections();
    return C ? C->Count() : 0;
}

std::optional<TRouteText> TDocRoutePage::PinText(int ASymbol, int APin, TRoutePinText AKind) const
{
    const TConnection* C = FPage.Symbols()->Symbol(ASymbol)->Connections()->GetItem(APin);
    if (!C->PinTexts())
        return std::nullopt;
    static constexpr TMainTextType Kinds[] = {tt_PinName, tt_PinFunction, tt_PinLabel,
                                              tt_PinDescription};
    TGdrText* G = C->PinTexts()->GetPinText(Kinds[AKind]);
    if (!G)
        return std::nullopt;
    return RouteTextOf(*G);
}

std::optional<TRouteText> TDocRoutePage::CrossReferenceText(int ASymbol) const
{
    // Reference texts stand among the symbol's own texts, which SymbolText reports.
    return std::nullopt;
}

int TDocRoutePage::LineCount() const
{
    return FPage.Lines() ? FPage.Lines()->Count() : 0;
}

TRouteLine TDocRoutePage::Line(int ALine) const
{
    return RouteLineOf(*FPage.Lines()->Line(ALine));
}

int TDocRoutePage::TextCount() const
{
    return FPage.Texts() ? FPage.Texts()->Count() : 0;
}

TRouteText TDocRoutePage::Text(int AText) const
{
    return RouteTextOf(*FPage.Texts()->Items(AText));
}
