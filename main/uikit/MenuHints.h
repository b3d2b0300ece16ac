#pragma once

// Menu notifications for the form that asked for them, and a hint window for menu items. Qt's
// menus report through signals; one hub watches every menu and passes the five notifications on
// with the menu and the highlighted action.

#include <QLabel>
#include <QObject>
#include <QPoint>
#include <QPointer>

class QAction;
class QMenu;
class QTimer;

enum TMenuMsg {
    MenuMsgClosed = 0xB3E9,    // the menu closed (not a selection)
    MenuMsgEnterLoop = 0xB3EA, // the menu opens
    MenuMsgExitLoop = 0xB3EB,  // the menu's loop ended
    MenuMsgSelect = 0xB3EC,    // an item was highlighted
    MenuMsgEnterIdle = 0xB3ED, // never sent: Qt's menus have no idle notification
};

// A form that takes menu notifications.
class IMenuMessageTarget {
public:
    virtual ~IMenuMessageTarget() = default;
    virtual void MenuMessage(int AMessage, QMenu* AMenu, QAction* AAction) = 0;
};

// The form a menu's notifications go to while its menu is open; empty: the active form, when it
// takes them, else nobody.
void SetMenuMessageTarget(IMenuMessageTarget* ATarget);
IMenuMessageTarget* MenuMessageTarget();
void DeliverMenuMessage(int AMessage, QMenu* AMenu, QAction* AAction);

// The hub: watches every menu of the program once it is shown.
class TPopupListEx : public QObject {
    Q_OBJECT
public:
    explicit TPopupListEx(QObject* AParent = nullptr);
    // Connects the menu's signals (once).
    void Watch(QMenu* AMenu);

protected:
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;
};
// Creates the hub for the program's life and watches every menu; calling it again does nothing.
void InstallPopupListEx();

// The program-wide hint timing (the main window sets 300 and 10000 ms).
void SetMenuHintPauses(int AShowMs, int AHideMs);

// A hint window for the highlighted menu item: shown after the hint pause, removed the hide pause
// after the highlight.
class TMenuItemHint : public QLabel {
    Q_OBJECT
public:
    explicit TMenuItemHint(QWidget* AOwner = nullptr);
    ~TMenuItemHint() override;
    // Hides a shown hint; for an item with a hint (its status tip) arms both timers at once.
    void DoActivateHint(const QPoint& APt, QAction* AMenuItem);
    void ShowHint();
    void HideHint();
    QAction* ActiveMenuItem() const { return activeMenuItem; }
    QTimer* showTimer;
    QTimer* hideTimer;

private:
    QPointer<QAction> activeMenuItem;
    QPoint Pt;
};
