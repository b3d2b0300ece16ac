#pragma once
// The overview window: the whole current page of the active document window at a small scale,
// with the part that window shows marked inverted. Dragging the mark, or one of its edges, moves
// or sizes the document window's view. The main window makes at most one.

#include "foundation/Geometry.h"
#include "mainwindow/ToolWindows.h"
#include "platform/graphics/Canvas.h"

#include <QDockWidget>
#include <QPointer>

#include <memory>

class TDocPage;
class TDocWindow;
class TDrawControl;
class TMainForm;

enum TZoomFunc {
    zf_None,
    zf_Move,
    zf_Left,
    zf_Right,
    zf_Top,
    zf_Bottom
};

class TViewWindow : public QDockWidget, public IViewWindow {
public:
    explicit TViewWindow(TMainForm* AOwner);
    ~TViewWindow() override;

    // IViewWindow
    QDockWidget* Window() override { return this; }
    void SetBackColor(TColor AColor) override;
    // Repaints when the page or its change time differ from the last repaint.
    void Redraw() override;
    void FollowDocument(TDocWindow& AWindow) override { Follow(AWindow, false); }
    void RepaintDocument(TDocWindow& AWindow) override { Follow(AWindow, true); }

    void SetPage(TDocPage* APage);
    TDocPage* CurPage() const { return FCurPage; }
    // The document rectangle the document window shows, and its mark in this window's pixels.
    void SetZoom(const TLongRect& AZoom);
    void ChangeZoom(const TLongRect& AZoom);
    const TLongRect& CurrentZoom() const { return FCurrentZoom; }
    const TRect& DragBox() const { return FDragBox; }
    TZoomFunc ZoomFunc() const { return FZoomFunc; }
    // Renders the page into the buffer now.
    void Draw();
    void CalculateAndRedraw(bool DoFullRedraw);
    // How many times the page was rendered.
    int DrawCount() const { return FDrawCount; }
    const QImage& Picture() const { return FBuffer.Image(); }
    // Quarter of the screen at its lower right corner when AWidth <= 0.
    void SetPositionAndSize(QPoint APos, int AWidth, int AHeight);

    // The events of the drawing area (public for the area widget).
    void AreaPaint(QPainter& APainter);
    void AreaResized();
    void AreaMouseDown(QMouseEvent* AEvent);
    void AreaMouseMove(QMouseEvent* AEvent);
    void AreaMouseUp(QMouseEvent* AEvent);
    void AreaWheel(QWheelEvent* AEvent);

protected:
    void closeEvent(QCloseEvent* AEvent) override;

private:
    TDocWindow* ActiveDoc() const;
    // Takes the window's page and zoom; AWhole draws the page even when its time is unchanged.
    void Follow(TDocWindow& AWindow, bool AWhole);
    // The page goes when the active document no longer holds it.
    void CheckPage();
    // Fits the whole sheet into the area.
    void FitPage();
    TLongRect DocRectOfDragBox() const;
    void Hover(QPoint APos);
    void SetActiveDocZoom();

    QPointer<TMainForm> FOwner;
    QWidget* FArea = nullptr;
    TBitmap FBuffer;
    std::unique_ptr<TDrawControl> FDrawControl;
    TDocPage* FCurPage = nullptr;
    bool FFitted = false; // the drawing context shows the sheet of FCurPage
    TLongRect FCurrentZoom{};
    TRect FDragBox{};
    bool FDragBoxOn = false;
    // The page the buffer shows (none when the sheet was not shown, or the page has gone), its
    // time and number of objects then; whether the buffer holds a page's picture at all.
    TDocPage* FLastPage = nullptr;
    bool FShowsPage = false;
    QPoint FLastMousePos{-10000, -10000};
    bool FLButtonDown = false;
    bool FInProcedure = false;
    bool FDragActive = false;
    TZoomFunc FZoomFunc = zf_None;
    Integer FLastTime = 0;
    Integer FLastObjects = 0;
    int FDrawCount = 0;
};

// Makes the main window's overview windows of this kind.
void RegisterViewWindowFactory();
