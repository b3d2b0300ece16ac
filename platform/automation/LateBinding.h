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
        const qlonglong L = v.metaType() == QMetaType::fromType<double>()
                                ? qlonglong(v.toDouble(&Ok))
                                : v.toLongLong(&Ok);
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
    return KvnVariantToNumber<qlonglong>(v) != 0;
}

inline QString KvnVariantToString(const QVariant& v)
{
    if (!v.isValid() || KvnIsNull(v))
        return {};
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
    if (!P)
        RaiseInvalidArgument(QStringLiteral("The object does not support the interface"));
    return P;
}

template <class I> QVariant KvnPtrToVariant(const KvnPtr<I>& p)
{
    if (!p)
        return QVariant::fromValue(KvnObjectValue{});
    return QVariant::fromValue(KvnObjectValue{p.template Query<IUnknownK>(), true});
}

} // namespace kvn
