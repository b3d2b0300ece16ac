#pragma once

// What the routing engine reads and writes of a page. The adapters over the document classes
// belong to the line tool and to the router output command; tests and benchmarks use
// TTestRoutePage. Objects are addressed by their index in the page's lists; a failed read may
// raise an Exception, which the collectors pass on or skip as their rules say.

#include "foundation/SharedTypes.h"
#include "routing/RouteTypes.h"

#include <optional>
#include <vector>

class TDrawing;

// A text of the page as the router sees it: its string and its rectangle (Top >= Bottom; the
// all-zero rectangle when the page cannot compute it).
struct TRouteText {
    String Text;
    TKvnRect Rect;
    bool Visible = true;
};

enum TRoutePinText : Byte {
    rpt_Name,
    rpt_Function,
    rpt_Label,
    rpt_Description
};

struct TRouteLine {
    std::vector<TKvnPoint3D> Points;
    bool Electrical = false;
    Integer Style = ls_Solid; // TLineStyle, as the page reports it (top bit may carry a flag)
    Integer Distance = 0;     // the width of a box-style line, 1/1000 mm
};

class IRoutePage {
public:
    virtual ~IRoutePage() = default;

    // For log lines.
    virtual String PageName() const = 0;
    virtual TDocPageType PageType() const = 0;
    // 1 for 1:1, 0.1 for 1:10.
    virtual float Scale() const = 0;
    // Fine snaps of the page's own project (diagram and ground-plan pages).
    virtual Integer DIAFineSnap() const = 0;
    virtual Integer GRPFineSnap() const = 0;
    // Reference position of the page's horizontal (X) reference ruler.
    virtual Integer XRulerPosition() const = 0;

    virtual int SymbolCount() const = 0;
    // The symbol box moved by the symbol's position, as the page reports it.
    virtual TKvnRect SymbolBox(int ASymbol) const = 0;
    virtual TSymbolType SymbolType(int ASymbol) const = 0;
    virtual int SymbolTextCount(int ASymbol) const = 0;
    virtual TRouteText SymbolText(int ASymbol, int AText) const = 0;
    virtual int PinCount(int ASymbol) const = 0;
    // Nothing when the pin has no such text.
    virtual std::optional<TRouteText> PinText(int ASymbol, int APin, TRoutePinText AKind) const = 0;
    // The text of the symbol's cross-reference when it has one whose object is a text.
    virtual std::optional<TRouteText> CrossReferenceText(int ASymbol) const = 0;

    virtual int LineCount() const = 0;
    virtual TRouteLine Line(int ALine) const = 0;

    virtual int TextCount() const = 0;
    virtual TRouteText Text(int AText) const = 0;
};

// A drawing object behind a cell of the router output lists.
struct TRouterObject {
    enum TKind : Byte {
        None,
        Line,
        Connection,
        Symbol
    };
    TKind Kind = None;
    int Index = -1; // line or symbol index on the page
    int Pin = -1;   // connection index within the symbol
    bool operator==(const TRouterObject&) const = default;
    explicit operator bool() const { return Kind != None; }
};

// A cable symbol of a diagram page of the same project.
struct TRouterCableSymbol {
    int Page = -1;
    int Symbol = -1;
    String FullName;
};

// What the router output reads and writes besides the route view of a layout page.
class IRouterOutputPage : public IRoutePage {
public:
    // Internal API identifier of a line.
    virtual Cardinal LineInternalId(int ALine) const = 0;
    // The line carries line texts.
    virtual bool LineHasTexts(int ALine) const = 0;
    virtual String LineName(int ALine) const = 0;
    virtual String LineArticle(int ALine) const = 0;
    virtual void SetLineName(int ALine, const String& AName) = 0;
    // Gives the line texts with the drawing's default texts at the page's scale.
    virtual void GiveLineTexts(int ALine) = 0;
    // Geometric length in 1/1000 mm.
    virtual double LineLength(int ALine) const = 0;
    // Pen colour (program pen colour value) of a line; setting it redraws the line.
    virtual Integer LinePen(int ALine) const = 0;
    virtual void SetLinePen(int ALine, Integer AColor) = 0;

    virtual String SymbolFullName(int ASymbol) const = 0;
    virtual String SymbolTypeText(int ASymbol) const = 0;
    virtual String SymbolArticle(int ASymbol) const = 0;
    virtual String SymbolFunction(int ASymbol) const = 0;
    virtual bool SymbolNotElectric(int ASymbol) const = 0;
    virtual TKvnPoint3D SymbolPosition(int ASymbol) const = 0;
    virtual String PinName(int ASymbol, int APin) const = 0;
    virtual bool PinNameVisible(int ASymbol, int APin) const = 0;
    virtual TKvnPoint3D PinPosition(int ASymbol, int APin) const = 0;
    // The symbol that the page's symbol search finds at a point (active layer, mouse snap),
    // or -1.
    virtual int SymbolAt(Integer X, Integer Y) const = 0;

    // Cable symbols on the project's diagram pages that take a cable length (schematic pages of
    // the functions normal, plan and cable plan).
    virtual std::vector<TRouterCableSymbol> DiagramCableSymbols() const = 0;
    virtual void SetCableQuantity(const TRouterCableSymbol& ASymbol, double AQuantity) = 0;
    // The project changed: closing it asks to save.
    virtual void MarkProjectChanged() = 0;
    // The project of the page, for its net list (nothing where there is none).
    virtual const TDrawing* ProjectDrawing() const { return nullptr; }
};

// The document window that shows the page, as the router output window drives it.
class IRouterOutputHost {
public:
    virtual ~IRouterOutputHost() = default;
    // The page shown is the router output's page.
    virtual bool ShowsOutputPage() const = 0;
    virtual void ShowOutputPage() = 0;
    // Selection: the current line highlighted whole, or one segment ending at APoint.
    virtual void HighlightLine(int ALine) = 0;
    virtual void HighlightSegment(int ALine, int APoint) = 0;
    virtual void UnHighlight() = 0;
    virtual void MoveCrossHair(const TKvnPoint3D& APoint) = 0;
    // Makes the symbol current and goes to it in the diagram.
    virtual void GotoDiagramSymbol(int ASymbol) = 0;
};
