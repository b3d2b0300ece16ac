#pragma once
// Lengths are 32-bit: a sum taken wider comes back through Narrow, which raises on overflow.

#include "platform/rtl/Exceptions.h"

#include <cstdint>

namespace termplan {

inline int32_t Narrow(int64_t AValue)
{
    if (AValue < INT32_MIN || AValue > INT32_MAX)
        throw EIntOverflow(QStringLiteral("Integer overflow"));
    return int32_t(AValue);
}

} // namespace termplan
