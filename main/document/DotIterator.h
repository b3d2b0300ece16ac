#pragma once

// The connection dots of a page: where wires join each other or a pin in a T. The nets
// subsystem computes the junctions from the page's point table; this iterator hands them out
// with their colour and whether the project's settings suppress them.

#include "foundation/Geometry.h"
#include "platform/rtl/Types.h"

#include <functional>
#include <memory>

class TDocPage;
class TGdrLine;
class TGdrSymbol;

// Dots at pins and dots of lines alone are drawn; page drawing sets both from the project
// before it draws the dots.
extern bool ShowPinDots;
extern bool ShowLineDots;

// One junction of a page's point table.
struct TJunction {
    T3DLongPoint Point{};
    bool Visible = true;
    int PinIndex = -1;            // of Symbol's connections, when on a pin
    TGdrSymbol* Symbol = nullptr; // the symbol whose pin it lies on, if any
    TGdrLine* Line = nullptr;     // the line it lies on, if any
    bool InnerPnt = false;        // an inner point of Line
};

// The junctions of one page's point table, one at a time.
class IPageJunctions {
public:
    virtual ~IPageJunctions() = default;
    // False when no junction is left.
    virtual bool GetNextJunction(TJunction& AJunction) = 0;
};

// Flags of the point-table input: 1 invisible objects too, 2 any page kind, 4 no jumper links.
using TPageJunctionsFactory =
    std::function<std::unique_ptr<IPageJunctions>(TDocPage& APage, int AFlags)>;
void SetPageJunctionsFactory(TPageJunctionsFactory AFactory);
bool HasPageJunctionsFactory();

class TDotIterator {
public:
    // No table (every call answers false) when the dot size setting is 0, the page has no
    // project or no point table is registered. ActiveLayer -1 colours every layer's lines.
    TDotIterator(TDocPage* APage, Integer ActiveLayer, bool AIncludeInvisible);
    // False when nothing is left. A suppressed dot leaves APoint and AColor unset.
    bool GetNextDot(T3DLongPoint& APoint, Integer& AColor, bool& ASuppressed, bool& AInnerPt);

private:
    std::unique_ptr<IPageJunctions> FJunctions;
    Integer FActiveLayer;
};
