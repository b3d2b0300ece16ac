#include "tools/toolclient/NotInTaskbarManager.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

xcb_atom_t Atom(xcb_connection_t* AConnection, const char* AName)
{
    xcb_intern_atom_reply_t* Reply = xcb_intern_atom_reply(
        AConnection, xcb_intern_atom(AConnection, 0, uint16_t(std::strlen(AName)), AName), nullptr);
    const xcb_atom_t Result = Reply ? Reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(Reply);
    return Result;
}

xcb_connection_t* X11Connection()
{
    auto* App = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return App ? App->connection() : nullptr;
}

bool HasState(xcb_connection_t* AConnection, xcb_window_t AWindow, xcb_atom_t AState,
              xcb_atom_t AValue)
{
    xcb_get_property_reply_t* Reply = xcb_get_property_reply(
        AConnection, xcb_get_property(AConnection, 0, AWindow, AState, XCB_ATOM_ATOM, 0, 64),
        nullptr);
    bool Found = false;
    if (Reply) {
        const auto* Atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(Reply));
        const int Count = xcb_get_property_value_length(Reply) / int(sizeof(xcb_atom_t));
        for (int K = 0; K < Count; ++K)
            Found = Found || Atoms[K] == AValue;
        std::free(Reply);
    }
    return Found;
}

// Adds the state to the window's property (read by the window manager when it maps the window)
// and asks a running window manager for it.
void AskSkipTaskbar(QWidget* AWindow)
{
    xcb_connection_t* C = X11Connection();
    if (!C)
        return;
    const xcb_window_t Window = xcb_window_t(AWindow->winId());
    const xcb_atom_t State = Atom(C, "_NET_WM_STATE");
    const xcb_atom_t Skip = Atom(C, "_NET_WM_STATE_SKIP_TASKBAR");
    if (State == XCB_ATOM_NONE || Skip == XCB_ATOM_NONE)
        return;
    // Asked again once shown: the state is added once.
    if (!HasState(C, Window, State, Skip))
        xcb_change_property(C, XCB_PROP_MODE_APPEND, Window, State, XCB_ATOM_ATOM, 32, 1, &Skip);
    const xcb_screen_t* Screen = xcb_setup_roots_iterator(xcb_get_setup(C)).data;
    if (Screen) {
        xcb_client_message_event_t Event{};
        Event.response_type = XCB_CLIENT_MESSAGE;
        Event.format = 32;
        Event.window = Window;
        Event.type = State;
        Event.data.data32[0] = 1; // add
        Event.data.data32[1] = Skip;
        Event.data.data32[3] = 1; // from an application
        xcb_send_event(C, 0, Screen->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&Event));
    }
    xcb_flush(C);
}

} // namespace

void SetSkipTaskbar(QWidget* AWindow)
{
    AWindow->setProperty("mrlSkipTaskbar", true);
    AskSkipTaskbar(AWindow);
}

std::optional<bool> WindowSkipsTaskbar(QWidget* AWindow)
{
    xcb_connection_t* C = X11Connection();
    if (!C)
        return std::nullopt;
    const xcb_atom_t State = Atom(C, "_NET_WM_STATE");
    const xcb_atom_t Skip = Atom(C, "_NET_WM_STATE_SKIP_TASKBAR");
    return HasState(C, xcb_window_t(AWindow->winId()), State, Skip);
}

void TNotInTaskbarManager::Manage(QWidget* AForm)
{
    if (!FMainForm)
        FMainForm = AForm;
    AForm->installEventFilter(this);
    SetSkipTaskbar(AForm);
}

bool TNotInTaskbarManager::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    auto* Form = qobject_cast<QWidget*>(AWatched);
    if (Form && AEvent->type() == QEvent::Show)
        // Once the window is mapped, the window manager takes the request.
        QTimer::singleShot(0, Form, [Form] { AskSkipTaskbar(Form); });
    if (Form && Form == FMainForm && AEvent->type() == QEvent::Close)
        // After the close is done: the program ends with its form.
        QTimer::singleShot(0, this, [this] {
            if (OnMainFormClosed)
                OnMainFormClosed();
            else
                QCoreApplication::quit();
        });
    return false;
}

TNotInTaskbarManager& NotInTaskbarManager()
{
    static TNotInTaskbarManager Manager;
    return Manager;
}
