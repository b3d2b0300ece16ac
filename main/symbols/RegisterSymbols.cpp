#include "symbols/RegisterSymbols.h"

#include "symbols/Connections.h"
#include "symbols/Reference.h"

void RegisterSymbols()
{
    SetFigureConnectionsFactory([](int ACapacity) { return new TConnections(ACapacity); });
}

THookList SymbolsHooks()
{
    return {{"default texts of the active project", "docwindow", &HasActiveDefTextsProvider}};
}
