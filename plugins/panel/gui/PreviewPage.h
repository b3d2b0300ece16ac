#pragma once

// The distribution tree page: the preview of the module tree in "ScrollBoxPreview" and the
// module-view buttons above it. The preview is one widget that paints from the model; the
// drawn items keep their rectangles for hit tests, hints and tests, so a rebuild is a repaint.

#include "plugins/panel/core/PreviewLayout.h"

#include "platform/rtl/Types.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QRect>

#include <array>
#include <vector>

class QMenu;
class QPushButton;
class QScrollArea;
class QTimer;
class QWidget;

namespace panel {

class TFormTessaro;
class TPreviewCanvas;

// One drawn picture of the preview.
struct TPreviewPicture {
    String Name;
    QRect Rect;
    QImage Image;
    String Hint;
    String HelpKeyword;
    // An added picture's function text written on it.
    String Caption;
};

// The highlight frame's pen cycle: dash, dot, dash-dot, dash-dot-dot, dash.
Qt::PenStyle NextHighlightStyle(Qt::PenStyle style);

struct TPreviewLabelItem {
    String Text;
    QRect Rect;
    QColor Color;
    QColor Background;
};

class TPreviewPage : public QObject {
public:
    explicit TPreviewPage(TFormTessaro& form);

    // Rebuilds the preview; false only when an added picture failed while a project is loaded
    // (the form then holds a new project). A call while one runs returns true at once.
    bool UpdatePreviewImage(bool LoadingState);
    bool IsBusy() const { return FIsBusy; }
    // Set by callers that only need a redraw: no phase, amps or heat calculation.
    bool ButtonPressedSkipHeatCalc = false;

    enum TShowButton {
        ShowAmps,
        ShowNames,
        ShowPhases,
        ShowModulesBelow
    };
    bool IsHeld(TShowButton b) const { return FHeld[b]; }
    // A module-view button held down (true) or let go.
    void ShowButtonPressed(TShowButton b, bool down);

    void ShowModuleCounts();
    // The highlight frame around a node's picture, blinking while it is shown; -1 removes it.
    void SetAnimationAroundModule(int node);
    int HighlightNode() const { return FHighlightNode; }
    Qt::PenStyle HighlightStyle() const { return FHighlightStyle; }
    // Frames a drawn picture by name; an unknown name changes nothing.
    void ShowMarkingFrame(const String& ControlName);
    void HideMarkingPreview();
    bool MarkingShown() const { return FMarkingShown; }
    const QRect& MarkingRect() const { return FMarking; }

    // The context menu of a node's picture (none for the root); the caller pops it up.
    QMenu* ShowPreviewContextMenu(int node);
    // Deletes the node with its subtree and frees their places.
    void DeleteModule(int node);
    void MoveComponent(int node);
    void SetupPhases(int node);
    void SetupAmps(int node);
    // Another attached module of an "FB" module, through the amps selection.
    void ReselectModule(int node);
    // A group picture and its label under a leaf.
    void AddPicture(int node);

    // What the last rebuild drew.
    const std::vector<TPreviewLine>& LineArray() const { return FLines; }
    const std::vector<TPreviewPicture>& Pictures() const { return FPictures; }
    const std::vector<TPreviewLabelItem>& Labels() const { return FLabels; }
    const TPreviewPicture* PictureNamed(const String& name) const;
    QScrollArea* ScrollBox() const { return FScrollBox; }
    QWidget* Canvas() const;
    int Rebuilds() const { return FRebuilds; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TPreviewCanvas;
    void BuildControls(QWidget* page);
    String T(int id) const;
    // The picture of a file, darkened for a placed module; a null image when it cannot be read.
    QImage Picture(const String& file, bool darkened);
    void LayoutPreviewTree();
    void DrawPreviewLines();
    bool ShowAddedPictures(bool StopOnError);
    void ShowPreviewLabels(TPreviewLabel kind);
    void UpdateButtons();

    TFormTessaro& FForm;
    QScrollArea* FScrollBox = nullptr;
    TPreviewCanvas* FCanvas = nullptr;
    std::array<QPushButton*, 4> FShowButtons{};
    QPushButton* FBalance = nullptr;
    std::array<bool, 4> FHeld{};
    bool FIsBusy = false;
    int FRebuilds = 0;
    QImage FBackground, FDot;
    QHash<String, QImage> FCache;
    std::vector<TPreviewLine> FLines;
    std::vector<TPreviewPicture> FPictures;
    std::vector<TPreviewLabelItem> FLabels;
    std::vector<QRect> FLeaders;
    int FHighlightNode = -1;
    QColor FHighlightColor;
    Qt::PenStyle FHighlightStyle = Qt::DotLine;
    QTimer* FTimerHighlight = nullptr;
    QRect FMarking;
    bool FMarkingShown = false;
};

} // namespace panel
