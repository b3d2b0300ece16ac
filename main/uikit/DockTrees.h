#pragma once

// The program's look of docked windows. Dock sites are QMainWindow dock areas; each docked
// QDockWidget gets a title-bar widget: a 14-pixel grabber strip with a close button (above the
// window in left and right areas, left of it in top and bottom areas), or a 23-pixel caption
// with the window's icon, its caption (bold while it holds the focus) and a close cross.
// A press on the strip or caption starts Qt's own drag; a press on the close button closes.

#include "platform/rtl/Types.h"
#include "uicore/DockGeometry.h"

#include <QIcon>
#include <QPointer>
#include <QWidget>

#include <memory>

class QDockWidget;
class QMainWindow;
class QPainter;

// The grabber strip of one dock widget.
class TcmsGrabberBar : public QWidget {
    Q_OBJECT
public:
    explicit TcmsGrabberBar(QDockWidget* ADock);
    TGrabberSide Side() const;
    QColor CaptionStartColor;
    bool TransparentButton = true;
    // The close button's rectangle in the bar.
    QRect CloseRect() const;
    bool CloseHot() const { return FCloseHot; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void leaveEvent(QEvent* AEvent) override;

private:
    QDockWidget* FDock;
    bool FCloseHot = false;
};

// Paints the strip of a bar of the given size and side into APainter.
void PaintGrabberStrip(QPainter& APainter, const QRect& AStrip, TGrabberSide ASide,
                       const QColor& ACaptionColor, bool ATransparentButton, bool ACloseHot);

// What a caption shows of its form.
struct TParentFormState {
    String Caption;
    QColor StartColor;
    QColor EndColor;
    QColor FontColor;
    bool Focused = false;
    QIcon Icon;
};
// The state of a docked widget: its title, whether the focus lies within it, its icon.
TParentFormState GetParentFormState(const QWidget* AControl);

class TDockCaptionDrawer {
public:
    virtual ~TDockCaptionDrawer() = default;
    virtual void DrawDockCaption(QPainter& APainter, const QRect& ACaption,
                                 const TParentFormState& AState);
    // 0 outside, 1 the caption, 2 the close button.
    virtual int DockCaptionHitTest(const QRect& ACaption, QPoint APoint)
    {
        return ::DockCaptionHitTest(ACaption, APoint);
    }
};

// The caption bar of one dock widget.
class TKvnCaptionBar : public QWidget {
    Q_OBJECT
public:
    TKvnCaptionBar(QDockWidget* ADock, TDockCaptionDrawer* ADrawer);
    // The caption rectangle within the bar.
    QRect CaptionRect() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {40, CaptionGrabberSize}; }

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;

private:
    QDockWidget* FDock;
    TDockCaptionDrawer* FDrawer;
};

// The dock managers of a site: every dock widget of the main window, now and later, gets the
// strip or caption bar (a site that has this manager already keeps it).
class TcmsDockTree : public QObject {
    Q_OBJECT
public:
    explicit TcmsDockTree(QMainWindow* ASite);
    ~TcmsDockTree() override;
    QColor CaptionStartColor;
    void SetCaptionStartColor(const QColor& AColor);
    void Attach(QDockWidget* ADock);

protected:
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

private:
    // The site while it is whole (null while it is being destroyed).
    QMainWindow* Site() const;
    QPointer<QObject> FSite;
};

class TKvnCaptionedDockTree : public QObject {
    Q_OBJECT
public:
    explicit TKvnCaptionedDockTree(QMainWindow* ASite);
    ~TKvnCaptionedDockTree() override;
    void Attach(QDockWidget* ADock);
    TDockCaptionDrawer& Drawer() { return *FDrawer; }

protected:
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

private:
    QMainWindow* Site() const;
    QPointer<QObject> FSite;
    std::unique_ptr<TDockCaptionDrawer> FDrawer;
};

// Gives the site the manager unless it has one of that kind already; returns it.
TcmsDockTree* SetCmsDockTree(QMainWindow* ASite);
TKvnCaptionedDockTree* SetCaptionedDockTree(QMainWindow* ASite);
