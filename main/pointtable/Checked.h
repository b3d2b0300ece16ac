/*
 * Each helper returns the exact result or throws, so a caller never goes on with a wrapped number.
 */
#pragma once

// Overflow-checked arithmetic of the point table's counters and lengths: an overflow raises
// EIntOverflow naming the operation.

#include "platform/rtl/Exceptions.h"

#include <cstdint>
#include <limits>

namespace VirIdov {

[[noreturn]] inline void RaiseOverflow(const char* AWhat)
{
    throw EIntOverflow(QStringLiteral("Integer overflow in %1").arg(QLatin1String(AWhat)));
}

template <typename T> T CheckedAdd(T A, T B, const char* AWhat)
{
    T result;
    // The builtin returns true on overflow, without undefined behaviour for signed types.
    if (__builtin_add_overflow(A, B, &result))
        RaiseOverflow(AWhat);
    return result;
}

template <typename T> T CheckedMul(T A, T B, const char* AWhat)
{
    T result;
    if (__builtin_mul_overflow(A, B, &result))
        RaiseOverflow(AWhat);
    return result;
}

inline std::int32_t CheckedInt32(std::int64_t AValue, const char* AWhat)
{
    // Both limits still pass: 2147483647 is returned, 2147483648 raises.
    if (AValue < std::numeric_limits<std::int32_t>::min() ||
        AValue > std::numeric_limits<std::int32_t>::max())
        RaiseOverflow(AWhat);
    return std::int32_t(AValue);
}

} // namespace VirIdov
