#pragma once
// A tool window known to the running program: registered over the connection of the thread's
// facade with a class name and caption, it gets the token the program's message calls take in
// place of a window handle (LockUserInterface, SendOnTerminate, SendOnSelection). What the
// program posts to the token arrives as a TClientMessageEvent at the window, on its thread.

#include "libraries/automation/dbus/BusObject.h"
#include "platform/rtl/Types.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <cstdint>

class TKvn;

class TClientMessageEvent : public QEvent {
public:
    static QEvent::Type EventType();
    TClientMessageEvent(std::uint32_t AToken, std::uint32_t AMessage, std::int64_t AWParam,
                        std::int64_t ALParam);
    std::uint32_t Token() const { return FToken; }
    std::uint32_t Message() const { return FMessage; }
    std::int64_t WParam() const { return FWParam; }
    std::int64_t LParam() const { return FLParam; }

private:
    std::uint32_t FToken, FMessage;
    std::int64_t FWParam, FLParam;
};

class TClientReceiver : public QObject {
public:
    // Registers AWindow over AKvn's bus connection (the thread's facade when null); raises the
    // program's error when it refuses. The receiver is a child of the window and goes with it.
    TClientReceiver(QWidget* AWindow, const String& AClassName, const String& ACaption,
                    TKvn* AKvn = nullptr);
    ~TClientReceiver() override;
    std::uint32_t Token() const { return FToken; }

    // The token of the receiver of that window (or of its top-level window); 0 when it has none.
    static std::uint32_t TokenOf(const QWidget* AWindow);

private:
    QPointer<QWidget> FWindow;
    std::uint32_t FToken = 0;
    std::weak_ptr<kvn::bus::TBusConnection> FConnection;
    int FSubscription = 0;
};
