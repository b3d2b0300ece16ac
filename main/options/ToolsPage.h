#pragma once

// The tools page: the entries of the Tools menu (menu name and program) in a two-column grid
// with a right-click menu to add, remove and edit them.

#include "options/OptionsDialog.h"

#include <QPoint>

class QAction;
class QLabel;
class QMenu;
class QTableWidget;

class TToolsPage : public TOptionsPage {
public:
    QWidget* Create(TOptionsDialog& ADialog) override;
    void LoadResourceStrings(TOptionsDialog& ADialog) override;
    void Init(TOptionsDialog& ADialog) override;
    void Ok(TOptionsOkStep AStep, TOptionsDialog& ADialog) override;

    QTableWidget* Tools = nullptr;
    QLabel* ToolsMenuLabel = nullptr;
    QLabel* ToolsProgNameLabel = nullptr;
    QMenu* EditToolsPopUp = nullptr;
    QAction* AddToolsMenuItem = nullptr;
    QAction* RemoveToolsMenuItem = nullptr;
    QAction* EditToolsMenuItem = nullptr;
    // The grid was touched in this opening.
    bool ToolsChanged = false;

    // A press in the grid (viewport coordinates); the right button opens the menu when the
    // settings may be written (AOpenMenu: tests answer the menu themselves).
    void ToolsMouseDown(const QPoint& APos, bool ARight, bool AOpenMenu = true);
    void AddToolsMenuItemClick();
    void RemoveToolsMenuItemClick();
    void EditToolsMenuItemClick();

private:
    QPoint FPressPos;
};
