#pragma once

// Functions that a higher layer registers with the model (seams such as the figure's and the
// line's services for parts of the symbols subsystem).

#include "platform/rtl/Exceptions.h"

// AFunction when it is registered; EInvalidOpException naming what is missing otherwise.
template <class F>
const F& RegisteredService(const F& AFunction, const char* AWhat, const char* AOperation)
{
    if (!AFunction)
        throw EInvalidOpException(QStringLiteral("%1 are not available (%2)")
                                      .arg(QLatin1String(AWhat), QLatin1String(AOperation)));
    return AFunction;
}
