#pragma once

// What the moves of the selection ask of the window's connection-line router, which a library
// above this one implements and puts into the window's slot at start-up. Without a router the
// moves snap the lines of moved symbols themselves.

#include <functional>

class TDocWindow;
class TDrawControl;
class TGdrLine;
class TRoutedLines;
class TSelectStatus;

class IConnectionRouter {
public:
    virtual ~IConnectionRouter() = default;
    // The routed lines for the objects the selection moves; nil when there is nothing to route.
    // They stay the router's until the next route or ErasePreview.
    virtual const TRoutedLines* RouteMoved(TDrawControl* ADCt, TSelectStatus& ASelection) = 0;
    // Takes the routed lines' preview off the screen.
    virtual void ErasePreview(TDrawControl* ADCt) = 0;
};

// The window's router, nil when none.
using TConnectionRouterSlot = std::function<IConnectionRouter*(TDocWindow* AWindow)>;
void SetConnectionRouterSlot(TConnectionRouterSlot ASlot);
IConnectionRouter* WindowConnectionRouter(TDocWindow* AWindow);

// Gives a new wire the pen, width and style of the line speed bar's router settings; unset, a
// new wire keeps the defaults it was made with.
using TRouterLineStyler = std::function<void(TGdrLine& ALine)>;
void SetRouterLineStyler(TRouterLineStyler AStyler);
void ApplyRouterLineStyle(TGdrLine& ALine);
