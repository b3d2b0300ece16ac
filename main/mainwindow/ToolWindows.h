#pragma once
// What the main window needs of the overview window, whose library makes it when it exists.
// Without it the overview window is not shown (a log line says so).

#include "foundation/gui/MonitorFit.h"
#include "platform/graphics/GraphicsTypes.h"
#include "platform/rtl/Types.h"

#include <QString>

#include <functional>

// The "KvnForms.ini" section of the floating pick menu's place.
inline const QString FloatingPickMenuSection = QStringLiteral("FormFloatingPickMenu");
inline constexpr int NoStoredPlace = -0x7fffffff;

class QDockWidget;
class QRect;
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
    // As FollowDocument, and the page is drawn again whatever its change time says.
    virtual void RepaintDocument(TDocWindow& AWindow) { FollowDocument(AWindow); }
};

// The symbol pick menu as the main window docks it; the pick-menu library makes it and hands it
// to TMainForm::AttachPickMenu.
class IPickMenuWindow {
public:
    virtual ~IPickMenuWindow() = default;
    // A dock widget owned by the main window; the interface lives as long as it does.
    virtual QDockWidget* Window() = 0;
    // Lays the buttons out in a row (AHorizontal) or a column AWidth pixels long.
    virtual void SetMenuLayout(bool AHorizontal, int AWidth) = 0;
    // Loads the menu's contents again; AUndocking while it leaves its dock.
    virtual void Reload(bool AUndocking) = 0;
    // Its captions from the language library, after a change of language.
    virtual void LoadResourceStrings() = 0;
};

// Makes the overview window with the main window as owner; null when that failed.
using TViewWindowFactory = std::function<IViewWindow*(QMainWindow* AOwner)>;
void SetViewWindowFactory(TViewWindowFactory AFactory);
bool HasViewWindowFactory();

// Where a floating tool window stored at AStored opens on the screens (the parts windows may
// cover, primary first): where it was when it lies wholly on one; moved wholly onto the one it
// overlaps most, no larger than that screen; a place on no screen (an old home folder, a screen
// gone) becomes the lower right corner of the first screen, 5 pixels in. No screens: as stored.
QRect FitFloatingPlace(const QRect& AStored, const TMonitorRects& AScreens);
// Where a floating tool window opens that has no stored place, its frame's rectangle: inside the
// main window's rectangle AMain at its right edge, a quarter of its width wide; the project tree
// (ABottom false) half its height high near its top, the overview a quarter high at its bottom.
QRect DefaultToolPlace(const QRect& AMain, bool ABottom);
