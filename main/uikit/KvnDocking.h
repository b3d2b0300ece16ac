#pragma once

// Windows docked into the main window's slide-out tool panels: a panel that reports its moves,
// sizes, docking and hiding to the window it hosts and floats in a frame that reports its moves
// and closing, and the routines that put a window into a panel and roll panels in and out.

#include "platform/ui/ToolPanels.h"

class TKvnDockForm : public TCustomDockForm {
    Q_OBJECT
public:
    explicit TKvnDockForm(QWidget* AOwner = nullptr);
    TPanelEvent OnClose;
    TPanelEvent OnSizeMove;

protected:
    void closeEvent(QCloseEvent* AEvent) override;
    void moveEvent(QMoveEvent* AEvent) override;
};

class TKvnAdvToolPanel : public TAdvToolPanel {
    Q_OBJECT
public:
    explicit TKvnAdvToolPanel(QWidget* AOwner = nullptr);
    ~TKvnAdvToolPanel() override;
    TPanelEvent OnHide;
    TPanelEvent OnDockedOrUndocked;
    TPanelEvent OnSizeMove;
    // Rolls the panel in at once when it is open; the tab's speed stays as it was.
    void RollInInstant();
    // Forgets the handlers of the panel and of its floating frame.
    void ClearHandlers();
    // Clears the handlers when the window goes, so nothing calls into it afterwards.
    void WatchHostedWindow(QWidget* AWindow);

protected:
    TCustomDockForm* CreateDockForm() override;
    bool DockStarting() override;
    void DockEnded() override;
    void SizeMoved() override;
    void ExitSizeMove() override;
    void AboutToHide() override;

private:
    QMetaObject::Connection FWindowWatch;
};

// Puts the window into a new panel of the tab, floating where the window was; nothing when the
// window already lies in a tool panel. Returns the panel that hosts the window.
TKvnAdvToolPanel* DockIntoToolPanel(QWidget* AWindow, TAdvToolPanelTab* ATab, TPanelEvent AOnClose,
                                    TPanelEvent AOnDockedOrUndocked, TPanelEvent AOnSizeMove);
// The tab's item of the panel; null when the panel is not in its tab's list.
TToolPanel* GetToolPanelItem(TAdvToolPanel* APanel);
// Rolls out the panel that hosts the form, unless it floats, is pinned or is already out.
void RollOutHostToolPanel(QWidget* AForm);
