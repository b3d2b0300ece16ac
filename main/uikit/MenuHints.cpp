/*
 * Passes menu activity to one target form and shows a delayed hint for a highlighted menu item. An
 * application-wide event filter spots a menu as it is polished and connects its signals to
 * DeliverMenuMessage, which picks the receiver at the moment of each message. The hint window
 * stands apart from that path: its owner calls DoActivateHint, and two single-shot timers started
 * together then show and hide it. The target, the hub and the two pauses are shared by the whole
 * program.
 */
#include "uikit/MenuHints.h"

#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <QToolTip>

namespace {

IMenuMessageTarget* GTarget = nullptr;
QPointer<TPopupListEx> GHub;
int GHintPause = 500;
int GHintHidePause = 2500;

const char* const WatchedProperty = "mrlMenuWatched";

} // namespace

void SetMenuMessageTarget(IMenuMessageTarget* ATarget)
{
    GTarget = ATarget;
}

IMenuMessageTarget* MenuMessageTarget()
{
    return GTarget;
}

void DeliverMenuMessage(int AMessage, QMenu* AMenu, QAction* AAction)
{
    IMenuMessageTarget* Target = GTarget;
    // Without a set target, the active window gets the message if its class also implements the
    // interface; with no active window the cast gives null and the message is dropped.
    if (!Target)
        Target = dynamic_cast<IMenuMessageTarget*>(QApplication::activeWindow());
    if (Target)
        Target->MenuMessage(AMessage, AMenu, AAction);
}

TPopupListEx::TPopupListEx(QObject* AParent) : QObject(AParent) {}

void TPopupListEx::Watch(QMenu* AMenu)
{
    // The mark lives on the menu itself, so a second call cannot connect the signals twice and
    // double every message.
    if (AMenu->property(WatchedProperty).toBool())
        return;
    AMenu->setProperty(WatchedProperty, true);
    connect(AMenu, &QMenu::aboutToShow, this,
            [AMenu] { DeliverMenuMessage(MenuMsgEnterLoop, AMenu, nullptr); });
    connect(AMenu, &QMenu::hovered, this,
            [AMenu](QAction* AAction) { DeliverMenuMessage(MenuMsgSelect, AMenu, AAction); });
    connect(AMenu, &QMenu::aboutToHide, this, [AMenu] {
        DeliverMenuMessage(MenuMsgClosed, AMenu, nullptr);
        DeliverMenuMessage(MenuMsgExitLoop, AMenu, nullptr);
    });
}

bool TPopupListEx::eventFilter(QObject* AObject, QEvent* AEvent)
{
    // A menu is watched before its first showing reaches its own signals.
    if (AEvent->type() == QEvent::Polish)
        if (auto* Menu = qobject_cast<QMenu*>(AObject))
            Watch(Menu);
    return QObject::eventFilter(AObject, AEvent);
}

void InstallPopupListEx()
{
    // The QPointer empties itself when the application deletes the hub, so a later application
    // object can get a hub of its own.
    if (GHub || !qApp)
        return;
    GHub = new TPopupListEx(qApp);
    qApp->installEventFilter(GHub);
}

void SetMenuHintPauses(int AShowMs, int AHideMs)
{
    // Hint windows copy these values in their constructor, so a change reaches only windows
    // created afterwards.
    GHintPause = AShowMs;
    GHintHidePause = AHideMs;
}

TMenuItemHint::TMenuItemHint(QWidget* AOwner) : QLabel(AOwner, Qt::ToolTip)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setPalette(QToolTip::palette());
    setAutoFillBackground(true);
    setMargin(2);
    showTimer = new QTimer(this);
    showTimer->setSingleShot(true);
    showTimer->setInterval(GHintPause);
    hideTimer = new QTimer(this);
    hideTimer->setSingleShot(true);
    hideTimer->setInterval(GHintHidePause);
    connect(showTimer, &QTimer::timeout, this, &TMenuItemHint::ShowHint);
    connect(hideTimer, &QTimer::timeout, this, &TMenuItemHint::HideHint);
}

TMenuItemHint::~TMenuItemHint()
{
    showTimer->stop();
    hideTimer->stop();
    hide();
}

void TMenuItemHint::DoActivateHint(const QPoint& APt, QAction* AMenuItem)
{
    // Taking down the old hint also stops its hide timer, which would otherwise cut the next hint
    // short.
    HideHint();
    if (AMenuItem && !AMenuItem->statusTip().isEmpty()) {
        activeMenuItem = AMenuItem;
        Pt = APt;
        // The hide time runs from the highlight, not from the showing.
        showTimer->start();
        // With pauses of 500 and 2500 ms the hint appears after 500 ms and stays for 2000 ms.
        hideTimer->start();
    } else {
        // No hint for this item: a showing still pending from the previous item is cancelled too.
        activeMenuItem = nullptr;
        showTimer->stop();
    }
}

void TMenuItemHint::ShowHint()
{
    showTimer->stop();
    if (!activeMenuItem)
        return;
    const QScreen* Screen = QGuiApplication::primaryScreen();
    setMaximumWidth(Screen ? Screen->geometry().width() : 1000);
    setText(activeMenuItem->statusTip());
    adjustSize();
    move(Pt);
    show();
}

void TMenuItemHint::HideHint()
{
    hide();
    hideTimer->stop();
}
