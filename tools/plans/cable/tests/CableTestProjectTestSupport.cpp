/*
 * Fills page 0 with four columns, each a terminal joined to a contact by a line in two parts, then
 * lays two cable symbols across them with two cores each. The handles returned by the placing
 * calls are kept in the result; later steps use them to name the symbols and to find the cables
 * again. The screen flag and the quantity are set through typed interfaces in process and through
 * bus proxies otherwise, so both branches must set the same values. Failed placements are reported
 * with EXPECT, so drawing goes on after them.
 */
#include "CableTestProject.h"

#include "libraries/automation/abi/AllSafe.h"
#include "libraries/automation/abi/OleConnectionProxy.h"
#include "libraries/automation/abi/OleDrawingProxy.h"
#include "libraries/automation/abi/OleProjectProxy.h"
#include "libraries/automation/abi/OleSymbolProxy.h"

#include <gtest/gtest.h>

namespace cabletest {

TTwoCables DrawTwoCables(TKvn& AKvn, const QString& ASymbolFolder)
{
    TTwoCables P;
    const auto File = [&](const char* AName) {
        return ASymbolFolder + u'/' + QString::fromLatin1(AName);
    };
    AKvn.SetElectricalLines(true);
    // The height where both line parts of a column meet, between the pins at 147500 and 125000.
    // Cable symbols and cores are placed at the same height, so that each core sits on its
    // column's line.
    constexpr int32_t CoresY = 135000;
    for (int K = 0; K < 4; ++K) {
        const int32_t X = 60000 + 10000 * K;
        P.Terminals.push_back(AKvn.PlaceSymbol(File("IEC_X.SYM"), 0, X, 150000, 0, 0));
        AKvn.SetSymbolText(0, P.Terminals.back(), QStringLiteral("-X%1").arg(K + 1), {}, {}, {});
        P.Contacts.push_back(AKvn.PlaceSymbol(File("IEC_NO.SYM"), 0, X, 120000, 0, 0));
        AKvn.SetSymbolText(0, P.Contacts.back(), QStringLiteral("-M%1").arg(K + 1), {}, {}, {});
        EXPECT_NE(P.Terminals.back(), 0);
        EXPECT_NE(P.Contacts.back(), 0);
        AKvn.PlaceLine(0, 0, X, 147500, 0, X, CoresY, 0);
        AKvn.PlaceLine(0, 0, X, CoresY, 0, X, 125000, 0);
    }
    for (int C = 0; C < 2; ++C) {
        const int32_t W = AKvn.PlaceSymbol(File("IEC_W.SYM"), 0, 50000 + 20000 * C, CoresY, 0, 0);
        AKvn.SetSymbolText(0, W, QStringLiteral("-W%1").arg(C + 1), {}, {}, {});
        for (int Core = 0; Core < 2; ++Core)
            EXPECT_EQ(AKvn.PlaceCableWire(0, W, true, 60000 + 10000 * (2 * C + Core), CoresY, 0),
                      Core);
        (C == 0 ? P.W1 : P.W2) = W;
    }
    if (AKvn.InProcess()) {
        const kvn::safe::IKvnDrawing Drawing(
            kvn::safe::IKvnDocument(AKvn.GetActiveOleProject()).Get_Drawing());
        const kvn::safe::IKvnSymbol Cable(Drawing.GetSymbolFromHandle(-1, P.W1));
        kvn::safe::IKvnConnection(
            kvn::safe::IKvnConnections(Cable.Get_Connections()).Get_Item(P.Screen))
            .Set_CableScreen(true);
        const kvn::KvnPtr<kvn::IKvnSymbol> Second = Drawing.GetSymbolFromHandle(-1, P.W2);
        kvn::safe::IKvnSymbol3(Second.Query<kvn::IKvnSymbol3>()).Set_Quantity(P.Quantity);
    } else {
        namespace bus = kvn::bus;
        const bus::IKvnDrawingProxy Drawing(
            bus::IKvnDocumentProxy(AKvn.GetActiveOleProjectBus()).Get_Drawing());
        const bus::IKvnSymbolProxy Cable(Drawing.GetSymbolFromHandle(-1, P.W1));
        bus::IKvnConnectionProxy(
            bus::IKvnConnectionsProxy(Cable.Get_Connections()).Get_Item(P.Screen))
            .Set_CableScreen(true);
        bus::IKvnSymbol3Proxy(Drawing.GetSymbolFromHandle(-1, P.W2)).Set_Quantity(P.Quantity);
    }
    // Runs after all symbols, lines and cores are placed, so that it covers the whole page.
    AKvn.CreateJoins(0);
    return P;
}

} // namespace cabletest
