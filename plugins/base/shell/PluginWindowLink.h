#pragma once
// A plug-in window as a receiver of the program's messages: the token its calls take in place
// of a window handle (SendOnSelection, SendOnProject, AddEventListenerWM, LockUserInterface),
// and the messages as a signal on the main thread. The link is a child of its window: the token
// is withdrawn with the window, so the program never posts to a window that is gone.

#include "platform/rtl/Types.h"

#include <QObject>

#include <cstdint>

class QWidget;

class TPluginWindowLink : public QObject {
    Q_OBJECT
public:
    TPluginWindowLink(QWidget* window, const String& className, const String& caption);
    ~TPluginWindowLink() override;

    // 0 when the host has no receivers for plug-ins.
    std::uint32_t Token() const { return FToken; }
    // The link of a window, or null.
    static TPluginWindowLink* Of(const QWidget* window);

signals:
    void HostMessage(std::uint32_t msg, qint64 wParam, qint64 lParam);

private:
    static std::int32_t Deliver(void* context, std::uint32_t msg, std::int64_t wParam,
                                std::int64_t lParam) noexcept;
    std::uint32_t FToken = 0;
};

// Lets the window's controls take their keys before the program's shortcuts, and passes a key
// they did not take to the program's keyboard commands (when the host offers it); installed on
// the plug-in's window.
class TPluginKeyForwarder : public QObject {
    Q_OBJECT
public:
    explicit TPluginKeyForwarder(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
