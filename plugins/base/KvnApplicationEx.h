#pragma once
// The running program's Application object for a tool program, with the program's quit as a
// signal (the application's QuitEvent). Destroying it drops the subscription; the program is
// not asked to quit.

#include "libraries/automation/abi/AllInterfaces.h"
#include "libraries/automation/abi/KvnSafe.h"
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
    // In process: over the host's application, its events through its connection point (which
    // takes one sink; a second subscriber is refused with the server's error).
    explicit TKvnApplicationEx(kvn::IKvnApplication* application, QObject* parent = nullptr);
    ~TKvnApplicationEx() override;

    bool InProcess() const { return bool(FInProcess); }
    const kvn::KvnPtr<kvn::IKvnApplication>& ApplicationInterface() const { return FInProcess; }
    // The in-process application's IApp; EInvalidCast when it has none.
    kvn::KvnPtr<kvn::IApp> GetOldInterfaceInProcess() const;

    const kvn::bus::TKvnBusObject& Application() const { return FApplication; }
    // The same program's old interface IApp (for TKvnOle).
    kvn::bus::TKvnBusObject GetOldInterface() const;

Q_SIGNALS:
    void OnQuit();

private Q_SLOTS:
    void QuitEvent();

private:
    void Subscribe(bool on);

    // The sink the in-process application calls (event 201 is the quit).
    struct TSink final : kvn::IDispatchK {
        TKvnApplicationEx* Owner = nullptr;
        kvn::HResult QueryInterface(const kvn::KvnGuid& iid, void** object) noexcept override;
        uint32_t AddRef() noexcept override { return 2; }
        uint32_t Release() noexcept override { return 1; }
        kvn::HResult GetTypeInfoCount(uint32_t* count) noexcept override;
        kvn::HResult GetTypeInfo(uint32_t, uint32_t, void**) noexcept override;
        kvn::HResult GetIDsOfNames(const char16_t*, int32_t*) noexcept override;
        kvn::HResult Invoke(int32_t dispId, uint16_t flags, kvn::KvnVariant* args,
                            uint32_t argCount, kvn::KvnVariant* result) noexcept override;
    };

    kvn::bus::TKvnBusObject FApplication;
    kvn::KvnPtr<kvn::IKvnApplication> FInProcess;
    TSink FSink;
    uint32_t FCookie = 0;
    int FSubscription = 0;
};
