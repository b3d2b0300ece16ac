#include "PluginWindowLink.h"

#include "plugins/base/CustomPlugin.h"

#include <QKeyEvent>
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
}

bool TPluginKeyForwarder::eventFilter(QObject* watched, QEvent* event)
{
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
