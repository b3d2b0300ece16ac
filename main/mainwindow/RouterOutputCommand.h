#pragma once

// The layout router's output window for a document window: the page and window adapters the
// output window reads and drives, and the service the window's command "FunctionsQuillan" calls
// (with the main window's display unit).

#include "routing/RoutePage.h"

#include <memory>

class TDocPage;
class TDocWindow;

// The window's current page as the router output reads and changes it. The page and the window
// must outlive the adapter.
std::unique_ptr<IRouterOutputPage> MakeDocRouterOutputPage(TDocWindow& AWindow, TDocPage& APage);
// The document window as the router output drives it for APage.
std::unique_ptr<IRouterOutputHost> MakeDocRouterOutputHost(TDocWindow& AWindow, TDocPage& APage);

// Registers the output window as the window's layout router service.
void RegisterRouterOutputCommand();
