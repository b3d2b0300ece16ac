// The application's message filter: every event passes here before it reaches its widget. It
// ends a middle-button pan, holds input back while an outside tool runs, keeps the key record
// and the inactivity count, gives the edit boxes their clipboard keys before any shortcut,
// cancels with Esc and raises the test crash. The main window's state changes are tracked too.

#include "commandcontrol/CmdCtrl.h"
#include "commandcontrol/DispatchedHandlers.h"
#include "commandcontrol/DocumentWindow.h"
#include "commandcontrol/ShortCuts.h"
#include "docwindow/DocWindow.h"
#include "mainwindow/CrashReport.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/bars/Hints.h"
#include "mainwindow/bars/StatusLine.h"
#include "platform/rtl/Exceptions.h"
#include "uikit/tree/TreeViewWindow.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusTipEvent>
#include <QToolTip>
#include <QWindow>
#include <QWindowStateChangeEvent>

namespace {

// The document window's handlers this file calls by name.
const TDispatchedDocHandler ESCPressedHandler("ESCPressed");

} // namespace

namespace {

TToolApplicationWait& ToolWait()
{
    static TToolApplicationWait Value;
    return Value;
}

bool IsUserInput(QEvent::Type AType)
{
    return AType == QEvent::ContextMenu || AType == QEvent::KeyPress ||
           AType == QEvent::MouseButtonPress || AType == QEvent::MouseButtonDblClick;
}

// The widget an event goes to: a window's events reach the filter first at its QWindow.
QWidget* WatchedWidget(QObject* AWatched)
{
    if (auto* W = qobject_cast<QWidget*>(AWatched))
        return W;
    if (auto* Window = qobject_cast<QWindow*>(AWatched))
        for (QWidget* Top : QApplication::topLevelWidgets())
            if (Top->windowHandle() == Window)
                return Top;
    return nullptr;
}

// Input for the modal window in front (a plug-in's form that holds the lock from inside the
// program, its menus and its dialogs): the modality already keeps the user out of the main
// window, and eating this input would leave the form nobody can answer.
bool InputOfModalWindow(QObject* AWatched, const QWidget* AMain)
{
    const QWidget* Modal = QApplication::activeModalWidget();
    if (!Modal || Modal == AMain)
        return false;
    const QWidget* W = WatchedWidget(AWatched);
    // Menus and dialogs of the modal window hang below it through their parents; a pop-up (a
    // completer's list, say) can only have been opened from it, as the modality blocks the rest.
    const QWidget* Popup = QApplication::activePopupWidget();
    for (const QWidget* P = W; P; P = P->parentWidget())
        if (P == Modal || P == Popup)
            return true;
    return false;
}

// A key for a dialog that leaves the main window usable (the find window): its Esc closes it,
// as a modal dialog's does, instead of cancelling the drawing tool behind it.
bool InModelessDialog(QObject* AWatched)
{
    const QWidget* W = WatchedWidget(AWatched);
    return W && !QApplication::activeModalWidget() && qobject_cast<const QDialog*>(W->window());
}

} // namespace

void SetToolApplicationWait(TToolApplicationWait AWait)
{
    ToolWait() = std::move(AWait);
}

const TToolApplicationWait& ToolApplicationWait()
{
    return ToolWait();
}

namespace {

std::function<bool(const QObject*)>& PluginWindowTest()
{
    static std::function<bool(const QObject*)> Test;
    return Test;
}

} // namespace

void SetPluginWindowTest(std::function<bool(const QObject*)> ATest)
{
    PluginWindowTest() = std::move(ATest);
}

bool TMainForm::IdleLockInput(QEvent* AEvent)
{
    // The click never reaches the document: it asks whether to stop waiting (with Ctrl and
    // Shift held), else it brings the tool to the front.
    if (!IsUserInput(AEvent->type()) || !QApplication::activeWindow() ||
        QApplication::activeModalWidget())
        return true;
    FInIdle = false;
    const TToolApplicationWait& Wait = ToolWait();
    const bool Known = Wait.Running && Wait.Running();
    const auto Mods = QGuiApplication::queryKeyboardModifiers();
    const bool Ask = (Mods & Qt::ControlModifier) && (Mods & Qt::ShiftModifier);
    if (!Known || (Ask && Wait.ConfirmRelease && Wait.ConfirmRelease())) {
        if (Wait.EndWait)
            Wait.EndWait();
        ApplicationIdleOff();
        return true;
    }
    FInIdle = true;
    if (Wait.BringToFront)
        Wait.BringToFront();
    return true;
}

