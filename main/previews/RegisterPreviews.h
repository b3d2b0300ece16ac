#pragma once

// Fills the document window's preview services (docwindow/DocWindowServices.h) with the figure
// and router of this library.

#include "docwindow/DocWindowServices.h"
#include "previews/Router.h"
#include "previews/RubbCreators.h"

void RegisterPreviews();
// The main window's router switches on a window's live router (part of RegisterPreviews).
void RegisterRouterHandlers();

// A figure or router in the form the window keeps it.
TServicePtr<TRubbFigur> WindowFigur(TRubbFigurPtr AFigur);
TServicePtr<TRouter> WindowRouter(std::unique_ptr<TRouter> ARouter);
// The look of new routed lines from the main window's line speed bar (style, width, pen); the
// defaults without a main window.
TRouterLineData RouterLineData();
