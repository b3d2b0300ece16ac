#pragma once
// Receivers of window messages from the program: clients register a receiver (class name and
// caption) and get a token in place of a window handle. In process a receiver is a QObject that
// gets a TReceiverMessageEvent; over the bus (registered by the bus server) the owner gets a
// targeted signal for a posted message and a call for a sent one. The command control's
// transport and the old interface's client messages go through here.

#include "commandcontrol/CmdCtrl.h"
#include "platform/rtl/Types.h"

#include <QEvent>
#include <QPointer>

#include <functional>

namespace kvn {

class TReceiverMessageEvent : public QEvent {
public:
    static QEvent::Type EventType();
    TReceiverMessageEvent(std::uint32_t AMsg, std::int64_t AWParam, std::int64_t ALParam)
        : QEvent(EventType()), Msg(AMsg), WParam(AWParam), LParam(ALParam)
    {}
    std::uint32_t Msg;
    std::int64_t WParam;
    std::int64_t LParam;
    // A sent message's answer (true when handled).
    bool Answer = false;
};

// A remote receiver: how its messages reach it.
struct TRemoteReceiver {
    std::function<bool(std::uint32_t AToken, std::uint32_t AMsg, std::int64_t W, std::int64_t L)>
        Post;
    std::function<bool(std::uint32_t AToken, std::uint32_t AMsg, std::int64_t W, std::int64_t L,
                       int ATimeoutMs)>
        Send;
    String Owner; // the client that registered it
};

// A token for a receiver in this process.
TWindowHandle RegisterLocalReceiver(QObject* AReceiver, const String& AClassName,
                                    const String& ACaption);
TWindowHandle RegisterRemoteReceiver(TRemoteReceiver AReceiver, const String& AClassName,
                                     const String& ACaption);
// Either of these also drops the token's end message at the command control.
void UnregisterReceiver(TWindowHandle AToken);
// Every receiver of a client (its connection left).
void UnregisterReceiversOf(const String& AOwner);

// Told of every token that stops being a receiver (unregistered or its client gone); one
// listener, nullptr for none.
void SetReceiverGoneHook(std::function<void(TWindowHandle)> AHook);

// The command control's transport over these receivers.
TCmdMsgTransport ReceiverTransport();

} // namespace kvn