bool TMainForm::FilterKeyPress(QObject* AWatched, QKeyEvent* AKey, bool AOverride)
{
    const Qt::KeyboardModifiers Mods =
        AKey->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (!AOverride) {
        QToolTip::hideText();
        if (AKey->key() == Qt::Key_F12 &&
            Mods == (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier) &&
            !(PluginWindowTest() && PluginWindowTest()(AWatched))) {
            // The test crash goes to the crash reporter as an unhandled exception would.
            ReportUnhandledException(QStringLiteral("User activated error"));
            return true;
        }
        // An open menu, pop-up or drop-down closes with its own Esc; the menu bar leaves its
        // keyboard mode. The filter sees the key at the window before the bar holding the
        // focus does.
        if (AKey->key() == Qt::Key_Escape && !QApplication::activePopupWidget() &&
            !qobject_cast<QMenuBar*>(AWatched) && !InModelessDialog(AWatched) &&
            !qobject_cast<QMenuBar*>(QApplication::focusWidget()) && EscapePressed())
            return true;
    }
    ResetInactivity();
    // Paging belongs to the document: from the tree the focus goes to it, the key goes on (as
    // the page commands' shortcut, whose override request comes first).
    if (AKey->key() == Qt::Key_PageUp || AKey->key() == Qt::Key_PageDown)
        if (TTreeViewWindow* Tree = ProjectTree();
            Tree && qobject_cast<QWidget*>(AWatched) &&
            (AWatched == Tree || Tree->isAncestorOf(static_cast<QWidget*>(AWatched))))
            if (TDocWindow* Doc = ActiveTDocWindow()) {
                // A floating tree is a window of its own: the document's becomes active.
                Doc->window()->activateWindow();
                Doc->FocusWindow();
            }
    if (!AKey->isAutoRepeat() || AOverride) {
        switch (AKey->key()) {
        case Qt::Key_Shift:
            RecordKeyDown(0x10);
            break;
        case Qt::Key_Control:
            RecordKeyDown(0x11);
            break;
        case Qt::Key_Alt:
            RecordKeyDown(0x12);
            break;
        default:
            if (const Word Vk = QtKeyToVirtualKey(AKey->key(), AKey->modifiers()))
                RecordKeyDown(Vk);
        }
    }
    // The edit box takes its clipboard keys before any command's shortcut.
    if (AOverride && Mods == Qt::ControlModifier && qobject_cast<QLineEdit*>(AWatched)) {
        switch (AKey->key()) {
        case Qt::Key_C:
        case Qt::Key_X:
        case Qt::Key_V:
        case Qt::Key_A:
            ClearKeyRecord();
            AKey->accept();
            return true;
        default:
            break;
        }
    }
    return false;
}

bool TMainForm::EscapePressed()
{
    ClearKeyRecord();
    if (FMdiArea->subWindowList().isEmpty())
        return false;
    SetPanningSwitch(false);
    Action("ActViewPanning")->setChecked(false);
    // A dialog takes its own Esc; a page tab pressed before it came (its release went to the
    // dialog) is no drag any more.
    if (QApplication::activeModalWidget()) {
        FDragMouseDown = false;
        return false;
    }
    // A page tab being dragged lets go.
    if (FDragMouseDown) {
        FDragMouseDown = false;
        return true;
    }
    TDocWindow* Doc = ActiveTDocWindow();
    if (!Doc)
        return false;
    if (HasDocHandler(ESCPressedHandler))
        CallDocHandler(Doc, ESCPressedHandler, this);
    else
        Doc->CancelZoom();
    return true;
}

