/*
 * Wraps calls across the binary interface in C++ and Qt terms: arguments go out through the Arg
 * classes, results come back through the Holder classes, and a failing HResult passed to KvnCheck
 * becomes an EOleException. KvnFromQVariant and KvnToQVariant carry values between the two sides
 * and recurse through arrays, so a list may hold lists. What crosses the boundary is malloc'd or
 * counted and has one owner, so a reference or string is either copied or handed over, not shared.
 * The error reader and the call counter are static state behind functions that return references;
 * the reader must be assigned before failures can carry a description.
 */
#pragma once
// The throwing side of the binary interfaces, header-only for plug-ins and tool programs:
// counted pointers, EOleException, and the conversions between the binary strings and variants
// and Qt's QString and QVariant.

#include "libraries/automation/abi/KvnTypes.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <atomic>
#include <cstdint>
#include <exception>
#include <string>
#include <utility>

namespace kvn {

// A counted reference; Adopt takes one the callee already added.
template <class I> class KvnPtr {
public:
    KvnPtr() = default;
    KvnPtr(std::nullptr_t) {}
    // Adds a reference of its own, so the caller keeps the one it holds. Using this on a pointer
    // the callee already counted would leave one reference too many; Adopt is for those.
    explicit KvnPtr(I* p) : FP(p)
    {
        if (FP)
            FP->AddRef();
    }
    KvnPtr(const KvnPtr& o) : KvnPtr(o.FP) {}
    KvnPtr(KvnPtr&& o) noexcept : FP(std::exchange(o.FP, nullptr)) {}
    // Converts between related interface types by a cast, without asking the object. Query is the
    // way to an interface the static type doesn't show.
    template <class J> KvnPtr(const KvnPtr<J>& o) : KvnPtr(static_cast<I*>(o.Get())) {}
    ~KvnPtr() { Reset(); }
    // Takes its argument by value: the copy or move has already settled the count, the swap puts
    // the new pointer in place, and the old reference is released when o goes out of scope.
    // Self-assignment works for the same reason.
    KvnPtr& operator=(KvnPtr o) noexcept
    {
        std::swap(FP, o.FP);
        return *this;
    }
    static KvnPtr Adopt(I* p)
    {
        KvnPtr r;
        r.FP = p;
        return r;
    }
    void Reset()
    {
        // FP is cleared before Release runs, so code reached from the object's teardown that looks
        // at this pointer finds it empty and can't release it twice.
        if (FP)
            std::exchange(FP, nullptr)->Release();
    }
    I* Get() const { return FP; }
    I* operator->() const { return FP; }
    explicit operator bool() const { return FP != nullptr; }
    // Gives up the reference without releasing it; the caller must pass it on or call Release
    // itself.
    I* Detach() { return std::exchange(FP, nullptr); }
    // Another interface of the same object; empty when it has none.
    template <class J> KvnPtr<J> Query() const
    {
        void* p = nullptr;
        // QueryInterface hands back a reference already added, hence Adopt. A success code with a
        // null pointer also counts as not having the interface.
        if (FP && Succeeded(FP->QueryInterface(J::IID, &p)) && p)
            return KvnPtr<J>::Adopt(static_cast<J*>(p));
        return {};
    }
    friend bool operator==(const KvnPtr& a, const KvnPtr& b) { return a.FP == b.FP; }

private:
    I* FP = nullptr;
};

// An automation failure: the HResult with the callee's description and source.
class EOleException : public std::exception {
public:
    // FWhat is built from the member FDescription, since the parameter has been moved from by
    // then.
    EOleException(HResult code, QString description, QString source = {})
        : FCode(code), FDescription(std::move(description)), FSource(std::move(source)),
          FWhat(FDescription.toStdString())
    {}
    HResult Code() const noexcept { return FCode; }
    const QString& Description() const noexcept { return FDescription; }
    const QString& Source() const noexcept { return FSource; }
    const char* what() const noexcept override { return FWhat.c_str(); }

private:
    // Declaration order matters: members are initialised in this order, so FWhat must stay below
    // FDescription.
    HResult FCode;
    QString FDescription;
    QString FSource;
    // The UTF-8 copy lives in the exception because what() returns a bare pointer that must stay
    // valid as long as the exception does.
    std::string FWhat;
};

// Takes the length from the prefix before the text, so embedded zeros survive. The pointer must
// therefore be a real BSTR or null: a plain literal has no prefix to read.
inline QString KvnToQString(const char16_t* s)
{
    return s ? QString(reinterpret_cast<const QChar*>(s), qsizetype(KvnStringLength(s)))
             : QString();
}
// The caller owns the result and frees it with KvnFreeString. An empty or null QString gives an
// allocated string of length 0, not a null pointer.
inline KvnBStr KvnFromQString(const QString& s)
{
    return KvnAllocString(reinterpret_cast<const char16_t*>(s.utf16()), uint32_t(s.size()));
}

// The reader of the last failure's description and source: the host's own, or in a plug-in the
// one KvnPluginInit was given. Null reads nothing.
inline HResult (*&KvnErrorInfoReader())(KvnBStr*, KvnBStr*)
{
    static HResult (*Reader)(KvnBStr*, KvnBStr*) = nullptr;
    return Reader;
}

// Calls made through the throwing wrappers in this process, for benchmarks that report how
// many calls a routine needs; relaxed, so it costs next to nothing.
inline std::atomic<std::uint64_t>& KvnCallCount()
{
    static std::atomic<std::uint64_t> Count{0};
    return Count;
}

// Throws EOleException for a failing result, with the error information of the call.
inline void KvnCheck(HResult hr, const void* /*callee*/)
{
    // Counted before the result is looked at, so successful calls are included. Any non-negative
    // code passes, S_FALSE (1) among them.
    KvnCallCount().fetch_add(1, std::memory_order_relaxed);
    if (Succeeded(hr))
        return;
    QString description, source;
    if (auto reader = KvnErrorInfoReader()) {
        // Both start as null because the reader may leave them unset, and they are freed whether
        // it succeeds or not. The texts are copied into QStrings first, and the throw comes after
        // the freeing so that nothing leaks. Without a reader the exception carries the code and
        // empty texts.
        KvnBStr d = nullptr, s = nullptr;
        if (Succeeded(reader(&d, &s))) {
            description = KvnToQString(d);
            source = KvnToQString(s);
        }
        KvnFreeString(d);
        KvnFreeString(s);
    }
    throw EOleException(hr, description, source);
}

// Variant kinds QVariant has no type of its own for.
struct KvnCurrency {
    int64_t Value = 0; // × 10,000
    friend bool operator==(const KvnCurrency& a, const KvnCurrency& b)
    {
        return a.Value == b.Value;
    }
};
struct KvnDate {
    double Value = 0;
    friend bool operator==(const KvnDate& a, const KvnDate& b) { return a.Value == b.Value; }
};
struct KvnErrorValue {
    int32_t Code = 0;
    friend bool operator==(const KvnErrorValue& a, const KvnErrorValue& b)
    {
        return a.Code == b.Code;
    }
};
// Holds a counted reference for as long as the QVariant lives. Dispatch remembers whether the
// variant was VT_DISPATCH or VT_UNKNOWN; equality compares the pointers and leaves it out.
struct KvnObjectValue {
    KvnPtr<IUnknownK> Object;
    bool Dispatch = true;
    friend bool operator==(const KvnObjectValue& a, const KvnObjectValue& b)
    {
        return a.Object == b.Object;
    }
};
// An array whose lower bound is not 0 (others are a QVariantList or a QStringList).
struct KvnArrayValue {
    int32_t LowerBound = 0;
    QVariantList Items;
    friend bool operator==(const KvnArrayValue& a, const KvnArrayValue& b)
    {
        return a.LowerBound == b.LowerBound && a.Items == b.Items;
    }
};

} // namespace kvn

