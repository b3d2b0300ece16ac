/*
 * Turns the variants of a late-bound call into a member's C++ types, and objects and records back
 * into variants. Integers, record fields and booleans given as numbers share the range check in
 * KvnVariantToNumber; objects travel as KvnObjectValue. Every refusal ends in
 * RaiseInvalidArgument, which does not return, so the code after a check may rely on it.
 */
#pragma once
// Arguments of late-bound calls (by name, by DISPID, over the bus) as variants: the checked
// conversions into a member's own types. A value that does not fit raises E_INVALIDARG.

#include "libraries/automation/abi/KvnSafe.h"

#include <QString>
#include <QVariant>

#include <limits>
#include <type_traits>

namespace kvn {

[[noreturn]] void RaiseInvalidArgument(const QString& what);

inline void KvnCheckArgumentCount(const QVariantList& in, int count)
{
    if (in.size() != count)
        RaiseInvalidArgument(
            QStringLiteral("%1 arguments given, %2 expected").arg(in.size()).arg(count));
}

template <class T> T KvnVariantToNumber(const QVariant& v)
{
    bool Ok = false;
    if constexpr (std::is_floating_point_v<T>) {
        const double D = v.toDouble(&Ok);
        if (!Ok)
            RaiseInvalidArgument(QStringLiteral("Number expected"));
        return T(D);
    } else {
        // A double is cast, which cuts the fraction: 2.9 becomes 2, where Qt's own conversion
        // would round to 3.
        const qlonglong L = v.metaType() == QMetaType::fromType<double>()
                                ? qlonglong(v.toDouble(&Ok))
                                : v.toLongLong(&Ok);
        // The upper bound is compared unsigned so that it also holds for 64-bit unsigned types. L
        // > 0 comes first because a negative L would turn into a huge unsigned number. For an
        // 8-bit unsigned T, -1 fails the first test and 256 the second.
        if (!Ok || L < qlonglong(std::numeric_limits<T>::min()) ||
            (L > 0 && qulonglong(L) > qulonglong(std::numeric_limits<T>::max())))
            RaiseInvalidArgument(QStringLiteral("Integer in range expected"));
        return T(L);
    }
}

inline bool KvnVariantToBool(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<bool>())
        return v.toBool();
    // Any non-zero integer is true, so both 1 and -1 work. Text such as "true" is not a number and
    // is refused.
    return KvnVariantToNumber<qlonglong>(v) != 0;
}

inline QString KvnVariantToString(const QVariant& v)
{
    if (!v.isValid() || KvnIsNull(v))
        return {};
    // Refused by hand, because toString would quietly turn these into an empty string.
    if (v.metaType() == QMetaType::fromType<KvnObjectValue>() ||
        v.metaType() == QMetaType::fromType<QVariantList>())
        RaiseInvalidArgument(QStringLiteral("String expected"));
    return v.toString();
}

// An object argument asked for interface I; empty for an empty or null variant.
template <class I> KvnPtr<I> KvnVariantToPtr(const QVariant& v)
{
    if (!v.isValid() || KvnIsNull(v))
        return {};
    if (v.metaType() != QMetaType::fromType<KvnObjectValue>())
        RaiseInvalidArgument(QStringLiteral("Object expected"));
    const KvnObjectValue O = v.value<KvnObjectValue>();
    if (!O.Object)
        return {};
    KvnPtr<I> P = O.Object.template Query<I>();
    // Told apart from a null argument: there was an object, but it is of the wrong kind.
    if (!P)
        RaiseInvalidArgument(QStringLiteral("The object does not support the interface"));
    return P;
}

template <class I> QVariant KvnPtrToVariant(const KvnPtr<I>& p)
{
    // A null pointer still becomes an object value, so KvnVariantToPtr accepts it and gives back
    // an empty pointer.
    if (!p)
        return QVariant::fromValue(KvnObjectValue{});
    return QVariant::fromValue(KvnObjectValue{p.template Query<IUnknownK>(), true});
}

// Records (every field a 32-bit integer) travel as lists of their fields.
template <class T> T KvnRecordFromVariant(const QVariant& v)
{
    static_assert(sizeof(T) % sizeof(std::int32_t) == 0);
    const QVariantList Fields = v.toList();
    // A record of two integers takes 8 bytes and so needs exactly two fields; an empty variant
    // gives none and is refused.
    if (std::size_t(Fields.size()) * sizeof(std::int32_t) != sizeof(T))
        RaiseInvalidArgument(QStringLiteral("Record of %1 fields expected").arg(sizeof(T) / 4));
    T Result{};
    auto* Out = reinterpret_cast<std::int32_t*>(&Result);
    for (qsizetype K = 0; K < Fields.size(); ++K)
        Out[K] = KvnVariantToNumber<std::int32_t>(Fields[K]);
    return Result;
}

template <class T> QVariant KvnRecordToVariant(const T& r)
{
    QVariantList Fields;
    const auto* In = reinterpret_cast<const std::int32_t*>(&r);
    for (std::size_t K = 0; K < sizeof(T) / sizeof(std::int32_t); ++K)
        Fields.append(In[K]);
    return Fields;
}

} // namespace kvn