bool TMainForm::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    const QEvent::Type Type = AEvent->type();
    if (Type == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(AEvent)->button() == Qt::MiddleButton && ActiveTDocWindow()) {
        // The middle-button pan ends: panning goes back to the command's state.
        SetPanningSwitch(Action("ActViewPanning")->isChecked());
        if (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }
    if (FInIdle) {
        if (!IsUserInput(Type))
            return QMainWindow::eventFilter(AWatched, AEvent);
        return InputOfModalWindow(AWatched, this) ? false : IdleLockInput(AEvent);
    }
    // Hints go to the message panel: the status bar's own message would hide the panels.
    if (Type == QEvent::StatusTip && FStatusLine) {
        auto* Widget = qobject_cast<QWidget*>(AWatched);
        if (Widget && (Widget == this || isAncestorOf(Widget))) {
            FStatusLine->DisplayHint(static_cast<QStatusTipEvent*>(AEvent)->tip());
            return true;
        }
    }
    // A key or a click anywhere ends the balloon.
    if ((Type == QEvent::KeyPress || Type == QEvent::MouseButtonPress) && FHints &&
        FHints->MsgHintWnd() && AWatched != FHints->MsgHintWnd())
        FHints->ReleaseMsgHintWnd(false);
    switch (Type) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
        if (FilterKeyPress(AWatched, static_cast<QKeyEvent*>(AEvent),
                           Type == QEvent::ShortcutOverride))
            return true;
        break;
    case QEvent::MouseMove:
    case QEvent::Wheel:
        ResetInactivity();
        break;
    case QEvent::MouseButtonPress:
        QToolTip::hideText();
        ResetInactivity();
        ReportClickPoint(static_cast<QMouseEvent*>(AEvent)->globalPosition().toPoint());
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(AWatched, AEvent);
}

void TMainForm::ReportClickPoint(const QPoint& AGlobal)
{
    // An attached outside command program learns where the user clicked; a failure is ignored.
    TCmdCtrl* Ctrl = CmdCtrl();
    if (!Ctrl || !Ctrl->McsAttached() || !Ctrl->McsWindow() || !FPostClick)
        return;
    FPostClick(Ctrl->McsWindow(), AGlobal);
}

void TMainForm::resizeEvent(QResizeEvent* AEvent)
{
    QMainWindow::resizeEvent(AEvent);
    if (FHints)
        FHints->ReleaseMsgHintWnd(true);
}

void TMainForm::moveEvent(QMoveEvent* AEvent)
{
    QMainWindow::moveEvent(AEvent);
    if (FHints)
        FHints->ReleaseMsgHintWnd(true);
}

void TMainForm::changeEvent(QEvent* AEvent)
{
    if (AEvent->type() == QEvent::ActivationChange && !isActiveWindow() && FHints) {
        // The application lost the focus: the balloon (unless it must stay) and the hint go.
        FHints->ReleaseMsgHintWnd(false);
        FHints->ReleaseHintWnd();
        FSearchState = ss_EndSearch;
    }
    if (AEvent->type() == QEvent::WindowStateChange) {
        const Qt::WindowStates Old = static_cast<QWindowStateChangeEvent*>(AEvent)->oldState();
        const Qt::WindowStates New = windowState();
        // Coming back from a minimised state keeps the previous zoom area of the drawing.
        if (New & Qt::WindowMinimized) {
            FAwakeFromMinimize = 1;
            FAwakeBool = false;
        } else if (FAwakeFromMinimize == 1 && (Old & Qt::WindowMinimized)) {
            FAwakeFromMinimize = 2;
            FAwakeBool = true;
        } else {
            FAwakeFromMinimize = 0;
            FAwakeBool = false;
        }
        // Restored or maximised, the window was raised: its floating tool windows stay above it.
        if (!(New & Qt::WindowMinimized))
            QMetaObject::invokeMethod(
                this, [this] { RaiseFloatingToolWindows(); }, Qt::QueuedConnection);
    }
    QMainWindow::changeEvent(AEvent);
}

bool TMainForm::AnyMaximized() const
{
    for (QMdiSubWindow* Sub : FMdiArea->subWindowList())
        if (Sub->isMaximized())
            return true;
    return false;
}
