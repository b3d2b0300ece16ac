#pragma once

// Reference-counted interfaces: the object behind an interface lives as long as some reference
// to it does. An interface derives virtually from IInterface, so an object that implements
// several of them keeps one count; TInterfacedObject keeps it and frees the object when the last
// reference goes; TIntfPtr is the reference. Asking an object for another of its interfaces is
// a dynamic_cast.

#include "platform/rtl/Classes.h"

#include <atomic>
#include <utility>

class IInterface {
public:
    virtual void AddRef() const = 0;
    // Frees the object when this was the last reference.
    virtual void Release() const = 0;

protected:
    ~IInterface() = default;
};

// Created with a count of 0; the first TIntfPtr takes it to 1. Such objects are freed only
// through their references, never with delete.
class TInterfacedObject : public TObject, public virtual IInterface {
public:
    void AddRef() const override { FRefCount.fetch_add(1, std::memory_order_relaxed); }
    void Release() const override
    {
        if (FRefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }
    int RefCount() const { return FRefCount.load(std::memory_order_relaxed); }

private:
    mutable std::atomic<int> FRefCount{0};
};

// A counted reference to an interface (nil allowed).
template <class T> class TIntfPtr {
public:
    TIntfPtr() = default;
    TIntfPtr(std::nullptr_t) {}
    // Takes a reference to AObject (a newly created object starts its life here).
    explicit TIntfPtr(T* AObject) : FObject(AObject)
    {
        if (FObject)
            FObject->AddRef();
    }
    TIntfPtr(const TIntfPtr& AOther) : TIntfPtr(AOther.FObject) {}
    TIntfPtr(TIntfPtr&& AOther) noexcept : FObject(std::exchange(AOther.FObject, nullptr)) {}
    template <class U> TIntfPtr(const TIntfPtr<U>& AOther) : TIntfPtr(static_cast<T*>(AOther.get()))
    {}
    ~TIntfPtr()
    {
        if (FObject)
            FObject->Release();
    }
    TIntfPtr& operator=(TIntfPtr AOther) noexcept
    {
        std::swap(FObject, AOther.FObject);
        return *this;
    }

    T* get() const { return FObject; }
    T* operator->() const { return FObject; }
    T& operator*() const { return *FObject; }
    explicit operator bool() const { return FObject != nullptr; }
    friend bool operator==(const TIntfPtr& A, const TIntfPtr& B) { return A.FObject == B.FObject; }

private:
    T* FObject = nullptr;
};
