#include "PluginWindowLink.h"

#include "plugins/base/CustomPlugin.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

#include <cstddef>

namespace {

template <class M>
bool HostHas(const kvn::TKvnHostServices* services, M kvn::TKvnHostServices::*member)
{
    if (!services)
        return false;
    // The member lies wholly inside the record the host filled.
    const auto* base = reinterpret_cast<const char*>(services);
    const auto* field = reinterpret_cast<const char*>(&(services->*member));
    return std::size_t(field - base) + sizeof(M) <= services->Size && services->*member;
}

const char16_t* Utf16(const String& text)
{
    return reinterpret_cast<const char16_t*>(text.utf16());
}

bool IsEditingControl(const QObject* control)
{
    return qobject_cast<const QAbstractItemView*>(control) ||
           qobject_cast<const QLineEdit*>(control) || qobject_cast<const QTextEdit*>(control) ||
           qobject_cast<const QPlainTextEdit*>(control) ||
           qobject_cast<const QAbstractSpinBox*>(control) ||
           qobject_cast<const QComboBox*>(control);
}

// Whether the control with the focus gets the key before the program's shortcuts do: every key
// without Ctrl or Alt but the function keys, and in a grid, list or edit box also the Ctrl keys
// that move in it or edit it. A key the control then leaves comes back to the window and from
// there to the program.
bool ControlTakesKey(const QObject* control, const QKeyEvent& key)
{
    const int code = key.key();
    if (code >= Qt::Key_F1 && code <= Qt::Key_F35)
        return false;
    const Qt::KeyboardModifiers mods =
        key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (mods == Qt::NoModifier)
        return true;
    if (mods != Qt::ControlModifier || !IsEditingControl(control))
        return false;
    switch (code) {
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_A:
    case Qt::Key_C:
    case Qt::Key_V:
    case Qt::Key_X:
    case Qt::Key_Z:
    case Qt::Key_Y:
        return true;
    default:
        return false;
    }
}

} // namespace

TPluginWindowLink::TPluginWindowLink(QWidget* window, const String& className,
                                     const String& caption)
    : QObject(window)
{
    setObjectName(QStringLiteral("PluginWindowLink"));
    const kvn::TKvnHostServices* services = TCustomPlugin::HostServices();
    if (HostHas(services, &kvn::TKvnHostServices::RegisterReceiver))
        FToken = services->RegisterReceiver(&Deliver, this, Utf16(className), Utf16(caption));
}

TPluginWindowLink::~TPluginWindowLink()
{
    const kvn::TKvnHostServices* services = TCustomPlugin::HostServices();
    if (FToken && HostHas(services, &kvn::TKvnHostServices::UnregisterReceiver))
        services->UnregisterReceiver(FToken);
}

TPluginWindowLink* TPluginWindowLink::Of(const QWidget* window)
{
    return window ? window->findChild<TPluginWindowLink*>(QStringLiteral("PluginWindowLink"),
                                                          Qt::FindDirectChildrenOnly)
                  : nullptr;
}

std::int32_t TPluginWindowLink::Deliver(void* context, std::uint32_t msg, std::int64_t wParam,
                                        std::int64_t lParam) noexcept
{
    try {
        emit static_cast<TPluginWindowLink*>(context)->HostMessage(msg, wParam, lParam);
        return 1;
    } catch (...) {
        return 0;
    }
}

TPluginKeyForwarder::TPluginKeyForwarder(QWidget* window) : QObject(window)
{
    window->installEventFilter(this);
    // The program's shortcuts hold for the whole application; the override request of a key
    // goes to the control with the focus, which only the application's filter sees.
    qApp->installEventFilter(this);
}

bool TPluginKeyForwarder::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* control = qobject_cast<const QWidget*>(watched);
        if (control && control->window() == parent() &&
            ControlTakesKey(control, *static_cast<QKeyEvent*>(event)))
            event->accept();
        return false;
    }
    // A key press reaches the window itself only when no control on its way took it.
    if (event->type() != QEvent::KeyPress || watched != parent())
        return false;
    const kvn::TKvnHostServices* services = TCustomPlugin::HostServices();
    if (!HostHas(services, &kvn::TKvnHostServices::ForwardKey))
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // A dialog's own keys stay with it.
    if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        return false;
    const String text = key->text();
    if (services->ForwardKey(key->key(), int(key->modifiers()), Utf16(text)) == 0)
        return false;
    key->accept();
    return true;
}
