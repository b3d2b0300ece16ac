#include "symbols/RegisterSymbols.h"

#include "symbols/Connections.h"
#include "symbols/DataFieldServices.h"
#include "symbols/Reference.h"
#include "symbols/Symbol.h"

void RegisterSymbols()
{
    SetFigureConnectionsFactory([](int ACapacity) { return new TConnections(ACapacity); });
}

THookList SymbolsHooks()
{
    return {{"default texts of the active project", "docwindow", &HasActiveDefTextsProvider},
            {"data fields of figures and symbols", "symbols (data fields)",
             &HasFigureDataFieldServices},
            {"component identity of placed symbols", "symbols (component registry)",
             &HasSymbolComponentServices},
            {"contact-reference data in force", "symbols (contact references)",
             &HasCurrentContactRefHook},
            {"active project of the cross references (page, table figures)", "docwindow",
             &HasActiveSymbolProjectProvider}};
}
