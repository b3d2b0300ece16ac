#pragma once

// Slide-out tool panels: a tab strip at the left or right edge of a window holds panels that
// roll out over the window's client area and back in, that can be pinned (then they stay open
// and take their room beside the strip) and that can be dragged off to float in a frame window.
// Derived classes hook in through the virtual notifications.

#include "platform/rtl/Types.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QVariantAnimation;
class TAdvToolPanel;
class TAdvToolPanelTab;

using TPanelEvent = std::function<void(QObject* ASender)>;

enum TPanelState {
    psOpened,
    psClosed
};

// How long a roll takes; ssInstant moves at once.
enum TSlideSpeed {
    ssInstant,
    ssFast,
    ssMedium,
    ssSlow
};

// The look of a caption in one focus state.
struct TCaptionLook {
    QColor FontColor;
    QColor Color;
    QColor ColorTo;
    bool operator==(const TCaptionLook&) const = default;
};

// The floating frame of a panel: a tool window holding it.
class TCustomDockForm : public QWidget {
    Q_OBJECT
public:
    explicit TCustomDockForm(QWidget* AOwner = nullptr);
};

// The tab's item for one panel.
struct TToolPanel {
    TAdvToolPanel* Panel = nullptr;
    TPanelState State = psClosed;
};

class TAdvToolPanel : public QWidget {
    Q_OBJECT
public:
    explicit TAdvToolPanel(QWidget* AOwner = nullptr);
    ~TAdvToolPanel() override;

    TAdvToolPanelTab* Tab() const { return FTab; }
    void SetTab(TAdvToolPanelTab* ATab) { FTab = ATab; }
    // The panel's index in its tab's list; -1 when it is not there.
    int PanelIndex() const;
    String Caption() const { return windowTitle(); }
    void SetCaption(const String& ACaption);
    bool Locked() const { return FLocked; }
    void SetLocked(bool AValue);
    // The width the panel rolls out to.
    int OpenWidth = 200;

    QColor Color;
    QColor ColorTo;
    TCaptionLook CaptionFocused;
    TCaptionLook CaptionUnfocused;
    String LockHint;
    String UnlockHint;
    String CloseHint;
    TPanelEvent OnResize;
    std::function<bool(QObject* ASender, int ANewWidth)> OnCanResize;
    TPanelEvent OnLock;
    TPanelEvent OnUnlock;
    TPanelEvent OnDockOver;
    TPanelEvent OnDockDrop;
    TPanelEvent OnGetSiteInfo;

    // Puts the window into the panel, filling it.
    void DockWindow(QWidget* AWindow);
    QWidget* DockedWindow() const { return FWindow; }
    // Floats the panel in a new frame over the screen rectangle.
    void ManualFloat(const QRect& AScreenRect);
    // Takes a floating panel back into its tab.
    void ManualDock();
    bool Floating() const { return FForm != nullptr; }
    TCustomDockForm* DockForm() const { return qobject_cast<TCustomDockForm*>(FForm.data()); }
    void setVisible(bool AVisible) override;
    // The strip along the panel's free edge that resizes it.
    static constexpr int GripWidth = 4;
    static constexpr int CaptionHeight = 20;

protected:
    // The frame a floating panel goes into.
    virtual TCustomDockForm* CreateDockForm();
    // A drag off the panel starts: false keeps the panel where it is.
    virtual bool DockStarting();
    // The panel was floated or docked back.
    virtual void DockEnded() {}
    // Size or position changed.
    virtual void SizeMoved() {}
    // The user released the panel's edge after resizing it.
    virtual void ExitSizeMove() {}
    // The panel is about to be hidden.
    virtual void AboutToHide() {}

    void resizeEvent(QResizeEvent* AEvent) override;
    void moveEvent(QMoveEvent* AEvent) override;
    void paintEvent(QPaintEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;

private:
    void LayoutWindow();
    QRect PinRect() const;
    QPointer<TAdvToolPanelTab> FTab;
    QPointer<QWidget> FWindow;
    // A plain widget pointer: the frame may be in its destructor, deleting this panel.
    QPointer<QWidget> FForm;
    bool FLocked = false;
    enum {
        mdNone,
        mdResize,
        mdCaption
    } FMouse = mdNone;
    QPoint FPressAt;
    int FPressWidth = 0;
};

class TAdvToolPanelTab : public QWidget {
    Q_OBJECT
public:
    // A strip at the left or right edge of AParent; the panels share AParent.
    TAdvToolPanelTab(QWidget* AParent, Qt::Edge AEdge);
    ~TAdvToolPanelTab() override;

    Qt::Edge Edge() const { return FEdge; }
    int PanelCount() const { return int(FPanels.size()); }
    TToolPanel& Panels(int AIndex) { return *FPanels.at(size_t(AIndex)); }
    int IndexOf(const TAdvToolPanel* APanel) const;
    // Adds the panel at the end of the list; returns its index.
    int InsertPanel(TAdvToolPanel* APanel);
    void RemovePanel(TAdvToolPanel* APanel);
    TSlideSpeed SlideSpeed = ssFast;
    // Places the strip and the panels (AIndex -1: all of them).
    void UpdatePanels(int AIndex);
    void RollOut(TToolPanel& AItem);
    void RollIn(TToolPanel& AItem);
    // The room pinned panels and the strip take at the edge.
    int ReservedWidth() const;
    static constexpr int StripWidth = 22;
    // The tab's rectangle on the strip.
    QRect TabRect(int AIndex) const;
    // True while a roll is running.
    bool Rolling() const;

signals:
    // The room at the edge changed; the window lays out its client area again.
    void ReservedWidthChanged(int AWidth);
    // A roll in or out has reached its end.
    void RollFinished(TAdvToolPanel* APanel);

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

private:
    void Roll(TToolPanel& AItem, int ATo);
    QRect PanelRect(int AX, int AWidth) const;
    Qt::Edge FEdge;
    std::vector<std::unique_ptr<TToolPanel>> FPanels;
    QPointer<QVariantAnimation> FAnimation;
    int FReserved = -1;
};
