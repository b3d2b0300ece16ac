#pragma once

// The layout page: every panel of the project as a small drawing the user drags to arrange the
// panels for the generated layout drawing. Positions live in the panels; a panel never placed
// gets the first free position.

#include "platform/rtl/Types.h"

#include <QObject>
#include <QPoint>
#include <QSize>

class QLabel;
class QScrollArea;

namespace panel {

class TFormTessaro;

class TPanelLayoutPage : public QObject {
public:
    explicit TPanelLayoutPage(TFormTessaro& form);
    // Rebuilds the pictures from the project; the page's show event.
    void TabSheetPanelLayoutShow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The panel's drawing scaled to size (its own size when empty); false when a module
    // picture could not be loaded (what was drawn stays, the picture cannot be moved).
    bool DrawPanelLayoutImage(int index, QLabel* picture, QSize size);
    // The width of the area the panels are placed in, also while the tab was never shown.
    int PlacingWidth() const;

    TFormTessaro& FForm;
    QScrollArea* FScrollBox = nullptr;
    QWidget* FCanvas = nullptr;
    bool FIsMovingPanel = false, FMousePanning = false;
    QPoint FGroundZero, FPicGroundZero;
};

} // namespace panel
