/*
 * Gives the IApp object its COM identity and reference counting, aggregated or stand-alone. With a
 * controller, TApp forwards QueryInterface, AddRef and Release to it; without one they go to
 * FInner, whose count decides when TApp is deleted. BusOldApp makes a stand-alone object on first
 * use and keeps it until ReleaseBusOldApp; a later call makes a new one.
 */
#include "automation/oldapp/OldApp.h"

#include "automation/Application.h"
#include "foundation/ProgramState.h"

namespace kvn {

namespace {

KvnPtr<IUnknownK>& BusObject()
{
    // The holder is never deleted, so no Release runs from static destruction at exit.
    static auto* Object = new KvnPtr<IUnknownK>;
    return *Object;
}

} // namespace

TApp::TApp(TApplication* AController)
    : TKvnWrapper(nullptr, nullptr, nullptr, {}),
      FController(AController ? static_cast<IUnknownK*>(AController->DefaultInterface()) : nullptr)
{
    FInner.Outer = this;
}

TApp::~TApp() = default;

QString TApp::ErrorSource() const
{
    return ProgramTitle();
}

// Aggregated, every interface but the inner IUnknown answers for the controller: one identity,
// one reference count.
HResult KVN_CALL TApp::QueryInterface(const KvnGuid& AIid, void** AObject) noexcept
{
    if (FController)
        return FController->QueryInterface(AIid, AObject);
    return FInner.QueryInterface(AIid, AObject);
}

std::uint32_t KVN_CALL TApp::AddRef() noexcept
{
    return FController ? FController->AddRef() : FInner.AddRef();
}

std::uint32_t KVN_CALL TApp::Release() noexcept
{
    return FController ? FController->Release() : FInner.Release();
}

HResult KVN_CALL TApp::TInner::QueryInterface(const KvnGuid& AIid, void** AObject) noexcept
{
    if (!AObject)
        return E_POINTER;
    // IUnknown must answer with the inner object itself, or the controller could not hold and
    // count it apart from its own references.
    if (AIid == IUnknownK::IID) {
        *AObject = static_cast<IUnknownK*>(this);
        AddRef();
        return S_OK;
    }
    *AObject = Outer->FindInterface(AIid);
    if (!*AObject)
        return E_NOINTERFACE;
    // The interface's own AddRef: the controller's when aggregated.
    static_cast<IUnknownK*>(*AObject)->AddRef();
    return S_OK;
}

std::uint32_t KVN_CALL TApp::TInner::Release() noexcept
{
    const std::uint32_t Left = --Count;
    if (Left == 0)
        delete Outer;
    return Left;
}

KvnPtr<IUnknownK> BusOldApp()
{
    KvnPtr<IUnknownK>& Object = BusObject();
    if (!Object)
        Object = KvnPtr<IUnknownK>((new TApp(nullptr))->InnerUnknown());
    return Object;
}

void ReleaseBusOldApp()
{
    BusObject().Reset();
}

} // namespace kvn
