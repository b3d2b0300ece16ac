/*
 * Keeps the one factory through which figures get new pin lists; setting it again replaces the
 * previous one.
 */
#include "model/SymbolParts.h"

#include "model/RegisteredService.h"

namespace {

TFigureConnectionsFactory& ConnectionsFactory()
{
    // Built on first use, so static initializers elsewhere can already set it.
    static TFigureConnectionsFactory F;
    return F;
}

} // namespace

void SetFigureConnectionsFactory(TFigureConnectionsFactory AFactory)
{
    ConnectionsFactory() = std::move(AFactory);
}

bool HasFigureConnectionsFactory()
{
    return bool(ConnectionsFactory());
}

IFigureConnections* NewFigureConnections(int ACapacity)
{
    return RegisteredService(ConnectionsFactory(), "Pin lists", "NewFigureConnections")(ACapacity);
}
