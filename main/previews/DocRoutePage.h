#pragma once

// A page of a project as the routing engine reads it: symbols with their boxes, texts and pin
// texts, lines, and the page's free texts. The page must outlive the reader.

#include "routing/RoutePage.h"

class TDocPage;
class TGdrLine;
class TGdrText;

class TDocRoutePage : public IRoutePage {
public:
    // AExtraLine (the line being drawn, not on the page yet) is left out of Line(); the caller
    // passes it to the collector itself.
    explicit TDocRoutePage(const TDocPage& APage);

    String PageName() const override;
    TDocPageType PageType() const override;
    float Scale() const override;
    Integer DIAFineSnap() const override;
    Integer GRPFineSnap() const override;
    Integer XRulerPosition() const override;
    int SymbolCount() const override;
    TKvnRect SymbolBox(int ASymbol) const override;
    TSymbolType SymbolType(int ASymbol) const override;
    int SymbolTextCount(int ASymbol) const override;
    TRouteText SymbolText(int ASymbol, int AText) const override;
    int PinCount(int ASymbol) const override;
    std::optional<TRouteText> PinText(int ASymbol, int APin, TRoutePinText AKind) const override;
    std::optional<TRouteText> CrossReferenceText(int ASymbol) const override;
    int LineCount() const override;
    TRouteLine Line(int ALine) const override;
    int TextCount() const override;
    TRouteText Text(int AText) const override;

private:
    const TDocPage& FPage;
};

TRouteLine RouteLineOf(const TGdrLine& ALine);
TRouteText RouteTextOf(TGdrText& AText);
