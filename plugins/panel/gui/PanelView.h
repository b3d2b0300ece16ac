#pragma once

// The Panel page's view of the panel of the selected tab in "ScrollBoxPanel": one canvas that
// paints frame, rails, module pictures, captions and connection lines from the panel's places;
// the pictures keep their names and rectangles for hints and tests. "Delete panel" and "Clear
// panel" are buttons on it.

#include "plugins/panel/core/PanelView.h"

#include "platform/rtl/Types.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QPoint>

#include <array>
#include <vector>

class QCheckBox;
class QPushButton;
class QScrollArea;
class QWidget;

namespace panel {

class TFormTessaro;
class TPanelCanvas;

class TPanelViewPage : public QObject {
public:
    explicit TPanelViewPage(TFormTessaro& form);

    // Rebuilds the view of the panel at this index of the project; false when a picture could
    // not be read (the view stays half built, as told).
    bool RebuildPanelView(int panel);
    // The panel of the selected tab (-1 when none), and its rebuild; clears the view without one.
    int SelectedPanel() const;
    void TabSetPanelChange();
    void ClearPanelView();
    // One tab per panel of the project, the first selected, after a project is read or made.
    void FillPanelTabs();
    void ClearPanelClick();
    void DeletePanelClick();
    int SizeFactor() const;

    int ShownPanel() const { return FPanel; }
    const TPanelViewLayout& Layout() const { return FLayout; }
    const std::array<String, 3>& Captions() const { return FCaptions; }
    const std::vector<TPreviewLine>& Connections() const { return FConnections; }
    const TPanelViewModule* ModuleAt(QPoint p) const;
    QScrollArea* ScrollBox() const { return FScrollBox; }
    QWidget* Canvas() const;

private:
    friend class TPanelCanvas;
    String T(int id) const;
    // Takes every place of the panel off: its modules back to the preview, its extras unplaced.
    void ReleasePlaces(int panel);
    bool Ask(int text);

    TFormTessaro& FForm;
    QScrollArea* FScrollBox = nullptr;
    TPanelCanvas* FCanvas = nullptr;
    QCheckBox* FLabels = nullptr;
    QCheckBox* FDouble = nullptr;
    QCheckBox* FConnectionsBox = nullptr;
    QPushButton* FDelete = nullptr;
    QPushButton* FClear = nullptr;
    int FPanel = -1;
    TPanelViewLayout FLayout;
    std::array<String, 3> FCaptions;
    std::vector<TPreviewLine> FConnections;
    std::vector<QImage> FImages;
    // Index written on each picture when "Labels" is checked, with its colour.
    std::vector<std::pair<String, int>> FIndexes;
    QHash<String, QImage> FCache;
};

} // namespace panel
