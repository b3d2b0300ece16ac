#pragma once
// The running program's Application object for a tool program, with the program's quit as a
// signal (the application's QuitEvent). Destroying it drops the subscription; the program is
// not asked to quit.

#include "libraries/automation/dbus/BusObject.h"

#include <QObject>

class TKvnApplicationEx : public QObject {
    Q_OBJECT
public:
    // Over that Application object.
    explicit TKvnApplicationEx(const kvn::bus::TKvnBusObject& application,
                               QObject* parent = nullptr);
    // Over the running program of the tool command line's settings (ConnectKvnComServer).
    explicit TKvnApplicationEx(QObject* parent = nullptr);
    ~TKvnApplicationEx() override;

    const kvn::bus::TKvnBusObject& Application() const { return FApplication; }
    // The same program's old interface IApp (for TKvnOle).
    kvn::bus::TKvnBusObject GetOldInterface() const;

Q_SIGNALS:
    void OnQuit();

private Q_SLOTS:
    void QuitEvent();

private:
    void Subscribe(bool on);

    kvn::bus::TKvnBusObject FApplication;
};
