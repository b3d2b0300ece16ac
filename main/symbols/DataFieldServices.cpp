/*
 * Holds the one shared table of data-field callbacks: registering replaces any earlier table, and
 * access before the first registration throws instead of handing out empty functions.
 */
#include "symbols/DataFieldServices.h"

#include "platform/rtl/Exceptions.h"

namespace {
TFigureDataFieldServices GServices;
bool GHasServices = false;
} // namespace

void SetFigureDataFieldServices(TFigureDataFieldServices AServices)
{
    GServices = std::move(AServices);
    GHasServices = true;
}

bool HasFigureDataFieldServices()
{
    return GHasServices;
}

const TFigureDataFieldServices& DataFieldServices()
{
    if (!GHasServices)
        throw EInvalidOpException(QStringLiteral("Data fields are not available"));
    return GServices;
}
