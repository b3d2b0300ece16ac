#include "automation/Receivers.h"

#include <QCoreApplication>

#include <map>
#include <variant>

#include <vector>

namespace kvn {

namespace {

struct TEntry {
    std::variant<QPointer<QObject>, TRemoteReceiver> Target;
    String ClassName;
    String Caption;
};

std::map<TWindowHandle, TEntry>& Table()
{
    static std::map<TWindowHandle, TEntry> Entries;
    return Entries;
}

TWindowHandle& LastToken()
{
    static TWindowHandle Token = 0;
    return Token;
}

TWindowHandle Add(TEntry AEntry)
{
    const TWindowHandle Token = ++LastToken();
    Table().emplace(Token, std::move(AEntry));
    return Token;
}

TEntry* Find(TWindowHandle AToken)
{
    const auto It = Table().find(AToken);
    if (It == Table().end())
        return nullptr;
    if (auto* Local = std::get_if<QPointer<QObject>>(&It->second.Target); Local && !*Local) {
        Table().erase(It);
        return nullptr;
    }
    return &It->second;
}

} // namespace

QEvent::Type TReceiverMessageEvent::EventType()
{
    static const auto Type = QEvent::Type(QEvent::registerEventType());
    return Type;
}

TWindowHandle RegisterLocalReceiver(QObject* AReceiver, const String& AClassName,
                                    const String& ACaption)
{
    return Add({QPointer<QObject>(AReceiver), AClassName, ACaption});
}

TWindowHandle RegisterRemoteReceiver(TRemoteReceiver AReceiver, const String& AClassName,
                                     const String& ACaption)
{
    return Add({std::move(AReceiver), AClassName, ACaption});
}

namespace {

std::function<void(TWindowHandle)>& ReceiverGoneHook()
{
    static std::function<void(TWindowHandle)> Hook;
    return Hook;
}

void ReceiverGone(TWindowHandle AToken)
{
    if (ReceiverGoneHook())
        ReceiverGoneHook()(AToken);
}

} // namespace

void SetReceiverGoneHook(std::function<void(TWindowHandle)> AHook)
{
    ReceiverGoneHook() = std::move(AHook);
}

void UnregisterReceiver(TWindowHandle AToken)
{
    if (Table().erase(AToken))
        ReceiverGone(AToken);
}

void UnregisterReceiversOf(const String& AOwner)
{
    std::vector<TWindowHandle> Gone;
    for (auto It = Table().begin(); It != Table().end();) {
        const auto* Remote = std::get_if<TRemoteReceiver>(&It->second.Target);
        if (Remote && Remote->Owner == AOwner) {
            Gone.push_back(It->first);
            It = Table().erase(It);
        } else {
            ++It;
        }
    }
    for (TWindowHandle Token : Gone)
        ReceiverGone(Token);
}

TCmdMsgTransport ReceiverTransport()
{
    TCmdMsgTransport T;
    T.Post = [](TWindowHandle AToken, uint32_t AMsg, intptr_t W, intptr_t L) {
        TEntry* E = Find(AToken);
        if (!E)
            return false;
        if (auto* Local = std::get_if<QPointer<QObject>>(&E->Target)) {
            QCoreApplication::postEvent(Local->data(), new TReceiverMessageEvent(AMsg, W, L));
            return true;
        }
        const TRemoteReceiver Remote = std::get<TRemoteReceiver>(E->Target);
        return Remote.Post && Remote.Post(AToken, AMsg, W, L);
    };
    T.Send = [](TWindowHandle AToken, uint32_t AMsg, intptr_t W, intptr_t L, int ATimeoutMs) {
        TEntry* E = Find(AToken);
        if (!E)
            return false;
        if (auto* Local = std::get_if<QPointer<QObject>>(&E->Target)) {
            TReceiverMessageEvent Event(AMsg, W, L);
            QCoreApplication::sendEvent(Local->data(), &Event);
            return Event.Answer;
        }
        const TRemoteReceiver Remote = std::get<TRemoteReceiver>(E->Target);
        return Remote.Send && Remote.Send(AToken, AMsg, W, L, ATimeoutMs);
    };
    T.FindWindow = [](const String& AClassName, const String& ACaptionStart) {
        for (auto It = Table().begin(); It != Table().end(); ++It) {
            if (It->second.ClassName.compare(AClassName, Qt::CaseInsensitive) == 0 &&
                It->second.Caption.startsWith(ACaptionStart, Qt::CaseInsensitive) &&
                Find(It->first))
                return It->first;
        }
        return TWindowHandle(0);
    };
    return T;
}

} // namespace kvn
