/*
 * Holds the one factory function that builds a line's characteristics view; it must be registered
 * before the first view is requested, and registering an empty function takes it away again.
 */
#include "model/ComponentCharacteristics.h"

#include "platform/rtl/Exceptions.h"

namespace {
TLineCharacteristicsFactory GLineCharacteristicsFactory;
}

void SetLineCharacteristicsFactory(TLineCharacteristicsFactory AFactory)
{
    GLineCharacteristicsFactory = std::move(AFactory);
}

bool HasLineCharacteristicsFactory()
{
    return bool(GLineCharacteristicsFactory);
}

IElComponentCharacteristicsPtr MakeLineCharacteristics(const TGdrLine* ALine)
{
    if (!GLineCharacteristicsFactory)
        throw EInvalidOpException(QStringLiteral("The component identity is not available"));
    return GLineCharacteristicsFactory(ALine);
}
