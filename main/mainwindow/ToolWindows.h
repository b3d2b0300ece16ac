#pragma once
// What the main window needs of the overview window, whose library makes it when it exists.
// Without it the overview window is not shown (a log line says so).

#include "platform/graphics/GraphicsTypes.h"

#include <functional>

class QDockWidget;
class TDocWindow;
class QMainWindow;

class IViewWindow {
public:
    virtual ~IViewWindow() = default;
    // The window itself: a dock widget named "ViewWindow" owned by the main window; the
    // interface lives as long as it does.
    virtual QDockWidget* Window() = 0;
    virtual void SetBackColor(TColor AColor) = 0;
    virtual void Redraw() = 0;
    // The active document window changed its page or view, or was redrawn.
    virtual void FollowDocument(TDocWindow& AWindow) {}
};

// Makes the overview window with the main window as owner; null when that failed.
using TViewWindowFactory = std::function<IViewWindow*(QMainWindow* AOwner)>;
void SetViewWindowFactory(TViewWindowFactory AFactory);
bool HasViewWindowFactory();
