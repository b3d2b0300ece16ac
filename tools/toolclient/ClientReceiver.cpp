/*
 * Registers a window with the running program over the bus and turns the signals sent back into Qt
 * events. The constructor first calls RegisterReceiver for a token, then subscribes to the Message
 * signal; the handler compares each signal's token with its own and posts a TClientMessageEvent to
 * the window. The token is also kept as a property of the window, where TokenOf finds it without
 * knowing the receiver. The destructor takes back the subscription and the property.
 */
#include "tools/toolclient/ClientReceiver.h"

#include "tools/toolclient/Kvn.h"

#include "libraries/automation/abi/KvnSafe.h"
#include "platform/rtl/Exceptions.h"

#include <QCoreApplication>
#include <QVariant>

namespace {

const char TokenProperty[] = "mrlClientToken";

} // namespace

QEvent::Type TClientMessageEvent::EventType()
{
    // Registered once, on the first call, so that all these events share one type number.
    static const QEvent::Type Type = QEvent::Type(QEvent::registerEventType());
    return Type;
}

TClientMessageEvent::TClientMessageEvent(std::uint32_t AToken, std::uint32_t AMessage,
                                         std::int64_t AWParam, std::int64_t ALParam)
    : QEvent(EventType()), FToken(AToken), FMessage(AMessage), FWParam(AWParam), FLParam(ALParam)
{}

TClientReceiver::TClientReceiver(QWidget* AWindow, const String& AClassName, const String& ACaption,
                                 TKvn* AKvn)
    : QObject(AWindow), FWindow(AWindow)
{
    TKvn* Kvn = AKvn ? AKvn : GlobalKvn();
    const kvn::bus::IKvnApplicationProxy* App = Kvn ? Kvn->ApplicationBus() : nullptr;
    if (!App)
        throw Exception(QStringLiteral("No connection to the program"));
    const std::shared_ptr<kvn::bus::TBusConnection> Connection = App->Connection();
    if (!Connection)
        throw Exception(QStringLiteral("No connection to the program"));
    const kvn::bus::TBusReply Reply = Connection->CallRaw(
        App->Service(), App->Path(), kvn::bus::InterfaceName(QStringLiteral("Host")),
        QStringLiteral("RegisterReceiver"), {AClassName, ACaption});
    if (Reply.IsError())
        throw Exception(Reply.ErrorMessage.isEmpty() ? Reply.ErrorName : Reply.ErrorMessage);
    // A missing or non-numeric first value also converts to 0, so the test below covers an empty
    // reply too.
    FToken = Reply.Values.value(0).toUInt();
    if (!FToken)
        throw Exception(QStringLiteral("The program gave no token for the window"));
    // Held weakly: the receiver does not keep the connection alive, and the destructor has to lock
    // it first.
    FConnection = Connection;
    // The program sends the signal to this connection only; the token tells the windows apart.
    FSubscription = Connection->Subscribe(
        App->Service(), QStringLiteral("/Receiver"),
        kvn::bus::InterfaceName(QStringLiteral("Receiver")), QStringLiteral("Message"),
        [this](const QVariantList& AValues) {
            // The size is tested first because four values are indexed below.
            if (AValues.size() < 4 || AValues[0].toUInt() != FToken || !FWindow)
                return;
            // The event queue takes ownership of the event and deletes it, so it must come from
            // new.
            QCoreApplication::postEvent(
                FWindow, new TClientMessageEvent(FToken, AValues[1].toUInt(),
                                                 AValues[2].toLongLong(), AValues[3].toLongLong()));
        });
    AWindow->setProperty(TokenProperty, QVariant::fromValue(FToken));
}

TClientReceiver::~TClientReceiver()
{
    // The program drops the token with the connection; until then nothing reaches the window.
    if (const auto Connection = FConnection.lock(); Connection && FSubscription)
        Connection->Unsubscribe(FSubscription);
    if (FWindow)
        FWindow->setProperty(TokenProperty, QVariant());
}

std::uint32_t TClientReceiver::TokenOf(const QWidget* AWindow)
{
    if (!AWindow)
        return 0;
    const QVariant Own = AWindow->property(TokenProperty);
    if (Own.isValid())
        return Own.toUInt();
    // A control inside a registered window has no token of its own and answers with that of its
    // top-level window.
    const QWidget* Top = AWindow->window();
    return Top && Top != AWindow ? Top->property(TokenProperty).toUInt() : 0;
}