// The macro has to stand at global scope, so the namespace is closed here and reopened below. The
// conversions that put these types into a QVariant follow it.
Q_DECLARE_METATYPE(kvn::KvnCurrency)
Q_DECLARE_METATYPE(kvn::KvnDate)
Q_DECLARE_METATYPE(kvn::KvnErrorValue)
Q_DECLARE_METATYPE(kvn::KvnObjectValue)
Q_DECLARE_METATYPE(kvn::KvnArrayValue)

namespace kvn {

// NULL as a QVariant (EMPTY is an invalid QVariant).
inline QVariant KvnNullVariant()
{
    return QVariant::fromValue(nullptr);
}
inline bool KvnIsNull(const QVariant& v)
{
    // Compares the type instead of using QVariant::isNull, which is also true for an invalid
    // QVariant; EMPTY and NULL must stay apart.
    return v.metaType() == QMetaType::fromType<std::nullptr_t>();
}

inline QVariant KvnToQVariant(const KvnVariant& v);

// Reads element i according to the array's own element type; i must be below Count. Types without
// a case here, such as VT_DISPATCH, give an invalid QVariant.
inline QVariant KvnArrayItem(const KvnSafeArray& a, uint32_t i)
{
    switch (a.ElementType) {
    case VT_VARIANT:
        return KvnToQVariant(static_cast<const KvnVariant*>(a.Data)[i]);
    case VT_BSTR:
        return KvnToQString(static_cast<const KvnBStr*>(a.Data)[i]);
    case VT_I4:
        return static_cast<const int32_t*>(a.Data)[i];
    case VT_R8:
        return static_cast<const double*>(a.Data)[i];
    case VT_I2:
        return QVariant::fromValue(static_cast<const int16_t*>(a.Data)[i]);
    case VT_UI1:
        return QVariant::fromValue(static_cast<const uint8_t*>(a.Data)[i]);
    case VT_BOOL:
        return static_cast<const int16_t*>(a.Data)[i] != 0;
    case VT_I8:
        return QVariant::fromValue(qlonglong(static_cast<const int64_t*>(a.Data)[i]));
    default:
        return {};
    }
}

inline QVariant KvnToQVariant(const KvnVariant& v)
{
    // The array flag is tested before the switch because it is combined with the element type: a
    // string array is 0x2000 | 8 = 0x2008 and would match no case below.
    if (v.Vt & VT_ARRAY) {
        const KvnSafeArray* a = v.Array;
        if (!a)
            return QVariantList();
        QVariantList items;
        items.reserve(qsizetype(a->Count));
        for (uint32_t i = 0; i < a->Count; ++i)
            items.append(KvnArrayItem(*a, i));
        // A lower bound other than 0 wins over the string list, so strings counted from 1 arrive
        // as a KvnArrayValue. Sent back, they become an array of variants holding strings.
        if (a->LowerBound != 0)
            return QVariant::fromValue(KvnArrayValue{a->LowerBound, items});
        if (a->ElementType == VT_BSTR) {
            QStringList list;
            for (const QVariant& item : items)
                list.append(item.toString());
            return list;
        }
        return items;
    }
    switch (v.Vt) {
    case VT_NULL:
        return KvnNullVariant();
    case VT_I2:
        return QVariant::fromValue(v.I2);
    case VT_I4:
        return v.I4;
    case VT_I8:
        return QVariant::fromValue(qlonglong(v.I8));
    case VT_R8:
        return v.R8;
    case VT_CY:
        return QVariant::fromValue(KvnCurrency{v.Cy});
    case VT_DATE:
        return QVariant::fromValue(KvnDate{v.Date});
    case VT_BSTR:
        return KvnToQString(v.BStr);
    case VT_BOOL:
        // Any non-zero value is read as true, although KvnFromQVariant writes -1.
        return v.Bool != 0;
    case VT_ERROR:
        return QVariant::fromValue(KvnErrorValue{v.Error});
    case VT_UI1:
        return QVariant::fromValue(v.UI1);
    case VT_DISPATCH:
    case VT_UNKNOWN:
        // The explicit constructor adds a reference for the QVariant; the variant keeps its own
        // and must still be cleared.
        return QVariant::fromValue(
            KvnObjectValue{KvnPtr<IUnknownK>(v.Unknown), v.Vt == VT_DISPATCH});
    default:
        return {};
    }
}

inline KvnVariant KvnFromQVariant(const QVariant& q);

// The array, its data and its elements belong to the caller, normally through the variant it is
// stored in. The memory comes from malloc and calloc because KvnArrayFree returns it with free.
inline KvnSafeArray* KvnNewVariantArray(const QVariantList& items, int32_t lowerBound)
{
    auto* a = static_cast<KvnSafeArray*>(std::malloc(sizeof(KvnSafeArray)));
    a->ElementType = VT_VARIANT;
    a->LowerBound = lowerBound;
    a->Count = uint32_t(items.size());
    // Zeroed memory makes each slot a VT_EMPTY variant before it is filled. An empty list still
    // asks for one slot, since calloc of 0 may return null.
    a->Data = std::calloc(items.isEmpty() ? 1 : size_t(items.size()), sizeof(KvnVariant));
    auto* data = static_cast<KvnVariant*>(a->Data);
    for (qsizetype i = 0; i < items.size(); ++i)
        data[i] = KvnFromQVariant(items[i]);
    return a;
}

// A new variant that owns its contents (clear it with KvnVariantClear).
inline KvnVariant KvnFromQVariant(const QVariant& q)
{
    KvnVariant v;
    if (!q.isValid())
        return v;
    const QMetaType t = q.metaType();
    if (t == QMetaType::fromType<std::nullptr_t>()) {
        v.Vt = VT_NULL;
    } else if (t == QMetaType::fromType<bool>()) {
        v.Vt = VT_BOOL;
        // True is -1, all 16 bits set, as the binary type defines it.
        v.Bool = q.toBool() ? -1 : 0;
    } else if (t == QMetaType::fromType<int>()) {
        v.Vt = VT_I4;
        v.I4 = q.toInt();
    } else if (t == QMetaType::fromType<uint>()) {
        // Widened to 64 bits: 3000000000 fits a uint but not the signed 32 bits of VT_I4.
        v.Vt = VT_I8;
        v.I8 = q.toUInt();
    } else if (t == QMetaType::fromType<qlonglong>() || t == QMetaType::fromType<qulonglong>()) {
        v.Vt = VT_I8;
        v.I8 = q.toLongLong();
    } else if (t == QMetaType::fromType<short>()) {
        v.Vt = VT_I2;
        v.I2 = q.value<short>();
    } else if (t == QMetaType::fromType<uchar>()) {
        v.Vt = VT_UI1;
        v.UI1 = q.value<uchar>();
    } else if (t == QMetaType::fromType<double>() || t == QMetaType::fromType<float>()) {
        v.Vt = VT_R8;
        v.R8 = q.toDouble();
    } else if (t == QMetaType::fromType<KvnCurrency>()) {
        v.Vt = VT_CY;
        v.Cy = q.value<KvnCurrency>().Value;
    } else if (t == QMetaType::fromType<KvnDate>()) {
        v.Vt = VT_DATE;
        v.Date = q.value<KvnDate>().Value;
    } else if (t == QMetaType::fromType<KvnErrorValue>()) {
        v.Vt = VT_ERROR;
        v.Error = q.value<KvnErrorValue>().Code;
    } else if (t == QMetaType::fromType<KvnObjectValue>()) {
        // value() returns a copy with its own reference, and Detach passes that one to the
        // variant, where KvnVariantClear releases it. The QVariant's reference is untouched.
        KvnObjectValue o = q.value<KvnObjectValue>();
        v.Vt = o.Dispatch ? VT_DISPATCH : VT_UNKNOWN;
        v.Unknown = o.Object.Detach();
    } else if (t == QMetaType::fromType<KvnArrayValue>()) {
        KvnArrayValue a = q.value<KvnArrayValue>();
        v.Vt = VT_ARRAY | VT_VARIANT;
        v.Array = KvnNewVariantArray(a.Items, a.LowerBound);
    } else if (t == QMetaType::fromType<QStringList>()) {
        const QStringList list = q.toStringList();
        auto* a = static_cast<KvnSafeArray*>(std::malloc(sizeof(KvnSafeArray)));
        a->ElementType = VT_BSTR;
        a->LowerBound = 0;
        a->Count = uint32_t(list.size());
        a->Data = std::calloc(list.isEmpty() ? 1 : size_t(list.size()), sizeof(KvnBStr));
        for (qsizetype i = 0; i < list.size(); ++i)
            static_cast<KvnBStr*>(a->Data)[i] = KvnFromQString(list[i]);
        v.Vt = VT_ARRAY | VT_BSTR;
        v.Array = a;
    } else if (t == QMetaType::fromType<QVariantList>()) {
        v.Vt = VT_ARRAY | VT_VARIANT;
        v.Array = KvnNewVariantArray(q.toList(), 0);
    } else {
        // Other types travel as text; one that QVariant can't turn into a string becomes an empty
        // string.
        v.Vt = VT_BSTR;
        v.BStr = KvnFromQString(q.toString());
    }
    return v;
}

// Holders of out-values the callee fills.
class KvnBStrHolder {
public:
    KvnBStrHolder() = default;
    // Copying is barred here and in the classes below that own memory, since two copies would free
    // the same contents.
    KvnBStrHolder(const KvnBStrHolder&) = delete;
    KvnBStrHolder& operator=(const KvnBStrHolder&) = delete;
    ~KvnBStrHolder() { KvnFreeString(FS); }
    // Frees what an earlier call left, so one holder can serve several calls. The pointer is valid
    // while the holder lives.
    KvnBStr* Out()
    {
        KvnFreeString(FS);
        FS = nullptr;
        return &FS;
    }
    // Copies the text; the holder keeps its string until the next Out or its destruction.
    QString Take() const { return KvnToQString(FS); }

private:
    KvnBStr FS = nullptr;
};

class KvnVariantHolder {
public:
    KvnVariantHolder() = default;
    KvnVariantHolder(const KvnVariantHolder&) = delete;
    KvnVariantHolder& operator=(const KvnVariantHolder&) = delete;
    ~KvnVariantHolder() { KvnVariantClear(&FV); }
    KvnVariant* Out()
    {
        KvnVariantClear(&FV);
        return &FV;
    }
    QVariant Take() const { return KvnToQVariant(FV); }

private:
    KvnVariant FV;
};

// A string argument for the length of one call (a real BSTR: the callee may read its length).
class KvnBStrArg {
public:
    explicit KvnBStrArg(const QString& s) : FS(KvnFromQString(s)) {}
    KvnBStrArg(const KvnBStrArg&) = delete;
    KvnBStrArg& operator=(const KvnBStrArg&) = delete;
    ~KvnBStrArg() { KvnFreeString(FS); }
    // Stays owned by this object, so the callee must not free it. A temporary in the call's
    // argument list lives until the call has returned.
    const char16_t* Get() const { return FS; }

private:
    KvnBStr FS;
};

// A variant argument for the length of one call.
class KvnVariantArg {
public:
    explicit KvnVariantArg(const QVariant& q) : FV(KvnFromQVariant(q)) {}
    KvnVariantArg(const KvnVariantArg&) = delete;
    KvnVariantArg& operator=(const KvnVariantArg&) = delete;
    ~KvnVariantArg() { KvnVariantClear(&FV); }
    const KvnVariant* Get() const { return &FV; }

private:
    KvnVariant FV;
};

// ANSI bytes as a short string: cut to 255 bytes.
inline KvnShortString KvnMakeShortString(const QByteArray& bytes)
{
    KvnShortString s{};
    // The limit is applied before the narrowing: 300 bytes become 255, whereas a direct cast would
    // give 300 - 256 = 44. A full string has no terminating zero, so readers must go by Length.
    s.Length = uint8_t(bytes.size() > 255 ? 255 : bytes.size());
    std::memcpy(s.Text, bytes.constData(), s.Length);
    return s;
}
inline QByteArray KvnShortStringBytes(const KvnShortString& s)
{
    return QByteArray(s.Text, s.Length);
}
class KvnShortStringArg {
public:
    explicit KvnShortStringArg(const QByteArray& bytes) : FS(KvnMakeShortString(bytes)) {}
    const KvnShortString* Get() const { return &FS; }

private:
    KvnShortString FS;
};

// The root of the generated throwing wrappers: a counted reference to interface T.
template <class T> class KvnSafePtr {
public:
    KvnSafePtr() = default;
    KvnSafePtr(KvnPtr<T> p) : FP(std::move(p)) {}
    explicit KvnSafePtr(T* p) : FP(p) {}
    // The pointer is borrowed: it carries no extra reference. An empty wrapper throws here
    // directly, before any call is made, so it neither counts as a call nor consults the error
    // reader.
    T* Raw() const
    {
        if (!FP)
            throw EOleException(E_POINTER, QStringLiteral("Interface not assigned"));
        return FP.Get();
    }
    const KvnPtr<T>& Ptr() const { return FP; }
    explicit operator bool() const { return bool(FP); }

private:
    KvnPtr<T> FP;
};

} // namespace kvn
