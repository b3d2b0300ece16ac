#include "automation/Receivers.h"

#include <QCoreApplication>
#include <QThread>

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
    // A window gone hears of no end: sending to it at the program's end could only fail.
    if (TCmdCtrl* Ctrl = CmdCtrl())
        Ctrl->SetTerminateCmd(AToken, 0);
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

namespace {

// A burst of messages posted to one receiver travels as one posted event: each posted event wakes
// the event loop through a system call, which costs more than the message itself. A message
// joins the batch posted last while that batch waits for the same receiver, so the order of all
// posted messages stays as posted.
class TReceiverBatchEvent;
TReceiverBatchEvent*& OpenBatch()
{
    static TReceiverBatchEvent* Batch = nullptr;
    return Batch;
}

class TReceiverBatchEvent : public QEvent {
public:
    struct TMessage {
        std::uint32_t Msg;
        std::int64_t WParam;
        std::int64_t LParam;
    };
    static QEvent::Type BatchType()
    {
        static const auto Type = QEvent::Type(QEvent::registerEventType());
        return Type;
    }
    TReceiverBatchEvent(QObject* ATarget, TMessage AFirst) : QEvent(BatchType()), Target(ATarget)
    {
        Messages.push_back(AFirst);
    }
    // Qt deletes a posted event after delivery and when its receiver goes.
    ~TReceiverBatchEvent() override
    {
        if (OpenBatch() == this)
            OpenBatch() = nullptr;
    }
    QObject* Target;
    std::vector<TMessage> Messages;
};

// Hands a batch to its receiver as the single messages the receiver handles.
class TBatchDelivery : public QObject {
public:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        if (AEvent->type() != TReceiverBatchEvent::BatchType())
            return false;
        auto* Batch = static_cast<TReceiverBatchEvent*>(AEvent);
        if (OpenBatch() == Batch)
            OpenBatch() = nullptr;
        const std::vector<TReceiverBatchEvent::TMessage> Messages = std::move(Batch->Messages);
        const QPointer<QObject> Alive(AWatched);
        for (const auto& M : Messages) {
            if (!Alive)
                break;
            TReceiverMessageEvent Message(M.Msg, M.WParam, M.LParam);
            QCoreApplication::sendEvent(AWatched, &Message);
        }
        return true;
    }
};

void PostLocal(QObject* AReceiver, std::uint32_t AMsg, std::int64_t W, std::int64_t L)
{
    static TBatchDelivery Delivery;
    if (AReceiver->thread() != QThread::currentThread() ||
        Delivery.thread() != QThread::currentThread()) {
        QCoreApplication::postEvent(AReceiver, new TReceiverMessageEvent(AMsg, W, L));
        return;
    }
    if (TReceiverBatchEvent* Open = OpenBatch(); Open && Open->Target == AReceiver) {
        Open->Messages.push_back({AMsg, W, L});
        return;
    }
    // Installing again moves the filter to the front; it never doubles.
    AReceiver->installEventFilter(&Delivery);
    auto* Batch = new TReceiverBatchEvent(AReceiver, {AMsg, W, L});
    QCoreApplication::postEvent(AReceiver, Batch);
    OpenBatch() = Batch;
}

} // namespace

TCmdMsgTransport ReceiverTransport()
{
    TCmdMsgTransport T;
    T.Post = [](TWindowHandle AToken, uint32_t AMsg, intptr_t W, intptr_t L) {
        TEntry* E = Find(AToken);
        if (!E)
            return false;
        if (auto* Local = std::get_if<QPointer<QObject>>(&E->Target)) {
            PostLocal(Local->data(), AMsg, W, L);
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
        for (auto It = Table().begin(); It != Table().end();) {
            // Find drops a destroyed receiver's entry, so the next one is taken first.
            const TWindowHandle Token = It->first;
            const bool Matches =
                It->second.ClassName.compare(AClassName, Qt::CaseInsensitive) == 0 &&
                It->second.Caption.startsWith(ACaptionStart, Qt::CaseInsensitive);
            ++It;
            if (Matches && Find(Token))
                return Token;
        }
        return TWindowHandle(0);
    };
    return T;
}

} // namespace kvn
