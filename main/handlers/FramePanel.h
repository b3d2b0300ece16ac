#pragma once

// The movable frame panel: a child widget over a picture (or another widget) with eight grip
// squares and a dotted border that moves on a timer. Dragging the inside moves it, dragging the
// border or a corner sizes it; a corner keeps the width-to-height ratio unless Ctrl is held. A
// child widget has no system move loop, so the panel does its own mouse handling.

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QTimer;
class TDocWindow;
class TObject;

enum TResizeDirection {
    rdNone,
    rdTop,
    rdBottom,
    rdLeft,
    rdRight,
    rdTopLeft,
    rdTopRight,
    rdBottomLeft,
    rdBottomRight
};
using TResizeDirectionSet = unsigned; // bit n: direction n
constexpr TResizeDirectionSet ResizeBit(TResizeDirection D)
{
    return 1u << unsigned(D);
}
constexpr TResizeDirectionSet AllResizeDirections = 0x1FEu;

// What a point of the panel answers: nothing, a move, or a border part.
enum TPanelHit {
    ph_None,
    ph_Caption,
    ph_Top,
    ph_Bottom,
    ph_Left,
    ph_Right,
    ph_TopLeft,
    ph_TopRight,
    ph_BottomLeft,
    ph_BottomRight
};

// The bounds a drag proposes, kept at the old ratio (Ctrl not held, sizes known): the factor is
// the width's change when the width changed, else the height's; the dragged corner stays put.
QRect KeepAspectRatio(const QRect& AOld, const QRect& ANew);

class TSMPanel : public QWidget {
    Q_OBJECT
public:
    explicit TSMPanel(QWidget* AParent);
    ~TSMPanel() override;

    bool AllowMove = true;
    bool AllowResize = true;
    // Not 0: only a strip of this height at the top (inside the border) moves the panel.
    int CaptionHeight = 0;
    int MaxHeight = 0, MaxWidth = 0; // 0: no limit
    int MinHeight = 5, MinWidth = 5;
    TResizeDirectionSet ResizeDirection = AllResizeDirections;
    bool KeepRatio = true;
    bool HideImageWhenResizing = false;
    bool DisconnectOnExit = true;
    std::function<void(TSMPanel&, int AX, int AY, bool& ACanMove)> OnCanMove;
    std::function<void(TSMPanel&, TResizeDirection, bool& ACanResize)> OnCanResize;
    std::function<void(TSMPanel&, const QRect& ANewRect)> OnDeactivate;
    std::function<void(TSMPanel&)> OnEnterSizeMode, OnExitSizeMode, OnPosChanged;
    std::function<void(TSMPanel&, QPainter& ACanvas, int AWidth, int AHeight)> OnPaint;

    // A widget or a picture (TExtObj, TPicture) is adopted: the panel takes its rectangle,
    // activates and paints. Anything else raises "Cannot adopt object with this type".
    void AdoptObject(QObject* AObject, const QRect& ARect);
    void AdoptObject(TObject* AObject, const QRect& ARect);
    void AdoptPicture(TObject* APicture, const QRect& ARect) { AdoptObject(APicture, ARect); }
    void DisconnectAdoptedObject();
    void ResetSize() { SetBoundsRect(FOriginalRect); }
    void SetActivated(bool AValue);
    bool Activated() const { return FActivated; }
    TObject* AdoptedPicture() const { return FAdoptedPicture; }
    QWidget* AdoptedWidget() const { return FAdoptedWidget; }
    const QRect& OriginalRect() const { return FOriginalRect; }
    int FrameState() const { return FFrameState; }
    bool SizeMode() const { return FSizeMode; }
    TResizeDirectionSet LastSizeChanges() const { return FLastSizeChanges; }
    // Bounds set by the program are taken as they are (no ratio).
    void SetBoundsRect(const QRect& ARect);
    // What a point (client coordinates) answers.
    TPanelHit HitTest(const QPoint& APoint);
    void ChangeFrameState();

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void focusOutEvent(QFocusEvent* AEvent) override;

private:
    void SetAdopted(QWidget* AWidget, TObject* APicture, const QRect& ARect);
    void Adopted();
    // The drag's new bounds through the limits and the ratio, applied.
    void ApplyDrag(const QPoint& AGlobal, bool ACtrl);
    void ExitSizeMode();

    QPointer<QWidget> FAdoptedWidget;
    TObject* FAdoptedPicture = nullptr;
    QTimer* FTimer = nullptr;
    int FFrameState = 0;
    bool FActivated = false;
    QRect FOldBounds;
    QRect FOriginalRect;
    bool FSizeMode = false;
    TPanelHit FDragHit = ph_None;
    QPoint FDragStart;
    std::unique_ptr<QPixmap> FTempBitmap;
    TResizeDirectionSet FLastSizeChanges = 0;
};

// The window's panel, made on first use; the window paints the picture into it and sizes the
// picture to the panel when it is deactivated.
TSMPanel& EnsureFramePanel(TDocWindow& AWindow);
TSMPanel* FramePanelOf(TDocWindow& AWindow);
