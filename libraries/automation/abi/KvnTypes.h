#pragma once
// The binary types every automation interface passes: results, ids, strings, variants and the
// counted root interfaces. Header-only and free of Qt, so a plug-in built with any toolkit binds
// them. Nothing here throws: no exception crosses an interface boundary.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#define KVN_CALL

namespace kvn {

using HResult = int32_t;
constexpr HResult S_OK = 0;
constexpr HResult S_FALSE = 1;
constexpr HResult E_NOTIMPL = int32_t(0x80004001u);
constexpr HResult E_NOINTERFACE = int32_t(0x80004002u);
constexpr HResult E_POINTER = int32_t(0x80004003u);
constexpr HResult E_FAIL = int32_t(0x80004005u);
constexpr HResult E_UNEXPECTED = int32_t(0x8000FFFFu);
constexpr HResult E_INVALIDARG = int32_t(0x80070057u);
constexpr HResult E_OUTOFMEMORY = int32_t(0x8007000Eu);
constexpr HResult E_ABORT_SILENT = int32_t(0xA0004004u);
constexpr bool Failed(HResult hr)
{
    return hr < 0;
}
constexpr bool Succeeded(HResult hr)
{
    return hr >= 0;
}

struct KvnGuid {
    uint32_t D1;
    uint16_t D2;
    uint16_t D3;
    uint8_t D4[8];
    friend constexpr bool operator==(const KvnGuid& a, const KvnGuid& b)
    {
        if (a.D1 != b.D1 || a.D2 != b.D2 || a.D3 != b.D3)
            return false;
        for (int i = 0; i < 8; ++i)
            if (a.D4[i] != b.D4[i])
                return false;
        return true;
    }
};
inline constexpr KvnGuid NullGuid = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

// A BSTR: UTF-16 text after a 32-bit byte length, malloc'd, zero-terminated; null is empty.
using KvnBStr = char16_t*;

inline KvnBStr KvnAllocString(const char16_t* text, uint32_t length) noexcept
{
    auto* block = static_cast<uint32_t*>(std::malloc(sizeof(uint32_t) + (length + 1) * 2));
    if (!block)
        return nullptr;
    block[0] = length * 2;
    auto* chars = reinterpret_cast<char16_t*>(block + 1);
    if (text && length)
        std::memcpy(chars, text, length * 2);
    chars[length] = 0;
    return chars;
}
inline uint32_t KvnStringLength(const char16_t* s) noexcept
{
    return s ? reinterpret_cast<const uint32_t*>(s)[-1] / 2 : 0;
}
inline void KvnFreeString(KvnBStr s) noexcept
{
    if (s)
        std::free(reinterpret_cast<uint32_t*>(s) - 1);
}

// The length-prefixed 8-bit string of the ANSI plug-in interface (at most 255 bytes).
struct KvnShortString {
    uint8_t Length;
    char Text[255];
};

enum KvnVarType : uint16_t {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R8 = 5,
    VT_CY = 6,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_UI1 = 17,
    VT_I8 = 20,
    VT_ARRAY = 0x2000,
};

struct IUnknownK;
struct KvnVariant;

// A one-dimensional array with its lower bound; elements are of ElementType (a variant array
// holds KvnVariant elements, a string array KvnBStr, numbers their own type).
struct KvnSafeArray {
    uint16_t ElementType;
    int32_t LowerBound;
    uint32_t Count;
    void* Data;
};

struct KvnVariant {
    uint16_t Vt = VT_EMPTY;
    union {
        int16_t I2;
        int32_t I4;
        int64_t I8;
        double R8;
        int64_t Cy; // currency: value × 10,000
        double Date;
        KvnBStr BStr;
        int16_t Bool; // -1 true, 0 false
        int32_t Error;
        uint8_t UI1;
        IUnknownK* Unknown; // also VT_DISPATCH
        KvnSafeArray* Array;
    };
    KvnVariant() : I8(0) {}
};

// The counted root of every interface; QueryInterface by IID.
struct IUnknownK {
    virtual HResult KVN_CALL QueryInterface(const KvnGuid& iid, void** object) noexcept = 0;
    virtual uint32_t KVN_CALL AddRef() noexcept = 0;
    virtual uint32_t KVN_CALL Release() noexcept = 0;
    static constexpr KvnGuid IID = {
        0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

protected:
    ~IUnknownK() = default;
};

// Late binding: a member by its DISPID with its arguments as variants, in declaration order.
struct IDispatchK : IUnknownK {
    virtual HResult KVN_CALL GetTypeInfoCount(uint32_t* count) noexcept = 0;
    virtual HResult KVN_CALL GetTypeInfo(uint32_t index, uint32_t locale, void** info) noexcept = 0;
    virtual HResult KVN_CALL GetIDsOfNames(const char16_t* name, int32_t* dispId) noexcept = 0;
    virtual HResult KVN_CALL Invoke(int32_t dispId, uint16_t flags, KvnVariant* args,
                                    uint32_t argCount, KvnVariant* result) noexcept = 0;
    static constexpr KvnGuid IID = {
        0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

protected:
    ~IDispatchK() = default;
};

inline void KvnVariantClear(KvnVariant* v) noexcept;

inline void KvnArrayFree(KvnSafeArray* a) noexcept
{
    if (!a)
        return;
    if (a->ElementType == VT_VARIANT) {
        auto* items = static_cast<KvnVariant*>(a->Data);
        for (uint32_t i = 0; i < a->Count; ++i)
            KvnVariantClear(&items[i]);
    } else if (a->ElementType == VT_BSTR) {
        auto* items = static_cast<KvnBStr*>(a->Data);
        for (uint32_t i = 0; i < a->Count; ++i)
            KvnFreeString(items[i]);
    } else if (a->ElementType == VT_DISPATCH || a->ElementType == VT_UNKNOWN) {
        auto* items = static_cast<IUnknownK**>(a->Data);
        for (uint32_t i = 0; i < a->Count; ++i)
            if (items[i])
                items[i]->Release();
    }
    std::free(a->Data);
    std::free(a);
}

inline void KvnVariantClear(KvnVariant* v) noexcept
{
    if (v->Vt & VT_ARRAY)
        KvnArrayFree(v->Array);
    else if (v->Vt == VT_BSTR)
        KvnFreeString(v->BStr);
    else if ((v->Vt == VT_DISPATCH || v->Vt == VT_UNKNOWN) && v->Unknown)
        v->Unknown->Release();
    v->Vt = VT_EMPTY;
    v->I8 = 0;
}

// The progress callbacks a plug-in may call: {function, context}. MicroPercentDone runs from 0
// to 100000; the callee may set *abort.
struct KvnPluginProgress {
    void (*Function)(void* context, int32_t microPercentDone, bool* abort,
                     const KvnShortString* message);
    void* Context;
};
struct KvnPluginProgressU {
    void (*Function)(void* context, int32_t microPercentDone, bool* abort, const char16_t* message);
    void* Context;
};

// What the host gives a plug-in's optional KvnPluginInit before the entry: the reader of the
// error information of the last failed call, and the tag of the interfaces it was built with.
// The record only grows at its end; Size tells a plug-in which members its host has.
constexpr uint32_t KvnAbiTag = 0x4B560206; // "KV", 2.6
// A plug-in window's receiver of the program's messages (selection, project, events); its
// answer counts for a sent message (non-zero: handled). Called on the main thread.
using KvnReceiverDeliver = int32_t (*)(void* context, uint32_t msg, int64_t wParam, int64_t lParam);
struct TKvnHostServices {
    uint32_t Size;
    uint32_t AbiTag;
    // Description and source of the last failure on this thread (new strings, or null).
    HResult (*GetErrorInfo)(KvnBStr* description, KvnBStr* source);
    // A receiver with class name and caption: the token the program's message calls take in
    // place of a window handle (SendOnSelection, SendOnProject, AddEventListenerWM,
    // LockUserInterface); 0 when it cannot be made. After UnregisterReceiver nothing more is
    // delivered, not even what was already posted.
    uint32_t (*RegisterReceiver)(KvnReceiverDeliver deliver, void* context,
                                 const char16_t* className, const char16_t* caption);
    void (*UnregisterReceiver)(uint32_t token);
    // A key a plug-in window did not take (a Qt key, its modifiers and text): non-zero when one
    // of the program's keyboard commands ran on it.
    int32_t (*ForwardKey)(int32_t key, int32_t modifiers, const char16_t* text);
};

} // namespace kvn
